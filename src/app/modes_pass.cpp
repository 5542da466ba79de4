#include "src/tasks/day/day_state.h"
#include "src/app/modes_pass.h"
#include "src/app/modes_ops.h"

#include <cmath>

#include "src/app/act_checks.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/executor_ops.h"
#include "src/app/life_ops.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/chat/phrases.h"
#include "src/memory/helpers.h"
#include "src/modes/driving.h"
#include "src/app/home_ops.h"
#include "src/modes/modes.h"
#include "platform/runners.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/modes/state.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

float now_of(const AppState& app) { return app.life.m.clock; }

std::tm local_now(const AppState& app) {
  const FixedWallClock clock(pass_wall_seconds(app));
  return clock.local(clock.now_unix());
}

bool talking(const AppState& app) { return now_of(app) < app.say.talking_until; }
bool reply_pending(const AppState& app) { return app.chat_side->engine.chat.pending_reply.has_value(); }

bool reminder_due(const AppState& app) {
  for (const chat::Reminder& r : app.chat_side->engine.reminders.reminders)
    if (r.end <= now_of(app)) return true;
  return false;
}

void repick_display(AppState& app) {
  LifeCall r(app);
  life::update_current_screen(r.c, false);
}

// The character comes out to the user: from its seat at home onto the home spot, otherwise the home life stays
// away for a while. Returns whether it comes (false: it was out with the user already).
bool come_out_to_user(AppState& app) {
  const float now = now_of(app);
  if (motion_is(app.life.m, MotionState::at_home)) {
    homes::put_on_home_spot(app);
    set_motion(app.life.m, MotionState::idle);
    repick_display(app);
    if (homes::home_placed(app)) homes::stay_away_from_home(app, now + 75);
    homes::reset_idle_timers(app);
    return true;
  }
  const uint8_t phase = homes::home_phase(app);
  if (!homes::home_placed(app) || phase == 2 || phase == 3) {
    homes::reset_idle_timers(app);
    return false;
  }
  homes::stay_away_from_home(app, now + 75);
  homes::reset_idle_timers(app);
  return true;
}

}  // namespace

// ---- the mode switch ----

std::string switch_mode(AppState& app, AppMode mode, bool by_schedule) {
  if (static_cast<uint8_t>(mode) > 2) mode = AppMode::Companion;
  modes::ModesState& s = *app.modes;
  PersistentBlock& b = app.block;
  const float now = now_of(app);
  if (!by_schedule) b.calm_start = false;
  b.mode_by_schedule = by_schedule;
  const AppMode old = b.mode;
  if (old == mode) {
    if (mode != AppMode::Companion || by_schedule) return modes::already_line(mode);
    return come_out_to_user(app) ? std::string(modes::kComingLine) : modes::already_line(mode);
  }
  b.mode = mode;
  if (old == AppMode::Work && s.auto_seated) {
    s.auto_seated = false;
    s.desk.reset();
    if (motion_is(app.life.m, MotionState::at_desk)) {
      set_motion(app.life.m, MotionState::falling, 0);
      repick_display(app);
    }
  }
  s.desk_wait.reset();
  switch (mode) {
    case AppMode::Work:
      stop_all_activity(app);
      if (!app.life_pass.hidden && !s.desk && !app.life_pass.displays.empty()) {
        arrive_at_desk(app);
        s.auto_seated = s.desk.has_value();
      }
      break;
    case AppMode::Companion:
      app.acts->next_act_time = now + 60;
      if (!by_schedule) come_out_to_user(app);
      break;
    case AppMode::Play:
      app.acts->next_act_time = now + 8;
      if (is_character_free(app) && !talking(app)) play_quirk(app, 10);
      break;
  }
  s.notice = modes::notice_text(mode);
  s.notice_end = now + 2.5f;
  save_state_file_now(app);
  return std::string(modes::mode_text(mode).line);
}

void set_mode_command(AppState& app, uint8_t mode) {
  say_line(app, switch_mode(app, static_cast<AppMode>(mode > 2 ? 0 : mode), false));
}

void describe_mode_command(AppState& app) { say_line(app, modes::describe_line(app.block.mode)); }

// ---- the desk ----

void arrive_at_desk(AppState& app) {
  modes::ModesState& s = *app.modes;
  if (s.desk) return;
  {
    LifeCall r(app);
    life::stop_current_act(r.c);
  }
  app.controls.lifted_window = false;
  if (motion_is(app.life.m, MotionState::holding_up)) set_motion(app.life.m, MotionState::idle);
  const float now = now_of(app);
  const std::vector<ScreenRect>& displays = app.life_pass.displays;
  const ScreenRect current = app.life.m.screen_index < displays.size() ? displays[app.life.m.screen_index]
                             : displays.empty()                          ? ScreenRect{0, 1440, 0, 0, 900, 900}
                                                                         : displays.front();
  const ScenePoint place = modes::desk_place(app.block.desk, displays, current);
  const std::tm t = local_now(app);
  s.desk = modes::new_desk(place, modes::desk_greeting(t.tm_hour), now);
  app.say.bubble_line.reset();
  set_motion(app.life.m, MotionState::at_desk);
  life::clear_perch(app.life);
  app.life.m.ledge.reset();
  life::set_point_checked(app.life.m, place.x + modes::kSeatX, place.y + modes::kSeatY);
  repick_display(app);
}

