/*
 * Drives the chat from a typed message to what the character says and does, on a test engine whose
 * host records what it is asked for. A message goes through send_chat_text; a secret, a vault
 * request or a website sign-in is handled at once through the host, while other messages leave a
 * pending reply with its text, commands and due time. The chat state carries the open question,
 * the riddle and the last commands from one message to the next, so the order of messages within a
 * test matters. A few checks call single functions such as push_chat_line and think_reply without
 * that path.
 */
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/brain.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

void type(Engine& e, std::string_view text) {
  // Built anew for each message from the engine, whose state lives on between calls.
  auto cx = e.cx();
  send_chat_text(cx, text);
}

TEST(ChatEntry, SecretsNeverReachTheTranscriptTheDeskOrTheNotes) {
  for (auto secret : {"write down my wifi password hunter2", "take a note my api key is abc", "remember my bank pin code 1234",
                      "note: token ghp_123", "I love my password hunter2", "please make a note the cvv 123"}) {
    // A fresh engine for each phrase, so that exactly one vault opening and one spoken line can be
    // expected.
    Engine e;
    type(e, secret);
    EXPECT_EQ(e.host.vault_opened, 1) << secret;
    // Stops the test here if nothing was said, because the next line indexes the first entry.
    ASSERT_EQ(e.host.said.size(), 1u) << secret;
    EXPECT_EQ(e.host.said[0], kSecretLine);
    // Speaker 1 is the user and 0 the character, so the secret's own line must not be kept, while
    // the character's answer may be.
    for (auto& line : e.state.chat.transcript) EXPECT_NE(line.who, 1u) << secret;
    EXPECT_TRUE(e.host.desk_lines.empty()) << secret;
    EXPECT_TRUE(e.state.chat.last_message.empty()) << secret;
    EXPECT_FALSE(e.state.chat.pending_reply.has_value()) << secret;
    EXPECT_TRUE(e.state.chat.input.empty());
    EXPECT_TRUE(e.state.chat.input_focus_request);
  }
  // Talking about a password is no secret.
  Engine e;
  type(e, "I forgot my password");
  EXPECT_EQ(e.host.vault_opened, 0);
  ASSERT_FALSE(e.state.chat.transcript.empty());
  EXPECT_EQ(e.state.chat.transcript.back().text, "I forgot my password");
}

TEST(ChatEntry, VaultSignInAndEmptyMessages) {
  Engine e;
  type(e, "open my vault");
  EXPECT_EQ(e.host.said, (std::vector<std::string>{std::string(kVaultOpenLine)}));
  type(e, "Could you log me into GitHub please!");
  // The site is handed over in lower case and without the "please!" that followed it.
  EXPECT_EQ(e.host.signed_in, (std::vector<std::string>{"github"}));
  type(e, "   \t ");
  EXPECT_TRUE(e.state.chat.input.empty());
  // The user's own lines stay in the transcript for the vault and the sign-in as for anything else; the blank
  // message adds nothing.
  std::vector<std::pair<int, std::string>> lines;
  for (const auto& l : e.state.chat.transcript) lines.emplace_back(l.who, l.text);
  // The sign-in is followed by no line from speaker 0, unlike the vault, which answers in the
  // transcript.
  EXPECT_EQ(lines, (std::vector<std::pair<int, std::string>>{
                       {1, "open my vault"}, {0, std::string(kVaultOpenLine)}, {1, "Could you log me into GitHub please!"}}));
  // A vault request that holds a secret keeps nothing of it.
  Engine s;
  type(s, "open my vault, my password is hunter22");
  // Both speakers' lines are searched, so a reply that quoted the password would fail too.
  for (const auto& l : s.state.chat.transcript) EXPECT_EQ(l.text.find("hunter22"), std::string::npos) << l.text;
  EXPECT_FALSE(e.state.chat.pending_reply.has_value());
  EXPECT_EQ(website_sign_in_request("sign me in to my bank account for me"), "bank");
  EXPECT_EQ(website_sign_in_request("go to the amazon website and sign in"), "amazon");
  // Naming a site is not enough; the words must ask to sign in. The vault is not taken for a
  // website either.
  EXPECT_EQ(website_sign_in_request("open amazon"), std::nullopt);
  EXPECT_EQ(website_sign_in_request("log me into my vault"), std::nullopt);
  EXPECT_EQ(vault_phrase_kind("my vault is locked"), VaultAnswer::Neither);
  EXPECT_EQ(vault_phrase_kind("what is a passcode"), VaultAnswer::Secret);
  EXPECT_EQ(vault_phrase_kind("show my vault please"), VaultAnswer::Vault);
}

