/*
 * Checks the window acts in two ways: functions that choose a window, lay out a path or word a
 * line are called directly, and acts that take time are stepped over a fake desktop. Life holds
 * that desktop with the character's state. A start call puts a job into `acts`, the act's step
 * function carries it on, and a job that is gone means the act has ended. Answers arrive in real
 * time, so the loops sleep between steps. What the character says gathers in the life events and
 * is compared as text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/tools/window_acts.h"

namespace zeppik::tools {
namespace {

// The one display the tests share, 1440 wide and 900 high; a window of exactly that size counts as
// filling it.
const std::vector<ScreenRect> kOne{{0, 1440, 0, 25, 900, 900}};

TEST(WindowActs, TargetsLieBetween90And900PointsAside) {
  const WindowList w{{"Over", 1, 0, 300, 400, 300},       // the reference point is over it
                     {"Near", 2, 480, 300, 300, 300},     // 80 away
                     {"Ok", 3, 500, 100, 300, 48},        // 100 away, exactly 48 high
                     {"Far", 4, -1200, 300, 300, 300},    // 1100 away
                     {"Full", 5, 0, 0, 1440, 900}};
  auto t = pick_act_window_target(w, "", kOne, 400, 500);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->window.owner_name, "Ok");
  EXPECT_EQ(t->distance, 100);
  EXPECT_EQ(t->grab_y, 124);   // y + 24
  EXPECT_EQ(t->pull, -30);     // toward the reference: -side * min(distance - 70, 120)
  // Asking for a window by name doesn't widen the range: one that is too far or too near is still
  // refused.
  EXPECT_FALSE(pick_act_window_target(w, "far", kOne, 400, 500));
  EXPECT_FALSE(pick_act_window_target(w, "near", kOne, 400, 500));
  // Equal distances: the front-most wins.
  const WindowList tie{{"Left", 1, 100, 300, 200, 300}, {"Right", 2, 700, 300, 200, 300}};
  // The list runs from front to back. Left ends at 300 and Right begins at 700, both 200 from the
  // reference at 500, so the order decides.
  EXPECT_EQ(pick_act_window_target(tie, "", kOne, 500, 400)->window.owner_name, "Left");
}

// Fifteen points go out, index 15 is the pause, and thirteen come back. The last point out lies on
// the target and the last of all is the start again.
TEST(WindowActs, TheRopePathHas29StepsWithOnePause) {
  const auto p = rope_path_points({100, 500}, {400, 200});
  ASSERT_EQ(p.size(), 29u);
  EXPECT_EQ(p[15].tag, 0u);
  EXPECT_FLOAT_EQ(p[14].x, 400);
  EXPECT_NEAR(p[14].y, 200, 1e-3);
  EXPECT_FLOAT_EQ(p[28].x, 100);
  EXPECT_FLOAT_EQ(p[28].y, 500);
  // A = B: 15 points lifted by the arc, the pause, 13 points at A.
  const auto same = rope_path_points({50, 50}, {50, 50});
  // Index 6 is the seventh of fifteen steps, so the arc is at sin(7/15 of pi), about 0.995, and
  // lifts the point by 139 to y -89. Up is towards smaller y.
  EXPECT_NEAR(same[6].y, 50 - 140 * std::sin(3.14159265f * 7 / 15), 1e-3);
  EXPECT_FLOAT_EQ(same[20].y, 50);
}

TEST(WindowActs, FindWindowRecordWithAnErrorFindsNothing) {
  EXPECT_FALSE(find_window_record(WindowListResult(Error{"no window list"}), "", 0, 1440, 700));
  const WindowList w{{"A", 1, 100, 300, 200, 300}, {"B", 2, 900, 300, 200, 300}};
  // Without a name the place decides, and 950 lies over B (900 to 1100). With one the name
  // decides, in any case of letters, although the same place is still over B.
  EXPECT_EQ(find_window_record(w, "", 0, 1440, 950)->owner_name, "B");
  EXPECT_EQ(find_window_record(w, "a", 0, 1440, 950)->owner_name, "A");
}

TEST(WindowActs, HopTourLinesWithSkippedWindows) {
  // The first number is the windows to jump on, the second those skipped. None skipped drops the
  // bracket, and a single one is written as a word.
  EXPECT_EQ(hop_tour_line(1, 0), "Here I go! 1 window to jump on.");
  EXPECT_EQ(hop_tour_line(3, 1), "Here I go! 3 windows to jump on. (I'll skip one that's too close to the top of the screen.)");
  EXPECT_EQ(hop_tour_line(2, 4), "Here I go! 2 windows to jump on. (I'll skip 4 that are too close to the top of the screen.)");
  const auto order = order_hop_route({{"Far", 1, 1000, 400, 200, 200}, {"Near", 2, 100, 400, 200, 200}}, 150, 865);
  EXPECT_EQ(order[0].owner_name, "Near");
}

// Desktop life around the window acts, with the fake desktop.
struct Life {
  std::shared_ptr<fakes::FakePlatform> desk = std::make_shared<fakes::FakePlatform>();
  life::LifeState s;
  life::LifeInputs in;
  // A fixed start, so the random choices come out the same in each run of the tests.
  uint64_t rng = 88172645463325252ull;
  life::LifeEvents ev;
  // Refers to the four fields above, and the host below is built on this in turn. So the order of
  // declaration matters, and a copied Life would still point into the first.
  life::Ctx c{s, in, rng, ev};
  WindowActsState acts;
  ActsHost h{desk, acts, c};
  Life() {
    desk->window_desk = true;
    in.screens = kOne;
    s.m.x = 100;
    s.m.y = 730;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& l : ev.said) out.push_back(l.text);
    return out;
  }
  template <typename Step>
  void until_answer(Step step, bool& done) {
    // The limit is in real time, because the answers are. Running out of it is no failure in
    // itself, so the caller has to check `done` or the result. `done` must be false on entry, or
    // no step is taken.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < until) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
};

TEST(WindowActs, TheHopTourSkipsWindowsTooCloseToTheTop) {
  Life l;
  // High is too near the top and is mentioned as skipped. Narrow, only 100 by 100, is left out of
  // both counts without a word.
  l.desk->windows = WindowList{{"High", 1, 100, 60, 400, 300}, {"Low", 2, 600, 400, 400, 300}, {"Narrow", 3, 0, 400, 100, 100}};
  ASSERT_TRUE(start_window_hopping(l.h));
  bool done = false;
  l.until_answer([&] {
    hop_step(l.h);
    // hop_job is gone once the list of windows has been taken in; by then the line is said and the
    // route is set.
    done = !l.acts.hop_job;
  }, done);
  ASSERT_EQ(l.lines().size(), 1u);
  EXPECT_EQ(l.lines()[0], "Here I go! 1 window to jump on. (I'll skip one that's too close to the top of the screen.)");
  ASSERT_TRUE(l.acts.hop);
  EXPECT_EQ(l.acts.hop->route.size(), 1u);
}

// A peek at a window beyond the top the character stands on takes it down and over there; one at the window under it
// stays up on its top.
TEST(WindowActs, APeekFromAWindowTopWalksToTheWindowAskedFor) {
  struct Case {
    const char* app;
    float target;  // the window's middle
    bool stays_up;
    float held_for;  // seconds the character is kept from walking on its way (a sneeze, a shiver in the weather)
  } cases[] = {{"other", 1200, false, 0}, {"probe", 600, true, 0}, {"other", 1200, false, 30}};
  for (const Case& k : cases) {
    Life l;
    const WindowList windows{{"Probe", 1, 300, 450, 600, 300}, {"Other", 2, 1000, 100, 400, 250}};
    l.desk->windows = windows;
    // The same windows go to both sides: the desk answers the act, and `in` is what desktop life
    // sees around the character.
    l.in.windows = windows;
    // The character's middle is 75 right of its x and its feet are 165 below its y, so it stands
    // at 790 on Probe's top edge, 450.
    l.s.m.x = 790 - 75;
    l.s.m.y = 450 - 165;
    l.s.m.ledge = life::Ledge{300, 900, 450};
    ASSERT_TRUE(start_window_peek(l.h, k.app));
    // y grows downwards, so the lowest place reached is the greatest y.
    float lowest = l.s.m.y;
    // 1800 steps of 1/30 s, a minute of the character's time; enough for the case in which it is
    // held up for 30 s.
    for (int frame = 0; frame < 60 * 30; ++frame) {
      peek_step(l.h);
      if (!l.acts.peek) break;
      // The peek does not hold the character as the acts that move windows do: desktop life goes on around it.
      l.in.window_act_running = true;
      l.in.character_free = l.s.m.state == life::MotionState::idle;
      // With held_for at 0 the span from 2 to 2 is empty and the character is never held.
      const bool kept = l.acts.peek->phase == 3 && l.s.m.clock > 2 && l.s.m.clock < 2 + k.held_for;
      if (kept) {
        l.s.m.state = life::MotionState::activity;
        l.s.m.kind = 4;  // a stretch, renewed
        // Set back to 0 in each held frame, so the stretch can't run out by itself before the span
        // is over.
        l.s.m.timer = 0;
      }
      life::motion_step(l.c, 1.0f / 30);
      life::desktop_life_step(l.c, 1.0f / 30);
      lowest = std::max(lowest, l.s.m.y);
      // Only phase 1 gets real time to wait for its answer. Without the sleep the steps could be
      // used up before it came.
      if (l.acts.peek && l.acts.peek->phase == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(l.acts.peek) << k.app;
    // On its way it perches on no window (nor says so): the hush, then the peek's line.
    ASSERT_EQ(l.lines().size(), 2u) << k.app << " held " << k.held_for << ": " << l.lines().back();
    EXPECT_EQ(l.lines()[0], "Shh...");
    const std::string last = l.lines().back();
    EXPECT_NE(last.find(k.app[0] == 'o' ? "Other" : "Probe"), std::string::npos) << last;
    EXPECT_NEAR(l.s.m.x + 75, k.target, 4) << k.app << ": " << last;
    // An exact comparison is right here: `lowest` starts at this very value and changes only if
    // the character goes down at all.
    EXPECT_EQ(lowest == 450 - 165, k.stays_up) << k.app << " went down to " << lowest;
  }
}

TEST(WindowActs, AKickIntoNothingAndAKickAtAStubbornWindowNeverSucceed) {
  auto desk = std::make_shared<fakes::FakePlatform>();
  desk->window_desk = true;
  desk->windows = WindowList{{"Notes", 4, 500, 600, 400, 300}};
  const auto now = Clock::now();
  const PushResult nothing = place_window_job(*desk, kOne, now, 100, 850, 60);
  EXPECT_EQ(nothing.kind, PushResult::nothing_there);
  EXPECT_EQ(kick_result_line(nothing, 0.2f), "Whoosh! Nothing there to kick.");
  // 10 points outside the edge still hits; 13 does not.
  EXPECT_EQ(place_window_job(*desk, kOne, now, 490, 700, 60).kind, PushResult::moved);
  // The kick before this one moved Notes, so the window is put back for the distance to be
  // measured from the same edge at 500.
  desk->windows = WindowList{{"Notes", 4, 500, 600, 400, 300}};
  EXPECT_EQ(place_window_job(*desk, kOne, now, 487, 700, 60).kind, PushResult::nothing_there);
  // The fake now takes a move without carrying it out. The job must look at where the window ended
  // up and report a failure.
  desk->ignore_moves = true;
  const PushResult stuck = place_window_job(*desk, kOne, now, 600, 700, 60);
  EXPECT_EQ(stuck.kind, PushResult::failure);
  EXPECT_EQ(kick_result_line(stuck, 0.2f), "Ouch, that didn't work: the window didn't move");
  desk->windows = WindowList{{"Big", 4, 0, 0, 1440, 900}};
  EXPECT_EQ(kick_result_line(place_window_job(*desk, kOne, now, 600, 700, 60), 0), "Big's window is maximized. Too big to budge!");
}

TEST(WindowActs, APushFarRightKeeps150PointsOnTheDisplay) {
  auto desk = std::make_shared<fakes::FakePlatform>();
  desk->window_desk = true;
  desk->windows = WindowList{{"Notes", 4, 500, 600, 400, 300}};
  EXPECT_EQ(place_window_job(*desk, kOne, Clock::now(), 600, 700, 5000).kind, PushResult::moved);
  // The push would take the window from 500 to 5500. It is held at 1290 instead, and that still
  // counts as moved.
  EXPECT_EQ(desk->list_windows()->at(0).x, 1440 - 150);
}

TEST(WindowActs, PushLines) {
  // "not found" has a sentence of its own; another reason is quoted as it stands. Below, the sign
  // gives the direction and the last number picks the wording.
  EXPECT_EQ(push_failure_line("Notes", "not found"), "Hey, Notes's window moved before I could push it!");
  EXPECT_EQ(push_failure_line("Notes", "the window didn't move"), "Oof, that didn't work: the window didn't move");
  EXPECT_EQ(push_success_line("Notes", 1, 0.2f), "Phew! Notes, scoot over to the right.");
  EXPECT_EQ(push_success_line("Notes", -1, 0.7f), "Heave-ho! Notes moved to the left. That was heavy!");
  // A window without a readable name.
  EXPECT_EQ(push_failure_line("", "not found"), "Hey, that window moved before I could push it!");
  EXPECT_EQ(push_success_line(" ", 1, 0.2f), "Phew! That window, scoot over to the right.");
  EXPECT_EQ(push_success_line("", -1, 0.7f), "Heave-ho! That window moved to the left. That was heavy!");
}

TEST(WindowActs, APushOnAWindowThatMovedAwaySaysSo) {
  Life l;
  // A low window right of the character; it is gone by the time the push lands.
  l.desk->windows = WindowList{{"Notes", 4, 400, 700, 300, 200}};
  ASSERT_TRUE(start_window_push(l.h, ""));
  bool done = false;
  l.until_answer([&] {
    push_step(l.h, 0.016f);
    done = l.acts.push && l.acts.push->phase == 4;
  }, done);
  ASSERT_TRUE(done);
  EXPECT_EQ(l.lines().back(), "Let's shove Notes to the right!");
  // Walk straight onto the spot.
  const PushJob& p = *l.acts.push;
  // Puts the character's middle, x + 75, at the window's left edge less the reach, where the push
  // can begin. `p` points into the act, so it can't be used after the push has ended.
  l.s.m.x = p.window.x - p.reach - 75;
  // Emptied only now, after the target was chosen, so the push itself is what finds the window
  // gone.
  l.desk->windows = WindowList{};
  push_step(l.h, 0.016f);
  ASSERT_EQ(l.acts.push->phase, 5);
  done = false;
  l.until_answer([&] {
    // Motion isn't stepped in this test, so the character's timer is moved on by hand; the push
    // would otherwise see no time pass.
    l.s.m.timer += 0.02f;
    push_step(l.h, 0.02f);
    done = !l.acts.push;
  }, done);
  EXPECT_EQ(l.lines().back(), "Hey, Notes's window moved before I could push it!");
}

TEST(WindowActs, TheFetchOpensTheApplicationAndSaysOneLineAfter) {
  Life l;
  start_dock_fetch(l.h, "Calculator");
  bool done = false;
  l.until_answer([&] {
    fetch_step(l.h);
    done = !l.acts.fetch;
  }, done);
  EXPECT_EQ(l.lines(), (std::vector<std::string>{"Here's your Calculator!"}));
  // The answer stays in force until it is set again. This error gets the "couldn't find" line,
  // different from a launch that fails.
  l.desk->open_app_answer = Error{"no such application"};
  start_dock_fetch(l.h, "Nothing");
  done = false;
  l.until_answer([&] {
    fetch_step(l.h);
    done = !l.acts.fetch;
  }, done);
  EXPECT_EQ(l.lines().back(), "I couldn't find Nothing to open it.");
  // A launch that fails says so in the opener's words, once.
  struct Case {
    const char* error;
    const char* line;
  } cases[] = {
      {"couldn't open \"Foo\"", "Hmm, I couldn't open \"Foo\"."},
      {"timed out", "Hmm, I couldn't open \"Foo\"."},
  };
  // Both errors lead to the same sentence: "timed out" is not passed on to the user.
  for (const Case& c : cases) {
    l.desk->open_app_answer = Error{c.error};
    start_dock_fetch(l.h, "Foo");
    done = false;
    l.until_answer([&] {
      fetch_step(l.h);
      done = !l.acts.fetch;
    }, done);
    EXPECT_EQ(l.lines().back(), c.line) << c.error;
  }
}

}  // namespace
}  // namespace zeppik::tools
