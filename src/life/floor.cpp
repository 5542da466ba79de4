/*
 * Keeps the figure on a footing as it moves between displays, window ledges and flood water. Its
 * centre column is m.x + 75, and heights grow downward. ground_y turns the current ledge, display
 * floor or water level into a value for m.y, and the settling and running code aims at that. For
 * an ordinary step, walk_frame settles the figure, advances the walk phase, moves it with
 * walk_step, chooses its display again, and may then start a jump to the neighbouring display.
 */
#include <algorithm>
#include <cmath>

#include "src/life/life.h"
#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
float s_(float x) { return figure::smoothstep(x); }

// The list must not be empty, because front() seeds the search; largest_right needs the same, and
// update_current_screen subtracts one from the size.
float smallest_left(const std::vector<ScreenRect>& l) {
  float v = l.front().left;
  for (const auto& s : l) v = std::min(v, s.left);
  return v;
}
float largest_right(const std::vector<ScreenRect>& l) {
  float v = l.front().right;
  for (const auto& s : l) v = std::max(v, s.right);
  return v;
}
}  // namespace

// With keep, the current display holds while the centre column is inside it, whatever the height,
// so displays stacked above one another do not swap mid-walk. Otherwise the choice falls from
// column and height, to column alone, to the nearest display.
void update_current_screen(Ctx& c, bool keep) {
  auto& m = c.m();
  const auto& list = screens_of(c.in);
  const uint32_t last = static_cast<uint32_t>(list.size() - 1);
  if (m.screen_index > last) m.screen_index = last;
  const float cx = m.x + 75;
  const ScreenRect& cur = list[m.screen_index];
  if (keep && cx >= cur.left && cx < cur.right) return;
  for (uint32_t i = 0; i < list.size(); ++i) {
    const auto& s = list[i];
    if (cx >= s.left && cx < s.right && m.y + 85 >= s.top && m.y + 85 <= s.usable_bottom) {
      m.screen_index = i;
      return;
    }
  }
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (cx >= list[i].left && cx < list[i].right) {
      m.screen_index = i;
      return;
    }
  }
  if (list.size() == 1) {
    m.screen_index = 0;
    return;
  }
  float best = 0;
  uint32_t bi = 0;
  for (uint32_t i = 0; i < list.size(); ++i) {
    // Horizontal distance to a display the centre is outside of. With displays at 0..1000 and
    // 1200..2000 and a centre of 1050, the distances are 50 and 150, so the first wins.
    const float d = std::max(list[i].left - cx, cx - list[i].right);
    if (i == 0 || d < best) {
      best = d;
      bi = i;
    }
  }
  m.screen_index = bi;
}

float ground_y(Ctx& c) {
  auto& m = c.m();
  if (m.ledge) {
    float g = m.ledge->top - 165;
    if (c.s.perch && m.state == st::activity) {
      const float t = m.timer;
      if (m.kind == ledge_sit) {
        // Sitting lowers the figure by 50 during the first 0.4 s and raises it again between 8.2
        // and 9.0 s.
        g += 50 * s_(t / 0.4f) * (1 - s_((t - 8.2f) / 0.8f));
      } else if (m.kind == perch_gag) {
        g += perch_pose(std::min<uint8_t>(m.sub, 4), t, ledge_sit_pose(t), 50).drop;
      }
    }
    return g;
  }
  const float b = current_screen(c.s, c.in).usable_bottom;
  const float w = c.in.flood_level;
  // The smaller y wins, so shallow water changes nothing: level 40 gives about b - 108, below the
  // standing height b - 170. At level 150 the figure floats at b - 218, bobbing by 3.
  if (w > 35) return std::min(b - 170, b - w - 68 + 3 * std::sin(2.2f * c.clock()));
  return b - 170;
}

// Edges within 2 units count as touching. Only left and right edges are compared, so displays at
// different heights can still be neighbours.
std::optional<uint32_t> adjacent_screen(const LifeState& s, const LifeInputs& in, float direction) {
  const auto& list = screens_of(in);
  const ScreenRect& cur = current_screen(s, in);
  for (uint32_t i = 0; i < list.size(); ++i) {
    if (list[i] == cur) continue;
    if (direction > 0) {
      if (std::fabs(list[i].left - cur.right) <= 2) return i;
    } else {
      if (std::fabs(list[i].right - cur.left) <= 2) return i;
    }
  }
  return std::nullopt;
}

