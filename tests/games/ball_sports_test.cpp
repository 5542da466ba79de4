// Soccer, golf and bowling over a scripted host: the goal's verdicts, the user's kick from where the ball lies,
// golf's drive-or-putt choice, the hole and the rest of a rolling ball, bowling's pins and knock counts, the
// walls, and the result lines; each sport also played to its end by the character alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "src/games/ball_sports.h"
#include "src/games/games_state.h"
#include "src/games/sport.h"
#include "tests/games/fake_game_host.h"

namespace zeppik::games {
namespace {

using testing::FakeGameHost;

struct BallSports : ::testing::Test {
  FakeGameHost h;
  SportSession& s() { return *h.state.sport; }
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n && h.state.sport; ++i) {
      h.clock += dt;
      sport_step(h, dt);
      if (h.state_ == motion::sport) h.timer += dt;
    }
  }
  void start(std::size_t k) {
    h.at.x = 300 - 75;
    ASSERT_TRUE(start_sport(h, k));
  }
  // Stands the character on its spot and lets it begin the shot.
  void to_the_spot() {
    h.at.x = s().spot_x - 75;
    frames(1);
  }
  // Plays the match alone to its end: the walks are desktop life's, so the character is put on each spot.
  void play_out(int max_frames = 60 * 120) {
    for (int i = 0; i < max_frames && h.state.sport && s().phase != SportPhase::finished; ++i) {
      if (s().phase == SportPhase::walk_to_spot) h.at.x = s().spot_x - 75;
      frames(1);
    }
  }
  bool effect(std::string_view name) const {
    return std::find(h.effects.begin(), h.effects.end(), name) != h.effects.end();
  }
};

TEST(SportCatalogue, TheFourSportsInOrderAndStaleNumbersReadAsBasketball) {
  ASSERT_EQ(sport_count(), 4u);
  const char* ids[] = {"basketball", "soccer", "golf", "bowling"};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(sport_entry(k).sport_id(), ids[k]);
  EXPECT_EQ(sport_entry(9).sport_id(), "basketball");
  struct Case {
    const char* text;
    std::size_t sport;
    bool yes;
  } cases[] = {{"penalty shootout?", kSoccer, true}, {"play football", kSoccer, true},
               {"soccerball", kSoccer, false},      {"let's putt", kGolf, true},
               {"golfer", kGolf, false},             {"knock down some pins", kBowling, true},
               {"bowler hat", kBowling, false}};
  for (const Case& c : cases) EXPECT_EQ(sport_entry(c.sport).mentions_sport(c.text), c.yes) << c.text;
}

TEST(SportResults, LinesOfEachSport) {
  struct Case {
    std::size_t sport;
    uint32_t score, shots;
    const char* line;
  } cases[] = {
      {kSoccer, 0, 5, "Not one goal... I blame the wind."},
      {kSoccer, 3, 5, "3 out of 5 penalties. The crowd goes mild!"},
      {kSoccer, 5, 5, "Five out of five penalties! Champion!"},
      {kGolf, 1, 1, "HOLE IN ONE! Did you see that?!"},
      {kGolf, 1, 2, "Birdie! In the hole in 2."},
      {kGolf, 1, 3, "Par! In the hole in 3."},
      {kGolf, 1, 4, "Bogey! In the hole in 4."},
      {kGolf, 1, 5, "Double bogey! In the hole in 5."},
      {kGolf, 1, 6, "Golf is hard! In the hole in 6."},
      {kGolf, 0, 8, "Golf is hard! In the hole in 8."},
      {kBowling, 0, 2, "A gutter frame... let's not talk about it."},
      {kBowling, 10, 1, "STRIKE! Bowling is my thing."},
      {kBowling, 10, 2, "A spare! Nice and tidy."},
      {kBowling, 7, 2, "7 pins! Not bad."},
  };
  for (const Case& c : cases) {
    SportSession s;
    s.score = c.score;
    s.shots_taken = c.shots;
    EXPECT_EQ(sport_entry(c.sport).result_line(s), c.line);
  }
}

// ---- soccer ----

