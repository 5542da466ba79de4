/*
 * Turns what a Linux system answers (sysfs power files, os-release, gsettings, loginctl and
 * meminfo text, block counts, environment variables) into values the program can use, and prepares
 * its folders. Most functions work only on the text or numbers passed in; reading the power
 * supplies, finding the home folder and making private folders do go to the system. Environment
 * variables come in through an EnvLookup, so the folder functions depend on the lookup given and
 * not on the process directly. Input that cannot be understood mostly becomes an empty optional or
 * an error, and the caller chooses what to do then.
 */
#include "platform/system_answers.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/runners.h"
#include "src/base/text.h"

namespace fs = std::filesystem;

namespace zeppik {
namespace {

std::string lower(std::string s) {
  // Without the cast to unsigned char, a byte above 0x7f could reach tolower as a negative number,
  // which is undefined behaviour.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A missing file and an empty one look the same to the caller: both give an empty string.
std::string file_value(const PowerSupply& p, const char* key) {
  auto it = p.files.find(key);
  return it == p.files.end() ? std::string() : std::string(base::trim_ascii(it->second));
}

// One read of at most 4096 bytes: a longer file is cut there without an error. Only a file that
// cannot be opened gives nullopt.
std::optional<std::string> read_small_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return std::nullopt;
  std::string s(4096, '\0');
  f.read(s.data(), static_cast<std::streamsize>(s.size()));
  s.resize(static_cast<std::size_t>(f.gcount()));
  return s;
}

}  // namespace

// The whole trimmed text must be digits after an optional '+'. So "85\n" gives 85, while "", "+",
// "-1" and "4 2" give nothing.
std::optional<uint32_t> parse_unsigned(const std::string& text) {
  std::string t(base::trim_ascii(text));
  std::size_t i = 0;
  if (i < t.size() && t[i] == '+') ++i;
  if (i == t.size()) return std::nullopt;
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so v is below 2^32 before the next multiplication and the 64-bit
    // product cannot overflow: 4294967295 passes, 4294967296 is refused.
    if (v > std::numeric_limits<uint32_t>::max()) return std::nullopt;
  }
  return static_cast<uint32_t>(v);
}

std::vector<PowerSupply> read_power_supplies(const fs::path& root) {
  std::vector<PowerSupply> out;
  std::error_code ec;
  // With the error code, a root that cannot be opened gives an empty list instead of an exception.
  // The order of the entries is unspecified, so battery_from_supplies sorts them itself.
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    PowerSupply p;
    p.name = entry.path().filename().string();
    for (const char* key : {"type", "capacity", "status", "online", "scope"}) {
      // A file that cannot be opened leaves its key out of the map; file_value later reads that as
      // empty.
      if (auto v = read_small_file(entry.path() / key)) p.files[key] = *v;
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<BatteryState> battery_from_supplies(std::vector<PowerSupply> supplies) {
  // Sorting by name makes the choice between several batteries stable: BAT0 comes before BAT1. It
  // has to happen before the loop, which keeps a pointer into this vector.
  std::sort(supplies.begin(), supplies.end(), [](const PowerSupply& a, const PowerSupply& b) { return a.name < b.name; });
  const PowerSupply* battery = nullptr;
  std::optional<uint32_t> percent;
  bool mains_known = false, mains_online = false;
  for (const auto& p : supplies) {
    std::string type = lower(file_value(p, "type"));
    if (type == "battery") {
      // Batteries of a mouse or a headset report scope "Device"; only the system's own battery counts.
      if (lower(file_value(p, "scope")) == "device") continue;
      if (battery) continue;
      auto c = parse_unsigned(file_value(p, "capacity"));
      // A battery without a readable capacity does not take the place, so the next one by name can
      // still be chosen.
      if (!c) continue;
      battery = &p;
      percent = c;
    } else if (type == "mains" || type == "usb" || type == "usb_c" || type == "usb_pd") {
      auto online = parse_unsigned(file_value(p, "online"));
      // A supply that does not say whether it is online must not count as known mains, or its
      // silence would read as "unplugged" below.
      if (!online) continue;
      mains_known = true;
      if (*online != 0) mains_online = true;
    }
  }
  if (!battery || !percent) return std::nullopt;
  std::string status = lower(file_value(*battery, "status"));
  bool discharging = status == "discharging";
  // A discharging battery overrules a charger that reports online. With no known mains the status
  // alone decides: "Full" or "Charging" means on mains, while "Discharging", "Unknown" or an empty
  // status does not.
  bool on_mains = mains_known ? (mains_online && !discharging) : (!discharging && !status.empty() && status != "unknown");
  return BatteryState{*percent, on_mains};
}

// Reads KEY=value lines with shell-like quoting, without running a shell. The key must match
// everything before the '=' exactly, so asking for VERSION does not find VERSION_ID.
std::optional<std::string> os_release_value(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  std::optional<std::string> found;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t(base::trim_ascii(line));
    if (t.empty() || t[0] == '#') continue;
    auto eq = t.find('=');
    if (eq == std::string::npos || t.substr(0, eq) != key) continue;
    std::string raw = t.substr(eq + 1);
    std::string value;
    if (!raw.empty() && (raw[0] == '"' || raw[0] == '\'')) {
      char q = raw[0];
      std::size_t i = 1;
      bool closed = false;
      for (; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == q) {
          closed = true;
          break;
        }
        // Only inside double quotes, and only before these four characters, does a backslash
        // vanish: "a\$b" gives a$b, but "a\nb" keeps its backslash. Single quotes take everything
        // literally.
        if (q == '"' && c == '\\' && i + 1 < raw.size()) {
          char n = raw[i + 1];
          if (n == '"' || n == '\\' || n == '$' || n == '`') {
            value.push_back(n);
            ++i;
            continue;
          }
        }
        value.push_back(c);
      }
      // A value whose quote is never closed is passed over, so an earlier good assignment of the
      // key stays in force.
      if (!closed) continue;
    } else {
      value = raw;
    }
    found = value;  // the last assignment wins, as in a shell
  }
  return found;
}

