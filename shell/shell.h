#pragma once
// The window shell as the app sees it: options, the App table, the entry call, and the per-pass context through
// which the app asks for repaints, sends window commands, shows extra windows (immediate viewports) and paints.
//
// Model: one native window per viewport id. The root viewport is the character's window; every other window is
// declared from inside the root's UI pass with show_window_now(), which runs its content at once in that window's
// own ImGui context and paints it. A viewport not declared in a root pass is closed.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "shell/painter.h"

struct ImGuiIO;
struct ImFont;
struct ImGuiContext;
struct ImDrawList;

namespace zeppik {

using Instant = std::chrono::steady_clock::time_point;

// ---------------------------------------------------------------------------------------------------------------
// Viewport ids

// 64-bit viewport id. The root's id is all ones, so it sorts after every other viewport.
using ViewportId = uint64_t;
inline constexpr ViewportId kRootViewportId = ~0ull;

// Ids derived from a text, or a text and an index (stable across runs: a fixed 64-bit hash).
ViewportId viewport_id(std::string_view text);
// A pointer shape beyond the toolkit's own: pass it to ImGui::SetMouseCursor for GLFW's crosshair.
inline constexpr int kCrosshairPointerShape = 100;
ViewportId viewport_id(std::string_view text, uint64_t index);

// ---------------------------------------------------------------------------------------------------------------
// Window declarations

enum class WindowLevel : uint8_t { Normal, AlwaysOnBottom, AlwaysOnTop };

// Stacking levels order the program's windows within one window level, higher over lower. A window's stacking
// level is the one its last window-level command gave, else the default of its window level.
inline constexpr int kStackingNormal = 0;
inline constexpr int kStackingOnTop = 3;
inline constexpr int default_stacking(WindowLevel l) { return l == WindowLevel::AlwaysOnTop ? kStackingOnTop : kStackingNormal; }

// An RGBA icon (straight alpha, rows top to bottom).
struct IconData {
  std::vector<uint8_t> rgba;
  uint32_t width = 0, height = 0;
  bool operator==(const IconData&) const = default;
};

// Per-window settings; an unset field means the default given in brackets. Also the declaration of an
// immediate viewport passed to show_window_now().
struct ViewportSettings {
  std::optional<std::string> title;            // [the app name for the root, "" otherwise]
  std::optional<std::string> app_id;           // [the app name] the X11 class name
  std::optional<Vec2> position;                // outer top-left in points [the window manager's choice]
  std::optional<Vec2> inner_size;              // points [800 x 600]
  std::optional<Vec2> min_inner_size;          // [none]
  std::optional<Vec2> max_inner_size;          // [none]
  std::optional<bool> clamp_size_to_monitor;   // [on]
  std::optional<bool> fullscreen;              // [off]
  std::optional<bool> maximized;               // [off]
  std::optional<bool> resizable;               // [on]
  std::optional<bool> transparent;             // [off] (every window is created with a transparent framebuffer)
  std::optional<bool> decorations;             // [on]
  std::optional<bool> active;                  // [on] take focus when shown
  std::optional<bool> visible;                 // [on]
  std::optional<bool> has_shadow;              // [on] (no effect on X11: the compositor draws shadows)
  std::optional<bool> mouse_passthrough;       // [off] clicks go to the windows below
  std::optional<bool> skip_taskbar;            // [off] keep the window out of task bars and pagers
  std::optional<bool> on_all_workspaces;       // [off] shown on every workspace (virtual desktop)
  // [off] kept by the program rather than the window manager, as the character's window is, where the program
  // leaves that one unmanaged (NativeOptions::root_unmanaged): for a window the user never resizes or types into and
  // moves only by the program's own drag (StartDrag), whose outline changes with its pictures (a frame following it
  // lags a frame behind, cutting it, and costs the X server a reshape each time)
  std::optional<bool> unmanaged;
  std::optional<WindowLevel> window_level;     // [normal]
  std::shared_ptr<const IconData> icon;        // [none]

