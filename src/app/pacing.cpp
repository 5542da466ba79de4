/*
 * Decides how long the program waits between frames and measures what the frames cost. The app
 * state is condensed into PacingFacts, which select a repaint interval; pacing_rest shortens it
 * for input, stretches it while the pictures stand still and takes off the time already gone, and
 * pace_frame asks the host for the repaint. The due time is stored as the frame's end, so each
 * wait builds on the one before. start_frame has to run before perf_meter_step, which measures
 * from its mark. The slower readings of reduced motion and the battery are kept up to date here
 * too.
 */
#include "src/app/pacing.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"
#include "platform/window_scan.h"
#include "src/app/chat_side.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

#include "platform/mathx.h"
#include "platform/job_runner.h"
#include "src/life/poses.h"
#include "src/app/weather_ops.h"
#include "src/app/window_levels.h"
#include "src/figure/rest_cycle.h"
#include "src/modes/homes/registry.h"
#include "src/companions/state.h"
#include "src/app/app_window_state.h"
#include "src/desktop/desktop_state.h"
#include "src/games/games_state.h"
#include "src/tools/lasso.h"
#include "src/tools/lookout.h"
#include "src/ui/app_window.h"

namespace zeppik {

namespace {
// Seconds between frames, for 60, 30 and 12 frames a second. As these are intervals, std::min
// picks the faster rate and std::max the slower one.
constexpr float kFast = 1.0f / 60.0f;
constexpr float kMid = 1.0f / 30.0f;
constexpr float kSlow = 1.0f / 12.0f;

// The cinematic activity (kind 33) in one of its fast phases.
bool kind33_fast_phase(const PacingFacts& f) {
  if (f.state != MotionState::activity || f.kind != 33) return false;
  // The limits are seconds on the activity's own timer. by_motion already gives kind 33 the fast
  // rate; a true result here also stops pacing_rest from stretching the wait.
  switch (f.sub_kind) {
    case 1: return f.t >= 0.6f && f.t < 6.0f;
    case 2: return f.t >= 2.45f && f.t < 6.4f;
    case 4: return f.t < 4.6f;
    default: return false;
  }
}

}  // namespace

bool is_fast_gesture(uint8_t gesture) {
  switch (gesture) {
    case life::g_clap:
    case life::g_scared:
    case life::g_excited:
    case life::g_super_happy:
    case life::g_angry:
    case life::g_shiver: return true;
    default: return false;
  }
}

namespace {
// The rate for the character's motion alone, used when nothing livelier is going on. States and
// kinds not listed fall to a quicker rate, so a new one looks smooth before anyone tunes it.
float by_motion(const PacingFacts& f) {
  switch (f.state) {
    case MotionState::activity:
      switch (f.kind) {
        case 0: case 1: case 5: case 6: case 7: case 8: case 17: case 20: case 30:
          return kSlow;
        case 31:
          return f.fast_gesture ? kFast : kMid;
        case 32: case 33:
          return kFast;
        default:
          return kMid;
      }
    case MotionState::holding_up:
      return kSlow;
    case MotionState::lifting:
      return f.leap_height < 20.0f ? kMid : kFast;
    case MotionState::at_dock_icon:
    case MotionState::at_desk:
      return kMid;
    case MotionState::at_home:
      // The first 0.85 seconds at home run fast even when the home counts as at rest.
      if (f.t < 0.85f) return kFast;
      return f.home_at_rest ? kMid : kFast;
    default:
      return kFast;
  }
}
}  // namespace

// True only when nothing on screen needs its own clock, which lets pacing_rest wait for the next
// rest step. A wrong true makes an animation stutter, so every doubtful case returns false.
bool pictures_at_stepped_rest(const AppState& app) {
  if (!app.life_pass.draw_memory.stepped || app.life_pass.hidden) return false;
  // A reply being thought (its dots), a menu, the app window while it does not rest: their own clocks run. A line
  // being said keeps its bubble as long as the character stays put.
  if (app.chat_side && app.chat_side->engine.chat.pending_reply) return false;
  if ((app.app_window->open && !app.app_window->resting) || app.controls.context_menu.open || app.desktop->popup)
    return false;
  // The home beside the character: seated, with nothing of its own under way. Its scene moves on the rest steps.
  std::optional<ViewportId> home_window;
  if (app.home) {
    const homes::HomeState& h = *app.home;
    // Activity in the home counts only while the character is in it; otherwise its window is
    // merely one of those allowed below.
    if (app.life.m.state == MotionState::at_home &&
        (h.activity != homes::kNoActivity || h.stepping_out || h.flood_stage != 0 || app.lasso->lasso))
      return false;
    home_window = viewport_id(homes::home_kind(h.kind).id);
  }
  const ViewportId bubble = viewport_id("bubble");
  const std::optional<ViewportId> app_window =
      app.app_window->open ? std::optional<ViewportId>(ui::app_window_id()) : std::nullopt;
  // This is a list of allowed windows, so a newly added kind of window prevents the stepped rest
  // until it is named here. An empty optional matches no window.
  for (const DeclaredWindow& w : app.levels->declared_windows)
    if (w.id != kRootViewportId && w.id != bubble && w.id != home_window && w.id != app_window) return false;
  return true;
}

PacingFacts gather_pacing_facts(const AppState& app) {
  PacingFacts f;
  f.state = static_cast<MotionState>(app.life.m.state);
  f.kind = app.life.m.kind;
  f.sub_kind = app.life.m.sub;
  f.t = app.life.m.timer;
  const float now = app.life.m.clock;
  // Both times are on the life clock, so a smile set to end four seconds ahead keeps the fast rate
  // for those four seconds.
  f.face_timer_running = now < app.life.m.smile_until || now < app.life.m.alarmed_until;
  // Petting hearts still rising.
  f.hearts_on_screen = std::any_of(app.life.particles.begin(), app.life.particles.end(), [now](const auto& p) {
    return p.kind == 0 && now < p.start + p.life;
  });
  if (f.state == MotionState::activity && f.kind == life::act_gesture) f.fast_gesture = is_fast_gesture(f.sub_kind);
  // The height is read from the shared slot only while lifting; in other states the field keeps
  // its default.
  if (f.state == MotionState::lifting) f.leap_height = app.life.m.f[0];
  f.home_at_rest = !app.life_pass.life_in.home_stepping;
  f.clock = app.life.m.clock;
  f.stepped_rest = pictures_at_stepped_rest(app);
  f.battery_saver = app.block.battery_saver;
  // Until a battery reading has come this is false, so the battery saver slows nothing down.
  f.on_battery = app.frame.battery && !app.frame.battery->on_mains;
  f.game_running = app.games->game.has_value();
  f.sport_exists = app.games->sport.has_value();
  f.lasso_or_lookout = app.lookout->run.has_value();
  // The acts, visitors, pets and weather join here as they come to the app state.
  f.weather_animating = weather_on_screen(app);
  f.lasso_or_lookout = app.lasso->lasso.has_value();
  f.bandit_chase_active = app.life_pass.life_in.bandit_chase;
  const companions::CompanionsState& cs = app.companions;
  f.ball_out = cs.ball.has_value();
  f.pet_lively = cs.pet && (cs.pet->trick != companions::kNoTrick || cs.pet->goal != companions::kNoGoal ||
                            cs.pet->reaction != 0 || now < cs.pet->line_until);
  f.friend_lively = cs.friend_max && (cs.friend_max->phase != companions::FriendPhase::copying &&
                                          cs.friend_max->phase != companions::FriendPhase::smell ||
                                      now < cs.friend_max->line_until);
  return f;
}

bool is_anything_animating(const PacingFacts& f) {
  return f.weather_animating || f.visitor_around || f.sport_exists || f.dock_prank_icon_flying ||
         f.lasso_or_lookout || kind33_fast_phase(f);
}

// The lively facts come first and win over the motion rate; the two adjustments at the end then
// apply to whichever rate was chosen.
float repaint_interval_seconds(const PacingFacts& f) {
  float b;
  if (f.ball_out || f.game_running || f.bandit_chase_active || f.hearts_on_screen || f.visitor_around ||
      f.sport_exists || f.dock_prank_icon_flying || f.lasso_or_lookout) {
    b = kFast;
  } else if (kind33_fast_phase(f)) {
    b = kFast;
  } else if (f.pet_lively || f.friend_lively || f.face_timer_running) {
    b = kFast;
  } else {
    b = by_motion(f);
  }
  // Weather behind a character holding still lifts 12 frames a second to 30, while a rate of 60
  // stays as it is.
  if (is_anything_animating(f)) b = std::min(b, kMid);
  // The saver comes last so that it also holds back lively scenes: 60 frames a second becomes 30,
  // and 12 stays 12.
  if (f.battery_saver && f.on_battery) b = std::max(b, kMid);
  return b;
}

std::chrono::nanoseconds seconds_to_duration(float seconds) {
  // Scaled as a double, since a float carries only about seven digits and nanosecond counts need
  // more.
  return std::chrono::nanoseconds(sat_cast<int64_t>(std::round(static_cast<double>(seconds) * 1e9)));
}

std::chrono::nanoseconds repaint_interval(const PacingFacts& f) { return seconds_to_duration(repaint_interval_seconds(f)); }

std::chrono::nanoseconds pacing_rest(AppState& app, uint32_t events, MonoTime now) {
  bool app_input = false;
  // The app window's input flag is used up only in a pass without root events. With root events
  // the input interval applies anyway, and the flag stays for a later pass.
  if (events == 0) {
    app_input = app.app_window->had_input;
    app.app_window->had_input = false;
  }
  // Before the first frame has ended there is nothing to measure from, so the next one comes at
  // once.
  if (!app.frame.frame_end) return std::chrono::nanoseconds{0};
  const PacingFacts facts = gather_pacing_facts(app);
  auto i = repaint_interval(facts);
  if (events > 0 || app_input) i = std::min(i, kInputInterval);
  else if (facts.stepped_rest && !is_anything_animating(facts)) {
    // The stretch only ever lengthens the wait, so a rest step about to begin does not bring the
    // frame forward.
    i = std::max(i, until_next_rest_step(facts.clock));
    // A resting app window's own next frame (its cursor's blink) comes no later for it.
    if (app.app_window->open && app.app_window->resting)
      i = std::min(i, std::max(seconds_to_duration(static_cast<float>(app.app_window->frame_due_in)), kInputInterval));
  }
  // frame_end is the time the last frame was due, so this is how late the pass came. With a 33 ms
  // interval, a pass 4 ms late waits 29 ms and the rhythm does not drift.
  auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - *app.frame.frame_end);
  // A pass that came early (input ended the wait) waits no longer than the interval after it.
  auto rest = std::min(i - since, i);
  return rest.count() > 0 ? rest : std::chrono::nanoseconds{0};
}

