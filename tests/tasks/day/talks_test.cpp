// The briefing, the wrap-up, the check-ins and the day-helper replies.
#include <gtest/gtest.h>

#include "tasks/day/day_fixture.h"
#include "src/chat/brain.h"
#include "src/tasks/day/calendar.h"
#include "src/tasks/day/talks.h"
#include "src/tasks/day/wellbeing.h"

namespace zeppik::day::testing {
namespace {

// Checks the wording and side effects of the spoken day replies by calling each function on a
// fresh rig and comparing whole sentences. A test sets the wall clock, the run clock and the
// stored block, calls through `r.d()`, then reads what the function returned or what the host
// said. `d()` rebuilds its context on every call, so a change made between two calls is seen by
// the next one. Calendar events are placed on the run clock, while dates and greetings follow the
// wall clock, so tests with meetings have to set both to match.
Todo todo(std::string title, std::optional<CalendarDate> date = std::nullopt, std::optional<std::uint32_t> time = std::nullopt) {
  Todo t;
  t.title = std::move(title);
  t.date = date;
  if (time) t.time = TimeOfDay{*time, 0};
  return t;
}

// Start and end are seconds on the run clock, not times of day: with the run clock at 1000, a
// start of 2800 is half an hour ahead.
CalendarEvent event(std::string title, float start, float end, std::optional<std::string> link = std::nullopt) {
  CalendarEvent e;
  e.event.title = std::move(title);
  e.event.start = start;
  e.event.end = end;
  e.event.start_minute = static_cast<std::int64_t>(start);
  e.link = std::move(link);
  return e;
}

// The dated to-do is named with its time, while the undated one is only counted in "1 more thing".
// To-do times are seconds after midnight, so 10 * 3600 reads as 10:00 am.
TEST(Briefing, MorningWithADueToDoAndAnUndatedOne) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 7, 0));  // a Wednesday
  r.e.block.name = "Sam";
  r.e.block.todos = {todo("call the bank", CalendarDate{2026, 1, 7}, 10 * 3600), todo("read a book")};
  morning_briefing(r.d());
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0],
            "Good morning, Sam! Here's your Wednesday, January 7. Due today: call the bank at 10:00 am. Plus 1 more "
            "thing on your list.");
  // The stored date is what stops `briefing_due` from letting a second briefing through on the
  // same day.
  EXPECT_EQ(r.e.block.last_briefing, "2026-01-07");
  EXPECT_EQ(r.e.host.effects, std::vector<std::string>{"Glass"});
  EXPECT_EQ(r.e.state.reminders.follow_up_activities, (std::vector<chat::FollowUp>{{3, 0}}));
}

// A name cleared to nothing greets without one, never with ", !".
TEST(Briefing, AnEmptyNameIsNoName) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 7, 0));
  r.e.block.name = "";
  morning_briefing(r.d());
  ASSERT_EQ(r.said().size(), 1u);
  // `rfind` with position 0 tests only how the text begins, so whatever follows the date may
  // change without breaking this test.
  EXPECT_EQ(r.said()[0].rfind("Good morning! Here's your Wednesday, January 7.", 0), 0u) << r.said()[0];
}

TEST(Briefing, MeetingsLineOnlyWhileTheCalendarIsWatched) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));
  // Run clock 1000 now stands for 9:00, and every event time below is measured from that pair.
  r.e.run_clock = 1000;
  // With the calendar switched off the line is absent altogether, so the briefing has nothing to
  // add about meetings.
  EXPECT_FALSE(meetings_line(r.d()));
  r.e.block.calendar = true;
  EXPECT_EQ(meetings_line(r.d()), "I'm still reading your calendar.") << "nothing is known before the first reading";
  r.s.calendar_read = true;
  EXPECT_EQ(meetings_line(r.d()), "No meetings on your calendar today.");
  // The start lies 1800 seconds past the run clock, which is 9:00 plus 30 minutes, hence 9:30 am.
  r.s.calendar_events = {event("Standup", 1000 + 1800, 1000 + 2700)};
  EXPECT_EQ(meetings_line(r.d()), "One meeting: Standup at 9:30 am.");
  // A second meeting changes the form from naming the only one to a count plus the first. It
  // starts 7200 seconds ahead, at 11:00, so Standup stays first.
  r.s.calendar_events.push_back(event("Review", 1000 + 7200, 1000 + 9000));
  EXPECT_EQ(meetings_line(r.d()), "2 meetings today, first up: Standup at 9:30 am.");
  morning_briefing(r.d());
  // The search begins at the "!" that closes the greeting, which pins the meetings line directly
  // behind the date without depending on the greeting itself.
  EXPECT_NE(r.said().back().find("! Here's your Wednesday, January 7. 2 meetings today, first up: Standup"),
            std::string::npos);
}

