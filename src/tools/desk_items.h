#pragma once
// Desk items: sticky notes on the first display (at most eight, kept in the state file), a spotlight that dims
// everything but one window, and an hourglass while a timer runs.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "shell/painter.h"
#include "src/chat/talk_sticky.h"
#include "src/tools/desk_items_state.h"

namespace zeppik::tools {

inline constexpr std::size_t kMaxStickies = 8;

// The desk items under the names they show, with the request that asking for one by name makes (the hourglass is
// a timer and needs its length, so it is asked for with one).
struct DeskItemName {
  std::string_view name;
  chat::DeskItemKind asked_as;
};
inline constexpr std::array<DeskItemName, 2> kDeskItemNames = {{{"sticky note", chat::DeskItemKind::AddSticky},
                                                                {"spotlight", chat::DeskItemKind::SpotlightFollow}}};

// Adds a sticky to the list; the line to say, and whether the list changed.
struct StickyAnswer {
  std::string line;
  bool changed = false;
};
StickyAnswer add_sticky(std::vector<std::string>& stickies, std::string_view text);
StickyAnswer remove_stickies(std::vector<std::string>& stickies, const std::optional<std::string>& selector);
// The positions a selector picks, ascending.
std::vector<std::size_t> sticky_selector(const std::vector<std::string>& stickies, std::string_view selector);
// "4:05" below an hour, "1:02:05" from an hour on; the seconds rounded up, negative counts as 0.
std::string hourglass_text(float remaining);

// The spotlight's commands over the window list (front to back).
std::string spotlight_on(DeskItemsState& s, const WindowList& windows, std::string_view word);
std::string spotlight_follow(DeskItemsState& s, const WindowList& windows);
std::string spotlight_off(DeskItemsState& s);
// Every frame: the lit window found, the rectangle glided; a line when a fixed target's window went away.
std::optional<std::string> update_desk_items(DeskItemsState& s, const WindowList& windows, float dt);
std::optional<std::array<float, 4>> spotlight_target(const DeskItemsState& s, const WindowList& windows);

struct HourglassTimer {
  float start = 0;
  float due = 0;
};

struct DeskPaint {
  const DeskItemsState* state = nullptr;
  const std::vector<std::string>* stickies = nullptr;
  std::optional<std::array<float, 4>> target;
  std::optional<HourglassTimer> timer;
  float now = 0;
  bool first_display = false;
  bool character_display = false;
  std::function<float(std::string_view, float)> text_width;
  // Where a sticky note wanted at a top-left of a size goes so that the program's own windows above the overlay
  // (the app window) leave it seen; where it was when this is unset.
  std::function<Vec2(Vec2 top_left, Vec2 size)> place_note;
};
// Paints display `d` into a window whose top-left is `origin` (global points).
void paint_desk_items(Painter& p, Vec2 origin, const ScreenRect& d, const DeskPaint& in);
bool desk_items_visible(const DeskPaint& in);

}  // namespace zeppik::tools
