/*
 * Runs a chase in which a thief sneaks in, flees over window tops and floors, and is caught or
 * gets away. Starting places him beyond the display edge farther from the character; each update
 * then handles a lost ledge, contact, the current phase, movement and pursuit, in that order.
 * Positions are the top left of a box 150 wide, so the centre is x + 75. The thief's jumps are
 * simulated here, while the character is moved through requests to the host. The window and paint
 * functions only read the state that the last update left.
 */
#include "src/acts/shows/bandit.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "platform/mathx.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

namespace ph = bandit_phase;
using figure::Pose;

namespace {

constexpr float kPi = 3.14159265f;
// Points per second; bandit_update multiplies them by dt.
constexpr float kFleeSpeed = 158.1f, kTiredSpeed = 136, kSneakSpeed = 55;

// Zero counts as positive, so a direction made here is never 0.
float sign_of(float v) { return v >= 0 ? 1.0f : -1.0f; }

// A random index below n: a draw of 0.74 with n = 4 gives floor(2.96) = 2. The min covers a draw
// that rounds up to n. n must be at least 1, or n - 1 wraps around.
std::size_t pick(ShowHost& host, std::size_t n) {
  return std::min<std::size_t>(sat_cast<uint32_t>(std::floor(draw(host) * static_cast<float>(n))), n - 1);
}

void speak(BanditState& s, float now, std::string text, float seconds) {
  s.speech = std::move(text);
  s.speech_until = now + seconds;
}

FreeLedge ledge_of(const BanditPlace& p) { return {p.left, p.right, p.top}; }
BanditPlace place_of(const FreeLedge& l) { return {true, l.left, l.right, l.top}; }

bool ledge_present(const std::vector<FreeLedge>& ledges, float left, float top) {
  return std::any_of(ledges.begin(), ledges.end(), [&](const FreeLedge& l) { return same_ledge(l, left, top); });
}

// The top of the box when he stands on the floor: the box is 170 high, so its bottom rests on the
// usable bottom. On a ledge the offset is 165 instead.
float floor_line(const ScreenRect& d) { return d.usable_bottom - 170; }

// A jump from where he stands to `place` on display `di`, landing near centre x `want`; `lift` is the apex above
// the higher end.
void plan_bandit_jump(BanditState& s, ShowHost& host, const BanditPlace& place, std::size_t di, float want,
                      float lift = 70, uint8_t then = ph::fleeing) {
  const ScreenRect& d = host.displays()[di];
  float cx, ty;
  if (place.on_ledge) {
    cx = clamp_safe(want, place.left + 40, place.right - 40);
    ty = place.top - 165;
  } else {
    cx = clamp_safe(want, d.left + 25, d.right - 25);
    ty = floor_line(d);
  }
  BanditJump& j = s.jump;
  j.target = place;
  j.target_display = di;
  j.start = s.pos;
  j.end = {cx - 75, ty};
  // y grows downwards, so the higher end is the smaller y.
  const float apex = std::min(j.start.y, j.end.y) - lift;
  // Gravity is 1800, so the take-off speed is sqrt(2 * 1800 * rise), and the duration is the time
  // up plus the time down. A level jump with a lift of 70 starts at about 502 points per second
  // and lasts about 0.56 seconds.
  j.up_speed = std::sqrt(std::max(j.start.y - apex, 0.0f) * 3600);
  j.duration = j.up_speed / 1800 + std::sqrt(2 * std::max(j.end.y - apex, 0.0f) / 1800);
  // The clock starts below zero: for 0.18 seconds step_jump does not move him and bandit_pose
  // shows the crouch.
  j.time = -0.18f;
  j.then = then;
  if (std::fabs(j.end.x - j.start.x) > 1) s.facing = sign_of(j.end.x - j.start.x);
  s.phase = j.end.y < j.start.y ? ph::jump_up : ph::jump_down;
  s.phase_start = host.now();
  if (draw(host) < 0.25f) speak(s, host.now(), "Hup!", 1);
}

// The position is computed from the elapsed time and not summed up frame by frame, so the frame
// rate does not change the arc. Place and display change only on landing; until then s.place still
// names the spot he left, and code that needs his destination reads the jump.
void step_jump(BanditState& s, float dt) {
  BanditJump& j = s.jump;
  j.time += dt;
  if (j.time < 0) return;
  if (j.time >= j.duration) {
    s.pos = j.end;
    s.place = j.target;
    s.display = j.target_display;
    s.phase = j.then;
    return;
  }
  s.pos = {j.start.x + j.time * (j.end.x - j.start.x) / std::max(j.duration, 1e-4f),
           j.start.y - j.up_speed * j.time + 900 * j.time * j.time};
}

// What one update knows, taken before anything moves: b is the thief's centre, c the character's,
// d the direction from the character to the thief, F the floor line, and free means the character
// is idle. The values do not follow later changes within the frame. The two references point at
// data of the running update, so a Frame must not be kept.
struct Frame {
  float now, dt, b, c, d, F;
  const ScreenRect& disp;
  const std::vector<FreeLedge>& ledges;
  bool free;
};

std::optional<FreeLedge> own_ledge(const BanditState& s) {
  if (!s.place.on_ledge) return std::nullopt;
  return ledge_of(s.place);
}

// Gets him away from a character who is close. He takes a reachable ledge if one lies far enough
// off; otherwise he drops from his ledge to the floor, or, when already on the floor, leaps over
// the character. Each call counts towards the four escapes after which a touch catches him.
void escape_up(BanditState& s, ShowHost& host, const Frame& f) {
  ++s.escapes;
  const std::optional<FreeLedge> own = own_ledge(s);
  std::optional<FreeLedge> best;
  float best_key = 0;
  for (const FreeLedge& l : bandit_reach(f.ledges, own, f.b, s.pos.y)) {
    const float mid = (l.left + l.right) / 2;
    // A ledge whose middle is within 200 of the character would land him next to his pursuer.
    if (std::fabs(mid - f.c) < 200) continue;
    // Prefers the ledge nearest the character, with up to 150 of random spread: middles 250 and
    // 350 away can change places, 250 and 450 cannot.
    const float key = std::fabs(mid - f.c) + 150 * draw(host);
    if (!best || key < best_key) {
      best = l;
      best_key = key;
    }
  }
  if (best) {
    plan_bandit_jump(s, host, place_of(*best), s.display, (best->left + best->right) / 2 + 60 * f.d);
    return;
  }
  if (own) {
    plan_bandit_jump(s, host, {}, s.display, f.b + 80 * f.d);
    return;
  }
  // Lands on the character's other side: with the character at 500 and the thief to the right, he
  // aims for centre 330. The lift of 170 replaces the usual 70.
  plan_bandit_jump(s, host, {}, s.display, f.c - 170 * f.d, 170);
  speak(s, f.now, "Wheee! Missed me!", 1.5f);
  if (f.free) {
    host.start_motion_activity(22, 0);
    host.set_running(false);
  }
}

// Hides behind the nearest qualifying window edge, or beyond a display edge with no display behind it.
bool bandit_hide(BanditState& s, ShowHost& host, const Frame& f) {
  const ScreenRect& d = f.disp;
  std::optional<HideEdge> e = hiding_spot(host.windows(), f.F, d.left, d.right, f.b, f.c, f.b, std::nullopt);
  if (!e) {
    // A display edge hides him only if no display lies beyond it, since he would be visible there.
    // It must also be within 350 of him and more than 300 from the character.
    const auto& ds = host.displays();
    const bool left_ok = !adjacent_display(ds, s.display, -1) && std::fabs(d.left - f.b) < 350 &&
                         std::fabs(d.left - f.c) > 300;
    const bool right_ok = !adjacent_display(ds, s.display, 1) && std::fabs(d.right - f.b) < 350 &&
                          std::fabs(d.right - f.c) > 300;
    // When both edges qualify the nearer one wins, and the left one on a tie.
    if (left_ok && (!right_ok || std::fabs(d.left - f.b) <= std::fabs(d.right - f.b)))
      e = HideEdge{d.left, 1};
    else if (right_ok)
      e = HideEdge{d.right, -1};
  }
  if (!e) return false;
  s.phase = ph::hiding;
  s.phase_start = f.now;
  s.hide = {e->x, e->direction, f.now + 12, f.now + 2, std::nullopt};
  // Puts his centre 33 behind the edge; direction points to the open side, where he will peek out.
  s.pos.x = e->x - 33 * e->direction - 75;
  host.say_casually("Huh? Where'd he go?");
  return true;
}

// The distance left to run away from the character before his place ends. The margins of 10 and 25
// equal those of the movement clamp in bandit_update, so the room reaches 0 just where he would be
// held.
float room_ahead(const BanditState& s, const Frame& f) {
  const float lo = s.place.on_ledge ? s.place.left + 10 : f.disp.left + 25;
  const float hi = s.place.on_ledge ? s.place.right - 10 : f.disp.right - 25;
  return f.d > 0 ? hi - f.b : f.b - lo;
}

// The decisions of the flight (phase 3), also taken when a sneak, a wait or a taunt ends.
void flee_decisions(BanditState& s, ShowHost& host, const Frame& f, bool may_break, float& speed) {
  const float age = f.now - s.start_time;
  const Vec2 cb = host.box();
  const float dist = std::hypot(s.pos.x - cb.x, s.pos.y - cb.y);
  // The chance is scaled by dt, about 0.6 per second at any frame rate. The distance of 420 is
  // also where bandit_update cuts a rest short, so a new rest does not end at once. may_break is
  // false when a rest has just ended, which keeps him from going straight into another.
  if (may_break && dist >= 420 && draw(host) < 0.6f * f.dt) {
    const float c = draw(host), r = draw(host);
    s.phase_start = f.now;
    s.phase_end = f.now + 1.5f + 1.5f * r;
    // 40 percent sneak and 30 percent taunt. The rest try to hide, but only from the floor, and
    // wait if there is no hiding place; bandit_hide sets its own phase.
    if (c < 0.4f) {
      s.phase = ph::sneaking;
    } else if (c < 0.7f) {
      static const char* kTaunts[] = {"Can't catch me!", "Nyah nyah!", "Too slow!", "Over here, slowpoke!"};
      s.phase = ph::taunting;
      speak(s, f.now, kTaunts[pick(host, 4)], 2);
    } else if (s.place.on_ledge || !bandit_hide(s, host, f)) {
      s.phase = ph::waiting;
    }
    return;
  }
  s.phase = ph::fleeing;
  s.facing = f.d;
  speed = age > 25 ? kTiredSpeed : kFleeSpeed;
  const float room = room_ahead(s, f);
  // The threshold of 70 is wider than the 45 of the dead end below, so on the floor a neighbouring
  // display is tried before he counts as cornered. He lands 110 inside it.
  if (!s.place.on_ledge && room < 70) {
    if (const auto next = adjacent_display(host.displays(), s.display, f.d)) {
      const ScreenRect& n = host.displays()[*next];
      plan_bandit_jump(s, host, {}, *next, f.d > 0 ? n.left + 110 : n.right - 110);
      if (draw(host) < 0.5f) {
        static const char* kLines[] = {"Catch me over here!", "Wheee!", "Bye-bye!"};
        speak(s, f.now, kLines[pick(host, 3)], 1.5f);
      }
      return;
    }
  }
  if (room < 45) {
    // After 25 seconds a dead end may trip him. For those 1.6 seconds he stands still, and
    // bandit_update does not grant an escape to a stumbled thief, so a touch then catches him.
    if (age > 25 && draw(host) < 0.45f) {
      s.phase = ph::stumbled;
      s.phase_start = f.now;
      s.phase_end = f.now + 1.6f;
      speak(s, f.now, "Whoa! Oof!", 1.5f);
      host.play_effect("Basso", 0.3f);
      speed = 0;
    } else {
      escape_up(s, host, f);
    }
    return;
  }
  // Wider than the 50 that counts as a touch, so early on he hops away before contact. After 25
  // seconds he just keeps running at the tired speed.
  const bool close = f.free && host.current_display() == s.display && std::fabs(f.b - f.c) < 90 &&
                     std::fabs(s.pos.y - cb.y) < 24;
  if (close) {
    if (age > 25) {
      speed = kTiredSpeed;
      return;
    }
    if (s.escapes < 4) {
      escape_up(s, host, f);
      return;
    }
  }
  // An unforced hop, for variety, with 5 to 9 seconds between tries. Only ledges on his side of
  // the character qualify, so he does not hop back over his pursuer. The timer is set even when no
  // ledge is found, which spaces out the searches.
  if (age <= 25 && std::fabs(f.b - f.c) < 546 && f.now >= s.next_hop_time) {
    s.next_hop_time = f.now + 5 + 4 * draw(host);
    std::vector<FreeLedge> options;
    for (const FreeLedge& l : bandit_reach(f.ledges, own_ledge(s), f.b, s.pos.y))
      if (((l.left + l.right) / 2 - f.c) * f.d > 0) options.push_back(l);
    if (!options.empty()) {
      const FreeLedge& l = options[pick(host, options.size())];
      plan_bandit_jump(s, host, place_of(l), s.display, f.b + 150 * f.d);
    }
  }
}

// Switches to the caught phase, which bandit_update holds for 2.6 seconds before he leaves. The
// character is set 50 to the near side of him, at its own height.
void catch_him(BanditState& s, ShowHost& host, const Frame& f) {
  s.phase = ph::caught;
  s.phase_start = f.now;
  speak(s, f.now, "Okay, okay! You got me!", 2.5f);
  host.set_facing(f.d);
  host.place_box({f.b - 50 * f.d - 75, host.box().y});
  host.set_running(false);
  host.start_motion_activity(19, 0);
  host.smile_until(f.now + 3);
  host.say_line("Gotcha! Hand over the loot!");
  host.play_effect("Hero", 0.4f);
  // The flag is cleared with the burst, so the loot spills once and paint_bandit stops drawing the
  // sack.
  if (!s.loot) return;
  s.loot = false;
  for (int i = 0; i < 22; ++i) {
    const float r = draw(host), r2 = draw(host);
    host.add_dust({3, {f.b, s.pos.y + 110}, {440 * r - 220, -(250 + 270 * r2)}, 1.2f, 0xFACD3C});
  }
}

// The phase set here removes his window at once, because bandit_window gives none for it; the
// puffs cover the spot, and bandit_update ends the act 0.4 seconds later.
void get_away(BanditState& s, ShowHost& host, const Frame& f) {
  s.phase = ph::got_away;
  s.phase_start = f.now;
  speak(s, f.now, "So long, sucker!", 2);
  for (int i = 0; i < 26; ++i) {
    const float a = 2 * kPi * draw(host), v = 40 + 120 * draw(host);
    host.add_dust({3, {f.b, s.pos.y + 100}, {v * std::cos(a), v * std::sin(a)}, 1.4f, 0xAAAAAF});
  }
  host.play_effect("Funk", 0.4f);
}

// The character's pursuit: run, face, hop over the ledges along the shortest route, jump to the next display.
void pursue(BanditState& s, ShowHost& host, const Frame& f) {
  // While he jumps, the character heads for the landing place, not for the point in the air.
  const BanditPlace target = s.jumping() ? s.jump.target : s.place;
  const std::size_t target_display = s.jumping() ? s.jump.target_display : s.display;
  const float b = s.jumping() ? s.jump.end.x + 75 : f.b;
  const float c = f.c;
  const auto& ds = host.displays();
  host.set_running(true);
  const std::optional<StandingLedge> perch = host.window_ledge();
  const std::size_t here = std::min(host.current_display(), ds.size() - 1);
  const ScreenRect& hd = ds[here];
  // Asks the host for a hop and estimates its length with the same formula as the thief's jump,
  // for a lift of 60. The estimate only sets pursuit_time, which holds back the next decision
  // until 0.6 seconds after the expected landing.
  auto hop = [&](Vec2 to, std::optional<StandingLedge> on) {
    const Vec2 from = host.box();
    const float apex = std::min(from.y, to.y) - 60;
    const float u = std::sqrt(std::max(from.y - apex, 0.0f) * 3600);
    const float dur = u / 1800 + std::sqrt(2 * std::max(to.y - apex, 0.0f) / 1800);
    host.hop_to(to, on);
    s.pursuit_time = f.now + dur + 0.6f;
  };
  if (target_display != here) {
    // Displays are changed from the floor, so a character on a window comes down first.
    if (perch) {
      hop({clamp_safe(c, hd.left + 25, hd.right - 25) - 75, floor_line(hd)}, std::nullopt);
      return;
    }
    const ScreenRect& td = ds[std::min(target_display, ds.size() - 1)];
    const float dir = sign_of((td.left + td.right) / 2 - (hd.left + hd.right) / 2);
    host.set_facing(dir);
    // The character runs on until it is within 80 of the edge and jumps only if a display really
    // adjoins there.
    const float to_edge = dir > 0 ? hd.right - c : c - hd.left;
    if (to_edge <= 80 && adjacent_display(ds, here, dir) && host.jump_to_next_display(dir, 170))
      s.pursuit_time = f.now + 0.6f;
    return;
  }
  const std::vector<FreeLedge> ledges = free_ledges(host.windows(), hd);
  // The window under the character has moved or been covered, so it drops; a route from a ledge
  // that no longer exists would find no node.
  if (perch && !ledge_present(ledges, perch->left, perch->top)) {
    host.clear_window_ledge();
    host.set_motion(motion::falling);
    return;
  }
  const bool same_place = (!perch && !target.on_ledge) ||
                          (perch && target.on_ledge && std::fabs(perch->top - target.top) <= 3 &&
                           std::fabs(perch->left - target.left) <= 3);
  // Within 4 points the facing stays as it is, which stops it flipping from frame to frame when
  // the two are level.
  auto face_to = [&](float x) {
    if (std::fabs(x - c) > 4) host.set_facing(sign_of(x - c));
  };
  if (same_place) {
    face_to(b);
    return;
  }
  // Numbers places as first_route_step does: 0 is the floor and i + 1 is ledges[i]. None means the
  // ledge is not in the list.
  auto node_of = [&](std::optional<float> left, float top) -> std::optional<std::size_t> {
    if (!left) return 0;
    for (std::size_t i = 0; i < ledges.size(); ++i)
      if (same_ledge(ledges[i], *left, top)) return i + 1;
    return std::nullopt;
  };
  const auto from = node_of(perch ? std::optional<float>(perch->left) : std::nullopt, perch ? perch->top : 0);
  const auto to = node_of(target.on_ledge ? std::optional<float>(target.left) : std::nullopt, target.top);
  const std::optional<std::size_t> step = from && to ? first_route_step(ledges, *from, *to) : std::nullopt;
  // With no route the character keeps running below him and only turns to follow.
  if (!step) {
    face_to(b);
    return;
  }
  const float F = floor_line(hd);
  if (*step == 0) {
    // Moves at most 260 sideways on the way down: from 500 towards 900 it aims for 760.
    hop({clamp_safe(c + clamp_safe(b - c, -260.0f, 260.0f), hd.left + 25, hd.right - 25) - 75, F}, std::nullopt);
    return;
  }
  const FreeLedge& l = ledges[*step - 1];
  // m is the point of the ledge nearest the character. From the floor it must be within 140 before
  // the hop, so the character runs under the ledge first.
  const float m = clamp_safe(c, l.left, l.right);
  if (!perch && std::fabs(m - c) > 140) {
    face_to(m);
    return;
  }
  const bool his = target.on_ledge && same_ledge(l, target.left, target.top);
  // On his ledge the character aims at the thief, on one along the way at its middle, in both
  // cases at most 120 past the nearest point: m = 400 and a = 700 give 520.
  const float a = his ? b : (l.left + l.right) / 2;
  const float x = clamp_safe(m + clamp_safe(a - m, -120.0f, 120.0f), l.left + 40, l.right - 40);
  hop({x - 75, l.top - 165}, StandingLedge{l.left, l.right, l.top});
  if (draw(host) < 0.3f) {
    static const char* kLines[] = {"Get back here!", "Hup!", "You can't hide up there!"};
    host.say_casually(kLines[pick(host, 3)]);
  }
}

// Stops the run and lets the character fall from a ledge it was standing on. In any motion other
// than idle the ledge is left alone, so that motion is not cut off.
void end_chase(ShowHost& host) {
  host.set_running(false);
  if (host.window_ledge() && host.motion_state() == motion::idle) {
    host.clear_window_ledge();
    host.set_motion(motion::falling);
  }
}

}  // namespace