TEST(ChatEntry, PendingReplyWaitsItsThinkingDelay) {
  Engine e;
  type(e, "remind me to stretch in 20 minutes");
  ASSERT_TRUE(e.state.chat.pending_reply);
  // Refers into the optional itself, so it is read only before take_due_reply and the next message
  // can empty or replace it.
  const PendingReply& p = *e.state.chat.pending_reply;
  EXPECT_EQ(p.text, "Got it! I'll remind you in 20 minutes.");
  EXPECT_FLOAT_EQ(p.due, e.run_clock + thinking_delay(p.text.size()));
  ASSERT_EQ(p.commands.size(), 1u);
  EXPECT_EQ(e.state.chat.last_commands, p.commands);
  EXPECT_EQ(e.state.chat.transcript.back(), (ChatLine{1, "remind me to stretch in 20 minutes"}));
  EXPECT_EQ(e.state.chat.last_message, "remind me to stretch in 20 minutes");
  EXPECT_GT(e.state.chat.quiet_after_talk, e.state.chat.talk_until);
  // Not due at the moment of sending. The delay grows with the length of the reply, from 0.68 for
  // 10 characters to 2.28 for 200, so this 38-character reply is ready 3 later.
  EXPECT_FALSE(take_due_reply(e.state.chat, e.run_clock));
  EXPECT_TRUE(take_due_reply(e.state.chat, e.run_clock + 3));
  // A quick second message replaces a reply not yet said, even with nothing to say.
  type(e, "start a pomodoro");
  type(e, "qwzx blorp");
  ASSERT_TRUE(e.state.chat.pending_reply);
  EXPECT_TRUE(e.state.chat.pending_reply->commands.empty());
  // The message with nothing to run leaves the last commands alone, so "again" could still repeat
  // the pomodoro.
  EXPECT_EQ(e.state.chat.last_commands.size(), 1u);
  EXPECT_FLOAT_EQ(thinking_delay(10), 0.68f);
  EXPECT_FLOAT_EQ(thinking_delay(200), 2.28f);
}

TEST(ChatEntry, AddressesTheUserByNameNowAndThen) {
  Engine e;
  e.block.name = "Sam";
  int named = 0;
  for (int i = 0; i < 200; ++i) {
    type(e, "start a pomodoro");
    // Points into the pending reply, which the next type call replaces, so it is used before that.
    const std::string& r = e.state.chat.pending_reply->text;
    if (r.find(", Sam!") != std::string::npos) ++named;
    else EXPECT_EQ(r, "Work timer started: 25 minutes of focus. I'll tell you when it's break time!");
    type(e, "remind me in 5 minutes");
    EXPECT_EQ(e.state.chat.pending_reply->text, "Got it! I'll remind you in 5 minutes.");
  }
  // The name comes by chance, so the test allows 11 to 59 of the 200 timer replies, wide enough
  // not to hang on one exact random sequence. The reminder reply has to come without the name each
  // time.
  EXPECT_GT(named, 10);
  EXPECT_LT(named, 60);
  // Without a name the generator still advances on every message.
  Engine plain;
  // Drawing a random number even when there is no name keeps the sequence moving the same way for
  // both kinds of user.
  std::uint64_t before = plain.rng;
  type(plain, "remind me in 5 minutes");
  EXPECT_NE(plain.rng, before);
}

TEST(ChatEntry, CapitalisesOnlyAnAsciiFirstLetter) {
  Engine e;
  type(e, "knock knock");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Who's there?");
  type(e, "bob!!");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Bob who?");
  type(e, "bob the builder");
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::PlayQuirk{10}}));
  type(e, "knock knock");
  type(e, "élodie");
  // The first letter takes two bytes in UTF-8, so it is left as typed; changing one byte would
  // break the character.
  EXPECT_EQ(e.state.chat.pending_reply->text, "élodie who?");
}

TEST(ChatEntry, TranscriptKeeps300LinesAndItsCards) {
  ChatState chat;
  for (int i = 0; i < 300; ++i) push_chat_line(chat, 0, std::to_string(i));
  chat.cards.push_back(ChatCard{"kept", "a", "", 4, 0, std::nullopt});
  chat.cards.push_back(ChatCard{"kept", "b", "", 4, 5, std::nullopt});
  push_chat_line(chat, 1, "new");
  ASSERT_EQ(chat.transcript.size(), 300u);
  EXPECT_EQ(chat.transcript.front().text, "1");
  ASSERT_EQ(chat.cards.size(), 1u);
  EXPECT_EQ(chat.cards[0].title, "b");
  EXPECT_EQ(chat.cards[0].line_index, 4u);
}

