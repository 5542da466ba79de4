// The window tools through the real pass: two programs answering one name, the character asks which one, and the
// answer carries the request out on the chosen window alone.
#include "tests/tools/window_tools_fixture.h"

#include <algorithm>

namespace zeppik {
namespace {

using window_tools_test::Pass;

// Two programs answering one name: the character asks which one, as the chat's pending question, and the answer
// carries the request out on the chosen program's window alone. The same window found again by its identity at act
// time; one that went or changed owner meanwhile is left alone.
struct WhichOne : Pass {
  const WindowInfo alpha{"Alpha Notes", 0, 100, 100, 500, 400, 501, 0, "Alpha Notes"};
  const WindowInfo beta{"Beta Notes", 52, 100, 100, 500, 400, 502, 0, "Beta Notes"};
  void SetUp() override {
    Pass::SetUp();
    platform->windows = WindowList{alpha, beta};
    ASSERT_TRUE(wait_for_scan());
    set_motion(app->life.m, MotionState::idle);
  }
  // The standing window scan has read Alpha Notes and Beta Notes.
  bool scanned() const { return app->life_pass.windows == WindowList{alpha, beta}; }
  // Frames until the standing scan (every 2 s of real time) has read the desktop as it is now.
  bool wait_for_scan() {
    for (int i = 0; i < 300 && !scanned(); ++i) {
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return scanned();
  }
  // Typed and sent; the character stands still, free for the request, until the reply has come.
  void type(const std::string& text) {
    app->chat_side->engine.chat.input = text;
    send_chat_input(*app);
    for (int i = 0; i < 40 && app->chat_side->engine.chat.pending_reply; ++i) {
      if (app->life.m.state != MotionState::performing_act) set_motion(app->life.m, MotionState::idle);
      frame(0.1f);
    }
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    const WindowList now = platform->list_windows().value();
    for (const auto& w : now) out.push_back(w.owner_name);
    return out;
  }
  std::vector<std::pair<std::string, WindowAction>> acted() const {
    std::vector<std::pair<std::string, WindowAction>> out;
    for (const auto& [w, a] : platform->window_acts) out.emplace_back(w.owner_name, a);
    return out;
  }
  // Whether `line` was said after the first `from` lines.
  bool said_after(std::size_t from, const std::string& line) const {
    const auto all = said();
    return std::find(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end(), line) != all.end();
  }
  void wait_for_the_hand() {
    ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::window_hand) &&
                                          !act_is_running(*app, acts::act::sharpshooter); }, 20));
  }
};

