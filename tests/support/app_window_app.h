// A test app that draws the app window in a display test: the state the window is drawn from (a fresh block, an
// empty chat, a clock fixed on one moment, the window open on one page) and the window's model over it.
// Header-only; the test links the ui area.
#pragma once

#include <cstdint>

#include "shell/shell.h"
#include "src/memory/helpers.h"
#include "src/ui/app_window.h"

namespace zeppik::testing_support {

class AppWindowApp : public App {
 protected:
  // `now` defaults to 14 November 2023.
  explicit AppWindowApp(std::uint8_t page, std::int64_t now = 1'700'000'000)
      : block_(default_persistent_block()), clock_(now), page_(page) {}

  // The window's model over this state, its run clock at the shell's time.
  ui::AppWindowModel window_model(const Context& ctx) {
    ui::AppWindowModel m{block_, engine_, page_, open_, up_, had_input_, strip_hidden_, reset_, clock_};
    m.run_clock = static_cast<float>(ctx.time());
    return m;
  }

  PersistentBlock block_;
  chat::ChatEngineState engine_;
  FixedWallClock clock_;
  std::uint8_t page_;
  bool open_ = true, up_ = false, had_input_ = false, strip_hidden_ = false, reset_ = false;
};

}  // namespace zeppik::testing_support
