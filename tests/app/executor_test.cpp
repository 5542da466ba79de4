// The command executor on a whole app over the fake platform: each request reaches its owner and has the owner's
// effect, and the busy question, the desk step and the play-break line come in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/app_window_pass.h"
#include "src/app/app_window_ops.h"
#include "src/app/chat_side.h"
#include "src/app/commands.h"
#include "src/app/executor_ops.h"
#include "src/app/files_commands.h"
#include "src/app/moves_commands.h"
#include "src/app/settings_commands.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/chat/talk_outfit.h"
#include "src/life/holding.h"
#include "src/vault/jobs.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_dir.h"
#include "src/app/say.h"
#include "src/app/vault_side.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
namespace cmd = chat::cmd;

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

struct Executor : testing::AppFixture {

  void SetUp() override {
    app = build_app_state(platform, host.wall, host.mono);
    app->day->day_started = true;  // the greeting of a new day is not what these tests listen for
    ASSERT_TRUE(app->chat_side);
    // Silent: the fake platform records what is spoken and played.
    app->block.voice = false;
    app->block.reminder_chime = false;
    frame();
    set_motion(app->life.m, MotionState::idle);
  }
  ChatSide& side() { return *app->chat_side; }
  // The names of the effects played since the last forget_effects().
  std::vector<std::string> effects() const {
    std::vector<std::string> out;
    for (const auto& [name, volume] : platform->played_sounds()) out.push_back(name);
    return out;
  }
  void forget_effects() {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->played.clear();
  }
  // The character's lines in the transcript from line `from` on.
  std::vector<std::string> said_since(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < transcript(*app).size(); ++i)
      if (transcript(*app)[i].who == 0) out.push_back(transcript(*app)[i].text);
    return out;
  }
  std::string bubble() const { return app->say.bubble_line.value_or(""); }
  void type(const std::string& text) {
    side().engine.chat.input = text;
    send_chat_input(*app);
    for (int i = 0; i < 40 && side().engine.chat.pending_reply; ++i) frame(0.1f);
  }
  void in_activity(uint8_t kind, float timer = 0.1f) {
    set_motion(app->life.m, MotionState::activity, timer);
    app->life.m.kind = kind;
  }
};

// ---- (a) every wave-one request through run_command, and a few whose owners are still to come ----

struct Case {
  const char* name;
  std::function<void(Executor&)> before;
  chat::Command command;
  std::function<void(Executor&, const std::vector<std::string>& said)> check;
};

void nothing(Executor&) {}

