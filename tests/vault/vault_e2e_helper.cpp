// The end-to-end runs' helper, through the vault core: makes a vault (at the cheapest key-derivation cost, so
// that unlocking in the run is quick) and lists the item titles of one.
//   vault_e2e_helper create <Vault folder> <passphrase>
//   vault_e2e_helper create <Vault folder> <passphrase> <title> <username> <password> <website>: with one login
//   vault_e2e_helper titles <Vault folder> <passphrase>
//   vault_e2e_helper device-on <Vault folder> <passphrase>: adds a device slot to the vault and prints the account
//     of its key and the key as base64 (one line, a tab between), for the run to put in the keyring with secret-tool
#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "src/vault/keys.h"
#include "src/vault/system.h"

using namespace zeppik::vault;

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 8 && std::string(argv[1]) == "create")) {
    std::fprintf(stderr, "usage: %s create|titles|device-on <Vault folder> <passphrase> [login for create]\n",
                 argv[0]);
    return 2;
  }
  const std::string what = argv[1];
  const VaultStore store = vault_folder(argv[2]);
  if (what == "create") {
    std::filesystem::create_directories(argv[2]);
    VaultId id{};
    if (random_bytes(id.data(), id.size())) return 1;
    std::vector<VaultItem> items;
    if (argc == 8) {
      VaultItem login;
      if (random_bytes(login.id.data(), login.id.size())) return 1;
      login.kind = VaultItemKind::Login;
      login.created = login.changed = 1700000000;
      login.title.assign(argv[4]);
      login.username.assign(argv[5]);
      login.password.assign(argv[6]);
      login.website.assign(argv[7]);
      items.push_back(std::move(login));
    }
    auto nv = create_vault_file(id, 1, items, argv[3], kMinimumCost, std::nullopt, system_random());
    if (!nv) return 1;
    auto v = save_new_vault(store, *nv);
    if (!v) {
      std::fprintf(stderr, "%s\n", vault_error_string(v.error()).c_str());
      return 1;
    }
    return 0;
  }
  if (what == "titles") {
    auto v = unlock_with_secret(store, SlotSecret::of_passphrase(argv[3]));
    if (!v) {
      std::fprintf(stderr, "%s\n", vault_error_string(v.error()).c_str());
      return 1;
    }
    for (const auto& it : v->items) std::printf("%s\t%s\n", std::string(it.title.view()).c_str(), kind_display_name(it.kind));
    return 0;
  }
  if (what == "device-on") {
    auto v = unlock_with_secret(store, SlotSecret::of_passphrase(argv[3]));
    if (!v) {
      std::fprintf(stderr, "%s\n", vault_error_string(v.error()).c_str());
      return 1;
    }
    DeviceKey dk;
    if (random_bytes(dk.id.data(), dk.id.size()) || random_bytes(dk.secret.data(), dk.secret.size())) return 1;
    auto saved = add_device_slot(store, *v, dk, system_random());
    if (!saved) {
      std::fprintf(stderr, "%s\n", vault_error_string(saved.error()).c_str());
      return 1;
    }
    char text[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, dk.secret.data(), dk.secret.size(), sodium_base64_VARIANT_ORIGINAL);
    std::printf("%s\t%s\n", device_key_account(v->header.vault_id, dk.id).c_str(), text);
    return 0;
  }
  return 2;
}
