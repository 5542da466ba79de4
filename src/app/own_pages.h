#pragma once
// Zeppik's own pages and windows under the names the window shows for them (the tab strip's labels, the Home
// page's links, the vault), so that "open settings" opens this program's page and not a search of the desktop's
// applications.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik {

struct OwnPage {
  std::string title;  // as shown
  std::optional<std::uint8_t> page;  // the app window's page; none for the vault's own window
  std::string help_search;           // a Help topic: the Help page opens on it
};

// Every page that is part of the program, the vault window, and the Help page's topics by their titles.
std::vector<OwnPage> own_pages();
// The page named `name` ("settings", "the help page", "zeppik's settings", "my password vault"), if any.
std::optional<OwnPage> own_page_named(std::string_view name);

}  // namespace zeppik