TEST_F(Executor, EachRequestHasItsOwnersEffect) {
  const Case cases[] = {
      {"run ends the stroll and the chase, winds the activity down and runs",
       [](Executor& t) {
         t.in_activity(life::sit);
         t.app->life.m.walk_style = 1;
         t.app->life.m.stroll_until = t.app->life.m.clock + 30;
         t.app->life.chase_game = true;
         t.app->life.m.run = false;
       },
       cmd::Run{},
       [](Executor& t, const auto& said) {
         EXPECT_TRUE(t.app->life.m.run);
         EXPECT_EQ(t.app->life.m.walk_style, 0);
         EXPECT_FALSE(t.app->life.chase_game);
         EXPECT_GE(t.app->life.m.timer, life::activity_duration(life::sit, 0) - 0.8f) << "the activity winds down";
         EXPECT_TRUE(said.empty()) << "the stroll ends without its closing line";
       }},
      {"walk clears running", [](Executor& t) { t.app->life.m.run = true; }, cmd::Walk{},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->life.m.run); }},
      {"jump winds up while idle", [](Executor& t) { t.app->life.m.jump_windup.reset(); }, cmd::Jump{},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->life.m.jump_windup);
         EXPECT_FLOAT_EQ(*t.app->life.m.jump_windup, t.app->life.m.clock + 0.14f);
       }},
      {"jump does nothing while falling",
       [](Executor& t) {
         t.app->life.m.jump_windup.reset();
         set_motion(t.app->life.m, MotionState::falling);
       },
       cmd::Jump{}, [](Executor& t, const auto&) { EXPECT_FALSE(t.app->life.m.jump_windup); }},
      {"turn around while idle", [](Executor& t) { t.app->life.m.facing = 1; }, cmd::TurnAround{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.facing, -1); }},
      {"turn around while in an activity does nothing",
       [](Executor& t) {
         t.app->life.m.facing = 1;
         t.in_activity(life::wave);
       },
       cmd::TurnAround{}, [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.facing, 1); }},
      {"an activity starts as from its key", nothing, cmd::StartActivity{life::sleep, 0},
       [](Executor& t, const auto&) {
         EXPECT_EQ(t.app->life.m.state, MotionState::activity);
         EXPECT_EQ(t.app->life.m.kind, life::sleep);
       }},
      {"get up winds the activity down", [](Executor& t) { t.in_activity(life::sleep, 0.1f); }, cmd::GetUp{},
       [](Executor& t, const auto&) {
         EXPECT_FLOAT_EQ(t.app->life.m.timer, life::activity_duration(life::sleep, 0) - 0.1f);
       }},
      {"stroll for 45 s", nothing, cmd::Stroll{},
       [](Executor& t, const auto&) {
         EXPECT_EQ(t.app->life.m.walk_style, 1);
         EXPECT_FLOAT_EQ(t.app->life.m.stroll_until, t.app->life.m.clock + 45);
       }},
      {"the chase game for 20 s", nothing, cmd::ChasePointer{},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->life.chase_game);
         EXPECT_FLOAT_EQ(t.app->life.chase_game_until, t.app->life.m.clock + 20);
       }},
      {"a dust puff of six", [](Executor& t) { t.app->life.particles.clear(); }, cmd::DustPuff{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.particles.size(), 6u); }},
      {"across the screen", nothing, cmd::FlyAcross{},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->life.m.state, life::st::whooshing_across); }},
      {"hold a prop for 120 s with one of its lines", nothing, cmd::HoldProp{11, 0},
       [](Executor& t, const auto& said) {
         EXPECT_EQ(t.app->life.holding.held.kind, 11u);
         EXPECT_FLOAT_EQ(t.app->life.holding.put_away_at, t.app->life.m.clock + 120);
         const auto lines = life::pickup_lines(11);
         EXPECT_NE(std::find(lines.begin(), lines.end(), t.bubble()), lines.end()) << t.bubble();
         EXPECT_TRUE(said.empty()) << "said casually: not in the transcript";
       }},
      {"put down with empty hands", [](Executor& t) { t.app->life.holding.held = {}; }, cmd::HoldProp{-1, 0},
       [](Executor& t, const auto&) { EXPECT_EQ(t.bubble(), "My hands are empty!"); }},
      {"put down what is held", [](Executor& t) { t.app->life.holding.held = {0, 0}; }, cmd::HoldProp{-1, 0},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->life.holding.held.none());
         EXPECT_EQ(t.bubble(), "Putting it down.");
       }},
      {"a stone leaves the hands", [](Executor& t) { t.app->life.holding.held = {15, 0}; }, cmd::ThrowProp{},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->life.holding.held.none()); }},
      {"anything else is not thrown", [](Executor& t) { t.app->life.holding.held = {16, 0}; }, cmd::ThrowProp{},
       [](Executor& t, const auto&) {
         EXPECT_EQ(t.app->life.holding.held.kind, 16u);
         EXPECT_EQ(t.bubble(), "I'd rather not throw that!");
       }},
      {"the user's name", nothing, cmd::SetUserName{"Ann"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.name, std::optional<std::string>("Ann")); }},
      {"talking off", [](Executor& t) { t.app->block.sound = true; }, cmd::SetTalking{false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.sound); }},
      {"the character's name", nothing, cmd::SetCharacterName{"Pip"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.companion, "Pip"); }},
      {"calm", [](Executor& t) { t.app->block.quirks = true; }, cmd::SetCalm{false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.quirks); }},
      {"a helper setting", [](Executor& t) { t.app->block.briefing = true; }, cmd::SetHelperOption{"briefing", false},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.briefing); }},
      {"an unknown helper key changes nothing", nothing, cmd::SetHelperOption{"calendar", true},
       [](Executor& t, const auto&) { EXPECT_FALSE(t.app->block.calendar); }},
      {"the water nudge", [](Executor& t) { t.app->block.water_reminders = false; }, cmd::SetHealthNudge{0, true},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->block.water_reminders); }},
      {"the calendar watch", nothing, cmd::WatchCalendar{true},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.app->block.calendar);
         EXPECT_EQ(t.app->tasks.calendar_read_countdown, 0);
       }},
      {"dark mode asks the desktop", nothing, cmd::SetDarkMode{1},
       [](Executor& t, const auto&) {
         ASSERT_FALSE(t.platform->dark_requests.empty());
         EXPECT_EQ(t.platform->dark_requests.back(), DarkModeRequest::on);
       }},
      {"light mode asks the desktop", nothing, cmd::SetDarkMode{0},
       [](Executor& t, const auto&) {
         ASSERT_FALSE(t.platform->dark_requests.empty());
         EXPECT_EQ(t.platform->dark_requests.back(), DarkModeRequest::off);
       }},
      {"a focus session of ten minutes", nothing, cmd::StartFocus{600},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->tasks.focus_session);
         EXPECT_FLOAT_EQ(t.app->tasks.focus_session->end, t.app->life.m.clock + 600);
         ASSERT_TRUE(t.app->life.m.quiet);
       }},
      {"a focus session ends",
       [](Executor& t) { run_command(*t.app, cmd::StartFocus{600}); }, cmd::StartFocus{0},
       [](Executor& t, const auto&) {
         EXPECT_FALSE(t.app->tasks.focus_session);
         EXPECT_FALSE(t.app->life.m.quiet);
       }},
      {"so far", [](Executor& t) { t.app->block.dances = 2; }, cmd::SoFarSummary{},
       [](Executor& t, const auto& said) {
         ASSERT_EQ(said.size(), 1u);
         EXPECT_EQ(said[0].rfind("So far I've walked ", 0), 0u) << said[0];
         EXPECT_NE(said[0].find("danced 2 times"), std::string::npos) << said[0];
       }},
      {"stop everything: the queue empties and the activity ends",
       [](Executor& t) {
         t.side().queue.push_back(cmd::AddNote{"later"});
         t.in_activity(life::sit);
       },
       cmd::StopEverything{},
       [](Executor& t, const auto&) {
         EXPECT_TRUE(t.side().queue.empty());
         EXPECT_EQ(t.app->life.m.state, MotionState::idle);
         EXPECT_TRUE(std::find(t.app->block.notes.begin(), t.app->block.notes.end(), "later") ==
                     t.app->block.notes.end());
       }},
      {"a pet", nothing, cmd::PetCommand{1},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.pet, PetKind::Cat); }},
      {"a note is kept", nothing, cmd::AddNote{"milk"},
       [](Executor& t, const auto&) { EXPECT_EQ(t.app->block.notes.back(), "milk"); }},
      {"talking again after a meeting, outside Work mode", [](Executor& t) { t.app->tasks.calendar_meeting = true; },
       cmd::SetQuietMode{false},
       [](Executor& t, const auto& said) {
         EXPECT_FALSE(t.app->tasks.calendar_meeting);
         ASSERT_EQ(said.size(), 1u);
         EXPECT_EQ(said[0], kTalkingAgainLine);
       }},
      {"the vault window opens", nothing, cmd::OpenVault{},
       [](Executor& t, const auto&) {
         ASSERT_TRUE(t.app->vault->window);
         EXPECT_TRUE(t.app->vault->window->window_open);
       }},
      {"the tour again", [](Executor& t) { t.app->block.welcome = false; }, cmd::StartTour{},
       [](Executor& t, const auto&) { EXPECT_TRUE(t.app->block.welcome); }},
      // Requests whose owners are still to come reach their named functions: nothing happens to the character and
      // nothing is said.
      {"an act whose show is still to come cannot start now", nothing, cmd::StartAct{24},
       [](Executor& t, const auto& said) {
         EXPECT_EQ(t.app->life.m.state, MotionState::idle);
         EXPECT_EQ(said, (std::vector<std::string>{"Not right now, I'm busy!"}));
       }},
      {"the weather (still to come)", nothing, cmd::StartWeather{2},
       [](Executor& t, const auto& said) { EXPECT_TRUE(said.empty()); }},
      {"the volume (a gadget still to come)", nothing, cmd::SetSound{4, 50},
       [](Executor& t, const auto& said) {
         EXPECT_TRUE(said.empty());
         // An earlier case's voice sound starts its speech tool on a thread of its own, which may come late:
         // only the tools the volume itself would run count.
         std::lock_guard<std::mutex> lock(t.platform->m);
         auto own = [](const std::vector<ToolRequest>& v) {
           return std::count_if(v.begin(), v.end(), [](const ToolRequest& r) {
             return r.argv.empty() || r.argv[0] != "espeak-ng";
           });
         };
         EXPECT_EQ(own(t.platform->tool_runs), 0);
         EXPECT_EQ(own(t.platform->tool_starts), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_motion(app->life.m, MotionState::idle);
    app->say.bubble_line.reset();
    {
      // Each case sees only the tools it starts itself.
      std::lock_guard<std::mutex> lock(platform->m);
      platform->tool_runs.clear();
      platform->tool_starts.clear();
    }
    c.before(*this);
    const std::size_t from = transcript(*app).size();
    run_command(*app, c.command);
    c.check(*this, said_since(from));
  }
}

TEST_F(Executor, ALookChangeAppliesInOrderThenSmilesAndClicks) {
  app->block.sound = true;
  app->block.sound_fx = true;
  app->block.look.hair_style = HairStyle::Short;
  forget_effects();
  using K = chat::OutfitKind;
  chat::LookChange change;
  change.items = {{static_cast<uint8_t>(K::Top), chat::kTopDress},
                  {static_cast<uint8_t>(K::Bottoms), static_cast<uint32_t>(BottomKind::Shorts)},
                  {static_cast<uint8_t>(K::Gender), 1},
                  {static_cast<uint8_t>(K::Cape), chat::pack_colour({205, 35, 45})},
                  {static_cast<uint8_t>(K::Jacket), chat::pack_jacket(2, std::nullopt)},
                  {static_cast<uint8_t>(K::Hat), 200}};  // no such hat: changes nothing
  const Colour jacket_before = app->block.look.jacket_colour;
  run_command(*app, cmd::ChangeLook{change});
  const Look& look = app->block.look;
  EXPECT_EQ(look.top_kind, TopKind::TShirt) << "trousers while wearing the dress bring back the first top";
  EXPECT_EQ(look.bottom_kind, BottomKind::Shorts);
  EXPECT_EQ(look.gender, Gender::Female);
  EXPECT_EQ(look.hair_style, HairStyle::Long) << "the short hair follows the gender";
  EXPECT_EQ(look.cape, std::optional<Colour>(Colour{205, 35, 45, 255}));
  EXPECT_EQ(look.jacket_kind, JacketKind::Leather);
  EXPECT_EQ(look.jacket_colour, jacket_before) << "a jacket without a colour keeps the colour";
  EXPECT_EQ(look.hat, HatKind::None);
  EXPECT_FLOAT_EQ(app->life.m.smile_until, app->life.m.clock + 1.5f);
  EXPECT_EQ(effects(), (std::vector<std::string>{"Tink"}));

  // The reset keeps the gender and the height; an empty list still smiles and clicks (after the 0.08 s gap).
  app->block.look.height = 0.9f;
  change.items = {{static_cast<uint8_t>(K::Reset), 0}};
  run_command(*app, cmd::ChangeLook{change});
  EXPECT_EQ(app->block.look.gender, Gender::Female);
  EXPECT_FLOAT_EQ(app->block.look.height, 0.9f);
  EXPECT_FALSE(app->block.look.cape);
  EXPECT_EQ(app->block.look.jacket_kind, JacketKind::None);
  frame(0.1f);
  forget_effects();
  run_command(*app, cmd::ChangeLook{});
  EXPECT_EQ(effects(), (std::vector<std::string>{"Tink"}));
}

TEST_F(Executor, AFocusSessionEndsOnTimeWithItsLineOnce) {
  run_command(*app, cmd::StartFocus{2});
  ASSERT_TRUE(app->tasks.focus_session);
  const std::size_t from = transcript(*app).size();
  for (int i = 0; i < 40; ++i) frame(0.1f);
  EXPECT_FALSE(app->tasks.focus_session);
  EXPECT_EQ(said_since(from), (std::vector<std::string>{std::string(kFocusDoneLine)}));
}

TEST_F(Executor, TheCloseWeaponIsSavedAtOnceAndSaid) {
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::SetCloseWeapon{1});
  EXPECT_EQ(app->block.sharp_weapon, SharpWeapon::Slingshot);
  ASSERT_TRUE(fs::exists(memory_file())) << "written without waiting for the save timer";
  EXPECT_NE(testing::read_file(memory_file()).find("sharp_weapon = slingshot\n"), std::string::npos);
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"From now on, it's the slingshot for closing windows."}));

  run_command(*app, cmd::SetCloseWeapon{7});
  EXPECT_EQ(app->block.sharp_weapon, SharpWeapon::Slingshot) << "no such weapon";
}

