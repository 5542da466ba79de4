#pragma once
// Questions the program asks about the character, many of them every frame; none of them changes the app state.
#include <cstdint>

#include "src/app/app_state.h"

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

// Quiet classes.
inline constexpr uint8_t kQuietPlay = 0, kQuietTrips = 2, kQuietPranks = 5, kQuietOffers = 7;
// Lively: quirks on and the motion setting Lively, or following the desktop while it does not ask for less motion.
bool is_lively(const AppState& app);
// Quiet: a focus session, Work mode or a meeting.
bool is_quiet(const AppState& app);
// May the character do something of class k now without breaking a quiet time?
bool quiet_check(const AppState& app, uint8_t k);

}  // namespace zeppik
