#pragma once
// The vault's side of the web calls: look-ups of item values by title in the vault window's state.
#include <string_view>

#include "src/vault/jobs.h"
#include "src/web/queue.h"

namespace zeppik::web {

VaultSecretAnswer secret_from_vault(const vault::VaultWindowState& w, std::string_view title);
inline bool vault_is_unlocked(const vault::VaultWindowState& w) { return w.vault.has_value(); }
std::vector<std::string> web_call_vault_titles(const vault::VaultWindowState& w);

}  // namespace zeppik::web
