/*
 * Plays a fishing mini-game in which the character settles on a window ledge, or on top of a drawn
 * rock when no ledge suits, and casts into a pond beyond its end. Creating the game state lays out
 * seat and pond and starts the movement there. Each update then steps a phase machine from getting
 * there through casting, waiting, bite and, after a timely click, reeling, then back to casting
 * until the casts run out. FishingState carries everything between frames; posing and painting
 * only read it. Coordinates have y growing downward.
 */
#include "src/games/fishing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/mathx.h"
#include "src/acts/stage.h"
#include "src/games/catalogue.h"
#include "src/games/game_drawing.h"
#include "src/games/running.h"

namespace zeppik::games {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The chances add up to 1, which pick_catch relies on to cover its whole range. The row index is
// the catch kind stored in FishingState, and land_catch singles out row 4 for its colour and
// sound, so reordering rows changes behaviour elsewhere.
constexpr CatchKind kCatches[kCatchKinds] = {
    {"a minnow", 0.33f, 1, 1, "", false},
    {"a trout", 0.25f, 3, 3, "", false},
    {"a salmon", 0.15f, 5, 5, "What a beauty!", false},
    {"a pufferfish", 0.08f, 4, 4, "Ooh, spiky!", false},
    {"a GOLDEN fish", 0.04f, 20, 20, "WOW! A golden fish!", false},
    {"an old boot", 0.09f, 0, 0, "A boot? Who throws a boot in a pond?", true},
    {"a tin can", 0.06f, 0, 0, "Ew, a tin can.", true},
};

// An index past the end, as after a display is unplugged, falls back to the last display. The list
// must hold at least one display, because size() - 1 wraps around on an empty one.
const ScreenRect& display_of(GameHost& host, std::size_t i) {
  const auto& list = host.displays();
  return list[std::min(i, list.size() - 1)];
}

// The tip lies 62 in front of the hand and 48 above it, so it depends on the current facing.
Vec2 rod_tip(GameHost& host) { return host.hand_point() + Vec2{62 * host.facing(), -48}; }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

void cast(GameHost& host, FishingState& g, float t) {
  g.cast_from = rod_tip(host);
  g.phase = casting;
  g.phase_time = t;
  const float w = g.pond_right - g.pond_left;
  // The bobber lands between 30% and 88% of the pond's width from its left edge, whichever way the
  // character faces. In a pond 400 wide that is 120 to 352 from the left; the clamp below keeps it
  // 20 clear of both banks.
  const float x = g.pond_left + 0.3f * w + host.random() * (0.58f * w);
  g.bobber_target = {clamp_safe(x, g.pond_left + 20, g.pond_right - 20), g.water_y + 4};
}

// Closes the current cast, whether it caught something or not. casts_left includes the cast in
// progress, so a value of 1 on entry drops to 0 and ends the game, while 2 drops to 1 and casts
// again. A value of 0 stays there instead of wrapping.
void next_cast(GameHost& host, GameSession& s, FishingState& g, float t) {
  const uint32_t before = g.casts_left;
  if (g.casts_left > 0) --g.casts_left;
  if (before < 2) {
    g.phase = done;
    finish_game(host, s);
    if (g.best_catch != kNoCatch)
      host.say_line(std::to_string(s.score) + " points! Best catch: " + std::string(kCatches[g.best_catch].name) + ".");
    return;
  }
  cast(host, g, t);
}

void land_catch(GameHost& host, GameSession& s, FishingState& g, float t) {
  const uint8_t k = g.catch_kind < kCatchKinds ? g.catch_kind : 0;
  const CatchKind& c = kCatches[k];
  s.score += c.points;
  ++g.caught;
  // The sentinel is tested first because it is not a row to look up. Only a strictly higher grade
  // replaces the best catch, so the earlier of two equals stays: a boot followed by a tin can
  // leaves the boot.
  if (g.best_catch == kNoCatch || c.grade > kCatches[g.best_catch].grade) g.best_catch = k;
  const Vec2 tip = rod_tip(host);
  const std::string name = capitalise_first(c.name);
  const bool golden = k == 4;
  s.popups.push_back({c.junk ? name + "..." : name + "! +" + std::to_string(c.points), tip.x, tip.y - 20, t,
                      golden ? Color32::rgb(255, 215, 60) : Color32::rgb(255, 255, 255)});
  if (!c.line.empty()) host.say_casually(std::string(c.line));
  host.play_effect(golden ? "Hero" : "Pop", 0.3f);
  next_cast(host, s, g, t);
}

class FishingGame final : public CatalogueGame {
 public:
  using CatalogueGame::CatalogueGame;

