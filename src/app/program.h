#pragma once
// Program start: the crash hook, the single-instance lock, the root window and the shell.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/app/instance_lock.h"

namespace zeppik {

class Platform;        // platform/platform.h
struct NativeOptions;  // shell/shell.h

inline constexpr const char* kAlreadyOpenTitle = "Zeppik is already open";
inline constexpr const char* kAlreadyOpenMessage =
    "Only one Zeppik runs at a time, so they never write over each other's tasks and notes. Click Zeppik on your "
    "desktop, or Zeppik's icon in the system tray.";

// The lock at zeppik.lock in the data folder (runs without a lock when there is no data folder).
LockOutcome take_instance_lock(Platform& platform);
// Brings the running copy to the front (when its pid is known) and shows the alert until it is dismissed or
// gives up after 20 s.
void alert_already_open(Platform& platform, std::optional<int32_t> pid);
// The shell options of the program: the character's root window and the presentation settings.
NativeOptions root_window_options(Platform& platform);
// What the process runs, given the arguments after the program's name; returns the exit status.
int program_main(const std::vector<std::string>& args);

}  // namespace zeppik
