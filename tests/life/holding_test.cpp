/*
 * Checks the prop in the character's hand: taking, throwing and putting it away after a time, the
 * names it goes by, and which prop is shown when several compete. Holding keeps the held prop
 * between calls, and the caller passes in the time, so the cases need no running World.
 */
#include <gtest/gtest.h>

#include "src/life/holding.h"

namespace zeppik::life {
namespace {

TEST(Holding, PutDownAndThrow) {
  Holding h;
  uint64_t rng = 77;
  // An empty prop means putting down what is held; a real one, as below, is taken into the hand.
  EXPECT_EQ(put_down_prop(h, {}, 0, rng).line, "My hands are empty!");
  EXPECT_EQ(throw_held_prop(h).line, "Throw what? My hands are empty.");
  const auto r = put_down_prop(h, {19, 0}, 10, rng);
  EXPECT_EQ(r.outcome, HoldOutcome::held);
  const auto mug_lines = pickup_lines(19);
  EXPECT_NE(std::find(mug_lines.begin(), mug_lines.end(), r.line), mug_lines.end());
  EXPECT_EQ(throw_held_prop(h).line, "I'd rather not throw that!");
  EXPECT_EQ(h.held.kind, 19u);
  // Taking a prop replaces the one already held, without putting that down first.
  put_down_prop(h, {15, 0}, 10, rng);
  EXPECT_EQ(throw_held_prop(h).outcome, HoldOutcome::stone_thrown);
  EXPECT_TRUE(h.held.none());
  put_down_prop(h, {19, 0}, 10, rng);
  EXPECT_EQ(put_down_prop(h, {}, 11, rng).line, "Putting it down.");
  EXPECT_EQ(pickup_lines(21), (std::vector<std::string>{"Got it!", "Here we go!"}));
}

TEST(Holding, PutAwayAfter120Seconds) {
  Holding h;
  uint64_t rng = 5;
  put_down_prop(h, {0, 0}, 10, rng);
  // Exactly 120 s is still within the limit; the prop goes only once more than that has passed.
  put_away_check(h, 130);
  EXPECT_FALSE(h.held.none());
  put_away_check(h, 130.01f);
  EXPECT_TRUE(h.held.none());
  put_down_prop(h, {0, 0}, 10, rng);
  put_down_prop(h, {2, 0}, 100, rng);  // a second prop restarts the time
  // 190 s after the first prop but only 100 s after the second, so it stays.
  put_away_check(h, 200);
  EXPECT_EQ(h.held.kind, 2u);
}

TEST(Holding, NamesAndList) {
  const auto list = list_holdable_props();
  EXPECT_EQ(list.size(), 15u);
  EXPECT_EQ(list[7], "bowling ball");
  EXPECT_EQ(prop_display_name(12), "Bowling ball");
}

TEST(Holding, ShownPropOrder) {
  Holding h;
  ShownPropInputs in;
  in.carried = {16, 0};
  in.state = 7;
  EXPECT_TRUE(shown_prop(h, in).none());
  in.state = 0;
  EXPECT_EQ(shown_prop(h, in).kind, 16u);
  in.flood_level = 50;
  in.state = 1;
  EXPECT_EQ(shown_prop(h, in).kind, 3u);
  in.state = 0;
  in.weather_prop = {2, 0};
  EXPECT_EQ(shown_prop(h, in).kind, 16u);  // the flood goes straight to the carried prop
  in.flood_level = 0;
  EXPECT_EQ(shown_prop(h, in).kind, 2u);
  // The held prop outranks the weather prop, which outranks the carried one.
  h.held = {19, 0};
  EXPECT_EQ(shown_prop(h, in).kind, 19u);
  in.state = 25;
  in.timer = 0.5f;
  EXPECT_TRUE(shown_prop(h, in).none());
}

TEST(Holding, HoldPoseSetsOnlyItsValues) {
  const figure::Pose n{};
  const figure::Pose p = hold_pose(18, n, 0);
  EXPECT_EQ(p.head_pitch, -0.35f);
  EXPECT_EQ(p.hip_y, n.hip_y);
  EXPECT_EQ(hold_pose(0, n, 3), n);
}

}  // namespace
}  // namespace zeppik::life
