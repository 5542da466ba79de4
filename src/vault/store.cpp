/*
 * Keeps a vault as one file in a folder, with older versions beside it as snapshots and backup
 * copies written wherever the caller asks. A save holds a lock file, compares the current vault
 * with the state the caller expects, writes and reads back a temporary file, snapshots the old
 * bytes and only then renames the new file into place. Backups and rewritten snapshots also go
 * through a temporary file and a rename, so a reader of the final name sees the old contents or
 * the new, not a mixture. An empty VaultStatus means success throughout, which is why errors are
 * tested with `if (auto e = ...)`.
 */
#include "src/vault/store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "src/vault/file_format.h"

namespace zeppik::vault {

namespace fs = std::filesystem;

namespace {

// Owns one file descriptor and closes it on every way out of a scope; a negative value means
// nothing is open. Copying is deleted because two owners would close the same number twice.
// Closing also gives up a flock held through the descriptor, which is how a save lets go of its
// lock.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }

 private:
  int fd_;
};

// Stands in for a real failure at the step chosen in the store's `fault`, so the error paths can
// be run without a broken disk.
VaultError fault_error(SaveStep s) { return VaultError::io(std::string("(test) failed at ") + save_step_name(s)); }

// A write may take fewer bytes than it was given, so this goes on from `done` until all are
// accepted. A call interrupted by a signal is repeated; other errors are left in errno for the
// caller.
bool write_all(int fd, std::span<const uint8_t> b) {
  std::size_t done = 0;
  while (done < b.size()) {
    ssize_t w = ::write(fd, b.data() + done, b.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  return true;
}

// Appends to `out` until end of file. The limit is tested before each block is added, so `out`
// doesn't grow past it: with a limit of 100000, a first block of 65536 fits, but a second of 40000
// would make 105536 and is refused. That case sets EFBIG, which the callers turn into TooLarge.
bool read_all(int fd, Bytes& out, std::size_t limit) {
  uint8_t buf[65536];
  for (;;) {
    ssize_t r = ::read(fd, buf, sizeof buf);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    if (out.size() + static_cast<std::size_t>(r) > limit) {
      errno = EFBIG;
      return false;
    }
    out.insert(out.end(), buf, buf + r);
  }
}

bool starts_ends(const std::string& name, const char* pre, const char* post) {
  const std::size_t a = std::strlen(pre), b = std::strlen(post);
  // The length test keeps the two parts from overlapping: without it, \"abc\" would match the
  // beginning \"ab\" and the end \"bc\".
  return name.size() >= a + b && name.compare(0, a, pre) == 0 && name.compare(name.size() - b, b, post) == 0;
}

// Deletes the entries of a folder whose names begin and end as given; errors are ignored.
void sweep(const fs::path& folder, const char* pre, const char* post) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  // Names are gathered first and deleted after the folder is closed, because deleting while
  // readdir is still walking can disturb the listing.
  std::vector<std::string> doomed;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (starts_ends(n, pre, post)) doomed.push_back(n);
  }
  ::closedir(d);
  for (const auto& n : doomed) ::unlink((folder / n).c_str());
}

// Builds the name from UTC time, with the microseconds padded to six digits (42 becomes 000042).
// The fixed width makes text order the same as time order, and both the pruning and the listing of
// snapshots rely on that.
std::string snapshot_name_now() {
  auto now = std::chrono::system_clock::now();
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  std::time_t secs = static_cast<std::time_t>(us / 1000000);
  long micros = static_cast<long>(us % 1000000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%S", &tm);
  char out[96];
  std::snprintf(out, sizeof out, "vault-%s.%06ldZ.zpk", buf, micros);
  return out;
}

// A missing folder is created, parents included, and opened to its owner only; the mode of an
// existing one is left as it is. Since lstat doesn't follow links, a link to a folder is refused
// too. The flag only picks which error is given.
VaultStatus ensure_folder(const fs::path& folder, bool refuse_non_folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return io_error(ec.value());
    if (::chmod(folder.c_str(), 0700) != 0) return io_error(errno);
    return std::nullopt;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (refuse_non_folder) return VaultError::io("the vault folder isn't a plain folder");
    return io_error(ENOTDIR);
  }
  return std::nullopt;
}

}  // namespace

