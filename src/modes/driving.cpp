/*
 * Turns one frame of key flags into motion for the character, with DriveState carrying speed,
 * crouch and fall between frames. driving_rule settles crouch, pace and facing first, then climb
 * or jump, then the sideways move, and last either the fall or the footing. Footing is worked out
 * afresh from the window list through free_ledges, so a window that moves or is covered takes
 * effect on the next frame. The horizontal centre is m.x + 75 and the feet are kFeet below m.y
 * throughout.
 */
#include "src/modes/driving.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik::modes {

namespace {
constexpr float kFeet = 165;  // the feet line below the box's top
constexpr float kGravity = 1800;

// Stops exactly on the target instead of overshooting, so repeated calls settle without jitter;
// step must not be negative.
float approach(float v, float target, float step) {
  if (v < target) return std::min(target, v + step);
  return std::max(target, v - step);
}

void land(life::Ctx& c, DriveState& d) {
  d.airborne = false;
  d.vertical_speed = 0;
  d.drop_mode = 0;
  // The landing dip of 0.45 stays below the 0.5 crouch gate, so Up or Space works right after
  // touching down.
  d.crouch = std::max(d.crouch, 0.45f);
  c.ev.effect("Tink", 0.05f);
}
}  // namespace

std::vector<life::Ledge> free_ledges(const WindowList& windows, const ScreenRect& display) {
  std::vector<life::Ledge> out;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WindowInfo& w = windows[i];
    if (!(w.width > 0) || !(w.height > 0)) continue;
    if (!(w.y >= display.top && w.y < display.bottom)) continue;
    std::vector<std::pair<float, float>> spans{{std::max(w.x, display.left), std::min(w.x + w.width, display.right)}};
    // Only windows earlier in the list can cover this one. Each cuts its x range out of the spans:
    // a top from 100 to 500 with a window from 200 to 300 over it leaves 100 to 200 and 300 to
    // 500.
    for (std::size_t j = 0; j < i && !spans.empty(); ++j) {
      const WindowInfo& f = windows[j];
      if (!(f.y <= w.y && w.y < f.y + f.height)) continue;  // in front and over this top line
      std::vector<std::pair<float, float>> rest;
      for (auto [a, b] : spans) {
        if (f.x + f.width <= a || f.x >= b) {
          rest.push_back({a, b});
          continue;
        }
        if (f.x > a) rest.push_back({a, f.x});
        if (f.x + f.width < b) rest.push_back({f.x + f.width, b});
      }
      spans = std::move(rest);
    }
    for (auto [a, b] : spans)
      if (b > a) out.push_back(life::Ledge{a, b, w.y});
  }
  return out;
}

std::optional<life::Ledge> nearest_climb_ledge(const std::vector<life::Ledge>& ledges, float feet, float centre) {
  std::optional<life::Ledge> best;
  for (const life::Ledge& e : ledges) {
    const float rise = feet - e.top;
    // With feet at 900, a top at 880 is too near (rise 20), and of tops at 700 and 400 the one at
    // 700 wins.
    if (!(rise > 30 && rise <= 850)) continue;
    if (!(e.left - 90 <= centre && centre <= e.right + 90)) continue;
    if (e.right - e.left < 60) continue;
    if (!best || e.top >= best->top) best = e;
  }
  return best;
}

std::optional<life::Ledge> find_landing_ledge(const std::vector<life::Ledge>& ledges, float old_feet,
                                              float new_feet, float centre, const DriveState& d) {
  for (const life::Ledge& e : ledges) {
    // The one point of slack catches a top that the feet already rest on or have just passed
    // through rounding. The first match in list order is returned, not the highest top crossed.
    if (!(old_feet <= e.top + 1 && e.top <= new_feet)) continue;
    if (!(e.left <= centre && centre <= e.right)) continue;
    if (d.drop_mode == 1 && std::fabs(e.top - d.drop_top) <= 2) continue;
    return e;
  }
  return std::nullopt;
}

