// The window tools through the real pass on a whole app over the fake desktop: the executor's window arms reach
// the window hand and the window acts, a tidy runs as act 25 and is read back, the up arrow pushes a lifted window
// all the way up, the Dock prank says that Linux has no Dock, a gadget shows its props and pose, and the Sharpshooter closes a window and answers the save prompt it raises as the user says in the chat.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "src/acts/registry.h"
#include "src/online/state.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/desk_tools_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/sharpshooter_pass.h"
#include "src/app/sharpshooter_ops.h"
#include "src/tools/sharpshooter.h"
#include "src/tools/gadgets.h"
#include "src/app/window_tools_pass.h"
#include "src/app/window_tools_ops.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/chat/talk_gadgets.h"
#include "src/app/chat_side.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/say.h"
#include "src/tools/desk_tools_state.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct Pass : testing::AppFixture {
  void SetUp() override {
    platform->screens = {{0, 1440, 0, 25, 900, 900}};
    platform->window_desk = true;
    platform->windows = WindowList{{"Notes", 41, 100, 100, 500, 400}, {"Mail", 42, 700, 300, 500, 400}};
    build_quiet_app();
    app->life.m.x = 300;
    app->life.m.y = 730;
    // The standing window scan's first list.
    ASSERT_TRUE(frames_until([&] { return !app->life_pass.windows.empty(); }, 3));
  }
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
  // Frames of 1/60 s (with a little real time for the workers) until `done` or `seconds` of run clock.
  template <typename Done>
  bool frames_until(Done done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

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
  ASSERT_TRUE(frames_until([&] { return said_line("Whoosh! Nothing there to kick."); }, 5));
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

TEST_F(Pass, CloseNotesShootsItsCloseButtonAndTheWindowGoes) {
  chat::ShootOrder close;
  close.target = "notes";
  run_command(*app, chat::cmd::Shoot{close});
  ASSERT_TRUE(act_is_running(*app, acts::act::sharpshooter));
  EXPECT_TRUE(said_line("Ready, aim...") || said_line("One arrow, one X!")) << ::testing::PrintToString(said());
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(22));  // the bow, the setting's default
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_TRUE(said_line("Hold your horses, I'm already on it!"));
  auto overlay_declared = [&] {
    for (const auto& w : app->levels->declared_windows)
      if (w.title == "Zeppik sharpshooter") return true;
    return false;
  };
  ASSERT_TRUE(frames_until(overlay_declared, 1));
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Notes's window is closed."); }, 15))
      << ::testing::PrintToString(said());
  const WindowList now = platform->list_windows().value();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].owner_name, "Mail");
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::sharpshooter); }, 3));
  EXPECT_NE(app->life.m.state, MotionState::performing_act);
  EXPECT_FALSE(sharpshooter_held_prop(*app));
}

TEST_F(Pass, AWindowClosedUnderAClimbEndsItAndTheCharacterComesDown) {
  {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->windows = WindowList{{"Notes", 41, 100, 300, 500, 400}, {"Mail", 42, 700, 300, 500, 400}};
  }
  // The climb alone takes it up there: desktop life looks for no window of its own meanwhile.
  app->life.no_perch_check_until = 1e9f;
  app->life.no_new_window_hop_until = 1e9f;
  run_command(*app, chat::cmd::ClimbWindow{"Notes"});
  ASSERT_TRUE(frames_until([&] { return app->window_acts->climb && app->window_acts->climb->stage == 2; }, 20))
      << ::testing::PrintToString(said());
  ASSERT_TRUE(app->life.m.ledge);
  {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->windows = WindowList{{"Mail", 42, 700, 300, 500, 400}};
    platform->window_list_change = true;  // the window manager tells of the close
  }
  EXPECT_TRUE(frames_until([&] { return !app->window_acts->climb; }, 1)) << "the climb went on without its window";
  EXPECT_TRUE(frames_until([&] { return !app->life.m.ledge && app->life.m.state == MotionState::idle &&
                                        std::fabs(app->life.m.y - 730) < 0.5f; }, 5))
      << "left up where the window was: y " << app->life.m.y << ", state " << int(app->life.m.state);
}

