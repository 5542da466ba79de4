#include "src/app/ui_pass.h"
#include "src/app/voice_input.h"
#include "src/app/app_state.h"

#include "src/app/act_checks.h"
#include "src/app/acts_pass.h"
#include "src/app/app_window_pass.h"
#include "src/app/bubble.h"
#include "src/app/day_pass.h"
#include "src/app/day_ops.h"
#include "src/app/desktop_pass.h"
#include "src/app/context_menu.h"
#include "src/app/frame_input.h"
#include "src/app/games_pass.h"
#include "src/app/games_ops.h"
#include "src/app/rides_pass.h"
#include "src/app/home_pass.h"
#include "src/app/home_windows.h"
#include "src/app/home_tricks_pass.h"
#include "src/app/home_ops.h"
#include "src/app/life_pass.h"
#include "src/app/life_ops.h"
#include "src/app/lookout_pass.h"
#include "src/app/pacing.h"
#include "src/app/signboard_window.h"
#include "src/app/state_file_hooks.h"
#include "src/app/tasks_pass.h"
#include "src/app/tasks_ops.h"
#include "src/app/vault_step.h"
#include "src/app/moves_commands.h"
#include "src/app/desk_window.h"
#include "src/app/modes_pass.h"
#include "src/app/music_pass.h"
#include "src/app/offer_window.h"
#include "src/app/daydream_window.h"
#include "src/app/online_pass.h"
#include "src/app/web_calls_pass.h"
#include "src/app/window_tools_pass.h"
#include "src/app/window_tools_ops.h"
#include "src/app/window_levels.h"
#include "src/app/session_pass.h"
#include "src/app/weather_pass.h"
#include "src/app/weather_ops.h"
#include "src/app/companions_pass.h"
#include "src/sound/speech.h"

