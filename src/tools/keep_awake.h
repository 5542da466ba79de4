#pragma once
// The keep-awake child as the run keeps it: systemd-inhibit holding idle and sleep off, and whether the screen
// saver is held off too.
#include "platform/tools.h"

namespace zeppik::tools {

struct KeepAwake {
  RunningToolPtr child;  // none when systemd-inhibit is missing
  bool saver_held = false;
};

}  // namespace zeppik::tools
