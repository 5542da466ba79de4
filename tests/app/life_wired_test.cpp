// Desktop life wired to the rest of the program through the real pass: the user's idle time, the requests life
// makes (cape, stretch count, kick), what a first click mentions, the walked distance of the day, and the
// character turning to the user while a chat reply is being thought of.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/moves_commands.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/games/game.h"
#include "src/games/rides.h"
#include "src/games/sport.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/memory/helpers.h"
#include "src/tasks/tasks_commands.h"
#include "tests/app/app_fixture.h"
#include "tests/app/life_world.h"
#include "src/app/say.h"
#include "src/games/games_state.h"
#include "src/weather/state.h"

namespace zeppik {
namespace {

namespace cmd = chat::cmd;
using testing::FakeHost;
using testing::LifeWorld;

// Checks the behaviour of a desktop character by running whole frames of the app against a fake
// host and platform, then reading the state those frames leave behind. Tests that need scripted
// windows, pointer or idle time build a LifeWorld; those about commands and chat use the Wired
// fixture, which PlayHolds extends with a winter date and a fixed seed. Two table tests call their
// function directly, without an app. State carries over from frame to frame, so starting state,
// clocks and timers are set before the frame that should see them, and waits are loops with a
// frame or time limit, so that a missing event fails instead of hanging.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Makes local dates the same on every machine. tzset is needed for the C library to pick up the
// changed TZ. The setting belongs to the process, so it outlasts the object.
struct UtcZone {
  UtcZone() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
  }
};

// Whole seconds of the host's wall clock, read at each call, so a test that moves host.wall gets
// the new time.
int64_t unix_of(const FakeHost& host) {
  return std::chrono::duration_cast<std::chrono::seconds>(host.wall.time_since_epoch()).count();
}
std::string date_of(const FakeHost& host) { return today_date_key(FixedWallClock(unix_of(host))); }
// Takes only a key that parses: the result is dereferenced without a check.
CalendarDate calendar_date(const std::string& key) { return *parse_date_text(key); }

// ---- the user's idle time ----

TEST(LifeIdle, TheIdleTimeIsReadAtMostOnceASecondAndKeptWhenUnknown) {
  LifeWorld w;
  w.platform->idle = 120.0;
  // The first frame reads the idle time at once; the one-second spacing counts from here.
  w.frame();
  EXPECT_DOUBLE_EQ(w.app.life_pass.life_in.user_idle, 120.0);
  w.platform->idle = 3.0;
  w.run(0.5f);
  EXPECT_DOUBLE_EQ(w.app.life_pass.life_in.user_idle, 120.0) << "read again only after a second of run clock";
  // 0.5 s and 0.6 s make 1.1 s since the first read, just past the second, so the 3.0 set earlier
  // is picked up now.
  w.run(0.6f);
  EXPECT_DOUBLE_EQ(w.app.life_pass.life_in.user_idle, 3.0);
  w.platform->idle = std::nullopt;
  // 1.5 s is longer than the spacing, so at least one read meets the unknown value.
  w.run(1.5f);
  EXPECT_DOUBLE_EQ(w.app.life_pass.life_in.user_idle, 3.0) << "an unknown idle time keeps the last one";
}

TEST(LifeIdle, APerchedCharacterDozesOffOnlyWhileTheUserIsAway) {
  struct Row {
    double idle;
    bool dozes;
  };
  // The two rows differ in idle time alone, so a different outcome can come from nothing else.
  for (const Row row : {Row{300, true}, Row{2, false}}) {
    SCOPED_TRACE(row.idle);
    LifeWorld w;
    w.platform->idle = row.idle;
    w.frame();
    w.place(500, w.floor_y());
    w.set_windows({WindowInfo{"Editor", 77, 300, 400, 800, 420}});
    // Waits until the perch has reached step 2, so the 40 s below are spent on the perch and not
    // on getting there.
    ASSERT_TRUE(w.run_until([&] { return w.app.life.perch && w.app.life.perch->step == 2; }, 60));
    // For the user who is present, false means the whole 40 s passed without sleep, not that the
    // wait was cut short.
    const bool slept = w.run_until([&] { return life::in_activity(w.app.life.m, life::sleep); }, 40);
    EXPECT_EQ(slept, row.dozes);
  }
}

// ---- what a first click mentions ----

TEST(LifeClickMention, ToDosAndEventsTable) {
  // A fixed moment, 15:30 on 14 March 2026, so that no row depends on when the test runs.
  std::tm now{};
  now.tm_year = 2026 - 1900;
  now.tm_mon = 2;  // March
  now.tm_mday = 14;
  now.tm_hour = 15;
  now.tm_min = 30;
  const CalendarDate today{2026, 3, 14}, yesterday{2026, 3, 13}, tomorrow{2026, 3, 15};
  // The time is given in minutes after midnight and stored in seconds: 18 * 60 is 1080 minutes, or
  // 64800 s, which is 18:00. Without it the to-do has a date only and can't be overdue on its own
  // day.
  auto todo = [](std::optional<CalendarDate> d, std::optional<uint32_t> hm = std::nullopt, bool done = false) {
    Todo t;
    t.title = "x";
    t.date = d;
    if (hm) t.time = TimeOfDay{*hm * 60, 0};
    t.done = done;
    return t;
  };
  struct Row {
    std::vector<Todo> todos;
    std::vector<UpcomingEvent> events;
    bool calendar;
    std::optional<std::string> line;
  };
  // Event times are seconds on this run clock, not wall time: clock + 90 is an event a minute and
  // a half away.
  const float clock = 1000;
  // An event close to its start goes before overdue to-dos. 299 s ahead reads as 5 min and 90 s as
  // 2 min; 50 s after the start it is still "starting now", but at 70 s the to-dos get their turn.
  // The nearer event wins even when listed second, and with the calendar flag off events are
  // ignored.
  const std::vector<Row> rows = {
      {{todo(yesterday)}, {}, false, "1 thing is overdue."},
      {{todo(yesterday), todo(yesterday)}, {}, false, "2 things are overdue."},
      {{todo(today), todo(today, 18 * 60)}, {}, false, "2 things due today."},
      {{todo(today)}, {}, false, "1 thing due today."},
      // Due today at 9:00, past at 15:30: due today and overdue.
      {{todo(today), todo(today, 9 * 60)}, {}, false, "2 due today, and 1 overdue."},
      {{todo(yesterday, std::nullopt, true), todo(std::nullopt), todo(tomorrow)}, {}, false, std::nullopt},
      {{todo(yesterday)}, {{"Standup", clock + 299}}, true, "Standup in 5 min."},
      {{}, {{"Standup", clock - 50}}, true, "Standup is starting now."},
      {{}, {{"Standup", clock + 20}}, true, "Standup is starting now."},
      {{todo(yesterday)}, {{"Standup", clock - 70}}, true, "1 thing is overdue."},
      {{}, {{"Review", clock + 3600}, {"Standup", clock + 90}}, true, "Standup in 2 min."},
      {{}, {{"Standup", clock + 300}}, false, std::nullopt},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(click_mention(rows[i].todos, rows[i].events, rows[i].calendar, clock, now), rows[i].line);
  }
}

TEST(LifeClickMention, TheFirstClickOfARunMentionsTheToDosAndTheNextOneGivesAHint) {
  UtcZone utc;
  LifeWorld w;
  w.frame();
  Todo late;
  late.title = "Pay rent";
  late.date = CalendarDate{2000, 1, 1};
  Todo today;
  today.title = "Call Sam";
  // Taken from the host's own clock, so the to-do is due today whatever date the fake host starts
  // on.
  today.date = calendar_date(date_of(w.host));
  w.app.block.todos = {late, today};
  // One full click on the character. The pointer lands 75 across and 100 down inside its 150 by
  // 170 window. Press and release each need a frame of their own to be seen as changes of the
  // button, and the 0.35 s afterwards let the pass act on the click before the bubble is read.
  // Placing the character again gives both clicks the same start.
  auto click = [&] {
    w.place(525, w.floor_y(), MotionState::holding_up);
    w.pointer_at(600, w.app.life.m.y + 100);
    w.button = true;
    w.frame();
    w.button = false;
    w.frame();
    w.run(0.35f);
  };
  click();
  EXPECT_EQ(w.app.say.bubble_line, "1 due today, and 1 overdue.");
  click();
  EXPECT_EQ(w.app.say.bubble_line, "Double-click me to chat, or right-click for the menu.");
}

// ---- the walked distance of the day ----

TEST(LifeWalked, WalkingAddsToTheTotalAndToTheDayWhichStartsAgainAfterMidnight) {
  UtcZone utc;
  LifeWorld w;
  w.frame();
  w.place(300, w.floor_y());
  w.app.life.m.facing = 1;
  w.run(3);
  // A reference, so the checks after the later runs read the current values.
  const PersistentBlock& b = w.app.block;
  ASSERT_GT(b.distance, 30);
  EXPECT_EQ(b.steps_day, date_of(w.host));
  EXPECT_DOUBLE_EQ(b.steps_day_distance, b.distance);

  // Copied before the date moves: it is the part of the total that belongs to the old day.
  const double before = b.distance;
  // Exactly 24 hours moves the date by one and keeps the time of day. Only the wall clock jumps;
  // the run clock goes on as before.
  w.host.wall += std::chrono::hours(24);
  w.run(2);
  EXPECT_EQ(b.steps_day, date_of(w.host));
  EXPECT_GT(b.distance, before);
  // If the total went from 40 to 65, the day's distance must be 25. The tolerance allows for
  // rounding in the two separately kept sums.
  EXPECT_NEAR(b.steps_day_distance, b.distance - before, 1e-3) << "today starts again with the new day's walking";
}

// ---- life's requests and the chat, on a whole app ----

struct Wired : testing::AppFixture {
  // Builds a new app from the host's present clocks, so a derived fixture that wants another date
  // must set host.wall before calling this. Idle is set after the first frame, which may itself
  // have moved the character into another state.
  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    ASSERT_TRUE(app->chat_side);
    app->block.voice = false;
    frame();
    set_motion(app->life.m, MotionState::idle);
  }
  ChatSide& side() { return *app->chat_side; }
  // Goes the way typed text goes: into the chat's input field, then through the send function.
  void send(const std::string& text) {
    side().engine.chat.input = text;
    send_chat_input(*app);
  }
  std::string today() const { return today_date_key(FixedWallClock(wall_now())); }
};

