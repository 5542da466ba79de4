#pragma once
// The online services' part of the app state: the account and its page, the feedback form, the news fetch and
// the What's new page's snapshot. Nothing here is saved; the kept account and feed live in the persistent block.
#include <optional>
#include <string>
#include <vector>

#include "src/online/account.h"
#include "src/online/news.h"
#include "src/online/updates.h"

namespace zeppik::online {

struct OnlineState {
  AccountSide account;
  NewsFetch news;
  mutable NewsCheckCache news_cache;  // the check of the kept feed, redone only when it changes
  // The ids that were unseen when the What's new page was opened; none while it is not shown.
  std::optional<std::vector<std::string>> unread_snapshot;
  bool linked = false;  // the link (address, curl, secret store) is set up
  // Updates: the check, the release announced last (the strip and the settings card show while it is set) and when,
  // and a check the user asked for.
  UpdateCheck updates;
  std::optional<Release> announced;
  float announced_at = 0;
  bool update_check_asked = false;
};

// Opening What's new: the snapshot of unseen ids, and every listed id appended to `seen` (the last 60 kept).
// True when `seen` changed (the state file is then saved).
bool open_whats_new(std::optional<std::vector<std::string>>& snapshot, const std::vector<NewsItem>& items,
                    std::vector<std::string>& seen);

// The news step of the pass: starts the hourly fetch, takes its answer; true when the kept feed was replaced.
bool news_fetch_step(NewsFetch& fetch, std::string& kept, float run_clock, const MakerLink& link);

}  // namespace zeppik::online
