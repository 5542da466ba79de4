/*
 * Answers what is being played and builds the Fun page's model from the catalogue and the app
 * state. The page's clicks come back through carry_out_fun_results, which hands them to the start
 * and stop functions. The game and the sport are two optionals in app.games: play counts as
 * running while either is set, and end_all_play empties both directly without a spoken line.
 */
#include "src/app/games_ops.h"

#include <cctype>
#include <string>

#include "src/app/app_state.h"
#include "src/games/catalogue.h"
#include "src/games/game.h"
#include "src/games/games_state.h"
#include "src/games/rides.h"
#include "src/games/sport.h"
#include "src/ui/fun_page.h"

namespace zeppik {

void note_play_running(AppState& app) {
  app.life_pass.life_in.game_running = app.games->game.has_value();
  app.life_pass.life_in.sport_running = app.games->sport.has_value();
}

bool sport_on_overlay(const AppState& app) { return app.games->sport.has_value(); }

void end_all_play(AppState& app) {
  app.games->game.reset();
  app.games->sport.reset();
}

bool play_is_running(const AppState& app) { return app.games->game.has_value() || app.games->sport.has_value(); }

ui::FunGamesModel fun_games_model(const AppState& app) {
  ui::FunGamesModel m;
  for (std::size_t g = 0; g < games::game_count(); ++g) {
    const games::Game& game = games::game_entry(g);
    ui::GameEntry e;
    e.title = std::string(game.game_title());
    e.description = std::string(games::game_description(game));
    // A score stored as 0 counts as no best, just like a missing key, so has_best stays false for
    // both.
    const auto it = app.block.best_scores.find(std::string(game.best_score_key()));
    if (it != app.block.best_scores.end() && it->second != 0) {
      e.best = it->second;
      e.has_best = true;
    }
    e.game = static_cast<uint8_t>(g);
    m.games.push_back(std::move(e));
  }
  for (std::size_t k = 0; k < games::sport_count(); ++k) {
    const games::Sport& sport = games::sport_entry(k);
    ui::TileEntry t;
    t.title = std::string(sport.sport_id());
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    // An id "golf" becomes "Golf".
    if (!t.title.empty()) t.title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t.title[0])));
    t.description = std::string(sport.sport_intro_line());
    m.sports.push_back(std::move(t));
  }
  m.game_on = app.games->game.has_value() || (app.games->sport && app.games->sport->aim);
  return m;
}

// The stop goes first, so if one set of results holds both a stop and a start, the new play is not
// ended by it.
void carry_out_fun_results(AppState& app, const ui::FunGamesResults& r) {
  if (r.stop_game) stop_games_from_ui(app);
  if (r.game) play_game_from_ui(app, *r.game);
  if (r.sport) play_sport_from_ui(app, *r.sport);
}

bool ride_on_water(const AppState& app) { return games::ride_on_water_now(app.games->ride); }

}  // namespace zeppik