// Tries the keys in this order and moves on when a value is missing or is empty after cleaning. An
// empty result means none of them gave a version.
std::string os_version_from_release(const std::string& text) {
  for (const char* key : {"VERSION_ID", "VERSION", "BUILD_ID"}) {
    if (auto v = os_release_value(text, key)) {
      std::string cleaned = clean_short_text(*v, 20);
      if (!cleaned.empty()) return cleaned;
    }
  }
  return "";
}

// The text must start and end with the same quote: 'it\'s' gives it's.
std::optional<std::string> parse_gsettings_string(const std::string& answer) {
  std::string t(base::trim_ascii(answer));
  if (t.size() < 2) return std::nullopt;
  char q = t.front();
  if ((q != '\'' && q != '"') || t.back() != q) return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < t.size(); ++i) {
    // The bound keeps the closing quote from being taken as an escaped character; a backslash
    // directly before it is copied as it is.
    if (t[i] == '\\' && i + 2 < t.size()) {
      out.push_back(t[++i]);
      continue;
    }
    out.push_back(t[i]);
  }
  return out;
}

std::optional<bool> parse_gsettings_bool(const std::string& answer) {
  std::string t(base::trim_ascii(answer));
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

// Any quoted value other than prefer-dark counts as light; nullopt is kept for an answer that is
// not a quoted string.
std::optional<bool> dark_from_color_scheme(const std::string& answer) {
  auto s = parse_gsettings_string(answer);
  if (!s) return std::nullopt;
  return *s == "prefer-dark";
}

std::string color_scheme_for(DarkModeRequest request, std::optional<bool> currently_dark) {
  bool dark = false;
  switch (request) {
    case DarkModeRequest::on: dark = true; break;
    case DarkModeRequest::off: dark = false; break;
    // An unknown current state counts as light, so a toggle then turns dark on.
    case DarkModeRequest::toggle: dark = !currently_dark.value_or(false); break;
  }
  return dark ? "prefer-dark" : "default";
}

// xdg-user-dir prints the home folder itself when the asked folder is not set up, so an answer
// equal to home is treated as no answer. Only line ends are trimmed, since a folder name may end
// in a space.
std::optional<fs::path> parse_xdg_user_dir(const std::string& answer, const fs::path& home) {
  std::string t = answer;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  if (t.empty() || t[0] != '/') return std::nullopt;
  fs::path p = fs::path(t).lexically_normal();
  fs::path h = home.lexically_normal();
  // lexically_normal keeps a trailing slash, so "/home/u/" and "/home/u" would compare as
  // different without this. A lone "/" is left whole.
  auto strip = [](fs::path x) {
    std::string s = x.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
  };
  if (strip(p) == strip(h)) return std::nullopt;
  return fs::path(strip(p));
}

EnvLookup process_env() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

// An absolute HOME wins, then the user's entry in the password database, then "/", so the result
// is never a relative path taken from HOME.
fs::path home_folder(const EnvLookup& env) {
  if (auto h = env("HOME"); h && !h->empty() && (*h)[0] == '/') return fs::path(*h);
  struct passwd pw {};
  struct passwd* res = nullptr;
  // pw_dir points into this buffer, which therefore has to live until the path has copied it.
  std::vector<char> buf(16384);
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &res) == 0 && res && res->pw_dir) return fs::path(res->pw_dir);
  return fs::path("/");
}

