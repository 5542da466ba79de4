#include <gtest/gtest.h>

#include <thread>

#include "fakes/fake_platform.h"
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
  fakes::FakePlatform fake;
  fake.windows = err("no window list");
  auto ch = make_channel<WindowList>(1);
  std::atomic<bool> stop{false};
  std::thread t([&fake, sender = ch, &stop] { window_scan_loop(fake, sender, stop); });
  auto first = ch->recv_for(5s);
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->empty());
  stop = true;
  t.join();
}

TEST(WindowScan, StandingScanEndsWhenTheReceiverIsGone) {
  fakes::FakePlatform fake;
  fake.windows = WindowList{{"Code", 9, 0, 0, 10, 10}};
  auto ch = make_channel<WindowList>(1);
  std::atomic<bool> stop{false};
  std::thread t([&fake, sender = ch, &stop] { window_scan_loop(fake, sender, stop); });
  auto first = ch->recv_for(5s);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->at(0).owner_name, "Code");
  ch.reset();  // the app state dropped its end
  t.join();    // returns: the loop noticed and ended
  EXPECT_GE(fake.window_list_calls, 1);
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
