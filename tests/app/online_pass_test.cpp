// The online services through real passes: the signed feed fetched from a maker server on 127.0.0.1 and kept,
// its unread count for the tray menu and Home, and the news the character announces (by paper airplane, or at once
// into the chat when motion is to be calm).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "online/news_signer.h"
#include "src/app/acts_pass.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/desktop_pass.h"
#include "src/desktop/tray_menu.h"
#include "src/app/online_pass.h"
#include "src/app/online_ops.h"
#include "src/web/transport.h"
#include "tests/app/app_fixture.h"
#include "web/loopback_server.h"
#include "src/online/state.h"

namespace zeppik {
namespace {

const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// The maker server on 127.0.0.1 started, and a silent app over the fake desktop that reaches it through curl.
void start_on(testing::AppFixture& f, web::testing::LoopbackServer& server) {
  server.start();
  ::setenv("ZEPPIK_MAKER_API", server.base().c_str(), 1);
  f.platform->real_tools = {web::kCurlProgram};
  f.app = build_app_state(f.platform, f.host.wall, f.host.mono);
  f.app->block.voice = false;
  f.app->block.sound = false;
}

struct OnlinePassFixture : testing::AppFixture {
  web::testing::LoopbackServer server;
  EVP_PKEY* key = online::testing::load_private_key(ZEPPIK_NEWS_TEST_KEY_PEM);
  std::string payload = "zeppik-news-v1\nchecked=3\n" +
                        online::testing::item_line("skate-1", "news", 1765000000, "Zeppik learned to skate");

