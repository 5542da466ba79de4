// The state file in the running app: loaded at construction, written by the pass's save check, by the double Esc
// and at exit; and the save check's lines said by the character.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "fakes/fake_platform.h"
#include "src/app/app_state.h"
#include "src/app/app.h"
#include "src/memory/helpers.h"
#include "src/memory/store.h"
#include "src/app/ui_pass.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/crash_log.h"
#include "src/app/instance_lock.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"
#include "src/app/saving_state.h"
#include "src/app/say.h"
#include "src/app/vault_side.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
using fakes::FakePlatform;

struct StateFileFixture : ::testing::Test {
  testing::TempDir tmp;
  std::shared_ptr<FakePlatform> platform = std::make_shared<FakePlatform>();
  testing::FakeHost host;
  std::unique_ptr<AppState> app;

  StateFileFixture() { platform->use_folders_under(tmp.path()); }
  fs::path memory_file() const { return platform->folder_set.data / "memory.txt"; }
  void start() {
    app = build_app_state(platform, SysClock::now(), MonoClock::now());
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
  }
  bool frame(RootInput in = {}, float dt = 1.0f / 60) {
    in.dt = dt;
    host.next_input = in;
    host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
    return ui_pass(*app, host);
  }
  static RootInput esc() {
    RootInput in;
    in.pressed.set(key_index(Key::Escape));
    in.event_count = 1;
    return in;
  }
  bool said(std::string_view line) const {
    for (const auto& l : transcript(*app))
      if (l.who == 0 && l.text == line) return true;
    return false;
  }
};

TEST_F(StateFileFixture, LoadsTheFileAndWritesAListChangeOnTheSamePass) {
  fs::create_directories(platform->folder_set.data);
  testing::write_file(memory_file(), "name = Ann\nfirst_met = 2020-01-02\ntodo = 1|||never||0|Old thing\n");
  start();
  ASSERT_TRUE(app->block.name.has_value());
  EXPECT_EQ(*app->block.name, "Ann");
  EXPECT_EQ(app->block.first_met, "2020-01-02") << "a set first-met date is kept";
  ASSERT_EQ(app->block.todos.size(), 1u);
  EXPECT_EQ(app->block.todos[0].title, "Old thing");
  ASSERT_TRUE(app->saving->save_checker);
  EXPECT_EQ(app->saving->save_checker->snapshot(), app->block) << "nothing differs right after start";

  // Passes with no change write nothing.
  auto before = fs::last_write_time(memory_file());
  std::string text_before = testing::read_file(memory_file());
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(testing::read_file(memory_file()), text_before);
  EXPECT_EQ(fs::last_write_time(memory_file()), before);

  Todo t;
  t.title = "Buy milk";
  app->block.todos.push_back(t);
  note_list_changed(app->block, SavedList::Todos);
  frame();
  std::string now = testing::read_file(memory_file());
  EXPECT_NE(now.find("Buy milk"), std::string::npos) << "a to-do change is written on its pass";
  EXPECT_NE(now.find("Old thing"), std::string::npos);
  EXPECT_EQ(app->saving->save_checker->snapshot().todos.size(), 2u);
  EXPECT_FALSE(app->saving->save_failing);
}

TEST_F(StateFileFixture, FirstStartFillsFirstMetAndWritesItAtTheFirstTimedCheck) {
  start();
  EXPECT_EQ(app->block.first_met, today_date_key(SystemWallClock{}));
  EXPECT_TRUE(app->saving->save_checker->snapshot().first_met.empty()) << "the snapshot lacks the filled-in date";
  EXPECT_FALSE(fs::exists(memory_file())) << "loading writes nothing";

  for (int i = 0; i < 140; ++i) frame({}, 0.1f);  // 14 s
  EXPECT_FALSE(fs::exists(memory_file())) << "a setting-like change waits for the countdown";
  for (int i = 0; i < 15; ++i) frame({}, 0.1f);  // past 15 s
  ASSERT_TRUE(fs::exists(memory_file()));
  EXPECT_NE(testing::read_file(memory_file()).find("first_met = " + app->block.first_met), std::string::npos);
}

