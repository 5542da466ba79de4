#include "platform/x11/idle_watch.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>

namespace zeppik::x11 {

namespace {
double seconds_between(IdleClock::time_point from, IdleClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}
long long value_of(const XSyncValue& v) {
  return static_cast<long long>((static_cast<unsigned long long>(static_cast<unsigned>(XSyncValueHigh32(v))) << 32) |
                                XSyncValueLow32(v));
}
long long steady_ms(IdleClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
}  // namespace

void IdleTracker::seed(double seconds, IdleClock::time_point at) {
  known_ = true;
  away_ = seconds >= threshold_;
  input_at_ = at - std::chrono::duration_cast<IdleClock::duration>(std::chrono::duration<double>(std::max(0.0, seconds)));
}

void IdleTracker::left(IdleClock::time_point at) {
  known_ = true;
  away_ = true;
  input_at_ = at - std::chrono::duration_cast<IdleClock::duration>(std::chrono::duration<double>(threshold_));
}

void IdleTracker::came_back(IdleClock::time_point at) {
  known_ = true;
  away_ = false;
  input_at_ = at;
}

std::optional<double> IdleTracker::idle(IdleClock::time_point now) const {
  if (!known_) return std::nullopt;
  const double since = std::max(0.0, seconds_between(input_at_, now));
  // Below the threshold until told otherwise: the user may have given input since, unseen.
  return away_ ? std::max(since, threshold_) : std::min(since, threshold_);
}

IdleAlarms::~IdleAlarms() {
  // The alarms go with the connection when it closes; one that stays open has them taken away.
  if (!d_) return;
  if (left_ != None) XSyncDestroyAlarm(d_, left_);
  if (back_ != None) XSyncDestroyAlarm(d_, back_);
}

namespace {
constexpr unsigned long kAlarmMask =
    XSyncCACounter | XSyncCAValueType | XSyncCAValue | XSyncCATestType | XSyncCADelta | XSyncCAEvents;
XSyncAlarmAttributes alarm_at(XSyncCounter counter, XSyncTestType test, double seconds) {
  XSyncAlarmAttributes a;
  std::memset(&a, 0, sizeof a);
  a.trigger.counter = counter;
  a.trigger.value_type = XSyncAbsolute;
  XSyncIntToValue(&a.trigger.wait_value, static_cast<int>(seconds * 1000));
  a.trigger.test_type = test;
  XSyncIntToValue(&a.delta, 0);  // a transition with no step stays armed for the next one
  a.events = True;
  return a;
}
}  // namespace

XSyncAlarm IdleAlarms::make_alarm(XSyncTestType test) {
  XSyncAlarmAttributes a = alarm_at(counter_, test, kThreshold);
  return XSyncCreateAlarm(d_, kAlarmMask, &a);
}

bool IdleAlarms::start(Display* d) {
  int error_base = 0, major = 0, minor = 0;
  if (!XSyncQueryExtension(d, &event_base_, &error_base) || !XSyncInitialize(d, &major, &minor)) return false;
  int n = 0;
  XSyncSystemCounter* counters = XSyncListSystemCounters(d, &n);
  for (int i = 0; counters && i < n; ++i)
    if (counters[i].name && std::strcmp(counters[i].name, "IDLETIME") == 0) counter_ = counters[i].counter;
  if (counters) XSyncFreeSystemCounterList(counters);
  if (counter_ == None) return false;
  d_ = d;
  // Armed before the counter is read, so a change after the reading is always told.
  left_ = make_alarm(XSyncPositiveTransition);
  back_ = make_alarm(XSyncNegativeTransition);
  XSyncValue v;
  if (left_ == None || back_ == None || !XSyncQueryCounter(d, counter_, &v)) {
    d_ = nullptr;
    return false;
  }
  tracker_.seed(static_cast<double>(value_of(v)) / 1000.0, IdleClock::now());
  read_server_time();
  return true;
}

void IdleAlarms::server_time_seen(Time server, IdleClock::time_point now) {
  const long long ahead = static_cast<long long>(server) - steady_ms(now);
  // The server's clock wraps after 49 days (or the server started again): the estimate starts over.
  constexpr long long kOff = 10000;
  if (!server_ahead_ms_ || ahead < *server_ahead_ms_ - kOff || ahead > *server_ahead_ms_ + kOff) server_ahead_ms_ = ahead;
  else server_ahead_ms_ = std::max(*server_ahead_ms_, ahead);
}

void IdleAlarms::read_server_time() {
  // A property changed on a window of our own comes back with the server's time: read right after, it places
  // the server's clock on ours within the round trip.
  const Window root = DefaultRootWindow(d_);
  XSetWindowAttributes attrs;
  attrs.event_mask = PropertyChangeMask;
  const Window w = XCreateWindow(d_, root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent, CWEventMask, &attrs);
  if (w == None) return;
  const Atom a = XInternAtom(d_, "_ZEPPIK_SERVER_TIME", False);
  XChangeProperty(d_, w, a, XA_INTEGER, 32, PropModeReplace, nullptr, 0);
  XSync(d_, False);
  const auto now = IdleClock::now();
  XEvent e;
  if (XCheckTypedWindowEvent(d_, w, PropertyNotify, &e)) server_time_seen(e.xproperty.time, now);
  XDestroyWindow(d_, w);
}

bool IdleAlarms::take(const XEvent& e, IdleClock::time_point now) {
  if (!d_ || e.type != event_base_ + XSyncAlarmNotify) return false;
  const auto& a = reinterpret_cast<const XSyncAlarmNotifyEvent&>(e);
  if (a.alarm != left_ && a.alarm != back_) return false;
  // When it went off, on the steady clock: the server's time of the event less how far it runs ahead of ours.
  server_time_seen(a.time, now);
  const auto at = std::min(now, IdleClock::time_point(std::chrono::milliseconds(static_cast<long long>(a.time) - *server_ahead_ms_)));
  const double counter = static_cast<double>(value_of(a.counter_value)) / 1000.0;
  if (a.alarm == left_) {
    tracker_.left(at);
    // The value the counter had when the alarm was tested, which may be past the threshold already.
    if (counter > kThreshold) tracker_.seed(counter, at);
  } else {
    tracker_.came_back(at);
  }
  // An alarm made inactive by the server is armed again.
  if (a.state == XSyncAlarmInactive) {
    XSyncAlarmAttributes again =
        alarm_at(counter_, a.alarm == left_ ? XSyncPositiveTransition : XSyncNegativeTransition, kThreshold);
    XSyncChangeAlarm(d_, a.alarm, kAlarmMask, &again);
  }
  return true;
}

}  // namespace zeppik::x11
