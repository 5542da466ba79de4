/*
 * Sends the character swinging on a line from window to window, or between two lamp posts when no
 * window suits. The start builds the route of anchors. The drive then runs suit-up, throw, swing,
 * hop, landing and a stay with random moves for an anchor, repeats from the throw for the next
 * one, and ends with a hop to the floor and a finale. The tick keeps anchors on their moving
 * windows, collects late haul answers and clears the state after the fade. Poses and painting are
 * computed from the phase, the move and their timers, so durations appear in several places.
 */
#include "src/acts/shows/swing.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/stage.h"
#include "src/base/text.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

namespace ph = swing_phase;
namespace mv = swing_move;
using figure::Pose;

namespace {

constexpr float kPi = 3.14159265f;

// Fills the pose's floats in the order they are declared, starting at hip_y. This relies on them
// lying one after another, kFloats of them, with hip_y first, so reordering Pose changes these
// tables. Values left out become 0, not the neutral pose's value, and the list must not be longer
// than kFloats.
Pose numbers(std::initializer_list<float> v, uint8_t h1, uint8_t h2) {
  Pose p = figure::neutral_pose;
  float* f = &p.hip_y;
  std::size_t i = 0;
  for (float x : v) f[i++] = x;
  for (; i < Pose::kFloats; ++i) f[i] = 0;
  p.hand1_shape = h1;
  p.hand2_shape = h2;
  return p;
}

// Fixed key poses; swing_pose shows them as they are or blends from one to another.
const Pose kThrow = numbers({118, 0, 0.2f, 0, 2, 0.5f, 1.2f, 0.3f, 1, 2.6f, 0.05f, -0.5f, 0.6f}, 0, 0);
const Pose kTuck = numbers({110, 0, 0.9f, 0, 2, 2, 2.7f, 1.9f, 2.6f, 1.3f, 1.9f, 1.2f, 2}, 0, 0);
const Pose kLanding = numbers({141, 0, 0.85f, 0, 4, 1.35f, 2.5f, 0.7f, 2.3f, 0.05f, 0, -1.4f, 0.2f, 0, 0, 0.35f}, 1, 0);
const Pose kPerch = numbers({141, 0, 0.6f, 0, 4, 1.25f, 2.45f, 1.1f, 2.25f, 0.15f, 0.05f, 0.95f, 1.6f, 0, 0, -0.2f, 0, 3},
                            0, 0);
const Pose kPull = numbers({132, 0, -0.3f, 0, -2, 0.7f, 1.2f, -0.5f, 0.9f, 1.3f, 0.4f, 1.15f, 0.5f, 0, 0, 0.1f}, 1, 1);
const Pose kAim = numbers({128, 0, 0.1f, 0, 2, 0.45f, 0.9f, -0.25f, 0.7f, 1.6f, 0.05f, -0.4f, 0.5f, 0, 0, 0.1f}, 1, 0);

// Clamps first, so callers may pass values outside 0 to 1. An input of 0.25 gives 2.5 * 0.0625,
// about 0.16, and 0.5 gives 0.5.
float sstep(float u) {
  u = clamp_safe(u, 0.0f, 1.0f);
  return (3 - 2 * u) * u * u;
}

// A random index below n, which must be at least 1: a draw of 0.7 with n = 4 gives 2. The minimum
// covers a draw that rounds up to n.
std::size_t pick(ShowHost& host, std::size_t n) {
  return std::min<std::size_t>(sat_cast<uint32_t>(std::floor(draw(host) * static_cast<float>(n))), n - 1);
}

// The grip is the point the body is turned around, 65 points above the feet when upright.
// Positions in the air and upside down are set through it, positions on a top edge through the
// feet.
void place_grip(ShowHost& host, Vec2 grip) { host.place_box(grip - Vec2{75, 100}); }
Vec2 grip_of(const ShowHost& host) { return host.box() + Vec2{75, 100}; }
float facing_of(const ShowHost& host) { return host.facing() < 0 ? -1.0f : 1.0f; }

// Turns v by a radians, clockwise on screen because y grows downward: {0, -82} turned by a quarter
// becomes {82, 0}.
Vec2 turn(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

struct Span {
  float lo, hi;
};
// The x range for the character on an anchor, up to 40 points in from both edges. A lamp post's
// arm, 68 points wide, gets a margin of 30, which leaves a range of just 8.
Span span_of(const SwingAnchor& k) {
  const float m = clamp_safe((k.right - k.left) / 2 - 4, 0.0f, 40.0f);
  return {k.left + m, k.right - m};
}

// The rectangles of the current display's row. The optional index list is filled in the same
// order, so entry n of both is the same display. At least one display must exist.
std::vector<ScreenRect> row_rects(const ShowHost& host, std::vector<std::size_t>* indices = nullptr) {
  const auto& d = host.displays();
  std::vector<ScreenRect> out;
  for (std::size_t i : screen_row(d, std::min(host.current_display(), d.size() - 1))) {
    out.push_back(d[i]);
    if (indices) indices->push_back(i);
  }
  return out;
}

const char* pick_line(ShowHost& host, std::initializer_list<const char*> lines) {
  return lines.begin()[pick(host, lines.size())];
}

// The hop to a grip point (x, y): apex 70 above the higher end, at 1800 points a second squared.
void start_hop(SwingState& st, ShowHost& host, float y) {
  const Vec2 g = grip_of(host);
  st.hop_start = g;
  const float apex = std::min(g.y, y) - 70;
  // Speed for a given rise under a pull of 1800 is the root of 2 * 1800 * rise. From y = 500 to
  // 400 the apex is 330, the rise 170 and the speed about -782; the rise takes about 0.43 seconds
  // and the fall of 70 about 0.28. Only y is needed here, as x is spread evenly over the duration.
  st.hop_speed = -std::sqrt(3600 * std::max(g.y - apex, 1.0f));
  st.hop_duration =
      std::max(std::sqrt(3600 * std::max(g.y - apex, 1.0f)) / 1800 + std::sqrt(2 * std::max(y - apex, 1.0f) / 1800),
               0.35f);
  host.smile_until(host.now() + st.hop_duration + 0.7f);
  host.startle_until(host.now() + 0.5f);
  st.phase = ph::hop;
  st.t = 0;
  host.say_casually(pick_line(host, {"Hup!", "Wheee!", "Flip!", "Stick the landing..."}));
}

// Prepares the throw and the swing toward route[index]; the hop itself comes when the swing is
// over. Start point, end point and pivot are fixed here for the whole swing.
void begin_hop(SwingState& st, ShowHost& host) {
  const SwingAnchor& k = st.route[st.index];
  const Vec2 feet = feet_of(host);
  const Span s = span_of(k);
  // Coming from the side, the character aims 60 points inside the near edge, otherwise for the
  // middle. For a window from 100 to 600 and feet at 50 the target is 160. The span then keeps it
  // on narrow anchors.
  float target = feet.x < k.left ? k.left + 60 : feet.x > k.right ? k.right - 60 : (k.left + k.right) / 2;
  const float tx = clamp_safe(target, s.lo, s.hi);
  host.set_facing(tx < feet.x ? -1.0f : 1.0f);
  const float f = facing_of(host);
  const auto& displays = host.displays();
  std::vector<std::size_t> row;
  row_rects(host, &row);
  const float u = displays[nearest_screen_in_list(displays, row, tx, host.current_display())].usable_top;
  // 147 points above the feet is the grip's 65 plus the hand's 82, and 6 ahead matches the hand
  // offset used while swinging. With these equal, the body does not jump when the swing begins.
  st.a = {feet.x + 6 * f, feet.y - 65 - 82};
  // The line is let go 110 points short of the landing spot for an upright body, with the feet
  // about 70 points above the window's top; the hop covers the rest.
  st.b = {tx - 104 * f, k.top - 217};
  const float d = std::abs(st.b.x - st.a.x);
  // The pivot is midway between the ends and above the higher one by 130 plus 35% of the distance,
  // at most 420, but never nearer than 8 points to the display's usable top. A distance of 600
  // gives 340 points and a swing of 1.6 seconds.
  st.pivot = {(st.a.x + st.b.x) / 2, std::max(std::min(st.a.y, st.b.y) - std::min(0.35f * d + 130, 420.0f), u + 8)};
  st.swing_duration = 1 + d / 1000;
  st.window_x = tx;
  st.phase = ph::throw_line;
  st.t = 0;
  st.tilt = 0;
  // Stores a direction, not a flag: a somersault goes the way the character faces, and 0 means
  // none. Shorter swings never get one.
  st.flip = d > 500 && draw(host) < 0.5f ? f : 0.0f;
  st.hand = st.a;
  host.play_effect("Pop", 0.25f);
}

void leave_window(SwingState& st, ShowHost& host) {
  st.tilt = 0;
  ++st.index;
  if (st.index < st.route.size() && !st.stopping) {
    begin_hop(st, host);
    return;
  }
  // The index has run past the route; putting it back on the last anchor matters because the hop
  // phase reads route[index] even on the way to the floor.
  st.index = st.route.size() - 1;
  std::vector<std::size_t> row;
  const std::vector<ScreenRect> rects = row_rects(host, &row);
  const float f = facing_of(host);
  const float x = clamp_safe(st.window_x + 110 * f, rects.front().left + 40, rects.back().right - 40);
  const auto& displays = host.displays();
  const ScreenRect& d = displays[nearest_screen_in_list(displays, row, x, host.current_display())];
  st.final_x = x;
  // A grip height: the feet are 65 points lower, so they end 5 points above the usable bottom.
  st.final_y = d.usable_bottom - 70;
  st.hop_tilt_start = 0;
  st.flip = 0;
  st.hop_tilt_end = 4 * kPi * f;
  start_hop(st, host, st.final_y);
  // During a hop, 1 means the last one, to final_x and final_y; other values send the character to
  // the window.
  st.move = 1;
}

// Tries to haul another window closer and returns false, with the show's state unchanged, when it
// may not, finds no target or gets no job; the caller then picks a different move.
bool grapple(SwingState& st, ShowHost& host, const SwingAnchor& k) {
  const float x = st.window_x;
  const Vec2 h{x + 44, k.top - 86};
  // The desktop has no icons to haul here: only windows, and only when the user allows it.
  const float r = draw(host);
  (void)r;
  if (!host.may_pull_windows()) return false;
  const auto target = pick_pull_target(host.windows(), k.pid, h);
  if (!target) return false;
  HaulPlan plan;
  plan.target = host.windows()[target->index];
  plan.pull = target->pull;
  // The window starts to move 0.65 seconds in, the moment at which the pose reaches its full pull
  // and the painted line begins to draw in.
  plan.start_delay = 0.65;
  const std::optional<HaulJob> job = host.start_window_haul(plan);
  if (!job) return false;
  // One haul per show at most: next_move checks this before trying again.
  st.grapple_used = true;
  host.set_facing(target->hook.x < x + 44 ? -1.0f : 1.0f);
  st.haul = job;
  st.haul_stopper = HaulStopper(job->stop);
  st.haul_result.reset();
  st.haul_taken = false;
  st.haul_name = base::window_name(plan.target.owner_name);
  st.haul_pull = target->pull;
  st.hook = target->hook;
  st.move = mv::haul;
  // The haul's length: the line flies for 0.4 seconds, holds until 1.45 and is drawn back in the
  // last 0.6. The pose and the painter recover the elapsed time as 2.05 minus this timer.
  st.move_timer = 2.05f;
  st.hand = {x + 44 * facing_of(host), k.top - 86};
  host.play_effect("zip", 0.3f);
  host.say_casually("Thwip... gotcha! Come here!");
  return true;
}

// The haul's line; a haul that went as planned gets the pleased face for 2 seconds.
void report_haul(SwingState& st, ShowHost& host) {
  if (st.haul_result->error.empty()) host.smile_until(host.now() + 2);
  host.say_casually(swing_haul_line(st.haul_name, st.haul_result));
}

void haul_step(SwingState& st, ShowHost& host, const SwingAnchor& k) {
  place_feet(host, {st.window_x, k.top});
  st.hand = {st.window_x + 44 * facing_of(host), k.top - 86};
  // Asks for the worker's answer without waiting for it, so a slow window cannot hold up the
  // animation.
  if (st.haul && !st.haul_result)
    if (auto r = st.haul->out->try_recv()) st.haul_result = std::move(*r);
  if (st.move_timer > 0) return;
  st.move = mv::idle;
  st.move_timer = 1.5f + draw(host);
  // From here the line is no longer painted, and an answer still to come is picked up by the tick.
  // One that has arrived is reported just below, so it is not announced twice.
  st.haul_taken = true;
  // A haul still under way is reported when its worker answers (the tick keeps asking).
  if (st.haul_result) report_haul(st, host);
}

// Chooses what follows an idle spell. One draw r is reused down the chain: below 0.4 a haul is
// tried, below 0.6 a climb, above 0.8 a backflip, and the rest peeks or crawls. A choice whose
// conditions fail falls through, so a low r can still end in a crawl.
void next_move(SwingState& st, ShowHost& host, const SwingAnchor& k, float now) {
  const float r = draw(host);
  const Span s = span_of(k);
  const float x = st.window_x;
  // The stay on this window, a stop, or 75 seconds of show end the visit before a new move is
  // chosen.
  if (st.t > st.stay || st.stopping || now - st.start_time > 75) {
    leave_window(st, host);
    return;
  }
  if (!st.grapple_used && st.t > 2 && r < 0.4f && grapple(st, host, k)) return;
  auto crawl_somewhere = [&] {
    const float r2 = draw(host);
    // Without 40 points of room the character stays idle for another 1.5 to 2.5 seconds.
    if (s.hi - s.lo > 40) {
      float target = s.lo + (s.hi - s.lo) * r2;
      // A target less than 30 points away would hardly show, so the farther end of the span
      // replaces it.
      if (std::abs(target - x) < 30) target = s.hi - x < x - s.lo ? s.lo : s.hi;
      st.crawl_target = target;
      st.move = mv::crawl;
    } else {
      st.move_timer = 1.5f + r2;
    }
  };
  // One climb per show, on windows at least 200 points tall. The character first crawls to the
  // nearer end, and climb_pending tells the crawl to turn into a climb there. Lamp posts have
  // height 0 and never qualify.
  if (r < 0.6f && k.height >= 200 && !st.climbed && s.hi - s.lo > 60) {
    st.climb_pending = st.climbed = true;
    st.crawl_target = x - s.lo < s.hi - x ? s.lo : s.hi;
    st.move = mv::crawl;
  } else if (r > 0.8f) {
    st.move = mv::backflip;
    st.move_timer = 0.95f;
    host.play_effect("whoosh", 0.25f);
    host.say_casually("Hup!");
  } else if (st.peeked) {
    // Once it has peeked into this window, it crawls instead of flipping down again.
    crawl_somewhere();
  } else if (s.hi - s.lo < 40) {
    st.move = mv::flip_down;
    st.move_timer = 0.55f;
  } else if (draw(host) < 0.5f) {
    st.move = mv::flip_down;
    st.move_timer = 0.55f;
  } else {
    crawl_somewhere();
  }
}

void on_window(SwingState& st, ShowHost& host, float dt, float now) {
  const SwingAnchor& k = st.route[st.index];
  const Span s = span_of(k);
  // A reference: the crawl moves the stored position itself.
  float& x = st.window_x;
  const float f = facing_of(host);
  // The current move's remaining time; below, progress is 1 minus this over the move's length, so
  // both numbers must stay the same.
  st.move_timer -= dt;
  switch (st.move) {
    case mv::idle:
      place_feet(host, {x, k.top});
      if (!st.line_said && st.t > 1.2f) {
        st.line_said = true;
        host.say_casually(pick_line(host, {"Hmm... what are we working on here?", "Just keeping an eye on things.",
                                           "Ooh, interesting window.", "Nice view from up here."}));
      }
      if (st.move_timer <= 0) next_move(st, host, k, now);
      break;
    case mv::crawl: {
      const float d = st.crawl_target - x;
      host.set_facing(d < 0 ? -1.0f : 1.0f);
      // At most the distance left, so the crawl ends on the target instead of passing it.
      x += (d < 0 ? -1.0f : 1.0f) * std::min(55 * dt, std::abs(d));
      x = clamp_safe(x, s.lo, s.hi);
      host.set_walk_phase(host.walk_phase() + 7 * dt);
      place_feet(host, {x, k.top});
      if (std::abs(st.crawl_target - x) < 1) {
        if (st.climb_pending) {
          st.climb_pending = false;
          st.move = mv::climb;
          st.move_timer = 3.2f;
          host.say_casually("Up and over... no, down the wall!");
        } else {
          st.move = mv::idle;
          st.move_timer = 1.5f + 1.5f * draw(host);
        }
      }
      break;
    }
    case mv::flip_down:
    case mv::flip_up: {
      float p = clamp_safe(1 - st.move_timer / 0.55f, 0.0f, 1.0f);
      // Flipping up is the downward flip run backwards.
      if (st.move == mv::flip_up) p = 1 - p;
      // Eases from -90 to +90 degrees, which takes the grip on a half ellipse around the window's
      // top edge: 65 points above it, 39 to the side halfway, then 65 below. The tilt goes from 0
      // to half a turn at the same pace, leaving the character upside down.
      const float a = (0.5f - 0.5f * std::cos(kPi * p)) * kPi - kPi / 2;
      st.tilt = (a + kPi / 2) * f;
      place_grip(host, {x + 39 * f * std::cos(a), k.top + 65 * std::sin(a)});
      if (st.move_timer <= 0) {
        if (st.move == mv::flip_down) {
          host.smile_until(now + 1.5f);
          st.move = mv::hang;
          st.move_timer = 2.5f + draw(host);
          st.peeked = true;
          host.say_casually(pick_line(host, {"Hello in there!", "Peekaboo!", "Upside down is the best view."}));
        } else {
          st.tilt = 0;
          st.move = mv::idle;
          st.move_timer = 1 + draw(host);
        }
      }
      break;
    }
    case mv::hang:
      st.tilt = f * kPi + 0.08f * std::sin(2.2f * now);
      place_grip(host, {x, k.top + 65});
      if (st.move_timer <= 0) {
        st.move = mv::flip_up;
        st.move_timer = 0.55f;
      }
      break;
    case mv::climb: {
      const float p = clamp_safe(1 - st.move_timer / 3.2f, 0.0f, 1.0f);
      const float side = x - k.left < k.right - x ? -1.0f : 1.0f;
      const float edge = side < 0 ? k.left : k.right;
      const float depth = std::min(k.height / 2, 170.0f);
      // How far down the wall: down during the first 45% of the time, a pause, then up again. With
      // a window 300 points tall the depth is 150, and the grip gets 184 points below the top
      // edge.
      const float h = p < 0.45f ? sstep(p / 0.45f) : p <= 0.55f ? 1.0f : sstep((1 - p) / 0.45f);
      // Blends from standing on top to clinging to the side in the first 12% of the climb, about
      // 0.4 seconds, and back in the last 12%. As x itself is not changed, the character returns
      // to where it began.
      const float bl = sstep(clamp_safe(std::min(p, 1 - p) / 0.12f, 0.0f, 1.0f));
      st.tilt = side * kPi / 2 * bl;
      // Going down the body faces outward, coming up it faces the other way, so it moves head
      // first both times.
      host.set_facing(p < 0.5f ? side : -side);
      if (p < 0.45f || p > 0.55f) host.set_walk_phase(host.walk_phase() + 6 * dt);
      place_grip(host, {x + (edge + 65 * side - x) * bl, (k.top - 65) + (k.top + 34 + depth * h - (k.top - 65)) * bl});
      if (st.move_timer <= 0) {
        st.tilt = 0;
        host.set_facing(-side);
        st.move = mv::idle;
        st.move_timer = 1.5f + draw(host);
        host.smile_until(now + 1.5f);
      }
      break;
    }
    case mv::backflip: {
      const float p = clamp_safe(1 - st.move_timer / 0.95f, 0.0f, 1.0f);
      // One backward turn, squeezed into the middle 80% of the jump so that take-off and landing
      // are upright. It ends at a full turn, which looks like 0, so resetting the tilt shows no
      // jump.
      st.tilt = -2 * kPi * f * (0.5f - 0.5f * std::cos(kPi * clamp_safe((p - 0.1f) / 0.8f, 0.0f, 1.0f)));
      place_grip(host, {x, k.top - 65 - 70 * std::sin(kPi * p)});
      if (st.move_timer <= 0) {
        st.tilt = 0;
        spawn_particle_burst(st.particles, host.rng(), now, 6, 2, {}, x, k.top, 30, 90, 20, 0.5f);
        host.play_effect("land", 0.25f);
        st.move = mv::idle;
        st.move_timer = 1.2f + draw(host);
      }
      break;
    }
    default: haul_step(st, host, k); break;
  }
}

}  // namespace

// Keeps windows fit to stand on. A window belongs to the display that holds its centre, with the
// right border excluded so that a centre on a shared border counts once. The top edge must be more
// than 205 points below the usable top, leaving room for the character above it, and more than 140
// above the usable bottom.
std::vector<SwingAnchor> swing_anchor_candidates(const WindowList& windows, const std::vector<ScreenRect>& row) {
  std::vector<SwingAnchor> out;
  for (const WindowInfo& w : windows) {
    const float c = w.x + w.width / 2;
    const ScreenRect* d = nullptr;
    for (const ScreenRect& r : row)
      if (r.left <= c && c < r.right) {
        d = &r;
        break;
      }
    if (!d || w.width < 220 || w.height < 120) continue;
    if (!(w.y > d->usable_top + 205 && w.y < d->usable_bottom - 140)) continue;
    out.push_back({w.width, w.height, w.owner_pid, w.x, w.x + w.width, w.y});
  }
  return out;
}

// Builds a route of up to three windows: first the nearest to x, then repeatedly the nearest one
// left whose centre is 120 to 1500 points from the previous. With x = 420 and centres 400, 500 and
// 900 the order is 400, 900, 500, since 500 is too close to 400. An empty result means no window
// qualifies.
std::vector<SwingAnchor> choose_swing_anchors(const WindowList& windows, const std::vector<ScreenRect>& row, float x) {
  std::vector<SwingAnchor> pool = swing_anchor_candidates(windows, row);
  std::vector<SwingAnchor> out;
  if (pool.empty()) return out;
  auto centre = [](const SwingAnchor& a) { return (a.left + a.right) / 2; };
  std::size_t best = 0;
  for (std::size_t i = 1; i < pool.size(); ++i)
    if (std::abs(centre(pool[i]) - x) < std::abs(centre(pool[best]) - x)) best = i;
  out.push_back(pool[best]);
  // Taking it out of the pool keeps it from being chosen twice.
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best));
  while (out.size() < 3) {
    const float from = centre(out.back());
    std::optional<std::size_t> next;
    for (std::size_t i = 0; i < pool.size(); ++i) {
      const float d = std::abs(centre(pool[i]) - from);
      if (d < 120 || d >= 1500) continue;
      if (!next || d < std::abs(centre(pool[*next]) - from)) next = i;
    }
    if (!next) break;
    out.push_back(pool[*next]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(*next));
  }
  auto display_of = [&](const SwingAnchor& a) -> int {
    for (std::size_t i = 0; i < row.size(); ++i)
      if (row[i].left <= centre(a) && centre(a) < row[i].right) return static_cast<int>(i);
    return -1;
  };
  // A route that ends on another display returns to its first window, so it can have four stops.
  if (out.size() >= 2 && display_of(out.front()) != display_of(out.back())) out.push_back(out.front());
  return out;
}

