/*
 * Creates recovery keys, converts them to and from text that people can type, and lays out the
 * printed kit. The text form packs 35 bytes into 55 characters of five bits each: 32 key bytes,
 * two check bytes and a zero byte that fills up the last character. Formatting and parsing must
 * agree on that layout, on the alphabet and on check_value, or keys already printed stop working.
 * Buffers for the key and its text are wiped types, and the check bytes are cleared by hand.
 */
#include "src/vault/recovery.h"

#include <vector>

namespace zeppik::vault {

namespace {

// A character's position is its value, so the order can't change. I, L, O and U are missing;
// value_of reads the first three as digits.
const char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// The first two bytes of a hash over a fixed label and the key. About one wrong key in 65536 would
// still match.
std::array<uint8_t, 2> check_value(const RecoveryKey& key) {
  Hash32 h = sha256_of_parts({as_bytes("zeppik-vault-v1/recovery-checksum"), {key.data(), 32}});
  return {h[0], h[1]};
}

// Upper and lower case are equal. Returns -1 for a character that has no value.
int value_of(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  for (int i = 0; i < 32; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

}  // namespace

// p35 must point to at least 35 writable bytes.
void wipe_recovery_buffer(uint8_t* p35) { sodium_memzero(p35, 35); }

VaultResult<RecoveryKey> new_recovery_key(RandomSource& rng) {
  RecoveryKey k;
  if (auto e = random_fill(rng, k.data(), 32)) return *e;
  return k;
}

SecretText format_recovery_key(const RecoveryKey& key) {
  KeyBytes<35> buf;  // key, check and a zero byte for the last bits
  std::copy(key.b.begin(), key.b.end(), buf.b.begin());
  auto check = check_value(key);
  buf.b[32] = check[0];
  buf.b[33] = check[1];
  buf.b[34] = 0;
  SecretText out;
  // 55 characters and 10 hyphens. Reserving them up front avoids reallocation while the text
  // grows.
  out.reserve(65);
  for (int i = 0; i < 55; ++i) {
    if (i > 0 && i % 5 == 0) out.push_back('-');
    const int bit = i * 5;
    const int byte = bit / 8, shift = bit % 8;
    // Takes five bits out of a 16-bit window over two bytes. For i = 1, bit is 5, so byte is 0 and
    // shift is 5; shifting right by 6 leaves bits 5 to 9 at the bottom.
    const unsigned v = ((unsigned(buf.b[byte]) << 8) | unsigned(buf.b[byte + 1 < 35 ? byte + 1 : 34])) >> (11 - shift);
    out.push_back(kAlphabet[v & 31]);
  }
  sodium_memzero(check.data(), check.size());
  return out;
}

ParsedRecoveryKey parse_recovery_key(std::string_view typed) {
  ParsedRecoveryKey r;
  std::vector<uint8_t, WipeAllocator<uint8_t>> values;
  values.reserve(64);
  for (char c : typed) {
    // Hyphens and these blanks can stand anywhere, so the grouping of the typed text doesn't
    // matter.
    if (c == '\t' || c == '\n' || c == ' ' || c == '-') continue;
    // Bytes of 0x80 and above belong to non-ASCII characters and are refused without a lookup.
    const int v = static_cast<unsigned char>(c) < 0x80 ? value_of(c) : -1;
    if (v < 0) {
      r.message = "A recovery key has only letters and digits.";
      return r;
    }
    values.push_back(static_cast<uint8_t>(v));
  }
  if (values.size() != 55) {
    r.message = "A recovery key is 55 characters (11 groups of five).";
    return r;
  }
  KeyBytes<35> buf;
  for (int i = 0; i < 55; ++i) {
    for (int b = 4; b >= 0; --b) {
      const int bit = i * 5 + (4 - b);
      // Bits are only ever set, which relies on KeyBytes starting out as zeros.
      if ((values[i] >> b) & 1) buf.b[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
    }
  }
  std::copy(buf.b.begin(), buf.b.begin() + 32, r.key.b.begin());
  auto check = check_value(r.key);
  // 55 characters hold 275 bits, three more than the 34 bytes of key and check. Those three must
  // be zero, so a valid key ends in 0, 8, G or R.
  const bool good = buf.b[32] == check[0] && buf.b[33] == check[1] && buf.b[34] == 0;
  sodium_memzero(check.data(), check.size());
  if (!good) {
    // The caller gets no key bytes along with a failed check.
    r.key.wipe();
    r.message = "That recovery key has a typo. Check each group against your copy.";
    return r;
  }
  r.ok = true;
  return r;
}

SecretText recovery_kit_text(std::string_view key_text, const VaultId& vault_id, std::string_view date) {
  std::string label = hex_string(vault_id.data(), 4);
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  // Runs one step past the end so that the last group, which has no hyphen after it, is added too.
  for (std::size_t i = 0; i <= key_text.size(); ++i) {
    if (i == key_text.size() || key_text[i] == '-') {
      groups.push_back(key_text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::size_t n = groups.size();
  // The first row gets the odd group: 11 groups are printed as 6 and 5.
  const std::size_t first = n - n / 2;
  SecretText out;
  auto line = [&](std::string_view s) {
    out.append(s);
    out.push_back('\n');
  };
  line("Zeppik Vault: recovery kit");
  line("");
  out.append("Made ");
  out.append(date);
  out.append(", for vault ");
  out.append(label);
  line(".");
  line("");
  line("Recovery key");
  line("");
  for (std::size_t i = 0; i < first; ++i) {
    if (i) out.push_back('-');
    out.append(groups[i]);
  }
  // The hyphen at the end of the row joins the two halves. parse_recovery_key skips it and the
  // line break, so both rows can be typed as one key.
  line("-");
  for (std::size_t i = first; i < n; ++i) {
    if (i > first) out.push_back('-');
    out.append(groups[i]);
  }
  line("");
  line("");
  line("What it's for");
  line("If you forget your vault passphrase, this key opens your vault (on the lock screen: \"Forgot your "
       "passphrase?\"). You'll then choose a new passphrase and get a new recovery key: print a new kit then, and "
       "destroy this one.");
  line("");
  line("Keep it safe");
  line("- Keep this page somewhere safe, away from your computer: a drawer at home, a safe.");
  line("- Anyone with this key and a copy of your vault can open the vault.");
  line("- Don't photograph it, email it or keep it in a note on your computer.");
  line("");
  line("No one else can recover your vault");
  line("Zeppik never has your passphrase or this key, so Zeppik's support can't open your vault or make a new key "
       "for it. Without a working passphrase or this key, what's in the vault can't be recovered.");
  line("");
  line("Backups");
  line("A backup opens with the passphrase and recovery key the vault had when the backup was made. Keep backups "
       "(Vault > Settings > Back up now) on a drive kept apart from your computer.");
  return out;
}

// Makes the same letter swaps as value_of, so a group that parses alike also compares alike.
// Characters inside the group, hyphens included, are kept.
std::string normalise_group(std::string_view text) {
  std::size_t b = 0, e = text.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (b < e && space(text[b])) ++b;
  while (e > b && space(text[e - 1])) --e;
  std::string out;
  for (std::size_t i = b; i < e; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    out.push_back(c);
  }
  return out;
}

}  // namespace zeppik::vault
