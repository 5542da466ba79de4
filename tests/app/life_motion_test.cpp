// Seeded frame-by-frame runs of the real pass: walking, crossing displays, falling, perching and riding windows,
// the display refresh and the end-of-frame rescues.
#include <gtest/gtest.h>

#include <cmath>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/games_pass.h"
#include "src/app/games_ops.h"
#include "tests/app/life_world.h"
#include "src/app/say.h"
#include "src/games/games_state.h"
#include "src/tools/window_acts.h"

namespace zeppik {
namespace {

using testing::LifeWorld;

constexpr ScreenRect kLeft{0, 1440, 0, 25, 900, 860};
constexpr ScreenRect kRight{1440, 2880, 0, 25, 900, 860};

TEST(LifeMotion, TheFirstPassPutsTheCharacterOnTheFloorOfTheFirstDisplay) {
  LifeWorld w({kRight, kLeft});
  w.frame();
  EXPECT_TRUE(w.app.life_pass.character_placed);
  EXPECT_EQ(w.app.life.m.screen_index, 0u);
  EXPECT_GE(w.app.life.m.x, kRight.left);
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
  EXPECT_EQ(path(0x9E3779B97F4A7C15ull), path(0x9E3779B97F4A7C15ull));
  EXPECT_NE(path(0x9E3779B97F4A7C15ull), path(0x1234567890ABCDEFull)) << "the first placement draws from the generator";
}

// A gesture left to do after a line (the morning's stretch) waits while a sport holds the character: one just
// started from the app window is still in idle motion, and the gesture would end it unannounced.
TEST(LifeMotion, AGestureLeftToDoWaitsForTheEndOfASport) {
  LifeWorld w;
  w.frame();
  w.place(525, w.floor_y(), MotionState::at_home);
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
  w.app.life.m.clock = 500;
  w.frame(0.05f);
  EXPECT_NEAR(w.app.life.m.clock, 500.05, 1e-3);
}

TEST(LifeMotion, DisplayChangesAreReadEveryTwoSecondsAndADockResizeIsNoArrangementChange) {
  LifeWorld w({kLeft});
  w.frame();
  w.place(200, w.floor_y(), MotionState::playing_game);
  w.platform->screens = {ScreenRect{0, 1440, 0, 25, 900, 800}};  // only the usable bottom moved
  w.frame();
  EXPECT_EQ(w.app.life_pass.displays[0].usable_bottom, 860) << "not read again before 2 s";
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays[0].usable_bottom, 800);
  EXPECT_EQ(w.app.life.m.state, MotionState::playing_game) << "a game goes on when only the usable area changed";

  w.platform->screens = {kLeft, kRight};
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays.size(), 2u);
  EXPECT_EQ(w.app.life.m.state, MotionState::idle) << "a new arrangement ends the game";
}

TEST(LifeMotion, AnEmptyDisplayReadingKeepsTheListAndAStaleIndexFallsBackToTheFirstDisplay) {
  LifeWorld w({kLeft, kRight});
  w.frame();
  w.platform->screens.clear();
  w.run(2.1f);
  EXPECT_EQ(w.app.life_pass.displays.size(), 2u);
  w.app.life.m.screen_index = 7;
  w.app.life.m.x = NAN;
  w.frame();
  EXPECT_TRUE(std::isfinite(w.app.life.m.x));
  EXPECT_FLOAT_EQ(w.app.life.m.y, kLeft.usable_bottom - 170);
}

TEST(LifeRescue, FarOffEveryDisplayForThreeSecondsBringsTheCharacterBack) {
  struct Case {
    float beyond;
    bool rescued;
  };
  for (const Case c : {Case{1400, false}, Case{1600, true}}) {
    LifeWorld w;
    w.frame();
    // Held in place so nothing but the rescue moves it.
    w.place(1440 + c.beyond - 75, 400, MotionState::carried);
    const bool back = w.run_until([&] { return w.said(kOffscreenLine); }, 3.3f);
    EXPECT_EQ(back, c.rescued) << c.beyond;
    if (c.rescued) {
      EXPECT_GT(w.app.life.m.clock, 3.0f);
      EXPECT_FLOAT_EQ(w.app.life.m.x, 720 - 75) << c.beyond;
      EXPECT_FLOAT_EQ(w.app.life.m.y, w.floor_y());
      EXPECT_EQ(w.app.life.m.state, MotionState::idle);
      EXPECT_TRUE(w.said(kOffscreenLine));
      EXPECT_EQ(transcript(w.app).back().text, kOffscreenLine);
    } else {
      EXPECT_FLOAT_EQ(w.app.life.m.x, 1440 + c.beyond - 75) << c.beyond;
      EXPECT_FALSE(w.said(kOffscreenLine));
    }
  }
}

