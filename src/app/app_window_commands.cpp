#include "src/app/app_window_commands.h"

#include <algorithm>
#include <string>

#include "src/app/chat_side.h"
#include "src/app/modes_ops.h"
#include "src/app/say.h"
#include "src/app/tasks_page_pass.h"
#include "src/app/tasks_ops.h"
#include "src/ui/app_window.h"
#include "src/ui/home_page.h"
#include "src/app/app_window_state.h"
#include "src/app/carry_out.h"
#include "src/app/state_file_hooks.h"

namespace zeppik {

namespace {

void reset_welcome_steps(AppState& app) {
  AppWindowState& w = *app.app_window;
  w.welcome_step = 0;
  app.block.welcome_step = 0;
  w.welcome_focus_started = false;
  w.welcome_form = {};
  w.welcome_todo = {};
}

}  // namespace

void restart_welcome(AppState& app) {
  app.block.welcome = true;
  reset_welcome_steps(app);
  app.app_window->open = true;
  app.app_window->tab = ui::kHomePage;
}

void open_on_welcome_at_start(AppState& app) {
  if (!app.block.welcome) return;
  // The step reached before the last exit is kept; the steps' forms start afresh.
  const std::uint8_t reached = std::min<std::uint8_t>(app.block.welcome_step, 3);
  reset_welcome_steps(app);
  app.app_window->welcome_step = reached;
  app.block.welcome_step = reached;
  app.app_window->tab = ui::kHomePage;
}

void finish_welcome(AppState& app, bool skipped) {
  app.block.welcome = false;
  app.block.modes_intro_seen = true;
  reset_welcome_steps(app);
  say_line_str(app, std::string(skipped ? ui::kWelcomeSkippedLine : ui::kWelcomeDoneLine));
}

void install_welcome_card(AppState& app, ui::HomeModel& home, WelcomeFrame& f) {
  if (!app.block.welcome) return;
  home.welcome_card = [&app, &f](ui::Ui& ui) {
    AppWindowState& w = *app.app_window;
    chat::ChatEngineState& engine = app.chat_side->engine;
    ui::WelcomeModel m{.step = w.welcome_step,
                       .character_name = app.block.companion.empty() ? std::string("Zeppik") : app.block.companion,
                       .mode = static_cast<std::uint8_t>(app.block.mode),
                       .sound = app.block.sound,
                       .welcome_focus_running = w.welcome_focus_started && app.tasks.focus_session.has_value(),
                       .todo = w.welcome_todo,
                       .todos = app.block.todos,
                       .reply_pending = engine.chat.pending_reply.has_value(),
                       .transcript = engine.chat.transcript};
    m.reminder_form = [&](ui::Ui& inner) {
      FixedWallClock clock(pass_wall_seconds(app));
      f.form = ui::show_reminder_form(inner, {w.welcome_form, engine.reminders.reminders, m.reply_pending,
                                              engine.chat.transcript, clock, "welcome"});
      return ui::WelcomeFormReport{f.form->shown_set, w.welcome_form.waiting != 0};
    };
    f.results = ui::show_welcome_steps(ui, m);
  };
}

void carry_out_welcome(AppState& app, WelcomeFrame& f) {
  AppWindowState& w = *app.app_window;
  if (f.form) carry_out_reminder_form(app, w.welcome_form, *f.form);
  if (!f.results) return;
  const ui::WelcomeResults& r = *f.results;
  const std::uint8_t shown = std::min<std::uint8_t>(w.welcome_step, 3);
  if (r.send) {
    // Said in the chat as the user could say it; what the user was typing there stays.
    std::string& input = app.chat_side->engine.chat.input;
    std::string draft = std::move(input);
    input = *r.send;
    send_chat_input(app);
    input = std::move(draft);
  }
  if (r.start_focus) {
    toggle_focus_time(app, 1500);
    w.welcome_focus_started = app.tasks.focus_session.has_value();
  }
  if (r.next) {
    w.welcome_step = std::min<std::uint8_t>(shown + 1, 3);
    // Kept at once: a restart before the welcome is finished resumes at this step.
    app.block.welcome_step = w.welcome_step;
    save_state_file_now(app);
  }
  if (r.mode) {
    say_line(app, switch_mode(app, static_cast<AppMode>(*r.mode), false));
    finish_welcome(app, false);
  } else if (r.keep || r.skip) {
    finish_welcome(app, !r.keep);
  }
}

// The chat's requests carried out here: the welcome tour.
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartTour&) { restart_welcome(app); }

}  // namespace zeppik
