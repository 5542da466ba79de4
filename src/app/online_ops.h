#pragma once
// What the online services offer the other passes: the update check or install, the release announced, the news
// and how much of it is unread, the next item to announce, and the online pages of the app window.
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
