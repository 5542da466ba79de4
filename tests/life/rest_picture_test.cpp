// The pictures of a figure at rest, as the window shell keys and keeps them: the same pose and look give the same
// key whenever they come back, anything the picture shows differently gives another, and the kept pictures stay
// within their bound.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "shell/paint_decision.h"
#include "shell/picture_cache.h"
#include "src/figure/figure.h"
#include "src/figure/pose.h"
#include "src/figure/rest_cycle.h"
#include "src/life/draw.h"
#include "src/life/poses.h"
#include "src/modes/homes/registry.h"
#include "src/memory/look.h"

namespace zeppik {
namespace {

constexpr uint64_t kWindow = 7;
constexpr uint32_t kWidth = 150, kHeight = 170;

struct Rest {
  float time = 4.35f;  // clear of a blink (every 3.7 s) and of a glance (the first 2.4 s of a six-second slot)
  float facing = 1;
  Look look{};
};

// The key of the character's window showing the figure at rest, as the shell makes it from the frame's shapes.
PictureKey key_of(const Rest& r) {
  Painter p;
  const figure::Pose pose = life::idle_sway(figure::idle_base_pose, r.time, 1);
  figure::FigureParams fp{.look = r.look, .facing = r.facing, .time = r.time};
  figure::draw_figure(p, pose, fp, 0, 0, kWidth);
  return picture_key(kWindow, kWidth, kHeight, shape_content({&p}, {0, 0, 0, 0}));
}

TEST(RestPictures, ComeBackEveryRestCycle) {
  const PictureKey first = key_of({});
  for (int cycles : {1, 2, 300}) {
    SCOPED_TRACE(cycles);
    Rest later;
    later.time += static_cast<float>(cycles * figure::kRestCycle);
    EXPECT_EQ(key_of(later), first) << "the rest pose did not come back after " << cycles << " cycles";
  }
  // Within one rest step the picture holds.
  Rest within;
  within.time += 0.3f * figure::kRestStep;
  EXPECT_EQ(key_of(within), first);
}

TEST(RestPictures, WhatThePictureShowsChangesTheKey) {
  const PictureKey base = key_of({});
  struct Case {
    const char* what;
    Rest r;
  };
  Rest next_step, facing, hair, top;
  next_step.time += figure::kRestStep;
  facing.facing = -1;
  hair.look.hair_colour = look_colour(0xD8B25A);
  top.look.top_colour = look_colour(0x2E8B57);
  for (const Case& c : {Case{"the next rest step", next_step}, Case{"the other way", facing},
                        Case{"another hair colour", hair}, Case{"another top", top}}) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(key_of(c.r), base);
  }
  // Another window or another size is another picture too.
  PictureKey other = base;
  other.window = kWindow + 1;
  EXPECT_NE(other, base);
}

// Six minutes at rest through the cache as the shell uses it: a picture is drawn when it is not kept, and kept once
// it comes back. A picture seen twice before is never drawn again. The first two rounds of the rest cycle are drawn
// whole; after a few minutes hardly anything is (a blink, or a glance aside not yet seen at that point of the cycle,
// brings a few new pictures). Each picture is given the size of the character's drawn box.
TEST(RestPictures, APoseSeenAgainIsNotDrawnAgain) {
  PictureCache cache(8u << 20);
  uint64_t next_picture = 1;
  std::array<int, 30> drawn{};
  std::unordered_map<PictureKey, int, PictureKeyHash> sightings;
  std::array<int, 30> new_to_the_cache{};  // passes whose picture had been seen fewer than twice before
  for (int round = 0; round < 30; ++round) {
    for (int step = 0; step < figure::kRestCycleSteps; ++step) {
      Rest r;
      r.time = 4.35f + static_cast<float>(round * figure::kRestCycle) + static_cast<float>(step) * figure::kRestStep;
      const PictureKey k = key_of(r);
      const int before = sightings[k]++;
      new_to_the_cache[round] += before < 2;
      if (cache.find(k)) continue;
      EXPECT_LT(before, 2) << "a picture seen twice before was drawn again (round " << round << ", step " << step << ")";
      ++drawn[round];
      if (cache.seen_again(k)) {
        EXPECT_TRUE(cache.keep(k, next_picture++, 30'000).empty());
      }
    }
  }
  EXPECT_GE(drawn[0], figure::kRestCycleSteps - 2);
  // The second round draws once more what the first showed once, to be kept (a picture that came back within the
  // first round is kept already: breathing and the weight shift mirror about the middle of the cycle, and the
  // clothes' sway comes round every four seconds).
  EXPECT_EQ(drawn[1], new_to_the_cache[1]) << "the second round is drawn once more, to be kept";
  EXPECT_GE(drawn[1], figure::kRestCycleSteps - 10);
  int late = 0;
  for (int round = 20; round < 30; ++round) late += drawn[round];
  EXPECT_LE(late, figure::kRestCycleSteps) << "more than a tenth was drawn: the rest motion did not come back";
}

// The character's window as the drawing of desktop life paints it: its picture key, and whether the drawing says
// the picture moves only from rest step to rest step.
struct Drawn {
  PictureKey key;
  bool stepped = false;
};
Drawn draw_life(const life::LifeState& s, const life::DrawInputs& in) {
  Painter p;
  life::DrawMemory mem;
  life::draw_character(s, in, mem, p, {0, 0});
  return {picture_key(kWindow, kWidth, kHeight, shape_content({&p}, {0, 0, 0, 0})), mem.stepped};
}

// A character at one of its rests: sitting, asleep, seated at home on the bench (standing still, as above, is the
// figure's own rest).
struct AtRest {
  const char* what;
  uint8_t state;
  uint8_t kind;
};
constexpr AtRest kRests[] = {{"sitting", life::st::activity, life::sit},
                             {"asleep", life::st::activity, life::sleep},
                             {"seated at home", life::st::at_home, 0}};

life::LifeState at_rest(const AtRest& r, float clock, float timer) {
  life::LifeState s;
  s.m.state = r.state;
  s.m.kind = r.kind;
  s.m.clock = clock;
  s.m.timer = timer;
  return s;
}
life::DrawInputs rest_inputs(const AtRest& r, float clock) {
  life::DrawInputs in;
  if (r.state == life::st::at_home) {
    in.home_seat_pose = homes::seat_pose(0, clock);
    in.seat_on_rest_cycle = true;
  }
  return in;
}

// Each rest holds its picture through a rest step and moves on the next; the drawing says so. Before, the sit's
// leg, the sleep's breathing, the seated legs and the clothes of a figure with its legs bent moved with every frame.
TEST(SteppedRests, EachRestHoldsItsPictureThroughARestStep) {
  for (const AtRest& r : kRests) {
    SCOPED_TRACE(r.what);
    const float clock = 40.003f, timer = 4.003f;  // 3 ms into a step, clear of a blink
    const Drawn first = draw_life(at_rest(r, clock, timer), rest_inputs(r, clock));
    EXPECT_TRUE(first.stepped);
    int moved = 0;
    for (float d : {0.011f, 0.033f, 0.05f, 0.066f, 0.09f}) {
      const Drawn within = draw_life(at_rest(r, clock + d, timer + d), rest_inputs(r, clock + d));
      EXPECT_EQ(within.key, first.key) << d << " s into the step";
      EXPECT_TRUE(within.stepped);
    }
    for (int step = 1; step <= 5; ++step) {
      const float d = step * figure::kRestStep;
      moved += draw_life(at_rest(r, clock + d, timer + d), rest_inputs(r, clock + d)).key != first.key;
    }
    EXPECT_GE(moved, 4) << "the rest did not move on from step to step";
  }
}

// Seated at home, the picture comes back a rest cycle later, and many cycles later; the sit's leg and the sleep's
// breathing, swinging every 2 s and every 4 s, come back with the figure's cycle.
TEST(SteppedRests, TheSamePictureComesBackAfterACycle) {
  for (const AtRest& r : {kRests[2]}) {
    SCOPED_TRACE(r.what);
    const float clock = 4.35f;
    const Drawn first = draw_life(at_rest(r, clock, 2), rest_inputs(r, clock));
    for (int cycles : {1, 2, 50}) {
      const float later = clock + static_cast<float>(cycles * figure::kRestCycle);
      EXPECT_EQ(draw_life(at_rest(r, later, 2), rest_inputs(r, later)).key, first.key) << cycles << " cycles";
    }
  }
  for (const AtRest& r : {kRests[0], kRests[1]}) {
    SCOPED_TRACE(r.what);
    const life::DrawInputs in;
    const auto period = static_cast<float>(figure::kFigureCycle);
    const figure::Pose first = life::state_pose(at_rest(r, 20.05f, 1.05f), in);
    EXPECT_EQ(life::state_pose(at_rest(r, 20.05f + period, 1.05f + period), in), first);
    EXPECT_EQ(life::state_pose(at_rest(r, 20.05f + 2 * period, 1.05f + 2 * period), in), first);
    // Half a swing on, the pose is another.
    EXPECT_NE(life::state_pose(at_rest(r, 20.55f, 1.55f), in), first);
  }
}

// What keeps the picture moving between rest steps: the drawing says it is not stepped.
TEST(SteppedRests, AnythingElseUnderWayIsNotAStepppedRest) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&)> change;
  };
  const Case cases[] = {
      {"walking", [](life::LifeState& s, life::DrawInputs&) { s.m.state = life::st::idle; }},
      {"a dance", [](life::LifeState& s, life::DrawInputs&) { s.m.kind = life::dance; }},
      {"falling", [](life::LifeState& s, life::DrawInputs&) { s.m.state = life::st::falling; }},
      {"turning round", [](life::LifeState& s, life::DrawInputs&) { s.m.shown_facing = 0.2f; }},
      {"a smile", [](life::LifeState& s, life::DrawInputs&) { s.m.smile_until = s.m.clock + 1; }},
      {"whistling", [](life::LifeState& s, life::DrawInputs&) { s.m.whistle_until = s.m.clock + 1; }},
      {"talking", [](life::LifeState& s, life::DrawInputs&) { s.m.talk_blend = 0.5f; }},
      {"a heart rising", [](life::LifeState& s, life::DrawInputs&) {
         s.particles.push_back({});
         s.particles.back().start = s.m.clock - 0.1f;
         s.particles.back().life = 1;
       }},
      {"stepping out of home", [](life::LifeState& s, life::DrawInputs& in) {
         s.m.state = life::st::at_home, in.home_mode = 1;
       }},
      {"just home", [](life::LifeState& s, life::DrawInputs&) { s.m.state = life::st::at_home, s.m.timer = 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    life::LifeState s = at_rest(kRests[0], 40.003f, 4.003f);
    life::DrawInputs in;
    ASSERT_TRUE(draw_life(s, in).stepped);
    c.change(s, in);
    EXPECT_FALSE(draw_life(s, in).stepped);
  }
}

// The character seated at home as the drawing names it to its window, and what it draws: the window holds the
// pictures named in `held` (nothing is drawn for those).
struct Named {
  std::optional<std::string> name;
  std::vector<uint8_t> content;
  Vec2 head, hand;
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
  out.head = mem.head_anchor;
  out.hand = mem.hand_anchor;
  return out;
}
Named draw_named(const life::LifeState& s, const life::DrawInputs& in) {
  life::DrawMemory mem;
  return draw_named(s, in, mem);
}

// A case's picture has a name, another than the base's, and shows something else.
void expect_another_name_and_picture(const Named& other, const Named& base) {
  ASSERT_TRUE(other.name);
  EXPECT_NE(*other.name, *base.name);
  EXPECT_NE(other.content, base.content) << "the case changes nothing drawn: it tests nothing";
}

// Three rest cycles seated at home, each pass at another point of its rest step, the look and the side changing
// between cycles: a name always stands for the same shapes, and the names come back every cycle.
TEST(NamedRestPictures, TheSameNameIsAlwaysTheSamePicture) {
  std::map<std::string, std::vector<uint8_t>> seen;
  int named = 0, passes = 0;
  std::set<std::string> first_cycle, third_cycle;
  for (int cycle = 0; cycle < 3; ++cycle) {
    for (int step = 0; step < figure::kRestCycleSteps; ++step) {
      for (float into : {0.004f, 0.061f}) {
        const float clock = 30.0f + static_cast<float>(cycle * figure::kRestCycle) + step * figure::kRestStep + into;
        life::LifeState s = at_rest(kRests[2], clock, 5 + clock);
        Look look;
        if (step % 40 == 7) look.hair_colour = look_colour(0xD8B25A);  // a change of look now and then
        if (step % 60 == 11) s.m.facing = s.m.shown_facing = -1;
        life::DrawInputs in = rest_inputs(kRests[2], clock);
        in.look = &look;
        const Named n = draw_named(s, in);
        ++passes;
        if (!n.name) continue;
        ++named;
        (cycle == 0 ? first_cycle : third_cycle).insert(*n.name);
        auto [it, fresh] = seen.emplace(*n.name, n.content);
        if (!fresh) {
          EXPECT_EQ(it->second, n.content) << "one name, two pictures: cycle " << cycle << ", step " << step;
        }
      }
    }
  }
  EXPECT_GE(named, passes * 9 / 10) << "seated at home, hardly any picture was named";
  EXPECT_EQ(third_cycle, first_cycle) << "the pictures did not come back with the cycle";
  EXPECT_GE(first_cycle.size(), 100u) << "the steps of a cycle share names: the name leaves the step out";
}

// Whatever the picture shows differently gives it another name (and the picture is another one, too).
TEST(NamedRestPictures, EachValueThePictureShowsChangesItsName) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&)> change;
  };
  const float clock = 40.003f;
  const Case cases[] = {
      {"the next rest step", [](life::LifeState& s, life::DrawInputs& in, Look&) {
         s.m.clock += figure::kRestStep;
         in.home_seat_pose = homes::seat_pose(0, s.m.clock);
       }},
      {"the other side", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.facing = s.m.shown_facing = -1; }},
      {"another seat", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_seat_pose.lean += 0.05f; }},
      {"another face", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_expression = 3; }},
      {"another hair colour", [](life::LifeState&, life::DrawInputs&, Look& l) { l.hair_colour = look_colour(0xD8B25A); }},
      {"another top", [](life::LifeState&, life::DrawInputs&, Look& l) { l.top_colour = look_colour(0x2E8B57); }},
      {"a scarf", [](life::LifeState&, life::DrawInputs&, Look& l) { l.scarf = look_colour(0xCC2222); }},
      {"a hat", [](life::LifeState&, life::DrawInputs&, Look& l) { l.hat = HatKind::Beanie; }},
      {"taller", [](life::LifeState&, life::DrawInputs&, Look& l) { l.height = 1.05f; }},
      {"glasses", [](life::LifeState&, life::DrawInputs&, Look& l) { l.specs = true; }},
      {"a jacket", [](life::LifeState&, life::DrawInputs&, Look& l) { l.jacket_kind = JacketKind::Denim; }},
  };
  auto draw = [&](const Case* c) {
    life::LifeState s = at_rest(kRests[2], clock, 6);
    life::DrawInputs in = rest_inputs(kRests[2], clock);
    Look look;
    if (c) c->change(s, in, look);
    in.look = &look;
    return draw_named(s, in);
  };
  const Named base = draw(nullptr);
  ASSERT_TRUE(base.name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_another_name_and_picture(draw(&c), base);
  }
}

