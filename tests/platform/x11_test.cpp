// End-to-end checks of the X11 side against a private Xvfb (skipped when Xvfb is not installed).
// gtest before Xlib, whose macros (None, Bool, Status) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/event_wait.h"
#include "platform/native_window.h"
#include "platform/process.h"
#include "platform/window_scan.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_util.h"

extern char** environ;

using namespace zeppik;
using namespace std::chrono_literals;

namespace {

// A private X server on a free display number.
class Xvfb {
 public:
  bool start() {
    auto path = find_program("Xvfb");
    if (!path) return false;
    int p[2];
    if (pipe(p) != 0) return false;
    std::string fd = std::to_string(p[1]);
    std::vector<std::string> argv{*path, "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, p[0]);
    int rc = posix_spawn(&pid_, path->c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(p[1]);
    if (rc != 0) {
      close(p[0]);
      return false;
    }
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd pf{p[0], POLLIN, 0};
      if (::poll(&pf, 1, 200) <= 0) continue;
      char c;
      ssize_t r = read(p[0], &c, 1);
      if (r <= 0 || c == '\n') break;
      number.push_back(c);
    }
    close(p[0]);
    if (number.empty()) return false;
    name_ = ":" + number;
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

Window make_window(Display* d, int x, int y, int w, int h, long pid, const char* cls, bool map = true,
                   bool override_redirect = false) {
  XSetWindowAttributes a{};
  a.override_redirect = override_redirect;
  Window win = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  if (pid > 0) {
    unsigned long v = static_cast<unsigned long>(pid);
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&v), 1);
  }
  if (cls) {
    XClassHint hint;
    std::string instance = std::string(cls) + "-instance";
    hint.res_name = instance.data();
    hint.res_class = const_cast<char*>(cls);
    XSetClassHint(d, win, &hint);
  }
  if (map) XMapWindow(d, win);
  XSync(d, False);
  return win;
}

class X11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new Xvfb;
    if (!server->start()) {
      delete server;
      server = nullptr;
    }
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server) GTEST_SKIP() << "Xvfb is not available";
    d = XOpenDisplay(server->name().c_str());
    ASSERT_NE(d, nullptr);
    platform = make_x11_platform_for(server->name(), static_cast<int32_t>(getpid()));
  }
  void TearDown() override {
    platform.reset();
    if (d) XCloseDisplay(d);
  }

  // A GLFW window of 200 x 100, not shown, on the test's server (GLFW is started for it: glfwTerminate after).
  static GLFWwindow* hidden_glfw_window(const char* title) {
    setenv("DISPLAY", server->name().c_str(), 1);
    if (!glfwInit()) return nullptr;
    glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    return glfwCreateWindow(200, 100, title, nullptr, nullptr);
  }

  static Xvfb* server;
  Display* d = nullptr;
  std::unique_ptr<Platform> platform;
};
Xvfb* X11Test::server = nullptr;

// A request about a window that is gone (destroyed by its program between a look and the request) is an error the
// program survives: Xlib's own handler would end the process.
TEST_F(X11Test, AnErrorAboutAWindowThatIsGoneEndsNothing) {
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(d, w);
  XSync(d, False);
  native::survive_x_errors();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(d, w, XA_WM_NAME, 0, 16, False, AnyPropertyType, &type, &format, &count, &after, &data);
  XSync(d, False);
  if (data) XFree(data);
  SUCCEED() << "still running";
}

TEST_F(X11Test, DisplaysPointerAndIdleTime) {
  EXPECT_EQ(platform->screen_rects(), (std::vector<ScreenRect>{{0, 1280, 0, 0, 800, 800}}));
  EXPECT_EQ(platform->primary_origin(), (PointF{0, 0}));
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 321, 123);
  XSync(d, False);
  EXPECT_EQ(platform->pointer_position(), (PointF{321, 123}));
  auto both = platform->list_screens();
  EXPECT_EQ(both.screens.size(), 1u);
  EXPECT_EQ(both.pointer, (PointF{321, 123}));
  auto idle = platform->idle_seconds();
  ASSERT_TRUE(idle.has_value());
  EXPECT_GE(*idle, 0.0);
}

// The idle time as the program reads it (told by the server's alarms, no question each time) beside the screen
// saver extension's answer asked on another connection: the same once the user has been away a second or more,
// below a second while input comes, and back below a second at the first input after a pause.
TEST_F(X11Test, TheIdleTimeToldByAlarmsIsTheServersOwn) {
  auto asked = [&] {
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    double out = -1;
    if (info && XScreenSaverQueryInfo(d, DefaultRootWindow(d), info)) out = static_cast<double>(info->idle) / 1000.0;
    if (info) XFree(info);
    return out;
  };
  auto input = [&] {
    XTestFakeMotionEvent(d, DefaultScreen(d), 100 + std::rand() % 50, 100, CurrentTime);
    XSync(d, False);
  };
  input();
  ASSERT_TRUE(platform->idle_seconds().has_value());  // the alarms are made here
  for (int i = 0; i < 3; ++i) {
    input();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_LE(*platform->idle_seconds(), 1.0);
    EXPECT_LT(asked(), 1.0);
  }
  for (int round = 0; round < 2; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    const double told = *platform->idle_seconds();
    const double server = asked();
    EXPECT_GE(server, 1.7);
    EXPECT_NEAR(told, server, 0.15) << "round " << round;
    input();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_LT(*platform->idle_seconds(), 1.0) << "round " << round;
  }
}

