/*
 * Runs loading, saving and timed save checks of a memory.txt file against real temporary folders,
 * and judges them by what is left on disk. Loading returns a LoadOutcome, and its block carries
 * read_failed_at_start, which later makes MemoryStore::save refuse that block. SaveChecker works
 * on top of a store: each tick weighs the live block against a snapshot and may return a line to
 * tell the user. FailingOps is shared by reference with the store, so a test can switch a failure
 * on or off between two calls on the same store.
 */
#include "src/memory/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

namespace fs = std::filesystem;

using zeppik::testing::TempDir;

// A file that is missing or cannot be opened comes back as an empty string, so a comparison with
// expected text fails but nothing is reported here.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stream is a temporary that closes at the end of its statement, so the text is in the file
// before the caller goes on. Permissions come from the process umask, unlike those of files the
// store writes.
void write_plain(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky. If
// stat fails the struct is still zeroed, so the caller gets 0 besides the recorded test failure.
unsigned mode_of(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// The error_code form turns a missing folder into an empty walk, giving false instead of an
// exception. Only the last extension counts, so memory.txt.tmp matches and memory.txt does not.
bool has_tmp_files(const fs::path& dir) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".tmp") return true;
  return false;
}

// File operations that fail at one chosen step with one chosen error.
class FailingOps : public FileOps {
 public:
  // The enum is unscoped so that a failed check can stream it with <<, which prints its number:
  // Sync shows as 3.
  enum Step { None, Open, Write, Sync, Close, Rename, MakeDirs, Read };
  // Read again on each call, so changing step or error takes effect at the next file operation,
  // even inside a store that already exists.
  Step step = None;
  int error = EIO;
  // Counts calls to write_all, failed ones included; the save check tests use it to tell whether a
  // tick wrote anything.
  int writes = 0;

  int read_file(const fs::path& p, std::string& out) override {
    return step == Read ? error : FileOps::read_file(p, out);
  }
  int make_dirs(const fs::path& d) override { return step == MakeDirs ? error : FileOps::make_dirs(d); }
  // On failure fd is left untouched and no file is created, so there is nothing for the store to
  // close or remove.
  int open_new(const fs::path& p, unsigned mode, int& fd) override {
    if (step == Open) return error;
    return FileOps::open_new(p, mode, fd);
  }
  int write_all(int fd, std::string_view data) override {
    ++writes;
    if (step == Write) {
      // Half the text reaches the temporary file before the failure.
      FileOps::write_all(fd, data.substr(0, data.size() / 2));
      return error;
    }
    return FileOps::write_all(fd, data);
  }
  int sync(int fd) override { return step == Sync ? error : FileOps::sync(fd); }
  // The real descriptor is closed before the error is reported. Skipping that would leak one
  // descriptor for each simulated failure.
  int close_fd(int fd) override {
    int e = FileOps::close_fd(fd);
    return step == Close ? error : e;
  }
  // A simulated failure moves nothing: the complete temporary file is still there for the store to
  // remove, and the target keeps its old text.
  int rename_path(const fs::path& a, const fs::path& b) override {
    return step == Rename ? error : FileOps::rename_path(a, b);
  }
};

Todo todo(const std::string& title) {
  Todo t;
  t.title = title;
  return t;
}

PersistentBlock block_with_note(const std::string& note) {
  PersistentBlock b;
  b.notes.push_back(note);
  return b;
}

// ---- loading ----

TEST(LoadMemory, NoFileAnywhereGivesDefaultsAndWritesNothing) {
  TempDir t;
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  EXPECT_EQ(out.status, LoadStatus::Fresh);
  EXPECT_EQ(out.block, default_persistent_block());
  EXPECT_FALSE(out.block.read_failed_at_start);
  // The folder itself must be absent, so a fresh load may not even create directories on its way
  // to the defaults.
  EXPECT_FALSE(fs::exists(t.path() / "Zeppik"));
}

