#include "src/ui/tasks_page.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <functional>
#include <string>

#include "src/base/text.h"
#include "src/chat/reminders.h"
#include "src/tasks/agenda.h"
#include "src/ui/app_window.h"
#include "src/ui/task_rows.h"
#include "src/web/web_call.h"

namespace zeppik::ui {

namespace {

using tasks::TasksAction;
namespace act = tasks::act;

bool enter_pressed_in(const char* id, const char* hint, std::string& text, float width) {
  ImGui::SetNextItemWidth(std::max(40.0f, width));
  return ImGui::InputTextWithHint(id, hint, &text, ImGuiInputTextFlags_EnterReturnsTrue);
}

// A secondary button that can be switched off.
bool button_if(Ui& ui, bool enabled, bool primary, std::string_view text, std::string_view tooltip = {}) {
  ImGui::BeginDisabled(!enabled);
  const bool clicked = primary ? accent_text(ui, text, tooltip) : hint_box(ui, text, tooltip);
  ImGui::EndDisabled();
  return clicked && enabled;
}

// The inline editor of a to-do's title or a note's text.
void inline_editor(Ui& ui, tasks::TaskEditor& e, TasksAction& action) {
  FontScope f(ui, 13.5f);
  ImGui::SetNextItemWidth(std::max(80.0f, ImGui::GetContentRegionAvail().x - 130));
  if (!e.focus_taken) {
    ImGui::SetKeyboardFocusHere();
    e.focus_taken = true;
  }
  if (ImGui::InputText("##edit", &e.text, ImGuiInputTextFlags_EnterReturnsTrue)) action = {act::save_edit, 0, e.index};
  if (ImGui::IsItemDeactivated() && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
    action = {act::cancel_edit, 0, e.index};
  ImGui::SameLine();
  if (accent_text(ui, "Save")) action = {act::save_edit, 0, e.index};
  ImGui::SameLine();
  if (hint_box(ui, "Cancel")) action = {act::cancel_edit, 0, e.index};
}

void show_tasks_add_area(Ui& ui, TasksPageModel& m, TasksPageRequests& out, const chat::LocalNow& now) {
  tasks::TasksPageState& page = m.page;
  if (page.focus_add || page.focus_add_next) {
    ImGui::SetKeyboardFocusHere();
    page.focus_add = page.focus_add_next = false;
  }
  const std::string hint = "Add a task, like \"" + std::string(kTasksExample) + "\"";
  bool enter = false;
  {
    FontScope f(ui, 13.5f);
    enter = enter_pressed_in("##add-task", hint.c_str(), page.add_text, ImGui::GetContentRegionAvail().x - 64);
  }
  const tasks::AddPreview preview = tasks::add_preview(page.add_text, now);
  ImGui::SameLine();
  const bool add = button_if(ui, preview.todo.has_value(), true, "Add");
  if ((add || enter) && preview.todo) out.add_todo = true;
  if (add || enter) page.focus_add_next = true;
  label(ui, preview.line, 11.5f, pal(kFaintText), false, true);
}

void show_undo_strip(Ui& ui, TasksPageModel& m, TasksPageRequests& out) {
  if (!tasks::undo_still_shown(m.page, m.run_clock)) return;
  space(6);
  CardFrame f;
  f.fill = pal(kButtonFill);
  f.rounding = 10;
  f.margin_lt = {12, 6};
  f.margin_rb = {12, 6};
  f.shadow = false;
  framed(ui, f, [&] {
    ImGui::AlignTextToFramePadding();
    label(ui, tasks::undo_strip_text(*m.page.undo), 12.5f, pal(kMutedText));
    ImGui::SameLine();
    if (hint_box(ui, "Undo")) out.undo = true;
  });
  out.repaint_soon = true;
}

// The text column's width beside the tick box, leaving room for the row's buttons.
float row_text_width(float buttons) {
  return std::max(ImGui::GetContentRegionAvail().x - buttons - ImGui::GetStyle().ItemSpacing.x, 80.0f);
}

void show_todo_row(Ui& ui, TasksPageModel& m, std::size_t index, TasksAction& action, const chat::LocalNow& now) {
  const Todo& t = m.block.todos[index];
  ImGui::PushID(static_cast<int>(index));
  if (todo_tick_box(ui, t.done, t.title)) action = {t.done ? act::untick : act::tick, 0, index};
  ImGui::SameLine();
  if (m.page.editor && !m.page.editor->note && m.page.editor->index == index) {
    inline_editor(ui, *m.page.editor, action);
  } else {
    todo_done_label(ui, row_text_width(t.done ? 54 : 82), t, now);
    ImGui::SameLine();
    todo_row_menu(ui, action, index, t.done);
  }
  if (m.page.api_editor && m.page.api_editor->todo_index == index) {
    space(4);
    CardFrame f;
    f.fill = pal(kPageBackground);
    f.stroke = Stroke{1, pal(kLine)};
    f.rounding = 10;
    f.margin_lt = {12, 10};
    f.margin_rb = {12, 10};
    f.shadow = false;
    framed(ui, f, [&] {
      const TasksAction r = api_call_editor(ui, {t, *m.page.api_editor, m.vault_titles, m.vault_unlocked});
      if (!r.none()) action = r;
    });
  }
  ImGui::PopID();
}

void skip_height(float h) {
  const float spacing = ImGui::GetStyle().ItemSpacing.y;
  if (h > 0) ImGui::Dummy(ImVec2(1, std::max(0.0f, h - spacing)));
}

// N rows of which only those in sight are drawn (draw_row(i)); the others are stepped over by the heights they last
// had, which every drawn row updates.
template <class DrawRow>
void show_rows_in_sight(Ui& ui, tasks::RowHeights& rh, std::size_t n, DrawRow&& draw_row) {
  if (rh.height.size() != n) {
    rh.height.assign(n, 40.0f);
    rh.dirty = true;
  }
  if (rh.dirty) {
    rh.prefix.assign(n + 1, 0.0f);
    for (std::size_t i = 0; i < n; ++i) rh.prefix[i + 1] = rh.prefix[i] + rh.height[i];
    rh.dirty = false;
  }
  const float top = ImGui::GetCursorScreenPos().y;
  const ImRect clip = ImGui::GetCurrentWindow()->ClipRect;
  std::size_t first = static_cast<std::size_t>(
      std::upper_bound(rh.prefix.begin() + 1, rh.prefix.end(), clip.Min.y - top) - (rh.prefix.begin() + 1));
  std::size_t last =
      static_cast<std::size_t>(std::lower_bound(rh.prefix.begin(), rh.prefix.end(), clip.Max.y - top) - rh.prefix.begin());
  last = std::min(n, last + 1);
  first = std::min(first, last);
  skip_height(rh.prefix[first]);
  for (std::size_t i = first; i < last; ++i) {
    const float y0 = ImGui::GetCursorScreenPos().y;
    if (i > 0) row_separator(ui);
    draw_row(i);
    const float h = ImGui::GetCursorScreenPos().y - y0;
    if (std::fabs(h - rh.height[i]) > 0.5f) {
      rh.height[i] = h;
      rh.dirty = true;
    }
  }
  skip_height(rh.prefix[n] - rh.prefix[last]);
}

// The rows of one group.
void show_todo_group(Ui& ui, TasksPageModel& m, tasks::TodoGroup g, const std::vector<std::size_t>& members,
                     TasksAction& action, const chat::LocalNow& now) {
  show_rows_in_sight(ui, m.page.rows[g], members.size(),
                     [&](std::size_t i) { show_todo_row(ui, m, members[i], action, now); });
}

void show_group_header(Ui& ui, tasks::TodoGroup g, std::size_t count, TasksAction& action) {
  ImGui::AlignTextToFramePadding();
  label(ui, tasks::kTodoGroupNames[g], 16, pal(kText), true);
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  label(ui, std::to_string(count), 11.5f, pal(kFaintText));
  if (g == tasks::kCompletedGroup) {
    ImGui::SameLine();
    if (hint_box(ui, "Clear completed")) action = {act::clear_completed, 0, 0};
  }
}

void show_reminders_section(Ui& ui, TasksPageModel& m, TasksPageRequests& out) {
  out.form = show_reminder_form(ui, {m.page.tasks_form, m.reminders, m.reply_pending, m.transcript, m.clock, "tasks"});
  space(6);
  if (m.reminders.empty()) {
    label(ui, "None set yet. You can also say it in the chat: \"remind me to call Mom at 5pm\".", 11.5f,
          pal(kFaintText), false, true);
    return;
  }
  // Only the rows in sight are worded and drawn; the others are stepped over by the heights they last had.
  const std::vector<std::size_t>& order = m.page.reminder_order.get(m.reminders, m.block.revisions.reminders);
  show_rows_in_sight(ui, m.page.reminder_rows, order.size(), [&](std::size_t k) {
    const std::size_t i = order[k];
    auto [lab, phrase] = chat::describe_due_time(m.reminders[i], m.clock);
    ImGui::PushID(static_cast<int>(i));
    const float w = std::max(ImGui::GetContentRegionAvail().x - 40, 80.0f);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::Dummy(ImVec2(w, 0));
    label(ui, lab, 13.5f, pal(kText), false, true);
    label(ui, phrase, 11.5f, pal(kFaintText));
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::SameLine();
    if (icon_button(ui, "cancel", IconKind::cross, "Cancel: " + lab)) out.cancel_reminder = i;
    ImGui::PopID();
  });
}

void show_notes_section(Ui& ui, TasksPageModel& m, TasksPageRequests& out) {
  tasks::TasksPageState& page = m.page;
  if (page.focus_note_next) {
    ImGui::SetKeyboardFocusHere();
    page.focus_note_next = false;
  }
  bool enter = false;
  {
    FontScope f(ui, 13.5f);
    enter = enter_pressed_in("##add-note", "Remember that...", page.note_text, ImGui::GetContentRegionAvail().x - 64);
  }
  ImGui::SameLine();
  const bool can_add = !base::trim_unicode(page.note_text).empty();
  const bool add = button_if(ui, can_add, true, "Add");
  if ((add || enter) && can_add) {
    out.add_note = true;
    page.focus_note_next = true;
  }
  const std::vector<std::string>& notes = m.block.notes;
  if (notes.empty()) {
    space(4);
    label(ui, "No notes yet. Try \"remember that the spare key is under the mat\".", 12.5f, pal(kMutedText), false, true);
    return;
  }
  space(4);
  // Only the notes in sight are drawn; the others are stepped over by the heights they last had.
  show_rows_in_sight(ui, page.note_rows, notes.size(), [&](std::size_t i) {
    ImGui::PushID(static_cast<int>(i));
    if (page.editor && page.editor->note && page.editor->index == i) {
      inline_editor(ui, *page.editor, out.action);
    } else {
      note_text_label(ui, row_text_width(54), notes[i]);
      ImGui::SameLine();
      note_row_buttons(ui, out.action, i);
    }
    ImGui::PopID();
  });
}

// A card as wide as the page.
void page_card(Ui& ui, std::string_view name, const std::function<void()>& content) {
  card(ui, name, [&] {
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));
    content();
  });
}

}  // namespace

