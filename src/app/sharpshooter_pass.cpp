/*
 * Carries a shooting order from the chat through to the end of its act. shoot_command parks the
 * request in the act's slot and asks for a start; start_sharpshooter takes it out, finds the
 * window and creates the run. From then on drive_sharpshooter aims, sharpshooter_tick retires the
 * run, and the window, pose and prop functions read it. The request must be parked before the
 * start, because a start without one is refused. The tools code reaches the app through
 * AppShotHost, which is built afresh for each call that needs it.
 */
#include "src/app/sharpshooter_pass.h"
#include "src/app/sharpshooter_ops.h"
#include "src/figure/pose.h"

#include "src/acts/registry.h"
#include "src/acts/stage.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/home_ops.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/window_tools_ops.h"
#include "src/tools/window_acts.h"
#include "src/tools/window_hand.h"
#include "src/life/life.h"
#include "src/sound/act_sounds.h"
#include "src/tools/sharpshooter.h"
#include "src/tools/window_plan.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using tools::SharpshooterState;
using tools::Weapon;
constexpr std::size_t kSlot = acts::act::sharpshooter;

// Creates the state when the slot has none. Where a missing run should simply be left alone, the
// code asks slots.running instead and gets a pointer that may be null.
SharpshooterState& state(AppState& app) { return app.acts->slots.get_or_create<SharpshooterState>(kSlot); }

// The motion state alone could belong to another act, so the kind is compared too. The code here
// tests this before it sets the character idle, so as not to break off something else.
bool performs(const AppState& app) {
  return app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == kSlot;
}

sound::ActSound act_sound_of(Weapon w) {
  return w == Weapon::bow ? sound::ActSound::twang : w == Weapon::slingshot ? sound::ActSound::snap : sound::ActSound::shot;
}

// The Sharpshooter's host on the app.
class AppShotHost final : public tools::ShotHost {
 public:
  // Clock and position are copies from this moment, while facing points into the live motion, so
  // the tools code can turn the character directly. A host kept for later would hold an old time
  // and place.
  explicit AppShotHost(AppState& app) : app_(app) {
    platform = app.platform;
    now = app.life.m.clock;
    character = {app.life.m.x, app.life.m.y};
    facing = &app.life.m.facing;
  }
  float random() override { return app_.rng.next_unit(); }
  void say(std::string line) override { say_line(app_, std::move(line)); }
  void say_casually(std::string line) override { zeppik::say_casually(app_, line); }
  void shot_sound(Weapon w) override {
    // The effects' rules (sound on, work sounds in Work mode, no focus spell, no meeting) without their spacing.
    const bool quiet = !app_.block.sound || app_.tasks.focus_session.has_value() || app_.tasks.calendar_meeting ||
                       app_.life_pass.life_in.meeting_a || (app_.block.mode == AppMode::Work && !app_.block.work_sounds);
    if (!quiet && app_.platform && !app_.life_pass.hidden) sound::play_act_sound(app_.platform, act_sound_of(w), 0.35f);
  }
  void done() override {
    app_.life.m.smile_until = app_.life.m.clock + 1.5f;
    if (performs(app_)) set_motion(app_.life.m, MotionState::idle);
  }

 private:
  AppState& app_;
};

// The three fixed buttons set a kind and no text; a button known by its label sets the text and
// leaves the kind at its default.
tools::DialogAnswer dialog_answer_of(const chat::SaveDialogAnswer& a) {
  using K = chat::SaveDialogAnswer::Kind;
  tools::DialogAnswer out;
  switch (a.kind) {
    case K::Save: out.kind = tools::DialogButtonKind::save; break;
    case K::DontSave: out.kind = tools::DialogButtonKind::dont_save; break;
    case K::Cancel: out.kind = tools::DialogButtonKind::cancel; break;
    case K::Named: out.text = a.label; break;
  }
  return out;
}

}  // namespace

