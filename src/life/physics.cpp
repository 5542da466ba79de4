/*
 * Moves the character while it is held, airborne or climbing, and turns changes of state into
 * sounds. Functions that begin a move set m.state and pack its plan into m.timer and m.f;
 * physics_frame reads the same slots on each step until the move ends. The slots change meaning
 * with the state: m.timer is a vertical speed when jumping or falling, a horizontal speed when
 * thrown and elapsed seconds when hopping, hanging or pulling up, so a starter and its case have
 * to change together. Y grows downward, so upward speeds are negative.
 */
#include <algorithm>
#include <cmath>

#include "src/life/life.h"

namespace zeppik::life {

namespace {
constexpr float kGravity = 1800;
float s_(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}
}  // namespace

// Aims the jump so that the body centre is 60 points past the edge it faces by the time it comes
// down to the other screen's floor. An index outside the list leaves the character untouched.
void start_screen_jump(Ctx& c, uint32_t screen, float least_speed) {
  auto& m = c.m();
  const auto& list = screens_of(c.in);
  if (screen >= list.size()) return;
  const ScreenRect& cur = current_screen(c.s, c.in);
  const float delta = (list[screen].usable_bottom - 170) - m.y;
  const float edge = m.facing > 0 ? cur.right : cur.left;
  // Launch speed for a peak 90 points above the higher of the two floors, from v * v = 2 * g * h
  // with 2 * g = 3600. Between level floors k is about 569 and the flight time T below is 2 * 569
  // / 1800, about 0.63 s.
  const float k = std::sqrt((std::max(-delta, 0.0f) + 90) * 3600);
  const float T = (k + std::sqrt(std::max(0.0f, 3600 * delta + k * k))) / kGravity;
  m.state = st::jumping;
  m.timer = -k;
  m.f[0] = std::max((std::fabs(edge - (m.x + 75)) + 60) / T, least_speed);
}

void start_hop_to(Ctx& c, float tx, float ty) {
  auto& m = c.m();
  if (std::fabs(tx - m.x) > 1) m.facing = tx > m.x ? 1.0f : -1.0f;
  // The peak lies 60 points above the higher endpoint, which keeps both square roots below
  // positive. A level hop gets k of about 465 and a flight time D of about 0.52 s.
  const float apex = std::min(m.y, ty) - 60;
  const float k = std::sqrt((m.y - apex) * 3600);
  const float D = std::sqrt((ty - apex) * 2 / kGravity) + k / kGravity;
  m.state = st::hopping;
  m.timer = 0;
  m.f = {-k, D, m.x, m.y, tx, ty};
}

void grab(Ctx& c, PointF p) {
  auto& m = c.m();
  clear_perch(c.s);
  m.ledge.reset();
  c.s.drag_samples.clear();
  c.s.dragging = true;
  // Grabbing again while already held keeps the first pointer offset, so the figure does not shift
  // under the pointer.
  if (m.state != st::held) {
    m.state = st::held;
    m.timer = 0;
    m.f[0] = p.x - m.x;
    m.f[1] = p.y - m.y;
  }
}

void drag_to(Ctx& c, PointF p) {
  auto& m = c.m();
  if (m.state != st::held) return;
  set_point_checked(m, p.x - m.f[0], p.y - m.f[1]);
  c.s.drag_samples.push_back({p.x, p.y, c.clock()});
  // Samples older than 0.1 s are dropped, so release measures the speed of the last moment and not
  // of the whole drag.
  auto& v = c.s.drag_samples;
  while (!v.empty() && c.clock() - v.front().t > 0.1f) v.erase(v.begin());
}

// Ends a drag in one of three ways: a throw above 300 points per second, a grip on a window top
// just below m.y, or a plain fall from rest.
void release(Ctx& c) {
  auto& m = c.m();
  c.s.dragging = false;
  float vx = 0, vy = 0;
  const auto& v = c.s.drag_samples;
  if (v.size() >= 2 && v.back().t - v.front().t > 0.01f) {
    const float span = v.back().t - v.front().t;
    vx = (v.back().x - v.front().x) / span;
    vy = (v.back().y - v.front().y) / span;
  }
  c.s.drag_samples.clear();
  c.s.no_new_window_hop_until = std::max(c.s.no_new_window_hop_until, c.clock() + 30);
  c.s.no_perch_check_until = std::max(c.s.no_perch_check_until, c.clock() + 30);
  update_current_screen(c, false);
  const float speed = std::hypot(vx, vy);
  if (speed > 300) {
    // One factor for both parts caps the speed and keeps the direction: (3000, 4000) has speed
    // 5000 and becomes (1500, 2000).
    if (speed > 2500) {
      vx *= 2500 / speed;
      vy *= 2500 / speed;
    }
    m.state = st::thrown;
    m.timer = vx;
    // While thrown, f[0] is the vertical speed, f[1] the accumulated turn and f[2] the time in the
    // air.
    m.f = {vy, 0, 0, 0, 0, 0};
    ++c.s.counters.thrown;
    c.ev.say("Wheeee!");
    return;
  }
  const float cx = m.x + 75;
  for (const auto& w : c.in.windows) {
    if (w.width > 24 && cx >= w.x + 12 && cx < w.x + w.width - 12 && w.y >= m.y + 7 && w.y <= m.y + 74) {
      set_point_checked(m, m.x, w.y - 19);
      m.state = st::hanging;
      m.timer = 0;
      // Seconds until the grip gives way. f[1] keeps the height of the top edge, which the hanging
      // case looks up again on each frame.
      m.f[0] = 1.6f + 1.8f * c.r();
      m.f[1] = w.y;
      static const std::array<const char*, 3> lines = {"Whoa! Hold on!", "Eek! Don't let go!", "Hanging in there!"};
      c.ev.say(c.pick(lines));
      return;
    }
  }
  start_falling(m, 0);
}

// Points from the pointer back to the press point. A press at (100, 100) with the pointer at (100,
// 220) gives direction (0, -1) and strength 0.5; 240 points give full strength. Pulls under 12
// points give nothing, which also keeps the divisions away from zero.
std::optional<PullVector> drag_pull_vector(std::optional<PointF> press, std::optional<PointF> pointer) {
  if (!press || !pointer) return std::nullopt;
  const float px = press->x - pointer->x, py = press->y - pointer->y;
  const float d = std::hypot(px, py);
  if (d < 12) return std::nullopt;
  return PullVector{px / d, py / d, std::min(d / 240, 1.0f)};
}

namespace {

void thrown_frame(Ctx& c, float dt) {
  auto& m = c.m();
  float vx = m.timer, vy = m.f[0];
  const float feet_before = m.y + 165;
  vy += kGravity * dt;
  m.f[1] += std::clamp(vx / 300, -12.0f, 12.0f) * dt;
  float nx = m.x + vx * dt, ny = m.y + vy * dt;
  if (!set_point_checked(m, nx, ny)) return;
  const auto& list = screens_of(c.in);
  float L = list.front().left, R = list.front().right, top = list.front().top;
  for (const auto& s : list) {
    L = std::min(L, s.left);
    R = std::max(R, s.right);
    top = std::min(top, s.top);
  }
  L += 25;
  R -= 25;
  bool bounced = false;
  const float cx = m.x + 75;
  // Bounces only when moving outward, so a figure already on its way back in is not reversed a
  // second time.
  if ((vx < 0 && cx < L) || (vx > 0 && cx > R)) {
    set_point_checked(m, std::clamp(cx, L, std::max(L, R)) - 75, m.y);
    vx *= -0.5f;
    bounced = true;
  }
  if (vy < 0 && m.y + 28 < top) {
    vy *= -0.5f;
    bounced = true;
  }
  update_current_screen(c, false);
  // Feet heights from before and after the step both go in, since one fast frame can carry the
  // feet well past a window top.
  const auto caught = find_window_top_under(c.in.windows, list, m.x + 75, feet_before, m.y + 165, std::nullopt);
  if (vy > 0) {
    std::optional<float> land;
    if (caught)
      land = caught->top;
    else if (m.y + 165 >= current_screen(c.s, c.in).usable_bottom - 5)
      land = current_screen(c.s, c.in).usable_bottom - 5;
    if (land) {
      const float ly = caught ? caught->top - 165 : current_screen(c.s, c.in).usable_bottom - 170;
      set_point_checked(m, m.x, ly);
      // Slow enough to stay down. A landing at 1000 bounces up at 500, the next at about 250, and
      // the one after that stops.
      if (vy <= 350) {
        if (caught)
          m.ledge = *caught;
        else
          m.ledge.reset();
        m.facing = vx >= 0 ? 1.0f : -1.0f;
        // f[2] keeps counting through the bounces, so more than half a second of total flight ends
        // in dizziness.
        if (m.f[2] > 0.5f) {
          m.state = st::activity;
          m.kind = dizzy;
          m.sub = 0;
          m.timer = 0;
          c.ev.say("Whoa... everything's spinning.");
        } else {
          m.state = st::idle;
          m.timer = 0;
        }
        if (bounced) c.ev.effect("Pop", 0.35f);
        return;
      }
      vy *= -0.5f;
      vx *= 0.7f;
      bounced = true;
    }
  }
  if (bounced) c.ev.effect("Pop", 0.35f);
  m.f[2] += dt;
  m.timer = vx;
  m.f[0] = vy;
}

}  // namespace

void physics_frame(Ctx& c, float dt) {
  auto& m = c.m();
  switch (m.state) {
    case st::jumping: {
      walk_step(c, m.f[0] * dt);
      update_current_screen(c, true);
      m.timer += kGravity * dt;
      set_point_checked(m, m.x, m.y + m.timer * dt);
      const float g = ground_y(c);
      // Only a descending figure may land; without the speed test the jump would end on its first
      // frame, still at ground level.
      if (m.timer > 0 && g <= m.y) {
        set_point_checked(m, m.x, g);
        m.landing = Landing{c.clock(), m.timer};
        m.state = st::idle;
        m.timer = 0;
      }
      break;
    }
    case st::falling: {
      m.timer += kGravity * dt;
      set_point_checked(m, m.x, m.y + m.timer * dt);
      const float g = ground_y(c);
      if (g <= m.y) {
        set_point_checked(m, m.x, g);
        m.state = st::idle;
        m.timer = 0;
      }
      break;
    }
    case st::hopping: {
      m.timer += dt;
      const float t = m.timer;
      const float k = -m.f[0], D = m.f[1];
      float s = t - 0.2f;
      // Eases the start of the flight: s is 0 until t = 0.14, then follows a parabola that meets t
      // - 0.2 at t = 0.26 with equal value and slope.
      const float u = s + 0.06f;
      if (u <= 0)
        s = 0;
      else if (u < 0.12f)
        s = u * u / 0.24f;
      const float p = std::clamp(s, 0.0f, D);
      // From touchdown on the exact target is used, and the state lasts another 0.2 s while the
      // figure straightens up.
      if (t >= D + 0.2f)
        set_point_checked(m, m.f[4], m.f[5]);
      else
        set_point_checked(m, m.f[2] + (m.f[4] - m.f[2]) * (D > 0 ? p / D : 1), m.f[3] - k * p + 900 * p * p);
      if (t >= D + 0.4f) {
        m.state = st::idle;
        m.timer = 0;
      }
      break;
    }
    case st::hanging: {
      const float before = m.timer;
      m.timer += dt;
      const float len = m.f[0], top = m.f[1];
      set_point_checked(m, m.x, top - 19);
      // True on the one frame that crosses 0.6 s before the end, so the warning is spoken once.
      if (before < len - 0.6f && m.timer >= len - 0.6f) {
        static const std::array<const char*, 3> lines = {"Aaah! Slipping!", "Can't... hold... on!", "Uh oh..."};
        c.ev.say(c.pick(lines));
      }
      if (!(m.timer < len && window_ledge_at(c.s, c.in, top))) {
        m.alarmed_until = c.clock() + 1;
        start_falling(m, 0);
      }
      break;
    }
    case st::pulling_up: {
      m.timer += dt;
      const float t = m.timer;
      // The climb is finished at 0.5 s and the sideways move runs from 0.5 to 0.9 s, so the figure
      // rises before it moves over the ledge.
      const float pv = s_(std::min(1.0f, 2 * t));
      const float ph = s_(std::clamp((t - 0.5f) / 0.4f, 0.0f, 1.0f));
      set_point_checked(m, m.f[0] + (m.f[2] - m.f[0]) * ph, m.f[1] + (m.f[3] - m.f[1]) * pv);
      if (t >= 0.9f) {
        m.state = st::idle;
        m.timer = 0;
      }
      break;
    }
    case st::thrown: thrown_frame(c, dt); break;
    default: break;
  }
}

// Compares this frame with the snapshot of the previous one. At most one motion sound plays, the
// order of the tests being the priority, and it silences any expression sound of the same frame.
// The first call only takes the snapshot.
void motion_sounds(Ctx& c, uint8_t expression) {
  auto& s = c.s;
  auto& m = c.m();
  const uint8_t n = m.state;
  const uint8_t kind = m.kind;
  if (!s.have_prev) {
    s.have_prev = true;
    s.prev_state = n;
    s.prev_kind = kind;
    s.prev_expression = expression;
    s.prev_landing = m.landing;
    return;
  }
  const uint8_t p = s.prev_state;
  bool played = false;
  auto play = [&](const char* name, float v) {
    c.ev.effect(name, v);
    played = true;
  };
  const bool new_landing =
      m.landing && (!s.prev_landing || s.prev_landing->time != m.landing->time);
  const bool new_kind = n == st::activity && (p != st::activity || s.prev_kind != kind);
  if (new_landing) {
    play("land", std::clamp(m.landing->speed / 1300, 0.14f, 0.45f));
  } else if (n == st::jumping && p != st::jumping && !m.jumped) {
    play("boing", 0.28f);
  } else if (n == st::falling && p != st::falling) {
    play("fall", 0.25f);
  } else if (n == st::hanging && p != st::hanging) {
    // States 11 to 13 count as one group, so passing between them does not repeat the sound.
    play("grab", 0.4f);
  } else if (n >= 11 && n <= 13 && !(p >= 11 && p <= 13)) {
    play("scramble", 0.22f);
  } else if (n == st::hopping && p != st::hopping) {
    play("whoosh", 0.2f);
  } else if (n == st::thrown && p != st::thrown) {
    play("whoosh", 0.3f);
  } else if (p == st::hopping) {
    play("land", 0.22f);
  } else if (new_kind && kind == window_wobble) {
    play("squeak", 0.25f);
  } else if (new_kind && kind == sneeze) {
    play("gasp", 0.2f);
  } else if (new_kind && kind == dizzy) {
    play("dizzy", 0.3f);
  } else if (n == st::activity && kind == sleep && m.timer > 1 && c.clock() >= s.next_snore_at) {
    play("snore", 0.14f);
    s.next_snore_at = c.clock() + 3.4f;
  }
  // The flag mutes a single takeoff and is used up here.
  if (n == st::jumping && p != st::jumping && m.jumped) m.jumped = false;
  if (!played && (!s.prev_expression || *s.prev_expression != expression) &&
      c.clock() >= s.next_expression_sound_at) {
    const char* name = nullptr;
    float vol = 0;
    switch (expression) {
      case 4: name = "sigh", vol = 0.2f; break;
      case 5:
        // Sounds only when the face before was absent, 0 or 1, and at most once a minute.
        if ((!s.prev_expression || *s.prev_expression <= 1) && c.clock() >= s.next_chime_at) {
          name = "chime", vol = 0.1f;
          s.next_chime_at = c.clock() + 60;
        }
        break;
      case 6: name = "gasp", vol = 0.22f; break;
      case 8: name = "scared", vol = 0.25f; break;
      case 9: name = "sad", vol = 0.2f; break;
      case 10: name = "growl", vol = 0.2f; break;
      case 11: name = "laugh", vol = 0.28f; break;
      case 12: name = "yawn", vol = 0.3f; break;
      default: break;
    }
    if (name) {
      s.next_expression_sound_at = c.clock() + 2;
      c.ev.effect(name, vol);
    }
  }
  s.prev_state = n;
  s.prev_kind = kind;
  s.prev_expression = expression;
  s.prev_landing = m.landing;
}

}  // namespace zeppik::life
