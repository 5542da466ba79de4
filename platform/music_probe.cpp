#include "platform/music_probe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include <sys/stat.h>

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

std::string sound_server_socket_path() {
  if (const char* named = std::getenv("PULSE_SERVER"); named && *named) {
    std::string_view first(named);
    first = first.substr(0, first.find_first_of(" \t"));
    if (first.starts_with("unix:")) first.remove_prefix(5);
    return first.starts_with("/") ? std::string(first) : std::string();
  }
  if (const char* runtime = std::getenv("PULSE_RUNTIME_PATH"); runtime && *runtime)
    return std::string(runtime) + "/native";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::string(runtime) + "/pulse/native";
  return {};
}

std::optional<SocketMark> socket_mark(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return SocketMark{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                    static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

bool SoundServerRetry::due(Clock::time_point now, const std::optional<SocketMark>& mark) const {
  return wait_ == Clock::duration::zero() || mark != mark_ || now - failed_at_ >= wait_;
}

void SoundServerRetry::failed(Clock::time_point now, const std::optional<SocketMark>& mark) {
  wait_ = wait_ == Clock::duration::zero() ? kFirstWait : std::min(wait_ * 2, kLongestWait);
  failed_at_ = now;
  mark_ = mark;
}

void SoundServerRetry::reached() {
  wait_ = Clock::duration::zero();
  mark_.reset();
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
