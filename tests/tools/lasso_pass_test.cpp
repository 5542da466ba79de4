// The lasso from home through the real pass on a whole app over the fake desktop: the executor's lasso arm, the
// throw's conditions and timing, the window pulled toward the home, the icon hunt (not available here, and scripted
// with an icon list), the spontaneous throw's conditions, and the lasso offer.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/home_pass.h"
#include "src/app/home_ops.h"
#include "src/app/home_tricks_pass.h"
#include "src/app/offer_window.h"
#include "src/app/say.h"
#include "src/modes/homes/home_life.h"
#include "tests/app/app_fixture.h"

namespace zeppik {
namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// only so that the registration runs during static initialisation, before the tests start.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// The fixture seats the character at home with one terminal window listed, the state from which a
// lasso can be thrown. Tests that need another state change it afterwards, in their own body.
struct Lasso : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 900}};
    platform->window_desk = true;
    platform->windows = WindowList{{"XTerm", 51, 700, 500, 400, 250}};
    app = build_app_state(platform, host.wall, host.mono);
    app->block.voice = false;
    app->block.quirks = false;
    app->block.modes_intro_seen = true;
    // Desktop life would hop onto the terminal as soon as it is listed: these runs are about the home's lasso.
    app->block.desktop_life = false;
    frame();
    // Both waits matter: seat_at_home dereferences app->home, and a throw needs the window scan to
    // have filled life_pass.windows. Each wait gives up after 180 simulated frames.
    ASSERT_TRUE(frames_until([&] { return app->home.has_value(); }, 3)) << "a home is placed at the start";
    ASSERT_TRUE(frames_until([&] { return !app->life_pass.windows.empty(); }, 3));
    seat_at_home();
  }
  // Puts the character in its seat at home, settled, with no outing due.
  void seat_at_home() {
    app->home->phase = homes::Phase::at_home;
    // Far beyond any clock value used here, so the at-home phase does not run out in the middle of
    // a test.
    app->home->phase_until = 1e9f;
    app->home->stepping_out = false;
    app->life.perched_ever = true;  // it has sat on windows before, so the terminal does not call it away
    // The seat is asked for only after the phase is set, and the character is then put straight on
    // it, so no walk home has to be played out.
    const Vec2 t = homes::home_target_point(app->home, app->life, app->life_pass.life_in);
    set_motion(app->life.m, MotionState::at_home, 1.0f);
    app->life.m.x = t.x;
    app->life.m.y = t.y;
    frame();
    // A fatal failure here ends only this helper. When SetUp made the call, GoogleTest then skips
    // the test body; when a test made it, that test carries on.
    ASSERT_TRUE(settled_at_home(*app));
  }
  // Collects the transcript lines with who equal to 0. Lines that appear only in the bubble are
  // missing here, so casual remarks are checked through bubble() or bubble_showed() instead.
  std::vector<std::string> said() const {
    std::vector<std::string> out;
    for (const auto& l : transcript(*app))
      if (l.who == 0) out.push_back(l.text);
    return out;
  }
  bool said_line(const std::string& line) const {
    for (const auto& l : said())
      if (l == line) return true;
    return false;
  }
  std::string bubble() const { return app->say.bubble_line.value_or(""); }
  // Every line the bubble showed, in order (a passing remark soon gives way to the next one).
  std::vector<std::string> bubbles;
  // Skips an empty bubble and a line equal to the last one noted, so a line that stays up for many
  // frames is stored once. Only the two frame-running helpers below call this; a bare frame()
  // records nothing.
  void note_bubble() {
    if (!bubble().empty() && (bubbles.empty() || bubbles.back() != bubble())) bubbles.push_back(bubble());
  }
  bool bubble_showed(const std::string& line) const {
    for (const auto& b : bubbles)
      if (b == line) return true;
    return false;
  }
  // Checks the condition before each frame and once more after the last, so one that already holds
  // costs no frame. Simulated time advances 1/60 s per frame while the real pause is only about 1
  // ms: 3 s is 180 frames, and the pause gives worker threads a chance to answer. A condition that
  // is never true simply runs the full time.
  template <typename Done>
  bool frames_until(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame(1.0f / 60);
      note_bubble();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Frames at about the wall clock's pace, for the worker jobs that wait for a wall-clock start.
  template <typename Done>
  bool frames_in_real_time(Done done, float seconds) {
    // The qualified name is needed because this two-argument version hides the base one; the extra
    // callback keeps the bubble record going here too.
    return AppFixture::frames_in_real_time(done, seconds, [this] { note_bubble(); });
  }
  // Sends the order through run_command, the same route as a chat command. No word means no
  // particular target; `icons` says that an icon was asked for.
  void lasso(std::optional<std::string> word, bool icons = false) {
    run_command(*app, chat::cmd::Lasso{chat::LassoOrder{std::move(word), icons}});
  }
  // Needs at least one listed window, so it must not be called once a test has emptied the list.
  float window_x() const { return platform->list_windows()->at(0).x; }
};

