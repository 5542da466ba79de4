// The second set of shows through the real pass on a whole app over the fake platform: each asked for in the chat
// starts, shows its stage windows with something painted on them, and ends with the stop-show button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/acts/registry.h"
#include "src/acts/custom_show.h"
#include "src/acts/shows/concert.h"
#include "src/app/companions_pass.h"
#include "src/app/sets_pass.h"
#include "src/app/app_window_ops.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/desktop_pass.h"
#include "src/modes/homes/home_state.h"
#include "tests/acts/stage_host.h"
#include "tests/app/app_fixture.h"

namespace zeppik {
namespace {

// Registered while the program's globals are set up, before the tests run, so the private home is
// there when the first app is built. The test library owns the environment; the pointer just gives
// the call a place to stand.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// One display, 1440 by 900 with a usable height from 25 to 860, and the character at x 300. The
// screens are set before the app is built, and the character is moved after it, since there is no
// character to move until then.
struct Shows : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 860}};
    build_quiet_app();
    app->life.m.x = 300;
  }
};

TEST_F(Shows, EachStartsFromTheChatShowsItsStageAndStops) {
  struct Case {
    std::size_t act;
    const char* message;
    const char* title;
    bool performs;  // the eagle takes the character only while carrying it
    int frames = 120;  // until something is painted (the Kaiju's foot comes after the rumble)
  };
  const Case cases[] = {
      {acts::act::stone, "throw a stone", "Zeppik stone", true},
      {acts::act::rocket, "launch a rocket", "Zeppik rocket", true},
      {acts::act::cannon, "human cannonball", "Zeppik cannon", true},
      {acts::act::bmx, "bmx show", "Zeppik BMX", true},
      {acts::act::swing, "zeppik swing", "Zeppik swing", true},
      {acts::act::tightrope, "tightrope walk", "Zeppik tightrope", true},
      {acts::act::eagle, "eagle", "Zeppik eagle", false},
      {acts::act::kaiju, "kaiju", "Zeppik kaiju", true, 300},
      {acts::act::tornado, "a tornado", "Zeppik tornado", false},
      {acts::act::bandit, "catch the bandit", "Zeppik bandit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Sets up a new app for each row, on top of the set-up the test library has already done, so
    // no show, message or character state carries over from the row before.
    SetUp();
    app->chat_side->engine.chat.input = c.message;
    send_chat_input(*app);
    // The chat takes some frames to bring the act on. The loop ends as soon as it runs and gives
    // up after 200 steps of 0.05, ten seconds; the assertion after it then reports the failure.
    for (int i = 0; i < 200 && !act_is_running(*app, c.act); ++i) frame(0.05f);
    ASSERT_TRUE(act_is_running(*app, c.act));
    for (int i = 0; i < c.frames; ++i) frame();
    // Rows without the flag are simply not checked here, because the character may or may not be
    // carried at this moment.
    if (c.performs) {
      EXPECT_EQ(app->life.m.state, MotionState::performing_act);
    }
    testing::StageHost stage;
    show_every_act_windows(*app, stage);
    // Stops the test before the first window is read from an empty list.
    ASSERT_FALSE(stage.shown.empty());
    EXPECT_EQ(*stage.shown[0].settings.title, c.title);
    EXPECT_GT(stage.shown[0].shapes, 0u);
    stop_running_shows(*app);
    // Stopping may take the show some time, so it gets up to 300 frames to wind down. The
    // character must be out of the performing state by the end, or it would stay stuck in a show
    // that is over.
    for (int i = 0; i < 5 * 60 && any_act_running(*app); ++i) frame();
    EXPECT_FALSE(any_act_running(*app));
    EXPECT_NE(app->life.m.state, MotionState::performing_act);
  }
}

TEST_F(Shows, TheBanditChaseRunsInItsTickWithItsOwnWindowAndIsOfferedAsAShow) {
  app->chat_side->engine.chat.input = "catch the bandit";
  send_chat_input(*app);
  for (int i = 0; i < 200 && !act_is_running(*app, acts::act::bandit); ++i) frame(0.05f);
  ASSERT_TRUE(act_is_running(*app, acts::act::bandit));
  EXPECT_TRUE(card_act_running(*app)) << "the menu offers to stop the show";
  // The flag checked next is filled in by the frame, so one has to run first.
  frame();
  EXPECT_TRUE(app->life_pass.life_in.bandit_chase);
  testing::StageHost stage;
  show_every_act_windows(*app, stage);
  ASSERT_EQ(stage.shown.size(), 1u);
  const ViewportSettings& w = stage.shown[0].settings;
  EXPECT_EQ(*w.inner_size, Vec2(150, 170));
  EXPECT_TRUE(*w.mouse_passthrough);
  // He is spotted after 2.8 seconds and the character runs after him in its own idle state.
  for (int i = 0; i < 4 * 60; ++i) frame();
  EXPECT_EQ(app->life.m.state == MotionState::performing_act, false);
  stop_running_shows(*app);
  // A single frame is enough here: the chase ends at once, with no winding down to wait for.
  frame();
  EXPECT_FALSE(act_is_running(*app, acts::act::bandit));
  EXPECT_FALSE(app->life.m.run) << "the run flag goes with the chase";
  // The shows' menus and the chat offer it like the other shows.
  bool listed = false;
  // Gathers the answer over the whole list, since the act's place in the menu does not matter.
  for (const auto& [title, n] : available_menu_features(*app).shows) listed |= n == acts::act::bandit;
  EXPECT_TRUE(listed);
}

// The second number in the memory is what was last sent: 2 for nothing yet, 1 for letting the
// pointer through, 0 for catching it. A command goes out when the wanted state differs from it, so
// the first frame sends one either way.
TEST(StageDrag, PassThroughIsSentOnlyWhenItMustChange) {
  struct Case {
    const char* name;
    acts::StageDrag memory;
    bool on_stage;
    bool over;
    std::optional<bool> sent;
  };
  const Case cases[] = {
      {"first frame, pointer elsewhere", {false, 2}, false, false, true},
      {"first frame, pointer on the stage", {false, 2}, true, true, false},
      {"still elsewhere", {false, 1}, false, false, std::nullopt},
      {"enters the stage", {false, 1}, true, true, false},
      {"stays on the stage", {false, 0}, true, true, std::nullopt},
      {"leaves the stage", {false, 0}, false, false, true},
      {"a drag keeps catching the pointer off the stage", {true, 0}, false, true, std::nullopt},
  };
  // The pointer counts as over the stage while a drag is on, even when it has left. That is why
  // the last row sends nothing: the stage was catching the pointer and has to go on doing so.
  for (const Case& c : cases) {
    const acts::StagePointerPlan p = acts::plan_stage_pointer(c.memory, c.on_stage);
    EXPECT_EQ(p.over, c.over) << c.name;
    EXPECT_EQ(p.passthrough, c.sent) << c.name;
  }
}

// The steps share one memory and run in order, so a row's result depends on the rows before it.
// Adding or moving a row changes the movement of the next: 640 - 600 = 40, then 2000 - 640 = 1360,
// then -10.
TEST(StageDrag, APressOverTheStageDragsItByThePointersMovement) {
  StagePointerMemory mem;
  acts::StageDrag drag;
  struct Step {
    std::optional<Vec2> pointer;
    bool on_stage, down;
    bool dragging;
    float dx;
  };
  const Step steps[] = {
      {Vec2{500, 700}, false, true, false, 0},   // a press off the stage does nothing
      {Vec2{500, 700}, false, false, false, 0},
      {Vec2{600, 700}, true, false, false, 0},   // over it, no button
      {Vec2{600, 700}, true, true, true, 0},     // the press starts the drag
      {Vec2{640, 690}, true, true, true, 40},
      {Vec2{2000, 100}, false, true, true, 1360},  // off the stage and the display: the drag goes on
      {Vec2{1990, 100}, false, true, true, -10},
      {Vec2{1990, 100}, false, false, false, 0},   // released
      {Vec2{2100, 100}, false, true, false, 0},    // a later press elsewhere starts nothing
  };
  int k = 0;
  for (const Step& s : steps) {
    // The three calls belong together in this order. The plan reads the drag as it was left by the
    // last step, the step decides from the plan whether it goes on, and the result is stored for
    // the next plan. Without the last call the drag would be lost once the pointer left the stage.
    const acts::StagePointerPlan plan = acts::plan_stage_pointer(drag, s.on_stage);
    const StageDragStep got = step_stage_drag(mem, plan, drag.dragging, {s.pointer, s.down});
    acts::remember_stage_pointer(drag, plan, got.dragging);
    EXPECT_EQ(got.dragging, s.dragging) << "step " << k;
    EXPECT_FLOAT_EQ(got.dx, s.dx) << "step " << k;
    ++k;
  }
}

TEST_F(Shows, TheConcertStageCatchesThePointerOnlyOverItsParts) {
  app->chat_side->engine.chat.input = "rock concert";
  send_chat_input(*app);
  for (int i = 0; i < 200 && !act_is_running(*app, acts::act::concert); ++i) frame(0.05f);
  ASSERT_TRUE(act_is_running(*app, acts::act::concert));
  // Picks the pass-through commands out of everything the windows were sent, in order, so that a
  // repeated command would show up as well as a wrong one.
  auto passthrough_sent = [](const testing::StageHost& h) {
    std::vector<bool> out;
    for (const auto& [id, c] : h.commands)
      if (c.kind == ViewportCommand::Kind::MousePassthrough) out.push_back(c.flag);
    return out;
  };
  acts::ConcertState* st = app->acts->slots.running<acts::ConcertState>(acts::act::concert);
  ASSERT_TRUE(st);
  st->drag = {};  // a stage that has sent nothing yet
  // No frame runs between here and the end of the test, so the windows are drawn with the pointer
  // exactly where the test puts it.
  app->life_pass.life_in.pointer = PointF{5, 5};  // far from the stage
  testing::StageHost first;
  show_every_act_windows(*app, first);
  EXPECT_EQ(passthrough_sent(first), std::vector<bool>{true});
  // Each drawing gets its own host, so it holds just the commands of that drawing and an empty
  // list means that nothing was sent.
  testing::StageHost again;
  show_every_act_windows(*app, again);
  EXPECT_TRUE(passthrough_sent(again).empty()) << "nothing changed, nothing is sent";
  app->life_pass.life_in.pointer = PointF{st->stage_x + 100, st->floor - 10};  // on the deck
  testing::StageHost over;
  show_every_act_windows(*app, over);
  EXPECT_EQ(passthrough_sent(over), std::vector<bool>{false});
  ASSERT_FALSE(over.shown.empty());
  // The window's settings must agree with the command. If they still asked for pass-through, the
  // two would pull in opposite directions.
  EXPECT_FALSE(*over.shown[0].settings.mouse_passthrough);
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

TEST_F(Shows, PlayWhileAnotherShowStopsKeepsTheSetUntilItsShowBegins) {
  ASSERT_TRUE(start_act_exclusive(*app, acts::act::concert));
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_TRUE(act_is_running(*app, acts::act::concert));
  // The set is put in place while the concert is still running, and has to outlast its winding
  // down.
  app->acts->pending_set = *shows::parse_show_script("show Mine\nsay This is my own line\nwait 2\n");
  // The last message names another show, gala night. The waiting set must win over it, which the
  // name "Mine" proves further down.
  app->chat_side->engine.chat.last_message = "run my show gala night";
  start_act_from_ui(*app, acts::act::custom_show);
  for (int i = 0; i < 12 * 60 && !act_is_running(*app, acts::act::custom_show); ++i) {
    frame();
    // Checked only until the custom show runs, because the frame that starts it also takes the set
    // away.
    if (!act_is_running(*app, acts::act::custom_show)) EXPECT_TRUE(app->acts->pending_set) << "kept while waiting";
  }
  ASSERT_TRUE(act_is_running(*app, acts::act::custom_show));
  EXPECT_FALSE(app->acts->pending_set);
  // The running state can be read only while the act runs, so this comes after the start is
  // certain and before the show is stopped.
  const auto* s = app->acts->slots.running<acts::CustomShowState>(acts::act::custom_show);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->show.name, "Mine");
  EXPECT_TRUE(card_act_running(*app)) << "the Stop show banner offers to stop it";
  stop_running_shows(*app);
  frame();
  EXPECT_FALSE(act_is_running(*app, acts::act::custom_show));
}

TEST_F(Shows, GalaNightFromTheChatBringsItsGuestsInTheirOwnWindowsAndTheyLeave) {
  app->chat_side->engine.chat.input = "run my show gala night";
  send_chat_input(*app);
  for (int i = 0; i < 200 && !act_is_running(*app, acts::act::custom_show); ++i) frame(0.05f);
  ASSERT_TRUE(act_is_running(*app, acts::act::custom_show));
  bool basil = false, stage_seen = false;
  // The limit is 2400 frames, and the loop ends on the frame where Basil is first seen with
  // something drawn. The set's own window therefore has to have appeared by that same frame.
  for (int i = 0; i < 40 * 60 && !basil; ++i) {
    frame();
    testing::StageHost stage;
    // Guests have windows of their own, apart from those of the acts, so both calls are needed on
    // the same host to see everything on the screen.
    guest_windows_step(*app, stage);
    show_every_act_windows(*app, stage);
    for (const auto& w : stage.shown) {
      basil |= *w.settings.title == "Zeppik guest Basil" && w.shapes > 0;
      stage_seen |= *w.settings.title == "Zeppik set";
    }
  }
  EXPECT_TRUE(basil);
  EXPECT_TRUE(stage_seen);
  stop_running_shows(*app);
  // The guests outlive the show: they stay in the list while they walk off, and get up to 1200
  // frames for it.
  for (int i = 0; i < 20 * 60 && !app->acts->guests.empty(); ++i) frame();
  EXPECT_TRUE(app->acts->guests.empty()) << "the guests walk off once the show stops";
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

TEST_F(Shows, TheEditorImportsADroppedFileAndItsPlayStartsTheCustomShow) {
  ASSERT_TRUE(sets_folder(*app)) << "the fake platform knows a data folder";
  const std::string path = ::testing::TempDir() + "/dropped.set";
  {
    // Binary mode writes the line ends as they stand here on any platform. The file is closed
    // before the import, so that its text is on the disk when it is read.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("show Dropped In\nsay one\nsay two\nwait 1\n", f);
    std::fclose(f);
  }
  app->acts->dropped_set_files = {path};
  // Empty results stand for a page on which nothing was pressed. The dropped file is still taken
  // in, and the list is emptied so that the next call does not import it again.
  carry_out_moves_shows(*app, {});
  // The count covers the lines that speak: two "say" lines, without the title or the wait.
  EXPECT_EQ(app->acts->sets_editor.set_status,
            "Imported \"Dropped In\". It will say 2 lines: read it through, then Play or Save.");
  EXPECT_TRUE(app->acts->dropped_set_files.empty());
  ui::MovesShowsResults r;
  // Play uses the show now in the editor. The act runs as soon as the call returns, with no frame
  // in between, and the waiting set has been used up by then.
  r.controls.play = true;
  carry_out_moves_shows(*app, r);
  ASSERT_TRUE(act_is_running(*app, acts::act::custom_show));
  EXPECT_EQ(app->acts->slots.running<acts::CustomShowState>(acts::act::custom_show)->show.name, "Dropped In");
  EXPECT_FALSE(app->acts->pending_set);
  // The page lists the Custom Show's tile only while custom shows are on, and the editor with it.
  EXPECT_TRUE(moves_shows_model(*app).editor);
  // Turning custom shows off must remove both the editor and the tile. The loop looks through the
  // whole list, as the tile could stand anywhere in it.
  app->block.custom_shows = false;
  const ui::MovesShowsModel off = moves_shows_model(*app);
  EXPECT_FALSE(off.editor);
  for (uint8_t a : off.show_acts) EXPECT_NE(a, acts::act::custom_show);
}

}  // namespace
}  // namespace zeppik
