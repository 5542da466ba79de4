// The desktop's scale under a private Xvfb: the windows are sized, drawn and pointed at in pixels that many to a
// point, and a new Xft.dpi written into the root window's resources is followed while the shell runs.
#include <gtest/gtest.h>
#include <imgui.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>

#include "platform/display_scale.h"
#include "shell/shapes.h"
#include "shell/shell.h"
#include "support/png_file.h"
#include "support/shell_options.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// Writes the root window's resources as a desktop does (xrdb): PropertyNotify goes to everyone watching.
void set_resources(const std::string& text) {
  // Kept open: the X server resets when its last client leaves, and a reset clears the root window's properties,
  // so a connection closed here would take the resources with it before the shell could read them.
  static Display* const d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  XSync(d, False);
}

struct Size {
  int w = 0, h = 0;
  bool operator==(const Size&) const = default;
};

Window x_window(Context& ctx, ViewportId id) {
  auto* w = static_cast<GLFWwindow*>(ctx.native_window(id));
  return w ? glfwGetX11Window(w) : 0;
}

std::optional<Size> viewable_size(Window x) {
  XWindowAttributes wa{};
  if (!x || !XGetWindowAttributes(glfwGetX11Display(), x, &wa) || wa.map_state != IsViewable) return std::nullopt;
  return Size{wa.width, wa.height};
}

// The window's pixels as the server shows them, as a PNG to look at.
void save_window(Window x, const std::string& name) {
  Display* d = glfwGetX11Display();
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, x, &wa)) return;
  XImage* img = XGetImage(d, x, 0, 0, wa.width, wa.height, AllPlanes, ZPixmap);
  if (!img) return;
  std::vector<uint8_t> rgba(std::size_t(wa.width) * wa.height * 4);
  for (int y = 0; y < wa.height; ++y)
    for (int px = 0; px < wa.width; ++px) {
      const unsigned long v = XGetPixel(img, px, y);
      uint8_t* o = &rgba[(std::size_t(y) * wa.width + px) * 4];
      o[0] = (v >> 16) & 0xFF, o[1] = (v >> 8) & 0xFF, o[2] = v & 0xFF, o[3] = 255;
    }
  XDestroyImage(img);
  testing_support::write_png_file(std::filesystem::path(ZEPPIK_SHOT_DIR) / (name + ".png"), wa.width, wa.height,
                                  std::move(rgba));
}

struct ScaleSeen {
  int passes = 0;
  std::string shots;  // the PNGs' names start with this
  // At the scale the run starts with.
  std::optional<Size> root, bubble, panel;
  std::optional<Vec2> root_points, bubble_points;
  float pixels_per_point = 0;
  std::optional<ImVec2> pointer_in_bubble;  // the toolkit's pointer over the bubble, in its points
  // After the resources were written anew with `then`.
  std::string then;
  int changed_at = 0, followed_at = 0;
  std::optional<Size> root_after, bubble_after, panel_after;
  float pixels_per_point_after = 0;
};

