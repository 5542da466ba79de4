#pragma once
// What the signboard's window keeps between passes.
#include <cstdint>
#include <optional>

#include "shell/painter.h"

namespace zeppik {

struct SignboardWindowState {
  std::optional<Vec2> last_position;  // the last outer position sent
  std::uint8_t passthrough = 2;       // the last passthrough value sent; 2: none yet
  bool wrap_up_sign = false;          // the sign is the end-of-day wrap-up's
};

}  // namespace zeppik