void cancel_desk_session(AppState& app) {
  app.modes->desk.reset();
  if (motion_is(app.life.m, MotionState::at_desk)) set_motion(app.life.m, MotionState::falling, 0);
  repick_display(app);
}

modes::DeskFacts desk_facts(const AppState& app) {
  modes::DeskFacts f;
  f.now = now_of(app);
  f.local = local_now(app);
  f.todos = &app.block.todos;
  if (app.tasks.focus_session) f.focus_end = app.tasks.focus_session->end;
  for (const chat::Reminder& r : app.chat_side->engine.reminders.reminders)
    f.timers.push_back(modes::DeskTimer{r.text, r.end, r.kind == chat::ReminderKind::Work});
  f.front_app = app.modes->front_app;
  f.battery = app.frame.battery;
  if (app.block.calendar)
    for (const day::CalendarEvent& e : app.day->calendar_events)
      f.events.push_back(modes::DeskEvent{e.event.title, e.event.start, e.event.end});
  const FixedWallClock clock(pass_wall_seconds(app));
  if (app.block.work_date == today_date_key(clock)) f.computer_seconds_today = app.block.work_secs;
  return f;
}

void desk_card_step(AppState& app) {
  modes::ModesState& s = *app.modes;
  if (!s.desk) return;
  // Taken off the seat (dragged, carried off by an act, sent to a reminder): the desk is put away.
  if (!motion_is(app.life.m, MotionState::at_desk)) {
    s.desk.reset();
    return;
  }
  modes::DeskRecord& d = *s.desk;
  const float now = now_of(app);
  const bool glance_due = now > d.next_glance;
  auto set_glance = [&] {
    d.next_glance = now + 14 + 12 * (0.5f + 0.5f * std::sin(7.3f * now));
    d.glance_start = now;
  };
  if (now > d.next_card) {
    const uint64_t c = d.card_counter;
    d.next_card = now + 20;
    d.card_counter = c + 1;
    if (glance_due) set_glance();
    const std::string_view previous = d.lines.empty() ? std::string_view{} : std::string_view{d.lines.back().text};
    if (auto text = modes::desk_card_after(desk_facts(app), c, previous))
      modes::type_desk_line(d, std::move(*text), modes::DeskStyle::status, now);
  } else if (glance_due) {
    set_glance();
  }
  const float sx = d.x + modes::kSeatX, sy = d.y + modes::kSeatY;
  if (std::isfinite(sx) && std::isfinite(sy)) life::set_point_checked(app.life.m, sx, sy);
  repick_display(app);
}

// ---- meetings, focus and nudges ----

void meetings_and_focus_step(AppState& app, float dt) {
  modes::ModesState& s = *app.modes;
  const float now = now_of(app);
  s.meeting_app = modes::meeting_window_open(app.life_pass.windows);
  app.life_pass.life_in.meeting_a = s.meeting_app;
  // The front application is asked once a second.
  if (app.platform && !(std::fabs(now - s.front_read_at) < 1)) {
    s.front_read_at = now;
    s.front_app = app.platform->frontmost_app_name();
  }
  const bool focus_was = app.tasks.focus_session.has_value();
  end_focus_when_due(app);
  if (focus_was && app.tasks.focus_session && s.front_app && modes::is_distracting_app(*s.front_app) &&
      now > s.next_nudge && (!s.last_nudged || *s.last_nudged != *s.front_app)) {
    s.next_nudge = now + 120;
    s.last_nudged = *s.front_app;
    // Straight into the bubble: not spoken, not in the transcript.
    app.say.bubble_line = modes::nudge_line(*s.front_app);
    app.say.bubble_until = now + 4;
  }
  life::CharacterMotion& m = app.life.m;
  const bool lounging = life::in_activity(m, life::lounge);
  const bool quiet = app.tasks.focus_session.has_value() || s.meeting_app || app.tasks.calendar_meeting;
  if (lounging && quiet && m.timer > 598) m.timer = 0.8f;
  // The lounge away from a window top is at the beach: the scene is placed around the character.
  if (lounging && !m.ledge && s.beach_scene.visibility == 2) {
    bool moved = false;
    if (app.block.beach) {
      const float fx = app.block.beach->x + 280, fy = app.block.beach->y + 284;
      for (const ScreenRect& d : app.life_pass.displays)
        if (d.left <= fx && fx < d.right && d.top <= fy && fy < d.bottom) {
          s.beach_scene.x = app.block.beach->x;
          s.beach_scene.y = app.block.beach->y;
          life::set_point_checked(m, fx - 75, fy - 165);
          moved = true;
          break;
        }
    }
    if (!moved) {
      s.beach_scene.x = m.x + 75 - 280;
      s.beach_scene.y = m.y + 165 - 284;
    }
    s.beach_scene.first_show = 2;
    s.beach_scene.visibility = 0;
    life::clear_perch(app.life);
    repick_display(app);
  }
  if (!life::in_activity(m, life::lounge)) s.beach_scene.visibility = 2;
}

