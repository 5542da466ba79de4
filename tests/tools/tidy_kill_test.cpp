// A Downloads tidy of 5,000 items killed (SIGKILL) or ended (SIGTERM) at many points, in a child process that runs
// the broom's own job: after that, a put-back in a fresh run brings every moved item back to its place byte for
// byte, and overwrites nothing that took an old spot meanwhile.
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/job_runner.h"
#include "src/tools/tidy.h"
#include "support/temp_dir.h"
#include "tests/tools/killed_tidy.h"

namespace zeppik::tools {
namespace {

namespace fs = std::filesystem;
using namespace killed_tidy;

TEST(TidyKilled, EveryMovedItemComesBackByteForByte) {
  // Points from the very start to near the end.
  const int points[] = {0, 1, 241, 1266, 2500, 4990};
  for (int sig : {SIGKILL, SIGTERM}) {
    for (int at : points) {
      KilledTidy t;
      const int moved = t.run_and_stop(sig, at);
      const std::string where = std::string(sig == SIGKILL ? "SIGKILL" : "SIGTERM") + " after " + std::to_string(at) +
                                " items, " + std::to_string(moved) + " moved";
      std::printf("stopped by %s\n", where.c_str());
      // Something takes the old spot of one moved item before the put-back: it is never overwritten.
      int taken = -1;
      for (int i = 0; i < kItems && taken < 0; ++i)
        if (!fs::exists(t.places.downloads / name_of(i))) taken = i;
      if (taken >= 0) std::ofstream(t.places.downloads / name_of(taken), std::ios::binary) << "new in the old spot";
      const BroomResult back = broom_job(BroomJob::put_back, t.places, std::chrono::system_clock::now());
      EXPECT_EQ(back.put_back + back.failed, static_cast<uint32_t>(moved)) << where;
      EXPECT_EQ(back.failed, taken >= 0 ? 1u : 0u) << where;
      for (int i = 0; i < kItems; ++i) {
        const fs::path p = t.places.downloads / name_of(i);
        if (i == taken) {
          ASSERT_EQ(slurp(p), "new in the old spot") << where;
          ASSERT_EQ(slurp(t.places.downloads / kOldDownloadsFolder / name_of(i)), bytes_of(i)) << where;
        } else {
          ASSERT_EQ(slurp(p), bytes_of(i)) << where << ": " << name_of(i);
        }
      }
      EXPECT_FALSE(fs::exists(t.places.journal_file)) << where;
    }
  }
}

// A quit during a tidy: the program's end asks the broom's job to stop; the move under way finishes, the tidy's log
// stands, and a put-back brings back every item that moved.
TEST(TidyQuit, TheEndLetsTheMoveFinishAndKeepsTheLog) {
  KilledTidy t;
  JobRunner jobs;
  jobs.start([&t](std::stop_token stop) {
    (void)broom_job(BroomJob::tidy_downloads, t.places, std::chrono::system_clock::now(), stop);
  });
  while (t.moved_count() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  jobs.stop_and_join();
  const int moved = t.moved_count();
  std::printf("ended after %d moved\n", moved);
  EXPECT_FALSE(fs::exists(t.places.journal_file));
  const TidyStack stack = read_tidy_stack(t.places.log_file);
  ASSERT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack[0].size(), static_cast<std::size_t>(moved));
  const BroomResult back = broom_job(BroomJob::put_back, t.places, std::chrono::system_clock::now());
  EXPECT_EQ(back.put_back, static_cast<uint32_t>(moved));
  for (int i = 0; i < kItems; ++i) ASSERT_EQ(slurp(t.places.downloads / name_of(i)), bytes_of(i)) << name_of(i);
}

}  // namespace
}  // namespace zeppik::tools
