// The state file in the running app: loaded at construction, written by the pass's save check, by the double Esc
// and at exit; and the save check's lines said by the character.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/memory/helpers.h"
#include "src/memory/store.h"
#include "src/app/ui_pass.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"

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
  void start() { app = build_app_state(platform, SysClock::now(), MonoClock::now()); }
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
    for (const auto& l : app->transcript)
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
  ASSERT_TRUE(app->save_checker);
  EXPECT_EQ(app->save_checker->snapshot(), app->block) << "nothing differs right after start";

  // Passes with no change write nothing.
  auto before = fs::last_write_time(memory_file());
  std::string text_before = testing::read_file(memory_file());
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(testing::read_file(memory_file()), text_before);
  EXPECT_EQ(fs::last_write_time(memory_file()), before);

  Todo t;
  t.title = "Buy milk";
  app->block.todos.push_back(t);
  frame();
  std::string now = testing::read_file(memory_file());
  EXPECT_NE(now.find("Buy milk"), std::string::npos) << "a to-do change is written on its pass";
  EXPECT_NE(now.find("Old thing"), std::string::npos);
  EXPECT_EQ(app->save_checker->snapshot().todos.size(), 2u);
  EXPECT_FALSE(app->save_failing);
}

TEST_F(StateFileFixture, FirstStartFillsFirstMetAndWritesItAtTheFirstTimedCheck) {
  start();
  EXPECT_EQ(app->block.first_met, today_date_key(SystemWallClock{}));
  EXPECT_TRUE(app->save_checker->snapshot().first_met.empty()) << "the snapshot lacks the filled-in date";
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
  EXPECT_TRUE(app->block.read_failed_at_start);

  Todo t;
  t.title = "Call Bob";
  app->block.todos.push_back(t);
  frame();
  EXPECT_TRUE(app->save_failing);
  EXPECT_TRUE(said(kSaveProblemLine));
  ASSERT_TRUE(app->bubble_line.has_value());
  EXPECT_EQ(*app->bubble_line, kSaveProblemLine);

  // While failing, the four lists do not force attempts, and the line is not said again at the 15 s retries.
  std::size_t lines = app->transcript.size();
  for (int i = 0; i < 320; ++i) frame({}, 0.1f);
  EXPECT_EQ(app->transcript.size(), lines);
  EXPECT_EQ(testing::read_file(platform->folder_set.data), "not a folder");
}

TEST_F(StateFileFixture, WithoutADataFolderNothingIsLoadedOrWritten) {
  platform->folder_set = Folders{};
  start();
  ASSERT_TRUE(app->store);
  EXPECT_FALSE(app->store->data_dir().has_value());
  EXPECT_FALSE(app->vault_window) << "no vault without a data folder";
  for (int i = 0; i < 3; ++i) frame();
}

}  // namespace
}  // namespace zeppik
