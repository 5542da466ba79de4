// The idle time told by the server's alarms against the idle time asked each time: a scripted user (bursts of
// input with pauses of every length) gives the server's exact answer at each second's reading, and the alarms
// the server would send at the threshold's crossings; every question the program asks of the idle time (past
// 1.5, 20, 45, 60, 180 and 300 seconds) has the same answer either way, and at or past the threshold the value is
// the server's own.
#include <gtest/gtest.h>

#include "platform/x11/idle_watch.h"

#include <vector>

namespace zeppik::x11 {
namespace {

using namespace std::chrono_literals;
using Clock = IdleClock;

// Input at these moments (seconds from the start); the server's idle time at t is t less the last input before it.
struct User {
  std::vector<double> inputs;
  double idle_at(double t) const {
    double last = -1e9;
    for (double i : inputs)
      if (i <= t) last = i;
    return t - last;
  }
};

Clock::time_point at(double s) { return Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); }

TEST(IdleTracker, TheAlarmsGiveTheQuestionsTheSameAnswersAsTheServersIdleTime) {
  User u;
  // Typing (every 0.2 s for 5 s), a pause of 1.4 s, a mouse move, 25 s away, a burst, 70 s away, a click, 400 s
  // away, then input every 0.9 s (never idle a whole second) for a minute.
  u.inputs.push_back(0.0);
  for (double t = 0.5; t < 5.5; t += 0.2) u.inputs.push_back(t);
  u.inputs.push_back(6.9);
  u.inputs.push_back(31.9);
  for (double t = 32.0; t < 33.0; t += 0.1) u.inputs.push_back(t);
  u.inputs.push_back(103.0);
  u.inputs.push_back(503.0);
  for (double t = 503.9; t < 563.0; t += 0.9) u.inputs.push_back(t);
  const double end = 600;

  IdleTracker tracker(1.0);
  // The program starts idle for a while: the first reading is the server's answer.
  tracker.seed(0.25, at(0.25));
  // The alarms, in order: the idle time reaching 1 s (a second after an input with no input in that second) and
  // the first input after it.
  struct Alarm {
    double t;
    bool left;
  };
  std::vector<Alarm> alarms;
  for (std::size_t i = 0; i < u.inputs.size(); ++i) {
    const double next = i + 1 < u.inputs.size() ? u.inputs[i + 1] : 1e9;
    if (next - u.inputs[i] >= 1.0) {
      alarms.push_back({u.inputs[i] + 1.0, true});
      if (next < 1e9) alarms.push_back({next, false});
    }
  }
  std::size_t next_alarm = 0;
  int readings = 0;
  // The pass reads the idle time once a second, each time after the alarms sent before it were read.
  for (double t = 0.3; t < end; t += 1.0) {
    while (next_alarm < alarms.size() && alarms[next_alarm].t <= t) {
      const Alarm& a = alarms[next_alarm++];
      if (a.left) tracker.left(at(a.t));
      else tracker.came_back(at(a.t));
    }
    const double exact = u.idle_at(t);
    const auto told = tracker.idle(at(t));
    ASSERT_TRUE(told.has_value());
    for (double limit : {1.5, 20.0, 45.0, 60.0, 180.0, 300.0}) {
      EXPECT_EQ(*told > limit, exact > limit) << "at " << t << " s, past " << limit << ": told " << *told << ", idle " << exact;
      EXPECT_EQ(*told < limit, exact < limit) << "at " << t << " s, below " << limit << ": told " << *told << ", idle " << exact;
    }
    if (exact >= 1.0) EXPECT_NEAR(*told, exact, 1e-6) << "at " << t;
    else EXPECT_LE(*told, 1.0) << "at " << t;
    ++readings;
  }
  EXPECT_EQ(readings, 600);
}

TEST(IdleTracker, NothingIsToldBeforeTheFirstAnswer) {
  IdleTracker tracker(1.0);
  EXPECT_FALSE(tracker.idle(at(5)).has_value());
  // Away already at the first answer, the time since counts on from it.
  tracker.seed(12.5, at(5));
  EXPECT_NEAR(*tracker.idle(at(7)), 14.5, 1e-6);
  // Back: below the threshold however long it has been, until the server says the idle time reached it.
  tracker.came_back(at(8));
  EXPECT_NEAR(*tracker.idle(at(8.5)), 0.5, 1e-6);
  EXPECT_NEAR(*tracker.idle(at(30)), 1.0, 1e-6);
  tracker.left(at(31));
  EXPECT_NEAR(*tracker.idle(at(40)), 10.0, 1e-6);
}

}  // namespace
}  // namespace zeppik::x11
