#pragma once
// The BMX Show: for about fifty seconds the character rides a BMX along the bottom of its row of displays, between
// a quarter pipe at each end, over a funbox in the middle of every display and the cones and boxes between, onto
// the free tops of other programs' windows, with tricks, floating scores and a score panel; then it brakes and
// reports its score and its personal best.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/acts/kit/show_geometry.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/stage.h"
#include "src/figure/pose.h"

namespace zeppik::acts {

inline constexpr uint8_t kBmxAct = 0;

namespace bmx_phase {
inline constexpr uint8_t airborne = 0, above_lip = 1, rolling = 2, pipe = 3, braking = 5;
}

struct BmxTrick {
  const char* name;
  uint32_t points;
};
extern const BmxTrick kBmxTricks[10];

struct BmxObstacle {
  uint8_t kind = 0;  // 0 a traffic cone, 1 a wooden box
  float x = 0;
  bool operator==(const BmxObstacle&) const = default;
};

struct ScorePopup {
  std::string text;
  float x = 0, y = 0;
  uint32_t points = 0;
  float birth = 0;
};

struct BmxFlight {
  const char* label = nullptr;  // a fixed text of the program, or none
  float vx = 0, vy = 0;
  float time = 0, duration = 1;
  float launch_pitch = 0, landing_pitch = 0;
  float spin = 0;
  float facing = 1;
  uint32_t label_points = 0;
  uint8_t trick = 0;
};

struct BmxState {
  bool idle = true;
  std::vector<std::size_t> row;
  std::vector<CourseFloor> spans;
  std::vector<float> funboxes;
  std::vector<BmxObstacle> obstacles;
  float course_left = 0, course_right = 0;
  std::vector<ScorePopup> popups;
  bool stopping = false;
  float stop_time = 0;
  // Rolling: on a window ledge or the floor.
  bool on_ledge = false;
  FreeLedge ledge;
  // On a quarter pipe.
  float pipe_side = 1, pipe_angle = 0;
  bool going_up = false;
  // Airborne.
  BmxFlight flight;
  uint8_t phase = bmx_phase::rolling;
  float x = 0, y = 0;
  float wheelie_from = 0, wheelie_until = 0;
  float start_time = 0, end_time = 0;
  float speed = 0;
  float crank = 0, wheel = 0;
  float pitch = 0, tilt = 0;
  float wheelie = 0;
  float last_landing = -10;
  uint32_t score = 0;
  bool manual = false, mega_planned = false;
  uint8_t last_trick = 0;

  bool running() const { return !idle; }
};

inline bool act_state_idle(const BmxState& s) { return !s.running(); }

// ---- the course ----
// The obstacles of the course, display by display (a cone before a box).
std::vector<BmxObstacle> bmx_obstacles(const std::vector<CourseFloor>& spans, const std::vector<float>& funboxes,
                                       float course_left, float course_right);
// The floor line of the span nearest to x (0 inside; the first wins a tie).
float bmx_floor_at(const BmxState& st, float x);
// The height of the course surface above the floor at x (the pipes at the ends, else the nearest funbox).
float bmx_terrain_height(const BmxState& st, float x);
// The surface pitch at x.
float bmx_surface_pitch(const BmxState& st, float x);
float bmx_nearest_funbox(const BmxState& st, float x);
bool bmx_clear_of_ramps(const BmxState& st, float x);
// The seam ahead of x that needs a jump up: its x and the floor beyond it.
std::optional<StepBoundary> bmx_monitor_gap_ahead(const BmxState& st, float x, float dir);

// ---- jumps ----
// The flight's predicted duration and landing pitch from (x, y) with velocity v over the ledges and the course, in
// steps of 1/240 s for at most 4 seconds.
struct BmxPrediction {
  float duration = 0, landing_pitch = 0;
};
BmxPrediction bmx_predict(const BmxState& st, const std::vector<FreeLedge>& ledges, float x, float y, float vx,
                          float vy);
// The pop-up text of a landing with a label (or none) and a trick.
std::string bmx_landing_text(const char* label, uint8_t trick);
uint8_t bmx_pick_trick(const BmxState& st, ShowHost& host, const std::vector<uint8_t>& list);
std::optional<Vec2> bmx_find_mega_hop_ledge(const BmxState& st, const std::vector<FreeLedge>& ledges, float facing,
                                            float longest);
std::optional<Vec2> bmx_find_window_gap_ledge(const BmxState& st, const std::vector<FreeLedge>& ledges, float facing);
// The free ledges of every display of the row, display by display.
std::vector<FreeLedge> bmx_row_ledges(const BmxState& st, const ShowHost& host);
// The closing line for a score and the personal best before it.
std::string bmx_finish_line(uint32_t score, uint32_t best_before);

bool bmx_start(BmxState& st, ShowHost& host);
void bmx_drive(BmxState& st, ShowHost& host, float dt);
void bmx_tick(BmxState& st, ShowHost& host);
void bmx_stop(BmxState& st, ShowHost& host);
float bmx_tilt(const BmxState& st);

// ---- painting ----
figure::Pose bmx_pose(const BmxState& st, float now);
// The bike under the figure; `box` is the character box's top-left in the painter's points.
void paint_bmx_bike(const BmxState& st, Painter& p, Vec2 box, float facing);
// The stage of one row display; `current` when the character is on it.
void paint_bmx_stage(const BmxState& st, const StagePainter& sp, const ScreenRect& display, bool current, float now);
// The score panel's text.
std::string bmx_panel_text(const BmxState& st, float now);

}  // namespace zeppik::acts
