#pragma once
// The prop in the character's hands: holding, putting down, throwing, the put-away, which prop the figure shows,
// and the props' hold poses and pickup lines.
#include <cstdint>
#include <string>
#include <vector>

#include "src/figure/pose.h"

namespace zeppik::life {

inline constexpr uint32_t kNoProp = 0xFFFFFFFFu;
inline constexpr uint32_t kChatBalloonColour = 0xE63C46FFu;     // RGBA, red first
inline constexpr uint32_t kWeatherBalloonColour = 0xEB4678FFu;

struct HeldPropValue {
  uint32_t kind = kNoProp;
  uint32_t balloon_colour = 0;
  bool operator==(const HeldPropValue&) const = default;
  bool none() const { return kind == kNoProp; }
};

struct Holding {
  HeldPropValue held;
  float put_away_at = 0;
};

enum class HoldOutcome : uint8_t { held, put_down, hands_empty, stone_thrown, refused };
struct HoldResult {
  HoldOutcome outcome;
  std::string line;  // said casually; empty when nothing is said
};

// Holds `value` (or empties the hands with a none value) at the motion clock `clock`.
HoldResult put_down_prop(Holding& h, HeldPropValue value, float clock, uint64_t& rng);
// Throws the held prop: the stone starts the stone act (outcome stone_thrown), others are refused.
HoldResult throw_held_prop(Holding& h);
// Every frame: the prop is put away silently once the clock is past its time.
void put_away_check(Holding& h, float clock);

// The keys of the everyday props with '_' as a space, in table order.
std::vector<std::string> list_holdable_props();
// The key with '_' as a space and the first letter upper-cased.
std::string prop_display_name(uint32_t kind);
// The prop's pickup lines (the shared default for props without their own).
std::vector<std::string> pickup_lines(uint32_t kind);
// The prop's change to the pose while it is shown.
figure::Pose hold_pose(uint32_t kind, figure::Pose pose, float clock);

// What decides the shown prop besides the held one.
struct ShownPropInputs {
  uint8_t state = 0;
  float timer = 0;
  bool on_window_top = false;
  float flood_level = 0;
  bool home_gives_prop = true;      // at home after 0.85 s: false when the home's rule gives no prop
  bool home_gives_life_ring = false;
  HeldPropValue weather_prop;       // none unless a weather effect names one
  HeldPropValue carried;            // the look's carried prop
};
HeldPropValue shown_prop(const Holding& h, const ShownPropInputs& in);

}  // namespace zeppik::life