// ---- ledges, hiding edges and the route ----

float ledge_gap(const FreeLedge& l, float x) { return std::max({l.left - x, x - l.right, 0.0f}); }
// 0 when the two spans overlap or touch; spans 100 to 300 and 450 to 600 are 150 apart.
float ledge_gap(const FreeLedge& a, const FreeLedge& b) {
  return std::max({a.left - b.right, b.left - a.right, 0.0f});
}
// The 3-point tolerance keeps a ledge recognised after tiny shifts. The right end is not compared,
// so a change in width alone does not make it another ledge.
bool same_ledge(const FreeLedge& a, float left, float top) {
  return std::fabs(a.top - top) <= 3 && std::fabs(a.left - left) <= 3;
}

// Lists where he can jump to. From a ledge that is up to 600 across and 380 higher, with no limit
// downwards; from the floor it is 260 across and 820 above his feet, which are at floor_y + 165.
std::vector<FreeLedge> bandit_reach(const std::vector<FreeLedge>& ledges, const std::optional<FreeLedge>& current,
                                    float x, float floor_y) {
  std::vector<FreeLedge> out;
  for (const FreeLedge& l : ledges) {
    if (current) {
      if (l == *current) continue;
      if (ledge_gap(l, x) <= 600 && ledge_gap(l, *current) <= 600 && current->top - l.top <= 380) out.push_back(l);
    } else if (ledge_gap(l, x) <= 260 && floor_y + 165 - l.top <= 820) {
      out.push_back(l);
    }
  }
  return out;
}

