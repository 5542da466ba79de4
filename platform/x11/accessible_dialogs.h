#pragma once
// Other programs' dialogs through the desktop's accessibility tree (AT-SPI): GTK and Qt programs publish their
// windows, buttons and fields on the accessibility bus, so a dialog is found by its program's process and its
// buttons by role and name, and a button is pressed through its action interface. Calls block on the bus (a few
// seconds at most each): worker threads only. One call at a time goes to the bus.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zeppik::x11 {

// The dialogs (dialog, alert and file-chooser windows) of the process `pid`, with their buttons; positions in the
// shared space, whose origin lies at `origin` in root coordinates. Errors: "no accessibility bus" when none
// answers, "no accessibility tree" when the program publishes none (it is not on the bus).
Result<std::vector<DialogReading>> read_accessible_dialogs(int32_t pid, PointF origin);

// Presses the button of one of the process's dialogs whose name is exactly `name` and whose top-left corner lies
// within 4 points of `at`, through its action. "not found" when there is none; the errors above.
Result<void> press_accessible_button(int32_t pid, const std::string& name, PointF at, PointF origin);

}  // namespace zeppik::x11
