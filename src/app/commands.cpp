#include "src/app/commands.h"

#include <string>
#include <utility>
#include <variant>

#include "src/acts/acts_commands.h"
#include "src/app/act_checks.h"
#include "src/app/acts_pass.h"
#include "src/app/app_window_commands.h"
#include "src/app/chat_side.h"
#include "src/app/day_pass.h"
#include "src/app/desktop_pass.h"
#include "src/app/desk_tools_pass.h"
#include "src/app/files_commands.h"
#include "src/app/games_pass.h"
#include "src/app/home_tricks_pass.h"
#include "src/app/moves_commands.h"
#include "src/app/say.h"
#include "src/app/settings_commands.h"
#include "src/app/sharpshooter_pass.h"
#include "src/app/vault_commands.h"
#include "src/app/web_calls_pass.h"
#include "src/app/window_tools_pass.h"
#include "src/chat/dates.h"
#include "src/chat/task_commands.h"
#include "src/chat/time_words.h"
#include "src/app/rides_pass.h"
#include "src/app/modes_pass.h"
#include "src/tasks/tasks_commands.h"
#include "src/app/lookout_pass.h"
#include "src/app/weather_pass.h"

namespace zeppik {

namespace {

namespace cmd = chat::cmd;

bool in_meeting(const AppState& app) { return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b; }

bool work_timer_runs(const ChatSide& side) {
  for (const auto& r : side.engine.reminders.reminders)
    if (r.kind == chat::ReminderKind::Work) return true;
  return false;
}

template <typename... Arms>
bool is_any(const chat::Command& c) {
  return (c.is<Arms>() || ...);
}

// The requests that bring a character at home out first.
bool runs_home_step(const chat::Command& c) {
  return is_any<cmd::Run, cmd::Walk, cmd::Jump, cmd::TurnAround, cmd::StartActivity, cmd::ThrowProp, cmd::GetUp,
                cmd::Stroll, cmd::ChasePointer, cmd::PlayBall, cmd::StopBall, cmd::StopEverything,
                cmd::RandomEvent, cmd::DustPuff, cmd::StartRide, cmd::PlaySport, cmd::PlaySportYourTurn,
                cmd::PlayGame, cmd::DockPrank, cmd::StartAct, cmd::GoToDesk, cmd::PlayQuirk, cmd::PetCommand,
                cmd::FriendCommand, cmd::PlayTagWithFriend, cmd::FlyAcross, cmd::HideAndSeek, cmd::FetchDockApp,
                cmd::PeekWindow, cmd::ClimbWindow, cmd::HopWindows, cmd::PushWindow, cmd::CallApi, cmd::Shoot,
                cmd::SetCloseWeapon, cmd::WindowSetups, cmd::MacJob, cmd::Presentation, cmd::DeskItems,
                cmd::AnswerSaveDialog, cmd::WindowKick, cmd::LiftWindow, cmd::LiftAllTheWay, cmd::StartTour,
                cmd::PlayQuirkAny>(c);
}

// Step 4: every arm names the owner of its work. An arm without an overload here does not compile.
struct CarryOut {
  AppState& app;
  ChatSide& side;

  // The reminder, timer, to-do and note arms: the chat's task operations over the app's context.
  template <typename Arm>
  void task(const Arm& a) {
    ChatCall call(app);
    chat::run_task_command(call.cx, chat::Command(a));
  }

  // The day's helpers: each arm over the day's context of this moment.
  template <typename Arm>
  void day(void (*work)(day::Day&, const Arm&), const Arm& a) {
    DayCall call(app);
    work(call.d, a);
  }