TEST_F(Lasso, AwayFromHomeTheLassoIsRefused) {
  set_motion(app->life.m, MotionState::idle);
  lasso("xterm");
  EXPECT_TRUE(said_line(tools::kLassoFromHomeLine)) << ::testing::PrintToString(said());
  EXPECT_FALSE(app->lasso->busy());
  // Just sat down (less than 0.85 s) is not settled either.
  seat_at_home();
  // Set after seat_at_home, which ends with the character settled and would undo an earlier
  // change.
  app->life.m.timer = 0.5f;
  lasso("xterm");
  EXPECT_FALSE(app->lasso->busy());
}

TEST_F(Lasso, AWindowIsReeledInAndTheLineWaitsForTheRope) {
  const float x0 = window_x();
  lasso("xterm");
  ASSERT_TRUE(app->lasso->lasso) << ::testing::PrintToString(said());
  // Read before any frame runs, so it is the exact clock of the throw; the last check of this test
  // compares it with last_lasso_time.
  const float thrown = app->life.m.clock;
  EXPECT_EQ(bubble(), "Yee-haw! Watch this!");
  EXPECT_FALSE(said_line("Yee-haw! Watch this!")) << "a casual line stays out of the transcript";
  // The order said "xterm" in lower case: matching ignores case, and the record keeps the name as
  // the window list has it.
  EXPECT_EQ(app->lasso->lasso->target, "XTerm");
  EXPECT_EQ(app->lasso->lasso->direction, 1.0f) << "the window lies right of the home";
  EXPECT_LT(app->lasso->lasso->pull, 0) << "pulled toward the home";
  EXPECT_EQ(app->life.m.facing, 1.0f);
  // A second request while the rope flies is refused.
  lasso(std::nullopt);
  EXPECT_TRUE(said_line(tools::kLassoFromHomeLine));
  // The window stays put while the loop is whirled (the pull comes 2.2 s after the throw).
  ASSERT_TRUE(frames_in_real_time([&] { return app->life.m.clock - thrown > 0.5f; }, 3));
  EXPECT_FLOAT_EQ(window_x(), x0);
  ASSERT_TRUE(frames_in_real_time([&] { return bubble_showed("Yeehaw! Reeled in XTerm!"); }, 12))
      << ::testing::PrintToString(bubbles);
  EXPECT_GE(app->life.m.clock - thrown, tools::kLassoReportAt) << "never before the rope has flown";
  EXPECT_FALSE(app->lasso->lasso);
  EXPECT_LT(window_x(), x0) << "pulled closer to the home";
  EXPECT_GE(x0 - window_x(), 20);
  EXPECT_LE(x0 - window_x(), 120);
  EXPECT_GT(app->life.m.smile_until, app->life.m.clock);
  EXPECT_FLOAT_EQ(app->lasso->last_lasso_time, thrown);
}

TEST_F(Lasso, NoWindowWithinReachSaysSo) {
  lasso("safari");
  EXPECT_TRUE(said_line("I can't see a safari window close enough to lasso.")) << ::testing::PrintToString(said());
  platform->windows = WindowList{};
  // The window scan looks again every 2 s of the wall clock.
  ASSERT_TRUE(frames_in_real_time([&] { return app->life_pass.windows.empty(); }, 8));
  // Seconds of frames may have passed while waiting for the scan, so the character is seated
  // again; otherwise the refusal could be about its place, not the missing window.
  seat_at_home();
  lasso(std::nullopt);
  EXPECT_TRUE(said_line(tools::kNoWindowToLassoLine));
  EXPECT_FALSE(app->lasso->busy());
}

