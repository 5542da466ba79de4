#pragma once
// Frame pacing: the pause each pass needs for what the character is doing, the wait that keeps it, and the
// performance line of ZEPPIK_PERF.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/channel.h"
#include "platform/platform.h"
#include "src/app/frame_input.h"
#include "src/life/life.h"
#include "src/app/frame_record.h"

namespace zeppik {

struct AppState;
class PassHost;
using life::MotionState;

// What pacing looks at, gathered from the app state each pass.
struct PacingFacts {
  // Things that need the full rate.
  bool ball_out = false;
  bool game_running = false;
  bool bandit_chase_active = false;  // act slot 3 holds a state that is not its idle one
  bool hearts_on_screen = false;
  bool visitor_around = false;
  bool sport_exists = false;
  bool dock_prank_icon_flying = false;  // phase 2 or later
  bool lasso_or_lookout = false;
  bool pet_lively = false;     // pet out with an action, in mode 0 or 3, or with a live bubble
  bool friend_lively = false;  // friend out in mode 0, 2 or 4, or with a live bubble
  bool face_timer_running = false;  // before the smile or the alarmed face ends
  // The motion.
  MotionState state = MotionState::idle;
  uint8_t kind = 0, sub_kind = 0;
  float t = 0;
  bool fast_gesture = false;   // gesture activity: clap, scared, excited, super happy, angry, shiver
  float leap_height = 0;       // Lifting
  bool home_at_rest = false;   // the home record in its state 0
  // Weather: the effect flag, live particles, flakes or snow cover, or an effect still animating.
  bool weather_animating = false;
  // Every picture on screen moves only from rest step to rest step (the character sitting, asleep or seated at
  // home, the home's scene and a line's bubble beside it, and no other window): nothing shown changes before the
  // clock's next rest step.
  bool stepped_rest = false;
  float clock = 0;  // the motion clock
  // Power.
  bool battery_saver = false;
  bool on_battery = false;  // a battery that is not charging
};

PacingFacts gather_pacing_facts(const AppState& app);
// The gestures that need the full rate: clap, scared, excited, super happy, angry and shiver.
bool is_fast_gesture(uint8_t gesture);

// The battery is read off the interface thread once a minute.
inline constexpr float kBatteryEvery = 60;
// Takes a finished battery reading and starts the next one when the minute is up and none is under way.
void battery_reading_step(AppState& app, float dt);

// Frame start: stamps the start instant the performance meter measures the pass from.
void start_frame(AppState& app, MonoTime now);

// Times the sections of one pass into the performance meter: each begin closes the section before it, end closes
// the last one.
class SectionTimer {
 public:
  SectionTimer(PerfMeter& meter, PassHost& host) : meter_(meter), host_(host) {}
  void begin(PerfMeter::Section s);
  void end();

 private:
  PerfMeter& meter_;
  PassHost& host_;
  std::optional<PerfMeter::Section> current_;
  MonoTime mark_{};
};

bool is_anything_animating(const PacingFacts& f);
// Whether every picture on screen is at a stepped rest (PacingFacts::stepped_rest), from what this pass drew and
// declared.
bool pictures_at_stepped_rest(const AppState& app);
// The base pause in seconds (a 32-bit float, as the rules give it).
float repaint_interval_seconds(const PacingFacts& f);
// The same as a duration: 1/60 s is 16,666,668 ns.
std::chrono::nanoseconds repaint_interval(const PacingFacts& f);
std::chrono::nanoseconds seconds_to_duration(float seconds);

inline constexpr std::chrono::nanoseconds kInputInterval{16666668};

// How long until the motion clock enters its next rest step, with a margin that lands the next pass inside it.
std::chrono::nanoseconds until_next_rest_step(float clock);

// The pacing step. events: input events the root window received this frame. Returns how much of the interval is
// still to come (zero on the first pass, never more than the interval: a pass that input brought early waits no
// longer); while every picture is at a stepped rest the pass waits, past the pacing rate, for the next rest
// step, as nothing shown changes before it; the next pass is due that much after now, and finish_pacing stamps that instant as the frame end.
std::chrono::nanoseconds pacing_rest(AppState& app, uint32_t events, MonoTime now);
void finish_pacing(AppState& app, MonoTime due);

// Accumulates one pass (work seconds w, frame time dt). Every 5 s of frame time returns the performance line
// (with its line break) when the meter is enabled.
std::optional<std::string> perf_meter_tick(PerfMeter& m, float w, float dt);

// Reduce Motion, read again when more than 5 s of run clock passed since the last reading.
bool reduce_motion_due(const AppState& app);
// Reads Reduce Motion again when it is due.
void refresh_reduce_motion(AppState& app);
// The frame time kept for the next pass: dt clamped to [0.001, 0.1].
float clamped_frame_time(float dt);
// Keeps this frame's clamped time for the next pass.
void keep_frame_time(AppState& app, float dt);

// The performance meter's tick for this pass; its line goes to standard error.
void perf_meter_step(AppState& app, PassHost& host);
// Stamps the frame end and asks the shell for the next pass when the interval is out. The shell waits for it on
// its windows' connection and the workers' answers, and runs it at once when input or an answer comes first.
void pace_frame(AppState& app, PassHost& host);

}  // namespace zeppik
