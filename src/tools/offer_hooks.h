#pragma once
// Whether the desktop tools that the character's offers of help lead to can do their work in this build: the
// Downloads tidy-up and the screenshot gadget. An offer is made only for work that can be done.
namespace zeppik::tools {

bool downloads_tidy_ready();
bool screenshot_ready();

}  // namespace zeppik::tools
