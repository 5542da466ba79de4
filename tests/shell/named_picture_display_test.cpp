// Under a private Xvfb, with and without a compositor: the character seated on its bench and the bench's scene in a
// window of its own, or the character sitting or asleep on the floor alone, at three rest steps by turns. A pass names each window's picture before drawing it; the shell
// keeps what it draws under the name and, when the name comes back, shows the kept picture and the pass draws
// nothing. What the two windows then show is what they show when every picture is drawn, pixel for pixel and
// outline for outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/png_write.h"
#include "platform/process.h"
#include "shell/shell.h"
#include "src/figure/rest_cycle.h"
#include "src/life/draw.h"
#include "src/modes/homes/registry.h"
#include "src/modes/homes/scenes.h"
#include "support/compositor.h"
#include "support/xvfb.h"

// Xlib last: its None macro would hide the look's enumerators.
#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

constexpr int kSteps = 3;          // the rest steps shown by turns
constexpr int kFirstRead = 3 * kSteps + 1;  // from here on each window shows a kept picture (when they are kept)
const ViewportId kHome = viewport_id("home");
constexpr uint32_t kCharW = 150, kCharH = 170, kHomeW = 190, kHomeH = 150;

// One window's picture as the server has it: every pixel (alpha too where the window has it) and its outline.
struct Seen {
  std::vector<unsigned long> pixels;
  std::vector<std::array<int, 4>> outline;
};
Seen read_window(Display* d, Window w, uint32_t width, uint32_t height, int depth) {
  Seen s;
  if (XImage* img = XGetImage(d, w, 0, 0, width, height, AllPlanes, ZPixmap)) {
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x)
        s.pixels.push_back(XGetPixel(img, static_cast<int>(x), static_cast<int>(y)) &
                           (depth == 32 ? ~0ul : 0xFFFFFFul));
    XDestroyImage(img);
  }
  int n = 0, order = 0;
  if (XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &n, &order)) {
    for (int i = 0; i < n; ++i) s.outline.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
    XFree(r);
  }
  return s;
}

// The rest shown: seated at home (with the home's window beside), sitting or asleep.
enum class Rest { seated, sitting, asleep };

struct SeatedRun {
  Rest rest = Rest::seated;
  int passes = 0;
  int depth = 0;
  int shown_by_name = 0;  // passes whose two pictures were both kept ones, from kFirstRead on
  Seen character[kSteps], home[kSteps];
};

// The clock of a pass: the rest steps by turns, each pass at another point of its step.
float clock_of(int pass) {
  const int step = pass % kSteps;
  return 40.0f + static_cast<float>(step) * figure::kRestStep + (pass % 2 ? 0.004f : 0.07f);
}

class SeatedApp : public App {
 public:
  explicit SeatedApp(SeatedRun* r) : r_(r) {}
  void ui_pass(Context& ctx, Frame&) override {
    const int pass = ++r_->passes;
    Display* d = glfwGetX11Display();
    // What the windows show now is the last pass's pictures: read once each step came round three times.
    if (pass > kFirstRead && pass <= kFirstRead + kSteps) {
      const int step = (pass - 1) % kSteps;
      const Window root = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kRootViewportId)));
      XWindowAttributes wa;
      if (XGetWindowAttributes(d, root, &wa)) r_->depth = wa.depth;
      r_->character[step] = read_window(d, root, kCharW, kCharH, r_->depth);
      if (r_->rest == Rest::seated) {
        const Window home = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kHome)));
        r_->home[step] = read_window(d, home, kHomeW, kHomeH, r_->depth);
      }
    }
    const float clock = clock_of(pass);
    life::LifeState s;
    s.m.state = r_->rest == Rest::seated ? life::st::at_home : life::st::activity;
    s.m.kind = r_->rest == Rest::asleep ? life::sleep : life::sit;
    s.m.clock = clock;
    s.m.timer = r_->rest == Rest::seated ? 6 : clock - 35;  // settled in the sit or the sleep
    life::DrawInputs in;
    if (r_->rest == Rest::seated) {
      in.home_seat_pose = homes::seat_pose(0, clock);
      in.seat_on_rest_cycle = true;
    }
    bool named = false, kept_both = true;
    life::draw_character(s, in, memory_, ctx.painter(), {0, 0}, [&](std::string_view name) {
      named = true;
      const bool kept = ctx.picture_by_key(name);
      kept_both = kept_both && kept;
      return kept;
    });
    kept_both = kept_both && named;
    if (r_->rest != Rest::seated) {
      finish_pass(ctx, pass, kept_both);
      return;
    }
    ViewportSettings decl;
    decl.title = "home";
    decl.position = Vec2{300, 300};
    decl.inner_size = Vec2{kHomeW, kHomeH};
    decl.resizable = false;
    decl.transparent = true;
    decl.decorations = false;
    decl.active = false;
    show_window_now(ctx, kHome, decl, [&](Context& c) {
      homes::SceneInputs si;
      si.t = figure::rest_step_time(clock);
      si.cycle_t = figure::rest_cycle_time(clock);
      si.steps = "1,234";
      si.scene_timer = 1e6f;
      const std::string name = "home" + std::to_string(si.cycle_t);
      const bool kept = c.picture_by_key(name);
      kept_both = kept_both && kept;
      if (!kept) homes::draw_home_scene(0, c.painter(), homes::SceneMap{{0, 0}, kHomeW, false}, si);
    });
    finish_pass(ctx, pass, kept_both);
  }

 private:
  void finish_pass(Context& ctx, int pass, bool kept_all) {
    if (pass > kFirstRead && pass <= kFirstRead + kSteps && kept_all) ++r_->shown_by_name;
    if (pass == kFirstRead + kSteps) send_window_command(ctx, kRootViewportId, ViewportCommand::close());
    if (pass > 80) std::exit(3);
    ctx.request_repaint_after(0.02);
  }

  SeatedRun* r_;
  life::DrawMemory memory_;
};

