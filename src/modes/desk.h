#pragma once
// The desk: the record that exists while the character works at it (the lines its screen types, the glance-card
// and sip timers, where the window stands), where it is put, the greeting, the typing rule and the glance cards.
#include <cstdint>
#include <ctime>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "src/memory/block.h"
#include "src/memory/todo.h"
#include "src/modes/desk_record.h"

namespace zeppik::modes {

inline constexpr std::size_t kDeskLinesKept = 30;
inline constexpr float kTypingRate = 38;  // characters a second
inline constexpr float kDeskWidth = 440, kDeskHeight = 300;
inline constexpr float kSeatX = 10, kSeatY = 125;  // the character's box corner from the desk's corner
inline constexpr std::string_view kDeskTitle = "Zeppik desk";
inline constexpr std::string_view kDeskBootLine = "tromlo os 1.0 - logged in";
inline constexpr std::string_view kStretchBreakLine = "Stretch break! Back to walking.";
inline constexpr std::string_view kDeskCloseTip = "Get up from the desk";

// Characters of a UTF-8 text (code points).
std::size_t text_chars(std::string_view text);
// When a line appended now begins typing: after the last line is typed and 0.2 s more, never before now.
float next_line_start(const DeskRecord& desk, float now);
// Appends a line with the typing rule; the oldest line goes once more than 30 are kept.
void type_desk_line(DeskRecord& desk, std::string text, DeskStyle style, float now);

// The greeting for the local hour (12 when unknown).
std::string_view desk_greeting(std::optional<int> hour);

// Where the desk goes: the saved corner while its centre lies on a display; else at the bottom right of the
// current display's usable area (30 and 6 points of margin), kept on that display even when it is narrower than
// the desk.
ScenePoint desk_place(const std::optional<ScenePoint>& saved, const std::vector<ScreenRect>& displays,
                      const ScreenRect& current);
// A new record at `place` with the boot line and the greeting.
DeskRecord new_desk(ScenePoint place, std::string_view greeting, float now);

// A calendar event on the run clock.
struct DeskEvent {
  std::string title;
  float start = 0, end = 0;
};
// A timer that counts down: its end on the run clock, whether it is the work timer, its text.
struct DeskTimer {
  std::string text;
  float end = 0;
  bool work = false;
};
// Everything the glance cards read.
struct DeskFacts {
  float now = 0;                 // run clock
  std::tm local{};               // the local time now
  std::vector<DeskEvent> events;  // in list order
  const std::vector<Todo>* todos = nullptr;
  std::optional<float> focus_end;
  std::vector<DeskTimer> timers;
  std::optional<std::string> front_app;  // not this program
  std::optional<BatteryState> battery;
  double computer_seconds_today = 0;
};
// The card text of try k (k odd: the urgent cards first); nothing when that card has nothing to say.
std::optional<std::string> desk_card(const DeskFacts& facts, uint64_t k);
// The first card of counter c, c+1, ... c+13 that has something to say.
std::optional<std::string> desk_card_from(const DeskFacts& facts, uint64_t c);
// The same, passing over a card that says again what the screen's last line says (`previous`): one to-do is not
// typed twice in a row when the cards between have nothing to say.
std::optional<std::string> desk_card_after(const DeskFacts& facts, uint64_t c, std::string_view previous);

// The desk's clock: "%H:%M".
std::string desk_clock(const std::tm& local);
// "h:mm am" for a local time.
std::string am_pm_time(const std::tm& t);

}  // namespace zeppik::modes
