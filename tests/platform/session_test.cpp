// What the character may do on a desktop, decided from what its window manager reports and from where the
// character's window was seen after it was moved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/session.h"
#include "tests/fakes/fake_platform.h"

namespace zeppik {
namespace {

// The lists differ in their last entry alone, so the above state is what changes the answers
// between rows that use one or the other.
const std::vector<std::string> kWithAbove{"_NET_SUPPORTED", "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"};
const std::vector<std::string> kWithoutAbove{"_NET_SUPPORTED", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"};

struct Case {
  const char* what;
  SessionReport report;
  // Three answers: true when the window was seen where it was put, false when it was not, and
  // nullopt while that is still unchecked.
  std::optional<bool> moved;
  SessionAbilities want;
};

TEST(SessionAbilities, FromTheManagerAndTheMoveCheck) {
  // The first wanted flag is lost only when the move check says false; unchecked counts as able.
  // The second needs the above state, or no manager at all. The third holds in all the plain X11
  // rows, but in a Wayland session it needs both the above state and a move already seen: mutter
  // gets {true, true, false} while unchecked and three times true afterwards.
  const Case cases[] = {
      {"openbox on X11", {"x11", false, true, "Openbox", kWithAbove}, true, {true, true, true}},
      {"openbox on X11, not checked yet", {"x11", false, true, "Openbox", kWithAbove}, std::nullopt, {true, true, true}},
      {"bare X server, no manager", {"", false, false, "", {}}, true, {true, true, true}},
      {"X11 manager without the above state", {"x11", false, true, "twm-ish", kWithoutAbove}, true, {true, false, true}},
      {"X11 manager that did not move the window", {"x11", false, true, "odd", kWithAbove}, false, {false, true, true}},
      {"mutter through XWayland", {"wayland", true, true, "GNOME Shell", kWithAbove}, true, {true, true, true}},
      {"mutter before the move is seen", {"wayland", true, true, "GNOME Shell", kWithAbove}, std::nullopt,
       {true, true, false}},
      {"sway through XWayland", {"wayland", true, true, "wlroots wm", kWithoutAbove}, false, {false, false, false}},
      {"a compositor that moves but keeps nothing above", {"wayland", true, true, "x", kWithoutAbove}, true,
       {true, false, false}},
      {"a compositor that keeps above but centres windows", {"wayland", true, true, "y", kWithAbove}, false,
       {false, true, false}},
      {"WAYLAND_DISPLAY without a session type", {"", true, true, "GNOME Shell", kWithAbove}, false,
       {false, true, false}},
      {"a Wayland session type alone", {"wayland", false, true, "GNOME Shell", kWithAbove}, false,
       {false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decide_session_abilities(c.report, c.moved), c.want);
  }
}

TEST(SessionReport, TheEnvironmentTellsTheSessionType) {
  // A null pointer leaves the variable unset, while "" sets it to an empty text. The fourth row
  // shows that an empty WAYLAND_DISPLAY counts as none.
  struct Env {
    const char* type;
    const char* wayland;
    bool through_xwayland;
  };
  const Env envs[] = {{"x11", nullptr, false}, {"wayland", "wayland-0", true}, {nullptr, "wayland-1", true},
                      {"x11", "", false},      {"tty", nullptr, false}};
  for (const Env& e : envs) {
    SCOPED_TRACE(std::string(e.type ? e.type : "(unset)") + " / " + (e.wayland ? e.wayland : "(unset)"));
    // The environment belongs to the whole process, so each round sets or removes both variables;
    // otherwise a value from the row before would leak into this one.
    if (e.type) setenv("XDG_SESSION_TYPE", e.type, 1);
    else unsetenv("XDG_SESSION_TYPE");
    if (e.wayland) setenv("WAYLAND_DISPLAY", e.wayland, 1);
    else unsetenv("WAYLAND_DISPLAY");
    SessionReport r;
    read_session_environment(r);
    EXPECT_EQ(r.session_type, e.type ? e.type : "");
    EXPECT_EQ(through_xwayland(r), e.through_xwayland);
  }
  // Both are left unset, not restored, so later tests in this process start without them.
  unsetenv("XDG_SESSION_TYPE");
  unsetenv("WAYLAND_DISPLAY");
}

TEST(SessionReport, TheFakeDesktopScriptsTheAnswer) {
  fakes::FakePlatform p;
  p.session = SessionReport{"wayland", true, true, "wlroots wm", kWithoutAbove};
  auto r = p.session_report();
  ASSERT_TRUE(r.ok());
  // Names are compared whole: the list holds _NET_WM_STATE and another state that begins with it,
  // and neither may pass for the above state.
  EXPECT_FALSE(manager_supports(*r, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(manager_supports(*r, "_NET_WM_STATE"));
  EXPECT_EQ(p.session_reports, 1);
  // The same field can hold an error, which the fake then hands out in place of a report.
  p.session = err("no display");
  EXPECT_FALSE(p.session_report().ok());
}

}  // namespace
}  // namespace zeppik
