/*
 * Keeps a table of viewports and the native windows behind them, with a second map from window id
 * back to viewport id. New settings pass through add_or_update_viewport, which turns the
 * differences into queued commands or drops the window so that create_missing_windows makes it
 * again. apply_viewport_commands sends the queue to the window without the commands that would
 * change nothing, and refresh_info copies the window's state back into the record. Both maps have
 * to change together wherever a window comes or goes.
 */
#include "shell/viewports.h"

#include <cmath>
#include <sstream>

namespace zeppik {
namespace {

std::string id_text(ViewportId id) {
  std::ostringstream o;
  o << "ViewportId(" << std::hex << id << ")";
  return o.str();
}

// Stores next in cur and returns true when next is set and differs. An unset next leaves the old
// value alone, so a patch can replace a setting but not clear it.
template <typename T>
bool changed(std::optional<T>& cur, const std::optional<T>& next) {
  if (!next || cur == next) return false;
  cur = next;
  return true;
}

}  // namespace

SettingsPatch patch_settings(ViewportSettings& s, const ViewportSettings& n) {
  SettingsPatch p;
  if (changed(s.title, n.title)) p.commands.push_back(ViewportCommand::title(*s.title));
  if (changed(s.position, n.position)) p.commands.push_back(ViewportCommand::outer_position(*s.position));
  if (changed(s.inner_size, n.inner_size)) p.commands.push_back(ViewportCommand::inner_size(*s.inner_size));
  if (changed(s.visible, n.visible)) p.commands.push_back(ViewportCommand::visible(*s.visible));
  if (changed(s.mouse_passthrough, n.mouse_passthrough))
    p.commands.push_back(ViewportCommand::mouse_passthrough(*s.mouse_passthrough));
  if (changed(s.window_level, n.window_level)) p.commands.push_back(ViewportCommand::window_level(*s.window_level));
  if (changed(s.on_all_workspaces, n.on_all_workspaces))
    p.commands.push_back(ViewportCommand::on_all_workspaces(*s.on_all_workspaces));
  // Settings a live window keeps: a change rebuilds it.
  p.rebuild |= changed(s.min_inner_size, n.min_inner_size);
  // The compound assignment calls changed even when rebuild is already true. A short-circuiting ||
  // would skip the later calls and leave their new values out of s.
  p.rebuild |= changed(s.max_inner_size, n.max_inner_size);
  p.rebuild |= changed(s.fullscreen, n.fullscreen);
  p.rebuild |= changed(s.maximized, n.maximized);
  p.rebuild |= changed(s.resizable, n.resizable);
  p.rebuild |= changed(s.transparent, n.transparent);
  p.rebuild |= changed(s.decorations, n.decorations);
  p.rebuild |= changed(s.app_id, n.app_id);
  p.rebuild |= changed(s.skip_taskbar, n.skip_taskbar);
  // Settings read only when a window is made: kept for the next one.
  changed(s.active, n.active);
  changed(s.has_shadow, n.has_shadow);
  changed(s.clamp_size_to_monitor, n.clamp_size_to_monitor);
  if (n.icon) s.icon = n.icon;
  return p;
}

void drop_redundant_commands(std::vector<ViewportCommand>& commands, const NativeWindow& window,
                             float ppp, std::optional<bool>& last_passthrough) {
  std::vector<ViewportCommand> kept;
  kept.reserve(commands.size());
  for (auto& c : commands) {
    bool keep = true;
    switch (c.kind) {
      case ViewportCommand::Kind::MousePassthrough:
        // An unset last_passthrough differs from either flag, so the first command for a new
        // window is kept. From unset, the flags true, true, false keep the first and the third.
        keep = last_passthrough != c.flag;
        last_passthrough = c.flag;
        break;
      case ViewportCommand::Kind::OuterPosition:
        if (auto pos = window.outer_position_px()) {
          // The command is in points and the window answers in pixels. At scale 1.5 a window at
          // (150, 75) already stands at (100, 50), so that command goes; (101, 50) is 1.5 pixels
          // off and stays. If the window cannot tell its position, the command is kept.
          const float dx = std::fabs(static_cast<float>(pos->first) - c.vec.x * ppp);
          const float dy = std::fabs(static_cast<float>(pos->second) - c.vec.y * ppp);
          keep = !(dx < 1.0f && dy < 1.0f);
        }
        break;
      case ViewportCommand::Kind::InnerSize: {
        // A side below one point is asked for as one point.
        const float w = std::fmax(c.vec.x, 1.0f), h = std::fmax(c.vec.y, 1.0f);
        // The raised size is written back because a kept command is executed with it: (0, 300)
        // goes out as (1, 300).
        c.vec = {w, h};
        const auto [cw, ch] = window.inner_size_px();
        const float dx = std::fabs(static_cast<float>(cw) - w * ppp);
        const float dy = std::fabs(static_cast<float>(ch) - h * ppp);
        keep = !(dx < 1.0f && dy < 1.0f);
        break;
      }
      default:
        break;
    }
    if (keep) kept.push_back(std::move(c));
  }
  commands = std::move(kept);
}

ViewportRecord* ViewportTable::find(ViewportId id) {
  auto it = viewports_.find(id);
  return it == viewports_.end() ? nullptr : &it->second;
}
const ViewportRecord* ViewportTable::find(ViewportId id) const {
  auto it = viewports_.find(id);
  return it == viewports_.end() ? nullptr : &it->second;
}

std::optional<ViewportId> ViewportTable::viewport_of_window(uint64_t window_id) const {
  auto it = window_map_.find(window_id);
  if (it == window_map_.end()) return std::nullopt;
  return it->second;
}

ViewportRecord& ViewportTable::insert_with_window(ViewportRecord rec) {
  // The id and the window's map entry are taken before the move below empties rec.
  const ViewportId id = rec.ids.self;
  if (rec.window) window_map_[rec.window->id()] = id;
  auto& r = viewports_[id] = std::move(rec);
  refresh_info(r);
  return r;
}

void ViewportTable::create_missing_windows() {
  for (auto& [id, rec] : viewports_) create_viewport_window(rec);
}

void ViewportTable::create_viewport_window(ViewportRecord& rec) {
  if (rec.window) return;
  // What an earlier window was last told says nothing about the new one, so its first passthrough
  // command must get through.
  rec.last_passthrough.reset();
  auto made = make_window_(rec);
  // On failure the record stays without a window and keeps its queued commands; the next call
  // tries again.
  if (!made) {
    log(LogLevel::Error, "Failed to create window: " + made.error());
    return;
  }
  rec.window = std::move(made.value());
  rec.shown_once = false;
  window_map_[rec.window->id()] = rec.ids.self;
  rec.input_state = make_input_ ? make_input_(rec) : nullptr;
  refresh_info(rec);
}

void ViewportTable::refresh_info(ViewportRecord& rec) {
  if (!rec.window) return;
  const auto& w = *rec.window;
  const float ppp = w.scale_factor();
  // A scale of zero or less counts as 1, which keeps the divisions below finite. At scale 1.5, 300
  // pixels become 200 points.
  rec.info.pixels_per_point = ppp > 0 ? ppp : 1.0f;
  const bool vis = w.visible();
  // A window hidden after it was shown stays where it was: its place (which can take a look at the screens) is
  // read again once it shows.
  const bool place_kept = !vis && rec.shown_once && rec.info.outer_position;
  if (!place_kept)
    if (auto p = w.outer_position_px())
      rec.info.outer_position = Vec2{static_cast<float>(p->first) / rec.info.pixels_per_point,
                                     static_cast<float>(p->second) / rec.info.pixels_per_point};
  const auto [iw, ih] = w.inner_size_px();
  rec.info.inner_size = Vec2{static_cast<float>(iw) / rec.info.pixels_per_point,
                             static_cast<float>(ih) / rec.info.pixels_per_point};
  rec.info.minimized = w.minimized();
  rec.info.focused = w.focused();
  rec.info.visible = vis;
  // A hidden window shows nothing: it counts as occluded, except before its first showing (the root is made
  // hidden and shown by its first paint).
  if (vis) rec.shown_once = true;
  rec.info.occluded = !vis && (rec.shown_once || rec.settings.visible == std::optional<bool>(false));
}

ViewportRecord& ViewportTable::add_or_update_viewport(ViewportIds ids, ViewportClass cls,
                                                      const ViewportSettings& settings) {
  ViewportSettings next = settings;
  // A viewport given no icon takes its parent's, provided the parent is already in the table.
  if (!next.icon) {
    if (const auto* parent = find(ids.parent)) next.icon = parent->settings.icon;
  }
  if (auto* rec = find(ids.self)) {
    rec->cls = cls;
    rec->ids.parent = ids.parent;
    auto patch = patch_settings(rec->settings, next);
    if (patch.rebuild && rec->window) {
      log(LogLevel::Debug, "Recreating window for viewport " + id_text(ids.self) + " (" +
                               rec->settings.title.value_or("") + ")");
      // The callback runs while the record still holds its window, and the map entry goes before
      // the reset because its key is the window's own id.
      if (on_window_dropped) on_window_dropped(*rec);
      window_map_.erase(rec->window->id());
      rec->window.reset();
      rec->input_state.reset();
    }
    // Commands are queued even when the window was just dropped; they wait for the one that
    // replaces it.
    for (auto& c : patch.commands) rec->deferred_commands.push_back(std::move(c));
    return *rec;
  }
  log(LogLevel::Debug, "Creating new viewport " + id_text(ids.self) + " (" + next.title.value_or("") + ")");
  ViewportRecord rec;
  rec.ids = ids;
  rec.cls = cls;
  rec.settings = std::move(next);
  return viewports_[ids.self] = std::move(rec);
}

void ViewportTable::apply_viewport_commands(ViewportRecord& rec, std::vector<ViewportCommand> commands) {
  for (auto& c : commands) rec.deferred_commands.push_back(std::move(c));
  // Without a window the commands stay queued. A later call, even with an empty list, sends them
  // once the window exists.
  if (!rec.window) return;
  drop_redundant_commands(rec.deferred_commands, *rec.window, rec.window->scale_factor(), rec.last_passthrough);
  // The queue is taken out and cleared before anything is executed, so a command queued meanwhile
  // is neither lost nor run in this loop.
  auto todo = std::move(rec.deferred_commands);
  rec.deferred_commands.clear();
  for (const auto& c : todo) {
    switch (c.kind) {
      case ViewportCommand::Kind::Close:
        rec.info.close_requested = true;
        break;
      case ViewportCommand::Kind::CancelClose:
        break;
      case ViewportCommand::Kind::RequestPaintWhileHidden:
        rec.actions_requested.push_back(ActionRequested::PaintWhileHidden);
        break;
      default:
        rec.window->execute(c);
        break;
    }
  }
}

std::vector<ViewportId> ViewportTable::prune_viewports(const std::set<ViewportId>& live) {
  std::vector<ViewportId> removed;
  for (auto it = viewports_.begin(); it != viewports_.end();) {
    if (live.count(it->first)) {
      ++it;
      continue;
    }
    // The callback needs the whole record, so it comes before the erase; records without a window
    // go silently.
    if (it->second.window && on_window_dropped) on_window_dropped(it->second);
    removed.push_back(it->first);
    it = viewports_.erase(it);
  }
  for (auto it = window_map_.begin(); it != window_map_.end();) {
    if (live.count(it->second)) {
      ++it;
    } else {
      it = window_map_.erase(it);
    }
  }
  return removed;
}

bool ViewportTable::any_descendant_showing(ViewportId id) const {
  const auto* rec = find(id);
  if (!rec) return false;
  if (rec->showing()) return true;
  for (const auto& [cid, child] : viewports_) {
    // The viewport itself counts too, by the check above. The root may be its own parent, and
    // without cid != id the recursion would never end.
    if (child.ids.parent == id && cid != id && any_descendant_showing(cid)) return true;
  }
  return false;
}

}  // namespace zeppik
