// The acts through the real pass on a whole app over the fake platform: Skydiving from start to end, starting and
// stopping acts, the pending start, the stop-show button and a display change.
#include "src/modes/homes/home_state.h"
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "src/acts/skydive.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "tests/acts/stage_host.h"
#include "tests/app/app_fixture.h"
#include "src/app/say.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

// The registration runs while the program's globals are set up, so it is in place before the tests
// start. GoogleTest owns the environment; the pointer is kept only to have something to
// initialise.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Each test gets a whole app on one display with the character idle at a known place. Some tests
// call SetUp again in mid-test to replace the app with a fresh one, so everything a test relies on
// has to be set there.
struct Acts : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}};
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    app->block.voice = false;
    app->block.quirks = false;  // no quirks or spontaneous acts in the way
    app->block.modes_intro_seen = true;  // the one-time line about the modes stays out of the lines
    // This frame comes before the state below is forced, so whatever it does to the home and the
    // character is overwritten.
    frame();
    // The home, once placed, keeps the character away: these runs are about the acts.
    if (app->home) {
      app->home->phase = homes::Phase::staying_away;
      // Far beyond the run clock of any test here, so the phase does not run out.
      app->home->phase_until = 1e9f;
    }
    set_motion(app->life.m, MotionState::idle);
    app->life.m.x = 300;
  }
  // Null when the show is not running, so it serves as a test as well as for access. Ask again
  // after each frame: the show may have ended in it.
  acts::SkydiveState* sky() { return app->acts->slots.running<acts::SkydiveState>(acts::act::skydive); }
  // Take the transcript's size before the action and pass it as `from`; only lines added since
  // then with who == 0 are returned.
  std::vector<std::string> said_since(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < transcript(*app).size(); ++i)
      if (transcript(*app)[i].who == 0) out.push_back(transcript(*app)[i].text);
    return out;
  }
  // Frames of 1/60 s until the show is over (at most `seconds`); the phases it went through, in order.
  std::vector<int> run_show(float seconds) {
    std::vector<int> phases;
    for (int i = 0; i < static_cast<int>(seconds * 60) && sky(); ++i) {
      if (phases.empty() || phases.back() != sky()->phase) phases.push_back(sky()->phase);
      frame(1.0f / 60);
    }
    return phases;
  }
};

// What two runs with the same seed are compared by. The starting values cannot pass for results: a
// score of -1 means that no score was ever shown.
struct ShowRun {
  std::vector<int> phases;
  std::vector<std::string> lines;
  int score = -1;
  bool tangled = false;
  uint8_t final_state = 255;
  float x = 0;
  float distance = -1;
};

// Plays one show from start to end and records it. The seed is set before the start because the
// start already draws from it: tangled and the bullseye are read before the first frame. The check
// on where the character ends up widens as the score drops: a 10 allows 6 + 40 = 46 points, a 7
// allows 12 * 3 + 6 + 40 = 82.
ShowRun seeded_run(Acts& t, uint64_t seed) {
  t.app->rng.s = seed;
  const std::size_t from = transcript(*t.app).size();
  EXPECT_TRUE(start_act_exclusive(*t.app, acts::act::skydive));
  ShowRun r;
  r.tangled = t.sky()->tangled;
  const float bullseye = t.sky()->bullseye_x;
  int score = -1;
  // The 90 seconds are only a cap, so that a show that hangs fails the check below instead of
  // looping for ever.
  for (int i = 0; i < 90 * 60 && t.sky(); ++i) {
    if (r.phases.empty() || r.phases.back() != t.sky()->phase) r.phases.push_back(t.sky()->phase);
    // Read on the first frame that shows the score, since the show's state is gone once it ends.
    // The distance is taken on the same frame so that it belongs to that score.
    if (t.sky()->score_shown && score < 0) {
      score = t.sky()->score;
      r.distance = std::fabs(t.sky()->jumper_x - bullseye);
    }
    t.frame(1.0f / 60);
  }
  EXPECT_FALSE(t.sky()) << "the show ends by itself";
  // The character stands near the bullseye: within the score's distance and the 40 points it walks on.
  EXPECT_NEAR(t.app->life.m.x + 75, bullseye, 12 * (10 - score) + 6 + 40);
  // Taken before the extra four seconds, so that later movement does not affect it.
  r.x = t.app->life.m.x;
  for (int i = 0; i < 4 * 60; ++i) t.frame(1.0f / 60);  // the wave after the landing
  r.score = score;
  r.lines = t.said_since(from);
  r.final_state = t.app->life.m.state;
  return r;
}

