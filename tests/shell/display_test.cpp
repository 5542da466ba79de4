// End to end under a private Xvfb: a root window and one extra window, a few frames, a close command.
#include <fcntl.h>
#include <poll.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

// Last: for the bytes Xlib holds to send. Its min and max macros would hide the standard library's.
#include <X11/Xlibint.h>
#undef min
#undef max

#include "platform/channel.h"
#include "platform/cpu_window.h"
#include "platform/native_window.h"
#include "platform/png_write.h"
#include "platform/pointer_catcher.h"
#include "platform/process.h"
#include "shell/shapes.h"
#include "shell/shell.h"
#include "support/compositor.h"
#include "support/window_manager.h"
#include "support/xvfb.h"

extern char** environ;

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

struct Counts {
  int root_passes = 0, logic_passes = 0, bubble_runs = 0, exits = 0;
  bool bubble_closed_on_second_frame = false;
  std::optional<Vec2> bubble_size;
};

class TestApp : public App {
 public:
  explicit TestApp(Counts* c) : c_(c) {}
  void logic_pass(Context&, Frame&) override { c_->logic_passes++; }
  void ui_pass(Context& ctx, Frame&) override {
    c_->root_passes++;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    paint_heart(ctx.painter(), Color32{255, 0, 0, 255}, 75, 40, 10);
    ViewportSettings bubble;
    bubble.title = "bubble";
    bubble.position = Vec2{300, 200};
    bubble.inner_size = Vec2{200, 80};
    bubble.decorations = false;
    bubble.window_level = WindowLevel::AlwaysOnTop;
    ctx.set_paint_every(viewport_id("bubble"), 1.0f / 30);
    if (c_->root_passes <= 4) {
      const int ran = show_window_now(ctx, viewport_id("bubble"), bubble, [&](Context& inner) {
        EXPECT_EQ(inner.current_viewport(), viewport_id("bubble"));
        inner.painter().rect_filled({0, 0}, {200, 80}, 12, Color32{255, 255, 255, 230});
        inner.painter().text({100, 40}, TextAlign::CenterCenter, "Hello!", 14, Color32{0, 0, 0, 255});
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::Begin("b", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImGui::TextUnformatted("in the bubble");
        ImGui::End();
        return 1;
      });
      c_->bubble_runs += ran;
      if (auto info = ctx.viewport_info(viewport_id("bubble"))) c_->bubble_size = info->inner_size;
    }
    if (c_->root_passes == 6) {
      // The bubble was not declared in pass 5: it is gone.
      c_->bubble_closed_on_second_frame = !ctx.viewport_info(viewport_id("bubble")).has_value();
    }
    if (c_->root_passes == 8) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (c_->root_passes > 50) {
      ADD_FAILURE() << "the close command did not end the run";
      std::exit(3);
    }
    ctx.request_repaint();
  }
  void on_exit() override { c_->exits++; }

 private:
  Counts* c_;
};

NativeOptions root_options() {
  NativeOptions o;
  o.root_viewport.title = "Zeppik";
  o.root_viewport.position = Vec2{100, 100};
  o.root_viewport.inner_size = Vec2{150, 170};
  o.root_viewport.resizable = false;
  o.root_viewport.transparent = true;
  o.root_viewport.decorations = false;
  o.root_viewport.has_shadow = false;
  o.root_viewport.window_level = WindowLevel::AlwaysOnTop;
  o.present_mode = PresentMode::AutoNoVsync;
  o.max_frame_latency = 2;
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::filesystem::exists(f)) o.font_path = f;
  o.fonts = {{14, false}, {14, true}, {20, false}};
  return o;
}

// The shell with small windows drawn without GL, running the app made over `seen` until it closes.
template <class AppT, class Seen>
RunResult run_without_gl(Seen* seen) {
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  return run_native("Zeppik", std::move(o), [seen](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<AppT>(seen));
  });
}

TEST(ShellOnDisplay, RootAndExtraWindowRunUntilACloseCommand) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Counts c;
  bool created = false;
  int hook_calls = 0;
  NativeOptions options = root_options();
  options.event_loop_hook = [&] { ++hook_calls; };
  RunResult r = run_native("Zeppik", std::move(options), [&](CreationContext& cc) {
    created = true;
    EXPECT_NE(cc.context, nullptr);
    EXPECT_NE(cc.native_window, nullptr);
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<TestApp>(&c));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(exit_status(r), 0);
  EXPECT_TRUE(created);
  EXPECT_EQ(hook_calls, 1);
  EXPECT_EQ(c.exits, 1);
  // The close command of pass 8 is seen by pass 9, which ends the run.
  EXPECT_EQ(c.root_passes, 9);
  EXPECT_GE(c.logic_passes, c.root_passes);
  EXPECT_EQ(c.bubble_runs, 4);
  ASSERT_TRUE(c.bubble_size.has_value());
  EXPECT_EQ(*c.bubble_size, (Vec2{200, 80}));
  EXPECT_TRUE(c.bubble_closed_on_second_frame);

  // A second run on the same thread reuses the loop; a failing creator ends it with AppCreation.
  RunResult failed = run_native("Zeppik", root_options(), [](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::string("no state"));
  });
  ASSERT_TRUE(failed.error.has_value());
  EXPECT_EQ(failed.error->kind, ShellError::Kind::AppCreation);
  EXPECT_EQ(failed.error->text().rfind("app creation error: ", 0), 0u);

  // One event loop per process: another thread cannot make a second one.
  RunResult other;
  std::thread t([&] {
    other = run_native("Zeppik", root_options(), [](CreationContext&) {
      return std::variant<std::unique_ptr<App>, std::string>(std::string("unused"));
    });
  });
  t.join();
  ASSERT_TRUE(other.error.has_value());
  EXPECT_EQ(other.error->kind, ShellError::Kind::EventLoop);
}

// The character hides itself: while nothing is shown only the logic pass runs, and a command sent from it
// brings the window back.
struct HidingCounts {
  int ui = 0, logic_while_hidden = 0, exits = 0;
};

class HidingApp : public App {
 public:
  explicit HidingApp(HidingCounts* c) : c_(c) {}
  void logic_pass(Context& ctx, Frame&) override {
    if (!hidden_) return;
    ++c_->logic_while_hidden;
    if (c_->logic_while_hidden == 3) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::visible(true));
      hidden_ = false;
    }
  }
  void ui_pass(Context& ctx, Frame&) override {
    ++c_->ui;
    EXPECT_FALSE(hidden_) << "the interface pass ran while nothing was shown";
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    if (c_->ui == 2) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::visible(false));
      hidden_ = true;
    }
    if (c_->ui == 4) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (c_->ui > 50) std::exit(3);
    ctx.request_repaint();
  }
  void on_exit() override { ++c_->exits; }

 private:
  HidingCounts* c_;
  bool hidden_ = false;
};

TEST(ShellOnDisplay, HiddenRootRunsOnlyItsLogicPass) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  HidingCounts c;
  RunResult r = run_native("Zeppik", root_options(), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<HidingApp>(&c));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(c.ui, 5);
  EXPECT_EQ(c.logic_while_hidden, 3);
  EXPECT_EQ(c.exits, 1);
}

// With the character hidden, a window shown from its pass keeps the interface pass running.
class HiddenWithWindowApp : public App {
 public:
  explicit HiddenWithWindowApp(HidingCounts* c) : c_(c) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++c_->ui;
    if (hidden_) ++c_->logic_while_hidden;  // here: interface passes while the root is hidden
    ViewportSettings w;
    w.title = "app window";
    w.inner_size = Vec2{160, 120};
    w.position = Vec2{400, 100};
    show_window_now(ctx, viewport_id("app window"), w,
                    [](Context& inner) { inner.painter().circle_filled({80, 60}, 30, Color32{0, 120, 0, 255}); });
    if (c_->ui == 2) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::visible(false));
      hidden_ = true;
    }
    if (c_->ui == 6) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (c_->ui > 50) std::exit(3);
    ctx.request_repaint();
  }
  void on_exit() override { ++c_->exits; }

 private:
  HidingCounts* c_;
  bool hidden_ = false;
};

TEST(ShellOnDisplay, HiddenRootKeepsRunningWhileItsWindowShows) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  HidingCounts c;
  RunResult r = run_native("Zeppik", root_options(), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<HiddenWithWindowApp>(&c));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(c.ui, 7);
  EXPECT_EQ(c.logic_while_hidden, 5);  // passes 3 to 7 ran with the root hidden
  EXPECT_EQ(c.exits, 1);
}

// Input faster than a frame: a key tap and a click that reach the program within one event poll are each seen by
// a frame; the window also carries the on-all-workspaces state.
struct TapCounts {
  int passes = 0, key_pressed_at = 0, key_released_at = 0, clicked_at = 0, click_released_at = 0, tapped_at = 0;
  bool sticky = false, all_desktops = false;
};

std::vector<unsigned long> window_property(Display* d, Window w, const char* name, Atom type) {
  Atom actual = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, type, &actual, &format, &n, &after,
                         &data) == Success &&
      data && format == 32) {
    const auto* v = reinterpret_cast<const unsigned long*>(data);
    out.assign(v, v + n);
  }
  if (data) XFree(data);
  return out;
}

// A connection of the test's own for XTEST input; null when the server has no XTEST.
Display* xtest_display() {
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  if (!d) return nullptr;
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(d, &ev, &er, &major, &minor)) {
    XCloseDisplay(d);
    return nullptr;
  }
  return d;
}

// The shell running the app made over `seen` and the test's own XTEST connection (closed when the run ends);
// nothing when the server has no XTEST.
template <class AppT, class Seen>
std::optional<RunResult> run_with_xtest(Seen* seen, NativeOptions o = root_options()) {
  Display* d = xtest_display();
  if (!d) return std::nullopt;
  RunResult r = run_native("Zeppik", std::move(o), [seen, d](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<AppT>(seen, d));
  });
  XCloseDisplay(d);
  return r;
}

class TapApp : public App {
 public:
  TapApp(TapCounts* c, Display* d) : c_(c), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++c_->passes;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_A), false) && !c_->key_pressed_at) c_->key_pressed_at = n;
    if (ImGui::IsKeyReleased(ImGui::GetKeyIndex(ImGuiKey_A)) && !c_->key_released_at) c_->key_released_at = n;
    if (ImGui::IsMouseClicked(0) && !c_->clicked_at) c_->clicked_at = n;
    if (ImGui::IsMouseReleased(0) && !c_->click_released_at) c_->click_released_at = n;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    if (n == 4) {
      const Window w = static_cast<Window>(native::x11_window_id(static_cast<GLFWwindow*>(
          ctx.native_window(kRootViewportId))));
      const Atom sticky = XInternAtom(d_, "_NET_WM_STATE_STICKY", False);
      for (unsigned long a : window_property(d_, w, "_NET_WM_STATE", XA_ATOM)) c_->sticky |= a == sticky;
      const auto desktop = window_property(d_, w, "_NET_WM_DESKTOP", XA_CARDINAL);
      // 32-bit property items come back in longs (sign-extended).
      c_->all_desktops = desktop.size() == 1 && static_cast<uint32_t>(desktop[0]) == 0xFFFFFFFFu;
      // The pointer over the window, then a tap and a click, all before the next poll.
      XTestFakeMotionEvent(d_, -1, 100 + 75, 100 + 85, CurrentTime);
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (n == 6) {
      const KeyCode a = XKeysymToKeycode(d_, XK_a);
      XTestFakeKeyEvent(d_, a, True, CurrentTime);
      XTestFakeKeyEvent(d_, a, False, CurrentTime);
      XTestFakeButtonEvent(d_, 1, True, CurrentTime);
      XTestFakeButtonEvent(d_, 1, False, CurrentTime);
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // all four reach the program's connection
      c_->tapped_at = n;
    }
    if (n == 12) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (n > 50) std::exit(3);
    ctx.request_repaint();
  }

 private:
  TapCounts* c_;
  Display* d_;
};

TEST(ShellOnDisplay, TapsShorterThanAFrameAreSeen) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  TapCounts c;
  NativeOptions o = root_options();
  o.root_viewport.on_all_workspaces = true;
  const std::optional<RunResult> r = run_with_xtest<TapApp>(&c, std::move(o));
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  EXPECT_TRUE(c.sticky);
  EXPECT_TRUE(c.all_desktops);
  ASSERT_EQ(c.tapped_at, 6);
  EXPECT_EQ(c.key_pressed_at, 7);
  EXPECT_EQ(c.key_released_at, 8);
  EXPECT_EQ(c.clicked_at, 7);
  EXPECT_EQ(c.click_released_at, 8);
}

// A pass that asks for the next one only seconds later is run again at once when a worker's answer comes on a
// channel, and when the pointer comes over its window: the wait between passes is on the connection and the
// answers, not a sleep.
struct LongWait {
  int passes = 0;
  std::optional<std::chrono::duration<double>> after_answer, after_pointer;
};

class LongWaitApp : public App {
 public:
  LongWaitApp(LongWait* r, Display* d) : r_(r), d_(d) {}
  ~LongWaitApp() override {
    if (worker_.joinable()) worker_.join();
  }
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++r_->passes;
    const auto now = std::chrono::steady_clock::now();
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    bool again = n < 3;
    if (n == 3) {
      // A worker answers a little after this pass: the pass that takes the answer follows it.
      XTestFakeMotionEvent(d_, -1, 10, 10, CurrentTime);
      XSync(d_, False);
      worker_ = std::thread([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sent_ = std::chrono::steady_clock::now();
        answers_->send(1);
      });
    }
    if (n > 3 && !r_->after_answer && answers_->try_recv()) {
      r_->after_answer = now - sent_;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      moved_ = std::chrono::steady_clock::now();
      XTestFakeMotionEvent(d_, -1, 100 + 75, 100 + 85, CurrentTime);
      XSync(d_, False);
    } else if (r_->after_answer && !r_->after_pointer && ImGui::IsMousePosValid()) {
      r_->after_pointer = now - moved_;
      // The pointer leaves as it came: the next cases start with it off their windows.
      XTestFakeMotionEvent(d_, -1, 10, 10, CurrentTime);
      XSync(d_, False);
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (n > 30) std::exit(3);
    // The first passes come at once; then each asks for the next only in 5 s.
    if (again) ctx.request_repaint();
    else ctx.request_repaint_after(5);
  }

 private:
  LongWait* r_;
  Display* d_;
  ChannelPtr<int> answers_ = make_channel<int>();
  std::thread worker_;
  std::chrono::steady_clock::time_point sent_{}, moved_{};
};

TEST(ShellOnDisplay, AnAnswerOrThePointerEndsALongWaitBetweenPasses) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  LongWait c;
  const std::optional<RunResult> r = run_with_xtest<LongWaitApp>(&c);
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  ASSERT_TRUE(c.after_answer) << "the pass after the answer did not see it";
  EXPECT_LT(c.after_answer->count(), 2.5) << "the answer did not end the wait";
  ASSERT_TRUE(c.after_pointer);
  EXPECT_LT(c.after_pointer->count(), 2.5) << "the pointer over the window did not end the wait";
}

// A drag asked for some frames after the press, the pointer already on its way (a loaded machine), still holds the
// window at the point pressed: the window catches up with the pointer instead of lagging behind it for good.
struct LateDrag {
  int passes = 0;
  std::optional<std::pair<int, int>> ended_at;  // the root's place once the pointer stopped
};

