#pragma once
// What the desk tools keep beyond a single act: the keep-awake child, the stepping-away mark, the desk items, the
// broom's last tidy request. (The runs themselves live in their act slots.)
#include <optional>

#include "src/tools/desk_items_state.h"
#include "src/tools/keep_awake.h"

namespace zeppik::tools {

struct DeskToolsState {
  std::optional<KeepAwake> keep_awake;
  bool away = false;
  float away_since = 0;
  DeskItemsState desk;
  bool tidy_requested = false;
  float tidy_requested_at = 0;
};

}  // namespace zeppik::tools
