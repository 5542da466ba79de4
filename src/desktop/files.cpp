/*
 * Sorts out paths found on disk: a listing's text is split, filtered and ranked into a short list,
 * the list is worded with numbers, and a number picked from it is turned into a file to open or a
 * folder to reveal. A number only has meaning against the vector it was worded from, so
 * open_found_file_plan needs that same ranked vector. The path rules look at the text alone, while
 * could_run also asks the file system. The rest names screenshots, widens pixels, pairs two lists
 * and finds a window for a word, and nothing is remembered from one call to the next.
 */
#include "src/desktop/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "src/base/text.h"

namespace zeppik::desktop {

namespace {

// Extensions of programs, scripts, installers and launchers: the desktop's own kinds first, then the kinds other
// systems use, which a file copied from elsewhere may still be.
constexpr std::array<std::string_view, 58> kProgramExtensions = {
    "desktop", "appimage", "run", "deb", "rpm", "flatpakref", "flatpak", "snap", "bin", "so", "elf", "fish",
    "app", "command", "terminal", "tool", "sh", "zsh", "bash", "csh", "ksh", "scpt", "scptd", "applescript",
    "workflow", "action", "pkg", "mpkg", "dmg", "jar", "py", "rb", "pl", "php", "js", "jse", "wsf", "vbs", "bat",
    "cmd", "exe", "msi", "dylib", "kext", "plugin", "service", "prefpane", "saver", "xpc", "webloc", "inetloc",
    "fileloc", "ftploc", "shortcut", "caction", "definition", "wflow", "osax"};

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The slash on both sides makes a match a whole folder name: "/a/target/x" is left out,
// "/a/targets/x" is not. "/." has no closing slash, so hidden files are left out as well as hidden
// folders. Capitals count here.
bool in_left_out_folder(std::string_view p) {
  return contains(p, "/Library/") || contains(p, "/.") || contains(p, "/node_modules/") || contains(p, "/target/");
}

// Counts names rather than slashes, so leading, doubled and trailing slashes add nothing: "/a//b/"
// gives 2.
std::size_t component_count(std::string_view p) {
  std::size_t n = 0;
  bool in_name = false;
  for (char c : p) {
    if (c == '/') {
      in_name = false;
    } else if (!in_name) {
      in_name = true;
      ++n;
    }
  }
  return n;
}

// Empty lines in the middle are kept as empty strings, but a final line feed adds none: "a\n\nb\n"
// gives "a", "" and "b". The callers drop the empty ones themselves.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    start = end + 1;
  }
  return out;
}

struct AppKind {
  std::vector<std::string_view> words;
  std::vector<std::string_view> names;
};

// Application kinds: the words that select one and the application names (lower case) it matches. The names
// are the window owners' names on this desktop and the names the same programs have elsewhere.
const std::vector<AppKind>& app_kinds() {
  // Built at the first call and kept until the program ends, so match_app_window can hold a
  // pointer into it.
  static const std::vector<AppKind> kinds = {
      {{"code", "vscode", "vs code", "visual studio code"}, {"code", "visual studio code", "codium", "code-oss"}},
      {{"mail", "email", "inbox", "mailbox"}, {"mail", "microsoft outlook", "thunderbird", "evolution", "geary"}},
      {{"web", "browser", "internet"},
       {"safari", "google chrome", "firefox", "arc", "microsoft edge", "firefox-esr", "chromium", "google-chrome",
        "brave-browser", "epiphany", "microsoft-edge"}},
      {{"shell", "console", "terminal", "command line"},
       {"terminal", "iterm2", "warp", "console", "xterm", "gnome-terminal", "gnome-terminal-server", "konsole",
        "xfce4-terminal", "alacritty", "kitty", "tilix", "terminator", "urxvt", "lxterminal", "foot"}},
  };
  return kinds;
}

}  // namespace

bool is_program_or_script(std::string_view path) {
  const std::string lower = base::to_lower(path);
  // Catches a file inside a bundle, whatever its own extension. The bundle path itself, with no
  // slash after it, is caught by the "app" extension below.
  if (contains(lower, ".app/")) return true;
  std::string_view name = lower;
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name = name.substr(slash + 1);
  // The folders are cut off first, so a full stop in a folder name is not taken for an extension:
  // "/v1.sh/notes" has none. A name such as ".bash" counts as having the extension "bash".
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string_view ext = name.substr(dot + 1);
  return std::find(kProgramExtensions.begin(), kProgramExtensions.end(), ext) != kProgramExtensions.end();
}

bool could_run(const std::filesystem::path& path) {
  // The name is enough by itself, so a path with a program's extension counts even when no such
  // file exists.
  if (is_program_or_script(path.string())) return true;
  struct stat st {};
  // stat follows symbolic links, so a link is judged by the file it points to. A path that can't
  // be examined counts as not runnable.
  if (::stat(path.c_str(), &st) != 0) return false;
  // Folders carry execute bits too, as permission to enter them, hence the regular file test. One
  // bit for anybody is enough, even if this user could not run the file.
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

std::vector<std::string> rank_found_paths(std::vector<std::string> paths) {
  // Filtering comes before the cut to kMostFoundFiles, so a dropped path never uses up one of the
  // places.
  paths.erase(std::remove_if(paths.begin(), paths.end(),
                             [](const std::string& p) { return p.empty() || in_left_out_folder(p); }),
              paths.end());
  // Stable, so paths of equal depth keep the order in which the search gave them.
  std::stable_sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
    return component_count(a) < component_count(b);
  });
  if (paths.size() > kMostFoundFiles) paths.resize(kMostFoundFiles);
  return paths;
}

