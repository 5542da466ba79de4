/*
 * Copies the vault window's look-up result into the web calls' own answer type, so that callers
 * here handle VaultSecretAnswer and not the vault's SecretLookup.
 */
#include "src/web/vault_bridge.h"

namespace zeppik::web {

VaultSecretAnswer secret_from_vault(const vault::VaultWindowState& w, std::string_view title) {
  vault::SecretLookup found = vault::vault_secret_by_title(w, title);
  VaultSecretAnswer out;
  out.found = found.found;
  out.secret = std::move(found.secret);
  out.message = std::move(found.message);
  return out;
}

std::vector<std::string> web_call_vault_titles(const vault::VaultWindowState& w) { return vault::vault_item_titles(w); }

}  // namespace zeppik::web
