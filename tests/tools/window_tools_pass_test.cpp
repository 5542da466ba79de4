// The window tools through the real pass on a whole app over the fake desktop: the executor's window arms reach
// the window hand and the window acts, a tidy runs as act 25 and is read back, the up arrow pushes a lifted window
// all the way up, the Dock prank says that Linux has no Dock, a gadget shows its props and pose, and the tool hosts
// do what each tool asks of them.
#include "tests/tools/window_tools_fixture.h"

#include "src/app/modes_ops.h"

namespace zeppik {
namespace {

using window_tools_test::Pass;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);


TEST_F(Pass, ATidyRunsAsTheWindowHandAndSaysItsLineOnlyAfterTheWindowsMoved) {
  chat::WindowOrder tidy;
  tidy.kind = chat::WindowKind::Tile;
  run_command(*app, chat::cmd::WindowSetups{tidy});
  EXPECT_TRUE(act_is_running(*app, acts::act::window_hand));
  EXPECT_EQ(app->life.m.state, MotionState::performing_act);
  EXPECT_TRUE(said_line("Stand back: pulling the big lever!"));
  // A second request while it works.
  run_command(*app, chat::cmd::WindowSetups{tidy});
  EXPECT_TRUE(said_line("One thing at a time, I've only got two hands!"));
  ASSERT_TRUE(frames_until([&] { return said_line("Tidied: 2 windows in a grid! (Say \"put my windows back\" to undo.)"); }, 10))
      << ::testing::PrintToString(said());
  const WindowList now = platform->list_windows().value();
  EXPECT_EQ(now[0].x, 0);
  EXPECT_EQ(now[0].width, 720);
  EXPECT_EQ(now[1].x, 720);
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::window_hand); }, 2));
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
}

// In Work mode, seated at the desk, the window tools work: the character gets up for a side-by-side, and "put my
// windows back" undoes it.
TEST_F(Pass, AtTheDeskInWorkModeASideBySideRunsAndPutBackUndoesIt) {
  run_command(*app, chat::cmd::SetMode{1});
  ASSERT_TRUE(frames_until([&] { return app->life.m.state == MotionState::at_desk; }, 10));
  const WindowList before = platform->list_windows().value();
  ASSERT_GE(before.size(), 2u);
  chat::WindowOrder side;
  side.kind = chat::WindowKind::SideBySide;
  side.apps = {before[0].owner_name, before[1].owner_name};
  run_command(*app, chat::cmd::WindowSetups{side});
  EXPECT_FALSE(said_line("Give me a sec, I'm a bit tied up!"));
  EXPECT_TRUE(act_is_running(*app, acts::act::window_hand));
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::window_hand); }, 10))
      << ::testing::PrintToString(said());
  ASSERT_NE(platform->list_windows().value(), before) << ::testing::PrintToString(said());
  chat::WindowOrder back;
  back.kind = chat::WindowKind::PutBack;
  ASSERT_TRUE(frames_until([&] { return app->life.m.state == MotionState::idle; }, 3));
  run_command(*app, chat::cmd::WindowSetups{back});
  EXPECT_FALSE(said_line("There's no window tidy to put back!"));
  ASSERT_TRUE(frames_until([&] { return said_line("Windows put back where they were!"); }, 10))
      << ::testing::PrintToString(said());
  EXPECT_EQ(platform->list_windows().value(), before);
}

TEST_F(Pass, ListingSetupsIsAnsweredAtOnceAndTheDockPrankSaysThereIsNoDock) {
  chat::WindowOrder list;
  list.kind = chat::WindowKind::Setups;
  list.setup = chat::SetupOrder{chat::SetupOrder::Kind::ListSetups, "", false};
  run_command(*app, chat::cmd::WindowSetups{list});
  EXPECT_TRUE(said_line("No setups yet! Set your windows out how you like them and say \"save my windows as coding\"."));
  run_command(*app, chat::cmd::DockPrank{});
  EXPECT_TRUE(said_line(tools::kNoDockPrankLine));
}

TEST_F(Pass, TheUpArrowPushesALiftedWindowAllTheWayUp) {
  platform->windows = WindowList{{"Notes", 41, 250, 560, 400, 300}};
  run_command(*app, chat::cmd::LiftWindow{"notes"});
  ASSERT_TRUE(frames_until([&] { return said_line("Found Notes's window. On my way!"); }, 3));
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Press the up arrow and I'll push it all the way up."); }, 15));
  EXPECT_LT(platform->list_windows().value().at(0).y, 560);
  app->app_window->up_arrow = true;
  ASSERT_TRUE(frames_until([&] { return said_line("All the way up! There you go, Notes."); }, 10));
  EXPECT_EQ(platform->list_windows().value().at(0).y, 25);
  EXPECT_FALSE(app->window_acts->lifted);
}

