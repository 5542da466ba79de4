/*
 * Plays a concert of eight numbers on a stage set up on the character's display. `concert_start`
 * places the stage and asks for the music, `concert_drive` walks him on and moves him by the time
 * within the current number, and `concert_next_number` passes from one to the next. After the last
 * number, or an early stop, `ending` is set; `concert_tick` then waits out the fade and resets the
 * state. Poses, guitar and stage are worked out from the same number, timer and beat, which keeps
 * them in step with the movement.
 */
#include "src/acts/shows/concert.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/kit/show_geometry.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;
// Seconds for each number, 33 in all; entry 0 is the walk-on, which ends by position instead. The
// 1.8, 0.9 and 0.8 of numbers 2, 5 and 7 and the 5 of number 6 appear again as divisors in
// `concert_drive`, and 0.9 in `concert_tilt`, so they must change together.
constexpr float kLengths[9] = {0, 8, 1.8f, 7, 6, 0.9f, 5, 0.8f, 3.5f};
constexpr float kExcitement[9] = {0.3f, 0.7f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f, 0.7f, 1.0f};

// Rounds down rather than toward zero, so the result is from 0 up to 1 for negative input too:
// -0.25 gives 0.75.
float frac(float x) { return x - std::floor(x); }

// Returns the target itself once it is within one step, so repeated calls settle on it: from 0 to
// 10 by 4 gives 4, 8, 10.
float towards(float from, float to, float step) {
  const float d = to - from;
  if (std::abs(d) <= step) return to;
  return from + (d > 0 ? step : -step);
}

float sign_of(float v) { return v < 0 ? -1.0f : 1.0f; }

void stop_music(ConcertState& st) { sound::stop_player(st.player); }

// The end time is taken only at the first call, so a stop that arrives during the fade does not
// start it again.
void begin_ending(ConcertState& st, ShowHost& host) {
  if (!st.ending) {
    st.ending = true;
    st.end_time = host.now();
  }
  stop_music(st);
}

void note(ConcertState& st, ShowHost& host, Vec2 at, float speed_max, float lift, float life) {
  const Color32 c = hue_colour(draw(host), 0.3f);
  spawn_particle_burst(st.particles, host.rng(), host.now(), 1, 5, c, at.x, at.y, 30, speed_max, lift, life);
}

}  // namespace

// A number past the table gives 0 here and in the next function instead of reading beyond the
// array.
float concert_number_length(uint8_t number) { return number < 9 ? kLengths[number] : 0.0f; }
float concert_crowd_excitement(uint8_t number) { return number < 9 ? kExcitement[number] : 0.0f; }

bool concert_start(ConcertState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const std::size_t di = host.current_display();
  if (di >= host.displays().size()) return false;
  const ScreenRect d = host.displays()[di];
  // The stage keeps 320 points free on each side of its middle, so anything narrower than 640
  // would leave the clamp below an empty range.
  if (d.right - d.left < 640) return false;
  const Vec2 box = host.box();
  // The stage comes up around the character where there is room: on a display from 0 to 1000 with
  // him at 900, its middle is 680.
  const float stage_x = clamp_safe(box.x + 75, d.left + 320, d.right - 320);
  host.stop_current_act();
  host.release_lifted_window();

  // Must come before the state is replaced, while `st` still holds the player to stop.
  stop_music(st);
  st = ConcertState{};
  st.idle = false;
  st.display = di;
  st.start_point = box + kFeetInBox;
  st.start_time = host.now();
  st.stage_x = stage_x;
  st.floor = d.usable_bottom - 5;

  // The eight numbers' music, rendered off the interface thread unless already there.
  sound::ActSoundRequests music;
  for (const SongPart& part : concert_song_plan())
    music.push_back({static_cast<sound::ActSound>(part.part), part.value});
  host.prepare_act_sounds(std::move(music));
  host.set_motion(motion::performing, kConcertAct);
  place_feet(host, {box.x + 75, st.floor});
  host.say_line("Is everybody ready to ROCK?!");
  return true;
}

