/*
 * Runs and draws things that drop from the top of the screen, which the player either shoots or
 * catches by running beneath them. update_game spawns, moves and tests them in a fixed order and
 * removes the marked ones only near its end, so indexes into the falling list hold until then.
 * Hits, catches and misses change score, lives and streak in the GameSession, while speech and
 * sounds wait in a FrameOut for the last step. game_pose and paint_game then read that state
 * without changing it.
 */
#include "src/games/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "platform/mathx.h"
#include "src/games/catalogue.h"
#include "src/games/running.h"

namespace zeppik::games {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color32 kWhite = Color32::rgb(255, 255, 255);
constexpr Color32 kGold = Color32::rgb(255, 215, 70);
constexpr Color32 kGemColour = Color32::rgb(90, 220, 240);

// Premultiplied white has all four channels equal, so 150 gives (150, 150, 150, 150).
Color32 white_at(uint8_t a) { return Color32::rgba_premultiplied(a, a, a, a); }
Color32 at_alpha(Color32 c, float a) { return Color32::from_rgba_unmultiplied(c.r, c.g, c.b, sat_cast<uint8_t>(a)); }

struct Sound {
  // This is a view, so the characters must live until update_game plays the sound; string literals
  // do.
  std::string_view name;
  float volume;
};

// What one frame collects besides the record's own lists.
struct FrameOut {
  // Empty until something is said in the frame.
  std::optional<std::string> casual;
  std::vector<Sound> sounds;
  // The first line of a frame wins and later ones are dropped, so calls made earlier in
  // update_game have priority.
  void say(std::string_view line) {
    if (!casual) casual = std::string(line);
  }
};

// Projects p onto the line through a and b, then clamps t so that the nearest point stays on the
// segment. With p (0, 5), a (-10, 0) and b (10, 0), t is 200 / 400 = 0.5, the nearest point is (0,
// 0) and the result is 5. When a equals b, t is 0 and this is the plain distance to a, without a
// division by zero.
float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? (ap.x * ab.x + ap.y * ab.y) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const Vec2 q = a + ab * t;
  return std::hypot(p.x - q.x, p.y - q.y);
}

// Only balloons get a colour of their own in spawn; stars and coins share the gold.
Color32 thing_burst_colour(const FallingThing& t) {
  if (t.kind == balloon) return t.colour;
  if (t.kind == gem) return kGemColour;
  return kGold;
}

// Balloons and coins fall to the default and are worth m. Hearts and bombs do not get here,
// because took handles them first.
uint32_t thing_points(const FallingThing& t, uint32_t m) {
  switch (t.kind) {
    case star: return 3 * m;
    case gem: return 5 * m;
    default: return m;
  }
}

// A scoring hit or catch of a star, coin, gem or balloon with multiplier m.
void score_thing(GameHost& host, GameSession& s, const FallingThing& t, uint32_t m, FrameOut& out, bool shot) {
  const uint32_t points = thing_points(t, m);
  s.score += points;
  const float now = host.now();
  s.bursts.push_back({t.x, t.y, now, thing_burst_colour(t), false});
  std::string text = "+";
  text += std::to_string(points);
  // The number shown already includes the multiplier: a gem at m = 2 reads "+10 x2", not ten
  // doubled again.
  if (m != 1) {
    text += " x";
    text += std::to_string(m);
  }
  s.popups.push_back({std::move(text), t.x, t.y, now, kWhite});
  if (shot) {
    out.sounds.push_back({t.kind == star ? "Glass" : "Pop", 0.3f});
    // took has already counted this hit in the streak. Testing for equality says the line once per
    // climb, and again only after the streak has been reset.
    if (s.streak == 10) out.say("Ten in a row!");
    if (s.streak == 20) out.say("Unstoppable!");
  } else {
    out.sounds.push_back({"Pop", 0.25f});
  }
}

// Several losses can fall in one frame, so the count stops at 0 instead of wrapping round. The
// streak ends even when no life is left to take.
void lose_life(GameSession& s) {
  if (s.lives > 0) --s.lives;
  s.streak = 0;
}

