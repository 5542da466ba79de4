/*
 * Advances the character's motion record by one frame and starts the acts that run on it.
 * motion_step moves the clock, lets one handler act according to m.state, then runs the stroll,
 * think and jump wind-up steps, which work from the idle state. States share the fields timer,
 * kind, sub and f and read them differently, so code that enters a state must fill what its
 * handler reads. Effects outside the record, such as kicking a window or placing the beach, are
 * queued as requests in c.ev.
 */
#include <algorithm>
#include <cmath>

#include "src/life/life.h"
#include "src/life/poses.h"
#include "src/life/quirks.h"
#include "src/memory/look.h"

namespace zeppik::life {

namespace {
// Seconds per gesture, indexed by sub - 3: the first entry belongs to sub 3 and the last to sub
// 29.
const std::array<float, 27> kGestureLengths = {2.8f, 2.4f, 2.4f, 2.8f, 2.8f, 3.4f, 3.4f, 3.4f, 4.2f,
                                               3.4f, 3.2f, 2.8f, 3.4f, 3.4f, 3.4f, 2.8f, 3.4f, 4.2f,
                                               3.4f, 4.2f, 3.4f, 3.4f, 3.4f, 3.4f, 3.4f, 3.4f, 2.8f};
}  // namespace

// The list returned is never empty, so callers may take front() without a check. The fallback is
// static because a reference to it is handed out.
const std::vector<ScreenRect>& screens_of(const LifeInputs& in) {
  static const std::vector<ScreenRect> fallback = {ScreenRect{0, 1440, 0, 0, 900, 900}};
  return in.screens.empty() ? fallback : in.screens;
}

const ScreenRect& current_screen(const LifeState& s, const LifeInputs& in) {
  const auto& list = screens_of(in);
  // An index left over from a longer screen list falls back to the first screen.
  return s.m.screen_index < list.size() ? list[s.m.screen_index] : list.front();
}

float Ctx::r() { return static_cast<float>(xorshift_uniform(rng)); }
std::size_t Ctx::pick_index(std::size_t n) { return xorshift_draw(rng, static_cast<uint32_t>(n)); }

// A point that is not finite is counted and refused, and the character stays where it was.
bool set_point_checked(CharacterMotion& m, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    ++m.refused_points;
    return false;
  }
  // Long moves are only counted, not blocked: a step of 450 across and 450 down is about 636
  // points, so it is counted and still made.
  if (std::hypot(x - m.x, y - m.y) > 600) ++m.long_moves;
  m.x = x;
  m.y = y;
  return true;
}

// Length in seconds. Sub matters only for dances, gestures, roll gags and perch gags; an unlisted
// kind lasts 1 s.
float activity_duration(uint8_t kind, uint8_t sub) {
  switch (kind) {
    case sit: return 10;
    case sleep: return 12;
    case dance: return dance_length(std::min<uint8_t>(sub, 2));
    case wave: return 2.5f;
    case stretch: return 3.5f;
    case think: return 12;
    case look_around: return 2.4f;
    case shade_look_up: return 6;
    case shade_look_far: return 5.5f;
    case stumble: return 1.2f;
    case window_wobble: return 1.7f;
    case offer_present: return 14;
    case lookout_a: return 12.05f;
    case lookout_b: return 12.4f;
    case ledge_sit: return 9;
    case push_ups: return 11.2f;
    case dizzy: return 2.5f;
    case signboard: return 10;
    case rummage: return 6;
    case quick_wave: return 1.3f;
    case hold_up_close: return 70;
    case tie_lace: return 3.6f;
    case trip_and_fall: return 4.9f;
    case sky_then_dig: return 8.6f;
    case scratch_head: return 2.4f;
    case sneeze: return 2.4f;
    case check_watch: return 2.6f;
    case pick_up_look: return 2.6f;
    case air_guitar: return 3.6f;
    case drink: return 8.4f;
    // quiet_time_rule sets the timer back shortly before this runs out, so a lounge lasts as long
    // as the quiet does.
    case lounge: return 600;
    case act_gesture: return (sub >= 3 && sub <= 29) ? kGestureLengths[sub - 3] : 3.4f;
    // Each extra roll adds 1.6 s, so sub 2 gives 5.25 s.
    case roll_gag: return 2.05f + 1.6f * sub;
    case perch_gag: {
      static const float r[5] = {9, 9, 8.6f, 9.2f, 4.6f};
      return r[std::min<uint8_t>(sub, 4)];
    }
    default: return 1;
  }
}

