#pragma once
// Small pieces other pages build from: faint secondary lines, the About section, the Fun header and the welcome
// skip button.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/memory/look.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// A line of text with its own size and colour, shown with `rich_label`.
struct RichText {
  std::string text;
  float size = 13.5f;
  Color32 colour;
};
// 11.5-point text in the faint colour of the theme in use when it is made.
RichText faint_text(std::string text);
void rich_label(Ui& ui, const RichText& t);

// The About section. The maker's details are settings of whoever ships the program.
struct AboutRow {
  std::string label;
  std::string value;
  std::string address;  // empty: plain text
};
struct AboutInfo {
  std::vector<AboutRow> rows;  // "Made by", "Website", "Support", "Privacy policy", "Terms"
  std::string credit;          // the footer's second line
};
void about_intro(Ui& ui, const Look& look);
// A clicked link's address is written into `clicked`.
void about_details(Ui& ui, const AboutInfo& info, std::optional<std::string>& clicked);
void about_footer(Ui& ui, const AboutInfo& info);

// The Fun pages' header: "Games" or "Shows and moves" (page 2 or 3), the caller's card beside it, and the help line.
void show_fun_header(Ui& ui, std::uint8_t& page, const std::function<void(Ui&)>& right_card);

// The settings page body: the category list (112 points wide) and the chosen category's page, each in its own
// scroll area. `chosen` is shown clamped to 5; a click on another category stores its index.
inline constexpr std::string_view kSettingsCategories[6] = {"General", "Companion", "Desktop", "Helpers", "Privacy",
                                                            "Advanced"};
void settings_columns(Ui& ui, std::uint32_t& chosen, const std::function<void(Ui&, std::size_t)>& page_content);

// "Skip the welcome"; true when clicked.
bool show_skip_welcome_button(Ui& ui, Color32 colour);

}  // namespace zeppik::ui
