#pragma once
// The one calendar module, on std::chrono's proleptic Gregorian calendar: days since 1970-01-01, civil dates,
// month lengths, leap years, weekdays and month steps.
#include <chrono>
#include <cstdint>

namespace zeppik::base {

// A civil date as the areas keep it: year, month 1 to 12, day 1 to the month's length.
struct CivilDay {
  std::int32_t year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  friend bool operator==(const CivilDay&, const CivilDay&) = default;
};

// std::chrono counts years from -32767 to 32767; day numbers are clamped to that span.
inline constexpr std::int64_t kFirstDay = -12687428;  // -32767-01-01
inline constexpr std::int64_t kLastDay = 11248737;    // 32767-12-31

constexpr std::chrono::year_month_day to_ymd(const CivilDay& d) {
  return std::chrono::year{static_cast<int>(d.year)} / std::chrono::month{d.month} / std::chrono::day{d.day};
}
constexpr CivilDay from_ymd(const std::chrono::year_month_day& d) {
  return CivilDay{static_cast<int>(d.year()), static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day())};
}

// Days since 1970-01-01 of a date (a day past the month's end counts on into the next month, as chrono does).
constexpr std::int64_t days_from_civil(std::int32_t year, unsigned month, unsigned day) {
  return std::chrono::sys_days{to_ymd(CivilDay{year, month, day})}.time_since_epoch().count();
}
constexpr std::int64_t days_from_civil(const CivilDay& d) { return days_from_civil(d.year, d.month, d.day); }
// The date of a day number (clamped to the years chrono counts).
constexpr CivilDay civil_from_days(std::int64_t days) {
  if (days < kFirstDay) days = kFirstDay;
  if (days > kLastDay) days = kLastDay;
  return from_ymd(std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{days}}});
}

constexpr bool is_leap_year(std::int32_t year) { return std::chrono::year{static_cast<int>(year)}.is_leap(); }
// Days in the month; 0 for a month outside 1 to 12.
constexpr unsigned days_in_month(std::int32_t y, unsigned m) {
  if (m < 1 || m > 12) return 0;
  using namespace std::chrono;
  return static_cast<unsigned>(year_month_day_last{year{static_cast<int>(y)} / month{m} / last}.day());
}
// A real date: month 1 to 12 and day 1 to the month's length.
constexpr bool is_valid_date(std::int32_t year, unsigned month, unsigned day) {
  return year >= -32767 && year <= 32767 && to_ymd(CivilDay{year, month, day}).ok();
}
// 0 Sunday to 6 Saturday.
constexpr unsigned weekday_of_days(std::int64_t days) {
  return std::chrono::weekday{std::chrono::sys_days{std::chrono::days{days}}}.c_encoding();
}
constexpr unsigned weekday_of(const CivilDay& d) { return weekday_of_days(days_from_civil(d)); }
constexpr CivilDay add_days(const CivilDay& d, std::int64_t n) { return civil_from_days(days_from_civil(d) + n); }
// The same day `n` months on; a day past the end of the month it lands in becomes that month's last day.
constexpr CivilDay add_months(const CivilDay& d, int n, unsigned wanted_day) {
  using namespace std::chrono;
  const year_month ym = year{static_cast<int>(d.year)} / month{d.month} + months{n};
  const unsigned last_day = static_cast<unsigned>(year_month_day_last{ym / last}.day());
  return CivilDay{static_cast<int>(ym.year()), static_cast<unsigned>(ym.month()),
                  wanted_day > last_day ? last_day : (wanted_day == 0 ? 1 : wanted_day)};
}

}  // namespace zeppik::base