// With the desktop's Xft.dpi at 192 a point is two pixels: the displays and the pointer are told in points, and
// again in pixels once the resources say 96.
TEST_F(X11Test, DisplaysAndPointerAreInPointsOfTheDesktopsScale) {
  auto set_resources = [&](const std::string& text) {
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(d, False);
  };
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 321, 123);
  set_resources("Xft.antialias:\t1\nXft.dpi:\t192\n");
  EXPECT_EQ(platform->screen_rects(), (std::vector<ScreenRect>{{0, 640, 0, 0, 400, 400}}));
  EXPECT_EQ(platform->pointer_position(), (PointF{160.5f, 61.5f}));
  auto both = platform->list_screens();
  EXPECT_EQ(both.screens, (std::vector<ScreenRect>{{0, 640, 0, 0, 400, 400}}));
  EXPECT_EQ(both.pointer, (PointF{160.5f, 61.5f}));
  // The shared space's origin stays in root-window pixels.
  EXPECT_EQ(platform->primary_origin(), (PointF{0, 0}));
  set_resources("Xft.dpi:\t96\n");
  EXPECT_EQ(platform->screen_rects(), (std::vector<ScreenRect>{{0, 1280, 0, 0, 800, 800}}));
  EXPECT_EQ(platform->pointer_position(), (PointF{321, 123}));
  XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False));
  XSync(d, False);
}

// A capture is asked for in points like everything else the program measures: at Xft.dpi 192 a rectangle of
// 20 by 10 points is the 40 by 20 pixels under it, and the point at 100 is the pixel at 200.
TEST_F(X11Test, ACaptureTakesThePixelsUnderARectangleOfPoints) {
  auto set_resources = [&](const std::string& text) {
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(d, False);
  };
  // A red square from pixel 200 to 260 on a black ground, shown without a window manager.
  auto plain_window = [&](int at, unsigned size, unsigned long pixel) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = pixel;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), at, at, size, size, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, w);
    return w;
  };
  const Window ground = plain_window(0, 600, 0);
  const Window w = plain_window(200, 60, 0xff0000);
  XSync(d, False);
  std::this_thread::sleep_for(50ms);
  struct Case {
    const char* dpi;
    int32_t x, y;
    uint32_t width, height;
    uint32_t want_width, want_height;
    uint32_t red_from;  // the first red column of the picture
  } cases[] = {
      {"96", 190, 200, 20, 10, 20, 10, 10},
      {"192", 95, 100, 20, 10, 40, 20, 10},
      {"192", 100, 100, 1, 1, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi + std::string(" dpi at ") + std::to_string(c.x));
    set_resources(std::string("Xft.dpi:\t") + c.dpi + "\n");
    auto pic = platform->capture_region(c.x, c.y, c.width, c.height);
    ASSERT_TRUE(pic) << pic.error();
    EXPECT_EQ(pic->width, c.want_width);
    EXPECT_EQ(pic->height, c.want_height);
    ASSERT_EQ(pic->pixels.size(), std::size_t{pic->width} * pic->height * 4);
    for (uint32_t col = 0; col < pic->width; ++col) {
      const uint8_t red = pic->pixels[std::size_t{col} * 4];
      EXPECT_EQ(red, col >= c.red_from ? 255 : 0) << "column " << col;
    }
  }
  XDestroyWindow(d, w);
  XDestroyWindow(d, ground);
  XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False));
  XSync(d, False);
}

// The monitor list is kept between readings and read again when the server tells of a change: a monitor added
// and taken away shows in the screens, the primary origin follows it, and the pointer is measured from it.
TEST_F(X11Test, ScreensFollowAMonitorAddedAndRemoved) {
  ASSERT_EQ(platform->screen_rects().size(), 1u);
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &ev, &er) || !XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105)
    GTEST_SKIP() << "the server has no RandR 1.5 monitors";
  auto wait_for = [&](std::size_t n) {
    std::vector<ScreenRect> screens;
    for (int i = 0; i < 100; ++i) {
      screens = platform->screen_rects();
      if (screens.size() == n) break;
      std::this_thread::sleep_for(20ms);
    }
    return screens;
  };
  // A second monitor to the right of the first, made primary: the origin moves to it.
  XRRMonitorInfo* m = XRRAllocateMonitor(d, 0);
  ASSERT_NE(m, nullptr);
  m->name = XInternAtom(d, "ZEPPIK-TEST", False);
  m->primary = True;
  m->x = 640;
  m->y = 0;
  m->width = 640;
  m->height = 400;
  m->mwidth = 160;
  m->mheight = 100;
  XRRSetMonitor(d, DefaultRootWindow(d), m);
  XFree(m);
  XSync(d, False);
  EXPECT_EQ(wait_for(2).size(), 2u);
  EXPECT_EQ(platform->primary_origin(), (PointF{640, 0}));
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 700, 50);
  XSync(d, False);
  EXPECT_EQ(platform->pointer_position(), (PointF{60, 50}));
  // Taken away again: back to the one screen, measured from the root's corner.
  XRRDeleteMonitor(d, DefaultRootWindow(d), XInternAtom(d, "ZEPPIK-TEST", False));
  XSync(d, False);
  EXPECT_EQ(wait_for(1), (std::vector<ScreenRect>{{0, 1280, 0, 0, 800, 800}}));
  EXPECT_EQ(platform->primary_origin(), (PointF{0, 0}));
  EXPECT_EQ(platform->pointer_position(), (PointF{700, 50}));
}

// The pointer as the interface pass reads it, on a connection of the test's own so that the requests it sends
// can be counted: the number of the next request stays the same while nothing is sent.
class PointerWatchTest : public X11Test {
 protected:
  void SetUp() override {
    X11Test::SetUp();
    if (IsSkipped()) return;
    int op = 0, ev = 0, er = 0;
    if (!XQueryExtension(d, "XInputExtension", &op, &ev, &er)) GTEST_SKIP() << "the server has no XInput";
    own = XOpenDisplay(server->name().c_str());
    ASSERT_NE(own, nullptr);
    warp(200, 100);
  }
  void TearDown() override {
    if (own) XCloseDisplay(own);
    X11Test::TearDown();
  }
  void warp(int x, int y) {
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
    XSync(d, False);
  }
  // Moves the pointer the way xdotool does (XTEST) and waits until the server has taken the motion in; the round
  // trip on `own` then makes sure that whatever the server sent it has arrived.
  void fake_motion(int x, int y) {
    XTestFakeMotionEvent(d, DefaultScreen(d), x, y, CurrentTime);
    XSync(d, False);
    XSync(own, False);
  }
  // One interface pass: the display reading that comes with it, then the pointer.
  std::optional<x11::PointerReading> pass(std::chrono::milliseconds after) { return pass(watch, after); }
  std::optional<x11::PointerReading> pass(x11::RootWatch& w, std::chrono::milliseconds after) {
    (void)x11::read_display_inputs(own, false, &w);
    return w.pointer(own, t0 + after);
  }

