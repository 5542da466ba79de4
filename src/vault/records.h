#pragma once
// The vault's items and the byte format of the decrypted payload.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "src/vault/errors.h"
#include "src/vault/secret.h"

namespace zeppik::vault {

using ItemId = std::array<uint8_t, 16>;

enum class VaultItemKind : uint8_t { Login = 1, SecureNote = 2, ApiKey = 3 };
const char* kind_display_name(VaultItemKind k);

constexpr std::size_t kMaxItems = 10000;
constexpr std::size_t kMaxFieldBytes = 65536;
constexpr std::size_t kMaxPlaintext = 33554432;

struct VaultItem {
  ItemId id{};
  VaultItemKind kind = VaultItemKind::Login;
  uint64_t created = 0;
  uint64_t changed = 0;
  SecretText title;     // tag 1
  SecretText username;  // tag 2: user name or key id
  SecretText password;  // tag 3: password or key
  SecretText website;   // tag 4
  SecretText notes;     // tag 5
  SecretText tags;      // tag 6

  // Field by tag 1..6.
  SecretText& field(int tag);
  const SecretText& field(int tag) const;
  bool operator==(const VaultItem& o) const;
  bool operator!=(const VaultItem& o) const { return !(*this == o); }
};

bool same_items(const std::vector<VaultItem>& a, const std::vector<VaultItem>& b);

VaultResult<SecureBytes> write_vault_records(const std::vector<VaultItem>& items);
VaultResult<std::vector<VaultItem>> read_vault_records(std::span<const uint8_t> plain);

// Removes from notes every text equal to one of moved; the rest keep their order.
void remove_moved_notes(std::vector<std::string>& notes, const std::vector<std::string>& moved);

}  // namespace zeppik::vault
