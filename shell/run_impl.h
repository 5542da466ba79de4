#pragma once
// What the shell's units share: the GL share group, the GLFW window, a window's state and events, and the shell
// itself. Included only by the shell's run units (run.cpp, run_windows.cpp, run_frames.cpp, run_paint.cpp).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include <malloc.h>
#include <sys/mman.h>

#include "platform/channel.h"
#include "platform/cpu_window.h"
#include "platform/display_scale.h"
#include "platform/event_wait.h"
#include "platform/native_window.h"
#include "platform/unmanaged_window.h"
#include "platform/pointer_catcher.h"
#include "shell/cpu_paint.h"
#include "shell/cpu_raster.h"
#include "shell/font_atlas.h"
#include "shell/held_input.h"
#include "shell/icon.h"
#include "shell/integration.h"
#include "shell/options.h"
#include "shell/paint_decision.h"
#include "shell/picture_cache.h"
#include "shell/scheduler.h"
#include "shell/shell.h"
#include "shell/stacking.h"
#include "shell/stop_requests.h"
#include "shell/tessellate.h"
#include "shell/viewports.h"

namespace zeppik {
namespace run_detail {

using Clock = std::chrono::steady_clock;

inline std::string g_last_glfw_error;  // written by the GLFW error callback (main thread)

inline void glfw_error_callback(int code, const char* text) {
  g_last_glfw_error = std::to_string(code) + ": " + (text ? text : "");
}

inline bool swap_interval_for(PresentMode m) {
  switch (m) {
    case PresentMode::AutoVsync:
    case PresentMode::Fifo:
    case PresentMode::FifoRelaxed:
      return true;
    default:
      return false;
  }
}

// ---- OpenGL painter pieces shared by every window of the share group ----

struct GlShared {
  GLuint program = 0;
  GLint loc_tex = -1, loc_proj = -1;
  GLuint font_texture = 0;
  // The whole glyph atlas, one byte a texel, for the frames drawn on the CPU and for the upload to GL.
  std::unique_ptr<KeptAtlasPart> kept_atlas;
  bool ok = false;
  std::string error;
};

inline GLuint compile(GLenum type, const char* src, std::string& error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The font atlas's texture name while no GL texture exists (and in every frame drawn on the CPU): GL's names are
// small numbers, so this one is never one of them.
const ImTextureID kCpuFontTexture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(0x7FFFFFF0));

inline bool init_gl_shared(GlShared& g) {
  static const char* vs =
      "#version 330 core\n"
      "layout (location = 0) in vec2 Position;\n"
      "layout (location = 1) in vec2 UV;\n"
      "layout (location = 2) in vec4 Color;\n"
      "uniform mat4 ProjMtx;\n"
      "out vec2 Frag_UV;\n"
      "out vec4 Frag_Color;\n"
      "void main() { Frag_UV = UV; Frag_Color = Color; gl_Position = ProjMtx * vec4(Position.xy, 0, 1); }\n";
  static const char* fs =
      "#version 330 core\n"
      "in vec2 Frag_UV;\n"
      "in vec4 Frag_Color;\n"
      "uniform sampler2D Texture;\n"
      "layout (location = 0) out vec4 Out_Color;\n"
      "void main() { Out_Color = Frag_Color * texture(Texture, Frag_UV.st); }\n";
  GLuint v = compile(GL_VERTEX_SHADER, vs, g.error);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, g.error);
  if (!f) return false;
  g.program = glCreateProgram();
  glAttachShader(g.program, v);
  glAttachShader(g.program, f);
  glLinkProgram(g.program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    g.error = "shader program does not link";
    return false;
  }
  g.loc_tex = glGetUniformLocation(g.program, "Texture");
  g.loc_proj = glGetUniformLocation(g.program, "ProjMtx");
  // The glyphs are coverage only: one byte a texel, read as white with that alpha, so the texture is a quarter
  // of an RGBA one. The texels come from the atlas kept for the CPU.
  if (!g.kept_atlas || !g.kept_atlas->texture.alpha) {
    g.error = "no font atlas";
    return false;
  }
  const uint8_t* pixels = g.kept_atlas->texture.alpha;
  const auto w = static_cast<GLsizei>(g.kept_atlas->texture.width), h = static_cast<GLsizei>(g.kept_atlas->texture.height);
  glGenTextures(1, &g.font_texture);
  glBindTexture(GL_TEXTURE_2D, g.font_texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    g.error = "font texture upload failed (" + std::to_string(e) + ")";
    return false;
  }
  g.ok = true;
  return true;
}

// The hints every window of the shell starts from: hidden until shown, clearing to fully transparent, and an
// OpenGL 3.3 core context unless it is made without GL.
inline void gl_window_hints(bool no_gl) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, no_gl ? GLFW_NO_API : GLFW_OPENGL_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_TRANSPARENT_FRAMEBUFFER, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
}

