#pragma once
// The user's idle time as the X server tells it, without a question each time it is read: the SYNC extension's
// IDLETIME counter with two alarms at one threshold, one told when the idle time reaches it (the user left) and one
// when it falls back below it (the user came back). From the moment the first is told the idle time is the
// threshold plus the time since; until the user leaves again it is the time since they came back, never more than
// the threshold. Every reading at or above the threshold is the server's own; one below it is at most the threshold
// off, which no use of it tells apart (they all ask whether it passed a second or more).
#include <X11/Xlib.h>
#include <X11/extensions/sync.h>

#include <chrono>
#include <optional>

namespace zeppik::x11 {

using IdleClock = std::chrono::steady_clock;

// What the alarms say, kept as the idle time they give at any moment. Plain code over given times.
class IdleTracker {
 public:
  explicit IdleTracker(double threshold_seconds) : threshold_(threshold_seconds) {}
  double threshold() const { return threshold_; }
  // An answer of the server's own: idle for `seconds` at `at`.
  void seed(double seconds, IdleClock::time_point at);
  // The idle time reached the threshold at `at`.
  void left(IdleClock::time_point at);
  // The user gave input at `at` after the idle time had reached the threshold.
  void came_back(IdleClock::time_point at);
  // The idle time at `now`; nothing before anything was told.
  std::optional<double> idle(IdleClock::time_point now) const;

 private:
  double threshold_;
  bool known_ = false;
  bool away_ = false;                  // the idle time is at or past the threshold
  IdleClock::time_point input_at_{};   // when the idle time was last zero (as far as it is known)
};

// The alarms on one connection. start() makes them (one question for the counter's value to begin from); take()
// is given each event the connection reads.
class IdleAlarms {
 public:
  static constexpr double kThreshold = 1.0;
  IdleAlarms() : tracker_(kThreshold) {}
  ~IdleAlarms();
  IdleAlarms(const IdleAlarms&) = delete;
  IdleAlarms& operator=(const IdleAlarms&) = delete;

  // False when the server has no SYNC extension or no IDLETIME counter (the caller asks another way).
  bool start(Display* d);
  bool started() const { return d_ != nullptr; }
  // True when the event was one of these alarms'.
  bool take(const XEvent& e, IdleClock::time_point now);
  std::optional<double> idle(IdleClock::time_point now) const { return tracker_.idle(now); }

 private:
  XSyncAlarm make_alarm(XSyncTestType test);
  void read_server_time();
  void server_time_seen(Time server, IdleClock::time_point now);
  Display* d_ = nullptr;
  int event_base_ = 0;
  XSyncCounter counter_ = None;
  XSyncAlarm left_ = None, back_ = None;
  IdleTracker tracker_;
  // The server's milliseconds less the steady clock's, as small as seen (an event is read after it was sent):
  // the moment an alarm went off, which a reading some time later still places right.
  std::optional<long long> server_ahead_ms_;
};

}  // namespace zeppik::x11
