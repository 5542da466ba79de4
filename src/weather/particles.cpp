/*
 * Creates and moves the weather's particles. The emitters turn a rate and a time step into entries
 * of two lists: sky particles, which spend a shared credit, and drifters, the snowflakes and
 * leaves. particles_step then advances both: sky particles fly until they expire, pop or splash,
 * leaves lie a while where they land, and landed snowflakes become Landings that raise the columns
 * of snow piles. Text keys tie piles to their surfaces, so the tops, landings and piles of one
 * step must come from the same window list.
 */
#include "src/weather/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/weather/paint.h"

namespace zeppik::weather {

// Matches by x alone and half open: at x = 1920 between displays 0..1920 and 1920..3840 the right
// one is returned. A gap gives null, and the pointer refers into the caller's vector.
const ScreenRect* display_containing(const std::vector<ScreenRect>& displays, float x) {
  for (const ScreenRect& d : displays)
    if (d.left <= x && x < d.right) return &d;
  return nullptr;
}

// span_x can pick an x in a gap between displays; the current display then supplies the height to
// start from.
const ScreenRect& display_under(WeatherHost& h, float x) {
  const ScreenRect* d = display_containing(h.displays(), x);
  return d ? *d : h.current_display();
}

std::pair<float, float> span_of(const std::vector<ScreenRect>& displays) {
  float lo = INFINITY, hi = -INFINITY;
  for (const ScreenRect& d : displays) {
    lo = std::min(lo, d.left);
    hi = std::max(hi, d.right);
  }
  // With no displays lo is still infinity and hi minus infinity; without this test they would
  // reach the emitters' positions.
  if (!(lo <= hi)) return {0, 0};
  return {lo, hi};
}

void jump_up(WeatherHost& h, float speed) {
  life::CharacterMotion& m = h.motion();
  m.state = life::st::jumping;
  m.timer = speed;  // vertical speed, negative upwards
  m.f[0] = 0;       // horizontal speed
}

namespace {

float span_x(WeatherHost& h) {
  auto [lo, hi] = span_of(h.displays());
  return lo + draw(h) * (hi - lo);
}

// Sky emitters share one credit; a unit spent while the list is over its cap makes no particle.
template <typename Make>
void emit_sky(WeatherState& w, float dt, float rate, Make make) {
  // The fraction carries over to the next call: from zero, 0.016 s at 120 per second adds 1.92,
  // which makes one particle and leaves 0.92.
  w.spawn_credit += dt * rate;
  while (w.spawn_credit >= 1) {
    w.spawn_credit -= 1;
    if (w.sky.size() > kSkyCap) break;
    w.sky.push_back(make());
  }
}

template <typename Make>
void emit_drifters(WeatherState& w, WeatherHost& h, float dt, float rate, Make make) {
  // No credit is kept here; the random draw does the rounding. With dt * rate = 0.4 and a uniform
  // draw from 0 to 1, n reaches 1 in about 40% of calls, so low rates still hold on average.
  float n = draw(h) + dt * rate;
  while (n >= 1 && w.drifters.size() < kDrifterCap) {
    w.drifters.push_back(make());
    n -= 1;
  }
}

SkyParticle sky_particle(WeatherHost& h, float x, float y, float vx, float vy, float life, Color32 c,
                         SkyParticleKind k) {
  SkyParticle p{x, y, vx, vy, h.now(), life, c, 0, k};
  // A random start within about one full turn in radians keeps particles born together from
  // swaying in step.
  p.phase = 6.3f * draw(h);
  return p;
}

Color32 opaque(uint8_t r, uint8_t g, uint8_t b) { return Color32::rgb(r, g, b); }
Color32 straight(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color32::from_rgba_unmultiplied(r, g, b, a); }

}  // namespace

void emit_rain(WeatherState& w, WeatherHost& h, float dt, float rate, float sideways) {
  emit_sky(w, dt, rate, [&] {
    float x = span_x(h);
    const float y = display_under(h, x).top - 20;
    // Starts the drop upwind by 0.3 s of its sideways travel, the time in which it falls some 255
    // to 300 points.
    x -= 0.3f * sideways;
    const float vy = 850 + 150 * draw(h);
    return sky_particle(h, x, y, sideways, vy, 3, straight(94, 125, 169, 200), SkyParticleKind::raindrop);
  });
}

void emit_wind(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_sky(w, dt, rate, [&] {
    // The random x only chooses the display, so wider ones get more; the particle itself enters
    // from 60 points beyond that display's left edge.
    const ScreenRect& d = display_under(h, span_x(h));
    const float x = d.left - 60;
    const float y = d.usable_top + draw(h) * (d.usable_bottom - d.usable_top);
    const float kind = draw(h);
    if (kind >= 0.3f) {
      const float vx = 700 + 400 * draw(h), vy = -30 + 60 * draw(h);
      return sky_particle(h, x, y, vx, vy, 4, straight(120, 120, 120, 120), SkyParticleKind::streak);
    }
    const float vx = 500 + 450 * draw(h), vy = -90 + 140 * draw(h);
    static constexpr uint8_t kDebris[4][3] = {{150, 110, 60}, {196, 150, 70}, {120, 150, 70}, {96, 76, 54}};
    // The clamp covers a draw of exactly 1, where floor(4 * 1) is 4, one past the last colour.
    const auto i = std::min(sat_cast<int>(std::floor(4 * draw(h))), 3);
    return sky_particle(h, x, y, vx, vy, 5, opaque(kDebris[i][0], kDebris[i][1], kDebris[i][2]),
                        SkyParticleKind::debris);
  });
}

void emit_confetti(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_sky(w, dt, rate, [&] {
    const float x = span_x(h);
    const float y = display_under(h, x).top - 10;
    const float vx = -30 + 60 * draw(h), vy = 70 + 60 * draw(h);
    return sky_particle(h, x, y, vx, vy, 12, random_bright_colour(h), SkyParticleKind::confetti);
  });
}

void emit_meteors(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_sky(w, dt, rate, [&] {
    const ScreenRect& d = display_under(h, span_x(h));
    const float x = d.left + draw(h) * (d.right - 200 - d.left);
    const float y = d.usable_top + 150 * draw(h);
    const float vx = 500 + 300 * draw(h), vy = 220 + 140 * draw(h);
    return sky_particle(h, x, y, vx, vy, 1.1f, opaque(255, 250, 220), SkyParticleKind::meteor);
  });
}

void emit_balloons(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_sky(w, dt, rate, [&] {
    const float x = span_x(h);
    const float y = display_under(h, x).usable_bottom + 20;
    const float vx = -10 + 20 * draw(h), vy = -(45 + 35 * draw(h));
    return sky_particle(h, x, y, vx, vy, 25, random_bright_colour(h), SkyParticleKind::balloon);
  });
}

void emit_bubbles(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_sky(w, dt, rate, [&] {
    const float x = span_x(h);
    const float y = display_under(h, x).usable_bottom;
    const float vx = -15 + 30 * draw(h), vy = -(35 + 35 * draw(h));
    return sky_particle(h, x, y, vx, vy, 14, straight(125, 144, 160, 160), SkyParticleKind::bubble);
  });
}

void emit_snow(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_drifters(w, h, dt, rate, [&] {
    Drifter d;
    d.x = span_x(h);
    d.y = display_under(h, d.x).top - 10;
    d.vx = -10 + 20 * draw(h);
    d.vy = 45 + 45 * draw(h);
    d.colour = straight(230, 230, 230, 230);
    d.kind = DrifterKind::snowflake;
    d.phase = 6.3f * draw(h);
    return d;
  });
}

void emit_leaves(WeatherState& w, WeatherHost& h, float dt, float rate) {
  emit_drifters(w, h, dt, rate, [&] {
    Drifter d;
    d.x = span_x(h);
    d.y = display_under(h, d.x).top - 10;
    d.vx = -25 + 50 * draw(h);
    d.vy = 35 + 25 * draw(h);
    static constexpr uint8_t kLeaf[4][3] = {{214, 98, 30}, {190, 50, 35}, {232, 170, 40}, {150, 90, 40}};
    const auto i = std::min(sat_cast<int>(std::floor(4 * draw(h))), 3);
    d.colour = opaque(kLeaf[i][0], kLeaf[i][1], kLeaf[i][2]);
    d.kind = DrifterKind::leaf;
    d.phase = 6.3f * draw(h);
    return d;
  });
}

Color32 random_bright_colour(WeatherHost& h) {
  const auto [r, g, b] = hue_linear(draw(h), 0.75f);
  return Color32::rgb(srgb_byte_from_linear(r), srgb_byte_from_linear(g), srgb_byte_from_linear(b));
}

// Relies on the list running front to back: a window is covered when an earlier one contains the
// point 1 below the middle of its top edge. Only that point is tested, so a window with just a
// corner hidden keeps its full top.
std::vector<WindowTop> visible_window_tops(const WindowList& windows) {
  std::vector<WindowTop> tops;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WindowInfo& win = windows[i];
    const float cx = win.x + win.width / 2, cy = win.y + 1;
    bool covered = false;
    for (std::size_t j = 0; j < i && !covered; ++j) {
      const WindowInfo& f = windows[j];
      covered = f.x <= cx && cx <= f.x + f.width && f.y <= cy && cy <= f.y + f.height;
    }
    if (covered) continue;
    auto num = [](float v) {
      std::string s = std::to_string(v);
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    };
    // The key holds owner, position and width, so a window that moves gets a new key and
    // piles_step discards the pile under the old one. num trims "120.500000" to "120.5" and
    // "120.000000" to "120".
    tops.push_back({std::to_string(win.owner_pid) + " " + num(win.x) + " " + num(win.y) + " " + num(win.width), win.x,
                    win.x + win.width, win.y});
  }
  return tops;
}