// An earlier memory.txt is used when the new folder has none, and its bytes are copied across
// unchanged rather than parsed and written out again.
TEST(LoadMemory, CarriesOverTheEarlierFolder) {
  TempDir t;
  const std::string text = "name = Ann\nnote = kept\n";
  write_plain(t.path() / "Ambleroo" / "memory.txt", text);
  LoadOutcome first = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  EXPECT_EQ(first.status, LoadStatus::CarriedOver);
  EXPECT_EQ(first.block.name, "Ann");
  EXPECT_EQ(read_all(t.path() / "Zeppik" / "memory.txt"), text);
  // write_plain left the source with umask permissions, so 0600 here and 0700 on the folder must
  // have been set by the copy itself.
  EXPECT_EQ(mode_of(t.path() / "Zeppik" / "memory.txt"), 0600u);
  EXPECT_EQ(mode_of(t.path() / "Zeppik"), 0700u);
  EXPECT_FALSE(has_tmp_files(t.path() / "Zeppik"));
  // The carry-over is a copy, not a move; the earlier folder keeps its file.
  EXPECT_TRUE(fs::exists(t.path() / "Ambleroo" / "memory.txt"));
  // The second load of the constructor reads the copied file and gets the same block.
  LoadOutcome second = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  // The status changes from CarriedOver to Read because the new folder now has a file of its own,
  // and that one wins.
  EXPECT_EQ(second.status, LoadStatus::Read);
  EXPECT_EQ(second.block, first.block);
}

// Copying an empty file would leave an empty memory.txt in the new folder, and such a file counts
// as present from then on, as the next test shows.
TEST(LoadMemory, EmptyEarlierFileIsNotCopied) {
  TempDir t;
  write_plain(t.path() / "Ambleroo" / "memory.txt", "");
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  EXPECT_EQ(out.block, default_persistent_block());
  EXPECT_FALSE(fs::exists(t.path() / "Zeppik" / "memory.txt"));
}

// The presence of the new file decides which folder is used, not its contents. An empty one is a
// valid state with no name set, so "Old" must not come back.
TEST(LoadMemory, EmptyNewFileHidesTheEarlierOne) {
  TempDir t;
  write_plain(t.path() / "Zeppik" / "memory.txt", "");
  write_plain(t.path() / "Ambleroo" / "memory.txt", "name = Old\n");
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  EXPECT_EQ(out.status, LoadStatus::Read);
  EXPECT_FALSE(out.block.name);
}

TEST(LoadMemory, UnreadableFileRefusesEverySave) {
  TempDir t;
  // A folder standing where the file should be cannot be read.
  fs::create_directories(t.path() / "Zeppik" / "memory.txt");
  write_plain(t.path() / "Ambleroo" / "memory.txt", "name = Old\n");
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", t.path() / "Ambleroo");
  EXPECT_EQ(out.status, LoadStatus::ReadFailed);
  EXPECT_TRUE(out.block.read_failed_at_start);
  EXPECT_FALSE(out.block.name);  // the earlier folder is not looked at

  // This store is built from the path alone and knows nothing of the failed load. The refusal
  // reaches it only through read_failed_at_start in the block, so that flag has to stay with the
  // block being saved.
  MemoryStore store(t.path() / "Zeppik");
  out.block.notes.push_back("new");
  EXPECT_FALSE(store.save(out.block));
  EXPECT_TRUE(fs::is_directory(t.path() / "Zeppik" / "memory.txt"));
  // Unlike the text for an ordinary failed save, this one promises no retry every 15 seconds,
  // since only a restart reads the file again.
  EXPECT_EQ(store.save_problem_text(),
            "Zeppik couldn't read its saved file when it started, so nothing from now on is being saved, to keep "
            "from writing over it. Quit and reopen Zeppik to try again.");
}

// The file is on disk both times and only the error code differs. EACCES means there may be data
// that a save would destroy, so the flag is set; ENOENT means there is nothing to lose, so it
// stays clear.
TEST(LoadMemory, ReadErrorsOtherThanMissingAreFatal) {
  TempDir t;
  write_plain(t.path() / "Zeppik" / "memory.txt", "name = Ann\n");
  FailingOps ops;
  ops.step = FailingOps::Read;
  ops.error = EACCES;
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", std::nullopt, ops);
  EXPECT_TRUE(out.block.read_failed_at_start);
  ops.error = ENOENT;
  out = load_memory_file(t.path() / "Zeppik", std::nullopt, ops);
  EXPECT_FALSE(out.block.read_failed_at_start);
}

