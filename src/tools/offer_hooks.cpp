#include "src/tools/offer_hooks.h"

namespace zeppik::tools {

// The broom sweeps old downloads into "Old Downloads" (and puts them back).
bool downloads_tidy_ready() { return true; }
// The camera saves one picture per display into Pictures.
bool screenshot_ready() { return true; }

}  // namespace zeppik::tools
