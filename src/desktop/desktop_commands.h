#pragma once
// The executor's calls into the window jobs on other applications' windows, the Dock, and the Dock.
#include <cstdint>
#include <string_view>

#include "src/chat/command.h"

namespace zeppik::desktop {

void lasso(const chat::cmd::Lasso& c);
// Whether the lasso from home can be offered (it lassoes windows while the user is away).
bool lasso_from_home_ready();

}  // namespace zeppik::desktop