  std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const override {
    const ScreenRect& d = display_of(host, host.current_display());
    // This floor level, 5 above the usable bottom, is computed the same way in choose_fishing_spot
    // and paint_game, and the three must agree for pond and rock to line up.
    const float fy = d.usable_bottom - 5;
    const Vec2 box = host.box();
    const float c = box.x + 75;
    auto g = std::make_unique<FishingState>();
    float u, near_end, E;
    if (const auto spot = choose_fishing_spot(host.windows(), d, c)) {
      // u is +1 for facing right and -1 for left. Multiplying offsets by it lets one set of
      // formulas serve both directions.
      u = spot->facing;
      E = spot->end;
      g->spot = GameLedge{spot->left, spot->right, spot->top};
      host.set_perch(g->spot);
      // The hop aims 12 back from the ledge's end. The target is a box position, so 75 is taken
      // off to centre the character there and 165 to lift the box above the ledge.
      const float T = E - 12 * u;
      host.start_hop({T - 75, spot->top - 165});
      near_end = E + 40 * u;
      g->on_rock = false;
    } else {
      // Without a ledge, the character faces the middle of the display, the side with more room
      // for a pond.
      u = (d.left + d.right) / 2 > c ? 1.0f : -1.0f;
      host.set_facing(u);
      // The rock is 130 wide and starts 16 in front of the character. With c = 500 facing right it
      // spans 516 to 646, and the pond begins at 650.
      const float v = c + 16 * u, t = v + 130 * u;
      g->rock_left = std::min(v, t);
      g->rock_right = std::max(v, t);
      g->rock_top = fy - 250;
      g->spot = GameLedge{g->rock_left, g->rock_right, g->rock_top};
      // The rock does not become the perch yet; update_game sets it once the climb nears the top.
      host.set_perch(std::nullopt);
      host.start_climb();
      g->climb_target = {t - 12 * u - 75, fy - 250 - 165};
      near_end = t + 4 * u;
      E = t;
      g->on_rock = true;
    }
    // The pond reaches up to 460 past the seat's end but stops 10 short of the display's edge. A
    // ledge ending at 800 and facing right gives a pond from 840 to 1260 if the display is wide
    // enough; facing left, min and max below put the ends back in left-to-right order.
    const float F = clamp_safe(E + 460 * u, d.left + 10, d.right - 10);
    g->pond_left = std::min(near_end, F);
    g->pond_right = std::max(near_end, F);
    g->water_y = fy - 26;
    g->bobber = {(g->pond_left + g->pond_right) / 2, g->water_y};
    g->facing = u;
    for (int i = 0; i < 5; ++i) {
      PondFish f;
      f.along = host.random();
      f.depth = 0.2f + 0.7f * host.random();
      f.speed = 80 * host.random() - 40;
      f.size = 0.7f + 0.6f * host.random();
      g->fish.push_back(f);
    }
    return g;
  }

  std::optional<std::string> status_text(GameHost&, const GameOwnState& state) const override {
    return "Casts left " + std::to_string(own_state_as<FishingState>(state).casts_left);
  }

  bool drives_character(GameHost& host, const GameOwnState& state) const override {
    const uint8_t m = host.motion_state();
    return own_state_as<FishingState>(state).phase == getting_there && (m == 0 || m == 12 || m == 13 || m == 14);
  }