// What moves on the run clock, or is no settled rest, has no name: it is drawn every pass.
TEST(NamedRestPictures, WhatMovesOnTheRunClockHasNoName) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&)> change;
  };
  const Case cases[] = {
      {"sitting down", [](life::LifeState& s, life::DrawInputs&, Look&) {
         s.m.state = life::st::activity, s.m.kind = life::sit, s.m.timer = 0.5f;
       }},
      {"getting up from a sleep", [](life::LifeState& s, life::DrawInputs&, Look&) {
         s.m.state = life::st::activity, s.m.kind = life::sleep, s.m.timer = 11.5f;
       }},
      {"a bouncing face", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_expression = 1; }},
      {"a crying face", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_expression = 9; }},
      {"wet through", [](life::LifeState&, life::DrawInputs&, Look& l) { l.wet_level = 0.6f; }},
      {"shivering", [](life::LifeState&, life::DrawInputs&, Look& l) { l.cold_level = 0.8f; }},
      {"a carried prop", [](life::LifeState&, life::DrawInputs&, Look& l) { l.carry = 2; }},
      {"thinking", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_seat_pose.thinking = 1; }},
      {"a smile", [](life::LifeState& s, life::DrawInputs&, Look&) { s.m.smile_until = s.m.clock + 1; }},
      {"stepping out", [](life::LifeState&, life::DrawInputs& in, Look&) { in.home_mode = 1; }},
      {"an idle turn of the home", [](life::LifeState&, life::DrawInputs& in, Look&) {
         in.home_seat_pose.arm1_shoulder += 0.4f;
         in.seat_on_rest_cycle = false;
       }},
  };
  const float clock = 40.003f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    life::LifeState s = at_rest(kRests[2], clock, 6);
    life::DrawInputs in = rest_inputs(kRests[2], clock);
    Look look;
    in.look = &look;
    ASSERT_TRUE(draw_named(s, in).name);
    c.change(s, in, look);
    const Named n = draw_named(s, in);
    EXPECT_FALSE(n.name);
    const Painter empty;
    EXPECT_GT(n.content.size(), shape_content({&empty}, {0, 0, 0, 0}).size()) << "nothing was drawn";
  }
}

