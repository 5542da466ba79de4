// The X side of CPU-drawn windows: XPutImage of the pixels, and on a visual without alpha the window's outline
// cut to the picture with the shape extension.
#include "platform/cpu_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zeppik::native {
namespace {

struct Kept {
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
  bool shape = false;                 // the server has the shape extension
  std::vector<uint32_t> opaque;       // the picture with its colours divided out of the alpha, for a 24-bit visual
  std::vector<uint8_t> mask, shown;   // the outline being made and the one the window has (1 bit a pixel)
  uint32_t mask_width = 0, mask_height = 0;
};

// Per window, on the interface thread only.
std::map<Window, Kept>& kept() {
  static std::map<Window, Kept> k;
  return k;
}

// A pixel belongs to the outline from half coverage on: the edge then falls where the anti-aliased edge is.
constexpr uint32_t kOutlineAlpha = 128;

// The picture for a visual without alpha: inside the outline the colour at full strength (the premultiplied
// colour divided by its alpha), outside it black (cut away by the outline). The outline's bits, LSB first, rows
// padded to bytes.
void opaque_picture(Kept& k, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height) {
  k.opaque.resize(static_cast<std::size_t>(width) * height);
  const uint32_t row_bytes = (width + 7) / 8;
  k.mask.assign(static_cast<std::size_t>(row_bytes) * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(argb + static_cast<std::size_t>(y) * stride);
    uint32_t* dst = k.opaque.data() + static_cast<std::size_t>(y) * width;
    uint8_t* bits = k.mask.data() + static_cast<std::size_t>(y) * row_bytes;
    for (uint32_t x = 0; x < width; ++x) {
      const uint32_t p = src[x], a = p >> 24;
      if (a < kOutlineAlpha) {
        dst[x] = 0;
        continue;
      }
      bits[x >> 3] = static_cast<uint8_t>(bits[x >> 3] | (1u << (x & 7)));
      if (a == 255) {
        dst[x] = p & 0xFFFFFFu;
        continue;
      }
      auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      dst[x] = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
    }
  }
}

// Gives the window the outline in `k.mask`, when it differs from the one it has.
void set_outline(Display* d, Window w, Kept& k, uint32_t width, uint32_t height) {
  if (k.mask == k.shown && k.mask_width == width && k.mask_height == height) return;
  Pixmap bitmap = XCreateBitmapFromData(d, w, reinterpret_cast<const char*>(k.mask.data()), width, height);
  if (!bitmap) return;
  XShapeCombineMask(d, w, ShapeBounding, 0, 0, bitmap, ShapeSet);
  XFreePixmap(d, bitmap);
  k.shown = k.mask;
  k.mask_width = width;
  k.mask_height = height;
}

}  // namespace

Result<void> show_cpu_pixels(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width,
                             uint32_t height, bool outline) {
  if (!window || !argb || width == 0 || height == 0 || stride < width * 4) return err("nothing to show");
  Display* d = glfwGetX11Display();
  const Window w = glfwGetX11Window(window);
  if (!d || !w) return err("no X11 window");
  Kept& k = kept()[w];
  if (!k.gc) {
    // Read once: a window keeps its visual.
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa)) return err("the window's visual could not be read");
    if (wa.depth != 24 && wa.depth != 32) return err("the window's visual is not true colour");
    k.visual = wa.visual;
    k.depth = wa.depth;
    int ev = 0, er = 0;
    k.shape = wa.depth == 24 && XShapeQueryExtension(d, &ev, &er);
    k.gc = XCreateGC(d, w, 0, nullptr);
  }
  const uint8_t* data = argb;
  uint32_t row = stride;
  if (k.depth == 24 && k.shape && outline) {
    opaque_picture(k, argb, stride, width, height);
    set_outline(d, w, k, width, height);
    data = reinterpret_cast<const uint8_t*>(k.opaque.data());
    row = width * 4;
  } else if (!k.shown.empty()) {
    // Back to the whole window (it takes clicks again).
    XShapeCombineMask(d, w, ShapeBounding, 0, 0, None, ShapeSet);
    k.shown.clear();
  }
  XImage* img = XCreateImage(d, k.visual, static_cast<unsigned>(k.depth), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<uint8_t*>(data)), width, height, 32,
                             static_cast<int>(row));
  if (!img) return err("no image");
  XPutImage(d, w, k.gc, img, 0, 0, 0, 0, width, height);
  img->data = nullptr;  // the pixels are the caller's (or kept here)
  XDestroyImage(img);
  XFlush(d);
  return {};
}

void forget_cpu_window(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  if (!window || !d) return;
  auto it = kept().find(glfwGetX11Window(window));
  if (it == kept().end()) return;
  if (it->second.gc) XFreeGC(d, it->second.gc);
  kept().erase(it);
}

bool compositor_running() {
  Display* d = glfwGetX11Display();
  if (!d) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
  const Atom a = XInternAtom(d, name.c_str(), False);
  return a != None && XGetSelectionOwner(d, a) != None;
}

}  // namespace zeppik::native
