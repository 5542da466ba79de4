// Under a private Xvfb, with and without a compositor: the character seated on its bench and the bench's scene in a
// window of its own, or the character sitting or asleep on the floor alone, or walking (at three steps of its stride,
// one of them blinking) beside the bench, at three rest steps by turns. A pass names each window's picture before drawing it; the shell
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
#include "shell/cpu_paint.h"
#include "shell/shell.h"
#include "src/figure/rest_cycle.h"
#include "src/life/draw.h"
#include "src/life/poses.h"
#include "src/life/walk_picture_name.h"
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

// The rest shown: seated at home (with the home's window beside), sitting or asleep, or walking (beside the home).
enum class Rest { seated, sitting, asleep, walking };
// Seated at home or walking past it, the home's window is there too.
bool with_home(Rest r) { return r == Rest::seated || r == Rest::walking; }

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
      if (with_home(r_->rest)) {
        const Window home = glfwGetX11Window(static_cast<GLFWwindow*>(ctx.native_window(kHome)));
        r_->home[step] = read_window(d, home, kHomeW, kHomeH, r_->depth);
      }
    }
    const float clock = clock_of(pass);
    life::LifeState s;
    s.m.state = r_->rest == Rest::seated ? life::st::at_home : life::st::activity;
    s.m.kind = r_->rest == Rest::asleep ? life::sleep : life::sit;
    s.m.clock = clock;
    s.m.timer = with_home(r_->rest) ? 6 : clock - 35;  // settled in the sit or the sleep
    life::DrawInputs in;
    if (r_->rest == Rest::seated) {
      in.home_seat_pose = homes::seat_pose(0, clock);
      in.seat_on_rest_cycle = true;
    }
    if (r_->rest == Rest::walking) {
      // Steps 3 (blinking: every third stride), 21 and 40 of strides a multiple of three, each pass a stride on,
      // the clock running on.
      constexpr float kStepOf[kSteps] = {3, 21, 40};
      s.m.state = life::st::idle;
      s.m.talk_blend = 0;
      in.seat_on_rest_cycle = false;
      s.m.clock = 40.0f + 0.37f * static_cast<float>(pass);
      s.m.walk_phase = 6.2831853f / life::kStrideSteps *
                       (static_cast<float>(life::kStrideSteps * life::kBlinkStrides * pass) + kStepOf[pass % kSteps] +
                        (pass % 2 ? 0.1f : 0.8f));
    }
    bool named = false, kept_both = true;
    life::draw_character(s, in, memory_, ctx.painter(), {0, 0}, [&](std::string_view name) {
      named = true;
      const bool kept = ctx.picture_by_key(name);
      kept_both = kept_both && kept;
      return kept;
    });
    kept_both = kept_both && named;
    if (!with_home(r_->rest)) {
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

SeatedRun run_seated(std::size_t kept_bytes, Rest rest = Rest::seated, double hold = 0) {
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
  o.kept_picture_hold = hold;
  SeatedRun run;
  run.rest = rest;
  RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<SeatedApp>(&run));
  });
  EXPECT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  return run;
}

// A picture kept for looking at, as artifacts/<file>.png.
void write_png(const RegionCapture& picture, const std::string& file) {
  auto png = encode_png(picture);
  if (!png) return;
  std::error_code ec;
  std::filesystem::create_directories(ZEPPIK_SHOT_DIR, ec);
  if (FILE* f = std::fopen((std::string(ZEPPIK_SHOT_DIR) + "/" + file + ".png").c_str(), "wb")) {
    std::fwrite(png.value().data(), 1, png.value().size(), f);
    std::fclose(f);
  }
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
  write_png(c, file);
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
    if (with_home(drawn.rest)) {
      SCOPED_TRACE("the home");
      expect_same(drawn.home[i], named.home[i], std::size_t{kHomeW} * kHomeH);
    }
  }
  // The steps differ (the test reads what it means to).
  EXPECT_NE(drawn.character[0].pixels, drawn.character[1].pixels);
  if (with_home(drawn.rest)) EXPECT_NE(drawn.home[0].pixels, drawn.home[1].pixels);
}