SeatedRun run_seated(std::size_t kept_bytes, Rest rest = Rest::seated) {
  NativeOptions o;
  o.root_viewport.title = "Zeppik";
  o.root_viewport.position = Vec2{100, 100};
  o.root_viewport.inner_size = Vec2{kCharW, kCharH};
  o.root_viewport.resizable = false;
  o.root_viewport.transparent = true;
  o.root_viewport.decorations = false;
  o.root_viewport.has_shadow = false;
  o.present_mode = PresentMode::AutoNoVsync;
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::filesystem::exists(f)) o.font_path = f;
  o.fonts = {{14, false}, {14, true}, {20, false}};
  o.small_windows_without_gl = true;
  o.kept_picture_bytes = kept_bytes;
  SeatedRun run;
  run.rest = rest;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<SeatedApp>(&run));
  });
  EXPECT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  return run;
}

// Drawn and shown by name, the three steps of both windows side by side (drawn above, by name below) as a PNG.
void save_runs(const SeatedRun& drawn, const SeatedRun& named, const std::string& file) {
  RegionCapture c;
  c.width = kSteps * (kCharW + kHomeW);
  c.height = 2 * kCharH;
  c.pixels.assign(std::size_t{c.width} * c.height * 4, 0);
  auto put = [&](const Seen& s, uint32_t w, uint32_t h, uint32_t x0, uint32_t y0) {
    if (s.pixels.size() != std::size_t{w} * h) return;
    for (std::size_t p = 0; p < s.pixels.size(); ++p) {
      const unsigned long v = s.pixels[p];
      const unsigned a = drawn.depth == 32 ? (v >> 24) & 0xFF : 255;
      uint8_t* o = &c.pixels[((y0 + p / w) * c.width + x0 + p % w) * 4];
      for (int k = 0; k < 3; ++k) o[k] = static_cast<uint8_t>(a ? std::min(255ul, ((v >> (16 - 8 * k)) & 0xFF) * 255 / a) : 0);
      o[3] = static_cast<uint8_t>(a);
    }
  };
  for (int i = 0; i < kSteps; ++i) {
    const uint32_t x = static_cast<uint32_t>(i) * (kCharW + kHomeW);
    put(drawn.character[i], kCharW, kCharH, x, 0);
    put(drawn.home[i], kHomeW, kHomeH, x + kCharW, 0);
    put(named.character[i], kCharW, kCharH, x, kCharH);
    put(named.home[i], kHomeW, kHomeH, x + kCharW, kCharH);
  }
  auto png = encode_png(c);
  if (!png) return;
  std::error_code ec;
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR, ec);
  if (FILE* f = std::fopen((std::string(ZEPPIK_SHOT_DIR) + "/" + file + ".png").c_str(), "wb")) {
    std::fwrite(png.value().data(), 1, png.value().size(), f);
    std::fclose(f);
  }
}

void expect_same(const Seen& drawn, const Seen& named, std::size_t pixels) {
  ASSERT_EQ(drawn.pixels.size(), pixels);
  ASSERT_EQ(named.pixels.size(), pixels);
  std::size_t differ = 0, first = 0;
  for (std::size_t p = 0; p < pixels; ++p)
    if (drawn.pixels[p] != named.pixels[p] && differ++ == 0) first = p;
  EXPECT_EQ(differ, 0u) << "first at pixel " << first << ": " << std::hex << named.pixels[first] << " by name, "
                        << drawn.pixels[first] << " drawn";
  EXPECT_EQ(named.outline, drawn.outline);
}

void expect_same_runs(const SeatedRun& drawn, const SeatedRun& named) {
  EXPECT_EQ(named.depth, drawn.depth);
  EXPECT_EQ(drawn.shown_by_name, 0) << "nothing is kept without room for it";
  EXPECT_EQ(named.shown_by_name, kSteps) << "the pictures read were not shown by name";
  for (int i = 0; i < kSteps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    {
      SCOPED_TRACE("the character");
      expect_same(drawn.character[i], named.character[i], std::size_t{kCharW} * kCharH);
    }
    if (drawn.rest == Rest::seated) {
      SCOPED_TRACE("the home");
      expect_same(drawn.home[i], named.home[i], std::size_t{kHomeW} * kHomeH);
    }
  }
  // The steps differ (the test reads what it means to).
  EXPECT_NE(drawn.character[0].pixels, drawn.character[1].pixels);
  if (drawn.rest == Rest::seated) EXPECT_NE(drawn.home[0].pixels, drawn.home[1].pixels);
}

