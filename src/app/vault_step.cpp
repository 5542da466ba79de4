/*
 * Builds the vault window's state and drives it once per frame. A frame runs the lock check, then
 * the job result and sign-in, then the window, and folds care events into the app's block both
 * before and after drawing. A null window state means there is no vault, and the per-frame
 * functions then return at once.
 */
#include "src/app/vault_step.h"
#include "src/app/app_state.h"

#include "src/app/chat_side.h"
#include "src/app/vault_window.h"
#include "src/vault/jobs.h"
#include "src/app/saving_state.h"

namespace zeppik {

std::shared_ptr<vault::VaultWindowState> new_vault_window_state(const Folders& folders,
                                                                std::shared_ptr<vault::VaultSystem> system,
                                                                std::shared_ptr<Platform> desk) {
  if (folders.data.empty()) return nullptr;  // a relative folder would put the vault wherever the program runs
  vault::VaultContext ctx;
  ctx.store = vault::vault_folder(folders.data / "Vault");
  ctx.system = std::move(system);
  ctx.desk = std::move(desk);
  return std::make_shared<vault::VaultWindowState>(std::move(ctx));
}

// The two records name their fields differently and are filled by position, so the order of the
// four values must match in both directions.
vault::VaultCare to_vault_care(const VaultCare& c) {
  return vault::VaultCare{c.vault_id, c.last_backup, c.last_key_check, c.put_off_until};
}

VaultCare from_vault_care(const vault::VaultCare& c) {
  return VaultCare{c.vault_key, c.last_backup, c.last_recovery_check, c.snoozed_until};
}

void apply_vault_care_events(AppState& app) {
  if (!app.vault->window) return;
  vault::VaultWindowState& w = *app.vault->window;
  if (w.events.empty()) return;
  vault::VaultCare care = to_vault_care(app.block.vault_care);
  // `care` is updated in place and copied back only when a change is reported; without a store the
  // change stays in memory.
  if (vault::update_vault_care(w, care, w.ctx.system->wall_seconds())) {
    app.block.vault_care = from_vault_care(care);
    if (app.saving->store) app.saving->store->save(app.block);
  }
}

namespace {

// A "signin" card still open (needs the user, or working).
bool signin_card_open(const AppState& app) {
  if (!app.chat_side) return false;
  for (const auto& c : app.chat_side->engine.chat.cards)
    if (c.key == "signin" && (c.state == 0 || c.state == 1)) return true;
  return false;
}

}  // namespace

void vault_frame_step(AppState& app, Context* ctx) {
  if (!app.vault->window) return;
  vault::VaultWindowState& w = *app.vault->window;
  vault::check_auto_lock(w);
  vault::apply_vault_job_result(w);
  vault::VaultAppSide side = vault_app_side(app);
  vault::sign_in_step(w, side, w.window_open);
  // No sign-in waits or runs and the window is shut, so an open card would wait for nothing; state
  // 3 is not one of the two that count as open.
  if (!w.pending_sign_in && !w.sign_in && !w.window_open && signin_card_open(app))
    side.signin_card(3, "Stopped: the vault was closed before it was unlocked.");
  apply_vault_care_events(app);
  if (ctx && (w.job || w.sign_in || w.pending_sign_in || w.print_answer)) ctx->request_repaint_after(0.1);
  vault_window(app, ctx, side);
  // Events added while the window was drawn are folded in now, not on the next frame.
  apply_vault_care_events(app);
  vault::collect_print_answer(w);
}

}  // namespace zeppik
