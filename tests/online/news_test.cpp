// The news feed: the payload grammar, signatures made with the test key pair, the kept form, the check of a
// fetched feed against the kept one, the seen and announced lists and the announcement line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/news_signer.h"
#include "src/online/news.h"
#include "src/online/state.h"
#include "src/web/transport.h"

namespace zeppik::online {
namespace {

using testing::item_line;

// Owns the key for the whole run. The key stays null when the file cannot be read, which
// EVP_PKEY_free accepts and the first test below asserts against.
struct Keys {
  Keys() { key = testing::load_private_key(ZEPPIK_NEWS_TEST_KEY_PEM); }
  ~Keys() { EVP_PKEY_free(key); }
  EVP_PKEY* key = nullptr;
};
Keys& keys() {
  // Loaded on first use and shared by all tests, so the PEM file is read once.
  static Keys k;
  return k;
}
std::string sign(std::string_view payload) { return testing::sign_payload(keys().key, payload); }

// Lines are joined without a line feed at the end. The signature covers these exact bytes, so one
// more character would make it another payload.
std::string payload_of(std::int64_t checked, const std::vector<std::string>& items) {
  std::string p = "zeppik-news-v1\nchecked=" + std::to_string(checked);
  for (const auto& i : items) p += "\n" + i;
  return p;
}

// Both values go through json_string because the payload holds line feeds, which JSON does not
// allow raw inside a string.
std::string answer_body(std::string_view payload, std::string_view signature) {
  return "{\"payload\":" + web::json_string(payload) + ",\"signature\":" + web::json_string(signature) + "}";
}

TEST(NewsSignature, TestBuildsCarryTheTestKey) {
  ASSERT_NE(keys().key, nullptr);
  // 65 bytes are an uncompressed P-256 point: one marker byte and two coordinates of 32 bytes. In
  // base64 they take 22 groups of four, 88 characters; the 64 bytes of a signature come to 88 as
  // well.
  ASSERT_EQ(news_public_key_base64().size(), 88u);
  ASSERT_EQ(news_public_key().size(), 65u);
  const std::string payload = payload_of(1, {item_line("a", "news", 0, "Hi")});
  const std::string sig = sign(payload);
  ASSERT_EQ(sig.size(), 88u);
  EXPECT_TRUE(verify_news_signature(payload, sig, news_public_key()));
  EXPECT_TRUE(verify_news_signature(payload, "  " + sig + "\n", news_public_key()));  // blanks around are ignored
  EXPECT_FALSE(verify_news_signature(payload + " ", sig, news_public_key()));          // another payload
  std::string flipped = sig;
  // Swapping one letter for another keeps the text valid base64 of the same length, so it is the
  // signature check that has to refuse it, not the decoder.
  flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(verify_news_signature(payload, flipped, news_public_key()));
  EXPECT_FALSE(verify_news_signature(payload, "not base64!", news_public_key()));
  // Decodes without trouble, but to 5 bytes where a signature has 64.
  EXPECT_FALSE(verify_news_signature(payload, encode_base64("short"), news_public_key()));
  // The built-in key of the released program does not take the test pair's signatures.
  const auto release = decode_base64_strict("BLD8G8HGfLMyTNm5yLF56R2nFchr81bMYdFJs5l9gVEbTeN+FFIs3bXEVF2aFHURcsmplnm6f/PUM5U9+7fdDkk=");
  // Asserted first, so that the refusal below cannot come from a key that failed to decode.
  ASSERT_TRUE(release);
  EXPECT_FALSE(verify_news_signature(payload, sig, std::vector<unsigned char>(release->begin(), release->end())));
}

TEST(NewsPayload, Grammar) {
  struct Case {
    std::string payload;
    bool valid;
    std::int64_t checked;
  };
  // The number must fill the rest of its line and fit a signed 64-bit integer: both ends of the
  // range pass, and one above the largest is refused rather than wrapped or clamped. A plus sign
  // is allowed, but blanks and trailing letters are not. The first line has to match exactly, so a
  // carriage return or a leading blank spoils it.
  const Case cases[] = {
      {"zeppik-news-v1\nchecked=5", true, 5},
      {"zeppik-news-v1\nchecked=+5", true, 5},
      {"zeppik-news-v1\nchecked=-9223372036854775808", true, INT64_MIN},
      {"zeppik-news-v1\nchecked=9223372036854775807", true, INT64_MAX},
      {"zeppik-news-v1\nchecked=9223372036854775808", false, 0},
      {"zeppik-news-v1\nchecked=", false, 0},
      {"zeppik-news-v1\nchecked=+", false, 0},
      {"zeppik-news-v1\nchecked= 5", false, 0},
      {"zeppik-news-v1\nchecked=5x", false, 0},
      {"zeppik-news-v1\r\nchecked=5", false, 0},
      {"zeppik-news-v1", false, 0},
      {" zeppik-news-v1\nchecked=5", false, 0},
      {"zeppik-news-v2\nchecked=5", false, 0},
  };
  for (const Case& c : cases) {
    const auto feed = parse_news_payload(c.payload);
    EXPECT_EQ(feed.has_value(), c.valid) << c.payload;
    // The value is compared only where a feed was both expected and returned; a mismatch has
    // already been reported above.
    if (feed && c.valid) {
      EXPECT_EQ(feed->checked, c.checked) << c.payload;
    }
  }
}

TEST(NewsPayload, ItemLines) {
  // The title limit counts characters, not bytes: 80 accented letters take 160 bytes and pass, and
  // one more is refused just as an 81st plain letter is.
  const std::string t80(80, 'x');
  std::string e80;
  for (int i = 0; i < 80; ++i) e80 += "\u00e9";  // 80 characters, 160 bytes
  struct Case {
    std::string line;
    bool kept;
  };
  // A line has eight fields parted by seven bars, and the third is left empty here. Blanks around
  // the id are trimmed, but the kind must match in case. The longest values allowed are probed
  // from one above for the label (25 letters) and the body (501), and from both sides for the id
  // (64 and 65).
  const Case cases[] = {
      {item_line("a-1", "news", 1700000000, "Title"), true},
      {item_line("  a-1 ", "tip", 0, "Title"), true},
      {item_line("a_1", "news", 0, "Title"), false},
      {item_line("", "news", 0, "Title"), false},
      {item_line(std::string(64, 'a'), "news", 0, "Title"), true},
      {item_line(std::string(65, 'a'), "news", 0, "Title"), false},
      {item_line("a", "News", 0, "Title"), false},
      {item_line("a", "plugin", -5, "Title"), true},
      {item_line("a", "news", 0, ""), false},
      {item_line("a", "news", 0, "   "), false},
      {item_line("a", "news", 0, t80), true},
      {item_line("a", "news", 0, t80 + "x"), false},
      {item_line("a", "news", 0, e80), true},
      {item_line("a", "news", 0, e80 + "\u00e9"), false},
      {item_line("a", "news", 0, "T", "", "Open", "https://example.com/x"), true},
      {item_line("a", "news", 0, "T", "", "Open", ""), false},               // a label without a link
      {item_line("a", "news", 0, "T", "", "", "https://example.com/x"), false},  // a link without a label
      {item_line("a", "news", 0, "T", "", "Open", "http://example.com/x"), false},
      {item_line("a", "news", 0, "T", "", std::string(25, 'l'), "https://example.com"), false},
      {item_line("a", "news", 0, "T", std::string(501, 'b')), false},
      {item_line("a", "news", 0, "T") + "|extra", false},  // a ninth field
      {"item=a|news||0|" + encode_base64("T") + "|||", true},
      {"item=a|news||0|" + encode_base64("T") + "||", false},
      {"item=a|news||0|VA|||", false},                   // padding left out
      {"item=a|news||0|VB==|||", false},                 // unused bits not zero
      {"item=a|news||0| " + encode_base64("T") + "|||", false},  // white space inside a field
      {"item=a|news||0 |" + encode_base64("T") + "|||", false},
      {"item=a|news||x|" + encode_base64("T") + "|||", false},
      {"item=a|news||0|" + encode_base64("\xff") + "|||", false},  // not UTF-8
      {"itemz=a|news||0|" + encode_base64("T") + "|||", false},
      {"item", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_news_item(c.line).has_value(), c.kept) << c.line;
  // Checks the cleaned values rather than mere acceptance: blanks around the id and the title are
  // gone, and the body has lost its control characters except the line feed.
  const auto item = parse_news_item(item_line("  id-2 ", "plugin", 42, " Hello ", "a\tb\nc\r", "Get it", "https://e.com"));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->id, "id-2");
  EXPECT_EQ(item->kind, NewsKind::plugin);
  EXPECT_EQ(item->date, 42);
  EXPECT_EQ(item->title, "Hello");
  EXPECT_EQ(item->body, "ab\nc");  // a tab and a carriage return are dropped, the line feed stays
  ASSERT_TRUE(item->action);
  EXPECT_EQ(item->action->label, "Get it");
  EXPECT_EQ(item->action->link, "https://e.com");
}

TEST(NewsPayload, AtMostTwentyItemsAndBadLinesDoNotCount) {
  std::vector<std::string> lines;
  // The bad line comes first on purpose. If it used up one of the twenty places, the last item
  // kept would be n18 instead of n19.
  lines.push_back(item_line("bad_id", "news", 0, "x"));
  for (int i = 0; i < 30; ++i) lines.push_back(item_line("n" + std::to_string(i), "news", 0, "T"));
  const auto feed = parse_news_payload(payload_of(1, lines));
  ASSERT_TRUE(feed);
  ASSERT_EQ(feed->items.size(), 20u);
  EXPECT_EQ(feed->items.front().id, "n0");
  EXPECT_EQ(feed->items.back().id, "n19");
}

TEST(NewsKept, JoinAndSplit) {
  // The signature goes in with blanks around it and comes back without them.
  const std::string kept = join_payload_signature("zeppik-news-v1\nchecked=1", " sig ");
  const auto split = split_kept_feed(kept);
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first, "zeppik-news-v1\nchecked=1");
  EXPECT_EQ(split->second, "sig");
  EXPECT_FALSE(split_kept_feed("no bar here"));
  EXPECT_FALSE(split_kept_feed("emVw cGlr|sig"));  // white space in the base64
  // Good base64, but the byte inside is the start of a two-byte UTF-8 character with nothing after
  // it, so the decoded payload is refused.
  EXPECT_FALSE(split_kept_feed(encode_base64("\xc3") + "|sig"));
}

TEST(NewsKept, ItemsOnlyFromAFeedThatVerifies) {
  const std::string payload = payload_of(3, {item_line("a", "news", 0, "One"), item_line("b", "tip", 0, "Two")});
  const std::string kept = join_payload_signature(payload, sign(payload));
  // One cache serves all the calls below, so the test also shows that a result held for one kept
  // text is not handed out for another.
  NewsCheckCache cache;
  EXPECT_EQ(news_items(kept, cache).size(), 2u);
  EXPECT_TRUE(cache.filled && cache.passed);
  EXPECT_EQ(news_items(kept, cache).size(), 2u);  // from the cache
  // The forged feed adds an item but carries the signature of the shorter payload. It comes right
  // after a feed that passed, so a cache that ignored the changed text would let its three items
  // through.
  const std::string forged = join_payload_signature(payload + "\n" + item_line("c", "news", 0, "Three"), sign(payload));
  EXPECT_TRUE(news_items(forged, cache).empty());
  EXPECT_FALSE(cache.passed);
  EXPECT_TRUE(news_items("", cache).empty());
  EXPECT_TRUE(news_items("garbage|x", cache).empty());
}

TEST(NewsFetch, NewerOrEqualReplacesOlderNever) {
  // Makes a payload with its own valid signature, so that the feeds below differ only in their
  // checked number and how many items they hold.
  auto kept_for = [](std::int64_t checked, int items) {
    std::vector<std::string> lines;
    for (int i = 0; i < items; ++i) lines.push_back(item_line("i" + std::to_string(i), "news", 0, "T"));
    const std::string p = payload_of(checked, lines);
    return std::make_pair(p, sign(p));
  };
  const auto [p5, s5] = kept_for(5, 1);
  const std::string kept5 = join_payload_signature(p5, s5);
  // Same number: replaces; larger: replaces; smaller: never, even with more items.
  const auto [q5, t5] = kept_for(5, 2);
  // What comes back is the text to keep, payload and signature joined, and not the server's JSON.
  EXPECT_EQ(accept_fetched_news(answer_body(q5, t5), kept5), join_payload_signature(q5, t5));
  const auto [p6, s6] = kept_for(6, 0);
  EXPECT_EQ(accept_fetched_news(answer_body(p6, s6), kept5), join_payload_signature(p6, s6));
  const auto [p4, s4] = kept_for(4, 9);
  EXPECT_FALSE(accept_fetched_news(answer_body(p4, s4), kept5));
  // A kept feed that fails its check is replaced by any fetched feed that passes.
  EXPECT_TRUE(accept_fetched_news(answer_body(p4, s4), join_payload_signature(p5, s4)));
  // With nothing kept there is no number to compare with, so an older feed is welcome too.
  EXPECT_TRUE(accept_fetched_news(answer_body(p4, s4), ""));
  // Missing fields, bad signatures and invalid payloads are dropped.
  EXPECT_FALSE(accept_fetched_news("{\"payload\":\"x\"}", ""));
  // The signature is genuine but belongs to the payload with number 5.
  EXPECT_FALSE(accept_fetched_news(answer_body(p6, s5), ""));
  const std::string bad = "zeppik-news-v1\nchecked=x";
  // Signed correctly, so only the grammar can refuse it: a valid signature does not excuse a
  // malformed checked line.
  EXPECT_FALSE(accept_fetched_news(answer_body(bad, sign(bad)), ""));
}

TEST(NewsLists, UnreadAnnouncedAndSeen) {
  std::vector<NewsItem> items;
  // The fields go by position: id, title, body, action, date, kind.
  for (const char* id : {"a", "b", "c"}) items.push_back(NewsItem{id, std::string("Title ") + id, "", {}, 0, {}});
  std::vector<std::string> seen{"a"};
  std::vector<std::string> flown{"b"};
  EXPECT_EQ(unread_news_count(items, seen), 2u);  // "b" was announced but not seen: still unread
  // "a" is passed over because it was seen and "b" because it was announced, which leaves "c". The
  // call itself adds "c" to the announced list, and that is why the same call further down finds
  // nothing.
  const auto next = next_news_to_announce(items, seen, flown);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->id, "c");
  EXPECT_EQ(flown, (std::vector<std::string>{"b", "c"}));
  EXPECT_FALSE(next_news_to_announce(items, seen, flown));
  EXPECT_EQ(flown.size(), 2u);
  EXPECT_EQ(news_announcement_line(*next),
            "\"Title c\" Something new! Open my chat window: it's in What's new, on Home.");