TEST(LifeRescue, AStandingCharacterWhoseWindowWentFallsAfterTwoSecondsOrSixWithoutAList) {
  AppState app;
  app.life_pass.displays = {kLeft};
  app.life.m.ledge = life::Ledge{300, 1100, 400};
  app.life_pass.windows = {WindowInfo{"Editor", 77, 300, 400, 800, 400}};
  lost_ledge_check(app, 3);
  EXPECT_TRUE(app.life.m.ledge) << "its window still carries it";

  app.life_pass.windows = {WindowInfo{"Editor", 77, 300, 450, 800, 400}};
  lost_ledge_check(app, 3);
  EXPECT_TRUE(app.life.m.ledge) << "50 points lower still carries it";

  app.life_pass.windows = {WindowInfo{"Editor", 77, 300, 470, 800, 400}};
  lost_ledge_check(app, 1.5f);
  EXPECT_TRUE(app.life.m.ledge);
  lost_ledge_check(app, 0.6f);
  EXPECT_FALSE(app.life.m.ledge) << "70 points lower is gone after 2 s";
  EXPECT_EQ(app.life.m.state, MotionState::falling);

  set_motion(app.life.m, MotionState::idle);
  app.life.m.ledge = life::Ledge{300, 1100, 400};
  app.life_pass.windows.clear();
  lost_ledge_check(app, 5);
  EXPECT_TRUE(app.life.m.ledge) << "a list not read yet is not taken for no window";
  lost_ledge_check(app, 1.1f);
  EXPECT_FALSE(app.life.m.ledge);
}

TEST(LifeRescue, APerchedOrBusyCharacterIsNeverDroppedByTheLedgeCheck) {
  AppState app;
  app.life.m.ledge = life::Ledge{300, 1100, 400};
  app.life.perch = life::PerchState{};
  lost_ledge_check(app, 10);
  EXPECT_TRUE(app.life.m.ledge);
  app.life.perch.reset();
  set_motion(app.life.m, MotionState::jumping);
  lost_ledge_check(app, 10);
  EXPECT_TRUE(app.life.m.ledge);
}

TEST(LifeCounters, WhatDesktopLifeCountsIsAddedToTheSavedCountersOnce) {
  AppState app;
  app.block.petted = 57;
  app.block.distance = 1000;
  app.life.counters.petted = 2;
  app.life.counters.distance = 30;
  store_life_counters(app);
  EXPECT_EQ(app.block.petted, 59u);
  EXPECT_DOUBLE_EQ(app.block.distance, 1030);
  store_life_counters(app);
  EXPECT_EQ(app.block.petted, 59u) << "nothing new, nothing added";
  app.block.petted += 10;  // counted elsewhere meanwhile
  app.life.counters.petted = 3;
  store_life_counters(app);
  EXPECT_EQ(app.block.petted, 70u);
}

TEST(ActChecks, ActIsComparesTheFieldsEachStateUses) {
  auto rec = [](uint8_t s, float t = 0, uint8_t kind = 0, uint8_t sub = 0, float slot1 = 0) {
    CharacterMotion m;
    set_motion(m, s, t);
    m.kind = kind;
    m.sub = sub;
    m.f[0] = slot1;
    return m;
  };
  struct Case {
    CharacterMotion a, b;
    bool equal;
  };
  const Case cases[] = {
      {rec(MotionState::idle, 1, 3, 4, 5), rec(MotionState::idle), true},
      {rec(MotionState::falling, 1), rec(MotionState::falling, 2), false},
      {rec(MotionState::activity, 1, 2, 0), rec(MotionState::activity, 1, 2, 1), false},
      {rec(MotionState::activity, 1, 1, 0), rec(MotionState::activity, 1, 1, 3), true},
      {rec(MotionState::jumping, 0, 0, 0, 1), rec(MotionState::jumping, 0, 0, 0, 2), false},
      {rec(MotionState::falling, 0.0f), rec(MotionState::falling, -0.0f), true},
      {rec(MotionState::performing_act, 9, 4), rec(MotionState::performing_act, 1, 4), true},
      {rec(MotionState::idle), rec(MotionState::falling), false},
  };
  for (const auto& c : cases) EXPECT_EQ(act_is(c.a, c.b), c.equal) << int(c.a.state);
  CharacterMotion nan = rec(MotionState::falling, NAN);
  EXPECT_FALSE(act_is(nan, nan)) << "a NaN time equals nothing, not even itself";
}

