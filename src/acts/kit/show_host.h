#pragma once
// What a stage show's body asks of the rest of the program. The body keeps its own state record and is stepped
// with a host: the clock, the shared random generator, the displays, the character it moves, its voice and its
// sounds. The acts layer implements this over the app state; tests implement it over a small scripted world.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "shell/particles.h"
#include "src/acts/kit/window_haul.h"
#include "src/sound/act_sounds.h"

namespace zeppik::acts {

// The character's motion states the shows read and set.
namespace motion {
inline constexpr uint8_t idle = 0;
inline constexpr uint8_t held = 2;
inline constexpr uint8_t falling = 3;
inline constexpr uint8_t activity = 7;
inline constexpr uint8_t lifting = 10;
inline constexpr uint8_t thrown = 18;
inline constexpr uint8_t driving = 23;
inline constexpr uint8_t performing = 26;
}  // namespace motion

// The character's box is 150 by 170 points; its feet stand 75 right of and 165 below the box origin.
inline constexpr Vec2 kFeetInBox{75, 165};

// The span of a window top the character stands on.
struct StandingLedge {
  float left = 0, right = 0, top = 0;
};

class ShowHost {
 public:
  virtual ~ShowHost() = default;

  // The run clock in seconds.
  virtual float now() const = 0;
  // The shared xorshift generator (the particle spawners step it directly).
  virtual uint64_t& rng() = 0;
  // The display list (never empty) and the character's current display.
  virtual const std::vector<ScreenRect>& displays() const = 0;
  virtual std::size_t current_display() const = 0;

  // The character: its box origin, facing (+1 or -1), walk-cycle phase, motion state and act number.
  virtual Vec2 box() const = 0;
  // Stores a new box origin unless a coordinate is not finite (that is counted as rejected).
  virtual void place_box(Vec2 origin) = 0;
  virtual float facing() const = 0;
  virtual void set_facing(float f) = 0;
  virtual float walk_phase() const = 0;
  virtual void set_walk_phase(float p) = 0;
  virtual uint8_t motion_state() const = 0;
  virtual uint8_t motion_act() const = 0;
  // Motion state `state` with its timer (and vertical speed) at 0; performing (26) carries the act number.
  virtual void set_motion(uint8_t state, uint8_t act = 0) = 0;
  // The box y at which the character stands on the floor under it.
  virtual float ground_y() const = 0;
  // Settles the box onto the floor under it, re-picks the current display, starts a timed activity.
  virtual void settle_to_ground() = 0;
  virtual void update_current_screen() = 0;
  virtual void start_motion_activity(uint8_t kind, uint8_t sub) = 0;
  // The app's last frame time (0 before the first frame).
  virtual float last_frame_time() const = 0;

  // The common start: no window job pending; the character's current move stopped and a lifted window dropped.
  virtual bool window_job_pending() const = 0;
  virtual void stop_current_act() = 0;
  virtual void release_lifted_window() = 0;
  virtual void clear_window_ledge() = 0;

  // Voice: a line (`say_line_str`), a casual remark (`say_casually`).
  virtual void say_line(std::string text) = 0;
  virtual void say_casually(std::string text) = 0;
  // A short system sound effect by name at a volume.
  virtual void play_effect(std::string_view name, float volume) = 0;
  // Whether sound may play now (sound on, allowed in the mode, not hidden, no meeting or quiet time).
  virtual bool sound_may_play() const = 0;
  // Renders the act sounds that are missing, off the interface thread.
  virtual void prepare_act_sounds(sound::ActSoundRequests requests) = 0;
  // Starts a held act sound; empty when it cannot play.
  virtual sound::PlayerSlot start_act_sound(sound::ActSound sound, float volume) = 0;

  // What the event acts ask besides: whether the character perches on a window or sits at its desk, whether act
  // `act` runs, the startled face until a run-clock time, throwing the character (motion 18 with a velocity, a
  // rotation angle and a tumble value; above 0.5 it lands dizzy), and a novelty voice saying a word when sound may
  // play.
  virtual bool perched_on_window() const = 0;
  virtual bool at_desk() const = 0;
  virtual bool act_running(uint8_t act) = 0;
  virtual void startle_until(float until) = 0;
  virtual void throw_character(Vec2 velocity, float angle, float tumble) = 0;
  virtual void play_voice(std::string_view text, std::string_view voice) = 0;

