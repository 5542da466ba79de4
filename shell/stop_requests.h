#pragma once
// Ways the program is told to end from outside its windows: SIGTERM, SIGHUP and SIGINT, and the loss of the X
// display. A signal only raises a flag and wakes the event loop, which then ends through its normal exit (the
// app's on_exit runs and saves). A lost display cannot be waited on: the handler saves at once and ends the
// process.
#include <functional>

namespace zeppik::shell_stop {

// Installs the signal handlers and starts the thread that wakes the event loop. `wake` is called on that thread
// (waking the event wait is safe there). Call once the toolkit is initialised; undone by `uninstall`.
void install(std::function<void()> wake);
void uninstall();
// True once a stop signal arrived.
bool stop_requested();
// The signal that asked for the stop (0 when none).
int stop_signal();

// Called, once, when the X display connection is lost, before the process ends. Installing with an empty
// function removes it.
void on_display_lost(std::function<void()> save);

}  // namespace zeppik::shell_stop
