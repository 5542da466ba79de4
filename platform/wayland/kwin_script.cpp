/*
 * Builds small JavaScript programs, has KWin load and run them over the session bus, and keeps the
 * window list they report. start() comes first: it opens both connections, starts the listener
 * thread and runs the list script, whose Update calls listen() stores in list_. windows(), act()
 * and move() work from that last list, and the latter two turn an id into KWin's uuid and run a
 * one-off script for it. calls_m_ guards outgoing calls and m_ guards list_, so the listener can
 * store a report while a script is being loaded.
 */
#include "platform/wayland/kwin_script.h"

#include <dbus/dbus.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/wayland/gnome_shell.h"
#include "platform/wayland/session_bus.h"

namespace zeppik::kwin {

namespace {

// The path and interface are written out again inside the list script. Both places must agree,
// since listen() ignores calls to any other.
constexpr const char* kPath = "/com/quorvane/Zeppik/KWinWindows";
constexpr const char* kInterface = "com.quorvane.Zeppik.KWinWindows";
// The limit for one call, in milliseconds; run_script() makes three in a row, so it can take up to
// 6 seconds.
constexpr int kCallMs = 2000;

using wayland::close_bus;
using wayland::MessagePtr;
using wayland::private_session_bus;

// The uuid is pasted unescaped between quotes in a script, so the whole text must match: braces,
// hex digits and hyphens leave no way to end the string early.
bool plain_uuid(const std::string& s) {
  static const std::regex uuid("\\{[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}");
  return std::regex_match(s, uuid);
}

// The start of every action script: the window with that id, or nothing.
std::string find_window_js(const std::string& uuid) {
  return "const id = \"" + uuid + "\";\n"
         "const c = workspace.clientList().find(w => w.internalId.toString() === id);\n";
}

// Gives whole numbers for the script text: 99.6 becomes "100" and -0.4 becomes "0".
std::string n(float v) { return std::to_string(static_cast<long>(std::lround(v))); }

}  // namespace

std::optional<std::string> list_script(const std::string& unique_name) {
  static const std::regex name(":[0-9]+\\.[0-9]+");
  // The name goes into the script's text unescaped too, so only the bus's numbered form passes:
  // ":1.42" does, "org.kde.KWin" does not.
  if (!std::regex_match(unique_name, name)) return std::nullopt;
  // A window's id is the first 12 hex digits of its uuid, 48 bits, which a JavaScript number holds
  // exactly. A uuid starting {0000002a-0000- gives 0x2a0000, reported as "2752512". The largest
  // has 15 digits, within the 19 that the list readers accept. The script connects its handlers
  // first and ends with report(), which sends the first list that start() waits for.
  return std::string(R"JS(// Zeppik's window list: every normal window, front to back, reported at each change.
const SERVICE = ")JS") + unique_name + R"JS(";
const PATH = "/com/quorvane/Zeppik/KWinWindows";
const IFACE = "com.quorvane.Zeppik.KWinWindows";
function entry(c) {
  const g = c.frameGeometry;
  const uuid = c.internalId.toString();
  return {id: String(parseInt(uuid.replace(/[{}-]/g, "").slice(0, 12), 16)), uuid: uuid, title: c.caption || "",
          app_id: c.desktopFileName || "", wm_class: String(c.resourceClass || ""), pid: c.pid, x: g.x, y: g.y,
          width: g.width, height: g.height, workspace: String(c.desktop), minimised: c.minimized, focused: c.active,
          x11: c.windowId || 0, on_screen: c.onAllDesktops || c.desktop === workspace.currentDesktop};
}
function report() {
  // Front to back: by each window's place in the stacking order where KWin tells it, else newest first.
  const order = workspace.clientList().slice().reverse();
  if (order.length && order[0].stackingOrder !== undefined) order.sort((a, b) => b.stackingOrder - a.stackingOrder);
  const list = [];
  for (const c of order) {
    if (c && (c.normalWindow || c.dialog) && !c.deleted) list.push(entry(c));
  }
  callDBus(SERVICE, PATH, IFACE, "Update", JSON.stringify(list));
}
function changed() { report(); }
function watch(c) {
  if (!c) return;
  c.frameGeometryChanged.connect(changed);
  c.clientMinimized.connect(changed);
  c.clientUnminimized.connect(changed);
  c.captionChanged.connect(changed);
  c.desktopChanged.connect(changed);
}
workspace.clientList().forEach(watch);
workspace.clientAdded.connect(c => { watch(c); changed(); });
workspace.clientRemoved.connect(changed);
workspace.clientActivated.connect(changed);
workspace.currentDesktopChanged.connect(changed);
report();
)JS";
}

std::optional<std::string> action_script(const std::string& uuid, WindowAction action) {
  if (!plain_uuid(uuid)) return std::nullopt;
  std::string body;
  // Each body tests `c` because the window may have closed since the last list; the script then
  // does nothing. Raising also restores a minimised window.
  switch (action) {
    case WindowAction::raise: body = "if (c) { c.minimized = false; workspace.activeClient = c; }\n"; break;
    case WindowAction::minimise: body = "if (c && c.minimizable) c.minimized = true;\n"; break;
    case WindowAction::close: body = "if (c && c.closeable) c.closeWindow();\n"; break;
  }
  return find_window_js(uuid) + body;
}

