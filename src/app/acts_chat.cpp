// What the act registry offers the chat: the act a message asks for, among the acts that are part of the program,
// and that act's chat lines. The games, sports, rides and weather answer as their own catalogues do.
#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/chat_side.h"
#include "src/chat/talk_play.h"
#include "src/weather/catalogue.h"
#include "src/app/games_pass.h"
#include "src/games/catalogue.h"
#include "src/games/rides.h"
#include "src/games/sport.h"

namespace zeppik {

namespace {

class AppPlayCatalogues final : public chat::PlayCatalogues {
 public:
  std::vector<std::string_view> game_lines(std::uint8_t g) const override {
    if (g < games::game_count()) return games::game_entry(g).game_chat_lines();
    if (g < chat::kGameCount) return {kGameNotHereLine};
    return games::game_entry(0).game_chat_lines();  // a number past the catalogue reads as the first game
  }
  std::vector<std::string_view> sport_lines(std::uint8_t s) const override {
    if (s < games::sport_count()) return games::sport_entry(s).sport_chat_lines();
    if (s < chat::kSportCount) return {kSportNotHereLine};
    return games::sport_entry(0).sport_chat_lines();
  }
  std::vector<std::string_view> ride_lines(std::uint8_t r) const override {
    const auto lines = games::ride_entry(r).ride_opening_lines();
    return {lines.begin(), lines.end()};
  }
  std::vector<std::string_view> weather_lines(std::uint8_t e) const override {
    return weather::effect(e).chat_replies();
  }
  bool fireworks_match(std::string_view text, const chat::Words& words) const override {
    return weather::effect(weather::fx::fireworks).matches_phrase(text, words);
  }
  bool snow_match(std::string_view text, const chat::Words& words) const override {
    return weather::effect(weather::fx::snow).matches_phrase(text, words);
  }
  std::optional<std::uint8_t> act_for_message(std::string_view text) const override {
    const std::optional<std::size_t> n = acts::find_act_for_message(text);
    if (!n || !act_available(*n)) return std::nullopt;
    return static_cast<std::uint8_t>(*n);
  }
  std::vector<std::string_view> act_lines(std::uint8_t act) const override {
    return acts::act_identity(act).chat_lines;
  }

 private:
  static const chat::PlayCatalogues& base() { return chat::empty_play_catalogues(); }
};

}  // namespace

const chat::PlayCatalogues& AppChatHost::play_catalogues() const {
  static const AppPlayCatalogues catalogues;
  return catalogues;
}

}  // namespace zeppik
