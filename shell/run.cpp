// The running shell: GLFW windows (one per viewport, one GL share group), one ImGui context per window sharing
// one font atlas, the event loop with its wake-ups, the frame passes and the OpenGL painter.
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
namespace {

using Clock = std::chrono::steady_clock;

std::string g_last_glfw_error;  // written by the GLFW error callback (main thread)

void glfw_error_callback(int code, const char* text) {
  g_last_glfw_error = std::to_string(code) + ": " + (text ? text : "");
}

bool swap_interval_for(PresentMode m) {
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

GLuint compile(GLenum type, const char* src, std::string& error) {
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

bool init_gl_shared(GlShared& g) {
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
void gl_window_hints(bool no_gl) {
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
GLuint gl_texture_of(const GlShared& g, ImTextureID id) {
  if (id == kCpuFontTexture) return g.font_texture;
  return static_cast<GLuint>(reinterpret_cast<intptr_t>(id));
}

// ---- the app's screen points and X root-window coordinates ----

// The desktop's pixels per point, the same for every window: followed by the root pass (see follow_scale).
float g_scale = 1.0f;

// A length in points as whole pixels.
int to_px(double points) {
  const double v = std::round(points * g_scale);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1e9, 1e9));
}

std::function<Vec2()> g_origin_hook;
Vec2 g_origin_cache{};
Clock::time_point g_origin_read{};
bool g_origin_valid = false;

// root = point + origin; re-read at most every two seconds (displays seldom move).
Vec2 screen_origin() {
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
    glfwDestroyWindow(w_);
  }
  // Drawn on the CPU: nothing is rendered through the window's GL context.
  bool cpu_drawn() const { return cpu_drawn_; }
  // Made without a GL context: every frame of it is drawn on the CPU.
  bool no_gl() const { return no_gl_; }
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
  std::vector<uint32_t> raster;            // the picture of a frame drawn on the CPU from those triangles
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

}  // namespace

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
    return r->info;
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
  PictureCache pictures_{options_.kept_picture_bytes};  // the root's pictures kept on the X server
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

// ---- Context forwards ----
ViewportId Context::current_viewport() const { return impl_->current_viewport(); }
ImGuiIO& Context::io() { return ImGui::GetIO(); }
Painter& Context::painter() { return impl_->painter(false); }
Painter& Context::foreground_painter() { return impl_->painter(true); }
std::optional<ViewportInfo> Context::viewport_info(ViewportId id) const { return impl_->info(id); }
bool Context::close_requested() const { return impl_->close_requested(); }
bool Context::frame_can_wait(ViewportId id, double seconds) const { return impl_->frame_can_wait(id, seconds); }
void Context::keep_window(ViewportId id) { impl_->keep_window(id); }
bool Context::picture_by_key(std::string_view key) { return impl_->picture_by_key(key); }
bool Context::show_picture_by_name(ViewportId id, std::string_view name, double seconds) {
  return impl_->show_picture_by_name(id, name, seconds);
}
std::vector<std::string> Context::take_dropped_files(ViewportId id) { return impl_->take_dropped_files(id); }
void* Context::native_window(ViewportId id) const { return impl_->native_window(id); }
double Context::time() const { return impl_->time(); }
uint64_t Context::cumulative_pass_nr(ViewportId id) const { return impl_->pass_nr(id); }
void Context::request_repaint() { impl_->post_repaint(Clock::now()); }
void Context::request_repaint_after(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  seconds = std::min(seconds, 86400.0);
  impl_->post_repaint(Clock::now() + std::chrono::duration_cast<Clock::duration>(Seconds(seconds)));
}
void Context::send_viewport_command(ViewportId id, ViewportCommand cmd) { impl_->queue_command(id, std::move(cmd)); }
void Context::set_paint_every(ViewportId id, std::optional<float> s) { impl_->set_paint_every(id, s); }
std::optional<float> Context::paint_every(ViewportId id) const { return impl_->paint_every(id); }
void Context::show_window_now_erased(ViewportId id, const ViewportSettings& decl,
                                     const std::function<void(Context&)>& content) {
  impl_->show_now(id, decl, content);
}
ImFont* Context::font(float size, bool bold) const { return impl_->font(size, bold); }
uint64_t Context::load_texture(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h) {
  return impl_->load_texture(rgba, w, h);
}
void Context::free_texture(uint64_t t) { impl_->free_texture(t); }

// ---- GLFW callbacks: forward to the ImGui back end of the window's own context, and note the event ----

namespace {

template <typename F>
void with_window_context(GLFWwindow* w, F&& f) {
  ShellImpl* s = ShellImpl::active_;
  if (!s) return;
  WindowState* ws = s->state_for_glfw(w);
  if (!ws || !ws->imgui) return;
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(ws->imgui);
  f(*ws);
  ImGui::SetCurrentContext(prev);
}

void note(WinEvent::Kind k, GLFWwindow* w, int a = 0, int b = 0) {
  if (ShellImpl::active_) ShellImpl::active_->win_events_.push_back(WinEvent{k, w, a, b});
}

void cb_focus(GLFWwindow* w, int focused) {
  if (auto* gw = GlfwWindow::of(w)) gw->set_focused(focused != 0);
  with_window_context(w, [&](WindowState&) { ImGui_ImplGlfw_WindowFocusCallback(w, focused); });
  note(WinEvent::Kind::Focused, w, focused);
}
void cb_enter(GLFWwindow* w, int entered) {
  with_window_context(w, [&](WindowState& ws) {
    ws.cursor_inside = entered != 0;
    ImGui_ImplGlfw_CursorEnterCallback(w, entered);
  });
  note(WinEvent::Kind::Input, w);
}
void cb_button(GLFWwindow* w, int button, int action, int) {
  with_window_context(w, [&](WindowState& ws) {
    ws.held.button(ImGui::GetIO(), button, action, {ws.cursor.x / g_scale, ws.cursor.y / g_scale});
    if (button == GLFW_MOUSE_BUTTON_LEFT)
      if (auto* gw = GlfwWindow::of(w)) gw->left_button(action == GLFW_PRESS, ws.cursor.x, ws.cursor.y);
  });
  note(WinEvent::Kind::Input, w);
}
void cb_scroll(GLFWwindow* w, double x, double y) {
  with_window_context(w, [&](WindowState&) { ImGui_ImplGlfw_ScrollCallback(w, x, y); });
  note(WinEvent::Kind::Input, w);
}
void cb_key(GLFWwindow* w, int key, int, int action, int) {
  with_window_context(w, [&](WindowState& ws) { ws.held.key(ImGui::GetIO(), key, action); });
  note(WinEvent::Kind::Input, w);
}
void cb_char(GLFWwindow* w, unsigned int c) {
  with_window_context(w, [&](WindowState&) { ImGui_ImplGlfw_CharCallback(w, c); });
  note(WinEvent::Kind::Input, w);
}
void cb_cursor(GLFWwindow* w, double x, double y) {
  with_window_context(w, [&](WindowState& ws) { ws.cursor = ImVec2(static_cast<float>(x), static_cast<float>(y)); });
  note(WinEvent::Kind::Input, w);
}
void cb_size(GLFWwindow* w, int width, int height) {
  if (auto* gw = GlfwWindow::of(w)) gw->resized(width, height);
  note(WinEvent::Kind::Resized, w, width, height);
}
void cb_pos(GLFWwindow* w, int x, int y) {
  if (auto* gw = GlfwWindow::of(w)) gw->moved(x, y);
  note(WinEvent::Kind::Moved, w, x, y);
}
void cb_close(GLFWwindow* w) {
  glfwSetWindowShouldClose(w, GLFW_FALSE);
  note(WinEvent::Kind::CloseRequested, w);
}
void cb_iconify(GLFWwindow* w, int iconified) {
  if (auto* gw = GlfwWindow::of(w)) gw->set_iconified(iconified != 0);
  note(WinEvent::Kind::Iconified, w, iconified);
}
void cb_refresh(GLFWwindow* w) { note(WinEvent::Kind::Refresh, w); }
void cb_drop(GLFWwindow* w, int count, const char** paths) {
  with_window_context(w, [&](WindowState& ws) {
    for (int i = 0; i < count; ++i)
      if (paths[i]) ws.dropped.emplace_back(paths[i]);
  });
  note(WinEvent::Kind::Input, w);
}

}  // namespace

void ShellImpl::install_callbacks(GLFWwindow* w) {
  glfwSetWindowFocusCallback(w, cb_focus);
  glfwSetCursorEnterCallback(w, cb_enter);
  glfwSetMouseButtonCallback(w, cb_button);
  glfwSetScrollCallback(w, cb_scroll);
  glfwSetKeyCallback(w, cb_key);
  glfwSetCharCallback(w, cb_char);
  glfwSetCursorPosCallback(w, cb_cursor);
  glfwSetFramebufferSizeCallback(w, cb_size);
  glfwSetWindowPosCallback(w, cb_pos);
  glfwSetWindowCloseCallback(w, cb_close);
  glfwSetWindowIconifyCallback(w, cb_iconify);
  glfwSetWindowRefreshCallback(w, cb_refresh);
  glfwSetDropCallback(w, cb_drop);
}

// ---- windows ----

Result<std::shared_ptr<NativeWindow>> ShellImpl::make_window(const ViewportRecord& r) {
  const ViewportSettings& s = r.settings;
  // The character's window is drawn on the CPU with its own painter, a small window on the CPU from its
  // triangles. Both are made without GL at all, so that the software renderer is not even loaded until a larger
  // window first needs it: where a compositor blends windows' alpha, on the screen's 32-bit visual with alpha (the
  // one a GL window would get), where none runs on the default visual, their outline cut to the picture.
  const bool cpu = r.cls == ViewportClass::Root && options_.draw_root_on_cpu;
  // A window that lets clicks through is drawn so whatever its size: a display-wide overlay's picture is mostly
  // empty, and the software renderer would fill and hand on every pixel of it in every frame.
  const Vec2 asked = s.inner_size.value_or(Vec2{800, 600});
  const bool small = options_.cpu_raster_max_pixels > 0 && asked.x > 0 && asked.y > 0 &&
                     (static_cast<double>(asked.x) * asked.y <= options_.cpu_raster_max_pixels ||
                      s.mouse_passthrough.value_or(false)) &&
                     !s.fullscreen.value_or(false);
  // A clear, undecorated window larger than that which takes clicks (a game's or a sport's display-wide stage) is
  // drawn so too where no compositor runs: GL would show its clear parts black and hide the desktop. Cut to its
  // picture, it gets a catcher beneath it that keeps the clicks on its empty parts its own.
  const bool catches = options_.small_windows_without_gl && !cpu && !small && s.transparent.value_or(false) &&
                       !s.decorations.value_or(true) && !s.mouse_passthrough.value_or(false) &&
                       !s.fullscreen.value_or(false) && !native::compositor_running();
  const bool no_gl = options_.small_windows_without_gl && (cpu || small || catches);
  const bool alpha = no_gl && native::compositor_running();
  if (!no_gl && r.cls != ViewportClass::Root && !ensure_gl()) return err(gl_.error.empty() ? "no OpenGL" : gl_.error);
  gl_window_hints(no_gl);
  glfwWindowHint(GLFW_DECORATED, s.decorations.value_or(true) ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, s.resizable.value_or(true) ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_FLOATING, s.window_level == WindowLevel::AlwaysOnTop ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_FOCUS_ON_SHOW, s.active.value_or(true) ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_FOCUSED, s.active.value_or(true) ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_MAXIMIZED, s.maximized.value_or(false) ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SAMPLES, options_.multisampling);
  glfwWindowHint(GLFW_DEPTH_BITS, options_.depth_bits);
  glfwWindowHint(GLFW_STENCIL_BITS, options_.stencil_bits);
  const std::string cls = s.app_id.value_or(app_name_);
  glfwWindowHintString(GLFW_X11_CLASS_NAME, cls.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, cls.c_str());
  const Vec2 size = s.inner_size.value_or(Vec2{800, 600});
  const int w = std::clamp(to_px(std::clamp(size.x, 1.0f, 16384.0f)), 1, 16384);
  const int h = std::clamp(to_px(std::clamp(size.y, 1.0f, 16384.0f)), 1, 16384);
  g_last_glfw_error.clear();
  GLFWmonitor* monitor = s.fullscreen.value_or(false) ? glfwGetPrimaryMonitor() : nullptr;
  auto create = [&] {
    return glfwCreateWindow(w, h, s.title.value_or("").c_str(), monitor, no_gl ? nullptr : share_root_);
  };
  GLFWwindow* win = alpha ? native::create_with_alpha(create) : create();
  if (!win) return err(g_last_glfw_error.empty() ? "the window could not be made" : g_last_glfw_error);
  if (catches) {
    if (auto caught = native::catch_pointer_beneath(win); !caught) {
      glfwDestroyWindow(win);
      return err("the window cannot take clicks around its picture: " + caught.error());
    }
  }
  auto gw = std::make_shared<GlfwWindow>(win, cpu, no_gl);
  gw->set_root(r.cls == ViewportClass::Root);
  if (!no_gl) {
    // The swap interval belongs to each window's own GL context.
    GLFWwindow* prev = glfwGetCurrentContext();
    glfwMakeContextCurrent(win);
    glfwSwapInterval(swap_interval_for(options_.present_mode) ? 1 : 0);
    glfwMakeContextCurrent(prev);
  }
  if (s.min_inner_size || s.max_inner_size) set_size_limits(win, s);
  if (s.position) gw->execute(ViewportCommand::outer_position(*s.position));
  install_callbacks(win);
  gw->set_initial(s.window_level.value_or(WindowLevel::Normal), s.skip_taskbar.value_or(false),
                  s.mouse_passthrough.value_or(false), s.on_all_workspaces.value_or(false));
  if (s.skip_taskbar.value_or(false)) (void)native::set_skip_taskbar(win, true);
  if (s.mouse_passthrough.value_or(false)) (void)native::set_click_through(win, true);
  // Set before the window is mapped as well, so the window manager places it on every workspace from the start.
  if (s.on_all_workspaces.value_or(false)) (void)native::set_on_all_workspaces(win, true);
  // A window that opens without the keyboard must not take it from the window the user is typing into either.
  if (!s.active.value_or(true)) (void)native::set_no_focus_on_map(win);
  if (s.visible.value_or(true)) gw->execute(ViewportCommand::visible(true));
  return std::shared_ptr<NativeWindow>(gw);
}

std::shared_ptr<InputState> ShellImpl::make_input(const ViewportRecord& r) {
  auto* gw = static_cast<GlfwWindow*>(r.window.get());
  if (!gw) return nullptr;
  auto ws = std::make_shared<WindowState>();
  ws->glfw = gw->glfw();
  ws->cpu = gw->cpu_drawn();
  ws->no_gl = gw->no_gl();
  ImGuiContext* prev = ImGui::GetCurrentContext();
  ws->imgui = ImGui::CreateContext(&atlas_);
  ImGui::SetCurrentContext(ws->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the toolkit's memory is kept between runs
  io.LogFilename = nullptr;
  io.BackendRendererName = "zeppik_gl33";
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  if (!fonts_.empty()) io.FontDefault = font(14, false);
  ImGui::StyleColorsLight();
  ImGui_ImplGlfw_InitForOpenGL(ws->glfw, false);
  // Pasted text keeps single line feeds.
  io.ClipboardUserData = ws->glfw;
  io.GetClipboardTextFn = [](void* user) -> const char* {
    static std::string pasted;
    const char* t = glfwGetClipboardString(static_cast<GLFWwindow*>(user));
    pasted = normalize_pasted_text(t ? t : "");
    return pasted.c_str();
  };
  ImGui::SetCurrentContext(prev);
  return ws;
}

void ShellImpl::set_size_limits(GLFWwindow* win, const ViewportSettings& s) {
  auto side = [](std::optional<Vec2> v, bool x) { return v ? std::max(1, to_px(x ? v->x : v->y)) : GLFW_DONT_CARE; };
  glfwSetWindowSizeLimits(win, side(s.min_inner_size, true), side(s.min_inner_size, false),
                          side(s.max_inner_size, true), side(s.max_inner_size, false));
}

GlfwWindow* ShellImpl::glfw_window(WindowId w) const {
  auto vid = table_.viewport_of_window(w);
  if (!vid) return nullptr;
  const auto* r = table_.find(*vid);
  return r ? static_cast<GlfwWindow*>(r->window.get()) : nullptr;
}

bool ShellImpl::invisible_or_minimized(WindowId w) const {
  auto* gw = glfw_window(w);
  if (!gw) return false;
  return !gw->visible() || gw->minimized();
}

void ShellImpl::build_fonts() {
  ImFontConfig cfg;
  cfg.OversampleH = 2;
  cfg.OversampleV = 1;
  auto usable = [](const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
  };
  std::vector<FontRequest> reqs = options_.fonts;
  if (reqs.empty()) reqs.push_back(FontRequest{});
  FontFiles files(atlas_);  // each file read once for all its sizes
  // Each size in points is rasterised at its size in the windows' pixels, and drawn scaled back to points: the
  // glyphs land one texel a pixel, as sharp at any scale as at one.
  for (const auto& req : reqs) {
    const float size = std::clamp(req.size, 4.0f, 256.0f);
    const float pixels = std::clamp(size * g_scale, 4.0f, 1024.0f);
    std::string path = req.bold && usable(options_.bold_font_path) ? options_.bold_font_path : options_.font_path;
    ImFont* f = nullptr;
    if (usable(path)) f = files.add(path, pixels, cfg, kShellGlyphRanges);
    if (!f) {
      ImFontConfig d;
      d.SizePixels = pixels;
      f = atlas_.AddFontDefault(&d);
    }
    fonts_.emplace_back(FontRequest{size, req.bold}, f);
  }
  build_font_atlas(atlas_);  // the fonts rasterised side by side
  for (auto& [req, f] : fonts_) f->Scale = 1.0f / g_scale;
  // The atlas's pixels are kept once, one byte a texel, for the CPU and for GL: taken over from the toolkit,
  // which keeps no copy.
  gl_.kept_atlas = std::make_unique<KeptAtlasPart>(atlas_, nullptr, 0, 0);  // nothing kept yet
  gl_.kept_atlas->texture.id = kCpuFontTexture;
  gl_.kept_atlas->take_whole(atlas_);
  atlas_.SetTexID(kCpuFontTexture);
}

void ShellImpl::follow_scale() {
  if (!scale_watch_) return;
  const float next = scale_watch_->scale();
  if (next == g_scale || !(next > 0)) return;
  g_scale = next;
  // The fonts again, at the new pixel sizes. Every context picks its fonts up again at its next frame.
  atlas_.Clear();
  fonts_.clear();
  build_fonts();
  for (auto& [id, rec] : table_.viewports()) {
    auto* ws = static_cast<WindowState*>(rec.input_state.get());
    if (!ws || !ws->imgui) continue;
    ImGuiContext* prev = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(ws->imgui);
    ImGui::GetIO().FontDefault = font(14, false);
    ImGui::SetCurrentContext(prev);
  }
  if (gl_.ok && gl_.font_texture && gl_.kept_atlas && gl_.kept_atlas->texture.alpha) {
    GLFWwindow* prev = glfwGetCurrentContext();
    if (share_root_) glfwMakeContextCurrent(share_root_);
    glBindTexture(GL_TEXTURE_2D, gl_.font_texture);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(gl_.kept_atlas->texture.width),
                 static_cast<GLsizei>(gl_.kept_atlas->texture.height), 0, GL_RED, GL_UNSIGNED_BYTE,
                 gl_.kept_atlas->texture.alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glfwMakeContextCurrent(prev);
  }
  // Every window keeps its size and place in points: in pixels both change. Its kept pictures were drawn at the
  // old scale.
  for (auto& [id, rec] : table_.viewports()) {
    if (!rec.window) continue;
    auto* gw = static_cast<GlfwWindow*>(rec.window.get());
    free_pictures(pictures_.drop_window(gw->id()));
    if (rec.settings.min_inner_size || rec.settings.max_inner_size) set_size_limits(gw->glfw(), rec.settings);
    if (rec.settings.inner_size) gw->execute(ViewportCommand::inner_size(*rec.settings.inner_size));
    if (rec.info.outer_position) gw->execute(ViewportCommand::outer_position(*rec.info.outer_position));
    if (auto* ws = static_cast<WindowState*>(rec.input_state.get())) {
      ws->cpu_painter_key.reset();
      ws->showing_kept = false;
      ws->exposed = true;
    }
    redraw_requested_.insert(gw->id());
  }
}

// The pages of the GL driver's libraries that stay resident once its last context is gone (the software
// renderer's code generator alone is tens of megabytes): handed back to the kernel, which reads them again from
// the files if GL is needed later.
void page_out_gl_libraries() {
#ifdef MADV_PAGEOUT
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return;
  char line[4096];
  while (std::fgets(line, sizeof line, maps)) {
    const std::string_view l(line);
    if (l.find("LLVM") == std::string_view::npos && l.find("_dri.so") == std::string_view::npos &&
        l.find("libgallium") == std::string_view::npos && l.find("libGLX_mesa") == std::string_view::npos)
      continue;
    unsigned long lo = 0, hi = 0;
    if (std::sscanf(line, "%lx-%lx", &lo, &hi) != 2 || hi <= lo) continue;
    (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_PAGEOUT);
  }
  std::fclose(maps);
#endif
}

void ShellImpl::maybe_release_gl(Instant now) {
  if (!gl_owned_ || !share_root_ || options_.release_gl_after <= 0) return;
  for (const auto& [id, rec] : table_.viewports()) {
    const auto* gw = static_cast<const GlfwWindow*>(rec.window.get());
    if (gw && !gw->no_gl()) {
      gl_unused_since_.reset();
      return;
    }
  }
  if (!gl_unused_since_) gl_unused_since_ = now;
  if (now - *gl_unused_since_ < std::chrono::duration<double>(options_.release_gl_after)) return;
  GLFWwindow* prev = glfwGetCurrentContext();
  glfwMakeContextCurrent(share_root_);
  if (gl_.font_texture) glDeleteTextures(1, &gl_.font_texture);
  if (gl_.program) glDeleteProgram(gl_.program);
  glfwMakeContextCurrent(prev == share_root_ ? nullptr : prev);
  glfwDestroyWindow(share_root_);
  share_root_ = nullptr;
  gl_owned_ = false;
  gl_unused_since_.reset();
  std::unique_ptr<KeptAtlasPart> kept = std::move(gl_.kept_atlas);
  gl_ = GlShared{};
  gl_.kept_atlas = std::move(kept);
  malloc_trim(0);
  page_out_gl_libraries();
}

// The allocator gives back only the top of its heap by itself. Frames of pictures, shapes and texts, and windows
// that come and go, leave free pages all through it (some megabytes after a few minutes), resident until handed
// back.
void ShellImpl::maybe_trim_heap(Instant now) {
  if (options_.trim_heap_every <= 0) return;
  if (heap_trimmed_ && now - *heap_trimmed_ < std::chrono::duration<double>(options_.trim_heap_every)) return;
  heap_trimmed_ = now;
  malloc_trim(0);
}

bool ShellImpl::ensure_gl() {
  if (share_root_) return gl_.ok;
  if (!gl_.error.empty()) return false;  // tried once and failed
  gl_window_hints(false);
  glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
  g_last_glfw_error.clear();
  GLFWwindow* root = glfwCreateWindow(1, 1, "", nullptr, nullptr);
  if (!root) {
    gl_.error = g_last_glfw_error.empty() ? "no OpenGL context could be made" : g_last_glfw_error;
    return false;
  }
  share_root_ = root;
  gl_owned_ = true;
  gl_unused_since_.reset();
  GLFWwindow* prev = glfwGetCurrentContext();
  glfwMakeContextCurrent(share_root_);
  const bool ok = init_gl_shared(gl_);
  glfwMakeContextCurrent(prev);
  return ok;
}

// ---- start ----

std::optional<ShellError> ShellImpl::resumed() {
  if (running_) return std::nullopt;
  scale_watch_.emplace();  // on the display GLFW uses, the one DISPLAY names
  g_scale = scale_watch_->scale();
  // The displays' sizes in points.
  std::vector<MonitorSize> monitors;
  int count = 0;
  GLFWmonitor** mons = glfwGetMonitors(&count);
  for (int i = 0; i < count; ++i) {
    if (const GLFWvidmode* m = glfwGetVideoMode(mons[i]))
      monitors.push_back(MonitorSize{static_cast<float>(m->width) / g_scale, static_cast<float>(m->height) / g_scale});
  }
  ViewportRecord root;
  root.ids = {kRootViewportId, kRootViewportId};
  root.cls = ViewportClass::Root;
  root.settings = viewport_settings_for_root(options_, monitors);
  ViewportRecord probe = root;
  probe.settings.visible = false;  // the root is shown by its first paint
  build_fonts();
  auto made = make_window(probe);
  if (!made) return ShellError{ShellError::Kind::Windowing, made.error()};
  root.window = made.value();
  auto* gw = static_cast<GlfwWindow*>(root.window.get());
  if (!gw->no_gl()) {
    // A root with GL roots the share group.
    share_root_ = gw->glfw();
    glfwMakeContextCurrent(share_root_);
    if (!init_gl_shared(gl_)) return ShellError{ShellError::Kind::Gpu, gl_.error};
  }
  root.input_state = make_input(root);

  frame_.surface_config = Frame::SurfaceConfig{options_.max_frame_latency, options_.present_mode};
  icon_setter_.emplace(root.settings.title.value_or(app_name_),
                       root.settings.icon ? root.settings.icon : default_app_icon());
  beginning_ = Clock::now();
  last_auto_save_ = beginning_;
  table_.insert_with_window(std::move(root));

  if (!creator_) std::abort();  // "Single-use AppCreator has unexpectedly already been taken"
  AppCreator creator = std::move(creator_);
  creator_ = nullptr;
  CreationContext cc{&ctx_, gw->glfw()};
  ImGui::SetCurrentContext(state_of(kRootViewportId)->imgui);
  auto out = creator(cc);
  if (auto* e = std::get_if<std::string>(&out)) {
    table_.prune_viewports({});
    return ShellError{ShellError::Kind::AppCreation, *e};
  }
  app_ = std::move(std::get<std::unique_ptr<App>>(out));
  if (!app_) {
    table_.prune_viewports({});
    return ShellError{ShellError::Kind::AppCreation, "the app creator returned no app"};
  }
  running_ = true;
  handle(EventResult::repaint_now(gw->id()));
  return std::nullopt;
}

// ---- loop ----

void ShellImpl::handle(const EventResult& r) {
  switch (r.kind) {
    case EventResult::Kind::Save:
      break;  // nothing is stored by the shell
    case EventResult::Kind::CloseRequested:
      save_and_destroy();
      break;
    case EventResult::Kind::Exit:
      exit_requested_ = true;
      break;
    default:
      sched_.apply(r, Clock::now());
      break;
  }
  check_redraw_requests();
}

void ShellImpl::check_redraw_requests() {
  WindowProbe probe;
  probe.exists = [this](WindowId w) { return glfw_window(w) != nullptr; };
  probe.invisible_or_minimized = [this](WindowId w) { return invisible_or_minimized(w); };
  probe.request_redraw = [this](WindowId w) { redraw_requested_.insert(w); };
  sched_.check_redraw_requests(
      Clock::now(), probe, [this](WindowId w) { handle(run_ui_and_paint(w, false)); },
      [this](WindowId w) { handle(run_ui_and_paint(w, true)); }, [] { return Clock::now(); });
}

EventResult ShellImpl::window_event(const WinEvent& e) {
  if (!running_) return EventResult::exit();
  WindowState* ws = state_for_glfw(e.window);
  std::optional<ViewportId> vid;
  WindowId wid = 0;
  for (auto& [id, rec] : table_.viewports()) {
    if (rec.input_state.get() == ws && ws) {
      vid = id;
      wid = rec.window->id();
    }
  }
  if (!vid) return close_ ? EventResult::close_requested() : EventResult::wait();
  auto* rec = table_.find(*vid);
  EventResult want = EventResult::repaint_next(wid);
  if (ws && e.kind != WinEvent::Kind::Moved && e.kind != WinEvent::Kind::Refresh) ws->events_since_frame++;
  switch (e.kind) {
    case WinEvent::Kind::Resized:
      if (e.a > 0 && e.b > 0) want = EventResult::repaint_now(wid);
      break;
    case WinEvent::Kind::CloseRequested:
      if (*vid == kRootViewportId && close_) return EventResult::close_requested();
      rec->info.close_requested = true;
      if (auto* parent = table_.find(rec->ids.parent); parent && parent->window)
        sched_.apply(EventResult::repaint_next(parent->window->id()), Clock::now());
      break;
    case WinEvent::Kind::Focused:
      focused_viewport_ = e.a ? std::optional<ViewportId>(*vid) : std::nullopt;
      break;
    case WinEvent::Kind::Iconified:
      rec->info.minimized = e.a != 0;
      break;
    case WinEvent::Kind::Refresh:
      // A picture drawn on the CPU is kept: what the server lost of it is put again as it is. Anything else is
      // painted anew in the next pass.
      if (ws && repair_last_picture(*ws)) {
        want = EventResult::wait();
        break;
      }
      if (ws) {
        ws->exposed = true;
        ws->events_since_frame++;
      }
      break;
    case WinEvent::Kind::Moved:
      // The app moves its windows every frame; a move is no reason for another frame.
      want = EventResult::wait();
      break;
    default:
      break;
  }
  if (close_) return EventResult::close_requested();
  // Input to an extra window is handled by the root's pass, in which that window runs.
  if (*vid != kRootViewportId && want.kind != EventResult::Kind::Wait) {
    if (auto* root = table_.find(kRootViewportId); root && root->window) {
      return want.kind == EventResult::Kind::RepaintNow ? EventResult::repaint_now(root->window->id())
                                                        : EventResult::repaint_next(root->window->id());
    }
  }
  return want;
}

void ShellImpl::save_and_destroy() {
  if (!running_) return;
  running_ = false;
  if (app_) app_->on_exit();
  app_.reset();
  table_.prune_viewports({});
  redraw_requested_.clear();
}

RunResult ShellImpl::run() {
  active_ = this;
  g_origin_hook = options_.primary_origin;
  g_origin_valid = false;
  loop_thread_ = std::this_thread::get_id();
  loop_alive_ = true;
  watch_answers(true);
  // SIGTERM, SIGHUP and SIGINT end the loop like a close request, so on_exit saves; a lost display saves at once.
  // Both are in place before the windows and the app are made, so a signal during the start is not lost.
  shell_stop::install([this] { event_wait_.wake(); });
  shell_stop::on_display_lost([this] {
    if (app_) app_->on_exit();
  });
  if (auto e = resumed()) {
    watch_answers(false);
    shell_stop::on_display_lost({});
    shell_stop::uninstall();
    loop_alive_ = false;
    active_ = nullptr;
    RunResult r;
    r.error = *e;
    return r;
  }
  // The repaints asked for (by a pass of this thread, or by another thread) go on the schedule. With `later_only`
  // they only go on the schedule, no pass runs, and none is taken unless every one of them is for later.
  const auto take_repaint_requests = [this](bool later_only) {
    std::vector<UserEvent>& users = taken_events_;
    users.clear();
    {
      std::lock_guard<std::mutex> lock(user_mu_);
      if (later_only) {
        const Instant now = Clock::now();
        if (user_events_.empty() ||
            !std::all_of(user_events_.begin(), user_events_.end(), [now](const UserEvent& u) { return u.when > now; }))
          return;
      }
      users.swap(user_events_);
    }
    for (const auto& u : users) {
      if (!running_) break;
      const auto* rec = table_.find(u.viewport);
      std::optional<WindowId> w;
      if (rec && rec->window) w = rec->window->id();
      const EventResult r =
          on_request_repaint(u.when, u.pass_nr, pass_nr(u.viewport), w, w && invisible_or_minimized(*w), Clock::now());
      if (later_only)
        sched_.apply(r, Clock::now());
      else
        handle(r);
    }
  };
  // The app's socket, watched by the wait: bytes on it run a pass at once. A socket that woke the loop is left
  // unwatched for a short while after, so that one whose bytes nobody takes cannot keep the loop awake.
  Instant woken_by_socket{};
  while (!exit_requested_ && running_ && !shell_stop::stop_requested()) {
    // A pass that asked only for a later run (a hidden character's next look, say) is waited for at once, without
    // another look at the events first. Anything due now is run after the events are read, as always.
    take_repaint_requests(true);
    const int socket = app_ && Clock::now() - woken_by_socket > kSocketRest ? app_->wake_socket() : -1;
    bool socket_bytes = false;
    std::optional<Instant> wake = sched_.wake_time();
    // The wait ends in time for the windows whose outline changed to be settled (after it, before the pass).
    if (const double settle = native::cpu_windows_settle_in(); settle >= 0) {
      const Instant due =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settle));
      if (!wake || due < *wake) wake = due;
    }
    bool asked = false;  // repaints asked since the queue was last read
    {
      std::lock_guard<std::mutex> lock(user_mu_);
      asked = !user_events_.empty();
    }
    if (!redraw_requested_.empty() || asked) {
      glfwPollEvents();
    } else if (!wake) {
      socket_bytes = event_wait_.wait(-1, socket);
    } else {
      const double secs = std::chrono::duration<double>(*wake - Clock::now()).count();
      if (secs > 0) socket_bytes = event_wait_.wait(secs, socket);
      else glfwPollEvents();
    }
    if (socket_bytes) {
      woken_by_socket = Clock::now();
      post_repaint(woken_by_socket);
    }
    native::settle_cpu_windows();
    native::follow_pointer_catchers();
    auto events = std::move(win_events_);
    win_events_.clear();
    // A window's exposes come by the score (a small rectangle each, as a window manager's frame follows a changing
    // outline), all noted before any is handled here: the first puts back what all of them lost.
    std::vector<GLFWwindow*> refreshed;
    for (const auto& e : events) {
      if (!running_) break;
      if (e.kind == WinEvent::Kind::Refresh) {
        if (std::find(refreshed.begin(), refreshed.end(), e.window) != refreshed.end()) continue;
        refreshed.push_back(e.window);
      }
      handle(window_event(e));
    }
    take_repaint_requests(false);
    if (running_) check_redraw_requests();
    auto redraws = std::move(redraw_requested_);
    redraw_requested_.clear();
    for (WindowId w : redraws) {
      if (!running_ || exit_requested_) break;
      sched_.redraw_event(w);
      handle(run_ui_and_paint(w, false));
    }
  }
  watch_answers(false);
  save_and_destroy();
  shell_stop::on_display_lost({});
  shell_stop::uninstall();
  loop_alive_ = false;
  active_ = nullptr;
  return stored_;
}

// ---- passes ----

bool ShellImpl::root_frame_can_wait(WindowState& ws, const ViewportRecord& rec) {
  // The last pass showed a kept picture by its name and the toolkit drew nothing into the window, and nothing has
  // reached the window since the frame before it (no input, no focus or size, no close, no lost picture): a
  // toolkit frame would take in nothing and draw nothing. A held key or button is left to frames (the toolkit
  // counts how long it is held).
  if (!ws.shown_by_name || ws.toolkit_drew || ws.exposed || rec.info.close_requested || ws.events_since_frame != 0 ||
      ws.events_before_last_frame || ws.held.changes_unseen() || !ws.imgui)
    return false;
  for (int b = 0; b < HeldInput::kButtons; ++b)
    if (ws.held.button_down(b)) return false;
  ImGui::SetCurrentContext(ws.imgui);
  const ImGuiIO& io = ImGui::GetIO();
  for (bool down : io.KeysDown)
    if (down) return false;
  return !io.KeyCtrl && !io.KeyShift && !io.KeyAlt && !io.KeySuper;
}

void ShellImpl::begin_frame(WindowState& ws, ViewportRecord& rec, bool frameless) {
  ImGui::SetCurrentContext(ws.imgui);
  ws.frameless = frameless;
  auto* gw = GlfwWindow::of(ws.glfw);
  if (gw) gw->drag_step();
  ImGuiIO& io = ImGui::GetIO();
  // What the toolkit's GLFW back end does at a new frame, from what the window's events told: asking the X server
  // instead costs several round trips per window and frame.
  const auto [w, h] = gw ? gw->inner_size_px() : std::pair<uint32_t, uint32_t>{0, 0};
  // The toolkit works in points; its triangles are drawn at the window's pixels.
  io.DisplaySize = ImVec2(static_cast<float>(w) / g_scale, static_cast<float>(h) / g_scale);
  io.DisplayFramebufferScale = ImVec2(g_scale, g_scale);
  const double now = time();
  io.DeltaTime = ws.last_frame > 0 && now > ws.last_frame ? static_cast<float>(now - ws.last_frame) : 1.0f / 60;
  if (!(io.DeltaTime > 0)) io.DeltaTime = 1e-6f;
  ws.last_frame = now;
  ws.named_key.reset();
  ws.named_kept = false;
  ws.events_before_last_frame = ws.events_since_frame > 0;
  ws.events_since_frame = 0;
  // The pointer as it is over the window, focused or not (overlays and the character never take focus); while a
  // button is held the window keeps getting the pointer outside it too.
  bool any_button = false;
  for (int b = 0; b < HeldInput::kButtons; ++b) any_button |= ws.held.button_down(b);
  std::optional<HeldInput::Point> pointer;
  if (ws.cursor_inside || any_button) pointer = HeldInput::Point{ws.cursor.x / g_scale, ws.cursor.y / g_scale};
  // The buttons of every window (focused or not) come from its own events, with presses shorter than a frame, and
  // a press or release is seen where it was made.
  ws.held.frame_starts(io, pointer);
  update_pointer_shape(ws);
  if (rec.ids.self == kRootViewportId && app_) app_->raw_input_hook(ctx_, io);
  // A pass without a frame reads the input as the last frame left it (nothing came since) and the time from here;
  // end_frame starts the frame after all should the pass draw after all.
  if (!frameless) ImGui::NewFrame();
  ws.background.clear();
  ws.foreground.clear();
  ws.background.set_opacity(1.0f);
  ws.foreground.set_opacity(1.0f);
  ws.background.set_clip({});
  ws.foreground.set_clip({});
  if (rec.info.close_requested) close_seen_.insert(rec.ids.self);
}

void ShellImpl::update_pointer_shape(WindowState& ws) {
  // GLFW's standard shapes; the toolkit's others fall back to the arrow. Made once: cursors belong to the library.
  static GLFWcursor* shapes[ImGuiMouseCursor_COUNT] = {};
  static bool made = false;
  if (!made) {
    made = true;
    shapes[ImGuiMouseCursor_Arrow] = glfwCreateStandardCursor(GLFW_ARROW_CURSOR);
    shapes[ImGuiMouseCursor_TextInput] = glfwCreateStandardCursor(GLFW_IBEAM_CURSOR);
    shapes[ImGuiMouseCursor_ResizeNS] = glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR);
    shapes[ImGuiMouseCursor_ResizeEW] = glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR);
    shapes[ImGuiMouseCursor_Hand] = glfwCreateStandardCursor(GLFW_HAND_CURSOR);
  }
  ImGuiIO& io = ImGui::GetIO();
  if (io.ConfigFlags & ImGuiConfigFlags_NoMouseCursorChange) return;
  // The shape the previous frame asked for; only a change reaches the X server.
  int want = ImGui::GetMouseCursor();
  if (io.MouseDrawCursor) want = ImGuiMouseCursor_None;
  if (want == ws.cursor_shape) return;
  ws.cursor_shape = want;
  if (want == ImGuiMouseCursor_None) {
    glfwSetInputMode(ws.glfw, GLFW_CURSOR, GLFW_CURSOR_HIDDEN);
    return;
  }
  glfwSetInputMode(ws.glfw, GLFW_CURSOR, GLFW_CURSOR_NORMAL);
  static GLFWcursor* crosshair = glfwCreateStandardCursor(GLFW_CROSSHAIR_CURSOR);
  GLFWcursor* c = want >= 0 && want < ImGuiMouseCursor_COUNT ? shapes[want] : nullptr;
  if (want == kCrosshairPointerShape) c = crosshair;
  glfwSetCursor(ws.glfw, c ? c : shapes[ImGuiMouseCursor_Arrow]);
}

