// What the display tests under Xvfb share: the shell's options for an undecorated, see-through root window of
// `size` at `corner` with the DejaVu fonts every test machine has, and a picture of the whole screen. Header-only.
#pragma once

#include <chrono>
#include <string>

#include "platform/process.h"
#include "shell/shell.h"

namespace zeppik::testing_support {

inline NativeOptions test_shell_options(Vec2 corner, Vec2 size = Vec2{150, 170}) {
  NativeOptions opts;
  opts.root_viewport.inner_size = size;
  opts.root_viewport.position = corner;
  opts.root_viewport.decorations = false;
  opts.root_viewport.transparent = true;
  opts.font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  opts.bold_font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  return opts;
}

// The whole screen of `display` saved as a PNG at `path`; false when it could not be taken.
inline bool capture_screen(const std::string& display, const std::string& path) {
  auto r = run_process({"import", "-display", display, "-window", "root", path}, "", std::chrono::seconds(10));
  return r && r->success();
}

}  // namespace zeppik::testing_support
