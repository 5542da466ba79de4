#include "src/app/instance_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <limits>

namespace zeppik {

namespace {
// The open lock file; set once and kept until the process exits.
int g_lock_fd = -1;
}  // namespace

std::optional<int32_t> parse_lock_pid(std::string_view text) {
  auto is_space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  bool neg = false;
  if (text.front() == '+' || text.front() == '-') {
    neg = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
  }
  if (neg) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

LockOutcome take_instance_lock_at(const std::string& lock_path, LockCall lock_call) {
  if (!lock_call) lock_call = ::flock;
  LockOutcome out;
  if (lock_path.empty()) return out;
  std::error_code ec;
  // The lock sits in the data folder, which is the owner's alone from the start (as every save leaves it).
  const std::filesystem::path folder = std::filesystem::path(lock_path).parent_path();
  std::filesystem::create_directories(folder, ec);
  ::chmod(folder.c_str(), 0700);

  int fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return out;  // runs without the lock
  ::fchmod(fd, 0600);  // a lock file left by an older version may be readable by others

  int rc;
  do {
    rc = lock_call(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    if (::ftruncate(fd, 0) == 0 && ::lseek(fd, 0, SEEK_SET) == 0) {
      std::string pid = std::to_string(static_cast<long>(::getpid()));
      ssize_t w = ::write(fd, pid.data(), pid.size());
      (void)w;
    }
    if (g_lock_fd >= 0) ::close(g_lock_fd);
    g_lock_fd = fd;
    out.locked = true;
    return out;
  }
  if (errno != EWOULDBLOCK) {
    // The lock call itself failed (a file system without locks, say): run without the lock.
    ::close(fd);
    return out;
  }
  std::string text;
  char buf[256];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof(buf));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      if (r < 0) text.clear();
      break;
    }
    text.append(buf, static_cast<std::size_t>(r));
    if (text.size() > 4096) break;
  }
  ::close(fd);
  out.kind = LockOutcome::HeldByOther;
  out.other_pid = parse_lock_pid(text);
  return out;
}

void release_instance_lock_for_tests() {
  if (g_lock_fd >= 0) ::close(g_lock_fd);
  g_lock_fd = -1;
}

}  // namespace zeppik