// Saves where the last number left the feet. The slides and leaps in `concert_drive` start from
// this point, so the movement joins up without a jump.
void concert_next_number(ConcertState& st, ShowHost& host) {
  st.start_point = feet_of(host);
  st.timer = 0;
  if (st.number >= 8) {
    begin_ending(st, host);
    host.set_motion(motion::idle);
    host.settle_to_ground();
    host.say_line("Thank you, desktop! Goodnight!");
    host.start_motion_activity(3, 0);
    return;
  }
  // The beat is set to 0 only as the first number begins. Later numbers carry it on, so the lights
  // and the drummer do not skip between them.
  if (st.number == 0) st.beat = 0;
  st.number += 1;
  stop_music(st);
  // Number 1 uses sound 0, and so on. When sound may not play, the number still runs in silence
  // because the timer alone decides its end.
  if (host.sound_may_play())
    st.player = host.start_act_sound(static_cast<sound::ActSound>(st.number - 1), 0.45f);
  switch (st.number) {
    case 1: host.say_line("One, two, three, FOUR!"); break;
    case 2: host.say_casually("Wooo!"); break;
    case 3: host.say_line("Drum solo!"); break;
    case 4: host.say_line("Guitar solo! Light it up!"); break;
    case 5: host.say_line("Catch me!"); break;
    case 8: spawn_confetti(st.particles, host.rng(), host.now(), 120, st.stage_x, st.floor - 240); break;
    default: break;
  }
}

