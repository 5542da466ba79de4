#pragma once
// A bounded search for files by name under one folder (the desktop's counterpart of a name search in the file
// index). Runs on the calling thread: call it from a worker.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik {

struct FileWalkLimits {
  std::size_t most_entries = 200000;   // folder entries looked at
  std::size_t most_matches = 200;
  int deepest = 12;                    // folder levels below the root
  std::chrono::milliseconds time_limit{5000};
};

// Paths under `root` whose file name contains `name` (ignoring capitals), shallower folders first. Hidden
// entries, symbolic links to folders, and the folders other searches leave out (node_modules, target, Library)
// are not entered. An empty name or root finds nothing.
std::vector<std::string> find_files_named(const std::filesystem::path& root, std::string_view name,
                                          const FileWalkLimits& limits = {});

}  // namespace zeppik
