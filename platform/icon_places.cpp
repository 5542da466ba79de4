/*
 * Finds where the desktop's file icons stand and moves one along a timed path, through xfdesktop's
 * position file or through a file attribute set with gio for GNOME's extension. read_icon_places
 * and move_icon_place choose the side by the desktop's names. Reading turns saved cells or pixels
 * into points; moving turns points back into pixels, then into a free cell or an "x,y" text.
 * Showing a change on Xfce costs a rebuild of the icon view, so that side checks a budget first
 * and spends from it at each change. xfdesktop_run and the two rebuild functions tie that count to
 * one xfdesktop process.
 */
#include "platform/icon_places.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

#include "platform/mathx.h"

namespace zeppik {

namespace fs = std::filesystem;

namespace {

// Used both to ask gio for a place and to set one, and also to recognise the line in gio's answer.
constexpr std::string_view kGioAttribute = "metadata::nautilus-icon-position";
constexpr std::string_view kStyle = "/desktop-icons/style";
constexpr std::string_view kIconSize = "/desktop-icons/icon-size";
const std::vector<std::string> kDingIds = {"ding@rastersoft.com", "desktop-icons@csoriano"};

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Zero is allowed because rows and columns count from 0. The whole text must be digits once
// trimmed: " 12 " gives 12, while "12px", "-1" and an empty text give nothing.
std::optional<int> whole_number(std::string_view s) {
  s = trimmed(s);
  int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}

// The views point into `text`, which must outlive them. "a\n\nb\n" gives "a", "" and "b": blank
// lines are kept, so line numbers stay right, and a final line feed adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = text.find('\n', from);
    out.push_back(text.substr(from, nl == std::string_view::npos ? std::string_view::npos : nl - from));
    from = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  return out;
}

// One line of an rc file: a group header, a key and its value, or nothing (blank or comment).
struct RcLine {
  enum Kind { none, group, key } kind = none;
  std::string_view name, value;
};

// Nothing means a malformed line, while a blank or comment line comes back as kind none. "row = 3"
// gives the name "row" and the value "3", split at the first equals sign. The views point into
// `raw`.
std::optional<RcLine> rc_line(std::string_view raw) {
  const std::string_view l = trimmed(raw);
  if (l.empty() || l.front() == '#') return RcLine{};
  if (l.front() == '[') {
    if (l.back() != ']' || l.size() < 3) return std::nullopt;
    return RcLine{RcLine::group, l.substr(1, l.size() - 2), {}};
  }
  const std::size_t eq = l.find('=');
  if (eq == std::string_view::npos || eq == 0) return std::nullopt;
  return RcLine{RcLine::key, trimmed(l.substr(0, eq)), trimmed(l.substr(eq + 1))};
}

Result<std::string> read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  if (!f) return err("can't read " + p.string());
  std::ostringstream s;
  // For an empty file this sets only the string stream's fail state, which is not tested, so an
  // empty file reads as an empty text.
  s << f.rdbuf();
  if (f.bad()) return err("can't read " + p.string());
  return s.str();
}

// Written beside the file and renamed over it, so a reader never sees half of it.
Result<void> write_file(const fs::path& p, const std::string& text) {
  const fs::path tmp = p.string() + ".zeppik-new";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return err("can't write " + tmp.string());
    f << text;
    // Flushing before the test brings a write error such as a full disk to light here; one met in
    // the stream's destructor would go unseen.
    f.flush();
    if (!f) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return err("can't write " + tmp.string());
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return err("can't replace " + p.string() + ": " + ec.message());
  }
  return {};
}

// With the origin at 50 and a scale of 2, pixel 250 becomes point 100. A scale of 0 or less counts
// as 1, which avoids a division by zero.
PointF to_points(const PixelSpace& s, PointF px) {
  const float k = s.scale > 0 ? s.scale : 1;
  return {(px.x - s.origin.x) / k, (px.y - s.origin.y) / k};
}

