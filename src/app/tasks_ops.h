#pragma once
// What the task side of the chat offers the other passes: the chat entry, and the chat's timers moved over a
// sleep.

namespace zeppik {

struct AppState;

// The wall clock ran on while the run clock stood still (sleep): run-clock deadlines of the live reminders and the
// nudge times move earlier by the gap.
void shift_chat_timers(AppState& app, float gap);

// The chat entry: handles the chat input text as the user's message (the app window's send, voice input). While
// the English dictionaries are being read ahead, the line waits for them (taken from the input at once).
void send_chat_input(AppState& app);

// Seconds the English dictionaries are kept after the last check that used them.
inline constexpr int kEnglishWordsKeptFor = 60;

// Each pass: the English dictionaries read ahead while a line is being typed or spoken or waits for them, the
// lines that waited handled once they are read, and the dictionaries let go (on a worker) when unused for
// kEnglishWordsKeptFor seconds while nothing is being typed, or at once while the app window is closed (nothing can
// be typed then, and they hold megabytes).
void english_words_step(AppState& app);

}  // namespace zeppik
