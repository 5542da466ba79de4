// Sets the X server's monitors for the end-to-end runs and holds them: the server keeps a monitor set through
// RandR only while the client that set it stays connected, so this program stays until its standard input ends.
// One command a line, each answered with "ok" (or "error: ...") on standard output once the server has it:
//   only NAME WxH+X+Y        the first monitor, in place of the screen's own (it takes the screen's output)
//   add NAME WxH+X+Y [primary]
//   del NAME
// The first monitor named with "only" is the primary unless another is added as primary.
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool parse_geometry(const std::string& text, int& x, int& y, unsigned& w, unsigned& h) {
  return std::sscanf(text.c_str(), "%ux%u+%d+%d", &w, &h, &x, &y) == 4 && w > 0 && h > 0;
}

// Sets one monitor; with `output` it stands in for the screen's own monitor of that output.
bool set_monitor(Display* d, const std::string& name, const std::string& geometry, bool primary, RROutput output) {
  int x = 0, y = 0;
  unsigned w = 0, h = 0;
  if (!parse_geometry(geometry, x, y, w, h)) return false;
  XRRMonitorInfo* m = XRRAllocateMonitor(d, output ? 1 : 0);
  if (!m) return false;
  m->name = XInternAtom(d, name.c_str(), False);
  m->primary = primary ? True : False;
  m->x = x;
  m->y = y;
  m->width = static_cast<int>(w);
  m->height = static_cast<int>(h);
  // About 96 dots an inch, so that no millimetres suggest a scale of their own.
  m->mwidth = static_cast<int>(w * 254 / 960);
  m->mheight = static_cast<int>(h * 254 / 960);
  if (output) m->outputs[0] = output;
  XRRSetMonitor(d, DefaultRootWindow(d), m);
  XFree(m);
  XSync(d, False);
  return true;
}

RROutput first_output(Display* d) {
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(d, DefaultRootWindow(d));
  if (!res) return 0;
  const RROutput out = res->noutput > 0 ? res->outputs[0] : 0;
  XRRFreeScreenResources(res);
  return out;
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::cout << "error: no display" << std::endl;
    return 1;
  }
  int ev = 0, er = 0, major = 0, minor = 0;
  if (!XRRQueryExtension(d, &ev, &er) || !XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105) {
    std::cout << "error: no RandR 1.5 monitors" << std::endl;
    return 1;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string verb, name, geometry, flag;
    in >> verb >> name >> geometry >> flag;
    bool ok = false;
    if (verb == "only") {
      const RROutput out = first_output(d);
      ok = out && set_monitor(d, name, geometry, true, out);
    } else if (verb == "add") {
      ok = set_monitor(d, name, geometry, flag == "primary", 0);
    } else if (verb == "del" && !name.empty()) {
      XRRDeleteMonitor(d, DefaultRootWindow(d), XInternAtom(d, name.c_str(), False));
      XSync(d, False);
      ok = true;
    }
    std::cout << (ok ? "ok" : "error: " + line) << std::endl;
  }
  XCloseDisplay(d);
  return 0;
}
