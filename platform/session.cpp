/*
 * Reads the session's environment variables and combines them with the window manager's report to
 * decide what the character's windows can do.
 */
#include "platform/session.h"

#include <algorithm>
#include <cstdlib>

namespace zeppik {

void read_session_environment(SessionReport& r) {
  const char* type = std::getenv("XDG_SESSION_TYPE");
  r.session_type = type ? type : "";
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  r.wayland_display = wayland && *wayland;
}

bool through_xwayland(const SessionReport& r) { return r.wayland_display || r.session_type == "wayland"; }

bool manager_supports(const SessionReport& r, const std::string& atom_name) {
  return std::find(r.supported.begin(), r.supported.end(), atom_name) != r.supported.end();
}

SessionAbilities decide_session_abilities(const SessionReport& r, std::optional<bool> moved) {
  SessionAbilities a;
  a.moves_own_windows = moved.value_or(true);
  a.keeps_above = !r.manager_running || manager_supports(r, "_NET_WM_STATE_ABOVE");
  // Under XWayland an unset moved gives true for moves_own_windows but false here: the first holds
  // until disproved, the second needs proof.
  a.clicks_pass_display_wide = !through_xwayland(r) || (moved.value_or(false) && a.keeps_above);
  return a;
}

}  // namespace zeppik
