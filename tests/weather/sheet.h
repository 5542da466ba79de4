#pragma once
// What the picture sheets of the weather and the trips share: a borderless window at a place, and one run of
// the real shell with the sheet's app, its fonts and a tiny root window out of the way.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "shell/shell.h"
#include "support/shell_options.h"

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

}  // namespace zeppik::testing_support