// A picture the window holds is not drawn; the anchors the drawing gives are those it gave when it drew it.
TEST(NamedRestPictures, APictureTheWindowHoldsIsNotDrawnAgain) {
  const float clock = 40.003f;
  const life::LifeState s = at_rest(kRests[2], clock, 6);
  const life::DrawInputs in = rest_inputs(kRests[2], clock);
  life::DrawMemory mem;
  const Named drawn = draw_named(s, in, mem);
  ASSERT_TRUE(drawn.name);
  mem.head_anchor = mem.hand_anchor = {0, 0};
  const Named shown = draw_named(s, in, mem, {*drawn.name});
  EXPECT_EQ(shown.name, drawn.name);
  const Painter empty;
  EXPECT_EQ(shown.content, shape_content({&empty}, {0, 0, 0, 0})) << "a held picture was drawn again";
  EXPECT_EQ(shown.head.x, drawn.head.x);
  EXPECT_EQ(shown.head.y, drawn.head.y);
  EXPECT_EQ(shown.hand.x, drawn.hand.x);
  EXPECT_TRUE(mem.stepped) << "the pacing would not wait for the next rest step";
}

// Sitting and asleep on the floor (and on a window top: another place in the window, another clip), each value the
// picture shows gives it another name, and the picture is another one too.
TEST(NamedRestPictures, EachValueOfASitOrASleepChangesItsName) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&, Vec2&, ClipRect&)> change;
    bool asleep_too = true;  // the sleeper's closed eyes show no glance
  };
  const Case cases[] = {
      {"the next rest step", [](life::LifeState& s, life::DrawInputs&, Look&, Vec2&, ClipRect&) {
         s.m.clock += figure::kRestStep, s.m.timer += figure::kRestStep;
       }},
      {"the other side", [](life::LifeState& s, life::DrawInputs&, Look&, Vec2&, ClipRect&) {
         s.m.facing = s.m.shown_facing = -1;
       }},
      {"another place in the window", [](life::LifeState&, life::DrawInputs&, Look&, Vec2& at, ClipRect&) { at.y += 4; }},
      {"another clip", [](life::LifeState&, life::DrawInputs&, Look&, Vec2&, ClipRect& clip) { clip.max.y = 150; }},
      {"a glance aside", [](life::LifeState& s, life::DrawInputs& in, Look&, Vec2&, ClipRect&) {
         in.glance_target = PointF{s.m.x + 400, s.m.y - 100};
       },
       false},
      {"the other rest", [](life::LifeState& s, life::DrawInputs&, Look&, Vec2&, ClipRect&) {
         s.m.kind = s.m.kind == life::sit ? life::sleep : life::sit;
       }},
      {"another hair colour", [](life::LifeState&, life::DrawInputs&, Look& l, Vec2&, ClipRect&) {
         l.hair_colour = look_colour(0xD8B25A);
       }},
      {"a party hat", [](life::LifeState&, life::DrawInputs&, Look& l, Vec2&, ClipRect&) { l.hat = HatKind::Party; }},
      {"a cape", [](life::LifeState&, life::DrawInputs&, Look& l, Vec2&, ClipRect&) { l.cape = look_colour(0xCC2222); }},
      {"shorter", [](life::LifeState&, life::DrawInputs&, Look& l, Vec2&, ClipRect&) { l.height = 0.95f; }},
  };
  for (const AtRest& r : {kRests[0], kRests[1]}) {
    SCOPED_TRACE(r.what);
    auto draw = [&](const Case* c) {
      life::LifeState s = at_rest(r, 41.003f, 5.003f);  // clear of a blink
      life::DrawInputs in;
      Look look;
      Vec2 at{0, 0};
      ClipRect clip{{0, 0}, {kWidth, kHeight}};
      if (c) c->change(s, in, look, at, clip);
      in.look = &look;
      Painter p;
      p.set_clip(clip);
      life::DrawMemory mem;
      Named out;
      life::draw_character(s, in, mem, p, at, [&](std::string_view n) {
        out.name = std::string(n);
        return false;
      });
      out.content = shape_content({&p}, {0, 0, 0, 0});
      return out;
    };
    const Named base = draw(nullptr);
    ASSERT_TRUE(base.name);
    for (const Case& c : cases) {
      if (r.kind == life::sleep && !c.asleep_too) continue;
      SCOPED_TRACE(c.what);
      expect_another_name_and_picture(draw(&c), base);
    }
  }
}

