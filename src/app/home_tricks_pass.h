#pragma once
// The tricks the character plays from its home: the lasso (thrown at a window, which is pulled a little closer to
// the home, or at a desktop icon where the desktop has movable icons). The executor's lasso arm, the per-frame step
// after the home step and the throwing pose the home's drawing asks for (the rope on the sky overlay: home_ops.h).
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/chat/talk_desk.h"
#include "src/figure/pose.h"
#include "src/tools/lasso.h"

namespace zeppik {

struct AppState;

// The character sits at its home: there for 0.85 s or more, not stepping out, and the home dry.
bool settled_at_home(const AppState& app);

// ---- the executor's arm ----
void lasso_command(AppState& app, const chat::LassoOrder& order);

// ---- starts ----
// Throws at the nearest window within reach (or the one the word names); false when none is.
bool throw_lasso_at_window(AppState& app, const std::optional<std::string>& word);
// Starts a hunt for a desktop icon, replacing any earlier one.
void start_icon_lasso(AppState& app, const std::optional<std::string>& word, bool icons_asked, bool asked);

// ---- the pass ----
// The home tricks' step: the icon hunt's answer, the lasso's result once the rope has flown, the spontaneous lasso.
void home_tricks_step(AppState& app);
void lasso_step(AppState& app);

// ---- what the drawing asks ----
// The screen point of the near hand of the character seated at home in `pose`.
Vec2 home_reach_point(const AppState& app, const figure::Pose& pose, float facing);
// The throwing pose while a lasso is in flight, from the home's seated pose.
std::optional<tools::ThrowPose> lasso_throw_pose(const AppState& app, const figure::Pose& seated);

}  // namespace zeppik
