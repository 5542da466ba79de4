/*
 * Gives acts their random fractions, current display, character placement and the check that a
 * show may begin.
 */
#include "src/acts/world.h"

#include <cmath>

namespace zeppik::acts {

float ShowWorld::draw() {
  uint64_t& s = rng();
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  // Keeps the top 24 bits, which a float holds exactly, so the result never rounds up to 1.
  return static_cast<float>(s >> 40) * (1.0f / 16777216.0f);
}

const ScreenRect& ShowWorld::current_screen() const {
  const auto& d = displays();
  const std::size_t i = current_display();
  // A stale index falls back to the first display, so the list must not be empty.
  return i < d.size() ? d[i] : d.front();
}

void ShowWorld::place_character_at(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  life::set_point_checked(motion(), x - 75, y - 165);
}

bool character_can_take_show(ShowWorld& w) {
  if (w.window_job_pending()) return false;
  const uint8_t s = w.motion().state;
  return s == life::st::idle || s == life::st::activity || s == life::st::holding_up || s == life::st::driving;
}

}  // namespace zeppik::acts
