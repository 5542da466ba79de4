#include "platform/x11/accessible_dialogs.h"

#include "platform/x11/atspi_bus.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <functional>
#include <mutex>

namespace zeppik::x11 {

namespace {

using namespace atspi;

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
  std::lock_guard<std::mutex> l(bus_lock());
  auto app = application_of(pid);
  if (!app) return err(app.error());
  std::vector<DialogReading> out;
  for (auto& f : dialogs_of(app->a, origin)) out.push_back(std::move(f.reading));
  return out;
}

Result<void> press_accessible_button(int32_t pid, const std::string& name, PointF at, PointF origin) {
  std::lock_guard<std::mutex> l(bus_lock());
  auto app = application_of(pid);
  if (!app) return err(app.error());
  for (auto& f : dialogs_of(app->a, origin))
    for (std::size_t i = 0; i < f.buttons.size(); ++i) {
      const DialogButton& b = f.reading.buttons[i];
      if (b.name != name || std::fabs(b.x - at.x) > 4 || std::fabs(b.y - at.y) > 4) continue;
      return press_by_action(f.buttons[i].a, {"click", "press"});
    }
  return err("not found");
}

}  // namespace zeppik::x11
