#pragma once
// The desktop session the program runs in, and what its window manager lets the character do.
//
// Under a Wayland session the program still talks X11, through XWayland; the compositor is then also the X window
// manager, and it decides where the program's windows go, whether they stay above the others and where clicks
// land. What the manager announces is read at start; whether it places windows where they are asked to go is
// seen once, on the character's own window.
#include <optional>
#include <string>
#include <vector>

namespace zeppik {

struct SessionReport {
  std::string session_type;           // XDG_SESSION_TYPE as set ("x11", "wayland", "tty"), "" when unset
  bool wayland_display = false;       // WAYLAND_DISPLAY names a compositor's socket
  bool manager_running = false;       // an EWMH window manager answers _NET_SUPPORTING_WM_CHECK
  std::string manager_name;           // the check window's _NET_WM_NAME, "" when it has none
  std::vector<std::string> supported; // the atoms _NET_SUPPORTED lists, by name
  bool operator==(const SessionReport&) const = default;
};

// Reads XDG_SESSION_TYPE and WAYLAND_DISPLAY into a report (the manager's part left as it is).
void read_session_environment(SessionReport& r);

// Whether the X server is XWayland under a Wayland compositor.
bool through_xwayland(const SessionReport& r);
// Whether the manager lists an atom in _NET_SUPPORTED.
bool manager_supports(const SessionReport& r, const std::string& atom_name);

struct SessionAbilities {
  // The character's window goes where it is sent: walking, dragging, throwing and perching move it.
  bool moves_own_windows = true;
  // _NET_WM_STATE_ABOVE keeps the character and its windows over the others.
  bool keeps_above = true;
  // A see-through window over a whole display lets clicks through to the windows below it.
  bool clicks_pass_display_wide = true;
  bool operator==(const SessionAbilities&) const = default;
};

// What holds on this desktop, from the manager's report and from what the character's window did when it was
// moved (`moved`: it was read back where it was sent; nothing while that is not seen yet).
//  - Moves hold until the window was seen elsewhere than where it was sent.
//  - Above holds where no manager runs (the program raises its windows itself) or the manager lists
//    _NET_WM_STATE_ABOVE.
//  - On an X server of its own, clicks go by each window's input shape, which the server itself honours. Under
//    XWayland the compositor routes them: a display-wide window is trusted to let them through only where the
//    compositor is seen to place X windows where asked and to keep them above, the way it keeps to their other
//    X11 properties; one that re-lays them out (a tiling compositor) hands the whole display to the window.
SessionAbilities decide_session_abilities(const SessionReport& r, std::optional<bool> moved);

}  // namespace zeppik
