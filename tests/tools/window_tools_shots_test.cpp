// The window tools through the real pass: the Sharpshooter closes a window and answers the save prompt it raises as
// the user says in the chat, and a window closed under a climb ends it.
#include "tests/tools/window_tools_fixture.h"

namespace zeppik {
namespace {

using window_tools_test::Pass;

// Follows one close request from the command to the window's removal. No frame runs between the
// first command and the checks up to the second request, so the act, its opening line and the held
// prop must all be in place when run_command returns.
TEST_F(Pass, CloseNotesShootsItsCloseButtonAndTheWindowGoes) {
  chat::ShootOrder close;
  close.target = "notes";
  run_command(*app, chat::cmd::Shoot{close});
  ASSERT_TRUE(act_is_running(*app, acts::act::sharpshooter));
  // Either opening line passes, so the test does not depend on which one is picked.
  EXPECT_TRUE(said_line("Ready, aim...") || said_line("One arrow, one X!")) << ::testing::PrintToString(said());
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(22));  // the bow, the setting's default
  // The same order again while the act runs: it is turned down with a line of its own, and the
  // first shot carries on.
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_TRUE(said_line("Hold your horses, I'm already on it!"));
  auto overlay_declared = [&] {
    for (const auto& w : app->levels->declared_windows)
      if (w.title == "Zeppik sharpshooter") return true;
    return false;
  };
  // The overlay is looked up by its title among the declared windows. It needs frames to appear,
  // here at most 60 (1 s at 1/60 s each).
  ASSERT_TRUE(frames_until(overlay_declared, 1));
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Notes's window is closed."); }, 15))
      << ::testing::PrintToString(said());
  const WindowList now = platform->list_windows().value();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].owner_name, "Mail");
  // The success line can come before the act has ended, so the motion state and the prop are
  // checked only after this wait.
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::sharpshooter); }, 3));
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
  EXPECT_FALSE(sharpshooter_held_prop(*app));
}

TEST_F(Pass, AWindowClosedUnderAClimbEndsItAndTheCharacterComesDown) {
  {
    // The list is replaced under the platform's mutex because worker threads may use the fake
    // desktop while frames run.
    std::lock_guard<std::mutex> lock(platform->m);
    platform->windows = WindowList{{"Notes", 41, 100, 300, 500, 400}, {"Mail", 42, 700, 300, 500, 400}};
  }
  // The climb alone takes it up there: desktop life looks for no window of its own meanwhile.
  app->life.no_perch_check_until = 1e9f;
  app->life.no_new_window_hop_until = 1e9f;
  run_command(*app, chat::cmd::ClimbWindow{"Notes"});
  // The climb is tested for presence before its stage is read, since frames_until evaluates this
  // before the first frame and after each one.
  ASSERT_TRUE(frames_until([&] { return app->window_acts->climb && app->window_acts->climb->stage == 2; }, 20))
      << ::testing::PrintToString(said());
  ASSERT_TRUE(app->life.m.ledge);
  {
    // The shorter list and the change flag are set under one lock, so a reader holding the same
    // mutex cannot see one without the other.
    std::lock_guard<std::mutex> lock(platform->m);
    platform->windows = WindowList{{"Mail", 42, 700, 300, 500, 400}};
    platform->window_list_change = true;  // the window manager tells of the close
  }
  // Expected rather than asserted, so that the landing below is still checked when the climb fails
  // to end in time.
  EXPECT_TRUE(frames_until([&] { return !app->window_acts->climb; }, 1)) << "the climb went on without its window";
  // 730 is the height SetUp stood the character at. Ledge, state and height must agree in the same
  // frame; half a unit of slack allows for float motion.
  EXPECT_TRUE(frames_until([&] { return !app->life.m.ledge && app->life.m.state == MotionState::idle &&
                                        std::fabs(app->life.m.y - 730) < 0.5f; }, 5))
      << "left up where the window was: y " << app->life.m.y << ", state " << int(app->life.m.state);
}

// A window whose program gives no name is "that window" in the climb's lines, never "Climbing 's window!".
TEST_F(Pass, AClimbOntoAWindowWithoutANameCallsItThatWindow) {
  {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->windows = WindowList{{"", 41, 100, 300, 500, 400}};
  }
  app->life.no_perch_check_until = 1e9f;
  app->life.no_new_window_hop_until = 1e9f;
  run_command(*app, chat::cmd::ClimbWindow{""});
  ASSERT_TRUE(frames_until([&] { return said_line("Climbing that window!"); }, 5)) << ::testing::PrintToString(said());
  // Goes through everything said so far, not just the climb's line, so a nameless possessive in an
  // earlier line fails too.
  for (const std::string& line : said()) EXPECT_EQ(line.find("'s window"), std::string::npos) << line;
}

