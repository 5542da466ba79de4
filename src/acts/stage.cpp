/*
 * Holds the geometry that shows share: settings for a window covering one display, the chain of
 * displays standing side by side, the nearest display of a list, and the uncovered stretches of
 * window tops. The functions keep no state and work only on the lists passed in.
 */
#include "src/acts/stage.h"

#include <algorithm>
#include <cmath>

namespace zeppik::acts {

ActWindow build_act_window(std::string_view key, std::size_t index, const ScreenRect& d) {
  ActWindow w;
  w.title = "Zeppik " + std::string(key);
  w.origin = {d.left, d.top};
  w.id = viewport_id(key, static_cast<uint64_t>(index));
  // Zero and the root window's identifier are both taken, so a hash that lands on either becomes
  // 1.
  if (w.id == 0 || w.id == kRootViewportId) w.id = 1;
  ViewportSettings& s = w.settings;
  s.title = w.title;
  s.position = Vec2{d.left, d.top};
  s.inner_size = Vec2{d.right - d.left, d.bottom - d.top};
  s.resizable = false;
  s.transparent = true;
  s.decorations = false;
  s.active = false;
  s.has_shadow = false;
  s.skip_taskbar = true;
  s.mouse_passthrough = true;
  s.window_level = WindowLevel::AlwaysOnTop;
  return w;
}

std::vector<std::size_t> screen_row(const std::vector<ScreenRect>& displays, std::size_t index) {
  std::vector<std::size_t> row;
  if (displays.empty()) return row;
  row.push_back(std::min(index, displays.size() - 1));
  // A display already in the row is skipped, so each pass adds a new one or ends the loop. Only
  // left and right edges are compared, never heights.
  auto in_row = [&](std::size_t i) { return std::find(row.begin(), row.end(), i) != row.end(); };
  for (bool grew = true; grew;) {
    grew = false;
    const float edge = displays[row.back()].right;
    for (std::size_t i = 0; i < displays.size(); ++i)
      if (!in_row(i) && std::fabs(displays[i].left - edge) < 2) {
        row.push_back(i);
        grew = true;
        break;
      }
  }
  for (bool grew = true; grew;) {
    grew = false;
    const float edge = displays[row.front()].left;
    for (std::size_t i = 0; i < displays.size(); ++i)
      if (!in_row(i) && std::fabs(displays[i].right - edge) < 2) {
        row.insert(row.begin(), i);
        grew = true;
        break;
      }
  }
  return row;
}

std::size_t nearest_screen_in_list(const std::vector<ScreenRect>& displays, const std::vector<std::size_t>& list,
                                   float x, std::size_t current) {
  if (list.empty()) return current;
  auto distance = [&](std::size_t i) {
    // An index past the display list counts as infinitely far, so it loses to any valid one. A
    // point inside a display has distance 0.
    if (i >= displays.size()) return INFINITY;
    const ScreenRect& d = displays[i];
    return std::max({d.left - x, x - d.right, 0.0f});
  };
  std::size_t best = list.front();
  float best_d = distance(best);
  for (std::size_t k = 1; k < list.size(); ++k)
    if (distance(list[k]) < best_d) {
      best = list[k];
      best_d = distance(best);
    }
  return best;
}

std::vector<FreeLedge> free_ledges(const WindowList& windows, const ScreenRect& d) {
  std::vector<FreeLedge> out;
  struct Span {
    float a, b;
  };
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const WindowInfo& w = windows[i];
    if (!(w.width < (d.right - d.left) - 20)) continue;
    if (!(w.y >= d.top + 135)) continue;
    if (!(w.y < d.usable_bottom - 150)) continue;
    std::vector<Span> spans{{std::max(w.x, d.left), std::min(w.x + w.width, d.right)}};
    // The list runs front to back, so only earlier windows can cover this one. Each one crossing
    // the line just below the top edge cuts the spans: a top from 100 to 900 behind a window from
    // 300 to 500 leaves 100 to 300 and 500 to 900.
    for (std::size_t j = 0; j < i; ++j) {
      const WindowInfo& f = windows[j];
      const float line = w.y + 1;
      if (!(f.y <= line && line <= f.y + f.height)) continue;
      const float fl = f.x, fr = f.x + f.width;
      std::vector<Span> next;
      for (const Span& s : spans) {
        if (s.a < fl) {
          Span l{s.a, std::min(s.b, fl)};
          if (l.b > l.a) next.push_back(l);
        }
        if (s.b > fr) {
          Span r{std::max(s.a, fr), s.b};
          if (r.b > r.a) next.push_back(r);
        }
      }
      spans = std::move(next);
    }
    for (const Span& s : spans)
      if (s.b - s.a >= 150) out.push_back({s.a, s.b, w.y});
  }
  return out;
}

}  // namespace zeppik::acts
