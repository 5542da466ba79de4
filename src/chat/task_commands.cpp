#include "src/chat/task_commands.h"

#include <cmath>
#include <cstdio>

#include "src/chat/briefing.h"
#include "src/chat/interpret.h"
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


namespace {

// "how long is left on the timer?", "time left?", "how long on the hourglass".
bool asks_timer_left(std::string_view text) {
  std::string_view t = trim(strip_trailing(without_courtesy(text), "?!. "));
  for (std::string_view v : {"set ", "start ", "cancel", "stop ", "add ", "reset ", "pause ", "make "})
    if (starts_with(t, v)) return false;
  const bool timer = has_phrase(t, "timer");
  const bool left = has_any_phrase(t, {"left", "remaining", "to go", "still got", "how long", "how much longer",
                                       "how much time", "how many minutes", "still running", "still on",
                                       "still going", "how's the", "hows the", "how is the"});
  if (timer && left) return true;
  return word_in_list(t, {"time left", "how long left", "how much time left", "how much longer", "how much time is left",
                          "how long is left", "how long to go", "how much time have i got left", "time remaining"});
}

}  // namespace

std::optional<std::string> timer_time_left(const ReminderState& reminders, float run_clock) {
  // The same timer the hourglass shows: a plain "Time's up!" timer or a work or break period, of four hours at most.
  std::optional<float> end;
  for (const Reminder& r : reminders.reminders) {
    if (r.text != "Time's up!" && r.kind == ReminderKind::Plain) continue;
    if (!(run_clock < r.end) || r.end - r.start > 14400) continue;
    if (!end || r.end < *end) end = r.end;
  }
  if (!end) return std::nullopt;
  const double left = static_cast<double>(*end - run_clock);
  const long s = left > 0 ? static_cast<long>(std::ceil(left)) : 0;
  char buf[32];
  if (s < 3600) std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  else std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return std::string(buf);
}

std::optional<BrainReply> organiser_turn(ChatContext& cx, std::string_view message) {
  const std::string text = working_text(message);
  if (asks_timer_left(text)) {
    if (auto left = timer_time_left(cx.rem(), cx.now)) return BrainReply{"There's " + *left + " left on the timer.", {}};
    return BrainReply{"There's no timer running. Say \"set a timer for 5 minutes\" to start one.", {}};
  }
  // Taking one off the list asks first, naming it as the list holds it (or as typed, when the list has no such
  // item: a yes then says it could not be found, and nothing changes).
  if (auto words = todo_removal_words(text)) {
    auto i = open_todo_named(cx.block.todos, *words);
    const std::string title = i ? cx.block.todos[*i].title : *words;
    cx.chat().question =
        PendingQuestion{question_kinds::busy_command, {}, BoxedCommand(Command(cmd::TickOffTodo{title}))};
    return BrainReply{"Remove \"" + title + "\" from your list? (yes or no)", {}};
  }
  // "the ironing is done": ticked off when the list holds it; otherwise it may be news rather than a request, so
  // the character asks.
  if (auto words = todo_done_statement_words(text)) {
    if (auto i = open_todo_named(cx.block.todos, *words))
      return BrainReply{"Let me tick that off...", {Command(cmd::TickOffTodo{cx.block.todos[*i].title})}};
    cx.chat().question =
        PendingQuestion{question_kinds::busy_command, {}, BoxedCommand(Command(cmd::TickOffTodo{*words}))};
    return BrainReply{"Tick \"" + *words + "\" off your list? (yes or no)", {}};
  }
  return std::nullopt;
}

}  // namespace zeppik::chat
