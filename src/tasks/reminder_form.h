#pragma once
// The reminder form's record and rules: it composes "Remind me to ..." and sends it through the chat like a typed
// message, then follows the live reminder list to show what came of it. One record per place that shows it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/state.h"
#include "src/memory/helpers.h"

namespace zeppik::tasks {

struct ReminderForm {
  std::uint64_t waiting = 0;        // 1 from the send until its outcome is known
  std::uint64_t count_at_send = 0;  // live reminders when it was sent: the new one's index
  std::string what;
  std::optional<std::string> said;  // the character's answer when no reminder came of it
  std::int64_t set_due = 0;
  std::optional<std::string> set_text;
  std::uint64_t when = 0;  // 0 "in 20 minutes", 1 "in an hour", 2 "at 5 pm"
  bool duplicate = false;
};

inline constexpr std::string_view kWhenChips[3] = {"in 20 minutes", "in an hour", "at 5 pm"};

// While waiting: the new reminder found, or the answer said and no reminder came.
void settle_reminder_form(ReminderForm& form, const std::vector<chat::Reminder>& reminders, bool reply_pending,
                          const std::vector<chat::ChatLine>& transcript);

enum class FormView : std::uint8_t { Set, Gone, NotSet, Waiting, Editing };
struct FormViewChoice {
  FormView view = FormView::Editing;
  std::size_t index = 0;  // the set reminder's position (Set view)
};
FormViewChoice choose_form_view(const ReminderForm& form, const std::vector<chat::Reminder>& reminders);

// "Reminder set: "Time to stretch!", today at 3:20 pm." (the duplicate title when none was added).
std::string form_set_line(const ReminderForm& form, const chat::Reminder& r, const WallClock& clock);
// "Remind me to stretch in 20 minutes".
std::string form_sentence(const ReminderForm& form);

// "Set reminder": the sentence to send through the chat, or nothing when the same words for the same time are
// already set (the form then shows that one as a duplicate).
std::optional<std::string> press_set_reminder(ReminderForm& form, const std::vector<chat::Reminder>& reminders,
                                              const WallClock& clock);
// Marks the form as waiting for the answer to the sentence just sent.
void mark_form_sent(ReminderForm& form, std::size_t live_count);

inline constexpr std::string_view kChangeItLine = "Okay, that reminder's cancelled: set it again as you like.";
inline constexpr std::string_view kCancelItLine = "Cancelled: that reminder's gone.";
// "Change it": the reminder goes and the form shows its fields again.
std::string change_form_reminder(ReminderForm& form, std::vector<chat::Reminder>& reminders, std::size_t index);
// "Cancel it": the reminder goes; the form finds it gone.
std::string cancel_form_reminder(std::vector<chat::Reminder>& reminders, std::size_t index);
// "Set another": the whole form emptied.
void reset_reminder_form(ReminderForm& form);

// Focus time's lines, with the length it really runs.
std::string focus_start_line(float seconds);
std::string focus_stop_line(bool session_ran);

}  // namespace zeppik::tasks
