// The Helpers sub-page of Settings in the app window under a private Xvfb: "Helpers and reminders" with its
// "Wellbeing" part and "Today", kept as screenshots in light and dark (and scrolled down) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/shell.h"
#include "src/tasks/day/wellbeing.h"
#include "src/ui/app_window.h"
#include "src/ui/settings_page.h"
#include "support/app_window_run.h"
#include "support/settings_shots.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The Helpers sub-page on a day with work, water and stretches counted and the work schedule on; the test
// watches for the calendar being switched.
class SettingsWindowApp : public testing_support::SettingsShotsApp {
 public:
  explicit SettingsWindowApp(testing_support::SettingsShots* o)
      : SettingsShotsApp(o, ui::kSettingsHelpers, std::string(ZEPPIK_SHOT_DIR) + "/settings_helpers_") {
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

 private:
  void fill(ui::SettingsModel& settings) override {
    settings.today_figures = [this] { return day::today_figure_lines(block_, clock_); };
  }
  bool reported(const ui::SettingsRequests& r) const override { return r.calendar_switched.has_value(); }
};

TEST(HelpersSettingsDisplay, RendersTheSections) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  setenv("TZ", "UTC", 1);
  testing_support::SettingsShots o;
  const RunResult r =
      testing_support::run_app_window(Vec2{1100, 700}, [&] { return std::unique_ptr<App>(new SettingsWindowApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_GE(o.frames, 90);
  EXPECT_FALSE(o.calendar_reported);  // nothing was clicked
  for (const auto& s : o.shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
