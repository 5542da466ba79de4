/*
 * Draws random passwords and passphrases, and judges the ones a user types. Both generators take
 * every symbol from uniform_choice and give up with its error if the random source fails.
 * check_passphrase is the gate: it returns the first broken rule as a message, or nothing when the
 * text is accepted. password_strength only describes a text for display and refuses nothing.
 */
#include "src/vault/generators.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <vector>

namespace zeppik::vault {

// Entries must be lower-case letters and digits, because check_passphrase compares them with text
// reduced to that form; one with a space or a capital could not match.
const std::vector<std::string_view>& passphrase_deny_list() {
  static const std::vector<std::string_view> list = {
      "password",  "123456",    "12345678",  "123456789", "1234567890", "qwerty",     "qwertyuiop", "asdfghjkl",
      "zxcvbnm",   "letmein",   "welcome",   "iloveyou",  "admin",      "monkey",     "dragon",     "football",
      "baseball",  "sunshine",  "princess",  "trustno1",  "passw0rd",   "password1",  "abc123",     "111111",
      "000000",    "master",    "shadow",    "superman",  "starwars",   "changeme",   "secret",     "passphrase",
      "correcthorsebatterystaple", "zeppik", "zeppikvault", "vault",    "mypassword"};
  return list;
}

VaultResult<uint32_t> uniform_choice(uint32_t n, RandomSource& rng) {
  // The largest multiple of n within 65,536; draws at or above it are thrown away so that no
  // remainder is favoured. For n = 71 it is 65,533, and three values are redrawn. n must not be 0
  // (a division by zero) or above 65,536 (the limit becomes 0 and no draw is accepted).
  const uint32_t limit = 65536 - (65536 % n);
  for (;;) {
    uint8_t b[2];
    if (auto e = random_fill(rng, b, 2)) return *e;
    const uint32_t v = uint32_t(b[0]) * 256 + b[1];
    sodium_memzero(b, 2);
    if (v < limit) return v % n;
  }
}

VaultResult<SecretText> generate_password(const PasswordOptions& options, RandomSource& rng) {
  const unsigned length = std::clamp(options.length, 8u, 128u);
  std::string alphabet;
  alphabet.append(kLowerClass);
  alphabet.append(kUpperClass);
  if (options.digits) alphabet.append(kDigitClass);
  if (options.symbols) alphabet.append(kSymbolClass);
  std::vector<std::string_view> classes = {kLowerClass, kUpperClass};
  if (options.digits) classes.push_back(kDigitClass);
  if (options.symbols) classes.push_back(kSymbolClass);
  // A password lacking a chosen class is redrawn whole. Patching in a character would make some
  // passwords likelier than others. The minimum length of 8 leaves room for all four classes.
  for (;;) {
    SecretText pw;
    pw.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
      auto c = uniform_choice(static_cast<uint32_t>(alphabet.size()), rng);
      if (!c) return c.error();  // pw wipes itself
      pw.push_back(alphabet[*c]);
    }
    bool all = true;
    for (auto cls : classes) all = all && pw.view().find_first_of(cls) != std::string_view::npos;
    if (all) return pw;
  }
}

VaultResult<SecretText> generate_passphrase(RandomSource& rng) {
  SecretText out;
  // Five words of six letters and four hyphens make 34. Each consonant and vowel pair has 16 * 5 =
  // 80 outcomes, so the 15 pairs give about 94 bits.
  out.reserve(34);
  for (int w = 0; w < 5; ++w) {
    if (w) out.push_back('-');
    for (int s = 0; s < 3; ++s) {
      auto c = uniform_choice(static_cast<uint32_t>(kConsonants.size()), rng);
      if (!c) return c.error();
      auto v = uniform_choice(static_cast<uint32_t>(kVowels.size()), rng);
      if (!v) return v.error();
      out.push_back(kConsonants[*c]);
      out.push_back(kVowels[*v]);
    }
  }
  return out;
}

