// The phrase suite: typed messages and what the reply brain answers, with a fixed clock, zone and seed.
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/brain.h"
#include "src/chat/talk_desk.h"
#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_outfit.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_sticky.h"
#include "src/chat/talk_windows.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

// One table entry: a message and what a brain in its starting state must answer. The reply pins
// the wording and the commands pin the effect, so a message that reaches the wrong step is caught
// even when the two steps talk alike.
struct Row {
  const char* message;
  // Held as a bare pointer, so the text must outlive the run_rows call. String literals do so by
  // themselves; a temporary string does only while it is built inside the call's own argument.
  const char* reply;  // exact, or a part of it when `part` is set
  // Compared as a whole: number, order and every compared field must match. An empty list is a
  // real expectation too, namely that the message is answered with talk alone.
  std::vector<Command> commands;
  // Used where the reply is long or its tail does not matter. The check is a plain substring
  // search, so the expected text should be distinctive: "36" would also be found in "136", and an
  // empty text would match every reply.
  bool part = false;
};

// Helper for failure messages. It lists command names without their values, so a wrong duration or
// task text does not show here; two lists that differ only in values look the same.
std::string show(const std::vector<Command>& cs) {
  std::string out;
  for (auto& c : cs) out += std::string(command_name(c)) + " ";
  return out;
}

// Runs each row as its own conversation. The checks are EXPECT rather than ASSERT, so one wrong
// row does not hide the rows after it, and each failure carries the message because the reported
// source position is the same for the whole table.
void run_rows(const std::vector<Row>& rows) {
  for (const auto& row : rows) {
    // A new Engine for each row, inside the loop on purpose: state, clock and random generator
    // start over, so rows can be added, removed or reordered without changing what the others get.
    // Sharing one would let an earlier message alter a later answer, first of all in the rows that
    // depend on chance.
    Engine e;
    auto cx = e.cx();
    BrainReply b = think_reply(cx, row.message);
    if (row.part) EXPECT_NE(b.reply.find(row.reply), std::string::npos) << row.message << " -> " << b.reply;
    else EXPECT_EQ(b.reply, row.reply) << row.message;
    // The commands are checked even if the reply was wrong, which helps to tell a changed wording
    // from a message taken by another step.
    EXPECT_EQ(b.commands, row.commands) << row.message << " gave " << show(b.commands);
  }
}

