#pragma once
// What plays on the desktop: the media players on the session bus (MPRIS: music players, and browsers that publish
// their media) with their current titles, and whether the sound server has any playing stream. Asked through the
// bus and sound-server tools with a time limit each (a tool that hangs is killed and reaped); worker threads only.
// Nothing here logs or keeps a title.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zeppik {

struct MprisPlayer {
  std::string bus_name;  // org.mpris.MediaPlayer2.<name>
  bool browser = false;  // a web browser publishing a page's media
  bool playing = false;  // PlaybackStatus is "Playing"
  std::string title, artist;
};

inline constexpr std::chrono::milliseconds kMusicToolLimit{1500};

// The names on the bus that belong to media players, from dbus-send's printed reply to ListNames.
std::vector<std::string> parse_mpris_names(std::string_view list_names_reply);
// The quoted text of the first `string "..."` line of a printed reply (a property's value), if any.
std::optional<std::string> parse_variant_string(std::string_view reply);
// The title and first artist of a printed Metadata reply.
void parse_mpris_metadata(std::string_view reply, std::string& title, std::string& artist);
// Whether a player's bus name is a browser's (chromium, chrome, firefox, brave, edge, vivaldi, opera, epiphany).
bool mpris_is_browser(std::string_view bus_name);

// The sound server's playing streams: their count, or nothing when no sound server answers.
std::optional<std::size_t> playing_stream_count(Platform& platform);
// Every media player on the session bus with its state and titles; empty without a session bus.
std::vector<MprisPlayer> mpris_players(Platform& platform);

}  // namespace zeppik