// Finds the window whose near side is closest to the hand, measured sideways only, among those 90
// to 900 points away. Windows of the program passed as own_pid, the one the character stands on,
// are left out. On a tie the earlier window stays.
std::optional<PullTarget> pick_pull_target(const WindowList& windows, int32_t own_pid, Vec2 h) {
  std::optional<PullTarget> best;
  float best_gap = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WindowInfo& w = windows[i];
    if (w.owner_pid == own_pid || w.width <= 0 || w.height <= 0) continue;
    if (w.x <= h.x && h.x <= w.x + w.width) continue;  // it spans the hand
    const bool right = w.x > h.x;
    const float near = right ? w.x : w.x + w.width;
    const float gap = std::abs(near - h.x);
    if (gap < 90 || gap > 900) continue;
    if (best && !(gap < best_gap)) continue;
    const float y = clamp_safe(h.y, w.y + 24, w.y + w.height - 24);
    // Moves the window by up to 120 points but leaves at least 70 to the hand: a gap of 100 gives
    // 30, a gap of 300 gives 120. The sign points toward the hand.
    const float pull = std::min(gap - 70, 120.0f) * (right ? -1.0f : 1.0f);
    best = PullTarget{i, {near, y}, pull};
    best_gap = gap;
  }
  return best;
}

