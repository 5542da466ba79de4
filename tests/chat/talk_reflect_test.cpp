/*
 * Covers three kinds of chat answer: replies to edits that the chat can't make, refusals and
 * prompts for half-said requests, and lines that turn the user's own words back on them. Each
 * message goes through the same preparation and then to one reply function. Reflection also reads
 * and changes the engine's chat state, so the order of calls within a test matters. Where several
 * lines are possible, the test accepts the whole set or looks only for the topic.
 */
#include <gtest/gtest.h>

#include "src/chat/clause.h"
#include "src/chat/talk_reflect.h"
#include "tests/chat/chat_fixture.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

struct Prepared {
  std::string c;
  Words w;
  bool asks;
  // The question mark is looked for in the trimmed text, before it is reduced to word characters,
  // so asks does not depend on what that reduction keeps. The words are split from the reduced
  // text, so w and c always belong together.
  explicit Prepared(std::string_view message) {
    std::string t(trim(to_lower(message)));
    asks = has_phrase(t, "?");
    c = keep_word_characters(t);
    w = split_message_words(c);
  }
};

std::optional<std::string> polite(const PersistentBlock& b, std::string_view message) {
  Prepared p(message);
  return polite_edit_reply(b, p.w);
}
std::optional<std::string> refusal(std::string_view message) {
  Prepared p(message);
  return refusal_line(p.w);
}

// Expected when the edit names a new day, as in "move buy milk to tomorrow". The title is quoted
// as it is stored, with its capital, although the message is lower case.
const std::string kTodoDay =
    "I can't change a to-do's day from the chat, so nothing's changed: \"Buy milk\" is as it was. In Tasks, delete it "
    "and add it again with the new day, like \"buy milk tomorrow\".";
// Expected for other edits of a named to-do, such as a rename, where no day is involved.
const std::string kTodoEdit =
    "I can't change a to-do from the chat, so nothing's changed: \"Buy milk\" is as it was. In Tasks, Edit and Delete "
    "are beside it, and the tick box finishes it (or say \"done with ...\").";
// Expected both when the message says "note" and when it only repeats the text of a stored note.
const std::string kNote =
    "I can't change a note from the chat, so nothing's changed. In Tasks, under Notes, Edit and Delete are beside it "
    "(or say \"forget ...\").";
// A reminder takes precedence over a to-do: "change my reminder for buy milk" gets this reply
// although the title of an open to-do is in the message.
const std::string kReminder =
    "I can't change a reminder that's set, so it's still as it was. \"Cancel reminders\" and then a new one (\"remind "
    "me in 20 minutes to ...\") does it.";

