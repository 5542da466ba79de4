/*
 * Paints the windows of a running arcade game and turns raw input on them into a report for the
 * caller. paint_game_window draws the scene, its effects and, on the main window only, the panels,
 * and returns the boxes it laid out. read_arcade_input tests presses against those boxes, so it
 * needs the panels painted for the same window, in the same coordinates. The remaining functions
 * give each window its id and its borderless, always-on-top settings.
 */
#include "src/games/arcade.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/mathx.h"

namespace zeppik::games {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Color32 faded(Color32 c, float f) { return c.gamma_multiply(std::clamp(f, 0.0f, 1.0f)); }
Color32 rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color32::from_rgba_unmultiplied(r, g, b, a); }
Box centred(Vec2 c, Vec2 size) { return {{c.x - size.x / 2, c.y - size.y / 2}, {c.x + size.x / 2, c.y + size.y / 2}}; }

void paint_bursts(Painter& p, const GameSession& s, const PointMapping& map, float now) {
  for (const GameBurst& b : s.bursts) {
    const float t = std::clamp((now - b.start) / kBurstLife, 0.0f, 1.0f);
    // Growth ends at t = 0.625, where 1.6 t reaches 1, while the fade runs on to t = 1: the ring
    // spreads quickly, then thins out in place.
    const float r = (b.big ? 60.0f : 32.0f) * smoothstep01(std::min(1.6f * t, 1.0f));
    const Color32 c = faded(b.colour, 1 - t);
    const Vec2 at = map({b.x, b.y});
    p.circle_stroke(at, r, {3 * (1 - t), c});
    for (int k = 0; k < 8; ++k) {
      // The start time serves as the first ray's angle, so bursts begun at different times are
      // turned differently, yet each keeps its angle throughout its life.
      const float a = b.start + static_cast<float>(k) * kPi / 4;
      const Vec2 u{std::cos(a), std::sin(a)};
      p.line_segment(at + u * (0.6f * r), at + u * (1.1f * r), {2, c});
    }
  }
}

void paint_popups(Painter& p, const GameSession& s, const PointMapping& map, float now) {
  for (const GamePopup& u : s.popups) {
    const float t = std::clamp((now - u.start) / kPopupLife, 0.0f, 1.0f);
    const Vec2 at = map({u.x, u.y}) - Vec2{0, 40 * t};
    const uint8_t shadow = sat_cast<uint8_t>(std::clamp(160 * (1 - t), 0.0f, 255.0f));
    p.text(at + Vec2{1, 1}, TextAlign::CenterCenter, u.text, 18, Color32::rgba_premultiplied(0, 0, 0, shadow));
    p.text(at, TextAlign::CenterCenter, u.text, 18, faded(u.colour, 1 - t * t));
  }
}

void button(Painter& p, const Box& b, std::string_view text, bool hovered) {
  p.rect_filled(b.min, b.max, 10, hovered ? Color32::rgb(90, 120, 230) : Color32::rgb(64, 92, 200));
  p.text(b.centre(), TextAlign::CenterCenter, std::string(text), 15, Color32::rgb(255, 255, 255));
}

}  // namespace

