/*
 * Checks the helpers that depend on the wall clock or on plain text and points. The clock tests
 * share a fixture that switches the process-wide TZ variable and puts it back afterwards, while a
 * hand-set clock supplies the UTC second. Local times, date keys, step counts and seasonal weather
 * therefore come out the same on any machine.
 */
#include "src/memory/helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace zeppik {
namespace {

// Fixes the local time zone for one test.
class ZoneTest : public ::testing::Test {
 protected:
  // The C library caches the zone, so tzset must follow the change to TZ for later conversions to
  // see it.
  void use_zone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  // An empty old_ means TZ was not set at all, which differs from set to an empty string, so it is
  // unset again.
  void TearDown() override {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  void SetUp() override {
    if (const char* t = std::getenv("TZ")) old_ = t;
  }
  std::optional<std::string> old_;
};

// 2025-06-01 15:05:00 UTC.
constexpr std::int64_t kJune1At1505Utc = 1748790300;

TEST_F(ZoneTest, LocalClockTimes) {
  use_zone("UTC-2");  // POSIX spelling of two hours east of UTC
  FixedWallClock clock(kJune1At1505Utc);
  EXPECT_EQ(format_local_time(kJune1At1505Utc, clock), "5:05 pm");
  use_zone("UTC");
  // 15:05 minus 14:35 is 00:30, so hour 0 must print as 12 am.
  EXPECT_EQ(format_local_time(kJune1At1505Utc - 14 * 3600 - 35 * 60, clock), "12:30 am");
  EXPECT_EQ(format_local_time(kJune1At1505Utc - 3 * 3600 - 5 * 60, clock), "12:00 pm");
  EXPECT_EQ(today_date_key(clock), "2025-06-01");
  use_zone("UTC+10");  // ten hours west: still 31 May there
  // Ten hours before 15:05 is 05:05, which is still 1 June.
  EXPECT_EQ(today_date_key(clock), "2025-06-01");
  // 09:05 UTC is 23:05 on 31 May in this zone.
  clock.set(kJune1At1505Utc - 6 * 3600);
  EXPECT_EQ(today_date_key(clock), "2025-05-31");
  use_zone("UTC");
  clock.set(0);
  EXPECT_EQ(today_date_key(clock), "1970-01-01");
  clock.set(253402300800);  // a year of five digits
  EXPECT_EQ(today_date_key(clock), "10000-01-01");
}

TEST_F(ZoneTest, WalkedDistanceRestartsAtLocalMidnight) {
  use_zone("UTC");
  FixedWallClock clock(kJune1At1505Utc);
  PersistentBlock b;
  // Thirty units make one step and fractions are cut: 59.9 gives 1, 89.9 gives 2.
  add_walked_distance(b, 59.9f, clock);
  EXPECT_EQ(steps_today(b, clock), 1u);
  add_walked_distance(b, 30, clock);
  EXPECT_EQ(steps_today(b, clock), 2u);
  clock.set(kJune1At1505Utc + 9 * 3600);  // just after midnight
  // The stored day is now out of date, so the count reads 0 before any new distance arrives.
  EXPECT_EQ(steps_today(b, clock), 0u);
  add_walked_distance(b, 90, clock);
  EXPECT_EQ(b.steps_day, "2025-06-02");
  EXPECT_EQ(steps_today(b, clock), 3u);
  // The overall distance carries on across midnight; only the daily part restarts.
  EXPECT_NEAR(b.distance, 59.9 + 30 + 90, 1e-3);
  b.steps_day_distance = -5;
  EXPECT_EQ(steps_today(b, clock), 0u);
  b.steps_day_distance = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(steps_today(b, clock), 0u);
  // Converting a double beyond the integer's range is undefined in C++, so the count has to
  // saturate first.
  b.steps_day_distance = 1e300;
  EXPECT_EQ(steps_today(b, clock), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(ZoneTest, SeasonalWeather) {
  use_zone("UTC");
  struct Case {
    std::int64_t when;
    std::optional<int> weather;
  } cases[] = {
      {1767229140, kWeatherFireworks},  // 2026-01-01 00:59
      {1767229200, kWeatherSnow},       // 2026-01-01 01:00
      {1767218400, kWeatherFireworks},  // 2025-12-31 22:00
      {1767218399, kWeatherSnow},       // 2025-12-31 21:59:59
      {1756598400, std::nullopt},       // 2025-08-31
      {1756684800, kWeatherLeaves},     // 2025-09-01
      {1740787200, std::nullopt},       // 2025-03-01
      {1740700800, kWeatherSnow},       // 2025-02-28
  };
  for (const auto& c : cases) {
    FixedWallClock clock(c.when);
    EXPECT_EQ(pick_seasonal_weather(clock), c.weather) << c.when;
  }
}

TEST(TextHelpers, NamesFoldedOrder) {
  EXPECT_TRUE(compare_names_folded("apple", "Banana"));
  EXPECT_FALSE(compare_names_folded("Banana", "apple"));
  EXPECT_TRUE(compare_names_folded("Bank", "banking"));
  // Equal names must give false both ways round, as a sort needs a strict ordering.
  EXPECT_FALSE(compare_names_folded("BANK", "bank"));
  EXPECT_FALSE(compare_names_folded("bank", "BANK"));
  EXPECT_TRUE(compare_names_folded("\xC3\x89" "cole", "\xC3\xA9" "t\xC3\xA9"));  // École < été
}

TEST(TextHelpers, PointsOnlyTakeFiniteNumbers) {
  ScenePoint p{1, 2};
  set_point_checked(p, std::numeric_limits<float>::quiet_NaN(), 5);
  // One bad coordinate rejects the pair, so the valid 5 is not stored either.
  EXPECT_EQ(p, (ScenePoint{1, 2}));
  set_point_checked(p, 5, std::numeric_limits<float>::infinity());
  EXPECT_EQ(p, (ScenePoint{1, 2}));
  set_point_checked(p, 5, 6);
  EXPECT_EQ(p, (ScenePoint{5, 6}));
}

}  // namespace
}  // namespace zeppik
