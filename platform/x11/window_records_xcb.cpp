#include "platform/x11/window_records_xcb.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zeppik::x11 {

namespace {

enum AtomIndex {
  kCheck, kStacking, kExtents, kPid, kState, kHidden, kWmState, kType, kNormal, kDialog, kUtility, kDesktop, kDock,
  kActive, kWorkarea, kCurrentDesktop, kClients, kStrutPartial, kStrut, kLeader, kAtoms
};
constexpr const char* kAtomNames[kAtoms] = {
    "_NET_SUPPORTING_WM_CHECK", "_NET_CLIENT_LIST_STACKING", "_NET_FRAME_EXTENTS", "_NET_WM_PID", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK", "_NET_ACTIVE_WINDOW", "_NET_WORKAREA", "_NET_CURRENT_DESKTOP", "_NET_CLIENT_LIST",
    "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT", "WM_CLIENT_LEADER"};

template <typename T>
struct Reply {
  T* p = nullptr;
  explicit Reply(T* r) : p(r) {}
  ~Reply() { std::free(p); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  Reply& operator=(Reply&& o) noexcept {
    std::swap(p, o.p);
    return *this;
  }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// The values of a 32-bit property, each read as a `Word` (nothing when the property is not of 32-bit values).
template <typename T, typename Word>
std::vector<T> values32(xcb_get_property_reply_t* r) {
  std::vector<T> out;
  if (!r || r->format != 32) return out;
  const int n = xcb_get_property_value_length(r) / 4;
  const auto* v = static_cast<const Word*>(xcb_get_property_value(r));
  out.assign(v, v + n);
  return out;
}

std::vector<uint32_t> words(xcb_get_property_reply_t* r) { return values32<uint32_t, uint32_t>(r); }
// As Xlib hands them out: longs, the sign taken from 32 bits.
std::vector<long> longs(xcb_get_property_reply_t* r) { return values32<long, int32_t>(r); }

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
    uint64_t leader = 0;
    std::string instance, cls;
  };
  std::unordered_map<xcb_window_t, Fixed> fixed;

