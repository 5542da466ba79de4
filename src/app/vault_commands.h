#pragma once
// The executor's work for the vault requests.
#include <string_view>

#include "src/app/app_state.h"
#include "src/chat/command.h"

namespace zeppik {

inline constexpr std::string_view kNoVaultLine = "I can't open the vault: there's no data folder to keep it in.";

// Opens the vault window (the unlock sound plays when it was closed); without a data folder there is no vault,
// and that is said.
void open_vault_window(AppState& app);
// Signs in to a website with the login kept in the vault.
void sign_in_from_chat(AppState& app, const chat::cmd::SignInWebsite& c);

}  // namespace zeppik
