/*
 * Turns raw X11 readings (monitors, struts, work areas, window records) into the screen and window
 * lists the rest of the program uses. Both lists are in scaled units measured from the primary
 * monitor's corner, so windows and screens line up only when callers pass the origin from
 * primary_origin_of and the same scale to each. Apart from reading desktop entries and one
 * process-wide table of application names, the functions depend on their arguments alone. That
 * table has to be read and installed before window owners can get their display names; until then
 * the class, instance or command name is used.
 */
#include "platform/desktop_model.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>

#include "src/base/text.h"

namespace zeppik {
namespace {

// Both ends are inclusive: 0..1919 and 1920..3839 do not overlap, while 0..1920 and 1920..3839 do.
bool ranges_overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) { return a0 <= b1 && b0 <= a1; }

}  // namespace

Strut full_strut(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t root_width, int32_t root_height) {
  Strut s;
  s.left = left;
  s.right = right;
  s.top = top;
  s.bottom = bottom;
  s.left_start_y = 0;
  // Strut ranges are inclusive, so a root 1080 high gives 0..1079; an unknown size collapses to
  // 0..0.
  s.left_end_y = root_height > 0 ? root_height - 1 : 0;
  s.right_start_y = 0;
  s.right_end_y = s.left_end_y;
  s.top_start_x = 0;
  s.top_end_x = root_width > 0 ? root_width - 1 : 0;
  s.bottom_start_x = 0;
  s.bottom_end_x = s.top_end_x;
  return s;
}

// The list holds four values per desktop. With eight values and desktop 1, indexes 4 to 7 are
// read; desktop 2 gives nothing. A missing or negative current desktop counts as desktop 0.
std::optional<PixelRect> workarea_of(const std::vector<long>& wa, const std::vector<long>& cur) {
  const std::size_t desk = cur.empty() || cur[0] < 0 ? 0 : static_cast<std::size_t>(cur[0]);
  if (wa.size() / 4 <= desk) return std::nullopt;
  return PixelRect{static_cast<int32_t>(wa[4 * desk]), static_cast<int32_t>(wa[4 * desk + 1]),
                   static_cast<int32_t>(wa[4 * desk + 2]), static_cast<int32_t>(wa[4 * desk + 3])};
}

std::optional<Strut> strut_of(const std::vector<long>& partial, const std::vector<long>& simple, int32_t root_width,
                              int32_t root_height) {
  if (partial.size() >= 12) {
    Strut s;
    // The order of these pointers is the order of the values in the property, so neither can be
    // rearranged alone.
    int32_t* f[12] = {&s.left,         &s.right,       &s.top,           &s.bottom,
                      &s.left_start_y, &s.left_end_y,  &s.right_start_y, &s.right_end_y,
                      &s.top_start_x,  &s.top_end_x,   &s.bottom_start_x, &s.bottom_end_x};
    for (int i = 0; i < 12; ++i) *f[i] = static_cast<int32_t>(partial[static_cast<std::size_t>(i)]);
    return s;
  }
  if (simple.size() >= 4)
    return full_strut(static_cast<int32_t>(simple[0]), static_cast<int32_t>(simple[1]), static_cast<int32_t>(simple[2]),
                      static_cast<int32_t>(simple[3]), root_width, root_height);
  return std::nullopt;
}

// Gives the monitors with a real area, primary first. When none is left, the whole root stands in
// as one primary monitor; the result is empty only if the root has no size either. Both the origin
// and the screen list are built on this order, which keeps them in agreement.
static std::vector<MonitorPixels> ordered_monitors(const DisplayInputs& in) {
  std::vector<MonitorPixels> mons;
  for (const auto& m : in.monitors)
    if (m.rect.width > 0 && m.rect.height > 0) mons.push_back(m);
  if (mons.empty()) {
    if (in.root_width <= 0 || in.root_height <= 0) return {};
    mons.push_back({{0, 0, in.root_width, in.root_height}, true});
  }
  // The primary first; without a primary flag the first monitor leads, as XRandR lists them.
  auto primary = std::find_if(mons.begin(), mons.end(), [](const MonitorPixels& m) { return m.primary; });
  // A rotation rather than a swap, so the others keep their order: A, B, P, C becomes P, A, B, C.
  if (primary != mons.end() && primary != mons.begin()) std::rotate(mons.begin(), primary, primary + 1);
  return mons;
}