// Durations are in seconds: "an hour and a half" and "1.5 hours" both give 5400. A bare number
// counts as minutes, so "timer 5" is 300, and "1:30" is hours and minutes, 5400. "0:75" is no
// valid time, and "timer 2000" would be 120000 seconds, past the one-day limit of 86400; both fall
// through to small talk with no command. Thirty hours spelled out gets an explanation instead,
// also without a command.
TEST(PhraseSuite, RemindersAndTimers) {
  // The rows also fix which words become the task. In "call 2 people in 5 minutes" only the 5 is
  // the duration, and the 2 stays in the text. With no task given, the text is "Time's up!".
  // "Drink water" without a time switches on the hourly nudge, while the same task with "in 10
  // minutes" is an ordinary one-off reminder of 600 seconds.
  run_rows({
      {"remind me to stretch in 20 minutes", "Got it! I'll remind you in 20 minutes.", {cmd::AddReminder{"stretch", 1200}}},
      {"Please set me a reminder for an hour to stretch", "Got it! I'll remind you in 1 hour.", {cmd::AddReminder{"stretch", 3600}}},
      {"remind me in 20 minutes", "Got it! I'll remind you in 20 minutes.", {cmd::AddReminder{"Time's up!", 1200}}},
      {"wake me up in an hour", "Got it! I'll remind you in 1 hour.", {cmd::AddReminder{"wake up", 3600}}},
      {"hey, hey zeppik, please set a timer for 5 minutes", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"Time's up!", 300}}},
      {"set a timer for 10 minutes", "Got it! I'll remind you in 10 minutes.", {cmd::AddReminder{"Time's up!", 600}}},
      {"timer 5", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"Time's up!", 300}}},
      {"timer for 5", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"Time's up!", 300}}},
      {"timer 2000", "Ooh, timer! Tell me more.", {}},
      {"set a timer for 1:30", "Got it! I'll remind you in 1 hour 30 minutes.", {cmd::AddReminder{"Time's up!", 5400}}},
      {"timer for 0:75", "Ooh, timer! Tell me more.", {}},
      {"remind me to call 2 people in 5 minutes", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"call 2 people", 300}}},
      {"remind me in 1 hour and 30 minutes to stand up", "Got it! I'll remind you in 1 hour 30 minutes.", {cmd::AddReminder{"stand up", 5400}}},
      {"remind me in an hour and a half to eat", "Got it! I'll remind you in 1 hour 30 minutes.", {cmd::AddReminder{"eat", 5400}}},
      {"remind me in 1.5 hours to stretch", "Got it! I'll remind you in 1 hour 30 minutes.", {cmd::AddReminder{"stretch", 5400}}},
      {"remind me in 90s to check the oven", "Got it! I'll remind you in 1 minute 30 seconds.", {cmd::AddReminder{"check the oven", 90}}},
      {"remind me about my reminders in 5 minutes", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"my reminders", 300}}},
      {"remind me to drink water", "I'll remind you to drink water every hour.", {cmd::SetHealthNudge{0, true}}},
      {"remind me to take a break", "I'll remind you to stand up and stretch every hour.", {cmd::SetHealthNudge{1, true}}},
      {"remind me to drink water in 10 minutes", "Got it! I'll remind you in 10 minutes.", {cmd::AddReminder{"drink water", 600}}},
      {"stop the water reminders", "Okay, no more of those reminders.", {cmd::SetHealthNudge{0, false}}},
      {"start a pomodoro", "Work timer started: 25 minutes of focus. I'll tell you when it's break time!", {cmd::StartWorkTimer{}}},
      {"start a work timer for 50 minutes", "Work timer started: 25 minutes of focus. I'll tell you when it's break time!", {cmd::StartWorkTimer{}}},
      {"what reminders do i have", "Let me check...", {cmd::ListReminders{}}},
      {"set a timer for 30 hours",
       "I can set a timer for up to a day. For later than that, put it on your list with a day: \"add renew passport "
       "saturday 9am to my list\".",
       {}},
  });
}

// Clock times become seconds from now, with the last field set to true. 5 pm is 8 hours ahead, so
// 8 * 3600; a time already past today rolls over to tomorrow, so 7 am is 22 hours ahead and 8:30
// is 23.5. A bare "5" is taken as 5 pm, yet "wake me at 8:30" stays in the morning although 8:30
// pm would come sooner.
TEST(PhraseSuite, ClockTimes) {
  // It is 9:00 am.
  run_rows({
      {"remind me at 5pm to call mom", "Okay! I'll let you know at 5:00 pm.", {cmd::AddReminder{"call mom", 8 * 3600, true}}},
      {"remind me to call mom at 5pm today", "Okay! I'll let you know at 5:00 pm.", {cmd::AddReminder{"call mom", 8 * 3600, true}}},
      {"set a reminder for 5pm to call mom", "Okay! I'll let you know at 5:00 pm.", {cmd::AddReminder{"call mom", 8 * 3600, true}}},
      {"remind me at 5: call mom", "Okay! I'll let you know at 5:00 pm.", {cmd::AddReminder{"call mom", 8 * 3600, true}}},
      {"set an alarm at 7 am", "Okay! I'll let you know at 7:00 am.", {cmd::AddReminder{"Time's up!", 22 * 3600, true}}},
      {"wake me at 8:30", "Okay! I'll let you know at 8:30 am.", {cmd::AddReminder{"Time's up!", 23.5f * 3600, true}}},
      {"remind me at noon to eat lunch", "Okay! I'll let you know at 12:00 pm.", {cmd::AddReminder{"eat lunch", 3 * 3600, true}}},
      {"remind me to water the plants at 6pm", "Okay! I'll let you know at 6:00 pm.", {cmd::AddReminder{"water the plants", 9 * 3600, true}}},
      {"remind me at 9 tonight to lock the door", "Okay! I'll let you know at 9:00 pm.", {cmd::AddReminder{"lock the door", 12 * 3600, true}}},
  });
}

