#pragma once
// The reminder form on the Tasks and Home pages: "Remind me to" with the what field, the three when chips and
// "Set reminder"; then what came of it. What it asks of the program comes back as requests.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/state.h"
#include "src/memory/helpers.h"
#include "src/tasks/reminder_form.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

struct ReminderFormModel {
  tasks::ReminderForm& form;
  const std::vector<chat::Reminder>& reminders;
  bool reply_pending = false;
  const std::vector<chat::ChatLine>& transcript;
  const WallClock& clock;
  std::string_view salt;  // "tasks", "home"
};

struct ReminderFormRequests {
  std::optional<std::string> send;          // the sentence to hand to the chat
  std::optional<std::size_t> change_at;     // "Change it" on the reminder at that position
  std::optional<std::size_t> cancel_at;     // "Cancel it"
  bool shown_set = false;                   // the set or the gone view was shown
};

void reminder_form_what_row(Ui& ui, std::string& what, std::string_view salt);
void reminder_form_when_chips(Ui& ui, std::uint64_t& when);
ReminderFormRequests show_reminder_form(Ui& ui, const ReminderFormModel& m);

}  // namespace zeppik::ui
