#pragma once
// The Sharpshooter in the program: the executor's close and dialog arms. Act 24's operations for the registry walks
// of the acts pass are in sharpshooter_ops.h.
#include <cstdint>
#include <optional>

#include "src/chat/talk_desk.h"

namespace zeppik {

struct AppState;

void shoot_command(AppState& app, const chat::ShootOrder& order);
void answer_save_dialog_command(AppState& app, const chat::SaveDialogAnswer& answer);
// A run waits for the user to say which button of the dialog on screen to shoot.
bool sharpshooter_waits_for_answer(AppState& app);

}  // namespace zeppik