std::optional<std::string> move_script(const std::string& uuid, PointF to, std::optional<PointF> size) {
  if (!plain_uuid(uuid)) return std::nullopt;
  // Without a size, an expression is pasted in place of a number, so KWin works it out when the
  // script runs, after the maximised and full-screen states have been cleared. Moving to (10.4,
  // 20) gives x: 10, y: 20 and width: c.frameGeometry.width.
  const std::string w = size ? n(size->x) : "c.frameGeometry.width", h = size ? n(size->y) : "c.frameGeometry.height";
  return find_window_js(uuid) + "if (c) { c.setMaximize(false, false); c.fullScreen = false;\n" +
         "  c.frameGeometry = {x: " +
         n(to.x) + ", y: " + n(to.y) + ", width: " + w + ", height: " + h + "}; }\n";
}

std::map<uint64_t, std::string> uuids_of_list(const std::string& list_json) {
  std::map<uint64_t, std::string> out;
  auto j = nlohmann::json::parse(list_json, nullptr, false);
  // Broken JSON parses to a discarded value, which is not an array either, so it gives an empty
  // map.
  if (!j.is_array()) return out;
  for (const auto& w : j) {
    if (!w.is_object()) continue;
    const std::string id = w.value("id", std::string()), uuid = w.value("uuid", std::string());
    if (id.empty() || id.size() > 19 || id.find_first_not_of("0123456789") != std::string::npos || !plain_uuid(uuid))
      continue;
    // The same id check and tagging as gnome::windows_of_list(), so an id handed out by windows()
    // is found here. If two entries share an id, the later one stays.
    out[kProvidedWindowTag | (std::strtoull(id.c_str(), nullptr, 10) & (kProvidedWindowTag - 1))] = uuid;
  }
  return out;
}

// Opens nothing yet; the connections and the thread come with start().
Provider::Provider(int32_t own_pid, std::string folder) : folder_(std::move(folder)), own_pid_(own_pid) {}

Provider::~Provider() {
  thread_ = {};  // stops and joins the listener before its connection goes
  {
    std::lock_guard<std::mutex> lock(calls_m_);
    // Still null when start() could not open it. Otherwise the list script is unloaded, or KWin
    // would go on running it and calling a connection that has gone.
    if (calls_) {
      MessagePtr m(dbus_message_new_method_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting",
                                                "unloadScript"));
      const char* plugin = "zeppik-windows";
      if (m && dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &plugin, DBUS_TYPE_INVALID)) {
        dbus_connection_send(calls_, m.get(), nullptr);
        // No reply is awaited, so the message must be pushed out before the connection closes.
        dbus_connection_flush(calls_);
      }
    }
  }
  close_bus(calls_);
  close_bus(listen_);
}

// `name` serves as both the file's name and the name KWin knows the script by, so running a name
// again overwrites the file and replaces the earlier script.
Result<void> Provider::run_script(const std::string& name, const std::string& text) {
  const std::string path = folder_ + "/" + name + ".js";
  {
    // The stream closes at the end of this block, so the text is on file before KWin is asked to
    // read it.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f || !(f << text)) return err("couldn't write the window script");
  }
  std::lock_guard<std::mutex> lock(calls_m_);
  // Makes one blocking call, leaving out null arguments. A null result covers no memory, a timeout
  // and an error reply alike.
  auto call = [&](const char* method, const char* arg1, const char* arg2) -> MessagePtr {
    MessagePtr m(dbus_message_new_method_call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", method));
    if (!m) return nullptr;
    dbus_message_set_auto_start(m.get(), FALSE);
    if (arg1 && !dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &arg1, DBUS_TYPE_INVALID)) return nullptr;
    if (arg2 && !dbus_message_append_args(m.get(), DBUS_TYPE_STRING, &arg2, DBUS_TYPE_INVALID)) return nullptr;
    DBusError e;
    dbus_error_init(&e);
    MessagePtr reply(dbus_connection_send_with_reply_and_block(calls_, m.get(), kCallMs, &e));
    dbus_error_free(&e);
    return reply;
  };
  (void)call("unloadScript", name.c_str(), nullptr);
  // The unload just before clears a script left under this name by an earlier run; its result is
  // ignored because there may be none.
  MessagePtr loaded = call("loadScript", path.c_str(), name.c_str());
  // Starts at -1, and a negative id from KWin counts as a refusal.
  dbus_int32_t id = -1;
  if (!loaded || !dbus_message_get_args(loaded.get(), nullptr, DBUS_TYPE_INT32, &id, DBUS_TYPE_INVALID) || id < 0)
    return err("KWin did not take the window script");
  // Success means that KWin accepted the start; what the script then did to the window is not
  // reported back.
  if (!call("start", nullptr, nullptr)) return err("KWin did not run the window script");
  return {};
}