// A relative value is ignored in favour of the fallback, as the XDG base directory rules ask.
fs::path xdg_base(const EnvLookup& env, const char* var, const fs::path& home, const char* fallback_rel) {
  if (auto v = env(var); v && !v->empty() && (*v)[0] == '/') return fs::path(*v);
  return home / fallback_rel;
}

Folders base_folders(const EnvLookup& env) {
  Folders f;
  fs::path home = home_folder(env);
  fs::path data = xdg_base(env, "XDG_DATA_HOME", home, ".local/share");
  f.data = data / "Zeppik";
  f.earlier_data = data / "Ambleroo";
  f.log = xdg_base(env, "XDG_STATE_HOME", home, ".local/state") / "Zeppik";
  f.autostart_file = xdg_base(env, "XDG_CONFIG_HOME", home, ".config") / "autostart" / "zeppik.desktop";
  f.applications.push_back(data / "applications");
  const auto dirs = env("XDG_DATA_DIRS");
  const std::string list = dirs && !dirs->empty() ? *dirs : "/usr/local/share:/usr/share";
  // Empty entries are skipped and the end of the list closes the last one. "/a::b:/c" yields /a
  // and /c: the entry at 3 is empty and the one at 4 is relative.
  for (std::size_t i = 0; i <= list.size();) {
    std::size_t j = list.find(':', i);
    if (j == std::string::npos) j = list.size();
    // XDG_DATA_DIRS names absolute folders only: a relative entry is passed over.
    if (j > i && list[i] == '/') f.applications.push_back(fs::path(list.substr(i, j - i)) / "applications");
    i = j + 1;
  }
  return f;
}

// Makes sure the folder exists, belongs to uid and is closed to group and others; an existing one
// is accepted only after those checks. A failure to make the parents is not reported here, since
// mkdir then fails and says why.
Result<void> ensure_private_folder(const fs::path& dir, uid_t uid) {
  std::error_code ec;
  if (dir.has_parent_path()) fs::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    return err("cannot create " + dir.string() + ": " + std::strerror(errno));
  // Opened without following a link, so the checks and the chmod concern the very folder we will use.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return err(dir.string() + " is not a folder: " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return err("cannot read " + dir.string());
  }
  if (st.st_uid != uid) {
    ::close(fd);
    return err(dir.string() + " belongs to another user");
  }
  // Any bit for group or others triggers the chmod: 0755 & 0077 is 0055, so it becomes 0700. The
  // owner was checked first, so another user's folder is never changed.
  if ((st.st_mode & 0077) != 0 && ::fchmod(fd, 0700) != 0) {
    ::close(fd);
    return err("cannot make " + dir.string() + " private");
  }
  ::close(fd);
  return {};
}

// Prefers the runtime folder, but only if it is a real folder (lstat does not follow a link),
// owned by uid and already private. If it is not, or the subfolder cannot be prepared, the cache
// folder is used, and only a failure there is returned.
Result<fs::path> make_private_cache_folder(const EnvLookup& env, uid_t uid) {
  if (auto rt = env("XDG_RUNTIME_DIR"); rt && !rt->empty() && (*rt)[0] == '/') {
    struct stat st {};
    if (::lstat(rt->c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 0077) == 0) {
      fs::path p = fs::path(*rt) / "Zeppik";
      if (ensure_private_folder(p, uid)) return p;
    }
  }
  fs::path home = home_folder(env);
  fs::path p = xdg_base(env, "XDG_CACHE_HOME", home, ".cache") / "Zeppik";
  auto r = ensure_private_folder(p, uid);
  if (!r) return Error{r.error()};
  return p;
}