// The cape is checked straight after each command with no frame between, so the command itself
// must have put it on.
TEST_F(Wired, TheRunAcrossGivesALookWithoutACapeTheRedCapeAndKeepsAnyOther) {
  app->block.look.cape.reset();
  run_command(*app, cmd::FlyAcross{});
  ASSERT_EQ(app->life.m.state, MotionState::whooshing_across);
  EXPECT_EQ(app->block.look.cape, look_colour(0xCD232D));

  // The first run has to finish before the second is asked for; 600 frames is the limit on the
  // wait.
  for (int i = 0; i < 600 && app->life.m.state != MotionState::idle; ++i) frame();
  app->block.look.cape = look_colour(0x3478C8);
  run_command(*app, cmd::FlyAcross{});
  EXPECT_EQ(app->block.look.cape, look_colour(0x3478C8));
}

TEST_F(Wired, RunningOrWalkingOffTakesThePlayBallAway) {
  // Each command gets a ball of its own, since the first one takes the ball away.
  for (const chat::Command& c : {chat::Command{cmd::Run{}}, chat::Command{cmd::Walk{}}}) {
    run_command(*app, cmd::PlayBall{});
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_TRUE(app->companions.ball.has_value()) << "the ball is out";
    run_command(*app, c);
    EXPECT_FALSE(app->companions.ball.has_value()) << "running or walking off puts the ball away";
  }
}