// Picks the qualifying window edge nearest to target. The fallback is kept unless an edge is
// strictly nearer, and the first edge wins a tie.
std::optional<HideEdge> hiding_spot(const WindowList& windows, float top, float dl, float dr, float bx, float cx,
                                    float target, std::optional<HideEdge> fallback) {
  std::optional<HideEdge> best = fallback;
  auto consider = [&](float e, float side, float dir) {
    // side is a point 40 outside the window; it must lie on the display, or he would have no open
    // side to peek into.
    if (!(dl + 20 < side && side < dr - 20)) return;
    if (!(std::fabs(e - bx) < 350 && std::fabs(e - cx) > 250)) return;
    if (!best || std::fabs(e - target) < std::fabs(best->x - target)) best = HideEdge{e, dir};
  };
  for (const WindowInfo& w : windows) {
    // The window must cover his body: with top = 700 it has to begin at 730 or above and end at
    // 820 or below.
    if (!(w.y <= top + 30 && w.y + w.height >= top + 120)) continue;
    consider(w.x, w.x - 40, -1);
    consider(w.x + w.width, w.x + w.width + 40, 1);
  }
  return best;
}

// A breadth-first search over the floor (node 0) and the ledges (node i + 1), so the route has the
// fewest hops. Only its first node is returned, as pursue plans again after each hop. There is
// none when from equals to, an index is out of range or no route exists.
std::optional<std::size_t> first_route_step(const std::vector<FreeLedge>& ledges, std::size_t from, std::size_t to) {
  const std::size_t n = ledges.size() + 1;
  if (from >= n || to >= n || from == to) return std::nullopt;
  float lowest = -INFINITY;
  for (const FreeLedge& l : ledges) lowest = std::max(lowest, l.top);
  auto linked = [&](std::size_t a, std::size_t b) {
    if (a == b) return false;
    if (b == 0) return true;  // down to the floor
    const FreeLedge& t = ledges[b - 1];
    // From the floor only ledges up to 140 above the lowest one can be entered: with tops at 500,
    // 600 and 900, only the one at 900. The others are climbed from ledge to ledge.
    if (a == 0) return lowest - t.top <= 140;
    const FreeLedge& s = ledges[a - 1];
    return ledge_gap(s, t) <= 600 && s.top - t.top <= 380;
  };
  // Holds each node's predecessor, with n meaning not reached. The start is its own predecessor,
  // so it is not queued again.
  std::vector<std::size_t> came(n, n);
  std::deque<std::size_t> queue{from};
  came[from] = from;
  while (!queue.empty()) {
    const std::size_t a = queue.front();
    queue.pop_front();
    if (a == to) break;
    for (std::size_t b = 0; b < n; ++b)
      if (came[b] == n && linked(a, b)) {
        came[b] = a;
        queue.push_back(b);
      }
  }
  if (came[to] == n) return std::nullopt;
  // Walks back from the goal until the predecessor is the start; that node is the first step.
  std::size_t k = to;
  while (came[k] != from) k = came[k];
  return k;
}

