// The running sport and basketball over a scripted host: the start's spot and target, the pull of a drag, the aim
// window's report (Escape in the first frame, short drags, drags while not ready), the ball's flight, the hoop,
// the phases and the result lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/games/games_state.h"
#include "src/games/running.h"
#include "src/games/sport.h"
#include "tests/games/fake_game_host.h"

namespace zeppik::games {
namespace {

using testing::FakeGameHost;

struct Sports : ::testing::Test {
  FakeGameHost h;
  SportSession& s() { return *h.state.sport; }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n && h.state.sport; ++i) {
      h.clock += dt;
      sport_step(h, dt);
      if (h.state_ == motion::sport) h.timer += dt;  // the motion step's timer
    }
  }
  // Puts the character on its spot and runs until it shoots (the walk itself is desktop life's).
  void to_the_spot() {
    h.at.x = s().spot_x - 75;
    frames(1);
  }
};

TEST_F(Sports, StartPicksTheSideWithMoreRoomAndTheTargetDistance) {
  h.at.x = 300 - 75;  // centre 300 on a 1440-point display: more room to the right
  ASSERT_TRUE(start_sport(h, 0));
  EXPECT_EQ(s().side, 1);
  EXPECT_FLOAT_EQ(s().spot_x, 300);
  EXPECT_FLOAT_EQ(s().target_x, 550);
  EXPECT_FLOAT_EQ(s().floor_y, 855);
  EXPECT_EQ(h.lines.back(), "Let's shoot some hoops!");
  EXPECT_EQ(h.state_, motion::idle);
  // A narrow display: the distance falls to its minimum and the clamps never cross.
  FakeGameHost n;
  n.screens = {ScreenRect{0, 300, 0, 25, 900, 860}};
  n.at.x = 100 - 75;
  ASSERT_TRUE(start_sport(n, 7));  // a number past the catalogue plays basketball
  EXPECT_FLOAT_EQ(n.state.sport->target_x - n.state.sport->spot_x, 100);
  EXPECT_FLOAT_EQ(n.state.sport->spot_x, 110);
}

TEST_F(Sports, StartRefusesWhenBusy) {
  h.state_ = 2;
  EXPECT_FALSE(start_sport(h, 0));
  EXPECT_FALSE(start_sport_your_turn(h, 0));
  EXPECT_FALSE(h.state.sport);
  EXPECT_TRUE(h.lines.empty());
}

TEST(DragPull, UnderTwelvePointsIsNoPull) {
  EXPECT_FALSE(drag_pull_vector({100, 100}, {100, 111.9f}));
  const auto p = drag_pull_vector({100, 100}, {100, 112});
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->direction.y, -1);
  EXPECT_FLOAT_EQ(p->power, 0.05f);
  EXPECT_FLOAT_EQ(drag_pull_vector({0, 0}, {-300, 400})->power, 1);
}

TEST_F(Sports, EscapeOnTheAimWindowEndsTheSportInItsFirstFrame) {
  play_sport_from_menu(h, 0);
  ASSERT_TRUE(h.state.sport);
  ASSERT_TRUE(s().aim);
  EXPECT_TRUE(s().aim->turn_started);
  EXPECT_EQ(h.lines.back(), kYourTurnLine);
  AimReport r;
  r.stop = true;
  apply_aim_report(h, r);
  EXPECT_FALSE(h.state.sport);
  EXPECT_EQ(h.lines.back(), kGoodGameLine);
}

TEST_F(Sports, TheUsersShotLeavesOnlyFromALongEnoughDragWhenReady) {
  play_sport_from_menu(h, 0);
  AimReport press;
  press.press = press.pointer = Vec2{700, 400};
  AimReport release;
  release.pointer = Vec2{600, 550};
  release.released = true;
  // Not ready yet (walking to the spot): the release is ignored and the press cleared.
  apply_aim_report(h, press);
  apply_aim_report(h, release);
  EXPECT_FALSE(s().aim->pending_shot);
  EXPECT_FALSE(s().aim->press);
  to_the_spot();
  ASSERT_EQ(s().phase, SportPhase::shooting);
  frames(1);
  EXPECT_NEAR(h.timer, 0.4f + 1.0f / 60, 1e-4);  // the character holds its pose at hold_progress
  // A drag under 12 points launches nothing.
  AimReport short_release;
  short_release.pointer = Vec2{705, 408};
  short_release.released = true;
  apply_aim_report(h, press);
  apply_aim_report(h, short_release);
  EXPECT_FALSE(s().aim->pending_shot);
  // A long drag: the shot is pending, then leaves once the wind-up is reached.
  apply_aim_report(h, press);
  apply_aim_report(h, release);
  ASSERT_TRUE(s().aim->pending_shot);
  EXPECT_GT(s().aim->pending_shot->vx, 0);
  EXPECT_LT(s().aim->pending_shot->vy, 0);
  frames(12);
  EXPECT_EQ(s().shots_taken, 1u);
  EXPECT_EQ(s().ball_state, BallState::flying);
  EXPECT_FALSE(s().aim->pending_shot);
  // A second release while the ball flies is ignored.
  apply_aim_report(h, press);
  apply_aim_report(h, release);
  EXPECT_FALSE(s().aim->pending_shot);
}

