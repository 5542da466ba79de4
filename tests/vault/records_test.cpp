// The payload records: the writer, the strict reader with each damage reason, and the limits.
#include <gtest/gtest.h>

#include "tests/vault/vault_test_util.h"

namespace zeppik::vault {
namespace {

using namespace testing;

// Record bytes built by hand.
struct Rec {
  // Starts with the record count, and each call appends to it and returns *this, so a file can be
  // written as one chain. Nothing checks that counts, tags or lengths agree with what follows,
  // which is what lets the tests build damaged input.
  Bytes b;
  explicit Rec(uint32_t count) { put_u32(b, count); }
  // Writes the fixed part of an item: 16 id bytes, the kind, two 8-byte times and the field count,
  // 34 bytes in all. The fields themselves have to be added by further calls.
  Rec& item(uint8_t kind, uint8_t fields) {
    b.insert(b.end(), 16, 7);
    b.push_back(kind);
    put_u64(b, 1);
    put_u64(b, 2);
    b.push_back(fields);
    return *this;
  }
  // The length normally comes from the text; len replaces it to announce more bytes than are
  // there.
  Rec& field(uint8_t tag, std::string_view text, std::optional<uint32_t> len = std::nullopt) {
    b.push_back(tag);
    put_u32(b, len.value_or(static_cast<uint32_t>(text.size())));
    b.insert(b.end(), text.begin(), text.end());
    return *this;
  }
  Rec& raw(std::initializer_list<uint8_t> x) {
    b.insert(b.end(), x);
    return *this;
  }
};

TEST(VaultRecords, RoundTrip) {
  VaultItem full = make_item("Bank", "p4ss", VaultItemKind::Login, "ann", "https://bank.example");
  full.notes.assign("line one\nline two");
  full.tags.assign("money");
  VaultItem empty;  // all six texts empty: field count 0
  empty.kind = VaultItemKind::SecureNote;
  VaultItem unicode = make_item("Éclair ☕", "пароль", VaultItemKind::ApiKey);
  std::vector<VaultItem> items = {full, empty, unicode};
  auto plain = write_vault_records(items);
  ASSERT_TRUE(plain.ok());
  auto back = read_vault_records({plain->data(), plain->size()});
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(same_items(*back, items));

  auto none = write_vault_records({});
  ASSERT_TRUE(none.ok());
  // An empty vault is just the 4-byte count.
  EXPECT_EQ(Bytes(none->begin(), none->end()), (Bytes{0, 0, 0, 0}));
  auto none_back = read_vault_records({none->data(), none->size()});
  ASSERT_TRUE(none_back.ok());
  EXPECT_TRUE(none_back->empty());
}

TEST(VaultRecords, GapsInTagsReadFine) {
  Rec r(1);
  r.item(1, 3).field(1, "t").field(3, "p").field(6, "x");
  auto items = read_vault_records(r.b);
  ASSERT_TRUE(items.ok());
  EXPECT_EQ((*items)[0].title.view(), "t");
  EXPECT_TRUE((*items)[0].password.view() == "p");
  EXPECT_EQ((*items)[0].tags.view(), "x");
}

// Works on its own copy and needs n to be no larger than b.size(), as the subtraction would wrap
// round otherwise.
Bytes cut_end(Bytes b, std::size_t n) {
  b.resize(b.size() - n);
  return b;
}

TEST(VaultRecords, ReaderDamageReasons) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // The cases also fix which check comes first. A length of 65537 with no text behind it is "too
  // long" and not an early end, so the limit is checked before the text is read; an empty field
  // with tag 7 is "an empty field", so emptiness is checked before the tag is known to be valid.
  std::vector<Case> cases = {
      {"three bytes", {0, 0, 0}, "the file ends early"},
      {"count over 10,000", Rec(10001).b, "the records don't read back"},
      {"extra byte", Rec(0).raw({0}).b, "extra bytes after the records"},
      {"count larger than the items", Rec(2).item(1, 0).b, "the file ends early"},
      {"kind 0", Rec(1).item(0, 0).b, "unknown kind of record"},
      {"kind 4", Rec(1).item(4, 0).b, "unknown kind of record"},
      {"cut in the times", cut_end(Rec(1).item(1, 0).b, 5), "the file ends early"},
      {"no field count", cut_end(Rec(1).item(1, 0).b, 1), "the file ends early"},
      {"missing field", Rec(1).item(1, 1).b, "the file ends early"},
      {"tags 3 then 2", Rec(1).item(1, 2).field(3, "a").field(2, "b").b, "fields out of order"},
      {"tag 2 twice", Rec(1).item(1, 2).field(2, "a").field(2, "b").b, "fields out of order"},
      {"tag 0", Rec(1).item(1, 1).field(0, "a").b, "fields out of order"},
      {"cut length", Rec(1).item(1, 1).raw({1, 0, 0}).b, "the file ends early"},
      {"field over 65,536", Rec(1).item(1, 1).field(1, "", 65537).b, "a field is too long"},
      {"empty field", Rec(1).item(1, 1).field(1, "").b, "an empty field"},
      {"tag 7 empty", Rec(1).item(1, 1).field(7, "").b, "an empty field"},
      {"text cut short", Rec(1).item(1, 1).field(1, "abc", 4).b, "the file ends early"},
      {"not UTF-8", Rec(1).item(1, 1).field(1, "\xC3\x28").b, "a field isn't text"},
      {"tag 7", Rec(1).item(1, 1).field(7, "text").b, "unknown field"},
  };
  for (const auto& c : cases) {
    auto r = read_vault_records(c.bytes);
    ASSERT_FALSE(r.ok()) << c.name;
    // Compares the whole error, so the right kind with another reason fails too.
    EXPECT_EQ(r.error(), VaultError::damaged(c.reason)) << c.name;
  }
}

TEST(VaultRecords, FieldAndCountLimits) {
  VaultItem big = make_item("t");
  // 65536 bytes is the longest text allowed; the one byte appended further down crosses the limit.
  big.notes.assign(std::string(65536, 'n'));
  auto ok = write_vault_records({big});
  ASSERT_TRUE(ok.ok());
  auto back = read_vault_records({ok->data(), ok->size()});
  ASSERT_TRUE(back.ok());
  EXPECT_EQ((*back)[0].notes.size(), 65536u);

  big.notes.append("n");
  auto too_long = write_vault_records({big});
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error().kind, VaultErrorKind::TooLarge);