// The GL texture a draw command reads.
inline GLuint gl_texture_of(const GlShared& g, ImTextureID id) {
  if (id == kCpuFontTexture) return g.font_texture;
  return static_cast<GLuint>(reinterpret_cast<intptr_t>(id));
}

// ---- the app's screen points and X root-window coordinates ----

// The desktop's pixels per point, the same for every window: followed by the root pass (see follow_scale).
inline float g_scale = 1.0f;

// A length in points as whole pixels.
inline int to_px(double points) {
  const double v = std::round(points * g_scale);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

inline std::function<Vec2()> g_origin_hook;
inline Vec2 g_origin_cache{};
inline Clock::time_point g_origin_read{};
inline bool g_origin_valid = false;

// root = point + origin; re-read at most every two seconds (displays seldom move).
inline Vec2 screen_origin() {
  const auto now = Clock::now();
  if (g_origin_valid && now - g_origin_read < std::chrono::seconds(2)) return g_origin_cache;
  Vec2 o{};
  if (g_origin_hook) {
    o = g_origin_hook();
  } else if (GLFWmonitor* m = glfwGetPrimaryMonitor()) {
    int x = 0, y = 0;
    glfwGetMonitorPos(m, &x, &y);
    o = Vec2{static_cast<float>(x), static_cast<float>(y)};
  }
  if (!std::isfinite(o.x) || !std::isfinite(o.y)) o = {};
  g_origin_cache = o;
  g_origin_read = now;
  g_origin_valid = true;
  return o;
}

// ---- native windows ----

// Every query of an X window is a round trip to the server, and the shell looks at its windows many times in every
// pass. So a window keeps what it knows of itself, read once when it is made and then kept up to date by its
// events (moves, resizes, focus, iconify) and by the shell's own show and hide. The frame extents are read again
// after a show, a resize or a focus change (a move, which a walking character makes every frame, keeps them).
class GlfwWindow final : public NativeWindow {
 public:
  GlfwWindow(GLFWwindow* w, bool cpu_drawn, bool no_gl) : w_(w), id_(next_id_++), cpu_drawn_(cpu_drawn), no_gl_(no_gl) {
    glfwSetWindowUserPointer(w_, this);
    glfwGetWindowPos(w_, &x_, &y_);
    glfwGetFramebufferSize(w_, &width_, &height_);
    focused_ = glfwGetWindowAttrib(w_, GLFW_FOCUSED) != 0;
    iconified_ = glfwGetWindowAttrib(w_, GLFW_ICONIFIED) != 0;
    shown_ = glfwGetWindowAttrib(w_, GLFW_VISIBLE) != 0;
  }
  ~GlfwWindow() override {
    if (!w_) return;
    native::forget_cpu_window(w_);  // any window may have shown a frame drawn on the CPU
    native::drop_pointer_catcher(w_);
    native::forget_unmanaged(w_);
    glfwDestroyWindow(w_);
  }
  // Drawn on the CPU: nothing is rendered through the window's GL context.
  bool cpu_drawn() const { return cpu_drawn_; }
  // Made without a GL context: every frame of it is drawn on the CPU.
  bool no_gl() const { return no_gl_; }
  // On a visual without alpha, its outline cut to its picture.
  bool cut_to_outline() const { return cut_; }
  void set_cut_to_outline(bool cut) { cut_ = cut; }
  static GlfwWindow* of(GLFWwindow* w) { return w ? static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)) : nullptr; }
  GLFWwindow* glfw() const { return w_; }
  uint64_t id() const override { return id_; }
  std::optional<std::pair<int, int>> outer_position_px() const override {
    if (!extents_known_) read_extents();
    const Vec2 o = screen_origin();
    return std::pair<int, int>{x_ - left_ - static_cast<int>(std::lround(o.x)),
                               y_ - top_ - static_cast<int>(std::lround(o.y))};
  }
  std::pair<uint32_t, uint32_t> inner_size_px() const override {
    return {static_cast<uint32_t>(std::max(0, width_)), static_cast<uint32_t>(std::max(0, height_))};
  }
  // Where its inside lies on the screen, in pixels, as its events told.
  std::pair<int, int> inner_origin_px() const { return {x_, y_}; }
  // X11 window coordinates are pixels: a point is the desktop's scale of them.
  float scale_factor() const override { return g_scale; }
  // An iconified window is unmapped on X11: it shows nothing.
  bool visible() const override { return shown_ && !iconified_; }
  bool minimized() const override { return iconified_; }
  bool focused() const override { return focused_; }

  // ---- kept up to date by the window's events ----
  void moved(int x, int y) {
    x_ = x;
    y_ = y;
    // A window the user drags goes where the pointer takes it.
    if (shown_ && !dragging_) native::window_moved(w_, x, y);
  }
  void resized(int w, int h) {
    width_ = w;
    height_ = h;
    extents_known_ = false;
  }
  void set_focused(bool f) {
    focused_ = f;
    extents_known_ = false;
  }
  void set_iconified(bool i) { iconified_ = i; }

  void execute(const ViewportCommand& c) override {
    using K = ViewportCommand::Kind;
    switch (c.kind) {
      case K::Visible:
        if (c.flag) {
          native::settle_cpu_window(w_);  // GLFW waits for the window's change of visibility
          glfwShowWindow(w_);
          native::unmanaged_wanted(w_, true);
          if (asked_at_) native::window_shown_at(w_, asked_at_->first, asked_at_->second);
          reapply_states();
          fresh_ = true;  // mapped on top of its layer: stacked in order after the pass
          fresh_tries_ = 0;
          // The window manager may have framed it anew; GLFW waits for the mapping, so this is current.
          glfwGetWindowPos(w_, &x_, &y_);
          {
            const int left = left_, top = top_;
            read_extents();
            if (placed_at_ && (left != left_ || top != top_)) {
              x_ += left_ - left;
              y_ += top_ - top;
              (void)native::move_mapped_window(w_, x_, y_);
            }
          }
        } else {
          native::unmanaged_wanted(w_, false);
          glfwHideWindow(w_);
        }
        shown_ = c.flag;
        break;
      case K::Focus:
        glfwFocusWindow(w_);
        break;
      case K::Minimized:
        if (c.flag) {
          glfwIconifyWindow(w_);
        } else {
          native::settle_cpu_window(w_);  // as for showing it
          glfwRestoreWindow(w_);
        }
        break;  // the iconify event follows
      case K::MousePassthrough:
        passthrough_ = c.flag;
        (void)native::set_click_through(w_, c.flag);
        native::set_pointer_catcher_on(w_, !c.flag);
        break;
      case K::InnerSize:
        glfwSetWindowSize(w_, std::max(1, to_px(c.vec.x)), std::max(1, to_px(c.vec.y)));
        native::window_resized(w_);
        break;
      case K::OuterPosition: {
        // A walking character is moved every frame: the frame extents come from what the window keeps (read
        // again after a show, a resize or a focus change), not from a round trip each time.
        if (!extents_known_) read_extents();
        const Vec2 o = screen_origin();
        const int x = sat_int(std::round(double(o.x)) + to_px(c.vec.x)) + left_;
        const int y = sat_int(std::round(double(o.y)) + to_px(c.vec.y)) + top_;
        // A shown window is moved straight away; one not yet shown also needs the position hint GLFW sets.
        if (!shown_ || !native::move_mapped_window(w_, x, y)) glfwSetWindowPos(w_, x, y);
        asked_at_ = std::pair{x, y};
        placed_at_ = !shown_;
        break;
      }
      case K::StartDrag:
        if (glfwGetMouseButton(w_, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS) {
          dragging_ = true;
          // The window is held where the button went down: a drag asked for a few frames after the press
          // (the pointer already on its way) still catches up with the pointer.
          if (pressed_at_) {
            grab_x_ = pressed_at_->first;
            grab_y_ = pressed_at_->second;
          } else {
            glfwGetCursorPos(w_, &grab_x_, &grab_y_);
          }
        }
        break;
      case K::Title:
        glfwSetWindowTitle(w_, c.text.c_str());
        break;
      case K::WindowLevel: {
        const int stacking = c.stacking ? *c.stacking : c.level == level_ ? stacking_ : default_stacking(c.level);
        if (stacking != stacking_ || c.level != level_) {
          fresh_ = true;
          fresh_tries_ = 0;
        }
        level_ = c.level;
        stacking_ = stacking;
        apply_level();
        break;
      }
      case K::OnAllWorkspaces:
        all_workspaces_ = c.flag;
        (void)native::set_on_all_workspaces(w_, c.flag);
        break;
      default:
        break;
    }
  }

  // Follows the pointer while a drag started by StartDrag holds the left button.
  void drag_step() {
    if (!dragging_) return;
    if (glfwGetMouseButton(w_, GLFW_MOUSE_BUTTON_LEFT) != GLFW_PRESS) {
      dragging_ = false;
      return;
    }
    double cx = 0, cy = 0;
    glfwGetCursorPos(w_, &cx, &cy);
    const int dx = static_cast<int>(std::lround(cx - grab_x_)), dy = static_cast<int>(std::lround(cy - grab_y_));
    if (dx || dy) {
      glfwGetWindowPos(w_, &x_, &y_);
      glfwSetWindowPos(w_, x_ + dx, y_ + dy);
    }
  }

  // The left button went down (at a point of the window) or came up.
  void left_button(bool down, double x, double y) {
    if (down && x > -1e9 && y > -1e9)
      pressed_at_ = std::pair<double, double>{x, y};
    else
      pressed_at_.reset();
  }

  void set_initial(WindowLevel level, bool skip_taskbar, bool passthrough, bool all_workspaces) {
    level_ = level;
    stacking_ = default_stacking(level);
    skip_taskbar_ = skip_taskbar;
    passthrough_ = passthrough;
    all_workspaces_ = all_workspaces;
  }
  // ---- stacking among the program's windows (see shell/stacking.h) ----
  bool on_top_layer() const { return level_ == WindowLevel::AlwaysOnTop; }
  int stacking() const { return stacking_; }
  bool lets_clicks_through() const { return passthrough_; }
  // How its picture is shown on a visual without alpha, where nothing blends its see-through parts: cut to its
  // picture's outline, as their black would show around it otherwise (X11 then gives a window's clicks only inside
  // the outline). The character's window, while it draws nothing of its own (its figure drawn in a window beneath),
  // shows what the windows beneath show at its place, so that the clicks at that figure still come to it.
  native::Outline outline() const { return root_ ? native::Outline::cut_if_drawn : native::Outline::cut; }
  void set_root(bool root) { root_ = root; }
  // Shown or given a new stacking level since its stacking was last looked at.
  bool fresh() const { return fresh_; }
  // Looked at: in the stacking list, or not there after a few passes (a window manager that never lists it).
  void stacked(bool listed) {
    if (listed || ++fresh_tries_ >= kFreshTries) fresh_ = false;
  }

  // Window-manager states are dropped when a window is unmapped; a window shown again gets them back.
  void reapply_states() {
    apply_level();
    if (skip_taskbar_) (void)native::set_skip_taskbar(w_, true);
    if (passthrough_) (void)native::set_click_through(w_, true);
    if (all_workspaces_) (void)native::set_on_all_workspaces(w_, true);
  }

 private:
  // The frame's left and top sides, as the window manager published them on the window. The manager is never
  // waited for (GLFW's own query waits, and can wait for ever when no answer comes: the manager of an iconic window
  // does not answer, and the events that tell the shell a window went iconic can come after those of the focus it
  // lost, so the shell's own flags cannot tell that the window is iconic yet). A window not shown yet has its frame
  // asked for, and is placed again once it is mapped if the frame that came differs from the one it was placed by.
  void read_extents() const {
    if (auto e = native::published_frame_extents(w_)) {
      left_ = e->left;
      top_ = e->top;
    } else if (!shown_) {
      (void)native::request_frame_extents(w_);  // answered by the time it is mapped (see Visible)
    }
    extents_known_ = true;
  }
  static int sat_int(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(std::clamp(v, -1e9, 1e9));
  }
  void apply_level() {
    switch (level_) {
      case WindowLevel::Normal:
        (void)native::set_window_level(w_, native::WindowLevel::normal);
        break;
      case WindowLevel::AlwaysOnTop:
        (void)native::set_window_level(w_, native::WindowLevel::floating);
        break;
      case WindowLevel::AlwaysOnBottom:
        (void)native::set_window_level(w_, native::WindowLevel::normal);
        break;
    }
  }

  GLFWwindow* w_;
  uint64_t id_;
  bool cpu_drawn_ = false;
  bool no_gl_ = false;
  bool cut_ = false;
  bool root_ = false;  // the character's window
  static inline uint64_t next_id_ = 1;
  bool dragging_ = false;
  double grab_x_ = 0, grab_y_ = 0;
  std::optional<std::pair<double, double>> pressed_at_;  // where the held left button went down
  WindowLevel level_ = WindowLevel::Normal;
  int stacking_ = kStackingNormal;
  static constexpr int kFreshTries = 30;
  bool fresh_ = false;
  int fresh_tries_ = 0;
  bool skip_taskbar_ = false, passthrough_ = false, all_workspaces_ = false;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  mutable int left_ = 0, top_ = 0;
  mutable bool extents_known_ = false;
  bool placed_at_ = false;  // placed while not shown, by the frame then known
  std::optional<std::pair<int, int>> asked_at_;  // the last place asked for, in root pixels
  bool focused_ = false, iconified_ = false, shown_ = false;
};

