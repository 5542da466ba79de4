/*
 * Keeps two things in step with the news feed: which item ids the user has seen, and the kept feed
 * text itself. Both functions work on state the caller owns and return true when it changed.
 */
#include "src/online/state.h"

#include <algorithm>

namespace zeppik::online {

bool open_whats_new(std::optional<std::vector<std::string>>& snapshot, const std::vector<NewsItem>& items,
                    std::vector<std::string>& seen) {
  // An existing snapshot means the page is already open, so later calls leave it and `seen` alone.
  if (snapshot) return false;
  snapshot.emplace();
  bool appended = false;
  for (const NewsItem& item : items) {
    // Searching the growing `seen` also drops an id listed twice.
    if (std::find(seen.begin(), seen.end(), item.id) != seen.end()) continue;
    snapshot->push_back(item.id);
    seen.push_back(item.id);
    appended = true;
  }
  // Drops from the front, where the oldest ids are.
  if (appended && seen.size() > kMaxNewsIds) seen.erase(seen.begin(), seen.end() - static_cast<std::ptrdiff_t>(kMaxNewsIds));
  return appended;
}

bool news_fetch_step(NewsFetch& fetch, std::string& kept, float run_clock, const MakerLink& link) {
  if (!fetch.request) {
    // Zero stands for "not scheduled yet".
    if (fetch.next_fetch == 0) fetch.next_fetch = run_clock + kFirstFetchDelay;
    if (run_clock >= fetch.next_fetch) {
      fetch.next_fetch = run_clock + kFetchEvery;
      fetch.request = web::call_maker_api(web::reply_kind::kNews, "GET", "news", std::nullopt, std::nullopt, link.base,
                                          link.curl);
    }
    return false;
  }
  std::optional<web::MakerReply> reply = fetch.request->try_recv();
  if (!reply) return false;
  fetch.request.reset();
  const auto* news = std::get_if<web::MakerReply::News>(&reply->value);
  if (!news) return false;
  std::optional<std::string> replaced = accept_fetched_news(news->body, kept);
  if (!replaced) return false;
  kept = std::move(*replaced);
  return true;
}

}  // namespace zeppik::online
