#include "src/app/tasks_pass.h"
#include "src/app/games_ops.h"
#include "src/app/app_state.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <utility>

#include "src/app/act_checks.h"
#include "src/chat/brain.h"
#include "src/chat/reminders.h"
#include "src/app/chat_side.h"
#include "src/app/modes_ops.h"
#include "src/app/executor_ops.h"
#include "src/life/life.h"
#include "src/life/quirks.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/web_calls_ops.h"
#include "src/sound/playback.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"
#include "src/chat/task_commands.h"

namespace zeppik {

namespace {

// After a reminder fired: while seated at the desk its sign and gestures are dropped (the desk screen shows it);
// once idle (or lounging at the beach) the character holds the sign up, then performs the gestures one by one.
void act_out_fired_reminder(AppState& app) {
  chat::ReminderState& rs = app.chat_side->engine.reminders;
  life::CharacterMotion& m = app.life.m;
  if (m.state == life::st::at_desk) {
    rs.waiting_sign_text.reset();
    rs.follow_up_activities.clear();
    return;
  }
  // A sport or game holds the character: one just started is still in idle motion until its driver first runs,
  // and a sign or gesture now would end it unannounced. They wait for its end.
  if (play_is_running(app)) return;
  const bool idle = m.state == life::st::idle;
  const bool lounging = m.state == life::st::activity && m.kind == life::lounge;
  if (!idle && !lounging) return;
  if (rs.waiting_sign_text) {
    app.tasks.held_sign_text = std::move(*rs.waiting_sign_text);
    rs.waiting_sign_text.reset();
    // Whatever it did ends; a window perch and its ledge stay as they were.
    m.pending_think.reset();
    m.walk_style = 0;
    set_motion(m, MotionState::activity, 0);
    m.kind = life::signboard;
    play_effect(app, "tada", 0.5f);  // the effect rules scale it by the effects volume and need effects on
  } else if (!rs.follow_up_activities.empty()) {
    chat::FollowUp f = rs.follow_up_activities.front();
    rs.follow_up_activities.erase(rs.follow_up_activities.begin());
    LifeCall run(app);
    life::start_motion_activity(run.c, f.kind, f.sub);
  }
}

}  // namespace

// ---- the chat's context over the app ----

int64_t pass_wall_seconds(const AppState& app) {
  if (app.frame.last_wall_time)
    return std::chrono::duration_cast<std::chrono::seconds>(app.frame.last_wall_time->time_since_epoch()).count();
  return static_cast<int64_t>(std::time(nullptr));
}

ChatCall::ChatCall(AppState& app)
    : clock(pass_wall_seconds(app)),
      host(app),
      cx{app.chat_side->engine, app.block, app.rng.s, app.life.m.clock, clock, host} {}

void AppChatHost::say_line(std::string_view text) { say_line_str(app_, text); }
void AppChatHost::say_casually(std::string_view text) { zeppik::say_casually(app_, text); }
void AppChatHost::play_sound(std::string_view name, float volume) {
  if (app_.platform) sound::play_sound(*app_.platform, name, volume);
}
void AppChatHost::play_effect(std::string_view name, float volume) { zeppik::play_effect(app_, name, volume); }
bool AppChatHost::focus_session() const { return app_.tasks.focus_session.has_value(); }
bool AppChatHost::meeting() const {
  return app_.tasks.calendar_meeting || app_.life_pass.life_in.meeting_a || app_.life_pass.life_in.meeting_b;
}
void AppChatHost::stop_driving() { app_.controls.drive_input.reset(); }
void AppChatHost::desk_screen_text(std::string_view text, bool user) { zeppik::desk_screen_text(app_, text, user); }
void AppChatHost::bring_character_to_user() {
  // The reminder visit: onto the window the user works in, when visits are on and nothing keeps the character.
  LifeCall run(app_);
  life::start_window_perch(run.c);
}
void AppChatHost::reply_scheduled(float delay) {
  // The conversation holds the character's attention until a second after the reply, and quirks wait 6 s more.
  app_.say.talking_until = std::max(app_.say.talking_until, app_.life.m.clock + delay + 1.0f);
  app_.say.next_quirk_time = std::max(app_.say.next_quirk_time, app_.say.talking_until + 6.0f);
  // The character turns to the user while it thinks: a stretch, a look around or one of the small gestures
  // (kinds 21 to 28) winds down to its last 0.8 s.
  CharacterMotion& m = app_.life.m;
  if (is_character_free(app_) || m.state == MotionState::activity) {
    const bool short_act = m.kind == life::stretch || m.kind == life::look_around ||
                           (m.kind >= life::tie_lace && m.kind <= life::air_guitar);
    if (m.state == MotionState::activity && short_act) life::wind_down_activity(m);
  }
}

void AppChatHost::play_quirk(std::uint8_t kind) {
  // Only when the character is free for it (life's quirks start while it idles or is in an activity).
  LifeCall run(app_);
  life::play_quirk(run.c, kind);
}
std::optional<chat::SaveDialogAnswer> AppChatHost::save_dialog_answer(std::string_view words) {
  return chat::answer_while_waiting(*this, words);
}
std::vector<std::string> AppChatHost::setup_names() const {
  std::vector<std::string> names;
  names.reserve(app_.block.setups.size());
  for (const WindowSetup& s : app_.block.setups) names.push_back(s.name);
  return names;
}

std::optional<chat::WebCallRequest> AppChatHost::parse_api_call_phrase(std::string_view message,
                                                                   const std::vector<std::string>& titles) {
  // The chat offers the titles of the to-dos with a call, or none when the names are not to be matched.
  return web_call_request_from_chat(app_, message, !titles.empty());
}

// ---- the steps ----

std::shared_ptr<ChatSide> new_chat_side() { return std::make_shared<ChatSide>(); }

void missed_reminders_step(AppState& app) {
  if (app.chat_side->engine.reminders.reminders_restored) return;
  ChatCall call(app);
  chat::restore_saved_reminders(call.cx);
}

void due_reminders_step(AppState& app) {
  // A reminder falls due at a wall-clock second or at its run-clock end; the health nudges come by the run clock's
  // hour. Between those moments, with the list as it was, there is nothing to look for.
  ChatSide& side = *app.chat_side;
  const auto& list = side.engine.reminders.reminders;
  const std::int64_t second = pass_wall_seconds(app);
  const bool same_list = side.due_look && side.due_look->count == list.size() && side.due_look->data == list.data();
  if (same_list && side.due_look->second == second && app.life.m.clock < side.due_look->soonest_end) {
    act_out_fired_reminder(app);
    return;
  }
  {
    ChatCall call(app);
    chat::check_due_reminders(call.cx);
  }
  ChatSide::DueLook look{list.size(), list.data(), second, std::numeric_limits<float>::infinity(), false, {}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const chat::Reminder& r = list[i];
    look.soonest_end = std::min(look.soonest_end, r.end);
    look.work_timer = look.work_timer || r.kind == chat::ReminderKind::Work;
    if (r.kind != chat::ReminderKind::Plain || r.text == "Time's up!") look.timers.push_back(i);
  }
  // One reminder fires a pass: while another is due already, the next pass looks again.
  if (chat::first_due_reminder(list, app.life.m.clock, second)) look.soonest_end = -std::numeric_limits<float>::infinity();
  side.due_look = std::move(look);
  act_out_fired_reminder(app);
}

void queued_command_step(AppState& app) {
  ChatSide& side = *app.chat_side;
  if (side.queue.empty() || side.engine.chat.pending_reply) return;
  if (!motion_is(app.life.m, MotionState::idle) || !is_character_free(app)) return;
  chat::Command c = std::move(side.queue.front());
  side.queue.pop_front();
  run_command(app, std::move(c));
}

void reply_delivery_step(AppState& app) {
  std::optional<chat::PendingReply> reply = chat::take_due_reply(app.chat_side->engine.chat, app.life.m.clock);
  if (!reply) return;
  if (!reply->text.empty()) say_line_str(app, reply->text);
  if (reply->commands.empty()) return;
  // The first command runs in this frame, whether or not the character is free; the others wait their turn.
  auto rest = std::make_move_iterator(reply->commands.begin() + 1);
  auto end = std::make_move_iterator(reply->commands.end());
  app.chat_side->queue.insert(app.chat_side->queue.end(), rest, end);
  app.chat_side->answer_line = std::move(reply->text);
  run_command(app, std::move(reply->commands.front()));
  app.chat_side->answer_line.clear();
}


namespace {

// The reminder, timer, to-do and note arms: the chat's task operations over the app's context.
template <typename Arm>
void run_task_arm(AppState& app, const Arm& a) {
  ChatCall call(app);
  chat::run_task_command(call.cx, chat::Command(a));
}

}  // namespace

// The chat's requests carried out here: reminders, timers, to-dos and notes.
void carry_out(AppState& app, ChatSide&, const chat::cmd::AddReminder& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::StartWorkTimer& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetHealthNudge& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::CancelAllReminders& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::CancelReminder& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::CancelTimer& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ListReminders& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SnoozeReminder& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::AddTodo& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::TickOffTodo& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ListTodos& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::AddNote& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ListNotes& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::ForgetNote& a) { run_task_arm(app, a); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::DueSoon& a) { run_task_arm(app, a); }

}  // namespace zeppik
