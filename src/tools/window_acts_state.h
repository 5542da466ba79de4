#pragma once
// What the window acts keep between frames: the worker jobs under way and the window each act holds.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/tools/window_job_answers.h"

namespace zeppik::tools {

using ListJob = ChannelPtr<WindowListResult>;
using MoveJob = ChannelPtr<Result<WindowInfo>>;

struct LiftedWindow {
  WindowInfo window;
  MoveJob move;
  float move_since = 0;
  float deadline = 0;
  uint8_t stage = 0;  // 0 walking, 1 lifted, 2 holding, 3 all the way up
  float since = 0;    // run clock when the walk began
};
struct PeekJob {
  uint8_t phase = 1;  // 1 waiting for the list, 3 walking, 4 peeking
  ListJob list;
  float since = 0;
  std::string app;
  std::string owner;
  float target_x = 0;
};
struct ClimbRecord {
  WindowInfo window;
  float side = 1;  // +1 climbs the left side, -1 the right
  float height = 0;
  uint8_t stage = 0;  // 0 walking, 1 climbing, 2 on top, 3 resting
  float since = 0;    // run clock when the walk began
  bool listed = false;  // the desktop's window list has shown the window since
};
struct HopRoute {
  std::vector<WindowInfo> route;
  std::size_t next = 0, landed = 0;
};
struct PushJob {
  uint8_t phase = 3;  // 3 waiting for the list, 4 walking, 5 waiting to push, 6 pushing, 7 stuck
  ListJob list;
  ChannelPtr<JobAnswer> slide;
  std::string app;
  WindowInfo window;
  float direction = 1, room = 0, angle = 0, reach = 0;
  float start = 0;        // run clock of the start (phase 3) or of the walk (phase 4)
  float push_start_x = 0; // the centre line when the push began
  bool moved = false;
};
struct DockFetch {
  std::string app;
  ChannelPtr<Result<void>> open;
  float since = 0;
};

// Everything the window acts keep between frames.
// A name two programs answered equally, left for the app to ask about: which act, the name, the windows listed.
struct WhichWindowAsk {
  enum class Act : uint8_t { lift, push } act = Act::lift;
  std::string name;
  WindowList windows;
};

struct WindowActsState {
  std::optional<WhichWindowAsk> ask;
  std::optional<std::pair<std::string, ListJob>> lift_job;
  float lift_job_since = 0;
  std::optional<LiftedWindow> lifted;
  bool up_request = false;
  std::optional<PeekJob> peek;
  std::optional<std::pair<std::string, ListJob>> climb_job;
  float climb_job_since = 0;
  std::optional<ClimbRecord> climb;
  std::optional<ListJob> hop_job;
  float hop_job_since = 0;
  std::optional<HopRoute> hop;
  std::optional<PushJob> push;
  std::optional<ChannelPtr<PushResult>> kick;
  float kick_since = 0;
  std::optional<DockFetch> fetch;
  float accessibility_hint_until = 0;
  bool any() const { return lift_job || lifted || peek || climb_job || climb || hop_job || hop || push || kick || fetch; }
  // A worker still lists the windows for a lift, peek, climb or hop tour, or an application is being fetched.
  bool job_pending() const { return lift_job || (peek && peek->phase == 1) || climb_job || hop_job || fetch; }
};

}  // namespace zeppik::tools
