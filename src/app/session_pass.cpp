#include "src/app/session_pass.h"

#include <algorithm>
#include <cmath>

#include "src/app/app_state.h"
#include "src/app/frame_input.h"
#include "src/app/say.h"
#include "src/app/levels_state.h"

namespace zeppik {

namespace {
bool near(Vec2 a, Vec2 b, float slack) { return std::fabs(a.x - b.x) <= slack && std::fabs(a.y - b.y) <= slack; }

void start_trial(MoveCheck& check, float now) {
  check.trial_at = now;
  check.send_again = true;
  check.away_since.reset();
  check.misses = 0;
  ++check.trials;
}
}  // namespace

std::optional<bool> judge_move(MoveCheck& check, std::optional<Vec2> sent, std::optional<Vec2> read, float now,
                               bool sent_on_screen) {
  if (check.moved == false) return check.moved;
  if (sent && (check.sends.empty() || check.sends.back().second != *sent)) check.sends.emplace_back(now, *sent);
  while (check.sends.size() > 1 && now - check.sends[1].first > kSendMemory) check.sends.erase(check.sends.begin());
  if (!read) return check.moved;
  // A place partly off every display tells nothing: the compositor may keep a window on the screen (mutter does).
  if (!sent_on_screen && check.placed) {
    check.away_since.reset();
    check.misses = 0;
    return check.moved;
  }
  if (!check.placed) {
    // Placed: the window stood still a moment after its mapping (wherever the compositor put it), or it has been
    // shown a while (a character walking from the start keeps it moving).
    if (!check.first_read_at) check.first_read_at = now;
    if (!check.last_read || !near(*check.last_read, *read, 0.5f)) {
      check.last_read = read;
      check.read_since = now;
    }
    const bool still = now - check.read_since >= kPlacedAfter;
    if ((!still && now - *check.first_read_at < kPlacedLatest) || check.sends.empty()) return check.moved;
    check.placed = true;
    start_trial(check, now);
    return check.moved;
  }
  if (check.sends.empty()) return check.moved;
  const bool there = std::any_of(check.sends.begin(), check.sends.end(),
                                 [&](const auto& s) { return near(s.second, *read, kMoveCheckSlack); });
  if (there) {
    check.away_since.reset();
    check.misses = 0;
    if (check.trial_at) {
      check.moved = true;
      check.trial_at.reset();
    }
    return check.moved;
  }
  if (!check.away_since) check.away_since = now;
  ++check.misses;
  if (now - *check.away_since < kMoveCheckAfter || check.misses < kMoveCheckMisses) return check.moved;
  if (check.trial_at) {
    // The place sent after the window was placed (or after a refused move) was not taken.
    check.moved = false;
    check.trial_at.reset();
  } else {
    // A move refused after a finding that moves hold: the place is sent anew and judged again.
    start_trial(check, now);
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
  // How to let the program see every window, where the desktop's window service is installed but off: once.
  if (app.platform)
    if (auto note = app.platform->take_window_service_note()) say_line_str(app, *note);
  if (!s.report) return;  // nothing known of the desktop: everything is left as it is
  const bool moved_before = s.move.moved != false;
  std::optional<Vec2> read;
  if (raw.window_rect) read = Vec2{raw.window_rect->left, raw.window_rect->top};
  const std::optional<Vec2> sent = app.levels->root_position_sent;
  bool on_screen = true;
  if (sent && raw.window_rect) {
    const float w = raw.window_rect->right - raw.window_rect->left, h = raw.window_rect->bottom - raw.window_rect->top;
    const auto& displays = app.life_pass.displays;
    on_screen = displays.empty() || std::any_of(displays.begin(), displays.end(), [&](const ScreenRect& d) {
                  return sent->x >= d.left && sent->x + w <= d.right && sent->y >= d.top && sent->y + h <= d.bottom;
                });
  }
  judge_move(s.move, sent, read, app.life.m.clock, on_screen);
  if (s.move.send_again) {
    // The next pass sends the character's place even where it did not change.
    s.move.send_again = false;
    app.levels->root_position_sent.reset();
  }
  if (!s.abilities_decided || s.abilities_moved != s.move.moved) {
    s.abilities = decide_session_abilities(*s.report, s.move.moved);
    s.abilities_decided = true;
    s.abilities_moved = s.move.moved;
  }
  if (moved_before && s.move.moved == false) {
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