std::chrono::nanoseconds until_next_rest_step(float clock) {
  // A clock that is not finite has no next step, so no time is added.
  if (!std::isfinite(clock)) return std::chrono::nanoseconds{0};
  // The step as the pictures count it.
  const double step = figure::kRestStep;
  const double next = (figure::rest_step_index(clock) + 1) * step;
  // Two milliseconds past the step's start, and never past the longest logic step, so the next pass's clock is in
  // the new step.
  const double wait = std::min(next - static_cast<double>(clock) + 0.002, step);
  return std::chrono::nanoseconds(static_cast<int64_t>(std::max(wait, 0.0) * 1e9));
}

// Stores the due time and not the present one; pacing_rest relies on this to make up for late
// passes.
void finish_pacing(AppState& app, MonoTime due) { app.frame.frame_end = due; }

std::optional<std::string> perf_meter_tick(PerfMeter& m, float w, float dt) {
  float ms = 1000.0f * w;
  // The first frame sets the average, so it does not have to climb from zero. After that a 20 ms
  // frame moves an average of 10 ms to 10.5 ms.
  m.work_ema = m.frames == 0 ? ms : 0.05f * ms + 0.95f * m.work_ema;
  m.frames += 1;
  m.worst = std::max(m.worst, ms);
  m.window_time += dt;
  m.long_time += dt;
  m.work_total += w;
  m.window_frames += 1;
  std::optional<std::string> line;
  if (m.window_time >= 5.0f) {
    if (m.enabled) {
      float n = static_cast<float>(std::max<uint32_t>(m.window_frames, 1));
      float fps = static_cast<float>(m.window_frames) / m.window_time;
      // Measured over the long window, not the five seconds: 0.9 seconds of work in 30 gives 3
      // percent.
      float share = m.long_time > 0 ? 100.0f * m.work_total / m.long_time : 0.0f;
      auto sec = [&](int i) { return 1000.0f * m.section_time[static_cast<std::size_t>(i)] / n; };
      char buf[512];
      std::snprintf(buf, sizeof(buf),
                    "fps=%.0f work=%.2fms worst=%.1fms share=%.1f%%  [setup %.2f updates %.2f step %.2f draw %.2f "
                    "bubble/chat %.2f windows %.2f ms, bubble on %.0f%% of frames]\n",
                    fps, m.work_ema, m.worst, share, sec(PerfMeter::Setup), sec(PerfMeter::Updates),
                    sec(PerfMeter::Step), sec(PerfMeter::Draw), sec(PerfMeter::BubbleChat), sec(PerfMeter::Windows),
                    100.0f * static_cast<float>(m.bubble_frames) / n);
      line = std::string(buf);
      m.section_time.fill(0);
      m.bubble_frames = 0;
    }
    m.window_frames = 0;
    m.last_worst = m.worst;
    m.worst = 0;
    m.window_time = 0;
  }
  // Halving both sums leaves the share unchanged but makes older work count for less and less, so
  // the figure follows recent load.
  if (m.long_time > 30.0f) {
    m.long_time *= 0.5f;
    m.work_total *= 0.5f;
  }
  return line;
}

