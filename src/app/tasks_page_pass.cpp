/*
 * Fills the app window's task pages for one frame, then acts on what the user clicked in them. The
 * work has two halves joined by a frame record: drawing callbacks store requests in it, and once
 * the window is drawn the second half reads them and changes the app. The install half therefore
 * has to run before the drawing and the carry-out half after it, on the same record. A request
 * left empty means that its page was not drawn or asked for nothing. The record's fixed clock
 * gives both halves the same wall time.
 */
#include "src/app/tasks_page_pass.h"
#include "src/app/app_state.h"

#include "src/app/chat_side.h"
#include "src/app/executor_ops.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_ops.h"
#include "src/app/web_calls_ops.h"
#include "src/chat/dates.h"
#include "src/tasks/page.h"
#include "src/ui/app_window.h"
#include "src/ui/home_page.h"
#include "src/ui/settings_page.h"
#include "src/vault/jobs.h"
#include "src/web/vault_bridge.h"
#include "src/app/app_window_state.h"
#include "src/app/vault_side.h"

namespace zeppik {

namespace {

// The null test comes first because the window pointer is dereferenced for the second one.
bool vault_open(const AppState& app) { return app.vault->window && web::vault_is_unlocked(*app.vault->window); }

}  // namespace

// The form's sentence goes through the chat as if typed; whatever the user was typing in the chat stays there.
void carry_out_reminder_form(AppState& app, tasks::ReminderForm& form, const ui::ReminderFormRequests& r) {
  std::vector<chat::Reminder>& reminders = app.chat_side->engine.reminders.reminders;
  if (r.change_at) say_line_str(app, tasks::change_form_reminder(form, reminders, *r.change_at));
  if (r.cancel_at) say_line_str(app, tasks::cancel_form_reminder(reminders, *r.cancel_at));
  if (r.send) {
    // The count is taken before the sentence reaches the chat, so a reminder that the sentence
    // adds is not in it.
    tasks::mark_form_sent(form, reminders.size());
    std::string& input = app.chat_side->engine.chat.input;
    // send_chat_input reads its message from the chat's input field and nowhere else, so the draft
    // has to leave the field first.
    std::string draft = std::move(input);
    input = *r.send;
    send_chat_input(app);
    // Overwriting the field loses nothing: if the word lists are still being read, send_chat_input
    // has already moved the sentence to its waiting lines.
    input = std::move(draft);
  }
}

void toggle_focus_time(AppState& app, float seconds) {
  if (seconds > 0) {
    start_focus(app, seconds);
    say_line_str(app, tasks::focus_start_line(seconds));
    return;
  }
  // Read before the session is ended, because the spoken line depends on whether there was one to
  // stop.
  const bool ran = app.tasks.focus_session.has_value();
  if (ran) start_focus(app, 0);
  say_line_str(app, tasks::focus_stop_line(ran));
}

// The callbacks keep references to the app and the frame record, so both must outlive the drawing
// of these models.
void install_tasks_pages(AppState& app, ui::AppWindowModel& m, ui::HomeModel& home, ui::SettingsModel& settings,
                         TasksPagesFrame& f) {
  m.pages[ui::kTasksPage] = [&app, &f](ui::Ui& ui) {
    ui::TasksPageModel model{app.block, *app.tasks_page, app.chat_side->engine.reminders.reminders,
                             app.chat_side->engine.chat.pending_reply.has_value(),
                             app.chat_side->engine.chat.transcript, f.clock, app.life.m.clock};
    model.vault_unlocked = vault_open(app);
    // The vault's titles are read only while a web-call editor is open.
    if (app.tasks_page->api_editor && model.vault_unlocked) model.vault_titles = vault::vault_item_titles(*app.vault->window);
    f.tasks = ui::show_tasks_tab(ui, model);
  };
  settings.advanced_page = [&app, &f](ui::Ui& ui) {
    ui::label(ui, "Optional, for people who use web services. Nothing here is needed for everyday use.", 12.5f,
              ui::pal(ui::kMutedText), false, true);
    ui::space(6);
    ui::card(ui, "API calls", [&] { f.open_call = ui::api_calls_section(ui, app.block.todos, chat::local_now(f.clock)); });
  };
  home.quick_actions = [&app, &f](ui::Ui& ui) {
    // The session's end is read only when there is a session; otherwise the buttons get 0.
    const bool quiet = app.tasks.focus_session.has_value();
    f.quick = ui::home_quick_actions(ui, quiet, quiet ? app.tasks.focus_session->end : 0, app.life.m.clock);
  };
  home.reminder_card = [&app, &f](ui::Ui& ui) {
    f.home_form = ui::show_reminder_form(
        ui, {app.tasks_page->home_form, app.chat_side->engine.reminders.reminders,
             app.chat_side->engine.chat.pending_reply.has_value(), app.chat_side->engine.chat.transcript, f.clock, "home"});
  };
  home.agenda_card = [&app, &f](ui::Ui& ui) {
    f.open_tasks = ui::show_home_agenda(ui, app.block.todos, app.chat_side->engine.reminders.reminders,
                                        chat::local_now(f.clock), f.clock);
  };
}

void carry_out_tasks_pages(AppState& app, TasksPagesFrame& f) {
  tasks::TasksPageState& page = *app.tasks_page;
  if (f.quick) {
    if (f.quick->open_page) app.app_window->tab = *f.quick->open_page;
    if (f.quick->focus_add) page.focus_add = true;
    // This tests that a value is present, not that it is above zero: 1500 starts 25 minutes of
    // focus, while 0 still gets through and stops the session.
    if (f.quick->focus_seconds) toggle_focus_time(app, *f.quick->focus_seconds);
  }
  if (f.open_tasks) app.app_window->tab = ui::kTasksPage;
  if (f.home_form) carry_out_reminder_form(app, page.home_form, *f.home_form);
  // The index dates from the drawing, and a sentence from the home form may have gone through the
  // chat since, so it is checked against the present size.
  if (f.open_call && *f.open_call < app.block.todos.size()) {
    page.api_editor = tasks::open_api_call_editor(app.block.todos, *f.open_call);
    app.app_window->tab = ui::kTasksPage;
  }
  if (!f.tasks) return;
  const ui::TasksPageRequests& r = *f.tasks;
  carry_out_reminder_form(app, page.tasks_form, r.form);
  const chat::LocalNow now = chat::local_now(f.clock);
  bool save = false;
  if (r.cancel_reminder) {
    // The reminder list itself is saved by the next due-reminder check.
    if (auto line = tasks::cancel_reminder_at(app.chat_side->engine.reminders.reminders, *r.cancel_reminder, f.clock))
      say_line_str(app, *line);
  }
  if (!r.action.none()) {
    tasks::ActionOutcome done;
    {
      // The chat context lives only for this block; the outcome is declared outside it because the
      // web call and the save flag need it afterwards.
      ChatCall call(app);
      done = tasks::carry_out_tasks_action(page, call.cx, r.action);
    }
    save |= done.acted;
    if (done.run_call_of) {
      AppWebCallHost host(app);
      web::run_task_api_call(web_calls_side(app).queue, host, app.block.todos, *done.run_call_of, true);
    }
  }
  // The rows' indices hold for the list as drawn: the action goes first, then what appends or puts back.
  if (r.add_todo) save |= tasks::add_previewed_todo(app.block.todos, page.add_text, now);
  if (r.add_note) save |= tasks::add_note_from_field(app.block.notes, page.note_text);
  // Unlike ||, |= runs its right side even when save is already true, so an earlier change does
  // not skip the undo.
  if (r.undo) save |= tasks::undo_pending(page, app.block);
  if (r.cancel_reminder) note_list_changed(app.block, SavedList::Reminders);
  // One flag covers to-dos and notes without telling which changed, so both are marked, and the
  // file is written once however many requests came in.
  if (save) {
    note_list_changed(app.block, SavedList::Todos);
    note_list_changed(app.block, SavedList::Notes);
    save_state_file_now(app);
  }
}

}  // namespace zeppik
