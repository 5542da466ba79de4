// The acts' operations that need no show of their own: the walks that ask whether an act runs, the exclusive
// start, and the surprise.
#include "src/app/acts_ops.h"

#include "src/acts/registry.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"

namespace zeppik {

// ---- the walks ----

bool any_act_running(AppState& app) {
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (act_is_running(app, n)) return true;
  return false;
}

// ---- starting and stopping ----

bool start_act_exclusive(AppState& app, std::size_t n, std::optional<uint8_t> kind) {
  n = acts::act_index(n);
  if (!acts::act_identity(n).exclusive) return act_start(app, n, kind);
  bool others = false;
  for (std::size_t k = 0; k < acts::kActCount && !others; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) others = true;
  for (std::size_t k = 0; k < acts::kActCount; ++k)
    if (k != n && acts::act_identity(k).exclusive && act_is_running(app, k)) act_stop(app, k);
  const bool started = act_start(app, n, kind);
  if (started || !others) return started;
  app.acts->pending = PendingActStart{static_cast<uint8_t>(n), app.life.m.clock + 8, kind};
  return true;
}

bool card_act_running(const AppState& app) {
  // The running checks only read the app state.
  AppState& a = const_cast<AppState&>(app);
  for (std::size_t n = 0; n < acts::kActCount; ++n)
    if (acts::act_identity(n).card && act_is_running(a, n)) return true;
  return false;
}

// ---- the executor's arms ----

void surprise_me(AppState& app) {
  app.acts->next_act_time = app.life.m.clock;
  app.acts->act_forced = true;
}

}  // namespace zeppik