// Lives are tested for 0 only at the end of update_game, so a heart taken later in the same frame
// as the last loss keeps the game going.
void gain_life(GameSession& s) { s.lives = std::min<uint32_t>(s.lives + 1, 5); }

// Draws one thing and the time of the next. A single draw h is compared with rising thresholds, so
// each kind's chance is the width of its band and the order of the tests matters.
void spawn(GameHost& host, GameSession& s, SkyGameState& g, const ScreenRect& d) {
  const float L = static_cast<float>(s.level);
  float x;
  // Catching keeps each drop within 450 points of the last one, so the character has a chance to
  // run there; shooting may use the whole width.
  if (g.catch_mode)
    x = clamp_safe(g.last_spawn_x + 900 * host.random() - 450, d.left + 40, d.right - 40);
  else
    x = d.left + 40 + host.random() * ((d.right - 40) - (d.left + 40));
  const float h = host.random();
  // Hearts appear only at two lives or fewer. Their 0.04 is taken from the last band, since the
  // thresholds after it all shift by H.
  const float H = s.lives <= 2 ? 0.04f : 0.0f;
  // The shooting game has no bombs at level 1, which leaves 88% balloons and 12% stars while lives
  // are above two.
  const float B = g.catch_mode || s.level >= 2 ? 0.16f : 0.0f;
  FallingThing t;
  float u = 0;
  if (h < B) {
    t.kind = bomb, u = 105 + 14 * L, t.size = 13;
  } else if (g.catch_mode) {
    // With more than two lives the bands are bomb 0.16, heart 0, gem 0.08, coin 0.27 and star the
    // remaining 0.49.
    if (h < 0.16f + H)
      t.kind = heart, u = 90, t.size = 12;
    else if (h < 0.24f + H)
      t.kind = gem, u = 190 + 16 * L, t.size = 10;
    else if (h < 0.51f + H)
      t.kind = coin, u = 120 + 16 * L, t.size = 11;
    else
      t.kind = star, u = 120 + 16 * L, t.size = 11;
  } else {
    if (h < B + H)
      t.kind = heart, u = 90, t.size = 12;
    else if (h < B + H + 0.12f)
      t.kind = star, u = 150 + 15 * L, t.size = 11;
    else
      t.kind = balloon, u = 65 + 12 * L, t.size = 17;
  }
  if (t.kind == balloon) {
    static constexpr Color32 colours[5] = {Color32::rgb(235, 70, 70), Color32::rgb(70, 150, 235),
                                           Color32::rgb(80, 200, 110), Color32::rgb(250, 190, 50),
                                           Color32::rgb(190, 100, 230)};
    // The cap at 4 keeps the index inside the table even if the draw is exactly 1.
    t.colour = colours[std::min(sat_cast<int>(5 * host.random()), 4)];
  }
  t.x = x;
  // Starts with its lower edge on the usable top, so it slides into view.
  t.y = d.usable_top - t.size;
  // Speed varies by 15% either way: a level 1 balloon has u = 77 and falls at about 65 to 89
  // points a second.
  t.fall_speed = (0.85f + 0.3f * host.random()) * u;
  t.phase = 6 * host.random();
  g.falling.push_back(t);
  g.last_spawn_x = x;
  // The wait shrinks with the level down to a floor, which keeps it positive: catching starts at
  // 1.5 s and stops at 0.5 s from level 11, shooting starts at 1.16 s and stops at 0.35 s from
  // level 10. The line below then scales it by 0.7 to 1.3.
  const float interval = g.catch_mode ? std::max(1.6f - 0.1f * L, 0.5f) : std::max(1.25f - 0.09f * L, 0.35f);
  g.next_spawn_at = host.now() + (0.7f + 0.6f * host.random()) * interval;
}