// The inverse of to_points, with the same rule for the scale: point 100 goes back to 100 * 2 + 50
// = 250.
PointF to_pixels(const PixelSpace& s, PointF pt) {
  const float k = s.scale > 0 ? s.scale : 1;
  return {pt.x * k + s.origin.x, pt.y * k + s.origin.y};
}

Result<fs::path> desktop_folder(const IconDesktop& d) {
  Result<std::string> dir = d.run({"xdg-user-dir", "DESKTOP"});
  if (!dir) return err("no desktop folder: " + dir.error());
  // An empty folder would turn every path built from it into one relative to the working
  // directory, so it counts as a failure.
  if (dir->empty()) return err("no desktop folder");
  return fs::path(*dir);
}

// The desktop folder's files, by name, hidden ones left out.
Result<std::vector<std::string>> desktop_files(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return err("can't list " + dir.string() + ": " + ec.message());
  std::vector<std::string> out;
  for (const auto& e : it) {
    const std::string name = e.path().filename().string();
    if (!name.empty() && name.front() != '.') out.push_back(name);
  }
  // A directory lists its entries in no set order; sorting makes the result the same from one call
  // to the next.
  std::sort(out.begin(), out.end());
  return out;
}

// Sleeps through a path: calls `at` with each point when its time comes.
template <typename F>
Result<void> walk_path(const IconDesktop& d, const IconPath& path, double step_seconds, double pause_seconds, F&& at) {
  using Clock = std::chrono::steady_clock;
  // The schedule is kept as absolute times, so time spent inside `at` does not add up over the
  // path. With steps of 0.5 s and pauses of 2 s, the path A, B, pause, C calls A at 0, B at 0.5
  // and C at 3 seconds.
  auto t = Clock::now();
  const auto secs = [](double s) {
    // A negative duration counts as zero, so the schedule never runs backwards.
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::max(0.0, s)));
  };
  for (const auto& step : path) {
    if (!step) {
      t += secs(pause_seconds);
      continue;
    }
    d.sleep_until(t);
    // The first error ends the walk, and the points after it are not visited.
    if (auto r = at(*step); !r) return r;
    t += secs(step_seconds);
  }
  return {};
}

// ---- xfdesktop ----

struct XfceFile {
  fs::path path;  // the file itself, not the link to it
  // The icon area in pixels, taken from the file's name.
  int width = 0, height = 0;
};

// The position file xfdesktop uses now: the one "icons.screen.latest.rc" links to, else the newest of screen 0.
Result<XfceFile> xfce_file(const fs::path& config_home) {
  const fs::path dir = config_home / "xfce4" / "desktop";
  std::error_code ec;
  fs::path target;
  const fs::path latest = dir / "icons.screen.latest.rc";
  if (fs::is_symlink(latest, ec)) {
    // The link is resolved because write_file renames over the path it gets: given the link, it
    // would replace the link and leave the real file unchanged. A relative target is meant from
    // the link's own folder.
    target = fs::read_symlink(latest, ec);
    if (!ec && target.is_relative()) target = dir / target;
  }
  // Also reached when the link leads to a file that is gone; the folder is then searched as if
  // there were no link.
  if (target.empty() || !fs::exists(target, ec)) {
    target.clear();
    fs::file_time_type newest{};
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      // This passes over the "latest" link as well, since its name carries no size.
      if (!xfce_area_from_file_name(name)) continue;
      const auto when = e.last_write_time(ec);
      if (target.empty() || when > newest) target = e.path(), newest = when;
    }
  }
  if (target.empty()) return err("xfdesktop has saved no icon places yet (nothing in " + dir.string() + ")");
  // A linked file must fit the name pattern too, because the grid can't be worked out without the
  // size in it.
  const auto area = xfce_area_from_file_name(target.filename().string());
  if (!area) return err("not an icon position file: " + target.string());
  return XfceFile{target, area->first, area->second};
}

