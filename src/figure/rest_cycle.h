#pragma once
// The cycle of a figure at rest. Its slow motions (breathing, the weight shift, the sway of clothes and hair) run on
// harmonics of one period, on the rest step's clock taken within that period: a standing, sitting or sleeping
// figure comes back to the very same pictures every kRestCycle seconds, and the window shell shows those again from
// the pictures it kept instead of drawing them anew.
#include <algorithm>
#include <cmath>

#include "src/figure/figure.h"

namespace zeppik::figure {

inline constexpr int kRestCycleSteps = 120;  // rest steps of kRestStep: twelve seconds
inline constexpr double kRestCycle = kRestCycleSteps * 0.1;

// The rest step a time falls in, counted from 0 (negative and non-finite times give 0).
inline double rest_step_index(float t) {
  if (!std::isfinite(t) || t <= 0) return 0;
  return static_cast<double>(std::floor(t / kRestStep));  // as rest_step_time steps
}
// The rest step's time within the cycle: [0, kRestCycle), the same float for the same step of every cycle.
inline float rest_cycle_time(float t) {
  if (!std::isfinite(t)) return t;
  const double step = std::fmod(rest_step_index(t), static_cast<double>(kRestCycleSteps));
  return static_cast<float>(step) * kRestStep;
}
// A timer that runs beside the clock (an activity's time since it began), moved only when the clock passes a rest
// step: the clock's step plus the timer's lead on the clock (to the millisecond, so that the rounding of the two
// sums does not move it within a step). Whatever a picture takes from it changes on the same instants as what it
// takes from the clock's rest steps. Never below 0.
inline float rest_stepped_timer(float timer, float clock) {
  if (!std::isfinite(timer) || !std::isfinite(clock)) return timer;
  const double lead = std::round((static_cast<double>(timer) - static_cast<double>(clock)) * 1000) / 1000;
  return std::max(0.0f, static_cast<float>(static_cast<double>(rest_step_time(clock)) + lead));
}
// The angular frequency (radians a second) of the n-th harmonic of the cycle.
inline constexpr float rest_harmonic(int n) {
  return static_cast<float>(2 * 3.14159265358979323846 * n / kRestCycle);
}

// The figure's own motions at rest (breathing, the swinging leg of a sit, the sway of clothes and hair, the blink,
// the sleeper's rising z's) come round sooner than the home's scene: every kFigureCycle, a whole part of the rest
// cycle. A sit (ten seconds) or a sleep (twelve) then shows its pictures twice or more before it ends.
inline constexpr int kFigureCycleSteps = 40;  // four seconds
static_assert(kRestCycleSteps % kFigureCycleSteps == 0, "the figure's cycle divides the rest cycle");
inline constexpr double kFigureCycle = kFigureCycleSteps * 0.1;

// The rest step's time within the figure's cycle: [0, kFigureCycle), the same float for the same step of every
// cycle.
inline float figure_cycle_time(float t) {
  if (!std::isfinite(t)) return t;
  const double step = std::fmod(rest_step_index(t), static_cast<double>(kFigureCycleSteps));
  return static_cast<float>(step) * kRestStep;
}
// The angular frequency (radians a second) of the n-th harmonic of the figure's cycle.
inline constexpr float figure_harmonic(int n) {
  return static_cast<float>(2 * 3.14159265358979323846 * n / kFigureCycle);
}

}  // namespace zeppik::figure
