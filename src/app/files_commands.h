#pragma once
// The executor's work for opening the standard folders in the desktop's file manager.
#include <filesystem>
#include <optional>
#include <string_view>

#include "src/app/app_state.h"

namespace zeppik {

inline constexpr std::string_view kNoApplicationsFolderLine =
    "Linux has no Applications folder. Your apps are in your desktop's app menu.";

// The folder a word names (home, desktop, documents, downloads, movies, music, pictures), as an absolute path;
// none for any other word or when the home folder is unknown.
std::optional<std::filesystem::path> standard_folder(const Folders& folders, std::string_view word);

// Opens the folder the word names. "applications" says the Linux truth instead; any other word opens nothing and
// says nothing; a folder that will not open is said.
void open_folder(AppState& app, std::string_view word);

}  // namespace zeppik
