// Seeded frame-by-frame runs of the real pass: the end-of-frame rescues, the saved counters, the act checks and
// monitors of every arrangement.
#include "tests/app/life_motion_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

// Each case runs until the rescue line is said or 3.3 seconds pass. At 1400 points out that time
// must run out with the character where it was put. At 1600 the rescue must come, so the limit
// lies between the two.
TEST(LifeRescue, FarOffEveryDisplayForThreeSecondsBringsTheCharacterBack) {
  struct Case {
    // Distance from the display's right edge at 1440 to the character's middle, which is 75 points
    // right of its x.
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
      // The clock rules out a rescue that comes before the three seconds are over.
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

// The check is called directly, without frames, so its second argument is the only time that
// passes. The ledge runs from x 300 to 1100 at height 400, exactly the top of the first window
// listed.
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
  // The two 3-second calls above must leave no time counted, or this one would already drop the
  // character. With the next call the unsupported time is 1.5 + 0.6 = 2.1 s, just past two
  // seconds.
  lost_ledge_check(app, 1.5f);
  EXPECT_TRUE(app.life.m.ledge);
  lost_ledge_check(app, 0.6f);
  EXPECT_FALSE(app.life.m.ledge) << "70 points lower is gone after 2 s";
  EXPECT_EQ(app.life.m.state, MotionState::falling);

  // The drop took the ledge and left the character falling, so both are set again before the empty
  // list is tried.
  set_motion(app.life.m, MotionState::idle);
  app.life.m.ledge = life::Ledge{300, 1100, 400};
  app.life_pass.windows.clear();
  lost_ledge_check(app, 5);
  EXPECT_TRUE(app.life.m.ledge) << "a list not read yet is not taken for no window";
  // 5 + 1.1 = 6.1 s: an empty list also counts up over several calls, but against six seconds
  // instead of two.
  lost_ledge_check(app, 1.1f);
  EXPECT_FALSE(app.life.m.ledge);
}

// No windows are listed and ten seconds is past both limits, so only the perch, and then the jump,
// can keep the ledge. The perch is cleared before the jump is tried so that each is tested alone.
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

// Only the growth since the last store is added, and the life counters keep running. The last step
// gives 59 + 10 + (3 - 2) = 70: adding the whole counter again would give 72, and writing back an
// earlier sum would lose the 10 counted elsewhere.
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
  // Idle ignores every field, falling compares the timer, and jumping the first slot. An activity
  // compares its sub only for some kinds: kind 2 does, kind 1 does not. An act compares its kind
  // but not its timer, so 9 and 1 are equal there.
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
  // Together with the 0.0 and -0.0 case this asks for float comparison: comparing raw bytes would
  // get both wrong.
  CharacterMotion nan = rec(MotionState::falling, NAN);
  EXPECT_FALSE(act_is(nan, nan)) << "a NaN time equals nothing, not even itself";
}

// Each hold is set alone and cleared before the next, so every refusal has one cause. The free
// check after the last one shows that nothing lingers.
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

  // A calm start stops trips and pranks even with lively motion chosen, while play and offers
  // still pass.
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
// Monitors of every arrangement: a character dropped over any monitor falls to that monitor's own floor, and one
// whose monitor is taken away is brought onto a remaining one.
struct Layout {
  const char* name;
  // Each entry gives left, right, top, usable top, bottom and usable bottom. The floor is the
  // usable bottom, and it differs between the two monitors of every layout, so landing on the
  // wrong one shows.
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
  // Sixty small steps, one a frame, keep the pointer slow, and the last one ends exactly on the
  // target.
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
      // These two share x 1200 to 1440, so the drop points 300 and 2400 lie well clear of the
      // strip on either side.
      if (std::string(l.name) == "overlapping") mid = i == 0 ? 300 : 2400;
      // The pointer holds the chest, 100 points below the character's top, so the top starts 40
      // points under the usable top.
      drag_to(w, {mid, s.usable_top + 140});
      ASSERT_TRUE(w.run_until([&] { return w.app.life.m.state == MotionState::idle; }, 8))
          << "state " << int(w.app.life.m.state);
      // The character is 170 points tall and its y is its top. On the upper monitor of the stacked
      // pair the floor is 0, so it must stop at -170 and not fall on to the monitor below.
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
    // For the overlapping pair the shift puts its middle at 1920 + 700 = 2620, still on the lost
    // monitor but far outside the remaining one.
    w.place((gone.left + gone.right) / 2 - 75 + (std::string(l.name) == "overlapping" ? 700 : 0), gone.usable_bottom - 170);
    w.run(1);
    // Only the platform's list changes; the pass has to notice the loss and move the character by
    // itself.
    w.platform->screens = {l.screens[0]};
    const ScreenRect& left = l.screens[0];
    // All conditions must hold in the same frame: the remaining monitor's index, the middle
    // between its edges, and the feet on its floor. Passing over it in a fall is not enough.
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
