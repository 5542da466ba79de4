#pragma once
// Shapes and selections the stage shows compute from their own state: ropes, nets, the windows a twister may
// lift, the displays a jump can use, ramps, the springboard and the pool's water. All pure; point lists are global
// display points unless a window origin is given, which is then subtracted.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"

namespace zeppik::acts {

struct DebrisBox {
  uint64_t id = 0;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 <= x1, y0 <= y1
};

struct SongPart {
  uint8_t part = 0;
  float value = 0;
  bool operator==(const SongPart&) const = default;
};

struct CourseFloor {
  float left = 0, right = 0, floor = 0;
  bool operator==(const CourseFloor&) const = default;
};

// A boundary between two ground spans of the bike course: its x and the ground height on its far side.
struct StepBoundary {
  float x = 0;
  float far_height = 0;
  bool operator==(const StepBoundary&) const = default;
};

// A rope sagging between a and b: t = i / 20 for i in [first, last], 10 points low in the middle.
std::vector<Vec2> rope_points(Vec2 a, Vec2 b, int first, int last);
// A 190-point safety net centred on centre_x, its rim at rim_y and its middle `sag` lower; t = i / 16.
std::vector<Vec2> net_points(float centre_x, float rim_y, float sag, int first, int last);

// Distance from a point to the nearest point of a box (0 inside).
float distance_to_box(Vec2 p, float x0, float y0, float x1, float y1);
// True when a box with this id lies nearer than 28 points.
bool debris_near_point(const std::vector<DebrisBox>& boxes, uint64_t id, Vec2 p);
// The listed window indices (in list order) whose frame lies nearer than 28 points.
std::vector<std::size_t> windows_near_point(const WindowList& windows, const std::vector<std::size_t>& indices,
                                            Vec2 p);
// The windows of [first, end) a twister on the display (left, right, top, bottom) may lift.
std::vector<std::size_t> twister_windows(const WindowList& windows, std::size_t first, std::size_t end, float left,
                                         float right, float top, float bottom);

// The eight parts of the concert's music, in playing order.
std::array<SongPart, 8> concert_song_plan();

// The other displays of the row big enough for a jump (at least 600 wide and 500 usable high), in row order.
std::vector<std::size_t> skydive_displays(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& row,
                                          std::size_t current);
// Per display of the row: its left, right and the line the wheels run on (usable bottom - 5).
std::vector<CourseFloor> bmx_course_floors(const std::vector<ScreenRect>& displays,
                                           const std::vector<std::size_t>& row);
// A quarter circle of radius 110 from the flat (i = 0) to the lip (i = n), height scaled by k, minus origin.
std::vector<Vec2> quarter_pipe_points(float ramp_x, float base_y, float dir, float k, int n, int first, int last,
                                      Vec2 origin);
// The nearest boundary ahead of x in the direction of travel, or none.
std::optional<StepBoundary> bmx_next_step(const std::vector<StepBoundary>& boundaries, float x, float dir);
// The springboard from its root to its tip, bending by `bend` at the tip; t = i / 12; minus origin.
std::vector<Vec2> diving_board_points(float root_x, float tip_x, float top_y, float bend, int first, int last,
                                      Vec2 origin);
// The rippling water line of a pool, 6 points in from either side; i from 0 to 40 spans it; minus origin.
std::vector<Vec2> water_surface_points(float pool_left, float pool_right, float water_y, float time, int first,
                                       int last, Vec2 origin);

// What the tightrope walker's props need to know.
struct TightropeProps {
  uint8_t phase = 0;
  float now = 0;
  float juggle_clock = 0;
  float stumble_time = -100;
  Vec2 box;  // the character's box origin in the painter's points
  float facing = 1;
};
// The walker's sway in radians at `now`, stumble included.
float tightrope_sway(float now, float stumble_time);
// The balancing pole or the three juggling balls, painted in the character's window.
void paint_tightrope_props(Painter& painter, const TightropeProps& props);

}  // namespace zeppik::acts