TEST_F(Wired, AFinishedStretchCountsForToday) {
  // The activity timer counts up to the duration, so this leaves 0.05 s of the stretch and a few
  // frames finish it. The kind is set after set_motion, which clears the other values.
  set_motion(app->life.m, MotionState::activity, life::activity_duration(life::stretch, 0) - 0.05f);
  app->life.m.kind = life::stretch;
  for (int i = 0; i < 30 && app->life.m.state != MotionState::idle; ++i) frame();
  ASSERT_EQ(app->life.m.state, MotionState::idle);
  EXPECT_EQ(app->block.stretch_date, today());
  EXPECT_EQ(app->block.stretches_today, 1u);
  EXPECT_EQ(app->block.stretch_streak, 1u);
}

TEST(StretchCount, TodayYesterdayAndAGapTable) {
  UtcZone utc;
  // 14:53 UTC, far enough from midnight that taking off 86400 s lands plainly on the day before.
  const FixedWallClock clock(1773500000);  // 2026-03-14
  const std::string today = today_date_key(clock);
  const std::string yesterday = today_date_key(FixedWallClock(1773500000 - 86400));
  struct Row {
    std::string date;
    uint32_t count, streak;
    uint32_t count_after, streak_after;
  };
  // A second stretch on the same day raises the count only: 2 becomes 3 and the streak stays 4.
  // The day after, the count restarts at 1 and the streak grows from 4 to 5. After a gap of days
  // both are 1.
  for (const Row& r : {Row{today, 2, 4, 3, 4}, Row{yesterday, 5, 4, 1, 5}, Row{"2026-03-01", 5, 4, 1, 1},
                       Row{"", 0, 0, 1, 1}}) {
    SCOPED_TRACE(r.date);
    PersistentBlock b;
    b.stretch_date = r.date;
    b.stretches_today = r.count;
    b.stretch_streak = r.streak;
    tasks::count_today_and_streak(b, clock);
    EXPECT_EQ(b.stretch_date, today);
    EXPECT_EQ(b.stretches_today, r.count_after);
    EXPECT_EQ(b.stretch_streak, r.streak_after);
  }
}

