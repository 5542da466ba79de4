// Everyday phrasings, typed the way people really type them (lower case, typos, no punctuation, British and
// American words, rambling requests), through the app's own chat host. The first table asks for something and must
// get exactly that; the second asks for nothing (refusals, questions about a thing, statements about the user, other
// people, the past and feelings) and must get a line back and no command at all; the last test holds two-message
// exchanges (taking the last thing back, asking about a running timer). The later tables are written the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "tests/chat/named_requests_fixture.h"

namespace zeppik {
namespace {

using namespace named_requests;
using named_requests::weather;  // the table's weather, not the app's weather namespace

using GK = chat::GadgetKind;
using DK = chat::DeskItemKind;
namespace A = acts::act;

// The clock of the fixture is Wednesday 7 January 2026, 09:00; these are seconds from then.
constexpr float kHour = 3600;
// Added to an hour offset for times on later days. "next wednesday at noon" is 7 * kDay + 3 *
// kHour, seven days on and three hours past 09:00. "tomorrow morning" runs from kDay - 3 * kHour
// to kDay + 2 * kHour, which is 06:00 to 11:00 on Thursday. A day is a flat 86400 seconds, so the
// sums leave no room for a clock change between the fixture's date and the due time.
constexpr float kDay = 86400;

// No command at all, and a line back.
Want nothing_done() {
  // Both halves count: a stray command fails the row, and so does silence. The wording of the
  // reply is not looked at, so a row that must also hear something particular uses says_any,
  // says_number or a matcher of its own.
  return {[](const BrainReply& b) { return b.commands.empty() && !b.reply.empty(); }, "no command and a reply"};
}

// The number stands in the text as a whole number: no digit (or decimal point and digit) right before or after it.
bool holds_number(const std::string& s, const std::string& n) {
  // A reply may hold bytes above 127, such as accented letters or curly quotes in UTF-8. Where
  // char is signed those are negative, and std::isdigit is undefined for a negative value other
  // than EOF, so the byte is made unsigned first.
  auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  // Tries each place where the number occurs, since an early hit may lie inside a longer number.
  // Looking for "12" in "112 is not 12", the hit at index 1 is refused because of the 1 before it,
  // and the search goes on from index 2 to the last word, which passes. Moving on by one
  // character, not by the length of n, lets overlapping hits be tried as well.
  for (std::size_t p = s.find(n); p != std::string::npos; p = s.find(n, p + 1)) {
    // True when the hit is the tail of a longer number. In "3.14" the 14 follows a point that has
    // a digit before it, so it is refused; in "It is .14" the point follows a space, so the hit
    // stands. The tests p > 0 and p > 1 come first in their conditions and keep the indexes from
    // running below the start of the string.
    const bool before = p > 0 && (digit(s[p - 1]) || (s[p - 1] == '.' && p > 1 && digit(s[p - 2])));
    const std::size_t e = p + n.size();
    // The same question on the right, where the end of a sentence needs care. "12.5" does not hold
    // 12, because a digit follows the point, but "That makes 12." does, because nothing follows
    // it. The comparisons with s.size() stand before the indexes they guard. A comma is not read
    // as part of a number, so a reply that wrote "1,760" would not hold "1760".
    const bool after = e < s.size() && (digit(s[e]) || (s[e] == '.' && e + 1 < s.size() && digit(s[e + 1])));
    if (!before && !after) return true;
  }
  // Reached when each hit was part of a longer number, and also when there was no hit at all.
  return false;
}

// An answer: no command, and the reply holds this number as a whole number.
Want says_number(std::string n) {
  // The number is captured by value, because the Want is stored in a table and called after this
  // function has returned. "how many days until christmas" wants 352, the days from 7 January to
  // 25 December; a reply with 1352 or 352.5 in it would not pass.
  return {[n](const BrainReply& b) { return b.commands.empty() && holds_number(b.reply, n); },
          "an answer holding the number " + n};
}
// An answer holding one of these numbers (where people use two systems of units, or round differently).
Want says_a_number(std::vector<std::string> ns) {
  // The description is put together before the return because it names each accepted number; the
  // lambda below keeps its own copy of the list for the check itself.
  std::string what = "an answer holding one of the numbers";
  for (const auto& n : ns) what += " " + n;
  // The list is captured by value for the same reason as the single number above: a reference to
  // the parameter would dangle by the time a row is run.
  return {[ns](const BrainReply& b) {
            // One match is enough. "what's 70kg in stone" lists both "11.02" and "11", because
            // holds_number refuses the 11 inside "11.02" and a rounded reply would not contain
            // "11.02". "how many pints in a litre" takes 1.76 for the imperial pint or 2.11 for
            // the US one. An empty list could match nothing, since std::any_of is false for an
            // empty range.
            return b.commands.empty() &&
                   std::any_of(ns.begin(), ns.end(), [&](const std::string& n) { return holds_number(b.reply, n); });
          },
          what};
}
// An answer holding one of these words.
Want says_any(std::vector<std::string> words) {
  // Words are looked for as bare text, unlike numbers: capitals count and the characters round a
  // hit do not. "welcome" is found in "You're welcome!", but "See you" is not found in "see you".
  // A new entry has to be spelled as the reply spells it.
  std::string what = "an answer holding one of";
  for (const auto& w : words) what += " \"" + w + "\"";
  return {[words](const BrainReply& b) {
            // The right word is no excuse for a command. "ty" must bring "welcome" or "Anytime"
            // and run nothing, and "danse" must bring the question whether dance was meant and no
            // dance.
            return b.commands.empty() && std::any_of(words.begin(), words.end(), [&](const std::string& w) {
                     // A plain substring search, so a short word can be met inside a longer one.
                     // Entries are best made long enough to belong to one kind of reply, such as
                     // "left on the timer".
                     return b.reply.find(w) != std::string::npos;
                   });
          },
          what};
}
// An answer holding all of these words.
Want says_all(std::vector<std::string> words) {
  // Serves answers made of parts. "what day is the 14th" needs both "Wednesday" and "14", so a
  // reply that only repeats the date or only names the day fails.
  std::string what = "an answer holding all of";
  for (const auto& w : words) what += " \"" + w + "\"";
  return {[words](const BrainReply& b) {
            // The order of the words in the reply does not matter. The list needs at least one
            // entry: std::all_of is true for an empty range, and then any reply without a command
            // would pass.
            return b.commands.empty() && std::all_of(words.begin(), words.end(), [&](const std::string& w) {
                     return b.reply.find(w) != std::string::npos;
                   });
          },
          what};
}
// The clock's time said (9:00), with at most a glance at the watch.
Want tells_time() {
  // The time is fixed because the fixture's clock stands at 09:00. The text is searched for bare,
  // so both "9:00 am" and "09:00" pass, however the line round it is worded.
  return {[](const BrainReply& b) {
            const bool glance_only =
                b.commands.empty() || (b.commands.size() == 1 && b.commands[0] == Command(cmd::StartActivity{26, 0}));
            // Saying the time is needed in either case. The one command let through is
            // StartActivity with exactly the values 26 and 0, compared as a whole; another
            // activity or a second command fails the row even when the time is right.
            return glance_only && b.reply.find("9:00") != std::string::npos;
          },
          "the time (9:00) and at most a glance at the watch"};
}
// A reminder with this text, due between these many seconds from now (a part of the day, "a few minutes").
Want reminder_between(std::string text, float lo, float hi) {
  // For words that leave the hour open. Counted from 09:00, "this afternoon" may fall 3 to 9 hours
  // on, 12:00 to 18:00; "this evening" 8 to 12 hours, 17:00 to 21:00; "monday night" five days and
  // 9 to 14 hours, 18:00 to 23:00 on the 12th; and "a few minutes" 120 to 600 seconds.
  return {[text, lo, hi](const BrainReply& b) {
            // Asking for the command as an AddReminder gives a pointer, null when it is of another
            // kind. The size is tested first, so commands[0] is never read from an empty list, and
            // a reply with two commands ends up null as well.
            const auto* r = b.commands.size() == 1 ? b.commands[0].as<cmd::AddReminder>() : nullptr;
            // The text must match exactly, so the words of time and the joining "to" have to be
            // gone: "remind me 2nite to text sarah" leaves "text sarah". Both ends of the window
            // are included.
            return r && r->text == text && r->seconds >= lo && r->seconds <= hi;
          },
          "AddReminder \"" + text + "\" due in " + std::to_string(static_cast<long>(lo)) + " to " +
              std::to_string(static_cast<long>(hi)) + " s"};
}
// The wording of the request must be gone from the text. "i should book a dentist appointment"
// leaves "book a dentist appointment", and "i should really take a break" leaves "take a break".
// In "need to buy milk, add it to my list" the "it" stands for the clause before it, so the item
// is "buy milk".
Want todo(std::string text) { return does(cmd::AddTodo{std::move(text)}); }
// Only the lead-in goes ("jot this down -", "make a note saying", "quick note:"); the rest is kept
// as typed. What the note says matters too: "the wifi code is on the router" is a note, while "the
// wifi code is 1234" holds the code itself and must open the vault instead.
Want note(std::string text) { return does(cmd::AddNote{std::move(text)}); }

// A to-do named by the user, without a leading "the " or "my ".
bool names_item(std::string text, const std::string& item) {
  // The text is a copy, so it can be cut here. rfind with position 0 only matches at the very
  // start, which makes it a test for a prefix. A lead is dropped only when the wanted item does
  // not begin with it: for the item "dentist", "the dentist" loses four characters and matches,
  // while for an item written "my keys" the "my " would stay.
  for (const char* lead : {"the ", "my "})
    if (text.rfind(lead, 0) == 0 && item.rfind(lead, 0) != 0) text.erase(0, std::string_view(lead).size());
  // After the cut the two must be equal. "dentist form" is not "dentist", so a command that names
  // a longer or shorter item fails.
  return text == item;
}
// Ticking this item off: the tick-off command for it, or a yes-or-no question about it.
Want ticks_off(std::string item) {
  // Two outcomes pass because the list may not hold the item under the words the user chose. The
  // character may send the command, or ask whether a certain item is meant. "cross milk off",
  // "milk is done" and "i've finished the report" are all held to the same rule.
  return {[item](const BrainReply& b) {
            // A single command of another kind falls through to the return below, which asks for
            // no commands and so gives false. Only a TickOffTodo is judged by its text.
            if (b.commands.size() == 1)
              if (const auto* t = b.commands[0].as<cmd::TickOffTodo>()) return names_item(t->text, item);
            // The question has to carry the "(yes or no)" mark and the item itself. A reply that
            // only asks which to-do is meant, without naming it, does not pass.
            return b.commands.empty() && b.reply.find("(yes or no)") != std::string::npos &&
                   b.reply.find(item) != std::string::npos;
          },
          "TickOffTodo \"" + item + "\" (or a yes-or-no question about it)"};
}
// Removing this item from the list: the question first, nothing removed yet.
Want asks_to_remove(std::string item) {
  // Removing is held to a stricter rule than ticking off: a TickOffTodo may come at once, but here
  // a command of any kind fails the row. The question is the only outcome that passes.
  return {[item](const BrainReply& b) {
            // Three pieces are looked for separately, so the words between them may change. The
            // capital in "Remove" counts, and the item must be named so that the user can see what
            // a yes would take away.
            return b.commands.empty() && b.reply.find("Remove") != std::string::npos &&
                   b.reply.find(item) != std::string::npos && b.reply.find("(yes or no)") != std::string::npos;
          },
          "\"Remove \"" + item + "\" from your list? (yes or no)\" and no command"};
}
// The list read out (the list itself, what is due, or the day's plan).
Want lists_todos() {
  // Three commands read to-dos out in some form, and the phrasings do not settle which one is
  // best. "what do i have on today" may bring what is due or the day's plan, while "show me my to
  // do list" points to the list itself; each of the three is accepted for each row.
  return {[](const BrainReply& b) {
            // Only the kind of the command is tested, not its contents, and there must be just
            // one: a list together with a briefing would say the same things twice.
            return b.commands.size() == 1 && (b.commands[0].as<cmd::ListTodos>() || b.commands[0].as<cmd::DueSoon>() ||
                                              b.commands[0].as<cmd::MorningBriefing>());
          },
          "ListTodos (or DueSoon, MorningBriefing)"};
}
// A trip of any kind.
Want any_trip() {
  // For phrases that name no way of travelling, such as "lets go on holiday" or "go to the beach".
  // Where the words do settle it, the rows use trip with a number: a drive is 0, a flight 1, a
  // swim 2 and a balloon 3.
  return {[](const BrainReply& b) {
            const auto* s = b.commands.size() == 1 ? b.commands[0].as<cmd::StartAct>() : nullptr;
            // The act must be the trip. Another StartAct, such as the magic show, has the same
            // command type and would slip through without this comparison.
            return s && s->act == A::trip;
          },
          "a trip (StartAct trip, any kind)"};
}
// The sound of the computer with this action (0 louder, 1 quieter, 2 mute, 3 unmute, 4 a level).
Want sound(std::uint8_t action, std::optional<std::uint8_t> level = std::nullopt) {
  // The level is optional because only action 4 needs one. "set the volume to 40%" is written
  // sound(4, 40), while "turn the volume up" is sound(0) and leaves the level open. Both values
  // are captured by copy.
  return {[action, level](const BrainReply& b) {
            const auto* s = b.commands.size() == 1 ? b.commands[0].as<cmd::SetSound>() : nullptr;
            // !level asks whether a level was given, not whether it is zero, so a wanted level of
            // 0 would still be compared. The star reads the optional only after that test has
            // passed.
            return s && s->action == action && (!level || s->level == *level);
          },
          "SetSound action " + std::to_string(action) + (level ? " level " + std::to_string(*level) : "")};
}
// A change of the speaking speed: one command that is a setting, never a movement, a show, a game or the voice
// switched on or off, and a line back.
Want speech_speed() {
  // Defined by what it must not be. The danger in these phrases is a word with a second meaning:
  // "talk a bit quicker" or "slow down when you talk" could be taken for running, walking or
  // calming down, and "speak faster" for switching the voice on.
  return {[](const BrainReply& b) {
            // Exactly one command, so that commands[0] exists, and some reply, so that the user
            // hears that the change was understood.
            if (b.commands.size() != 1 || b.reply.empty()) return false;
            const Command& c = b.commands[0];
            // A list of refusals lets through what it does not name. A new kind of command that
            // one of these phrases could be mistaken for has to be added here, or the rows would
            // accept it as a change of speed. SetTalking is among them because switching the voice
            // on or off is not the same as changing its pace.
            return !(c.as<cmd::Run>() || c.as<cmd::Walk>() || c.as<cmd::Jump>() || c.as<cmd::TurnAround>() ||
                     c.as<cmd::StartActivity>() || c.as<cmd::Stroll>() || c.as<cmd::ChasePointer>() ||
                     c.as<cmd::PlayBall>() || c.as<cmd::StartWeather>() || c.as<cmd::StartRide>() ||
                     c.as<cmd::PlaySport>() || c.as<cmd::PlayGame>() || c.as<cmd::StartAct>() ||
                     c.as<cmd::PlayQuirk>() || c.as<cmd::PlayQuirkAny>() || c.as<cmd::ChangeLook>() ||
                     c.as<cmd::SetTalking>() || c.as<cmd::SetSound>() || c.as<cmd::SetQuietMode>() ||
                     c.as<cmd::SetMode>() || c.as<cmd::SetCalm>() || c.as<cmd::AddReminder>() ||
                     c.as<cmd::AddTodo>() || c.as<cmd::AddNote>() || c.as<cmd::RandomEvent>() ||
                     c.as<cmd::PetCommand>() || c.as<cmd::FlyAcross>());
          },
          "a change of the speaking speed"};
}
// Where the settings are: the Settings page opened, or a line that names it.
Want settings_where() {
  // "where are the settings" may be answered by opening the page or by telling the user where it
  // is, and both help. The two branches keep the cases apart.
  return {[](const BrainReply& b) {
            // With one command, the reply's wording is not considered: the command has to be the
            // opening of Settings and nothing else. Another app fetched while the line mentions
            // Settings fails.
            if (b.commands.size() == 1) return b.commands[0] == Command(cmd::FetchDockApp{"Settings"});
            // Two or more commands also end up here and fail on the first test. The name is
            // matched with its capital letter.
            return b.commands.empty() && b.reply.find("Settings") != std::string::npos;
          },
          "the Settings page, or a line naming Settings"};
}
// Stopping is the same command whichever weather is named, so "stop the snow", "enough bubbles"
// and "stop the weather" all want it. Other things that can be turned off have commands of their
// own: the spotlight is a desk item, "stop focusing" is StartFocus with 0, and "stop everything"
// is StopEverything.
Want stops_weather() { return does(cmd::StopWeather{}); }
// The running timer cancelled: by its length, or as the one timer there is.
Want cancels_timer() {
  // Either command will do because a timer is set as a reminder: the rows for "set a timer for 20
  // mins" expect a reminder with the text "Time's up!" due in 1200 seconds. It can therefore be
  // ended as a timer or as a reminder.
  return {[](const BrainReply& b) {
            // The contents are left unchecked, so the row does not care whether the timer was
            // picked by its length or as the only one running. "cancel the dentist reminder" is a
            // different case and wants CancelReminder alone.
            return b.commands.size() == 1 && (b.commands[0].as<cmd::CancelTimer>() || b.commands[0].as<cmd::CancelReminder>());
          },
          "CancelTimer (or CancelReminder)"};
}

// A bare hour means its next coming after 09:00. "at 6" is 18:00, nine hours on, so 32400; "half
// eight" is 8:30, already past, so 20:30 and 41400; "quarter to nine" is 20:45 and 42300. Words
// for a part of the day settle it the other way: "7 in the morning" has gone by today and becomes
// 07:00 tomorrow, 22 hours on, while "11 this morning" is still two hours ahead.
TEST_F(NamedRequests, EverydayPhrasingsThatAsk) {
  // Each row holds a family for the score, the text as typed and what must come of it. The family
  // is a label, not a place: "remind me in 5 mintues to stretch" sits among the homes and still
  // counts as a reminder. Where does or reminder is used the values are fixed; arm only settles
  // the kind of command, for requests whose details may vary, such as "lets play a game".
  const std::vector<Row> rows = {
      // Reminders, the time anywhere and said as people say it (now: Wednesday 09:00).
      {"reminders", "remind me at twenty past three to ring the vet", reminder("ring the vet", 22800)},
      {"reminders", "in 5 remind me to take the cake out", reminder("take the cake out", 300)},
      {"reminders", "remind me at half eight to put the bins out", reminder("put the bins out", 41400)},
      {"reminders", "remind me at quarter to nine to lock up", reminder("lock up", 42300)},
      {"reminders", "remind me in a couple of hours to check the roast", reminder("check the roast", 7200)},
      {"reminders", "remind me tmrw at 10am to call the bank", reminder("call the bank", 90000)},
      {"reminders", "remind me 2nite to text sarah", reminder_between("text sarah", 9 * kHour, 14 * kHour)},
      {"reminders", "remind me at noon to eat lunch", reminder("eat lunch", 10800)},
      {"reminders", "remind me at midday to stretch my legs", reminder("stretch my legs", 10800)},
      {"reminders", "remind me at midnight to turn the heating off", reminder("turn the heating off", 54000)},
      {"reminders", "remind me this afternoon to call the garage", reminder_between("call the garage", 3 * kHour, 9 * kHour)},
      {"reminders", "remind me tomorrow evening to pack my bag",
       reminder_between("pack my bag", kDay + 8 * kHour, kDay + 12 * kHour)},
      {"reminders", "remind me in two and a half hours to check the bread", reminder("check the bread", 9000)},
      {"reminders", "remind me in 45 secs to turn the hob off", reminder("turn the hob off", 45)},
      {"reminders", "remind me at ten to five to leave work", reminder("leave work", 28200)},
      {"reminders", "remind me at six o'clock to call dad", reminder("call dad", 32400)},
      {"reminders", "remind me at 6 to feed the dog", reminder("feed the dog", 32400)},
      {"reminders", "next wednesday at noon remind me to book the mot", reminder("book the mot", 7 * kDay + 3 * kHour)},
      {"reminders", "remind me to water the plants in an hour", reminder("water the plants", 3600)},
      {"reminders", "set a reminder for 3:30 to get the kids", reminder("get the kids", 23400)},
      {"reminders", "remind me at 5.30 to go to the gym", reminder("go to the gym", 30600)},
      {"reminders", "remind me at 17:45 to catch the train", reminder("catch the train", 31500)},
      {"reminders", "at 4 remind me to take the chicken out", reminder("take the chicken out", 25200)},
      {"reminders", "remind me to call nan at 2", reminder("call nan", 18000)},
      {"reminders", "remind me in 10 mins to check the washing", reminder("check the washing", 600)},
      {"reminders", "remind me in an hour and a half to move the car", reminder("move the car", 5400)},
      {"reminders", "could you pls remind me in 20 min to call the school", reminder("call the school", 1200)},
      {"reminders", "remind me in a few minutes to check the kettle", reminder_between("check the kettle", 120, 600)},
      {"reminders", "tomorrow morning remind me to put the recycling out",
       reminder_between("put the recycling out", kDay - 3 * kHour, kDay + 2 * kHour)},
      {"reminders", "remind me on friday at half 2 to pick up the prescription",
       reminder("pick up the prescription", 2 * kDay + 5.5f * kHour)},
      {"reminders", "remind me at 3pm tomorrow to phone the landlord", reminder("phone the landlord", kDay + 6 * kHour)},
      {"reminders", "remind me thursday at 9am to take the car in", reminder("take the car in", kDay)},
      {"reminders", "remind me in 30 to check the oven", reminder("check the oven", 1800)},
      {"reminders", "remind me at 8 tonight to call gran", reminder("call gran", 39600)},
      {"reminders", "remind me at 7 in the morning to go running", reminder("go running", 22 * kHour)},
      {"reminders", "remind me at 11 this morning to ring the office", reminder("ring the office", 7200)},
      {"reminders", "remind me at 9pm to take my tablets", reminder("take my tablets", 43200)},
      {"reminders", "remind me in 3 hours to check the slow cooker", reminder("check the slow cooker", 10800)},
      {"reminders", "remind me to ring the vet at twenty past three thanks", reminder("ring the vet", 22800)},
      {"reminders", "remind me to call the plumber this evening please",
       reminder_between("call the plumber", 8 * kHour, 12 * kHour)},
      {"reminders", "remind me in a quarter of an hour to check the rice", reminder("check the rice", 900)},
      {"reminders", "in 2 hours remind me to pick up the dry cleaning", reminder("pick up the dry cleaning", 7200)},
      {"reminders", "at quarter past ten remind me to call the bank", reminder("call the bank", 4500)},
      {"reminders", "remind me at 1 to have lunch", reminder("have lunch", 14400)},
      {"reminders", "remind me at 12.30 to ring jim", reminder("ring jim", 12600)},
      {"reminders", "remind me on the 2nd of february at 10am to renew the insurance",
       reminder("renew the insurance", 26 * kDay + kHour)},
      {"reminders", "remind me monday night to put the bins out",
       reminder_between("put the bins out", 5 * kDay + 9 * kHour, 5 * kDay + 14 * kHour)},
      {"reminders", "remnd me in 10 mins to call mum", reminder("call mum", 600)},
      {"reminders", "remind me in 10 minuets to check the oven", reminder("check the oven", 600)},
      {"reminders", "remidn me at 4 to ring the garage", reminder("ring the garage", 25200)},
      {"reminders", "hey can u remind me to text jo in 15", reminder("text jo", 900)},
      {"reminders", "i need reminding at 2pm to call the doctor", reminder("call the doctor", 18000)},
      {"reminders", "oh and remind me at half past four to collect the parcel", reminder("collect the parcel", 27000)},
      {"reminders", "remind me at twenty to one to put the kettle on", reminder("put the kettle on", 13200)},
      {"reminders", "remind me in 5 minutes to take the cake out of the oven", reminder("take the cake out of the oven", 300)},
      {"reminders", "give me a shout in 20 minutes to get the washing in", reminder("get the washing in", 1200)},
      {"reminders", "remind me tomorrow at noon to ring the bank", reminder("ring the bank", kDay + 3 * kHour)},
      {"reminders", "remind me tmrw at 8am to put the bins out", reminder("put the bins out", 23 * kHour)},
      // A repeating or dated item without a time of day goes on the list.
      {"reminders", "remind me every friday at 5 to put the bins out", arm<cmd::AddTodo>("AddTodo (a repeating to-do)")},
      {"reminders", "remind me every weekday at 7:30 to take my pills", arm<cmd::AddTodo>("AddTodo (a repeating to-do)")},
      {"reminders", "remind me on the 14th to pay the gas bill", arm<cmd::AddTodo>("AddTodo (a dated item on the list)")},
      // Timers.
      {"timers", "set a timer for 20 mins", reminder("Time's up!", 1200)},
      {"timers", "timer 5 minutes", reminder("Time's up!", 300)},
      {"timers", "can you set a 10 minute timer", reminder("Time's up!", 600)},
      {"timers", "put a timer on for half an hour", reminder("Time's up!", 1800)},
      {"timers", "start a timer for 3 mins pls", reminder("Time's up!", 180)},
      {"timers", "timer for 90 seconds", reminder("Time's up!", 90)},
      {"timers", "set a timer for an hour", reminder("Time's up!", 3600)},
      {"timers", "set a tmier for 15 minutes", reminder("Time's up!", 900)},
      // To-dos by their everyday verbs.
      {"to-dos", "add call the plumber to my todos", todo("call the plumber")},
      {"to-dos", "stick milk on my list", todo("milk")},
      {"to-dos", "put eggs on my shopping list", todo("eggs")},
      {"to-dos", "add bread to my list please", todo("bread")},
      {"to-dos", "can you add book the mot to my to do list", todo("book the mot")},
      {"to-dos", "add to my list: buy stamps", todo("buy stamps")},
      {"to-dos", "todo: buy batteries", todo("buy batteries")},
      {"to-dos", "add pick up the parcel to my tasks", todo("pick up the parcel")},
      {"to-dos", "put ring the council on my to-do list", todo("ring the council")},
      {"to-dos", "new task: email the school", todo("email the school")},
      {"to-dos", "pls add sort the garage to my todo list", todo("sort the garage")},
      {"to-dos", "add oat milk to the shopping list", todo("oat milk")},
      {"to-dos", "could you put fix the gate on my list", todo("fix the gate")},
      {"to-dos", "add renew car tax to my tasks thanks", todo("renew car tax")},
      {"to-dos", "stick bin bags on the list", todo("bin bags")},
      {"to-dos", "add wrap presents to my to-dos", todo("wrap presents")},
      {"to-dos", "add buy a birthday card for dad to my list", todo("buy a birthday card for dad")},
      {"to-dos", "i've got to call mum", todo("call mum")},
      {"to-dos", "ive got to pay the gas bill", todo("pay the gas bill")},
      {"to-dos", "i should book a dentist appointment", todo("book a dentist appointment")},
      {"to-dos", "i must send grandma a card", todo("send grandma a card")},
      {"to-dos", "i need to return the library books", todo("return the library books")},
      {"to-dos", "i have to email the landlord", todo("email the landlord")},
      {"to-dos", "i really must tidy the garage", todo("tidy the garage")},
      {"to-dos", "cross milk off", ticks_off("milk")},
      {"to-dos", "cross milk off my list", ticks_off("milk")},
      {"to-dos", "strike the dentist off my list", ticks_off("dentist")},
      {"to-dos", "milk is done", ticks_off("milk")},
      {"to-dos", "i've finished the report", ticks_off("report")},
      {"to-dos", "tick off call mum", ticks_off("call mum")},
      {"to-dos", "mark pay rent as done", ticks_off("pay rent")},
      {"to-dos", "ive finished the ironing", ticks_off("ironing")},
      {"to-dos", "the washing up is done", ticks_off("washing up")},
      {"to-dos", "get rid of milk on my list", asks_to_remove("milk")},
      {"to-dos", "delete buy eggs from my list", asks_to_remove("buy eggs")},
      {"to-dos", "remove call bob from my to do list", asks_to_remove("call bob")},
      {"to-dos", "what's left on my list", lists_todos()},
      {"to-dos", "what do i have on today", lists_todos()},
      {"to-dos", "show me my to do list", lists_todos()},
      {"to-dos", "whats on my list", lists_todos()},
      {"to-dos", "read me my todos", lists_todos()},
      {"to-dos", "what have i got to do", lists_todos()},
      // Notes.
      {"notes", "note: the boiler man comes at 2", note("the boiler man comes at 2")},
      {"notes", "jot down that sam's birthday is 3rd june", note("sam's birthday is 3rd june")},
      {"notes", "make a note saying the blue bin is for paper", note("the blue bin is for paper")},
      {"notes", "make a note: dad likes dark chocolate", note("dad likes dark chocolate")},
      {"notes", "note that the car is due a service in march", note("the car is due a service in march")},
      {"notes", "can you make a note that tom owes me a tenner", note("tom owes me a tenner")},
      {"notes", "jot this down - the plumber is called dave", note("the plumber is called dave")},
      {"notes", "write down that the meeting room is 4b", note("the meeting room is 4b")},
      {"notes", "remember the spare key is with mrs jones", note("the spare key is with mrs jones")},
      {"notes", "jot down that the kids' shoe sizes are 11 and 13", note("the kids' shoe sizes are 11 and 13")},
      {"notes", "pls make a note the gutter needs fixing", note("the gutter needs fixing")},
      {"notes", "quick note: lucy is vegetarian", note("lucy is vegetarian")},
      {"notes", "bin the note about the plumber", arm<cmd::ForgetNote>("ForgetNote")},
      {"notes", "delete the note about dave", arm<cmd::ForgetNote>("ForgetNote")},
      {"notes", "show me my notes", does(cmd::ListNotes{})},
      {"notes", "what notes have i got", does(cmd::ListNotes{})},
      // The vault by everyday names; a secret asked for opens the vault and is never said.
      {"vault", "open the password keeper", does(cmd::OpenVault{})},
      {"vault", "unlock my passwords", does(cmd::OpenVault{})},
      {"vault", "show me my logins", does(cmd::OpenVault{})},
      {"vault", "open my passwords", does(cmd::OpenVault{})},
      {"vault", "unlock the vault", does(cmd::OpenVault{})},
      {"vault", "can i see my passwords please", does(cmd::OpenVault{})},
      {"vault", "open up my logins", does(cmd::OpenVault{})},
      {"vault", "what's the code for the alarm", arm<cmd::OpenVault>("OpenVault (on a search, the code unsaid)")},
      {"vault", "whats my netflix password", arm<cmd::OpenVault>("OpenVault (on a search, the password unsaid)")},
      // Answers.
      {"answers", "what day is it tomorrow", says("Thursday")},
      {"answers", "whats tomorrows date", says_any({"8 January", "January 8"})},
      {"answers", "what date is it on friday", says_any({"9 January", "January 9"})},
      {"answers", "what's the date next monday", says_any({"12 January", "January 12"})},
      {"answers", "what day is the 14th", says_all({"Wednesday", "14"})},
      {"answers", "what day was yesterday", says("Tuesday")},
      {"answers", "what day is it the day after tomorrow", says("Friday")},
      {"answers", "how long until friday", says_number("2")},
      {"answers", "how many days till new year", says_number("359")},
      {"answers", "how long until the 14th", says_number("7")},
      {"answers", "how many days until christmas", says_number("352")},
      {"answers", "how many days until my birthday on march 3rd", says_number("55")},
      {"answers", "wot time is it", tells_time()},
      {"answers", "what time is it now", tells_time()},
      {"answers", "whats the time pls", tells_time()},
      {"answers", "have you got the time", tells_time()},
      {"answers", "time please", tells_time()},
      {"answers", "square root of 144", says_number("12")},
      {"answers", "whats the square root of 81", says_number("9")},
      {"answers", "sqrt of 2", says_any({"1.41"})},
      {"answers", "15% off 60", says_number("51")},
      {"answers", "what percentage is 12 of 48", says_number("25")},
      {"answers", "12 out of 48 as a percentage", says_number("25")},
      {"answers", "a 15% tip on 40", says_a_number({"6", "46"})},
      {"answers", "60 plus 20%", says_number("72")},
      {"answers", "80 minus 25%", says_number("60")},
      {"answers", "what's 20% off 50 quid", says_number("40")},
      {"answers", "increase 200 by 10%", says_number("220")},
      {"answers", "what is 17.5% of 40", says_number("7")},
      {"answers", "50 divided by 4", says_a_number({"12.5", "12.50"})},
      {"answers", "whats 9 x 7", says_number("63")},
      {"answers", "how much is 120 divided by 8", says_number("15")},
      {"answers", "100 take away 37", says_number("63")},
      {"answers", "what's half of 86", says_number("43")},
      {"answers", "how many pints in a litre", says_a_number({"1.76", "2.11"})},
      {"answers", "5 stone in kg", says_number("31.75")},
      {"answers", "how many kg is 11 stone", says_number("69.85")},
      {"answers", "what's 70kg in stone", says_a_number({"11.02", "11"})},
      {"answers", "how many cups in a litre", says_a_number({"4.23", "4.2", "4"})},
      {"answers", "8 ounces in grams", says_a_number({"227", "226.8"})},
      {"answers", "how many grams in 4 oz", says_a_number({"113", "113.4"})},
      {"answers", "10 miles in km", says_number("16.09")},
      {"answers", "5 kilometres in miles", says_number("3.11")},
      {"answers", "what's 30 c in f", says_number("86")},
      {"answers", "180 degrees f to celsius", says_number("82.22")},
      {"answers", "how many feet is 2 metres", says_number("6.56")},
      {"answers", "6 foot in cm", says_a_number({"183", "182.88", "182.9"})},
      {"answers", "5 foot 10 in cm", says_a_number({"178", "177.8"})},
      {"answers", "3 pints in ml", says_a_number({"1705", "1704", "1419", "1420"})},
      {"answers", "how many tablespoons in a cup", says_number("16")},
      {"answers", "how many inches is 30 cm", says_number("11.81")},
      {"answers", "what's 75 fahrenheit in celsius", says_number("23.89")},
      {"answers", "how many pounds in a stone", says_number("14")},
      {"answers", "how many yards in a mile", says_number("1760")},
      {"answers", "how many ml in a pint", says_a_number({"568", "473"})},
      // Settings by words.
      {"settings", "turn the sound down", sound(1)},
      {"settings", "turn the volume up", sound(0)},
      {"settings", "make it louder", sound(0)},
      {"settings", "bit quieter please", sound(1)},
      {"settings", "can you turn it down a bit", sound(1)},
      {"settings", "set the volume to 40%", sound(4, 40)},
      {"settings", "mute my laptop", sound(2)},
      {"settings", "unmute the computer", sound(3)},
      {"settings", "talk a bit quicker", speech_speed()},
      {"settings", "slow down when you talk", speech_speed()},
      {"settings", "speak faster", speech_speed()},
      {"settings", "can you talk slower please", speech_speed()},
      {"settings", "turn your voice back on", does(cmd::SetTalking{true})},
      {"settings", "talk out loud again", does(cmd::SetTalking{true})},
      {"settings", "you can talk again", does(cmd::SetTalking{true})},
      {"settings", "dark mode please", does(cmd::SetDarkMode{1})},
      {"settings", "go back to light mode", does(cmd::SetDarkMode{0})},
      {"settings", "switch on dark mode", does(cmd::SetDarkMode{1})},
      {"settings", "where are the settings", settings_where()},
      {"settings", "how do i change the settings", settings_where()},
      {"settings", "quiet mode on", does(cmd::SetQuietMode{true})},
      {"settings", "do not disturb please", does(cmd::SetQuietMode{true})},
      {"settings", "turn off quiet mode", does(cmd::SetQuietMode{false})},
      {"settings", "dnd on", does(cmd::SetQuietMode{true})},
      {"settings", "work mode", does(cmd::SetMode{1})},
      {"settings", "time for work mode", does(cmd::SetMode{1})},
      {"settings", "play mode please", does(cmd::SetMode{2})},
      {"settings", "back to normal mode", does(cmd::SetMode{0})},
      {"settings", "help me focus for 30 minutes", does(cmd::StartFocus{1800})},
      {"settings", "focus time", does(cmd::StartFocus{1500})},
      {"settings", "let's focus for an hour", does(cmd::StartFocus{3600})},
      // Shows.
      {"shows", "can you do some magic", act(A::magic)},
      {"shows", "do a magic trick", act(A::magic)},
      {"shows", "put on a concert", act(A::concert)},
      {"shows", "launch a rocket", act(A::rocket)},
      {"shows", "walk the tightrope", act(A::tightrope)},
      {"shows", "fire yourself out of a cannon", act(A::cannon)},
      {"shows", "do a skydive", act(A::skydive)},
      {"shows", "do some bmx tricks", act(A::bmx)},
      {"shows", "cna you do the magic show", act(A::magic)},
      {"shows", "time for the rock concert", act(A::concert)},
      {"shows", "how about the rocket launch", act(A::rocket)},
      {"shows", "id like to see the diving show", act(A::diving)},
      {"shows", "go on then do the kaiju attack", act(A::kaiju)},
      {"shows", "could u pls do the human cannonball", act(A::cannon)},
      {"shows", "lets watch the bmx show", act(A::bmx)},
      {"shows", "i'd love the magic show please", act(A::magic)},
      {"shows", "majic show", act(A::magic)},
      // Games.
      {"games", "lets play a game", arm<cmd::PlayGame>("PlayGame")},
      {"games", "im bored play a game with me", arm<cmd::PlayGame>("PlayGame")},
      {"games", "lets go fishing", game(4)},
      {"games", "fancy a spot of fishing", game(4)},
      {"games", "pump up the balloons", game(3)},
      {"games", "whack the bandit", game(2)},
      {"games", "i wanna play catch the stars", game(1)},
      {"games", "play the shooting game", game(0)},
      {"games", "can we play dog fight", game(5)},
      {"games", "time for sky shooter", game(0)},
      {"games", "how about bandit bonk", game(2)},
      {"games", "lets play catch teh stars", game(1)},
      {"games", "a quick game of fishing?", game(4)},
      {"games", "play dogfite", game(5)},
      // Sports, by the everyday words for them.
      {"sports", "shoot some hoops", sport(0)},
      {"sports", "fancy shooting some hoops", sport(0)},
      {"sports", "lets play hoops", sport(0)},
      {"sports", "fancy a kickabout", sport(1)},
      {"sports", "lets have a kick about", sport(1)},
      {"sports", "play football", sport(1)},
      {"sports", "play footy with me", sport(1)},
      {"sports", "ten pin bowling", sport(3)},
      {"sports", "lets go ten pin bowling", sport(3)},
      {"sports", "lets play mini golf", sport(2)},
      {"sports", "hit some golf balls", sport(2)},
      {"sports", "shoot a few baskets", sport(0)},
      {"sports", "how about some golf", sport(2)},
      {"sports", "lets go bowlin", sport(3)},
      {"sports", "time for some soccer", sport(1)},
      {"sports", "play some sport", arm<cmd::PlaySport>("PlaySport")},
      // Rides.
      {"rides", "go for a surf", ride(3)},
      {"rides", "hit the slopes", arm<cmd::StartRide>("StartRide")},
      {"rides", "do some skateboarding", ride(2)},
      {"rides", "lets go skating", ride(2)},
      {"rides", "show me some snowboarding", ride(0)},
      {"rides", "go skiing pls", ride(1)},
      {"rides", "catch some waves", ride(3)},
      {"rides", "lets go snowbording", ride(0)},
      // Trips.
      {"trips", "go for a spin in the car", trip(0)},
      {"trips", "lets go for a spin", trip(0)},
      {"trips", "take the car out for a spin", trip(0)},
      {"trips", "fancy a drive", trip(0)},
      {"trips", "roadtrip!", trip(0)},
      {"trips", "lets go on holiday", any_trip()},
      {"trips", "take me on holiday", any_trip()},
      {"trips", "lets go on vacation", any_trip()},
      {"trips", "fly somewhere nice", trip(1)},
      {"trips", "lets catch a flight", trip(1)},
      {"trips", "go on an aeroplane", trip(1)},
      {"trips", "go on an airplane ride", trip(1)},
      {"trips", "go for a swim", trip(2)},
      {"trips", "fancy a swim", trip(2)},
      {"trips", "go for a dip", trip(2)},
      {"trips", "lets go swimming", trip(2)},
      {"trips", "go up in a hot air balloon", trip(3)},
      {"trips", "balloon ride please", trip(3)},
      // Weather.
      {"weather", "can we have a thunderstorm", weather(0)},
      {"weather", "a bit of sunshine please", weather(6)},
      {"weather", "make it windy", weather(4)},
      {"weather", "autumn leaves please", weather(16)},
      {"weather", "some balloons please", weather(10)},
      {"weather", "let's have a disco", weather(11)},
      {"weather", "shooting stars please", weather(7)},
      {"weather", "make it foggy", weather(5)},
      {"weather", "give me a rainbow", weather(2)},
      {"weather", "could u make it rain pls", weather(3)},
      {"weather", "bring on the snow", weather(15)},
      {"weather", "chuck some confetti about", weather(8)},
      {"weather", "blow some bubbles", weather(9)},
      {"weather", "let's have a party", weather(8)},
      {"weather", "send a ufo", weather(13)},
      {"weather", "do an earthquake", weather(12)},
      {"weather", "plz make it snwo", weather(15)},
      {"weather", "time for some fireworks", weather(14)},
      {"weather", "how about a rainbow", weather(2)},
      {"weather", "i want it to snow", weather(15)},
      {"weather", "can it rain please", weather(3)},
      {"weather", "thunder and lightning please", weather(0)},
      // Stopping and cancelling are requests.
      {"stop", "stop the snow", stops_weather()},
      {"stop", "no more rain please", stops_weather()},
      {"stop", "make the fog go away", stops_weather()},
      {"stop", "enough bubbles", stops_weather()},
      {"stop", "turn off the fireworks", stops_weather()},
      {"stop", "stop the weather", stops_weather()},
      {"stop", "stop all this rain", stops_weather()},
      {"stop", "get rid of the fog", stops_weather()},
      {"stop", "no more confetti", stops_weather()},
      {"stop", "thats enough disco", stops_weather()},
      {"stop", "stop it snowing", stops_weather()},
      {"stop", "please stop the thunder", stops_weather()},
      {"stop", "stop everything", does(cmd::StopEverything{})},
      {"stop", "turn the spotlight off", desk(DK::SpotlightOff)},
      {"stop", "stop focusing", does(cmd::StartFocus{0})},
      {"stop", "end focus mode", does(cmd::StartFocus{0})},
      {"stop", "turn off dnd", does(cmd::SetQuietMode{false})},
      {"stop", "cancel my timer", cancels_timer()},
      {"stop", "cancel the dentist reminder", arm<cmd::CancelReminder>("CancelReminder")},
      {"stop", "send the dog home", does(cmd::PetCommand{2})},
      // Pets.
      {"pets", "can we get a puppy", does(cmd::PetCommand{0})},
      {"pets", "i want a kitten", does(cmd::PetCommand{1})},
      {"pets", "bring your dog out", does(cmd::PetCommand{0})},
      {"pets", "wheres the cat", pet()},
      // Homes.
      {"homes", "i want you to live on the moon", home("moon")},
      {"homes", "live in the hut", home("hut")},
      {"homes", "make the tower your home", home("tower")},
      {"homes", "move into the balloon", home("balloon")},
      {"homes", "go and live by the campfire", home("campfire")},
      {"homes", "your home should be the bench", home("bench")},
      {"homes", "move into the moon swing", home("moon")},
      {"reminders", "remind me in 5 mintues to stretch", reminder("stretch", 300)},
      {"homes", "move house to the nipa hut", home("hut")},
      // Gadgets.
      {"gadgets", "take a picture of my screen", gadget(GK::Screenshot)},
      {"gadgets", "grab a screenshot", gadget(GK::Screenshot)},
      {"gadgets", "screen grab please", gadget(GK::Screenshot)},
      {"gadgets", "dont let my computer go to sleep", gadget(GK::KeepAwake)},
      {"gadgets", "keep the screen on", gadget(GK::KeepAwake)},
      {"gadgets", "pick a colour from the screen", gadget(GK::PickColour)},
      {"gadgets", "pick a color off my screen", gadget(GK::PickColour)},
      {"gadgets", "show me my recent files", gadget(GK::RecentFiles)},
      {"gadgets", "where did my mouse go", gadget(GK::FindCursor)},
      {"gadgets", "put a sticky on the desktop", desk(DK::AddSticky)},
      // The day's helpers.
      {"day", "brief me", does(cmd::MorningBriefing{})},
      {"day", "how was my day", does(cmd::WrapUp{})},
      {"day", "lets wrap up the day", does(cmd::WrapUp{})},
      {"day", "log a glass of water", does(cmd::LogWater{})},
      {"day", "how much water have i had", does(cmd::WaterCount{})},
      {"day", "start the stopwatch", arm<cmd::Stopwatch>("Stopwatch")},
  };
  // A reminder needs a moment to go off, which decides several rows above. "remind me on the 2nd
  // of february at 10am" is 26 days and one hour on, so 26 * kDay + kHour, and stays a reminder.
  // "on the 14th" names no time of day, and "every friday at 5" repeats, so both become to-dos on
  // the list.
  run(rows, "Everyday phrasings that ask, score per family");
}

// Sentences that ask for nothing: whatever feature word they hold, nothing is carried out, and the character
// answers.
TEST_F(NamedRequests, EverydayPhrasingsThatAskNothing) {
  // One Want shared by all the rows, since the right outcome does not depend on which feature word
  // a sentence holds. It still demands a reply: ignoring the message would be as wrong as acting
  // on it.
  const Want none = nothing_done();
  // Most rows carry a word that starts something when it is asked for, in a sentence that does not
  // ask. "does coffee keep you awake" is close to the keep-awake gadget, "i feel a bit down" to
  // turning the sound down, and "my to do list is huge" to reading the list. A change that makes a
  // keyword count for more has to get through this table as well as the one before it.
  const std::vector<Row> rows = {
      // Refusals and negated requests.
      {"refusals", "i dont want any balloons", none},
      {"refusals", "don't make it snow", none},
      {"refusals", "please don't start the fireworks", none},
      {"refusals", "no rain today thanks", none},
      {"refusals", "do not play golf", none},
      {"refusals", "never do the magic show again", none},
      {"refusals", "i don't want to play a game", none},
      {"refusals", "dont go fishing", none},
      {"refusals", "no fireworks please the dog hates them", none},
      {"refusals", "i dont want a pet", none},
      {"refusals", "don't change your home", none},
      {"refusals", "dont move to the campfire", none},
      {"refusals", "no thunderstorms please", none},
      {"refusals", "i'd rather not have any confetti", none},
      {"refusals", "please don't do the rock concert", none},
      {"refusals", "dont launch the rocket", none},
      {"refusals", "i don't fancy a game of bowling", none},
      {"refusals", "not the disco please", none},
      {"refusals", "i do not want it to snow", none},
      {"refusals", "don't make it rain on my parade", none},
      {"refusals", "no skiing today", none},
      {"refusals", "don't take the camera out", none},
      {"refusals", "please don't take a screenshot", none},
      {"refusals", "don't do an earthquake", none},
      {"refusals", "dont bring the ufo", none},
      {"refusals", "i don't want to go on a road trip", none},
      {"refusals", "no need for a rainbow", none},
      {"refusals", "don't start the kaiju attack", none},
      {"refusals", "i dont want bubbles", none},
      {"refusals", "dont play basketball", none},
      {"refusals", "don't turn the volume up", none},
      {"refusals", "don't make it foggy", none},
      {"refusals", "i don't want to go swimming", none},
      {"refusals", "do not go surfing", none},
      // Questions about a thing, asking for information, not action.
      {"questions", "will it rain on sunday", none},
      {"questions", "what does quiet mode do", none},
      {"questions", "is the music too loud", none},
      {"questions", "is it going to snow tomorrow", none},
      {"questions", "why is it so foggy today", none},
      {"questions", "do you like fireworks", none},
      {"questions", "have you ever been skiing", none},
      {"questions", "can dogs swim", none},
      {"questions", "what's a kaiju", none},
      {"questions", "how does the magic show work", none},
      {"questions", "is fishing fun", none},
      {"questions", "how do rainbows form", none},
      {"questions", "does it snow in london", none},
      {"questions", "when is the next rocket launch", none},
      {"questions", "what's your favourite sport", none},
      {"questions", "who invented basketball", none},
      {"questions", "how cold is snow", none},
      {"questions", "why do balloons float", none},
      {"questions", "is bowling hard", none},
      {"questions", "how loud is a rock concert", none},
      {"questions", "what does the filing cabinet do", none},
      {"questions", "is golf boring", none},
      {"questions", "where do meteors come from", none},
      {"questions", "how far away is the moon", none},
      {"questions", "do cats like the rain", none},
      {"questions", "are fireworks bad for dogs", none},
      {"questions", "why is the sky blue", none},
      {"questions", "what's the weather like in spain", none},
      {"questions", "does coffee keep you awake", none},
      {"questions", "how many calories does swimming burn", none},
      {"questions", "is skydiving dangerous", none},
      {"questions", "what does a tornado sound like", none},
      {"questions", "are you scared of thunder", none},
      {"questions", "what happens in an earthquake", none},
      {"questions", "which is better skiing or snowboarding", none},
      {"questions", "was it windy yesterday", none},
      {"questions", "do you ever get bored of the campfire", none},
      {"questions", "why do people like disco music", none},
      // Statements about the user.
      {"statements", "i can't stand fog", none},
      {"statements", "my phone died", none},
      {"statements", "my pet peeve is slow wifi", none},
      {"statements", "i hate the rain", none},
      {"statements", "i used to play basketball", none},
      {"statements", "i love the smell of a campfire", none},
      {"statements", "i'm terrible at golf", none},
      {"statements", "my back hurts from gardening", none},
      {"statements", "my laptop is really slow", none},
      {"statements", "i'm not a fan of bubbles", none},
      {"statements", "autumn is my favourite season", none},
      {"statements", "i'm scared of heights", none},
      {"statements", "i broke my phone screen", none},
      {"statements", "i had fish for dinner", none},
      {"statements", "i dropped my coffee", none},
      {"statements", "i got a new camera for christmas", none},
      {"statements", "my wifi keeps dropping", none},
      {"statements", "i hate mondays", none},
      {"statements", "i can't stand the snow", none},
      {"statements", "my passwords got leaked", none},
      {"statements", "my to do list is huge", none},
      {"statements", "i'm a terrible swimmer", none},
      {"statements", "my kettle broke", none},
      {"statements", "i love rainbows", none},
      {"statements", "i'm rubbish at bowling", none},
      {"statements", "my car needs a wash", none},
      {"statements", "the electricity bill came today", none},
      {"statements", "the water bill is huge", none},
      {"statements", "the printer jammed again", none},
      {"statements", "the heating broke", none},
      {"statements", "the tv remote is lost", none},
      {"statements", "it's pouring outside", none},
      {"statements", "it's raining cats and dogs", none},
      {"statements", "it's so windy out", none},
      {"statements", "there's a rainbow outside my window!", none},
      {"statements", "the leaves are falling", none},
      {"statements", "the snow has melted", none},
      {"statements", "the music at the gym was too loud", none},
      {"statements", "work is stressful", none},
      {"statements", "the spotlight at the theatre was amazing", none},
      {"statements", "the bench in the park got painted", none},
      {"statements", "we sang songs by the campfire", none},
      {"statements", "my kid made a balloon animal", none},
      {"statements", "the moon looks huge tonight", none},
      {"statements", "you can dance really well", none},
      {"statements", "i forgot my umbrella", none},
      {"statements", "teh weather was lovely at the beach", none},
      // Other people.
      {"other people", "my son plays golf", none},
      {"other people", "my mum is scared of thunderstorms", none},
      {"other people", "my brother is a surfer", none},
      {"other people", "my dad was a pilot", none},
      {"other people", "my dog hates fireworks", none},
      {"other people", "my cat caught a mouse", none},
      {"other people", "my kids play soccer on saturdays", none},
      {"other people", "my wife does yoga", none},
      {"other people", "my grandad fought in ww2", none},
      {"other people", "my sister thinks she saw a ufo", none},
      {"other people", "my friend has a hot air balloon", none},
      {"other people", "my friend just bought a skateboard", none},
      {"other people", "my aunt went surfing in cornwall", none},
      {"other people", "my neighbour's dog barks at the bin lorry", none},
      {"other people", "my grandma makes the best cake", none},
      {"other people", "my boss loves the rock concert dvd", none},
      {"other people", "my mate beat me at catch the stars", none},
      {"other people", "my daughter is learning to ski", none},
      {"other people", "our neighbours have a disco ball", none},
      {"other people", "my husband snores like a kaiju", none},
      {"other people", "my son is obsessed with rockets", none},
      {"other people", "my mum always forgets her reminders", none},
      {"other people", "the kids had a water balloon fight", none},
      {"other people", "our bowling team lost again", none},
      // The past.
      {"the past", "we saw fireworks last night", none},
      {"the past", "it snowed loads last winter", none},
      {"the past", "my husband went fishing yesterday", none},
      {"the past", "we went skiing in france last year", none},
      {"the past", "i watched a rocket launch on tv", none},
      {"the past", "there was an earthquake in the news", none},
      {"the past", "i took loads of photos on holiday", none},
      {"the past", "it was sunny at the weekend", none},
      {"the past", "i got soaked in the rain", none},
      {"the past", "the party was great", none},
      {"the past", "we had a disco at the wedding", none},
      {"the past", "i ran a marathon last year", none},
      {"the past", "i walked the dog this morning", none},
      {"the past", "i jumped out of a plane once", none},
      {"the past", "we sat round the campfire all night", none},
      {"the past", "i saw a shooting star once", none},
      {"the past", "the football was on last night", none},
      {"the past", "we played bandit bonk at the arcade", none},
      {"the past", "my alarm didn't go off this morning", none},
      {"the past", "i missed the bus", none},
      {"the past", "the wind blew my fence down", none},
      {"the past", "we went on a road trip in the summer", none},
      {"the past", "i went swimming before work", none},
      {"the past", "the storm last night kept me up", none},
      // Feelings.
      {"feelings", "i'm so tired today", none},
      {"feelings", "i feel a bit down", none},
      {"feelings", "i'm bored of work", none},
      {"feelings", "i had a great day", none},
      {"feelings", "i'm a bit cold", none},
      {"feelings", "i'm really happy with the snow", none},
      {"feelings", "i feel like a kaiju today", none},
      {"feelings", "fog makes me sad", none},
      {"feelings", "thunder scares me", none},
      {"feelings", "i'm nervous about flying", none},
      // Impossible times: the fault is named, nothing is set.
      {"impossible times", "remind me at 25:00 to call bob", none},
      {"impossible times", "remind me on the 30th of february to pay rent", none},
      {"impossible times", "remind me in -5 minutes to eat", none},
      {"impossible times", "remind me at blurgh o'clock to feed the cat", none},
  };
  // For the impossible times the table proves only that nothing was set and something was said;
  // whether the reply names the fault is not tested. The four rows fail in different ways: an hour
  // beyond the day (25:00), a date no year has (30 February), a negative delay, and a word that is
  // no number at all.
  run(rows, "Everyday phrasings that ask nothing, score per family");
}

// A second table of wording, written later and apart from the tuning of the first: requests as people type them
// to a desktop pet. About a fifth of its requests failed on its first run; they stay in it, with the rest.
TEST_F(NamedRequests, MoreEverydayWordingThatAsks) {
  // Works like the first table, with the same clock. "10 past 11" is two hours and ten minutes on,
  // 7800; "2:15" is 14:15 and 18900; "4.45" is read as a time, 16:45 and 27900, not as a decimal.
  // "about" is dropped like "to", so "nudge me at 3 about the vet" leaves "the vet". "in a
  // fortnight" gives a day but no hour, so it goes on the list.
  const std::vector<Row> rows = {
      // Reminders.
      {"reminders", "nudge me at 3 about the vet", reminder("the vet", 21600)},
      {"reminders", "remind me at like 4 to call tom", reminder("call tom", 25200)},
      {"reminders", "remind me in a fortnight to renew my passport", arm<cmd::AddTodo>("AddTodo (a dated item on the list)")},
      {"reminders", "ping me in 20 mins to check the oven", reminder("check the oven", 1200)},
      {"reminders", "can u remind me at 6pm to ring mum", reminder("ring mum", 32400)},
      {"reminders", "remind me to take the bins out at 7pm", reminder("take the bins out", 36000)},
      {"reminders", "in ten minutes remind me to flip the burgers", reminder("flip the burgers", 600)},
      {"reminders", "remind me at 10 past 11 to join the call", reminder("join the call", 7800)},
      {"reminders", "remind me in an hour to stand up", reminder("stand up", 3600)},
      {"reminders", "remind me tonight at 9 to lock the shed", reminder("lock the shed", 43200)},
      {"reminders", "remind me at 2:15 to pick up jake", reminder("pick up jake", 18900)},
      {"reminders", "remind me in 2 mins to turn the iron off", reminder("turn the iron off", 120)},
      {"reminders", "could you remind me about the meeting at 11", reminder("the meeting", 7200)},
      {"reminders", "remind me at 4.45 to leave for the train", reminder("leave for the train", 27900)},
      {"reminders", "set an alarm for 7am tomorrow", arm<cmd::AddReminder>("AddReminder (an alarm)")},
      {"reminders", "wake me up in 20 minutes", arm<cmd::AddReminder>("AddReminder (a wake-up)")},
      {"reminders", "remind me in half an hour to take my meds", reminder("take my meds", 1800)},
      {"reminders", "dont let me forget to call the bank at 3", reminder("call the bank", 21600)},
      // Timers.
      {"timers", "set timer 12 min", reminder("Time's up!", 720)},
      {"timers", "10 min timer please", reminder("Time's up!", 600)},
      {"timers", "can i have a timer for 4 minutes", reminder("Time's up!", 240)},
      {"timers", "time me for 25 minutes", reminder("Time's up!", 1500)},
      {"timers", "egg timer 6 mins", reminder("Time's up!", 360)},
      // To-dos.
      {"to-dos", "ad eggs to my lsit", todo("eggs")},
      {"to-dos", "can u put toothpaste on my to do list", todo("toothpaste")},
      {"to-dos", "to do: ring the dentist", todo("ring the dentist")},
      {"to-dos", "add cat food to the list", todo("cat food")},
      {"to-dos", "put call the garage on my todo list", todo("call the garage")},
      {"to-dos", "add get a haircut to my to-do list", todo("get a haircut")},
      {"to-dos", "need to buy milk, add it to my list", todo("buy milk")},
      {"to-dos", "add 'post the parcel' to my list", todo("post the parcel")},
      {"to-dos", "i gotta clean the car", todo("clean the car")},
      {"to-dos", "tick off the ironing", ticks_off("ironing")},
      {"to-dos", "done with the report", ticks_off("report")},
      {"to-dos", "whats on my todo list", lists_todos()},
      {"to-dos", "what's on the list today", lists_todos()},
      {"to-dos", "what do i need to do today", lists_todos()},
      // Notes.
      {"notes", "make a note that the wifi code is on the router", note("the wifi code is on the router")},
      {"notes", "note down that jen's flight lands at 6", note("jen's flight lands at 6")},
      {"notes", "write this down: the bike lock is 4312", note("the bike lock is 4312")},
      {"notes", "read me my notes", does(cmd::ListNotes{})},
      {"notes", "can you jot something down for me: buy a new charger", note("buy a new charger")},
      {"notes", "save a note saying pick up dry cleaning", note("pick up dry cleaning")},
      {"notes", "write a note: call the council about the bins", note("call the council about the bins")},
      {"notes", "new note - gym at 6", note("gym at 6")},
      {"reminders", "reminder: call mum at 6", reminder("call mum", 32400)},
      {"day", "log water", does(cmd::LogWater{})},
      {"day", "did i drink enough water today", does(cmd::WaterCount{})},
      // Shows.
      {"shows", "go sky diving", act(A::skydive)},
      {"shows", "do a sky dive for me", act(A::skydive)},
      {"shows", "show me a magic trick", act(A::magic)},
      {"shows", "play me a concert", act(A::concert)},
      {"shows", "can you do the tightrope walk", act(A::tightrope)},
      {"shows", "blast off in a rocket", act(A::rocket)},
      {"shows", "do a high dive", act(A::diving)},
      {"shows", "do the bmx thing", act(A::bmx)},
      {"shows", "be a human cannonball", act(A::cannon)},
      {"shows", "i want to see the kaiju", act(A::kaiju)},
      // Games.
      {"games", "play catch the starz", game(1)},
      {"games", "wanna play a game?", arm<cmd::PlayGame>("PlayGame")},
      {"games", "lets play sky shooter", game(0)},
      {"games", "balloon pump game", game(3)},
      {"games", "lets play the fishing game", game(4)},
      {"games", "play dogfight with me", game(5)},
      {"games", "bonk the bandit", game(2)},
      // Sports.
      {"sports", "basketball time", sport(0)},
      {"sports", "wanna kick a ball about", sport(1)},
      {"sports", "lets go bowling", sport(3)},
      {"sports", "play a round of golf", sport(2)},
      {"sports", "play some b-ball", sport(0)},
      // Rides.
      {"rides", "go surfing", ride(3)},
      {"rides", "lets go skiing", ride(1)},
      {"rides", "do some snowboarding", ride(0)},
      {"rides", "skateboard for me", ride(2)},
      // Trips.
      {"trips", "hop on a plane", trip(1)},
      {"trips", "lets go for a drive", trip(0)},
      {"trips", "go for a swim in the sea", trip(2)},
      {"trips", "take a balloon ride", trip(3)},
      {"trips", "fly away on a plane", trip(1)},
      // Weather.
      {"weather", "make it snow pls", weather(15)},
      {"weather", "let it snow", weather(15)},
      {"weather", "rain please", weather(3)},
      {"weather", "can i have some fog", weather(5)},
      {"weather", "make it sunny", weather(6)},
      {"weather", "disco time!", weather(11)},
      {"weather", "lets have fireworks", weather(14)},
      {"weather", "some bubbles would be nice", weather(9)},
      {"weather", "make a storm", weather(0)},
      {"weather", "rainbow pls", weather(2)},
      {"weather", "nice one, now make it snow", weather(15)},
      {"shows", "love to see the magic show", act(A::magic)},
      {"shows", "cool, do the rocket", act(A::rocket)},
      {"to-dos", "great, add milk to my list", todo("milk")},
      // Stopping.
      {"stop", "turn the disco off", stops_weather()},
      {"stop", "stop speaking out loud", does(cmd::SetTalking{false})},
      {"stop", "switch the fireworks off", stops_weather()},
      {"stop", "snow off", stops_weather()},
      {"stop", "disco off pls", stops_weather()},
      {"stop", "turn the rain off please", stops_weather()},
      {"stop", "stop speaking", does(cmd::SetTalking{false})},
      {"stop", "make it stop snowing", stops_weather()},
      {"stop", "no more bubbles", stops_weather()},
      {"stop", "enough rain", stops_weather()},
      {"stop", "kill the fog", stops_weather()},
      {"stop", "stop the music", arm<cmd::StopEverything>("StopEverything")},
      {"stop", "be quiet", does(cmd::SetTalking{false})},
      {"stop", "please no more magic tricks", does(cmd::StopEverything{})},
      {"stop", "stop talking", does(cmd::SetTalking{false})},
      {"stop", "cancel the timer", cancels_timer()},
      // Settings.
      {"settings", "volume down", sound(1)},
      {"settings", "turn it up", sound(0)},
      {"settings", "put the volume on 50", sound(4, 50)},
      {"settings", "mute", {[](const BrainReply& b) {
                               // The bare word does not say whose sound is meant, so two exact
                               // commands are accepted: the character's voice off, or the computer
                               // muted with action 2 and level 0. "mute my laptop" in the first
                               // table names the computer and allows only the second. The size
                               // test stands first because both comparisons read commands[0].
                               return b.commands.size() == 1 && (b.commands[0] == Command(cmd::SetTalking{false}) ||
                                                                 b.commands[0] == Command(cmd::SetSound{2, 0}));
                             },
                             "the voice or the computer's sound muted"}},
      {"settings", "turn on do not disturb", does(cmd::SetQuietMode{true})},
      {"settings", "switch to work mode", does(cmd::SetMode{1})},
      {"settings", "focus for 45 mins", does(cmd::StartFocus{2700})},
      {"settings", "turn on dark mode", does(cmd::SetDarkMode{1})},
      // What it cannot do is said, and nothing else is done in its place.
      {"settings", "turn on wifi", nothing_done()},
      {"settings", "shut down", nothing_done()},
      {"settings", "shut down my laptop", nothing_done()},
      // Gadgets.
      {"gadgets", "dont let my pc go to sleep", gadget(GK::KeepAwake)},
      {"gadgets", "stop my laptop from sleeping", gadget(GK::KeepAwake)},
      {"gadgets", "screenshot", gadget(GK::Screenshot)},
      {"gadgets", "take a screenshot pls", gadget(GK::Screenshot)},
      // The vault.
      {"vault", "open the vault", does(cmd::OpenVault{})},
      {"vault", "i need my amazon password", arm<cmd::OpenVault>("OpenVault (on a search, the password unsaid)")},
      // Pets and homes.
      {"pets", "get a dog", does(cmd::PetCommand{0})},
      {"pets", "can i have a cat", does(cmd::PetCommand{1})},
      {"homes", "go live on the moon", home("moon")},
      {"homes", "move to the tower", home("tower")},
      // Answers.
      {"answers", "what time is it", tells_time()},
      {"answers", "whats 12 times 12", says_number("144")},
      {"answers", "what's 25% of 80", says_number("20")},
      {"answers", "how many days till christmas", says_number("352")},
      {"answers", "what day is it", says("Wednesday")},
      {"answers", "10 km in miles", says_number("6.21")},
  };
  // Three settings rows above want no command although they are plain requests: "turn on wifi",
  // "shut down" and "shut down my laptop" ask for things the character does not do. They belong in
  // this table because they are requests, and they guard against a near match being run in their
  // place. "stop my laptop from sleeping" reads much like them but has a gadget, KeepAwake.
  run(rows, "More everyday wording that asks, score per family");
}

// The same: sentences that ask for nothing, in wording written later.
TEST_F(NamedRequests, MoreEverydayWordingThatAsksNothing) {
  // The same demand as in the earlier table of this kind: no command, and some reply.
  const Want none = nothing_done();
  // Some rows begin as perfect requests and are withdrawn before the message ends: "make it snow.
  // actually no don't" and "add milk to my list, scratch that". Reading only the first clause
  // would carry them out, so the message has to be judged whole. Others quote a request made by or
  // to somebody else, as "my son said make it snow" does, and a quoted request is not the user's
  // own.
  const std::vector<Row> rows = {
      // Refusals.
      {"refusals", "no snow thanks", none},
      {"refusals", "i'd prefer no fireworks tonight", none},
      {"refusals", "dont do the rocket thing", none},
      {"refusals", "i don't need a reminder", none},
      {"refusals", "no games right now", none},
      {"refusals", "dont start raining", none},
      {"refusals", "don't you dare make it snow", none},
      {"refusals", "i'm not in the mood for a concert", none},
      {"refusals", "nah i don't want to play", none},
      {"refusals", "please dont go skiing", none},
      {"refusals", "don't get a dog", none},
      {"refusals", "no need to set a timer", none},
      {"refusals", "don't take a screenshot of this", none},
      {"refusals", "i wouldn't want a thunderstorm", none},
      // Taken back in the same message.
      {"refusals", "make it snow. actually no don't", none},
      {"refusals", "make it rain, wait no", none},
      {"refusals", "make it snow, never mind", none},
      {"refusals", "add milk to my list, scratch that", none},
      // Questions.
      {"questions", "can it snow in april", none},
      {"questions", "do you know any magic tricks", none},
      {"questions", "what is a tightrope", none},
      {"questions", "how do fireworks work", none},
      {"questions", "is surfing hard to learn", none},
      {"questions", "how deep is the ocean", none},
      {"questions", "what's the best way to learn golf", none},
      {"questions", "why does it rain so much here", none},
      {"questions", "does fog go away by itself", none},
      {"questions", "what's the capital of france", none},
      {"questions", "who won the football", none},
      {"questions", "how big are hot air balloons", none},
      {"questions", "do you get cold in the snow", none},
      {"questions", "how fast does a rocket go", none},
      {"questions", "is it safe to swim after eating", none},
      {"questions", "what happens at a disco", none},
      {"questions", "do you sleep at night", none},
      {"questions", "are ufos real", none},
      {"questions", "is the moon made of cheese", none},
      {"questions", "have you got a dog", none},
      // Statements about the user.
      {"statements", "i can't stand thunderstorms", none},
      {"statements", "i love snow days", none},
      {"statements", "i'm allergic to cats", none},
      {"statements", "im not a big fan of magic", none},
      {"statements", "i've never been skiing", none},
      {"statements", "i get seasick on boats", none},
      {"statements", "i'm going swimming later", none},
      {"statements", "i'm off to play golf", none},
      {"statements", "i hate the sound of fireworks", none},
      {"statements", "i prefer rain to sun", none},
      {"statements", "i'm so done with this snow", none},
      {"statements", "the disco was loud", none},
      {"statements", "the fog is thick this morning", none},
      {"statements", "it's snowing here", none},
      {"statements", "there's a storm coming", none},
      {"statements", "i have a dentist appointment tomorrow", none},
      {"statements", "my screen is too bright", none},
      {"statements", "the timer on my oven is broken", none},
      {"statements", "i keep forgetting my passwords", none},
      {"statements", "my notes app crashed", none},
      {"statements", "i cant find my cursor", none},
      {"statements", "love the disco", none},
      {"statements", "nice rainbow", none},
      {"statements", "haha the ufo", none},
      {"statements", "ugh fog again", none},
      {"statements", "cool trick", none},
      {"statements", "wow the kaiju is scary", none},
      {"statements", "the snow looks nice", none},
      {"statements", "if it snows tomorrow i'm staying home", none},
      {"statements", "when it rains i get sad", none},
      {"statements", "we're going bowling later", none},
      {"statements", "i'm playing golf on sunday", none},
      {"other people", "my son said make it snow", none},
      {"other people", "he told me to play golf", none},
      {"other people", "she asked me to set a timer", none},
      {"statements", "i've got the day off", none},
      {"statements", "the heating is off", none},
      {"statements", "my phone is off", none},
      // Other people.
      {"other people", "my wife loves fireworks", none},
      {"other people", "my son wants a puppy", none},
      {"other people", "my friend went sky diving", none},
      {"other people", "my boss plays golf every friday", none},
      {"other people", "my daughter does magic tricks", none},
      {"other people", "the kids are building a snowman", none},
      {"other people", "my neighbour has a rocket telescope", none},
      {"other people", "tom said it will rain", none},
      {"other people", "my brother went bowling", none},
      {"other people", "sarah is scared of balloons", none},
      // The past.
      {"the past", "it rained all day yesterday", none},
      {"the past", "we had snow last week", none},
      {"the past", "i went bowling on saturday", none},
      {"the past", "we saw a magician at the party", none},
      {"the past", "i played football as a kid", none},
      {"the past", "i took a screenshot earlier", none},
      {"the past", "i set a timer but it didn't go off", none},
      {"the past", "we flew to spain in june", none},
      {"the past", "the fireworks were amazing last night", none},
      {"the past", "i went surfing once in cornwall", none},
      // Feelings.
      {"feelings", "rain makes me sleepy", none},
      {"feelings", "snow makes me happy", none},
      {"feelings", "i'm scared of fireworks", none},
      {"feelings", "i'm worried about the storm", none},
  };
  // Small words decide many of these rows. "i'm off to play golf" and "the heating is off" hold
  // the "off" that stops things in "snow off" and "disco off pls". "i set a timer but it didn't go
  // off" holds a full timer request with "but" after it. "love the disco" is praise, while "love
  // to see the magic show" in the table before is a request.
  run(rows, "More everyday wording that asks nothing, score per family");
}

// Shorthand, loose word order and the little words people type without thinking: the third table. Most of these
// rows failed when they were written.
TEST_F(NamedRequests, ShorthandAndLooseWordingThatAsks) {
  // One of the five things "surprise me" may bring.
  const Want a_surprise{[](const BrainReply& b) {
                          // Exactly one command, because a surprise is one thing at a time; this
                          // also makes the index in the next statement valid.
                          if (b.commands.size() != 1) return false;
                          const Command& c = b.commands[0];
                          // Which of the five comes is left to chance, so each has to be accepted
                          // or the row would pass on some runs and fail on others. Only the kind
                          // is tested: any StartActivity or StartWeather passes, not just the
                          // dance or the confetti named in the description. If a sixth surprise is
                          // added, it must be added here too.
                          return c.as<cmd::WindowKick>() || c.as<cmd::FlyAcross>() || c.as<cmd::StartActivity>() ||
                                 c.as<cmd::HopWindows>() || c.as<cmd::StartWeather>();
                        },
                        "a surprise (a kick, a fly-across, a dance, a hop or confetti)"};
  // A dated item on the list, named without the "about" that led it.
  const Want dentist_on_monday{[](const BrainReply& b) {
                                 // "next monday" names a day without an hour, so the request has
                                 // to end as an AddTodo and not as a reminder. A reply with
                                 // another command, or with several, leaves the pointer null.
                                 const auto* t = b.commands.size() == 1 ? b.commands[0].as<cmd::AddTodo>() : nullptr;
                                 // Checks one word that must be there and one that must not, so
                                 // the item may be "dentist" or "the dentist". The "about" belongs
                                 // to the request, as in "nudge me at 3 about the vet".
                                 return t && t->text.find("dentist") != std::string::npos &&
                                        t->text.find("about") == std::string::npos;
                               },
                               "AddTodo for the dentist, without \"about\""};
  // Shared by the rows that ask for silence, from "shh" to "don't speak". The last one is phrased
  // as a refusal, yet unlike "don't make it snow" it is a request: the character is talking, and
  // is told to stop.
  const Want voice_off = does(cmd::SetTalking{false});
  // A 2 can stand for "to": "remind me 2 call mum at 5" is due at 17:00, 28800 seconds on, and its
  // text is "call mum", while "in 5 min 2 check the pasta" uses both readings of a digit. Without
  // "to", the task simply follows the time, as in "tomorrow at 9 dentist", 86400 on. SetCalm has
  // to be read by its rows: "be more lively" wants true and "calm down" wants false.
  const std::vector<Row> rows = {
      // Shorthand.
      {"shorthand", "wat time is it", tells_time()},
      {"shorthand", "wats the date 2day", says_any({"7 January"})},
      {"shorthand", "stp the snow", stops_weather()},
      {"shorthand", "remind me 2 call mum at 5", reminder("call mum", 28800)},
      {"shorthand", "remind me in 5 min 2 check the pasta", reminder("check the pasta", 300)},
      {"shorthand", "ty", says_any({"welcome", "Anytime"})},
      {"shorthand", "how r u", nothing_done()},
      {"shorthand", "todo buy stamps", todo("buy stamps")},
      {"shorthand", "add eggs to todos", todo("eggs")},
      {"shorthand", "can you add \"email boss\" to todo", todo("email boss")},
      {"shorthand", "play a gaem", arm<cmd::PlayGame>("PlayGame")},
      {"shorthand", "danse", says_any({"Did you mean dance?"})},
      // Reminders said loosely.
      {"reminders", "set a reminder for 3pm call mom", reminder("call mom", 21600)},
      {"reminders", "reminder at 5 - pick up kids", reminder("pick up kids", 28800)},
      {"reminders", "remind me tomorrow at 9 dentist", reminder("dentist", 86400)},
      {"reminders", "remind me in 20 mins check the oven", reminder("check the oven", 1200)},
      {"reminders", "remind me next monday about the dentist", dentist_on_monday},
      {"reminders", "remind me tmrw at 9 to email sarah", reminder("email sarah", 86400)},
      // The voice.
      {"voice", "shh", voice_off},
      {"voice", "shhh please", voice_off},
      {"voice", "dont talk out loud", voice_off},
      {"voice", "don't speak", voice_off},
      {"voice", "hush", voice_off},
      // Liveliness.
      {"liveliness", "be more lively", does(cmd::SetCalm{true})},
      {"liveliness", "liven up", does(cmd::SetCalm{true})},
      {"liveliness", "calm down", does(cmd::SetCalm{false})},
      // Moves and shows.
      {"moves", "come back", arm<cmd::StartActivity>("StartActivity (the beckon)")},
      {"moves", "come to me", arm<cmd::StartActivity>("StartActivity (the beckon)")},
      {"moves", "put on a show", a_surprise},
      {"moves", "entertain me", a_surprise},
      {"moves", "nite nite", arm<cmd::StartActivity>("StartActivity (sleep)")},
      {"moves", "come out", does(cmd::GetUp{})},
      {"moves", "go inside please", arm<cmd::GoHome>("GoHome")},
      // Requests wrapped in the words round them.
      {"wrapped", "any chance you could set a timer for 5 min", reminder("Time's up!", 300)},
      {"wrapped", "would it be possible to add milk to my list", todo("milk")},
      {"wrapped", "i was wondering if you could remind me at 3 to call bob", reminder("call bob", 21600)},
      {"wrapped", "if you could add eggs to my list that would be great", todo("eggs")},
      {"wrapped", "it would be great if you could make it sunny", weather(6)},
      {"wrapped", "i need you to set a timer for 10 minutes", reminder("Time's up!", 600)},
      {"wrapped", "maybe make it rain", weather(3)},
      {"wrapped", "how about a game", arm<cmd::PlayGame>("PlayGame")},
      {"wrapped", "fancy a game", arm<cmd::PlayGame>("PlayGame")},
      {"wrapped", "perhaps a game", arm<cmd::PlayGame>("PlayGame")},
      // Trips.
      {"trips", "go on a trip", any_trip()},
      {"trips", "take a trip", any_trip()},
      {"trips", "go to the beach", any_trip()},
      {"trips", "go travelling", any_trip()},
      // The calendar.
      {"calendar", "do i have any meetings", arm<cmd::ComingUp>("ComingUp")},
      {"calendar", "whats tomorrow look like", arm<cmd::ComingUp>("ComingUp")},
      // The vault and apps.
      {"vault", "new password for netflix", arm<cmd::OpenVault>("OpenVault")},
      {"vault", "generate a password", arm<cmd::OpenVault>("OpenVault")},
      {"apps", "open spotify", arm<cmd::FetchDockApp>("FetchDockApp (Spotify)")},
      // The weather outside is a question the character can't answer, and says so.
      {"forecast", "is it cold outside", says_any({"forecast"})},
      {"forecast", "is it nice outside today", says_any({"forecast"})},
  };
  // The wrapped rows put a request inside politeness: "would it be possible to add milk to my
  // list" must give the same "milk" as the short form, with no trace of the wrapping. "if you
  // could add eggs to my list that would be great" has wrapping on both sides. The forecast rows
  // are answered in words alone, because asking about the weather outside is not asking for
  // weather on the screen.
  run(rows, "Shorthand and loose wording that asks, score per family");
}

// The counterpart of the table above, with many of the same words turned round: "come back"
// against "he told me to come back later", "generate a password" against "i never generate
// passwords", and "maybe make it rain" against "maybe it will snow". A looser rule for shorthand
// that helps one table can break the other, so both are worth running after a change.
TEST_F(NamedRequests, ShorthandAndLooseWordingThatAsksNothing) {
  // Also used for the greetings, where the demand for a reply matters most: "sup" and "r u there"
  // run nothing but must not be met with silence.
  const Want none = nothing_done();
  // "i need 2 eggs" is the limit of reading 2 as "to": here it is a number. "dance later" holds a
  // real command word, but the user puts it off, so nothing may start now. "go right", "juggle"
  // and "pick a number between 1 and 10" are requests the character cannot meet; they count as
  // asking nothing here because the outcome must be the same, a reply and no command.
  const std::vector<Row> rows = {
      // Other people, and the past.
      {"others", "my kids put on a show last night", none},
      {"others", "the teacher said shh", none},
      {"others", "my sister needs a new password", none},
      {"others", "he told me to come back later", none},
      {"others", "my brother can juggle", none},
      {"others", "my mum says dont speak with your mouth full", none},
      {"others", "my cat is very lively", none},
      {"the past", "i made a new password yesterday", none},
      {"the past", "i had to go left at the lights", none},
      {"the past", "i forgot to set a reminder for 3pm", none},
      {"the past", "i went on a trip", none},
      {"the past", "my trip to the beach was fun", none},
      {"the past", "the sun came out", none},
      {"the user", "i hate meetings", none},
      {"maybe", "maybe it will snow", none},
      {"maybe", "maybe i should go to bed", none},
      {"maybe", "do you think you could ever dance", none},
      {"later", "dance later", none},
      {"later", "could you maybe dance later", none},
      // The user.
      {"the user", "i wish you were more lively", none},
      {"the user", "i cant juggle", none},
      {"the user", "i dont talk much", none},
      {"the user", "people dont talk to me", none},
      {"the user", "i never generate passwords", none},
      {"the user", "i need 2 eggs", none},
      // Things, with a verb's word for a name or a "so" of how much.
      {"things", "my laptop is so slow", none},
      {"things", "my computer is so slow today", none},
      {"things", "sleep is important", none},
      {"things", "screenshots take up space", none},
      {"things", "dance is fun", none},
      // Refusals.
      {"refusals", "i dont want a new password", none},
      {"refusals", "dont come back", none},
      // Asked for, but not something the character can do: it says so, and does nothing.
      {"not here", "go right", none},
      {"not here", "juggle", none},
      {"not here", "pick a number between 1 and 10", none},
      // Greetings and thanks.
      {"small talk", "sup", none},
      {"small talk", "cya", none},
      {"small talk", "gtg", none},
      {"small talk", "r u there", none},
  };
  // The rows on things guard sentences that begin with a command word used as a noun. "sleep is
  // important", "dance is fun" and "screenshots take up space" open just as "dance" or
  // "screenshot" would, and only the words after that show that something is being described.
  run(rows, "Shorthand and loose wording that asks nothing, score per family");
}

// Requests round the organiser, and lines that only speak of jokes, timers or the night: the fourth table. The rows
// marked "(failed)" failed when they were written.
TEST_F(NamedRequests, OrganiserWordingAndLinesThatOnlySpeakOfThings) {
  // Two replies are accepted, one for no timer and one for a timer still counting, so these rows
  // hold whether or not a timer from another row is running. Both are pieces of a sentence and
  // leave the rest of the line free.
  const Want timer_told = says_any({"no timer running", "left on the timer"});
  // For "shut up", which must lead to the same command as the politer "be quiet" and "hush".
  const Want voice_off = does(cmd::SetTalking{false});
  const Want none = nothing_done();
  // Nothing done, and no leave taken: a line about the night or later is no goodbye.
  const Want no_goodbye{[](const BrainReply& b) {
                          // The three openings refused here are the same ones that the goodbye
                          // rows at the end of this table look for, so the two have to be changed
                          // together. They are matched with their capitals. If the character got a
                          // new way of saying goodbye, this check would not notice it until it was
                          // added.
                          return b.commands.empty() && !b.reply.empty() && b.reply.find("See you") == std::string::npos &&
                                 b.reply.find("Take care") == std::string::npos &&
                                 b.reply.find("Bye") == std::string::npos;
                        },
                        "no command, and no goodbye"};
  // Nothing done, and nothing told: no joke, riddle, fact or story.
  const Want nothing_told{[](const BrainReply& b) {
                            // Each phrase marks one kind of telling. "Hehe" is the mark of a joke,
                            // which is why "give me a joke" is checked for that very word; it also
                            // occurs in "Hehehe". The check works only as long as jokes keep that
                            // laugh and facts keep their "Did you know".
                            return b.commands.empty() && !b.reply.empty() && b.reply.find("Hehe") == std::string::npos &&
                                   b.reply.find("Did you know") == std::string::npos &&
                                   b.reply.find("here's one") == std::string::npos;
                          },
                          "no command, and no joke, riddle, fact or story told"};
  // The matchers differ in how much they demand. "gm" has its own check that looks for "Good
  // morning" alone and does not mind a command beside it, while "my cat died" wants "sorry" or
  // "hug" and no command. "start a timer" lacks a length, so the right outcome is the question how
  // long, not a timer of some default length. "did you set my reminder" is answered by listing the
  // reminders.
  const std::vector<Row> rows = {
      // Timers.
      {"timers", "countdown 3 minutes", reminder("Time's up!", 180)},  // (failed)
      {"timers", "can u set a timer 10 min", reminder("Time's up!", 600)},
      {"timers", "hows the timer going", timer_told},               // (failed)
      {"timers", "is my timer still running", timer_told},          // (failed)
      {"timers", "how long until my timer ends", timer_told},
      // Reminders, notes and the list.
      {"organiser", "did you set my reminder", does(cmd::ListReminders{})},  // (failed)
      {"organiser", "what reminders do i have", does(cmd::ListReminders{})},
      // A secret is kept in the vault, not in the notes. (failed: it said it could not change the wifi)
      {"organiser", "jot down that the wifi code is 1234", arm<cmd::OpenVault>("OpenVault")},
      {"organiser", "make a note that bob's birthday is friday", note("bob's birthday is friday")},
      {"organiser", "i should really take a break", todo("take a break")},  // (failed: "really take a break")
      {"organiser", "pls add bread to the shopping list", todo("bread")},
      // Jokes asked for, stopped, and only spoken of.
      {"jokes", "give me a joke", says("Hehe")},
      {"jokes", "no more jokes", says("no more jokes")},           // (failed: it told one)
      {"jokes", "my dad always tells jokes", nothing_told},         // (failed)
      {"jokes", "was that a joke", nothing_told},                   // (failed)
      {"jokes", "my sister knows a good riddle", nothing_told},
      // Other people's things, and the past.
      {"others", "my phone reminds me of everything", none},       // (failed: the phone rang)
      {"others", "my alarm didn't go off", none},
      {"others", "she danced all night", no_goodbye},               // (failed: "Take care!")
      {"others", "we played a game last night", no_goodbye},       // (failed: "See you later!")
      {"others", "i might go for a walk later", no_goodbye},
      {"others", "the kids want snow", none},
      {"others", "my friend loves dancing", none},
      {"others", "maybe later", no_goodbye},                        // (failed: "See you later!")
      // Hard news, the user's or another's, is met kindly and with nothing done. (all failed: "Died, huh? Go on...")
      {"hard news", "my cat died", says_any({"sorry", "hug"})},
      {"hard news", "i had a bad day", says_any({"sorry", "hug"})},
      {"hard news", "my boss yelled at me", says_any({"sorry", "hug"})},
      // Shorthand and short requests. (all failed)
      {"short", "start a timer", says("How long should it be?")},
      {"short", "shut up", voice_off},
      {"short", "generate a strong password", arm<cmd::OpenVault>("OpenVault")},
      {"short", "gm", {[](const BrainReply& b) { return b.reply.find("Good morning") != std::string::npos; },
                       "the good morning"}},
      {"short", "ur the best", says_any({"You're the best too", "love you too", "blushes"})},
      // Goodbyes still said.
      {"goodbyes", "night night", arm<cmd::StartActivity>("StartActivity (sleep)")},
      {"goodbyes", "ok see you later", says_any({"See you", "Bye", "Take care"})},
      {"goodbyes", "ok bye for now", says_any({"See you", "Bye", "Take care"})},
  };
  // Several neighbours in this table differ by a word or two and must come out differently: "give
  // me a joke" gets one, "no more jokes" gets an agreement, and "was that a joke" gets neither. In
  // the same way "ok see you later" is a goodbye, but "maybe later" and "i might go for a walk
  // later" are not.
  run(rows, "Organiser wording and lines that only speak of things, score per family");
}

// Two messages through the chat, carried out by the app's real passes.
struct EverydayConversation : NamedRequests {
  // Sends one message and hands back the lines said in answer. The tests use them both for
  // checking and for the text of a failure. Since the commands are really carried out, the helpers
  // below can look at the app's own lists and not at the reply.
  std::vector<std::string> type(const std::string& text) {
    return type_and_run(text, 30);
  }
  // A fresh app with nothing saved from the exchange before.
  void fresh_app() {
    // The order matters. The old app goes first, so that it cannot write its memory again after
    // the file is removed; then the file goes, so that the new app finds nothing to load.
    app.reset();
    // Removing a file that does not exist is no error for std::filesystem::remove; it returns
    // false. The first exchange can therefore come through here like the later ones.
    std::filesystem::remove(memory_file());
    // GoogleTest has already called this once for the test. Calling it again builds the next app,
    // and it must come last because the helpers and the checks follow the app pointer without
    // testing it.
    SetUp();
  }
  // Looks at the reminders the engine holds, not at what was said. A part of the text is enough,
  // so the exact wording of the stored reminder is left to the tables above.
  bool has_reminder(std::string_view words) const {
    for (const auto& r : app->chat_side->engine.reminders.reminders)
      if (r.text.find(words) != std::string::npos) return true;
    return false;
  }
  // Counts open to-dos only. One that is marked done reads as absent, so for a take-back it makes
  // no difference here whether the item was deleted or ticked off.
  bool has_open_todo(std::string_view words) const {
    for (const Todo& t : app->block.todos)
      if (!t.done && t.title.find(words) != std::string::npos) return true;
    return false;
  }
  // Notes are plain strings and have no done mark, so a note is either in the list or gone.
  bool has_note(std::string_view words) const {
    for (const auto& n : app->block.notes)
      if (n.find(words) != std::string::npos) return true;
    return false;
  }
};

// "cancel that", "undo", "scratch that" and "never mind" right after a reminder, a to-do or a note take it back
// and say so; a running timer's time left is answered.
TEST_F(EverydayConversation, EverydayTakeBackAndFollowUp) {
  // One exchange of two messages with a check after each. The checks are given the fixture when
  // they are called and capture nothing, because the app behind it is replaced for every exchange;
  // a pointer to an app kept from the time the table was built would be stale.
  struct Exchange {
    const char* first;
    const char* second;
    // Proves that there is something to take back. Without it, a first message that was not
    // understood would leave the lists empty, and the second check would pass for the wrong
    // reason.
    std::function<bool(EverydayConversation&)> set;    // what the first message made
    std::function<bool(EverydayConversation&)> after;  // what must hold after the second
    // Ends the sentence in the failure message, after "wanted", so it is worded as a state: "the
    // reminder is gone".
    const char* what;
  };
  // The second check often looks for fewer words than the first: "call the plumber" must be there,
  // then no open to-do with "plumber" in it may remain. That also catches an item that was changed
  // but not removed. The four ways of taking back are spread over reminders, to-dos and notes, and
  // the last row undoes a setting, where the old value has to return.
  const std::vector<Exchange> rows = {
      {"remind me in 10 minutes to move the laundry", "cancel that",
       [](EverydayConversation& t) { return t.has_reminder("move the laundry"); },
       [](EverydayConversation& t) { return !t.has_reminder("move the laundry"); }, "the reminder is gone"},
      {"remind me at 4pm to call the garage", "undo",
       [](EverydayConversation& t) { return t.has_reminder("call the garage"); },
       [](EverydayConversation& t) { return !t.has_reminder("call the garage"); }, "the reminder is gone"},
      {"add call the plumber to my todos", "scratch that",
       [](EverydayConversation& t) { return t.has_open_todo("call the plumber"); },
       [](EverydayConversation& t) { return !t.has_open_todo("plumber"); }, "the to-do is gone"},
      {"i've got to call mum", "undo",
       [](EverydayConversation& t) { return t.has_open_todo("call mum"); },
       [](EverydayConversation& t) { return !t.has_open_todo("call mum"); }, "the to-do is gone"},
      {"jot down that the bins go out on tuesday", "never mind",
       [](EverydayConversation& t) { return t.has_note("bins go out on tuesday"); },
       [](EverydayConversation& t) { return !t.has_note("bins go out"); }, "the note is gone"},
      {"turn your voice off", "undo", [](EverydayConversation& t) { return !t.app->block.sound; },
       [](EverydayConversation& t) { return t.app->block.sound; }, "the voice is back on"},
  };
  int passed = 0;
  for (const Exchange& r : rows) {
    // Starts each exchange from nothing, so that an item left by the one before can neither
    // satisfy the first check nor spoil the second, and "undo" has only one thing it can mean.
    fresh_app();
    // The voice has to be on before it can be turned off. If it were off from the start, the first
    // check would pass without the message doing anything, and there would be no change for "undo"
    // to reverse. The text is made a std::string because comparing two char pointers would compare
    // addresses.
    if (std::string(r.first) == "turn your voice off") app->block.sound = true;
    const auto first = type(r.first);
    // Reports the first message by itself and skips the second, since a take-back after nothing
    // was made tells us nothing. ADD_FAILURE does not end the test, so the remaining exchanges
    // still run and the score below stays complete.
    if (!r.set(*this)) {
      ADD_FAILURE() << "[take back] \"" << r.first << "\" did not take: " << all(first);
      continue;
    }
    const auto second = type(r.second);
    // Two conditions: the thing is gone, and something was said about it. Only the presence of a
    // line is tested, not its wording, so the failure message prints what was said for the reader
    // to judge.
    if (r.after(*this) && !second.empty()) ++passed;
    else ADD_FAILURE() << "[take back] \"" << r.first << "\" then \"" << r.second << "\" gave " << all(second)
                       << ", wanted " << r.what << " and a line saying so";
  }
  // A running timer's time left, not the clock's time.
  int timer_passed = 0;
  {
    // The timer set in the next line has to be the only one, or the question about the time left
    // could be answered for another.
    fresh_app();
    type("set a timer for 5 minutes");
    const auto lines = type("how long is left on the timer");
    const std::string said = all(lines);
    // The time left can be worded in several ways. Shortly after a timer of 300 seconds is set,
    // the rest reads as 4 minutes and some seconds, so "4:" is looked for; "5:00" covers an answer
    // given before a second has passed, and "minute" covers an answer in words.
    const bool left = said.find("4:") != std::string::npos || said.find("minute") != std::string::npos ||
                      said.find("5:00") != std::string::npos;
    // The clock stands at 9, so a line with "It's 9" means the question was taken for one about
    // the time of day. That would be the likely mistake with "how long", and it fails the check
    // even if a minute is mentioned too.
    if (left && said.find("It's 9") == std::string::npos) ++timer_passed;
    else ADD_FAILURE() << "[follow-up] \"how long is left on the timer\" after a 5-minute timer gave " << said
                       << ", wanted the timer's time left";
  }
  // Printed whether or not anything failed, in the same layout of passed out of total as a score
  // per family. The follow-up is a single exchange outside the table, so its total is written out
  // as 1.
  std::cout << "Everyday conversation, score per family:\n"
            << "  take back: " << passed << "/" << rows.size() << "\n"
            << "  follow-up: " << timer_passed << "/1\n";
}

}  // namespace
}  // namespace zeppik
