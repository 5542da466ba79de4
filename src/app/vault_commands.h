#pragma once
// The executor's work for the vault requests.
#include "src/chat/command.h"

namespace zeppik {

struct AppState;

// Signs in to a website with the login kept in the vault.
void sign_in_from_chat(AppState& app, const chat::cmd::SignInWebsite& c);

}  // namespace zeppik
