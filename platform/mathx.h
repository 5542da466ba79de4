#pragma once
// Numeric helpers that cannot misbehave: saturating float-to-integer conversion and clamps whose bounds may cross.
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace zeppik {

// Saturates at the integer type's range; NaN becomes 0.
template <typename I, typename F>
constexpr I sat_cast(F f) {
  static_assert(std::is_integral_v<I> && std::is_floating_point_v<F>);
  if (std::isnan(f)) return 0;
  if (f <= static_cast<F>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
  if (f >= static_cast<F>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(f);
}

// Clamp that tolerates lo > hi (the lower bound wins) and NaN input (gives lo).
template <typename T>
constexpr T clamp_safe(T v, T lo, T hi) {
  if (hi < lo) hi = lo;
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(v)) return lo;
  }
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace zeppik
