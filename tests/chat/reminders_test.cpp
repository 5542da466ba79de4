/*
 * Checks the life of a reminder: adding, saving and restoring, falling due, the work cycle,
 * cancelling, snoozing and listing. An Engine holds what the tests look at: the live state with
 * its cards, the saved block, a host that records what was said, a wall clock and a run clock. A
 * test typically adds through a context, moves a clock, calls check_due_reminders and reads the
 * host and the state. After each change of run_clock the tests take a new context before the next
 * pass.
 */
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/reminders.h"
#include "src/chat/todos.h"

namespace zeppik::chat {
namespace {

using testing::Engine;
using testing::kWednesday9am;

// The stored text is the finished sentence: "call my mom" becomes "Time to call your mom!". The
// due time is on the wall clock, 09:00 plus 1200 s, which the card shows as 9:20 am, while start
// and end span the same 1200 s for the run clock.
TEST(Reminders, AddSwapsPronounsAndCountsOnBothClocks) {
  Engine e;
  auto cx = e.cx();
  ASSERT_TRUE(add_reminder_with_card(cx, "call my mom", 1200, false));
  ASSERT_EQ(e.state.reminders.reminders.size(), 1u);
  const Reminder& r = e.state.reminders.reminders[0];
  EXPECT_EQ(r.text, "Time to call your mom!");
  EXPECT_EQ(r.due, kWednesday9am + 1200);
  EXPECT_FLOAT_EQ(r.end - r.start, 1200);
  ASSERT_EQ(e.state.chat.cards.size(), 1u);
  EXPECT_EQ(e.state.chat.cards[0].title, "Reminder scheduled");
  EXPECT_EQ(e.state.chat.cards[0].state, 5);
  EXPECT_EQ(e.state.chat.cards[0].detail, "Time to call your mom! · Today at 9:20 am · in Tasks, under Reminders");
  // Text that is already a whole announcement is kept as it is, without "Time to" in front.
  EXPECT_TRUE(add_reminder(cx, "Time's up!", 5));
  EXPECT_EQ(e.state.reminders.reminders[1].text, "Time's up!");
  // An amount that is not a number of seconds adds nothing and no card.
  EXPECT_FALSE(add_reminder_with_card(cx, "x", std::numeric_limits<float>::infinity(), false));
  EXPECT_EQ(e.state.reminders.reminders.size(), 2u);
  // Still the one card from the first call: plain add_reminder stored "Time's up!" without making
  // a card, and the refused amount left none behind.
  EXPECT_EQ(e.state.chat.cards.size(), 1u);
  // "me" turns into "you", but the capitalised "My" on the next line stays, so the swap matches
  // lower case only.
  EXPECT_EQ(swap_pronouns("call me back"), "Time to call you back!");
  EXPECT_EQ(swap_pronouns("My keys"), "Time to My keys!");
}

// "stretch" and "drink" end at the same moment, so they show that one pass announces one reminder,
// in the order they were added. "later" has the clock-time flag and must wait for the wall clock.
TEST(Reminders, TimersByTheRunClockClockTimesByTheWallClockOnePerPass) {
  Engine e;
  auto cx = e.cx();
  add_reminder(cx, "stretch", 60);
  add_reminder(cx, "drink", 60);
  add_reminder(cx, "later", 3600, true);  // at 10 am
  // The wall clock was set back, the run clock still reaches the end.
  e.clock.set(kWednesday9am - 5000);
  // One second past the end of both timers. The wall clock now reads 7:36:40, so a timer judged by
  // its due time would stay silent here.
  e.run_clock += 61;
  auto cx2 = e.cx();
  check_due_reminders(cx2);
  ASSERT_EQ(e.host.said.size(), 1u);
  EXPECT_EQ(e.host.said[0], "Time to stretch!");
  check_due_reminders(cx2);
  EXPECT_EQ(e.host.said.back(), "Time to drink!");
  // The third pass finds nothing to say: only "later" is left, and on the wall clock 10 am is
  // still far off.
  check_due_reminders(cx2);
  EXPECT_EQ(e.host.said.size(), 2u);
  // The wall clock reaches the clock time while the run clock lags: the clock-time reminder falls due.
  e.clock.set(kWednesday9am + 3600);
  // The context is the same one as before; the new wall time reaches the check through it.
  check_due_reminders(cx2);
  EXPECT_EQ(e.host.said.back(), "Time to later!");
  EXPECT_TRUE(e.state.reminders.reminders.empty());
  EXPECT_TRUE(e.block.reminders.empty());
  // The sign shows the last reminder that fired, not the first or a list of them.
  EXPECT_EQ(e.state.reminders.waiting_sign_text, "Time to later!");
  // Three reminders have fired, yet the list holds a single follow-up. The count below does go up
  // once for each.
  EXPECT_EQ(e.state.reminders.follow_up_activities, (std::vector<FollowUp>{{4, 0}}));
  EXPECT_EQ(e.host.brought_out, 3);
}

// A timer measures elapsed time: the wall clock jumping forward 11 minutes, an hour or a day (NTP, the user) does
// not end a 10-minute timer or the work cycle; the run clock does. A reminder at a clock time follows the wall
// clock, and once it has fired the wall clock set back does not bring it again, nor does its saved line.
TEST(Reminders, AJumpOfTheWallClockEndsNoTimerAndAClockTimeFiresOnce) {
  // Each jump is longer than the 600 s timer (the shortest is 660), and the two longer ones also
  // pass the 1500 s work timer. Comparing wall-clock due times would therefore end at least one of
  // them.
  for (std::int64_t jump : {11 * 60, 3600, 86400}) {
    Engine e;
    auto cx = e.cx();
    add_reminder(cx, "Time's up!", 600);
    start_work_timer(cx);
    e.clock.set(kWednesday9am + jump);
    auto jumped = e.cx();
    // One pass announces at most one reminder, so three passes give both timers the chance to fire
    // wrongly.
    for (int pass = 0; pass < 3; ++pass) check_due_reminders(jumped);
    EXPECT_TRUE(e.host.said.empty()) << jump << ": " << (e.host.said.empty() ? "" : e.host.said[0]);
    EXPECT_EQ(e.state.reminders.reminders.size(), 2u) << jump;
    // Exactly the timer's length: a timer is due when the run clock reaches its end, not only
    // after it. The work timer has 900 s left, so just one line is spoken.
    e.run_clock += 600;
    auto later = e.cx();
    check_due_reminders(later);
    ASSERT_EQ(e.host.said.size(), 1u) << jump;
    EXPECT_EQ(e.host.said[0], "Time's up!");
  }
  Engine e;
  auto cx = e.cx();
  add_reminder(cx, "call Sam", 1800, true);
  // Nothing is due at 09:00; the pass is followed by a look at the saved line, which must carry
  // the kind "clock" for a restart to bring the reminder back as a clock time.
  check_due_reminders(cx);
  ASSERT_EQ(e.block.reminders.size(), 1u);
  EXPECT_EQ(e.block.reminders[0].kind, "clock");
  e.run_clock += 1800;  // the run clock alone does not bring a clock time
  auto run_only = e.cx();
  check_due_reminders(run_only);
  EXPECT_TRUE(e.host.said.empty());
  e.clock.set(kWednesday9am + 1800);
  auto at = e.cx();
  check_due_reminders(at);
  ASSERT_EQ(e.host.said.size(), 1u);
  EXPECT_EQ(e.host.said[0], "Time to call Sam!");
  // Back to before 9:30, then past it again at 1900. Firing has removed both the live reminder and
  // its saved line, so the second crossing finds nothing to announce.
  e.clock.set(kWednesday9am + 1000);  // set back
  auto back = e.cx();
  check_due_reminders(back);
  e.clock.set(kWednesday9am + 1900);
  auto again = e.cx();
  check_due_reminders(again);
  EXPECT_EQ(e.host.said.size(), 1u);
  EXPECT_TRUE(e.block.reminders.empty());
}

// Saved lines come back as what they were: "plain" (all that older files hold) a timer, "clock" a clock time.
TEST(Reminders, SavedKindsComeBackAsTheyWere) {
  Engine e;
  // Both are still ahead at 09:00, so neither counts as missed and the restore has only their
  // kinds to settle.
  e.block.reminders = {{kWednesday9am + 600, "plain", "Time's up!"}, {kWednesday9am + 900, "clock", "Time to go!"}};
  auto cx = e.cx();
  restore_saved_reminders(cx);
  auto& live = e.state.reminders.reminders;
  ASSERT_EQ(live.size(), 2u);
  EXPECT_FALSE(live[0].at_clock_time);
  EXPECT_TRUE(live[1].at_clock_time);
  // Saved lines hold only the due time, so the run-clock span is rebuilt from what is left: 600 s
  // from now.
  EXPECT_FLOAT_EQ(live[0].end - live[0].start, 600);
  // Restoring leaves the saved lines equal to what was read, so another restart would bring back
  // the same two kinds.
  EXPECT_EQ(e.block.reminders, (std::vector<SavedReminder>{{kWednesday9am + 600, "plain", "Time's up!"},
                                                            {kWednesday9am + 900, "clock", "Time to go!"}}));
}

// The reminder chime plays only when the sound setting is off, the chime setting is on and no
// meeting is running. The first row meets all three; each of the others breaks one of them and
// expects 0.
TEST(Reminders, NameGoesBeforeTheLineAndTheChimeRulesHold) {
  struct Row { bool sound; bool chime; bool meeting; int sounds; };
  for (Row row : {Row{false, true, false, 1}, Row{true, true, false, 0}, Row{false, true, true, 0}, Row{false, false, false, 0}}) {
    Engine e;
    e.block.name = "Sam";
    e.block.sound = row.sound;
    e.block.reminder_chime = row.chime;
    e.host.in_meeting = row.meeting;
    auto cx = e.cx();
    // Zero seconds is a valid amount: the reminder is added and is due in the very next pass.
    add_reminder(cx, "stretch", 0);
    check_due_reminders(cx);
    EXPECT_EQ(e.host.said.at(0), "Sam! Time to stretch!");
    EXPECT_EQ(static_cast<int>(e.host.sounds.size()), row.sounds);
    EXPECT_EQ(e.host.effects.size(), 1u);  // the announcement's own chime, under the sound rules
    // The name is put in front when the line is spoken and is not part of the reminder's text, so
    // the sign goes without it.
    EXPECT_EQ(e.state.reminders.waiting_sign_text, "Time to stretch!");
  }
}

// The work timer runs 1500 s and its break 300 s, each end starting the other. The plain reminder
// at 5000 s outlasts both, which shows that the cycle leaves other reminders alone.
TEST(Reminders, WorkCycleAlternates) {
  Engine e;
  auto cx = e.cx();
  add_reminder(cx, "stretch", 5000);
  start_work_timer(cx);
  // Starting again must not leave two work timers running, or "Break time!" would come twice.
  start_work_timer(cx);
  ASSERT_EQ(e.state.reminders.reminders.size(), 2u);  // one plain, one work timer
  e.run_clock += 1500;
  auto cx2 = e.cx();
  check_due_reminders(cx2);
  EXPECT_EQ(e.host.said.back(), "Break time!");
  ASSERT_EQ(e.state.reminders.reminders.back().kind, ReminderKind::Break);
  // Due times are counted from the wall clock, which this test never moves: 09:00 plus the 300 s
  // break, although the run clock has gone on by 1500.
  EXPECT_EQ(e.state.reminders.reminders.back().due, kWednesday9am + 300);
  EXPECT_EQ(e.state.reminders.follow_up_activities, (std::vector<FollowUp>{{4, 0}, {15, 0}}));
  e.run_clock += 300;
  auto cx3 = e.cx();
  check_due_reminders(cx3);
  EXPECT_EQ(e.host.said.back(), "Back to work!");
  EXPECT_EQ(e.state.reminders.reminders.back().kind, ReminderKind::Work);
  EXPECT_EQ(e.block.reminders.back().kind, "work");
}

TEST(Reminders, HourlyNudgesHalfAnHourApart) {
  Engine e;
  // Starting from zero makes the run-clock values below the plain offsets: nudge 0 speaks at 1800
  // and nudge 1 at 3600, so with both switched on they do not fall together.
  e.run_clock = 0;
  auto cx = e.cx();
  set_health_nudge(cx, 0, true);
  set_health_nudge(cx, 1, true);
  e.run_clock = 1800;
  auto at30 = e.cx();
  check_due_reminders(at30);
  ASSERT_EQ(e.host.said.size(), 1u);
  EXPECT_EQ(e.host.said[0], "Stand up and stretch!");
  e.run_clock = 3600;
  auto at60 = e.cx();
  check_due_reminders(at60);
  EXPECT_EQ(e.host.said.back(), "Drink some water!");
  // Exactly two lines: nudge 0 does not speak again at the full hour.
  EXPECT_EQ(e.host.said.size(), 2u);
}

// The limit is 3 hours, inclusive: 10800 s late still fires, 10801 s is only mentioned. Restoring
// speaks the missed list at once, while the late ones go back among the live reminders and wait
// for the next pass.
TEST(Reminders, MissedWhileClosed) {
  Engine e;
  // 09:00 now; saved reminders from the last run.
  e.block.reminders = {
      {kWednesday9am - 7200, "plain", "Time to stretch!"},           // 2 hours late: fires with its time
      {kWednesday9am - 10800, "plain", "Time to edge!"},             // exactly 3 hours: still fires
      {kWednesday9am - 10801, "plain", "Time to call Mom!!"},        // listed only
      {kWednesday9am - 5 * 3600, "plain", "Time to pay rent!"},      // listed only
      {kWednesday9am - 60, "work", "Break time!"},                   // ran out: dropped
      {kWednesday9am + 300, "break", "Back to work!"},               // still running
      {kWednesday9am + 60, "weird", "?"},                            // unknown kind: dropped
  };
  auto cx = e.cx();
  restore_saved_reminders(cx);
  EXPECT_TRUE(e.state.reminders.reminders_restored);
  ASSERT_EQ(e.host.said.size(), 1u);
  // One sentence covers both, in the order they were saved. Closing exclamation marks are cut, so
  // "Mom!!" reads "Mom" before its time, and 10801 s before 09:00 is 5:59:59, shown as 5:59 am.
  EXPECT_EQ(e.host.said[0],
            "While I was closed, I missed some reminders: Time to call Mom (5:59 am); Time to pay rent (4:00 am).");
  auto& live = e.state.reminders.reminders;
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0].text, "Time to stretch! (That was for 7:00 am, while I was closed.)");
  EXPECT_EQ(live[1].text, "Time to edge! (That was for 6:00 am, while I was closed.)");
  EXPECT_EQ(live[2].kind, ReminderKind::Break);
  EXPECT_FLOAT_EQ(live[2].end - live[2].start, 300);
  // The saved lines are cut down to match the live reminders, so the listed and dropped ones do
  // not come up again at the next start.
  EXPECT_EQ(e.block.reminders.size(), 3u);
  check_due_reminders(cx);
  EXPECT_EQ(e.host.said.back(), "Time to stretch! (That was for 7:00 am, while I was closed.)");