std::optional<std::size_t> adjacent_display(const std::vector<ScreenRect>& ds, std::size_t index, float direction) {
  if (index >= ds.size()) return std::nullopt;
  const ScreenRect& cur = ds[index];
  for (std::size_t i = 0; i < ds.size(); ++i) {
    // Skipping by rectangle and not by index also leaves out a display that mirrors the current
    // one.
    if (ds[i] == cur) continue;
    if (direction > 0 ? std::fabs(ds[i].left - cur.right) <= 2 : std::fabs(ds[i].right - cur.left) <= 2) return i;
  }
  return std::nullopt;
}

// ---- the act ----

bool bandit_start(BanditState& st, ShowHost& host) {
  const uint8_t m = host.motion_state();
  // A running chase may be restarted only while the character is idle or in an activity, not in
  // the middle of a fall or jump.
  if (st.running() && m != motion::idle && m != motion::activity) return false;
  if (host.window_job_pending() || host.displays().empty()) return false;
  host.stop_current_act();
  if (host.window_ledge()) {
    host.clear_window_ledge();
    host.set_motion(motion::falling);
  }
  const auto& ds = host.displays();
  const std::size_t di = std::min(host.current_display(), ds.size() - 1);
  const ScreenRect& d = ds[di];
  const float c = host.box().x + 75;
  // He comes in at the side farther from the character, 40 outside the display edge.
  const bool from_left = c - d.left > d.right - c;
  const float x = from_left ? d.left - 40 : d.right + 40;
  st = BanditState{};
  st.idle = false;
  st.facing = from_left ? 1.0f : -1.0f;
  st.pos = {x - 75, floor_line(d)};
  st.display = di;
  st.phase = ph::entering;
  const float now = host.now();
  speak(st, now, "Hehehe... nobody's looking...", 2.5f);
  st.start_time = st.phase_start = now;
  // No unforced hop in the first 8 seconds.
  st.next_hop_time = now + 8;
  return true;
}

