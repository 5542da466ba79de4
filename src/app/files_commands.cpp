#include "src/app/files_commands.h"

#include <cstdlib>
#include <string>

#include "src/app/say.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

std::optional<std::filesystem::path> home_folder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return std::nullopt;
  std::filesystem::path p(home);
  if (!p.is_absolute()) return std::nullopt;
  return p;
}

std::optional<std::filesystem::path> absolute_or_none(const std::filesystem::path& p) {
  if (p.empty() || !p.is_absolute()) return std::nullopt;
  return p;
}

}  // namespace

std::optional<std::filesystem::path> standard_folder(const Folders& folders, std::string_view word) {
  // The desktop's own user folders where the platform read them; the usual names in the home folder otherwise.
  auto in_home = [](const char* name) -> std::optional<std::filesystem::path> {
    if (auto h = home_folder()) return *h / name;
    return std::nullopt;
  };
  if (word == "home") return home_folder();
  if (word == "desktop") {
    if (auto p = absolute_or_none(folders.desktop)) return p;
    return in_home("Desktop");
  }
  if (word == "downloads") {
    if (auto p = absolute_or_none(folders.downloads)) return p;
    return in_home("Downloads");
  }
  if (word == "pictures") {
    if (auto p = absolute_or_none(folders.pictures)) return p;
    return in_home("Pictures");
  }
  if (word == "documents") return in_home("Documents");
  if (word == "music") return in_home("Music");
  if (word == "movies") return in_home("Videos");  // the desktop's name for the films folder
  return std::nullopt;
}

void open_folder(AppState& app, std::string_view word) {
  if (word == "applications") {
    say_line_str(app, kNoApplicationsFolderLine);
    return;
  }
  Folders folders;
  if (app.platform) folders = app.platform->folders();
  std::optional<std::filesystem::path> folder = standard_folder(folders, word);
  if (!folder) {
    if (word == "home" || word == "desktop" || word == "documents" || word == "downloads" || word == "movies" ||
        word == "music" || word == "pictures")
      say_line(app, "I couldn't find your " + std::string(word) + " folder.");
    return;  // not a folder word
  }
  // Announced once the opener has started; a start that failed is said instead.
  if (!app.platform || !app.platform->open_path_or_url(folder->string()).ok())
    say_line(app, "I couldn't open your " + std::string(word) + " folder.");
  else
    say_line(app, "Opening your " + std::string(word) + ".");
}

// The chat's requests carried out here: the user's folders.
void carry_out(AppState& app, ChatSide&, const chat::cmd::OpenFolder& a) { open_folder(app, a.folder); }

}  // namespace zeppik
