/*
 * Holds the fixed facts about the six homes and answers questions on them: lookup by id, remarks
 * about the weather, the seated pose and where the pointer hits. One index ties it together: it is
 * the row in kHomes, the column in kWeatherLines, the case in hit_test and the case in
 * draw_home_scene, so a home can only be moved or added in all of them at once. An index past the
 * table falls back to the bench, number 0. No function keeps state, so the same arguments give the
 * same answer.
 */
#include "src/modes/homes/registry.h"

#include <algorithm>
#include <cmath>

#include "src/figure/figure.h"
#include "src/figure/rest_cycle.h"

namespace zeppik::homes {

namespace {

// The ground line is the scene height less 6 in every row, as in 150 and 144 for the bench. The
// seat points of the hut, tower and balloon are written again as numbers where their scenes draw
// the character, so a change here needs the same change there.
const std::array<HomeKind, kHomeCount> kHomes = {{
    {"bench", "Bench", "bench", {190, 150}, 144, {42, 85}, 176, std::nullopt, std::nullopt, false, false, false},
    {"hut", "Nipa hut", "nipa hut", {250, 270}, 264, {122, 170}, 34, Vec2{93, 22}, ClimbPoint{40, 230, true}, true,
     true, true},
    {"tower", "Lookout tower", "lookout tower", {124, 340}, 334, {54, 154}, 107, Vec2{56, 40},
     ClimbPoint{93, 214, false}, true, true, true},
    {"campfire", "Campfire", "campfire", {200, 150}, 144, {42, 85}, 190, std::nullopt, std::nullopt, false, false,
     false},
    {"moon", "Moon swing", "moon swing", {150, 240}, 234, {54, 175}, 144, std::nullopt, std::nullopt, false, false,
     false},
    {"balloon", "Hot-air balloon", "hot-air balloon", {140, 340}, 334, {60, 204}, 110, std::nullopt,
     ClimbPoint{111, 214, false}, true, true, true},
}};

// Rows: fog, rain, storm, snow, wind, sunny, flood; columns: the six homes, then the general line.
constexpr std::array<std::string_view, 7> kWeatherIds = {"fog", "rain", "storm", "snow", "wind", "sunny", "flood"};
constexpr std::string_view kRoofHut = "Good thing I've got a roof!";
constexpr std::string_view kRoofTower = "Good thing there's a roof up here!";
constexpr std::string_view kFire = "Hope the fire stays lit!";
constexpr std::string_view kMoonRain = "Raindrops on the moon!";
constexpr std::string_view kBalloonRain = "Raindrops drumming on the balloon!";
// An empty cell means the home has no words of its own for that weather. The last column has to
// stay filled, since it is what remains when a home's cell is empty.
const std::array<std::array<std::string_view, 7>, 7> kWeatherLines = {{
    {"", "", "Can't see a thing from up here!", "", "Lost in the clouds up here.", "Floating in the clouds!",
     "Foggy... I'll just stay put."},
    {"", kRoofHut, kRoofTower, kFire, kMoonRain, kBalloonRain, "Umbrella time!"},
    {"", kRoofHut, kRoofTower, kFire, kMoonRain, kBalloonRain, "Umbrella time!"},
    {"", "", "Snow as far as I can see!", "Good thing I've got a fire going!", "A snowy moon. Magical!",
     "Floating in the snow!", "Snow! Brrr, so cozy here."},
    {"Whoa, hold on to the bench!", "", "Whoa, this tower sways!", "Careful, little fire!",
     "Whee, the moon's swinging!", "Whoa, hold the ropes!", "Whoa, hold on tight!"},
    {"", "Nice and shady in here.", "What a view!", "A campfire in the sunshine. Why not!",
     "The moon, out in the daytime!", "Lovely day for a float!", "Perfect weather for sitting outside."},
    {"", "", "", "", "", "", "Uh oh, the water's rising! Good thing I'm home."},
}};

std::optional<std::size_t> weather_row(std::string_view id) {
  for (std::size_t i = 0; i < kWeatherIds.size(); ++i)
    if (kWeatherIds[i] == id) return i;
  return std::nullopt;
}

float smooth01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

}  // namespace

const std::array<HomeKind, kHomeCount>& registry() { return kHomes; }

const HomeKind& home_kind(uint64_t index) { return kHomes[index < kHomeCount ? index : 0]; }

std::optional<uint64_t> home_index(std::string_view id) {
  for (std::size_t i = 0; i < kHomeCount; ++i)
    if (kHomes[i].id == id) return i;
  return std::nullopt;
}

std::optional<std::string_view> weather_line(uint64_t index, std::string_view weather_id) {
  const auto row = weather_row(weather_id);
  if (!row) return std::nullopt;
  const std::string_view line = kWeatherLines[*row][index < kHomeCount ? index : 0];
  if (line.empty()) return std::nullopt;
  return line;
}

std::optional<std::string_view> home_weather_line(std::string_view weather_id) {
  const auto row = weather_row(weather_id);
  if (!row) return std::nullopt;
  return kWeatherLines[*row][6];
}

std::optional<std::string_view> weather_line_or_general(uint64_t index, std::string_view weather_id) {
  if (auto own = weather_line(index, weather_id)) return own;
  return home_weather_line(weather_id);
}

figure::Pose seat_pose(uint64_t index, float t) {
  figure::Pose p;
  p.hip_y = 105;
  p.body_x = 0;
  p.hand1_shape = p.hand2_shape = 0;
  p.eyes_closed = p.thinking = p.head_y = p.foot1_angle = p.foot2_angle = p.hair_up = 0;
  // Everything a seated character does moves on the figure's rest steps, round the rest cycle (each motion is a
  // harmonic of it), so the seat comes back to the very same pictures every cycle.
  const float tc = figure::rest_cycle_time(t);
  auto w = [](int n) { return figure::rest_harmonic(n); };
  if (!home_kind(index).stands) {
    // The legs swing at two speeds, rising and falling together over the cycle.
    const float s1 = 0.42f * (0.6f + 0.4f * std::sin(w(1) * tc)) * (0.5f + 0.5f * std::sin(w(2) * tc)) *
                     (0.8f * std::sin(w(4) * tc) + 0.2f * std::sin(w(7) * tc));
    // The second leg has the same speeds with shifted phases, so the legs do not swing in step.
    // Each factor is at most 1, which keeps either knee within 0.42 of its hip angle.
    const float s2 = 0.42f * (0.6f + 0.4f * std::sin(w(1) * tc + 1.7f)) *
                     (0.5f + 0.5f * std::sin(w(2) * tc + 5.27f)) *
                     (0.8f * std::sin(w(4) * tc + 8.5f) + 0.2f * std::sin(w(7) * tc + 3.4f));
    p.lean = -0.1f + 0.012f * std::sin(w(2) * tc);
    p.bend = 0.28f + 0.036f * std::sin(w(2) * tc);
    p.chest = 0;
    p.leg1_hip = 1.45f;
    p.leg1_knee = 1.45f + s1;
    p.leg2_hip = 1.32f;
    p.leg2_knee = 1.32f + s2;
    p.arm1_shoulder = -0.38f, p.arm1_elbow = 0.06f, p.arm2_shoulder = -0.5f, p.arm2_elbow = 0.06f;
    p.head_pitch = 0.08f + 0.25f * std::max(0.0f, std::sin(w(1) * tc) - 0.6f);
    p.head_x = 3 * std::sin(w(1) * tc + 1);
  } else {
    p.lean = 0.22f + 0.01f * std::sin(w(2) * tc);
    p.bend = 0;
    p.chest = 4;
    p.leg1_hip = 0.04f, p.leg1_knee = 0.08f, p.leg2_hip = -0.04f, p.leg2_knee = 0.06f;
    p.arm1_shoulder = 0.55f, p.arm1_elbow = 1.05f, p.arm2_shoulder = 0.45f, p.arm2_elbow = 1.15f;
    p.head_pitch = 0.1f + 0.35f * std::max(0.0f, std::sin(w(1) * tc) - 0.5f);
    p.head_x = 4 * std::sin(w(1) * tc);
  }
  return p;
}

float facing_at(uint64_t index, float t, float facing) {
  // One turn of the sine takes about 90 seconds, 2 pi / 0.07. It is above 0.82 from about 13.7 to
  // 31.1 seconds, so the character looks the other way for some 17 seconds at a time.
  if (home_kind(index).turning && std::sin(0.07f * t) > 0.82f) return -facing;
  return facing;
}

// The top is a half circle of radius 52 round height 62; below it the width eases down to 14 at
// height 110, so height 86, halfway, gives 33. It stays 14 further down, which leaves callers to
// stop at 110. Drawing and hit_test share this curve.
float envelope_half_width(float y) {
  if (y <= 10) return 0;
  if (y <= 62) return std::sqrt(std::max(0.0f, 52.0f * 52.0f - (62 - y) * (62 - y)));
  return 52 - 38 * smooth01((y - 62) / 48);
}

bool hit_test(uint64_t index, bool at_home, float x, float y) {
  auto in = [&](float x0, float x1, float y0, float y1) { return x0 <= x && x < x1 && y0 <= y && y < y1; };
  switch (index < kHomeCount ? index : 0) {
    case 0:
      // The seated character sticks out above the scene, hence the negative y, and counts only
      // while at home. The hut, tower and balloon need no such area, since their seats lie inside
      // shapes that are hit anyway.
      return in(2, 66, 34, 144) || in(98, 158, 68, 144) || (at_home && in(16, 92, -16, 124));
    case 1:
      if (-2 <= x && x < 188) return 14 <= y && y < 264;
      if (188 <= x && x < 248) return 188 <= y && y < 264;
      return false;
    case 2:
      return in(6, 106, 9, 224) || in(12, 116, 214, 334);
    case 3:
      return in(0, 84, 50, 144) || in(80, 128, 104, 144) || in(136, 188, 74, 144) ||
             (at_home && in(16, 92, -16, 124));
    case 4:
      return in(4, 20, 16, 234) || in(12, 108, 126, 194) || in(98, 146, 168, 234) ||
             (at_home && in(28, 104, 74, 214));
    default:
      return (10 < y && y < 110 && std::fabs(x - 63) < envelope_half_width(y)) || in(20, 106, 110, 268) ||
             in(100, 120, 184, 334);
  }
}

}  // namespace zeppik::homes
