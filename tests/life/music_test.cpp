// Noticing music: song titles from players and browsers, the bus tool's printed replies, and when a new song is
// taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/music_probe.h"
#include "src/life/music.h"

namespace zeppik::life {
namespace {

TEST(Music, SongTitlesAreCleanedAndBrowserTitlesNeedAMusicWord) {
  struct Case {
    const char* title;
    bool from_player;
    const char* song;  // nullptr: no song
  };
  for (const Case& c : {
           Case{"(2) Artist - Song (Official Video) - YouTube", false, "Artist - Song (Official Video)"},
           Case{"How to bake bread - YouTube", false, nullptr},
           Case{"Tune - Band", true, "Tune - Band"},
           Case{"  Night Drive (Remix) - YouTube Music ", false, "Night Drive (Remix)"},
           Case{"Summer Playlist", false, "Summer Playlist"},
           Case{"Lecture 4: Graphs", false, nullptr},
           Case{"(12) Lecture 4 - YouTube", true, "Lecture 4"},
           Case{"   ", true, nullptr},
           Case{"(3)Song feat. Someone", false, "(3)Song feat. Someone"},
       }) {
    SCOPED_TRACE(c.title);
    const auto song = clean_song_title(c.title, c.from_player);
    if (!c.song) {
      EXPECT_FALSE(song);
      continue;
    }
    ASSERT_TRUE(song);
    EXPECT_EQ(song->title, c.song);
    EXPECT_EQ(song->line, "Ooh, I love this song!");
    EXPECT_EQ(song->tempo, 120);
    EXPECT_EQ(song->dance, 2);
  }
}

TEST(Music, PlayingMusicPlayersComeBeforeBrowsers) {
  MprisPlayer browser{"org.mpris.MediaPlayer2.chromium.instance7", true, true, "Song (Official Audio)", ""};
  MprisPlayer paused{"org.mpris.MediaPlayer2.vlc", false, false, "Paused Tune", "Nobody"};
  MprisPlayer spotify{"org.mpris.MediaPlayer2.spotify", false, true, "Tune", "Band"};
  EXPECT_EQ(next_song_candidate({browser, paused, spotify})->title, "Tune - Band");
  EXPECT_EQ(next_song_candidate({browser, paused})->title, "Song (Official Audio)");
  browser.title = "Weekly meeting";
  EXPECT_FALSE(next_song_candidate({browser, paused})) << "a browser's non-music media is no song";
}

TEST(Music, TheBusToolsPrintedRepliesAreRead) {
  const std::string names =
      "method return time=1 sender=org.freedesktop.DBus -> destination=:1.5 serial=3 reply_serial=2\n"
      "   array [\n"
      "      string \"org.freedesktop.DBus\"\n"
      "      string \":1.5\"\n"
      "      string \"org.mpris.MediaPlayer2.spotify\"\n"
      "      string \"org.mpris.MediaPlayer2.firefox.instance_1_84\"\n"
      "      string \"org.mpris.MediaPlayer2.bad name;rm\"\n"
      "   ]\n";
  EXPECT_EQ(parse_mpris_names(names), (std::vector<std::string>{"org.mpris.MediaPlayer2.spotify",
                                                                "org.mpris.MediaPlayer2.firefox.instance_1_84"}));
  EXPECT_EQ(parse_variant_string("method return\n   variant       string \"Playing\"\n"), "Playing");
  const std::string meta =
      "   variant       array [\n"
      "         dict entry(\n            string \"mpris:trackid\"\n            variant                object path \"/t/1\"\n         )\n"
      "         dict entry(\n            string \"xesam:title\"\n            variant                string \"Say \"Hi\" Now\"\n         )\n"
      "         dict entry(\n            string \"xesam:artist\"\n            variant                array [\n"
      "                  string \"Band\"\n                  string \"Guest\"\n               ]\n         )\n"
      "      ]\n";
  std::string title, artist;
  parse_mpris_metadata(meta, title, artist);
  EXPECT_EQ(title, "Say \"Hi\" Now");
  EXPECT_EQ(artist, "Band");
  EXPECT_TRUE(mpris_is_browser("org.mpris.MediaPlayer2.chromium.instance2"));
  EXPECT_TRUE(mpris_is_browser("org.mpris.MediaPlayer2.firefox.instance_1_84"));
  EXPECT_FALSE(mpris_is_browser("org.mpris.MediaPlayer2.spotify"));
}

TEST(Music, ANewSongIsTakenOnlyWhenTheCharacterMayBeLively) {
  struct Case {
    const char* what;
    MusicMoment m;
    SongTake take;
  };
  auto with = [](auto change) {
    MusicMoment m;
    change(m);
    return m;
  };
  const std::vector<Case> cases = {
      {"free and quiet", MusicMoment{}, SongTake::react},
      {"quirks off", with([](MusicMoment& m) { m.quirks = false; }), SongTake::pass},
      {"calm or reduced motion", with([](MusicMoment& m) { m.motion_allows = false; }), SongTake::pass},
      {"a work timer runs", with([](MusicMoment& m) { m.work_timer = true; }), SongTake::pass},
      {"Work mode", with([](MusicMoment& m) { m.work_mode = true; }), SongTake::pass},
      {"a meeting", with([](MusicMoment& m) { m.meeting = true; }), SongTake::pass},
      {"a quiet spell", with([](MusicMoment& m) { m.quiet_spell = true; }), SongTake::pass},
      {"a focus session", with([](MusicMoment& m) { m.focus_session = true; }), SongTake::pass},
      {"a calm start", with([](MusicMoment& m) { m.calm_start = true; }), SongTake::pass},
      {"at the desk", with([](MusicMoment& m) { m.free = false; m.at_desk = true; }), SongTake::leave_desk_and_react},
      {"talking", with([](MusicMoment& m) { m.talking = true; }), SongTake::pass},
      {"busy in an activity", with([](MusicMoment& m) { m.free = false; m.in_activity = true; }), SongTake::react},
      {"in the focus float", with([](MusicMoment& m) { m.free = false; m.in_activity = m.lounging = true; }),
       SongTake::pass},
      {"playing a game", with([](MusicMoment& m) { m.free = false; }), SongTake::pass},
  };
  for (const auto& c : cases) EXPECT_EQ(take_new_song(c.m), c.take) << c.what;
}

}  // namespace
}  // namespace zeppik::life
