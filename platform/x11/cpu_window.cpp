// The X side of CPU-drawn windows: the pixels go to the server with XPutImage, a large picture through shared
// memory where the server offers it (one copy into a segment the server reads, instead of megabytes through the
// socket); on a visual without alpha the window's outline is cut to the picture with the shape extension.
#include "platform/cpu_window.h"

#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3.h>
#include <GLFW/glfw3native.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/shape.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include "platform/opaque_picture.h"

#include <cstring>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Last: for the hook on Xlib's reading of events. Its min and max macros would hide the standard library's.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace zeppik::native {
namespace {

// One shared-memory image of a window's size.
struct SharedImage {
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  uint32_t width = 0, height = 0;
  unsigned long put_serial = 0;  // the request that last handed the segment to the server
  uint64_t number = 0;           // another for every segment made (see CpuCanvas)
};
uint64_t g_next_segment = 1;

struct Kept {
  GC gc = nullptr;
  bool shm = false;                   // the server takes images through shared memory (a local display)
  SharedImage shared;
  Visual* visual = nullptr;
  int depth = 0;
  long event_mask = 0;                // what the toolkit asked the server to tell of the window
  bool shape = false;                 // the server has the shape extension
  bool unframed = false;              // override-redirect: no window manager's frame follows its outline
  std::vector<uint32_t> opaque;       // the picture with its colours divided out of the alpha, for a 24-bit visual
                                      // (made in the shared segment instead while the window goes through it)
  std::vector<uint8_t> mask, shown;   // the outline being made and the one the window has (1 bit a pixel)
  std::vector<uint8_t> grown;         // what the last picture's outline added to the one before (empty: nothing)
  uint32_t mask_width = 0, mask_height = 0;
  // The outline as it last went to the server, in rectangles (kept for their storage).
  std::vector<OutlineRect> outline_rects;
  std::vector<XRectangle> outline_sent;
  bool outlined = false;              // the last picture went out as `opaque`, cut to its outline
  std::vector<uint32_t> sent;         // the picture as it last went through the socket (what the server shows)
  bool in_segment = false;            // and through the shared segment, which still holds it
  uint32_t width = 0, height = 0;     // the size of the last picture put whole
  // What the server lost after that picture reached it (exposes of later requests), to be put again.
  int lost_x0 = 0, lost_y0 = 0, lost_x1 = 0, lost_y1 = 0;
  uint64_t pictures = 0;              // how many pictures were shown
  // The last picture holds what windows beneath showed at its place: each as {window, dx, dy, its pictures}.
  bool composed = false;
  std::vector<std::array<int64_t, 4>> composed_from;
  uint64_t showing = 0;               // the kept picture the window shows (0: a picture put by show_cpu_pixels)
  // A window showing kept pictures has the one it shows as its background: the server paints whatever the window
  // loses (another window going, its own outline growing, a frame following it) from there itself, so the window
  // hears of no exposes or changes of visibility meanwhile, and is never settled (see show_server_picture).
  bool backed = false;
  Pixmap background = None;           // the pixmap the window's background is, None for its own
  // The last picture kept for the window, as it went to the server, and its id: the next one kept is compared with
  // it, so that going from one to the other repaints only where they differ.
  std::vector<uint32_t> last_kept;
  uint64_t last_kept_id = 0;
  // The pictures put through the socket go into this pixmap of the window's size first and are copied from it, so
  // that the window can be shown whole again with one copy (see settle_cpu_windows).
  Pixmap back = None;
  uint32_t back_width = 0, back_height = 0;
  bool back_holds = false;            // it holds what the window shows
  // Exposes and changes of visibility are not asked for since the outline changed at `quiet_at` (see set_shape); it
  // changed last at `changed_at`.
  bool quiet = false;
  std::chrono::steady_clock::time_point quiet_at{}, changed_at{};
};

// Per window, on the interface thread only.
std::map<Window, Kept>& kept() {
  static std::map<Window, Kept> k;
  return k;
}

// Exposes are noted as Xlib reads them: what the server lost of a picture after it was put (another window that
// covered it going away), to be put again, and only that part. A window's own outline, as it grows, exposes
// nothing: the server is asked to set it without telling (see set_shape), since the pixels it uncovers go out
// with the picture put right after it.
using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);
WireToEvent g_expose_wire = nullptr;
Display* g_expose_display = nullptr;

Bool note_expose(Display* d, XEvent* out, xEvent* wire) {
  const Bool made = g_expose_wire ? g_expose_wire(d, out, wire) : False;
  if (made && out->type == Expose) {
    const XExposeEvent& e = out->xexpose;
    auto it = kept().find(e.window);
    if (it != kept().end() && it->second.width > 0) {
      Kept& k = it->second;
      const bool none = k.lost_x1 <= k.lost_x0 || k.lost_y1 <= k.lost_y0;
      k.lost_x0 = none ? e.x : std::min(k.lost_x0, e.x);
      k.lost_y0 = none ? e.y : std::min(k.lost_y0, e.y);
      k.lost_x1 = none ? e.x + e.width : std::max(k.lost_x1, e.x + e.width);
      k.lost_y1 = none ? e.y + e.height : std::max(k.lost_y1, e.y + e.height);
    }
  }
  return made;
}

void watch_exposes(Display* d) {
  if (g_expose_display == d) return;
  g_expose_wire = XESetWireToEvent(d, Expose, note_expose);
  g_expose_display = d;
}

bool g_share_memory = true;  // see share_memory_with_server
std::size_t g_shared_from_pixels = kSharedFromPixels;
int g_shm_error = 0;
int note_shm_error(Display*, XErrorEvent* e) {
  g_shm_error = e->error_code ? e->error_code : 1;
  return 0;
}

void drop_shared(Display* d, SharedImage& s) {
  if (!s.image) return;
  XShmDetach(d, &s.info);
  XSync(d, False);  // the server lets go of the segment before it goes
  s.image->data = nullptr;
  XDestroyImage(s.image);
  shmdt(s.info.shmaddr);
  s = SharedImage{};
}

