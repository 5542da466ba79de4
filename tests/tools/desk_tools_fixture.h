/*
 * Gathers the headers, names and two file helpers that the desk tool tests share: a test sets up
 * its folder with one helper and checks the outcome with the other.
 */
#pragma once
// The desk tools without a desktop: the folder helpers their tests share.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "support/temp_dir.h"
#include "tests/fakes/fake_platform.h"
#include "platform/png_write.h"
#include "src/tools/desk_items.h"
#include "src/tools/gadgets.h"
#include "src/tools/tidy.h"

namespace zeppik::tools {

namespace fs = std::filesystem;
using testing::TempDir;
using fakes::FakePlatform;

// A file that can't be opened reads as empty text.
inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}
// Missing parent folders are created; existing content is replaced.
inline void put(const fs::path& p, const std::string& s) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << s;
}

}  // namespace zeppik::tools
