#pragma once
// The desktop session as the character lives with it: what the window manager reports once at start, and whether
// the character's own window goes where it is sent, seen by moving it and reading its place back. Where the
// compositor keeps the program's windows where it likes (the wlroots compositors through XWayland), the character
// stays put and says why once; where clicks are not known to pass through a see-through window over a whole
// display, no such window is opened.
#include <optional>

#include "platform/session.h"
#include "shell/painter.h"
#include "src/app/session_state.h"

namespace zeppik {

struct AppState;
struct RootInput;

// The move check waits for the compositor to place the freshly mapped window: its place read back has held this
// many seconds of run clock (or it was first read this long ago) ...
inline constexpr float kPlacedAfter = 0.5f;
inline constexpr float kPlacedLatest = 1.5f;
// ... then sends the character's place anew and counts the window where it was sent when it is read back within
// this many points of a place sent in the last kSendMemory seconds (a window a frame or two behind a walk) ...
inline constexpr float kMoveCheckSlack = 24;
inline constexpr float kSendMemory = 1.0f;
// ... or elsewhere once it stood off them this long and this many passes in a row (a drag may hold it a moment).
inline constexpr float kMoveCheckAfter = 1.0f;
inline constexpr int kMoveCheckMisses = 10;

inline constexpr const char* kStayHereLine = "This desktop won't let me move my own windows, so I'll stay here.";

// One pass of the check: `sent` is the last place sent to the character's window, `read` the place it was read
// back at this pass. The finding is made after the window was placed, from a place sent after that; a finding that
// it moves is tried again when a move is later seen refused (check.send_again asks the pass to send the place anew),
// and a finding that it does not stands. Gives the latest finding.
// `sent_on_screen`: the place sent keeps the window wholly on a display (a place partly off them is not judged).
std::optional<bool> judge_move(MoveCheck& check, std::optional<Vec2> sent, std::optional<Vec2> read, float now,
                               bool sent_on_screen = true);

// Reads the session once, and runs the move check on this pass's reading of the character's window.
void session_step(AppState& app, const RootInput& raw);
// Where the character's window does not move, the character is kept at the place it stays.
void keep_character_in_place(AppState& app);

}  // namespace zeppik
