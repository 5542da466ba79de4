/*
 * Clears the way for a window tool: it settles which of two equally matching windows is meant, and
 * it frees the character for an act. An ambiguous name becomes a pending chat question whose
 * answers are ready-made commands, one for each choice.
 */
#include "src/app/window_tools_ops.h"

#include "src/base/text.h"

#include <utility>

#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/chat/command.h"
#include "src/chat/state.h"
#include "src/life/life.h"
#include "src/tools/window_plan.h"

namespace zeppik {

bool ask_which_window(AppState& app, const WindowList& windows, const std::string& name,
                      const std::function<chat::Command(const std::string& chosen)>& command_for) {
  // A name already made by chosen_window_name asks nothing, so running an answer's command does
  // not raise the question again.
  if (name.empty() || tools::is_chosen_window_name(name)) return false;
  const tools::AppWindowMatch m = tools::match_app_window(windows, name);
  if (!m.window || !m.other) return false;
  chat::PendingQuestion q{chat::question_kinds::which_window, {}, std::nullopt, {}, {}};
  for (const WindowInfo* w : {&*m.window, &*m.other}) {
    q.choices.push_back(w->owner_name);
    q.choice_commands.emplace_back(command_for(tools::chosen_window_name(*w)));
  }
  app.chat_side->engine.chat.question = std::move(q);
  say_line(app, "Which one: " + base::window_name(m.window->owner_name) + " or " + base::window_name(m.other->owner_name) + "?");
  return true;
}

void take_floor_for_act(AppState& app, uint8_t act) {
  {
    // The inner block closes this life call before end_window_acts opens its own.
    LifeCall call(app);
    life::stop_current_act(call.c);
  }
  end_window_acts(app);
  set_motion(app.life.m, MotionState::performing_act);
  app.life.m.kind = act;
  LifeCall call(app);
  const ScreenRect d = life::current_screen(app.life, app.life_pass.life_in);
  // Keeps x and sets only the height: a usable bottom of 1000 gives 830.
  life::set_point_checked(app.life.m, app.life.m.x, d.usable_bottom - 170);
}

}  // namespace zeppik