TEST_F(Lasso, LeavingHomeWhileTheRopeFliesDropsItSilently) {
  lasso("xterm");
  ASSERT_TRUE(app->lasso->lasso);
  // One second in, the loop is still being whirled: the pull comes at 2.2 s, so the window has not
  // been touched when the character leaves.
  frames_until([] { return false; }, 1);
  leave_home_request(*app);
  frame();
  EXPECT_FALSE(app->lasso->lasso);
  // Runs well past the moment of the pull, so a report still pending from the dropped throw would
  // have had time to show.
  frames_until([] { return false; }, 5);
  EXPECT_FALSE(bubble_showed("Yeehaw! Reeled in XTerm!"));
  EXPECT_FALSE(said_line("Aw, it slipped off!"));
}

TEST_F(Lasso, AskingForAnIconHereGetsTheTruthAndNothingIsLassoed) {
  lasso(std::nullopt, true);
  // The order only opens a hunt; the platform's answer is handled in a later frame, which closes
  // it.
  ASSERT_TRUE(app->lasso->hunt);
  ASSERT_TRUE(frames_until([&] { return !app->lasso->hunt; }, 3));
  EXPECT_TRUE(said_line(tools::kNoDesktopIconsLine)) << ::testing::PrintToString(said());
  EXPECT_FALSE(app->lasso->lasso) << "no window instead when an icon was asked for";
  EXPECT_FALSE(app->block.icons_lassoed);
}

TEST_F(Lasso, WithADesktopThatHasIconsOneIsWrangledAndPutBack) {
  platform->icons_answer = DesktopIconList{{"Report.pdf", 600, 300}, {"Under.txt", 800, 600}};
  platform->icon_move_answer = Result<void>{};
  lasso("report", true);
  ASSERT_TRUE(frames_until([&] { return app->lasso->lasso.has_value(); }, 3)) << ::testing::PrintToString(said());
  // A reference into the optional, valid only while the throw lasts. It must not be read after the
  // wait below, during which the record is cleared.
  const tools::LassoRecord& r = *app->lasso->lasso;
  EXPECT_EQ(r.kind, tools::LassoKind::icon);
  EXPECT_EQ(r.target, "Report.pdf");
  EXPECT_GT(std::hypot(r.drop.x - 600, r.drop.y - 300), 300);
  EXPECT_EQ(bubble(), "Yee-haw! Watch this!");
  ASSERT_TRUE(
      frames_in_real_time([&] { return bubble_showed("Yeehaw! Wrangled Report.pdf! ...I'll put it back."); }, 15))
      << ::testing::PrintToString(bubbles);
  EXPECT_TRUE(app->block.icons_lassoed);
  ASSERT_EQ(platform->icon_moves.size(), 1u);
  EXPECT_EQ(platform->icon_moves[0].first.name, "Report.pdf");
  // The whole trip goes to the platform as a single move with a path of 29 entries, so changing
  // how finely the path is cut changes this number.
  EXPECT_EQ(platform->icon_moves[0].second.size(), 29u);
  // A name no icon has.
  lasso("budget", true);
  ASSERT_TRUE(frames_until([&] { return !app->lasso->hunt; }, 3));
  EXPECT_TRUE(said_line("I can't see a budget icon I can reach."));
}

TEST_F(Lasso, OnceIconsWorkedAnUnnamedRequestGoesForAnIconAboutFourTimesInTen) {
  app->block.icons_lassoed = true;
  int hunts = 0, throws = 0;
  for (int i = 0; i < 400; ++i) {
    lasso(std::nullopt);
    hunts += app->lasso->hunt.has_value();
    throws += app->lasso->lasso.has_value();
    // Both are cleared on each round, since an order given while the lasso is busy is refused and
    // would start nothing.
    app->lasso->hunt.reset();
    app->lasso->lasso.reset();
  }
  EXPECT_EQ(hunts + throws, 400);
  // At four in ten, 400 orders give about 160 hunts with a standard deviation near 10, so the
  // limits of 120 and 200 lie about four deviations away.
  EXPECT_GT(hunts, 120);
  EXPECT_LT(hunts, 200);
  app->block.icons_lassoed = false;
  for (int i = 0; i < 50; ++i) {
    lasso(std::nullopt);
    EXPECT_FALSE(app->lasso->hunt) << "without a working icon lasso, always a window";
    app->lasso->lasso.reset();
  }
}