  Display* own = nullptr;
  x11::RootWatch watch;
  const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::time_point{} + 1h;
};

// A still pointer costs the server nothing: once asked, the passes that follow within the bound send no request
// at all (neither for the pointer nor for the displays) and give the same place.
TEST_F(PointerWatchTest, StillPointerSendsNoRequest) {
  auto first = pass(0ms);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->asked);
  EXPECT_EQ(first->x, 200);
  EXPECT_EQ(first->y, 100);
  const unsigned long next = NextRequest(own);
  // Every move is told (raw events and recorded warps): the answer stands well past the bound for untold moves.
  for (auto after : {0ms, 16ms, 100ms, 240ms, 300ms, 1000ms, 1900ms}) {
    auto p = pass(after);
    ASSERT_TRUE(p.has_value());
    EXPECT_FALSE(p->asked) << after.count() << " ms";
    EXPECT_EQ(p->x, 200);
    EXPECT_EQ(p->y, 100);
  }
  EXPECT_EQ(NextRequest(own), next);
  // And is asked again once older than its own bound.
  auto late = pass(x11::RootWatch::kPointerStaleTold + 10ms);
  ASSERT_TRUE(late.has_value());
  EXPECT_TRUE(late->asked);
}

// A motion through XTEST (what xdotool sends) and a button pressed and let go come as raw events: the very next
// pass asks again and has the new place, however soon it comes.
TEST_F(PointerWatchTest, RawEventsAskAgainAtOnce) {
  ASSERT_TRUE(pass(0ms).has_value());
  ASSERT_FALSE(pass(10ms)->asked);
  fake_motion(640, 321);
  auto moved = pass(20ms);
  ASSERT_TRUE(moved.has_value());
  EXPECT_TRUE(moved->asked);
  EXPECT_EQ(moved->x, 640);
  EXPECT_EQ(moved->y, 321);
  EXPECT_FALSE(pass(30ms)->asked);

  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  XSync(own, False);
  EXPECT_TRUE(pass(40ms)->asked);
  EXPECT_FALSE(pass(50ms)->asked);

  // Through the platform, on its own connection and clock: a drag's every step is seen in the next reading.
  ASSERT_EQ(platform->pointer_position(), (PointF{640, 321}));
  for (int step = 1; step <= 5; ++step) {
    XTestFakeMotionEvent(d, DefaultScreen(d), 640 + 7 * step, 321 - 3 * step, CurrentTime);
    XSync(d, False);
    EXPECT_EQ(platform->pointer_position(), (PointF{640.0f + 7 * step, 321.0f - 3 * step})) << "step " << step;
  }
}

// The pass's own drain at its start serves the readings right after it, and only for a moment: a motion that
// comes in after that drain is seen by a reading a little later.
TEST_F(PointerWatchTest, ThePassDrainServesOnlyTheMomentAfterIt) {
  ASSERT_TRUE(pass(0ms).has_value());
  watch.drain(own);
  fake_motion(500, 400);
  std::this_thread::sleep_for(x11::RootWatch::kDrainHeld + 10ms);
  auto p = pass(10ms);
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(p->asked);
  EXPECT_EQ(p->x, 500);
  EXPECT_EQ(p->y, 400);
}