TEST(ActChecks, FreeAndQuietChecks) {
  AppState app;
  EXPECT_TRUE(is_character_free(app));
  app.tasks.calendar_meeting = true;
  EXPECT_FALSE(is_character_free(app)) << "a meeting holds it even while idle";
  app.tasks.calendar_meeting = false;
  // A sport, a game, a visiting friend and a window climb each hold the idle character.
  app.games->sport.emplace();
  EXPECT_FALSE(is_character_free(app)) << "a sport is on";
  app.games->sport.reset();
  app.games->game.emplace();
  EXPECT_FALSE(is_character_free(app)) << "a game is on";
  app.games->game.reset();
  app.companions.friend_max.emplace();
  EXPECT_FALSE(is_character_free(app)) << "the friend is on screen";
  app.companions.friend_max.reset();
  app.window_acts->climb.emplace();
  EXPECT_FALSE(is_character_free(app)) << "a window climb is under way";
  app.window_acts->climb.reset();
  EXPECT_TRUE(is_character_free(app));

  app.block.calm_start = true;
  app.block.motion = MotionChoice::Lively;
  EXPECT_TRUE(quiet_check(app, kQuietPlay));
  EXPECT_TRUE(quiet_check(app, kQuietOffers));
  EXPECT_FALSE(quiet_check(app, kQuietTrips));
  EXPECT_FALSE(quiet_check(app, kQuietPranks));
  app.block.calm_start = false;
  app.block.quirks = false;
  EXPECT_TRUE(quiet_check(app, kQuietOffers)) << "with quirks off only offers pass";
  EXPECT_FALSE(quiet_check(app, kQuietPlay));
  EXPECT_FALSE(quiet_check(app, kQuietPranks));
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// Monitors of every arrangement: a character dropped over any monitor falls to that monitor's own floor, and one
// whose monitor is taken away is brought onto a remaining one.
struct Layout {
  const char* name;
  std::vector<ScreenRect> screens;
};

std::vector<Layout> uneven_layouts() {
  return {
      {"side by side, a tall one beside a short one", {{0, 1440, 0, 25, 900, 860}, {1440, 2520, -600, -600, 1320, 1280}}},
      {"one above the other", {{0, 1440, 0, 25, 900, 860}, {-240, 1680, -1080, -1080, 0, 0}}},
      {"with a gap between them", {{0, 1440, 0, 25, 900, 860}, {1600, 3040, 100, 100, 1000, 1000}}},
      {"overlapping", {{0, 1440, 0, 25, 900, 860}, {1200, 2640, 200, 200, 1100, 1060}}},
      {"the primary on the right", {{1920, 3360, 0, 25, 900, 860}, {0, 1920, -180, -180, 900, 900}}},
  };
}

// Picks the character up by its chest, carries it slowly to `to` and lets go there.
void drag_to(LifeWorld& w, Vec2 to) {
  w.place(300, w.floor_y(), MotionState::holding_up);
  w.frame();
  Vec2 at{w.app.life.m.x + 75, w.app.life.m.y + 100};
  w.pointer_at(at.x, at.y);
  w.button = true;
  w.frame();
  for (int i = 1; i <= 60; ++i) {
    const float f = static_cast<float>(i) / 60;
    w.pointer_at(at.x + (to.x - at.x) * f, at.y + (to.y - at.y) * f);
    w.frame();
  }
  w.run(0.3f);  // held still, so the release throws nothing
  w.button = false;
  w.frame();
}

TEST(LifeLayouts, ADropOverEachMonitorLandsOnThatMonitorsFloor) {
  for (const Layout& l : uneven_layouts()) {
    for (std::size_t i = 0; i < l.screens.size(); ++i) {
      SCOPED_TRACE(std::string(l.name) + ", monitor " + std::to_string(i));
      const ScreenRect& s = l.screens[i];
      LifeWorld w(l.screens);
      w.frame();
      // Over the part of the monitor no other monitor covers, a little below its top.
      float mid = (s.left + s.right) / 2;
      if (std::string(l.name) == "overlapping") mid = i == 0 ? 300 : 2400;
      drag_to(w, {mid, s.usable_top + 140});
      ASSERT_TRUE(w.run_until([&] { return w.app.life.m.state == MotionState::idle; }, 8))
          << "state " << int(w.app.life.m.state);
      EXPECT_NEAR(w.app.life.m.y, s.usable_bottom - 170, 0.5);
      EXPECT_EQ(w.app.life.m.screen_index, i);
    }
  }
}

TEST(LifeLayouts, AMonitorTakenAwayUnderTheCharacterLeavesItOnARemainingOne) {
  for (const Layout& l : uneven_layouts()) {
    SCOPED_TRACE(l.name);
    LifeWorld w(l.screens);
    w.frame();
    const ScreenRect& gone = l.screens[1];
    w.place((gone.left + gone.right) / 2 - 75 + (std::string(l.name) == "overlapping" ? 700 : 0), gone.usable_bottom - 170);
    w.run(1);
    w.platform->screens = {l.screens[0]};
    const ScreenRect& left = l.screens[0];
    const bool back = w.run_until(
        [&] {
          const CharacterMotion& m = w.app.life.m;
          return m.screen_index == 0 && m.x + 75 >= left.left && m.x + 75 <= left.right &&
                 std::abs(m.y - (left.usable_bottom - 170)) < 0.5f;
        },
        8);
    EXPECT_TRUE(back) << "x " << w.app.life.m.x << " y " << w.app.life.m.y << " state " << int(w.app.life.m.state);
  }
}

}  // namespace
}  // namespace zeppik
