#include "platform/x11/window_records_xcb.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace zeppik::x11 {

namespace {

enum AtomIndex {
  kCheck, kStacking, kExtents, kPid, kState, kHidden, kWmState, kType, kNormal, kDialog, kUtility, kDesktop, kDock,
  kAtoms
};
constexpr const char* kAtomNames[kAtoms] = {
    "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST_STACKING", "_NET_FRAME_EXTENTS", "_NET_WM_PID", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK"};

template <typename T>
struct Reply {
  T* p = nullptr;
  explicit Reply(T* r) : p(r) {}
  ~Reply() { std::free(p); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

std::vector<uint32_t> words(xcb_get_property_reply_t* r) {
  std::vector<uint32_t> out;
  if (!r || r->format != 32) return out;
  const int n = xcb_get_property_value_length(r) / 4;
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(r));
  out.assign(v, v + n);
  return out;
}

}  // namespace

struct FastWindowReader::Impl {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;
  xcb_atom_t atoms[kAtoms] = {};
  bool atoms_read = false;
  xcb_window_t check = 0;  // the window manager's check window, as last read
  // What a window keeps for its life (its process and its class, set before it is shown), by window id; rebuilt
  // from each refresh, so windows that went are forgotten.
  struct Fixed {
    int32_t pid = 0;
    std::string instance, cls;
  };
  std::unordered_map<xcb_window_t, Fixed> fixed;

  xcb_get_property_cookie_t prop(xcb_window_t w, xcb_atom_t a, xcb_atom_t type = XCB_ATOM_ANY, uint32_t len = 64) {
    return xcb_get_property(c, 0, w, a, type, 0, len);
  }
  Reply<xcb_get_property_reply_t> get(xcb_get_property_cookie_t k) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, k, nullptr));
  }
};

FastWindowReader::FastWindowReader(const std::string& display_name) : impl_(std::make_unique<Impl>()) {
  int screen = 0;
  impl_->c = xcb_connect(display_name.empty() ? nullptr : display_name.c_str(), &screen);
  if (xcb_connection_has_error(impl_->c)) {
    xcb_disconnect(impl_->c);
    impl_->c = nullptr;
    return;
  }
  auto it = xcb_setup_roots_iterator(xcb_get_setup(impl_->c));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  impl_->root = it.data ? it.data->root : 0;
}

FastWindowReader::~FastWindowReader() {
  if (impl_->c) xcb_disconnect(impl_->c);
}