TEST_F(Wired, AKickAskedInTheChatKicksOnceTheReplyIsDue) {
  send("kick");
  bool kicked = false;
  // Up to 4 s for the reply to fall due. The state is looked at after every frame and the loop
  // stops at the first hit, because the kick may be over by the end of the wait.
  for (int i = 0; i < 40 && !kicked; ++i) {
    frame(0.1f);
    kicked = app->life.m.state == MotionState::kicking;
  }
  EXPECT_TRUE(kicked);
}

TEST_F(Wired, WhileAReplyIsThoughtOfAShortActivityWindsDownAndASitStays) {
  struct Row {
    uint8_t kind;
    float timer;
    bool winds_down;
  };
  for (const Row r : {Row{life::stretch, 1.0f, true}, Row{life::look_around, 0.3f, true},
                      Row{life::scratch_head, 0.5f, true}, Row{life::sit, 1.0f, false}}) {
    SCOPED_TRACE(int(r.kind));
    // Clears the reply left waiting by the row before, so each send starts a fresh one.
    side().engine.chat.pending_reply.reset();
    set_motion(app->life.m, MotionState::activity, r.timer);
    app->life.m.kind = r.kind;
    send("kick");
    const float l = life::activity_duration(r.kind, 0);
    // Winding down jumps the timer to the closing 0.8 s. An activity less than 0.8 s old goes to
    // the mirrored point instead, as far from the end as it was from the start. With a length of 4
    // s, 0.3 becomes 3.7 and 1.0 becomes 3.2; at 3.5 the max keeps the timer from going back.
    const float expected = r.timer < 0.8f ? l - r.timer : std::max(r.timer, l - 0.8f);
    EXPECT_FLOAT_EQ(app->life.m.timer, r.winds_down ? expected : r.timer);
  }
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// A sport, a game or a ride the user started holds the character until it ends: no act of the character's own
// choosing, no weather (the December snow included) and no visitor starts meanwhile. Every own-choice timer is made
// due before each frame of a seeded minute, in Play mode, where they come most often.
struct PlayHolds : Wired {
  void SetUp() override {
    // Set before the base SetUp, which builds the app from this clock.
    host.wall = WallTime{} + std::chrono::seconds(1798372800);  // 2026-12-27 12:00 UTC: the season of snow
    Wired::SetUp();
    // The seed and settings come after the base SetUp, since that replaces the whole app.
    app->rng.s = 0x5eed;
    app->block.mode = AppMode::Play;
    app->block.quirks = true;
    app->block.motion = MotionChoice::Lively;
    app->block.calm_start = false;
  }
  bool play_on() const { return app->games->sport || app->games->game || app->games->ride.active != 0; }
  // Runs the minute; returns what started on the character's own account while the play was on, or "".
  std::string run_minute() {
    // Weather already under way when the minute begins is not counted, unless it changes to
    // another effect.
    const bool weather_before = app->weather->running;
    const uint8_t effect_before = app->weather->effect;
    // 600 frames of 0.1 s make the minute.
    for (int i = 0; i < 600; ++i) {
      app->acts->next_act_time = app->life.m.clock;
      app->say.next_quirk_time = app->life.m.clock;
      app->day->next_weather_check = 0;
      const uint8_t quirk_before = app->acts->last_quirk_kind;
      const float rare_before = app->acts->last_rare_quirk_time;
      frame(0.1f);
      // Checked before anything else: once the play has ended by itself the character is free, and
      // what starts in that same frame is allowed.
      if (!play_on()) break;
      if (any_act_running(*app)) return "an act";
      if (app->weather->running && (!weather_before || app->weather->effect != effect_before)) return "weather";
      if (app->acts->visitor.phase != -1) return "a visitor";
      if (app->companions.friend_max) return "the friend";
      if (app->acts->last_quirk_kind != quirk_before || app->acts->last_rare_quirk_time != rare_before) return "a quirk";
    }
    return "";
  }
};

TEST_F(PlayHolds, NothingOfTheCharactersOwnStartsWhileASportAGameOrARideIsOn) {
  struct Row {
    const char* what;
    chat::Command start;
  };
  // Filled from the counts, so a sport, game or ride added later is covered without a change here.
  std::vector<Row> rows;
  for (uint8_t s = 0; s < games::sport_count(); ++s) rows.push_back({"sport", cmd::PlaySport{s}});
  for (uint8_t g = 0; g < games::game_count(); ++g) rows.push_back({"game", cmd::PlayGame{g}});
  for (uint8_t r = 0; r < games::kRideCount; ++r) rows.push_back({"ride", cmd::StartRide{r}});
  for (std::size_t n = 0; n < rows.size(); ++n) {
    SCOPED_TRACE(std::string(rows[n].what) + " " + std::to_string(n));
    // A fresh app for each row, so nothing left by one play can hold or start anything in the
    // next.
    TearDown();
    SetUp();
    run_command(*app, rows[n].start);
    frame(0.1f);
    ASSERT_TRUE(play_on()) << "it did not start";
    EXPECT_EQ(run_minute(), "");
  }
}

// A ride asked for while the character cannot start one (falling from a drop here) is not lost: it starts once the
// character is on its feet, and no act, weather, visitor or quirk of its own choosing comes first, with every
// own-choice timer due each frame.
TEST_F(PlayHolds, ARideAskedForWhileTheCharacterIsBusyStartsOnceItIsFree) {
  for (uint8_t r = 0; r < games::kRideCount; ++r) {
    SCOPED_TRACE(int(r));
    TearDown();
    SetUp();
    // Lifts the character 400 above where it stood, as y grows downwards, so it is really in the
    // air when the ride is asked for.
    app->life.m.y -= 400;
    set_motion(app->life.m, MotionState::falling);
    run_command(*app, cmd::StartRide{r});
    EXPECT_FALSE(play_on()) << "not while it falls";
    std::string first;
    // Gives the ride 10 s to start and stops early at the first thing that gets in before it.
    for (int i = 0; i < 100 && !play_on() && first.empty(); ++i) {
      app->acts->next_act_time = app->life.m.clock;
      app->say.next_quirk_time = app->life.m.clock;
      app->day->next_weather_check = 0;
      const uint8_t quirk_before = app->acts->last_quirk_kind;
      frame(0.1f);
      if (any_act_running(*app)) first = "an act";
      // Weather counts only while the ride has not begun; an act, a visitor or a quirk counts even
      // in the frame the ride starts.
      if (!play_on() && app->weather->running) first = "weather";
      if (app->acts->visitor.phase != -1) first = "a visitor";
      if (app->acts->last_quirk_kind != quirk_before) first = "a quirk";
    }
    EXPECT_EQ(first, "") << "came before the ride";
    ASSERT_NE(app->games->ride.active, 0u) << "the ride never started";
    EXPECT_EQ(app->games->ride.ride_index, r);
    // Asked for again while it rides: the busy line, and the ride goes on.
    run_command(*app, cmd::StartRide{static_cast<uint8_t>((r + 1) % games::kRideCount)});
    EXPECT_EQ(transcript(*app).back().text, kActBusyLine);
    EXPECT_EQ(app->games->ride.ride_index, r);
  }
}

TEST_F(PlayHolds, ARideCountsAsSomethingGoingOnAndStopEndsIt) {
  for (uint8_t r = 0; r < games::kRideCount; ++r) {
    SCOPED_TRACE(int(r));
    TearDown();
    SetUp();
    // Nothing may be running beforehand, or the check during the ride would prove nothing.
    EXPECT_FALSE(is_anything_running(*app));
    run_command(*app, cmd::StartRide{r});
    frame(0.1f);
    ASSERT_NE(app->games->ride.active, 0u);
    EXPECT_TRUE(is_anything_running(*app)) << "so the Stop strip shows";
    run_command(*app, cmd::StopEverything{});
    frame(0.1f);
    EXPECT_EQ(app->games->ride.active, 0u);
    EXPECT_NE(app->life.m.state, MotionState::riding);
  }
}

TEST_F(PlayHolds, AnActAskedForDuringPlayGetsTheBusyLineAndThePlayGoesOn) {
  // One of each kind of play.
  const std::vector<chat::Command> starts = {cmd::PlaySport{0}, cmd::PlayGame{0}, cmd::StartRide{2}};
  for (const chat::Command& start : starts) {
    SCOPED_TRACE(start.number());
    TearDown();
    SetUp();
    run_command(*app, start);
    frame(0.1f);
    ASSERT_TRUE(play_on());
    for (uint8_t a = 0; a < acts::kActCount; ++a) {
      // Acts that are not exclusive are left out: the busy line is expected only for the exclusive
      // ones.
      if (!acts::act_identity(a).exclusive) continue;
      SCOPED_TRACE(int(a));
      run_command(*app, cmd::StartAct{a});
      frame(0.1f);
      EXPECT_TRUE(play_on()) << "the play goes on";
      EXPECT_FALSE(act_is_running(*app, a));
      EXPECT_EQ(transcript(*app).back().text, kActBusyLine);
      // With the play over, the remaining acts could rightly start, so going on would only add
      // misleading failures.
      if (!play_on()) break;
    }
  }
}

}  // namespace
}  // namespace zeppik
