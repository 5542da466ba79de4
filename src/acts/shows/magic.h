#pragma once
// The Magic Show: "the Great Zeppini" walks onto a small stage, performs four of its five tricks in a random order
// (some can go comically wrong), then vanishes in a puff of smoke and reappears on another display, or at the far
// side of this one, to confetti. The stage can be dragged sideways.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/painter.h"
#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kMagicAct = 7;

namespace magic_phase {
inline constexpr uint8_t top_hat = 0, doves = 1, levitation = 2, sawing = 3, card = 4;
inline constexpr uint8_t entrance = 5, introduction = 6, vanishing = 8, vanished = 9, reappeared = 10;
}  // namespace magic_phase

struct Dove {
  float x = 0, y = 0, vx = 0, vy = 0;
  bool pigeon = false;
  bool operator==(const Dove&) const = default;
};

struct MagicState {
  bool idle = true;
  std::vector<uint8_t> tricks;  // still to perform, in order
  std::vector<Dove> birds;
  std::vector<Particle> particles;
  bool ending = false;  // fading out
  float end_time = 0;
  std::size_t home_display = 0;
  Vec2 reappear;  // the character's feet after vanishing
  float start_time = 0;
  float stage_x = 0, stage_floor = 0;
  float timer = 0;
  float light = 0;
  float applause_until = 0;
  StageDrag drag;
  bool blunder = false;
  uint8_t phase = magic_phase::entrance;

  bool running() const { return !idle; }
  // Where the character's feet stand on the platform.
  float platform_line() const { return stage_floor - 34; }
  // Each curtain's width: closed (250) in the dark, 45 at full light.
  float curtain_width() const { return (1 - 0.82f * light) * 250; }
};

// Idle when fresh (MagicState{}) and once the show is over; the act state slots ask this.
inline bool act_state_idle(const MagicState& s) { return !s.running(); }

bool magic_start(MagicState& st, ShowHost& host);
void next_magic_trick(MagicState& st, ShowHost& host);
void magic_drive(MagicState& st, ShowHost& host, float dt);
void magic_tick(MagicState& st, ShowHost& host, float dt);
void magic_stop(MagicState& st, ShowHost& host);
// Moves the stage by a horizontal drag, kept 290 points from its display's edges; returns the distance it moved.
float magic_drag(MagicState& st, ShowHost& host, float dx);
// The display other than the home display where the character reappears, when there is one.
std::optional<std::size_t> magic_reappear_display(const MagicState& st, const std::vector<ScreenRect>& displays);

// Whether a global point lies on the stage's platform, its curtain rod or a curtain, bounds included; the open
// middle between the curtains lets the pointer through.
bool magic_stage_hit(const MagicState& st, Vec2 p);
// Where the stage's "drag to move the stage" hint hangs (its top centre), in global points.
inline Vec2 magic_stage_hint(const MagicState& st) { return {st.stage_x, st.stage_floor + 2}; }

figure::Pose magic_pose(const MagicState& st, float walk_phase);
bool magic_hides_figure(const MagicState& st);
void magic_look(Look& look);
// The wand, painted before the figure from the figure's hand point (character window points).
void paint_magic_wand(const MagicState& st, Painter& painter, Vec2 hand, float facing);
// Either Magic Show window: the particles everywhere, the stage on the display that holds it. `box` is the
// character's box origin (global points); `assistant` is the look of the friend who is sawn in half.
void paint_magic_show(const MagicState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box,
                      const Look& assistant);

}  // namespace zeppik::acts
