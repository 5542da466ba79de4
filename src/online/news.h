#pragma once
// The maker's signed news feed: the payload grammar, the ECDSA P-256 signature check, the kept form in the state
// file, the seen and announced lists, and the hourly fetch.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/channel.h"
#include "src/web/maker_answers.h"

namespace zeppik::online {

enum class NewsKind : std::uint8_t { news = 0, plugin = 1, tip = 2 };

struct NewsAction {
  std::string label;
  std::string link;
  friend bool operator==(const NewsAction&, const NewsAction&) = default;
};

struct NewsItem {
  std::string id;
  std::string title;
  std::string body;
  std::optional<NewsAction> action;
  std::int64_t date = 0;
  NewsKind kind = NewsKind::news;
  friend bool operator==(const NewsItem&, const NewsItem&) = default;
};

struct NewsFeed {
  std::int64_t checked = 0;
  std::vector<NewsItem> items;
};

inline constexpr std::size_t kMaxNewsItems = 20;
inline constexpr std::size_t kMaxNewsIds = 60;
inline constexpr float kFirstFetchDelay = 3;
inline constexpr float kFetchEvery = 3600;

// The public half of the key the feed is signed with, as 88 characters of standard base64 (a 65-byte uncompressed
// P-256 point). Test builds carry the public half of a test key pair instead.
std::string_view news_public_key_base64();
const std::vector<unsigned char>& news_public_key();

// Standard base64 with padding required and unused bits zero, no white space; nothing when it is not.
std::optional<std::string> decode_base64_strict(std::string_view text);
std::string encode_base64(std::string_view bytes);

// A signed decimal 64-bit number: an optional sign, then digits, nothing else.
std::optional<std::int64_t> parse_signed_decimal(std::string_view text);

std::string printable_text(std::string_view text);
std::optional<std::string> news_field_text(std::string_view field, std::size_t max_chars);
std::optional<NewsKind> news_item_kind(std::string_view word);
std::optional<NewsItem> parse_news_item(std::string_view line);
std::optional<NewsFeed> parse_news_payload(std::string_view payload);

bool verify_news_signature(std::string_view payload, std::string_view signature,
                           const std::vector<unsigned char>& public_key);

std::string join_payload_signature(std::string_view payload, std::string_view signature);
std::optional<std::pair<std::string, std::string>> split_kept_feed(std::string_view kept);

// The last kept text checked, whether it passed, and its items; only the interface thread uses it.
struct NewsCheckCache {
  std::string kept;
  bool passed = false;
  bool filled = false;
  std::vector<NewsItem> items;
};

// The items of the kept feed (empty when none is kept, or it fails to split, verify or parse).
std::vector<NewsItem> news_items(std::string_view kept, NewsCheckCache& cache,
                                 const std::vector<unsigned char>& public_key = news_public_key());
std::size_t unread_news_count(const std::vector<NewsItem>& items, const std::vector<std::string>& seen);
// The first item neither announced nor seen; its id is appended to `flown` (the last 60 kept). Nothing changes
// when there is none.
std::optional<NewsItem> next_news_to_announce(const std::vector<NewsItem>& items, const std::vector<std::string>& seen,
                                              std::vector<std::string>& flown);
// Appends the id and keeps the last 60.
void append_news_id(std::vector<std::string>& ids, const std::string& id);
// "\"{title}\" Something new! Open my chat window: it's in What's new, on Home."
std::string news_announcement_line(const NewsItem& item);

// Whether a fetched answer body replaces the kept feed; the new kept text when it does.
std::optional<std::string> accept_fetched_news(std::string_view body, std::string_view kept,
                                               const std::vector<unsigned char>& public_key = news_public_key());

// The fetch timer and the request in flight.
struct NewsFetch {
  ChannelPtr<web::MakerReply> request;
  float next_fetch = 0;
};

}  // namespace zeppik::online
