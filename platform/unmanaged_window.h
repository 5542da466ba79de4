#pragma once
// The character's window, and the program's other windows whose outline changes with every picture, left unmanaged
// (override-redirect) where an X11 window manager runs on an X server of its own: the manager then neither frames
// them, nor restacks and reshapes a frame at every change of their outline, nor moves them through configure
// requests. The program keeps what the manager gave them: above the other windows (put back directly above the
// topmost window of another program whenever the manager raises one over them, together and in the order they had
// among themselves, never above a screen locker), on the workspace the first was shown on (hidden while another is
// current), and each hidden under a focused full-screen window (on a display of several, while it is on that one).
// Under XWayland the compositor is the manager and keeps the windows managed.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/result.h"

struct GLFWwindow;

namespace zeppik::native {

// ---- the rules, on plain values ----

// One child of the root window, as the stacking goes (bottom to top).
struct TopLevel {
  uint64_t id = 0;
  bool unmanaged = false;     // override-redirect
  bool viewable = false;
  bool covers_screen = false; // as large as the whole screen
};
// The program's unmanaged windows (`ours`) to put directly above `frame`, the frame of the topmost shown window of
// another program, in their order among themselves (bottom to top): each goes directly above the one before, the
// lowest directly above the frame. Nothing when all of ours lie above it already, it is not among `children`, or a
// screen locker (an unmanaged window of another program covering the whole screen) lies above any of ours.
std::vector<uint64_t> restack_above(const std::vector<TopLevel>& children, const std::vector<uint64_t>& ours,
                                    uint64_t frame);
// Whether the unmanaged window shows: the program shows it, it is on its workspace (either unknown: shown), and no
// focused full-screen window of another program covers it (`focused_fullscreen`).
bool unmanaged_shows(bool wanted, std::optional<long> home_workspace, std::optional<long> current_workspace,
                     bool focused_fullscreen);

// ---- the X side ----

// Whether windows may be left unmanaged here: a window manager that follows EWMH runs, and not under XWayland.
bool may_leave_unmanaged();
// Makes the window (not shown yet) override-redirect and keeps it as above, on the workspace current now.
Result<void> keep_unmanaged(GLFWwindow* window);
// Whether the window is kept so.
bool kept_unmanaged(GLFWwindow* window);
// The windows kept so, bottom to top, as X11 window ids: a window manager's stacking list leaves them out.
std::vector<uint64_t> unmanaged_stacking_order();
// The program shows or hides the window (a window hidden by the program is not shown again by the keeping).
void unmanaged_wanted(GLFWwindow* window, bool shown);
// Gives the window the keyboard (a press on it: no manager gives an unmanaged window the focus).
void focus_unmanaged(GLFWwindow* window);
// Stops keeping the window (before it is destroyed).
void forget_unmanaged(GLFWwindow* window);

}  // namespace zeppik::native
