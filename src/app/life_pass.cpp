/*
 * Carries the character through each pass: it gathers what the life rules read, turns pointer and
 * keys into gestures and commands, moves the character, brings it back from places it cannot stay
 * and paints it. Most steps open a LifeCall over the shared life record; the rules change that
 * record and queue requests, sounds and lines, which are carried out when the call ends. Ages and
 * delays are measured on the run clock in that record, while countdowns and hold times add up the
 * frame's dt. Inputs have to be refreshed before the rules run, and the gesture read before clicks
 * and drags are handled, because its event flags last for one reading.
 */
#include "src/app/life_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/games_ops.h"
#include "src/app/modes_ops.h"
#include "src/app/life_ops.h"
#include "src/app/companions_ops.h"
#include "platform/window_scan.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <tuple>
#include <thread>

#include "src/app/act_checks.h"
#include "src/app/chat_side.h"
#include "src/app/home_ops.h"
#include "src/app/offer_ops.h"
#include "src/life/draw.h"
#include "src/life/life_commands.h"
#include "src/tasks/tasks_commands.h"
#include "src/app/lookout_ops.h"
#include "src/app/say.h"
#include "src/app/weather_ops.h"
#include "src/app/window_tools_ops.h"
#include "src/sound/act_sounds.h"
#include "src/sound/playback.h"
#include "src/sound/speech.h"
#include "src/memory/helpers.h"
#include "src/app/app_window_state.h"
#include "src/app/session_state.h"
#include "src/modes/state.h"