TEST_F(StateFileFixture, DoubleEscAndExitWriteTheFileEvenWithoutATimedCheck) {
  start();
  app->block.sound = false;
  ASSERT_TRUE(frame(esc()));
  EXPECT_FALSE(fs::exists(memory_file()));
  EXPECT_FALSE(frame(esc())) << "the second Esc closes";
  ASSERT_TRUE(fs::exists(memory_file()));
  EXPECT_NE(testing::read_file(memory_file()).find("sound = false"), std::string::npos);

  // The exit hook writes whether or not anything changed.
  fs::remove(memory_file());
  ZeppikApp shell_app(std::move(app));
  shell_app.on_exit();
  EXPECT_TRUE(fs::exists(memory_file()));
}

TEST_F(StateFileFixture, AnUnreadableFileIsNeverOverwrittenAndTheProblemIsSaidOnce) {
  // A file where the data folder should be: memory.txt cannot be read (nor written).
  fs::create_directories(platform->folder_set.data.parent_path());
  testing::write_file(platform->folder_set.data, "not a folder");
  start();
  app->block.modes_intro_seen = true;  // the one-time line about the modes stays out of the count
  EXPECT_TRUE(app->block.read_failed_at_start);

  Todo t;
  t.title = "Call Bob";
  app->block.todos.push_back(t);
  note_list_changed(app->block, SavedList::Todos);
  frame();
  EXPECT_TRUE(app->saving->save_failing);
  EXPECT_TRUE(said(kSaveProblemLine));
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_EQ(*app->say.bubble_line, kSaveProblemLine);

  // While failing, the four lists do not force attempts, and the line is not said again at the 15 s retries.
  std::size_t lines = transcript(*app).size();
  for (int i = 0; i < 320; ++i) frame({}, 0.1f);
  EXPECT_EQ(transcript(*app).size(), lines);
  EXPECT_EQ(testing::read_file(platform->folder_set.data), "not a folder");
}

TEST_F(StateFileFixture, WithoutADataFolderNothingIsLoadedOrWritten) {
  platform->folder_set = Folders{};
  start();
  ASSERT_TRUE(app->saving->store);
  EXPECT_FALSE(app->saving->store->data_dir().has_value());
  EXPECT_FALSE(app->vault->window) << "no vault without a data folder";
  for (int i = 0; i < 3; ++i) frame();
}

TEST_F(StateFileFixture, AToDoCardSaysSavedOnlyWhileTheFileHoldsIt) {
  fs::create_directories(platform->folder_set.data);
  start();
  ASSERT_TRUE(app->chat_side);
  auto& cards = app->chat_side->engine.chat.cards;
  // A folder where the temporary file goes: every save fails until it is gone.
  fs::create_directories(platform->folder_set.data / "memory.txt.tmp");
  run_command(*app, chat::cmd::AddTodo{"buy milk"});
  ASSERT_FALSE(cards.empty());
  frame();
  EXPECT_TRUE(app->saving->save_failing);
  EXPECT_EQ(cards.back().state, 3) << "\"Didn't work\" beside the save-problem strip, not \"Saved\"";
  fs::remove(platform->folder_set.data / "memory.txt.tmp");
  for (int i = 0; i < 160; ++i) frame({}, 0.1f);  // the retry at 15 s lands
  EXPECT_FALSE(app->saving->save_failing);
  EXPECT_EQ(cards.back().state, 4);
  EXPECT_NE(testing::read_file(memory_file()).find("buy milk"), std::string::npos);
  // A card already written stays "Saved" when a later save fails.
  fs::create_directories(platform->folder_set.data / "memory.txt.tmp");
  run_command(*app, chat::cmd::AddTodo{"call bob tomorrow at 3pm"});
  frame();
  EXPECT_TRUE(app->saving->save_failing);
  EXPECT_EQ(cards[cards.size() - 2].state, 4);
  EXPECT_EQ(cards.back().state, 3);
  fs::remove(platform->folder_set.data / "memory.txt.tmp");
  for (int i = 0; i < 160; ++i) frame({}, 0.1f);
  EXPECT_EQ(cards.back().state, 5) << "a dated and timed to-do is \"Scheduled\" again";
}

unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

TEST_F(StateFileFixture, ADamagedFileIsKeptAsideAndTheCharacterSaysSo) {
  fs::create_directories(platform->folder_set.data);
  testing::write_file(memory_file(), std::string("\0\0garbage\0", 11));
  start();
  std::string copy;
  int copies = 0;
  for (const auto& e : fs::directory_iterator(platform->folder_set.data))
    if (e.path().filename().string().starts_with("memory.txt.damaged-")) {
      copy = e.path().filename().string();
      ++copies;
    }
  ASSERT_FALSE(copy.empty());
  // Read once, kept aside once: two reads across a second's turn kept two copies, and the line named the first.
  EXPECT_EQ(copies, 1);
  const std::string line = "I couldn't read part of my saved file, so I kept a copy as " + copy + " and started afresh.";
  EXPECT_TRUE(said(line));
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_EQ(*app->say.bubble_line, line);
  EXPECT_FALSE(app->block.read_failed_at_start) << "the copy is kept, so the next save may write the file";
}

TEST_F(StateFileFixture, OnlyARegularFileIsReadAndAnythingElseIsNeverWrittenOver) {
  struct Odd {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::file_type stays;  // what memory.txt still is after the exit save
  };
  const Odd odds[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, fs::file_type::symlink},
      {"link to /dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }, fs::file_type::symlink},
      {"over 64 MiB",
       [](const fs::path& p) {
         testing::write_file(p, "name = Ann\n");
         fs::resize_file(p, (64u << 20) + 1);  // sparse: no 64 MiB written
       },
       fs::file_type::regular},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.what);
    fs::remove_all(platform->folder_set.data);
    fs::create_directories(platform->folder_set.data);
    odd.make(memory_file());
    start();  // returns: a FIFO with no writer would block a plain open
    EXPECT_TRUE(app->block.read_failed_at_start);
    bool told = false;
    for (const auto& l : transcript(*app))
      if (l.who == 0 && l.text.starts_with("I couldn't read my saved file (")) told = true;
    EXPECT_TRUE(told);
    app->block.sound = false;
    ZeppikApp shell_app(std::move(app));
    shell_app.on_exit();  // the exit save refuses too
    EXPECT_EQ(fs::symlink_status(memory_file()).type(), odd.stays);
    if (odd.stays == fs::file_type::regular) EXPECT_EQ(fs::file_size(memory_file()), (64u << 20) + 1);
  }
}

TEST_F(StateFileFixture, TheDataFolderLockAndCrashLogAreTheOwnersAlone) {
  ::umask(022);
  fs::path data = platform->folder_set.data;
  LockOutcome lock = take_instance_lock_at((data / "zeppik.lock").string());
  ASSERT_TRUE(lock.locked);
  EXPECT_EQ(mode_of(data), 0700u) << "private from the start, before the first save";
  EXPECT_EQ(mode_of(data / "zeppik.lock"), 0600u);

  fs::path state = tmp.path() / "state" / "Zeppik";
  write_crash_entry(state.c_str(), "test report");
  EXPECT_EQ(mode_of(state), 0700u);
  EXPECT_EQ(mode_of(state / "crash.log"), 0600u);
  // A folder an older version left open is closed at the next entry.
  ::chmod(state.c_str(), 0755);
  write_crash_entry(state.c_str(), "again");
  EXPECT_EQ(mode_of(state), 0700u);
  release_instance_lock_for_tests();
}

}  // namespace
}  // namespace zeppik
