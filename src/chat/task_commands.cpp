#include "src/chat/task_commands.h"

#include "src/chat/briefing.h"
#include "src/chat/dates.h"
#include "src/chat/reminders.h"
#include "src/chat/todos.h"

namespace zeppik::chat {

bool run_task_command(ChatContext& cx, const Command& c) {
  if (auto* a = c.as<cmd::AddReminder>()) {
    add_reminder_with_card(cx, a->text, a->seconds, a->at_clock_time);
  } else if (c.is<cmd::StartWorkTimer>()) {
    start_work_timer(cx);
  } else if (auto* n = c.as<cmd::SetHealthNudge>()) {
    set_health_nudge(cx, n->which, n->on);
  } else if (c.is<cmd::CancelAllReminders>()) {
    cancel_all_reminders(cx);
  } else if (auto* r = c.as<cmd::CancelReminder>()) {
    cancel_reminder(cx, r->text);
  } else if (auto* t = c.as<cmd::CancelTimer>()) {
    cancel_timer(cx, t->seconds);
  } else if (c.is<cmd::ListReminders>()) {
    cx.host.say_line(list_reminders_reply(cx.rem().reminders, cx.clock));
  } else if (auto* s = c.as<cmd::SnoozeReminder>()) {
    cx.host.say_line(snooze_reminder(cx, s->seconds));
  } else if (auto* d = c.as<cmd::AddTodo>()) {
    run_add_todo(cx, d->text);
  } else if (auto* k = c.as<cmd::TickOffTodo>()) {
    run_tick_off_todo(cx, k->text);
  } else if (c.is<cmd::ListTodos>()) {
    cx.host.say_line(list_todos_reply(cx.block.todos, local_now(cx.clock)));
  } else if (auto* note = c.as<cmd::AddNote>()) {
    run_add_note(cx, note->text);
  } else if (c.is<cmd::ListNotes>()) {
    cx.host.say_line(list_notes_reply(cx.block.notes));
  } else if (auto* f = c.as<cmd::ForgetNote>()) {
    run_forget_note(cx, f->text);
  } else if (c.is<cmd::DueSoon>()) {
    cx.host.say_line(due_soon_reply(cx.block.todos, local_now(cx.clock)));
  } else if (c.is<cmd::MorningBriefing>()) {
    morning_briefing(cx);
  } else {
    return false;
  }
  cx.block.calm_start = false;
  for (SavedList list : {SavedList::Todos, SavedList::Notes, SavedList::Stickies, SavedList::Reminders})
    note_list_changed(cx.block, list);
  return true;
}

}  // namespace zeppik::chat