// A segment of the window's size, attached by the server. False (and nothing kept) when the server cannot read
// it: shared memory refused, or a server that is not on this machine after all.
bool make_shared(Display* d, const Kept& k, SharedImage& s, uint32_t width, uint32_t height) {
  drop_shared(d, s);
  s.image = XShmCreateImage(d, k.visual, static_cast<unsigned>(k.depth), ZPixmap, nullptr, &s.info, width, height);
  if (!s.image) return false;
  const auto bytes = static_cast<std::size_t>(s.image->bytes_per_line) * height;
  s.info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (s.info.shmid < 0) {
    XDestroyImage(s.image);
    s = SharedImage{};
    return false;
  }
  s.info.shmaddr = static_cast<char*>(shmat(s.info.shmid, nullptr, 0));
  shmctl(s.info.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
  if (s.info.shmaddr == reinterpret_cast<char*>(-1)) {
    XDestroyImage(s.image);
    s = SharedImage{};
    return false;
  }
  s.image->data = s.info.shmaddr;
  s.info.readOnly = True;
  XSync(d, False);
  g_shm_error = 0;
  XErrorHandler before = XSetErrorHandler(note_shm_error);
  const bool attached = XShmAttach(d, &s.info);
  XSync(d, False);
  XSetErrorHandler(before);
  if (!attached || g_shm_error) {
    s.image->data = nullptr;
    XDestroyImage(s.image);
    shmdt(s.info.shmaddr);
    s = SharedImage{};
    return false;
  }
  s.width = width;
  s.height = height;
  s.number = g_next_segment++;
  return true;
}

// Notes the whole picture about to be put: what the server lost before is answered by it.
void note_put(Kept& k, uint32_t width, uint32_t height, bool in_segment) {
  k.width = width;
  k.height = height;
  k.in_segment = in_segment;
  k.lost_x0 = k.lost_y0 = k.lost_x1 = k.lost_y1 = 0;
}

// Makes the window's segment ready to be written: of the picture's size (made only for a whole picture), and read by
// the server since the last put. False when there is none to write.
bool ready_shared(Display* d, Kept& k, uint32_t width, uint32_t height, bool whole) {
  SharedImage& s = k.shared;
  if (!s.image || s.width != width || s.height != height) {
    if (!whole || !make_shared(d, k, s, width, height)) return false;
  } else if (LastKnownRequestProcessed(d) < s.put_serial) {
    // The server tells when it has read the segment (the put asks for that event): what has come in is read first,
    // without waiting, and only a put still unread is waited for.
    // (Xlib's public calls read nothing while events wait in its queue.)
    LockDisplay(d);
    _XEventsQueued(d, QueuedAfterReading);
    UnlockDisplay(d);
    if (LastKnownRequestProcessed(d) < s.put_serial) XSync(d, False);
  }
  return true;
}

// Hands the picture's box [x0, x1) x [y0, y1) to the server through the window's segment, written again only once
// the server has read the last one (a picture made in the segment itself is not copied).
bool put_shared(Display* d, Window w, Kept& k, const uint8_t* data, uint32_t row, uint32_t width, uint32_t height,
                uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  SharedImage& s = k.shared;
  const bool whole = x0 == 0 && y0 == 0 && x1 == width && y1 == height;
  if (!ready_shared(d, k, width, height, whole)) return false;
  const auto line = static_cast<std::size_t>(s.image->bytes_per_line);
  if (data != reinterpret_cast<const uint8_t*>(s.image->data))
    for (uint32_t y = y0; y < y1; ++y)
      std::memcpy(s.image->data + y * line + std::size_t{x0} * 4, data + static_cast<std::size_t>(y) * row + std::size_t{x0} * 4,
                  std::size_t{x1 - x0} * 4);
  s.put_serial = NextRequest(d);
  k.back_holds = false;
  if (whole) note_put(k, width, height, true);
  XShmPutImage(d, w, k.gc, s.image, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0),
               static_cast<int>(y0), x1 - x0, y1 - y0, True);
  return true;
}

// The picture for a visual without alpha and its outline (see make_opaque_rows) in `k.mask`: columns [x0, x1) of
// rows [y0, y1) are made again (the whole picture when the size changed), into `k.opaque` or, given `into`
// (`into_row` pixels a row), there: the caller then holds the rest of the picture there.
void opaque_picture(Kept& k, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height, uint32_t x0,
                    uint32_t y0, uint32_t x1, uint32_t y1, uint32_t* into = nullptr, std::size_t into_row = 0) {
  const uint32_t row_bytes = (width + 7) / 8;
  if (into) {
    k.opaque = {};  // the segment holds the picture
  } else if (k.opaque.size() != static_cast<std::size_t>(width) * height) {
    k.opaque.assign(static_cast<std::size_t>(width) * height, 0);
    x0 = y0 = 0;
    x1 = width;
    y1 = height;
  }
  if (k.mask.size() != static_cast<std::size_t>(row_bytes) * height) {
    k.mask.assign(static_cast<std::size_t>(row_bytes) * height, 0);
    x0 = y0 = 0;
    x1 = width;
    y1 = height;
  }
  if (!into) {
    into = k.opaque.data();
    into_row = width;
  }
  // Made over its own pixels (a picture drawn in the segment), the alpha stays: that picture made again, whole or
  // in part, gives itself.
  const bool in_place = reinterpret_cast<const uint8_t*>(into) == argb;
  make_opaque_rows(argb, stride, width, x0, y0, x1, y1, into, into_row, k.mask.data(), in_place);
}

// An outline of fewer pixels is only marks (a sign, a sleeping "z") over a figure another window draws.
constexpr std::size_t kDrawnFromPixels = 400;

// Whether an outline's bits hold a figure: counted eight bytes at a time, and only until there are enough.
bool holds_figure(const std::vector<uint8_t>& mask) {
  std::size_t n = 0, i = 0;
  for (; i + 8 <= mask.size() && n < kDrawnFromPixels; i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, mask.data() + i, 8);
    n += static_cast<std::size_t>(std::popcount(word));
  }
  for (; i < mask.size() && n < kDrawnFromPixels; ++i) n += static_cast<std::size_t>(std::popcount(mask[i]));
  return n >= kDrawnFromPixels;
}

// What a window shows, as a window above takes it: its size, its outline's bits and its opaque colours
// (`row` pixels a row). Empty (no pixels) when it shows nothing cut to an outline that can be read here.
struct Shown {
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t>* bits = nullptr;
  const uint32_t* pixels = nullptr;
  std::size_t row = 0;
};
// The kept picture a window shows (see show_server_picture): its size, outline bits and colours, found by its id.
Shown kept_shown(uint64_t id);

Shown shown_of(const Kept& o) {
  if (o.showing) return kept_shown(o.showing);
  Shown s;
  const uint32_t o_row_bytes = (o.width + 7) / 8;
  if (!o.outlined || o.width == 0 || o.height == 0 || o.mask_width != o.width || o.mask_height != o.height ||
      o.shown.size() != static_cast<std::size_t>(o_row_bytes) * o.height)
    return s;
  if (o.in_segment && o.shared.image && o.shared.width == o.width && o.shared.height == o.height) {
    s.pixels = reinterpret_cast<const uint32_t*>(o.shared.image->data);
    s.row = static_cast<std::size_t>(o.shared.image->bytes_per_line) / 4;
  } else if (o.opaque.size() == static_cast<std::size_t>(o.width) * o.height) {
    s.pixels = o.opaque.data();
    s.row = o.width;
  } else {
    return s;
  }
  s.width = o.width;
  s.height = o.height;
  s.bits = &o.shown;
  return s;
}

