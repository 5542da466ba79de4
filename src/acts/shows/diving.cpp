/*
 * Runs a high-diving show of five different dives as one timed sequence over a shared DivingState.
 * diving_start draws the programme and places the set, then diving_drive moves the character
 * through phases 0 to 9 for each dive, while diving_tick ages the water effects and clears the
 * state once the closing is over. Pose, tilt, board and painting functions read the same phase,
 * phase clock and flight values, so their timings must agree with the driver's. Y grows downwards,
 * and dir (1 or -1) mirrors the set by multiplying the x offsets from the tower.
 */
#include "src/acts/shows/diving.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <utility>

#include "platform/mathx.h"
#include "shell/particles.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

using figure::Pose;
using figure::smoothstep;

// A dive's kind is its index here: the programme stores it, and kCannonball and kTwistingDive are
// compared with it, so reordering rows must keep those in step. Apart from the Cannonball, each
// somersault count ends in a half, which is what turns the body head down for the entry.
const std::array<Dive, 10> kDives = {{
    {"Swan Dive", 0.5f, 0, 1.4f, DivePosition::Straight, false, true},
    {"Forward Dive, Pike", 0.5f, 0, 1.3f, DivePosition::Pike, false, true},
    {"Forward 1\u00bd Somersaults, Tuck", 1.5f, 0, 1.6f, DivePosition::Tuck, false, true},
    {"Forward 2\u00bd Somersaults, Pike", 2.5f, 0, 2.8f, DivePosition::Pike, false, true},
    {"Back Dive, Layout", 0.5f, 0, 1.7f, DivePosition::Straight, true, false},
    {"Back 2\u00bd Somersaults, Tuck", 2.5f, 0, 2.9f, DivePosition::Tuck, true, false},
    {"Reverse 1\u00bd Somersaults, Pike", 1.5f, 0, 2.4f, DivePosition::Pike, false, false},
    {"Inward 1\u00bd Somersaults, Tuck", 1.5f, 0, 2.2f, DivePosition::Tuck, true, true},
    {"Forward 1\u00bd Somersaults, 2 Twists", 1.5f, 2, 3.0f, DivePosition::Free, false, true},
    {"The Cannonball", 0, 0, 1.0f, DivePosition::Cannonball, false, true},
}};