// While falling, the timer holds a speed and not the elapsed time; 0 starts the fall from rest.
void start_falling(CharacterMotion& m, float speed) {
  m.state = st::falling;
  m.timer = speed;
}

// Returns true when the act is accepted, which for thinking may mean that only the walk to the
// screen edge has been arranged.
bool start_motion_activity(Ctx& c, uint8_t kind, uint8_t sub) {
  auto& m = c.m();
  if (m.state == st::held || c.s.dragging) return false;
  // A running activity may be replaced at once, but a jump, fall, kick or other state must finish
  // first.
  if (m.state != st::idle && m.state != st::activity && m.state != st::holding_up) return false;
  m.pending_think.reset();
  m.walk_style = 0;
  const ScreenRect& sc = current_screen(c.s, c.in);
  const float centre = m.x + 75;
  if (kind == dance) {
    // Faces away from the roomier side, so that moving backward leads into it. On a screen from 0
    // to 1440 with the centre at 1000, the left has more room and the character faces right.
    if (dance_goes_backward(sub)) m.facing = (centre - sc.left > sc.right - centre) ? 1.0f : -1.0f;
    ++c.s.counters.dances;
  } else if (kind == think) {
    const bool left = adjacent_screen(c.s, c.in, -1).has_value();
    const bool right = adjacent_screen(c.s, c.in, 1).has_value();
    // With screens on both sides there is no outer edge to walk to, so thinking starts on the
    // spot.
    if (!(left && right)) {
      float dir;
      if (left)
        dir = 1;
      else if (right)
        dir = -1;
      else
        dir = (centre - sc.left > sc.right - centre) ? 1.0f : -1.0f;
      // think_frame waits for the idle state, so a running activity is brought to its ending
      // first.
      if (m.state == st::activity) wind_down_activity(m);
      const float edge = dir > 0 ? sc.right : sc.left;
      // The present run flag is kept here because the next line may change it; think_frame puts it
      // back on arrival.
      m.pending_think = PendingThink{dir, m.run};
      if (std::fabs(edge - centre) > 300) m.run = true;
      return true;
    }
  } else if (kind == act_gesture) {
    const bool directed = sub == g_shake_hands || sub == g_high_five || sub == g_punch || sub == g_bow ||
                          sub == g_point || sub == g_blow_kiss || sub == g_beckon || sub == g_dab;
    // Within 10 points of the centre the pointer counts as neither side, and the facing stays.
    if ((sub == g_shake_hands || sub == g_high_five) && c.in.pointer && std::fabs(c.in.pointer->x - centre) > 10)
      m.facing = c.in.pointer->x > centre ? 1.0f : -1.0f;
    // These gestures need 70 points of room in front, up to the edge of the ledge or screen. With
    // the right edge at 1440 and the centre at 1390, a character facing right turns left. At most
    // one turn is made, even where both sides are narrow.
    if (directed) {
      const float gl = m.ledge ? m.ledge->left : sc.left;
      const float gr = m.ledge ? m.ledge->right : sc.right;
      if (m.facing > 0 && gr - centre < 70) m.facing = -1;
      else if (m.facing < 0 && centre - gl < 70) m.facing = 1;
    }
    if (sub == g_high_five) ++c.s.counters.high_fives;
    if (sub == g_super_happy || sub == g_blow_kiss) spawn_dust_puff(c);
  }
  m.state = st::activity;
  m.kind = kind;
  m.sub = sub;
  m.timer = 0;
  return true;
}

// Jumps the timer near the end instead of cutting the pose off. A 2.5 s wave stopped at 0.3 s goes
// to 2.2 s, leaving as much ending as was played; stopped at 1.5 s it goes to 1.7 s. The state
// stays activity until activity_frame ends it.
void wind_down_activity(CharacterMotion& m) {
  if (m.state != st::activity) return;
  const float t = m.timer, d = activity_duration(m.kind, m.sub);
  if (t < 0.8f)
    m.timer = d - t;
  else
    m.timer = std::max(t, d - 0.8f);
}

