#include "src/modes/modes_commands.h"

namespace zeppik::modes {

// Filled by the modes' switch_mode and its lines.
void set_mode(const chat::cmd::SetMode&) {}
// Filled by the modes' names and descriptions.
void describe_mode(const chat::cmd::DescribeMode&) {}
// Filled by the modes' switch_mode (Work when quiet, Companion when back from a meeting in Work mode).
void switch_mode_for_meeting(const chat::cmd::SetQuietMode&) {}

}  // namespace zeppik::modes
