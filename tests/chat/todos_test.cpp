/*
 * Runs the to-do, note and reminder commands against a test engine and checks what they leave
 * behind: the saved lists in e.block, the cards in the chat state and the lines the host was given
 * to say. Commands work through the context from e.cx(), so calls on one engine build on each
 * other and their order matters. The last test goes the whole way, from typed text through the due
 * reply to the commands it carries.
 */
#include <gtest/gtest.h>

#include "chat/chat_fixture.h"
#include "src/chat/todos.h"

namespace zeppik::chat {
namespace {

using testing::Engine;

TEST(TodosByCommand, AddMakesTheRightCard) {
  struct Row { const char* words; const char* title; std::uint8_t state; const char* detail; };
  const std::vector<Row> rows = {
      {"call Sam tomorrow at 5pm", "To-do scheduled", 5, "call Sam (tomorrow at 5:00 pm) · in Tasks"},
      {"call Sam tomorrow", "To-do saved", 4, "call Sam (tomorrow) · in Tasks"},
      {"call Sam!!", "To-do saved", 4, "call Sam · no date · in Tasks"},
  };
  for (auto& row : rows) {
    // A new engine for each row keeps the counts at one and makes cards[0] this row's card.
    Engine e;
    auto cx = e.cx();
    run_add_todo(cx, row.words);
    ASSERT_EQ(e.block.todos.size(), 1u) << row.words;
    ASSERT_EQ(e.state.chat.cards.size(), 1u);
    EXPECT_EQ(e.state.chat.cards[0].title, row.title);
    EXPECT_EQ(e.state.chat.cards[0].state, row.state);
    EXPECT_EQ(e.state.chat.cards[0].detail, row.detail);
    // The card carries what is needed to take its own action back, and applying that has to leave
    // the list empty again.
    apply_card_undo(cx, *e.state.chat.cards[0].undo);
    EXPECT_TRUE(e.block.todos.empty());
  }
  Engine e;
  auto cx = e.cx();
  // Once the date and the dots are taken no title is left, so neither a to-do nor a card is made.
  run_add_todo(cx, "tomorrow...");
  EXPECT_TRUE(e.block.todos.empty());
  EXPECT_TRUE(e.state.chat.cards.empty());
}

TEST(TodosByCommand, TickOffByNumberOrWords) {
  Engine e;
  auto cx = e.cx();
  for (auto w : {"buy milk", "milk and eggs", "egg", "call bank"}) run_add_todo(cx, w);
  struct Row { const char* words; std::optional<std::string> title; };
  // The rows build on each other, as a ticked item leaves the numbering: once call bank, buy milk,
  // and milk and eggs are done, "#1" is egg. "milk" takes the first match, and "buy milk and eggs"
  // then finds the longer item. 0, 9 and the two-letter "mi" match nothing.
  const std::vector<Row> rows = {
      {"number 4", "call bank"}, {"0", std::nullopt}, {"9", std::nullopt}, {"mi", std::nullopt},
      {"milk", "buy milk"},      {"buy milk and eggs", "milk and eggs"},  {"an egg", std::nullopt}, {"#1", "egg"},
  };
  for (auto& row : rows) {
    EXPECT_EQ(tick_off_todo(cx, row.words), row.title) << row.words;
  }
  EXPECT_EQ(e.host.casual.size(), 4u);
  // Four of the eight rows tick something, and only those add to the host's lists.
  EXPECT_EQ(e.host.quirks, (std::vector<std::uint8_t>{10, 10, 10, 10}));
  run_tick_off_todo(cx, "dishes");
  EXPECT_EQ(e.host.said.back(), "Hmm, I couldn't find that on your list.");
}

TEST(TodosByCommand, TickingOffARepeatComesRoundAgain) {
  Engine e;
  auto cx = e.cx();
  // Today is a Wednesday, so the item starts on the 7th. Ticking it moves the date a week on and
  // leaves it open, and the undo brings the 7th back.
  run_add_todo(cx, "gym every wednesday");
  run_tick_off_todo(cx, "gym");
  EXPECT_EQ(e.host.said.back(), "Ticked off: gym!");
  ASSERT_FALSE(e.block.todos[0].done);
  EXPECT_EQ(e.block.todos[0].date, (CalendarDate{2026, 1, 14}));
  EXPECT_EQ(e.state.chat.cards.back().detail, "\"gym\" · done for now; it comes round again");
  apply_card_undo(cx, *e.state.chat.cards.back().undo);
  EXPECT_EQ(e.block.todos[0].date, (CalendarDate{2026, 1, 7}));
}

TEST(TodosByCommand, ListAndDueSoon) {
  Engine e;
  auto cx = e.cx();
  LocalNow now = local_now(e.clock);
  EXPECT_EQ(list_todos_reply(e.block.todos, now), "Your list is empty! Add something with \"add pay rent friday to my list\".");
  run_add_todo(cx, "pay rent friday");
  EXPECT_EQ(list_todos_reply(e.block.todos, now), "Just one thing: pay rent (Fri).");
  run_add_todo(cx, "call mom yesterday");
  // A typed "yesterday" stays in the title and sets no date, so an overdue item has to be put in
  // by hand.
  Todo old;
  old.title = "old";
  old.date = CalendarDate{2026, 1, 6};
  e.block.todos.push_back(old);
  run_add_todo(cx, "water plants tomorrow");
  EXPECT_EQ(list_todos_reply(e.block.todos, now),
            "On your list: 1. pay rent (Fri); 2. call mom yesterday; 3. old (overdue, was due yesterday); 4. water plants "
            "(tomorrow). (Say \"done with 2\" to tick one off.)");
  // Neither the item two days ahead nor the one without a date counts as due soon.
  EXPECT_EQ(due_soon_reply(e.block.todos, now), "Due soon: old (overdue, was due yesterday); water plants (tomorrow).");
}

// Past five items a list is said as its count and its first three, for to-dos, due ones and notes alike; five are
// still said whole.
TEST(TodosByCommand, LongListsAreSaidAsTheirCountAndFirstThree) {
  Engine e;
  LocalNow now = local_now(e.clock);
  auto todos = [&](int n) {
    std::vector<Todo> out;
    for (int i = 1; i <= n; ++i) {
      Todo t;
      t.title = "t" + std::to_string(i);
      // A date of today lets the same items serve both the full list and the due-soon reply.
      t.date = now.date;
      out.push_back(t);
    }
    return out;
  };
  auto notes = [](int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("n" + std::to_string(i));
    return out;
  };
  EXPECT_EQ(list_todos_reply(todos(5), now),
            "On your list: 1. t1 (today); 2. t2 (today); 3. t3 (today); 4. t4 (today); 5. t5 (today). (Say \"done "
            "with 2\" to tick one off.)");
  EXPECT_EQ(list_todos_reply(todos(6), now),
            "You have 6 things on your list; the first three are 1. t1 (today); 2. t2 (today); 3. t3 (today) \u2014 "
            "the Tasks page has them all.");
  EXPECT_EQ(due_soon_reply(todos(5), now), "Due soon: t1 (today); t2 (today); t3 (today); t4 (today); t5 (today).");
  EXPECT_EQ(due_soon_reply(todos(1200), now),
            "You have 1,200 things due soon; the first three are t1 (today); t2 (today); t3 (today) \u2014 the Tasks "
            "page has them all.");
  EXPECT_EQ(list_notes_reply(notes(5)), "You asked me to remember: n1; n2; n3; n4; n5.");
  EXPECT_EQ(list_notes_reply(notes(40)),
            "You asked me to remember 40 things; the first three are n1; n2; n3 \u2014 the Tasks page has them all.");
}

TEST(NotesByCommand, KeepListForget) {
  Engine e;
  auto cx = e.cx();
  // rfind from position 0 asks whether the reply starts with this sentence; whatever follows it is
  // left open.
  EXPECT_EQ(list_notes_reply(e.block.notes).rfind("You haven't asked me to remember anything yet.", 0), 0u);
  run_add_note(cx, "...");
  EXPECT_TRUE(e.block.notes.empty());
  EXPECT_TRUE(e.state.chat.cards.empty());
  run_add_note(cx, " the dentist is on Tuesday. ");
  ASSERT_EQ(e.block.notes.size(), 1u);
  EXPECT_EQ(e.block.notes[0], "the dentist is on Tuesday");
  EXPECT_EQ(e.state.chat.cards[0].detail, "\"the dentist is on Tuesday\" · in Tasks, under Notes");
  run_add_note(cx, "parking on 3");
  EXPECT_EQ(list_notes_reply(e.block.notes), "You asked me to remember: the dentist is on Tuesday; parking on 3.");
  run_forget_note(cx, "ok");
  EXPECT_EQ(e.host.said.back(), "I don't think you asked me to remember that.");
  // Part of a note is enough to find it, and case does not matter.
  run_forget_note(cx, "DENTIST");
  EXPECT_EQ(e.block.notes, (std::vector<std::string>{"parking on 3"}));
}

TEST(SmallPieces, TextsOfTheFormsAndLists) {
  // With nothing left after trimming, the text falls back on an example of its own.
  EXPECT_EQ(suggest_add_to_list("  !!"), "Add buy milk to my list");
  EXPECT_EQ(suggest_add_to_list("pay the bills!"), "Add pay the bills to my list");
  EXPECT_EQ(remind_me_text(" ..", 0), "Remind me to stretch in 20 minutes");
  // The tab is dropped, not turned into a space, so a and b join up.
  EXPECT_EQ(remind_me_text("a\tb", 2), "Remind me to ab at 5pm");
  EXPECT_EQ(printable_prefix(std::string(100, 'x'), 80).size(), 80u);
  EXPECT_EQ(count_with_commas(1234567), "1,234,567");
  EXPECT_EQ(count_with_commas(999), "999");
  EXPECT_EQ(numbered_item_lines({"/home/u/Downloads/report.pdf", "x"}, 1),
            (std::vector<std::string>{"1. report.pdf (in Downloads)", "2. x (in )"}));
  std::vector<Todo> todos(3);
  todos[0].title = "milk";
  todos[1].title = "tea";
  todos[2].title = "Call Bob";
  std::vector<std::size_t> all{0, 1, 2};
  EXPECT_EQ(find_todo_by_words(all, todos, "buy the milk"), 0u);
  EXPECT_EQ(find_todo_by_words(all, todos, "mil"), 0u);
  EXPECT_EQ(find_todo_by_words(all, todos, "mi"), std::nullopt);
  EXPECT_EQ(find_todo_by_words(all, todos, "buy tea"), std::nullopt);
  EXPECT_EQ(find_todo_by_words(all, todos, "call bob"), 2u);
  todos[1].done = true;
  clear_done_todos(todos);
  EXPECT_EQ(todos.size(), 2u);
}

}  // namespace
}  // namespace zeppik::chat