// The icon style as kept: "2" (file icons) or "unset" (never changed, which shows file icons too).
Result<std::string> xfce_style(const IconToolRunner& run) {
  Result<std::string> r = run({"xfconf-query", "-c", "xfce4-desktop", "-p", std::string(kStyle)});
  if (!r) {
    // xfconf reports a property that was never stored as an error, so this one failure is an
    // answer and the others are real errors.
    if (r.error().find("does not exist") != std::string::npos) return std::string("unset");
    return err("xfconf-query: " + r.error());
  }
  if (*r != "2") return err("xfdesktop shows no file icons (icon style " + *r + ")");
  return *r;
}

// Any failure, and a size outside 8 to 512, falls back to 48, so the grid gets a usable size.
int xfce_icon_size(const IconToolRunner& run) {
  Result<std::string> r = run({"xfconf-query", "-c", "xfce4-desktop", "-p", std::string(kIconSize)});
  if (r)
    if (auto v = whole_number(*r); v && *v >= 8 && *v <= 512) return *v;
  return 48;
}

XfceGrid xfce_grid_of(const IconDesktop& d, const XfceFile& f) {
  // The margin moves only the grid's origin; the width and height come from the position file's
  // name as they are.
  constexpr float kMargin = 8;
  return xfce_grid({d.workarea.x + kMargin, d.workarea.y + kMargin}, f.width, f.height, xfce_icon_size(d.run));
}

// What xfdesktop shows now: its icon style, the desktop folder, the position file and the places in it.
struct XfceState {
  std::string style;
  fs::path dir;
  XfceFile file;
  std::vector<XfcePlace> places;
};

// Gathers everything before anything is changed, and the first part that fails ends it with that
// part's error. Both reading and moving start from this.
Result<XfceState> xfce_state(const IconDesktop& d) {
  XfceState st;
  auto style = xfce_style(d.run);
  if (!style) return Error{style.error()};
  st.style = *style;
  auto dir = desktop_folder(d);
  if (!dir) return Error{dir.error()};
  st.dir = *dir;
  auto file = xfce_file(d.config_home);
  if (!file) return Error{file.error()};
  st.file = *file;
  auto text = read_file(file->path);
  if (!text) return Error{text.error()};
  auto places = parse_xfce_places(*text);
  if (!places) return err(file->path.string() + ": " + places.error());
  st.places = std::move(*places);
  return st;
}

Result<DesktopIconList> read_xfce(const IconDesktop& d) {
  // Two is the least that can take an icon to another cell and back again, as each change of cell
  // spends one.
  if (d.xfce_rebuilds_left() < 2)
    return not_available("xfdesktop has too few rebuilds of its icon view left to move an icon");
  auto st = xfce_state(d);
  if (!st) return Error{st.error()};
  auto files = desktop_files(st->dir);
  if (!files) return Error{files.error()};
  const XfceGrid g = xfce_grid_of(d, st->file);
  DesktopIconList out;
  for (const std::string& name : *files) {
    // A place's group name is the file's full path, such as "/home/u/Desktop/a.txt", so the folder
    // is joined on before comparing.
    const std::string group = (st->dir / name).string();
    for (const XfcePlace& p : st->places) {
      if (p.group != group) continue;
      const PointF at = to_points(d.space, xfce_cell_centre(g, p.row, p.col));
      // Icons left of or above the shared origin are left out of the list.
      if (at.x >= 0 && at.y >= 0) out.push_back({name, at.x, at.y});
      break;
    }
  }
  return out;
}

// xfdesktop rereads the position file when it builds its icon view again, which a change of the icon style does.
Result<void> xfce_refresh(const IconDesktop& d, const std::string& style) {
  const std::vector<std::string> base = {"xfconf-query", "-c", "xfce4-desktop", "-p", std::string(kStyle)};
  std::vector<std::string> off = base, back = base;
  // Style 0 goes first because writing the style that is already set would be no change. The kept
  // style then brings the icons back, or -r removes the property where it was unset.
  off.insert(off.end(), {"-n", "-t", "int", "-s", "0"});
  if (style == "unset")
    back.push_back("-r");
  else
    back.insert(back.end(), {"-n", "-t", "int", "-s", style});
  if (auto r = d.run(off); !r) return err("xfconf-query: " + r.error());
  if (auto r = d.run(back); !r) return err("xfconf-query: " + r.error());
  return {};
}