class ScaleApp : public App {
 public:
  explicit ScaleApp(ScaleSeen* s) : s_(s) {}
  void ui_pass(Context& ctx, Frame&) override {
    ++s_->passes;
    Painter& p = ctx.painter();
    p.circle_filled({75, 100}, 45, Color32{200, 120, 40, 255});
    paint_heart(p, Color32{220, 30, 60, 255}, 75, 34, 12);
    p.text({75, 100}, TextAlign::CenterCenter, "Zep", 20, Color32{255, 255, 255, 255});

    ViewportSettings bubble;
    bubble.title = "bubble";
    bubble.position = Vec2{260, 60};
    bubble.inner_size = Vec2{218, 72};
    bubble.decorations = false;
    bubble.window_level = WindowLevel::AlwaysOnTop;
    show_window_now(ctx, viewport_id("bubble"), bubble, [&](Context& inner) {
      inner.painter().rect_filled({0, 0}, {218, 72}, 14, Color32{255, 255, 255, 255});
      inner.painter().rect_stroke({1, 1}, {217, 71}, 14, Stroke{1.5f, Color32{60, 60, 60, 255}});
      inner.painter().text({109, 26}, TextAlign::CenterCenter, "Hello there!", 14, Color32{0, 0, 0, 255});
      inner.painter().text({109, 50}, TextAlign::CenterCenter, "Sharp at every scale", 14, Color32{40, 40, 160, 255});
      if (s_->passes > 6 && s_->passes < 12) {
        const ImVec2 m = ImGui::GetIO().MousePos;
        if (m.x > -1e6f) s_->pointer_in_bubble = m;
      }
    });

    ViewportSettings panel;
    panel.title = "panel";
    panel.position = Vec2{10, 200};
    panel.inner_size = Vec2{240, 150};
    show_window_now(ctx, viewport_id("panel"), panel, [&](Context&) {
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImVec2(240, 150));
      ImGui::Begin("p", nullptr, ImGuiWindowFlags_NoDecoration);
      ImGui::TextUnformatted("The app window's text");
      ImGui::Button("A button");
      bool on = true;
      ImGui::Checkbox("A switch", &on);
      ImGui::End();
    });

    const Window root_x = x_window(ctx, kRootViewportId), bubble_x = x_window(ctx, viewport_id("bubble"));
    const Window panel_x = x_window(ctx, viewport_id("panel"));
    if (s_->passes == 5 && bubble_x) {
      // The pointer onto the bubble's pixel (100, 40).
      Display* d = glfwGetX11Display();
      Window child;
      int rx = 0, ry = 0;
      XTranslateCoordinates(d, bubble_x, DefaultRootWindow(d), 100, 40, &rx, &ry, &child);
      XTestFakeMotionEvent(d, -1, rx, ry, CurrentTime);
      XFlush(d);
    }
    if (s_->passes == 12) {
      s_->root = viewable_size(root_x);
      s_->bubble = viewable_size(bubble_x);
      s_->panel = viewable_size(panel_x);
      if (auto i = ctx.viewport_info(kRootViewportId)) {
        s_->root_points = i->inner_size;
        s_->pixels_per_point = i->pixels_per_point;
      }
      if (auto i = ctx.viewport_info(viewport_id("bubble"))) s_->bubble_points = i->inner_size;
      save_window(root_x, s_->shots + "_character");
      save_window(bubble_x, s_->shots + "_bubble");
      save_window(panel_x, s_->shots + "_app_window");
      if (s_->then.empty()) {
        send_window_command(ctx, kRootViewportId, ViewportCommand::close());
        return;
      }
      set_resources(s_->then);
      s_->changed_at = s_->passes;
    }
    if (s_->changed_at && !s_->followed_at) {
      auto i = ctx.viewport_info(kRootViewportId);
      if (i && i->pixels_per_point != s_->pixels_per_point) s_->followed_at = s_->passes;
    }
    if (s_->followed_at && s_->passes == s_->followed_at + 6) {
      s_->root_after = viewable_size(root_x);
      s_->bubble_after = viewable_size(bubble_x);
      s_->panel_after = viewable_size(panel_x);
      save_window(panel_x, s_->shots + "_app_window_after");
      if (auto i = ctx.viewport_info(kRootViewportId)) s_->pixels_per_point_after = i->pixels_per_point;
      save_window(bubble_x, s_->shots + "_bubble_after");
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (s_->passes > 300) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    ctx.request_repaint_after(0.05);
  }

 private:
  ScaleSeen* s_;
};

// With `gl`, the windows of more than a bubble's size are drawn through GL (the character's and the panel), the
// others on the CPU.
RunResult run_scaled(ScaleSeen* seen, bool gl = false) {
  NativeOptions o = testing_support::test_shell_options(Vec2{40, 20});
  o.root_viewport.window_level = WindowLevel::AlwaysOnTop;
  o.present_mode = PresentMode::AutoNoVsync;
  o.small_windows_without_gl = true;
  o.cpu_raster_max_pixels = gl ? 220 * 80 : 600 * 600;
  o.fonts = {{14, false}, {20, false}};
  return run_native("Zeppik", std::move(o), [seen](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<ScaleApp>(seen));
  });
}