TEST_F(Pass, AKickAtNothingSaysSoAfterTheImpact) {
  platform->windows = WindowList{};
  app->life.m.facing = 1;
  run_command(*app, chat::cmd::WindowKick{true});
  // The kick's window job waits for the impact on the wall clock.
  ASSERT_TRUE(frames_in_real_time([&] { return said_line("Whoosh! Nothing there to kick."); }, 5));
}

TEST_F(Pass, AGadgetShowsItsPropsOverlayAndTheCharacterTurnsTheDial) {
  run_command(*app, chat::cmd::SetSound{0, 0});  // volume up
  ASSERT_TRUE(act_is_running(*app, acts::act::gadgets));
  auto overlay_declared = [&] {
    for (const auto& w : app->levels->declared_windows)
      if (w.title == "Zeppik gadgets") return true;
    return false;
  };
  ASSERT_TRUE(frames_until(overlay_declared, 1));
  // Half way through the turn the arm is on the dial, not hanging at rest.
  ASSERT_TRUE(frames_until([&] { return app->acts->slots.running<tools::GadgetsState>(acts::act::gadgets)->run->elapsed >= 0.8f; }, 2));
  EXPECT_GT(gadgets_act_pose(*app).arm1_shoulder, 1.0f);
  // Once the act is over neither the overlay nor the pose is left.
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::gadgets); }, 5));
  frame();
  EXPECT_FALSE(overlay_declared());
  EXPECT_EQ(gadgets_act_pose(*app), figure::neutral_pose);
}

// Presentation mode through the broom: the desktop's icon setting is read and the icons hidden on the worker, the
// setting from before is kept (in the state file too) exactly while presenting, and "done presenting" puts it back.
TEST_F(Pass, PresentationModeHidesTheDesktopIconsAndPutsTheKeptSettingBack) {
  platform->icons_setting = std::string("xfce:2");
  run_command(*app, chat::cmd::Presentation{1});
  EXPECT_TRUE(said_line("Sprucing up for your big moment!"));
  const std::string hidden_line =
      "All clean for your presentation! Say \"done presenting\" to bring your icons back. (Want the rest dimmed too? "
      "Say \"spotlight my window\".)";
  ASSERT_TRUE(frames_until([&] { return said_line(hidden_line); }, 6)) << ::testing::PrintToString(said());
  EXPECT_EQ(app->block.present_icons_was, std::optional<std::string>("xfce:2"));
  EXPECT_NE(testing::read_file(memory_file()).find("present_icons_was = xfce:2"), std::string::npos);
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::broom); }, 5));
  run_command(*app, chat::cmd::Presentation{1});
  EXPECT_TRUE(said_line("Already in presentation mode! Say \"done presenting\" when you're finished."));

  // Ending fails once (the desktop's tool refused): presentation mode stays on for the next try.
  platform->icons_change_answer = err("xfconf-query: no such channel");
  run_command(*app, chat::cmd::Presentation{0});
  ASSERT_TRUE(frames_until([&] { return said_line("Hmm, the desktop wouldn't listen. Nothing changed."); }, 5));
  EXPECT_EQ(app->block.present_icons_was, std::optional<std::string>("xfce:2"));
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::broom); }, 5));
  platform->icons_change_answer = Result<void>{};
  run_command(*app, chat::cmd::Presentation{0});
  ASSERT_TRUE(frames_until([&] { return said_line("Your icons are back. Great presentation!"); }, 5));
  EXPECT_FALSE(app->block.present_icons_was);
  EXPECT_EQ(testing::read_file(memory_file()).find("present_icons_was"), std::string::npos);
  {
    std::lock_guard<std::mutex> lock(platform->m);
    const std::vector<std::pair<std::string, bool>> want{{"xfce:2", true}, {"xfce:2", false}, {"xfce:2", false}};
    EXPECT_EQ(platform->icons_changes, want);
  }
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::broom); }, 5));
  run_command(*app, chat::cmd::Presentation{0});
  EXPECT_TRUE(said_line("You're not presenting right now!"));
}

// Asked for while the character sits at its desk, presentation mode is not lost: the character gets up from the
// desk and sweeps once it has landed.
TEST_F(Pass, PresentationModeAskedForAtTheDeskGetsUpAndIsCarriedOut) {
  platform->icons_setting = std::string("xfce:2");
  arrive_at_desk(*app);
  ASSERT_TRUE(frames_until([&] { return app->life.m.state == MotionState::at_desk; }, 10));
  run_command(*app, chat::cmd::Presentation{1});
  EXPECT_FALSE(said_line("Give me a sec, I'm a bit tied up!"));
  EXPECT_NE(app->life.m.state, MotionState::at_desk) << "still seated at the desk";
  ASSERT_TRUE(frames_until([&] { return app->block.present_icons_was.has_value(); }, 15))
      << ::testing::PrintToString(said());
  EXPECT_EQ(app->block.present_icons_was, std::optional<std::string>("xfce:2"));
}

