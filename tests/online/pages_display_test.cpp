// The Account page in its states, What's new with items and empty, and the Feedback pane, drawn in the app
// window under a private Xvfb; the screenshots are kept in the build folder to look at.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/shell.h"
#include "src/chat/state.h"
#include "src/ui/account_page.h"
#include "src/ui/app_window.h"
#include "src/ui/feedback_pane.h"
#include "src/ui/help_page.h"
#include "src/ui/settings_page.h"
#include "src/ui/update_strip.h"
#include "src/ui/whats_new_page.h"
#include "support/app_window_run.h"
#include "support/xvfb.h"

namespace zeppik {
namespace {

using Xvfb = testing_support::XvfbEnvironment;
// Registered while globals are set up, before any test runs. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

// The app window alone, as a PNG, with the X tool `import`.
bool screenshot(const std::string& path) {
  // Captures the root window of the private display and cuts out its top left corner.
  return testing_support::run_tool(
      {"import", "-display", Xvfb::display_, "-window", "root", "-crop", "520x600+0+0", path});
}

// One state to draw: set_up runs once when the scene begins, and name becomes part of the file
// name, so it has to be unique.
struct Scene {
  const char* name;
  std::uint8_t page;
  std::function<void()> set_up;
};

class PagesApp : public App {
 public:
  explicit PagesApp(std::vector<std::string>* shots) : shots_(shots) {
    block_ = default_persistent_block();
    block_.companion = "Zeppik";
    using online::NewsItem;
    // Three shapes of item: with a link, with a body only, and with a title only.
    items_ = {NewsItem{"n1", "Zeppik learned to skate", "Say \"skate\" and watch. Works on any window edge.",
                       online::NewsAction{"Read more", "https://example.com/skate"}, 1765000000, online::NewsKind::news},
              NewsItem{"p1", "Confetti plugin", "Throws confetti when you finish a to-do.", std::nullopt, 1764000000,
                       online::NewsKind::plugin},
              NewsItem{"t1", "Tip: drag me onto a window", "", std::nullopt, 1763000000, online::NewsKind::tip}};
    // The tip is left out, so the page gets items inside the snapshot and one outside it.
    snapshot_ = {"n1", "p1"};
    // The scenes share the members below and run in this order, each changing only what differs
    // from the one before. A scene added, moved or removed can therefore change the pictures after
    // it.
    scenes_ = {
        {"account_signup", ui::kAccountPage, [] {}},
        {"account_signup_errors", ui::kAccountPage,
         [this] {
           page_.name = "Ana";
           page_.email = "ana@";
           page_.password = "short";
           page_.show_field_errors = true;
           page_.notice = "That email already has a Zeppik account. Log in instead?";
           page_.notice_ok = false;
         }},
        // Create account pressed: the button says so and turns, then the answer's error is scrolled into view.
        {"account_signup_busy", ui::kAccountPage,
         [this] {
           page_ = online::AccountPageState{};
           page_.name = "Ana Lee";
           page_.email = "ana@example.com";
           page_.password = page_.confirm = "a long password";
           busy_ = true;
         }},
        {"account_signup_offline", ui::kAccountPage,
         [this] {
           // Name and email stay as the busy scene left them; only the two passwords are emptied.
           busy_ = false;
           page_.password.clear();
           page_.confirm.clear();
           page_.notice = "Couldn't reach the Zeppik server. Check your internet connection and try again.";
           page_.notice_ok = false;
         }},
        {"account_login_busy", ui::kAccountPage,
         [this] {
           page_ = online::AccountPageState{};
           page_.mode = online::AccountMode::LogIn;
           page_.email = "ana@example.com";
           page_.password = "secret password";
           busy_ = true;
         }},
        {"account_logged_in", ui::kAccountPage,
         [this] {
           busy_ = false;
           page_ = online::AccountPageState{};
           page_.notice = "You're signed up! We've emailed you a code to confirm your address.";
           page_.notice_ok = true;
           kept_ = Account{"acc_1", "Ana Lee", "ana@example.com", false};
           run_only_ = true;
         }},
        {"account_confirmed_delete", ui::kAccountPage,
         [this] {
           run_only_ = false;
           // Relies on the account set by the scene before. Run earlier, kept_ would be empty and
           // this access undefined.
           kept_->verified = true;
           page_ = online::AccountPageState{};
           page_.change_form = online::ChangeForm::DeleteAccount;
           page_.notice = "Your email is confirmed.";
           page_.notice_ok = true;
         }},
        {"account_change_email_dark", ui::kAccountPage,
         [this] {
           // The dark look stays on until a later scene switches it back.
           block_.appearance = Appearance::Dark;
           page_ = online::AccountPageState{};
           page_.change_form = online::ChangeForm::ChangeEmail;
           page_.new_email = "ana@example.com";
         }},
        {"whats_new", ui::kWhatsNewPage, [this] { block_.appearance = Appearance::Light; }},
        {"whats_new_dark", ui::kWhatsNewPage, [this] { block_.appearance = Appearance::Dark; }},
        {"whats_new_empty", ui::kWhatsNewPage,
         [this] {
           block_.appearance = Appearance::Light;
           // The items are gone for the rest of the run, so scenes that need them must come
           // earlier.
           items_.clear();
         }},
        {"feedback", ui::kHelpPage,
         [this] {
           // The Help page opens on the right pane because help_pane_ starts at 1; the next Help
           // scenes switch it to 0.
           feedback_.tried = true;
           feedback_.email = "not an address";
           feedback_.notice = "You've been logged out. Log in to use it here.";
         }},
        {"feedback_sent", ui::kHelpPage,
         [this] {
           feedback_ = online::FeedbackForm{};
           feedback_.kind = online::FeedbackKind::suggestion;
           feedback_.notice = "Thank you! Your message is on its way to the Zeppik team.";
           feedback_.notice_good = true;
         }},
        {"help_start", ui::kHelpPage,
         [this] {
           help_pane_ = 0;
           search_.clear();
         }},
        {"help_vault", ui::kHelpPage,
         [this] {
           help_pane_ = 0;
           search_ = "log me into";
         }},
        {"settings_updates", ui::kSettingsPage,
         [this] {
           help_pane_ = 1;
           search_.clear();
         }},
        {"update_strip", ui::kChatPage, [this] { update_version_ = "1.0.111"; }},
        {"update_strip_dark", ui::kChatPage, [this] { block_.appearance = Appearance::Dark; }},
        {"settings_update_card", ui::kSettingsPage, [this] { block_.appearance = Appearance::Light; }},
    };
  }