std::vector<std::string> found_paths_from_lines(std::string_view lines) { return rank_found_paths(split_lines(lines)); }

std::string numbered_items_line(const std::vector<std::string>& paths, std::string_view heading,
                                std::string_view empty_line) {
  if (paths.empty()) return std::string(empty_line);
  std::string line(heading);
  line += ": ";
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::filesystem::path p(paths[i]);
    if (i) line += "; ";
    // Numbers start at 1, matching the subtraction in open_found_file_plan: "/a/docs/x.txt" in
    // first place reads "1. x.txt (in docs)". File names may be any bytes, so both parts are
    // decoded before they join the text.
    line += std::to_string(i + 1) + ". " + base::decode_utf8_lossy(p.filename().string()) + " (in " +
            base::decode_utf8_lossy(p.parent_path().filename().string()) + ")";
  }
  line += ". Say \"open 1\" to open one.";
  return line;
}

FoundFileOpening open_found_file_plan(const std::vector<std::string>& found, uint64_t number) {
  // Zero is handled apart because subtracting 1 from an unsigned 0 would wrap to the largest
  // value. A number past the end returns the default plan, whose kind is missing.
  const uint64_t index = number == 0 ? 0 : number - 1;
  if (index >= found.size()) return {};
  const std::string& path = found[static_cast<std::size_t>(index)];
  if (could_run(path)) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bundle folder is shown from the folder that holds the bundle.
    std::string lower = base::to_lower(path);
    // With "/a/Foo.app/Contents/run.sh" the match is at 6, the first 10 characters are
    // "/a/Foo.app", and its parent "/a" is shown. The offset comes from the lower-case copy but
    // cuts the original, so both must have the same byte positions.
    if (auto at = lower.find(".app/"); at != std::string::npos)
      folder = std::filesystem::path(path.substr(0, at + 4)).parent_path();
    return {FoundFileOpening::reveal, folder.string()};
  }
  return {FoundFileOpening::open, path};
}

std::vector<std::filesystem::path> screenshot_paths(const std::filesystem::path& folder, std::string_view date_text,
                                                    std::size_t count) {
  std::vector<std::filesystem::path> out;
  for (std::size_t k = 1; k <= count; ++k) {
    // The date text goes into the file name as it is, so a slash in it would be read as a folder.
    std::string name = "Zeppik Screenshot " + std::string(date_text);
    if (k >= 2) name += " (" + std::to_string(k) + ")";
    out.push_back(folder / (name + ".png"));
  }
  return out;
}

std::vector<uint8_t> rgb_to_rgba(const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  // Dividing first counts whole pixels only. The loop likewise skips one or two bytes left at the
  // end: 7 bytes in give 8 out.
  out.reserve(rgb.size() / 3 * 4);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    out.push_back(rgb[i]);
    out.push_back(rgb[i + 1]);
    out.push_back(rgb[i + 2]);
    out.push_back(255);
  }
  return out;
}

std::vector<std::string> recent_path_lines(std::string_view output, std::size_t most) {
  std::vector<std::string> out;
  for (auto& line : split_lines(output)) {
    // Only kept lines count towards the limit, and the listing's own order stands, with no ranking
    // by depth.
    if (out.size() >= most) break;
    if (line.empty() || in_left_out_folder(line) || contains(line, ".app/")) continue;
    out.push_back(std::move(line));
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> pair_paths_with_values(const std::vector<std::string>& paths,
                                                                        const std::vector<std::string>& values,
                                                                        std::string_view fallback) {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // There is one pair for each path: surplus values are ignored. The "(null)" test follows the
    // fallback, so it applies to a fallback value as well.
    std::string v = i < values.size() ? values[i] : std::string(fallback);
    if (v == "(null)") v.clear();
    out.emplace_back(paths[i], std::move(v));
  }
  return out;
}

std::optional<WindowInfo> match_app_window(const WindowList& windows, std::string_view word) {
  if (windows.empty()) return std::nullopt;
  const std::string w = base::to_lower(word);
  if (w.empty()) return windows.front();
  // Stays null for a word of no known kind, which leaves only the two name comparisons below.
  const AppKind* kind = nullptr;
  for (const auto& k : app_kinds())
    if (std::find(k.words.begin(), k.words.end(), w) != k.words.end()) kind = &k;
  // Each window goes through all three tests before the next one is tried, so a loose match in
  // front beats an exact one behind it.
  for (const auto& win : windows) {
    const std::string name = base::to_lower(win.owner_name);
    if (kind && std::find(kind->names.begin(), kind->names.end(), name) != kind->names.end()) return win;
    if (!name.empty() && contains(name, w)) return win;
    // Without the length limit an owner called "vi" would match a word such as "video".
    if (name.size() > 2 && contains(w, name)) return win;
  }
  return std::nullopt;
}

}  // namespace zeppik::desktop
