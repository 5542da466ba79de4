#pragma once
// The six homes: one fixed table in registry order, every question about a particular home asked through it.
// Scene points are unmirrored, origin top-left, y downward.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "shell/painter.h"
#include "src/figure/pose.h"

namespace zeppik::homes {

inline constexpr std::size_t kHomeCount = 6;

struct ClimbPoint {
  float x = 0, y = 0;
  bool direct = false;
};

enum class SeatPose : uint8_t { seated, standing };

// The constant values of one home kind.
struct HomeKind {
  std::string_view id;
  std::string_view display_name;
  std::string_view lower_name;  // the name in the character's lines
  Vec2 scene_size;
  float ground_line = 0;
  Vec2 seat_point;
  float entry_x = 0;
  std::optional<Vec2> refuge_point;
  std::optional<ClimbPoint> climb_point;
  bool stands = false;
  bool shelters = false;
  bool turning = false;
};

// Entry `index` of the registry; an index of 6 or more answers as the bench.
const HomeKind& home_kind(uint64_t index);
const std::array<HomeKind, kHomeCount>& registry();

// "bench" 0 ... "balloon" 5; anything else (compared exactly) none.
std::optional<uint64_t> home_index(std::string_view id);

// The line of this home for a weather id, none when it has none; the general line of every home.
std::optional<std::string_view> weather_line(uint64_t index, std::string_view weather_id);
std::optional<std::string_view> home_weather_line(std::string_view weather_id);
// The home's own line, else the general one.
std::optional<std::string_view> weather_line_or_general(uint64_t index, std::string_view weather_id);

// The character's pose while seated at the home (before any home activity).
figure::Pose seat_pose(uint64_t index, float t);
// The facing the seated character shows: turning homes look the other way while sin(0.07 t) > 0.82.
float facing_at(uint64_t index, float t, float facing);

// Whether an unmirrored scene point lies on a drawn part of the home; at_home adds the seated character where the
// home's hit area includes it.
bool hit_test(uint64_t index, bool at_home, float x, float y);

// The balloon envelope's half-width at height y.
float envelope_half_width(float y);

}  // namespace zeppik::homes