// Turns the frame's clicks into shots and the character toward the pointer. Within 24 points of
// the centre the facing is left alone, so it does not flip back and forth.
void aim_and_fire(GameHost& host, GameSession& s, SkyGameState& g, FrameOut& out) {
  const bool playing = s.finished == 0;
  const Vec2 box = host.box();
  const float cx = box.x + 75;
  if (playing && std::abs(s.pointer.x - cx) > 24) host.set_facing(s.pointer.x < cx ? -1.0f : 1.0f);
  // The clicks are taken before the check for a finished game, so late ones are dropped instead of
  // piling up.
  const std::vector<Vec2> clicks = std::move(s.clicks);
  s.clicks.clear();
  if (!playing) return;
  const float now = host.now();
  const Vec2 gun{cx, box.y + 62};
  for (const Vec2 c : clicks) {
    // All clicks of a frame share one now, so at most one of them fires; the rest fail this test.
    if (now - g.last_shot_at < 0.16f) continue;
    const Vec2 d = c - gun;
    const float len = std::hypot(d.x, d.y);
    // So short an offset gives no steady direction and could divide by zero. Skipping before
    // last_shot_at is set means such a click does not use up the cooldown.
    if (len < 5) continue;
    g.last_shot_at = now;
    const Vec2 u = d * (1 / len);
    const Vec2 muzzle = gun + u * 59.5f;
    // The shot keeps its muzzle point because the flash is painted there after the shot has moved
    // on.
    g.shots.push_back({muzzle.x, muzzle.y, 1500 * u.x, 1500 * u.y, muzzle.x, muzzle.y, now});
    if (std::abs(d.x) > 4) host.set_facing(d.x < 0 ? -1.0f : 1.0f);
    host.set_motion(motion::game, 0);
    out.sounds.push_back({"Pop", 0.1f});
  }
}

// Moves the box toward the pointer by at most 950 points a second, and derives the running
// animation from the step really taken rather than from the distance still to go.
void run_under_pointer(GameHost& host, GameSession& s, SkyGameState& g, const ScreenRect& d, float dt) {
  const Vec2 box = host.box();
  const float target = clamp_safe(s.pointer.x, d.left + 25, d.right - 25);
  const float diff = target - (box.x + 75);
  const float limit = 950 * dt;
  const float step = clamp_safe(diff, -limit, limit);
  host.place_box({box.x + step, box.y});
  if (std::abs(diff) > 3) host.set_facing(diff < 0 ? -1.0f : 1.0f);
  // The share of full speed, from 0 to 1; a frame of zero length counts as standing still.
  const float want = dt > 0 ? std::min(std::abs(step) / dt / 950, 1.0f) : 0.0f;
  // Eases run_speed toward that share: at 1/60 s it closes a fifth of the gap. The cap at 1 stops
  // a long frame from overshooting.
  g.run_speed += std::min(12 * dt, 1.0f) * (want - g.run_speed);
  // The phase grows with distance, not time, so the feet keep pace with the ground: one full cycle
  // takes about 140 points.
  host.set_walk_phase(host.walk_phase() + 0.045f * std::abs(step));
}

class SkyGame final : public CatalogueGame {
 public:
  SkyGame(const GameIdentity& id, bool catch_mode) : CatalogueGame(id), catch_mode_(catch_mode) {}

  std::unique_ptr<GameOwnState> new_game_state(GameHost& host) const override {
    auto g = std::make_unique<SkyGameState>();
    g->next_spawn_at = host.now() + 1.2f;
    // The first catchable thing is placed relative to this, so it starts near the character.
    g->last_spawn_x = host.box().x + 75;
    g->catch_mode = catch_mode_;
    return g;
  }

  int32_t game_held_prop(const GameSession&, const GameOwnState& state) const override {
    return own_state_as<SkyGameState>(state).catch_mode ? kBasketProp : kToyGunProp;
  }

