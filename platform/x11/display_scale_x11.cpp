// The desktop's scale read from the X server: RESOURCE_MANAGER on the root window and the primary monitor's size,
// on a connection kept for watching the two.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/display_scale.h"
#include "platform/x11/x11_util.h"

namespace zeppik {
namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

}  // namespace

struct DesktopScale::Watch {
 public:
  explicit Watch(std::string name) : name_(std::move(name)) {}
  ~Watch() {
    if (d_) XCloseDisplay(d_);
  }

  float scale() {
    if (!opened_) open();
    // What came since the last call, without waiting for anything; read only when the socket holds bytes or
    // events may be queued (asked every pass, a read finding nothing costs more than the rest of the call).
    if (d_ && gate_.may_hold_events(d_)) {
      gate_.reading(d_);
      while (XPending(d_) > 0) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == PropertyNotify && e.xproperty.atom == resources_) known_ = false;
        if (e.type == ConfigureNotify && e.xconfigure.window == DefaultRootWindow(d_)) known_ = false;
        if (randr_ && (e.type == randr_base_ + RRScreenChangeNotify || e.type == randr_base_ + RRNotify)) {
          XRRUpdateConfiguration(&e);
          known_ = false;
        }
      }
    }
    if (!known_) {
      scale_ = decide_scale(read());
      known_ = true;
    }
    return scale_;
  }

 private:
  void open() {
    opened_ = true;
    x11::init_threads();
    d_ = XOpenDisplay(name_.empty() ? nullptr : name_.c_str());
    if (!d_) return;
    x11::quiet_errors(d_);
    resources_ = XInternAtom(d_, "RESOURCE_MANAGER", False);
    const Window root = DefaultRootWindow(d_);
    // Selected before the first reading, so that every change after it is told.
    XSelectInput(d_, root, PropertyChangeMask | StructureNotifyMask);
    int error_base = 0;
    randr_ = XRRQueryExtension(d_, &randr_base_, &error_base) != 0;
    if (randr_) XRRSelectInput(d_, root, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
  }

  ScaleInputs read() const {
    ScaleInputs in;
    in.gdk_scale = env("GDK_SCALE");
    in.qt_scale_factor = env("QT_SCALE_FACTOR");
    if (!d_) return in;
    const Window root = DefaultRootWindow(d_);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d_, root, resources_, 0, 1L << 20, False, XA_STRING, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      if (type == XA_STRING && format == 8) in.resources = std::string(reinterpret_cast<const char*>(data), count);
      XFree(data);
    }
    if (randr_) {
      int n = 0;
      if (XRRMonitorInfo* mons = XRRGetMonitors(d_, root, True, &n)) {
        // The primary monitor, or the first one where none is.
        int pick = -1;
        for (int i = 0; i < n && pick < 0; ++i)
          if (mons[i].primary) pick = i;
        if (pick < 0 && n > 0) pick = 0;
        if (pick >= 0) {
          in.width_px = mons[pick].width, in.height_px = mons[pick].height;
          in.width_mm = mons[pick].mwidth, in.height_mm = mons[pick].mheight;
        }
        XRRFreeMonitors(mons);
      }
    }
    return in;
  }

  std::string name_;
  Display* d_ = nullptr;
  x11::EventGate gate_;
  bool opened_ = false, known_ = false, randr_ = false;
  int randr_base_ = 0;
  Atom resources_ = None;
  float scale_ = 1.0f;
};

DesktopScale::DesktopScale(std::string display_name) : watch_(std::make_unique<Watch>(std::move(display_name))) {}
DesktopScale::~DesktopScale() = default;
float DesktopScale::scale() { return watch_->scale(); }

}  // namespace zeppik