// Sitting and asleep, what plays once or moves on the run clock has no name, nor does a picture something else was
// drawn into first (a bubble in the same window).
TEST(NamedRestPictures, ASitOrASleepHasNoNameWhileSomethingElsePlays) {
  struct Case {
    const char* what;
    std::function<void(life::LifeState&, life::DrawInputs&, Look&, Painter&)> change;
  };
  const Case cases[] = {
      {"sitting or lying down", [](life::LifeState& s, life::DrawInputs&, Look&, Painter&) { s.m.timer = 0.4f; }},
      {"getting up", [](life::LifeState& s, life::DrawInputs&, Look&, Painter&) {
         s.m.timer = life::activity_duration(s.m.kind, 0) - 0.5f;
       }},
      {"shivering", [](life::LifeState&, life::DrawInputs&, Look& l, Painter&) { l.cold_level = 0.8f; }},
      {"wet through", [](life::LifeState&, life::DrawInputs&, Look& l, Painter&) { l.wet_level = 0.6f; }},
      {"a smile", [](life::LifeState& s, life::DrawInputs&, Look&, Painter&) { s.m.smile_until = s.m.clock + 1; }},
      {"a heart rising", [](life::LifeState& s, life::DrawInputs&, Look&, Painter&) {
         s.particles.push_back({});
         s.particles.back().start = s.m.clock - 0.1f;
         s.particles.back().life = 1;
       }},
      {"stepping over a display edge", [](life::LifeState& s, life::DrawInputs& in, Look&, Painter&) {
         in.edge_clip = life::DrawInputs::EdgeClip{s.m.x + 60, 1};
       }},
      {"a bubble drawn first", [](life::LifeState&, life::DrawInputs&, Look&, Painter& p) {
         p.circle_filled({20, 20}, 8, Color32::rgb(255, 255, 255));
       }},
  };
  for (const AtRest& r : {kRests[0], kRests[1]}) {
    SCOPED_TRACE(r.what);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      life::LifeState s = at_rest(r, 40.003f, 5.003f);
      life::DrawInputs in;
      Look look;
      in.look = &look;
      ASSERT_TRUE(draw_named(s, in).name);
      Painter p;
      c.change(s, in, look, p);
      life::DrawMemory mem;
      bool named = false;
      life::draw_character(s, in, mem, p, {0, 0}, [&](std::string_view) { return named = true; });
      EXPECT_FALSE(named);
      const Painter empty;
      EXPECT_GT(shape_content({&p}, {0, 0, 0, 0}).size(), shape_content({&empty}, {0, 0, 0, 0}).size());
    }
  }
}