TEST(NamedPicturesOnDisplay, ShowWhatDrawnOnesShow) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const SeatedRun drawn = run_seated(0), named = run_seated(24u << 20);
  EXPECT_EQ(drawn.depth, 24);
  EXPECT_GT(drawn.character[0].outline.size(), 1u) << "the character was not cut to its outline";
  save_runs(drawn, named, "named_pictures_outlined");
  expect_same_runs(drawn, named);
}

TEST(NamedPicturesOnDisplay, ShowWhatDrawnOnesShowUnderACompositor) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  testing_support::Compositor compositor;
  ASSERT_TRUE(compositor.up()) << "xcompmgr did not take the compositing selection";
  const SeatedRun drawn = run_seated(0), named = run_seated(24u << 20);
  EXPECT_EQ(drawn.depth, 32);
  save_runs(drawn, named, "named_pictures_with_alpha");
  expect_same_runs(drawn, named);
}

// Sitting and asleep on the floor, with and without a compositor: by name as drawn.
TEST(NamedPicturesOnDisplay, SittingAndAsleepShowWhatDrawnOnesShow) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  struct Case {
    Rest rest;
    const char* file;
  };
  for (bool composited : {false, true}) {
    std::optional<testing_support::Compositor> compositor;
    if (composited) {
      if (!find_program("xcompmgr")) continue;
      compositor.emplace();
      ASSERT_TRUE(compositor->up()) << "xcompmgr did not take the compositing selection";
    }
    for (const Case& c : {Case{Rest::sitting, "named_pictures_sitting"}, Case{Rest::asleep, "named_pictures_asleep"}}) {
      SCOPED_TRACE(std::string(c.file) + (composited ? " under a compositor" : ""));
      const SeatedRun drawn = run_seated(0, c.rest), named = run_seated(24u << 20, c.rest);
      EXPECT_EQ(drawn.depth, composited ? 32 : 24);
      save_runs(drawn, named, std::string(c.file) + (composited ? "_with_alpha" : "_outlined"));
      expect_same_runs(drawn, named);
    }
  }
}

// What a kept picture holds on the server, as the shell keeps it: four bytes a pixel of its outline's box, and the
// outline's bits twice over (the mask and its copy). The largest of the steps read.
std::size_t kept_bytes_of(const Seen (&steps)[kSteps], uint32_t width, uint32_t height) {
  std::size_t most = 0;
  for (const Seen& s : steps) {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = 0, y1 = 0;
    for (const auto& r : s.outline) {
      x0 = std::min(x0, r[0]), y0 = std::min(y0, r[1]);
      x1 = std::max(x1, r[0] + r[2]), y1 = std::max(y1, r[1] + r[3]);
    }
    if (x1 <= x0) continue;
    const std::size_t box = std::size_t(x1 - x0) * std::size_t(y1 - y0) * 4;
    most = std::max(most, box + 2 * std::size_t((width + 7) / 8) * height);
  }
  return most;
}

// The kept pictures' bound (the program's 24 MB) holds a whole round of a sit and of a sleep beside the home's whole
// rest cycle (the character seated in it and the scene), so that coming home, or lying down after a sit, finds its
// pictures still kept.
TEST(NamedPicturesOnDisplay, TheBoundHoldsASitAndASleepBesideTheHome) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const SeatedRun seated = run_seated(24u << 20), sitting = run_seated(24u << 20, Rest::sitting),
                  asleep = run_seated(24u << 20, Rest::asleep);
  const std::size_t seated_b = kept_bytes_of(seated.character, kCharW, kCharH),
                    home_b = kept_bytes_of(seated.home, kHomeW, kHomeH),
                    sit_b = kept_bytes_of(sitting.character, kCharW, kCharH),
                    sleep_b = kept_bytes_of(asleep.character, kCharW, kCharH);
  ASSERT_GT(seated_b * home_b * sit_b * sleep_b, 0u) << "a window had no outline";
  const std::size_t home_cycle = figure::kRestCycleSteps * (seated_b + home_b);
  const std::size_t rests = figure::kFigureCycleSteps * (sit_b + sleep_b);
  std::printf("kept pictures: seated %zu B, home %zu B, sitting %zu B, asleep %zu B a picture; the home's cycle "
              "%d x 2 = %zu kB, a sit's and a sleep's round %d x 2 = %zu kB, in all %zu kB of %u kB\n",
              seated_b, home_b, sit_b, sleep_b, figure::kRestCycleSteps, home_cycle / 1024,
              figure::kFigureCycleSteps, rests / 1024, (home_cycle + rests) / 1024, 24u << 10);
  EXPECT_LE(home_cycle + rests, std::size_t{24} << 20);
}

}  // namespace
}  // namespace zeppik
