/*
 * Drives the character's jumps, falls, throws and visits to window tops in a simulated world, and
 * checks the resulting states, speeds, positions and spoken lines. A test sets up the motion
 * record, the window list or the pointer, then calls a life function through a context or runs
 * frames until a state is reached. The motion record reuses its slots: in a throw, timer is the
 * sideways speed and f[0] the downward one, while other states give them other meanings. A ledge
 * is the top being stood on and a perch is the visit tied to one window, so the perch can end
 * while the ledge stays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "life/world.h"

namespace zeppik::life {
namespace {
using testing::display;
using testing::window;
using testing::World;

// Physics of jumps, hops, falls, drags and throws.

TEST(Hop, ParabolaAndEndTime) {
  // The hop rises 200 points and clears the target by 60. At 1800 points per second squared, a 260
  // point climb needs sqrt(2 * 1800 * 260) = 967.47, and the arc takes 0.5375 s up plus 0.2582 s
  // down, the 0.7957 in f[1]. The hopping state lasts 0.4 s longer than the arc, hence 1.196
  // below.
  World w;
  w.s.m.y = 500;
  auto c = w.ctx();
  start_hop_to(c, w.s.m.x + 100, 300);
  EXPECT_NEAR(w.s.m.f[0], -967.47f, 0.05f);
  EXPECT_NEAR(w.s.m.f[1], 0.7957f, 1e-3f);
  float t = 0;
  // Steps of 1 ms keep the measured end time finer than the 3 ms tolerance. The 3 s limit stops
  // the loop if the hop never ends.
  while (w.s.m.state == st::hopping && t < 3) {
    physics_frame(c, 0.001f);
    t += 0.001f;
  }
  EXPECT_NEAR(t, 1.196f, 0.003f);
  EXPECT_EQ(w.s.m.y, 300);
}

TEST(ScreenJump, StartsWithTheApexSpeed) {
  World w;
  // The second display's floor line is 100 points lower than the first one's. The expected speed
  // is the one that climbs 90 points at 1800 per second squared: sqrt(2 * 1800 * 90) = 569.2,
  // negative because y grows downwards.
  w.in.screens = {display(0, 1440), display(1440, 2880, 0, 1000, 970)};
  w.s.m.y = 870 - 170;
  auto c = w.ctx();
  start_screen_jump(c, 1, 0);
  EXPECT_NEAR(w.s.m.timer, -569.2f, 0.1f);
}

// Drags the character in a straight line at `speed` points per second along (dx, dy), then lets go.
void drag_and_release(World& w, float speed, float dx, float dy, float frames = 10) {
  auto c = w.ctx();
  PointF p{w.s.m.x + 75, w.s.m.y + 60};
  grab(c, p);
  for (int i = 0; i < frames; ++i) {
    // No frame runs during the drag, so the clock is moved by hand; without it the pointer would
    // cover its path in no time and have no speed to measure.
    w.s.m.clock += 1.0f / 60;
    p.x += dx * speed / 60;
    p.y += dy * speed / 60;
    drag_to(c, p);
  }
  release(c);
}

TEST(Release, SpeedThresholdAndCap) {
  // The limit is exclusive: 300 points per second still drops the character, 301 throws it. The
  // cap shortens the velocity as a whole and keeps its direction: 5000 along (0.6, -0.8) becomes
  // 2500, that is 1500 across and 2000 upwards.
  struct Case {
    float speed, dx, dy;
    bool thrown;
    float vx, vy;
  } cases[] = {{300, 1, 0, false, 0, 0},
               {301, 1, 0, true, 301, 0},
               {5000, 0.6f, -0.8f, true, 1500, -2000}};
  for (const auto& k : cases) {
    World w;
    w.s.m.y = 300;
    drag_and_release(w, k.speed, k.dx, k.dy);
    if (k.thrown) {
      EXPECT_EQ(w.s.m.state, st::thrown) << k.speed;
      EXPECT_NEAR(w.s.m.timer, k.vx, 2);
      EXPECT_NEAR(w.s.m.f[0], k.vy, 2);
      EXPECT_EQ(w.s.counters.thrown, 1u);
      EXPECT_TRUE(w.said("Wheeee!"));
    } else {
      EXPECT_EQ(w.s.m.state, st::falling) << k.speed;
    }
    // Letting go also holds back the search for a perch for at least 30 s, whether the character
    // was thrown or dropped. The small allowance absorbs float rounding of the clock.
    EXPECT_GE(w.s.no_perch_check_until, w.s.m.clock + 30 - 1e-3f);
  }
}

TEST(Release, HangsFromANearbyWindowEdgeElseFalls) {
  struct Case {
    // With y at 300, an edge 50 points further down is caught and one 80 points down is out of
    // reach.
    float top_below_y;
    uint8_t want;
  } cases[] = {{50, st::hanging}, {80, st::falling}};
  for (const auto& k : cases) {
    World w;
    w.s.m.y = 300;
    w.in.windows = {window("Files", 3, 500, 300 + k.top_below_y, 300, 300)};
    auto c = w.ctx();
    grab(c, {w.s.m.x + 75, w.s.m.y + 50});
    release(c);
    EXPECT_EQ(w.s.m.state, k.want);
  }
  // a hang ends with a fall once its time is up
  World w;
  w.frame();
  w.s.m.y = 300;
  w.in.windows = {window("Files", 3, 500, 310, 300, 300)};
  auto c = w.ctx();
  grab(c, {w.s.m.x + 75, w.s.m.y + 50});
  release(c);
  ASSERT_EQ(w.s.m.state, st::hanging);
  // While hanging, y is tied to the edge, 19 points above it, and no longer to where the pointer
  // let go.
  EXPECT_EQ(w.s.m.y, 310 - 19);
  EXPECT_TRUE(w.said_any_of({"Whoa! Hold on!", "Eek! Don't let go!", "Hanging in there!"}));
  w.frame();
  EXPECT_TRUE(w.played("grab"));
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state != st::hanging; }, 4));
  EXPECT_TRUE(w.said_any_of({"Aaah! Slipping!", "Can't... hold... on!", "Uh oh..."}));
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 3));
  // 700 is the floor line at 870 less the 170 points from the character's y down to its feet.
  EXPECT_NEAR(w.s.m.y, 700, 0.01f);
}

TEST(Fall, LandsOnTheFloorLine) {
  World w;
  w.frame();
  w.s.m.y = 100;
  start_falling(w.s.m, 0);
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 3));
  EXPECT_NEAR(w.s.m.y, 700, 0.01f);
  EXPECT_TRUE(w.played("fall"));
}

TEST(Thrown, BouncesAboveThe350Limit) {
  World w;
  // just above the floor, falling at 351 points per second
  w.s.m.y = 700 - 1;
  w.s.m.state = st::thrown;
  w.s.m.timer = 100;
  // One frame of gravity adds 1800 / 60 = 30, so starting at 321 makes the impact exactly 351,
  // just over the limit. The bounce returns half of it upwards, -175.5, and keeps 0.7 of the
  // sideways speed, 100 to 70. The next impact is far below 350, so the flight then ends.
  w.s.m.f = {351 - 1800.0f / 60, 0, 0, 0, 0, 0};
  w.frame();
  EXPECT_EQ(w.s.m.state, st::thrown);
  EXPECT_NEAR(w.s.m.f[0], -175.5f, 0.01f);
  EXPECT_NEAR(w.s.m.timer, 70, 0.01f);
  EXPECT_TRUE(w.played("Pop"));
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state != st::thrown; }, 3));
  EXPECT_EQ(w.s.m.state, st::idle);
}

TEST(Thrown, DizzyAfterALongFlight) {
  struct Case {
    float air;
    bool dizzy;
  } cases[] = {{0.4f, false}, {0.6f, true}};
  for (const auto& k : cases) {
    World w;
    w.s.m.y = 700 - 2;
    w.s.m.state = st::thrown;
    w.s.m.timer = 50;
    // f[2] is the time already spent in the air. At 200 points per second the 2 points to the
    // floor are crossed within one frame, and the impact is too slow to bounce, so only the air
    // time decides between landing plainly and landing dizzy.
    w.s.m.f = {200, 0, k.air, 0, 0, 0};
    w.frame();
    EXPECT_EQ(in_activity(w.s.m, dizzy), k.dizzy) << k.air;
    EXPECT_EQ(w.said("Whoa... everything's spinning."), k.dizzy);
  }
}

TEST(Thrown, LandsOnAWindowTopAndHopsDownWhenIdle) {
  World w;
  w.in.windows = {window("Editor", 9, 400, 500, 500, 300)};
  w.in.pointer = PointF{1400, 100};
  w.s.m.x = 600 - 75;
  w.s.m.y = 200;
  w.s.m.state = st::thrown;
  w.s.m.timer = 0;
  w.s.m.f = {0, 0, 0, 0, 0, 0};
  // Both ordinary ways onto a window are put off far beyond the test. The landing therefore leaves
  // a ledge without a perch, the case in which the character has to come down by itself.
  w.s.no_new_window_hop_until = w.s.no_perch_check_until = 1e9f;
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state != st::thrown; }, 3));
  ASSERT_TRUE(w.s.m.ledge);
  EXPECT_EQ(w.s.m.ledge->top, 500);
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::hopping; }, 3));  // the stranded-ledge rule
  EXPECT_FALSE(w.s.m.ledge);
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle; }, 3));
  EXPECT_NEAR(w.s.m.y, 700, 0.01f);
}

// Perching.

TEST(PerchCriteria, NearlyFullScreenAndTheTopLimit) {
  const std::vector<ScreenRect> d = {ScreenRect{0, 1440, 0, 25, 900, 830}};
  // At 1430 wide the window counts as nearly full screen, which rules it out for a new perch but
  // not for a switch from another window. At 1400 it no longer counts. The last three rows each
  // break one limit only: the top too high at 130, the width at 259, the height at 159.
  EXPECT_TRUE(nearly_full_screen(window("A", 1, 0, 140, 1430, 800), d));
  EXPECT_FALSE(meets_perch_criteria(window("A", 1, 0, 140, 1430, 800), d));
  EXPECT_TRUE(meets_switch_criteria(window("A", 1, 0, 140, 1430, 800), d));
  EXPECT_TRUE(meets_perch_criteria(window("A", 1, 0, 140, 1400, 800), d));
  EXPECT_FALSE(meets_perch_criteria(window("A", 1, 0, 130, 1400, 800), d));
  EXPECT_FALSE(meets_perch_criteria(window("A", 1, 0, 300, 259, 400), d));
  EXPECT_FALSE(meets_perch_criteria(window("A", 1, 0, 300, 400, 159), d));
}

// The window spans 300 to 900 with its top at 400, and the character's centre starts at 500,
// beneath it. The pointer is parked far off so that it does not attract the character.
struct PerchWorld : World {
  PerchWorld() {
    in.windows = {window("Editor", 42, 300, 400, 600, 400)};
    in.pointer = PointF{1400, 100};
    s.m.x = 500 - 75;
  }
  // Returns once the perch reaches step 2, seated at the corner. ASSERT macros need a void
  // function, and a failure leaves only this helper, not the test that called it.
  void perch() {
    auto c = ctx();
    ASSERT_TRUE(start_window_perch(c));
    ASSERT_TRUE(s.perch);
    ASSERT_TRUE(run_until([&] { return s.perch && s.perch->step == 2; }, 20));
  }
};

TEST(Perch, HopsUpWalksToTheCornerAndSits) {
  PerchWorld w;
  w.perch();
  EXPECT_TRUE(w.s.perch.has_value()) << "a perch asks the window scan for its fast pace";
  EXPECT_TRUE(w.said_any_of({"Ooh, a new Editor window! Hop!", "Editor! My new perch!", "Look, Editor! Up I go!"}));
  EXPECT_TRUE(w.said("Corner seat. Best view in the house."));
  EXPECT_EQ(w.s.counters.hops, 1u);
  EXPECT_GE(w.centre(), 900 - 36);
  EXPECT_TRUE(in_activity(w.s.m, ledge_sit));
  // perching on the same application again changes nothing
  const float x = w.s.m.x;
  auto c = w.ctx();
  EXPECT_TRUE(start_window_perch(c));
  EXPECT_EQ(w.s.m.x, x);
}

TEST(Perch, UsableEdgeOfANarrowWindow) {
  World w;
  w.s.m.x = 290 - 75;
  auto c = w.ctx();
  // f[4] is the left position the hop aims for, so adding 75 gives the centre. The wanted centre
  // is kept 60 points inside either end of the window: 290 is moved to 300 + 60 = 360, and 1000 to
  // 600 - 60 = 540.
  hop_onto_window(c, window("Notes", 5, 300, 400, 300, 300), w.centre());
  EXPECT_EQ(w.s.m.f[4] + 75, 360);
  hop_onto_window(c, window("Notes", 5, 300, 400, 300, 300), 1000);
  EXPECT_EQ(w.s.m.f[4] + 75, 540);
}

TEST(Perch, RidesAlongASlowlyMovedWindow) {
  PerchWorld w;
  w.perch();
  const float offset = w.s.m.x - w.in.windows[0].x;
  for (int i = 0; i < 120; ++i) {
    w.in.windows[0].x += 2;  // 120 points per second
    w.frame();
    ASSERT_FALSE(in_activity(w.s.m, window_wobble));
  }
  // A second without window movement lets the character make up any lag before the offset is
  // compared.
  w.run(1);
  EXPECT_NEAR(w.s.m.x - w.in.windows[0].x, offset, 1.0f);
  EXPECT_TRUE(w.s.perch);
}

TEST(Perch, AFastMoveWobblesAndShakingThrowsItOff) {
  PerchWorld w;
  w.perch();
  // 40 points in a single frame is 2400 points per second, against 120 in the slow ride.
  w.in.windows[0].x += 40;
  w.frame();
  EXPECT_TRUE(in_activity(w.s.m, window_wobble));
  EXPECT_TRUE(w.said_any_of({"Whoa, whoa, whoa!", "Easy, easy!", "The window's moving!", "I'm surfing!"}));
  for (int i = 0; i < 12 && w.s.perch; ++i) {
    w.in.windows[0].x += (i % 2 ? 50.0f : -50.0f);
    w.frame();
  }
  EXPECT_FALSE(w.s.perch);  // no other window: shaken off
  EXPECT_TRUE(w.said("Aaaah! I'm falling!"));
  ASSERT_TRUE(w.s.climb_back);
  EXPECT_EQ(w.s.climb_back->app_name, "Editor");
}

TEST(Perch, LosingTheWindowMakesItLeave) {
  PerchWorld w;
  w.perch();
  // The remaining window is too small to perch on, so the visit can only end. The loss is
  // tolerated for a moment: still perched after 0.55 s, gone by 0.75 s.
  w.in.windows = {window("Other", 7, 1000, 800, 100, 50)};  // the list still answers, the perch window is gone
  w.run(0.55f);
  EXPECT_TRUE(w.s.perch);
  w.run(0.2f);
  EXPECT_FALSE(w.s.perch);
  EXPECT_FALSE(w.s.perch.has_value()) << "no perch: the window scan keeps its slow pace";
  EXPECT_TRUE(w.said_any_of({"Editor's gone! Bailing out!", "Hey! Where'd my window go?!"}));
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle && std::fabs(w.s.m.y - 700) < 0.01f; }, 5));
}

TEST(Perch, HopsDownAfterItsTimeAndStaysDownAWhile) {
  PerchWorld w;
  w.perch();
  ASSERT_TRUE(w.run_until([&] { return w.said("Time to hop down!"); }, 200));
  for (const auto& e : w.log)
    for (const auto& l : e.said)
      if (l.text == "Time to hop down!") EXPECT_FALSE(l.casual);  // it also goes to the transcript
  EXPECT_FALSE(w.s.perch);
  ASSERT_TRUE(w.run_until([&] { return w.s.m.state == st::idle && !w.s.m.ledge; }, 3));
  EXPECT_EQ(w.s.m.y, 700);  // on the floor, not back on the window
  // The log is emptied so that the last check sees only a second visit. The window is still there
  // and still suitable, so 40 quiet seconds show that the pause after a visit holds.
  w.log.clear();
  w.run(40);
  EXPECT_FALSE(w.s.perch);
  EXPECT_EQ(w.s.m.y, 700);
  EXPECT_FALSE(w.said("Time to hop down!"));
}

TEST(Perch, AClosedWindowLeavesNoCharacterInTheAir) {
  // Whatever it was doing up there, once the window is gone it comes down to the floor.
  for (int routine = -1; routine < 5; ++routine) {
    PerchWorld w;
    w.perch();
    // Routine -1 leaves the character seated; 0 to 4 force it into each perch gag. The routine
    // number goes both into the perch step and into the motion record, and the half second lets
    // the gag get under way before the window closes.
    if (routine >= 0) {
      w.s.perch->step = 6;
      w.s.perch->step_arg = static_cast<uint8_t>(routine);
      w.s.m.state = st::activity;
      w.s.m.kind = perch_gag;
      w.s.m.sub = static_cast<uint8_t>(routine);
      w.s.m.timer = 1;
      w.run(0.5f);
    }
    w.in.windows = {window("Other", 7, 1000, 800, 100, 50)};
    ASSERT_TRUE(w.s.m.ledge) << routine;
    ASSERT_TRUE(w.s.perch) << routine;
    ASSERT_TRUE(w.run_until([&] { return !w.s.m.ledge && w.s.m.state == st::idle && w.s.m.y == 700; }, 8))
        << routine << ": state " << int(w.s.m.state) << " y " << w.s.m.y;
  }
}

TEST(Perch, GraceIsLongerWhileTheWindowListIsEmpty) {
  PerchWorld w;
  w.perch();
  // An empty list gets 5 to 6 s of patience, against well under one second when other windows are
  // still listed.
  w.in.windows.clear();
  w.run(5);
  EXPECT_TRUE(w.s.perch);
  w.run(1);
  EXPECT_FALSE(w.s.perch);
}

TEST(Perch, AnEmptyListFromAManagerThatToldOfTheCloseKeepsTheShortGrace) {
  // The last other window closed: the window manager told of it, so the empty list is the desktop's own.
  PerchWorld w;
  w.perch();
  w.in.windows.clear();
  w.in.windows_told_by_manager = true;
  w.run(0.55f);
  EXPECT_TRUE(w.s.perch);
  w.run(0.2f);
  EXPECT_FALSE(w.s.perch);
  EXPECT_TRUE(w.said_any_of({"Editor's gone! Bailing out!", "Hey! Where'd my window go?!"}));
}

TEST(Perch, AWindowWithoutAProcessIsFoundAgainOnlyByItself) {
  // Two programs that name no process (xmessage, older toolkits): the second is no stand-in for the first.
  PerchWorld w;
  // Both windows carry process number 0 and nearly the same place, so matching by process would
  // take the second for the first. Only window_id tells them apart.
  WindowInfo first = window("Xmessage", 0, 300, 400, 600, 400);
  first.window_id = 0x400007;
  WindowInfo other = window("Xclock", 0, 320, 380, 600, 420);
  other.window_id = 0x600003;
  w.in.windows = {first, other};
  w.perch();
  ASSERT_EQ(w.s.perch->window_id, first.window_id);
  w.run(1);
  EXPECT_TRUE(w.s.perch) << "its own window is still there";
  w.in.windows = {other};
  w.run(0.75f);
  EXPECT_FALSE(w.s.perch) << "the window it stood on is gone; the other one without a process is not it";
  EXPECT_TRUE(w.said_any_of({"Xmessage's gone! Bailing out!", "Hey! Where'd my window go?!"}));
}

TEST(Perch, StrokingTheSeatedCharacterPetsItAsOnTheFloor) {
  // Back and forth over the head and over the chest at about 100 points per second, seated on the window's corner.
  for (const float at : {60.0f, 110.0f}) {
    PerchWorld w;
    w.perch();
    ASSERT_TRUE(in_activity(w.s.m, ledge_sit));
    w.log.clear();
    float dx = 0, dir = 1;
    // Three seconds at 100 points per second make about 300 points of stroking, several passes to
    // and fro, yet they must count as a single petting.
    for (int i = 0; i < 60 * 3; ++i) {
      dx += dir * 100.0f / 60;
      if (std::fabs(dx) > 15) dir = -dir;
      w.in.pointer = PointF{w.centre() + dx, w.s.m.y + at};
      w.frame();
    }
    EXPECT_EQ(w.s.counters.petted, 1u) << "stroked at " << at;
    EXPECT_TRUE(w.said_any_of({"Hehe, that tickles!", "Aww, thank you!", "More please!", "I like you too!"})) << at;
    EXPECT_TRUE(w.s.perch) << "still seated up there";
  }
}

TEST(Perch, DragOffAWindowAndHangFromItsEdge) {
  PerchWorld w;
  w.perch();
  auto c = w.ctx();
  // pick the character up and hold it with its feet 20 points above the window top
  grab(c, {w.s.m.x + 75, w.s.m.y + 80});
  // Picking the character up ends both the perch and the ledge at once, before any movement or
  // release.
  EXPECT_FALSE(w.s.perch);
  EXPECT_FALSE(w.s.m.ledge);
  EXPECT_FALSE(w.s.perch.has_value()) << "no perch: the window scan keeps its slow pace";
  drag_to(c, {w.s.m.x + 75, 440});
  release(c);
  EXPECT_EQ(w.s.m.state, st::hanging);
  EXPECT_EQ(w.s.m.f[1], 400);
}

TEST(Perch, SwitchesWhenAnotherApplicationComesToTheFront) {
  PerchWorld w;
  w.perch();
  // Lifts the waiting time before the next perch check; the new window goes to the head of the
  // list, which is the front.
  w.s.no_perch_check_until = 0;
  w.in.windows.insert(w.in.windows.begin(), window("Browser", 77, 700, 300, 600, 400));
  ASSERT_TRUE(w.run_until([&] { return w.s.perch && w.s.perch->pid == 77; }, 3));
  EXPECT_TRUE(w.said_any_of({"Jumping ship! Onto Browser!", "Over to Browser!"}));
}

// A window whose program gives no readable name is "that window" in the line, never an empty name.
TEST(Perch, SwitchingToAWindowWithoutANameCallsItThatWindow) {
  // Blanks and a lone control character count as no name too, so a test of the length alone would
  // not do.
  for (const char* nameless : {"", " \t", "\x01"}) {
    PerchWorld w;
    w.perch();
    w.s.no_perch_check_until = 0;
    w.in.windows.insert(w.in.windows.begin(), window(nameless, 77, 700, 300, 600, 400));
    ASSERT_TRUE(w.run_until([&] { return w.s.perch && w.s.perch->pid == 77; }, 3));
    EXPECT_TRUE(w.said_any_of({"Jumping ship! Onto that window!", "Over to that window!"})) << "\"" << nameless << "\"";
  }
}

TEST(Perch, QuietSpellKeepsTheLedgeButDropsThePerch) {
  PerchWorld w;
  w.perch();
  auto c = w.ctx();
  start_quiet_spell(c, 100);
  EXPECT_FALSE(w.s.perch);
  EXPECT_TRUE(w.s.m.ledge);
  // After the landing on a window top, a ledge without a perch led to a hop down; a quiet spell
  // has to let the character stay and lounge there.
  w.run(2);
  EXPECT_TRUE(in_activity(w.s.m, lounge));
  EXPECT_TRUE(w.s.m.ledge);
}

}  // namespace
}  // namespace zeppik::life
