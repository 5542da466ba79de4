/*
 * Draws the four-step welcome, one step per frame, and gathers clicks into a WelcomeResults for
 * the caller to carry out; the step number is only read here. The to-do step is the one that spans
 * frames: it hands out a phrase to be said in the chat, then waits until settle_welcome_todo sees
 * either a longer to-do list or the end of the reply. The other steps report their buttons
 * directly.
 */
#include "src/ui/welcome_steps.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "src/chat/todos.h"
#include "src/ui/home_page.h"
#include "src/ui/pieces.h"
#include "src/ui/reminder_form.h"
#include "src/ui/task_rows.h"

namespace zeppik::ui {

void settle_welcome_todo(WelcomeTodoState& s, const std::vector<Todo>& todos, bool reply_pending,
                         const std::vector<chat::ChatLine>& transcript) {
  // Phase 1 means a phrase was sent and its outcome is still open; in any other phase there is
  // nothing to settle.
  if (s.phase != 1) return;
  // Growth is checked before the reply, so an added to-do counts as success whether or not the
  // reply is still pending. The title lookup relies on new to-dos going to the end: with 3 at
  // sending and 4 now, it reads index 3.
  if (todos.size() > s.count_at_sending) {
    s.added_title = todos[s.count_at_sending].title;
    s.phase = 0;
  } else if (!reply_pending) {
    // Searches from the newest line back for the latest one with who equal to 0. If there is none,
    // the answer is still set, but empty, which marks the failure without anything to quote.
    std::string said;
    for (auto it = transcript.rbegin(); it != transcript.rend(); ++it)
      if (it->who == 0) {
        said = it->text;
        break;
      }
    s.answer = std::move(said);
    s.phase = 0;
  }
}

CardFrame welcome_card_style() {
  CardFrame f = card_style();
  f.fill = pal(kCardFill);
  f.stroke = Stroke{1, pal(kSelectionFill)};
  f.rounding = 14;
  f.margin_lt = {16, 14};
  f.margin_rb = {16, 14};
  return f;
}

namespace {

void step_title(Ui& ui, std::string_view s) { label(ui, s, 16, pal(kText), true, true); }
void step_detail(Ui& ui, std::string_view s) { label(ui, s, 12.5f, pal(kMutedText), false, true); }
void status_line(Ui& ui, std::string_view s) { label(ui, s, 13.5f, pal(kText), true, true); }

// "Next" once the step is done; "Skip this step" while it can still be done; nothing while it waits.
void next_or_skip(Ui& ui, bool done, bool waiting, WelcomeResults& out) {
  space(4);
  // Both buttons set the same flag, so the caller cannot tell a finished step from a skipped one.
  if (done) {
    if (accent_text(ui, "Next")) out.next = true;
  } else if (!waiting) {
    if (hint_box(ui, "Skip this step")) out.next = true;
  }
}

void reminder_step(Ui& ui, WelcomeModel& m, WelcomeResults& out) {
  step_title(ui, "Hi, I'm " + m.character_name + "! Let's set one useful reminder");
  step_detail(ui, "When it's due, I'll bring it to the window you're using, with a chime.");
  space(4);
  WelcomeFormReport form;
  // The form is drawn by a callback that may be unset; the report then keeps its default values.
  if (m.reminder_form) form = m.reminder_form(ui);
  next_or_skip(ui, form.reminder_set, form.waiting, out);
}

void todo_step(Ui& ui, WelcomeModel& m, WelcomeResults& out) {
  WelcomeTodoState& s = m.todo;
  step_title(ui, "Add your first to-do");
  step_detail(ui, "Something to get done. It's said in the chat, just as you could say it yourself.");
  // Settled before the branches below, so an outcome shows in the same frame in which it is
  // noticed.
  settle_welcome_todo(s, m.todos, m.reply_pending, m.transcript);
  space(4);
  bool done = false;
  // The order of these branches matters: phase is 0 again after either outcome, so the outcomes
  // must be tested before the entry field.
  if (s.added_title) {
    status_line(ui, "Added: \"" + *s.added_title + "\".");
    step_detail(ui, "It's in Tasks (outlined at the top), where you can tick it off.");
    paint_welcome_spots(ui, {"welcome_spot_tasks"}, 1);
    done = true;
  } else if (s.answer) {
    status_line(ui, "That didn't add a to-do.");
    if (!s.answer->empty()) step_detail(ui, "I said: " + *s.answer);
    space(4);
    // Clearing the answer is enough to bring the field back, since phase is already 0; the typed
    // text is kept for another go.
    if (hint_box(ui, "Try again")) s.answer.reset();
  } else if (s.phase == 0) {
    ImGui::AlignTextToFramePadding();
    label(ui, "Add", 13.5f, pal(kText));
    ImGui::SameLine();
    // Leaves 90 for the words after the field, within limits: 250 available gives 160, 400 gives
    // 200 and 150 gives 80.
    ImGui::SetNextItemWidth(std::clamp(ImGui::GetContentRegionAvail().x - 90, 80.0f, 200.0f));
    {
      FieldColours fields;
      FontScope f(ui, 13.5f);
      ImGui::InputTextWithHint("##welcome-todo", "buy milk", &s.typed);
    }
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    label(ui, "to my list", 13.5f, pal(kText));
    // Rebuilt each frame from the typed text, so what the preview shows is exactly what gets sent.
    const std::string phrase = chat::suggest_add_to_list(s.typed);
    rich_label(ui, faint_text("I'll say in the chat: \"" + phrase + "\""));
    space(4);
    if (accent_text(ui, "Add to-do")) {
      s.answer.reset();
      // From the next frame on, a list that has not grown and no pending reply together count as
      // failure, so the caller must have the reply marked as pending by then.
      s.phase = 1;
      s.count_at_sending = m.todos.size();
      out.send = phrase;
    }
  } else {
    step_detail(ui, "Adding it...");
  }
  // Phase is read after the branches, so the skip button is already gone in the frame where "Add
  // to-do" is clicked.
  next_or_skip(ui, done, s.phase == 1, out);
}

void focus_step(Ui& ui, WelcomeModel& m, WelcomeResults& out) {
  step_title(ui, "Try 25 minutes of focus");
  step_detail(ui,
              "I go quiet and sit out of your way, and nudge you if you wander off to a distraction. Stop it any time "
              "on Home.");
  space(6);
  // A click only asks for focus to start; "Next" appears once the model says it is running.
  if (!m.welcome_focus_running) {
    if (accent_text(ui, "Start focus")) out.start_focus = true;
    ImGui::SameLine();
    if (hint_box(ui, "Not now")) out.next = true;
  } else {
    status_line(ui, "Focusing: 25 minutes. It ends by itself.");
    space(4);
    if (accent_text(ui, "Next")) out.next = true;
  }
}

// A choice card: the whole frame clicks, and it is outlined in the accent colour while hovered or focused.
bool mode_option_card(Ui& ui, std::string_view id, std::string_view title, std::string_view description) {
  CardFrame style = card_style();
  style.fill = pal(kButtonFill);
  style.stroke.reset();
  style.shadow = false;
  style.rounding = 10;
  style.margin_lt = {12, 8};
  style.margin_rb = {12, 8};
  // The contents are drawn first because only then is the card's height known. The empty item
  // inside stretches the frame to the full width.
  const Rect r = framed(ui, style, [&] {
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
    label(ui, title, 13.5f, pal(kText), true);
    label(ui, description, 12.5f, pal(kMutedText), false, true);
  });
  // The button lies over the frame and takes its place in the layout.
  ImGui::SetCursorScreenPos(im2(r.min));
  const std::string button = "##" + std::string(id);
  // ImGui does not accept a zero-sized invisible button, hence the minimum of 1 each way.
  const bool clicked = ImGui::InvisibleButton(button.c_str(), ImVec2(std::max(1.0f, r.width()), std::max(1.0f, r.height())));
  const bool lit = ImGui::IsItemHovered() || item_has_keyboard_focus();
  hand_cursor_on_hover();
  if (lit) ui.painter().rect_stroke(r.min, r.max, 10, {1.5f, pal(kAccent)});
  return clicked;
}

void mode_step(Ui& ui, WelcomeModel& m, WelcomeResults& out) {
  step_title(ui, "Last thing: how should I be?");
  step_detail(ui,
              "I'm not an AI: I understand a set list of things, and Help (the ?) shows them all, with examples to "
              "click.");
  space(8);
  if (mode_option_card(ui, "welcome-calm", "Calm",
                       "I stay at my desk and help. No shows or games unless you ask. (Work mode)"))
    out.mode = 1;
  space(4);
  if (mode_option_card(ui, "welcome-playful", "Playful",
                       "I wander your screen, hang out and do little tricks now and then. (Companion mode)"))
    out.mode = 0;
  space(4);
  // Sets its own flag and leaves out.mode alone, so keeping the mode stays distinct from picking
  // one.
  if (hint_box(ui, "Keep it as it is (" + std::string(mode_name(m.mode)) + " mode)")) out.keep = true;
  label(ui,
        std::string(m.sound ? "Sound is on" : "Sound is off for now") +
            ": the speaker button at the top (outlined) turns it on or off. The mode can be changed any time, at the "
            "top too.",
        11.5f, pal(kFaintText), false, true);
  paint_welcome_spots(ui, {"welcome_spot_mute", "welcome_spot_help"}, 1);
}

}  // namespace

WelcomeResults show_welcome_steps(Ui& ui, WelcomeModel& m) {
  WelcomeResults out;
  // A step number past the end shows the last step, and the header then still reads "step 4 of 4".
  const std::uint8_t step = std::min<std::uint8_t>(m.step, 3);
  // Scopes the widget ids of all the steps; it must stay paired with the PopID at the end, so no
  // early return may come between.
  ImGui::PushID("welcome");
  // The header row: where the welcome is, and the way out of it.
  const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  ImGui::AlignTextToFramePadding();
  label(ui, "Welcome \u00b7 step " + std::to_string(step + 1) + " of 4", 11.5f, pal(kFaintText));
  {
    ButtonLook look;
    look.text_size = 11.5f;
    look.text = pal(kMutedText);
    look.fill = Color32::transparent();
    look.hover_fill = pal(kHoverFill);
    look.padding = {8, 3};
    const float w = text_size(ui, "Skip the welcome", 11.5f).x + 2 * look.padding.x;
    ImGui::SameLine();
    // Right-aligns the button by its width measured beforehand, but never moves it left over the
    // title: with the edge at 500 and a width of 120 it starts at 380, or further right if the
    // title reaches past that.
    ImGui::SetCursorScreenPos(ImVec2(std::max(ImGui::GetCursorScreenPos().x, right - w), ImGui::GetCursorScreenPos().y));
    if (styled_button(ui, "Skip the welcome", look, "Say \"show me around\" any time to see it again")) out.skip = true;
  }
  space(4);
  switch (step) {
    case 0: reminder_step(ui, m, out); break;
    case 1: todo_step(ui, m, out); break;
    case 2: focus_step(ui, m, out); break;
    default: mode_step(ui, m, out); break;
  }
  ImGui::PopID();
  return out;
}

}  // namespace zeppik::ui
