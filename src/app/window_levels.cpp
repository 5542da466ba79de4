#include "src/app/window_levels.h"
#include "src/app/acts_ops.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

#include <cmath>
#include "src/games/games_state.h"

namespace zeppik {

int app_window_level(bool game_running, bool user_plays_sport, bool act_with_card_running) {
  return game_running || user_plays_sport || act_with_card_running ? kLevelPlay : kLevelAppWindow;
}

ViewportSettings desktop_window_settings(const std::string& title, Vec2 size) {
  ViewportSettings decl;
  decl.title = title;
  decl.inner_size = size;
  decl.resizable = false;
  decl.transparent = true;
  decl.decorations = false;
  decl.active = false;
  decl.has_shadow = false;
  decl.skip_taskbar = true;
  return decl;
}

std::optional<int> wanted_level(std::string_view title, int app_level) {
  if (title == kRootTitle || title == kBubbleTitle || title == kWeatherTitle) return kLevelStatus;
  if (title == kSignboardTitle) return kLevelSignboard;
  if (title.substr(0, 8) == kAppWindowTitlePrefix) return app_level;
  return std::nullopt;
}

int app_window_level(const AppState& app) {
  // A sport is the user's to play while its aim window is up; a sport the character plays alone leaves the app
  // window where it is. A show (an act with a card) lowers it so the show's stage, banner and countdown are seen.
  const bool user_plays_sport = app.games->sport && app.games->sport->aim;
  if (app.life_pass.life_in.game_running || user_plays_sport) return kLevelPlay;
  return app_window_level(false, false, card_act_running(app));
}

WindowLevel shell_level(int level) { return level <= kLevelPlay ? WindowLevel::Normal : WindowLevel::AlwaysOnTop; }

void apply_window_levels(AppState& app, PassHost& host, int app_level) {
  for (const auto& w : app.levels->declared_windows) {
    auto want = wanted_level(w.title, app_level);
    if (!want) continue;
    auto it = app.levels->applied_levels.begin();
    for (; it != app.levels->applied_levels.end(); ++it) {
      if (it->first == w.id) break;
    }
    if (it != app.levels->applied_levels.end() && it->second == *want) continue;
    // The level number goes along as the stacking level: X11 keeps every "always on top" window in one layer,
    // where the shell puts a stage or an overlay shown later beneath the windows of a higher level.
    host.send_command(w.id, ViewportCommand::window_level(shell_level(*want), *want));
    // The signboard follows the user to every workspace, from the moment it is raised to its level.
    if (*want == kLevelSignboard) host.send_command(w.id, ViewportCommand::on_all_workspaces(true));
    if (it != app.levels->applied_levels.end()) {
      it->second = *want;
    } else {
      app.levels->applied_levels.emplace_back(w.id, *want);
    }
  }
  // Forget windows that were not declared this pass, so a window opened again gets its level again.
  std::erase_if(app.levels->applied_levels, [&](const auto& entry) {
    for (const auto& w : app.levels->declared_windows) {
      if (w.id == entry.first) return false;
    }
    return true;
  });
}

std::optional<Vec2> follow_character_with_root(AppState& app, PassHost& host) {
  Vec2 p = character_position(app);
  if (app.levels->root_position_sent) {
    float dx = p.x - app.levels->root_position_sent->x, dy = p.y - app.levels->root_position_sent->y;
    if (std::sqrt(dx * dx + dy * dy) <= 0.25f) return std::nullopt;
  }
  host.send_command(kRootViewportId, ViewportCommand::outer_position(p));
  app.levels->root_position_sent = p;
  return p;
}

void start_declared_windows(AppState& app) {
  app.levels->declared_windows.clear();
  app.levels->declared_windows.push_back({kRootViewportId, kRootTitle});
}

}  // namespace zeppik
