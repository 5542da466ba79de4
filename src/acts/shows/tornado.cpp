/*
 * Runs a whirlwind that chases the character, lifts it and flings it about the display between
 * window edges. tornado_start puts the funnel near one side in stage 0; tornado_tick_update then
 * closes in, carries the character round in stage 1 and lets go into stage 2, where the funnel
 * drifts off and fades. The release fills st.flight, which tornado_flight moves and bounces on
 * each call until it hands the character to the host's throw. Tilt, pose and painting only read
 * the state, and the state is not cleared while a flight is still set.
 */
#include "src/acts/shows/tornado.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/kit/show_geometry.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;

// Smooth ramp from 0 to 1 with flat ends: u = 0.25 gives 0.156 and u = 0.5 gives 0.5. Input
// outside that range is clamped first.
float sstep(float u) {
  u = clamp_safe(u, 0.0f, 1.0f);
  return (3 - 2 * u) * u * u;
}

// Falls back to the character's current display when the stored index no longer exists, for
// example after a display is unplugged. The list must hold at least one display.
const ScreenRect& display_of(const TornadoState& st, const ShowHost& host) {
  const auto& d = host.displays();
  return st.display < d.size() ? d[st.display] : d[std::min(host.current_display(), d.size() - 1)];
}

// The fallback works from the host's ground line; the normal case matches the floor that
// tornado_paint computes, so the funnel and the character share one ground level.
float floor_line(const TornadoState& st, const ShowHost& host) {
  const auto& d = host.displays();
  return st.display < d.size() ? d[st.display].usable_bottom - 5 : host.ground_y() + 165;
}

// Both the motion state and the height count: with feet 400 or more above the floor the character
// can be neither chased at speed nor grabbed.
bool catchable(const ShowHost& host, float floor) {
  const uint8_t m = host.motion_state();
  const bool state_ok = m == 0 || m == 1 || m == 3 || m == 7 || m == 8 || m == 23;
  return state_ok && floor - feet_of(host).y < 400;
}

// The results are indices into host.windows(), not windows, and are used as subscripts into that
// list.
std::vector<std::size_t> candidates(const ShowHost& host, const ScreenRect& d) {
  return twister_windows(host.windows(), 0, host.windows().size(), d.left, d.right, d.top, d.usable_bottom);
}

// Moves the box so that its inner point (75, 100) lands on g; the same 75 gives the character's
// centre x elsewhere.
void place_grip(ShowHost& host, Vec2 g) { host.place_box(g - Vec2{75, 100}); }

// Clamps each axis separately, so a point inside the window comes back unchanged and its distance
// is 0.
Vec2 nearest_on(const WindowInfo& w, Vec2 p) {
  return {clamp_safe(p.x, w.x, w.x + w.width), clamp_safe(p.y, w.y, w.y + w.height)};
}

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

bool tornado_start(TornadoState& st, ShowHost& host) {
  if (st.running() || host.act_running(0)) return false;
  const auto& displays = host.displays();
  const std::size_t di = std::min(host.current_display(), displays.size() - 1);
  const ScreenRect& d = displays[di];
  const float cx = host.box().x + 75;
  st = TornadoState{};
  st.idle = false;
  st.display = di;
  // The funnel starts on the side with more room, 60 inside the edge, which gives the character
  // some warning. The direction points back to that edge and is the way the funnel leaves in stage
  // 2.
  if (d.right - cx > cx - d.left) {
    st.x = d.right - 60, st.direction = 1;
  } else {
    st.x = d.left + 60, st.direction = -1;
  }
  st.start_time = host.now();
  host.stop_current_act();
  host.play_effect("Submarine", 0.4f);
  host.say_casually("Huh? What's that noise...?");
  return true;
}

