// Noticing music: song titles from players and browsers, which bus names are asked, the sound server's say over
// the players, and when a new song is taken.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/music_probe.h"
#include "src/life/music.h"
#include "tests/fakes/fake_platform.h"

namespace zeppik::life {
namespace {

TEST(Music, SongTitlesAreCleanedAndBrowserTitlesNeedAMusicWord) {
  struct Case {
    const char* title;
    bool from_player;
    const char* song;  // nullptr: no song
  };
  // A leading count such as "(2) " and the site's name at the end are removed, but "(3)Song" stays
  // because no space follows the bracket. A browser's title must also hold a music word, while a
  // player's needs none: "(12) Lecture 4 - YouTube" from a player is cleaned and accepted. A blank
  // title is no song from either.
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
    // Without a song there is nothing further to compare, and reading an empty optional must be
    // avoided.
    if (!c.song) {
      EXPECT_FALSE(song);
      continue;
    }
    ASSERT_TRUE(song);
    EXPECT_EQ(song->title, c.song);
    // The line, tempo and dance are the same for every title in the table.
    EXPECT_EQ(song->line, "Ooh, I love this song!");
    EXPECT_EQ(song->tempo, 120);
    EXPECT_EQ(song->dance, 2);
  }
}

TEST(Music, PlayingMusicPlayersComeBeforeBrowsers) {
  // The two flags are browser and playing, followed by title and artist.
  MprisPlayer browser{"org.mpris.MediaPlayer2.chromium.instance7", true, true, "Song (Official Audio)", ""};
  MprisPlayer paused{"org.mpris.MediaPlayer2.vlc", false, false, "Paused Tune", "Nobody"};
  MprisPlayer spotify{"org.mpris.MediaPlayer2.spotify", false, true, "Tune", "Band"};
  // The browser is first in the list and also playing, so the player wins by rank, not by order;
  // its title and artist are joined.
  EXPECT_EQ(next_song_candidate({browser, paused, spotify})->title, "Tune - Band");
  // The paused player is passed over although it is no browser, which leaves the browser's title,
  // used alone as its artist is empty.
  EXPECT_EQ(next_song_candidate({browser, paused})->title, "Song (Official Audio)");
  browser.title = "Weekly meeting";
  EXPECT_FALSE(next_song_candidate({browser, paused})) << "a browser's non-music media is no song";
}

TEST(Music, OnlyPlainPlayerNamesAreAskedAndBrowsersAreKnownByName) {
  struct Case {
    const char* name;
    bool player, browser;
  };
  // A name needs the player prefix and something plain after it: an instance suffix is fine, but
  // an empty rest, a space or a semicolon is refused, as are other services and unique names like
  // ":1.5".
  for (const Case& c : {
           Case{"org.mpris.MediaPlayer2.spotify", true, false},
           Case{"org.mpris.MediaPlayer2.firefox.instance_1_84", true, true},
           Case{"org.mpris.MediaPlayer2.chromium.instance2", true, true},
           Case{"org.mpris.MediaPlayer2.plasma-browser-integration", true, true},
           Case{"org.mpris.MediaPlayer2.", false, false},
           Case{"org.mpris.MediaPlayer2.bad name;rm", false, false},
           Case{"org.freedesktop.DBus", false, false},
           Case{":1.5", false, false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mpris_player_name(c.name), c.player);
    // The browser question is put only for names that pass as players.
    if (c.player) {
      EXPECT_EQ(mpris_is_browser(c.name), c.browser);
    }
  }
}

TEST(Music, TheSoundServerSilencesThePlayersOnlyWhenItKnowsNothingPlays) {
  const MprisPlayer tune{"org.mpris.MediaPlayer2.vlc", false, true, "Tune", "Band"};
  const MprisPlayer paused{"org.mpris.MediaPlayer2.vlc", false, false, "Tune", "Band"};
  struct Case {
    const char* what;
    // Empty means the sound server could not tell, which differs from 0, where it knows that
    // nothing plays. Only the 0 overrules a player that claims to be playing.
    std::optional<std::size_t> streams;
    std::vector<MprisPlayer> players;
    const char* song;  // nullptr: no song
    bool players_asked;
  };
  const std::vector<Case> cases = {
      {"a stream plays", 2, {tune}, "Tune - Band", true},
      {"no stream plays", 0, {tune}, nullptr, false},
      {"no sound server: the player decides", std::nullopt, {tune}, "Tune - Band", true},
      {"no sound server, paused player", std::nullopt, {paused}, nullptr, true},
      {"a stream but no player", 1, {}, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fakes::FakePlatform platform;
    platform.stream_count = c.streams;
    platform.players = c.players;
    const auto song = react_to_music(platform);
    // Stops the test on a mismatch, so the title below is read only when a song was expected.
    ASSERT_EQ(song.has_value(), c.song != nullptr);
    if (song) {
      EXPECT_EQ(song->title, c.song);
    }
    EXPECT_EQ(platform.stream_asks, 1);
    // With no stream the players are not even asked, while the sound server is asked exactly once
    // in each case.
    EXPECT_EQ(platform.player_asks > 0, c.players_asked);
  }
}

TEST(Music, ANewSongIsTakenOnlyWhenTheCharacterMayBeLively) {
  struct Case {
    const char* what;
    MusicMoment m;
    SongTake take;
  };
  // Builds a default moment with one change, so that each row differs from the free and quiet one
  // only by what it names.
  auto with = [](auto change) {
    MusicMoment m;
    change(m);
    return m;
  };
  // A default moment takes the song, and any one of the blocking flags is enough to pass on it.
  // When the character is not free the reason decides: at the desk it leaves and reacts, in an
  // ordinary activity it reacts, but lounging or being busy with nothing else named makes it pass.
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
