#pragma once
// The shell's wait for its windows' events, in place of GLFW's own. GLFW's wait reads its connection before and
// after every sleep, and its wake-up pipe and joystick watch after it, whether anything came or not: at a hidden
// character's pace that reading is most of what a pass costs. This wait sleeps on the same connection and on a
// wake-up of its own, and has GLFW read and handle the connection's events only when it may hold some: bytes on
// its socket, events already queued, or a request sent since it was last read (whose reply's wait may have
// queued events that left nothing on the socket). Without an X11 connection it is GLFW's wait and wake-up.
#include <memory>

namespace zeppik::native {

class EventWait {
 public:
  // Call once the toolkit is initialised.
  EventWait();
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Ends a wait in progress, or the next one at once. From any thread.
  void wake();
  // Waits until events come, wake() is called or `seconds` pass (without end when negative), and has GLFW handle
  // the events that came (its callbacks run here). Bytes on `also` (another connection's socket, -1 for none) end
  // the wait too; true when they did. Nothing is read from it: its owner reads it.
  bool wait(double seconds, int also = -1);

 private:
  int fd_ = -1;  // the wake-up (an eventfd), -1 when the toolkit's own is used
  struct Gate;
  std::unique_ptr<Gate> gate_;  // what tells whether the connection may hold events
};

}  // namespace zeppik::native