namespace zeppik {

bool ui_pass(AppState& app, PassHost& host) {
  using Section = PerfMeter::Section;
  SectionTimer perf(app.frame.perf, host);
  auto step = [&host](int number, std::string_view name) { host.step_started(number, name); };
  const float& dt = app.controls.input.dt;  // this pass's frame time, once the input record is built

  // ---- setup ----
  step(1, "frame start");
  start_frame(app, host.now());
  start_declared_windows(app);
  perf.begin(Section::Setup);
  step(2, "hidden character");
  if (app.life_pass.hidden) return false;
  step(3, "wall-clock catch-up");
  wall_clock_catch_up(app, host.wall_now(), host.boot_seconds());
  step(4, "frame input");
  const RootInput raw = read_frame_input(app, host);
  session_step(app, raw);
  step(5, "right-click menu");
  open_context_menu_on_right_click(app, raw);
  step(6, "double Esc");
  if (quit_on_double_esc(app, host)) return false;
  step(7, "driving keys");
  feed_driving_keys(app, raw);
  step(8, "focus request and driving letters");
  refresh_life_inputs(app);
  focus_request_and_driving_letters(app, host);
  step(9, "display refresh");
  display_refresh(app, host, dt);
  step(10, "keyboard shortcuts");
  keyboard_shortcuts(app);
  ball_key(app);
  step(11, "clicks and petting");
  read_pointer_gesture(app.life_pass.gesture, raw, app.life.m.clock);
  clicks_and_petting(app, host, dt);
  step(12, "dragging and throwing");
  dragging_and_throwing(app, raw);

  // ---- updates ----
  perf.begin(Section::Updates);
  step(13, "window-list pickup");
  pick_up_window_lists(app);
  step(14, "pointer play");
  pointer_play(app, dt);
  step(15, "desktop life");
  desktop_life_call(app, dt);
  weather_ambience_step(app);
  step(16, "play ball");  // the ball game
  play_ball_step(app, dt);
  step(17, "missed reminders");
  missed_reminders_step(app);
  step(18, "due timers");
  due_reminders_step(app);
  step(19, "start of day");  // the start of day and the time-of-day moments
  start_of_day_step(app);
  step(20, "pets");  // the pets
  pets_step(app, dt);
  step(21, "friend, guests and acts");  // friend, guests, acts' ticks, hide-and-seek, front app, battery
  friend_and_hide_step(app, dt);
  guests_step(app, dt);
  acts_tick_step(app, dt);
  app_remarks_step(app, dt);
  battery_reading_step(app, dt);
  step(22, "quirks");  // the quirk scheduler
  quirk_step(app);
  step(23, "weather particles");  // weather particles and snow piles
  weather_particles_pass_step(app, dt);
  step(24, "flood and comfort");  // flood water and the comfort meters
  flood_and_comfort_step(app, dt);
  step(25, "small visitors");  // small visitors, notes and news by paper airplane
  visitors_step(app, dt);
  step(26, "spontaneous acts");  // the spontaneous acts
  spontaneous_act_step(app);
  step(27, "meetings, focus and nudges");
  meetings_and_focus_step(app, dt);
  // The day's helpers, with the web calls and the to-dos that fall due in their place.
  run_helper_tick(app, dt);
  step(28, "work schedule");  // work schedule, away watcher and the walk to the desk
  routine_step(app, dt);
  step(29, "sport and game drivers");  // the sport and game drivers
  sport_and_game_drivers(app, dt);
  step(30, "desk glance cards");  // the desk glance cards
  desk_card_step(app);
  step(31, "home life");
  home_step(app, dt);
  step(32, "home tricks");  // the lasso and the lookout
  home_tricks_step(app);
  lookout_step(app);
  step(33, "held prop and music");  // held-prop expiry and the music reaction
  music_step(app, dt);
  step(34, "account, news and feedback");  // account replies, news fetch and the feedback result
  account_news_feedback_step(app);
  // the speaker starts a waiting line itself as soon as the one before it ends
  step(35, "voice input");
  voice_input_step(app);
  step(36, "dock-icon prank");  // the dock-icon prank
  step(37, "window push");  // the window push
  window_push_step(app, dt);
  step(38, "queued command");
  english_words_step(app);
  queued_command_step(app);

  // ---- step ----
  perf.begin(Section::Step);
  step(39, "motion step");
  acts_motion_step(app, dt);
  sport_lift_step(app);
  ride_motion_step(app, dt);
  driving_rule_step(app, dt);
  step(40, "reply delivery");
  reply_delivery_step(app);
  step(41, "app fetch");  // the app fetch
  app_fetch_step(app);
  step(42, "kick and window-job results");  // the kick and the window jobs' results
  kick_results_step(app);
  file_search_results_step(app);
  step(43, "window acts");  // lift, edge walk, stroll, peek, climb, hop tour
  window_acts_step(app);

  // ---- draw ----
  perf.begin(Section::Draw);
  step(44, "paint character");
  paint_character(app, host.root_painter(), host.ui_context());

  // ---- bubble/chat ----
  perf.begin(Section::BubbleChat);
  step(45, "first extra windows");
  speech_bubble_window(app, host);
  if (context_menu_step(app, host)) return false;  // "Quit Zeppik": the rest of the pass is skipped
  daydream_window_step(app, host);
  offer_card_window_step(app, host);
  lights_check_step(app);
  app_window_step(app, host.ui_context());

  // ---- windows ----
  perf.begin(Section::Windows);
  step(46, "vault and remaining windows");
  vault_frame_step(app, host.ui_context());
  ball_window_step(app, host);
  sky_overlays(app, host);
  show_every_act_windows(app, host);
  game_windows_step(app, host);
  desk_window(app, host);
  home_window_step(app, host);
  beach_window_step(app, host);
  signboard_window_step(app, host);
  pet_window_step(app, host);
  friend_window_step(app, host);
  guest_windows_step(app, host);
  // the remaining extra windows come here
  step(47, "reduce motion refresh");
  refresh_reduce_motion(app);
  perf.end();

  // ---- end of the timed sections ----
  step(48, "clamped frame time");
  keep_frame_time(app, raw.dt);
  step(49, "off-screen rescue");
  off_screen_rescue(app, dt);
  lost_ledge_check(app, dt);
  store_life_counters(app);
  step(50, "perf meter");
  perf_meter_step(app, host);
  step(51, "save timing");
  save_check(app, dt);
  step(52, "position repair");
  position_repair(app);
  step(53, "window levels");
  // A game, a sport the user plays and a running show lower the app window.
  apply_window_levels(app, host, app_window_level(app));
  keep_character_in_place(app);
  follow_character_with_root(app, host);
  step(54, "frame pacing");
  pace_frame(app, host);
  return true;
}

}  // namespace zeppik