// A picture whose bands mostly change in this many frames in a row is drawn whole, its bands told again only
// after so many frames.
constexpr uint32_t kBusyRun = 3, kUntoldFrames = 7;
// How long an app socket that woke the loop goes unwatched after (see run).
constexpr auto kSocketRest = std::chrono::milliseconds(50);

// The per-window toolkit state: the window's ImGui context, its painters and its GL vertex objects.
struct WindowState final : InputState {
  ImGuiContext* imgui = nullptr;
  GLFWwindow* glfw = nullptr;
  Painter background, foreground;
  GLuint vao = 0, vbo = 0, ebo = 0;
  bool cursor_inside = false;
  ImVec2 cursor{-FLT_MAX, -FLT_MAX};  // the pointer's last position over the window (from its motion events)
  double last_frame = 0;              // when the window's previous frame started (the shell's clock)
  uint32_t events_since_frame = 0;    // input, focus, size, close or a lost picture since that frame
  bool events_before_last_frame = false;  // the previous frame had such events to take in
  double last_input_frame = -1;           // when the last frame that took in such events started
  std::optional<double> frame_asked_for;  // a repaint the window's last frame asked for (the shell's clock)
  int cursor_shape = -2;              // the pointer shape last set on the window (-2: none yet)
  bool exposed = false;  // the window system asked for the window's contents again: the next pass paints
  HeldInput held;        // keys and buttons, kept down until a frame has seen them
  std::vector<std::string> dropped;  // paths of files dropped on the window, until the app takes them
  // A window drawn on the CPU: its painter and the picture it last showed (put again after an expose).
  bool cpu = false;
  bool no_gl = false;  // the window has no GL context
  CpuPainter cpu_painter;
  std::optional<PictureKey> cpu_painter_key;  // the picture the painter's image holds, when pictures are kept
  // The painters' shapes as triangles, made only for a frame that is painted (the decision compares the shapes).
  // Each painter's shapes go into one of two draw lists by turns, the other holding what they gave last time.
  struct PaintedLayer {
    std::unique_ptr<ImDrawList> lists[2];
    int current = 0;
    TessellationRecord record;  // of lists[current]
  };
  PaintedLayer painted_bg_layer, painted_fg_layer;
  ImDrawList* painted_bg = nullptr;  // the lists of the last tessellation
  ImDrawList* painted_fg = nullptr;
  // Where the last tessellation gave other triangles than the one before, when the records can tell.
  std::optional<ChangedArea> painted_bg_change, painted_fg_change;
  const ImDrawList* toolkit_bg = nullptr;  // the toolkit's own background list of the frame
  // The picture of a frame drawn on the CPU from those triangles: in the window's canvas, the shared memory it is
  // shown from, when it has one (the canvas's number, else 0), else here.
  std::vector<uint32_t> raster;
  uint64_t raster_canvas = 0;
  // The key of the frame being painted, when its picture may be kept on the server; and whether the window shows a
  // kept picture (then not `raster`, which stays the last one drawn).
  std::optional<PictureKey> frame_key;
  bool showing_kept = false;
  // The picture the app named for this pass (picture_by_key), and whether a kept one answered the name: the pass
  // then drew nothing, and the kept picture is shown. Whether the toolkit drew into the window's last frame (its
  // widgets are no part of a name: while it draws, no picture is shown by name).
  std::optional<PictureKey> named_key;
  bool named_kept = false;
  bool toolkit_drew = false;
  // The window's last pass showed a kept picture by its name; and whether this pass runs without a toolkit frame
  // (see root_frame_can_wait).
  bool shown_by_name = false;
  bool frameless = false;
  uint32_t raster_shown_w = 0, raster_shown_h = 0;  // the size of that picture while it is what the window shows
  native::Outline raster_outline = native::Outline::none;  // the outline it was put with
  std::vector<uint64_t> raster_bands;  // what went into each band of its rows (band_signatures)
  // Frames in a row in which most bands changed (a walking figure), and how many were drawn whole since the
  // bands were last told: while nearly everything changes, the bands are told only every few frames.
  uint32_t raster_busy_run = 0, raster_untold = 0;
  // The kept picture is a drawing of the painters' lists alone, as last tessellated, over this clear colour and
  // with this mapping: the next tessellation then tells which rows need drawing again.
  bool raster_of_layers = false;
  std::array<float, 4> raster_clear{};
  ImVec2 raster_display_pos, raster_display_size;
  ~WindowState() override {
    if (glfw && (vao || vbo || ebo)) {
      GLFWwindow* prev_gl = glfwGetCurrentContext();
      glfwMakeContextCurrent(glfw);
      if (vao) glDeleteVertexArrays(1, &vao);
      if (vbo) glDeleteBuffers(1, &vbo);
      if (ebo) glDeleteBuffers(1, &ebo);
      glfwMakeContextCurrent(prev_gl == glfw ? nullptr : prev_gl);
    }
    if (imgui) {
      ImGuiContext* prev = ImGui::GetCurrentContext();
      ImGui::SetCurrentContext(imgui);
      ImGui_ImplGlfw_Shutdown();
      ImGui::DestroyContext(imgui);
      ImGui::SetCurrentContext(prev == imgui ? nullptr : prev);
    }
  }
};