namespace {

template <typename F>
void each_scalar(std::string_view s, F f) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  const int32_t n = static_cast<int32_t>(s.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c;
    U8_NEXT(p, i, n, c);
    // U8_NEXT gives a negative value for malformed bytes; they are passed on as U+FFFD, so they
    // still count as characters.
    f(c < 0 ? 0xFFFD : c);
  }
}

}  // namespace

VaultStatus check_passphrase(std::string_view text) {
  std::size_t scalars = 0;
  bool control = false;
  each_scalar(text, [&](UChar32 c) {
    ++scalars;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) control = true;
  });
  if (scalars < 12) return VaultError::message("Use at least 12 characters (a few random words works well).");
  if (text.size() > 1024) return VaultError::message("That passphrase is too long (1,024 bytes at most).");
  if (control)
    return VaultError::message("A passphrase can't contain tabs, line breaks or other control characters.");
  SecretText lower = lower_utf8(text);
  std::vector<UChar32, WipeAllocator<UChar32>> distinct;
  each_scalar(lower.view(), [&](UChar32 c) {
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  });
  // Counted after lower-casing, so "AaAaAaAaAaAa" has one distinct character.
  if (distinct.size() < 6) return VaultError::message("That's too repetitive. Try a few random words.");
  const VaultError well_known =
      VaultError::message("That's a well-known password with little added. Try a few random words.");
  SecretText norm = letters_and_digits(lower.view());
  const std::string_view nv = norm.view();
  // A listed word needs at least six more bytes of letters or digits around it. "Dragon-2024-x"
  // becomes "dragon2024x", 11 bytes against 6 + 6, and is refused; one more letter passes this
  // rule.
  for (auto entry : passphrase_deny_list())
    if (nv.find(entry) != std::string_view::npos && nv.size() < entry.size() + 6) return well_known;
  // Catches runs such as "abcdefghijkl", where every step is +1, or the reverse. The length test
  // matters: with no pairs to compare, up and down would both stay true.
  if (nv.size() >= 6) {
    bool up = true, down = true;
    for (std::size_t i = 1; i < nv.size(); ++i) {
      const int d = static_cast<unsigned char>(nv[i]) - static_cast<unsigned char>(nv[i - 1]);
      up = up && d == 1;
      down = down && d == -1;
    }
    if (up || down) return well_known;
  }
  return std::nullopt;
}

StrengthLabel password_strength(std::string_view text) {
  std::size_t n = 0;
  bool lower = false, upper = false, digit = false, other = false;
  each_scalar(text, [&](UChar32 c) {
    ++n;
    if ((c >= 'a' && c <= 'z') || (c > 0xA9 && u_islower(c))) lower = true;
    else if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && u_isupper(c))) upper = true;
    else if (c >= '0' && c <= '9') digit = true;
    else if (!(u_isalpha(c) || u_isdigit(c))) other = true;
  });
  if (n == 0) return {"", 0.0f, {92, 102, 120, 255}, {170, 177, 189, 255}};
  const int variety = int(lower) + int(upper) + int(digit) + int(other);
  // Variety gives up to 0.3 and length up to 0.7, full at 16 characters. Twelve characters of
  // lower case and digits score 0.15 + 0.525 = 0.675, which is Fair.
  const double score = variety * 0.25 * 0.3 + std::min(static_cast<double>(n) * 0.0625, 1.0) * 0.7;
  float fraction = static_cast<float>(std::min(score, 1.0));
  // Under 8 characters the label is Weak whatever the score, and the bar keeps a visible minimum
  // of 0.12.
  if (n < 8 || fraction < 0.4f) return {"Weak", std::max(fraction, 0.12f), {206, 68, 68, 255}, {240, 110, 110, 255}};
  if (fraction < 0.75f) return {"Fair", fraction, {196, 128, 18, 255}, {230, 168, 70, 255}};
  return {"Strong", fraction, {30, 150, 105, 255}, {62, 192, 142, 255}};
}

}  // namespace zeppik::vault