class LateDragApp : public App {
 public:
  LateDragApp(LateDrag* r, Display* d) : r_(r), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++r_->passes;
    auto* w = static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId));
    ctx.painter().circle_filled({75, 85}, 60, Color32{200, 120, 40, 255});
    const auto input = [&](auto&& send) {
      send();
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    // The root stands at (100, 100): pressed at its (75, 85), pulled 30 right and 50 down before the drag starts.
    if (n == 4) input([&] { XTestFakeMotionEvent(d_, -1, 175, 185, CurrentTime); });
    if (n == 6) input([&] { XTestFakeButtonEvent(d_, 1, True, CurrentTime); });
    if (n == 8) input([&] { XTestFakeMotionEvent(d_, -1, 205, 235, CurrentTime); });
    if (n == 10) send_window_command(ctx, kRootViewportId, ViewportCommand::start_drag());
    if (n == 12) input([&] { XTestFakeMotionEvent(d_, -1, 305, 315, CurrentTime); });
    if (n == 18) {
      int x = 0, y = 0;
      glfwGetWindowPos(w, &x, &y);
      r_->ended_at = std::pair<int, int>{x, y};
      input([&] { XTestFakeButtonEvent(d_, 1, False, CurrentTime); });
    }
    if (n == 20) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (n > 60) std::exit(3);
    ctx.request_repaint();
  }

 private:
  LateDrag* r_;
  Display* d_;
};

TEST(ShellOnDisplay, ADragAskedForLateHoldsTheWindowAtThePointPressed) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  LateDrag r;
  const std::optional<RunResult> run = run_with_xtest<LateDragApp>(&r);
  if (!run) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(run->ok()) << (run->error ? run->error->text() : "refused");
  ASSERT_TRUE(r.ended_at);
  // The point pressed, (75, 85) of the window, is under the pointer at (305, 315).
  EXPECT_EQ(r.ended_at->first, 230);
  EXPECT_EQ(r.ended_at->second, 230);
}

// What a window shows is painted from its shapes only when they change: a picture drawn over the window behind the
// shell's back stays while the shapes are the same, and a changed shape is painted at once. For the root and for an
// extra window with a widget in it.
enum class Seen : uint8_t { Other, Blue, Green, Yellow };

Seen pixel_at(GLFWwindow* w, int x, int y) {
  if (!w) return Seen::Other;
  Display* d = glfwGetX11Display();
  XWindowAttributes wa;
  if (!XGetWindowAttributes(d, glfwGetX11Window(w), &wa) || wa.map_state != IsViewable) return Seen::Other;
  XImage* img = XGetImage(d, glfwGetX11Window(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return Seen::Other;
  const unsigned long px = XGetPixel(img, 0, 0);
  const unsigned r = (px >> 16) & 0xff, g = (px >> 8) & 0xff, b = px & 0xff;
  XDestroyImage(img);
  if (b > 200 && r < 60 && g < 60) return Seen::Blue;
  if (g > 200 && r < 60 && b < 60) return Seen::Green;
  if (r > 200 && g > 200 && b < 60) return Seen::Yellow;
  return Seen::Other;
}

struct Repaints {
  // Per window: the painted blue seen, the green put over it still there a pass later, the yellow painted.
  bool blue[2] = {}, green_kept[2] = {}, yellow[2] = {};
  bool green_check_skipped = false;  // the pass after the green came more than 0.8 s later (a loaded machine)
};

class RepaintApp : public App {
 public:
  explicit RepaintApp(Repaints* r) : r_(r) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++passes_;
    const ViewportId extra = viewport_id("extra");
    GLFWwindow* wins[2] = {static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)),
                           static_cast<GLFWwindow*>(ctx.native_window(extra))};
    // What the previous pass painted, read before this pass paints.
    const Seen seen[2] = {pixel_at(wins[0], 75, 85), pixel_at(wins[1], 40, 60)};
    switch (phase_) {
      case 0:  // blue until both windows show it, then green over both behind the shell's back
        // (after the toolkit's first frames, in which its new window sizes itself and so changes the picture)
        if (seen[0] == Seen::Blue && seen[1] == Seen::Blue && passes_ > 4) {
          r_->blue[0] = r_->blue[1] = true;
          Display* d = glfwGetX11Display();
          for (GLFWwindow* w : wins) {
            const Window xw = glfwGetX11Window(w);
            GC gc = XCreateGC(d, xw, 0, nullptr);
            XSetForeground(d, gc, 0xff00ff00ul);
            XFillRectangle(d, xw, gc, 0, 0, 400, 400);
            XFreeGC(d, gc);
          }
          XSync(d, False);
          green_at_ = std::chrono::steady_clock::now();
          phase_ = 1;
        }
        break;
      case 1:  // the same shapes again: nothing was painted over the green
        if (std::chrono::steady_clock::now() - green_at_ > std::chrono::milliseconds(800)) {
          r_->green_check_skipped = true;
        } else {
          for (int i = 0; i < 2; ++i) r_->green_kept[i] = seen[i] == Seen::Green;
        }
        phase_ = 2;
        break;
      default:  // yellow until both windows show it
        for (int i = 0; i < 2; ++i) r_->yellow[i] = r_->yellow[i] || seen[i] == Seen::Yellow;
        if (r_->yellow[0] && r_->yellow[1]) done_ = true;
        break;
    }
    const Color32 c = phase_ < 2 ? Color32{0, 0, 255, 255} : Color32{255, 255, 0, 255};
    ctx.painter().circle_filled({75, 85}, 40, c);
    ViewportSettings w;
    w.title = "extra";
    w.inner_size = Vec2{160, 120};
    w.position = Vec2{400, 100};
    w.decorations = false;
    show_window_now(ctx, extra, w, [&](Context& inner) {
      inner.painter().rect_filled({10, 30}, {70, 90}, 0, c);
      ImGui::SetNextWindowPos(ImVec2(80, 0));
      ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
      ImGui::TextUnformatted("text");
      ImGui::End();
    });
    if (done_ || passes_ > 600) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (passes_ > 700) std::exit(3);
    ctx.request_repaint_after(0.01);
  }

 private:
  Repaints* r_;
  int passes_ = 0, phase_ = 0;
  bool done_ = false;
  std::chrono::steady_clock::time_point green_at_{};
};

TEST(ShellOnDisplay, OnlyChangedShapesArePainted) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Repaints r;
  RunResult run = run_native("Zeppik", root_options(), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<RepaintApp>(&r));
  });
  ASSERT_TRUE(run.ok()) << (run.error ? run.error->text() : "refused");
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "root" : "extra window");
    EXPECT_TRUE(r.blue[i]);
    if (!r.green_check_skipped) {
      EXPECT_TRUE(r.green_kept[i]) << "an unchanged picture was painted again";
    }
    EXPECT_TRUE(r.yellow[i]) << "a changed shape was not painted";
  }
}

TEST(ShellStart, ScreenshotVariableRefusesStartBeforeAnyWindow) {
  ::setenv("TESSALINE_SCREENSHOT_TO", "/tmp/x.png", 1);
  bool created = false;
  testing::internal::CaptureStderr();
  RunResult r = run_native("Zeppik", NativeOptions{}, [&](CreationContext&) {
    created = true;
    return std::variant<std::unique_ptr<App>, std::string>(std::string("unused"));
  });
  const std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("TESSALINE_SCREENSHOT_TO");
  EXPECT_TRUE(r.refused);
  EXPECT_FALSE(created);
  EXPECT_EQ(exit_status(r), 1);
  EXPECT_EQ(err, "TESSALINE_SCREENSHOT_TO found without compiling with the '__screenshot' feature\n");
}

// ---- windows made without GL ----

// What the run read of its windows from the server once both had shown a frame.
struct Outline {
  int root_depth = 0, bubble_depth = 0;
  int root_rects = -1;          // rectangles of the root's bounding outline
  bool centre_in = false, corner_in = true, bubble_corner_in = false;
  unsigned long centre_pixel = 0, text_pixel = 0;
  unsigned long centre_argb = 0, corner_argb = ~0ul;  // the root's pixels whole, alpha and all
  bool gl_loaded = true;
  int passes = 0;
};

// Whether a GL driver is mapped into this process.
bool gl_mapped() {
  bool found = false;
  if (FILE* maps = std::fopen("/proc/self/maps", "r")) {
    char line[4096];
    while (std::fgets(line, sizeof line, maps))
      if (std::strstr(line, "_dri.so") || std::strstr(line, "LLVM")) found = true;
    std::fclose(maps);
  }
  return found;
}

bool inside_outline(Display* d, Window w, int x, int y) {
  int n = 0, order = 0;
  XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &n, &order);
  bool in = false;
  for (int i = 0; i < n && r; ++i)
    if (x >= r[i].x && x < r[i].x + r[i].width && y >= r[i].y && y < r[i].y + r[i].height) in = true;
  if (r) XFree(r);
  return in;
}

// The colour of one pixel of a window as the server shows it (0 when it cannot be read).
unsigned long pixel_of(Display* d, Window w, int x, int y) {
  unsigned long p = 0;
  if (XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap)) {
    p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
  }
  return p;
}

// The whole value of one pixel of a window, alpha and all on a 32-bit one (~0 when it cannot be read).
unsigned long argb_of_pixel(Display* d, Window w, int x, int y) {
  unsigned long p = ~0ul;
  if (XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap)) {
    p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
  }
  return p;
}

class OutlineApp : public App {
 public:
  explicit OutlineApp(Outline* o) : o_(o) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++o_->passes;
    // A disc of half-transparent orange (premultiplied) in a clear window.
    ctx.painter().circle_filled({75, 85}, 40, Color32::rgba_premultiplied(100, 60, 20, 200));
    ViewportSettings bubble;
    bubble.title = "bubble";
    bubble.position = Vec2{300, 200};
    bubble.inner_size = Vec2{200, 80};
    bubble.decorations = false;
    bubble.transparent = true;
    show_window_now(ctx, viewport_id("bubble"), bubble, [&](Context& inner) {
      inner.painter().rect_filled({0, 0}, {200, 80}, 0, Color32{255, 255, 255, 255});
      inner.painter().text({10, 30}, TextAlign::LeftTop, "Hello!", 20, Color32{0, 0, 0, 255});
    });
    if (o_->passes == 8) {
      Display* d = glfwGetX11Display();
      const Window root = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
      const Window b = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(viewport_id("bubble"))));
      XWindowAttributes wa;
      if (XGetWindowAttributes(d, root, &wa)) o_->root_depth = wa.depth;
      if (XGetWindowAttributes(d, b, &wa)) o_->bubble_depth = wa.depth;
      int n = 0, order = 0;
      if (XRectangle* r = XShapeGetRectangles(d, root, ShapeBounding, &n, &order)) {
        o_->root_rects = n;
        XFree(r);
      }
      o_->centre_in = inside_outline(d, root, 75, 85);
      o_->corner_in = inside_outline(d, root, 2, 2);
      o_->bubble_corner_in = inside_outline(d, b, 1, 1);
      o_->centre_pixel = pixel_of(d, root, 75, 85);
      o_->centre_argb = argb_of_pixel(d, root, 75, 85);
      o_->corner_argb = argb_of_pixel(d, root, 2, 2);
      // The darkest pixel of the word: the glyphs were drawn from the atlas kept on the CPU.
      if (XImage* img = XGetImage(d, b, 10, 30, 80, 24, AllPlanes, ZPixmap)) {
        unsigned long darkest = 0xFFFFFF;
        for (int y = 0; y < 24; ++y)
          for (int x = 0; x < 80; ++x) darkest = std::min(darkest, XGetPixel(img, x, y) & 0xFFFFFF);
        o_->text_pixel = darkest;
        XDestroyImage(img);
      }
      o_->gl_loaded = gl_mapped();
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (o_->passes > 60) std::exit(3);
    ctx.request_repaint();
  }

 private:
  Outline* o_;
};

TEST(ShellOnDisplay, SmallWindowsWithoutGlAndTheOutlineOfOnesLettingClicksThrough) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.root_viewport.mouse_passthrough = true;  // a window that lets clicks through is cut to its picture
  Outline seen;
  const bool gl_before = gl_mapped();
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<OutlineApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // No compositor runs on the test server: both windows are plain 24-bit ones and GL was not loaded for them
  // (unless an earlier test of this process loaded it).
  EXPECT_EQ(seen.root_depth, 24);
  EXPECT_EQ(seen.bubble_depth, 24);
  if (!gl_before) EXPECT_FALSE(seen.gl_loaded);
  // The root's outline is the disc: its centre is in, its corner out.
  EXPECT_GT(seen.root_rects, 1);
  EXPECT_TRUE(seen.centre_in);
  EXPECT_FALSE(seen.corner_in);
  // Inside it the colour shows at full strength (the premultiplied one divided by its alpha), not darkened.
  const auto red = (seen.centre_pixel >> 16) & 0xFF, green = (seen.centre_pixel >> 8) & 0xFF;
  EXPECT_NEAR(static_cast<int>(red), 128, 3) << std::hex << seen.centre_pixel;
  EXPECT_NEAR(static_cast<int>(green), 77, 3) << std::hex << seen.centre_pixel;
  EXPECT_LT(seen.text_pixel & 0xFF, 0x40u) << "no glyph was drawn";
  // The bubble is cut to its picture too, which covers its whole rectangle: all of it takes clicks.
  EXPECT_TRUE(seen.bubble_corner_in);
}

// Under a compositor the small windows are made without GL too, on the screen's 32-bit visual with alpha: their
// pictures' premultiplied pixels go to the server as they are, for the compositor to blend, and no outline is cut.
TEST(ShellOnDisplay, UnderACompositorSmallWindowsHaveAlphaAndNoGl) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  testing_support::Compositor compositor;
  ASSERT_TRUE(compositor.up()) << "xcompmgr did not take the compositing selection";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  Outline seen;
  const bool gl_before = gl_mapped();
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<OutlineApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(seen.root_depth, 32);
  EXPECT_EQ(seen.bubble_depth, 32);
  if (!gl_before) EXPECT_FALSE(seen.gl_loaded) << "a GL driver was loaded for windows that draw on the CPU";
  // No outline: the whole rectangle is the window's, its clear corner see-through for the compositor.
  EXPECT_TRUE(seen.corner_in);
  // The disc's premultiplied colour with its alpha, as the painter drew it.
  const unsigned long c = seen.centre_argb;
  EXPECT_NEAR(static_cast<int>((c >> 24) & 0xFF), 200, 2) << std::hex << c;
  EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 100, 2) << std::hex << c;
  EXPECT_NEAR(static_cast<int>((c >> 8) & 0xFF), 60, 2) << std::hex << c;
  EXPECT_EQ(seen.corner_argb, 0u) << "the clear corner is not see-through";
  EXPECT_LT(seen.text_pixel & 0xFF, 0x40u) << "no glyph was drawn";
}

// Pictures that come back are kept on the X server and shown from there: the character's window then shows what it
// shows when every picture is drawn and put, pixel for pixel and outline for outline. Two pictures by turns (a disc
// at the left, a smaller one at the right, a line of text), each kept from its second showing on; both are read
// once they come from the server's copies.
struct TurnsSeen {
  int passes = 0;
  int depth = 0;
  std::vector<unsigned long> pixels[2];  // the root's whole picture, alpha and all, while it shows B and A
  std::vector<std::array<int, 4>> outline[2];
};