// Plays each seed twice, each time on a new app, and expects the same show. The checks after that
// hold for any seed and branch on whether the parachute tangled.
TEST_F(Acts, SkydivingPlaysToItsEndTheSameForASeed) {
  for (uint64_t seed : {0x1234567ull, 0x9E3779B97F4A7C15ull, 42ull}) {
    SCOPED_TRACE(seed);
    SetUp();
    const ShowRun a = seeded_run(*this, seed);
    SetUp();
    const ShowRun b = seeded_run(*this, seed);
    EXPECT_EQ(a.phases, b.phases);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.x, b.x);
    // Phase 5 occurs only in a tangled jump, and falls between 3 and 4.
    const std::vector<int> plain{0, 1, 2, 3, 4, 6}, reserve{0, 1, 2, 3, 5, 4, 6};
    EXPECT_EQ(a.phases, a.tangled ? reserve : plain);
    ASSERT_GE(a.score, 0);
    ASSERT_GE(a.lines.size(), 3u);
    EXPECT_EQ(a.lines.front(), "Skydiving time! Here comes my ride...");
    EXPECT_EQ(a.lines[1], "GERONIMOOOO!");
    // The landing line is worked out again from the recorded score and distance, which ties the
    // spoken words to what was measured.
    EXPECT_EQ(a.lines.back(), acts::skydive_landing_line(a.score, a.distance));
    if (a.tangled) {
      EXPECT_EQ(a.lines[2], "Uh oh... it's all tangled!");
      EXPECT_EQ(a.lines[3], "Cut away... pull the reserve... PHEW!");
    }
    EXPECT_EQ(a.final_state, MotionState::idle);
  }
}

// The table fits 10 - d / 12 rounded to the nearest whole number, with halves going up: 30 gives
// 7.5 and so 8, 114 gives 0.5 and so 1, while 115 gives about 0.42 and so 0. The distance of 400
// shows that the score stops at 0 and does not go negative.
TEST(SkydiveScore, HalvesGoAwayFromZero) {
  const std::pair<float, int> cases[] = {{0, 10}, {5.9f, 10}, {6, 10}, {11, 9}, {30, 8}, {42, 7},
                                         {54, 6}, {114, 1}, {115, 0}, {400, 0}};
  for (auto [d, s] : cases) EXPECT_EQ(acts::skydive_score(d), s) << d;
  // A 10 does not mention the distance, 9 and 7 share one wording, and 6 has another. The distance
  // is printed as a whole number: 54.4 reads as 54.
  EXPECT_EQ(acts::skydive_landing_line(10, 3), "Bullseye! Nailed it!");
  EXPECT_EQ(acts::skydive_landing_line(9, 11), "11 points from the bullseye! Not bad!");
  EXPECT_EQ(acts::skydive_landing_line(7, 42), "42 points from the bullseye! Not bad!");
  EXPECT_EQ(acts::skydive_landing_line(6, 54.4f), "Only 54 points off... ish. I'll take it!");
}

TEST_F(Acts, SkydivingRefusesWhenBusyOrTheDisplayIsLow) {
  set_motion(app->life.m, MotionState::held);
  EXPECT_FALSE(start_act_exclusive(*app, acts::act::skydive));
  EXPECT_FALSE(sky());
  set_motion(app->life.m, MotionState::idle);
  platform->screens = {{0, 1440, 0, 25, 520, 520}};
  for (int i = 0; i < 3 * 60; ++i) frame();  // the displays are read again
  // Set again after the frames, so that the low display is the only reason left to refuse.
  set_motion(app->life.m, MotionState::idle);
  const std::size_t from = transcript(*app).size();
  // Goes through the command this time, as the refusal is then also expected as a spoken line.
  run_command(*app, chat::cmd::StartAct{acts::act::skydive});
  EXPECT_FALSE(sky());
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"Not right now, I'm busy!"}));
}

