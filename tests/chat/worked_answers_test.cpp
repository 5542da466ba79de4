// Questions whose answer is worked out, in the forms people type them: other days' dates, the days until one,
// roots and percentages; and the units people use. A question that cannot be read gets no answer, never a guess.
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/phrases.h"
#include "src/chat/plain_answers.h"
#include "src/chat/talk_units.h"
#include "src/chat/todos.h"

namespace zeppik::chat {
namespace {

// All dates count from the fixed Wednesday 7 January 2026, 09:00. New year is 359 days off: 358 to
// 31 December and one more. A clock time that has already passed today means tomorrow, so "until
// 8am" is 23 hours while "until 5pm" is 8. A percentage added or taken away is a share of the
// first number: 60 plus 20% is 60 + 12 = 72.
TEST(WorkedAnswers, DaysDatesRootsAndPercentages) {
  FixedWallClock clock(testing::kWednesday9am);  // Wednesday 7 January 2026
  // Each row pairs a message with the whole answer, word for word. An empty optional means no
  // answer is offered, which differs from the rows where a readable request can't be worked out
  // and the reply explains why, such as the root of -4 or a percentage of 0.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"what day is it tomorrow?", "Tomorrow is Thursday 8 January 2026."},
      {"what day is tomorrow", "Tomorrow is Thursday 8 January 2026."},
      {"whats tomorrows date", "Tomorrow is Thursday 8 January 2026."},
      {"what day was yesterday", "Yesterday was Tuesday 6 January 2026."},
      {"what's the date on friday", "That's Friday 9 January 2026."},
      {"what date is next monday", "That's Monday 12 January 2026."},
      {"what day is the 14th", "That's Wednesday 14 January 2026."},
      {"what day is christmas", "That's Friday 25 December 2026."},
      {"what date was last friday", "That was Friday 2 January 2026."},
      {"what day is it", std::nullopt},  // today's date has its own answer
      {"what day is the party", std::nullopt},
      {"how long until new year", "359 days, on Friday 1 January 2027."},
      {"how many days till friday", "2 days, on Friday 9 January 2026."},
      {"how long until tomorrow", "Just 1 day: it's tomorrow, Thursday 8 January 2026."},
      {"how long until the 14th", "7 days, on Wednesday 14 January 2026."},
      {"how long until the 7th", "That's today!"},
      {"how long until the 31st", "24 days, on Saturday 31 January 2026."},
      {"how many sleeps till christmas", "352 days, on Friday 25 December 2026."},
      {"how long until my birthday", std::nullopt},
      {"how long until 5pm", "8 hours, at 5:00 pm today."},
      {"how long till friday at 9:30am", "2 days and 30 minutes, at 9:30 am on Friday 9 January 2026."},
      {"how long until 8am", "23 hours, at 8:00 am on Thursday 8 January 2026."},
      {"what day does christmas fall on", "That's Friday 25 December 2026."},
      {"take 15% off 60", "15% off 60 is 51."},
      {"square root of 144", "The square root of 144 is 12."},
      {"sqrt 2", "The square root of 2 is 1.414."},
      {"what's the cube root of 27", "The cube root of 27 is 3."},
      {"square root of -4", "A negative number has no square root among the ordinary numbers."},
      {"square root of the garden", "I can only take the root of a number, like \"square root of 144\"."},
      {"15 % off 60", "15% off 60 is 51."},
      {"whats 20% off \u00A380", "20% off 80 is 64."},
      {"what percentage is 12 of 48", "12 is 25% of 48."},
      {"12 is what percent of 48", "12 is 25% of 48."},
      {"what percent of 48 is 12", "12 is 25% of 48."},
      {"3 out of 8 as a percentage", "3 is 37.5% of 8."},
      {"what percentage is 5 of 0", "That's a share of nothing: I can't take a percentage of 0."},
      {"a 15 % tip on 40", "A 15% tip on 40 is 6 (46 in all)."},
      {"whats a 12.5 per cent tip on $64.40", "A 12.5% tip on 64.4 is 8.05 (72.45 in all)."},
      {"60 plus 20 %", "60 plus 20% is 72."},
      {"60 + 20%", "60 plus 20% is 72."},
      {"increase 50 by 10%", "50 plus 10% is 55."},
      {"80 minus 25%", "80 minus 25% is 60."},
      {"15% of the time", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(worked_answer(text, clock), want) << text;
}

// Results keep at most two decimals, without trailing zeros, and large ones are whole: 2 pints is
// 1136.5 mL and reads 1137. Pints are British first, with the US figure added. Lengths in feet
// also get feet and inches in brackets: 180 cm is 5.9055 feet, and 0.9055 * 12 gives 10.9 inches.
// The bracket is dropped when the inches round to nothing, as for 1.83 m.
TEST(WorkedAnswers, UnitsPeopleUse) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"10 stone in kg", "10 stone is about 63.5 kg."},
      {"how many kg is 10 stone", "10 stone is about 63.5 kg."},
      {"70 kg in stone", "70 kg is about 11.02 stone."},
      {"2 pints in ml",
       "2 pints is about 1137 mL. That's in British pints; in US pints it's about 946 mL."},
      {"a pint in litres", "1 pint is about 0.57 L. That's in British pints; in US pints it's about 0.47 L."},
      {"1 litre in pints", "1 L is about 1.76 pints. That's in British pints; in US pints it's about 2.11 pints."},
      {"2 tablespoons in ml", "2 tablespoons is about 29.57 mL."},
      {"8oz in grams", "8 ounces is about 227 g."},
      {"3.5 miles in km", "3.5 miles is about 5.63 km."},
      {"5 foot 10 in cm", "5 feet 10 inches is about 178 cm."},
      {"5ft 10in in cm", "5 feet 10 inches is about 178 cm."},
      {"6 feet 2 inches in metres", "6 feet 2 inches is about 1.88 m."},
      {"180 cm in feet", "180 cm is about 5.91 feet (5 feet 10.9 inches)."},
      {"1.83 m in feet", "1.83 m is about 6 feet."},
      {"10k in miles", "10 km is about 6.21 miles."},
      {"2 metres in feet", "2 m is about 6.56 feet (6 feet 6.7 inches)."},
      {"5 feet 10 in inches", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(convert_units(text), want) << text;
}

// Three readers are checked here, for adding, ticking off and removing. Each returns just the
// item's words, or nothing when the sentence only resembles a request.
TEST(OrganiserWords, ListPhrasesNeverStayInTheItem) {
  // The list must be named, so "add milk" and "put the kettle on" give nothing, and neither "it"
  // nor "me" counts as an item. Closing words such as "please" and "thanks" are dropped, but a day
  // after the list phrase is kept: it follows the item behind a full stop, as in "get petrol.
  // tomorrow".
  const std::pair<const char*, std::optional<std::string>> adds[] = {
      {"add call the plumber to my todos", "call the plumber"},
      {"add call the plumber to my todos thanks", "call the plumber"},
      {"add milk to my to-do's", "milk"},
      {"add pay rent to the list please", "pay rent"},
      {"add get petrol to my list tomorrow", "get petrol. tomorrow"},
      {"add to my list: buy stamps", "buy stamps"},
      {"to my list add phone the bank", "phone the bank"},
      {"stick bin day on my list", "bin day"},
      {"add it to my list", std::nullopt},
      {"add milk", std::nullopt},
      {"put the kettle on", std::nullopt},
      {"put my coat on the bed", std::nullopt},
      {"put me on the list", std::nullopt},
  };
  for (const auto& [text, want] : adds) EXPECT_EQ(todo_add_words(text), want) << text;
  // Here the list need not be named. A leading "the" is dropped from the item, while a verb that
  // belongs to it stays: "cross buy milk off" gives "buy milk".
  const std::pair<const char*, std::optional<std::string>> ticks[] = {
      {"cross buy milk off", "buy milk"},
      {"cross off the milk", "milk"},
      {"strike milk off my list", "milk"},
      {"mark the ironing as done", "ironing"},
      {"i've finished the ironing", "ironing"},
      {"cross my fingers", std::nullopt},
      {"tick tock", std::nullopt},
      {"check out the sale", std::nullopt},
      {"cross out the ironing", "ironing"},
      {"knock it off", std::nullopt},
  };
  for (const auto& [text, want] : ticks) EXPECT_EQ(todo_tick_words(text), want) << text;
  // Removal does need the list, since "remove the sticky" speaks of something else. The filler
  // "one" goes too, so "the milk one" becomes "milk".
  const std::pair<const char*, std::optional<std::string>> removals[] = {
      {"get rid of buy milk on my list", "buy milk"},
      {"delete the milk one from my tasks", "milk"},
      {"take the plumber off my to do list", "plumber"},
      {"remove the sticky", std::nullopt},
      {"take me to the list", std::nullopt},
      {"take me off the list", std::nullopt},
  };
  for (const auto& [text, want] : removals) EXPECT_EQ(todo_removal_words(text), want) << text;
}

// A question that names one secret becomes a vault search for that name. As soon as the message
// carries a value, no search may come of it, so the value can't end up as search text.
TEST(OrganiserWords, AQuestionForOneSecretSearchesTheVaultAndAValueNeverDoes) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"what is the wifi password", "wifi"},
      {"what's the code for the alarm", "alarm"},
      {"whats my netflix password?", "netflix"},
      {"what is a passcode", std::nullopt},
      {"what is my bank pin 4417", std::nullopt},
      {"what's my password? it's hunter2", std::nullopt},
      {"what is the wifi password: tulip-77", std::nullopt},
      {"whats the zip code for boston", std::nullopt},
  };
  for (const auto& [text, want] : cases) {
    const auto m = vault_request_phrase(text);
    // The pointer is null when there is no phrase, no command or a command of another arm. It
    // points into m, so m has to live as long as it is used.
    const auto* v = m && m->command ? m->command->as<cmd::OpenVault>() : nullptr;
    // Only action 1 with its text counts as a search. A row that wants nothing passes both when no
    // vault command came back and when one came with another action.
    EXPECT_EQ(v && v->action == 1 ? std::optional<std::string>(v->text) : std::nullopt, want) << text;
    // The reply must not repeat the digits the user typed. A non-null v already proves that m
    // holds a value, so m can be read here.
    if (v) EXPECT_EQ(m->reply.find("4417"), std::string::npos);
  }
  // The two kinds are told apart by the value: the bare question is Neither, and the same sort of
  // question followed by a PIN or password is Secret.
  EXPECT_EQ(vault_phrase_kind("what is the wifi password"), VaultAnswer::Neither);
  EXPECT_EQ(vault_phrase_kind("what is my bank pin 4417"), VaultAnswer::Secret);
  EXPECT_EQ(vault_phrase_kind("what's my password? it's hunter2"), VaultAnswer::Secret);
  EXPECT_TRUE(message_holds_secret("the wifi password is tulip-77"));
}

}  // namespace
}  // namespace zeppik::chat