// The four to-dos cover the four places a to-do can land. The one finished today is told as done,
// the one dated the 8th is overdue and counts as still open from today, the one dated the 10th is
// tomorrow's, and the undated one is left for later. 2700 seconds of work read as 45m and 5400
// seconds of focus as 1h 30m.
TEST(WrapUp, FridayWithDurationsAndTheSign) {
  DayRig r;
  r.set_time(at(2026, 1, 9, 18, 30));  // a Friday
  r.e.block.work_date = "2026-01-09";
  r.e.block.work_secs = 45 * 60;
  r.e.block.breaks_today = 1;
  r.e.block.focus_date = "2026-01-09";
  r.e.block.focus_secs = 90 * 60;
  Todo done = todo("pay rent");
  done.done = true;
  done.done_on = "2026-01-09";
  r.e.block.todos = {done, todo("file taxes", CalendarDate{2026, 1, 8}), todo("dentist", CalendarDate{2026, 1, 10}),
                     todo("someday")};
  // The character finds no window to perch on, which selects the path that calls `leave_desk`.
  r.env.perches = false;
  end_of_day_wrap_up(r.d());
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.said()[0],
            "That's a wrap! You got 1 thing done: pay rent. Still open from today: file taxes. Tomorrow: dentist. 1 "
            "thing on your list for later. Today: 45m at the computer, 1h 30m of focus, 1 break and 0 of 8 glasses "
            "of water. Have a great weekend!");
  // The sign counts what is still open whatever its date: file taxes, dentist and someday make 3,
  // and the finished rent is left out.
  EXPECT_EQ(r.e.state.reminders.waiting_sign_text, "3 left on your list");
  EXPECT_EQ(r.env.wrap_signs, 1);
  EXPECT_EQ(r.env.left_desk, 1);  // it did not perch, so it leaves the desk
  EXPECT_EQ(r.e.block.last_summary, "2026-01-09");
}

// With an empty block the to-do sentences and the focus figure drop out, but computer time, breaks
// and water are still told as zeros. A Wednesday ends with "See you tomorrow!" instead of the
// weekend wish.
TEST(WrapUp, AllDoneSignAndAnOrdinaryDay) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 19, 0));
  end_of_day_wrap_up(r.d());
  EXPECT_EQ(r.said()[0],
            "That's a wrap! Today: 0m at the computer, 0 breaks and 0 of 8 glasses of water. See you tomorrow!");
  EXPECT_EQ(r.e.state.reminders.waiting_sign_text, "All done today!");
  // The environment perches unless told otherwise, so this wrap-up has no reason to leave the
  // desk.
  EXPECT_EQ(r.env.left_desk, 0);
}

// The rows sit on or near the edges of the windows: the mood opens at 9:00, gratitude is asked at
// 19:00 but no longer at 23:00, and the to-do nudge comes at 15:30 on a Monday but not at 17:00 or
// on a Saturday. The mood and gratitude switches are off in the nudge rows so that neither
// question can take the nudge's place.
TEST(CheckIns, TheirWindowsAndTheirGate) {
  struct Row {
    const char* name;
    std::int64_t when;
    bool mood, gratitude;
    std::size_t open_todos;
    const char* want;  // nullptr: nothing is said
  };
  const Row rows[] = {
      {"08:59 asks nothing", at(2026, 1, 7, 8, 59), true, true, 0, nullptr},
      {"09:00 asks the mood", at(2026, 1, 7, 9, 0), true, true, 0,
       "Quick check-in: how are you feeling today, from 1 (rough) to 5 (great)?"},
      {"gratitude at 19:00 with the mood off", at(2026, 1, 7, 19, 0), false, true, 0,
       "Before the day ends: what's one good thing that happened today?"},
      {"no gratitude at 23:00", at(2026, 1, 7, 23, 0), false, true, 0, nullptr},
      {"Monday 15:30, one to-do", at(2026, 1, 5, 15, 30), false, false, 1, "Just a nudge: you still have 1 thing on your list."},
      {"Monday 15:30, two to-dos", at(2026, 1, 5, 15, 30), false, false, 2, "Just a nudge: you still have 2 things on your list."},
      {"Saturday 15:30", at(2026, 1, 10, 15, 30), false, false, 2, nullptr},
      {"Monday 17:00", at(2026, 1, 5, 17, 0), false, false, 2, nullptr},
  };
  for (const Row& row : rows) {
    // Each row gets its own rig, because a check-in given in one row would otherwise count as done
    // for later rows on the same date.
    DayRig r;
    r.set_time(row.when);
    r.e.block.mood_checkin = row.mood;
    r.e.block.gratitude = row.gratitude;
    // The titles don't matter here, since the nudge tells only the count and its singular or
    // plural form.
    for (std::size_t i = 0; i < row.open_todos; ++i) r.e.block.todos.push_back(todo(i == 0 ? "first" : "second"));
    check_in_step(r.d());
    if (!row.want) {
      EXPECT_TRUE(r.said().empty()) << row.name;
    } else {
      ASSERT_EQ(r.said().size(), 1u) << row.name;
      EXPECT_EQ(r.said()[0], row.want) << row.name;
    }
  }
}