  bool operator==(const ViewportSettings& o) const;
};

// ---------------------------------------------------------------------------------------------------------------
// Window commands

struct ViewportCommand {
  enum class Kind : uint8_t {
    Close,                    // ask the window to close (the app sees close_requested() in its next pass)
    CancelClose,              // in the pass that saw the root's close request: keep running
    Visible,                  // flag
    Focus,
    Minimized,                // flag
    MousePassthrough,         // flag
    InnerSize,                // vec (points)
    OuterPosition,            // vec (points, top-left of the window)
    RequestPaintWhileHidden,  // paint the root once more although it is hidden
    StartDrag,                // begin a window-manager move of the window under the pointer
    Title,                    // text
    WindowLevel,              // level, and the stacking level (unset: the level's default, or unchanged)
    OnAllWorkspaces,          // flag
  };
  Kind kind = Kind::Close;
  bool flag = false;
  Vec2 vec{};
  std::string text;
  zeppik::WindowLevel level = zeppik::WindowLevel::Normal;
  std::optional<int> stacking;

  static ViewportCommand of(Kind k) {
    ViewportCommand c;
    c.kind = k;
    return c;
  }
  static ViewportCommand close() { return of(Kind::Close); }
  static ViewportCommand cancel_close() { return of(Kind::CancelClose); }
  static ViewportCommand visible(bool v) { return with_flag(Kind::Visible, v); }
  static ViewportCommand focus() { return of(Kind::Focus); }
  static ViewportCommand minimized(bool v) { return with_flag(Kind::Minimized, v); }
  static ViewportCommand mouse_passthrough(bool v) { return with_flag(Kind::MousePassthrough, v); }
  static ViewportCommand inner_size(Vec2 s) { return with_vec(Kind::InnerSize, s); }
  static ViewportCommand outer_position(Vec2 p) { return with_vec(Kind::OuterPosition, p); }
  static ViewportCommand request_paint_while_hidden() { return of(Kind::RequestPaintWhileHidden); }
  static ViewportCommand start_drag() { return of(Kind::StartDrag); }
  static ViewportCommand title(std::string t) {
    auto c = of(Kind::Title);
    c.text = std::move(t);
    return c;
  }
  static ViewportCommand window_level(zeppik::WindowLevel l, std::optional<int> stacking = std::nullopt) {
    auto c = of(Kind::WindowLevel);
    c.level = l;
    c.stacking = stacking;
    return c;
  }
  static ViewportCommand on_all_workspaces(bool v) { return with_flag(Kind::OnAllWorkspaces, v); }
  static ViewportCommand with_flag(Kind k, bool v) {
    auto c = of(k);
    c.flag = v;
    return c;
  }
  static ViewportCommand with_vec(Kind k, Vec2 v) {
    auto c = of(k);
    c.vec = v;
    return c;
  }
  bool operator==(const ViewportCommand&) const = default;
};

// ---------------------------------------------------------------------------------------------------------------
// Options

// Presentation modes of a GPU surface. On OpenGL only the vertical-sync choice exists: the *NoVsync, Immediate and
// Mailbox modes give swap interval 0, the others swap interval 1.
enum class PresentMode : uint8_t { AutoVsync, AutoNoVsync, Fifo, FifoRelaxed, Immediate, Mailbox };

// A font the shell bakes at start into the shared atlas.
struct FontRequest {
  float size = 14;
  bool bold = false;
  bool operator==(const FontRequest&) const = default;
};

struct NativeOptions {
  ViewportSettings root_viewport;
  PresentMode present_mode = PresentMode::AutoVsync;
  // Frames in flight. OpenGL gives no control over it; kept for the app's surface configuration.
  std::optional<uint32_t> max_frame_latency = 1;
  uint16_t multisampling = 0;
  uint8_t depth_bits = 0, stencil_bits = 0;
  bool dithering = true;
  bool return_from_loop = true;
  bool centre_on_screen = false;
  bool system_fonts = true;
  // The root window drawn on the CPU: its painters' shapes through Cairo into an X image, nothing through its GL
  // context. Its ImGui widgets, callback shapes and the pixels of textured meshes are not drawn then.
  bool draw_root_on_cpu = false;
  // A window of at most this many pixels whose frame needs no texture but the glyph atlas (no images, no
  // callbacks) has its triangles drawn on the CPU, exactly as the GL painter would, and put as an X image: the
  // software renderer costs far more per frame on a window that small. So is a window that lets clicks through,
  // whatever its size (an overlay's picture is mostly empty). 0 draws everything with GL.
  uint32_t cpu_raster_max_pixels = 400 * 400;
  // Such small windows (and the root drawn on the CPU) are made without a GL context, with or without a
  // compositor (on the screen's visual with alpha where one runs, their outline cut to the picture where none
  // does): GL is first loaded when a larger window opens.
  bool small_windows_without_gl = false;
  // The root window, and the windows declared unmanaged, left unmanaged where that is safe (an X11 window manager
  // on a server of its own, not XWayland): the program keeps them above, on their workspace and under full-screen
  // windows itself (platform/unmanaged_window.h).
  bool root_unmanaged = false;
  // The root drawn on the CPU keeps the pictures that come back (the same shapes again) on the X server, up to this
  // many bytes there, and shows such a picture again with one copy instead of drawing and sending it (0: none kept).
  std::size_t kept_picture_bytes = 0;
  // A kept picture shown within this many seconds is still coming round: a new one is not kept in its place while
  // the bound is reached (it is drawn each time it comes instead). 0: the least recently shown goes, however recently.
  double kept_picture_hold = 0;
  // Seconds after the last window that needed GL went before its share group is let go (0: kept for good).
  float release_gl_after = 0;
  // Seconds between two hand-backs of the heap's free pages to the system (0: left to the allocator).
  float trim_heap_every = 0;
  // Called once with nothing to configure (GLFW has no loop builder), before the loop is created.
  std::function<void()> event_loop_hook;
  // Takes and returns the root window's settings, once, before the root window is made.
  std::function<ViewportSettings(ViewportSettings)> window_hook;

