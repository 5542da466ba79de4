#pragma once
// Reading memory.txt at start (with the carry-over from the earlier data folder) and replacing it atomically.
#include <filesystem>
#include <memory>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "src/memory/block.h"

namespace zeppik {

// memory.txt is read only when it is a regular file of at most this size.
inline constexpr std::uint64_t kMaxStateFileBytes = 64ull << 20;
// The error read_file gives for a path that is no regular file (a FIFO, a device, a socket).
inline constexpr int kNotRegularFile = -1;

// The file operations the store needs, so tests can make any step fail.
class FileOps {
 public:
  virtual ~FileOps() = default;
  // 0 on success, else an errno value (or kNotRegularFile); only regular files up to kMaxStateFileBytes are read.
  virtual int read_file(const std::filesystem::path& p, std::string& out);
  virtual int make_dirs(const std::filesystem::path& dir);
  virtual int chmod_path(const std::filesystem::path& p, unsigned mode);
  virtual int open_new(const std::filesystem::path& p, unsigned mode, int& fd);  // exclusive create
  virtual int write_all(int fd, std::string_view data);
  virtual int sync(int fd);
  virtual int close_fd(int fd);
  virtual int rename_path(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int remove_path(const std::filesystem::path& p);
  virtual int sync_dir(const std::filesystem::path& dir);
};

FileOps& real_file_ops();

// The failure of one attempt: the errno (0 when there is none) and a description.
struct SaveError {
  int code = 0;
  std::string what;
};

// Writes the text as `<dir>/memory.txt`: `memory.txt.tmp` created with mode 0600, written, flushed to the disk,
// renamed over `memory.txt`, then the folder flushed. The folder is created when missing and set to 0700.
// On failure the old file is untouched and no temporary file is left behind.
[[nodiscard]] std::optional<SaveError> write_file_atomically(const std::filesystem::path& dir, std::string_view file_name,
                                                             std::string_view text, FileOps& ops);

enum class LoadStatus {
  Read,          // memory.txt was read
  CarriedOver,   // memory.txt was missing; the earlier folder's file was read (and copied over)
  Fresh,         // no file anywhere: defaults
  NoFolder,      // no data folder could be formed: defaults
  ReadFailed,    // memory.txt exists but could not be read: defaults, and saving refuses
};

struct LoadOutcome {
  PersistentBlock block;
  LoadStatus status = LoadStatus::Fresh;
  DecodeReport report;
  // When the file looked damaged (NUL bytes, or not one line the program knows), a copy of it was kept here
  // before anything could write over it.
  std::optional<std::filesystem::path> damaged_copy;
  std::string notice;  // a short description of anything unusual, for the log
};

// Loads `<data_dir>/memory.txt` (an empty or relative folder counts as none); when it is missing, the earlier folder's memory.txt is read and carried over.
// Never fails; the worst case is the default block.
LoadOutcome load_memory_file(const std::optional<std::filesystem::path>& data_dir,
                             const std::optional<std::filesystem::path>& earlier_dir, FileOps& ops = real_file_ops(),
                             std::int64_t now_unix = 0);

// What the character says at start about the load: a damaged file kept aside, or a file it could not read.
std::optional<std::string> load_notice_line(const LoadOutcome& load);

// Outcome of the last save attempt, shared by every caller.
struct LastSaveResult {
  bool failed = false;
  std::optional<SaveError> error;  // failed without an error: refused because reading failed at start
};

// The one writer of memory.txt.
class MemoryStore {
 public:
  // `data_dir` is `$XDG_DATA_HOME/Zeppik`; none, empty or relative means there is no folder to save in.
  explicit MemoryStore(std::optional<std::filesystem::path> data_dir, FileOps& ops = real_file_ops());

  // Writes the block. True when written. A block whose file could not be read at start is never written; without
  // a data folder the save fails too (with its problem text).
  bool save(const PersistentBlock& block);
  LastSaveResult last_result() const;
  // None while saving works; otherwise the notice shown in the chat window.
  std::optional<std::string> save_problem_text() const;

  const std::optional<std::filesystem::path>& data_dir() const { return dir_; }

 private:
  void record(LastSaveResult r);
  std::optional<std::filesystem::path> dir_;
  FileOps* ops_;
  mutable std::mutex mu_;
  LastSaveResult last_;
};

// The reason part of the save-problem notice for an error.
std::string save_problem_reason(const SaveError& e);

inline constexpr std::string_view kSaveProblemLine =
    "Uh oh, I can't save right now, so your latest changes aren't kept yet. The chat window says why.";
inline constexpr std::string_view kSaveRecoveredLine = "Saved! Everything's kept again.";
inline constexpr float kSaveInterval = 15.0f;

// The save check: compares the live block with the copy last saved and writes when they differ.
class SaveChecker {
 public:
  // `snapshot` is the second load of the file at start.
  SaveChecker(MemoryStore& store, PersistentBlock snapshot);

  // Runs at the end of every interface pass: at once when the to-dos, notes, sticky notes or reminders changed
  // (unless saving is failing), otherwise when the 15-second countdown runs out. The lists are compared only on
  // frames whose list revisions moved (`note_list_changed`); a change made without a revision is still saved
  // by the countdown.
  // Returns the line the character should say, if any.
  std::optional<std::string> tick(const PersistentBlock& live, float frame_seconds);
  // The save check itself (also the "Try saving now" button): writes when the block differs from the snapshot,
  // or, after a failed attempt, even when it does not.
  std::optional<std::string> save_if_changed(const PersistentBlock& live);

  const PersistentBlock& snapshot() const { return snapshot_; }
  bool failing() const { return failing_; }
  float countdown() const { return countdown_; }

 private:
  MemoryStore* store_;
  PersistentBlock snapshot_;
  float countdown_ = kSaveInterval;
  bool failing_ = false;
  ListRevisions seen_;  // the live block's revisions when its lists were last compared
};

}  // namespace zeppik