// Needs a result: r is read without a check. put_back is asked first, so a result with both flags
// set gets that line.
std::string swing_haul_line(const std::string& app, const std::optional<HaulResult>& r) {
  if (r->put_back) return "Got " + app + "! ...I'll put it back.";
  if (r->moved) return "Got " + app + "! Oops, it stays a little closer now.";
  return "Aw, it slipped off the hook!";
}

// Chooses a route from the open windows, or plants two lamp posts if there is none. A refusal
// comes before the current act is stopped and before the state is touched.
bool swing_start(SwingState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const ScreenRect d = displays[di];
  const std::vector<ScreenRect> row = row_rects(host);
  const Vec2 box = host.box();
  std::vector<SwingAnchor> route = choose_swing_anchors(host.windows(), row, box.x + 75);
  const bool from_windows = !route.empty();
  if (!from_windows) {
    // Lamp posts need 840 points of display: narrower displays get no show.
    if (d.right - d.left < 840) return false;
    // The posts stand 300 points either side of this centre, so 420 points of room keep their arms
    // on the display; twice that is the 840 required above.
    const float c = clamp_safe(box.x + 75, d.left + 420, d.right - 420);
    const float floor = d.usable_bottom - 5;
    // Posts are at most 330 points tall and keep 225 free above. On a display with 500 usable
    // points the floor is at 495 and the rise is 270.
    const float rise = std::min(floor - d.usable_top - 225, 330.0f);
    if (!(rise > 0)) return false;
    const float f = facing_of(host);
    for (float side : {f, -f}) {
      const float x = c + 300 * side;
      // A pid of -1 marks a lamp post: the painter draws it and the tick does not look for a
      // window to follow. The post ahead of the character comes first.
      route.push_back({0, 0, -1, x - 34, x + 34, floor - rise});
    }
  }
  host.stop_current_act();
  host.release_lifted_window();
  host.clear_window_ledge();
  host.place_box({box.x, d.usable_bottom - 170});
  st = SwingState{};
  st.idle = false;
  st.route = std::move(route);
  st.start_time = host.now();
  host.set_motion(motion::performing, kSwingAct);
  host.say_line(from_windows ? "Suiting up... ZEPPIK SWING!"
                             : "Suiting up... ZEPPIK SWING! (Open some windows next time: I love a good window.)");
  host.play_effect("Hero", 0.25f);
  host.play_effect("poof", 0.3f);
  return true;
}

