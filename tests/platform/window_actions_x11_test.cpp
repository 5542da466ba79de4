// Other programs' windows moved, raised, minimised and closed for real: X clients of this test under a private
// Xvfb with openbox as the window manager (skipped when either is not installed).
// gtest before Xlib, whose macros (None, Bool, Status) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/process.h"
#include "platform/window_moves.h"
#include "platform/x11/x11_platform.h"
#include "support/xvfb.h"

extern char** environ;

using namespace zeppik;
using namespace std::chrono_literals;

namespace {

// Registered during static initialisation, so gtest owns the environment and sets it up before any
// suite starts. SetUpTestSuite relies on that when it reads display_.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new zeppik::testing_support::XvfbEnvironment);

// Windows of the test must claim a foreign process id, because the platform leaves windows
// carrying its own program's id out of the list.
constexpr long kOtherPid = 4000;

// Starts a program found through PATH with its output discarded, and returns its process id, or 0
// when it could not be started. The caller has to end the child.
pid_t spawn_quiet(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // posix_spawnp takes non-const char pointers, so they point into this copy. It must stay
  // unchanged and alive until the spawn returns.
  std::vector<std::string> copy = argv;
  for (auto& a : copy) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The value of pid is unspecified after a failed spawn, so it is put back to 0.
  if (posix_spawnp(&pid, copy[0].c_str(), &fa, nullptr, args.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

class WindowActions : public ::testing::Test {
 protected:
  // Runs once for the suite. Each early return leaves ready false, and SetUp then skips every test
  // instead of failing it.
  static void SetUpTestSuite() {
    const auto& name = zeppik::testing_support::XvfbEnvironment::display_;
    if (name.empty() || !find_program("openbox")) return;
    wm = spawn_quiet({"openbox", "--sm-disable"});
    // The window manager is up once it names its check window on the root.
    Display* d = XOpenDisplay(name.c_str());
    if (!d) return;
    Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    // Waits at most 200 times 50 ms, about 10 seconds, and stops as soon as the property is there.
    for (int i = 0; i < 200 && !ready; ++i) {
      Atom type;
      int format;
      unsigned long n, after;
      unsigned char* data = nullptr;
      // The call also returns Success when the property does not exist, so only a non-null data
      // pointer tells that there is something to read and free.
      if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &n, &after,
                             &data) == Success && data) {
        ready = n == 1;
        XFree(data);
      }
      if (!ready) std::this_thread::sleep_for(50ms);
    }
    XCloseDisplay(d);
    // Its check window comes before it manages windows: a moment to settle.
    std::this_thread::sleep_for(500ms);
  }
  static void TearDownTestSuite() { zeppik::testing_support::end_child(wm); }
  void SetUp() override {
    if (!ready) GTEST_SKIP() << "no Xvfb or no openbox";
    d = XOpenDisplay(zeppik::testing_support::XvfbEnvironment::display_.c_str());
    ASSERT_NE(d, nullptr);
    platform = make_x11_platform_for("", static_cast<int32_t>(getpid()));
  }
  void TearDown() override {
    // TearDown also runs after a skipped SetUp; made is then empty and d null, so no X call is
    // made.
    for (Window w : made) XDestroyWindow(d, w);
    if (d) XCloseDisplay(d);
  }

  // Makes and maps a window that looks like another program's. All properties are set before
  // mapping, since the window manager reads them when it takes the window over. It returns before
  // the window manager has necessarily finished, so tests wait with entry().
  Window client(int x, int y, const char* cls, long pid = kOtherPid) {
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), x, y, 300, 200, 0, 0, 0xffffff);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits; a 32-bit
    // variable here would be read past its end.
    unsigned long v = static_cast<unsigned long>(pid);
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&v), 1);
    XClassHint hint;
    std::string instance = cls;
    hint.res_name = instance.data();
    hint.res_class = const_cast<char*>(cls);
    XSetClassHint(d, w, &hint);
    // Announcing WM_DELETE_WINDOW makes a close arrive as a message the test can see. The tests
    // never act on it, so the window lives until TearDown.
    Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &del, 1);
    XSizeHints sh{};
    // Marks the position as chosen by the user, so that the window manager keeps it rather than
    // placing the window itself.
    sh.flags = USPosition | PPosition;
    sh.x = x;
    sh.y = y;
    XSetWMNormalHints(d, w, &sh);
    XMapWindow(d, w);
    XSync(d, False);
    made.push_back(w);
    return w;
  }

  // The list entry of the application once the window manager shows it.
  std::optional<WindowInfo> entry(const std::string& owner, int tries = 250) {
    // With the default of 250 tries 20 ms apart this waits about 5 seconds. A failed listing
    // counts as one more try, and running out gives an empty optional.
    for (int i = 0; i < tries; ++i) {
      auto l = platform->list_windows();
      if (l)
        for (const auto& w : *l)
          if (w.owner_name == owner) return w;
      std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
  }

  // One snapshot without waiting, front to back. A failed listing gives an empty vector, so
  // callers check for that before they use front().
  std::vector<std::string> owners() {
    std::vector<std::string> out;
    auto l = platform->list_windows();
    if (l)
      for (const auto& w : *l) out.push_back(w.owner_name);
    return out;
  }

  static inline pid_t wm = 0;
  static inline bool ready = false;
  Display* d = nullptr;
  std::unique_ptr<Platform> platform;
  // In order of creation, so a test can reach its second window as made[1].
  std::vector<Window> made;
};

