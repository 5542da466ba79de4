#include "platform/unmanaged_window.h"

namespace zeppik::native {

std::optional<uint64_t> restack_above(const std::vector<TopLevel>& children, uint64_t ours, uint64_t frame) {
  std::optional<std::size_t> at_ours, at_frame;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const TopLevel& t = children[i];
    if (t.id == ours) at_ours = i;
    else if (t.id == frame) at_frame = i;
    else if (t.unmanaged && t.viewable && t.covers_screen) return std::nullopt;  // a screen locker
  }
  if (!at_ours || !at_frame || *at_ours > *at_frame) return std::nullopt;
  return frame;
}

bool unmanaged_shows(bool wanted, std::optional<long> home_workspace, std::optional<long> current_workspace,
                     bool focused_fullscreen) {
  if (!wanted || focused_fullscreen) return false;
  // A window on every workspace (0xFFFFFFFF) is at home on each.
  if (!home_workspace || !current_workspace || *home_workspace == 0xFFFFFFFFl) return true;
  return *home_workspace == *current_workspace;
}

}  // namespace zeppik::native
