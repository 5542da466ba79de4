// The keys from anywhere through the desktop portal, asked for real over a private session bus of the test's own,
// where a stand-in portal (portal_stand_in.py, its path given by the build) answers as the desktop's would. The
// hooks' twin goes through the program's own X connection under Xvfb, with the session told it is Wayland's.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/shortcut_portal.h"
#include "platform/x11/hooks.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace zeppik {
namespace {

using zeppik::testing::PrivateBus;
using zeppik::testing::ScopedEnv;
using zeppik::testing::TempDir;
using State = ShortcutPortal::State;
using zeppik::testing_support::XvfbEnvironment;

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

const std::vector<PortalShortcut> kKeys = {{"hide-show", "Show or hide Zeppik", "CTRL+ALT+w"},
                                           {"mute", "Mute or unmute Zeppik", "CTRL+ALT+m"}};

// The system's Python, which has the GObject bindings from Debian's python3-gi (another python3 first in PATH may not).
std::string python() { return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3"; }

// The stand-in portal on the bus, with its lines on standard output collected as they come.
class StandIn {
 public:
  StandIn(const std::string& bus, std::vector<std::string> args) {
    std::vector<std::string> argv = {python(), ZEPPIK_PORTAL_STAND_IN};
    argv.insert(argv.end(), args.begin(), args.end());
    ChildProcess::SpawnOptions o;
    o.out = Stream::capture;
    o.keep_output = true;
    o.extra_env = {"DBUS_SESSION_BUS_ADDRESS=" + bus};
    auto child = ChildProcess::spawn(argv, o);
    if (!child) return;
    child_ = std::move(child.value());
    ready_ = wait_for_line("ready");
  }
  bool ready() const { return ready_; }
  // Waits (five seconds at most, unless told) until the stand-in wrote a line starting with `start`.
  bool wait_for_line(const std::string& start, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (has_line(start)) return true;
      pollfd p{child_.output_fd(), POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char buf[512];
        const ssize_t n = ::read(child_.output_fd(), buf, sizeof buf);
        if (n <= 0) return has_line(start);
        out_.append(buf, static_cast<std::size_t>(n));
      }
    }
    return has_line(start);
  }
  bool has_line(const std::string& start) const {
    return out_.rfind(start, 0) == 0 || out_.find("\n" + start) != std::string::npos;
  }
  const std::string& out() const { return out_; }
  void signal(int sig) { ::kill(child_.pid(), sig); }

 private:
  ChildProcess child_;
  std::string out_;
  bool ready_ = false;
};

// Pumps the portal until `done` holds or five seconds pass, waiting on its socket between pumps.
template <class Done>
bool pump_until(ShortcutPortal& portal, Done done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end) {
    portal.pump();
    if (done()) return true;
    pollfd p{portal.socket(), POLLIN, 0};
    if (p.fd >= 0) ::poll(&p, 1, 50);
    else ::poll(nullptr, 0, 50);
  }
  return done();
}