// A whole sit and a whole sleep, passes at seeded uneven times as the pacing gives them, through a window that keeps
// what it is given a name for: while settled, the pictures come round with the figure's cycle (its steps are all the
// names there are), each name always stands for the same shapes, and from the second round on nothing named is
// drawn again.
TEST(NamedRestPictures, AWholeSitAndAWholeSleepComeRound) {
  std::mt19937 random(57);
  std::uniform_real_distribution<float> gap(0.012f, 0.1f);
  for (const AtRest& r : {kRests[0], kRests[1]}) {
    SCOPED_TRACE(r.what);
    const float length = life::activity_duration(r.kind, 0);
    const float start = 200 + 13 * gap(random);
    std::map<std::string, std::vector<uint8_t>> seen;
    std::set<std::string> held;
    int passes = 0, named = 0, drawn_named = 0, drawn_late = 0;
    life::DrawMemory mem;
    for (float timer = 0; timer < length; timer += gap(random)) {
      life::LifeState s = at_rest(r, start + timer, timer);
      const life::DrawInputs in;
      const Named n = draw_named(s, in, mem, held);
      ++passes;
      if (!n.name) continue;
      ++named;
      if (held.count(*n.name)) continue;  // shown by the window, not drawn
      ++drawn_named;
      if (timer > 0.8f + figure::kFigureCycle + figure::kRestStep) ++drawn_late;
      held.insert(*n.name);
      auto [it, fresh] = seen.emplace(*n.name, n.content);
      if (!fresh) {
        EXPECT_EQ(it->second, n.content) << "one name, two pictures at " << timer << " s";
      }
      // Drawn again under the same name, the shapes are the same.
      life::DrawMemory again;
      EXPECT_EQ(draw_named(s, in, again).content, n.content);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(figure::kFigureCycleSteps))
        << "the settled rest shows other pictures than its cycle's steps";
    EXPECT_EQ(drawn_named, figure::kFigureCycleSteps);
    EXPECT_EQ(drawn_late, 0) << "a picture of the second round was drawn again";
    EXPECT_GE(named, passes * 3 / 4) << "most of a rest is settled in it";
  }
}

