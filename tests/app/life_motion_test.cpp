// Seeded frame-by-frame runs of the real pass: walking, crossing displays, falling, perching and riding windows and
// the display refresh.
#include "tests/app/life_motion_fixture.h"

#include <gtest/gtest.h>


#include "src/app/games_ops.h"

namespace zeppik {
namespace {

TEST(LifeMotion, TheFirstPassPutsTheCharacterOnTheFloorOfTheFirstDisplay) {
  // The right display is listed first, so index 0 does not start at x = 0 and a placement that
  // ignored the display's left edge would fail.
  LifeWorld w({kRight, kLeft});
  w.frame();
  EXPECT_TRUE(w.app.life_pass.character_placed);
  EXPECT_EQ(w.app.life.m.screen_index, 0u);
  EXPECT_GE(w.app.life.m.x, kRight.left);
  // x is the character's left edge and 150 its width, so the largest allowed x is 2880 - 150 =
  // 2730. On the floor y is 860 - 170 = 690.
  EXPECT_LE(w.app.life.m.x, kRight.right - 150);
  EXPECT_NEAR(w.app.life.m.y, kRight.usable_bottom - 170, 0.01);
  EXPECT_EQ(w.app.life_pass.displays.size(), 2u) << "the real displays replace the stand-in";
  EXPECT_EQ(w.host.count(ViewportCommand::Kind::Focus), 1);
  w.frame();
  EXPECT_EQ(w.host.count(ViewportCommand::Kind::Focus), 1) << "placed once";
}

TEST(LifeMotion, AWalkToTheEdgeCrossesOntoTheNeighbouringDisplay) {
  LifeWorld w({kLeft, kRight});
  w.frame();
  // The character's middle is at x + 75, here 1320, which leaves 120 px to walk to the shared edge
  // at 1440.
  w.place(1440 - 75 - 120, kLeft.usable_bottom - 170);
  w.app.life.m.facing = 1;
  ASSERT_TRUE(w.run_until([&] { return w.app.life.m.screen_index == 1 && w.app.life.m.state == MotionState::idle; }, 60))
      << "state " << int(w.app.life.m.state) << " x " << w.app.life.m.x;
  EXPECT_GT(w.app.life.m.x + 75, 1440);
  w.run(2);
  EXPECT_NEAR(w.app.life.m.y, kRight.usable_bottom - 170, 1) << "it ends on the second display's floor";
}

TEST(LifeMotion, AWalkToAnEdgeWithoutANeighbourTurnsRound) {
  LifeWorld w({kLeft});
  w.frame();
  w.place(1440 - 75 - 40, kLeft.usable_bottom - 170);
  w.app.life.m.facing = 1;
  w.run(3);
  // The middle must stay 25 px inside the edge: at most 1415, so x is at most 1340.
  EXPECT_LE(w.app.life.m.x + 75, 1440 - 25 + 0.01);
  EXPECT_EQ(w.app.life.m.screen_index, 0u);
}

TEST(LifeMotion, AFallEndsOnTheFloorWithTheFallSound) {
  LifeWorld w;
  w.frame();
  w.place(300, 100, MotionState::falling);
  w.frame();
  EXPECT_EQ(w.app.life.m.state, MotionState::falling);
  ASSERT_TRUE(w.run_until([&] { return w.app.life.m.state != MotionState::falling; }, 3));
  EXPECT_FLOAT_EQ(w.app.life.m.y, w.floor_y());
  EXPECT_TRUE(w.played("fall"));
}

TEST(LifeMotion, TheCharacterPerchesOnAWindowRidesItAndFallsWhenItGoes) {
  LifeWorld w;
  w.frame();
  w.place(500, w.floor_y());
  WindowInfo editor{"Editor", 77, 300, 400, 800, 420};
  w.set_windows({editor});
  ASSERT_TRUE(w.run_until([&] { return w.app.life.m.ledge.has_value() && w.app.life.m.state == MotionState::idle; },
                          20))
      << "state " << int(w.app.life.m.state);
  w.run(1);
  // On a window the offset is 165, not the floor's 170: a top at 400 puts y at 235.
  EXPECT_NEAR(w.app.life.m.y, editor.y - 165, 1.5) << "it stands on the window's top";

  // The window moves up: the character rides along.
  editor.y = 300;
  editor.x = 250;
  w.set_windows({editor});
  w.run(2);
  ASSERT_TRUE(w.app.life.m.ledge.has_value());
  EXPECT_NEAR(w.app.life.m.ledge->top, 300, 0.5);
  EXPECT_NEAR(w.app.life.m.y, 300 - 165, 1.5);

  // The window goes: the character falls to the floor.
  w.set_windows({});
  // All three must hold at once, since losing the ledge only begins the fall.
  ASSERT_TRUE(w.run_until([&] { return !w.app.life.m.ledge && w.app.life.m.state == MotionState::idle &&
                                       std::fabs(w.app.life.m.y - w.floor_y()) < 0.5f; },
                          15));
}

TEST(LifeMotion, AFrameIsAFunctionOfTheSeed) {
  auto path = [](uint64_t seed) {
    LifeWorld w({kLeft, kRight}, seed);
    std::vector<float> xs;
    for (int i = 0; i < 600; ++i) {
      w.frame();
      xs.push_back(w.app.life.m.x);
    }
    return xs;
  };
  // The 600 positions are compared exactly, so any draw or timing from outside the seed would
  // break the match.
  EXPECT_EQ(path(0x9E3779B97F4A7C15ull), path(0x9E3779B97F4A7C15ull));
  EXPECT_NE(path(0x9E3779B97F4A7C15ull), path(0x1234567890ABCDEFull)) << "the first placement draws from the generator";
}

// A gesture left to do after a line (the morning's stretch) waits while a sport holds the character: one just
// started from the app window is still in idle motion, and the gesture would end it unannounced.
TEST(LifeMotion, AGestureLeftToDoWaitsForTheEndOfASport) {
  LifeWorld w;
  w.frame();
  w.place(525, w.floor_y(), MotionState::at_home);
  // A reference to the engine's own list, so the checks below see when the pass takes the gesture
  // out.
  auto& follow_ups = w.app.chat_side->engine.reminders.follow_up_activities;
  follow_ups = {chat::FollowUp{static_cast<uint8_t>(life::stretch), 0}};
  w.run(0.2f);
  ASSERT_EQ(follow_ups.size(), 1u) << "it waits while the character sits at home";
  play_sport_from_ui(w.app, 0);
  w.run(1);
  EXPECT_TRUE(w.app.games->sport);
  EXPECT_EQ(follow_ups.size(), 1u);
  stop_games_from_ui(w.app);
  ASSERT_TRUE(w.run_until([&] { return follow_ups.empty(); }, 2));
  EXPECT_EQ(w.app.life.m.state, MotionState::activity);
  EXPECT_EQ(w.app.life.m.kind, life::stretch);
}

TEST(LifeMotion, ARunClockSetFromOutsideIsWhereTheClockGoesOn) {
  LifeWorld w;
  w.frame();
  // The next pass must add its 0.05 s to this value, not put back a count of its own.
  w.app.life.m.clock = 500;
  w.frame(0.05f);
  EXPECT_NEAR(w.app.life.m.clock, 500.05, 1e-3);
}

TEST(LifeMotion, DisplayChangesAreReadEveryTwoSecondsAndADockResizeIsNoArrangementChange) {
  LifeWorld w({kLeft});
  w.frame();
  w.place(200, w.floor_y(), MotionState::playing_game);
  w.platform->screens = {ScreenRect{0, 1440, 0, 25, 900, 800}};  // only the usable bottom moved
  // Comes well within 2 s of the first reading, so the old bottom of 860 must still be in use.
  w.frame();
  EXPECT_EQ(w.app.life_pass.displays[0].usable_bottom, 860) << "not read again before 2 s";
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays[0].usable_bottom, 800);
  EXPECT_EQ(w.app.life.m.state, MotionState::playing_game) << "a game goes on when only the usable area changed";

  // A second display changes the arrangement itself, not just the usable area, and that does end
  // the game.
  w.platform->screens = {kLeft, kRight};
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays.size(), 2u);
  EXPECT_EQ(w.app.life.m.state, MotionState::idle) << "a new arrangement ends the game";
}

TEST(LifeMotion, AnEmptyDisplayReadingKeepsTheListAndAStaleIndexFallsBackToTheFirstDisplay) {
  LifeWorld w({kLeft, kRight});
  w.frame();
  // An empty reading must not replace the list, or the character would have no display to stand
  // on.
  w.platform->screens.clear();
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays.size(), 2u);
  // Index 7 is past the two displays and x is not a number; a single pass has to repair both. The
  // expected y of 860 - 170 = 690 is the first display's floor.
  w.app.life.m.screen_index = 7;
  w.app.life.m.x = NAN;
  w.frame();
  EXPECT_TRUE(std::isfinite(w.app.life.m.x));
  EXPECT_FLOAT_EQ(w.app.life.m.y, kLeft.usable_bottom - 170);
}

}  // namespace
}  // namespace zeppik