void bandit_stop(BanditState& st, ShowHost& host) {
  if (!st.running()) return;
  st = BanditState{};
  end_chase(host);
}

void bandit_update(BanditState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  // The state is moved out and st is left in its default state, so any early return ends the act.
  // The move at the very end puts it back for the next frame.
  BanditState s = std::move(st);
  st = BanditState{};
  const auto& ds = host.displays();
  // His display was disconnected, so the chase ends.
  if (s.display >= ds.size()) return end_chase(host);
  const ScreenRect& disp = ds[s.display];
  const std::vector<FreeLedge> ledges = free_ledges(host.windows(), disp);
  const float now = host.now();
  const Frame f{now,
                dt,
                s.centre(),
                host.box().x + 75,
                s.centre() >= host.box().x + 75 ? 1.0f : -1.0f,
                floor_line(disp),
                disp,
                ledges,
                host.motion_state() == motion::idle};
  const bool touch = host.current_display() == s.display && std::fabs(f.b - f.c) < 50 &&
                     std::fabs(s.pos.y - host.box().y) < 24;
  bool ended = false;

  // The window under him went away (or got covered): down to the floor.
  if (!s.jumping() && s.place.on_ledge && !ledge_present(ledges, s.place.left, s.place.top))
    plan_bandit_jump(s, host, {}, s.display, f.b, 70, s.phase == ph::leaving ? ph::leaving : ph::fleeing);

  // The crouch before take-off does not count as being in the air, so he can still be touched
  // then.
  const bool in_air = s.jumping() && s.jump.time >= 0;
  if (s.chase_started && s.phase < ph::caught && !in_air) {
    // A touch in the first 25 seconds is dodged up to four times; later, or when he has stumbled,
    // it catches him. The touch is tested before the 90-second limit, so contact at 95 seconds is
    // still a catch. This runs before the phase switch, which then already sees the new phase.
    const float age = now - s.start_time;
    if (touch && f.free && age <= 25 && s.escapes < 4 && s.phase >= ph::entering && s.phase != ph::stumbled)
      escape_up(s, host, f);
    else if (touch && f.free)
      catch_him(s, host, f);
    else if (age > 90)
      get_away(s, host, f);
  }

  float speed = 0;
  switch (s.phase) {
    case ph::jump_up:
    case ph::jump_down: step_jump(s, dt); break;
    case ph::entering:
      s.facing = sign_of((disp.left + disp.right) / 2 - f.b);
      speed = kSneakSpeed;
      // At 55 points per second he covers about 154 in this time, which brings him from 40 outside
      // to about 114 inside the display.
      if (now - s.start_time > 2.8f) {
        s.chase_started = true;
        s.phase = ph::fleeing;
        s.phase_start = now;
        speak(s, now, "Uh oh!", 1.5f);
        const Vec2 cb = host.box();
        host.add_dust({1, {cb.x + 75, cb.y + 10}, {0, -20}, 0.9f, 0});
        host.startle_until(now + 1);
        host.say_line("Hey! Stop, thief!");
        host.play_effect("Funk", 0.4f);
      }
      break;
    case ph::fleeing: flee_decisions(s, host, f, true, speed); break;
    case ph::sneaking:
    case ph::waiting:
    case ph::taunting: {
      const Vec2 cb = host.box();
      const bool near = std::hypot(s.pos.x - cb.x, s.pos.y - cb.y) < 420;
      // A rest ends when its time is up or the character comes within 420, and the flight rules
      // then decide in the same frame.
      if (now >= s.phase_end || near) {
        flee_decisions(s, host, f, false, speed);
      } else if (s.phase == ph::sneaking) {
        s.facing = f.d;
        speed = kSneakSpeed;
      } else {
        s.facing = -f.d;
      }
      break;
    }
    case ph::stumbled:
      if (now >= s.phase_end) s.phase = ph::fleeing;
      break;
    case ph::hiding: {
      BanditHide& h = s.hide;
      float cx = h.edge - 33 * h.direction;
      if (!h.peek_start && now >= h.next_peek) h.peek_start = now;
      if (h.peek_start) {
        // A peek lasts 1.4 seconds, with p running from 0 to 1. At its height he has moved 27 of
        // the 33 points, so his centre is still 6 behind the edge.
        const float p = (now - *h.peek_start) / 1.4f;
        if (p >= 1) {
          h.peek_start.reset();
          h.next_peek = now + 2.5f + 2 * draw(host);
        } else {
          // The power of 0.6 makes him come out quickly and linger. The max is needed because a
          // slightly negative sine would turn the fractional power into NaN.
          cx += 27 * h.direction * std::pow(std::max(std::sin(kPi * p), 0.0f), 0.6f);
        }
      }
      s.facing = h.direction;
      s.pos.x = cx - 75;
      // Flushed out when the time is up or the character is within 110; he reappears 30 on the
      // open side of the edge.
      if (now > h.give_up || std::fabs(f.c - cx) < 110) {
        s.pos.x = h.edge + 30 * h.direction - 75;
        s.phase = ph::fleeing;
        s.phase_start = now;
        speak(s, now, "Eek!", 1.2f);
        host.play_effect("Pop", 0.3f);
      }
      break;
    }
    case ph::caught:
      s.facing = -f.d;
      if (f.free) host.set_facing(-f.d);
      if (now - s.phase_start >= 2.6f) {
        s.phase = ph::leaving;
        s.phase_start = now;
        speak(s, now, "I'll be back!", 2);
        host.say_line("And stay out!");
      }
      break;
    case ph::leaving:
      // He can walk off the display only along the floor, so he jumps down first and carries the
      // leaving phase through the jump.
      if (s.place.on_ledge) {
        plan_bandit_jump(s, host, {}, s.display, f.b, 70, ph::leaving);
        break;
      }
      s.facing = f.d;
      speed = kFleeSpeed;
      break;
    case ph::got_away:
      if (now - s.phase_start >= 0.4f) {
        host.say_line("Argh! He got away...");
        ended = true;
      }
      break;
    default: s.phase = ph::fleeing; break;
  }

  if (speed > 0) {
    float b = s.centre() + s.facing * speed * dt;
    // Entering and leaving are not clamped, because both cross the display edge.
    if (s.phase != ph::entering && s.phase != ph::leaving) {
      if (s.place.on_ledge)
        b = clamp_safe(b, s.place.left + 10, s.place.right - 10);
      else
        b = clamp_safe(b, disp.left + 25, disp.right - 25);
    }
    s.pos.x = b - 75;
  }
  s.run_cycle += dt * (speed > 100 ? 13 : 7);
  // Uses ds[s.display] and not disp, as step_jump may have just landed him on another display.
  if (!s.jumping() && s.display < ds.size())
    s.pos.y = s.place.on_ledge ? s.place.top - 165 : floor_line(ds[s.display]);
  // Gone once his centre is 60 past either edge, when more than half of the box is outside.
  if (s.phase == ph::leaving && !s.place.on_ledge) {
    const ScreenRect& d = ds[std::min(s.display, ds.size() - 1)];
    if (s.centre() > d.right + 60 || s.centre() < d.left - 60) ended = true;
  }

  // The range tests here and above depend on the numeric order of the phase constants, so a new
  // phase must be placed with care.
  const bool chasing = s.phase == ph::jump_up || s.phase == ph::jump_down ||
                       (s.phase >= ph::fleeing && s.phase <= ph::hiding);
  if (!ended && s.chase_started && chasing && host.motion_state() == motion::idle && now >= s.pursuit_time)
    pursue(s, host, f);

  // Returning without giving the state back leaves st in its default state, which is what ends the
  // act.
  if (ended) {
    end_chase(host);
    return;
  }
  if (!s.chase_started || s.phase >= ph::caught) host.set_running(false);
  st = std::move(s);
}

