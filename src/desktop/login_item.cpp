/*
 * Builds, writes, reads and repairs the autostart entry through which the desktop starts the
 * program at login. A program path goes through quoting and then string escaping on its way into
 * an entry, and entry_program undoes the two in the opposite order. The file's existence is the
 * setting, so no copy of it is held in memory. The two functions for start-up,
 * migrate_earlier_login_item and refresh_login_item, act only when an entry is already on disk,
 * and they write through the same write_entry as a change made by set_start_at_login.
 */
#include "src/desktop/login_item.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/app_entries.h"
#include "platform/process.h"

namespace zeppik::desktop {

std::optional<std::string> string_value(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\n':
      case '\r':
      case '\0':
        // A line break would end the key's line and turn the rest of the path into a line of its
        // own, so such text is refused rather than altered.
        return std::nullopt;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> quote_exec_argument(std::string_view arg) {
  // The quoting rule first, then the string value's own escapes over the quoted text.
  std::string quoted = "\"";
  for (char c : arg) {
    // For the path /a$b this gives "/a\$b" in quotes, and string_value then makes it "/a\\$b". A
    // single backslash in the path ends up as four.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A lone percent sign starts a field code in an Exec line, so a literal one is doubled.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return string_value(quoted);
}

std::optional<std::string> autostart_entry_text(std::string_view program_path) {
  auto exec = quote_exec_argument(program_path);
  // TryExec holds a plain path, not a command line, so it gets the string escapes but no quotes
  // and no doubled percent signs.
  auto try_exec = string_value(program_path);
  if (!exec || !try_exec) return std::nullopt;
  std::string t;
  t += "[Desktop Entry]\n";
  t += "Type=Application\n";
  t += "Name=Zeppik\n";
  t += "Comment=Your desktop companion and organiser\n";
  t += "Exec=" + *exec + "\n";
  t += "TryExec=" + *try_exec + "\n";
  t += "Terminal=false\n";
  t += "X-GNOME-Autostart-enabled=true\n";
  return t;
}

namespace {

// Writes the entry whole; the system's words when it did not take.
std::optional<std::string> write_entry(const std::filesystem::path& autostart_file, const std::string& text) {
  std::error_code ec;
  // Folders that already exist are no error here.
  std::filesystem::create_directories(autostart_file.parent_path(), ec);
  if (ec) return ec.message();
  // Written beside the entry and renamed over it, so a half-written entry never starts anything.
  std::filesystem::path part = autostart_file;
  // The same folder means the same file system, which lets the rename replace the entry in one
  // step. With the ".part" ending the desktop doesn't take the unfinished file for an entry.
  part += ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    // An error number of 0 would be worded as success, so permission denied stands in for it.
    if (!f) return std::make_error_code(static_cast<std::errc>(errno ? errno : EACCES)).message();
    f << text;
    // Text may sit in the stream's buffer until now, so a full disk may only show after the flush.
    // It has to be checked before the rename puts the file in place.
    f.flush();
    if (!f) {
      std::filesystem::remove(part, ec);
      return std::make_error_code(std::errc::io_error).message();
    }
  }
  std::filesystem::rename(part, autostart_file, ec);
  if (ec) {
    // Removing the part file gets its own error code, so that the message returned is still the
    // rename's.
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return ec.message();
  }
  return std::nullopt;
}

}  // namespace

bool login_item_enabled(const std::filesystem::path& autostart_file) {
  if (autostart_file.empty()) return false;
  std::error_code ec;
  return std::filesystem::exists(autostart_file, ec);
}

std::optional<std::string> set_start_at_login(const std::filesystem::path& autostart_file,
                                              std::string_view program_path, bool enable) {
  if (autostart_file.empty()) return "no home folder";
  std::error_code ec;
  // Handled before the program path is looked at, so switching off works even when that path is
  // unknown.
  if (!enable) {
    std::filesystem::remove(autostart_file, ec);
    if (ec) return ec.message();
    return std::nullopt;
  }
  if (program_path.empty()) return std::string("the program's own path can't be read");
  auto text = autostart_entry_text(program_path);
  if (!text) return std::string("the program's path can't be written in a start-up entry");
  return write_entry(autostart_file, *text);
}

std::filesystem::path earlier_autostart_file(const std::filesystem::path& autostart_file) {
  return autostart_file.parent_path() / "ambleroo.desktop";
}

void migrate_earlier_login_item(const std::filesystem::path& autostart_file, std::string_view program_path) {
  if (autostart_file.empty()) return;
  std::error_code ec;
  const auto earlier = earlier_autostart_file(autostart_file);
  if (!std::filesystem::exists(earlier, ec)) return;
  // The new entry is written only once the earlier one is gone, so that the two don't both start
  // something at login.
  if (!std::filesystem::remove(earlier, ec) || ec) return;
  (void)set_start_at_login(autostart_file, program_path, true);
}

namespace {

std::optional<std::string> read_text(const std::filesystem::path& file) {
  std::ifstream f(file, std::ios::binary);
  if (!f) return std::nullopt;
  std::stringstream text;
  // An empty file sets the failure flag on the string stream, not on the file, so it is read as
  // empty text rather than as nothing.
  text << f.rdbuf();
  if (f.bad()) return std::nullopt;
  return text.str();
}

// Each line of the entry's [Desktop Entry] group passed to `visit` (without its line end), with whether it is in
// that group.
template <typename Visit>
void each_line(const std::string& text, Visit visit) {
  std::istringstream in(text);
  std::string line;
  bool main_group = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A group's heading is compared whole and changes the flag for the lines after it. The heading
    // is itself visited as outside the group, so refresh_login_item copies it unchanged.
    if (!line.empty() && line[0] == '[') main_group = line == "[Desktop Entry]";
    visit(line, main_group && (line.empty() || line[0] != '['));
  }
}

bool is_program_file(const std::string& path) {
  std::error_code ec;
  // A relative path would be tested against the current folder, so it is refused. The regular file
  // test is needed because access also grants X_OK on folders that may be entered.
  return !path.empty() && path[0] == '/' && std::filesystem::is_regular_file(path, ec) &&
         ::access(path.c_str(), X_OK) == 0;
}

bool same_file(const std::string& a, const std::string& b) {
  // Equal texts count as the same file even when nothing exists there. Otherwise the files
  // themselves are compared, so a link and its target are the same.
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::optional<std::string> entry_program(const std::string& entry_text) {
  std::optional<std::string> exec;
  each_line(entry_text, [&](const std::string& line, bool in_group) {
    // The first Exec line of the group wins. The walk can't be stopped early, so later lines are
    // passed over here.
    if (!in_group || exec) return;
    if (auto v = entry_key_value(line, "Exec")) exec = unescape_string_value(*v);
  });
  if (!exec) return std::nullopt;
  auto args = split_exec(*exec);
  if (!args) return std::nullopt;
  return (*args)[0];
}

std::optional<std::string> installed_program(const std::vector<std::filesystem::path>& entry_folders) {
  for (const auto& folder : entry_folders) {
    auto text = read_text(folder / "zeppik.desktop");
    if (!text) continue;
    auto program = entry_program(*text);
    // An entry that is unreadable or names nothing runnable doesn't end the search; the next
    // folder gets its turn.
    if (!program) continue;
    // A bare name is the one the desktop would find on PATH.
    auto found = find_program(*program);
    if (found && is_program_file(*found)) return found;
  }
  return std::nullopt;
}

std::string login_program(const std::vector<std::filesystem::path>& entry_folders, const std::string& running) {
  return installed_program(entry_folders).value_or(running);
}

void refresh_login_item(const std::filesystem::path& autostart_file, const std::optional<std::string>& installed,
                        const std::string& running) {
  if (autostart_file.empty()) return;
  auto text = read_text(autostart_file);
  if (!text) return;
  const std::string program = installed.value_or(running);
  const auto named = entry_program(*text);
  const bool gone = !named || !is_program_file(*named);
  // This also covers a missing program whose path is already the wanted one, where a rewrite would
  // change nothing.
  if (named && !program.empty() && same_file(*named, program)) return;
  if (!gone && !installed) return;
  auto exec = quote_exec_argument(program);
  auto try_exec = string_value(program);
  if (program.empty() || !exec || !try_exec) {
    // Nothing it could start instead: an entry that starts nothing goes.
    std::error_code ec;
    // An entry whose program still exists is kept even though no replacement can be written.
    if (gone) std::filesystem::remove(autostart_file, ec);
    return;
  }
  // The Exec and TryExec lines of the group are replaced; the user's other lines (Hidden=, a delay) stay.
  std::string out;
  bool wrote_exec = false;
  each_line(*text, [&](const std::string& line, bool in_group) {
    if (in_group && entry_key_value(line, "Exec")) {
      // Both new lines go where the first Exec line stood. Further Exec lines and the old TryExec
      // lines of the group are dropped, while an Exec line in another group is copied as it is.
      if (!wrote_exec) out += "Exec=" + *exec + "\n" + "TryExec=" + *try_exec + "\n";
      wrote_exec = true;
      return;
    }
    if (in_group && entry_key_value(line, "TryExec")) return;
    out += line + "\n";
  });
  // Without an Exec line there is no place for the new ones, so the whole entry is made afresh.
  // The text is sure to exist, because the two conversions it depends on have succeeded above.
  if (!wrote_exec) out = *autostart_entry_text(program);
  // A failed write leaves the old entry as it was, so it is removed only when its program is gone.
  if (auto failed = write_entry(autostart_file, out); failed && gone) {
    std::error_code ec;
    std::filesystem::remove(autostart_file, ec);
  }
}

}  // namespace zeppik::desktop
