// The program's windows in the order of their stacking levels on a real X server: a private Xvfb, bare and with
// openbox. The character and an app window of higher levels are up first; then a stage covering the whole display
// and a guest, both letting clicks through, open over them and must end up beneath them, with the keyboard left
// where it was. The stacking order comes from the server (the window manager's stacking list and the frames' tree).
#include <gtest/gtest.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/native_window.h"
#include "platform/process.h"
#include "platform/unmanaged_window.h"
#include "shell/shell.h"
#include "support/shell_options.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

const ViewportId kApp = viewport_id("test app window"), kStage = viewport_id("test stage"),
                 kGuest = viewport_id("test guest");

// What the run saw: the windows' X ids, the stacking order at the end (bottom to top), the focus before the stage
// opened and at the end.
struct Seen {
  uint64_t root = 0, app = 0, stage = 0, guest = 0;
  std::vector<uint64_t> order;
  std::vector<uint64_t> kept;  // the windows left unmanaged, bottom to top
  std::optional<unsigned long> active_before, active_after;
  bool ended = false;
};

unsigned long active_window(Display* d) {
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  unsigned long out = 0;
  if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &n, &after, &data) == Success && data) {
    if (n == 1) out = *reinterpret_cast<unsigned long*>(data);
    XFree(data);
  }
  if (out == 0) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    out = focus;
  }
  return out;
}

ViewportSettings window_at(const char* title, Vec2 at, Vec2 size, bool through) {
  ViewportSettings s;
  s.title = title;
  s.position = at;
  s.inner_size = size;
  s.decorations = false;
  s.resizable = false;
  s.transparent = true;
  s.skip_taskbar = true;
  s.mouse_passthrough = through;
  s.active = !through;
  s.window_level = WindowLevel::AlwaysOnTop;
  return s;
}

class StackingApp : public App {
 public:
  StackingApp(Seen* seen, Display* d, bool unmanaged) : seen_(seen), d_(d), unmanaged_(unmanaged) {}
  void ui_pass(Context& ctx, Frame&) override {
    const double t = ctx.time();
    ctx.painter().circle_filled({75, 85}, 60, Color32{230, 140, 40, 255});
    if (!levels_sent_) {
      // As the program's level step does: the character at 25, the app window at 26.
      send_window_command(ctx, kRootViewportId, ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 25));
      levels_sent_ = true;
    }
    if (t > 0.4) {
      show_window_now(ctx, kApp, window_at("Talk to test", {420, 200}, {300, 200}, false), [](Context& c) {
        c.painter().rect_filled({0, 0}, {300, 200}, 0, Color32{250, 250, 250, 255});
        c.painter().text({150, 100}, TextAlign::CenterCenter, "app window", 20, Color32{0, 0, 0, 255});
      });
      if (!app_level_sent_) {
        send_window_command(ctx, kApp, ViewportCommand::window_level(WindowLevel::AlwaysOnTop, 26));
        app_level_sent_ = true;
      }
    }
    if (t > 1.4 && !seen_->active_before) seen_->active_before = active_window(d_);
    if (t > 1.5) {
      show_window_now(ctx, kStage, window_at("test stage", {0, 0}, {1024, 768}, true), [](Context& c) {
        c.painter().rect_filled({0, 0}, {1024, 768}, 0, Color32{20, 20, 60, 255});
        c.painter().rect_filled({0, 560}, {1024, 768}, 0, Color32{170, 30, 50, 255});
      });
    }
    if (t > 2.3) {
      ViewportSettings guest = window_at("test guest", {250, 400}, {150, 170}, true);
      guest.unmanaged = unmanaged_;
      show_window_now(ctx, kGuest, guest, [](Context& c) {
        c.painter().circle_filled({75, 85}, 60, Color32{60, 170, 90, 255});
      });
    }
    if (t > 4.0 && !closing_) {
      auto id = [&](ViewportId v) { return native::x11_window_id(static_cast<GLFWwindow*>(ctx.native_window(v))); };
      seen_->root = id(kRootViewportId);
      seen_->app = id(kApp);
      seen_->stage = id(kStage);
      seen_->guest = id(kGuest);
      if (auto o = native::stacking_order(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId))))
        seen_->order = *o;
      seen_->kept = native::unmanaged_stacking_order();
      seen_->active_after = active_window(d_);
      std::error_code ec;
      std::filesystem::create_directories(ZEPPIK_SHOT_DIR, ec);
      const std::string shot = std::string(ZEPPIK_SHOT_DIR) + "/stacking_" + name_ + ".png";
      testing_support::capture_screen(Xvfb::display_, shot);
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      closing_ = true;
    }
    if (t > 30) std::exit(3);
    ctx.request_repaint_after(1.0 / 30);
  }
  void on_exit() override { seen_->ended = true; }
  std::string name_;

 private:
  Seen* seen_;
  Display* d_;
  bool unmanaged_;
  bool levels_sent_ = false, app_level_sent_ = false, closing_ = false;
};