class PortalShortcuts : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!find_program("dbus-daemon") || !find_program("python3")) GTEST_SKIP() << "dbus-daemon or python3 missing";
    if (std::system((python() + " -c 'from gi.repository import Gio' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "python3's GObject bindings (python3-gi) are missing";
    bus = std::make_unique<PrivateBus>(tmp.path());
    ASSERT_FALSE(bus->address().empty()) << "the private bus did not start";
  }
  TempDir tmp;
  std::unique_ptr<PrivateBus> bus;
};

TEST_F(PortalShortcuts, BoundThroughTheDesktopAndEachActivationTaken) {
  StandIn portal_service(bus->address(), {});
  ASSERT_TRUE(portal_service.ready()) << portal_service.out();
  ShortcutPortal portal(bus->address());
  portal.start(kKeys);
  ASSERT_TRUE(pump_until(portal, [&] { return portal.state() == State::bound; }))
      << "state " << static_cast<int>(portal.state()) << ": " << portal.why_not() << "\n" << portal_service.out();
  EXPECT_TRUE(portal_service.wait_for_line("bind hide-show CTRL+ALT+w Show or hide Zeppik")) << portal_service.out();
  EXPECT_TRUE(portal_service.wait_for_line("bind mute CTRL+ALT+m Mute or unmute Zeppik")) << portal_service.out();
  EXPECT_TRUE(portal.take_activations().empty());

  portal_service.signal(SIGUSR2);
  ASSERT_TRUE(portal_service.wait_for_line("activated mute"));
  std::vector<std::string> got;
  ASSERT_TRUE(pump_until(portal, [&] {
    for (auto& id : portal.take_activations()) got.push_back(id);
    return !got.empty();
  }));
  EXPECT_EQ(got, std::vector<std::string>{"mute"});
  portal_service.signal(SIGUSR1);
  ASSERT_TRUE(portal_service.wait_for_line("activated hide-show"));
  got.clear();
  ASSERT_TRUE(pump_until(portal, [&] {
    for (auto& id : portal.take_activations()) got.push_back(id);
    return !got.empty();
  }));
  EXPECT_EQ(got, std::vector<std::string>{"hide-show"});
}

// What the desktop answers decides whether the portal is used; none of these blocks or ends the program.
TEST_F(PortalShortcuts, EachAnswerOfTheDesktopGivesItsState) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // the stand-in's; empty name: no portal on the bus at all
    bool portal_on_bus;
    State expected;
    const char* why_part;
  };
  const std::vector<Case> cases = {
      {"no portal on the bus", {}, false, State::unavailable, "no shortcuts portal"},
      {"a portal without the interface", {"--version", "0"}, true, State::unavailable, "no shortcuts portal"},
      {"the user turns them down", {"--refuse"}, true, State::refused, "turned down"},
      {"answers on other request objects", {"--answer-elsewhere"}, true, State::bound, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<StandIn> service;
    if (c.portal_on_bus) {
      service = std::make_unique<StandIn>(bus->address(), c.args);
      ASSERT_TRUE(service->ready());
    }
    ShortcutPortal portal(bus->address());
    portal.start(kKeys);
    EXPECT_TRUE(pump_until(portal, [&] { return portal.state() == c.expected; }))
        << "state " << static_cast<int>(portal.state()) << ": " << portal.why_not();
    EXPECT_NE(portal.why_not().find(c.why_part), std::string::npos) << portal.why_not();
  }
}

TEST(PortalShortcutsWithoutABus, NoBusMeansNotUsed) {
  TempDir tmp;
  ScopedEnv env;
  env.unset("DBUS_SESSION_BUS_ADDRESS");
  env.set("XDG_RUNTIME_DIR", tmp.path().string());
  ShortcutPortal portal;
  portal.start(kKeys);
  EXPECT_EQ(portal.state(), State::unavailable);
  EXPECT_EQ(portal.why_not(), "no session bus");
  EXPECT_EQ(portal.socket(), -1);
}

// The program's own hooks: under a Wayland session they bind the keys through the portal as well as grabbing them,
// an activation comes out as the key press, and the descriptor they give to wait on wakes for the portal too.
TEST_F(PortalShortcuts, TheHooksOfAWaylandSessionTakeThePortalsPresses) {
  if (XvfbEnvironment::display_.empty()) GTEST_SKIP() << "no Xvfb";
  StandIn portal_service(bus->address(), {});
  ASSERT_TRUE(portal_service.ready());
  ScopedEnv env;
  env.set("DBUS_SESSION_BUS_ADDRESS", bus->address());
  env.set("WAYLAND_DISPLAY", "wayland-9");
  x11::DesktopHooks hooks(XvfbEnvironment::display_);
  ASSERT_TRUE(hooks.grab_hot_keys());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (hooks.portal().state() != State::bound && std::chrono::steady_clock::now() < end) {
    EXPECT_TRUE(hooks.take_hot_key_presses().empty());
    ::poll(nullptr, 0, 20);
  }
  ASSERT_EQ(hooks.portal().state(), State::bound) << hooks.portal().why_not();

  const int wait_on = hooks.socket();
  ASSERT_GE(wait_on, 0);
  portal_service.signal(SIGUSR1);
  ASSERT_TRUE(portal_service.wait_for_line("activated hide-show"));
  pollfd p{wait_on, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 5000), 1) << "the activation did not wake the wait";
  std::vector<HotKey> keys;
  for (int i = 0; i < 100 && keys.empty(); ++i) {
    keys = hooks.take_hot_key_presses();
    if (keys.empty()) ::poll(nullptr, 0, 20);
  }
  EXPECT_EQ(keys, std::vector<HotKey>{HotKey::hide_show});
}