TEST(PictureCache, StaysWithinItsBoundLettingTheLeastRecentlyShownGo) {
  PictureCache cache(100);
  auto key = [](uint64_t n) {
    PictureKey k;
    k.window = 1;
    k.hash_a = n;
    return k;
  };
  EXPECT_TRUE(cache.keep(key(1), 11, 40).empty());
  EXPECT_TRUE(cache.keep(key(2), 12, 40).empty());
  EXPECT_EQ(cache.find(key(1)), 11u);  // shown again: now the most recent
  EXPECT_EQ(cache.keep(key(3), 13, 40), std::vector<uint64_t>{12});
  EXPECT_LE(cache.bytes(), 100u);
  EXPECT_EQ(cache.find(key(2)), 0u);
  EXPECT_EQ(cache.find(key(1)), 11u);
  EXPECT_EQ(cache.find(key(3)), 13u);
  // Larger than the bound: given back at once, nothing let go for it.
  EXPECT_EQ(cache.keep(key(4), 14, 101), std::vector<uint64_t>{14});
  EXPECT_EQ(cache.size(), 2u);
  // The same key kept again: the old picture goes.
  EXPECT_EQ(cache.keep(key(1), 21, 30), std::vector<uint64_t>{11});
  EXPECT_EQ(cache.find(key(1)), 21u);
  EXPECT_EQ(cache.bytes(), 70u);
  // Many pictures: never over the bound.
  for (uint64_t n = 100; n < 200; ++n) {
    cache.keep(key(n), n, 1 + n % 37);
    ASSERT_LE(cache.bytes(), 100u);
  }
}

