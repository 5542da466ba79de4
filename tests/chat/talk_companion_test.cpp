/*
 * Checks the chat steps for flying, games, friends, pets, props, apps, names and clothes one at a
 * time, not through the whole chain of steps. Most share one signature, so a table can pair a step
 * with a message and the command it should give. The name steps also need the message as typed,
 * and the outfit step works from changes that have been read out of the text beforehand.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_companion.h"
#include "src/chat/talk_outfit.h"

namespace zeppik::chat {
namespace {

using WordStep = StepResult (*)(std::string_view, const Words&, float);

// Lowercases and splits the message, then calls the one step given. The text is a local that lives
// until the step has returned, so the step can read it freely.
StepResult run(WordStep step, std::string_view message, float r = 0.0f) {
  std::string t = to_lower(message);
  return step(t, split_message_words(t), r);
}

// One row calls one step, so a message that is declined here could still be taken by another step.
struct Expect {
  WordStep step;
  const char* text;
  std::optional<Command> command;  // nullopt: the step declines
  const char* reply;
};

// The declined rows mark where a keyword alone is not enough. "dog" calls the pet but "my dog is
// cute" does not, "busy!" goes to the desk but "busy day" does not, and "open" needs something to
// open. App names are passed on in lower case and without filler: "please launch the app firefox"
// gives "firefox".
TEST(TalkCompanion, StepsTable) {
  const Expect cases[] = {
      {fly_step, "fly across", cmd::FlyAcross{}, "Off I fly!"},
      {fly_step, "fly kick", std::nullopt, nullptr},
      {hide_and_seek_step, "let's play hide-and-seek", cmd::HideAndSeek{}, "Ooh! Close your eyes!"},
      {day_so_far_step, "how many steps today", cmd::SoFarSummary{}, "Let me count..."},
      {tag_step, "tag", cmd::PlayTagWithFriend{}, "Tag! Let's play!"},
      {friend_step, "keep me company", cmd::FriendCommand{1}, "Ooh, I'll call Max!"},
      {friend_step, "I need a buddy", cmd::FriendCommand{1}, nullptr},
      {friend_step, "tell max to go home", cmd::FriendCommand{0}, "Bye, Max! See you soon!"},
      {friend_step, "company", std::nullopt, nullptr},
      {pet_step, "dog", cmd::PetCommand{0}, "Here, boy! Woof!"},
      {pet_step, "my dog is cute", std::nullopt, nullptr},
      {pet_step, "send the cat away", cmd::PetCommand{2}, "Bye bye, little buddy!"},
      {pet_step, "I want a kitten", cmd::PetCommand{1}, "Here, kitty kitty!"},
      // Shoes and laces as whole words: a necklace or a place is no shoelace.
      {small_acts_step, "tie your shoelaces", cmd::PlayQuirk{1}, "Okay!"},
      {small_acts_step, "nice necklace", std::nullopt, nullptr},
      {small_acts_step, "can you replace it", std::nullopt, nullptr},
      {small_acts_step, "what time is it", cmd::PlayQuirk{5}, nullptr},
      {small_acts_step, "cut the cheese", cmd::PlayQuirk{13}, nullptr},
      {small_acts_step, "fall over", cmd::PlayQuirk{2}, nullptr},
      {small_acts_step, "achoo", cmd::PlayQuirk{4}, nullptr},
      {small_acts_step, "rock out", cmd::PlayQuirk{7}, nullptr},
      {small_acts_step, "i'm confused", cmd::PlayQuirk{3}, nullptr},
      {small_acts_step, "skip", cmd::PlayQuirk{8}, nullptr},
      {small_acts_step, "whistle a tune", cmd::PlayQuirk{9}, nullptr},
      {small_acts_step, "find treasure", cmd::PlayQuirk{6}, nullptr},
      {small_acts_step, "jump for joy", cmd::PlayQuirk{10}, nullptr},
      {small_acts_step, "sing", std::nullopt, nullptr},
      {random_event_step, "do something random", cmd::RandomEvent{"random"}, "Ooh, let's see what happens..."},
      {held_props_step, "put it down", cmd::HoldProp{-1, 0}, "Okay!"},
      {held_props_step, "grab a book", cmd::HoldProp{18, 0}, "Sure!"},
      {held_props_step, "throw it", cmd::ThrowProp{}, "Here goes!"},
      {dock_prank_step, "yank an icon", cmd::DockPrank{}, "Hehe, watch this..."},
      {dock_prank_step, "mess with the dock", cmd::DockPrank{}, nullptr},
      {desk_step, "busy!", cmd::GoToDesk{true}, "To the desk! Coffee first."},
      {desk_step, "done at the desk", cmd::GoToDesk{false}, "Stretching my legs!"},
      {desk_step, "get to work, i'm done", cmd::GoToDesk{true}, nullptr},
      {desk_step, "busy day", std::nullopt, nullptr},
      {mail_step, "check my email", cmd::FetchDockApp{"Mail"}, "Sure! Let me find your mailbox."},
      {open_app_step, "open photo booth", cmd::FetchDockApp{"photo booth"}, "Okay, let me find photo booth in your apps."},
      {open_app_step, "please launch the app firefox", cmd::FetchDockApp{"firefox"}, nullptr},
      {open_app_step, "open", std::nullopt, nullptr},
      {open_app_step, "open it", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    auto res = run(c.step, c.text);
    // An empty command in the table means that the step must return nothing at all, not a reply
    // without a command.
    if (!c.command) {
      EXPECT_FALSE(res) << c.text;
      continue;
    }
    ASSERT_TRUE(res) << c.text;
    ASSERT_TRUE(res->command) << c.text;
    EXPECT_EQ(*res->command, *c.command) << c.text;
    if (c.reply) {
      EXPECT_EQ(res->reply, c.reply) << c.text;
    }
  }
}

// Asking what can be carried is a question, so the props are listed and no prop is taken in hand
// or put down.
TEST(TalkCompanion, ListingPropsDropsTheCommand) {
  auto res = run(held_props_step, "what can you carry?");
  ASSERT_TRUE(res);
  EXPECT_FALSE(res->command);
  EXPECT_EQ(res->reply, "I can hold coin, watch, umbrella, balloon, phone, paper, basketball, bowling ball, golf club, "
                        "basket, stone, flower, ice cream, book, mug. Just ask!");
  // The same command as "put it down" in the table, but r = 0.9 picks another of its replies.
  EXPECT_EQ(run(held_props_step, "drop it", 0.9f)->reply, "Down it goes.");
}

TEST(TalkCompanion, NamesKeepTheirCapitals) {
  // The name step gets the message twice: as typed, so that "Biscuit" keeps its capital, and in
  // lower case for finding the phrase.
  auto named = character_name_step("your name is Biscuit", "your name is biscuit");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->reply, "Biscuit? I love it! Call me Biscuit from now on.");
  EXPECT_EQ(*named->command, Command(cmd::SetCharacterName{"Biscuit"}));
  // The first letter is raised and the rest kept as typed, so "o'Brien-Smith!" becomes
  // "O'Brien-Smith" without the mark; "émile" shows that this works beyond plain ASCII. A name
  // reported by others ("they say") is not taken, nor are words such as "later" and "maybe" that
  // merely follow the phrase.
  const std::pair<const char*, std::optional<std::string>> users[] = {
      {"hi, my name is sam", "Sam"},
      {"I think my name is sam", "Sam"},
      {"they say my name is sam", std::nullopt},
      {"my name is later", std::nullopt},
      {"call me maybe", std::nullopt},
      {"My name's o'Brien-Smith!", "O'Brien-Smith"},
      {"call me émile", "Émile"},
  };
  for (const auto& [typed, want] : users) {
    auto res = user_name_step(typed, to_lower(typed));
    if (!want) {
      EXPECT_FALSE(res) << typed;
      continue;
    }
    ASSERT_TRUE(res) << typed;
    EXPECT_EQ(res->reply, "Nice to meet you, " + *want + "! I'll remember that.");
    EXPECT_EQ(*res->command, Command(cmd::SetUserName{*want}));
  }
}

// The reply depends on the kind of change: a dress, a hat, a cape, sunglasses or a new hairstyle
// has its own line, while a hoodie or a scarf gets the general one. Taking off a hat has a line
// too, but taking off glasses falls back to the general one.
TEST(TalkCompanion, OutfitReplyFollowsTheFirstChange) {
  auto reply = [](std::string_view message) {
    std::string t = to_lower(message);
    auto res = outfit_step(outfit_changes(t, split_message_words(t)));
    return res ? res->reply : std::string("<none>");
  };
  EXPECT_EQ(reply("wear a dress"), "A dress! Twirl twirl!");
  EXPECT_EQ(reply("wear a hoodie"), "Ooh, new clothes! How do I look?");
  EXPECT_EQ(reply("take your glasses off"), "Ooh, new clothes! How do I look?");
  EXPECT_EQ(reply("put your sunglasses on"), "Looking cool!");
  EXPECT_EQ(reply("take off your hat"), "Okay, taking it off.");
  EXPECT_EQ(reply("wear a cowboy hat"), "How's my new hat?");
  EXPECT_EQ(reply("a blue cape"), "Cape on! I feel super!");
  EXPECT_EQ(reply("be a girl"), "Ta-da! How do I look?");
  EXPECT_EQ(reply("give yourself a ponytail"), "New hairdo! What do you think?");
  EXPECT_EQ(reply("reset your look"), "Back to my usual look!");
  EXPECT_EQ(reply("a red scarf"), "Ooh, new clothes! How do I look?");
  EXPECT_EQ(reply("hello there"), "<none>");
  std::string t = "wear a red scarf and a top hat";
  auto res = outfit_step(outfit_changes(t, split_message_words(t)));
  ASSERT_TRUE(res && res->command);
  // One message can carry several changes: the scarf and the hat both end up in the single
  // ChangeLook command, even though there is only one reply.
  EXPECT_EQ(res->command->as<cmd::ChangeLook>()->look.items.size(), 2u);
}

}  // namespace
}  // namespace zeppik::chat
