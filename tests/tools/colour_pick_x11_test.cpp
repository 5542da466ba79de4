// The colour pick through the real X11 platform under a private Xvfb at Xft.dpi 192, two pixels to a point: the
// colour read is the one of the point under the pointer, on either side of an edge between two colours.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "src/tools/gadgets.h"
#include "support/xvfb.h"

// Last: Xlib defines None and other plain words as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zeppik::tools {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

TEST(ColourPickOnX11, ReadsThePointUnderThePointerAtScaleTwo) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  Display* d = XOpenDisplay(Xvfb::display_.c_str());
  ASSERT_NE(d, nullptr);
  const std::string resources = "Xft.dpi:\t192\n";
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  // Blue up to pixel 200 (point 100), red from there, shown without a window manager.
  auto plain_window = [&](int x, unsigned width, unsigned long pixel) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = pixel;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), x, 0, width, 400, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, w);
    return w;
  };
  plain_window(0, 200, 0x0000ff);
  plain_window(200, 200, 0xff0000);
  XSync(d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::unique_ptr<Platform> platform = make_x11_platform();
  const struct {
    float x;
    const char* want;
  } cases[] = {{100.4f, "#FF0000"}, {100.0f, "#FF0000"}, {99.4f, "#0000FF"}, {150.0f, "#FF0000"}, {50.0f, "#0000FF"}};
  for (const auto& c : cases) {
    const GadgetResult r = capture_colour_patch(*platform, {c.x, 100});
    ASSERT_TRUE(r.ok) << c.x;
    EXPECT_EQ(colour_hex(r.rgb[0], r.rgb[1], r.rgb[2]), c.want) << c.x;
  }
  XCloseDisplay(d);
}

}  // namespace
}  // namespace zeppik::tools