// Does not promise an idle character on return: an activity is still winding down, and one taken
// off the desk or a perch ledge may be falling.
void stop_current_act(Ctx& c) {
  auto& m = c.m();
  // Records of other areas (driving, desk, window jobs, rides, sports, games, pushes, shows) are dropped by their
  // owners around this call; here the motion record leaves their states.
  if (m.state == st::driving) {
    m.run = false;
    m.state = st::idle;
  }
  if (m.state == st::at_desk) {
    start_falling(m, 0);
    update_current_screen(c, false);
  }
  m.pending_think.reset();
  m.walk_style = 0;
  if (c.s.perch) {
    clear_perch(c.s);
    if (m.ledge) {
      m.ledge.reset();
      // This comes before the wind-down below, so an activity on a lost ledge turns into a fall
      // and is not wound down.
      if (m.state == st::idle || m.state == st::activity) start_falling(m, 0);
    }
  }
  c.s.chase_game = false;
  if (m.state == st::riding || m.state == st::playing_sport || m.state == st::playing_game || m.state == st::pushing) {
    m.state = st::idle;
    m.timer = 0;
  }
  if (m.state == st::activity) wind_down_activity(m);
}

// Zero or negative seconds end the quiet at once, without stopping the current act.
void start_quiet_spell(Ctx& c, float seconds) {
  if (seconds <= 0) {
    c.m().quiet.reset();
    return;
  }
  if (c.s.perch) clear_perch(c.s);  // the ledge stays: the character keeps standing where it is
  // With the perch already cleared, the stop skips the branch that would drop the ledge.
  stop_current_act(c);
  c.m().quiet = c.clock() + seconds;
}

// A passed deadline is not erased, it simply no longer counts.
bool quiet_running(const LifeState& s) { return s.m.quiet && s.m.clock < *s.m.quiet; }

bool motion_allows(const LifeInputs& in) {
  switch (in.settings.motion) {
    case MotionSetting::calm: return false;
    case MotionSetting::follow: return !in.reduce_motion;
    case MotionSetting::lively: return true;
  }
  return false;
}

bool life_enabled(const LifeState& s, const LifeInputs& in) {
  if (!in.settings.desktop_life) return false;
  if (!motion_allows(in)) return false;
  if (in.hidden) return false;
  if (in.mode == Mode::work) return false;
  if (quiet_running(s)) return false;
  if (in.meeting_a || in.meeting_b) return false;
  return in.mode == Mode::companion;
}

// Unlike life_enabled, this ignores the motion setting and the hidden flag; work mode needs its
// own sound setting on top.
bool sound_allowed(const LifeState& s, const LifeInputs& in) {
  if (!in.settings.sound) return false;
  if (in.mode == Mode::work && !in.settings.work_sounds) return false;
  return !quiet_running(s) && !in.meeting_a && !in.meeting_b;
}

