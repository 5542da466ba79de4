/*
 * Verifies, keeps and reads a signed news feed, and picks the items to announce. A fetched answer
 * is accepted only when its signature matches its payload and no newer verified feed is kept; it
 * then becomes one text, the payload in base64, a bar and the signature. Reading goes the other
 * way: the kept text is split, verified again and parsed into items, and the result is cached for
 * that text. The seen and announced lists belong to the caller and are matched by item id.
 */
#include "src/online/news.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <sodium.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "src/base/text.h"
#include "src/web/transport.h"

namespace zeppik::online {

namespace {

#ifdef ZEPPIK_NEWS_TEST_KEY
// The public half of the test key pair (tests/online/news_test_key.pem); only test builds carry it.
constexpr std::string_view kPublicKey =
    "BA7rpoFu0yAd2DRygqP1/BVDXzQBVGl2WpQSc9SOgFoV1z5z6v40AW4r2RmUaVuyl0WM1rjejRICE3J1jNVAGKY=";
#else
// The public half of the key the maker's server signs the feed with.
constexpr std::string_view kPublicKey =
    "BLD8G8HGfLMyTNm5yLF56R2nFchr81bMYdFJs5l9gVEbTeN+FFIs3bXEVF2aFHURcsmplnm6f/PUM5U9+7fdDkk=";
#endif

constexpr std::string_view kFirstLine = "zeppik-news-v1";
constexpr std::string_view kCheckedPrefix = "checked=";
constexpr std::string_view kItemPrefix = "item=";

// Empty parts are kept, so a||b gives three parts and an empty text gives one empty part; the
// field count in parse_news_item relies on this. The parts are views into the text and must not
// outlive it.
std::vector<std::string_view> split_at(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = s.find(sep, start);
    if (at == std::string_view::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, at - start));
    start = at + 1;
  }
}

bool valid_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

bool contains(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

struct PkeyFree {
  void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct PkeyCtxFree {
  void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct SigFree {
  void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
};

// Accepts only the uncompressed form of a point: the byte 0x04, then 32 bytes each for X and Y, 65
// in all.
std::unique_ptr<EVP_PKEY, PkeyFree> p256_public_key(const std::vector<unsigned char>& point) {
  if (point.size() != 65 || point[0] != 0x04) return nullptr;
  std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
  if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0) return nullptr;
  char group[] = "prime256v1";
  // The parameter constructors take non-const pointers and keep them without copying, so the group
  // name and this copy must live until EVP_PKEY_fromdata returns.
  std::vector<unsigned char> pub(point);
  OSSL_PARAM params[] = {
      OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, group, 0),
      OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, pub.data(), pub.size()),
      OSSL_PARAM_construct_end(),
  };
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params) <= 0) return nullptr;
  return std::unique_ptr<EVP_PKEY, PkeyFree>(key);
}

// The 64-byte r and s as the DER form OpenSSL verifies.
std::optional<std::vector<unsigned char>> der_signature(std::string_view raw) {
  if (raw.size() != 64) return std::nullopt;
  std::unique_ptr<ECDSA_SIG, SigFree> sig(ECDSA_SIG_new());
  if (!sig) return std::nullopt;
  BIGNUM* r = BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()), 32, nullptr);
  BIGNUM* s = BN_bin2bn(reinterpret_cast<const unsigned char*>(raw.data()) + 32, 32, nullptr);
  // ECDSA_SIG_set0 takes ownership of both numbers only when it succeeds; on failure they are
  // still ours to free, and BN_free accepts null.
  if (!r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
    BN_free(r);
    BN_free(s);
    return std::nullopt;
  }
  // The first call only measures, because DER integers vary in length with their leading bytes.
  // The second moves the pointer it is given past what it wrote, hence the separate out.
  const int n = i2d_ECDSA_SIG(sig.get(), nullptr);
  if (n <= 0) return std::nullopt;
  std::vector<unsigned char> der(static_cast<std::size_t>(n));
  unsigned char* out = der.data();
  if (i2d_ECDSA_SIG(sig.get(), &out) != n) return std::nullopt;
  return der;
}

}  // namespace

std::string_view news_public_key_base64() { return kPublicKey; }

const std::vector<unsigned char>& news_public_key() {
  // Decoded on first use and then shared; a failed decode leaves an empty key, with which no
  // signature verifies.
  static const std::vector<unsigned char> key = [] {
    const std::optional<std::string> bytes = decode_base64_strict(kPublicKey);
    return bytes ? std::vector<unsigned char>(bytes->begin(), bytes->end()) : std::vector<unsigned char>{};
  }();
  return key;
}

