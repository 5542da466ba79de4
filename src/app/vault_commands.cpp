#include "src/app/vault_commands.h"
#include "src/app/vault_ops.h"

#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/vault_window.h"
#include "src/app/vault_side.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

// "Open my vault" in the chat.
void AppChatHost::open_vault_window() { zeppik::open_vault_window(app_); }
// A sign-in typed in the chat goes straight to the vault, which says how it goes.
void AppChatHost::sign_in_from_chat(std::string_view site) {
  zeppik::sign_in_from_chat(app_, chat::cmd::SignInWebsite{std::string(site)});
}

void sign_in_from_chat(AppState& app, const chat::cmd::SignInWebsite& c) {
  if (!app.vault->window) {
    say_line_str(app, kNoVaultLine);
    return;
  }
  open_vault_window(app);
  vault::VaultAppSide side = vault_app_side(app);
  vault::sign_in_from_chat(*app.vault->window, side, c.site);
}

// The chat's requests carried out here: the vault.
void carry_out(AppState& app, ChatSide&, const chat::cmd::OpenVault& a) {
  if (a.action == 3) {
    if (!app.vault->window) return say_line_str(app, kNoVaultLine);
    if (!app.vault->window->vault) return say_line_str(app, "Your vault's already locked.");
    vault::lock_vault(*app.vault->window, std::nullopt);
    return say_line_str(app, "Locked. Your vault needs its passphrase again.");
  }
  open_vault_window(app);
  if (!app.vault->window || a.action == 0) return;
  vault::VaultWindowState& w = *app.vault->window;
  const bool open = w.vault.has_value();
  // What is said names the search or the site only, never a secret.
  if (a.action == 1) {
    vault::search_from_chat(w, a.text);
    say_line_str(app, open ? "Here's your vault, searched for \"" + a.text + "\". I never say a secret in the chat."
                           : "Unlock your vault and it shows what it has for \"" + a.text +
                                 "\". I never say a secret in the chat.");
  } else if (a.action == 2) {
    vault::new_login_from_chat(w, a.text);
    say_line_str(app, open ? "Here's a new login for " + a.text + " in your vault: fill in the rest there."
                           : "Unlock your vault and a new login for " + a.text + " opens there. It waits 3 minutes.");
  }
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::SignInWebsite& a) { sign_in_from_chat(app, a); }

}  // namespace zeppik
