#pragma once
// The Diving Show: a tower with a springboard, a pool and three judges rise on the character's display; the
// character climbs up and performs five dives drawn from a table of ten, each judged in half points from 0 to 10,
// and ends with its total out of 50. The whole set can be dragged sideways.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"
#include "src/acts/kit/show_geometry.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kDivingAct = 4;

enum class DivePosition : uint8_t { Straight = 0, Tuck = 1, Pike = 2, Free = 3, Cannonball = 4 };

struct Dive {
  const char* name;
  float somersaults;
  float twists;
  float difficulty;
  DivePosition position;
  bool backward_takeoff;  // stands on the board's end facing the tower
  bool forward_rotation;
};

inline constexpr uint8_t kTwistingDive = 8;
inline constexpr uint8_t kCannonball = 9;
extern const std::array<Dive, 10> kDives;

struct Droplet {
  float x = 0, y = 0, vx = 0, vy = 0;
  bool operator==(const Droplet&) const = default;
};

struct DivingState {
  std::vector<uint8_t> dives;  // the programme of five; empty while idle
  std::vector<Droplet> droplets;
  bool finished = false;
  float finish_time = 0;
  bool scores_given = false;
  std::array<float, 3> judges{};
  bool splash_on = false;
  float splash_x = 0, splash_time = 0, splash_size = 0;
  std::size_t display = 0;
  uint32_t dive_number = 0;
  float flight_x = 0, flight_y = 0, flight_vx = 0, flight_vy = 0;
  float dir = 1;  // the side of the tower on which board and pool lie
  float tower_x = 0;
  float platform_y = 0;
  float floor_y = 0;
  float start_time = 0;
  float t = 0;            // seconds in the current phase
  float flight_time = 1;  // T: the length of the current flight
  float entry_error = 0;
  float takeoff_time = -10;
  float swim_x = 0;
  float cards_up_time = 0;
  float total = 0;
  bool belly_flop = false;
  StageDrag drag;
  uint8_t phase = 0;  // 0 ladder, 1 climb, 2 board, 3 concentrate, 4 bounce, 5 flight, 6 under, 7 swim, 8 out, 9 pause

  bool running() const { return !dives.empty(); }
  uint8_t current_dive() const { return dives.empty() ? 0 : dives[std::min<std::size_t>(dive_number, dives.size() - 1)]; }
  float mean_score() const { return (judges[0] + judges[1] + judges[2]) / 3; }
};

// Idle when fresh (DivingState{}) and once the show is over; the act state slots ask this.
inline bool act_state_idle(const DivingState& s) { return !s.running(); }

// A score snapped to the nearest half, halves away from zero (7.25 -> 7.5).
float snap_to_half(float score);

// The judges' scores of one dive, drawn at the take-off in the order the judges give them.
struct DiveScores {
  bool belly_flop = false;
  float entry_error = 0;
  std::array<float, 3> judges{};
};
DiveScores draw_dive_scores(uint8_t kind, uint64_t& rng);
// The splash factor of an entry with mean score `mean`.
float splash_factor(uint8_t kind, bool belly_flop, float mean);
// The verdict line after a dive: the mean with one decimal, "! " and a line of the mean's group picked by u.
std::string dive_verdict(float mean, bool scores_given, bool belly_flop, float u);
// The last line: the total out of 50 and its tail.
std::string diving_finale_line(float total);

bool diving_start(DivingState& st, ShowHost& host);
void diving_drive(DivingState& st, ShowHost& host, float dt);
void diving_tick(DivingState& st, ShowHost& host, float dt);
void diving_stop(DivingState& st, ShowHost& host);
// Moves the set by a horizontal drag within the tower's range; returns the distance it moved.
float diving_drag(DivingState& st, ShowHost& host, float dx);

figure::Pose diving_pose(const DivingState& st, float walk_phase);
float diving_tilt(const DivingState& st);
bool diving_hides_figure(const DivingState& st);
void dress_for_diving(Look& look);

// The springboard's bounce at `now`: the wind-up dip in phase 4, then the ringing after the take-off.
float diving_board_bounce(const DivingState& st, float now);
// Whether a global point lies on the tower, the board, the pool or the judges' stand (full-size set).
bool point_on_diving_set(const DivingState& st, Vec2 p, float now);
// The Diving Show's window, decided before it is shown each frame: whether it catches the pointer (never once the
// show is finished; always while a drag is under way; else when the pointer is over the set) and the pointer
// pass-through value to send it, when one must be sent (on the first frame, and whenever the need changes).
struct DivingWindowPlan {
  bool interactive = false;
  std::optional<bool> send_passthrough;
};
DivingWindowPlan diving_window_plan(const DivingState& st, std::optional<Vec2> pointer, float now);
// After the window was shown: remembers what was sent and whether a drag is under way, then moves the set by the
// pointer's horizontal movement `dx`. Returns the distance the set moved.
float diving_window_done(DivingState& st, ShowHost& host, const DivingWindowPlan& plan, bool dragging, float dx);

// The whole scene; `look` is the character's look (the swimmer wears the swimsuit over it).
void paint_diving_stage(const DivingState& st, const StagePainter& sp, float now, const Look& look);

}  // namespace zeppik::acts
