#include "src/app/ui_pass.h"

#include <chrono>
#include <cmath>

#include "src/app/app_window_pass.h"
#include "src/app/frame_input.h"
#include "src/app/bubble.h"
#include "src/app/life_pass.h"
#include "src/app/act_checks.h"
#include "src/life/draw.h"
#include "src/app/pacing.h"
#include "src/app/state_file_hooks.h"
#include "src/figure/figure.h"
#include "src/app/tasks_pass.h"
#include "src/app/vault_step.h"
#include "src/app/moves_commands.h"
#include "src/app/web_calls_pass.h"
#include "src/sound/speech.h"
#include "src/app/window_levels.h"

namespace zeppik {

namespace {

// What the steps of one pass share besides the app state.
struct Pass {
  AppState& app;
  PassHost& host;
  RootInput raw;
  bool ended = false;

  float seconds_since(MonoTime t) { return std::chrono::duration<float>(host.now() - t).count(); }
  // Closes the current timed section at now and starts the next one.
  void close_section(PerfMeter::Section s) {
    MonoTime now = host.now();
    app.perf.section_time[s] += std::chrono::duration<float>(now - app.section_mark).count();
    app.section_mark = now;
  }
};

// ---- [setup] ----

// 1. Stamp the frame's start; the perf meter measures the pass from it.
void frame_start(Pass& p) {
  p.app.frame_start = p.host.now();
  p.app.section_mark = p.app.frame_start;
  p.app.declared_windows.clear();
  p.app.declared_windows.push_back({kRootViewportId, kRootTitle});
}

// 2. While the character is hidden the pass ends here.
void hidden_character(Pass& p) {
  if (p.app.hidden) p.ended = true;
}

// 3. Deadlines that follow real time catch up after sleep.
void wall_clock_catch_up_step(Pass& p) { wall_clock_catch_up(p.app, p.host.wall_now()); }

// 4. The input record of this pass.
void frame_input(Pass& p) {
  p.raw = p.host.read_root_input();
  p.app.root_input_events = p.raw.event_count;
  p.app.input = build_frame_input(p.raw, p.app.drive_input.has_value(), p.app.lifted_window);
}

// 5. A right-click opens the context menu.
void right_click_menu(Pass& p) { open_context_menu_on_right_click(p.app, p.raw); }

// 6. The double Esc: arm the quit, or save and close.
void double_esc(Pass& p) {
  if (handle_double_esc(p.app) != EscOutcome::Quit) return;
  save_state_file_now(p.app);
  p.host.send_command(kRootViewportId, ViewportCommand::close());
  p.ended = true;
}

// 7. Start, feed or end keyboard driving.
void driving_keys(Pass& p) { feed_driving_keys(p.app, p.raw); }

// 8. Focus request and the end of driving by a shortcut letter.
void focus_request_and_driving_letters(Pass& p) {
  refresh_life_inputs(p.app);
  zeppik::focus_request_and_driving_letters(p.app, p.host);
}
// 9. Display refresh and the first placement of the character.
void display_refresh(Pass& p) { zeppik::display_refresh(p.app, p.host, p.app.input.dt); }
// 10. Keyboard shortcuts of the character window.
void keyboard_shortcuts(Pass& p) { zeppik::keyboard_shortcuts(p.app); }
// 11. Clicks, double-clicks and petting.
void clicks_and_petting(Pass& p) {
  read_pointer_gesture(p.app.gesture, p.raw, p.app.run_clock);
  zeppik::clicks_and_petting(p.app, p.host, p.app.input.dt);
}
// 12. Dragging and throwing.
void dragging_and_throwing(Pass& p) { zeppik::dragging_and_throwing(p.app, p.raw); }

// ---- [updates] ----

// 13. Window-list pickup from the scan channel and particle housekeeping.
void window_list_pickup(Pass& p) { pick_up_window_lists(p.app); }
// 14. Pointer play and the hop down after a hop tour.
void pointer_play(Pass& p) { zeppik::pointer_play(p.app, p.app.input.dt); }
// 15. Character events, the desktop-life step, the frame's sound effects and the home reaction.
void desktop_life(Pass& p) { desktop_life_call(p.app, p.app.input.dt); }
// 16. Play ball.
void play_ball(Pass&) {}
// 17. Reminders missed while the program was closed (first pass).
void missed_reminders(Pass& p) { missed_reminders_step(p.app); }
// 18. Due timers and reminders, the hourly nudges and the signboard.
void due_timers(Pass& p) { due_reminders_step(p.app); }
// 19. Start of day and the time-of-day moments.
void start_of_day(Pass&) {}
// 20. Pets.
void pets(Pass&) {}
// 21. Friend, guests, every act's tick, hide-and-seek, the application in front, the battery.
void friend_guests_and_acts(Pass&) {}
// 22. Quirks.
void quirks(Pass&) {}
// 23. Weather particles and snow piles.
void weather_particles(Pass&) {}
// 24. Flood water and comfort meters.
void flood_and_comfort(Pass&) {}
// 25. Small visitors, notes and news by paper airplane.
void small_visitors(Pass&) {}
// 26. Spontaneous acts.
void spontaneous_acts(Pass&) {}
// 27. Meetings, focus sessions and nudges, then the day's timed helpers.
// The day's timed helpers so far: web calls waiting and in flight, then the to-dos that fall due.
void meetings_focus_and_nudges(Pass& p) {
  end_focus_when_due(p.app);
  web_calls_step(p.app);
}
// 28. Work schedule, away watcher and the walk to the desk.
void work_schedule(Pass&) {}
// 29. Sport and game drivers.
void sport_and_game_drivers(Pass&) {}
// 30. Desk glance cards.
void desk_glance_cards(Pass&) {}
// 31. Home life.
void home_life(Pass&) {}
// 32. Home tricks: lasso and lookout.
void home_tricks(Pass&) {}
// 33. Held-prop expiry and the music reaction.
void held_prop_and_music(Pass&) {}
// 34. Account replies, news fetch and feedback result.
void account_news_and_feedback(Pass&) {}
// 35. Voice input.
void voice_input(Pass&) {
  // A line waiting for the speech tool is spoken once it is free (or dropped when it waited too long).
  sound::speak_pending_line();
}
// 36. Dock-icon prank.
void dock_icon_prank(Pass&) {}
// 37. Window push.
void window_push(Pass&) {}
// 38. One queued command while the character is free and no reply waits.
void queued_command(Pass& p) { queued_command_step(p.app); }

// ---- [step] ----

// 39. Motion step. Its prelude advances the run clock once per frame, in double precision.
void motion_step(Pass& p) { zeppik::motion_step(p.app, p.app.input.dt); }
// 40. Reply delivery.
void reply_delivery(Pass& p) { reply_delivery_step(p.app); }
// 41. App fetch from the Dock.
void app_fetch(Pass&) {}
// 42. Kick and window-job results.
void kick_and_window_results(Pass&) {}
// 43. Window acts: lift, edge walk, stroll, peek, climb, hop tour.
void window_acts(Pass&) {}

// ---- [draw] ----

// 44. Paint the character into its own window.
void paint_character(Pass& p) {
  // The window's top-left is the figure box's origin; the standing feet rest at y 165.
  AppState& a = p.app;
  life::DrawInputs in;
  in.look = &a.block.look;
  in.character_free = is_character_free(a);
  life::draw_character(a.life, in, a.draw_memory, p.host.root_painter(), Vec2{0, 0});
}

// ---- [bubble/chat] ----

// 45. Speech bubble, context menu, daydream, offer card, app window.
void first_extra_windows(Pass& p) {
  speech_bubble_window(p.app, p.host);
  // The app window (last of this group), while it is open.
  app_window_step(p.app, p.host.ui_context());
}

// ---- [windows] ----

// 46. The vault's per-frame step, the remaining extra windows, and every act's own windows.
void vault_and_remaining_windows(Pass& p) { vault_frame_step(p.app); }

// 47. Reduce Motion, read again every 5 s of run clock.
void reduce_motion_refresh(Pass& p) {
  if (!reduce_motion_due(p.app)) return;
  p.app.reduce_motion_read_at = p.app.run_clock;
  if (p.app.platform) p.app.reduce_motion = p.app.platform->reduce_motion();
}

// ---- end of the timed sections ----

// 48. The frame time the next pass's steps animate by.
void clamped_frame_time_step(Pass& p) { p.app.last_frame_time = clamped_frame_time(p.raw.dt); }
// 49. Off-screen rescue and lost-ledge fall.
void off_screen_rescue(Pass& p) {
  zeppik::off_screen_rescue(p.app, p.app.input.dt);
  lost_ledge_check(p.app, p.app.input.dt);
  store_life_counters(p.app);
}

// 50. The performance meter.
void perf_meter(Pass& p) {
  float w = p.seconds_since(p.app.frame_start);
  if (p.app.bubble_line && p.app.run_clock < p.app.bubble_until) p.app.perf.bubble_frames += 1;
  if (auto line = perf_meter_tick(p.app.perf, w, p.app.input.dt)) p.host.print_error_line(*line);
}

// 51. Save timing.
void save_timing(Pass& p) { save_check(p.app, p.app.input.dt); }
// 52. Position repair.
void position_repair(Pass& p) { zeppik::position_repair(p.app); }

// 53. Window levels and the root window's position.
void window_levels(Pass& p) {
  // A game, a sport the user plays and acts with an act card lower the app window once they exist.
  apply_window_levels(p.app, p.host, app_window_level(false, false, false));
  follow_character_with_root(p.app, p.host);
}

// 54. Sleep out the rest of the interval, stamp the frame end and ask for the next frame at once.
void frame_pacing(Pass& p) {
  auto rest = pacing_sleep(p.app, p.app.root_input_events, p.host.now());
  if (rest.count() > 0) p.host.sleep_for(rest);
  finish_pacing(p.app, p.host.now());
  p.host.request_repaint();
}

using Step = void (*)(Pass&);
constexpr Step kSteps[kPassSteps] = {
    frame_start, hidden_character, wall_clock_catch_up_step, frame_input, right_click_menu, double_esc,
    driving_keys, focus_request_and_driving_letters, display_refresh, keyboard_shortcuts, clicks_and_petting,
    dragging_and_throwing,
    // updates
    window_list_pickup, pointer_play, desktop_life, play_ball, missed_reminders, due_timers, start_of_day, pets,
    friend_guests_and_acts, quirks, weather_particles, flood_and_comfort, small_visitors, spontaneous_acts,
    meetings_focus_and_nudges, work_schedule, sport_and_game_drivers, desk_glance_cards, home_life, home_tricks,
    held_prop_and_music, account_news_and_feedback, voice_input, dock_icon_prank, window_push, queued_command,
    // step
    motion_step, reply_delivery, app_fetch, kick_and_window_results, window_acts,
    // draw
    paint_character,
    // bubble/chat
    first_extra_windows,
    // windows
    vault_and_remaining_windows, reduce_motion_refresh,
    // untimed
    clamped_frame_time_step, off_screen_rescue, perf_meter, save_timing, position_repair, window_levels,
    frame_pacing};

}  // namespace

bool ui_pass(AppState& app, PassHost& host) {
  Pass p{app, host, RootInput{}};
  for (int i = 0; i < kPassSteps; ++i) {
    int n = i + 1;
    // The timed sections end where the next one starts.
    switch (n) {
      case 13: p.close_section(PerfMeter::Setup); break;
      case 39: p.close_section(PerfMeter::Updates); break;
      case 44: p.close_section(PerfMeter::Step); break;
      case 45: p.close_section(PerfMeter::Draw); break;
      case 46: p.close_section(PerfMeter::BubbleChat); break;
      case 49: p.close_section(PerfMeter::Windows); break;
      default: break;
    }
    if (app.trace) app.trace->steps.push_back(n);
    kSteps[i](p);
    if (p.ended) return false;
  }
  return true;
}

}  // namespace zeppik