TEST(LoadMemory, BrokenUtf8BecomesReplacementCharacters) {
  TempDir t;
  // The bytes e2 82 begin a three-byte character that never finishes, and ff can never appear in
  // UTF-8. The cut-off pair becomes one replacement character (ef bf bd), not two, and the ff
  // becomes another.
  write_plain(t.path() / "Zeppik" / "memory.txt", "name = A\xe2\x82nn\nnote = ok \xff!\n");
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", std::nullopt);
  EXPECT_EQ(out.block.name, "A\xef\xbf\xbdnn");
  EXPECT_EQ(out.block.notes, std::vector<std::string>{"ok \xef\xbf\xbd!"});
  // Replacing broken characters does not count as damage, so no copy is set aside for it.
  EXPECT_FALSE(out.damaged_copy);
}

TEST(LoadMemory, DamagedFileIsKeptAsideBeforeAnySave) {
  TempDir t;
  std::string junk(4096, '\0');
  write_plain(t.path() / "Zeppik" / "memory.txt", junk);
  // The last argument is the time used in the copy's name, fixed here so that the suffix can be
  // checked exactly.
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", std::nullopt, real_file_ops(), 1700000000);
  // The status is still Read, not ReadFailed: with the original bytes kept in the copy, later
  // saves may replace memory.txt.
  EXPECT_EQ(out.status, LoadStatus::Read);
  ASSERT_TRUE(out.damaged_copy);
  EXPECT_EQ(out.damaged_copy->filename(), "memory.txt.damaged-1700000000");
  EXPECT_EQ(read_all(*out.damaged_copy), junk);
  EXPECT_EQ(mode_of(*out.damaged_copy), 0600u);
  EXPECT_FALSE(out.notice.empty());
}

TEST(LoadMemory, OnlyARegularFileOfAtMost64MiBIsRead) {
  // One thing that must be refused: make places it at the given path, and reason is the text
  // expected inside both messages.
  struct Odd {
    const char* what;
    std::function<void(const fs::path&)> make;
    std::string reason;
  };
  // Opening a fifo for reading normally waits for a writer, and the two devices never reach an
  // end. A load that started reading before checking the file type would hang or fill memory, so
  // these entries also guard against that.
  const Odd odds[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "it is not a regular file"},
      {"/dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "it is not a regular file"},
      {"/dev/urandom", [](const fs::path& p) { fs::create_symlink("/dev/urandom", p); }, "it is not a regular file"},
      {"too large",
       [](const fs::path& p) {
         write_plain(p, "name = Ann\n");
         // Sets the length to one byte past the cap. The added bytes read as zeros, so nothing
         // near 64 MiB has to be written by the test.
         fs::resize_file(p, kMaxStateFileBytes + 1);
       },
       "it is larger than 64 MiB"},
  };
  for (const Odd& odd : odds) {
    SCOPED_TRACE(odd.what);
    // A new folder for each entry, so the previous fifo or link is not in the way.
    TempDir t;
    fs::create_directories(t.path() / "Zeppik");
    odd.make(t.path() / "Zeppik" / "memory.txt");
    LoadOutcome out = load_memory_file(t.path() / "Zeppik", std::nullopt);
    EXPECT_EQ(out.status, LoadStatus::ReadFailed);
    EXPECT_TRUE(out.block.read_failed_at_start);
    // The notice is the technical form naming the file, while load_notice_line puts the same
    // reason into a sentence for the user.
    EXPECT_EQ(out.notice, "memory.txt could not be read: " + odd.reason);
    EXPECT_EQ(load_notice_line(out),
              "I couldn't read my saved file (" + odd.reason + "), so I'm leaving it as it is and not saving over it.");
  }
  // Exactly at the cap is still read.
  TempDir t;
  write_plain(t.path() / "Zeppik" / "memory.txt", "name = Ann\n");
  // The bound is inclusive: kMaxStateFileBytes itself is accepted, and one byte more was refused
  // above.
  fs::resize_file(t.path() / "Zeppik" / "memory.txt", kMaxStateFileBytes);
  EXPECT_EQ(load_memory_file(t.path() / "Zeppik", std::nullopt).status, LoadStatus::Read);
}