// At 19:30 both the mood and the gratitude question are due, so each silence below comes from a
// gate and not from the time of day. The gates are tried one after another: the user not free, a
// reply still pending, and too short a run.
TEST(CheckIns, OncePerDayOneAtATimeAndNotWhileBusy) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 19, 30));
  r.env.free = false;
  check_in_step(r.d());
  EXPECT_TRUE(r.said().empty());
  r.env.free = true;
  r.e.state.chat.pending_reply = chat::PendingReply{};
  check_in_step(r.d());
  EXPECT_TRUE(r.said().empty());
  r.e.state.chat.pending_reply.reset();
  // 29 seconds into the run is still too early to ask, even with nothing else in the way.
  r.e.run_clock = 29;
  check_in_step(r.d());
  EXPECT_TRUE(r.said().empty());
  r.e.run_clock = 100;
  check_in_step(r.d());  // mood first
  check_in_step(r.d());  // the open question holds the gratitude back
  ASSERT_EQ(r.said().size(), 1u);
  EXPECT_EQ(r.e.state.chat.question->kind, chat::question_kinds::mood);
  // Clearing the question stands in for the user's answer. Only then may the next check-in come,
  // and the repeated call shows that gratitude isn't asked twice.
  r.e.state.chat.question.reset();
  check_in_step(r.d());
  check_in_step(r.d());
  ASSERT_EQ(r.said().size(), 2u);
  EXPECT_EQ(r.e.state.chat.question->kind, chat::question_kinds::gratitude);
  r.e.state.chat.question.reset();
  // No question is open now, so the silence shows that both check-ins are remembered as asked
  // today.
  check_in_step(r.d());
  EXPECT_EQ(r.said().size(), 2u);
}

TEST(CheckIns, ARequestTypedWhileTheQuestionWaitsIsHandledAsARequest) {
  DayRig r;
  r.e.state.chat.question = chat::PendingQuestion{chat::question_kinds::mood, {}, std::nullopt};
  // `think_reply` works on the chat context alone, so the test takes one from the engine and needs
  // no `Day`.
  auto cx = r.e.cx();
  chat::BrainReply reply = chat::think_reply(cx, "log a glass of water");
  // The request drops the waiting question without recording a mood, so a number typed later can't
  // be taken as its answer.
  EXPECT_FALSE(r.e.state.chat.question);
  EXPECT_TRUE(r.e.host.moods.empty());
  ASSERT_FALSE(reply.commands.empty());
  EXPECT_TRUE(reply.commands.front().is<chat::cmd::LogWater>());
  // A short answer is still the mood.
  r.e.state.chat.question = chat::PendingQuestion{chat::question_kinds::mood, {}, std::nullopt};
  auto again = r.e.cx();
  chat::think_reply(again, "4");
  EXPECT_EQ(r.e.host.moods, std::vector<std::uint8_t>{4});
}

TEST(Moods, EntriesAndTheSummary) {
  DayRig r;
  // An empty history has its own sentence, so no average is taken over zero entries.
  EXPECT_EQ(summarize_recent_moods({}), "No mood check-ins yet. I'll ask you once a day!");
  EXPECT_EQ(summarize_recent_moods({{"2026-01-05", 5}, {"2026-01-06", 4}, {"2026-01-07", 2}}),
            "Over your last 3 check-ins, you've been feeling pretty good (about 3.7 out of 5).");  // 3.67 rounds to 4
  // The average of 1 and 2 is 1.5, which rounds up to 2 for the choice of words; an average of 1.0
  // gets "tough" below.
  EXPECT_EQ(summarize_recent_moods({{"2026-01-06", 1}, {"2026-01-07", 2}}),
            "Over your last 2 check-ins, you've been feeling a bit rough (about 1.5 out of 5).");
  EXPECT_EQ(summarize_recent_moods({{"2026-01-07", 1}}),
            "Over your last 1 check-in, you've been feeling tough (about 1.0 out of 5).");
  r.set_time(at(2026, 1, 7, 9, 0));
  // Values outside 1 to 5 are pulled to the nearest end: 0 is answered like a 1, and 9 is stored
  // as 5.
  EXPECT_EQ(add_mood_entry(r.d(), 0), "Sorry it's a tough one. Be kind to yourself today. Want a joke?");
  EXPECT_EQ(add_mood_entry(r.d(), 9), "Amazing! Let's keep that going!");
  ASSERT_EQ(r.e.block.moods.size(), 1u);  // a second answer the same day replaces the first
  EXPECT_EQ(r.e.block.moods[0].value, 5);
}

