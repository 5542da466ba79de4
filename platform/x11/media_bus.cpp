// The media players on the session bus, asked over libdbus: ListNames, then each player's PlaybackStatus and,
// while it plays, its Metadata (xesam:title and the first xesam:artist).
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/music_probe.h"

namespace zeppik {

namespace {

constexpr const char* kPlayerPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr int kCallMs = static_cast<int>(kMusicBusCallLimit.count());

struct MessageUnref {
  void operator()(DBusMessage* m) const { dbus_message_unref(m); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

MessagePtr method_call(const char* destination, const char* path, const char* interface, const char* method) {
  MessagePtr m(dbus_message_new_method_call(destination, path, interface, method));
  // Only names that are there are asked: nothing is started for a question.
  if (m) dbus_message_set_auto_start(m.get(), FALSE);
  return m;
}

// The reply to a call, or nothing: an error reply, no reply in time, a broken connection, no memory.
MessagePtr call(DBusConnection* c, const MessagePtr& m) {
  if (!m) return nullptr;
  DBusError e;
  dbus_error_init(&e);
  MessagePtr reply(dbus_connection_send_with_reply_and_block(c, m.get(), kCallMs, &e));
  dbus_error_free(&e);
  return reply;
}

std::optional<std::string> string_at(DBusMessageIter& it) {
  if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return std::nullopt;
  const char* s = nullptr;
  dbus_message_iter_get_basic(&it, &s);
  return std::string(s ? s : "");
}

std::vector<std::string> player_names(DBusConnection* c) {
  std::vector<std::string> out;
  const MessagePtr reply = call(c, method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "ListNames"));
  DBusMessageIter top, names;
  if (!reply || !dbus_message_iter_init(reply.get(), &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
    return out;
  for (dbus_message_iter_recurse(&top, &names); auto name = string_at(names); dbus_message_iter_next(&names)) {
    if (mpris_player_name(*name) && std::find(out.begin(), out.end(), *name) == out.end())
      out.push_back(std::move(*name));
  }
  return out;
}

// A player's property; `value` is set into the variant of the reply, which the answer keeps alive.
MessagePtr player_property(DBusConnection* c, const std::string& name, const char* property, DBusMessageIter& value) {
  MessagePtr m = method_call(name.c_str(), kPlayerPath, DBUS_INTERFACE_PROPERTIES, "Get");
  if (!m || !dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &kPlayerInterface, DBUS_TYPE_STRING, &property,
                                      DBUS_TYPE_INVALID))
    return nullptr;
  MessagePtr reply = call(c, m);
  DBusMessageIter top;
  if (!reply || !dbus_message_iter_init(reply.get(), &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_VARIANT)
    return nullptr;
  dbus_message_iter_recurse(&top, &value);
  return reply;
}

// The title and the first artist of a Metadata dictionary (a{sv}); an artist given as one string is taken too.
void read_metadata(DBusMessageIter& dict, MprisPlayer& p) {
  if (dbus_message_iter_get_arg_type(&dict) != DBUS_TYPE_ARRAY) return;
  DBusMessageIter entries;
  for (dbus_message_iter_recurse(&dict, &entries); dbus_message_iter_get_arg_type(&entries) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&entries)) {
    DBusMessageIter kv, v;
    dbus_message_iter_recurse(&entries, &kv);
    const auto key = string_at(kv);
    if (!key || !dbus_message_iter_next(&kv) || dbus_message_iter_get_arg_type(&kv) != DBUS_TYPE_VARIANT) continue;
    dbus_message_iter_recurse(&kv, &v);
    if (*key == "xesam:title") {
      if (auto s = string_at(v)) p.title = std::move(*s);
    } else if (*key == "xesam:artist") {
      if (dbus_message_iter_get_arg_type(&v) == DBUS_TYPE_ARRAY) {
        DBusMessageIter artists;
        dbus_message_iter_recurse(&v, &artists);
        if (auto s = string_at(artists)) p.artist = std::move(*s);
      } else if (auto s = string_at(v)) {
        p.artist = std::move(*s);
      }
    }
  }
}

void close_connection(DBusConnection* c) {
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

// A private connection, greeted within the call limit (dbus_bus_register would wait 25 s for a silent bus).
DBusConnection* open_connection(const std::string& address) {
  static std::once_flag threads;
  std::call_once(threads, [] { dbus_threads_init_default(); });
  DBusError e;
  dbus_error_init(&e);
  DBusConnection* c = dbus_connection_open_private(address.c_str(), &e);
  dbus_error_free(&e);
  if (!c) return nullptr;
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  if (!call(c, method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"))) {
    close_connection(c);
    return nullptr;
  }
  return c;
}

// Messages no call waits for (the bus's NameAcquired, stray calls) would pile up between asks.
void drain(DBusConnection* c) {
  while (DBusMessage* m = dbus_connection_pop_message(c)) dbus_message_unref(m);
}

}  // namespace

std::string session_bus_address() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a) return a;
  // The per-user bus of systemd and dbus-user-session. Without it there is no bus: libdbus would otherwise try to
  // autolaunch one (a dbus-launch run on every ask).
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return "";
  const std::string path = std::string(runtime) + "/bus";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return "";
  char* escaped = dbus_address_escape_value(path.c_str());
  if (!escaped) return "";
  std::string address = std::string("unix:path=") + escaped;
  dbus_free(escaped);
  return address;
}

MediaBus::~MediaBus() { drop(); }

void MediaBus::drop() {
  if (connection_) close_connection(connection_);
  connection_ = nullptr;
  address_.clear();
}

std::vector<MprisPlayer> MediaBus::players(const std::string& address) {
  std::lock_guard<std::mutex> lock(m_);
  if (connection_) {
    // Takes in what came since the last ask without waiting, so a bus that went away is noticed now.
    dbus_connection_read_write(connection_, 0);
    drain(connection_);
    if (address != address_ || !dbus_connection_get_is_connected(connection_)) drop();
  }
  if (address.empty()) return {};
  if (!connection_) {
    connection_ = open_connection(address);
    if (!connection_) return {};
    address_ = address;
  }
  std::vector<MprisPlayer> out;
  for (auto& name : player_names(connection_)) {
    MprisPlayer p;
    p.bus_name = std::move(name);
    p.browser = mpris_is_browser(p.bus_name);
    DBusMessageIter value;
    if (const MessagePtr status = player_property(connection_, p.bus_name, "PlaybackStatus", value))
      p.playing = string_at(value) == std::string("Playing");
    if (p.playing) {
      if (const MessagePtr meta = player_property(connection_, p.bus_name, "Metadata", value)) read_metadata(value, p);
    }
    out.push_back(std::move(p));
  }
  drain(connection_);
  if (!dbus_connection_get_is_connected(connection_)) drop();
  return out;
}

std::vector<MprisPlayer> session_media_players() {
  static MediaBus* const bus = new MediaBus;
  return bus->players(session_bus_address());
}

}  // namespace zeppik