namespace zeppik {

namespace {

}  // namespace

// Hands each queued request to the part that owns it. The record's fields change meaning with the
// kind: dx goes along with the position of a kicked window, but is the last argument of the sound
// call for an act sound, where any text other than "squeak" plays the toot.
void carry_out_life_request(AppState& app, life::Ctx& c, const life::Request& r) {
  using K = life::RequestKind;
  switch (r.kind) {
    case K::start_window_climb: window_climb_request(app, r.text); break;
    case K::start_window_peek: window_peek_request(app); break;
    case K::lookout: lookout_command(app); break;
    case K::leave_home: leave_home_now_request(app); break;
    case K::leave_desk: cancel_desk_session(app); break;
    case K::give_up_beach: give_up_beach_request(app); break;
    case K::place_beach: place_beach_request(app); break;
    case K::set_cape_colour:
      // The run across flies with a cape: a look without one gets the red cape, and keeps it.
      if (!app.block.look.cape) app.block.look.cape = look_colour(kRunAcrossCape);
      // The input copy is set by hand because it is otherwise filled only by refresh_life_inputs;
      // rules still running in this pass would not see the new cape.
      app.life_pass.life_in.look_has_cape = true;
      break;
    case K::count_stretch: {
      const FixedWallClock wall(pass_wall_seconds(app));
      tasks::count_today_and_streak(app.block, wall);
      break;
    }
    case K::clear_pick_up_flag:
      // Desktop life cleared its own flag with the request; no other part keeps a pick-up record yet.
      app.life.pick_up_in_progress = false;
      break;
    case K::withdraw_offer: life::withdraw_offer(c); break;
    case K::kick_window: kicked_window_request(app, r.x, r.y, r.dx, r.at); break;
    case K::home_arrived: home_arrived_request(app, r.arg); break;
    case K::prepare_toot_sounds:
      sound::start_act_sound_rendering({{sound::ActSound::toot, 0.95f}, {sound::ActSound::squeak, 0.5f}});
      break;
    case K::act_sound:
      if (app.platform && !app.life_pass.hidden)
        sound::play_act_sound(app.platform, r.text == "squeak" ? sound::ActSound::squeak : sound::ActSound::toot, r.dx);
      break;
  }
}

// The context is built around this object's own event record, so that record must be constructed
// first, which the member order in the struct ensures. A copy would keep pointing at the first
// object's events, hence the deleted copy operations.
LifeCall::LifeCall(AppState& a) : app(a), c{a.life, a.life_pass.life_in, a.rng.s, ev} {}

// Runs from the destructor and may also be called earlier by hand. The events are emptied at the
// end, so the second run finds nothing and no sound or line comes twice.
void LifeCall::finish() {
  // The requests first: their owners may add lines and sounds of their own, which are carried out below.
  std::vector<life::Request> requests = std::move(ev.requests);
  // The requests were moved to a local list so that owners can write to the event record without
  // disturbing the loop over it. A moved-from vector has no promised contents, so it is cleared
  // explicitly.
  ev.requests.clear();
  for (const auto& r : requests) carry_out_life_request(app, c, r);
  for (const auto& e : ev.effects) play_effect(app, e.name, e.volume);
  // Novelty voice sounds ("boing" when it jumps, "whoosh" across the display, "hup" at home); life asks for
  // them only when sound is allowed.
  for (std::size_t i = 0; i < ev.voices.size() && i < ev.voice_texts.size(); ++i)
    if (app.platform && !app.life_pass.hidden) sound::play_voice_sound(app.platform, ev.voice_texts[i], ev.voices[i].name);
  for (const auto& l : ev.said) {
    if (l.casual)
      say_casually(app, l.text);
    else
      say_line_str(app, l.text);
  }
  ev = {};
}

namespace {


const ScreenRect& display_or_first(const AppState& app) {
  // A display list without the current display falls back to the first display.
  static const ScreenRect kStandIn{0, 1440, 0, 0, 900, 900};
  if (app.life_pass.displays.empty()) return kStandIn;
  return app.life.m.screen_index < app.life_pass.displays.size() ? app.life_pass.displays[app.life.m.screen_index] : app.life_pass.displays.front();
}

bool can_be_petted(uint8_t s) {
  // Seated at its home too: a character the user can see can be clicked and petted.
  return s == MotionState::idle || s == MotionState::activity || s == MotionState::holding_up ||
         s == MotionState::at_home;
}

// The random offset, from -12 to 12, serves both as the start position and as the sideways speed,
// so hearts spread outwards as they rise. A draw of 0.75 gives 6: the heart starts at x + 81,
// drifts right at 6 points a second and lives 1.3 seconds.
void add_heart(AppState& app, float now) {
  float r = 24.0f * app.rng.next_unit() - 12.0f;
  app.life.particles.push_back(
      life::DustParticle{0, app.life.m.x + 75 + r, app.life.m.y + 30, r, -45, now, 1.3f});
}

// Must be called only while there is a drive input. Its airborne flag and vertical speed are read
// before the reset, because a character let go in mid-air goes on falling at the speed it had. A
// motion state that is no longer driving is left as it is.
void end_driving_by_letter(AppState& app) {
  bool airborne = app.controls.drive_input->airborne;
  float vy = app.controls.drive_input->vertical_speed;
  app.controls.drive_input.reset();
  app.life.m.run = false;
  if (motion_is(app.life.m, MotionState::driving))
    set_motion(app.life.m, airborne ? MotionState::falling : MotionState::idle, vy);
}

}  // namespace

// ---- inputs ----

void refresh_life_inputs(AppState& app) {
  life::LifeInputs& in = app.life_pass.life_in;
  if (in.screens.empty() || in.screens != app.life_pass.displays) in.screens = app.life_pass.displays;
  in.pointer = app.platform ? app.platform->pointer_position() : std::nullopt;
  // The idle time is asked of the desktop at most once a second of run clock (a jump of the clock, either way,
  // asks again); between readings and when the desktop does not know, the last value stays.
  if (app.platform && !(std::fabs(app.life.m.clock - app.life_pass.idle_read_at) < kIdleReadInterval)) {
    // The time is noted before the answer is known, so a desktop that cannot tell is also asked
    // only once per interval. The negated comparison above makes a NaN clock count as due.
    app.life_pass.idle_read_at = app.life.m.clock;
    if (auto idle = app.platform->idle_seconds(); idle && std::isfinite(*idle) && *idle >= 0) in.user_idle = *idle;
  }
  const PersistentBlock& b = app.block;
  in.settings.desktop_life = b.desktop_life;
  in.settings.motion = static_cast<life::MotionSetting>(b.motion);  // the same three values in the same order
  // Where the character's window stays where the desktop put it, the character does not walk off it.
  in.settings.walk_pace = app.session->abilities.moves_own_windows ? b.walk_pace : 0;
  in.settings.offers = b.offers;
  in.settings.reminder_visits = b.reminder_visits;
  in.settings.sound = b.sound;
  in.settings.work_sounds = b.work_sounds;
  in.settings.look_height = b.look.height;
  in.look_has_cape = b.look.cape.has_value();
  in.mode = static_cast<life::Mode>(b.mode);
  in.hidden = app.life_pass.hidden;
  in.reduce_motion = app.life_pass.reduce_motion;
  in.meeting_b = app.tasks.calendar_meeting;
  in.speech_running = app.life.m.clock < app.say.talking_until;
  in.driving_session = app.controls.drive_input.has_value();
  in.window_lifted = app.controls.lifted_window;
  // A show that holds the character is not to be interrupted by a hop onto a newly opened window.
  in.character_free = !app.tasks.focus_session && !app.tasks.calendar_meeting && !app.controls.drive_input &&
                      !app.controls.lifted_window && app.life.m.state != MotionState::performing_act &&
                      !companions_hold_character(app);
  // Both callbacks hold a reference to the app and stay in the inputs after this function returns,
  // so the app has to outlive them.
  in.quiet_check = [&app](uint8_t cls) { return quiet_check(app, cls); };
  in.make_offer = [&app] { return make_offer(app); };
  {
    const life::OfferCard& card = app.life.offer;
    const float now = app.life.m.clock;
    // The answer codes are read as 255 for no card, 2 for a card still waiting, and 0 or 1 for an
    // answered one; -1 stands for an age that does not apply. A card shown at 40 and still waiting
    // at 46 gives age 6, pending true and answered age -1.
    in.offer_card_age = card.answer == 255 ? -1 : now - card.shown_at;
    in.offer_pending = card.answer == 2;
    in.offer_answered_age = card.answer <= 1 ? now - card.answered_at : -1;
  }
  {
    const FixedWallClock wall(pass_wall_seconds(app));
    const std::tm local = wall.local(wall.now_unix());
    in.local_hour = local.tm_hour;
    in.local_minute = local.tm_min;
  }
}

// ---- window lists ----

void start_window_sampler(AppState& app) {
  // Does nothing without a desktop or when a sampler already exists. The channel is stored only
  // after the scanner has been built, so when its thread cannot start the member stays empty and
  // pick_up_window_lists tries again on the next pass.
  if (!app.platform || app.life_pass.window_sampler) return;
  auto ch = make_channel<WindowList>(4);
  try {
    app.life_pass.window_scanner = std::make_unique<WindowScanner>(app.platform, ch);
  } catch (const std::system_error&) {
    return;  // no sampler: the start-up scan's list stays
  }
  app.life_pass.window_sampler = ch;
}

void pick_up_window_lists(AppState& app) {
  if (!app.life_pass.window_sampler) start_window_sampler(app);
  bool changed = false;
  if (app.life_pass.window_scan) {
    // The single scan is read before the sampler, so a list from the sampler replaces it. A failed
    // scan keeps the list at hand, and the scan is dropped whatever its result.
    if (auto r = app.life_pass.window_scan->try_recv()) {
      if (r->ok()) {
        app.life_pass.windows = std::move(r->value());
        changed = true;
      }
      app.life_pass.window_scan.reset();
    }
  }
  if (app.life_pass.window_sampler) {
    // Drains everything that is waiting; the last list received is the one that stays.
    while (auto list = app.life_pass.window_sampler->try_recv()) {
      app.life_pass.windows = std::move(*list);
      changed = true;
    }
  }
  if (changed) app.life_pass.life_in.windows = app.life_pass.windows;
  // A window shown, hidden or closed: the scan looks at once, so a character standing on a closed window does not
  // wait out the scan's pace.
  if (app.platform && app.platform->take_window_list_change()) {
    app.life_pass.life_in.windows_told_by_manager = true;
    if (app.life_pass.window_scanner) app.life_pass.window_scanner->look_now();
  }
  // The scan thread looks again every 350 ms while the character perches on a window, else every 2 s.
  if (app.life_pass.window_scanner) app.life_pass.window_scanner->set_perch_pace(app.life.perch.has_value());

  // Particles: gone once their age reaches their life; falling drops speed up.
  const float now = app.life.m.clock, dt = app.controls.input.dt;
  auto& v = app.life.particles;
  // Expired particles go before the others are moved. For kind 3 the speed grows before the
  // position uses it: from rest, a dt of 0.02 gives a speed of 18 and a first move of 0.36 points.
  v.erase(std::remove_if(v.begin(), v.end(), [now](const life::DustParticle& p) { return now - p.start >= p.life; }),
          v.end());
  for (auto& p : v) {
    if (p.kind == 3) p.vy += 900 * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
  }
}

// ---- displays and the first placement ----

void display_refresh(AppState& app, PassHost& host, float dt) {
  app.life_pass.display_refresh_countdown -= dt;
  // Written as a negation so that a NaN countdown also leads to a refresh and a fresh interval,
  // rather than stopping refreshes for good.
  if (!(app.life_pass.display_refresh_countdown > 0)) {
    app.life_pass.display_refresh_countdown = kDisplayRefreshInterval;
    std::vector<ScreenRect> fresh;
    if (app.platform) fresh = app.platform->screen_rects();
    // When the desktop reports no display, the frame's monitor size stands in as a single display
    // at the origin. If that is missing as well, the fresh list stays empty and the known displays
    // are kept.
    if (fresh.empty() && app.controls.input.monitor_size && app.controls.input.monitor_size->x > 0 && app.controls.input.monitor_size->y > 0) {
      const Vec2 s = *app.controls.input.monitor_size;
      fresh.push_back(ScreenRect{0, s.x, 0, 0, s.y, s.y});
    }
    if (!fresh.empty() && fresh != app.life_pass.displays) {
      // Separates a changed layout from a change in the usable area alone, which updates the list
      // but lets a game or sport go on. A different count settles it at once, and the loop then
      // never runs, so the old list is not indexed past its end.
      bool arrangement = fresh.size() != app.life_pass.displays.size();
      for (std::size_t i = 0; !arrangement && i < fresh.size(); ++i) {
        const ScreenRect &a = fresh[i], &b = app.life_pass.displays[i];
        arrangement = !(a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom);
      }
      app.life_pass.displays = std::move(fresh);
      app.life_pass.life_in.screens = app.life_pass.displays;
      LifeCall call(app);
      life::update_current_screen(call.c, false);
      if (arrangement) {
        // What is laid out per display ends: a sport or a game the character was playing.
        if (app.life.m.state == MotionState::playing_sport || app.life.m.state == MotionState::playing_game)
          set_motion(app.life.m, MotionState::idle);
      }
    }
  }

  // Happens once. Screens and screen index are set before the ground height is asked for, since
  // that is worked out from them. The 150 taken off is the character window's width: on a display
  // from 0 to 1440, a draw of 0.5 puts x at 645, and no draw puts the window past the right edge.
  if (!app.life_pass.character_placed) {
    app.life_pass.life_in.screens = app.life_pass.displays;
    app.life.m.screen_index = 0;
    const ScreenRect& d = display_or_first(app);
    const float u = app.rng.next_unit();
    LifeCall call(app);
    const float x = d.left + u * (d.right - 150 - d.left);
    const float y = life::ground_y(call.c);
    life::set_point_checked(app.life.m, x, y);
    app.life_pass.character_placed = true;
    host.send_command(kRootViewportId, ViewportCommand::focus());
  }
}

// ---- keys ----

void focus_request_and_driving_letters(AppState& app, PassHost& host) {
  const FrameInput& in = app.controls.input;
  if (app.controls.focus_request) {
    app.controls.focus_request = false;
    host.send_command(kRootViewportId, ViewportCommand::focus());
  }
  if (app.controls.drive_input &&
      (in.r_pressed || in.w_pressed || in.m_pressed || in.p_pressed || in.c_pressed || in.b_pressed || in.l_pressed))
    end_driving_by_letter(app);
  // Only the motion state leaves driving here; the drive input stays. That lets keyboard_shortcuts
  // start the activity or kick from idle, and motion_step takes up driving again once the
  // character is back at idle. This step therefore has to come before keyboard_shortcuts, with no
  // motion step in between. In mid-air the keys do not interrupt the drive.
  if (app.controls.drive_input && (in.activity_key.kind != 255 || in.kick_key != 2) &&
      app.life.m.state == MotionState::driving && !app.controls.drive_input->airborne)
    set_motion(app.life.m, MotionState::idle);
}

void keyboard_shortcuts(AppState& app) {
  const FrameInput& in = app.controls.input;
  LifeCall call(app);
  if (in.r_pressed || in.w_pressed) {
    // The stroll ends without its closing line, the activity winds down, the chase ends.
    app.life.m.walk_style = 0;
    app.life.m.stroll_until = 0;
    if (app.life.m.state == MotionState::activity) life::wind_down_activity(app.life.m);
    app.life.chase_game = false;
    app.life.m.run = in.r_pressed;
    // When both letters arrive in the same pass, walking wins over running.
    if (in.w_pressed) app.life.m.run = false;
  }
  // A kind of 255 and a kick key of 2 mean that no such key was pressed.
  if (in.activity_key.kind != 255) life::start_motion_activity(call.c, in.activity_key.kind, in.activity_key.sub_kind);
  if (in.m_pressed) life::start_stroll(call.c);
  if (in.jump_pressed && app.life.m.state == MotionState::idle) life::start_jump_windup(call.c);
  if (in.kick_key != 2) life::start_window_kick(call.c, in.kick_key);
}

// ---- the pointer on the character's window ----

void read_pointer_gesture(PointerGesture& g, const RootInput& in, float now) {
  // The four event flags describe this reading only, so it must run once per pass, before the code
  // that acts on them. The down and dragging flags, the press position and the last click carry
  // over between passes.
  g.clicked = g.double_clicked = g.drag_started = g.released = false;
  const Vec2 size = in.window_rect ? Vec2{in.window_rect->right - in.window_rect->left,
                                          in.window_rect->bottom - in.window_rect->top}
                                   : Vec2{150, 170};
  auto inside = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; };
  if (in.primary_down && !g.down) {
    // A press counts only when it starts on the window.
    if (in.pointer_pos && inside(*in.pointer_pos)) {
      g.down = true;
      g.dragging = false;
      g.press_pos = *in.pointer_pos;
      g.press_at = now;
    }
    return;
  }
  if (!g.down) return;
  if (!in.primary_down) {
    // A click is a short press released without a drag; a second one soon after at the same place is a
    // double-click.
    if (!g.dragging && now - g.press_at <= kLongestClick) {
      g.clicked = true;
      const Vec2 d = g.press_pos - g.last_click_pos;
      if (now - g.last_click_at <= kDoubleClickTime && std::hypot(d.x, d.y) < kDragThreshold) {
        g.double_clicked = true;
        // Moves the last click far into the past so that a third quick click starts afresh. With a
        // limit of 0.30 s, releases at 5.0, 5.2 and 5.4 in one place give a click, a double-click
        // and a plain click again.
        g.last_click_at = -100;
      } else {
        g.last_click_at = now;
        g.last_click_pos = g.press_pos;
      }
    }
    g.down = false;
    g.dragging = false;
    g.released = true;
    return;
  }
  // Once the threshold has been crossed, dragging stays set until the release, even if the pointer
  // comes back to where it was pressed, so a drag never ends as a click. The started flag is
  // raised in the crossing pass alone.
  if (!g.dragging && in.pointer_pos) {
    const Vec2 d = *in.pointer_pos - g.press_pos;
    if (std::hypot(d.x, d.y) >= kDragThreshold) {
      g.dragging = true;
      g.drag_started = true;
    }
  }
}

