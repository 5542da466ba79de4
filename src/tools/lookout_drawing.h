#pragma once
// What the user sees of a lookout: the character's pose with its flashlight, telescope or binoculars, and over the
// displays the darkness with the flashlight's spot, beam and animal, or the round lens with the window text
// magnified. Everything is recomputed each frame from the lookout record and the clocks.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/tools/lookout.h"

namespace zeppik::tools {

// The envelopes at lookout time t: the pose weight g, the flashlight's darkness k, the lens weight w.
float lookout_pose_weight(const LookoutState& l, float t);
float lookout_darkness(float t);
float lookout_lens_weight(const LookoutState& l, float t);

// The hand of the seated figure of `pose` whose seat point lies at `seat` (screen points), unmirrored.
Vec2 home_hand_point(const figure::Pose& pose, Vec2 seat);
// The point where the instrument is held while standing away from home (x, y: the character window's top-left).
Vec2 away_tool_point(const LookoutState& l, Vec2 character, float facing);

// The figure turned toward the lens point `lens` from the tool point, blended in by weight g.
figure::Pose look_at_lens(const figure::Pose& pose, Vec2 lens, Vec2 tool, float facing, float g);
// The standing pose while the lookout runs away from home (neutral without one or at home).
figure::Pose telescope_pose(const std::optional<LookoutState>& l, float now, Vec2 character, float facing);
// The seated home pose adjusted for a running home lookout; the tool point it holds comes back in `tool`. Without
// a lookout the home pose comes back with its first hand byte 255 (no lookout pose).
figure::Pose lookout_home_pose(const std::optional<LookoutState>& l, float now, const figure::Pose& home_pose,
                               Vec2 seat, float facing, Vec2* tool = nullptr);

// Turns each capture still waiting into a texture ("zeppik-telescope-" + the target's index) through `upload`, which
// answers 0 when it could not; the pixels are dropped and the slot keeps the texture for the rest of the lookout.
void upload_lookout_textures(LookoutState& l,
                             const std::function<uint64_t(const RegionCapture&, const std::string&)>& upload);

// Where and when the lookout's layer is painted.
struct LookoutView {
  float now = 0;      // run clock (the lookout's time is now − started_at)
  float clock = 0;    // the interface clock, for the twinkles and the jaguar's tail
  Vec2 tool{};        // where the instrument is held, screen points
  float facing = 1;   // as lookout_facing answers
  ScreenRect display{};
  Vec2 origin{};      // the overlay's top-left, screen points
};
// The lookout's layer on one display's overlay.
void paint_lookout_scene(Painter& p, const LookoutState& l, const LookoutView& v);

// The animals (every length times s, every position P + s (x, y)), and their eyes.
void draw_lookout_animal(Painter& p, uint8_t animal, Vec2 at, float s, float blink, float clock);
void draw_animal_eyes(Painter& p, Color32 colour, float blink, Vec2 a, Vec2 b, float h);

}  // namespace zeppik::tools
