#pragma once
// The speech bubble above the character's head: thinking dots while a reply waits, else the current bubble line.
#include <optional>
#include <string>
#include <vector>

#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

inline constexpr float kBubbleTextSize = 14;
inline constexpr float kBubbleWrap = 200;

// The text the bubble shows now, or none (no bubble this frame).
std::optional<std::string> bubble_text(const AppState& app);

// Greedy word wrap at `wrap` points; a word longer than the width is cut between characters.
std::vector<std::string> wrap_text(const std::string& text, float wrap, const std::function<float(std::string_view)>& width);

struct BubbleLayout {
  Vec2 position;     // outer top-left, global points
  Vec2 size;
  float tail = 0;    // x of the character's centre inside the bubble
  std::vector<std::string> lines;
  Vec2 text_size;    // of the wrapped text
  float line_height = 0;
  bool button = false;
};
// Size and place of the bubble for a wrapped text of text_size, over the character at char_pos on display d.
BubbleLayout layout_bubble(Vec2 text_size, bool button, Vec2 char_pos, const ScreenRect& d, float height_factor);
void paint_bubble(Painter& painter, const BubbleLayout& b);

// Where a window of `size` wanted at `pos` goes so that the app window (its frame's rectangle, global points)
// does not hide it: where it was when they do not overlap; else beside, above or below the app window, whichever
// of those lies on display d nearest to where it was and off `keep_off` (the character's figure); else where it was.
Vec2 clear_of_app_window(Vec2 pos, Vec2 size, const std::optional<Rect>& app_window, const ScreenRect& d,
                         const std::optional<Rect>& keep_off = std::nullopt);
// The same for several windows above it: off every one of them, beside, above or below one of them.
Vec2 clear_of_windows(Vec2 pos, Vec2 size, const std::vector<Rect>& above, const ScreenRect& d,
                      const std::optional<Rect>& keep_off = std::nullopt);
// The app window's frame on the screen while it shows, from the shell's last look at it.
std::optional<Rect> app_window_frame(const AppState& app, Context* ctx);

// The windows that stack above the bubbles (the character's and the companions'): the app window while it shows
// and a held-up reminder sign.
std::vector<Rect> windows_above_bubbles(const AppState& app, Context* ctx);
// The display the character stands on, where its bubble goes.
ScreenRect bubble_display(const AppState& app);

// The speech bubble's window on the screen while it shows, from the shell's last look at it.
std::optional<Rect> speech_bubble_frame(const AppState& app, Context* ctx);

// Declares the bubble window for this frame when there is a text.
void speech_bubble_window(AppState& app, PassHost& host);

}  // namespace zeppik
