#pragma once
// Zeppik Swing: the character suits up as a superhero and swings on a line from window top to window top across
// its row of displays (back to the first window when the route ends on another display), lands each swing with a
// flip, crawls, peeks upside down, climbs a side, backflips, and once per show may haul another program's window
// a little way in with its grapple and put it back. Without usable windows it swings between two lamp posts.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/particles.h"
#include "src/acts/kit/show_host.h"
#include "src/acts/kit/stage_paint.h"
#include "src/acts/kit/window_haul.h"
#include "src/figure/pose.h"
#include "src/memory/look.h"

namespace zeppik::acts {

inline constexpr uint8_t kSwingAct = 29;

namespace swing_phase {
inline constexpr uint8_t suit_up = 0, throw_line = 1, swing = 2, hop = 3, landed = 4, on_window = 5, finale = 6;
}
namespace swing_move {
inline constexpr uint8_t idle = 0, crawl = 1, flip_down = 2, hang = 3, flip_up = 4, climb = 5, backflip = 6,
                         haul = 7;
}

struct SwingAnchor {
  float width = 0, height = 0;
  int32_t pid = -1;  // -1 for a lamp post
  float left = 0, right = 0, top = 0;
  bool operator==(const SwingAnchor&) const = default;
};

struct SwingState {
  bool idle = true;
  // The haul: its job (result channel and stop flag), whether its outcome was reported, and what it pulls.
  std::optional<HaulJob> haul;
  std::optional<HaulResult> haul_result;
  HaulStopper haul_stopper;
  bool haul_taken = false;
  std::string haul_name;
  float haul_pull = 0;
  Vec2 hook;
  std::vector<SwingAnchor> route;
  std::vector<Particle> particles;
  bool stopping = false;
  float stop_time = 0;
  std::size_t index = 0;
  Vec2 a, b, pivot;
  Vec2 hop_start;
  float final_x = 0, final_y = 0;
  float hop_speed = 0, hop_duration = 1;
  float hop_tilt_start = 0, hop_tilt_end = 0;
  Vec2 hand;
  float start_time = 0;
  float t = 0;
  float swing_duration = 1;
  float window_x = 0;
  float crawl_target = 0;
  float stay = 0;
  float move_timer = 0;
  float tilt = 0;
  float flip = 0;
  uint8_t phase = swing_phase::suit_up;
  uint8_t move = 0;
  bool peeked = false, line_said = false;
  bool climb_pending = false, climbed = false, grapple_used = false;

  bool running() const { return !idle; }
};

inline bool act_state_idle(const SwingState& s) { return !s.running(); }

// The windows of the list that may hold the line, in list order.
std::vector<SwingAnchor> swing_anchor_candidates(const WindowList& windows, const std::vector<ScreenRect>& row);
// Up to three anchors from the nearest to x on, each 120 to 1500 points from the one before, and the first again
// when the route ends on another display.
std::vector<SwingAnchor> choose_swing_anchors(const WindowList& windows, const std::vector<ScreenRect>& row, float x);
// The window the grapple pulls from the hand point: its index in the list, the hook point and the pull.
struct PullTarget {
  std::size_t index = 0;
  Vec2 hook;
  float pull = 0;
};
std::optional<PullTarget> pick_pull_target(const WindowList& windows, int32_t own_pid, Vec2 hand);
// The haul's closing line from the worker's answer: put back, left pulled in, or nothing moved.
std::string swing_haul_line(const std::string& app, const std::optional<HaulResult>& result);

bool swing_start(SwingState& st, ShowHost& host);
void swing_drive(SwingState& st, ShowHost& host, float dt);
void swing_tick_update(SwingState& st, ShowHost& host, float dt);
void swing_stop(SwingState& st, ShowHost& host);
figure::Pose swing_pose(const SwingState& st, float now, float walk_phase);
figure::Pose crawl_pose(float walk_phase);
float swing_tilt(const SwingState& st);
bool swing_suited(const SwingState& st);
void swing_look(Look& look);
void swing_paint(const SwingState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box);

}  // namespace zeppik::acts
