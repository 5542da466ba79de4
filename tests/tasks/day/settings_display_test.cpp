// The Helpers sub-page of Settings in the app window under a private Xvfb: "Helpers and reminders" with its
// "Wellbeing" part and "Today", kept as screenshots in light and dark (and scrolled down) to look at.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "shell/shell.h"
#include "src/tasks/day/wellbeing.h"
#include "src/ui/app_window.h"
#include "src/ui/settings_page.h"
#include "support/shell_options.h"
#include "support/xvfb.h"

extern char** environ;

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// Runs a tool and waits for it (ten seconds at most); true when it exited with 0.
bool run_tool(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return false;
}

struct Outcome {
  std::vector<std::string> shots;
  int frames = 0;
  bool calendar_reported = false;
};

class SettingsWindowApp : public App {
 public:
  explicit SettingsWindowApp(Outcome* o) : o_(o) {
    block_ = default_persistent_block();
    block_.work_date = "2023-11-14";
    block_.work_secs = 3900;
    block_.breaks_today = 1;
    block_.water_date = "2023-11-14";
    block_.water_today = 3;
    block_.water_streak = 2;
    block_.stretches_today = 2;
    block_.stretch_streak = 1;
    block_.eye_breaks = true;
    block_.auto_work = true;  // the schedule's hours show under its switch
    block_.work_start = 0;
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    if (pass_ == 40) {
      // The page scrolled down to its end, for the rows below the fold.
      run_tool({"xdotool", "search", "--name", "Talk to Zeppik", "windowfocus"});
      for (int i = 0; i < 12; ++i) run_tool({"xdotool", "mousemove", "320", "420", "click", "5"});
    }
    if (pass_ == 70) block_.appearance = Appearance::Dark;
    ui::AppWindowModel m{block_, engine_, page_, open_, up_, had_input_, strip_hidden_, reset_, clock_};
    m.run_clock = static_cast<float>(ctx.time());
    ui::SettingsModel settings{block_, sub_page_, {}, "English (America)", "1.0"};
    settings.today_figures = [this] { return day::today_figure_lines(block_, clock_); };
    m.pages[ui::kSettingsPage] = [&](ui::Ui& ui) {
      ui::SettingsRequests r = ui::show_settings_page(ui, settings);
      o_->calendar_reported |= r.calendar_switched.has_value();
    };
    ui::show_app_window_viewport(ctx, m);
    ++o_->frames;
    const std::pair<int, const char*> shots[] = {{30, "light"}, {60, "light_scrolled"}, {90, "dark_scrolled"}};
    for (auto [at, name] : shots)
      if (pass_ == at) {
        const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/settings_helpers_" + name + ".png";
        if (run_tool({"import", "-display", Xvfb::display_, "-window", "root", path})) o_->shots.push_back(path);
      }
    if (pass_ >= 95) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint();
  }

 private:
  Outcome* o_;
  PersistentBlock block_;
  chat::ChatEngineState engine_;
  FixedWallClock clock_{1'700'000'000};  // 14 November 2023
  std::uint8_t page_ = ui::kSettingsPage;
  std::uint8_t sub_page_ = ui::kSettingsHelpers;
  bool open_ = true, up_ = false, had_input_ = false, strip_hidden_ = false, reset_ = false;
  int pass_ = 0;
};

TEST(HelpersSettingsDisplay, RendersTheSections) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  setenv("TZ", "UTC", 1);
  Outcome o;
  NativeOptions opts = testing_support::test_shell_options(Vec2{1100, 700});
  opts.fonts = ui::app_window_fonts();
  const RunResult r = run_native("Zeppik", opts, [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> {
    return std::unique_ptr<App>(new SettingsWindowApp(&o));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_GE(o.frames, 90);
  EXPECT_FALSE(o.calendar_reported);  // nothing was clicked
  for (const auto& s : o.shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
