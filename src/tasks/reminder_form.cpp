/*
 * Runs a small form that sets a reminder by sending a sentence through the chat.
 * press_set_reminder builds the sentence and either finds the reminder already there or returns
 * the words to send; mark_form_sent then notes the list's length. settle_reminder_form waits for
 * the list to grow or the reply to end, and choose_form_view derives what to show from the fields
 * these steps leave behind.
 */
#include "src/tasks/reminder_form.h"

#include <cmath>
#include <cstdlib>

#include "src/base/text.h"
#include "src/chat/interpret.h"
#include "src/chat/reminders.h"
#include "src/chat/todos.h"

namespace zeppik::tasks {

void settle_reminder_form(ReminderForm& form, const std::vector<chat::Reminder>& reminders, bool reply_pending,
                          const std::vector<chat::ChatLine>& transcript) {
  if (form.waiting != 1) return;
  // With 3 reminders at sending, the new one is read at index 3. This relies on new reminders
  // going on the end and on none being removed while the form waits. The list is looked at before
  // the reply, so a reminder that is already there counts even if the reply is still pending.
  if (reminders.size() > form.count_at_send) {
    const chat::Reminder& r = reminders[form.count_at_send];
    form.set_text = r.text;
    form.set_due = r.due;
    form.waiting = 0;
    return;
  }
  if (reply_pending) return;
  form.waiting = 0;
  // Set to an empty text first, because choose_form_view goes by whether said holds a value: the
  // form shows NotSet even when the transcript has no matching line.
  form.said = std::string();
  for (auto it = transcript.rbegin(); it != transcript.rend(); ++it) {
    if (it->who == 0) {
      form.said = it->text;
      break;
    }
  }
}

FormViewChoice choose_form_view(const ReminderForm& form, const std::vector<chat::Reminder>& reminders) {
  // The reminder is looked up by text and due time because its index shifts when others are
  // removed. A set reminder outranks said and waiting, and gives Gone once no match is left.
  if (form.set_text) {
    for (std::size_t i = 0; i < reminders.size(); ++i) {
      if (reminders[i].due == form.set_due && reminders[i].text == *form.set_text) return {FormView::Set, i};
    }
    return {FormView::Gone, 0};
  }
  if (form.said) return {FormView::NotSet, 0};
  if (form.waiting == 1) return {FormView::Waiting, 0};
  return {FormView::Editing, 0};
}

std::string form_set_line(const ReminderForm& form, const chat::Reminder& r, const WallClock& clock) {
  auto [label, phrase] = chat::describe_due_time(r, clock);
  const std::string_view title = form.duplicate ? "You already have this reminder (none was added)" : "Reminder set";
  return std::string(title) + ": \"" + label + "\", " + base::to_lower(phrase) + ".";
}

std::string form_sentence(const ReminderForm& form) {
  return chat::remind_me_text(form.what, static_cast<unsigned>(form.when > 2 ? 2 : form.when));
}

std::optional<std::string> press_set_reminder(ReminderForm& form, const std::vector<chat::Reminder>& reminders,
                                              const WallClock& clock) {
  const std::string sentence = form_sentence(form);
  form.said.reset();
  form.duplicate = false;
  // Interpreted here only to look for a duplicate; nothing is added. Any other command, or a time
  // that is not finite and could not be rounded, skips the search and the sentence is sent.
  const chat::ParsedMessage parsed = chat::interpret_message(base::to_lower(sentence), 0.5f, clock);
  if (parsed.command) {
    if (const auto* add = parsed.command->as<chat::cmd::AddReminder>(); add && std::isfinite(add->seconds)) {
      // A duplicate is the same words for the same time (to the minute); the same words for another time are a
      // new reminder.
      const std::string text = chat::swap_pronouns(add->text);
      const std::int64_t due = chat::wall_seconds(clock) + static_cast<std::int64_t>(std::llround(add->seconds));
      for (const chat::Reminder& r : reminders) {
        // Due times 59 seconds apart still match, 60 do not. The pronouns are swapped above so
        // that the words compare with the form kept in the list.
        if (r.text == text && std::llabs(r.due - due) < 60) {
          form.set_text = r.text;
          form.set_due = r.due;
          form.duplicate = true;
          return std::nullopt;
        }
      }
    }
  }
  return sentence;
}

void mark_form_sent(ReminderForm& form, std::size_t live_count) {
  // The count must be taken before the sentence can add its reminder, or settle_reminder_form
  // would look one place too far.
  form.waiting = 1;
  form.count_at_send = live_count;
}

// The old reminder goes and what and when stay filled in, so the user can adjust them and send
// again.
std::string change_form_reminder(ReminderForm& form, std::vector<chat::Reminder>& reminders, std::size_t index) {
  if (index < reminders.size()) reminders.erase(reminders.begin() + static_cast<std::ptrdiff_t>(index));
  form.set_text.reset();
  form.set_due = 0;
  form.duplicate = false;
  return std::string(kChangeItLine);
}

// The form itself is not touched: while it still holds this reminder, choose_form_view gives Gone
// unless an identical one remains.
std::string cancel_form_reminder(std::vector<chat::Reminder>& reminders, std::size_t index) {
  if (index < reminders.size()) reminders.erase(reminders.begin() + static_cast<std::ptrdiff_t>(index));
  return std::string(kCancelItLine);
}

void reset_reminder_form(ReminderForm& form) { form = ReminderForm{}; }

std::string focus_start_line(float seconds) {
  // Rounds to the nearest minute with a floor of one: 90 seconds give 2, and 20 seconds round to 0
  // and are said as 1.
  const long minutes = std::max(1L, std::lround(seconds / 60.0f));
  return "Focus time: " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes") +
         ". I'll stay quiet, and nudge you if you wander off.";
}

std::string focus_stop_line(bool session_ran) {
  return session_ran ? "Focus time stopped, before its time was up." : "There's no focus time running right now.";
}

}  // namespace zeppik::tasks
