// The running shell: GLFW windows (one per viewport, one GL share group), one ImGui context per window sharing
// one font atlas, the event loop with its wake-ups, the frame passes and the OpenGL painter.
#include "shell/run_impl.h"

namespace zeppik {


// ---- Context forwards ----
ViewportId Context::current_viewport() const { return impl_->current_viewport(); }
ImGuiIO& Context::io() { return ImGui::GetIO(); }
Painter& Context::painter() { return impl_->painter(false); }
Painter& Context::foreground_painter() { return impl_->painter(true); }
std::optional<ViewportInfo> Context::viewport_info(ViewportId id) const { return impl_->info(id); }
bool Context::close_requested() const { return impl_->close_requested(); }
bool Context::frame_can_wait(ViewportId id, double seconds) const { return impl_->frame_can_wait(id, seconds); }
double Context::frame_due_in(ViewportId id) const { return impl_->frame_due_in(id); }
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
    if (app_) app_->on_display_lost();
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
