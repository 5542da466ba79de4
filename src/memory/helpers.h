#pragma once
// Small shared routines: local clock times and dates, the day's walked distance, the seasonal weather pick,
// character-wise text cuts, name ordering and the checked writing of a position.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "src/memory/block.h"

namespace zeppik {

// The wall clock and the local time zone. The system clock reads the time of day and the zone from the
// environment (TZ); tests use a fixed clock and set TZ.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::int64_t now_unix() const = 0;
  // The local calendar time of a moment (localtime_r, so it follows TZ).
  virtual std::tm local(std::int64_t unix_seconds) const;
};

class SystemWallClock final : public WallClock {
 public:
  std::int64_t now_unix() const override;
};

class FixedWallClock final : public WallClock {
 public:
  explicit FixedWallClock(std::int64_t now) : now_(now) {}
  std::int64_t now_unix() const override { return now_; }
  void set(std::int64_t now) { now_ = now; }

 private:
  std::int64_t now_;
};

// "3:05 pm", "12:30 am": the moment in the local zone, hour without a leading zero.
std::string format_local_time(std::int64_t unix_seconds, const WallClock& clock);
// Today's local date, "2026-03-14".
std::string today_date_key(const WallClock& clock);

// Adds walked points to the total and to today's distance (which starts again on a new local day).
void add_walked_distance(PersistentBlock& block, float points, const WallClock& clock);
// Steps walked today: today's distance / 30 points, toward zero; 0 on another day.
std::uint64_t steps_today(const PersistentBlock& block, const WallClock& clock);

inline constexpr int kWeatherFireworks = 14;
inline constexpr int kWeatherSnow = 15;
inline constexpr int kWeatherLeaves = 16;
// Fireworks from 22:00 on 31 December to before 01:00 on 1 January, snow in winter, leaves in autumn.
std::optional<int> pick_seasonal_weather(const WallClock& clock);

// Less-than over names lower-cased with the full Unicode mapping, then compared byte by byte.
bool compare_names_folded(std::string_view a, std::string_view b);

// Stores the point only when both coordinates are finite.
void set_point_checked(float& x, float& y, float new_x, float new_y);
inline void set_point_checked(ScenePoint& p, float new_x, float new_y) { set_point_checked(p.x, p.y, new_x, new_y); }

}  // namespace zeppik