std::optional<std::string> decode_base64_strict(std::string_view text) {
  if (text.empty()) return std::string();
  std::string out(text.size() / 4 * 3 + 3, '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), nullptr,
                        &len, &end, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  // Given an end pointer, the decoder stops at the first character it can't use and reports the
  // place instead of failing, so text left over has to be caught here.
  if (end != text.data() + text.size() || text.size() % 4 != 0) return std::nullopt;
  out.resize(len);
  return out;
}

std::string encode_base64(std::string_view bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts a closing zero byte, which must not stay in the string: 3 bytes give
  // a buffer of 5 and a text of 4.
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

std::optional<std::int64_t> parse_signed_decimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulated as a negative number, so that the smallest value fits.
  std::int64_t v = 0;
  constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Tests for overflow before v * 10 - d is computed; division rounds toward zero, which makes
    // the bound exact. With v at -922337203685477580, a digit 8 lands on the smallest value and
    // passes, while for 9 the bound is -922337203685477579 and the number is refused.
    if (v < (lowest + d) / 10) return std::nullopt;
    v = v * 10 - d;
  }
  if (!negative) {
    // The smallest value has no positive counterpart, so 9223372036854775808 without a minus sign
    // is refused.
    if (v == lowest) return std::nullopt;
    return -v;
  }
  return v;
}

std::string printable_text(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t c = base::next_code_point(text, i);
    // Line feed is the only control character kept; tab, carriage return and 0x7F to 0x9F are
    // dropped.
    if (c == U'\n' || (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))) base::append_utf8(out, c);
  }
  return out;
}

std::optional<std::string> news_field_text(std::string_view field, std::size_t max_chars) {
  const std::optional<std::string> bytes = decode_base64_strict(field);
  if (!bytes || !base::is_valid_utf8(*bytes)) return std::nullopt;
  std::string text = printable_text(base::trim_unicode(*bytes));
  // Counted after trimming and dropping, in code points rather than bytes. Too long a text is
  // refused, not cut.
  if (base::code_point_count(text) > max_chars) return std::nullopt;
  return text;
}

std::optional<NewsKind> news_item_kind(std::string_view word) {
  if (word == "news") return NewsKind::news;
  if (word == "plugin") return NewsKind::plugin;
  if (word == "tip") return NewsKind::tip;
  return std::nullopt;
}

std::optional<NewsItem> parse_news_item(std::string_view line) {
  if (line.size() < kItemPrefix.size() || !line.starts_with(kItemPrefix)) return std::nullopt;
  // Eight fields: id, kind, one that is not read, date, then title, body, label and link in
  // base64. That alphabet has no bar, so the texts can hold one without upsetting the split.
  const std::vector<std::string_view> f = split_at(line.substr(kItemPrefix.size()), '|');
  if (f.size() != 8) return std::nullopt;
  NewsItem item;
  const std::string_view id = base::trim_unicode(f[0]);
  if (!valid_id(id)) return std::nullopt;
  item.id = std::string(id);
  std::optional<std::string> title = news_field_text(f[4], 80);
  if (!title || title->empty()) return std::nullopt;
  std::optional<std::string> body = news_field_text(f[5], 500);
  std::optional<std::string> label = news_field_text(f[6], 24);
  std::optional<std::string> link = news_field_text(f[7], 300);
  if (!body || !label || !link) return std::nullopt;
  // An action needs both its label and its link; one without the other drops the item, and neither
  // means an item with no action.
  if (label->empty() != link->empty()) return std::nullopt;
  if (!label->empty()) {
    if (!web::is_https_url(*link)) return std::nullopt;
    item.action = NewsAction{std::move(*label), std::move(*link)};
  }
  const std::optional<NewsKind> kind = news_item_kind(f[1]);
  const std::optional<std::int64_t> date = parse_signed_decimal(f[3]);
  if (!kind || !date) return std::nullopt;
  item.title = std::move(*title);
  item.body = std::move(*body);
  item.kind = *kind;
  item.date = *date;
  return item;
}

std::optional<NewsFeed> parse_news_payload(std::string_view payload) {
  const std::vector<std::string_view> lines = split_at(payload, '\n');
  // A bad header rejects the whole feed, whereas a bad item line below is only skipped, which also
  // takes care of the empty part after a final line feed.
  if (lines.size() < 2 || lines[0] != kFirstLine || !lines[1].starts_with(kCheckedPrefix)) return std::nullopt;
  const std::optional<std::int64_t> checked = parse_signed_decimal(lines[1].substr(kCheckedPrefix.size()));
  if (!checked) return std::nullopt;
  NewsFeed feed;
  feed.checked = *checked;
  // The cap counts accepted items, not lines, so skipped lines don't use up places.
  for (std::size_t i = 2; i < lines.size() && feed.items.size() < kMaxNewsItems; ++i) {
    if (std::optional<NewsItem> item = parse_news_item(lines[i])) feed.items.push_back(std::move(*item));
  }
  return feed;
}