TEST_F(WindowActions, MoveAndReadBack) {
  client(100, 100, "Mover");
  auto e = entry("Mover");
  ASSERT_TRUE(e.has_value());
  auto h = platform->find_window(*e);
  ASSERT_TRUE(h.ok()) << h.error();
  // No size is given, so only the position changes. The last argument asks for the move to be
  // confirmed, which lets the next line read the new place.
  ASSERT_TRUE(platform->move_window(*h, {500, 320}, std::nullopt, true).ok());
  auto after = entry("Mover");
  ASSERT_TRUE(after.has_value());
  EXPECT_NEAR(after->x, 500, 1);
  EXPECT_NEAR(after->y, 320, 1);
  // The list entry from before the move still names that same window: a window is found by its id, never by the
  // place it stood at.
  auto again = platform->find_window(*e);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(again->id, h->id);
  // Moved and resized.
  ASSERT_TRUE(platform->move_window(*h, {40, 60}, PointF{400, 300}, true).ok());
  after = entry("Mover");
  EXPECT_NEAR(after->x, 40, 1);
  EXPECT_NEAR(after->width, 400, 1);
  EXPECT_NEAR(after->height, 300, 1);
  // Numbers that are no place are refused before anything is sent.
  EXPECT_FALSE(platform->move_window(*h, {NAN, 1}, std::nullopt, false).ok());
}

TEST_F(WindowActions, EasedMoveEndsOnTheTarget) {
  client(200, 200, "Easer");
  auto e = entry("Easer");
  ASSERT_TRUE(e.has_value());
  int pauses = 0;
  auto r = ease_window_move(*platform, *e, 300, -100, [&](std::chrono::milliseconds ms) {
    ++pauses;
    std::this_thread::sleep_for(ms);
  });
  ASSERT_TRUE(r.ok()) << r.error();
  // Pauses fall between steps, so there is one fewer than there are steps.
  EXPECT_EQ(pauses, ease_out_steps(300, -100) - 1);
  auto after = entry("Easer");
  // The target is counted from the rounded start in the entry taken before the move, not from
  // wherever the window was at the last step.
  EXPECT_NEAR(after->x, std::round(e->x) + 300, 1);
  EXPECT_NEAR(after->y, std::round(e->y) - 100, 1);
}

TEST_F(WindowActions, AMoveTheWindowManagerIgnoresIsAFailure) {
  // The window manager keeps a full-screen window where it is.
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, 0xffffff);
  // The state is set before mapping, so the window starts out full-screen. client() maps at once,
  // which is why this window is built by hand.
  Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&full), 1);
  unsigned long v = kOtherPid;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&v), 1);
  XClassHint hint;
  std::string name = "Pinned";
  hint.res_name = name.data();
  hint.res_class = name.data();
  XSetClassHint(d, w, &hint);
  XMapWindow(d, w);
  XSync(d, False);
  made.push_back(w);
  auto e = entry("Pinned");
  ASSERT_TRUE(e.has_value());
  // The first entry may show the window before the full-screen state has taken effect, so it is
  // read again after a pause.
  std::this_thread::sleep_for(200ms);
  e = entry("Pinned");
  auto h = platform->find_window(*e);
  ASSERT_TRUE(h.ok()) << h.error();
  auto r = platform->move_window(*h, {600, 400}, std::nullopt, true);
  ASSERT_FALSE(r.ok()) << "moved to " << entry("Pinned")->x << "," << entry("Pinned")->y;
  EXPECT_EQ(r.error(), "the window didn't move");
}

