#pragma once
// What the life pass offers the other passes: desktop life's call over the app state, the motion step, hiding and
// showing the character, the saved counters, the guarded sound effect and the line spoken aloud.
#include <string_view>

#include "src/life/life.h"

namespace zeppik {

struct AppState;
class PassHost;

inline constexpr float kDoubleClickTime = 0.30f;   // seconds between the two clicks of a double-click

// Desktop life's rules over the app's life record, its inputs and the one generator. What they ask for
// (requests, sounds, voices, lines) is carried out when the call ends, or at finish().
struct LifeCall {
  AppState& app;
  life::LifeEvents ev;
  life::Ctx c;
  explicit LifeCall(AppState& a);
  LifeCall(const LifeCall&) = delete;
  LifeCall& operator=(const LifeCall&) = delete;
  ~LifeCall() { finish(); }
  void finish();
};

// The motion step: the run clock, the shown facing, the pending jump, and the motion state's rule.
void motion_step(AppState& app, float dt);

// Adds what desktop life counted since the last call (pets, throws, hops, distance...) to the saved counters.
void store_life_counters(AppState& app);

// Hides the character (ending what would go on without it) or shows it again.
void set_hidden(AppState& app, PassHost& host, bool shown);

// One guarded sound effect (sound, Work mode, focus, meeting and the 0.08 s gap apply).
void play_effect(AppState& app, std::string_view name, float volume);
// Speaks a line aloud when the voice settings allow it; the text goes to the speech tool as data.
void speak_aloud(AppState& app, std::string_view text);

}  // namespace zeppik
