// The Tasks page's groups with a fixed now, its one action per frame, the 8 s undo, the add preview and the
// whole-word choice of the to-do a message names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "chat/chat_fixture.h"
#include "src//chat/todos.h"
#include "src/tasks/page.h"

namespace zeppik {
namespace {

using tasks::TasksAction;
namespace act = tasks::act;

// Monday 2 March 2026, 10:00 UTC.
constexpr std::int64_t kMonday10 = 1772445600;

// The C library reads the zone for local times from TZ, and tzset makes it take over the new
// value. Without this, texts and dates made from the fixed clock would depend on the machine's own
// zone.
struct UtcZone : ::testing::Environment {
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};
// The initializer runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here; the variable only
// gives the call a place to run.
const auto* const kZone = ::testing::AddGlobalTestEnvironment(new UtcZone);

// A to-do made as done here gets no done_on date, unlike one that is ticked through the page.
Todo todo(std::string title, std::optional<CalendarDate> date = {}, std::optional<std::uint32_t> seconds = {},
          bool done = false) {
  Todo t;
  t.title = std::move(title);
  t.date = date;
  if (seconds) t.time = TimeOfDay{*seconds, 0};
  t.done = done;
  return t;
}

constexpr CalendarDate kToday{2026, 3, 2}, kYesterday{2026, 3, 1}, kTomorrow{2026, 3, 3}, kFriday{2026, 3, 6};

// GoogleTest builds a new fixture for each test, so lists, the undo slot and open editors start
// fresh. Actions go through run() and their effect is read back from the block and the page.
struct PageFixture : ::testing::Test {
  FixedWallClock clock{kMonday10};
  chat::ChatEngineState engine;
  PersistentBlock block = default_persistent_block();
  std::uint64_t rng = 7;
  chat::testing::RecordingHost host;
  tasks::TasksPageState page;
  float now = 100;
  // The context is made anew for each action, so it starts from the fixture's present values.
  chat::ChatContext cx() { return chat::ChatContext{engine, block, rng, now, clock, host}; }
  tasks::ActionOutcome run(TasksAction a) {
    auto c = cx();
    return tasks::carry_out_tasks_action(page, c, a);
  }
  // Comparing titles in list order checks both which to-dos are left and where they stand, which
  // matters for undo.
  std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const Todo& t : block.todos) out.push_back(t.title);
    return out;
  }
};

TEST(TasksGroups, EachToDoFallsInItsGroupWithAFixedNow) {
  const std::vector<Todo> todos = {todo("rent", kYesterday), todo("call", kToday), todo("milk"),
                                   todo("done one", kToday, {}, true), todo("dentist", kTomorrow)};
  // The groups hold positions in the list, not copies, so they are valid only as long as the list
  // does not change.
  const tasks::GroupedTodos g = tasks::group_todos(todos, kToday);
  EXPECT_EQ(g.groups[tasks::kTodayGroup], (std::vector<std::size_t>{0, 1}));  // overdue stays in Today
  EXPECT_EQ(g.groups[tasks::kUpcomingGroup], (std::vector<std::size_t>{4}));
  EXPECT_EQ(g.groups[tasks::kAnytimeGroup], (std::vector<std::size_t>{2}));
  EXPECT_EQ(g.groups[tasks::kCompletedGroup], (std::vector<std::size_t>{3}));
  // The open count of 4 leaves out the completed to-do, and the 2 due are the overdue one and
  // today's. The completed one is dated today as well but is not counted.
  EXPECT_EQ(tasks::tasks_subtitle(g.open, g.due), "4 to do \u00b7 2 due today");
  EXPECT_EQ(tasks::tasks_subtitle(3, 0), "3 to do");
  EXPECT_EQ(tasks::tasks_subtitle(0, 0), "Nothing to do. Nice!");
  EXPECT_EQ(tasks::todo_group_indices(todos, tasks::kTodayGroup, kToday), (std::vector<std::size_t>{0, 1}));
}

TEST(TasksGroups, MembersFollowTheToDoOrder) {
  // Same day: all-day first, then by hour and minute; otherwise list order is kept.
  const std::vector<Todo> todos = {todo("9:30", kFriday, 34200), todo("all day a", kFriday), todo("8:00", kFriday, 28800),
                                   todo("all day b", kFriday), todo("earlier day", kTomorrow, 80000)};
  const tasks::GroupedTodos g = tasks::group_todos(todos, kToday);
  // The day is compared before the time: position 4 leads because its day is earlier, even though
  // 80000 s is late in the evening. Friday then gives its all-day entries 1 and 3 in list order,
  // followed by 8:00 and 9:30.
  EXPECT_EQ(g.groups[tasks::kUpcomingGroup], (std::vector<std::size_t>{4, 1, 3, 2, 0}));
}