bool reduce_motion_due(const AppState& app) { return app.life.m.clock - app.life_pass.reduce_motion_read_at > 5.0f; }

// A long stall, such as the computer sleeping, counts as a tenth of a second, and a zero step
// cannot occur.
float clamped_frame_time(float dt) { return clamp_safe(dt, 0.001f, 0.1f); }

void start_frame(AppState& app, MonoTime now) { app.frame.frame_start = now; }

// Ending the running section first keeps sections from overlapping, so no time is counted twice.
void SectionTimer::begin(PerfMeter::Section s) {
  end();
  current_ = s;
  mark_ = host_.now();
}

void SectionTimer::end() {
  if (!current_) return;
  MonoTime now = host_.now();
  // Added and not assigned, because a section may be entered several times before the meter clears
  // its sums.
  meter_.section_time[*current_] += std::chrono::duration<float>(now - mark_).count();
  current_.reset();
}

void refresh_reduce_motion(AppState& app) {
  if (!reduce_motion_due(app)) return;
  // The time is noted even without a platform, so the setting is asked for at most once in five
  // seconds.
  app.life_pass.reduce_motion_read_at = app.life.m.clock;
  if (app.platform) app.life_pass.reduce_motion = app.platform->reduce_motion();
}

void keep_frame_time(AppState& app, float dt) { app.frame.last_frame_time = clamped_frame_time(dt); }