// The file is read afresh each time, so the new text differs from what it holds at that moment
// only in this icon's row and column. The write comes before the refresh because the rebuild reads
// the places from the file.
Result<void> xfce_set(const IconDesktop& d, const XfceFile& f, const std::string& group, int row, int col,
                      const std::string& style) {
  auto text = read_file(f.path);
  if (!text) return Error{text.error()};
  auto next = with_xfce_place(*text, group, row, col);
  if (!next) return err(f.path.string() + ": " + next.error());
  if (auto w = write_file(f.path, *next); !w) return w;
  return xfce_refresh(d, style);
}

// The free cell nearest the pixel (the icon's own cell counts as free).
std::optional<std::pair<int, int>> free_cell_near(const XfceGrid& g, PointF px,
                                                  const std::set<std::pair<int, int>>& taken) {
  // The usual case needs no search. Otherwise all cells are compared by the distance of their
  // centres; on a tie the first by row, then by column, wins. Nothing comes back only when every
  // cell is taken.
  const std::pair<int, int> nearest = xfce_nearest_cell(g, px);
  if (!taken.count(nearest)) return nearest;
  std::optional<std::pair<int, int>> best;
  float best_d = 0;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      if (taken.count({r, c})) continue;
      const PointF at = xfce_cell_centre(g, r, c);
      const float d = std::hypot(at.x - px.x, at.y - px.y);
      if (!best || d < best_d) best = std::pair{r, c}, best_d = d;
    }
  return best;
}

Result<void> move_xfce(const IconDesktop& d, const DesktopIcon& icon, const IconPath& path, double step_seconds,
                       double pause_seconds) {
  auto st = xfce_state(d);
  if (!st) return Error{st.error()};
  const std::string& style = st->style;
  const fs::path& dir = st->dir;
  const XfceFile& file = st->file;
  const std::string group = (dir / icon.name).string();
  std::optional<XfcePlace> was;
  std::set<std::pair<int, int>> taken;
  // The icon's own cell stays out of `taken`, so the path may end where it began.
  for (const XfcePlace& p : st->places) {
    if (p.group == group)
      was = p;
    else
      taken.insert({p.row, p.col});
  }
  std::error_code ec;
  // Without a saved place there is no cell to put the icon back to, so this counts as gone just
  // like a missing file.
  if (!was || !fs::exists(dir / icon.name, ec)) return err("That icon's gone.");
  // Each rebuild shows every icon again, so the icon goes only where the path rests: the point before each pause
  // and the last point.
  std::vector<bool> rests(path.size(), false);
  int needed = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (!path[i]) continue;
    std::size_t next = i + 1;
    // For the path A, B, pause, C the next entry after B is a pause and C is the last, so B and C
    // are rests and `needed` is 2.
    if (next == path.size() || !path[next]) rests[i] = true, ++needed;
  }
  // The whole path is checked before the first change, so the walk does not run short half way.
  // `needed` is an upper bound: a rest in the cell the icon already has spends nothing.
  if (d.xfce_rebuilds_left() < needed)
    return not_available("xfdesktop has too few rebuilds of its icon view left to move an icon");
  const XfceGrid g = xfce_grid_of(d, file);
  std::pair<int, int> now{was->row, was->col};
  bool touched = false;
  // Counts along the path beside walk_path, which passes on only the points; skipping the pauses
  // in the callback keeps this index on the same entry.
  std::size_t i = 0;
  Result<void> walked = walk_path(d, path, step_seconds, pause_seconds, [&](PointF pt) -> Result<void> {
    while (i < path.size() && !path[i]) ++i;
    const bool rest = i < path.size() && rests[i];
    ++i;
    if (!rest) return {};
    const auto cell = free_cell_near(g, to_pixels(d.space, pt), taken);
    if (!cell || *cell == now) return {};
    // Set before the attempt, so a change that fails half way is also undone below.
    touched = true;
    // Spent before the tools run, so a rebuild is counted even when a later step of it reports an
    // error.
    d.spend_xfce_rebuild();
    if (auto r = xfce_set(d, file, group, cell->first, cell->second, style); !r) return r;
    // Moved on only after success, as it decides whether the next rest needs a change at all.
    now = *cell;
    return {};
  });
  // A failure part way leaves the icon where it was (the file may hold the new cell although the desktop failed).
  if (!walked && touched) {
    d.spend_xfce_rebuild();
    (void)xfce_set(d, file, group, was->row, was->col, style);
  }
  // The walk's own error is returned, whatever came of putting the icon back.
  return walked;
}

