#pragma once
// The thin widget layer of the app window: paint layers bound to the toolkit's windows, text in the baked fonts,
// buttons, switches, chips, cards and the per-window UI memory. Layout and input are the toolkit's; every shape
// goes through a Painter that is tessellated under the window's own widgets.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "shell/shell.h"
#include "src/ui/chat_logic.h"
#include "src/ui/icons.h"
#include "src/ui/theme.h"

namespace zeppik::ui {

inline Vec2 v2(ImVec2 v) { return {v.x, v.y}; }
inline ImVec2 im2(Vec2 v) { return {v.x, v.y}; }

// The drawing side of one frame of one window: the shell context (for fonts; may be null in tests) and a stack
// of painters, one per toolkit window being built.
class Ui {
 public:
  explicit Ui(Context* ctx) : ctx_(ctx) {}
  Context* ctx() const { return ctx_; }
  Painter& painter();
  ImFont* font(float size, bool bold) const;

  // Pushed and popped by PaintLayer.
  std::vector<Painter>& layers() { return layers_; }

 private:
  Context* ctx_;
  std::vector<Painter> layers_;
  Painter spare_;
};

// While alive, shapes added to ui.painter() are painted into the current toolkit window, under its widgets.
class PaintLayer {
 public:
  explicit PaintLayer(Ui& ui);
  ~PaintLayer();
  PaintLayer(const PaintLayer&) = delete;
  PaintLayer& operator=(const PaintLayer&) = delete;

 private:
  Ui& ui_;
  ImDrawList* draw_list_;
};

// Fonts: a scope that sets the baked font nearest to `size`.
class FontScope {
 public:
  FontScope(Ui& ui, float size, bool bold = false);
  ~FontScope();

 private:
  bool pushed_ = false;
};

ImVec2 text_size(Ui& ui, std::string_view s, float size, bool bold = false, float wrap = -1);
// The text (cut to a sane length first) broken into lines no wider than `wrap` at this size, the lines joined by
// line breaks: broken only at blanks, so a word keeps the punctuation around it ("walk", stays on its line).
std::string wrapped_text(Ui& ui, std::string_view s, float size, float wrap, bool bold = false);
// A label in the layout.
void label(Ui& ui, std::string_view s, float size, Color32 colour, bool bold = false, bool wrap = false);
// Text drawn by the painter at a point.
void paint_text(Ui& ui, Vec2 pos, TextAlign align, std::string_view s, float size, Color32 colour, bool bold = false);
void space(float points);

// Interaction helpers.
void hand_cursor_on_hover();
bool item_has_keyboard_focus();
void tooltip_on_hover(std::string_view text);
Rect item_rect();

// Buttons (7.130): each draws and reports a click.
struct ButtonLook {
  float text_size = 13.5f;
  bool bold = false;
  Color32 text, fill, hover_fill;
  std::optional<Stroke> stroke;
  float rounding = 8;
  float min_height = 0;
  Vec2 padding{12, 6};
};
bool styled_button(Ui& ui, std::string_view text, const ButtonLook& look, std::string_view tooltip = {});
bool accent_text(Ui& ui, std::string_view text, std::string_view tooltip = {});  // primary
bool hint_box(Ui& ui, std::string_view text, std::string_view tooltip = {});     // secondary
bool pill_button(Ui& ui, std::string_view text, std::string_view tooltip = {});
bool accent_link_button(Ui& ui, bool busy, std::string_view text);

void page_title(Ui& ui, std::string_view title, std::string_view subtitle);
void section_title(Ui& ui, std::string_view title, std::string_view note);
void badge_pill(Ui& ui, std::string_view text, Color32 text_colour, Color32 fill);
void empty_state(Ui& ui, std::string_view mark, std::string_view title, std::string_view hint);

// The themed switch; true when the value flipped this frame.
bool on_off_switch(Ui& ui, std::string_view id, bool& value);
bool toggle_row(Ui& ui, std::string_view id, bool& value, std::string_view title, std::string_view hint);
bool choice_chip(Ui& ui, std::string_view text, bool selected);
std::optional<std::size_t> segmented_choice(Ui& ui, const std::vector<std::string_view>& options, std::size_t current);
std::optional<std::size_t> side_list(Ui& ui, const std::vector<std::string_view>& entries, std::size_t current);

// The 30 by 30 icon button of the header and the tab row.
bool header_icon_button(Ui& ui, std::string_view id, IconKind kind, bool active, std::string_view tooltip);

// UI memory of the current toolkit context, kept for the run.
struct SectionHeading {
  ImGuiID ui_id = 0;
  Vec2 position;
  std::string heading;
};
void remember_section_heading(SectionHeading note);
std::optional<SectionHeading> take_section_heading();
void remember_spot(std::string_view key, Rect r);
std::optional<Rect> find_remembered_spot(std::string_view key);
std::optional<ChatLastSeen> read_chat_last_seen();
void write_chat_last_seen(ChatLastSeen v);
// How many lines the character had said when the Chat page last stood at its end.
std::optional<std::uint64_t>& chat_replies_seen();
// Drops everything remembered for the current context (a window closed for good).
void forget_ui_memory();

// Numbered rings around remembered spots, over the window's content.
void paint_welcome_spots(Ui& ui, const std::vector<std::string_view>& keys, int first_number);
Painter welcome_spots_shapes(const std::vector<std::string_view>& keys, int first_number);

// Whether that pointer button (0 the primary) was clicked this frame, anywhere in the current window's context.
bool pointer_button_clicked(int button);

// Ctrl+W pressed in the current window this frame; the key press is taken out of the frame's input.
bool consume_close_shortcut();

// Cards (7.120): a rounded panel drawn behind whatever `content` lays out.
struct CardFrame {
  Color32 fill;
  std::optional<Stroke> stroke;
  float rounding = 12;
  Vec2 margin_lt{16, 14};
  Vec2 margin_rb{16, 14};
  bool shadow = true;
  float max_width = 0;  // 0: the available width
};
CardFrame card_style();
// Runs `content` inside a frame; returns the frame's outer rectangle.
Rect framed(Ui& ui, const CardFrame& style, const std::function<void()>& content);
Rect card(Ui& ui, std::string_view label, const std::function<void()>& content);
Rect section(Ui& ui, const std::function<void()>& content);
// The label a section takes at the current position (empty when the last heading was elsewhere).
std::string section_label_here();

}  // namespace zeppik::ui
