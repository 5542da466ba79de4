#pragma once
// The vault window's state in the app, and the vault's per-frame work in the interface pass.
#include <memory>

#include "platform/platform.h"
#include "shell/shell.h"
#include "src/memory/block.h"
#include "src/vault/care.h"
#include "src/vault/system.h"
#include "src/app/vault_side.h"

namespace zeppik {

struct AppState;
namespace vault {
struct VaultWindowState;
}

// The vault window's state at its defaults over the given desktop services, with the desktop that website
// sign-in goes through; its vault folder is `Vault` in the data folder. None without a data folder: then there is
// no vault to open.
std::shared_ptr<vault::VaultWindowState> new_vault_window_state(const Folders& folders,
                                                                std::shared_ptr<vault::VaultSystem> system,
                                                                std::shared_ptr<Platform> desk);

// The vault's per-frame step: the auto-lock check (which also clears a copied secret when its time is up), the
// pending job's result, website sign-in, the care events folded into the persistent block (saved at once when they
// changed it), the repaint while work is in flight, the window itself (with `ctx`) and the printing answer.
void vault_frame_step(AppState& app, Context* ctx = nullptr);
// Folds the window's care events into the persistent block; saved at once when they changed it.
void apply_vault_care_events(AppState& app);

// The persistent block's care record and the vault's, which hold the same four values.
vault::VaultCare to_vault_care(const VaultCare& c);
VaultCare from_vault_care(const vault::VaultCare& c);

}  // namespace zeppik