// ---- the GNOME desktop icons extension ----

bool ding_enabled(const IconDesktop& d) {
  // A tool that fails or is missing counts as the extension being off.
  Result<std::string> r = d.run({"gnome-extensions", "list", "--enabled"});
  if (!r) return false;
  for (std::string_view line : lines_of(*r))
    if (std::find(kDingIds.begin(), kDingIds.end(), std::string(trimmed(line))) != kDingIds.end()) return true;
  return false;
}

// Has three outcomes: an error when gio fails, an empty optional when the file has no saved place,
// and otherwise the text after the colon, trimmed.
Result<std::optional<std::string>> gio_position_text(const IconDesktop& d, const fs::path& file) {
  Result<std::string> r = d.run({"gio", "info", "-a", std::string(kGioAttribute), file.string()});
  if (!r) return err("gio: " + r.error());
  for (std::string_view line : lines_of(*r)) {
    const std::string_view l = trimmed(line);
    // The colon must follow at once, so a longer attribute name that begins the same way does not
    // match.
    if (l.substr(0, kGioAttribute.size()) == kGioAttribute && l.size() > kGioAttribute.size() &&
        l[kGioAttribute.size()] == ':')
      return std::optional<std::string>(std::string(trimmed(l.substr(kGioAttribute.size() + 1))));
  }
  return std::optional<std::string>();
}

Result<DesktopIconList> read_gnome(const IconDesktop& d) {
  // With this setting on, the list is refused with "sorted". If the setting can't be read, the
  // reading goes on.
  Result<std::string> arranged = d.run({"gsettings", "get", "org.gnome.shell.extensions.ding", "keep-arranged"});
  if (arranged && *arranged == "true") return err("sorted");
  auto dir = desktop_folder(d);
  if (!dir) return Error{dir.error()};
  auto files = desktop_files(*dir);
  if (!files) return Error{files.error()};
  DesktopIconList out;
  for (const std::string& name : *files) {
    auto text = gio_position_text(d, *dir / name);
    if (!text) return Error{text.error()};
    // A file with no saved place, or with one that can't be parsed, is left out, while a failing
    // gio ends the whole reading.
    if (!*text) continue;
    // The parser expects gio's full line, so the attribute's name is put back in front of the
    // value.
    const auto px = parse_gio_icon_position(std::string(kGioAttribute) + ": " + **text);
    if (!px) continue;
    const PointF at = to_points(d.space, *px);
    if (at.x >= 0 && at.y >= 0) out.push_back({name, at.x, at.y});
  }
  return out;
}

// Rounds to whole pixels, so 100.6 and 20.2 give "101,20", the form parse_gio_icon_position reads.
std::string gio_point_text(PointF px) {
  return std::to_string(sat_cast<int32_t>(std::round(px.x))) + "," + std::to_string(sat_cast<int32_t>(std::round(px.y)));
}