// Drawn and by name, bare (the character cut to its outline) or under a compositor (with alpha), the same pictures.
void shows_what_drawn_ones_show(Rest rest, bool composited, const std::string& file) {
  std::optional<testing_support::Compositor> compositor;
  if (composited) {
    compositor.emplace();
    ASSERT_TRUE(compositor->up()) << "xcompmgr did not take the compositing selection";
  }
  const SeatedRun drawn = run_seated(0, rest), named = run_seated(24u << 20, rest);
  EXPECT_EQ(drawn.depth, composited ? 32 : 24);
  if (!composited) EXPECT_GT(drawn.character[0].outline.size(), 1u) << "the character was not cut to its outline";
  save_runs(drawn, named, file);
  expect_same_runs(drawn, named);
}

TEST(NamedPicturesOnDisplay, ShowWhatDrawnOnesShow) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  shows_what_drawn_ones_show(Rest::seated, false, "named_pictures_outlined");
}

TEST(NamedPicturesOnDisplay, ShowWhatDrawnOnesShowUnderACompositor) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  shows_what_drawn_ones_show(Rest::seated, true, "named_pictures_with_alpha");
}

// Walking: the pictures of three steps of the stride (one blinking) shown by name are those drawn.
TEST(NamedPicturesOnDisplay, AWalkShowsWhatDrawnOnesShow) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  shows_what_drawn_ones_show(Rest::walking, false, "named_pictures_walking");
}

TEST(NamedPicturesOnDisplay, AWalkShowsWhatDrawnOnesShowUnderACompositor) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("xcompmgr")) GTEST_SKIP() << "xcompmgr is not installed";
  shows_what_drawn_ones_show(Rest::walking, true, "named_pictures_walking_with_alpha");
}

// Seated at home with a bound that holds four of the six pictures the two windows show by turns (two of about 110 kB
// and two of 120 kB): the pictures kept first stay, and are shown by name every time their step comes round; the
// third step is drawn each time instead of each picture going just before it comes round again. What is shown by
// name is what is drawn.
TEST(NamedPicturesOnDisplay, PastTheBoundThePicturesKeptFirstAreShownByNameEachRound) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const SeatedRun drawn = run_seated(0), named = run_seated(500'000, Rest::seated, 60);
  EXPECT_EQ(named.shown_by_name, kSteps - 1) << "the steps read were not shown by name but for one";
  for (int i = 0; i < kSteps; ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    expect_same(drawn.character[i], named.character[i], std::size_t{kCharW} * kCharH);
    expect_same(drawn.home[i], named.home[i], std::size_t{kHomeW} * kHomeH);
  }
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

// The kept pictures' bound (the program's 32 MB) holds a whole round of a sit and of a sleep beside the home's whole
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
              figure::kFigureCycleSteps, rests / 1024, (home_cycle + rests) / 1024, 32u << 10);
  EXPECT_LE(home_cycle + rests, std::size_t{32} << 20);
}

// Every picture of a walk (both gaits, each step of their cycles with its blinks, both sides) fits in the program's
// bound of kept pictures, so that a walk seen again is shown from them and not drawn again; of them only the
// outlines stay in the process: a few megabytes.
TEST(NamedPicturesOnDisplay, TheBoundHoldsEveryPictureOfAWalk) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  const SeatedRun walking = run_seated(24u << 20, Rest::walking);
  const std::size_t walk_b = kept_bytes_of(walking.character, kCharW, kCharH);
  ASSERT_GT(walk_b, 0u) << "the walking figure had no outline";
  auto pictures = [](const life::StrideCycle& c) { return c.strides * life::kStrideSteps + c.blink_steps; };
  const std::size_t count = 2 * std::size_t(pictures(life::kWalkCycle) + pictures(life::kStrollCycle));
  const std::size_t here = count * 2 * std::size_t((kCharW + 7) / 8) * kCharH;
  std::printf("kept pictures of a walk: %zu of %zu B, in all %zu kB of %u kB; in the process %zu kB\n", count, walk_b,
              count * walk_b / 1024, 32u << 10, here / 1024);
  EXPECT_LE(count * walk_b, std::size_t{32} << 20);
  EXPECT_LE(here, std::size_t{4} << 20);
}