void ShellImpl::end_frame(WindowState& ws) {
  if (std::exchange(ws.frameless, false)) {
    // The pass showed a kept picture by its name: no frame. Otherwise it drew, and the picture is made from a
    // frame's lists as ever (the toolkit's own are empty: it took in nothing and was asked for nothing).
    if (ws.named_kept) {
      ws.held.frame_ended(ImGui::GetIO());
      return;
    }
    ImGui::NewFrame();
  }
  if (ws.cpu) {
    // Drawn from the shape lists themselves: nothing to tessellate.
    ImGui::Render();
    ws.held.frame_ended(ImGui::GetIO());
    return;
  }
  // The painters' shapes are tessellated only when the frame is painted (see render).
  ws.toolkit_bg = ImGui::GetBackgroundDrawList();
  ImGui::Render();
  ws.held.frame_ended(ImGui::GetIO());
}

// The painters' shapes into the window's own draw lists, drawn under (background) and over (foreground) the
// toolkit's. Runs with the window's context current, in the frame being painted.
void ShellImpl::tessellate_painters(WindowState& ws) {
  const ImGuiIO& io = ImGui::GetIO();
  // The shapes go into the list not drawn last time; what is the same as last time is copied from the other. The
  // painter's shapes stay with the record (the frame is done with them).
  auto one = [&](WindowState::PaintedLayer& layer, Painter& p, std::optional<ChangedArea>& change) -> ImDrawList* {
    const ImDrawList* last_list = layer.lists[layer.current].get();
    layer.current ^= 1;
    auto& dl = layer.lists[layer.current];
    if (!dl) dl = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    dl->_ResetForNewFrame();
    dl->PushTextureID(io.Fonts->TexID);
    dl->PushClipRect(ImVec2(0, 0), io.DisplaySize, false);
    TessellationRecord next;
    tessellate_again(p, dl.get(), [this](float s, bool b) { return font(s, b); }, g_scale,
                     last_list ? &layer.record : nullptr, last_list, next);
    dl->_PopUnusedDrawCmd();
    change = last_list ? changed_area(layer.record, *last_list, next, *dl) : std::nullopt;
    layer.record.spans.swap(next.spans);
    layer.record.made_with = next.made_with;
    layer.record.clip = next.clip;
    layer.record.shapes.swap(p.shapes());  // the last shapes' storage goes back to the painter, emptied
    p.clear();
    return dl.get();
  };
  ws.painted_bg = one(ws.painted_bg_layer, ws.background, ws.painted_bg_change);
  ws.painted_fg = one(ws.painted_fg_layer, ws.foreground, ws.painted_fg_change);
}