class TurnsApp : public App {
 public:
  explicit TurnsApp(TurnsSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++s_->passes;
    Display* d = glfwGetX11Display();
    const Window root = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
    // What the window shows now is the last pass's picture: B in pass 11, A in pass 12.
    if (s_->passes == 11 || s_->passes == 12) {
      const int which = s_->passes == 11 ? 0 : 1;
      XWindowAttributes wa;
      if (XGetWindowAttributes(d, root, &wa)) s_->depth = wa.depth;
      if (XImage* img = XGetImage(d, root, 0, 0, 150, 170, AllPlanes, ZPixmap)) {
        for (int y = 0; y < 170; ++y)
          for (int x = 0; x < 150; ++x) s_->pixels[which].push_back(XGetPixel(img, x, y) & (wa.depth == 32 ? ~0ul : 0xFFFFFFul));
        XDestroyImage(img);
      }
      int n = 0, order = 0;
      if (XRectangle* r = XShapeGetRectangles(d, root, ShapeBounding, &n, &order)) {
        for (int i = 0; i < n; ++i) s_->outline[which].push_back({r[i].x, r[i].y, r[i].width, r[i].height});
        XFree(r);
      }
    }
    if (s_->passes % 2 == 1) {
      ctx.painter().circle_filled({55, 90}, 38, Color32::rgba_premultiplied(100, 60, 20, 200));
      ctx.painter().text({20, 150}, TextAlign::LeftTop, "Hello", 14, Color32{20, 20, 120, 255});
    } else {
      ctx.painter().circle_filled({110, 60}, 22, Color32{40, 120, 220, 255});
    }
    if (s_->passes == 12) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (s_->passes > 80) std::exit(3);
    ctx.request_repaint();
  }

 private:
  TurnsSeen* s_;
};

TurnsSeen run_turns(std::size_t kept_bytes) {
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.kept_picture_bytes = kept_bytes;
  TurnsSeen seen;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<TurnsApp>(&seen));
  });
  EXPECT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  return seen;
}

// The four pictures side by side (drawn B, kept B, drawn A, kept A) as a PNG to look at: straight alpha where the
// window has alpha, whole where it is cut to its outline.
void save_turns(const TurnsSeen& drawn, const TurnsSeen& kept, const std::string& name) {
  RegionCapture c;
  c.width = 4 * 150;
  c.height = 170;
  c.pixels.assign(std::size_t{c.width} * c.height * 4, 0);
  const std::vector<unsigned long>* parts[4] = {&drawn.pixels[0], &kept.pixels[0], &drawn.pixels[1], &kept.pixels[1]};
  for (int i = 0; i < 4; ++i) {
    if (parts[i]->size() != 150u * 170u) continue;
    for (std::size_t p = 0; p < parts[i]->size(); ++p) {
      const unsigned long v = (*parts[i])[p];
      const unsigned a = drawn.depth == 32 ? (v >> 24) & 0xFF : 255;
      uint8_t* o = &c.pixels[((p / 150) * c.width + i * 150 + p % 150) * 4];
      for (int k = 0; k < 3; ++k) {
        const unsigned ch = (v >> (16 - 8 * k)) & 0xFF;
        o[k] = static_cast<uint8_t>(a ? std::min(255u, ch * 255 / a) : 0);
      }
      o[3] = static_cast<uint8_t>(a);
    }
  }
  auto png = encode_png(c);
  if (!png) return;
  std::error_code ec;
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR, ec);
  if (FILE* f = std::fopen((std::string(ZEPPIK_SHOT_DIR) + "/" + name + ".png").c_str(), "wb")) {
    std::fwrite(png.value().data(), 1, png.value().size(), f);
    std::fclose(f);
  }
}

void expect_same_turns(const TurnsSeen& drawn, const TurnsSeen& kept) {
  EXPECT_EQ(kept.depth, drawn.depth);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "picture B" : "picture A");
    ASSERT_EQ(drawn.pixels[i].size(), 150u * 170u);
    ASSERT_EQ(kept.pixels[i].size(), drawn.pixels[i].size());
    std::size_t differ = 0, first = 0;
    for (std::size_t p = 0; p < drawn.pixels[i].size(); ++p)
      if (drawn.pixels[i][p] != kept.pixels[i][p] && differ++ == 0) first = p;
    EXPECT_EQ(differ, 0u) << "first at (" << first % 150 << ", " << first / 150 << "): " << std::hex
                          << kept.pixels[i][first] << " kept, " << drawn.pixels[i][first] << " drawn";
    EXPECT_EQ(kept.outline[i], drawn.outline[i]);
  }
  // The two pictures differ (the test reads what it means to).
  EXPECT_NE(drawn.pixels[0], drawn.pixels[1]);
}

TEST(ShellOnDisplay, KeptPicturesShowWhatDrawnOnesShow) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const TurnsSeen drawn = run_turns(0), kept = run_turns(8u << 20);
  EXPECT_EQ(drawn.depth, 24);
  EXPECT_GT(drawn.outline[0].size(), 1u) << "the picture was not cut to its outline";
  EXPECT_NE(drawn.outline[0], drawn.outline[1]);
  save_turns(drawn, kept, "kept_pictures_outlined");
  expect_same_turns(drawn, kept);
}

TEST(ShellOnDisplay, KeptPicturesShowWhatDrawnOnesShowUnderACompositor) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  testing_support::Compositor compositor;
  ASSERT_TRUE(compositor.up()) << "xcompmgr did not take the compositing selection";
  const TurnsSeen drawn = run_turns(0), kept = run_turns(8u << 20);
  EXPECT_EQ(drawn.depth, 32);
  save_turns(drawn, kept, "kept_pictures_with_alpha");
  expect_same_turns(drawn, kept);
}

// A display-wide window that lets clicks through (the sky overlay) is drawn on the CPU like a small one: without a
// compositor it is made without GL, cut to its picture, and its colours show at full strength inside.
struct OverlaySeen {
  int passes = 0;
  int depth = 0;
  bool disc_in = false, corner_in = true, gl_loaded = true;
  unsigned long disc_pixel = 0;
};

class OverlayApp : public App {
 public:
  explicit OverlayApp(OverlaySeen* o) : o_(o) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++o_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    ViewportSettings sky;
    sky.title = "sky";
    sky.position = Vec2{0, 0};
    sky.inner_size = Vec2{1000, 700};
    sky.decorations = false;
    sky.transparent = true;
    sky.mouse_passthrough = true;
    show_window_now(ctx, viewport_id("sky"), sky, [&](Context& inner) {
      // A faint tint over it all (cut away: under half coverage) and one snowflake-blue disc.
      inner.painter().rect_filled({0, 0}, {1000, 700}, 0, Color32::rgba_premultiplied(18, 19, 21, 22));
      inner.painter().circle_filled({600, 400}, 12, Color32{40, 120, 220, 255});
    });
    if (o_->passes == 8) {
      Display* d = glfwGetX11Display();
      const Window w = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(viewport_id("sky"))));
      XWindowAttributes wa;
      if (XGetWindowAttributes(d, w, &wa)) o_->depth = wa.depth;
      o_->disc_in = inside_outline(d, w, 600, 400);
      o_->corner_in = inside_outline(d, w, 5, 5);
      o_->disc_pixel = pixel_of(d, w, 600, 400);
      o_->gl_loaded = gl_mapped();
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (o_->passes > 60) std::exit(3);
    ctx.request_repaint_after(0.02);
  }

 private:
  OverlaySeen* o_;
};

TEST(ShellOnDisplay, ADisplayWideWindowLettingClicksThroughIsDrawnWithoutGl) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.cpu_raster_max_pixels = 600 * 600;  // the overlay is well over it
  OverlaySeen seen;
  const bool gl_before = gl_mapped();
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<OverlayApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(seen.depth, 24) << "the overlay was made with GL";
  if (!gl_before) EXPECT_FALSE(seen.gl_loaded);
  EXPECT_TRUE(seen.disc_in);
  EXPECT_FALSE(seen.corner_in) << "the faint tint was kept in the outline (it would show black)";
  EXPECT_EQ(seen.disc_pixel, 0x2878DCu) << std::hex << seen.disc_pixel;
}

// A clear, undecorated display-wide window that takes clicks (a game's stage) where no compositor runs: drawn
// without GL and cut to its picture, the window beneath shows around what it draws, and a press, a drag and a
// release reach it wherever they fall on it, on its empty parts (where the window beneath shows) as on its marks.
struct StageSeen {
  int passes = 0;
  unsigned long empty_pixel = 0, disc_pixel = 0;
  bool caught = false;
  // Per drag: where the press, the last move of the held button and the release came, in the stage's points.
  struct Drag {
    std::optional<Vec2> pressed, held, released;
  };
  std::array<Drag, 2> drags{};
};

constexpr Vec2 kStageAt{50, 40};

// A game's stage: clear, undecorated, over the other windows, far larger than a small window.
ViewportSettings clear_stage() {
  ViewportSettings stage;
  stage.title = "stage";
  stage.position = kStageAt;
  stage.inner_size = Vec2{800, 560};
  stage.decorations = false;
  stage.transparent = true;
  stage.window_level = WindowLevel::AlwaysOnTop;
  return stage;
}

// The shell with windows over 600 x 600 pixels drawn with GL unless they are such stages, running the app made over
// `seen` with the test's own connection (nothing when the server has no XTEST).
template <class AppT, class Seen>
std::optional<RunResult> run_with_stage(Seen* seen) {
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.cpu_raster_max_pixels = 600 * 600;
  return run_with_xtest<AppT>(seen, std::move(o));
}
constexpr unsigned long kBeneathColour = 0x30A050;
// Each drag: press, a move with the button held, release, in the stage's points: one from an empty spot, one from
// the disc it draws.
constexpr std::array<std::array<Vec2, 3>, 2> kDrags{{{{{500, 200}, {540, 230}, {580, 260}}},
                                                     {{{600, 400}, {650, 420}, {700, 450}}}}};

class StageApp : public App {
 public:
  StageApp(StageSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    ctx.set_paint_every(viewport_id("stage"), 1.0f / 60);
    show_window_now(ctx, viewport_id("stage"), clear_stage(), [&](Context& inner) {
      inner.painter().rect_filled({0, 0}, {800, 560}, 0, Color32::rgba_premultiplied(0, 0, 0, 18));
      inner.painter().circle_filled({600, 400}, 30, Color32{40, 120, 220, 255});
      if (drag_ >= kDrags.size()) return;
      StageSeen::Drag& seen = s_->drags[drag_];
      const ImVec2 m = ImGui::GetMousePos();
      if (ImGui::IsMouseClicked(0)) seen.pressed = Vec2{m.x, m.y};
      if (ImGui::IsMouseDown(0) && seen.pressed) seen.held = Vec2{m.x, m.y};
      if (ImGui::IsMouseReleased(0)) seen.released = Vec2{m.x, m.y};
    });
    GLFWwindow* w = static_cast<GLFWwindow*>(ctx.native_window(viewport_id("stage")));
    if (n == 8 && w) {
      s_->caught = native::pointer_catcher_id(w) != 0;
      const Window root = DefaultRootWindow(d_);
      s_->empty_pixel = pixel_of(d_, root, static_cast<int>(kStageAt.x) + 300, static_cast<int>(kStageAt.y) + 100);
      s_->disc_pixel = pixel_of(d_, root, static_cast<int>(kStageAt.x) + 600, static_cast<int>(kStageAt.y) + 400);
      save_screen("stage_without_compositor");
    }
    // From pass 10 on, every four passes one step of the drags: press, hold and move, release.
    if (n >= 10 && (n - 10) % 4 == 0 && drag_ < kDrags.size()) {
      const int step = (n - 10) / 4 % 4;
      if (step < 3) {
        const Vec2 at = kDrags[drag_][static_cast<std::size_t>(step)] + kStageAt;
        XTestFakeMotionEvent(d_, -1, static_cast<int>(at.x), static_cast<int>(at.y), CurrentTime);
        if (step == 0) XTestFakeButtonEvent(d_, 1, True, CurrentTime);
        if (step == 2) XTestFakeButtonEvent(d_, 1, False, CurrentTime);
        XSync(d_, False);
      } else {
        ++drag_;
      }
    }
    if (drag_ >= kDrags.size()) {
      XTestFakeMotionEvent(d_, -1, 10, 10, CurrentTime);  // off the windows, for the next cases
      XSync(d_, False);
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (n > 120) std::exit(3);
    ctx.request_repaint_after(0.02);
  }

 private:
  // The screen as it shows, as a PNG to look at.
  void save_screen(const std::string& name) {
    const Window root = DefaultRootWindow(d_);
    XWindowAttributes wa{};
    if (!XGetWindowAttributes(d_, root, &wa)) return;
    XImage* img = XGetImage(d_, root, 0, 0, static_cast<unsigned>(wa.width), static_cast<unsigned>(wa.height),
                            AllPlanes, ZPixmap);
    if (!img) return;
    RegionCapture c;
    c.width = static_cast<uint32_t>(wa.width);
    c.height = static_cast<uint32_t>(wa.height);
    c.pixels.resize(std::size_t{c.width} * c.height * 4);
    for (uint32_t y = 0; y < c.height; ++y)
      for (uint32_t x = 0; x < c.width; ++x) {
        const unsigned long v = XGetPixel(img, static_cast<int>(x), static_cast<int>(y));
        uint8_t* o = &c.pixels[(std::size_t{y} * c.width + x) * 4];
        o[0] = static_cast<uint8_t>(v >> 16);
        o[1] = static_cast<uint8_t>(v >> 8);
        o[2] = static_cast<uint8_t>(v);
        o[3] = 255;
      }
    XDestroyImage(img);
    auto png = encode_png(c);
    if (!png) return;
    std::error_code ec;
    std::filesystem::create_directories(ZEPPIK_SHOT_DIR, ec);
    if (FILE* f = std::fopen((std::string(ZEPPIK_SHOT_DIR) + "/" + name + ".png").c_str(), "wb")) {
      std::fwrite(png.value().data(), 1, png.value().size(), f);
      std::fclose(f);
    }
  }

  StageSeen* s_;
  Display* d_;
  std::size_t drag_ = 0;
};

TEST(ShellOnDisplay, AClearStageTakingClicksShowsTheWindowsBeneathAndTakesTheClicksEverywhere) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(d, nullptr);
  // A window of a known colour under where the stage comes, as another program's would be.
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = kBeneathColour;
  const Window beneath = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1000, 700, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapWindow(d, beneath);
  XSync(d, False);
  StageSeen seen;
  const std::optional<RunResult> r = run_with_stage<StageApp>(&seen);
  XDestroyWindow(d, beneath);
  XCloseDisplay(d);
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  EXPECT_TRUE(seen.caught);
  EXPECT_EQ(seen.empty_pixel, kBeneathColour) << "the stage hides the window beneath: " << std::hex << seen.empty_pixel;
  EXPECT_EQ(seen.disc_pixel, 0x2878DCu) << std::hex << seen.disc_pixel;
  for (std::size_t i = 0; i < kDrags.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "the drag from an empty spot" : "the drag from the disc");
    const StageSeen::Drag& g = seen.drags[i];
    ASSERT_TRUE(g.pressed) << "the press did not reach the stage";
    EXPECT_EQ(g.pressed->x, kDrags[i][0].x);
    EXPECT_EQ(g.pressed->y, kDrags[i][0].y);
    ASSERT_TRUE(g.held) << "the held button's moves did not reach the stage";
    EXPECT_TRUE(*g.held == kDrags[i][1] || *g.held == kDrags[i][2]) << g.held->x << ", " << g.held->y;
    ASSERT_TRUE(g.released) << "the release did not reach the stage";
    EXPECT_EQ(g.released->x, kDrags[i][2].x);
    EXPECT_EQ(g.released->y, kDrags[i][2].y);
  }
}