TEST(TasksGroups, TheCacheRegroupsOnlyWhenTheListOrTheDayChanges) {
  tasks::GroupCache cache;
  std::vector<Todo> todos = {todo("a"), todo("b", kToday)};
  cache.get(todos, 0, kToday);
  cache.get(todos, 0, kToday);
  EXPECT_EQ(cache.rebuilds(), 1u);
  // The revision stays 0, so on this short list the change has to be found by comparing the to-dos
  // themselves.
  todos[0].done = true;
  EXPECT_EQ(cache.get(todos, 0, kToday).groups[tasks::kCompletedGroup], (std::vector<std::size_t>{0}));
  EXPECT_EQ(cache.rebuilds(), 2u);
  // Only the day differs from the call before. The to-do dated 2 March is now overdue and
  // therefore stays in Today, but the groups still have to be built again.
  EXPECT_EQ(cache.get(todos, 0, kTomorrow).groups[tasks::kTodayGroup], (std::vector<std::size_t>{1}));
  EXPECT_EQ(cache.rebuilds(), 3u);
}

// On a long list an unchanged frame compares only a slice of it: a change with a raised revision regroups at once,
// one made without a revision within a pass over the list's slices.
TEST(TasksGroups, ALongListRegroupsAtOnceOnARevisionAndSoonWithoutOne) {
  tasks::GroupCache cache;
  std::vector<Todo> todos;
  for (int i = 0; i < 1000; ++i) todos.push_back(todo("t" + std::to_string(i)));
  cache.get(todos, 1, kToday);
  todos[700].done = true;
  // The raised revision brings the change at position 700 in with this very call, without waiting
  // for the slice that holds it.
  EXPECT_EQ(cache.get(todos, 2, kToday).groups[tasks::kCompletedGroup], (std::vector<std::size_t>{700}));
  EXPECT_EQ(cache.rebuilds(), 2u);
  // Fifty calls are about three passes over the 16 slices, so each slice has been compared with no
  // false regrouping.
  for (int i = 0; i < 50; ++i) cache.get(todos, 2, kToday);
  EXPECT_EQ(cache.rebuilds(), 2u) << "nothing changed";
  todos[300].date = kTomorrow;  // changed without a revision
  // The loop counts the calls that still return the old groups. Its cap of 100 makes the test fail
  // at the check below instead of running forever if the change is never noticed.
  int frames = 0;
  while (cache.get(todos, 2, kToday).groups[tasks::kUpcomingGroup].empty() && frames < 100) ++frames;
  // With slices of 64, integer division gives 15 + 1 = 16 calls for 1000 to-dos, enough for one
  // full pass wherever it happens to start.
  EXPECT_LE(frames, 1000 / 64 + 1);
  EXPECT_EQ(cache.rebuilds(), 3u);
}

TEST_F(PageFixture, DeleteKeepsTheToDoForUndoForEightSeconds) {
  block.todos = {todo("a"), todo("b"), todo("c")};
  // The third value of an action is the position in the list, so this removes "b".
  ASSERT_TRUE(run({act::remove_todo, 0, 1}).acted);
  EXPECT_EQ(titles(), (std::vector<std::string>{"a", "c"}));
  ASSERT_TRUE(page.undo);
  EXPECT_EQ(tasks::undo_strip_text(*page.undo), "Deleted \"b\"");
  EXPECT_TRUE(tasks::undo_still_shown(page, now + 7.9f));
  ASSERT_TRUE(tasks::undo_pending(page, block));
  EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b", "c"}));  // back at its old place
  EXPECT_FALSE(page.undo);

  run({act::remove_todo, 0, 2});
  // This call does more than answer: undo_pending gets no time, so the expired delete has to be
  // dropped here for the undo below to find nothing. The strip's check must therefore run before
  // an undo is accepted.
  EXPECT_FALSE(tasks::undo_still_shown(page, now + 8.1f));  // time is up: the delete is final
  EXPECT_FALSE(tasks::undo_pending(page, block));
  EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PageFixture, ASecondDeleteMakesTheFirstFinalAndUndoGoesToTheEndOfAShorterList) {
  block.todos = {todo("a"), todo("b"), todo("c")};
  run({act::remove_todo, 0, 2});
  // There is a single undo slot. This delete takes the place of the one before, so "c" cannot come
  // back any more.
  run({act::remove_todo, 0, 0});
  EXPECT_EQ(tasks::undo_strip_text(*page.undo), "Deleted \"a\"");
  block.notes = {"key under the mat"};
  // Notes and to-dos share that slot, so forgetting the note also makes the delete of "a" final.
  // That is why only "b" is left in the list at the end.
  run({act::forget_note, 0, 0});
  EXPECT_EQ(tasks::undo_strip_text(*page.undo), "Forgot \"key under the mat\"");
  EXPECT_TRUE(block.notes.empty());
  // Position 5 lies past the end of a list with one note. Undo then adds the note at the end, as
  // inserting at the old place would be out of range.
  page.undo->index = 5;  // the list got shorter meanwhile
  block.notes = {"x"};
  tasks::undo_pending(page, block);
  EXPECT_EQ(block.notes, (std::vector<std::string>{"x", "key under the mat"}));
  EXPECT_EQ(titles(), (std::vector<std::string>{"b"}));
}