  // Where the origin of the app's screen points (the primary display's top-left) lies in X root-window
  // coordinates. Unset: the primary monitor's position as GLFW reports it.
  std::function<Vec2()> primary_origin;

  // Fonts: the regular and bold font files (TrueType/OpenType; the platform finds the system font). Empty paths
  // use the toolkit's built-in font. Every size and weight the app uses must be listed.
  std::string font_path;
  std::string bold_font_path;
  std::vector<FontRequest> fonts{{14, false}};
};

// ---------------------------------------------------------------------------------------------------------------
// Errors

struct ShellError {
  enum class Kind : uint8_t { AppCreation, Windowing, EventLoop, Gpu };
  Kind kind = Kind::Windowing;
  std::string inner;
  // "app creation error: ...", "GLFW error: ...", "GLFW EventLoopError: ...", "OpenGL error: ...".
  std::string text() const;
  // The kind and the inner error, as written after "Error: " when the program fails.
  std::string debug() const;
};

// Success or the shell's error.
struct RunResult {
  std::optional<ShellError> error;
  bool refused = false;  // start-up was refused before any window existed (the reason is on standard error)
  bool ok() const { return !error && !refused; }
};

// ---------------------------------------------------------------------------------------------------------------
// The per-pass context

class Context;

// The frame record handed to the app's passes.
struct Frame {
  std::optional<float> frame_time;  // seconds the previous frame pass took (without waiting for the display)
  struct SurfaceConfig {
    std::optional<uint32_t> max_frame_latency;
    PresentMode present_mode = PresentMode::AutoVsync;
    bool operator==(const SurfaceConfig&) const = default;
  };
  std::optional<SurfaceConfig> surface_config;
};

// What the shell knows of one viewport's window.
struct ViewportInfo {
  std::optional<Vec2> outer_position;  // points
  std::optional<Vec2> inner_size;      // points
  float pixels_per_point = 1;
  std::optional<bool> minimized, focused, occluded, visible;
  bool close_requested = false;  // a close event arrived since the last pass
  // Shown with no compositor to blend it: its outline is cut to the pixels of its picture of half coverage or more
  // (nothing see-through shows, and every change of the outline costs the window system a new shape).
  bool cut_to_outline = false;
};

// The app: the table of operations the shell calls, in slot order.
class App {
 public:
  virtual ~App() = default;
  virtual void logic_pass(Context& /*ctx*/, Frame& /*frame*/) {}
  virtual void ui_pass(Context& ctx, Frame& frame) = 0;
  virtual void save() {}  // never called: the shell has no storage
  virtual void on_exit() {}
  // The display went away: the program's last chance to save and say why it ends (the process ends after it).
  virtual void on_display_lost() { on_exit(); }
  virtual double auto_save_interval() const { return 30.0; }
  virtual std::array<float, 4> clear_color() const { return {0, 0, 0, 0}; }
  virtual bool persist_ui_memory() const { return true; }
  // A socket whose bytes run a pass at once (what comes on it is read by the app's passes); -1 for none.
  virtual int wake_socket() { return -1; }
  // Called with the ImGui IO of the root's context before each pass; may change the input.
  virtual void raw_input_hook(Context& /*ctx*/, ImGuiIO& /*input*/) {}
};

struct CreationContext {
  Context* context = nullptr;
  void* native_window = nullptr;  // the root's GLFWwindow*
};

// Called once, when the root window exists. Returns the app, or an error text (ends the run with AppCreation).
using AppCreator = std::function<std::variant<std::unique_ptr<App>, std::string>(CreationContext&)>;

class ShellImpl;

// The one context of a run, alive from the app's creation to on_exit. Every call is for the interface thread,
// except request_repaint(), which any thread may call.
class Context {
 public:
  explicit Context(ShellImpl* impl) : impl_(impl) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // The viewport whose pass is running (the root outside of show_window_now()).
  ViewportId current_viewport() const;
  // Its window's ImGui context is current during its pass; this is that context's IO (input of the frame).
  ImGuiIO& io();
  // Shapes added here are painted under the window's ImGui widgets, at the end of its pass.
  Painter& painter();
  // Shapes added here are painted over the widgets.
  Painter& foreground_painter();
  // What the shell knows of a viewport's window (the current one by default); nothing for an unknown viewport.
  std::optional<ViewportInfo> viewport_info(ViewportId id) const;
  std::optional<ViewportInfo> viewport_info() const { return viewport_info(current_viewport()); }
  // The viewport's GLFWwindow* (for platform/native_window.h); null when it has no window.
  void* native_window(ViewportId id) const;
  // A close event reached the current viewport's window since its last pass.
  bool close_requested() const;
  // The window of `id` had its frame less than `seconds` ago and nothing reached it since (input, focus, a size, a
  // close, a picture the window system lost): a window whose content would come out the same may leave this pass
  // out, kept shown with keep_window().
  bool frame_can_wait(ViewportId id, double seconds) const;
  // Seconds from now until the toolkit's own drawing of window `id` may change with nothing reaching it: the
  // blinking cursor of the field being edited, a repaint its last frame asked for, the half second after input in
  // which its widgets still move; infinity when nothing of its own moves, zero when it needs a frame now (input
  // came, a key or a button is held, an unknown window).
  double frame_due_in(ViewportId id) const;
  // Keeps the window of `id` shown through this pass without a frame of its own (its last picture stays).
  void keep_window(ViewportId id);
  // Names the picture the current window's pass is about to draw by the bytes of every value it is made from (the
  // same name is the same picture in the same window at the same size). True when the shell holds the picture once
  // drawn under that name: the pass draws nothing into the window and the shell shows the kept picture with one
  // copy. False: the pass draws as usual, and the shell keeps what it draws under the name (within
  // kept_picture_bytes). Only for windows drawn on the CPU; false while the toolkit draws widgets into the window.
  bool picture_by_key(std::string_view key);
  // Shows again, without a frame of its own, the picture window `id` keeps under `name` (as picture_by_key names
  // it), when its frame could wait (frame_can_wait with `seconds`) and its last frame had no widgets drawn. True:
  // the window is kept through this pass as with keep_window() and shows that picture. False: nothing was done, and
  // the window needs its frame (input came for it, or no picture of that name at its size is kept).
  bool show_picture_by_name(ViewportId id, std::string_view name, double seconds);
  // The paths of files dropped on a viewport's window since the last call (each given once).
  std::vector<std::string> take_dropped_files(ViewportId id);
  // Seconds since the run started (the input clock).
  double time() const;
  // Passes run so far for a viewport.
  uint64_t cumulative_pass_nr(ViewportId id) const;

