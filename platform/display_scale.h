#pragma once
// How many pixels make one point on this desktop. The desktops say it in their own ways: the X resource Xft.dpi
// (96 is one pixel a point), GDK_SCALE and QT_SCALE_FACTOR in the environment where the user set one, and, when
// nothing says it, the monitor's size in millimetres is a hint.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik {

struct ScaleInputs {
  std::optional<std::string> gdk_scale;        // the environment's GDK_SCALE, when set
  std::optional<std::string> qt_scale_factor;  // the environment's QT_SCALE_FACTOR, when set
  std::optional<std::string> resources;        // the root window's RESOURCE_MANAGER text, when it has one
  // The monitor the decision is for: its size in pixels and in millimetres (0 when the monitor does not tell).
  int32_t width_px = 0, height_px = 0;
  int32_t width_mm = 0, height_mm = 0;
};

// The pixels per point, from 1 to 4: GDK_SCALE (a whole number) when the user set one, else QT_SCALE_FACTOR,
// else Xft.dpi ÷ 96, else, from the monitor's millimetres, its dots per inch ÷ 96 rounded to a whole factor when
// the monitor is clearly denser than an ordinary one; 1 when none of them tells.
float decide_scale(const ScaleInputs& in);

// The value of Xft.dpi in X resources text ("Xft.dpi:\t192" on a line of its own); nothing when it has none or
// the value is not a positive number.
std::optional<double> xft_dpi_of(std::string_view resources);

}  // namespace zeppik

#include <memory>

namespace zeppik {

// This desktop's pixels per point, as decide_scale makes it from the environment, the X resources of the root
// window and the primary monitor (XRandR), read on a connection of its own to the display. It is read again once
// the resources change (a desktop writing a new Xft.dpi) or the monitors do, which the next call after the change
// sees. 1 without a display. One thread at a time.
class DesktopScale {
 public:
  explicit DesktopScale(std::string display_name = {});  // empty: the display DISPLAY names
  ~DesktopScale();
  DesktopScale(const DesktopScale&) = delete;
  DesktopScale& operator=(const DesktopScale&) = delete;
  float scale();

 private:
  struct Watch;
  std::unique_ptr<Watch> watch_;
};

}  // namespace zeppik
