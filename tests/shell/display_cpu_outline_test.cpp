// End to end under a private Xvfb: what windows drawn without GL send to the server and show of their pictures and
// outlines, under a frame and without one.
#include "tests/shell/display_fixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace zeppik {
namespace {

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

// Another client's window (`other`'s) over size x size of the screen at (x, y), on screen a while, then gone;
// `shown` runs while it shows.
void cover_a_while(Display* other, int x, int y, unsigned size, const std::function<void()>& shown = {}) {
  XSetWindowAttributes sa{};
  sa.override_redirect = True;
  sa.background_pixel = WhitePixel(other, DefaultScreen(other));
  const Window cover = XCreateWindow(other, DefaultRootWindow(other), x, y, size, size, 0, CopyFromParent,
                                     InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &sa);
  XMapRaised(other, cover);
  XSync(other, False);
  pump_for(0.1);
  if (shown) shown();
  XDestroyWindow(other, cover);
  XSync(other, False);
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
  // The other window over the picture's box at (at, at), on screen a while, then gone: the server has sent its
  // exposes, and what this side saw of them is counted from here.
  auto cover_and_go = [&](int at) {
    cover_a_while(other, rx + at, ry + at, 30, [] { g_repair = RepairSeen{g_repair.picture}; });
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

// A kept picture asked for again while the window still shows it (a walk shows each step of its stride for more
// than one pass) sends nothing, moved or not; what another window takes from it comes back through the repair, and
// another kept picture, then the first one again, go out as ever.
TEST_P(CpuOutlineOnDisplay, AKeptPictureTheWindowShowsIsNotSentAgain) {
  glfwSetWindowRefreshCallback(win, [](GLFWwindow* w) {
    ++g_repair.refreshes;
    if (!native::repair_cpu_window(w, reinterpret_cast<const uint8_t*>(g_repair.picture.data()), 80 * 4, 80, 80))
      ++g_repair.refused;
  });
  auto square = [](uint32_t colour) {
    std::vector<uint32_t> px(80 * 80, 0);
    for (int y = 10; y < 70; ++y)
      for (int xx = 10; xx < 70; ++xx) px[static_cast<std::size_t>(y) * 80 + xx] = colour;
    return px;
  };
  const std::vector<uint32_t> first = square(0xFFC87828u), second = square(0xFF2040C0u);
  auto bytes = [](const std::vector<uint32_t>& px) { return reinterpret_cast<const uint8_t*>(px.data()); };
  const native::KeptPicture a = native::keep_picture(win, bytes(first), 80 * 4, 80, 80, native::Outline::cut);
  const native::KeptPicture b = native::keep_picture(win, bytes(second), 80 * 4, 80, 80, native::Outline::cut);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  g_repair = RepairSeen{first};
  XSync(d, False);
  pump_for(0.2);
  int left = 200;
  struct Case {
    const char* what;
    native::KeptPicture picture;
    bool move_first;
    bool sends;
    unsigned long shows;
  };
  const Case cases[] = {
      {"the first picture", a, false, true, 0xC87828u},
      {"it again", a, false, false, 0xC87828u},
      {"it again after a move", a, true, false, 0xC87828u},
      {"the other picture", b, false, true, 0x2040C0u},
      {"the first picture after it", a, true, true, 0xC87828u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.move_first) {
      left += 3;
      ASSERT_TRUE(native::move_mapped_window(win, left, 300));
    }
    XFlush(d);
    const unsigned long before = NextRequest(d);
    ASSERT_TRUE(native::show_kept_picture(win, c.picture, 80, 80));
    EXPECT_EQ(NextRequest(d) != before, c.sends);
    XSync(d, False);
    pump_for(0.2);
    EXPECT_EQ(pixel_of(d, x, 40, 40), c.shows) << std::hex << pixel_of(d, x, 40, 40);
  }

  // Another client's window covers it and goes: the server paints what it covered from the kept picture, and the
  // window hears nothing of it.
  Display* other = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(other, nullptr);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, x, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
  cover_a_while(other, rx + 20, ry + 20, 30, [] { g_repair.refreshes = 0; });
  pump_for(0.2);
  EXPECT_EQ(g_repair.refreshes, 0);
  XSync(d, False);
  EXPECT_EQ(pixel_of(d, x, 35, 35), 0xC87828u) << std::hex << pixel_of(d, x, 35, 35);
  // Asked for once more, it still sends nothing.
  XFlush(d);
  const unsigned long before = NextRequest(d);
  ASSERT_TRUE(native::show_kept_picture(win, a, 80, 80));
  EXPECT_EQ(NextRequest(d), before);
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

// A window whose pictures are drawn straight into its canvas (the segment the server reads them from) shows, frame
// after frame, what a window shows whose pictures are drawn apart and copied there: parts and whole pictures, a
// picture kept on the server between them (the next one then goes whole, made again from what the canvas holds),
// a part the server lost under another window, at full coverage, half coverage and clear.
TEST(CpuWindowOnDisplay, APictureDrawnInItsCanvasShowsAsOneDrawnApart) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(glfwInit());
  native::share_memory_with_server(true, 0);
  constexpr uint32_t n = 160;
  for (const native::Outline outline : {native::Outline::none, native::Outline::cut}) {
    SCOPED_TRACE(outline == native::Outline::cut ? "outline" : "whole window");
    GLFWwindow* apart = shown_plain_window(static_cast<int>(n), static_cast<int>(n), "apart");
    GLFWwindow* drawn_in = shown_plain_window(static_cast<int>(n), static_cast<int>(n), "in its canvas");
    ASSERT_NE(apart, nullptr);
    ASSERT_NE(drawn_in, nullptr);
    glfwSetWindowPos(apart, 0, 0);
    glfwSetWindowPos(drawn_in, 300, 0);
    pump_for(0.1);
    Display* d = glfwGetX11Display();
    std::vector<uint32_t> px(std::size_t{n} * n, 0);
    std::mt19937 rng(5);
    // A colour: clear, under half, half or full coverage, premultiplied.
    auto colour = [&]() -> uint32_t {
      const uint32_t kinds[] = {0, 0x60, 0x80, 0xC0, 0xFF, 0xFF};
      const uint32_t a = kinds[rng() % 6];
      auto c = [&] { return a == 0 ? 0u : rng() % (a + 1); };
      return (a << 24) | (c() << 16) | (c() << 8) | c();
    };
    // What each window shows inside its outline (the whole window when it has none), and that outline.
    auto seen = [&](GLFWwindow* w) {
      const Window x = glfwGetX11Window(w);
      std::vector<uint32_t> out(std::size_t{n} * n, 0xFFFFFFFFu);
      std::vector<bool> inside(out.size(), true);
      int count = 0, order = 0;
      if (XRectangle* r = XShapeGetRectangles(d, x, ShapeBounding, &count, &order)) {
        std::fill(inside.begin(), inside.end(), false);
        for (int i = 0; i < count; ++i)
          for (int y = r[i].y; y < r[i].y + r[i].height && y < static_cast<int>(n); ++y)
            for (int xx = r[i].x; xx < r[i].x + r[i].width && xx < static_cast<int>(n); ++xx)
              if (y >= 0 && xx >= 0) inside[std::size_t(y) * n + std::size_t(xx)] = true;
        XFree(r);
      }
      if (XImage* img = XGetImage(d, x, 0, 0, n, n, AllPlanes, ZPixmap)) {
        for (uint32_t y = 0; y < n; ++y)
          for (uint32_t xx = 0; xx < n; ++xx)
            if (inside[std::size_t{y} * n + xx])
              out[std::size_t{y} * n + xx] = static_cast<uint32_t>(XGetPixel(img, static_cast<int>(xx), static_cast<int>(y)) & 0xFFFFFF);
        XDestroyImage(img);
      }
      return out;
    };
    uint64_t canvas_number = 0;
    for (int step = 0; step < 40; ++step) {
      SCOPED_TRACE(step);
      const int kind = step < 2 ? 0 : static_cast<int>(rng() % 5);
      if (kind == 3) {
        // Both kept on the server and shown from there: the next picture goes whole.
        const auto cv = native::cpu_canvas(drawn_in, n, n);
        ASSERT_NE(cv.pixels, nullptr);
        const uint64_t a = native::keep_picture(apart, reinterpret_cast<const uint8_t*>(px.data()), n * 4, n, n, outline);
        const uint64_t b = native::keep_picture(drawn_in, reinterpret_cast<const uint8_t*>(cv.pixels), cv.row * 4, n, n,
                                                outline);
        ASSERT_EQ(a != 0, b != 0);
        XSync(d, False);
        pump_for(0.05);
        EXPECT_EQ(seen(apart), seen(drawn_in));
        if (a) native::free_kept_picture(a);
        if (b) native::free_kept_picture(b);
        continue;
      }
      if (kind == 4) {
        // Another window covers a part of each a while: that part is put again.
        Display* other = XOpenDisplay(Xvfb::display_.c_str());
        ASSERT_NE(other, nullptr);
        cover_a_while(other, 40, 30, 50);
        cover_a_while(other, 340, 30, 50);
        XCloseDisplay(other);
        pump_for(0.05);
        // (After a kept picture that went, neither can: the next picture goes whole.)
        const auto cv = native::cpu_canvas(drawn_in, n, n);
        const bool a = native::repair_cpu_window(apart, reinterpret_cast<const uint8_t*>(px.data()), n * 4, n, n);
        const bool b = native::repair_cpu_window(drawn_in, reinterpret_cast<const uint8_t*>(cv.pixels), cv.row * 4, n, n);
        EXPECT_EQ(a, b);
        if (a && b) {
          XSync(d, False);
          pump_for(0.03);
          EXPECT_EQ(seen(apart), seen(drawn_in)) << "put again";
        }
      }
      // A box (the whole picture at first and now and then) drawn anew in both.
      uint32_t x0 = 0, y0 = 0, x1 = n, y1 = n;
      if (step > 0 && kind != 1) {
        x0 = rng() % n, x1 = x0 + 1 + rng() % (n - x0);
        y0 = rng() % n, y1 = y0 + 1 + rng() % (n - y0);
      }
      const native::CpuCanvas cv = native::ready_cpu_canvas(drawn_in, n, n, outline);
      ASSERT_NE(cv.pixels, nullptr);
      if (step == 0) canvas_number = cv.number;
      EXPECT_EQ(cv.number, canvas_number) << "the same canvas throughout";
      for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1;) {
          const uint32_t c = colour();
          for (uint32_t run = 1 + rng() % 12; run > 0 && x < x1; --run, ++x) {
            px[std::size_t{y} * n + x] = c;
            cv.pixels[std::size_t{y} * cv.row + x] = c;
          }
        }
      ASSERT_TRUE(native::show_cpu_pixels(apart, reinterpret_cast<const uint8_t*>(px.data()), n * 4, n, n, outline, y0,
                                          y1, x0, x1));
      ASSERT_TRUE(native::show_cpu_pixels(drawn_in, reinterpret_cast<const uint8_t*>(cv.pixels), cv.row * 4, n, n,
                                          outline, y0, y1, x0, x1));
      XSync(d, False);
      pump_for(0.03);
      const auto a = seen(apart), b = seen(drawn_in);
      ASSERT_EQ(a, b) << "box " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    native::forget_cpu_window(apart);
    native::forget_cpu_window(drawn_in);
    glfwDestroyWindow(apart);
    glfwDestroyWindow(drawn_in);
  }
  native::share_memory_with_server(true);
  glfwTerminate();
}

// A window whose pictures would go through the socket, or are cut if drawn (on a visual without alpha, as here), has
// no canvas: the picture is drawn apart.
TEST(CpuWindowOnDisplay, NoCanvasWherePicturesDoNotGoThroughSharedMemory) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  ASSERT_TRUE(glfwInit());
  struct Case {
    bool shared;
    uint32_t size;
    native::Outline outline;
    bool canvas;
  };
  for (const Case c : {Case{false, 300, native::Outline::none, false}, Case{true, 100, native::Outline::none, false},
                       Case{true, 300, native::Outline::cut_if_drawn, false},
                       Case{true, 300, native::Outline::cut, true}, Case{true, 300, native::Outline::none, true}}) {
    SCOPED_TRACE(std::to_string(c.size) + (c.shared ? " shared" : " socket") + " outline " +
                 std::to_string(static_cast<int>(c.outline)));
    native::share_memory_with_server(c.shared);
    GLFWwindow* win = shown_plain_window(static_cast<int>(c.size), static_cast<int>(c.size), "canvas");
    ASSERT_NE(win, nullptr);
    const native::CpuCanvas cv = native::ready_cpu_canvas(win, c.size, c.size, c.outline);
    EXPECT_EQ(cv.pixels != nullptr, c.canvas);
    if (cv.pixels) {
      EXPECT_GE(cv.row, c.size);
      EXPECT_EQ(native::cpu_canvas(win, c.size, c.size).number, cv.number);
      EXPECT_EQ(native::cpu_canvas(win, c.size + 1, c.size).pixels, nullptr) << "of another size: none";
    }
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

// Framed by the window manager, or left unmanaged beside it (no frame follows the outline then).
TEST(ShellOnDisplay, UnderAFrameAnOutlineChangingEveryPassBringsNoExposes) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  if (!find_program("openbox")) GTEST_SKIP() << "openbox is not installed";
  testing_support::Openbox wm;
  ASSERT_TRUE(wm.up()) << "openbox did not start";
  for (bool unmanaged : {false, true}) {
    SCOPED_TRACE(unmanaged ? "unmanaged" : "framed");
    NativeOptions o = root_options();
    o.small_windows_without_gl = true;
    o.root_unmanaged = unmanaged;
    o.root_viewport.mouse_passthrough = true;  // cut to its picture
    ReshapeSeen seen;
    RunResult r = run_native("Zeppik", std::move(o), [&](CreationContext&) {
      return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<ReshapeApp>(&seen));
    });
    ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
    EXPECT_EQ(seen.heard, 0) << "the server sent" << seen.kinds;
    EXPECT_EQ(seen.wrong, 0) << "pixels of the figure not shown";
  }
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


// A cycle of kept pictures shown round again, as a figure at rest shows it: each picture shows exactly what it shows
// drawn (pixels and outline), the picture the window shows sends nothing when shown again, going on to the next paints
// only the box where the two differ, and what another window covers meanwhile the server paints back itself, without
// a word to the program or a request from it. A drawn picture after them answers its losses itself again.
TEST_P(CpuOutlineOnDisplay, AKeptCycleShownAgainPaintsOnlyWhatChangesAndTheServerAnswersItsLosses) {
  // Three pictures: a disc with a small square on it that moves, the last disc a little larger (another outline).
  auto picture = [](int step) {
    std::vector<uint32_t> px(80 * 80, 0);
    const int r = step == 2 ? 32 : 30, sx = 30 + 6 * step;
    for (int y = 0; y < 80; ++y)
      for (int xx = 0; xx < 80; ++xx) {
        uint32_t& p = px[static_cast<std::size_t>(y) * 80 + xx];
        if ((xx - 40) * (xx - 40) + (y - 40) * (y - 40) <= r * r) p = 0xFF3080C0u;
        if (xx >= sx && xx < sx + 6 && y >= 36 && y < 42) p = 0xFFE0A020u;
      }
    return px;
  };
  auto bytes = [](const std::vector<uint32_t>& px) { return reinterpret_cast<const uint8_t*>(px.data()); };
  struct Shown {
    std::vector<unsigned long> pixels;  // inside the outline only (outside it the window shows nothing)
    std::vector<std::array<int, 4>> outline;
  };
  auto read = [&] {
    Shown s;
    int n = 0, order = 0;
    if (XRectangle* r = XShapeGetRectangles(d, x, ShapeBounding, &n, &order)) {
      for (int i = 0; i < n; ++i) s.outline.push_back({r[i].x, r[i].y, r[i].width, r[i].height});
      XFree(r);
    }
    auto inside = [&s](int xx, int y) {
      for (const auto& r : s.outline)
        if (xx >= r[0] && xx < r[0] + r[2] && y >= r[1] && y < r[1] + r[3]) return true;
      return false;
    };
    if (XImage* img = XGetImage(d, x, 0, 0, 80, 80, AllPlanes, ZPixmap)) {
      for (int y = 0; y < 80; ++y)
        for (int xx = 0; xx < 80; ++xx) s.pixels.push_back(inside(xx, y) ? XGetPixel(img, xx, y) & 0xFFFFFF : 0);
      XDestroyImage(img);
    }
    return s;
  };
  std::vector<uint32_t> pictures[3];
  Shown drawn[3];
  for (int i = 0; i < 3; ++i) {
    pictures[i] = picture(i);
    ASSERT_TRUE(native::show_cpu_pixels(win, bytes(pictures[i]), 80 * 4, 80, 80, native::Outline::cut));
    XSync(d, False);
    pump_for(0.15);
    drawn[i] = read();
  }
  native::KeptPicture kept[3] = {};
  for (int i = 0; i < 3; ++i) {
    kept[i] = native::keep_picture(win, bytes(pictures[i]), 80 * 4, 80, 80, native::Outline::cut);
    ASSERT_NE(kept[i], 0u);
  }
  XSync(d, False);
  pump_for(0.15);
  // Another client, to cover the window and to paint into it behind the program's back.
  Display* other = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(other, nullptr);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, x, DefaultRootWindow(d), 0, 0, &rx, &ry, &child);
  GC marker = XCreateGC(other, x, 0, nullptr);
  XSetForeground(other, marker, 0x00FF00);
  auto cover_and_go = [&] {
    cover_a_while(other, rx + 10, ry + 10, 60);
    pump_for(0.15);
  };
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", picture " + std::to_string(i));
      // A mark inside the disc, far from the squares: the same in every picture.
      XFillRectangle(other, x, marker, 40, 16, 2, 2);
      XSync(other, False);
      ASSERT_TRUE(native::show_kept_picture(win, kept[i], 80, 80));
      XSync(d, False);
      // The picture before (the last of the cycle before the first) differs from this one around the squares and,
      // next to the larger disc, all round its rim: only that is painted, and the mark stays where it did not reach.
      const bool rim = i == 0 || i == 2;
      EXPECT_EQ(pixel_of(d, x, 40, 16), rim ? 0x3080C0u : 0x00FF00u) << "what the pictures share was painted again";
      count_events(d);
      cover_and_go();
      int total = 0;
      const std::string kinds = stop_counting(d, total);
      EXPECT_EQ(total, 0) << "the program heard" << kinds << " for what the other window covered";
      const unsigned long before = NextRequest(d);
      ASSERT_TRUE(native::show_kept_picture(win, kept[i], 80, 80));
      EXPECT_EQ(NextRequest(d), before) << "the picture the window shows was sent again";
      const Shown now = read();
      EXPECT_EQ(now.outline, drawn[i].outline);
      EXPECT_TRUE(now.pixels == drawn[i].pixels) << "the kept picture shows otherwise than the drawn one";
    }
  }
  // A drawn picture again: the window answers what it loses from its own picture, as it is told of it.
  ASSERT_TRUE(native::show_cpu_pixels(win, bytes(pictures[1]), 80 * 4, 80, 80, native::Outline::cut));
  XSync(d, False);
  pump_for(0.15);
  count_events(d);
  cover_and_go();
  int total = 0;
  (void)stop_counting(d, total);
  EXPECT_GT(g_events_read[Expose], 0) << "the drawn picture's window hears nothing of its losses";
  XFreeGC(other, marker);
  XCloseDisplay(other);
}

}  // namespace
}  // namespace zeppik