TEST_F(WindowActions, RaiseMinimiseAndClose) {
  client(100, 100, "Back");
  client(150, 150, "Front");
  ASSERT_TRUE(entry("Back") && entry("Front"));
  std::this_thread::sleep_for(200ms);
  auto back = entry("Back");
  auto h = platform->find_window(*back);
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(platform->act_on_window(*h, WindowAction::raise).ok());
  bool raised = false;
  // Success only means the request went out; the new stacking order shows up later. Polls for up
  // to a second.
  for (int i = 0; i < 50 && !raised; ++i) {
    auto o = owners();
    raised = !o.empty() && o.front() == "Back";
    if (!raised) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(raised) << "front to back: " << ::testing::PrintToString(owners());

  ASSERT_TRUE(platform->act_on_window(*h, WindowAction::minimise).ok());
  bool minimised = false;
  for (int i = 0; i < 50 && !minimised; ++i) {
    auto o = owners();
    // A minimised window drops out of the list, so its absence is the sign to wait for.
    minimised = std::find(o.begin(), o.end(), "Back") == o.end();
    if (!minimised) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(minimised);

  // Closing asks the client (WM_DELETE_WINDOW through the window manager).
  auto front = entry("Front");
  auto hf = platform->find_window(*front);
  ASSERT_TRUE(hf.ok());
  XSelectInput(d, made[1], StructureNotifyMask);
  ASSERT_TRUE(platform->act_on_window(*hf, WindowAction::close).ok());
  bool asked = false;
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  for (int i = 0; i < 100 && !asked; ++i) {
    // XNextEvent blocks on an empty queue, so XPending guards each call and the outer loop keeps
    // its limit of about 2 seconds.
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      // WM_PROTOCOLS carries several kinds of message; the first data item tells which one this
      // is.
      if (ev.type == ClientMessage && ev.xclient.message_type == protocols &&
          static_cast<Atom>(ev.xclient.data.l[0]) == XInternAtom(d, "WM_DELETE_WINDOW", False))
        asked = true;
    }
    if (!asked) std::this_thread::sleep_for(20ms);
  }
  EXPECT_TRUE(asked);
}

TEST_F(WindowActions, ThisProgramIsNeverClosedOrQuit) {
  EXPECT_EQ(platform->quit_app(static_cast<int32_t>(getpid())).error(), "kept");
  EXPECT_FALSE(platform->quit_app(1).ok());
  // This window carries the real process id of the test, unlike those made with the default.
  Window own = client(300, 300, "Own", getpid());
  // Its window is left out of the list, and a handle to it is refused.
  std::this_thread::sleep_for(300ms);
  auto o = owners();
  EXPECT_EQ(std::find(o.begin(), o.end(), "Own"), o.end());
  // The handle is built by hand because the list never offers this window. Its info is empty, so
  // only the window id can lead to the refusal.
  EXPECT_EQ(platform->act_on_window(WindowHandle{own, {}}, WindowAction::close).error(), "kept");
}

TEST_F(WindowActions, QuittingAnAppClosesItsWindows) {
  // The process id 4100 is just a property on both windows; quitting has to find them by it and
  // ask each one to close.
  client(100, 400, "Quitter", 4100);
  client(500, 400, "Quitter", 4100);
  for (Window w : made) XSelectInput(d, w, StructureNotifyMask);
  ASSERT_TRUE(entry("Quitter"));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(platform->quit_app(4100).ok());
  int asked = 0;
  const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
  for (int i = 0; i < 100 && asked < 2; ++i) {
    while (XPending(d)) {
      XEvent ev;
      XNextEvent(d, &ev);
      if (ev.type == ClientMessage && ev.xclient.message_type == protocols) ++asked;
    }
    if (asked < 2) std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(asked, 2);
  // No window of this test carries 4999, so there is nothing to quit.
  EXPECT_EQ(platform->quit_app(4999).error(), "not found");
}

}  // namespace