const char* save_step_name(SaveStep s) {
  switch (s) {
    case SaveStep::Write: return "Write";
    case SaveStep::Sync: return "Sync";
    case SaveStep::Verify: return "Verify";
    case SaveStep::Snapshot: return "Snapshot";
    case SaveStep::Rename: return "Rename";
    case SaveStep::FlushFolder: return "Flush folder";
  }
  return "";
}

VaultStore vault_folder(fs::path folder) { return VaultStore{std::move(folder), std::nullopt}; }

fs::path join_path(const fs::path& folder, const std::string& name) { return folder / name; }
fs::path snapshots_folder(const VaultStore& store) { return store.folder / "Snapshots"; }

Hash32 sha256_bytes(std::span<const uint8_t> b) { return sha256_of_parts({b}); }

// Compares the paths as written, without asking the disk, so links aren't resolved and a relative
// path doesn't equal its absolute form. \"a/./b/\" and \"a/b\" do match: normalising drops the
// dot, and the step below drops the trailing slash.
bool same_path(const fs::path& a, const fs::path& b) {
  auto norm = [](const fs::path& p) {
    fs::path n = p.lexically_normal();
    if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
    return n;
  };
  fs::path x = norm(a), y = norm(b);
  return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

std::vector<fs::path> list_vault_files(const fs::path& folder) {
  std::vector<fs::path> out;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    // Only the last extension counts, so a leftover ending in \".zpk.tmp\" is passed over, and so
    // is a file named just \".zpk\", whose dot is at position 0.
    auto dot = n.rfind('.');
    if (dot != std::string::npos && dot > 0 && n.compare(dot, std::string::npos, ".zpk") == 0)
      out.push_back(folder / n);
  }
  ::closedir(d);
  return out;
}

VaultResult<Bytes> read_whole_file(const fs::path& path, std::size_t limit) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.ok()) return io_error(errno);
  Bytes out;
  if (!read_all(fd.get(), out, limit)) {
    if (errno == EFBIG) return VaultError::of(VaultErrorKind::TooLarge);
    return io_error(errno);
  }
  return out;
}

// Syncing a file doesn't make its name in the folder durable; after a rename the folder itself has
// to be synced as well.
VaultStatus flush_folder(const fs::path& folder) {
  Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.ok()) return io_error(errno);
  if (::fsync(fd.get()) != 0) return io_error(errno);
  return std::nullopt;
}

bool vault_exists(const VaultStore& store) {
  struct stat st {};
  return ::lstat((store.folder / "vault.zpk").c_str(), &st) == 0;
}

// A missing vault is a success holding an empty optional, so callers can tell \"no vault yet\"
// from a vault that couldn't be read.
VaultResult<std::optional<Bytes>> read_vault_file(const VaultStore& store) {
  const fs::path p = store.folder / "vault.zpk";
  struct stat st {};
  if (::lstat(p.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::optional<Bytes>();
    return io_error(errno);
  }
  if (!S_ISREG(st.st_mode)) return VaultError::io("the vault file isn't a plain file");
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return VaultError::of(VaultErrorKind::TooLarge);
  // The path could change after the lstat above, so a link is refused again here, and read_all
  // applies the size limit again in case the file has grown.
  Fd fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd.ok()) return io_error(errno);
  Bytes out;
  if (!read_all(fd.get(), out, kMaxFileBytes)) {
    if (errno == EFBIG) return VaultError::of(VaultErrorKind::TooLarge);
    return io_error(errno);
  }
  return std::optional<Bytes>(std::move(out));
}

// O_EXCL makes this fail if the name is already taken, so it can't overwrite anything. After a
// later error the partial file stays behind, and removing it is the caller's job.
VaultStatus write_file_synced(const std::optional<SaveStep>& fault, const fs::path& path,
                              std::span<const uint8_t> bytes) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.ok()) return io_error(errno);
  if (fault == SaveStep::Write) return fault_error(SaveStep::Write);
  if (!write_all(fd.get(), bytes)) return io_error(errno);
  if (fault == SaveStep::Sync) return fault_error(SaveStep::Sync);
  if (::fsync(fd.get()) != 0) return io_error(errno);
  return std::nullopt;
}

std::vector<fs::path> list_snapshots(const VaultStore& store) {
  auto files = list_vault_files(snapshots_folder(store));
  // Newest first, by the time in the name.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a.native() > b.native(); });
  return files;
}

