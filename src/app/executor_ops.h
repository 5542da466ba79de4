#pragma once
// What the executor offers the other passes: one command carried out, and the moves they start through it (an
// activity, a quirk, the focus session, off the desk, the home, a friend's visit).
#include <cstdint>
#include <string_view>

namespace zeppik {

struct AppState;
namespace chat {
struct Command;
}

// Carries out one command; everything it reports, it says. Needs the chat side (does nothing without it).
void run_command(AppState& app, chat::Command c);

// The same as the activity keys of the character's window.
void start_activity(AppState& app, uint8_t kind, uint8_t sub);
// A focus session of that many seconds (the current act stops; a window perch keeps its ledge); 0 or less ends it.
void start_focus(AppState& app, float seconds);
// The pass's focus end: once the session's time is up it ends, the character leaves the beach lounge, says so
// and plays its happy quirk.
void end_focus_when_due(AppState& app);
// A playful request takes the character off its desk: it falls from there and the display under it is picked
// again.
void leave_desk_for_request(AppState& app);
void play_quirk(AppState& app, uint8_t kind);
void friend_visit(AppState& app, bool arrive);
void set_home(AppState& app, std::string_view home);

}  // namespace zeppik
