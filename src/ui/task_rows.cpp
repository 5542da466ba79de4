#include "src/ui/task_rows.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "src/tasks/agenda.h"

namespace zeppik::ui {

bool icon_button(Ui& ui, std::string_view id, IconKind kind, std::string_view tooltip) {
  ImGui::PushID(id.data(), id.data() + id.size());
  const bool clicked = ImGui::InvisibleButton("##icon", ImVec2(26, 26));
  ImGui::PopID();
  const Rect r = item_rect();
  const bool hovered = ImGui::IsItemHovered();
  if (hovered) ui.painter().rect_filled(r.min, r.max, 6, pal(kHoverFill));
  paint_icon(ui.painter(), rect_centred(r.centre(), {15, 15}), kind, hovered ? pal(kText) : pal(kFaintText));
  hand_cursor_on_hover();
  tooltip_on_hover(tooltip);
  return clicked;
}

bool todo_tick_box(Ui& ui, bool done, std::string_view title) {
  const bool clicked = ImGui::InvisibleButton("##tick", ImVec2(22, 22));
  const Rect r = item_rect();
  const Vec2 c = r.centre();
  Painter& p = ui.painter();
  if (done) {
    p.circle_filled(c, 9, pal(kGreen));
    p.line({c + Vec2{-4.0f, 0.3f}, c + Vec2{-1.2f, 3.2f}, c + Vec2{4.2f, -3.2f}}, {2, Color32::rgb(255, 255, 255)});
  } else {
    p.circle_stroke(c, 8.5f, {1.6f, ImGui::IsItemHovered() ? pal(kAccent) : pal(kFaintText)});
  }
  hand_cursor_on_hover();
  tooltip_on_hover(std::string(done ? "Done: " : "Not done: ") + std::string(title));
  return clicked;
}

void api_call_summary_badges(Ui& ui, const Todo& todo, const chat::LocalNow& now) {
  const tasks::RowBadges b = tasks::api_call_summary(todo, now);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 2));
  bool first = true;
  if (b.due) {
    if (b.overdue)
      badge_pill(ui, *b.due, pal(kRed), pal(kRedTint));
    else
      badge_pill(ui, *b.due, pal(kMutedText), pal(kButtonFill));
    first = false;
  }
  if (b.call) {
    if (!first) ImGui::SameLine();
    badge_pill(ui, *b.call, pal(kAccent), pal(kSelectionFill));
  }
  ImGui::PopStyleVar();
}

void todo_done_label(Ui& ui, float width, const Todo& todo, const chat::LocalNow& now) {
  ImGui::BeginGroup();
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  ImGui::Dummy(ImVec2(width, 0));
  if (todo.done) {
    label(ui, todo.title, 13.5f, pal(kFaintText), false, true);
    // Struck through: a line across the middle of every wrapped line.
    const Rect r = item_rect();
    const float line_h = text_size(ui, "Ag", 13.5f).y;
    for (float y = r.min.y + line_h * 0.55f; y < r.max.y; y += line_h) {
      const float w = std::min(r.width(), text_size(ui, todo.title, 13.5f).x);
      ui.painter().line_segment({r.min.x, y}, {r.min.x + w, y}, {1, pal(kFaintText)});
    }
    if (!todo.done_on.empty()) label(ui, "Done " + todo.done_on, 11.5f, pal(kFaintText));
  } else {
    label(ui, todo.title, 13.5f, pal(kText), false, true);
    if (tasks::api_call_summary(todo, now).due || todo.api_call) api_call_summary_badges(ui, todo, now);
  }
  ImGui::PopTextWrapPos();
  ImGui::PopStyleVar();
  ImGui::EndGroup();
}

void todo_row_menu(Ui& ui, tasks::TasksAction& action, std::size_t index, bool done) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
  if (icon_button(ui, "delete", IconKind::cross, "Delete")) action = {tasks::act::remove_todo, 0, index};
  ImGui::SameLine();
  if (!done) {
    if (icon_button(ui, "edit", IconKind::pencil, "Edit")) action = {tasks::act::start_edit, 0, index};
    ImGui::SameLine();
    if (icon_button(ui, "api", IconKind::bolt, "API call")) action = {tasks::act::open_call, 0, index};
  } else {
    // Drawn for a done to-do too; a done to-do's call is not edited.
    (void)icon_button(ui, "api", IconKind::bolt, "API call");
  }
  ImGui::PopStyleVar();
}

void note_text_label(Ui& ui, float width, std::string_view text) {
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  ImGui::Dummy(ImVec2(width, 0));
  label(ui, text, 13.5f, pal(kText), false, true);
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
}

void note_row_buttons(Ui& ui, tasks::TasksAction& action, std::size_t index) {
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
  if (icon_button(ui, "forget", IconKind::cross, "Forget")) action = {tasks::act::forget_note, 0, index};
  ImGui::SameLine();
  if (icon_button(ui, "edit", IconKind::pencil, "Edit")) action = {tasks::act::start_edit, 1, index};
  ImGui::PopStyleVar();
}

FieldColours::FieldColours() {
  auto im = [](Color32 c) { return ImGui::ColorConvertU32ToFloat4(IM_COL32(c.r, c.g, c.b, c.a)); };
  ImGui::PushStyleColor(ImGuiCol_FrameBg, im(pal(kButtonFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, im(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, im(pal(kHoverFill)));
  ImGui::PushStyleColor(ImGuiCol_TextDisabled, im(pal(kFaintText)));
}
FieldColours::~FieldColours() { ImGui::PopStyleColor(4); }

void row_separator(Ui& ui) {
  space(2);
  const ImVec2 at = ImGui::GetCursorScreenPos();
  const float w = ImGui::GetContentRegionAvail().x;
  ImGui::Dummy(ImVec2(w, 1));
  ui.painter().line_segment({at.x, at.y + 0.5f}, {at.x + w, at.y + 0.5f}, {1, pal(kLine)});
  space(4);
}

}  // namespace zeppik::ui
