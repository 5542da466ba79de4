#pragma once
// What the picture sheets under Xvfb share: a borderless window at a place, one run of the real shell with the
// sheet's app and a tiny root window out of the way, and the sheet app itself, which shows its scenes one after
// another over a quiet desktop filling the 1024x768 screen and keeps a screenshot of each. Header-only; the test
// links the shell.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/shell.h"
#include "support/shell_options.h"
#include "support/xvfb.h"

namespace zeppik::testing_support {

inline ViewportSettings sheet_window_at(Vec2 at, Vec2 size) {
  ViewportSettings d;
  d.position = at;
  d.inner_size = size;
  d.decorations = false;
  d.transparent = true;
  d.resizable = false;
  d.active = false;
  return d;
}

inline RunResult run_sheet(const std::function<std::unique_ptr<App>()>& make) {
  NativeOptions opts = testing_support::test_shell_options(Vec2{1020, 760}, Vec2{1, 1});
  return run_native("Zeppik", opts,
                    [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> { return make(); });
}

// Each scene gets eight passes: set up when its first pass comes, painted in every pass over the desktop (sky,
// top bar, floor), and the whole screen saved in its seventh pass; the run closes after the last scene.
class ScreenSheet : public App {
 public:
  ScreenSheet(std::size_t count, std::vector<std::string>* shots) : count_(count), shots_(shots) {}

  void ui_pass(Context& ctx, Frame&) final {
    ++pass_;
    const std::size_t i = static_cast<std::size_t>(pass_ / kPassesPerScene);
    if (i >= count_) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (!started_ || i != current_) {
      started_ = true;
      current_ = i;
      begin_scene(i);
    }
    show_window_now(ctx, viewport_id("backdrop"), sheet_window_at({0, 0}, {1024, 768}), [&](Context& c) {
      Painter& p = c.painter();
      p.rect_filled({0, 0}, {1024, 768}, 0, Color32::rgb(120, 150, 180));
      p.rect_filled({0, 0}, {1024, 25}, 0, Color32::rgb(40, 40, 46));
      p.rect_filled({0, 730}, {1024, 768}, 0, Color32::rgb(50, 52, 60));
      paint_scene(ctx, p, i);
    });
    if (pass_ % kPassesPerScene == kPassesPerScene - 2) {
      const std::optional<std::string> path = shot_path(i);
      if (path && save_screen_png(*path)) shots_->push_back(*path);
    }
    ctx.request_repaint();
  }

 protected:
  // Brings scene `i` to the moment it shows, once, before its first painting.
  virtual void begin_scene(std::size_t i) = 0;
  // Paints scene `i` over the desktop; `ctx` is the sheet's own context (its fonts measure the texts).
  virtual void paint_scene(Context& ctx, Painter& p, std::size_t i) = 0;
  // Where scene `i`'s screenshot goes; nothing when this scene has nothing to show.
  virtual std::optional<std::string> shot_path(std::size_t i) const = 0;

 private:
  static constexpr int kPassesPerScene = 8;
  std::size_t count_;
  std::vector<std::string>* shots_;
  bool started_ = false;
  std::size_t current_ = 0;
  int pass_ = 0;
};

}  // namespace zeppik::testing_support