// On a ledge the figure turns 25 inside its ends, or inside the outermost displays if the window
// hangs past them. On the floor it turns only where no display adjoins; elsewhere it may walk on.
// edge_bumped is set only when it was heading outward, not when it is merely pushed back in.
void walk_step(Ctx& c, float d) {
  auto& m = c.m();
  set_point_checked(m, m.x + d * m.facing, m.y);
  const auto& list = screens_of(c.in);
  const float cx = m.x + 75;
  if (m.ledge) {
    const float lo = std::max(m.ledge->left, smallest_left(list)) + 25;
    const float hi = std::min(m.ledge->right, largest_right(list)) - 25;
    if (cx <= lo) {
      set_point_checked(m, lo - 75, m.y);
      m.facing = 1;
    } else if (cx >= hi) {
      set_point_checked(m, hi - 75, m.y);
      m.facing = -1;
    }
    return;
  }
  const ScreenRect& sc = current_screen(c.s, c.in);
  if (cx <= sc.left + 25 && !adjacent_screen(c.s, c.in, -1)) {
    const bool walking_left = m.facing < 0;
    set_point_checked(m, sc.left + 25 - 75, m.y);
    m.facing = 1;
    if (walking_left) m.edge_bumped = true;
  } else if (cx >= sc.right - 25 && !adjacent_screen(c.s, c.in, 1)) {
    const bool walking_right = m.facing > 0;
    set_point_checked(m, sc.right - 25 - 75, m.y);
    m.facing = -1;
    if (walking_right) m.edge_bumped = true;
  }
}

void snap_to_ground(Ctx& c, float offset) { set_point_checked(c.m(), c.m().x, ground_y(c) - offset); }

// Small drops are eased at 700 units a second; rises and drops over 80 are taken at once. Without
// a usable dt the step is that of a sixtieth of a second, so a drop of 30 takes three calls:
// 11.67, 11.67 and 6.67.
void settle_to_ground(Ctx& c) {
  auto& m = c.m();
  const float g = ground_y(c);
  const float d = g - m.y;
  if (d > 0.5f && d <= 80) {
    const float step = m.dt > 0 ? 700 * m.dt : 11.666667f;
    set_point_checked(m, m.x, m.y + std::min(d, step));
  } else {
    set_point_checked(m, m.x, g);
  }
}

bool window_ledge_at(const LifeState& s, const LifeInputs& in, float top) {
  const float cx = s.m.x + 75;
  for (const auto& w : in.windows)
    if (std::fabs(w.y - top) <= 3 && cx >= w.x + 4 && cx < w.x + w.width - 4) return true;
  return false;
}

// A hop that is nearly straight up is allowed anywhere, but a sideways one only within 70 of a
// display edge with no neighbour beyond it.
bool can_hop_here(Ctx& c, float target_y, float dx) {
  auto& m = c.m();
  if (!m.ledge && c.in.flood_level > 35) return false;
  if (std::fabs(m.y - target_y) < 4) return false;
  if (std::fabs(dx) < 6) return true;
  const ScreenRect& sc = current_screen(c.s, c.in);
  const float cx = m.x + 75;
  if (dx > 0) return sc.right - cx <= 70 && !adjacent_screen(c.s, c.in, 1);
  return cx - sc.left <= 70 && !adjacent_screen(c.s, c.in, -1);
}

namespace {
float top_of_display_holding(const std::vector<ScreenRect>& screens, float x, bool& found) {
  for (const auto& s : screens)
    if (x >= s.left && x < s.right) {
      found = true;
      return s.top;
    }
  found = false;
  return 0;
}
}  // namespace

// Returns the highest window top between from_y and to_y under cx, starting from the candidate in
// best, which an equal height does not replace. Tops less than 135 below their display's top are
// skipped; the display is the one holding the window's centre, and without one the limit is
// measured from zero.
std::optional<Ledge> find_window_top_under(const WindowList& windows, const std::vector<ScreenRect>& screens,
                                           float cx, float from_y, float to_y, std::optional<Ledge> best) {
  for (const auto& w : windows) {
    if (!(cx > w.x + 15 && cx < w.x + w.width - 15)) continue;
    if (w.y < from_y || w.y > to_y) continue;
    bool found = false;
    const float top = top_of_display_holding(screens, w.x + w.width / 2, found);
    if (found && w.y - top < 135) continue;
    if (!found && w.y < 135) continue;
    if (!best || w.y < best->top) best = Ledge{w.x, w.x + w.width, w.y};
  }
  return best;
}

void start_stroll(Ctx& c) {
  auto& m = c.m();
  if (c.s.dragging) return;
  if (m.state != st::idle && m.state != st::activity && m.state != st::holding_up) return;
  if (m.state == st::activity) wind_down_activity(m);
  m.walk_style = 1;
  m.stroll_until = c.clock() + 45;
  m.next_turn_at = c.clock() + 2 + 3 * c.r();
}