// Events gathered by the GLFW callbacks, handled after the wait returns.
struct WinEvent {
  enum class Kind : uint8_t { Resized, Moved, CloseRequested, Focused, Iconified, Input, Refresh };
  Kind kind;
  GLFWwindow* window;
  int a = 0, b = 0;
};

struct UserEvent {
  Instant when;
  uint64_t pass_nr = 0;
  ViewportId viewport = kRootViewportId;
};

}  // namespace run_detail
using namespace run_detail;


// ---------------------------------------------------------------------------------------------------------------

class ShellImpl {
 public:
  ShellImpl(std::string app_name, NativeOptions options, AppCreator creator)
      : app_name_(std::move(app_name)),
        options_(std::move(options)),
        creator_(std::move(creator)),
        ctx_(this),
        table_([this](const ViewportRecord& r) { return make_window(r); },
               [this](const ViewportRecord& r) { return make_input(r); }) {
    table_.on_window_dropped = [this](ViewportRecord& r) {
      if (r.window) free_pictures(pictures_.drop_window(r.window->id()));
      r.input_state.reset();
    };
  }

  RunResult run();

  // ---- Context services ----
  ViewportId current_viewport() const { return stack_.empty() ? kRootViewportId : stack_.back(); }
  WindowState* state_of(ViewportId id) {
    auto* r = table_.find(id);
    return r ? static_cast<WindowState*>(r->input_state.get()) : nullptr;
  }
  Painter& painter(bool fg) {
    WindowState* s = state_of(current_viewport());
    if (!s) return fg ? spare_fg_ : spare_bg_;
    return fg ? s->foreground : s->background;
  }
  std::optional<ViewportInfo> info(ViewportId id) const {
    const auto* r = table_.find(id);
    if (!r) return std::nullopt;
    ViewportInfo out = r->info;
    if (const auto* gw = static_cast<const GlfwWindow*>(r->window.get())) out.cut_to_outline = gw->cut_to_outline();
    return out;
  }
  bool close_requested() const { return close_seen_.count(current_viewport()) > 0; }
  bool frame_can_wait(ViewportId id, double seconds) {
    const ViewportRecord* rec = table_.find(id);
    if (!rec || !rec->window || !rec->input_state || rec->info.close_requested) return false;
    const auto& ws = static_cast<const WindowState&>(*rec->input_state);
    // The toolkit answers some input only in the frame after the one that read it (a Tab moves the keyboard to the
    // next field there), so a frame that took in events is followed by one more: otherwise the characters typed
    // next would come to the frame where the keyboard moves, and neither field would take them.
    return ws.events_since_frame == 0 && !ws.events_before_last_frame && !ws.held.changes_unseen() &&
           ws.last_frame > 0 && time() - ws.last_frame < seconds;
  }
  double frame_due_in(ViewportId id) const;
  void keep_window(ViewportId id) {
    if (table_.find(id)) declared_.insert(id);
  }
  bool picture_by_key(std::string_view name);
  bool show_picture_by_name(ViewportId id, std::string_view name, double seconds);
  std::vector<std::string> take_dropped_files(ViewportId id) {
    WindowState* s = state_of(id);
    return s ? std::exchange(s->dropped, {}) : std::vector<std::string>{};
  }
  void* native_window(ViewportId id) const {
    const auto* r = table_.find(id);
    return r && r->window ? static_cast<GlfwWindow*>(r->window.get())->glfw() : nullptr;
  }
  double time() const { return std::chrono::duration<double>(Clock::now() - beginning_).count(); }
  uint64_t pass_nr(ViewportId id) const {
    if (id == kRootViewportId) return root_passes_.load();
    auto it = passes_.find(id);
    return it == passes_.end() ? 0 : it->second;
  }
  void post_repaint(Instant when) {
    // Asked from within another window's frame: that window's own picture moves then.
    if (std::this_thread::get_id() == loop_thread_ && current_viewport() != kRootViewportId) {
      if (const ViewportRecord* rec = table_.find(current_viewport()); rec && rec->input_state) {
        auto& ws = static_cast<WindowState&>(*rec->input_state);
        const double at = std::chrono::duration<double>(when - beginning_).count();
        if (!ws.frame_asked_for || at < *ws.frame_asked_for) ws.frame_asked_for = at;
      }
    }
    {
      std::lock_guard<std::mutex> lock(user_mu_);
      user_events_.push_back(UserEvent{when, root_passes_.load(), kRootViewportId});
    }
    // The loop's own thread (a pass asking for the next) needs no wake-up: the loop looks at the queue before it
    // waits. Another thread wakes it.
    if (loop_alive_.load() && std::this_thread::get_id() != loop_thread_) event_wait_.wake();
  }
  void queue_command(ViewportId id, ViewportCommand c) {
    if (id == kRootViewportId && c.kind == ViewportCommand::Kind::CancelClose) pass_commands_.emplace_back(id, c);
    pending_commands_.emplace_back(id, std::move(c));
  }
  void set_paint_every(ViewportId id, std::optional<float> s) {
    if (s) paint_every_[id] = *s;
    else paint_every_.erase(id);
  }
  std::optional<float> paint_every(ViewportId id) const {
    auto it = paint_every_.find(id);
    if (it == paint_every_.end()) return std::nullopt;
    return it->second;
  }
  void show_now(ViewportId id, const ViewportSettings& decl, const std::function<void(Context&)>& content);
  uint64_t load_texture(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h) {
    if (w == 0 || h == 0 || w > 16384 || h > 16384 || static_cast<uint64_t>(w) * h * 4 != rgba.size()) return 0;
    auto* rec = table_.find(current_viewport());
    // A window without GL shows no texture: the software renderer is not loaded for one it would drop.
    const auto* ws = rec ? static_cast<const WindowState*>(rec->input_state.get()) : nullptr;
    if (!rec || (ws && ws->no_gl) || !ensure_gl()) return 0;
    GLFWwindow* prev = glfwGetCurrentContext();
    if (!prev) glfwMakeContextCurrent(share_root_);
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!prev) glfwMakeContextCurrent(nullptr);
    if (!name) return 0;
    TextureChange c;
    c.texture = name;
    c.rgba = std::make_shared<const std::vector<uint8_t>>(rgba);
    c.width = w;
    c.height = h;
    rec->pending_textures.push_back(std::move(c));
    return name;
  }
  void free_texture(uint64_t t) {
    auto* rec = table_.find(current_viewport());
    if (!rec || !t) return;
    TextureChange c;
    c.texture = t;
    c.free = true;
    rec->pending_textures.push_back(std::move(c));
  }
  ImFont* font(float size, bool bold) const {
    ImFont* best = nullptr;
    float best_d = 1e30f;
    for (int pass = 0; pass < 2 && !best; ++pass) {
      for (const auto& [req, f] : fonts_) {
        if (pass == 0 && req.bold != bold) continue;
        const float d = std::fabs(req.size - size);
        if (d < best_d) best_d = d, best = f;
      }
    }
    return best;
  }

 private:
  // ---- set-up ----
  std::optional<ShellError> resumed();
  void build_fonts();
  // Puts the window's last CPU-drawn picture into it again; false when it shows something else or its size
  // changed since.
  bool put_last_picture(WindowState& ws);
  // Shows the window's drawn picture (`raster`): rows [y0, y1) and columns [x0, x1) changed since the last one (see
  // native::show_cpu_pixels), or the whole kept on the server when it comes back.
  bool show_raster(WindowState& ws, uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1);
  // Where the window's next picture of `w` x `h` is drawn: its canvas when it has one (the raster then lets go of
  // its pixels), else `raster`. `holds`: it holds the last picture drawn, and only what changed need be drawn.
  RasterTarget raster_target(WindowState& ws, uint32_t w, uint32_t h, bool& holds);
  // The last picture drawn, `row` pixels a row, while it is still where it was drawn at that size; null otherwise.
  static const uint32_t* raster_pixels(const WindowState& ws, uint32_t w, uint32_t h, uint32_t& row);
  bool may_keep_pictures(const WindowState& ws) const;
  // Whether a picture drawn under the key is to be kept now: a named one at first sight (unless the server refused
  // it), one keyed by its shapes once it comes back.
  bool worth_keeping(const PictureKey& key);
  // Shows the kept picture the window's pass named, for a pass that drew nothing (picture_by_key answered true).
  void show_named_picture(WindowState& ws, ViewportRecord& rec);
  // Notes whether the toolkit drew into the window's frame just ended (its draw data has triangles).
  static void note_toolkit_drawing(WindowState& ws);
  const std::vector<native::Beneath>* beneath(const WindowState& ws);
  bool repair_last_picture(WindowState& ws);
  Result<std::shared_ptr<NativeWindow>> make_window(const ViewportRecord& r);
  std::shared_ptr<InputState> make_input(const ViewportRecord& r);
  static void install_callbacks(GLFWwindow* w);
  static void set_size_limits(GLFWwindow* win, const ViewportSettings& s);
  // Takes up a new desktop scale: the fonts baked again at it, every window sized and placed anew in pixels.
  void follow_scale();

  // ---- loop ----
  void handle(const EventResult& r);
  void check_redraw_requests();
  EventResult window_event(const WinEvent& e);
  EventResult run_ui_and_paint(WindowId w, bool logic_only);
  void save_and_destroy();
  void upload_textures(ViewportRecord& rec, std::vector<GLuint>& frees);
  void cpu_render(WindowState& ws, ViewportRecord& rec, const std::array<float, 4>& clear, bool changed);
  bool invisible_or_minimized(WindowId w) const;
  GlfwWindow* glfw_window(WindowId w) const;

  // ---- passes ----
  // Whether the character's window may run its next pass without a toolkit frame (see begin_frame).
  bool root_frame_can_wait(WindowState& ws, const ViewportRecord& rec);
  void begin_frame(WindowState& ws, ViewportRecord& rec, bool frameless = false);
  void update_pointer_shape(WindowState& ws);
  void end_frame(WindowState& ws);
  void tessellate_painters(WindowState& ws);
  static std::vector<uint8_t> gl_frame_content(const WindowState& ws, const std::array<float, 4>& clear);
  void apply_pending_commands(bool drop_unknown);
  void stack_fresh_windows();
  double render(WindowState& ws, ViewportRecord& rec, const std::array<float, 4>& clear);
  static std::vector<uint8_t> frame_content(const ImDrawData* dd);

 public:
  // GLFW callbacks reach the shell through this.
  static inline ShellImpl* active_ = nullptr;
  // A value sent on a channel by another thread (a worker's answer) ends the loop's wait and runs a pass at once.
  static inline std::mutex answer_mu_;
  static inline ShellImpl* answer_loop_ = nullptr;
  static void answer_arrived() {
    std::lock_guard<std::mutex> lock(answer_mu_);
    if (answer_loop_ && std::this_thread::get_id() != answer_loop_->loop_thread_)
      answer_loop_->post_repaint(Clock::now());
  }
  void watch_answers(bool on) {
    std::lock_guard<std::mutex> lock(answer_mu_);
    answer_loop_ = on ? this : nullptr;
    channel_wake::set(on ? &ShellImpl::answer_arrived : nullptr);
  }
  std::vector<WinEvent> win_events_;
  WindowState* state_for_glfw(GLFWwindow* w) {
    for (auto& [id, rec] : table_.viewports()) {
      auto* ws = static_cast<WindowState*>(rec.input_state.get());
      if (ws && ws->glfw == w) return ws;
    }
    return nullptr;
  }

 private:
  std::string app_name_;
  NativeOptions options_;
  AppCreator creator_;
  Context ctx_;
  ViewportTable table_;
  RepaintScheduler sched_;
  std::unique_ptr<App> app_;
  bool running_ = false;
  bool exit_requested_ = false;
  RunResult stored_;
  std::set<WindowId> redraw_requested_;

  // integration
  Frame frame_;
  Instant beginning_ = Clock::now();
  Instant last_auto_save_ = Clock::now();
  bool is_first_frame_ = true;
  bool close_ = false;
  std::optional<ViewportId> focused_viewport_ = kRootViewportId;

  // passes
  std::vector<ViewportId> stack_;
  std::set<ViewportId> declared_;
  std::set<ViewportId> close_seen_;
  std::vector<native::Beneath> beneath_;  // the windows under the character's, made again for each picture
  // The root's pictures kept on the X server.
  PictureCache pictures_{options_.kept_picture_bytes, 4096, options_.kept_picture_hold};
  static void free_pictures(const std::vector<uint64_t>& pictures) {
    for (uint64_t p : pictures) native::free_kept_picture(p);
  }
  std::vector<std::pair<ViewportId, ViewportCommand>> pending_commands_;
  std::vector<std::pair<ViewportId, ViewportCommand>> pass_commands_;  // the root pass's cancel-close requests
  std::map<ViewportId, float> paint_every_;
  std::map<ViewportId, uint64_t> passes_;
  std::atomic<uint64_t> root_passes_{0};
  Painter spare_bg_, spare_fg_;

  // repaint requests from any thread
  std::mutex user_mu_;
  std::vector<UserEvent> user_events_;
  std::vector<UserEvent> taken_events_;  // the loop's own list of those it took, kept for its storage
  std::atomic<bool> loop_alive_{false};
  std::thread::id loop_thread_;  // the thread running the loop (set before loop_alive_)
  native::EventWait event_wait_;  // the loop's wait between passes, and its wake-up
  std::optional<DesktopScale> scale_watch_;  // the desktop's pixels per point, watched from the root pass

  std::optional<AppTitleIconSetter> icon_setter_;

  // painter
  ImFontAtlas atlas_;
  std::vector<std::pair<FontRequest, ImFont*>> fonts_;
  GlShared gl_;
  // Makes the GL share group (a hidden window of its own) the first time a window needs GL.
  bool ensure_gl();
  // Lets the share group go once no window has needed GL for a while (see release_gl_after).
  void maybe_release_gl(Instant now);
  bool gl_owned_ = false;  // the share group is the shell's hidden window, not the root
  std::optional<Instant> gl_unused_since_;
  // Hands the heap's free pages back to the system every so often (see maybe_trim_heap).
  void maybe_trim_heap(Instant now);
  std::optional<Instant> heap_trimmed_;
  const CoverageTexture* kept_atlas() const {
    return gl_.kept_atlas && gl_.kept_atlas->texture.alpha ? &gl_.kept_atlas->texture : nullptr;
  }
  GLFWwindow* share_root_ = nullptr;
};

}  // namespace zeppik
