#include "platform/x11/atspi_bus.h"

#include <dbus/dbus.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace zeppik::x11::atspi {

std::mutex& bus_lock() {
  static std::mutex m;
  return m;
}

namespace {

// The accessibility bus's address as the session bus's launcher tells it, when it answers within two seconds.
std::optional<std::string> launcher_address() {
  DBusError e;
  dbus_error_init(&e);
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
  dbus_error_free(&e);
  if (!c) return std::nullopt;
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  std::optional<std::string> out;
  DBusMessage* m = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
  if (m) {
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(c, m, 2000, &e);
    dbus_error_free(&e);
    const char* address = nullptr;
    if (reply && dbus_message_get_args(reply, &e, DBUS_TYPE_STRING, &address, DBUS_TYPE_INVALID) && address &&
        *address)
      out = address;
    dbus_error_free(&e);
    if (reply) dbus_message_unref(reply);
    dbus_message_unref(m);
  }
  dbus_connection_close(c);
  dbus_connection_unref(c);
  return out;
}

bool bus_answers(const std::string& address) {
  DBusError e;
  dbus_error_init(&e);
  DBusConnection* c = dbus_connection_open_private(address.c_str(), &e);
  dbus_error_free(&e);
  if (!c) return false;
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  const bool ok = dbus_bus_register(c, &e);
  dbus_error_free(&e);
  dbus_connection_close(c);
  dbus_connection_unref(c);
  return ok;
}

}  // namespace


void drop(GError*& e) {
  if (e) g_error_free(e);
  e = nullptr;
}

// The library ends the whole program when it finds no accessibility bus, so the bus is looked for first, and the
// library is pointed at the one that answered.
// Asked again at each call until a bus answers (it may start after this program).
bool connected() {
  static bool up = false;
  if (up) return true;
  const char* given = std::getenv("AT_SPI_BUS_ADDRESS");
  std::optional<std::string> address = given && *given ? std::optional<std::string>(given) : launcher_address();
  if (!address || !bus_answers(*address)) return false;
  if (!given) ::setenv("AT_SPI_BUS_ADDRESS", address->c_str(), 0);
  const int r = atspi_init();
  if (r != 0 && r != 1) return false;
  atspi_set_timeout(3000, 3000);  // an unresponsive program is given up on in three seconds
  up = true;
  return true;
}

AtspiRole role_of(AtspiAccessible* a) {
  GError* e = nullptr;
  AtspiRole r = atspi_accessible_get_role(a, &e);
  if (e) r = ATSPI_ROLE_INVALID;
  drop(e);
  return r;
}

namespace {

// A text the library hands over (and its error), taken and freed.
std::string taken(gchar* n, GError*& e) {
  drop(e);
  std::string s = n ? n : "";
  g_free(n);
  return s;
}

}  // namespace

std::string description_of(AtspiAccessible* a) {
  GError* e = nullptr;
  gchar* n = atspi_accessible_get_description(a, &e);
  return taken(n, e);
}

std::string name_of(AtspiAccessible* a) {
  GError* e = nullptr;
  gchar* n = atspi_accessible_get_name(a, &e);
  return taken(n, e);
}

Result<void> press_by_action(AtspiAccessible* a, const std::vector<std::string>& names) {
  AtspiAction* act = atspi_accessible_get_action_iface(a);
  if (!act) return err("the button can't be pressed");
  GError* e = nullptr;
  const gint n = atspi_action_get_n_actions(act, &e);
  drop(e);
  gint which = 0;
  for (gint k = 0; k < n; ++k) {
    gchar* an = atspi_action_get_action_name(act, k, &e);
    const std::string name = taken(an, e);
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      which = k;
      break;
    }
  }
  const bool done = n > 0 && atspi_action_do_action(act, which, &e);
  const std::string why = e && e->message ? e->message : "the button didn't take the press";
  drop(e);
  g_object_unref(act);
  if (!done) return err(why);
  return {};
}

bool has_state(AtspiAccessible* a, AtspiStateType t) {
  AtspiStateSet* s = atspi_accessible_get_state_set(a);
  if (!s) return false;
  const bool on = atspi_state_set_contains(s, t);
  g_object_unref(s);
  return on;
}

// The process's application on the bus.
Result<Ref> application_of(int32_t pid) {
  if (!connected()) return err("no accessibility bus");
  Ref desktop(atspi_get_desktop(0));
  if (!desktop.a) return err("no accessibility bus");
  GError* e = nullptr;
  const gint n = atspi_accessible_get_child_count(desktop.a, &e);
  if (e) {
    drop(e);
    return err("no accessibility bus");
  }
  for (gint i = 0; i < n; ++i) {
    Ref app(atspi_accessible_get_child_at_index(desktop.a, i, &e));
    drop(e);
    if (!app.a) continue;
    const guint p = atspi_accessible_get_process_id(app.a, &e);
    const bool failed = e != nullptr;
    drop(e);
    if (!failed && pid > 0 && p == static_cast<guint>(pid)) return app;
  }
  return err("no accessibility tree");
}

}  // namespace zeppik::x11::atspi
