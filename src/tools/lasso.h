#pragma once
// The lasso thrown from home: at another program's window, which is then pulled a little closer to the home, or
// at a desktop icon, which is yanked along an arc and brought back. This holds the records of a throw in flight
// and of the hunt for an icon, the worker jobs that move the window or the icon, the choice of the icon, the
// character's throwing pose, the rope's drawing and the lines of the result. Starting a throw and the per-frame
// steps live with the app (src/app/home_tricks_pass.*), which knows where the home and the hand are.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/tools/lasso_state.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_jobs.h"

namespace zeppik::tools {

// The rope flies for 2.2 s before the window or icon starts moving; the result is told 3.6 s after the throw.
inline constexpr float kLassoPullAt = 2.2f;
inline constexpr float kLassoReportAt = 3.6f;
// The window is pulled in over this long.
inline constexpr float kLassoPullSeconds = 0.5f;
// A hunt for an icon gives up after this long.
inline constexpr float kIconHuntLimit = 40;

// ---- worker jobs ----
// Pulls the window by dx along x, starting at `start` and easing over kLassoPullSeconds; "not found" when it is no
// longer where it was listed.
ChannelPtr<JobAnswer> start_lasso_window_job(const std::shared_ptr<Platform>& p, const WindowInfo& w, float dx,
                                             Clock::time_point start);
// Reads the desktop's icons.
ChannelPtr<Result<DesktopIconList>> start_icon_list_job(const std::shared_ptr<Platform>& p);
// Sleeps until 0.12 s before `start` (at once when that is past), then moves the icon along the path, 0.04 s a
// point and 2.5 s at the pause.
ChannelPtr<JobAnswer> start_icon_move_job(const std::shared_ptr<Platform>& p, const DesktopIcon& icon,
                                          std::vector<PathStep> path, Clock::time_point start);

// ---- choices ----
// The icon to throw at: among the icons whose lower-cased name holds the word (when given), that stand on a
// display's usable area, lie more than 30 points clear of every window and between 150 and 2200 points from the
// reference point, the one at floor(random × count).
std::optional<DesktopIcon> find_named_window_target(const DesktopIconList& icons, const std::optional<std::string>& word,
                                                    const std::vector<ScreenRect>& displays, const WindowList& windows,
                                                    Vec2 reference, float random);
// Where the icon is dropped: a random point of the display holding the icon's x (else `current`), 80 points in
// from its sides and its usable top and 130 above its usable bottom, drawn up to 11 times until one lies more than
// 300 points from the icon (else the last).
Vec2 icon_drop_point(const std::vector<ScreenRect>& displays, const ScreenRect& current, Vec2 icon,
                     const std::function<float()>& random);
// How far the window has been pulled at `since_throw` seconds after the throw: 0 before the pull, 1 after it.
float lasso_pull_progress(float since_throw);

// ---- the character ----
struct ThrowPose {
  figure::Pose pose;
  uint8_t expression = 0;
};
// The throwing pose `t` seconds after the throw, from the home's seated pose: the loop whirled overhead, the
// throw, the pull and the settling back (expression 5 after a catch, 9 after a slip).
ThrowPose lasso_throw_pose(const figure::Pose& seated, float t, bool slipped);

// ---- drawing ----
// The rope and the loop `since_throw` seconds after the throw, from the hand H to the target K (both already in
// the painter's points). `area_width` is the painter's width: a whirling loop more than 40 points beyond either
// side is not drawn.
void paint_lasso(Painter& p, float since_throw, Vec2 hand, Vec2 target, float area_width);

// ---- lines ----
// The line of a throw's result and what it changes.
struct LassoOutcome {
  std::string line;
  bool casual = true;
  bool smile = false;              // the grin for 2 s
  std::optional<bool> icons_work;  // icons_lassoed set (true) or cleared (false)
  bool ask_accessibility = false;
};
LassoOutcome lasso_outcome(LassoKind kind, const std::string& target, const std::optional<std::string>& error);

// The answer to a hunt that failed, when the user asked for an icon. `window_thrown` tells whether a window was
// lassoed instead (only for the "sorted" answer).
std::string icon_hunt_error_line(const std::string& error, bool not_available, bool window_thrown);
// Is this error the file manager refusing control of the icons?
bool icons_refused(const std::string& error);

inline constexpr const char* kLassoFromHomeLine = "I throw my lasso from home! Say \"go home\" and ask me again.";
inline constexpr const char* kNoWindowToLassoLine = "There's no window close enough to lasso!";
inline constexpr const char* kNothingToLassoLine = "There's nothing close enough to lasso!";
inline constexpr const char* kLassoThrowLine = "Yee-haw! Watch this!";
inline constexpr const char* kSortedIconsLine =
    "Your desktop icons are sorted, so they're all tied down! (Set the desktop to keep icons unsorted and I'll "
    "wrangle one.)";
inline constexpr const char* kIconsRefusedLine =
    "I need permission to move icons: your desktop's file manager won't let me move them.";
inline constexpr const char* kCaughtIconRefusedLine =
    "I caught it, but I need permission to move icons: your desktop's file manager won't let me move them.";
inline constexpr const char* kNoDesktopIconsLine = "I can't move icons: desktop icons can't be lassoed on this desktop.";
inline constexpr const char* kIconsUnseenLine = "Hmm, I couldn't see your desktop icons.";
inline constexpr const char* kNoIconInReachLine = "I can't see an icon I can reach (not hiding under a window).";
inline std::string no_window_in_reach_line(const std::string& word) {
  return "I can't see a " + word + " window close enough to lasso.";
}
inline std::string no_icon_in_reach_line(const std::string& word) { return "I can't see a " + word + " icon I can reach."; }

}  // namespace zeppik::tools
