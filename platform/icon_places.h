#pragma once
// The desktop icons' places on the Linux desktops that keep them where another program can change them:
// xfdesktop's icon position file (rows and columns of its grid, reread when its icon view is built again) and the
// GNOME desktop icons extension's file attribute metadata::nautilus-icon-position (pixels). The icons are the
// files of the desktop folder (xdg-user-dir DESKTOP); their names are the files' names.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/desktop_icons.h"
#include "platform/platform.h"

namespace zeppik {

// Root-window pixels to the shared space's points: point = (pixel - origin) / scale.
struct PixelSpace {
  PointF origin;
  float scale = 1;
};

// xfdesktop's grid: the root pixel of the first cell's icon centre and the distance between cells' centres.
struct XfceGrid {
  float left = 0, top = 0;
  float step_x = 0, step_y = 0;
  int rows = 0, cols = 0;
};
// The grid over an icon area of `width` x `height` pixels (the size in the position file's name) whose top-left
// is `area` (the work area's top-left plus xfdesktop's margin), for icons of `icon_size` pixels.
XfceGrid xfce_grid(PointF area, int width, int height, int icon_size);
PointF xfce_cell_centre(const XfceGrid& g, int row, int col);
// The cell whose centre is nearest the pixel, within the grid.
std::pair<int, int> xfce_nearest_cell(const XfceGrid& g, PointF pixel);

// One icon's place in xfdesktop's position file: its group (the file's full path) and its cell.
struct XfcePlace {
  std::string group;
  int row = 0, col = 0;
  bool operator==(const XfcePlace&) const = default;
};
// The groups that hold a row and a column. A line that is neither blank, a comment, a [group] nor key=value, or a
// row or column that is not a whole number 0 or more, makes the whole text unreadable (the error names the line).
Result<std::vector<XfcePlace>> parse_xfce_places(std::string_view text);
// The text with the group's row and column set; every other line stays as it was. An error when the group is
// not there or the text does not read.
Result<std::string> with_xfce_place(std::string_view text, std::string_view group, int row, int col);
// The icon area's size from a position file's name ("icons.screen0-1008x752.rc").
std::optional<std::pair<int, int>> xfce_area_from_file_name(std::string_view name);

// The GNOME extension's saved place ("x,y" in pixels) in the answer of `gio info -a <attribute>`.
std::optional<PointF> parse_gio_icon_position(std::string_view gio_info);

// What reading and moving the icons need from the system.
struct IconDesktop {
  IconToolRunner run;                      // the desktop's tools, each to its end
  std::filesystem::path config_home;       // $XDG_CONFIG_HOME, else ~/.config
  std::string current_desktop;             // $XDG_CURRENT_DESKTOP
  PixelSpace space;                        // the shared space of the display the desktop draws on
  PointF workarea;                         // the work area's top-left (root pixels)
  std::function<void(std::chrono::steady_clock::time_point)> sleep_until;
  // xfdesktop 4.18 draws no icons any more once its icon view has been built again five times in one run, so
  // the rebuilds this program asks of the running xfdesktop are counted: how many are left, and one spent.
  std::function<int()> xfce_rebuilds_left;
  std::function<void()> spend_xfce_rebuild;
};

// The running xfdesktop of user `uid` in a /proc tree, named by its process id and start time ("1234 98765"), so a
// later run with the same process id is told apart; nothing when none runs.
std::optional<std::string> xfdesktop_run(const std::filesystem::path& proc, unsigned uid);

// The rebuilds asked of an xfdesktop run, kept in a small file ("<run> <count>") so that a program started again
// still knows them: 0 when the file is missing, unreadable or names another run.
int xfce_rebuilds_spent(const std::filesystem::path& file, const std::string& run);
// One more rebuild asked of the run; the file then names that run only.
Result<void> note_xfce_rebuild(const std::filesystem::path& file, const std::string& run);

// The rebuilds of its icon view that one xfdesktop run takes before it stops drawing icons, less the one at start.
inline constexpr int kXfceRebuilds = 4;

// The desktop folder's icons with their places (points of the shared space); icons without a saved place are left
// out. "sorted" when the desktop keeps its icons arranged; not_available where no desktop here keeps places a
// program can change, and on an xfdesktop that has too few rebuilds left for a move there and back.
Result<DesktopIconList> read_icon_places(const IconDesktop& d);
// Moves the icon along the path, one point every `step_seconds` and `pause_seconds` at a pause, as the desktop
// can show it: xfdesktop only to the cell where the path pauses and to the cell where it ends (the free cell
// nearest each), the GNOME extension point by point. "That icon's gone." when the icon no longer has a place; after any other failure the icon is
// put back where it was.
Result<void> move_icon_place(const IconDesktop& d, const DesktopIcon& icon, const IconPath& path, double step_seconds,
                             double pause_seconds);

}  // namespace zeppik