// The stage's catcher stays right under it, of its size at its place, as the stage moves, bare and under a
// reparenting window manager (beneath its frame there), and goes with it.
struct CatcherSeen {
  int passes = 0;
  uint64_t catcher = 0;
  struct Look {
    bool mapped = false, right_under = false;
    int x = 0, y = 0, width = 0, height = 0;  // the catcher's place and size
    int stage_x = 0, stage_y = 0;             // the stage's inside on the screen
  };
  std::array<Look, 2> looks{};  // where it was made, then moved
  bool gone = false;
};

// The root's child holding `w` (its frame, or itself).
Window top_level(Display* d, Window w) {
  for (;;) {
    Window root = None, parent = None, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return None;
    if (children) XFree(children);
    if (parent == root) return w;
    w = parent;
  }
}

// The root's children, bottom to top.
std::vector<Window> root_children(Display* d) {
  Window root = None, parent = None, *children = nullptr;
  unsigned int n = 0;
  std::vector<Window> out;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n) && children) {
    out.assign(children, children + n);
    XFree(children);
  }
  return out;
}

class CatcherApp : public App {
 public:
  CatcherApp(CatcherSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    if (n <= 24) {
      show_window_now(ctx, viewport_id("stage"), clear_stage(), [&](Context& inner) {
        inner.painter().circle_filled({600, 400}, 30, Color32{40, 120, 220, 255});
      });
      GLFWwindow* w = static_cast<GLFWwindow*>(ctx.native_window(viewport_id("stage")));
      if (w && !s_->catcher) s_->catcher = native::pointer_catcher_id(w);
      if (w && (n == 10 || n == 24)) look(s_->looks[n == 10 ? 0 : 1], w);
      if (n == 11) send_window_command(ctx, viewport_id("stage"), ViewportCommand::outer_position(Vec2{120, 90}));
    }
    if (n == 30) {
      const auto all = root_children(d_);
      s_->gone = std::find(all.begin(), all.end(), static_cast<Window>(s_->catcher)) == all.end();
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (n > 120) std::exit(3);
    ctx.request_repaint_after(0.03);
  }

 private:
  void look(CatcherSeen::Look& l, GLFWwindow* w) {
    XSync(d_, False);
    const auto c = static_cast<Window>(s_->catcher);
    const Window stage = glfwGetX11Window(w);
    XWindowAttributes wa{};
    if (!c || !XGetWindowAttributes(d_, c, &wa)) return;
    l.mapped = wa.map_state == IsViewable;
    l.x = wa.x;
    l.y = wa.y;
    l.width = wa.width;
    l.height = wa.height;
    Window child = None;
    XTranslateCoordinates(d_, stage, DefaultRootWindow(d_), 0, 0, &l.stage_x, &l.stage_y, &child);
    const auto all = root_children(d_);
    const auto at = std::find(all.begin(), all.end(), c);
    l.right_under = at != all.end() && at + 1 != all.end() && *(at + 1) == top_level(d_, stage);
  }

  CatcherSeen* s_;
  Display* d_;
};

class CatcherOnDisplay : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Ways, CatcherOnDisplay, ::testing::Values(false, true),
                         [](const auto& i) { return std::string(i.param ? "UnderOpenbox" : "Bare"); });

TEST_P(CatcherOnDisplay, TheCatcherStaysRightUnderItsStageAndGoesWithIt) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  std::optional<testing_support::Openbox> wm;
  if (GetParam()) {
    if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
    wm.emplace();
    if (!wm->up()) GTEST_SKIP() << "openbox did not come up";
  }
  CatcherSeen seen;
  const std::optional<RunResult> r = run_with_stage<CatcherApp>(&seen);
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  ASSERT_NE(seen.catcher, 0u);
  for (std::size_t i = 0; i < seen.looks.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "where the stage was made" : "after the stage moved");
    const CatcherSeen::Look& l = seen.looks[i];
    EXPECT_TRUE(l.mapped);
    EXPECT_TRUE(l.right_under);
    EXPECT_EQ(l.x, l.stage_x);
    EXPECT_EQ(l.y, l.stage_y);
    EXPECT_EQ(l.width, 800);
    EXPECT_EQ(l.height, 560);
  }
  EXPECT_NE(seen.looks[1].stage_x, seen.looks[0].stage_x) << "the stage did not move";
  EXPECT_TRUE(seen.gone);
}

// A large window needs GL: the share group is made for it, let go once it has been gone for a while (the 35
// passes between the two openings take well over the 0.2 s asked), and made again for the next one.
struct GlCycle {
  int passes = 0;
  bool mapped_while_open = false, mapped_when_reopened = false;
  int big_frames = 0;
};

class GlCycleApp : public App {
 public:
  explicit GlCycleApp(GlCycle* c) : c_(c) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++c_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const bool open = c_->passes <= 5 || (c_->passes > 40 && c_->passes <= 46);
    if (open) {
      ViewportSettings big;
      big.title = "overlay";
      big.position = Vec2{0, 0};
      big.inner_size = Vec2{1000, 700};
      big.decorations = false;
      show_window_now(ctx, viewport_id("overlay"), big, [&](Context& inner) {
        inner.painter().rect_filled({0, 0}, {1000, 700}, 0, Color32{20, 40, 200, 255});
        ++c_->big_frames;
      });
    }
    if (c_->passes == 4) c_->mapped_while_open = gl_mapped_now();
    if (c_->passes == 44) c_->mapped_when_reopened = gl_mapped_now();
    if (c_->passes == 50) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (c_->passes > 200) std::exit(3);
    ctx.request_repaint_after(0.02);
  }

 private:
  static bool gl_mapped_now() { return gl_mapped(); }
  GlCycle* c_;
};

TEST(ShellOnDisplay, TheGlShareGroupIsMadeForALargeWindowLetGoAndMadeAgain) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.release_gl_after = 0.2f;
  GlCycle seen;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<GlCycleApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_TRUE(seen.mapped_while_open);
  EXPECT_TRUE(seen.mapped_when_reopened);
  EXPECT_EQ(seen.big_frames, 11) << "the large window ran in every pass it was declared, before and after the release";
  EXPECT_EQ(seen.passes, 51);  // the close command of pass 50 is seen by pass 51
}


// Freed heap pages go back to the system as the passes go on: the allocator would keep them resident for good
// while anything still lies above them.
struct TrimSeen {
  int passes = 0;
  long before = 0, after = 0;
};

long resident_bytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

class TrimApp : public App {
 public:
  explicit TrimApp(TrimSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    if (s_->passes == 3) {
      // 48 MB in small blocks, every page touched; one block in 64 stays, so the freed runs lie between them.
      std::vector<char*> blocks;
      blocks.reserve(12288);
      for (int i = 0; i < 12288; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(4000)));
        std::memset(blocks.back(), 1, 4000);
      }
      for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 64 == 63) kept_.push_back(blocks[i]);
        else std::free(blocks[i]);
      s_->before = resident_bytes();
    }
    if (s_->passes == 12) {
      s_->after = resident_bytes();
      for (char* b : kept_) std::free(b);
      kept_.clear();
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    ctx.request_repaint_after(0.05);
  }

 private:
  TrimSeen* s_;
  std::vector<char*> kept_;
};

TEST(ShellOnDisplay, FreedHeapPagesGoBackToTheSystem) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.trim_heap_every = 0.1f;
  TrimSeen seen;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<TrimApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_EQ(seen.passes, 13);  // the close command of pass 12 is seen by pass 13
  EXPECT_GT(seen.before - seen.after, 32L << 20) << "resident " << (seen.before >> 20) << " MB, then "
                                                 << (seen.after >> 20) << " MB";
}


// An exposed window drawn on the CPU gets its kept picture again at once, as its events are read: the next pass,
// whatever brings it, already sees it (a frame painted anew would come only after that pass has run).
struct ExposeSeen {
  int passes = 0;
  unsigned long pixel_after = 0;
};

class ExposeApp : public App {
 public:
  explicit ExposeApp(ExposeSeen* e) : e_(e) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++e_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    Display* d = glfwGetX11Display();
    const Window root = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
    if (e_->passes == 3) {
      // A window of another client over the whole of ours, then gone again: ours is exposed.
      XWindowAttributes wa;
      XGetWindowAttributes(d, root, &wa);
      Window child = 0;
      int x = 0, y = 0;
      XTranslateCoordinates(d, root, DefaultRootWindow(d), 0, 0, &x, &y, &child);
      XSetWindowAttributes a;
      a.override_redirect = True;
      a.background_pixel = 0;
      const Window cover = XCreateWindow(d, DefaultRootWindow(d), x, y, wa.width, wa.height, 0, CopyFromParent,
                                         InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
      XMapRaised(d, cover);
      XSync(d, False);
      XDestroyWindow(d, cover);
      XSync(d, False);
      ctx.request_repaint_after(0.4);
      return;
    }
    if (e_->passes == 4) {
      e_->pixel_after = pixel_of(d, root, 75, 85);
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (e_->passes > 40) std::exit(3);
    ctx.request_repaint_after(0.05);
  }

 private:
  ExposeSeen* e_;
};

TEST(ShellOnDisplay, AnExposedCpuWindowShowsItsPictureAgainBeforeTheNextPass) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ExposeSeen seen;
  RunResult r = run_without_gl<ExposeApp>(&seen);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_EQ(seen.passes, 5);
  EXPECT_EQ(seen.pixel_after, 0xC87828u) << std::hex << seen.pixel_after;
}


// A frame whose shapes changed where nothing of them shows (here beyond the window's top) leaves the picture as it
// is, and nothing goes to the server, not even through shared memory (a large window): a mark made on the window by
// hand stays until the picture changes there.
struct UnchangedSeen {
  int passes = 0, marked_at = 0;
  unsigned long marked = 0, kept = 0, redrawn = 0;
  bool done = false;
};

class UnchangedApp : public App {
 public:
  explicit UnchangedApp(UnchangedSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++s_->passes;
    const int since = s_->marked_at ? s_->passes - s_->marked_at : 0;
    const bool recoloured = since >= 5;
    ViewportSettings big;
    big.title = "large";
    big.position = Vec2{300, 100};
    big.inner_size = Vec2{300, 280};
    big.decorations = false;
    show_window_now(ctx, viewport_id("large"), big, [&](Context& inner) {
      inner.painter().rect_filled({0, 0}, {300, 280}, 0,
                                  recoloured ? Color32{40, 120, 200, 255} : Color32{200, 120, 40, 255});
      inner.painter().circle_filled({10.0f * static_cast<float>(s_->passes), -400}, 5, Color32{20, 20, 20, 255});
    });
    Display* d = glfwGetX11Display();
    const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(viewport_id("large"))));
    auto pixel = [&](int px, int py) { return pixel_of(d, x, px, py); };
    XWindowAttributes wa{};
    const bool shown = x && XGetWindowAttributes(d, x, &wa) && wa.map_state == IsViewable && wa.width == 300 &&
                       wa.height == 280;
    if (!s_->marked_at && shown && s_->passes >= 4) {
      // A green mark drawn straight into the window, as no picture of ours would draw it.
      XGCValues v;
      v.foreground = 0x00FF00;
      GC gc = XCreateGC(d, x, GCForeground, &v);
      XFillRectangle(d, x, gc, 100, 100, 4, 4);
      XFreeGC(d, gc);
      XSync(d, False);
      s_->marked = pixel(101, 101);
      s_->marked_at = s_->passes;
    }
    if (since == 4) s_->kept = pixel(101, 101);
    if (since == 7) {
      s_->redrawn = pixel(101, 101);
      s_->done = true;
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (s_->passes > 200) std::exit(3);
    ctx.request_repaint_after(0.05);
  }

 private:
  UnchangedSeen* s_;
};

TEST(ShellOnDisplay, AFrameWhosePictureIsUnchangedSendsNothing) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  UnchangedSeen seen;
  RunResult r = run_without_gl<UnchangedApp>(&seen);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_TRUE(seen.done) << "the window never showed";
  EXPECT_EQ(seen.marked, 0x00FF00u) << std::hex << seen.marked;
  EXPECT_EQ(seen.kept, 0x00FF00u) << "the unchanged picture was put again: " << std::hex << seen.kept;
  EXPECT_EQ(seen.redrawn, 0x2878C8u) << "a changed picture did not reach the mark: " << std::hex << seen.redrawn;
}

// A large window drawn on the CPU (its picture goes through shared memory): every row lands where it belongs,
// again after the window has grown.
struct LargeSeen {
  int passes = 0;
  unsigned long pixels[2][3] = {};
  bool read[2] = {};
};

class LargeCpuApp : public App {
 public:
  explicit LargeCpuApp(LargeSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++s_->passes;
    const int phase = s_->passes < 6 ? 0 : 1;
    const float w = phase == 0 ? 300 : 380, h = phase == 0 ? 280 : 330;
    ViewportSettings big;
    big.title = "large";
    big.position = Vec2{300, 100};
    big.inner_size = Vec2{w, h};
    big.decorations = false;
    show_window_now(ctx, viewport_id("large"), big, [&](Context& inner) {
      inner.painter().rect_filled({0, 0}, {w / 2, h}, 0, Color32{200, 30, 30, 255});
      inner.painter().rect_filled({w / 2, 0}, {w, h}, 0, Color32{30, 30, 200, 255});
      inner.painter().rect_filled({0, h - 20}, {w, h}, 0, Color32{30, 200, 30, 255});
    });
    if (s_->passes == 6) ctx.send_viewport_command(viewport_id("large"), ViewportCommand::inner_size({w, h}));
    Display* d = glfwGetX11Display();
    const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(viewport_id("large"))));
    XWindowAttributes wa{};
    // Read once the window has the size asked (a resize reaches the server in its own time).
    const bool sized = x && XGetWindowAttributes(d, x, &wa) && wa.map_state == IsViewable && wa.width == static_cast<int>(w) &&
                       wa.height == static_cast<int>(h);
    if (sized && ((phase == 0 && s_->passes >= 4 && !s_->read[0]) || (phase == 1 && s_->passes >= 10 && !s_->read[1]))) {
      s_->read[phase] = true;
      const int points[3][2] = {{10, 10}, {static_cast<int>(w) - 10, 10}, {static_cast<int>(w) / 2, static_cast<int>(h) - 5}};
      for (int i = 0; i < 3; ++i)
        if (XImage* img = XGetImage(d, x, points[i][0], points[i][1], 1, 1, AllPlanes, ZPixmap)) {
          s_->pixels[phase][i] = XGetPixel(img, 0, 0) & 0xFFFFFF;
          XDestroyImage(img);
        }
    }
    if (s_->read[1]) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (s_->passes > 200) std::exit(3);
    ctx.request_repaint_after(0.05);
  }

 private:
  LargeSeen* s_;
};

TEST(ShellOnDisplay, ALargeCpuDrawnWindowShowsEveryRowInItsPlace) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  LargeSeen seen;
  RunResult r = run_without_gl<LargeCpuApp>(&seen);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_TRUE(seen.read[0] && seen.read[1]) << "the window never had the size asked";
  for (int phase = 0; phase < 2; ++phase) {
    SCOPED_TRACE(phase == 0 ? "first size" : "grown");
    EXPECT_EQ(seen.pixels[phase][0], 0xC81E1Eu) << std::hex << seen.pixels[phase][0];
    EXPECT_EQ(seen.pixels[phase][1], 0x1E1EC8u) << std::hex << seen.pixels[phase][1];
    EXPECT_EQ(seen.pixels[phase][2], 0x1EC81Eu) << std::hex << seen.pixels[phase][2];
  }
}


// A picture that changes whole frame after frame (a walking figure), then only in a few rows: every row shows the
// last picture, none a frame from before.
struct ChangingSeen {
  int passes = 0;
  bool read = false;
  unsigned long pixels[3] = {};
};