// What a GL window's frame shows, as bytes: the painters' shapes (compared before anything is tessellated), the
// toolkit's own draw data and the clear colour.
std::vector<uint8_t> ShellImpl::gl_frame_content(const WindowState& ws, const std::array<float, 4>& clear) {
  std::vector<uint8_t> out = shape_content({&ws.background, &ws.foreground}, clear);
  auto widgets = frame_content(ImGui::GetDrawData());
  out.insert(out.end(), widgets.begin(), widgets.end());
  return out;
}

void ShellImpl::apply_pending_commands(bool drop_unknown) {
  auto cmds = std::move(pending_commands_);
  pending_commands_.clear();
  std::map<ViewportId, std::vector<ViewportCommand>> by_id;
  std::vector<ViewportId> order;
  for (auto& [id, c] : cmds) {
    if (!table_.find(id)) {
      if (!drop_unknown) pending_commands_.emplace_back(id, std::move(c));
      continue;
    }
    if (!by_id.count(id)) order.push_back(id);
    by_id[id].push_back(std::move(c));
  }
  bool closing = false;
  for (ViewportId id : order) {
    if (auto* rec = table_.find(id)) {
      table_.apply_viewport_commands(*rec, std::move(by_id[id]));
      closing |= rec->info.close_requested;
    }
  }
  // A close is seen by the window's next pass, which runs inside the root's: make sure one comes.
  if (closing) {
    if (auto* root = table_.find(kRootViewportId); root && root->window)
      sched_.apply(EventResult::repaint_next(root->window->id()), Clock::now());
  }
}

