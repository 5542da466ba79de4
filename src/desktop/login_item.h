#pragma once
// Starting at login: the desktop's autostart entry ($XDG_CONFIG_HOME/autostart/zeppik.desktop). The program starts
// at login exactly when that file exists; it takes effect at the next login.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik::desktop {

inline constexpr std::string_view kLoginChangeFailedLine = "I couldn't change starting at login: ";

// One Exec= argument written by the Desktop Entry rules: in double quotes, with '"', '`', '$' and '\' escaped by
// a backslash, every backslash then doubled for the string value, and '%' written "%%". Nothing when the text
// cannot be written on one line (a line break or a NUL).
std::optional<std::string> quote_exec_argument(std::string_view arg);

// The whole autostart entry for the program at `program_path`; nothing when the path cannot be written.
std::optional<std::string> autostart_entry_text(std::string_view program_path);

// The autostart file exists.
bool login_item_enabled(const std::filesystem::path& autostart_file);

// Writes (enable) or removes the autostart file; the failure text when it did not take: "no home folder" for an
// empty file path, else the system's description of the error. Removing a file that is not there succeeds.
std::optional<std::string> set_start_at_login(const std::filesystem::path& autostart_file,
                                              std::string_view program_path, bool enable);

// The earlier program's autostart entry in the same folder (ambleroo.desktop).
std::filesystem::path earlier_autostart_file(const std::filesystem::path& autostart_file);

// At start: when the earlier program's entry exists and can be removed, the current entry replaces it. Every
// error is ignored.
void migrate_earlier_login_item(const std::filesystem::path& autostart_file, std::string_view program_path);

}  // namespace zeppik::desktop