  xcb_get_property_cookie_t prop(xcb_window_t w, xcb_atom_t a, xcb_atom_t type = XCB_ATOM_ANY, uint32_t len = 64) {
    return xcb_get_property(c, 0, w, a, type, 0, len);
  }
  Reply<xcb_get_property_reply_t> get(xcb_get_property_cookie_t k) {
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(c, k, nullptr));
  }
  // Connected; the events that came are taken (see take_events).
  bool ready() {
    if (!c || xcb_connection_has_error(c) || !root) return false;
    take_events();
    return true;
  }
  // The last answer of read_active, kept while no event told of a change to what it was read from: the root's
  // active and check windows, the active window's process or class or its end, the check window's own name or end.
  std::optional<std::optional<XWindowRecord>> active_answer;
  // The last answer of read_panels, kept in the same way: while the root's work area, desktop, client list and
  // check window and the clients' struts stay as they were, for a root of the same size.
  struct Panels {
    int32_t root_width = 0, root_height = 0;
    std::optional<PixelRect> workarea;
    std::vector<Strut> struts;
  };
  std::optional<Panels> panels_answer;
  std::unordered_set<xcb_window_t> watched_clients;  // whose strut changes are told
  bool watching_root = false;
  uint32_t root_mask = 0;  // what this connection hears of the root (one mask for both uses below)
  void watch(xcb_window_t w, uint32_t mask) { xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask); }
  void watch_root_for(uint32_t bits) {
    if ((root_mask | bits) == root_mask) return;
    root_mask |= bits;
    watch(root, root_mask);
  }
  // From before the root is first read for the answers kept.
  void watch_root() {
    if (watching_root) return;
    watch_root_for(XCB_EVENT_MASK_PROPERTY_CHANGE);
    watching_root = true;
    active_answer.reset();
    panels_answer.reset();
  }
  // A change to what the window list is made of came (see watch_changes), since the last list or take_changes.
  bool changed = false;
  void forget_answers() {
    active_answer.reset();
    panels_answer.reset();
  }
  // The events that came, read without waiting. An error (a request about a window that went in the meantime) may
  // be one of read_active's, so its answer is asked again.
  void take_events() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      switch (e->response_type & 0x7f) {
        case 0:
          forget_answers();
          changed = true;  // a window asked about went, say: the list is read again
          break;
        case XCB_PROPERTY_NOTIFY: {
          const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
          const xcb_atom_t a = p->atom;
          if (p->window == root) {
            if (a == atoms[kStacking] || a == atoms[kClients] || a == atoms[kActive] || a == atoms[kCheck] ||
                a == atoms[kCurrentDesktop] || a == atoms[kWorkarea])
              changed = true;
            if (a == atoms[kCheck]) forget_answers();
            if (a == atoms[kActive]) active_answer.reset();
            if (a == atoms[kWorkarea] || a == atoms[kCurrentDesktop] || a == atoms[kClients]) panels_answer.reset();
          } else if (p->window == check) {
            if (a == atoms[kCheck]) forget_answers();
          } else {
            if (p->window == last_active && (a == atoms[kPid] || a == XCB_ATOM_WM_CLASS)) active_answer.reset();
            if (a == atoms[kStrutPartial] || a == atoms[kStrut]) panels_answer.reset();
          }
          break;
        }
        case XCB_DESTROY_NOTIFY: {
          const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
          if (d->window == check) forget_answers();
          if (d->window == last_active) active_answer.reset();
          if (d->event == root) changed = true;
          break;
        }
        // The root's own windows (the managers' frames, or the clients themselves without a manager): shown,
        // hidden, moved, resized, restacked, taken into a frame.
        case XCB_CONFIGURE_NOTIFY:
          if (reinterpret_cast<const xcb_configure_notify_event_t*>(e)->event == root) changed = true;
          break;
        case XCB_MAP_NOTIFY:
          if (reinterpret_cast<const xcb_map_notify_event_t*>(e)->event == root) changed = true;
          break;
        case XCB_UNMAP_NOTIFY:
          if (reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->event == root) changed = true;
          break;
        case XCB_REPARENT_NOTIFY:
          if (reinterpret_cast<const xcb_reparent_notify_event_t*>(e)->event == root) changed = true;
          break;
        case XCB_CIRCULATE_NOTIFY:
          if (reinterpret_cast<const xcb_circulate_notify_event_t*>(e)->event == root) changed = true;
          break;
        default:
          break;
      }
      std::free(e);
    }
  }
  bool read_atoms() {
    if (atoms_read) return true;
    xcb_intern_atom_cookie_t k[kAtoms];
    for (int i = 0; i < kAtoms; ++i) k[i] = xcb_intern_atom(c, 0, std::strlen(kAtomNames[i]), kAtomNames[i]);
    bool all = true;
    for (int i = 0; i < kAtoms; ++i) {  // every answer taken, also after a missing one
      Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, k[i], nullptr));
      if (r) atoms[i] = r->atom;
      all = all && r;
    }
    atoms_read = all;
    return all;
  }
  // Whether the window manager's check window names itself: `root_check` is the root's answer, `self` the check
  // window's as last known (asked again when the root names another window).
  bool wm_running(const std::vector<uint32_t>& root_check, std::vector<uint32_t> self) {
    if (root_check.empty() || root_check[0] == 0) return false;
    if (root_check[0] != check) {
      check = root_check[0];
      watch(check, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);  // before its name is read
      self = words(get(prop(check, atoms[kCheck], XCB_ATOM_WINDOW)).p);
    }
    return !self.empty() && self[0] == check;
  }
  // A window's process and class from the answers to _NET_WM_PID and WM_CLASS.
  static Fixed fixed_of(xcb_get_property_reply_t* pid_reply, xcb_get_property_reply_t* cls) {
    Fixed f;
    auto pid = words(pid_reply);
    if (!pid.empty() && pid[0] > 0 && pid[0] <= 0x7fffffff) f.pid = static_cast<int32_t>(pid[0]);
    if (cls && cls->format == 8) {
      const char* v = static_cast<const char*>(xcb_get_property_value(cls));
      const int n = xcb_get_property_value_length(cls);
      std::string both(v, static_cast<std::size_t>(n));
      const auto nul = both.find('\0');
      f.instance = both.substr(0, nul);
      if (nul != std::string::npos) {
        std::string rest = both.substr(nul + 1);
        f.cls = rest.substr(0, rest.find('\0'));
      }
    }
    return f;
  }
  xcb_window_t last_active = 0;  // the active window of the last read_active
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