TEST(PictureCache, KeepsOnlyWhatComesBackAndLetsAClosedWindowsPicturesGo) {
  auto key = [](uint64_t n, uint64_t window = 1) {
    PictureKey k;
    k.window = window;
    k.hash_a = n;
    return k;
  };
  PictureCache cache(1000, 2);
  EXPECT_FALSE(cache.seen_again(key(1)));
  EXPECT_TRUE(cache.seen_again(key(1)));
  // A picture that cannot be kept is not tried again.
  cache.refuse(key(1));
  EXPECT_FALSE(cache.seen_again(key(1)));
  // Only the last keys seen once are remembered: 1 is forgotten for 3.
  EXPECT_FALSE(cache.seen_again(key(2)));
  EXPECT_FALSE(cache.seen_again(key(3)));
  EXPECT_TRUE(cache.seen_again(key(3)));
  EXPECT_FALSE(cache.seen_again(key(1))) << "the oldest key was not forgotten";
  EXPECT_FALSE(cache.seen_again(key(2))) << "more keys were remembered than asked";
  // A closed window's pictures go, the others stay.
  cache.keep(key(5), 5, 10);
  cache.keep(key(6, 9), 6, 10);
  cache.seen_again(key(7, 9));
  EXPECT_EQ(cache.drop_window(9), std::vector<uint64_t>{6});
  EXPECT_EQ(cache.find(key(6, 9)), 0u);
  EXPECT_FALSE(cache.seen_again(key(7, 9))) << "a closed window's keys were remembered";
  EXPECT_EQ(cache.find(key(5)), 5u);
  EXPECT_EQ(cache.bytes(), 10u);
}

