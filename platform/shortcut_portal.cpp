// The GlobalShortcuts portal over libdbus: the version asked, a session made, the shortcuts bound, then the
// Activated signals read. Each call's answer comes as a Response signal on a request object whose path the
// program can tell in advance from its own bus name and a token it chooses, so the signal is watched for before
// the call goes out and cannot be missed.
#include "platform/shortcut_portal.h"

#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

namespace zeppik {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// The bus to use: the address given, the environment's, or the user's bus socket in the runtime folder; "" when
// there is none (libdbus would otherwise try to launch one through X11).
std::string session_bus_address(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) return env;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::string path = std::string(run) + "/bus";
    struct stat st {};
    // The path must exist and be a socket, so a runtime folder without a bus ends in the empty
    // answer that start reports as no session bus.
    if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + path;
  }
  return {};
}

void append_string(DBusMessageIter& it, const std::string& s) {
  const char* p = s.c_str();
  dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &p);
}

// Appends an a{sv} of string values.
void append_string_dict(DBusMessageIter& it, const std::vector<std::pair<std::string, std::string>>& entries) {
  // The containers nest as array, entry, variant, and each has to be closed before the one around
  // it is used again. The array is opened with the signature of one element, {sv}; an entry takes
  // none.
  DBusMessageIter dict, entry, value;
  dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &dict);
  for (const auto& [key, text] : entries) {
    dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    append_string(entry, key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &value);
    append_string(value, text);
    dbus_message_iter_close_container(&entry, &value);
    dbus_message_iter_close_container(&dict, &entry);
  }
  dbus_message_iter_close_container(&it, &dict);
}

// A string or object path inside a variant at `it`.
std::string variant_text(DBusMessageIter& it) {
  DBusMessageIter inner;
  if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_VARIANT) return {};
  dbus_message_iter_recurse(&it, &inner);
  const int t = dbus_message_iter_get_arg_type(&inner);
  // Both types are read the same way, so a session handle sent as a plain string serves as well as
  // an object path.
  if (t != DBUS_TYPE_STRING && t != DBUS_TYPE_OBJECT_PATH) return {};
  const char* s = nullptr;
  dbus_message_iter_get_basic(&inner, &s);
  // The pointer belongs to the message, so the text is copied out before the message is released.
  return s ? s : "";
}

bool is(DBusMessage* m, const char* interface, const char* member) {
  const char* i = dbus_message_get_interface(m);
  const char* n = dbus_message_get_member(m);
  return i && n && std::string(i) == interface && std::string(n) == member;
}

}  // namespace

ShortcutPortal::ShortcutPortal(std::string bus_address) : bus_address_(std::move(bus_address)) {}

ShortcutPortal::~ShortcutPortal() {
  if (c_) {
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
  }
}

int ShortcutPortal::socket() const {
  int fd = -1;
  if (c_ && dbus_connection_get_socket(c_, &fd)) return fd;
  return -1;
}

void ShortcutPortal::give_up(State s, std::string why) {
  state_ = s;
  why_not_ = std::move(why);
  // Unavailable ends the connection, and the null c_ makes pump return at once and keeps the
  // destructor from closing it again. Refused leaves it open.
  if (s == State::unavailable && c_) {
    dbus_connection_close(c_);
    dbus_connection_unref(c_);
    c_ = nullptr;
  }
}

// Takes over the caller's reference and drops it whether or not the send worked, so callers must
// not use the message afterwards. A null message counts as a failed send, which lets callers pass
// on a failed allocation unchecked. The serial is what handle matches the reply by.
bool ShortcutPortal::send_call(DBusMessage* call, unsigned& serial_out) {
  if (!call) return false;
  dbus_uint32_t serial = 0;
  const bool sent = dbus_connection_send(c_, call, &serial);
  dbus_message_unref(call);
  serial_out = serial;
  return sent;
}

