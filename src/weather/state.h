#pragma once
// The weather's record in the app state: the running effect, the flood water, the two particle lists, the snow
// piles, the private records of the effects that need one and the character's feel of the weather.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "shell/painter.h"

namespace zeppik::weather {

enum class SkyParticleKind : uint8_t { raindrop = 0, streak, confetti, bubble, balloon, meteor, splash, debris };

struct SkyParticle {
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float born = 0;
  float life = 0;
  Color32 colour;  // premultiplied
  float phase = 0;
  SkyParticleKind kind = SkyParticleKind::raindrop;
};

enum class DrifterKind : uint8_t { leaf = 0, snowflake = 1 };

struct Drifter {
  std::optional<float> landed;  // run clock at which it came to rest
  float x = 0, y = 0;
  float vx = 0, vy = 0;
  float phase = 0;
  Color32 colour;
  DrifterKind kind = DrifterKind::leaf;
};

// Snow lying on a window top or on a display's floor, one height per 6-point column.
struct SnowPile {
  std::string key;
  std::vector<float> columns;
  float left = 0;
  float top = 0;
};

inline constexpr float kPileColumn = 6;
inline constexpr float kPileMax = 14;
inline constexpr std::size_t kSkyCap = 1200, kDrifterCap = 900, kSplashesPerFrame = 40;

// ---- the effects' own records ----

struct StormState {
  std::optional<std::vector<Vec2>> bolt;
  float bolt_time = 0;
  bool thunder_pending = false;
  float thunder_time = 0;
  float next_bolt_time = 0;
};

struct Spark {
  float x = 0, y = 0, vx = 0, vy = 0;
  float born = 0;
  Color32 colour;
  bool is_rocket = false;
};
struct FireworksState {
  std::vector<Spark> sparks;
  float next_launch = 0;
};

struct UfoState {
  bool active = false;
  float x = 0, y = 0;
  float target_x = 0;
  float beam = 0;
  float elapsed = 0;
  float pickup_y = 0;  // the character's y when it was picked up
};

struct Footprint {
  float x = 0, y = 0, born = 0;
  bool left_foot = true;
};
struct SnowPuff {
  float x = 0, y = 0, vx = 0, vy = 0, born = 0, size = 0;
};
struct SnowState {
  std::vector<Footprint> footprints;
  std::vector<SnowPuff> puffs;
  bool snowman_built = false;
  float snowman_x = 0, snowman_ground = 0, snowman_progress = 0;
  bool snowing = false;
  float snowing_since = 0;
  float last_step_x = 0;
};

// One record per effect type that needs one, made with its defaults the first time it is asked for.
class EffectStateMap {
 public:
  template <typename T>
  T& get_or_create() {
    std::optional<T>& o = std::get<std::optional<T>>(records_);
    if (!o) o.emplace();
    return *o;
  }
  template <typename T>
  const T* find() const {
    const std::optional<T>& o = std::get<std::optional<T>>(records_);
    return o ? &*o : nullptr;
  }

 private:
  std::tuple<std::optional<StormState>, std::optional<FireworksState>, std::optional<UfoState>,
             std::optional<SnowState>>
      records_;
};

// How the weather feels to the character: four levels from 0 to 1 and its shake-off.
struct WeatherFeel {
  float wet = 0, cold = 0, hot = 0, snowy = 0;
  float shake_end = -1e9f;
  float next_shake = 0;
  bool said_soaked = false, said_cold = false, said_hot = false;
};

struct WeatherState {
  bool running = false;
  // The sky overlays are shown with no compositor, cut to their pictures: snow falls there as fewer, larger flakes
  // of one rectangle each, as every change of a finely broken outline costs the window system dearly.
  bool sky_cut_to_outline = false;
  uint8_t effect = 0;  // the running effect (kept after it ends)
  float end_time = 0;
  float water_depth = 0;  // points, 0 to 170, the same on every display
  float rainbow_until = 0;
  float quake_shake = 0;
  float next_reaction = 0;
  float spawn_credit = 0;
  std::vector<SkyParticle> sky;
  std::vector<Drifter> drifters;
  std::unordered_map<std::string, SnowPile> piles;
  EffectStateMap effects;
  WeatherFeel feel;
  // The ambience loop last asked for (name and volume), or none.
  std::optional<std::pair<std::string, float>> ambience;
  // The local day (year × 1000 + day of the year) on which the user stopped the weather: no weather starts by
  // itself again that day (the season's or the weather act's); one asked for still does.
  std::optional<int> held_off_day;
};

}  // namespace zeppik::weather
