/*
 * Runs the eagle act as a small state machine: eagle_start fills the state, update_eagle_act moves
 * the bird and changes phase, and the pose, tilt and paint functions leave that state untouched.
 * While carrying, the character's box is placed from the talon, so the bird leads and the
 * character follows. Whether the character is held is asked of the host on each update, and the
 * bird leaves without it when the answer turns to no. The state goes idle by itself once the bird
 * is above the desktop and its feathers are gone.
 */
#include "src/acts/shows/eagle.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/kit/throw_geometry.h"

namespace zeppik::acts {

namespace ph = eagle_phase;

namespace {

constexpr float kPi = 3.14159265f;

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The right edge is excluded, so an x on the seam between two adjoining displays matches just one
// of them. An x in a gap or off the desktop gives null, and the caller needs a fallback.
const ScreenRect* display_at(const std::vector<ScreenRect>& displays, float x) {
  for (const ScreenRect& d : displays)
    if (d.left <= x && x < d.right) return &d;
  return nullptr;
}

// A small constant sway plus a lean against the facing that grows with horizontal speed and is
// full at 420. At speed 210 facing right, the lean is half of 0.22 give or take 0.12, so between
// -0.05 and -0.17 before the sway.
float carry_angle(const EagleState& st, float now) {
  return 0.06f * std::sin(5 * now) -
         std::min(std::abs(st.vel.x) / 420, 1.0f) * (0.22f + 0.12f * std::sin(3.2f * now)) * st.facing;
}

}  // namespace

bool eagle_may_grab(uint8_t m) { return m == 0 || m == 1 || m == 7 || m == 8 || m == 10 || m == 23; }

bool eagle_start(EagleState& st, ShowHost& host) {
  if (st.running() || host.act_running(0) || host.at_desk()) return false;
  const auto& displays = host.displays();
  const std::size_t di = std::min(host.current_display(), displays.size() - 1);
  const float cx = host.box().x + 75, top = displays[di].top;
  st = EagleState{};
  st.idle = false;
  // This is the circling path at timer 0 (170 * cos 0 to the side, 35 * sin 0 down), so the first
  // update continues from here without a jump.
  st.pos = {cx + 170, top + 140};
  st.hover = {cx, top + 140};
  host.play_voice("kreeee", "Whisper");
  host.say_casually("Huh? Is that... an eagle up there?");
  return true;
}

// The collected offsets become starting velocities, not positions: the feathers leave from one
// point and spread as they fall.
void spawn_feathers(EagleState& st, ShowHost& host, uint32_t count, Vec2 at) {
  for (const FeatherOffset& o : collect_eagle_points(host.rng(), count))
    st.feathers.push_back({at.x, at.y, o.dx, o.dy, host.now(), o.phase});
}

void update_eagle_act(EagleState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  const float now = host.now();
  const Vec2 g = host.box() + Vec2{75, 61};
  const bool free = eagle_may_grab(host.motion_state());
  const bool carried = performs(host, kEagleAct);
  const auto& displays = host.displays();
  switch (st.phase) {
    case ph::circling: {
      const float before = st.timer;
      st.timer += dt;
      st.hover.x += std::min(0.8f * dt, 1.0f) * (g.x - st.hover.x);
      const Vec2 target{st.hover.x + 170 * std::cos(1.1f * st.timer), st.hover.y + 35 * std::sin(1.1f * st.timer)};
      // The position is set straight from the circle, so the velocity is derived backwards from it
      // for the facing and the painter. The lower bound on dt prevents a division by zero.
      st.vel = (target - st.pos) * (1 / std::max(dt, 0.001f));
      st.pos = target;
      st.wing += dt * (std::fmod(st.timer, 3.0f) < 0.6f ? 11 : 1.5f);
      // Comparing the timer before and after the step makes this fire in one frame only, whatever
      // the frame rate.
      if (before <= 2.2f && st.timer > 2.2f) host.start_motion_activity(6, 0);
      if (st.timer > 5.5f && free) {
        st.phase = ph::swooping;
        host.play_voice("kreeeee", "Whisper");
        host.play_effect("Sosumi", 0.3f);
        host.say_casually("Uh oh... it's coming this way!");
        host.startle_until(now + 3);
      }
      break;
    }
    case ph::swooping: {
      const Vec2 d = g - st.talon();
      const float dist = length(d);
      // Capping the speed at dist / dt keeps a long frame from overshooting the grip point; 950 is
      // the usual limit. Below half a pixel the velocity is zero, which also avoids dividing by a
      // tiny distance.
      st.vel = dist > 0.5f ? d * (std::min(dist / std::max(dt, 0.001f), 950.0f) / dist) : Vec2{};
      st.pos = st.pos + st.vel * dt;
      st.wing += 3 * dt;
      if (dist < 18 && free) {
        float left = displays.front().left, right = displays.front().right;
        for (const ScreenRect& s : displays) left = std::min(left, s.left), right = std::max(right, s.right);
        // Heads for the desktop edge that is farther from the character, measured over all
        // displays together.
        const float dir = right - g.x > g.x - left ? 1.0f : -1.0f;
        st.phase = ph::carrying;
        st.timer = 0;
        st.vel = {0, -180};
        st.target_x = dir > 0 ? right : left;
        st.facing = dir;
        st.next_line = now + 1.2f;
        host.stop_current_act();
        host.clear_window_ledge();
        host.set_motion(motion::performing, kEagleAct);
        spawn_feathers(st, host, 9, st.talon());
        host.play_effect("Pop", 0.4f);
        host.say_casually("HEY! Put me down!");
      } else if (!free && !carried) {
        // The character became unavailable during the swoop. Restarting at 3.5 leaves two seconds
        // of circling before the next try at 5.5, and skips the activity fired at 2.2.
        st.phase = ph::circling;
        st.timer = 3.5f;
        st.hover = st.pos;
      }
      break;
    }
    case ph::carrying: {
      // Something else has taken over the character, so the bird departs without throwing it or
      // touching its motion.
      if (!carried) {
        st.phase = ph::leaving;
        host.play_voice("kreee", "Whisper");
        break;
      }
      const ScreenRect* under = display_at(displays, st.pos.x);
      const ScreenRect& cur = under ? *under : displays[std::min(host.current_display(), displays.size() - 1)];
      const float height = cur.top + 170;
      st.timer += dt;
      const float s = st.target_x > st.pos.x ? 1.0f : -1.0f;
      // Horizontal speed ramps up over the first second. Vertical speed is proportional to the
      // distance from a gently bobbing cruising height, limited to 320 so that a change of display
      // height gives no sudden leap.
      const Vec2 want{420 * s * std::min(st.timer, 1.0f),
                      clamp_safe((55 * std::sin(1.3f * st.timer) + height - st.pos.y) * 2.2f, -320.0f, 320.0f)};
      st.vel = st.vel + (want - st.vel) * std::min(3 * dt, 1.0f);
      st.pos = st.pos + st.vel * dt;
      st.wing += 11 * 1.15f * dt;
      const float a = carry_angle(st, now);
      // Hangs the box from the talon, turning about the grip. At angle 0 the talon falls on box
      // point (75, 61), since 100 - 39 = 61, which is the point the swoop aimed at, so the grab
      // causes no jump.
      host.place_box(st.talon() + Vec2{-39 * std::sin(a), 39 * std::cos(a)} + Vec2{-75, -100});
      host.set_facing(s);
      host.update_current_screen();
      if (now > st.next_line) {
        static constexpr const char* kLines[6] = {"Whoaaaa!", "I can see my house from here!", "This is NOT a ride!",
                                                  "Where are we going?!", "Easy on the shoulders, pal!",
                                                  "Not the edge... not the edge!"};
        st.next_line = now + 2.2f;
        host.say_casually(kLines[st.lines % 6]);
        if (st.lines % 2 == 1) spawn_feathers(st, host, 1, st.pos);
        ++st.lines;
      }
      // Lets go 200 pixels before the edge, while the throw still has desktop ahead of it.
      if ((st.target_x - st.talon().x) * s < 200) {
        host.throw_character({500 * s, -200}, a, 0.6f);
        spawn_feathers(st, host, 5, st.talon());
        host.play_voice("kreeeee", "Whisper");
        host.say_casually("AAAAAH!");
        st.phase = ph::leaving;
      }
      break;
    }
    default: {
      float top = displays.front().top;
      for (const ScreenRect& s : displays) top = std::min(top, s.top);
      st.vel = st.vel + (Vec2{380 * st.facing, -360} - st.vel) * std::min(2.5f * dt, 1.0f);
      st.pos = st.pos + st.vel * dt;
      st.wing += 11 * dt;
      // The reset waits for the feathers too, because they live in this state and would vanish
      // with it.
      if (st.pos.y < top - 120 && st.feathers.empty()) {
        st = EagleState{};
        return;
      }
      break;
    }
  }
  // Slow sideways movement keeps the old facing, so the bird does not flicker between sides.
  if (std::abs(st.vel.x) > 20) st.facing = st.vel.x > 0 ? 1.0f : -1.0f;
  for (Feather& f : st.feathers) {
    // Fall speed levels off at 55, while the sideways speed decays and a sine sway takes over.
    f.vy = std::min(f.vy + 220 * dt, 55.0f);
    f.vx *= 1 - std::min(2 * dt, 1.0f);
    f.x += f.vx * dt + 25 * std::sin(f.sway + 2.5f * now) * dt;
    f.y += f.vy * dt;
  }
  std::erase_if(st.feathers, [now](const Feather& f) { return now - f.birth > 5; });
}

void eagle_stop(EagleState& st, ShowHost& host) {
  if (!st.running()) return;
  st = EagleState{};
  // The character is made to fall only if this act holds it; during circling or leaving its motion
  // is left alone.
  if (performs(host, kEagleAct)) host.set_motion(motion::falling);
}

figure::Pose eagle_pose(float t) {
  figure::Pose p = figure::neutral_pose;
  p.hip_y = 105;
  p.chest = 2;
  p.leg1_hip = 0.35f * std::sin(9 * t);
  p.leg1_knee = 0.5f + 0.4f * std::max(std::cos(9 * t), 0.0f);
  p.leg2_hip = 0.35f * std::sin(9 * t + kPi);
  p.leg2_knee = 0.5f + 0.4f * std::max(std::cos(9 * t + kPi), 0.0f);
  p.arm1_shoulder = 2.5f + 0.25f * std::sin(7 * t);
  p.arm1_elbow = 0.5f;
  p.arm2_shoulder = 2.3f + 0.25f * std::sin(7 * t + 1.5f);
  p.arm2_elbow = 0.5f;
  p.head_pitch = 0.5f;
  p.hand1_shape = p.hand2_shape = 1;
  return p;
}

// Gives an angle in every running phase, not just while carrying, so a caller must decide when it
// applies.
float eagle_tilt(const EagleState& st, float now) { return st.running() ? carry_angle(st, now) : 0; }

void paint_eagle_view(const EagleState& st, const StagePainter& sp, const ScreenRect& display, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  const float m = st.phase == ph::circling ? 0.65f + 0.1f * std::min(st.timer / 5.5f, 1.0f) : 1.0f;
  if (display.left <= st.pos.x && st.pos.x < display.right) {
    const float floor = display.usable_bottom - 5;
    const float h = clamp_safe((floor - st.pos.y) / 900, 0.0f, 1.0f);
    p.ellipse(sp.local({st.pos.x, floor}), {70 * m * (1 - 0.4f * h), 6}, 0,
              premultiplied(0, 0, 0, sat_cast<uint8_t>(clamp_safe(70 * (1 - 0.6f * h), 0.0f, 255.0f))), {});
  }
  const float speed = length(st.vel);
  // The speed threshold also guards the division that builds the unit vector.
  if (st.phase == ph::swooping && speed > 100) {
    const Vec2 u = st.vel * (1 / speed), n{-u.y, u.x};
    static constexpr float kSide[5] = {18, 9, 0, -9, -18}, kLen[5] = {60, 75, 60, 75, 60};
    for (int k = 0; k < 5; ++k) {
      const Vec2 a = st.pos - u * 30 + n * kSide[k];
      p.line_segment(sp.local(a), sp.local(a - u * kLen[k]), {2, premultiplied(140, 140, 140, 140)});
    }
  }
  const Vec2 at = sp.local(st.pos);
  paint_eagle(p, {st.phase == ph::swooping || st.phase == ph::carrying, at.x, at.y, st.facing, st.wing, m, st.vel.x,
                  st.vel.y, now});
  for (const Feather& f : st.feathers) {
    const float age = (now - f.birth) / 5;
    // Fades slowly at first: halfway through the five seconds the opacity is still 1 - 0.25, or 75
    // percent.
    const uint8_t a = sat_cast<uint8_t>(clamp_safe((1 - age * age) * 255, 0.0f, 255.0f));
    const float th = f.sway + 0.6f * std::sin(2.5f * now + f.sway);
    const Vec2 e = Vec2{std::cos(th), std::sin(th)} * 7, q{-e.y, e.x};
    const Vec2 c{f.x, f.y};
    fill_polygon(sp, {c - e, c + q * 0.35f, c + e, c - q * 0.35f}, premultiplied(120, 82, 48, a));
    p.line_segment(sp.local(c - e * 1.2f), sp.local(c + e), {0.8f, premultiplied(235, 225, 210, a)});
  }
}

}  // namespace zeppik::acts