VaultStatus write_snapshot(const VaultStore& store, std::span<const uint8_t> bytes) {
  const fs::path folder = snapshots_folder(store);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return io_error(ec.value());
  ::chmod(folder.c_str(), 0700);
  // Written under a temporary name and renamed, so a save killed half-way never leaves a cut-off snapshot.
  sweep(folder, ".snapshot-", ".tmp");
  const std::string name = snapshot_name_now();
  const fs::path tmp = folder / (".snapshot-" + name + ".tmp");
  const fs::path dest = folder / name;
  struct stat st {};
  // A rename would silently replace a snapshot of the same name, so a clash is reported instead.
  if (::lstat(dest.c_str(), &st) == 0) return io_error(EEXIST);
  // Room is made before the new one lands, so a save killed at any point leaves at most ten.
  auto prune_to = [&](std::size_t keep) -> VaultStatus {
    // list_vault_files gives an empty list when the folder can't be opened, which would look like
    // nothing to prune; this trial opening brings the error out.
    DIR* d = ::opendir(folder.c_str());
    if (!d) return io_error(errno);
    ::closedir(d);
    auto files = list_vault_files(folder);
    std::sort(files.begin(), files.end());
    // The oldest sort first and go first. With 12 files and `keep` at 9, the loop deletes at i =
    // 0, 1 and 2 and stops at i = 3, where 12 - 3 is no longer above 9.
    for (std::size_t i = 0; files.size() - i > keep; ++i) ::unlink(files[i].c_str());
    return std::nullopt;
  };
  if (auto e = prune_to(kMaxSnapshots - 1)) return e;
  if (auto e = write_file_synced(std::nullopt, tmp, bytes)) {
    ::unlink(tmp.c_str());
    return e;
  }
  if (::rename(tmp.c_str(), dest.c_str()) != 0) {
    // Kept before the unlink, which may overwrite errno.
    int err = errno;
    ::unlink(tmp.c_str());
    return io_error(err);
  }
  flush_folder(folder);
  return prune_to(kMaxSnapshots);
}

void remove_snapshot(const VaultStore& store, const fs::path& path) {
  // Only a file directly inside this store's snapshots folder is deleted; other paths are ignored
  // without an error.
  if (!same_path(path.parent_path(), snapshots_folder(store))) return;
  ::unlink(path.c_str());
}

// Replaces a snapshot's contents under its old name, so its place in the time order stays. If the
// new contents can't be put in place, the snapshot is deleted rather than left with its former
// bytes.
void rewrite_snapshot(const VaultStore& store, const fs::path& path, std::span<const uint8_t> bytes) {
  if (!same_path(path.parent_path(), snapshots_folder(store))) return;
  const fs::path tmp = path.parent_path() / (".redo-" + path.filename().string() + ".tmp");
  ::unlink(tmp.c_str());
  bool ok = !write_file_synced(std::nullopt, tmp, bytes).has_value() && ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(tmp.c_str());
    remove_snapshot(store, path);
  } else {
    flush_folder(path.parent_path());
  }
}

