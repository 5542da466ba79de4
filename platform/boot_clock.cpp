/*
 * Reads CLOCK_BOOTTIME, or CLOCK_MONOTONIC when that fails, as one double of seconds and
 * nanoseconds.
 */
#include "platform/boot_clock.h"

#include <time.h>

namespace zeppik {

double boot_clock_seconds() {
  timespec t{};
  if (clock_gettime(CLOCK_BOOTTIME, &t) != 0) clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace zeppik