TEST_F(BallSports, TheGoalLineAndTheCrossbarDecide) {
  start(kSoccer);
  const float tx = s().target_x, bar = s().floor_y - 92;
  struct Case {
    const char* what;
    Vec2 from, to, v;
    bool crossbar_first;
    Verdict verdict;
  } cases[] = {
      {"under the bar", {tx - 3, bar + 40}, {tx + 2, bar + 40}, {600, 0}, false, Verdict::hit},
      {"just under the bar's thickness", {tx - 3, bar + 4}, {tx + 2, bar + 4}, {600, 0}, false, Verdict::miss},
      {"over the bar", {tx - 3, bar - 30}, {tx + 2, bar - 30}, {600, 0}, false, Verdict::miss},
      {"short of the line", {tx - 40, bar + 40}, {tx - 30, bar + 40}, {600, 0}, false, Verdict::pending},
      {"off the bar and back out", {tx - 9, bar + 30}, {tx - 12, bar + 30}, {-600, 0}, true, Verdict::miss},
      {"in off the bar", {tx - 3, bar + 20}, {tx + 2, bar + 20}, {600, 300}, true, Verdict::hit},
  };
  const Sport& soccer = sport_entry(kSoccer);
  for (const Case& c : cases) {
    s().verdict = Verdict::pending;
    s().ball_state = BallState::flying;
    sport_state_as<SoccerState>(s()).hit_crossbar = c.crossbar_first;
    s().ball_x = c.to.x, s().ball_y = c.to.y, s().ball_vx = c.v.x, s().ball_vy = c.v.y;
    Effects fx;
    soccer.after_move(h, s(), fx, c.from);
    EXPECT_EQ(s().verdict, c.verdict) << c.what;
  }
  // A ball meeting the crossbar's end bounces off it and is marked.
  s().verdict = Verdict::pending;
  sport_state_as<SoccerState>(s()).hit_crossbar = false;
  s().ball_x = tx - 8, s().ball_y = bar, s().ball_vx = 500, s().ball_vy = 0;
  Effects fx;
  soccer.after_move(h, s(), fx, {tx - 12, bar});
  EXPECT_TRUE(sport_state_as<SoccerState>(s()).hit_crossbar);
  EXPECT_LT(s().ball_vx, 0);
  EXPECT_FLOAT_EQ(s().ball_x, tx - 10.5f);
  ASSERT_EQ(fx.size(), 1u);
  EXPECT_EQ(fx[0].name, "Tink");
  EXPECT_EQ(s().verdict, Verdict::miss);  // already moving back out
}

TEST_F(BallSports, TheUsersKickLeavesFromWhereTheBallLies) {
  h.at.x = 300 - 75;
  play_sport_from_menu(h, kSoccer);
  to_the_spot();
  ASSERT_EQ(s().phase, SportPhase::shooting);
  ASSERT_EQ(s().ball_state, BallState::resting);
  const Vec2 ball{s().ball_x, s().ball_y};
  EXPECT_FLOAT_EQ(ball.x, s().spot_x + 30);
  EXPECT_FLOAT_EQ(ball.y, s().floor_y - 9);
  AimReport press, release;
  press.press = press.pointer = Vec2{900, 500};
  release.pointer = Vec2{780, 620};
  release.released = true;
  apply_aim_report(h, press);
  apply_aim_report(h, release);
  ASSERT_TRUE(s().aim->pending_shot);
  EXPECT_FLOAT_EQ(s().aim->pending_shot->x, ball.x);
  frames(30);
  ASSERT_EQ(s().shots_taken, 1u);
  // It left from the ball's place, up and toward the goal.
  EXPECT_GT(s().ball_x, ball.x);
  EXPECT_LT(s().ball_y, ball.y);
  EXPECT_TRUE(effect("Bottle"));
}

TEST_F(BallSports, SoccerPlayedAloneScoresPlannedKicksAndEndsAfterFive) {
  start(kSoccer);
  to_the_spot();
  s().planned_success = true;
  sport_entry(kSoccer).take_own_shot(h, s());
  s().shot_stage = ShotStage::released;
  s().released_at = h.clock;
  ++s().shots_taken;
  frames(120);
  EXPECT_EQ(s().score, 1u);
  ASSERT_FALSE(h.casual.empty());
  EXPECT_TRUE(h.casual.back() == "GOOOAL!" || h.casual.back() == "Top corner!" || h.casual.back() == "Back of the net!")
      << h.casual.back();
  play_out();
  ASSERT_TRUE(h.state.sport);
  EXPECT_EQ(s().shots_taken, 5u);
  EXPECT_EQ(h.lines.back(), sport_entry(kSoccer).result_line(s()));
}

// ---- golf ----