  // Moves, acts and play.
  void operator()(const cmd::Run&) { run_or_walk(app, true); }
  void operator()(const cmd::Walk&) { run_or_walk(app, false); }
  void operator()(const cmd::Jump&) { jump(app); }
  void operator()(const cmd::TurnAround&) { turn_around(app); }
  void operator()(const cmd::StartActivity& a) { start_activity(app, a.kind, a.variant); }
  void operator()(const cmd::HoldProp& a) { hold_prop(app, a.prop, a.extra); }
  void operator()(const cmd::ThrowProp&) { throw_prop(app); }
  void operator()(const cmd::ListHeldProps&) { list_held_props(app); }
  void operator()(const cmd::GetUp&) { get_up(app); }
  void operator()(const cmd::Stroll&) { stroll(app); }
  void operator()(const cmd::ChasePointer&) { chase_pointer(app); }
  void operator()(const cmd::PlayBall&) { play_ball(app); }
  void operator()(const cmd::StopBall&) { stop_ball(app); }
  void operator()(const cmd::StartWeather& a) { start_weather_command(app, a); }
  void operator()(const cmd::StopWeather& a) {
    stop_weather_acts(app);
    stop_weather_command(app, a);
  }
  void operator()(const cmd::StopEverything&) { stop_all_activity(app); }
  void operator()(const cmd::RandomEvent&) {
    cancel_desk_session(app);
    surprise_me(app);
  }
  void operator()(const cmd::DustPuff&) { dust_puff(app); }
  // A ride asked for while the character is busy (falling, held, on its way somewhere) waits at the head of the
  // queue and starts once the character is free; meanwhile nothing of its own choosing takes its place. During a
  // sport, a game or another ride it gets the busy line.
  void operator()(const cmd::StartRide& a) {
    if (play_holds_character(app)) {
      say_line_str(app, kActBusyLine);
      return;
    }
    if (!start_ride_command(app, a.ride)) side.queue.push_front(a);
  }
  void operator()(const cmd::PlaySport& a) { play_sport_command(app, a.sport, false, side.answer_line); }
  void operator()(const cmd::PlaySportYourTurn& a) { play_sport_command(app, a.sport, true, side.answer_line); }
  void operator()(const cmd::PlayGame& a) { play_game_command(app, a.game); }
  void operator()(const cmd::DockPrank&) { dock_prank_command(app); }
  void operator()(const cmd::StartAct& a) { start_act_command(app, a.act, a.kind); }
  void operator()(const cmd::GoToDesk& a) {
    if (a.arrive)
      arrive_at_desk(app);
    else
      cancel_desk_session(app);
  }
  void operator()(const cmd::PlayQuirk& a) {
    play_quirk(app, a.kind);
    // A look at the watch asked for in the chat ends with what it shows.
    if (a.kind == 5) {
      ChatCall call(app);
      const chat::LocalNow now = chat::local_now(call.clock);
      say_line_str(app, "It's " + chat::clock_words(chat::ClockTime{now.time.seconds / 3600, now.time.seconds / 60 % 60}) + ".");
    }
  }
  void operator()(const cmd::PlayQuirkAny&) { play_any_quirk(app); }
  void operator()(const cmd::PetCommand& a) { place_pet(app, a.action); }
  void operator()(const cmd::FriendCommand& a) { friend_visit(app, a.action != 0); }
  void operator()(const cmd::PlayTagWithFriend&) { play_tag(app); }
  void operator()(const cmd::FlyAcross&) { run_across(app); }
  void operator()(const cmd::GoHome&) { go_home(app); }
  void operator()(const cmd::SetHome& a) { set_home(app, a.home); }
  void operator()(const cmd::HideAndSeek&) { hide_and_seek(app); }

