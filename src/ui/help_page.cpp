/*
 * Draws the Help page afresh on each frame. show_help_page settles which pane is current, draws it
 * and hands back what was clicked. The search text and the pane number belong to the caller and
 * are edited in place through the model's references, while clicks travel back in HelpRequests. On
 * the Help pane the search text goes to search_help_topics, and the indexes it returns are sorted
 * into groups and drawn as one card each; a clicked chip fills the request's example.
 */
#include "src/ui/help_page.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "src/base/text.h"
#include "src/ui/portrait.h"

namespace zeppik::ui {
namespace {

bool base_blank(std::string_view s) { return base::trim_unicode(s).empty(); }

// Shared by the chips and the frame of the search field, so both change together with dark mode.
Color32 chip_fill() { return dark_mode_flag() ? Color32::rgb(0x24, 0x27, 0x2E) : Color32::rgb(0xFF, 0xFF, 0xFF); }
Color32 chip_outline() { return dark_mode_flag() ? Color32::rgb(0x27, 0x32, 0x56) : Color32::rgb(0xEA, 0xF0, 0xFF); }

// The example chips of one topic, in a row that wraps.
void example_chips(Ui& ui, const CapabilityEntry& e, std::optional<ExampleClick>& click) {
  // Both edges are screen coordinates taken once, before the first chip, so the fit test below
  // compares like with like.
  const float left = ImGui::GetCursorScreenPos().x;
  const float right = left + ImGui::GetContentRegionAvail().x;
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
  float x = left;
  bool first = true;
  for (const std::string& example : e.examples) {
    const bool at_once = example_sends_at_once(e, example);
    const std::string text = example_chip_label(e, example);
    // The text gets 10 points of room on each side; the cap keeps a long phrase's chip from being
    // wider than the row.
    const float w = std::min(text_size(ui, text, 12).x + 20, right - left);
    // ImGui starts a new line for each item unless SameLine is called, so a chip wraps when the
    // call is left out. With x at 206 and right at 300, a chip 90 wide ends at 296 and stays on
    // the row, while one 100 wide would end at 306 and drops to the next.
    if (!first && x + w <= right) {
      ImGui::SameLine();
    }
    first = false;
    // The buttons all share the label "##chip", so the phrase tells them apart. The card's title
    // is pushed around them as well, because a phrase such as "Work mode" stands in two topics.
    ImGui::PushID(example.c_str());
    const bool clicked = ImGui::InvisibleButton("##chip", ImVec2(w, 26));
    ImGui::PopID();
    const Rect r = item_rect();
    // The 6 must equal the horizontal ItemSpacing pushed above, or x would not be where SameLine
    // puts the next chip.
    x = r.max.x + 6;
    ui.painter().add(RectShape{r.min, r.max, 14, ImGui::IsItemHovered() ? pal(kHoverFill) : chip_fill(),
                               Stroke{1, chip_outline()}});
    paint_text(ui, r.centre(), TextAlign::CenterCenter, text, 12, pal(kAccent));
    hand_cursor_on_hover();
    tooltip_on_hover(at_once ? "Say it" : "Put it in the chat box: change it if you like, then press Return");
    // Written on a click and otherwise left alone, so chips drawn later in the frame don't wipe an
    // earlier click.
    if (clicked) click = ExampleClick{example, at_once};
  }
  ImGui::PopStyleVar();
}

void capability_card(Ui& ui, const CapabilityEntry& e, std::optional<ExampleClick>& click) {
  card(ui, e.title, [&] {
    ImGui::PushID(e.title.c_str());
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, 0));  // every card as wide as the page
    label(ui, e.title, 13.5f, pal(kText), true);
    if (!e.description.empty()) label(ui, e.description, 12, pal(kMutedText), false, true);
    if (!e.examples.empty()) example_chips(ui, e, click);
    if (!e.permission.empty()) label(ui, "Needs permission: " + e.permission, 11, pal(kMutedText), false, true);
    ImGui::PopID();
  });
  space(6);
}

void help_list_section(Ui& ui, const HelpListSection& s) {
  section(ui, [&] {
    label(ui, s.title, 13.5f, pal(kText), true);
    for (const std::string& b : s.bullets) label(ui, "\u2022 " + b, 12.5f, pal(kText), false, true);
  });
}

