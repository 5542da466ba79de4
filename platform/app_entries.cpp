/*
 * Finds the desktop entry that belongs to an application, given its name or its program. Files are
 * read folder by folder, and each text is reduced to a name, a window class, a file stem and an
 * argument list; entries that cannot be started are dropped without a report. The search then runs
 * over that list, from the cheap text comparisons to the costlier lookup of program files. Nothing
 * is cached between calls, so a caller sees changed files only after reading the folders again.
 */
#include "platform/app_entries.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/process.h"
#include "platform/system_answers.h"

namespace zeppik {

namespace {

// The cast matters: tolower is undefined for negative values, which bytes above 127 become where
// char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The program file an Exec program names, resolved through PATH and links; empty when it cannot be found.
std::string resolved_program(const std::string& program) {
  if (program.empty()) return {};
  auto found = find_program(program);
  if (!found) return {};
  std::error_code ec;
  auto canon = std::filesystem::canonical(*found, ec);
  // When the links cannot be followed, the path found through PATH still serves for comparing.
  return ec ? *found : canon.string();
}

}  // namespace

std::vector<std::filesystem::path> app_entry_folders() { return base_folders(process_env()).applications; }

// Only spaces may stand between the key and the '='. For the key Name, "Name = Files" gives
// "Files", while "Name[de]=Dateien" gives nothing, so translated names are passed over.
std::optional<std::string> entry_key_value(const std::string& line, std::string_view key) {
  if (line.rfind(key, 0) != 0) return std::nullopt;
  std::size_t at = key.size();
  while (at < line.size() && line[at] == ' ') ++at;
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  ++at;
  while (at < line.size() && line[at] == ' ') ++at;
  return line.substr(at);
}

// Works in one pass from left to right, so an escaped backslash cannot start a second escape: two
// backslashes and an s become one backslash and an s, not a space. A lone backslash at the end is
// kept.
std::string unescape_string_value(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out.push_back(value[i]);
      continue;
    }
    switch (value[i + 1]) {
      case 's': out.push_back(' '); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case '\\': out.push_back('\\'); break;
      // An unknown escape keeps both its characters.
      default: out.append(value, i, 2); break;
    }
    ++i;
  }
  return out;
}

// Splits without a shell, so variables and wildcards stay as written. For example, foo "a b" %U
// gives the two arguments foo and a b.
std::optional<std::vector<std::string>> split_exec(const std::string& exec) {
  std::vector<std::string> out;
  std::string cur;
  bool in_word = false, quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted) {
      if (c == '\\' && i + 1 < exec.size()) {
        cur.push_back(exec[++i]);
      } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
        // A literal '%' is written "%%" inside quotes too; field codes have no place there.
        cur.push_back('%');
        ++i;
      } else if (c == '"') {
        // Closing a quote does not end the word: a"b c"d becomes the single argument ab cd.
        quoted = false;
      } else {
        cur.push_back(c);
      }
      continue;
    }
    if (c == ' ' || c == '\t') {
      if (in_word) out.push_back(std::move(cur));
      // A moved-from string has no guaranteed content, so it is cleared before the next word is
      // built.
      cur.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '"') {
      quoted = true;
    } else if (c == '%' && i + 1 < exec.size()) {
      const char code = exec[++i];
      if (code == '%') cur.push_back('%');
      // Every other field code stands for files, links or icons this start does not pass.
    } else {
      cur.push_back(c);
    }
  }
  if (quoted) return std::nullopt;
  if (in_word && !cur.empty()) out.push_back(std::move(cur));
  // Success means at least one argument, which find_app_entry relies on when it reads exec[0]
  // unchecked.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<AppEntry> parse_app_entry(const std::string& text, const std::string& stem) {
  AppEntry e;
  e.stem = stem;
  std::string type, exec;
  bool hidden = false, main_group = false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // Other groups, such as desktop actions, can have their own Name and Exec; keys count only
      // while this flag is set.
      main_group = line == "[Desktop Entry]";
      continue;
    }
    if (!main_group) continue;
    auto value = [&](std::string_view key) { return entry_key_value(line, key); };
    // The first non-empty Name stays, while for the other keys a later line replaces an earlier
    // one.
    if (auto v = value("Name"); v && e.name.empty()) e.name = *v;
    if (auto v = value("StartupWMClass")) e.wm_class = *v;
    if (auto v = value("Type")) type = *v;
    if (auto v = value("Exec")) exec = *v;
    if (auto v = value("Hidden")) hidden = *v == "true";
  }
  if (type != "Application" || hidden || exec.empty()) return std::nullopt;
  // The order matters: string escapes are undone first, because the backslashes that remain are
  // the ones the quoting rules in split_exec act on.
  auto args = split_exec(unescape_string_value(exec));
  if (!args) return std::nullopt;
  e.exec = std::move(*args);
  return e;
}

std::vector<AppEntry> read_app_entries(const std::vector<std::filesystem::path>& folders) {
  std::vector<AppEntry> out;
  std::set<std::string> seen;
  for (const auto& folder : folders) {
    std::error_code ec;
    // The error code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the next folder is tried.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      // Earlier folders win. The stem is recorded before the file is parsed, so an entry with
      // Hidden=true also hides a file of the same name in a later folder.
      if (p.extension() != ".desktop" || !seen.insert(p.stem().string()).second) continue;
      std::ifstream f(p);
      std::stringstream text;
      text << f.rdbuf();
      if (auto e = parse_app_entry(text.str(), p.stem().string())) out.push_back(std::move(*e));
    }
  }
  return out;
}

// Each step goes through the whole list before the next begins, so a match on name, class or stem
// beats a match on the program's file name, even from a later entry.
std::optional<AppEntry> find_app_entry(const std::vector<AppEntry>& entries, const std::string& name,
                                       const std::string& program) {
  const std::string key = lower(name);
  if (!key.empty()) {
    for (const auto& e : entries)
      if (lower(e.name) == key || lower(e.wm_class) == key || lower(e.stem) == key) return e;
    for (const auto& e : entries)
      if (lower(std::filesystem::path(e.exec[0]).filename().string()) == key) return e;
  }
  // Tried last because it searches for every entry's program until one matches. The empty check
  // keeps a program that was not found from matching entries whose program is missing too.
  const std::string wanted = resolved_program(program);
  if (!wanted.empty())
    for (const auto& e : entries)
      if (resolved_program(e.exec[0]) == wanted) return e;
  return std::nullopt;
}

}  // namespace zeppik