// After a pass whose commands showed windows or changed their stacking levels: those that let clicks through go
// beneath the program's windows of a higher stacking level in their layer (shell/stacking.h). The stacking list is
// read only then; a pass that showed nothing costs one look at each window's flag.
void ShellImpl::stack_fresh_windows() {
  auto shown_window = [](ViewportRecord& rec) {
    auto* gw = static_cast<GlfwWindow*>(rec.window.get());
    return gw && gw->visible() ? gw : nullptr;
  };
  bool any_fresh = false;
  for (auto& [id, rec] : table_.viewports())
    if (auto* gw = shown_window(rec)) any_fresh |= gw->fresh();
  if (!any_fresh) return;
  std::map<uint64_t, GlfwWindow*> shown;  // by X11 window id
  for (auto& [id, rec] : table_.viewports())
    if (auto* gw = shown_window(rec)) shown[native::x11_window_id(gw->glfw())] = gw;
  auto order = native::stacking_order(shown.begin()->second->glfw());
  std::set<uint64_t> listed;
  if (order) {
    for (bool top : {true, false}) {
      std::vector<StackedWindow> layer;
      for (uint64_t x : *order) {
        auto it = shown.find(x);
        if (it == shown.end() || it->second->on_top_layer() != top) continue;
        const GlfwWindow& gw = *it->second;
        layer.push_back({x, gw.stacking(), gw.lets_clicks_through(), gw.fresh()});
        listed.insert(x);
      }
      for (const RestackBelow& r : plan_restack(layer)) (void)native::restack_below(shown[r.window]->glfw(), r.sibling);
    }
  }
  for (auto& [x, gw] : shown)
    if (gw->fresh()) gw->stacked(listed.count(x) > 0);
}