void swing_drive(SwingState& st, ShowHost& host, float dt) {
  // After the finale or a stop, the tick alone runs the show down.
  if (!st.running() || st.stopping) return;
  const float now = host.now();
  st.t += dt;
  const float t = st.t;
  const float f = facing_of(host);
  switch (st.phase) {
    case ph::suit_up:
      // True on the first frame, where t equals dt, so the burst comes once at a steady frame
      // rate.
      if (t < 1.5f * dt) {
        const Vec2 c = host.box() + Vec2{75, 85};
        spawn_particle_burst(st.particles, host.rng(), now, 26, 3, Color32::rgb(255, 170, 70), c.x, c.y, 80, 240, 60,
                             0.9f);
        spawn_particle_burst(st.particles, host.rng(), now, 10, 0, {}, c.x, c.y, 30, 90, 30, 1);
      }
      if (t > 1.1f) begin_hop(st, host);
      break;
    case ph::throw_line:
      if (t > 0.35f) {
        st.phase = ph::swing;
        st.t = 0;
        host.smile_until(now + st.swing_duration);
        host.say_casually(pick_line(host, {"Zip!", "Here we gooo!", "Hang on, window!"}));
      }
      break;
    case ph::swing: {
      const float e = std::min(t / st.swing_duration, 1.0f);
      const float v = 0.5f - 0.5f * std::cos(kPi * e);
      const float a0 = std::atan2(st.a.y - st.pivot.y, st.a.x - st.pivot.x);
      const float a1 = std::atan2(st.b.y - st.pivot.y, st.b.x - st.pivot.x);
      const Vec2 da = st.a - st.pivot, db = st.b - st.pivot;
      const float r0 = std::sqrt(da.x * da.x + da.y * da.y), r1 = std::sqrt(db.x * db.x + db.y * db.y);
      // The hand moves by angle and length around the pivot rather than in a straight line, which
      // gives the arc. The angles need no wrapping as long as the pivot is above both ends. The
      // line also stretches by 30 points in the middle.
      const float th = a0 + (a1 - a0) * v;
      const float len = r0 + (r1 - r0) * v + 30 * std::sin(kPi * e);
      const Vec2 h = st.pivot + Vec2{std::cos(th), std::sin(th)} * len;
      st.hand = h;
      // The line's lean from the vertical: positive, a clockwise tilt, when the hand is left of
      // the pivot. The body takes 90% of it, eased in over the first fifth of the swing, and a
      // somersault adds a full turn between 25% and 75%.
      const float phi = std::atan2(st.pivot.x - h.x, h.y - st.pivot.y);
      const float w1 = 0.5f - 0.5f * std::cos(kPi * std::min(e / 0.2f, 1.0f));
      const float w2 = 0.5f - 0.5f * std::cos(kPi * clamp_safe(2 * (e - 0.25f), 0.0f, 1.0f));
      st.tilt = 0.9f * phi * w1 + 2 * kPi * st.flip * w2;
      // Works back from the hand to the grip, so the hand stays on the line however the body is
      // turned.
      place_grip(host, h - turn({6 * f, -82}, st.tilt));
      host.set_walk_phase(host.walk_phase() + 4 * dt);
      if (e >= 1) {
        // Removes the finished somersault. Without this the hop would start from a full turn and
        // blend to its end angle by the wrong amount.
        st.hop_tilt_start = st.tilt - 2 * kPi * st.flip;
        st.flip = 0;
        const float y = st.route[st.index].top - 65;
        start_hop(st, host, y);
        // One somersault in the hop, or two in about a third of the cases.
        st.hop_tilt_end = 2 * kPi * facing_of(host) * (draw(host) < 0.35f ? 2.0f : 1.0f);
        st.move = 0;
      }
      break;
    }
    case ph::hop: {
      const SwingAnchor& k = st.route[st.index];
      const float q = std::min(t / st.hop_duration, 1.0f);
      // Read again on each frame, so a window that moved up or down during the hop is still landed
      // on at its current top.
      const Vec2 target = st.move == 1 ? Vec2{st.final_x, st.final_y} : Vec2{st.window_x, k.top - 65};
      st.tilt = st.hop_tilt_start + (st.hop_tilt_end - st.hop_tilt_start) * (0.5f - 0.5f * std::cos(kPi * q));
      if (q < 1) {
        place_grip(host, {st.hop_start.x + (target.x - st.hop_start.x) * q,
                          st.hop_start.y + st.hop_speed * t + 900 * t * t});
        break;
      }
      place_grip(host, target);
      st.tilt = 0;
      const Vec2 feet = target + Vec2{0, 65};
      spawn_particle_burst(st.particles, host.rng(), now, 10, 2, {}, feet.x, feet.y, 30, 110, 20, 0.6f);
      host.play_effect("land", 0.3f);
      if (st.move == 1) {
        spawn_particle_burst(st.particles, host.rng(), now, 14, 0, {}, feet.x, feet.y - 80, 30, 100, 30, 1);
        st.phase = ph::finale;
      } else {
        st.phase = ph::landed;
      }
      st.t = 0;
      break;
    }
    case ph::landed:
      place_feet(host, {st.window_x, st.route[st.index].top});
      if (t > 0.7f) {
        st.stay = 8 + 3 * draw(host);
        st.move_timer = 1.8f + 1.2f * draw(host);
        st.crawl_target = st.window_x;
        // On the window the clock counts the time spent there, which next_move compares with stay.
        st.t = 0;
        st.phase = ph::on_window;
        st.move = 0;
        st.peeked = st.line_said = false;
      }
      break;
    case ph::on_window: on_window(st, host, dt, now); break;
    default:
      if (t > 0.9f) {
        st.stopping = true;
        st.stop_time = now;
        st.tilt = 0;
        host.set_motion(motion::idle);
        host.update_current_screen();
        host.settle_to_ground();
        host.start_motion_activity(3, 0);
        host.say_line("And back to normal. Zeppik Swing, signing off!");
      }
      break;
  }
}