namespace {

constexpr float kPi = 3.14159265f;

// Moves by at most one step and lands exactly on the target, so callers can wait for a small
// remaining distance without overshooting. From 10 to 12 with step 1.8 it gives 11.8, then 12.
float towards(float from, float to, float step) {
  const float d = to - from;
  if (std::abs(d) <= step) return to;
  return from + (d > 0 ? step : -step);
}

std::string one_decimal(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f", static_cast<double>(v));
  return s;
}

// Maps the field numbers used in the values() lists to pose fields, so a pose can be written as a
// short list of pairs. The numbering is relied on by the pose tables and by diving_pose; a number
// outside 0 to 20 is ignored.
void setf(Pose& p, int i, float v) {
  switch (i) {
    case 0: p.hip_y = v; break;
    case 1: p.body_x = v; break;
    case 2: p.lean = v; break;
    case 3: p.bend = v; break;
    case 4: p.chest = v; break;
    case 5: p.leg1_hip = v; break;
    case 6: p.leg1_knee = v; break;
    case 7: p.leg2_hip = v; break;
    case 8: p.leg2_knee = v; break;
    case 9: p.arm1_shoulder = v; break;
    case 10: p.arm1_elbow = v; break;
    case 11: p.arm2_shoulder = v; break;
    case 12: p.arm2_elbow = v; break;
    case 13: p.eyes_closed = v; break;
    case 14: p.thinking = v; break;
    case 15: p.head_pitch = v; break;
    case 16: p.head_x = v; break;
    case 17: p.head_y = v; break;
    case 18: p.foot1_angle = v; break;
    case 19: p.foot2_angle = v; break;
    case 20: p.hair_up = v; break;
    default: break;
  }
}

// Every value 0 but the hip height (105) and the motion energy given, then the listed values.
Pose values(float energy, std::initializer_list<std::pair<int, float>> list) {
  Pose p;
  for (int i = 0; i < 21; ++i) setf(p, i, 0);
  // These two follow the clearing loop, which would wipe them, and precede the list, so an entry
  // for field 0 or 4 can still override them.
  p.hip_y = 105;
  p.chest = energy;
  for (auto [i, v] : list) setf(p, i, v);
  return p;
}

const Pose& arms_up_pose() {
  static const Pose p = values(2, {{9, 2.9f}, {10, 0.15f}, {11, 2.8f}, {12, 0.15f}, {15, 0.4f}});
  return p;
}
// Each shape is built once on first use and returned by reference, so the per-frame blends don't
// rebuild it. The Cannonball shares the tuck.
const Pose& position_pose(DivePosition pos) {
  static const Pose straight = values(0, {{7, 0.06f}, {9, 1.75f}, {10, 0.1f}, {11, -1.55f}, {12, 0.1f}});
  static const Pose pike = values(0, {{2, 1}, {5, 1.1f}, {7, 1.05f}, {9, 0.95f}, {11, 0.9f}, {13, 1}});
  static const Pose free = values(0, {{7, 0.04f}, {9, 0.4f}, {10, 2.5f}, {11, 0.3f}, {12, 2.5f}});
  static const Pose tuck = values(0, {{2, 0.7f}, {5, 2.4f}, {6, 2.6f}, {7, 2.3f}, {8, 2.6f}, {9, 1.3f}, {10, 1.3f},
                                      {11, 1.1f}, {12, 1.3f}, {13, 1}});
  switch (pos) {
    case DivePosition::Pike: return pike;
    case DivePosition::Free: return free;
    case DivePosition::Tuck:
    case DivePosition::Cannonball: return tuck;
    default: return straight;
  }
}
const Pose& entry_pose() {
  static const Pose p = values(0, {{7, 0.05f}, {9, 3.08f}, {11, 3.02f}, {13, 1}});
  return p;
}
const Pose& spread_pose() {
  static const Pose p =
      values(2, {{5, 0.6f}, {6, 1}, {7, -0.4f}, {8, 0.8f}, {9, 2.4f}, {10, 0.6f}, {11, 1.2f}, {12, 0.8f}});
  return p;
}
const Pose& flat_pose() {
  static const Pose p =
      values(2, {{5, 0.1f}, {6, 0.2f}, {7, -0.1f}, {8, 0.2f}, {9, 1.6f}, {10, 0.2f}, {11, -1.6f}, {12, 0.2f}});
  return p;
}

// The phase clock must restart with the phase, because the driver's time limits and the pose
// curves both measure from the start of the phase.
void set_phase(DivingState& st, uint8_t phase) {
  st.phase = phase;
  st.t = 0;
}

// Runs from 0 at take-off to 1 at the predicted entry. The 0.1 floor avoids dividing by zero when
// no flight time has been set, and the clamp holds the value at 1 if the last frame runs past the
// prediction.
float flight_progress(const DivingState& st) { return clamp_safe(st.t / std::max(st.flight_time, 0.1f), 0.0f, 1.0f); }

void take_off(DivingState& st, ShowHost& host) {
  const float d = st.dir;
  st.flight_x = st.tower_x + 100 * d;
  st.flight_y = st.platform_y - 65;
  st.flight_vx = 110 * d;
  st.flight_vy = -560;
  // Solves the fall for the moment the body reaches the entry height, floor_y - 75, with launch
  // speed 560 up and gravity 1300: t = (560 + sqrt(560² + 2600h)) / 1300, where h is the drop. A
  // platform 330 above the floor gives h = 320 and about 1.25 seconds. Gravity, launch speed or
  // either height must be changed here and in the flight step together.
  st.flight_time = (std::sqrt((st.floor_y - 75 - (st.platform_y - 65)) * 2600 + 313600) + 560) / 1300;
  st.takeoff_time = host.now();
  // The outcome is drawn before the flight because the pose needs to know about a belly flop and
  // the tilt needs the entry error while the body is still in the air.
  const DiveScores s = draw_dive_scores(st.current_dive(), host.rng());
  st.belly_flop = s.belly_flop;
  st.entry_error = s.entry_error;
  st.judges = s.judges;
  st.scores_given = true;
  host.play_effect("Tink", 0.15f);
}

void enter_water(DivingState& st, ShowHost& host) {
  const uint8_t kind = st.current_dive();
  const float a = st.scores_given ? st.mean_score() : 5.0f;
  const float s = splash_factor(kind, st.belly_flop, a);
  // The splash factor sets how many droplets fly and how fast: a factor of 0 gives 6 droplets and
  // a factor of 1 gives 96, with upward speeds from 150 up to 800 in the latter case.
  const int n = sat_cast<int>(std::floor(90 * s + 6));
  uint64_t& rng = host.rng();
  for (int i = 0; i < n; ++i) {
    Droplet dr;
    dr.vx = (2 * next_uniform(rng) - 1) * (160 * s + 60);
    dr.vy = -(next_uniform(rng) * (550 * s + 100) + 150);
    dr.x = st.flight_x + (20 * next_uniform(rng) - 10);
    dr.y = st.floor_y - 60;
    st.droplets.push_back(dr);
  }
  st.splash_on = true;
  st.splash_x = st.flight_x;
  st.splash_time = host.now();
  st.splash_size = 0.4f + s;
  const float p0 = st.tower_x + 70 * st.dir, p1 = st.tower_x + 345 * st.dir;
  // Keeps the swimmer at least 20 points inside the pool's ends, which lie 70 and 345 points from
  // the tower. The min and max are needed because the ends swap order when the set faces left.
  st.swim_x = clamp_safe(st.flight_x, std::min(p0, p1) + 20, std::max(p0, p1) - 20);
  // The cards wait a second after the entry, while the mean joins the total at once.
  st.cards_up_time = host.now() + 1;
  if (st.scores_given) st.total += a;
  host.play_effect(s > 0.6f ? "Submarine" : "Pop", 0.25f + 0.3f * s);
  if (st.belly_flop) host.say_casually("OW! Belly flop!");
}

void finale(DivingState& st, ShowHost& host) {
  st.finished = true;
  st.finish_time = host.now();
  host.set_motion(motion::idle);
  const float g = host.ground_y();
  Vec2 box = host.box();
  const float delta = g - box.y;
  // A character slightly above the ground is lowered at 700 points a second, using 1/60 second if
  // no frame time is known, which is about 11.7 points. In other cases the box goes straight to
  // the ground line.
  if (delta > 0.5f && delta <= 80) {
    const float ft = host.last_frame_time();
    box.y += std::min(delta, 700 * (ft > 0 ? ft : 1.0f / 60));
  } else {
    box.y = g;
  }
  host.place_box(box);
  host.say_line(diving_finale_line(st.total));
  host.start_motion_activity(3, 0);
}

}  // namespace

// Doubling, rounding and halving gives the nearest half point: 7.3 becomes 14.6, then 15, then
// 7.5. A tie goes up for these non-negative scores, so 7.25 also gives 7.5.
float snap_to_half(float score) { return std::round(2 * score) / 2; }

