/*
 * Runs a parachute jump as a sequence of phases over one SkydiveState. skydive_start picks the
 * landing spot, drift and aim and fills the state; skydive_drive then carries plane and character
 * through phases 0 to 6, restarting `timer` at each change. Once `ending` is set, skydive_tick
 * plays out a 0.9-second fade and clears the state. The pose and tilt functions only read the
 * phase and timer, so their timings have to agree with those in skydive_drive. Positions are
 * global points with y growing downwards, and jumper_y lies 65 points above the feet.
 */
#include "src/acts/skydive.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/mathx.h"
#include "src/acts/stage.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kPlaneSpeed = 230;

bool player_running(sound::PlayerSlot& p) { return p && p->running(); }

const ScreenRect& current_screen(const ShowHost& w) {
  const auto& d = w.displays();
  return w.current_display() < d.size() ? d[w.current_display()] : d.front();
}

// The landing index is stored at the start of the show, while the display list is read afresh on
// each call. If the list has shrunk past that index, the character's current display stands in.
const ScreenRect& landing_display(ShowHost& w, const SkydiveState& s) {
  const auto& d = w.displays();
  return s.landing < d.size() ? d[s.landing] : current_screen(w);
}

void place_at(ShowHost& w, float x, float y) { place_feet(w, {x, y}); }
void place_box(ShowHost& w, float x, float y) { place_at(w, x, y + 65); }

}  // namespace

// At 28 points off, 10 - 2.33 rounds to 8. Exactly 6 points off gives 9.5, which rounds up to a
// full 10; from 115 points on the result is 0.
int skydive_score(float distance) {
  const double v = std::round(10.0 - static_cast<double>(distance) / 12.0);
  return static_cast<int>(std::clamp(v, 0.0, 10.0));
}

// The distance is rounded only for the text. Scores 7 to 9 cover landings from just over 6 up to
// 42 points away.
std::string skydive_landing_line(int score, float distance) {
  const std::string d = std::to_string(static_cast<long>(std::lround(distance)));
  if (score >= 10) return "Bullseye! Nailed it!";
  if (score >= 7) return d + " points from the bullseye! Not bad!";
  return "Only " + d + " points off... ish. I'll take it!";
}

bool skydive_start(ShowHost& w, SkydiveState& s) {
  if (s.active || !show_may_start(w)) return false;
  const auto& displays = w.displays();
  const std::size_t di = std::min(w.current_display(), displays.size() - 1);
  const ScreenRect D = displays[di];
  if (D.usable_bottom - D.usable_top < 500) return false;

  std::vector<std::size_t> row = screen_row(displays, di);
  std::vector<std::size_t> candidates;
  for (std::size_t i : row) {
    const ScreenRect& r = displays[i];
    // The width test leaves another display at least 100 points between the two 250-point margins
    // in which the bullseye is placed.
    if (i != di && r.usable_bottom - r.usable_top >= 500 && r.right - r.left >= 600) candidates.push_back(i);
  }
  std::size_t landing = di;
  if (!candidates.empty()) {
    auto k = static_cast<std::size_t>(draw(w) * static_cast<float>(candidates.size()));
    landing = candidates[std::min(k, candidates.size() - 1)];
  }
  const ScreenRect L = displays[landing];
  float direction;
  if (landing == di) {
    const float cx = w.box().x + 75;
    // With a single display in play, the plane flies towards the side with more room, so it enters
    // from the side nearer to the character.
    direction = (cx - D.left) > (D.right - cx) ? -1.0f : 1.0f;
  } else {
    direction = D.left < L.left ? 1.0f : -1.0f;
  }
  const float bullseye = L.left + 250 + draw(w) * (L.right - 250 - (L.left + 250));
  const float drift = draw(w) * 80 - 40;
  float aim = draw(w) * 140 - 70;
  // Three times in ten the aim error shrinks to a tenth: a drawn error of 50 points becomes 5,
  // which makes a high score likelier.
  aim *= draw(w) < 0.3f ? 0.1f : 1.0f;
  const bool tangled = draw(w) < 0.3f;

  w.stop_current_act();
  w.release_lifted_window();
  w.prepare_act_sounds({{sound::ActSound::plane, 90.0f}, {sound::ActSound::plane_away, 4.0f}});

  sound::stop_player(s.player);
  s = SkydiveState{};
  s.active = true;
  s.row = row;
  s.row_left = displays[row.front()].left;
  s.row_right = displays[row.back()].right;
  s.row_limit = displays[row.front()].usable_top;
  // The largest usable_top is the lowest one on screen, so a cruising height measured from it
  // stays inside the usable area of every display in the row.
  for (std::size_t i : row) s.row_limit = std::max(s.row_limit, displays[i].usable_top);
  s.landing = landing;
  s.direction = direction;
  s.plane_x = direction > 0 ? s.row_left - 150 : s.row_right + 150;
  s.plane_y = D.usable_bottom - 5 - 260;
  s.start_time = w.now();
  // The jumper lands on the floor the character walks on, above the bottom panels.
  s.landing_floor = L.usable_bottom - 5;
  s.bullseye_x = bullseye;
  s.drift = drift;
  s.aim_error = aim;
  s.tangled = tangled;

  w.set_motion(motion::performing, 8);
  place_at(w, w.box().x + 75, D.usable_bottom - 5);
  w.say_line("Skydiving time! Here comes my ride...");
  return true;
}

