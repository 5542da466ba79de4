/*
 * Runs a timed game in which figures pop out from the floor and from the edges of real windows and
 * are hit by clicking. Each frame the update may place a new figure, then plays the queued clicks
 * against those that are out, then drops the ones whose time is up. Position is not stored but
 * worked out from the clock, so hit testing and painting agree on where a head is. Each figure
 * carries a clip rectangle that hides the part still behind its edge, and clicks respect it too.
 * The last swing's time and point, kept in BonkState, drive the facing, the arm and the mallet.
 */
#include "src/games/bonk.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "platform/mathx.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/figure.h"
#include "src/games/catalogue.h"
#include "src/games/game_drawing.h"
#include "src/games/running.h"

namespace zeppik::games {

// The share of the way out, from 0 to 1: it rises over 0.15 seconds from appear_at and falls over
// 0.15 seconds from gone_at().
float BonkBandit::out(float t) const {
  return smoothstep01((t - appear_at) / 0.15f) * (1 - smoothstep01((t - gone_at()) / 0.15f));
}

Vec2 BonkBandit::position(float t) const { return hidden_pos + (shown_pos - hidden_pos) * out(t); }

Vec2 BonkBandit::head(float t) const {
  const Vec2 p = position(t);
  // The same offsets are subtracted in place_bandit, so the x chosen there is exactly where the
  // head comes up.
  return {p.x + 75 + 3.5f * facing, p.y + 41};
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Look& bandit_look(bool is_max) {
  static const Look bandit = [] {
    Look l;
    l.skin = Colour{232, 182, 140, 255};
    l.hair_colour = Colour{35, 28, 22, 255};
    l.top_colour = Colour{32, 32, 38, 255};
    l.bottom_colour = Colour{40, 40, 46, 255};
    l.shoe_colour = Colour{20, 20, 20, 255};
    l.jacket_colour = Colour{70, 100, 150, 255};
    l.top_kind = TopKind::Striped;
    l.hair_style = HairStyle::Buzz;
    l.mask = true;
    return l;
  }();
  static const Look max = [] {
    Look l;
    l.skin = Colour{224, 172, 130, 255};
    l.hair_colour = Colour{225, 190, 90, 255};
    l.top_colour = Colour{70, 160, 90, 255};
    l.bottom_colour = Colour{90, 70, 50, 255};
    l.shoe_colour = Colour{30, 30, 30, 255};
    l.jacket_colour = Colour{70, 100, 150, 255};
    l.top_kind = TopKind::TShirt;
    l.hair_style = HairStyle::Short;
    return l;
  }();
  return is_max ? max : bandit;
}

bool inside_widened(const WindowInfo& w, Vec2 p) {
  return p.x >= w.x - 2 && p.x <= w.x + w.width + 2 && p.y >= w.y - 2 && p.y <= w.y + w.height + 2;
}
// Treats windows earlier in the list as lying in front, so the list must run from front to back.
bool covered_by_earlier(const std::vector<const WindowInfo*>& list, std::size_t i, Vec2 p) {
  for (std::size_t j = 0; j < i; ++j)
    if (inside_widened(*list[j], p)) return true;
  return false;
}

// n must be at least 1, since n - 1 would wrap. A random value of exactly 1 is brought back to the
// last index.
std::size_t pick_index(float u, std::size_t n) { return std::min(static_cast<std::size_t>(std::max(u, 0.0f) * static_cast<float>(n)), n - 1); }

// Where the next bandit comes from, or nothing when no try found room.
std::optional<BonkBandit> place_bandit(GameHost& host, const ScreenRect& d, float c) {
  const float left = d.left, right = d.right, top = d.usable_top, floor = d.usable_bottom - 5;
  std::vector<const WindowInfo*> candidates;
  // Only sideways overlap with the display is asked for here; the height is checked for each place
  // tried. The order is kept, as covered_by_earlier depends on it.
  for (const WindowInfo& w : host.windows())
    if (w.x < right && w.x + w.width > left) candidates.push_back(&w);
  const auto floor_x = [&](float u) { return left + 60 + u * (right - left - 120); };
  const auto facing = [&] { return host.random() < 0.5f ? 1.0f : -1.0f; };
  BonkBandit b;
  const auto floor_bandit = [&](float x) {
    const float f = facing();
    // The head lies 41 below the position. With the floor at 1000 it hides at 1020, below the
    // clip's bottom edge, and comes up to 970.
    b.hidden_pos = {x - 75 - 3.5f * f, floor - 21};
    b.shown_pos = {x - 75 - 3.5f * f, floor - 71};
    b.clip_left = d.left, b.clip_top = d.top, b.clip_right = d.right, b.clip_bottom = floor;
    b.facing = f;
    return b;
  };
  if (candidates.empty()) {
    for (int i = 0; i < 12; ++i) {
      // Without windows just the floor is left. A place closer than 120 to the character is
      // refused, and twelve failures mean no bandit this time.
      const float x = floor_x(host.random());
      if (std::abs(x - c) >= 120) return floor_bandit(x);
    }
    return std::nullopt;
  }
  const std::size_t count = candidates.size();
  for (int i = 0; i < 12; ++i) {
    // k picks the kind of place: 25% floor, 37% a window's top edge, the rest a window's side. u
    // serves either as the place along the floor or as the choice of window.
    const float k = host.random(), u = host.random();
    if (k < 0.25f) {
      const float x = floor_x(u);
      if (std::abs(x - c) >= 120) return floor_bandit(x);
      continue;
    }
    const std::size_t n = pick_index(u, count);
    const WindowInfo& w = *candidates[n];
    if (k < 0.62f) {
      if (w.width < 120) continue;
      const float x = w.x + 50 + host.random() * (w.width - 100);
      // The point just inside the top edge must be uncovered, or the bandit would rise from an
      // edge the user cannot see. The edge also has to be more than 69 below the usable top, which
      // leaves room for the figure.
      if (!(left + 20 < x && x < right - 20 && w.y + 1 > top + 70 && !covered_by_earlier(candidates, n, {x, w.y + 1})))
        continue;
      const float f = facing();
      b.hidden_pos = {x - 75 - 3.5f * f, w.y - 21};
      // The head goes from 20 below the window's top edge to 26 above it, and the clip ends at the
      // edge.
      b.shown_pos = {x - 75 - 3.5f * f, w.y - 67};
      b.clip_left = w.x - 60, b.clip_top = d.top, b.clip_right = w.x + w.width + 60, b.clip_bottom = w.y;
      b.facing = f;
      return b;
    }
    if (w.height < 140) continue;
    const bool left_side = host.random() < 0.5f;
    const float dir = left_side ? -1.0f : 1.0f, e = left_side ? w.x : w.x + w.width;
    const float y = w.y + 50 + host.random() * (std::min(w.y + w.height - 60, floor - 60) - (w.y + 50));
    bool ok = y > top + 70;
    // Both sides of the edge are tested: the inner point shows that the edge is visible, the outer
    // one that no window in front covers the place where the head comes out.
    for (const Vec2 q : {Vec2{e + 4 * dir, y}, Vec2{e - 4 * dir, y}})
      ok = ok && left + 20 < q.x && q.x < right - 20 && !covered_by_earlier(candidates, n, q);
    if (!ok) continue;
    // The head slides from 30 inside the edge to 18 outside. For a left edge at 500, dir is -1 and
    // the head goes from 530 to 482, while the clip ends at 500.
    b.hidden_pos = {e - 30 * dir - 75 - 3.5f * dir, y - 41};
    b.shown_pos = {e + 18 * dir - 75 - 3.5f * dir, y - 41};
    if (left_side)
      b.clip_left = d.left, b.clip_right = w.x;
    else
      b.clip_left = w.x + w.width, b.clip_right = d.right;
    // Cuts the figure off 30 below the head's centre, so it seems to lean out from behind the
    // window.
    b.clip_top = w.y, b.clip_bottom = std::min(y + 30, w.y + w.height);
    b.facing = dir;
    return b;
  }
  return std::nullopt;
}

void bonk_click(GameHost& host, GameSession& s, BonkState& g, Vec2 q, float t) {
  // Recorded even when nothing is hit, so a miss still swings the mallet.
  g.swing_at = t;
  g.swing_point = q;
  for (BonkBandit& b : g.bandits) {
    // A target has to be more than 40% out and not yet hit, with its visible head within 26 of the
    // click. The first match ends the function, so one click hits at most one.
    if (b.hit || b.out(t) <= 0.4f) continue;
    const Vec2 h = b.head(t);
    if (std::hypot(h.x - q.x, h.y - q.y) >= 26 || !b.clip_contains(h)) continue;
    b.hit = 1;
    b.hit_at = t;
    // Uses the rise alone, without the fall back, so a hit on a retreating bandit still shows its
    // text where the head came up.
    const float rise = smoothstep01((t - b.appear_at) / 0.15f);
    const Vec2 at{b.hidden_pos.x + (b.shown_pos.x - b.hidden_pos.x) * rise + 75 + 3.5f * b.facing,
                  b.hidden_pos.y + (b.shown_pos.y - b.hidden_pos.y) * rise + 41};
    if (b.is_max) {
      // The penalty stops at zero: 20 becomes 5, and 15 or less becomes 0. This branch returns
      // early, so Max never counts as a bonk.
      s.score = s.score > 15 ? s.score - 15 : 0;
      s.streak = 0;
      s.popups.push_back({"Ow! Hey, it's me!", at.x, at.y, t, Color32::rgb(255, 140, 120)});
      host.play_effect("Basso", 0.3f);
      host.say_casually("Not Max!");
      return;
    }
    ++s.streak;
    ++s.hits;
    ++g.bonks;
    // The streak already includes this hit. The 5 and 2 repeat streak_step and streak_cap in
    // bonk_identity and should change with them.
    const uint32_t m = stepped_multiplier(s.streak, 5, 2);
    const bool quick = t - b.appear_at < 0.5f;
    const uint32_t points = (quick ? 15 : 10) * m;
    s.score += points;
    std::string text = quick ? "Quick! +" : "+";
    text += std::to_string(points);
    if (s.streak >= 5) text += " x" + std::to_string(m);
    s.popups.push_back({std::move(text), at.x, at.y - 30, t, Color32::rgb(255, 230, 120)});
    s.bursts.push_back({at.x, at.y, t, Color32::rgb(255, 220, 90), false});
    host.play_effect("Pop", 0.35f);
    host.set_motion(motion::game, 0);
    if (host.random() < 0.2f) {
      static constexpr const char* lines[4] = {"Bonk!", "Got one!", "Nice whack!", "Ha!"};
      host.say_casually(lines[pick_index(host.random(), 4)]);
    }
    return;
  }
}

class BonkGame final : public CatalogueGame {
 public:
  using CatalogueGame::CatalogueGame;

  std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const override {
    auto g = std::make_unique<BonkState>();
    g->next_spawn_at = host.now() + 1.5f;
    g->ends_at = host.now() + 45;
    return g;
  }

  std::optional<std::string> status_text(GameHost& host, const GameOwnState& state) const override {
    const BonkState& g = own_state_as<BonkState>(state);
    // Rounding up keeps the display above 00 until the time has run out; 8.2 seconds left shows as
    // 0:09.
    const int left = sat_cast<int>(std::ceil(std::max(g.ends_at - host.now(), 0.0f)));
    std::string secs = std::to_string(left);
    if (secs.size() < 2) secs.insert(0, 1, '0');
    return "0:" + secs + " left";
  }

  void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect& d,
                   float) const override {
    BonkState& g = own_state_as<BonkState>(state);
    const float t = host.now();
    if (s.finished) {
      g.bandits.clear();
      return;
    }
    // Checked before the clicks, so a click arriving after the end scores nothing.
    if (t > g.ends_at) {
      finish_game(host, s);
      return;
    }
    // Facing: the swing, else the nearest bandit out, else the pointer.
    const float c = host.box().x + 75;
    std::optional<float> target;
    // The 0.34 seconds is also the swing's length in game_pose, so the character does not turn
    // away mid-swing.
    if (t - g.swing_at < 0.34f) {
      target = g.swing_point.x;
    } else {
      // Infinity is passed in as the fallback, so a result that is not finite means no bandit to
      // look at.
      const float x = bandit_target_x(g.bandits, t, t, c, std::numeric_limits<float>::infinity());
      if (std::isfinite(x))
        target = x;
      else if (const auto p = host.pointer())
        target = p->x;
    }
    // Targets within 24 of the centre are ignored, which keeps the character from flipping back
    // and forth.
    if (target && std::abs(*target - c) > 24) host.set_facing(*target > c ? 1.0f : -1.0f);
    // A new bandit.
    if (t > g.next_spawn_at && g.bandits.size() < 3) {
      const float r1 = host.random(), r2 = host.random();
      const float L = static_cast<float>(s.level);
      if (auto b = place_bandit(host, d, c)) {
        b->is_max = r2 < 0.13f;
        // Higher levels hide sooner. At level 1 the stay is 1.23 seconds varied by 15% either way;
        // from level 10 the base stays at 0.6.
        b->stay = std::max(1.3f - 0.07f * L, 0.6f) * (0.85f + 0.3f * r1);
        b->appear_at = t;
        g.bandits.push_back(*b);
      }
      // Set even when no place was found, so a failed try waits a full interval instead of
      // searching again next frame. At level 1 the wait is about 0.53 to 1.25 seconds.
      g.next_spawn_at = t + std::max(0.95f - 0.06f * L, 0.32f) * (0.6f + 0.8f * host.random());
    }
    // Swings.
    const std::vector<Vec2> clicks = std::move(s.clicks);
    // A moved-from vector has unspecified contents, so it is cleared to keep a click from being
    // played twice.
    s.clicks.clear();
    for (const Vec2 q : clicks) bonk_click(host, s, g, q, t);
    // Bandits that hid again unbonked break the streak (Max does not).
    for (const BonkBandit& b : g.bandits)
      if (b.expired(t) && !b.hit && !b.is_max) s.streak = 0;
    // Has to follow the streak check above, which still needs the expired entries.
    std::erase_if(g.bandits, [t](const BonkBandit& b) { return b.expired(t); });
    // Eight bonks make level 2, sixteen level 3. The new level first affects the next spawn.
    s.level = g.bonks / 8 + 1;
  }

  figure::Pose game_pose(GameHost& host, const GameSession&, const GameOwnState& state, float tau) const override {
    const BonkState& g = own_state_as<BonkState>(state);
    figure::Pose a{}, b{};
    a.hip_y = 105, a.chest = 2, a.arm1_shoulder = 0.1f, a.arm1_elbow = 0.3f, a.arm2_shoulder = -0.1f, a.arm2_elbow = 0.3f;
    b.hip_y = 100, b.chest = 2, b.arm1_shoulder = 2.8f, b.arm1_elbow = 0.3f, b.arm2_shoulder = 2.6f, b.arm2_elbow = 0.3f;
    const float w = smoothstep01(tau / 0.1f) * (1 - smoothstep01(tau / 0.6f));
    figure::Pose p = figure::blend_poses(a, b, w);
    const Vec2 box = host.box();
    if (const auto P = host.pointer()) {
      const float dx = std::clamp((P->x - (box.x + 75)) / 260, -1.0f, 1.0f);
      // Dividing by a negative number makes up positive. Up and down are then split because they
      // move the head by different amounts; a pointer 130 above the head gives 0.5 and adds 0.3 to
      // the pitch.
      const float dy = std::clamp((P->y - (box.y + 41)) / -260, -1.0f, 1.0f);
      const float up = std::max(dy, 0.0f), down = std::max(-dy, 0.0f);
      p.head_pitch += 0.6f * up - 0.35f * down;
      p.head_x += 3 * dx;
      p.head_y += -2.5f * up + 3 * down;
      p.lean += -0.1f * up + 0.06f * down;
    }
    const float e = host.now() - g.swing_at;
    if (e >= 0 && e < 0.34f) {
      const float sw = e / 0.34f;
      // The swing has three parts: raising until 30% of its time, striking until 55%, and
      // returning from 65% to the end.
      const float ka = smoothstep01(sw / 0.3f), kb = smoothstep01((sw - 0.3f) * 4), kc = smoothstep01((sw - 0.65f) / 0.35f);
      const Vec2 q{p.arm1_shoulder, p.arm1_elbow};
      // Each step starts from the one before, and the last leads back to q, so the arm leaves and
      // rejoins the underlying pose without a jump.
      const Vec2 v1 = q + (Vec2{3.45f, 0.7f} - q) * ka;
      const Vec2 v2 = v1 + (Vec2{1.05f, 0.08f} - v1) * kb;
      const Vec2 v3 = v2 + (q - v2) * kc;
      p.arm1_shoulder = v3.x, p.arm1_elbow = v3.y;
      p.hand1_shape = 1;
      p.lean += 0.14f * (1 - kc) * kb;
      p.chest += 3 * (1 - kc) * kb;
    }
    return p;
  }

  void paint_game(GameHost& host, Painter& p, const GameSession& s, const GameOwnState& state,
                  const PointMapping& map) const override {
    const BonkState& g = own_state_as<BonkState>(state);
    const float t = host.now();
    for (const BonkBandit& b : g.bandits) {
      const Vec2 lo = map({b.clip_left, b.clip_top}), hi = map({b.clip_right, b.clip_bottom});
      acts::paint_clipped(p, ClipRect{lo, hi}, [&] {
        figure::FigureParams params{bandit_look(b.is_max)};
        params.facing = b.facing;
        // Adding the appearance time gives bandits that came at different moments different
        // animation phases.
        params.time = t + b.appear_at;
        params.expression = b.hit ? 7 : b.is_max ? 5 : 0;
        const Vec2 at = map(b.position(t));
        const Vec2 h = figure::draw_figure(p, figure::neutral_pose, params, at.x, at.y, 150).head;
        // The mask is drawn over the finished figure, at the head point that draw_figure returns.
        if (!b.is_max) {
          p.convex_polygon(ellipse_points(h, b.facing, 0, 12), Color32::rgb(25, 25, 30), {});
          p.rect_filled({h.x - 14.5f, h.y - 6.5f}, {h.x + 14.5f, h.y - 2.5f}, 2, Color32::rgb(45, 45, 52));
        }
        if (b.hit) {
          for (int k = 0; k < 3; ++k) {
            // Three stars about a third of a turn apart circle on a flat ellipse above the head.
            const float a = 9 * (t - b.hit_at) + 2.1f * static_cast<float>(k);
            paint_star(p, Color32::rgb(255, 220, 70), h.x + 16 * std::cos(a), h.y + 5 * std::sin(a) - 16, 5, 0);
          }
        }
      });
    }
    if (s.finished) return;
    const float e = t - g.swing_at;
    // The mallet rests at -0.9, reaches 0.6 after 0.09 seconds and is back at 0.18, sooner than
    // the arm's swing ends.
    const float angle = e >= 0 && e < 0.18f ? -0.9f + 1.5f * std::sin(kPi * e / 0.18f) : -0.9f;
    paint_mallet(p, map(s.pointer), angle);
  }
};

const GameIdentity& bonk_identity() {
  static const GameIdentity id{.number = 2,
                               .title = "Bandit Bonk",
                               .help = "Bonk the bandits when they pop up. Not Max, though! (Esc to quit)",
                               .intro = "Bandit Bonk! Bonk 'em when they pop up!",
                               .chat_lines = {"Grab the mallet! Bandits incoming!", "Bandit Bonk! Bonk away!"},
                               .best_key = "whack_best",
                               .lives = 0,
                               .end_line = "Time's up!",
                               .streak_step = 5,
                               .streak_cap = 2};
  return id;
}

}  // namespace

const Game& bandit_bonk_game() {
  static const BonkGame g(bonk_identity());
  return g;
}

// The 2 has to equal the number in bonk_identity. The pointer is hidden for as long as paint_game
// draws the mallet in its place.
bool game_hides_pointer(const GameSession& s) { return s.game == 2 && s.finished == 0; }

}  // namespace zeppik::games
