/*
 * Wraps the system calls that move, replace and create files, and turns errno into a MoveAnswer or
 * an error text. Where a clean-up call follows a failure, errno is copied first, since that call
 * may change it.
 */
#include "platform/file_moves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zeppik {

namespace {

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part of the bytes, so done advances by what was accepted; an
    // interrupted call is tried again.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

MoveAnswer rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return MoveAnswer::moved;
  int e = errno;
  if (e == EEXIST) return MoveAnswer::taken;
  if (e == EINVAL || e == ENOSYS) {
    // No RENAME_NOREPLACE here: a hard link refuses an existing name too (regular files only).
    struct stat st {};
    if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return MoveAnswer::moved;
      }
      e = errno;
      if (e == EEXIST) return MoveAnswer::taken;
    }
  }
  if (error) *error = std::strerror(e);
  return MoveAnswer::failed;
}

Result<void> write_file_atomically(const std::filesystem::path& file, const std::string& bytes) {
  std::string tmpl = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) return err(std::strerror(errno));
  // The bytes are synced before the rename, so that after a crash the name does not lead to a file
  // whose data never reached the disk.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && ::rename(tmpl.c_str(), file.c_str()) == 0) return {};
  if (ok) e = errno;
  ::unlink(tmpl.c_str());
  return err(std::strerror(e));
}

MoveAnswer create_new_file(const std::filesystem::path& file, const std::string& bytes, std::string* error) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return MoveAnswer::taken;
    if (error) *error = std::strerror(errno);
    return MoveAnswer::failed;
  }
  bool ok = write_all(fd, bytes);
  int e = errno;
  ::close(fd);
  // O_EXCL has shown that this call made the file, so removing the partial one does not take away
  // a file that was there before.
  if (!ok) {
    ::unlink(file.c_str());
    if (error) *error = std::strerror(e);
    return MoveAnswer::failed;
  }
  return MoveAnswer::moved;
}

}  // namespace zeppik