TEST(LoadMemory, ADamagedFileThatCannotBeCopiedIsNeverWrittenOver) {
  TempDir t;
  std::string junk(64, '\0');
  write_plain(t.path() / "Zeppik" / "memory.txt", junk);
  FailingOps ops;
  // Reading still works; what fails is creating the copy of the damaged file. That turns the
  // outcome into ReadFailed, because a save would now destroy the only copy.
  ops.step = FailingOps::Open;
  LoadOutcome out = load_memory_file(t.path() / "Zeppik", std::nullopt, ops, 1700000000);
  EXPECT_EQ(out.status, LoadStatus::ReadFailed);
  EXPECT_FALSE(out.damaged_copy);
  // File operations work again, so the refused save below comes from the flag in out.block and not
  // from the simulated error.
  ops.step = FailingOps::None;
  MemoryStore store(t.path() / "Zeppik", ops);
  EXPECT_FALSE(store.save(out.block));
  EXPECT_EQ(read_all(t.path() / "Zeppik" / "memory.txt"), junk);
  // With the copy kept, the notice names it.
  LoadOutcome kept = load_memory_file(t.path() / "Zeppik", std::nullopt, ops, 1700000000);
  EXPECT_EQ(load_notice_line(kept), "I couldn't read part of my saved file, so I kept a copy as "
                                    "memory.txt.damaged-1700000000 and started afresh.");
}

TEST(LoadMemory, NoFolderAtAll) {
  LoadOutcome out = load_memory_file(std::nullopt, std::nullopt);
  EXPECT_EQ(out.status, LoadStatus::NoFolder);
  EXPECT_EQ(out.block, default_persistent_block());
  // Saving without a folder is a failure the user hears about, never a silent success.
  EXPECT_EQ(load_memory_file(fs::path(), fs::path()).status, LoadStatus::NoFolder);
  // A relative path would depend on the directory the program happens to start in, so it is
  // treated like an empty path or no path at all, both here and in the store.
  EXPECT_EQ(load_memory_file(fs::path(".local/share/Zeppik"), std::nullopt).status, LoadStatus::NoFolder);
  MemoryStore relative(fs::path(".local/share/Zeppik"));
  EXPECT_FALSE(relative.save(out.block));
  MemoryStore store(std::nullopt);
  EXPECT_FALSE(store.save(out.block));
  EXPECT_EQ(store.save_problem_text(),
            "Zeppik couldn't save your tasks, notes and settings (there is no home folder to save in). It tries "
            "again every 15 seconds; until then, changes would be lost if it quits.");
}

// ---- the atomic writer ----

TEST(AtomicSave, WritesTheFileOwnerOnly) {
  TempDir t;
  // None of a, b or Zeppik exists yet, so the first save has to create the whole chain.
  fs::path dir = t.path() / "a" / "b" / "Zeppik";
  MemoryStore store(dir);
  PersistentBlock b = block_with_note("hello");
  ASSERT_TRUE(store.save(b));
  EXPECT_EQ(read_all(dir / "memory.txt"), write_memory_text(b));
  EXPECT_EQ(mode_of(dir / "memory.txt"), 0600u);
  EXPECT_EQ(mode_of(dir), 0700u);
  EXPECT_FALSE(has_tmp_files(dir));
  EXPECT_FALSE(store.save_problem_text());
  // A stale temporary file (or a link planted in its place) is replaced, never followed.
  fs::path outside = t.path() / "outside.txt";
  write_plain(outside, "untouched");
  // The link has the very name the store gives its temporary file. Opening it for plain writing
  // would follow it and put the saved text into outside.txt.
  fs::create_symlink(outside, dir / "memory.txt.tmp");
  ASSERT_TRUE(store.save(block_with_note("again")));
  EXPECT_EQ(read_all(outside), "untouched");
  EXPECT_EQ(parse_memory_text(read_all(dir / "memory.txt")).notes, std::vector<std::string>{"again"});
}