// A pointer warped by another program (xdotool's mousemove warps) makes no raw event: its recorded motion asks
// again, within the bound (the clock of the passes stands still, so nothing else can).
TEST_F(PointerWatchTest, WarpsAreSeenByTheirRecordedMotion) {
  ASSERT_TRUE(pass(0ms).has_value());
  ASSERT_FALSE(pass(10ms)->asked);
  for (int step = 1; step <= 3; ++step) {
    warp(200 + 30 * step, 100 + 10 * step);
    // The recorded motion comes on a connection of its own, maybe a moment after the warp's round trip.
    std::optional<x11::PointerReading> p;
    for (int i = 0; i < 100; ++i) {
      p = pass(20ms);
      ASSERT_TRUE(p.has_value());
      if (p->asked) break;
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(p->asked) << "step " << step;
    EXPECT_EQ(p->x, 200 + 30 * step);
    EXPECT_EQ(p->y, 100 + 10 * step);
    EXPECT_FALSE(pass(20ms)->asked);
  }
}

// A move that nothing tells of (here a warp, with the motion not recorded) is seen once the last answer is older
// than the bound.
TEST_F(PointerWatchTest, OldAnswersAreAskedAgain) {
  x11::RootWatch unrecorded(false);
  ASSERT_TRUE(pass(unrecorded, 0ms).has_value());
  warp(50, 60);
  XSync(own, False);
  auto soon = pass(unrecorded, 100ms);
  ASSERT_TRUE(soon.has_value());
  EXPECT_FALSE(soon->asked);
  EXPECT_EQ(soon->x, 200);
  auto later = pass(unrecorded, 300ms);
  ASSERT_TRUE(later.has_value());
  EXPECT_TRUE(later->asked);
  EXPECT_EQ(later->x, 50);
  EXPECT_EQ(later->y, 60);
  // The bound counts from the last question.
  EXPECT_FALSE(pass(unrecorded, 500ms)->asked);
  EXPECT_TRUE(pass(unrecorded, 600ms)->asked);
}

TEST_F(X11Test, WindowListFromTheServerTreeWithoutAWindowManager) {
  // A real other process, so its owner name can come from /proc when the window has no WM_CLASS.
  auto other = ChildProcess::spawn({"/bin/sleep", "30"});
  ASSERT_TRUE(other.ok());
  const long other_pid = other->pid();

  Window alpha = make_window(d, 10, 20, 300, 200, 1111, "Alpha");
  Window beta = make_window(d, 50, 60, 400, 250, 2222, "Beta");
  Window anon = make_window(d, 5, 5, 40, 30, other_pid, nullptr);
  Window own = make_window(d, 0, 0, 100, 100, getpid(), "Zeppik");
  Window hidden = make_window(d, 0, 0, 100, 100, 3333, "Hidden", false);
  Window menu = make_window(d, 0, 0, 100, 100, 4444, "Menu", true, true);

  auto list = platform->list_windows();
  ASSERT_TRUE(list.ok()) << list.error();
  // Top of the stack first: the last mapped window leads; ours, the unmapped and the override-redirect are left out.
  ASSERT_EQ(list->size(), 3u);
  // Each entry carries the window's identity: its id and its class.
  auto listed = [](WindowInfo w, Window id, const char* cls) {
    w.window_id = id;
    w.wm_class = cls;
    return w;
  };
  EXPECT_EQ((*list)[0], listed({"sleep", static_cast<int32_t>(other_pid), 5, 5, 40, 30}, anon, ""));
  EXPECT_EQ((*list)[1], listed({"Beta", 2222, 50, 60, 400, 250}, beta, "Beta"));
  EXPECT_EQ((*list)[2], listed({"Alpha", 1111, 10, 20, 300, 200}, alpha, "Alpha"));

  XRaiseWindow(d, alpha);
  XSync(d, False);
  list = platform->list_windows();
  ASSERT_TRUE(list.ok());
  ASSERT_FALSE(list->empty());
  EXPECT_EQ((*list)[0].owner_name, "Alpha");

  auto names = platform->running_app_names();
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "sleep", "Beta"}));

  // Frontmost: the focused window's application; nothing when it is ours.
  XSetInputFocus(d, beta, RevertToParent, CurrentTime);
  XSync(d, False);
  EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>("Beta"));
  XSetInputFocus(d, own, RevertToParent, CurrentTime);
  XSync(d, False);
  EXPECT_EQ(platform->frontmost_app_name(), std::nullopt);

  // Activating a process raises and focuses its window.
  ASSERT_TRUE(platform->activate_process(2222).ok());
  list = platform->list_windows();
  ASSERT_TRUE(list.ok());
  EXPECT_EQ((*list)[0].owner_name, "Beta");
  EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>("Beta"));
  auto none = platform->activate_process(9999);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "no window");

  for (Window w : {alpha, beta, anon, own, hidden, menu}) XDestroyWindow(d, w);
  XSync(d, False);
}