// A duration in the request selects a timer by its length, on either side of the word: "the 5
// minute timer" and "the timer for 5 minutes" both give 300. Words after "reminder to" select by
// text instead, and the plural forms cancel everything.
TEST(PhraseSuite, CancelAndSnoozeRequests) {
  // The 30 hour row gives 108000 seconds. The one-day limit that applies when a timer is set is
  // not applied when one is cancelled.
  run_rows({
      {"cancel all reminders", "", {cmd::CancelAllReminders{}}},
      {"cancel my timers", "", {cmd::CancelAllReminders{}}},
      {"cancel the 5 minute timer", "", {cmd::CancelTimer{300}}},
      {"cancel the timer for 5 minutes", "", {cmd::CancelTimer{300}}},
      {"cancel my reminder to call mom", "", {cmd::CancelReminder{"call mom"}}},
      {"cancel the timer", "", {cmd::CancelReminder{""}}},
      {"stop the work timer", "", {cmd::CancelReminder{"work timer"}}},
      {"cancel the 30 hour timer", "", {cmd::CancelTimer{30 * 3600}}},
  });
}

// The day and repeat words stay inside the task text passed on in the command, while the reply
// shows them parsed: "call the bank friday" is answered as "call the bank (Fri)". A day that
// follows "to my list" is appended after a full stop, as in "call mom. tomorrow". "Remind me" with
// a day but no hour goes to the list and the morning briefing; with an hour it becomes a timed
// reminder. Tomorrow at 9:00 is exactly 86400 seconds away because the clock stands at 9:00.
TEST(PhraseSuite, ToDosWithDatesAndRepeats) {
  // Wednesday 7 January.
  run_rows({
      {"add task buy milk", "Added to your list: buy milk.", {cmd::AddTodo{"buy milk"}}},
      {"please add task the milk!", "Added to your list: milk.", {cmd::AddTodo{"milk"}}},
      {"add pay rent to my list", "Added to your list: pay rent.", {cmd::AddTodo{"pay rent"}}},
      {"add pay rent to the list please", "Added to your list: pay rent.", {cmd::AddTodo{"pay rent"}}},
      {"add eggs to my to-do list", "Added to your list: eggs.", {cmd::AddTodo{"eggs"}}},
      {"add call mom to my to-do list tomorrow", "Added to your list: call mom (tomorrow).", {cmd::AddTodo{"call mom. tomorrow"}}},
      {"todo: call the bank friday", "Added to your list: call the bank (Fri).", {cmd::AddTodo{"call the bank friday"}}},
      {"add standup every weekday 9:30am to my list", "Added to your list: standup (every weekday, next today at 9:30 am).",
       {cmd::AddTodo{"standup every weekday 9:30am"}}},
      {"add pay rent monthly to my list", "Added to your list: pay rent (every month, next today).", {cmd::AddTodo{"pay rent monthly"}}},
      {"remind me to water the plants", "I'll put that on your list: water the plants.", {cmd::AddTodo{"water the plants"}}},
      {"remind me to renew my passport on saturday",
       "Added to your list: renew my passport (Sat). I'll bring it up in your morning briefing.",
       {cmd::AddTodo{"renew my passport on saturday"}}},
      {"remind me tomorrow at 9am to call the bank", "Okay! I'll remind you tomorrow at 9:00 am.",
       {cmd::AddReminder{"call the bank", 86400, true}}},
      {"remind me every monday to take out the bins",
       "Added to your list: take out the bins (every Monday, next Mon). I'll bring it up in your morning briefing.",
       {cmd::AddTodo{"every monday to take out the bins"}}},
  });
}