TEST(AtomicSave, EveryFailingStepLeavesTheOldFile) {
  // A null reason means the store has no wording of its own for that error, and the system's
  // strerror text is expected in the message instead.
  struct Case {
    FailingOps::Step step;
    int error;
    const char* reason;
  } cases[] = {
      {FailingOps::Open, EACCES, "it isn't allowed to write there"},
      {FailingOps::Open, EPERM, "it isn't allowed to write there"},
      {FailingOps::Write, ENOSPC, "the disk is full"},
      {FailingOps::Sync, EIO, nullptr},
      {FailingOps::Close, EIO, nullptr},
      {FailingOps::Rename, EROFS, "the disk is read-only"},
      {FailingOps::MakeDirs, EACCES, "it isn't allowed to write there"},
  };
  for (const auto& c : cases) {
    TempDir t;
    fs::path dir = t.path() / "Zeppik";
    FailingOps ops;
    MemoryStore store(dir, ops);
    // This save must succeed, so that there is an old file which the failing one could damage.
    ASSERT_TRUE(store.save(block_with_note("old")));
    const std::string old_text = read_all(dir / "memory.txt");
    // The folder exists by now, yet the MakeDirs case is still expected to fail, so the store has
    // to call make_dirs on each save and not only on the first.
    ops.step = c.step;
    ops.error = c.error;
    EXPECT_FALSE(store.save(block_with_note("new")));
    EXPECT_EQ(read_all(dir / "memory.txt"), old_text) << c.step;
    // For Write, Sync, Close and Rename a temporary file had already been created, so this shows
    // that the store removes it on those paths too.
    EXPECT_FALSE(has_tmp_files(dir)) << c.step;
    std::string reason = c.reason ? c.reason : std::strerror(c.error);
    EXPECT_EQ(store.save_problem_text(), "Zeppik couldn't save your tasks, notes and settings (" + reason +
                                             "). It tries again every 15 seconds; until then, changes would be "
                                             "lost if it quits.")
        << c.step;
    // The same store recovers without being rebuilt, and one good save clears its problem text.
    ops.step = FailingOps::None;
    EXPECT_TRUE(store.save(block_with_note("new")));
    EXPECT_FALSE(store.save_problem_text());
  }
}

TEST(AtomicSave, AFileWhereTheFolderShouldBe) {
  TempDir t;
  write_plain(t.path() / "Zeppik", "I am a file");
  MemoryStore store(t.path() / "Zeppik");
  EXPECT_FALSE(store.save(block_with_note("x")));
  EXPECT_EQ(read_all(t.path() / "Zeppik"), "I am a file");
  // Stops the test here if there is no text, since the next line dereferences the optional.
  ASSERT_TRUE(store.save_problem_text());
  EXPECT_NE(store.save_problem_text()->find("Zeppik couldn't save your tasks"), std::string::npos);
}

// The writer is killed at varying moments, and the file must then parse to one of the two blocks
// in full, never to a mixture or a shortened one.
TEST(AtomicSave, KilledWriterLeavesOldOrNewFile) {
  TempDir t;
  fs::path dir = t.path() / "Zeppik";
  PersistentBlock a = block_with_note("first");
  PersistentBlock b = block_with_note("second");
  // 2000 to-dos make the second block's text far longer than the first's, which widens the time in
  // which a kill can land during a write.
  for (int i = 0; i < 2000; ++i) b.todos.push_back(todo("to-do number " + std::to_string(i)));
  // A complete file has to exist before the first kill, or a child that dies early would leave
  // nothing to read.
  MemoryStore(dir).save(a);
  for (int round = 0; round < 25; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed, so it never returns into the test framework and never
    // runs the destructor that belongs to the parent's temporary folder.
    if (child == 0) {
      MemoryStore store(dir);
      for (int k = 0;; ++k) store.save(k % 2 ? a : b);
    }
    // The wait differs between rounds so that kills land at different points: round 0 waits 2000
    // microseconds, round 15 waits 16955, and round 16 wraps round to 2952.
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + round * 997 % 15000));
    ::kill(child, SIGKILL);
    // Waiting for the child ensures that the writer is gone before the file is read, and leaves no
    // zombie process behind.
    int status = 0;
    ::waitpid(child, &status, 0);
    PersistentBlock got = parse_memory_text(read_all(dir / "memory.txt"));
    // Both candidates go through the same write and parse as the file, so anything a round trip
    // changes is changed on both sides.
    EXPECT_TRUE(got == parse_memory_text(write_memory_text(a)) || got == parse_memory_text(write_memory_text(b)))
        << "round " << round;
  }
}