  void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect&, float dt) const override {
    FishingState& g = own_state_as<FishingState>(state);
    const float t = host.now();
    for (PondFish& f : g.fish) {
      // Speed is in distance per second while along is a fraction of the width, hence the
      // division; at speed 40 in a pond 420 wide a fish moves about 0.095 per second. The lower
      // bound of 1 prevents dividing by zero.
      f.along += f.speed / std::max(g.pond_right - g.pond_left, 1.0f) * dt;
      if (f.along < 0 || f.along > 1) {
        f.along = std::clamp(f.along, 0.0f, 1.0f);
        f.speed = -f.speed;
      }
    }
    // Clicks are counted and cleared on each update whatever the phase, so one made during casting
    // or reeling cannot linger and count as a reaction to a later bite.
    const std::size_t n = s.clicks.size();
    s.clicks.clear();
    // phase_time has two meanings: in casting and reeling it is when the phase began, in waiting
    // and bite it is the deadline at which the phase ends.
    switch (g.phase) {
      case getting_there:
        if (g.on_rock && host.motion_state() == 12) {
          // Smaller y is higher, so this waits until the top of the character's box is at least 8
          // above the rock's top.
          if (host.box().y <= g.rock_top - 8) {
            host.set_perch(g.spot);
            host.start_pull_up(g.climb_target);
          }
        } else if (host.motion_state() == 0) {
          host.set_motion(motion::game, 10);
          // Facing must be set before the cast, which records the rod tip as the start of the
          // bobber's flight.
          host.set_facing(g.facing);
          cast(host, g, t);
          host.say_casually("Perfect spot. Shh...");
        }
        break;
      case casting:
        if (t - g.phase_time > 0.7f) {
          g.bobber = g.bobber_target;
          g.phase = waiting;
          // The bite comes 1.8 to 5 seconds after the splash.
          g.phase_time = t + 1.8f + 3.2f * host.random();
          s.bursts.push_back({g.bobber.x, g.bobber.y, t, Color32::rgb(200, 230, 255), false});
          host.play_effect("Bottle", 0.15f);
        }
        break;
      case waiting:
        // An early click costs no cast, but it restarts the wait with a fresh 2.5 to 4.5 seconds.
        if (n > 0) {
          s.popups.push_back({"Too early!", g.bobber.x, g.bobber.y, t, Color32::rgb(255, 200, 120)});
          g.phase_time = t + 2.5f + 2 * host.random();
        } else if (t > g.phase_time) {
          g.phase = bite;
          g.phase_time = t + bite_window(g.casts_left);
          s.bursts.push_back({g.bobber.x, g.bobber.y, t, Color32::rgb(160, 210, 255), false});
          host.set_scared_until(t + 0.5f);
          host.play_effect("Pop", 0.3f);
        }
        break;
      case bite:
        // The click is tested before the deadline, so one arriving in the very update that passes
        // the deadline still hooks the fish. What was hooked is drawn at random here and stays
        // fixed through reeling, when it is painted and then scored.
        if (n > 0) {
          g.catch_kind = pick_catch(host.random());
          g.phase = reeling;
          g.phase_time = t;
          host.set_motion(motion::game, 0);
          host.play_effect("Submarine", 0.15f);
        } else if (t > g.phase_time) {
          s.popups.push_back({"It got away!", g.bobber.x, g.bobber.y, t, Color32::rgb(255, 200, 120)});
          next_cast(host, s, g, t);
        }
        break;
      case reeling:
        if (t - g.phase_time > 0.9f) land_catch(host, s, g, t);
        break;
      default: break;
    }
  }

  figure::Pose game_pose(GameHost& host, const GameSession&, const GameOwnState& state, float tau) const override {
    const FishingState& g = own_state_as<FishingState>(state);
    // The pull on the rod, h, stays at 1 until tau reaches 0.3 and eases to 0 by 0.8; outside
    // reeling it is 0. It leans the body back and raises the arms, taking the first shoulder from
    // 1.15 to 1.85 at full pull.
    const float h = g.phase == reeling ? 1 - smoothstep01(2 * (tau - 0.3f)) : 0.0f;
    const float sw = 0.12f * std::sin(1.7f * host.now());
    figure::Pose p{};
    p.hip_y = 160;
    p.body_x = -4;
    p.lean = -0.2f * h - 0.05f;
    p.chest = 0;
    p.leg1_hip = 1.45f + sw, p.leg1_knee = 1.35f + sw;
    p.leg2_hip = 1.35f - sw, p.leg2_knee = 1.4f - sw;
    p.arm1_shoulder = 1.15f + 0.7f * h, p.arm1_elbow = 0.5f - 0.3f * h;
    p.arm2_shoulder = 0.95f + 0.7f * h, p.arm2_elbow = 0.6f - 0.3f * h;
    p.hand1_shape = 1, p.hand2_shape = 1;
    return p;
  }

