#pragma once
// What the crash log offers the passes: the way out when the program cannot go on.

namespace zeppik {

// Ends the program at once with a message: one crash entry with it, the message on standard error, then abort.
[[noreturn]] void fatal_error(const char* message);

}  // namespace zeppik
