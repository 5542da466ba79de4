/*
 * Tests the crash log at two levels. The first calls the trimming and writing functions directly
 * on logs of chosen sizes and checks what stays of the old text and what the new entry looks like.
 * The second installs the hook in a forked child and lets the child die, since a fatal signal
 * would otherwise take the test program with it. The parent then reads two things: the wait
 * status, which shows how the child ended, and the log it left behind.
 */
#include "src/app/crash_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace zeppik {
namespace {

using testing::TempDir;
using testing::read_file;
using testing::write_file;

// A log made of lines "line 0000001\n"... of the given byte length (the last line cut to fit).
std::string lines_of(std::size_t n) {
  std::string s;
  // The text never contains the "--- " that opens an entry, so old lines are not counted as
  // entries. For n = 30 the result is two full lines of 13 bytes and then "entr".
  for (int i = 0; s.size() < n; ++i) s += "entry line " + std::to_string(i) + "\n";
  s.resize(n);
  return s;
}

int count_entries(const std::string& log) {
  int n = 0;
  // The first match may stand anywhere; later ones must follow a line break. The dashes that close
  // a header do not count, because a line break and not a space comes after them.
  for (std::size_t at = log.find("--- "); at != std::string::npos; at = log.find("\n--- ", at + 1)) ++n;
  return n;
}

TEST(CrashLogTrim, KeepsUpToTheLimitAndCutsPastItAtALineBreak) {
  // The limit itself is still allowed: exactly 100000 bytes stay whole, and one byte more triggers
  // the cut.
  std::string at_limit = lines_of(100000);
  EXPECT_EQ(crash_log_kept_part(at_limit).size(), 100000u);

  std::string past = lines_of(100001);
  std::string_view kept = crash_log_kept_part(past);
  EXPECT_LE(kept.size(), 50000u);
  // The cut looks for a line break in the last 50000 bytes and keeps what follows it. Lines here
  // are far shorter than 100 bytes, so less than that is lost.
  EXPECT_GT(kept.size(), 49900u);
  // What is kept starts right after a line break and is the file's tail.
  EXPECT_EQ(past[past.size() - kept.size() - 1], '\n');
  EXPECT_EQ(past.substr(past.size() - kept.size()), kept);
}

TEST(CrashLogTrim, NothingIsKeptWithoutALineBreakInTheTail) {
  // The last 50000 bytes are one unbroken run, so there is no line start to cut at, although the
  // part before it has many.
  std::string s = lines_of(100000) + std::string(50000, 'x');
  EXPECT_TRUE(crash_log_kept_part(s).empty());
  // A line break that is the very last byte keeps nothing either.
  std::string last = lines_of(100000) + std::string(49999, 'x') + "\n";
  EXPECT_TRUE(crash_log_kept_part(last).empty());
}

TEST(CrashLogEntry, HeaderKeepsItsForm) {
  // The escaped bytes are the UTF-8 form of the middle dot. The space after each one ends the hex
  // escape, which would otherwise take in any hex digits that followed.
  EXPECT_EQ(crash_entry_header("2026-01-02 03:04:05", "Linux", "x86_64"),
            "--- 2026-01-02 03:04:05 \xC2\xB7 Zeppik 1.0.110 \xC2\xB7 Linux \xC2\xB7 x86_64 ---");
}

TEST(CrashLogEntry, WritesOneDatedEntryIntoAFolderItCreates) {
  TempDir tmp;
  auto folder = tmp.path() / "state" / "Zeppik";
  write_crash_entry(folder.c_str(), "Zeppik stopped on signal SIGSEGV\n");
  std::string log = read_file(folder / "crash.log");
  // The whole log has to match, so the new file holds this one entry and nothing before or after
  // it. The last group asks for at least one further line after the addresses.
  std::regex form(
      "--- \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \xC2\xB7 Zeppik 1\\.0\\.110 \xC2\xB7 Linux \xC2\xB7 [A-Za-z0-9_]+ ---\n"
      "Zeppik stopped on signal SIGSEGV\n"
      "load address: 0x[0-9a-f]+\n"
      "addresses:( 0x[0-9a-f]+)+\n"
      "(.+\n)+");
  EXPECT_TRUE(std::regex_match(log, form)) << log;
}

TEST(CrashLogEntry, ExistingLogIsKeptCutOrReplaced) {
  struct Case {
    std::string name;
    std::string before;
    std::size_t kept;  // bytes of the old log still at the start
  } cases[] = {
      {"small", lines_of(1000), 1000},
      {"at limit", lines_of(100000), 100000},
      {"not utf8", "old entry \xFF\xFE\n", 0},
      {"no break in tail", lines_of(100000) + std::string(50000, 'x'), 0},
  };
  for (const auto& c : cases) {
    TempDir tmp;
    write_file(tmp.path() / "crash.log", c.before);
    write_crash_entry(tmp.path().c_str(), "report\n");
    std::string after = read_file(tmp.path() / "crash.log");
    EXPECT_EQ(after.substr(0, c.kept), c.before.substr(0, c.kept)) << c.name;
    // The new header must begin exactly where the kept bytes end, which also shows that nothing
    // more of the old log remained.
    EXPECT_EQ(after.compare(c.kept, 4, "--- "), 0) << c.name;
    EXPECT_EQ(count_entries(after.substr(c.kept)), 1) << c.name;
    // The temporary file beside the log must not be left behind once the entry is written.
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "crash.log.tmp")) << c.name;
  }
  // Past the limit the old tail survives from a line start.
  TempDir tmp;
  std::string big = lines_of(150000);
  write_file(tmp.path() / "crash.log", big);
  write_crash_entry(tmp.path().c_str(), "report\n");
  std::string after = read_file(tmp.path() / "crash.log");
  std::size_t entry = after.find("--- ");
  ASSERT_NE(entry, std::string::npos);
  // The old log was 150000 bytes long, so at most its last 50000 may stand before the new entry.
  EXPECT_LE(entry, 50000u);
  EXPECT_EQ(after.substr(0, entry), std::string(crash_log_kept_part(big)));
}

