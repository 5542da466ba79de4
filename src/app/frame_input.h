#pragma once
// The first steps of every interface pass: frame start, wall-clock catch-up, the input record,
// the right-click menu, the double-Esc quit and the keyboard driving keys.
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

inline constexpr float kQuitWindow = 5.0f;        // the second Esc must come within this
inline constexpr float kCatchUpGap = 5.0f;        // a larger gap between wall and run clock is caught up
inline constexpr float kDrivingIdleLimit = 45.0f; // driving ends after this long without keys
inline constexpr const char* kQuitQuestion =
    "Quit Zeppik? Press Esc again to quit (or use the right-click menu).";
inline constexpr const char* kDrivingEscLine = "Thanks for the walk! I'll take it from here.";
inline constexpr const char* kDrivingIdleLine = "Nobody's steering? I'll go explore on my own then!";
inline constexpr const char* kDrivingStartLine =
    "You're driving! Arrows to walk (Shift runs, Option steps back), Space to jump, Up onto a window, Down to "
    "crouch, Down+Space to hop off. Esc when you're done.";

// Makes up for wall time the run clock did not see (sleep, a stopped process): every run-clock deadline
// that stands for real time moves earlier by the gap. Returns the gap caught up (0 when none).
float wall_clock_catch_up(AppState& app, WallTime now);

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
