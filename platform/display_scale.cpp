#include "platform/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zeppik {
namespace {

constexpr double kLeast = 1.0, kMost = 4.0;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A whole text that reads as a finite positive number, nothing else.
std::optional<double> positive_number(std::string_view s) {
  s = trim(s);
  if (s.empty()) return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v) || !(v > 0)) return std::nullopt;
  return v;
}

std::optional<double> whole_number(std::string_view s) {
  s = trim(s);
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v <= 0) return std::nullopt;
  return v;
}

float bounded(double v) { return static_cast<float>(std::clamp(v, kLeast, kMost)); }

// Dots per inch from the monitor's own size, when both sides tell about the same density (a monitor that gives a
// made-up size, or none, tells nothing).
std::optional<double> monitor_dpi(const ScaleInputs& in) {
  if (in.width_px <= 0 || in.height_px <= 0 || in.width_mm < 20 || in.height_mm < 20) return std::nullopt;
  const double dx = in.width_px * 25.4 / in.width_mm, dy = in.height_px * 25.4 / in.height_mm;
  if (std::fabs(dx - dy) > 0.2 * std::max(dx, dy)) return std::nullopt;
  return (dx + dy) / 2;
}

}  // namespace

std::optional<double> xft_dpi_of(std::string_view resources) {
  std::optional<double> found;
  while (!resources.empty()) {
    const std::size_t nl = resources.find('\n');
    std::string_view line = resources.substr(0, nl);
    resources = nl == std::string_view::npos ? std::string_view{} : resources.substr(nl + 1);
    line = trim(line);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || trim(line.substr(0, colon)) != "Xft.dpi") continue;
    // The last setting of a resource is the one that holds.
    found = positive_number(line.substr(colon + 1));
  }
  return found;
}

float decide_scale(const ScaleInputs& in) {
  if (in.gdk_scale)
    if (auto v = whole_number(*in.gdk_scale)) return bounded(*v);
  if (in.qt_scale_factor)
    if (auto v = positive_number(*in.qt_scale_factor)) return bounded(*v);
  if (in.resources)
    if (auto dpi = xft_dpi_of(*in.resources)) return bounded(*dpi / 96.0);
  if (auto dpi = monitor_dpi(in)) {
    // An ordinary monitor (up to about 140 dots per inch) is drawn one pixel a point; a denser one by the whole
    // factor nearest its density.
    const double f = *dpi / 96.0;
    return f < 1.5 ? 1.0f : bounded(std::round(f));
  }
  return 1.0f;
}

}  // namespace zeppik