void concert_drive(ConcertState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  const float now = host.now();
  // The old time is kept so that number 2 can tell when a twentieth of a second has been crossed
  // in this frame.
  const float before = st.timer;
  st.timer += dt;
  st.beat += 2 * dt;
  update_particles(st.particles, now, dt);
  // The beat grows by 2 * dt a frame, two beats a second, so at a steady rate this holds only on
  // the first frame after a whole beat. With dt 0.02, going from 3.98 to 4.02 leaves 0.02, below
  // 0.04; the next frame has 0.06 and fails.
  const bool new_beat = frac(st.beat) < 2 * dt;
  const float s = st.stage_x;
  const float top = st.deck_top();
  const float t = st.timer;
  const Vec2 sp = st.start_point;

  switch (st.number) {
    case 0: {
      const Vec2 box = host.box();
      const float cx = box.x + 75;
      const float spot = s - 60;
      if (std::abs(cx - spot) < 3) {
        // On his mark he waits until 0.9 seconds after the start, when the stage has risen to full
        // height, and only then does the first number begin.
        if (now - st.start_time > 0.9f) {
          place_feet(host, {spot, top});
          host.set_facing(1);
          concert_next_number(st, host);
        }
        return;
      }
      host.set_facing(sign_of(spot - cx));
      host.set_walk_phase(host.walk_phase() + 10 * dt);
      const float x = towards(cx, spot, 150 * dt);
      // Raises the feet from floor to deck as he nears the stage: 310 points from the middle is
      // still floor, 290 is halfway and 270, the stage's edge, is deck height. The next line
      // limits the climb to 300 points a second.
      const float target = st.floor + (top - st.floor) * clamp_safe((310 - std::abs(x - s)) / 40, 0.0f, 1.0f);
      const float y = towards(box.y + 165, target, 300 * dt);
      place_feet(host, {x, y});
      return;  // the walk-on has no length
    }
    case 1:
    case 8:
      place_feet(host, {sp.x, top});
      if (new_beat) {
        const Vec2 box = host.box();
        note(st, host, {box.x + 75 + 30 * host.facing(), box.y + 165 - 90}, 70, 60, 1.6f);
      }
      break;
    case 2: {
      const float x = sp.x + (s + 140 - sp.x) * figure::smoothstep(std::min(t / 1.8f, 1.0f));
      place_feet(host, {x, top});
      // Throws sparks 20 times a second whatever the frame rate, though at most once a frame, and
      // stops at 90 percent of the slide, when he is almost still.
      if (t / 1.8f < 0.9f && std::floor(20 * t) != std::floor(20 * before)) {
        const Vec2 feet = feet_of(host);
        spawn_particle_burst(st.particles, host.rng(), now, 3, 3, Color32::rgb(255, 200, 80), feet.x, feet.y, 80,
                             200, 120, 0.5f);
      }
      break;
    }
    case 3:
      // This x is the middle of the stool that `paint_concert_stage` draws 38 points right of the
      // kit's middle; he faces left toward the drums.
      place_feet(host, {s + 158, top});
      host.set_facing(-1);
      // The doubled beat moves 4 * dt a frame, so the same test as for a new beat gives a note on
      // every half beat.
      if (frac(2 * st.beat) < 4 * dt) note(st, host, {s + 100, top - 70}, 80, 70, 1.4f);
      break;
    case 4: {
      host.set_facing(1);
      const float u = std::min(t / 0.6f, 1.0f);
      // The leap ends on the left speaker stack: its middle is 236 points left of the stage's and
      // its top 120 above the deck. The sine adds an arc of 50 that is 0 at both ends.
      const float x = sp.x + (s - 236 - sp.x) * u;
      const float y = u < 1 ? top - 120 * u - 50 * std::sin(kPi * u) : top - 120;
      place_feet(host, {x, y});
      // The flames wait until 0.8 seconds, after the 0.6-second leap is over.
      if (new_beat && t > 0.8f) {
        spawn_particle_burst(st.particles, host.rng(), now, 12, 1, {}, s - 180, top, 20, 70, 260, 0.8f);
        spawn_particle_burst(st.particles, host.rng(), now, 12, 1, {}, s + 240, top, 20, 70, 260, 0.8f);
        host.play_effect("Blow", 0.12f);
      }
      break;
    }
    case 5: {
      const float u = std::min(t / 0.9f, 1.0f);
      // Dives from the speaker to a point 40 beyond the stage's left edge and 70 above the floor,
      // where the crowd carries him in the next number.
      place_feet(host, {sp.x + (s - 310 - sp.x) * u, sp.y + (st.floor - 70 - sp.y) * u - 120 * std::sin(kPi * u)});
      host.set_facing(-1);
      break;
    }
    case 6:
      // The sideways drift is half a sine over the number's 5 seconds, so he is back at the
      // starting x when the jump to the stage begins.
      place_feet(host, {s - 310 - 20 * std::sin(kPi * t / 5), st.floor - 70 + 6 * std::sin(6 * now)});
      break;
    case 7: {
      const float u = std::min(t / 0.8f, 1.0f);
      place_feet(host, {sp.x + (s - 60 - sp.x) * u, sp.y + (top - sp.y) * u - 70 * std::sin(kPi * u)});
      host.set_facing(1);
      break;
    }
    default:
      break;
  }
  // Checked after the feet are placed. On the frame that reaches the length the movement's share
  // is already capped at 1, so the next number takes over from the true end point.
  if (st.number > 0 && st.timer >= concert_number_length(st.number)) concert_next_number(st, host);
}

void concert_tick(ConcertState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  // Music stops as soon as sound is no longer allowed. It is not resumed within the number; the
  // next one asks again.
  if (!host.sound_may_play()) stop_music(st);
  if (!st.ending) return;
  update_particles(st.particles, host.now(), dt);
  // The same 0.9 seconds as the stage's fade when painted, so the state is cleared once the stage
  // has gone down.
  if (host.now() - st.end_time > 0.9f) {
    stop_music(st);
    st = ConcertState{};
  }
}

void concert_stop(ConcertState& st, ShowHost& host) {
  if (!st.running()) return;
  begin_ending(st, host);
  if (performs(host, kConcertAct)) host.set_motion(motion::falling);
}