  // One missed reminder gets the singular wording, and an empty list gives an empty string, so
  // there is nothing to say.
  EXPECT_EQ(missed_reminders_line({"Time to x (1:00 pm)"}), "While I was closed, I missed a reminder: Time to x (1:00 pm).");
  EXPECT_EQ(missed_reminders_line({}), "");
}

// Cancelling goes from the exact to the loose: the length the timer was set for, then the time
// left, then words in its text. When nothing fits, the reply lists the reminders and cancels none.
TEST(Reminders, CancelByLengthTimeLeftWordsOrAll) {
  Engine e;
  auto cx = e.cx();
  add_reminder(cx, "tea", 600);
  add_reminder(cx, "laundry", 1500);
  cancel_timer(cx, 600);
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Time to tea!");
  EXPECT_EQ(e.state.chat.cards.back().title, "Reminder cancelled");
  // No length matches: the time left decides, within a minute.
  add_reminder(cx, "pasta", 540);
  cancel_timer(cx, 600);
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Time to pasta!");
  add_reminder(cx, "rice", 480);
  cancel_timer(cx, 600);
  // rfind with position 0 tests only the start of the line, and a result of 0 means it begins this
  // way; the list that follows is left open.
  EXPECT_EQ(e.host.said.back().rfind("I couldn't find a timer for 10 minutes. Your reminders: ", 0), 0u);

  // With several left, an empty request cancels nothing and asks which. The list goes by due time:
  // rice at 9:08 comes before laundry at 9:25, though laundry was added first.
  cancel_reminder(cx, "");
  EXPECT_EQ(e.host.said.back(),
            "Which one? Your reminders: Time to rice! (today at 9:08 am); Time to laundry! (today at 9:25 am). (Or say "
            "\"cancel all reminders\".)");
  EXPECT_EQ(e.host.said.back().find(".!"), std::string::npos) << "no stray mark after the list's full stop";
  cancel_reminder(cx, "the laundry");
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Time to laundry!");
  cancel_reminder(cx, "the reminder");  // only filler words, one reminder left
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Time to rice!");
  cancel_reminder(cx, "");
  EXPECT_EQ(e.host.said.back(), "You don't have any reminders to cancel.");
  add_reminder(cx, "a", 60);
  // "work timer" names that one kind. The only reminder left is a plain one, and it must not be
  // cancelled in its place.
  cancel_reminder(cx, "work timer");
  EXPECT_EQ(e.host.said.back(), "There's no work timer running.");
  cancel_reminder(cx, "dentist");
  EXPECT_EQ(e.host.said.back(), "I couldn't find a reminder about \"dentist\". One reminder: Time to a! (today at 9:01 am).");
  add_reminder(cx, "b", 60);
  add_reminder(cx, "c", 60);
  cancel_all_reminders(cx);
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled 3 reminders.");
  EXPECT_EQ(e.state.chat.cards.back().title, "3 reminders cancelled");
  EXPECT_EQ(e.state.chat.cards.back().detail, "Time to a! · Time to b! · Time to c!");
  // Undo puts the three back.
  auto undo = *e.state.chat.cards.back().undo;
  apply_card_undo(cx, undo);
  EXPECT_EQ(e.state.reminders.reminders.size(), 3u);
  // The saved lines must come back along with the live ones, or the restored reminders would be
  // lost at the next start.
  EXPECT_EQ(e.block.reminders.size(), 3u);
}

