/*
 * Steps the effects that keep state between frames: storm, fireworks, UFO and snow. Their hooks
 * get a state struct from c.w.effects with get_or_create, so start, tick and end share one record
 * made on first use. The ticks that take running still work when it is false, so that thunder,
 * sparks, puffs and footprints already begun can finish. Y grows downwards, and m.x + 75 serves as
 * the character's middle.
 */
#include "src/weather/behaviours.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/weather/paint.h"
#include "src/weather/particles.h"

namespace zeppik::weather {

// ---- storm ----

void storm_on_start(WeatherCall& c) { c.w.effects.get_or_create<StormState>().next_bolt_time = c.h.now() + 2; }

// Rain and new bolts need running, but the thunder check stands outside it, so a bolt struck just
// before the end still gets its clap.
void storm_tick(WeatherCall& c, bool running, float dt) {
  StormState& s = c.w.effects.get_or_create<StormState>();
  const float now = c.h.now();
  if (running) emit_rain(c.w, c.h, dt, 220, 260);
  if (running && now > s.next_bolt_time) {
    const ScreenRect& d = c.h.current_display();
    const float a = draw(c.h), b = draw(c.h);
    std::vector<Vec2> bolt{{d.left + 100 + b * (d.right - d.left - 200), d.top}};
    // Each step drops 40 to 90, so the loop must end. With usable_bottom at 1000, a point at 955
    // gets one more step and a point at 965 is the last; std::min keeps that extra step from
    // passing the bottom.
    while (bolt.back().y < d.usable_bottom - 40) {
      const float c1 = draw(c.h), c2 = draw(c.h);
      const Vec2 prev = bolt.back();
      bolt.push_back({prev.x + 90 * c2 - 45, std::min(prev.y + 40 + 50 * c1, d.usable_bottom)});
    }
    s.bolt = std::move(bolt);
    s.bolt_time = now;
    const float cc = draw(c.h);
    if (c.h.character_free() && !c.h.speaking() && draw(c.h) < 0.5f) {
      jump_up(c.h, -420);
      c.h.motion().alarmed_until = now + 1;
      c.h.say_casually("Eek!");
    }
    // The clap comes 0.3 to 1.2 seconds after the flash and the next bolt 3 to 7 seconds after it,
    // so one pending flag and one time are enough.
    s.thunder_time = now + 0.3f + 0.9f * cc;
    s.next_bolt_time = now + 3 + 4 * a;
    s.thunder_pending = true;
  }
  if (s.thunder_pending && now > s.thunder_time) {
    c.h.play_effect("thunder", 0.6f);
    s.thunder_pending = false;
  }
}

// ---- fireworks ----

namespace {

bool idle_record(const life::CharacterMotion& m) { return m.state == life::st::idle; }

}  // namespace

void fireworks_tick(WeatherCall& c, bool running, float dt) {
  FireworksState& s = c.w.effects.get_or_create<FireworksState>();
  const float t = c.h.now();
  if (running && t > s.next_launch) {
    s.next_launch = t + 0.6f + draw(c.h);
    auto [lo, hi] = span_of(c.h.displays());
    lo += 80;
    hi -= 80;
    const float x = lo + (hi - lo) * draw(c.h);
    const float y = display_under(c.h, x).usable_bottom;
    const Color32 colour = confetti_color(draw(c.h));  // saturation 0.8, value 1, in sRGB
    const float u1 = draw(c.h), u2 = draw(c.h);
    // Climbing speed is 650 to 850 against a pull of 600 per second, so the burst speed of -60
    // comes after about 1 to 1.3 seconds, some 350 to 600 units up.
    s.sparks.push_back({x, y, 80 * u2 - 40, -(200 * u1 + 650), t, colour, true});
    c.h.play_effect("launch", 0.18f);
  }
  // Bursting rockets are copied out first, because pushing their sparks into s.sparks while
  // looping over it could move the storage and break the iteration.
  std::vector<Spark> bursts;
  for (Spark& k : s.sparks) {
    k.vy += (k.is_rocket ? 600.0f : 160.0f) * dt;
    k.x += k.vx * dt;
    k.y += k.vy * dt;
    if (k.is_rocket && k.vy >= -60) {
      bursts.push_back(k);
      k.is_rocket = false;
      // A birth time far in the past, with is_rocket cleared, makes the erase at the end of this
      // tick drop the spent rocket.
      k.born = -100;
    }
  }
  for (const Spark& b : bursts) {
    for (int i = 0; i < 64; ++i) {
      const float u1 = draw(c.h), u2 = draw(c.h);
      const float speed = 80 + 160 * u1;
      const float angle = 2 * 3.14159265f * static_cast<float>(i) / 64 + 0.1f * u2 - 0.05f;
      s.sparks.push_back({b.x, b.y, speed * std::cos(angle), speed * std::sin(angle), t, b.colour, false});
    }
    c.h.play_effect("boom", 0.25f);
    if (draw(c.h) < 0.25f && idle_record(c.h.motion())) {
      const std::tm lt = c.h.local_time();
      const bool new_year = (lt.tm_mon == 11 && lt.tm_mday == 31) || (lt.tm_mon == 0 && lt.tm_mday == 1);
      c.h.say_casually(new_year ? "Happy New Year!" : "Ooh, pretty!");
      jump_up(c.h, -380);
    }
  }
  std::erase_if(s.sparks, [t](const Spark& k) { return !k.is_rocket && t - k.born >= 1.4f; });
}

// ---- UFO ----

namespace {
// Eases in and out with zero slope at 0 and 1: 0.25 gives 0.156 and 0.5 gives 0.5. Callers clamp p
// to that range first.
float smooth(float p) { return p * p * (3 - 2 * p); }
}  // namespace

void ufo_on_start(WeatherCall& c) {
  UfoState& u = c.w.effects.get_or_create<UfoState>();
  const ScreenRect& d = c.h.current_display();
  u.active = true;
  u.x = d.left - 80;
  u.y = d.usable_top + 60;
  u.target_x = c.h.motion().x + 75;
  u.beam = 0;
  u.elapsed = 0;
}

// A character still in the beam is handed to the falling state; otherwise kCarried would stay set
// with no active saucer to move it.
void ufo_on_end(WeatherCall& c) {
  UfoState& u = c.w.effects.get_or_create<UfoState>();
  u.active = false;
  life::CharacterMotion& m = c.h.motion();
  if (m.state == kCarried) {
    m.state = life::st::falling;
    m.timer = 0;
  }
}

// Runs the visit by elapsed seconds: follow the character until 3, beam and pick up until 5.5,
// cross until 8, lower until 10, then fly off. The carry has its own clock in m.timer, counted
// from the pick-up: a grab at 3 rises until 5.5 and descends from 8 to 10, in step with the
// saucer.
void ufo_tick(WeatherCall& c, float dt) {
  UfoState& u = c.w.effects.get_or_create<UfoState>();
  if (!u.active) return;
  life::CharacterMotion& m = c.h.motion();
  const ScreenRect& d = c.h.current_display();
  const float T = u.elapsed + dt;
  if (T < 3) {
    u.target_x = m.x + 75;
    u.x += std::min(2 * dt, 1.0f) * (u.target_x - u.x);
  } else if (T < 5.5f) {
    u.beam = std::min(u.beam + 2 * dt, 1.0f);
    if (m.state != kCarried && !m.ledge) {
      c.h.stop_current_act();
      m.state = kCarried;
      m.kind = 0;
      m.sub = 0;
      m.timer = 0;
      u.pickup_y = m.y;
      c.h.say_casually("Hey! Put me down!");
    }
  } else if (T < 8) {
    u.beam = std::max(u.beam - 3 * dt, 0.0f);
    // The carry target keeps its side of the display until the saucer gets there.
    const float left_target = d.left + 300, right_target = d.right - 300;
    // On a display from 0 to 1920 the targets are 300 and 1620. A target of 500 becomes 1620 once
    // and then stays; without this test the next tick would flip 1620 to 300.
    if (std::fabs(u.target_x - left_target) > 0.5f && std::fabs(u.target_x - right_target) > 0.5f)
      u.target_x = u.target_x < (d.left + d.right) / 2 ? right_target : left_target;
    u.x += std::min(1.5f * dt, 1.0f) * (u.target_x - u.x);
  } else if (T < 10) {
    u.beam = std::min(u.beam + 2 * dt, 1.0f);
  } else {
    u.y -= 500 * dt;
    if (u.y < d.top - 120) {
      u.active = false;
      // Running is cleared only while the UFO is still the current effect, so its departure can't
      // stop another one.
      if (c.w.running && c.w.effect == fx::ufo) c.w.running = false;
      return;
    }
    u.x += 900 * dt;
    u.beam = 0;
  }
  if (m.state == kCarried) {
    const float cc = m.timer + dt;
    const float ty = u.y - 40;
    float nx = m.x, ny;
    if (cc < 2.5f) {
      ny = u.pickup_y + smooth(clamp_safe(cc / 2.5f, 0.0f, 1.0f)) * (ty - u.pickup_y);
    } else {
      nx = u.x - 75;
      ny = ty;
      if (cc >= 5) ny = ty + smooth(clamp_safe((cc - 5) / 2, 0.0f, 1.0f)) * ((d.usable_bottom - 170) - ty);
    }
    if (std::isfinite(nx) && std::isfinite(ny)) life::set_point_checked(m, nx, ny);
    if (cc > 7) {
      c.h.update_current_screen();
      c.h.say_casually("That was... weird. They had snacks, though.");
      m.state = life::st::idle;
      m.timer = 0;
    } else {
      m.timer = cc;
    }
  }
  u.elapsed = T;
}

// ---- snow ----

bool snowman_stands(const WeatherState& w) {
  const SnowState* s = w.effects.find<SnowState>();
  return s && s->snowman_built;
}

// Flakes a second over the span of the displays; fewer where the overlays are cut to their pictures.
constexpr float kSnowRate = 70, kCutSnowRate = 14;

void snow_tick(WeatherCall& c, bool running, float dt) {
  SnowState& s = c.w.effects.get_or_create<SnowState>();
  const float t = c.h.now();
  life::CharacterMotion& m = c.h.motion();
  const float f = m.facing < 0 ? -1.0f : 1.0f;
  if (running) emit_snow(c.w, c.h, dt, c.w.sky_cut_to_outline ? kCutSnowRate : kSnowRate);
  if (!running) {
    s.snowing = false;
  } else {
    // The 20 second wait for a snowman counts unbroken snow, so the start time is taken only on
    // the change to snowing.
    if (!s.snowing) s.snowing_since = t;
    s.snowing = true;
  }
  if (s.snowing && t - s.snowing_since > 20 && !s.snowman_built && m.state == life::st::idle && !m.ledge &&
      !c.h.fetch_or_ball()) {
    s.snowman_x = m.x + 55 * f + 75;
    s.snowman_ground = c.h.current_display().usable_bottom;
    s.snowman_progress = 0;
    s.snowman_built = true;
    c.h.say_casually("Snowman time!");
    c.h.start_activity(life::rummage, 0);
  }
  // Building takes 5.5 seconds of rummaging; leaving that activity early completes the snowman at
  // once instead of leaving it half built.
  if (s.snowman_built && s.snowman_progress < 1) {
    if (m.state == life::st::activity && m.kind == life::rummage)
      s.snowman_progress = std::min(s.snowman_progress + dt / 5.5f, 1.0f);
    else
      s.snowman_progress = 1;
  }
  // The snowman outlasts the snowfall until the piles are gone; clearing the flag also lets a
  // later snowfall build a new one.
  if (c.w.piles.empty() && !running) s.snowman_built = false;
  const bool snow_around = running || !c.w.piles.empty();
  if (m.state == life::st::idle && !m.ledge && snow_around && c.w.water_depth <= 35) {
    const float cx = m.x + 75;
    const float d = std::fabs(cx - s.last_step_x);
    if (d > (m.run ? 30.0f : 15.0f)) {
      const float floor = c.h.current_display().usable_bottom;
      const bool left = s.footprints.empty() ? true : !s.footprints.back().left_foot;
      s.footprints.push_back({cx - 4 * f, floor + 1, t, left});
      s.last_step_x = cx;
      const int n = m.run ? 7 : 3;
      for (int i = 0; i < n; ++i) {
        const float sp = m.run ? 25 + draw(c.h) * 125 : 25 + draw(c.h) * 55;
        const float lift = m.run ? 35 + draw(c.h) * 115 : 35 + draw(c.h) * 55;
        const float size = m.run ? 1.4f + draw(c.h) * 1.8f : 1.4f + draw(c.h) * 1.0f;
        const float o = 6 * draw(c.h) - 3;
        s.puffs.push_back({cx - 4 * f + o, floor, -f * sp, -lift, t, size});
      }
    }
  }
  std::erase_if(s.footprints, [t](const Footprint& p) { return t - p.born >= 45; });
  for (SnowPuff& p : s.puffs) {
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.vx *= 1 - 1.5f * dt;
    p.vy += 330 * dt;
  }
  std::erase_if(s.puffs, [t](const SnowPuff& p) { return t - p.born >= 0.6f; });
  // Up to seven puffs arrive in a tick, so the oldest 40 go together; footprints arrive at most
  // one a tick, so removing one holds their limit.
  if (s.puffs.size() > 160) s.puffs.erase(s.puffs.begin(), s.puffs.begin() + 40);
  if (s.footprints.size() > 160) s.footprints.erase(s.footprints.begin());
}

}  // namespace zeppik::weather
