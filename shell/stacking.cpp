/*
 * Works out which windows have to go down so that freshly shown ones end beneath those of a higher
 * level, and returns nothing when the order already fits.
 */
#include "shell/stacking.h"

#include <algorithm>
#include <optional>

namespace zeppik {

std::vector<RestackBelow> plan_restack(const std::vector<StackedWindow>& w, bool own_stacking) {
  std::optional<int> top_fresh;
  for (std::size_t i = 0; i < w.size(); ++i) {
    const StackedWindow& s = w[i];
    if (!s.fresh) continue;
    if (s.moves) {
      top_fresh = std::max(top_fresh.value_or(s.level), s.level);
      continue;
    }
    if (!own_stacking) continue;
    // A window of a higher level shown beneath moving windows shown before it: those go beneath it.
    for (std::size_t j = i + 1; j < w.size(); ++j)
      if (w[j].moves && w[j].level < s.level) top_fresh = std::max(top_fresh.value_or(w[j].level), w[j].level);
  }
  if (!top_fresh) return {};
  // The anchor: the lowest window of a higher level.
  std::size_t anchor = w.size();
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i].level > *top_fresh) {
      anchor = i;
      break;
    }
  if (anchor == w.size()) return {};
  std::vector<std::size_t> moving;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (w[i].moves && w[i].level <= *top_fresh) moving.push_back(i);
  std::vector<std::size_t> wanted = moving;
  std::stable_sort(wanted.begin(), wanted.end(), [&](std::size_t a, std::size_t b) { return w[a].level < w[b].level; });
  // The indices were gathered in rising order, so the last is the topmost moving window: if it
  // lies under the anchor, the others do too.
  const bool in_order = wanted == moving && (moving.empty() || moving.back() < anchor);
  if (in_order) return {};
  std::vector<RestackBelow> out;
  uint64_t sibling = w[anchor].id;
  // With levels 1 and 2 moving beneath an anchor of level 3, the level 2 window goes below the
  // anchor first, then the level 1 window below it.
  for (auto it = wanted.rbegin(); it != wanted.rend(); ++it) {
    out.push_back({w[*it].id, sibling});
    sibling = w[*it].id;
  }
  return out;
}

}  // namespace zeppik