// ---- the save check ----

class SaveCheckTest : public ::testing::Test {
 protected:
  // The order of these members matters. They are built from top to bottom and destroyed in
  // reverse, so the folder, the file operations, the store and the live block all exist before
  // whatever takes them in its constructor.
  TempDir tmp;
  FailingOps ops;
  MemoryStore store{tmp.path() / "Zeppik", ops};
  PersistentBlock live;
  // Starts from the block as it is now, so a tick before any change finds nothing to save.
  SaveChecker checker{store, live};

  // Returns only the writes made while f runs; earlier ones are subtracted.
  int writes_after(const std::function<void()>& f) {
    int before = ops.writes;
    f();
    return ops.writes - before;
  }
};

TEST_F(SaveCheckTest, ListChangesSaveAtOnceOthersWithinFifteenSeconds) {
  EXPECT_EQ(writes_after([&] { checker.tick(live, 1.0f / 60); }), 0);
  live.todos.push_back(todo("Buy milk"));
  note_list_changed(live, SavedList::Todos);
  EXPECT_EQ(writes_after([&] { EXPECT_FALSE(checker.tick(live, 1.0f / 60)); }), 1);
  EXPECT_EQ(checker.snapshot(), live);
  // A setting is not a list and has no announcement, so it waits for the countdown: 10 s and then
  // 14 s are too early, and 15.5 s is past the limit.
  live.sound = false;
  EXPECT_EQ(writes_after([&] { checker.tick(live, 10); }), 0);
  EXPECT_EQ(writes_after([&] { checker.tick(live, 4); }), 0);
  // The countdown was set back by the list save; 15 s after it the setting is written.
  EXPECT_EQ(writes_after([&] { checker.tick(live, 1.5f); }), 1);
  EXPECT_FALSE(parse_memory_text(read_all(tmp.path() / "Zeppik" / "memory.txt")).sound);
  // Nothing changes: the timed checks write nothing.
  EXPECT_EQ(writes_after([&] {
              // 100 seconds pass six countdowns of 15 s, so the checks do run, find the block
              // equal to the snapshot and leave the file alone.
              for (int i = 0; i < 100; ++i) checker.tick(live, 1);
            }),
            0);
}

TEST_F(SaveCheckTest, FailuresAreToldOnceRetriedEveryFifteenSecondsAndRecovered) {
  ops.step = FailingOps::Open;
  ops.error = EACCES;
  live.notes.push_back("n1");
  note_list_changed(live, SavedList::Notes);
  // The failing tick itself returns the problem line. It also restarts the countdown, so the next
  // attempt comes 15 s later.
  EXPECT_EQ(checker.tick(live, 0.1f), std::string(kSaveProblemLine));
  EXPECT_TRUE(checker.failing());
  // While failing, list changes do not force extra attempts and the line is not said again.
  live.notes.push_back("n2");
  note_list_changed(live, SavedList::Notes);
  EXPECT_EQ(writes_after([&] {
              ops.writes = 0;
              EXPECT_FALSE(checker.tick(live, 0.1f));
            }),
            0);
  // Time since the failure is now 14.1 s, still short of the retry; the next tick brings it to
  // 15.1 s.
  EXPECT_FALSE(checker.tick(live, 14.0f));
  EXPECT_FALSE(checker.tick(live, 1.0f));  // the retry at 15 s, still failing: quiet
  ops.step = FailingOps::None;
  EXPECT_EQ(checker.tick(live, 15.0f), std::string(kSaveRecoveredLine));
  // The change made while saving was failing is written too, because a retry saves the live block
  // as it stands at that moment.
  EXPECT_EQ(parse_memory_text(read_all(tmp.path() / "Zeppik" / "memory.txt")).notes,
            (std::vector<std::string>{"n1", "n2"}));
  EXPECT_FALSE(checker.failing());
}

TEST_F(SaveCheckTest, RetryWritesEvenWhenTheBlockEqualsTheSnapshot) {
  // A direct save (the exit path, say) fails; the block itself equals the snapshot.
  ops.step = FailingOps::Rename;
  live.sound = false;
  EXPECT_FALSE(store.save(live));
  ops.step = FailingOps::None;
  // Comparing this block with the snapshot finds no difference, so only the problem still held by
  // the store can cause the write. The result is nullopt because the checker never announced a
  // failure and so has no recovery to report.
  PersistentBlock same = checker.snapshot();
  EXPECT_EQ(writes_after([&] { EXPECT_EQ(checker.save_if_changed(same), std::nullopt); }), 1);
  EXPECT_FALSE(store.save_problem_text());
}

