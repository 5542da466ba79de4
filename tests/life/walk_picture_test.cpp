// The pictures of the character walking along the floor, as the drawing names them to its window: they come round
// with the stride, a name always stands for the same shapes, anything the picture shows differently gives another
// name, and what moves on the run clock has none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/paint_decision.h"
#include "src/figure/figure.h"
#include "src/life/draw.h"
#include "src/life/walk_picture_name.h"
#include "src/memory/look.h"

namespace zeppik {
namespace {

constexpr float kTwoPi = 6.28318530717959f;

// A look with everything that sways: a cape, a scarf, a ponytail, a mask's tails, the party hat's glow.
Look swaying_look() {
  Look l;
  l.cape = look_colour(0x8B1A1A);
  l.scarf = look_colour(0x2E8B57);
  l.hair_style = HairStyle::Ponytail;
  l.hat = HatKind::Party;
  l.mask = true;
  return l;
}

life::LifeState walking(float phase, float clock, float facing = 1, uint8_t style = 0) {
  life::LifeState s;
  s.m.walk_style = style;
  s.m.state = life::st::idle;
  s.m.talk_blend = 0;
  s.m.walk_phase = phase;
  s.m.clock = clock;
  s.m.timer = clock;
  s.m.facing = s.m.shown_facing = facing;
  return s;
}

struct Named {
  std::optional<std::string> name;
  std::vector<uint8_t> content;
};
Named draw_named(const life::LifeState& s, const life::DrawInputs& in, life::DrawMemory& mem,
                 const std::set<std::string>& held = {}) {
  Painter p;
  Named out;
  life::draw_character(s, in, mem, p, {0, 0}, [&](std::string_view n) {
    out.name = std::string(n);
    return held.count(out.name.value()) > 0;
  });
  out.content = shape_content({&p}, {0, 0, 0, 0});
  return out;
}
Named draw_named(const life::LifeState& s, const life::DrawInputs& in) {
  life::DrawMemory mem;
  return draw_named(s, in, mem);
}
std::vector<uint8_t> nothing_drawn() {
  const Painter empty;
  return shape_content({&empty}, {0, 0, 0, 0});
}

// Where a phase falls in the stride and the cycle, and the blinks: at the start of every third stride of a walk, of
// every second of a stroll; the same in a long walk.
TEST(StrideSteps, APhaseFallsInItsStepAndTheBlinksComeEveryFewStrides) {
  struct Case {
    const char* what;
    life::StrideCycle cycle;
    double phase;
    int step, stride;
    bool blink;
  };
  const double step = kTwoPi / life::kStrideSteps;
  const life::StrideCycle walk = life::kWalkCycle, stroll = life::kStrollCycle;
  const Case cases[] = {
      {"the start", walk, 0, 0, 0, true},
      {"late in the last blinking step", walk, 6.9 * step, 6, 0, true},
      {"the first open step", walk, 7.1 * step, 7, 0, false},
      {"the last step of the stride", walk, 63.5 * step, 63, 0, false},
      {"the second stride", walk, kTwoPi + 0.5 * step, 0, 0, false},
      {"the third stride", walk, 2 * kTwoPi + 3.5 * step, 3, 0, false},
      {"the fourth stride blinks", walk, 3 * kTwoPi + 3.5 * step, 3, 0, true},
      {"an hour's walk on", walk, 3 * kTwoPi * 1070 + 20.5 * step, 20, 0, false},
      {"an hour's walk on, blinking", walk, 3 * kTwoPi * 1071 + 2.5 * step, 2, 0, true},
      {"before the start", walk, -0.5 * step, 63, 0, false},
      {"not a number", walk, std::nan(""), 0, 0, false},
      {"a stroll's start", stroll, 3.5 * step, 3, 0, true},
      {"a stroll's first open step", stroll, 4.5 * step, 4, 0, false},
      {"a stroll's second stride", stroll, kTwoPi + 1.5 * step, 1, 1, false},
      {"a stroll's third stride blinks", stroll, 2 * kTwoPi + 1.5 * step, 1, 0, true},
      {"a long stroll on", stroll, 2 * kTwoPi * 1200 + kTwoPi + 40.5 * step, 40, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const life::StrideStep s = life::stride_step(static_cast<float>(c.phase), c.cycle);
    EXPECT_EQ(s.step, c.step);
    EXPECT_EQ(s.stride, c.stride);
    EXPECT_EQ(s.blink, c.blink);
    EXPECT_FLOAT_EQ(s.phase(), static_cast<float>(kTwoPi * (c.stride * life::kStrideSteps + c.step) /
                                                  life::kStrideSteps));
  }
}

// A walk of many strides at 60 passes a second, each pass at another point of its step, turning round midway: every
// picture is named, a name always stands for the same shapes, the names come round stride after stride (the same
// in the last strides as in the first ones), and there are no more of them than the steps of a stride and the
// blinks (of two strides, a stroll's), on either side.
TEST(WalkPictures, AWalkComesRoundToTheSamePicturesStrideAfterStride) {
  const Look look = swaying_look();
  struct Gait {
    float speed;  // phase a second
    uint8_t style;
  };
  for (const Gait g : {Gait{5.6f, 0}, Gait{7.0f, 0}, Gait{3.0f, 0}, Gait{3.2f, 1}}) {  // walk, run, sneak, stroll
    const float speed = g.speed;
    SCOPED_TRACE("phase " + std::to_string(speed) + " a second, style " + std::to_string(g.style));
    const std::size_t most = g.style == 1 ? 2 * life::kStrideSteps : life::kStrideSteps + life::kBlinkSteps;
    std::map<std::string, std::vector<uint8_t>> seen;
    std::set<std::string> early[2], late[2];
    std::set<std::vector<uint8_t>> pictures;
    int passes = 0, named = 0;
    const float seconds = 30 * kTwoPi / speed;  // thirty strides
    for (float t = 0; t < seconds; t += 1 / 60.0f) {
      const int side = t < seconds / 2 ? 0 : 1;
      const float into = t < seconds / 2 ? t : t - seconds / 2;
      const float phase = 1.3f + into * speed, stride = phase / kTwoPi;
      const life::LifeState s = walking(phase, 100 + t, side ? -1.0f : 1.0f, g.style);
      life::DrawInputs in;
      in.look = &look;
      const Named n = draw_named(s, in);
      ++passes;
      pictures.insert(n.content);
      if (!n.name) continue;
      ++named;
      if (stride < 6) early[side].insert(*n.name);
      if (stride > 9 && stride < 15) late[side].insert(*n.name);
      auto [it, fresh] = seen.emplace(*n.name, n.content);
      if (!fresh) EXPECT_EQ(it->second, n.content) << "one name, two pictures at " << t << " s";
    }
    EXPECT_EQ(named, passes) << "a walk along the floor left pictures unnamed";
    for (int side : {0, 1}) {
      // Where a pass is shorter than a step every step comes in every stride; a quicker phase skips other steps in
      // other strides, all of them among the same few pictures.
      if (speed / 60 < kTwoPi / life::kStrideSteps) {
        EXPECT_TRUE(late[side] == early[side])
            << "the pictures did not come round with the stride: " << early[side].size() << " names early, "
            << late[side].size() << " late";
      }
      EXPECT_LE(early[side].size(), most);
      EXPECT_LE(late[side].size(), most);
    }
    EXPECT_LE(seen.size(), 2 * most) << "a walk of thirty strides on two sides";
    EXPECT_EQ(pictures.size(), seen.size()) << "one picture under two names: the cache would hold it twice";
    if (speed == 5.6f || g.style == 1) {
      EXPECT_EQ(early[0].size(), most) << "at a pass a step every step of the cycle and each blink is seen";
    }
  }
}

// The sway of clothes and hair goes round with the stride: at the same step of two strides (neither blinking) the
// picture is the same whatever the clock. The figure drawn at a place in its stride sways with that place alone,
// blinks by its pose alone, and the place moves the sway.
TEST(WalkPictures, TheSwayGoesRoundWithTheStrideNotTheClock) {
  const Look look = swaying_look();
  life::DrawInputs in;
  in.look = &look;
  const float step = kTwoPi / life::kStrideSteps;
  const Named a = draw_named(walking(kTwoPi + 20.5f * step, 10.0f), in);
  const Named b = draw_named(walking(2 * kTwoPi + 20.5f * step, 57.3f), in);
  ASSERT_TRUE(a.name && b.name);
  EXPECT_EQ(*a.name, *b.name);
  EXPECT_EQ(a.content, b.content) << "the picture moved with the clock";

  const figure::Pose pose = life::walking_pose(walking(1.0f, 0), in);
  auto figure_at = [&](float stride, float time) {
    Painter p;
    figure::FigureParams fp{.look = look, .time = time};
    fp.stride = stride;
    figure::draw_figure(p, pose, fp, 0, 0, 150);
    return shape_content({&p}, {0, 0, 0, 0});
  };
  // 3.75 s is in a blink of the clock's (every 3.7 s), 2 s in none.
  EXPECT_EQ(figure_at(0.25f, 3.75f), figure_at(0.25f, 2.0f)) << "the clock moved the sway or blinked the eyes";
  EXPECT_EQ(figure_at(0.25f, 8.1f), figure_at(0.25f, 2.0f)) << "the clock moved the sway";
  EXPECT_NE(figure_at(0.25f, 2.0f), figure_at(0.5f, 2.0f)) << "the sway stood still through the stride";
  EXPECT_NE(figure_at(-1, 3.75f), figure_at(-1, 2.0f)) << "off the stride the clock no longer moves the figure";
}

// Whatever the picture shows differently gives it another name, and the picture is another one, too.
TEST(WalkPictures, EachValueThePictureShowsChangesItsName) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&)> change;
  };
  const float step = kTwoPi / life::kStrideSteps;
  const float phase = kTwoPi + 20.5f * step, clock = 40;
  const Case cases[] = {
      {"the next step", [=](life::LifeState& s, life::DrawInputs&, Look&) { s.m.walk_phase += step; }},
      {"a blink", [=](life::LifeState& s, life::DrawInputs&, Look&) { s.m.walk_phase = 3 * kTwoPi + 3.5f * step; }},
      {"the other side", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.facing = s.m.shown_facing = -1; }},
      {"strolling", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.walk_style = 1; }},
      {"in a hurry", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.hurry_until = s.m.clock + 5; }},
      {"a glance", [](life::LifeState& s, life::DrawInputs& in, Look&) {
         in.glance_target = PointF{s.m.x + 300, s.m.y - 200};
       }},
      {"a smile", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.smile_until = s.m.clock + 1; }},
      {"a startled face", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.alarmed_until = s.m.clock + 1; }},
      {"a scarf", [](life::LifeState&, life::DrawInputs&, Look& l) { l.scarf = look_colour(0xCC2222); }},
      {"another hair colour", [](life::LifeState&, life::DrawInputs&, Look& l) { l.hair_colour = look_colour(0xD8B25A); }},
      {"another hair style", [](life::LifeState&, life::DrawInputs&, Look& l) { l.hair_style = HairStyle::Pigtails; }},
      {"a hat", [](life::LifeState&, life::DrawInputs&, Look& l) { l.hat = HatKind::Beanie; }},
      {"taller", [](life::LifeState&, life::DrawInputs&, Look& l) { l.height = 1.05f; }},
      {"glasses", [](life::LifeState&, life::DrawInputs&, Look& l) { l.specs = true; }},
  };
  auto draw = [&](const Case* c) {
    life::LifeState s = walking(phase, clock);
    life::DrawInputs in;
    Look look;
    if (c) c->change(s, in, look);
    in.look = &look;
    return draw_named(s, in);
  };
  const Named base = draw(nullptr);
  ASSERT_TRUE(base.name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Named other = draw(&c);
    ASSERT_TRUE(other.name);
    EXPECT_NE(*other.name, *base.name);
    EXPECT_NE(other.content, base.content) << "the case changes nothing drawn: it tests nothing";
  }
  // A stroll's two strides are other pictures at the same step: its look about and its notes go round over both.
  life::DrawInputs in;
  Look look;
  in.look = &look;
  const Named first = draw_named(walking(2 * kTwoPi + 20.5f * step, clock, 1, 1), in);
  const Named second = draw_named(walking(3 * kTwoPi + 20.5f * step, clock, 1, 1), in);
  ASSERT_TRUE(first.name && second.name);
  EXPECT_NE(*first.name, *second.name);
  EXPECT_NE(first.content, second.content);
}

