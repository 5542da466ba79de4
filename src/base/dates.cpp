#include "src/base/dates.h"

namespace zeppik::base {

// Checked once at build time against known dates.
static_assert(days_from_civil(1970, 1, 1) == 0);
static_assert(days_from_civil(2000, 3, 1) == 11017);
static_assert(civil_from_days(kFirstDay) == CivilDay{-32767, 1, 1});
static_assert(civil_from_days(kLastDay) == CivilDay{32767, 12, 31});
static_assert(weekday_of(CivilDay{1970, 1, 1}) == 4);

}  // namespace zeppik::base