// Snoozing works on the reminder that fired last. Before one has fired there is nothing to repeat,
// and the call only says so.
TEST(Reminders, CancelWorkTimerAndSnooze) {
  Engine e;
  auto cx = e.cx();
  EXPECT_EQ(snooze_reminder(cx, 600), "There's no reminder to snooze.");
  start_work_timer(cx);
  cancel_reminder(cx, "work timer");
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Work timer: break time");
  fire_due_reminders(cx, "Drink some water!", {});
  // 30 seconds is spoken as 1 minute, not rounded down to 0.
  EXPECT_EQ(snooze_reminder(cx, 30), "Okay, I'll remind you again in 1 minutes.");
  // A second snooze after the same firing is accepted too: the text is still remembered.
  EXPECT_EQ(snooze_reminder(cx, 600), "Okay, I'll remind you again in 10 minutes.");
  // The spoken text is reused as it was, with no "Time to" put in front; it is due 600 s from the
  // present wall time.
  EXPECT_EQ(e.state.reminders.reminders.back().text, "Drink some water!");
  EXPECT_EQ(e.state.reminders.reminders.back().due, kWednesday9am + 600);
}

TEST(Reminders, ListLinesOrderedByDue) {
  Engine e;
  auto cx = e.cx();
  EXPECT_EQ(list_reminders_reply({}, e.clock), "You don't have any reminders. Try \"remind me in 20 minutes to stretch\".");
  // Added out of order, so the reply has to sort. 20 hours after 09:00 is 5:00 tomorrow, 29 s is
  // still 9:00 today, and three days on needs a weekday and a date.
  add_reminder(cx, "late", 20 * 3600);
  add_reminder(cx, "soon", 29);
  add_reminder(cx, "far", 3 * 86400);
  EXPECT_EQ(list_reminders_reply(e.state.reminders.reminders, e.clock),
            "Your reminders: Time to soon! (today at 9:00 am); Time to late! (tomorrow at 5:00 am); Time to far! (sat "
            "jan 10 at 9:00 am).");
  // Past five, the count and the three soonest.
  for (int i = 0; i < 7; ++i) add_reminder(cx, "later " + std::to_string(i), 4 * 86400 + 3600.0f * static_cast<float>(i));
  EXPECT_EQ(list_reminders_reply(e.state.reminders.reminders, e.clock),
            "You have 10 reminders; the first three are Time to soon! (today at 9:00 am); Time to late! (tomorrow at "
            "5:00 am); Time to far! (sat jan 10 at 9:00 am) \u2014 the Tasks page has them all.");
  // A due time too large to turn into a date gives an empty description instead of a made-up one.
  Reminder broken{"x", INT64_MAX, 0, 0, ReminderKind::Plain};
  EXPECT_EQ(describe_due_time(broken, e.clock).second, "");
}

}  // namespace
}  // namespace zeppik::chat