TEST_F(BallSports, GolfDrivesFromAfarAndPuttsWithin170) {
  start(kGolf);
  const Sport& golf = sport_entry(kGolf);
  EXPECT_EQ(s().ball_state, BallState::resting);
  EXPECT_FLOAT_EQ(s().ball_x, s().spot_x + 34);
  struct Case {
    float distance;
    bool putting;
    float wind_up, top;
  } cases[] = {{600, false, 1.5f, 1500}, {170, false, 1.5f, 1500}, {169.5f, true, 1.08f, 520}, {3, true, 1.08f, 520}};
  for (const Case& c : cases) {
    s().ball_x = s().target_x - c.distance;
    golf.prepare_shot(h, s());
    EXPECT_EQ(sport_state_as<GolfState>(s()).putting, c.putting) << c.distance;
    EXPECT_EQ(golf.rolls_along_ground(s()), c.putting);
    EXPECT_FLOAT_EQ(golf.wind_up(s()), c.wind_up);
    EXPECT_FLOAT_EQ(golf.top_speed(s()), c.top);
  }
  // From the sixth stroke the character always holes out.
  s().shots_taken = 5;
  s().planned_success = false;
  s().ball_x = s().target_x - 600;
  golf.prepare_shot(h, s());
  EXPECT_TRUE(s().planned_success);
}

TEST_F(BallSports, TheHoleTakesOnlyASlowBallNearItsCentre) {
  start(kGolf);
  const Sport& golf = sport_entry(kGolf);
  struct Case {
    float off, vx;
    Verdict verdict;
    BallState state;
  } cases[] = {{0, 94, Verdict::hit, BallState::none},       {4.9f, -50, Verdict::hit, BallState::none},
               {5, 10, Verdict::pending, BallState::flying},  {0, 96, Verdict::pending, BallState::flying},
               {40, 1.5f, Verdict::miss, BallState::resting}, {40, 30, Verdict::pending, BallState::flying}};
  for (const Case& c : cases) {
    s().verdict = Verdict::pending;
    s().ball_state = BallState::flying;
    s().ball_x = s().target_x + c.off;
    s().ball_vx = c.vx;
    Effects fx;
    golf.ball_tick(h, s(), true, fx);
    EXPECT_EQ(s().verdict, c.verdict) << c.off << " " << c.vx;
    EXPECT_EQ(s().ball_state, c.state) << c.off << " " << c.vx;
  }
}

TEST_F(BallSports, APuttRollsToTheMarkedStopAndAwayAimedPuttsStillRollTowardTheHole) {
  h.at.x = 300 - 75;
  play_sport_from_menu(h, kGolf);
  // Put the ball 150 from the hole: a putt.
  s().ball_x = s().target_x - 150;
  s().spot_x = s().ball_x - 34;
  to_the_spot();
  ASSERT_EQ(s().phase, SportPhase::shooting);
  ASSERT_TRUE(sport_state_as<GolfState>(s()).putting);
  // Dragged toward the hole (pulling away from it): the putt still goes the hole's way, along the floor.
  AimReport press, release;
  press.press = press.pointer = Vec2{500, 500};
  release.pointer = Vec2{560, 560};
  release.released = true;
  apply_aim_report(h, press);
  apply_aim_report(h, release);
  ASSERT_TRUE(s().aim->pending_shot);
  const PendingShot shot = *s().aim->pending_shot;
  EXPECT_GT(shot.vx, 0);
  EXPECT_FLOAT_EQ(shot.vy, 0);
  const float stop = *sport_entry(kGolf).predict_stop(s(), shot.x, shot.y, shot.vx, 0);
  for (int i = 0; i < 600 && !(s().shots_taken == 1 && s().ball_state == BallState::resting); ++i) frames(1);
  ASSERT_EQ(s().ball_state, BallState::resting);
  EXPECT_NEAR(s().ball_x, stop, 3);
  // The next stroke is played from where it rests, the character 34 behind it.
  frames(60);
  ASSERT_EQ(s().phase, SportPhase::walk_to_spot);
  EXPECT_FLOAT_EQ(s().spot_x, s().ball_x - 34 * s().side);
}

// A putt's power follows the drag: its speed is the pull's share of 240 points times 520, and under the green's
// slowdown of 320 it rolls speed² / 640 points.
TEST_F(BallSports, APuttRollsAsFarAsItsDragAsksFor) {
  for (float drag : {20.0f, 40.0f, 80.0f, 160.0f, 240.0f, 400.0f}) {
    SCOPED_TRACE(drag);
    h = FakeGameHost{};
    h.at.x = 300 - 75;
    play_sport_from_menu(h, kGolf);
    s().ball_x = s().target_x - 160;
    s().spot_x = s().ball_x - 34;
    to_the_spot();
    ASSERT_TRUE(sport_state_as<GolfState>(s()).putting);
    const float from = s().ball_x;
    AimReport press, release;
    press.press = press.pointer = Vec2{700, 500};
    release.pointer = Vec2{700 - drag, 500};
    release.released = true;
    apply_aim_report(h, press);
    apply_aim_report(h, release);
    for (int i = 0; i < 600 && !(s().shots_taken == 1 && s().ball_state != BallState::flying); ++i) frames(1);
    const float speed = std::min(drag / 240, 1.0f) * 520;
    const float roll = speed * speed / 640;
    EXPECT_EQ(s().shots_taken, 1);
    if (s().ball_state == BallState::resting) {
      EXPECT_NEAR(s().ball_x - from, roll, 2 + 0.02f * roll);
    }
  }
}

