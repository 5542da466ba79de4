#include "platform/unmanaged_window.h"

#include <algorithm>

namespace zeppik::native {

std::vector<uint64_t> restack_above(const std::vector<TopLevel>& children, const std::vector<uint64_t>& ours,
                                    uint64_t frame) {
  const auto is_ours = [&](uint64_t id) { return std::find(ours.begin(), ours.end(), id) != ours.end(); };
  std::vector<uint64_t> listed;  // ours, bottom to top
  bool frame_above_one = false;
  for (const TopLevel& t : children) {
    if (is_ours(t.id)) listed.push_back(t.id);
    else if (t.id == frame) frame_above_one = !listed.empty();
    // A screen locker above any of ours: nothing goes above it.
    else if (!listed.empty() && t.unmanaged && t.viewable && t.covers_screen) return {};
  }
  if (!frame_above_one) return {};
  return listed;
}

bool unmanaged_shows(bool wanted, std::optional<long> home_workspace, std::optional<long> current_workspace,
                     bool focused_fullscreen) {
  if (!wanted || focused_fullscreen) return false;
  // A window on every workspace (0xFFFFFFFF) is at home on each.
  if (!home_workspace || !current_workspace || *home_workspace == 0xFFFFFFFFl) return true;
  return *home_workspace == *current_workspace;
}

}  // namespace zeppik::native