TEST_F(Executor, FoldersOpenAsAbsolutePathsAndLinuxHasNoApplicationsFolder) {
  const fs::path home = std::getenv("HOME");
  struct FolderCase {
    const char* word;
    std::optional<fs::path> opened;
    const char* line;
  } cases[] = {
      // Announced once the opener has started.
      {"downloads", platform->folder_set.downloads, "Opening your downloads."},
      {"desktop", platform->folder_set.desktop, "Opening your desktop."},
      {"home", home, "Opening your home."},
      {"music", home / "Music", "Opening your music."},
      {"movies", home / "Videos", "Opening your movies."},
      {"documents", home / "Documents", "Opening your documents."},
      {"applications", std::nullopt, kNoApplicationsFolderLine.data()},
      {"garage", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    platform->opened.clear();
    const std::size_t from = transcript(*app).size();
    run_command(*app, cmd::OpenFolder{c.word});
    if (c.opened) {
      ASSERT_EQ(platform->opened.size(), 1u);
      EXPECT_EQ(platform->opened[0], c.opened->string());
      EXPECT_TRUE(fs::path(platform->opened[0]).is_absolute());
    } else {
      EXPECT_TRUE(platform->opened.empty());
    }
    const auto said = said_since(from);
    if (c.line)
      EXPECT_EQ(said, (std::vector<std::string>{c.line}));
    else
      EXPECT_TRUE(said.empty());
  }

  // A folder the desktop will not open is said, not passed over.
  platform->open_answer = err("no handler");
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::OpenFolder{"pictures"});
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"I couldn't open your pictures folder."}));
}