void tornado_tick_update(TornadoState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  const float now = host.now();
  const float floor = floor_line(st, host);
  const bool can = catchable(host, floor);
  switch (st.stage) {
    case 0: {
      const float dx = host.box().x + 75 - st.x;
      // Within 700 the chase speeds up from 110 to 330. The sine adds at most 40 either way, so
      // the funnel surges and slackens but never turns back.
      const bool near = std::abs(dx) < 700 && can;
      st.x += dt * ((dx < 0 ? -1.0f : 1.0f) * (near ? 330.0f : 110.0f) + 40 * std::sin(0.9f * now));
      st.display = host.current_display();
      // The first close approach only startles; later ticks make an idle character run. Once
      // warned it keeps running even if the distance grows past 700 again.
      if (near || st.warned) {
        if (!st.warned) {
          st.warned = true;
          host.say_casually("TORNADO!! Run!!");
          host.startle_until(now + 3);
        } else if (host.motion_state() == motion::idle && !host.window_ledge()) {
          host.set_running(true);
          // A negative dx means the character is left of the funnel, so facing left sends it away.
          host.set_facing(dx < 0 ? -1.0f : 1.0f);
        }
      }
      if (std::abs(dx) < 35 && can) {
        // Other activity is ended before the performing motion is set for this act, since stage 1
        // gives up as soon as performs no longer reports it.
        host.end_driving();
        host.stop_current_act();
        host.clear_window_ledge();
        host.set_running(false);
        host.set_motion(motion::performing, kTornadoAct);
        st.stage = 1;
        st.timer = 0;
        // If the funnel has not caught the character within 22 seconds it goes to stage 2 with no
        // flight, so it just fades out.
        host.say_casually("Aaaaaaah!");
      } else if (now - st.start_time > 22) {
        st.stage = 2;
        st.timer = 0;
        host.say_casually("Phew! It blew itself out.");
      }
      break;
    }
    case 1: {
      if (!performs(host, kTornadoAct)) {
        st.stage = 2;
        st.timer = 0;
        break;
      }
      const float t = st.timer + dt;
      const float u = sstep(t / 2.8f);
      // Height along the 430-high funnel as a fraction. It feeds the same sway formula as the
      // painted rings, so the carried character follows the funnel's lean while circling at a
      // radius that grows from 40 to 100 and rising 300.
      const float f = (100 + 300 * u) / 430;
      const Vec2 g{st.x + 25 * f * std::sin(3 * f + 1.3f * now) + (40 + 60 * u) * std::cos(9 * t), floor - 65 - 300 * u};
      place_grip(host, g);
      host.set_facing(std::sin(9 * t) > 0 ? 1.0f : -1.0f);
      if (t < 2.8f) {
        st.timer = t;
        break;
      }
      const std::vector<std::size_t> cands = candidates(host, display_of(st, host));
      const float r = draw(host);
      // With no window to aim at, the throw goes upwards and against the funnel's exit direction.
      Vec2 dir{-0.6f * st.direction, -1};
      if (!cands.empty()) {
        const std::size_t n = cands.size();
        // The draw picks a window: with n = 3, a draw of 0.5 gives floor(1.5) = 1. The modulo
        // keeps the index valid even if the draw reaches 1.
        const WindowInfo& w = host.windows()[cands[static_cast<std::size_t>(sat_cast<uint32_t>(std::floor(static_cast<float>(n) * r))) % n]];
        dir = Vec2{w.x + w.width / 2, w.y + w.height / 2} - g;
      }
      const float len = length(dir);
      TornadoFlight fl;
      // Scales the aim to a speed of 1350; a nearly zero aim has no usable direction, so it
      // becomes straight up.
      fl.vel = len < 1 ? Vec2{0, -1350} : dir * (1350 / len);
      // Windows already within 28 at release are noted as touching, so the first flight step does
      // not bounce off them.
      for (std::size_t i : cands)
        if (distance_to_box(g, host.windows()[i].x, host.windows()[i].y, host.windows()[i].x + host.windows()[i].width,
                            host.windows()[i].y + host.windows()[i].height) < 28)
          fl.contact.push_back(i);
      fl.pos = g;
      st.flight = std::move(fl);
      st.stage = 2;
      st.timer = 0;
      host.play_effect("Bottle", 0.4f);
      host.say_casually("Wheeeeee!");
      break;
    }
    default:
      st.x += st.direction * 300 * dt;
      st.timer += dt;
      break;
  }
  std::erase_if(st.marks, [now](const ImpactMark& m) { return now - m.time > 0.5f; });
  // Two seconds is also the fade time in tornado_paint, so the funnel is invisible by now. A
  // flight still under way holds the reset back.
  if (st.stage == 2 && st.timer > 2 && !st.flight) st = TornadoState{};
}

