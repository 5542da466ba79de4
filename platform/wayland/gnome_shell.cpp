/*
 * Reads GNOME Shell's window list from the extension as JSON, turns it into ProvidedWindow records
 * and sends raise, minimise, close and move requests back over the session bus. make_provider()
 * probes with one List call and hands out a Provider only when that succeeds; otherwise it asks
 * the Shell for the extension's state to choose a note. Requests and Changed signals use separate
 * connections with separate locks, so polling take_change() does not wait behind a blocking
 * request. Window ids carry kProvidedWindowTag outside and lose it again before they reach the
 * Shell.
 */
#include "platform/wayland/gnome_shell.h"

#include <dbus/dbus.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "platform/desktop_model.h"
#include "platform/wayland/session_bus.h"
#include "src/base/text.h"

namespace zeppik::gnome {

using nlohmann::json;

namespace {

constexpr const char* kShell = "org.gnome.Shell";
constexpr const char* kPath = "/com/quorvane/Zeppik/Windows";
constexpr const char* kInterface = "com.quorvane.Zeppik.Windows";
// The longest one blocking call waits, in milliseconds. act() makes two calls, so it can take up
// to 3 seconds.
constexpr int kCallMs = 1500;

using wayland::close_bus;
using wayland::MessagePtr;
using wayland::private_session_bus;

// Gives an empty name when the pid is unknown (0) or the process has already gone, so a window is
// still listed without it.
std::string read_comm(int32_t pid) {
  if (pid <= 0) return "";
  FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "r");
  if (!f) return "";
  char buf[64] = {};
  const bool got = std::fgets(buf, sizeof buf, f) != nullptr;
  std::fclose(f);
  return got ? std::string(base::trim_unicode(buf)) : "";
}

// The "state" of GetExtensionInfo(uuid), or nothing when the Shell does not know the extension (an empty answer).
std::optional<double> extension_state(DBusConnection* c) {
  MessagePtr m(dbus_message_new_method_call(kShell, "/org/gnome/Shell", "org.gnome.Shell.Extensions",
                                            "GetExtensionInfo"));
  if (!m) return std::nullopt;
  // Without this the bus could launch a service just to answer the question.
  dbus_message_set_auto_start(m.get(), FALSE);
  const char* uuid = kExtensionUuid;
  if (!dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &uuid, DBUS_TYPE_INVALID)) return std::nullopt;
  DBusError e;
  dbus_error_init(&e);
  MessagePtr reply(dbus_connection_send_with_reply_and_block(c, m.get(), kCallMs, &e));
  // The error text is not used here: a null reply already tells of the failure, but the error must
  // still be freed.
  dbus_error_free(&e);
  DBusMessageIter top, dict;
  if (!reply || !dbus_message_iter_init(reply.get(), &top) || dbus_message_iter_get_arg_type(&top) != DBUS_TYPE_ARRAY)
    return std::nullopt;
  // The answer is a dictionary of string keys and variant values. Past the last entry the type is
  // no longer DICT_ENTRY, which ends the loop, at once for an empty dictionary.
  for (dbus_message_iter_recurse(&top, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&dict)) {
    DBusMessageIter entry, value;
    dbus_message_iter_recurse(&dict, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    // The order matters: the iterator steps from the key to its value only once the key has
    // matched.
    if (!key || std::strcmp(key, "state") != 0 || !dbus_message_iter_next(&entry)) continue;
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_VARIANT) continue;
    dbus_message_iter_recurse(&entry, &value);
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_DOUBLE) continue;
    double d = 0;
    dbus_message_iter_get_basic(&value, &d);
    return d;
  }
  return std::nullopt;
}

}  // namespace

