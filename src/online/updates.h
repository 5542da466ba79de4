#pragma once
// Updates on this desktop: there is no update framework, so no check runs, the strip and the settings card never
// show, the two automatic-update switches are absent, and every update action answers with one line.
#include <string>
#include <string_view>

namespace zeppik::online {

inline constexpr std::string_view kUpdatesLine = "Updates come with the released app.";
// The Updates section's line under its title.
inline std::string updates_version_line(std::string_view version) {
  return "You have version " + std::string(version) + ".";
}

}  // namespace zeppik::online