std::vector<uint8_t> ShellImpl::frame_content(const ImDrawData* dd) {
  std::vector<uint8_t> out;
  if (!dd || !dd->Valid) return out;
  auto put = [&out](const void* p, std::size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  put(&dd->DisplayPos, sizeof dd->DisplayPos);
  put(&dd->DisplaySize, sizeof dd->DisplaySize);
  for (int i = 0; i < dd->CmdListsCount; ++i) {
    const ImDrawList* l = dd->CmdLists[i];
    put(l->VtxBuffer.Data, static_cast<std::size_t>(l->VtxBuffer.Size) * sizeof(ImDrawVert));
    put(l->IdxBuffer.Data, static_cast<std::size_t>(l->IdxBuffer.Size) * sizeof(ImDrawIdx));
    for (const ImDrawCmd& c : l->CmdBuffer) {
      put(&c.ClipRect, sizeof c.ClipRect);
      put(&c.TextureId, sizeof c.TextureId);
      put(&c.VtxOffset, sizeof c.VtxOffset);
      put(&c.IdxOffset, sizeof c.IdxOffset);
      put(&c.ElemCount, sizeof c.ElemCount);
      put(&c.UserCallback, sizeof c.UserCallback);
    }
  }
  return out;
}

void ShellImpl::upload_textures(ViewportRecord& rec, std::vector<GLuint>& frees) {
  for (const auto& c : rec.pending_textures) {
    if (c.free) {
      frees.push_back(static_cast<GLuint>(c.texture));
      continue;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(c.texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(c.width), static_cast<GLsizei>(c.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, c.rgba->data());
  }
  rec.pending_textures.clear();
}

void ShellImpl::cpu_render(WindowState& ws, ViewportRecord& rec, const std::array<float, 4>& clear, bool changed) {
  // Textures still reach the share group, for the GL windows that draw them.
  if (!rec.pending_textures.empty() && share_root_) {
    GLFWwindow* prev = glfwGetCurrentContext();
    glfwMakeContextCurrent(share_root_);
    std::vector<GLuint> frees;
    upload_textures(rec, frees);
    if (!frees.empty()) glDeleteTextures(static_cast<GLsizei>(frees.size()), frees.data());
    glfwMakeContextCurrent(prev);
  }
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw) return;
  const auto [w, h] = gw->inner_size_px();
  if (w == 0 || h == 0) return;
  // A picture that came before and is kept on the server is shown from there: neither drawn nor sent. A picture
  // the pass named was not kept (it would have been shown by name).
  std::optional<PictureKey> key = ws.named_key;
  if (!key && options_.kept_picture_bytes > 0 && rec.last_paint) {
    key = picture_key(gw->id(), w, h, rec.last_paint->content);
    if (const uint64_t kept = pictures_.find(*key); kept && native::show_kept_picture(ws.glfw, kept, w, h)) {
      return;
    }
  }
  // An unchanged picture (an expose) is put again from the painter's image; a changed one is drawn first. After a
  // kept picture the image may hold an older one.
  const bool holds = ws.cpu_painter.pixels() && ws.cpu_painter.width() == w && ws.cpu_painter.height() == h &&
                     (!key || (ws.cpu_painter_key && *ws.cpu_painter_key == *key));
  if (changed || !holds) {
    ws.cpu_painter_key.reset();
    if (!ws.cpu_painter.paint({&ws.background, &ws.foreground}, w, h, clear, g_scale)) return;
    ws.cpu_painter_key = key;
  }
  // A picture seen for the second time is kept (one that never comes back, as a stride at the full frame rate,
  // costs no keeping).
  if (key && worth_keeping(*key)) {
    const uint64_t id = native::keep_picture(ws.glfw, ws.cpu_painter.pixels(), ws.cpu_painter.stride(), w, h,
                                             gw->outline());
    if (id) {
      free_pictures(pictures_.keep(*key, id, native::kept_picture_bytes(id)));
      return;
    }
    pictures_.refuse(*key);
  }
  (void)native::show_cpu_pixels(ws.glfw, ws.cpu_painter.pixels(), ws.cpu_painter.stride(), ws.cpu_painter.width(),
                                ws.cpu_painter.height(), gw->outline(), 0, UINT32_MAX, 0, UINT32_MAX, beneath(ws));
}

// The program's other shown windows that reach into the character's, bottom to top as their stacking levels go,
// for a picture of its own that draws no figure (see native::show_cpu_pixels); none for another window.
const std::vector<native::Beneath>* ShellImpl::beneath(const WindowState& ws) {
  const auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw || gw->outline() != native::Outline::cut_if_drawn) return nullptr;
  const auto [x, y] = gw->inner_origin_px();
  const auto [w, h] = gw->inner_size_px();
  std::vector<std::pair<int, native::Beneath>> found;
  for (auto& [id, rec] : table_.viewports()) {
    const auto* other = static_cast<const GlfwWindow*>(rec.window.get());
    if (!other || other == gw || !other->visible()) continue;
    const auto [ox, oy] = other->inner_origin_px();
    const auto [ow, oh] = other->inner_size_px();
    if (int64_t{ox} >= int64_t{x} + w || int64_t{ox} + ow <= x || int64_t{oy} >= int64_t{y} + h ||
        int64_t{oy} + oh <= y)
      continue;
    found.push_back({other->stacking(), native::Beneath{other->glfw(), ox - x, oy - y}});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  beneath_.clear();
  for (const auto& [level, b] : found) beneath_.push_back(b);
  return &beneath_;
}

bool ShellImpl::put_last_picture(WindowState& ws) {
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw || ws.raster_shown_w == 0 || ws.raster_shown_h == 0) return false;
  const auto [w, h] = gw->inner_size_px();
  if (w != ws.raster_shown_w || h != ws.raster_shown_h ||
      ws.raster.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return false;
  ws.raster_outline = gw->outline();
  return show_raster(ws, 0, UINT32_MAX, 0, UINT32_MAX);
}

bool ShellImpl::show_raster(WindowState& ws, uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) {
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw) return false;
  const auto [w, h] = gw->inner_size_px();
  if (ws.raster.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) return false;
  const auto* pixels = reinterpret_cast<const uint8_t*>(ws.raster.data());
  // A picture seen for the second time is kept on the server, and shown from there (one that never comes back, as
  // a stride at the full frame rate, costs no keeping).
  if (ws.frame_key && worth_keeping(*ws.frame_key)) {
    if (const uint64_t id = native::keep_picture(ws.glfw, pixels, w * 4, w, h, gw->outline())) {
      free_pictures(pictures_.keep(*ws.frame_key, id, native::kept_picture_bytes(id)));
      ws.showing_kept = true;
      return true;
    }
    pictures_.refuse(*ws.frame_key);
  }
  ws.showing_kept = false;
  return static_cast<bool>(
      native::show_cpu_pixels(ws.glfw, pixels, w * 4, w, h, gw->outline(), y0, y1, x0, x1, beneath(ws)));
}

// Whether the window's pictures may be kept on the server (a window under the character's shows it what it shows
// from the kept pictures too).
bool ShellImpl::may_keep_pictures(const WindowState& ws) const {
  return options_.kept_picture_bytes > 0 && GlfwWindow::of(ws.glfw) != nullptr;
}

bool ShellImpl::worth_keeping(const PictureKey& key) {
  const bool again = pictures_.seen_again(key);
  return key.named ? !pictures_.refused(key) : again;
}

void ShellImpl::note_toolkit_drawing(WindowState& ws) {
  const ImDrawData* dd = ImGui::GetDrawData();
  bool drew = false;
  if (dd && dd->Valid)
    for (int i = 0; i < dd->CmdListsCount && !drew; ++i) drew = dd->CmdLists[i]->VtxBuffer.Size > 0;
  ws.toolkit_drew = drew;
}

bool ShellImpl::picture_by_key(std::string_view name) {
  ViewportRecord* rec = table_.find(current_viewport());
  if (!rec || !rec->input_state) return false;
  auto& ws = static_cast<WindowState&>(*rec->input_state);
  const auto* gw = GlfwWindow::of(ws.glfw);
  // Only the windows drawn on the CPU keep their pictures on the server; the toolkit's widgets have no name.
  if (!gw || !(ws.cpu || ws.no_gl) || !may_keep_pictures(ws) || ws.toolkit_drew) return false;
  const auto [w, h] = gw->inner_size_px();
  if (w == 0 || h == 0) return false;
  ws.named_key = named_picture_key(gw->id(), w, h, name);
  ws.named_kept = pictures_.find(*ws.named_key) != 0;
  return ws.named_kept;
}

bool ShellImpl::show_picture_by_name(ViewportId id, std::string_view name, double seconds) {
  if (!running_ || !frame_can_wait(id, seconds)) return false;
  ViewportRecord* rec = table_.find(id);
  auto& ws = static_cast<WindowState&>(*rec->input_state);
  const auto* gw = GlfwWindow::of(ws.glfw);
  // As picture_by_key: a window drawn on the CPU whose last frame drew no widgets. A hidden one is left to its
  // frame, which paints nothing.
  if (!gw || !(ws.cpu || ws.no_gl) || !may_keep_pictures(ws) || ws.toolkit_drew || ws.exposed ||
      invisible_or_minimized(gw->id()))
    return false;
  const auto [w, h] = gw->inner_size_px();
  if (w == 0 || h == 0) return false;
  const uint64_t kept = pictures_.find(named_picture_key(gw->id(), w, h, name));
  if (!kept || !native::show_kept_picture(ws.glfw, kept, w, h)) return false;
  // The next picture drawn is compared with nothing: the window shows none of the drawn ones.
  rec->last_paint.reset();
  ws.showing_kept = true;
  declared_.insert(id);
  return true;
}

void ShellImpl::show_named_picture(WindowState& ws, ViewportRecord& rec) {
  // Whatever the pass put in the painters is not shown: the kept picture is what it named.
  ws.background.clear();
  ws.foreground.clear();
  ws.exposed = false;
  rec.pending_textures.clear();  // a window drawn on the CPU shows none
  auto* gw = GlfwWindow::of(ws.glfw);
  const auto [w, h] = gw ? gw->inner_size_px() : std::pair<uint32_t, uint32_t>{0, 0};
  const uint64_t kept = ws.named_key ? pictures_.find(*ws.named_key) : 0;
  if (!kept || w != ws.named_key->width || h != ws.named_key->height ||
      !native::show_kept_picture(ws.glfw, kept, w, h)) {
    // The window changed in the pass (its size): it keeps its last picture, and the next pass, at once, draws.
    rec.last_paint.reset();
    post_repaint(Clock::now());
    return;
  }
  // The next picture drawn is compared with nothing: the window shows none of the drawn ones.
  rec.last_paint.reset();
  ws.showing_kept = true;
  ws.shown_by_name = true;
  if (ws.toolkit_drew) post_repaint(Clock::now());  // its widgets came in this pass: the next one draws them
}

bool ShellImpl::repair_last_picture(WindowState& ws) {
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw) return false;
  const auto [w, h] = gw->inner_size_px();
  if (ws.cpu) {
    const CpuPainter& p = ws.cpu_painter;
    if (!p.pixels() || p.width() != w || p.height() != h) return false;
    return native::repair_cpu_window(ws.glfw, p.pixels(), p.stride(), w, h);
  }
  if (ws.raster_shown_w == 0 || w != ws.raster_shown_w || h != ws.raster_shown_h ||
      ws.raster.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
    return false;
  return native::repair_cpu_window(ws.glfw, reinterpret_cast<const uint8_t*>(ws.raster.data()), w * 4, w, h);
}

double ShellImpl::render(WindowState& ws, ViewportRecord& rec, const std::array<float, 4>& clear) {
  ImDrawData* dd = ImGui::GetDrawData();
  // The size the window's events keep (asking the server costs a round trip every frame).
  int fbw = 0, fbh = 0;
  if (auto* gw = GlfwWindow::of(ws.glfw)) {
    const auto [w, h] = gw->inner_size_px();
    fbw = static_cast<int>(w);
    fbh = static_cast<int>(h);
  }
  if (fbw <= 0 || fbh <= 0) return 0;
  // A window without GL whose frame shows a picture kept on the server shows it from there: nothing is tessellated,
  // drawn or sent.
  ws.frame_key.reset();
  if (ws.no_gl && ws.named_key && may_keep_pictures(ws)) {
    ws.frame_key = ws.named_key;  // not kept (it would have been shown by name): kept once drawn
  } else if (ws.no_gl && rec.last_paint && may_keep_pictures(ws)) {
    const PictureKey key = picture_key(GlfwWindow::of(ws.glfw)->id(), static_cast<uint32_t>(fbw),
                                       static_cast<uint32_t>(fbh), rec.last_paint->content);
    if (const uint64_t kept = pictures_.find(key);
        kept && native::show_kept_picture(ws.glfw, kept, static_cast<uint32_t>(fbw), static_cast<uint32_t>(fbh))) {
      rec.pending_textures.clear();  // nothing of a window without GL can show them
      ws.showing_kept = true;
      return 0;
    }
    ws.frame_key = key;
  }
  // The toolkit's background list, the painters' background shapes, the toolkit's windows and foreground, the
  // painters' foreground shapes: the order in which they were once all in the toolkit's own lists.
  tessellate_painters(ws);
  const bool of_layers = std::exchange(ws.raster_of_layers, false);
  std::vector<const ImDrawList*> lists;
  int total_vertices = 0;
  auto add = [&](const ImDrawList* l) {
    if (!l || l->VtxBuffer.Size == 0) return;
    lists.push_back(l);
    total_vertices += l->VtxBuffer.Size;
  };
  if (dd && dd->Valid) {
    int i = 0;
    if (dd->CmdListsCount > 0 && dd->CmdLists[0] == ws.toolkit_bg) add(dd->CmdLists[i++]);
    add(ws.painted_bg);
    for (; i < dd->CmdListsCount; ++i) add(dd->CmdLists[i]);
    add(ws.painted_fg);
  }
  // A small frame of plain triangles and glyphs is drawn on the CPU: the GL context is not even made current. A
  // window without GL draws every frame so (what needs a texture of its own is left out).
  const ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  const auto* gw = GlfwWindow::of(ws.glfw);
  const bool small = rec.pending_textures.empty() && dd && dd->Valid && options_.cpu_raster_max_pixels > 0 &&
                     (static_cast<uint64_t>(fbw) * static_cast<uint64_t>(fbh) <= options_.cpu_raster_max_pixels ||
                      (gw && gw->lets_clicks_through()));
  const bool plain = ws.no_gl || (small && can_raster(lists, fonts->TexID, fonts->TexUvWhitePixel, kept_atlas()));
  if (plain) {
    if (ws.no_gl) rec.pending_textures.clear();  // nothing of a window without GL can show them
    if (!dd || !dd->Valid) return 0;
    const auto w = static_cast<uint32_t>(fbw), h = static_cast<uint32_t>(fbh);
    const bool layers_only = std::all_of(lists.begin(), lists.end(), [&ws](const ImDrawList* l) {
      return l == ws.painted_bg || l == ws.painted_fg;
    });
    // What is drawn from here on: the picture then holds the drawing of these lists.
    auto drawn = [&] {
      ws.raster_shown_w = w;
      ws.raster_shown_h = h;
      ws.raster_outline = gw->outline();
      ws.raster_of_layers = layers_only;
      ws.raster_clear = clear;
      ws.raster_display_pos = dd->DisplayPos;
      ws.raster_display_size = dd->DisplaySize;
    };
    // Drawn from the painters' shapes alone, and nothing else about the picture changed: the records tell which
    // shapes changed, and only the box of pixels they reach (where they were and where they are) is drawn again,
    // from the shapes that reach it. No band need be numbered.
    if (of_layers && layers_only && ws.painted_bg_change && ws.painted_fg_change && ws.raster_shown_w == w &&
        ws.raster_shown_h == h && ws.raster.size() == std::size_t{w} * h && ws.raster_clear == clear &&
        ws.raster_display_pos.x == dd->DisplayPos.x && ws.raster_display_pos.y == dd->DisplayPos.y &&
        ws.raster_display_size.x == dd->DisplaySize.x && ws.raster_display_size.y == dd->DisplaySize.y &&
        dd->DisplaySize.x > 0 && dd->DisplaySize.y > 0) {
      const ImVec2 scale{static_cast<float>(w) / dd->DisplaySize.x, static_cast<float>(h) / dd->DisplaySize.y};
      PixelBox box;
      bool any = false;
      for (const std::optional<ChangedArea>* c : {&ws.painted_bg_change, &ws.painted_fg_change}) {
        PixelBox b;
        if (!area_reached(**c, dd->DisplayPos, scale, w, h, b)) continue;
        box = any ? PixelBox{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
                             std::max(box.y1, b.y1)}
                  : b;
        any = true;
      }
      ws.raster_bands.clear();
      ws.raster_busy_run = ws.raster_untold = 0;
      if (!any) {
        // The same picture: kept as it is, or put again whole after a loss or with the outline cut otherwise.
        if ((!ws.exposed && !ws.showing_kept && ws.raster_outline == gw->outline()) || put_last_picture(ws)) {
          drawn();
          return 0;
        }
        box = {0, 0, w, h};
      }
      // Only the shapes that reach that box are looked at.
      std::vector<ListRanges> only;
      for (const WindowState::PaintedLayer* layer : {&ws.painted_bg_layer, &ws.painted_fg_layer})
        only.push_back(
            shapes_reaching(layer->record, layer->lists[layer->current].get(), dd->DisplayPos, scale, w, h, box));
      const RasterTarget t{ws.raster.data(), w, h, w};
      raster_frame(t, lists, dd->DisplayPos, dd->DisplaySize, fonts->TexID, fonts->TexUvWhitePixel, kept_atlas(), clear,
                   box.y0, box.y1, &only, box.x0, box.x1);
      drawn();
      show_raster(ws, box.y0, box.y1, box.x0, box.x1);
      return 0;
    }
    // Only the bands of rows into which something else is drawn than last time are drawn and put again; the
    // rest of the kept picture stays as it is.
    // While nearly every band changes frame after frame, the frame is drawn whole without telling its bands (a
    // frame only comes here when its shapes changed), and the bands are told again every few frames to see
    // whether it still does.
    const bool untold = ws.raster_busy_run >= kBusyRun && ws.raster_untold < kUntoldFrames;
    std::vector<uint64_t> bands;
    if (untold) {
      ws.raster_untold++;
    } else {
      bands = band_signatures(lists, dd->DisplayPos, dd->DisplaySize, w, h, clear);
      ws.raster_untold = 0;
    }
    uint32_t y0 = 0, y1 = h;
    if (!untold && ws.raster_bands.empty()) ws.raster_busy_run = std::min(ws.raster_busy_run, kBusyRun - 1);
    if (!untold && ws.raster_shown_w == w && ws.raster_shown_h == h && ws.raster.size() == std::size_t{w} * h &&
        ws.raster_bands.size() == bands.size()) {
      std::size_t first = 0, last = bands.size();
      while (first < bands.size() && bands[first] == ws.raster_bands[first]) ++first;
      while (last > first && bands[last - 1] == ws.raster_bands[last - 1]) --last;
      ws.raster_busy_run = 4 * (last - first) >= 3 * bands.size() ? ws.raster_busy_run + 1 : 0;
      // Nothing changed: the server shows the kept picture, which is what a drawing would give, and answers
      // what it loses from it as that comes (repair_last_picture), so nothing goes out. After a loss that could
      // not be answered so, or with the outline cut another way, the kept picture is put again whole.
      if (first == last && !ws.exposed && !ws.showing_kept && gw && ws.raster_outline == gw->outline()) {
        drawn();
        return 0;
      }
      if (first == last && put_last_picture(ws)) {
        drawn();
        return 0;
      }
      if (first < last) {
        y0 = static_cast<uint32_t>(first) * kRasterBandRows;
        y1 = std::min(h, static_cast<uint32_t>(last) * kRasterBandRows);
      }
    }
    ws.raster_bands = std::move(bands);
    ws.raster.resize(std::size_t{w} * h);
    const RasterTarget t{ws.raster.data(), w, h, w};
    if (y0 > 0 || y1 < h) {
      raster_frame(t, lists, dd->DisplayPos, dd->DisplaySize, fonts->TexID, fonts->TexUvWhitePixel, kept_atlas(), clear,
                   y0, y1);
      drawn();
      show_raster(ws, y0, y1, 0, UINT32_MAX);
      return 0;
    }
    raster_frame(t, lists, dd->DisplayPos, dd->DisplaySize, fonts->TexID, fonts->TexUvWhitePixel, kept_atlas(), clear);
    drawn();
    put_last_picture(ws);
    return 0;
  }
  ws.raster_bands.clear();
  ws.raster_shown_w = ws.raster_shown_h = 0;
  glfwMakeContextCurrent(ws.glfw);
  // Uploads before drawing; frees after the frame is handed on.
  std::vector<GLuint> frees;
  upload_textures(rec, frees);
  glViewport(0, 0, fbw, fbh);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  if (total_vertices > 0 && gl_.ok) {
    if (!ws.vao) {
      glGenVertexArrays(1, &ws.vao);
      glGenBuffers(1, &ws.vbo);
      glGenBuffers(1, &ws.ebo);
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Straight-alpha colours over a premultiplied framebuffer, so the compositor sees premultiplied pixels.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float L = dd->DisplayPos.x, R = dd->DisplayPos.x + dd->DisplaySize.x;
    const float T = dd->DisplayPos.y, B = dd->DisplayPos.y + dd->DisplaySize.y;
    const float proj[4][4] = {{2.0f / (R - L), 0, 0, 0},
                              {0, 2.0f / (T - B), 0, 0},
                              {0, 0, -1, 0},
                              {(R + L) / (L - R), (T + B) / (B - T), 0, 1}};
    glUseProgram(gl_.program);
    glUniform1i(gl_.loc_tex, 0);
    glUniformMatrix4fv(gl_.loc_proj, 1, GL_FALSE, &proj[0][0]);
    glBindVertexArray(ws.vao);
    glBindBuffer(GL_ARRAY_BUFFER, ws.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ws.ebo);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glActiveTexture(GL_TEXTURE0);
    const float sx = dd->DisplaySize.x > 0 ? static_cast<float>(fbw) / dd->DisplaySize.x : 1.0f;
    const float sy = dd->DisplaySize.y > 0 ? static_cast<float>(fbh) / dd->DisplaySize.y : 1.0f;
    for (const ImDrawList* l : lists) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(l->VtxBuffer.Size) * sizeof(ImDrawVert),
                   l->VtxBuffer.Data, GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(l->IdxBuffer.Size) * sizeof(ImDrawIdx),
                   l->IdxBuffer.Data, GL_STREAM_DRAW);
      for (const ImDrawCmd& c : l->CmdBuffer) {
        if (c.UserCallback) {
          if (c.UserCallback != ImDrawCallback_ResetRenderState) c.UserCallback(l, &c);
          continue;
        }
        const float x0 = (c.ClipRect.x - L) * sx, y0 = (c.ClipRect.y - T) * sy;
        const float x1 = (c.ClipRect.z - L) * sx, y1 = (c.ClipRect.w - T) * sy;
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbh) - y1),
                  static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
        glBindTexture(GL_TEXTURE_2D, gl_texture_of(gl_, c.GetTexID()));
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(c.ElemCount),
                                 sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                                 reinterpret_cast<void*>(static_cast<intptr_t>(c.IdxOffset * sizeof(ImDrawIdx))),
                                 static_cast<GLint>(c.VtxOffset));
      }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
  }
  // The time spent handing the frame to the display is not the app's.
  const auto ts = Clock::now();
  glfwSwapBuffers(ws.glfw);
  const double waited = std::chrono::duration<double>(Clock::now() - ts).count();
  if (!frees.empty()) glDeleteTextures(static_cast<GLsizei>(frees.size()), frees.data());
  return waited;
}