// Runs beside the drive, also after the show has stopped, when particles and the fade still need
// updating. The reset comes last because the steps before it use the state.
void swing_tick_update(SwingState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  const float now = host.now();
  // haul_taken keeps this from taking an answer that haul_step is still waiting for.
  if (st.haul && st.haul_taken && !st.haul_result && !st.stopping)
    if (auto r = st.haul->out->try_recv()) {
      st.haul_result = std::move(*r);
      report_haul(st, host);
    }
  update_particles(st.particles, now, dt);
  // Every anchor follows its window: of that program's windows of its size, the nearest within 400 points (two
  // windows of one program often have one size; a resized window leaves its anchor behind).
  for (SwingAnchor& a : st.route) {
    if (a.pid < 0) continue;
    const WindowInfo* best = nullptr;
    float best_d = 0;
    for (const WindowInfo& w : host.windows()) {
      // Two points of tolerance in size; the distance below is the sideways and vertical shifts
      // added up. Without a match the anchor stays where it was.
      if (w.owner_pid != a.pid || std::abs(w.width - a.width) > 2 || std::abs(w.height - a.height) > 2) continue;
      const float d = std::abs(w.x - a.left) + std::abs(w.y - a.top);
      if (d <= 400 && (!best || d < best_d)) best = &w, best_d = d;
    }
    if (best) {
      a.left = best->x;
      a.right = best->x + best->width;
      a.top = best->y;
    }
  }
  if (st.stopping && now - st.stop_time > 0.9f) st = SwingState{};
}

