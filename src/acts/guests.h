#pragma once
// The four guest characters a set can bring on stage: Odette, Basil, Valentina and Ferdinand. Each guest on stage is
// a small record in the program's list; it walks, hops, gestures, faints and speaks as the set tells it, and walks
// off when it leaves or the show ends. Each is drawn in its own 150 by 170 window that follows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr std::size_t kGuestKinds = 4;
inline constexpr float kGuestWalkSpeed = 110.5f;

struct GuestCharacter {
  std::optional<std::string> speech;
  float speech_until = 0;
  uint64_t kind = 0;  // 0 odette, 1 basil, 2 valentina, 3 ferdinand
  float x = 0, y = 0;  // top-left of the 150 by 170 box
  uint8_t action = 0;  // 0 stand, 1 walk, 2 hop, 3 gesture, 4 faint
  uint8_t gesture = 0;
  float target_or_since = 0;  // the target centre x while walking; the start time of a hop, gesture or faint
  float duration = 0;
  float facing = 1;
  float walk_phase = 0;
  bool leaving = false;
};

// "Odette", "Basil", "Valentina", "Ferdinand" (kinds past the last count as the last).
std::string_view guest_name(uint64_t kind);
const Look& guest_look(uint64_t kind);
// The window title "Zeppik guest NAME".
std::string guest_window_title(uint64_t kind);

// One frame: walking, the ends of hops, gestures and faints, the display limits. `character_feet_x` decides which
// way an arrived guest turns.
void step_guests(std::vector<GuestCharacter>& guests, const ScreenRect& d, float character_feet_x, float now,
                 float dt);
// Removes the leaving guests whose centre is more than 80 points past a side of the display.
void drop_departed_guests(std::vector<GuestCharacter>& guests, float left, float right);
// Every guest walks off to 90 points beyond the nearer side of the display.
void guests_leave(std::vector<GuestCharacter>& guests, const ScreenRect& d, std::optional<uint64_t> only = {});

// Draws a guest into its window, whose top-left corner is `origin`.
void paint_guest(Painter& p, const GuestCharacter& g, Vec2 origin, float now);
// The faint's tilt at t seconds of a faint lasting s, facing f.
float faint_tilt(float t, float s, float f);

}  // namespace zeppik::acts