// What moves on the run clock, or is no walk along the floor, has no name: it is drawn every pass.
TEST(WalkPictures, WhatMovesOnTheRunClockHasNoName) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&)> change;
  };
  const Case cases[] = {
      {"standing to talk", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.talk_blend = 0.5f; }},
      {"wading through a flood", [](life::LifeState&, life::DrawInputs& in, Look&) { in.flood_level = 50; }},
      {"turning round", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.shown_facing = 0.3f; }},
      {"a carried prop", [](life::LifeState&, life::DrawInputs&, Look& l) { l.carry = 2; }},
      {"whistling", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.whistle_until = s.m.clock + 2; }},
      {"dust underfoot", [](life::LifeState& s, life::DrawInputs&, Look&) {
         s.particles.push_back(life::DustParticle{2, s.m.x + 60, s.m.y + 150, 0, -20, s.m.clock - 0.1f, 1});
       }},
      {"wet through", [](life::LifeState&, life::DrawInputs&, Look& l) { l.wet_level = 0.6f; }},
      {"in the wind", [](life::LifeState&, life::DrawInputs& in, Look&) { in.weather_lean = 0.3f; }},
      {"stepping over a display edge", [](life::LifeState& s, life::DrawInputs& in, Look&) {
         in.edge_clip = life::DrawInputs::EdgeClip{s.m.x + 80, 1};
       }},
  };
  const float phase = kTwoPi + 20.5f * kTwoPi / life::kStrideSteps, clock = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    life::LifeState s = walking(phase, clock);
    life::DrawInputs in;
    Look look;
    in.look = &look;
    ASSERT_TRUE(draw_named(s, in).name);
    c.change(s, in, look);
    const Named n = draw_named(s, in);
    EXPECT_FALSE(n.name);
    EXPECT_GT(n.content.size(), nothing_drawn().size()) << "nothing was drawn";
  }

  // A pose fading into the walk (just after the character stood up from a sit) has none until the fade is over.
  life::DrawMemory mem;
  Look look;
  life::DrawInputs in;
  in.look = &look;
  life::LifeState sat = walking(phase, clock);
  sat.m.state = life::st::activity;
  sat.m.kind = life::sit;
  draw_named(sat, in, mem);
  EXPECT_FALSE(draw_named(walking(phase, clock + 0.1f), in, mem).name);
  EXPECT_TRUE(draw_named(walking(phase, clock + 0.45f), in, mem).name);
}

// A picture the window holds is not drawn again.
TEST(WalkPictures, APictureTheWindowHoldsIsNotDrawnAgain) {
  const Look look = swaying_look();
  life::DrawInputs in;
  in.look = &look;
  life::DrawMemory mem;
  const life::LifeState s = walking(kTwoPi + 9.5f, 12);
  const Named drawn = draw_named(s, in, mem);
  ASSERT_TRUE(drawn.name);
  EXPECT_NE(drawn.content, nothing_drawn());
  const Named shown = draw_named(walking(kTwoPi + 9.5f, 12.02f), in, mem, {*drawn.name});
  EXPECT_EQ(shown.name, drawn.name);
  EXPECT_EQ(shown.content, nothing_drawn()) << "a held picture was drawn again";
}

}  // namespace
}  // namespace zeppik
