// The app window's requests carried out on the app through real passes: a typed reminder with its reply and card
// (and where the card is drawn), taking the card back, saving now, a line to say; the fonts it needs baked; the
// desktop's colour scheme read off the interface thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/app_window_pass.h"
#include "src/app/chat_side.h"
#include "src/app/crash_log.h"
#include "src/ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "src/ui/theme.h"
#include "src/app/ui_pass.h"
#include "tests/app/app_fixture.h"
#include "tests/app/fake_host.h"
#include "tests/support/temp_dir.h"
#include "src/app/levels_state.h"
#include "src/app/say.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

// The registration runs while globals are initialised, before the tests start, so the private home
// is in place for the first of them. GoogleTest owns the environment and deletes it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// A whole app that has run one pass. The tests fill in the requests the window would hand back and
// carry them out directly, then run passes for whatever happens later: the reply, the card and the
// timed save.
struct AppWindowFixture : testing::AppFixture {
  AppWindowFixture() {
    // The app starts from the host's own clocks, so the time the passes add is counted from the
    // same moment.
    app = build_app_state(platform, host.wall, host.mono);
    // Silent: no speech tool and no sounds are started by the tests.
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
    frame();
  }
  // A missing file reads as empty text, so a check that something was not saved also holds before
  // the first save.
  std::string memory_text() const { return fs::exists(memory_file()) ? testing::read_file(memory_file()) : ""; }
  chat::ChatState& chat() { return app->chat_side->engine.chat; }
  // What the window hands back when the user typed `text` and pressed Return.
  void send(const std::string& text) {
    // The request carries only the fact that Return was pressed. The text itself is taken from the
    // chat's input field, so it must be there first.
    chat().input = text;
    ui::AppWindowRequests r;
    r.send_message = true;
    carry_out_app_window_requests(*app, r);
  }
  void reply_arrives() {
    // At most 40 passes of 0.1 s, which gives the reply 4 s to come. The assertion below leaves
    // only this helper when it fails; the calling test goes on.
    for (int i = 0; i < 40 && chat().pending_reply; ++i) frame(0.1f);
    ASSERT_FALSE(chat().pending_reply);
    frame();  // the next pass keeps the saved reminders in step and the save check writes them
  }
};

TEST_F(AppWindowFixture, ATypedReminderGetsItsReplyThenItsCardAndIsSavedAtOnce) {
  send("remind me to stretch in 20 minutes");
  ASSERT_FALSE(chat().transcript.empty());
  EXPECT_EQ(chat().transcript.back().who, 1u);
  EXPECT_EQ(chat().transcript.back().text, "remind me to stretch in 20 minutes");
  // There are two transcripts, the chat's own and the core one that other parts of the app read,
  // and a typed line must reach both.
  EXPECT_EQ(transcript(*app).back().who, 1) << "the user's line joins the core transcript";
  EXPECT_TRUE(chat().input.empty());
  ASSERT_TRUE(chat().pending_reply) << "the typing dots show while the reply is pending";

  reply_arrives();
  ASSERT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u);
  ASSERT_EQ(chat().cards.size(), 1u);
  EXPECT_EQ(chat().cards[0].title, "Reminder scheduled");
  EXPECT_NE(memory_text().find("|plain|Time to stretch!"), std::string::npos) << memory_text();

  // The page draws the card below the reply that announced it, as the last row.
  const auto rows = ui::plan_transcript(chat().transcript, chat().cards);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.back().kind, ui::TranscriptRow::Kind::Card);
  const ui::TranscriptRow& before = rows[rows.size() - 2];
  ASSERT_EQ(before.kind, ui::TranscriptRow::Kind::Line);
  // The card's neighbour must be the newest transcript line. A card placed by its time alone could
  // land above the reply, since both arise from the same message.
  EXPECT_EQ(before.index, chat().transcript.size() - 1);
  EXPECT_EQ(chat().transcript[before.index].who, 0u);
  EXPECT_NE(chat().transcript[before.index].text.find("20 minutes"), std::string::npos);
}

// Codes typed into the chat are secrets: nothing of their values reaches memory.txt, the transcript shown back or
// the crash log, while the ordinary note typed after them is kept.
TEST_F(AppWindowFixture, CodesTypedIntoTheChatAreKeptNowhere) {
  // Each pair holds the message as typed and the part of it that must not turn up later.
  const std::pair<const char*, const char*> secrets[] = {
      {"note that the code is 4417", "4417"},
      {"remember that the door code is 8812", "8812"},
      {"note: passcode 2291", "2291"},
      {"remember my pin code is 0007", "0007"},
      {"note that the combination is 12-34-56", "12-34-56"},
  };
  // Waiting for each reply before sending the next keeps the messages apart, so each one goes
  // through the whole path from input to save.
  for (const auto& [message, value] : secrets) {
    send(message);
    reply_arrives();
  }
  send("note that the milk is out");
  reply_arrives();
  const std::string memory = memory_text();
  // The ordinary note shows that notes do reach the file. Without it, the searches below would
  // also succeed on a file that was never written.
  ASSERT_NE(memory.find("the milk is out"), std::string::npos) << memory;
  const fs::path crash = fs::path(crash_log_folder()) / "crash.log";
  // With no crash log there is nothing to leak into, so its absence counts as empty text.
  const std::string crash_text = fs::exists(crash) ? testing::read_file(crash) : "";
  for (const auto& [message, value] : secrets) {
    EXPECT_EQ(memory.find(value), std::string::npos) << message;
    EXPECT_EQ(crash_text.find(value), std::string::npos) << message;
    for (const auto& line : chat().transcript) EXPECT_EQ(line.text.find(value), std::string::npos) << message;
  }
}