  // Run the next root frame at once / after `seconds`. Any thread.
  void request_repaint();
  void request_repaint_after(double seconds);
  // Queue a command for a viewport's window; applied after the current pass.
  void send_viewport_command(ViewportId id, ViewportCommand cmd);
  // The paint interval of a viewport (seconds): its paints are left out while less than 0.75 of it has passed.
  // Write it every frame before showing the viewport; nothing (or a value <= 0 or NaN) turns the throttle off.
  void set_paint_every(ViewportId id, std::optional<float> seconds);
  std::optional<float> paint_every(ViewportId id) const;

  // Shows (or keeps) the window `id` for this frame: runs `content` at once with that window's ImGui context
  // current, then paints the window (unless throttled or identical to its last paint).
  void show_window_now_erased(ViewportId id, const ViewportSettings& decl, const std::function<void(Context&)>& content);

  // A texture for meshes (Mesh::texture) and ImGui::Image (as ImTextureID): straight-alpha RGBA rows. The pixels
  // reach the GPU with the next paint of the current window; free_texture() lets go of it after that window's next
  // paint. 0 when the size is invalid or does not match the bytes.
  uint64_t load_texture(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height);
  void free_texture(uint64_t texture);

  // A baked font of the shared atlas: the one with this weight whose size is nearest.
  ImFont* font(float size, bool bold = false) const;

