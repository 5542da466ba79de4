#pragma once
// The desk tools on the app: the gadgets (act 26), the broom (act 27) and the desk items (act 28), from the
// executor's arms to their steps in the pass and their windows.
#include <cstdint>
#include <optional>

#include "src/chat/command.h"
#include "src/figure/pose.h"

namespace zeppik {

struct AppState;
class PassHost;

// ---- the executor's arms ----
void gadget_command(AppState& app, const chat::GadgetJob& job);
void volume_command(AppState& app, uint8_t action, uint8_t level);
void sleep_display_command(AppState& app);
void broom_command(AppState& app, uint8_t job);
void desk_items_command(AppState& app, const chat::DeskItemsRequest& request);

// ---- acts 26 and 27 ----
bool gadgets_running(AppState& app);
bool start_gadgets(AppState& app);
void gadgets_stop(AppState& app);
void tend_gadgets(AppState& app);
void gadgets_drive_act(AppState& app, float dt);
void show_gadget_overlays(AppState& app, PassHost& host);
// The character's pose while a gadget runs.
figure::Pose gadgets_act_pose(AppState& app);
bool gadgets_hide_figure(AppState& app);

// At start: a tidy that was killed or ended has its journal settled, the moves it made going onto the put-back
// stack, so that "put it back" undoes it.
void recover_cut_tidy(AppState& app);
bool broom_running(AppState& app);
bool start_broom(AppState& app);
void broom_stop(AppState& app);
void broom_tick(AppState& app);
void drive_broom(AppState& app, float dt);
void show_broom_windows(AppState& app, PassHost& host);
// The character's pose while the broom sweeps.
figure::Pose broom_act_pose(AppState& app);

// ---- act 28, never holding the character ----
void desk_items_tick(AppState& app, float dt);
void show_desk_items_windows(AppState& app, PassHost& host);

}  // namespace zeppik
