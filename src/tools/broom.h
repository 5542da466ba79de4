#pragma once
// The broom act's run and drawing: the character sweeps on the floor while the tidy job works on a thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/figure/pose.h"
#include "src/tools/tidy.h"

namespace zeppik::tools {

struct BroomRun {
  ChannelPtr<BroomResult> job_result;
  std::optional<std::string> result_line;
  bool done = false;
  float done_at = 0;
  std::string box_label;
  float elapsed = 0;
  bool job_started = false;
  BroomJob job = BroomJob::tidy_desktop;
};

struct BroomState {
  std::optional<BroomRun> run;
  std::optional<BroomJob> requested;
  bool running() const { return run.has_value(); }
};

std::string broom_opening(BroomJob job);
float broom_sweep_time(BroomJob job);
float broom_result_time(BroomJob job);
float broom_swing(BroomJob job);

// The character's pose: sweeping while the broom works, easing back to standing afterwards; neutral without a run.
figure::Pose broom_pose(const BroomRun* run);

// Starts the job on a thread of its own; the presentation jobs change the desktop's icon setting through the
// platform (ending puts `icons_kept` back).
ChannelPtr<BroomResult> start_broom_job(BroomJob job, TidyPlaces places, std::shared_ptr<Platform> platform,
                                        std::optional<std::string> icons_kept);

// The broom, its bristles and the labelled box; (x, y) the character's window, `origin` the overlay's top-left.
void paint_broom(Painter& p, Vec2 origin, const BroomRun& run, Vec2 character, float facing, float now);

}  // namespace zeppik::tools
