#include "src/tools/tools_commands.h"

namespace zeppik::tools {

// Filled by the lookout tool's lookout_request.
void lookout(const chat::cmd::Lookout&) {}

// Filled by the lookout (lookout_command).
void lookout_command() {}

}  // namespace zeppik::tools