void concert_drag(ConcertState& st, ShowHost& host, float dx) {
  if (!st.running() || dx == 0 || st.display >= host.displays().size()) return;
  const ScreenRect& d = host.displays()[st.display];
  // Only the part of the drag that fits on the display counts: with the middle at 500 on a display
  // from 0 to 1000, a drag of 300 moves it by 180.
  const float moved = clamp_safe(st.stage_x + dx, d.left + 320, d.right - 320) - st.stage_x;
  if (moved == 0) return;
  st.stage_x += moved;
  // The start point moves too, or a slide or leap under way would still set off from the old
  // place.
  st.start_point.x += moved;
  // During the walk-on the box stays put, as he is not on stage yet and simply walks toward the
  // new mark.
  if (performs(host, kConcertAct) && st.number != 0) host.place_box(host.box() + Vec2{moved, 0});
}

bool concert_stage_hit(const ConcertState& st, Vec2 p) {
  if (!st.running()) return false;
  const float l = st.stage_x - 270, r = st.stage_x + 270, deck = st.floor - 40, rig = st.floor - 360;
  auto in = [&p](float x0, float x1, float y0, float y1) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
  // Tests the deck, top beam, two posts and two speaker stacks one by one, so a point in the open
  // space between them is no hit. The full-size stage is used even while it is rising or fading.
  return in(l, r, deck, st.floor) || in(l - 15, r + 15, rig - 8, rig + 16) || in(l - 16, l - 4, rig, st.floor) ||
         in(r + 4, r + 16, rig, st.floor) || in(l, l + 68, deck - 120, deck) || in(r - 68, r, deck - 120, deck);
}

figure::Pose concert_pose(const ConcertState& st, float now, float a) {
  figure::Pose p = figure::neutral_pose;
  if (!st.running()) return p;
  auto set = [&p](float hip, float lean, float l1h, float l1k, float l2h, float l2k, float a1s, float a1e, float a2s,
                  float a2e) {
    p = figure::Pose{};
    p.hip_y = hip;
    p.lean = lean;
    p.chest = 2;
    p.leg1_hip = l1h, p.leg1_knee = l1k, p.leg2_hip = l2h, p.leg2_knee = l2k;
    p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  };
  // The strumming arm swings between 0.35 and 0.85 radians, by the clock and not by the beat.
  const float w = 0.6f + 0.25f * std::sin(14 * now);
  const float beat = st.beat;
  switch (st.number) {
    case 0:
      set(105, 0, 0.6f * std::sin(a), 1.1f * std::max(std::cos(a), 0.0f), 0.6f * std::sin(a + kPi),
          1.1f * std::max(std::cos(a + kPi), 0.0f), 2.6f, 0.3f, 0.4f, 0.3f);
      break;
    case 1:
      set(108, 0.15f + 0.25f * std::max(std::sin(2 * kPi * beat), 0.0f), 0.35f, 0.3f, -0.35f, 0.2f, 1.3f, 1.2f, w, 1.4f);
      p.hand1_shape = 1;
      break;
    case 2:
      set(132, -0.45f, 1.4f, 2.6f, 0.2f, 2.4f, 1.3f, 1.2f, w, 1.4f);
      p.hand1_shape = 1;
      break;
    case 3: {
      // Added to one arm and taken from the other, so the sticks strike in turn, with two full
      // swings to a beat.
      const float k = 0.45f * std::sin(4 * kPi * beat);
      set(124, 0.15f, 1.5f, 1.5f, 1.4f, 1.6f, 1.1f + k, 1.0f, 1.1f - k, 1.0f);
      p.hand1_shape = 1;
      p.hand2_shape = 1;
      break;
    }
    case 4:
      set(105, -0.15f, 0.45f, 0.2f, 0.45f, 0.2f, 2.4f, 1.0f, 1.7f + 0.25f * std::sin(14 * now), 1.2f);
      p.head_pitch = 0.6f;
      p.hand1_shape = 1;
      break;
    case 5: set(105, 0, 0.2f, 0.1f, 0.3f, 0.1f, 2.9f, 0, 2.7f, 0); break;
    case 6: set(105, 0, 0.1f, 0, 0.1f, 0, 2.6f, 0.2f, 2.9f, 0.2f); break;
    case 7: set(105, 0, 1.0f, 1.5f, 0.6f, 1.2f, 2.5f, 0.3f, 2.2f, 0.3f); break;
    case 8:
      set(105, 0, 0, 0, 0, 0, 2.9f, 0.1f, 1.0f, 1.2f);
      p.hand1_shape = 1;
      break;
    default: break;
  }
  return p;
}

