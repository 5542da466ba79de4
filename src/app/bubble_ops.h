#pragma once
// What the bubble offers the other windows: keeping a window clear of the app window and of the windows that stack
// above the bubbles, those windows' frames, and the display the character's bubble goes on.
#include <optional>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/app/frame_input.h"

namespace zeppik {

struct AppState;
class Context;

// Where a window of `size` wanted at `pos` goes so that the app window (its frame's rectangle, global points)
// does not hide it: where it was when they do not overlap; else beside, above or below the app window, whichever
// of those lies on display d nearest to where it was and off `keep_off` (the character's figure); else where it was.
Vec2 clear_of_app_window(Vec2 pos, Vec2 size, const std::optional<Rect>& app_window, const ScreenRect& d,
                         const std::optional<Rect>& keep_off = std::nullopt);
// The same for several windows above it: off every one of them, beside, above or below one of them.
Vec2 clear_of_windows(Vec2 pos, Vec2 size, const std::vector<Rect>& above, const ScreenRect& d,
                      const std::optional<Rect>& keep_off = std::nullopt);
// Where the speech bubble of `size` goes beside the speaker's head, whose top centre is `head` (the tip of the
// bubble's tail when it stands above it): above the head where nothing of `above` (the windows stacked over the
// bubbles) covers it, else beside the head to the right or the left, else above or below a covering window, the
// place nearest the head that covers neither those windows nor `figure` (the speaker's body); always wholly on the
// usable part of display d. Where no place is clear, the one above the head, on the display.
Vec2 place_speech_bubble(Vec2 head, Vec2 size, const std::vector<Rect>& above, const ScreenRect& d,
                         const Rect& figure);

// The app window's frame on the screen while it shows, from the shell's last look at it.
std::optional<Rect> app_window_frame(const AppState& app, Context* ctx);

// The windows that stack above the bubbles (the character's and the companions'): the app window while it shows
// and a held-up reminder sign.
std::vector<Rect> windows_above_bubbles(const AppState& app, Context* ctx);
// The display the character stands on, where its bubble goes.
ScreenRect bubble_display(const AppState& app);

// The speech bubble's window on the screen while it shows, from the shell's last look at it.
std::optional<Rect> speech_bubble_frame(const AppState& app, Context* ctx);

}  // namespace zeppik
