#pragma once
// The X11 platform with its display and own process id given (tests point it at their own X server).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace zeppik {

// display_name empty means $DISPLAY. own_pid is the process whose windows the window list leaves out.
std::unique_ptr<Platform> make_x11_platform_for(const std::string& display_name, int32_t own_pid);

}  // namespace zeppik
