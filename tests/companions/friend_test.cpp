// Max and hide and seek over a scripted desktop: arriving once, copying, the high five, tag, the smell reaction,
// leaving; hiding behind a window or a display edge, being found, and giving up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/companions/world.h"

namespace zeppik::companions {
namespace {

using testing::World;

// A friend's x is the left edge of his box and his centre lies 75 points to the right of it. The
// tests think in centres, so these two helpers convert both ways.
float friend_centre(const World& w) { return w.cs.friend_max->x + 75; }
void put_friend_at(World& w, float centre) { w.cs.friend_max->x = centre - 75; }

TEST(Friend, ArrivesOnceFromTheSideAwayFromTheCharacter) {
  struct Case {
    float char_x, centre, facing;
  };
  // The character's centre is at 375 or at 1075 on a display 1440 wide. In the left half the
  // friend starts 60 points beyond the right edge facing left, in the right half 60 points beyond
  // the left edge facing right.
  for (const Case k : {Case{300, 1440 + 60, -1}, Case{1000, -60, 1}}) {
    World w;
    w.s.m.x = k.char_x;
    friend_arrives(w.x);
    ASSERT_TRUE(w.cs.friend_max);
    EXPECT_EQ(friend_centre(w), k.centre);
    EXPECT_EQ(w.cs.friend_max->facing, k.facing);
    EXPECT_EQ(w.cs.friend_max->y, 860 - 170);
    EXPECT_EQ(*w.cs.friend_max->line, "Hi! I'm Max!");
    // Moved away from his entry point, so that a second arrival that started him afresh would
    // show.
    put_friend_at(w, 700);
    friend_arrives(w.x);  // asked twice, he comes once
    EXPECT_EQ(friend_centre(w), 700);
  }
}

TEST(Friend, WalksInOntoTheDisplay) {
  World w;
  friend_arrives(w.x);
  w.run(4, [&] { friend_step(w.x, 1.0f / 60); });
  EXPECT_LE(friend_centre(w), 1440 - 25);
}

// Seated at the desk, the character's monitor stands to its right: the friend wandering about never stays in front
// of it, on the screen's either side.
TEST(Friend, NeverStandsInFrontOfTheDeskMonitor) {
  // The three starts lie inside the monitor's stretch, and the check already holds after the first
  // step, so he has to be put outside at once rather than walk out.
  for (const float start : {600.0f, 700.0f, 760.0f}) {
    World w;
    w.s.m.x = 400;  // the monitor from 583 to 802 across the screen
    w.s.m.state = life::st::at_desk;
    friend_arrives(w.x);
    put_friend_at(w, start);
    w.run(20, [&] {
      friend_step(w.x, 1.0f / 60);
      const float fx = friend_centre(w);
      // With 30 points of margin he may be at 553 or less, or at 832 or more. The assertion leaves
      // only the lambda, so later steps still run and may report again.
      ASSERT_TRUE(fx <= 583 - 30 || fx >= 802 + 30) << "in front of the monitor at " << fx << " from " << start;
    });
  }
  // Off the desk he goes where he likes.
  World w;
  friend_arrives(w.x);
  put_friend_at(w, 700);
  friend_step(w.x, 1.0f / 60);
  EXPECT_NEAR(friend_centre(w), 700, 3);
}

TEST(Friend, GivesAHighFiveWhenCloseAndBothAreFree) {
  World w;
  friend_arrives(w.x);
  put_friend_at(w, 575 + 50);
  // The wait for the next game must already be over, or closeness alone would not start the high
  // five.
  w.cs.friend_max->next_game_at = w.now() - 1;
  friend_step(w.x, 1.0f / 60);
  const FriendState& f = *w.cs.friend_max;
  EXPECT_EQ(f.phase, FriendPhase::high_five);
  // He is set to exactly 52 points from the character's centre, up from 50, so that the hands
  // meet. He faces left and the character right, towards each other.
  EXPECT_EQ(friend_centre(w), 575 + 52);
  EXPECT_EQ(*f.line, "Up top!");
  EXPECT_EQ(f.facing, -1);
  EXPECT_TRUE(life::in_activity(w.s.m, life::quick_wave));
  EXPECT_EQ(w.s.m.facing, 1);
  EXPECT_EQ(w.s.counters.high_fives, 1u);
  EXPECT_TRUE(w.said("Up top!"));
  EXPECT_TRUE(w.played("Pop"));
  EXPECT_EQ(f.next_game_at, w.now() + 25);
  // The character is made free again, so that during the next 1.4 s only next_game_at keeps a
  // second high five from starting.
  w.s.m.state = life::st::idle;
  w.run(1.4f, [&] { friend_step(w.x, 1.0f / 60); });
  EXPECT_EQ(w.cs.friend_max->phase, FriendPhase::free);
  EXPECT_EQ(w.s.counters.high_fives, 1u);  // the next one waits 25 s
}

TEST(Friend, CopiesADanceUntilTheCharacterStops) {
  World w;
  friend_arrives(w.x);
  put_friend_at(w, 900);
  w.s.m.state = life::st::activity;
  w.s.m.kind = life::dance;
  w.s.m.sub = 1;
  friend_step(w.x, 1.0f / 60);
  EXPECT_EQ(w.cs.friend_max->phase, FriendPhase::copying);
  EXPECT_EQ(w.cs.friend_max->sub, 1);
  w.run(1, [&] { friend_step(w.x, 1.0f / 60); });
  EXPECT_NEAR(w.cs.friend_max->time, 1, 0.05);
  // The copy is tied to both kind and sub. When sub changes he first drops back to free in that
  // step instead of switching over directly.
  w.s.m.sub = 2;  // another dance is not the same one
  friend_step(w.x, 1.0f / 60);
  EXPECT_EQ(w.cs.friend_max->phase, FriendPhase::free);
}

TEST(Friend, TagTouchesNeedThirtyPointsAndASecondAndAHalf) {
  World w;
  start_tag_with_friend(w.x);
  ASSERT_TRUE(w.cs.friend_max);
  EXPECT_EQ(w.cs.tag.turn, 1);
  EXPECT_EQ(*w.cs.friend_max->line, "I'm it! Ready or not!");
  // Places the friend gap points to the right of the character's centre at 575 and plays one tick.
  // The state goes back to idle each time, so earlier calls leave no activity in the way. In
  // tag.turn, 1 means the friend is it, 0 the character, and 2 that the game is over.
  auto hold_close = [&](float gap) {
    put_friend_at(w, 575 + gap);
    w.s.m.state = life::st::idle;
    w.s.m.clock += 1.0f / 60;
    friend_step(w.x, 1.0f / 60);
  };
  hold_close(20);  // before the game is ready: no tag
  EXPECT_EQ(w.cs.tag.turn, 1);
  w.s.m.clock += 1.5f;
  // A gap of 40 is beyond the 30 points a touch needs. The friend stands to the right, so running
  // away means facing left.
  hold_close(40);  // too far: the character runs away from the friend who is it
  EXPECT_EQ(w.cs.tag.turn, 1);
  EXPECT_TRUE(w.s.m.run);
  EXPECT_EQ(w.s.m.facing, -1);
  hold_close(20);
  EXPECT_EQ(w.cs.tag.turn, 0);
  EXPECT_EQ(*w.cs.friend_max->line, "Tag! You're it!");
  // Only one tick has passed since the last touch, so a gap of 10 does not pass the tag straight
  // back.
  hold_close(10);  // within 1.5 s of the last tag
  EXPECT_EQ(w.cs.tag.turn, 0);
  w.s.m.clock += 1.5f;
  hold_close(10);
  EXPECT_EQ(w.cs.tag.turn, 1);
  EXPECT_EQ(*w.cs.friend_max->line, "Aww, I'm it!");
  // About 33 s have now passed since the start. The game ends on time even at a gap of 200, and
  // the character's running is cleared with it.
  w.s.m.clock += 30;
  hold_close(200);
  EXPECT_EQ(w.cs.tag.turn, 2);
  EXPECT_EQ(*w.cs.friend_max->line, "Good game!");
  EXPECT_FALSE(w.s.m.run);
}

TEST(Friend, SmellReactionLinesThenBackToStrolling) {
  World w;
  friend_arrives(w.x);
  put_friend_at(w, 900);
  start_friend_smell_reaction(*w.cs.friend_max, w.now());
  std::vector<std::string> lines;
  w.run(7, [&] {
    friend_step(w.x, 1.0f / 60);
    const auto& f = *w.cs.friend_max;
    // The text stays in line after its time is up, so line_until decides whether it is still
    // showing. A line is stored only when it differs from the last one, which turns many ticks
    // into one entry. The arrival greeting is still showing at the start and comes first.
    if (f.line && w.now() < f.line_until && (lines.empty() || lines.back() != *f.line)) lines.push_back(*f.line);
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"Hi! I'm Max!", "*sniff* ...is that popcorn?", "OH NO. NOPE. NO!",
                                             "Wha... did a skunk walk by?"}));
  EXPECT_EQ(w.cs.friend_max->phase, FriendPhase::free);
}

TEST(Friend, LeavesWithHisGoodbyeAndIsGoneOffScreen) {
  World w;
  // Starting a game brings him in as well, so leaving is tested with a tag game running, which it
  // must end.
  start_tag_with_friend(w.x);
  put_friend_at(w, 1300);
  w.cs.friend_max->facing = 1;
  friend_leaves(w.x);
  EXPECT_EQ(w.cs.tag.turn, 2);
  EXPECT_EQ(*w.cs.friend_max->line, "See you later!");
  w.run(3, [&] { friend_step(w.x, 1.0f / 60); });
  ASSERT_TRUE(w.cs.friend_max);
  // After 3 s he is past 1490, beyond the edge at 1440, yet his record still exists. It is dropped
  // only once he is well out of sight, within the following second.
  EXPECT_GT(friend_centre(w), 1300 + 190);
  w.run(1, [&] { friend_step(w.x, 1.0f / 60); });
  EXPECT_FALSE(w.cs.friend_max);
}

TEST(Friend, ShowScriptWalkHoldsHimUntilItIsDone) {
  World w;
  friend_arrives(w.x);
  put_friend_at(w, 900);
  w.cs.friend_max->script_mode = 1;
  w.cs.friend_max->script_value = 800;
  w.run(0.5f, [&] { friend_step(w.x, 1.0f / 60); });
  // 52 points in half a second is 104 points a second. The remaining 48 take less than the next
  // second, after which script_mode goes back to 0 to say that the walk is done.
  EXPECT_NEAR(friend_centre(w), 900 - 52, 2);
  w.run(1, [&] { friend_step(w.x, 1.0f / 60); });
  EXPECT_NEAR(friend_centre(w), 800, 1);
  EXPECT_EQ(w.cs.friend_max->script_mode, 0);
}

// ---- hide and seek ----

TEST(HideAndSeek, ChoosesAWindowEdgeOrADisplayEdgeOrRefuses) {
  struct Case {
    std::string name;
    std::vector<ScreenRect> screens;
    WindowList windows;
    int phase;
    float spot, side;
  };
  const ScreenRect one{0, 1440, 0, 25, 900, 860};
  // An edge that borders on another display cannot hide anyone. With a neighbour on one side the
  // far edge is used, and with neighbours on both sides the game is refused.
  const ScreenRect left{-1440, 0, 0, 25, 900, 860}, right{1440, 2880, 0, 25, 900, 860};
  const WindowInfo covers{"editor", 4, 800, 600, 300, 300};  // reaches from above the head to below the feet
  const WindowInfo short_one{"clock", 5, 200, 780, 200, 80};  // does not hide the whole character
  const std::vector<Case> cases = {
      {"nearest window edge", {one}, {covers}, 0, 800, -1},
      {"a window too short", {one}, {short_one}, 0, 0, 1},
      {"neighbour on the left", {left, one}, {}, 0, 1440, -1},
      {"neighbour on the right", {one, right}, {}, 0, 0, 1},
      {"both sides", {left, one, right}, {}, -1, 0, 0},
  };
  for (const Case& k : cases) {
    World w;
    w.in.screens = k.screens;
    // Finds the index of the middle display, 0 to 1440: it is second when the list begins with the
    // display at a negative left, otherwise first.
    w.s.m.screen_index = k.screens.size() == 1 ? 0 : (k.screens[0].left < 0 ? 1 : 0);
    w.in.windows = k.windows;
    start_hide_and_seek(w.x);
    EXPECT_EQ(w.cs.hide.phase, k.phase) << k.name;
    if (k.phase == -1) {
      EXPECT_TRUE(w.said("Hmm, there's nowhere to hide right now!")) << k.name;
      continue;
    }
    EXPECT_TRUE(w.said("Close your eyes and count to five! I'll go hide...")) << k.name;
    EXPECT_EQ(w.cs.hide.spot, k.spot) << k.name;
    EXPECT_EQ(w.cs.hide.side, k.side) << k.name;
    // side points from the cover to the open. For the window edge at 800 with side -1, hidden_x is
    // 833 and peek_x 806; for the display edge at 0 with side 1 they are -33 and -6.
    EXPECT_EQ(w.cs.hide.hidden_x, k.spot - 33 * k.side) << k.name;
    EXPECT_EQ(w.cs.hide.peek_x, k.spot - 6 * k.side) << k.name;
  }
}

// Counts, goes to the spot (placed there as the walk would bring it) and hides.
void hide(World& w) {
  w.in.windows = {WindowInfo{"editor", 4, 800, 600, 300, 300}};
  start_hide_and_seek(w.x);
  w.run(2.6f, [&] { hide_and_seek_step(w.x); });
  // A failed assertion here returns from this helper only, and the calling test carries on.
  ASSERT_EQ(w.cs.hide.phase, 1);
  EXPECT_TRUE(w.s.m.run);
  // The character's centre lands 3 points from hidden_x, close enough for the next step to count
  // as arrived and move from phase 1 to phase 2.
  w.s.m.x = w.cs.hide.hidden_x - 75 + 3;
  w.s.m.clock += 1.0f / 60;
  hide_and_seek_step(w.x);
  ASSERT_EQ(w.cs.hide.phase, 2);
  EXPECT_TRUE(life::in_activity(w.s.m, life::hold_up_close));
  EXPECT_FALSE(w.s.m.run);
}

TEST(HideAndSeek, PeeksOutAndIsFoundByAClick) {
  World w;
  EXPECT_FALSE(found_in_hide_and_seek(w.x));  // a click while it is not hiding finds nothing
  hide(w);
  float nearest_edge = 1e9f;
  w.run(5, [&] {
    hide_and_seek_step(w.x);
    // Hidden, the centre is 33 points from the window's edge, and at the peek 6. The smallest
    // distance seen must therefore fall below 7.
    nearest_edge = std::min(nearest_edge, std::fabs(w.s.m.x + 75 - 800));
  });
  EXPECT_LT(nearest_edge, 7);  // it peeked out to the window's edge
  EXPECT_TRUE(found_in_hide_and_seek(w.x));
  EXPECT_EQ(w.cs.hide.phase, -1);
  EXPECT_EQ(w.s.m.state, life::st::jumping);
  EXPECT_EQ(w.s.m.timer, -450);
  // It jumps out on the open side, 45 points clear of the window's edge, so it is in full view.
  EXPECT_EQ(w.s.m.x + 75, 800 - 45);
  EXPECT_EQ(w.s.counters.found, 1u);
  EXPECT_TRUE(w.said("You found me! Hehe!"));
  EXPECT_TRUE(w.played("Hero"));
  EXPECT_FALSE(found_in_hide_and_seek(w.x));
}

TEST(HideAndSeek, GivesUpAfterAMinuteAndWaves) {
  World w;
  hide(w);
  // The minute counts from reaching the hiding place, not from the start of the game: here more
  // than 61 s have passed since the start and it is still hidden. The next 1.2 s bring the hiding
  // time to 60.2 s.
  w.run(59, [&] { hide_and_seek_step(w.x); }, 1.0f / 20);
  EXPECT_EQ(w.cs.hide.phase, 2);
  w.run(1.2f, [&] { hide_and_seek_step(w.x); }, 1.0f / 20);
  EXPECT_EQ(w.cs.hide.phase, -1);
  EXPECT_TRUE(life::in_activity(w.s.m, life::wave));
  EXPECT_TRUE(w.said("Over here! I win! Hehe."));
  EXPECT_EQ(w.s.counters.found, 0u);
}

TEST(HideAndSeek, EndsSilentlyWhenTheCharacterLeavesItsHidingPose) {
  World w;
  hide(w);
  // Clears the lines spoken while setting up, so that the final check sees only what this step
  // says.
  w.ev = {};
  w.s.m.state = life::st::held;
  hide_and_seek_step(w.x);
  EXPECT_EQ(w.cs.hide.phase, -1);
  EXPECT_TRUE(w.ev.said.empty());
}

}  // namespace
}  // namespace zeppik::companions