bool Provider::start() {
  calls_ = private_session_bus();
  listen_ = private_session_bus();
  if (!calls_ || !listen_) return false;
  if (!dbus_bus_name_has_owner(calls_, "org.kde.KWin", nullptr)) return false;
  // The script must report to the connection that the listener reads, so it is given the unique
  // name of listen_, not of calls_.
  const char* unique = dbus_bus_get_unique_name(listen_);
  auto script = list_script(unique ? unique : "");
  if (!script) return false;
  // The listener runs before the script is loaded, because the script sends its first list as soon
  // as it starts.
  thread_ = std::jthread([this](std::stop_token stop) { listen(stop); });
  if (!run_script("zeppik-windows", *script)) return false;
  std::unique_lock<std::mutex> lock(m_);
  // The condition is checked before waiting, so a list that arrived during run_script() is not
  // missed. False means that none came in time.
  return got_.wait_for(lock, std::chrono::seconds(2), [&] { return list_.has_value(); });
}

void Provider::listen(std::stop_token stop) {
  while (!stop.stop_requested()) {
    // Waits at most 200 ms for traffic, which bounds how long a stop request, and so the
    // destructor's join, goes unnoticed. A false result means the connection is lost and ends the
    // thread.
    if (!dbus_connection_read_write(listen_, 200)) return;
    while (DBusMessage* msg = dbus_connection_pop_message(listen_)) {
      if (dbus_message_is_method_call(msg, kInterface, "Update") && dbus_message_has_path(msg, kPath)) {
        const char* s = nullptr;
        if (dbus_message_get_args(msg, nullptr, DBUS_TYPE_STRING, &s, DBUS_TYPE_INVALID) && s) {
          {
            std::lock_guard<std::mutex> lock(m_);
            // `s` belongs to the message, so it is copied before the message is released.
            list_ = std::string(s);
          }
          // Set after the list is stored, so whoever sees the change then reads this list or a
          // newer one.
          changed_.store(true);
          got_.notify_all();
        }
        // A caller that expects a reply gets an empty one, even when the arguments were unusable,
        // so that it is not left waiting. The send only queues it; a later
        // dbus_connection_read_write() can carry it out.
        if (!dbus_message_get_no_reply(msg)) {
          if (DBusMessage* r = dbus_message_new_method_return(msg)) {
            dbus_connection_send(listen_, r, nullptr);
            dbus_message_unref(r);
          }
        }
      }
      dbus_message_unref(msg);
    }
  }
}

// Answers from the last report without asking KWin. The text is copied under the lock and parsed
// outside it, so the listener is not held up.
Result<std::vector<ProvidedWindow>> Provider::windows() {
  std::string list;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!list_) return err("KWin has not told of its windows");
    list = *list_;
  }
  return gnome::windows_of_list(list);
}

// Reads and clears in one step, so a report landing at the same moment is kept for this call or
// the next. The first list counts as a change as well.
bool Provider::take_change() { return changed_.exchange(false); }

Result<void> Provider::act(uint64_t id, WindowAction action) {
  std::string list;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!list_) return err("not found");
    list = *list_;
  }
  auto uuids = uuids_of_list(list);
  auto it = uuids.find(id);
  // The id must be in the last reported list; the uuid found there is what the script searches
  // for.
  if (it == uuids.end()) return err("not found");
  auto windows = gnome::windows_of_list(list);
  if (windows)
    for (const auto& w : *windows)
      if (w.info.window_id == id && w.info.owner_pid != 0 && w.info.owner_pid == own_pid_) return err("not found");
  auto script = action_script(it->second, action);
  if (!script) return err("not found");
  return run_script("zeppik-window-act", *script);
}

Result<void> Provider::move(uint64_t id, PointF to, std::optional<PointF> size) {
  std::string list;
  {
    std::lock_guard<std::mutex> lock(m_);
    if (!list_) return err("not found");
    list = *list_;
  }
  auto uuids = uuids_of_list(list);
  auto it = uuids.find(id);
  if (it == uuids.end()) return err("not found");
  // Position and size are rounded inside move_script(), and a missing size keeps the window's own.
  auto script = move_script(it->second, to, size);
  if (!script) return err("not found");
  return run_script("zeppik-window-move", *script);
}

std::unique_ptr<WindowProvider> make_provider(int32_t own_pid) {
  dbus_threads_init_default();  // the listener's thread and the workers' calls use the bus at once
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return nullptr;
  // The process id in the name gives each running copy of the program its own script files.
  const std::string folder = std::string(runtime) + "/zeppik-kwin-" + std::to_string(own_pid);
  std::error_code ec;
  // The error is not looked at, since a folder that could not be made fails the checks below.
  std::filesystem::create_directories(folder, ec);
  struct stat st {};
  // chmod sets the mode even on a folder that was already there. lstat does not follow links, so a
  // symbolic link fails the directory test, and the folder must belong to this user, because KWin
  // runs what is written in it.
  if (::chmod(folder.c_str(), 0700) != 0 || ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
      st.st_uid != ::getuid())
    return nullptr;
  auto p = std::make_unique<Provider>(own_pid, folder);
  // On failure `p` is destroyed here, which stops the listener and closes whatever start() had
  // opened.
  if (!p->start()) return nullptr;
  return p;
}

}  // namespace zeppik::kwin
