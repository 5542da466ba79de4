#pragma once
// The vault window in the program: what it reaches of the app (notes, the sign-in setting, the care record, the
// state file, the chat card and the voice) and its declaration in the pass.
#include <string_view>

#include "shell/shell.h"
#include "src/vault/window/vault_window.h"

namespace zeppik {

struct AppState;

// The app's side of the vault window for this frame.
vault::VaultAppSide vault_app_side(AppState& app);

// Declares and draws the vault window while it is open; a close request locks the vault and closes it.
void vault_window(AppState& app, Context* ctx, vault::VaultAppSide& side);

}  // namespace zeppik
