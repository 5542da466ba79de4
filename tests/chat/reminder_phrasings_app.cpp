// Reminders as people phrase them, typed into the app's own chat host: the reminder's text and the seconds until
// it fires, a time that cannot be said so, and the reminder set by the real passes.
#include <gtest/gtest.h>

#include "tests/chat/named_requests_fixture.h"

namespace zeppik {
namespace {

using namespace named_requests;

// A reply that says this line and sets nothing.
Want refuses(std::string line) {
  // The lambda takes its own copy of the line, because it is kept in the returned Want and runs
  // after this call has ended. Both halves must hold: the right words with a command beside them
  // would still fail.
  return {[line](const BrainReply& b) { return b.commands.empty() && b.reply == line; }, "only \"" + line + "\""};
}

// Wednesday 7 January 2026, 09:00 UTC.
TEST_F(NamedRequests, RemindersAsPeoplePhraseThem) {
  // Seconds are counted from 09:00, and a bare hour means the next time the clock shows it.
  // Quarter to nine has just gone, so it becomes 20:45, 11 h 45 min away: 42300. The vaguer words
  // have fixed values: "a few" is 3 minutes, a bare "in 5" is minutes, afternoon is 15:00, tonight
  // 20:00, tomorrow evening 19:00. "Next wednesday", said on a Wednesday, is a week on: 7 days and
  // 3 hours to noon give 615600.
  const std::vector<Row> rows = {
      {"clock words", "remind me at twenty past three to ring the vet", reminder("ring the vet", 22800)},
      {"clock words", "remind me to ring the vet at twenty past three", reminder("ring the vet", 22800)},
      {"clock words", "Remind me at quarter to nine to call dad", reminder("call dad", 42300)},
      {"clock words", "remind me at half past ten to stretch", reminder("stretch", 5400)},
      {"clock words", "remind me at half eight to feed the cat", reminder("feed the cat", 41400)},
      {"clock words", "remind me at ten to five to leave", reminder("leave", 28200)},
      {"clock words", "remind me at six o'clock to cook", reminder("cook", 32400)},
      {"clock words", "remind me at noon to eat", reminder("eat", 10800)},
      {"clock words", "remind me at midnight to lock up", reminder("lock up", 54000)},
      {"clock words", "nudge me at quarter past four to call", reminder("call", 26100)},
      {"clock words", "set a reminder for twenty past three to ring the vet", reminder("ring the vet", 22800)},
      {"amounts", "in 5 remind me to take the cake out", reminder("take the cake out", 300)},
      {"amounts", "remind me to take the cake out in 5", reminder("take the cake out", 300)},
      {"amounts", "remind me in a couple of hours to call mum", reminder("call mum", 7200)},
      {"amounts", "remind me in a few minutes to check the oven", reminder("check the oven", 180)},
      {"amounts", "remind me in two and a half hours to leave", reminder("leave", 9000)},
      {"amounts", "remind me in 45 secs to flip the pancake", reminder("flip the pancake", 45)},
      {"parts of the day", "remind me this afternoon to call the bank", reminder("call the bank", 21600)},
      {"parts of the day", "remind me tonight to take the bins out", reminder("take the bins out", 39600)},
      {"parts of the day", "remind me 2nite at 8 to call sam", reminder("call sam", 39600)},
      {"parts of the day", "remind me tomorrow evening to call the plumber", reminder("call the plumber", 122400)},
      {"parts of the day", "remind me to call the plumber tomorrow evening thanks", reminder("call the plumber", 122400)},
      {"parts of the day", "remind me monday night to pay rent", reminder("pay rent", 471600)},
      {"days", "remind me next wednesday at noon to see the dentist", reminder("see the dentist", 615600)},
      {"days", "remind me tmrw at 9am to pay rent", reminder("pay rent", 86400)},
      {"politeness", "remind me to water the plants at 6pm please", reminder("water the plants", 32400)},
      {"politeness", "remind me in 10 minutes to move the laundry thank you", reminder("move the laundry", 600)},
      {"politeness", "remind me at 5pm to call mum pls", reminder("call mum", 28800)},
      {"repeats", "remind me every friday at 5 to put the bins out", arm<cmd::AddTodo>("AddTodo (a repeating to-do)")},
      {"repeats", "remind me every weekday at 7:30 to take my pills", arm<cmd::AddTodo>("AddTodo (a repeating to-do)")},
      {"impossible", "remind me at 25:00 to call mum", refuses("There's no 25:00 on the clock!")},
      {"impossible", "remind me on the 30th of february to pay", refuses("February has no 30th.")},
      {"impossible", "remind me in -5 minutes to call", refuses("I can't set a reminder in the past.")},
      {"unreadable", "remind me later to call mum", refuses("When should I remind you?")},
      {"unreadable", "remind me at some point to book the dentist", refuses("When should I remind you?")},
  };
  run(rows, "reminders as people phrase them");
}

// Typed and carried out by the app's passes: the reminder is live with its text and its time, or nothing is set.
TEST_F(NamedRequests, AReminderSaidInClockWordsIsSetByThePasses) {
  // Sends one message and then lets the app run, so that by the time it returns the reply has been
  // written and its command carried out.
  const auto send = [&](const std::string& text) {
    {
      // The inner block ends the ChatCall before the first frame runs, so the passes do not work
      // while the call is still open.
      ChatCall call(*app);
      chat::send_chat_text(call.cx, text);
    }
    // 60 steps of 0.1 make 6 seconds of app time for each message; with too few the checks below
    // would read the state before the reply has come.
    for (int i = 0; i < 60; ++i) frame(0.1f);
  };
  send("remind me at twenty past three to ring the vet");
  // A reference, not a copy: the size check after the three refused messages has to see the list
  // as it is then.
  const auto& list = app->chat_side->engine.reminders.reminders;
  // An assert, because list[0] is read next and an empty list must stop the test here.
  ASSERT_EQ(list.size(), 1u);
  // The table above expects the bare "ring the vet"; the stored reminder has already been wrapped
  // into the sentence that will be spoken.
  EXPECT_EQ(list[0].text, "Time to ring the vet!");
  // Due at 15:20; the reply (and with it the command) comes a moment after the message was read.
  EXPECT_NEAR(static_cast<double>(list[0].due), static_cast<double>(kWednesday9am + 22800), 8.0);
  // Three kinds of refusal in a row: an hour that does not exist, a day that does not exist, and a
  // time too vague to use. Each runs its own frames, so each gets its reply before the next is
  // typed.
  send("remind me at 25:00 to call mum");
  send("remind me on the 30th of february to pay");
  send("remind me later to call mum");
  EXPECT_EQ(list.size(), 1u) << "nothing set for an impossible or unreadable time";
  // The transcript also holds the typed messages and the first reminder's reply, so the three
  // refusals are looked for anywhere in it and in no fixed order.
  bool no_clock = false, no_day = false, when = false;
  for (const auto& l : app->chat_side->engine.chat.transcript) {
    no_clock = no_clock || l.text == "There's no 25:00 on the clock!";
    no_day = no_day || l.text == "February has no 30th.";
    when = when || l.text == "When should I remind you?";
  }
  EXPECT_TRUE(no_clock && no_day && when);
}

}  // namespace
}  // namespace zeppik
