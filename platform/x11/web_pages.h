#pragma once
// A browser's page through the accessibility tree (AT-SPI): Chromium, Firefox and WebKit publish the document of
// their focused window with its text fields and buttons. The page is found in the process's active window, its
// fields are read in document order, and a field is filled or a button pressed by its place in that order, after
// the page has been read again. Calls block on the bus: worker threads only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace zeppik::x11 {

Result<WebPage> read_accessible_page(int32_t pid);
Result<void> fill_accessible_field(int32_t pid, const std::string& address, std::size_t index,
                                   const std::string& text);
Result<void> focus_accessible_field(int32_t pid, const std::string& address, std::size_t index);
Result<void> press_accessible_page_button(int32_t pid, const std::string& address, std::size_t index);

}  // namespace zeppik::x11