TasksPageRequests show_tasks_tab(Ui& ui, TasksPageModel& m) {
  TasksPageRequests out;
  FieldColours fields;
  const chat::LocalNow now = chat::local_now(m.clock);
  const tasks::GroupedTodos& grouped = m.page.groups.get(m.block.todos, m.block.revisions.todos, now.date);
  page_title(ui, "My tasks", tasks::tasks_subtitle(grouped.open, grouped.due));
  page_card(ui, "Add a task", [&] { show_tasks_add_area(ui, m, out, now); });
  show_undo_strip(ui, m, out);
  if (m.block.todos.empty()) {
    space(6);
    page_card(ui, "No tasks", [&] {
      empty_state(ui, "\u2713", "No tasks yet", "Add one above, or ask Zeppik: \"" + std::string(kChatExample) + "\".");
    });
  }
  for (std::uint8_t g = 0; g < 4; ++g) {
    const auto& members = grouped.groups[g];
    if (members.empty()) continue;
    space(6);
    ImGui::PushID(g);
    show_group_header(ui, static_cast<tasks::TodoGroup>(g), members.size(), out.action);
    page_card(ui, tasks::kTodoGroupNames[g], [&] {
      show_todo_group(ui, m, static_cast<tasks::TodoGroup>(g), members, out.action, now);
    });
    ImGui::PopID();
  }
  space(14);
  section_title(ui, "Reminders",
                "A reminder pops up by Zeppik at its time (in Quiet too). They're kept if Zeppik quits.");
  page_card(ui, "Reminders", [&] { show_reminders_section(ui, m, out); });
  space(14);
  section_title(ui, "Notes",
                "Things you've asked Zeppik to remember. They aren't encrypted: passwords go in the vault.");
  page_card(ui, "Notes", [&] { show_notes_section(ui, m, out); });
  space(8);
  return out;
}

