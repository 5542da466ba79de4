/*
 * Turns to-dos and reminders into display text for the Home page, the Advanced settings and the
 * to-do rows, leaving its inputs unchanged. home_agenda collects indices, puts them in order and
 * words a limited number of each kind. The web-call lines are built per to-do by
 * api_call_schedule_text, which listed_calls runs over the whole list.
 */
#include "src/tasks/agenda.h"

#include <algorithm>
#include <cmath>

#include "src/chat/reminders.h"
#include "src/tasks/page.h"
#include "src/web/web_call.h"

namespace zeppik::tasks {

Agenda home_agenda(const std::vector<Todo>& todos, const std::vector<chat::Reminder>& reminders,
                   const chat::LocalNow& now, const WallClock& clock) {
  Agenda a;
  std::vector<std::size_t> dated;
  std::size_t open = 0, undated = 0;
  for (std::size_t i = 0; i < todos.size(); ++i) {
    if (todos[i].done) continue;
    ++open;
    if (todos[i].date)
      dated.push_back(i);
    else
      ++undated;
  }
  // Done to-dos were skipped above, so a list of nothing but finished ones counts as empty here.
  if (open == 0 && reminders.empty()) {
    a.nothing = true;
    return a;
  }
  const std::vector<std::size_t> soonest = reminders_by_due(reminders);
  for (std::size_t k = 0; k < soonest.size() && k < 4; ++k) {
    auto [label, phrase] = chat::describe_due_time(reminders[soonest[k]], clock);
    a.items.push_back({"Reminder", std::move(label), std::move(phrase), TagColour::Accent});
  }
  sort_in_todo_order(dated, todos);
  for (std::size_t k = 0; k < dated.size() && k < 5; ++k) {
    const Todo& t = todos[dated[k]];
    AgendaItem item{"Upcoming", t.title, chat::describe_todo_due(t, now).value_or(""), TagColour::Muted};
    if (todo_overdue(t, now)) {
      item.tag = "Overdue";
      item.colour = TagColour::Error;
    } else if (*t.date == now.date) {
      item.tag = "Today";
      item.colour = TagColour::Green;
    }
    a.items.push_back(std::move(item));
  }
  if (undated > 0) {
    a.items.push_back({"No date", std::to_string(undated) + (undated == 1 ? " to-do" : " to-dos") + " without a day", "",
                       TagColour::Faint});
  }
  return a;
}

std::string focus_button_text(bool quiet, float quiet_until, float run_clock) {
  if (!quiet) return "Focus 25 min";
  const float left = (quiet_until - run_clock) / 60.0f;
  // Rounds up, so 61 seconds left reads 2 min, and a time already past reads 1. The cap of a
  // million keeps the cast within long; an infinite or NaN difference gives 1.
  const long minutes = std::isfinite(left) ? std::max(1L, static_cast<long>(std::ceil(std::min(left, 1e6f)))) : 1;
  return "Stop focus (" + std::to_string(minutes) + " min left)";
}

std::optional<ListedCall> api_call_schedule_text(const Todo& t, std::size_t index, const chat::LocalNow& now) {
  if (!t.api_call) return std::nullopt;
  std::string when = "won't run: the task has no time";
  if (t.date && t.time) {
    if (auto phrase = chat::describe_todo_due(t, now)) when = "runs " + *phrase;
  }
  return ListedCall{t.title, index, web::api_call_short_label(*t.api_call) + " \u00b7 " + when};
}

std::vector<ListedCall> listed_calls(const std::vector<Todo>& todos, const chat::LocalNow& now) {
  std::vector<ListedCall> out;
  for (std::size_t i = 0; i < todos.size(); ++i)
    if (auto l = api_call_schedule_text(todos[i], i, now)) out.push_back(std::move(*l));
  return out;
}

RowBadges api_call_summary(const Todo& t, const chat::LocalNow& now) {
  RowBadges b;
  b.due = chat::describe_todo_due(t, now);
  b.overdue = b.due && todo_overdue(t, now);
  if (t.api_call) b.call = "API \u00b7 " + web::api_call_short_label(*t.api_call);
  return b;
}

}  // namespace zeppik::tasks