void shoot_command(AppState& app, const chat::ShootOrder& order) {
  SharpshooterState& s = state(app);
  // A finished run lingers until the tick clears it, and it does not block a new order.
  if (s.run && !s.run->finished) return say_line_str(app, tools::kAlreadyOnItLine);
  tools::ShotRequest r;
  r.target_app = order.target;
  if (order.answer) r.dialog_answer = dialog_answer_of(*order.answer);
  r.exit_app = order.quit;
  r.answer_only = order.press;
  // Any number above 2 leaves the override empty, and the start then uses the weapon from the
  // block.
  if (order.weapon <= 2) r.weapon_override = static_cast<Weapon>(order.weapon);
  s.pending = r;
  s.pending_order = order;
  if (!start_act_exclusive(app, kSlot)) {
    // The start empties both fields once it is reached. This covers a refusal before that point,
    // after which a later start would otherwise pick up the old request.
    state(app).pending.reset();
    state(app).pending_order.reset();
  }
}

// Taken only while a run waits on a dialog; otherwise dropped.
void answer_save_dialog_command(AppState& app, const chat::SaveDialogAnswer& answer) {
  SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (!s || !s->run) return;
  // The run is moved out while the answer is delivered, so code called during the delivery finds
  // the slot empty and may fill it.
  tools::ShotRun run = std::move(*s->run);
  s->run.reset();
  AppShotHost h(app);
  tools::deliver_dialog_answer(run, h, dialog_answer_of(answer));
  // Put back unless something else took the slot meanwhile.
  SharpshooterState& now = state(app);
  if (!now.run) now.run = std::move(run);
}

bool sharpshooter_waits_for_answer(AppState& app) {
  const SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  // Finished is tested apart from the phase: stopping a run sets the flag but leaves the phase
  // alone, so a stopped run can still read as waiting.
  return s && s->run && !s->run->finished && s->run->phase == tools::ShotPhase::waiting;
}

bool AppChatHost::save_dialog_waiting() const { return sharpshooter_waits_for_answer(app_); }

bool sharpshooter_running(AppState& app) { return app.acts->slots.is_running<SharpshooterState>(kSlot); }

bool start_sharpshooter(AppState& app) {
  SharpshooterState& s = state(app);
  std::optional<tools::ShotRequest> r = std::move(s.pending);
  std::optional<chat::ShootOrder> order = std::move(s.pending_order);
  // Moving from an optional leaves it engaged, so both need a reset. As this comes before the
  // checks, a refused start uses the request up.
  s.pending.reset();
  s.pending_order.reset();
  // Not while a run is under way, nor while the Dock fetch still waits for its application to open.
  if (!r || (s.run && !s.run->finished) || app.window_acts->fetch) return false;
  // Comes before the state is read, because at_home is not among the states accepted below: a
  // character still at home after this call gets the tied-up line.
  if (app.life.m.state == MotionState::at_home) leave_home_now_request(app);
  const uint8_t st = app.life.m.state;
  // At the desk (Work mode) the character gets up for the job and goes back to the desk afterwards.
  if (!(st == MotionState::idle || st == MotionState::activity || st == MotionState::holding_up ||
        st == MotionState::driving || st == MotionState::at_desk)) {
    say_line_str(app, tools::kTiedUpLine);
    return false;
  }
  const std::string name = r->target_app.value_or("");
  const std::optional<WindowInfo> w = tools::find_app_window(app.life_pass.windows, name);
  if (!w) {
    // Two programs answer the name: the user's answer carries the request out on the one chosen.
    chat::ShootOrder asked = order.value_or(chat::ShootOrder{});
    // The order is repeated with only its target replaced, so the weapon, quit and dialog answer
    // survive the question. Once the question is put, none of the lines below is said.
    if (ask_which_window(app, app.life_pass.windows, name, [&](const std::string& chosen) {
          chat::ShootOrder o = asked;
          o.target = chosen;
          return chat::Command(chat::cmd::Shoot{std::move(o)});
        })) {
    } else if (tools::is_chosen_window_name(name)) say_line(app, tools::kWindowGoneLine);
    else if (name.empty()) say_line(app, tools::kNoWindowLine);
    else say_line(app, "I can't see a " + name + " window to shoot at.");
    return false;
  }
  // No refusal follows this point, so a request that fails its checks never takes the floor from
  // another act.
  take_floor_for_act(app, static_cast<uint8_t>(kSlot));
  // Measures from 75 right of the character's x to 20 inside the window's left edge. With the
  // window at 500 and the character at 300 that is 520 - 375 = 145, so facing becomes 1. Within 24
  // either way the character keeps its facing.
  const float dx = w->x + 20 - (app.life.m.x + 75);
  if (std::abs(dx) > 24) app.life.m.facing = dx > 0 ? 1.0f : -1.0f;
  const Weapon weapon = r->weapon_override.value_or(static_cast<Weapon>(app.block.sharp_weapon));
  say_line_str(app, tools::shot_opening(weapon, app.rng.next_unit(), r->answer_only));
  play_effect(app, "Tink", 0.3f);
  if (app.platform) sound::start_act_sound_rendering({{act_sound_of(weapon), tools::weapon_spec(weapon).sound_length}});
  AppShotHost h(app);
  state(app).run = tools::begin_shot(*r, *w, weapon, h);
  return true;
}