// The windows beneath as a picture made from them depends on them: where each lies, and what it shows (the kept
// picture it shows, else how many pictures it showed).
std::vector<std::array<int64_t, 4>> beneath_key(const std::vector<Beneath>& beneath) {
  std::vector<std::array<int64_t, 4>> out;
  for (const Beneath& b : beneath) {
    if (!b.window) continue;
    const Window w = glfwGetX11Window(b.window);
    auto it = kept().find(w);
    if (it == kept().end()) continue;
    const Kept& o = it->second;
    const int64_t showing = o.showing ? -static_cast<int64_t>(o.showing) : static_cast<int64_t>(o.pictures);
    out.push_back({static_cast<int64_t>(w), b.dx, b.dy, showing});
  }
  return out;
}

// Fills the pixels the picture being made leaves out of its outline (`k.mask`; its opaque colours at `into`,
// `into_row` pixels a row) with what the windows beneath show there, as the server has their pictures: where the
// outline of one holds a pixel, its colour, the topmost window's first.
void show_beneath(Kept& k, uint32_t width, uint32_t height, uint32_t* into, std::size_t into_row,
                  const std::vector<Beneath>& beneath) {
  const uint32_t row_bytes = (width + 7) / 8;
  if (k.mask.size() != static_cast<std::size_t>(row_bytes) * height) return;
  for (auto b = beneath.rbegin(); b != beneath.rend(); ++b) {
    if (!b->window) continue;
    auto it = kept().find(glfwGetX11Window(b->window));
    if (it == kept().end() || &it->second == &k) continue;
    const Shown o = shown_of(it->second);
    if (!o.pixels) continue;
    const uint32_t o_row_bytes = (o.width + 7) / 8;
    const uint32_t* pixels = o.pixels;
    const std::size_t pixels_row = o.row;
    // The rows and columns both pictures cover, in this one's pixels.
    const int64_t x0 = std::max<int64_t>(0, b->dx), y0 = std::max<int64_t>(0, b->dy);
    const int64_t x1 = std::min<int64_t>(width, int64_t{b->dx} + o.width);
    const int64_t y1 = std::min<int64_t>(height, int64_t{b->dy} + o.height);
    for (int64_t y = y0; y < y1; ++y) {
      const auto oy = static_cast<std::size_t>(y - b->dy);
      const uint8_t* o_bits = o.bits->data() + oy * o_row_bytes;
      const uint32_t* o_px = pixels + oy * pixels_row;
      uint8_t* bits = k.mask.data() + static_cast<std::size_t>(y) * row_bytes;
      uint32_t* dst = into + static_cast<std::size_t>(y) * into_row;
      for (int64_t x = x0; x < x1; ++x) {
        const auto ox = static_cast<std::size_t>(x - b->dx);
        if (!((o_bits[ox >> 3] >> (ox & 7)) & 1u)) continue;
        uint8_t& bit = bits[x >> 3];
        const auto m = static_cast<uint8_t>(1u << (x & 7));
        if (bit & m) continue;
        bit = static_cast<uint8_t>(bit | m);
        dst[x] = o_px[ox];
      }
    }
  }
}

// Sets the window's outline (None: the whole window) without the exposes and changes of visibility the server
// would send for it: a new outline uncovers only pixels of the picture put right after it (its box holds every
// pixel whose bit changed, and through the socket the grown ones are added to it), and one of a new size goes with a
// whole picture. A picture's outline changes with nearly every frame of a moving figure, and each change exposed the
// window in a score of small rectangles.
// A window manager that frames the window gives its frame the new outline a moment later, and where the frame grows
// the window is exposed again, each time waking the program. So the window stays deaf to exposes until it is
// settled (settle_cpu_windows), a while after its outline first changed, and then shown again whole.
void hush(Display* d, Window w, Kept& k) {
  const long quiet = k.event_mask & ~(ExposureMask | VisibilityChangeMask);
  if (quiet == k.event_mask) return;
  k.changed_at = std::chrono::steady_clock::now();
  if (!k.quiet) {
    XSelectInput(d, w, quiet);
    k.quiet = true;
    k.quiet_at = k.changed_at;
  }
}
void set_shape(Display* d, Window w, Kept& k, Pixmap outline) {
  hush(d, w, k);
  XShapeCombineMask(d, w, ShapeBounding, 0, 0, outline, ShapeSet);
}

// Gives the window the outline in `k.mask`, when it differs from the one it has. With `grown`, what it grows by at
// the same size is kept in `k.grown` (the pixels a picture through the socket must put, whether they changed or
// not); a new size, or the first outline, goes with a whole picture.
// The outline goes as the rectangles of its rows (see outline_rectangles), in the order the server keeps a region:
// it takes them as they are, where a bitmap it would first have to turn into that region itself.
void set_outline(Display* d, Window w, Kept& k, uint32_t width, uint32_t height, bool grown) {
  if (k.mask == k.shown && k.mask_width == width && k.mask_height == height) return;
  k.grown.clear();
  if (grown && k.mask_width == width && k.mask_height == height && k.shown.size() == k.mask.size()) {
    k.grown.resize(k.mask.size());
    for (std::size_t i = 0; i < k.grown.size(); ++i) k.grown[i] = static_cast<uint8_t>(k.mask[i] & ~k.shown[i]);
  }
  outline_rectangles(k.mask.data(), width, height, k.outline_rects);
  k.outline_sent.resize(k.outline_rects.size());
  for (std::size_t i = 0; i < k.outline_rects.size(); ++i) {
    const OutlineRect& r = k.outline_rects[i];
    k.outline_sent[i] = XRectangle{r.x, r.y, r.width, r.height};
  }
  hush(d, w, k);
  XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, k.outline_sent.data(), static_cast<int>(k.outline_sent.size()),
                          ShapeSet, YXBanded);
  k.shown = k.mask;
  k.mask_width = width;
  k.mask_height = height;
}

// The part of a picture that goes out: what differs from the one the server shows.
struct Part {
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  void add(uint32_t ax0, uint32_t ay0, uint32_t ax1, uint32_t ay1) {
    if (ax1 <= ax0 || ay1 <= ay0) return;
    if (empty()) {
      *this = {ax0, ay0, ax1, ay1};
      return;
    }
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
  }
};

// The box [x0, x1) x [y0, y1) of a picture against the one last sent, of the same size: the rectangle holding every
// pixel there that differs, with `sent` brought up to date.
Part changed_part(std::vector<uint32_t>& sent, const uint8_t* data, uint32_t row, uint32_t width, uint32_t x0,
                  uint32_t y0, uint32_t x1, uint32_t y1) {
  Part p;
  for (uint32_t y = y0; y < y1; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<std::size_t>(y) * row);
    uint32_t* dst = sent.data() + static_cast<std::size_t>(y) * width;
    if (std::memcmp(src + x0, dst + x0, std::size_t{x1 - x0} * 4) == 0) continue;
    uint32_t a = x0, b = x1;
    while (src[a] == dst[a]) ++a;
    while (src[b - 1] == dst[b - 1]) --b;
    std::memcpy(dst + a, src + a, std::size_t{b - a} * 4);
    p.add(a, y, b, y + 1);
  }
  return p;
}