// The text handed on is trimmed, but differently for each verb. Ticking off and forgetting drop
// "the" or "my" and the final full stop, so "the laundry." becomes "laundry", while "#3" keeps its
// sign. Notes lose the lead-in and the closing "!" but keep their own article, as in "the wifi is
// in the kitchen".
TEST(PhraseSuite, TickingOffListingAndNotes) {
  // The bank pin row must yield OpenVault and no AddNote, so that the number never lands among the
  // plain notes. Its expected reply points into a temporary string that lives until this call
  // ends; moving the table into a named variable would leave that pointer dangling.
  run_rows({
      {"what's due today", "Let me check...", {cmd::DueSoon{}}},
      {"please what's due today", "Let me check...", {cmd::DueSoon{}}},
      {"show my list", "Let me check...", {cmd::ListTodos{}}},
      {"ok done with 2", "Let me tick that off...", {cmd::TickOffTodo{"2"}}},
      {"done with #3", "Let me tick that off...", {cmd::TickOffTodo{"#3"}}},
      {"done with the laundry.", "Let me tick that off...", {cmd::TickOffTodo{"laundry"}}},
      {"i finished my taxes", "Let me tick that off...", {cmd::TickOffTodo{"taxes"}}},
      // Nothing to tick off: the reflective last resort answers.
      {"i'm done with it", "How long have you been done with it?", {}},
      {"i did nothing", "Ooh, nothing! Tell me more.", {}},
      {"remember that the dentist is on tuesday", "Got it, I'll remember that.", {cmd::AddNote{"the dentist is on tuesday"}}},
      {"note: parking on level 3!", "Got it, I'll remember that.", {cmd::AddNote{"parking on level 3"}}},
      {"jot down the wifi is in the kitchen", "Got it, I'll remember that.", {cmd::AddNote{"the wifi is in the kitchen"}}},
      {"what do you remember", "Here's what I remember:", {cmd::ListNotes{}}},
      {"forget the dentist", "Okay, forgetting that.", {cmd::ForgetNote{"dentist"}}},
      {"make a note my bank pin is 4321", std::string(kSecretLine).c_str(), {cmd::OpenVault{}}},
  });
}

// Multiplication binds tighter than addition, so 2 + 3 * 4 is 14 and not 20. Whole results are
// printed bare and others with two decimals, as in 2.50. These rows match only a part, leaving the
// words around the number free.
TEST(PhraseSuite, ArithmeticAndFallbacks) {
  // For things it cannot do, the brain must say so and issue no command, even where it suggests a
  // phrase that would work. The lullaby appears with and without "please" to show that the polite
  // word does not change the step that answers.
  run_rows({
      {"what is 12 times 3", "36", {}, true},
      {"2 + 3 * 4", "14", {}, true},
      {"what's 10 / 4", "2.50", {}, true},
      {"call mom", "I can't make calls. I can remind you to, though: say \"Remind me to call mom in 30 minutes\".", {}},
      {"please buy milk", "I can't buy, order or book things for you. I can put it on your list: say \"Add buy milk to my list\".", {}},
      {"what's the weather tomorrow", "I can't check the forecast", {}, true},
      {"search online for cats", "I can't look things up", {}, true},
      {"translate this", "I can't translate", {}, true},
      {"please sing a lullaby", "Twinkle twinkle little pixel", {cmd::PlayQuirk{9}, cmd::StartActivity{2, 2}}, true},
      {"sing a lullaby", "Twinkle twinkle little pixel", {cmd::PlayQuirk{9}, cmd::StartActivity{2, 2}}, true},
      // "like" and "you" make a compliment, even in a question.
      {"do you like pizza", "That made my day!", {}},
  });
}

// Misspelt keywords are repaired before the request is read: "remnd" and "minuts" still give a 300
// second reminder with the default text.
TEST(PhraseSuite, SpellingCorrectionAndSeparators) {
  // Joined requests run in the order spoken, under one lead-in: one wording for two parts, another
  // for three. The answers are not strung together: "Let me check..." appears once for two or
  // three listings, and after "cancel all reminders" the work timer's own line is left out, so the
  // reply ends with the lead-in and its trailing space.
  run_rows({
      {"remnd me in 5 minuts", "Got it! I'll remind you in 5 minutes.", {cmd::AddReminder{"Time's up!", 300}}},
      {"set a timr for 10 minutes", "Got it! I'll remind you in 10 minutes.", {cmd::AddReminder{"Time's up!", 600}}},
      {"list my reminders and show my list", "Okay! First that, then the other. Let me check...",
       {cmd::ListReminders{}, cmd::ListTodos{}}},
      {"what reminders do i have and show my list and what's due", "Okay! One thing at a time. Let me check...",
       {cmd::ListReminders{}, cmd::ListTodos{}, cmd::DueSoon{}}},
      {"cancel all reminders, then start a pomodoro", "Okay! First that, then the other. ",
       {cmd::CancelAllReminders{}, cmd::StartWorkTimer{}}},
      // A task request with " and " in it is answered whole, never split.
      {"remind me to stretch and drink water in 5 minutes", "Got it! I'll remind you in 5 minutes.",
       {cmd::AddReminder{"stretch and drink water", 300}}},
      {"add bread and butter to my list", "Added to your list: bread and butter.", {cmd::AddTodo{"bread and butter"}}},
  });
}