// `expected` is the hash of the vault the caller last knew, or empty when it means to create the
// first one. On an error before the rename, the existing vault file is left as it was.
VaultResult<SaveOutcome> save_vault_atomically(const VaultStore& store, std::span<const uint8_t> bytes,
                                               const ExpectedState& expected, const ReadBackCheck& check) {
  if (auto e = ensure_folder(store.folder, true)) return *e;
  Fd lock(::open((store.folder / ".lock").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock.ok()) return io_error(errno);
  // Waits until any other save has let go. The lock is held until `lock` goes out of scope, so the
  // comparison below still holds at the rename, as far as other savers are concerned.
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return io_error(errno);
  }
  auto current = read_vault_file(store);
  if (!current) return current.error();
  if (!expected) {
    if (current->has_value()) return VaultError::of(VaultErrorKind::AlreadyExists);
  } else {
    if (!current->has_value() || sha256_bytes(**current) != *expected)
      return VaultError::of(VaultErrorKind::ChangedElsewhere);
  }
  // Safe only under the lock: without it, this could delete the temporary file of another save in
  // progress.
  sweep(store.folder, ".vault-", ".tmp");
  uint8_t rnd[8];
  if (auto e = random_bytes(rnd, 8)) return *e;
  const fs::path tmp = store.folder / (".vault-" + hex_string(rnd, 8) + ".tmp");
  const fs::path dest = store.folder / "vault.zpk";

  // The order matters: the new bytes are synced, compared and passed to the caller's check before
  // anything old is touched, and the old vault is snapshotted before the rename replaces it. A
  // failed snapshot therefore fails the save. The rename comes last, so whenever this returns an
  // error the temporary file is still the one to remove.
  auto steps = [&]() -> VaultStatus {
    if (auto e = write_file_synced(store.fault, tmp, bytes)) return e;
    if (store.fault == SaveStep::Verify) return fault_error(SaveStep::Verify);
    auto back = read_whole_file(tmp, kMaxFileBytes);
    if (!back) return back.error();
    if (back->size() != bytes.size() || !std::equal(back->begin(), back->end(), bytes.begin()))
      return VaultError::io("the file didn't read back the same");
    if (check) {
      if (auto e = check({back->data(), back->size()})) return e;
    }
    if (current->has_value()) {
      if (store.fault == SaveStep::Snapshot) return fault_error(SaveStep::Snapshot);
      if (auto e = write_snapshot(store, **current)) return e;
    }
    if (store.fault == SaveStep::Rename) return fault_error(SaveStep::Rename);
    if (::rename(tmp.c_str(), dest.c_str()) != 0) return io_error(errno);
    return std::nullopt;
  };
  if (auto e = steps()) {
    ::unlink(tmp.c_str());
    return *e;
  }
  SaveOutcome out;
  out.hash = sha256_bytes(bytes);
  // The new file is in place: a failed folder flush is a warning, not a failed save.
  VaultStatus flushed = store.fault == SaveStep::FlushFolder ? fault_error(SaveStep::FlushFolder)
                                                             : flush_folder(store.folder);
  if (flushed)
    out.warning = VaultError::message("Saved, but the disk didn't confirm the change to the Vault folder (" +
                                      flushed->detail + "). If the computer loses power now, the last change may be lost.");
  return out;
}

VaultStatus write_backup_copy(const fs::path& target, std::span<const uint8_t> bytes) {
  const fs::path folder = target.parent_path();
  // A bare file name has no parent path and is refused, rather than landing in whatever the
  // current directory is.
  if (folder.empty()) return VaultError::io("choose a folder for the backup");
  struct stat st {};
  // An existing target is replaced only if it is a plain file that starts with the vault's
  // eight-byte mark, so a mistyped name can't destroy some other document.
  if (::lstat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return VaultError::io("that isn't a plain file");
    const VaultError not_backup = VaultError::io(
        "that file isn't a Zeppik vault backup, so it wasn't replaced; choose another name");
    Fd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.ok()) return not_backup;
    uint8_t head[8];
    std::size_t got = 0;
    // A read may return fewer than eight bytes, so it is repeated until the mark is complete or
    // the file ends; a five-byte file stops with `got` at 5 and is refused.
    while (got < 8) {
      ssize_t r = ::read(fd.get(), head + got, 8 - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got < 8 || std::memcmp(head, "ZEPPIKVT", 8) != 0) return not_backup;
  }
  uint8_t rnd[8];
  if (auto e = random_bytes(rnd, 8)) return *e;
  // The temporary file sits in the target's own folder because a rename can't cross file systems.
  const fs::path tmp = folder / (".zeppik-backup-" + hex_string(rnd, 8) + ".tmp");
  auto steps = [&]() -> VaultStatus {
    if (auto e = write_file_synced(std::nullopt, tmp, bytes)) return e;
    auto back = read_whole_file(tmp, kMaxFileBytes);
    if (!back) return back.error();
    if (back->size() != bytes.size() || !std::equal(back->begin(), back->end(), bytes.begin()))
      return VaultError::io("the backup didn't read back the same");
    if (::rename(tmp.c_str(), target.c_str()) != 0) return io_error(errno);
    return flush_folder(folder);
  };
  if (auto e = steps()) {
    ::unlink(tmp.c_str());
    return e;
  }
  return std::nullopt;
}

VaultResult<Bytes> read_backup_file(const fs::path& path) {
  struct stat st {};
  // Unlike the reading of the vault itself, this follows links, so a backup may be chosen through
  // one.
  if (::stat(path.c_str(), &st) != 0) return io_error(errno);
  if (!S_ISREG(st.st_mode)) return VaultError::io("that isn't a file");
  if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) return VaultError::of(VaultErrorKind::TooLarge);
  return read_whole_file(path, kMaxFileBytes);
}

}  // namespace zeppik::vault
