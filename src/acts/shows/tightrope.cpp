/*
 * Runs a high-wire show on a rope hung between two windows of one program, or between two poles
 * when no pair fits. A start picks the ends; the per-frame drive then moves the figure through
 * numbered phases: 2 approach, 3 jump up, 4 ready, 5 walk, 0 and 1 tricks, 7 hanging, 8 bow, 9
 * jump down. The tick keeps the ends on their windows and clears the state once the fade-out is
 * over. Pose, tilt and painting read the same state without changing it, so the phase numbers must
 * agree across all of them.
 */
#include "src/acts/shows/tightrope.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/acts/kit/show_geometry.h"
#include "src/acts/stage.h"
#include "src/base/text.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265f;

// Eases 0..1 with zero slope at both ends; input outside that range is clamped first. For example
// 0.25 gives 0.0625 * 2.5 = 0.156.
float sstep(float x) {
  x = clamp_safe(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// Straight distance between the ends, at least 1 because the drive divides by it to turn points
// per second into progress.
float rope_length(const TightropeState& st) {
  const float dx = st.right.x - st.left.x, dy = st.right.y - st.left.y;
  return std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
}

std::vector<std::size_t> row_of(const ShowHost& host) {
  const auto& d = host.displays();
  return screen_row(d, std::min(host.current_display(), d.size() - 1));
}

// Height for the feet on the display of the row nearest to x, so a walk across displays follows
// each one's own floor, 5 points above its usable bottom.
float floor_near(const ShowHost& host, float x) {
  const auto& d = host.displays();
  return d[nearest_screen_in_list(d, row_of(host), x, std::min(host.current_display(), d.size() - 1))].usable_bottom -
         5;
}

// Plans a ballistic hop whose top lies 60 points above the higher end, under a gravity of 1800
// points/s². Take-off speed is sqrt(2 * 1800 * rise), hence the 3600, and the time is rise plus
// fall. Between level points that is about 465 points/s upward and 0.52 s. It zeroes st.t, which
// jump_step reads as time in the air; the caller sets the phase.
void jump(TightropeState& st, Vec2 from, Vec2 to) {
  const float apex = std::min(from.y, to.y) - 60;
  st.jump_from = from;
  st.jump_to = to;
  st.jump_speed = -std::sqrt(std::max((from.y - apex) * 3600, 0.0f));
  st.jump_time = std::sqrt(std::max((to.y - apex) * 2 / 1800, 0.0f)) + -st.jump_speed / 1800;
  st.t = 0;
}

// One frame of a jump; true when it landed.
bool jump_step(TightropeState& st, ShowHost& host) {
  // The share of the flight drives x evenly, while y follows the speed and half the gravity (900).
  // The last frame uses jump_to itself, so a long frame cannot overshoot the landing.
  const float o = std::min(st.t / std::max(st.jump_time, 1e-6f), 1.0f);
  if (o >= 1) {
    place_feet(host, st.jump_to);
    return true;
  }
  place_feet(host, {st.jump_from.x + (st.jump_to.x - st.jump_from.x) * o,
                    st.jump_from.y + st.jump_speed * st.t + 900 * st.t * st.t});
  return false;
}

float sway(const TightropeState& st, float now) { return tightrope_sway(now, st.wobble_time); }

// Places the box so that the feet stay on the rope while the body leans by a: the box centre sits
// 65 points from the feet along the lean. Upright it is straight above them; at a = 0.2 it moves
// about 13 points sideways and 1 down. The angle must match tightrope_tilt for the phase, or the
// feet leave the rope.
void on_rope(const TightropeState& st, ShowHost& host, float a) {
  const Vec2 p = rope_walk_point(st, st.progress);
  host.place_box({p.x + 65 * std::sin(a) - 75, p.y - 65 * std::cos(a) - 100});
}

// Hands the figure back to the host on the floor. The state stays running after this so the stage
// can fade; tightrope_tick clears it later.
void finale(TightropeState& st, ShowHost& host) {
  if (!st.finished) {
    st.finished = true;
    st.finish_time = host.now();
  }
  host.set_motion(motion::idle);
  host.update_current_screen();
  settle_on_floor(host);
  host.start_motion_activity(3, 0);
}

// A wobble lasts 1.6 s from wobble_time. That time is usually set in the future, so a negative
// difference means the wobble is still to come.
bool wobbling(const TightropeState& st, float now) { return now - st.wobble_time >= 0 && now - st.wobble_time < 1.6f; }

}  // namespace

// Finds the best pair of windows for the rope, or nothing. Ordered pairs are tried, a as the left
// window and b as the right, so the positive gap test also rejects the swapped order.
std::optional<RopeAnchors> tightrope_helper(const WindowList& windows, const std::vector<ScreenRect>& row) {
  std::vector<const WindowInfo*> cands;
  for (const WindowInfo& w : windows) {
    const float c = w.x + w.width / 2;
    for (const ScreenRect& d : row) {
      if (!(d.left <= c && c < d.right)) continue;
      // The top edge needs 90 points above it for the figure and 220 below it, so that someone
      // hanging under the rope stays clear of the floor.
      if (w.width >= 160 && w.width < d.right - d.left - 20 && w.y > d.usable_top + 90 && w.y < d.usable_bottom - 220)
        cands.push_back(&w);
      break;
    }
  }
  std::optional<RopeAnchors> best;
  float best_score = 0;
  for (const WindowInfo* a : cands)
    for (const WindowInfo* b : cands) {
      if (a == b) continue;
      // Both ends hang on windows of one program.
      if (base::to_lower(base::trim_unicode(a->owner_name)) != base::to_lower(base::trim_unicode(b->owner_name))) continue;
      // The rope runs from 14 points inside a's right edge to 14 inside b's left edge. With a at x
      // 100 and 500 wide, and b at x 1000, it spans 586 to 1014, a gap of 428.
      const float l = a->x + a->width - 14, m = b->x + 14;
      const float gap = m - l, dy = std::abs(a->y - b->y);
      if (!(gap >= 260 && gap < 1300 && dy < 220)) continue;
      // Long and level ropes win: a gap of 428 with 30 points of height difference scores 398. On
      // a tie the earlier pair stays.
      const float score = gap - dy;
      if (best && !(score > best_score)) continue;
      // The last field is the kind of end: 1 hangs on a window's right edge, 0 on a left edge, 2
      // is a pole. The tick uses it to find the same corner again.
      best = RopeAnchors{{l, a->y, a->owner_pid, a->width, a->height, 1}, {m, b->y, b->owner_pid, b->width, b->height, 0}};
      best_score = score;
    }
  return best;
}

// Point under the feet at progress p: the straight line, 6 points lower, plus a dip of 56 * p * (1
// - p). Midway that is 14 + 6 = 20 points below the line; at the ends just 6, which is where phase
// 4 stands.
Vec2 rope_walk_point(const TightropeState& st, float p) {
  return {st.left.x + (st.right.x - st.left.x) * p, st.left.y + (st.right.y - st.left.y) * p + (1 - p) * 56 * p + 6};
}

// Every refusal comes before the running act is stopped and st is reset, so a failed start changes
// neither.
bool start_tightrope_walk(TightropeState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const ScreenRect d = displays[di];
  std::vector<ScreenRect> row;
  for (std::size_t i : screen_row(displays, di)) row.push_back(displays[i]);
  std::optional<RopeAnchors> anchors = tightrope_helper(host.windows(), row);
  const bool windows = anchors.has_value();
  const Vec2 box = host.box();
  if (!anchors) {
    // The poles need 760 points of display; a narrower one without windows for the rope has no show.
    if (d.right - d.left < 760) return false;
    // Poles stand 320 points either side of c, and the clamp keeps them 60 inside the display. On
    // a display from 0 to 1440 with the figure at the far left, c is 380 and the poles stand at 60
    // and 700.
    const float c = clamp_safe(box.x + 75, d.left + 380, d.right - 380);
    const float floor = d.usable_bottom - 5;
    // Poles are at most 290 high and leave 120 points free below the usable top; a display too low
    // for that has no show.
    const float h = std::min(floor - d.usable_top - 120, 290.0f);
    if (!(h > 0)) return false;
    anchors = RopeAnchors{{c - 320, floor - h, 0, 0, 0, 2}, {c + 320, floor - h, 0, 0, 0, 2}};
  }
  // The values are the phase numbers of the tricks, taken from the front during the walk; the draw
  // only decides their order.
  std::vector<uint8_t> tricks{0, 1};
  if (draw(host) < 0.5f) tricks = {1, 0};
  const bool may_fall = draw(host) < 0.3f;
  host.stop_current_act();
  host.release_lifted_window();
  st = TightropeState{};
  st.idle = false;
  st.tricks = std::move(tricks);
  st.left = anchors->left;
  st.right = anchors->right;
  st.start_time = host.now();
  st.may_fall = may_fall;
  host.set_motion(motion::performing, kTightropeAct);
  host.place_box({box.x, d.usable_bottom - 170});
  host.say_line(windows ? "Ladies and gentlemen... the high wire! Between your very own windows!"
                        : "Ladies and gentlemen... the high wire!");
  return true;
}

// Advances the show by one frame. st.t is the time in the current phase, so each change of phase
// has to zero it, directly or through jump.
void drive_tightrope_walk(TightropeState& st, ShowHost& host, float dt) {
  if (!st.running() || st.finished) return;
  const float now = host.now();
  st.t += dt;
  switch (st.phase) {
    case 2: {
      const float cx = host.box().x + 75;
      const float floor = floor_near(host, cx);
      const float d = st.left.x - 50 - cx;
      // Take-off is 50 points left of the rope's end, with 3 points of tolerance. Otherwise the
      // walk waits 0.9 s, the time the rope takes to appear, and each step is capped at the
      // remaining distance so it cannot swing back and forth past the spot.
      if (std::abs(d) < 3) {
        jump(st, {cx, floor}, {st.left.x, st.left.y});
        host.say_casually("Hup!");
        st.phase = 3;
      } else if (now - st.start_time > 0.9f) {
        host.set_facing(d < 0 ? -1.0f : 1.0f);
        host.set_walk_phase(host.walk_phase() + 10 * dt);
        const float step = std::min(150 * dt, std::abs(d));
        place_feet(host, {cx + (d > 0 ? step : -step), floor});
      }
      break;
    }
    case 3:
      if (jump_step(st, host)) {
        st.t = 0;
        // Phase 3 serves two jumps. Progress tells them apart: 0 from the floor leads to the start
        // of the walk, and 1, set when leaving phase 7, leads to the bow.
        st.phase = st.progress >= 1 ? 8 : 4;
        // Up at the far end after hanging across: the finale's confetti and line.
        if (st.phase == 8) {
          spawn_confetti(st.confetti, host.rng(), now, 60, st.right.x, st.right.y - 90);
          host.say_line("Made it! Mostly the hard way!");
          host.play_effect("Hero", 0.3f);
        }
      }
      break;
    case 4:
      host.set_facing(1);
      place_feet(host, {st.left.x, st.left.y + 6});
      if (st.t > 1.5f) {
        st.phase = 5;
        st.t = 0;
        st.wobble_time = now + 2 + 2 * draw(host);
      }
      break;
    case 5: {
      host.set_facing(1);
      on_rope(st, host, sway(st, now));
      const bool wob = wobbling(st, now);
      if (!wob) {
        // Walks 42 points a second whatever the rope's length, so 840 points take 20 s plus
        // pauses; progress stands still during a wobble.
        st.progress = std::min(st.progress + 42 * dt / rope_length(st), 1.0f);
        host.set_walk_phase(host.walk_phase() + 3.5f * dt);
      }
      // Plans the next wobble 3 to 6 s ahead, after the last one has ended (2 s against its 1.6).
      // Past 85% of the rope no more are planned here.
      if (now - st.wobble_time > 2 && st.progress < 0.85f) st.wobble_time = now + 3 + 3 * draw(host);
      // A frame rarely falls exactly on wobble_time, so the start is recognised by lying less than
      // one frame away.
      if (dt > std::abs(st.wobble_time - now) && st.progress > 0.05f) {
        static constexpr const char* kLines[3] = {"Whoa... whoa... WHOA!", "Steady... steady...",
                                                  "Don't look down, don't look down!"};
        host.say_casually(kLines[std::min<std::size_t>(sat_cast<uint32_t>(std::floor(3 * draw(host))), 2)]);
        // The slip needs both tricks done, so it cannot cut the programme short, and fallen limits
        // it to once per show.
        if (st.may_fall && !st.fallen && st.tricks.empty()) {
          st.fallen = true;
          st.phase = 7;
          st.t = 0;
          host.say_line("AAAH! ...Got it! Phew!");
          host.play_effect("Basso", 0.3f);
          break;
        }
      }
      // Two tricks left means the first is due at a third of the rope, one left means the second
      // at two thirds. This comes before the arrival test, so a due trick is performed before the
      // show can end.
      const float at = st.tricks.size() == 2 ? 0.33f : 0.66f;
      if (!st.tricks.empty() && st.progress >= at && !wobbling(st, now)) {
        st.phase = st.tricks.front();
        st.tricks.erase(st.tricks.begin());
        st.t = 0;
        host.say_line(st.phase == 0 ? "And now... juggling! No hands on the pole!" : "On one leg! Ta-da!");
        break;
      }
      if (st.progress >= 1) {
        st.phase = 8;
        st.t = 0;
        spawn_confetti(st.confetti, host.rng(), now, 60, st.right.x, st.right.y - 90);
        host.say_line(st.fallen ? "Made it! Mostly the hard way!" : "Ta-daaa! All the way across!");
        host.play_effect("Hero", 0.3f);
      }
      break;
    }
    case 0:
    case 1:
      on_rope(st, host, 0.6f * sway(st, now));
      if (st.t > 3.6f) {
        st.phase = 5;
        st.t = 0;
        // Replaces whatever wobble was planned before the trick, leaving 1 to 3 s of steady
        // walking first.
        st.wobble_time = now + 1 + 2 * draw(host);
        host.play_effect("Tink", 0.2f);
      }
      break;
    case 7: {
      st.progress = std::min(st.progress + 26 * dt / rope_length(st), 1.0f);
      const Vec2 p = rope_walk_point(st, st.progress);
      // The body drops 128 points below the rope within a quarter second, then travels on hanging
      // at 26 points a second.
      const Vec2 feet{p.x, p.y + 128 * sstep(4 * st.t)};
      place_feet(host, feet);
      if (st.progress >= 1) {
        // Jumps from the hanging position up to the right end. Progress is 1 here, which sends
        // phase 3 on to the bow.
        jump(st, feet, {st.right.x, st.right.y});
        st.progress = 1;
        st.phase = 3;
      }
      break;
    }
    case 8:
      place_feet(host, {st.right.x, st.right.y});
      if (st.t > 2) {
        jump(st, {st.right.x, st.right.y}, {st.right.x + 60, floor_near(host, st.right.x + 60)});
        st.phase = 9;
      }
      break;
    default:
      if (jump_step(st, host)) finale(st, host);
      break;
  }
}

// Runs alongside the drive and also after the finish, when the drive does nothing, so confetti,
// moving windows and the final reset still work.
void tightrope_tick(TightropeState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  const float now = host.now();
  update_particles(st.confetti, now, dt);
  // Each end follows its window: of that program's windows of its size, the one whose end lies nearest, within
  // 400 points (two windows of one program often have one size; a resized window leaves its end behind).
  for (RopeAnchor* a : {&st.left, &st.right}) {
    // Poles belong to no window and stay where they were set.
    if (a->kind == 2) continue;
    std::optional<Vec2> best;
    float best_d = 0;
    for (const WindowInfo& w : host.windows()) {
      if (w.owner_pid != a->pid || std::abs(w.width - a->width) > 2 || std::abs(w.height - a->height) > 2) continue;
      const Vec2 e{a->kind == 0 ? w.x + 14 : w.x + w.width - 14, w.y};
      const float d = std::abs(e.x - a->x) + std::abs(e.y - a->y);
      if (d <= 400 && (!best || d < best_d)) best = e, best_d = d;
    }
    // With no match the end keeps its last position. A jump already under way keeps the target it
    // started with; the next phase then stands on the updated end.
    if (best) a->x = best->x, a->y = best->y;
  }
  // Waits out the 0.9 s fade of paint_tightrope_stage before the state turns idle; a shorter wait
  // would make the stage vanish abruptly.
  if (st.finished && now - st.finish_time > 0.9f) st = TightropeState{};
}

// Starts the fade instead of clearing at once. A finish time already set is kept, so stopping
// after the finale does not restart the fade, and the figure falls only if this act still controls
// it.
void tightrope_stop(TightropeState& st, ShowHost& host) {
  if (!st.running()) return;
  if (!st.finished) {
    st.finished = true;
    st.finish_time = host.now();
  }
  if (performs(host, kTightropeAct)) host.set_motion(motion::falling);
}

// Builds the pose for the phase from the neutral one. w is the walk phase: the hips swing in
// opposition with its sine, and each knee bends only in its own half of the cosine.
figure::Pose tightrope_pose(const TightropeState& st, float now, float w) {
  if (!st.running()) return figure::neutral_pose;
  figure::Pose p = figure::neutral_pose;
  p.hip_y = 105;
  p.chest = 2;
  p.leg1_hip = p.leg1_knee = p.leg2_hip = p.leg2_knee = 0;
  p.arm1_shoulder = p.arm1_elbow = p.arm2_shoulder = p.arm2_elbow = 0;
  const float s = std::sin(w), c = std::cos(w);
  auto pole = [&p] {
    p.arm1_shoulder = 0.75f, p.arm1_elbow = 1.05f, p.arm2_shoulder = 0.6f, p.arm2_elbow = 1.05f;
    p.hand1_shape = p.hand2_shape = 1;
  };
  switch (st.phase) {
    case 2:
      p.chest = 6;
      p.leg1_hip = 0.7f * s, p.leg1_knee = 1.2f * std::max(c, 0.0f), p.leg2_hip = -0.7f * s,
      p.leg2_knee = 1.2f * std::max(-c, 0.0f);
      p.arm1_shoulder = -0.5f * s, p.arm1_elbow = 0.6f, p.arm2_shoulder = 0.5f * s, p.arm2_elbow = 0.6f;
      break;
    case 3:
    case 9:
      p.leg1_hip = 1, p.leg1_knee = 1.6f, p.leg2_hip = 0.7f, p.leg2_knee = 1.4f;
      p.arm1_shoulder = 2.6f, p.arm1_elbow = 0.3f, p.arm2_shoulder = 2.3f, p.arm2_elbow = 0.3f;
      break;
    case 4: pole(); break;
    case 5:
      if (wobbling(st, now)) {
        // The arms windmill at 14 radians a second, a little over two turns, half a turn apart.
        const float e = 14 * now;
        p.leg1_hip = 0.22f * s, p.leg1_knee = 0.35f * std::max(c, 0.0f), p.leg2_hip = 0.5f, p.leg2_knee = 0.6f;
        p.arm1_shoulder = std::fmod(e, 2 * kPi), p.arm1_elbow = 0.2f, p.arm2_shoulder = std::fmod(e + kPi, 2 * kPi),
        p.arm2_elbow = 0.2f;
      } else {
        p.leg1_hip = 0.22f * s, p.leg1_knee = 0.35f * std::max(c, 0.0f), p.leg2_hip = -0.22f * s,
        p.leg2_knee = 0.35f * std::max(-c, 0.0f);
        pole();
      }
      break;
    case 0: {
      const float j = 0.5f * std::sin(9 * st.t);
      p.arm1_shoulder = 1 + j, p.arm1_elbow = 1, p.arm2_shoulder = 1 - j, p.arm2_elbow = 1;
      p.head_pitch = 0.6f;
      break;
    }
    case 1:
      p.lean = -0.05f;
      p.leg1_hip = 1.35f, p.leg1_knee = 0.15f;
      p.arm1_shoulder = 1.6f, p.arm1_elbow = 0.1f, p.arm2_shoulder = -1.6f, p.arm2_elbow = 0.1f;
      break;
    case 7: {
      const float e = 0.35f * std::sin(3 * now);
      p.leg1_hip = e, p.leg1_knee = 0.4f, p.leg2_hip = e - 0.2f, p.leg2_knee = 0.5f;
      p.arm1_shoulder = 3, p.arm1_elbow = 0.1f, p.arm2_shoulder = 2.9f, p.arm2_elbow = 0.1f;
      p.head_pitch = 0.8f;
      break;
    }
    default: {
      // The bow goes down in 0.8 s, holds until 1.4 s and is upright again at 2 s, just when the
      // drive jumps off.
      const float k = std::min(st.t / 0.8f, 1.0f) * (1 - clamp_safe((st.t - 1.4f) / 0.6f, 0.0f, 1.0f));
      p.lean = 0.7f * k;
      p.arm1_shoulder = 0.4f + 0.6f * k, p.arm1_elbow = 0.4f, p.arm2_shoulder = -0.3f, p.arm2_elbow = 0.3f;
      break;
    }
  }
  return p;
}

// Body lean for drawing. Phases 5, 0 and 1 repeat the angles the drive gives to on_rope; a change
// to one needs the other.
float tightrope_tilt(const TightropeState& st, float now) {
  if (!st.running()) return 0;
  switch (st.phase) {
    case 5: return sway(st, now);
    case 0:
    case 1: return 0.6f * sway(st, now);
    case 7: return 0.12f * std::sin(3 * now);
    default: return 0;
  }
}

void paint_pole_and_balls(const TightropeState& st, Painter& p, Vec2 box, float facing, float now) {
  if (!st.running() || !(st.phase == 0 || st.phase == 1 || st.phase == 4 || st.phase == 5)) return;
  paint_tightrope_props(p, {st.phase, now, st.t, st.wobble_time, box, facing});
}

void paint_tightrope_stage(const TightropeState& st, const StagePainter& sp, const ScreenRect& d, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  const float a = clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f);
  const float b = st.finished ? 1 - clamp_safe((now - st.finish_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // The smaller of fade-in and fade-out counts, so a stop during the fade-in does not make the
  // stage jump to full strength.
  const float m = sstep(std::min(a, b));
  const uint8_t alpha = sat_cast<uint8_t>(clamp_safe(255 * m, 0.0f, 255.0f));
  const Color32 rope = premultiplied(110, 80, 45, alpha), fitting = premultiplied(110, 115, 125, alpha);
  const float floor = d.usable_bottom - 5;
  for (const RopeAnchor& e : {st.left, st.right}) {
    if (e.kind == 2) {
      // Poles grow out of the floor and sink back instead of fading: at m = 0.5 a 290-point pole
      // shows 145 points.
      const float top = floor - (floor - e.y) * m;
      p.rect_filled(sp.local({e.x - 5, top}), sp.local({e.x + 5, floor}), 2, Color32::rgb(200, 60, 60));
      for (int k = 0; k < 6; ++k) {
        const float y = top + (floor - top) * static_cast<float>(k) / 6;
        p.line_segment(sp.local({e.x - 5, y}), sp.local({e.x + 5, y + 18}), {3, Color32::rgb(255, 255, 255)});
      }
      p.rect_filled(sp.local({e.x - 16, top - 3}), sp.local({e.x + 16, top + 4}), 2, fitting);
    } else {
      p.rect_filled(sp.local({e.x - 7, e.y - 7}), sp.local({e.x + 7, e.y + 4}), 2, fitting);
    }
  }
  if (m > 0.05f) {
    const Vec2 l{st.left.x, st.left.y}, r{st.right.x, st.right.y};
    const bool walking = st.phase == 0 || st.phase == 1 || st.phase == 4 || st.phase == 5 || st.phase == 7;
    // Under a walker the rope is two straight pieces meeting at the feet, from the same function
    // that places them, so rope and figure stay together.
    if (walking && st.progress > 0 && st.progress < 1)
      stroke_polyline(sp, {l, rope_walk_point(st, st.progress), r}, rope, 4);
    else
      stroke_polyline(sp, rope_points(l, r, 0, 20), rope, 4);
  }
  paint_particles(st.confetti, sp, now);
  const float mid = (st.left.x + st.right.x) / 2;
  // The half-open range puts the banner on one of two adjoining displays when the rope's middle
  // lies on their border.
  if (!st.finished && m > 0.6f && (st.phase == 2 || st.phase == 3 || st.phase == 4) && d.left <= mid && mid < d.right)
    paint_title_banner(sp, "The Great Tightrope Walk", st.left.kind == 2 ? "" : "between your windows!",
                       {mid, (st.left.y + st.right.y) / 2 - 120});
}

}  // namespace zeppik::acts