void tornado_flight(TornadoState& st, ShowHost& host, float dt) {
  if (!st.running()) {
    host.set_motion(motion::falling);
    return;
  }
  // Stage 1 has no flight yet; there the tick places the character.
  if (!st.flight) return;
  TornadoFlight& fl = *st.flight;
  const ScreenRect& d = display_of(st, host);
  const float floor = floor_line(st, host);
  const float now = host.now();
  const WindowList& windows = host.windows();
  const std::vector<std::size_t> obstacles = candidates(host, d);
  auto dist_to = [&](std::size_t i) {
    const WindowInfo& w = windows[i];
    return distance_to_box(fl.pos, w.x, w.y, w.x + w.width, w.y + w.height);
  };
  fl.time += dt;
  fl.vel.y += 650 * dt;
  fl.pos = fl.pos + fl.vel * dt;
  fl.spin += dt * (11 * (fl.vel.x < 0 ? -1.0f : 1.0f) + 3);
  // A window can be hit again only once the character has moved at least 28 away from it.
  std::erase_if(fl.contact, [&](std::size_t i) {
    return std::find(obstacles.begin(), obstacles.end(), i) == obstacles.end() || !(dist_to(i) < 28);
  });
  std::vector<Vec2> impacts;
  for (std::size_t i : obstacles) {
    if (std::find(fl.contact.begin(), fl.contact.end(), i) != fl.contact.end()) continue;
    const Vec2 c = nearest_on(windows[i], fl.pos);
    const float dd = length(fl.pos - c);
    // At almost zero distance the centre lies in the window and no outward normal exists, so the
    // window is passed through.
    if (!(dd >= 0.01f && dd < 28)) continue;
    const Vec2 n = (fl.pos - c) * (1 / dd);
    const float vn = fl.vel.x * n.x + fl.vel.y * n.y;
    if (vn < 0) {
      // Reverses the normal part of the velocity and keeps 92% of it: an inward 1000 becomes an
      // outward 920. Motion along the edge is untouched.
      fl.vel = fl.vel - n * (1.92f * vn);
      impacts.push_back(c);
    }
    fl.pos = c + n * 28;
  }
  // Bounces only when moving outwards, so a character already heading back in is not reversed
  // again; the clamp below then restores the position.
  if ((fl.pos.x < d.left + 28 && fl.vel.x < 0) || (fl.pos.x > d.right - 28 && fl.vel.x > 0)) {
    const bool left = fl.vel.x < 0;
    fl.vel.x = -0.92f * fl.vel.x;
    impacts.push_back({left ? d.left : d.right, fl.pos.y});
  }
  fl.pos.x = clamp_safe(fl.pos.x, d.left + 28, d.right - 28);
  if ((fl.pos.y < d.top + 53 && fl.vel.y < 0) || (fl.pos.y > floor - 65 && fl.vel.y > 0)) {
    const bool up = fl.vel.y < 0;
    fl.vel.y = -0.92f * fl.vel.y;
    impacts.push_back({fl.pos.x, up ? d.top + 25 : floor});
  }
  fl.pos.y = clamp_safe(fl.pos.y, d.top + 53, floor - 65);
  bool ends = false;
  const float speed = length(fl.vel);
  if (fl.time > 7) {
    ends = true;
  } else if (fl.bounces < 16 && speed > 1) {
    // Each axis is kept at 45% of the speed or more, so the flight cannot settle into a purely
    // vertical or horizontal bounce. For (100, 1000) the speed is about 1005, so x is raised to
    // 452. The total is then held between 650 and 1500, making up for what bounces lose.
    const float s = 0.45f * speed;
    if (s > std::abs(fl.vel.x))
      fl.vel.x = fl.vel.x != 0 ? std::copysign(s, fl.vel.x) : ((d.left + d.right) / 2 > fl.pos.x ? s : -s);
    if (s > std::abs(fl.vel.y)) fl.vel.y = fl.vel.y != 0 ? std::copysign(s, fl.vel.y) : -s;
    const float sp = length(fl.vel);
    if (sp > 0) fl.vel = fl.vel * (clamp_safe(sp, 650.0f, 1500.0f) / sp);
  } else {
    ends = fl.bounces >= 16;
  }
  // Counted after the limit check, so the flight ends on the call after the sixteenth impact. A
  // corner hit counts twice.
  fl.bounces += static_cast<uint32_t>(impacts.size());
  for (Vec2 c : impacts) st.marks.push_back({c.x, c.y, now});
  place_grip(host, fl.pos);
  if (ends) {
    // Copied out because fl refers into st.flight, which is reset before the throw. Only upward
    // speed carries over: (1000, 500) becomes (350, 0).
    const Vec2 v = fl.vel;
    const float spin = fl.spin;
    st.flight.reset();
    host.throw_character({0.35f * v.x, 0.3f * std::min(v.y, 0.0f)}, spin, 1);
    host.say_casually("Ow... ow... ow...");
    return;
  }
  host.update_current_screen();
  if (!impacts.empty()) {
    host.play_effect(fl.bounces % 2 == 1 ? "Tink" : "Pop", 0.35f);
    // Speaks on counts 1, 4, 7 and so on, stepping through the lines in order; a double impact can
    // jump over a turn.
    if (fl.bounces % 3 == 1) {
      static constexpr const char* kLines[7] = {"Oof!", "Ow!", "Boing!", "Ack!", "Whoa!", "Ouch!", "Bonk!"};
      host.say_casually(kLines[(fl.bounces / 3) % 7]);
    }
  }
}

