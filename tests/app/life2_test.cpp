// The character's small touches through the real pass: the quirk scheduler's toot rule, the music reaction with
// its probe of the platform's players and sound streams, offers of help and their answers, and the desktop-life
// settings' defaults.
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "src/app/acts_pass.h"
#include "src/app/chat_side.h"
#include "src/app/daydream_window.h"
#include "src/app/home_pass.h"
#include "src/app/home_ops.h"
#include "src/life/daydream.h"
#include "src/modes/homes/registry.h"
#include "platform/channel.h"
#include "src/app/music_pass.h"
#include "src/app/offer_window.h"
#include "src/app/offer_ops.h"
#include "src/memory/block.h"
#include "src/memory/store.h"
#include "tests/app/app_fixture.h"
#include "tests/app/life_world.h"
#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

using testing::LifeWorld;

// Registered during static initialization, so it is set up before the first test runs. Googletest
// takes ownership of the environment and deletes it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// ---- quirks ----

TEST(QuirkScheduler, NoTootInTheFirstFiveMinutes) {
  LifeWorld w;
  w.app.block.motion = MotionChoice::Lively;
  bool tripped = false;
  // Many quirks are tried over the first 300 s; none of them is the trip and toot.
  for (float t = 0; t < 295; t += 1.0f / 20) {
    w.frame(1.0f / 20);
    if (life::in_activity(w.app.life.m, life::trip_and_fall)) tripped = true;
    // Any state other than idle or activity is cut short by putting the character back on the
    // floor, so walks and falls do not use up the run.
    if (w.app.life.m.state != MotionState::idle && w.app.life.m.state != MotionState::activity)
      w.place(600, w.floor_y());
  }
  EXPECT_FALSE(tripped);
  // 255 means that no quirk has been played yet. Without this check the test would also pass if
  // the scheduler never started anything.
  EXPECT_NE(w.app.acts->last_quirk_kind, 255) << "quirks were played";
}

// ---- music ----

// The probe runs on its own thread and asks the fake platform, so these runs go at the wall clock's pace.
struct MusicWorld : LifeWorld {
  template <typename F>
  bool run_until_real(F&& done, float seconds) {
    // The limit is in wall seconds. Each turn advances the run clock by 1/30 s and then sleeps 33
    // ms, so the two clocks keep roughly the same pace while the probe's thread gets real time to
    // answer. The condition is tested after each pass, and false means that the time ran out.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      frame(1.0f / 30);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(33));
    }
    return false;
  }
  void run_real(float seconds) {
    // The condition never holds, so the passes go on for the whole time. This suits checks that
    // something does not happen.
    run_until_real([] { return false; }, seconds);
  }
  MusicWorld() {
    // Lively motion and one sound stream are the starting point for a reaction; each test then
    // takes away what it needs to.
    app.block.motion = MotionChoice::Lively;
    streams(1);
  }
  void streams(std::size_t n) {
    // The probe's thread reads the same fields, so they are changed only under the platform's
    // mutex.
    std::lock_guard<std::mutex> lock(platform->m);
    platform->stream_count = n;
  }
  // What the one player on the bus reports from now on.
  void player(bool playing, const std::string& title) {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->players = {MprisPlayer{"org.mpris.MediaPlayer2.stand_in", false, playing, title, ""}};
  }
  // Counts the questions put to the platform, not the answers the pass has taken in, so a test
  // that needs the answer must wait a little longer.
  int probes() {
    std::lock_guard<std::mutex> lock(platform->m);
    return platform->stream_asks;
  }
};

TEST(MusicReaction, ASongIsGreetedDancedToAndMissedWhenItStops) {
  MusicWorld w;
  w.player(true, "Tune");
  ASSERT_TRUE(w.run_until_real([&] { return w.app.music->now.has_value(); }, 20));
  EXPECT_EQ(w.app.music->now->title, "Tune");
  EXPECT_TRUE(w.said("Ooh, I love this song!"));
  EXPECT_TRUE(w.run_until_real([&] { return life::in_activity(w.app.life.m, life::dance); }, 2));
  // The same song on the next probes: no second line.
  const int before = w.probes();
  ASSERT_TRUE(w.run_until_real([&] { return w.probes() >= before + 2; }, 20));
  int lines = 0;
  // Each comparison adds 0 or 1, so lines counts how often the greeting was spoken in the whole
  // run.
  for (const auto& s : w.spoken()) lines += s == "Ooh, I love this song!";
  EXPECT_EQ(lines, 1);
  // The player stays on the bus with its title and only stops playing; that alone has to clear the
  // current song.
  w.player(false, "Tune");
  ASSERT_TRUE(w.run_until_real([&] { return !w.app.music->now; }, 20));
  EXPECT_TRUE(w.said("Aw, the music stopped."));
}

// The probe's answer ends the loop's wait between passes only when it changes what the character shows: the same
// silence again, or the same song, waits for the next pass.
// Counted only for the probe's own thread: the world's other jobs (web requests that fail without a network)
// answer too.
std::atomic<int> g_pass_wakes{0};
// May be called from another thread than the test's, which is why the counter is atomic.
void count_pass_wake() {
  if (fakes::FakePlatform::streams_asked_here) ++g_pass_wakes;
}