// Stops the show while the character is up in the air, with a queued command and a pending start
// planted as well, so that all three have to be cleared by one call.
TEST_F(Acts, StopAllActivityDropsTheCharacterAndEndsTheShow) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::skydive));
  while (sky() && sky()->phase < 2) frame();
  for (int i = 0; i < 30; ++i) frame();  // up in the plane
  ASSERT_EQ(app->life.m.state, MotionState::performing_act);
  app->chat_side->queue.push_back(chat::cmd::Jump{});
  app->acts->pending = PendingActStart{acts::act::skydive, app->life.m.clock + 8};
  stop_all_activity(*app);
  EXPECT_TRUE(app->chat_side->queue.empty());
  EXPECT_FALSE(app->acts->pending);
  // The show lets go of the character at once, and it falls from where it was.
  EXPECT_EQ(app->life.m.state, MotionState::falling);
  ASSERT_TRUE(sky());
  // The show is not removed on the spot: it stays in its slot marked as ending, and the frames
  // below let it finish.
  EXPECT_TRUE(sky()->ending);
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_FALSE(sky());
}

// Stopping must not take the character out of the user's hand. An activity such as a dance is
// ended, though, and counts as something running even when no act is.
TEST_F(Acts, StopAllActivityLeavesAHeldCharacterHeld) {
  set_motion(app->life.m, MotionState::held);
  stop_all_activity(*app);
  EXPECT_EQ(app->life.m.state, MotionState::held);
  set_motion(app->life.m, MotionState::activity, 1);
  app->life.m.kind = life::dance;
  EXPECT_TRUE(is_anything_running(*app));
  stop_all_activity(*app);
  EXPECT_EQ(app->life.m.state, MotionState::idle);
}

TEST_F(Acts, AnotherExclusiveStartStopsTheShow) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::skydive));
  frame();
  EXPECT_TRUE(any_act_running(*app));
  // A visitor is exclusive: the show gives way, the visitor comes at once.
  EXPECT_TRUE(start_act_exclusive(*app, acts::act::first_visitor + 3));  // the spider
  // The old show may still hold its slot while it ends; what matters is that it no longer holds
  // the character.
  EXPECT_TRUE(sky() && sky()->ending);
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
  // A visitor's kind is its offset from first_visitor, so the act first_visitor + 3 gives kind 3.
  EXPECT_EQ(app->acts->visitor.kind, 3);
}

TEST_F(Acts, PendingStartWaitsForTheCharacterOrGivesUpAfterEightSeconds) {
  // Held by the user: the start waits, and 8 s on it is given up with one line.
  set_motion(app->life.m, MotionState::held);
  app->acts->pending = PendingActStart{acts::act::skydive, app->life.m.clock + 8};
  std::size_t from = transcript(*app).size();
  // The state is set before each frame so that nothing in the app can let the character go. Seven
  // seconds stay inside the limit of eight; the two more below pass it.
  for (int i = 0; i < 7 * 60; ++i) {
    set_motion(app->life.m, MotionState::held);
    frame();
  }
  EXPECT_TRUE(app->acts->pending);
  for (int i = 0; i < 2 * 60; ++i) {
    set_motion(app->life.m, MotionState::held);
    frame();
  }
  EXPECT_FALSE(app->acts->pending);
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"Not right now, I'm busy!"}));
  EXPECT_FALSE(sky());
  // Let go in time: the show starts on the first idle frame.
  app->acts->pending = PendingActStart{acts::act::skydive, app->life.m.clock + 8};
  set_motion(app->life.m, MotionState::idle);
  frame();
  EXPECT_FALSE(app->acts->pending);
  EXPECT_TRUE(sky());
}

// Checks the stop-show button during a show and again when nothing is left to stop.
TEST_F(Acts, StopShowStopsShowsOnly) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::skydive));
  frame();
  stop_running_shows(*app);
  EXPECT_TRUE(sky()->ending);
  // With nothing running a press does no harm.
  for (int i = 0; i < 60; ++i) frame();
  stop_running_shows(*app);
  EXPECT_FALSE(any_act_running(*app));
}

TEST_F(Acts, ADisplayChangeStopsEveryActAndEmptiesTheSlots) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::skydive));
  frame();
  // Adding a display counts as a change even though the first one stays as it was. The app notices
  // it some frames later, so the loop waits up to three seconds.
  platform->screens = {{0, 1440, 0, 25, 900, 860}, {1440, 2880, 0, 25, 900, 860}};
  for (int i = 0; i < 3 * 60 && app->acts->slots.size() > 0; ++i) frame();
  // Stricter than the other stop tests: the slots must be empty, not just hold acts that are
  // ending.
  EXPECT_EQ(app->acts->slots.size(), 0u);
  EXPECT_FALSE(any_act_running(*app));
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
}

