#include "src/app/life_pass.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "src/app/act_checks.h"
#include "src/life/draw.h"
#include "src/app/say.h"
#include "src/sound/playback.h"
#include "src/sound/speech.h"

namespace zeppik {

namespace {

// The life rules run over the app state's life record, its inputs and the one generator; what they want done
// (lines, sounds) is carried out right after.
struct LifeCall {
  AppState& app;
  life::LifeEvents ev;
  life::Ctx c;
  explicit LifeCall(AppState& a) : app(a), c{a.life, a.life_in, a.rng.s, ev} {}
  ~LifeCall() { finish(); }
  void finish() {
    for (const auto& e : ev.effects) play_effect(app, e.name, e.volume);
    for (const auto& l : ev.said) {
      if (l.casual)
        say_casually(app, l.text);
      else
        say_line_str(app, l.text);
    }
    ev = {};
  }
};

const ScreenRect& display_or_first(const AppState& app) {
  // A display list without the current display falls back to the first display.
  static const ScreenRect kStandIn{0, 1440, 0, 0, 900, 900};
  if (app.displays.empty()) return kStandIn;
  return app.current_display < app.displays.size() ? app.displays[app.current_display] : app.displays.front();
}

bool can_be_petted(uint8_t s) {
  return s == MotionState::Idle || s == MotionState::Activity || s == MotionState::Settling;
}

void add_heart(AppState& app, float now) {
  float r = 24.0f * app.rng.next_unit() - 12.0f;
  app.life.particles.push_back(
      life::DustParticle{0, app.motion.x + 75 + r, app.motion.y + 30, r, -45, now, 1.3f});
}

void end_driving_by_letter(AppState& app) {
  bool airborne = app.drive_input->airborne;
  float vy = app.drive_input->vertical_speed;
  app.drive_input.reset();
  app.running = false;
  if (motion_is(app.motion, MotionState::Driving))
    set_motion(app.motion, airborne ? MotionState::Falling : MotionState::Idle, vy);
}

}  // namespace

// ---- inputs ----

void refresh_life_inputs(AppState& app) {
  life::LifeInputs& in = app.life_in;
  if (in.screens.empty() || in.screens != app.displays) in.screens = app.displays;
  in.pointer = app.platform ? app.platform->pointer_position() : std::nullopt;
  const PersistentBlock& b = app.block;
  in.settings.desktop_life = b.desktop_life;
  in.settings.motion = static_cast<life::MotionSetting>(b.motion);  // the same three values in the same order
  in.settings.walk_pace = b.walk_pace;
  in.settings.offers = b.offers;
  in.settings.reminder_visits = b.reminder_visits;
  in.settings.sound = b.sound;
  in.settings.work_sounds = b.work_sounds;
  in.settings.look_height = b.look.height;
  in.mode = static_cast<life::Mode>(b.mode);
  in.hidden = app.hidden;
  in.reduce_motion = app.reduce_motion;
  in.meeting_b = app.calendar_meeting;
  in.speech_running = app.run_clock < app.talking_until;
  in.driving_session = app.drive_input.has_value();
  in.character_free = !app.focus_session && !app.calendar_meeting && !app.drive_input && !app.lifted_window;
  in.quiet_check = [&app](uint8_t cls) { return quiet_check(app, cls); };
}

// ---- window lists ----

void start_window_sampler(AppState& app) {
  if (!app.platform || app.window_sampler) return;
  auto ch = make_channel<WindowList>(4);
  try {
    app.window_scanner = std::make_unique<WindowScanner>(app.platform, ch);
  } catch (const std::system_error&) {
    return;  // no sampler: the start-up scan's list stays
  }
  app.window_sampler = ch;
}

void pick_up_window_lists(AppState& app) {
  if (!app.window_sampler) start_window_sampler(app);
  bool changed = false;
  if (app.window_scan) {
    if (auto r = app.window_scan->try_recv()) {
      if (r->ok()) {
        app.windows = std::move(r->value());
        changed = true;
      }
      app.window_scan.reset();
    }
  }
  if (app.window_sampler) {
    while (auto list = app.window_sampler->try_recv()) {
      app.windows = std::move(*list);
      changed = true;
    }
  }
  if (changed) app.life_in.windows = app.windows;
  // The scan thread looks again every 350 ms while the character perches on a window, else every 2 s.
  if (app.window_scanner) app.window_scanner->set_perch_pace(app.life.perch.has_value());

  // Particles: gone once their age reaches their life; falling drops speed up.
  const float now = app.run_clock, dt = app.input.dt;
  auto& v = app.life.particles;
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
  app.display_refresh_countdown -= dt;
  if (!(app.display_refresh_countdown > 0)) {
    app.display_refresh_countdown = kDisplayRefreshInterval;
    std::vector<ScreenRect> fresh;
    if (app.platform) fresh = app.platform->screen_rects();
    if (fresh.empty() && app.input.monitor_size && app.input.monitor_size->x > 0 && app.input.monitor_size->y > 0) {
      const Vec2 s = *app.input.monitor_size;
      fresh.push_back(ScreenRect{0, s.x, 0, 0, s.y, s.y});
    }
    if (!fresh.empty() && fresh != app.displays) {
      bool arrangement = fresh.size() != app.displays.size();
      for (std::size_t i = 0; !arrangement && i < fresh.size(); ++i) {
        const ScreenRect &a = fresh[i], &b = app.displays[i];
        arrangement = !(a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom);
      }
      app.displays = std::move(fresh);
      app.life_in.screens = app.displays;
      LifeCall call(app);
      life::update_current_screen(call.c, false);
      if (arrangement) {
        // What is laid out per display ends: a sport or a game the character was playing.
        if (app.motion.state == MotionState::PlayingSport || app.motion.state == MotionState::PlayingGame)
          set_motion(app.motion, MotionState::Idle);
      }
    }
  }

  if (!app.character_placed) {
    app.life_in.screens = app.displays;
    app.current_display = 0;
    const ScreenRect& d = display_or_first(app);
    const float u = app.rng.next_unit();
    LifeCall call(app);
    const float x = d.left + u * (d.right - 150 - d.left);
    const float y = life::ground_y(call.c);
    life::set_point_checked(app.motion, x, y);
    app.character_placed = true;
    host.send_command(kRootViewportId, ViewportCommand::focus());
  }
}

// ---- keys ----

void focus_request_and_driving_letters(AppState& app, PassHost& host) {
  const FrameInput& in = app.input;
  if (app.focus_request) {
    app.focus_request = false;
    host.send_command(kRootViewportId, ViewportCommand::focus());
  }
  if (app.drive_input &&
      (in.r_pressed || in.w_pressed || in.m_pressed || in.p_pressed || in.c_pressed || in.b_pressed || in.l_pressed))
    end_driving_by_letter(app);
  if (app.drive_input && (in.activity_key.kind != 255 || in.kick_key != 2) &&
      app.motion.state == MotionState::Driving && !app.drive_input->airborne)
    set_motion(app.motion, MotionState::Idle);
}

void keyboard_shortcuts(AppState& app) {
  const FrameInput& in = app.input;
  LifeCall call(app);
  if (in.r_pressed || in.w_pressed) {
    // The stroll ends without its closing line, the activity winds down, the chase ends.
    app.motion.walk_style = 0;
    app.motion.stroll_until = 0;
    if (app.motion.state == MotionState::Activity) life::wind_down_activity(app.motion);
    app.life.chase_game = false;
    app.running = in.r_pressed;
    if (in.w_pressed) app.running = false;
  }
  if (in.activity_key.kind != 255) life::start_motion_activity(call.c, in.activity_key.kind, in.activity_key.sub_kind);
  if (in.m_pressed) life::start_stroll(call.c);
  if (in.jump_pressed && app.motion.state == MotionState::Idle) life::start_jump_windup(call.c);
}

// ---- the pointer on the character's window ----

void read_pointer_gesture(PointerGesture& g, const RootInput& in, float now) {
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
  if (!g.dragging && in.pointer_pos) {
    const Vec2 d = *in.pointer_pos - g.press_pos;
    if (std::hypot(d.x, d.y) >= kDragThreshold) {
      g.dragging = true;
      g.drag_started = true;
    }
  }
}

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

void clicks_and_petting(AppState& app, PassHost& host, float dt) {
  const float now = app.run_clock;
  const PointerGesture& g = app.gesture;
  app.app_window_toggled = false;
  if (g.clicked) {
    host.send_command(kRootViewportId, ViewportCommand::focus());
    app.pending_click = true;
    app.pending_click_at = now;
  }
  if (g.double_clicked) {
    app.pending_click = false;
    app.app_window_open = !app.app_window_open;
    app.app_window_toggled = true;
  } else if (app.input.t_pressed) {
    app.app_window_open = true;
  }

  // Petting: the button held on the character without a drag.
  if (g.down && !g.dragging && app.motion.state != MotionState::Held && can_be_petted(app.motion.state))
    app.pet_hold += dt;
  else
    app.pet_hold = 0;
  if (app.pet_hold >= kPetHoldTime) {
    app.pending_click = false;
    app.happy_face_until = now + 1.5f;
    if (now - app.last_heart_at > 0.25f) {
      app.last_heart_at = now;
      add_heart(app, now);
    }
    if (now > app.next_pet_line_at) {
      app.next_pet_line_at = now + 8;
      ++app.life.counters.petted;
      say_casually(app, kPetLine);
      play_effect(app, "Purr", 0.5f);
    }
  }

  if (app.pending_click && now - app.pending_click_at >= kClickDelay) {
    app.pending_click = false;
    if (!can_be_petted(app.motion.state)) return;
    if (now - app.last_click_at > kClickRunGap) app.click_count = 0;
    app.last_click_at = now;
    const uint32_t n = app.click_count;
    const std::string line = click_line(n, std::nullopt, now);
    ++app.click_count;
    app.happy_face_until = now + 1.2f;
    play_effect(app, "Pop", 0.25f);
    say_casually(app, line);
  }
}

void dragging_and_throwing(AppState& app, const RootInput& raw) {
  LifeCall call(app);
  const std::optional<PointF> mouse = app.life_in.pointer;
  if (raw.pointer_pos && raw.window_rect) {
    const PointF global = mouse ? *mouse
                                : PointF{raw.window_rect->left + raw.pointer_pos->x,
                                         raw.window_rect->top + raw.pointer_pos->y};
    if (app.gesture.drag_started) {
      // The grab offset is where inside the character window the pointer took hold.
      life::grab(call.c, PointF{app.motion.x + app.gesture.press_pos.x, app.motion.y + app.gesture.press_pos.y});
    }
    if (app.motion.state == MotionState::Held) {
      if (mouse) {
        life::drag_to(call.c, global);
      } else {
        life::set_point_checked(app.motion, global.x - app.motion.f[0], global.y - app.motion.f[1]);
      }
    }
  }
  if (app.motion.state == MotionState::Held && (app.gesture.released || !raw.primary_down)) {
    app.gesture.down = false;
    app.gesture.dragging = false;
    life::release(call.c);
  }
}

// ---- desktop life ----

void pointer_play(AppState& app, float dt) {
  LifeCall call(app);
  life::pointer_play(call.c, dt);
}

void desktop_life_call(AppState& app, float dt) {
  LifeCall call(app);
  life::LifeState& s = app.life;
  life::expire_character_events(s.runtime, app.run_clock);
  life::end_glance(s.runtime, s.glance, app.run_clock,
                   app.life_in.character_free && !app.life_in.window_act_running && !app.life_in.game_running,
                   life::in_activity(s.m, life::lookout_a) || life::in_activity(s.m, life::lookout_b));
  life::desktop_life_step(call.c, dt);
  life::quiet_time_rule(call.c);
  life::put_away_check(s.holding, app.run_clock);
  life::DrawInputs di;
  di.flood_level = app.life_in.flood_level;
  di.character_free = app.life_in.character_free;
  life::motion_sounds(call.c, life::pick_expression(s, di));
}

void motion_step(AppState& app, float dt) {
  // A run clock set from outside (a restore) is where the clock goes on from.
  if (std::isnan(app.run_clock) || static_cast<float>(app.run_clock_precise) != app.run_clock)
    app.run_clock_precise = std::isnan(app.run_clock) ? 0.0 : static_cast<double>(app.run_clock);
  LifeCall call(app);
  life::motion_step(call.c, dt);
  if (app.drive_input && app.motion.state == MotionState::Idle) {
    set_motion(app.motion, MotionState::Driving);
    app.drive_input->airborne = false;
    app.drive_input->vertical_speed = 0;
  }
}

// ---- hiding ----

void set_hidden(AppState& app, PassHost& host, bool shown) {
  app.hidden = !shown;
  if (shown) {
    host.send_command(kRootViewportId, ViewportCommand::visible(true));
    host.request_repaint();
    return;
  }
  if (app.motion.state == MotionState::PlayingGame) set_motion(app.motion, MotionState::Idle);
  if (app.drive_input) end_driving_by_letter(app);
  if (app.motion.state == MotionState::PlayingSport) set_motion(app.motion, MotionState::Idle);
  if (app.motion.state == MotionState::Riding) set_motion(app.motion, MotionState::Idle);
  // The line being spoken stops at once.
  if (app.platform) sound::silence_all_speech(*app.platform);
  host.send_command(kRootViewportId, ViewportCommand::visible(false));
}

// ---- rescues ----

void off_screen_rescue(AppState& app, float dt) {
  if (app.displays.empty()) {
    app.offscreen_time = 0;
    return;
  }
  float l = INFINITY, r = -INFINITY, t = INFINITY, b = -INFINITY;
  for (const auto& d : app.displays) {
    if (!std::isnan(d.left)) l = std::min(l, d.left);
    if (!std::isnan(d.right)) r = std::max(r, d.right);
    if (!std::isnan(d.top)) t = std::min(t, d.top);
    if (!std::isnan(d.bottom)) b = std::max(b, d.bottom);
  }
  const float px = app.motion.x + 75, py = app.motion.y + 165;
  const bool far = px > r + 1500 || py > b + 1500 || px < l - 1500 || py < t - 1500;
  if (!far) {
    app.offscreen_time = 0;
    return;
  }
  app.offscreen_time += dt;
  if (!(app.offscreen_time > 3)) return;
  app.offscreen_time = 0;
  LifeCall call(app);
  life::stop_current_act(call.c);
  app.motion.ledge.reset();
  set_motion(app.motion, MotionState::Idle);
  const ScreenRect& d = display_or_first(app);
  life::set_point_checked(app.motion, (d.left + d.right) / 2 - 75, d.usable_bottom - 170);
  life::update_current_screen(call.c, false);
  call.finish();
  say_line_str(app, kOffscreenLine);
}

void lost_ledge_check(AppState& app, float dt) {
  if (!app.motion.ledge) return;
  const life::Ledge& e = *app.motion.ledge;
  bool carried = false;
  for (const auto& w : app.windows) {
    if (std::fabs(w.y - e.top) < 60 && w.x < e.right - 20 && w.x + w.width > e.left + 20) {
      carried = true;
      break;
    }
  }
  const bool engaged = app.life.perch.has_value() || app.life_in.window_act_running || app.life_in.hop_route ||
                       app.drive_input.has_value() || app.life_in.game_running || app.life_in.sport_running ||
                       !(app.motion.state == MotionState::Idle || app.motion.state == MotionState::Activity);
  if (carried || engaged) {
    app.ledge_lost_time = 0;
    return;
  }
  app.ledge_lost_time += dt;
  const float limit = app.windows.empty() ? 6.0f : 2.0f;
  if (app.ledge_lost_time > limit) {
    app.ledge_lost_time = 0;
    app.motion.ledge.reset();
    set_motion(app.motion, MotionState::Falling);
  }
}

void store_life_counters(AppState& app) {
  life::Counters& now = app.life.counters;
  life::Counters& was = app.counters_stored;
  PersistentBlock& b = app.block;
  auto add = [](uint32_t& saved, uint32_t n, uint32_t before) { saved += n - before; };
  add(b.kicks, now.kicks, was.kicks);
  add(b.climbs, now.climbs, was.climbs);
  add(b.hops, now.hops, was.hops);
  add(b.pushups, now.pushups, was.pushups);
  add(b.dances, now.dances, was.dances);
  add(b.petted, now.petted, was.petted);
  add(b.thrown, now.thrown, was.thrown);
  add(b.fetches, now.fetches, was.fetches);
  add(b.found, now.found, was.found);
  add(b.high_fives, now.high_fives, was.high_fives);
  const double walked = now.distance - was.distance;
  if (std::isfinite(walked) && walked > 0) b.distance += walked;
  was = now;
}

void position_repair(AppState& app) {
  if (std::isfinite(app.motion.x) && std::isfinite(app.motion.y)) return;
  const ScreenRect& d = display_or_first(app);
  life::set_point_checked(app.motion, d.left + 100, d.usable_bottom - 170);
  set_motion(app.motion, MotionState::Idle);
}

// ---- sound and speech ----

void play_effect(AppState& app, std::string_view name, float volume) {
  sound::SoundRules rules;
  rules.sound = app.block.sound;
  rules.mode = static_cast<uint8_t>(app.block.mode);
  rules.work_sounds = app.block.work_sounds;
  rules.quiet_spell = app.focus_session.has_value();
  rules.in_video_call = app.life_in.meeting_a;
  rules.calendar_meeting = app.calendar_meeting;
  sound::EffectPrefs prefs{app.block.sound_fx, app.block.fx_volume};
  auto req = sound::effect_to_play(rules, prefs, app.run_clock, app.last_effect_at, name, volume);
  if (!req) return;
  if (app.platform)  // without a desktop there is nowhere to be heard
    sound::play_sound(*app.platform, req->name, req->volume);
}

void speak_aloud(AppState& app, std::string_view text) {
  if (!app.platform) return;
  sound::SpeechRules rules;
  rules.sound = app.block.sound;
  rules.voice = app.block.voice;
  rules.quiet_spell = app.focus_session.has_value();
  rules.in_video_call = app.life_in.meeting_a;
  rules.calendar_meeting = app.calendar_meeting;
  rules.character_hidden = app.hidden;
  sound::SpeechSettings settings;
  settings.voice_speed = app.block.voice_speed;
  settings.voice_name = app.block.voice_name;
  sound::speak_line(app.platform, rules, settings, text);
}

}  // namespace zeppik