// The portal builds the same path from the caller's bus name, without its colon and with dots as
// underscores: ':1.42' and the token 'zeppik77_1' give
// /org/freedesktop/portal/desktop/request/1_42/zeppik77_1. The connection must be registered
// first, or there is no name to use.
std::string ShortcutPortal::request_path(const std::string& token) const {
  std::string sender = dbus_bus_get_unique_name(c_) ? dbus_bus_get_unique_name(c_) : "";
  if (!sender.empty() && sender[0] == ':') sender.erase(0, 1);
  for (char& ch : sender)
    if (ch == '.') ch = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void ShortcutPortal::watch_request(const std::string& path) {
  // Without an error to fill, the rule is sent without waiting for the bus's answer.
  const std::string rule = "type='signal',interface='" + std::string(kRequest) + "',member='Response',path='" + path + "'";
  dbus_bus_add_match(c_, rule.c_str(), nullptr);
  // One request is awaited at a time: a later call replaces the path, and handle then ignores a
  // Response on the earlier one.
  awaited_request_ = path;
}

// Works once, from idle; later calls do nothing. It only sends the first question, and the rest of
// the exchange is driven by pump.
void ShortcutPortal::start(std::vector<PortalShortcut> shortcuts) {
  if (state_ != State::idle) return;
  // Kept until on_response binds them, two answers later.
  shortcuts_ = std::move(shortcuts);
  const std::string address = session_bus_address(bus_address_);
  if (address.empty()) return give_up(State::unavailable, "no session bus");
  DBusError e;
  dbus_error_init(&e);
  // A private connection can be closed here without touching a shared one that other code in the
  // process may hold.
  c_ = dbus_connection_open_private(address.c_str(), &e);
  if (!c_ || !dbus_bus_register(c_, &e)) {
    std::string why = std::string("the session bus did not answer: ") + (e.message ? e.message : "");
    dbus_error_free(&e);
    if (c_) {
      dbus_connection_close(c_);
      dbus_connection_unref(c_);
      c_ = nullptr;
    }
    return give_up(State::unavailable, why);
  }
  // With this off, a lost bus is reported by pump instead of libdbus ending the process.
  dbus_connection_set_exit_on_disconnect(c_, FALSE);
  DBusMessage* m = dbus_message_new_method_call(kPortal, kPortalPath, DBUS_INTERFACE_PROPERTIES, "Get");
  if (m) {
    DBusMessageIter it;
    dbus_message_iter_init_append(m, &it);
    append_string(it, kShortcuts);
    append_string(it, "version");
  }
  if (!send_call(m, version_serial_)) return give_up(State::unavailable, "the portal could not be asked");
  state_ = State::asking;
}

// Reads what has arrived without waiting, then handles each queued message, which may send the
// next call. It has to be called repeatedly for the exchange to move on and for activations to be
// collected.
void ShortcutPortal::pump() {
  if (!c_) return;
  if (!dbus_connection_read_write(c_, 0) || !dbus_connection_get_is_connected(c_))
    return give_up(State::unavailable, "the session bus went away");
  while (DBusMessage* m = dbus_connection_pop_message(c_)) {
    handle(m);
    dbus_message_unref(m);
    // handle may have given up and closed the connection, so c_ must be looked at again before the
    // next pop or the flush.
    if (!c_) return;
  }
  // Sends out the calls that handle queued in the loop.
  dbus_connection_flush(c_);
}

std::vector<std::string> ShortcutPortal::take_activations() {
  std::vector<std::string> out;
  out.swap(activations_);
  return out;
}

// Replies are matched by serial, Response signals by request path and activations by session, so
// other messages on this connection have no effect. A good reply to CreateSession or BindShortcuts
// does not change the state; the Response does.
void ShortcutPortal::handle(DBusMessage* m) {
  const int type = dbus_message_get_type(m);
  if (type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) {
    const unsigned serial = dbus_message_get_reply_serial(m);
    if (state_ == State::asking && serial == version_serial_) return on_version(m);
    if (serial != call_serial_ || (state_ != State::opening && state_ != State::binding)) return;
    if (type == DBUS_MESSAGE_TYPE_ERROR) {
      const char* name = dbus_message_get_error_name(m);
      return give_up(State::unavailable, std::string("the portal refused the call: ") + (name ? name : "?"));
    }
    // A portal that names another request object than the one foretold: that one's answer is awaited.
    DBusMessageIter it;
    const char* path = nullptr;
    if (dbus_message_iter_init(m, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_OBJECT_PATH) {
      dbus_message_iter_get_basic(&it, &path);
      if (path && awaited_request_ != path) watch_request(path);
    }
    return;
  }
  if (type != DBUS_MESSAGE_TYPE_SIGNAL) return;
  if (is(m, kRequest, "Response")) {
    const char* path = dbus_message_get_path(m);
    if (path && awaited_request_ == path) on_response(m);
    return;
  }
  if (state_ == State::bound && is(m, kShortcuts, "Activated")) {
    DBusMessageIter it;
    const char* session = nullptr;
    const char* id = nullptr;
    // The arguments are the session's path, then the shortcut's id; a signal of another shape is
    // dropped, and what follows the id is not read.
    if (!dbus_message_iter_init(m, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_OBJECT_PATH) return;
    dbus_message_iter_get_basic(&it, &session);
    if (!dbus_message_iter_next(&it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return;
    dbus_message_iter_get_basic(&it, &id);
    if (session && id && session_ == session) activations_.emplace_back(id);
  }
}

void ShortcutPortal::on_version(DBusMessage* reply) {
  if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
    const char* name = dbus_message_get_error_name(reply);
    return give_up(State::unavailable, std::string("no shortcuts portal: ") + (name ? name : "?"));
  }
  DBusMessageIter it, inner;
  dbus_uint32_t version = 0;
  if (dbus_message_iter_init(reply, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_VARIANT) {
    dbus_message_iter_recurse(&it, &inner);
    if (dbus_message_iter_get_arg_type(&inner) == DBUS_TYPE_UINT32) dbus_message_iter_get_basic(&inner, &version);
  }
  // version stays 0 when the reply is not a variant holding a UINT32, so an odd answer ends here
  // too.
  if (version < 1) return give_up(State::unavailable, "the portal has no shortcuts interface");
  const std::string activated =
      "type='signal',sender='" + std::string(kPortal) + "',interface='" + kShortcuts + "',member='Activated'";
  dbus_bus_add_match(c_, activated.c_str(), nullptr);

  // The counter gives each request its own path: with process id 77 the session's token is
  // zeppik77_1 and the binding's zeppik77_2, so a late Response to the first is not taken for the
  // second.
  const std::string token = "zeppik" + std::to_string(::getpid()) + "_" + std::to_string(++tokens_);
  watch_request(request_path(token));
  DBusMessage* m = dbus_message_new_method_call(kPortal, kPortalPath, kShortcuts, "CreateSession");
  if (m) {
    DBusMessageIter args;
    dbus_message_iter_init_append(m, &args);
    append_string_dict(args, {{"handle_token", token}, {"session_handle_token", "zeppik" + std::to_string(::getpid())}});
  }
  if (!send_call(m, call_serial_)) return give_up(State::unavailable, "the portal could not be asked for a session");
  state_ = State::opening;
}

void ShortcutPortal::on_response(DBusMessage* signal) {
  DBusMessageIter it, dict, entry;
  dbus_uint32_t response = 2;
  if (!dbus_message_iter_init(signal, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_UINT32) return;
  dbus_message_iter_get_basic(&it, &response);
  // Holds for both steps: a no to the session or to the binding ends in refused.
  if (response != 0) {
    // 1: the user said no; 2: the desktop ended it otherwise.
    return give_up(State::refused, response == 1 ? "the shortcuts were turned down" : "the desktop ended the request");
  }
  if (state_ == State::opening) {
    if (dbus_message_iter_next(&it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_ARRAY) {
      // The whole dictionary is walked because session_handle may stand anywhere in it.
      for (dbus_message_iter_recurse(&it, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
           dbus_message_iter_next(&dict)) {
        dbus_message_iter_recurse(&dict, &entry);
        const char* key = nullptr;
        if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
        dbus_message_iter_get_basic(&entry, &key);
        if (key && std::string(key) == "session_handle" && dbus_message_iter_next(&entry)) session_ = variant_text(entry);
      }
    }
    if (session_.empty()) return give_up(State::unavailable, "the portal gave no session");
    const std::string token = "zeppik" + std::to_string(::getpid()) + "_" + std::to_string(++tokens_);
    watch_request(request_path(token));
    DBusMessage* m = dbus_message_new_method_call(kPortal, kPortalPath, kShortcuts, "BindShortcuts");
    if (m) {
      // The arguments go in the order session, shortcuts, parent window, options, and each
      // shortcut is a struct of its id and a dictionary.
      DBusMessageIter args, list, item;
      dbus_message_iter_init_append(m, &args);
      const char* session = session_.c_str();
      dbus_message_iter_append_basic(&args, DBUS_TYPE_OBJECT_PATH, &session);
      dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "(sa{sv})", &list);
      for (const auto& s : shortcuts_) {
        dbus_message_iter_open_container(&list, DBUS_TYPE_STRUCT, nullptr, &item);
        append_string(item, s.id);
        append_string_dict(item, {{"description", s.description}, {"preferred_trigger", s.trigger}});
        dbus_message_iter_close_container(&list, &item);
      }
      dbus_message_iter_close_container(&args, &list);
      append_string(args, "");  // no parent window: an X11 program has no Wayland handle to give
      append_string_dict(args, {{"handle_token", token}});
    }
    if (!send_call(m, call_serial_)) return give_up(State::unavailable, "the portal could not be asked to bind");
    state_ = State::binding;
    return;
  }
  if (state_ == State::binding) {
    // The answer's list of shortcuts is not read, so bound means that the portal accepted the
    // request, not that each shortcut has a trigger. From here handle lets Activated signals
    // through.
    state_ = State::bound;
    awaited_request_.clear();
  }
}

}  // namespace zeppik