Result<std::string> check_open_target(const std::string& target) {
  if (target.empty()) return err("nothing to open");
  // A command handed such a target could read it as an option.
  if (target[0] == '-') return err("refused: starts with '-'");
  for (unsigned char c : target)
    if (c < 0x20 || c == 0x7f) return err("refused: control character");
  if (target[0] == '/') return target;
  // A full URL: a scheme of letters, digits, + . - followed by ":"; "://" for network schemes, or mailto:/file:.
  auto colon = target.find(':');
  if (colon != std::string::npos && colon > 0) {
    std::string scheme = target.substr(0, colon);
    bool ok = std::isalpha(static_cast<unsigned char>(scheme[0])) != 0;
    for (char c : scheme)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '.' || c == '-')) ok = false;
    std::string ls = lower(scheme);
    std::size_t rest = std::string::npos;
    if (target.compare(colon, 3, "://") == 0)
      rest = colon + 3;
    else if (ls == "mailto")
      rest = colon + 1;
    if (ok && rest != std::string::npos && rest < target.size()) return target;
  }
  return err("refused: not an absolute path or a full link");
}

// Accepts 1 to 64 ASCII letters, digits, '_' or '.'. Without '-', '/' or spaces, an id cannot look
// like an option or a path.
bool plausible_session_id(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Reads Key=value lines in any order. A field stays as it was unless its line says exactly yes or
// no, so a missing answer remains distinct from "no".
SessionLock session_lock_from_loginctl(std::string_view out) {
  SessionLock s;
  while (!out.empty()) {
    std::size_t nl = out.find('\n');
    std::string_view line = out.substr(0, nl);
    out = nl == std::string_view::npos ? std::string_view() : out.substr(nl + 1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    auto value = [&](std::string_view key) -> std::optional<bool> {
      // The size test comes first so that line[key.size()] exists; requiring '=' there keeps a
      // longer key with the same beginning from matching.
      if (line.size() <= key.size() || line.compare(0, key.size(), key) != 0 || line[key.size()] != '=')
        return std::nullopt;
      std::string_view v = line.substr(key.size() + 1);
      if (v == "yes") return true;
      if (v == "no") return false;
      return std::nullopt;
    };
    if (auto v = value("LockedHint")) s.locked = v;
    if (auto v = value("Active")) s.on_console = v;
  }
  return s;
}

// A newline left inside after trimming the end means more than one line, which is not taken as a
// single path.
std::optional<std::string> chosen_path(std::string path) {
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  if (path.empty() || path.find('\n') != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace zeppik

namespace zeppik {

std::optional<std::string> memory_free_line(const std::string& meminfo) {
  std::optional<uint64_t> total, available;
  std::istringstream in(meminfo);
  std::string key;
  uint64_t value = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // Lines without a number as their second field are skipped. The unit after the number is
    // ignored, as only the ratio of the two values matters.
    if (!(fields >> key >> value)) continue;
    if (key == "MemTotal:") total = value;
    if (key == "MemAvailable:") available = value;
  }
  if (!total || !available || *total == 0) return std::nullopt;
  // 4000000 available of 16000000 gives 25; the cap holds the result at 100 should available
  // exceed the total.
  const uint64_t pct = std::min<uint64_t>(100, *available * 100 / *total);
  return "System-wide memory free percentage: " + std::to_string(pct) + "%\n";
}

// Builds the two lines that df -P -k prints for the root file system, from counts in units of
// block_size.
std::string disk_usage_columns(uint64_t blocks, uint64_t free_blocks, uint64_t available, uint64_t block_size) {
  auto kib = [&](uint64_t n) {
    // Counted in 128-bit so that a huge file system cannot overflow the product.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(n) * block_size;
    return static_cast<uint64_t>(bytes / 1024);
  };
  // The min keeps the unsigned subtraction from wrapping when more blocks are reported free than
  // exist; used is then 0.
  const uint64_t size = kib(blocks), used = kib(blocks - std::min(blocks, free_blocks)), avail = kib(available);
  const uint64_t base = used + avail;
  // The share is of used plus available, not of the size, and is rounded up. With 1024-byte
  // blocks, 100 in all, 30 free and 20 available: used is 70, base is 90, and (7000 + 89) / 90
  // gives 78.
  const uint64_t pct = base == 0 ? 0 : (used * 100 + base - 1) / base;
  return "Filesystem 1024-blocks Used Available Capacity Mounted on\n/ " + std::to_string(size) + " " +
         std::to_string(used) + " " + std::to_string(avail) + " " + std::to_string(pct) + "% /\n";
}

}  // namespace zeppik