// The first click of a run gets the mention, or else a greeting chosen by the clock; later ones go
// round the three hints, so clicks 1 and 4 give the same hint. A clock of 6.8 is floored to 6, and
// 6 modulo 4 picks "Yes?". The absolute value keeps the index from going negative.
std::string click_line(uint32_t n, const std::optional<std::string>& mention, float clock) {
  static const char* const kHints[] = {"Double-click me to chat, or right-click for the menu.",
                                       "Rub the pointer gently over me. I like that.",
                                       "Drag me anywhere. I'll land on my feet. Mostly."};
  static const char* const kGreetings[] = {"I'm here!", "What can I do for you?", "Yes?", "Hi there!"};
  if (n >= 1) return kHints[(n - 1) % 3];
  if (mention) return *mention;
  const double whole = std::floor(static_cast<double>(clock));
  const auto k = static_cast<int64_t>(std::fmod(std::fabs(whole), 4.0));
  return kGreetings[k];
}

// Calendar events come before to-dos, and the first event in list order that falls in the window
// is taken, not the nearest one. The window runs from a minute after the start to just under an
// hour before it. An event 130 seconds ahead rounds to 2 minutes; one 20 seconds ahead rounds to 0
// and is said to be starting now.
std::optional<std::string> click_mention(const std::vector<Todo>& todos, const std::vector<UpcomingEvent>& events,
                                         bool calendar, float clock, const std::tm& now) {
  if (calendar) {
    for (const auto& e : events) {
      const float ahead = e.start - clock;
      if (!(ahead < 3600 && ahead >= -60)) continue;
      const double m = std::max(0.0, std::round(static_cast<double>(ahead) / 60.0));
      if (m >= 1) return e.title + " in " + std::to_string(static_cast<int64_t>(m)) + " min.";
      return e.title + " is starting now.";
    }
  }
  const CalendarDate today{now.tm_year + 1900, static_cast<uint8_t>(now.tm_mon + 1), static_cast<uint8_t>(now.tm_mday)};
  const uint32_t minute_now = static_cast<uint32_t>(now.tm_hour * 60 + now.tm_min);
  auto before = [](const CalendarDate& a, const CalendarDate& b) {
    return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
  };
  uint32_t overdue = 0, due_today = 0;
  // A to-do dated today whose time has passed counts in both totals: two for today with one of
  // them late give "2 due today, and 1 overdue." Times are compared in whole minutes, so something
  // due at 9:30 becomes overdue at 9:31. Finished and undated ones are skipped.
  for (const auto& t : todos) {
    if (t.done || !t.date) continue;
    if (*t.date == today) {
      ++due_today;
      if (t.time && t.time->seconds / 60 < minute_now) ++overdue;
    } else if (before(*t.date, today)) {
      ++overdue;
    }
  }
  if (due_today > 0 && overdue > 0)
    return std::to_string(due_today) + " due today, and " + std::to_string(overdue) + " overdue.";
  if (overdue > 0) return std::to_string(overdue) + " thing" + (overdue == 1 ? " is" : "s are") + " overdue.";
  if (due_today > 0) return std::to_string(due_today) + " thing" + (due_today == 1 ? "" : "s") + " due today.";
  return std::nullopt;
}

