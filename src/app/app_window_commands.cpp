#include "src/app/app_window_commands.h"

namespace zeppik {

void restart_welcome(AppState& app) {
  // The setting that turns the welcome steps on; the app window's welcome pages read it.
  app.block.welcome = true;
  app.app_window.open = true;
}

}  // namespace zeppik
