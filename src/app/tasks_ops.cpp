#include "src/app/tasks_ops.h"

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/chat/brain.h"
#include "src/chat/reminders.h"

namespace zeppik {

void shift_chat_timers(AppState& app, float gap) {
  chat::ReminderState& r = app.chat_side->engine.reminders;
  for (auto& rem : r.reminders) rem.end -= gap;
  r.last_water_nudge -= gap;
  r.last_stand_nudge -= gap;
}

void send_chat_input(AppState& app) {
  ChatCall call(app);
  chat::handle_chat_message(call.cx);  // the user's line goes into the one transcript there
}

}  // namespace zeppik
