/*
 * Runs a stage magic act as a timed sequence of phases held in one MagicState. magic_start draws
 * the tricks and picks the stage spot and the place of reappearance. Then magic_drive moves the
 * phases on: walk in, introduction, four tricks, vanishing, reappearing. Once the ending flag is
 * set, by release after the finale or by magic_stop on an interruption, magic_drive does nothing
 * and magic_tick fades the stage and clears the state. The pose and paint functions only read that
 * state, so their time limits have to match the cue times in magic_drive.
 */
#include "src/acts/shows/magic.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/figure/figure.h"
#include "src/figure/props.h"

namespace zeppik::acts {

using figure::Pose;
namespace ph = magic_phase;

namespace {

constexpr float kPi = 3.14159265f;
constexpr Color32 kGold = Color32::rgb(255, 210, 80);

// The event at `at` seconds happens in the frame whose timer first reaches it.
bool reached(float before, float now, float at) { return before < at && now >= at; }

// Moves the feet toward a point at 420 points a second (no move within 0.001 points).
void move_toward(ShowHost& host, Vec2 target, float dt) {
  const Vec2 feet = feet_of(host);
  const Vec2 d = target - feet;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Leaving here also keeps the division by len below away from zero.
  if (!(len > 0.001f)) return;
  // The cap at len stops the feet from overshooting and swinging around the target. At dt 0.02 a
  // full step is 8.4 points, so a target 5 points away is reached exactly.
  const float step = std::min(420 * dt, len);
  place_feet(host, feet + d * (step / len));
}

// Builds on the neutral pose, so callers set only what differs from it. The angles go shoulder
// then elbow, first arm 1, then arm 2.
Pose arms(float a1s, float a1e, float a2s, float a2e) {
  Pose p = figure::neutral_pose;
  p.arm1_shoulder = a1s, p.arm1_elbow = a1e, p.arm2_shoulder = a2s, p.arm2_elbow = a2e;
  return p;
}

Pose ta_da() {
  Pose p = arms(2.4f, 0.1f, -0.2f, 0.3f);
  p.head_pitch = 0.3f;
  p.hand1_shape = 4;
  p.hand2_shape = 0;
  return p;
}

// The shoulder swings 0.35 either side of 2.2, about one full wave every 0.7 seconds.
Pose wand_waving(float t) { return arms(2.2f + 0.35f * std::sin(9 * t), 0.2f, -0.3f, 0.3f); }

// The regular end of the act, called after the reappearance. The character goes back to idle at
// once, while the stage stays in the state for magic_tick to fade. The early return keeps end_time
// from being moved by a second call, which would restart the fade.
void release(MagicState& st, ShowHost& host) {
  if (st.ending) return;
  st.ending = true;
  st.end_time = host.now();
  host.set_motion(motion::idle);
  host.update_current_screen();
  host.settle_to_ground();
  host.start_motion_activity(3, 0);
}

void sparkles(MagicState& st, ShowHost& host, uint32_t n, Vec2 at, float lo, float hi, float lift, float life) {
  spawn_particle_burst(st.particles, host.rng(), host.now(), n, 3, kGold, at.x, at.y, lo, hi, lift, life);
}

}  // namespace

// Every refusal comes before the first change to the host or the state, so a false return leaves
// the running act and the character's position as they were. The random draws also come after the
// refusals.
bool magic_start(MagicState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const ScreenRect d = displays[di];
  // The stage centre must stay 290 points from both display edges, so 580 is the narrowest display
  // for which the clamp below has a valid range. At exactly 580 the centre is the only spot.
  if (d.right - d.left < 580) return false;

  // Four of the five trick numbers are drawn without repeats, since each pick is erased from the
  // pool. The numbers are later used directly as phase values, so they must stay in step with
  // magic_phase.
  std::vector<uint8_t> pool{0, 1, 2, 3, 4};
  std::vector<uint8_t> tricks;
  for (int k = 0; k < 4; ++k) {
    const std::size_t s = pool.size();
    // The cap at s - 1 keeps the index valid even if the draw comes out as 1. With s = 5 and a
    // draw of 0.5, floor(2.5) picks index 2.
    const std::size_t i = std::min(static_cast<std::size_t>(sat_cast<uint32_t>(std::floor(draw(host) * s))), s - 1);
    tricks.push_back(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }
  const Vec2 box = host.box();
  const float stage_x = clamp_safe(box.x + 75, d.left + 290, d.right - 290);
  const float floor = d.usable_bottom - 5;
  const float u = draw(host);
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < displays.size(); ++i)
    if (i != di) others.push_back(i);
  // With more displays, he comes back at the bottom centre of a random other one. With a single
  // display he comes back 120 points from the edge on the roomier side of the stage: on a display
  // from 0 to 1920 with the stage at 1400, the right gap of 520 is smaller than 1400, so x becomes
  // 120.
  Vec2 reappear;
  if (!others.empty()) {
    const std::size_t pick =
        std::min(static_cast<std::size_t>(sat_cast<uint32_t>(std::floor(u * others.size()))), others.size() - 1);
    const ScreenRect& o = displays[others[pick]];
    reappear = {(o.left + o.right) / 2, o.usable_bottom - 5};
  } else {
    reappear = {d.right - stage_x < stage_x - d.left ? d.left + 120 : d.right - 120, floor};
  }
  host.stop_current_act();
  host.release_lifted_window();
  host.clear_window_ledge();

  // Starting from a fresh state drops birds, particles and timers of an earlier show. The tricks
  // and positions were worked out in locals first and are filled in afterwards.
  st = MagicState{};
  st.idle = false;
  st.tricks = std::move(tricks);
  st.home_display = di;
  st.reappear = reappear;
  st.start_time = host.now();
  st.stage_x = stage_x;
  st.stage_floor = floor;
  host.set_motion(motion::performing, kMagicAct);
  host.place_box({box.x, d.usable_bottom - 170});
  host.say_line("Ladies and gentlemen... prepare to be amazed!");
  return true;
}

// Takes the next trick off the front of the list and makes it the current phase, or starts the
// vanishing when the list is empty. The timer restarts at zero, so all cue times count from the
// start of the trick.
void next_magic_trick(MagicState& st, ShowHost& host) {
  st.timer = 0;
  if (st.tricks.empty()) {
    st.phase = ph::vanishing;
    host.say_line("And for my final trick... I shall DISAPPEAR!");
    return;
  }
  const uint8_t b = st.tricks.front();
  st.tricks.erase(st.tricks.begin());
  // Cleared for each trick because only the top hat (35 percent) and the levitation (30 percent)
  // draw for a mishap. Without this, a failed trick would mark the next one as failed too.
  st.blunder = false;
  switch (b) {
    case ph::top_hat:
      st.blunder = draw(host) < 0.35f;
      host.say_line("An ordinary top hat. Abra... cadabra!");
      break;
    case ph::doves: host.say_line("Nothing up my sleeves... or in my cape..."); break;
    case ph::levitation:
      st.blunder = draw(host) < 0.3f;
      host.say_line("Behold! I shall... float!");
      break;
    case ph::sawing: host.say_line("My lovely assistant, Max! Into the box, please."); break;
    default: host.say_line("Pick a card, any card. Don't show me!"); break;
  }
  st.phase = b;
}

// Advances the show by one frame. The local t keeps this frame's time even when a phase change
// below sets st.timer back to zero, so the code after the change must not take t for the new
// phase's time.
void magic_drive(MagicState& st, ShowHost& host, float dt) {
  if (!st.running() || st.ending) return;
  const float now = host.now();
  const float before = st.timer;
  st.timer += dt;
  const float t = st.timer;
  const float m = st.platform_line();
  const float sx = st.stage_x;

  // The stage light.
  const bool rising = st.phase <= ph::card || st.phase == ph::vanishing || (st.phase == ph::introduction && t > 0.6f);
  // At 0.9 a second the light needs about 1.1 seconds from dark to full. It sinks again while he
  // is gone and after he reappears.
  st.light = clamp_safe(st.light + (rising ? 0.9f : -0.9f) * dt, 0.0f, 1.0f);

  switch (st.phase) {
    case ph::entrance: {
      const float cx = host.box().x + 75;
      if (std::abs(cx - sx) < 3) {
        // The stage takes 0.9 seconds to grow in paint_magic_show, so a character who starts close
        // to the mark waits for it before the introduction begins.
        if (now - st.start_time > 0.9f) {
          place_feet(host, {sx, st.stage_floor});
          st.phase = ph::introduction;
          st.timer = 0;
          host.say_line("I am... the Great Zeppini!");
          host.play_effect("Glass", 0.3f);
        }
      } else {
        host.set_facing(sx - cx < 0 ? -1.0f : 1.0f);
        host.set_walk_phase(host.walk_phase() + 10 * dt);
        // Walks at 150 points a second, capped at the distance left so that he stops on the mark
        // instead of passing it.
        const float step = std::min(150 * dt, std::abs(sx - cx));
        place_feet(host, {cx + (sx > cx ? step : -step), st.stage_floor});
      }
      break;
    }
    case ph::introduction:
      host.set_facing(1);
      move_toward(host, {sx, m}, dt);
      if (t > 2.4f) next_magic_trick(st, host);
      break;
    case ph::top_hat:
    case ph::doves:
    case ph::levitation:
    case ph::sawing:
    // The five tricks share one frame: each lasts 6 seconds, and the inner switch only handles its
    // own movement and cues.
    case ph::card: {
      host.set_facing(st.phase == ph::top_hat ? 1.0f : -1.0f);
      const Vec2 box = host.box();
      switch (st.phase) {
        case ph::top_hat:
          move_toward(host, {sx + 40, m}, dt);
          if (reached(before, t, 2)) {
            sparkles(st, host, 20, {sx + 120, m - 40}, 60, 200, 60, 0.8f);
            if (st.blunder) {
              st.birds.push_back({sx + 120, m - 40, 160, -220, true});
              host.say_line("...That's not a rabbit. That's a pigeon.");
            } else {
              host.say_line("A rabbit! Say hello, Mr. Fluffles!");
            }
          }
          break;
        case ph::doves:
          move_toward(host, {sx, m}, dt);
          if (reached(before, t, 2.2f)) {
            // The chest is taken from the box as it was before this frame's move. By 2.2 seconds
            // he has long been gliding to the centre.
            const Vec2 chest = box + Vec2{75, 75};
            for (Vec2 v : {Vec2{-140, -260}, Vec2{0, -300}, Vec2{140, -340}})
              st.birds.push_back({chest.x, chest.y, v.x, v.y, false});
            spawn_particle_burst(st.particles, host.rng(), now, 14, 6, {}, chest.x, chest.y, 60, 180, 120, 2.2f);
            host.play_effect("Pop", 0.3f);
            host.say_line("Doves! Fly, my pretties!");
          }
          break;
        case ph::levitation: {
          // The height eases up to 70 points between 0.8 and 1.7 seconds, holds, and sinks evenly
          // from 5 to 5.8 seconds, so he is down before the trick ends at 6.
          float h = 70 * figure::smoothstep(clamp_safe((t - 0.8f) / 0.9f, 0.0f, 1.0f)) *
                    (1 - clamp_safe((t - 5) / 0.8f, 0.0f, 1.0f));
          // A mishap replaces the height from 3.6 seconds on with a drop of 400 points a second:
          // 30 points are left at 3.7 seconds, and he is on the platform just before 3.78.
          if (st.blunder && t > 3.6f) h = std::max(70 - 400 * (t - 3.6f), 0.0f);
          if (st.blunder && reached(before, t, 3.6f)) {
            host.say_line("Oof! ...The magic wore off.");
            host.play_effect("Basso", 0.3f);
          }
          // The first half second glides him over from the last trick's spot. After that the feet
          // are placed directly, so the height follows h exactly and is not held to the gliding
          // speed.
          if (t < 0.5f)
            move_toward(host, {sx, m - h}, dt);
          else
            place_feet(host, {sx, m - h});
          // floor(5 * t) changes five times a second, so two sparks appear every 0.2 seconds
          // whatever the frame rate, as long as frames are shorter than that.
          if (t > 1 && std::floor(5 * t) != std::floor(5 * before)) {
            const Vec2 under = host.box() + Vec2{75, 171};
            spawn_particle_burst(st.particles, host.rng(), now, 2, 3, kGold, under.x, under.y, 20, 60, 0, 0.6f);
          }
          break;
        }
        case ph::sawing:
          move_toward(host, {sx + 110, m}, dt);
          if (reached(before, t, 3)) host.say_line("Ta-da! In two pieces...");
          if (reached(before, t, 4.6f)) host.say_line("...and back together again!");
          break;
        default:
          move_toward(host, {sx, m}, dt);
          if (reached(before, t, 3.2f)) {
            sparkles(st, host, 18, box + Vec2{105, -5}, 60, 180, 40, 0.8f);
            host.say_line("Is THIS your card?");
          }
          break;
      }
      if (t > 6) {
        st.applause_until = now + 1.6f;
        // The sound must be chosen before next_magic_trick runs, because that call clears the
        // blunder flag.
        host.play_effect(st.blunder ? "Funk" : "Hero", 0.25f);
        next_magic_trick(st, host);
      }
      break;
    }
    case ph::vanishing:
      if (t > 1.2f) {
        const Vec2 chest = host.box() + Vec2{75, 105};
        spawn_particle_burst(st.particles, host.rng(), now, 40, 0, {}, chest.x, chest.y, 30, 180, 20, 2);
        sparkles(st, host, 24, chest, 100, 300, 80, 1);
        host.play_effect("Blow", 0.5f);
        // From this phase on magic_hides_figure reports the figure hidden, and the smoke burst
        // above covers the moment it goes.
        st.phase = ph::vanished;
        st.timer = 0;
      }
      break;
    case ph::vanished:
      if (t > 1.6f) {
        const Vec2 r = st.reappear;
        place_feet(host, r);
        spawn_particle_burst(st.particles, host.rng(), now, 30, 0, {}, r.x, r.y - 60, 30, 160, 20, 1.6f);
        spawn_confetti(st.particles, host.rng(), now, 60, r.x, r.y - 120);
        host.say_line("TA-DA!");
        host.play_effect("Hero", 0.4f);
        st.phase = ph::reappeared;
        st.timer = 0;
      }
      break;
    case ph::reappeared:
      // Placed again each frame, which holds him on the spot until release hands him back.
      place_feet(host, st.reappear);
      if (t > 2.2f) release(st, host);
      break;
    default:
      break;
  }

  for (Dove& b : st.birds) {
    b.x += b.vx * dt;
    b.y += b.vy * dt;
    // The upward speed keeps growing, so birds climb faster and faster, and the line below drops
    // them once y reaches -200.
    b.vy -= 20 * dt;
  }
  std::erase_if(st.birds, [](const Dove& b) { return b.y <= -200; });
  update_particles(st.particles, now, dt);
}

// Takes over from magic_drive once the show is ending. The 0.9 seconds match the fade in
// paint_magic_show, so the stage has sunk into the floor when the reset makes the state idle.
void magic_tick(MagicState& st, ShowHost& host, float dt) {
  if (!st.running() || !st.ending) return;
  update_particles(st.particles, host.now(), dt);
  st.light = std::max(st.light - dt, 0.0f);
  if (host.now() - st.end_time > 0.9f) st = MagicState{};
}

// The early end. Unlike release, it drops the character into falling, and only if he is still
// performing this act, so a motion that has already replaced it is left alone.
void magic_stop(MagicState& st, ShowHost& host) {
  if (!st.running() || st.ending) return;
  st.ending = true;
  st.end_time = host.now();
  if (performs(host, kMagicAct)) {
    host.set_motion(motion::falling);
    host.update_current_screen();
  }
}

// Shifts the stage sideways and returns the distance really moved, which can be less than dx. On a
// display from 0 to 1920 with the stage at 1600, a dx of 100 is cut at 1630 and returns 30. It
// returns 0 when nothing moves or the home display no longer exists.
float magic_drag(MagicState& st, ShowHost& host, float dx) {
  if (!st.running() || dx == 0 || st.home_display >= host.displays().size()) return 0;
  const ScreenRect& d = host.displays()[st.home_display];
  const float moved = clamp_safe(st.stage_x + dx, d.left + 290, d.right - 290) - st.stage_x;
  if (moved == 0) return 0;
  // In the entrance he walks to the new mark by himself, and once vanished he belongs to the
  // reappearance point, so in those phases the stage moves without him.
  const bool carried = st.phase != ph::entrance && st.phase != ph::vanished && st.phase != ph::reappeared;
  if (carried && performs(host, kMagicAct)) host.place_box(host.box() + Vec2{moved, 0});
  st.stage_x += moved;
  for (Dove& b : st.birds) b.x += moved;
  return moved;
}

// Gives a display only when he will reappear away from the home display. The right edge is
// excluded, so an x on a shared border counts for the display to its right.
std::optional<std::size_t> magic_reappear_display(const MagicState& st, const std::vector<ScreenRect>& displays) {
  if (!st.running()) return std::nullopt;
  for (std::size_t i = 0; i < displays.size(); ++i) {
    if (displays[i].left <= st.reappear.x && st.reappear.x < displays[i].right)
      return i == st.home_display ? std::nullopt : std::optional<std::size_t>(i);
  }
  return std::nullopt;
}

// Tests the platform, the top beam and the two curtain strips, in the sizes they have when the
// stage is fully up. The open space between the curtains does not count as a hit.
bool magic_stage_hit(const MagicState& st, Vec2 p) {
  if (!st.running()) return false;
  const float l = st.stage_x - 250, r = st.stage_x + 250, floor = st.stage_floor, top = floor - 330;
  const float cw = st.curtain_width();
  if (p.x >= l && p.x <= r && p.y >= floor - 34 && p.y <= floor) return true;
  if (p.y >= top - 14 && p.y <= top + 6 && p.x >= l && p.x <= r) return true;
  const bool on_curtain = (p.x >= l && p.x <= l + cw) || (p.x >= r - cw && p.x <= r);
  return on_curtain && p.y >= top && p.y <= floor;
}

Pose magic_pose(const MagicState& st, float w) {
  if (!st.running()) return figure::neutral_pose;
  const float t = st.timer;
  switch (st.phase) {
    case ph::entrance: {
      Pose p = arms(0.1f, 0.3f, -0.1f, 0.3f);
      // The legs run half a turn apart, and a knee bends only while its cosine is positive, so it
      // stays straight for the other half of the stride.
      p.leg1_hip = 0.6f * std::sin(w);
      p.leg1_knee = 1.1f * std::max(std::cos(w), 0.0f);
      p.leg2_hip = 0.6f * std::sin(w + kPi);
      p.leg2_knee = 1.1f * std::max(std::cos(w + kPi), 0.0f);
      return p;
    }
    case ph::introduction: {
      Pose p = arms(2, 0.1f, -1.9f, 0.1f);
      p.head_pitch = 0.2f;
      return p;
    }
    case ph::top_hat:
    case ph::card: return t < 2 ? wand_waving(t) : ta_da();
    // The arms are flung up from 2 to 2.6 seconds, around the release of the doves at 2.2.
    case ph::doves: return t >= 2 && t < 2.6f ? arms(2.6f, 0.1f, -2.6f, 0.1f) : ta_da();
    case ph::levitation: {
      // Matches the 0.8 seconds at which the height starts to rise in magic_drive, so he folds his
      // legs just as he leaves the platform.
      if (!(t > 0.8f)) return ta_da();
      Pose p = arms(1.6f, 0.4f, -1.5f, 0.4f);
      p.hip_y = 128;
      p.leg1_hip = 1.4f, p.leg1_knee = 2.6f, p.leg2_hip = 1.3f, p.leg2_knee = 2.6f;
      p.eyes_closed = 1;
      return p;
    }
    case ph::sawing: {
      Pose p = arms(1.2f + 0.25f * std::sin(8 * t), 0.6f, 0.9f, 0.6f);
      p.hand1_shape = 1;
      p.hand2_shape = 1;
      return p;
    }
    case ph::vanishing: return wand_waving(t);
    case ph::vanished:
    case ph::reappeared: {
      Pose p = arms(2.8f, 0.1f, 2.6f, 0.1f);
      p.head_pitch = 0.3f;
      return p;
    }
    default: return figure::neutral_pose;
  }
}

bool magic_hides_figure(const MagicState& st) { return st.running() && st.phase == ph::vanished; }

void magic_look(Look& look) {
  look.hat = HatKind::TopHat;
  look.cape = Colour{40, 20, 70, 255};
  look.glasses = false;
}

void paint_magic_wand(const MagicState& st, Painter& p, Vec2 hand, float facing) {
  if (!st.running() || st.phase == ph::entrance || st.phase == ph::vanished) return;
  // Multiplying by facing mirrors the wand with the figure. The last fifth is then drawn over in
  // white as the tip.
  const Vec2 tip = hand + Vec2{16 * facing, -20};
  p.line_segment(hand, tip, {3, Color32::rgb(20, 20, 24)});
  p.line_segment(tip - (tip - hand) * 0.2f, tip, {3, Color32::rgb(255, 255, 255)});
}

void paint_magic_show(const MagicState& st, const StagePainter& sp, const ScreenRect& display, float now, Vec2 box,
                      const Look& assistant) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  // Particles come before the display check because the finale's bursts can be on another display
  // than the stage. Everything after it is drawn only on the display that holds the stage centre.
  paint_particles(st.particles, sp, now);
  const float sx = st.stage_x;
  if (!(display.left <= sx && sx < display.right)) return;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float X = st.stage_floor, t = st.timer;
  const float fade = st.ending ? 1 - clamp_safe((now - st.end_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // One value c from 0 to 1 drives both the rise and the fall of the stage. Taking the smaller of
  // the two keeps a show stopped while still rising from jumping to full height: 0.3 seconds in,
  // it is a third of the way before easing and goes on from there.
  const float c = figure::smoothstep(clamp_safe(std::min((now - st.start_time) / 0.9f, fade), 0.0f, 1.0f));
  // At c = 1 the platform is 34 points high and the beam sits 330 above the floor; at 0 both lie
  // on the floor line.
  const float P = X - 34 * c, B = X - 330 * c, m = st.platform_line();
  const Vec2 H{sx + 120, m - 30};
  const Color32 wood_dark = Color32::rgb(60, 40, 30);

  // Spotlight.
  if (st.light > 0.2f) {
    const uint8_t a = sat_cast<uint8_t>(clamp_safe(40 * st.light, 0.0f, 255.0f));
    p.convex_polygon({at(sx - 20, B), at(sx + 20, B), at(sx + 110, P), at(sx - 110, P)},
                     premultiplied(255, 250, 210, a), {});
  }
  // Platform with its planks.
  p.rect_filled(at(sx - 230, P), at(sx + 230, X), 3, Color32::rgb(120, 70, 40));
  p.line_segment(at(sx - 230, P), at(sx + 230, P), {4, Color32::rgb(170, 110, 60)});
  for (int k = 1; k <= 7; ++k) {
    const float x = sx - 230 + static_cast<float>(k) * 57.5f;
    p.line_segment(at(x, P + 4), at(x, X), {1, Color32::rgb(95, 55, 30)});
  }
  // The table with the top hat.
  if (c > 0.5f) {
    p.rect_filled(at(H.x - 3, H.y + 12), at(H.x + 3, P), 1, wood_dark);
    p.rect_filled(at(H.x - 26, H.y + 8), at(H.x + 26, H.y + 14), 2, Color32::rgb(90, 20, 30));
    p.rect_filled(at(H.x - 13, H.y - 16), at(H.x + 13, H.y + 8), 2, Color32::rgb(25, 25, 30));
    p.rect_filled(at(H.x - 19, H.y + 5), at(H.x + 19, H.y + 9), 2, Color32::rgb(25, 25, 30));
  }
  // The prop of the current trick.
  if (st.phase == ph::top_hat && t > 2 && !st.blunder) {
    // Over 0.4 seconds the rabbit's head rises from 16 to 34 points above the hat's centre.
    const float o = std::min((t - 2) / 0.4f, 1.0f);
    const float yr = H.y - (16 + 18 * o);
    const Color32 white = Color32::rgb(255, 255, 255);
    for (float side : {-1.0f, 1.0f})
      p.convex_polygon({at(H.x + side * 6.5f, yr - 6), at(H.x + side * 1.5f, yr - 6), at(H.x + side * 5.6f, yr - 24)},
                       white, {});
    p.circle_filled(at(H.x, yr), 9, white);
    p.circle_filled(at(H.x + 3, yr - 1), 1.4f, Color32::rgb(0, 0, 0));
    p.circle_filled(at(H.x, yr + 3), 1.6f, Color32::rgb(240, 140, 160));
  } else if (st.phase == ph::sawing) {
    const Vec2 K{sx - 20, m - 70};
    // The gap opens to 40 points from 2.6 to 3 seconds and closes from 4.2 to 4.6, in time with
    // the two spoken lines. At 4.4 seconds the second factor is 0.5, so the gap is 20.
    const float s = 40 * clamp_safe((t - 2.6f) / 0.4f, 0.0f, 1.0f) * clamp_safe((4.6f - t) / 0.4f, 0.0f, 1.0f);
    Pose pose = figure::neutral_pose;
    pose.leg1_hip = 0.25f * std::sin(12 * now);
    pose.leg2_hip = -0.25f * std::sin(12 * now);
    pose.arm1_shoulder = 0.2f, pose.arm1_elbow = 0.2f, pose.arm2_shoulder = 0, pose.arm2_elbow = 0.2f;
    figure::FigureParams max{assistant};
    max.facing = 1;
    max.time = now;
    max.tilt = -kPi / 2;
    max.flutter = 0.15f;
    max.expression = 6;
    // Draws the whole lying assistant once for each side and clips it at the cut. Clip, figure and
    // box half must all move by the same shift, or the body would slide inside its box.
    auto half = [&](float side) {
      const float shift = side * s / 2;
      const ClipRect clip = side < 0 ? ClipRect{at(K.x - 400 + shift, K.y - 200), at(K.x + shift, K.y + 200)}
                                     : ClipRect{at(K.x + shift, K.y - 200), at(K.x + 400 + shift, K.y + 200)};
      paint_clipped(p, clip, [&] {
        const Vec2 b = at(K.x - 70 + shift, m - 170);
        figure::draw_figure(p, pose, max, b.x, b.y, 150);
      });
      const float x0 = side < 0 ? K.x - 55 - s / 2 : K.x + s / 2;
      p.rect_filled(at(x0, K.y - 22), at(x0 + 55, K.y + 22), 3, Color32::rgb(40, 60, 140));
      for (int k = -1; k <= 1; ++k) p.circle_filled(at(x0 + 27.5f + 14 * static_cast<float>(k), K.y), 3, kGold);
    };
    half(-1);
    half(1);
    p.rect_filled(at(K.x - 4, K.y + 22), at(K.x + 4, m), 1, wood_dark);
    if (t >= 0.8f && t < 2.6f) {
      // The saw sinks 20 points a second, 36 in all, and is gone at 2.6 seconds when the halves
      // start to part.
      const float sxw = K.x + 14 * std::sin(10 * now), sy = K.y - 36 + 20 * (t - 0.8f);
      p.convex_polygon({at(sxw - 4, sy), at(sxw + 4, sy), at(sxw + 4, sy + 50), at(sxw - 4, sy + 50)},
                       Color32::rgb(200, 205, 215), {});
      p.rect_filled(at(sxw - 9, sy - 16), at(sxw + 9, sy), 3, Color32::rgb(110, 70, 40));
    }
  } else if (st.phase == ph::card) {
    if (t > 0.8f && t <= 3.2f) {
      const Vec2 F{box.x + 95, box.y + 70};
      for (int k = -2; k <= 2; ++k) {
        // Fans five cards from 0.6 radians left of upright to 0.6 right. The corners are built
        // from dir and its perpendicular, so each card points away from the hand.
        const float a = -kPi / 2 + static_cast<float>(k) * 0.3f;
        const Vec2 dir{std::cos(a), std::sin(a)}, across{-dir.y, dir.x};
        const Vec2 ctr = F + dir * 16;
        const Vec2 l = dir * 12, w = across * 8;
        fill_polygon(sp, {ctr - l - w, ctr + l - w, ctr + l + w, ctr - l + w},
                     k % 2 == 0 ? Color32::rgb(255, 255, 255) : Color32::rgb(240, 235, 225));
      }
    } else if (t > 3.2f) {
      const Vec2 cc{box.x + 109, box.y - 10 + 6 * std::sin(-3 * now)};
      p.add(RectShape{at(cc.x - 20, cc.y - 28), at(cc.x + 20, cc.y + 28), 4, Color32::rgb(255, 255, 255),
                      {1, Color32::rgb(150, 150, 150)}});
      p.text(at(cc.x - 10, cc.y - 18), TextAlign::CenterCenter, "7", 13, Color32::rgb(200, 30, 40));
      const Vec2 heart = at(cc.x, cc.y + 4);
      figure::draw_circle_pair(p, Color32::rgb(210, 30, 45), heart.x, heart.y, 14);
    }
  }
  // The birds.
  const float beat = 7 * std::sin(-14 * now) - 2;
  for (const Dove& b : st.birds) {
    const Color32 col = b.pigeon ? Color32::rgb(130, 135, 150) : Color32::rgb(255, 255, 255);
    p.ellipse(at(b.x, b.y), {9, 5}, 0, col, {});
    p.convex_polygon({at(b.x - 2, b.y - 1), at(b.x - 12, b.y + beat), at(b.x - 6, b.y + 2)}, col, {});
    p.convex_polygon({at(b.x + 2, b.y - 1), at(b.x + 12, b.y + beat), at(b.x + 6, b.y + 2)}, col, {});
  }
  // The curtains, parting with the light.
  p.rect_filled(at(sx - 250, B - 14), at(sx + 250, B + 6), 3, Color32::rgb(120, 20, 30));
  const float w = st.curtain_width();
  for (float side : {-1.0f, 1.0f}) {
    const float outer = sx + side * 250;
    const float x0 = side < 0 ? outer : outer - w, x1 = side < 0 ? outer + w : outer;
    p.rect_filled(at(x0, B + 6), at(x1, P), 2, Color32::rgb(170, 25, 40));
    for (int k = 1; k <= 5; ++k) {
      // The folds sit at sixths of the current width, so they bunch up toward the outer edge as
      // the curtain narrows.
      const float x = outer - side * w * static_cast<float>(k) / 6;
      p.line_segment(at(x, B + 8), at(x, P), {2, Color32::rgb(130, 15, 30)});
    }
  }
  if (c > 0.8f)
    p.text(at(sx, B - 4), TextAlign::CenterCenter, "THE GREAT ZEPPINI", 12, kGold);
  const bool cheering = st.phase == ph::reappeared || now < st.applause_until;
  paint_crowd(sp, sx - 270, sx + 270, X + 30, now, cheering ? 1.0f : 0.0f, 2);
}

}  // namespace zeppik::acts
