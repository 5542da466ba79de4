/*
 * Draws the Moves and Shows page and the row that switches between the two Fun pages, and reports
 * what was clicked without carrying it out. show_moves_shows_page starts each frame with empty
 * results and draws the moves, the show tiles and, when it is available, the sets editor, which
 * fills in the results' controls. The editor changes only the text and the new name in the
 * caller's state; picking, saving and the rest are left as flags or values. Button rows go through
 * Flow, which decides before each button whether it fits on the current row.
 */
#include "src/ui/moves_shows_page.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cctype>

#include "src/shows/samples.h"
#include "src/ui/app_window.h"
#include "src/ui/theme.h"

namespace zeppik::ui {

namespace {

// editor_colours fills this by position, so a change in the order of the fields needs the same
// change in both of its lists.
struct EditorColours {
  Color32 success, failure, muted, selected_text, selected_fill, other_text, other_fill, other_outline;
};

EditorColours editor_colours() {
  if (dark_mode_flag())
    return {Color32::rgb(62, 192, 142), Color32::rgb(240, 110, 110), Color32::rgb(170, 177, 189),
            Color32::rgb(96, 128, 250),  Color32::rgb(39, 50, 86),    Color32::rgb(236, 238, 242),
            Color32::rgb(36, 39, 46),    Color32::rgb(52, 57, 66)};
  return {Color32::rgb(30, 150, 105), Color32::rgb(206, 68, 68),  Color32::rgb(92, 102, 120),
          Color32::rgb(79, 116, 240), Color32::rgb(234, 240, 255), Color32::rgb(31, 37, 51),
          Color32::rgb(255, 255, 255), Color32::rgb(227, 231, 239)};
}

// Buttons laid out left to right, wrapping at the available width, 6 points apart.
class Flow {
 public:
  // The right edge is measured once, from the cursor, so make a Flow where its row is to start,
  // and a new one for each group of buttons.
  explicit Flow(Ui& ui) : ui_(ui), left_(ImGui::GetCursorScreenPos().x), right_(left_ + ImGui::GetContentRegionAvail().x) {}
  void before(float width) {
    // The first button must not call SameLine, or it would join whatever was drawn above the
    // group.
    if (first_) {
      first_ = false;
      return;
    }
    // The next button goes on the same row when it fits, else it starts the next row.
    if (ImGui::GetItemRectMax().x + 6 + width <= right_) ImGui::SameLine(0, 6);
  }
  float width_of(std::string_view text, float size, Vec2 padding) const { return text_size(ui_, text, size).x + 2 * padding.x; }

