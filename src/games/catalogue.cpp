/*
 * Defines two of the game identities and the fixed table through which games are looked up by
 * index. CatalogueGame answers from its identity, and a message is matched by comparing that
 * identity's number with the one chat::game_from_message() returns, so the two numberings must
 * agree.
 */
#include "src/games/catalogue.h"

#include <array>

#include "src/chat/talk_play.h"
#include "src/games/balloon_pump.h"
#include "src/games/bonk.h"
#include "src/games/dogfight.h"
#include "src/games/fishing.h"

namespace zeppik::games {

bool CatalogueGame::mentions_game(std::string_view text) const {
  // The chat engine's own keyword tests, in catalogue order: the first game they name.
  const std::optional<uint8_t> g = chat::game_from_message(text);
  return g && *g == id_.number;
}

// With a step of 5 and a cap of 4, a streak of 12 multiplies by 12 / 5 + 1 = 3, and from 20 on by
// 5.
const GameIdentity& sky_shooter_identity() {
  static const GameIdentity id{
      .number = 0,
      .title = "Sky Shooter",
      .help = "Click to shoot \xE2\x80\x94 aim ahead of what's falling. Don't hit the bombs! (Esc to quit)",
      .intro = "Sky Shooter! You aim, I shoot. Ready?",
      .chat_lines = {"Sky Shooter! You aim, I shoot.", "Target practice! Click where to shoot."},
      .best_key = "shooter_best",
      .lives = 3,
      .streak_step = 5,
      .streak_cap = 4,
      .cursor = PlayCursor::crosshair};
  return id;
}

const GameIdentity& catch_stars_identity() {
  static const GameIdentity id{.number = 1,
                               .title = "Catch the Stars",
                               .help = "Move the mouse to catch the stars. Dodge the bombs! (Esc to quit)",
                               .intro = "Catch the Stars! Lead the way with the mouse!",
                               .chat_lines = {"Catch the Stars! Lead me with the mouse.", "Let's catch some stars!"},
                               .best_key = "catch_best",
                               .lives = 3,
                               .streak_step = 8,
                               .streak_cap = 3};
  return id;
}

namespace {

// A function-local static is built on first use, so it doesn't depend on the order in which files
// initialise their globals.
const std::array<const Game*, 6>& entries() {
  static const std::array<const Game*, 6> all{&sky_shooter_game(), &catch_stars_game(), &bandit_bonk_game(),
                                              &balloon_pump_game(), &fishing_game(), &dogfight_game()};
  return all;
}

}  // namespace

std::size_t game_count() { return entries().size(); }

// An index past the end gives the first game instead of reading outside the table.
const Game& game_entry(std::size_t g) { return *entries()[g < entries().size() ? g : 0]; }

// Returns a view into the game's own help text, not a copy.
std::string_view game_description(const Game& g) {
  std::string_view h = g.help_line();
  constexpr std::string_view tail = " (Esc to quit)";
  if (h.ends_with(tail)) h.remove_suffix(tail.size());
  return h;
}

}  // namespace zeppik::games
