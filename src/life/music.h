#pragma once
// Noticing the music the user plays: what the media players say is playing, turned into a song the character
// knows by its title, and whether a new song is taken (a line and a dance) or passed over.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace zeppik::life {

inline constexpr const char* kSongLine = "Ooh, I love this song!";
inline constexpr const char* kMusicStoppedLine = "Aw, the music stopped.";
inline constexpr float kMusicProbeInterval = 3.0f;

struct NowPlaying {
  std::string title;  // tells one song from another; never logged
  std::string line = kSongLine;
  float tempo = 120;
  uint8_t dance = 2;  // the groove
  friend bool operator==(const NowPlaying&, const NowPlaying&) = default;
};

// A player's "title - artist" (from_player) or a browser's media title, cleaned: a leading "(3) " count and a
// trailing " - YouTube" / " - YouTube Music" are cut; a browser's title must hold a music word.
std::optional<NowPlaying> clean_song_title(std::string_view title, bool from_player);
// The first song among the playing players: music players first, then browsers.
std::optional<NowPlaying> next_song_candidate(const std::vector<MprisPlayer>& players);
// The whole detection, on a worker thread: nothing plays when the sound server has no playing stream; without a
// sound server the players' own playing state decides.
std::optional<NowPlaying> react_to_music(Platform& platform);

// What the music step knows when a new song is heard.
struct MusicMoment {
  bool quirks = true;
  bool motion_allows = true;  // Lively, or following the desktop while it asks for no less motion
  bool work_timer = false, work_mode = false, meeting = false, quiet_spell = false, focus_session = false;
  bool calm_start = false;
  bool free = true, talking = false;
  bool at_desk = false;
  bool in_activity = false, lounging = false;  // an activity runs; it is the focus float (lounge)
};
enum class SongTake : uint8_t { pass, react, leave_desk_and_react };
SongTake take_new_song(const MusicMoment& m);

}  // namespace zeppik::life