// ---- the web-call editor ----

void pick_vault_item(Ui& ui, std::string_view id, std::string& title, const std::vector<std::string>& titles,
                     bool unlocked) {
  const std::string wid = "##" + std::string(id);
  if (unlocked && !titles.empty()) {
    ImGui::SetNextItemWidth(std::max(120.0f, ImGui::GetContentRegionAvail().x));
    const bool blank = base::trim_unicode(title).empty();
    if (ImGui::BeginCombo(wid.c_str(), blank ? "Choose a vault item" : title.c_str())) {
      if (ImGui::Selectable("None", false)) title.clear();
      for (const std::string& t : titles)
        if (ImGui::Selectable(t.c_str(), t == title)) title = t;
      ImGui::EndCombo();
    }
    return;
  }
  ImGui::SetNextItemWidth(std::max(80.0f, ImGui::GetContentRegionAvail().x));
  ImGui::InputTextWithHint(wid.c_str(), "Vault item's name", &title);
  tooltip_on_hover("Unlock your vault to pick from a list.");
}

namespace {

void multiline_field(Ui& ui, const char* id, std::string& text, float lines, std::string_view hint) {
  const float h = ImGui::GetTextLineHeight() * lines + ImGui::GetStyle().FramePadding.y * 2;
  ImGui::InputTextMultiline(id, &text, ImVec2(-1, h));
  if (text.empty() && !ImGui::IsItemActive()) {
    // The hint is a faint label laid over the empty field (the paint layer lies under the field's frame).
    const Rect r = item_rect();
    const ImVec2 after = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(im2(r.min + Vec2{ImGui::GetStyle().FramePadding.x, ImGui::GetStyle().FramePadding.y}));
    label(ui, hint, 13.5f, pal(kFaintText));
    ImGui::SetCursorScreenPos(after);
  }
}

}  // namespace

