#pragma once
// The accessibility bus (AT-SPI) as this program uses it: the bus looked for before the library is started (the
// library ends the process when it finds none), one caller at a time, the library's objects released when they
// go, and the few readings every user of the tree needs. Calls block on the bus: worker threads only.
#include <atspi/atspi.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace zeppik::x11::atspi {

// libatspi keeps one connection and its caches: every call into it holds this lock.
std::mutex& bus_lock();

// A reference to one of the library's objects, released when it goes.
struct Ref {
  AtspiAccessible* a = nullptr;
  explicit Ref(AtspiAccessible* p = nullptr) : a(p) {}
  Ref(Ref&& o) noexcept : a(o.a) { o.a = nullptr; }
  Ref& operator=(Ref&& o) noexcept {
    std::swap(a, o.a);
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (a) g_object_unref(a);
  }
};

void drop(GError*& e);
// The bus answers and the library is started on it; asked again at each call until a bus answers. Under bus_lock.
bool connected();
AtspiRole role_of(AtspiAccessible* a);
std::string name_of(AtspiAccessible* a);
std::string description_of(AtspiAccessible* a);
bool has_state(AtspiAccessible* a, AtspiStateType t);
// Presses through the object's action of the first of `names` it has (else its first action). Errors: "the button
// can't be pressed" (no action), the program's own reason, or "the button didn't take the press".
Result<void> press_by_action(AtspiAccessible* a, const std::vector<std::string>& names);
// The process's application on the bus. Errors: "no accessibility bus", "no accessibility tree". Under bus_lock.
Result<Ref> application_of(int32_t pid);

}  // namespace zeppik::x11::atspi