// ---- the look, the pose and the painting ----

const Look& bandit_look() {
  static const Look look = [] {
    Look l;
    l.skin = look_colour(0xE8B68C);
    l.hair_colour = look_colour(0x231C16);
    l.top_colour = look_colour(0x202026);
    l.top_kind = TopKind::Striped;
    l.bottom_colour = look_colour(0x28282E);
    l.shoe_colour = look_colour(0x141414);
    l.jacket_colour = look_colour(0x466496);
    l.hair_style = HairStyle::Buzz;
    l.mask = true;
    l.height = 1;
    l.gender = Gender::Male;
    l.shoe_kind = ShoeKind::Sneakers;
    l.bottom_kind = BottomKind::Long;
    l.facial_hair = FacialHair::None;
    l.eyes = EyeShape::Round;
    l.jacket_kind = JacketKind::None;
    l.hat = HatKind::None;
    return l;
  }();
  return look;
}

// c is the run cycle as an angle, which moves the limbs while running and sneaking; t is the
// clock, used for the taunt. jump_time chooses between crouch and flight.
Pose bandit_pose(uint8_t phase, float c, float t, float jump_time) {
  auto make = [](std::initializer_list<float> v) {
    Pose p = figure::neutral_pose;
    // Writes the values one after another from hip_y on and sets the remaining floats to 0. Each
    // list below therefore follows the order of Pose's fields, and a change to that order would
    // alter every pose.
    float* f = &p.hip_y;
    std::size_t i = 0;
    for (float x : v) f[i++] = x;
    for (; i < Pose::kFloats; ++i) f[i] = 0;
    p.hand1_shape = p.hand2_shape = 0;
    return p;
  };
  const float s = std::sin(c), k = std::cos(c);
  switch (phase) {
    case ph::fleeing:
    case ph::leaving:
      // The limb swings come in pairs of opposite sign, and the two max terms take turns, so one
      // leg bends while the other is straight.
      return make({107 - 5 * std::fabs(std::cos(2 * c)), 0, 0.2f, 0, 8, 0.9f * s, 1.6f * std::max(k, 0.0f),
                   -0.9f * s, 1.6f * std::max(-k, 0.0f), -0.99f * s, 1.6f, 0.99f * s, 1.6f});
    case ph::entering:
    case ph::sneaking:
      return make({114 - 3 * std::fabs(std::cos(2 * c)), 0, 0.35f, 0, 0, 0.45f * s, 1.3f * std::max(k, 0.0f),
                   -0.45f * s, 1.3f * std::max(-k, 0.0f), 1.3f, 1.5f, 1.1f, 1.6f});
    case ph::taunting:
      return make({105 - 4 * std::fabs(std::sin(8 * t)), 0, 0, 0, 2, 0.2f, 0.2f, -0.2f, 0.2f,
                   2.6f + 0.2f * std::sin(12 * t), 2.2f, 2.5f - 0.2f * std::sin(12 * t), 2.2f});
    case ph::jump_up:
    case ph::jump_down:
    case 8:
      // The crouch lasts while the jump clock is still below zero, matching the -0.18 set when the
      // jump was planned.
      if (jump_time < 0) return make({125, 0, 0.4f, 0, 2, 0.9f, 1.8f, 0.7f, 1.6f, -0.6f, 0.4f, -0.8f, 0.4f});
      return make({105, 0, 0, 0, 2, 0.9f, 1.6f, 0.3f, 1.2f, 2.6f, 0.3f, 2.3f, 0.3f});
    case ph::waiting: return make({138, 0, 0.55f, 0, 2, 1.3f, 2.4f, 1.1f, 2.3f, 0.9f, 1.4f, 0.7f, 1.5f});
    case ph::stumbled: return make({143, -6, -0.3f, 0, 0, 1.5f, 0.15f, 1.4f, 0.3f, -0.7f, 0.2f, -0.6f, 0.25f});
    case ph::hiding: return make({105, 0, -0.05f, 0, 2, 0, 0, 0, 0, 0.05f, 0.1f, -0.05f, 0.1f});
    case ph::caught: return make({105, 0, 0, 0, 2, 0, 0, 0, 0, 2.95f, 0.15f, 2.85f, 0.15f});
    case ph::got_away: return make({105, 0, 0, 0, 2, 0, 0, 0, 0, 0.1f, 0.3f, -0.1f, 0.3f});
    default: return figure::neutral_pose;
  }
}

