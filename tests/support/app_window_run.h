// What the app-window display tests under Xvfb share: one run of the real shell on a test's app with the app
// window's fonts and the root window's corner at `corner`, and the screenshots taken at set passes of a run.
// Header-only; the test links the shell and the ui area.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "shell/shell.h"
#include "src/ui/theme.h"
#include "support/shell_options.h"
#include "support/xvfb.h"

namespace zeppik::testing_support {

inline RunResult run_app_window(Vec2 corner, const std::function<std::unique_ptr<App>()>& make) {
  NativeOptions opts = test_shell_options(corner);
  opts.fonts = ui::app_window_fonts();
  return run_native("Zeppik", opts,
                    [&](CreationContext&) -> std::variant<std::unique_ptr<App>, std::string> { return make(); });
}

// One screenshot of a run: taken in pass `pass`, named `name` after the test's prefix.
struct ShotAt {
  int pass;
  const char* name;
};

// In the passes the list names, the whole screen saved as `<prefix><name>.png` and its path kept in `shots`.
inline void take_shots_at(int pass, std::initializer_list<ShotAt> list, const std::string& prefix,
                          std::vector<std::string>& shots) {
  for (const ShotAt& s : list)
    if (pass == s.pass) {
      const std::string path = prefix + s.name + ".png";
      if (save_screen_png(path)) shots.push_back(path);
    }
}

}  // namespace zeppik::testing_support
