#pragma once
// Weather effects, mouse games, sports and board rides asked for by name or at random, stopping the weather, and
// what the character can do of each.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/by_name.h"
#include "src/chat/talk_common.h"

namespace zeppik::chat {

// What the games, sports, rides and weather catalogues offer the chat: each entry's chat lines (two or three) and
// the phrase tests of the fireworks and snow effects.
class PlayCatalogues {
 public:
  virtual ~PlayCatalogues() = default;
  virtual std::vector<std::string_view> game_lines(std::uint8_t game) const = 0;
  virtual std::vector<std::string_view> sport_lines(std::uint8_t sport) const = 0;
  virtual std::vector<std::string_view> ride_lines(std::uint8_t ride) const = 0;
  virtual std::vector<std::string_view> weather_lines(std::uint8_t effect) const = 0;
  virtual bool fireworks_match(std::string_view text, const Words& words) const = 0;
  virtual bool snow_match(std::string_view text, const Words& words) const = 0;
  // The act a message asks for and that act's chat lines (by default: none).
  virtual std::optional<std::uint8_t> act_for_message(std::string_view text) const { return std::nullopt; }
  virtual std::vector<std::string_view> act_lines(std::uint8_t act) const { return {}; }
  // Every feature by the names the program shows for it (shows, games, sports, rides, weather, homes, gadgets).
  virtual const std::vector<NamedFeature>& named_features() const = 0;
};

// Catalogues with no lines and no matching effects, for callers without the real ones.
const PlayCatalogues& empty_play_catalogues();

inline constexpr std::uint8_t kGameCount = 6, kSportCount = 4, kRideCount = 4, kWeatherCount = 17;

std::optional<std::uint8_t> game_from_message(std::string_view text);
std::optional<std::uint8_t> weather_from_message(std::string_view text, const PlayCatalogues& catalogues);
std::optional<std::uint8_t> ride_from_message(std::string_view text);
std::string sport_list_text();
std::string ride_list_text();
std::string weather_list_text();

StepResult weather_off_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult game_by_name_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult any_game_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult sports_question_step(std::string_view text, const Words& words);
StepResult sport_by_name_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult any_sport_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult ride_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);
StepResult weather_question_step(std::string_view text, const Words& words);
StepResult weather_effect_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c);

}  // namespace zeppik::chat
