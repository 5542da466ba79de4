#include "shell/options.h"

#include <algorithm>
#include <cstring>

namespace zeppik {

bool valid_utf8(const std::string& s) {
  std::size_t i = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  while (i < n) {
    const unsigned char c = b[i];
    std::size_t len;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((b[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b[i + k] & 0x3F);
    }
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

bool screenshot_request_refuses_start(const char* value) { return value && valid_utf8(value); }

void prepare_options(NativeOptions& o, const std::string& app_name) {
  if (!o.root_viewport.title) o.root_viewport.title = app_name;
  if (!o.root_viewport.app_id) o.root_viewport.app_id = app_name;
}

Vec2 largest_monitor_size(const std::vector<MonitorSize>& monitors) {
  if (monitors.empty()) return {16000, 16000};
  Vec2 m{0, 0};
  for (const auto& d : monitors) {
    m.x = std::max(m.x, d.width);
    m.y = std::max(m.y, d.height);
  }
  return m;
}

ViewportSettings viewport_settings_for_root(NativeOptions& o, const std::vector<MonitorSize>& monitors) {
  ViewportSettings s = o.root_viewport;
  const bool clamp = s.clamp_size_to_monitor.value_or(true);
  s.clamp_size_to_monitor = clamp;
  if (clamp && s.inner_size) {
    const Vec2 lim = largest_monitor_size(monitors);
    s.inner_size = Vec2{std::min(s.inner_size->x, lim.x), std::min(s.inner_size->y, lim.y)};
  }
  if (o.centre_on_screen && !monitors.empty()) {
    const Vec2 win = s.inner_size.value_or(Vec2{800, 600});
    const auto& d = monitors.front();
    if (d.width > 0 && d.height > 0) s.position = Vec2{(d.width - win.x) / 2.0f, (d.height - win.y) / 2.0f};
  }
  if (o.window_hook) {
    auto hook = std::move(o.window_hook);
    o.window_hook = nullptr;
    s = hook(std::move(s));
  }
  return s;
}

}  // namespace zeppik
