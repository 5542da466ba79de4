/*
 * Joins the vault window to the app. The side object holds pointers into the persistent block and
 * callbacks that capture the app by reference, so it must not outlive the app; sign-in and the
 * window both work through it.
 */
#include "src/app/vault_window.h"
#include "src/app/app_state.h"

#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/ui/chat_logic.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/vault_side.h"
#include "src/app/vault_step.h"

namespace zeppik {

vault::VaultAppSide vault_app_side(AppState& app) {
  vault::VaultAppSide side;
  side.notes = &app.block.notes;
  side.signin = &app.block.vault_signin;
  // A copy, unlike the two pointers above: changing it doesn't change the block, which
  // apply_vault_care_events updates.
  side.care = to_vault_care(app.block.vault_care);
  side.save_state = [&app] { save_state_file_now(app); };
  side.notes_changed = [&app] { ++app.block.revisions.notes; };
  side.signin_card = [&app](int state, std::string_view text) {
    if (!app.chat_side) return;
    // The "signin" key must match the one signin_card_open searches for, or a card left behind
    // would not be found and stopped.
    ui::add_chat_card(app.chat_side->engine.chat, "signin", "Signing in to a website", static_cast<uint8_t>(state),
                      std::string(text), app.life.m.clock);
  };
  side.say = [&app](std::string_view line) { say_line_unlogged(app, line); };
  side.now = static_cast<int64_t>(pass_wall_seconds(app));
  side.appearance = static_cast<uint8_t>(app.block.appearance);
  side.system_dark = app.app_window->system_dark;
  return side;
}

void vault_window(AppState& app, Context* ctx, vault::VaultAppSide& side) {
  if (!app.vault->window || !ctx) return;
  vault::VaultWindowState& w = *app.vault->window;
  if (!w.window_open) return;
  app.levels->declared_windows.push_back({vault::vault_viewport_id(), std::string(vault::kVaultWindowTitle)});
  if (vault::show_vault_viewport(*ctx, w, side)) w.window_open = false;  // closing has locked the vault
}

}  // namespace zeppik
