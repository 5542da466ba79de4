#pragma once
// What the window jobs send back over their channels.
#include <cstdint>
#include <optional>
#include <string>

namespace zeppik::tools {

// nothing: success; else the error text.
using JobAnswer = std::optional<std::string>;

// The answer of a push or kick at a point (the window push job).
struct PushResult {
  enum Kind : uint8_t { moved = 0, too_big = 1, nothing_there = 2, no_permission = 3, failure = 4 };
  Kind kind = failure;
  std::string text;  // the owner name, or the error text
};

}  // namespace zeppik::tools