  // Windows, tools and the desktop.
  void operator()(const cmd::FetchDockApp& a) {
    get_up(app);
    fetch_app_command(app, a.app);
  }
  void operator()(const cmd::PeekWindow& a) { peek_window_command(app, a.app); }
  void operator()(const cmd::ClimbWindow& a) { climb_window_command(app, a.app); }
  void operator()(const cmd::HopWindows&) { hop_windows_command(app); }
  void operator()(const cmd::PushWindow& a) { push_window_command(app, a.app); }
  void operator()(const cmd::OpenVault&) { open_vault_window(app); }
  void operator()(const cmd::SignInWebsite& a) { sign_in_from_chat(app, a); }
  void operator()(const cmd::CallApi& a) { run_chat_web_call_command(app, a.request); }
  void operator()(const cmd::SetSound& a) { volume_command(app, a.action, a.level); }
  void operator()(const cmd::SetDarkMode& a) { set_dark_mode(app, a.choice); }
  void operator()(const cmd::SleepDisplay&) { sleep_display_command(app); }
  void operator()(const cmd::FindFile& a) { start_file_search(app, a.query); }
  void operator()(const cmd::OpenFoundFile& a) { open_found_file(app, a.index); }
  void operator()(const cmd::OpenFolder& a) { open_folder(app, a.folder); }
  void operator()(const cmd::Lasso& a) { lasso_command(app, a.request); }
  void operator()(const cmd::Shoot& a) { shoot_command(app, a.request); }
  void operator()(const cmd::SetCloseWeapon& a) { set_close_weapon(app, a.weapon); }
  void operator()(const cmd::WindowSetups& a) { window_setups_command(app, a.request); }
  void operator()(const cmd::MacJob& a) { gadget_command(app, a.job); }
  void operator()(const cmd::Presentation& a) { broom_command(app, a.action); }
  void operator()(const cmd::DeskItems& a) { desk_items_command(app, a.request); }
  void operator()(const cmd::AnswerSaveDialog& a) { answer_save_dialog_command(app, a.answer); }
  void operator()(const cmd::Lookout& a) { lookout_request(app, a.tool != 0); }
  void operator()(const cmd::OpenAccessibilitySettings&) { open_accessibility_settings(app); }
  void operator()(const cmd::WindowKick& a) { kick_window(app, a.flying); }
  void operator()(const cmd::LiftWindow& a) { lift_window_command(app, a.app); }
  void operator()(const cmd::LiftAllTheWay&) { lift_all_the_way_command(app); }