TEST_F(Executor, BusyClassesFollowTheTable) {
  EXPECT_EQ(command_busy_class(cmd::StartActivity{2, 1}), BusyClass::dance);
  EXPECT_EQ(command_busy_class(cmd::StartActivity{1, 0}), BusyClass::none);
  EXPECT_EQ(command_busy_class(cmd::PlayGame{0}), BusyClass::game);
  EXPECT_EQ(command_busy_class(cmd::HideAndSeek{}), BusyClass::game);
  EXPECT_EQ(command_busy_class(cmd::StartWeather{1}), BusyClass::weather);
  EXPECT_EQ(command_busy_class(cmd::RandomEvent{"random"}), BusyClass::visitor);
  EXPECT_EQ(command_busy_class(cmd::FlyAcross{}), BusyClass::trip_or_sport);
  EXPECT_EQ(command_busy_class(cmd::DockPrank{}), BusyClass::toss);
  EXPECT_EQ(command_busy_class(cmd::AddReminder{"x", 60}), BusyClass::none);
  EXPECT_FALSE(busy_class_asks(BusyClass::tool));
  EXPECT_TRUE(busy_class_asks(BusyClass::show));
}

// ---- (b) the busy question ----

TEST_F(Executor, AVideoMeetingAsksWithTheMeetingPrefixAndANewRequestReplacesTheQuestion) {
  app->life_pass.life_in.meeting_a = true;  // a video-meeting application is open
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::PlayGame{1});
  run_command(*app, cmd::HideAndSeek{});
  EXPECT_EQ(said_since(from), (std::vector<std::string>(2, "You're in a meeting. Still want me to do that? (yes or no)")));
  ASSERT_TRUE(side().engine.chat.question && side().engine.chat.question->command);
  EXPECT_EQ(side().engine.chat.question->command->get(), chat::Command(cmd::HideAndSeek{}))
      << "only the newest request can be confirmed";
  // A non-dance activity starts in a meeting without a question.
  run_command(*app, cmd::StartActivity{life::sit, 0});
  EXPECT_EQ(app->life.m.state, MotionState::activity);
}

