/*
 * Runs the per-frame life step in a simulated World and checks what the character does and says. A
 * test sets windows, pointer and idle time in w.in, lets time pass with frame, run or run_until,
 * then reads the state in w.s and searches the logged events. Some rules are started directly
 * through w.ctx(). Pointer speed comes from how far it moves from one frame to the next, so a dash
 * or a circle is spread over frames. Spoken lines are matched word for word.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/world.h"
#include "src/memory/look.h"

namespace zeppik::life {
namespace {
using testing::window;
using testing::World;

TEST(Census, CountsWindowsPerProcess) {
  const auto m = count_windows_by_app({window("A", 1, 0, 0, 1, 1), window("A", 1, 0, 0, 1, 1), window("B", 2, 0, 0, 1, 1)});
  EXPECT_EQ(m.at(1), 2u);
  EXPECT_EQ(m.at(2), 1u);
}

// A small Term window is known for a second, then a large one of the same process is put at the
// front. The count for process 5 rises from 1 to 2, and a single frame must start the perch. The
// spoken line is one of three, so each of them is accepted.
TEST(NewWindows, ASecondWindowOfAnApplicationIsNoticed) {
  World w;
  w.in.pointer = PointF{1400, 100};
  w.in.windows = {window("Term", 5, 100, 900, 50, 50)};  // too small to perch on
  w.run(1);
  EXPECT_FALSE(w.s.perch);
  w.in.windows.insert(w.in.windows.begin(), window("Term", 5, 400, 300, 600, 400));
  w.frame();
  ASSERT_TRUE(w.s.perch);
  EXPECT_TRUE(w.said_any_of({"Ooh, a new Term window! Hop!", "Term! My new perch!", "Look, Term! Up I go!"}));
}

TEST(NewWindows, AnUnchangedCountIsNotNoticed) {
  World w;
  w.in.pointer = PointF{1400, 100};
  w.in.windows = {window("Term", 5, 100, 900, 50, 50)};
  w.frame();
  w.in.windows = {window("Term", 5, 400, 300, 600, 400)};  // same count, now big enough
  // Without this the large window could be perched on through the regular check, and the test
  // would not show that the count was the reason.
  w.s.no_perch_check_until = 1e9f;                          // and no front-window perch
  w.run(2);
  EXPECT_FALSE(w.s.perch);
}

TEST(Seated, DozesWhileTheUserIsAway) {
  World w;
  w.in.pointer = PointF{1400, 100};
  w.in.windows = {window("Editor", 42, 300, 400, 600, 400)};
  auto c = w.ctx();
  ASSERT_TRUE(start_window_perch(c));
  ASSERT_TRUE(w.run_until([&] { return w.s.perch && w.s.perch->step == 2; }, 20));
  w.in.user_idle = 100;
  ASSERT_TRUE(w.run_until([&] { return in_activity(w.s.m, sleep); }, 12));
  w.run(20);
  EXPECT_TRUE(in_activity(w.s.m, sleep));  // keeps sleeping while the user stays away
  w.in.user_idle = 0;
  ASSERT_TRUE(w.run_until([&] { return !in_activity(w.s.m, sleep); }, 13));
}

// The stay can be long, so the run is given 200 simulated seconds at 30 frames a second: 6000
// frames at most instead of 12000.
TEST(Seated, HopsDownAfterItsTime) {
  World w;
  w.in.pointer = PointF{1400, 100};
  w.in.windows = {window("Editor", 42, 300, 400, 600, 400)};
  auto c = w.ctx();
  ASSERT_TRUE(start_window_perch(c));
  ASSERT_TRUE(w.run_until([&] { return !w.s.perch; }, 200, 1.0f / 30));
  EXPECT_TRUE(w.said("Time to hop down!"));
}

// A dash moves the pointer 20 points a frame, which is 1200 points a second; six frames bring it
// from 300 to 180 points left of where the centre was. The second dash comes about 2 seconds after
// the first, well inside the 12, so it must leave flee_until as the first one set it.
TEST(Flee, ADashAtTheCharacterMakesItRunOncePer12Seconds) {
  World w;
  const float cy = w.s.m.y + 100;
  w.in.pointer = PointF{w.centre() - 300, cy};
  w.frame();
  for (int i = 0; i < 6; ++i) {
    w.in.pointer->x += 1200.0f / 60;
    w.frame();
  }
  EXPECT_TRUE(w.s.m.run);
  EXPECT_TRUE(w.said_any_of({"Eek! It's coming for me!", "Not the mouse! Run!", "Aaah, it's chasing me!"}));
  const float until = w.s.flee_until;
  w.run(2);
  EXPECT_FALSE(w.s.m.run);
  w.in.pointer = PointF{w.centre() - 300, cy};
  w.frame();
  for (int i = 0; i < 6; ++i) {
    w.in.pointer->x += 1200.0f / 60;
    w.frame();
  }
  EXPECT_EQ(w.s.flee_until, until);
}

// A pointer drifting across the display at a moderate speed, far from the character: it follows it, unless a sport
// or game is on (the pointer is then how the user aims).
TEST(Follow, APointerAtAStrollingPaceIsFollowedUnlessASportOrGameIsOn) {
  // 0 is the plain case, 1 a running sport and 2 a running game. The pointer moves 5 points a
  // frame in all three, so the flags are the one difference.
  for (const int held : {0, 1, 2}) {
    SCOPED_TRACE(held);
    World w;
    w.in.sport_running = held == 1;
    w.in.game_running = held == 2;
    w.in.pointer = PointF{w.centre() - 500, w.s.m.y + 100};
    w.frame();
    for (int i = 0; i < 60; ++i) {
      w.in.pointer->x += 300.0f / 60;
      w.frame();
    }
    EXPECT_EQ(w.said("Ooh, what's that? I'll follow it!"), held == 0);
  }
}

TEST(Petting, StarsLinesAndTheCounter) {
  World w;
  const float hx = w.centre(), hy = w.s.m.y + 60;
  w.in.pointer = PointF{hx, hy};
  w.frame();
  float dx = 0, dir = 1;
  for (int i = 0; i < 60 * 10; ++i) {
    // stroke back and forth over the head at about 100 points per second
    dx += dir * 100.0f / 60;
    if (std::fabs(dx) > 15) dir = -dir;
    // The pointer is placed from the character's present position, so the strokes stay over the
    // head even if it moves.
    w.in.pointer = PointF{w.centre() + dx, w.s.m.y + 60};
    w.frame();
  }
  EXPECT_EQ(w.s.counters.petted, 2u);  // at once, then 8 s later
  EXPECT_TRUE(w.played("Purr"));
  EXPECT_TRUE(w.said_any_of({"Hehe, that tickles!", "Aww, thank you!", "More please!", "I like you too!"}));
}

// Three seconds of stroking end before the 8 seconds to the next count are over, so the counter
// stops at 1. Petting must not make the character leave at_home.
TEST(Petting, TheCharacterSeatedAtItsHomeIsPettedToo) {
  World w;
  w.s.m.state = st::at_home;
  w.in.pointer = PointF{w.centre(), w.s.m.y + 60};
  w.frame();
  float dx = 0, dir = 1;
  for (int i = 0; i < 60 * 3; ++i) {
    dx += dir * 100.0f / 60;
    if (std::fabs(dx) > 15) dir = -dir;
    w.in.pointer = PointF{w.centre() + dx, w.s.m.y + 60};
    w.frame();
  }
  EXPECT_EQ(w.s.m.state, st::at_home) << "still seated";
  EXPECT_EQ(w.s.counters.petted, 1u);
  EXPECT_TRUE(w.played("Purr"));
  EXPECT_TRUE(w.said_any_of({"Hehe, that tickles!", "Aww, thank you!", "More please!", "I like you too!"}));
}

TEST(Poke, AFastSweepNearbyMakesItJump) {
  World w;
  w.in.pointer = PointF{w.centre() + 100, w.s.m.y + 150};
  w.frame();
  bool jumped = false;
  for (int i = 0; i < 10 && !jumped; ++i) {
    w.in.pointer->y += (i % 2 ? 60.0f : -60.0f);  // 3600 points per second, never over the head
    w.frame();
    jumped = w.s.m.state == st::jumping;
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(w.said("Whoa!"));
  EXPECT_TRUE(w.played("Funk"));
}

TEST(Poke, NotWhileASportOrAGameHoldsTheCharacter) {
  // The same sweep as above: the pointer aiming a shot or playing a game is no poke, and a jump would end the play.
  struct Case {
    const char* name;
    bool sport, game, jumps;
  } cases[] = {{"nothing on", false, false, true}, {"a sport", true, false, false}, {"a game", false, true, false}};
  // The first case is the control: it shows that the sweep does cause a jump, so the flag is what
  // holds the character in the other two.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    World w;
    w.in.sport_running = k.sport;
    w.in.game_running = k.game;
    w.in.pointer = PointF{w.centre() + 100, w.s.m.y + 150};
    w.frame();
    bool jumped = false;
    for (int i = 0; i < 10 && !jumped; ++i) {
      w.in.pointer->y += (i % 2 ? 60.0f : -60.0f);
      w.frame();
      jumped = w.s.m.state == st::jumping;
    }
    EXPECT_EQ(jumped, k.jumps);
    EXPECT_EQ(w.said("Whoa!"), k.jumps);
  }
}

TEST(ChaseGame, EndsAfter20Seconds) {
  World w;
  w.in.pointer = PointF{1400, 100};
  auto c = w.ctx();
  start_chase_game(c);
  w.run(19);
  EXPECT_TRUE(w.s.chase_game);
  w.run(1.5f);
  EXPECT_FALSE(w.s.chase_game);
  EXPECT_TRUE(w.said("Phew! You're too fast for me."));
}

// The angle grows by 0.3 radians a frame, so a turn takes about 21 frames, a third of a second,
// and 120 frames hold nearly six turns. The centre is taken once, before the loop, so the path
// stays a circle even if the character moves.
TEST(Circling, QuickCirclesMakeItDizzy) {
  World w;
  const float cx = w.centre(), cy = w.s.m.y + 100;
  for (int i = 0; i < 120 && !in_activity(w.s.m, dizzy); ++i) {
    const float a = i * 0.3f;
    w.in.pointer = PointF{cx + 120 * std::cos(a), cy + 120 * std::sin(a)};
    w.frame();
  }
  EXPECT_TRUE(in_activity(w.s.m, dizzy));
  EXPECT_TRUE(w.said("Round and round... whoa, I'm dizzy!"));
}

// A part that is zero is left out, as the kicks are at first. 95 gives 3 steps and 60 gives 2,
// which fits 30 to a step with the rest dropped. The last part is joined with "and", the ones
// before it with commas.
TEST(Summary, JoinsItsParts) {
  Counters k;
  k.distance = 95;
  k.dances = 1;
  EXPECT_EQ(so_far_summary(k, 0), "So far I've walked 3 steps (0 today) and danced 1 time!");
  k.kicks = 3;
  EXPECT_EQ(so_far_summary(k, 60), "So far I've walked 3 steps (2 today), kicked windows 3 times and danced 1 time!");
}

TEST(MotionSounds, NothingOnTheFirstFrameThenChanges) {
  World w;
  w.in.pointer.reset();
  EXPECT_TRUE(w.frame().effects.empty());
  w.s.m.y = 100;
  start_falling(w.s.m, 0);
  const auto& ev = w.frame();
  ASSERT_FALSE(ev.effects.empty());
  EXPECT_EQ(ev.effects[0].name, "fall");
}

// Each run builds its own World, whose generator starts from the same seed, and feeds it the same
// windows and pointer path for 1800 frames. The end positions are compared exactly, without a
// tolerance.
TEST(Seeded, TheSameSeedGivesTheSameRun) {
  auto run = [] {
    World w;
    w.in.windows = {window("Editor", 42, 300, 400, 600, 400), window("Mail", 43, 900, 200, 400, 300)};
    w.in.pointer = PointF{200, 300};
    for (int i = 0; i < 60 * 30; ++i) {
      w.in.pointer->x = 200 + 150 * std::sin(i * 0.01f);
      w.frame();
    }
    return std::make_pair(w.s.m.x, w.s.m.y);
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace zeppik::life

namespace zeppik::life {
namespace {

// Editor's top edge is at 300 and Mail's at 520. Circling takes the perch from step 2 to step 3,
// the catch shows as the hanging state, and climbing back up brings step 2 again.
TEST(Seated, CirclingKnocksItOffAndItCatchesTheWindowBelow) {
  testing::World w;
  w.in.windows = {testing::window("Editor", 42, 300, 300, 600, 300), testing::window("Mail", 43, 700, 520, 400, 300)};
  w.in.pointer = PointF{1400, 100};
  auto c = w.ctx();
  ASSERT_TRUE(start_window_perch(c));
  ASSERT_TRUE(w.run_until([&] { return w.s.perch && w.s.perch->step == 2; }, 20));
  const float cx = w.centre(), cy = w.s.m.y + 100;
  for (int i = 0; i < 120 && !(w.s.perch && w.s.perch->step == 3); ++i) {
    const float a = i * 0.3f;
    w.in.pointer = PointF{cx + 120 * std::cos(a), cy + 120 * std::sin(a)};
    w.frame();
  }
  ASSERT_TRUE(w.s.perch);
  EXPECT_EQ(w.s.perch->step, 3);
  EXPECT_TRUE(w.said("Round and round... whoa, the window's spinning!"));
  w.in.pointer = PointF{1400, 100};
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::hanging; }, 5));
  EXPECT_TRUE(w.said("Got it! Hanging on!"));
  // the first window in list order whose edge passes its hands: its own perch window
  EXPECT_EQ(w.s.m.f[1], 300);
  ASSERT_TRUE(w.run_until([&] { return w.s.perch && w.s.perch->step == 2; }, 5));
  EXPECT_TRUE(w.said("Hup... and over!"));
  ASSERT_TRUE(w.s.m.ledge);
  EXPECT_NEAR(w.s.m.ledge->top, 300, 1e-3f);
}

TEST(QuietTime, LoungesOnTheLedgeOrHopsUpOrGoesToTheBeach) {
  {
    testing::World w;  // no window qualifies: the beach
    auto c = w.ctx();
    start_quiet_spell(c, 300);
    w.run(0.5f);
    EXPECT_TRUE(in_activity(w.s.m, lounge));
    bool beach = false;
    for (const auto& e : w.log)
      for (const auto& r : e.requests) beach |= r.kind == RequestKind::place_beach;
    EXPECT_TRUE(beach);
  }
  {
    testing::World w;  // a window: hop onto it, then lounge there
    w.in.windows = {testing::window("Editor", 42, 300, 300, 600, 300)};
    auto c = w.ctx();
    start_quiet_spell(c, 300);
    w.frame();
    EXPECT_EQ(w.s.m.state, st::hopping);
    ASSERT_TRUE(w.run_until([&] { return in_activity(w.s.m, lounge); }, 5));
    ASSERT_TRUE(w.s.m.ledge);
    EXPECT_FALSE(w.s.perch);
    // when the spell is over the lounger stands up on the ledge and moves on (perching or hopping down)
    start_quiet_spell(c, 0);
    w.frame();
    EXPECT_FALSE(in_activity(w.s.m, lounge));
    EXPECT_TRUE(w.run_until([&] { return w.s.m.state == st::hopping; }, 1));
  }
  {
    testing::World w;  // a lounger above the floor without a ledge falls when the spell ends
    auto c = w.ctx();
    start_quiet_spell(c, 300);
    w.run(0.2f);
    ASSERT_TRUE(in_activity(w.s.m, lounge));
    w.in.beach_placed = true;  // the deck chair holds it up
    // The World starts the character at 700, standing on the floor, so 500 lifts it 200 points.
    // The spell of 0 seconds below is over at once.
    w.s.m.y = 500;
    start_quiet_spell(c, 0);
    w.frame();
    EXPECT_EQ(w.s.m.state, st::falling);
  }
}

TEST(Robustness, ChangingDisplaysAndWindowsNeverLoseTheCharacter) {
  testing::World w;
  // The test's own choices come from a second generator, so they do not shift the numbers the step
  // draws from w.rng.
  uint64_t chaos = 99;
  for (int i = 0; i < 60 * 120; ++i) {
    const float r = static_cast<float>(xorshift_uniform(chaos));
    if (i % 97 == 0) {
      w.in.screens = {testing::display(0, 1440)};
      if (r < 0.5f) w.in.screens.push_back(testing::display(1440, 2880, 0, 1000, 960));
    }
    if (i % 53 == 0) {
      w.in.windows.clear();
      const int n = static_cast<int>(r * 6);
      for (int k = 0; k < n; ++k)
        w.in.windows.push_back(testing::window("W", 10 + k, 100.0f + 350 * k,
                                               200.0f + 60 * k, 400, 300));
    }
    if (i % 300 == 0) {
      auto c = w.ctx();
      if (r < 0.3f) {
        grab(c, {w.centre(), w.s.m.y + 50});
        drag_to(c, {w.centre() + 30, w.s.m.y + 20});
        // No frame passes between the two drags, so the clock is moved by hand; a throw needs time
        // between its points to have a speed.
        w.s.m.clock += 0.05f;
        drag_to(c, {w.centre() + 200, w.s.m.y - 100});
        release(c);
      } else if (r < 0.5f) {
        start_motion_activity(c, static_cast<uint8_t>(r * 100) % kActivityKinds, 1);
      }
    }
    w.in.pointer = (i % 400 < 200) ? std::optional<PointF>(PointF{700 + 300 * std::sin(i * 0.05f), 500}) : std::nullopt;
    w.frame();
    ASSERT_TRUE(std::isfinite(w.s.m.x) && std::isfinite(w.s.m.y));
    // The second display can vanish while the character is on it, so its index must be back in
    // range by the end of the same frame.
    ASSERT_LT(w.s.m.screen_index, w.in.screens.size());
    ASSERT_LT(w.s.m.y, 1100);
  }
}

}  // namespace
}  // namespace zeppik::life