// Builds the expected order for a saved-setup request. Fields not set here keep their defaults,
// and the comparison relies on the brain leaving them alone as well. minimise_others is false for
// saving and true for "switch to".
WindowOrder setup_order(SetupOrder::Kind k, std::string name, bool minimise_others = false) {
  WindowOrder o;
  o.kind = WindowKind::Setups;
  o.setup = SetupOrder{k, std::move(name), minimise_others};
  return o;
}
// Expected order for closing an app. Leaving out the weapon means the message named none: "close
// safari" expects kNoWeapon, while "close safari with the rifle" expects 2.
ShootOrder shoot_at(std::string target, std::uint8_t weapon = kNoWeapon) {
  ShootOrder o;
  o.target = std::move(target);
  o.weapon = weapon;
  return o;
}

// Each phrase family answers through the chat entry at its place in the chain.
TEST(PhraseSuite, EveryFamilyIsReachable) {
  // Built by hand because setup_order always fills in the setup, which must stay unset for a
  // request to minimise all but one app.
  WindowOrder all_but;
  all_but.kind = WindowKind::MinimiseAllBut;
  all_but.app = "slack";
  // The lookup result is dereferenced unchecked, so "red" has to remain a known colour word;
  // without it this line fails before any row runs.
  const std::uint32_t red = pack_colour(*colour_word("red"));
  // The coin and the pizza-or-pasta rows rest on the fixed seed. An additional random draw made
  // before those answers can turn "Tails!" into the other side with nothing wrong in the phrase
  // matching, so look there first if only they fail. Amounts arrive converted: 2 hours awake is
  // 7200, 30 minutes of focus is 1800, and 10 miles is 16.09344 km, shown as 16.09.
  run_rows({
      // Modes and snoozing, before the timers.
      {"work mode", "", {cmd::SetMode{1}}},
      {"snooze it for 5 minutes", "", {cmd::SnoozeReminder{300}}},
      // Window setups, sticky notes, presenting, gadgets, weapons, windows, closing.
      {"save my windows as coding", "", {cmd::WindowSetups{setup_order(SetupOrder::Kind::SaveSetup, "coding")}}},
      {"stick a note: call the bank", "", {cmd::DeskItems{DeskItemsRequest{0, "Call the bank"}}}},
      {"I'm about to present", "", {cmd::Presentation{1}}},
      {"tidy my desktop", "", {cmd::Presentation{2}}},
      {"keep my mac awake for 2 hours", "", {cmd::MacJob{GadgetJob{1, 7200}}}},
      {"use the slingshot", "", {cmd::SetCloseWeapon{1}}},
      {"minimize everything except slack", "", {cmd::WindowSetups{all_but}}},
      {"close safari", "", {cmd::Shoot{shoot_at("safari")}}},
      // The day helpers: briefing, calendar, wellbeing, computer, files, stopwatch, sums of units, chance, water.
      {"morning briefing", "", {cmd::MorningBriefing{}}},
      {"wrap up my day", "", {cmd::WrapUp{}}},
      {"join the meeting", "", {cmd::OpenMeetingLink{}}},
      {"what's coming up", "Let me look...", {cmd::ComingUp{}}},
      {"turn on eye breaks", "Turning on eye breaks.", {cmd::SetHelperOption{"eye_breaks", true}}},
      {"volume up", "Done!", {cmd::SetSound{0, 0}}},
      {"dark mode", "Changing the lights!", {cmd::SetDarkMode{1}}},
      {"lock my screen", "Goodnight, screen!", {cmd::SleepDisplay{}}},
      {"open the second one", "Opening it!", {cmd::OpenFoundFile{2}}},
      {"open the downloads folder", "", {cmd::OpenFolder{"downloads"}}},
      {"find my tax return file.", "Searching for \"tax return\"...", {cmd::FindFile{"tax return"}}},
      {"start the stopwatch", "", {cmd::Stopwatch{0}}},
      {"convert 10 miles to km", "10 miles is about 16.09 km.", {}},
      {"flip a coin", "Tails!", {}},
      {"should i have pizza or pasta", "Hmm... I say pasta!", {}},
      {"i drank a glass of water", "", {cmd::LogWater{}}},
      // Lasso, homes, going home, quiet, focus, sound.
      {"lasso firefox", "", {cmd::Lasso{LassoOrder{"firefox", false}}}},
      {"lasso a window", "", {cmd::Lasso{LassoOrder{std::nullopt, false}}}},
      {"lasso xterm", "", {cmd::Lasso{LassoOrder{"xterm", false}}}},
      {"move to the tower", "", {cmd::SetHome{"tower"}}},
      {"Go home!", "", {cmd::GoHome{}}},
      {"quiet mode", "", {cmd::SetQuietMode{true}}},
      {"focus for 30 minutes", "Focus mode for 30 minutes. I'll stay quiet, and nudge you if you wander off.",
       {cmd::StartFocus{1800}}},
      {"mute", "Shh... I'll be quiet.", {cmd::SetTalking{false}}},
      // Companion, pets, outfits, small acts.
      {"fly", "Wheee, across the screen!", {cmd::FlyAcross{}}},
      {"your name is Biscuit", "Biscuit? I love it! Call me Biscuit from now on.", {cmd::SetCharacterName{"Biscuit"}}},
      {"wear a red scarf", "Ooh, new clothes! How do I look?", {cmd::ChangeLook{LookChange{{{16, red}}}}}},
      {"how many steps today", "Ooh, let me check!", {cmd::SoFarSummary{}}},
      {"play tag", "Ooh, tag! Run!", {cmd::PlayTagWithFriend{}}},
      {"get a dog", "Look who's here!", {cmd::PetCommand{0}}},
      {"calm down", "Okay, I'll just walk nicely.", {cmd::SetCalm{false}}},
      {"be playful", "Yay! Time to be silly again.", {cmd::SetCalm{true}}},
      {"my name is Sam", "Nice to meet you, Sam! I'll remember that.", {cmd::SetUserName{"Sam"}}},
      {"go to your desk", "Time to get some work done.", {cmd::GoToDesk{true}}},
      // Games, sports, rides and weather (no catalogue lines here, so no line).
      {"go fishing", "", {cmd::PlayGame{4}}},
      {"play basketball", "", {cmd::PlaySport{0}}},
      {"what sports can you play", "I play basketball, soccer, golf and bowling", {}, true},
      {"make it rain", "", {cmd::StartWeather{3}}},
      {"stop the rain", "Weather's off.", {cmd::StopWeather{}}},
      {"open firefox", "Okay, let me find firefox in your apps.", {cmd::FetchDockApp{"firefox"}}},
      // The body and the small talk of the chain's last stretch.
      {"lift the window", "I'm strong, watch!", {cmd::LiftWindow{""}}},
      {"chase my mouse", "Meow! I mean... here I come!", {cmd::ChasePointer{}}},
      {"what dances do you know", "I know the Backslide, the Arm Shuffle and the groove!", {}, true},
      {"kick", "Kick!", {cmd::WindowKick{false}}},
      {"hop on the windows", "Hold on to your windows!", {cmd::HopWindows{}}},
      {"turn around", "Turning around!", {cmd::TurnAround{}}},
      {"what's your name", "I'm Zeppik. I live on your desktop!", {}},
      {"can you help?", "Mostly I help: reminders and timers", {}, true},
  });
}

