#pragma once
// A window on a visual without alpha shows only its picture by having its outline cut to it, and X11 gives a window's
// pointer input only inside its outline. A window that still takes the pointer over its whole rectangle gets a
// catcher: an input-only window of its size stacked right under it, invisible, whose pointer events (presses,
// releases, motion, the wheel, entering and leaving) come to the window itself as if they had happened at the same
// point of it. The keyboard is not the catcher's: it stays with the focused window.
// The catcher follows its window's place, size, stacking and mapping as the window's events tell (see
// follow_pointer_catchers). All calls are on the interface thread.
#include <cstdint>

#include "platform/result.h"

struct GLFWwindow;

namespace zeppik::native {

// Gives the window a catcher (again: nothing new). An error, and nothing made, for a window without an X11 side.
Result<void> catch_pointer_beneath(GLFWwindow* window);
// While off, the catcher is unmapped and the window's empty parts let the pointer through again; on by default.
void set_pointer_catcher_on(GLFWwindow* window, bool on);
// Brings every catcher whose window moved, changed size, was restacked, mapped or unmapped (or that something came
// between) back under its window, of its size, mapped while the window is: after the events are read.
void follow_pointer_catchers();
// Destroys the window's catcher, if it has one (before the window is destroyed).
void drop_pointer_catcher(GLFWwindow* window);
// The catcher's X11 window id; 0 when the window has none.
uint64_t pointer_catcher_id(GLFWwindow* window);

}  // namespace zeppik::native