  void paint_game(GameHost& host, Painter& p, const GameSession& s, const GameOwnState& state,
                  const PointMapping& map) const override {
    const FishingState& g = own_state_as<FishingState>(state);
    const float t = host.now();
    const float fy = display_of(host, s.display).usable_bottom - 5;
    const float w = g.pond_right - g.pond_left;
    // The pond and its surface.
    p.rect_filled(map({g.pond_left, g.water_y}), map({g.pond_right, fy + 2}), 10,
                  Color32::from_rgba_unmultiplied(40, 93, 140, 170));
    std::vector<Vec2> surface;
    for (int i = 0; i <= 40; ++i) {
      // The wave's phase depends on x as well as time, so the ripples travel along the surface
      // instead of the whole line rising and falling together.
      const float x = g.pond_left + static_cast<float>(i) * w / 40;
      surface.push_back(map({x, g.water_y + 1.5f * std::sin(2 * t + 0.05f * x)}));
    }
    p.line(std::move(surface), {2, Color32::from_rgba_unmultiplied(173, 188, 200, 200)});
    // Fish shadows.
    const Color32 shadow = Color32::from_rgba_unmultiplied(7, 18, 32, 90);
    for (const PondFish& f : g.fish) {
      // Fish keep 20 away from both banks. Only the centre goes through the mapping; body and tail
      // are sized directly in drawing points.
      const Vec2 c = map({g.pond_left + 20 + (w - 40) * f.along, g.water_y + 6 + (fy - g.water_y - 10) * f.depth});
      const float dir = f.speed >= 0 ? 1.0f : -1.0f, a = 9 * f.size, b = 3.5f * f.size;
      std::vector<Vec2> body;
      for (int k = 0; k < 12; ++k) {
        const float th = static_cast<float>(k) * 2 * kPi / 12;
        body.push_back({c.x + a * std::cos(th), c.y + b * std::sin(th)});
      }
      p.convex_polygon(std::move(body), shadow, {});
      // The tail trails behind the swimming direction, so it flips when update_game reverses the
      // fish at a bank.
      p.convex_polygon({{c.x - dir * 0.8f * a, c.y}, {c.x - dir * 1.5f * a, c.y - b}, {c.x - dir * 1.5f * a, c.y + b}},
                       shadow, {});
    }
    if (g.on_rock) paint_fishing_rock(p, map, g.rock_left, g.rock_right, g.rock_top, fy, g.facing);
    if (g.phase == getting_there) return;
    const Vec2 grip = host.hand_point(), tip = rod_tip(host);
    p.line_segment(map(grip), map(tip), {2.5f, Color32::rgb(120, 80, 45)});
    if (g.phase == done) return;
    const Color32 line_colour = Color32::rgb(230, 230, 230);
    if (g.phase == reeling) {
      // The 0.9 seconds must match the reeling time in update_game, or the catch would stop short
      // of the rod tip or wait there. The sine lifts its path by 90 halfway and by nothing at
      // either end.
      const float q = std::clamp((t - g.phase_time) / 0.9f, 0.0f, 1.0f);
      const Vec2 at = lerp(g.bobber, tip, smoothstep01(q)) - Vec2{0, 90 * std::sin(kPi * q)};
      p.line_segment(map(tip), map(at), {1, line_colour});
      const Vec2 m = map(at);
      paint_catch(p, g.catch_kind, m.x, m.y + 14, 0.4f * std::sin(18 * t), g.facing);
      return;
    }
    Vec2 bob;
    if (g.phase == casting) {
      // This 0.7 likewise matches the casting time in update_game, so the bobber arrives at its
      // target just as the phase changes.
      const float q = std::clamp((t - g.phase_time) / 0.7f, 0.0f, 1.0f);
      bob = lerp(g.cast_from, g.bobber_target, q) - Vec2{0, 120 * std::sin(kPi * q)};
    } else if (g.phase == waiting) {
      bob = g.bobber + Vec2{0, 1.5f * std::sin(2.5f * t)};
    } else {
      bob = g.bobber + Vec2{1.5f * std::sin(30 * t), 6};
    }
    const Vec2 a = map(tip), c = map(bob);
    // The fishing line is a quadratic curve whose control point hangs 25 below the midpoint of tip
    // and bobber. The curve goes only half way towards it, so the line sags by 12.5 in the middle.
    const Vec2 mid = (a + c) * 0.5f + Vec2{0, 25};
    std::vector<Vec2> curve;
    for (int i = 0; i <= 16; ++i) {
      const float u = static_cast<float>(i) / 16;
      curve.push_back(a * ((1 - u) * (1 - u)) + mid * (2 * u * (1 - u)) + c * (u * u));
    }
    p.line(std::move(curve), {1, line_colour});
    p.circle_filled(c, 5, Color32::rgb(255, 255, 255));
    p.circle_filled(c - Vec2{0, 2}, 5, Color32::rgb(230, 50, 50));
    p.line_segment(c - Vec2{0, 7}, c - Vec2{0, 12}, {1.5f, Color32::rgb(60, 60, 60)});
    if (g.phase == bite) {
      const Vec2 box = host.box();
      p.text(map({box.x + 75, box.y + 2}), TextAlign::CenterTop, "!", 28, Color32::rgb(255, 80, 60), true);
    }
  }
};