TEST_F(BallSports, GolfTurnsTowardTheHoleAndItsClampsNeverCross) {
  start(kGolf);
  const Sport& golf = sport_entry(kGolf);
  s().ball_state = BallState::resting;
  s().ball_x = s().target_x + 80;  // rolled past the hole
  golf.next_shot(h, s(), h.screens[0]);
  EXPECT_EQ(s().side, -1);
  EXPECT_FLOAT_EQ(s().spot_x, s().ball_x + 34);
  // A display narrower than the limits: the spot stays on its left limit, never past its right.
  const ScreenRect narrow{100, 140, 0, 25, 900, 860};
  s().ball_x = 120;
  golf.next_shot(h, s(), narrow);
  EXPECT_FLOAT_EQ(s().spot_x, 130);
  h.screens = {narrow};
  s().display = 0;
  s().planned_success = true;
  sport_state_as<GolfState>(s()).putting = true;
  s().ball_x = 110;
  golf.take_own_shot(h, s());
  EXPECT_TRUE(std::isfinite(s().ball_vx));
  EXPECT_GT(s().ball_vx, 0);  // toward the left limit + 20 = 120: it cannot go left of the display
}

TEST_F(BallSports, GolfPlayedAloneHolesOutWithinEightAndPutsTheClubAway) {
  start(kGolf);
  EXPECT_EQ(sport_entry(kGolf).held_prop(s(), false), kGolfClubProp);
  play_out();
  ASSERT_TRUE(h.state.sport);
  ASSERT_EQ(s().phase, SportPhase::finished);
  EXPECT_LE(s().shots_taken, 8u);
  EXPECT_EQ(h.lines.back(), sport_entry(kGolf).result_line(s()));
  EXPECT_EQ(sport_entry(kGolf).held_prop(s(), false), -1);
  EXPECT_TRUE(effect("Glass") || s().shots_taken == 8);
}

// ---- bowling ----

TEST_F(BallSports, TenPinsFromTheBackRowToTheHeadPin) {
  start(kBowling);
  const auto& pins = sport_state_as<BowlingState>(s()).pins;
  ASSERT_EQ(pins.size(), 10u);
  EXPECT_FLOAT_EQ(pins.back().x, s().target_x);
  EXPECT_FLOAT_EQ(pins.back().y, s().floor_y);
  EXPECT_FLOAT_EQ(pins.front().x, s().target_x + 40.5f);
  EXPECT_FLOAT_EQ(pins.front().y, s().floor_y - 4.5f);
  EXPECT_TRUE(std::none_of(pins.begin(), pins.end(), [](const BowlingPin& p) { return p.fallen; }));
}

TEST_F(BallSports, TheUsersBallKnocksPinsByItsSpeed) {
  start(kBowling);
  const Sport& bowling = sport_entry(kBowling);
  struct Case {
    float speed;
    uint32_t shots, standing;
    uint32_t least, most;
  } cases[] = {
      {100, 1, 10, 0, 0},   // too slow
      {620, 1, 10, 10, 10},  // the best speed on the first ball: a strike
      {620, 2, 4, 3, 4},     // on the second: at least 85 percent of those standing, never more
      {920, 2, 4, 0, 1},     // quality 0: only the random quarter
      {-620, 1, 10, 10, 10}, // rolled to the left as well
  };
  for (const Case& c : cases) {
    for (int seed = 1; seed <= 20; ++seed) {
      h.seed = 0x1234567ull * static_cast<uint64_t>(seed);
      bowling.set_up(h, s());
      auto& st = sport_state_as<BowlingState>(s());
      for (uint32_t i = 0; i < 10 - c.standing; ++i) st.pins[i].fallen = true;
      s().shots_taken = c.shots;
      bowling.launch(h, s(), 300, s().floor_y - 8, c.speed, 0);
      EXPECT_GE(st.knock_count, c.least) << c.speed << " seed " << seed;
      EXPECT_LE(st.knock_count, c.most) << c.speed << " seed " << seed;
    }
  }
}

