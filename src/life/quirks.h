#pragma once
// The character's small habits between bigger things (quirks: a shoelace, a sneeze, a found coin, a time-of-day
// line, now and then a toot) and the deck of gags it deals from while sitting on a window top.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/life/life.h"

namespace zeppik::life {

inline constexpr uint8_t kQuirkKinds = 14;
inline constexpr uint8_t kJumpForJoy = 10;

// The six gag cards: 0 the somersault roll, 1..5 the perch routines juggle, yo-yo, paper plane, doze slip and
// spider scare.
inline constexpr uint8_t kGagCards = 6;

// "It's 3:07 already!" with the lunchtime, dinner-time or bedtime suffix of the hour.
std::string quirk_time_line(int hour, int minute);

// Deals the next card: a full reshuffled deck when it is empty (never repeating the card dealt last across the
// reshuffle); without room to roll, the somersault card is skipped and stays in the deck.
std::optional<uint8_t> deal_gag(GagDeck& deck, bool allow_somersault, uint64_t& rng);

// Starts quirk `kind` (any value past 13 plays kind 0) while the character is idle or in an activity; elsewhere
// nothing happens.
void play_quirk(Ctx& c, uint8_t kind);
// The timed cues of the scripted quirks (trip, toot-faint, sneeze, coin) between activity times t0 and t1.
void quirk_tick(Ctx& c, uint8_t kind, float t0, float t1, float dt);

}  // namespace zeppik::life
