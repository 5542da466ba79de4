#pragma once
// Show stages: one transparent, undecorated, always-on-top window per display of a show's row, covering the whole
// display and letting clicks through; the rows of side-by-side displays; the display nearest a point; the free
// ledges on window tops.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/shell.h"

namespace zeppik::acts {

struct ActWindow {
  ViewportId id = 0;
  ViewportSettings settings;
  Vec2 origin{};  // the display's (left, top): global points minus origin are window points
  std::string title;
};

// The stage window of `key` on display `index` with rectangle `d`: titled "Zeppik {key}", at the display's frame.
// The identifier is a stable non-zero hash of (key, index).
ActWindow build_act_window(std::string_view key, std::size_t index, const ScreenRect& d);

// The run of side-by-side displays containing display `index` (an index past the list starts at the last one),
// left to right. Edges closer than 2 points meet. Empty only for an empty list.
std::vector<std::size_t> screen_row(const std::vector<ScreenRect>& displays, std::size_t index);

// Of the listed displays, the one nearest to x (ties keep the earlier); `current` for an empty list.
std::size_t nearest_screen_in_list(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& list,
                                   float x, std::size_t current);

// A free span of a window top: the part not hidden by windows in front, at least 150 points wide.
struct FreeLedge {
  float left = 0, right = 0, top = 0;
  bool operator==(const FreeLedge&) const = default;
};
// The free ledges of display `d`, by window front to back, each window's left to right.
std::vector<FreeLedge> free_ledges(const WindowList& windows, const ScreenRect& d);

}  // namespace zeppik::acts