#include "src/chat/brain.h"
#include "src/chat/reminders.h"
#include "src/chat/task_commands.h"

namespace zeppik::chat {
namespace {

// From typed words to the saved lists: the reply, then the commands run when it is said.
TEST(TaskCommands, TypedRequestsEndInTheSavedLists) {
  testing::Engine e;
  auto cx = e.cx();
  auto say = [&](std::string_view text) {
    send_chat_text(cx, text);
    // A time this far ahead makes the reply due without waiting. The ASSERT after it leaves only
    // this lambda, not the whole test.
    auto reply = take_due_reply(e.state.chat, 1e9f);
    ASSERT_TRUE(reply);
    for (auto& c : reply->commands) EXPECT_TRUE(run_task_command(cx, c)) << text;
    check_due_reminders(cx);  // the frame's step keeps the saved reminders in step
  };
  say("remind me to stretch in 20 minutes");
  say("add pay rent friday to my list");
  say("remember that the spare key is under the mat");
  ASSERT_EQ(e.block.reminders.size(), 1u);
  // The saved text is a sentence to say, not the typed words; the later request to cancel still
  // finds it by "to stretch".
  EXPECT_EQ(e.block.reminders[0].text, "Time to stretch!");
  ASSERT_EQ(e.block.todos.size(), 1u);
  EXPECT_EQ(e.block.todos[0].title, "pay rent");
  EXPECT_EQ(e.block.notes, (std::vector<std::string>{"the spare key is under the mat"}));
  say("what reminders do i have");
  EXPECT_EQ(e.host.said.back(), "One reminder: Time to stretch! (today at 9:20 am).");
  say("done with 1");
  EXPECT_EQ(e.host.said.back(), "Ticked off: pay rent!");
  say("cancel my reminder to stretch");
  EXPECT_EQ(e.host.said.back(), "Okay, cancelled: Time to stretch!");
  EXPECT_TRUE(e.block.reminders.empty());
  // False tells the caller that this command is not one of the task commands and was not handled
  // here.
  EXPECT_FALSE(run_task_command(cx, cmd::Jump{}));
}

}  // namespace
}  // namespace zeppik::chat