// Under X11 alone the grab is enough: no portal is asked.
TEST_F(PortalShortcuts, TheHooksOfAnX11SessionLeaveThePortalAlone) {
  if (XvfbEnvironment::display_.empty()) GTEST_SKIP() << "no Xvfb";
  StandIn portal_service(bus->address(), {});
  ASSERT_TRUE(portal_service.ready());
  ScopedEnv env;
  env.set("DBUS_SESSION_BUS_ADDRESS", bus->address());
  env.unset("WAYLAND_DISPLAY");
  env.set("XDG_SESSION_TYPE", "x11");
  x11::DesktopHooks hooks(XvfbEnvironment::display_);
  ASSERT_TRUE(hooks.grab_hot_keys());
  for (int i = 0; i < 10; ++i) (void)hooks.take_hot_key_presses();
  EXPECT_EQ(hooks.portal().state(), State::idle);
  EXPECT_FALSE(portal_service.wait_for_line("session", std::chrono::milliseconds(500))) << portal_service.out();
}

// A tool that loads its own keyboard map moves the keys' codes: the hooks take Ctrl+Alt+W and Ctrl+Alt+M again on
// their new codes, and the code the W had before means nothing to them now.
TEST(HotKeysAfterAMapChange, TheKeysAreTakenAgainOnTheirNewCodes) {
  if (XvfbEnvironment::display_.empty()) GTEST_SKIP() << "no Xvfb";
  if (!find_program("setxkbmap") || !find_program("xdotool")) GTEST_SKIP() << "setxkbmap or xdotool missing";
  ScopedEnv env;
  env.unset("WAYLAND_DISPLAY");
  env.set("XDG_SESSION_TYPE", "x11");
  env.set("DISPLAY", XvfbEnvironment::display_);
  auto tool = [](std::vector<std::string> argv) {
    RunOptions o;
    o.timeout = std::chrono::milliseconds(5000);
    auto r = run_process(argv, o);
    return r && r->exit_code == 0;
  };
  ASSERT_TRUE(tool({"setxkbmap", "-layout", "us"}));
  x11::DesktopHooks hooks(XvfbEnvironment::display_);
  ASSERT_TRUE(hooks.grab_hot_keys());
  ASSERT_TRUE(hooks.grab_hot_keys()->empty()) << "another program holds the keys";
  auto presses_after = [&](const std::string& keys) {
    (void)hooks.take_hot_key_presses();
    EXPECT_TRUE(tool({"xdotool", "key", "--delay", "40", keys}));
    std::vector<HotKey> got;
    for (int i = 0; i < 25; ++i) {
      for (HotKey k : hooks.take_hot_key_presses()) got.push_back(k);
      ::poll(nullptr, 0, 20);
    }
    return got;
  };
  EXPECT_EQ(presses_after("ctrl+alt+w"), std::vector<HotKey>{HotKey::hide_show});
  // The W was on keycode 25 in the US map; in Dvorak it sits on 59 (the US comma), 25 being the comma now.
  for (const char* layout : {"dvorak", "us"}) {
    SCOPED_TRACE(layout);
    ASSERT_TRUE(layout == std::string("us") ? tool({"setxkbmap", "-layout", "us"})
                                            : tool({"setxkbmap", "-layout", "us", "-variant", "dvorak"}));
    for (int i = 0; i < 10; ++i) {
      (void)hooks.take_hot_key_presses();
      ::poll(nullptr, 0, 20);
    }
    EXPECT_EQ(presses_after("ctrl+alt+w"), std::vector<HotKey>{HotKey::hide_show});
    EXPECT_EQ(presses_after("ctrl+alt+m"), std::vector<HotKey>{HotKey::mute});
    EXPECT_TRUE(presses_after("ctrl+alt+comma").empty());
  }
}

}  // namespace
}  // namespace zeppik
