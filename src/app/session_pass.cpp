#include "src/app/session_pass.h"

#include <cmath>

#include "src/app/app_state.h"
#include "src/app/frame_input.h"
#include "src/app/say.h"
#include "src/app/levels_state.h"

namespace zeppik {

std::optional<bool> judge_move(MoveCheck& check, std::optional<Vec2> sent, std::optional<Vec2> read, float now) {
  if (check.moved) return check.moved;
  if (!sent || !read) return std::nullopt;
  if (!check.first_sent_at) check.first_sent_at = now;
  if (now - *check.first_sent_at < kMoveCheckAfter) return std::nullopt;
  const bool there = std::fabs(read->x - sent->x) <= kMoveCheckSlack && std::fabs(read->y - sent->y) <= kMoveCheckSlack;
  if (there) {
    check.moved = true;
  } else if (++check.misses >= kMoveCheckMisses) {
    check.moved = false;
  }
  return check.moved;
}

void session_step(AppState& app, const RootInput& raw) {
  SessionSide& s = *app.session;
  if (!s.asked) {
    s.asked = true;
    if (app.platform) {
      if (auto r = app.platform->session_report()) s.report = std::move(*r);
    }
  }
  if (!s.report) return;  // nothing known of the desktop: everything is left as it is
  const bool had_finding = s.move.moved.has_value();
  std::optional<Vec2> read;
  if (raw.window_rect) read = Vec2{raw.window_rect->left, raw.window_rect->top};
  judge_move(s.move, app.levels->root_position_sent, read, app.life.m.clock);
  s.abilities = decide_session_abilities(*s.report, s.move.moved);
  if (!had_finding && s.move.moved == false) {
    s.stay_at = Vec2{app.life.m.x, app.life.m.y};
    if (!s.told_stay) {
      s.told_stay = true;
      say_line_str(app, kStayHereLine);
    }
  }
}

void keep_character_in_place(AppState& app) {
  const SessionSide& s = *app.session;
  if (!s.stay_at || s.abilities.moves_own_windows) return;
  app.life.m.x = s.stay_at->x;
  app.life.m.y = s.stay_at->y;
}

}  // namespace zeppik