class ChangingApp : public App {
 public:
  explicit ChangingApp(ChangingSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ViewportSettings decl;
    decl.title = "changing";
    decl.position = Vec2{400, 300};  // clear of the root window
    decl.inner_size = Vec2{120, 96};
    decl.decorations = false;
    const int step = std::min(n, 24);
    show_window_now(ctx, viewport_id("changing"), decl, [&](Context& inner) {
      // Whole new colours for 14 frames, then one colour under a mark that moves along the top bands.
      const uint8_t k = static_cast<uint8_t>(std::min(step, 14) * 12);
      inner.painter().rect_filled({0, 0}, {120, 96}, 0, Color32{k, 40, static_cast<uint8_t>(220 - k), 255});
      if (step > 14) {
        const float x = 4.0f * static_cast<float>(step - 14);
        inner.painter().rect_filled({x, 4}, {x + 6, 16}, 0, Color32{250, 250, 250, 255});
      }
    });
    Display* d = glfwGetX11Display();
    const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(viewport_id("changing"))));
    XWindowAttributes wa{};
    if (n >= 30 && !s_->read && x && XGetWindowAttributes(d, x, &wa) && wa.map_state == IsViewable) {
      s_->read = true;
      // Far from the mark, where the mark was before, and on the mark where it ended (x = 40).
      const int points[3][2] = {{100, 80}, {10, 10}, {42, 10}};
      for (int i = 0; i < 3; ++i)
        if (XImage* img = XGetImage(d, x, points[i][0], points[i][1], 1, 1, AllPlanes, ZPixmap)) {
          s_->pixels[i] = XGetPixel(img, 0, 0) & 0xFFFFFF;
          XDestroyImage(img);
        }
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (n > 300) std::exit(3);
    ctx.request_repaint_after(0.03);
  }

 private:
  ChangingSeen* s_;
};

TEST(ShellOnDisplay, APictureChangingWholeAndThenInPartShowsEveryRowOfTheLastOne) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ChangingSeen seen;
  RunResult r = run_without_gl<ChangingApp>(&seen);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  ASSERT_TRUE(seen.read) << "the window never showed";
  const unsigned long last = (168ul << 16) | (40ul << 8) | 52ul, mark = 0xFAFAFA;
  EXPECT_EQ(seen.pixels[0], last) << std::hex << seen.pixels[0];
  EXPECT_EQ(seen.pixels[1], last) << std::hex << seen.pixels[1];
  EXPECT_EQ(seen.pixels[2], mark) << std::hex << seen.pixels[2];
}

// The exposes of a window drawn on the CPU are answered from its last picture. Its own outline, as it grows,
// exposes nothing (the picture put right after it shows what it uncovers). A part the server loses later, under
// another client's window that comes and goes, is put again.
struct RepairSeen {
  std::vector<uint32_t> picture;
  int refreshes = 0, with_requests = 0, refused = 0;
  long most_bytes = 0;  // the most a repair gave Xlib to send
};
RepairSeen g_repair;

// Handles the events for a while, settling the windows whose outline changed as the shell's loop does.
void pump_for(double seconds) {
  const double until = glfwGetTime() + seconds;
  while (glfwGetTime() < until) {
    native::settle_cpu_windows();
    glfwPollEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// An undecorated window without GL, once it is on screen (null when it never shows).
GLFWwindow* shown_plain_window(int w, int h, const char* title) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
  GLFWwindow* win = glfwCreateWindow(w, h, title, nullptr, nullptr);
  if (!win) return nullptr;
  Display* d = glfwGetX11Display();
  XWindowAttributes wa{};
  for (int i = 0; i < 200; ++i) {
    if (XGetWindowAttributes(d, glfwGetX11Window(win), &wa) && wa.map_state == IsViewable) return win;
    pump_for(0.01);
  }
  glfwDestroyWindow(win);
  return nullptr;
}

// A shown plain window of 80 x 80 on a visual without alpha, the only one on which pictures are cut to their
// outline (the test is skipped on another). Its pictures go through shared memory (asked for at any size) or, as to
// a server elsewhere, through the socket.
class CpuOutlineOnDisplay : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
    ASSERT_TRUE(glfwInit());
    native::share_memory_with_server(GetParam(), 0);
    win = shown_plain_window(80, 80, "outlined");
    ASSERT_NE(win, nullptr);
    d = glfwGetX11Display();
    x = glfwGetX11Window(win);
    XWindowAttributes wa{};
    XGetWindowAttributes(d, x, &wa);
    if (wa.depth != 24) GTEST_SKIP() << "the outline is cut only on a visual without alpha";
  }
  void TearDown() override {
    native::share_memory_with_server(true);
    if (!win) return;
    native::forget_cpu_window(win);
    glfwDestroyWindow(win);
    glfwTerminate();
  }
  GLFWwindow* win = nullptr;
  Display* d = nullptr;
  Window x = 0;
};
INSTANTIATE_TEST_SUITE_P(Ways, CpuOutlineOnDisplay, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "SharedMemory" : "Socket"; });

TEST_P(CpuOutlineOnDisplay, OnlyWhatTheServerLosesAfterAPictureIsPutAgain) {
  glfwSetWindowRefreshCallback(win, [](GLFWwindow* w) {
    Display* dd = glfwGetX11Display();
    ++g_repair.refreshes;
    XFlush(dd);
    const unsigned long before = NextRequest(dd);
    if (!native::repair_cpu_window(w, reinterpret_cast<const uint8_t*>(g_repair.picture.data()), 80 * 4, 80, 80))
      ++g_repair.refused;
    if (NextRequest(dd) != before) ++g_repair.with_requests;
    g_repair.most_bytes = std::max(g_repair.most_bytes, static_cast<long>(dd->bufptr - dd->buffer));
  });
  auto show = [&](uint32_t inside, int side) {
    g_repair.picture.assign(80 * 80, 0);
    for (int y = 0; y < side; ++y)
      for (int xx = 0; xx < side; ++xx) g_repair.picture[static_cast<std::size_t>(y) * 80 + xx] = inside;
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(g_repair.picture.data()), 80 * 4, 80,
                                        80, native::Outline::cut));
    XSync(d, False);
    pump_for(0.2);
  };
  show(0xFFC87828u, 20);  // a small square: the outline is cut to it
  g_repair = RepairSeen{g_repair.picture};
  show(0xFF2040C0u, 80);  // the whole window: the outline grows
  EXPECT_EQ(g_repair.refreshes, 0) << "the grown outline exposes the window";
  EXPECT_EQ(g_repair.with_requests, 0);
  EXPECT_EQ(g_repair.refused, 0);

  // Another client's window covers it and goes.
  Display* other = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(other, nullptr);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, x, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
  XSetWindowAttributes sa{};
  sa.override_redirect = True;
  sa.background_pixel = WhitePixel(other, DefaultScreen(other));
  // The other window over the picture's box at (at, at), on screen a while, then gone: the server has sent its
  // exposes, and what this side saw of them is counted from here.
  auto cover_and_go = [&](int at) {
    const Window cover = XCreateWindow(other, DefaultRootWindow(other), rx + at, ry + at, 30, 30, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &sa);
    XMapRaised(other, cover);
    XSync(other, False);
    pump_for(0.1);
    g_repair = RepairSeen{g_repair.picture};
    XDestroyWindow(other, cover);
    XSync(other, False);
  };
  // Once over the old square and the grown part, once over the grown part alone: a loss there is a loss too.
  for (const int at : {10, 45}) {
    SCOPED_TRACE(at);
    cover_and_go(at);
    pump_for(0.2);
    EXPECT_GT(g_repair.refreshes, 0);
    EXPECT_GT(g_repair.with_requests, 0) << "what the other window covered is put again";
    // Through shared memory the server reads the lost part from the segment: only the request goes out, not the
    // 30 x 30 pixels.
    if (GetParam()) {
      EXPECT_LT(g_repair.most_bytes, 200) << "the lost part went through the socket";
    } else {
      EXPECT_GE(g_repair.most_bytes, 30 * 30 * 4);
    }
    XSync(d, False);
    const unsigned long pixel = pixel_of(d, x, at + 15, at + 15);
    EXPECT_EQ(pixel, 0x2040C0u) << std::hex << pixel;
  }

  // A loss answered right before the next picture (a pass follows the events it is read with) leaves that
  // picture nothing to wait for: nothing is read from the server while it is made and put.
  cover_and_go(20);
  XSync(d, False);  // the exposes are in
  glfwPollEvents();
  EXPECT_GT(g_repair.with_requests, 0) << "what the other window covered is put again";
  std::vector<uint32_t> next(80 * 80, 0xFF30A050u);
  const unsigned long read_before = LastKnownRequestProcessed(d);
  ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(next.data()), 80 * 4, 80, 80,
                                      native::Outline::cut, 0, 80, 0, 80));
  EXPECT_EQ(LastKnownRequestProcessed(d), read_before) << "the next picture waited on the server";
  XSync(d, False);
  pump_for(0.1);
  if (XImage* img = XGetImage(d, x, 0, 0, 80, 80, AllPlanes, ZPixmap)) {
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int xx = 0; xx < 80; ++xx) wrong += (XGetPixel(img, xx, y) & 0xFFFFFF) != 0x30A050u;
    XDestroyImage(img);
    EXPECT_EQ(wrong, 0) << "the next picture is shown whole";
  } else {
    ADD_FAILURE() << "the window could not be read";
  }
  XCloseDisplay(other);
}


// What the server sent this client, counted by kind (core and extension events alike) as Xlib reads it.
using WireToEventProc = Bool (*)(Display*, XEvent*, xEvent*);
std::array<WireToEventProc, 128> g_wire_before{};
std::array<int, 128> g_events_read{};
Bool count_event(Display* d, XEvent* out, xEvent* wire) {
  const int type = wire->u.u.type & 0x7F;
  ++g_events_read[type];
  return g_wire_before[type] ? g_wire_before[type](d, out, wire) : False;
}
void count_events(Display* d) {
  g_events_read.fill(0);
  for (int t = KeyPress; t < 128; ++t) g_wire_before[t] = XESetWireToEvent(d, t, count_event);
}
std::string stop_counting(Display* d, int& total) {
  std::string kinds;
  total = 0;
  for (int t = KeyPress; t < 128; ++t) {
    XESetWireToEvent(d, t, g_wire_before[t]);
    if (g_events_read[t] == 0) continue;
    total += g_events_read[t];
    kinds += " " + std::to_string(g_events_read[t]) + " of kind " + std::to_string(t);
  }
  return kinds;
}

// Under a window manager that frames its windows (openbox), the frame takes on the window's outline only after the
// window has it: a picture put as its outline grows is cut there by the frame's old outline, and the frame's growth
// then exposes the window. Those exposes are put again, so the window shows every pixel of the picture.
class CpuOutlineUnderOpenbox : public CpuOutlineOnDisplay {
 protected:
  void SetUp() override {
    if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
    if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
    wm.emplace();
    ASSERT_TRUE(wm->up()) << "openbox did not start";
    CpuOutlineOnDisplay::SetUp();
  }
  std::optional<testing_support::Openbox> wm;
};
INSTANTIATE_TEST_SUITE_P(Ways, CpuOutlineUnderOpenbox, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "SharedMemory" : "Socket"; });

TEST_P(CpuOutlineUnderOpenbox, APictureWhoseOutlineGrowsShowsWholeOnceTheFrameFollows) {
  glfwSetWindowRefreshCallback(win, [](GLFWwindow* w) {
    (void)native::repair_cpu_window(w, reinterpret_cast<const uint8_t*>(g_repair.picture.data()), 80 * 4, 80, 80);
  });
  const uint32_t colour = 0xFF2040C0u;
  // A square growing from the corner, a picture a step, as a figure's arm reaches out. While the frame follows, the
  // window hears of no exposes or changes of visibility: it is shown again whole once settled.
  bool counting = false;
  for (const int side : {16, 32, 48, 64, 80}) {
    g_repair.picture.assign(80 * 80, 0);
    for (int y = 0; y < side; ++y)
      for (int xx = 0; xx < side; ++xx) g_repair.picture[static_cast<std::size_t>(y) * 80 + xx] = colour;
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(g_repair.picture.data()), 80 * 4, 80,
                                        80, native::Outline::cut));
    XFlush(d);
    pump_for(0.15);
    if (!counting) count_events(d);  // from the first outline on
    counting = true;
  }
  XSync(d, False);
  pump_for(0.3);
  int total = 0;
  const std::string kinds = stop_counting(d, total);
  EXPECT_EQ(g_events_read[Expose], 0) << "the server sent" << kinds;
  EXPECT_EQ(g_events_read[VisibilityNotify], 0) << "the server sent" << kinds;
  XImage* img = XGetImage(d, x, 0, 0, 80, 80, AllPlanes, ZPixmap);
  ASSERT_NE(img, nullptr);
  int wrong = 0;
  for (int y = 0; y < 80; ++y)
    for (int xx = 0; xx < 80; ++xx) wrong += (XGetPixel(img, xx, y) & 0xFFFFFF) != (colour & 0xFFFFFF);
  XDestroyImage(img);
  EXPECT_EQ(wrong, 0) << "pixels of the grown outline never shown";
}

// The window's outline goes to the server only when it changes: a picture shown again, whether drawn anew, kept
// on the server or moved between, sends none; each change sends one. Another client hears of every outline the
// server is given (ShapeNotify, sent even for an outline equal to the last) while the window is moved along under
// the frame as a walk moves it.
TEST_P(CpuOutlineUnderOpenbox, AnOutlineTheWindowHasIsNeverSentAgain) {
  int shape_event = 0, shape_error = 0;
  ASSERT_TRUE(XShapeQueryExtension(d, &shape_event, &shape_error));
  Display* other = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(other, nullptr);
  XShapeSelectInput(other, x, ShapeNotifyMask);
  XSync(other, False);
  // Two figures: discs of radius 20 and 30.
  auto disc = [](int r) {
    std::vector<uint32_t> px(80 * 80, 0);
    for (int y = 0; y < 80; ++y)
      for (int xx = 0; xx < 80; ++xx)
        if ((xx - 40) * (xx - 40) + (y - 40) * (y - 40) <= r * r) px[static_cast<std::size_t>(y) * 80 + xx] = 0xFF3080C0u;
    return px;
  };
  const std::vector<uint32_t> small = disc(20), large = disc(30);
  auto bytes = [](const std::vector<uint32_t>& px) { return reinterpret_cast<const uint8_t*>(px.data()); };
  native::KeptPicture kept_small = 0, kept_large = 0;
  int left = 200;
  enum class Step { draw_small, draw_large, keep_small, keep_large, show_kept_small, show_kept_large };
  struct Case {
    const char* what;
    Step step;
    bool move_first;
    int outlines;  // sent to the server
  };
  const Case cases[] = {
      {"the first picture", Step::draw_small, false, 1},
      {"the same picture drawn again", Step::draw_small, false, 0},
      {"the same picture after a move", Step::draw_small, true, 0},
      {"another figure", Step::draw_large, true, 1},
      {"the first figure kept", Step::keep_small, false, 1},
      {"that kept picture again", Step::show_kept_small, false, 0},
      {"that kept picture after a move", Step::show_kept_small, true, 0},
      {"the kept figure drawn anew", Step::draw_small, true, 0},
      {"the other figure kept", Step::keep_large, true, 1},
      {"it drawn anew after a move", Step::draw_large, true, 0},
      {"the first kept picture", Step::show_kept_small, true, 1},
      {"the other kept picture", Step::show_kept_large, false, 1},
      {"the other kept picture after a move", Step::show_kept_large, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.move_first) {
      left += 3;
      ASSERT_TRUE(native::move_mapped_window(win, left, 300));
    }
    switch (c.step) {
      case Step::draw_small:
      case Step::draw_large:
        ASSERT_TRUE(native::show_cpu_pixels(win, bytes(c.step == Step::draw_small ? small : large), 80 * 4, 80, 80,
                                            native::Outline::cut));
        break;
      case Step::keep_small:
        kept_small = native::keep_picture(win, bytes(small), 80 * 4, 80, 80, native::Outline::cut);
        ASSERT_NE(kept_small, 0u);
        break;
      case Step::keep_large:
        kept_large = native::keep_picture(win, bytes(large), 80 * 4, 80, 80, native::Outline::cut);
        ASSERT_NE(kept_large, 0u);
        break;
      case Step::show_kept_small:
      case Step::show_kept_large:
        ASSERT_TRUE(native::show_kept_picture(win, c.step == Step::show_kept_small ? kept_small : kept_large, 80, 80));
        break;
    }
    XSync(d, False);
    pump_for(0.05);  // the frame follows and the window is settled, as between passes
    XSync(other, False);
    int outlines = 0;
    while (XPending(other)) {
      XEvent e;
      XNextEvent(other, &e);
      if (e.type == shape_event + ShapeNotify && reinterpret_cast<XShapeEvent&>(e).kind == ShapeBounding) ++outlines;
    }
    EXPECT_EQ(outlines, c.outlines);
  }
  // What the last step shows: the large disc, its outline whole.
  EXPECT_EQ(pixel_of(d, x, 40, 12), 0x3080C0u) << "inside the large disc, outside the small one";
  XCloseDisplay(other);
}

