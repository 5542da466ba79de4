#pragma once
// How the program's windows of one window-manager layer are put in the order of their stacking levels.
//
// X11 keeps all "always on top" windows in one layer, where the window mapped last lies on top, so a show's stage
// opened after the character would cover it. A window that lets clicks through and was just shown (or given a new
// stacking level) is put beneath the program's windows of a higher stacking level instead; among the windows the
// program stacks itself (unmanaged), so is one shown before a window of a higher level that then shows beneath it.
// Only such windows move, and only down: the character's and the app window's own windows are never raised, lowered
// or activated, and a window that takes clicks stays where the window manager put it (its see-through parts take
// clicks on X11, so beneath the character's window it would lose them).
//
// The moves are "directly below that sibling" requests. Some window managers (openbox) lower the window to the
// bottom of its layer instead, whatever the sibling; the requests are made from the highest moving window down,
// each below the one before, so both readings give the same order.
#include <cstdint>
#include <utility>
#include <vector>

namespace zeppik {

struct StackedWindow {
  uint64_t id = 0;
  int level = 0;              // stacking level
  bool moves = false;         // lets clicks through, so may be put beneath others
  bool fresh = false;         // just shown, or its stacking level just changed
};

// One request: put `window` directly below `sibling`.
struct RestackBelow {
  uint64_t window = 0, sibling = 0;
  bool operator==(const RestackBelow&) const = default;
};

// The requests that put the windows of one layer (given bottom to top) in order, in the order to make them; none
// when nothing fresh lies over a window of a higher level. The moving windows of a level up to the highest fresh
// one keep their order among themselves (stable by level) and all go beneath the lowest window of a higher level.
// `own_stacking`: the windows are the program's to stack (unmanaged), not a window manager's to place.
std::vector<RestackBelow> plan_restack(const std::vector<StackedWindow>& bottom_to_top, bool own_stacking = false);

}  // namespace zeppik