bool start_run_across(Ctx& c) {
  auto& m = c.m();
  if ((m.state != st::idle && m.state != st::activity) || c.s.dragging) return false;
  stop_current_act(c);
  if (!c.in.look_has_cape) c.ev.request(RequestKind::set_cape_colour);
  const ScreenRect& sc = current_screen(c.s, c.in);
  const float cx = m.x + 75;
  // Runs to the farther end, stopping 120 short of it. f[0] is the duration at 420 units a second,
  // but at least 1.5 s, so runs under 630 units are slower.
  const float target = (sc.right - cx < cx - sc.left) ? sc.left + 120 : sc.right - 120;
  m.facing = target >= cx ? 1.0f : -1.0f;
  const float floor = ground_y(c);
  m.state = st::whooshing_across;
  m.timer = 0;
  m.f[0] = std::max(std::fabs(target - cx) / 420, 1.5f);
  m.f[1] = m.x;
  m.f[2] = m.y;
  m.f[3] = target - 75;
  m.f[4] = floor;
  if (sound_allowed(c.s, c.in)) {
    c.ev.voices.push_back({"Bubbles", 1});
    c.ev.voice_texts.push_back("whoosh");
  }
  return true;
}

bool start_jump_windup(Ctx& c) {
  auto& m = c.m();
  if (m.state != st::idle) return false;
  // A repeated request keeps the first deadline, so holding the command down cannot postpone the
  // jump.
  if (!m.jump_windup) m.jump_windup = c.clock() + 0.14f;
  return true;
}

// The six particles spread evenly about the centre, from x + 60 to x + 90, with sideways speeds
// from -22.5 to 22.5 and starts 0.1 s apart.
void spawn_dust_puff(Ctx& c) {
  auto& m = c.m();
  m.smile_until = c.clock() + 2;
  for (int i = 0; i < 6; ++i)
    c.s.particles.push_back(DustParticle{0, m.x + 60 + 6.0f * i, m.y + 30, -22.5f + 9.0f * i, -40 - 6.0f * i,
                                         c.clock() + 0.1f * i, 1.5f});
}

void walk_frame(Ctx& c, float dt) {
  auto& m = c.m();
  settle_to_ground(c);
  // The rate and speed pairs 5.6/65, 3.2/44 and 7/170 also stand in kGaits in gait.cpp, which
  // derives the stride from them. Change both together, or the planted feet will slide.
  float cycle = 5.6f, speed = 65;
  if (m.run) {
    cycle = 7;
    speed = 170;
  } else if (c.in.sneaking) {
    cycle = 3;
    speed = 38;
  } else if (m.hurry_until > c.clock()) {
    cycle = 8;
    speed = 80;
  } else if (m.walk_style == 1) {
    cycle = 3.2f;
    speed = 44;
  }
  float weather = 1;
  if (c.in.flood_level > 35 && !m.ledge)
    weather = 0.8f;
  else if (c.in.weather_walk_factor)
    weather = *c.in.weather_walk_factor;
  const float pace = c.in.settings.walk_pace;
  const float h = std::max(0.85f, c.in.settings.look_height);
  const float talk = 1 - s_(m.talk_blend);
  const float before = m.walk_phase;
  m.walk_phase += cycle * weather * pace / std::min(1.08f, h) * talk * dt;
  // Each multiple of pi crossed is a footfall. Going from 3.0 to 3.2 moves the count from 0 to 1,
  // which is odd and plays step2.
  if (m.run) {
    const long a = static_cast<long>(std::floor(before / kPi));
    const long b = static_cast<long>(std::floor(m.walk_phase / kPi));
    if (a != b) c.ev.effect(b % 2 == 0 ? "step" : "step2", 0.12f);
  }
  const float dist = pace * speed * weather * talk * dt;
  if (dist > 0 && std::isfinite(dist)) {
    c.s.counters.distance += dist;
    c.s.counters.steps_day_distance += dist;
  }
  walk_step(c, dist);
  update_current_screen(c, true);
  if (m.talk_blend == 0 && !m.ledge && !c.in.sport_running && !c.in.bandit_chase) {
    const ScreenRect& sc = current_screen(c.s, c.in);
    const float cx = m.x + 75;
    const bool near = m.facing > 0 ? sc.right - cx <= 60 : cx - sc.left <= 60;
    if (near) {
      if (auto n = adjacent_screen(c.s, c.in, m.facing)) start_screen_jump(c, *n, pace * speed * weather);
    }
  }
}

}  // namespace zeppik::life