TEST_F(Pass, TheWeaponSettingAndARequestsOwnWeaponArmTheCharacter) {
  app->block.sharp_weapon = SharpWeapon::Rifle;
  chat::ShootOrder close;
  close.target = "mail";
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(21));
  EXPECT_TRUE(said_line("Lock and load!") || said_line("Stand back, I've got this!"));
  run_command(*app, chat::cmd::StopEverything{});
  ASSERT_TRUE(frames_until([&] { return !act_is_running(*app, acts::act::sharpshooter); }, 3));
  // The stop drops the character; once it stands again it takes the next request.
  ASSERT_TRUE(frames_until([&] { return app->life.m.state == MotionState::idle; }, 5));
  close.weapon = 1;  // "with the slingshot"
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_EQ(sharpshooter_held_prop(*app), std::optional<int32_t>(23)) << ::testing::PrintToString(said()) << int(app->life.m.state);
}

TEST_F(Pass, NoShotWhileAnApplicationIsStillBeingFetched) {
  fetch_app_command(*app, "XTerm");
  ASSERT_TRUE(app->window_acts->fetch.has_value()) << "the fetch waits for its worker's answer";
  const std::size_t lines_before = said().size();
  chat::ShootOrder close;
  close.target = "notes";
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_FALSE(act_is_running(*app, acts::act::sharpshooter)) << "refused while the fetch is outstanding";
  EXPECT_EQ(said().size(), lines_before) << "silently: " << ::testing::PrintToString(said());
  EXPECT_FALSE(app->acts->slots.get_or_create<tools::SharpshooterState>(acts::act::sharpshooter).pending)
      << "the refused request is not kept for later";
  // Once the fetch has answered, the same request is taken.
  ASSERT_TRUE(frames_until([&] { return !app->window_acts->fetch.has_value(); }, 6));
  run_command(*app, chat::cmd::Shoot{close});
  EXPECT_TRUE(act_is_running(*app, acts::act::sharpshooter)) << ::testing::PrintToString(said());
}

TEST_F(Pass, ShootingWithoutATargetOrAtADialogSaysWhy) {
  chat::ShootOrder close;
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
  platform->windows_stay_open = true;
  DialogReading prompt;
  prompt.title = "Question";
  prompt.x = 150, prompt.y = 200, prompt.width = 385, prompt.height = 112;
  prompt.buttons = {{"Don't Save", 157, 278, 128, 34}, {"Cancel", 285, 278, 128, 34}, {"Save", 413, 278, 128, 34}};
  platform->dialog_on_close = prompt;
  platform->closing_buttons = {"Don't Save", "Save"};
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
  EXPECT_TRUE(sharpshooter_waits_for_answer(*app));
  type("don't save");
  ASSERT_TRUE(frames_until([&] { return said_line("Got it! Notes's window is closed."); }, 20))
      << ::testing::PrintToString(said());
  ASSERT_EQ(platform->pressed_buttons.size(), 1u);
  EXPECT_EQ(platform->pressed_buttons[0], (std::pair<int32_t, std::string>{41, "Don't Save"}));
  EXPECT_FALSE(sharpshooter_waits_for_answer(*app));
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
  ASSERT_TRUE(frames_until([&] { return app->life_pass.windows.size() == 2 && app->life_pass.windows[1].window_id == 777; }, 10));
  set_motion(app->life.m, MotionState::idle);
  type("beta");
  EXPECT_TRUE(said_line(tools::kWindowGoneLine)) << ::testing::PrintToString(said());
  wait_for_the_hand();
  EXPECT_TRUE(platform->window_acts.empty());
  EXPECT_EQ(shown(), (std::vector<std::string>{"Alpha Notes", "Beta Notes"}));
}

}  // namespace
}  // namespace zeppik
