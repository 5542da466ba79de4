#pragma once
// Keyboard driving: the rule of the motion state Driving, which turns this frame's keys into walking, running,
// walking backwards, crouching, jumps, climbs onto the window top above, drops through the one below and landings.
#include <optional>
#include <vector>

#include "src/life/life.h"

namespace zeppik::modes {

// The driving record as the rule reads and writes it.
struct DriveState {
  // This frame's keys.
  bool left = false, right = false, up = false, down = false, space = false, shift = false, option = false;
  // Motion.
  int drop_mode = 0;  // 1 while dropping through a window top
  float drop_top = 0;
  float speed = 0;           // signed, points a second, positive to the right
  float vertical_speed = 0;  // positive downward
  float crouch = 0;          // 0..1
  bool airborne = false;
};

// The free spans of the window tops on a display: each window's top line inside the display, less what windows
// in front of it cover.
std::vector<life::Ledge> free_ledges(const WindowList& windows, const ScreenRect& display);

// The window top to climb to: of the ledges 30 to 850 points above the feet whose span widened by 90 points on
// each side holds the centre line and which are at least 60 points wide (a narrower one leaves no room to stand),
// the lowest (largest top; the later one on a tie).
std::optional<life::Ledge> nearest_climb_ledge(const std::vector<life::Ledge>& ledges, float feet, float centre);
// The first ledge crossed between the old and the new feet line under the centre line, skipping the one being
// dropped through.
std::optional<life::Ledge> find_landing_ledge(const std::vector<life::Ledge>& ledges, float old_feet,
                                              float new_feet, float centre, const DriveState& d);

// One frame of the Driving state.
void driving_rule(life::Ctx& c, DriveState& d, float dt);

}  // namespace zeppik::modes