// The session report as the server gives it: no manager on a bare server; then a manager announced the EWMH way
// (a check window pointing at itself, its UTF-8 name, and the supported list on the root) that lists no above
// state, which the report names as it is. The announcement is taken away again for the tests that follow.
TEST_F(X11Test, TheSessionReportNamesTheWindowManagerAndWhatItSupports) {
  setenv("XDG_SESSION_TYPE", "wayland", 1);
  setenv("WAYLAND_DISPLAY", "wayland-7", 1);
  auto bare = platform->session_report();
  ASSERT_TRUE(bare.ok());
  EXPECT_EQ(bare->session_type, "wayland");
  EXPECT_TRUE(bare->wayland_display);
  EXPECT_FALSE(bare->manager_running);
  EXPECT_TRUE(bare->manager_name.empty());

  const Window root = DefaultRootWindow(d);
  const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
  const Atom check_atom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom supported_atom = XInternAtom(d, "_NET_SUPPORTED", False);
  XChangeProperty(d, root, check_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(d, check, check_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  const std::string name = "wlroots wm";
  XChangeProperty(d, check, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
  Atom listed[] = {supported_atom, XInternAtom(d, "_NET_WM_STATE", False),
                   XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False)};
  XChangeProperty(d, root, supported_atom, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(listed), 3);
  XSync(d, False);

  auto r = platform->session_report();
  XDeleteProperty(d, root, check_atom);
  XDeleteProperty(d, root, supported_atom);
  XDestroyWindow(d, check);
  XSync(d, False);
  unsetenv("XDG_SESSION_TYPE");
  unsetenv("WAYLAND_DISPLAY");
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->manager_running);
  EXPECT_EQ(r->manager_name, "wlroots wm");
  EXPECT_EQ(r->supported, (std::vector<std::string>{"_NET_SUPPORTED", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"}));
  const SessionAbilities a = decide_session_abilities(*r, false);
  EXPECT_FALSE(a.keeps_above);
  EXPECT_FALSE(a.clicks_pass_display_wide);
}

// The front application under a manager announced the EWMH way, asked again and again: its answer follows every
// change of what it is read from, the active window named on the root, that window's class, its end, and the
// manager's check window going away.
TEST_F(X11Test, TheFrontApplicationFollowsEveryChangeOfTheActiveWindow) {
  const Window root = DefaultRootWindow(d);
  const Atom check_atom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom active_atom = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
  const auto set_window = [&](Window on, Atom a, Window value) {
    XChangeProperty(d, on, a, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    XSync(d, False);
  };
  set_window(check, check_atom, check);
  set_window(root, check_atom, check);
  const Window epsilon = make_window(d, 10, 10, 200, 100, 0, "Epsilon");
  const Window eta = make_window(d, 300, 10, 200, 100, 0, "Eta");
  const auto front_becomes = [&](std::optional<std::string> name) {
    std::optional<std::string> got;
    for (int i = 0; i < 100 && (got = platform->frontmost_app_name()) != name; ++i) std::this_thread::sleep_for(20ms);
    return got;
  };
  set_window(root, active_atom, epsilon);
  EXPECT_EQ(front_becomes("Epsilon"), std::optional<std::string>("Epsilon"));
  EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>("Epsilon")) << "asked again, the same";
  // The active window's class changes.
  XClassHint hint;
  std::string instance = "zeta-instance", cls = "Zeta";
  hint.res_name = instance.data();
  hint.res_class = cls.data();
  XSetClassHint(d, epsilon, &hint);
  XSync(d, False);
  EXPECT_EQ(front_becomes("Zeta"), std::optional<std::string>("Zeta"));
  // Another window becomes active, and then it goes, though the root still names it.
  set_window(root, active_atom, eta);
  EXPECT_EQ(front_becomes("Eta"), std::optional<std::string>("Eta"));
  XDestroyWindow(d, eta);
  XSync(d, False);
  EXPECT_NE(front_becomes(std::nullopt), std::optional<std::string>("Eta"));
  // Back to the first; then the manager's check window goes: the manager's answers are no longer taken.
  set_window(root, active_atom, epsilon);
  EXPECT_EQ(front_becomes("Zeta"), std::optional<std::string>("Zeta"));
  XDestroyWindow(d, check);
  XSync(d, False);
  XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(d, False);
  EXPECT_NE(front_becomes(std::nullopt), std::optional<std::string>("Zeta"));
  XDeleteProperty(d, root, check_atom);
  XDeleteProperty(d, root, active_atom);
  XDestroyWindow(d, epsilon);
  XSync(d, False);
}

// The displays' usable bands under a manager announced the EWMH way, asked again and again: they follow a panel's
// struts changing, the panel leaving the client list, and the work area changing.
TEST_F(X11Test, TheUsableBandFollowsThePanelsAndTheWorkArea) {
  const Window root = DefaultRootWindow(d);
  const Atom check_atom = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom clients_atom = XInternAtom(d, "_NET_CLIENT_LIST", False);
  const Atom workarea_atom = XInternAtom(d, "_NET_WORKAREA", False);
  const Atom desktop_atom = XInternAtom(d, "_NET_CURRENT_DESKTOP", False);
  const Atom strut_atom = XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False);
  const Window check = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
  XChangeProperty(d, check, check_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(d, root, check_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&check), 1);
  const unsigned long desktop = 0;
  XChangeProperty(d, root, desktop_atom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  const Window panel = XCreateSimpleWindow(d, root, 0, 760, 1280, 40, 0, 0, 0);
  const auto set_strut = [&](unsigned long bottom) {
    unsigned long strut[12] = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, 1279};
    XChangeProperty(d, panel, strut_atom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XSync(d, False);
  };
  const auto set_clients = [&](std::vector<Window> ws) {
    XChangeProperty(d, root, clients_atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(ws.data()),
                    static_cast<int>(ws.size()));
    XSync(d, False);
  };
  const auto set_workarea = [&](unsigned long height) {
    unsigned long area[4] = {0, 0, 1280, height};
    XChangeProperty(d, root, workarea_atom, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
    XSync(d, False);
  };
  const auto bottom_becomes = [&](float bottom) {
    float got = -1;
    for (int i = 0; i < 100; ++i) {
      const auto screens = platform->screen_rects();
      got = screens.size() == 1 ? screens[0].usable_bottom : -1;
      if (got == bottom) break;
      std::this_thread::sleep_for(20ms);
    }
    return got;
  };
  set_workarea(800);
  set_strut(40);
  set_clients({panel});
  EXPECT_EQ(bottom_becomes(760), 760);
  EXPECT_EQ(platform->screen_rects()[0].usable_bottom, 760) << "asked again, the same";
  set_strut(60);
  EXPECT_EQ(bottom_becomes(740), 740) << "the panel's strut changed";
  set_clients({});
  EXPECT_EQ(bottom_becomes(800), 800) << "the panel left the client list";
  set_workarea(780);
  EXPECT_EQ(bottom_becomes(780), 780) << "the work area changed";
  for (Atom a : {check_atom, clients_atom, workarea_atom, desktop_atom}) XDeleteProperty(d, root, a);
  XDestroyWindow(d, panel);
  XDestroyWindow(d, check);
  XSync(d, False);
}

// Starts openbox on the test's server and waits until it manages windows.
Result<ChildProcess> start_openbox(Display* d, const std::string& display, const std::string& openbox) {
  ChildProcess::SpawnOptions o;
  o.extra_env = {"DISPLAY=" + display};
  auto wm = ChildProcess::spawn({openbox, "--sm-disable"}, o);
  if (!wm.ok()) return wm;
  // Wait until the window manager has announced itself.
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  bool up = false;
  for (int i = 0; i < 100 && !up; ++i) {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
      up = n == 1;
      XFree(data);
    }
    if (!up) std::this_thread::sleep_for(50ms);
  }
  if (!up) return err("openbox did not start");
  // The check property comes before openbox manages windows: map a probe until it shows in the client list.
  Window probe = make_window(d, 0, 0, 10, 10, 0, "Probe");
  Atom clients = XInternAtom(d, "_NET_CLIENT_LIST", False);
  bool managed = false;
  for (int i = 0; i < 100 && !managed; ++i) {
    Atom type;
    int format;
    unsigned long n = 0, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, DefaultRootWindow(d), clients, 0, 1024, False, XA_WINDOW, &type, &format, &n, &after,
                           &data) == Success &&
        data) {
      auto* v = reinterpret_cast<unsigned long*>(data);
      managed = std::find(v, v + n, probe) != v + n;
      XFree(data);
    }
    if (!managed) {
      std::this_thread::sleep_for(50ms);
      if (i % 10 == 9) {
        XUnmapWindow(d, probe);
        XMapWindow(d, probe);
        XSync(d, False);
      }
    }
  }
  if (!managed) return err("openbox does not manage windows");
  XDestroyWindow(d, probe);
  XSync(d, False);
  return wm;
}

TEST_F(X11Test, WindowListFromTheWindowManager) {
  auto openbox = find_program("openbox");
  if (!openbox) GTEST_SKIP() << "openbox is not available";
  auto wm = start_openbox(d, server->name(), *openbox);
  ASSERT_TRUE(wm.ok()) << wm.error();

  // A bottom panel: it reserves 40 pixels and is no window of the list.
  Window panel = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 760, 1280, 40, 0, 0, 0);
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&dock), 1);
  unsigned long strut[12] = {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 1279};
  XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(strut), 12);
  unsigned long panel_pid = 8888;
  XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&panel_pid), 1);
  XMapWindow(d, panel);
  XSync(d, False);
  std::vector<ScreenRect> screens;
  for (int i = 0; i < 100; ++i) {
    screens = platform->screen_rects();
    if (screens.size() == 1 && screens[0].usable_bottom == 760) break;
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(screens, (std::vector<ScreenRect>{{0, 1280, 0, 0, 800, 760}}));

  Window gamma = make_window(d, 100, 100, 300, 200, 5555, "Gamma");
  Window delta = make_window(d, 200, 150, 320, 240, 6666, "Delta");
  WindowListResult list = WindowList{};
  for (int i = 0; i < 100; ++i) {
    list = platform->list_windows();
    if (list.ok() && list->size() == 2 && (*list)[0].height > 240) break;  // managed and framed
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].owner_name, "Delta");
  EXPECT_EQ((*list)[1].owner_name, "Gamma");
  // The frame holds the decorations: at least as large as the client.
  EXPECT_GE((*list)[0].width, 320);
  EXPECT_GT((*list)[0].height, 240);

  // A minimised window leaves the list.
  XIconifyWindow(d, delta, DefaultScreen(d));
  XSync(d, False);
  for (int i = 0; i < 100; ++i) {
    list = platform->list_windows();
    if (list.ok() && list->size() == 1) break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ((*list)[0].owner_name, "Gamma");

  // Activating brings the minimised window back in front.
  ASSERT_TRUE(platform->activate_process(6666).ok());
  for (int i = 0; i < 100; ++i) {
    list = platform->list_windows();
    if (list.ok() && list->size() == 2 && (*list)[0].owner_name == "Delta") break;
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].owner_name, "Delta");
  for (int i = 0; i < 100 && platform->frontmost_app_name() != std::optional<std::string>("Delta"); ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>("Delta"));
  // It follows the window manager's active window there and back, asked again and again meanwhile.
  for (auto [pid, name] : {std::pair{5555, "Gamma"}, std::pair{6666, "Delta"}}) {
    ASSERT_TRUE(platform->activate_process(pid).ok());
    for (int i = 0; i < 100 && platform->frontmost_app_name() != std::optional<std::string>(name); ++i)
      std::this_thread::sleep_for(50ms);
    EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>(name));
    EXPECT_EQ(platform->frontmost_app_name(), std::optional<std::string>(name));
  }
  // A window that is gone names no application, though the active window still names it for a moment.
  XDestroyWindow(d, delta);
  XSync(d, False);
  for (int i = 0; i < 100 && platform->frontmost_app_name() == std::optional<std::string>("Delta"); ++i)
    std::this_thread::sleep_for(50ms);
  EXPECT_NE(platform->frontmost_app_name(), std::optional<std::string>("Delta"));

  XDestroyWindow(d, gamma);
  XDestroyWindow(d, panel);
  XSync(d, False);
  wm->kill();
  // Give the server a moment to drop the window manager's properties before the next test.
  std::this_thread::sleep_for(100ms);
}