 private:
  Ui& ui_;
  float left_, right_;
  bool first_ = true;
};

bool flow_button(Ui& ui, Flow& f, std::string_view text, const ButtonLook& look, std::string_view tip = {}) {
  f.before(f.width_of(text, look.text_size, look.padding));
  return styled_button(ui, text, look, tip);
}

ButtonLook set_look(const EditorColours& c, bool selected, float rounding, float size) {
  ButtonLook b;
  b.text_size = size;
  b.rounding = rounding;
  b.text = selected ? c.selected_text : c.other_text;
  b.fill = selected ? c.selected_fill : c.other_fill;
  // A selected button keeps its fill under the pointer; the others darken slightly. Alpha is then
  // set to opaque, whatever the scaling did to it.
  b.hover_fill = selected ? c.selected_fill : scale_channels(c.other_fill, 0.96f);
  b.hover_fill.a = 255;
  b.stroke = Stroke{1, selected ? c.selected_text : c.other_outline};
  b.padding = {10, 4};
  return b;
}

void show_sets_editor(Ui& ui, shows::SetsEditorState& e, shows::EditorControls& out) {
  const EditorColours c = editor_colours();
  // The set list and New set.
  {
    Flow f(ui);
    for (const std::string& name : e.set_names) {
      // The last four characters are left off the button, so "party.set" shows as "party"; a name
      // of four or fewer is shown whole. The ID and the reported pick use the full name, which
      // keeps sets apart even if their shown names match.
      const std::string shown = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
      ImGui::PushID(name.c_str());
      if (flow_button(ui, f, shown, set_look(c, e.current_set == name, 14, 12.5f))) out.picked_set = name;
      ImGui::PopID();
    }
    if (flow_button(ui, f, "New set", set_look(c, false, 14, 12.5f))) out.new_set = true;
  }
  space(6);
  // Start from: the sample scenes.
  label(ui, "Start from:", 12, c.muted);
  {
    Flow f(ui);
    const auto& scenes = shows::sample_scenes();
    for (std::size_t i = 0; i < scenes.size(); ++i) {
      // The index serves as the ID, so two scenes may share a title, and it is also what
      // picked_scene reports.
      ImGui::PushID(static_cast<int>(i));
      if (flow_button(ui, f, scenes[i].title, set_look(c, false, 12, 12))) out.picked_scene = i;
      ImGui::PopID();
    }
  }
  space(6);
  // The text box, with the failing line marked.
  const shows::CheckLine check = shows::editor_check_line(e.editor_text);
  const float row = ImGui::GetTextLineHeight();
  const ImVec2 box_at = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  // Room for eleven lines plus the padding above and below.
  const float height = row * 11 + ImGui::GetStyle().FramePadding.y * 2;
  ImGui::InputTextMultiline("##set text", &e.editor_text, ImVec2(width, height));
  // The box's own scroll is not reachable from here; the mark is drawn for the rows shown unscrolled.
  const float scroll = 0;
  if (e.editor_text.empty()) {
    ImGui::GetWindowDrawList()->AddText(
        ImVec2(box_at.x + ImGui::GetStyle().FramePadding.x, box_at.y + ImGui::GetStyle().FramePadding.y),
        IM_COL32(150, 156, 168, 255), shows::kEditorHint.data(), shows::kEditorHint.data() + shows::kEditorHint.size());
  }
  if (check.failing_line) {
    const float y = box_at.y + ImGui::GetStyle().FramePadding.y + (static_cast<float>(*check.failing_line) - 1) * row - scroll;
    if (y >= box_at.y && y + row <= box_at.y + height) {
      // Over the box's own child window, kept inside the box.
      ImDrawList* dl = ImGui::GetForegroundDrawList();
      dl->PushClipRect(box_at, ImVec2(box_at.x + width, box_at.y + height), true);
      const ImU32 red = IM_COL32(c.failure.r, c.failure.g, c.failure.b, 255);
      dl->AddRectFilled(ImVec2(box_at.x + 1, y), ImVec2(box_at.x + 4, y + row), red);
      dl->AddRect(ImVec2(box_at.x + 1, y), ImVec2(box_at.x + width - 1, y + row), IM_COL32(c.failure.r, c.failure.g, c.failure.b, 150));
      dl->PopClipRect();
    }
  }
  space(4);
  // Blank is tested first, so an empty editor shows its message in the muted colour and not as a
  // failure.
  label(ui, check.text, 12, check.blank ? c.muted : check.ok ? c.success : c.failure, false, true);
  if (e.set_status) label(ui, *e.set_status, 12, e.set_status_ok ? c.success : c.failure, false, true);
  space(4);
  // The buttons.
  {
    Flow f(ui);
    // Draws one button of the row and sets its flag on a click. A flag is never cleared here; that
    // works because the results are new each frame. A disabled button is faded, keeps its fill
    // under the pointer and cannot set its flag.
    auto button = [&](const char* text, bool enabled, bool& flag, std::string_view tip = {}) {
      ButtonLook look = set_look(c, false, 14, 12.5f);
      if (!enabled) {
        look.text = c.muted;
        look.text.a = 150;
        look.hover_fill = look.fill;
      }
      ImGui::BeginDisabled(!enabled);
      if (flow_button(ui, f, text, look, tip) && enabled) flag = true;
      ImGui::EndDisabled();
    };
    // The first four act on the text, so they need it to pass the check. Opening the folder needs
    // nothing, and Delete needs a current set, whatever the text is.
    button("Play", check.ok, out.play);
    button("Save", check.ok, out.save);
    button("Duplicate", check.ok, out.duplicate);
    button("Copy to share", check.ok, out.copy_to_share,
           "Copies the set's text: send it to a friend, who pastes it into their editor (or saves it as a .set file "
           "and drops it here)");
    button("Open folder", true, out.open_folder, "The folder your sets are kept in: send a .set file from here");
    button("Delete", e.current_set.has_value(), out.remove);
  }
  if (e.current_set) {
    space(4);
    ImGui::SetNextItemWidth(160);
    ImGui::InputTextWithHint("##rename", "a new name", &e.rename_text);
    ImGui::SameLine(0, 6);
    bool any = false;
    // A name needs at least one character that is not white space, so "   " leaves Rename
    // disabled. The loop takes unsigned char because isspace is undefined for negative values,
    // which the bytes of non-ASCII letters can be.
    for (unsigned char ch : e.rename_text) any = any || !std::isspace(ch);
    ButtonLook look = set_look(c, false, 14, 12.5f);
    if (!any) {
      look.text = c.muted;
      look.text.a = 150;
      look.hover_fill = look.fill;
    }
    ImGui::BeginDisabled(!any);
    if (styled_button(ui, "Rename", look) && any) out.rename = true;
    ImGui::EndDisabled();
  }
  space(6);
  if (ImGui::CollapsingHeader("The commands")) label(ui, shows::script_language_summary(), 12, c.muted, false, true);
}

}  // namespace

std::optional<std::uint8_t> fun_page_switcher(Ui& ui, std::uint8_t page) {
  // A page other than kFunMovesPage counts as Games. Clicking the choice already shown returns
  // nothing, so the caller hears only of real changes.
  const std::size_t current = page == kFunMovesPage ? 1 : 0;
  const auto picked = segmented_choice(ui, {"Games", "Moves and Shows"}, current);
  space(8);
  if (!picked || *picked == current) return std::nullopt;
  return *picked == 1 ? kFunMovesPage : kFunGamesPage;
}

MovesShowsResults show_moves_shows_page(Ui& ui, MovesShowsModel& m) {
  MovesShowsResults out;
  if (m.show_on) {
    CardFrame f;
    f.rounding = 12;
    f.shadow = false;
    f.fill = dark_mode_flag() ? Color32::rgb(39, 50, 86) : Color32::rgb(234, 240, 255);
    f.margin_lt = {12, 8};
    f.margin_rb = {12, 8};
    framed(ui, f, [&] { label(ui, "A show is on.", 12.5f, pal(kText)); });
    space(6);
  }
  section_title(ui, "Moves", "Something little, on the spot; then I carry on.");
  {
    Flow f(ui);
    for (const char* move : kMoveButtons) {
      // pill_button is not given this text size and padding; they are used only to work out the
      // wrapping, so a change to the pill's look has to be repeated here.
      f.before(f.width_of(move, 13, {12, 6}));
      if (pill_button(ui, move, "Says it in the chat")) out.move = move;
    }
  }
  space(8);
  section_title(ui, "Shows", "Sit back and watch: each plays out across your screens.");
  // The tile's index is used directly in show_acts, so that list needs an entry for each tile, in
  // the same order.
  if (auto i = tile_grid(ui, m.shows)) out.start_act = m.show_acts[*i];
  space(8);
  if (m.editor && m.sets) {
    section_title(ui, "Make your own show",
                  "Write a set in a few lines of text, then play it. Sets are kept in the Sets folder.");
    ImGui::BeginGroup();
    show_sets_editor(ui, *m.sets, out.controls);
    ImGui::EndGroup();
  }
  return out;
}

}  // namespace zeppik::ui