// A stride of walking (two of strolling) as it was drawn (the phase, the sway, the look about on the run clock, the
// blink every 3.7 s) above the same moments drawn at the stride's steps, as a PNG to look at side by side; a third
// row lays the two figures over each other (the old in red, the new in blue, the notes hummed only in the new). The
// two rows stay within a few pixels of each other.
void walk_strip(uint8_t style, const std::string& file) {
  constexpr int kFrames = 12;
  constexpr uint32_t kW = 150, kH = 170;
  const float rate = style == 1 ? 3.2f : 5.6f, every = style == 1 ? 0.33f : 0.1f;
  Look look;
  look.scarf = look_colour(0x2E8B57);
  look.hair_style = HairStyle::Ponytail;
  RegionCapture strip;
  strip.width = kFrames * kW;
  strip.height = 3 * kH;
  strip.pixels.assign(std::size_t{strip.width} * strip.height * 4, 255);
  std::size_t far = 0;
  for (int k = 0; k < kFrames; ++k) {
    const float t = 50.0f + every * static_cast<float>(k) + 0.013f, phase = rate * t;
    // As drawn before: the continuous phase, the nod on 0.7 of it (the look about on slow waves of it), the clock.
    Painter before;
    {
      figure::Pose pose = life::locomotion_pose(style, phase, 0);
      if (style == 1) {
        pose.head_pitch = 0.12f + 0.14f * std::sin(0.31f * phase);
        pose.head_x = 2.6f * std::sin(0.23f * phase);
        pose.head_y += 0.5f * std::sin(0.37f * phase) - 0.5f * std::sin(0.5f * phase + 1.9f);
      } else {
        pose.head_pitch = 0.05f + 0.04f * std::sin(0.7f * phase);
      }
      figure::FigureParams fp{.look = look, .time = t};
      fp.flutter = 0.15f;
      fp.ground_shadow = 1;
      figure::draw_figure(before, pose, fp, 0, 0, kW);
    }
    Painter after;
    {
      life::LifeState s;
      s.m.state = life::st::idle;
      s.m.talk_blend = 0;
      s.m.clock = t;
      s.m.walk_phase = phase;
      s.m.walk_style = style;
      life::DrawInputs in;
      in.look = &look;
      life::DrawMemory mem;
      life::draw_character(s, in, mem, after, {0, 0});
    }
    CpuPainter a, b;
    ASSERT_TRUE(a.paint({&before}, kW, kH, {0, 0, 0, 0}));
    ASSERT_TRUE(b.paint({&after}, kW, kH, {0, 0, 0, 0}));
    const CpuImage ia = a.image(), ib = b.image();
    for (uint32_t y = 0; y < kH; ++y)
      for (uint32_t x = 0; x < kW; ++x) {
        auto put = [&](uint32_t row, uint8_t r, uint8_t g, uint8_t bl) {
          uint8_t* o = &strip.pixels[((row * kH + y) * strip.width + k * kW + x) * 4];
          o[0] = r, o[1] = g, o[2] = bl, o[3] = 255;
        };
        auto over_white = [](uint32_t px, int shift) {
          const uint32_t al = px >> 24, c = (px >> shift) & 0xFF;
          return static_cast<uint8_t>(c + (255 - al));
        };
        const uint32_t pa = ia.at(x, y), pb = ib.at(x, y);
        put(0, over_white(pa, 16), over_white(pa, 8), over_white(pa, 0));
        put(1, over_white(pb, 16), over_white(pb, 8), over_white(pb, 0));
        const bool ina = (pa >> 24) > 127, inb = (pb >> 24) > 127;
        put(2, ina && !inb ? 230 : ina ? 120 : 255, ina && inb ? 120 : (ina || inb) ? 60 : 255,
            inb && !ina ? 230 : inb ? 120 : 255);
        if (ina != inb) ++far;
      }
  }
  write_png(strip, file);
  // A step behind at most one step of the stride: the legs a pixel or so back, the clothes swung a little otherwise.
  EXPECT_LT(far, std::size_t{kFrames} * kW * kH / 50) << "the two walks part by more than a step";
}

TEST(WalkStrip, TheStepsOfTheStrideLookAsTheRunningWalkDid) { walk_strip(0, "walk_stride_steps"); }
TEST(WalkStrip, TheStepsOfTheStrollLookAsTheRunningStrollDid) { walk_strip(1, "stroll_stride_steps"); }

}  // namespace
}  // namespace zeppik