// The window scan's own connection hears of the windows moved, hidden and restacked under the window manager, and of
// nothing else: the scan waits on its socket between lists instead of listing windows that stay as they are. The
// standing scan itself sends the moved window's new place well before its 10 s resend.
TEST_F(X11Test, TheWindowScanIsToldOfWindowsMovedOrHiddenAndOfNothingElse) {
  auto openbox = find_program("openbox");
  if (!openbox) GTEST_SKIP() << "openbox is not available";
  auto wm = start_openbox(d, server->name(), *openbox);
  ASSERT_TRUE(wm.ok()) << wm.error();
  std::shared_ptr<Platform> shared = make_x11_platform_for(server->name(), static_cast<int32_t>(getpid()));
  Window stage = make_window(d, 100, 100, 300, 200, 5555, "Stage");
  Window other = make_window(d, 500, 100, 300, 200, 6666, "Other");
  WindowListResult list = WindowList{};
  for (int i = 0; i < 100; ++i) {
    list = shared->list_windows();
    if (list.ok() && list->size() == 2 && (*list)[0].height > 200) break;  // managed and framed
    std::this_thread::sleep_for(50ms);
  }
  ASSERT_TRUE(list.ok());
  ASSERT_EQ(list->size(), 2u);
  const int socket = shared->window_change_socket();
  ASSERT_GE(socket, 0);
  // Told within the limit: what the socket brought is taken as it comes.
  auto told_within = [&](std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (shared->take_window_changes()) return true;
      pollfd p{socket, POLLIN, 0};
      (void)poll(&p, 1, 50);
    }
    return false;
  };
  // The manager settles the windows it just took; a list read after that is up to date.
  for (int i = 0; i < 20 && told_within(300ms); ++i) (void)shared->list_windows();
  (void)shared->list_windows();
  EXPECT_FALSE(told_within(300ms)) << "nothing changed since the list";
  const Atom unrelated = XInternAtom(d, "ZEPPIK_TEST_NOTE", False);
  unsigned long v = 1;
  XChangeProperty(d, DefaultRootWindow(d), unrelated, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&v), 1);
  XSync(d, False);
  EXPECT_FALSE(told_within(300ms)) << "a property of the root the list is not made of";
  XMoveWindow(d, stage, 140, 120);
  XSync(d, False);
  EXPECT_TRUE(told_within(3s)) << "a window moved";
  while (told_within(300ms)) {
  }
  XUnmapWindow(d, other);
  XSync(d, False);
  EXPECT_TRUE(told_within(3s)) << "a window hidden";
  while (told_within(300ms)) {
  }

  // The standing scan: once its 2 s pace is out it waits on the socket, and a move is told to it.
  auto ch = make_channel<WindowList>(8);
  WindowScanner scanner(shared, ch);
  auto first = ch->recv_for(5s);
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->size(), 1u);
  const float x_before = first->at(0).x;
  std::this_thread::sleep_for(2500ms);
  XMoveWindow(d, stage, 300, 120);
  XSync(d, False);
  auto moved = ch->recv_for(3s);
  ASSERT_TRUE(moved.has_value()) << "the moved window's list came only with the resend";
  ASSERT_EQ(moved->size(), 1u);
  EXPECT_GT(moved->at(0).x, x_before + 100);
  scanner.stop();

  XDestroyWindow(d, stage);
  XDestroyWindow(d, other);
  XSync(d, False);
  wm->kill();
  std::this_thread::sleep_for(100ms);
}