TEST(MusicReaction, AnAnswerThatChangesNothingShownBringsNoPass) {
  MusicWorld w;
  w.player(false, "");
  ASSERT_TRUE(w.run_until_real([&] { return w.probes() >= 1; }, 10));
  // Lets the answer to the first probe arrive before the hook is set, so that it is not counted as
  // a wake.
  w.run_real(0.5);
  channel_wake::set(&count_pass_wake);
  g_pass_wakes = 0;
  int before = w.probes();
  ASSERT_TRUE(w.run_until_real([&] { return w.probes() >= before + 2; }, 20));
  // The second question has been asked but its answer may still be on the way; the extra 0.3 s
  // lets a wrong wake show up.
  w.run_real(0.3);
  EXPECT_EQ(g_pass_wakes.load(), 0) << "nothing plays, as before";
  w.player(true, "Tune");
  ASSERT_TRUE(w.run_until_real([&] { return w.app.music->now.has_value(); }, 20));
  EXPECT_GE(g_pass_wakes.load(), 1) << "a song found brings its pass";
  // Finding the song has just raised the count, so it starts again from zero before the unchanged
  // answers are watched.
  g_pass_wakes = 0;
  before = w.probes();
  ASSERT_TRUE(w.run_until_real([&] { return w.probes() >= before + 2; }, 20));
  w.run_real(0.3);
  EXPECT_EQ(g_pass_wakes.load(), 0) << "the same song again";
  w.player(false, "Tune");
  ASSERT_TRUE(w.run_until_real([&] { return !w.app.music->now; }, 20));
  EXPECT_GE(g_pass_wakes.load(), 1) << "the song's end brings its pass";
  // The hook is shared by the whole process, so it is taken out again before other tests run.
  channel_wake::set(nullptr);
}

TEST(MusicReaction, NoStreamMeansNoMusicAndCalmNeverReacts) {
  MusicWorld w;
  w.player(true, "Tune");
  // The player still claims to be playing, but with no sound stream its word is not enough.
  w.streams(0);
  w.run_real(4);
  EXPECT_FALSE(w.app.music->now) << "the sound server plays nothing";
  w.streams(1);
  w.app.block.motion = MotionChoice::Calm;
  w.run_real(4);
  EXPECT_FALSE(w.app.music->now);
  w.app.block.motion = MotionChoice::Lively;
  // Motion is Lively and a stream is open again, so the setting is now the only thing that holds
  // the reaction back.
  w.app.block.dance_to_music = false;
  w.run_real(4);
  EXPECT_FALSE(w.app.music->now);
  w.player(false, "");
  w.run_real(4);
  EXPECT_FALSE(w.said("Aw, the music stopped.")) << "nothing was heard, so nothing is missed";
}

// ---- offers ----

TEST(OfferAnswers, AcceptingAndDecliningDoWhatTheCardSays) {
  struct Case {
    uint8_t kind, answer;
    const char* line;
  };
  for (const Case& c : {Case{1, 1, "Focus time! 25 minutes, then a break."},
                        Case{2, 1, "Done: I'll remind you to drink water every hour."},
                        Case{3, 1, "What needs doing?"},
                        Case{6, 1, "Done: I'll nudge you to stand and stretch every hour."},
                        Case{8, 0, "Okay, no lasso. (It's in Settings if you change your mind.)"},
                        Case{2, 0, "No worries! I'm right here if you need me."}}) {
    LifeWorld w;
    w.app.life.m.clock = 100;
    // Only the stand offer starts with water reminders on: its nudge is then timed against them,
    // as checked below.
    w.app.block.water_reminders = c.kind == 6;
    w.app.life.offer = life::OfferCard{2, 95, 0, c.kind};
    answer_offer(w.app, c.answer);
    SCOPED_TRACE(static_cast<int>(c.kind));
    EXPECT_EQ(w.app.say.bubble_line.value_or(""), c.line);
    EXPECT_EQ(w.app.life.offer.answer, c.answer);
    EXPECT_FLOAT_EQ(w.app.life.offer.answered_at, 100);
    EXPECT_TRUE(w.played(c.answer ? "chime" : "dismiss"));
    const auto& rem = w.app.chat_side->engine.reminders;
    if (c.answer == 1 && c.kind == 1) EXPECT_EQ(rem.reminders.back().kind, chat::ReminderKind::Work);
    if (c.answer == 1 && c.kind == 2) EXPECT_TRUE(w.app.block.water_reminders);
    if (c.answer == 1 && c.kind == 3) EXPECT_EQ(w.app.chat_side->engine.chat.input, "add a task to ");
    // The last nudge is dated 1800 s before the clock's 100, at -1700. An hourly nudge counted
    // from there falls due at 1900, half an hour from now.
    if (c.answer == 1 && c.kind == 6) EXPECT_FLOAT_EQ(rem.last_stand_nudge, 100 - 1800) << "half an hour apart";
    if (c.kind == 8) EXPECT_TRUE(w.app.block.lasso_asked);
    // Sends the opposite answer; the first one must stand.
    answer_offer(w.app, 1 - c.answer);
    EXPECT_EQ(w.app.life.offer.answer, c.answer) << "a second click changes nothing";
  }
}

