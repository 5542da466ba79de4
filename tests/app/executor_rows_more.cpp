// The rows of the executor's table of requests for the settings, the tasks and the windows.
#include "tests/app/executor_fixture.h"

namespace zeppik::executor_test {

// These rows run after those of the moves, on the same app, so settings changed by one row are
// still changed in the next. Order matters in places: the unknown helper key row expects the
// calendar to be off, and the calendar watch row, which turns it on, has to stay below it.
std::vector<Case> other_request_rows() {
  return {
      {"the user's name", nothing, cmd::SetUserName{"Ann"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.name, std::optional<std::string>("Ann")); }},
      {"talking off", [](Executor& t) { t.app->block.sound = true; }, cmd::SetTalking{false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.sound); }},
      {"the character's name", nothing, cmd::SetCharacterName{"Pip"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.companion, "Pip"); }},
      {"calm", [](Executor& t) { t.app->block.quirks = true; }, cmd::SetCalm{false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.quirks); }},
      {"a helper setting", [](Executor& t) { t.app->block.briefing = true; }, cmd::SetHelperOption{"briefing", false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.briefing); }},
      {"an unknown helper key changes nothing", nothing, cmd::SetHelperOption{"calendar", true},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.calendar); }},
      {"the water nudge", [](Executor& t) { t.app->block.water_reminders = false; }, cmd::SetHealthNudge{0, true},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->block.water_reminders); }},
      {"the calendar watch", nothing, cmd::WatchCalendar{true},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->block.calendar);
         // A countdown of zero leaves no wait before the next calendar reading.
         EXPECT_EQ(t.app->tasks.calendar_read_countdown, 0);
       }},
      {"dark mode asks the desktop", nothing, cmd::SetDarkMode{1},
       [](Executor& t, const auto&) {
         // The assertion stops the check before back() is called on an empty list, which would be
         // undefined.
         ASSERT_FALSE(t.platform->dark_requests.empty());
         EXPECT_EQ(t.platform->dark_requests.back(), DarkModeRequest::on);
       }},
      {"light mode asks the desktop", nothing, cmd::SetDarkMode{0},
       [](Executor& t, const auto&) {
         ASSERT_FALSE(t.platform->dark_requests.empty());
         // The runner does not clear the list of requests, so the one from the dark mode row may
         // still be in it. Only the last entry tells that this row asked for light.
         EXPECT_EQ(t.platform->dark_requests.back(), DarkModeRequest::off);
       }},
      {"a focus session of ten minutes", nothing, cmd::StartFocus{600},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->tasks.focus_session);
         // The length is given in seconds and the end is kept as a moment on the run clock: 600
         // gives the clock plus 600.
         EXPECT_FLOAT_EQ(t.app->tasks.focus_session->end, t.app->life.m.clock + 600);
         // Starting a session also begins a quiet spell, and the next row checks that both end
         // together.
         ASSERT_TRUE(t.app->life.m.quiet);
       }},
      {"a focus session ends",
       [](Executor& t) { run_command(*t.app, cmd::StartFocus{600}); }, cmd::StartFocus{0},
       [](Executor& t, const auto&) {
         // A length of zero ends the running session instead of starting one of no length. The
         // setup starts a real session first, so there is something to end.
         EXPECT_FALSE(t.app->tasks.focus_session);
         EXPECT_FALSE(t.app->life.m.quiet);
       }},
      {"so far", [](Executor& t) { t.app->block.dances = 2; }, cmd::SoFarSummary{},
       [](Executor& t, const auto& said) {
         ASSERT_EQ(said.size(), 1u);
         // rfind with position 0 looks for the text at the very start only, so this is a prefix
         // test. The distance walked after it is not checked.
         EXPECT_EQ(said[0].rfind("So far I've walked ", 0), 0u) << said[0];
         // The setup fixes the dances at 2, which makes this part of the summary predictable.
         EXPECT_NE(said[0].find("danced 2 times"), std::string::npos) << said[0];
       }},
      {"stop everything: the queue empties and the activity ends",
       [](Executor& t) {
         t.side().queue.push_back(cmd::AddNote{"later"});
         t.in_activity(life::sit);
       },
       cmd::StopEverything{},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.side().queue.empty());
         // The state is already idle without a frame in between: the activity ends at once, where
         // getting up only winds it down.
         EXPECT_EQ(t.app->life.m.state, MotionState::idle);
         // An empty queue alone could also mean that the waiting note was carried out. Its absence
         // from the notes shows that it was dropped.
         EXPECT_TRUE(std::find(t.app->block.notes.begin(), t.app->block.notes.end(), "later") ==
                     t.app->block.notes.end());
       }},
      {"a pet", nothing, cmd::PetCommand{1},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.pet, PetKind::Cat); }},
      {"a note is kept", nothing, cmd::AddNote{"milk"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.notes.back(), "milk"); }},
      {"talking again after a meeting, outside Work mode", [](Executor& t) { t.app->tasks.calendar_meeting = true; },
       cmd::SetQuietMode{false},
       [](Executor& t, const auto& said) {
         EXPECT_FALSE(t.app->tasks.calendar_meeting);
         // Asserting the size first guards the index below, and also shows that the line is said
         // exactly once.
         ASSERT_EQ(said.size(), 1u);
         EXPECT_EQ(said[0], kTalkingAgainLine);
       }},
      {"the vault window opens", nothing, cmd::OpenVault{},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->vault->window);
         EXPECT_TRUE(t.app->vault->window->window_open);
       }},
      {"the tour again", [](Executor& t) { t.app->block.welcome = false; }, cmd::StartTour{},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->block.welcome); }},
      // Requests whose owners are still to come reach their named functions: nothing happens to the character and
      // nothing is said.
      {"an act whose show is still to come cannot start now", nothing, cmd::StartAct{24},
       [](Executor& t, const auto& said) {
         // The request is answered with a refusal, and the character stays in the idle state the
         // runner gave it.
         EXPECT_EQ(t.app->life.m.state, MotionState::idle);
         EXPECT_EQ(said, (std::vector<std::string>{"Not right now, I'm busy!"}));
       }},
      {"the weather (still to come)", nothing, cmd::StartWeather{2},
       [](Executor& t, const auto& said) { EXPECT_TRUE(said.empty()); }},
      {"the volume (a gadget still to come)", nothing, cmd::SetSound{4, 50},
       [](Executor& t, const auto& said) {
         EXPECT_TRUE(said.empty());
         // An earlier case's voice sound starts its speech tool on a thread of its own, which may come late:
         // only the tools the volume itself would run count.
         std::lock_guard<std::mutex> lock(t.platform->m);
         // Counts the tool calls that are not the speech tool's. A call with an empty argv counts
         // too, and that is tested first because argv[0] may not be read then. One late espeak-ng
         // call, for example, gives 0.
         auto own = [](const std::vector<ToolRequest>& v) {
           return std::count_if(v.begin(), v.end(), [](const ToolRequest& r) {
             return r.argv.empty() || r.argv[0] != "espeak-ng";
           });
         };
         EXPECT_EQ(own(t.platform->tool_runs), 0);
         // Tools that are run and tools that are only started are recorded in separate lists, so
         // both must be free of the volume's own calls.
         EXPECT_EQ(own(t.platform->tool_starts), 0);
       }},
  };
}

}  // namespace zeppik::executor_test
