#pragma once
// Small decisions of the app integration, kept apart from the windows so they are tested without a display.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "shell/shell.h"

namespace zeppik {

// Whether the root is to close after a pass: it was asked to close (a close event reached it before the pass)
// and the pass did not send CancelClose to the root. Commands to other viewports never count; a close of another
// viewport's window never closes the program.
bool root_closes_after_pass(bool root_close_asked,
                            const std::vector<std::pair<ViewportId, ViewportCommand>>& pass_commands);

// The auto-save mark moves to `now` when more than `interval_seconds` has passed; nothing is saved (the shell has
// no storage). Returns whether it moved.
bool maybe_autosave(Instant& last_auto_save, Instant now, double interval_seconds);

// Clipboard text as pasted: every carriage-return and line-feed pair becomes a single line feed.
std::string normalize_pasted_text(std::string text);

}  // namespace zeppik
