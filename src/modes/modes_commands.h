#pragma once
// The executor's calls into the modes (Companion, Work, Play).
#include "src/chat/command.h"

namespace zeppik::modes {

// Switches the mode (not by the schedule) and says the mode's line.
void set_mode(const chat::cmd::SetMode& c);
// Says "{name} mode: {description}" for the current mode.
void describe_mode(const chat::cmd::DescribeMode& c);
// Quiet for a meeting: the switch to Work mode; back from a meeting in Work mode: the switch to Companion mode.
void switch_mode_for_meeting(const chat::cmd::SetQuietMode& c);

}  // namespace zeppik::modes
