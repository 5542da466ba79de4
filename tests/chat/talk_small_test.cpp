/*
 * Drives small talk through one reply function with an engine behind it, and checks the replies,
 * the commands and the state left in the chat and the saved block. A Talk keeps its engine, scene
 * and fact counter between messages, so later lines in a test can depend on earlier ones. The
 * scene describes what is on the screen, and tests change it between calls to steer the answer.
 * Where a reply is picked from a set, any line of that set passes.
 */
#include <gtest/gtest.h>

#include "src/chat/clause.h"
#include "src/chat/talk_small.h"
#include "tests/chat/chat_fixture.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

struct Talk {
  Engine e;
  SmallTalkScene scene;
  std::uint32_t facts = 0;
  // Starts as a user with no name and no likes. The meeting date equals the engine's own date,
  // January 7, so the character's age begins at zero days.
  Talk() {
    e.block.likes.clear();
    e.block.name.reset();
    e.block.first_met = "2026-01-07";
  }
  // The reply function gets three forms of one message: t still has its punctuation, c is reduced
  // to word characters, and w is split from c. They must come from the same message to agree.
  std::optional<BrainReply> say(std::string_view message) {
    std::string t(trim(to_lower(message)));
    std::string c = keep_word_characters(t);
    Words w = split_message_words(c);
    auto cx = e.cx();
    return small_talk_reply(cx, t, c, w, scene, facts);
  }
  std::string line(std::string_view message) {
    auto r = say(message);
    // The marker keeps "no reply" distinct from an empty reply and makes it readable when a
    // comparison fails.
    return r ? r->reply : std::string("<none>");
  }
};

bool one_of(const std::string& s, std::initializer_list<std::string_view> lines) {
  for (auto l : lines)
    if (s == l) return true;
  return false;
}

TEST(TalkSmall, FeelingsComfortAndAskAboutADance) {
  // Each phrase gets a new Talk, so the question and smile checked below can't be left over from
  // the other phrase.
  for (const char* text : {"i'm so sad", "so sad"}) {
    Talk t;
    auto r = t.say(text);
    ASSERT_TRUE(r) << text;
    EXPECT_TRUE(one_of(r->reply, {"Aww, I'm sorry. I'm right here with you. Want me to do a happy dance for you?",
                                  "Sending you a big pixel hug! Want to see a dance to cheer you up?"}))
        << r->reply;
    ASSERT_EQ(r->commands.size(), 1u);
    EXPECT_TRUE(r->commands[0].is<cmd::DustPuff>());
    ASSERT_TRUE(t.e.state.chat.question);
    EXPECT_EQ(t.e.state.chat.question->kind, 6);
    // The smile is stored as an end time on the run clock, 2.0 past the moment of the message, not
    // as a duration.
    EXPECT_FLOAT_EQ(t.e.state.chat.smile_until, t.e.run_clock + 2.0f);
  }
  Talk t;
  // The bare word gets no reply, although "so sad" above does.
  EXPECT_FALSE(t.say("sad"));
  auto tired = t.say("i feel so tired");
  ASSERT_TRUE(tired);
  // Tiredness starts an activity and leaves a question of kind 7, where sadness gave a puff and
  // kind 6.
  EXPECT_EQ(tired->commands, (std::vector<Command>{cmd::StartActivity{4, 0}}));
  EXPECT_EQ(t.e.state.chat.question->kind, 7);
  EXPECT_EQ(t.say("i'm bored")->reply, "Bored? Not on my watch! Check this out...");
  // A reply need not bring a command: hunger is answered in words alone.
  EXPECT_EQ(t.say("i'm starving")->commands.size(), 0u);
  EXPECT_EQ(t.say("feeling sick")->commands, std::vector<Command>{cmd::DustPuff{}});
}