TEST(TalkReflect, PoliteEditsNameWhatStaysAsItWas) {
  Engine e;
  e.block.todos.push_back(Todo{});
  e.block.todos.back().title = "Buy milk";
  // Nullopt means that the function leaves the message alone. An edit verb is not enough for a
  // reply: "delete", "change the thing" and "i want to move house" name no to-do, note or
  // reminder.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"could you move buy milk to tomorrow", kTodoDay},
      {"rename buy milk to buy oat milk", kTodoEdit},
      {"change my reminder for buy milk", kReminder},
      {"delete", std::nullopt},
      {"i want to move house", std::nullopt},
      {"please change my note about keys", kNote},
      {"change the thing", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(polite(e.block, text), want) << text;
  // With this note stored, "change keys" is matched by the note's text, without the word "note" in
  // the message.
  e.block.notes = {"keys"};
  EXPECT_EQ(polite(e.block, "please change keys"), kNote);
  e.block.todos.back().done = true;  // a finished to-do is no longer named
  EXPECT_EQ(polite(e.block, "edit buy milk"), std::nullopt);
  // The words "on my list" still mark this as a to-do, but the finished title is not quoted, so
  // the reply says "it is as it was" instead.
  EXPECT_EQ(polite(e.block, "edit buy milk on my list"),
            "I can't change a to-do from the chat, so nothing's changed: it is as it was. In Tasks, Edit and Delete "
            "are beside it, and the tick box finishes it (or say \"done with ...\").");
}

TEST(TalkReflect, RefusalsAndHalfSaidRequests) {
  const std::string remind = "What should I remind you of, and when? Say it all at once, like \"Remind me to stretch in "
                             "20 minutes\".";
  // A verb needs an object before it is refused: "email" gives nothing, while "email bob" is
  // refused and quoted back in the suggested reminder, with a leading "please" left out. Prompts
  // work the other way round: "remind me to" lacks its content and gets one, while "remind me to
  // stretch" is complete and is left alone.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"email bob", "I can't send emails or messages: I don't go into your mail or chat apps. I can remind you to, "
                    "though: say \"Remind me to email bob in 30 minutes\"."},
      {"email", std::nullopt},
      {"text bigger please", std::nullopt},
      {"please send a message to sam", "I can't send emails or messages: I don't go into your mail or chat apps. I can "
                                       "remind you to, though: say \"Remind me to send a message to sam in 30 minutes\"."},
      {"send the file", std::nullopt},
      {"can you translate this", "I can't translate: I work on this computer, offline, with a set list of things I "
                                 "understand. Say \"What can you do?\" to see them."},
      {"play my spotify playlist", "I can't play your music or videos. I can dance, though: say \"Dance\"."},
      {"turn on bluetooth", "I can't change settings like Bluetooth. What I can do on your computer is in Help, under "
                            "\"Desktop gadgets\" (the ? at the top)."},
      {"remind me to", remind},
      {"please set a reminder", remind},
      {"remind me to stretch", std::nullopt},
      {"add to my to-do list", "What should I add? Say it all at once, like \"Add buy milk to my list\"."},
      {"add milk to my list", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(refusal(text), want) << text;
  EXPECT_TRUE(starts_with(*refusal("text mom"), "I can't send emails"));
}

TEST(TalkReflect, ReflectionSwapsPersonsAndFindsTopics) {
  // The engine is taken by reference, so whatever one message changes in the chat state is still
  // there for the next one. The context is built anew from that engine on each call.
  auto reflect = [](Engine& e, std::string_view message) {
    Prepared p(message);
    auto cx = e.cx();
    return reflection_line(cx, p.c, p.w, p.asks);
  };
  Engine e;
  // Persons are swapped inside the clause, so "my code hates me" comes back as "your code hates
  // you". The opening words can vary, so each possible line is accepted.
  std::string feel = reflect(e, "i feel like my code hates me");
  EXPECT_TRUE(feel == "Why do you feel like your code hates you?" || feel == "Do you often feel like your code hates you?" ||
              feel == "What makes you feel like your code hates you?")
      << feel;
  // A long clause must not be echoed back, so none of its wording may turn up in the reply.
  std::string long_one = reflect(e, "i'm going to the shop with my brother and my two sisters today");
  EXPECT_EQ(long_one.find("going to the shop"), std::string::npos) << long_one;
  std::string why = reflect(e, "why is the sky blue");
  EXPECT_TRUE(why == "Why do you think?" || why == "Great question. What's your guess?" ||
              why == "Hmm, maybe because pixels?");
  std::string because = reflect(e, "because");
  EXPECT_TRUE(because == "Is that the real reason?" || because == "Ah, that makes sense." || because == "Hmm, I see!");
  // Cleared first, so that the pending question checked below can only come from the next call.
  e.state.chat.question.reset();
  std::string q = reflect(e, "what about elephants");
  EXPECT_NE(q.find("elephants"), std::string::npos) << q;
  // Guards the dereference that follows, since the question is optional.
  ASSERT_TRUE(e.state.chat.question);
  EXPECT_EQ(e.state.chat.question->kind, 8);
  // The topic may open the line, where it gets a capital, so both spellings are accepted.
  std::string s = reflect(e, "elephants are great");
  EXPECT_TRUE(s.find("elephants") != std::string::npos || s.find("Elephants") != std::string::npos) << s;
  // Equal lengths: the later word is the topic.
  std::string later = reflect(e, "tiger lions");
  EXPECT_TRUE(later.find("lions") != std::string::npos || later.find("Lions") != std::string::npos) << later;
  // The topic is the thing talked of, not a word of how often, a time or a verb.
  for (const auto& [said, topic] : {std::pair{"my dad always tells jokes", "jokes"}, {"rain makes me sad", "rain"},
                                    {"my alarm didn't go off", "alarm"}, {"hopefully the train comes", "train"}}) {
    std::string line = reflect(e, said);
    // Lower-casing the line lets a topic match at the start as well as in the middle. The cast to
    // unsigned char is needed because std::tolower is undefined for negative values other than
    // EOF, and a plain char can be negative.
    std::string lower = line;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(lower.find(topic), std::string::npos) << said << ": " << line;
  }
  std::string can = reflect(e, "can you fly a kite");
  EXPECT_EQ(can, "I can't fly a kite yet: I only know a set list of things (\"What can you do?\" shows them). I can "
                 "dance, though! Want to see?");
  // The offer that ends the reply is recorded as a pending question of kind 6, unlike the kind 8
  // that "what about elephants" left.
  EXPECT_EQ(e.state.chat.question->kind, 6);
  EXPECT_EQ(swap_persons("you're my friend!?"), "I'm your friend");
}

TEST(TalkReflect, StatementLinesCapitaliseALeadingTopic) {
  // Every line of the set, reached by walking the seed, keeps the topic's case except at the start.
  Engine e;
  // The engine stays outside the loop so that its state moves on from turn to turn; a new engine
  // for each turn would start from the same state every time.
  for (int i = 0; i < 20; ++i) {
    Prepared p("pizza");
    auto cx = e.cx();
    std::string line = reflection_line(cx, p.c, p.w, p.asks);
    // A capital P is taken to mean that the line opens with the topic, so a line of the set that
    // opened with another word in P would fail here.
    if (starts_with(line, "P")) {
      EXPECT_EQ(line.substr(0, 5), "Pizza");
    } else {
      EXPECT_NE(line.find("pizza"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace zeppik::chat