Result<void> move_gnome(const IconDesktop& d, const DesktopIcon& icon, const IconPath& path, double step_seconds,
                        double pause_seconds) {
  auto dir = desktop_folder(d);
  if (!dir) return Error{dir.error()};
  const fs::path file = *dir / icon.name;
  auto was = gio_position_text(d, file);
  if (!was) return Error{was.error()};
  std::error_code ec;
  if (!*was || !fs::exists(file, ec)) return err("That icon's gone.");
  const auto set = [&](const std::string& value) -> Result<void> {
    if (auto r = d.run({"gio", "set", file.string(), std::string(kGioAttribute), value}); !r)
      return err("gio: " + r.error());
    return {};
  };
  bool moved = false;
  // Unlike on Xfce, each point of the path is written, not only the rests, as nothing is spent
  // here.
  Result<void> walked = walk_path(d, path, step_seconds, pause_seconds, [&](PointF pt) -> Result<void> {
    if (auto r = set(gio_point_text(to_pixels(d.space, pt))); !r) return r;
    moved = true;
    return {};
  });
  // The path ends where it began; the saved text goes back as it was, so nothing drifts by rounding.
  if (moved) {
    // A failure to restore is reported only when the walk itself went well; otherwise the walk's
    // earlier error is the one returned.
    if (auto r = set(**was); !r && walked) return r;
  }
  return walked;
}

bool names(const std::vector<DesktopKind>& kinds, DesktopKind k) {
  return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

}  // namespace

// For 48-pixel icons on 1920 by 1080, the cell is trunc(103.2) + 2 = 105, which gives 18 columns
// and 10 rows. The steps are 1920 / 18 - 2 = 104.67 across and 1080 / 10 - 2 = 106 down, and the
// first centre lies 62 right and 40 below the area's corner.
XfceGrid xfce_grid(PointF area, int width, int height, int icon_size) {
  // Measured on xfdesktop 4.18: a cell is 1.9 icons wide plus padding, the cells fill the area evenly, and the
  // icon's centre sits a fixed way into its cell.
  const float k = icon_size / 48.0f;
  const float cell = std::trunc(1.9f * icon_size + 12) + 2;
  // At least one column and one row, even for an area smaller than a cell; the divisions below
  // rely on that.
  const int cols = std::max(1, static_cast<int>(std::floor(std::max(0, width) / cell)));
  const int rows = std::max(1, static_cast<int>(std::floor(std::max(0, height) / cell)));
  XfceGrid g;
  g.cols = cols;
  g.rows = rows;
  g.step_x = static_cast<float>(width) / cols - 2;
  g.step_y = static_cast<float>(height) / rows - 2;
  // The offsets grow with the icon: at 24 pixels k is 0.5, which gives 31 and 20.
  g.left = area.x + 62 * k;
  g.top = area.y + 40 * k;
  return g;
}

PointF xfce_cell_centre(const XfceGrid& g, int row, int col) {
  return {g.left + col * g.step_x, g.top + row * g.step_y};
}

// Returns the row first, then the column. With a step of 104.67, a pixel 250 right of the first
// centre gives 2.39, so column 2. Pixels outside the grid go to the edge cell, and a step that
// isn't positive or a value that isn't finite gives 0.
std::pair<int, int> xfce_nearest_cell(const XfceGrid& g, PointF px) {
  const auto pick = [](float v, float step, int n) {
    if (!(step > 0) || !std::isfinite(v)) return 0;
    return std::clamp(static_cast<int>(std::lround(v / step)), 0, std::max(0, n - 1));
  };
  return {pick(px.y - g.top, g.step_y, g.rows), pick(px.x - g.left, g.step_x, g.cols)};
}

// One malformed line, row or column fails the whole text, with its line number counted from 1.
// Other keys are ignored, as is a row or column before the first group; a repeated key takes its
// last value.
Result<std::vector<XfcePlace>> parse_xfce_places(std::string_view text) {
  std::vector<XfcePlace> out;
  std::optional<std::string> group;
  std::optional<int> row, col;
  // Stores the group just ended, but only if it had both a row and a column, and clears all three
  // so that nothing carries over into the next one.
  const auto close = [&] {
    if (group && row && col) out.push_back({*group, *row, *col});
    group.reset(), row.reset(), col.reset();
  };
  int n = 0;
  for (std::string_view raw : lines_of(text)) {
    ++n;
    const auto l = rc_line(raw);
    if (!l) return err("unreadable line " + std::to_string(n));
    if (l->kind == RcLine::group) {
      close();
      group = std::string(l->name);
    } else if (l->kind == RcLine::key && group && (l->name == "row" || l->name == "col")) {
      const auto v = whole_number(l->value);
      if (!v) return err("unreadable " + std::string(l->name) + " on line " + std::to_string(n));
      (l->name == "row" ? row : col) = *v;
    }
  }
  // The last group has no header after it to close it.
  close();
  return out;
}