void clicks_and_petting(AppState& app, PassHost& host, float dt) {
  const float now = app.life.m.clock;
  const PointerGesture& g = app.life_pass.gesture;
  // A click is not answered at once but kept pending for kClickDelay, which gives a double-click
  // or petting the chance to cancel it. A click that finds the hiding character is used up by
  // that.
  if (g.clicked && !found_hiding_character(app)) {
    host.send_command(kRootViewportId, ViewportCommand::focus());
    app.life_pass.pending_click = true;
    app.life_pass.pending_click_at = now;
  }
  if (g.double_clicked) {
    app.life_pass.pending_click = false;
    // A double-click switches the app window between open and closed, while the T key only opens
    // it.
    app.app_window->open = !app.app_window->open;
  } else if (app.controls.input.t_pressed) {
    app.app_window->open = true;
  }

  // Petting: the button held on the character without a drag.
  if (g.down && !g.dragging && app.life.m.state != MotionState::held && can_be_petted(app.life.m.state))
    app.life_pass.pet_hold += dt;
  else
    app.life_pass.pet_hold = 0;
  // The hold time is not reset while the button stays down, so this block runs on every pass of a
  // long hold. The two timers pace it: a heart after more than 0.25 s, and a line with its sound
  // after more than 8 s. The petted counter goes up with the line, not with each heart.
  if (app.life_pass.pet_hold >= kPetHoldTime) {
    app.life_pass.pending_click = false;
    app.life.m.smile_until = now + 1.5f;
    if (now - app.life_pass.last_heart_at > 0.25f) {
      app.life_pass.last_heart_at = now;
      add_heart(app, now);
    }
    if (now > app.life_pass.next_pet_line_at) {
      app.life_pass.next_pet_line_at = now + 8;
      ++app.life.counters.petted;
      say_casually(app, kPetLine);
      play_effect(app, "Purr", 0.5f);
    }
  }

  if (app.life_pass.pending_click && now - app.life_pass.pending_click_at >= kClickDelay) {
    app.life_pass.pending_click = false;
    // The state is checked again because it may have changed during the delay; the pending click
    // has already been dropped by then, so it is not answered later.
    if (!can_be_petted(app.life.m.state)) return;
    if (found_hiding_character(app) || app.life_pass.life_in.dock_fetch_running) return;
    if (now - app.life_pass.last_click_at > kClickRunGap) app.life_pass.click_count = 0;
    app.life_pass.last_click_at = now;
    const uint32_t n = app.life_pass.click_count;
    std::optional<std::string> mention;
    // The calendar and to-dos are looked through only for the first click of a run, since
    // click_line ignores the mention for later ones.
    if (n == 0) {
      std::vector<UpcomingEvent> events;
      for (const day::CalendarEvent& e : app.day->calendar_events) events.push_back({e.event.title, e.event.start});
      const FixedWallClock wall(pass_wall_seconds(app));
      mention = click_mention(app.block.todos, events, app.block.calendar, now, wall.local(wall.now_unix()));
    }
    const std::string line = click_line(n, mention, now);
    ++app.life_pass.click_count;
    app.life.m.smile_until = now + 1.2f;
    play_effect(app, "Pop", 0.25f);
    say_casually(app, line);
  }
}