tasks::TasksAction api_call_editor(Ui& ui, const ApiCallEditorModel& m) {
  TasksAction report;
  tasks::ApiCallEditorState& e = m.editor;
  ApiCall& call = e.working;
  const std::size_t idx = e.todo_index;
  const std::string n = std::to_string(idx);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
  label(ui, "API call", 16, pal(kText), true);
  if (m.todo.date && m.todo.time) {
    label(ui,
          "Made when the task is due, straight from this computer to the address (never through Zeppik's servers). "
          "A repeating task calls every time. How it went shows as a card in Chat; a call is never sent again by "
          "itself.",
          11.5f, pal(kFaintText), false, true);
  } else {
    label(ui,
          "This task has no time yet, so the call won't run. Add the task with one, like \"deploy hook every monday "
          "9am\".",
          12, pal(kRed), false, true);
  }
  // Method and address.
  ImGui::SetNextItemWidth(84);
  if (ImGui::BeginCombo(("##api-method" + n).c_str(), std::string(api_method_word(call.method)).c_str())) {
    for (std::uint8_t k = 0; k < 5; ++k) {
      const auto method = static_cast<ApiMethod>(k);
      if (ImGui::Selectable(std::string(api_method_word(method)).c_str(), call.method == method)) call.method = method;
    }
    ImGui::EndCombo();
  }
  ImGui::SameLine();
  if (!call.url_vault_item.empty()) {
    pick_vault_item(ui, "api-url" + n, call.url_vault_item, m.vault_titles, m.vault_unlocked);
  } else {
    ImGui::SetNextItemWidth(std::max(80.0f, ImGui::GetContentRegionAvail().x));
    ImGui::InputTextWithHint(("##api-address" + n).c_str(), "https://hooks.example.com/services/hook", &call.url);
  }
  bool secret = !call.url_vault_item.empty();
  if (ImGui::Checkbox("The address is secret (a chat webhook's): take it from the vault", &secret)) {
    if (secret) {
      call.url_vault_item = m.vault_titles.empty() ? std::string(" ") : m.vault_titles.front();
      call.url.clear();
    } else {
      call.url_vault_item.clear();
    }
  }
  label(ui, "Headers (one Name: value a line; no keys here)", 11.5f, pal(kFaintText));
  multiline_field(ui, ("##api-headers" + n).c_str(), call.headers, 2, "Accept: application/json");
  if (web::method_sends_body(call.method)) {
    label(ui, "Body (JSON unless a Content-Type header says otherwise)", 11.5f, pal(kFaintText));
    multiline_field(ui, ("##api-body" + n).c_str(), call.body, 3, "{\"text\": \"Good morning!\"}");
  }
  label(ui, "Secret header, from the vault (optional)", 11.5f, pal(kFaintText));
  ImGui::SetNextItemWidth(120);
  ImGui::InputTextWithHint(("##api-secret-header" + n).c_str(), "Authorization", &call.secret_header);
  ImGui::SameLine();
  ImGui::SetNextItemWidth(70);
  ImGui::InputTextWithHint(("##api-secret-prefix" + n).c_str(), "Bearer ", &call.secret_prefix);
  ImGui::SameLine();
  pick_vault_item(ui, "api-auth" + n, call.secret_vault_item, m.vault_titles, m.vault_unlocked);
  label(ui,
        "Only the status comes back; the reply isn't kept. The address, headers and body are saved with your tasks "
        "(not encrypted): keys go in the vault.",
        11.5f, pal(kFaintText), false, true);
  {
    FontScope f(ui, 12);
    if (ImGui::CollapsingHeader(("What if something goes wrong?##api-wrong" + n).c_str())) {
      static constexpr std::string_view kWrong[] = {
          "Vault locked: the vault opens and the call waits up to 3 minutes for you to unlock it; then it's made, or "
          "the card says it wasn't sent.",
          "Vault item missing or renamed: not sent, and the card says which item it couldn't find.",
          "No answer within 20 seconds: the card says it may have got there all the same. Check before sending it "
          "again: it's never sent again by itself.",
          "Couldn't connect, or a bad certificate: not sent, and the card says why.",
          "An error answer (401, 500...): the card shows the status. Redirects aren't followed."};
      for (std::string_view line : kWrong) label(ui, "\u2022 " + std::string(line), 11.5f, pal(kFaintText), false, true);
    }
  }
  if (!e.message.empty()) label(ui, e.message, 12, pal(kRed), false, true);
  const ImGuiID confirm_id = ImGui::GetID(("api-test-confirm" + n).c_str());
  bool* confirm = ImGui::GetStateStorage()->GetBoolRef(confirm_id, false);
  if (*confirm) {
    CardFrame f;
    f.fill = pal(kAmberTint);
    f.rounding = 8;
    f.margin_lt = {10, 8};
    f.margin_rb = {10, 8};
    f.shadow = false;
    framed(ui, f, [&] {
      label(ui, "Send a real request now?", 13.5f, pal(kText), true);
      label(ui, "It sends: " + web::describe_api_call(call) + ".", 13.5f, pal(kText), false, true);
      label(ui,
            "It may do whatever that address does (post a message, change data). It's sent once, never again by "
            "itself, and how it went shows as a card in Chat.",
            11.5f, pal(kFaintText), false, true);
      if (accent_text(ui, "Send it now")) {
        report = {act::save_call, 1, idx};
        *confirm = false;
      }
      ImGui::SameLine();
      if (hint_box(ui, "Not now")) *confirm = false;
    });
  }
  if (accent_text(ui, "Save")) report = {act::save_call, 0, idx};
  ImGui::SameLine();
  if (button_if(ui, !*confirm, false, "Send a test call", "Shows what it'll send first")) {
    if (std::optional<std::string> problem = web::check_api_call(call))
      e.message = *problem;
    else
      *confirm = true;
  }
  if (m.todo.api_call) {
    ImGui::SameLine();
    if (hint_box(ui, "Remove the call")) report = {act::remove_call, 0, idx};
  }
  ImGui::SameLine();
  if (hint_box(ui, "Cancel")) report = {act::cancel_edit, 0, idx};
  ImGui::PopStyleVar();
  return report;
}

