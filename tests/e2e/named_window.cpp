// A plain X11 window of a program named on the command line, for the end-to-end runs on windows of several
// programs: "named_window NAME WxH+X+Y [--no-pid]" maps one window with WM_CLASS (name in lower case, NAME),
// title NAME and, unless --no-pid is given, _NET_WM_PID (older toolkits and remote windows set none). It exits
// when the window manager asks it to close.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: named_window NAME WxH+X+Y [--no-pid]\n");
    return 2;
  }
  std::string name = argv[1], instance = name;
  for (char& c : instance) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  unsigned w = 400, h = 300;
  int x = 100, y = 100;
  if (std::sscanf(argv[2], "%ux%u+%d+%d", &w, &h, &x, &y) != 4) {
    std::fprintf(stderr, "not a geometry: %s\n", argv[2]);
    return 2;
  }
  const bool pid = !(argc > 3 && std::strcmp(argv[3], "--no-pid") == 0);
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const int s = DefaultScreen(d);
  Window win = XCreateSimpleWindow(d, RootWindow(d, s), x, y, w, h, 0, BlackPixel(d, s), 0x305060);
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PPosition | PSize;
  hints.x = x, hints.y = y, hints.width = static_cast<int>(w), hints.height = static_cast<int>(h);
  XSetWMNormalHints(d, win, &hints);
  XClassHint cls{instance.data(), name.data()};
  XSetClassHint(d, win, &cls);
  XStoreName(d, win, name.c_str());
  if (pid) {
    const long p = static_cast<long>(getpid());
    XChangeProperty(d, win, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&p), 1);
  }
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &del, 1);
  XMapWindow(d, win);
  XFlush(d);
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == del) break;
  }
  XCloseDisplay(d);
  return 0;
}
