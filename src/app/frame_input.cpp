/*
 * Turns the root window's raw input into the record kept in app.controls and runs the steps that
 * act on it: clock catch-up, context menu, quit and driving. The run clock app.life.m.clock times
 * the quit question and the driving idle limit. read_frame_input has to come before the double-Esc
 * step, which reads the record, while feed_driving_keys takes the raw input because the record
 * hides Esc and jump during driving.
 */
#include "src/app/frame_input.h"
#include "src/tasks/day/calendar.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

#include <cmath>

#include "platform/mathx.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_ops.h"

namespace zeppik {

// The first call only stores the three clock readings and returns 0. Later calls compare how far
// the boot clock and the run clock moved since the previous one.
float wall_clock_catch_up(AppState& app, WallTime now, double boot_seconds) {
  float caught = 0;
  if (app.frame.last_wall_time && app.frame.last_boot_time) {
    const double run = static_cast<double>(app.life.m.clock) - static_cast<double>(app.frame.last_run_clock);
    double slept = boot_seconds - *app.frame.last_boot_time;
    // Written as a negation so that NaN becomes 0 as well as a boot clock that went backwards.
    if (!(slept > 0)) slept = 0;
    double w = std::chrono::duration<double>(now - *app.frame.last_wall_time).count();
    if (!std::isfinite(w)) w = 0;
    const double gap = slept - run;
    // The time the run clock fell behind, one pass at a time (passes further apart than its longest step) or all
    // at once (a suspend): caught up once it adds up to more than the gap.
    app.frame.run_clock_lag += std::max(0.0, gap);
    // Six passes 1 s apart that each advance the run clock by 0.1 s add 0.9 s of lag apiece; the
    // sixth reaches 5.4, so a timer due at 100 becomes due at 94.6.
    if (app.frame.run_clock_lag > kCatchUpGap) {
      auto g = static_cast<float>(app.frame.run_clock_lag);
      for (auto& t : app.tasks.live_timers) t.due -= g;
      shift_chat_timers(app, g);  // the live reminders and the nudge times of the chat
      if (app.tasks.focus_session) app.tasks.focus_session->end -= g;
      caught = g;
      // Cleared so that the same seconds are not taken off the deadlines twice.
      app.frame.run_clock_lag = 0;
    }
    // The calendar's times are read against the wall clock: after a suspend or a jump of the wall clock either
    // way it is read again.
    const bool wall_moved = std::abs(w - run) > kCatchUpGap;
    // Tests this pass's gap, not the accumulated lag, so slow passes that add up shift the timers
    // without dropping the calendar.
    if (gap > kCatchUpGap || wall_moved) {
      app.tasks.calendar_events.clear();
      app.tasks.calendar_meeting = false;
      app.tasks.calendar_read_countdown = 0;
      day::forget_calendar_reading(*app.day);
    }
  }
  app.frame.last_wall_time = now;
  app.frame.last_boot_time = boot_seconds;
  app.frame.last_run_clock = app.life.m.clock;
  return caught;
}

FrameInput build_frame_input(const RootInput& in, bool driving, bool lift_present) {
  FrameInput f;
  f.dt = clamp_safe(in.dt, 0.0f, 0.1f);
  f.monitor_size = in.monitor_size;
  f.window_rect = in.window_rect;
  f.pointer_pos = in.pointer_pos;
  f.primary_down = in.primary_down;
  f.esc_pressed = !driving && in.pressed_key(Key::Escape);
  f.r_pressed = in.pressed_key(Key::R);
  f.w_pressed = in.pressed_key(Key::W);
  f.t_pressed = in.pressed_key(Key::T);
  f.m_pressed = in.pressed_key(Key::M);
  f.p_pressed = in.pressed_key(Key::P);
  f.c_pressed = in.pressed_key(Key::C);
  f.b_pressed = in.pressed_key(Key::B);
  f.l_pressed = in.pressed_key(Key::L);
  f.jump_pressed = !driving && (in.pressed_key(Key::Space) || in.pressed_key(Key::J));
  struct Entry {
    Key key;
    uint8_t kind, sub;
  };
  // The first match wins, so with S and Z pressed in the same frame only S counts.
  static constexpr Entry kActivityKeys[] = {{Key::S, 0, 0}, {Key::Z, 1, 0}, {Key::D, 2, 2}, {Key::H, 5, 0},
                                            {Key::Y, 2, 0}, {Key::U, 15, 0}, {Key::G, 2, 1}};
  for (const auto& e : kActivityKeys) {
    if (in.pressed_key(e.key)) {
      f.activity_key = {e.kind, e.sub};
      break;
    }
  }
  f.kick_key = in.pressed_key(Key::F) ? 1 : in.pressed_key(Key::K) ? 0 : 2;
  f.up_pressed = lift_present && in.pressed_key(Key::Up);
  return f;
}

RootInput read_frame_input(AppState& app, PassHost& host) {
  RootInput raw = host.read_root_input();
  app.frame.root_input_events = raw.event_count;
  // Uses the driving state from before this pass's driving step, so the Esc that ends driving does
  // not also arm the quit.
  app.controls.input = build_frame_input(raw, app.controls.drive_input.has_value(), app.controls.lifted_window);
  return raw;
}

void open_context_menu_on_right_click(AppState& app, const RootInput& in) {
  if (!in.secondary_clicked || !in.window_rect || !in.pointer_pos) return;
  app.controls.context_menu.open = true;
  // The pointer is relative to the window, so the window's corner is added: left 200 and pointer x
  // 30 give 238.
  app.controls.context_menu.point = {in.window_rect->left + in.pointer_pos->x + 8, in.window_rect->top + in.pointer_pos->y};
  app.controls.context_menu.opened_at = app.life.m.clock;
}

EscOutcome handle_double_esc(AppState& app) {
  if (!app.controls.input.esc_pressed) return EscOutcome::None;
  // Armed at clock 10, an Esc at 14.9 quits; one at 15 is too late and counts as a first press,
  // with a new deadline of 20.
  if (app.controls.quit_armed && app.life.m.clock < app.controls.quit_deadline) return EscOutcome::Quit;
  app.controls.quit_armed = true;
  app.controls.quit_deadline = app.life.m.clock + kQuitWindow;
  // Straight into the bubble: not spoken and not in the transcript.
  app.say.bubble_line = kQuitQuestion;
  app.say.bubble_until = app.life.m.clock + kQuitWindow;
  return EscOutcome::Armed;
}

bool quit_on_double_esc(AppState& app, PassHost& host) {
  if (handle_double_esc(app) != EscOutcome::Quit) return false;
  save_state_file_now(app);
  host.send_command(kRootViewportId, ViewportCommand::close());
  return true;
}

void start_driving(AppState& app) {
  if (app.controls.drive_input) return;
  app.controls.lifted_window = false;
  DriveInput d;
  d.last_key_time = app.life.m.clock;
  switch (app.life.m.state) {
    case MotionState::idle:
    case MotionState::activity:
    case MotionState::holding_up:
      set_motion(app.life.m, MotionState::driving);
      break;
    case MotionState::jumping:
    case MotionState::falling:
      // In the air the vertical speed is taken from m.timer before the state changes;
      // feed_driving_keys passes it on if driving ends in mid-air.
      d.airborne = true;
      d.vertical_speed = app.life.m.timer;
      set_motion(app.life.m, MotionState::driving);
      break;
    // Other states keep their motion, yet the driving record is still created below.
    default:
      break;
  }
  app.controls.drive_input = d;
  app.controls.focus_request = true;
  say_line_str(app, kDrivingStartLine);
}

void feed_driving_keys(AppState& app, const RootInput& in) {
  bool left = in.held_key(Key::Left), right = in.held_key(Key::Right), down = in.held_key(Key::Down);
  bool up = in.pressed_key(Key::Up);
  bool space = in.pressed_key(Key::Space) || in.pressed_key(Key::J);
  bool shift = in.held_key(Key::Shift), option = in.held_key(Key::Alt);
  bool escape = in.pressed_key(Key::Escape);
  bool any = in.any_key_held || in.held.any();

  if (!app.controls.drive_input) {
    // While a window is lifted, Up alone does not start driving, but the other arrows do and clear
    // the lifted flag.
    if (left || right || down || (up && !app.controls.lifted_window)) start_driving(app);
  }
  // No return after a start: the key that switched driving on is also fed to it in this pass.
  if (!app.controls.drive_input) return;
  DriveInput& d = *app.controls.drive_input;
  d.left = left, d.right = right, d.up = up, d.down = down, d.space = space, d.shift = shift, d.option = option,
  d.escape = escape;
  d.any_key_held = any;
  // Any held key, not just a driving key, postpones the idle end.
  if (any) d.last_key_time = app.life.m.clock;

  const char* line = nullptr;
  if (escape) {
    line = kDrivingEscLine;
  } else if (app.life.m.clock > d.last_key_time + kDrivingIdleLimit) {
    line = kDrivingIdleLine;
  }
  if (!line) return;
  // Copied out first because d refers into the record that reset() destroys.
  bool airborne = d.airborne;
  float vy = d.vertical_speed;
  app.controls.drive_input.reset();
  app.life.m.run = false;
  // A state that is no longer driving is left alone.
  if (app.life.m.state == MotionState::driving) {
    set_motion(app.life.m, airborne ? MotionState::falling : MotionState::idle, vy);
  }
  say_line_str(app, line);
}

}  // namespace zeppik