TEST_F(Sports, APlannedShotGoesInAndTheMatchEndsWithItsLine) {
  h.at.x = 300 - 75;
  ASSERT_TRUE(start_sport(h, 0));
  to_the_spot();
  ASSERT_EQ(s().phase, SportPhase::shooting);
  s().planned_success = true;
  frames(400);
  ASSERT_TRUE(h.state.sport);
  EXPECT_EQ(s().shots_taken, 1u);
  EXPECT_EQ(s().score, 1u);
  ASSERT_FALSE(h.casual.empty());
  const std::string hit = h.casual.back();
  EXPECT_TRUE(hit == "Swish!" || hit == "Nothing but net!" || hit == "Buckets!" || hit == "Bang!") << hit;
  EXPECT_NE(std::find(h.effects.begin(), h.effects.end(), "Hero"), h.effects.end());
}

TEST_F(Sports, ABallFromBelowNeverScoresAndTheFloorIsAMiss) {
  h.at.x = 300 - 75;
  ASSERT_TRUE(start_sport(h, 0));
  to_the_spot();
  s().shot_stage = ShotStage::released;
  s().released_at = h.clock;
  ++s().shots_taken;
  // Straight up through the hoop's centre from below.
  s().ball_x = s().target_x, s().ball_y = s().floor_y - 150, s().ball_vx = 0, s().ball_vy = -900;
  s().ball_state = BallState::flying;
  frames(10);
  EXPECT_LT(s().ball_y, s().floor_y - 205);  // above the rim now, moving up
  EXPECT_EQ(s().verdict, Verdict::pending);
  // Far from the hoop, the floor decides: a miss, with the bounce sound for a fast ball.
  s().ball_x = s().spot_x, s().ball_y = s().floor_y - 40, s().ball_vx = 0, s().ball_vy = 600;
  frames(3);
  EXPECT_EQ(s().phase, SportPhase::pausing);
  EXPECT_FALSE(s().last_hit);
  EXPECT_NE(std::find(h.effects.begin(), h.effects.end(), "Pop"), h.effects.end());
}

TEST(Basketball, ResultLines) {
  const Sport& b = sport_entry(0);
  struct Case {
    uint32_t score;
    std::string line;
  } cases[] = {{0, "Zero for five... the hoop must be crooked."},
               {1, "1 out of 5... I need more practice."},
               {2, "2 out of 5... I need more practice."},
               {3, "3 out of 5! Not bad at all."},
               {4, "4 out of 5! Not bad at all."},
               {5, "Five for five! I'm on fire!"}};
  for (const Case& c : cases) {
    SportSession s;
    s.score = c.score;
    EXPECT_EQ(b.result_line(s), c.line);
  }
  SportSession s;
  EXPECT_FLOAT_EQ(b.jump_height(s, 0.63f), 38);
  EXPECT_FLOAT_EQ(b.jump_height(s, 0.9f), 0);
  EXPECT_TRUE(b.mentions_sport("shoot some hoops"));
  EXPECT_FALSE(b.mentions_sport("hoopla"));
  EXPECT_EQ(b.held_prop(s, true), 11);
  EXPECT_EQ(b.held_prop(s, false), -1);
}

TEST_F(Sports, AfterFiveShotsTheResultIsSaidAndTheSportFadesOut) {
  h.at.x = 300 - 75;
  ASSERT_TRUE(start_sport(h, 0));
  for (int shot = 0; shot < 5 && h.state.sport; ++shot) {
    to_the_spot();
    for (int i = 0; i < 60 * 8 && s().phase != SportPhase::finished; ++i) {
      frames(1);
      if (s().phase == SportPhase::walk_to_spot) break;
    }
  }
  ASSERT_TRUE(h.state.sport);
  EXPECT_EQ(s().phase, SportPhase::finished);
  EXPECT_EQ(s().shots_taken, 5u);
  EXPECT_EQ(h.lines.back(), sport_entry(0).result_line(s()));
  frames(80);
  EXPECT_FALSE(h.state.sport);
}

}  // namespace
}  // namespace zeppik::games
