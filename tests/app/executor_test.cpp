// The command executor on a whole app over the fake platform: each request reaches its owner and has the owner's
// effect, and the busy question, the desk step and the play-break line come in their order.
#include <gtest/gtest.h>

#include "tests/app/executor_fixture.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;
namespace cmd = chat::cmd;
using executor_test::Case;
using executor_test::Executor;

// A namespace-scope initialiser runs before main, so the environment is registered before any test
// starts. GoogleTest takes ownership of the object, and nothing here may delete it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// ---- (a) every wave-one request through run_command, and a few whose owners are still to come ----

TEST_F(Executor, EachRequestHasItsOwnersEffect) {
  const std::vector<Case>& cases = executor_test::each_request_rows();
  // All rows share this test's one app. The resets at the top of the loop cover only what many
  // rows look at, and the rest is up to each row's setup.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Many rows expect the character to be free, while the row before may have left it falling,
    // flying or in an activity.
    set_motion(app->life.m, MotionState::idle);
    app->say.bubble_line.reset();
    {
      // Each case sees only the tools it starts itself.
      std::lock_guard<std::mutex> lock(platform->m);
      platform->tool_runs.clear();
      platform->tool_starts.clear();
    }
    c.before(*this);
    // The position is taken after the setup, so lines caused by the setup itself are not counted
    // as said by the request.
    const std::size_t from = transcript(*app).size();
    run_command(*app, c.command);
    // The check runs straight after the request with no frame between, which lets rows compare
    // deadlines with the current clock.
    c.check(*this, said_since(from));
  }
}

// Sends one request with several items, then a reset, then an empty list. The smile and the click
// belong to the request as a whole and not to its items.
TEST_F(Executor, ALookChangeAppliesInOrderThenSmilesAndClicks) {
  app->block.sound = true;
  app->block.sound_fx = true;
  // The hair has to start short, or the check that it follows the gender would prove nothing.
  app->block.look.hair_style = HairStyle::Short;
  forget_effects();
  using K = chat::OutfitKind;
  chat::LookChange change;
  // The order is part of the test: the dress is put on first so that the shorts after it have a
  // dress to replace.
  change.items = {{static_cast<uint8_t>(K::Top), chat::kTopDress},
                  {static_cast<uint8_t>(K::Bottoms), static_cast<uint32_t>(BottomKind::Shorts)},
                  {static_cast<uint8_t>(K::Gender), 1},
                  {static_cast<uint8_t>(K::Cape), chat::pack_colour({205, 35, 45})},
                  {static_cast<uint8_t>(K::Jacket), chat::pack_jacket(2, std::nullopt)},
                  {static_cast<uint8_t>(K::Hat), 200}};  // no such hat: changes nothing
  // A copy, taken before the request, since the look is changed in place.
  const Colour jacket_before = app->block.look.jacket_colour;
  run_command(*app, cmd::ChangeLook{change});
  const Look& look = app->block.look;
  EXPECT_EQ(look.top_kind, TopKind::TShirt) << "trousers while wearing the dress bring back the first top";
  EXPECT_EQ(look.bottom_kind, BottomKind::Shorts);
  EXPECT_EQ(look.gender, Gender::Female);
  EXPECT_EQ(look.hair_style, HairStyle::Long) << "the short hair follows the gender";
  // The packed colour carries only red, green and blue, and it comes back fully opaque with an
  // alpha of 255.
  EXPECT_EQ(look.cape, std::optional<Colour>(Colour{205, 35, 45, 255}));
  EXPECT_EQ(look.jacket_kind, JacketKind::Leather);
  EXPECT_EQ(look.jacket_colour, jacket_before) << "a jacket without a colour keeps the colour";
  EXPECT_EQ(look.hat, HatKind::None);
  EXPECT_FLOAT_EQ(app->life.m.smile_until, app->life.m.clock + 1.5f);
  // Six items, one of them without effect, still give a single click.
  EXPECT_EQ(effects(), (std::vector<std::string>{"Tink"}));

  // The reset keeps the gender and the height; an empty list still smiles and clicks (after the 0.08 s gap).
  app->block.look.height = 0.9f;
  change.items = {{static_cast<uint8_t>(K::Reset), 0}};
  run_command(*app, cmd::ChangeLook{change});
  EXPECT_EQ(app->block.look.gender, Gender::Female);
  EXPECT_FLOAT_EQ(app->block.look.height, 0.9f);
  EXPECT_FALSE(app->block.look.cape);
  EXPECT_EQ(app->block.look.jacket_kind, JacketKind::None);
  // One frame of 0.1 s outlasts the 0.08 s gap between clicks. Without it the last request would
  // come at the same moment as the earlier ones and its click would be held back.
  frame(0.1f);
  forget_effects();
  run_command(*app, cmd::ChangeLook{});
  EXPECT_EQ(effects(), (std::vector<std::string>{"Tink"}));
}

// The session lasts 2 s and the loop runs 40 frames of 0.1 s, 4 s in all. The spare 2 s would show
// a closing line that was said again.
TEST_F(Executor, AFocusSessionEndsOnTimeWithItsLineOnce) {
  run_command(*app, cmd::StartFocus{2});
  ASSERT_TRUE(app->tasks.focus_session);
  // Taken after the start, so the reply to the request itself does not count.
  const std::size_t from = transcript(*app).size();
  for (int i = 0; i < 40; ++i) frame(0.1f);
  EXPECT_FALSE(app->tasks.focus_session);
  EXPECT_EQ(said_since(from), (std::vector<std::string>{std::string(kFocusDoneLine)}));
}

TEST_F(Executor, TheCloseWeaponIsSavedAtOnceAndSaid) {
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::SetCloseWeapon{1});
  EXPECT_EQ(app->block.sharp_weapon, SharpWeapon::Slingshot);
  // No frame runs between the request and this look at the file, so a save left to a later pass
  // would not be there yet.
  ASSERT_TRUE(fs::exists(memory_file())) << "written without waiting for the save timer";
  EXPECT_NE(testing::read_file(memory_file()).find("sharp_weapon = slingshot\n"), std::string::npos);
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"From now on, it's the slingshot for closing windows."}));

  // An index outside the known weapons must leave the earlier choice in place, not fall back to a
  // default.
  run_command(*app, cmd::SetCloseWeapon{7});
  EXPECT_EQ(app->block.sharp_weapon, SharpWeapon::Slingshot) << "no such weapon";
}

TEST_F(Executor, FoldersOpenAsAbsolutePathsAndLinuxHasNoApplicationsFolder) {
  const fs::path home = std::getenv("HOME");
  // An empty path means nothing may be opened, and a null line means nothing may be said. The two
  // are independent: the applications folder opens nothing but gets a line, while an unknown word
  // gets neither.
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
    // Cleared for each word, so that exactly one entry belongs to this request.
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
  // The refusing answer set above stays in force, which is why this part comes after the table.
  const std::size_t from = transcript(*app).size();
  run_command(*app, cmd::OpenFolder{"pictures"});
  EXPECT_EQ(said_since(from), (std::vector<std::string>{"I couldn't open your pictures folder."}));
}

// The class depends on the request's values as well as its type: two StartActivity requests with
// different kinds land in different classes.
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
  // Having a class is not enough to raise the busy question; some classes, such as this one, never
  // ask.
  EXPECT_FALSE(busy_class_asks(BusyClass::tool));
  EXPECT_TRUE(busy_class_asks(BusyClass::show));
}

}  // namespace
}  // namespace zeppik