// The box around the pixels an outline just grew by: the window system shows them only once they are put.
void add_grown(Part& p, const Kept& k, uint32_t width, uint32_t height) {
  if (k.grown.empty()) return;
  const uint32_t row_bytes = (width + 7) / 8;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t b = 0; b < row_bytes; ++b)
      if (const uint8_t bits = k.grown[static_cast<std::size_t>(y) * row_bytes + b]) {
        const uint32_t x = b * 8 + static_cast<uint32_t>(std::countr_zero(bits));
        const uint32_t x_end = std::min(width, b * 8 + 8 - static_cast<uint32_t>(std::countl_zero(bits)));
        p.add(x, y, x_end, y + 1);
      }
}

// The window's record, made with what is read of the window once (a window keeps its visual).
Result<Kept*> ready_kept(Display* d, Window w) {
  Kept& k = kept()[w];
  if (!k.gc) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(d, w, &wa)) return err("the window's visual could not be read");
    if (wa.depth != 24 && wa.depth != 32) return err("the window's visual is not true colour");
    k.visual = wa.visual;
    k.depth = wa.depth;
    k.event_mask = wa.your_event_mask;
    k.unframed = wa.override_redirect;
    int ev = 0, er = 0;
    k.shape = wa.depth == 24 && XShapeQueryExtension(d, &ev, &er);
    // A copy from a kept picture's pixmap asks for no word of what it could not copy (a NoExpose for every copy).
    XGCValues gv{};
    gv.graphics_exposures = False;
    k.gc = XCreateGC(d, w, GCGraphicsExposures, &gv);
    watch_exposes(d);
    // Shared memory only with a server on this machine (its own socket, not TCP).
    const char* name = DisplayString(d);
    k.shm = g_share_memory && name && name[0] == ':' && XShmQueryExtension(d);
  }
  return &k;
}

// Gives the window its own background again and lets it hear of its exposes: it shows pictures put by
// show_cpu_pixels from here on, and answers what it loses itself.
void unback(Display* d, Window w, Kept& k) {
  if (k.background) {
    if (k.depth == 32) XSetWindowBackground(d, w, 0);  // see-through, as it was made (see XCreateWindow below)
    else XSetWindowBackgroundPixmap(d, w, None);
    k.background = None;
  }
  if (!k.backed) return;
  k.backed = false;
  XSelectInput(d, w, k.event_mask);
}

}  // namespace

Result<void> show_cpu_pixels(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width,
                             uint32_t height, Outline outline, uint32_t row_begin, uint32_t row_end,
                             uint32_t col_begin, uint32_t col_end, const std::vector<Beneath>* beneath) {
  if (!window || !argb || width == 0 || height == 0 || stride < width * 4) return err("nothing to show");
  Display* d = glfwGetX11Display();
  const Window w = glfwGetX11Window(window);
  if (!d || !w) return err("no X11 window");
  auto made = ready_kept(d, w);
  if (!made) return Error{made.error()};
  Kept& k = *made.value();
  unback(d, w, k);
  k.showing = 0;
  const uint8_t* data = argb;
  uint32_t row = stride;
  bool outlined = k.depth == 24 && k.shape && outline != Outline::none;
  // A small picture goes through the socket: the server's word that it read the segment would wake this program
  // once for every picture, more than the copy saves.
  const bool shared = k.shm && std::size_t{width} * height >= g_shared_from_pixels;
  if (!shared && k.shared.image) drop_shared(d, k.shared);  // the picture then goes whole (`in_segment` holds)
  // A part only, where the rest of the picture is on the server as it was last put: the same size and kind,
  // nothing lost since, and the same way there.
  uint32_t y0 = std::min(row_begin, height), y1 = std::min(row_end, height);
  uint32_t x0 = std::min(col_begin, width), x1 = std::min(col_end, width);
  const bool lost = k.lost_x1 > k.lost_x0 && k.lost_y1 > k.lost_y0;
  // A picture made from the windows beneath is made again whole: its own marks are only part of it.
  const bool was_composed = std::exchange(k.composed, false);
  ++k.pictures;
  if (was_composed || y0 >= y1 || x0 >= x1 || k.width != width || k.height != height || k.outlined != outlined ||
      lost ||
      (shared ? !(k.in_segment && k.shared.image && k.shared.width == width && k.shared.height == height)
              : k.in_segment)) {
    x0 = y0 = 0;
    x1 = width;
    y1 = height;
  }
  // The outline is made a byte (eight pixels) at a time.
  if (outlined) {
    x0 = x0 / 8 * 8;
    x1 = std::min(width, (x1 + 7) / 8 * 8);
  }
  // Through the segment, the opaque picture is made in it: no copy of it is kept or copied.
  uint32_t* in_segment = nullptr;
  std::size_t segment_row = 0;
  if (outlined && shared && ready_shared(d, k, width, height, x0 == 0 && y0 == 0 && x1 == width && y1 == height)) {
    in_segment = reinterpret_cast<uint32_t*>(k.shared.image->data);
    segment_row = static_cast<std::size_t>(k.shared.image->bytes_per_line) / 4;
  }
  if (outlined) {
    opaque_picture(k, argb, stride, width, height, x0, y0, x1, y1, in_segment, segment_row);
    // A picture with no more than a few marks of its own (its figure drawn in another window beneath) shows what
    // the windows beneath show at its place, or else keeps the whole rectangle.
    if (outline == Outline::cut_if_drawn && !holds_figure(k.mask)) {
      if (beneath) {
        show_beneath(k, width, height, in_segment ? in_segment : k.opaque.data(), in_segment ? segment_row : width,
                     *beneath);
        k.composed = true;
        k.composed_from = beneath_key(*beneath);
      } else {
        outlined = false;
      }
      x0 = y0 = 0;
      x1 = width;
      y1 = height;
    }
  }
  // The server shows the last picture whole, as this one goes: only what differs need go.
  bool intact = k.width == width && k.height == height && k.outlined == outlined && !lost && !k.in_segment;
  k.outlined = outlined;
  k.grown.clear();
  if (k.outlined) {
    set_outline(d, w, k, width, height, !shared);
    data = in_segment ? reinterpret_cast<const uint8_t*>(in_segment) : reinterpret_cast<const uint8_t*>(k.opaque.data());
    row = in_segment ? static_cast<uint32_t>(segment_row * 4) : width * 4;
  } else if (!k.shown.empty()) {
    // Back to the whole window (it takes clicks again), with the whole picture.
    set_shape(d, w, k, None);
    k.shown.clear();
  }
  if (shared) {
    if (put_shared(d, w, k, data, row, width, height, x0, y0, x1, y1)) return {};
    k.shm = false;  // refused once: the socket from now on, with a whole picture first
    intact = false;
    x0 = y0 = 0;
    x1 = width;
    y1 = height;
  }
  // Through the socket only what differs from the picture the server shows, when it shows the last one whole.
  const std::size_t pixels = std::size_t{width} * height;
  Part part;
  if (!intact || k.sent.size() != pixels) {
    k.sent.resize(pixels);
    for (uint32_t y = 0; y < height; ++y)
      std::memcpy(k.sent.data() + std::size_t{y} * width, data + std::size_t{y} * row, std::size_t{width} * 4);
    part = {0, 0, width, height};
    note_put(k, width, height, false);
  } else {
    part = changed_part(k.sent, data, row, width, x0, y0, x1, y1);
    add_grown(part, k, width, height);
  }
  if (part.empty()) return {};
  XImage* img = XCreateImage(d, k.visual, static_cast<unsigned>(k.depth), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<uint8_t*>(data)), width, height, 32,
                             static_cast<int>(row));
  if (!img) return err("no image");
  if (k.back && (k.back_width != width || k.back_height != height)) {
    XFreePixmap(d, k.back);
    k.back = None;
  }
  if (!k.back) {
    k.back = XCreatePixmap(d, w, width, height, static_cast<unsigned>(k.depth));
    k.back_width = width;
    k.back_height = height;
  }
  const int px = static_cast<int>(part.x0), py = static_cast<int>(part.y0);
  const unsigned pw = part.x1 - part.x0, ph = part.y1 - part.y0;
  if (k.back) {
    // The whole picture is put here at first, then only what differs: the pixmap holds the picture.
    XPutImage(d, k.back, k.gc, img, px, py, px, py, pw, ph);
    XCopyArea(d, k.back, w, k.gc, px, py, pw, ph, px, py);
    k.back_holds = true;
  } else {
    XPutImage(d, w, k.gc, img, px, py, px, py, pw, ph);
    k.back_holds = false;
  }
  img->data = nullptr;  // the pixels are the caller's (or kept here)
  XDestroyImage(img);
  return {};
}