  // What the shows over other programs' windows read: the window list (front to back), the window top the
  // character stands on, and the saved best scores by name (0 when none is saved).
  virtual const WindowList& windows() const = 0;
  virtual std::optional<StandingLedge> window_ledge() const = 0;
  virtual uint32_t best_score(std::string_view key) const = 0;
  virtual void set_best_score(std::string_view key, uint32_t score) = 0;
  // Whether the user lets the character pull other programs' windows, and a haul of one on a worker (nothing when
  // no desktop can be reached).
  virtual bool may_pull_windows() const = 0;
  virtual std::optional<HaulJob> start_window_haul(const HaulPlan& plan) = 0;
  // The character's run flag (an idle character runs in its facing while it is set), and leaving driving mode.
  virtual void set_running(bool on) = 0;
  virtual void end_driving() = 0;

  // What the chase over the windows asks besides: the pleased face until a run-clock time; a hop (motion 14, apex
  // 60 above the higher end) to a box position, standing afterwards on `perch` (none: the floor); the jump over to
  // the display adjoining on a side (false when none adjoins there); a dust particle drawn with the character.
  virtual void smile_until(float until) = 0;
  virtual void hop_to(Vec2 box, std::optional<StandingLedge> perch) = 0;
  virtual bool jump_to_next_display(float direction, float least_speed) = 0;
  struct Dust {
    uint32_t kind = 3;  // 1 a red "!", 3 a coloured speck
    Vec2 at, velocity;
    float life = 1;
    uint32_t colour = 0;  // 0xRRGGBB
  };
  virtual void add_dust(const Dust& d) = 0;
};

// One draw of the shared generator, uniform in [0, 1).
inline float draw(ShowHost& host) { return next_uniform(host.rng()); }

// What a draggable stage keeps between frames: a drag under way, and the pointer pass-through value last sent to
// its window (0 off, 1 on, 2 nothing sent yet).
struct StageDrag {
  bool dragging = false;
  uint8_t passthrough_sent = 2;
  bool operator==(const StageDrag&) const = default;
};

// A draggable stage's window this frame: whether it catches the pointer (a drag under way, or the pointer over the
// stage's parts), and the pass-through command to send (only on the first frame and when that changes).
struct StagePointerPlan {
  bool over = false;
  std::optional<bool> passthrough;
};
inline StagePointerPlan plan_stage_pointer(const StageDrag& d, bool pointer_on_stage) {
  StagePointerPlan p;
  p.over = d.dragging || pointer_on_stage;
  if (d.passthrough_sent == 2 || d.passthrough_sent == (p.over ? 1 : 0)) p.passthrough = !p.over;
  return p;
}
// After the window was shown: what was sent, and whether a drag is under way.
inline void remember_stage_pointer(StageDrag& d, const StagePointerPlan& p, bool dragging) {
  d.passthrough_sent = p.over ? 0 : 1;
  d.dragging = dragging;
}

// The test every show's start makes first (its own state idle is the caller's part): no window job pending and
// the character idle, in a timed activity, lifting or driving.
inline bool show_may_start(const ShowHost& host) {
  if (host.window_job_pending()) return false;
  const uint8_t m = host.motion_state();
  return m == motion::idle || m == motion::activity || m == motion::lifting || m == motion::driving;
}

// The character performs act `act` right now.
inline bool performs(const ShowHost& host, uint8_t act) {
  return host.motion_state() == motion::performing && host.motion_act() == act;
}

// Puts the character's feet at a point; non-finite points are left to place_box's check.
inline void place_feet(ShowHost& host, Vec2 feet) { host.place_box(feet - kFeetInBox); }
inline Vec2 feet_of(const ShowHost& host) { return host.box() + kFeetInBox; }

// A show's last step down to the floor under the character: from 0.5 to 80 points above it the box sinks by at
// most 700 points a second of the last frame (1/60 s before the first frame); otherwise it goes onto the floor.
inline void settle_on_floor(ShowHost& host) {
  const float g = host.ground_y();
  const Vec2 box = host.box();
  const float d = g - box.y;
  const float frame = host.last_frame_time() > 0 ? host.last_frame_time() : 1.0f / 60;
  host.place_box({box.x, d > 0.5f && d <= 80 ? box.y + std::min(d, 700 * frame) : g});
}

}  // namespace zeppik::acts