void dragging_and_throwing(AppState& app, const RootInput& raw) {
  LifeCall call(app);
  const std::optional<PointF> mouse = app.life_pass.life_in.pointer;
  // The desktop's own pointer is preferred. Without it, the global position is the window's corner
  // plus the pointer's place inside it: a window at 400 with the pointer at 20 gives 420.
  if (raw.pointer_pos && raw.window_rect) {
    const PointF global = mouse ? *mouse
                                : PointF{raw.window_rect->left + raw.pointer_pos->x,
                                         raw.window_rect->top + raw.pointer_pos->y};
    if (app.life_pass.gesture.drag_started) {
      // The grab offset is where inside the character window the pointer took hold.
      life::grab(call.c, PointF{app.life.m.x + app.life_pass.gesture.press_pos.x, app.life.m.y + app.life_pass.gesture.press_pos.y});
    }
    if (app.life.m.state == MotionState::held) {
      if (mouse) {
        life::drag_to(call.c, global);
      } else {
        life::set_point_checked(app.life.m, global.x - app.life.m.f[0], global.y - app.life.m.f[1]);
      }
    }
  }
  // Kept outside the pointer check so that the character is let go even when no pointer position
  // is known. A button that is simply no longer down counts as well, so a missed release does not
  // leave it held.
  if (app.life.m.state == MotionState::held && (app.life_pass.gesture.released || !raw.primary_down)) {
    app.life_pass.gesture.down = false;
    app.life_pass.gesture.dragging = false;
    life::release(call.c);
  }
}