  std::vector<std::string> many;
  // Sixty-one ids go in and the list holds sixty, so the oldest, x0, falls out at the front.
  for (int i = 0; i < 61; ++i) append_news_id(many, "x" + std::to_string(i));
  ASSERT_EQ(many.size(), 60u);
  EXPECT_EQ(many.front(), "x1");
  EXPECT_EQ(many.back(), "x60");
}

TEST(WhatsNew, OpeningMarksSeenOnceAndKeepsTheLastSixty) {
  std::vector<NewsItem> items;
  for (const char* id : {"a", "b", "c"}) items.push_back(NewsItem{id, "T", "", {}, 0, {}});
  std::vector<std::string> seen{"b"};
  std::optional<std::vector<std::string>> snapshot;
  // Opening does two things at once: the unread ids go into the snapshot, and the same ids are
  // added to the seen list. With "b" seen before, the snapshot is a, c and the seen list becomes
  // b, a, c. The result is true when the seen list changed and needs saving.
  EXPECT_TRUE(open_whats_new(snapshot, items, seen));
  EXPECT_EQ(*snapshot, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(unread_news_count(items, seen), 0u);
  // A snapshot that holds a value means the page is open, so it is not taken again; otherwise it
  // would come out empty now that all is seen.
  EXPECT_FALSE(open_whats_new(snapshot, items, seen));  // still open: nothing changes
  // Stands for closing the page.
  snapshot.reset();
  EXPECT_FALSE(open_whats_new(snapshot, items, seen));  // reopened: nothing new, nothing saved
  EXPECT_TRUE(snapshot->empty());

  std::vector<std::string> full;
  for (int i = 0; i < 60; ++i) full.push_back("old" + std::to_string(i));
  snapshot.reset();
  std::vector<NewsItem> two{NewsItem{"n1", "T", "", {}, 0, {}}, NewsItem{"n2", "T", "", {}, 0, {}}};
  EXPECT_TRUE(open_whats_new(snapshot, two, full));
  // Sixty old ids and two new ones make 62, so old0 and old1 drop out. That puts old59 at index
  // 57, with the new ids behind it in feed order.
  ASSERT_EQ(full.size(), 60u);
  EXPECT_EQ(full[57], "old59");
  EXPECT_EQ(full[58], "n1");
  EXPECT_EQ(full[59], "n2");
}

}  // namespace
}  // namespace zeppik::online
