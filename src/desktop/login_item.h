#pragma once
// Starting at login: the desktop's autostart entry ($XDG_CONFIG_HOME/autostart/zeppik.desktop). The program starts
// at login exactly when that file exists; it takes effect at the next login.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::desktop {

inline constexpr std::string_view kLoginChangeFailedLine = "I couldn't change starting at login: ";

// One Exec= argument written by the Desktop Entry rules: in double quotes, with '"', '`', '$' and '\' escaped by
// a backslash, every backslash then doubled for the string value, and '%' written "%%". Nothing when the text
// cannot be written on one line (a line break or a NUL).
std::optional<std::string> quote_exec_argument(std::string_view arg);

// A Desktop Entry string value: a backslash written as two, a tab as "\\t"; nothing when the text cannot be
// written on one line.
std::optional<std::string> string_value(std::string_view text);

// The whole autostart entry for the program at `program_path` (Exec and TryExec, so that a desktop whose program is
// gone skips it); nothing when the path cannot be written.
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

// The program an entry starts: the first argument of the Exec line of its [Desktop Entry] group, escapes and
// quoting undone; nothing when there is no Exec line or its quoting is broken.
std::optional<std::string> entry_program(const std::string& entry_text);

// The program the applications menu starts as Zeppik: the Exec program of zeppik.desktop in the first of the
// applications folders where that entry names an executable file (a bare name looked up on PATH). Nothing when
// no such entry is installed.
std::optional<std::string> installed_program(const std::vector<std::filesystem::path>& entry_folders);

// The program "Start at login" starts: the installed program when there is one, else the running one.
std::string login_program(const std::vector<std::filesystem::path>& entry_folders, const std::string& running);

// At start, the program's own autostart entry, when there is one: an entry whose program is gone, or that names
// another program while one is installed (a build folder's, written before installing), has its Exec and TryExec
// lines rewritten to start the installed program, else the running one, its other lines kept. An entry naming
// another copy that is still there, with none installed, is left alone. One whose program is gone and that cannot
// be rewritten is removed, so that nothing is left pointing nowhere. Every error is ignored.
void refresh_login_item(const std::filesystem::path& autostart_file, const std::optional<std::string>& installed,
                        const std::string& running);

}  // namespace zeppik::desktop