namespace {

void go_to_beach(Ctx& c) {
  auto& m = c.m();
  // The stop may leave a fall or a wind-down behind, so the lounge fields are set after it and
  // overwrite both.
  stop_current_act(c);
  m.run = false;
  m.state = st::activity;
  m.kind = lounge;
  m.sub = 0;
  m.timer = 0;
  c.ev.request(RequestKind::place_beach);
  m.ledge.reset();
  update_current_screen(c, false);
}

void activity_frame(Ctx& c, float dt) {
  auto& m = c.m();
  const float t = m.timer;
  const float d = activity_duration(m.kind, m.sub);
  // On a placed beach the character must not be pulled to the ground.
  if (!(m.kind == lounge && c.in.beach_placed)) settle_to_ground(c);
  if (m.kind == dance) {
    // The tempo scales both the dance clock and the slide, so steps stay in time with the distance
    // covered.
    const float factor = c.in.dance_tempo_factor.value_or(1.0f);
    const float nt = t + dt * factor;
    const DanceCue cue = dance_beat(m.sub, t, nt);
    if (cue.slide_speed != 0) {
      walk_step(c, cue.slide_speed * factor * dt);
      update_current_screen(c, true);
    }
    if (cue.turn) m.facing = -m.facing;
    if (cue.line) c.ev.say(*cue.line);
    if (nt >= dance_length(m.sub)) {
      m.state = st::idle;
      m.timer = 0;
    } else {
      m.timer = nt;
    }
    return;
  }
  quirk_tick(c, m.kind, t, t + dt, dt);
  if (m.kind == push_ups) {
    // Counts a push-up when the frame crosses a mark at 1.8 s, 3.0 s and so on every 1.2 s. The
    // eighth falls at 10.2 s, before the act ends at 11.2 s.
    const int n = static_cast<int>(std::floor((t - 0.6f) / 1.2f));
    const int k = static_cast<int>(std::floor((t + dt - 0.6f) / 1.2f));
    if (k > n && k >= 1 && k <= 8) {
      ++c.s.counters.pushups;
      c.ev.say(k < 8 ? std::to_string(k) : std::string("8! Phew!"));
    }
  } else if (m.kind == look_around || m.kind == shade_look_far) {
    const float step = m.kind == look_around ? 0.8f : 1.6f;
    // Turns when the frame crosses a multiple of the step, so the look does not depend on the
    // frame rate.
    if (std::floor((t + dt) / step) > std::floor(t / step)) m.facing = -m.facing;
  }
  if (t + dt >= d) {
    if (m.kind == pick_up_look) {
      c.s.pick_up_in_progress = false;
      c.ev.request(RequestKind::clear_pick_up_flag);
    }
    if (m.kind == stretch) c.ev.request(RequestKind::count_stretch);
    m.state = st::idle;
    m.timer = 0;
  } else {
    m.timer = t + dt;
  }
}

void stroll_frame(Ctx& c) {
  auto& m = c.m();
  if (m.walk_style != 1) return;
  if (c.clock() > m.stroll_until) {
    m.walk_style = 0;
    c.ev.say("That was a nice stroll.");
    return;
  }
  if (m.state != st::idle || c.in.window_act_running || c.clock() < m.next_turn_at) return;
  // One draw picks the act: 30% turn, 15% window peek, 30% look around, 10% lookout, and nothing
  // between 0.75 and 0.9.
  const float r = c.r();
  if (r < 0.3f) {
    m.facing = -m.facing;
  } else if (r < 0.45f) {
    c.ev.request(RequestKind::start_window_peek);
  } else if (r > 0.9f) {
    c.ev.request(RequestKind::lookout);
  } else if (r < 0.75f) {
    // Set directly, because start_motion_activity would clear walk_style and so end the stroll.
    m.state = st::activity;
    m.kind = look_around;
    m.sub = 0;
    m.timer = 0;
    if (c.r() < 0.4f) {
      static const std::array<const char*, 5> lines = {"Ooh, what's over there?", "Nice icons on this panel.",
                                                       "Hmm, which way now?", "Lovely day for a stroll.",
                                                       "I wonder what's in that window..."};
      c.ev.say(c.pick(lines));
    }
  }
  // The same draw sets the wait, from 2.5 to 6 s, so a turn is followed by a shorter pause than a
  // lookout.
  m.next_turn_at = c.clock() + 2.5f + 3.5f * r;
}

// Only steers: walk_frame does the walking while the state is idle, and this aims the facing again
// each frame until the target is reached.
void think_frame(Ctx& c) {
  auto& m = c.m();
  if (!m.pending_think || m.state != st::idle) return;
  const ScreenRect& sc = current_screen(c.s, c.in);
  const float dir = m.pending_think->direction;
  const float target = dir < 0 ? sc.left + 25 : sc.right - 25;
  const float centre = m.x + 75;
  // The target lies 25 points inside the edge, such as 1415 for an edge at 1440. A step past the
  // tolerance turns the character round on the next frame.
  if (std::fabs(centre - target) <= 1.5f) {
    m.run = m.pending_think->saved_run;
    m.pending_think.reset();
    m.facing = -dir;
    m.state = st::activity;
    m.kind = think;
    m.sub = 0;
    m.timer = 0;
  } else {
    m.facing = target > centre ? 1.0f : -1.0f;
  }
}

void windup_frame(Ctx& c) {
  auto& m = c.m();
  if (!m.jump_windup) return;
  // Anything that takes the character out of idle during the wind-up cancels the jump.
  if (m.state != st::idle) {
    m.jump_windup.reset();
    return;
  }
  if (c.clock() >= *m.jump_windup) {
    m.jump_windup.reset();
    m.state = st::jumping;
    // In a jump the timer holds a speed, negative because y shrinks on the way up.
    m.timer = -700;
    m.f[0] = m.run ? 170.0f : 65.0f;
    if (sound_allowed(c.s, c.in)) {
      c.ev.voices.push_back({"Boing", 1});
      c.ev.voice_texts.push_back("boing");
    }
    m.jumped = true;
  }
}

// f holds the duration, the start point and the end point. The path eases in and out along the
// straight line, with a sine arch of about 260 points on top.
void whoosh_frame(Ctx& c, float dt) {
  auto& m = c.m();
  m.timer += dt;
  const float dur = m.f[0];
  // A duration of zero finishes in the first frame instead of dividing by zero.
  const float q = dur > 0 ? m.timer / dur : 1;
  const float p = std::clamp(q, 0.0f, 1.0f);
  const float s = p * p * (3 - 2 * p);
  const float x = m.f[1] + (m.f[3] - m.f[1]) * s;
  const float y = m.f[2] + (m.f[4] - m.f[2]) * s - std::sin(3.14159265f * q) * (260 + 6 * std::sin(4 * m.timer));
  set_point_checked(m, x, y);
  update_current_screen(c, true);
  if (q >= 1) {
    m.state = st::idle;
    m.timer = 0;
  }
}

// The kick: a standing kick of 0.9 s, or a run-up of 1.35 s with a leap between 0.25 and 1.05 s.
void kick_frame(Ctx& c, float dt) {
  auto& m = c.m();
  const float t = m.timer, nt = t + dt;
  float offset = 0;
  if (m.kind == 1) {
    // The run-up covers exactly the part of this frame inside the leap window.
    const float run = std::max(0.0f, std::min(nt, 1.05f) - std::max(t, 0.25f));
    if (run > 0) {
      walk_step(c, 180 * run);
      update_current_screen(c, true);
    }
    if (nt > 0.25f && nt < 1.05f) {
      const float a = (nt - 0.25f) / 0.8f;
      // A parabola over the 0.8 s leap that peaks at 160 points halfway, at 0.65 s.
      offset = 640 * a * (1 - a);
    }
  }
  snap_to_ground(c, offset);
  const float length = m.kind == 1 ? 1.35f : 0.9f;
  if (nt >= length) {
    m.state = st::idle;
    m.timer = 0;
  } else {
    m.timer = nt;
  }
}

// The glide or climb of a home path step: straight at 55 points per second, at least 0.3 s.
void home_glide_frame(Ctx& c, float dt) {
  auto& m = c.m();
  m.timer += dt;
  const float x0 = m.f[0], y0 = m.f[1], x1 = m.f[2], y1 = m.f[3];
  // 110 points take 2 s. The lower limit also keeps the division below valid when start and end
  // are the same point.
  const float duration = std::max(std::hypot(x1 - x0, y1 - y0) / 55, 0.3f);
  const float p = std::min(m.timer / duration, 1.0f);
  set_point_checked(m, x0 + (x1 - x0) * p, y0 + (y1 - y0) * p);
  if (p < 1) return;
  // Kept before the field is cleared, because the arrival request reports which step has ended.
  const uint8_t kind = m.kind;
  // Seated; the home, when one is placed, takes it from here (its own seat point or the next glide).
  m.state = st::at_home;
  m.kind = 0;
  m.timer = 0;
  Request r{RequestKind::home_arrived, {}};
  r.arg = kind;
  c.ev.requests.push_back(std::move(r));
  if (sound_allowed(c.s, c.in)) c.ev.voice("Pop", "hup");
}

// The leap under a window being lifted.
void lift_frame(Ctx& c, float dt) {
  auto& m = c.m();
  const float h = std::max(m.f[0], 0.0f);
  float T, total;
  if (h < 20) {
    T = 0.35f;
    total = 0.6f;
  } else {
    // Time up and down under a pull of 1800, after a 0.2 s crouch: a height of 225 gives 1.0 + 0.2
    // s, and 0.25 s of landing makes 1.45 s in all.
    T = 2 * std::sqrt(2 * h / 1800) + 0.2f;
    total = T + 0.25f;
  }
  m.timer += dt;
  const float t = m.timer;
  float offset = 0;
  if (t >= 0.2f && t < T) {
    const float a = (t - 0.2f) / (T - 0.2f);
    offset = 4 * h * a * (1 - a);
  }
  snap_to_ground(c, offset);
  if (t >= total) {
    // Kind 0 goes on to hold the window up; other kinds end idle.
    m.state = m.kind == 0 ? st::holding_up : st::idle;
    m.kind = 0;
    m.timer = 0;
  }
}

// Springing up a window's side by f0 from the base y f1, then climbing on.
void spring_frame(CharacterMotion& m, float dt) {
  m.timer += dt;
  const float h = m.f[0], y0 = m.f[1];
  const float rise = h > 0 ? std::sqrt(2 * h / 1800) : 0;
  // The rise starts after 0.2 s; a height of 225 takes 0.5 s more. Without height the spring is
  // over once the 0.2 s have passed.
  const float a = rise > 0 ? std::clamp((m.timer - 0.2f) / rise, 0.0f, 1.0f) : (m.timer >= 0.2f ? 1.0f : 0.0f);
  set_point_checked(m, m.x, y0 - (2 * a - a * a) * std::max(h, 0.0f));
  if (a >= 1) {
    m.state = st::rising;
    m.timer = 0;
  }
}

// Climbs 80 points per second and has no end of its own; other code must take the character out of
// this state.
void rise_frame(CharacterMotion& m, float dt) {
  set_point_checked(m, m.x, m.y - 80 * dt);
  m.timer += 10 * dt;
}

}  // namespace