// A window hidden or closed under the character is told by the window manager's client list on the hooks'
// connection, which the interface thread's wait watches: the window scan can look again at once.
TEST_F(X11Test, AWindowHiddenOrClosedIsToldByTheWindowManager) {
  auto openbox = find_program("openbox");
  if (!openbox) GTEST_SKIP() << "openbox is not available";
  auto wm = start_openbox(d, server->name(), *openbox);
  ASSERT_TRUE(wm.ok()) << wm.error();
  auto told_within = [&](std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
      if (platform->take_window_list_change()) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  };
  (void)platform->take_window_list_change();  // opens the hooks' connection
  Window shown = make_window(d, 100, 100, 300, 200, 5555, "Stage");
  Window other = make_window(d, 500, 100, 300, 200, 6666, "Other");
  EXPECT_TRUE(told_within(5s)) << "two windows shown";
  while (told_within(300ms)) {
  }
  EXPECT_FALSE(platform->take_window_list_change()) << "nothing changed since the last call";
  for (const auto& [what, act] : {std::pair<const char*, int (*)(Display*, Window)>{"hidden", XUnmapWindow},
                                  std::pair<const char*, int (*)(Display*, Window)>{"closed", XDestroyWindow}}) {
    act(d, what == std::string("hidden") ? other : shown);
    XSync(d, False);
    EXPECT_TRUE(told_within(5s)) << "a window " << what;
  }
  XDestroyWindow(d, other);
  XSync(d, False);
  wm->kill();
  std::this_thread::sleep_for(100ms);
}

TEST_F(X11Test, ErrorsOfVanishedWindowsNeverEndTheProgram) {
  // The default handler (what GLFW leaves behind) ends the process on any error it sees.
  XSetErrorHandler(nullptr);
  Display* own = XOpenDisplay(server->name().c_str());
  ASSERT_NE(own, nullptr);
  x11::quiet_errors(own);
  const Window gone = 0x3ffff0;  // no such window
  EXPECT_TRUE(x11::cardinals(own, gone, x11::atom(own, "_NET_WM_PID")).empty());
  XWindowAttributes wa;
  EXPECT_EQ(XGetWindowAttributes(own, gone, &wa), 0);
  XSync(own, False);
  XCloseDisplay(own);

  // And through the platform: a window destroyed by its owner while the list is read.
  for (int round = 0; round < 20; ++round) {
    std::vector<Window> made;
    for (int i = 0; i < 20; ++i) made.push_back(make_window(d, i, i, 50, 50, 7000 + i, "Short", true));
    std::thread killer([&] {
      for (Window w : made) XDestroyWindow(d, w);
      XSync(d, False);
    });
    auto list = platform->list_windows();
    killer.join();
    EXPECT_TRUE(list.ok());
  }
}

// Reads `c`'s events until none are left, as the gated drains do; the number read.
int drain_through(x11::EventGate& gate, Display* c) {
  int n = 0;
  gate.reading(c);
  while (XPending(c) > 0) {
    XEvent e;
    XNextEvent(c, &e);
    ++n;
  }
  return n;
}

// The gate of a connection that is only drained: nothing to read while nothing came; an event another client
// caused shows on the socket; and an event that arrived while the connection's own request waited for its reply,
// which leaves the socket empty, is not missed.
TEST_F(X11Test, AGatedDrainReadsOnlyWhenEventsMayHaveCome) {
  Display* own = XOpenDisplay(server->name().c_str());
  ASSERT_NE(own, nullptr);
  const Window w = make_window(own, 0, 0, 40, 40, 0, nullptr, false);
  XSelectInput(own, w, PropertyChangeMask);
  XSync(own, False);
  x11::EventGate gate;
  EXPECT_TRUE(gate.may_hold_events(own));  // never read yet
  drain_through(gate, own);
  EXPECT_FALSE(gate.may_hold_events(own));

  // Another client changes the window: the event comes on the socket.
  const Atom prop = XInternAtom(d, "ZEPPIK_GATE_TEST", False);
  const long one = 1;
  XChangeProperty(d, w, prop, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
  XSync(d, False);
  bool seen = false;
  for (int i = 0; i < 200 && !seen; ++i) {
    seen = gate.may_hold_events(own);
    if (!seen) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(drain_through(gate, own), 1);
  EXPECT_FALSE(gate.may_hold_events(own));

  // The connection changes the window itself and waits for a reply: the event is read with the reply, and the
  // socket has nothing left.
  XChangeProperty(own, w, prop, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&one), 1);
  XSync(own, False);
  pollfd socket{ConnectionNumber(own), POLLIN, 0};
  EXPECT_EQ(::poll(&socket, 1, 0), 0);
  EXPECT_TRUE(gate.may_hold_events(own));
  EXPECT_EQ(drain_through(gate, own), 1);
  EXPECT_FALSE(gate.may_hold_events(own));

  // Another connection counts as never read.
  EXPECT_TRUE(gate.may_hold_events(d));
  XCloseDisplay(own);
}

// The shell's wait: a wake-up from another thread ends it; an event another client causes is handled in it; and
// so is one that came in while the program's own request waited for its reply (nothing left on the socket, so a
// wait on the socket alone would sleep its whole time and handle nothing).
// Bytes on another connection's socket end the wait at once, and the wait says so; with none, it lasts its time
// and says nothing came.
TEST_F(X11Test, TheEventWaitEndsWhenAnotherConnectionHasSomethingToRead) {
  GLFWwindow* win = hidden_glfw_window("socket");
  ASSERT_NE(win, nullptr);
  Display* other = XOpenDisplay(DisplayString(d));
  ASSERT_NE(other, nullptr);
  // The other connection hears of changes to a window's properties.
  const Window w = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(other, w, PropertyChangeMask);
  XSync(other, False);
  {
    native::EventWait wait;
    wait.wait(0.05);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(wait.wait(0.3, ConnectionNumber(other)));
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 250ms) << "the wait ended with nothing to read";

    const Atom a = XInternAtom(d, "ZEPPIK_TEST_PROPERTY", False);
    const unsigned char one = 1;
    XChangeProperty(d, w, a, XA_INTEGER, 8, PropModeReplace, &one, 1);
    XSync(d, False);
    t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait.wait(5, ConnectionNumber(other)));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 4s) << "the other connection's event did not end the wait";
    // Its owner reads it; then the wait lasts again.
    while (XPending(other) > 0) {
      XEvent e;
      XNextEvent(other, &e);
    }
    EXPECT_FALSE(wait.wait(0.1, ConnectionNumber(other)));
  }
  XDestroyWindow(other, w);
  XCloseDisplay(other);
  glfwDestroyWindow(win);
  glfwTerminate();
}