const GameIdentity& fishing_identity() {
  // The number must equal the one fishing_spot compares with the session's game.
  static const GameIdentity id{.number = 4,
                               .title = "Fishing",
                               .help = "Wait for the bobber to dip, then click to reel it in! (Esc to quit)",
                               .intro = "Gone fishing! Let me find a good spot...",
                               .chat_lines = {"Gone fishing!", "Let's catch a big one!"},
                               .best_key = "fish_best",
                               .lives = 0,
                               .end_line = "Nice fishing!"};
  return id;
}

}  // namespace

const CatchKind& catch_kind(uint8_t kind) { return kCatches[kind < kCatchKinds ? kind : 0]; }

// Walks the table, taking each chance off r until one exceeds what is left. For r = 0.6, the
// minnow leaves 0.27 and the trout 0.02, which is below the salmon's 0.15, so the result is 2. If
// rounding lets r outlast every row, the result is the minnow.
uint8_t pick_catch(float r) {
  for (uint8_t k = 0; k < kCatchKinds; ++k) {
    if (kCatches[k].chance > r) return k;
    r -= kCatches[k].chance;
  }
  return 0;
}

// Seconds allowed for reacting to a bite, shrinking by 0.02 with each cast used: 0.85 with ten or
// more casts left, 0.67 on the last one.
float bite_window(uint32_t casts_left) {
  const float used = 10 - static_cast<float>(std::min<uint32_t>(casts_left, 10));
  return std::max(0.85f - 0.02f * used, 0.6f);
}

// Picks the ledge end nearest to c, or nothing, in which case the caller builds a rock. A ledge
// must be more than 220 above the floor and over 120 wide, with more than 320 of display beyond
// the end in question. On a display from 0 to 1440, a ledge from 500 to 900 offers both ends; with
// c = 600 the left one wins at distance 100, facing -1. On a tie the earlier offer stays.
std::optional<FishingSpot> choose_fishing_spot(const WindowList& windows, const ScreenRect& d, float c) {
  const float fy = d.usable_bottom - 5;
  std::optional<FishingSpot> best;
  const auto offer = [&](const acts::FreeLedge& l, float end, float facing) {
    if (!best || std::abs(end - c) < std::abs(best->end - c)) best = FishingSpot{end, facing, l.top, l.left, l.right};
  };
  for (const acts::FreeLedge& l : acts::free_ledges(windows, d)) {
    if (!(fy - l.top > 220 && l.right - l.left > 120)) continue;
    if (d.right - l.right > 320) offer(l, l.right, 1);
    if (l.left - d.left > 320) offer(l, l.left, -1);
  }
  return best;
}

const Game& fishing_game() {
  static const FishingGame g(fishing_identity());
  return g;
}

// Gives the seat of a running fishing session, and nothing for another game, a session without
// state or a state of another type.
std::optional<GameLedge> fishing_spot(const GameSession& s) {
  if (s.game != 4 || !s.state) return std::nullopt;
  const auto* g = dynamic_cast<const FishingState*>(s.state.get());
  if (!g) return std::nullopt;
  return g->spot;
}

}  // namespace zeppik::games