void tornado_stop(TornadoState& st, ShowHost& host) {
  if (!st.running()) return;
  // The flight is copied before the state is cleared, so its speed and spin can still shape the
  // throw. If the character is no longer in this act, its motion is left alone.
  const std::optional<TornadoFlight> fl = st.flight;
  st = TornadoState{};
  if (!performs(host, kTornadoAct)) return;
  if (fl)
    host.throw_character({0.4f * fl->vel.x, 0}, fl->spin, 1);
  else
    host.set_motion(motion::falling);
}

float tornado_tilt(const TornadoState& st) {
  if (!st.running()) return 0;
  if (st.flight) return st.flight->spin;
  return st.stage == 1 ? 6 * st.timer : 0.0f;
}

figure::Pose tornado_pose(const TornadoState& st, float now) {
  if (!st.running()) return figure::neutral_pose;
  // Flailing: arms and legs flung about.
  figure::Pose p = figure::neutral_pose;
  p.chest = 6;
  // The arms swing at different rates, 11 and 13, so they drift out of step, while the legs mirror
  // each other.
  p.arm1_shoulder = 2.6f + 0.4f * std::sin(11 * now), p.arm1_elbow = 0.3f;
  p.arm2_shoulder = -2.4f + 0.4f * std::sin(13 * now), p.arm2_elbow = 0.3f;
  p.leg1_hip = 0.6f * std::sin(9 * now), p.leg1_knee = 0.8f;
  p.leg2_hip = -0.6f * std::sin(9 * now), p.leg2_knee = 0.8f;
  return p;
}

