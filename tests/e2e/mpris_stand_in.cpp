// A stand-in media player for the end-to-end tests: connects to the session bus of DBUS_SESSION_BUS_ADDRESS, owns
// org.mpris.MediaPlayer2.standin and answers org.freedesktop.DBus.Properties.Get for the player's PlaybackStatus and
// Metadata (xesam:title, and xesam:artist ["The Stand-ins"]) from the state file named on its command line, which
// holds "STATUS|TITLE" and is read again for every call. Every other call gets an error reply. Prints "ready" once
// the name is its own, and ends when it is killed (or the bus goes away).
// Usage: zeppik_test_mpris <state file>
#include <dbus/dbus.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr const char* kName = "org.mpris.MediaPlayer2.standin";
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr const char* kArtist = "The Stand-ins";

struct State {
  std::string status, title;
};

// The state file as it is now; a missing file is a stopped player.
State read_state(const char* file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return {"Stopped", ""};
  const auto bar = text.find('|');
  if (bar == std::string::npos) return {text, ""};
  return {text.substr(0, bar), text.substr(bar + 1)};
}

// One a{sv} entry whose value is a string, or an array of strings when `array` is set.
void entry(DBusMessageIter& dict, const char* key, const char* value, bool array) {
  DBusMessageIter e, v, a;
  dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &e);
  dbus_message_iter_append_basic(&e, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&e, DBUS_TYPE_VARIANT, array ? "as" : "s", &v);
  if (array) {
    dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "s", &a);
    dbus_message_iter_append_basic(&a, DBUS_TYPE_STRING, &value);
    dbus_message_iter_close_container(&v, &a);
  } else {
    dbus_message_iter_append_basic(&v, DBUS_TYPE_STRING, &value);
  }
  dbus_message_iter_close_container(&e, &v);
  dbus_message_iter_close_container(&dict, &e);
}

DBusMessage* answer_get(DBusMessage* call, const char* state_file) {
  const char *interface = nullptr, *property = nullptr;
  if (!dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                             DBUS_TYPE_INVALID))
    return dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, "Get takes an interface and a property");
  if (std::strcmp(interface, kPlayerInterface) != 0)
    return dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_INTERFACE, "no such interface");
  const State s = read_state(state_file);
  DBusMessageIter top, v, dict;
  if (std::strcmp(property, "PlaybackStatus") == 0) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* status = s.status.c_str();
    dbus_message_iter_init_append(reply, &top);
    dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "s", &v);
    dbus_message_iter_append_basic(&v, DBUS_TYPE_STRING, &status);
    dbus_message_iter_close_container(&top, &v);
    return reply;
  }
  if (std::strcmp(property, "Metadata") == 0) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    dbus_message_iter_init_append(reply, &top);
    dbus_message_iter_open_container(&top, DBUS_TYPE_VARIANT, "a{sv}", &v);
    dbus_message_iter_open_container(&v, DBUS_TYPE_ARRAY, "{sv}", &dict);
    entry(dict, "xesam:title", s.title.c_str(), false);
    entry(dict, "xesam:artist", kArtist, true);
    dbus_message_iter_close_container(&v, &dict);
    dbus_message_iter_close_container(&top, &v);
    return reply;
  }
  return dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_PROPERTY, "no such property");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <state file>\n", argv[0]);
    return 2;
  }
  const char* state_file = argv[1];
  DBusError e;
  dbus_error_init(&e);
  DBusConnection* c = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
  if (!c) {
    std::fprintf(stderr, "no session bus: %s\n", e.message ? e.message : "?");
    return 1;
  }
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  if (dbus_bus_request_name(c, kName, DBUS_NAME_FLAG_DO_NOT_QUEUE, &e) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::fprintf(stderr, "could not own %s: %s\n", kName, e.message ? e.message : "taken");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  while (dbus_connection_read_write(c, -1)) {
    while (DBusMessage* m = dbus_connection_pop_message(c)) {
      if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        DBusMessage* reply = nullptr;
        if (dbus_message_is_method_call(m, DBUS_INTERFACE_PROPERTIES, "Get") && dbus_message_has_path(m, kPath))
          reply = answer_get(m, state_file);
        else
          reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "the stand-in answers only Get");
        if (reply && !dbus_message_get_no_reply(m)) dbus_connection_send(c, reply, nullptr);
        if (reply) dbus_message_unref(reply);
      }
      dbus_message_unref(m);
    }
  }
  dbus_connection_close(c);
  dbus_connection_unref(c);
  return 0;
}
