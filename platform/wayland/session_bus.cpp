/*
 * Wraps libdbus's private connections: a failed open gives null and drops the error's text, and
 * closing comes before the unref.
 */
#include "platform/wayland/session_bus.h"

namespace zeppik::wayland {

DBusConnection* private_session_bus() {
  DBusError e;
  dbus_error_init(&e);
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
  dbus_error_free(&e);
  if (c) dbus_connection_set_exit_on_disconnect(c, FALSE);
  return c;
}

void close_bus(DBusConnection* c) {
  if (!c) return;
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

}  // namespace zeppik::wayland