// A second call returns at once, so it cannot restart the fade. Falling is set only if the host is
// still performing this act.
void swing_stop(SwingState& st, ShowHost& host) {
  if (!st.running() || st.stopping) return;
  st.stopping = true;
  st.stop_time = host.now();
  st.tilt = 0;
  // A haul under way stops where it is: its worker moves nothing more.
  st.haul_stopper.raise();
  if (performs(host, kSwingAct)) host.set_motion(motion::falling);
}

float swing_tilt(const SwingState& st) { return st.running() ? st.tilt : 0; }

// The clothes change halfway through the suit-up and halfway through the finale, not at their
// ends.
bool swing_suited(const SwingState& st) {
  if (!st.running()) return false;
  if (st.phase == ph::suit_up) return st.t >= 0.55f;
  if (st.phase == ph::finale) return st.t < 0.45f;
  return true;
}

void swing_look(Look& look) {
  look.cape = Colour{200, 30, 40, 255};
  look.top_colour = Colour{30, 60, 170, 255};
  look.top_kind = TopKind::LongSleeve;
  look.bottom_colour = Colour{200, 30, 40, 255};
  look.bottom_kind = BottomKind::Long;
  look.jacket_kind = JacketKind::None;
  look.hat = HatKind::None;
  look.glasses = false;
  look.mask = true;
}

