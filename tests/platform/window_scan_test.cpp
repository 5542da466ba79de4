#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "fakes/fake_platform.h"
#include "platform/window_scan.h"
#include "platform/platform.h"

using namespace zeppik;
using namespace std::chrono_literals;

namespace {

TEST(WindowScan, OneOffJobSendsTheListOrTheError) {
  fakes::FakePlatform fake;
  fake.windows = WindowList{{"Firefox", 7, 1, 2, 3, 4}};
  auto ch = make_channel<WindowListResult>(1);
  window_list_job(fake, ch);
  auto got = ch->try_recv();
  ASSERT_TRUE(got.has_value());
  ASSERT_TRUE(got->ok());
  EXPECT_EQ(got->value(), (WindowList{{"Firefox", 7, 1, 2, 3, 4}}));

  fake.windows = err("no window list");
  window_list_job(fake, ch);
  got = ch->try_recv();
  ASSERT_TRUE(got.has_value());
  ASSERT_FALSE(got->ok());
  EXPECT_EQ(got->error(), "no window list");
}

TEST(WindowScan, StandingScanSendsAtOnceTurnsErrorsIntoEmptyListsAndStops) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->windows = err("no window list");
  auto ch = make_channel<WindowList>(1);
  WindowScanner scanner(fake, ch);
  auto first = ch->recv_for(5s);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->empty());
  scanner.stop();  // returns although the scan was in its 2-second wait: the thread is joined
  std::lock_guard<std::mutex> lock(fake->m);
  const int calls = fake->window_list_calls;
  EXPECT_GE(calls, 1);
}

TEST(WindowScan, APaceFlagWakesTheScanAndDestroyingTheScannerJoinsIt) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->windows = WindowList{{"Code", 9, 0, 0, 10, 10}};
  auto ch = make_channel<WindowList>(4);
  {
    WindowScanner scanner(fake, ch);
    auto first = ch->recv_for(5s);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->at(0).owner_name, "Code");
    EXPECT_FALSE(scanner.perch_pace());
    scanner.set_perch_pace(true);  // ends the slow wait: a fresh list follows
    EXPECT_TRUE(scanner.perch_pace());
    fake->windows = WindowList{{"Editor", 3, 0, 0, 10, 10}};
    std::optional<WindowList> next;
    for (int i = 0; i < 3 && !(next && !next->empty() && next->at(0).owner_name == "Editor"); ++i) next = ch->recv_for(5s);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->at(0).owner_name, "Editor");
    scanner.set_spotlight_pace(true);
    EXPECT_TRUE(scanner.spotlight_pace());
  }  // the destructor stops and joins the thread
  std::lock_guard<std::mutex> lock(fake->m);
  EXPECT_GE(fake->window_list_calls, 2);
}

TEST(WindowScan, APausedScanListsNothingUntilResumedThenLooksAtOnceAndStillStops) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->windows = WindowList{{"Code", 9, 0, 0, 10, 10}};
  auto ch = make_channel<WindowList>(8);
  WindowScanner scanner(fake, ch);
  ASSERT_TRUE(ch->recv_for(5s).has_value());
  scanner.set_perch_pace(true);  // the fastest pace: a list every 350 ms
  scanner.set_paused(true);
  EXPECT_TRUE(scanner.paused());
  std::this_thread::sleep_for(150ms);  // a scan under way when the pause came ends
  while (ch->try_recv()) {
  }
  int before = 0;
  {
    std::lock_guard<std::mutex> lock(fake->m);
    before = fake->window_list_calls;
  }
  std::this_thread::sleep_for(900ms);
  {
    std::lock_guard<std::mutex> lock(fake->m);
    EXPECT_EQ(fake->window_list_calls, before);
    fake->windows = WindowList{{"Editor", 3, 0, 0, 10, 10}};
  }
  EXPECT_FALSE(ch->try_recv().has_value());
  scanner.set_paused(false);  // the list comes without waiting out the pace
  auto next = ch->recv_for(300ms);
  ASSERT_TRUE(next.has_value());
  EXPECT_EQ(next->at(0).owner_name, "Editor");
  scanner.set_paused(true);
  scanner.stop();  // a paused scan ends too
}