std::optional<std::size_t> api_calls_section(Ui& ui, const std::vector<Todo>& todos, const chat::LocalNow& now) {
  std::optional<std::size_t> open;
  label(ui, "API calls", 13.5f, pal(kText), true);
  label(ui,
        "A to-do with a time can call a web address (a REST API) when it's due, and the chat can call one there and "
        "then. It goes straight from this computer. Keys and secret addresses come from your vault, by name: never "
        "shown, and never saved with the task. Results and failures show as cards in Chat, and a call is never sent "
        "again by itself.",
        12.5f, pal(kMutedText), false, true);
  const std::vector<tasks::ListedCall> calls = tasks::listed_calls(todos, now);
  if (calls.empty()) {
    label(ui, tasks::kNoCallsLine, 11.5f, pal(kFaintText), false, true);
    return open;
  }
  for (const tasks::ListedCall& c : calls) {
    row_separator(ui);
    ImGui::PushID(static_cast<int>(c.index));
    const float w = std::max(ImGui::GetContentRegionAvail().x - 70, 80.0f);
    ImGui::BeginGroup();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::Dummy(ImVec2(w, 0));
    label(ui, c.title, 13.5f, pal(kText), false, true);
    label(ui, c.schedule, 11.5f, pal(kFaintText), false, true);
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::SameLine();
    if (hint_box(ui, "Open", "Opens it in Tasks, to change or test")) open = c.index;
    ImGui::PopID();
  }
  return open;
}

