#include "shell/stop_requests.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zeppik {
namespace {

// exit() while the stop watch is in place (an X protocol error ends the program so) ends the process: the watch's
// thread is joined on the way out and must wake for it.
TEST(StopRequests, ExitWhileTheWatchIsInPlaceEndsTheProcess) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    shell_stop::install([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the watch is waiting by now
    std::exit(7);
  }
  int status = 0;
  pid_t done = 0;
  // A generous limit: this is a check that the process ends at all, not of how fast.
  for (int i = 0; i < 300 && done == 0; ++i) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the process did not end";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace zeppik
