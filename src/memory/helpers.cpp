/*
 * Turns moments from a wall clock into local calendar values and applies them to the block: a
 * short time text, a date key, the day's walked distance and a seasonal weather pick. The clock is
 * passed in, so a fixed one gives repeatable results. The walked distance depends on the date key,
 * which decides whether a stored day is still today.
 */
#include "src/memory/helpers.h"


#include <cmath>
#include <cstdio>

#include "platform/mathx.h"
#include "src/base/text.h"
#include "src/memory/todo.h"

namespace zeppik {

std::tm WallClock::local(std::int64_t unix_seconds) const {
  std::time_t t = static_cast<std::time_t>(unix_seconds);
  std::tm out{};
  // A moment whose year does not fit gives null; the start of 1970 then stands in, so callers get
  // a filled-in time.
  if (!localtime_r(&t, &out)) {
    std::time_t zero = 0;
    localtime_r(&zero, &out);
  }
  return out;
}

std::int64_t SystemWallClock::now_unix() const { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string format_local_time(std::int64_t unix_seconds, const WallClock& clock) {
  std::tm t = clock.local(unix_seconds);
  // Hours 0 and 12 both show as 12, and 15 shows as 3.
  int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d:%02d %s", hour12, t.tm_min, t.tm_hour < 12 ? "am" : "pm");
  return buf;
}

std::string today_date_key(const WallClock& clock) {
  const std::tm t = clock.local(clock.now_unix());
  return date_text(CalendarDate{t.tm_year + 1900, static_cast<std::uint8_t>(t.tm_mon + 1),
                                static_cast<std::uint8_t>(t.tm_mday)});
}

void add_walked_distance(PersistentBlock& b, float points, const WallClock& clock) {
  std::string today = today_date_key(clock);
  b.distance += points;
  if (b.steps_day == today) {
    b.steps_day_distance += points;
  } else {
    b.steps_day = today;
    b.steps_day_distance = points;
  }
}

std::uint64_t steps_today(const PersistentBlock& b, const WallClock& clock) {
  if (b.steps_day != today_date_key(clock)) return 0;
  double steps = b.steps_day_distance / 30.0;
  if (!(steps > 0)) return 0;  // negative or not a number
  return sat_cast<std::uint64_t>(std::trunc(steps));
}

std::optional<int> pick_seasonal_weather(const WallClock& clock) {
  std::tm t = clock.local(clock.now_unix());
  int month = t.tm_mon + 1;
  // Tested before the snow months, which would otherwise claim both nights.
  if ((month == 12 && t.tm_mday == 31 && t.tm_hour >= 22) || (month == 1 && t.tm_mday == 1 && t.tm_hour < 1))
    return kWeatherFireworks;
  if (month == 12 || month == 1 || month == 2) return kWeatherSnow;
  if (month >= 9 && month <= 11) return kWeatherLeaves;
  return std::nullopt;
}

bool compare_names_folded(std::string_view a, std::string_view b) { return base::to_lower(a) < base::to_lower(b); }

void set_point_checked(float& x, float& y, float new_x, float new_y) {
  // Both are checked before either is written, so a point is never half updated.
  if (!std::isfinite(new_x) || !std::isfinite(new_y)) return;
  x = new_x;
  y = new_y;
}

}  // namespace zeppik
