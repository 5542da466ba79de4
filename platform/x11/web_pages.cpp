#include "platform/x11/web_pages.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/x11/atspi_bus.h"

namespace zeppik::x11 {

namespace {

using namespace atspi;

std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string attribute_of(AtspiAccessible* a, const char* key) {
  GError* e = nullptr;
  GHashTable* t = atspi_accessible_get_attributes(a, &e);
  drop(e);
  if (!t) return "";
  const auto* v = static_cast<const char*>(g_hash_table_lookup(t, key));
  std::string s = v ? v : "";
  g_hash_table_unref(t);
  return s;
}

bool is_document(AtspiRole r) { return r == ATSPI_ROLE_DOCUMENT_WEB || r == ATSPI_ROLE_DOCUMENT_FRAME; }

// The document's address: browsers name it DocURL (Firefox, Chromium) or URI (WebKit).
std::string address_of(AtspiAccessible* doc) {
  AtspiDocument* d = atspi_accessible_get_document_iface(doc);
  if (!d) return "";
  std::string out;
  for (const char* key : {"DocURL", "URI"}) {
    GError* e = nullptr;
    gchar* v = atspi_document_get_document_attribute_value(d, const_cast<gchar*>(key), &e);
    drop(e);
    if (v && *v) out = v;
    g_free(v);
    if (!out.empty()) break;
  }
  g_object_unref(d);
  return out;
}

std::vector<Ref> children_of(AtspiAccessible* a, std::size_t most) {
  std::vector<Ref> out;
  GError* e = nullptr;
  const gint n = atspi_accessible_get_child_count(a, &e);
  drop(e);
  for (gint i = 0; i < n && static_cast<std::size_t>(i) < most; ++i) {
    Ref c(atspi_accessible_get_child_at_index(a, i, &e));
    drop(e);
    if (c.a) out.push_back(std::move(c));
  }
  return out;
}

// The document shown in the application's active window (else its first window): depth first, the first document
// that is showing, within 4,000 objects and 30 levels.
std::optional<Ref> focused_document(AtspiAccessible* app) {
  std::vector<Ref> windows = children_of(app, 64);
  std::stable_partition(windows.begin(), windows.end(), [](const Ref& w) { return has_state(w.a, ATSPI_STATE_ACTIVE); });
  int taken = 0;
  for (auto& w : windows) {
    std::vector<std::pair<Ref, int>> stack;
    stack.emplace_back(Ref(static_cast<AtspiAccessible*>(g_object_ref(w.a))), 0);
    while (!stack.empty() && taken < 4000) {
      auto [a, depth] = std::move(stack.back());
      stack.pop_back();
      ++taken;
      if (is_document(role_of(a.a)) && has_state(a.a, ATSPI_STATE_SHOWING)) return std::move(a);
      if (depth >= 30) continue;
      auto kids = children_of(a.a, 400);
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.emplace_back(std::move(*it), depth + 1);
    }
  }
  return std::nullopt;
}

bool is_text_field(AtspiRole r) {
  return r == ATSPI_ROLE_ENTRY || r == ATSPI_ROLE_PASSWORD_TEXT || r == ATSPI_ROLE_TEXT;
}

struct Walk {
  std::vector<WebField> fields;
  std::vector<Ref> objects;  // beside fields
  int visits = 0;
};

std::string field_hint(AtspiAccessible* a) {
  std::string out;
  for (std::string part : {description_of(a), name_of(a), attribute_of(a, "placeholder-text"), attribute_of(a, "id")}) {
    part = trimmed(part);
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return lower_ascii(out);
}

// Fields below `a` in document order: text fields that can be edited (search boxes left out) and buttons; an inner
// frame's document gives its own address to what is under it. At most 8,000 objects, 60 levels.
void collect(AtspiAccessible* a, const std::string& frame, int depth, Walk& walk) {
  for (auto& child : children_of(a, 2000)) {
    if (++walk.visits > 8000 || depth > 60) return;
    const AtspiRole r = role_of(child.a);
    if (is_document(r)) {
      collect(child.a, address_of(child.a), depth + 1, walk);
      continue;
    }
    if (r == ATSPI_ROLE_PUSH_BUTTON || r == ATSPI_ROLE_TOGGLE_BUTTON) {
      WebField f;
      f.button = true;
      std::string label = trimmed(name_of(child.a));
      if (label.empty()) label = trimmed(description_of(child.a));
      f.label = lower_ascii(label);
      f.frame_address = frame;
      walk.fields.push_back(std::move(f));
      walk.objects.push_back(std::move(child));
      continue;
    }
    if (is_text_field(r) && has_state(child.a, ATSPI_STATE_EDITABLE)) {
      const std::string type = lower_ascii(attribute_of(child.a, "text-input-type"));
      const std::string xml = lower_ascii(attribute_of(child.a, "xml-roles"));
      if (type == "search" || xml == "searchbox") continue;
      WebField f;
      f.label = field_hint(child.a);
      f.secure = r == ATSPI_ROLE_PASSWORD_TEXT || type == "password";
      f.frame_address = frame;
      walk.fields.push_back(std::move(f));
      walk.objects.push_back(std::move(child));
      continue;
    }
    collect(child.a, frame, depth + 1, walk);
  }
}

struct Read {
  WebPage page;
  std::vector<Ref> objects;
};

// Under bus_lock.
Result<Read> read_page(int32_t pid) {
  auto app = application_of(pid);
  if (!app) return err(app.error());
  auto doc = focused_document(app->a);
  if (!doc) return err("no page");
  Read out;
  out.page.address = address_of(doc->a);
  Walk walk;
  collect(doc->a, out.page.address, 0, walk);
  out.page.fields = std::move(walk.fields);
  out.objects = std::move(walk.objects);
  return out;
}

// The page again, with the field at `index` of the kind asked for.
Result<Read> same_page(int32_t pid, const std::string& address, std::size_t index, bool button) {
  auto r = read_page(pid);
  if (!r) return err(r.error());
  if (r->page.address != address || index >= r->page.fields.size() || r->page.fields[index].button != button)
    return err("the page changed");
  return r;
}

void wipe(gchar* s) {
  if (!s) return;
  volatile char* p = s;
  while (*p) *p++ = 0;
}

std::string text_of(AtspiAccessible* a) {
  AtspiText* t = atspi_accessible_get_text_iface(a);
  if (!t) return "";
  GError* e = nullptr;
  const gint n = atspi_text_get_character_count(t, &e);
  drop(e);
  gchar* s = n > 0 ? atspi_text_get_text(t, 0, n, &e) : nullptr;
  drop(e);
  std::string out = s ? s : "";
  wipe(s);
  g_free(s);
  g_object_unref(t);
  return out;
}

bool grab_focus(AtspiAccessible* a) {
  AtspiComponent* c = atspi_accessible_get_component_iface(a);
  if (!c) return false;
  GError* e = nullptr;
  const bool ok = atspi_component_grab_focus(c, &e);
  drop(e);
  g_object_unref(c);
  return ok;
}

}  // namespace

Result<WebPage> read_accessible_page(int32_t pid) {
  std::lock_guard<std::mutex> l(bus_lock());
  auto r = read_page(pid);
  if (!r) return err(r.error());
  return std::move(r->page);
}

Result<void> fill_accessible_field(int32_t pid, const std::string& address, std::size_t index,
                                   const std::string& text) {
  std::lock_guard<std::mutex> l(bus_lock());
  auto r = same_page(pid, address, index, false);
  if (!r) return err(r.error());
  AtspiAccessible* field = r->objects[index].a;
  AtspiEditableText* edit = atspi_accessible_get_editable_text_iface(field);
  if (!edit) return err("typed text only");
  grab_focus(field);  // the page's own script hears the focus, as from a click
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  GError* e = nullptr;
  bool done = atspi_editable_text_set_text_contents(edit, text.c_str(), &e);
  drop(e);
  const bool secure = r->page.fields[index].secure;  // its text reads back as bullets
  std::string back = secure ? std::string() : text_of(field);
  const bool mismatch = !secure && back != text;
  std::fill(back.begin(), back.end(), '\0');
  if (!done || mismatch) {
    // Some pages take typed-in text only: empty the field, then insert.
    GError* e2 = nullptr;
    std::string now = text_of(field);
    if (!now.empty()) atspi_editable_text_delete_text(edit, 0, G_MAXINT, &e2);
    std::fill(now.begin(), now.end(), '\0');
    drop(e2);
    done = atspi_editable_text_insert_text(edit, 0, text.c_str(), static_cast<gint>(text.size()), &e2);
    drop(e2);
  }
  g_object_unref(edit);
  // A password field reads back as bullets: that it took the text is told by its holding some.
  std::string now = text_of(field);
  const bool took = done && (secure ? !now.empty() : now == text);
  std::fill(now.begin(), now.end(), '\0');
  if (!took) return err("the field didn't take the text");
  return {};
}

Result<void> focus_accessible_field(int32_t pid, const std::string& address, std::size_t index) {
  std::lock_guard<std::mutex> l(bus_lock());
  auto r = same_page(pid, address, index, false);
  if (!r) return err(r.error());
  AtspiAccessible* field = r->objects[index].a;
  grab_focus(field);
  for (int i = 0; i < 20; ++i) {
    if (has_state(field, ATSPI_STATE_FOCUSED)) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return err("the field didn't take the focus");
}

Result<void> press_accessible_page_button(int32_t pid, const std::string& address, std::size_t index) {
  std::lock_guard<std::mutex> l(bus_lock());
  auto r = same_page(pid, address, index, true);
  if (!r) return err(r.error());
  return press_by_action(r->objects[index].a, {"click", "press", "activate"});
}

}  // namespace zeppik::x11
