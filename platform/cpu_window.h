#pragma once
// Showing pixels drawn on the CPU in one of the shell's GLFW windows: the image goes straight to the window's X
// side (its GL context draws nothing). On a 32-bit visual the premultiplied pixels are what a compositor blends.
// On a 24-bit one, a window can have its outline cut to the picture (pixels of half coverage or more) instead. X11
// gives a window's input only to the inside of its outline: a window that takes clicks anywhere in its rectangle
// keeps the whole rectangle.
// Showing a picture does not flush the connection: what it asks goes out with the next flush, which the shell's
// event wait makes before it sleeps, so the pictures of all the windows a pass painted go to the server together.
// A large picture in shared memory is not written again before the server has said it read the last one put (a lost part
// put again from there is not waited for: see repair_cpu_window).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/result.h"

struct GLFWwindow;

namespace zeppik::native {

// How a window on a 24-bit visual shows its picture's see-through parts.
enum class Outline : uint8_t {
  none,          // the whole rectangle, black where nothing is drawn
  cut,           // cut to the picture's outline
  cut_if_drawn,  // cut to the outline while the picture draws a figure, the whole rectangle (or, given the windows
                 // beneath, what they show there) while it draws none
};

// One of the program's windows lying under another: its top-left `dx`, `dy` pixels from the other's.
struct Beneath {
  GLFWwindow* window = nullptr;
  int dx = 0, dy = 0;
};

// Puts premultiplied ARGB pixels (`stride` bytes a row, `width` x `height`) into the window at its top-left. Only
// columns [col_begin, col_end) of rows [row_begin, row_end) need go out when the rest is the picture last shown
// (the whole goes out otherwise).
// Given the windows `beneath` it (bottom to top), a picture cut if drawn that draws no figure of its own shows,
// around its own marks, what those windows show at its place, and is cut to that: no box shows over a figure drawn
// in a window beneath, and the clicks at that figure still come to this window.
Result<void> show_cpu_pixels(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width,
                             uint32_t height, Outline outline = Outline::none, uint32_t row_begin = 0,
                             uint32_t row_end = UINT32_MAX, uint32_t col_begin = 0, uint32_t col_end = UINT32_MAX,
                             const std::vector<Beneath>* beneath = nullptr);
// Where a large picture can be drawn straight into the shared memory the server reads it from (its pixels `row` a
// row, premultiplied ARGB as show_cpu_pixels takes them): no copy of the picture is then kept beside the one shown.
// Its number is another with every segment made: a canvas of the number last drawn in holds the picture last shown
// through it (in a window cut to its outline, as the window shows it: the colours at full strength with an alpha of
// 255 inside the outline, 0 outside, which show_cpu_pixels takes as the same picture), and only the parts drawn
// anew need be drawn again.
struct CpuCanvas {
  uint32_t* pixels = nullptr;  // none: the picture is to be drawn elsewhere
  uint32_t row = 0;
  uint64_t number = 0;
};
// The window's canvas for a picture of `width` x `height` shown with `outline`, made when it has none of that size,
// once the server has read the last picture put from it: drawn in, it is shown with show_cpu_pixels (given its
// pixels and `row * 4` bytes a row). None where the picture would not go through shared memory, or is cut if drawn
// (it may then show other windows' colours).
CpuCanvas ready_cpu_canvas(GLFWwindow* window, uint32_t width, uint32_t height, Outline outline);
// The window's canvas as it is, for reading (none when it has none of that size): nothing is made or waited for.
CpuCanvas cpu_canvas(GLFWwindow* window, uint32_t width, uint32_t height);
// Whether the window's last picture showed windows beneath it (see show_cpu_pixels) that have shown another
// picture since, moved, come or gone: it is then to be shown again.
bool beneath_changed(GLFWwindow* window, const std::vector<Beneath>& beneath);
// Answers the window's exposes from the picture last shown (the same pixels, `width` x `height`): puts again the
// part the server lost after that picture reached it (from the segment, when the picture is there), nothing when it
// lost nothing since. False when the window's last picture was not of that size (or none was shown): the caller
// paints anew.
bool repair_cpu_window(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height);
// A window whose outline changed hears of no exposes (its frame following the outline, or another window going)
// until it is settled: from `kFrameFollows` after its last change on, and by `kSettledBy` after the first at the
// latest, it is shown again whole from the server's copy and hears of them again. Call it after each wait, before the events and the pass (a
// window settled right after a pass changed its outline would hear of its frame following); it answers the seconds
// until the next window is due, or -1 when none waits.
inline constexpr std::chrono::milliseconds kFrameFollows{20}, kSettledBy{120};
double settle_cpu_windows();
// The seconds until a window that hears of no exposes must be settled (0: now), or -1 when none: the longest the
// caller may wait before settle_cpu_windows.
double cpu_windows_settle_in();
// Settles the window now, whenever its outline changed: before it is shown or restored (GLFW waits for the change of
// visibility that a window settling would not hear of).
void settle_cpu_window(GLFWwindow* window);
// Pictures of fewer pixels go through the socket even where shared memory could take them: the server tells when it
// has read a segment, and for a small window that word costs more (it wakes the program for each picture) than the
// copy through the socket it saves.
inline constexpr std::size_t kSharedFromPixels = 256 * 256;
// Whether windows shown from now on may take their pictures of `from_pixels` or more through shared memory, as they
// do with a server on this machine unless told otherwise; without it they go through the socket, as to a server
// elsewhere.
void share_memory_with_server(bool allowed, std::size_t from_pixels = kSharedFromPixels);
// A picture kept on the X server for one window, to be shown there again without being drawn or sent again: the
// drawn box of it in a pixmap of the window's depth and, where it is cut to its outline, that outline as the
// rectangles it goes to the server as (the server takes them as its region, where a bitmap it would convert).
// 0 is none.
using KeptPicture = uint64_t;
// Keeps the picture (premultiplied ARGB as show_cpu_pixels takes it) on the server and shows it in the window as
// show_cpu_pixels would. 0 (and nothing kept or shown) for a picture that cannot be kept so: a picture cut if drawn
// that draws no figure of its own (it shows the windows beneath), or one the server refused.
KeptPicture keep_picture(GLFWwindow* window, const uint8_t* argb, uint32_t stride, uint32_t width, uint32_t height,
                         Outline outline = Outline::none);
// Shows a kept picture in its window with one copy from the server's pixmap (see-through around the box where the
// window has alpha); the window's outline is set from the kept one only when it differs from the one it has. False
// when the picture is not kept, the window is not the one it was kept for, or the window's size (`width` x
// `height`, as its events told) is not the picture's.
bool show_kept_picture(GLFWwindow* window, KeptPicture picture, uint32_t width, uint32_t height);
// The bytes a kept picture holds, on the server and here (0 for none). Of a picture cut to its outline only the
// outline (its bits and rectangles) stays here: a window above showing what this one shows at its place has its colours read back from
// the server, and only those of the one picture read last are kept here.
std::size_t kept_picture_bytes(KeptPicture picture);
// Lets the server free a kept picture.
void free_kept_picture(KeptPicture picture);
// Lets go of what show_cpu_pixels keeps for the window and of the pictures kept for it (call before the window is
// destroyed).
void forget_cpu_window(GLFWwindow* window);
// Runs `create` (a call of glfwCreateWindow for a window without a GL context) so that the window it makes is on the
// screen's 32-bit visual with alpha, whose premultiplied pixels a compositor blends: GLFW itself puts a window
// without a context on the default visual, and a visual with alpha otherwise comes only with GLX (which loads the GL
// driver). What `create` gives; a window on the default visual when the screen has no such visual.
GLFWwindow* create_with_alpha(const std::function<GLFWwindow*()>& create);
// Whether the screen has a 32-bit visual with alpha for create_with_alpha.
bool alpha_visual_available();
// Whether a compositing manager holds the screen's compositing selection (it blends windows' alpha).
bool compositor_running();

}  // namespace zeppik::native
