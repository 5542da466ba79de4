#pragma once
// The recovery key: 32 random bytes written as 11 groups of five Crockford base-32 characters with a check.
#include <string>
#include <string_view>

#include "src/vault/crypto.h"

namespace zeppik::vault {

VaultResult<RecoveryKey> new_recovery_key(RandomSource& rng);
SecretText format_recovery_key(const RecoveryKey& key);

// The key, or one of three messages for the user.
struct ParsedRecoveryKey {
  bool ok = false;
  RecoveryKey key;
  std::string message;
};
ParsedRecoveryKey parse_recovery_key(std::string_view typed);

void wipe_recovery_buffer(uint8_t* p35);

// The printable recovery kit.
SecretText recovery_kit_text(std::string_view key_text, const VaultId& vault_id, std::string_view date);

// A typed group made comparable with the shown one: trimmed, upper case, O as 0, I and L as 1.
std::string normalise_group(std::string_view text);

}  // namespace zeppik::vault
