// What the lines said in a speech bubble cost the program's side of the windows: a small window drawn on the CPU
// (as the bubble is) shows a line for a few passes, then nothing for a few passes, 20 lines a round. Its window is
// either let go after each line and made anew for the next, or kept hidden between lines and shown again. Each round
// runs the shell from its start to its end (the same for both), so the difference of the two rounds over 20 is what
// a line's window costs beyond the keeping of it. The process's CPU time is measured; the X server's and the window
// manager's are not. Needs a display with a window manager (run it under Xvfb with openbox, as bench/rest.sh does);
// without one it says so.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include "shell/shell.h"

namespace zeppik {
namespace {

constexpr int kLines = 20, kPassesShown = 4, kPassesHidden = 4;

class LinesApp : public App {
 public:
  explicit LinesApp(bool kept) : kept_(kept) {}
  void ui_pass(Context& ctx, Frame&) override {
    ctx.painter().circle_filled({75, 85}, 40, Color32{200, 120, 40, 255});
    const int n = passes_++;
    const int line = n / (kPassesShown + kPassesHidden);
    const ViewportId id = viewport_id("bubble");
    if (line >= kLines) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (n % (kPassesShown + kPassesHidden) < kPassesShown) {
      const std::string text = "Line " + std::to_string(line) + ": which way now?";
      const Vec2 size{150.0f + 6.0f * static_cast<float>(line % 4), 44};
      ViewportSettings decl;
      decl.title = "Zeppik says";
      decl.position = Vec2{300.0f + 3.0f * static_cast<float>(line), 300};
      decl.inner_size = size;
      decl.resizable = false;
      decl.transparent = true;
      decl.decorations = false;
      decl.active = false;
      decl.skip_taskbar = true;
      decl.mouse_passthrough = true;
      decl.visible = true;
      show_window_now(ctx, id, decl, [&](Context& inner) {
        Painter& p = inner.painter();
        p.rect_filled({1, 1}, {size.x - 1, size.y - 11}, 10, Color32::rgb(255, 255, 255));
        p.rect_stroke({1, 1}, {size.x - 1, size.y - 11}, 10, Stroke{1.5f, Color32::rgb(60, 60, 60)});
        p.text({10, 10}, TextAlign::LeftTop, text, 14, Color32::rgb(0, 0, 0));
      });
    } else if (kept_) {
      ctx.keep_window_hidden(id);
    }
    ctx.request_repaint_after(0.005);
  }

 private:
  bool kept_;
  int passes_ = 0;
};

NativeOptions options() {
  NativeOptions o;
  o.root_viewport.title = "Zeppik";
  o.root_viewport.position = Vec2{100, 100};
  o.root_viewport.inner_size = Vec2{150, 170};
  o.root_viewport.resizable = false;
  o.root_viewport.transparent = true;
  o.root_viewport.decorations = false;
  o.root_viewport.has_shadow = false;
  o.root_viewport.window_level = WindowLevel::AlwaysOnTop;
  o.present_mode = PresentMode::AutoNoVsync;
  o.max_frame_latency = 2;
  o.cpu_raster_max_pixels = 600 * 600;
  o.small_windows_without_gl = true;
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (std::filesystem::exists(f)) o.font_path = f;
  o.fonts = {{14, false}};
  return o;
}

// range(0): 0 the window made anew for each line, 1 kept hidden between lines.
void BM_TwentyLinesInABubble(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run it under Xvfb with a window manager");
    return;
  }
  const bool kept = state.range(0) == 1;
  for (auto _ : state) {
    RunResult r = run_native("Zeppik", options(), [kept](CreationContext&) {
      return std::variant<std::unique_ptr<App>, std::string>(std::make_unique<LinesApp>(kept));
    });
    if (!r.ok()) {
      state.SkipWithError("the shell did not run");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kLines);
  state.SetLabel(kept ? "window kept hidden between lines" : "window made anew for each line");
}
BENCHMARK(BM_TwentyLinesInABubble)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zeppik
