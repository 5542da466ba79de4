// The X side of CPU-drawn windows: XPutImage of the pixels.
#include "platform/cpu_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xutil.h>

#include <map>

namespace zeppik::native {
namespace {

struct Kept {
  GC gc = nullptr;
  Visual* visual = nullptr;
  int depth = 0;
};

// Per window, on the interface thread only.
std::map<Window, Kept>& kept() {
  static std::map<Window, Kept> k;
  return k;
}

}  // namespace

Result<void> show_cpu_pixels(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width,
                             uint32_t height) {
  if (!window || !argb || width == 0 || height == 0 || stride < width * 4) return err("nothing to show");
  Display* d = glfwGetX11Display();
  const Window w = glfwGetX11Window(window);
  if (!d || !w) return err("no X11 window");
  Kept& k = kept()[w];
  if (!k.gc) {
    // Read once: a window keeps its visual.
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa)) return err("the window is gone");
    if (wa.depth != 24 && wa.depth != 32) return err("the window's visual is not true colour");
    k.visual = wa.visual;
    k.depth = wa.depth;
    k.gc = XCreateGC(d, w, 0, nullptr);
  }
  XImage* img = XCreateImage(d, k.visual, static_cast<unsigned>(k.depth), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<uint8_t*>(argb)), width, height, 32,
                             static_cast<int>(stride));
  if (!img) return err("no image");
  XPutImage(d, w, k.gc, img, 0, 0, 0, 0, width, height);
  img->data = nullptr;  // the pixels are the caller's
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

}  // namespace zeppik::native