void ShellImpl::show_now(ViewportId id, const ViewportSettings& decl, const std::function<void(Context&)>& content) {
  if (!running_ || id == kRootViewportId) return;
  if (std::find(stack_.begin(), stack_.end(), id) != stack_.end()) return;  // a window cannot show itself
  declared_.insert(id);
  ViewportRecord& rec = table_.add_or_update_viewport({id, current_viewport()}, ViewportClass::Immediate, decl);
  if (!rec.window) table_.create_viewport_window(rec);
  if (!rec.window || !rec.input_state) return;
  auto keep_window = rec.window;
  auto keep_state = rec.input_state;
  auto& ws = static_cast<WindowState&>(*keep_state);
  table_.refresh_info(rec);
  ImGuiContext* prev = ImGui::GetCurrentContext();
  begin_frame(ws, rec);
  stack_.push_back(id);
  content(ctx_);
  stack_.pop_back();
  end_frame(ws);
  passes_[id]++;
  close_seen_.erase(id);
  ViewportRecord* r = table_.find(id);
  if (!r || r->window != keep_window) {
    ImGui::SetCurrentContext(prev);
    return;  // the window went away while its content ran
  }
  r->info.close_requested = false;
  const auto [w, h] = r->window->inner_size_px();
  SurfaceNow surf{r->window->id(), w, h, r->window->scale_factor()};
  ImGui::SetCurrentContext(ws.imgui);
  note_toolkit_drawing(ws);
  // A minimised window is not painted: swapping the buffers of an unmapped window can stall the whole frame.
  const bool hidden = invisible_or_minimized(r->window->id());
  if (ws.named_kept) {
    if (!hidden) show_named_picture(ws, *r);
    apply_pending_commands(false);
    ImGui::SetCurrentContext(prev);
    return;
  }
  auto content_bytes = gl_frame_content(ws, {0, 0, 0, 0});
  const Instant now = Clock::now();
  if (!hidden && (ws.exposed || should_paint(!r->pending_textures.empty(), surf, content_bytes, r->last_paint,
                                             paint_every(id), now))) {
    r->last_paint = PaintRecord{std::move(content_bytes), now, surf.window_id, w, h, surf.pixels_per_point};
    render(ws, *r, {0, 0, 0, 0});
    ws.exposed = false;
  }
  apply_pending_commands(false);
  ImGui::SetCurrentContext(prev);
}

