// The shell's frame passes: a window's toolkit frame, the pointer's shape, the commands to the windows, the
// textures, the CPU painter and the kept pictures.
#include "shell/run_impl.h"

#include <imgui_internal.h>

#include <limits>

namespace zeppik {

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

double ShellImpl::frame_due_in(ViewportId id) const {
  const ViewportRecord* rec = table_.find(id);
  if (!rec || !rec->window || !rec->input_state || rec->info.close_requested) return 0;
  const auto& ws = static_cast<const WindowState&>(*rec->input_state);
  if (ws.events_since_frame != 0 || ws.events_before_last_frame || ws.held.changes_unseen() || ws.exposed ||
      !ws.imgui || ws.last_frame <= 0)
    return 0;
  for (int b = 0; b < HeldInput::kButtons; ++b)
    if (ws.held.button_down(b)) return 0;
  const ImGuiContext& g = *ws.imgui;
  for (bool down : g.IO.KeysDown)
    if (down) return 0;
  const double now = time();
  double due = std::numeric_limits<double>::infinity();
  // Soon after input the widgets are framed at the toolkit's own pace.
  if (ws.last_input_frame >= 0 && now < ws.last_input_frame + kWidgetsSettleAfterInput)
    due = std::min(due, ws.last_frame + kWidgetsSettleFrame);
  if (ws.frame_asked_for) due = std::min(due, *ws.frame_asked_for);
  if (g.ActiveId != 0) {
    // A field being edited blinks its cursor; any other widget held active may move on its own.
    if (g.InputTextState.ID != g.ActiveId) return 0;
    if (g.IO.ConfigInputTextCursorBlink)
      due = std::min(due, ws.last_frame + cursor_blink_change_in(g.InputTextState.CursorAnim) + 0.002);
  }
  return std::max(due - now, 0.0);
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
  if (ws.events_since_frame > 0) ws.last_input_frame = now;
  ws.events_since_frame = 0;
  ws.frame_asked_for.reset();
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
  // The windows the program keeps unmanaged are not in a window manager's list: they are put in order among
  // themselves, as a layer of their own.
  if (const std::vector<uint64_t> kept = native::unmanaged_stacking_order(); !kept.empty()) {
    std::vector<StackedWindow> layer;
    for (uint64_t x : kept) {
      auto it = shown.find(x);
      if (it == shown.end() || listed.count(x)) continue;
      const GlfwWindow& gw = *it->second;
      layer.push_back({x, gw.stacking(), gw.lets_clicks_through(), gw.fresh()});
      listed.insert(x);
    }
    for (const RestackBelow& r : plan_restack(layer, true))
      (void)native::restack_below(shown[r.window]->glfw(), r.sibling);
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
    if (const uint64_t kept = pictures_.find(*key, time()); kept && native::show_kept_picture(ws.glfw, kept, w, h)) {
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
      free_pictures(pictures_.keep(*key, id, native::kept_picture_bytes(id), time()));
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

RasterTarget ShellImpl::raster_target(WindowState& ws, uint32_t w, uint32_t h, bool& holds) {
  const auto* gw = GlfwWindow::of(ws.glfw);
  // A large picture is drawn where the server reads it from: no second copy of it is kept (a display-wide overlay's
  // picture is some megabytes).
  const native::CpuCanvas canvas =
      gw ? native::ready_cpu_canvas(ws.glfw, w, h, gw->outline()) : native::CpuCanvas{};
  if (canvas.pixels) {
    holds = ws.raster_canvas == canvas.number;
    ws.raster_canvas = canvas.number;
    ws.raster = {};
    return {canvas.pixels, w, h, canvas.row};
  }
  holds = ws.raster_canvas == 0 && ws.raster.size() == std::size_t{w} * h;
  ws.raster_canvas = 0;
  ws.raster.resize(std::size_t{w} * h);
  return {ws.raster.data(), w, h, w};
}

const uint32_t* ShellImpl::raster_pixels(const WindowState& ws, uint32_t w, uint32_t h, uint32_t& row) {
  if (ws.raster_canvas != 0) {
    const native::CpuCanvas canvas = native::cpu_canvas(ws.glfw, w, h);
    row = canvas.row;
    return canvas.number == ws.raster_canvas ? canvas.pixels : nullptr;
  }
  row = w;
  return ws.raster.size() == std::size_t{w} * h ? ws.raster.data() : nullptr;
}

bool ShellImpl::put_last_picture(WindowState& ws) {
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw || ws.raster_shown_w == 0 || ws.raster_shown_h == 0) return false;
  const auto [w, h] = gw->inner_size_px();
  uint32_t row = 0;
  if (w != ws.raster_shown_w || h != ws.raster_shown_h || !raster_pixels(ws, w, h, row)) return false;
  ws.raster_outline = gw->outline();
  return show_raster(ws, 0, UINT32_MAX, 0, UINT32_MAX);
}

bool ShellImpl::show_raster(WindowState& ws, uint32_t y0, uint32_t y1, uint32_t x0, uint32_t x1) {
  auto* gw = GlfwWindow::of(ws.glfw);
  if (!gw) return false;
  const auto [w, h] = gw->inner_size_px();
  uint32_t row = 0;
  const uint32_t* drawn = raster_pixels(ws, w, h, row);
  if (!drawn) return false;
  const auto* pixels = reinterpret_cast<const uint8_t*>(drawn);
  // A picture seen for the second time is kept on the server, and shown from there (one that never comes back, as
  // a stride at the full frame rate, costs no keeping).
  if (ws.frame_key && worth_keeping(*ws.frame_key)) {
    if (const uint64_t id = native::keep_picture(ws.glfw, pixels, row * 4, w, h, gw->outline())) {
      free_pictures(pictures_.keep(*ws.frame_key, id, native::kept_picture_bytes(id), time()));
      ws.showing_kept = true;
      return true;
    }
    pictures_.refuse(*ws.frame_key);
  }
  ws.showing_kept = false;
  return static_cast<bool>(
      native::show_cpu_pixels(ws.glfw, pixels, row * 4, w, h, gw->outline(), y0, y1, x0, x1, beneath(ws)));
}

// Whether the window's pictures may be kept on the server (a window under the character's shows it what it shows
// from the kept pictures too).
bool ShellImpl::may_keep_pictures(const WindowState& ws) const {
  return options_.kept_picture_bytes > 0 && GlfwWindow::of(ws.glfw) != nullptr;
}

bool ShellImpl::worth_keeping(const PictureKey& key) {
  const bool again = pictures_.seen_again(key);
  if (key.named ? pictures_.refused(key) : !again) return false;
  // Not in the place of pictures still coming round: it is drawn each time it comes, and kept once there is room.
  return pictures_.has_room(std::size_t{key.width} * key.height * 4, time());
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
  ws.named_kept = pictures_.find(*ws.named_key, time()) != 0;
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
  const uint64_t kept = pictures_.find(named_picture_key(gw->id(), w, h, name), time());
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
  const uint64_t kept = ws.named_key ? pictures_.find(*ws.named_key, time()) : 0;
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
  uint32_t row = 0;
  const uint32_t* drawn = raster_pixels(ws, w, h, row);
  if (ws.raster_shown_w == 0 || w != ws.raster_shown_w || h != ws.raster_shown_h || !drawn) return false;
  return native::repair_cpu_window(ws.glfw, reinterpret_cast<const uint8_t*>(drawn), row * 4, w, h);
}

}  // namespace zeppik
