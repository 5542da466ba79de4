#pragma once
// The first steps of every interface pass: frame start, wall-clock catch-up, the input record,
// the right-click menu, the double-Esc quit and the keyboard driving keys, with the input types they share.
#include "src/ui/menu_view.h"
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "shell/painter.h"

namespace zeppik {

struct AppState;
class PassHost;

using MonoClock = std::chrono::steady_clock;
using MonoTime = MonoClock::time_point;
// The system clock (the memory area's WallClock is the injectable wall clock with the time zone).
using SysClock = std::chrono::system_clock;
using WallTime = SysClock::time_point;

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
  int drop_mode = 0;    // 1 while dropping through a window top
  float drop_top = 0;   // that window top
  float speed = 0;      // signed, points a second
  float crouch = 0;     // 0..1
};

struct ContextMenu {
  bool open = false;
  Vec2 point;
  float opened_at = 0;
  ui::MenuView view;  // its scroll and the row the arrow keys or the pointer picked
};

// The input record of the pass: this pass's input, the double-Esc quit, the context menu and keyboard driving.
struct InputState {
  FrameInput input;
  bool quit_armed = false;
  float quit_deadline = 0;
  ContextMenu context_menu;
  std::optional<DriveInput> drive_input;
  bool lifted_window = false;  // the lift record is present
  bool focus_request = false;  // the character window asks for the keyboard (driving)
};

inline constexpr float kQuitWindow = 5.0f;        // the second Esc must come within this
inline constexpr float kCatchUpGap = 5.0f;        // a larger gap between wall and run clock is caught up
inline constexpr float kDrivingIdleLimit = 45.0f; // driving ends after this long without keys
inline constexpr const char* kQuitQuestion =
    "Quit Zeppik? Press Esc again to quit (or use the right-click menu).";
inline constexpr const char* kDrivingEscLine = "Thanks for the walk! I'll take it from here.";
inline constexpr const char* kDrivingIdleLine = "Nobody's steering? I'll go explore on my own then!";
inline constexpr const char* kDrivingStartLine =
    "You're driving! Arrows to walk (Shift runs, Alt steps back), Space to jump, Up onto a window, Down to "
    "crouch, Down+Space to hop off. Esc when you're done.";

// Makes up for time the run clock did not see (a suspend, a stopped process), measured on the boot clock: every
// run-clock deadline that stands for real time moves earlier by the gap, so a timer counts the time asleep. A jump of
// the wall clock alone (NTP, the user, a time-zone change) moves no deadline; it only has the calendar read again.
// Returns the gap caught up (0 when none).
float wall_clock_catch_up(AppState& app, WallTime now, double boot_seconds);

// The input record of one pass. esc and jump are never reported while driving; ArrowUp only counts while a
// window is lifted.
FrameInput build_frame_input(const RootInput& in, bool driving, bool lift_present);

// Reads the root window's input of this pass and builds the input record from it.
RootInput read_frame_input(AppState& app, PassHost& host);

// A secondary click with a known window and pointer opens the context menu beside the pointer.
void open_context_menu_on_right_click(AppState& app, const RootInput& in);

enum class EscOutcome { None, Armed, Quit };
// The double Esc: the first arms the quit and asks; a second within 5 s of run clock quits.
EscOutcome handle_double_esc(AppState& app);
// The double-Esc step: on a quit it saves the state file and closes the root window. True when the program quits.
bool quit_on_double_esc(AppState& app, PassHost& host);

// Starts, feeds or ends the keyboard driving mode from this frame's keys.
void feed_driving_keys(AppState& app, const RootInput& in);

// Switches the keyboard driving mode on (nothing when it is on already).
void start_driving(AppState& app);

}  // namespace zeppik
