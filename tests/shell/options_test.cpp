#include "shell/options.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/shell.h"

namespace zeppik {
namespace {

TEST(Options, MissingTitleAndAppIdComeFromTheAppName) {
  NativeOptions o;
  prepare_options(o, "Zeppik");
  EXPECT_EQ(o.root_viewport.title, "Zeppik");
  EXPECT_EQ(o.root_viewport.app_id, "Zeppik");
  NativeOptions kept;
  kept.root_viewport.title = "Mine";
  prepare_options(kept, "Zeppik");
  EXPECT_EQ(kept.root_viewport.title, "Mine");
  EXPECT_EQ(kept.root_viewport.app_id, "Zeppik");
}

TEST(Options, ScreenshotVariableRefusesStartOnlyForValidText) {
  EXPECT_FALSE(screenshot_request_refuses_start(nullptr));
  EXPECT_TRUE(screenshot_request_refuses_start(""));
  EXPECT_TRUE(screenshot_request_refuses_start("/tmp/shot.png"));
  EXPECT_TRUE(screenshot_request_refuses_start("caf\xC3\xA9"));
  EXPECT_FALSE(screenshot_request_refuses_start("\xFF\xFE"));
  EXPECT_FALSE(screenshot_request_refuses_start("caf\xC3"));
  EXPECT_FALSE(screenshot_request_refuses_start("\xED\xA0\x80"));  // an encoded surrogate
}

TEST(Options, RootSizeIsClampedToTheLargestDisplay) {
  NativeOptions o;
  o.root_viewport.inner_size = Vec2{3000, 1000};
  auto s = viewport_settings_for_root(o, {{1440, 900}, {2560, 1440}});
  EXPECT_EQ(s.inner_size, (Vec2{2560, 1000}));
  EXPECT_EQ(largest_monitor_size({}), (Vec2{16000, 16000}));
  o.root_viewport.clamp_size_to_monitor = false;
  EXPECT_EQ(viewport_settings_for_root(o, {{1440, 900}}).inner_size, (Vec2{3000, 1000}));
}

TEST(Options, WindowHookIsTakenOnce) {
  NativeOptions o;
  int calls = 0;
  o.window_hook = [&](ViewportSettings s) {
    ++calls;
    s.title = "hooked";
    return s;
  };
  EXPECT_EQ(viewport_settings_for_root(o, {}).title, "hooked");
  EXPECT_FALSE(viewport_settings_for_root(o, {}).title.has_value());
  EXPECT_EQ(calls, 1);
}

TEST(Options, CentredWindowOnTheFirstDisplay) {
  NativeOptions o;
  o.centre_on_screen = true;
  o.root_viewport.inner_size = Vec2{200, 100};
  EXPECT_EQ(viewport_settings_for_root(o, {{1000, 800}}).position, (Vec2{400, 350}));
}

TEST(ShellErrors, TextsAndExitStatus) {
  ShellError e{ShellError::Kind::AppCreation, "boom"};
  EXPECT_EQ(e.text(), "app creation error: boom");
  EXPECT_EQ(e.debug(), "AppCreation(\"boom\")");
  RunResult ok;
  EXPECT_EQ(exit_status(ok), 0);
  RunResult failed;
  failed.error = e;
  testing::internal::CaptureStderr();
  EXPECT_EQ(exit_status(failed), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: AppCreation(\"boom\")\n");
  RunResult refused;
  refused.refused = true;
  EXPECT_EQ(exit_status(refused), 1);
}

TEST(ViewportIds, StableDistinctAndNeverTheRoot) {
  EXPECT_EQ(viewport_id("bubble"), viewport_id("bubble"));
  std::set<ViewportId> ids{viewport_id("bubble"), viewport_id("stage"), viewport_id("stage", 0),
                           viewport_id("stage", 1), viewport_id("stage", 2)};
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids.count(kRootViewportId), 0u);
}

}  // namespace
}  // namespace zeppik
