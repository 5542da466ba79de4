/*
 * Decides from the session's report and abilities whether a display-wide window may open.
 */
#include "src/app/session_ops.h"

#include "src/app/app_state.h"
#include "src/app/say.h"
#include "src/app/session_state.h"

namespace zeppik {

bool display_wide_window_allowed(AppState& app, bool for_weather) {
  SessionSide& s = *app.session;
  // Without a report nothing speaks against such a window, so it is allowed.
  if (!s.report || s.abilities.clicks_pass_display_wide) return true;
  if (for_weather && !s.told_display_wide) {
    s.told_display_wide = true;
    say_line_str(app, kNoDisplayWideLine);
  }
  return false;
}

}  // namespace zeppik
