// End to end under a private Xvfb: windows that keep their pictures without frames, pictures shown by name, typing
// right after a tab, and a window losing the focus before it is told it is iconic.
#include "tests/shell/display_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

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

// A window's own next change, as the shell sees it: none while nothing of it moves; the cursor's next blink while a
// field in it is edited (and frames only then); at once when the pointer comes.
struct DueSeen {
  int passes = 0, frames = 0, frames_while_editing = 0;
  double due_quiet = -1, due_editing = -1, due_after_move = -1;
  int moved_at = 0;
};

class DueApp : public App {
 public:
  DueApp(DueSeen* s, Display* d) : s_(s), d_(d) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int n = ++s_->passes;
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const ViewportId id = viewport_id("due");
    const double due = n > 3 ? ctx.frame_due_in(id) : 0;
    if (n == 30) s_->due_quiet = due;
    if (n == 70) s_->due_editing = due;
    if (s_->moved_at && n == s_->moved_at + 1) s_->due_after_move = due;
    const bool edit = n >= 32;
    if (due > 0 && (n < 32 || n > 34)) {
      ctx.keep_window(id);
    } else {
      ViewportSettings decl;
      decl.title = "due";
      decl.position = Vec2{400, 300};
      decl.inner_size = Vec2{160, 60};
      decl.decorations = false;
      show_window_now(ctx, id, decl, [&](Context&) {
        ++s_->frames;
        if (n > 40 && n <= 70) ++s_->frames_while_editing;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(160, 60));
        ImGui::Begin("##due", nullptr, ImGuiWindowFlags_NoDecoration);
        if (n == 32) ImGui::SetKeyboardFocusHere();
        if (edit) ImGui::InputText("##field", buffer_, sizeof buffer_);
        ImGui::End();
      });
    }
    if (n == 75) {
      XTestFakeMotionEvent(d_, -1, 400 + 60, 300 + 30, CurrentTime);
      XSync(d_, False);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      s_->moved_at = n;
    }
    if (n == 80 || n > 300) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    ctx.request_repaint_after(0.05);
  }

 private:
  DueSeen* s_;
  Display* d_;
  char buffer_[32] = "typed";
};

TEST(ShellOnDisplay, AWindowsOwnNextChangeIsTheCursorsBlinkOrNone) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  Display* d = xtest_display();
  if (!d) GTEST_SKIP() << "no connection with XTEST to the X server";
  XTestFakeMotionEvent(d, -1, 5, 5, CurrentTime);
  XSync(d, False);
  DueSeen seen;
  NativeOptions o = root_options();
  o.small_windows_without_gl = true;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<DueApp>(&seen, d));
  });
  XCloseDisplay(d);
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  EXPECT_TRUE(std::isinf(seen.due_quiet)) << seen.due_quiet;
  EXPECT_GT(seen.due_editing, 0);
  EXPECT_LE(seen.due_editing, 0.81);
  // 30 passes of 50 ms with the field edited: frames only where the cursor shows or hides (0.8 s and 0.4 s apart).
  EXPECT_GE(seen.frames_while_editing, 1);
  EXPECT_LE(seen.frames_while_editing, 5);
  EXPECT_EQ(seen.due_after_move, 0);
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
