#include "src/app/commands.h"
#include "src/app/app_state.h"

#include <utility>

#include "src/app/act_checks.h"
#include "src/chat/task_commands.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/web_calls_pass.h"
#include "src/sound/speech.h"

namespace zeppik {

namespace {

bool in_meeting(const AppState& app) { return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b; }

bool work_timer_runs(const ChatSide& side) {
  for (const auto& r : side.engine.reminders.reminders)
    if (r.kind == chat::ReminderKind::Work) return true;
  return false;
}

// The helper settings a chat request may switch by key.
bool* helper_setting(PersistentBlock& b, std::string_view key) {
  if (key == "eye_breaks") return &b.eye_breaks;
  if (key == "posture") return &b.posture;
  if (key == "break_nudge") return &b.break_nudge;
  if (key == "download_alerts") return &b.download_alerts;
  if (key == "health_alerts") return &b.health_alerts;
  if (key == "mood_checkin") return &b.mood_checkin;
  if (key == "gratitude") return &b.gratitude;
  if (key == "briefing") return &b.briefing;
  if (key == "meeting_prep") return &b.meeting_prep;
  if (key == "wrap_up") return &b.wrap_up;
  return nullptr;
}

// Step 4: the work of the request, by its owner. Requests whose owners are not part of the program yet do nothing.
void carry_out(AppState& app, ChatSide& side, const chat::Command& c) {
  namespace cmd = chat::cmd;
  if (auto* confirmed = c.as<cmd::RunConfirmed>()) {
    side.skip_busy_check = true;
    run_command(app, chat::clone_command(confirmed->command.get()));
    side.skip_busy_check = false;
    return;
  }
  {
    ChatCall call(app);
    if (chat::run_task_command(call.cx, c)) return;
  }
  if (auto* n = c.as<cmd::SetUserName>()) {
    app.block.name = n->name;
  } else if (auto* t = c.as<cmd::SetTalking>()) {
    app.block.sound = t->on;
    if (!t->on && app.platform) sound::silence_all_speech(*app.platform);  // a line being spoken stops at once
  } else if (auto* r = c.as<cmd::SetCharacterName>()) {
    app.block.companion = r->name;
  } else if (auto* q = c.as<cmd::SetCalm>()) {
    app.block.quirks = q->playful;
  } else if (auto* h = c.as<cmd::SetHelperOption>()) {
    if (bool* setting = helper_setting(app.block, h->key)) *setting = h->on;
  } else if (auto* w = c.as<cmd::CallApi>()) {
    run_chat_web_call_command(app, w->request);
  }
}

}  // namespace

uint8_t command_busy_class(const chat::Command& c) {
  namespace cmd = chat::cmd;
  if (auto* a = c.as<cmd::StartActivity>()) return a->kind == 2 ? 6 : kNoBusyClass;
  if (c.is<cmd::PlayBall>() || c.is<cmd::PlaySportYourTurn>() || c.is<cmd::PlayGame>() ||
      c.is<cmd::PlayTagWithFriend>() || c.is<cmd::HideAndSeek>())
    return 8;
  if (c.is<cmd::StartWeather>()) return 4;
  if (c.is<cmd::RandomEvent>()) return 1;
  if (c.is<cmd::StartRide>() || c.is<cmd::PlaySport>() || c.is<cmd::FlyAcross>()) return 2;
  if (c.is<cmd::DockPrank>()) return 5;
  // An act's class is its category in the act registry, which answers once the acts are part of the program.
  return kNoBusyClass;
}

void run_command(AppState& app, chat::Command c) {
  if (!app.chat_side) return;
  ChatSide& side = *app.chat_side;

  // 1. The busy question.
  const bool skip = side.skip_busy_check;
  side.skip_busy_check = false;
  const uint8_t cls = command_busy_class(c);
  const bool playful = !(cls == kNoBusyClass || cls == 0 || cls == 7 || cls == 9);
  if (!skip && playful) {
    app.block.calm_start = false;
    std::string_view prefix;
    if (in_meeting(app)) prefix = "You're in a meeting";
    else if (work_timer_runs(side) || app.tasks.focus_session) prefix = "You're in a focus session";
    if (!prefix.empty()) {
      side.engine.chat.question = chat::PendingQuestion{4, {}, chat::BoxedCommand(std::move(c))};
      say_line_str(app, std::string(prefix) + ". Still want me to do that? (yes or no)");
      return;
    }
    if (app.block.mode == AppMode::Work) side.after_command_line = std::string(kPlayBreakLine);
  }

  // 2. Out of the home: the home belongs to desktop life, which brings the character out once homes exist.
  // 3. Off the desk.
  if (cls != kNoBusyClass && motion_is(app.life.m, MotionState::at_desk)) set_motion(app.life.m, MotionState::falling, 0);

  // 4. The work.
  carry_out(app, side, c);

  // 5. The play-break line, after any line of the command itself.
  if (side.after_command_line) {
    std::string line = std::move(*side.after_command_line);
    side.after_command_line.reset();
    say_line_str(app, line);
  }
}

}  // namespace zeppik