// With two displays of different heights, checks that each gets its own window and that the jump
// lands on the second one.
TEST_F(Acts, StageWindowsOnEveryDisplayOfTheRow) {
  testing::StageHost stage;
  platform->screens = {{0, 1440, 0, 25, 900, 860}, {1440, 2880, 0, 25, 1080, 1040}};
  for (int i = 0; i < 3 * 60; ++i) frame();
  set_motion(app->life.m, MotionState::idle);
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::skydive));
  show_every_act_windows(*app, stage);
  ASSERT_EQ(stage.shown.size(), 2u);
  EXPECT_EQ(*stage.shown[0].settings.title, "Zeppik skydive");
  // The second window starts at its display's left edge, 1440.
  EXPECT_EQ(*stage.shown[1].settings.position, (Vec2{1440, 0}));
  EXPECT_NE(stage.shown[0].id, stage.shown[1].id);
  EXPECT_GT(stage.shown[0].shapes, 0u);
  // The landing display is the other one, the only one big enough besides the start.
  EXPECT_GE(sky()->bullseye_x, 1440 + 250);
  EXPECT_LE(sky()->bullseye_x, 2880 - 250);
  // The floor follows the landing display: 1040 - 5 = 1035, where the first display would give
  // 855.
  EXPECT_EQ(sky()->landing_floor, 1040 - 5);
  // Cleared so that anything found below comes from the later call alone.
  stage.shown.clear();
  stop_all_activity(*app);
  for (int i = 0; i < 60; ++i) frame();
  show_every_act_windows(*app, stage);
  EXPECT_TRUE(stage.shown.empty());
}

TEST_F(Acts, ChatAsksForSkydiving) {
  const std::size_t from = transcript(*app).size();
  app->chat_side->engine.chat.input = "skydive";
  send_chat_input(*app);
  // Steps of 0.05 s give the chat up to ten seconds to answer and start the show; the loop stops
  // on the frame where it starts.
  for (int i = 0; i < 200 && !sky(); ++i) frame(0.05f);
  ASSERT_TRUE(sky());
  const auto lines = said_since(from);
  ASSERT_GE(lines.size(), 2u);
  // The chat's reply is one of two lines, so either is accepted; the show's own opening line must
  // come after it.
  EXPECT_TRUE(lines[0] == "Parachute packed! Probably." || lines[0] == "To the skies!") << lines[0];
  EXPECT_EQ(lines[1], "Skydiving time! Here comes my ride...");
}


