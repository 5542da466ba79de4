#pragma once
// The lookout: a short scene in which the character looks out over the user's screens, with a flashlight (darkened
// screens, a beam and an animal it finds) or with a telescope or binoculars (strips of the user's windows shown
// magnified in a lens). This holds the record, the plan of a start (beam points, reading strips), the capture job,
// the timelines and the per-frame tick; the app decides when it starts and the drawing lives in lookout_drawing.h.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"

namespace zeppik::tools {

// One reading strip: the screen region captured (left, top, right, bottom in global points) and the two points on
// its middle line between which the lens pans.
struct LookoutTarget {
  std::array<float, 4> region{};
  Vec2 start{}, end{};
  bool operator==(const LookoutTarget&) const = default;
};

// The capture job's one message: a capture or nothing for each region, in order.
using LookoutCaptures = std::vector<std::optional<RegionCapture>>;

struct LookoutState {
  ChannelPtr<LookoutCaptures> capture_job;  // the telescope's and binoculars' capture answer; none once it came
  bool captures_arrived = false;            // the capture job has answered (the lens is drawn only then)
  std::vector<Vec2> beam_points;            // the flashlight's path; empty for the telescope
  std::vector<LookoutTarget> targets;       // the reading strips; empty for the flashlight
  LookoutCaptures captures;                 // one per target, emptied once uploaded
  std::vector<uint64_t> textures;           // one slot per target: the uploaded lens images (0: none)
  float started_at = 0;
  float facing = 1;
  bool telescope = false;  // telescope or binoculars (false: flashlight)
  bool binoculars = false;
  bool line_said = false;
  bool away_from_home = false;
  uint8_t animal = 0;  // 0 jaguar, 1 squirrel, 2 owl, 3 raccoon, 4 fox
};

// What the app keeps of the lookout: the running one, when the last one started and the next at-home check, and
// the lens textures of ended lookouts, let go of by the next overlay paint.
struct LookoutSide {
  std::optional<LookoutState> run;
  float last_lookout_time = -1e9f;
  float next_lookout_check = 0;
  std::vector<uint64_t> retired_textures;
};

// The animals' lines, by animal.
std::string_view lookout_animal_line(uint8_t animal);
// The closing lines of the telescope (binoculars false) or the binoculars, by a roll index 0..2.
std::string_view lookout_reading_line(bool binoculars, uint8_t index);
// The line said when a lookout starts.
std::string_view lookout_start_line(const LookoutState& l);

// The end of the last target's hold for n targets: 1.3 + 4.2 n + 1.2 max(n − 1, 0).
float lookout_hold_end(std::size_t n);
// 11.85 s for the flashlight; the hold end + 1.3 s for the telescope and binoculars.
float lookout_duration(const LookoutState& l);

// The lens point at lookout time t and the target it is over (none while it travels between two strips); no answer
// without targets.
struct LensAt {
  Vec2 point;
  std::optional<std::size_t> target;
  bool operator==(const LensAt&) const = default;
};
std::optional<LensAt> lookout_target_at(const LookoutState& l, float t);

// The flashlight's aim at time t and the beam point's y lowered by up to 400 points after 9.85 s; none without
// beam points.
struct BeamAt {
  Vec2 point;
  float lowered_y = 0;
};
std::optional<BeamAt> flashlight_beam_at(const LookoutState& l, float t);

// With keep set: the given facing. For a telescope lookout with targets, the side of the lens from the character's
// centre line (x + 75) when farther than 24 points, else the lookout's facing; any other lookout: its facing.
std::optional<float> lookout_facing(bool keep, const std::optional<LookoutState>& l, float character_x, float facing,
                                    float now);

// The reading strip of display d: the largest window (front to back, a later one of equal area wins) whose centre
// lies strictly inside d's x range and that is wider than 255 and taller than 212.5 points; else the middle band.
LookoutTarget pick_lookout_target(const WindowList& windows, const ScreenRect& d, bool second_pick);

// A new lookout at the tool point `tool` over the row of displays (left to right), using `roll` for its draws
// (uniform in [0, 1)). The flashlight gets six beam points, the telescope two targets; no capture job yet.
LookoutState plan_lookout(bool telescope, Vec2 tool, const std::vector<ScreenRect>& row, const WindowList& windows,
                          const std::function<float()>& roll);

// Captures each target's region in order (a worker's body).
LookoutCaptures capture_lookout_regions(Platform& p, const std::vector<LookoutTarget>& targets);
// Starts the capture job on its own thread; its one message arrives on the returned channel. When no thread can be
// started the channel answers at once with no capture at all.
ChannelPtr<LookoutCaptures> start_lookout_capture(std::shared_ptr<Platform> p, std::vector<LookoutTarget> targets);

// One frame of a running lookout.
struct LookoutTick {
  bool ended = false;                  // the lookout is over: drop it
  std::optional<std::string_view> line;  // its one line, said this frame
  bool casual = false;                 // the line is a passing remark (else said into the transcript)
  bool startle = false;                // the startled face for 0.8 s
};
// Takes the capture answer when it came (an answer without any image ends the lookout at once), ends it after its
// duration or when the character no longer does it, and says its line once: the flashlight's animal at 7.05 s,
// the reading line from 1 s before the last hold ends. `roll` picks the reading line.
LookoutTick lookout_tick(LookoutState& l, float now, bool still_doing, const std::function<float()>& roll);

}  // namespace zeppik::tools
