/*
 * Joins the compositor's window list with the X list and picks the session's provider. Native
 * windows are shifted into the shared space and filtered here, while XWayland windows only lend
 * their place in the order to the X list's entry. A lookup by id follows the same rules for origin
 * and ownership.
 */
#include "platform/window_provider.h"

#include <algorithm>
#include <unordered_set>

#include "platform/session.h"
#include "platform/wayland/gnome_shell.h"
#include "platform/wayland/kwin_script.h"
#include "platform/wayland/sway_ipc.h"

namespace zeppik {

namespace {
WindowInfo in_shared_space(const ProvidedWindow& w, PointF origin) {
  WindowInfo info = w.info;
  info.x -= origin.x;
  info.y -= origin.y;
  return info;
}
bool own(const ProvidedWindow& w, int32_t own_pid) { return w.info.owner_pid != 0 && w.info.owner_pid == own_pid; }
}  // namespace

WindowList merge_window_lists(const WindowList& x11, const std::vector<ProvidedWindow>& provided, int32_t own_pid,
                              PointF origin) {
  WindowList out;
  std::unordered_set<uint64_t> taken;
  for (const ProvidedWindow& w : provided) {
    if (w.x11_window != 0) {
      // An XWayland window: the X list's entry of it, where that list has one.
      auto it = std::find_if(x11.begin(), x11.end(), [&](const WindowInfo& e) { return e.window_id == w.x11_window; });
      // The insert fails for an X window listed twice, so it appears once; `taken` also keeps it
      // out of the rest added at the end.
      if (it != x11.end() && taken.insert(it->window_id).second) out.push_back(*it);
      continue;
    }
    if (!w.visible || w.minimised || own(w, own_pid)) continue;
    if (w.info.width <= 0 || w.info.height <= 0) continue;
    out.push_back(in_shared_space(w, origin));
  }
  for (const WindowInfo& e : x11)
    if (!taken.count(e.window_id)) out.push_back(e);
  return out;
}

std::optional<WindowInfo> provided_entry(const std::vector<ProvidedWindow>& provided, uint64_t id, int32_t own_pid,
                                         PointF origin) {
  // XWayland windows are passed over, since the X list holds their entries.
  for (const ProvidedWindow& w : provided)
    if (w.info.window_id == id && w.x11_window == 0 && !own(w, own_pid)) return in_shared_space(w, origin);
  return std::nullopt;
}

std::unique_ptr<WindowProvider> make_session_window_provider(int32_t own_pid, std::optional<std::string>& note) {
  const std::string sock = sway::session_socket();
  if (!sock.empty()) {
    auto p = std::make_unique<sway::Provider>(sock, own_pid);
    // Reading the list once is the test that the socket answers; a variable left pointing at a
    // dead one falls through to the other services.
    if (p->windows()) return p;
  }
  // On an X11 session the X list holds every window already.
  SessionReport session;
  read_session_environment(session);
  if (!through_xwayland(session)) return nullptr;
  if (auto p = gnome::make_provider(own_pid, note)) return p;
  return kwin::make_provider(own_pid);
}

}  // namespace zeppik
