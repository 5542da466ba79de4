/*
 * Runs small system programs through run_process, find_program and ChildProcess and checks what
 * comes back: output, exit status, signals and errors. run_process does a whole run in one call,
 * while a ChildProcess handle is polled, waited for or killed by the test and ends its child when
 * destroyed. Many tests finish by asking the kernel whether a child is left, which covers the
 * whole test process, so every handle must have ended its child by then.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

using namespace zeppik;
using namespace std::chrono_literals;

namespace {

// No child of this test process is left unreaped.
void expect_no_children() {
  // Cleared first, so that an ECHILD left from an earlier call cannot pass for this one.
  errno = 0;
  // With WNOHANG a child still running gives 0 and an unreaped one gives its pid, so -1 with
  // ECHILD is the only result that means none is left.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(RunProcess, CapturesOutputAndExitStatus) {
  auto r = run_process({"/bin/echo", "hello", "two words"});
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(r->out, "hello two words\n");
  EXPECT_EQ(r->err, "");
  EXPECT_TRUE(r->success());
  EXPECT_FALSE(r->timed_out);

  auto f = run_process({"false"});  // found on PATH
  // ok() says that the program could be run; a non-zero exit is still ok() but not success().
  ASSERT_TRUE(f.ok());
  EXPECT_EQ(f->exit_code, 1);
  EXPECT_FALSE(f->success());

  auto l = run_process({"/bin/ls", "/nonexistent-zeppik-folder"});
  ASSERT_TRUE(l.ok());
  EXPECT_NE(l->exit_code, 0);
  EXPECT_NE(l->err.find("nonexistent-zeppik-folder"), std::string::npos);
  EXPECT_EQ(l->out, "");
  expect_no_children();
}

TEST(RunProcess, ArgumentsAreNeverInterpretedByAShell) {
  auto r = run_process({"/bin/echo", "$(id)", "; rm -rf /", "`x`", "a|b"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->out, "$(id) ; rm -rf / `x` a|b\n");
}

TEST(RunProcess, FeedsStandardInputLargerThanAPipe) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>('a' + i % 26);
  big += "\n";
  // If all the input were written before any output was read, cat would block on its full output
  // pipe and both sides would wait for each other.
  auto r = run_process({"/bin/cat"}, big, 10s);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->success());
  EXPECT_EQ(r->out, big);  // both directions larger than a pipe buffer: no deadlock

  // Without stdin bytes the child reads an empty input, not the test's own.
  auto e = run_process({"/bin/cat"});
  ASSERT_TRUE(e.ok());
  EXPECT_TRUE(e->success());
  EXPECT_EQ(e->out, "");
  expect_no_children();
}

TEST(RunProcess, ChildThatStopsReadingDoesNotHurtTheCaller) {
  // head exits after one line; the rest of the input meets a closed pipe (no SIGPIPE for us).
  std::string lines;
  // 500,000 bytes, far more than head takes before it exits.
  for (int i = 0; i < 100000; ++i) lines += "line\n";
  auto r = run_process({"/usr/bin/head", "-n", "1"}, lines, 10s);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->out, "line\n");
  EXPECT_EQ(r->exit_code, 0);
}

TEST(RunProcess, TimeLimitKillsAndReaps) {
  RunOptions o;
  o.timeout = 200ms;
  auto r = run_process({"/bin/sleep", "30"}, o);
  // Running out of time is a result and not an error: ok() holds and timed_out tells it apart.
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r->timed_out);
  EXPECT_FALSE(r->success());
  EXPECT_EQ(r->term_signal, SIGKILL);
  expect_no_children();
}

TEST(RunProcess, MissingProgramIsAnError) {
  auto bare = run_process({"no-such-zeppik-tool"});
  ASSERT_FALSE(bare.ok());
  EXPECT_EQ(bare.error(), "No such file or directory");
  auto path = run_process({"/nonexistent/tool"});
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error(), "No such file or directory");
  // An empty argument list names no program and is refused.
  EXPECT_FALSE(run_process({}).ok());
  expect_no_children();
}

TEST(RunProcess, DiscardAndExtraEnvironment) {
  RunOptions o;
  o.extra_env = {"ZEPPIK_TEST_VALUE=forty two", "HOME=/somewhere"};
  auto r = run_process({"/usr/bin/env"}, o);
  ASSERT_TRUE(r.ok());
  EXPECT_NE(r->out.find("ZEPPIK_TEST_VALUE=forty two\n"), std::string::npos);
  EXPECT_NE(r->out.find("HOME=/somewhere\n"), std::string::npos);
  // The given HOME must replace the inherited one, not stand beside it.
  EXPECT_EQ(r->out.find("HOME=" + std::string(getenv("HOME") ? getenv("HOME") : "") + "\n"), std::string::npos);

  o.out = Stream::discard;
  auto d = run_process({"/bin/echo", "gone"}, o);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d->out, "");
  EXPECT_TRUE(d->success());
}

TEST(FindProgram, LooksUpThePath) {
  auto sh = find_program("echo");
  ASSERT_TRUE(sh.has_value());
  EXPECT_EQ(sh->front(), '/');
  EXPECT_FALSE(find_program("no-such-zeppik-tool").has_value());
  EXPECT_FALSE(find_program("").has_value());
  EXPECT_EQ(find_program("/bin/echo"), std::optional<std::string>("/bin/echo"));
  // Being there is not enough: the file must be executable, and a folder does not count even
  // though it has execute bits.
  EXPECT_FALSE(find_program("/etc/passwd").has_value());  // not executable
  EXPECT_FALSE(find_program("/bin").has_value());         // a folder
}

TEST(FindProgram, SkipsEmptyAndRelativePathEntries) {
  namespace fs = std::filesystem;
  zeppik::testing::TempDir tmp;
  const fs::path dir = tmp.path();
  fs::create_directories(dir / "tools");
  // The tool is placed both in tools and in the working directory itself, so each relative or
  // empty entry below would find it if it were followed.
  fs::create_symlink("/bin/true", dir / "tools/zeppik-probe-tool");
  fs::create_symlink("/bin/true", dir / "zeppik-probe-tool");
  zeppik::testing::ScopedEnv env;
  const fs::path old_cwd = fs::current_path();
  fs::current_path(dir);
  for (const char* relative : {"tools", ":", "", "./tools"}) {
    env.set("PATH", relative);
    EXPECT_FALSE(find_program("zeppik-probe-tool").has_value()) << "PATH=" << relative;
  }
  // The relative entry is passed over without ending the search, and the absolute one after it is
  // found.
  env.set("PATH", "tools:" + (dir / "tools").string());
  EXPECT_EQ(find_program("zeppik-probe-tool"), std::optional<std::string>((dir / "tools/zeppik-probe-tool").string()));
  // The working directory belongs to the whole process, so it is put back for later tests and
  // before the temporary folder goes.
  fs::current_path(old_cwd);
}

TEST(ChildProcess, RunsPollsAndEnds) {
  auto c = ChildProcess::spawn({"/bin/sleep", "30"});
  ASSERT_TRUE(c.ok());
  EXPECT_TRUE(c->running());
  EXPECT_FALSE(c->poll().has_value());
  c->kill();
  EXPECT_FALSE(c->running());
  // The ending is kept after the child was reaped, so poll() can still report it.
  auto ending = c->poll();
  ASSERT_TRUE(ending.has_value());
  EXPECT_EQ(ending->term_signal, SIGKILL);
  expect_no_children();

  auto t = ChildProcess::spawn({"/bin/true"});
  ASSERT_TRUE(t.ok());
  auto done = t->wait(5s);
  EXPECT_TRUE(done.success());
  EXPECT_FALSE(ChildProcess::spawn({"no-such-zeppik-tool"}).ok());
}

TEST(ChildProcess, DestroyingARunningChildKillsAndReapsIt) {
  pid_t pid = -1;
  {
    auto c = ChildProcess::spawn({"/bin/sleep", "30"});
    ASSERT_TRUE(c.ok());
    // Kept outside the block, since the handle is gone when the pid is checked.
    pid = c->pid();
    ChildProcess moved = std::move(c.value());  // the moved-from handle owns nothing
    EXPECT_TRUE(moved.running());
  }
  errno = 0;
  // Signal 0 sends nothing and only checks that the pid exists. A killed but unreaped child would
  // still be found, so ESRCH shows it was reaped too.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  expect_no_children();
}

TEST(ChildProcess, FeedsStandardInput) {
  ChildProcess::SpawnOptions o;
  std::string text(300000, 'x');  // more than a pipe holds: written by the handle's writer
  o.stdin_data = text;
  auto c = ChildProcess::spawn({"/usr/bin/wc", "-c"}, o);
  ASSERT_TRUE(c.ok());
  EXPECT_TRUE(c->wait(10s).success());

  // A child that never reads its input can still be killed; the writer does not hang the handle.
  auto s = ChildProcess::spawn({"/bin/sleep", "30"}, o);
  ASSERT_TRUE(s.ok());
  s->kill();
  EXPECT_FALSE(s->running());
  expect_no_children();
}

}  // namespace
