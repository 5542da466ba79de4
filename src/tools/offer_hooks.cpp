#include "src/tools/offer_hooks.h"

namespace zeppik::tools {

// Filled by the Downloads tidy-up.
bool downloads_tidy_ready() { return false; }

// Filled by the gadgets command's screenshot.
bool screenshot_ready() { return false; }

}  // namespace zeppik::tools