  // The numbered steps depend on their order. Hits come before catches and catches before the
  // floor, and each marks its thing in gone, so one thing is counted once even if it is shot on
  // the frame it lands.
  void update_game(GameHost& host, GameSession& s, GameOwnState& state, const ScreenRect& d,
                   float dt) const override {
    SkyGameState& g = own_state_as<SkyGameState>(state);
    FrameOut out;
    const bool playing = s.finished == 0;
    const float now = host.now();
    // 1. Aiming and shots.
    if (!g.catch_mode) aim_and_fire(host, s, g, out);
    // 2. New things; 3. running under the pointer.
    if (!playing) {
      // Once the game is finished the sky is emptied, but shots in flight still move and expire.
      g.falling.clear();
    } else {
      if (now >= g.next_spawn_at) spawn(host, s, g, d);
      if (g.catch_mode) run_under_pointer(host, s, g, d, dt);
    }
    // 4. The things move.
    for (FallingThing& t : g.falling) {
      t.phase += dt;
      float sway = 0;
      // Sway is a speed, so the swing's width is twice the amplitude over the rate: 2 * 30 / 1.7,
      // about 35 points for a balloon, and 2 * 120 / 3 = 80 for a star.
      if (t.kind == balloon) sway = 30 * std::sin(1.7f * t.phase);
      if (t.kind == star && !g.catch_mode) sway = 120 * std::sin(3 * t.phase);
      t.x += (t.vx + sway) * dt;
      t.y += t.fall_speed * dt;
      t.x = clamp_safe(t.x, d.left + t.size, d.right - t.size);
    }
    // 5. The shots move.
    for (Shot& sh : g.shots) {
      sh.x += sh.vx * dt;
      sh.y += sh.vy * dt;
    }
    // 6. Shot hits.
    std::vector<std::size_t> gone;
    std::vector<bool> shot_hit(g.shots.size(), false);
    for (std::size_t k = 0; k < g.shots.size(); ++k) {
      const Shot& sh = g.shots[k];
      // Tests the whole path of this frame, because a shot at 1500 covers 50 points in 1/30 s and
      // could jump over a star's hit circle, which is 32 across. A shot fired this frame starts
      // its path at the muzzle.
      const Vec2 a{sh.x - sh.vx * dt, sh.y - sh.vy * dt}, b{sh.x, sh.y};
      for (std::size_t i = 0; i < g.falling.size(); ++i) {
        const FallingThing& t = g.falling[i];
        if (segment_distance({t.x, t.y}, a, b) >= t.size + 5) continue;
        shot_hit[k] = true;
        // A second shot reaching a thing already hit is spent too, but scores nothing.
        const bool counted = std::find(gone.begin(), gone.end(), i) != gone.end();
        if (!counted) {
          gone.push_back(i);
          if (playing) took(host, s, t, out, true);
        }
        break;
      }
    }
    {
      std::size_t k = 0;
      // k is captured by reference and follows the shots in order, so the shots list must not
      // change between the hit test and this call.
      std::erase_if(g.shots, [&](const Shot&) { return shot_hit[k++]; });
    }
    // 7. Catches.
    if (g.catch_mode && playing) {
      const Vec2 c = host.hand_point() + Vec2{host.facing(), -12};
      for (std::size_t i = 0; i < g.falling.size(); ++i) {
        const FallingThing& t = g.falling[i];
        if (std::find(gone.begin(), gone.end(), i) != gone.end()) continue;
        const float dy = t.y - c.y;
        // For a star of size 11 the reach is 27.5 points to either side of the basket point. The
        // vertical window runs from one size above it to 14 below.
        if (!(std::abs(t.x - c.x) < 0.5f * t.size + 22 && -t.size < dy && dy < 14 && t.fall_speed > 0)) continue;
        gone.push_back(i);
        took(host, s, t, out, false);
      }
    }
    // 8. The floor.
    const float floor = d.usable_bottom - 5;
    for (std::size_t i = 0; i < g.falling.size(); ++i) {
      const FallingThing& t = g.falling[i];
      if (std::find(gone.begin(), gone.end(), i) != gone.end() || t.y + t.size < floor) continue;
      gone.push_back(i);
      if (!playing) continue;
      if (t.kind == bomb) {
        // A bomb that lands costs nothing; only a missed balloon when shooting, or a missed star
        // when catching, takes a life.
        s.bursts.push_back({t.x, t.y, now, Color32::rgb(160, 160, 160), false});
      } else if ((t.kind == balloon && !g.catch_mode) || (t.kind == star && g.catch_mode)) {
        lose_life(s);
        s.popups.push_back({"Missed!", t.x, t.y - 20, now, Color32::rgb(255, 200, 120)});
        out.sounds.push_back({"Funk", 0.25f});
      }
    }
    // 9. Removal.
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // Erasing from the highest index down leaves the smaller indexes valid, which is why gone is
    // sorted first.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) g.falling.erase(g.falling.begin() + static_cast<long>(*it));
    // Shots that hit are already gone, so any drop in the count from here on is a miss and ends
    // the streak.
    const std::size_t before = g.shots.size();
    std::erase_if(g.shots, [&](const Shot& sh) {
      // Written as the negation of being inside, so a shot whose position is not a number is
      // dropped as well.
      return !(sh.x >= d.left - 20 && sh.x <= d.right + 20 && sh.y >= d.top - 20 && sh.y <= floor + 20 &&
               now - sh.fired_at < 3);
    });
    if (g.shots.size() != before && playing) s.streak = 0;
    // 10. Level and the end.
    if (playing) {
      // Every ten scoring hits raise the level: at 10 hits, 10 / 10 = 1 reaches level 1 and sets
      // level 2. Hearts and bombs do not add hits.
      if (s.hits / 10 >= s.level) {
        s.level = s.hits / 10 + 1;
        s.popups.push_back({"Level " + std::to_string(s.level) + "!", host.box().x + 75, host.box().y, now,
                            Color32::rgb(255, 230, 90)});
        out.sounds.push_back({"Hero", 0.25f});
      }
      if (s.lives == 0) finish_game(host, s);
    }
    // 11. The frame's line and sounds.
    if (out.casual) host.say_casually(*out.casual);
    for (const Sound& snd : out.sounds) host.play_effect(snd.name, snd.volume);
  }

