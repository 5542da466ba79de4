#pragma once
// curl through the Linux platform's runner (the real tool, for the loopback servers), or through a scripted one.
#include <memory>

#include "fakes/fake_platform.h"
#include "platform/platform.h"
#include "src/web/transport.h"

namespace zeppik::web::testing {

inline std::shared_ptr<Platform> linux_platform() {
  static std::shared_ptr<Platform> p = make_x11_platform();
  return p;
}

inline CurlSettings linux_curl(int max_time_seconds = 20) {
  CurlSettings c;
  c.platform = linux_platform();
  c.max_time_seconds = max_time_seconds;
  return c;
}

}  // namespace zeppik::web::testing
