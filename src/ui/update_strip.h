#pragma once
// The update strip at the top of the app window, the settings page's "Update available" card and its Updates
// section, while a newer release is announced.
#include <cstdint>
#include <string_view>

#include "src/ui/widgets.h"

namespace zeppik::ui {

enum class UpdateClick : std::uint8_t { none, later, update_now };

// The strip icon's sideways offset `since` seconds after the announcement: (1 - 0.25 t) * 2.5 * sin(22 t) for the
// first 4 seconds when motion is allowed, else 0.
float update_icon_offset(float since, bool motion_allowed);

// The strip's inside, in its foreground colour on the update blue.
UpdateClick update_strip_body(Ui& ui, std::string_view version, float since, bool motion_allowed);
// The settings card's inside; true when its "Update now" was clicked.
bool update_card_body(Ui& ui, std::string_view version);
// The Updates section's inside: the automatic check switch, the note and "Check now" (true when clicked).
bool updates_section_body(Ui& ui, bool& automatic_checks);

}  // namespace zeppik::ui
