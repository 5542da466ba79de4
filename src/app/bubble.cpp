#include "src/app/bubble.h"
#include "src/app/bubble_ops.h"
#include "src/app/app_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/mathx.h"
#include "src/app/chat_side.h"
#include "src/base/frame_key.h"
#include "src/base/text.h"
#include "src/app/window_levels.h"

namespace zeppik {

namespace {
// The longest the bubble keeps its picture without a frame while it says the same thing in the same place.
constexpr double kBubbleFrameWait = 0.5;
}  // namespace

std::optional<std::string> bubble_text(const AppState& app) {
  if (app.chat_side->engine.chat.pending_reply) {  // a chat reply waits for its thinking delay
    const auto k = static_cast<int64_t>(std::floor(3.0 * static_cast<double>(app.life.m.clock)));
    return std::string(static_cast<std::size_t>(((k % 3) + 3) % 3 + 1), '.');
  }
  if (app.say.bubble_line && app.say.bubble_until > app.life.m.clock) return *app.say.bubble_line;
  return std::nullopt;
}

std::vector<std::string> wrap_text(const std::string& text, float wrap,
                                   const std::function<float(std::string_view)>& width) {
  std::vector<std::string> lines;
  for (std::string_view l : base::wrap_lines(text, wrap, width)) lines.emplace_back(l);
  return lines;
}

BubbleLayout layout_bubble(Vec2 text_size, bool button, Vec2 char_pos, const ScreenRect& d, float height_factor) {
  BubbleLayout b;
  b.text_size = text_size;
  b.button = button;
  float w = text_size.x + 20;
  if (button) w = std::max(w, 210.0f);
  w = std::max(w, 50.0f);
  const float h = text_size.y + (button ? 60.0f : 30.0f);
  const float cx = char_pos.x + 75;
  const float x = clamp_safe(cx - w / 2, d.left, std::max(d.left, d.right - w));
  const float y = char_pos.y + 165 - 139 * clamp_safe(height_factor, 0.85f, 1.08f) - h;
  b.position = {x, y};
  b.size = {w, h};
  b.tail = cx - x;
  return b;
}

void paint_bubble(Painter& painter, const BubbleLayout& b) {
  const Color32 white = Color32::rgb(255, 255, 255);
  const Stroke outline{1.5f, Color32::rgb(60, 60, 60)};
  const float w = b.size.x, h = b.size.y;
  painter.rect_filled({1, 1}, {w - 1, h - 11}, 10, white);
  painter.rect_stroke({1, 1}, {w - 1, h - 11}, 10, outline);
  const float tx = clamp_safe(b.tail, 15.0f, w - 15);
  painter.convex_polygon({{tx - 8, h - 12}, {tx + 8, h - 12}, {tx, h - 1}}, white, Stroke{});
  painter.line({{tx - 8, h - 12}, {tx, h - 1}, {tx + 8, h - 12}}, outline);
  const float x = (w - 1 - b.text_size.x) / 2 + 1;
  float y = 10;
  for (const auto& line : b.lines) {
    painter.text({x, y}, TextAlign::LeftTop, line, kBubbleTextSize, Color32::rgb(0, 0, 0));
    y += b.line_height;
  }
}

void speech_bubble_window(AppState& app, PassHost& host) {
  const ViewportId id = viewport_id("bubble");
  auto text = bubble_text(app);
  if (!text) {
    app.say.bubble_key.clear();
    app.say.bubble_lines.clear();
    return;
  }
  const bool button = app.life_pass.accessibility_hint_until > app.life.m.clock;
  const ScreenRect d = bubble_display(app);
  const Vec2 at = character_position(app);
  const float height = app.life_pass.life_in.settings.look_height;
  auto& say = app.say;
  // The words are wrapped and measured once for as long as they and the font's size stay the same.
  const float line_height = host.text_size("Ag", kBubbleTextSize).y;
  if (say.bubble_lines.empty() || say.bubble_wrapped != *text || say.bubble_line_height != line_height) {
    auto width = [&](std::string_view s) { return host.text_size(s, kBubbleTextSize).x; };
    say.bubble_lines = wrap_text(base::shown_text(*text), kBubbleWrap, width);
    // A bubble stays on the display: past its most lines the words end in an ellipsis (the transcript has them all).
    constexpr std::size_t kBubbleMostLines = 12;
    if (say.bubble_lines.size() > kBubbleMostLines) {
      say.bubble_lines.resize(kBubbleMostLines);
      std::string& last = say.bubble_lines.back();
      while (!last.empty() && width(last + "\u2026") > kBubbleWrap) {
        std::size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;
        last.resize(cut);
      }
      last += "\u2026";
    }
    say.bubble_line_height = line_height;
    Vec2 size{0, say.bubble_line_height * static_cast<float>(say.bubble_lines.size())};
    for (const auto& l : say.bubble_lines) size.x = std::max(size.x, width(l));
    say.bubble_text_size = size;
    say.bubble_wrapped = *text;
  }
  Context* ctx = host.ui_context();
  const std::vector<Rect> covering = windows_above_bubbles(app, ctx);
  BubbleLayout b = layout_bubble(say.bubble_text_size, button, at, d, height);
  // The app window sits above the bubble: the bubble goes where the app window leaves it seen, its tail still
  // towards the character.
  // Never over the character's own figure, which it speaks for, and always beside its head and whole on the
  // display, every frame it shows.
  const Vec2 head{at.x + 75, b.position.y + b.size.y};
  const Rect figure{at.x + 43, head.y, at.x + 107, at.y + 170};
  const Vec2 placed = place_speech_bubble(head, b.size, covering, d, figure);
  b.tail += b.position.x - placed.x;
  b.position = placed;
  b.line_height = say.bubble_line_height;
  // The same words in a bubble of the same size with its tail at the same place, with nothing reaching the window:
  // the bubble keeps its picture without a frame of its own and only moves with the character (a standing
  // character's bubble is not drawn again 60 times a second, nor a walking one's).
  std::string key;
  append_value_bytes(key, button, b.size.x, b.size.y, b.tail, b.line_height);
  key += *text;
  app.levels->declared_windows.push_back({id, kBubbleTitle});
  if (ctx && key == say.bubble_key && ctx->frame_can_wait(id, kBubbleFrameWait)) {
    ctx->keep_window(id);
    if (!(b.position == say.bubble_at)) host.send_command(id, ViewportCommand::outer_position(b.position));
    say.bubble_at = b.position;
    host.send_command(id, ViewportCommand::mouse_passthrough(!button));
    return;
  }
  say.bubble_key = std::move(key);
  say.bubble_at = b.position;
  b.lines = say.bubble_lines;

  ViewportSettings decl = desktop_window_settings(kBubbleTitle, b.size);
  decl.position = b.position;
  decl.mouse_passthrough = !button;
  host.show_window(id, decl, [&](Painter& p) { paint_bubble(p, b); });
  host.send_command(id, ViewportCommand::mouse_passthrough(!button));
}

}  // namespace zeppik
