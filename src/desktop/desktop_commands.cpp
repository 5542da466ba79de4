#include "src/desktop/desktop_commands.h"

namespace zeppik::desktop {

// Filled by the lasso from home (lasso_command).
void lasso(const chat::cmd::Lasso&) {}
// Filled by the lasso from home.
bool lasso_from_home_ready() { return false; }

}  // namespace zeppik::desktop
