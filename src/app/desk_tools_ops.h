#pragma once
// What the desk tools offer the acts' registry: the drivers of the gadgets (act 26), the broom (act 27) and the desk
// items (act 28), each running, started, stopped, ticked, driving the character, showing its windows and posing.
namespace zeppik {

struct AppState;
class PassHost;
namespace figure {
struct Pose;
}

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
