// The desktop sub-page of Settings in the app window under a private Xvfb: the switches of the character's own
// doings, the motion list and the Home list, kept as screenshots in light and dark to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "shell/shell.h"
#include "src/ui/app_window.h"
#include "src/ui/settings_page.h"
#include "support/app_window_run.h"
#include "support/settings_shots.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The desktop sub-page with the homes the Home row offers; the test watches for a home being chosen.
class SettingsWindowApp : public testing_support::SettingsShotsApp {
 public:
  explicit SettingsWindowApp(testing_support::SettingsShots* o)
      : SettingsShotsApp(o, ui::kSettingsDesktop, std::string(ZEPPIK_SHOT_DIR) + "/settings_desktop_") {
    block_.home = "surprise_me";
  }

 private:
  void fill(ui::SettingsModel& settings) override {
    settings.homes = {{"bench", "Bench"}, {"hut", "Hut"}, {"tower", "Tower"}, {"campfire", "Campfire"},
                      {"moon", "Moon"}, {"balloon", "Balloon"}, {"surprise_me", "Surprise me"}};
  }
  bool reported(const ui::SettingsRequests& r) const override { return r.set_home.has_value(); }
};

TEST(DesktopSettingsDisplay, RendersTheRows) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  setenv("TZ", "UTC", 1);
  testing_support::SettingsShots o;
  const RunResult r =
      testing_support::run_app_window(Vec2{1100, 700}, [&] { return std::unique_ptr<App>(new SettingsWindowApp(&o)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_GE(o.frames, 90);
  EXPECT_FALSE(o.calendar_reported);  // nothing was clicked, so no home was chosen
  for (const auto& s : o.shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
