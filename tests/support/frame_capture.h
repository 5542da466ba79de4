// What the render tests share: a private screen to render on, the root window the scenes are painted in, a frame
// read back from the root window's framebuffer inside the shell's render, an app that paints a list of scenes one
// after another until each was read back, and the PNG and ink checks over the pictures. Header-only; the test
// links GL, libpng and the shell.
#pragma once

#include <GL/gl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "shell/options.h"
#include "shell/shell.h"
#include "tests/support/png_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xvfb.h"

namespace zeppik::testing_support {

// A render test's own screen: a private home (the toolkit sees no Wayland and no screenshot override) and a
// private Xvfb, which DISPLAY names once it is up; the server ends before the home goes.
class PrivateScreen {
 public:
  // The home's folder; empty when it could not be made.
  const std::filesystem::path& root() const { return home_.root(); }
  // Starts the server `binary` with `screen`, its output in the home's folder; its display, or nothing when it did
  // not come up.
  std::optional<std::string> start(const std::string& binary, const std::string& screen = "1700x1100x24") {
    home_.env().unset("WAYLAND_DISPLAY");
    home_.env().unset(kScreenshotVariable);
    std::optional<std::string> display = server_.start(binary, home_.root() / "xvfb.log", screen);
    if (display) ::setenv("DISPLAY", display->c_str(), 1);
    return display;
  }

 private:
  zeppik::testing::PrivateHome home_;
  PrivateXvfb server_;
};

// The root window the scenes are painted in: `size` at the screen's corner, titled, without decorations, fixed.
inline NativeOptions scene_window_options(Vec2 size, std::string title) {
  NativeOptions options;
  options.root_viewport.inner_size = size;
  options.root_viewport.position = Vec2{0, 0};
  options.root_viewport.title = std::move(title);
  options.root_viewport.decorations = false;
  options.root_viewport.resizable = false;
  return options;
}

struct FrameCapture {
  bool done = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom, as the framebuffer holds them (premultiplied)
};

// Reads the current viewport of the back buffer into `rgba`, rows top to bottom; false (nothing changed) when
// there is no viewport or GL refused.
inline bool read_viewport_pixels(int& width, int& height, std::vector<uint8_t>& rgba) {
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  if (vp[2] <= 0 || vp[3] <= 0) return false;
  const int w = vp[2], h = vp[3];
  std::vector<uint8_t> up(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgba.resize(up.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * stride,
                up.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride);
  width = w;
  height = h;
  return true;
}

// Runs inside the shell's render, after every earlier command of the draw list reached the back buffer.
inline void read_back_frame(const ImDrawList*, const ImDrawCmd* cmd) {
  auto* cap = static_cast<FrameCapture*>(cmd->UserCallbackData);
  if (!cap || cap->done) return;
  if (read_viewport_pixels(cap->width, cap->height, cap->rgba)) cap->done = true;
}

// Asks for the frame to be read back once everything painted so far is drawn.
inline void read_back_after(Painter& p, FrameCapture* cap) {
  p.add(CallbackShape{[cap](void* dl) { static_cast<ImDrawList*>(dl)->AddCallback(&read_back_frame, cap); }});
}

// The size of `text` at `size` in the shell's font of that size; without that font, half the size a character.
inline Vec2 measured_text(Context& ctx, std::string_view text, float size) {
  ImFont* f = ctx.font(size);
  if (!f) return Vec2{0.5f * size * static_cast<float>(text.size()), size};
  const ImVec2 v = f->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
  return Vec2{v.x, v.y};
}

// Paints scene after scene (paint(ctx, painter, index)), each until its frame was read back into caps[index],
// then ends the run; gives up after `limit` seconds.
class SceneCaptureApp : public App {
 public:
  using Paint = std::function<void(Context&, Painter&, std::size_t)>;
  SceneCaptureApp(std::size_t count, std::vector<FrameCapture>& caps, Paint paint, std::array<float, 4> clear,
                  double limit = 90)
      : count_(count), caps_(caps), paint_(std::move(paint)), clear_(clear), limit_(limit) {}

  void ui_pass(Context& ctx, Frame&) override {
    ++passes_;
    while (current_ < count_ && caps_[current_].done) ++current_;
    if (current_ >= count_ || ctx.time() > limit_) {
      ctx.send_viewport_command(kRootViewportId, ViewportCommand::close());
      return;
    }
    ctx.request_repaint_after(0.05);
    // A few empty frames first, so the window is mapped and sized when the first scene is painted.
    const auto info = ctx.viewport_info();
    if (!(passes_ > 3 && ctx.time() > 0.3 && info && info->inner_size && info->inner_size->x > 0)) return;
    Painter& p = ctx.painter();
    paint_(ctx, p, current_);
    read_back_after(p, &caps_[current_]);
  }
  std::array<float, 4> clear_color() const override { return clear_; }
  bool persist_ui_memory() const override { return false; }

 private:
  std::size_t count_;
  std::vector<FrameCapture>& caps_;
  Paint paint_;
  std::array<float, 4> clear_;
  double limit_;
  std::size_t current_ = 0;
  uint64_t passes_ = 0;
};

// One run of the shell named `name` with `options` on the scenes' app: scene i painted until caps[i] holds its
// frame, over `clear`.
inline RunResult capture_scenes(const std::string& name, NativeOptions options, std::vector<FrameCapture>& caps,
                                const SceneCaptureApp::Paint& paint, std::array<float, 4> clear) {
  return run_native(name, std::move(options), [&](CreationContext&) {
    return std::variant<std::unique_ptr<App>, std::string>(
        std::make_unique<SceneCaptureApp>(caps.size(), caps, paint, clear));
  });
}

// Writes the picture as a PNG with every pixel opaque (the scenes are painted over an opaque background).
inline bool write_opaque_png(const std::filesystem::path& path, const FrameCapture& cap) {
  std::vector<uint8_t> rgba = cap.rgba;
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return write_png_file(path, cap.width, cap.height, std::move(rgba));
}

// Pixels that differ clearly from the background colour `bg` (straight RGB 0..1).
inline std::size_t inked_pixels(const FrameCapture& cap, const std::array<float, 4>& bg) {
  const auto level = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  std::size_t inked = 0;
  for (std::size_t i = 0; i + 3 < cap.rgba.size(); i += 4) {
    const int d = std::abs(cap.rgba[i] - level(bg[0])) + std::abs(cap.rgba[i + 1] - level(bg[1])) +
                  std::abs(cap.rgba[i + 2] - level(bg[2]));
    inked += d > 30;
  }
  return inked;
}

}  // namespace zeppik::testing_support
