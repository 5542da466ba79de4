#pragma once
// The executor's work for the requests that move the character: desktop life's own moves over the app state.
#include <cstdint>
#include <string_view>

#include "src/app/app_state.h"

namespace zeppik {

// Run and Walk: the current moves stop (ball, stroll without its closing line, chase game), the pace is set and
// the current activity winds down.
void run_or_walk(AppState& app, bool run);
// A 0.14 s crouch, then the jump; only while the character stands idle.
void jump(AppState& app);
// Only while the character stands idle.
void turn_around(AppState& app);
// The current activity ends within 0.8 s.
void get_up(AppState& app);
// A 45 s stroll at the slow pace.
void stroll(AppState& app);
// The chase game: the current act stops, then the character runs from the pointer for 20 s.
void chase_pointer(AppState& app);
void dust_puff(AppState& app);
void run_across(AppState& app);
// prop -1 puts away what is held; another prop is held for 120 s with one of its own lines (said casually).
void hold_prop(AppState& app, int32_t prop, uint32_t extra);
// A held stone leaves the hands and the stone act starts; anything else is refused in words.
void throw_prop(AppState& app);
// The chat's reply already named every prop the character can hold.
void list_held_props(AppState& app);
inline constexpr std::string_view kFocusDoneLine = "Focus time's up! Great work.";
// Says what the character has done so far (all runs, and the steps of today).
void so_far_summary(AppState& app);

// A kick at the window in front (flying: with a run-up and a leap); the kicked window is pushed at the impact.
void kick_window(AppState& app, bool flying);

// The moves whose rules are still to come, over the app state.
void leave_home(AppState& app);
void play_ball(AppState& app);
void stop_ball(AppState& app);
void play_any_quirk(AppState& app);
void place_pet(AppState& app, uint8_t pet);
void play_tag(AppState& app);
void go_home(AppState& app);
void hide_and_seek(AppState& app);

}  // namespace zeppik
