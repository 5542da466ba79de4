#pragma once
// The online services in the program: the account replies, the news fetch and the feedback answer in the pass;
// the Account, What's new and Feedback pages of the app window; the news the character announces.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/online/news.h"
#include "src/online/updates.h"

namespace zeppik {

struct AppState;

namespace ui {
struct AppWindowModel;
struct HelpModel;
}  // namespace ui

// The account replies, then the news step, then the feedback answer (once per frame, never waiting).
void account_news_feedback_step(AppState& app);

// The update check and its announcement (once per frame, never waiting): a newer release is said, held up on the
// sign and put in the tray row; when none is found any more it is taken back.
void updates_step(AppState& app);
// The tray row and the settings' buttons: with a release announced, its page opens ("install"); otherwise a check
// starts and how it went is said.
void check_or_install_update(AppState& app);
// The release announced, if any.
std::optional<online::Release> announced_release(const AppState& app);

// The checked items of the kept feed, and how many of them What's new has not shown.
std::vector<online::NewsItem> current_news(const AppState& app);
std::size_t unread_news(const AppState& app);
// The next item to announce, recorded as announced (the state file is saved); its spoken line.
std::optional<std::string> store_fetched_news(AppState& app);

// The online pages for one frame of the app window, and what they asked for, carried out after it.
struct OnlinePagesOut;
class OnlinePages {
 public:
  OnlinePages(AppState& app, ui::AppWindowModel& m, ui::HelpModel& help);
  ~OnlinePages();
  OnlinePages(const OnlinePages&) = delete;
  OnlinePages& operator=(const OnlinePages&) = delete;
  // After the window was drawn; `left_whats_new`: another page was shown.
  void carry_out(bool left_whats_new);

 private:
  AppState& app_;
  std::unique_ptr<OnlinePagesOut> out_;
};

}  // namespace zeppik
