// The owner of the background jobs: the program's end asks each job to stop and waits for all of them; a tool a
// job waits on is ended then, through the real process runner.
#include "platform/job_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/process.h"

namespace zeppik {
namespace {

TEST(JobRunner, TheEndWaitsForEveryJob) {
  auto finished = std::make_shared<std::atomic<int>>(0);
  {
    JobRunner jobs;
    for (int i = 0; i < 8; ++i)
      jobs.start([finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++*finished;
      });
    jobs.stop_and_join();
    EXPECT_EQ(finished->load(), 8);
    EXPECT_EQ(jobs.running(), 0u);
    // After the end nothing more starts, and the refusal is the one a thread that cannot start gives.
    EXPECT_THROW(jobs.start([] {}), std::system_error);
  }
}

TEST(JobRunner, AJobIsAskedToStopAndEndsAtItsSafePoint) {
  JobRunner jobs;
  auto steps = std::make_shared<std::atomic<int>>(0);
  auto whole = std::make_shared<std::atomic<bool>>(true);
  jobs.start([steps, whole](std::stop_token stop) {
    while (!stop.stop_requested()) {
      *whole = false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      *whole = true;  // a step is never left half done
      ++*steps;
    }
  });
  while (steps->load() < 3) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  jobs.stop_and_join();
  EXPECT_TRUE(whole->load());
  EXPECT_EQ(jobs.running(), 0u);
}

TEST(JobRunner, TheToolAJobWaitsOnIsEndedWhenTheJobIsAskedToStop) {
  JobRunner jobs;
  auto answer = std::make_shared<std::optional<ProcessOutput>>();
  auto started = std::make_shared<std::atomic<bool>>(false);
  jobs.start([answer, started] {
    RunOptions o;
    o.timeout = std::chrono::minutes(10);
    *started = true;
    auto r = run_process({"sleep", "600"}, o);
    if (r) *answer = *r;
  });
  while (!started->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  jobs.stop_and_join();  // returns: the sleep was ended, not waited out
  ASSERT_TRUE(answer->has_value());
  EXPECT_TRUE((*answer)->timed_out);
  // Outside a job nothing asks a tool to stop.
  EXPECT_FALSE(this_job_stop().stop_requested());
}

}  // namespace
}  // namespace zeppik