std::optional<std::vector<XWindowRecord>> FastWindowReader::read() {
  Impl& m = *impl_;
  if (!m.c || xcb_connection_has_error(m.c) || !m.root) return std::nullopt;
  if (!m.atoms_read) {
    xcb_intern_atom_cookie_t k[kAtoms];
    for (int i = 0; i < kAtoms; ++i) k[i] = xcb_intern_atom(m.c, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    for (int i = 0; i < kAtoms; ++i) {
      Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(m.c, k[i], nullptr));
      if (!r) return std::nullopt;
      m.atoms[i] = r->atom;
    }
    m.atoms_read = true;
  }
  // A window manager that follows EWMH: its check window names itself. The check window is asked together with
  // the stacking list; only when it changed is it asked again.
  auto root_check_k = m.prop(m.root, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto self_k = m.prop(m.check, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto stack_k = m.prop(m.root, m.atoms[kStacking], XCB_ATOM_WINDOW, 1 << 16);
  auto root_check = words(m.get(root_check_k).p);
  auto self = words(m.get(self_k).p);
  auto stacking = m.get(stack_k);
  if (root_check.empty() || root_check[0] == 0) return std::nullopt;
  if (root_check[0] != m.check) {
    m.check = root_check[0];
    self = words(m.get(m.prop(m.check, m.atoms[kCheck], XCB_ATOM_WINDOW)).p);
  }
  if (self.empty() || self[0] != m.check || !stacking || stacking->format != 32) return std::nullopt;
  const std::vector<uint32_t> ids = words(stacking.p);

  struct Cookies {
    xcb_get_window_attributes_cookie_t attrs;
    xcb_get_geometry_cookie_t geom;
    xcb_translate_coordinates_cookie_t where;
    xcb_get_property_cookie_t extents, pid, cls, state, wm_state, type;
  };
  std::vector<Cookies> ks(ids.size());
  std::vector<bool> known(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const xcb_window_t w = ids[i];
    ks[i].attrs = xcb_get_window_attributes(m.c, w);
    ks[i].geom = xcb_get_geometry(m.c, w);
    ks[i].where = xcb_translate_coordinates(m.c, w, m.root, 0, 0);
    ks[i].extents = m.prop(w, m.atoms[kExtents], XCB_ATOM_CARDINAL, 4);
    known[i] = m.fixed.count(w) > 0;
    if (!known[i]) {
      ks[i].pid = m.prop(w, m.atoms[kPid], XCB_ATOM_CARDINAL, 1);
      ks[i].cls = m.prop(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    }
    ks[i].state = m.prop(w, m.atoms[kState], XCB_ATOM_ATOM, 64);
    ks[i].wm_state = m.prop(w, m.atoms[kWmState], XCB_ATOM_ANY, 2);
    ks[i].type = m.prop(w, m.atoms[kType], XCB_ATOM_ATOM, 64);
  }
  std::vector<XWindowRecord> out;
  // The stacking list runs bottom to top: read it backwards. Every answer is taken, also of a window left out.
  std::vector<std::optional<XWindowRecord>> recs(ids.size());
  std::vector<std::size_t> untyped;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(m.c, ks[i].attrs, nullptr));
    Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(m.c, ks[i].geom, nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(m.c, ks[i].where, nullptr));
    auto ext = words(m.get(ks[i].extents).p);
    if (!known[i]) {
      Impl::Fixed f;
      auto pid = words(m.get(ks[i].pid).p);
      auto cls = m.get(ks[i].cls);
      if (!pid.empty() && pid[0] > 0 && pid[0] <= 0x7fffffff) f.pid = static_cast<int32_t>(pid[0]);
      if (cls && cls->format == 8) {
        const char* v = static_cast<const char*>(xcb_get_property_value(cls.p));
        const int n = xcb_get_property_value_length(cls.p);
        std::string both(v, static_cast<std::size_t>(n));
        const auto nul = both.find('\0');
        f.instance = both.substr(0, nul);
        if (nul != std::string::npos) {
          std::string rest = both.substr(nul + 1);
          f.cls = rest.substr(0, rest.find('\0'));
        }
      }
      m.fixed[ids[i]] = std::move(f);
    }
    auto states = words(m.get(ks[i].state).p);
    auto wm_state = words(m.get(ks[i].wm_state).p);
    auto types = words(m.get(ks[i].type).p);
    if (!a || !g || !t) continue;
    XWindowRecord r;
    r.id = ids[i];
    r.override_redirect = a->override_redirect != 0;
    r.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
    r.client = {t->dst_x, t->dst_y, g->width, g->height};
    if (ext.size() >= 4) {
      r.extent_left = static_cast<int32_t>(ext[0]);
      r.extent_right = static_cast<int32_t>(ext[1]);
      r.extent_top = static_cast<int32_t>(ext[2]);
      r.extent_bottom = static_cast<int32_t>(ext[3]);
    }
    const Impl::Fixed& f = m.fixed[ids[i]];
    r.pid = f.pid;
    r.wm_class_instance = f.instance;
    r.wm_class_class = f.cls;
    for (uint32_t s : states)
      if (s == m.atoms[kHidden]) r.minimised = true;
    if (!wm_state.empty() && wm_state[0] == 3) r.minimised = true;  // IconicState
    if (!types.empty()) {
      const uint32_t ty = types[0];
      r.type = ty == m.atoms[kNormal]    ? XWindowType::normal
               : ty == m.atoms[kDialog]  ? XWindowType::dialog
               : ty == m.atoms[kUtility] ? XWindowType::utility
               : ty == m.atoms[kDesktop] ? XWindowType::desktop
               : ty == m.atoms[kDock]    ? XWindowType::dock
                                         : XWindowType::other;
    } else {
      untyped.push_back(i);
    }
    recs[i] = std::move(r);
  }
  // Windows without a type are dialogs when they belong to another window: asked in a second batch, since most
  // windows have a type.
  std::vector<xcb_get_property_cookie_t> tk;
  for (std::size_t i : untyped) tk.push_back(m.prop(ids[i], XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1));
  for (std::size_t j = 0; j < untyped.size(); ++j) {
    auto transient = words(m.get(tk[j]).p);
    recs[untyped[j]]->type = !transient.empty() && transient[0] != 0 ? XWindowType::dialog : XWindowType::normal;
  }
  for (std::size_t i = recs.size(); i-- > 0;)
    if (recs[i]) out.push_back(std::move(*recs[i]));
  // Forget the windows that are gone.
  std::unordered_map<xcb_window_t, Impl::Fixed> kept;
  for (uint32_t id : ids)
    if (auto it = m.fixed.find(id); it != m.fixed.end()) kept.emplace(id, std::move(it->second));
  m.fixed = std::move(kept);
  return out;
}

}  // namespace zeppik::x11