std::optional<BanditWindow> bandit_window(const BanditState& st) {
  if (!st.running() || st.phase == ph::got_away) return std::nullopt;
  BanditWindow w;
  w.id = viewport_id("bandit");
  // The id must be neither 0 nor the root viewport's, so either one is replaced by 1.
  if (w.id == 0 || w.id == kRootViewportId) w.id = 1;
  ViewportSettings& s = w.settings;
  s.title = "Zeppik bandit";
  s.position = st.pos;
  s.inner_size = Vec2{150, 170};
  s.resizable = false;
  s.transparent = true;
  s.decorations = false;
  s.active = false;
  s.has_shadow = false;
  s.skip_taskbar = true;
  // Clicks go through to whatever lies below, so the figure does not get in the way of the user's
  // windows.
  s.mouse_passthrough = true;
  s.window_level = WindowLevel::AlwaysOnTop;
  return w;
}

void paint_bandit(const BanditState& st, Painter& p, Vec2 at, float now,
                  const std::function<float(std::string_view, float)>& measure) {
  const float facing = st.facing < 0 ? -1.0f : 1.0f;
  const Pose pose = bandit_pose(st.phase, st.run_cycle, now, st.jump.time);
  // A starting value for placing the speech bubble; it stays in use when the clip leaves nothing
  // to draw, otherwise body() replaces it.
  Vec2 head{75, 40};
  auto body = [&] {
    if (st.loot) {
      // The sack hangs 20 behind him, on the side away from his facing, and is drawn before the
      // figure so that the body overlaps it.
      const float h = pose.hip_y, x = 75 - 20 * facing;
      p.circle_filled(at + Vec2{x, h - 24}, 13, Color32::rgb(150, 110, 60));
      p.convex_polygon({at + Vec2{x - 5, h - 38}, at + Vec2{x + 5, h - 38}, at + Vec2{x + 3, h - 33}, at + Vec2{x - 3, h - 33}},
                       Color32::rgb(130, 95, 50), {});
      p.text(at + Vec2{x, h - 23}, TextAlign::CenterCenter, "$", 13, Color32::rgb(250, 230, 150), true);
    }
    figure::FigureParams params{bandit_look()};
    params.facing = facing;
    params.time = now + 0.7f;
    params.tilt = 0;
    params.expression = st.phase == ph::caught ? 6 : 0;
    params.flutter = (st.phase == ph::fleeing || st.jumping()) ? 1.0f : 0.2f;
    params.ground_shadow = st.jumping() && st.jump.time > 0 ? 0 : 1;
    head = figure::draw_figure(p, pose, params, at.x, at.y, 150).head - at;
    std::vector<Vec2> cap;
    for (int k = 0; k <= 12; ++k) {
      // The angles run from pi to 2 pi, where the sine is negative, so the points trace the upper
      // half of an ellipse.
      const float a = kPi + kPi * static_cast<float>(k) / 12;
      cap.push_back(at + Vec2{head.x - facing + 14.5f * std::cos(a), head.y - 4 + 12.5f * std::sin(a)});
    }
    p.convex_polygon(std::move(cap), Color32::rgb(25, 25, 30), {});
    p.rect_filled(at + Vec2{head.x - 14.5f, head.y - 6.5f}, at + Vec2{head.x + 14.5f, head.y - 2.5f}, 2, Color32::rgb(45, 45, 52));
  };
  if (st.phase == ph::hiding) {
    // The edge in window coordinates; only the open side is painted. With an edge at 600 and
    // direction -1 his box starts at 558, so e is 42 and just the strip from 0 to 42 shows.
    const float e = st.hide.edge - st.pos.x;
    ClipRect clip;
    if (st.hide.direction < 0)
      clip.max.x = e;
    else
      clip.min.x = e;
    // Limits the clip to the 150 by 170 window first and only then shifts it by at, as both limits
    // are in window coordinates.
    clip.min.x = std::max(clip.min.x, 0.0f);
    clip.max.x = std::min(clip.max.x, 150.0f);
    clip.min.y = 0;
    clip.max.y = 170;
    clip.min = clip.min + at;
    clip.max = clip.max + at;
    if (clip.max.x > clip.min.x) paint_clipped(p, clip, body);
  } else {
    body();
  }
  if (st.speech && now < st.speech_until) {
    const float tw = measure ? measure(*st.speech, 11) : 0.5f * 11 * static_cast<float>(st.speech->size());
    const float half = tw / 2 + 5;
    // Keeps the bubble 2 points inside the 150-wide window, even when his head is near its side.
    const float cx = clamp_safe(head.x, 2 + half, 148 - half);
    const Vec2 lo{cx - half, 10 - 5.5f - 2.5f}, hi{cx + half, 10 + 5.5f + 2.5f};
    p.add(RectShape{at + lo, at + hi, 6, Color32::rgb(255, 255, 255), {1, Color32::rgb(90, 90, 90)}});
    p.text(at + Vec2{cx, 10}, TextAlign::CenterCenter, *st.speech, 11, Color32::rgb(40, 40, 40));
  }
}

}  // namespace zeppik::acts