void perf_meter_step(AppState& app, PassHost& host) {
  float w = std::chrono::duration<float>(host.now() - app.frame.frame_start).count();
  if (app.say.bubble_line && app.life.m.clock < app.say.bubble_until) app.frame.perf.bubble_frames += 1;
  if (auto line = perf_meter_tick(app.frame.perf, w, app.controls.input.dt)) host.print_error_line(*line);
}

void pace_frame(AppState& app, PassHost& host) {
  // One reading of the time serves both the rest and the due time, so they cannot disagree.
  const MonoTime now = host.now();
  const MonoTime due = now + pacing_rest(app, app.frame.root_input_events, now);
  finish_pacing(app, due);
  host.request_repaint_at(due);
}

void battery_reading_step(AppState& app, float dt) {
  FrameRecord& f = app.frame;
  if (f.battery_reading) {
    // The outer optional tells whether the job has answered, the inner one whether it had a
    // battery state to give. Without an answer the frame goes on and the old reading stays.
    if (std::optional<std::optional<BatteryState>> answer = f.battery_reading->try_recv()) {
      f.battery = *answer;
      f.battery_reading.reset();
    }
  }
  f.battery_countdown -= dt;
  // Only one reading runs at a time. The countdown keeps falling meanwhile, so one that outlasts
  // the period is followed by the next as soon as its answer is taken.
  if (f.battery_countdown > 0 || f.battery_reading || !app.platform) return;
  f.battery_countdown = kBatteryEvery;
  auto channel = make_channel<std::optional<BatteryState>>(1);
  std::shared_ptr<Platform> platform = app.platform;
  try {
    program_jobs().start([platform, channel] { battery_job(*platform, channel); });
  } catch (const std::system_error&) {
    return;  // no thread now: the last reading stays, and the next one is tried in a minute
  }
  // Kept only once the job has started; a channel that no job will answer would block all further
  // readings.
  f.battery_reading = std::move(channel);
}

}  // namespace zeppik