Result<std::string> with_xfce_place(std::string_view text, std::string_view group, int row, int col) {
  // Parsing first makes sure that each line is readable, which the loop below relies on when it
  // uses rc_line's result untested.
  if (auto ok = parse_xfce_places(text); !ok) return Error{ok.error()};
  const std::vector<std::string_view> lines = lines_of(text);
  std::optional<std::size_t> header;
  std::optional<std::size_t> row_at, col_at;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto l = rc_line(lines[i]);
    if (l->kind == RcLine::group) {
      // The next header ends the wanted group, so the row and column of another icon are not
      // touched.
      if (header) break;
      if (l->name == group) header = i;
    } else if (header && l->kind == RcLine::key) {
      if (l->name == "row") row_at = i;
      if (l->name == "col") col_at = i;
    }
  }
  if (!header) return err("no place for " + std::string(group));
  // Lines keep their own endings: each but perhaps the last ended with a line feed.
  std::vector<std::string> out(lines.begin(), lines.end());
  const std::string row_line = "row=" + std::to_string(row), col_line = "col=" + std::to_string(col);
  // Lines are split at the line feed only, so in a file with CR LF endings they still carry the
  // CR, and a replaced line gets it back.
  const auto keep_cr = [&](std::size_t i, std::string s) {
    return !lines[i].empty() && lines[i].back() == '\r' ? s + "\r" : s;
  };
  std::vector<std::string> added;
  if (row_at) out[*row_at] = keep_cr(*row_at, row_line); else added.push_back(row_line);
  if (col_at) out[*col_at] = keep_cr(*col_at, col_line); else added.push_back(col_line);
  // Inserted only after the replacements, because new lines under the header would shift the
  // indices in row_at and col_at.
  out.insert(out.begin() + static_cast<std::ptrdiff_t>(*header + 1), added.begin(), added.end());
  std::string joined;
  for (std::size_t i = 0; i < out.size(); ++i) {
    joined += out[i];
    // The last line gets a line feed only if the text ended with one.
    if (i + 1 < out.size() || (!text.empty() && text.back() == '\n')) joined += '\n';
  }
  return joined;
}

// "icons.screen0-1904x1032.rc" gives 1904 and 1032. The length test comes first, so that the head
// and the tail can't overlap and something is left between them.
std::optional<std::pair<int, int>> xfce_area_from_file_name(std::string_view name) {
  constexpr std::string_view head = "icons.screen0-", tail = ".rc";
  if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
      name.substr(name.size() - tail.size()) != tail)
    return std::nullopt;
  const std::string_view size = name.substr(head.size(), name.size() - head.size() - tail.size());
  const std::size_t x = size.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto w = whole_number(size.substr(0, x)), h = whole_number(size.substr(x + 1));
  // whole_number accepts 0 and trims spaces, so a zero side and a space in the width are refused
  // here.
  if (!w || !h || *w == 0 || *h == 0 || size.substr(0, x).find(' ') != std::string_view::npos) return std::nullopt;
  return std::pair<int, int>{*w, *h};
}

// The first line that carries the attribute decides: "-20, 35" after the colon gives (-20, 35),
// and a value that can't be read gives nothing without looking further. Negative numbers are
// allowed, unlike in whole_number.
std::optional<PointF> parse_gio_icon_position(std::string_view gio_info) {
  for (std::string_view line : lines_of(gio_info)) {
    const std::string_view l = trimmed(line);
    if (l.substr(0, kGioAttribute.size()) != kGioAttribute || l.size() <= kGioAttribute.size() ||
        l[kGioAttribute.size()] != ':')
      continue;
    const std::string_view v = trimmed(l.substr(kGioAttribute.size() + 1));
    const std::size_t comma = v.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view xs = trimmed(v.substr(0, comma)), ys = trimmed(v.substr(comma + 1));
    int x = 0, y = 0;
    auto [xe, xc] = std::from_chars(xs.data(), xs.data() + xs.size(), x);
    auto [ye, yc] = std::from_chars(ys.data(), ys.data() + ys.size(), y);
    if (xs.empty() || ys.empty() || xc != std::errc() || yc != std::errc() || xe != xs.data() + xs.size() ||
        ye != ys.data() + ys.size())
      return std::nullopt;
    return PointF{static_cast<float>(x), static_cast<float>(y)};
  }
  return std::nullopt;
}