bool start_window_kick(Ctx& c, uint8_t kind) {
  auto& m = c.m();
  if (m.state != st::idle || c.s.dragging || c.in.window_lifted || c.in.dock_fetch_running) return false;
  kind = kind == 1 ? 1 : 0;
  m.jump_windup.reset();
  m.state = st::kicking;
  m.kind = kind;
  m.sub = 0;
  m.timer = 0;
  const float cx = m.x + 75, floor = ground_y(c);
  Request r{RequestKind::kick_window, {}};
  r.arg = kind;
  if (kind == 0) {
    r.x = cx + 50 * m.facing;
    r.y = floor + 112;
    r.dx = 60 * m.facing;
    // The hit is timed for the middle of the kick, so the request carries the moment at which it
    // applies.
    r.at = c.clock() + 0.40f;
  } else {
    // The run-up covers 72 points by 0.65 s (180 per second for 0.4 s), added to the standing
    // reach of 50. The 160 below is the leap's peak, so these numbers must change together with
    // kick_frame.
    r.x = cx + 122 * m.facing;
    r.y = floor + 112 - 160;
    r.dx = 160 * m.facing;
    r.at = c.clock() + 0.65f;
  }
  c.ev.requests.push_back(std::move(r));
  return true;
}

void start_home_glide(CharacterMotion& m, uint8_t kind, float x1, float y1) {
  m.state = st::pull_up;
  m.kind = kind;
  m.sub = 0;
  m.timer = 0;
  // The glide starts from the present position, so the character must already stand at the start
  // point.
  m.f = {m.x, m.y, x1, y1, 0, 0};
}