// The character seated at home and the home's scene, step by step round their rest cycle as the shell shows them:
// a picture kept is shown again, any other is drawn, and kept when the cache has room for it. What the bound holds of
// the round stays kept round after round, and a set of pictures not shown any more gives its place up after the hold.
TEST(PictureCache, ARestCycleKeepsWhatFitsOfItRoundAfterRound) {
  constexpr std::size_t kBytes = std::size_t{kWidth} * kHeight * 4;  // as the shell counts a kept picture
  constexpr int kRound = 2 * figure::kRestCycleSteps;                  // both windows' pictures
  constexpr double kHold = 2 * figure::kRestCycle;
  struct Case {
    const char* what;
    int bound;        // pictures the bound holds
    int before;       // pictures kept first, then never shown again (the scene at the hour before)
    int late_drawn;   // pictures drawn each round once settled
  };
  const Case cases[] = {
      {"the round larger than the bound", kRound * 5 / 8, 0, kRound - kRound * 5 / 8},
      {"the round within the bound after pictures not shown again", kRound + 20, 100, 0},
      {"the round filling the bound after pictures not shown again", kRound, kRound, 0},
  };
  auto key = [](int window, int n) {
    PictureKey k;
    k.window = static_cast<uint64_t>(window);
    k.width = kWidth;
    k.height = kHeight;
    k.hash_a = static_cast<uint64_t>(n);
    k.named = true;
    return k;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureCache cache(static_cast<std::size_t>(c.bound) * kBytes, 4096, kHold);
    uint64_t next_picture = 1;
    double now = 0;
    for (int n = 0; n < c.before; ++n, now += figure::kRestStep) {
      ASSERT_TRUE(cache.has_room(kBytes, now));
      cache.keep(key(3, 1000 + n), next_picture++, kBytes, now);
    }
    std::array<int, 8> drawn{}, kept{};
    for (std::size_t round = 0; round < drawn.size(); ++round) {
      for (int step = 0; step < figure::kRestCycleSteps; ++step, now += figure::kRestStep) {
        for (int window : {1, 2}) {
          const PictureKey k = key(window, step);
          if (cache.find(k, now)) continue;
          ++drawn[round];
          if (!cache.has_room(kBytes, now)) continue;
          cache.keep(k, next_picture++, kBytes, now);
          ++kept[round];
        }
        ASSERT_LE(cache.bytes(), static_cast<std::size_t>(c.bound) * kBytes);
      }
    }
    EXPECT_EQ(drawn[0], kRound) << "the first round is drawn whole";
    for (std::size_t round = 4; round < drawn.size(); ++round) {
      EXPECT_EQ(drawn[round], c.late_drawn) << "round " << round;
      EXPECT_EQ(kept[round], 0) << "round " << round << " kept pictures anew";
    }
  }
}

}  // namespace
}  // namespace zeppik
