/*
 * Runs a bouncing ball that the character chases and kicks, and paints it. The optional ball in
 * the companions state is what the functions share: starting play or rolling one in fills it,
 * ball_step moves it by dt seconds and may end it, and clicks give it new speed. Coordinates grow
 * downwards, so a negative vy means rising. Kicks and clicks also restart the time after which the
 * ball goes away.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "src/companions/companions.h"

namespace zeppik::companions {

namespace {

constexpr std::array<const char*, 5> kKickLines = {"Goal!", "Nice!", "Fetch!", "Wheee!", "Got it!"};

// The display whose [left, right) holds x, else the current one.
const ScreenRect& display_at(const life::Ctx& c, float x) {
  for (const ScreenRect& d : life::screens_of(c.in))
    if (d.left <= x && x < d.right) return d;
  return life::current_screen(c.s, c.in);
}

// The ball's resting line: 5 points above the floor, or the water line on a flood deeper than 35 points.
float ball_ground(const life::Ctx& c, float x) {
  const float f = display_at(c, x).usable_bottom;
  float g = f - 5;
  // At a level of 35 both terms equal f - 5, so the line does not jump as the water rises; a level
  // of 100 gives f - 70.
  if (c.in.flood_level > 35) g = std::min(f + 30 - c.in.flood_level, f - 5);
  return g;
}

}  // namespace

bool holds_character(const CompanionsState& s) { return s.ball.has_value() || s.hide.phase != -1; }

void start_ball_play(Ctx& x) {
  life::stop_current_act(x.c);
  const auto& m = x.c.m();
  const float now = x.now();
  BallState b;
  b.x = m.x + 75 + 90 * m.facing;
  b.y = m.y - 60;
  b.vx = 120 * m.facing;
  // Setting last_kick as well holds back the first kick for 0.8 seconds.
  b.away_start = b.last_kick = now;
  x.s.ball = b;
  x.c.ev.effect("Tink", 0.5f);
}

void take_ball_away(Ctx& x) {
  if (!x.s.ball) return;
  x.s.ball.reset();
  // ball_step sets this flag but returns at once without a ball, so it has to be cleared here.
  x.c.m().run = false;
}

void toggle_ball(Ctx& x) {
  if (x.s.ball)
    take_ball_away(x);
  else
    start_ball_play(x);
}

void roll_in_ball(Ctx& x) {
  const auto& m = x.c.m();
  const ScreenRect& d = life::current_screen(x.c.s, x.c.in);
  const float cx = m.x + 75;
  // The ball enters from the side with more room: on a display from 0 to 1920 with the character's
  // middle at 1500, 1500 > 420 picks the left edge.
  const bool from_left = cx - d.left > d.right - cx;
  const float sx = from_left ? d.left + 15 : d.right - 15;
  const float f = display_at(x.c, sx).usable_bottom;
  float y = f - 5;
  if (x.c.in.flood_level > 35) y = std::min(y, f + 30 - x.c.in.flood_level + 8);
  BallState b;
  // With limit 1, ball_step also checks end_time, so kicks and clicks cannot keep this ball beyond
  // 40 seconds.
  b.limit = 1;
  b.end_time = x.now() + 40;
  b.x = sx;
  b.y = y - 12;
  b.vx = from_left ? 380.0f : -380.0f;
  b.vy = -120;
  b.away_start = b.last_kick = x.now();
  x.s.ball = b;
  x.c.ev.say("Ooh, where did that ball come from?");
}

void ball_step(Ctx& x, float dt) {
  if (!x.s.ball) return;
  life::Ctx& c = x.c;
  BallState& b = *x.s.ball;
  const float now = x.now();
  const float ground = ball_ground(c, b.x);
  float wall_l = 0, wall_r = 0;
  bool first = true;
  for (const ScreenRect& d : life::screens_of(c.in)) {
    wall_l = first ? d.left : std::min(wall_l, d.left);
    wall_r = first ? d.right : std::max(wall_r, d.right);
    first = false;
  }

  const float y_old = b.y;
  b.vy += kBallGravity * dt;
  b.x += b.vx * dt;
  b.y += b.vy * dt;
  bool bounce = false;
  // A wall counts only while the ball moves towards it, so a ball that has just turned back is not
  // reversed again.
  if ((b.vx < 0 && wall_l > b.x - kBallRadius) || (b.vx > 0 && wall_r < b.x + kBallRadius)) {
    b.vx = -kBallBounce * b.vx;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    b.x = std::clamp(b.x, wall_l + kBallRadius, std::max(wall_l + kBallRadius, wall_r - kBallRadius));
    bounce = true;
  }

  // The highest surface the ball's bottom reached this frame: the ground, or a window top it came down onto.
  const float bottom = y_old + b.vy * dt + kBallRadius;
  std::optional<float> surface;
  if (bottom >= ground) surface = ground;
  for (const WindowInfo& w : c.in.windows) {
    if (!(w.x < b.x && b.x < w.x + w.width)) continue;
    // A window top catches the ball only from above: its bottom must have been at or over the top
    // before this step, with half a point for rounding. The smaller y is the higher surface.
    if (bottom >= w.y && y_old + kBallRadius <= w.y + 0.5f && (!surface || w.y < *surface)) surface = w.y;
  }

  if (surface && b.vy >= 0) {
    // Exponential friction does not depend on the frame rate; a second of steady contact leaves
    // about 22% of the speed.
    b.vx *= std::exp(-1.5f * dt);
    b.spin += b.vx / kBallRadius * dt;
    // Landings at 120 or slower stop dead, which ends the series of ever smaller bounces.
    if (b.vy > 120) {
      if (b.vy > 250) bounce = true;
      b.vy = -kBallBounce * b.vy;
    } else {
      b.vy = 0;
    }
    b.y = *surface - kBallRadius;
    if (std::hypot(b.vx, b.vy) < 15) {
      b.rest_time += dt;
      if (b.rest_time > 2 && b.y + kBallRadius < ground - 2) {
        // Lying still on a window top: it rolls off the nearer end.
        float push = 90;
        for (const WindowInfo& w : c.in.windows) {
          if (w.x < b.x && b.x < w.x + w.width && std::fabs(b.y + kBallRadius - w.y) < 2) {
            // On a window from 0 to 400 with the ball at 100, 300 > 100 pushes it left. Friction
            // may stop it before the end, and then it is pushed again after another rest.
            push = (w.x + w.width - b.x) > (b.x - w.x) ? -90.0f : 90.0f;
            break;
          }
        }
        b.vx = push;
        b.rest_time = 0;
      }
    } else {
      b.rest_time = 0;
    }
  } else {
    b.spin += b.vx / kBallRadius * dt;
    b.rest_time = 0;
  }
  if (bounce) c.ev.effect("Pop", 0.25f);

  if (now - b.away_start > kBallAwayAfter || (b.limit == 1 && now > b.end_time)) {
    // The reset leaves `b` referring to a destroyed ball, so the function must return without
    // using it again.
    x.s.ball.reset();
    c.m().run = false;
    c.ev.say(kBallAwayLine, false);
    return;
  }

  // The character runs after it and kicks it once it is at its feet.
  auto& m = c.m();
  if (m.state != life::st::idle || c.in.dock_fetch_running || c.in.window_lifted) return;
  m.run = true;
  const float dx = b.x - (m.x + 75);
  // Within 6 points the facing stays as it is, so the character does not flip back and forth over
  // the ball.
  if (std::fabs(dx) > 6) m.facing = dx > 0 ? 1.0f : -1.0f;
  if (now - b.last_kick > 0.8f && b.y + kBallRadius > m.y + 120 && std::fabs(dx) < 34) {
    const float u1 = c.r(), u2 = c.r(), u3 = c.r();
    b.vx = (300 + 220 * u1) * m.facing;
    // About one kick in four goes backwards, behind the character.
    if (u3 < 0.25f) b.vx = -b.vx;
    b.vy = -(380 + 270 * u2);
    b.away_start = b.last_kick = now;
    m.state = life::st::kicking;
    m.kind = 0;
    m.sub = 0;
    m.timer = 0.3f;
    ++c.s.counters.fetches;
    c.ev.effect("Bottle", 0.35f);
    if (c.r() < 0.2f) c.ev.say(c.pick(kKickLines));
  }
}

void ball_clicked(Ctx& x) {
  if (!x.s.ball) return;
  BallState& b = *x.s.ball;
  const float r1 = x.c.r(), r2 = x.c.r(), r3 = x.c.r();
  b.vx = (350 + 350 * r1) * (r2 < 0.5f ? -1.0f : 1.0f);
  b.vy = -(650 + 300 * r3);
  b.away_start = b.last_kick = x.now();
  x.c.ev.effect("Tink", 0.5f);
}

void paint_ball(Painter& p, const BallState& b, Vec2 origin) {
  const Vec2 c{origin.x + kBallWindow / 2, origin.y + kBallWindow / 2};
  p.circle_filled(c, kBallRadius, Color32::rgb(0xE1, 0x37, 0x32));
  // The stripe turns with spin and shows the rolling, while the highlight keeps its place at the
  // upper left.
  const Vec2 d{std::cos(b.spin) * kBallRadius, std::sin(b.spin) * kBallRadius};
  p.line_segment(Vec2{c.x - d.x, c.y - d.y}, Vec2{c.x + d.x, c.y + d.y}, Stroke{3, Color32::rgb(0xFA, 0xF0, 0xE6)});
  p.circle_filled(Vec2{c.x - 3.5f, c.y - 4}, 2.6f, Color32::from_rgba_unmultiplied(255, 255, 255, 150));
}

void paint_star(Painter& p, Color32 colour, Vec2 centre, float radius) {
  std::array<Vec2, 10> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 5 - std::numbers::pi_v<float> / 2;
    const float r = i % 2 == 0 ? radius : 0.45f * radius;
    pts[static_cast<std::size_t>(i)] = Vec2{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
  }
  // A star is not convex, so it is filled as ten triangles around the centre; the modulo joins the
  // last point to the first.
  for (std::size_t i = 0; i < 10; ++i) p.convex_polygon({centre, pts[i], pts[(i + 1) % 10]}, colour, Stroke{});
}

}  // namespace zeppik::companions