// Takes each stage show from its chat message to its stop, so the message, the window title and
// the release of the character are checked together.
TEST_F(Acts, TheThreeStageShowsStartShowTheirStageAndStop) {
  struct Case {
    std::size_t act;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {acts::act::concert, "Zeppik concert", "rock concert"},
      {acts::act::magic, "Zeppik magic stage", "do a magic trick"},
      {acts::act::diving, "Zeppik diving", "high dive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new app for each case, so that no act or chat state is left from the one before.
    SetUp();
    app->chat_side->engine.chat.input = c.message;
    send_chat_input(*app);
    for (int i = 0; i < 200 && !act_is_running(*app, c.act); ++i) frame(0.05f);
    ASSERT_TRUE(act_is_running(*app, c.act));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(app->life.m.state, MotionState::performing_act);
    testing::StageHost stage;
    show_every_act_windows(*app, stage);
    ASSERT_EQ(stage.shown.size(), 1u);
    EXPECT_EQ(*stage.shown[0].settings.title, c.title);
    EXPECT_GT(stage.shown[0].shapes, 10u);
    stop_running_shows(*app);
    // The shows are given up to 20 seconds to wind down after the stop.
    for (int i = 0; i < 20 * 60 && any_act_running(*app); ++i) frame();
    EXPECT_FALSE(any_act_running(*app));
    EXPECT_NE(app->life.m.state, MotionState::performing_act);
  }
}

// ---- the character's own acts and the small visitors ----

struct OwnActs : Acts {
  void SetUp() override {
    Acts::SetUp();
    app->block.quirks = true;
    app->block.motion = MotionChoice::Lively;
    app->block.desktop_life = false;  // the character stays put, free for an act
    // Zero stands for a timer not yet set; the next frame then sets the first check.
    app->acts->next_act_time = 0;
  }
  // Frames of 0.1 s for `seconds`, keeping the character idle, quiet and free (an act that started is ended at
  // once, as a running act holds the character); the run-clock times of each pick.
  std::vector<float> picks_over(float seconds) {
    // Finds the picks by watching next_act_time, not the acts themselves. Whatever could put a
    // pick off is cleared before each frame, so that the times returned show the timer's own
    // spacing.
    std::vector<float> at;
    // The run clock takes at most 0.1 s a frame.
    for (float t = 0; t < seconds; t += 0.1f) {
      stop_every_act(*app);
      set_motion(app->life.m, MotionState::idle);
      app->say.talking_until = 0;
      app->acts->visitor.phase = -1;
      const float before = app->acts->next_act_time;
      frame(0.1f);
      // A new time more than 21 s ahead is a pick; a put-off sets the timer only 20 s ahead and is
      // left out. The first setting from 0 is left out too, since nothing was picked then.
      if (before != 0 && app->acts->next_act_time != before && app->acts->next_act_time - app->life.m.clock > 21) {
        at.push_back(app->life.m.clock);
      }
    }
    return at;
  }
};

TEST_F(OwnActs, FirstAtSixtySecondsThenEveryNinetyToTwoHundredForty) {
  const float start = app->life.m.clock;
  // Long enough for three picks even at the slowest: 60 + 240 + 240 = 540 seconds.
  const std::vector<float> at = picks_over(700);
  ASSERT_GE(at.size(), 3u);
  EXPECT_NEAR(at[0] - start, 60, 0.3);
  for (std::size_t i = 1; i < at.size(); ++i) {
    // The 0.2 s of slack is two frames, as both picks are seen only in steps of 0.1 s.
    EXPECT_GE(at[i] - at[i - 1], 90 - 0.2f);
    EXPECT_LE(at[i] - at[i - 1], 240 + 0.2f);
  }
}

// The gaps are 0.45 times the usual ones: 90 * 0.45 = 40.5 and 240 * 0.45 = 108 seconds.
TEST_F(OwnActs, PlayModeComesSooner) {
  app->block.mode = AppMode::Play;
  const std::vector<float> at = picks_over(400);
  ASSERT_GE(at.size(), 3u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 40.5f - 0.2f);
    EXPECT_LE(at[i] - at[i - 1], 108 + 0.2f);
  }
}

