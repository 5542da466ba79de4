#pragma once
// The Home page's glance at what is coming: the next reminders and dated to-dos with their tags, the count of
// undated ones, the focus button's words; and the web-call lines of the Advanced settings and the to-do rows.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/chat/dates.h"
#include "src/chat/state.h"
#include "src/memory/helpers.h"
#include "src/memory/todo.h"

namespace zeppik::tasks {

enum class TagColour : std::uint8_t { Accent, Error, Green, Muted, Faint };

struct AgendaItem {
  std::string tag;
  std::string text;
  std::string phrase;  // empty: none
  TagColour colour = TagColour::Accent;
  friend bool operator==(const AgendaItem&, const AgendaItem&) = default;
};

struct Agenda {
  bool nothing = false;  // no open to-do and no reminder: the empty block alone
  std::vector<AgendaItem> items;
};
// Four reminders at most (soonest first), five dated open to-dos at most (in the to-do order), then the undated count.
Agenda home_agenda(const std::vector<Todo>& todos, const std::vector<chat::Reminder>& reminders,
                   const chat::LocalNow& now, const WallClock& clock);

// "Focus 25 min", or "Stop focus (N min left)" while focus time runs (minutes rounded up, at least 1).
std::string focus_button_text(bool quiet, float quiet_until, float run_clock);

// The Advanced settings' line of a to-do with a call: its short label, " · " and when it runs.
struct ListedCall {
  std::string title;
  std::size_t index = 0;
  std::string schedule;
};
std::optional<ListedCall> api_call_schedule_text(const Todo& t, std::size_t index, const chat::LocalNow& now);
std::vector<ListedCall> listed_calls(const std::vector<Todo>& todos, const chat::LocalNow& now);
inline constexpr std::string_view kNoCallsLine =
    "None set up. To set one up: in Tasks, add a to-do with a time (\"deploy hook every monday 9am\"), then its bolt "
    "button.";

// The badges under a to-do: its due phrase (red when overdue) and its call's.
struct RowBadges {
  std::optional<std::string> due;
  bool overdue = false;
  std::optional<std::string> call;  // "API · " and the short label
};
RowBadges api_call_summary(const Todo& t, const chat::LocalNow& now);

}  // namespace zeppik::tasks