void start_lift_leap(CharacterMotion& m, uint8_t kind, float lift_distance) {
  m.state = st::lifting;
  m.kind = kind;
  m.sub = 0;
  m.timer = 0;
  m.f = {std::max(lift_distance, 0.0f), 0, 0, 0, 0, 0};
}

void start_spring_up(CharacterMotion& m, float height) {
  m.sub = 0;
  m.timer = 0;
  m.f = {std::max(height, 0.0f), m.y, 0, 0, 0, 0};
  // Without height the spring is skipped and the climb begins at once.
  m.state = height > 0 ? st::springing_up : st::rising;
}

void quiet_time_rule(Ctx& c) {
  auto& m = c.m();
  const bool q = quiet_running(c.s);
  const bool meeting = c.in.meeting_a || c.in.meeting_b;
  if (q || meeting) {
    // Loops the lounge from 598 s back to 0.8 s, so it does not reach its end at 600 s during the
    // quiet.
    if (in_activity(m, lounge) && m.timer > 598) m.timer = 0.8f;
    const bool held_otherwise = c.in.commands_queued || c.s.dragging || c.in.hop_route ||
                                c.in.sport_running;
    if (m.state == st::idle && !held_otherwise) {
      // A quiet spell keeps a ledge or looks for a new perch before settling for the beach. A
      // meeting goes straight to the beach, or leaves the character as it is on a ledge.
      if (q && !meeting) {
        if (m.ledge) {
          clear_perch(c.s);
          const auto ledge = m.ledge;
          stop_current_act(c);
          m.ledge = ledge;
          m.run = false;
          m.state = st::activity;
          m.kind = lounge;
          m.sub = 0;
          m.timer = 0;
        } else {
          bool hopped = false;
          // After a successful hop the next one waits 30 s; when no hop is made, the beach is
          // used.
          if (c.clock() >= c.s.next_quiet_hop_at && motion_allows(c.in) && !c.in.hidden) {
            hopped = hop_to_new_perch(c);
            if (hopped) c.s.next_quiet_hop_at = c.clock() + 30;
          }
          if (!hopped) go_to_beach(c);
        }
      } else if (!m.ledge) {
        go_to_beach(c);
      }
    }
    return;
  }
  if (in_activity(m, lounge)) {
    c.ev.request(RequestKind::give_up_beach);
    // y grows downward, so a positive difference is height above the ground; up to 2 points count
    // as standing.
    if (!m.ledge && ground_y(c) - m.y > 2)
      start_falling(m, 0);
    else
      m.state = st::idle, m.timer = 0;
  }
}