EventResult ShellImpl::run_ui_and_paint(WindowId w, bool logic_only) {
  if (!running_) return EventResult::wait();
  table_.create_missing_windows();
  auto vid = table_.viewport_of_window(w);
  if (!vid) return EventResult::wait();
  const auto t0 = Clock::now();
  ViewportRecord* rec = table_.find(*vid);
  if (!rec) return EventResult::wait();
  if (*vid != kRootViewportId) {
    // An extra window runs inside the root's pass.
    const auto* parent = table_.find(rec->ids.parent);
    if (parent && parent->window) return EventResult::repaint_next(parent->window->id());
    return EventResult::wait();
  }
  if (!rec->window || !rec->input_state) return EventResult::wait();
  follow_scale();
  table_.refresh_info(*rec);
  const bool paint_while_hidden =
      std::find(rec->actions_requested.begin(), rec->actions_requested.end(), ActionRequested::PaintWhileHidden) !=
      rec->actions_requested.end();
  const bool paint = rec->showing() || paint_while_hidden;
  const bool run_ui = !logic_only && (paint || table_.any_descendant_showing(*vid));
  auto keep_state = rec->input_state;
  auto& ws = static_cast<WindowState&>(*keep_state);
  const bool close_asked = rec->info.close_requested;
  pass_commands_.clear();  // a cancel counts only in the pass that saw the close
  if (icon_setter_) {
    GLFWwindow* root_window = ws.glfw;
    icon_setter_->update(
        [root_window](const RgbaImage& img) {
          if (img.width == 0 || img.height == 0) return;
          GLFWimage gi{static_cast<int>(img.width), static_cast<int>(img.height),
                       const_cast<unsigned char*>(img.rgba.data())};
          glfwSetWindowIcon(root_window, 1, &gi);
        },
        [root_window](const std::string& title) { glfwSetWindowTitle(root_window, title.c_str()); });
  }

  if (run_ui) {
    declared_.clear();
    declared_.insert(kRootViewportId);
    const bool frameless = paint && root_frame_can_wait(ws, *rec);
    begin_frame(ws, *rec, frameless);
    stack_.assign(1, kRootViewportId);
    app_->logic_pass(ctx_, frame_);
    app_->ui_pass(ctx_, frame_);
    stack_.clear();
    ImGui::SetCurrentContext(ws.imgui);
    end_frame(ws);
    root_passes_++;
    close_seen_.erase(kRootViewportId);
    if (root_closes_after_pass(close_asked, pass_commands_)) close_ = true;
    pass_commands_.clear();
    rec = table_.find(kRootViewportId);
    rec->info.close_requested = false;
    apply_pending_commands(true);
    table_.prune_viewports(declared_);
    maybe_release_gl(Clock::now());
    maybe_trim_heap(Clock::now());
    stack_fresh_windows();
    rec = table_.find(kRootViewportId);
    double display_wait = 0;
    // A pass without a frame leaves what the last frame drew as it was.
    if (paint && rec && rec->window && !(frameless && ws.named_kept)) {
      ImGui::SetCurrentContext(ws.imgui);
      note_toolkit_drawing(ws);
    }
    ws.shown_by_name = false;
    if (paint && rec && rec->window && ws.named_kept) {
      show_named_picture(ws, *rec);
      rec->actions_requested.clear();
    } else if (paint && rec && rec->window) {
      ImGui::SetCurrentContext(ws.imgui);
      const std::array<float, 4> clear = app_ ? app_->clear_color() : std::array<float, 4>{0, 0, 0, 0};
      const auto [pw, ph] = rec->window->inner_size_px();
      const SurfaceNow surf{rec->window->id(), pw, ph, rec->window->scale_factor()};
      std::vector<uint8_t> content_bytes;
      if (ws.cpu) {
        content_bytes = shape_content({&ws.background, &ws.foreground}, clear);
      } else {
        content_bytes = gl_frame_content(ws, clear);
      }
      const Instant now = Clock::now();
      // A picture showing the windows beneath it is put again when they changed (as after a loss).
      if (const auto* under = beneath(ws); under && native::beneath_changed(ws.glfw, *under)) ws.exposed = true;
      if (should_paint_root(paint_while_hidden || ws.exposed, !rec->pending_textures.empty(), surf, content_bytes,
                            rec->last_paint, now)) {
        const bool changed = !rec->last_paint || !same_surface(surf, *rec->last_paint) ||
                             rec->last_paint->content != content_bytes;
        rec->last_paint = PaintRecord{std::move(content_bytes), now, surf.window_id, pw, ph, surf.pixels_per_point};
        if (ws.cpu) cpu_render(ws, *rec, clear, changed);
        else display_wait = render(ws, *rec, clear);
        ws.exposed = false;
      }
      rec->actions_requested.clear();
      if (is_first_frame_) {
        is_first_frame_ = false;
        rec->window->execute(ViewportCommand::visible(true));
        table_.refresh_info(*rec);
      }
    }
    frame_.frame_time = static_cast<float>(std::chrono::duration<double>(Clock::now() - t0).count() - display_wait);
    if (app_) maybe_autosave(last_auto_save_, Clock::now(), app_->auto_save_interval());
  } else {
    // Logic only: no UI, no shapes; the input waits in the window's context for the next full pass.
    ImGui::SetCurrentContext(ws.imgui);
    stack_.assign(1, kRootViewportId);
    app_->logic_pass(ctx_, frame_);
    stack_.clear();
    root_passes_++;
    if (root_closes_after_pass(close_asked, pass_commands_)) close_ = true;
    pass_commands_.clear();
    if ((rec = table_.find(kRootViewportId))) rec->info.close_requested = false;
    apply_pending_commands(true);
  }
  return close_ ? EventResult::close_requested() : EventResult::wait();
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
thread_local bool t_loop_on_this_thread = false;
std::atomic<bool> g_loop_created{false};
}  // namespace