// Draws a belly flop first, then a quality that drives both the entry error and the judges'
// scores, so a crooked entry tends to go with low cards. Results depend on the order of the random
// draws, so moving one changes what a given generator state produces. A kind past the table is
// treated as its last row.
DiveScores draw_dive_scores(uint8_t kind, uint64_t& rng) {
  const Dive& dive = kDives[std::min<std::size_t>(kind, kDives.size() - 1)];
  const float d = dive.difficulty;
  auto u = [&rng] { return next_uniform(rng); };
  DiveScores s;
  // Harder dives flop more often: difficulty 2.8 gives a chance of 0.092. The Cannonball skips
  // this draw altogether.
  if (kind != kCannonball) s.belly_flop = 0.015f * d + 0.05f > u();
  float base = 0;
  if (s.belly_flop) {
    // A quarter turn either way leaves the body lying flat at the water instead of head down.
    s.entry_error = u() < 0.5f ? kPi / 2 : -kPi / 2;
    for (int j = 0; j < 2; ++j) {
      // Each flop score comes from its own draws, so the judges don't share a base as they do for
      // a normal dive. The sum lies between -0.6 and 2.1 before clamping. Separate statements fix
      // the order of the two draws, which C++ leaves open within one expression.
      const float a = 1.5f * u();
      const float b = 1.2f * u();
      s.judges[j] = clamp_safe(a + b - 0.6f, 0.0f, 10.0f);
    }
    base = 1.5f * u();
  } else {
    // The power below 1 pushes quality upwards, and difficulty takes a random part back. Draws of
    // 0.5 and 0.5 at difficulty 1.4 give 0.732 - 0.028 = 0.704, a base of about 7.04, and judges
    // between 6.5 and 7.5 after snapping.
    const float powered = std::pow(u(), 0.45f);
    const float q = clamp_safe(powered - 0.04f * d * u(), 0.0f, 1.0f);
    // The worse the quality, the wider the possible error: up to 1.1 radians either way at quality
    // 0, and none at quality 1.
    s.entry_error = (2.2f * u() - 1.1f) * (1 - q);
    base = 10 * q;
    for (int j = 0; j < 2; ++j) s.judges[j] = clamp_safe(base + 1.2f * u() - 0.6f, 0.0f, 10.0f);
  }
  s.judges[2] = clamp_safe(1.2f * u() - 0.6f + base, 0.0f, 10.0f);
  for (float& j : s.judges) j = snap_to_half(j);
  return s;
}

float splash_factor(uint8_t kind, bool belly_flop, float mean) {
  if (belly_flop) return 1;
  if (kind == kCannonball) return 0.6f * mean / 10 + 0.4f;
  return std::pow(std::max(1 - mean / 10, 0.0f), 1.5f);
}

std::string dive_verdict(float mean, bool scores_given, bool belly_flop, float u) {
  static const char* const kLines[5][3] = {
      {"Nailed it!", "Perfect tens, almost!", "Rip entry, baby!"},
      {"Yes! Great dive!", "The judges liked that one!", "Nice and clean!"},
      {"Not bad, not bad.", "I'll take it!", "Room to improve!"},
      {"That stung...", "My tummy!", "We don't talk about that one."},
      {"Oof. Tough judges.", "Well, I tried!", "Next one'll be better!"},
  };
  const float k = scores_given ? mean : 0.0f;
  const int group = k >= 9 ? 0 : k >= 7 ? 1 : k >= 4.5f ? 2 : belly_flop ? 3 : 4;
  // The clamp keeps the index inside the three lines even when u is exactly 1, where 3 * u would
  // give 3.
  const int pick = std::clamp(static_cast<int>(std::floor(3 * u)), 0, 2);
  return one_decimal(k) + "! " + kLines[group][pick];
}

// The total is the sum of five mean scores, so dividing by 5 brings it back to the ten-point
// scale: 41 gives 8.2 and the gold medal line.
std::string diving_finale_line(float total) {
  const float mean = total / 5;
  const char* tail = mean >= 8   ? "! Gold medal! Thank you, thank you!"
                     : mean >= 5 ? ". Not bad at all! Thanks for watching!"
                                 : "... I'll keep practising. Thanks for watching!";
  return one_decimal(total) + " out of 50" + tail;
}