void motion_step(Ctx& c, float dt) {
  auto& m = c.m();
  // Time moves first, so deadlines checked later in the frame, such as the quiet spell's, see the
  // new clock.
  m.clock_sum += dt;
  m.clock = static_cast<float>(m.clock_sum);
  m.dt = dt;
  // facing
  float target = m.facing;
  // On a perch at step 2 the shown facing goes to the middle while m.facing keeps its side.
  if (c.s.perch && c.s.perch->step == 2 && (m.state == st::idle || in_activity(m, ledge_sit))) target = 0;
  // A full turn from -1 to 1 takes a quarter of a second on screen, though m.facing flips at once.
  const float step = 8 * dt;
  if (m.shown_facing < target)
    m.shown_facing = std::min(target, m.shown_facing + step);
  else
    m.shown_facing = std::max(target, m.shown_facing - step);
  // talk blend
  if (c.in.speech_running && m.state == st::idle && c.in.character_free)
    m.talk_blend = std::min(1.0f, m.talk_blend + 2.5f * dt);
  else
    m.talk_blend = std::max(0.0f, m.talk_blend - 3 * dt);

  switch (m.state) {
    case st::idle: walk_frame(c, dt); break;
    case st::jumping:
    case st::falling:
    case st::hanging:
    case st::pulling_up:
    case st::hopping:
    case st::thrown: physics_frame(c, dt); break;
    case st::whooshing_across: whoosh_frame(c, dt); break;
    case st::activity: activity_frame(c, dt); break;
    case st::kicking: kick_frame(c, dt); break;
    case st::pull_up: home_glide_frame(c, dt); break;
    case st::lifting: lift_frame(c, dt); break;
    case st::springing_up: spring_frame(m, dt); break;
    case st::rising: rise_frame(m, dt); break;
    case st::held: m.walk_phase += 10 * dt; break;  // the legs kick in the air
    case st::at_dock_icon:
    case st::holding_up:
    case st::playing_sport:
    case st::playing_game:
    case st::dock_icon_prank:
    case st::pushing:
      settle_to_ground(c);
      m.timer += dt;
      break;
    default: break;  // moved by the act, ride, desk, home or drag that owns the state
  }
  // These run after the handler and see the state it left, so an activity that ends in this frame
  // can be followed by a waiting think or jump at once.
  stroll_frame(c);
  think_frame(c);
  windup_frame(c);
}

}  // namespace zeppik::life
