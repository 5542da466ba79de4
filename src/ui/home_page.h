#pragma once
// The Home page of the app window: the greeting by the time of day, the "Now" card with the mode and the sound
// row, and the links to the other pages; and the header's mute button.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/memory/block.h"
#include "src/ui/widgets.h"

namespace zeppik::ui {

// "Good morning" from 5:00:00 to 11:59:59, "Good afternoon" from 12:00:00 to 17:59:59, "Good evening" otherwise;
// ", {name}" follows when the name is known.
std::string home_greeting(std::int64_t seconds_since_midnight, const std::optional<std::string>& user_name);
std::string_view mode_name(std::uint8_t mode);
std::string_view mode_description(std::uint8_t mode);

// The mute lines, the same for the header button and the Home row.
inline constexpr std::string_view kMutedLine = "Shh, muted. (Ctrl+Alt+M to unmute)";
inline constexpr std::string_view kUnmutedLine = "I'm back! Can you hear me?";

struct HomeModel {
  const PersistentBlock& block;
  std::int64_t local_seconds = 0;  // seconds since local midnight
  bool focus_time = false;         // a focus session runs
  bool meeting = false;            // in a meeting
  std::function<bool(std::uint8_t)> page_built;  // which pages the window has
  unsigned unread_news = 0;                       // news items What's new has not shown
  // The task cards, when the Tasks page is built: the quick actions under the greeting, the reminder form and
  // the agenda.
  std::function<void(Ui&)> quick_actions{};
  std::function<void(Ui&)> reminder_card{};
  std::function<void(Ui&)> agenda_card{};
  // The welcome steps' body while the welcome is on: the page frames it at the top, and leaves out its own
  // reminder card (the welcome has one).
  std::function<void(Ui&)> welcome_card{};
};

struct HomeRequests {
  std::optional<std::uint8_t> open_page;
  bool toggle_mute = false;
};

HomeRequests show_home_page(Ui& ui, const HomeModel& m);

// The header's sound button: true when it was clicked.
bool mute_button(Ui& ui, bool sound_on);

}  // namespace zeppik::ui