  ShellImpl* impl() const { return impl_; }

 private:
  ShellImpl* impl_;
};

// ---------------------------------------------------------------------------------------------------------------
// Entry and free helpers

// Runs the event loop on the calling thread until the program ends. The program returns exit_status() of it.
RunResult run_native(const std::string& app_name, NativeOptions options, AppCreator app_creator);
// Prints "Error: " and the error's debug form to standard error on failure; 0 on success, 1 on failure.
int exit_status(const RunResult& r);

inline void request_repaint(Context& ctx) { ctx.request_repaint(); }
inline void send_window_command(Context& ctx, ViewportId window_id, ViewportCommand command) {
  ctx.send_viewport_command(window_id, std::move(command));
}
// Runs `content(ctx)` for the window `id` and returns what it returns.
template <typename F>
auto show_window_now(Context& ctx, ViewportId id, const ViewportSettings& declaration, F&& content)
    -> std::invoke_result_t<F&, Context&> {
  using R = std::invoke_result_t<F&, Context&>;
  if constexpr (std::is_void_v<R>) {
    ctx.show_window_now_erased(id, declaration, [&](Context& c) { content(c); });
  } else {
    std::optional<R> out;
    ctx.show_window_now_erased(id, declaration, [&](Context& c) { out.emplace(content(c)); });
    if (!out) return R{};  // the window could not be made: nothing ran
    return std::move(*out);
  }
}

// Paints a painter's shape list into a draw list (what the shell does at the end of every pass). Fonts come from
// the shared atlas; `pixels_per_point` sets the curve flattening tolerance.
void paint_into(const Painter& painter, ImDrawList* draw_list, const Context* fonts_from = nullptr,
                float pixels_per_point = 1.0f);

}  // namespace zeppik
