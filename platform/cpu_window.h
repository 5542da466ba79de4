#pragma once
// Showing pixels drawn on the CPU in one of the shell's GLFW windows: the image goes straight to the window's X
// side (its GL context draws nothing). On a 32-bit visual the premultiplied pixels are what a compositor blends.
#include <cstdint>

#include "platform/result.h"

struct GLFWwindow;

namespace zeppik::native {

// Puts premultiplied ARGB pixels (`stride` bytes a row, `width` x `height`) into the window at its top-left.
Result<void> show_cpu_pixels(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width,
                             uint32_t height);
// Lets go of what show_cpu_pixels keeps for the window (call before the window is destroyed).
void forget_cpu_window(GLFWwindow* window);

}  // namespace zeppik::native