TEST_F(BallSports, TheBallReachingTheHeadPinKnocksItsCountNearestFirst) {
  start(kBowling);
  const Sport& bowling = sport_entry(kBowling);
  auto& st = sport_state_as<BowlingState>(s());
  st.knock_count = 5;
  s().ball_state = BallState::flying;
  s().ball_vx = 600;
  s().ball_x = s().target_x - 12;  // front edge 4 short of the head pin's 3-point reach
  Effects fx;
  bowling.ball_tick(h, s(), true, fx);
  EXPECT_EQ(st.pins_hit, 0u);
  s().ball_x = s().target_x - 11;
  bowling.ball_tick(h, s(), true, fx);
  EXPECT_EQ(st.pins_hit, 1u);
  EXPECT_FLOAT_EQ(s().ball_vx, 510);
  EXPECT_EQ(s().score, 5u);
  const auto fallen = std::count_if(st.pins.begin(), st.pins.end(), [](const BowlingPin& p) { return p.fallen; });
  EXPECT_EQ(fallen, 5);
  // The first three to fall are the three nearest the character.
  EXPECT_TRUE(st.pins[9].fallen && st.pins[8].fallen && st.pins[7].fallen);
  ASSERT_EQ(fx.size(), 2u);
  EXPECT_EQ(fx[0].name, "Bottle");
  EXPECT_EQ(fx[1].name, "Funk");
  // Only once per ball.
  bowling.ball_tick(h, s(), true, fx);
  EXPECT_EQ(s().score, 5u);
  // The knocked pins fly, bounce back from 5 points inside the display's edge and settle lying down.
  st.pins[9].x = h.screens[0].right - 2;
  st.pins[9].vx = 300;
  for (int i = 0; i < 240; ++i) bowling.update(h, s(), h.screens[0], 1.0f / 60);
  EXPECT_LE(st.pins[9].x, h.screens[0].right - 5);
  for (const BowlingPin& p : st.pins) {
    if (!p.fallen) continue;
    EXPECT_FLOAT_EQ(p.y, s().floor_y);
    const float a = std::fmod(p.angle, 6.2831853f);
    EXPECT_TRUE(std::abs(a - 1.5707963f) < 0.05f || std::abs(a - 4.712389f) < 0.05f) << a;
  }
}

TEST_F(BallSports, BowlingReactionsNameStrikeSpareCountAndGutter) {
  struct Case {
    uint32_t shots, standing, knocked;
    const char* line;
    const char* sound;
  } cases[] = {{1, 0, 10, "STRIKE!", "Hero"}, {2, 0, 3, "Spare!", "Hero"}, {1, 3, 7, "7 down!", "Pop"},
               {2, 3, 0, "Gutter ball...", "Pop"}};
  start(kBowling);
  for (const Case& c : cases) {
    auto& st = sport_state_as<BowlingState>(s());
    for (std::size_t i = 0; i < st.pins.size(); ++i) st.pins[i].fallen = i >= c.standing;
    st.knock_count = c.knocked;
    s().shots_taken = c.shots;
    h.effects.clear();
    sport_entry(kBowling).react(h, s(), c.knocked > 0);
    EXPECT_EQ(h.casual.back(), c.line);
    ASSERT_EQ(h.effects.size(), 1u);
    EXPECT_EQ(h.effects[0], c.sound);
  }
}

TEST_F(BallSports, AGutterBallLeavesTheLaneAndIsJudgedAMiss) {
  h.at.x = 300 - 75;
  play_sport_from_menu(h, kBowling);
  to_the_spot();
  ASSERT_EQ(s().phase, SportPhase::shooting);
  // Rolled at once off the far edge of the display before the pins: it leaves play, a gutter ball.
  s().shot_stage = ShotStage::released;
  s().released_at = h.clock;
  ++s().shots_taken;
  s().aim.reset();
  s().ball_state = BallState::flying;
  s().ball_x = h.screens[0].left + 9;
  s().ball_y = s().floor_y - 8;
  s().ball_vx = -400;
  frames(3);
  EXPECT_EQ(s().phase, SportPhase::pausing);
  EXPECT_FALSE(s().last_hit);
  EXPECT_EQ(h.casual.back(), "Gutter ball...");
}

TEST_F(BallSports, BowlingPlayedAloneEndsAfterTwoBallsOrAStrike) {
  start(kBowling);
  play_out();
  ASSERT_TRUE(h.state.sport);
  ASSERT_EQ(s().phase, SportPhase::finished);
  EXPECT_TRUE(s().shots_taken == 2 || (s().shots_taken == 1 && s().score == 10));
  EXPECT_LE(s().score, 10u);
  EXPECT_EQ(h.lines.back(), sport_entry(kBowling).result_line(s()));
}

}  // namespace
}  // namespace zeppik::games
