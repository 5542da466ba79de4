#pragma once
// The test fixtures for files: a fresh temporary folder, a private HOME with its own XDG folders, a scoped
// environment variable, and small whole-file readers and writers. Header-only.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zeppik::testing {

// A fresh private folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zeppik-test-XXXXXX").string();
    if (char* made = ::mkdtemp(tmpl.data())) {
      path_ = made;
    } else {
      ADD_FAILURE() << "no temporary folder could be made under " << tmpl;
    }
  }
  ~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // Tests take permissions away to make writes fail; give them back so that everything can be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec) && !it->is_symlink(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Sets or clears environment variables for its own life and puts the earlier values back at the end.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
  void set(const std::string& name, const std::string& value) {
    save(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }
  void unset(const std::string& name) {
    save(name);
    ::unsetenv(name.c_str());
  }

 private:
  void save(const std::string& name) {
    const char* v = ::getenv(name.c_str());
    saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A private home for the life of a test: HOME and the XDG folders (config, data, state, cache, runtime) point
// into a fresh temporary folder, so nothing reaches the real home; the earlier values come back at the end.
class PrivateHome {
 public:
  PrivateHome() {
    const auto home = dir_.path() / "home";
    const auto runtime = dir_.path() / "runtime";
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    std::filesystem::create_directories(runtime, ec);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all, ec);
    env_.set("HOME", home.string());
    env_.set("XDG_CONFIG_HOME", (home / ".config").string());
    env_.set("XDG_DATA_HOME", (home / ".local/share").string());
    env_.set("XDG_STATE_HOME", (home / ".local/state").string());
    env_.set("XDG_CACHE_HOME", (home / ".cache").string());
    env_.set("XDG_RUNTIME_DIR", runtime.string());
  }
  // The folder HOME names.
  std::filesystem::path home() const { return dir_.path() / "home"; }
  // The folder that holds the home and the runtime folder; a test may keep other files here.
  const std::filesystem::path& root() const { return dir_.path(); }
  // Further variables to set or clear for the same life.
  ScopedEnv& env() { return env_; }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// The same private home for a whole test program: register it with ::testing::AddGlobalTestEnvironment.
class PrivateHomeForAllTests : public ::testing::Environment {
 public:
  void SetUp() override { home_.emplace(); }
  void TearDown() override { home_.reset(); }

 private:
  std::optional<PrivateHome> home_;
};

inline std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

}  // namespace zeppik::testing