// An exception that leaves a noexcept function ends the program through the terminate handler.
void throw_sky() { throw std::runtime_error("the sky fell"); }
// The exception may not pass this function, so std::terminate runs here and the catch in in_child
// never sees it.
void throw_past_noexcept() noexcept { throw_sky(); }

// Runs body in a child with the hook installed for folder; returns the wait status.
template <typename F>
int in_child(const std::string& folder, F body) {
  // The hook and the crash stay inside the child; the parent's own signal handlers are untouched.
  pid_t pid = fork();
  if (pid == 0) {
    // Keep the child's default report quiet in the test output.
    int devnull = ::open("/dev/null", O_WRONLY);
    ::dup2(devnull, 2);
    install_crash_hook(folder);
    try {
      body();
    } catch (...) {
    }
    // Leaves at once, without the exit handlers and buffered output copied from the parent, which
    // would otherwise run or be printed twice.
    _exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(CrashHook, FatalSignalWritesOneEntryThenTheDefaultActionRuns) {
  for (int sig : {SIGSEGV, SIGFPE, SIGBUS, SIGILL}) {
    TempDir tmp;
    int status = in_child(tmp.path().string(), [sig] { ::raise(sig); });
    // The child must have died from the signal itself. A handler that wrote the entry and then
    // exited normally would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << sig;
    EXPECT_EQ(WTERMSIG(status), sig);
    std::string log = read_file(tmp.path() / "crash.log");
    EXPECT_EQ(count_entries(log), 1) << log;
    EXPECT_THAT(log, ::testing::HasSubstr("Zeppik stopped on signal SIG"));
  }
}

TEST(CrashHook, InstallingTwiceStillEndsTheProcess) {
  TempDir tmp;
  int status = in_child(tmp.path().string(), [&] {
    // The child already has the hook from in_child. Were the second call to keep the first handler
    // as the action to go back to, the signal would return to the hook instead of ending the
    // process.
    install_crash_hook(tmp.path().string());
    ::raise(SIGSEGV);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(count_entries(read_file(tmp.path() / "crash.log")), 1);
}

TEST(CrashHook, UncaughtExceptionWritesOneEntryNotTwo) {
  TempDir tmp;
  int status = in_child(tmp.path().string(), [] { throw_past_noexcept(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  // The terminate path ends in abort, so the status shows SIGABRT, and that signal must not add a
  // second entry to the one for the exception.
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  std::string log = read_file(tmp.path() / "crash.log");
  EXPECT_EQ(count_entries(log), 1) << log;
  EXPECT_THAT(log, ::testing::HasSubstr("the sky fell"));
}

TEST(CrashHook, WithoutAFolderNothingIsWrittenAndTheFaultStillEndsTheProcess) {
  int status = in_child("", [] { ::raise(SIGSEGV); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
}

TEST(CrashLogFolder, FollowsTheStateFolder) {
  testing::ScopedEnv env;
  env.set("HOME", "/home/someone");
  env.set("XDG_STATE_HOME", "/var/state");
  // An absolute XDG_STATE_HOME wins over HOME; otherwise the folder lies under .local/state in the
  // home folder.
  EXPECT_EQ(crash_log_folder(), "/var/state/Zeppik");
  env.set("XDG_STATE_HOME", "relative/state");  // not absolute: ignored
  EXPECT_EQ(crash_log_folder(), "/home/someone/.local/state/Zeppik");
  env.unset("XDG_STATE_HOME");
  env.unset("HOME");
  EXPECT_EQ(crash_log_folder(), "");
}

}  // namespace
}  // namespace zeppik
