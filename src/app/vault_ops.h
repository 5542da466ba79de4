#pragma once
// What the vault offers the other passes: its window opened, or why there is none.
#include <string_view>

namespace zeppik {

struct AppState;

inline constexpr std::string_view kNoVaultLine = "I can't open the vault: there's no data folder to keep it in.";

// Opens the vault window (the unlock sound plays when it was closed); without a data folder there is no vault,
// and that is said.
void open_vault_window(AppState& app);

}  // namespace zeppik
