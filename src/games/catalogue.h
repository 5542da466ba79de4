#pragma once
// The identity answers of the catalogue's entries (title, lines, keys, lives, multipliers...) and the base every
// entry builds on; each game's own rules and drawing are in its own file.
#include <cstdint>
#include <string_view>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct GameIdentity {
  std::size_t number = 0;
  std::string_view title, help, intro;
  std::vector<std::string_view> chat_lines;
  std::string_view best_key;
  uint32_t lives = 0;
  std::string_view end_line = "Game over!";
  uint32_t streak_step = 0, streak_cap = 0;  // min(streak / step, cap) + 1; a step of 0 is the flat multiplier 1
  bool spans = false;
  PlayCursor cursor = PlayCursor::none;
};

// Slots 0 to 10 from the identity; the shared bodies of slots 13, 14 and 16 (no status text, does not drive, no
// prop) for the entries that use them.
class CatalogueGame : public Game {
 public:
  explicit CatalogueGame(GameIdentity id) : id_(std::move(id)) {}
  std::string_view game_title() const override { return id_.title; }
  std::string_view help_line() const override { return id_.help; }
  std::string_view intro_line() const override { return id_.intro; }
  bool mentions_game(std::string_view text) const override;
  std::vector<std::string_view> game_chat_lines() const override { return id_.chat_lines; }
  std::string_view best_score_key() const override { return id_.best_key; }
  uint32_t starting_lives() const override { return id_.lives; }
  std::string_view end_line() const override { return id_.end_line; }
  uint32_t streak_multiplier(uint32_t streak) const override {
    return id_.streak_step == 0 ? 1 : stepped_multiplier(streak, id_.streak_step, id_.streak_cap);
  }
  bool spans_displays() const override { return id_.spans; }
  PlayCursor play_cursor() const override { return id_.cursor; }
  std::optional<std::string> status_text(GameHost&, const GameOwnState&) const override { return std::nullopt; }
  bool drives_character(GameHost&, const GameOwnState&) const override { return false; }
  int32_t game_held_prop(const GameSession&, const GameOwnState&) const override { return kNoGameProp; }

 private:
  GameIdentity id_;
};

// The identities in catalogue order.
const GameIdentity& sky_shooter_identity();
const GameIdentity& catch_stars_identity();

// The entries each game's file makes.
const Game& sky_shooter_game();
const Game& catch_stars_game();

// The help line without its trailing " (Esc to quit)".
std::string_view game_description(const Game& g);

}  // namespace zeppik::games