// ---- desktop life ----

void pointer_play(AppState& app, float dt) {
  note_play_running(app);
  LifeCall call(app);
  life::pointer_play(call.c, dt);
}

void desktop_life_call(AppState& app, float dt) {
  note_play_running(app);
  LifeCall call(app);
  life::LifeState& s = app.life;
  life::expire_character_events(s.runtime, app.life.m.clock);
  life::end_glance(s.runtime, s.glance, app.life.m.clock,
                   app.life_pass.life_in.character_free && !app.life_pass.life_in.window_act_running && !app.life_pass.life_in.game_running,
                   life::in_activity(s.m, life::lookout_a) || life::in_activity(s.m, life::lookout_b));
  life::desktop_life_step(call.c, dt);
  life::quiet_time_rule(call.c);
  life::put_away_check(s.holding, app.life.m.clock);
  life::DrawInputs di;
  di.flood_level = app.life_pass.life_in.flood_level;
  di.character_free = app.life_pass.life_in.character_free;
  // Comes last so that the face is picked from the state the steps above have left.
  life::motion_sounds(call.c, life::pick_expression(s, di));
}

void motion_step(AppState& app, float dt) {
  // A run clock set from outside (a restore) is where the clock goes on from.
  if (std::isnan(app.life.m.clock) || static_cast<float>(app.life.m.clock_sum) != app.life.m.clock)
    app.life.m.clock_sum = std::isnan(app.life.m.clock) ? 0.0 : static_cast<double>(app.life.m.clock);
  LifeCall call(app);
  life::motion_step(call.c, dt);
  // A drive input that is still present takes the character back from idle. It counts as standing,
  // so the airborne flag and the vertical speed are cleared along with the change.
  if (app.controls.drive_input && app.life.m.state == MotionState::idle) {
    set_motion(app.life.m, MotionState::driving);
    app.controls.drive_input->airborne = false;
    app.controls.drive_input->vertical_speed = 0;
  }
}