int FastWindowReader::watch_changes() {
  Impl& m = *impl_;
  if (!m.ready() || !m.read_atoms()) return -1;
  m.watch_root_for(XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
  xcb_flush(m.c);
  return xcb_get_file_descriptor(m.c);
}

bool FastWindowReader::take_changes() {
  Impl& m = *impl_;
  if (!m.ready()) return true;  // no connection: nothing tells, the list is read at its pace
  return std::exchange(m.changed, false);
}

std::optional<std::vector<XWindowRecord>> FastWindowReader::read() {
  Impl& m = *impl_;
  if (!m.ready() || !m.read_atoms()) return std::nullopt;
  m.changed = false;  // what was told so far is in this list
  // A window manager that follows EWMH: its check window names itself. The check window is asked together with
  // the stacking list; only when it changed is it asked again.
  auto root_check_k = m.prop(m.root, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto self_k = m.prop(m.check, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto stack_k = m.prop(m.root, m.atoms[kStacking], XCB_ATOM_WINDOW, 1 << 16);
  auto root_check = words(m.get(root_check_k).p);
  auto self = words(m.get(self_k).p);
  auto stacking = m.get(stack_k);
  if (!m.wm_running(root_check, std::move(self)) || !stacking || stacking->format != 32) return std::nullopt;
  const std::vector<uint32_t> ids = words(stacking.p);

  struct Cookies {
    xcb_get_window_attributes_cookie_t attrs;
    xcb_get_geometry_cookie_t geom;
    xcb_translate_coordinates_cookie_t where;
    xcb_get_property_cookie_t extents, pid, cls, leader, state, wm_state, type;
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
      ks[i].leader = m.prop(w, m.atoms[kLeader], XCB_ATOM_WINDOW, 1);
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
      auto pid = m.get(ks[i].pid);
      auto cls = m.get(ks[i].cls);
      auto leader = words(m.get(ks[i].leader).p);
      m.fixed[ids[i]] = Impl::fixed_of(pid.p, cls.p);
      if (!leader.empty()) m.fixed[ids[i]].leader = leader[0];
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
    r.leader = f.leader;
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

std::optional<std::optional<XWindowRecord>> FastWindowReader::read_active() {
  Impl& m = *impl_;
  if (!m.ready() || !m.read_atoms()) return std::nullopt;
  // The root's changes are told from before its first reading on: while none came, the last answer stands, and
  // is given without a round trip.
  m.watch_root();
  if (m.active_answer) return *m.active_answer;
  // With the check windows and the active window, the process and class of the window active last time: when it
  // is still the active one, those answers (read now, not kept) are the ones wanted.
  auto root_check_k = m.prop(m.root, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto self_k = m.prop(m.check, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto active_k = m.prop(m.root, m.atoms[kActive], XCB_ATOM_WINDOW, 1);
  const xcb_window_t last = m.last_active;
  xcb_get_property_cookie_t pid_k{}, cls_k{};
  if (last) {
    pid_k = m.prop(last, m.atoms[kPid], XCB_ATOM_CARDINAL, 1);
    cls_k = m.prop(last, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
  }
  auto root_check = words(m.get(root_check_k).p);
  auto self = words(m.get(self_k).p);
  auto active = words(m.get(active_k).p);
  Reply<xcb_get_property_reply_t> pid(nullptr), cls(nullptr);
  if (last) {
    pid = Reply<xcb_get_property_reply_t>(xcb_get_property_reply(m.c, pid_k, nullptr));
    cls = Reply<xcb_get_property_reply_t>(xcb_get_property_reply(m.c, cls_k, nullptr));
  }
  if (!m.wm_running(root_check, std::move(self))) {
    m.last_active = 0;
    return std::nullopt;
  }
  const xcb_window_t now = active.empty() ? 0 : active[0];
  m.last_active = now;
  if (!now) {
    m.active_answer.emplace(std::nullopt);
    return *m.active_answer;
  }
  if (now != last) {
    // Its changes are told from before its process and class are read.
    m.watch(now, XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
    pid_k = m.prop(now, m.atoms[kPid], XCB_ATOM_CARDINAL, 1);
    cls_k = m.prop(now, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    pid = m.get(pid_k);
    cls = m.get(cls_k);
  }
  const Impl::Fixed f = Impl::fixed_of(pid.p, cls.p);
  XWindowRecord r;
  r.id = now;
  r.pid = f.pid;
  r.wm_class_instance = f.instance;
  r.wm_class_class = f.cls;
  m.active_answer.emplace(std::move(r));
  return *m.active_answer;
}

bool FastWindowReader::read_panels(DisplayInputs& in) {
  Impl& m = *impl_;
  if (!m.ready() || !m.read_atoms()) return false;
  m.watch_root();
  if (m.panels_answer && m.panels_answer->root_width == in.root_width &&
      m.panels_answer->root_height == in.root_height) {
    in.workarea = m.panels_answer->workarea;
    in.struts.insert(in.struts.end(), m.panels_answer->struts.begin(), m.panels_answer->struts.end());
    return true;
  }
  const std::size_t struts_before = in.struts.size();
  const auto keep = [&] {
    m.panels_answer = Impl::Panels{in.root_width, in.root_height, in.workarea,
                                   std::vector<Strut>(in.struts.begin() + static_cast<std::ptrdiff_t>(struts_before),
                                                           in.struts.end())};
    return true;
  };
  auto root_check_k = m.prop(m.root, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto self_k = m.prop(m.check, m.atoms[kCheck], XCB_ATOM_WINDOW);
  auto workarea_k = m.prop(m.root, m.atoms[kWorkarea], XCB_ATOM_ANY, 1 << 12);
  auto desktop_k = m.prop(m.root, m.atoms[kCurrentDesktop], XCB_ATOM_ANY, 1);
  auto clients_k = m.prop(m.root, m.atoms[kClients], XCB_ATOM_WINDOW, 1 << 16);
  auto root_check = words(m.get(root_check_k).p);
  auto self = words(m.get(self_k).p);
  auto workarea = longs(m.get(workarea_k).p);
  auto desktop = longs(m.get(desktop_k).p);
  auto clients = words(m.get(clients_k).p);
  if (!m.wm_running(root_check, std::move(self))) return keep();
  in.workarea = workarea_of(workarea, desktop);
  // Each client's struts are told from before they are read.
  std::unordered_set<xcb_window_t> watched;
  for (uint32_t w : clients) {
    if (!m.watched_clients.count(w)) m.watch(w, XCB_EVENT_MASK_PROPERTY_CHANGE);
    watched.insert(w);
  }
  m.watched_clients = std::move(watched);
  std::vector<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> ks;
  ks.reserve(clients.size());
  for (uint32_t w : clients)
    ks.emplace_back(m.prop(w, m.atoms[kStrutPartial], XCB_ATOM_ANY, 12), m.prop(w, m.atoms[kStrut], XCB_ATOM_ANY, 4));
  for (auto& [partial_k, simple_k] : ks) {
    auto partial = longs(m.get(partial_k).p);
    auto simple = longs(m.get(simple_k).p);
    if (auto s = strut_of(partial, simple, in.root_width, in.root_height)) in.struts.push_back(*s);
  }
  return keep();
}

}  // namespace zeppik::x11
