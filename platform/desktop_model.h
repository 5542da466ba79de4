#pragma once
// Plain records and functions between the X server's answers and the program's display and window lists.
// No X11 here: the X side fills these records, and tests fill them by hand.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace zeppik {

struct PixelRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PixelRect&) const = default;
};

// One monitor as XRandR reports it, in root-window pixels.
struct MonitorPixels {
  PixelRect rect;
  bool primary = false;
};

// A panel's reserved edges (_NET_WM_STRUT_PARTIAL, or _NET_WM_STRUT with full ranges), in root-window pixels.
struct Strut {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t left_start_y = 0, left_end_y = 0;
  int32_t right_start_y = 0, right_end_y = 0;
  int32_t top_start_x = 0, top_end_x = 0;
  int32_t bottom_start_x = 0, bottom_end_x = 0;
};

// A strut from the four-value _NET_WM_STRUT, reaching across the whole root window.
Strut full_strut(int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t root_width, int32_t root_height);

// The current desktop's rectangle of _NET_WORKAREA (four values a desktop) by _NET_CURRENT_DESKTOP's value; nothing
// when the list has no rectangle for that desktop.
std::optional<PixelRect> workarea_of(const std::vector<long>& workarea, const std::vector<long>& current_desktop);
// A panel's strut: from its twelve-value _NET_WM_STRUT_PARTIAL, else its four-value _NET_WM_STRUT; nothing when it
// has neither.
std::optional<Strut> strut_of(const std::vector<long>& partial, const std::vector<long>& simple, int32_t root_width,
                              int32_t root_height);

struct DisplayInputs {
  std::vector<MonitorPixels> monitors;  // XRandR order
  int32_t root_width = 0;
  int32_t root_height = 0;
  std::optional<PixelRect> workarea;  // _NET_WORKAREA of the current desktop
  std::vector<Strut> struts;          // of the panels (dock windows)
};

// The display list: primary first, then the others in XRandR order; points with the origin at the primary's
// top-left. The usable band of each display leaves out the panels: from the struts where any panel has one,
// else from the work area. Without monitors the whole root window is one display. Empty for an empty root. The
// pixels are divided by `scale`, the desktop's pixels per point.
std::vector<ScreenRect> screens_from_monitors(const DisplayInputs& in, float scale = 1);

// The root-window position of the primary display's top-left (the shared space's origin).
PointF primary_origin_of(const DisplayInputs& in);

enum class XWindowType { normal, dialog, utility, desktop, dock, other };

// One top-level window as read from the X server.
struct XWindowRecord {
  uint64_t id = 0;
  int32_t pid = 0;              // _NET_WM_PID; 0 when absent
  uint64_t leader = 0;          // WM_CLIENT_LEADER; 0 when absent
  std::string wm_class_class;   // second string of WM_CLASS
  std::string wm_class_instance;  // first string of WM_CLASS
  std::string comm;             // /proc/<pid>/comm, trimmed
  PixelRect client;             // the client area in root coordinates
  int32_t extent_left = 0, extent_right = 0, extent_top = 0, extent_bottom = 0;  // _NET_FRAME_EXTENTS
  bool viewable = true;         // mapped and all its ancestors mapped
  bool minimised = false;       // _NET_WM_STATE_HIDDEN or WM_STATE Iconic
  bool override_redirect = false;
  XWindowType type = XWindowType::normal;
};

// Applications' names from their desktop entries: the entry's Name= by its StartupWMClass= and by its file name
// (without ".desktop"), both compared in lower case.
struct AppNames {
  std::map<std::string, std::string> by_class;
  bool operator==(const AppNames&) const = default;
};
// Reads the desktop entries of these folders (their "applications" subfolders are given); an earlier folder wins.
AppNames read_app_names(const std::vector<std::filesystem::path>& folders);
// The name an entry gives this WM_CLASS (class first, then instance); nothing when none does.
std::optional<std::string> app_name_for(const AppNames& names, const std::string& wm_class, const std::string& instance);
// The names used by owner_name_of from now on (read once, off the interface thread).
void use_app_names(std::shared_ptr<const AppNames> names);

// The owner name: the desktop entry's name for its WM_CLASS, else the WM_CLASS class, else its instance, else the
// process's command name.
std::string owner_name_of(const XWindowRecord& w);

// The window list: records given front to back; keeps viewable, not minimised, normal or dialog windows of other
// processes; frames include the decorations and are shifted into the shared space by `origin` (root pixels), then
// divided by `scale` (pixels per point).
// The list entry of a record: its owner name and identity, its frame with the decorations, in the shared space.
WindowInfo window_info_of(const XWindowRecord& w, PointF origin, float scale = 1);
WindowList filter_windows(const std::vector<XWindowRecord>& front_to_back, int32_t own_pid, PointF origin = {},
                          float scale = 1);

}  // namespace zeppik