TEST_F(AppWindowFixture, TakingTheCardBackCancelsTheReminderAndAStaleIndexIsIgnored) {
  send("remind me to stretch in 20 minutes");
  reply_arrives();
  ASSERT_EQ(chat().cards.size(), 1u);

  ui::AppWindowRequests stale;
  // Only card 0 exists, so index 5 stands for a request made from a list that has since changed.
  // It must leave the reminder and the card's undo as they are.
  stale.take_back = 5;
  carry_out_app_window_requests(*app, stale);
  EXPECT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u);
  EXPECT_TRUE(chat().cards[0].undo.has_value());

  ui::AppWindowRequests back;
  back.take_back = 0;
  carry_out_app_window_requests(*app, back);
  // The reminder leaves the list within the call itself, while the file follows only through the
  // passes further down.
  EXPECT_TRUE(app->chat_side->engine.reminders.reminders.empty());
  EXPECT_EQ(chat().cards[0].state, 7);
  EXPECT_EQ(chat().cards[0].title, ui::taken_back_title("Reminder scheduled"));
  EXPECT_FALSE(chat().cards[0].undo.has_value()) << "a card is taken back once";
  frame();
  frame();
  EXPECT_EQ(memory_text().find("|plain|Time to stretch!"), std::string::npos) << "the cancelled reminder leaves memory.txt";
}

TEST_F(AppWindowFixture, SaveNowWritesAChangeTheTimedCheckWouldStillWaitFor) {
  frame();
  // The name is changed straight in the settings, with no request to save, so only the timed check
  // would notice it.
  app->block.companion = "Pip";
  frame();
  EXPECT_EQ(memory_text().find("Pip"), std::string::npos) << "a setting waits for the 15-second check";
  ui::AppWindowRequests r;
  r.save_now = true;
  carry_out_app_window_requests(*app, r);
  // No pass runs between the request and this check, so the file must have been written inside the
  // call.
  EXPECT_NE(memory_text().find("Pip"), std::string::npos);
}

TEST_F(AppWindowFixture, ALineToSayGoesToTheBubbleAndTheTranscript) {
  ui::AppWindowRequests r;
  r.say = "Copied your tasks and notes!";
  carry_out_app_window_requests(*app, r);
  // The bubble line is optional, so it is checked before it is read.
  ASSERT_TRUE(app->say.bubble_line);
  EXPECT_EQ(*app->say.bubble_line, "Copied your tasks and notes!");
  EXPECT_EQ(chat().transcript.back().text, "Copied your tasks and notes!");
}

TEST_F(AppWindowFixture, WithoutTheShellThePassDeclaresNoAppWindow) {
  ASSERT_TRUE(app->app_window->open) << "the app window is open at start";
  // The fixture has already run a pass, so the list holds what that pass declared. The open flag
  // alone does not put the window there.
  for (const auto& w : app->levels->declared_windows) EXPECT_NE(w.id, ui::app_window_id());
}

TEST(AppWindowFonts, EveryAppWindowFontIsAddedOnceAndTheOthersStay) {
  std::vector<FontRequest> fonts{{14, false}, {40, true}};
  // The second call must find the fonts of the first one and add nothing; the counts below would
  // be 2 otherwise.
  add_app_window_fonts(fonts);
  add_app_window_fonts(fonts);
  for (const FontRequest& f : ui::app_window_fonts())
    EXPECT_EQ(std::count(fonts.begin(), fonts.end(), f), 1) << f.size << (f.bold ? " bold" : "");
  EXPECT_EQ(std::count(fonts.begin(), fonts.end(), FontRequest{40, true}), 1);
}

TEST_F(AppWindowFixture, TheColourSchemeIsReadOnItsOwnThreadEveryFiveSeconds) {
  platform->dark = true;
  // With no value, a reading time long past and no reading under way, the next refresh has to
  // start a new one.
  app->app_window->system_dark.reset();
  app->app_window->system_dark_read_at = -100;
  app->app_window->system_dark_reading.reset();
  // The first refresh starts the reading on another thread, and later ones pick up its answer once
  // it is there. The loop polls up to 200 times with 5 ms between, so it gives up after about a
  // second.
  auto settle = [&] {
    refresh_system_dark(*app);
    for (int i = 0; i < 200 && app->app_window->system_dark_reading; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      refresh_system_dark(*app);
    }
    ASSERT_FALSE(app->app_window->system_dark_reading);
  };
  settle();
  EXPECT_EQ(app->app_window->system_dark, std::optional<bool>(true));

  platform->dark = std::nullopt;  // the desktop stops saying
  app->life.m.clock += 4;
  refresh_system_dark(*app);
  EXPECT_FALSE(app->app_window->system_dark_reading) << "no new reading within 5 s";
  EXPECT_EQ(app->app_window->system_dark, std::optional<bool>(true));
  // 4 s and 1.5 s make 5.5 s since the last reading, so this refresh starts the next one.
  app->life.m.clock += 1.5f;
  refresh_system_dark(*app);
  EXPECT_TRUE(app->app_window->system_dark_reading);
  settle();
  // A desktop that gives no answer clears the old value; the earlier dark setting must not linger.
  EXPECT_EQ(app->app_window->system_dark, std::nullopt);
}

}  // namespace
}  // namespace zeppik