TEST_F(Pass, TheWeaponSettingAndARequestsOwnWeaponArmTheCharacter) {
  // The order below names no weapon, so the setting decides: prop 21 here, against 22 in the test
  // that leaves the setting at its default.
  app->block.sharp_weapon = SharpWeapon::Rifle;
  chat::ShootOrder close;
  close.target = "mail";
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(21));
  EXPECT_TRUE(said_line("Lock and load!") || said_line("Stand back, I've got this!"));
  // The first shot has to end before the second request, because a request made during a running
  // shot is refused.
  run_command(*app, chat::cmd::StopEverything{});
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::sharpshooter); }, 3));
  // The stop drops the character; once it stands again it takes the next request.
  ASSERT_TRUE(frames_until([&] { return app->life.m.state == MotionState::idle; }, 5));
  close.weapon = 1;  // "with the slingshot"
  run_command(*app, chat::cmd::Shoot{close});
  // The setting is still Rifle, so 23 instead of 21 shows that the request's own weapon wins over
  // it.
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(23)) << ::testing::PrintToString(said()) << int(app->life.m.state);
}

TEST_F(Pass, NoShotWhileAnApplicationIsStillBeingFetched) {
  fetch_app_command(*app, "XTerm");
  // The fetch is already outstanding when the command returns. No frame runs before the shot is
  // requested, so the worker's answer cannot be taken in between.
  ASSERT_TRUE(app->window_acts->fetch.has_value()) << "the fetch waits for its worker's answer";
  // Counted after the fetch command, so that its own lines are not mistaken for an answer to the
  // shot.
  const std::size_t lines_before = said().size();
  chat::ShootOrder close;
  close.target = "notes";
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_FALSE(act_is_running(*app, acts::act::sharpshooter)) << "refused while the fetch is outstanding";
  EXPECT_EQ(said().size(), lines_before) << "silently: " << ::testing::PrintToString(said());
  // get_or_create gives a state to inspect even if the act has never run. A request left pending
  // there could start by itself later.
  EXPECT_FALSE(app->acts->slots.get_or_create<tools::SharpshooterState>(acts::act::sharpshooter).pending)
      << "the refused request is not kept for later";
  // Once the fetch has answered, the same request is taken.
  ASSERT_TRUE(frames_until([&] { return !app->window_acts->fetch.has_value(); }, 6));
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_TRUE(act_is_running(*app, acts::act::sharpshooter)) << ::testing::PrintToString(said());
}

TEST_F(Pass, ShootingWithoutATargetOrAtADialogSaysWhy) {
  chat::ShootOrder close;
  // The desktop holds only Notes and Mail, so this name matches no window; the refusal comes at
  // once, without a frame.
  close.target = "safari";
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_TRUE(said_line("I can't see a safari window to shoot at.")) << ::testing::PrintToString(said());
  EXPECT_FALSE(act_is_running(*app, acts::act::sharpshooter));
  // An answer with no shot waiting on a dialog is dropped.
  const std::size_t before = said().size();
  run_command(*app, chat::cmd::AnswerSaveDialog{chat::SaveDialogAnswer{}});
  EXPECT_EQ(said().size(), before) << ::testing::PrintToString(said());
  EXPECT_EQ(platform->window_acts.size(), 0u);
}

TEST_F(Pass, TheSharpshootersSavePromptIsAnsweredInTheChat) {
  // The fake window survives the close request and raises the prompt instead. Only the buttons in
  // closing_buttons let it go, so Cancel is not among them.
  platform->windows_stay_open = true;
  DialogReading prompt;
  prompt.title = "Question";
  prompt.x = 150, prompt.y = 200, prompt.width = 385, prompt.height = 112;
  prompt.buttons = {{"Don't Save", 157, 278, 128, 34}, {"Cancel", 285, 278, 128, 34}, {"Save", 413, 278, 128, 34}};
  platform->dialog_on_close = prompt;
  platform->closing_buttons = {"Don't Save", "Save"};
  // Sends text the way a user would, then runs frames until the reply is in, at most 40 of 0.1 s,
  // which is 4 s of run clock.
  auto type = [&](const std::string& text) {
    app->chat_side->engine.chat.input = text;
    send_chat_input(*app);
    for (int i = 0; i < 40 && app->chat_side->engine.chat.pending_reply; ++i) frame(0.1f);
  };
  type("close notes");
  ASSERT_TRUE(act_is_running(*app, acts::act::sharpshooter)) << ::testing::PrintToString(said());
  const std::string asked =
      "Notes wants to know if you want to save. Click it yourself, or tell me: \"save\", \"don't save\" or \"cancel\".";
  ASSERT_TRUE(frames_until([&] { return said_line(asked); }, 20)) << ::testing::PrintToString(said());
  // The act is still running at this point and holds the shot open; this state is what lets the
  // next typed words count as an answer to the prompt.
  EXPECT_TRUE(sharpshooter_waits_for_answer(*app));
  type("don't save");
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Notes's window is closed."); }, 20))
      << ::testing::PrintToString(said());
  // Exactly one press, on the window listed with 41 (Notes): the answer reaches the dialog once
  // and no other button is tried.
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  EXPECT_EQ(platform->pressed_buttons[0], (std::pair<int32_t, std::string>{41, "Don't Save"}));
  EXPECT_FALSE(sharpshooter_waits_for_answer(*app));
}

}  // namespace
}  // namespace zeppik