TEST(OfferChoice, TheKindOfferedLastNeverComesNextAndTheRemindersOnlyWhileOff) {
  LifeWorld w;
  const FixedWallClock wall(1'800'000'000);
  // With both reminders already on, kinds 2 and 6 have nothing to offer and must drop out of the
  // choice.
  w.app.block.water_reminders = w.app.block.stand_reminders = true;
  auto avail = available_offer_kinds(w.app, wall);
  EXPECT_FALSE(avail[2]);
  EXPECT_FALSE(avail[6]);
  EXPECT_TRUE(avail[0] && avail[1] && avail[3] && avail[4]);
  // The choice varies from call to call, so it is repeated 50 times to give a repeated kind the
  // chance to appear.
  for (int i = 0; i < 50; ++i) {
    // Read before the call, since making an offer moves the last kind on. Answer 2 marks a card
    // that is still waiting.
    const uint8_t before = w.app.life.last_offer_kind;
    ASSERT_TRUE(make_offer(w.app));
    EXPECT_NE(w.app.life.offer.kind, before);
    EXPECT_EQ(w.app.life.offer.answer, 2);
  }
}

TEST(OfferCard, APerchedIdleCharacterOffersAndTheCardGoesWhenItIsDraggedOff) {
  LifeWorld w;
  w.app.block.motion = MotionChoice::Lively;
  w.app.block.quirks = false;
  w.set_windows({WindowInfo{"Editor", 501, 300, 300, 900, 500}});
  ASSERT_TRUE(w.run_until([&] { return w.app.life.offer.answer == 2; }, 240)) << "an offer comes while perched";
  EXPECT_TRUE(life::in_activity(w.app.life.m, life::offer_present));
  EXPECT_TRUE(w.played("card"));
  // Takes the perch away directly, in place of a real drag. The card must then be gone within two
  // passes, with 255 standing for no card.
  life::clear_perch(w.app.life);
  w.frame();
  w.frame();
  EXPECT_EQ(w.app.life.offer.answer, 255) << "off the window, the card is dropped at once";
}

// ---- the daydream ----

TEST(Daydream, TheBubbleShowsWhileTheCharacterRestsAndDreamsAtHome) {
  LifeWorld w;
  w.app.home = homes::HomeState{};
  set_motion(w.app.life.m, MotionState::at_home, 5);
  const LocalTime lt = pass_local_time(w.app);
  const bool stands = homes::home_kind(w.app.home->kind).stands;
  // Dreams come at set times of the run clock, depending on the kind of home and on whether it is
  // night (22:00 to 6:00). The loop looks in half-second steps for a moment between 2 and 6 s into
  // one, clear of its start; -1 means none was found.
  float dreaming = -1;
  for (float t = 1; t < 5000 && dreaming < 0; t += 0.5f)
    if (auto into = life::daydream_time(stands, lt.hour < 6 || lt.hour >= 22, t); into && *into > 2 && *into < 6)
      dreaming = t;
  ASSERT_GT(dreaming, 0);
  w.app.life.m.clock = dreaming;
  EXPECT_TRUE(daydream_now(w.app));
  daydream_window_step(w.app, w.host);
  bool declared = false;
  // The bubble is recognised by a command sent to its own viewport.
  for (const auto& c : w.host.commands) declared = declared || c.first == viewport_id("daydream");
  EXPECT_TRUE(declared);
  w.app.home->stepping_out = true;
  EXPECT_FALSE(daydream_now(w.app)) << "stepping out ends it";
  w.app.home->stepping_out = false;
  set_motion(w.app.life.m, MotionState::idle);
  EXPECT_FALSE(daydream_now(w.app)) << "away from home there is no daydream";
}

// ---- settings ----

TEST(DesktopLifeSettings, AFreshStateFileHasTheDefaults) {
  testing::TempDir dir;
  // An empty folder counts as Fresh, and the block that comes back then holds the defaults checked
  // here.
  const LoadOutcome load = load_memory_file(dir.path(), std::nullopt);
  EXPECT_EQ(load.status, LoadStatus::Fresh);
  const PersistentBlock& b = load.block;
  EXPECT_TRUE(b.quirks);
  EXPECT_EQ(b.motion, MotionChoice::Follow);
  EXPECT_TRUE(b.desktop_life);
  EXPECT_TRUE(b.offers);
  EXPECT_FALSE(b.lasso_windows);
  EXPECT_TRUE(b.dance_to_music);
  EXPECT_FALSE(b.pranks);
  EXPECT_FALSE(b.home);
  EXPECT_EQ(b.sharp_weapon, SharpWeapon::Bow);
}

}  // namespace
}  // namespace zeppik
