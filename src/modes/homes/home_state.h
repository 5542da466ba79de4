#pragma once
// What the character's home life keeps: which home, where it stands, what the character does with regard to it,
// and the bookkeeping of the home window; and the beach window's record.
#include <cstdint>
#include <limits>
#include <string>

#include "shell/painter.h"

namespace zeppik::homes {

enum class Phase : uint8_t { at_home = 0, out_walking = 1, out_playing = 2, staying_away = 3, heading_home = 4 };

inline constexpr uint8_t kNoActivity = 255;
inline constexpr uint8_t kNotSent = 2;  // a pass-through state not yet sent

// Present while a home is placed.
struct HomeState {
  bool stepping_out = false;
  float stepped_out_at = 0;
  Phase phase = Phase::heading_home;
  bool play_next = false;
  float phase_until = 0;
  uint8_t activity = kNoActivity;
  float activity_started_at = 0;
  // The home's floor point less (95, 144).
  Vec2 position{};
  uint64_t kind = 0;
  Vec2 entry_from{};
  float entry_arc = 60;
  float scene_timer = 0, scene_phase = 0;
  float last_wave_at = std::numeric_limits<float>::lowest();
  bool weather_said = false;
  uint8_t weather_said_kind = 0;
  bool window_placed = false;
  uint8_t window_passthrough = kNotSent;
  uint8_t window_settle_frames = 0;
  uint8_t flood_stage = 0;  // 0 dry, 1 up on the refuge, 2 holding the life ring
  // Frames left in which a reported move still counts as the user's drag: the window manager places and moves
  // windows too, and its late position reports are not the user moving the home.
  uint8_t drag_frames = 0;
  // What the home window's last frame was made from (home_scene_key), empty when it could not be told.
  std::string window_key;
  // Today's steps as the home's sign last showed them (empty before the first), and the run clock when that count
  // last changed: while it rises, the sign's pictures never come back.
  std::string window_steps;
  float window_steps_since = std::numeric_limits<float>::lowest();
};

// The beach window: its top-left, whether it is placed (0 to be placed, 1 placed, 2 no beach) and the last
// pass-through state sent.
struct BeachScene {
  Vec2 position{};
  uint8_t placed = 2;
  uint8_t passthrough = kNotSent;
  float started_at = 0;  // run clock when the lounge began
  uint8_t drag_frames = 0;  // as the home's: a move counts as the user's only during and just after a drag
};

}  // namespace zeppik::homes