TEST(TalkSmall, QuestionsAboutItself) {
  Talk t;
  EXPECT_TRUE(one_of(t.line("are you a robot?"),
                     {"Nope, I'm not an AI! I'm a little amble roo with a big bag of tricks, running right here on "
                      "your computer.",
                      "Not an AI, just a very enthusiastic bunch of pixels! But I try my best."}));
  EXPECT_EQ(t.line("are you ok?"), "<none>");
  EXPECT_EQ(t.line("who made you"), "You did! Well... you, and a whole lot of C++ code.");
  // No likes are saved here, so the character answers with its own favourite. Once likes exist,
  // the same words list the user's instead, as the favourites test shows.
  EXPECT_EQ(t.line("my favorite color"), "Blue, like my shirt!");
  EXPECT_EQ(t.line("what's your favourite game"), "Hide and seek! I'm really good at hiding.");
  EXPECT_EQ(t.line("what weather can you do?"), "<none>");
  EXPECT_EQ(t.line("how's the weather"), "Feels pretty wintery today. Want me to make it rain? Or snow?");
  // The weather answer has three levels: a line about the season when nothing is running, a
  // general line when something is, and the scene's own description once that is filled in.
  t.scene.weather_running = true;
  EXPECT_EQ(t.line("how's the weather"), "Right now? Pretty exciting, as you can see!");
  t.scene.weather_description = "Stormy!";
  EXPECT_EQ(t.line("how's the weather"), "Right now? Stormy!");
  EXPECT_EQ(t.line("what's today"), "It's Wednesday, January 7.");
  EXPECT_EQ(t.line("where are you"), "Right here, walking along the bottom of your screen!");
  // Each window is a name, a left edge and a width. Firefox has its centre at 200, which is 325
  // away from the character's 525, against 75 for the other two.
  t.scene.windows = {{"Firefox", 0, 400}, {"Terminal", 500, 200}, {"Files", 560, 80}};
  t.scene.character_x = 450;  // centre 525: Terminal at 600 and Files at 600 tie; the earlier one stays
  EXPECT_EQ(t.line("where do you live"), "Right here on your screen, hanging out near Terminal!");
  EXPECT_EQ(t.line("what are you doing"), "Just going for a walk along the bottom of your screen.");
  EXPECT_EQ(t.line("do you dream?"), "I dream of electric sheep... and pizza.");
}

TEST(TalkSmall, DoingLineFollowsTheMotion) {
  SmallTalkScene s;
  s.flood_depth = 40;
  EXPECT_EQ(doing_line(s), "Paddling around in this flood!");
  // The flood depth is still 40, yet a perched character at running pace gets the running line and
  // not the paddling one.
  s.perched = true;
  s.running_pace = true;
  EXPECT_EQ(doing_line(s), "Running! Gotta go fast.");
  // Back to defaults, so that the flood and the two flags can't affect the cases below.
  s = {};
  s.motion_state = 7;
  // In motion state 7 the line depends on the activity: kind 15 has a line of its own, while kind
  // 3 gets the general one.
  s.activity_kind = 15;
  EXPECT_EQ(doing_line(s), "Working out! Feel the burn.");
  s.activity_kind = 3;
  EXPECT_EQ(doing_line(s), "A little bit of this, a little bit of that.");
  // Activity kind 3 is still set, but this motion state brings a line of its own.
  s.motion_state = 25;
  EXPECT_EQ(doing_line(s), "Just sitting on my bench, swinging my feet.");
  s.motion_state = 3;
  EXPECT_EQ(doing_line(s), "Having an adventure!");
}

TEST(TalkSmall, LikesAreRememberedWithoutDuplicatesAndCapped) {
  Talk t;
  t.say("i like pizza");
  t.say("i like pizza");
  EXPECT_EQ(t.e.block.likes, std::vector<std::string>{"pizza"});
  // Both leading "to" words are dropped, so only "dance" is stored.
  t.say("i like to to dance");
  EXPECT_EQ(t.e.block.likes.back(), "dance");
  // Pizza, dance and eleven more make thirteen. The cap of 12 drops the oldest, pizza, which
  // leaves "dance" at the front.
  for (int i = 0; i < 11; ++i) t.say("i like thing" + std::to_string(i));
  ASSERT_EQ(t.e.block.likes.size(), 12u);
  EXPECT_EQ(t.e.block.likes.front(), "dance");
  auto liked = t.say("i enjoy ice cream");
  ASSERT_TRUE(liked);
  EXPECT_TRUE(one_of(liked->reply, {"Ooh, ice cream! I'll remember you like that.", "ice cream? Me too! Noted.",
                                    "Good taste! ice cream it is."}));
}