  void ui_pass(Context& ctx, Frame&) override {
    ++pass_;
    // Each scene lasts 20 passes. As pass_ is raised first, the first scene has passes 1 to 19 and
    // the second 20 to 39. Its set_up runs at pass 21, so pass 20 still draws the old state. With
    // 19 scenes, pass 380 gives index 19 and closes the window.
    const std::size_t scene = static_cast<std::size_t>(pass_ / 20);
    if (scene >= scenes_.size()) {
      send_window_command(ctx, kRootViewportId, ViewportCommand::close());
      return;
    }
    if (pass_ % 20 == 1) {
      scenes_[scene].set_up();
      page_number_ = scenes_[scene].page;
    }
    // Built anew in each pass; what has to last from one pass to the next lives in the members.
    ui::AppWindowModel m{block_, engine_, page_number_, open_, up_, had_input_, strip_hidden_, reset_, clock_};
    m.run_clock = static_cast<float>(ctx.time());
    m.unread_news = 2;
    m.signed_in = kept_.has_value();
    m.pages[ui::kAccountPage] = [&](ui::Ui& ui) {
      // A null account is the logged out state.
      ui::AccountPageModel pm{page_, kept_ ? &*kept_ : nullptr, busy_, run_only_};
      (void)ui::show_account_page(ui, pm);
    };
    m.pages[ui::kWhatsNewPage] = [&](ui::Ui& ui) { (void)ui::show_whats_new_page(ui, items_, snapshot_); };
    ui::HelpModel help{search_, pane_, block_.look, "1.0.110"};
    // Set again in each pass, so whatever the page does to pane_ does not carry over and the scene
    // keeps its pane.
    pane_ = help_pane_;
    help.feedback = [&](ui::Ui& ui) {
      ui::FeedbackPaneModel fm{feedback_, kept_.has_value()};
      (void)ui::show_feedback_pane(ui, fm);
    };
    m.pages[ui::kHelpPage] = [&](ui::Ui& ui) { (void)ui::show_help_page(ui, help); };
    // Empty until the update_strip scene sets it, and never cleared after that, so the last three
    // scenes show the update and the ones before do not.
    if (update_version_) {
      m.update_ready_version = update_version_;
      m.update_strip_body = [this](ui::Ui& ui) { (void)ui::update_strip_body(ui, *update_version_, 10, true); };
    }
    // The page callbacks capture help and settings, which are locals, by reference. They are good
    // only until this pass returns, so the window must be shown before then.
    ui::SettingsModel settings{block_, settings_sub_, {}, "", "1.0.110"};
    settings.update_version = update_version_;
    m.pages[ui::kSettingsPage] = [&](ui::Ui& ui) { (void)ui::show_settings_page(ui, settings); };
    (void)ui::show_app_window_viewport(ctx, m);
    // Taken 17 passes after set_up, to give the window time to draw the new state and settle. It
    // has to stay below 20, or the scene would be over.
    if (pass_ % 20 == 18) {
      const std::string path = std::string(ZEPPIK_SHOT_DIR) + "/online_" + scenes_[scene].name + ".png";
      // A failed screenshot is just left out of the list; the test notices it by the count.
      if (screenshot(path)) shots_->push_back(path);
    }
    // The scenes move on by counting passes and no input arrives here, so each pass has to ask for
    // the next.
    ctx.request_repaint();
  }