  figure::Pose game_pose(GameHost& host, const GameSession& s, const GameOwnState& state, float t) const override {
    const SkyGameState& g = own_state_as<SkyGameState>(state);
    figure::Pose p{};
    p.hip_y = 105, p.body_x = 0, p.lean = 0, p.bend = 0, p.chest = 2;
    p.eyes_closed = 0, p.thinking = 0, p.head_pitch = 0, p.head_x = 0, p.head_y = 0;
    p.foot1_angle = 0, p.foot2_angle = 0, p.hair_up = 0;
    p.hand1_shape = 0, p.hand2_shape = 0;
    if (!g.catch_mode) {
      const Vec2 box = host.box();
      const Vec2 P = s.pointer;
      // The angle is measured from straight down: 0 is down, a quarter turn is level and a half
      // turn is up. The absolute value leaves left and right to the facing.
      const float aim = std::atan2(std::abs(P.x - (box.x + 75)), P.y - (box.y + 62));
      const float recoil = t < 0.14f ? 0.36f * (1 - smoothstep01(t / 0.14f)) : 0.0f;
      const float vx = std::clamp((P.x - (box.x + 75)) / 260, -1.0f, 1.0f);
      // Screen y grows downward, so dividing by -260 makes up positive. At most one of gu and k is
      // above 0: a pointer 130 above gives gu = 0.5, a lean of -0.05 and a head pitch of 0.3.
      const float vy = std::clamp((P.y - (box.y + 41)) / -260, -1.0f, 1.0f);
      const float gu = std::max(vy, 0.0f), k = std::max(-vy, 0.0f);
      p.lean = -0.1f * gu + 0.06f * k;
      p.leg1_hip = 0.18f, p.leg1_knee = 0.12f, p.leg2_hip = -0.18f, p.leg2_knee = 0.12f;
      p.arm1_shoulder = aim - recoil;
      p.arm1_elbow = t < 0.4f ? 0.04f : 0.18f;
      p.arm2_shoulder = -0.4f, p.arm2_elbow = 0.6f;
      p.head_pitch = 0.6f * gu - 0.35f * k;
      p.head_x = 3 * vx;
      p.head_y = 3 * k - 2.5f * gu;
    } else {
      const float m = host.walk_phase(), q = g.run_speed;
      // Every leg movement is scaled by q, so a standing character has straight legs and no bob.
      // The second leg runs half a cycle behind the first.
      p.hip_y = 105 - 3 * q * std::abs(std::cos(2 * m));
      p.leg1_hip = 0.6f * q * std::sin(m);
      p.leg1_knee = 0.9f * q * std::max(std::cos(m), 0.0f);
      p.leg2_hip = 0.6f * q * std::sin(m + kPi);
      p.leg2_knee = 0.9f * q * std::max(std::cos(m + kPi), 0.0f);
      p.arm1_shoulder = 2.95f, p.arm1_elbow = 0.25f;
      p.arm2_shoulder = 2.8f, p.arm2_elbow = 0.25f;
      p.head_pitch = 0.7f;
    }
    return p;
  }