ArcadePanels paint_game_window(Painter& p, GameHost& host, Box content, bool is_main, Vec2 origin,
                               const TextWidth& measure, std::optional<Vec2> hover) {
  ArcadePanels panels;
  const GamesState& gs = host.games();
  if (!gs.game) return panels;
  const GameSession& s = *gs.game;
  const Game& game = game_entry(s.game);
  const PointMapping map{content.min - origin};
  const float now = host.now();
  // 1. The scene; 2. bursts; 3. rising texts.
  if (s.state) game.paint_game(host, p, s, *s.state, map);
  paint_bursts(p, s, map, now);
  paint_popups(p, s, map, now);
  // Other windows return empty panels, so no press on them can hit a button or be held back from
  // the game.
  if (!is_main) return panels;
  const float cx = content.centre().x;
  // 4a-g. The status panel; a status line too long for it (Dogfight's, with its timers) widens it, so that the
  // line never runs under the multiplier, the hearts or the close button.
  const uint32_t best = std::max(s.score, s.best_at_start);
  const std::optional<std::string> status = s.state ? game.status_text(host, *s.state) : std::nullopt;
  const std::string line = status ? *status + "   Best " + std::to_string(best)
                                  : "Level " + std::to_string(s.level) + "   Best " + std::to_string(best);
  const float line_width = measure(line, 12).x;
  // 92 is where the line starts and 180 the room kept to its right for the multiplier, hearts and
  // close button. Lines up to 158 wide fit the minimum of 430; one of 200 widens the panel to 472.
  const Box panel = centred({cx, content.min.y + 34}, {std::max(430.0f, 92 + line_width + 180), 46});
  panels.status = panel;
  const float py = panel.centre().y;
  p.rect_filled(panel.min, panel.max, 14, rgba(17, 20, 34, 215));
  p.text({panel.min.x + 16, py}, TextAlign::LeftCenter, std::to_string(s.score), 24, Color32::rgb(255, 255, 255));
  p.text({panel.min.x + 92, py - 8}, TextAlign::LeftCenter, std::string(game.game_title()), 11,
         Color32::rgb(170, 170, 170));
  p.text({panel.min.x + 92, py + 9}, TextAlign::LeftCenter, line, 12, Color32::rgb(220, 220, 220));
  const uint32_t m = game.streak_multiplier(s.streak);
  // The multiplier sits 70 right of the centre unless the line reaches too far. In the 472 panel
  // with a 200 line, the centre gives 306 but the line's end plus 25 gives 317, so 317 is used.
  if (s.streak >= 5 && m > 1)
    p.text({std::max(panel.centre().x + 70, panel.min.x + 92 + line_width + 25), py}, TextAlign::CenterCenter,
           std::string("x").append(std::to_string(m)), 18, Color32::rgb(255, 210, 80));
  // Five hearts end at 52 from the right edge; a sixth would land at 35, on the close button,
  // whose box begins at 38.
  for (uint32_t i = 0; i < std::min<uint32_t>(s.lives, 5); ++i)
    paint_heart(p, Color32::rgb(240, 70, 100), panel.max.x - 120 + 17.0f * static_cast<float>(i), py + 1, 7);
  const Box close = centred({panel.max.x - 24, py}, {28, 28});
  panels.close = close;
  const bool close_hot = hover && close.contains(*hover);
  const Stroke x_stroke{2, close_hot ? Color32::rgb(255, 255, 255) : Color32::rgb(170, 170, 170)};
  const Vec2 cc = close.centre();
  p.line_segment(cc - Vec2{6, 6}, cc + Vec2{6, 6}, x_stroke);
  p.line_segment(cc - Vec2{6, -6}, cc + Vec2{6, -6}, x_stroke);
  // 4h. The help line for the first seconds.
  const float elapsed = now - s.started_at;
  if (s.finished == 0 && elapsed < 6) {
    // Full strength for five seconds, then a fade over the sixth; box and text both scale with f,
    // so they vanish together.
    const float f = 1 - smoothstep01(std::clamp(elapsed - 5, 0.0f, 1.0f));
    const std::string help(game.help_line());
    const Vec2 ts = measure(help, 14);
    const Box hb = centred({cx, panel.max.y + 22}, {ts.x + 20, ts.y + 10});
    p.rect_filled(hb.min, hb.max, 8, rgba(20, 24, 40, sat_cast<uint8_t>(190 * f)));
    p.text(hb.min + Vec2{10, 5}, TextAlign::LeftTop, help, 14,
           Color32::rgba_premultiplied(sat_cast<uint8_t>(255 * f), sat_cast<uint8_t>(255 * f),
                                       sat_cast<uint8_t>(255 * f), sat_cast<uint8_t>(255 * f)));
  }
  // 4i. The end panel.
  if (s.finished == 1) {
    const Box end = centred({cx, content.centre().y - 60}, {320, 190});
    panels.end = end;
    p.rect_filled(end.min, end.max, 18, rgba(18, 22, 37, 235));
    const float ex = end.centre().x;
    p.text({ex, end.min.y + 34}, TextAlign::CenterCenter, std::string(game.end_line()), 26,
           Color32::rgb(255, 255, 255));
    p.text({ex, end.min.y + 72}, TextAlign::CenterCenter, std::to_string(s.score) + " points", 20,
           Color32::rgb(255, 220, 90));
    // Compared with best_at_start because best already includes this score. Equalling the old best
    // is not a new one.
    p.text({ex, end.min.y + 100}, TextAlign::CenterCenter,
           s.score > s.best_at_start ? std::string("New best!") : "Best: " + std::to_string(s.best_at_start), 14,
           Color32::rgb(200, 200, 200));
    panels.play_again = centred({ex - 70, end.max.y - 36}, {120, 34});
    panels.done = centred({ex + 70, end.max.y - 36}, {120, 34});
    button(p, *panels.play_again, "Play again", hover && panels.play_again->contains(*hover));
    button(p, *panels.done, "Done", hover && panels.done->contains(*hover));
  }
  return panels;
}

ArcadeReport read_arcade_input(const ArcadeInput& in, const ArcadePanels& panels, const PointMapping& to_screen) {
  ArcadeReport r;
  if (in.escape) r.stop = true;
  auto on_panel = [&](Vec2 q) {
    return (panels.status && panels.status->contains(q)) || (panels.end && panels.end->contains(q));
  };
  if (in.pointer) {
    r.pointer = to_screen(*in.pointer);
    // Holding the button over the status or end panel does not count as holding it in the game.
    // Without a pointer position, held keeps its default.
    r.held = in.primary_down && !on_panel(*in.pointer);
  }
  // The tests are independent. A press on the close button sets stop, and because that button lies
  // inside the status panel the press is also kept from the game; the same goes for the end
  // panel's buttons. The help line has no box in the panels, so a press on it reaches the game.
  // Boxes are tested before to_screen, as they are in window coordinates.
  for (const Vec2 q : in.presses) {
    if (panels.close && panels.close->contains(q)) r.stop = true;
    if (panels.done && panels.done->contains(q)) r.stop = true;
    if (panels.play_again && panels.play_again->contains(q)) r.play_again = true;
    if (!on_panel(q)) r.presses.push_back(to_screen(q));
  }
  return r;
}

ViewportId arcade_window_id(const GameSession& s, std::size_t index) {
  // The session's own display gets the plain id and the others add their index: with display 1,
  // window 1 is plain and window 0 carries 0.
  return index == s.display ? viewport_id("arcade") : viewport_id("arcade", static_cast<uint64_t>(index));
}

ViewportSettings play_window_settings(std::string_view title, const ScreenRect& d) {
  ViewportSettings w;
  w.title = std::string(title);
  w.position = Vec2{d.left, d.usable_top};
  // Full width but only the usable height: a screen 1920 wide, usable from 0 to 1040, gives a
  // window of 1920 by 1040.
  w.inner_size = Vec2{d.right - d.left, d.usable_bottom - d.usable_top};
  w.resizable = false;
  w.transparent = true;
  w.decorations = false;
  w.has_shadow = false;
  w.skip_taskbar = true;
  w.window_level = WindowLevel::AlwaysOnTop;
  return w;
}

ViewportSettings arcade_window_settings(const ScreenRect& d) { return play_window_settings("Zeppik game", d); }

}  // namespace zeppik::games