// New entries go to the back and the oldest leave from the front. Of n0 to n104 the first five are
// dropped, so the journal starts at n5, while the reply reads from the back, n104 down to n100.
TEST(Journal, KeepsAHundredAndListsFiveNewestFirst) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 20, 0));
  EXPECT_EQ(gratitude_list_reply({}), "Your gratitude journal is empty so far. I'll ask in the evening!");
  for (int i = 0; i < 105; ++i) {
    std::string text = std::to_string(i);
    text.insert(text.begin(), 'n');
    add_journal_entry(r.d(), std::move(text));
  }
  ASSERT_EQ(r.e.block.journal.size(), 100u);
  EXPECT_EQ(r.e.block.journal.front().text, "n5");
  EXPECT_EQ(gratitude_list_reply(r.e.block.journal),
            "Things you were grateful for: 2026-01-07: n104; 2026-01-07: n103; 2026-01-07: n102; 2026-01-07: n101; "
            "2026-01-07: n100.");
}

TEST(CalendarReplies, ComingUpAndNotWatching) {
  DayRig r;
  r.e.run_clock = 1000;
  EXPECT_EQ(coming_up_reply(r.d()),
            "I'm not watching your calendar yet. Say \"watch my calendar\" and I'll give you a heads-up before "
            "meetings.");
  r.e.block.calendar = true;
  EXPECT_EQ(coming_up_reply(r.d()), "I'm still reading your calendar. I'll tell you as soon as I have it!");
  r.s.calendar_read = true;
  EXPECT_EQ(coming_up_reply(r.d()), "Nothing on your calendar for the next few hours!");
  // A meeting that has just begun is still told. Standup started 50 seconds ago and shows as 0
  // min, while Gone, 70 seconds past its start, is left out although it hasn't ended. Review is
  // 5700 seconds ahead, which is 1h 35m.
  r.s.calendar_events = {event("Gone", 930, 2000), event("Standup", 950, 2000), event("Review", 1000 + 95 * 60, 9000)};
  EXPECT_EQ(coming_up_reply(r.d()), "Coming up: Standup in 0 min; Review in 1h 35m.");
}

// All-day events (a birthday) are told of, today and on the day asked for; a day is answered for tomorrow and for
// a named day of the week, "nothing" only once the calendar has been read.
TEST(CalendarReplies, AllDayEventsTomorrowAndANamedDay) {
  DayRig r;
  r.set_time(at(2026, 1, 7, 9, 0));  // a Wednesday
  r.e.run_clock = 1000;
  r.e.block.calendar = true;
  // The number is days from today, so 1 is tomorrow. Before the first reading the reply may not
  // claim an empty day.
  EXPECT_EQ(day_agenda_reply(r.d(), 1), "I'm still reading your calendar. I'll tell you as soon as I have it!");
  // The reading: Sam's birthday all day today, a two-day trip from Friday, the dentist tomorrow at 10.
  CalendarAnswer a = parse_calendar_output(
      "ok\nSam's birthday\t-32400\t54000\t  \tall-day\nTrip\t140400\t313200\t  \tall-day\n"
      "Dentist\t90000\t93600\tRoom 2  \n");
  // The "all-day" mark in the last column sends an event to its own list, so only the dentist
  // remains among the timed ones.
  ASSERT_EQ(a.events.size(), 1u);
  ASSERT_EQ(a.all_day.size(), 2u);
  // Offsets in the reading count from 9:00. The dentist's 90000 seconds are 25 hours, Thursday at
  // 10:00, which lands at 91000 on the run clock.
  r.s.calendar_events = calendar_events_from_answer(a.events, static_cast<double>(at(2026, 1, 7, 9, 0)), 1000);
  // All-day events are matched by date. The birthday runs from -32400, this morning's midnight, to
  // 54000, the next one. The trip runs from 140400, Friday's midnight, to 313200, Sunday's.
  r.s.calendar_all_day = all_day_events_from_answer(a.all_day, r.e.clock);
  r.s.calendar_read = true;
  EXPECT_EQ(meetings_line(r.d()), "No meetings on your calendar today. All day today: Sam's birthday.");
  EXPECT_EQ(coming_up_reply(r.d()), "Coming up: Dentist in 25h 00m. All day today: Sam's birthday.");
  EXPECT_EQ(day_agenda_reply(r.d(), 1), "Tomorrow: Dentist at 10:00 am.");
  EXPECT_EQ(day_agenda_reply(r.d(), 2), "On Friday: Trip (all day).");
  EXPECT_EQ(day_agenda_reply(r.d(), 3), "On Saturday: Trip (all day).");
  // The trip ends exactly at Sunday's midnight, and that end is exclusive, so Sunday stays empty.
  EXPECT_EQ(day_agenda_reply(r.d(), 4), "Nothing on your calendar on Sunday.");
  EXPECT_EQ(day_agenda_reply(r.d(), 0), "Today: Sam's birthday (all day).");
  r.s.calendar_all_day.clear();
  r.s.calendar_events.clear();
  EXPECT_EQ(day_agenda_reply(r.d(), 1), "Nothing on your calendar tomorrow.");
  // The switch is looked at before the data: the calendar still counts as read, yet the reply says
  // it isn't watched.
  r.e.block.calendar = false;
  EXPECT_EQ(day_agenda_reply(r.d(), 1),
            "I'm not watching your calendar yet. Say \"watch my calendar\" and I'll tell you what's on.");
}

