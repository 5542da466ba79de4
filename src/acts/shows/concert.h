#pragma once
// The Rock Concert: a stage rises on the character's display and the character plays a set of eight numbers
// (riff, knee slide, drum solo, guitar solo with pyro, stage dive, crowd surf, back on stage, encore), then thanks
// the desktop and waves. The stage can be dragged sideways. The state record, its steps and its painting.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/painter.h"
#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"
#include "src/sound/act_sounds.h"

namespace zeppik::acts {

inline constexpr uint8_t kConcertAct = 9;

struct ConcertState {
  bool idle = true;
  std::vector<Particle> particles;
  bool ending = false;  // the closing phase: the stage sinks, then the state goes idle
  float end_time = 0;
  sound::PlayerSlot player;  // the current number's music
  std::size_t display = 0;
  Vec2 start_point;  // the character's feet when the current number began
  float start_time = 0;
  float stage_x = 0;  // stage centre
  float floor = 0;    // the feet line on the display: its usable bottom - 5
  float timer = 0;    // seconds in the current number
  float beat = 0;     // advances by 2 a second
  StageDrag drag;
  uint8_t number = 0;  // 0 walk-on, 1 to 8 the set

  bool running() const { return !idle; }
  float deck_top() const { return floor - 40; }
};

// Idle when fresh (ConcertState{}) and once the show is over; the act state slots ask this.
inline bool act_state_idle(const ConcertState& s) { return !s.running(); }

// Seconds each number lasts (number 0, the walk-on, ends when the character reaches its spot).
float concert_number_length(uint8_t number);
// How excited the crowd is during a number.
float concert_crowd_excitement(uint8_t number);

bool concert_start(ConcertState& st, ShowHost& host);
void concert_next_number(ConcertState& st, ShowHost& host);
void concert_drive(ConcertState& st, ShowHost& host, float dt);
void concert_tick(ConcertState& st, ShowHost& host, float dt);
void concert_stop(ConcertState& st, ShowHost& host);
// Moves the stage by a horizontal drag, kept 320 points from the display's edges; the character goes along when it
// performs the act past the walk-on.
void concert_drag(ConcertState& st, ShowHost& host, float dx);

// Whether a global point lies on the full-size stage (deck, truss, towers or speaker stacks), bounds included;
// elsewhere the stage window lets the pointer through.
bool concert_stage_hit(const ConcertState& st, Vec2 p);
// Where the stage's "drag to move the stage" hint hangs (its top centre), in global points.
inline Vec2 concert_stage_hint(const ConcertState& st) { return {st.stage_x, st.floor - 400}; }

figure::Pose concert_pose(const ConcertState& st, float now, float walk_phase);
float concert_tilt(const ConcertState& st, float facing, float now);
void concert_look(Look& look);
// The guitar, painted before the figure in the character's window; `box` is the box origin in that window.
void paint_concert_guitar(const ConcertState& st, Painter& painter, Vec2 box, float facing);
// The stage, the lights, the drums, the banner, the particles and the crowd.
void paint_concert_stage(const ConcertState& st, const StagePainter& sp, float now);

}  // namespace zeppik::acts
