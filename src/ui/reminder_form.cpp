/*
 * Draws the reminder form and turns its buttons into requests, while the form, the reminders and
 * the transcript stay with the caller. Each call settles the form first, then chooses one view
 * from the result and draws only that. "Set another" and "Try again" alter the form directly;
 * setting, changing and cancelling a reminder are left to the caller through the returned struct.
 */
#include "src/ui/reminder_form.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "src/ui/task_rows.h"

namespace zeppik::ui {

void reminder_form_what_row(Ui& ui, std::string& what, std::string_view salt) {
  ImGui::AlignTextToFramePadding();
  label(ui, "Remind me to", 13.5f, pal(kText));
  ImGui::SameLine();
  const float w = std::clamp(ImGui::GetContentRegionAvail().x - 8, 80.0f, 220.0f);
  ImGui::SetNextItemWidth(w);
  // The salt keeps the field's id distinct even when this row is drawn outside show_reminder_form
  // and its PushID.
  const std::string id = "##reminder-what-" + std::string(salt);
  FontScope f(ui, 13.5f);
  ImGui::InputTextWithHint(id.c_str(), "stretch", &what);
}

// The value is a chip's position, 0 to 2; a larger one leaves no chip chosen.
void reminder_form_when_chips(Ui& ui, std::uint64_t& when) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
  for (std::uint64_t i = 0; i < 3; ++i) {
    if (i > 0) {
      // The chips wrap onto a new line when the row is narrow.
      const float next = text_size(ui, tasks::kWhenChips[i], 13.5f).x + 20;
      // SameLine has to come first, so that the width measured is what remains beside the previous
      // chip.
      ImGui::SameLine();
      if (ImGui::GetContentRegionAvail().x < next) ImGui::NewLine();
    }
    if (choice_chip(ui, tasks::kWhenChips[i], when == i)) when = i;
  }
  ImGui::PopStyleVar();
}

ReminderFormRequests show_reminder_form(Ui& ui, const ReminderFormModel& m) {
  ReminderFormRequests out;
  FieldColours fields;
  tasks::ReminderForm& form = m.form;
  tasks::settle_reminder_form(form, m.reminders, m.reply_pending, m.transcript);
  const std::string salt(m.salt);
  ImGui::PushID(salt.c_str());
  const tasks::FormViewChoice v = tasks::choose_form_view(form, m.reminders);
  switch (v.view) {
    case tasks::FormView::Set: {
      label(ui, tasks::form_set_line(form, m.reminders[v.index], m.clock), 13.5f, pal(kText), true, true);
      label(ui, "It's in Tasks, under Reminders.", 12.5f, pal(kMutedText), false, true);
      // The position refers to the reminders passed to this call, so act on it before that list
      // changes.
      if (hint_box(ui, "Change it", "Cancels this one, so you can set it again")) out.change_at = v.index;
      ImGui::SameLine();
      if (hint_box(ui, "Cancel it")) out.cancel_at = v.index;
      out.shown_set = true;
      break;
    }
    case tasks::FormView::Gone:
      label(ui, "That reminder's cancelled (or it's gone off): none is set now.", 13.5f, pal(kText), true, true);
      if (hint_box(ui, "Set another")) tasks::reset_reminder_form(form);
      out.shown_set = true;
      break;
    case tasks::FormView::NotSet:
      label(ui, "That didn't set a reminder.", 13.5f, pal(kText), true, true);
      if (form.said && !form.said->empty()) label(ui, "I said: " + *form.said, 12.5f, pal(kMutedText), false, true);
      if (hint_box(ui, "Try again")) form.said.reset();
      break;
    case tasks::FormView::Waiting:
      label(ui, "Setting it...", 12.5f, pal(kMutedText));
      break;
    case tasks::FormView::Editing:
      reminder_form_what_row(ui, form.what, m.salt);
      reminder_form_when_chips(ui, form.when);
      label(ui, "I'll say in the chat: \"" + tasks::form_sentence(form) + "\"", 11.5f, pal(kFaintText), false, true);
      if (accent_text(ui, "Set reminder")) out.send = tasks::press_set_reminder(form, m.reminders, m.clock);
      break;
  }
  // Each case leaves by break, not return, so this pop always balances the PushID.
  ImGui::PopID();
  return out;
}

}  // namespace zeppik::ui
