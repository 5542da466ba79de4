// End to end under a private Xvfb: the GL share group made and let go, the heap given back, and what windows drawn
// without GL show of their pictures when exposed, unchanged, large or changing.
#include "tests/shell/display_fixture.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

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

}  // namespace
}  // namespace zeppik