TEST(CalendarReplies, MeetingLinkOpensOnlyACheckedLinkAndSaysAFailure) {
  DayRig r;
  r.e.run_clock = 1000;
  EXPECT_EQ(open_meeting_link(r.d()),
            "I'm not watching your calendar yet. Say \"watch my calendar\" and I'll find your meeting links.");
  r.e.block.calendar = true;
  EXPECT_EQ(open_meeting_link(r.d()), "I don't see a meeting link on your calendar today.");
  // The list is deliberately out of order. At run clock 1000 Ended is over, and Sync at 2000 wins
  // over Later at 3000 although it stands behind it.
  r.s.calendar_events = {event("Ended", 100, 900, "https://zoom.us/j/1"), event("Later", 3000, 4000, "https://zoom.us/j/3"),
                         event("Sync", 2000, 2500, "https://meet.google.com/abc-defg-hij")};
  EXPECT_EQ(open_meeting_link(r.d()), "Opening the meeting link for Sync.");
  EXPECT_EQ(r.env.opened, std::vector<std::string>{"https://meet.google.com/abc-defg-hij"});
  // The link is still good, but the environment now reports that opening failed, and the reply has
  // to say so.
  r.env.open_works = false;
  EXPECT_EQ(open_meeting_link(r.d()), "I couldn't open the meeting link for Sync.");
  // The text after the space makes the link fail its check. The user hears the same failure
  // sentence, but `open_target` is never called, which is why `opened` is cleared first.
  r.s.calendar_events = {event("Odd", 2000, 2500, "https://zoom.us/j/1 --new-window")};
  r.env.opened.clear();
  EXPECT_EQ(open_meeting_link(r.d()), "I couldn't open the meeting link for Odd.");
  EXPECT_TRUE(r.env.opened.empty());
}

// The second argument picks the action: 0 starts, 1 stops and 2 asks for the time so far. Elapsed
// time is the run clock less its value at the start, so 85 - 10 gives 1m 15s. 3725 seconds give 1h
// 02m 05s, with minutes and seconds padded once hours appear.
TEST(Stopwatch, StartCheckStop) {
  DayRig r;
  r.e.run_clock = 10;
  EXPECT_EQ(stopwatch_reply(r.d(), 2), "The stopwatch isn't running. Say \"start a stopwatch\".");
  EXPECT_EQ(stopwatch_reply(r.d(), 0), "Stopwatch started! Say \"stop the stopwatch\" when you're done.");
  r.e.run_clock = 85;
  EXPECT_EQ(stopwatch_reply(r.d(), 2), "1m 15s so far.");
  r.e.run_clock = 10 + 3725;
  EXPECT_EQ(stopwatch_reply(r.d(), 1), "Stopped at 1h 02m 05s!");
  // Stopping also clears the start, so a second stop finds nothing running.
  EXPECT_EQ(stopwatch_reply(r.d(), 1), "The stopwatch isn't running. Say \"start a stopwatch\".");
}

}  // namespace
}  // namespace zeppik::day::testing