Result<std::vector<ProvidedWindow>> windows_of_list(const std::string& list_json) {
  // Parsing with exceptions off gives a discarded value for broken text, which the next line turns
  // into an error.
  json list = json::parse(list_json, nullptr, false);
  if (list.is_discarded() || !list.is_array()) return err("the extension's list is not JSON");
  std::vector<ProvidedWindow> out;
  for (const json& j : list) {
    if (!j.is_object()) continue;
    const std::string id = j.value("id", std::string());
    // The largest 19-digit number, 9999999999999999999, is below 2^64, so strtoull cannot overflow
    // on what passes here. Entries with any other id are left out and the rest of the list is
    // kept.
    if (id.empty() || id.size() > 19 || id.find_first_not_of("0123456789") != std::string::npos) continue;
    ProvidedWindow w;
    // The arithmetic treats the tag as a single bit: the id keeps the bits below it and gains the
    // tag, so "42" becomes tag | 42. kwin::uuids_of_list() must build its keys the same way.
    w.info.window_id = kProvidedWindowTag | (std::strtoull(id.c_str(), nullptr, 10) & (kProvidedWindowTag - 1));
    w.title = base::decode_utf8_lossy(std::string(base::first_code_points(j.value("title", std::string()), 300)));
    w.app_id = j.value("app_id", std::string());
    const std::string wm_class = j.value("wm_class", std::string());
    if (auto x = j.find("x11"); x != j.end() && x->is_number_unsigned()) w.x11_window = x->get<uint64_t>();
    // A missing, zero or negative pid leaves owner_pid as it was, and act() reads 0 as an unknown
    // owner.
    if (auto pid = j.find("pid"); pid != j.end() && pid->is_number_integer() && pid->get<int64_t>() > 0)
      w.info.owner_pid = static_cast<int32_t>(pid->get<int64_t>());
    XWindowRecord rec;
    // The app id comes first for finding the owner's name, while info.wm_class below prefers the
    // window class. With app_id "org.example.Editor" and wm_class "editor", the record's class is
    // the former and info.wm_class is "editor"; when one is empty the other stands in.
    rec.wm_class_class = w.app_id.empty() ? wm_class : w.app_id;
    rec.wm_class_instance = wm_class;
    rec.comm = read_comm(w.info.owner_pid);
    w.info.owner_name = owner_name_of(rec);
    w.info.wm_class = wm_class.empty() ? w.app_id : wm_class;
    auto num = [&](const char* k) {
      auto it = j.find(k);
      return it != j.end() && it->is_number() ? it->get<float>() : 0.0f;
    };
    w.info.x = num("x");
    w.info.y = num("y");
    w.info.width = num("width");
    w.info.height = num("height");
    w.workspace = j.value("workspace", std::string());
    w.minimised = j.value("minimised", false);
    w.focused = j.value("focused", false);
    // A list that does not say on_screen counts its windows as on screen, but a minimised one is
    // not visible either way.
    w.visible = j.value("on_screen", true) && !w.minimised;
    out.push_back(std::move(w));
  }
  return out;
}

std::optional<std::string> extension_note(std::optional<double> state) {
  if (!state) return std::nullopt;
  // The state arrives as a double, so 2.0 becomes 2 before it is compared. Anything but 1, 2 and 6
  // falls through to the last message.
  const int s = static_cast<int>(*state);
  if (s == 1) return std::nullopt;  // on: nothing to say
  if (s == 2 || s == 6)
    return std::string("To see the windows of every program here, turn on my GNOME Shell extension: "
                       "gnome-extensions enable ") + kExtensionUuid + " (then log in again).";
  return std::string("My GNOME Shell extension is installed but GNOME Shell couldn't start it, so I only see some "
                     "windows here.");
}

// Takes over `requests`: the destructor closes it, so the caller must not. The signal connection
// is opened later, by the first take_change().
Provider::Provider(DBusConnection* requests, int32_t own_pid) : c_(requests), own_pid_(own_pid) {}

Provider::~Provider() {
  close_bus(c_);
  close_bus(signals_);
}

// Holds m_ for the whole round trip, so requests on this connection go one at a time. Each
// argument is a D-Bus type and a pointer to its value (for a string, a pointer to the char
// pointer), which must stay valid until the call returns.
Result<std::string> Provider::call_string(const char* method, const std::vector<std::pair<int, const void*>>& args) {
  std::lock_guard<std::mutex> lock(m_);
  MessagePtr m(dbus_message_new_method_call(kShell, kPath, kInterface, method));
  if (!m) return err("no memory");
  dbus_message_set_auto_start(m.get(), FALSE);
  for (const auto& [type, value] : args)
    if (!dbus_message_append_args(m.get(), type, value, DBUS_TYPE_INVALID)) return err("no memory");
  DBusError e;
  dbus_error_init(&e);
  MessagePtr reply(dbus_connection_send_with_reply_and_block(c_, m.get(), kCallMs, &e));
  // The text is copied here because dbus_error_free() releases the message it comes from.
  std::string why = dbus_error_is_set(&e) && e.message ? e.message : "GNOME Shell did not answer";
  dbus_error_free(&e);
  if (!reply) return err(why);
  const char* s = nullptr;
  DBusError e2;
  dbus_error_init(&e2);
  const bool ok = dbus_message_get_args(reply.get(), &e2, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID);
  dbus_error_free(&e2);
  if (!ok || !s) return err("the extension gave no answer");
  // `s` points into the reply, which is released on return, so the caller gets a copy.
  return std::string(s);
}

