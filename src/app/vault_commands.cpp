#include "src/app/vault_commands.h"

#include "src/app/say.h"
#include "src/app/web_calls_pass.h"

namespace zeppik {

void open_vault_window(AppState& app) {
  if (!app.vault.window) {
    say_line_str(app, kNoVaultLine);
    return;
  }
  AppWebCallHost(app).open_vault_window();
}

// Filled by the vault's website sign-in (the login looked up in the open vault, then the browser form filled).
void sign_in_from_chat(AppState&, const chat::cmd::SignInWebsite&) {}

}  // namespace zeppik