// Where several steps could take a message, the earlier one does.
TEST(PhraseSuite, EarlierStepsWin) {
  // The command tells which step won, so reordering the chain shows up here. When a new step
  // listens for a word that another already uses, add a row for the phrase both could take.
  run_rows({
      {"fly kick", "Hi-yaaah!", {cmd::WindowKick{true}}},                       // the fly step leaves kicks alone
      {"dance on the bed", "Yawn... good night!", {cmd::StartActivity{1, 0}}},  // sleeping comes before the groove
      {"take a bow", "*bows deeply*", {cmd::StartActivity{31, 13}}},            // a gesture, not the bow weapon
      {"send the dog home", "Off you go home!", {cmd::PetCommand{2}}},          // the pet, not going home
      {"tell max to go home", "Aww, see you later, Max!", {cmd::FriendCommand{0}}},
      {"close safari with the rifle", "", {cmd::Shoot{shoot_at("safari", 2)}}}, // a close request keeps its weapon
      {"where's my cursor", "", {cmd::MacJob{GadgetJob{6, 0}}}},               // the gadget before the file search
      {"take the dog home", "Off you go home!", {cmd::PetCommand{2}}},         // the pet, not a new home
  });
}

// A saved setup's name is known to the clause reader, which reads setups before anything else.
TEST(PhraseSuite, SavedSetupsByName) {
  // A host that reports one saved setup, "coding"; everything else behaves as in the recording
  // host.
  struct Saved : testing::RecordingHost {
    std::vector<std::string> setup_names() const override { return {"coding"}; }
  };
  Engine e;
  Saved host;
  // Put together by hand instead of through cx(), so that the customised host takes the place of
  // the engine's usual one. The other parts still come from the engine, which must outlive the
  // context.
  ChatContext cx{e.state, e.block, e.rng, e.run_clock, e.clock, host};
  BrainReply b = think_reply(cx, "switch to coding");
  EXPECT_EQ(b.commands, (std::vector<Command>{cmd::WindowSetups{setup_order(SetupOrder::Kind::ApplySetup, "coding", true)}}));
  // The counter-check: the same sentence with a host that has no such setup. Without it the test
  // would also pass if any word after "switch to" were taken for a setup name.
  Engine plain;
  auto pcx = plain.cx();
  b = think_reply(pcx, "switch to coding");
  // Only window orders are inspected, and they must carry no setup. The message may be answered in
  // some other way, or with no command at all, so nothing more is pinned here.
  for (const auto& c : b.commands)
    if (const auto* w = c.as<cmd::WindowSetups>()) EXPECT_FALSE(w->request.setup) << "no setup is saved";
}

