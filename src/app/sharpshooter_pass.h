#pragma once
// The Sharpshooter in the program: the executor's close and dialog arms, and act 24's operations for the registry
// walks of the acts pass.
#include <cstdint>
#include <optional>

#include "src/chat/talk_desk.h"
#include "src/figure/pose.h"

namespace zeppik {

struct AppState;
class PassHost;

void shoot_command(AppState& app, const chat::ShootOrder& order);
void answer_save_dialog_command(AppState& app, const chat::SaveDialogAnswer& answer);
// A run waits for the user to say which button of the dialog on screen to shoot.
bool sharpshooter_waits_for_answer(AppState& app);

bool sharpshooter_running(AppState& app);
bool start_sharpshooter(AppState& app);
void sharpshooter_stop(AppState& app);
void sharpshooter_tick(AppState& app);
void drive_sharpshooter(AppState& app, float dt);
void sharpshooter_show_windows(AppState& app, PassHost& host);
figure::Pose sharpshooter_act_pose(AppState& app);
// The weapon in the character's hands while a run exists.
std::optional<int32_t> sharpshooter_held_prop(AppState& app);

}  // namespace zeppik
