/*
 * Exercises the taking of the instance lock with real files, a second open file, a forked process
 * and a substituted lock call, and checks what each outcome reports. Acquired alone does not mean
 * that a lock is held: it also covers running without one, and the locked flag tells the two
 * apart. Each fixture test works on a path in its own temporary folder and releases the lock at
 * teardown.
 */
#include "src/app/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

using testing::TempDir;
using testing::read_file;
using testing::write_file;

class InstanceLock : public ::testing::Test {
 protected:
  // Runs before tmp is destroyed, so the lock is let go while its folder still exists.
  void TearDown() override { release_instance_lock_for_tests(); }
  TempDir tmp;
  std::string path() const { return (tmp.path() / "data" / "Zeppik" / "zeppik.lock").string(); }
};

// Only surrounding whitespace and one sign are accepted around the digits. 2147483648, one past
// INT32_MAX, gives no pid instead of wrapping to a negative one.
TEST(LockPid, ParsesTrimmedSigned32BitNumbers) {
  struct Case {
    const char* text;
    std::optional<int32_t> pid;
  } cases[] = {
      {"4242", 4242},
      {"  \t4242\n", 4242},
      {"+17", 17},
      {"-2147483648", INT32_MIN},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"  \n", std::nullopt},
      {"12 34", std::nullopt},
      {"12a", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_lock_pid(c.text), c.pid) << '"' << c.text << '"';
}

TEST_F(InstanceLock, FreeLockIsTakenAndNamesThisProcess) {
  LockOutcome out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::Acquired);
  EXPECT_TRUE(out.locked);
  EXPECT_EQ(read_file(path()), std::to_string(::getpid()));
}

TEST_F(InstanceLock, StaleFileIsTakenOverAndItsTextReplaced) {
  std::filesystem::create_directories(tmp.path() / "data" / "Zeppik");
  // The old text is longer than any pid, so a write without truncation would leave its tail behind
  // and fail the comparison below.
  write_file(path(), "999999999 and some old text\n");
  LockOutcome out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::Acquired);
  EXPECT_EQ(read_file(path()), std::to_string(::getpid()));
}

TEST_F(InstanceLock, HeldByAnotherOpenFileNamesItsHolder) {
  std::filesystem::create_directories(tmp.path() / "data" / "Zeppik");
  write_file(path(), " 31337\n");
  // A flock belongs to the open file description, so this second open conflicts with the taker
  // even within one process.
  int fd = ::open(path().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  LockOutcome out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::HeldByOther);
  EXPECT_EQ(out.other_pid, 31337);
  // The holder's file is left as it was.
  EXPECT_EQ(read_file(path()), " 31337\n");

  write_file(path(), "not a pid");
  out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::HeldByOther);
  EXPECT_FALSE(out.other_pid.has_value());
  ::close(fd);
}

TEST_F(InstanceLock, HeldByAnotherProcessNamesThatProcess) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  pid_t child = ::fork();
  if (child == 0) {
    LockOutcome own = take_instance_lock_at(path());
    char c = own.locked ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);  // hold the lock until the parent is done
    // Ends the child here, before it can run on into the parent's checks; its exit also drops the
    // lock.
    _exit(0);
  }
  char c = 0;
  // Blocks until the child has tried the lock, so the parent's own attempt cannot come first.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  LockOutcome out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::HeldByOther);
  EXPECT_EQ(out.other_pid, child);
  (void)!::write(done[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // With the holder gone the lock is free again.
  out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::Acquired);
  EXPECT_TRUE(out.locked);
}

TEST_F(InstanceLock, UnopenableFileRunsWithoutTheLock) {
  // The folder's place is taken by a plain file, so neither folder nor lock file can be made.
  write_file(tmp.path() / "data", "in the way");
  LockOutcome out = take_instance_lock_at(path());
  EXPECT_EQ(out.kind, LockOutcome::Acquired);
  EXPECT_FALSE(out.locked);
  EXPECT_EQ(take_instance_lock_at("").kind, LockOutcome::Acquired);
}

TEST_F(InstanceLock, OnlyWouldBlockMeansAnotherCopy) {
  // The lock call's failures: "would block" is another copy; anything else runs without the lock.
  struct Case {
    int err;
    LockOutcome::Kind kind;
  } cases[] = {{EWOULDBLOCK, LockOutcome::HeldByOther}, {ENOLCK, LockOutcome::Acquired},
               {EINVAL, LockOutcome::Acquired}, {EBADF, LockOutcome::Acquired}};
  for (const auto& c : cases) {
    // Static, so the lambda can read it without a capture and stays convertible to a plain
    // function pointer.
    static int fail_with;
    fail_with = c.err;
    LockOutcome out = take_instance_lock_at(path(), [](int, int) {
      errno = fail_with;
      return -1;
    });
    EXPECT_EQ(out.kind, c.kind) << c.err;
    EXPECT_FALSE(out.locked) << c.err;
  }
}

}  // namespace
}  // namespace zeppik