void skydive_drive(ShowHost& w, SkydiveState& s, float dt) {
  if (!s.active) return;
  const float now = w.now();
  s.timer += dt;
  update_particles(s.particles, now, dt);
  const ScreenRect L = landing_display(w, s);
  const float d = s.direction;

  if (s.phase <= 2) {
    if (!player_running(s.player) && w.sound_may_play()) s.player = w.start_act_sound(sound::ActSound::plane, 0.45f);
    s.plane_x += kPlaneSpeed * d * dt;
    const float cruise = s.row_limit + 70;
    if (s.phase == 0) {
      w.set_facing(-d);
      const float centre = w.box().x + 75;
      // The ladder hangs 10 points behind the plane's centre, so it is the ladder, not the plane,
      // that must come within 25 points of the character.
      if (std::fabs(s.plane_x - 10 * d - centre) < 25) {
        s.phase = 1;
        s.timer = 0;
        w.say_casually("Hup! Got it!");
      } else if (s.timer > 12 && (s.plane_x - centre) * d > 0) {
        // A plane that has flown past without a catch is set back to 300 points before the
        // character after 12 seconds, and reaches it again in a little over a second.
        s.plane_x = centre - 300 * d;
      }
      return;
    }
    if (s.phase == 2 && (s.plane_x < s.row_left - 160 || s.plane_x > s.row_right + 160)) {
      // The turn happens 160 points outside the row. From here on this frame must read
      // s.direction, because `d` still holds the old heading.
      s.direction = -s.direction;
      s.plane_y = cruise;
    }
    const float step = 90 * dt;
    // Climbs or sinks at no more than 90 points a second and stops exactly at the cruising height,
    // without overshooting it.
    s.plane_y += clamp_safe(cruise - s.plane_y, -step, step);
    if (s.phase == 1) {
      place_at(w, s.plane_x - 10 * s.direction, s.plane_y + 296);
      w.set_facing(s.direction);
      if (s.timer > 2) {
        s.phase = 2;
        s.timer = 0;
        w.say_casually("Wheee!");
      }
      return;
    }
    // In the plane.
    place_at(w, s.plane_x, s.plane_y + 60);
    // The jump point lies before the bullseye to allow for forward speed and drift. Flying right
    // with the bullseye at 1000 and a drift of 20, it is 1000 - 120 - 52 = 828. It is worked out
    // each frame, so a turn of the plane moves it to the other side.
    const float jump_x = clamp_safe(s.bullseye_x - 120 * s.direction - 2.6f * s.drift, L.left + 90, L.right - 90);
    const float ahead = (jump_x - s.plane_x) * s.direction;
    // `ahead` turns negative once the plane has passed the jump point, and the jump must come
    // within the next 60 points. A plane that misses this stretch flies on, turns at the end of
    // the row and tries again.
    if (ahead > -60 && ahead < 0 && s.timer > 1.5f && s.plane_x > L.left + 60 && s.plane_x < L.right - 60) {
      s.phase = 3;
      s.timer = 0;
      s.jumper_x = s.plane_x;
      s.jumper_y = s.plane_y + 40;
      s.vx = kPlaneSpeed * s.direction * 0.6f;
      s.vy = 0;
      w.set_facing(s.direction);
      w.say_line("GERONIMOOOO!");
      w.play_effect("Blow", 0.3f);
      // Read before the player is stopped, so the departing sound replaces an engine that was
      // really being heard.
      const bool was_playing = player_running(s.player);
      sound::stop_player(s.player);
      if (was_playing && w.sound_may_play()) s.player = w.start_act_sound(sound::ActSound::plane_away, 0.45f);
    }
    return;
  }

  if (s.plane_x > s.row_left - 300 && s.plane_x < s.row_right + 300) s.plane_x += kPlaneSpeed * d * dt;

  switch (s.phase) {
    case 3: {
      s.vy = std::min(s.vy + 1800 * dt, 170.0f);
      s.vx += (s.drift - s.vx) * dt * 0.8f;
      s.jumper_x += s.vx * dt;
      s.jumper_y += s.vy * dt;
      // The window lasts 0.7 seconds and the rate is a full turn per 0.7 seconds, so the jumper
      // makes about one somersault.
      if (s.timer >= 1.0f && s.timer <= 1.7f) s.spin += dt * 2 * kPi / 0.7f;
      if (s.timer >= 2.2f && s.timer < 2.25f) {
        static constexpr const char* kLines[] = {"Woohoo!", "Best. Day. Ever!", "Hi, everybody!"};
        const auto k = std::min<std::size_t>(static_cast<std::size_t>(draw(w) * 3), 2);
        w.say_casually(kLines[k]);
      }
      place_box(w, s.jumper_x, s.jumper_y);
      const float usable_h = L.usable_bottom - L.usable_top;
      // Normally the canopy opens 42% of the way down, after at least 1.8 seconds. The second test
      // overrides both conditions when less than 300 points remain.
      if ((s.jumper_y > L.usable_top + 0.42f * usable_h && s.timer > 1.8f) || s.jumper_y > s.landing_floor - 300) {
        s.phase = s.tangled ? 5 : 4;
        s.timer = 0;
        s.spin = 0;
        w.play_effect("Pop", 0.4f);
        if (s.tangled) w.say_line("Uh oh... it's all tangled!");
      }
      break;
    }
    case 4: {
      s.openness = std::min(s.openness + 1.4f * dt, 1.0f);
      const float ty = 170 - 85 * s.openness;
      // Steering aims at the bullseye plus the aim error, while half the drift still pushes
      // sideways. With a drift of 40 the two balance about 29 points downwind of the aim point.
      const float tx = clamp_safe((s.bullseye_x + s.aim_error - s.jumper_x) * 0.7f, -95.0f, 95.0f) + s.drift * 0.5f;
      s.vx += (tx - s.vx) * dt * 1.5f;
      s.vy += (ty - s.vy) * dt * 3;
      s.jumper_x += s.vx * dt;
      s.jumper_y += s.vy * dt;
      if (std::fabs(s.vx) > 8) w.set_facing(s.vx > 0 ? 1.0f : -1.0f);
      place_box(w, s.jumper_x, s.jumper_y);
      if (s.landing_floor <= s.jumper_y + 65) {
        s.phase = 6;
        s.timer = 0;
        // The score measures from the true bullseye, not from the point the jumper steered for.
        const float distance = std::fabs(s.jumper_x - s.bullseye_x);
        s.score = skydive_score(distance);
        s.score_shown = true;
        spawn_particle_burst(s.particles, w.rng(), now, 10, 2, Color32{}, s.jumper_x, s.landing_floor, 40, 140, 30,
                             0.9f);
        if (s.score > 7) {
          spawn_confetti(s.particles, w.rng(), now, 60, s.bullseye_x, s.landing_floor - 150);
          w.play_effect("Hero", 0.3f);
        }
        w.say_line(skydive_landing_line(s.score, distance));
      }
      break;
    }
    case 5: {
      s.openness = std::min(s.openness + 2 * dt, 0.3f);
      s.vy += (300 - s.vy) * dt * 2;
      s.vx = s.drift;
      s.jumper_x += s.vx * dt;
      s.jumper_y += s.vy * dt;
      place_box(w, s.jumper_x, s.jumper_y);
      if (s.timer > 1.6f || s.jumper_y > s.landing_floor - 220) {
        s.cut_away = true;
        s.cut_x = s.jumper_x;
        s.cut_y = s.jumper_y - 80;
        s.cut_time = now;
        s.reserve = true;
        // Goes back to the canopy phase with `reserve` set. Openness and timer start from zero, so
        // the second canopy unfolds like a first one.
        s.phase = 4;
        s.openness = 0;
        s.timer = 0;
        w.say_line("Cut away... pull the reserve... PHEW!");
        w.play_effect("Pop", 0.4f);
      }
      break;
    }
    case 6: {
      place_at(w, s.jumper_x + std::min(2 * s.timer, 1.0f) * w.facing() * 40, s.landing_floor);
      s.openness = std::max(s.openness - 1.2f * dt, 0.0f);
      if (s.timer > 2.6f) {
        if (!s.ending) {
          s.ending = true;
          s.end_time = now;
        }
        // The character is handed back here while the scene is still fading; `active` stays set
        // until skydive_tick clears it.
        w.set_motion(motion::idle);
        w.update_current_screen();
        w.settle_to_ground();
        w.start_motion_activity(3, 0);  // a wave
      }
      break;
    }
    default: break;
  }
}

