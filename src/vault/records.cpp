/*
 * Compares vault items and turns them into the plaintext payload and back. Numbers are big-endian:
 * a 32-bit item count, then for each item a 34-byte fixed part and its non-empty fields as tag,
 * 32-bit length and bytes. Writer and reader share the size limits and the ascending tag order, so
 * a change to one needs the same change in the other. The reader treats its input as possibly
 * damaged, checks lengths before it reads, and returns either the whole list or an error.
 */
#include "src/vault/records.h"

#include <unicode/utf8.h>

#include <algorithm>

namespace zeppik::vault {

const char* kind_display_name(VaultItemKind k) {
  switch (k) {
    case VaultItemKind::Login: return "Login";
    case VaultItemKind::SecureNote: return "Secure note";
    case VaultItemKind::ApiKey: return "API key";
  }
  return "Login";
}

// Shares the tag switch of the const overload. Casting const away is allowed because this overload
// runs only on a non-const item.
SecretText& VaultItem::field(int tag) {
  return const_cast<SecretText&>(static_cast<const VaultItem*>(this)->field(tag));
}

const SecretText& VaultItem::field(int tag) const {
  switch (tag) {
    case 1: return title;
    case 2: return username;
    case 3: return password;
    case 4: return website;
    case 5: return notes;
    // Every tag outside 1 to 5 lands here, so code that takes a tag from input must check its
    // range first.
    default: return tags;
  }
}

bool VaultItem::operator==(const VaultItem& o) const {
  if (created != o.created || changed != o.changed || id != o.id || kind != o.kind) return false;
  for (int t = 1; t <= 6; ++t)
    if (field(t) != o.field(t)) return false;
  return true;
}

// Order matters: the same items in another sequence count as different.
bool same_items(const std::vector<VaultItem>& a, const std::vector<VaultItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

namespace {

// Most significant byte first: 258 is written as 0, 0, 1, 2.
void put32(SecureBytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}
void put64(SecureBytes& b, uint64_t v) {
  for (int s = 56; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// n must fit in an int32_t. The reader calls this after its limit of 65536 bytes for a field.
// U8_NEXT moves i forward and gives a negative c for a malformed sequence.
bool valid_utf8(const uint8_t* p, std::size_t n) {
  int32_t i = 0;
  const int32_t len = static_cast<int32_t>(n);
  while (i < len) {
    UChar32 c;
    U8_NEXT(p, i, len, c);
    if (c < 0) return false;
  }
  return true;
}

}  // namespace

VaultResult<SecureBytes> write_vault_records(const std::vector<VaultItem>& items) {
  const VaultError too_large = VaultError::of(VaultErrorKind::TooLarge);
  if (items.size() > kMaxItems) return too_large;
  SecureBytes out;  // wiped (with its spare capacity) whenever it is released
  put32(out, static_cast<uint32_t>(items.size()));
  for (const auto& it : items) {
    out.insert(out.end(), it.id.begin(), it.id.end());
    out.push_back(static_cast<uint8_t>(it.kind));
    put64(out, it.created);
    put64(out, it.changed);
    uint8_t count = 0;
    // The count precedes the fields, so they are counted first. Empty ones are left out here and
    // in the loop below, since the reader refuses a zero length.
    for (int t = 1; t <= 6; ++t) count += it.field(t).empty() ? 0 : 1;
    out.push_back(count);
    for (int t = 1; t <= 6; ++t) {
      const SecretText& f = it.field(t);
      if (f.empty()) continue;
      if (f.size() > kMaxFieldBytes) {
        wipe(out);
        return too_large;
      }
      out.push_back(static_cast<uint8_t>(t));
      put32(out, static_cast<uint32_t>(f.size()));
      out.insert(out.end(), f.view().begin(), f.view().end());
    }
    // Tested after each item, so the buffer can pass the limit by at most one item: 34 bytes plus
    // six fields of 65541, or 393280 bytes.
    if (out.size() > kMaxPlaintext) {
      wipe(out);
      return too_large;
    }
  }
  return out;
}

VaultResult<std::vector<VaultItem>> read_vault_records(std::span<const uint8_t> in) {
  const uint8_t* p = in.data();
  const std::size_t end = in.size();
  auto fail = [](const char* why) { return VaultError::damaged(why); };
  if (end < 4) return fail("the file ends early");
  const uint32_t n = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
  if (n > kMaxItems) return fail("the records don't read back");
  std::vector<VaultItem> items;  // dropped items wipe their texts
  // The count is still unproven here, so at most 1024 places are set aside before any item has
  // been read.
  items.reserve(std::min<uint32_t>(n, 1024));
  std::size_t pos = 4;
  for (uint32_t k = 0; k < n; ++k) {
    // Makes sure the 16 id bytes and the kind byte after them are there. The times and the field
    // count get their own checks below.
    if (pos + 16 >= end) return fail("the file ends early");
    VaultItem it;
    std::copy(p + pos, p + pos + 16, it.id.begin());
    const uint8_t kind = p[pos + 16];
    if (kind < 1 || kind > 3) return fail("unknown kind of record");
    it.kind = static_cast<VaultItemKind>(kind);
    if (pos + 33 > end) return fail("the file ends early");
    it.created = 0;
    it.changed = 0;
    for (int i = 0; i < 8; ++i) it.created = (it.created << 8) | p[pos + 17 + i];
    for (int i = 0; i < 8; ++i) it.changed = (it.changed << 8) | p[pos + 25 + i];
    if (pos + 33 >= end) return fail("the file ends early");
    const uint8_t fields = p[pos + 33];
    // Fixed part: 16 for the id, 1 for the kind, 8 and 8 for the times, 1 for the field count.
    pos += 34;
    int prev = 0;
    for (uint8_t f = 0; f < fields; ++f) {
      if (pos >= end) return fail("the file ends early");
      const int tag = p[pos];
      // prev starts at 0, so this refuses tag 0, repeated tags and descending ones.
      if (tag <= prev) return fail("fields out of order");
      // Subtracting from end avoids overflow; pos is below end at this point, so the result can't
      // wrap.
      if (end - pos - 1 < 4) return fail("the file ends early");
      const uint32_t len = (uint32_t(p[pos + 1]) << 24) | (uint32_t(p[pos + 2]) << 16) |
                           (uint32_t(p[pos + 3]) << 8) | uint32_t(p[pos + 4]);
      if (len > kMaxFieldBytes) return fail("a field is too long");
      if (len == 0) return fail("an empty field");
      pos += 5;
      if (end - pos < len) return fail("the file ends early");
      if (!valid_utf8(p + pos, len)) return fail("a field isn't text");
      // Must stay ahead of the field call, which would put an unknown tag into tags.
      if (tag > 6) return fail("unknown field");
      it.field(tag).assign(std::string_view(reinterpret_cast<const char*>(p + pos), len));
      pos += len;
      prev = tag;
    }
    items.push_back(std::move(it));
  }
  // Leftover bytes mean that the count and the data disagree, so the whole payload is refused.
  if (pos != end) return fail("extra bytes after the records");
  return items;
}

void remove_moved_notes(std::vector<std::string>& notes, const std::vector<std::string>& moved) {
  notes.erase(std::remove_if(notes.begin(), notes.end(),
                             [&](const std::string& n) {
                               return std::find(moved.begin(), moved.end(), n) != moved.end();
                             }),
              notes.end());
}

}  // namespace zeppik::vault
