#pragma once
// Password and passphrase generators, the passphrase rules and the strength bar.
#include <cstdint>
#include <string_view>

#include "src/vault/crypto.h"

namespace zeppik::vault {

struct PasswordOptions {
  unsigned length = 20;
  bool digits = true;
  bool symbols = true;
};

inline constexpr std::string_view kLowerClass = "abcdefghijkmnopqrstuvwxyz";
inline constexpr std::string_view kUpperClass = "ABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr std::string_view kDigitClass = "23456789";
inline constexpr std::string_view kSymbolClass = "!#$%&*+-=?@^_~";
inline constexpr std::string_view kConsonants = "bdfghjklmnprstvz";
inline constexpr std::string_view kVowels = "aeiou";

// A uniform choice from n symbols (1..65,536) by rejection sampling.
VaultResult<uint32_t> uniform_choice(uint32_t n, RandomSource& rng);

VaultResult<SecretText> generate_password(const PasswordOptions& options, RandomSource& rng);
VaultResult<SecretText> generate_passphrase(RandomSource& rng);
VaultStatus check_passphrase(std::string_view text);

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};
struct StrengthLabel {
  const char* label;  // "Weak", "Fair", "Strong" or ""
  float fraction;
  Rgba light, dark;
};
StrengthLabel password_strength(std::string_view text);

// The well-known passwords the rules refuse.
const std::vector<std::string_view>& passphrase_deny_list();

}  // namespace zeppik::vault