TEST_F(Executor, AFocusSessionStartedByRequestMakesADanceAskAndAYesDancesWithoutASecondQuestion) {
  type("focus for 25 minutes");
  ASSERT_TRUE(app->tasks.focus_session) << "the chat's focus request started the session";
  set_motion(app->life.m, MotionState::idle);
  app->life.m.quiet.reset();  // the quiet spell's beach would hold the character; the session itself stays

  run_command(*app, cmd::StartActivity{life::dance, 0});
  EXPECT_NE(app->life.m.state, MotionState::activity);
  ASSERT_TRUE(side().engine.chat.question);
  ASSERT_FALSE(transcript(*app).empty());
  EXPECT_EQ(transcript(*app).back().text, "You're in a focus session. Still want me to do that? (yes or no)");

  const std::size_t from = transcript(*app).size();
  type("yes");
  const auto said = said_since(from);
  for (const auto& line : said) EXPECT_EQ(line.find("Still want me"), std::string::npos) << line;
  EXPECT_FALSE(side().engine.chat.question);
  EXPECT_EQ(app->life.m.state, MotionState::activity);
  EXPECT_EQ(app->life.m.kind, life::dance);
}

TEST_F(Executor, InWorkModeThePlayBreakLineFollowsTheRequestsOwnLine) {
  app->block.mode = AppMode::Work;
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::RunConfirmed{chat::BoxedCommand(cmd::StartActivity{life::dance, 1})});
  EXPECT_EQ(app->life.m.kind, life::dance);
  EXPECT_TRUE(said_since(from).empty()) << "a confirmed request adds no play-break line";
  set_motion(app->life.m, MotionState::idle);

  const std::size_t from2 = transcript(*app).size();
  type("dance");
  const auto said = said_since(from2);
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.back(), kPlayBreakLine);
  EXPECT_NE(said[said.size() - 2], kPlayBreakLine) << "the reply comes before the play-break line";
  EXPECT_EQ(app->life.m.kind, life::dance);
  EXPECT_FALSE(side().after_command_line);
}