// ---- the routine ----

void routine_step(AppState& app, float dt) {
  modes::ModesState& s = *app.modes;
  PersistentBlock& b = app.block;
  const float now = now_of(app);
  // 1. The Work schedule.
  s.schedule_countdown -= dt;
  if (s.schedule_countdown <= 0) {
    s.schedule_countdown = 30;
    if (b.auto_work) {
      const std::tm t = local_now(app);
      const bool inside = modes::inside_work_hours(modes::monday_first(t.tm_wday), t.tm_hour, b.work_start, b.work_end);
      const modes::ScheduleSwitch sw = modes::schedule_switch(s.schedule_state, inside, b.mode, b.mode_by_schedule);
      s.schedule_state = inside ? 1 : 0;
      if (sw != modes::ScheduleSwitch::none)
        say_line(app, switch_mode(app, sw == modes::ScheduleSwitch::to_work ? AppMode::Work : AppMode::Companion, true));
    } else {
      s.schedule_state = 2;
    }
  }
  // 2. The mode notice.
  if (s.notice && now > s.notice_end) s.notice.reset();
  // 3. The away watcher.
  s.away_countdown -= dt;
  if (s.away_countdown <= 0) {
    s.away_countdown = 2;
    const double idle = app.life_pass.life_in.user_idle;
    life::CharacterMotion& m = app.life.m;
    const bool napping = life::in_activity(m, life::sleep);
    if (!b.welcome_back) {
      s.away.away = false;
    } else if (idle > 300) {
      if (!s.away.away) {
        s.away.away = true;
        s.away.since = now - static_cast<float>(idle - 300);
      }
      const bool quiet = app.tasks.focus_session || app.tasks.calendar_meeting || s.meeting_app;
      if (!work_timer_running(app) && b.mode != AppMode::Work && !quiet && is_lively(app)) {
        if (motion_is(m, MotionState::idle) && is_character_free(app) && !talking(app))
          start_activity(app, life::sleep, 0);
        else if (napping && m.timer > 9)
          m.timer = 0.8f;
      }
    } else {
      const bool was = s.away.away;
      s.away.away = false;
      if (was && idle >= 5) {
        s.away.away = true;  // not really back yet
      } else if (was) {
        if (napping) set_motion(m, MotionState::idle);
        if (now - s.away.since > 600 && (!s.away.welcomed || now - s.away.last_welcome > 1800) &&
            !reply_pending(app)) {
          s.away.welcomed = true;
          s.away.last_welcome = now;
          say_casually(app, modes::welcome_back_line(b.name));
          if (quiet_check(app, 0)) start_activity(app, life::wave, 0);
        }
      }
    }
  }
  // 4. The walk to the desk.
  if (b.mode == AppMode::Work && !s.desk && !app.life_pass.hidden && !app.life_pass.displays.empty()) {
    const bool ready = is_character_free(app) && !talking(app) && !reply_pending(app) && !reminder_due(app) &&
                       app.chat_side->queue.empty() && !app.life_pass.life_in.anything_running;
    if (!ready) {
      s.desk_wait.reset();
    } else if (!s.desk_wait) {
      s.desk_wait = now;
    } else if (now - *s.desk_wait > (now < 10 ? 1.0f : 20.0f)) {
      s.desk_wait.reset();
      arrive_at_desk(app);
      s.auto_seated = s.desk.has_value();
    }
  }
  // 5. The modes line, once.
  if (!b.modes_intro_seen && !b.welcome && now >= 6 && !reply_pending(app)) {
    b.modes_intro_seen = true;
    push_chat_line(app, 0, std::string(modes::kModesIntroLine));
  }
}

// ---- driving ----

void driving_rule_step(AppState& app, float dt) {
  if (!motion_is(app.life.m, MotionState::driving)) return;
  if (!app.controls.drive_input) {
    set_motion(app.life.m, MotionState::idle);
    return;
  }
  DriveInput& in = *app.controls.drive_input;
  modes::DriveState d;
  d.left = in.left, d.right = in.right, d.up = in.up, d.down = in.down, d.space = in.space, d.shift = in.shift,
  d.option = in.option;
  d.drop_mode = in.drop_mode, d.drop_top = in.drop_top, d.speed = in.speed, d.vertical_speed = in.vertical_speed,
  d.crouch = in.crouch, d.airborne = in.airborne;
  {
    LifeCall r(app);
    modes::driving_rule(r.c, d, dt);
  }
  in.drop_mode = d.drop_mode, in.drop_top = d.drop_top, in.speed = d.speed, in.vertical_speed = d.vertical_speed,
  in.crouch = d.crouch, in.airborne = d.airborne;
}

// The chat's requests carried out here: the modes and the desk.
void carry_out(AppState& app, ChatSide&, const chat::cmd::GoToDesk& a) {
  if (a.arrive)
    arrive_at_desk(app);
  else
    cancel_desk_session(app);
}
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetMode& a) { set_mode_command(app, a.mode); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::DescribeMode&) { describe_mode_command(app); }

}  // namespace zeppik