struct ScaleCase {
  const char* resources;
  float scale;
  bool gl = false;
};

class ScaleOnDisplay : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleOnDisplay, WindowsArePointsTimesTheScaleInPixelsAndThePointerIsInPoints) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  set_resources(GetParam().resources);
  const float k = GetParam().scale;
  ScaleSeen seen;
  seen.shots = "scale_" + std::to_string(static_cast<int>(k * 100)) + (GetParam().gl ? "_gl" : "");
  ASSERT_TRUE(run_scaled(&seen, GetParam().gl).ok());
  EXPECT_FLOAT_EQ(seen.pixels_per_point, k);
  auto px = [k](float points) { return static_cast<int>(points * k + 0.5f); };
  EXPECT_EQ(seen.root, (Size{px(150), px(170)}));
  EXPECT_EQ(seen.bubble, (Size{px(218), px(72)}));
  EXPECT_EQ(seen.panel, (Size{px(240), px(150)}));
  // The app sees its windows in points whatever the scale.
  ASSERT_TRUE(seen.root_points && seen.bubble_points);
  EXPECT_NEAR(seen.root_points->x, 150, 0.5f);
  EXPECT_NEAR(seen.root_points->y, 170, 0.5f);
  EXPECT_NEAR(seen.bubble_points->x, 218, 0.5f);
  // The toolkit takes the pointer in whole points (it floors it).
  ASSERT_TRUE(seen.pointer_in_bubble);
  EXPECT_EQ(seen.pointer_in_bubble->x, std::floor(100 / k));
  EXPECT_EQ(seen.pointer_in_bubble->y, std::floor(40 / k));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleOnDisplay,
                         ::testing::Values(ScaleCase{"Xft.dpi:\t96\n", 1.0f}, ScaleCase{"Xft.dpi:\t144\n", 1.5f},
                                           ScaleCase{"Xft.antialias:\t1\nXft.dpi:\t192\n", 2.0f},
                                           ScaleCase{"Xft.dpi:\t192\n", 2.0f, true}),
                         // Named by what they set, so that the names stay the same from one build to the next.
                         [](const ::testing::TestParamInfo<ScaleCase>& i) {
                           return "Scale" + std::to_string(static_cast<int>(i.param.scale * 100)) +
                                  (i.param.gl ? "Gl" : "") + "_" + std::to_string(i.index);
                         });

// Drawn on the CPU and through GL (the glyphs' texture made again at the new scale).
TEST(ScaleOnDisplay, ANewXftDpiIsFollowedWhileRunning) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "Xvfb is not available";
  for (const bool gl : {false, true}) {
    SCOPED_TRACE(gl ? "through GL" : "on the CPU");
    set_resources("Xft.dpi:\t96\n");
    ScaleSeen seen;
    seen.shots = gl ? "scale_change_gl" : "scale_change";
    seen.then = "Xft.dpi:\t192\n";
    ASSERT_TRUE(run_scaled(&seen, gl).ok());
    EXPECT_EQ(seen.root, (Size{150, 170}));
    ASSERT_GT(seen.followed_at, 0) << "the new scale was never taken up";
    // Taken up in the pass that follows the change (the passes come every 50 ms here).
    EXPECT_LE(seen.followed_at - seen.changed_at, 2);
    EXPECT_FLOAT_EQ(seen.pixels_per_point_after, 2.0f);
    EXPECT_EQ(seen.root_after, (Size{300, 340}));
    EXPECT_EQ(seen.bubble_after, (Size{436, 144}));
    EXPECT_EQ(seen.panel_after, (Size{480, 300}));
  }
}

}  // namespace
}  // namespace zeppik