// ---- hiding ----

void set_hidden(AppState& app, PassHost& host, bool shown) {
  // The flag is set first, so that life calls carried out from here on already keep their voice
  // and act sounds silent. Hiding ends the weather, games, driving, sports and riding for good;
  // showing the character again resumes none of them.
  app.life_pass.hidden = !shown;
  // The window list is read only by passes that show the character.
  if (app.life_pass.window_scanner) app.life_pass.window_scanner->set_paused(!shown);
  if (shown) {
    host.send_command(kRootViewportId, ViewportCommand::visible(true));
    host.request_repaint();
    return;
  }
  end_weather_for_hiding(app);
  if (app.life.m.state == MotionState::playing_game) set_motion(app.life.m, MotionState::idle);
  if (app.controls.drive_input) end_driving_by_letter(app);
  if (app.life.m.state == MotionState::playing_sport) set_motion(app.life.m, MotionState::idle);
  if (app.life.m.state == MotionState::riding) set_motion(app.life.m, MotionState::idle);
  // The line being spoken stops at once.
  if (app.platform) sound::silence_all_speech(*app.platform);
  host.send_command(kRootViewportId, ViewportCommand::visible(false));
}

// ---- rescues ----

void off_screen_rescue(AppState& app, float dt) {
  if (app.life_pass.displays.empty()) {
    app.life_pass.offscreen_time = 0;
    return;
  }
  // Builds one box around all displays, leaving out NaN edges. The tested point lies 75 across and
  // 165 down in the character's window, half way along its 150 width and near its lower edge. With
  // a rightmost edge of 1440, x has to exceed 2865 before it counts as far away.
  float l = INFINITY, r = -INFINITY, t = INFINITY, b = -INFINITY;
  for (const auto& d : app.life_pass.displays) {
    if (!std::isnan(d.left)) l = std::min(l, d.left);
    if (!std::isnan(d.right)) r = std::max(r, d.right);
    if (!std::isnan(d.top)) t = std::min(t, d.top);
    if (!std::isnan(d.bottom)) b = std::max(b, d.bottom);
  }
  const float px = app.life.m.x + 75, py = app.life.m.y + 165;
  const bool far = px > r + 1500 || py > b + 1500 || px < l - 1500 || py < t - 1500;
  if (!far) {
    app.life_pass.offscreen_time = 0;
    return;
  }
  // Only an unbroken stay of more than 3 seconds leads to the rescue, as any pass within reach
  // resets the time.
  app.life_pass.offscreen_time += dt;
  if (!(app.life_pass.offscreen_time > 3)) return;
  app.life_pass.offscreen_time = 0;
  LifeCall call(app);
  life::stop_current_act(call.c);
  app.life.m.ledge.reset();
  set_motion(app.life.m, MotionState::idle);
  const ScreenRect& d = display_or_first(app);
  life::set_point_checked(app.life.m, (d.left + d.right) / 2 - 75, d.usable_bottom - 170);
  life::update_current_screen(call.c, false);
  // Finished by hand so that whatever stopping the act queued is said before the rescue line.
  call.finish();
  say_line_str(app, kOffscreenLine);
}

