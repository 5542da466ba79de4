#include "src/state_file_hooks.h"

namespace zeppik {

// Until the state file is wired in, nothing is loaded or saved.
void load_state_file(AppState& app) { (void)app; }
void save_check(AppState& app, float dt) { (void)app, (void)dt; }
void save_state_file_now(AppState& app) { (void)app; }

}  // namespace zeppik