TEST_F(SaveCheckTest, ADirectSaveFailureIsToldByTheNextCheck) {
  ops.step = FailingOps::Sync;
  // This bypasses the checker, which learns of the failure from the store at its next timed check
  // and speaks up then.
  EXPECT_FALSE(store.save(live));
  EXPECT_EQ(checker.tick(live, 15), std::string(kSaveProblemLine));
  ops.step = FailingOps::None;
  EXPECT_TRUE(store.save(live));
  // The direct save already fixed things, yet the user was told of the problem, so the checker
  // still owes the recovery line.
  EXPECT_EQ(checker.tick(live, 15), std::string(kSaveRecoveredLine));
}

TEST_F(SaveCheckTest, OnlyAMarkedListIsComparedAndEveryChangeIsSaved) {
  for (int i = 0; i < 1000; ++i) live.todos.push_back(todo("t" + std::to_string(i)));
  note_list_changed(live, SavedList::Todos);
  EXPECT_EQ(writes_after([&] { checker.tick(live, 0.01f); }), 1);
  // An edit in place, announced: saved on the same frame, whatever list it is in.
  for (SavedList list : {SavedList::Todos, SavedList::Notes, SavedList::Reminders}) {
    // An edit in place leaves the list's length unchanged, so a check that compared only sizes
    // would miss this one.
    if (list == SavedList::Todos) live.todos[500].done = true;
    if (list == SavedList::Notes) live.notes.push_back("kept");
    if (list == SavedList::Reminders) live.reminders.push_back(SavedReminder{});
    note_list_changed(live, list);
    EXPECT_EQ(writes_after([&] { checker.tick(live, 0.01f); }), 1);
    EXPECT_EQ(checker.snapshot(), live);
  }
  // A revision that moved without a real change writes nothing.
  note_list_changed(live, SavedList::Notes);
  // The moved revision only causes the list to be compared; the write depends on the contents,
  // which are the same.
  EXPECT_EQ(writes_after([&] { checker.tick(live, 0.01f); }), 0);
  // A change nobody announced is still saved, by the countdown.
  live.todos[1].title = "quietly renamed";
  // Nothing marked this list, so the rename goes unnoticed until the 15 s check, which compares
  // the whole block.
  EXPECT_EQ(writes_after([&] { checker.tick(live, 1.0f); }), 0);
  EXPECT_EQ(writes_after([&] { checker.tick(live, 15.0f); }), 1);
  EXPECT_EQ(parse_memory_text(read_all(tmp.path() / "Zeppik" / "memory.txt")).todos[1].title, "quietly renamed");
  // Revisions are bookkeeping: blocks with the same lists are equal.
  PersistentBlock a, b;
  note_list_changed(a, SavedList::Todos);
  EXPECT_EQ(a, b);
}

TEST(SaveCheckReadFailed, NeverTouchesTheFile) {
  TempDir t;
  fs::create_directories(t.path() / "Zeppik");
  write_plain(t.path() / "Zeppik" / "memory.txt", "precious");
  FailingOps ops;
  MemoryStore store(t.path() / "Zeppik", ops);
  PersistentBlock live;
  // Set by hand, as a failed load would do. The file itself is readable, so its survival depends
  // on this flag alone.
  live.read_failed_at_start = true;
  SaveChecker checker(store, live);
  live.todos.push_back(todo("x"));
  note_list_changed(live, SavedList::Todos);
  EXPECT_EQ(checker.tick(live, 0.1f), std::string(kSaveProblemLine));
  // The problem was told once, and each full countdown after that stays quiet even though saving
  // is still refused.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(checker.tick(live, 15));
  // The refusal comes before any data is written, not through a write that is undone later.
  EXPECT_EQ(ops.writes, 0);
  EXPECT_EQ(read_all(t.path() / "Zeppik" / "memory.txt"), "precious");
}

}  // namespace
}  // namespace zeppik
