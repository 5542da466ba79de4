/*
 * Opens the vault window through a temporary web-call host, or says the no-vault line when the
 * window state is missing.
 */
#include "src/app/vault_ops.h"

#include "src/app/app_state.h"
#include "src/app/say.h"
#include "src/app/vault_side.h"
#include "src/app/web_calls_ops.h"

namespace zeppik {

void open_vault_window(AppState& app) {
  if (!app.vault->window) {
    say_line_str(app, kNoVaultLine);
    return;
  }
  AppWebCallHost(app).open_vault_window();
}

}  // namespace zeppik