void skydive_tick(ShowHost& w, SkydiveState& s, float dt) {
  if (!s.active) return;
  if (!w.sound_may_play()) sound::stop_player(s.player);
  if (s.ending) {
    update_particles(s.particles, w.now(), dt);
    s.plane_x += s.direction * kPlaneSpeed * dt;
    if (w.now() - s.end_time > 0.9f) {
      sound::stop_player(s.player);
      s = SkydiveState{};
    }
  }
}

void skydive_stop(ShowHost& w, SkydiveState& s) {
  if (!s.active) return;
  if (!s.ending) {
    s.ending = true;
    s.end_time = w.now();
  }
  sound::stop_player(s.player);
  // After a landing the character may already be idle or doing something else, so it is dropped
  // only if it still performs this act.
  if (performs(w, 8)) w.set_motion(motion::falling);
}

figure::Pose skydive_pose(const SkydiveState& s, float now) {
  figure::Pose p;  // the neutral pose
  if (!s.active) return p;
  p.hip_y = 105;
  p.chest = 2;
  auto set = [&p](float lean, float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s, float a2e) {
    p.lean = lean;
    p.leg1_hip = l1h;
    p.leg1_knee = l1k;
    p.leg2_hip = l2h;
    p.leg2_knee = l2k;
    p.arm1_shoulder = a1s;
    p.arm1_elbow = a1e;
    p.arm2_shoulder = a2s;
    p.arm2_elbow = a2e;
  };
  switch (s.phase) {
    case 0:
      set(0, 0, 0, 0, 0, 2.7f, 0.2f, 0.3f, 0.3f);
      p.head_pitch = 0.7f;
      break;
    case 1: {
      const float v = 0.3f * std::sin(2.5f * now);
      set(0, v, 0.3f, v - 0.2f, 0.4f, 3.0f, 0.1f, 2.9f, 0.1f);
      p.head_pitch = 0.8f;
      break;
    }
    case 2:
    case 3: set(0.1f, -0.4f, 1.0f, -0.2f, 0.9f, 2.1f, 0.7f, 2.5f, 0.7f); break;
    case 4:
      set(0, 0.15f, 0.1f, 0, 0.1f, 2.6f, 0.5f, 2.5f, 0.5f);
      p.hand1_shape = p.hand2_shape = 1;
      break;
    case 5: {
      // The arms circle half a turn apart, and fmod keeps both angles below a full turn.
      const float a = std::fmod(12 * now, 2 * kPi), b = std::fmod(12 * now + kPi, 2 * kPi);
      set(0, 0.4f, 0.8f, -0.3f, 0.6f, a, 0.3f, b, 0.3f);
      break;
    }
    case 6:
      // These running steps last the same half second in which skydive_drive moves the character
      // 40 points forward after touchdown.
      if (s.timer < 0.5f) {
        const float k = 0.6f * std::sin(12 * s.timer);
        set(0, k, 1.0f, -k, 1.0f, 0.1f, 0.3f, -0.1f, 0.3f);
      } else {
        set(0, 0, 0, 0, 0, 2.7f, 0.2f, 2.5f, 0.2f);
        p.head_pitch = 0.3f;
      }
      break;
    default: break;
  }
  return p;
}

float skydive_tilt(const SkydiveState& s, float facing, float now) {
  if (!s.active) return 0;
  const float turn = std::min(s.timer / 0.6f, 1.0f);
  switch (s.phase) {
    case 3: return facing * s.spin + turn * facing * kPi / 2;
    // Starts from the quarter turn of freefall and rights the jumper over 0.6 seconds, leaving a
    // slight sway.
    case 4: return (1 - turn) * facing * kPi / 2 + 0.08f * std::sin(2 * now);
    case 5: return 0.6f * std::sin(6 * now);
    default: return 0;
  }
}

void skydive_look(Look& look) {
  look.hat = HatKind::None;
  look.glasses = true;
  look.jacket_kind = JacketKind::Puffer;
  look.jacket_colour = Colour{240, 120, 30};
}

bool skydive_hides_figure(const SkydiveState& s) { return s.active && s.phase == 2; }

}  // namespace zeppik::acts
