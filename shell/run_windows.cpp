// The shell's windows: the GLFW callbacks, making a window and its input, the fonts, the display scale,
// letting the GL libraries go while nothing needs them, and coming back from a sleep.
#include "shell/run_impl.h"

namespace zeppik {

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
    // A press gives an unmanaged window the keyboard, as a manager gives its windows on a click.
    if (action == GLFW_PRESS) native::focus_unmanaged(w);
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
  gw->set_cut_to_outline(no_gl && !alpha);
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
  // The character's window is kept by the program itself where a window manager of X11's own runs: the manager
  // would frame it, and restack and reshape that frame at every change of its outline (see unmanaged_window.h). So
  // is a window declared so.
  if ((r.cls == ViewportClass::Root || s.unmanaged.value_or(false)) && options_.root_unmanaged &&
      native::may_leave_unmanaged())
    (void)native::keep_unmanaged(win);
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

namespace {
// From this size in pixels up, a font's glyphs are rasterised once across rather than twice.
constexpr float kOneSamplePixels = 20;
}  // namespace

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
    // Glyphs this large are placed as finely with one texel a pixel across as with two: half the texels.
    ImFontConfig sized = cfg;
    if (pixels >= kOneSamplePixels) sized.OversampleH = 1;
    ImFont* f = nullptr;
    if (usable(path)) f = files.add(path, pixels, sized, kShellGlyphRanges);
    if (!f) {
      ImFontConfig d;
      d.SizePixels = pixels;
      f = atlas_.AddFontDefault(&d);
    }
    fonts_.emplace_back(FontRequest{size, req.bold}, f);
  }
  // The texture as tall as its glyphs need (GL 3.3 and the CPU painter take any height).
  atlas_.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  build_font_atlas(atlas_);  // the fonts rasterised side by side
  // The font files' data goes once the glyphs are made: a change of scale reads the files again.
  atlas_.ClearInputData();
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

}  // namespace zeppik
