#include "platform/music_probe.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zeppik {

namespace {

constexpr std::string_view kMprisPrefix = "org.mpris.MediaPlayer2.";

}  // namespace

bool mpris_player_name(std::string_view name) {
  if (name.size() <= kMprisPrefix.size() || !name.starts_with(kMprisPrefix)) return false;
  // Bus names are plain ASCII words and dots; anything else is not a name to ask.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

bool mpris_is_browser(std::string_view bus_name) {
  if (bus_name.starts_with(kMprisPrefix)) bus_name.remove_prefix(kMprisPrefix.size());
  std::string lower(bus_name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 9> kBrowsers = {"chromium", "chrome", "firefox", "brave", "edge",
                                                                "vivaldi", "opera", "epiphany", "plasma-browser"};
  return std::any_of(kBrowsers.begin(), kBrowsers.end(), [&](std::string_view b) { return lower.starts_with(b); });
}

}  // namespace zeppik
