// The session check through the real pass: a desktop whose compositor keeps the character's window where it
// likes gets a character that stays put and says why once, and no window over a whole display; a desktop that
// moves the window where it is sent keeps everything as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "src/app/app_state.h"
#include "src/app/frame_input.h"
#include "src/app/session_pass.h"
#include "src/app/session_ops.h"
#include "src/app/ui_pass.h"
#include "src/app/weather_pass.h"
#include "src/app/weather_ops.h"
#include "src/weather/catalogue.h"
#include "src/weather/engine.h"
#include "tests/app/fake_host.h"
#include "tests/fakes/fake_platform.h"
#include "src/app/levels_state.h"
#include "src/app/life_pass.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"

namespace zeppik {
namespace {

TEST(MoveCheck, JudgedOnceAfterTheFirstSecond) {
  struct Case {
    const char* what;
    std::vector<std::pair<Vec2, Vec2>> passes;  // sent, read back; one pass each 0.25 s
    std::optional<bool> want;
  };
  const Vec2 a{100, 700}, centre{645, 365};
  std::vector<std::pair<Vec2, Vec2>> centred(20, {a, centre}), followed(20, {a, a});
  std::vector<std::pair<Vec2, Vec2>> lagging(20, {a, Vec2{a.x + 20, a.y - 20}});
  std::vector<std::pair<Vec2, Vec2>> dragged_then_there(12, {a, centre});
  dragged_then_there[11] = {a, a};
  const Case cases[] = {
      {"the window follows", followed, true},
      {"a frame behind a walk still follows", lagging, true},
      {"centred whatever is sent", centred, false},
      {"too soon to tell", {{a, centre}, {a, centre}, {a, centre}}, std::nullopt},
      {"held elsewhere for a while, then where sent", dragged_then_there, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveCheck check;
    float now = 0;
    std::optional<bool> got;
    for (const auto& [sent, read] : c.passes) {
      got = judge_move(check, sent, read, now);
      now += 0.25f;
    }
    EXPECT_EQ(got, c.want);
  }
  MoveCheck check;
  EXPECT_EQ(judge_move(check, std::nullopt, a, 5), std::nullopt) << "nothing sent yet";
  EXPECT_EQ(judge_move(check, a, std::nullopt, 5), std::nullopt) << "nothing read back yet";
  for (float t = 0; t < 4; t += 0.25f) judge_move(check, a, centre, t);
  ASSERT_EQ(check.moved, false);
  EXPECT_EQ(judge_move(check, a, a, 10), false) << "the finding stands";

  // A place partly off the display, which the compositor keeps on the screen (mutter holds the window at x = 0), is
  // no refusal: nothing is judged from it, and a place on the screen then taken makes the finding.
  MoveCheck edge;
  const Vec2 off{-33, 736}, held{0, 730};
  for (float t = 0; t < 6; t += 0.05f) EXPECT_NE(judge_move(edge, off, held, t, false), false) << t;
  EXPECT_TRUE(edge.placed);
  EXPECT_EQ(judge_move(edge, a, a, 6.1f, true), true);
}

// One app over the fake desktop, its frames fed with the character's window read back where the desktop keeps it.
struct DesktopRun {
  AppState app;
  testing::FakeHost host;
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  std::optional<Vec2> held_at;  // where the desktop keeps the character's window; nothing: where it was sent

  explicit DesktopRun(Result<SessionReport> report) {
    platform->session = std::move(report);
    app.platform = platform;
  }
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) {
      RootInput in;
      in.dt = dt;
      const std::optional<Vec2> at = held_at ? held_at : app.levels->root_position_sent;
      if (at) in.window_rect = Rect{at->x, at->y, at->x + 150, at->y + 170};
      host.next_input = in;
      host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
      ui_pass(app, host);
    }
  }
  int said(std::string_view line) const {
    const auto& t = transcript(app);
    return static_cast<int>(std::count_if(t.begin(), t.end(), [&](const auto& l) { return l.text == line; }));
  }
  bool weather_window_declared() const {
    const auto& w = app.levels->declared_windows;
    return std::any_of(w.begin(), w.end(), [](const auto& d) { return d.title == kWeatherTitle; });
  }
  void make_it_snow() {
    const auto snow = weather::effect_for_message("make it snow");
    ASSERT_TRUE(snow);
    start_weather_command(app, chat::cmd::StartWeather{*snow});
  }
};

const SessionReport kSway{"wayland", true, true, "wlroots wm", {"_NET_SUPPORTED", "_NET_WM_STATE"}};

TEST(SessionPass, ACompositorThatKeepsTheWindowCentredGetsACharacterThatStaysAndNoSkyWindow) {
  DesktopRun r(kSway);
  r.held_at = Vec2{645, 365};
  r.frames(30);
  EXPECT_EQ(r.platform->session_reports, 1) << "the desktop is asked once";
  EXPECT_EQ(r.said(kStayHereLine), 1);
  EXPECT_FALSE(r.app.session->abilities.moves_own_windows);
  EXPECT_FALSE(r.app.session->abilities.clicks_pass_display_wide);
  ASSERT_TRUE(r.app.session->stay_at);
  const Vec2 stay = *r.app.session->stay_at;
  // A stroll asked for takes it nowhere.
  {
    LifeCall call(r.app);
    life::start_stroll(call.c);
  }
  r.frames(50);
  EXPECT_FLOAT_EQ(r.app.life.m.x, stay.x);
  EXPECT_FLOAT_EQ(r.app.life.m.y, stay.y);
  EXPECT_EQ(r.app.life_pass.life_in.settings.walk_pace, 0);
  // A window over the display that is not the weather (an act's stage, a prop of the stroll) is left out without
  // the weather's line.
  EXPECT_FALSE(display_wide_window_allowed(r.app, false));
  EXPECT_EQ(r.said(kNoDisplayWideLine), 0);

  r.make_it_snow();
  r.frames(20);
  EXPECT_TRUE(weather_running(r.app)) << "the weather itself runs";
  EXPECT_FALSE(r.weather_window_declared()) << "but no window covers the display";
  EXPECT_EQ(r.said(kNoDisplayWideLine), 1);
  r.frames(20);
  EXPECT_EQ(r.said(kNoDisplayWideLine), 1) << "said once";
  EXPECT_EQ(r.said(kStayHereLine), 1) << "said once";
}

// A compositor that puts the freshly mapped window where it likes, `after` seconds after the first place was sent
// (kwin's placement, which may come before or after the program's first moves), and then takes every move sent.
struct PlacingDesktop : DesktopRun {
  using DesktopRun::DesktopRun;
  std::optional<Vec2> at;  // where the window is
  float clock = 0;
  std::size_t seen = 0;
  void frames_placed(int n, float after, Vec2 placed, bool takes_moves = true) {
    const float dt = 0.1f;
    for (int i = 0; i < n; ++i) {
      const bool before = at.has_value() && clock < after;
      for (; seen < host.commands.size(); ++seen) {
        const auto& [id, cmd] = host.commands[seen];
        if (id == kRootViewportId && cmd.kind == ViewportCommand::Kind::OuterPosition && (takes_moves || !at))
          at = cmd.vec;
      }
      clock += dt;
      if (before && clock >= after) at = placed;  // the compositor's placement lands
      RootInput in;
      in.dt = dt;
      if (at) in.window_rect = Rect{at->x, at->y, at->x + 150, at->y + 170};
      host.next_input = in;
      host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
      ui_pass(app, host);
    }
  }
};

TEST(SessionPass, TheMoveCheckWaitsForTheCompositorsPlacementWheneverItComes) {
  const SessionReport kwin{"wayland", true, true, "KWin", {"_NET_WM_STATE_ABOVE"}};
  for (float after : {0.0f, 0.15f, 0.4f, 0.8f, 1.2f, 2.0f, 3.5f}) {
    SCOPED_TRACE(after);
    PlacingDesktop r(kwin);
    r.frames_placed(80, after, Vec2{645, 365});
    EXPECT_EQ(r.app.session->move.moved, true);
    EXPECT_TRUE(r.app.session->abilities.moves_own_windows);
    EXPECT_EQ(r.said(kStayHereLine), 0);
    EXPECT_FALSE(r.app.session->stay_at);
    ASSERT_TRUE(r.at);
    EXPECT_FALSE(std::fabs(r.at->x - 645) < 1 && std::fabs(r.at->y - 365) < 1) << "the window was left where placed";
  }
}

TEST(SessionPass, AMoveRefusedLaterIsCheckedAgain) {
  // Moves are taken at first; then the compositor holds the window where it stands (a tiling layout took it).
  PlacingDesktop r(kSway);
  r.frames_placed(20, 0, Vec2{645, 365});
  ASSERT_EQ(r.app.session->move.moved, true);
  const int trials = r.app.session->move.trials;
  r.app.session->move.moved = true;
  // From now on nothing sent is taken, and the window is held somewhere else.
  r.at = Vec2{20, 20};
  r.frames_placed(60, 0, Vec2{645, 365}, false);
  EXPECT_GT(r.app.session->move.trials, trials) << "the refused move started a new check";
  EXPECT_EQ(r.app.session->move.moved, false);
  EXPECT_EQ(r.said(kStayHereLine), 1);
  EXPECT_FALSE(r.app.session->abilities.moves_own_windows);
}

TEST(SessionPass, DesktopsThatMoveTheWindowKeepWalkingAndTheSky) {
  struct Case {
    const char* what;
    Result<SessionReport> report;
    std::optional<Vec2> held_at;
  };
  const Case cases[] = {
      {"openbox on X11", SessionReport{"x11", false, true, "Openbox", {"_NET_WM_STATE_ABOVE"}}, std::nullopt},
      {"mutter through XWayland", SessionReport{"wayland", true, true, "GNOME Shell", {"_NET_WM_STATE_ABOVE"}},
       std::nullopt},
      {"an X11 manager that keeps the window centred: it still lets clicks through",
       SessionReport{"x11", false, true, "odd", {"_NET_WM_STATE_ABOVE"}}, Vec2{645, 365}},
      {"no answer from the desktop: nothing changes", err("no display"), Vec2{645, 365}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopRun r(c.report);
    r.held_at = c.held_at;
    r.frames(30);
    EXPECT_EQ(r.said(kNoDisplayWideLine), 0);
    r.make_it_snow();
    r.frames(5);
    EXPECT_TRUE(r.weather_window_declared());
    EXPECT_EQ(r.said(kNoDisplayWideLine), 0);
    if (!c.held_at) {
      EXPECT_EQ(r.app.session->move.moved, true);
      EXPECT_EQ(r.said(kStayHereLine), 0);
      EXPECT_FALSE(r.app.session->stay_at);
      EXPECT_GT(r.app.life_pass.life_in.settings.walk_pace, 0);
    }
  }
}

// What the desktop lets the character do is decided from the report read at start and the move verdict, so a pass
// with the same verdict keeps what was decided; a new verdict decides again, from the report as it is then.
TEST(SessionPass, TheAbilitiesAreDecidedAgainOnlyWithANewMoveVerdict) {
  DesktopRun r(SessionReport{"wayland", true, true, "KWin", {"_NET_WM_STATE_ABOVE"}});
  r.frames(30);
  ASSERT_EQ(r.app.session->move.moved, true);
  ASSERT_TRUE(r.app.session->abilities.keeps_above);
  r.app.session->report->supported.clear();  // seen only by a decision made from here on
  r.frames(10);
  EXPECT_TRUE(r.app.session->abilities.keeps_above) << "decided again with the same verdict";
  EXPECT_TRUE(r.app.session->abilities.moves_own_windows);
  r.held_at = Vec2{645, 365};  // from now on the compositor keeps the window where it likes
  r.frames(60);
  ASSERT_EQ(r.app.session->move.moved, false);
  EXPECT_FALSE(r.app.session->abilities.moves_own_windows);
  EXPECT_FALSE(r.app.session->abilities.keeps_above) << "the new verdict's decision reads the report";
}

// The sky window over a display lives only while something is left to show in it: once the snow is stopped, the
// flakes in the air land and the piles melt (35 s for a full column) and the snowman goes with the last pile.
TEST(SessionPass, TheSkyWindowClosesOnceTheStoppedSnowHasMelted) {
  DesktopRun r(SessionReport{"x11", false, true, "Openbox", {"_NET_WM_STATE_ABOVE"}});
  r.frames(10);
  r.make_it_snow();
  r.frames(300);  // 30 s: piles on the floor, and a snowman when the character was free to build it
  ASSERT_TRUE(r.weather_window_declared());
  stop_weather_command(r.app, chat::cmd::StopWeather{});
  float open_for = 0;
  while (r.weather_window_declared() && open_for < 300) {
    r.frames(1);
    open_for += 0.1f;
  }
  EXPECT_FALSE(r.weather_window_declared()) << "still up " << open_for << " s after the snow was stopped";
  EXPECT_LT(open_for, 60.0f);
}

}  // namespace
}  // namespace zeppik
