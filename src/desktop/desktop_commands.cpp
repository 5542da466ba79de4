#include "src/desktop/desktop_commands.h"

namespace zeppik::desktop {

// Filled by the lasso from home (lasso_command).
void lasso(const chat::cmd::Lasso&) {}

}  // namespace zeppik::desktop