// Checks everything that can refuse the show before changing any state, so a false return leaves
// the host and a running show as they were. On success the old state is replaced as a whole and
// the character begins on the floor at its present x.
bool diving_start(DivingState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const std::size_t di = host.current_display();
  if (di >= host.displays().size()) return false;
  const ScreenRect sr = host.displays()[di];
  // The tower needs 60 points behind it and 530 in front, 590 in all, so this minimum also keeps
  // the clamp below from getting a lower bound above its upper one.
  if (sr.right - sr.left < 650) return false;
  const float cx = host.box().x + 75;
  // The set extends towards the side of the display with more room; a tie goes right.
  const float d = sr.right - cx >= cx - sr.left ? 1.0f : -1.0f;
  const float tower = d > 0 ? clamp_safe(cx, sr.left + 60, sr.right - 530) : clamp_safe(cx, sr.left + 530, sr.right - 60);
  std::vector<uint8_t> pool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<uint8_t> programme;
  for (int k = 0; k < 5; ++k) {
    const std::size_t n = pool.size();
    // Erasing each pick from the pool keeps the five dives distinct. Two draws of 0.37 give index
    // 3 both times, but the first takes dive 3 and the second dive 4, which has moved into its
    // place. The min guards against a draw that reaches n.
    const std::size_t i = std::min(static_cast<std::size_t>(sat_cast<uint32_t>(std::floor(draw(host) * n))), n - 1);
    programme.push_back(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }
  host.stop_current_act();
  host.release_lifted_window();
  st = DivingState{};
  st.dives = std::move(programme);
  st.display = di;
  st.dir = d;
  st.tower_x = tower;
  st.floor_y = sr.usable_bottom - 5;
  // The platform stands at 55 percent of the usable height, kept between 170 and 330 points: 500
  // points of room give 275, while 800 would give 440 and are cut to 330.
  st.platform_y = st.floor_y - clamp_safe((st.floor_y - sr.usable_top) * 0.55f, 170.0f, 330.0f);
  st.start_time = host.now();
  host.set_motion(motion::performing, kDivingAct);
  place_feet(host, {cx, st.floor_y});
  host.say_line("Welcome to the high-dive exhibition! Five dives, three judges. Here we go!");
  return true;
}

// Advances one frame of the sequence: walk to the tower, climb, walk the board, announce, bounce,
// fly, sink, swim back, climb out, react. Each phase hands over through set_phase, and the
// reaction either returns to phase 0 for the next dive or starts the finale.
void diving_drive(DivingState& st, ShowHost& host, float dt) {
  if (!st.running()) {
    host.set_motion(motion::idle);
    return;
  }
  const float now = host.now();
  const float d = st.dir;
  const Dive& dive = kDives[st.current_dive()];
  st.t += dt;
  switch (st.phase) {
    case 0: {
      const float delta = st.tower_x - (host.box().x + 75);
      if (std::abs(delta) < 2) {
        place_feet(host, {st.tower_x, st.floor_y});
        set_phase(st, 1);
      } else if (now - st.start_time > 0.54f) {
        host.set_facing(delta < 0 ? -1.0f : 1.0f);
        host.set_walk_phase(host.walk_phase() + 9 * dt);
        const float x = host.box().x + 75;
        place_feet(host, {towards(x, st.tower_x, 110 * dt), st.floor_y});
      }
      break;
    }
    case 1: {
      // The height comes from the phase clock rather than from the last position, so the climb
      // ends exactly at the platform whatever the frame length. At 115 points a second a 330-point
      // tower takes about 2.9 seconds.
      const float y = std::max(st.floor_y - 115 * st.t, st.platform_y);
      place_feet(host, {st.tower_x, y});
      host.set_facing(d);
      if (y <= st.platform_y) set_phase(st, 2);
      break;
    }
    case 2: {
      host.set_facing(d);
      host.set_walk_phase(host.walk_phase() + 7 * dt);
      const float target = st.tower_x + 100 * d;
      const float x = host.box().x + 75;
      // Measured before the move, so the phase changes on a frame that began at the board's end.
      const float remaining = std::abs(target - x);
      place_feet(host, {towards(x, target, 82.5f * dt), st.platform_y});
      if (remaining < 1) {
        set_phase(st, 3);
        st.scores_given = false;
        // A backward take-off turns the character's face to the tower; its travel is still towards
        // the pool.
        host.set_facing(dive.backward_takeoff ? -d : d);
        host.say_line("Dive " + std::to_string(st.dive_number + 1) + " of 5: " + dive.name + "!");
      }
      break;
    }
    case 3:
      if (st.t > 1.6f) set_phase(st, 4);
      break;
    case 4: {
      // The bounce lasts 0.55 seconds: a rise of 28 points, or 8 for a backward take-off, with an
      // 8.8-point dip added in the second half. At p = 0.75 a forward take-off stands 19.8 - 8.8 =
      // 11 points above the board. diving_pose and diving_board_bounce repeat the 0.55 and the
      // halfway point, so change all three together.
      const float p = std::min(st.t / 0.55f, 1.0f);
      const float w = p > 0.5f ? 8.8f * std::sin((p - 0.5f) * 2 * kPi) : 0.0f;
      const float a = dive.backward_takeoff ? 8.0f : 28.0f;
      place_feet(host, {st.tower_x + 100 * d, st.platform_y + std::sin(-kPi * p) * a + w});
      if (p >= 1) {
        take_off(st, host);
        set_phase(st, 5);
      }
      break;
    }
    case 5: {
      // Speed is updated before position, and the entry is decided by the actual height, not by
      // the predicted flight time, so uneven frames can't leave the body hanging above the water.
      st.flight_vy += 1300 * dt;
      st.flight_x += st.flight_vx * dt;
      st.flight_y += st.flight_vy * dt;
      host.place_box({st.flight_x - 75, st.flight_y - 100});
      if (st.current_dive() == kTwistingDive) {
        const float s = clamp_safe((flight_progress(st) - 0.15f) / 0.65f, 0.0f, 1.0f);
        // The figure is flat, so twists are shown by flipping its facing. The angle covers 4 pi,
        // two full turns, between 15 and 80 percent of the flight, and ends at a cosine of 1,
        // facing the way it started.
        host.set_facing(std::cos(smoothstep(s) * 4 * kPi) >= 0 ? d : -d);
      }
      if (st.flight_y >= st.floor_y - 75) {
        enter_water(st, host);
        set_phase(st, 6);
      }
      break;
    }
    case 6:
      if (st.t > 0.8f) set_phase(st, 7);
      break;
    case 7: {
      host.set_facing(-d);
      const float target = st.tower_x + 98 * d;
      const float remaining = std::abs(target - st.swim_x);
      st.swim_x = towards(st.swim_x, target, 85 * dt);
      // The figure is hidden here, but its feet follow the swimmer so that it reappears in the
      // right place when the climb out begins.
      place_feet(host, {st.swim_x, st.floor_y - 20});
      // Both conditions matter: the time keeps a short swim from ending at once, and the distance
      // lets a long one finish.
      if (st.t > 1.2f && remaining < 1) set_phase(st, 8);
      break;
    }
    case 8: {
      host.set_facing(-d);
      // The climb out has two parts: 0.3 seconds up to the pool's rim, 70 points above the floor,
      // then a 0.55-second hop down to the floor 25 points from the tower. The sine lifts the hop
      // by 32 points, so halfway the feet are still 67 points up.
      const Vec2 from{st.swim_x, st.floor_y - 20}, edge{st.tower_x + 76 * d, st.floor_y - 70};
      if (st.t < 0.3f) {
        const float k = smoothstep(st.t / 0.3f);
        place_feet(host, from + (edge - from) * k);
        break;
      }
      const float v = std::min((st.t - 0.3f) / 0.55f, 1.0f);
      place_feet(host, {edge.x - 51 * d * v, st.floor_y - 70 + 70 * v + 32 * std::sin(-kPi * v)});
      if (v >= 1) {
        const float k = st.scores_given ? st.mean_score() : 0.0f;
        host.say_line(dive_verdict(st.mean_score(), st.scores_given, st.belly_flop, draw(host)));
        if (k >= 8) host.play_effect("Hero", 0.2f);
        set_phase(st, 9);
      }
      break;
    }
    case 9:
      if (st.t > 1.8f) {
        st.dive_number += 1;
        if (st.dive_number < st.dives.size()) {
          set_phase(st, 0);
        } else {
          st.t = 0;
          finale(st, host);
        }
      }
      break;
    default:
      break;
  }
}

// Handles what must go on even when the driver isn't moving the character: droplets, the splash
// ring's two seconds, and the closing.
void diving_tick(DivingState& st, ShowHost& host, float dt) {
  if (!st.running()) return;
  std::erase_if(st.droplets, [&](Droplet& dr) {
    dr.vy += 1300 * dt;
    dr.x += dr.vx * dt;
    dr.y += dr.vy * dt;
    // A droplet goes once it is falling and is 4 points below the water line, which lies 60 above
    // the floor.
    return dr.vy >= 0 && dr.y >= st.floor_y - 56;
  });
  const float now = host.now();
  if (st.splash_on && now - st.splash_time > 2) st.splash_on = false;
  if (!st.finished && st.phase != 9) {
    const uint8_t m = host.motion_state();
    // Being held, thrown or falling doesn't close the show by itself; any other motion that isn't
    // this act does.
    if (m != motion::held && m != motion::falling && m != motion::thrown && !performs(host, kDivingAct)) {
      st.finished = true;
      st.finish_time = now;
    }
  }
  // The delay equals the 0.9 seconds the painter takes to fold the set, so the state must not be
  // cleared sooner or the set would vanish midway.
  if (st.finished && now - st.finish_time > 0.9f) st = DivingState{};
}

// Begins the closing and lets a performing character drop from where it is. The state stays
// running until diving_tick clears it, and a second call keeps the first finish time, so the
// folding doesn't restart.
void diving_stop(DivingState& st, ShowHost& host) {
  if (!st.running()) return;
  if (!st.finished) {
    st.finished = true;
    st.finish_time = host.now();
  }
  if (performs(host, kDivingAct)) {
    Vec2 box = host.box();
    box.y = std::min(box.y, host.ground_y());
    host.place_box(box);
    host.set_motion(motion::falling);
  }
}

// Shifts the whole scene and returns the distance really moved after clamping. On a display from 0
// to 1440 with the set facing right, the tower may stand from 60 to 910, so dragging it by 50 from
// 900 moves it 10. Everything stored in global x has to shift by that same amount.
float diving_drag(DivingState& st, ShowHost& host, float dx) {
  if (!st.running() || dx == 0 || st.display >= host.displays().size()) return 0;
  const ScreenRect& sr = host.displays()[st.display];
  const float moved = (st.dir > 0 ? clamp_safe(st.tower_x + dx, sr.left + 60, sr.right - 530)
                                   : clamp_safe(st.tower_x + dx, sr.left + 530, sr.right - 60)) -
                      st.tower_x;
  if (moved == 0) return 0;
  // In phase 0 the character is still walking and heads for the tower's new place by itself, and
  // in phase 9 it stands on the floor, so neither is carried along.
  if (performs(host, kDivingAct) && st.phase >= 1 && st.phase <= 8) host.place_box(host.box() + Vec2{moved, 0});
  st.tower_x += moved;
  st.flight_x += moved;
  st.swim_x += moved;
  for (Droplet& dr : st.droplets) dr.x += moved;
  if (st.splash_on) st.splash_x += moved;
  return moved;
}

// Turns the phase and its clock into a pose without changing the state. The walks in phases 0 and
// 2 follow the walk phase instead, with a shorter stride on the board.
Pose diving_pose(const DivingState& st, float walk) {
  if (!st.running()) return figure::neutral_pose;
  const float s = std::sin(walk), c = std::cos(walk), t = st.t;
  switch (st.phase) {
    case 0:
    case 2: {
      const float leg = st.phase == 0 ? 0.5f : 0.35f;
      return values(2, {{5, leg * s}, {6, 0.9f * std::max(c, 0.0f)}, {7, -leg * s}, {8, 0.9f * std::max(-c, 0.0f)},
                        {9, -0.35f * s}, {10, 0.3f}, {11, 0.35f * s}, {12, 0.3f}});
    }
    case 1: {
      const float e = std::sin(7 * t);
      return values(2, {{2, 0.08f}, {5, 0.6f + 0.5f * e}, {6, 1.1f + 0.6f * e}, {7, 0.6f - 0.5f * e},
                        {8, 1.1f - 0.6f * e}, {9, 2.5f + 0.35f * e}, {10, 0.5f}, {11, 2.5f - 0.35f * e}, {12, 0.5f},
                        {15, 0.6f}});
    }
    case 3:
      return figure::blend_poses(figure::neutral_pose, arms_up_pose(), smoothstep((t - 0.6f) / 0.8f));
    case 4: {
      const float p = std::min(t / 0.55f, 1.0f);
      const float w = p > 0.5f ? std::sin((p - 0.5f) * 2 * kPi) : 0.0f;
      const float a = 1 + 0.9f * std::sin(-kPi * p);
      return values(2, {{0, 105 + 10 * w}, {2, 0.25f * w}, {5, 0.6f * w}, {6, 1.2f * w}, {7, 0.5f * w},
                        {8, 1.2f * w}, {9, 3 * a}, {10, 0.1f}, {11, 3 * a - 0.1f}, {12, 0.1f}});
    }
    case 5: {
      const float u = flight_progress(st);
      const Dive& dive = kDives[st.current_dive()];
      if (st.belly_flop) return figure::blend_poses(spread_pose(), flat_pose(), smoothstep((u - 0.6f) / 0.35f));
      if (st.current_dive() == kCannonball)
        return figure::blend_poses(arms_up_pose(), position_pose(DivePosition::Tuck), smoothstep(4 * u));
      // Two blends in a row: arms up into the dive's shape between 5 and 25 percent of the flight,
      // then that shape into the stretched entry between 70 and 90 percent.
      const Pose shaped =
          figure::blend_poses(arms_up_pose(), position_pose(dive.position), smoothstep((u - 0.05f) / 0.2f));
      return figure::blend_poses(shaped, entry_pose(), smoothstep((u - 0.7f) / 0.2f));
    }
    case 8:
      if (t < 0.3f) return values(2, {{9, 0.6f}, {10, 0.6f}, {11, 0.5f}, {12, 0.6f}});
      return values(2, {{5, 0.8f}, {6, 1.4f}, {7, 0.5f}, {8, 1.2f}, {9, 2.2f}, {10, 0.4f}, {11, 1.8f}, {12, 0.4f}});
    case 9: {
      const float e = std::sin(10 * t);
      const float k = st.mean_score();
      if (st.scores_given && k >= 8)
        return values(2, {{0, 105 - 3 * std::abs(e)}, {9, 2.7f + 0.15f * e}, {10, 0.2f}, {11, 2.5f - 0.15f * e},
                          {12, 0.2f}, {15, 0.4f}});
      if (st.scores_given && k >= 5)
        return values(2, {{9, 2.6f + 0.3f * e}, {10, 0.4f}, {11, -0.1f}, {12, 0.3f}});
      return values(2, {{2, -0.05f}, {9, 0.45f}, {10, 1.9f}, {11, 0.3f}, {12, 1.9f}});
    }
    default:
      return figure::neutral_pose;
  }
}

// Gives the body's rotation in radians during the flight and 0 in other phases. The somersaults
// are spread over 5 to 85 percent of the flight, and the entry error is blended in over the second
// half. A dive of 1.5 somersaults turns 3 pi, ending head down plus or minus its error.
float diving_tilt(const DivingState& st) {
  if (!st.running() || st.phase != 5) return 0;
  const float u = flight_progress(st);
  const float d = st.dir;
  if (st.current_dive() == kCannonball) return d * 0.3f * std::sin(kPi * u);
  const Dive& dive = kDives[st.current_dive()];
  // The figure already faces backwards for a backward take-off, so the turning direction depends
  // on both flags: forward and back dives turn towards the pool side, reverse and inward dives the
  // opposite way.
  const float sigma = dive.forward_rotation != dive.backward_takeoff ? d : -d;
  return sigma * (2 * kPi * dive.somersaults * smoothstep((u - 0.05f) / 0.8f) +
                  st.entry_error * smoothstep(2 * (u - 0.5f)));
}

bool diving_hides_figure(const DivingState& st) { return st.running() && (st.phase == 6 || st.phase == 7); }

// Removes whatever would not suit the water and uses the skin colour for parts that should look
// bare, such as the feet. It changes the look it is given, so pass a copy if the everyday clothes
// are still needed.
void dress_for_diving(Look& look) {
  look.scarf.reset();
  look.glove = false;
  look.cape.reset();
  look.glasses = false;
  look.specs = false;
  look.backpack.reset();
  look.mask = false;
  look.top_kind = TopKind::Tank;
  look.jacket_kind = JacketKind::None;
  look.hat = HatKind::None;
  look.shoe_colour = look.skin;
  if (look.gender == Gender::Female) {
    look.top_colour = Colour{230, 70, 110, 255};
    look.bottom_kind = BottomKind::Long;
    look.bottom_colour = look.skin;
  } else {
    look.top_colour = look.skin;
    look.bottom_kind = BottomKind::Shorts;
    look.bottom_colour = Colour{40, 120, 220, 255};
  }
}

// Gives the board tip's offset, positive downwards. It dips up to 11 points in the second half of
// the bounce, then swings freely after take-off at about 4.5 swings a second, fading almost to
// nothing by the 1.5-second cutoff.
float diving_board_bounce(const DivingState& st, float now) {
  if (st.phase == 4) {
    const float u = st.t / 0.55f;
    return u > 0.5f ? 11 * std::sin((u - 0.5f) * 2 * kPi) : 0.0f;
  }
  const float s = now - st.takeoff_time;
  return s >= 0 && s < 1.5f ? 9 * std::sin(28 * s) * std::exp(-4.5f * s) : 0.0f;
}

// Tests the tower, the board, the pool and the judges' table in turn, in global points with edges
// included. The helper sorts its bounds because they swap when the set faces left. The board's
// area grows with a downward bounce but doesn't shrink with an upward one.
bool point_on_diving_set(const DivingState& st, Vec2 p, float now) {
  if (!st.running()) return false;
  const float b = st.tower_x, d = st.dir, g = st.floor_y;
  auto between = [](float v, float a, float c) { return v >= std::min(a, c) && v <= std::max(a, c); };
  if (p.y > g) return false;
  if (between(p.x, b - 25 * d, b + 36 * d) && between(p.y, st.platform_y - 32, g)) return true;
  const float bounce = std::max(diving_board_bounce(st, now), 0.0f);
  if (between(p.x, b, b + 116 * d) && between(p.y, st.platform_y - 6, st.platform_y + 22 + bounce)) return true;
  if (between(p.x, b + 70 * d, b + 345 * d) && between(p.y, g - 70, g)) return true;
  const float j = b + 445 * d;
  return between(p.x, j - 68, j + 68) && between(p.y, g - 80, g);
}

DivingWindowPlan diving_window_plan(const DivingState& st, std::optional<Vec2> pointer, float now) {
  DivingWindowPlan plan;
  if (!st.running()) return plan;
  if (!st.finished) plan.interactive = st.drag.dragging || (pointer && point_on_diving_set(st, *pointer, now));
  const uint8_t sent = st.drag.passthrough_sent;
  // passthrough_sent holds 0 after the window was made interactive, 1 after it was set to let the
  // pointer through, and 2 when nothing has been sent. A request goes out only if the wanted state
  // differs: wanting interactive with 1 stored sends false, with 0 stored sends nothing.
  if (sent == 2 || sent == (plan.interactive ? 1 : 0)) plan.send_passthrough = !plan.interactive;
  return plan;
}

// Records what the plan asked for, so the next plan can tell whether anything has changed. Call it
// after each plan; without it the same request would be repeated.
float diving_window_done(DivingState& st, ShowHost& host, const DivingWindowPlan& plan, bool dragging, float dx) {
  if (!st.running()) return 0;
  st.drag.passthrough_sent = plan.interactive ? 0 : 1;
  st.drag.dragging = dragging;
  return diving_drag(st, host, dx);
}

void paint_diving_stage(const DivingState& st, const StagePainter& sp, float now, const Look& look) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float a = clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f);
  const float b = st.finished ? 1 - clamp_safe((now - st.finish_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // One growth factor from 0 to 1 drives both opening and closing. Taking the smaller of the two
  // lets a show stopped while still rising fold without first jumping to full height. With a
  // 300-point tower, a factor of 0.5 puts the platform 150 points up.
  const float g = smoothstep(std::min(a, b));
  const float tx = st.tower_x, d = st.dir, F = st.floor_y;
  const float P = F - (F - st.platform_y) * g;
  const float W = F - 60 * g;
  const float L = std::min(tx + 70 * d, tx + 345 * d), R = std::max(tx + 70 * d, tx + 345 * d);
  const float J = tx + 445 * d, Y = F - 30 * g, M = Y - 4;
  const Color32 steel = Color32::rgb(205, 208, 214), rail = Color32::rgb(150, 158, 172),
                dark = Color32::rgb(90, 98, 112);
  auto span = [](float x0, float x1) { return std::pair{std::min(x0, x1), std::max(x0, x1)}; };

  // The tower: column, platform, railing and ladder.
  auto [c0, c1] = span(tx + 22 * d, tx + 32 * d);
  p.rect_filled(at(c0, P + 8), at(c1, F), 2, steel);
  auto [p0, p1] = span(tx - 22 * d, tx + 34 * d);
  p.rect_filled(at(p0, P), at(p1, P + 9), 2, steel);
  p.line_segment(at(tx - 22 * d, P - 28 * g), at(tx + 18 * d, P - 28 * g), {3, rail});
  for (float x : {tx - 19 * d, tx + 18 * d}) p.line_segment(at(x, P), at(x, P - 28 * g), {2.5f, rail});
  for (float x : {tx - 13, tx + 13}) p.line_segment(at(x, F), at(x, P - 30 * g), {3, dark});
  // The rung spacing shrinks with the tower but stays at 7.2 points or more, so the loop below
  // keeps advancing while the set is nearly flat.
  const float step = 24 * std::max(g, 0.3f);
  for (float y = F - 18; y > P + 4; y -= step) p.line_segment(at(tx - 13, y), at(tx + 13, y), {2.5f, rail});

  // The springboard and its fulcrum.
  const float x0 = tx + 34 * d, x1 = tx + 116 * d;
  p.line(diving_board_points(x0, x1, P, diving_board_bounce(st, now), 0, 12, sp.origin),
         {6, Color32::rgb(70, 130, 200)});
  const float f = x0 + 0.45f * (x1 - x0);
  p.convex_polygon({at(f, P + 7), at(f + 8, P + 18), at(f - 8, P + 18)}, dark, {});

  // The pool: basin, water, tiles, the rippling surface and the rim.
  p.rect_filled(at(L, F - 70 * g), at(R, F), 3, Color32::rgb(196, 222, 236));
  p.rect_filled(at(L + 6, W), at(R - 6, F - 5), 2, Color32::rgb(64, 150, 222));
  for (float x = L + 16; x < R - 6; x += 16)
    p.line_segment(at(x, F - 70 * g + 3), at(x, W), {1, Color32::rgb(170, 200, 220)});
  p.line(water_surface_points(L, R, W, now, 0, 40, sp.origin), {2, Color32::rgb(210, 236, 255)});
  p.line_segment(at(L, F - 70 * g), at(R, F - 70 * g), {4, Color32::rgb(255, 255, 255)});

  // The splash ring.
  if (st.splash_on) {
    const float q = (now - st.splash_time) / 2;
    const uint8_t alpha = sat_cast<uint8_t>(clamp_safe((1 - q) * 200, 0.0f, 255.0f));
    p.ellipse(at(st.splash_x, W), {70 * st.splash_size * q + 10, 6 * q + 3}, 0, {},
              {2, premultiplied(230, 245, 255, alpha)});
  }

  // The swimmer, only what is above the water line.
  if (st.phase == 7) {
    // Dresses a copy, since the caller's look must keep its own clothes.
    Look swim = look;
    dress_for_diving(swim);
    Pose pose = values(2, {{2, 0.45f}, {5, 0.5f}, {6, 0.4f}, {7, -0.4f}, {8, 0.4f},
                           {9, std::fmod(5 * now, 2 * kPi)}, {10, 0.25f},
                           {11, std::fmod(5 * now + kPi, 2 * kPi)}, {12, 0.25f}});
    figure::FigureParams params{swim};
    params.facing = -d;
    params.time = now;
    const Vec2 box = at(st.swim_x - 75, W - 72 + 2 * std::sin(4 * now));
    // The clip ends a point above the water line and reaches far up, so the body below the surface
    // is cut off while the turning arms stay whole.
    paint_clipped(p, {at(L, F - 1e5f), at(R, W - 1)}, [&] { figure::draw_figure(p, pose, params, box.x, box.y, 150); });
  }

  // Droplets.
  for (const Droplet& dr : st.droplets) p.circle_filled(at(dr.x, dr.y), 3, premultiplied(194, 215, 230, 230));

  // The judges with their cards, then their table.
  static constexpr Color32 kJackets[3] = {Color32::rgb(60, 70, 110), Color32::rgb(120, 40, 50),
                                          Color32::rgb(40, 90, 70)};
  static constexpr Color32 kSkins[3] = {Color32::rgb(241, 200, 160), Color32::rgb(160, 110, 75),
                                        Color32::rgb(222, 172, 125)};
  const bool cards = st.phase > 5 && st.scores_given && now >= st.cards_up_time;
  for (int i = 0; i < 3; ++i) {
    const float xi = J + static_cast<float>(i - 1) * 38;
    p.rect_filled(at(xi - 9, M - 34 * g), at(xi + 9, M), 4, kJackets[i]);
    p.circle_filled(at(xi, M - 44 * g), 9 * g, kSkins[i]);
    p.circle_filled(at(xi - 3 * d, M - 45 * g), 1.4f * g, Color32::rgb(30, 30, 30));
    if (cards) {
      const float ci = M - 78 + 3 * std::sin(1.7f * static_cast<float>(i) + 7 * now);
      p.line_segment(at(xi + 7, M - 26), at(xi, ci + 14), {3, kJackets[i]});
      p.add(RectShape{at(xi - 16, ci - 12), at(xi + 16, ci + 12), 3, Color32::rgb(255, 255, 255), {1.5f, dark}});
      const float score = st.judges[static_cast<std::size_t>(i)];
      char text[16];
      // Scores are multiples of a half, so whole ones are shown without a decimal: 8 rather than
      // 8.0, but 7.5 in full.
      if (score == std::floor(score))
        std::snprintf(text, sizeof text, "%d", sat_cast<int>(score));
      else
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(score));
      p.text(at(xi, ci), TextAlign::CenterCenter, text, 14, Color32::rgb(30, 30, 40));
    }
  }
  p.rect_filled(at(J - 64, Y), at(J + 64, F), 3, Color32::rgb(120, 86, 56));
  p.rect_filled(at(J - 68, Y - 4), at(J + 68, Y + 2), 2, Color32::rgb(150, 110, 72));

  // The scoreboard.
  if (!st.finished && g > 0.6f) {
    const Dive& dive = kDives[st.current_dive()];
    const std::string line1 = "Dive " + std::to_string(std::min<uint32_t>(st.dive_number + 1, 5)) + " of 5: " + dive.name;
    std::string line2;
    if (cards)
      line2 = "Score " + one_decimal(st.mean_score()) + "   Total " + one_decimal(st.total);
    else
      line2 = "Total " + one_decimal(st.total - (st.phase == 6 && st.scores_given ? st.mean_score() : 0.0f));
    const float w = std::max(sp.text_width(line1, 13), sp.text_width(line2, 15)) + 24;
    const Vec2 c{J, F - 205 * g};
    p.rect_filled(at(c.x - w / 2, c.y - 25), at(c.x + w / 2, c.y + 25), 8, premultiplied(17, 25, 42, 215));
    p.text(at(c.x, c.y - 25 + 6), TextAlign::CenterTop, line1, 13, Color32::rgb(255, 255, 255));
    p.text(at(c.x, c.y - 25 + 25), TextAlign::CenterTop, line2, 15, Color32::rgb(255, 220, 90));
  }
}

}  // namespace zeppik::acts