TEST_F(WhichOne, TheAnswerClosesTheProgramChosenAndNoOther) {
  struct Case {
    const char* answer;
    std::vector<std::string> left;  // the windows still there afterwards
  };
  const Case cases[] = {
      {"beta", {"Alpha Notes"}},
      {"the beta one", {"Alpha Notes"}},
      {"Beta Notes", {"Alpha Notes"}},
      {"the second", {"Alpha Notes"}},
      {"2", {"Alpha Notes"}},
      {"alpha", {"Beta Notes"}},
      {"no, the beta one", {"Alpha Notes"}},
      {"the first one", {"Beta Notes"}},
      {"neither", {"Alpha Notes", "Beta Notes"}},
      {"cancel", {"Alpha Notes", "Beta Notes"}},
      {"no", {"Alpha Notes", "Beta Notes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    platform->windows = WindowList{alpha, beta};
    platform->window_acts.clear();
    ASSERT_TRUE(wait_for_scan()) << ::testing::PrintToString(shown());
    set_motion(app->life.m, MotionState::idle);
    const std::size_t from = said().size();
    type("close notes");
    EXPECT_TRUE(said_after(from, "Which one: Alpha Notes or Beta Notes?")) << ::testing::PrintToString(said());
    EXPECT_FALSE(act_is_running(*app, acts::act::sharpshooter)) << "nothing is done before the answer";
    EXPECT_TRUE(platform->window_acts.empty());
    ASSERT_TRUE(app->chat_side->engine.chat.question) << "the question waits for the answer";
    type(c.answer);
    if (c.left.size() == 1) {
      const std::string gone = c.left[0] == "Alpha Notes" ? "Beta Notes" : "Alpha Notes";
      ASSERT_TRUE(frames_until([&] { return said_after(from, "Got it! " + gone + "'s window is closed."); }, 15))
          << ::testing::PrintToString(said());
      wait_for_the_hand();
      for (const auto& [name, action] : acted()) EXPECT_EQ(name, gone);
    } else {
      EXPECT_TRUE(said_after(from, "Okay, I'll leave them both alone.")) << ::testing::PrintToString(said());
      wait_for_the_hand();
      EXPECT_TRUE(acted().empty());
    }
    EXPECT_EQ(shown(), c.left);
    EXPECT_FALSE(app->chat_side->engine.chat.question);
  }
}

TEST_F(WhichOne, TheAnswerMinimisesTheProgramChosen) {
  type("minimise notes");
  ASSERT_TRUE(said_line("Which one: Alpha Notes or Beta Notes?")) << ::testing::PrintToString(said());
  EXPECT_FALSE(act_is_running(*app, acts::act::window_hand));
  type("alpha");
  ASSERT_TRUE(frames_until([&] { return said_line("Reeled in Alpha Notes!"); }, 15)) << ::testing::PrintToString(said());
  wait_for_the_hand();
  ASSERT_EQ(acted().size(), 1u) << ::testing::PrintToString(said());
  EXPECT_EQ(acted()[0], (std::pair<std::string, WindowAction>{"Alpha Notes", WindowAction::minimise}));
  EXPECT_EQ(shown(), std::vector<std::string>{"Beta Notes"});
}

// A lift of a name two programs answer: asked once the window list is in, then the chosen one is lifted.
TEST_F(WhichOne, ALiftIsAskedAboutToo) {
  run_command(*app, chat::cmd::LiftWindow{"notes"});
  ASSERT_TRUE(frames_until([&] { return said_line("Which one: Alpha Notes or Beta Notes?"); }, 3))
      << ::testing::PrintToString(said());
  EXPECT_FALSE(app->window_acts->lifted);
  ASSERT_TRUE(app->chat_side->engine.chat.question);
  set_motion(app->life.m, MotionState::idle);
  type("the second");
  ASSERT_TRUE(frames_until([&] { return said_line("Found Beta Notes's window. On my way!"); }, 3))
      << ::testing::PrintToString(said());
  ASSERT_TRUE(app->window_acts->lifted);
  EXPECT_EQ(app->window_acts->lifted->window.window_id, beta.window_id);
}

// The chosen window went between the question and the answer, and a window of another program (of the same name,
// at the same spot) took its place: nothing is closed.
TEST_F(WhichOne, AChosenWindowThatWentMeanwhileIsLeftAlone) {
  type("close notes");
  ASSERT_TRUE(said_line("Which one: Alpha Notes or Beta Notes?")) << ::testing::PrintToString(said());
  WindowInfo other = beta;
  other.window_id = 777;
  other.owner_pid = 53;
  platform->windows = WindowList{alpha, other};
  ASSERT_TRUE(frames_until([&] { return app->life_pass.windows.size() == 2 && app->life_pass.windows[1].window_id == 777; }, 30));
  set_motion(app->life.m, MotionState::idle);
  type("beta");
  EXPECT_TRUE(said_line(tools::kWindowGoneLine)) << ::testing::PrintToString(said());
  wait_for_the_hand();
  EXPECT_TRUE(platform->window_acts.empty());
  EXPECT_EQ(shown(), (std::vector<std::string>{"Alpha Notes", "Beta Notes"}));
}

}  // namespace
}  // namespace zeppik
