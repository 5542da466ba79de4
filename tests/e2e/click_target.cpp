// A stand-in for a terminal window in the end-to-end tests: an ordinary managed window titled "Click target" at
// the given place and size that prints "click <x> <y>" (root coordinates) for every button press it receives.
// With --monitors N it instead splits the screen into N side-by-side RandR monitors and ends, so that one Xvfb
// screen shows as N displays.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int split_monitors(Display* d, int n) {
  Window root = DefaultRootWindow(d);
  const int screen = DefaultScreen(d);
  const int w = DisplayWidth(d, screen), h = DisplayHeight(d, screen);
  const int mw = DisplayWidthMM(d, screen), mh = DisplayHeightMM(d, screen);
  // The first monitor takes the screen's output, which retires the output's own automatic monitor; the others are
  // monitors without an output of their own.
  XRRScreenResources* res = XRRGetScreenResources(d, root);
  const RROutput output = res && res->noutput > 0 ? res->outputs[0] : None;
  for (int i = 0; i < n; ++i) {
    XRRMonitorInfo* m = XRRAllocateMonitor(d, i == 0 && output != None ? 1 : 0);
    if (i == 0 && output != None) m->outputs[0] = output;
    const std::string name = "TEST-" + std::to_string(i);
    m->name = XInternAtom(d, name.c_str(), False);
    m->primary = i == 0;
    m->automatic = False;
    m->x = i * w / n;
    m->y = 0;
    m->width = w / n;
    m->height = h;
    m->mwidth = mw / n;
    m->mheight = mh;
    XRRSetMonitor(d, root, m);
    XRRFreeMonitors(m);
  }
  if (res) XRRFreeScreenResources(res);
  XSync(d, False);
  int count = 0;
  XRRMonitorInfo* now = XRRGetMonitors(d, root, True, &count);
  for (int i = 0; now && i < count; ++i)
    std::printf("monitor %d %d %dx%d\n", now[i].x, now[i].y, now[i].width, now[i].height);
  if (now) XRRFreeMonitors(now);
  std::printf("monitors %d\n", count);
  return count == n ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--monitors") == 0) return split_monitors(d, std::atoi(argv[2]));
  if (argc != 5) {
    std::fprintf(stderr, "usage: click_target X Y WIDTH HEIGHT | --monitors N\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]), w = std::atoi(argv[3]), h = std::atoi(argv[4]);
  Window root = DefaultRootWindow(d);
  XSetWindowAttributes a{};
  a.background_pixel = 0x202428;
  a.event_mask = ButtonPressMask | StructureNotifyMask;
  Window win = XCreateWindow(d, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, CopyFromParent,
                             InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
  XStoreName(d, win, "Click target");
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = x, hints.y = y, hints.width = w, hints.height = h;
  XSetWMNormalHints(d, win, &hints);
  XMapRaised(d, win);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify) {
      std::printf("mapped\n");
      std::fflush(stdout);
    } else if (e.type == ButtonPress) {
      std::printf("click %d %d\n", e.xbutton.x_root, e.xbutton.y_root);
      std::fflush(stdout);
    }
  }
}