// Some rows of a picture, or a box of it, go out on their own when the rest is on the server as last put; with the
// window's outline cut to the picture or not, through the socket and through shared memory (where the picture for
// the cut outline is made in the segment itself).
TEST(CpuWindowOnDisplay, ChangedPartsAloneGoOutOverTheLastPicture) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(glfwInit());
  for (const bool shared : {false, true})
    for (const uint32_t n : {40u, 300u})
      for (const native::Outline outline : {native::Outline::none, native::Outline::cut}) {
        native::share_memory_with_server(shared, 0);  // at both sizes
        SCOPED_TRACE(shared ? "shared memory" : "socket");
        SCOPED_TRACE(outline == native::Outline::cut ? "outline" : "whole window");
        SCOPED_TRACE(n);
        GLFWwindow* win = shown_plain_window(static_cast<int>(n), static_cast<int>(n), "rows");
        ASSERT_NE(win, nullptr);
        Display* d = glfwGetX11Display();
        const Window x = glfwGetX11Window(win);
        std::vector<uint32_t> px(std::size_t{n} * n, 0xFFC83020u);
        // A short run of each row from x 18 to 22, the rest left as it is: a row put out of its place shows.
        auto rows = [&](uint32_t from, uint32_t to, uint32_t colour) {
          for (uint32_t y = from; y < to; ++y)
            std::fill_n(px.begin() + std::ptrdiff_t{y} * n + 18, 5, colour);
        };
        auto show = [&](uint32_t from, uint32_t to, uint32_t left = 0, uint32_t right = UINT32_MAX) {
          ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), n * 4, n, n, outline,
                                              from, to, left, right));
          XSync(d, False);
          pump_for(0.1);
        };
        auto pixel = [&](int y, int at = 20) {
          unsigned long v = 0;
          if (XImage* img = XGetImage(d, x, at, y, 1, 1, AllPlanes, ZPixmap)) {
            v = XGetPixel(img, 0, 0) & 0xFFFFFF;
            XDestroyImage(img);
          }
          return v;
        };
        show(0, UINT32_MAX);
        rows(16, 24, 0xFF2040C0u);  // rows 16 to 23 change
        rows(4, 6, 0xFF20C040u);    // and rows 4 and 5, not handed on
        show(16, 24);
        EXPECT_EQ(pixel(20), 0x2040C0u);
        EXPECT_EQ(pixel(20, 12), 0xC83020u);
        EXPECT_EQ(pixel(20, 26), 0xC83020u);
        EXPECT_EQ(pixel(5), 0xC83020u) << "rows not handed on stay as they were";
        EXPECT_EQ(pixel(30), 0xC83020u);
        // Half covered (premultiplied): shown at full strength inside the outline.
        rows(30, 34, 0x80641018u);
        show(30, 34);
        EXPECT_EQ(pixel(31), outline == native::Outline::cut ? 0xC72030u : 0x641018u) << std::hex << pixel(31);
        EXPECT_EQ(pixel(20), 0x2040C0u) << "rows put before stay";
        // A box: columns 16 to 23 of rows 36 and 37, with columns 2 to 6 of those rows changed but not handed on.
        rows(36, 38, 0xFF20C040u);
        for (uint32_t y = 36; y < 38; ++y) std::fill_n(px.begin() + std::ptrdiff_t{y} * n + 2, 5, 0xFF2040C0u);
        show(36, 38, 16, 24);
        EXPECT_EQ(pixel(37), 0x20C040u) << std::hex << pixel(37);
        EXPECT_EQ(pixel(37, 4), 0xC83020u) << "columns not handed on stay as they were";
        EXPECT_EQ(pixel(37, 30), 0xC83020u);
        EXPECT_EQ(pixel(20), 0x2040C0u);
        native::forget_cpu_window(win);
        glfwDestroyWindow(win);
      }
  native::share_memory_with_server(true);
  glfwTerminate();
}

// A picture through shared memory goes out without waiting for the server to have read the last one from the
// segment: the server tells when it has, and that word is read as it comes. Another client holds the server (a
// grab) while the second picture is shown: a picture that asked the server and waited would wait until it let go.
TEST(CpuWindowOnDisplay, APictureThroughSharedMemoryDoesNotWaitForTheServer) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(glfwInit());
  GLFWwindow* win = shown_plain_window(300, 300, "shared");
  ASSERT_NE(win, nullptr);
  Display* d = glfwGetX11Display();
  const Window x = glfwGetX11Window(win);
  std::vector<uint32_t> px(300 * 300, 0xFFC83020u);
  ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 300 * 4, 300, 300));
  XFlush(d);
  // The server reads the segment and says so while nothing here reads what it sends.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Display* other = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(other, nullptr);
  XGrabServer(other);
  XSync(other, False);
  std::atomic<bool> shown{false}, let_go_first{false};
  std::thread holder([&] {
    for (int i = 0; i < 500 && !shown; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    let_go_first = !shown;
    XUngrabServer(other);
    XSync(other, False);
  });
  std::fill(px.begin(), px.end(), 0xFF2040C0u);
  const bool ok = static_cast<bool>(
      native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 300 * 4, 300, 300, native::Outline::none,
                              0, 300));
  shown = true;
  holder.join();
  XCloseDisplay(other);
  EXPECT_TRUE(ok);
  EXPECT_FALSE(let_go_first) << "the second picture waited for the server";
  XSync(d, False);
  const unsigned long pixel = pixel_of(d, x, 150, 150);
  EXPECT_EQ(pixel, 0x2040C0u) << std::hex << pixel;
  native::forget_cpu_window(win);
  glfwDestroyWindow(win);
  glfwTerminate();
}


// The pictures of a window of the character's size go to the server without its answering any of them: a word
// for each (as that a shared segment was read, or that a copy from a kept picture exposed nothing) would wake the
// program once a picture, even at rest. A figure whose outline grows and shrinks, a picture a pass, then two kept
// pictures shown by turns; every event the server sent meanwhile is counted as it is read.
TEST(CpuWindowOnDisplay, ASmallWindowsPicturesBringNothingBackFromTheServer) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(glfwInit());
  native::share_memory_with_server(true);
  GLFWwindow* win = shown_plain_window(150, 170, "small");
  ASSERT_NE(win, nullptr);
  Display* d = glfwGetX11Display();
  const Window x = glfwGetX11Window(win);
  std::vector<uint32_t> px(150 * 170);
  auto show = [&](int step) {
    const int r = 30 + 4 * (step % 5);
    const uint32_t colour = 0xFF000000u | (static_cast<uint32_t>(40 + 10 * step) << 16) | 0x3060u;
    for (int y = 0; y < 170; ++y)
      for (int xx = 0; xx < 150; ++xx)
        px[static_cast<std::size_t>(y) * 150 + xx] = (xx - 75) * (xx - 75) + (y - 85) * (y - 85) <= r * r ? colour : 0;
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 150 * 4, 150, 170,
                                        native::Outline::cut));
    XFlush(d);
  };
  show(0);
  XSync(d, False);
  pump_for(0.2);
  count_events(d);
  for (int step = 1; step <= 20; ++step) {
    show(step);
    pump_for(0.02);
  }
  XSync(d, False);
  pump_for(0.1);
  int total = 0;
  std::string kinds = stop_counting(d, total);
  EXPECT_EQ(total, 0) << "the server sent" << kinds << " for the pictures put";
  // The last picture shows.
  unsigned long pixel = pixel_of(d, x, 75, 85);
  EXPECT_EQ(pixel, (static_cast<unsigned long>(40 + 10 * 20) << 16) | 0x3060u) << std::hex << pixel;

  native::KeptPicture kept[2] = {};
  for (int i = 0; i < 2; ++i) {
    show(i);  // the picture of step i in `px`
    kept[i] = native::keep_picture(win, reinterpret_cast<const uint8_t*>(px.data()), 150 * 4, 150, 170,
                                   native::Outline::cut);
    ASSERT_NE(kept[i], 0u);
  }
  XSync(d, False);
  pump_for(0.1);
  count_events(d);
  for (int turn = 0; turn < 20; ++turn) {
    ASSERT_TRUE(native::show_kept_picture(win, kept[turn % 2], 150, 170));
    XFlush(d);
    pump_for(0.02);
  }
  XSync(d, False);
  pump_for(0.1);
  kinds = stop_counting(d, total);
  EXPECT_EQ(total, 0) << "the server sent" << kinds << " for the kept pictures shown";
  pixel = pixel_of(d, x, 75, 85);
  EXPECT_EQ(pixel, (static_cast<unsigned long>(40 + 10 * 1) << 16) | 0x3060u) << std::hex << pixel;
  native::forget_cpu_window(win);
  glfwDestroyWindow(win);
  glfwTerminate();
}

// Through the shell's own loop, under a window manager that frames the window: a figure whose outline grows and
// shrinks with every pass (passes a little apart, as at rest) brings no exposes or changes of visibility (the
// window is settled only once its frame has followed, never right after a pass changed its outline), and the
// figure shows whole.
struct ReshapeSeen {
  int passes = 0, heard = -1;
  std::string kinds;
  int wrong = -1;
};

class ReshapeApp : public App {
 public:
  explicit ReshapeApp(ReshapeSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    Display* d = glfwGetX11Display();
    const Window root = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
    if (n == 10) count_events(d);
    if (n == 50) {
      int total = 0;
      s_->kinds = stop_counting(d, total);
      s_->heard = g_events_read[Expose] + g_events_read[VisibilityNotify];
    }
    if (n == 60) {
      // The last picture (a disc of radius 60) whole, every pixel of it well inside the outline.
      s_->wrong = 0;
      if (XImage* img = XGetImage(d, root, 0, 0, 150, 170, AllPlanes, ZPixmap)) {
        for (int y = 0; y < 170; ++y)
          for (int x = 0; x < 150; ++x)
            if ((x - 75) * (x - 75) + (y - 85) * (y - 85) < 58 * 58 && (XGetPixel(img, x, y) & 0xFFFFFF) != 0x3070C0u)
              ++s_->wrong;
        XDestroyImage(img);
      } else {
        s_->wrong = -2;
      }
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    const float r = n >= 56 ? 60.f : 20.f + 8.f * static_cast<float>(n % 6);
    ctx.painter().circle_filled({75, 85}, r, Color32{48, 112, 192, 255});
    if (n > 200) std::exit(3);
    // Passes paced as at rest, each a while after the last: the frame has followed the outline before the next.
    ctx.request_repaint_after(n < 56 ? 0.03 : 0.1);
  }

 private:
  ReshapeSeen* s_;
};

TEST(ShellOnDisplay, UnderAFrameAnOutlineChangingEveryPassBringsNoExposes) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
  testing_support::Openbox wm;
  ASSERT_TRUE(wm.up()) << "openbox did not start";
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.root_viewport.mouse_passthrough = true;  // cut to its picture
  ReshapeSeen seen;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<ReshapeApp>(&seen));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(seen.heard, 0) << "the server sent" << seen.kinds;
  EXPECT_EQ(seen.wrong, 0) << "pixels of the figure not shown";
}

// Over a picture the server shows whole, only the part that differs goes out: every pixel inside the new outline
// must still be the new picture's, at the changed part's edges and where the outline grew by pixels whose colour
// is the black that stood there outside the old outline.
TEST_P(CpuOutlineOnDisplay, APictureOverTheLastOneShowsEveryPixelOfItsOutline) {
  std::vector<uint32_t> px(80 * 80, 0);
  auto fill = [&](int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y < y1; ++y)
      for (int xx = x0; xx < x1; ++xx) px[static_cast<std::size_t>(y) * 80 + xx] = c;
  };
  auto show = [&](uint32_t from, uint32_t to) {
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 80 * 4, 80, 80,
                                        native::Outline::cut, from, to));
    XSync(d, False);
    pump_for(0.15);
  };
  auto wrong_pixels = [&] {
    int wrong = 0;
    XImage* img = XGetImage(d, x, 0, 0, 80, 80, AllPlanes, ZPixmap);
    if (!img) return -1;
    for (int y = 0; y < 80; ++y)
      for (int xx = 0; xx < 80; ++xx) {
        const uint32_t p = px[static_cast<std::size_t>(y) * 80 + xx];
        if (p >> 24 == 0xFF && (XGetPixel(img, xx, y) & 0xFFFFFF) != (p & 0xFFFFFF)) ++wrong;
      }
    XDestroyImage(img);
    return wrong;
  };
  // A white desktop beneath: what the window never put shows through.
  const Window root = DefaultRootWindow(d);
  XSetWindowBackground(d, root, WhitePixel(d, DefaultScreen(d)));
  XClearWindow(d, root);
  fill(10, 10, 40, 40, 0xFFC83020u);
  show(0, UINT32_MAX);
  EXPECT_EQ(wrong_pixels(), 0);
  fill(30, 15, 36, 19, 0xFF2040C0u);  // inside the old outline, away from every edge of the window
  fill(11, 38, 12, 39, 0xFF20C040u);  // one pixel further left and lower
  fill(50, 50, 60, 60, 0xFF000000u);  // black where nothing was drawn: the outline grows
  show(0, 80);
  EXPECT_EQ(wrong_pixels(), 0);
  EXPECT_TRUE(inside_outline(d, x, 55, 55));
  fill(20, 20, 25, 25, 0xFFE0E0E0u);  // within rows handed on alone
  show(16, 32);
  EXPECT_EQ(wrong_pixels(), 0);
  XSetWindowBackground(d, root, BlackPixel(d, DefaultScreen(d)));
  XClearWindow(d, root);
}