// A desktop without icons to hide says which desktops have them, keeps nothing and changes nothing.
TEST_F(Pass, PresentationModeWithoutDesktopIconsSaysWhatIsMissing) {
  platform->icons_setting = not_available("that needs the icons of xfdesktop, Nemo, Caja, GNOME's desktop icons "
                                          "extension or PCManFM's desktop");
  run_command(*app, chat::cmd::Presentation{1});
  ASSERT_TRUE(frames_until(
      [&] {
        return said_line("I can't hide the desktop icons here: that needs the icons of xfdesktop, Nemo, Caja, GNOME's "
                         "desktop icons extension or PCManFM's desktop. I can dim everything else: say \"spotlight my "
                         "window\".");
      },
      6))
      << ::testing::PrintToString(said());
  EXPECT_FALSE(app->block.present_icons_was);
  std::lock_guard<std::mutex> lock(platform->m);
  EXPECT_TRUE(platform->icons_changes.empty());
}

// "Lock my screen": the login session is locked through logind before the displays go to sleep, in that order,
// whether or not a tool answers.
TEST_F(Pass, LockMyScreenLocksTheSessionThenSleepsTheDisplays) {
  // The news fetch and the update check run programs of their own: neither comes during this test.
  app->block.update_checks = false;
  app->online->news.next_fetch = 1e9f;
  // A news fetch or update check the start already sent ends before the runs are counted.
  ASSERT_TRUE(frames_until([&] { return !app->online->news.request && !app->online->updates.request; }, 30));
  for (bool tools_answer : {true, false}) {
    {
      std::lock_guard<std::mutex> lock(platform->m);
      platform->tool_runs.clear();
    }
    platform->tool_answers.clear();
    if (tools_answer) platform->tool_answers = {{"loginctl", ProcessOutput{}}, {"xset", ProcessOutput{}}};
    run_command(*app, chat::cmd::SleepDisplay{});
    auto runs = [&] {
      std::lock_guard<std::mutex> lock(platform->m);
      std::vector<std::vector<std::string>> out;
      for (const auto& r : platform->tool_runs) out.push_back(r.argv);
      return out;
    };
    ASSERT_TRUE(frames_until([&] { return runs().size() >= 2; }, 6)) << tools_answer;
    const std::vector<std::vector<std::string>> want{{"loginctl", "lock-session"}, {"xset", "dpms", "force", "off"}};
    EXPECT_EQ(runs(), want) << tools_answer;
    EXPECT_TRUE(app->desk_tools->away);
    ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::gadgets); }, 5));
  }
}

// The tool hosts on the app do what each tool asks of them: the gadget's copy reaches the clipboard, the
// Sharpshooter's and the window hand's ends put on the face's happy hold, and a saved setup is written at once.
TEST_F(Pass, TheGadgetHostCopiesThePickedColourToTheClipboard) {
  platform->capture_colour = std::array<uint8_t, 3>{255, 136, 0};
  run_command(*app, chat::cmd::MacJob{chat::GadgetJob{static_cast<std::uint8_t>(chat::GadgetKind::PickColour), 0}});
  ASSERT_TRUE(act_is_running(*app, acts::act::gadgets)) << ::testing::PrintToString(said());
  ASSERT_TRUE(frames_until([&] { return said_line("That's #FF8800: copied to your clipboard!"); }, 10))
      << ::testing::PrintToString(said());
  EXPECT_EQ(platform->clipboard, std::optional<std::string>("#FF8800"));
}

TEST_F(Pass, TheShotHostsEndSmilesAndLetsTheCharacterGo) {
  chat::ShootOrder close;
  close.target = "mail";
  run_command(*app, chat::cmd::Shoot{close});
  ASSERT_TRUE(act_is_running(*app, acts::act::sharpshooter));
  app->life.m.smile_until = 0;
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Mail's window is closed."); }, 15)) << ::testing::PrintToString(said());
  EXPECT_GT(app->life.m.smile_until, app->life.m.clock) << "the run's end is the face's happy hold";
}

TEST_F(Pass, TheHandHostSavesASetupAtOnceAndSmilesAtTheEnd) {
  chat::WindowOrder save;
  save.kind = chat::WindowKind::Setups;
  save.setup = chat::SetupOrder{chat::SetupOrder::Kind::SaveSetup, "coding", false};
  run_command(*app, chat::cmd::WindowSetups{save});
  ASSERT_TRUE(act_is_running(*app, acts::act::window_hand)) << ::testing::PrintToString(said());
  // Written by the hand itself, in the frame the setup was stored.
  const std::string memory = testing::read_file(memory_file());
  EXPECT_NE(memory.find("coding"), std::string::npos) << memory;
  app->life.m.smile_until = 0;
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::window_hand); }, 10)) << ::testing::PrintToString(said());
  EXPECT_GT(app->life.m.smile_until, 0.0f) << "the run's end is the face's happy hold";
}

}  // namespace
}  // namespace zeppik