float concert_tilt(const ConcertState& st, float f, float now) {
  if (!st.running()) return 0;
  // Tips him over during the dive up to 1.2 radians; the next number then lays him flat at a
  // quarter turn with a slight rocking.
  if (st.number == 5) return std::min(st.timer / 0.9f, 1.0f) * f * -1.2f;
  if (st.number == 6) return f * -kPi / 2 + 0.1f * std::sin(6 * now);
  return 0;
}

void concert_look(Look& look) {
  look.jacket_kind = JacketKind::Leather;
  look.jacket_colour = Colour{30, 30, 34, 255};
  look.glasses = true;
  look.hat = HatKind::None;
}

void paint_concert_guitar(const ConcertState& st, Painter& p, Vec2 box, float f) {
  if (!st.running()) return;
  const uint8_t n = st.number;
  // The guitar appears only in the numbers whose pose holds one; at the drums, in the crowd and on
  // the jump back his hands are free.
  if (!(n == 1 || n == 2 || n == 4 || n == 8)) return;
  const Vec2 anchor = box + Vec2{75, 100};
  const Vec2 body = anchor + (n == 4 ? Vec2{10 * f, -6} : Vec2{10 * f, 10});
  const Vec2 neck = anchor + (n == 4 ? Vec2{26 * f, -66} : Vec2{52 * f, -24});
  const Vec2 along = neck - body;
  const float len = std::sqrt(along.x * along.x + along.y * along.y);
  // Reduces body to neck to length 1 so the offsets along the neck are in points. In number 1 that
  // line is 42 by 34, about 54 long.
  const Vec2 dir = len > 0 ? along * (1 / len) : Vec2{f, 0};
  p.line_segment(body, neck, {4, Color32::rgb(90, 55, 30)});
  p.circle_filled(body, 13, Color32::rgb(200, 40, 50));
  p.circle_filled(body + dir * 9, 11, Color32::rgb(200, 40, 50));
  p.circle_filled(body, 4, Color32::rgb(30, 25, 25));
  p.line_segment(neck, neck + dir * 9, {6, Color32::rgb(40, 30, 30)});
}