// Sets the body level, a quarter turn forward, then solves the limbs so that hands and feet reach
// the ground under it. The joints come from the finished body, so body and head values must be set
// before them.
figure::Pose crawl_pose(float w) {
  Pose p = numbers({125 + 2.5f * std::cos(2 * w), 0, 1.57f + 0.05f * std::sin(2 * w), 0.3f + 0.25f * std::sin(w + 0.6f),
                    2 + 1.5f * std::sin(w)},
                   0, 0);
  p.head_pitch = 0.5f;
  p.head_y = 0.8f * std::sin(2 * w) - 3;
  p.foot1_angle = p.foot2_angle = -0.5f;
  constexpr figure::LimbLengths kCrawl{30, 30, 22, 20, 22, 22, 2.75f, 2.7f};
  const figure::FigureJoints j = figure::figure_joints(p, kCrawl, 1, 75, p.hip_y);
  auto leg = [&](float ph, float& hip, float& knee) {
    const auto s = figure::solve_limb(false, j.hip.x, j.hip.y, j.hip.x - 4 + 13 * std::sin(ph),
                                      155 - 11 * std::max(std::cos(ph), 0.0f), 30, 30, 2.75f, 1);
    hip = s.angle;
    knee = s.bend;
  };
  auto arm = [&](float ph, float& shoulder, float& elbow) {
    const auto s = figure::solve_limb(true, j.shoulder.x, j.shoulder.y, j.shoulder.x + 5 + 12 * std::sin(ph),
                                      159 - 11 * std::max(std::cos(ph), 0.0f), 22, 20, 2.7f, 1);
    shoulder = s.angle;
    elbow = s.bend;
  };
  // Leg 1 moves with arm 2 and leg 2 with arm 1, the diagonal gait of a crawl.
  leg(w + kPi, p.leg1_hip, p.leg1_knee);
  leg(w, p.leg2_hip, p.leg2_knee);
  arm(w, p.arm1_shoulder, p.arm1_elbow);
  arm(w + kPi, p.arm2_shoulder, p.arm2_elbow);
  return p;
}

figure::Pose swing_pose(const SwingState& st, float now, float w) {
  if (!st.running()) return figure::neutral_pose;
  const float t = st.t;
  switch (st.phase) {
    case ph::suit_up:
    case ph::finale: {
      Pose p = numbers({105, 0, 0, 0, 2}, 0, 0);
      p.arm1_shoulder = 2.4f + 0.3f * std::sin(6 * t), p.arm1_elbow = 0.4f;
      p.arm2_shoulder = 2.2f - 0.3f * std::sin(6 * t), p.arm2_elbow = 0.4f;
      return p;
    }
    case ph::throw_line: return kThrow;
    case ph::swing: {
      const float e = std::min(t / st.swing_duration, 1.0f);
      const float s = std::sin(kPi * e), k = 1.4f * (0.5f - e);
      Pose p = numbers({105, 0, 0.2f * s - 0.1f, 0, 2, k - 0.2f + 0.6f * s, 0.3f + 0.9f * e, k - 0.4f + 0.4f * s,
                        0.5f + 0.9f * e, 3.05f, 0, 2 - 0.8f * s, 0.4f, 0, 0, 0.4f},
                       0, 0);
      // The somersault is curled to 80%: in from 20% to 30% of the swing, out from 70% to 80%,
      // around the turn made between 25% and 75%.
      if (st.flip != 0)
        p = figure::blend_poses(p, kTuck,
                                0.8f * std::min(1.0f, clamp_safe((e - 0.2f) / 0.1f, 0.0f, 1.0f) *
                                                          clamp_safe((0.8f - e) / 0.1f, 0.0f, 1.0f)));
      return p;
    }
    case ph::hop: {
      const float q = std::min(t / st.hop_duration, 1.0f);
      if (q <= 0.85f) return kTuck;
      // The last 15% of the hop opens the tuck into the landing pose; the third argument is the
      // share of the second pose.
      return figure::blend_poses(kLanding, kTuck, clamp_safe((1 - q) / 0.15f, 0.0f, 1.0f));
    }
    case ph::landed: return figure::blend_poses(kLanding, kPerch, 0.6f * std::min(1.0f, t / 0.7f));
    default: break;
  }
  const Pose hang = [&] {
    Pose p = numbers({105, 0, 0, 0, 2, 0.25f, 0.5f, 0.1f, 0.35f}, 0, 0);
    p.arm1_shoulder = 2.85f + 0.15f * std::sin(2.2f * now), p.arm1_elbow = 0.25f;
    p.arm2_shoulder = 3.1f - 0.15f * std::sin(2.2f * now), p.arm2_elbow = 0.2f;
    p.head_pitch = -0.4f;
    return p;
  }();
  switch (st.move) {
    case mv::crawl:
    case mv::climb: return crawl_pose(w);
    case mv::hang: return hang;
    case mv::flip_down:
    case mv::flip_up: return figure::blend_poses(kTuck, hang, 0.5f);
    case mv::backflip: {
      const float p = clamp_safe(1 - st.move_timer / 0.95f, 0.0f, 1.0f);
      // Curls up and opens again within the first and last eighth of the flip, about 0.12 seconds
      // each.
      return figure::blend_poses(kPerch, kTuck, std::min({8 * p, 8 * (1 - p), 1.0f}));
    }
    case mv::haul: {
      // Seconds since the haul began: aiming takes 0.15, the pull pose comes in from 0.4 to 0.65,
      // holds until 1.45 and then relaxes into the perch.
      const float T = 2.05f - st.move_timer;
      if (T < 0.65f)
        return figure::blend_poses(figure::blend_poses(kPerch, kAim, sstep(std::min(1.0f, T / 0.15f))), kPull,
                                   sstep(clamp_safe(4 * (T - 0.4f), 0.0f, 1.0f)));
      if (T < 1.45f) return kPull;
      return figure::blend_poses(kPull, kPerch, sstep(clamp_safe((T - 1.45f) / 0.6f, 0.0f, 1.0f)));
    }
    default: return kPerch;
  }
}