Result<std::vector<ProvidedWindow>> Provider::windows() {
  auto list = call_string("List", {});
  if (!list) return Error{list.error()};
  return windows_of_list(*list);
}

// The first call opens the signal connection and answers true, because changes before that moment
// went unseen. If it cannot be opened, signals_tried_ keeps later calls from trying again and they
// answer false.
bool Provider::take_change() {
  std::lock_guard<std::mutex> lock(signals_m_);
  bool changed = false;
  if (!signals_ && !signals_tried_) {
    signals_tried_ = true;
    signals_ = private_session_bus();
    if (signals_) {
      DBusError e;
      dbus_error_init(&e);
      const std::string rule = std::string("type='signal',sender='") + kShell + "',path='" + kPath +
                               "',interface='" + kInterface + "',member='Changed'";
      // Given an error to fill in, libdbus waits for the bus's answer, so the rule has been
      // handled before the caller is told to read the list.
      dbus_bus_add_match(signals_, rule.c_str(), &e);
      dbus_error_free(&e);
      changed = true;
    }
  }
  if (!signals_) return changed;
  // Reads what has come, never waiting.
  if (!dbus_connection_read_write(signals_, 0)) {
    // The connection was lost. Clearing signals_tried_ lets the next call reconnect, and true is
    // returned since signals may have been missed.
    close_bus(signals_);
    signals_ = nullptr;
    signals_tried_ = false;
    return true;
  }
  // Empties the queue, so several Changed signals become a single true; other messages are
  // dropped.
  while (DBusMessage* msg = dbus_connection_pop_message(signals_)) {
    if (dbus_message_is_signal(msg, kInterface, "Changed")) changed = true;
    dbus_message_unref(msg);
  }
  return changed;
}

Result<void> Provider::act(uint64_t id, WindowAction action) {
  auto list = windows();
  if (!list) return Error{list.error()};
  const ProvidedWindow* w = nullptr;
  for (const auto& p : *list)
    if (p.info.window_id == id) w = &p;
  // A window that has gone and one of the program's own give the same answer. An owner of 0 is
  // unknown and is not taken for the program.
  if (!w || (w->info.owner_pid != 0 && w->info.owner_pid == own_pid_)) return err("not found");
  const dbus_uint64_t shell_id = id & ~kProvidedWindowTag;
  const char* what = action == WindowAction::raise ? "raise" : action == WindowAction::minimise ? "minimise" : "close";
  auto answer = call_string("Act", {{DBUS_TYPE_UINT64, &shell_id}, {DBUS_TYPE_STRING, &what}});
  if (!answer) return Error{answer.error()};
  // Any answer other than "done" is the extension's reason and is passed on as the error.
  if (*answer != "done") return err(*answer);
  return {};
}

Result<void> Provider::move(uint64_t id, PointF to, std::optional<PointF> size) {
  const dbus_uint64_t shell_id = id & ~kProvidedWindowTag;
  // Rounds to the nearest whole pixel, halves away from zero: 10.5 gives 11 and -0.5 gives -1.
  auto i = [](float v) { return static_cast<dbus_int32_t>(std::lround(v)); };
  // Move takes four numbers every time, so without a size the last two go as 0.
  const dbus_int32_t x = i(to.x), y = i(to.y), w = size ? i(size->x) : 0, h = size ? i(size->y) : 0;
  auto answer = call_string("Move", {{DBUS_TYPE_UINT64, &shell_id}, {DBUS_TYPE_INT32, &x}, {DBUS_TYPE_INT32, &y},
                                     {DBUS_TYPE_INT32, &w}, {DBUS_TYPE_INT32, &h}});
  if (!answer) return Error{answer.error()};
  if (*answer != "moved") return err(*answer);
  return {};
}

std::unique_ptr<WindowProvider> make_provider(int32_t own_pid, std::optional<std::string>& note) {
  DBusConnection* c = private_session_bus();
  if (!c) return nullptr;
  // The Shell must be on the bus; nothing is started for the question.
  if (!dbus_bus_name_has_owner(c, kShell, nullptr)) {
    // No Provider owns the connection yet, so it is closed by hand.
    close_bus(c);
    return nullptr;
  }
  auto p = std::make_unique<Provider>(c, own_pid);
  // An empty list is still a success: the extension answered, and the provider is used.
  if (p->windows()) return p;
  // Must run while `p` is alive, since `p` owns the connection being asked.
  note = extension_note(extension_state(c));
  return nullptr;  // the provider closes the connection
}

}  // namespace zeppik::gnome
