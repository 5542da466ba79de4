#pragma once
// The one record that holds everything the program knows at run time. Only the interface thread touches it.
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/rng.h"

namespace zeppik {

using MonoClock = std::chrono::steady_clock;
using MonoTime = MonoClock::time_point;
// The system clock (the memory area's WallClock is the injectable wall clock with the time zone).
using SysClock = std::chrono::system_clock;
using WallTime = SysClock::time_point;

struct ChatLine {
  uint8_t who = 0;  // 0 the character, 1 the user
  std::string text;
};

// The character's motion states.
enum class MotionState : uint8_t {
  Idle = 0,
  Jumping = 1,
  Held = 2,
  Falling = 3,
  GoingHome = 4,
  Hanging = 5,
  AtDockIcon = 6,
  Activity = 7,
  Kicking = 8,
  Lifting = 9,
  Settling = 10,
  Rising = 11,
  DriftingUp = 12,
  TwoStageMove = 13,
  Hopping = 14,
  LeapAcross = 15,
  UfoCarry = 16,
  Riding = 17,
  Thrown = 18,
  PlayingSport = 19,
  PlayingGame = 20,
  IconTug = 21,
  Pushing = 22,
  Driving = 23,
  AtDesk = 24,
  AtHome = 25,
  PerformingAct = 26,
};

struct CharacterMotion {
  MotionState state = MotionState::Idle;
  uint8_t kind = 0;
  uint8_t sub_kind = 0;
  float t = 0;                  // the state's time (or its main value)
  std::array<float, 6> v{};     // further values whose meaning depends on the state
};

struct Rect {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// Keys the root window's input is read for.
enum class Key : uint8_t {
  A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Escape, Space, Left, Right, Up, Down, Shift, Alt,
  Count
};
using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;
inline constexpr std::size_t key_index(Key k) { return static_cast<std::size_t>(k); }

// The root window's input for one frame as the toolkit reports it.
struct RootInput {
  float dt = 1.0f / 60.0f;                // the toolkit's stable frame time
  std::optional<Vec2> monitor_size;       // the monitor the root window is on
  std::optional<Rect> window_rect;        // the root window's inner rectangle on the screen
  std::optional<Vec2> pointer_pos;        // inside the root window
  bool primary_down = false;
  bool secondary_clicked = false;
  KeySet pressed;                         // went down this frame
  KeySet held;                            // held now
  bool any_key_held = false;              // any key at all is held
  uint32_t event_count = 0;               // input events the root window received this frame
  bool pressed_key(Key k) const { return pressed.test(key_index(k)); }
  bool held_key(Key k) const { return held.test(key_index(k)); }
};

struct ActivityKey {
  uint8_t kind = 255;  // 255: none
  uint8_t sub_kind = 0;
};

// Built once per pass from the root window's input.
struct FrameInput {
  float dt = 0;
  std::optional<Vec2> monitor_size;
  std::optional<Rect> window_rect;
  std::optional<Vec2> pointer_pos;
  bool primary_down = false;
  bool esc_pressed = false;
  bool r_pressed = false, w_pressed = false, t_pressed = false, m_pressed = false, p_pressed = false,
       c_pressed = false, b_pressed = false, l_pressed = false;
  bool jump_pressed = false;
  ActivityKey activity_key;
  uint8_t kick_key = 2;  // 1 F, 0 K, 2 none
  bool up_pressed = false;
};

// The keyboard driving record; absent while driving is off.
struct DriveInput {
  bool left = false, right = false, up = false, down = false, space = false, shift = false, option = false,
       escape = false;
  bool any_key_held = false;
  float last_key_time = 0;
  bool airborne = false;
  float vertical_speed = 0;
};

struct ContextMenu {
  bool open = false;
  Vec2 point;
  float opened_at = 0;
};

// A live timer or reminder: text, wall-clock due time, run-clock due time, kind.
struct LiveTimer {
  std::string text;
  int64_t wall_due = 0;  // seconds since 1970
  float due = 0;         // run clock
  uint8_t kind = 0;
};

struct FocusSession {
  float end = 0;  // run clock
};

// The performance meter behind ZEPPIK_PERF.
struct PerfMeter {
  enum Section { Setup = 0, Updates, Step, Draw, BubbleChat, Windows, SectionCount };
  uint64_t frames = 0;
  std::array<float, SectionCount> section_time{};
  float work_ema = 0;
  float worst = 0;
  float last_worst = 0;
  float window_time = 0;
  float long_time = 0;
  float work_total = 0;
  uint32_t window_frames = 0;
  uint32_t bubble_frames = 0;
  bool enabled = false;
};

// A window of the program declared in this pass, by title (the level step looks at every one).
struct DeclaredWindow {
  uint64_t id = 0;
  std::string title;
};

// The order of the per-frame pass, recorded when a test asks for it.
struct PassTrace {
  std::vector<int> steps;
};

struct AppState {
  // Frame bookkeeping.
  Rng rng;
  MonoTime start_instant{};
  MonoTime frame_start{};
  MonoTime section_mark{};
  std::optional<MonoTime> frame_end;
  std::optional<WallTime> last_wall_time;
  float last_run_clock = 0;
  float run_clock = 0;
  double run_clock_precise = 0;
  float last_frame_time = 0;
  PerfMeter perf;
  bool app_window_input = false;
  std::optional<Vec2> root_position_sent;
  uint32_t root_input_events = 0;
  bool pass_ended_early = false;

  // Reduce Motion, as last read.
  bool reduce_motion = false;
  float reduce_motion_read_at = -100;

  // The desktop.
  std::shared_ptr<Platform> platform;

  // Displays and windows.
  std::vector<ScreenRect> displays;
  std::size_t current_display = 0;
  ChannelPtr<WindowListResult> window_scan;  // the start-up scan's answer
  WindowList windows;

  // The program's own windows: declared this pass, and the level last set for each.
  std::vector<DeclaredWindow> declared_windows;
  std::vector<std::pair<uint64_t, int>> applied_levels;

  // Character placement and motion.
  Vec2 position{100, 0};
  float facing = 1;
  float shown_facing = 1;
  bool running = false;
  CharacterMotion motion;
  bool hidden = false;
  bool focus_request = false;
  float happy_face_until = 0;
  float startled_face_until = 0;

  // Input and quitting.
  FrameInput input;
  bool quit_armed = false;
  float quit_deadline = 0;
  ContextMenu context_menu;
  std::optional<DriveInput> drive_input;
  bool lifted_window = false;  // the lift record is present

  // Saying and chat.
  std::optional<std::string> bubble_line;
  float bubble_until = 0;
  float talking_until = 0;
  float next_quirk_time = 0;
  std::deque<ChatLine> transcript;

  // Tasks and time: deadlines that follow the wall clock across sleep.
  std::vector<LiveTimer> live_timers;
  std::optional<FocusSession> focus_session;
  float last_water_nudge = 0;
  float last_stretch_nudge = 0;
  std::vector<std::string> calendar_events;
  bool calendar_meeting = false;
  float calendar_read_countdown = 0;

  // Saving.
  float save_countdown = 15;
  bool save_failing = false;

  // Updates: the run clock of the next update check.
  float update_check_at = 20;

  // Settings and readings used by pacing.
  bool battery_saver = false;
  std::optional<BatteryState> battery;

  // Set in tests to record the order of the pass.
  PassTrace* trace = nullptr;
};

}  // namespace zeppik