TEST_F(Executor, APlayfulRequestTakesTheCharacterOffTheDeskAndATaskLeavesItSeated) {
  set_motion(app->life.m, MotionState::at_desk);
  run_command(*app, cmd::AddReminder{"tea", 600});
  EXPECT_EQ(app->life.m.state, MotionState::at_desk);
  run_command(*app, cmd::PlayGame{0});
  EXPECT_EQ(app->life.m.state, MotionState::falling);
  EXPECT_EQ(app->life.m.timer, 0);
}


// "Changing the lights!" comes true, or the character says it did not: the desktop is read again until it shows
// the scheme asked for. A desktop that keeps its scheme, and one without the setting, each get their line.
TEST_F(Executor, TheLightsChangeOrTheCharacterSaysTheyDidNot) {
  struct Case {
    const char* name;
    std::optional<bool> before;
    bool takes_it;  // the desktop shows the scheme asked for
    const char* line;  // said when it does not (nullptr: nothing said)
  };
  const Case cases[] = {
      {"the desktop changes", false, true, nullptr},
      {"the desktop keeps its scheme", false, false, kLightsUnchangedLine},
      {"no colour-scheme setting", std::nullopt, false, kNoLightsSettingLine},
  };
  for (const Case& c : cases) {
    {
      std::lock_guard<std::mutex> lock(platform->m);
      platform->dark = c.before;
    }
    app->app_window->system_dark = c.before;
    const std::size_t from = side().engine.chat.transcript.size();
    run_command(*app, chat::Command(cmd::SetDarkMode{1}));
    if (!c.takes_it) {
      // What gsettings did not change: the reading stays what it was.
      std::lock_guard<std::mutex> lock(platform->m);
      platform->dark = c.before;
    }
    for (int i = 0; i < 400 && app->app_window->lights_check; ++i) {
      frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the reading's thread answers
    }
    EXPECT_FALSE(app->app_window->lights_check) << c.name << ": still checking after the deadline";
    const std::vector<std::string> said = said_since(from);
    if (c.line) {
      EXPECT_NE(std::find(said.begin(), said.end(), c.line), said.end()) << c.name;
    } else {
      EXPECT_TRUE(said.empty()) << c.name << ": " << (said.empty() ? "" : said.back());
    }
  }
}

}  // namespace
}  // namespace zeppik