void swing_paint(const SwingState& st, const StagePainter& sp, const ScreenRect& d, float now, Vec2 box) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  const float a = clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f);
  const float b = st.stopping ? 1 - clamp_safe((now - st.stop_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  const float fade = sstep(std::min(a, b));
  const Vec2 h = st.hand;
  std::optional<Vec2> end;
  bool hooked = false;
  if (!st.stopping && st.phase == ph::throw_line) {
    // The line reaches the pivot after 0.245 seconds, 70% of the throw, and stays hooked until the
    // swing starts.
    end = h + (st.pivot - h) * std::min(st.t / 0.245f, 1.0f);
    hooked = st.t >= 0.245f;
  } else if (!st.stopping && st.phase == ph::swing) {
    end = st.pivot;
    hooked = true;
  } else if (!st.stopping && st.phase == ph::on_window && st.move == mv::haul && !st.haul_taken) {
    const float T = 2.05f - st.move_timer, u = T - 0.65f;
    // The line's end is drawn in fast at first, then slower, over 0.35 seconds from the moment the
    // haul starts to move the window.
    const float q = clamp_safe(u / 0.35f, 0.0f, 1.0f), g = 1 - (1 - q) * (1 - q);
    // A haul known to have moved nothing keeps the line at the hook instead of sliding it along.
    const bool failed = st.haul_result && !st.haul_result->moved;
    const Vec2 target = failed ? st.hook : st.hook + Vec2{st.haul_pull * g, 0};
    if (T < 0.4f) {
      end = h + (target - h) * sstep(T / 0.4f);
    } else if (T <= 1.45f) {
      end = target;
      hooked = true;
    } else {
      end = h + (target - h) * (1 - sstep((T - 1.45f) / 0.6f));
    }
  }
  // Needs one end on this display, so a line between two neighbours is painted on both.
  if (end && ((d.left <= h.x && h.x < d.right) || (d.left <= end->x && end->x < d.right))) {
    // A wide glow in the line's own orange: 255, 170, 70 at an alpha of 70, multiplied out, is 70,
    // 47, 19.
    p.line_segment(sp.local(h), sp.local(*end), {7, Color32::rgba_premultiplied(70, 47, 19, 70)});
    p.line_segment(sp.local(h), sp.local(*end), {2.2f, Color32::rgb(255, 170, 70)});
    if (hooked) {
      p.circle_filled(sp.local(*end), 5, Color32::rgb(70, 76, 92));
      p.circle_filled(sp.local(*end), 2.5f, Color32::rgb(255, 170, 70));
    }
  }
  const Color32 iron = Color32::rgb(52, 58, 72);
  for (const SwingAnchor& k : st.route) {
    if (k.pid != -1) continue;
    const float c = (k.left + k.right) / 2;
    if (!(d.left <= c && c < d.right)) continue;
    const float floor = d.usable_bottom - 5;
    // The post grows out of the floor: at fade 0 its top is at the floor, at 1 it reaches the
    // anchor, and at the end it sinks back.
    const float y = floor - (floor - k.top) * fade;
    p.rect_filled(sp.local({c - 4, y}), sp.local({c + 4, floor}), 2, iron);
    p.rect_filled(sp.local({c - 14, floor - 10}), sp.local({c + 14, floor}), 3, iron);
    p.rect_filled(sp.local({k.left, y - 2}), sp.local({k.right, y + 6}), 3, iron);
    fill_polygon(sp, {{c - 16, y + 6}, {c + 16, y + 6}, {c + 9, y + 22}, {c - 9, y + 22}},
                 premultiplied(255, 214, 120, sat_cast<uint8_t>(clamp_safe(230 * fade, 0.0f, 255.0f))));
  }
  paint_particles(st.particles, sp, now);
  const float cx = box.x + 75;
  // The fade passes 0.6 about half a second in, so the banner shows for the second half of the
  // suit-up, on the display with the character's centre.
  if (st.phase == ph::suit_up && !st.stopping && fade > 0.6f && d.left <= cx && cx < d.right)
    paint_title_banner(sp, "Zeppik Swing", "window to window!", {cx, box.y + 165 - 230});
}

}  // namespace zeppik::acts
