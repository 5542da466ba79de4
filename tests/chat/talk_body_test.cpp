/*
 * Checks how typed requests about moving and small talk become a command and a reply. Each message
 * is lowercased and split into words, then handed with a number r to body_and_small_talk_steps.
 * The result is empty when no step takes the message; otherwise it holds a reply and perhaps a
 * command. The number picks one reply out of several, so the tests fix it to get a known line.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_body.h"
#include "src/chat/talk_moves.h"

namespace zeppik::chat {
namespace {

// Keeps the lowercased text together with the words split from it. Members are initialised in the
// order they are declared, so text must stay above words.
struct Run {
  std::string text;
  Words words;
  explicit Run(std::string_view message) : text(to_lower(message)), words(split_message_words(text)) {}
};

// With r left at 0 the step gives its first line, which is what the tables below expect.
StepResult body(std::string_view message, float r = 0.0f) {
  Run in(message);
  return body_and_small_talk_steps(in.text, in.words, r);
}

struct Expect {
  const char* text;
  Command command;
  const char* reply;  // nullptr: not checked
};

// Many rows differ by a word or two and guard the order of the steps. "push up" is an exercise,
// but "push it all the way up" lifts the window; "dance on the bed" ends in a nap, not a dance.
// Window names come out bare: "lift up my notes window" gives "notes", and a request that names no
// window gives an empty string.
TEST(TalkBody, TableOfRequestsGivesTheirCommandsAndFirstLines) {
  const Expect cases[] = {
      {"push safari to the left", cmd::PushWindow{"safari"}, "Time to push some weight!"},
      {"nudge the window over", cmd::PushWindow{""}, nullptr},
      {"push it all the way up", cmd::LiftAllTheWay{}, "Heave-ho!"},
      {"lift", cmd::LiftWindow{""}, "On it!"},
      {"lift up my notes window", cmd::LiftWindow{"notes"}, nullptr},
      {"lift it all the way", cmd::LiftAllTheWay{}, nullptr},
      {"higher", cmd::LiftAllTheWay{}, nullptr},
      {"let's play", cmd::PlayBall{}, "Yay, ball!"},
      {"no more ball", cmd::StopBall{}, "Aww, okay. Ball away!"},
      {"catch the mouse", cmd::ChasePointer{}, "Here I come!"},
      {"push up", cmd::StartActivity{15, 0}, "Drop and give me eight!"},
      {"do some push-ups", cmd::StartActivity{15, 0}, nullptr},
      {"do the backslide", cmd::StartActivity{2, 0}, "Watch me slide!"},
      {"arm shuffle please", cmd::StartActivity{2, 1}, "Arms out... and shuffle!"},
      {"do thumbs_up", cmd::StartActivity{31, 6}, "Looking good!"},
      {"/thumbs_up", cmd::StartActivity{31, 6}, nullptr},
      {"thumbs_up!", cmd::StartActivity{31, 6}, nullptr},
      {"/stretch", cmd::StartActivity{4, 0}, "Okay!"},
      {"/look around", cmd::StartActivity{6, 0}, "Okay!"},
      {"do thumbs up", cmd::StartActivity{31, 6}, "Looking good!"},
      {"give me five", cmd::StartActivity{31, 3}, "Up top!"},
      {"flying kick", cmd::WindowKick{true}, "Flying kick!"},
      {"kung fu", cmd::WindowKick{true}, nullptr},
      {"kick", cmd::WindowKick{false}, "Hi-yah!"},
      {"get up", cmd::GetUp{}, "Okay, I'm up!"},
      {"dance on the bed", cmd::StartActivity{1, 0}, "Time for a little nap... "},
      {"take a break", cmd::StartActivity{0, 0}, "Don't mind if I do."},
      {"dance", cmd::StartActivity{2, 2}, "Let's dance!"},
      {"hop on the windows", cmd::HopWindows{}, "Parkour time!"},
      {"climb on top of safari", cmd::ClimbWindow{"safari"}, "Up I go!"},
      {"peek at the mail window", cmd::PeekWindow{"mail"}, "Ooh, sneaky! Shh..."},
      {"look around", cmd::StartActivity{6, 0}, "Let's see what's around..."},
      {"walk around", cmd::Stroll{}, "I'll go have a little wander."},
      {"hmm", cmd::StartActivity{5, 0}, "Hmm, let me think about that..."},
      {"yawn", cmd::StartActivity{4, 0}, "Ahh, that feels good."},
      {"wave", cmd::StartActivity{3, 0}, "Hi there!"},
      {"hurry", cmd::Run{}, "Here I go!"},
      {"chill", cmd::Walk{}, "Nice and easy."},
      {"jump", cmd::Jump{}, "Wheee!"},
      {"go back", cmd::TurnAround{}, "About face!"},
      {"hello", cmd::StartActivity{3, 0}, "Hi there!"},
      {"hey", cmd::StartActivity{3, 0}, nullptr},
  };
  for (const auto& c : cases) {
    auto res = body(c.text);
    // Asserts, because the lines after them read through the result and its command; a message
    // that no step took must stop the test here.
    ASSERT_TRUE(res) << c.text;
    ASSERT_TRUE(res->command) << c.text;
    EXPECT_EQ(*res->command, c.command) << c.text << " gave " << command_name(*res->command);
    if (c.reply) {
      EXPECT_EQ(res->reply, c.reply) << c.text;
    }
  }
}

// These are answers only: a command beside the reply would make the character act when it was
// merely spoken to.
TEST(TalkBody, SmallTalkRepliesCarryNoCommand) {
  const std::pair<const char*, std::string> cases[] = {
      {"how are you", "Great! I love walking around your screens."},
      {"what's your name", "I'm Zeppik. I live on your desktop!"},
      {"goodnight", "See you later!"},
      {"thanks", "You're welcome!"},
      {"i love you", "Aww, thank you!"},
      {"can you help?", std::string(kHelpReply)},
  };
  for (const auto& [text, reply] : cases) {
    auto res = body(text);
    ASSERT_TRUE(res) << text;
    EXPECT_EQ(res->reply, reply) << text;
    EXPECT_FALSE(res->command) << text;
  }
}

// Near misses of phrases accepted above: "i love you" is answered but "i love pizza" is not, "arm
// shuffle" is a dance but "shuffle" alone is not, and "can you help?" gets the help text while
// "help me" does not.
TEST(TalkBody, TextsThatNoBodyStepTakes) {
  EXPECT_FALSE(body("catch"));
  EXPECT_FALSE(body("help me"));
  EXPECT_FALSE(body("i love pizza"));
  EXPECT_FALSE(body("i think so"));
  EXPECT_FALSE(body("shuffle"));
  // "pick up the pace" is not a lift; nothing later claims it either.
  EXPECT_FALSE(body("pick up the pace"));
}

// "moves" covers gestures and dances, so its reply is the gesture sentence with the dances added.
// Asking for gestures gives the first part alone, asking for dances gives a sentence of its own.
TEST(TalkBody, QuestionsAboutMovesListWhatTheCharacterKnows) {
  auto moves = body("what moves do you know");
  ASSERT_TRUE(moves);
  EXPECT_FALSE(moves->command);
  EXPECT_EQ(moves->reply, moves_sentence() + " And dances: the Backslide, the Arm Shuffle and the groove.");
  EXPECT_EQ(body("what are your moves")->reply, moves->reply);
  EXPECT_EQ(body("which gestures can you do")->reply, moves_sentence());
  EXPECT_EQ(body("what dances do you know")->reply,
            "I know the Backslide, the Arm Shuffle and the groove! Ask me for one, or play the song.");
  // Only the start and the end of the sentence are pinned, so the gestures between them can change
  // without touching this test.
  EXPECT_TRUE(starts_with(moves_sentence(), "I can clap, punch, shake hands, high five, nod, shake head,"));
  EXPECT_TRUE(ends_with(moves_sentence(), "dab, shiver, peace, and wave, stretch, sneeze and plenty more. Just ask!"));
}

// At r = 0 "kick" answers "Hi-yah!" and at 0.999 "Kick!". 0.999 tries the high end of the range
// while staying below 1.
TEST(TalkBody, OneRandomNumberPicksTheSameIndexInEveryList) {
  EXPECT_EQ(body("kick", 0.999f)->reply, "Kick!");
  EXPECT_EQ(body("hello", 0.999f)->reply, "Hey! Want to walk with me?");
  EXPECT_EQ(body("/clap", 0.5f)->reply, "*clap clap clap*");
  EXPECT_EQ(body("arm shuffle", 0.6f)->reply, "Hands, shoulders, hips, hop!");
}

}  // namespace
}  // namespace zeppik::chat
