// Painting a window (on the GPU or the CPU), a window shown at once, and one pass of the app's interface over
// every window.
#include "shell/run_impl.h"

namespace zeppik {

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
    if (const uint64_t kept = pictures_.find(key, time());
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
    uint32_t drawn_row = 0;
    const bool drawn_holds = raster_pixels(ws, w, h, drawn_row) != nullptr;
    if (of_layers && layers_only && ws.painted_bg_change && ws.painted_fg_change && ws.raster_shown_w == w &&
        ws.raster_shown_h == h && drawn_holds && ws.raster_clear == clear &&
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
      bool holds = false;
      const RasterTarget t = raster_target(ws, w, h, holds);
      if (!holds) box = {0, 0, w, h};  // the picture went: drawn whole where it is drawn now
      // Only the shapes that reach that box are looked at.
      std::vector<ListRanges> only;
      for (const WindowState::PaintedLayer* layer : {&ws.painted_bg_layer, &ws.painted_fg_layer})
        only.push_back(
            shapes_reaching(layer->record, layer->lists[layer->current].get(), dd->DisplayPos, scale, w, h, box));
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
    if (!untold && ws.raster_shown_w == w && ws.raster_shown_h == h && drawn_holds &&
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
    bool holds = false;
    const RasterTarget t = raster_target(ws, w, h, holds);
    if (!holds) y0 = 0, y1 = h;  // the picture went: drawn whole where it is drawn now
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
    // The close this pass sees is taken now: one asked for during the pass (a quit row, say, applied when a window
    // shown later in the pass flushes the commands) stays for the next pass, which ends the loop.
    rec->info.close_requested = false;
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
    rec->info.close_requested = false;
    stack_.assign(1, kRootViewportId);
    app_->logic_pass(ctx_, frame_);
    stack_.clear();
    root_passes_++;
    if (root_closes_after_pass(close_asked, pass_commands_)) close_ = true;
    pass_commands_.clear();
    apply_pending_commands(true);
  }
  return close_ ? EventResult::close_requested() : EventResult::wait();
}

}  // namespace zeppik