// `unmanaged`: the character and the guest are left to the program, as where a window manager of X11's own runs.
Seen run_stacking(const std::string& name, bool unmanaged = false) {
  Seen seen;
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  EXPECT_NE(d, nullptr);
  if (!d) return seen;
  NativeOptions o = testing_support::test_shell_options({60, 420});
  o.root_viewport.title = "Zeppik";
  o.root_viewport.resizable = false;
  o.root_viewport.window_level = WindowLevel::AlwaysOnTop;
  o.root_unmanaged = unmanaged;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    auto app = std::make_unique<StackingApp>(&seen, d, unmanaged);
    app->name_ = name;
    return std::variant<std::unique_ptr<App>, std::string>(std::move(app));
  });
  EXPECT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  XCloseDisplay(d);
  return seen;
}

// Where each of the four windows lies in the order (bottom to top); -1 when it is not there.
std::vector<long> places(const Seen& s) {
  std::vector<long> out;
  for (uint64_t w : {s.stage, s.guest, s.root, s.app}) {
    auto it = std::find(s.order.begin(), s.order.end(), w);
    out.push_back(it == s.order.end() ? -1 : it - s.order.begin());
  }
  return out;
}

void expect_levels_kept(const Seen& s) {
  ASSERT_TRUE(s.ended);
  ASSERT_NE(s.stage, 0u);
  ASSERT_NE(s.guest, 0u);
  const auto p = places(s);  // stage, guest, character, app window
  for (long i : p) ASSERT_GE(i, 0) << "a window is missing from the stacking order";
  EXPECT_LT(p[0], p[1]) << "the guest, opened after the stage, lies over it";
  EXPECT_LT(p[1], p[2]) << "the guest lies beneath the character";
  EXPECT_LT(p[2], p[3]) << "the app window stays over the character";
}

TEST(StackingOnDisplay, WithoutAWindowManagerTheStageGoesBeneathTheCharacter) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const Seen s = run_stacking("bare");
  expect_levels_kept(s);
}

TEST(StackingOnDisplay, UnderOpenboxTheStageGoesBeneathWithoutTakingTheKeyboard) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
  testing_support::Openbox wm;
  ASSERT_TRUE(wm.up()) << "openbox did not start";

  const Seen s = run_stacking("openbox");

  expect_levels_kept(s);
  ASSERT_TRUE(s.active_before.has_value());
  ASSERT_TRUE(s.active_after.has_value());
  EXPECT_EQ(*s.active_before, s.app) << "the app window, opened by the user, has the keyboard";
  EXPECT_EQ(*s.active_after, *s.active_before) << "the stage and the guest left the keyboard where it was";
}

// The windows the program keeps unmanaged are not in the manager's stacking list: a guest left unmanaged too, mapped
// last and so on top of all, still goes beneath the unmanaged character.
TEST(StackingOnDisplay, UnderOpenboxAnUnmanagedGuestGoesBeneathTheUnmanagedCharacter) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
  testing_support::Openbox wm;
  ASSERT_TRUE(wm.up()) << "openbox did not start";

  const Seen s = run_stacking("openbox_unmanaged", true);

  ASSERT_TRUE(s.ended);
  ASSERT_FALSE(s.kept.empty()) << "nothing was left unmanaged";
  auto at = [&](uint64_t w) { return std::find(s.kept.begin(), s.kept.end(), w) - s.kept.begin(); };
  ASSERT_EQ(s.kept.size(), 2u);
  EXPECT_LT(at(s.guest), at(s.root)) << "the guest lies beneath the character";
}

}  // namespace
}  // namespace zeppik