void paint_concert_stage(const ConcertState& st, const StagePainter& sp, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  const float f_out = st.ending ? 1 - clamp_safe((now - st.end_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // `b` scales the stage's heights and takes the smaller of rise and fade, so stopping early
  // lowers the stage from where it stands.
  const float b = figure::smoothstep(std::min(clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f), f_out));
  const float s = st.stage_x, F = st.floor;
  const float deck = F - 40 * b, T = F - 360 * b;
  const float L = s - 270, R = s + 270;
  const bool playing = st.number != 0 && !st.ending;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  float lamp_x[4];
  // Spreads four lamps 140 points apart, from 210 left to 210 right of the middle.
  for (int k = 0; k < 4; ++k) lamp_x[k] = L + 60 + static_cast<float>(k) * 420 / 3;

  // 1. Light beams swinging over the deck.
  if (playing) {
    static constexpr float kOmega[4] = {0.7f, 0.9f, 1.1f, 1.3f}, kPhase[4] = {0, 1.7f, 3.4f, 5.1f};
    for (int k = 0; k < 4; ++k) {
      // Each lamp has its own rate and starting phase, so the beams cross and part instead of
      // swinging as one.
      const float spot = lamp_x[k] + 160 * std::sin(kOmega[k] * now + kPhase[k]);
      const Color32 c = hue_colour(0.1f * now + 0.25f * static_cast<float>(k), 0.2f).gamma_multiply(0.22f);
      p.convex_polygon({at(lamp_x[k] - 8, T + 8), at(lamp_x[k] + 8, T + 8), at(spot + 70, deck), at(spot - 70, deck)},
                       c, {});
    }
  }
  // 2. The truss: two posts and the beam along the top.
  const Color32 grey = Color32::rgb(70, 72, 80);
  p.rect_filled(at(L - 15, T), at(L - 5, F), 1, grey);
  p.rect_filled(at(R + 5, T), at(R + 15, F), 1, grey);
  p.rect_filled(at(L - 15, T - 6), at(R + 15, T + 6), 2, grey);
  // 3. Lamps.
  for (float x : lamp_x) p.circle_filled(at(x, T + 9), 7, Color32::rgb(40, 40, 45));
  // 4. The deck and its front edge.
  p.rect_filled(at(L, deck), at(R, F), 2, Color32::rgb(35, 35, 42));
  p.line_segment(at(L, deck), at(R, deck), {3, Color32::rgb(80, 80, 92)});
  // 5. Speaker stacks, their cones pumping on the beat.
  const float pump = playing ? 1 + 0.08f * std::abs(std::sin(2 * kPi * st.beat)) : 1.0f;
  for (float cx : {L + 34, R - 34}) {
    const float h = 120 * b;
    p.rect_filled(at(cx - 28, deck - h), at(cx + 28, deck), 3, Color32::rgb(25, 25, 28));
    for (float k : {0.3f, 0.72f}) {
      const Vec2 c = at(cx, deck - h + k * h);
      p.circle_filled(c, 17 * b * pump, Color32::rgb(60, 60, 66));
      p.circle_filled(c, 6 * b, Color32::rgb(20, 20, 22));
    }
  }
  // 6. The drum kit.
  if (b > 0.5f) {
    const float d = s + 120;
    const Color32 red = Color32::rgb(200, 40, 50);
    p.circle_filled(at(d - 10, deck - 24), 24, Color32::rgb(230, 230, 235));
    p.circle_filled(at(d - 10, deck - 24), 20, red);
    p.text(at(d - 10, deck - 24), TextAlign::CenterCenter, "Z", 16, Color32::rgb(255, 255, 255));
    p.rect_filled(at(d - 42, deck - 56), at(d - 22, deck - 44), 3, red);
    p.line_segment(at(d - 60, deck), at(d - 60, deck - 82), {2, Color32::rgb(160, 160, 160)});
    // One end of the cymbal goes down as the other comes up, at the rate of the drummer's arms in
    // the pose; outside number 3 it lies level.
    const float wobble = st.number == 3 ? 3 * std::sin(4 * kPi * st.beat) : 0.0f;
    p.line_segment(at(d - 80, deck - 82 + wobble), at(d - 40, deck - 82 - wobble), {3, Color32::rgb(220, 190, 80)});
    p.line_segment(at(d + 38, deck - 26), at(d + 38, deck), {2, Color32::rgb(90, 90, 90)});
    p.rect_filled(at(d + 28, deck - 30), at(d + 48, deck - 26), 2, Color32::rgb(90, 90, 90));
  }
  // 7. The band banner.
  if (b > 0.8f)
    p.text(at(s, T - 20), TextAlign::CenterCenter, "ZEPPIK & THE WINDOWS  \u00b7  LIVE", 14,
           Color32::rgb(255, 220, 90));
  // 8. Particles, 9. the crowd.
  paint_particles(st.particles, sp, now);
  // Drawn last so the crowd stands in front of the stage. Its excitement is multiplied by `b`, so
  // it builds and dies down with the stage.
  paint_crowd(sp, s - 390, s + 390, F + 34, now, b * concert_crowd_excitement(st.number), 1);
}

}  // namespace zeppik::acts
