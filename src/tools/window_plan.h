#pragma once
// The window plan: a request about the user's windows (tidy, snap, resize, reel in, set up...) planned at once from
// the window and display lists as they are. The planner touches no window: it refuses with a line, or gives the
// jobs the window hand performs one after another, the moves of its one many-window job, and the closing line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/platform.h"
#include "src/chat/talk_windows.h"
#include "src/memory/block.h"

namespace zeppik::tools {

using WindowRequest = chat::WindowOrder;

struct Frame {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Frame&) const = default;
};

enum class JobKind : uint8_t { reel = 0, shove = 1, pump = 2, lasso = 3, lever = 4, camera = 5, wave = 6 };

struct WindowJob {
  std::string app;
  int32_t pid = 0;
  Frame frame;   // where the window was when planned
  Frame target;  // shove and pump; zero otherwise
  JobKind kind = JobKind::reel;
  uint8_t flag = 0;  // shove: 1 left half; pump: 1 bigger; lever: 1 tidy, 0 put back
  uint64_t window_id = 0;  // the planned window's identity, by which the worker finds it again
  std::string wm_class{};
  bool operator==(const WindowJob&) const = default;
};

// A job on the window, carrying its identity.
WindowJob window_job_for(const WindowInfo& w, JobKind kind, uint8_t flag = 0, Frame target = {});
// The planned window as a list entry (its identity and the frame it had when planned).
WindowInfo planned_window(const WindowJob& j);

struct WindowMove {
  WindowInfo window;
  Frame target;
  bool operator==(const WindowMove&) const = default;
};

struct WindowPlan {
  std::vector<WindowJob> jobs;
  std::vector<WindowMove> moves;
  std::string closing_line;
};

// The last tidy's moves reversed: each window where the tidy left it, with its old frame as the target.
struct RememberedTidy {
  float time = 0;
  std::vector<WindowMove> moves;
};

// What the planner reads.
struct PlanInputs {
  const WindowList& windows;
  const std::vector<ScreenRect>& displays;
  const std::optional<RememberedTidy>& tidy;
  const std::vector<WindowSetup>& setups;
  float character_x = 0, character_y = 0;  // top-left of the 150 by 170 character window
};

using PlanAnswer = std::variant<WindowPlan, std::string>;  // a plan, or the refusal line

PlanAnswer run_window_plan(const PlanInputs& in, const WindowRequest& request);

inline Frame frame_of(const WindowInfo& w) { return {w.x, w.y, w.width, w.height}; }
// The usable area: full width, usable height.
Frame usable_area(const ScreenRect& d);
// The display whose span [left, right] is nearest to x + width / 2 (first wins ties); the first display (or a
// 1440 by 900 stand-in) for an empty list.
ScreenRect screen_for_window(const std::vector<ScreenRect>& displays, float x, float width);
std::size_t screen_index_for(const std::vector<ScreenRect>& displays, float x, float width);
// The tidy set: windows of at least 200 by 120 on the frontmost window's display, at most `limit`.
WindowList list_screen_windows(const WindowList& windows, const std::vector<ScreenRect>& displays, std::size_t limit);
std::vector<Frame> tile_frames(chat::TileLayout layout, std::size_t n, Frame area);
// The window an application name stands for: the owner name (the desktop entry's name where there is one) or the
// WM_CLASS class, compared without case as whole words ("ed" is not in "gedit"): the very name first, then one's
// words within the other's, then a few common aliases; front to back within a rank. An empty name is the
// frontmost window. When two programs of different names answer equally, `other` is the second.
struct AppWindowMatch {
  std::optional<WindowInfo> window;
  std::optional<WindowInfo> other;
};
AppWindowMatch match_app_window(const WindowList& windows, std::string_view name);
// The one window a name stands for; nothing when none does or two programs answer equally (which_one_line asks).
std::optional<WindowInfo> find_app_window(const WindowList& windows, std::string_view name);
// The question when two programs answer a name equally ("Which one: Alpha or Beta?"); nothing otherwise.
std::optional<std::string> which_one_line(const WindowList& windows, std::string_view name);
// A name the user settled by choosing one of two programs: the chosen program's own name, then the identity of
// the window seen when the question was asked (its X id, pid and class). It stands for that window alone, and for
// nothing once the window has gone or another program owns it.
std::string chosen_window_name(const WindowInfo& w);
bool is_chosen_window_name(std::string_view name);
// The program's name as said to the user (a chosen name without its identity).
std::string shown_window_name(std::string_view name);
inline constexpr const char* kWindowGoneLine = "That window closed or changed before I got to it, so I left it alone.";
bool app_name_matches(std::string_view owner, std::string_view name);
inline bool large_window(const WindowInfo& w) { return w.width >= 200 && w.height >= 120; }
inline bool same_window(const WindowInfo& a, const WindowInfo& b) {
  if (a.window_id != 0 || b.window_id != 0) return a.window_id == b.window_id;
  return a.owner_pid == b.owner_pid && a.x == b.x && a.y == b.y;
}

}  // namespace zeppik::tools