// The outline the server gives the window holds exactly the pixels of half coverage or more, picture after
// picture: a disc with a hole, a ring's thin edges, single pixels, a run to the last column, and a picture whose
// outline shrinks.
TEST_P(CpuOutlineOnDisplay, TheOutlineHoldsExactlyThePicturesPixelsOfHalfCoverage) {
  auto picture = [](int step) {
    std::vector<uint32_t> px(80 * 80, 0);
    for (int y = 0; y < 80; ++y)
      for (int xx = 0; xx < 80; ++xx) {
        const int r2 = (xx - 40) * (xx - 40) + (y - 40) * (y - 40);
        uint32_t a = 0;
        if (r2 <= (30 - 4 * step) * (30 - 4 * step) && r2 > 64) a = 0xFF;  // a disc with a hole, smaller each step
        else if (r2 > 64 && r2 <= 81) a = 0x80;                            // the hole's rim: just half
        else if (r2 <= 64 && (xx + y) % 7 == 0) a = 0x7F;                  // just under half inside the hole
        if (y == 75 && xx >= 50) a = 0xC0;                                 // a run to the last column
        if ((xx == 3 && y == 3) || (xx == 79 && y == 0)) a = 0xFF;          // single pixels
        px[static_cast<std::size_t>(y) * 80 + xx] = (a << 24) | (a / 2 << 16) | (a / 3);
      }
    return px;
  };
  for (int step = 0; step < 3; ++step) {
    const std::vector<uint32_t> px = picture(step);
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 80 * 4, 80, 80,
                                        native::Outline::cut));
    XSync(d, False);
    int n = 0, order = 0;
    XRectangle* r = XShapeGetRectangles(d, x, ShapeBounding, &n, &order);
    std::vector<int> inside(80 * 80, 0);
    for (int i = 0; i < n && r; ++i)
      for (int y = r[i].y; y < r[i].y + r[i].height; ++y)
        for (int xx = r[i].x; xx < r[i].x + r[i].width; ++xx)
          if (xx >= 0 && xx < 80 && y >= 0 && y < 80) ++inside[static_cast<std::size_t>(y) * 80 + xx];
    if (r) XFree(r);
    int wrong = 0;
    for (std::size_t i = 0; i < px.size(); ++i) wrong += inside[i] != ((px[i] >> 24) >= 0x80 ? 1 : 0);
    EXPECT_EQ(wrong, 0) << "step " << step << ": pixels in the outline that should not be, or out that should be in";
  }
}

// The character's window is cut to its figure while it draws one, and keeps its whole rectangle (the clicks at a
// figure drawn in a scene beneath) while it draws nothing; a window that lets clicks through has no outline then.
TEST_P(CpuOutlineOnDisplay, AnOutlineIfDrawnFollowsThePictureAndKeepsTheWholeWindowWhileItIsEmpty) {
  std::vector<uint32_t> px(80 * 80, 0);
  auto show = [&](native::Outline outline, bool figure) {
    std::fill(px.begin(), px.end(), 0u);
    if (figure)
      for (int y = 15; y < 45; ++y)
        for (int xx = 20; xx < 40; ++xx) px[static_cast<std::size_t>(y) * 80 + xx] = 0xFF2040C0u;
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 80 * 4, 80, 80, outline));
    XSync(d, False);
  };
  auto shaped = [&] {
    Bool bounding = False, clip = False;
    int bx = 0, by = 0, cx = 0, cy = 0;
    unsigned bw = 0, bh = 0, cw = 0, ch = 0;
    XShapeQueryExtents(d, x, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch);
    return bounding == True;
  };
  show(native::Outline::cut_if_drawn, true);
  EXPECT_TRUE(shaped());
  EXPECT_TRUE(inside_outline(d, x, 30, 30));
  EXPECT_FALSE(inside_outline(d, x, 5, 5)) << "the box around the figure is cut away";
  show(native::Outline::cut_if_drawn, false);
  EXPECT_FALSE(shaped()) << "a window drawing nothing keeps its whole rectangle";
  std::fill(px.begin(), px.end(), 0u);
  for (int y = 2; y < 12; ++y) px[static_cast<std::size_t>(y) * 80 + 3] = 0xFFC02020u;  // a mark of 10 pixels
  ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(px.data()), 80 * 4, 80, 80,
                                      native::Outline::cut_if_drawn));
  XSync(d, False);
  EXPECT_FALSE(shaped()) << "a few marks over a figure drawn beneath keep the whole rectangle";
  show(native::Outline::cut_if_drawn, true);
  EXPECT_TRUE(shaped());
  EXPECT_FALSE(inside_outline(d, x, 5, 5));
  show(native::Outline::cut, false);
  EXPECT_TRUE(shaped());
  EXPECT_FALSE(inside_outline(d, x, 30, 30)) << "a window letting clicks through shows nothing of an empty picture";
}

// Drawing no figure of its own, the character's window shows what the windows beneath it show at its place (its
// figure drawn in a scene there), cut to that, with its own marks over it; it is shown again when they change.
TEST_P(CpuOutlineOnDisplay, AnEmptyPictureIfDrawnShowsTheWindowsBeneathIt) {
  GLFWwindow* under = shown_plain_window(80, 80, "beneath");
  ASSERT_NE(under, nullptr);
  const Window ux = glfwGetX11Window(under);
  std::vector<uint32_t> scene(80 * 80, 0), own(80 * 80, 0);
  auto paint_scene = [&](uint32_t colour) {
    std::fill(scene.begin(), scene.end(), 0u);
    for (int y = 30; y < 70; ++y)
      for (int xx = 40; xx < 70; ++xx) scene[static_cast<std::size_t>(y) * 80 + xx] = colour;
    ASSERT_TRUE(native::show_cpu_pixels(under, reinterpret_cast<const uint8_t*>(scene.data()), 80 * 4, 80, 80,
                                        native::Outline::cut));
  };
  // The scene's window lies 20 pixels left of and 10 above the character's: its figure reaches (20..50, 20..60).
  const std::vector<native::Beneath> beneath{{under, -20, -10}};
  auto show_own = [&] {
    ASSERT_TRUE(native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(own.data()), 80 * 4, 80, 80,
                                        native::Outline::cut_if_drawn, 0, UINT32_MAX, 0, UINT32_MAX, &beneath));
    XSync(d, False);
  };
  auto pixel = [&](int px, int py) { return pixel_of(d, x, px, py); };
  paint_scene(0xFF2040C0u);
  for (int y = 2; y < 12; ++y) own[static_cast<std::size_t>(y) * 80 + 3] = 0xFFC02020u;  // a mark of its own
  show_own();
  EXPECT_TRUE(inside_outline(d, x, 30, 30)) << "the figure beneath takes the clicks";
  EXPECT_EQ(pixel(30, 30), 0x2040C0u) << "the figure beneath shows through, not black";
  EXPECT_FALSE(inside_outline(d, x, 10, 40)) << "nothing is beneath there: cut away";
  EXPECT_TRUE(inside_outline(d, x, 3, 5));
  EXPECT_EQ(pixel(3, 5), 0xC02020u) << "its own mark lies over what is beneath";
  EXPECT_FALSE(native::beneath_changed(win, beneath));
  // The scene shows another picture, and then moves: each time the window is to be shown again, and shows it.
  paint_scene(0xFF30A040u);
  EXPECT_TRUE(native::beneath_changed(win, beneath));
  show_own();
  EXPECT_FALSE(native::beneath_changed(win, beneath));
  EXPECT_EQ(pixel(30, 30), 0x30A040u);
  EXPECT_TRUE(native::beneath_changed(win, {{under, -30, -10}}));
  EXPECT_TRUE(native::beneath_changed(win, {})) << "the window beneath went away";
  // The scene shows a picture kept on the server: its colours and outline are shown above it as well.
  std::fill(scene.begin(), scene.end(), 0u);
  for (int y = 30; y < 70; ++y)
    for (int xx = 40; xx < 70; ++xx) scene[static_cast<std::size_t>(y) * 80 + xx] = 0xFFA0C020u;
  const native::KeptPicture kept_scene =
      native::keep_picture(under, reinterpret_cast<const uint8_t*>(scene.data()), 80 * 4, 80, 80, native::Outline::cut);
  ASSERT_NE(kept_scene, 0u);
  EXPECT_TRUE(native::beneath_changed(win, beneath));
  show_own();
  EXPECT_TRUE(inside_outline(d, x, 30, 30)) << "the kept figure beneath takes the clicks";
  EXPECT_EQ(pixel(30, 30), 0xA0C020u) << "the kept figure beneath shows through";
  EXPECT_EQ(pixel(3, 5), 0xC02020u);
  // Shown again from the server, the same picture beneath leaves the window above as it is.
  ASSERT_TRUE(native::show_kept_picture(under, kept_scene, 80, 80));
  EXPECT_FALSE(native::beneath_changed(win, beneath)) << "the same picture beneath asks for a new one above";
  // Drawing a figure again, the window is its own figure's outline alone, and no longer depends on what is beneath.
  for (int y = 15; y < 45; ++y)
    for (int xx = 0; xx < 20; ++xx) own[static_cast<std::size_t>(y) * 80 + xx] = 0xFFE0A030u;
  show_own();
  EXPECT_TRUE(inside_outline(d, x, 10, 30));
  EXPECT_FALSE(inside_outline(d, x, 30, 30)) << "what is beneath is no longer shown";
  EXPECT_FALSE(native::beneath_changed(win, {}));
  native::forget_cpu_window(under);
  glfwDestroyWindow(under);
}

// The undecorated window `id` of the given size at (400, 300), given a frame in pass `pass` unless it may leave it
// out (from the fourth pass on).
template <class Content>
void frame_unless_it_can_wait(Context& ctx, int pass, ViewportId id, Vec2 size, Content&& content) {
  if (pass > 3 && ctx.frame_can_wait(id, 10.0)) {
    ctx.keep_window(id);
    return;
  }
  ViewportSettings decl;
  decl.title = "waits";
  decl.position = Vec2{400, 300};
  decl.inner_size = size;
  decl.decorations = false;
  show_window_now(ctx, id, decl, std::forward<Content>(content));
}

// A window may leave passes out while nothing reaches it: it stays shown, and the pointer moving into it brings
// its frame in the next pass.
struct WaitSeen {
  int passes = 0, frames = 0, moved_at = 0, frame_after_move = 0;
  bool viewable_throughout = true;
};

class WaitApp : public App {
 public:
  WaitApp(WaitSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const ViewportId id = viewport_id("waits");
    frame_unless_it_can_wait(ctx, n, id, {120, 80}, [&](Context& inner) {
      ++s_->frames;
      if (s_->moved_at && !s_->frame_after_move) s_->frame_after_move = n;
      inner.painter().rect_filled({0, 0}, {120, 80}, 0, Color32{30, 30, 200, 255});
    });
    if (n > 6) {
      const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(id)));
      XWindowAttributes wa{};
      if (!x || !XGetWindowAttributes(glfwGetX11Display(), x, &wa) || wa.map_state != IsViewable)
        s_->viewable_throughout = false;
    }
    if (n == 30) {
      XTestFakeMotionEvent(d_, -1, 400 + 60, 300 + 40, CurrentTime);
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      s_->moved_at = n;
    }
    if (n == 40 || n > 200) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.01);
  }

 private:
  WaitSeen* s_;
  Display* d_;
};

TEST(ShellOnDisplay, AWindowWithNothingReachingItKeepsItsPictureWithoutFrames) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Display* d = xtest_display();
  if (!d) GTEST_SKIP() << "no connection with XTEST to the X server";
  XTestFakeMotionEvent(d, -1, 5, 5, CurrentTime);  // the pointer away from the window to begin with
  XSync(d, False);
  WaitSeen seen;
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<WaitApp>(&seen, d));
  });
  XCloseDisplay(d);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_GE(seen.passes, 40);
  EXPECT_TRUE(seen.viewable_throughout);
  // The first frames while it maps and takes its size, then none until the pointer comes.
  EXPECT_LT(seen.frames, 12) << seen.frames << " frames";
  EXPECT_EQ(seen.frame_after_move, seen.moved_at + 1);
}

// A window whose pictures come back under their names shows them from the kept ones with no frame of the toolkit
// while nothing reaches it. Input still comes to a frame in the next pass: the pointer, a press, a double-click.
struct ByNameSeen {
  int passes = 0, frames = 0, by_name = 0, by_name_before_press = 0, by_name_at_leave = 0;
  bool frame_count_kept = true;  // the toolkit's frame count of the window equals its frames: none ran without one
  int press_at = 0, pressed_at = 0, second_press_at = 0, double_clicked_at = 0;
  std::string shown_by_name;     // the name shown in pass 40, read back in pass 41
  unsigned long pixel_read = 0;
};

class ByNameApp : public App {
 public:
  ByNameApp(ByNameSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const ViewportId id = viewport_id("named");
    const bool blue = n % 4 < 2;
    const std::string name = blue ? "blue" : "green";
    if (n == 41) {
      const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(id)));
      if (XImage* img = XGetImage(glfwGetX11Display(), x, 60, 40, 1, 1, AllPlanes, ZPixmap)) {
        s_->pixel_read = XGetPixel(img, 0, 0) & 0xFFFFFFul;
        XDestroyImage(img);
      }
    }
    if (n > 3 && ctx.show_picture_by_name(id, name, 10.0)) {
      ++s_->by_name;
      if (n == 40) s_->shown_by_name = name;
    } else {
      ViewportSettings decl;
      decl.title = "named";
      decl.position = Vec2{400, 300};
      decl.inner_size = Vec2{120, 80};
      decl.decorations = false;
      show_window_now(ctx, id, decl, [&](Context& c) {
        ++s_->frames;
        s_->frame_count_kept &= ImGui::GetFrameCount() == s_->frames;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(120, 80));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("##scene", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImGui::PopStyleVar();
        ImGui::InvisibleButton("scene", ImVec2(120, 80));
        if (ImGui::IsItemActivated() && !s_->pressed_at) s_->pressed_at = n;
        if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(0) && !s_->double_clicked_at)
          s_->double_clicked_at = n;
        if (!c.picture_by_key(name))
          c.painter().rect_filled({0, 0}, {120, 80}, 0, blue ? Color32{30, 30, 200, 255} : Color32{30, 160, 60, 255});
        ImGui::End();
      });
    }
    const auto send = [&](auto&& what) {
      what();
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // it reaches the program's connection
    };
    if (n == 50) {
      s_->by_name_before_press = s_->by_name;
      send([&] {
        XTestFakeMotionEvent(d_, -1, 400 + 60, 300 + 40, CurrentTime);
        XTestFakeButtonEvent(d_, 1, True, CurrentTime);
      });
      s_->press_at = n;
    }
    if (n == 52) send([&] { XTestFakeButtonEvent(d_, 1, False, CurrentTime); });
    if (n == 54) {
      send([&] { XTestFakeButtonEvent(d_, 1, True, CurrentTime); });
      s_->second_press_at = n;
    }
    if (n == 55) send([&] { XTestFakeButtonEvent(d_, 1, False, CurrentTime); });
    if (n == 60) {
      send([&] { XTestFakeMotionEvent(d_, -1, 5, 5, CurrentTime); });
      s_->by_name_at_leave = s_->by_name;
    }
    if (n == 90 || n > 300) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.01);
  }

 private:
  ByNameSeen* s_;
  Display* d_;
};

// The shell with small windows drawn without GL and pictures kept, the pointer away from the windows to begin with,
// running the app made over `seen` until it closes; nothing without a connection with XTEST.
template <class AppT, class Seen>
std::optional<RunResult> run_keeping_pictures(Seen* seen) {
  Display* d = xtest_display();
  if (!d) return std::nullopt;
  XTestFakeMotionEvent(d, -1, 5, 5, CurrentTime);
  XSync(d, False);
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  o.kept_picture_bytes = 8u << 20;
  RunResult r = run_native("Zeppik", std::move(o), [seen, d](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<AppT>(seen, d));
  });
  XCloseDisplay(d);
  return r;
}