// Window keys start with a process number, so the leading word keeps the two sorts apart for
// is_floor_key.
std::string floor_key(float display_left) {
  std::string s = std::to_string(display_left);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return "floor " + s;
}

namespace {

// Where a snowflake came down: the surface's key and extent, enough for piles_step to start a
// pile, and the flake's x to pick the column.
struct Landing {
  std::string key;
  float left = 0, right = 0, top = 0, x = 0;
};

bool is_floor_key(const std::string& k) { return k.rfind("floor", 0) == 0; }

void sky_step(WeatherState& w, WeatherHost& h, float dt) {
  const float now = h.now();
  const life::CharacterMotion& m = h.motion();
  const float head_x = m.x + 75, head_y = m.y + 28;
  const auto& displays = h.displays();
  const WindowList& windows = h.windows();
  std::vector<Vec2> splashes;
  bool popped = false;
  // Moves one particle and tells whether it stays. Splashes are collected aside because w.sky must
  // not grow while erase_if walks it.
  auto keep = [&](SkyParticle& p) {
    p.phase += 2 * dt;
    float sway = 0;
    if (p.kind == SkyParticleKind::bubble || p.kind == SkyParticleKind::balloon) sway = 18 * std::sin(p.phase);
    if (p.kind == SkyParticleKind::confetti) sway = 40 * std::sin(p.phase);
    const float old_y = p.y;
    p.x += dt * (p.vx + sway);
    p.y += dt * p.vy;
    if (now - p.born > p.life) return false;
    auto splash = [&](Vec2 at) {
      if (splashes.size() < kSplashesPerFrame) splashes.push_back(at);
    };
    switch (p.kind) {
      case SkyParticleKind::raindrop: {
        for (const WindowInfo& win : windows) {
          // Comparing the heights before and after the move catches a drop that crosses the edge
          // within one frame; at 900 a second and 1/60 s it falls 15 points.
          if (win.x < p.x && p.x < win.x + win.width && old_y < win.y && win.y <= p.y) {
            splash({p.x, win.y});
            return false;
          }
        }
        if (const ScreenRect* d = display_containing(displays, p.x); d && p.y >= d->usable_bottom) {
          splash({p.x, d->usable_bottom});
          return false;
        }
        return true;
      }
      case SkyParticleKind::bubble:
        if (std::hypot(p.x - head_x, p.y - head_y) < 22) {
          popped = true;
          return false;
        }
        return p.y > -200;
      default: return p.y > -200;
    }
  };
  std::erase_if(w.sky, [&](SkyParticle& p) { return !keep(p); });
  for (Vec2 s : splashes) {
    if (w.sky.size() >= kSkyCap) break;
    SkyParticle p{s.x, s.y, 0, 0, now, 0.3f, Color32::from_rgba_unmultiplied(124, 152, 189, 210), 0,
                  SkyParticleKind::splash};
    p.phase = 6.3f * draw(h);
    w.sky.push_back(p);
  }
  // One flag serves the whole step, so several bubbles popped together make a single sound.
  if (popped) {
    h.play_effect("pop", 0.3f);
    if (draw(h) < 0.3f) h.say_casually("Pop!");
  }
}

std::vector<Landing> drifter_step(WeatherState& w, WeatherHost& h, float dt, const std::vector<WindowTop>& tops) {
  const float now = h.now();
  const auto& displays = h.displays();
  std::vector<Landing> landings;
  auto keep = [&](Drifter& d) {
    // Only leaves get here, as snowflakes are removed on landing; a leaf lies still for 6 s and
    // then goes.
    if (d.landed) return now - *d.landed < 6;
    const bool snow = d.kind == DrifterKind::snowflake;
    d.phase += 1.6f * dt;
    const float old_y = d.y;
    d.x += dt * (d.vx + (snow ? 18.0f : 45.0f) * std::sin(d.phase));
    d.y += dt * d.vy;
    const ScreenRect* under = display_containing(displays, d.x);
    if (!under) return false;
    for (const WindowTop& t : tops) {
      if (t.left < d.x && d.x < t.right && old_y < t.top && t.top <= d.y) {
        if (snow) {
          landings.push_back({t.key, t.left, t.right, t.top, d.x});
          return false;
        }
        d.landed = now;
        d.y = t.top;
        return true;
      }
    }
    if (d.y < under->usable_bottom) return true;
    if (snow) {
      landings.push_back({floor_key(under->left), under->left, under->right, under->usable_bottom, d.x});
      return false;
    }
    d.y = under->usable_bottom;
    d.landed = now;
    return true;
  };
  std::erase_if(w.drifters, [&](Drifter& d) { return !keep(d); });
  return landings;
}

void piles_step(WeatherState& w, float dt, const std::vector<Landing>& landings, const std::vector<WindowTop>& tops) {
  for (const Landing& l : landings) {
    auto it = w.piles.find(l.key);
    if (it == w.piles.end()) {
      SnowPile p;
      p.key = l.key;
      // Rounds up and adds a spare column: a width of 10.5 columns gives 11 + 1 = 12.
      const auto n = sat_cast<std::size_t>(std::ceil((l.right - l.left) / kPileColumn)) + 1;
      p.columns.assign(std::min<std::size_t>(n, 100000), 0.0f);
      p.left = l.left;
      p.top = l.top;
      it = w.piles.emplace(l.key, std::move(p)).first;
    }
    SnowPile& p = it->second;
    const float f = is_floor_key(l.key) ? 4 : 1;
    // The column under the flake gains 0.35 and each neighbour 0.15, or 1.4 and 0.6 on a floor.
    // add ignores indexes outside the pile and caps a column at kPileMax.
    const auto k = static_cast<std::ptrdiff_t>(std::max(0.0f, std::floor((l.x - p.left) / kPileColumn)));
    auto add = [&](std::ptrdiff_t i, float v) {
      if (i < 0 || i >= static_cast<std::ptrdiff_t>(p.columns.size())) return;
      float& c = p.columns[static_cast<std::size_t>(i)];
      c = std::min(c + v, kPileMax);
    };
    if (k >= 1) add(k - 1, 0.15f * f);
    add(k, 0.35f * f);
    add(k + 1, 0.15f * f);
  }
  // A window pile goes once no visible top carries its key, so closing or moving the window
  // removes it. Floor piles have no top to match and leave only by melting.
  std::erase_if(w.piles, [&](const auto& kv) {
    if (is_floor_key(kv.first)) return false;
    return std::none_of(tops.begin(), tops.end(), [&](const WindowTop& t) { return t.key == kv.first; });
  });
  // Melting waits until no snowflake is in the air; a column of 0.35 is then gone in about 0.9 s.
  const bool snowing = std::any_of(w.drifters.begin(), w.drifters.end(),
                                   [](const Drifter& d) { return d.kind == DrifterKind::snowflake; });
  if (!snowing) {
    for (auto& [key, p] : w.piles)
      for (float& c : p.columns) c = std::max(0.0f, c - 0.4f * dt);
  }
  // Removing bare piles lets particles_step return early again.
  std::erase_if(w.piles, [](const auto& kv) {
    return std::all_of(kv.second.columns.begin(), kv.second.columns.end(), [](float c) { return c <= 0; });
  });
}

}  // namespace

// Landings feed the piles, so the drifters move first, and one set of tops serves both steps so
// that a new pile still finds its key. Piles alone keep the later steps running, which lets them
// melt after the last flake.
void particles_step(WeatherState& w, WeatherHost& h, float dt) {
  sky_step(w, h, dt);
  // The window tops are needed only while something drifts or lies on them.
  if (w.drifters.empty() && w.piles.empty()) return;
  const std::vector<WindowTop> tops = visible_window_tops(h.windows());
  const std::vector<Landing> landings = drifter_step(w, h, dt, tops);
  piles_step(w, dt, landings, tops);
}

}  // namespace zeppik::weather
