#pragma once
// What the lasso keeps between frames: the throw in flight and the hunt for a desktop icon.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/tools/window_job_answers.h"

namespace zeppik::tools {

enum class LassoKind : uint8_t { window = 0, icon = 1 };

// The lasso in flight.
struct LassoRecord {
  ChannelPtr<JobAnswer> job;  // the move; none once it answered
  float job_limit = 0;        // run clock after which an unanswered move counts as timed out
  bool answered = false;
  std::optional<std::string> error;  // the move's error text
  LassoKind kind = LassoKind::window;
  Vec2 drop{};          // where the icon is dropped
  std::string target;   // the window's owner name or the icon's name
  Vec2 target_point{};  // window: its near edge x and the grab height; icon: its place
  float pull = 0;       // window: how far it is pulled along x
  float throw_time = 0;
  float direction = 1;  // +1 when the target lies right of the hand
};

// The hunt for a desktop icon: waiting for the list of icons.
struct IconHunt {
  ChannelPtr<Result<DesktopIconList>> icons;
  std::optional<std::string> word;  // the icon name asked for
  float started = 0;
  bool icons_asked = false;  // the user asked for an icon in particular
  bool asked = false;        // the user asked for a lasso at all
};

// Everything the lasso keeps between frames.
struct LassoState {
  std::optional<LassoRecord> lasso;
  std::optional<IconHunt> hunt;
  float last_lasso_time = 0;
  float next_check = 0;
  bool busy() const { return lasso.has_value() || hunt.has_value(); }
};

}  // namespace zeppik::tools
