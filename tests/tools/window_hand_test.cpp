/*
 * Drives window commands against a fake desktop and checks what was said and where the windows
 * stand afterwards. A test sets the fake's window list; start plans a request and begins the run,
 * run_out advances it frame by frame until it is stopping, and drop_window_hand_state clears it
 * for the next request. The clock, the saved setups and the hand state sit in one fixture and
 * carry over between the requests of a test, which is how a put back finds the moves of an earlier
 * tidy.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/tools/window_hand.h"

namespace zeppik::tools {
namespace {

using chat::WindowKind;

// The window hand on the fake desktop: the fake's window list is the windows it moves.
struct Hand {
  std::shared_ptr<fakes::FakePlatform> desk = [] {
    auto d = std::make_shared<fakes::FakePlatform>();
    d->window_desk = true;
    return d;
  }();
  WindowList windows;
  std::vector<ScreenRect> displays{{0, 1440, 0, 25, 900, 900}};
  std::vector<WindowSetup> setups;
  float clock = 0, facing = 1;
  // Refusals from start and lines from the host land in the same list, so said.back() is the
  // latest line whichever way it came.
  std::vector<std::string> said;
  std::vector<std::string> sounds;
  int saves = 0;
  WindowHandState state;

  // The hand's host over this fixture: lines, sounds and saves are recorded; the face and the hint are not looked at.
  struct Host final : HandHost {
    // The base is built before the member t, so the t in its arguments has to be the parameter;
    // the member is not bound yet.
    explicit Host(Hand& t)
        : HandHost(t.desk, t.windows, t.displays, t.setups, t.clock, 100, 700, t.facing), t(t) {}
    void say(const std::string& l) override { t.said.push_back(l); }
    void effect(std::string_view n, float) override { t.sounds.emplace_back(n); }
    void save_state() override { ++t.saves; }
    void smile(float) override {}
    void accessibility_hint(float) override {}
    Hand& t;
  };
  // Refreshes windows from the desk first, so a plan or a frame sees what a test changed on the
  // fake since the last call. The host refers back to this fixture and must not outlive it.
  Host host() {
    windows = desk->list_windows().value();
    return Host(*this);
  }
  // Plans and starts; false with the refusal said.
  bool start(const WindowRequest& r) {
    Host h = host();
    PlanAnswer a = plan_hand_request(h, state, r);
    if (auto* line = std::get_if<std::string>(&a)) {
      said.push_back(*line);
      return false;
    }
    begin_hand_run(state, h, r, std::move(std::get<WindowPlan>(a)));
    return true;
  }
  // Frames of 50 ms (10 ms of real time each) until the run is stopping.
  void run_out() {
    // The limit is real time: at 10 ms or more a frame, 20 s allow about 2000 frames, or 100 s on
    // clock. A run that never stops becomes a failed assertion instead of an endless loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (state.run && !state.run->stopping && std::chrono::steady_clock::now() < until) {
      clock += 0.05f;
      Host h = host();
      drive_window_hand(*state.run, h, 0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A failed ASSERT returns from this helper only; the test that called it carries on with its
    // own checks.
    ASSERT_TRUE(state.run && state.run->stopping) << "the run never ended";
  }
  WindowList now() { return desk->list_windows().value(); }
};

WindowRequest req(WindowKind k) {
  WindowRequest r;
  r.kind = k;
  return r;
}

// Three windows make a grid of two over one: 720 each on top, the full 1440 below, with the second
// row at 25 + 437.5, rounded to 463. Moving leaves the list order alone, so index 2 is still C.
TEST(WindowHand, TidyThenPutBackReadsEveryWindowBack) {
  Hand h;
  h.desk->windows = WindowList{{"A", 11, 100, 100, 500, 400}, {"B", 12, 300, 200, 500, 400}, {"C", 13, 500, 300, 500, 400}};
  const WindowList before = h.now();
  ASSERT_TRUE(h.start(req(WindowKind::Tile)));
  EXPECT_EQ(h.said.at(0), "Stand back: pulling the big lever!");
  h.run_out();
  EXPECT_EQ(h.said.back(), "Tidied: 3 windows in a grid! (Say \"put my windows back\" to undo.)");
  const WindowList tidied = h.now();
  EXPECT_EQ(tidied[0].x, 0);
  EXPECT_EQ(tidied[0].width, 720);
  EXPECT_EQ(tidied[2].y, 463);
  EXPECT_EQ(tidied[2].width, 1440);
  ASSERT_TRUE(h.state.tidy);
  // One second ahead is beyond the half second a stopped run lingers, so the run goes; the
  // remembered tidy has to survive this for the put back.
  drop_window_hand_state(h.state, h.clock + 1);
  EXPECT_FALSE(h.state.run);
  ASSERT_TRUE(h.start(req(WindowKind::PutBack)));
  EXPECT_EQ(h.said.back(), "Rewinding...");
  h.run_out();
  EXPECT_EQ(h.said.back(), "Windows put back where they were!");
  EXPECT_EQ(h.now(), before);
  EXPECT_FALSE(h.state.tidy);
}

TEST(WindowHand, PutBackUndoesASideBySideAndAResizeAsItDoesATidy) {
  struct Case {
    const char* what;
    WindowRequest r;
  };
  WindowRequest side = req(WindowKind::SideBySide);
  side.apps = {"a", "b"};
  WindowRequest bigger = req(WindowKind::Resize);
  bigger.app = "a";
  bigger.bigger = true;
  for (const Case& c : {Case{"side by side", side}, Case{"bigger", bigger}}) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case, so the tidy remembered by one cannot serve the other's put
    // back.
    Hand h;
    h.desk->windows = WindowList{{"A", 11, 100, 100, 500, 400}, {"B", 12, 300, 200, 500, 400}};
    const WindowList before = h.now();
    ASSERT_TRUE(h.start(c.r));
    h.run_out();
    // Had nothing moved, the comparison after the put back would pass without proving anything.
    ASSERT_NE(h.now(), before) << "nothing was moved: " << h.said.back();
    ASSERT_TRUE(h.state.tidy);
    drop_window_hand_state(h.state, h.clock + 1);
    ASSERT_TRUE(h.start(req(WindowKind::PutBack)));
    h.run_out();
    EXPECT_EQ(h.said.back(), "Windows put back where they were!");
    EXPECT_EQ(h.now(), before);
    EXPECT_FALSE(h.state.tidy);
  }
}

TEST(WindowHand, AWindowManagerThatIgnoresMovesGetsTheFailureLineNeverSuccess) {
  Hand h;
  h.desk->windows = WindowList{{"A", 11, 100, 100, 500, 400}, {"B", 12, 300, 200, 500, 400}};
  h.desk->ignore_moves = true;
  for (WindowKind k : {WindowKind::Tile, WindowKind::SideBySide}) {
    WindowRequest r = req(k);
    // One name together with a side is enough for SideBySide to be planned; Tile is planned with
    // the same fields set.
    r.apps = {"a"};
    r.side = chat::WindowSide::Left;
    ASSERT_TRUE(h.start(r));
    h.run_out();
    EXPECT_EQ(h.said.back(), kNoBudgeLine);
    drop_window_hand_state(h.state, h.clock + 1);
  }
}

// A window is acted on by its identity: one that went, or whose id another program holds now, between the plan
// and the act is left alone and said so; the window of another program standing at its old spot is not touched.
TEST(WindowHand, AWindowThatChangedBetweenPlanAndActIsLeftAlone) {
  // The pid is 0 for every window built here, so it cannot tell one from another; the id and the
  // class can.
  auto w = [](const char* name, uint64_t id, float x) {
    WindowInfo i{name, 0, x, 100, 500, 400};
    i.window_id = id;
    i.wm_class = name;
    return i;
  };
  struct Case {
    const char* what;
    WindowList after_plan;  // the desk when the job runs
  };
  const Case cases[] = {
      {"gone, another program's window at its spot", {w("Beta", 12, 100)}},
      {"its id now of another class", {w("Beta", 11, 100)}},
  };
  for (const auto& c : cases) {
    Hand h;
    h.desk->windows = WindowList{w("Alpha", 11, 100), w("Beta", 12, 700)};
    for (WindowKind k : {WindowKind::Minimise, WindowKind::Resize, WindowKind::BringToFront}) {
      WindowRequest r = req(k);
      r.app = "alpha";
      h.desk->windows = WindowList{w("Alpha", 11, 100), w("Beta", 12, 700)};
      ASSERT_TRUE(h.start(r)) << c.what;
      // Swapped after planning and before the first frame: the plan was made for Alpha with id 11,
      // and the run meets a desk where that window is gone or 11 is Beta.
      h.desk->windows = c.after_plan;
      // The acts are emptied and the move count is noted, so the checks below cover only what
      // happens during the run.
      h.desk->window_acts.clear();
      const int moves = h.desk->window_moves;
      h.run_out();
      EXPECT_EQ(h.said.back(), kWindowGoneLine) << c.what;
      EXPECT_TRUE(h.desk->window_acts.empty()) << c.what;
      EXPECT_EQ(h.desk->window_moves, moves) << c.what;
      EXPECT_EQ(h.now(), c.after_plan) << c.what;
      drop_window_hand_state(h.state, h.clock + 1);
    }
  }
}

TEST(WindowHand, ReelAndRaiseAreReadBack) {
  Hand h;
  h.desk->windows = WindowList{{"A", 11, 100, 100, 500, 400}, {"B", 12, 300, 200, 500, 400}};
  WindowRequest front = req(WindowKind::BringToFront);
  front.app = "b";
  ASSERT_TRUE(h.start(front));
  h.run_out();
  EXPECT_EQ(h.said.back(), "Yee-haw! Here's B!");
  // The first window of the list is the front one: B started second and must now lead.
  EXPECT_EQ(h.now().front().owner_name, "B");
  drop_window_hand_state(h.state, h.clock + 1);
  ASSERT_TRUE(h.start(req(WindowKind::ClearScreen)));
  EXPECT_EQ(h.said.back(), "Gone fishing!");
  h.run_out();
  EXPECT_EQ(h.said.back(), "What a catch: 2 windows! All clear.");
  EXPECT_TRUE(h.now().empty());
}

TEST(WindowHand, SaveCloseAndSetUpAgainOpensTheApplication) {
  Hand h;
  h.desk->windows = WindowList{{"XTerm", 21, 200, 150, 600, 400}};
  h.desk->app_paths[21] = "/usr/bin/xterm";
  WindowRequest save = req(WindowKind::Setups);
  save.setup = chat::SetupOrder{chat::SetupOrder::Kind::SaveSetup, "coding", false};
  ASSERT_TRUE(h.start(save));
  // Checked before any frame is run: start itself stores the setup and saves the state, not the
  // end of the run.
  EXPECT_EQ(h.saves, 1);
  ASSERT_EQ(h.setups.size(), 1u);
  EXPECT_EQ(h.setups[0].windows.at(0).path, "/usr/bin/xterm");
  h.run_out();
  EXPECT_EQ(h.said.back(), "Saved \"Coding\": XTerm. Say \"set up for coding\" to get it all back.");
  drop_window_hand_state(h.state, h.clock + 1);

  // Closed; the application comes back somewhere else when opened.
  h.desk->windows = WindowList{};
  // The pid changes from 21 to 22, so the reopened window cannot be recognised by its old one.
  h.desk->app_windows["XTerm"] = WindowInfo{"XTerm", 22, 0, 0, 600, 400};
  WindowRequest apply = req(WindowKind::Setups);
  apply.setup = chat::SetupOrder{chat::SetupOrder::Kind::ApplySetup, "coding", true};
  ASSERT_TRUE(h.start(apply));
  EXPECT_EQ(h.said.back(), "Okay everybody, places!");
  h.run_out();
  EXPECT_EQ(h.said.back(), "\"Coding\" is all set up!");
  ASSERT_EQ(h.desk->apps_opened.size(), 1u);
  EXPECT_EQ(h.desk->apps_opened[0], (std::pair<std::string, std::string>{"XTerm", "/usr/bin/xterm"}));
  ASSERT_EQ(h.now().size(), 1u);
  EXPECT_EQ(h.now()[0].x, 200);
  EXPECT_EQ(h.now()[0].y, 150);
}

TEST(WindowHand, AnApplicationThatCannotBeOpenedIsNamedAtTheEnd) {
  Hand h;
  h.setups = {WindowSetup{"coding", {SetupWindow{"Ghost", "", 0, 25, 600, 400, 0, 25, 1440, 875}}}};
  h.desk->open_app_answer = Error{"no such application"};
  WindowRequest apply = req(WindowKind::Setups);
  apply.setup = chat::SetupOrder{chat::SetupOrder::Kind::ApplySetup, "coding", false};
  ASSERT_TRUE(h.start(apply));
  h.run_out();
  EXPECT_EQ(h.said.back(), "\"Coding\" is all set up! (Except Ghost: I couldn't open it, or it has no window.)");
}

TEST(WindowHand, StoppingLetsGoAtOnceAndIdlesHalfASecondLater) {
  Hand h;
  h.desk->windows = WindowList{{"A", 11, 100, 100, 500, 400}};
  ASSERT_TRUE(h.start(req(WindowKind::Minimise)));
  // Stopped at 1.0: at 1.4 only 0.4 s have passed and the state still counts as running; at 1.6 it
  // is 0.6 s and the run is dropped.
  stop_window_hand(h.state, 1.0f);
  EXPECT_TRUE(h.state.running());
  EXPECT_FALSE(current_hand_job(h.state).job);
  drop_window_hand_state(h.state, 1.4f);
  EXPECT_TRUE(h.state.running());
  drop_window_hand_state(h.state, 1.6f);
  EXPECT_FALSE(h.state.running());
}

}  // namespace
}  // namespace zeppik::tools