namespace {

// A picture kept on the server (see keep_picture): a width x height picture in a pixmap of the window's depth,
// whose pixels with any alpha lie in the box [x0, x1) x [y0, y1). A picture cut to its outline keeps the outline's
// bits (what the window's outline is compared with) and the outline as the rectangles it goes to the server as (see
// set_outline): a bitmap the server would turn into a region each time it is shown. A picture kept while the window
// showed another kept one (`after`) holds the box where the two differ: shown after it again, only that box is
// painted.
struct ServerPicture {
  Window window = None;
  uint32_t width = 0, height = 0;
  uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Pixmap pixels = None;
  uint64_t after = 0;
  uint32_t after_x0 = 0, after_y0 = 0, after_x1 = 0, after_y1 = 0;
  bool outlined = false;
  std::vector<XRectangle> outline;
  std::vector<uint8_t> bits;
  std::size_t bytes = 0;
};

std::map<uint64_t, ServerPicture>& server_pictures() {
  static std::map<uint64_t, ServerPicture> p;
  return p;
}
uint64_t g_next_picture = 1;

// The opaque colours of the one kept picture last read back from the server, as its window shows them (the whole
// picture, black outside its box): a window above that shows what that window shows at its place (see
// show_beneath) takes them from here. No other colours of the kept pictures stay in the process: a whole rest cycle
// of pictures is kept, and only a window that draws no figure of its own over one of them needs its colours.
struct ReadBack {
  uint64_t id = 0;
  std::vector<uint32_t> pixels;
};
ReadBack& read_back() {
  static ReadBack r;
  return r;
}

// Reads the box of a kept picture cut to its outline back from its pixmap into `out` (width x height). False when
// the server did not give it.
bool read_back_colours(const ServerPicture& p, std::vector<uint32_t>& out) {
  Display* d = glfwGetX11Display();
  out.assign(std::size_t{p.width} * p.height, 0);
  if (p.x1 <= p.x0 || p.y1 <= p.y0) return true;  // nothing drawn: all of it cut away
  if (!d || !p.pixels) return false;
  XImage* img = XGetImage(d, p.pixels, static_cast<int>(p.x0), static_cast<int>(p.y0), p.x1 - p.x0, p.y1 - p.y0,
                          AllPlanes, ZPixmap);
  if (!img) return false;
  const bool direct = img->bits_per_pixel == 32 && img->byte_order == LSBFirst;
  for (uint32_t y = p.y0; y < p.y1; ++y) {
    uint32_t* row = out.data() + std::size_t{y} * p.width;
    const auto* src = reinterpret_cast<const uint8_t*>(img->data) +
                      static_cast<std::size_t>(y - p.y0) * static_cast<std::size_t>(img->bytes_per_line);
    for (uint32_t x = p.x0; x < p.x1; ++x) {
      uint32_t v;
      if (direct) std::memcpy(&v, src + std::size_t{x - p.x0} * 4, 4);
      else v = static_cast<uint32_t>(XGetPixel(img, static_cast<int>(x - p.x0), static_cast<int>(y - p.y0)));
      row[x] = v & 0xFFFFFFu;  // as make_opaque_rows makes them: no alpha byte
    }
  }
  XDestroyImage(img);
  return true;
}

Shown kept_shown(uint64_t id) {
  Shown s;
  auto it = server_pictures().find(id);
  if (it == server_pictures().end()) return s;
  const ServerPicture& p = it->second;
  if (!p.outlined || p.bits.size() != std::size_t{(p.width + 7) / 8} * p.height) return s;
  ReadBack& r = read_back();
  if (r.id != id) {
    r.id = 0;
    if (!read_back_colours(p, r.pixels)) {
      r.pixels = {};
      return s;
    }
    r.id = id;
  }
  s.width = p.width;
  s.height = p.height;
  s.bits = &p.bits;
  s.pixels = r.pixels.data();
  s.row = p.width;
  return s;
}

// Lets go of the colours read back for a kept picture that goes.
void forget_read_back(uint64_t id) {
  ReadBack& r = read_back();
  if (r.id != id) return;
  r.id = 0;
  r.pixels = {};
}

void free_server_picture(Display* d, const ServerPicture& p) {
  if (p.pixels) XFreePixmap(d, p.pixels);
}

// Puts the box [x0, x1) x [y0, y1) of `rows` (a width x height picture, `row` bytes a row, of `depth` bits a pixel)
// into a new pixmap of the picture's size on the window's screen; with `clear`, the rest of it is see-through, and
// otherwise left as the server made it (the window never shows it: it lies outside the picture's outline). None when
// the server could not make it.
Pixmap pixmap_of(Display* d, Window w, Visual* visual, int depth, const uint8_t* rows, uint32_t row, uint32_t width,
                 uint32_t height, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, bool clear) {
  const Pixmap pm = XCreatePixmap(d, w, width, height, static_cast<unsigned>(depth));
  if (!pm) return None;
  GC gc = XCreateGC(d, pm, 0, nullptr);
  XImage* img = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<uint8_t*>(rows)), width, height, 32,
                             static_cast<int>(row));
  if (!gc || !img) {
    if (img) {
      img->data = nullptr;
      XDestroyImage(img);
    }
    if (gc) XFreeGC(d, gc);
    XFreePixmap(d, pm);
    return None;
  }
  if (clear && (x0 > 0 || y0 > 0 || x1 < width || y1 < height)) {
    XSetForeground(d, gc, 0);
    XFillRectangle(d, pm, gc, 0, 0, width, height);
  }
  if (x1 > x0 && y1 > y0)
    XPutImage(d, pm, gc, img, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x0), static_cast<int>(y0),
              x1 - x0, y1 - y0);
  img->data = nullptr;  // the caller's
  XDestroyImage(img);
  XFreeGC(d, gc);
  return pm;
}