TEST(ShellOnDisplay, APictureShownByNameRunsNoFrameAndInputStillComesToTheNext) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ByNameSeen seen;
  const std::optional<RunResult> r = run_keeping_pictures<ByNameApp>(&seen);
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  ASSERT_GE(seen.passes, 90);
  EXPECT_TRUE(seen.frame_count_kept);
  // The first frames while the window maps and both pictures are drawn once, then names alone until the press.
  EXPECT_GE(seen.by_name_before_press, 35) << seen.frames << " frames";
  // The picture shown by name is the one drawn under it.
  ASSERT_FALSE(seen.shown_by_name.empty());
  EXPECT_EQ(seen.pixel_read, seen.shown_by_name == "blue" ? 0x1E1EC8ul : 0x1EA03Cul);
  EXPECT_EQ(seen.pressed_at, seen.press_at + 1);
  EXPECT_EQ(seen.double_clicked_at, seen.second_press_at + 1);
  EXPECT_GT(seen.by_name, seen.by_name_at_leave + 20) << "no names again once the pointer left";
}

// The character's own window, whose pictures come back under their names, runs its passes with no toolkit frame
// at all while nothing reaches it, and shows the kept picture. What reaches it comes to a frame in the next pass:
// the pointer coming in, a press, a right-click, a key.
struct RootByNameSeen {
  int passes = 0, frameless = 0, frameless_at_enter = 0, frameless_at_key = 0;
  int last_frame_count = -1;
  int enter_at = 0, entered_at = 0, press_at = 0, pressed_at = 0, right_at = 0, right_seen_at = 0, key_at = 0,
      key_seen_at = 0;
  std::string named_at_read;  // the name of pass 40's picture, read back in pass 41
  unsigned long pixel_read = 0;
};

class RootByNameApp : public App {
 public:
  RootByNameApp(RootByNameSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    // The toolkit counts its frames: a pass that ran none leaves the count where the last frame left it.
    const int count = ImGui::GetFrameCount();
    if (count == s_->last_frame_count) ++s_->frameless;
    s_->last_frame_count = count;
    const ImGuiIO& io = ImGui::GetIO();
    if (s_->enter_at && !s_->entered_at && ImGui::IsMousePosValid(&io.MousePos)) s_->entered_at = n;
    if (s_->press_at && !s_->pressed_at && ImGui::IsMouseClicked(0)) s_->pressed_at = n;
    if (s_->right_at && !s_->right_seen_at && ImGui::IsMouseClicked(1)) s_->right_seen_at = n;
    if (s_->key_at && !s_->key_seen_at && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_A), false))
      s_->key_seen_at = n;
    const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
    if (n == 41) {
      if (XImage* img = XGetImage(glfwGetX11Display(), x, 75, 85, 1, 1, AllPlanes, ZPixmap)) {
        s_->pixel_read = XGetPixel(img, 0, 0) & 0xFFFFFFul;
        XDestroyImage(img);
      }
    }
    const bool blue = n % 4 < 2;
    const std::string name = blue ? "blue" : "green";
    if (n == 40) s_->named_at_read = name;
    if (!ctx.picture_by_key(name))
      ctx.painter().rect_filled({0, 0}, {150, 170}, 0, blue ? Color32{30, 30, 200, 255} : Color32{30, 160, 60, 255});
    const auto send = [&](auto&& what) {
      what();
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));  // it reaches the program's connection
    };
    if (n == 30) {
      s_->frameless_at_enter = s_->frameless;
      send([&] { XTestFakeMotionEvent(d_, -1, 100 + 75, 100 + 85, CurrentTime); });
      s_->enter_at = n;
    }
    if (n == 45) {
      send([&] { XTestFakeButtonEvent(d_, 1, True, CurrentTime); });
      s_->press_at = n;
    }
    if (n == 47) send([&] { XTestFakeButtonEvent(d_, 1, False, CurrentTime); });
    if (n == 55) {
      send([&] {
        XTestFakeButtonEvent(d_, 3, True, CurrentTime);
        XTestFakeButtonEvent(d_, 3, False, CurrentTime);
      });
      s_->right_at = n;
    }
    if (n == 65) {
      // The keys go where the pointer is (no window manager gives the focus).
      send([&] {
        const KeyCode a = XKeysymToKeycode(d_, XK_a);
        XTestFakeKeyEvent(d_, a, True, CurrentTime);
        XTestFakeKeyEvent(d_, a, False, CurrentTime);
      });
      s_->frameless_at_key = s_->frameless;
      s_->key_at = n;
    }
    if (n == 100) send([&] { XTestFakeMotionEvent(d_, -1, 5, 5, CurrentTime); });
    if (n == 100 || n > 300) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.01);
  }

 private:
  RootByNameSeen* s_;
  Display* d_;
};

TEST(ShellOnDisplay, TheCharactersPictureShownByNameRunsNoToolkitFrameAndInputStillComesToTheNext) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  RootByNameSeen seen;
  const std::optional<RunResult> r = run_keeping_pictures<RootByNameApp>(&seen);
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  ASSERT_GE(seen.passes, 100);
  // The first passes while the window maps and both pictures are drawn once, then passes without frames.
  EXPECT_GE(seen.frameless_at_enter, 15);
  // The picture shown by name is the one drawn under it.
  ASSERT_FALSE(seen.named_at_read.empty());
  EXPECT_EQ(seen.pixel_read, seen.named_at_read == "blue" ? 0x1E1EC8ul : 0x1EA03Cul);
  EXPECT_EQ(seen.entered_at, seen.enter_at + 1);
  EXPECT_EQ(seen.pressed_at, seen.press_at + 1);
  EXPECT_EQ(seen.right_seen_at, seen.right_at + 1);
  EXPECT_EQ(seen.key_seen_at, seen.key_at + 1);
  // With the pointer resting over the window and nothing else coming, the passes go without frames again.
  EXPECT_GE(seen.frameless, seen.frameless_at_key + 20);
}

// In such a window the keyboard moves to the next field in the frame after the one that saw the Tab. Typing on
// right after the Tab is let go, the characters must come to a frame where the next field already has the
// keyboard: they are typed into it, and none is lost.
struct TypingSeen {
  int passes = 0, frames = 0;
  char first[32] = {}, second[32] = {};
  bool focus_asked = false, keyboard_given = false;
};

class TypingApp : public App {
 public:
  TypingApp(TypingSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const ViewportId id = viewport_id("typing");
    frame_unless_it_can_wait(ctx, n, id, {240, 90}, [&](Context&) {
      ++s_->frames;
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(240, 90));
      ImGui::Begin("fields", nullptr, ImGuiWindowFlags_NoDecoration);
      if (!s_->focus_asked) {
        ImGui::SetKeyboardFocusHere();
        s_->focus_asked = true;
      }
      ImGui::InputText("##first", s_->first, sizeof s_->first);
      ImGui::InputText("##second", s_->second, sizeof s_->second);
      ImGui::End();
    });
    const auto keys = [&](std::initializer_list<std::pair<KeySym, bool>> events) {
      for (const auto& [sym, down] : events) XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), down, CurrentTime);
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));  // all of them reach the program's connection
    };
    if (n == 8) {
      const Window x = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(id)));
      XWindowAttributes wa{};
      if (x && XGetWindowAttributes(d_, x, &wa) && wa.map_state == IsViewable) {
        XTestFakeMotionEvent(d_, -1, 400 + 120, 300 + 45, CurrentTime);
        XSetInputFocus(d_, x, RevertToParent, CurrentTime);
        XSync(d_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        s_->keyboard_given = true;
      }
    }
    if (n == 15) keys({{XK_Tab, true}});
    // As a person types: the Tab let go, then two letters, all before the next poll.
    if (n == 30) keys({{XK_Tab, false}, {XK_a, true}, {XK_a, false}, {XK_b, true}, {XK_b, false}});
    if (n == 45 || n > 200) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.01);
  }

 private:
  TypingSeen* s_;
  Display* d_;
};

TEST(ShellOnDisplay, CharactersTypedRightAfterATabGoToTheNextField) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  TypingSeen seen;
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  const std::optional<RunResult> r = run_with_xtest<TypingApp>(&seen, std::move(o));
  if (!r) GTEST_SKIP() << "no connection with XTEST to the X server";
  ASSERT_TRUE(r->ok()) << (r->error ? r->error->text() : "refused");
  ASSERT_TRUE(seen.keyboard_given);
  EXPECT_STREQ(seen.first, "");
  EXPECT_STREQ(seen.second, "ab");
  EXPECT_LT(seen.frames, 25) << "the window still leaves frames out while nothing reaches it";
}


// A window manager of the test's own, on a connection and a thread of its own (GLFW waits for the mapping of a
// window it shows). It maps what asks to be mapped, publishes the frame it would draw and gives the mapped window
// the keyboard. Like openbox, it answers a request for frame extents only for a window it has not framed yet (one
// about to be mapped), and counts the requests for a window it had framed. What it does when it iconifies a window
// is done by the test itself, on another connection, in the order the test chooses.
class ThreadWm {
 public:
  ThreadWm() : d_(XOpenDisplay(Xvfb::display_.c_str())) {
    if (!d_) return;
    const Window root = DefaultRootWindow(d_);
    XSetWindowAttributes a{};
    a.event_mask = SubstructureRedirectMask | SubstructureNotifyMask;
    XChangeWindowAttributes(d_, root, CWEventMask, &a);
    check_ = XCreateSimpleWindow(d_, root, -10, -10, 1, 1, 0, 0, 0);
    XChangeProperty(d_, root, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check_), 1);
    XChangeProperty(d_, check_, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&check_), 1);
    Atom supported[] = {atom("_NET_FRAME_EXTENTS"), atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_ACTIVE_WINDOW")};
    XChangeProperty(d_, root, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(supported), 3);
    XSync(d_, False);
    thread_ = std::jthread([this](std::stop_token stop) {
      while (!stop.stop_requested()) {
        if (!XPending(d_)) {
          pollfd p{ConnectionNumber(d_), POLLIN, 0};
          ::poll(&p, 1, 10);
          continue;
        }
        XEvent e;
        XNextEvent(d_, &e);
        handle(e);
      }
    });
  }
  ~ThreadWm() {
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    if (d_) XCloseDisplay(d_);
  }
  bool up() const { return d_ != nullptr; }
  Window app() const { return app_.load(); }
  int unanswered() const { return unanswered_.load(); }

 private:
  Atom atom(const char* n) { return XInternAtom(d_, n, False); }
  void publish_frame(Window w) {
    long extents[4] = {3, 3, 21, 3};  // left, right, top, bottom
    XChangeProperty(d_, w, atom("_NET_FRAME_EXTENTS"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(extents), 4);
  }
  void handle(const XEvent& e) {
    if (e.type == MapRequest) {
      const Window w = e.xmaprequest.window;
      publish_frame(w);
      framed_.push_back(w);
      long state[2] = {NormalState, 0};
      XChangeProperty(d_, w, atom("WM_STATE"), atom("WM_STATE"), 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(state), 2);
      XMapWindow(d_, w);
      XSync(d_, False);
      char* name = nullptr;
      if (XFetchName(d_, w, &name) && name) {
        if (std::string(name) == "framed") {
          XSetInputFocus(d_, w, RevertToPointerRoot, CurrentTime);
          app_ = w;
        }
        XFree(name);
      }
    } else if (e.type == ConfigureRequest) {
      XWindowChanges c{};
      c.x = e.xconfigurerequest.x;
      c.y = e.xconfigurerequest.y;
      c.width = e.xconfigurerequest.width;
      c.height = e.xconfigurerequest.height;
      XConfigureWindow(d_, e.xconfigurerequest.window, e.xconfigurerequest.value_mask & (CWX | CWY | CWWidth | CWHeight),
                       &c);
    } else if (e.type == ClientMessage && e.xclient.message_type == atom("_NET_REQUEST_FRAME_EXTENTS")) {
      const Window w = e.xclient.window;
      if (std::find(framed_.begin(), framed_.end(), w) == framed_.end()) publish_frame(w);
      else ++unanswered_;
    }
    XFlush(d_);
  }

  Display* d_;
  Window check_ = 0;
  std::atomic<Window> app_{0};
  std::atomic<int> unanswered_{0};
  std::vector<Window> framed_;
  std::jthread thread_;
};

struct IconicSeen {
  std::optional<Vec2> placed;           // where the framed window was while it showed
  std::vector<Vec2> during_the_race;    // where it was said to be between the focus loss and the iconify
  bool minimized_at_last = false;
  int passes = 0;
};

class IconicRaceApp : public App {
 public:
  IconicRaceApp(IconicSeen* s, ThreadWm* wm, Display* d) : s_(s), wm_(wm), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ViewportSettings framed;
    framed.title = "framed";
    framed.position = Vec2{200, 150};
    framed.inner_size = Vec2{220, 120};
    framed.decorations = true;
    show_window_now(ctx, viewport_id("framed"), framed, [](Context& inner) {
      inner.painter().rect_filled({0, 0}, {220, 120}, 0, Color32{240, 240, 240, 255});
    });
    const auto info = ctx.viewport_info(viewport_id("framed"));
    const Window app = wm_->app();
    if (!unmapped_at_ && info && info->visible && info->focused.value_or(false) && app && n >= 5) {
      s_->placed = info->outer_position;
      // As a manager iconifies: the window is unmapped, and the keyboard leaves it at once (the focus reverts).
      // Its WM_STATE says Iconic three passes later, after the shell has heard of the focus it lost.
      XUnmapWindow(d_, app);
      XSync(d_, False);
      unmapped_at_ = n;
    } else if (unmapped_at_ && n > unmapped_at_ && n <= unmapped_at_ + 3) {
      if (info && info->outer_position) s_->during_the_race.push_back(*info->outer_position);
      if (n == unmapped_at_ + 3) {
        long state[2] = {IconicState, 0};
        const Atom wm_state = XInternAtom(d_, "WM_STATE", False);
        XChangeProperty(d_, app, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(state), 2);
        XSync(d_, False);
      }
    } else if (unmapped_at_ && n >= unmapped_at_ + 6) {
      s_->minimized_at_last = info && info->minimized.value_or(false);
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    }
    if (n > 300) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.01);
  }

 private:
  IconicSeen* s_;
  ThreadWm* wm_;
  Display* d_;
  int unmapped_at_ = 0;
};

TEST(ShellOnDisplay, AWindowLosingTheFocusBeforeItIsToldItIsIconicAsksNoFrameOfTheManager) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(d, nullptr);
  {
    ThreadWm wm;
    ASSERT_TRUE(wm.up());
    IconicSeen seen;
    NativeOptions o = root_options();
    o.small_windows_without_gl = true;
    RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
      return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<IconicRaceApp>(&seen, &wm, d));
    });
    ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
    ASSERT_NE(wm.app(), 0u) << "the framed window was never mapped";
    ASSERT_TRUE(seen.placed.has_value()) << "the framed window never showed with the keyboard";
    // Its manager does not answer for an iconic window, and GLFW waits for an answer: the shell would hang.
    EXPECT_EQ(wm.unanswered(), 0);
    // Placed by the frame the manager gave it before it was mapped, and kept there.
    EXPECT_EQ(*seen.placed, (Vec2{200, 150}));
    ASSERT_EQ(seen.during_the_race.size(), 3u);
    for (const Vec2& p : seen.during_the_race) EXPECT_EQ(p, *seen.placed) << "the frame was lost";
    EXPECT_TRUE(seen.minimized_at_last);
  }
  XCloseDisplay(d);
}

}  // namespace
}  // namespace zeppik
