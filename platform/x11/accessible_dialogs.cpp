#include "platform/x11/accessible_dialogs.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <functional>
#include <mutex>

namespace zeppik::x11 {

namespace {

std::mutex g_bus;  // libatspi keeps one connection and its caches: one caller at a time

// The library's objects, released when they go.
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

void drop(GError*& e) {
  if (e) g_error_free(e);
  e = nullptr;
}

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

// The library ends the whole program when it finds no accessibility bus, so the bus is looked for first, and the
// library is pointed at the one that answered.
// Asked again at each call until a bus answers (it may start after this program). Under g_bus.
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

std::string name_of(AtspiAccessible* a) {
  GError* e = nullptr;
  gchar* n = atspi_accessible_get_name(a, &e);
  drop(e);
  std::string s = n ? n : "";
  g_free(n);
  return s;
}

bool has_state(AtspiAccessible* a, AtspiStateType t) {
  AtspiStateSet* s = atspi_accessible_get_state_set(a);
  if (!s) return false;
  const bool on = atspi_state_set_contains(s, t);
  g_object_unref(s);
  return on;
}

// The frame in the shared space; false when the object has no place on the screen.
bool frame_of(AtspiAccessible* a, PointF origin, float& x, float& y, float& w, float& h) {
  AtspiComponent* c = atspi_accessible_get_component_iface(a);
  if (!c) return false;
  GError* e = nullptr;
  AtspiRect* r = atspi_component_get_extents(c, ATSPI_COORD_TYPE_SCREEN, &e);
  g_object_unref(c);
  const bool ok = r && !e && r->width > 0 && r->height > 0;
  drop(e);
  if (ok) {
    x = static_cast<float>(r->x) - origin.x;
    y = static_cast<float>(r->y) - origin.y;
    w = static_cast<float>(r->width);
    h = static_cast<float>(r->height);
  }
  g_free(r);
  return ok;
}

// Every descendant, depth first in the tree's order, to a bounded depth (a dialog's buttons sit a few boxes down).
void each_below(AtspiAccessible* a, int depth, const std::function<void(AtspiAccessible*)>& visit) {
  if (depth > 16) return;
  GError* e = nullptr;
  const gint n = atspi_accessible_get_child_count(a, &e);
  drop(e);
  for (gint i = 0; i < n && i < 400; ++i) {
    Ref child(atspi_accessible_get_child_at_index(a, i, &e));
    drop(e);
    if (!child.a) continue;
    visit(child.a);
    each_below(child.a, depth + 1, visit);
  }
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

bool is_dialog(AtspiRole r) {
  return r == ATSPI_ROLE_DIALOG || r == ATSPI_ROLE_ALERT || r == ATSPI_ROLE_FILE_CHOOSER;
}

struct Found {
  DialogReading reading;
  std::vector<Ref> buttons;  // beside reading.buttons, in the same order
};

std::vector<Found> dialogs_of(AtspiAccessible* app, PointF origin) {
  std::vector<Found> out;
  GError* e = nullptr;
  const gint n = atspi_accessible_get_child_count(app, &e);
  drop(e);
  for (gint i = 0; i < n; ++i) {
    Ref top(atspi_accessible_get_child_at_index(app, i, &e));
    drop(e);
    if (!top.a || !is_dialog(role_of(top.a))) continue;
    Found f;
    f.reading.title = name_of(top.a);
    frame_of(top.a, origin, f.reading.x, f.reading.y, f.reading.width, f.reading.height);
    each_below(top.a, 0, [&](AtspiAccessible* a) {
      const AtspiRole r = role_of(a);
      if ((r == ATSPI_ROLE_TEXT || r == ATSPI_ROLE_ENTRY || r == ATSPI_ROLE_PASSWORD_TEXT) &&
          has_state(a, ATSPI_STATE_EDITABLE) && has_state(a, ATSPI_STATE_SHOWING))
        f.reading.has_text_field = true;
      if (r != ATSPI_ROLE_PUSH_BUTTON || !has_state(a, ATSPI_STATE_SHOWING)) return;
      DialogButton b;
      b.name = name_of(a);
      if (b.name.empty() || !frame_of(a, origin, b.x, b.y, b.width, b.height)) return;
      f.reading.buttons.push_back(std::move(b));
      f.buttons.emplace_back(static_cast<AtspiAccessible*>(g_object_ref(a)));
    });
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace

Result<std::vector<DialogReading>> read_accessible_dialogs(int32_t pid, PointF origin) {
  std::lock_guard<std::mutex> l(g_bus);
  auto app = application_of(pid);
  if (!app) return err(app.error());
  std::vector<DialogReading> out;
  for (auto& f : dialogs_of(app->a, origin)) out.push_back(std::move(f.reading));
  return out;
}

Result<void> press_accessible_button(int32_t pid, const std::string& name, PointF at, PointF origin) {
  std::lock_guard<std::mutex> l(g_bus);
  auto app = application_of(pid);
  if (!app) return err(app.error());
  for (auto& f : dialogs_of(app->a, origin))
    for (std::size_t i = 0; i < f.buttons.size(); ++i) {
      const DialogButton& b = f.reading.buttons[i];
      if (b.name != name || std::fabs(b.x - at.x) > 4 || std::fabs(b.y - at.y) > 4) continue;
      AtspiAction* act = atspi_accessible_get_action_iface(f.buttons[i].a);
      if (!act) return err("the button can't be pressed");
      GError* e = nullptr;
      const gint n = atspi_action_get_n_actions(act, &e);
      drop(e);
      gint which = 0;
      for (gint k = 0; k < n; ++k) {
        gchar* an = atspi_action_get_action_name(act, k, &e);
        drop(e);
        const bool click = an && (std::string(an) == "click" || std::string(an) == "press");
        g_free(an);
        if (click) {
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
  return err("not found");
}

}  // namespace zeppik::x11
