/*
 * Searches a folder tree by name, working from a queue of folders, and returns what it has so far
 * once a limit on entries, matches or time is reached.
 */
#include "platform/file_walk.h"

#include <deque>
#include <system_error>

#include "src/base/text.h"

namespace zeppik {

std::vector<std::string> find_files_named(const std::filesystem::path& root, std::string_view name,
                                          const FileWalkLimits& limits) {
  namespace fs = std::filesystem;
  std::vector<std::string> found;
  if (root.empty() || name.empty()) return found;
  const std::string wanted = base::fold_case(name);
  const auto until = std::chrono::steady_clock::now() + limits.time_limit;
  std::size_t looked = 0;
  // Breadth first, so the shallow matches come before a deep tree uses up the limits.
  std::deque<std::pair<fs::path, int>> folders{{root, 0}};
  while (!folders.empty()) {
    auto [dir, depth] = std::move(folders.front());
    folders.pop_front();
    std::error_code ec;
    fs::directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
    if (ec) continue;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      // Hidden entries count towards the limit too. The clock is read only at every 512th entry,
      // which keeps the check cheap.
      if (++looked > limits.most_entries || (looked % 512 == 0 && std::chrono::steady_clock::now() > until))
        return found;
      const fs::path& p = it->path();
      const std::string file = p.filename().string();
      if (file.empty() || file[0] == '.') continue;
      std::error_code sec;
      // A link can match by its name but is not entered, so a link back up the tree can't make the
      // walk go round.
      const bool is_link = it->is_symlink(sec);
      const bool is_dir = !is_link && it->is_directory(sec);
      if (base::fold_case(base::decode_utf8_lossy(file)).find(wanted) != std::string::npos) {
        found.push_back(p.string());
        if (found.size() >= limits.most_matches) return found;
      }
      // The root has depth 0. With deepest at 12, a folder at depth 12 is still listed, but its
      // subfolders are not queued.
      if (is_dir && depth < limits.deepest && file != "node_modules" && file != "target" && file != "Library")
        folders.emplace_back(p, depth + 1);
    }
  }
  return found;
}

}  // namespace zeppik