  // Empty items take 34 bytes each, so 10000 of them come to 340004 bytes with the count. That is
  // far below the size limit, so only the number of items can cause the refusal.
  std::vector<VaultItem> many(10000);
  auto max = write_vault_records(many);
  ASSERT_TRUE(max.ok());
  EXPECT_TRUE(read_vault_records({max->data(), max->size()}).ok());
  many.emplace_back();
  auto over = write_vault_records(many);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind, VaultErrorKind::TooLarge);
}

TEST(VaultRecords, PlaintextSizeLimit) {
  // Items of 5 full fields each: fill to exactly 32 MiB, then one byte more.
  const std::size_t per_field = 65536;
  std::vector<VaultItem> items;
  // Begins with the 4 bytes of the record count.
  std::size_t total = 4;
  // 16 id bytes, 1 for the kind, 8 and 8 for the times and 1 for the field count. Each field adds
  // 5 more for its tag and length, so an item with six full texts takes 34 + 6 * 65541 = 393280
  // bytes.
  const std::size_t item_overhead = 34;
  while (total + item_overhead + 6 * (5 + per_field) <= kMaxPlaintext) {
    VaultItem it;
    for (int t = 1; t <= 6; ++t) it.field(t).assign(std::string(per_field, 'x'));
    items.push_back(std::move(it));
    total += item_overhead + 6 * (5 + per_field);
  }
  // The last item makes up the rest exactly, in as many fields as it needs.
  const std::size_t rest = kMaxPlaintext - total - item_overhead;
  // Divides by the size of a full field and rounds up. With 32 MiB, 85 full items fit and rest is
  // 125594, which gives 2 fields.
  const std::size_t n = (rest + per_field + 4) / (per_field + 5);
  ASSERT_LE(n, 6u);
  VaultItem last;
  std::size_t left = rest;
  for (std::size_t f = 0; f < n; ++f) {
    // The last field takes whatever the division left over, so the sum is exact. The 5 bytes of
    // tag and length are part of this share, hence the text is 5 shorter: 62797 gives 62792
    // characters.
    const std::size_t bytes = f + 1 == n ? left : rest / n;
    last.field(static_cast<int>(f + 1)).assign(std::string(bytes - 5, 'y'));
    left -= bytes;
  }
  items.push_back(last);
  auto exact = write_vault_records(items);
  ASSERT_TRUE(exact.ok());
  EXPECT_EQ(exact->size(), kMaxPlaintext);
  // The title is still well below the limit for one field, so this byte can only break the limit
  // for the whole.
  items.back().title.append("y");
  auto over = write_vault_records(items);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().kind, VaultErrorKind::TooLarge);
}

TEST(VaultRecords, RemoveMovedNotes) {
  std::vector<std::string> notes = {"a", "b", "a", "c"};
  // Both notes "a" go, "z" matches nothing and is ignored, and the others keep their order.
  remove_moved_notes(notes, {"a", "z"});
  EXPECT_EQ(notes, (std::vector<std::string>{"b", "c"}));
}

TEST(SecretText, WipesAndGrows) {
  SecretText t("abc");
  t.append(std::string(1000, 'x'));  // reallocates; the old buffer is wiped by the allocator
  EXPECT_EQ(t.size(), 1003u);
  const char* before = t.data();
  t.wipe();
  EXPECT_TRUE(t.empty());
  EXPECT_STREQ(t.c_str(), "");
  (void)before;
  SecretText moved(std::move(t));
  // A moved-from text must be empty and still usable, which the resize below relies on.
  EXPECT_TRUE(t.empty());
  t.resize(3);
  EXPECT_EQ(t.size(), 3u);
  // The length is given because a string_view made from the literal alone would stop at the first
  // zero byte and be empty. New characters from resize must be zero, not old contents.
  EXPECT_EQ(t.view(), std::string_view("\0\0\0", 3));
}

}  // namespace
}  // namespace zeppik::vault
