#include "shell/icon.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace zeppik {

Result<RgbaImage> to_image(const IconData& icon) {
  const uint64_t w = icon.width, h = icon.height;
  // Both sides are 32-bit, so w * 4 * h fits in 64 bits; a size beyond the bytes held is the error.
  const uint64_t need = w * 4u * h;
  if (need > icon.rgba.size()) return err("Invalid IconData");
  RgbaImage img;
  img.width = icon.width;
  img.height = icon.height;
  img.rgba.assign(icon.rgba.begin(), icon.rgba.begin() + static_cast<std::ptrdiff_t>(need));
  return img;
}

bool is_no_icon(const IconData& icon) { return icon.width == 0 && icon.height == 0 && icon.rgba.empty(); }

std::shared_ptr<const IconData> default_app_icon() {
  // Made again when asked for after the last holder let it go: a megabyte is not kept for an icon set once.
  static std::mutex m;
  static std::weak_ptr<const IconData> made;
  std::lock_guard<std::mutex> lock(m);
  if (auto kept = made.lock()) return kept;
  auto icon = [] {
    auto d = std::make_shared<IconData>();
    constexpr int n = 512;
    d->width = d->height = n;
    d->rgba.assign(static_cast<std::size_t>(n) * n * 4, 0);
    auto disc = [](float x, float y, float cx, float cy, float r) {
      // Coverage of a disc edge over about one pixel. A pixel more than a pixel away from the edge is wholly out
      // or in, which the squared distance tells without the exact one.
      const float dx = x - cx, dy = y - cy, q = dx * dx + dy * dy;
      if (q >= (r + 1) * (r + 1)) return 0.0f;
      if (q <= (r - 1) * (r - 1)) return 1.0f;
      const float dd = std::hypot(dx, dy);
      return std::clamp(r - dd + 0.5f, 0.0f, 1.0f);
    };
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        const float fx = x + 0.5f, fy = y + 0.5f;
        float a = disc(fx, fy, 256, 256, 230);
        float r = 246, g = 196, b = 120;  // face
        const float eye = std::max(disc(fx, fy, 190, 220, 26), disc(fx, fy, 322, 220, 26));
        const float smile = disc(fx, fy, 256, 300, 90) * (1.0f - disc(fx, fy, 256, 270, 92)) * (fy > 300 ? 1.0f : 0.0f);
        const float dark = std::max(eye, smile);
        r = r * (1 - dark) + 60 * dark;
        g = g * (1 - dark) + 40 * dark;
        b = b * (1 - dark) + 30 * dark;
        uint8_t* p = &d->rgba[(static_cast<std::size_t>(y) * n + x) * 4];
        p[0] = static_cast<uint8_t>(r);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(b);
        p[3] = static_cast<uint8_t>(std::lround(a * 255));
      }
    }
    return std::shared_ptr<const IconData>(d);
  }();
  made = icon;
  return icon;
}

void AppTitleIconSetter::update(const std::function<void(const RgbaImage&)>& set_icon,
                                const std::function<void(const std::string&)>& set_title) {
  if (status_ != Status::Pending) return;
  if (icon_) {
    auto img = to_image(*icon_);
    if (!img) {
      status_ = Status::Abandoned;
      return;
    }
    if (set_icon) set_icon(*img);
    icon_.reset();  // set once: its pixels are not needed again
  }
  if (set_title) set_title(title_);
  status_ = Status::Set;
}

}  // namespace zeppik
