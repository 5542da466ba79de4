// What the act drivers and the act figure both ask: whether an act holds the character.
#pragma once

#include <cstddef>

#include "src/app/acts_detail.h"

namespace zeppik::acts_detail {

inline bool performs(const AppState& app, std::size_t n) {
  return app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == n;
}

}  // namespace zeppik::acts_detail
