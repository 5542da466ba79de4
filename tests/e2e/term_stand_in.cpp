// A plain X11 window standing in for a terminal in the end-to-end runs: it names itself like xterm (WM_CLASS
// "xterm", "XTerm", title "xterm"), publishes its process id, takes "-geometry WxH+X+Y", and exits when the window
// manager asks it to close. With "-text" it shows a few lines of terminal text.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

// Opens one window, gives it the properties a window manager reads, and only then maps it, so the
// manager finds them in place when it first sees the window. After that the program lives in its
// event loop, redrawing the sample lines on exposure when asked to, until the close request
// arrives.
int main(int argc, char** argv) {
  unsigned w = 500, h = 300;
  int x = 100, y = 100;
  bool text = false;
  for (int i = 1; i < argc; ++i) {
    // A partial geometry keeps the defaults for the rest: "640x480" sets w and h and leaves x and
    // y at 100.
    if (i + 1 < argc && std::strcmp(argv[i], "-geometry") == 0) std::sscanf(argv[i + 1], "%ux%u+%d+%d", &w, &h, &x, &y);
    if (std::strcmp(argv[i], "-text") == 0) text = true;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 1;
  const int s = DefaultScreen(d);
  Window win = XCreateSimpleWindow(d, RootWindow(d, s), x, y, w, h, 0, BlackPixel(d, s), 0x202830);
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PPosition | PSize;
  hints.x = x, hints.y = y, hints.width = static_cast<int>(w), hints.height = static_cast<int>(h);
  XSetWMNormalHints(d, win, &hints);
  XClassHint cls{const_cast<char*>("xterm"), const_cast<char*>("XTerm")};
  XSetClassHint(d, win, &cls);
  XStoreName(d, win, "xterm");
  const long pid = static_cast<long>(getpid());
  // Xlib takes format 32 data as an array of long, even where long has 64 bits, so pid is a long
  // and not an int.
  XChangeProperty(d, win, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  // The last byte stays zero, so a truncated name is still terminated.
  gethostname(host, sizeof host - 1);
  XTextProperty machine;
  char* hp = host;
  if (XStringListToTextProperty(&hp, 1, &machine)) XSetWMClientMachine(d, win, &machine);
  Atom del = XInternAtom(d, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(d, win, &del, 1);
  // Selected before mapping, so the first Expose isn't missed; without it none arrives and no text
  // is drawn.
  if (text) XSelectInput(d, win, ExposureMask);
  XMapWindow(d, win);
  XFlush(d);
  GC gc = XCreateGC(d, win, 0, nullptr);
  XSetForeground(d, gc, 0xD8E0E8);
  static const char* const kLines[] = {"$ ls -l ~/projects",        "drwxr-xr-x  4 sam  garden-planner",
                                       "drwxr-xr-x  7 sam  recipes-2026",    "-rw-r--r--  1 sam  shopping list.txt",
                                       "$ cat shopping\\ list.txt", "rye bread, oat milk, eggs, basil",
                                       "tomatoes, coffee beans, butter",     "$ make test",
                                       "All 128 tests passed.",              "$ _"};
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    // Expose events come in batches, and count is 0 on the last one, so a batch causes a single
    // redraw. Baselines run from 24 to 186.
    if (e.type == Expose && e.xexpose.count == 0)
      for (int i = 0; i < 10; ++i)
        XDrawString(d, win, gc, 12, 24 + 18 * i, kLines[i], static_cast<int>(std::strlen(kLines[i])));
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == del) break;
  }
  XFreeGC(d, gc);
  XCloseDisplay(d);
  return 0;
}
