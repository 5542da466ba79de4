/*
 * Draws the shared parts of several pages: the About section, the Fun header, the two-column
 * settings body and the button that skips the welcome. Choices go back through the caller's
 * variables, written only on a click, or through a return value. The caller keeps those variables
 * from frame to frame, and they decide what is drawn next.
 */
#include "src/ui/pieces.h"

#include <imgui_internal.h>

#include <algorithm>
#include <iterator>

#include "src/memory/block.h"
#include "src/ui/portrait.h"

namespace zeppik::ui {

RichText faint_text(std::string text) { return RichText{std::move(text), 11.5f, pal(kFaintText)}; }

void rich_label(Ui& ui, const RichText& t) { label(ui, t.text, t.size, t.colour, false, true); }

void about_intro(Ui& ui, const Look& look) {
  space(6);
  // The position is read before Dummy moves the cursor on. Dummy reserves an 84 by 84 square, and
  // the portrait, centred 42 in with radius 42, fills it.
  const ImVec2 at = ImGui::GetCursorScreenPos();
  ImGui::Dummy(ImVec2(84, 84));
  paint_portrait(ui.painter(), look, at.x + 42, at.y + 42, 42);
  label(ui, "Zeppik", 22, pal(kText), true);
  label(ui, "Version " + std::string(kProgramVersion), 12.5f, pal(kMutedText));
  space(4);
  label(ui,
        "A tiny friend for your desktop: a companion that walks your screens, keeps your to-dos, reminds you of "
        "things, tidies up, and puts on a show.",
        13.5f, pal(kText), false, true);
}

void about_details(Ui& ui, const AboutInfo& info, std::optional<std::string>& clicked) {
  for (std::size_t i = 0; i < info.rows.size(); ++i) {
    const AboutRow& r = info.rows[i];
    // The divider goes above each row but the first, so none is left over at the top or the
    // bottom.
    if (i) {
      space(2);
      const ImVec2 a = ImGui::GetCursorScreenPos();
      ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 1));
      // Half a unit down is the middle of the 1-high space just reserved, so the line stays within
      // it.
      ui.painter().line_segment({a.x, a.y + 0.5f}, {a.x + ImGui::GetContentRegionAvail().x, a.y + 0.5f}, {1, pal(kLine)});
      space(4);
    }
    // Lowers the label to the height of text inside a framed button, so that it lines up with a
    // link on the same row.
    ImGui::AlignTextToFramePadding();
    label(ui, r.label, 13.5f, pal(kText), false);
    ImGui::SameLine();
    if (r.address.empty()) {
      label(ui, r.value, 12.5f, pal(kMutedText));
    } else if (accent_link_button(ui, false, r.value)) {
      // Written only on a click and never emptied here, so the caller has to reset it once the
      // address is dealt with.
      clicked = r.address;
    } else {
      tooltip_on_hover(r.address);
    }
  }
}

void about_footer(Ui& ui, const AboutInfo& info) {
  label(ui, "No AI service: everything Zeppik says is worked out on your computer.", 11.5f, pal(kFaintText), false, true);
  if (!info.credit.empty()) label(ui, info.credit, 11.5f, pal(kFaintText), false, true);
}

void show_fun_header(Ui& ui, std::uint8_t& page, const std::function<void(Ui&)>& right_card) {
  const std::vector<std::string_view> options{"Games", "Shows and moves"};
  // Choices 0 and 1 stand for pages 2 and 3, and a page other than 3 shows as Games. `page`
  // changes before the help line is drawn, so the text already matches a click in the same frame.
  if (auto picked = segmented_choice(ui, options, page == 3 ? 1 : 0)) page = static_cast<std::uint8_t>(2 + *picked);
  if (right_card) {
    ImGui::SameLine();
    right_card(ui);
  }
  space(4);
  label(ui,
        page == 3 ? "Shows: sit back and watch one play out across your screen. Moves: something little, on the spot. "
                    "Stop show, here or in the red bar at the top, ends one early."
                  : "Games: you play, with the mouse. This window steps aside while you play and comes back after; "
                    "Esc or Stop game ends it, and your best score is kept.",
        12.5f, pal(kMutedText), false, true);
  space(8);
}

void settings_columns(Ui& ui, std::uint32_t& chosen, const std::function<void(Ui&, std::size_t)>& page_content) {
  // Taken before the list is drawn, so a click changes the page on the next frame. A stored 9
  // shows category 5 but stays 9 until another category is clicked.
  const std::size_t shown = std::min<std::size_t>(chosen, 5);
  const float h = ImGui::GetContentRegionAvail().y;
  // Stays in force for both child windows, so whatever lies behind them shows through; it is
  // popped after the second.
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild("##settings_list", ImVec2(112, h), false);
  {
    PaintLayer layer(ui);
    space(16);
    const std::vector<std::string_view> entries(std::begin(kSettingsCategories), std::end(kSettingsCategories));
    if (auto picked = side_list(ui, entries, shown)) chosen = static_cast<std::uint32_t>(*picked);
  }
  // ImGui needs EndChild after each BeginChild, whatever that returned, so the result is not
  // tested. The inner braces end the PaintLayer before the child window closes.
  ImGui::EndChild();
  ImGui::SameLine(0, 4);
  // Each category keeps its own scroll position: "settings" combined with the category.
  ImGui::PushID("settings");
  ImGui::PushID(static_cast<int>(shown));
  // A width of 0 takes all that is left beside the list.
  ImGui::BeginChild("##page", ImVec2(0, h), false);
  {
    PaintLayer layer(ui);
    // Position 0 wraps text at the right edge of the window, so the page's content does not have
    // to set this itself.
    ImGui::PushTextWrapPos(0.0f);
    if (page_content) page_content(ui, shown);
    ImGui::PopTextWrapPos();
  }
  ImGui::EndChild();
  ImGui::PopID();
  ImGui::PopID();
  ImGui::PopStyleColor();
}

bool show_skip_welcome_button(Ui& ui, Color32 colour) {
  ButtonLook l;
  l.text_size = 11.5f;
  l.text = colour;
  l.padding = {2, 2};
  return styled_button(ui, "Skip the welcome", l, "Say \"show me around\" any time to see it again");
}

}  // namespace zeppik::ui