TEST_F(Lasso, AnIconRefusalSwitchesIconsOffAndAWindowIsLassoedInstead) {
  app->block.icons_lassoed = true;
  platform->icons_answer = Error{"Not authorized to send Apple events to the file manager."};
  // Called directly because an unnamed order picks an icon only some of the time, and this test
  // needs the hunt on every run.
  start_icon_lasso(*app, std::nullopt, false, true);
  ASSERT_TRUE(frames_until([&] { return !app->lasso->hunt; }, 3));
  // One refusal clears the flag, so later unnamed orders go for windows again.
  EXPECT_FALSE(app->block.icons_lassoed);
  ASSERT_TRUE(app->lasso->lasso);
  EXPECT_EQ(app->lasso->lasso->kind, tools::LassoKind::window);
  // A sorted desktop, when an icon was asked for: the explanation with a window lasso in its place.
  app->lasso->lasso.reset();
  platform->icons_answer = Error{"sorted"};
  lasso(std::nullopt, true);
  ASSERT_TRUE(frames_until([&] { return !app->lasso->hunt; }, 3));
  EXPECT_TRUE(said_line(std::string(tools::kSortedIconsLine) + " A window will have to do!"))
      << ::testing::PrintToString(said());
  EXPECT_TRUE(app->lasso->lasso);
}

TEST_F(Lasso, AnIconListThatComesAfterTheCharacterLeftStartsNothing) {
  platform->icons_answer = DesktopIconList{{"Report.pdf", 600, 300}};
  lasso(std::nullopt, true);
  // Leaves before any frame has run, so the icon list can only be taken up once the character is
  // on its way.
  leave_home_request(*app);
  frames_until([] { return false; }, 2);
  EXPECT_FALSE(app->lasso->hunt);
  EXPECT_FALSE(app->lasso->lasso);
  EXPECT_TRUE(platform->icon_moves.empty());
}

// The spontaneous throw, stepped directly with the inputs fixed: over many looks, how many throws start.
struct Spontaneous : Lasso {
  // Each look is made due by hand: the last throw lies 700 s back, past the ten-minute pause, and
  // next_check is 0. The glance and runtime state is cleared so that one look does not affect the
  // next. Window throws and icon hunts both count.
  int throws(int looks) {
    int n = 0;
    for (int i = 0; i < looks; ++i) {
      app->life.m.clock = 10'000 + 30.0f * static_cast<float>(i);
      app->lasso->last_lasso_time = app->life.m.clock - 700;
      app->lasso->next_check = 0;
      app->life.glance = {};
      app->life.runtime = {};
      home_tricks_step(*app);
      n += app->lasso->busy();
      app->lasso->lasso.reset();
      app->lasso->hunt.reset();
    }
    return n;
  }
  // Sets the conditions for a spontaneous throw, including 60 s without user input; the 20 s used
  // in a case below is too short.
  void allow() {
    app->block.lasso_windows = true;
    app->block.motion = MotionChoice::Lively;
    app->block.mode = AppMode::Companion;
    app->life_pass.life_in.user_idle = 60;
  }
};

TEST_F(Spontaneous, ComesOnlyWhileTheUserIsAwayAndEverythingAllowsIt) {
  allow();
  const int n = throws(300);
  // One in five of 300 looks is about 60, so the limits leave 30 on either side.
  EXPECT_GT(n, 30) << "about one look in five";
  EXPECT_LT(n, 90);
  struct Case {
    const char* what;
    std::function<void(AppState&)> set;
  };
  const Case cases[] = {
      {"the setting off", [](AppState& a) { a.block.lasso_windows = false; }},
      {"calm motion", [](AppState& a) { a.block.motion = MotionChoice::Calm; }},
      {"following a desktop that asks for less motion",
       [](AppState& a) {
         a.block.motion = MotionChoice::Follow;
         a.life_pass.reduce_motion = true;
       }},
      {"Work mode", [](AppState& a) { a.block.mode = AppMode::Work; }},
      {"busy at the keyboard", [](AppState& a) { a.life_pass.life_in.user_idle = 20; }},
      {"in a meeting", [](AppState& a) { a.life_pass.life_in.meeting_a = true; }},
      {"keeping quiet", [](AppState& a) { a.life.m.quiet = 1e9f; }},
  };
  for (const Case& c : cases) {
    allow();
    c.set(*app);
    // With a chance of one in five, 200 looks without a throw would practically never happen by
    // luck, so zero shows that the condition blocks it.
    EXPECT_EQ(throws(200), 0) << c.what;
    // allow() does not touch these three, so they are restored here; left set, they would block
    // the later cases too and hide what those cases test.
    app->life_pass.life_in.meeting_a = false;
    app->life_pass.reduce_motion = false;
    app->life.m.quiet.reset();
  }
  // Following a desktop that does not ask for less motion is enough, quirks or not.
  allow();
  app->block.motion = MotionChoice::Follow;
  EXPECT_GT(throws(200), 0);
}

