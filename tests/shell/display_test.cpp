// End to end under a private Xvfb: a root window and one extra window, a few frames, a close command; hiding, taps,
// long waits, late drags, repaints, small windows without GL, kept pictures, overlays, stages and the catcher.
#include "tests/shell/display_fixture.h"

#include <malloc.h>

#include <gtest/gtest.h>

namespace zeppik {
namespace {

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

// A close asked for early in a pass, before another window of the program is shown in that pass (a quit row while
// the app window is open), ends the program after the next pass, as one asked for last does.
class CloseBeforeWindowApp : public App {
 public:
  explicit CloseBeforeWindowApp(HidingCounts* c) : c_(c) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++c_->ui;
    if (c_->ui == 3) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ViewportSettings w;
    w.title = "app window";
    w.inner_size = Vec2{160, 120};
    w.position = Vec2{400, 100};
    show_window_now(ctx, viewport_id("app window"), w,
                    [](Context& inner) { inner.painter().circle_filled({80, 60}, 30, Color32{0, 120, 0, 255}); });
    if (c_->ui > 40) std::exit(3);
    ctx.request_repaint();
  }
  void on_exit() override { ++c_->exits; }

 private:
  HidingCounts* c_;
};

TEST(ShellOnDisplay, CloseAskedBeforeAWindowIsShownEndsTheProgram) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  HidingCounts c;
  RunResult r = run_native("Zeppik", root_options(), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<CloseBeforeWindowApp>(&c));
  });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_EQ(c.ui, 4);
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
  // The heap in use before the overlay first shows and once it has shown a while.
  std::size_t heap_before = 0, heap_after = 0;
};
std::size_t heap_in_use() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

class OverlayApp : public App {
 public:
  explicit OverlayApp(OverlaySeen* o) : o_(o) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++o_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    if (o_->passes < 3) {
      o_->heap_before = heap_in_use();
      ctx.request_repaint_after(0.02);
      return;
    }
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
      o_->heap_after = heap_in_use();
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
  // Drawn straight into the shared memory it is shown from: the process keeps no copy of a picture of its size.
  ASSERT_GT(seen.heap_after, 0u);
  EXPECT_LT(seen.heap_after - std::min(seen.heap_after, seen.heap_before), std::size_t{1000} * 700 * 4)
      << "before " << seen.heap_before << ", after " << seen.heap_after;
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

}  // namespace
}  // namespace zeppik
