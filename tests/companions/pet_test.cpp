// The pet over a scripted desktop: where it is placed, its greeting, its tricks, following, the ball and the
// smell reaction, and the shapes its painter gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tests/companions/world.h"

namespace zeppik::companions {
namespace {

using testing::World;

TEST(Pet, IsPlacedBehindTheCharacterOnItsFeetLine) {
  struct Case {
    float facing, flood, box_x, box_y;
  };
  // The feet line is 5 above the floor (860), or floor + 38 - flood on water deeper than 35 points.
  for (const Case k : {Case{1, 0, 390, 855 - 116}, Case{-1, 0, 630, 855 - 116}, Case{1, 50, 390, 848 - 116},
                       Case{1, 40, 390, 855 - 116}}) {
    World w;
    w.s.m.facing = k.facing;
    w.in.flood_level = k.flood;
    place_pet(w.x, 0);
    ASSERT_TRUE(w.cs.pet);
    // The pet's centre is box_x + 65, 120 points behind the character's centre at 575: 390 + 65 =
    // 455 when facing right, 630 + 65 = 695 when facing left.
    EXPECT_EQ(w.cs.pet->box_x, k.box_x) << k.facing;
    // The higher of the two feet lines wins. A flood of 50 gives 898 - 50 = 848, above 855; a
    // flood of 40 gives 858, which is below the normal line, so 855 stays.
    EXPECT_EQ(w.cs.pet->box_y, k.box_y) << k.flood;
    EXPECT_EQ(w.cs.pet->facing, k.facing);
  }
  World w;
  place_pet(w.x, 1);
  // Placing kind 2 removes the cat that was just placed.
  place_pet(w.x, 2);
  EXPECT_FALSE(w.cs.pet);  // no pet: no record, so no line
  pet_greeting(w.x, true);
  EXPECT_TRUE(w.ev.effects.size() == 1);  // only the cat's greeting when it came
}

TEST(Pet, GreetsWithItsKindsLinesAndSound) {
  struct Case {
    uint8_t kind;
    bool excited;
    std::set<std::string> lines;
    std::string effect;
  };
  const std::vector<Case> cases = {{0, true, {"Yip!", "Arf arf!"}, "yip"},
                                   {0, false, {"Woof!", "Ruff!"}, "bark"},
                                   {1, true, {"Mrrow!", "Meow!"}, "meow"},
                                   {1, false, {"Meow?", "Mew."}, "meow"}};
  for (const Case& k : cases) {
    World w;
    place_pet(w.x, k.kind);
    std::set<std::string> seen;
    // The line is drawn at random from two, so forty greetings are needed to see both. Comparing
    // sets afterwards also proves that no other line turns up.
    for (int i = 0; i < 40; ++i) {
      // Emptied each round, so that the single effect counted below belongs to this greeting and
      // not to the one place_pet gave.
      w.ev = {};
      pet_greeting(w.x, k.excited);
      seen.insert(*w.cs.pet->line);
      EXPECT_FLOAT_EQ(w.cs.pet->line_until, w.now() + 1.4f);
      ASSERT_EQ(w.ev.effects.size(), 1u);
      EXPECT_EQ(w.ev.effects[0].name, k.effect);
      EXPECT_FLOAT_EQ(w.ev.effects[0].volume, 0.3f);
    }
    EXPECT_EQ(seen, k.lines);
  }
}

TEST(Pet, WithSoundEffectsOffTheGreetingIsASpokenSoundWhenSoundIsAllowed) {
  struct Case {
    uint8_t kind;
    bool sound;
    std::string voice, text;
  };
  for (const Case& k : {Case{0, true, "Ralph", "woof"}, Case{1, true, "Junior", "meow"}, Case{0, false, "", ""}}) {
    World w;
    w.x.sound_fx = false;
    w.in.settings.sound = k.sound;
    // place_pet greets by itself, so no separate greeting is needed. An empty voice in the table
    // stands for silence.
    place_pet(w.x, k.kind);
    EXPECT_TRUE(w.ev.effects.empty());
    if (k.voice.empty()) {
      EXPECT_TRUE(w.ev.voices.empty());
    } else {
      ASSERT_EQ(w.ev.voices.size(), 1u);
      EXPECT_EQ(w.ev.voices[0].name, k.voice);
      EXPECT_EQ(w.ev.voice_texts[0], k.text);
    }
  }
}

TEST(Pet, TricksAreDrawnByTheirKindsWeights) {
  const std::array<std::array<int, 10>, 2> weights = {{{3, 3, 3, 2, 2, 2, 0, 0, 0, 0}, {1, 0, 1, 0, 0, 0, 3, 3, 3, 2}}};
  for (uint8_t kind : {0, 1}) {
    // A fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
    // chance on one run and pass on the next.
    uint64_t rng = 0x9E3779B97F4A7C15ull;
    std::array<int, 10> counts{};
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
      rng ^= rng << 13;
      rng ^= rng >> 7;
      rng ^= rng << 17;
      // The shift by 40 leaves 24 bits, which a float holds exactly. Divided by 2 to the 24th they
      // give a value from 0 up to but not including 1.
      ++counts[pick_pet_trick(kind, static_cast<float>(rng >> 40) / 16777216.0f)];
    }
    const int total = kind == 0 ? 15 : 13;
    for (int t = 0; t < 10; ++t) {
      if (weights[kind][t] == 0) {
        EXPECT_EQ(counts[t], 0) << int(kind) << " trick " << t;
      } else {
        // A dog's trick of weight 3 should come up in 3/15 of the draws, about 12000 of 60000. The
        // tolerance of 0.01 is some six standard deviations there. Tricks of weight 0 must not
        // come up even once.
        EXPECT_NEAR(counts[t] / double(n), weights[kind][t] / double(total), 0.01) << int(kind) << " trick " << t;
      }
    }
  }
}

TEST(Pet, StartsTricksOnlyWhenMotionIsAllowedAndNoBallIsOut) {
  struct Case {
    life::MotionSetting motion;
    bool reduce_motion, ball, tricks;
  };
  // follow obeys the system's reduce_motion flag, while calm stops tricks by itself. The last case
  // shows that a ball on the floor stops them even when lively.
  for (const Case k : {Case{life::MotionSetting::lively, false, false, true},
                       Case{life::MotionSetting::follow, false, false, true},
                       Case{life::MotionSetting::follow, true, false, false},
                       Case{life::MotionSetting::calm, false, false, false},
                       Case{life::MotionSetting::lively, false, true, false}}) {
    World w;
    w.in.settings.motion = k.motion;
    w.in.reduce_motion = k.reduce_motion;
    place_pet(w.x, 0);
    if (k.ball) w.cs.ball = BallState{0, 0, 900, 855 - kBallRadius};
    bool tricked = false;
    // Tricks start at random times, so the run lasts 90 s and tricked remembers whether one was
    // seen at any step.
    w.run(90, [&] {
      pet_step(w.x, 1.0f / 30);
      tricked |= w.cs.pet->trick != kNoTrick;
    }, 1.0f / 30);
    EXPECT_EQ(tricked, k.tricks) << static_cast<int>(k.motion) << k.reduce_motion << k.ball;
  }
}

TEST(Pet, FollowsTheBallRatherThanTheCharacterAndBatsIt) {
  World w;
  place_pet(w.x, 0);
  w.cs.ball = BallState{0, 0, 1000, 855 - kBallRadius};
  w.cs.ball->away_start = w.now();
  const float away_before = w.cs.ball->away_start;
  // Only the pet is stepped, so gravity does not act on the ball and the speed from the bat is
  // still there to check. The pet's centre starts at 455, and 545 points at 200 a second take
  // about 2.7 s.
  w.run(3.5f, [&] { pet_step(w.x, 1.0f / 60); });
  // It ran to the ball at 200 points a second and batted it up.
  EXPECT_NEAR(w.cs.pet->box_x + 65, 1000, 22);
  EXPECT_LT(w.cs.ball->vy, -199);
  // Batting moves away_start forward, so a ball the pet plays with stays out longer.
  EXPECT_GT(w.cs.ball->away_start, away_before);
}

TEST(Pet, ZoomiesEndAtOnceWhenTheCharacterIsThrownFarAway) {
  World w;
  place_pet(w.x, 0);
  start_pet_trick(*w.cs.pet, 0, w.now(), 1);
  w.run(0.5f, [&] { pet_step(w.x, 1.0f / 60); });
  EXPECT_EQ(w.cs.pet->trick, 0);
  w.s.m.x += 700;
  w.s.m.state = life::st::falling;
  // A single tick follows the throw, so the trick has to end in that very step.
  w.s.m.clock += 1.0f / 60;
  pet_step(w.x, 1.0f / 60);
  EXPECT_EQ(w.cs.pet->trick, kNoTrick);
}

TEST(Pet, SmellReactionSniffsGagsFaintsAndSneezes) {
  struct Case {
    uint8_t kind;
    std::vector<std::string> lines;
  };
  for (const Case& k : {Case{0, {"*sniff sniff*", "*GAG!*", "*sneeze* Wuff?!"}},
                        Case{1, {"*sniff sniff*", "*HISS-GAG!*", "Mrrp?!"}}}) {
    World w;
    // Calm motion keeps random tricks from changing the poses sampled below.
    w.in.settings.motion = life::MotionSetting::calm;
    place_pet(w.x, k.kind);
    w.cs.pet->line.reset();
    start_pet_smell_reaction(*w.cs.pet, w.now());
    const float start = w.now();
    std::vector<std::string> lines;
    struct Sample {
      float t;
      uint8_t pose;
    };
    const std::vector<Sample> samples = {{0.3f, Sit}, {1.2f, Beg}, {2.0f, Hop}, {4.0f, Curl}, {6.0f, Sit}};
    std::size_t next = 0;
    w.run(7, [&] {
      pet_step(w.x, 1.0f / 60);
      const PetState& p = *w.cs.pet;
      if (p.reaction != 0 && p.line && (lines.empty() || lines.back() != *p.line)) lines.push_back(*p.line);
      // Each pose is checked once, on the first tick at or after its time, and next then moves on
      // to the following sample.
      if (next < samples.size() && w.now() - start >= samples[next].t) {
        EXPECT_EQ(p.pose, samples[next].pose) << samples[next].t;
        // Half a turn of roll puts the pet on its back; the sign is free because it may fall to
        // either side.
        if (samples[next].pose == Curl) EXPECT_NEAR(std::fabs(p.roll), std::numbers::pi_v<float>, 1e-3);
        ++next;
      }
    });
    EXPECT_EQ(lines, k.lines);
    EXPECT_EQ(w.cs.pet->reaction, 0u);
    // The reaction lasts 6.4 s and tricks wait at least another 10 s after it. The 0.1 allows for
    // the tick on which it ends.
    EXPECT_GE(w.cs.pet->next_trick_at, start + 6.4f + 10 - 0.1f);
  }
}

TEST(Pet, FadeFactorRisesAndFallsOverItsEdges) {
  struct Case {
    float t, want;
  };
  // With a length of 0.5 and edges of 0.15, 0.075 is halfway up the first edge. At 0.425 there are
  // 0.075 left, halfway down the last one, and from 0.15 to 0.35 the factor is 1.
  for (const Case k : {Case{0, 0}, Case{0.075f, 0.5f}, Case{0.15f, 1}, Case{0.25f, 1}, Case{0.425f, 0.5f}, Case{0.5f, 0}})
    EXPECT_NEAR(fade_factor(k.t, 0.5f, 0.15f), k.want, 1e-5) << k.t;
}

// ---- the painter ----

PetState standing(uint8_t kind) {
  PetState p;
  p.kind = kind;
  p.facing = 1;
  return p;
}

// The end points of the four paws: each leg ends with an 18-point filled ellipse centred 1.2 points beyond it.
std::vector<Vec2> paw_centres(const Painter& p) {
  std::vector<Vec2> out;
  // A leg is recognised by four shapes in a row: two segments, a circle and the 18-point path.
  // Writing the bound as i + 3 < size avoids the unsigned wrap that size - 3 would give on a short
  // list.
  for (std::size_t i = 0; i + 3 < p.size(); ++i) {
    if (p[i].is<LineSegmentShape>() && p[i + 1].is<LineSegmentShape>() && p[i + 2].is<CircleShape>() &&
        p[i + 3].is<PathShape>() && p[i + 3].as<PathShape>().points.size() == 18) {
      const auto& pts = p[i + 3].as<PathShape>().points;
      Vec2 c{};
      // The mean of evenly spaced points on an ellipse is its centre.
      for (const Vec2& q : pts) c = c + q * (1.0f / 18);
      out.push_back(c);
      // Together with the loop's own step this skips the whole leg.
      i += 3;
    }
  }
  return out;
}

TEST(PetPaint, StandingFeetFollowTheGait) {
  struct Case {
    float phase;
    // x offsets (in the facing) from shoulder or hip, and heights above the feet line, in drawing order:
    // far front, far hind, near front, near hind.
    std::array<float, 4> dx, up;
  };
  const float l = 4.5f;
  // Diagonal legs move together. At phase 0 the legs are under the body and one pair is lifted by
  // 4.5; a quarter turn later the four paws are on the ground, one pair 10 forward and back
  // against the other.
  for (const Case& k : {Case{0, {0, 0, 0, 0}, {l, 0, 0, l}}, Case{std::numbers::pi_v<float> / 2, {10, -10, -10, 10}, {0, 0, 0, 0}}}) {
    PetState pet = standing(0);
    pet.walk_phase = k.phase;
    pet.lively = 1;
    Painter p;
    paint_pet(p, pet, {0, 0}, 1.0f);
    const std::vector<Vec2> paws = paw_centres(p);
    ASSERT_EQ(paws.size(), 4u);
    const float by = 116;
    // Shoulder and hip x: 65 + 15 - 4 and 65 - 15 + 4 (the body is level and 30 long).
    const std::array<float, 4> base = {76, 54, 76, 54};
    for (std::size_t i = 0; i < 4; ++i) {
      // The paw's centre lies 1.2 beyond the leg's end on the side the leg swings to, forwards
      // when it hangs straight. The far hind leg at a quarter turn has its paw at 54 - 10 - 1.2 =
      // 42.8.
      EXPECT_NEAR(paws[i].x - (k.dx[i] < 0 ? -1.2f : 1.2f), base[i] + k.dx[i], 1e-3) << k.phase << " leg " << i;
      EXPECT_NEAR(by - paws[i].y, k.up[i], 1e-3) << k.phase << " leg " << i;
    }
  }
}

TEST(PetPaint, FacingMinusZeroFacesRight) {
  PetState a = standing(1), b = standing(1);
  // Negative zero is not less than 0 although its sign bit is set, so code that read the sign bit
  // would turn the pet to the left.
  b.facing = -0.0f;
  Painter pa, pb;
  paint_pet(pa, a, {0, 0}, 2);
  paint_pet(pb, b, {0, 0}, 2);
  ASSERT_EQ(pa.size(), pb.size());
  EXPECT_EQ(paw_centres(pa), paw_centres(pb));
}

bool has_text(const Painter& p, const std::string& s) {
  for (const auto& sh : p.shapes())
    if (sh.is<TextShape>() && sh.as<TextShape>().text == s) return true;
  return false;
}
// Counts fills of paths and circles only, so strokes and text in the same colour do not add to it.
std::size_t count_colour(const Painter& p, Color32 c) {
  std::size_t n = 0;
  for (const auto& sh : p.shapes()) {
    if (sh.is<PathShape>() && sh.as<PathShape>().fill == c) ++n;
    if (sh.is<CircleShape>() && sh.as<CircleShape>().fill == c) ++n;
  }
  return n;
}

TEST(PetPaint, SleepShowsRisingLettersAndTheReactionItsFaces) {
  PetState sleep = standing(0);
  sleep.pose = Sleep;
  Painter ps;
  paint_pet(ps, sleep, {0, 0}, 3);
  EXPECT_TRUE(has_text(ps, "z"));
  EXPECT_EQ(count_colour(ps, Color32::rgb(150, 98, 52)), 1u);  // the dog's ear only: no brow dot while asleep

  const Color32 star = Color32::rgb(255, 205, 40), cloud = Color32::rgba_premultiplied(42, 67, 21, 90);
  struct Case {
    float d;
    std::size_t stars, clouds;
  };
  // d is the time since the reaction began at 10. The cloud shows at 2 s, the stars at 3 s as 30
  // triangles, three stars of ten, and at 6 s both are gone.
  for (const Case k : {Case{2.0f, 0, 1}, Case{3.0f, 30, 0}, Case{6.0f, 0, 0}}) {
    PetState pet = standing(0);
    pet.reaction = 1;
    pet.reaction_start = 10;
    Painter p;
    paint_pet(p, pet, {0, 0}, 10 + k.d);
    EXPECT_EQ(count_colour(p, star), k.stars) << k.d;
    EXPECT_EQ(count_colour(p, cloud), k.clouds) << k.d;
  }

  PetState talking = standing(1);
  talking.line = "Meow!";
  talking.line_until = 11.4f;
  Painter pt;
  paint_pet(pt, talking, {0, 0}, 10.0f);
  EXPECT_TRUE(has_text(pt, "Meow!"));
  Painter later;
  // The text is still set on the pet here; at 11.5 the painter leaves it out because line_until,
  // 11.4, has passed.
  paint_pet(later, talking, {0, 0}, 11.5f);
  EXPECT_FALSE(has_text(later, "Meow!"));
}

}  // namespace
}  // namespace zeppik::companions
