#include "src/app/commands.h"
#include "src/app/executor_ops.h"

#include <string>
#include <utility>
#include <variant>

#include "src/acts/acts_commands.h"
#include "src/app/act_checks.h"
#include "src/app/acts_ops.h"
#include "src/app/app_state.h"
#include "src/app/carry_out.h"
#include "src/app/chat_side.h"
#include "src/app/moves_commands.h"
#include "src/app/games_ops.h"
#include "src/app/say.h"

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

// A ride asked for while the character is busy (falling, held, on its way somewhere) waits at the head of the
// queue and starts once the character is free; meanwhile nothing of its own choosing takes its place. During a
// sport, a game or another ride it gets the busy line. It stays with the executor: putting itself back on the queue
// builds a command record, whose moves and destruction this file compiles anyway.
void carry_out(AppState& app, ChatSide& side, const cmd::StartRide& a) {
  if (play_holds_character(app)) {
    say_line_str(app, kActBusyLine);
    return;
  }
  if (!start_ride_command(app, a.ride)) side.queue.push_front(a);
}

// Runs the confirmed request, its busy question already answered. The request is copied through its box, whose
// deep copy is compiled once with the command record rather than in this file.
void carry_out(AppState& app, ChatSide& side, const cmd::RunConfirmed& a) {
  chat::BoxedCommand copy(a.command);
  side.skip_busy_check = true;
  run_command(app, std::move(copy.get()));
  side.skip_busy_check = false;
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

  // 4. The work: each arm is carried out by the file that owns it (src/app/carry_out.h).
  c.visit([&](const auto& a) { carry_out(app, side, a); });

  // 5. The play-break line, after any line of the command itself.
  if (side.after_command_line) {
    std::string line = std::move(*side.after_command_line);
    side.after_command_line.reset();
    say_line_str(app, line);
  }
}

}  // namespace zeppik
