// The reminder form's sentence, its duplicate test and its views; focus time's lines; the Home agenda and the
// web-call lines, all with a fixed clock.
#include <gtest/gtest.h>

#include "src/tasks/agenda.h"
#include "src/tasks/reminder_form.h"

namespace zeppik {
namespace {

constexpr std::int64_t kMonday10 = 1772445600;  // Monday 2 March 2026, 10:00 (the zone is set to UTC)
// kToday has to remain the calendar day of kMonday10, because the agenda test passes both the
// clock and a date made from kToday.
constexpr CalendarDate kToday{2026, 3, 2}, kYesterday{2026, 3, 1}, kFriday{2026, 3, 6};

// The offset goes in twice, once added to the fixed now as the due time and once as a float in its
// own field, so the two cannot disagree.
chat::Reminder reminder(std::string text, std::int64_t in_seconds) {
  return {std::move(text), kMonday10 + in_seconds, 0, static_cast<float>(in_seconds), chat::ReminderKind::Plain};
}

TEST(ReminderForm, TheSentenceFollowsTheFieldsAndAnEmptyWhatIsAStretch) {
  // The untouched form already gives a full sentence: the time choice starts at 0, which reads as
  // 20 minutes, while 1 is an hour and 2 is 5pm.
  tasks::ReminderForm f;
  EXPECT_EQ(tasks::form_sentence(f), "Remind me to stretch in 20 minutes");
  f.what = "call Mom";
  f.when = 1;
  EXPECT_EQ(tasks::form_sentence(f), "Remind me to call Mom in 1 hour");
  f.when = 2;
  EXPECT_EQ(tasks::form_sentence(f), "Remind me to call Mom at 5pm");
}

TEST(ReminderForm, OnlyTheSameWordsForTheSameTimeAreADuplicate) {
  const FixedWallClock clock(kMonday10);
  tasks::ReminderForm f;
  f.what = "stretch";
  // The form's default choice is due at 1200 s and this reminder at 3600 s, so only the words
  // agree.
  std::vector<chat::Reminder> live = {reminder("Time to stretch!", 3600)};
  // The same words for another time are a new reminder: the sentence goes to the chat.
  EXPECT_EQ(tasks::press_set_reminder(f, live, clock), "Remind me to stretch in 20 minutes");
  EXPECT_FALSE(f.duplicate);
  live.push_back(reminder("Time to stretch!", 1200));
  // Now both words and time match, so there is no sentence to send. The form keeps the due time of
  // the reminder it found, and the view is chosen from that.
  EXPECT_FALSE(tasks::press_set_reminder(f, live, clock));
  EXPECT_TRUE(f.duplicate);
  EXPECT_EQ(f.set_due, kMonday10 + 1200);
  const tasks::FormViewChoice v = tasks::choose_form_view(f, live);
  EXPECT_EQ(v.view, tasks::FormView::Set);
  // Both entries have the same text, so the index can only come from comparing the due time as
  // well.
  EXPECT_EQ(v.index, 1u);
  EXPECT_EQ(tasks::form_set_line(f, live[1], clock),
            "You already have this reminder (none was added): \"Time to stretch!\", today at 10:20 am.");
}

TEST(ReminderForm, WaitingEndsInTheSetOrTheNotSetView) {
  tasks::ReminderForm f;
  std::vector<chat::Reminder> live = {reminder("Time to a!", 60)};
  std::vector<chat::ChatLine> transcript = {{0, "Hello!"}, {1, "remind me to x"}};
  // The form remembers how long the list was when it was sent, here 1. Settling compares the
  // present length with it, so the mark has to be set before the answer can add a reminder.
  tasks::mark_form_sent(f, live.size());
  tasks::settle_reminder_form(f, live, true, transcript);
  EXPECT_EQ(tasks::choose_form_view(f, live).view, tasks::FormView::Waiting);
  live.push_back(reminder("Time to x!", 1200));
  // The list has grown from 1 to 2, which is enough for the Set view even though the flag still
  // says an answer is pending.
  tasks::settle_reminder_form(f, live, true, transcript);
  EXPECT_EQ(tasks::choose_form_view(f, live).view, tasks::FormView::Set);
  EXPECT_EQ(tasks::change_form_reminder(f, live, 1), tasks::kChangeItLine);
  EXPECT_EQ(live.size(), 1u);  // exactly the form's reminder went
  EXPECT_EQ(tasks::choose_form_view(f, live).view, tasks::FormView::Editing);

  tasks::mark_form_sent(f, live.size());
  tasks::settle_reminder_form(f, live, false, transcript);  // answered, and the list did not grow
  EXPECT_EQ(tasks::choose_form_view(f, live).view, tasks::FormView::NotSet);
  // The reply is taken from the line numbered 0, not from the last line of the transcript, which
  // is numbered 1. With only a line numbered 1, as in the next case, it stays empty.
  EXPECT_EQ(f.said, "Hello!");
  tasks::ReminderForm g;
  tasks::mark_form_sent(g, live.size());
  tasks::settle_reminder_form(g, live, false, {{1, "only mine"}});
  EXPECT_EQ(g.said, "");

  tasks::ReminderForm h;
  // Filling in the text and due time by hand puts the form in the state it has after a reminder
  // was set, without going through sending.
  h.set_text = "Time to a!";
  h.set_due = kMonday10 + 60;
  EXPECT_EQ(tasks::cancel_form_reminder(live, 0), tasks::kCancelItLine);
  // The form still names a reminder that no entry matches any more, which is what tells Gone from
  // Editing. Resetting clears that, and the form can be filled in again.
  EXPECT_EQ(tasks::choose_form_view(h, live).view, tasks::FormView::Gone);
  tasks::reset_reminder_form(h);
  EXPECT_EQ(tasks::choose_form_view(h, live).view, tasks::FormView::Editing);
}

TEST(FocusTime, TheLinesSayTheRealLengthAndAStopOnlyWhenOneRan) {
  EXPECT_EQ(tasks::focus_start_line(1500), "Focus time: 25 minutes. I'll stay quiet, and nudge you if you wander off.");
  EXPECT_EQ(tasks::focus_start_line(600), "Focus time: 10 minutes. I'll stay quiet, and nudge you if you wander off.");
  // 50 s is less than a minute but reads as 1, in the singular, so a short focus time is never
  // announced as 0 minutes.
  EXPECT_EQ(tasks::focus_start_line(50), "Focus time: 1 minute. I'll stay quiet, and nudge you if you wander off.");
  EXPECT_EQ(tasks::focus_stop_line(true), "Focus time stopped, before its time was up.");
  // Only the difference is checked, so the wording for the case where nothing ran can change
  // freely.
  EXPECT_NE(tasks::focus_stop_line(false), tasks::focus_stop_line(true));
  EXPECT_EQ(tasks::focus_button_text(false, 0, 0), "Focus 25 min");
  // The minutes left are rounded up: 161 - 100 = 61 s gives 2. An end that has already passed, 90
  // seen at 100, still shows 1 and not 0 or a negative number.
  EXPECT_EQ(tasks::focus_button_text(true, 161, 100), "Stop focus (2 min left)");
  EXPECT_EQ(tasks::focus_button_text(true, 110, 100), "Stop focus (1 min left)");
  EXPECT_EQ(tasks::focus_button_text(true, 90, 100), "Stop focus (1 min left)");
}

// The time is given in seconds since midnight, so 32400 is 9:00. Leaving it out makes an all-day
// to-do, which is sorted and tagged differently from one at midnight.
Todo dated(std::string title, std::optional<CalendarDate> date, std::optional<std::uint32_t> seconds = {}) {
  Todo t;
  t.title = std::move(title);
  t.date = date;
  if (seconds) t.time = TimeOfDay{*seconds, 0};
  return t;
}

TEST(HomeAgenda, ShowsTheSoonestAndTagsEachToDo) {
  const FixedWallClock clock(kMonday10);
  // 36000 s is 10:00, the same moment as the fixed clock. The two must agree, since both go into
  // the agenda.
  const chat::LocalNow now{kToday, TimeOfDay{36000, 0}};
  std::vector<chat::Reminder> six;
  // The reminders are added latest first, from 3600 s down to 600 s, so the expected order can
  // only come from sorting.
  for (int i = 6; i >= 1; --i) six.push_back(reminder("Time to r" + std::to_string(i) + "!", i * 600));
  std::vector<Todo> todos = {dated("nine", kToday, 32400), dated("all day", kToday), dated("late", kYesterday),
                             dated("fri", kFriday), dated("a", {}), dated("b", {})};
  for (int i = 0; i < 3; ++i) todos.push_back(dated("more " + std::to_string(i), kFriday, 50000));
  const tasks::Agenda a = tasks::home_agenda(todos, six, now, clock);
  ASSERT_FALSE(a.nothing);
  // Four of the six reminders are shown, five of the seven dated to-dos, and one line that stands
  // for both undated ones.
  ASSERT_EQ(a.items.size(), 4u + 5u + 1u);
  EXPECT_EQ(a.items[0], (tasks::AgendaItem{"Reminder", "Time to r1!", "Today at 10:10 am", tasks::TagColour::Accent}));
  EXPECT_EQ(a.items[3].text, "Time to r4!");
  EXPECT_EQ(a.items[4].tag, "Overdue");  // yesterday's comes first
  EXPECT_EQ(a.items[4].text, "late");
  // On the same day the all-day entry comes before the timed one although it is later in the list.
  // It also stays Today, since without a time it cannot be past before the day ends.
  EXPECT_EQ(a.items[5].text, "all day");
  EXPECT_EQ(a.items[5].tag, "Today");
  EXPECT_EQ(a.items[6].text, "nine");
  EXPECT_EQ(a.items[6].tag, "Overdue");  // 9:00 seen at 10:00
  EXPECT_EQ(a.items[7].tag, "Upcoming");
  EXPECT_EQ(a.items[7].colour, tasks::TagColour::Muted);
  EXPECT_EQ(a.items[9], (tasks::AgendaItem{"No date", "2 to-dos without a day", "", tasks::TagColour::Faint}));

  todos = {dated("a", {})};
  EXPECT_EQ(tasks::home_agenda(todos, {}, now, clock).items.back().text, "1 to-do without a day");
  EXPECT_TRUE(tasks::home_agenda({}, {}, now, clock).nothing);
  // One reminder without any to-do is enough to clear the nothing flag, and no line for undated
  // to-dos is added when there are none.
  const tasks::Agenda only = tasks::home_agenda({}, {reminder("Time to go!", 60)}, now, clock);
  EXPECT_FALSE(only.nothing);
  EXPECT_EQ(only.items.size(), 1u);
}

TEST(WebCallLines, ScheduleAndBadges) {
  const chat::LocalNow now{kToday, TimeOfDay{36000, 0}};
  ApiCall call;
  call.method = ApiMethod::Post;
  call.url = "https://hooks.example.com/hook";
  Todo untimed = dated("deploy", kFriday);
  untimed.api_call = call;
  // The index is handed in by the caller and returned unchanged, so the result can still be traced
  // to its place in the list.
  const auto listed = tasks::api_call_schedule_text(untimed, 3, now);
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->index, 3u);
  EXPECT_TRUE(listed->schedule.ends_with(" \u00b7 won't run: the task has no time")) << listed->schedule;
  Todo timed = dated("deploy", kFriday, 32400);
  timed.api_call = call;
  EXPECT_TRUE(tasks::api_call_schedule_text(timed, 0, now)->schedule.ends_with(" \u00b7 runs Fri at 9:00 am"));
  EXPECT_FALSE(tasks::api_call_schedule_text(dated("none", kFriday), 0, now));
  // The to-do without a web call is left out, so two go in and one comes back.
  EXPECT_EQ(tasks::listed_calls({dated("x", {}), timed}, now).size(), 1u);

  // At 10:00, which is 36000 s, the first time has passed and 40000 s has not. Neither to-do has a
  // web call, so the overdue flag does not depend on one.
  Todo earlier = dated("earlier", kToday, 32400), later = dated("later", kToday, 40000);
  EXPECT_TRUE(tasks::api_call_summary(earlier, now).overdue);
  EXPECT_FALSE(tasks::api_call_summary(later, now).overdue);
  earlier.done = true;
  EXPECT_FALSE(tasks::api_call_summary(earlier, now).overdue);  // done: the normal colours
  const tasks::RowBadges b = tasks::api_call_summary(timed, now);
  ASSERT_TRUE(b.call);
  EXPECT_TRUE(b.call->starts_with("API \u00b7 "));
}

}  // namespace
}  // namespace zeppik