PointF primary_origin_of(const DisplayInputs& in) {
  auto mons = ordered_monitors(in);
  if (mons.empty()) return {};
  return {static_cast<float>(mons[0].rect.x), static_cast<float>(mons[0].rect.y)};
}

// Each screen keeps its full edges plus a usable band between panels. For one 1920x1080 monitor at
// scale 2 with a bottom strut of 40, the band ends at (1080 - 40) / 2 = 520 and the screen at 540.
std::vector<ScreenRect> screens_from_monitors(const DisplayInputs& in, float scale) {
  const double k = scale > 0 ? scale : 1.0;
  auto mons = ordered_monitors(in);
  std::vector<ScreenRect> out;
  if (mons.empty()) return out;
  const double ox = mons[0].rect.x, oy = mons[0].rect.y;
  // One non-zero strut on any side is enough to put the work area aside; left and right struts
  // count here but do not move the band.
  const bool use_struts = std::any_of(in.struts.begin(), in.struts.end(), [](const Strut& s) {
    return s.top > 0 || s.bottom > 0 || s.left > 0 || s.right > 0;
  });
  for (const auto& m : mons) {
    const int64_t mx0 = m.rect.x, mx1 = int64_t(m.rect.x) + m.rect.width - 1;
    const int64_t top = m.rect.y, bottom = int64_t(m.rect.y) + m.rect.height;  // bottom is exclusive
    int64_t utop = top, ubottom = bottom;
    if (use_struts) {
      for (const auto& s : in.struts) {
        if (s.top > 0 && ranges_overlap(s.top_start_x, s.top_end_x, mx0, mx1) && s.top > top)
          utop = std::max<int64_t>(utop, s.top);
        if (s.bottom > 0 && ranges_overlap(s.bottom_start_x, s.bottom_end_x, mx0, mx1)) {
          // A bottom strut is measured from the root's bottom edge, not the monitor's. With a root
          // 1440 high, a strut of 40 has its edge at 1400, so a monitor ending at 1080 is left
          // untrimmed.
          int64_t edge = int64_t(in.root_height) - s.bottom;
          if (edge < bottom) ubottom = std::min(ubottom, edge);
        }
      }
    } else if (in.workarea && in.workarea->width > 0 && in.workarea->height > 0) {
      const auto& wa = *in.workarea;
      int64_t wx0 = wa.x, wx1 = int64_t(wa.x) + wa.width - 1;
      int64_t wy0 = wa.y, wy1 = int64_t(wa.y) + wa.height;
      // The work area is one box over all monitors; it only trims the monitors it overlaps.
      if (ranges_overlap(wx0, wx1, mx0, mx1) && wy0 < bottom && wy1 > top) {
        utop = std::max(utop, wy0);
        ubottom = std::min(ubottom, wy1);
      }
    }
    // A panel taller than the monitor leaves no band, never an inverted one.
    utop = std::min(utop, bottom);
    // Runs after utop is capped at bottom, so raising ubottom to it cannot pass the monitor's
    // edge.
    ubottom = std::max(ubottom, utop);
    ScreenRect r;
    r.left = static_cast<float>((double(m.rect.x) - ox) / k);
    r.right = static_cast<float>((double(m.rect.x) + m.rect.width - ox) / k);
    r.top = static_cast<float>((double(top) - oy) / k);
    r.usable_top = static_cast<float>((double(utop) - oy) / k);
    r.usable_bottom = static_cast<float>((double(ubottom) - oy) / k);
    r.bottom = static_cast<float>((double(bottom) - oy) / k);
    out.push_back(r);
  }
  return out;
}

namespace {
// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// UTF-8 bytes can be.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::atomic<std::shared_ptr<const AppNames>>& app_names_in_use() {
  static std::atomic<std::shared_ptr<const AppNames>> names;
  return names;
}
}  // namespace

