// What the act registry offers the chat: the act a message asks for, among the acts that are part of the program,
// and that act's chat lines. The games, sports, rides and weather answer as their own catalogues do.
#include "src/acts/registry.h"
#include "src/acts/trip.h"
#include "src/app/acts_ops.h"
#include "src/app/chat_side.h"
#include "src/app/app_window_ops.h"
#include "src/chat/phrases.h"
#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_sticky.h"
#include "src/modes/homes/registry.h"
#include "src/weather/catalogue.h"
#include "src/app/games_ops.h"
#include "src/games/catalogue.h"
#include "src/games/rides.h"
#include "src/games/sport.h"
#include "src/tools/desk_items.h"
#include "src/tools/gadgets.h"

namespace zeppik {

std::vector<chat::NamedFeature> build_named_features();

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
  const std::vector<chat::NamedFeature>& named_features() const override {
    static const std::vector<chat::NamedFeature> features = build_named_features();
    return features;
  }

 private:
  static const chat::PlayCatalogues& base() { return chat::empty_play_catalogues(); }
};

}  // namespace

// Each feature under the name its card, tile or entry shows, from the catalogues that own them.
std::vector<chat::NamedFeature> build_named_features() {
  namespace cmd = chat::cmd;
  std::vector<chat::NamedFeature> out;
  auto add = [&](std::string name, chat::Command c, std::vector<std::string_view> lines) {
    out.push_back(chat::NamedFeature{std::move(name), std::move(c), std::move(lines)});
  };
  for (std::size_t n = 0; n < acts::kActCount; ++n) {
    const acts::ActIdentity& a = acts::act_identity(n);
    if (!a.card || !act_available(n)) continue;
    add(std::string(a.card->title), cmd::StartAct{static_cast<std::uint8_t>(n)}, a.chat_lines);
  }
  for (std::size_t g = 0; g < games::game_count(); ++g) {
    const games::Game& game = games::game_entry(g);
    add(std::string(game.game_title()), cmd::PlayGame{static_cast<std::uint8_t>(g)}, game.game_chat_lines());
  }
  for (std::size_t k = 0; k < games::sport_count(); ++k) {
    const games::Sport& sport = games::sport_entry(k);
    add(std::string(sport.sport_id()), cmd::PlaySport{static_cast<std::uint8_t>(k)}, sport.sport_chat_lines());
  }
  for (std::size_t k = 0; k < chat::kRideCount; ++k) {
    const games::Ride& ride = games::ride_entry(k);
    const auto lines = ride.ride_opening_lines();
    add(std::string(ride.ride_key()), cmd::StartRide{static_cast<std::uint8_t>(k)}, {lines.begin(), lines.end()});
  }
  for (std::size_t e = 0; e < chat::kWeatherCount; ++e)
    add(std::string(weather::effect(e).id()), cmd::StartWeather{static_cast<std::uint8_t>(e)},
        weather::effect(e).chat_replies());
  // The trips by what people call each kind; the trip says its own start line once it is under way.
  if (act_available(acts::act::trip))
    for (std::size_t k = 0; k < acts::kTripKinds; ++k)
      for (std::string_view name : acts::trip_catalogue()[k].names)
        if (!name.empty())
          add(std::string(name), cmd::StartAct{acts::act::trip, static_cast<std::uint8_t>(k)},
            acts::act_identity(acts::act::trip).chat_lines);
  for (const homes::HomeKind& h : homes::registry()) add(std::string(h.display_name), cmd::SetHome{h.id}, {});
  // The gadgets and desk items under the names their drawings show, from the tools' own catalogues.
  for (const tools::GadgetEntry& g : tools::gadget_catalogue())
    if (!g.name.empty() && g.asked_as)
      add(std::string(g.name), cmd::MacJob{chat::GadgetJob{static_cast<std::uint8_t>(*g.asked_as), 0}}, {});
  for (const tools::DeskItemName& d : tools::kDeskItemNames)
    add(std::string(d.name), cmd::DeskItems{chat::DeskItemsRequest{static_cast<std::uint8_t>(d.asked_as), {}}}, {});
  // This program's own pages and windows: the launcher opens them.
  for (const OwnPage& p : own_pages()) {
    std::vector<std::string_view> lines;
    if (!p.page) lines = {chat::kVaultOpenLine};
    add(p.title, p.page ? chat::Command(cmd::FetchDockApp{p.title}) : chat::Command(cmd::OpenVault{}), lines);
    out.back().unclaimed_only = !p.help_search.empty();  // a topic's title is often a request of its own
  }
  return out;
}

const chat::PlayCatalogues& AppChatHost::play_catalogues() const {
  static const AppPlayCatalogues catalogues;
  return catalogues;
}

}  // namespace zeppik