// ---- Home ----

QuickActionRequests home_quick_actions(Ui& ui, bool quiet, float quiet_until, float run_clock) {
  QuickActionRequests out;
  bool first = true;
  auto place = [&](std::string_view text) {
    if (first) {
      first = false;
      return;
    }
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < text_size(ui, text, 13.5f).x + 24) ImGui::NewLine();
  };
  place("Add a task");
  if (hint_box(ui, "Add a task", "Opens Tasks, ready to type")) {
    out.open_page = kTasksPage;
    out.focus_add = true;
  }
  const std::string focus = tasks::focus_button_text(quiet, quiet_until, run_clock);
  place(focus);
  if (quiet) {
    if (hint_box(ui, focus)) out.focus_seconds = 0.0f;
  } else if (hint_box(ui, focus, "Quiet for 25 minutes, with a nudge if you wander off to a distraction")) {
    out.focus_seconds = 1500.0f;
  }
  place("Play with Zeppik");
  if (hint_box(ui, "Play with Zeppik", "Games and shows")) out.open_page = kFunGamesPage;
  place("Chat");
  if (hint_box(ui, "Chat", "Ask in your own words: I understand a set list of things")) out.open_page = kChatPage;
  return out;
}

namespace {

Color32 tag_colour(tasks::TagColour c) {
  switch (c) {
    case tasks::TagColour::Accent: return pal(kAccent);
    case tasks::TagColour::Error: return pal(kRed);
    case tasks::TagColour::Green: return pal(kGreen);
    case tasks::TagColour::Muted: return pal(kMutedText);
    case tasks::TagColour::Faint: return pal(kFaintText);
  }
  return pal(kAccent);
}

void agenda_item(Ui& ui, const tasks::AgendaItem& item) {
  const Color32 c = tag_colour(item.colour);
  CardFrame f;
  f.fill = scale_channels(c, 0.14f);
  f.stroke = Stroke{1, scale_channels(c, 0.5f)};
  f.rounding = 6;
  f.margin_lt = {6, 1};
  f.margin_rb = {6, 1};
  f.shadow = false;
  ImGui::BeginGroup();
  framed(ui, f, [&] { label(ui, item.tag, 11.5f, pal(kText)); });
  ImGui::SameLine();
  label(ui, item.phrase.empty() ? item.text : item.text + " \u00b7 " + item.phrase, 13.5f, pal(kText), false, true);
  ImGui::EndGroup();
}

}  // namespace

bool show_home_agenda(Ui& ui, const std::vector<Todo>& todos, const std::vector<chat::Reminder>& reminders,
                      const chat::LocalNow& now, const WallClock& clock) {
  const tasks::Agenda a = tasks::home_agenda(todos, reminders, now, clock);
  if (a.nothing) {
    empty_state(ui, "", "Nothing coming up", "Set a reminder above, or add a task.");
    return false;
  }
  for (const tasks::AgendaItem& item : a.items) agenda_item(ui, item);
  space(4);
  return hint_box(ui, "Open Tasks");
}

}  // namespace zeppik::ui
