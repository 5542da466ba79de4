#include "src/memory/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "src/base/text.h"
#include "src/memory/values.h"

namespace zeppik {

using namespace statefile;

namespace fs = std::filesystem;

// ---- real file operations ----

int FileOps::read_file(const fs::path& p, std::string& out) {
  // Only a regular file is read: a FIFO would hang the start and a device (/dev/zero) would never end. The
  // type is checked before the open and again on the open descriptor, so a swap in between is caught too.
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  auto fail = [fd](int e) {
    ::close(fd);
    return e;
  };
  if (::fstat(fd, &st) != 0) return fail(errno);
  if (S_ISDIR(st.st_mode)) return fail(EISDIR);
  if (!S_ISREG(st.st_mode)) return fail(kNotRegularFile);
  if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > kMaxStateFileBytes) return fail(EFBIG);
  out.clear();
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    if (n == 0) break;
    // A file that grows while it is read still stops at the cap.
    if (out.size() + static_cast<std::size_t>(n) > kMaxStateFileBytes) {
      out.clear();
      return fail(EFBIG);
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return 0;
}

int FileOps::make_dirs(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.value() ? ec.value() : EIO;
  if (!fs::is_directory(dir, ec)) return ENOTDIR;
  return 0;
}

int FileOps::chmod_path(const fs::path& p, unsigned mode) {
  return ::chmod(p.c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : errno;
}

int FileOps::open_new(const fs::path& p, unsigned mode, int& fd) {
  fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return errno;
  // The umask may have taken bits away; the mode is exactly what was asked for.
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
    int e = errno;
    ::close(fd);
    fd = -1;
    return e;
  }
  return 0;
}

int FileOps::write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int FileOps::sync(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }
int FileOps::close_fd(int fd) { return ::close(fd) == 0 ? 0 : errno; }
int FileOps::rename_path(const fs::path& from, const fs::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
int FileOps::remove_path(const fs::path& p) { return ::unlink(p.c_str()) == 0 ? 0 : errno; }
int FileOps::sync_dir(const fs::path& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int e = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return e;
}

FileOps& real_file_ops() {
  static FileOps ops;
  return ops;
}

// ---- the atomic writer ----

std::optional<SaveError> write_file_atomically(const fs::path& dir, std::string_view file_name,
                                               std::string_view text, FileOps& ops) {
  if (int e = ops.make_dirs(dir)) return SaveError{e, std::strerror(e)};
  ops.chmod_path(dir, 0700);  // owner only; a failure here does not stop the save
  fs::path target = dir / std::string(file_name);
  fs::path tmp = dir / (std::string(file_name) + ".tmp");
  // A temporary file left by a crash (or planted) is removed, then created afresh, never followed.
  ops.remove_path(tmp);
  int fd = -1;
  int e = ops.open_new(tmp, 0600, fd);
  if (e == 0) e = ops.write_all(fd, text);
  if (e == 0) e = ops.sync(fd);
  if (fd >= 0) {
    int ce = ops.close_fd(fd);
    if (e == 0) e = ce;
  }
  if (e == 0) e = ops.rename_path(tmp, target);
  if (e != 0) {
    ops.remove_path(tmp);
    return SaveError{e, std::strerror(e)};
  }
  ops.sync_dir(dir);  // the rename is in place; flushing the folder makes it last
  return std::nullopt;
}

// ---- loading ----

namespace {

constexpr std::string_view kFileName = "memory.txt";

// A folder is usable only as an absolute path: an empty or relative one (no home folder) is none.
std::optional<fs::path> usable(const std::optional<fs::path>& dir) {
  if (!dir || dir->empty() || !dir->is_absolute()) return std::nullopt;
  return dir;
}

std::string read_error_reason(int e) {
  if (e == kNotRegularFile) return "it is not a regular file";
  if (e == EFBIG) return "it is larger than 64 MiB";
  return std::strerror(e);
}

bool looks_damaged(std::string_view text, const DecodeReport& r) {
  if (r.has_nul) return true;
  return !base::trim_unicode(text).empty() && r.understood == 0 && r.kept_unknown == 0;
}

}  // namespace

LoadOutcome load_memory_file(const std::optional<fs::path>& given_data_dir,
                             const std::optional<fs::path>& given_earlier_dir, FileOps& ops, std::int64_t now_unix) {
  const std::optional<fs::path> data_dir = usable(given_data_dir);
  const std::optional<fs::path> earlier_dir = usable(given_earlier_dir);
  LoadOutcome out;
  out.block = default_persistent_block();
  if (data_dir) {
    std::string bytes;
    int e = ops.read_file(*data_dir / std::string(kFileName), bytes);
    if (e == 0) {
      std::string text = base::decode_utf8_lossy(bytes);
      out.block = parse_memory_text(text, &out.report);
      out.status = LoadStatus::Read;
      if (looks_damaged(text, out.report)) {
        if (now_unix == 0) now_unix = static_cast<std::int64_t>(std::time(nullptr));
        std::string name = std::string(kFileName) + ".damaged-" + std::to_string(now_unix);
        if (auto err = write_file_atomically(*data_dir, name, bytes, ops)) {
          // Without a copy the damaged file is the only one there is: it is not written over either.
          out.block = default_persistent_block();
          out.block.read_failed_at_start = true;
          out.status = LoadStatus::ReadFailed;
          out.notice = "memory.txt holds nothing Zeppik understands and no copy could be kept: " + err->what;
        } else {
          out.damaged_copy = *data_dir / name;
          out.notice = "memory.txt holds nothing Zeppik understands; a copy was kept as " + name;
        }
      }
      return out;
    }
    if (e != ENOENT) {
      out.block.read_failed_at_start = true;
      out.status = LoadStatus::ReadFailed;
      out.notice = std::string("memory.txt could not be read: ") + read_error_reason(e);
      return out;
    }
  }
  // memory.txt is missing (or there is no folder for it): look in the earlier data folder.
  std::string earlier;
  if (earlier_dir) {
    std::string bytes;
    if (ops.read_file(*earlier_dir / std::string(kFileName), bytes) == 0) earlier = base::decode_utf8_lossy(bytes);
  }
  if (!earlier.empty()) {
    if (data_dir) {
      // Failures are ignored: the first save writes the new file anyway.
      if (auto err = write_file_atomically(*data_dir, kFileName, earlier, ops))
        out.notice = "the earlier memory.txt could not be copied: " + err->what;
    }
    out.block = parse_memory_text(earlier, &out.report);
    out.status = LoadStatus::CarriedOver;
    return out;
  }
  out.status = data_dir ? LoadStatus::Fresh : LoadStatus::NoFolder;
  return out;
}

std::optional<std::string> load_notice_line(const LoadOutcome& load) {
  if (load.damaged_copy)
    return "I couldn't read part of my saved file, so I kept a copy as " + load.damaged_copy->filename().string() +
           " and started afresh.";
  if (load.status == LoadStatus::ReadFailed) {
    std::string reason = load.notice;
    if (auto colon = reason.find(": "); colon != std::string::npos) reason = reason.substr(colon + 2);
    return "I couldn't read my saved file (" + reason + "), so I'm leaving it as it is and not saving over it.";
  }
  return std::nullopt;
}

// ---- saving ----

MemoryStore::MemoryStore(std::optional<fs::path> data_dir, FileOps& ops) : dir_(usable(data_dir)), ops_(&ops) {}

void MemoryStore::record(LastSaveResult r) {
  std::lock_guard<std::mutex> lock(mu_);
  last_ = std::move(r);
}

LastSaveResult MemoryStore::last_result() const {
  std::lock_guard<std::mutex> lock(mu_);
  return last_;
}

bool MemoryStore::save(const PersistentBlock& block) {
  if (block.read_failed_at_start) {
    record({true, std::nullopt});
    return false;
  }
  if (!dir_) {
    record({true, SaveError{ENOENT, "there is no home folder to save in"}});
    return false;
  }
  if (auto err = write_file_atomically(*dir_, kFileName, write_memory_text(block), *ops_)) {
    record({true, std::move(err)});
    return false;
  }
  record({false, std::nullopt});
  return true;
}

std::string save_problem_reason(const SaveError& e) {
  switch (e.code) {
    case EPERM:
    case EACCES: return "it isn't allowed to write there";
    case ENOSPC: return "the disk is full";
    case EROFS: return "the disk is read-only";
    default: return e.what;
  }
}

std::optional<std::string> MemoryStore::save_problem_text() const {
  LastSaveResult r = last_result();
  if (!r.failed) return std::nullopt;
  if (!r.error)
    return std::string(
        "Zeppik couldn't read its saved file when it started, so nothing from now on is being saved, to keep from "
        "writing over it. Quit and reopen Zeppik to try again.");
  return "Zeppik couldn't save your tasks, notes and settings (" + save_problem_reason(*r.error) +
         "). It tries again every 15 seconds; until then, changes would be lost if it quits.";
}

SaveChecker::SaveChecker(MemoryStore& store, PersistentBlock snapshot)
    : store_(&store), snapshot_(std::move(snapshot)) {}

std::optional<std::string> SaveChecker::save_if_changed(const PersistentBlock& live) {
  // After a failed attempt the file may be behind even a block equal to the snapshot (a direct save may have
  // failed too), so a retry writes regardless.
  bool retry = store_->last_result().failed;
  if (retry || !(live == snapshot_)) {
    if (store_->save(live)) snapshot_ = live;
  }
  bool problem = store_->save_problem_text().has_value();
  if (problem == failing_) return std::nullopt;
  failing_ = problem;
  return std::string(problem ? kSaveProblemLine : kSaveRecoveredLine);
}

std::optional<std::string> SaveChecker::tick(const PersistentBlock& live, float frame_seconds) {
  countdown_ -= frame_seconds;
  bool due = countdown_ <= 0;
  if (!failing_ && !due && !live.revisions.same_counts(seen_)) {
    seen_ = live.revisions;
    due = urgent_lists_differ(live, snapshot_);
  }
  if (!due) return std::nullopt;
  seen_ = live.revisions;
  countdown_ = kSaveInterval;
  return save_if_changed(live);
}

}  // namespace zeppik