void sharpshooter_stop(AppState& app) {
  // A state that counts as running is taken to hold a run, finished or not. One that is already
  // finished keeps its finish time, so stopping it does not make it linger longer.
  SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (!s) return;
  if (!s->run->finished) {
    s->run->finished = true;
    s->run->finished_at = app.life.m.clock;
  }
  // Cleared for a finished run as well, so no job or line left waiting is carried out after the
  // stop.
  s->run->job.reset();
  s->run->pending_line.reset();
  if (performs(app)) set_motion(app.life.m, MotionState::idle);
}

void sharpshooter_tick(AppState& app) {
  SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (!s) return;
  // A character taken out of the act (picked up, dropped) ends the run.
  if (!s->run->finished && !performs(app)) {
    s->run->finished = true;
    s->run->finished_at = app.life.m.clock;
    s->run->job.reset();
    s->run->pending_line.reset();
  }
  // Finished at 40, the run is still there to be painted up to 41 on the life clock and goes with
  // the first tick after that.
  if (s->run->finished && app.life.m.clock - s->run->finished_at > 1) s->run.reset();
}

void drive_sharpshooter(AppState& app, float dt) {
  SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (s && !s->run->finished) {
    AppShotHost h(app);
    tools::aim_shot(*s->run, h, dt);
  }
  // Looked up again because aiming can end the run. A character still in the act with no live run
  // is set idle here.
  s = app.acts->slots.running<SharpshooterState>(kSlot);
  if ((!s || s->run->finished) && performs(app)) set_motion(app.life.m, MotionState::idle);
}

void sharpshooter_show_windows(AppState& app, PassHost& host) {
  const SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (!s || !display_wide_window_allowed(app, false)) return;
  const float now = app.life.m.clock;
  for (std::size_t i = 0; i < app.life_pass.displays.size(); ++i) {
    const ScreenRect& d = app.life_pass.displays[i];
    const acts::ActWindow w = acts::build_act_window("sharpshooter", i, d);
    app.levels->declared_windows.push_back({w.id, w.title});
    // Each display paints the same run at the same clock value, so all of them show one moment.
    host.show_window(w.id, w.settings, [&](Painter& p) { tools::paint_sharpshooter(p, w.origin, *s->run, now); });
    // Position and size are sent on each pass besides being declared. Both optionals are read
    // without a test, so build_act_window has to fill them.
    host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
    host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
  }
}

figure::Pose sharpshooter_act_pose(AppState& app) {
  const SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  // Without a run the pose is still asked for, with a null pointer in its place.
  return tools::sharpshooter_pose(s ? &*s->run : nullptr, {app.life.m.x, app.life.m.y}, app.life.m.clock);
}

std::optional<int32_t> sharpshooter_held_prop(AppState& app) {
  const SharpshooterState* s = app.acts->slots.running<SharpshooterState>(kSlot);
  if (!s) return std::nullopt;
  // The run's own weapon, not the block's: an order may override the setting, and the setting may
  // change during a run.
  return tools::weapon_spec(s->run->weapon).held_prop;
}

// The chat's requests carried out here: the Sharpshooter and the save dialog.
void carry_out(AppState& app, ChatSide&, const chat::cmd::Shoot& a) { shoot_command(app, a.request); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::AnswerSaveDialog& a) {
  answer_save_dialog_command(app, a.answer);
}

}  // namespace zeppik