 private:
  // Belongs to the test, which must keep it alive until the app has finished.
  std::vector<std::string>* shots_;
  PersistentBlock block_;
  chat::ChatEngineState engine_;
  // The clock stands still, so dates look the same in every run. It equals the date of the first
  // item; the others are 1,000,000 and 2,000,000 seconds older, about 11.6 and 23 days.
  FixedWallClock clock_{1'765'000'000};
  std::uint8_t page_number_ = ui::kAccountPage;
  bool open_ = true, up_ = false, had_input_ = false, strip_hidden_ = false, reset_ = false;
  int pass_ = 0;
  online::AccountPageState page_;
  std::optional<Account> kept_;
  bool busy_ = false, run_only_ = false;
  std::vector<online::NewsItem> items_;
  std::vector<std::string> snapshot_;
  online::FeedbackForm feedback_;
  std::string search_;
  std::uint8_t pane_ = 1;
  std::uint8_t help_pane_ = 1;  // the Help page's pane the scene shows
  std::uint8_t settings_sub_ = 0;
  std::optional<std::string> update_version_;
  std::vector<Scene> scenes_;
};

TEST(OnlinePagesDisplay, RendersEveryState) {
  if (Xvfb::display_.empty()) GTEST_SKIP() << "no Xvfb";
  std::vector<std::string> shots;
  const RunResult r =
      testing_support::run_app_window(Vec2{860, 580}, [&] { return std::unique_ptr<App>(new PagesApp(&shots)); });
  ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "refused");
  // One screenshot per scene, so this number has to change whenever a scene is added or removed.
  EXPECT_EQ(shots.size(), 19u);
  // A picture of a few bytes would mean the tool wrote a file without real content; a missing file
  // makes file_size throw, which fails the test too.
  for (const auto& s : shots) EXPECT_GT(std::filesystem::file_size(s), 1000u) << s;
}

}  // namespace
}  // namespace zeppik