TEST_F(X11Test, TheEventWaitEndsOnAWakeUpAndHandlesEveryEventThatCame) {
  GLFWwindow* win = hidden_glfw_window("wait");
  ASSERT_NE(win, nullptr);
  static int width = 0;
  width = 0;
  glfwSetWindowSizeCallback(win, [](GLFWwindow*, int w, int) { width = w; });
  const Window xw = glfwGetX11Window(win);
  {
    native::EventWait wait;
    wait.wait(0.05);  // the first look reads what window creation left

    const auto t0 = std::chrono::steady_clock::now();
    std::thread waker([&] {
      std::this_thread::sleep_for(50ms);
      wait.wake();
    });
    wait.wait(5);
    waker.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 4s) << "the wake-up did not end the wait";
    wait.wake();
    const auto t1 = std::chrono::steady_clock::now();
    wait.wait(5);
    EXPECT_LT(std::chrono::steady_clock::now() - t1, 4s) << "a wake-up before the wait did not end it";

    // Resized by another client: GLFW hears of it during the wait.
    XResizeWindow(d, xw, 260, 100);
    XSync(d, False);
    for (int i = 0; i < 20 && width != 260; ++i) wait.wait(1);
    EXPECT_EQ(width, 260);

    // Resized by the program itself, with a round trip after it.
    Display* gl = glfwGetX11Display();
    XResizeWindow(gl, xw, 310, 100);
    XSync(gl, False);
    wait.wait(3);
    EXPECT_EQ(width, 310);
  }
  glfwDestroyWindow(win);
  glfwTerminate();
}

std::vector<Atom> wm_state_of(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long n, after;
  unsigned char* data = nullptr;
  std::vector<Atom> out;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format, &n,
                         &after, &data) == Success &&
      data) {
    auto* v = reinterpret_cast<unsigned long*>(data);
    out.assign(v, v + n);
    XFree(data);
  }
  return out;
}

TEST_F(X11Test, NativeWindowSettings) {
  GLFWwindow* win = hidden_glfw_window("native");
  ASSERT_NE(win, nullptr);
  uint64_t id = native::x11_window_id(win);
  ASSERT_NE(id, 0u);
  Window w = static_cast<Window>(id);

  // Requests go out on GLFW's own connection; a round trip there makes them visible on ours.
  auto settle = [] { XSync(glfwGetX11Display(), False); };
  ASSERT_TRUE(native::set_click_through(win, true).ok());
  settle();
  int count = -1, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(d, w, ShapeInput, &count, &ordering);
  if (rects) XFree(rects);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(native::set_click_through(win, false).ok());
  settle();
  rects = XShapeGetRectangles(d, w, ShapeInput, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].width, 200);
  EXPECT_EQ(rects[0].height, 100);
  XFree(rects);

  // Not mapped: the states are written into the property for the window manager to read.
  Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
  Atom skip_taskbar = XInternAtom(d, "_NET_WM_STATE_SKIP_TASKBAR", False);
  Atom skip_pager = XInternAtom(d, "_NET_WM_STATE_SKIP_PAGER", False);
  ASSERT_TRUE(native::set_always_on_top(win, true).ok());
  ASSERT_TRUE(native::set_skip_taskbar(win, true).ok());
  settle();
  auto st = wm_state_of(d, w);
  EXPECT_NE(std::find(st.begin(), st.end(), above), st.end());
  EXPECT_NE(std::find(st.begin(), st.end(), skip_taskbar), st.end());
  EXPECT_NE(std::find(st.begin(), st.end(), skip_pager), st.end());
  ASSERT_TRUE(native::set_window_level(win, native::WindowLevel::normal).ok());
  settle();
  st = wm_state_of(d, w);
  EXPECT_EQ(std::find(st.begin(), st.end(), above), st.end());
  EXPECT_NE(std::find(st.begin(), st.end(), skip_taskbar), st.end());

  // A window that must not take the keyboard says so twice: a user time of 0 for EWMH managers and the ICCCM
  // input hint for those that read only that; the state GLFW put in the hints stays.
  XWMHints* before = XGetWMHints(d, w);
  const bool had_state = before && (before->flags & StateHint);
  if (before) XFree(before);
  ASSERT_TRUE(native::set_no_focus_on_map(win).ok());
  settle();
  XWMHints* hints = XGetWMHints(d, w);
  ASSERT_NE(hints, nullptr);
  EXPECT_TRUE(hints->flags & InputHint);
  EXPECT_FALSE(hints->input);
  EXPECT_EQ(static_cast<bool>(hints->flags & StateHint), had_state);
  XFree(hints);
  EXPECT_EQ(x11::cardinals(d, w, XInternAtom(d, "_NET_WM_USER_TIME", False)), (std::vector<long>{0}));

  EXPECT_FALSE(native::set_click_through(nullptr, true).ok());
  EXPECT_EQ(native::x11_window_id(nullptr), 0u);
  glfwDestroyWindow(win);
  glfwTerminate();
}

}  // namespace