void driving_rule(life::Ctx& c, DriveState& d, float dt) {
  life::CharacterMotion& m = c.m();
  // Taken once at the start; a jump later in this frame changes d.airborne but not the pace and
  // facing rules chosen here.
  const bool ground = !d.airborne;
  // Crouch.
  d.crouch = approach(d.crouch, ground && d.down ? 1.0f : 0.0f, 7 * dt);
  // Direction, facing and pace.
  const int dir = (d.right ? 1 : 0) - (d.left ? 1 : 0);
  if (dir != 0) {
    // Option on the ground keeps the old facing, which is what makes the slower backwards pace
    // below possible; in the air the key turns the character regardless.
    if (!(d.option && ground)) m.facing = static_cast<float>(dir);
    m.run = d.shift && !(d.down && ground);
  } else {
    m.run = false;
  }
  float target;
  if (d.down && ground)
    target = 28.0f * dir;
  else if (dir != 0 && static_cast<float>(dir) != m.facing)
    target = 40.0f * dir;
  else
    target = (m.run ? 170.0f : 65.0f) * dir;
  // Speed ramps instead of jumping: from rest to the running 170 takes about 0.19 s on the ground
  // and 0.34 s in the air.
  d.speed = approach(d.speed, target, (ground ? 900.0f : 500.0f) * dt);

  const ScreenRect& display = life::current_screen(c.s, c.in);
  const float centre = m.x + 75;
  // Up, Space and Down.
  bool jump = false;
  if (ground) {
    if (d.crouch < 0.5f && d.up) {
      const std::vector<life::Ledge> ledges = free_ledges(c.in.windows, display);
      if (auto e = nearest_climb_ledge(ledges, m.y + kFeet, centre)) {
        // Keeps the landing centre 30 points inside each end. For a ledge from 400 to 600 and a
        // centre of 350 it is 430; the 60 point minimum width keeps the range from inverting.
        const float target_centre = clamp_safe(centre, e->left + 30, e->right - 30);
        if (std::fabs(target_centre - centre) > 1) m.facing = target_centre > centre ? 1.0f : -1.0f;
        m.ledge = *e;
        c.ev.effect("Pop", 0.08f);
        d.speed = 0;
        d.crouch = 0;
        life::start_hop_to(c, target_centre - 75, e->top - kFeet);
        // The hop has taken over the motion, so the rest of the frame must not move the character
        // too.
        return;
      }
      jump = true;  // nothing in reach: Up jumps
    } else if (d.crouch < 0.5f && d.space) {
      jump = true;
    } else if (d.crouch >= 0.5f && (d.space || d.up)) {
      jump = true;
    }
  }
  if (jump) {
    if (d.down && m.ledge) {
      // The top is remembered so that the fall does not land on it again at once. The kick of 260
      // rises only about 19 points, against about 187 for the full jump at 820.
      d.drop_mode = 1;
      d.drop_top = m.ledge->top;
      d.vertical_speed = -260;
    } else {
      d.vertical_speed = -820;
      if (life::sound_allowed(c.s, c.in)) c.ev.voice("Boing", "boing");
    }
    d.airborne = true;
    d.crouch = 0;
    m.ledge.reset();
  }

  // The move along.
  const float dx = d.speed * dt;
  if (m.ledge) {
    life::set_point_checked(m, m.x + dx, m.y);
    const float cx = m.x + 75;
    // Walking past either end starts a fall from zero vertical speed.
    if (cx < m.ledge->left || cx > m.ledge->right) {
      m.ledge.reset();
      d.airborne = true;
      d.vertical_speed = 0;
      d.drop_mode = 0;
    }
  } else {
    const float facing = m.facing;
    // Direction is carried by the sign of dx, so facing is held at 1 for the call and put back
    // after it; otherwise walking backwards would lose its facing.
    m.facing = 1;
    life::walk_step(c, dx);
    m.facing = facing;
  }
  life::update_current_screen(c, true);
  // One non-finite step would spoil the running totals for good.
  if (std::isfinite(dx)) {
    c.s.counters.distance += std::fabs(dx);
    c.s.counters.steps_day_distance += std::fabs(dx);
  }

  if (d.airborne) {
    const float old_feet = m.y + kFeet;
    d.vertical_speed += kGravity * dt;
    life::set_point_checked(m, m.x, m.y + d.vertical_speed * dt);
    // Landing is tested only while moving down, so a jump passes up through window tops. Ledges
    // are tried before the floor.
    if (d.vertical_speed > 0) {
      const std::vector<life::Ledge> ledges = free_ledges(c.in.windows, life::current_screen(c.s, c.in));
      if (auto e = find_landing_ledge(ledges, old_feet, m.y + kFeet, m.x + 75, d)) {
        m.ledge = *e;
        life::set_point_checked(m, m.x, e->top - kFeet);
        land(c, d);
      } else {
        const float floor = life::ground_y(c);
        if (m.y >= floor) {
          life::set_point_checked(m, m.x, floor);
          land(c, d);
        }
      }
    }
    return;
  }

  // On the ground: the gait, then the floor under the feet.
  const float full = m.run ? 170.0f : 65.0f;
  // Moving against the facing runs the walk cycle backwards, and its rate falls with the speed.
  const float against = (d.speed * m.facing < 0) ? -1.0f : 1.0f;
  m.walk_phase += against * (m.run ? 7.0f : 5.2f) * std::min(std::fabs(d.speed) / full, 1.0f) * dt;
  if (m.ledge) {
    const float top = m.ledge->top;
    const std::vector<life::Ledge> ledges = free_ledges(c.in.windows, life::current_screen(c.s, c.in));
    const float cx = m.x + 75;
    std::optional<life::Ledge> now;
    for (const life::Ledge& e : ledges)
      if (e.left <= cx && cx <= e.right && std::fabs(e.top - top) <= 40) {
        now = e;
        break;
      }
    // A window top that shifted by up to 40 points since the last frame is followed; beyond that,
    // or when covered under the centre, the character falls.
    if (now) {
      m.ledge = *now;
      life::settle_to_ground(c);
    } else {
      m.ledge.reset();
      d.airborne = true;
      d.vertical_speed = 0;
    }
    return;
  }
  const float floor = life::ground_y(c);
  // A floor more than 4 points lower is fallen to; a smaller difference is left to
  // settle_to_ground.
  if (floor > m.y + 4) {
    d.airborne = true;
    d.vertical_speed = 0;
    return;
  }
  life::settle_to_ground(c);
  if (dir != 0 && static_cast<float>(dir) == m.facing) {
    const ScreenRect& sc = life::current_screen(c.s, c.in);
    const float cx = m.x + 75;
    // With the screen's right edge at 1440, a centre at 1385 is 55 away and the jump to the next
    // screen starts. Walking backwards does not trigger it.
    const bool near_edge = dir > 0 ? sc.right - cx <= 60 : cx - sc.left <= 60;
    if (near_edge) {
      if (auto next = life::adjacent_screen(c.s, c.in, static_cast<float>(dir))) {
        life::start_screen_jump(c, *next, std::fabs(d.speed));
        d.speed = 0;
      }
    }
  }
}

}  // namespace zeppik::modes
