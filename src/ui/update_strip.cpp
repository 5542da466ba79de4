/*
 * Draws the inside of the update strip, the settings card and the Updates section, and reports
 * clicks to the caller without acting on them. The strip's icon animation keeps no state: its
 * offset is worked out afresh from the seconds passed in. Text colours that depend on the theme
 * follow the thread's dark flag, so the theme has to be applied before drawing.
 */
#include "src/ui/update_strip.h"

#include <imgui.h>

#include <cmath>
#include <string>

#include "src/online/updates.h"
#include "src/ui/icons.h"
#include "src/ui/theme.h"

namespace zeppik::ui {

namespace {

Color32 hex(std::uint32_t v) {
  return Color32::rgb(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v));
}
Color32 update_blue() { return dark_mode_flag() ? hex(0x4C66C8) : hex(0x3F5CC0); }
Color32 main_text() { return dark_mode_flag() ? hex(0xECEEF2) : hex(0x1F2533); }
Color32 muted_text() { return dark_mode_flag() ? hex(0xAAB1BD) : hex(0x5C6678); }

}  // namespace

float update_icon_offset(float since, bool motion_allowed) {
  // The negated comparison stops NaN as well as negative times. At 4 seconds the swing has already
  // shrunk to zero, so cutting it off there causes no jump; at 2 seconds it is 1.25 to either
  // side, at about 3.5 swings a second.
  if (!motion_allowed || !(since >= 0) || since >= 4) return 0;
  return (1 - 0.25f * since) * 2.5f * std::sin(22 * since);
}

UpdateClick update_strip_body(Ui& ui, std::string_view version, float since, bool motion_allowed) {
  const Color32 fg = Color32::rgb(255, 255, 255);
  UpdateClick click = UpdateClick::none;
  // Reserves a fixed square whose rectangle is read straight afterwards, before another item
  // replaces it. Only the painted icon is shifted, so the text beside it stays still.
  ImGui::Dummy(ImVec2(24, 24));
  const Rect box = item_rect();
  const float dx = update_icon_offset(since, motion_allowed);
  paint_icon(ui.painter(), Rect{{box.min.x + dx, box.min.y}, {box.max.x + dx, box.max.y}}, IconKind::alarm_bell, fg);
  ImGui::SameLine(0, 10);
  // Grouping makes the two text lines one item, so the buttons land to the right of both.
  ImGui::BeginGroup();
  label(ui, "Zeppik " + std::string(version) + " is ready.", 13.5f, fg, true);
  label(ui, "A new version, with the latest fixes.", 12.5f, fg);
  ImGui::EndGroup();
  ImGui::SameLine(0, 12);
  ButtonLook later;
  later.text = fg;
  later.fill = Color32{};
  later.hover_fill = Color32::from_rgba_unmultiplied(255, 255, 255, 40);
  later.stroke = Stroke{1, fg};
  later.min_height = 28;
  if (styled_button(ui, "Later", later, "Hides this till Zeppik next starts. Settings \u203a Updates has it too"))
    click = UpdateClick::later;
  ImGui::SameLine(0, 8);
  ButtonLook now;
  now.text = update_blue();
  now.fill = fg;
  now.hover_fill = Color32::rgb(235, 238, 250);
  now.min_height = 28;
  if (styled_button(ui, "Update now", now, "Opens the release page, where the new version is to download"))
    click = UpdateClick::update_now;
  return click;
}

bool update_card_body(Ui& ui, std::string_view version) {
  label(ui, "Zeppik " + std::string(version) + " is ready.", 13.5f, main_text(), true);
  space(4);
  label(ui,
        "Update now opens its release page: download it there and install it over this one. Your tasks, notes, "
        "reminders and settings stay as they are.",
        12.5f, muted_text(), false, true);
  space(8);
  return accent_text(ui, "Update now");
}

bool updates_section_body(Ui& ui, bool& automatic_checks) {
  // The switch works on the caller's own flag; the return value tells only of "Check now".
  toggle_row(ui, "update_checks", automatic_checks, "Check for updates automatically",
             "From " + std::string(online::kMakerDomain) + ", shortly after Zeppik starts and then every 6 hours.");
  space(6);
  label(ui, "There is no installer here: a new version is downloaded from its release page.", 12.5f, muted_text(),
        false, true);
  space(6);
  return hint_box(ui, "Check now");
}

}  // namespace zeppik::ui
