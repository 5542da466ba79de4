// The rows of the executor's table of requests: each one's setup, the request and its owner's effect. The
// character's moves and what it holds are here, the settings, tasks and windows in executor_rows_more.cpp.
#include "tests/app/executor_fixture.h"

namespace zeppik::executor_test {

// Each row is a name, a setup, a request and a check. The rows run in this order on one app, and
// between them only the motion state, the bubble and the recorded tool calls are reset. Anything
// else a row depends on must come from its own setup or it inherits what earlier rows left behind.
std::vector<Case> moves_request_rows() {
  return {
      {"run ends the stroll and the chase, winds the activity down and runs",
       [](Executor& t) {
         // The activity is 0.1 s in here, far from its end, so the timer check below can only pass
         // if the request moves the timer forward.
         t.in_activity(life::sit);
         t.app->life.m.walk_style = 1;
         t.app->life.m.stroll_until = t.app->life.m.clock + 30;
         t.app->life.chase_game = true;
         t.app->life.m.run = false;
       },
       cmd::Run{},
       [](Executor& t, const auto& said) {
         EXPECT_TRUE(t.app->life.m.run);
         EXPECT_EQ(t.app->life.m.walk_style, 0);
         EXPECT_FALSE(t.app->life.chase_game);
         // The timer counts up towards the activity's duration, so winding down means jumping
         // close to the end: at most 0.8 s may remain.
         EXPECT_GE(t.app->life.m.timer, life::activity_duration(life::sit, 0) - 0.8f) << "the activity winds down";
         EXPECT_TRUE(said.empty()) << "the stroll ends without its closing line";
       }},
      {"walk clears running", [](Executor& t) { t.app->life.m.run = true; }, cmd::Walk{},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->life.m.run); }},
      {"jump winds up while idle", [](Executor& t) { t.app->life.m.jump_windup.reset(); }, cmd::Jump{},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->life.m.jump_windup);
         // No frame runs between the request and the check, so the clock still reads what it did
         // when the windup was set and the sum can be compared directly.
         EXPECT_FLOAT_EQ(*t.app->life.m.jump_windup, t.app->life.m.clock + 0.14f);
       }},
      {"jump does nothing while falling",
       [](Executor& t) {
         // The row before leaves a windup set. Without this reset the check would find that one
         // and fail even if the fall blocks the jump.
         t.app->life.m.jump_windup.reset();
         set_motion(t.app->life.m, MotionState::falling);
       },
       cmd::Jump{}, [](Executor& t, const auto&) { EXPECT_FALSE(t.app->life.m.jump_windup); }},
      {"turn around while idle", [](Executor& t) { t.app->life.m.facing = 1; }, cmd::TurnAround{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.facing, -1); }},
      {"turn around while in an activity does nothing",
       [](Executor& t) {
         // The runner has just set the character idle, a state in which turning works, so the
         // activity has to be entered here for the request to be refused.
         t.app->life.m.facing = 1;
         t.in_activity(life::wave);
       },
       cmd::TurnAround{}, [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.facing, 1); }},
      {"an activity starts as from its key", nothing, cmd::StartActivity{life::sleep, 0},
       [](Executor& t, const auto&) {
         EXPECT_EQ(t.app->life.m.state, MotionState::activity);
         EXPECT_EQ(t.app->life.m.kind, life::sleep);
       }},
      {"get up winds the activity down", [](Executor& t) { t.in_activity(life::sleep, 0.1f); }, cmd::GetUp{},
       [](Executor& t, const auto&) {
         // The time left equals the time already spent: 0.1 s into the sleep, the timer jumps to
         // 0.1 s before the end. The activity is not cut off on the spot, as it is by the request
         // to stop everything.
         EXPECT_FLOAT_EQ(t.app->life.m.timer, life::activity_duration(life::sleep, 0) - 0.1f);
       }},
      {"stroll for 45 s", nothing, cmd::Stroll{},
       [](Executor& t, const auto&) {
         EXPECT_EQ(t.app->life.m.walk_style, 1);
         // The stroll's end is a moment on the run clock, not a countdown, so it is compared with
         // the clock plus 45.
         EXPECT_FLOAT_EQ(t.app->life.m.stroll_until, t.app->life.m.clock + 45);
       }},
      {"the chase game for 20 s", nothing, cmd::ChasePointer{},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->life.chase_game);
         EXPECT_FLOAT_EQ(t.app->life.chase_game_until, t.app->life.m.clock + 20);
       }},
      {"a dust puff of six", [](Executor& t) { t.app->life.particles.clear(); }, cmd::DustPuff{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.particles.size(), 6u); }},
      {"across the screen", nothing, cmd::FlyAcross{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.state, life::st::whooshing_across); }},
      {"hold a prop for 120 s with one of its lines", nothing, cmd::HoldProp{11, 0},
       [](Executor& t, const auto& said) {
         EXPECT_EQ(t.app->life.holding.held.kind, 11u);
         EXPECT_FLOAT_EQ(t.app->life.holding.put_away_at, t.app->life.m.clock + 120);
         // Which of the prop's lines is said is left open, so the bubble only has to match one of
         // them. The runner empties the bubble before each row, so an old line cannot pass here.
         const auto lines = life::pickup_lines(11);
         EXPECT_NE(std::find(lines.begin(), lines.end(), t.bubble()), lines.end()) << t.bubble();
         EXPECT_TRUE(said.empty()) << "said casually: not in the transcript";
       }},
      {"put down with empty hands", [](Executor& t) { t.app->life.holding.held = {}; }, cmd::HoldProp{-1, 0},
       [](Executor& t, const auto&) { EXPECT_EQ(t.bubble(), "My hands are empty!"); }},
      {"put down what is held", [](Executor& t) { t.app->life.holding.held = {0, 0}; }, cmd::HoldProp{-1, 0},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->life.holding.held.none());
         EXPECT_EQ(t.bubble(), "Putting it down.");
       }},
      {"a stone leaves the hands", [](Executor& t) { t.app->life.holding.held = {15, 0}; }, cmd::ThrowProp{},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->life.holding.held.none()); }},
      {"anything else is not thrown", [](Executor& t) { t.app->life.holding.held = {16, 0}; }, cmd::ThrowProp{},
       [](Executor& t, const auto&) {
         // A refused throw must leave the prop in the hands, and the refusal is read from the
         // bubble.
         EXPECT_EQ(t.app->life.holding.held.kind, 16u);
         EXPECT_EQ(t.bubble(), "I'd rather not throw that!");
       }},
  };
}

// Joins both groups into the one table the test walks through, the moves first. Callers get a
// reference to a list that lives until the program ends.
const std::vector<Case>& each_request_rows() {
  // A function-local static is built on the first call only, so later calls return the same rows.
  static const std::vector<Case> cases = [] {
    std::vector<Case> all = moves_request_rows();
    // The temporary list lives until the loop ends and nobody else sees it, so its rows can be
    // moved out instead of copying their functions and commands.
    for (Case& c : other_request_rows()) all.push_back(std::move(c));
    return all;
  }();
  return cases;
}

}  // namespace zeppik::executor_test
