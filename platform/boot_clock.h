#pragma once
// The boot clock: seconds since the computer started, counting the time it was suspended, and never set by anyone
// (unlike the wall clock, which NTP, the user or a time-zone change can move). Elapsed times are measured on it.

namespace zeppik {

double boot_clock_seconds();

}  // namespace zeppik
