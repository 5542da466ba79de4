// A tidy killed or ended part way, then the program started again through its own start: the tidy's journal is
// settled at start (before any broom job), its moves are on the put-back stack, and "put it back" typed into the
// chat brings every moved item back byte for byte, with no line announcing them as downloads.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "tests/app/app_fixture.h"
#include "tests/tools/killed_tidy.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"

namespace zeppik {
namespace {

using namespace tools::killed_tidy;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct CutTidy : testing::AppFixture {
  tools::TidyPlaces places() const {
    const Folders& f = platform->folder_set;
    return {f.desktop, f.downloads, f.data / "last-tidy.txt", f.data / "tidy-journal.txt"};
  }
  void start_program() {
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.sound = false;
    app->block.modes_intro_seen = true;
    frame();
  }
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& l : transcript(*app))
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  void type(const std::string& text) {
    app->chat_side->engine.chat.input = text;
    send_chat_input(*app);
    for (int i = 0; i < 40 && app->chat_side->engine.chat.pending_reply; ++i) frame(0.1f);
  }
  template <typename Done>
  bool frames_until(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(CutTidy, TheStartSettlesTheJournalAndPutItBackBringsEveryItemBack) {
  for (const int sig : {SIGKILL, SIGTERM}) {
    SCOPED_TRACE(sig == SIGKILL ? "SIGKILL" : "SIGTERM");
    std::filesystem::remove_all(tmp.path());
    platform->use_folders_under(tmp.path());
    KilledTidy t(places());
    const int moved = t.run_and_stop(sig, 241);
    ASSERT_GT(moved, 0);
    ASSERT_LT(moved, kItems) << "the tidy was stopped part way";
    ASSERT_TRUE(fs::exists(t.places.journal_file)) << "the cut tidy leaves its journal";

    start_program();
    EXPECT_FALSE(fs::exists(t.places.journal_file)) << "settled at start";
    const tools::TidyStack stack = tools::read_tidy_stack(t.places.log_file);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack[0].size(), static_cast<std::size_t>(moved)) << "every move made, and no other";

    const std::size_t from = said().size();
    type("put it back");
    auto back = [&] {
      const auto all = said();
      for (std::size_t i = from; i < all.size(); ++i)
        if (all[i].rfind("Put ", 0) == 0 || all[i] == "Nothing to put back!") return true;
      return false;
    };
    ASSERT_TRUE(frames_until(back, 30)) << ::testing::PrintToString(said());
    const auto all = said();
    EXPECT_NE(std::find(all.begin() + static_cast<std::ptrdiff_t>(from), all.end(),
                        "Put " + std::to_string(moved) + " things back where they were."),
              all.end())
        << ::testing::PrintToString(all);
    for (int i = 0; i < kItems; ++i)
      ASSERT_EQ(slurp(t.places.downloads / name_of(i)), bytes_of(i)) << name_of(i);
    // A few seconds more: the watcher has seen the put-back's moves and announces none of them.
    frames_until([] { return false; }, 3);
    for (const auto& line : said()) EXPECT_EQ(line.find("download"), std::string::npos) << line;
    app.reset();
  }
}

}  // namespace
}  // namespace zeppik
