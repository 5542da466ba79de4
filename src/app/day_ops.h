#pragma once
// What the day's helpers offer the other passes: the calendar switch of the settings page.
namespace zeppik {

struct AppState;

// The calendar switch of the settings page and the chat.
void set_calendar_watch_switch(AppState& app, bool on);

}  // namespace zeppik