TEST(ReplyBrain, APendingQuestionDoesNotSwallowARequest) {
  Engine e;
  // Kind 0 asks for the user's mood. The reminder is carried out instead of being logged as a
  // mood, and the question is dropped.
  e.state.chat.question = PendingQuestion{0, {}, std::nullopt};
  type(e, "remind me to stretch in 5 minutes");
  EXPECT_TRUE(e.host.moods.empty());
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::AddReminder{"stretch", 300}}));
  EXPECT_FALSE(e.state.chat.question);
  // An answer is still an answer.
  e.state.chat.question = PendingQuestion{0, {}, std::nullopt};
  type(e, "pretty good");
  EXPECT_EQ(e.host.moods, (std::vector<std::uint8_t>{4}));
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::PlayQuirk{10}}));
  e.state.chat.question = PendingQuestion{0, {}, std::nullopt};
  type(e, "1");
  EXPECT_EQ(e.state.chat.question->kind, 8);  // a joke is offered
  // The gratitude prompt keeps an entry, but not a to-do request.
  e.state.chat.question = PendingQuestion{1, {}, std::nullopt};
  type(e, "add milk to my list");
  EXPECT_TRUE(e.host.journal.empty());
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::AddTodo{"milk"}}));
  e.state.chat.question = PendingQuestion{1, {}, std::nullopt};
  type(e, "my sister called");
  EXPECT_EQ(e.host.journal, (std::vector<std::string>{"my sister called"}));
  // A kept command runs after a short yes.
  e.state.chat.question = PendingQuestion{4, {}, BoxedCommand(cmd::StartWorkTimer{})};
  type(e, "yes");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Okay, here goes!");
  EXPECT_EQ(e.state.chat.pending_reply->commands,
            (std::vector<Command>{cmd::RunConfirmed{BoxedCommand(cmd::StartWorkTimer{})}}));
}

TEST(ReplyBrain, SayingOneLikesSomethingRunsNothing) {
  for (auto m : {"i like to set a timer for 5 minutes", "I love remembering that the sky is blue",
                 "i really like lists and what's due"}) {
    Engine e;
    type(e, m);
    EXPECT_TRUE(e.state.chat.pending_reply->commands.empty()) << m;
    // "remembering that the sky is blue" holds the wording of a note request, yet no note may be
    // stored.
    EXPECT_TRUE(e.block.notes.empty());
  }
}

TEST(ReplyBrain, RepliesClaimOnlyWhatHappens) {
  // Requests with nothing left to keep once the command words and the date are taken out. The
  // reply must not sound as if something was saved.
  for (auto m : {"remember that ...", "add tomorrow to my list", "remind me to ...", "todo: today"}) {
    Engine e;
    type(e, m);
    const std::string& r = e.state.chat.pending_reply->text;
    EXPECT_EQ(r.find("Got it"), std::string::npos) << m;
    EXPECT_EQ(r.find("Added to your list"), std::string::npos) << m;
    EXPECT_EQ(r.find("on your list:"), std::string::npos) << m;
    EXPECT_TRUE(e.state.chat.pending_reply->commands.empty()) << m;
  }
}

TEST(ReplyBrain, AgainStopJokesAndRiddles) {
  Engine e;
  type(e, "again");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Again what? Ask me to do something first!");
  type(e, "start a pomodoro");
  type(e, "again");
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::StartWorkTimer{}}));
  // Holds the word "again" but refuses, so the last commands must not be repeated.
  type(e, "don't do it again");
  EXPECT_TRUE(e.state.chat.pending_reply->commands.empty());
  type(e, "stop");
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::StopEverything{}}));
  type(e, "stop the timer");
  EXPECT_EQ(e.state.chat.pending_reply->commands, (std::vector<Command>{cmd::CancelReminder{""}}));

  type(e, "tell me a knock knock joke");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Knock knock!");
  type(e, "who's there?");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Lettuce.");
  type(e, "lettuce who?");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Lettuce in, it's cold out here! Hehehe!");
  type(e, "knock knock joke please");
  // "who is it" is taken like "who's there?", and this second joke is a different one from the
  // first.
  type(e, "who is it");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Boo.");

  // A first wrong guess leaves the riddle open; the second one ends it with the answer.
  e.state.chat.riddle = PendingRiddle{1, false};
  type(e, "a sponge");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Nope! Try again, or say \"I give up\".");
  type(e, "a rag");
  EXPECT_EQ(e.state.chat.pending_reply->text, "It's... A towel!");
  e.state.chat.riddle = PendingRiddle{6, false};
  type(e, "my mac!");
  EXPECT_EQ(e.state.chat.pending_reply->text, "Yes! Your computer screen! Hehe. You're good at this!");
}

TEST(ReplyBrain, MyNameIsNeverSplit) {
  Engine e;
  auto cx = e.cx();
  // The sentence holds "and" twice and wording that would list to-dos. What follows "my name is"
  // must stay in one piece, so more than one command means it was split.
  BrainReply b = think_reply(cx, "my name is ann and show my list and what's due");
  EXPECT_LE(b.commands.size(), 1u);
}

}  // namespace
}  // namespace zeppik::chat