  void paint_game(GameHost& host, Painter& p, const GameSession&, const GameOwnState& state,
                  const PointMapping& map) const override {
    const SkyGameState& g = own_state_as<SkyGameState>(state);
    const float now = host.now();
    for (const FallingThing& t : g.falling) paint_falling_thing(p, t, map({t.x, t.y}), now);
    for (const Shot& s : g.shots) paint_shot(p, s, map({s.x, s.y}), map({s.muzzle_x, s.muzzle_y}), now);
  }

 private:
  // A thing shot (Sky Shooter) or caught (Catch the Stars).
  void took(GameHost& host, GameSession& s, const FallingThing& t, FrameOut& out, bool shot) const {
    const float now = host.now();
    // Hearts leave the streak and hits as they are; a bomb resets the streak through lose_life.
    if (t.kind == heart) {
      gain_life(s);
      if (shot) s.bursts.push_back({t.x, t.y, now, Color32::rgb(255, 90, 130), false});
      s.popups.push_back({"+1 life", t.x, t.y, now, Color32::rgb(255, 120, 150)});
      out.sounds.push_back({"Hero", 0.3f});
    } else if (t.kind == bomb) {
      lose_life(s);
      s.bursts.push_back({t.x, t.y, now, Color32::rgb(255, 140, 40), true});
      s.popups.push_back({"Ouch!", t.x, t.y, now, Color32::rgb(255, 90, 70)});
      out.sounds.push_back({"Basso", 0.4f});
      out.say(shot ? "Whoa! That was a bomb!" : "Yikes! Not the bomb!");
    } else {
      ++s.streak;
      ++s.hits;
      // The streak is raised first, so the fifth hit in a row already earns x2: 5 / 5 + 1.
      // Shooting reaches its limit of x5 at 20.
      const uint32_t m = shot ? std::min(s.streak / 5 + 1, 5u) : stepped_multiplier(s.streak, 8, 3);
      score_thing(host, s, t, m, out, shot);
    }
  }

  // Used only to fill in a new state; everything else reads the state's copy.
  bool catch_mode_;
};

// Returns n points without repeating the first at the end. n must not be negative, since it is
// cast to an unsigned size for reserve.
std::vector<Vec2> ellipse_ring(Vec2 c, float rx, float ry, int n) {
  std::vector<Vec2> pts;
  pts.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(n);
    pts.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return pts;
}

}  // namespace

