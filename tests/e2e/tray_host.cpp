// A tiny system tray for the end-to-end tests: owns _NET_SYSTEM_TRAY_S0, announces itself, docks every icon that
// asks (XEmbed) into its own panel-coloured window at the top right of the screen, and prints one line per icon:
// "docked <window id> <x> <y>", the icon's place on the screen. Ends when it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const int screen = DefaultScreen(d);
  Window root = RootWindow(d, screen);
  const int width = 240, height = 40;
  const int x = DisplayWidth(d, screen) - width, y = 0;
  XSetWindowAttributes a{};
  a.background_pixel = 0x303030;
  a.override_redirect = True;
  a.event_mask = SubstructureNotifyMask;
  Window panel = XCreateWindow(d, root, x, y, width, height, 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWOverrideRedirect | CWEventMask, &a);
  XStoreName(d, panel, "Test tray");
  XMapRaised(d, panel);

  Atom selection = XInternAtom(d, "_NET_SYSTEM_TRAY_S0", False);
  Atom opcode = XInternAtom(d, "_NET_SYSTEM_TRAY_OPCODE", False);
  Atom xembed = XInternAtom(d, "_XEMBED", False);
  Atom manager = XInternAtom(d, "MANAGER", False);
  long orientation = 0;
  XChangeProperty(d, panel, XInternAtom(d, "_NET_SYSTEM_TRAY_ORIENTATION", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&orientation), 1);
  XSetSelectionOwner(d, selection, panel, CurrentTime);
  if (XGetSelectionOwner(d, selection) != panel) {
    std::fprintf(stderr, "another tray runs\n");
    return 1;
  }
  XEvent m{};
  m.xclient.type = ClientMessage;
  m.xclient.window = root;
  m.xclient.message_type = manager;
  m.xclient.format = 32;
  m.xclient.data.l[0] = CurrentTime;
  m.xclient.data.l[1] = static_cast<long>(selection);
  m.xclient.data.l[2] = static_cast<long>(panel);
  XSendEvent(d, root, False, StructureNotifyMask, &m);
  XFlush(d);
  std::printf("ready\n");
  std::fflush(stdout);

  int docked = 0;
  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != ClientMessage || e.xclient.message_type != opcode || e.xclient.data.l[1] != 0) continue;
    Window icon = static_cast<Window>(e.xclient.data.l[2]);
    const int ix = 4 + docked * 36, iy = 4;
    XReparentWindow(d, icon, panel, ix, iy);
    XResizeWindow(d, icon, 32, 32);
    XMapRaised(d, icon);
    XEvent n{};
    n.xclient.type = ClientMessage;
    n.xclient.window = icon;
    n.xclient.message_type = xembed;
    n.xclient.format = 32;
    n.xclient.data.l[0] = CurrentTime;
    n.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
    n.xclient.data.l[3] = static_cast<long>(panel);
    XSendEvent(d, icon, False, NoEventMask, &n);
    XSync(d, False);
    ++docked;
    std::printf("docked 0x%lx %d %d\n", icon, x + ix, y + iy);
    std::fflush(stdout);
  }
}