void tornado_paint(const TornadoState& st, const StagePainter& sp, const ScreenRect& d, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  auto alpha = [](float v) { return sat_cast<uint8_t>(clamp_safe(v, 0.0f, 255.0f)); };
  // Visibility rises over 1.2 seconds after the start and falls over the 2 seconds of stage 2. It
  // also scales the funnel's height, from 40% to full.
  const float v = st.stage == 2 ? clamp_safe(1 - st.timer / 2, 0.0f, 1.0f)
                                : clamp_safe((now - st.start_time) / 1.2f, 0.0f, 1.0f);
  const float x = st.x, floor = d.usable_bottom - 5;
  if (v > 0) {
    const float g = 0.4f + 0.6f * v;
    const float top = floor - 430 * g;
    // Equals the ring sway at full height, which keeps the cloud over the funnel's mouth.
    const float s = x + 25 * std::sin(1.3f * now + 3);
    static constexpr float kDust[7] = {14, 17.5f, 21, 24.5f, 17, 20.5f, 24};
    for (int k = 0; k < 7; ++k) {
      const float a = 2 * now + 0.9f * static_cast<float>(k);
      p.circle_filled(at(x + (30 + 8 * static_cast<float>(k)) * std::sin(a), floor - 8 - 10 * std::abs(std::cos(1.7f * a))),
                      kDust[k], premultiplied(128, 108, 82, alpha(105 * v)));
    }
    // Gives a ring's centre and writes its width to w: 18 at the ground, about 95 halfway up and
    // 250 at the top.
    auto ring = [&](float h, float& w) {
      const float f = h / 430;
      w = 232 * std::pow(std::min(f, 1.0f), 1.6f) + 18;
      return Vec2{x + 25 * f * std::sin(3 * f + 1.3f * now), floor - h};
    };
    for (int i = 0; i < 30; ++i) {
      float w = 0;
      const Vec2 c = ring(static_cast<float>(i) * (430.0f / 30) * g, w);
      const uint8_t shade = static_cast<uint8_t>(138 - 3 * i), blue = static_cast<uint8_t>(144 - 3 * i);
      const float ry = 0.13f * w + 4;
      p.ellipse(sp.local(c), {w / 2, ry}, 0, premultiplied(shade, shade, blue, alpha(150 * v)), {});
      for (int k = 0; k < 3; ++k) {
        // The three streaks sit about a third of a turn apart, and the 0.45 step per ring twists
        // them into spirals. Those on the lower half of the ellipse are drawn dark, the others
        // light, which gives depth.
        const float th = 7 * now + 2.1f * static_cast<float>(k) + 0.45f * static_cast<float>(i);
        const Vec2 a{c.x + 0.5f * w * std::cos(th), c.y + ry * std::sin(th)};
        const Vec2 b{c.x + 0.5f * w * std::cos(th + 0.5f), c.y + ry * std::sin(th + 0.5f)};
        const Color32 col = std::sin(th) > 0 ? premultiplied(38, 38, 46, alpha(190 * v))
                                             : premultiplied(120, 120, 128, alpha(190 * v));
        p.line_segment(sp.local(a), sp.local(b), {2.4f, col});
      }
    }
    for (int j = 0; j < 15; ++j) {
      // This is 9j modulo 26, a repeatable scatter of shades: j = 3 gives 1. It stays below 26, so
      // the colour sums fit a byte.
      const int q = 9 * j - 26 * ((9 * j) / 26);
      p.ellipse(at(s + 24 * static_cast<float>(j - 7) + 8 * std::sin(static_cast<float>(j) + 0.7f * now),
                   top - 8 * static_cast<float>((3 * j) % 4)),
                {58, 26}, 0,
                premultiplied(static_cast<uint8_t>(42 + q), static_cast<uint8_t>(44 + q), static_cast<uint8_t>(56 + q),
                              alpha(185 * v)),
                {});
    }
    static constexpr float kBandX[8] = {-119, -85, -51, -17, 17, 51, 85, 119};
    static constexpr float kBandY[8] = {16, 30, 23, 16, 30, 23, 16, 30};
    for (int k = 0; k < 8; ++k)
      p.ellipse(at(s + kBandX[k], top - kBandY[k]), {40, 16}, 0, premultiplied(92, 96, 112, alpha(120 * v)), {});
    static constexpr Color32 kSticks[3] = {Color32::rgb(160, 110, 50), Color32::rgb(90, 140, 60),
                                           Color32::rgb(235, 235, 225)};
    for (int n = 0; n < 9; ++n) {
      float w = 0;
      const Vec2 c = ring(40 + 40 * static_cast<float>(n), w);
      const float phi = 1.7f * static_cast<float>(n) + (0.3f * static_cast<float>(n) + 5) * now;
      // The orbit radius exceeds the ring's half width, so the debris circles outside the funnel
      // wall.
      const Vec2 pt = c + Vec2{(0.6f * w + 12) * std::cos(phi), 8 * std::sin(phi)};
      const Vec2 e = Vec2{std::cos(2 * phi), std::sin(2 * phi)} * 5;
      p.line_segment(sp.local(pt - e), sp.local(pt + e), {3.8f, kSticks[n % 3].gamma_multiply(v)});
    }
  }
  // Drawn outside the visibility test, since bounces go on after the funnel has faded. Opacity
  // reaches 0 at an age of 0.5, when the tick removes the mark.
  for (const ImpactMark& m : st.marks) {
    const float age = now - m.time, s = 52 * age + 10;
    const Color32 col = premultiplied(255, 220, 60, alpha((1 - 2 * age) * 255));
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * kPi / 4;
      const Vec2 u{std::cos(a), std::sin(a)};
      p.line_segment(at(m.x + 0.5f * s * u.x, m.y + 0.5f * s * u.y), at(m.x + s * u.x, m.y + s * u.y), {3, col});
    }
  }
}

}  // namespace zeppik::acts