// Names one run of xfdesktop by its process id and start time, such as "4321 98765". A restarted
// xfdesktop, or another process given the same id, therefore has a different text. Only a process
// of this user counts.
std::optional<std::string> xfdesktop_run(const fs::path& proc, unsigned uid) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(proc, ec)) {
    const std::string pid = e.path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    auto comm = read_file(e.path() / "comm");
    if (!comm || (*comm != "xfdesktop\n" && *comm != "xfdesktop")) continue;
    struct stat info {};
    if (::stat(e.path().c_str(), &info) != 0 || info.st_uid != uid) continue;
    auto stat_text = read_file(e.path() / "stat");
    if (!stat_text) continue;
    // The fields after the command's closing parenthesis: state is the 3rd field, the start time the 22nd.
    const std::size_t close = stat_text->rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat_text->substr(close + 1));
    std::string field;
    for (int n = 3; n <= 22 && rest >> field; ++n)
      if (n == 22) return pid + " " + field;
  }
  return std::nullopt;
}

// A file reading "4321 98765 3" splits at its last space into the run "4321 98765" and the count
// 3. A file that is missing, unreadable or from another run counts as 0, so a new xfdesktop starts
// afresh.
int xfce_rebuilds_spent(const fs::path& file, const std::string& run) {
  auto text = read_file(file);
  if (!text) return 0;
  const std::size_t space = text->rfind(' ');
  if (space == std::string::npos || text->substr(0, space) != run) return 0;
  return whole_number(trimmed(std::string_view(*text).substr(space + 1, text->find('\n', space) - space - 1)))
      .value_or(0);
}

// The first note of a new run replaces the old run's line with a count of 1.
Result<void> note_xfce_rebuild(const fs::path& file, const std::string& run) {
  return write_file(file, run + " " + std::to_string(xfce_rebuilds_spent(file, run) + 1) + "\n");
}

// Xfce is tried first, and GNOME counts only with its icons extension enabled, since otherwise no
// icons are shown by it.
Result<DesktopIconList> read_icon_places(const IconDesktop& d) {
  const std::vector<DesktopKind> kinds = desktops_named(d.current_desktop);
  if (names(kinds, DesktopKind::xfce)) return read_xfce(d);
  if (names(kinds, DesktopKind::gnome) && ding_enabled(d)) return read_gnome(d);
  if (names(kinds, DesktopKind::pcmanfm))
    return not_available("PCManFM reads its icons' places only when its desktop starts, so they can't be moved");
  return not_available("no desktop icons a program can move on this desktop");
}

Result<void> move_icon_place(const IconDesktop& d, const DesktopIcon& icon, const IconPath& path, double step_seconds,
                             double pause_seconds) {
  const std::vector<DesktopKind> kinds = desktops_named(d.current_desktop);
  // The name is joined to the desktop folder, where an absolute one would replace the folder and
  // ".." would leave it, so only a plain entry name is accepted.
  if (icon.name.empty() || icon.name.find('/') != std::string::npos || icon.name == "." || icon.name == "..")
    return err("That icon's gone.");
  if (names(kinds, DesktopKind::xfce)) return move_xfce(d, icon, path, step_seconds, pause_seconds);
  if (names(kinds, DesktopKind::gnome) && ding_enabled(d)) return move_gnome(d, icon, path, step_seconds, pause_seconds);
  return not_available("no desktop icons a program can move on this desktop");
}

}  // namespace zeppik