// The box holding every pixel of the picture with some alpha (every one cut in its outline, when it is cut).
void drawn_box(const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height, const std::vector<uint8_t>* bits,
               uint32_t& x0, uint32_t& y0, uint32_t& x1, uint32_t& y1) {
  x0 = width;
  y0 = height;
  x1 = y1 = 0;
  const uint32_t row_bytes = (width + 7) / 8;
  for (uint32_t y = 0; y < height; ++y) {
    const auto* px = reinterpret_cast<const uint32_t*>(argb + std::size_t{y} * stride);
    const uint8_t* b = bits ? bits->data() + std::size_t{y} * row_bytes : nullptr;
    uint32_t a = 0, e = width;
    auto in = [&](uint32_t x) { return b ? ((b[x >> 3] >> (x & 7)) & 1u) != 0 : (px[x] >> 24) != 0; };
    while (a < e && !in(a)) ++a;
    if (a == e) continue;
    while (e > a && !in(e - 1)) --e;
    x0 = std::min(x0, a);
    x1 = std::max(x1, e);
    y0 = std::min(y0, y);
    y1 = y + 1;
  }
  if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
}

// Shows a kept picture in its window: the picture becomes the window's background, the window's outline is set
// when it differs, and what the picture changes is painted from the background (what the window showed before
// differs only in the box kept with the picture when that was the picture `after`). The window then hears of no
// exposes: the server answers them from the background. Showing the picture the window shows sends nothing. The
// window's record then holds that no picture of show_cpu_pixels is on the server: the next one goes whole.
void show_server_picture(Display* d, Window w, Kept& k, const ServerPicture& p, uint64_t id) {
  const uint64_t before = k.backed ? k.showing : 0;  // what the window shows from its background
  if (!k.backed) {
    // Deaf before the outline changes: its exposes are the background's to answer.
    XSelectInput(d, w, k.event_mask & ~(ExposureMask | VisibilityChangeMask));
    k.backed = true;
    k.quiet = false;
  }
  if (k.background != p.pixels) {
    XSetWindowBackgroundPixmap(d, w, p.pixels);
    k.background = p.pixels;
  }
  if (p.outlined) {
    if (k.shown != p.bits || k.mask_width != p.width || k.mask_height != p.height) {
      XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, const_cast<XRectangle*>(p.outline.data()),
                              static_cast<int>(p.outline.size()), ShapeSet, YXBanded);
      k.shown = p.bits;
      k.mask_width = p.width;
      k.mask_height = p.height;
    }
  } else if (!k.shown.empty()) {
    XShapeCombineMask(d, w, ShapeBounding, 0, 0, None, ShapeSet);
    k.shown.clear();
  }
  if (before != id) {
    if (before != 0 && before == p.after) {
      if (p.after_x1 > p.after_x0)
        XClearArea(d, w, static_cast<int>(p.after_x0), static_cast<int>(p.after_y0), p.after_x1 - p.after_x0,
                   p.after_y1 - p.after_y0, False);
    } else {
      XClearArea(d, w, 0, 0, 0, 0, False);  // the whole window
    }
  }
  k.outlined = p.outlined;
  k.width = k.height = 0;
  k.in_segment = false;
  k.back_holds = false;
  k.sent.clear();
  k.opaque.clear();
  k.composed = false;
  k.lost_x0 = k.lost_y0 = k.lost_x1 = k.lost_y1 = 0;
  if (before != id) ++k.pictures;
  k.showing = id;
}

}  // namespace

KeptPicture keep_picture(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height,
                         Outline outline) {
  if (!window || !argb || width == 0 || height == 0 || stride < width * 4) return 0;
  Display* d = glfwGetX11Display();
  const Window w = glfwGetX11Window(window);
  if (!d || !w) return 0;
  auto made = ready_kept(d, w);
  if (!made) return 0;
  Kept& k = *made.value();
  ServerPicture p;
  p.window = w;
  p.width = width;
  p.height = height;
  p.outlined = k.depth == 24 && k.shape && outline != Outline::none;
  std::vector<uint32_t> opaque;
  if (p.outlined) {
    // The picture as a window without alpha shows it, and its outline (see make_opaque_rows).
    opaque.assign(std::size_t{width} * height, 0);
    p.bits.assign(std::size_t{(width + 7) / 8} * height, 0);
    make_opaque_rows(argb, stride, width, 0, 0, width, height, opaque.data(), width, p.bits.data());
    if (outline == Outline::cut_if_drawn && !holds_figure(p.bits)) return 0;  // it shows the windows beneath
  }
  const uint8_t* data = p.outlined ? reinterpret_cast<const uint8_t*>(opaque.data()) : argb;
  const uint32_t row = p.outlined ? width * 4 : stride;
  if (k.depth == 32 || p.outlined) {
    drawn_box(argb, stride, width, height, p.outlined ? &p.bits : nullptr, p.x0, p.y0, p.x1, p.y1);
  } else {
    p.x1 = width;  // the whole rectangle shows, black where nothing is drawn
    p.y1 = height;
  }
  // The whole picture: it is the window's background while it shows (see show_server_picture). Only its box goes
  // to the server.
  p.pixels = pixmap_of(d, w, k.visual, k.depth, data, row, width, height, p.x0, p.y0, p.x1, p.y1, k.depth == 32);
  if (!p.pixels) return 0;
  // Against the last picture kept, when the window shows it: the box where the two differ.
  const std::size_t pixels = std::size_t{width} * height;
  if (k.showing != 0 && k.showing == k.last_kept_id && k.last_kept.size() == pixels) {
    Part part;
    for (uint32_t y = 0; y < height; ++y) {
      const auto* now = reinterpret_cast<const uint32_t*>(data + std::size_t{y} * row);
      const uint32_t* was = k.last_kept.data() + std::size_t{y} * width;
      if (std::memcmp(now, was, std::size_t{width} * 4) == 0) continue;
      uint32_t a = 0, b = width;
      while (now[a] == was[a]) ++a;
      while (now[b - 1] == was[b - 1]) --b;
      part.add(a, y, b, y + 1);
    }
    p.after = k.showing;
    p.after_x0 = part.x0;
    p.after_y0 = part.y0;
    p.after_x1 = part.x1;
    p.after_y1 = part.y1;
  }
  k.last_kept.resize(pixels);
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(k.last_kept.data() + std::size_t{y} * width, data + std::size_t{y} * row, std::size_t{width} * 4);
  if (p.outlined) {
    std::vector<OutlineRect> rects;
    outline_rectangles(p.bits.data(), width, height, rects);
    p.outline.reserve(rects.size());
    for (const OutlineRect& r : rects) p.outline.push_back(XRectangle{r.x, r.y, r.width, r.height});
  }
  // What it holds: on the server four bytes a pixel (a 24-bit pixmap takes as much); here the outline's bits and
  // rectangles (its colours are read back when a window above needs them: see kept_shown).
  p.bytes = pixels * 4 +
            (p.outlined ? p.bits.size() + p.outline.size() * sizeof(XRectangle) : 0) + sizeof(ServerPicture);
  const uint64_t id = g_next_picture++;
  k.last_kept_id = id;
  const ServerPicture& kept_p = server_pictures().emplace(id, std::move(p)).first->second;
  show_server_picture(d, w, k, kept_p, id);
  return id;
}

