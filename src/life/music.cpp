/*
 * Finds a song among the playing media and decides whether the character reacts to it.
 * react_to_music gives up when no stream plays, otherwise next_song_candidate goes through the
 * players and returns the first title that clean_song_title accepts. take_new_song is a separate
 * choice made from a snapshot of the character's situation.
 */
#include "src/life/music.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace zeppik::life {

namespace {

// Matched anywhere in a lowercased title, so entries must be lowercase.
constexpr std::array<std::string_view, 19> kMusicWords = {
    "official video", "official music video", "music video", "official audio", "lyric",   "lyrics", "remix",
    "feat.",          "ft.",                  "(audio)",     "[audio]",        "live at", "live from",
    "cover)",         "acoustic",             "karaoke",     "dance",          "playlist", "mix)"};

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

void cut_at_last(std::string_view& s, std::string_view mark) {
  const auto at = s.rfind(mark);
  if (at != std::string_view::npos) s = s.substr(0, at);
}

}  // namespace

std::optional<NowPlaying> clean_song_title(std::string_view title, bool from_player) {
  std::string_view s = trim(title);
  if (s.starts_with("(")) {
    // Drops a leading counter: "(3) Song" becomes "Song".
    const auto close = s.find(") ");
    if (close != std::string_view::npos) s.remove_prefix(close + 2);
  }
  cut_at_last(s, " - YouTube");
  cut_at_last(s, " - YouTube Music");
  // A browser title may be any page, so it must contain a music word; a player's title is taken as
  // it is.
  if (!from_player) {
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (std::none_of(kMusicWords.begin(), kMusicWords.end(),
                     [&](std::string_view w) { return lower.find(w) != std::string::npos; }))
      return std::nullopt;
  }
  if (trim(s).empty()) return std::nullopt;
  NowPlaying n;
  n.title = std::string(s);
  return n;
}

std::optional<NowPlaying> next_song_candidate(const std::vector<MprisPlayer>& players) {
  // Players other than browsers go first, whatever their place in the list.
  for (bool browsers : {false, true}) {
    for (const auto& p : players) {
      if (!p.playing || p.browser != browsers || p.title.empty()) continue;
      const std::string text = !browsers && !p.artist.empty() ? p.title + " - " + p.artist : p.title;
      if (auto song = clean_song_title(text, !browsers)) return song;
    }
  }
  return std::nullopt;
}

std::optional<NowPlaying> react_to_music(Platform& platform) {
  const std::optional<std::size_t> streams = platform.playing_stream_count();
  // An unknown stream count does not stop the search, only a known zero does.
  if (streams && *streams == 0) return std::nullopt;
  return next_song_candidate(platform.media_players());
}

SongTake take_new_song(const MusicMoment& m) {
  const bool lively = m.quirks && m.motion_allows && !m.work_timer && !m.work_mode && !m.meeting &&
                      !m.quiet_spell && !m.focus_session && !m.calm_start;
  if (!lively) return SongTake::pass;
  // Tested before the free and talking checks, so those do not hold back a character at the desk.
  if (m.at_desk) return SongTake::leave_desk_and_react;
  if (m.free && !m.talking) return SongTake::react;
  // A running activity may be interrupted even while talking, but a lounge may not.
  return m.in_activity && !m.lounging ? SongTake::react : SongTake::pass;
}

}  // namespace zeppik::life
