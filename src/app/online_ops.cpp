/*
 * Answers the other passes' questions about the announced release and the news, working from the
 * kept feed and its cache in the online state.
 */
#include "src/app/online_ops.h"

#include "src/app/app_state.h"
#include "src/app/state_file_hooks.h"
#include "src/online/state.h"

namespace zeppik {

std::optional<online::Release> announced_release(const AppState& app) { return app.online->announced; }

std::vector<online::NewsItem> current_news(const AppState& app) {
  return online::news_items(app.block.news, app.online->news_cache);
}

std::size_t unread_news(const AppState& app) { return online::unread_news_count(current_news(app), app.block.news_seen); }

std::optional<std::string> store_fetched_news(AppState& app) {
  const std::optional<online::NewsItem> item =
      online::next_news_to_announce(current_news(app), app.block.news_seen, app.block.news_flown);
  if (!item) return std::nullopt;
  // Saved before the line is handed back, so the record is kept before the item is spoken.
  save_state_file_now(app);
  return online::news_announcement_line(*item);
}

}  // namespace zeppik