bool show_kept_picture(GLFWwindow* window, KeptPicture picture, uint32_t width, uint32_t height) {
  Display* d = glfwGetX11Display();
  if (!window || !d) return false;
  const Window w = glfwGetX11Window(window);
  auto it = server_pictures().find(picture);
  if (it == server_pictures().end() || it->second.window != w) return false;
  if (width != it->second.width || height != it->second.height) return false;
  auto made = ready_kept(d, w);
  if (!made) return false;
  // The window shows that picture already (a step of a walk lasts more than one pass): the server keeps it there,
  // moved with the window; what it loses comes back through repair_cpu_window, or whole when the window is settled.
  if (made.value()->showing == picture) return true;
  show_server_picture(d, w, *made.value(), it->second, picture);
  return true;
}

std::size_t kept_picture_bytes(KeptPicture picture) {
  auto it = server_pictures().find(picture);
  return it == server_pictures().end() ? 0 : it->second.bytes;
}

void free_kept_picture(KeptPicture picture) {
  auto it = server_pictures().find(picture);
  if (it == server_pictures().end()) return;
  if (Display* d = glfwGetX11Display()) free_server_picture(d, it->second);
  forget_read_back(picture);
  server_pictures().erase(it);
}

bool beneath_changed(GLFWwindow* window, const std::vector<Beneath>& beneath) {
  if (!window) return false;
  auto it = kept().find(glfwGetX11Window(window));
  return it != kept().end() && it->second.composed && it->second.composed_from != beneath_key(beneath);
}

namespace {

// Asks for the window's exposes again and shows it again whole, with one request: what it lost while it heard of
// none (to its frame following its outline, or to another window) comes back.
void settle(Display* d, Window w, Kept& k) {
  XSelectInput(d, w, k.event_mask);
  k.quiet = false;
  k.lost_x0 = k.lost_y0 = k.lost_x1 = k.lost_y1 = 0;
  if (k.showing && k.background) {
    XClearArea(d, w, 0, 0, 0, 0, False);
  } else if (k.back_holds && k.back && k.back_width == k.width && k.back_height == k.height && k.width) {
    XCopyArea(d, k.back, w, k.gc, 0, 0, k.width, k.height, 0, 0);
  } else if (k.in_segment && k.shared.image && k.shared.width == k.width && k.shared.height == k.height && k.width) {
    XShmPutImage(d, w, k.gc, k.shared.image, 0, 0, 0, 0, k.width, k.height, False);
  }
}

}  // namespace

// How long an unframed window's outline holds before it is settled: longer than the frames of a walk lie apart.
constexpr std::chrono::milliseconds kUnframedHolds{50};

double settle_cpu_windows() {
  Display* d = glfwGetX11Display();
  if (!d) return -1;
  using std::chrono::duration;
  const auto now = std::chrono::steady_clock::now();
  double next = -1;
  for (auto& [w, k] : kept()) {
    if (!k.quiet) continue;
    // A window whose outline goes on changing (a walk) is shown whole with each change: it is settled once its
    // outline has held for a moment, or at the latest by kSettledBy. No frame follows an unframed window's outline:
    // it waits out the gap between two frames of a walk too (a settle shows it whole once more).
    const auto since = now - k.quiet_at;
    const auto holds = k.unframed ? kUnframedHolds : std::chrono::steady_clock::duration(kFrameFollows);
    if (now - k.changed_at < holds && since < kSettledBy) {
      const double left = duration<double>(kSettledBy - since).count();
      next = next < 0 ? left : std::min(next, left);
      continue;
    }
    settle(d, w, k);
  }
  return next;
}

double cpu_windows_settle_in() {
  const auto now = std::chrono::steady_clock::now();
  double next = -1;
  for (const auto& [w, k] : kept()) {
    if (!k.quiet) continue;
    const double left = std::max(0.0, std::chrono::duration<double>(kSettledBy - (now - k.quiet_at)).count());
    next = next < 0 ? left : std::min(next, left);
  }
  return next;
}

void settle_cpu_window(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  if (!window || !d) return;
  auto it = kept().find(glfwGetX11Window(window));
  if (it == kept().end()) return;
  Kept& k = it->second;
  if (k.backed) {
    // It hears again of what it loses (and shows it again from its picture when told).
    k.backed = false;
    XSelectInput(d, it->first, k.event_mask);
  } else if (k.quiet) {
    settle(d, it->first, k);
  }
}

void share_memory_with_server(bool allowed, std::size_t from_pixels) {
  g_share_memory = allowed;
  g_shared_from_pixels = from_pixels;
}

CpuCanvas ready_cpu_canvas(GLFWwindow* window, uint32_t width, uint32_t height, Outline outline) {
  Display* d = glfwGetX11Display();
  if (!window || !d || width == 0 || height == 0) return {};
  const Window w = glfwGetX11Window(window);
  if (!w) return {};
  auto made = ready_kept(d, w);
  if (!made) return {};
  Kept& k = *made.value();
  // As show_cpu_pixels decides: through shared memory, and not made from the windows beneath.
  const bool outlined = k.depth == 24 && k.shape && outline != Outline::none;
  if (!k.shm || std::size_t{width} * height < g_shared_from_pixels || (outlined && outline == Outline::cut_if_drawn))
    return {};
  const uint64_t before = k.shared.image ? k.shared.number : 0;
  if (!ready_shared(d, k, width, height, true)) {
    k.shm = false;  // refused: the pictures go through the socket from now on
    return {};
  }
  // A new segment holds nothing the server shows: the next picture goes whole.
  if (k.shared.number != before) k.in_segment = false;
  return {reinterpret_cast<uint32_t*>(k.shared.image->data),
          static_cast<uint32_t>(k.shared.image->bytes_per_line / 4), k.shared.number};
}

