#pragma once
// Questions the program asks about the character, many of them every frame; none of them changes the app state.
#include <array>
#include <cstdint>
#include <optional>

#include "src/app/app_state.h"
#include "src/memory/helpers.h"

namespace zeppik {

// The activity part of act_is: kinds equal, and for the dances and gestures (kinds 2, 31, 32, 33) the sub-kinds.
bool activity_kind_equal(uint8_t kind, uint8_t sub, uint8_t other_kind, uint8_t other_sub);
// Two motion records are equal when their states are and the fields that state uses are (numbers compared as
// numbers: NaN equals nothing, +0 equals -0).
bool act_is(const CharacterMotion& a, const CharacterMotion& b);
// act_is against the record of state s with every field 0.
bool motion_is(const CharacterMotion& m, uint8_t s);

// Free to take on something new: no quiet time, idle, not driven, not chasing, not perched.
bool is_character_free(const AppState& app);
// A sport, a game or a ride the user started is on: it holds the character until it ends, so nothing of the
// character's own choosing (acts, weather, visitors, quirks) starts meanwhile.
bool play_holds_character(const AppState& app);
// A request the user made in the chat is on its way: its reply is still to come, or its commands wait for the
// character to be free. Nothing of the character's own choosing starts meanwhile.
bool chat_request_waiting(const AppState& app);

// Quiet classes.
inline constexpr uint8_t kQuietPlay = 0, kQuietTrips = 2, kQuietPranks = 5, kQuietOffers = 7;
// Lively: quirks on and the motion setting Lively, or following the desktop while it does not ask for less motion.
bool is_lively(const AppState& app);
// Quiet: a focus session, Work mode or a meeting.
bool is_quiet(const AppState& app);
// May the character do something of class k now without breaking a quiet time?
bool quiet_check(const AppState& app, uint8_t k);
// A work timer runs: a live reminder of the work kind.
bool work_timer_running(const AppState& app);

// The offers of help the character picks from when it has an idea.
enum class OfferKind : uint8_t {
  vault = 0,
  focus_timer = 1,
  water_reminder = 2,
  list = 3,
  chat = 4,
  tidy_downloads = 5,
  stretch_nudge = 6,
  screenshot = 7,
  lasso_from_home = 8,
  spotlight = 9,
  tidy_windows = 10,
  save_window_setup = 11,
};
inline constexpr std::size_t kOfferKinds = 12;

// Whole days from the first-met date ("2026-03-14") to today's local date, toward zero; 0 when the text is not
// such a date.
int64_t days_since_first_met(const PersistentBlock& block, const WallClock& clock);

// What the caller knows about the three window offers: whether a spotlight, a window tidy-up and a window setup
// make sense now.
struct OfferConditions {
  bool spotlight = false, tidy_windows = false, save_window_setup = false;
};
// May offer k be made now? Never the last offer twice in a row; the reminder offers only while those reminders
// are off; the lasso offer only from the third day on and while neither asked nor on.
bool offer_available(std::optional<OfferKind> last, const AppState& app, const OfferConditions& conditions,
                     OfferKind k, const WallClock& clock);

}  // namespace zeppik