TEST_F(PageFixture, TickUntickAndClearCompleted) {
  block.todos = {todo("a"), todo("b", kToday), todo("c")};
  run({act::tick, 0, 1});
  EXPECT_TRUE(block.todos[1].done);
  EXPECT_EQ(block.todos[1].done_on, "2026-03-02");
  run({act::untick, 0, 1});
  EXPECT_FALSE(block.todos[1].done);
  EXPECT_EQ(block.todos[1].done_on, "2026-03-02");  // left as it was
  // These two get the flag without a date, while "b" has a date without the flag. Clearing goes by
  // the flag alone, so "b" stays even though its done_on is filled.
  block.todos[0].done = block.todos[2].done = true;
  run({act::clear_completed, 0, 0});
  EXPECT_EQ(titles(), (std::vector<std::string>{"b"}));
  // An index that is no longer in the list does nothing.
  EXPECT_FALSE(run({act::tick, 0, 9}).acted);
  EXPECT_FALSE(run({}).acted);
}

TEST_F(PageFixture, EditsAreTrimmedAndAnEmptyOrStaleOneChangesNothing) {
  block.todos = {todo("a")};
  block.notes = {"old note"};
  // For editing, the second value chooses the list: 1 is a note and 0 a to-do. The same position 0
  // opens either, depending on it.
  run({act::start_edit, 1, 0});
  ASSERT_TRUE(page.editor && page.editor->note);
  EXPECT_EQ(page.editor->text, "old note");
  page.editor->text = "   ";
  // The spaces are trimmed to nothing, which counts as no edit: the old text stays and the editor
  // closes all the same.
  run({act::save_edit, 0, 0});
  EXPECT_EQ(block.notes[0], "old note");
  EXPECT_FALSE(page.editor);
  run({act::start_edit, 0, 0});
  page.editor->text = "  pay rent \t";
  run({act::save_edit, 0, 0});
  EXPECT_EQ(block.todos[0].title, "pay rent");
  run({act::start_edit, 0, 0});
  block.todos.clear();  // the list changed while the editor stayed open
  // The editor still points at position 0 of a list that is now empty. Saving reports that it
  // acted but must check the position first, as writing to it would go out of bounds.
  EXPECT_TRUE(run({act::save_edit, 0, 0}).acted);
  EXPECT_TRUE(block.todos.empty());
  run({act::start_edit, 1, 0});
  run({act::cancel_edit, 0, 0});
  EXPECT_FALSE(page.editor);
}

TEST_F(PageFixture, TheWebCallEditorSavesOnlyACallThatPassesItsCheck) {
  block.todos = {todo("deploy", kToday, 32400)};
  run({act::open_call, 0, 0});
  ASSERT_TRUE(page.api_editor);
  // The to-do has no call yet, so the editor starts from a new one, with Post and an empty
  // address. The to-do itself is not touched until a save passes.
  EXPECT_EQ(page.api_editor->working.method, ApiMethod::Post);
  EXPECT_TRUE(page.api_editor->working.url.empty());
  run({act::save_call, 0, 0});  // no address: the editor opens again with why
  ASSERT_TRUE(page.api_editor);
  EXPECT_FALSE(page.api_editor->message.empty());
  EXPECT_FALSE(block.todos[0].api_call);
  page.api_editor->working.url = "  https://hooks.example.com/hook  ";
  // The address is trimmed before it is stored. This save passes 1 as its second value, and the
  // outcome names the to-do whose call is to be run, so running it is left to the caller.
  const tasks::ActionOutcome saved = run({act::save_call, 1, 0});
  EXPECT_FALSE(page.api_editor);
  ASSERT_TRUE(block.todos[0].api_call);
  EXPECT_EQ(block.todos[0].api_call->url, "https://hooks.example.com/hook");
  EXPECT_EQ(saved.run_call_of, "deploy");
  // Opening the editor again starts from the stored call, so the address appears without the
  // spaces that were typed.
  run({act::open_call, 0, 0});
  EXPECT_EQ(page.api_editor->working.url, "https://hooks.example.com/hook");
  run({act::remove_call, 0, 0});
  EXPECT_FALSE(block.todos[0].api_call);
  EXPECT_FALSE(page.api_editor);
}