bool verify_news_signature(std::string_view payload, std::string_view signature,
                           const std::vector<unsigned char>& public_key) {
  const std::optional<std::string> raw = decode_base64_strict(base::trim_unicode(signature));
  if (!raw) return false;
  const std::optional<std::vector<unsigned char>> der = der_signature(*raw);
  if (!der) return false;
  const auto key = p256_public_key(public_key);
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> md(EVP_MD_CTX_new());
  if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1) return false;
  // The result is 1 for a match, 0 for a mismatch and may be negative on an error, so only 1
  // counts as verified.
  return EVP_DigestVerify(md.get(), der->data(), der->size(), reinterpret_cast<const unsigned char*>(payload.data()),
                          payload.size()) == 1;
}

// The payload itself has bars between item fields; encoding it makes the first bar of the kept
// text the separator split_kept_feed looks for.
std::string join_payload_signature(std::string_view payload, std::string_view signature) {
  std::string out = encode_base64(payload);
  out += '|';
  out += signature;
  return out;
}

std::optional<std::pair<std::string, std::string>> split_kept_feed(std::string_view kept) {
  const std::size_t bar = kept.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  std::optional<std::string> payload = decode_base64_strict(kept.substr(0, bar));
  if (!payload || !base::is_valid_utf8(*payload)) return std::nullopt;
  return std::make_pair(std::move(*payload), std::string(base::trim_unicode(kept.substr(bar + 1))));
}

std::vector<NewsItem> news_items(std::string_view kept, NewsCheckCache& cache,
                                 const std::vector<unsigned char>& public_key) {
  // The same kept text gives the same items: the check and the reading are redone only when it changes.
  if (cache.filled && cache.kept == kept) return cache.items;
  // Everything is reset before the early returns, so a text that fails is remembered with no items
  // and isn't checked again. The key is no part of the match, so one cache must serve one key.
  cache.kept = std::string(kept);
  cache.filled = true;
  cache.passed = false;
  cache.items.clear();
  const auto split = split_kept_feed(kept);
  if (!split) return {};
  cache.passed = verify_news_signature(split->first, split->second, public_key);
  if (!cache.passed) return {};
  std::optional<NewsFeed> feed = parse_news_payload(split->first);
  if (feed) cache.items = std::move(feed->items);
  return cache.items;
}

std::size_t unread_news_count(const std::vector<NewsItem>& items, const std::vector<std::string>& seen) {
  return static_cast<std::size_t>(
      std::count_if(items.begin(), items.end(), [&](const NewsItem& i) { return !contains(seen, i.id); }));
}

void append_news_id(std::vector<std::string>& ids, const std::string& id) {
  ids.push_back(id);
  // The oldest ids are at the front: a 61st id pushes out the first.
  if (ids.size() > kMaxNewsIds) ids.erase(ids.begin(), ids.end() - static_cast<std::ptrdiff_t>(kMaxNewsIds));
}

std::optional<NewsItem> next_news_to_announce(const std::vector<NewsItem>& items, const std::vector<std::string>& seen,
                                              std::vector<std::string>& flown) {
  for (const NewsItem& item : items) {
    if (contains(flown, item.id) || contains(seen, item.id)) continue;
    // Recorded before returning, so the next call with the same list moves on to another item; one
    // call gives at most one.
    append_news_id(flown, item.id);
    return item;
  }
  return std::nullopt;
}

std::string news_announcement_line(const NewsItem& item) {
  return "\"" + item.title + "\" Something new! Open my chat window: it's in What's new, on Home.";
}

std::optional<std::string> accept_fetched_news(std::string_view body, std::string_view kept,
                                               const std::vector<unsigned char>& public_key) {
  const std::optional<std::string> payload = web::parse_json_value(body, "payload");
  const std::optional<std::string> signature = web::parse_json_value(body, "signature");
  if (!payload || !signature) return std::nullopt;
  if (!verify_news_signature(*payload, *signature, public_key)) return std::nullopt;
  const std::optional<NewsFeed> fetched = parse_news_payload(*payload);
  if (!fetched) return std::nullopt;
  // An older feed never replaces a newer one: the checked numbers decide, whatever the number of items.
  if (const auto old = split_kept_feed(kept); old && verify_news_signature(old->first, old->second, public_key)) {
    // Equal numbers let the fetched feed in: kept 100 and fetched 100 replaces, kept 101 refuses.
    // A kept text that doesn't split, verify or parse can't hold a new feed back.
    if (const std::optional<NewsFeed> kept_feed = parse_news_payload(old->first);
        kept_feed && kept_feed->checked > fetched->checked)
      return std::nullopt;
  }
  return join_payload_signature(*payload, *signature);
}

}  // namespace zeppik::online
