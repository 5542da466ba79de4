#pragma once
// What the picture sheets of the weather and the trips share: a borderless window at a place, and one run of
// the real shell with the sheet's app, its fonts and a tiny root window out of the way.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "shell/shell.h"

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
  NativeOptions opts;
  opts.root_viewport.inner_size = Vec2{1, 1};
  opts.root_viewport.position = Vec2{1020, 760};
  opts.root_viewport.decorations = false;
  opts.root_viewport.transparent = true;
  opts.font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  opts.bold_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return run_native("Zeppik", opts,
                    [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> { return make(); });
}

}  // namespace zeppik::testing_support
