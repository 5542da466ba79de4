#pragma once
// The one record that holds everything the program knows at run time. Only the interface thread touches it.
#include <array>
#include <atomic>
#include <bitset>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/memory/block.h"
#include "src/memory/store.h"
#include "src/life/draw.h"
#include "src/life/life.h"
#include "src/app/rng.h"

namespace zeppik {

namespace vault {
struct VaultWindowState;
}
struct ChatSide;  // the chat engine's state, the command queue and the executor's fields (src/chat_side.h)
struct WebCallsSide;  // the web calls waiting for the vault and in flight (src/web_calls_pass.h)

using MonoClock = std::chrono::steady_clock;
using MonoTime = MonoClock::time_point;
// The system clock (the memory area's WallClock is the injectable wall clock with the time zone).
using SysClock = std::chrono::system_clock;
using WallTime = SysClock::time_point;

struct ChatLine {
  uint8_t who = 0;  // 0 the character, 1 the user
  std::string text;
};

// The character's motion states: the state byte of the motion record.
namespace motion_states {
enum MotionState : uint8_t {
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
}  // namespace motion_states
using motion_states::MotionState;

// The character's motion record is desktop life's (state, kind, sub-kind, timer, six slots, placement).
using CharacterMotion = life::CharacterMotion;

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

// The primary button on the character's window as the pass reads it: press, click, double-click, drag start.
struct PointerGesture {
  bool down = false;          // the button went down on the window and is still down
  Vec2 press_pos{};           // in the window
  float press_at = 0;
  bool dragging = false;      // moved past the drag threshold since the press
  float last_click_at = -100;
  Vec2 last_click_pos{};
  // This pass's answers.
  bool clicked = false, double_clicked = false, drag_started = false, released = false;
};

struct AppState {
  // ---- Desktop life: the one motion record and everything desktop life keeps (first, so the references below
  // bind to it). ----
  life::LifeState life;
  // Pose smoothing of the character's drawing, kept between frames.
  life::DrawMemory draw_memory;
  AppState() { life.m.y = 0; }
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  // Frame bookkeeping.
  Rng rng;
  MonoTime start_instant{};
  MonoTime frame_start{};
  MonoTime section_mark{};
  std::optional<MonoTime> frame_end;
  std::optional<WallTime> last_wall_time;
  float last_run_clock = 0;
  float& run_clock = life.m.clock;
  double& run_clock_precise = life.m.clock_sum;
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
  uint32_t& current_display = life.m.screen_index;
  ChannelPtr<WindowListResult> window_scan;  // the start-up scan's answer
  WindowList windows;

  // The program's own windows: declared this pass, and the level last set for each.
  std::vector<DeclaredWindow> declared_windows;
  std::vector<std::pair<uint64_t, int>> applied_levels;

  // Character placement and motion.
  // The position is the motion record's x and y (character_position()).
  CharacterMotion& motion = life.m;
  float& facing = life.m.facing;
  float& shown_facing = life.m.shown_facing;
  bool& running = life.m.run;
  bool hidden = false;
  bool focus_request = false;
  float& happy_face_until = life.m.smile_until;
  float& startled_face_until = life.m.alarmed_until;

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

  // ---- The state file and the vault window (wired in by the core integration) ----
  // Everything memory.txt keeps; loaded at construction.
  PersistentBlock block;
  // The one writer of memory.txt for this run, and the save check over the last-saved snapshot (absent in records
  // built without the constructor: then nothing is saved).
  std::shared_ptr<MemoryStore> store;
  std::shared_ptr<SaveChecker> save_checker;
  // The vault window's state (absent in records built without the constructor).
  std::shared_ptr<vault::VaultWindowState> vault_window;
  // The chat engine and the command queue (absent without the chat engine or without the constructor).
  std::shared_ptr<ChatSide> chat_side;
  // The text on the signboard the character holds up (activity 17) after a reminder fired.
  std::optional<std::string> held_sign_text;
  // ---- end of the core integration block ----

  // ---- The app window (open while app_window_open is set; see src/app_window_pass.h) ----
  uint8_t window_tab = 1;                    // the page it shows (1 Chat, 5 Tasks, 7 Settings)
  bool app_window_up_arrow = false;          // Up Arrow went down in it while the window hand works
  bool update_strip_hidden = false;          // "Later" on the update strip
  bool reset_chat_input_state = false;       // the chat input forgets its editing state in its next frame
  std::optional<bool> system_dark;           // the desktop's colour scheme, as last read (none: it says nothing)
  float system_dark_read_at = -100;          // run clock of the last reading
  ChannelPtr<std::optional<bool>> system_dark_reading;  // a reading under way on its own thread
  // ---- end of the app window block ----

  // ---- Desktop life in the pass: displays, clicks and petting, dragging, rescues, the frame's sounds ----
  life::LifeInputs life_in;                  // what desktop life is told this pass
  ChannelPtr<WindowList> window_sampler;     // the standing window scan's lists
  std::unique_ptr<WindowScanner> window_scanner;  // sends them; stopped and joined when the state goes
  float display_refresh_countdown = 0;
  bool character_placed = false;
  PointerGesture gesture;
  bool pending_click = false;
  float pending_click_at = 0;
  uint32_t click_count = 0;
  float last_click_at = -100;
  float pet_hold = 0;
  float last_heart_at = -100;
  float next_pet_line_at = 0;
  bool app_window_open = true;               // the app window ("chat") shows while set
  bool app_window_toggled = false;           // a double-click toggled it this pass
  float offscreen_time = 0;
  float ledge_lost_time = 0;
  float accessibility_hint_until = -1;
  life::Counters counters_stored;            // desktop life's counters as last added to the saved ones
  bool reply_waiting = false;                // a chat reply waits for its thinking delay: the bubble shows dots
  float last_effect_at = -100;

  // ---- The web calls: waiting for the vault, in flight, and the answers under their cards ----
  std::shared_ptr<WebCallsSide> web_calls;  // made on first use (web_calls_side())
  // ---- end of the web calls block ----

  // Set in tests to record the order of the pass.
  PassTrace* trace = nullptr;
};

// The top-left of the 150 by 170 character window, in global points.
inline Vec2 character_position(const AppState& app) { return Vec2{app.motion.x, app.motion.y}; }

// Puts the motion record in a state with its timer, kind, sub-kind and slots cleared; the placement stays.
inline void set_motion(CharacterMotion& m, uint8_t state, float timer = 0) {
  m.state = state;
  m.kind = 0;
  m.sub = 0;
  m.timer = timer;
  m.f = {};
}

}  // namespace zeppik