AppNames read_app_names(const std::vector<std::filesystem::path>& folders) {
  AppNames out;
  for (const auto& folder : folders) {
    std::error_code ec;
    // A folder that cannot be opened or read further just ends its own loop; the next one starts
    // with a fresh error code.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::filesystem::path& p = it->path();
      if (p.extension() != ".desktop") continue;
      std::ifstream in(p);
      std::string line, name, wm_class;
      bool main_group = false;
      while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '[') {
          main_group = line == "[Desktop Entry]";
          continue;
        }
        if (!main_group) continue;
        // The first plain name wins. Translated keys such as "Name[de]=" do not match, since a
        // bracket follows "Name".
        if (line.rfind("Name=", 0) == 0 && name.empty()) name = line.substr(5);
        if (line.rfind("StartupWMClass=", 0) == 0) wm_class = line.substr(15);
      }
      if (name.empty()) continue;
      // Keys are lower case and emplace keeps an existing one, so earlier folders take precedence
      // over later ones.
      out.by_class.emplace(lower(p.stem().string()), name);
      if (!wm_class.empty()) out.by_class.emplace(lower(wm_class), name);
    }
  }
  return out;
}

// The class is tried before the instance, lowered in the same way as the stored keys.
std::optional<std::string> app_name_for(const AppNames& names, const std::string& wm_class, const std::string& instance) {
  for (const std::string* key : {&wm_class, &instance}) {
    if (key->empty()) continue;
    auto it = names.by_class.find(lower(*key));
    if (it != names.by_class.end()) return it->second;
  }
  return std::nullopt;
}

// The swap is atomic: a reader that has already loaded the old table keeps it alive through its
// own shared pointer.
void use_app_names(std::shared_ptr<const AppNames> names) { app_names_in_use().store(std::move(names)); }

std::string owner_name_of(const XWindowRecord& w) {
  // The names come from the other program (its class, its desktop entry, its command): cut to a sane length.
  constexpr std::size_t kNameLimit = 200;
  if (auto names = app_names_in_use().load())
    if (auto name = app_name_for(*names, w.wm_class_class, w.wm_class_instance)) return base::shown_text(*name, kNameLimit);
  if (!w.wm_class_class.empty()) return base::shown_text(w.wm_class_class, kNameLimit);
  if (!w.wm_class_instance.empty()) return base::shown_text(w.wm_class_instance, kNameLimit);
  return base::shown_text(w.comm, kNameLimit);
}

// The frame's extents are added around the client area, with negative ones taken as 0. A client at
// x 1930, 800 wide, with 10 on each side, origin 1920 and scale 2, gives x 0 and width 410.
WindowInfo window_info_of(const XWindowRecord& w, PointF origin, float scale) {
  const double k = scale > 0 ? scale : 1.0;
  WindowInfo info;
  info.owner_name = owner_name_of(w);
  info.owner_pid = w.pid;
  info.window_id = w.id;
  info.leader = w.leader;
  info.wm_class = w.wm_class_class;
  const double l = std::max(0, w.extent_left), r = std::max(0, w.extent_right);
  const double t = std::max(0, w.extent_top), b = std::max(0, w.extent_bottom);
  info.x = static_cast<float>((double(w.client.x) - l - origin.x) / k);
  info.y = static_cast<float>((double(w.client.y) - t - origin.y) / k);
  info.width = static_cast<float>((double(w.client.width) + l + r) / k);
  info.height = static_cast<float>((double(w.client.height) + t + b) / k);
  return info;
}

// Keeps the front-to-back order of the windows that remain.
WindowList filter_windows(const std::vector<XWindowRecord>& front_to_back, int32_t own_pid, PointF origin,
                          float scale) {
  WindowList out;
  for (const auto& w : front_to_back) {
    if (!w.viewable || w.minimised || w.override_redirect) continue;
    if (w.type != XWindowType::normal && w.type != XWindowType::dialog) continue;
    // A pid of 0 is never matched against our own, so such windows stay in the list.
    if (w.pid != 0 && w.pid == own_pid) continue;
    WindowInfo info = window_info_of(w, origin, scale);
    out.push_back(std::move(info));
  }
  return out;
}

}  // namespace zeppik
