// The Sharpshooter against real programs under a private Xvfb with openbox and an accessibility bus (run by
// dialog_session.sh on a private session bus; without ZEPPIK_A11Y_SESSION the tests skip): a small GTK program's
// "Save changes?" dialog, raised by the shot at its close button, is read through AT-SPI and its "Don't Save" is
// pressed through the button's action; without an answer the dialog is put to the user; a program with no
// accessibility tree (the same program with its toolkit's bridge off) is said to have none.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "platform/x11/x11_platform.h"
#include "src/tools/sharpshooter.h"
#include "support/temp_dir.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

namespace zeppik::tools {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

std::string read_all(const std::filesystem::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class RealDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZEPPIK_A11Y_SESSION")) GTEST_SKIP() << "no private accessibility bus";
    if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
    wm = std::make_unique<testing_support::Openbox>();
    platform = std::shared_ptr<Platform>(make_x11_platform_for(Xvfb::display_, ::getpid()));
  }
  void TearDown() override {
    if (program.valid()) program.kill();
  }
  // Starts a program and waits for its window in the window list.
  std::optional<WindowInfo> start(std::vector<std::string> argv, const ChildProcess::SpawnOptions& options = {}) {
    auto child = ChildProcess::spawn(argv, options);
    if (!child) return std::nullopt;
    program = std::move(*child);
    for (int i = 0; i < 300; ++i) {
      if (auto list = platform->list_windows())
        for (const auto& w : *list)
          if (w.owner_pid == program.pid()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let it publish its tree
            return w;
          }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  // The run's host over this fixture: its lines are recorded, its casual lines, sounds and end are not looked at.
  struct Host final : ShotHost {
    explicit Host(RealDialogs& t) : t(&t) {
      platform = t.platform;
      now = t.now;
      character = {100, 600};
      facing = &t.facing;
    }
    float random() override { return 0.5f; }
    void say(std::string s) override { t->said.push_back(std::move(s)); }
    void say_casually(std::string) override {}
    void shot_sound(Weapon) override {}
    void done() override {}
    RealDialogs* t;
  };
  Host host() { return Host(*this); }
  // Frames of 1/60 s in real time until `until` holds or `seconds` pass.
  template <typename Until>
  bool step(ShotRun& run, Until until, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (until()) return true;
      now += 1.0f / 60;
      Host h = host();
      aim_shot(run, h, 1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return until();
  }
  std::string prompt_program() const { return std::string(ZEPPIK_TEST_FIXTURES) + "/save_prompt.py"; }

  std::unique_ptr<testing_support::Openbox> wm;
  std::shared_ptr<Platform> platform;
  ChildProcess program;
  testing::TempDir dir;
  float now = 0, facing = 1;
  std::vector<std::string> said;
};

TEST_F(RealDialogs, CloseWithoutSavingPressesDontSaveThroughTheAccessibilityTree) {
  const auto answers = dir.path() / "answers.txt";
  auto w = start({"/usr/bin/python3", prompt_program(), answers.string()});
  ASSERT_TRUE(w) << "the GTK program's window did not show";
  auto before = platform->read_dialogs(w->owner_pid);
  ASSERT_TRUE(before) << before.error();
  EXPECT_TRUE(before->empty()) << "no dialog before the shot";

  ShotRequest r{std::nullopt, false, {}};
  r.dialog_answer = DialogAnswer{DialogButtonKind::dont_save, {}};
  Host h = host();
  ShotRun run = begin_shot(r, *w, Weapon::bow, h);
  ASSERT_TRUE(step(run, [&] { return run.finished; }, 40)) << "phase " << static_cast<int>(run.phase);
  EXPECT_EQ(read_all(answers), "dont-save\n");
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "Got it! " + run.app_name + "'s window is closed.");
  const ProcessOutput end = program.wait(std::chrono::seconds(5));
  EXPECT_EQ(end.exit_code, 0) << "the program ended by itself after Don't Save";
}

TEST_F(RealDialogs, WithoutAnAnswerTheDialogIsPutToTheUser) {
  const auto answers = dir.path() / "answers.txt";
  auto w = start({"/usr/bin/python3", prompt_program(), answers.string()});
  ASSERT_TRUE(w);
  Host h = host();
  ShotRun run = begin_shot(ShotRequest{std::nullopt, false, {}}, *w, Weapon::rifle, h);
  ASSERT_TRUE(step(run, [&] { return run.phase == ShotPhase::waiting; }, 30)) << ::testing::PrintToString(said);
  ASSERT_FALSE(run.dialogs.empty());
  std::vector<std::string> names;
  for (const auto& b : run.dialogs[0].buttons) names.push_back(b.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Don't Save", "Cancel", "Save"}));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], run.app_name +
                         " wants to know if you want to save. Click it yourself, or tell me: \"save\", \"don't save\" "
                         "or \"cancel\".");
  h = host();
  ASSERT_TRUE(deliver_dialog_answer(run, h, DialogAnswer{DialogButtonKind::cancel, {}}));
  ASSERT_TRUE(step(run, [&] { return run.finished; }, 30));
  EXPECT_EQ(read_all(answers), "cancel\n");
  EXPECT_EQ(said.back(), "Cancelled! Standing down.");
  EXPECT_TRUE(program.running()) << "Cancel keeps the program open";
}

TEST_F(RealDialogs, AProgramWithoutAnAccessibilityTreeIsSaidToHaveNone) {
  // The same program with its toolkit's accessibility bridge off publishes nothing.
  const auto answers = dir.path() / "answers.txt";
  ChildProcess::SpawnOptions quiet;
  quiet.extra_env = {"GTK_A11Y=none", "NO_AT_BRIDGE=1"};
  auto w = start({"/usr/bin/python3", prompt_program(), answers.string()}, quiet);
  ASSERT_TRUE(w);
  auto d = platform->read_dialogs(w->owner_pid);
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), "no accessibility tree");
  auto p = platform->press_dialog_button(w->owner_pid, "Save", PointF{w->x, w->y});
  ASSERT_FALSE(p);
  EXPECT_EQ(p.error(), "no accessibility tree");
  ShotRequest r{std::nullopt, false, {}};
  r.dialog_answer = DialogAnswer{DialogButtonKind::dont_save, {}};
  Host h = host();
  ShotRun run = begin_shot(r, *w, Weapon::bow, h);
  ASSERT_TRUE(step(run, [&] { return run.finished; }, 40));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], run.app_name +
                         " is still open: it may be asking you something, but it doesn't show its buttons to other "
                         "programs (it has no accessibility tree), so that one's yours.");
  EXPECT_EQ(read_all(answers), "") << "nothing was pressed";
  EXPECT_TRUE(program.running());
}

}  // namespace
}  // namespace zeppik::tools
