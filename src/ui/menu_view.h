#pragma once
// What a popup menu keeps between frames, apart from its drawing: kept in the records of the menus' owners.
#include <cstddef>
#include <optional>

namespace zeppik::ui {

// The first row shown (a menu taller than its window scrolls) and the row the keyboard or the pointer last picked.
struct MenuView {
  std::size_t first = 0;
  std::optional<std::size_t> highlighted;
  float arrow_rest = 0;  // how long the pointer has rested on a scroll arrow since its last step
  bool operator==(const MenuView&) const = default;
};

}  // namespace zeppik::ui
