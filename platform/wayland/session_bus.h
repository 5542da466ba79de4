#pragma once
// A private connection to the session bus, for the compositors' window services (GNOME Shell's extension, KWin's
// script), and the owner of a libdbus message.
#include <dbus/dbus.h>

#include <memory>

namespace zeppik::wayland {

struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// A private session bus connection that does not end the program when the bus goes; nothing without a bus.
DBusConnection* private_session_bus();

// Closes and lets go of a connection from private_session_bus (nothing for none).
void close_bus(DBusConnection* c);

}  // namespace zeppik::wayland
