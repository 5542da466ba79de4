/*
 * Checks the sentences that steer the day: helper switches, briefings, water and mood logging, the
 * stopwatch, and games of chance. Each sentence is first turned into a small bundle of lowered
 * text, words and a negation flag, which the parsers under test read from. The switch and plan
 * parsers run as a chain where the first result wins, while the others are called singly through
 * lambdas. Parsers that depend on luck take the random draw as an argument, so the tests choose it
 * and can expect exact replies.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_day.h"

namespace zeppik::chat {
namespace {

// The field order matters: members are initialised in the order they are declared, so the text
// must come before the words split from it, and the words before the flag searched in them.
struct In {
  std::string t;
  Words w;
  bool negated;
  explicit In(std::string_view m)
      : t(to_lower(m)), w(split_message_words(t)),
        negated(any_word_of(w, {"off", "stop", "disable", "no", "don't", "dont", "without"})) {}
};

// The helper-switch and plan steps in their order.
std::optional<ParsedMessage> plan(std::string_view m) {
  In in(m);
  // The switch parser must see a sentence before the request parsers do. "turn on the briefing"
  // and plain "briefing" share their key word, yet the first has to change an option and the
  // second has to start a briefing.
  if (auto x = briefing_switch_phrase(in.t, in.w, in.negated)) return x;
  if (auto x = briefing_request_phrase(in.t, in.w)) return x;
  if (auto x = wrap_up_request_phrase(in.t, in.w)) return x;
  if (auto x = wellbeing_switch_phrase(in.t, in.w, in.negated)) return x;
  return work_summary_phrase(in.t, in.w);
}

TEST(TalkDay, SwitchesAndPlans) {
  // The option key and the wording of the reply differ in places: "posture" is announced as
  // "posture checks" and "health_alerts" as "health warnings". Naming a helper without any verb,
  // as in "meeting prep", turns it on, but the bare word "downloads" is no request.
  const std::tuple<const char*, std::optional<Command>, const char*> cases[] = {
      {"stop the morning briefing", cmd::SetHelperOption{"briefing", false}, "No more the morning briefing."},
      {"turn on the briefing", cmd::SetHelperOption{"briefing", true}, "I'll do the morning briefing."},
      {"briefing", cmd::MorningBriefing{}, ""},
      {"wrap up", cmd::WrapUp{}, ""},
      {"don't do the wrap-up", cmd::SetHelperOption{"wrap_up", false}, "No more the end-of-day wrap-up."},
      {"meeting prep", cmd::SetHelperOption{"meeting_prep", true}, "Turning on meeting prep."},
      {"eye breaks please", cmd::SetHelperOption{"eye_breaks", true}, "Turning on eye breaks."},
      {"no more posture reminders", cmd::SetHelperOption{"posture", false}, "Turning off posture checks."},
      {"health alerts off", cmd::SetHelperOption{"health_alerts", false}, "Turning off health warnings."},
      {"turn on download alerts", cmd::SetHelperOption{"download_alerts", true}, "Turning on download alerts."},
      {"stop the break reminders", cmd::SetHelperOption{"break_nudge", false}, nullptr},
      {"no more mood check-ins", cmd::SetHelperOption{"mood_checkin", false}, "Turning off mood check-ins."},
      {"gratitude prompts on", cmd::SetHelperOption{"gratitude", true}, nullptr},
      {"what's on today", cmd::MorningBriefing{}, ""},
      {"how was my day", cmd::WrapUp{}, ""},
      {"screen time", cmd::ScreenTime{}, "Let me add it up..."},
      {"downloads", std::nullopt, nullptr},
      {"i'm grateful for sunshine", std::nullopt, nullptr},
  };
  for (const auto& [text, want, reply] : cases) {
    auto res = plan(text);
    if (!want) {
      EXPECT_FALSE(res) << text;
      continue;
    }
    // Both levels are checked before the dereference below: the parser must have answered, and its
    // answer must carry a command.
    ASSERT_TRUE(res && res->command) << text;
    EXPECT_EQ(*res->command, *want) << text;
    if (reply) {
      EXPECT_EQ(res->reply, reply) << text;
    }
  }
}

TEST(TalkDay, WaterMoodAndJournal) {
  auto run = [](std::string_view m) {
    In in(m);
    return water_mood_journal_phrase(in.t, in.w);
  };
  EXPECT_EQ(run("i had a glass of water")->command, Command(cmd::LogWater{}));
  // The same words about a glass of water must not be logged when the sentence asks for a
  // reminder.
  EXPECT_FALSE(run("remind me about a glass of water"));
  EXPECT_EQ(run("how much water did i have")->command, Command(cmd::WaterCount{}));
  EXPECT_EQ(run("how have i been feeling")->command, Command(cmd::MoodSummary{}));
  EXPECT_EQ(run("what was i grateful for")->command, Command(cmd::GratitudeList{}));
  auto entry = run("i am so grateful for coffee!");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->reply, "That's lovely. I've added it to your gratitude journal.");
  // Only the thing itself goes into the journal: the lead-in with its "so" and the closing
  // exclamation mark are both gone from "coffee".
  EXPECT_EQ(entry->command, Command(cmd::AddJournalEntry{"coffee"}));
  // With nothing after "for" there is nothing to store, so the parser must decline rather than add
  // an empty entry.
  EXPECT_FALSE(run("i'm grateful for"));
}

TEST(TalkDay, StopwatchCoinsDiceAndChoices) {
  // Reduces the result to its command. A declined sentence and an answer without a command both
  // come out as nullopt, which lets one comparison cover every case below.
  auto sw = [](std::string_view m) -> std::optional<Command> {
    In in(m);
    auto r = stopwatch_phrase(in.t, in.w);
    return r ? r->command : std::nullopt;
  };
  EXPECT_EQ(sw("time me"), Command(cmd::Stopwatch{0}));
  EXPECT_EQ(sw("stop the stopwatch"), Command(cmd::Stopwatch{1}));
  EXPECT_EQ(sw("check the stopwatch"), Command(cmd::Stopwatch{2}));
  EXPECT_EQ(sw("how long has it been"), Command(cmd::Stopwatch{2}));
  EXPECT_EQ(sw("start the stopwatch"), Command(cmd::Stopwatch{0}));
  EXPECT_EQ(sw("what time is it"), std::nullopt);

  auto chance = [](std::string_view m, float r) {
    In in(m);
    auto x = coin_and_dice_phrase(in.t, in.w, r);
    return x ? x->reply : std::string("<none>");
  };
  EXPECT_EQ(chance("flip a coin", 0.3f), "Heads!");
  EXPECT_EQ(chance("flip a coin", 0.7f), "Tails!");
  // r = 0: the seed is 7.
  auto seven = roll_dice(7, 3, 6);
  // Repeats the generator by hand to pin its sequence. The unsigned product wraps at 64 bits, the
  // low 33 bits are dropped, and the remainder by 6 plus 1 lands in 1 to 6. Starting from 7, the
  // first shifted value is 1059165278, whose remainder is 2, so the first die shows 3.
  std::uint64_t s = 7;
  for (auto v : seven) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    EXPECT_EQ(v, (s >> 33) % 6 + 1);
  }
  EXPECT_EQ(chance("roll a die", 0.0f), "You rolled a " + std::to_string(roll_dice(7, 1, 6)[0]) + "!");
  auto three = roll_dice(7, 3, 6);
  // Several dice are joined by "and" and followed by their total, unlike the single die above,
  // whose reply has no total.
  EXPECT_EQ(chance("roll 3 dice", 0.0f), "You rolled " + std::to_string(three[0]) + " and " + std::to_string(three[1]) +
                                             " and " + std::to_string(three[2]) + " (total " +
                                             std::to_string(three[0] + three[1] + three[2]) + ")!");
  // The count 12 is not followed: the reply must be exactly the one for two dice.
  auto two = roll_dice(7, 2, 6);
  EXPECT_EQ(chance("roll 12 dice", 0.0f), "You rolled " + std::to_string(two[0]) + " and " + std::to_string(two[1]) +
                                              " (total " + std::to_string(two[0] + two[1]) + ")!");
  // These draws are checked by range instead of by value, including both ends of the scale, so
  // that a d20 cannot show 0 or 21.
  for (float r : {0.0f, 0.25f, 0.5f, 0.99f}) {
    std::string d20 = chance("roll a d20", r);
    ASSERT_TRUE(starts_with(d20, "You rolled a ")) << d20;
    // The prefix checked above is 13 characters long, so the number starts at index 13, and stoi
    // stops at the exclamation mark. Without that check, a different reply could make either call
    // throw.
    int v = std::stoi(d20.substr(13));
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 20);
  }

  auto pick = [](std::string_view m, float r) {
    In in(m);
    auto x = decide_between_phrase(in.t, in.w, r);
    return x ? x->reply : std::string("<none>");
  };
  EXPECT_EQ(pick("should i walk or drive?", 0.0f), "Hmm... I say walk!");
  EXPECT_EQ(pick("should i walk or drive?", 0.9f), "Hmm... I say drive!");
  // The picks fit an index of the draw times the number of choices, rounded down: 0.5 of three
  // choices is 1.5, so index 1, green; 0.99 gives 2.97, so index 2, sushi.
  EXPECT_EQ(pick("choose between red, green, or blue", 0.5f), "Hmm... I say green!");
  EXPECT_EQ(pick("pick between pizza, tacos and sushi", 0.99f), "Hmm... I say sushi!");
  // A single option is no choice, so the parser must decline.
  EXPECT_EQ(pick("should i go", 0.0f), "<none>");
}

}  // namespace
}  // namespace zeppik::chat