// Lets the character fall when no window carries its ledge any more. A window carries it when its
// top is within 60 points of the ledge and the two overlap by more than 20: for a ledge from 100
// to 500, a wide window starting at 470 still counts, one starting at 485 does not.
void lost_ledge_check(AppState& app, float dt) {
  if (!app.life.m.ledge) return;
  const life::Ledge& e = *app.life.m.ledge;
  bool carried = false;
  for (const auto& w : app.life_pass.windows) {
    if (std::fabs(w.y - e.top) < 60 && w.x < e.right - 20 && w.x + w.width > e.left + 20) {
      carried = true;
      break;
    }
  }
  // While the character is perched, driving, playing or in any state but idle or activity, the
  // lost time is held at zero, so the wait starts afresh once that is over.
  const bool engaged = app.life.perch.has_value() || app.life_pass.life_in.window_act_running || app.life_pass.life_in.hop_route ||
                       app.controls.drive_input.has_value() || app.life_pass.life_in.game_running || app.life_pass.life_in.sport_running ||
                       !(app.life.m.state == MotionState::idle || app.life.m.state == MotionState::activity);
  if (carried || engaged) {
    app.life_pass.ledge_lost_time = 0;
    return;
  }
  app.life_pass.ledge_lost_time += dt;
  // An empty window list is weaker evidence that the window is gone than a list without it, so the
  // wait is 6 seconds instead of 2.
  const float limit = app.life_pass.windows.empty() ? 6.0f : 2.0f;
  if (app.life_pass.ledge_lost_time > limit) {
    app.life_pass.ledge_lost_time = 0;
    app.life.m.ledge.reset();
    set_motion(app.life.m, MotionState::falling);
  }
}

// A separate check is needed because NaN makes every comparison in off_screen_rescue false, so
// that rescue would never start.
void position_repair(AppState& app) {
  if (std::isfinite(app.life.m.x) && std::isfinite(app.life.m.y)) return;
  const ScreenRect& d = display_or_first(app);
  life::set_point_checked(app.life.m, d.left + 100, d.usable_bottom - 170);
  set_motion(app.life.m, MotionState::idle);
}

void paint_character(AppState& app, Painter& painter, Context* ctx) {
  life::DrawInputs in;
  in.look = &app.block.look;
  in.character_free = is_character_free(app);
  in.at_plain_desk = app.modes->desk.has_value();  // the desk window draws the seated character
  fill_home_draw_inputs(app, in);
  fill_lookout_draw_inputs(app, in);
  // This copy and the act's look below live until the function ends, because the draw inputs may
  // refer to them while the figure is drawn.
  Look weather_copy;
  weather_draw_inputs(app, in, weather_copy);
  fill_game_draw_inputs(app, in);
  Look act_look;
  if (!act_drawing(app, in, act_look, painter)) return;  // the act hides the figure
  // Sitting, asleep or seated at home, a picture the window keeps from an earlier round of the rest motion is shown
  // again instead of drawn.
  life::PictureKept kept;
  // Without a context the lookup stays empty and no kept picture can be offered. The raw pointer
  // it captures is needed only during the draw call below.
  if (ctx) kept = [ctx](std::string_view name) { return ctx->picture_by_key(name); };
  life::draw_character(app.life, in, app.life_pass.draw_memory, painter, Vec2{0, 0}, kept);
}

}  // namespace zeppik
