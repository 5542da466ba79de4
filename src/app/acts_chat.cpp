// What the act registry offers the chat: the act a message asks for, among the acts that are part of the program,
// and that act's chat lines. The games, sports, rides and weather answer as their own catalogues do.
#include "src/acts/registry.h"
#include "src/app/acts_pass.h"
#include "src/app/chat_side.h"
#include "src/chat/talk_play.h"
#include "src/weather/catalogue.h"

namespace zeppik {

namespace {

class AppPlayCatalogues final : public chat::PlayCatalogues {
 public:
  std::vector<std::string_view> game_lines(std::uint8_t g) const override { return base().game_lines(g); }
  std::vector<std::string_view> sport_lines(std::uint8_t s) const override { return base().sport_lines(s); }
  std::vector<std::string_view> ride_lines(std::uint8_t r) const override { return base().ride_lines(r); }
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
