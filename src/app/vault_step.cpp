#include "src/app/vault_step.h"
#include "src/app/app_state.h"

#include "src/vault/jobs.h"

namespace zeppik {

std::shared_ptr<vault::VaultWindowState> new_vault_window_state(const Folders& folders,
                                                                std::shared_ptr<vault::VaultSystem> system) {
  if (folders.data.empty()) return nullptr;  // a relative folder would put the vault wherever the program runs
  vault::VaultContext ctx;
  ctx.store = vault::vault_folder(folders.data / "Vault");
  ctx.system = std::move(system);
  return std::make_shared<vault::VaultWindowState>(std::move(ctx));
}

vault::VaultCare to_vault_care(const VaultCare& c) {
  return vault::VaultCare{c.vault_id, c.last_backup, c.last_key_check, c.put_off_until};
}

VaultCare from_vault_care(const vault::VaultCare& c) {
  return VaultCare{c.vault_key, c.last_backup, c.last_recovery_check, c.snoozed_until};
}

void vault_frame_step(AppState& app) {
  if (!app.vault.window) return;
  vault::VaultWindowState& w = *app.vault.window;
  vault::check_auto_lock(w);
  vault::apply_vault_job_result(w);
  if (w.events.empty()) return;
  vault::VaultCare care = to_vault_care(app.block.vault_care);
  if (vault::update_vault_care(w, care, w.ctx.system->wall_seconds())) {
    app.block.vault_care = from_vault_care(care);
    if (app.saving.store) app.saving.store->save(app.block);
  }
}

}  // namespace zeppik