// Each case alone must keep an act from being picked when the timer comes due, and move the timer
// on by 20 seconds instead.
TEST_F(OwnActs, QuietCalmOrBusyLooksAgainInTwentySeconds) {
  struct Case {
    const char* what;
    std::function<void(AppState&)> set;
  };
  const Case cases[] = {
      {"Work mode", [](AppState& a) { a.block.mode = AppMode::Work; }},
      {"calm motion", [](AppState& a) { a.block.motion = MotionChoice::Calm; }},
      {"quirks off", [](AppState& a) { a.block.quirks = false; }},
      {"calm start", [](AppState& a) { a.block.calm_start = true; }},
      {"talking", [](AppState& a) { a.say.talking_until = a.life.m.clock + 100; }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.set(*app);
    frame(0.5f);  // the first frame sets the first check 60 s on
    const float first = app->acts->next_act_time;
    for (int i = 0; i < 2000 && app->acts->next_act_time == first; ++i) {
      // Applied before each frame, because the talking case is set relative to the clock and must
      // keep moving ahead of it.
      c.set(*app);
      set_motion(app->life.m, MotionState::idle);
      frame(0.1f);
    }
    EXPECT_NEAR(app->acts->next_act_time - app->life.m.clock, 20, 0.2f) << c.what;
    // No previous act means that the check put the pick off and did not choose one.
    EXPECT_FALSE(app->acts->previous_act) << c.what;
  }
}

TEST_F(OwnActs, TheHomeHoldsItsOwnActsBackUntilItStaysAway) {
  ASSERT_TRUE(app->home.has_value());
  // Each phase is held for the whole run (home life would move on from it); the timer only looks again in 20 s.
  auto timer_after = [&](homes::Phase phase) {
    // Makes the timer due in one second; the 20 frames below run for two, so it comes due once.
    // The result is how far the timer moved: about 20 when put off, at least about 90 after a
    // pick.
    app->acts->next_act_time = app->life.m.clock + 1;
    const float due = app->acts->next_act_time;
    for (int i = 0; i < 20; ++i) {
      app->home->phase = phase;
      app->home->phase_until = 1e9f;
      set_motion(app->life.m, MotionState::idle);
      app->say.talking_until = 0;
      app->acts->visitor.phase = -1;
      frame(0.1f);
    }
    return app->acts->next_act_time - due;
  };
  for (homes::Phase held : {homes::Phase::at_home, homes::Phase::out_walking, homes::Phase::heading_home}) {
    SCOPED_TRACE(static_cast<int>(held));
    EXPECT_NEAR(timer_after(held), 20 + 0.1f, 0.25f) << "put off by 20 s";
  }
  EXPECT_GT(timer_after(homes::Phase::staying_away), 80) << "picked: the next one is 90 s or more away";
}

// Work mode would normally put the pick off, so an act chosen here can only come from the command.
TEST_F(OwnActs, SurpriseSkipsTheQuietRules) {
  app->block.mode = AppMode::Work;
  // Lets the timer get its first setting before the command, so that the command has to bring the
  // pick forward.
  frame(0.5f);
  run_command(*app, chat::cmd::RandomEvent{"random"});
  // The busy question is asked in Work mode only for a meeting or a focus session; the pick is due at once.
  set_motion(app->life.m, MotionState::idle);
  frame(0.5f);
  EXPECT_TRUE(app->acts->previous_act);
  // The forcing is used up by one pick, so later picks follow the usual rules again.
  EXPECT_FALSE(app->acts->act_forced);
}

TEST_F(OwnActs, TheSpiderScaresAndTheRelief) {
  // A fixed seed makes the visit play out the same way on every run.
  app->rng.s = 77;
  start_visitor_act(*app, acts::VisitorKind::spider);
  ASSERT_EQ(app->acts->visitor.kind, 3);
  bool jumped = false;
  for (int i = 0; i < 10 * 60 && app->acts->visitor.phase != -1; ++i) {
    frame();
    // Remembered over the whole visit, as the jump is over long before the visitor leaves.
    jumped = jumped || app->life.m.state == MotionState::jumping;
  }
  EXPECT_TRUE(jumped);
  EXPECT_TRUE(app->acts->scared || !app->acts->chasing);
  // The fright outlasts the visit, so it is given five more seconds to wear off.
  for (int i = 0; i < 5 * 60; ++i) frame();
  EXPECT_FALSE(app->acts->scared);
}

TEST_F(OwnActs, APaperAirplaneBringsANote) {
  app->rng.s = 5;
  start_visitor_act(*app, acts::VisitorKind::airplane);
  // The visitor's phase goes to -1 when it has left; the cap of 25 seconds keeps a stuck visit
  // from looping on.
  for (int i = 0; i < 25 * 60 && app->acts->visitor.phase != -1; ++i) frame();
  EXPECT_EQ(app->acts->visitor.phase, -1);
  ASSERT_TRUE(app->acts->note);
  // rfind from position 0 tests for a prefix, as the rest of the note may vary.
  EXPECT_EQ(app->acts->note->text.rfind("It says: '", 0), 0u) << app->acts->note->text;
  for (int i = 0; i < 2 * 60; ++i) frame();
  EXPECT_FALSE(app->acts->note);
}

TEST_F(OwnActs, ThePhoneCallSaysItsFourLinesInOrder) {
  app->block.voice = false;
  start_visitor_act(*app, acts::VisitorKind::phone);
  ASSERT_EQ(app->life.m.state, MotionState::activity);
  const uint8_t call = app->acts->phone_call;
  std::vector<std::string> bubbles;
  // Nine seconds of frames cover the call. A bubble stays up for many frames, so a line is added
  // only when it differs from the last one.
  for (int i = 0; i < 9 * 60; ++i) {
    frame();
    if (app->say.bubble_line && (bubbles.empty() || bubbles.back() != *app->say.bubble_line))
      bubbles.push_back(*app->say.bubble_line);
  }
  ASSERT_EQ(bubbles.size(), 4u) << call;
  EXPECT_EQ(bubbles[0].rfind("Hello", 0), 0u);
}

// Passes a step from 0.3 to 2.5 seconds as if one slow frame had covered it. The bubble holds a
// single line, so the check sees the one left there at the end.
TEST_F(OwnActs, ThePhoneCuesCrossedInOneFrameAreAllSaid) {
  app->acts->phone_call = 1;
  say_phone_call_lines(*app, 0.3f, 2.5f);
  ASSERT_TRUE(app->say.bubble_line);
  EXPECT_EQ(*app->say.bubble_line, "No, this isn't the pizza place.");
}

}  // namespace
}  // namespace zeppik