TEST_F(Spontaneous, NeverWithinTenMinutesOfTheLastThrowAndLooksEveryFifteenSeconds) {
  allow();
  const float now = 5000;
  app->life.m.clock = now;
  // 599 s and, further down, 601 s sit just either side of the 600 s pause. The clock stands still
  // during the loop, so all 200 looks are made at 599 s.
  app->lasso->last_lasso_time = now - 599;
  int started = 0;
  for (int i = 0; i < 200; ++i) {
    app->lasso->next_check = 0;
    app->life.glance = {};
    home_tricks_step(*app);
    started += app->lasso->busy();
  }
  EXPECT_EQ(started, 0);
  app->lasso->last_lasso_time = now - 601;
  app->lasso->next_check = 0;
  // A fixed generator state makes this look come out the same on every run.
  app->rng.s = 12345;
  home_tricks_step(*app);
  EXPECT_FLOAT_EQ(app->lasso->next_check, now + 15);
  // Until then, no further look: the draw is not taken again.
  const uint64_t rng = app->rng.s;
  // Still 5 s short of the next look at now + 15. An unchanged generator state shows that no
  // chance was drawn.
  app->life.m.clock = now + 10;
  if (!app->lasso->busy()) home_tricks_step(*app);
  EXPECT_EQ(app->rng.s, rng);
}

TEST_F(Spontaneous, IconHuntsOnlyOnceIconsHaveWorked) {
  allow();
  app->block.icons_lassoed = false;
  int hunts = 0;
  for (int i = 0; i < 300; ++i) {
    app->life.m.clock = 10'000 + 30.0f * static_cast<float>(i);
    app->lasso->last_lasso_time = app->life.m.clock - 700;
    app->lasso->next_check = 0;
    app->life.glance = {};
    home_tricks_step(*app);
    hunts += app->lasso->hunt.has_value();
    app->lasso->lasso.reset();
    app->lasso->hunt.reset();
  }
  EXPECT_EQ(hunts, 0);
  app->block.icons_lassoed = true;
  for (int i = 0; i < 300; ++i) {
    // Starts beyond the first loop's last clock value, 18,970, so time never runs backwards within
    // the test.
    app->life.m.clock = 20'000 + 30.0f * static_cast<float>(i);
    app->lasso->last_lasso_time = app->life.m.clock - 700;
    app->lasso->next_check = 0;
    app->life.glance = {};
    home_tricks_step(*app);
    if (app->lasso->hunt) {
      ++hunts;
      EXPECT_FALSE(app->lasso->hunt->asked) << "a spontaneous hunt is nobody's request";
      // The pause counts from the start of the hunt, before it is known whether any icon can be
      // caught.
      EXPECT_FLOAT_EQ(app->lasso->last_lasso_time, app->life.m.clock);
    }
    app->lasso->lasso.reset();
    app->lasso->hunt.reset();
  }
  // About 60 of the 300 looks start something, so more than 10 hunts only asks that icons get a
  // fair share.
  EXPECT_GT(hunts, 10);
}

TEST_F(Lasso, TheLassoOfferComesFromTheThirdDayUntilAnswered) {
  const FixedWallClock wall(1'800'000'000);  // 15 January 2027
  app->block.first_met = "2027-01-10";
  app->block.lasso_windows = false;
  app->block.lasso_asked = false;
  app->life.last_offer_kind = 255;
  EXPECT_TRUE(available_offer_kinds(*app, wall)[8]);
  app->block.first_met = "2027-01-14";
  EXPECT_FALSE(available_offer_kinds(*app, wall)[8]) << "only one day since they met";
  // The date is old enough again, so at the end only the answer can be what withdraws the offer.
  app->block.first_met = "2027-01-10";
  app->life.offer = life::OfferCard{2, app->life.m.clock, 0, 8};
  // Answer 1 accepts: it switches the window lasso on and also marks the question as asked.
  answer_offer(*app, 1);
  EXPECT_TRUE(app->block.lasso_windows);
  EXPECT_TRUE(app->block.lasso_asked);
  EXPECT_FALSE(available_offer_kinds(*app, wall)[8]);
}

}  // namespace
}  // namespace zeppik
