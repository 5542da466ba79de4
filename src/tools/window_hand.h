#pragma once
// The window hand: the act in which the character arranges the user's windows. Its start plans the request, says
// the opening line and keeps the plan; every frame it walks through the plan's jobs, each one a worker thread with
// a wind-up before it, a sound, a fixed duration and a time limit; the closing line (or the failure) comes when the
// last job is over and every answer is in.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/tools/window_jobs.h"
#include "src/tools/window_plan.h"
#include "src/tools/window_setups.h"

namespace zeppik::tools {

struct WindowHandRun {
  ChannelPtr<JobAnswer> result;  // the current job's answer, while outstanding
  Clock::time_point result_since;  // when the current worker started
  std::vector<WindowJob> jobs;
  std::vector<WindowMove> moves;
  std::optional<ApplyPayload> apply;  // for the first wave job
  std::optional<std::string> label;   // the setup's name on the props
  std::string closing_line;
  std::optional<std::string> first_error;
  bool stopping = false;
  float stop_time = 0;
  std::size_t job_index = 0;
  float job_timer = 0;
  bool job_started = false;
};

// The act's slot.
struct WindowHandState {
  std::optional<WindowRequest> pending;
  std::optional<RememberedTidy> tidy;
  std::optional<WindowHandRun> run;
  bool running() const { return run.has_value(); }
};

// What the hand needs of the program, handed in by the caller: its readings, and what it does for the hand.
class HandHost {
 public:
  HandHost(std::shared_ptr<Platform> platform, const WindowList& windows, const std::vector<ScreenRect>& displays,
           std::vector<WindowSetup>& setups, float clock, float character_x, float character_y, float& facing)
      : platform(std::move(platform)), windows(windows), displays(displays), setups(setups), clock(clock),
        character_x(character_x), character_y(character_y), facing(facing) {}
  virtual ~HandHost() = default;
  std::shared_ptr<Platform> platform;
  const WindowList& windows;
  const std::vector<ScreenRect>& displays;
  std::vector<WindowSetup>& setups;
  float clock = 0;
  float character_x = 0, character_y = 0;
  float& facing;
  virtual void say(const std::string& line) = 0;
  virtual void effect(std::string_view sound, float volume) = 0;
  virtual void save_state() = 0;                 // memory.txt, at once
  virtual void smile(float until) = 0;           // the face's happy hold
  virtual void accessibility_hint(float until) = 0;
};

struct JobTiming {
  float wind_up = 0, duration = 0;
  const char* sound = nullptr;
  float volume = 0;
  const char* opening = "";
};
JobTiming job_timing(const WindowJob& j);
// A worker that has not answered within this many seconds (of the steady clock) has failed ("timed out").
float job_time_limit(const WindowJob& j);

// The lines of the entry and the start.
inline constexpr const char* kHandsFullLine = "One thing at a time, I've only got two hands!";
inline constexpr const char* kTiedUpLine = "Give me a sec, I'm a bit tied up!";
inline constexpr const char* kNoBudgeLine = "Hmm, that one wouldn't budge.";
// The planned window went, or another program has its place now: it is left alone.
inline constexpr const char* kNeedPermissionLine =
    "I need permission to move your windows. Linux didn't let me: check that a window manager is running.";

// Plans the pending request for a start (nothing changes).
PlanAnswer plan_hand_request(const HandHost& h, const WindowHandState& s, const WindowRequest& r);
// A plan accepted: the opening line, the setup stored (save) or prepared (apply), the remembered tidy, and a fresh
// run.
void begin_hand_run(WindowHandState& s, HandHost& h, const WindowRequest& r, WindowPlan plan);
// The per-frame step while the act holds the character.
void drive_window_hand(WindowHandRun& run, HandHost& h, float dt);
// The tick of every frame: a run that has been stopping for 0.5 s becomes idle.
void drop_window_hand_state(WindowHandState& s, float clock);
// Stop: the run goes on stopping; a worker still running is let go.
void stop_window_hand(WindowHandState& s, float clock);
// The job the props and the pose are about, with its timer; nothing when idle or done.
struct CurrentHandJob {
  const WindowJob* job = nullptr;
  float t = 0;
  const std::optional<std::string>* label = nullptr;
};
CurrentHandJob current_hand_job(const WindowHandState& s);

}  // namespace zeppik::tools
