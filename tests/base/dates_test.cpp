#include <gtest/gtest.h>

#include "src/base/dates.h"

using namespace zeppik::base;

namespace {

TEST(Dates, DayNumbersRoundTrip) {
  struct Case {
    CivilDay date;
    std::int64_t days;
  } cases[] = {
      {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},   {{2000, 2, 29}, 11016}, {{2000, 3, 1}, 11017},
      {{1900, 3, 1}, -25508},  {{2024, 12, 31}, 20088}, {{1, 1, 1}, -719162},  {{-1, 12, 31}, -719529},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(days_from_civil(c.date), c.days) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    EXPECT_EQ(civil_from_days(c.days), c.date) << c.days;
  }
  // A day past the month's end counts on into the next month.
  EXPECT_EQ(days_from_civil(2023, 2, 29), days_from_civil(2023, 3, 1));
  EXPECT_EQ(days_from_civil(2023, 3, 0), days_from_civil(2023, 2, 28));
}

TEST(Dates, FarDaysAreClampedToTheCountedYears) {
  EXPECT_EQ(civil_from_days(kLastDay + 1000000), (CivilDay{32767, 12, 31}));
  EXPECT_EQ(civil_from_days(kFirstDay - 5), (CivilDay{-32767, 1, 1}));
}

TEST(Dates, LeapYearsAndMonthEnds) {
  EXPECT_TRUE(is_leap_year(2000));
  EXPECT_TRUE(is_leap_year(2024));
  EXPECT_FALSE(is_leap_year(1900));
  EXPECT_FALSE(is_leap_year(2023));
  struct Case {
    std::int32_t year;
    unsigned month, days;
  } cases[] = {{2024, 2, 29}, {2023, 2, 28}, {1900, 2, 28}, {2000, 2, 29}, {2023, 4, 30},
               {2023, 12, 31}, {2023, 1, 31}, {2023, 0, 0},  {2023, 13, 0}};
  for (const auto& c : cases) EXPECT_EQ(days_in_month(c.year, c.month), c.days) << c.year << "-" << c.month;
  EXPECT_TRUE(is_valid_date(2024, 2, 29));
  EXPECT_FALSE(is_valid_date(2023, 2, 29));
  EXPECT_FALSE(is_valid_date(2023, 4, 31));
  EXPECT_FALSE(is_valid_date(2023, 13, 1));
  EXPECT_FALSE(is_valid_date(2023, 1, 0));
  EXPECT_FALSE(is_valid_date(40000, 1, 1));
}

TEST(Dates, Weekdays) {
  EXPECT_EQ(weekday_of(CivilDay{1970, 1, 1}), 4u);   // Thursday
  EXPECT_EQ(weekday_of(CivilDay{2024, 2, 29}), 4u);  // Thursday
  EXPECT_EQ(weekday_of(CivilDay{2023, 12, 31}), 0u); // Sunday
  EXPECT_EQ(weekday_of(CivilDay{1969, 12, 27}), 6u); // Saturday, before the epoch
  EXPECT_EQ(weekday_of_days(-1), 3u);
}

TEST(Dates, AddingDaysAndMonths) {
  EXPECT_EQ(add_days(CivilDay{2024, 2, 28}, 1), (CivilDay{2024, 2, 29}));
  EXPECT_EQ(add_days(CivilDay{2023, 2, 28}, 1), (CivilDay{2023, 3, 1}));
  EXPECT_EQ(add_days(CivilDay{2023, 12, 31}, 1), (CivilDay{2024, 1, 1}));
  EXPECT_EQ(add_days(CivilDay{2024, 1, 1}, -1), (CivilDay{2023, 12, 31}));
  struct Case {
    CivilDay from;
    int months;
    unsigned wanted;
    CivilDay to;
  } cases[] = {
      {{2024, 1, 31}, 1, 31, {2024, 2, 29}},   // month end in a leap year
      {{2023, 1, 31}, 1, 31, {2023, 2, 28}},
      {{2023, 2, 28}, 1, 31, {2023, 3, 31}},   // the wanted day comes back
      {{2023, 12, 15}, 1, 15, {2024, 1, 15}},  // over the year's end
      {{2023, 3, 31}, -1, 31, {2023, 2, 28}},
      {{2023, 5, 10}, 14, 10, {2024, 7, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(add_months(c.from, c.months, c.wanted), c.to) << c.from.year << "-" << c.from.month;
}

}  // namespace
