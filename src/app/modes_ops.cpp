#include "src/app/modes_ops.h"

#include <string>

#include "src/app/app_state.h"
#include "src/chat/phrases.h"
#include "src/modes/desk.h"
#include "src/modes/state.h"

namespace zeppik {

bool desk_screen_text(AppState& app, std::string_view text, bool user) {
  if (!app.modes->desk) return false;
  // A message that looks like a password or a secret is taken and never shown.
  if (user && chat::message_holds_secret(text)) return true;
  modes::type_desk_line(*app.modes->desk, user ? "> " + std::string(text) : std::string(text),
                        user ? modes::DeskStyle::user : modes::DeskStyle::character, app.life.m.clock);
  return true;
}

}  // namespace zeppik