// A list the same as the last one sent is not sent again: nothing reaches the program until the windows change.
TEST(WindowScan, TheSameListIsNotSentAgain) {
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->windows = WindowList{{"Code", 9, 0, 0, 10, 10}};
  auto ch = make_channel<WindowList>(8);
  WindowScanner scanner(fake, ch);
  ASSERT_TRUE(ch->recv_for(5s).has_value());
  int first = 0;
  {
    std::lock_guard<std::mutex> lock(fake->m);
    first = fake->window_list_calls;
  }
  scanner.set_perch_pace(true);  // a list every 350 ms
  for (int i = 0; i < 100; ++i) {
    std::this_thread::sleep_for(50ms);
    std::lock_guard<std::mutex> lock(fake->m);
    if (fake->window_list_calls >= first + 3) break;
  }
  {
    std::lock_guard<std::mutex> lock(fake->m);
    ASSERT_GE(fake->window_list_calls, first + 3);
    fake->windows = WindowList{{"Editor", 3, 0, 0, 10, 10}};
  }
  // Each list looked at since the first was the same: the next one sent is the changed one.
  auto next = ch->recv_for(5s);
  ASSERT_TRUE(next.has_value());
  ASSERT_EQ(next->size(), 1u);
  EXPECT_EQ(next->at(0).owner_name, "Editor");
}

// Where the window system tells of changes, windows that stay as they are cost no lists after the first: the next
// one waits for a change to be told (or for the resend after 10 s), and comes at once when one is.
TEST(WindowScan, AtTheSlowPaceTheNextListWaitsForAChangeToBeTold) {
  int pipe_fds[2];
  ASSERT_EQ(pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC), 0);
  auto fake = std::make_shared<fakes::FakePlatform>();
  fake->windows = WindowList{{"Code", 9, 0, 0, 10, 10}};
  fake->change_socket = pipe_fds[0];
  auto ch = make_channel<WindowList>(8);
  {
    WindowScanner scanner(fake, ch);
    ASSERT_TRUE(ch->recv_for(5s).has_value());
    std::this_thread::sleep_for(2600ms);  // past the 2 s pace
    int calls = 0;
    {
      std::lock_guard<std::mutex> lock(fake->m);
      calls = fake->window_list_calls;
      // Bytes that tell of nothing the list is made of wake the scan, which then waits on.
      ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    }
    EXPECT_EQ(calls, 1);
    std::this_thread::sleep_for(300ms);
    {
      std::lock_guard<std::mutex> lock(fake->m);
      EXPECT_EQ(fake->window_list_calls, 1);
      fake->windows = WindowList{{"Editor", 3, 0, 0, 10, 10}};
      fake->change_told = true;
      ASSERT_EQ(write(pipe_fds[1], "x", 1), 1);
    }
    auto next = ch->recv_for(1s);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->at(0).owner_name, "Editor");
    // A pace flag still ends the wait at once, and a stop ends it too.
    std::this_thread::sleep_for(2600ms);
    {
      std::lock_guard<std::mutex> lock(fake->m);
      fake->windows = WindowList{{"Mail", 4, 0, 0, 10, 10}};
    }
    scanner.set_perch_pace(true);
    next = ch->recv_for(1s);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->at(0).owner_name, "Mail");
  }
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(BatteryJob, SendsTheReading) {
  fakes::FakePlatform fake;
  auto ch = make_channel<std::optional<BatteryState>>(1);
  fake.battery = BatteryState{64, true};
  battery_job(fake, ch);
  auto got = ch->try_recv();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, (std::optional<BatteryState>(BatteryState{64, true})));

  fake.battery.reset();  // a desktop without a battery: the answer "nothing" still arrives
  battery_job(fake, ch);
  got = ch->try_recv();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, std::nullopt);
}

}  // namespace