CpuCanvas cpu_canvas(GLFWwindow* window, uint32_t width, uint32_t height) {
  if (!window) return {};
  auto it = kept().find(glfwGetX11Window(window));
  if (it == kept().end()) return {};
  const SharedImage& s = it->second.shared;
  if (!s.image || s.width != width || s.height != height) return {};
  return {reinterpret_cast<uint32_t*>(s.image->data), static_cast<uint32_t>(s.image->bytes_per_line / 4), s.number};
}

bool repair_cpu_window(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height) {
  Display* d = glfwGetX11Display();
  if (!window || !d || !argb || stride < width * 4) return false;
  const Window w = glfwGetX11Window(window);
  auto it = kept().find(w);
  if (it == kept().end()) return false;
  Kept& k = it->second;
  if (k.showing) {
    // A kept picture is copied again whole from the server's pixmap.
    auto p = server_pictures().find(k.showing);
    if (p == server_pictures().end() || p->second.width != width || p->second.height != height) return false;
    show_server_picture(d, w, k, p->second, k.showing);
    return true;
  }
  if (k.width == 0 || k.width != width || k.height != height) return false;
  const int x0 = std::clamp(k.lost_x0, 0, static_cast<int>(width)), x1 = std::clamp(k.lost_x1, 0, static_cast<int>(width));
  const int y0 = std::clamp(k.lost_y0, 0, static_cast<int>(height)), y1 = std::clamp(k.lost_y1, 0, static_cast<int>(height));
  k.lost_x0 = k.lost_y0 = k.lost_x1 = k.lost_y1 = 0;
  if (x1 <= x0 || y1 <= y0) return true;  // nothing lost since the picture went out
  const auto cw = static_cast<unsigned>(x1 - x0), ch = static_cast<unsigned>(y1 - y0);
  if (k.in_segment && k.shared.image && k.shared.width == width && k.shared.height == height) {
    // The picture is in the segment: the server reads its lost part from there. The next picture need not wait
    // for that read (no event is asked for it): where it is made over the lost part before the server reads, the
    // server shows the next picture's pixels there, and that picture is put right after.
    XShmPutImage(d, w, k.gc, k.shared.image, x0, y0, x0, y0, cw, ch, False);
    return true;
  }
  const uint8_t* data = argb;
  uint32_t row = stride;
  if (k.outlined) {
    if (k.opaque.size() < static_cast<std::size_t>(width) * height) return false;
    data = reinterpret_cast<const uint8_t*>(k.opaque.data());
    row = width * 4;
  }
  XImage* img = XCreateImage(d, k.visual, static_cast<unsigned>(k.depth), ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<uint8_t*>(data)), width, height, 32,
                             static_cast<int>(row));
  if (!img) return false;
  XPutImage(d, w, k.gc, img, x0, y0, x0, y0, cw, ch);
  img->data = nullptr;
  XDestroyImage(img);
  return true;
}

void forget_cpu_window(GLFWwindow* window) {
  Display* d = glfwGetX11Display();
  if (!window || !d) return;
  const Window w = glfwGetX11Window(window);
  for (auto p = server_pictures().begin(); p != server_pictures().end();) {
    if (p->second.window != w) {
      ++p;
      continue;
    }
    free_server_picture(d, p->second);
    forget_read_back(p->first);
    p = server_pictures().erase(p);
  }
  auto it = kept().find(w);
  if (it == kept().end()) return;
  drop_shared(d, it->second.shared);
  if (it->second.gc) XFreeGC(d, it->second.gc);
  if (it->second.back) XFreePixmap(d, it->second.back);
  kept().erase(it);
}

namespace {

// The window create_with_alpha is making: XCreateWindow (below) then puts it on this visual.
struct AlphaVisual {
  Display* display = nullptr;
  Visual* visual = nullptr;
  Colormap colormap = None;  // of that visual, for every window made on it (kept while the display is open)
  bool looked = false;
};
AlphaVisual& alpha_visual() {
  static AlphaVisual a;
  return a;
}
bool g_alpha_next = false;

// The screen's 32-bit TrueColor visual whose colour masks leave eight bits for alpha.
const AlphaVisual* find_alpha_visual(Display* d) {
  AlphaVisual& a = alpha_visual();
  if (a.display != d) a = AlphaVisual{d};
  if (!a.looked) {
    a.looked = true;
    XVisualInfo vi{};
    if (d && XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &vi) &&
        (vi.red_mask | vi.green_mask | vi.blue_mask) == 0x00FFFFFFul) {
      a.visual = vi.visual;
      a.colormap = XCreateColormap(d, RootWindow(d, DefaultScreen(d)), vi.visual, AllocNone);
    }
  }
  return a.visual && a.colormap ? &a : nullptr;
}

}  // namespace

GLFWwindow* create_with_alpha(const std::function<GLFWwindow*()>& create) {
  g_alpha_next = find_alpha_visual(glfwGetX11Display()) != nullptr;
  GLFWwindow* w = create();
  g_alpha_next = false;
  return w;
}

bool alpha_visual_available() { return find_alpha_visual(glfwGetX11Display()) != nullptr; }

bool compositor_running() {
  Display* d = glfwGetX11Display();
  if (!d) return false;
  const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
  const Atom a = XInternAtom(d, name.c_str(), False);
  return a != None && XGetSelectionOwner(d, a) != None;
}

}  // namespace zeppik::native

// GLFW makes its windows with XCreateWindow. A window that create_with_alpha is making goes on the visual with alpha
// instead of the one GLFW chose: with that visual's colormap, a border pixel (a window whose depth differs from its
// parent's needs both) and a see-through background (the window shows nothing of its own before its first picture).
// Every other call goes to Xlib's XCreateWindow as it is.
extern "C" Window XCreateWindow(Display* d, Window parent, int x, int y, unsigned int width, unsigned int height,
                                unsigned int border_width, int depth, unsigned int klass, Visual* visual,
                                unsigned long valuemask, XSetWindowAttributes* attributes) {
  using Create = Window (*)(Display*, Window, int, int, unsigned int, unsigned int, unsigned int, int, unsigned int,
                            Visual*, unsigned long, XSetWindowAttributes*);
  static const auto xlib = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "XCreateWindow"));
  if (!xlib) return None;
  using zeppik::native::find_alpha_visual;
  const zeppik::native::AlphaVisual* a = nullptr;
  if (zeppik::native::g_alpha_next && klass == InputOutput) a = find_alpha_visual(d);
  if (!a) return xlib(d, parent, x, y, width, height, border_width, depth, klass, visual, valuemask, attributes);
  zeppik::native::g_alpha_next = false;  // only the top-level window GLFW makes
  XSetWindowAttributes wa{};
  if (attributes) wa = *attributes;
  wa.colormap = a->colormap;
  wa.border_pixel = 0;
  wa.background_pixel = 0;
  valuemask = (valuemask & ~static_cast<unsigned long>(CWBackPixmap)) | CWColormap | CWBorderPixel | CWBackPixel;
  return xlib(d, parent, x, y, width, height, border_width, 32, InputOutput, a->visual, valuemask, &wa);
}