  // Tasks, helpers, modes and settings.
  void operator()(const cmd::AddReminder& a) { task(a); }
  void operator()(const cmd::StartWorkTimer& a) { task(a); }
  void operator()(const cmd::SetHealthNudge& a) { task(a); }
  void operator()(const cmd::CancelAllReminders& a) { task(a); }
  void operator()(const cmd::CancelReminder& a) { task(a); }
  void operator()(const cmd::CancelTimer& a) { task(a); }
  void operator()(const cmd::ListReminders& a) { task(a); }
  void operator()(const cmd::SnoozeReminder& a) { task(a); }
  void operator()(const cmd::AddTodo& a) { task(a); }
  void operator()(const cmd::TickOffTodo& a) { task(a); }
  void operator()(const cmd::ListTodos& a) { task(a); }
  void operator()(const cmd::AddNote& a) { task(a); }
  void operator()(const cmd::ListNotes& a) { task(a); }
  void operator()(const cmd::ForgetNote& a) { task(a); }
  void operator()(const cmd::DueSoon& a) { task(a); }
  void operator()(const cmd::SetMode& a) { set_mode_command(app, a.mode); }
  void operator()(const cmd::DescribeMode&) { describe_mode_command(app); }
  void operator()(const cmd::StartTour&) { restart_welcome(app); }
  void operator()(const cmd::RunConfirmed& a) {
    side.skip_busy_check = true;
    run_command(app, chat::clone_command(a.command.get()));
    side.skip_busy_check = false;
  }
  void operator()(const cmd::SetUserName& a) { set_user_name(app, a.name); }
  void operator()(const cmd::SetTalking& a) { set_talking(app, a.on); }
  void operator()(const cmd::SetCharacterName& a) { set_character_name(app, a.name); }
  void operator()(const cmd::SetQuietMode& a) { meeting_quiet_command(app, a); }
  void operator()(const cmd::StartFocus& a) { start_focus(app, a.seconds); }
  void operator()(const cmd::MorningBriefing& a) { day(tasks::morning_briefing, a); }
  void operator()(const cmd::WrapUp& a) { day(tasks::wrap_up, a); }
  void operator()(const cmd::OpenMeetingLink& a) { day(tasks::open_meeting_link, a); }
  void operator()(const cmd::WatchCalendar& a) { day(tasks::watch_calendar, a); }
  void operator()(const cmd::ComingUp& a) { day(tasks::coming_up, a); }
  void operator()(const cmd::SetHelperOption& a) { set_helper_option(app, a.key, a.on); }
  void operator()(const cmd::ScreenTime& a) { day(tasks::screen_time, a); }
  void operator()(const cmd::Stopwatch& a) { day(tasks::stopwatch, a); }
  void operator()(const cmd::LogWater& a) { day(tasks::log_water, a); }
  void operator()(const cmd::WaterCount& a) { day(tasks::water_count, a); }
  void operator()(const cmd::MoodSummary& a) { day(tasks::mood_summary, a); }
  void operator()(const cmd::GratitudeList& a) { day(tasks::gratitude_list, a); }
  void operator()(const cmd::AddJournalEntry& a) { day(tasks::add_journal_entry, a); }
  void operator()(const cmd::SetCalm& a) { set_quirks(app, a.playful); }
  void operator()(const cmd::ChangeLook& a) { apply_settings_values(app, a.look); }
  void operator()(const cmd::SoFarSummary&) { so_far_summary(app); }
};

}  // namespace

BusyClass command_busy_class(const chat::Command& c) {
  if (auto* a = c.as<cmd::StartActivity>()) return a->kind == 2 ? BusyClass::dance : BusyClass::none;
  if (auto* a = c.as<cmd::StartAct>()) {
    // An index past the registry counts as the first act.
    const uint8_t act = a->act >= 31 ? 0 : a->act;
    if (auto category = acts::act_category(act); category && *category <= 9) return static_cast<BusyClass>(*category);
    return BusyClass::none;
  }
  if (is_any<cmd::PlayBall, cmd::PlaySportYourTurn, cmd::PlayGame, cmd::PlayTagWithFriend, cmd::HideAndSeek>(c))
    return BusyClass::game;
  if (c.is<cmd::StartWeather>()) return BusyClass::weather;
  if (c.is<cmd::RandomEvent>()) return BusyClass::visitor;
  if (is_any<cmd::StartRide, cmd::PlaySport, cmd::FlyAcross>(c)) return BusyClass::trip_or_sport;
  if (c.is<cmd::DockPrank>()) return BusyClass::toss;
  return BusyClass::none;
}

void run_command(AppState& app, chat::Command c) {
  ChatSide& side = *app.chat_side;

  // 1. The busy question.
  const bool skip = side.skip_busy_check;
  side.skip_busy_check = false;
  const BusyClass cls = command_busy_class(c);
  if (!skip && busy_class_asks(cls)) {
    app.block.calm_start = false;
    std::string_view prefix;
    if (in_meeting(app))
      prefix = "You're in a meeting";
    else if (work_timer_runs(side) || app.tasks.focus_session)
      prefix = "You're in a focus session";
    if (!prefix.empty()) {
      side.engine.chat.question = chat::PendingQuestion{4, {}, chat::BoxedCommand(std::move(c))};
      say_line_str(app, std::string(prefix) + ". Still want me to do that? (yes or no)");
      return;
    }
    if (app.block.mode == AppMode::Work) side.after_command_line = std::string(kPlayBreakLine);
  }

  // 2. Out of the home.
  if (runs_home_step(c)) leave_home(app);

  // 3. Off the desk.
  if (cls != BusyClass::none) leave_desk_for_request(app);

  // 4. The work.
  std::visit(CarryOut{app, side}, c.arm);

  // 5. The play-break line, after any line of the command itself.
  if (side.after_command_line) {
    std::string line = std::move(*side.after_command_line);
    side.after_command_line.reset();
    say_line_str(app, line);
  }
}

}  // namespace zeppik
