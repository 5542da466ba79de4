#pragma once
// A Downloads tidy of 5,000 items, 40 days old, run by the broom's own job in a child process and stopped with a
// signal once a given number of items have left Downloads.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "src/tools/tidy.h"
#include "support/temp_dir.h"

namespace zeppik::tools {

namespace killed_tidy {
namespace fs = std::filesystem;

inline constexpr int kItems = 5000;

inline std::string name_of(int i) { return "item " + std::to_string(i) + ".txt"; }
inline std::string bytes_of(int i) { return "the bytes of item " + std::to_string(i) + "\n" + std::string(i % 97, 'x'); }

inline std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

struct KilledTidy {
  zeppik::testing::TempDir dir;
  TidyPlaces places;
  // In a folder of its own.
  KilledTidy() {
    places = {dir.path() / "Desktop", dir.path() / "Downloads", dir.path() / "data/last-tidy.txt",
              dir.path() / "data/tidy-journal.txt"};
    make_items();
  }
  // In the given folders (a program's own).
  explicit KilledTidy(TidyPlaces at) {
    places = std::move(at);
    make_items();
  }
  void make_items() {
    fs::create_directories(places.desktop);
    fs::create_directories(places.downloads);
    fs::create_directories(places.log_file.parent_path());
    const timespec old[2] = {{::time(nullptr) - 86400 * 40, 0}, {::time(nullptr) - 86400 * 40, 0}};
    for (int i = 0; i < kItems; ++i) {
      const fs::path p = places.downloads / name_of(i);
      std::ofstream(p, std::ios::binary) << bytes_of(i);
      ::utimensat(AT_FDCWD, p.c_str(), old, 0);
    }
  }
  // Runs the tidy in a child and stops it with `sig` once `items` have left Downloads (counted from the folder's
  // own rename notices, so the point does not depend on what the tidy writes); the number that had left when it
  // stopped.
  int run_and_stop(int sig, int items) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    EXPECT_GE(watch, 0);
    ::inotify_add_watch(watch, places.downloads.c_str(), IN_MOVED_FROM);
    const pid_t child = ::fork();
    if (child == 0) {
      (void)broom_job(BroomJob::tidy_downloads, places, std::chrono::system_clock::now());
      ::_exit(0);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int seen = 0;
    bool finished = false;
    alignas(inotify_event) char buf[64 * 1024];
    while (seen < items && std::chrono::steady_clock::now() < until) {
      pollfd p{watch, POLLIN, 0};
      ::poll(&p, 1, 5);
      for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;)
        for (char* at = buf; at < buf + n; at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(at)->len)
          ++seen;
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) {
        finished = true;
        break;
      }
    }
    if (!finished) {
      ::kill(child, sig);
      int status = 0;
      ::waitpid(child, &status, 0);
    }
    ::close(watch);
    return moved_count();
  }
  int moved_count() const {
    int n = 0;
    for (int i = 0; i < kItems; ++i) n += !fs::exists(places.downloads / name_of(i));
    return n;
  }
};

}  // namespace killed_tidy

}  // namespace zeppik::tools
