#pragma once
// Readers of the system's files and tool answers: power supplies, os-release, gsettings, xdg-user-dir, folders.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/result.h"

namespace zeppik {

// One folder of /sys/class/power_supply: its name and the small files read from it (name -> content).
struct PowerSupply {
  std::string name;
  std::map<std::string, std::string> files;
};

// Reads every supply folder under `root` (the files type, capacity, status, online, scope).
std::vector<PowerSupply> read_power_supplies(const std::filesystem::path& root);
// The first system battery (by name) with a readable capacity; on mains when an AC/Mains/USB supply is online
// (or, without one, the status is not "Discharging") and the battery is not discharging.
std::optional<BatteryState> battery_from_supplies(std::vector<PowerSupply> supplies);
// An unsigned decimal with an optional leading '+', surrounding white space allowed; nothing on anything else.
std::optional<uint32_t> parse_unsigned(const std::string& text);

// "System-wide memory free percentage: N%" from the text of /proc/meminfo (MemAvailable of MemTotal, rounded
// down); nothing without both numbers or with a total of 0.
std::optional<std::string> memory_free_line(const std::string& meminfo);
// The "df -k /" columns for a file system of `blocks` blocks of `block_size` bytes, `available` of them free to
// the user and `free_blocks` free in all.
std::string disk_usage_columns(uint64_t blocks, uint64_t free_blocks, uint64_t available, uint64_t block_size);

// The value of one key of an os-release file, unquoted; nothing when absent.
std::optional<std::string> os_release_value(const std::string& text, const std::string& key);
// The version text: VERSION_ID, else VERSION, else BUILD_ID, cleaned to at most 20 characters; empty when none.
std::string os_version_from_release(const std::string& text);

// A gsettings string answer ("'prefer-dark'\n"), unquoted; nothing when not a quoted string.
std::optional<std::string> parse_gsettings_string(const std::string& answer);
// A gsettings boolean answer ("true\n"/"false\n").
std::optional<bool> parse_gsettings_bool(const std::string& answer);
// Dark when the color-scheme answer is 'prefer-dark'.
std::optional<bool> dark_from_color_scheme(const std::string& answer);
// The color-scheme value to write for a request, given the current state (toggle needs it; unknown counts as light).
std::string color_scheme_for(DarkModeRequest request, std::optional<bool> currently_dark);

// The folder an xdg-user-dir answer names; nothing when it is empty, relative, or the home folder itself.
std::optional<std::filesystem::path> parse_xdg_user_dir(const std::string& answer, const std::filesystem::path& home);

// Environment look-up, injectable for tests.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
EnvLookup process_env();

// The home folder: $HOME when absolute, else the password database's entry.
std::filesystem::path home_folder(const EnvLookup& env);
// An XDG base folder: the variable when it holds an absolute path, else home/fallback_rel.
std::filesystem::path xdg_base(const EnvLookup& env, const char* var, const std::filesystem::path& home,
                               const char* fallback_rel);
// Data, earlier data, log and autostart locations and the applications folders (the user folders are left empty
// here).
Folders base_folders(const EnvLookup& env);

// Creates `dir` with mode 0700 when missing (parents as needed); an existing one must be a real folder (not a link)
// owned by `uid`; group and other permissions are then removed. Errors name the problem.
Result<void> ensure_private_folder(const std::filesystem::path& dir, uid_t uid);
// $XDG_RUNTIME_DIR/Zeppik when the runtime folder is usable (absolute, ours, 0700), else $XDG_CACHE_HOME/Zeppik
// (default ~/.cache/Zeppik); made private by ensure_private_folder.
Result<std::filesystem::path> make_private_cache_folder(const EnvLookup& env, uid_t uid);

// A session id is passed on to the session manager only when it is a plain word of letters, digits, '_' and '.'
// (never an option or anything else), at most 64 characters.
bool plausible_session_id(std::string_view id);
// Reads the answer of `loginctl show-session <id> -p LockedHint -p Active`: LockedHint=yes means the screen is
// locked, Active=no that the session is not the one in front of the user. Unknown lines are ignored.
SessionLock session_lock_from_loginctl(std::string_view output);
// The chooser's answer: one path line (line ends dropped); nothing when empty or more than one line.
std::optional<std::string> chosen_path(std::string out);

// Checks a target for the opener: an absolute path or a full URL (scheme "://" or mailto:), never starting with '-',
// no control characters. Gives the target as it will be passed.
Result<std::string> check_open_target(const std::string& target);

}  // namespace zeppik