// A blank search gives no words and so matches the whole table; the start material then stands
// above the full list.
void help_body(Ui& ui, HelpModel& m, HelpRequests& out) {
  const std::vector<std::size_t> found = search_help_topics(m.search);
  if (found.empty()) {
    label(ui, kHelpNoMatchLine, 12, pal(kMutedText), false, true);
    return;
  }
  if (base_blank(m.search)) {
    section(ui, [&] {
      label(ui, "Start here", 13.5f, pal(kText), true);
      label(ui,
            "Your to-dos, notes and reminders are in Tasks. The speaker button at the top mutes me (Ctrl+Alt+M from "
            "any app). I understand a set list of things: they're all below. Clicking one says it; one ending in "
            "\u2026 goes in the chat box first, for you to check.",
            12, pal(kMutedText), false, true);
      space(4);
      if (hint_box(ui, "Show me around", "The welcome again: Calm or Playful, a first reminder, and where things are"))
        out.show_me_around = true;
    });
    for (const HelpListSection& s : help_start_sections()) {
      space(6);
      help_list_section(ui, s);
    }
    space(4);
  }
  const auto& table = capability_table();
  // One pass over the matches for each group keeps table order inside it, and a group without
  // matches shows no title.
  for (std::uint8_t g = 0; g < 3; ++g) {
    std::vector<std::size_t> in_group;
    for (std::size_t i : found)
      if (help_topic_group(table[i]) == g) in_group.push_back(i);
    if (in_group.empty()) continue;
    if (g > 0) space(10);
    section_title(ui, help_group_title(g), help_group_intro(g));
    for (std::size_t i : in_group) capability_card(ui, table[i], out.example);
  }
}

void about_pane(Ui& ui, HelpModel& m) {
  section(ui, [&] {
    space(6);
    // Read before the Dummy, which moves the cursor on. The Dummy reserves 84 points of height and
    // the portrait is centred 42 down.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    ImGui::Dummy(ImVec2(w, 84));
    paint_portrait(ui.painter(), m.look, at.x + w * 0.5f, at.y + 42, 42);
    label(ui, "Zeppik", 22, pal(kText), true);
    label(ui, "Version " + m.version, 12.5f, pal(kMutedText));
    space(4);
    label(ui,
          "A tiny friend for your desktop: a companion that walks your screens, keeps your to-dos, reminds you of "
          "things, tidies up, and puts on a show.",
          13.5f, pal(kText), false, true);
  });
  space(10);
  section(ui, [&] {
    label(ui, "No AI service: everything Zeppik says is worked out on your computer.", 11.5f, pal(kFaintText), false,
          true);
  });
}

}  // namespace

HelpRequests show_help_page(Ui& ui, HelpModel& m) {
  HelpRequests out;
  // Maps a position in the row of choices to a pane number. Without the feedback callback it holds
  // 0 and 2, so About is at position 1 but is still pane 2.
  std::vector<std::uint8_t> values{0};
  if (m.feedback) values.push_back(1);
  values.push_back(2);
  std::vector<std::string_view> panes;
  for (std::uint8_t v : values) panes.push_back(v == 0 ? "Help" : v == 1 ? "Feedback" : "About");
  // A pane that isn't offered falls back to Help. This also means the search for the current
  // position succeeds, and that m.feedback is called below only when it is set; calling an empty
  // std::function throws.
  if (std::find(values.begin(), values.end(), m.pane) == values.end()) m.pane = 0;
  const std::size_t current = static_cast<std::size_t>(std::find(values.begin(), values.end(), m.pane) - values.begin());
  if (auto picked = segmented_choice(ui, panes, current)) m.pane = values[*picked];
  space(10);
  if (m.pane == 1) {
    m.feedback(ui);
    return out;
  }
  if (m.pane == 2) {
    // Size 0, 0 takes the space that is left, so the pane scrolls under the row of choices. The
    // inner braces end the PaintLayer before EndChild, which ImGui needs whatever BeginChild
    // returned.
    ImGui::BeginChild("about", ImVec2(0, 0));
    {
      PaintLayer layer(ui);
      about_pane(ui, m);
    }
    ImGui::EndChild();
    return out;
  }
  // The search field.
  CardFrame f;
  f.fill = chip_fill();
  f.stroke = Stroke{1, dark_mode_flag() ? Color32::rgb(0x34, 0x39, 0x42) : Color32::rgb(0xE3, 0xE7, 0xEF)};
  f.rounding = 16;
  f.margin_lt = {12, 6};
  f.margin_rb = {12, 6};
  f.shadow = false;
  framed(ui, f, [&] {
    // The field's own background is made clear so that the frame's rounded fill shows through.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    // ImGui reads a zero or negative width as a special request, hence the floor of 1.
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x));
    // Edits the caller's string directly. As it runs before help_body, a typed letter filters the
    // list in the same frame, and being outside the child it stays put while the list scrolls.
    ImGui::InputTextWithHint("##help_search", "Search: screenshot, window, remind...", &m.search);
    ImGui::PopStyleColor();
  });
  space(8);
  ImGui::BeginChild("help", ImVec2(0, 0));
  {
    PaintLayer layer(ui);
    help_body(ui, m, out);
  }
  ImGui::EndChild();
  return out;
}

}  // namespace zeppik::ui