TEST(TasksAdd, ThePreviewSaysWhenItIsDueBeforeAnythingIsAdded) {
  const chat::LocalNow now{kToday, TimeOfDay{36000, 0}};
  // The words that give the day and time are taken out of the title, and Friday is counted from
  // the Monday in now, which gives 6 March.
  const tasks::AddPreview p = tasks::add_preview("pay rent friday 5pm", now);
  EXPECT_EQ(p.line, "Due Fri at 5:00 pm.");
  ASSERT_TRUE(p.todo);
  EXPECT_EQ(p.todo->title, "pay rent");
  const tasks::AddPreview plain = tasks::add_preview("buy milk", now);
  EXPECT_EQ(plain.line, tasks::kAddHintLine);
  EXPECT_FALSE(tasks::add_preview("friday 5pm", now).todo);  // no title left: nothing to add

  std::vector<Todo> todos;
  std::string typed = "pay rent friday 5pm";
  // Success empties the typed text, so the same entry is not added twice. When nothing can be
  // added, as with "tomorrow" further down, the text stays for the user to finish.
  ASSERT_TRUE(tasks::add_previewed_todo(todos, typed, now));
  EXPECT_TRUE(typed.empty());
  ASSERT_EQ(todos.size(), 1u);
  EXPECT_EQ(todos[0].date, kFriday);
  // 5pm is 17 * 3600 = 61200 s after midnight.
  EXPECT_EQ(todos[0].time, (TimeOfDay{61200, 0}));
  EXPECT_EQ(tasks::todo_group(todos[0], kToday), tasks::kUpcomingGroup);
  typed = "buy milk";
  tasks::add_previewed_todo(todos, typed, now);
  EXPECT_EQ(tasks::todo_group(todos[1], kToday), tasks::kAnytimeGroup);
  typed = "tomorrow";
  EXPECT_FALSE(tasks::add_previewed_todo(todos, typed, now));
  EXPECT_EQ(typed, "tomorrow");

  std::vector<std::string> notes;
  std::string note = "  \t ";
  EXPECT_FALSE(tasks::add_note_from_field(notes, note));
  note = "the spare key is under the mat.";
  // The full stop at the end is dropped before the note is stored, and the field is emptied only
  // because a note was added; blank text is refused.
  EXPECT_TRUE(tasks::add_note_from_field(notes, note));
  EXPECT_TRUE(note.empty());
  EXPECT_EQ(notes, (std::vector<std::string>{"the spare key is under the mat"}));
}

TEST(TasksReminders, CancellingFromThePageSaysItsLabelAndEqualTimesKeepTheirOrder) {
  const FixedWallClock clock(kMonday10);
  std::vector<chat::Reminder> list = {{"Time to b!", kMonday10 + 600, 0, 600, chat::ReminderKind::Plain},
                                      {"Time to a!", kMonday10 + 60, 0, 60, chat::ReminderKind::Plain},
                                      {"Time to c!", kMonday10 + 600, 0, 600, chat::ReminderKind::Plain}};
  // The result lists positions by due time: the one due after 60 s comes first, and the two due
  // after 600 s keep their list order, 0 before 2.
  EXPECT_EQ(tasks::reminders_by_due(list), (std::vector<std::size_t>{1, 0, 2}));
  // The 1 is the position in the list itself, not in the order by due time, so a row of the sorted
  // view has to be mapped back before it is cancelled.
  EXPECT_EQ(tasks::cancel_reminder_at(list, 1, clock), "Cancelled: Time to a!");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_FALSE(tasks::cancel_reminder_at(list, 5, clock));
}

TEST(FindTodoByWords, AWholeWordMatchWinsOverAnEarlierOneInsideAWord) {
  const std::vector<Todo> todos = {todo("steak dinner"), todo("tea with Sam"), todo("tease the cat")};
  // The search looks only at the positions given here, and the position it returns refers to the
  // full list.
  const std::vector<std::size_t> open = {0, 1, 2};
  struct Case {
    std::string_view words;
    std::optional<std::size_t> found;
  };
  // "tea" is also inside "steak", which comes first, but the whole word in the second title wins.
  // "eak" is found inside a word, while the two letters "ea" find nothing although all three
  // titles contain them. A longer sentence is matched too, by the title words within it.
  const Case cases[] = {{"tea", 1}, {"steak", 0}, {"tease", 2}, {"dinner", 0}, {"ea", std::nullopt},
                        {"i had tea with sam today", 1}, {"eak", 0}};
  for (const Case& c : cases) EXPECT_EQ(chat::find_todo_by_words(open, todos, c.words), c.found) << c.words;
  // Without a whole-word match the match inside a word still counts.
  EXPECT_EQ(chat::find_todo_by_words({0}, todos, "tea"), 0u);
}

}  // namespace
}  // namespace zeppik
