#include "src/app/app_window_pass.h"
#include "src/app/app_state.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "src/app/acts_pass.h"
#include "src/app/chat_side.h"
#include "src/memory/helpers.h"
#include "src/app/modes_pass.h"
#include "src/app/say.h"
#include "src/app/tasks_pass.h"
#include "src/ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "src/ui/theme.h"

namespace zeppik {


namespace {
constexpr float kDarkReadEvery = 5;
}  // namespace

void add_app_window_fonts(std::vector<FontRequest>& fonts) {
  for (const FontRequest& f : ui::app_window_fonts()) {
    if (std::find(fonts.begin(), fonts.end(), f) == fonts.end()) fonts.push_back(f);
  }
}

void refresh_system_dark(AppState& app) {
  if (app.app_window.system_dark_reading) {
    std::optional<std::optional<bool>> answer = app.app_window.system_dark_reading->try_recv();
    if (!answer) return;  // still reading
    app.app_window.system_dark = *answer;
    app.app_window.system_dark_reading.reset();
  }
  if (!app.platform) return;
  if (app.life.m.clock - app.app_window.system_dark_read_at < kDarkReadEvery && app.life.m.clock >= app.app_window.system_dark_read_at) return;
  app.app_window.system_dark_read_at = app.life.m.clock;
  auto channel = make_channel<std::optional<bool>>(1);
  std::shared_ptr<Platform> platform = app.platform;
  try {
    std::thread([platform, channel] { channel->send(platform->dark_mode()); }).detach();
  } catch (const std::system_error&) {
    return;  // no thread now: the previous answer stays, and the next reading is tried in 5 s
  }
  app.app_window.system_dark_reading = std::move(channel);
}

void carry_out_app_window_requests(AppState& app, const ui::AppWindowRequests& r) {
  if (r.take_back) {
    ChatCall call(app);
    ui::take_back_card(call.cx, *r.take_back);
  }
  if (r.send_message) send_chat_input(app);
  if (r.save_now && app.saving.save_checker) {
    std::optional<std::string> line = app.saving.save_checker->save_if_changed(app.block);
    app.saving.save_countdown = app.saving.save_checker->countdown();
    app.saving.save_failing = app.saving.save_checker->failing();
    if (line) say_line_str(app, *line);
  }
  if (r.say) say_line_str(app, *r.say);
  if (r.stop_all_activity) stop_all_activity(app);
  if (r.switch_mode) say_line(app, switch_mode(app, static_cast<AppMode>(*r.switch_mode > 2 ? 0 : *r.switch_mode), false));
  // Voice input and the Accessibility pane are carried out by the parts
  // that own them once they are part of the program.
}

void app_window_step(AppState& app, Context* ctx) {
  if (!app.app_window.open || !ctx) return;
  refresh_system_dark(app);
  FixedWallClock clock(pass_wall_seconds(app));
  ui::AppWindowModel m{.block = app.block,
                       .chat = app.chat_side->engine,
                       .page = app.app_window.tab,
                       .chat_window_open = app.app_window.open,
                       .up_arrow_pressed = app.app_window.up_arrow,
                       .app_window_had_input = app.app_window.had_input,
                       .update_strip_hidden = app.app_window.update_strip_hidden,
                       .reset_chat_input_state = app.app_window.reset_chat_input_state,
                       .clock = clock};
  m.run_clock = app.life.m.clock;
  m.system_dark = app.app_window.system_dark;
  if (!app.block.companion.empty()) m.character_name = app.block.companion;
  if (app.saving.store) m.save_problem_text = app.saving.store->save_problem_text();
  m.accessibility_hint_until = app.life_pass.accessibility_hint_until;
  m.anything_running = app.life_pass.life_in.anything_running;
  m.driving = app.controls.drive_input.has_value();
  m.at_desk = app.life.m.state == MotionState::at_desk;
  m.mode_notice = app.modes.notice;

  ui::AppWindowRequests requests = ui::show_app_window_viewport(*ctx, m);
  // The level step keeps it just above the character (its title begins "Talk to ").
  app.levels.declared_windows.push_back(
      {ui::app_window_id(), ui::app_window_declaration(m.character_name).title.value_or(std::string())});
  carry_out_app_window_requests(app, requests);
}


}  // namespace zeppik
