/*
 * Connects the day's helpers to the running program. Calls into the helpers go through a DayCall,
 * which builds their context from the app state, lets one function work on it, and carries the
 * calendar meeting flag in at the start and out at the end. Readings of the calendar, a folder or
 * the machine's health run as background jobs, whose answers come back over one-place channels, so
 * the interface pass does not wait for them. The start-of-day step paces itself by times stored in
 * the day's state and compared with the life clock.
 */
#include "src/app/day_pass.h"
#include "src/app/day_ops.h"

#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/job_runner.h"
#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/app/executor_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/web_calls_ops.h"
#include "src/chat/dates.h"
#include "src/companions/companions.h"
#include "src/life/life.h"
#include "src/memory/helpers.h"
#include "src/tasks/day/calendar.h"
#include "src/tasks/day/meeting_link.h"
#include "src/tasks/day/talks.h"
#include "src/tasks/day/tick.h"
#include "src/tasks/day/watchers.h"
#include "src/app/weather_ops.h"
#include "src/app/signboard_state.h"
#include "src/games/games_state.h"
#include "src/modes/state.h"
#include "src/tools/window_acts.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"
#include "src/tasks/tasks_commands.h"

namespace zeppik {

namespace {

// A reading on its own thread: the job's one answer goes over its channel (a dropped receiver drops it).
template <typename T, typename Job>
ChannelPtr<T> start_reading(Job job) {
  // One place is enough, because the job sends a single answer. The job holds its own reference to
  // the channel, so the channel outlives a caller that drops its end early.
  auto ch = make_channel<T>(1);
  try {
    // The lambda is mutable so that a job whose call operator changes its own captures can still
    // be run.
    program_jobs().start([ch, job = std::move(job)]() mutable { ch->send(job()); });
  } catch (const std::system_error&) {
    // Callers must expect a null channel: it means that no reading is under way, not that an empty
    // answer came.
    return nullptr;  // no thread: the reading is tried again at its next time
  }
  return ch;
}

}  // namespace

// ---- the environment ----

std::optional<double> AppDayEnv::idle_seconds() {
  // Without a platform there is no measured idle time, and nothing is returned instead of zero,
  // which would read as a user active right now. The value is the one the life pass took, not a
  // fresh query.
  if (!app_.platform) return std::nullopt;
  return app_.life_pass.life_in.user_idle;
}

// One running focus session, meeting, unanswered chat message, open question or act is enough to
// make this false. Both meeting signs are checked, as a meeting app and a calendar meeting can
// occur separately.
bool AppDayEnv::stage_is_clear() {
  const chat::ChatState& chat = app_.chat_side->engine.chat;
  return !app_.tasks.focus_session && !app_.modes->meeting_app && !app_.day->in_calendar_meeting &&
         !chat.pending_reply && !chat.question && !any_act_running(app_);
}

// At the desk the character may ask at once, even while its last line is still being spoken.
// Elsewhere it must be free and the clock must have reached the end of its talking time.
bool AppDayEnv::free_to_ask() {
  if (motion_is(app_.life.m, MotionState::at_desk)) return true;
  return is_character_free(app_) && app_.life.m.clock >= app_.say.talking_until;
}

bool AppDayEnv::focus_time_runs() { return app_.tasks.focus_session.has_value() || work_timer_running(app_); }

bool AppDayEnv::perch_on_window_in_use() {
  LifeCall run(app_);
  return life::start_window_perch(run.c);
}

void AppDayEnv::leave_desk() { leave_desk_for_request(app_); }

void AppDayEnv::show_wrap_up_sign() { app_.signboard->wrap_up_sign = true; }

// The horizon is worked out here, on the calling thread, so the job needs nothing from the app
// state. It captures the platform, the ask flag and the horizon by value.
ChannelPtr<day::CalendarAnswer> AppDayEnv::start_calendar_read(bool ask) {
  if (!app_.platform) return nullptr;
  const FixedWallClock clock(pass_wall_seconds(app_));
  const int64_t horizon = day::calendar_horizon(clock);
  return start_reading<day::CalendarAnswer>([p = app_.platform, ask, horizon] {
    // A failed reading still sends an answer, carrying the error and whether the calendar is
    // unavailable, so the receiver can tell a failure from a calendar without events.
    Result<std::string> out = p->calendar_reading(ask, horizon);
    if (out.ok()) return day::parse_calendar_output(*out);
    day::CalendarAnswer a;
    a.error = out.error();
    a.not_available = out.not_available();
    return a;
  });
}

// The kept value has three states: unset means not looked up yet, an empty path means looked up
// without result, and anything else is the folder. Keeping the empty path too avoids repeating a
// lookup that found nothing.
std::optional<std::filesystem::path> AppDayEnv::downloads_folder() {
  if (!app_.platform) return std::nullopt;
  // Found once (the desktop's user folders are read on first use), then kept.
  if (!app_.day->downloads_folder) app_.day->downloads_folder = app_.platform->folders().downloads;
  if (app_.day->downloads_folder->empty()) return std::nullopt;
  return app_.day->downloads_folder;
}

ChannelPtr<std::optional<day::FolderReading>> AppDayEnv::start_folder_read(const std::filesystem::path& folder) {
  // The folder is captured as a copy, because the caller's reference may be gone by the time the
  // job runs.
  return start_reading<std::optional<day::FolderReading>>([folder] { return day::scan_folder_sizes(folder); });
}

ChannelPtr<day::HealthSample> AppDayEnv::start_health_sample() {
  if (!app_.platform) return nullptr;
  // The two texts are read independently: if the disk query fails, the memory text is still filled
  // in, and the failed field keeps its initial value.
  return start_reading<day::HealthSample>([p = app_.platform] {
    day::HealthSample s;
    if (auto disk = p->disk_usage_text(); disk.ok()) s.disk = *disk;
    if (auto memory = p->memory_free_text(); memory.ok()) s.memory = *memory;
    return s;
  });
}

std::optional<BatteryState> AppDayEnv::battery() { return app_.frame.battery; }

bool AppDayEnv::open_target(const std::string& target) {
  return app_.platform && app_.platform->open_path_or_url(target).ok();
}

// The context d is built last, since it refers to the chat context and to env; the member order in
// the struct guarantees this. Clearing the day's flag here keeps the destructor from writing a
// meeting back that was ended between two calls.
DayCall::DayCall(AppState& a) : app(a), chat(a), env(a), d{chat.cx, *a.day, env} {
  // The meeting flag may have been cleared elsewhere ("I'm talking again").
  if (!app.tasks.calendar_meeting) app.day->in_calendar_meeting = false;
}

// Publishes what the helper decided about the meeting, for readers such as the yawn check that
// look at the task state and not at the day's.
DayCall::~DayCall() { app.tasks.calendar_meeting = app.day->in_calendar_meeting; }

// ---- the chat's answers that the day's helpers keep ----

std::string AppChatHost::add_mood_entry(std::uint8_t mood) {
  DayCall call(app_);
  return day::add_mood_entry(call.d, mood);
}

void AppChatHost::add_journal_entry(std::string_view text) {
  DayCall call(app_);
  day::add_journal_entry(call.d, std::string(text));
}

// Accepts two argument shapes, "-R" with a path or a single meeting link, and returns false for
// anything else without opening it.
bool AppChatHost::open_with_system(const std::vector<std::string>& args) {
  if (!app_.platform || args.empty()) return false;
  if (args.size() == 2 && args[0] == "-R") {
    // Revealing: the file manager opens the folder that holds the file (or the folder itself).
    std::filesystem::path target(args[1]);
    if (!target.is_absolute()) return false;
    std::error_code ec;
    // The error code overload does not throw. A path that is missing or unreadable counts as no
    // directory, so its parent is opened: "/home/a/note.txt" leads to "/home/a".
    if (!std::filesystem::is_directory(target, ec)) target = target.parent_path();
    return app_.platform->open_path_or_url(target.native()).ok();
  }
  // A link: only a checked meeting link, as the opener's one argument.
  if (args.size() != 1 || !day::is_meeting_link(args[0])) return false;
  return app_.platform->open_path_or_url(args[0]).ok();
}

// ---- the pass ----

void run_helper_tick(AppState& app, float dt) {
  DayCall call(app);
  // The web calls run as a callback from inside the tick, so the tick decides their place in the
  // order, and the day's context is still alive while they run.
  day::run_helper_tick(call.d, dt, [&app] { web_calls_step(app); });
}

void start_of_day_step(AppState& app) {
  day::DayState& s = *app.day;
  const float now = app.life.m.clock;
  // One fixed clock serves the greeting, the night moment and the weather, so all three judge the
  // same instant.
  const FixedWallClock clock(pass_wall_seconds(app));
  // The greeting holds off until the life clock has passed 1.5 seconds, and is asked for again on
  // later passes as long as day_started stays false.
  if (!s.day_started && now > 1.5f) {
    if (std::optional<day::DayGreeting> g = day::start_of_day(s, app.block, clock)) {
      for (const std::string& line : g->lines) say_line_str(app, line);
      if (g->stretch)
        app.chat_side->engine.reminders.follow_up_activities = {
            chat::FollowUp{static_cast<std::uint8_t>(life::stretch), 0}};
    }
  }
  const bool meeting = app.modes->meeting_app || app.tasks.calendar_meeting;
  // These reasons for quiet hold back both the yawn and the weather; the occupied test below
  // concerns the yawn alone.
  const bool held_back = work_timer_running(app) || app.block.mode == AppMode::Work || meeting ||
                         app.tasks.focus_session.has_value() || !is_lively(app);
  // The yawn waits while a window job or play holds the character: a sport's walk to its spot is idle motion too,
  // and a stretch then would end the sport unannounced.
  const bool occupied = app.window_acts->job_pending() || companions::holds_character(app.companions) ||
                        app.games->sport || app.games->game || any_act_running(app);
  if (now > s.next_yawn_check && motion_is(app.life.m, MotionState::idle) && !held_back && !occupied) {
    // The next check comes 240 seconds plus a random share of another 240 later; a draw of 0.5
    // gives 360. While the character is busy the time is not moved, so an overdue check happens on
    // the first free pass.
    s.next_yawn_check = now + 240 + 240 * app.rng.next_unit();
    const std::uint32_t t = chat::local_now(clock).time.seconds;
    // A random number is drawn before 05:00, that is below 18000 seconds of the day. Later hours
    // pass a fixed 1.0.
    const float u = t < 5 * 3600 ? app.rng.next_unit() : 1.0f;
    if (std::optional<day::NightMoment> m = day::night_moment(t, u)) {
      say_casually(app, m->line);
      LifeCall run(app);
      life::start_motion_activity(run.c, m->activity, 0);
    }
  }
  if (now > s.next_weather_check) {
    // The time moves on before the quiet test, so a weather check that falls into a meeting or
    // work is skipped for 600 seconds instead of being made up right afterwards.
    s.next_weather_check = now + 600;
    if (!held_back && !app.block.calm_start)
      if (std::optional<int> effect = pick_seasonal_weather(clock)) start_seasonal_weather(app, static_cast<std::uint8_t>(*effect));
  }
}

void set_calendar_watch_switch(AppState& app, bool on) {
  DayCall call(app);
  day::set_calendar_watch(call.d, on);
}

namespace {

// The day's helpers: each arm over the day's context of this moment.
template <typename Arm>
void run_day_arm(AppState& app, void (*work)(day::Day&, const Arm&), const Arm& a) {
  // The context lasts for this one call, and the meeting flag is written back when it goes out of
  // scope.
  DayCall call(app);
  work(call.d, a);
}

}  // namespace

// The chat's requests carried out here: the day's helpers.
void carry_out(AppState& app, ChatSide&, const chat::cmd::MorningBriefing& a) {
  run_day_arm(app, tasks::morning_briefing, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::WrapUp& a) { run_day_arm(app, tasks::wrap_up, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::OpenMeetingLink& a) {
  run_day_arm(app, tasks::open_meeting_link, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::WatchCalendar& a) {
  run_day_arm(app, tasks::watch_calendar, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::ComingUp& a) { run_day_arm(app, tasks::coming_up, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ScreenTime& a) { run_day_arm(app, tasks::screen_time, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::Stopwatch& a) { run_day_arm(app, tasks::stopwatch, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::LogWater& a) { run_day_arm(app, tasks::log_water, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::WaterCount& a) { run_day_arm(app, tasks::water_count, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::MoodSummary& a) { run_day_arm(app, tasks::mood_summary, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::GratitudeList& a) {
  run_day_arm(app, tasks::gratitude_list, a);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::AddJournalEntry& a) {
  run_day_arm(app, tasks::add_journal_entry, a);
}

}  // namespace zeppik