  OnlinePassFixture() {
    server.server().Get("/zeppik/v1/news", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"payload\":" + web::json_string(payload) + ",\"signature\":\"" +
                          online::testing::sign_payload(key, payload) + "\"}",
                      "application/json");
    });
    start_on(*this, server);
  }
  ~OnlinePassFixture() override {
    ::unsetenv("ZEPPIK_MAKER_API");
    EVP_PKEY_free(key);
  }
  bool said_in_chat(std::string_view line) {
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 0 && l.text == line) return true;
    return false;
  }
  std::string memory_text() {
    std::ifstream f(memory_file());
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(OnlinePassFixture, FetchedKeptCountedAndAnnouncedOnce) {
  ASSERT_NE(key, nullptr);
  app->block.motion = MotionChoice::Calm;  // the news is said at once, into the chat
  for (int i = 0; i < 400 && app->block.news.empty(); ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(app->block.news.empty()) << "the signed feed was not kept";
  EXPECT_NE(memory_text().find("news = "), std::string::npos);  // saved at once
  ASSERT_EQ(current_news(*app).size(), 1u);
  const std::string line = "A note! \"Zeppik learned to skate\" Something new! Open my chat window: it's in What's new, on Home.";
  for (int i = 0; i < 600 && !said_in_chat(line); ++i) frame(0.05f);
  EXPECT_TRUE(said_in_chat(line));
  EXPECT_EQ(app->block.news_flown, (std::vector<std::string>{"skate-1"}));
  EXPECT_EQ(unread_news(*app), 1u);  // announced, but What's new has not shown it yet
  EXPECT_FALSE(store_fetched_news(*app));  // once only
}

TEST_F(OnlinePassFixture, APaperAirplaneBringsTheNews) {
  payload = "zeppik-news-v1\nchecked=4\n" + online::testing::item_line("kite-2", "tip", 0, "Kites");
  app->block.motion = MotionChoice::Lively;
  for (int i = 0; i < 400 && app->block.news.empty(); ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(app->block.news.empty());
  bool flew = false;
  for (int i = 0; i < 600 && !flew; ++i) {
    frame(0.05f);
    flew = app->acts->visitor.phase != -1 && app->acts->visitor.kind == 2 && app->acts->carried_note.has_value();
  }
  ASSERT_TRUE(flew);
  EXPECT_EQ(*app->acts->carried_note, "\"Kites\" Something new! Open my chat window: it's in What's new, on Home.");
}

TEST_F(OnlinePassFixture, TheUpdateRowIsThereWithItsVersionText) {
  // The maker's server is asked for new versions: the menu's item is there, enabled, with its version text; What's
  // new is there too, with the unread count.
  const desktop::MenuFeatures f = available_menu_features(*app);
  EXPECT_TRUE(f.updater);
  const desktop::TrayMenu menu = desktop::build_tray_menu(f, true, 0, false);
  bool update_row = false, news_row = false;
  for (const auto& r : menu.rows) {
    if (r.role == desktop::RowRole::update) {
      update_row = true;
      EXPECT_EQ(r.label, "Check for Updates\u2026  (version 1.0.110)");
      EXPECT_TRUE(r.enabled);
    }
    news_row |= r.role == desktop::RowRole::news;
  }
  EXPECT_TRUE(update_row);
  EXPECT_TRUE(news_row);
  EXPECT_EQ(menu_inputs(*app).unread_news, 0u);
}

// The version check against a maker server on 127.0.0.1: the first check on the first frames finds a newer
// release and announces it once (line, sign, tray row, strip); "install" opens its page; a later answer without a
// newer release takes the announcement back; a check the user asks for says how it went.
struct UpdateCheckFixture : testing::AppFixture {
  web::testing::LoopbackServer server;
  std::string answer = "{\"version\":\"1.0.111\",\"page\":\"https://quorvane.com/zeppik/1.0.111\"}";
  int asked = 0;
  std::mutex m;
  UpdateCheckFixture() {
    server.server().Get("/zeppik/v1/version", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(m);
      ++asked;
      res.set_content(answer, "application/json");
    });
    start_on(*this, server);
  }
  ~UpdateCheckFixture() override { ::unsetenv("ZEPPIK_MAKER_API"); }
  int said_count(std::string_view line) {
    int n = 0;
    for (const auto& l : app->chat_side->engine.chat.transcript)
      if (l.who == 0 && l.text == line) ++n;
    return n;
  }
  template <typename Done>
  bool frames_until(Done done) {
    for (int i = 0; i < 400; ++i) {
      if (done()) return true;
      frame(0.05f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }
  std::string update_row_label() {
    for (const auto& r : app->desktop->menu->rows)
      if (r.role == desktop::RowRole::update) return r.label;
    return "";
  }
};

TEST_F(UpdateCheckFixture, ANewerReleaseIsAnnouncedOnceOpenedAndTakenBack) {
  // The tray menu as the desktop pass builds it.
  app->desktop->menu = desktop::build_tray_menu(available_menu_features(*app), true, 0, false);
  const std::string ready = "A new version of me is ready: Zeppik 1.0.111! Click Update now at the top of my window.";
  ASSERT_TRUE(frames_until([&] { return said_count(ready) == 1; }));
  ASSERT_TRUE(announced_release(*app));
  EXPECT_EQ(update_row_label(), "Update to Zeppik 1.0.111\u2026  (you have 1.0.110)");
  EXPECT_EQ(app->chat_side->engine.reminders.waiting_sign_text.value_or(app->tasks.held_sign_text.value_or("")),
            "Update ready!");
  // The same release again (a check the user asked for) is not announced again, but told.
  check_or_install_update(*app);  // with a release announced: its page opens
  ASSERT_TRUE(frames_until([&] {
    std::lock_guard<std::mutex> lock(platform->m);
    return !platform->opened.empty();
  }));
  {
    std::lock_guard<std::mutex> lock(platform->m);
    EXPECT_EQ(platform->opened.back(), "https://quorvane.com/zeppik/1.0.111");
  }
  // The server no longer offers anything newer: the next check takes the announcement back.
  {
    std::lock_guard<std::mutex> lock(m);
    answer = "{\"version\":\"1.0.110\",\"page\":\"https://quorvane.com/zeppik/1.0.110\"}";
  }
  app->online->updates.next_check = 0;
  ASSERT_TRUE(frames_until([&] { return !announced_release(*app); }));
  EXPECT_EQ(update_row_label(), "Check for Updates\u2026  (version 1.0.110)");
  EXPECT_EQ(said_count(ready), 1);
  // Asked by the user now: up to date, and said so.
  check_or_install_update(*app);
  ASSERT_TRUE(frames_until([&] { return said_count("You're up to date: Zeppik 1.0.110 is the newest version.") == 1; }));
  // A broken answer told to the user who asked.
  {
    std::lock_guard<std::mutex> lock(m);
    answer = "<html>maintenance</html>";
  }
  check_or_install_update(*app);
  ASSERT_TRUE(frames_until([&] { return said_count(std::string(online::kCheckFailedLine)) == 1; }));
}

TEST_F(UpdateCheckFixture, WithAutomaticChecksOffOnlyTheUsersCheckAsks) {
  app->block.update_checks = false;
  for (int i = 0; i < 60; ++i) {
    frame(0.05f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  {
    std::lock_guard<std::mutex> lock(m);
    EXPECT_EQ(asked, 0);
  }
  check_or_install_update(*app);
  ASSERT_TRUE(frames_until([&] { return announced_release(*app).has_value(); }));
  std::lock_guard<std::mutex> lock(m);
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace zeppik
