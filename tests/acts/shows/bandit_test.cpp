// The Bandit Chase: the route over the ledges, the ledges he can reach, the edges he hides at, the touch rules and
// whole seeded chases over scripted windows and displays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/painter.h"
#include "src/acts/shows/bandit.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
namespace ph = bandit_phase;

// Nodes are numbered as the comments below show: ledge n of the list is node n, counted from 1,
// and node 0 is the floor. A result of 0 is therefore a real step down, while no step at all is
// nullopt.
TEST(BanditRoute, FirstStepOfTheShortestRouteOverTheLedges) {
  // Ledges by top: a low one, one 300 above it, one 380 above that, one 381 above the second.
  const std::vector<FreeLedge> ledges = {
      {100, 400, 800},   // 1: the lowest
      {600, 900, 500},   // 2: 300 higher, 200 across
      {1000, 1300, 120}, // 3: 380 above ledge 2
      {100, 300, 119},   // 4: 381 above ledge 2, 300 above nothing else
      {1200, 1500, 700}, // 5: within 140 of the lowest top
  };
  struct Case {
    const char* name;
    std::size_t from, to;
    std::optional<std::size_t> step;
  };
  // Ledge 2 needs ledge 1 because its top at 500 is 300 above the lowest top, past the 140 the
  // floor can reach. Ledge 4 fails from everywhere: ledge 3 is only 1 lower, but the gap from 300
  // to 1000 is 700. The hop from ledge 3 to ledge 5 drops 580, so the limit of 380 holds for
  // climbing only.
  const Case cases[] = {
      {"floor to the lowest ledge directly", 0, 1, 1},
      {"floor to a ledge within 140 of the lowest top", 0, 5, 5},
      {"floor to a high ledge climbs by the lowest first", 0, 2, 1},
      {"a ledge 380 higher is one hop", 2, 3, 3},
      {"a ledge 381 higher is never reached from below it", 2, 4, std::nullopt},
      {"down to the floor is one step", 3, 0, 0},
      {"down to a lower ledge is one hop", 3, 5, 5},
      {"the same node is no step", 2, 2, std::nullopt},
      {"a node past the list is no step", 0, 9, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(first_route_step(ledges, c.from, c.to), c.step) << c.name;
  // Over wide gaps nothing links but the floor.
  const std::vector<FreeLedge> far = {{0, 200, 600}, {900, 1100, 400}};
  // The gap from 200 to 900 is 700, so the two ledges have no direct link, but going down to the
  // floor is open from either.
  EXPECT_EQ(first_route_step(far, 2, 1), 0u) << "a gap over 600 goes down by the floor";
  // The ledge at 400 is 200 above the lowest top at 600. That is more than 140, so neither a hop
  // nor the floor leads up to it.
  EXPECT_EQ(first_route_step(far, 1, 2), std::nullopt) << "the floor reaches only ledges near the lowest top";
}

TEST(BanditRoute, LedgesInReachFromTheFloorAndFromALedge) {
  // He stands on the floor line 800 (feet at 965) at x 500, or on ledge C = [400, 700] at top 600.
  const FreeLedge C{400, 700, 600};
  struct Case {
    const char* name;
    FreeLedge ledge;
    bool on_ledge;
    bool reached;
  };
  // The pairs sit one point either side of each limit. From the floor, 760 - 500 = 260 across and
  // 965 - 145 = 820 up still count; from a ledge the climb is limited to 600 - 220 = 380, but the
  // distance across may be 600.
  const Case cases[] = {
      {"floor: near end 260 away", {760, 1000, 700}, false, true},
      {"floor: near end 261 away", {761, 1000, 700}, false, false},
      {"floor: top 820 above his feet", {300, 600, 145}, false, true},
      {"floor: top 821 above his feet", {300, 600, 144}, false, false},
      {"ledge: 380 higher", {900, 1200, 220}, true, true},
      {"ledge: 381 higher", {900, 1200, 219}, true, false},
      {"ledge: 600 across from him and the ledge", {1300, 1500, 500}, true, true},
      {"ledge: 601 across from the ledge", {1301, 1500, 500}, true, false},
      {"ledge: his own ledge is skipped", C, true, false},
  };
  for (const Case& c : cases) {
    const auto current = c.on_ledge ? std::optional<FreeLedge>(C) : std::nullopt;
    // 700 is the right end of C, so the distance from him and the distance from his ledge are the
    // same number: 1300 - 700 = 600.
    const float x = c.on_ledge ? 700 : 500;
    const auto got = bandit_reach({c.ledge}, current, x, 800);
    // One ledge goes in per case, so a result that isn't empty can only mean that this ledge is in
    // reach.
    EXPECT_EQ(!got.empty(), c.reached) << c.name;
  }
}

TEST(BanditRoute, HidingEdgesCoverHisBandAndKeepTheirDistances) {
  // Display 0 to 1600; his box top 790 (band 820 to 910); he stands at 700, the character at 300.
  auto window = [](float x, float y, float w, float h) {
    WindowInfo i;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    return i;
  };
  struct Case {
    const char* name;
    WindowList windows;
    float character;
    std::optional<HideEdge> edge;
    // Last and with a default, so that only the rows about the display's end need to give it.
    float display_right = 1600;
  };
  // The first window spans 700 to 1000 and covers the whole band; the one 200 high ends at 900,
  // short of 910. In the case of two windows, 750 is 50 from him and 900 is 200 away. The edge at
  // 800 passes with 80 points left to the display's side and fails with 60.
  const Case cases[] = {
      {"a right edge near him", {window(500, 700, 300, 300)}, 300, HideEdge{800, 1}},
      {"the nearer of two edges wins", {window(900, 700, 400, 300), window(500, 700, 250, 300)}, 300,
       HideEdge{750, 1}},
      {"a window above his band offers nothing", {window(500, 300, 300, 400)}, 300, std::nullopt},
      {"a window reaching only into the band offers nothing", {window(500, 700, 300, 200)}, 300, std::nullopt},
      {"an edge exactly 250 from the character is no spot", {window(550, 700, 300, 300)}, 600, std::nullopt},
      {"an edge 40 points inside a display 880 wide", {window(500, 700, 300, 300)}, 300, HideEdge{800, 1}, 880},
      {"an edge whose outer side reaches the display's last 20 points", {window(500, 700, 300, 300)}, 300,
       std::nullopt, 860},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hiding_spot(c.windows, 790, 0, c.display_right, 700, c.character, 700, std::nullopt), c.edge) << c.name;
}

TEST(BanditRoute, AdjacentDisplaysMeetWithinTwoPoints) {
  const std::vector<ScreenRect> ds = {{0, 1000, 0, 0, 800, 800}, {1001.5f, 2000, 0, 0, 800, 800},
                                      {-1200, -3, 0, 0, 800, 800}};
  EXPECT_EQ(adjacent_display(ds, 0, 1), 1u);
  EXPECT_EQ(adjacent_display(ds, 0, -1), std::nullopt) << "3 points apart do not meet";
  EXPECT_EQ(adjacent_display(ds, 1, -1), 0u);
  // An index past the list of three gives no neighbour instead of reading beyond it.
  EXPECT_EQ(adjacent_display(ds, 5, 1), std::nullopt);
}

// A scripted desktop: two displays side by side and a few windows, and a character that runs while its run flag
// is set, falls back to the floor and finishes its timed activities.
struct Chase {
  FakeShowHost h;
  BanditState st;
  std::vector<std::string> log;  // phase changes and lines, in order
  float activity_end = -1;

  explicit Chase(uint64_t seed) {
    h.generator = seed;
    h.screens = {{0, 1600, 0, 30, 1000, 960}, {1600, 3200, 0, 0, 1000, 1000}};
    auto window = [](float x, float y, float w, float hgt) {
      WindowInfo i;
      i.owner_name = "Editor";
      i.x = x;
      i.y = y;
      i.width = w;
      i.height = hgt;
      return i;
    };
    h.window_list = {window(300, 560, 500, 400), window(900, 420, 420, 300), window(1900, 600, 600, 380)};
    h.origin = {700, h.ground_y()};
  }

  // The clock moves first, then the act, then the character. The act thus sees the character as
  // the frame before left it, and what the act asks for takes effect after the update.
  void frame(float dt) {
    h.clock += dt;
    const uint8_t before = st.phase;
    const std::size_t said = h.transcript.size();
    bandit_update(st, h, dt);
    // The running check keeps the return to idle out of the log, so the last line spoken can stay
    // its last entry. Phases go in before lines, which fixes their order when both come in one
    // frame.
    if (st.running() && st.phase != before) log.push_back("phase " + std::to_string(st.phase));
    for (std::size_t i = said; i < h.transcript.size(); ++i)
      if (h.transcript[i].rfind("say: ", 0) == 0 || h.transcript[i].rfind("casual: ", 0) == 0)
        log.push_back(h.transcript[i]);
    // The character's own life, in short.
    if (h.transcript.size() > said)
      for (std::size_t i = said; i < h.transcript.size(); ++i)
        if (h.transcript[i].rfind("activity: ", 0) == 0) {
          // The character stays busy for 1.5 seconds and doesn't run meanwhile, since the movement
          // below needs the idle state.
          h.state = motion::activity;
          activity_end = h.clock + 1.5f;
        }
    if (h.state == motion::activity && h.clock >= activity_end) h.state = motion::idle;
    // A fall is over within the frame: the box is set on the ground at once, with no flight in
    // between.
    if (h.state == motion::falling) {
      h.origin.y = h.ground_y();
      h.state = motion::idle;
    }
    if (h.state == motion::idle && h.running) {
      const ScreenRect& d = h.screens[h.screen];
      // 150 points a second in the direction it faces, which is 5 points in a frame of 1/30 s.
      float x = h.origin.x + h.face * 150 * dt;
      const float lo = h.standing ? h.standing->left - 75 : d.left - 50, hi = h.standing ? h.standing->right - 75 : d.right - 100;
      h.origin.x = std::clamp(x, lo, hi);
    }
  }

  // Runs to the end of the act (at most `seconds`).
  void run(float seconds, float dt = 1.0f / 30) {
    // A chase that doesn't end leaves the loop with the state still running, so callers have to
    // check that themselves.
    for (float t = 0; t < seconds && st.running(); t += dt) frame(dt);
  }
};

bool contains(const std::vector<std::string>& log, const std::string& line) {
  return std::find(log.begin(), log.end(), line) != log.end();
}

// Both chases share a seed and a desktop, so a difference between them means that something other
// than the seeded generator and the scripted clock steers the act.
TEST(BanditChase, ASeededChaseRunsToItsEndTheSameWayTwice) {
  Chase a(0x5eed), b(0x5eed);
  ASSERT_TRUE(bandit_start(a.st, a.h));
  ASSERT_TRUE(bandit_start(b.st, b.h));
  EXPECT_EQ(a.st.speech, "Hehehe... nobody's looking...");
  EXPECT_EQ(a.st.pos.x, 1600 + 40 - 75) << "he comes in on the side with less room before the character";
  a.run(120);
  b.run(120);
  EXPECT_FALSE(a.st.running()) << "the chase ends within 120 seconds";
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.h.transcript, b.h.transcript);
  ASSERT_GE(a.log.size(), 3u);
  EXPECT_EQ(a.log[0], "phase 3");
  EXPECT_EQ(a.log[1], "say: Hey! Stop, thief!");
  // Which way the chase ends is left open, so tuning may change the outcome for this seed, but
  // each ending must have its own closing line.
  const bool caught = contains(a.log, "say: Gotcha! Hand over the loot!");
  if (caught) {
    EXPECT_TRUE(contains(a.log, "say: And stay out!"));
  } else {
    EXPECT_EQ(a.log.back(), "say: Argh! He got away...");
  }
  EXPECT_FALSE(a.h.running) << "the run flag is cleared at the end";
  EXPECT_EQ(a.h.state, motion::idle) << "the character never leaves its own motion states for the act";
  EXPECT_FALSE(a.h.standing) << "and is not left on a ledge";
}

TEST(BanditChase, TouchesMakeHimLeapAwayEarlyAndCatchHimLater) {
  struct Case {
    const char* name;
    float age;
    uint32_t escapes;
    uint8_t phase;
    bool caught;
  };
  const Case cases[] = {
      {"early touch: he leaps away", 10, 0, ph::fleeing, false},
      {"after 25 seconds: caught", 26, 0, ph::fleeing, true},
      {"after four escapes: caught", 10, 4, ph::fleeing, true},
      {"while he stumbles: caught", 10, 0, ph::stumbled, true},
  };
  for (const Case& c : cases) {
    Chase k(7);
    // Without windows there are no ledges to flee to, which leaves the touch as the event under
    // test.
    k.h.window_list.clear();
    ASSERT_TRUE(bandit_start(k.st, k.h));
    k.st.chase_started = true;
    k.st.phase = c.phase;
    // Far in the future, so the phase can't run out by itself during the frame.
    k.st.phase_end = 1e9f;
    // 30 points beside the character and at its height, close enough to count as a touch in the
    // very next frame.
    k.st.pos = {k.h.origin.x + 30, k.h.origin.y};
    // The clock sets the age of the chase. The frame adds 1/30 s, so 10 stays well below the
    // 25-second limit and 26 is past it.
    k.h.clock = c.age;
    k.st.escapes = c.escapes;
    k.frame(1.0f / 30);
    EXPECT_EQ(k.st.phase == ph::caught, c.caught) << c.name;
    if (c.caught) {
      EXPECT_EQ(k.h.dust.size(), 22u) << c.name << ": the loot bursts into coins";
      EXPECT_FALSE(k.st.loot);
      EXPECT_EQ(k.h.feet().x, k.st.centre() - 50) << c.name << ": the character stands 50 behind him";
      EXPECT_TRUE(contains(k.log, "say: Gotcha! Hand over the loot!"));
      // The catch is only the start of the ending: the second line and his run off the display
      // need further frames.
      k.run(10);
      EXPECT_TRUE(contains(k.log, "say: And stay out!")) << c.name;
      EXPECT_FALSE(k.st.running()) << c.name << ": he runs off the display";
    } else {
      // A leap away counts as an escape, and this count is what makes the touch in the
      // four-escapes row a catch.
      EXPECT_EQ(k.st.escapes, c.escapes + 1) << c.name;
      EXPECT_TRUE(k.st.jumping()) << c.name;
    }
  }
}

TEST(BanditChase, AfterNinetySecondsHeGetsAwayInAPuffOfSmoke) {
  Chase k(11);
  ASSERT_TRUE(bandit_start(k.st, k.h));
  k.st.chase_started = true;
  k.st.phase = ph::waiting;
  k.st.phase_end = 1e9f;
  k.st.pos.x = 1400;
  // 1300 points away from him, so no touch can end the chase before the time limit does.
  k.h.origin.x = 100;
  k.h.clock = 91;
  k.frame(1.0f / 30);
  EXPECT_EQ(k.st.phase, ph::got_away);
  EXPECT_EQ(k.st.speech, "So long, sucker!");
  EXPECT_EQ(k.h.dust.size(), 26u);
  EXPECT_FALSE(bandit_window(k.st)) << "no window once he is gone";
  // He vanishes in the first frame, but the act keeps running until the character has had its say.
  k.run(1);
  EXPECT_EQ(k.log.back(), "say: Argh! He got away...");
  EXPECT_FALSE(k.st.running());
}

TEST(BanditChase, ALongFrameFiresTheSpottingOnceAndAClosedWindowDropsHim) {
  Chase k(3);
  ASSERT_TRUE(bandit_start(k.st, k.h));
  k.frame(6);  // one long frame past the 2.8-second spotting
  // The second long frame would bring a second shout if the spotting were not remembered as done.
  k.frame(6);
  int shouts = 0;
  // The comparison is made first and adds 1 for each matching entry.
  for (const auto& l : k.log) shouts += l == "say: Hey! Stop, thief!";
  EXPECT_EQ(shouts, 1);

  // He stands on the first window's top; the window closes.
  k.st.phase = ph::waiting;
  k.st.phase_end = k.h.clock + 100;
  // The same span and top as the first window: x 300 to 800, top at 560.
  k.st.place = {true, 300, 800, 560};
  // His feet are 165 below the top of his box, so this puts them exactly on the ledge.
  k.st.pos = {400, 560 - 165};
  // Kept 1000 points away, so that the jump comes from the lost ledge and not from a touch.
  k.h.origin.x = 1400;
  k.h.window_list.erase(k.h.window_list.begin());
  k.frame(1.0f / 30);
  EXPECT_TRUE(k.st.jumping());
  EXPECT_FALSE(k.st.jump.target.on_ledge) << "he jumps down to the floor";
}

TEST(BanditChase, NarrowDisplaysAndShortLedgesNeverCrossTheirClamps) {
  Chase k(5);
  k.h.screens = {{0, 40, 0, 0, 300, 300}};
  k.h.window_list.clear();
  k.h.origin = {-50, k.h.ground_y()};
  ASSERT_TRUE(bandit_start(k.st, k.h));
  k.run(40);
  // Only finite numbers are asked for, because where he ends up on a display 40 points wide
  // doesn't matter here.
  EXPECT_TRUE(std::isfinite(k.st.pos.x) && std::isfinite(k.st.pos.y));
  EXPECT_EQ(k.h.rejected, 0);
  Painter p;
  paint_bandit(k.st, p, {0, 0}, k.h.clock, nullptr);
  EXPECT_GT(p.size(), 10u);
}

TEST(BanditChase, StopClearsTheLedgeAndTheRunAndLetsTheCharacterFall) {
  Chase k(9);
  ASSERT_TRUE(bandit_start(k.st, k.h));
  // Set by hand, so the test doesn't depend on the chase having led the character onto a ledge or
  // into a run.
  k.h.standing = StandingLedge{300, 800, 560};
  k.h.running = true;
  bandit_stop(k.st, k.h);
  EXPECT_FALSE(k.st.running());
  EXPECT_FALSE(k.h.standing);
  EXPECT_FALSE(k.h.running);
  EXPECT_EQ(k.h.state, motion::falling);
  // A running chase refuses a second start while the character is busy.
  ASSERT_TRUE(bandit_start(k.st, k.h));
  k.h.state = motion::thrown;
  // The start above succeeded while the character was still falling, so that state alone is no
  // bar; being thrown during a running chase is.
  EXPECT_FALSE(bandit_start(k.st, k.h));
}

TEST(BanditChase, PosesFollowThePhaseTable) {
  struct Case {
    uint8_t phase;
    float jump_time;
    float hip, lean;
  };
  // Only the two jump rows carry a jump time, one negative and one positive; the other phases are
  // checked at zero.
  const Case cases[] = {
      {ph::fleeing, 0, 102, 0.2f}, {ph::entering, 0, 111, 0.35f}, {ph::jump_up, -0.1f, 125, 0.4f},
      {ph::jump_down, 0.2f, 105, 0}, {ph::waiting, 0, 138, 0.55f}, {ph::stumbled, 0, 143, -0.3f},
      {ph::caught, 0, 105, 0},
  };
  for (const Case& c : cases) {
    const figure::Pose p = bandit_pose(c.phase, 0, 0, c.jump_time);
    // The cast makes a failure print the phase as a number, since a uint8_t would be streamed as a
    // character.
    EXPECT_FLOAT_EQ(p.hip_y, c.hip) << int(c.phase);
    EXPECT_FLOAT_EQ(p.lean, c.lean) << int(c.phase);
  }
  EXPECT_FLOAT_EQ(bandit_pose(ph::caught, 0, 0, 0).arm1_shoulder, 2.95f) << "hands up when caught";
}

}  // namespace
}  // namespace zeppik::acts
