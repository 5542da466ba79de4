#pragma once
// The character's own tricks with other programs' windows: it lifts a window over its head (and pushes it all the
// way up), climbs a window's side, hops from window top to window top, kicks a window aside, peeks into one, shoves
// a low window sideways, and fetches an application. What blocks (the window list, the moves, starting an
// application) runs on worker jobs; the steps here poll them once a frame and carry the act on through desktop
// life's motion record. Lines go out through the frame's life events.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/life/life.h"
#include "src/tools/window_acts_state.h"
#include "src/tools/window_jobs.h"

namespace zeppik::tools {

// What the acts need besides desktop life.
struct ActsHost {
  std::shared_ptr<Platform> platform;
  WindowActsState& s;
  life::Ctx& c;
};

// A window list job on a thread of its own.
ListJob start_window_list_job(const std::shared_ptr<Platform>& p);

// ---- pure choices ----
struct WindowTarget {
  WindowInfo window;
  float edge_x = 0, grab_y = 0, pull = 0, distance = 0;
};
// The candidate window nearest the reference point horizontally, 90 <= distance < 900, not nearly full-screen and
// not over the reference point.
std::optional<WindowTarget> pick_act_window_target(const WindowList& windows, const std::string& app,
                                                   const std::vector<ScreenRect>& displays, float ref_x, float ref_y);
struct PathStep {
  uint32_t tag = 1;  // 1 point, 0 pause
  float x = 0, y = 0;
};
// 15 points out on an arc up to 140 above the line, a pause, 13 points back along the line.
std::vector<PathStep> rope_path_points(PointF from, PointF to);
// The window an act goes for: with an app word the first it names (narrower than the span less 20), else the one
// whose centre is nearest the reference x within [left, right).
std::optional<WindowInfo> find_window_record(const WindowListResult& list, const std::string& app, float left,
                                             float right, float ref_x);
std::string push_failure_line(const std::string& owner, const std::string& error);
std::string push_success_line(const std::string& owner, float direction, float random);
// The hop tour's visiting order: greedy nearest top centre from the feet.
std::vector<WindowInfo> order_hop_route(std::vector<WindowInfo> windows, float feet_x, float feet_y);
std::string hop_tour_line(std::size_t count, std::size_t skipped);
// The lines of the kick's answer.
std::string kick_result_line(const PushResult& r, float random);

// ---- starts (from the executor and desktop life) ----
bool start_window_lift(ActsHost& h, const std::string& app);
void lift_all_the_way(ActsHost& h);
void release_lifted_window(ActsHost& h);
bool start_window_peek(ActsHost& h, const std::string& app);
bool start_window_climb(ActsHost& h, const std::string& app);
bool start_window_hopping(ActsHost& h);
bool start_window_push(ActsHost& h, const std::string& app);
// The kicked window is pushed by dx at the impact, `at` on the run clock.
void start_kick_job(ActsHost& h, float x, float y, float dx, float at);
void start_dock_fetch(ActsHost& h, const std::string& app);
inline constexpr const char* kNoDockPrankLine = "There's no Dock on Linux, so I've no icon to pull out. Maybe later!";
// The peek, climb, hop and lift records end (falling from a window top unless held).
void end_window_jobs(ActsHost& h);

// ---- per-frame steps ----
void push_step(ActsHost& h, float dt);
void fetch_step(ActsHost& h);
void kick_results_step(ActsHost& h);
void lift_step(ActsHost& h);
void peek_step(ActsHost& h);
void climb_step(ActsHost& h);
void hop_step(ActsHost& h);

}  // namespace zeppik::tools
