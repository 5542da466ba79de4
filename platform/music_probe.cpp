#include "platform/music_probe.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zeppik {

namespace {

constexpr std::string_view kMprisPrefix = "org.mpris.MediaPlayer2.";

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    out.push_back(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The text between the first and the last double quote of a `string "..."` line (dbus-send does not escape).
std::optional<std::string> quoted_string(std::string_view line) {
  line = trim(line);
  const auto at = line.find("string \"");
  if (at == std::string_view::npos) return std::nullopt;
  const auto first = at + 7;
  const auto last = line.rfind('"');
  if (last == std::string_view::npos || last <= first) return std::nullopt;
  return std::string(line.substr(first + 1, last - first - 1));
}

std::optional<std::string> run_bus(Platform& platform, std::vector<std::string> args) {
  ToolRequest r;
  r.argv = {"dbus-send", "--session", "--print-reply", "--reply-timeout=1000"};
  r.argv.insert(r.argv.end(), args.begin(), args.end());
  r.time_limit = kMusicToolLimit;
  auto out = platform.run_tool(r);
  if (!out.ok() || !out.value().success()) return std::nullopt;
  return out.value().out;
}

std::optional<std::string> player_property(Platform& platform, const std::string& name, const char* property) {
  return run_bus(platform, {"--dest=" + name, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties.Get",
                            "string:org.mpris.MediaPlayer2.Player", std::string("string:") + property});
}

}  // namespace

std::vector<std::string> parse_mpris_names(std::string_view reply) {
  std::vector<std::string> out;
  for (auto line : split_lines(reply)) {
    auto s = quoted_string(line);
    if (!s || s->size() <= kMprisPrefix.size() || s->compare(0, kMprisPrefix.size(), kMprisPrefix) != 0) continue;
    // Bus names are plain ASCII words and dots; anything else is not a name to pass on.
    const bool plain = std::all_of(s->begin(), s->end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
    if (plain && std::find(out.begin(), out.end(), *s) == out.end()) out.push_back(std::move(*s));
  }
  return out;
}

std::optional<std::string> parse_variant_string(std::string_view reply) {
  for (auto line : split_lines(reply))
    if (auto s = quoted_string(line)) return s;
  return std::nullopt;
}

void parse_mpris_metadata(std::string_view reply, std::string& title, std::string& artist) {
  title.clear();
  artist.clear();
  const auto lines = split_lines(reply);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto key = quoted_string(lines[i]);
    if (!key || (*key != "xesam:title" && *key != "xesam:artist")) continue;
    for (std::size_t j = i + 1; j < lines.size() && j < i + 5; ++j) {
      if (trim(lines[j]).starts_with(")")) break;
      if (auto v = quoted_string(lines[j])) {
        (*key == "xesam:title" ? title : artist) = *v;
        break;
      }
    }
  }
}

bool mpris_is_browser(std::string_view bus_name) {
  if (bus_name.starts_with(kMprisPrefix)) bus_name.remove_prefix(kMprisPrefix.size());
  std::string lower(bus_name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 9> kBrowsers = {"chromium", "chrome", "firefox", "brave", "edge",
                                                                "vivaldi", "opera", "epiphany", "plasma-browser"};
  return std::any_of(kBrowsers.begin(), kBrowsers.end(), [&](std::string_view b) { return lower.starts_with(b); });
}

std::optional<std::size_t> playing_stream_count(Platform& platform) {
  ToolRequest r;
  r.argv = {"pactl", "list", "sink-inputs"};
  r.time_limit = kMusicToolLimit;
  r.extra_env = {"LC_ALL=C"};
  auto out = platform.run_tool(r);
  if (!out.ok() || !out.value().success()) return std::nullopt;
  std::size_t playing = 0;
  for (auto line : split_lines(out.value().out))
    if (trim(line) == "Corked: no") ++playing;
  return playing;
}

std::vector<MprisPlayer> mpris_players(Platform& platform) {
  std::vector<MprisPlayer> players;
  const auto names = run_bus(platform, {"--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus.ListNames"});
  if (!names) return players;
  for (auto& name : parse_mpris_names(*names)) {
    MprisPlayer p;
    p.bus_name = name;
    p.browser = mpris_is_browser(name);
    const auto status = player_property(platform, name, "PlaybackStatus");
    p.playing = status && parse_variant_string(*status) == std::string("Playing");
    if (p.playing) {
      if (const auto meta = player_property(platform, name, "Metadata")) parse_mpris_metadata(*meta, p.title, p.artist);
    }
    players.push_back(std::move(p));
  }
  return players;
}

}  // namespace zeppik