RunResult run_native(const std::string& app_name, NativeOptions options, AppCreator app_creator) {
  if (screenshot_request_refuses_start(std::getenv(kScreenshotVariable))) {
    std::fprintf(stderr, "%s\n", kScreenshotRefusal);
    RunResult r;
    r.refused = true;
    return r;
  }
  prepare_options(options, app_name);
  if (!t_loop_on_this_thread) {
    if (options.event_loop_hook) {
      auto hook = std::move(options.event_loop_hook);
      options.event_loop_hook = nullptr;
      hook();
    }
    if (g_loop_created.exchange(true)) {
      RunResult r;
      r.error = ShellError{ShellError::Kind::EventLoop, "an event loop was already made in this process"};
      return r;
    }
    glfwSetErrorCallback(glfw_error_callback);
    // Mesa's software renderer starts a rasteriser thread per core; for windows this small one thread draws
    // as fast at a fraction of the cost. A value the user set stays.
    setenv("LP_NUM_THREADS", "0", 0);
    if (!glfwInit()) {
      g_loop_created = false;
      RunResult r;
      r.error = ShellError{ShellError::Kind::EventLoop, g_last_glfw_error.empty() ? "glfwInit failed"
                                                                                  : g_last_glfw_error};
      return r;
    }
    native::survive_x_errors();
    t_loop_on_this_thread = true;
  }
  ShellImpl shell(app_name, std::move(options), std::move(app_creator));
  return shell.run();
}

}  // namespace zeppik