TEST(TalkSmall, FavouritesReplaceTheirTopic) {
  Talk t;
  // A favourite is stored with its topic in brackets, and a new one for the same topic replaces
  // it: red takes the place of blue. A different topic, such as food, is added beside it.
  t.say("my favorite color is blue");
  auto red = t.say("my favorite color is red");
  EXPECT_EQ(t.e.block.likes, std::vector<std::string>{"red (color)"});
  ASSERT_TRUE(red);
  EXPECT_EQ(t.line("my favourite food is tacos"), "tacos? Great choice! I'll remember that.");
  EXPECT_EQ(t.line("what do i like"), "You like red (color), tacos (food).");
  // With a name saved, the summary opens with it; the line before shows the same likes without
  // one.
  t.e.block.name = "Sam";
  EXPECT_EQ(t.line("my favorite color?"), "You're Sam! You like red (color), tacos (food).");
  // A new Talk is needed here, since the first one by now has both likes and a name.
  Talk fresh;
  EXPECT_EQ(fresh.line("what do i like"), "You haven't told me what you like yet. What's your favorite thing?");
  EXPECT_EQ(fresh.line("what's my name"), "I don't know yet! Tell me with \"my name is ...\"");
}

TEST(TalkSmall, FactsInTurnAndAge) {
  Talk t;
  std::string first = t.line("tell me a fact");
  EXPECT_EQ(first, "Did you know? An octopus has three hearts!");
  // The first fact and these nine make ten requests, after which the turn is back at the first
  // fact.
  for (int i = 0; i < 9; ++i) t.line("trivia");
  EXPECT_EQ(t.line("facts please"), first);
  EXPECT_EQ(t.line("how old are you"), "I was born today! Brand new pixels.");
  t.e.block.first_met = "2026-01-06";
  EXPECT_EQ(t.line("how old are you"), "I'm one day old! We met yesterday.");
  // Six days to the end of December and seven in January make 13, so the count has to cross the
  // year boundary.
  t.e.block.first_met = "2025-12-25";
  EXPECT_EQ(t.line("your age"), "I'm 13 days old! We met on December 25.");
  // A date that can't be read counts as zero days and gives the same line as the day of meeting.
  t.e.block.first_met = "garbage";
  EXPECT_EQ(t.line("how old are you"), "I was born today! Brand new pixels.");
}

TEST(TalkSmall, SumsSongsGreetingsAndShows) {
  Talk t;
  // A result with a fraction is shown with two decimals, 3.50, while a whole one is shown as plain
  // 4.
  EXPECT_TRUE(one_of(t.line("what is 7 / 2"), {"That's 3.50!", "Easy peasy: 3.50.", "Let me count on my fingers... 3.50!"}));
  EXPECT_TRUE(one_of(t.line("what is 2 + 2"), {"That's 4!", "Easy peasy: 4.", "Let me count on my fingers... 4!"}));
  auto song = t.say("sing me a song");
  ASSERT_TRUE(song);
  EXPECT_TRUE(ends_with(song->reply, " \u266A"));
  EXPECT_EQ(song->commands, (std::vector<Command>{cmd::PlayQuirk{9}, cmd::StartActivity{2, 2}}));
  // The greeting follows the clock and not the words, so "good night" gets a morning reply.
  auto night = t.say("good night");  // 9:00 in the morning
  ASSERT_TRUE(night);
  EXPECT_EQ(night->reply, "Good morning! Ready for a great day?");
  EXPECT_EQ(night->commands, (std::vector<Command>{cmd::StartActivity{3, 0}}));
  auto trick = t.say("show me a trick");
  ASSERT_TRUE(trick);
  EXPECT_EQ(trick->reply, "Ta-da!");
  EXPECT_EQ(trick->commands.size(), 1u);
  // Asking to be shown a trick performs it at once, so no question of kind 9 may be pending. A
  // question of another kind would be allowed.
  EXPECT_FALSE(t.e.state.chat.question && t.e.state.chat.question->kind == 9);
  EXPECT_TRUE(one_of(t.line("do you know any tricks?"), {"I sure do! Want to see one?", "Tricks? I've got loads. Want to see?"}));
  // Asking whether it knows tricks only makes an offer, which stays pending as kind 9.
  EXPECT_EQ(t.e.state.chat.question->kind, 9);
  // The riddle comes from the scene's list, and asking for one stores it in the chat state with no
  // attempt made yet.
  t.scene.riddle_questions = {"What has keys but can't open locks?"};
  EXPECT_EQ(t.line("tell me a riddle"), "Okay, here's one: What has keys but can't open locks?");
  ASSERT_TRUE(t.e.state.chat.riddle);
  EXPECT_FALSE(t.e.state.chat.riddle->tried);
}

}  // namespace
}  // namespace zeppik::chat
