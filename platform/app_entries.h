#pragma once
// Applications by their desktop entries: the entries of the applications folders, the one an application name (or a
// remembered program file) stands for, and the argument list its Exec line starts. Plain code over files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik {

struct AppEntry {
  std::string stem;       // the file name without ".desktop"
  std::string name;       // Name=
  std::string wm_class;   // StartupWMClass=
  std::vector<std::string> exec;  // Exec= split into arguments, field codes dropped
};

// The applications folders: $XDG_DATA_HOME/applications (or ~/.local/share/applications), then each of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) with /applications.
std::vector<std::filesystem::path> app_entry_folders();

// One entry file's [Desktop Entry] group; nothing for entries that are not shown applications (Type other than
// Application, Hidden=true, NoDisplay=true is kept), or that have no Exec.
std::optional<AppEntry> parse_app_entry(const std::string& text, const std::string& stem);

// The value of `key` on an entry file's line ("Key=value", spaces allowed around '='); nothing for another key.
std::optional<std::string> entry_key_value(const std::string& line, std::string_view key);

// A string value as written in an entry file, its escapes undone: "\s" a space, "\n", "\t", "\r" and "\\" a
// backslash (an unknown escape is kept as it stands).
std::string unescape_string_value(const std::string& value);

// An Exec value (its string escapes already undone) split by the Desktop Entry quoting rules; field codes (%f,
// %U, ...) are dropped and %% is a '%'. Nothing when the quoting is broken.
std::optional<std::vector<std::string>> split_exec(const std::string& exec);

// The entry for an application: Name, StartupWMClass or the file stem equal to the name (any case), or the Exec
// program's file name equal to it; else, with a remembered program file, the entry whose Exec program is that same
// file (both resolved). Earlier folders win.
std::optional<AppEntry> find_app_entry(const std::vector<AppEntry>& entries, const std::string& name,
                                       const std::string& program);

// Every entry of the folders, in folder order (a stem seen in an earlier folder hides later ones).
std::vector<AppEntry> read_app_entries(const std::vector<std::filesystem::path>& folders);

}  // namespace zeppik