// Draws round c, which is already in painter points; t's own x and y are not read. The phase
// offsets the animation, so things of one kind need not move in step. An unknown kind draws
// nothing.
void paint_falling_thing(Painter& p, const FallingThing& t, Vec2 c, float now) {
  const float z = t.size, f = t.phase;
  switch (t.kind) {
    case balloon: {
      std::vector<Vec2> string;
      for (int k = 0; k < 8; ++k)
        string.push_back({c.x + 2.5f * std::sin(3 * f + 0.8f * static_cast<float>(k)), c.y + 1.1f * z + 4.0f * k});
      p.line(std::move(string), {1, Color32::rgb(200, 200, 200)});
      p.convex_polygon({{c.x - 3, c.y + 1.15f * z}, {c.x + 3, c.y + 1.15f * z}, {c.x, c.y + 0.95f * z}}, t.colour, {});
      p.convex_polygon(ellipse_ring(c, 0.88f * z, 1.05f * z, 24), t.colour, {});
      p.circle_filled({c.x - 0.35f * z, c.y - 0.45f * z}, 0.2f * z, white_at(150));
      break;
    }
    case star:
      paint_star(p, kGold, c.x, c.y, 1.25f * z * (1 + 0.12f * std::sin(9 * now + f)), 0.6f * f);
      p.circle_filled(c, 0.3f * z, Color32::rgb(255, 250, 210));
      break;
    case coin: {
      // The changing width makes the coin seem to turn. The floor of 0.2 keeps it visible edge-on:
      // a coin of size 11 narrows to 2.2.
      const float w = std::max(std::abs(std::cos(4 * now + f)), 0.2f);
      p.convex_polygon(ellipse_ring(c, w * z, z, 20), Color32::rgb(245, 190, 40), {1.5f, Color32::rgb(190, 130, 20)});
      p.line_segment({c.x, c.y - 0.5f * z}, {c.x, c.y + 0.5f * z}, {1.5f, Color32::rgb(255, 235, 150)});
      break;
    }
    case gem: {
      const Color32 edge = Color32::rgb(220, 250, 255);
      p.convex_polygon({{c.x, c.y - 1.2f * z}, {c.x + z, c.y - 0.2f * z}, {c.x, c.y + 1.2f * z}, {c.x - z, c.y - 0.2f * z}},
                       kGemColour, {1, edge});
      p.line_segment({c.x - z, c.y - 0.2f * z}, {c.x + z, c.y - 0.2f * z}, {1, edge});
      break;
    }
    case heart: paint_heart(p, Color32::rgb(240, 70, 100), c.x, c.y, z); break;
    case bomb: {
      p.circle_filled(c, z, Color32::rgb(35, 35, 45));
      p.circle_filled({c.x - 0.35f * z, c.y - 0.35f * z}, 0.25f * z, white_at(90));
      const Vec2 tip{c.x + 0.5f * z, c.y - 1.25f * z};
      p.line_segment({c.x + 0.3f * z, c.y - 0.85f * z}, tip, {2, Color32::rgb(150, 120, 80)});
      const float r = 3 + 1.5f * std::sin(25 * now + f);
      p.circle_filled(tip, r, Color32::rgb(255, 170, 40));
      p.circle_filled(tip, 0.45f * r, Color32::rgb(255, 250, 200));
      break;
    }
    default: break;
  }
}

// Paints the tail first, so the shot's own circles lie over it. A shot without speed has no
// direction, and its tail collapses onto it.
void paint_shot(Painter& p, const Shot& s, Vec2 at, Vec2 muzzle, float now) {
  const float len = std::hypot(s.vx, s.vy);
  const Vec2 d = len > 0 ? Vec2{s.vx / len, s.vy / len} : Vec2{0, 0};
  const float radii[3] = {2.6f, 2.0f, 1.4f};
  const float alphas[3] = {110, 70, 30};
  for (int i = 0; i < 3; ++i)
    p.circle_filled(at - d * (5.0f * (i + 1)), radii[i], at_alpha(Color32::rgb(255, 170, 60), alphas[i]));
  p.circle_filled(at, 3.6f, Color32::rgb(255, 140, 40));
  p.circle_filled({at.x - 1, at.y - 1}, 1.2f, Color32::rgb(255, 230, 180));
  const float age = now - s.fired_at;
  if (age >= 0 && age < 0.07f) {
    // Runs from 1 down to 0 over the flash: halfway, at 0.035 s, the star has size 6.5 and alpha
    // 115.
    const float a = 1 - age / 0.07f;
    paint_star(p, at_alpha(Color32::rgb(255, 235, 120), 230 * a), muzzle.x, muzzle.y, 4 + 5 * a, 0);
  }
}

// Built on the first call and kept until the program ends, so the reference stays valid.
const Game& sky_shooter_game() {
  static const SkyGame g(sky_shooter_identity(), false);
  return g;
}

const Game& catch_stars_game() {
  static const SkyGame g(catch_stars_identity(), true);
  return g;
}

}  // namespace zeppik::games