// The host's catalogues give the games and the weather their lines; the facts go on from one to the next.
TEST(PhraseSuite, CataloguesAndFacts) {
  // Minimal catalogues with a single line for games and a single one for weather. With one line to
  // pick from, the reply is certain whatever the random generator gives. The views point at string
  // literals, so they stay valid after the call.
  struct Lines final : PlayCatalogues {
    std::vector<std::string_view> game_lines(std::uint8_t) const override { return {"Fishing time!"}; }
    std::vector<std::string_view> sport_lines(std::uint8_t) const override { return {}; }
    std::vector<std::string_view> ride_lines(std::uint8_t) const override { return {}; }
    std::vector<std::string_view> weather_lines(std::uint8_t) const override { return {"Let it snow!"}; }
    bool fireworks_match(std::string_view, const Words&) const override { return false; }
    // Matches on the word list, so "let it snow" counts through its last word. The fireworks
    // matcher above refuses everything and cannot claim the message.
    bool snow_match(std::string_view, const Words& w) const override { return any_word_of(w, {"snow"}); }
    const std::vector<NamedFeature>& named_features() const override { return none_; }
    // Exists because named_features returns a reference, which needs an object that lives as long
    // as the catalogue. It stays empty.
    std::vector<NamedFeature> none_;
  };
  struct WithLines : testing::RecordingHost {
    Lines lines;
    // Hands out a reference to the member, so the catalogues live exactly as long as the host.
    const PlayCatalogues& play_catalogues() const override { return lines; }
  };
  Engine e;
  WithLines host;
  // One context serves all four messages below, unlike the tables, where each message starts
  // afresh. The fact check needs this continuity.
  ChatContext cx{e.state, e.block, e.rng, e.run_clock, e.clock, host};
  BrainReply b = think_reply(cx, "go fishing");
  EXPECT_EQ(b.reply, "Fishing time!");
  EXPECT_EQ(b.commands, (std::vector<Command>{cmd::PlayGame{4}}));
  b = think_reply(cx, "let it snow");
  EXPECT_EQ(b.reply, "Let it snow!");
  // ASSERT rather than EXPECT, because the next line indexes the first command and must not run on
  // an empty list.
  ASSERT_EQ(b.commands.size(), 1u);
  // Only the type is checked; the kind of weather in the command is left open.
  EXPECT_TRUE(b.commands[0].is<cmd::StartWeather>());

  std::string first = think_reply(cx, "tell me a fun fact").reply;
  // Has to go through the same context: the place in the sequence of facts is kept in the engine's
  // state, and a new engine would start from the beginning again.
  std::string second = think_reply(cx, "tell me a fun fact").reply;
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second);
  // Four messages have passed through this state but only two asked for a fact, so the count also
  // shows that the game and the weather leave it alone.
  EXPECT_EQ(e.state.chat.fact_counter, 2u);
}

}  // namespace
}  // namespace zeppik::chat
