/*
 * Runs a timed, scored bike ride along the floors and window ledges of a row of displays, and
 * paints its ramps, bike and score. bmx_start builds a BmxState; bmx_drive then advances it by one
 * frame: step moves the rider and returns one Event, and handle turns that into a jump, points or
 * the finish. A jump stays in the state's flight until land_rider pays for it. bmx_tick must go on
 * being called after a finish or bmx_stop, because it clears the state once the ramps have faded.
 * Screen y grows downward, so a smaller y is higher.
 */
#include "src/acts/shows/bmx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mathx.h"
#include "src/figure/figure.h"

namespace zeppik::acts {

namespace ph = bmx_phase;

// The index is the trick's identity. launch_jump tests for 1, step for 2, and bmx_pose and
// paint_bmx_bike switch on 3 to 9, so reordering this table breaks them. Entry 0 doubles as the
// plain jump that goes with a label.
const BmxTrick kBmxTricks[10] = {{"Bunny hop!", 50},  {"Backflip!", 600},         {"360!", 400},
                                 {"Tailwhip!", 450},  {"Flying seat grab!", 400}, {"No-hander!", 250},
                                 {"Can-can!", 250},   {"X-up!", 150},             {"Tabletop!", 200},
                                 {"Barspin!", 300}};

namespace {

constexpr float kPi = 3.14159265f;
// Radius of the quarter pipes at both ends. Movement, pitch, landing and painting all use it, so
// the rider stays on the drawn curve.
constexpr float kPipe = 110;
// The lists hold indexes into kBmxTricks. The doubled 0 makes a plain hop twice as likely per draw
// as any other entry here.
const std::vector<uint8_t> kSmallTricks{0, 0, 7, 8, 5};
const std::vector<uint8_t> kBigTricks{1, 2, 4, 5, 3};
const std::vector<uint8_t> kPipeTricks{3, 4, 5, 6, 7, 9, 8};
const std::vector<uint8_t> kFunboxTricks{1, 2, 3, 4, 5, 6, 9, 8};

constexpr const char* kDropIn = "Drop in!";
constexpr const char* kMonitorDrop = "Monitor drop!";
constexpr const char* kWindowGap = "Window gap!";
constexpr const char* kMonitorGap = "Monitor gap!";
constexpr const char* kMegaHop = "Mega hop!";
// land_rider compares this label by address, not by text, so a fall that must not score has to
// carry this very constant.
constexpr const char* kWhoa = "Whoa!";

float smooth(float t) {
  t = clamp_safe(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// step only reports what happened and handle does the work, so a frame carries out at most one of
// these.
enum class Event : uint8_t {
  none, funbox_lip, obstacle_hop, manual_done, mega_hop, ledge_check, ledge_end, pipe_lip, back_on_flat,
  monitor_gap, monitor_drop, finish
};

struct Frame {
  Event event = Event::none;
  StepBoundary gap;
};

// With y pointing down, a positive angle turns clockwise on screen. A rider facing right is
// therefore nose-up at a negative pitch.
Vec2 turn(Vec2 v, float a) { return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)}; }

// The rider's facing is the character's.
float facing_of(const ShowHost& host) { return host.facing() < 0 ? -1.0f : 1.0f; }

// Starts a flight from the current position. The predicted duration and landing pitch only pace
// the rotation and the trick's pose; the real landing is found frame by frame in land_rider, since
// windows may move meanwhile.
void launch_jump(BmxState& st, ShowHost& host, uint8_t trick, uint8_t phase, const char* label, uint32_t points,
                 float vx, float vy) {
  const float f = facing_of(host);
  const BmxPrediction pr = bmx_predict(st, bmx_row_ledges(st, host), st.x, st.y, vx, vy);
  // Only trick 1 spins the whole bike. The sign follows the facing, so the nose goes up and back
  // whether the rider faces left or right.
  st.flight = BmxFlight{label, vx, vy, 0, pr.duration, st.pitch, pr.landing_pitch, trick == 1 ? -2 * kPi * f : 0.0f,
                        f,     points, trick};
  st.phase = phase;
  // Clearing the wheelie, its window and the manual flag here means a manual cut short by a jump
  // is not paid.
  st.wheelie = 0;
  st.wheelie_from = st.wheelie_until = 0;
  st.manual = false;
  st.last_trick = trick;
  if (trick != 0) host.play_effect("Pop", 0.25f);
}

// Solves for the launch speed that reaches the target while passing `apex` above the higher of
// start and target. For a target 200 above the rider and an apex of 90, the rise is 290: u is
// sqrt(290 * 3600), about 1022, giving 0.57 s up and 0.32 s down, and vx is the distance divided
// by 0.88 s.
void jump_to_target(BmxState& st, ShowHost& host, uint8_t trick, const char* label, uint32_t points, Vec2 target,
                    float apex) {
  const float apex_y = std::min(st.y, target.y) - apex;
  const float u = std::sqrt(std::max((st.y - apex_y) * 3600, 0.0f));
  const float time = std::sqrt(std::max((target.y - apex_y) * 2 / 1800, 0.0f)) + u / 1800;
  const float vx = time > 0 ? (target.x - st.x) / time : 0;
  launch_jump(st, host, trick, ph::airborne, label, points, vx, -u);
}

// Chooses what to try on the next run over the flat; called at the start and each time the rider
// rolls back out of a pipe. A hop is planned only if some ledge lies ahead at any distance and the
// show's time is not up.
void plan_next_move(BmxState& st, ShowHost& host) {
  if (!st.running()) return;
  const float r1 = draw(host), r2 = draw(host);
  const float now = host.now();
  const auto ledge = bmx_find_mega_hop_ledge(st, bmx_row_ledges(st, host), facing_of(host), INFINITY);
  st.mega_planned = ledge && now < st.end_time && r1 < 0.7f;
  // The window lasts 0.6 s. wheelie_step needs 0.3 s to lift the wheel to the 0.9 that bmx_drive
  // counts as a manual, so there is time to earn it.
  if (!st.mega_planned && r2 < 0.4f) {
    st.wheelie_from = now + 0.05f;
    st.wheelie_until = now + 0.65f;
  }
}

// Turns a floor position inside a pipe into an angle on its arc, 0 at the foot and a quarter turn
// at the lip. 55 into the pipe gives asin(55 / 110), or 30 degrees. The caller must have checked
// that x is in a pipe.
void enter_pipe(BmxState& st, float x, float f) {
  const bool right = x > st.course_right - kPipe;
  const float d = right ? x - (st.course_right - kPipe) : (st.course_left + kPipe) - x;
  st.pipe_side = right ? 1.0f : -1.0f;
  st.pipe_angle = std::asin(std::min(d, kPipe) / kPipe);
  // Facing the wall means riding up. After a jump from the lip the rider has already turned round,
  // so the same test sends him down.
  st.going_up = st.pipe_side == f;
  st.phase = ph::pipe;
}

// Ends a flight when the fall of this frame crossed a ledge or reached the ground. step calls it
// only while the rider is falling, so he can pass up through a ledge from below.
void land_rider(BmxState& st, ShowHost& host, float previous_y) {
  if (st.phase != ph::airborne && st.phase != ph::above_lip) return;
  const std::vector<FreeLedge> ledges = bmx_row_ledges(st, host);
  const FreeLedge* hit = nullptr;
  // The ledge must lie between the previous and the new height, with 1 of slack. Testing the new
  // height alone would snap the rider up to ledges he was already below.
  for (const FreeLedge& l : ledges)
    if (st.y >= l.top && l.top + 1 >= previous_y && l.left <= st.x && st.x <= l.right) {
      hit = &l;
      break;
    }
  const float ground = bmx_floor_at(st, st.x) - bmx_terrain_height(st, st.x);
  if (!hit && ground > st.y) return;
  const float now = host.now();
  const float f = facing_of(host);
  st.last_landing = now;
  const BmxFlight flight = st.flight;
  if (hit) {
    st.y = hit->top;
    st.pitch = 0;
    st.on_ledge = true;
    st.ledge = *hit;
    st.phase = ph::rolling;
    // A wide ledge leaves room for a one-second wheelie, which starts a moment after the landing.
    if (hit->right - hit->left > 300) {
      st.wheelie_from = now + 0.35f;
      st.wheelie_until = now + 1.35f;
    }
  } else {
    st.y = ground;
    st.pitch = bmx_surface_pitch(st, st.x);
    if (st.x > st.course_right - kPipe || st.x < st.course_left + kPipe) {
      enter_pipe(st, st.x, f);
    } else {
      st.on_ledge = false;
      st.phase = ph::rolling;
    }
  }
  // Trick and label points add up: a window gap (150) with trick 7 (150) pays 300. A labelled jump
  // without a trick still gets the 50 of entry 0.
  if (flight.label != kWhoa) {
    const uint32_t points = kBmxTricks[flight.trick].points + flight.label_points;
    st.score += points;
    st.popups.push_back({bmx_landing_text(flight.label, flight.trick), st.x, st.y - 190, points, now});
  }
  host.play_effect("Tink", 0.08f);
}

// Ends the ride but leaves the state running, so the stage can fade until bmx_tick clears it.
void finish_bmx_show(BmxState& st, ShowHost& host) {
  if (!st.running()) return;
  st.stopping = true;
  st.stop_time = host.now();
  host.set_motion(motion::idle);
  settle_on_floor(host);
  // The old best has to be read before it is overwritten, because bmx_finish_line compares the
  // score with it.
  const uint32_t best = host.best_score("bmx_best");
  host.set_best_score("bmx_best", std::max(best, st.score));
  host.say_line(bmx_finish_line(st.score, best));
  host.start_motion_activity(3, 0);
}

// Carries out the ride's event; false after the finish.
bool handle(BmxState& st, ShowHost& host, const Frame& fr) {
  const float f = facing_of(host);
  switch (fr.event) {
    case Event::none: break;
    case Event::funbox_lip:
      launch_jump(st, host, bmx_pick_trick(st, host, kFunboxTricks), ph::airborne, nullptr, 0, 0.95f * f * st.speed,
                  -880);
      break;
    case Event::obstacle_hop:
      launch_jump(st, host, bmx_pick_trick(st, host, kSmallTricks), ph::airborne, nullptr, 0, f * st.speed, -620);
      break;
    case Event::manual_done:
      st.score += 100;
      st.popups.push_back({"Manual!", st.x, st.y - 190, 100, host.now()});
      break;
    case Event::mega_hop:
      // The event returns on each frame while the hop is planned, and this search fails until the
      // ledge is within 380. The plan is dropped only once the jump starts.
      if (auto t = bmx_find_mega_hop_ledge(st, bmx_row_ledges(st, host), f, 380)) {
        st.mega_planned = false;
        jump_to_target(st, host, 0, kMegaHop, 300, *t, 90);
      }
      break;
    case Event::ledge_check: {
      // Looks the ledge up again on each frame, so the rider follows a window that moves. A top
      // that shifted by less than 40 still counts as the same ledge; otherwise he falls from where
      // he is, keeping his speed.
      for (const FreeLedge& l : bmx_row_ledges(st, host))
        if (l.left <= st.x && st.x <= l.right && std::abs(l.top - st.ledge.top) < 40) {
          st.on_ledge = true;
          st.ledge = l;
          st.phase = ph::rolling;
          st.y = l.top;
          return true;
        }
      // The window went: the rider falls.
      st.flight = BmxFlight{kWhoa, f * st.speed, 0, 0, 1.0f, 0, 0, 0, f, 0, 0};
      st.phase = ph::airborne;
      break;
    }
    case Event::ledge_end:
      // A window within reach comes first. Otherwise the rider drops to the floor, and only a drop
      // of more than 300 leaves time for a big trick.
      if (auto t = bmx_find_window_gap_ledge(st, bmx_row_ledges(st, host), f)) {
        jump_to_target(st, host, bmx_pick_trick(st, host, kSmallTricks), kWindowGap, 150, *t, 70);
      } else {
        const float drop = bmx_floor_at(st, st.x) - st.ledge.top;
        const uint8_t trick = drop > 300 ? bmx_pick_trick(st, host, kBigTricks) : 0;
        launch_jump(st, host, trick, ph::airborne, kDropIn, 100, f * st.speed, -250);
      }
      break;
    case Event::pipe_lip: {
      // The height is drawn first and turned into a speed: under a gravity of 1800, sqrt(3600 * h)
      // rises exactly h. For h = 140 that is about 710. With no sideways speed the rider comes
      // down on the lip he left.
      const float h = 140 + 100 * draw(host);
      launch_jump(st, host, bmx_pick_trick(st, host, kPipeTricks), ph::above_lip, nullptr, 0, 0,
                  -std::sqrt(3600 * h));
      break;
    }
    case Event::back_on_flat: plan_next_move(st, host); break;
    case Event::monitor_gap:
      // Aims 120 beyond the seam, on the higher floor, so that the rider lands well clear of the
      // step.
      jump_to_target(st, host, bmx_pick_trick(st, host, kSmallTricks), kMonitorGap, 200,
                     {fr.gap.x + 120 * f, fr.gap.far_height}, 60);
      break;
    case Event::monitor_drop: {
      const float drop = bmx_floor_at(st, st.x + 30 * f) - st.y;
      launch_jump(st, host, bmx_pick_trick(st, host, drop > 300 ? kBigTricks : kSmallTricks), ph::airborne,
                  kMonitorDrop, 150, f * st.speed, -250);
      break;
    }
    // False keeps bmx_drive from placing the box again after finish_bmx_show has settled the
    // character on the floor.
    case Event::finish: finish_bmx_show(st, host); return false;
  }
  return true;
}

// Rises from 0 to 1 in a third of a second and falls back in a quarter. The clamp makes it reach
// exactly 0, which bmx_drive tests for.
float wheelie_step(float w, bool rising, float dt) { return clamp_safe(w + (rising ? 3 * dt : -4 * dt), 0.0f, 1.0f); }

// Moves the rider by one frame according to his phase and returns what happened. It changes
// position, pitch and wheelie, and some phases, but leaves launches and most of the scoring to
// handle.
Frame step(BmxState& st, ShowHost& host, float dt, float elapsed) {
  Frame fr;
  const float now = host.now();
  const float f = facing_of(host);
  const bool window_open = st.wheelie_from <= now && now < st.wheelie_until;
  switch (st.phase) {
    case ph::airborne:
    case ph::above_lip: {
      BmxFlight& fl = st.flight;
      const float previous_y = st.y, previous_vy = fl.vy;
      // Speed is updated before position, in the same order as in bmx_predict, so the prediction
      // stays close to the real flight.
      fl.vy += 1800 * dt;
      fl.time += dt;
      st.x = clamp_safe(st.x + fl.vx * dt, st.course_left, st.course_right);
      st.y += fl.vy * dt;
      const float p = clamp_safe(fl.time / std::max(fl.duration, 1e-6f), 0.0f, 1.0f);
      const float s = p * p * (3 - 2 * p);
      st.pitch = fl.launch_pitch + (fl.landing_pitch - fl.launch_pitch) * s + fl.spin * s;
      // At the top of a lip jump the rider turns round for good. This must come before land_rider,
      // whose enter_pipe reads the facing to choose between up and down.
      if (st.phase == ph::above_lip && previous_vy < 0 && fl.vy >= 0)
        host.set_facing(-f);
      else if (fl.trick == 2)
        host.set_facing(p >= 0.25f && p < 0.75f ? -fl.facing : fl.facing);
      if (fl.vy > 0) land_rider(st, host, previous_y);
      break;
    }
    case ph::rolling:
      if (st.on_ledge) {
        st.x += f * st.speed * dt;
        st.y = st.ledge.top;
        st.pitch = 0;
        // Distance left to the ledge's end in the riding direction. The wheel comes down within
        // the last 80, and under 22 the rider leaves the ledge.
        const float ahead = f * ((f > 0 ? st.ledge.right : st.ledge.left) - st.x);
        st.wheelie = wheelie_step(st.wheelie, window_open && ahead > 80, dt);
        fr.event = ahead < 22 ? Event::ledge_end : Event::ledge_check;
      } else {
        // Ramps grow during the first 0.9 s. This is the same easing paint_bmx_stage uses, so a
        // rider standing on a growing ramp rises with it.
        const float g = smooth(elapsed / 0.9f);
        const float slope = g * (bmx_terrain_height(st, st.x + 0.5f) - bmx_terrain_height(st, st.x - 0.5f));
        // Speed is measured along the surface, so its horizontal share shrinks on a slope. A
        // funbox side rises 45 over 100, and the rider advances there at about 0.91 of his speed.
        const float nx = clamp_safe(st.x + f * st.speed * dt / std::sqrt(1 + slope * slope), st.course_left,
                                    st.course_right);
        // The floor ahead is lower. Height is kept at the upper floor, so that the drop launched
        // by handle starts from there and not from the bottom.
        if (bmx_floor_at(st, nx) > bmx_floor_at(st, st.x) + 2) {
          st.y = bmx_floor_at(st, st.x);
          fr.event = Event::monitor_drop;
        } else {
          st.y = bmx_floor_at(st, nx) - g * bmx_terrain_height(st, nx);
        }
        st.pitch = -std::atan(slope);
        st.wheelie = wheelie_step(st.wheelie, window_open && bmx_clear_of_ramps(st, nx), dt);
        if (fr.event == Event::none) {
          // A step up to a higher floor takes precedence over all the moves below, since rolling
          // on would lift the rider onto it in a single frame.
          const auto gap = bmx_monitor_gap_ahead(st, nx, f);
          bool done = false;
          if (gap) {
            if (elapsed > 1.3f) {
              fr.event = Event::monitor_gap;
              fr.gap = *gap;
            }
            done = true;
          }
          if (!done && elapsed > 1.3f) {
            const float lip = bmx_nearest_funbox(st, nx) - 40 * f;
            const BmxObstacle* ob = nullptr;
            // Tests for crossing the mark 110 before the obstacle, so the hop fires once. At full
            // speed a hop lasts 2 * 620 / 1800, about 0.69 s, and covers 220, so on level floor it
            // comes down 110 beyond the obstacle.
            for (const BmxObstacle& o : st.obstacles)
              if ((o.x - st.x) * f > 110 && (o.x - nx) * f <= 110) {
                ob = &o;
                break;
              }
            // Tells whether braking may begin here once time is up. From 320, slowing by 500 per
            // second takes about 102 of distance, so a start 230 from the course's end still stops
            // short of the 110-wide pipe.
            auto quiet_spot = [&] {
              if (!(now > st.end_time) || !bmx_clear_of_ramps(st, nx)) return false;
              if (nx < st.course_left + 230 || nx > st.course_right - 230) return false;
              for (const BmxObstacle& o : st.obstacles)
                if (std::abs(o.x - nx) <= 130) return false;
              for (std::size_t i = 0; i + 1 < st.spans.size(); ++i)
                if (std::abs(st.spans[i].right - nx) <= 220) return false;
              return true;
            };
            // The order matters. A planned hop is tested before the quiet spot, so the show does
            // not brake on the flat until the hop is made or a later pipe exit replans. After the
            // end time, funboxes are rolled over instead of jumped.
            if (nx > st.course_right - kPipe || nx < st.course_left + kPipe)
              enter_pipe(st, nx, f);
            else if ((st.x - lip) * f < 0 && 0 <= (nx - lip) * f && now < st.end_time)
              fr.event = Event::funbox_lip;
            else if (ob)
              fr.event = Event::obstacle_hop;
            else if (st.mega_planned && bmx_clear_of_ramps(st, nx))
              fr.event = Event::mega_hop;
            else if (quiet_spot())
              st.phase = ph::braking;
          }
        }
        // Stored last, because the crossing tests above need both the old x and nx.
        st.x = nx;
      }
      break;
    case ph::pipe: {
      const float edge = st.pipe_side > 0 ? st.course_right : st.course_left;
      const Vec2 c{edge - st.pipe_side * kPipe, bmx_floor_at(st, edge) - kPipe};
      // Arc speed divided by radius gives the angle per second. The floor of 150 keeps a slow
      // rider from getting stuck on the curve; at 320 the quarter turn takes about 0.54 s.
      const float da = dt * std::max(st.speed, 150.0f) / kPipe;
      st.pipe_angle = clamp_safe(st.pipe_angle + (st.going_up ? da : -da), 0.0f, kPi / 2);
      if (st.going_up && st.pipe_angle >= kPi / 2) fr.event = Event::pipe_lip;
      if (!st.going_up && st.pipe_angle <= 0) {
        st.on_ledge = false;
        st.phase = ph::rolling;
        fr.event = Event::back_on_flat;
      }
      st.x = c.x + st.pipe_side * kPipe * std::sin(st.pipe_angle);
      st.y = c.y + kPipe * std::cos(st.pipe_angle);
      st.pitch = -st.pipe_side * st.pipe_angle;
      st.wheelie = 0;
      break;
    }
    // Braking: bmx_drive lowers the speed to exactly 0, so the equality test is reliable and fires
    // the finish.
    default:
      st.x += f * st.speed * dt;
      st.pitch = 0;
      st.wheelie = std::max(st.wheelie - 4 * dt, 0.0f);
      if (st.speed == 0) fr.event = Event::finish;
      break;
  }
  return fr;
}

}  // namespace

// ---- the course ----

std::vector<BmxObstacle> bmx_obstacles(const std::vector<CourseFloor>& spans, const std::vector<float>& funboxes,
                                       float course_left, float course_right) {
  std::vector<BmxObstacle> out;
  for (std::size_t i = 0; i < spans.size() && i < funboxes.size(); ++i) {
    const float lo = i == 0 ? course_left + 110 : spans[i].left + 220;
    const float hi = i + 1 == spans.size() ? course_right - 110 : spans[i].right - 220;
    const float c = funboxes[i];
    if ((c - 140) - lo > 380) out.push_back({0, (lo + c - 140) / 2});
    if (hi - (c + 140) > 380) out.push_back({1, (c + 140 + hi) / 2});
  }
  return out;
}

// Floor of the span nearest to x, so gaps and points beyond the ends still get a height. At a seam
// shared by two spans the earlier one wins, and without spans the result is 0.
float bmx_floor_at(const BmxState& st, float x) {
  if (st.spans.empty()) return 0;
  const CourseFloor* best = &st.spans.front();
  float best_d = INFINITY;
  for (const CourseFloor& s : st.spans) {
    const float d = std::max({s.left - x, x - s.right, 0.0f});
    if (d < best_d) best_d = d, best = &s;
  }
  return best->floor;
}

float bmx_nearest_funbox(const BmxState& st, float x) {
  // Without funboxes the answer is a point far away, so callers comparing distances see no ramp
  // nearby and need no special case.
  float best = x + 10000;
  for (float c : st.funboxes)
    if (std::abs(c - x) < std::abs(best - x)) best = c;
  return best;
}

// Height of the ramp surface above the floor. A pipe gives 110 - sqrt(110² - d²), so 55 into it
// the surface is 14.7 high. A funbox is 45 high within 40 of its centre and falls evenly to 0 at
// 140; at 90 it is 22.5.
float bmx_terrain_height(const BmxState& st, float x) {
  auto pipe = [](float d) { return kPipe - std::sqrt(kPipe * kPipe - std::min(d, kPipe) * std::min(d, kPipe)); };
  if (x > st.course_right - kPipe) return pipe(x - (st.course_right - kPipe));
  if (x < st.course_left + kPipe) return pipe((st.course_left + kPipe) - x);
  if (st.funboxes.empty()) return 0;
  const float e = std::abs(x - bmx_nearest_funbox(st, x));
  return e < 40 ? 45 : 45 * std::max(0.0f, 1 - (e - 40) / 100);
}

// Pitch of a bike resting on the surface. Pipes use the arc's angle directly, matching enter_pipe,
// because a height difference would fail near the vertical lip.
float bmx_surface_pitch(const BmxState& st, float x) {
  if (x > st.course_right - kPipe) return -std::asin(std::min(x - (st.course_right - kPipe), kPipe) / kPipe);
  if (x < st.course_left + kPipe) return std::asin(std::min((st.course_left + kPipe) - x, kPipe) / kPipe);
  return -std::atan(bmx_terrain_height(st, x + 0.5f) - bmx_terrain_height(st, x - 0.5f));
}

bool bmx_clear_of_ramps(const BmxState& st, float x) {
  return x > st.course_left + kPipe && x < st.course_right - kPipe && std::abs(bmx_nearest_funbox(st, x) - x) > 140;
}

// Finds the next seam within 150 whose far floor is more than 2 higher than the one here. Steps
// down are left to the monitor_drop test in step.
std::optional<StepBoundary> bmx_monitor_gap_ahead(const BmxState& st, float x, float dir) {
  std::vector<StepBoundary> seams;
  for (std::size_t i = 0; i + 1 < st.spans.size(); ++i)
    seams.push_back({st.spans[i].right, dir > 0 ? st.spans[i + 1].floor : st.spans[i].floor});
  const auto seam = bmx_next_step(seams, x, dir);
  if (!seam || !((seam->x - x) * dir < 150) || !(seam->far_height < bmx_floor_at(st, x) - 2)) return std::nullopt;
  return seam;
}

// ---- jumps ----

BmxPrediction bmx_predict(const BmxState& st, const std::vector<FreeLedge>& ledges, float x, float y, float vx,
                          float vy) {
  constexpr float dt = 1.0f / 240;
  for (int n = 1; n <= 960; ++n) {
    vy += 1800 * dt;
    x = clamp_safe(x + vx * dt, st.course_left, st.course_right);
    const float time = static_cast<float>(n) * dt;
    const float ny = y + vy * dt;
    if (vy > 0) {
      for (const FreeLedge& l : ledges)
        if (ny >= l.top && y <= l.top + 1 && l.left <= x && x <= l.right) return {time, 0};
      if (ny >= bmx_floor_at(st, x) - bmx_terrain_height(st, x)) return {time, bmx_surface_pitch(st, x)};
    }
    y = ny;
  }
  return {4, bmx_surface_pitch(st, x)};
}

// Joins label and trick into one shout: "Window gap!" with trick 7 becomes "Window gap X-up!". A
// null label gives the trick's name alone, and trick 0 gives the label alone.
std::string bmx_landing_text(const char* label, uint8_t trick) {
  const char* name = kBmxTricks[trick].name;
  if (!label) return name;
  if (trick == 0) return label;
  std::string l = label;
  if (!l.empty() && l.back() == '!') l.pop_back();
  return l + " " + name;
}

// Draws up to four times to avoid repeating the last trick, then falls back on the first entry.
// Trick 0 may repeat. The list must not be empty, as its size is the divisor; the remainder also
// keeps a draw of exactly 1 in range.
uint8_t bmx_pick_trick(const BmxState& st, ShowHost& host, const std::vector<uint8_t>& list) {
  const uint8_t last = st.running() ? st.last_trick : 0;
  const std::size_t n = list.size();
  for (int k = 0; k < 4; ++k) {
    const std::size_t i = static_cast<std::size_t>(sat_cast<uint32_t>(std::floor(draw(host) * static_cast<float>(n)))) % n;
    if (list[i] != last || list[i] == 0) return list[i];
  }
  return list.front();
}

// Finds the nearest ledge ahead that can be reached from the floor. The landing point is 60 inside
// the near edge, must be more than 150 and at most `longest` away, and must lie more than 60 above
// the floor.
std::optional<Vec2> bmx_find_mega_hop_ledge(const BmxState& st, const std::vector<FreeLedge>& ledges, float f,
                                            float longest) {
  std::optional<Vec2> best;
  float best_d = 0;
  for (const FreeLedge& l : ledges) {
    const float e = (f > 0 ? l.left : l.right) + 60 * f;
    if (e < st.course_left + 140 || e > st.course_right - 140) continue;
    const float d = (e - st.x) * f;
    if (!(d > 150 && d <= longest) || !(bmx_floor_at(st, e) - l.top > 60)) continue;
    if (!best || d < best_d) best = Vec2{e, l.top}, best_d = d;
  }
  return best;
}

// Picks the ledge with the nearest edge for a jump from the current one. The landing point, 50
// inside that edge, has to lie on the ledge, which rules out narrow windows.
std::optional<Vec2> bmx_find_window_gap_ledge(const BmxState& st, const std::vector<FreeLedge>& ledges, float f) {
  std::optional<Vec2> best;
  float best_u = 0;
  const FreeLedge& cur = st.ledge;
  for (const FreeLedge& l : ledges) {
    // Skips the ledge being ridden. It is recognised by position, because the list is rebuilt from
    // the current windows on each call.
    if (std::abs(l.top - cur.top) < 3 && std::abs(l.left - cur.left) < 3) continue;
    if (cur.top - l.top > 300) continue;
    const float n = f > 0 ? l.left : l.right;
    const float u = (n - st.x) * f;
    const float h = n + 50 * f;
    if (!(u > -20 && u <= 420) || !((h - st.x) * f > 40) || !(l.left <= h && h <= l.right)) continue;
    if (!best || u < best_u) best = Vec2{h, l.top}, best_u = u;
  }
  return best;
}

std::vector<FreeLedge> bmx_row_ledges(const BmxState& st, const ShowHost& host) {
  std::vector<FreeLedge> out;
  const auto& displays = host.displays();
  for (std::size_t i : st.row) {
    // The row was stored at the start, and a display may have gone since.
    if (i >= displays.size()) continue;
    for (const FreeLedge& l : free_ledges(host.windows(), displays[i])) out.push_back(l);
  }
  return out;
}

std::string bmx_finish_line(uint32_t score, uint32_t best_before) {
  const std::string s = std::to_string(score);
  if (best_before != 0 && score > best_before) return "Thank you, thank you! " + s + " points, a new personal best!";
  return "Thank you, thank you! " + s + " points. What a show!";
}

// ---- the show ----

bool bmx_start(BmxState& st, ShowHost& host) {
  if (st.running() || !show_may_start(host)) return false;
  const auto& displays = host.displays();
  const std::size_t di = host.current_display();
  if (di >= displays.size()) return false;
  const std::vector<std::size_t> row = screen_row(displays, di);
  BmxState s;
  s.idle = false;
  s.row = row;
  s.spans = bmx_course_floors(displays, row);
  if (s.spans.empty()) return false;
  // The 18 left free at each end is the width of the deck that paint_bmx_stage draws behind the
  // pipe's lip.
  s.course_left = s.spans.front().left + 18;
  s.course_right = s.spans.back().right - 18;
  // The start's place on the floor needs 300 points between the quarter pipes' outer thirds.
  if (s.course_right - s.course_left < 300) return false;
  for (const CourseFloor& f : s.spans) s.funboxes.push_back((f.left + f.right) / 2);
  s.obstacles = bmx_obstacles(s.spans, s.funboxes, s.course_left, s.course_right);
  host.stop_current_act();
  host.release_lifted_window();
  const float c = host.box().x + 75;
  // A character sitting on a window starts the ride on that ledge. It has to be read before the
  // host's own ledge is cleared below.
  if (const auto l = host.window_ledge()) {
    s.on_ledge = true;
    s.ledge = {l->left, l->right, l->top};
    s.x = c;
    s.y = l->top;
  } else {
    s.x = clamp_safe(c, s.course_left + 150, s.course_right - 150);
    s.y = bmx_floor_at(s, s.x);
  }
  host.clear_window_ledge();
  s.start_time = host.now();
  s.end_time = s.start_time + 50;
  // Must come before plan_next_move, which does nothing unless st is running.
  st = std::move(s);
  host.set_motion(motion::performing, kBmxAct);
  plan_next_move(st, host);
  host.say_line("Ladies and gentlemen... the BMX show! Ramps up!");
  return true;
}

// Advances the ride by one frame: speed first, then movement, then the event, and last the
// character's box, so the picture shows the result of the whole frame.
void bmx_drive(BmxState& st, ShowHost& host, float dt) {
  if (!st.running() || st.stopping) {
    host.set_motion(motion::idle);
    return;
  }
  const float now = host.now();
  const float elapsed = now - st.start_time;
  // The rider waits 1.3 s, by which time the ramps have fully grown, and then reaches 320 in 0.8
  // s.
  const float target = elapsed > 1.3f && st.phase != ph::braking ? 320.0f : 0.0f;
  st.speed = st.speed < target ? std::min(st.speed + 400 * dt, target) : std::max(st.speed - 500 * dt, target);
  if (st.phase == ph::rolling || st.phase == ph::pipe || st.phase == ph::braking) {
    st.crank += st.speed / 55 * dt;
    // Distance divided by the wheel's radius of 17, so the wheels turn without slipping.
    st.wheel += st.speed / 17 * dt;
  }
  Frame fr = step(st, host, dt, elapsed);
  // A manual counts once the wheel has been above 0.9 and is paid when it is fully down. It waits
  // for a frame without another event, which it would otherwise replace.
  if (st.wheelie > 0.9f) {
    st.manual = true;
  } else if (st.wheelie == 0 && st.manual && fr.event == Event::none) {
    st.manual = false;
    fr.event = Event::manual_done;
  }
  if (!handle(st, host, fr)) return;
  const float f = facing_of(host);
  st.tilt = st.pitch - 0.45f * f * st.wheelie;
  // Finds the rear wheel's contact point from the surface pitch, then steps from there to the
  // figure's pivot using the full tilt. A wheelie thus turns about the rear wheel, which stays on
  // the ground. On the flat the box ends up at x - 75, y - 165.
  const Vec2 p = Vec2{st.x, st.y} + turn({-27 * f, 0}, st.pitch) + turn({27 * f, -65}, st.tilt);
  host.place_box(p - Vec2{75, 100});
  host.update_current_screen();
}

void bmx_tick(BmxState& st, ShowHost& host) {
  if (!st.running()) return;
  const float now = host.now();
  std::erase_if(st.popups, [now](const ScorePopup& p) { return now - p.birth >= 1.6f; });
  // Matches the 0.9 s fade in paint_bmx_stage; clearing earlier would make the ramps vanish
  // halfway.
  if (st.stopping && now - st.stop_time > 0.9f) st = BmxState{};
}

void bmx_stop(BmxState& st, ShowHost& host) {
  if (!st.running()) return;
  // A show that is already ending keeps its stop time, so the fade does not start over.
  if (!st.stopping) {
    st.stopping = true;
    st.stop_time = host.now();
  }
  // The character is dropped only if it still performs this act; otherwise something else is
  // moving it. The box is first raised to the ground line if it lies below.
  if (performs(host, kBmxAct)) {
    const Vec2 box = host.box();
    host.place_box({box.x, std::min(box.y, host.ground_y())});
    host.set_motion(motion::falling);
  }
}

float bmx_tilt(const BmxState& st) { return st.running() ? st.tilt : 0; }

// ---- the rider and the bike ----

namespace {

struct TrickProgress {
  uint8_t trick = 0;
  float w = 0, sp = 0;
};

// Progress of the trick in flight. w goes from 0 to 1 and back, so a pose is undone by the
// predicted landing; sp runs from 0 to 1 with the easing step uses for pitch, for full turns.
TrickProgress progress(const BmxState& st) {
  if (st.phase != ph::airborne && st.phase != ph::above_lip) return {};
  const float p = clamp_safe(st.flight.time / std::max(st.flight.duration, 1e-6f), 0.0f, 1.0f);
  return {st.flight.trick, std::sin(kPi * p), p * p * (3 - 2 * p)};
}

void blend(float& v, float target, float k) { v += k * (target - v); }

}  // namespace

figure::Pose bmx_pose(const BmxState& st, float now) {
  if (!st.running()) return figure::neutral_pose;
  const TrickProgress tp = progress(st);
  const float w = tp.w;
  // The body sinks by 7 on landing and recovers within 0.3 s.
  const float a_dip = clamp_safe(1 - (now - st.last_landing) / 0.3f, 0.0f, 1.0f);
  figure::Pose p = figure::neutral_pose;
  float h = 112 + 7 * a_dip, e = -6, n = 0.5f;
  if (tp.trick == 4) h -= 10 * w, e = 10 * w - 6, n = 0.5f + 0.75f * w;
  if (tp.trick == 8) n += 0.25f * w;
  p.hip_y = h;
  p.body_x = e;
  p.lean = n;
  p.head_pitch = 0;
  p.chest = 2;
  p.hand1_shape = p.hand2_shape = 1;
  // Bends a leg so that the foot meets its pedal. Both halves are 28 long, so half the knee's bend
  // is acos(reach / 56). Capping the reach at 55.5 keeps acos defined. It uses h and e, so it must
  // follow the changes made to them above.
  auto leg = [&](float a, float& hip, float& knee) {
    const float dx = 9 * std::cos(a) - 7 - e, dy = 147 + 9 * std::sin(a) - h;
    const float c = std::min(std::sqrt(dx * dx + dy * dy), 55.5f) / 56;
    hip = std::atan2(dx, dy) + std::acos(c);
    knee = 2 * std::acos(c);
  };
  leg(st.crank, p.leg1_hip, p.leg1_knee);
  leg(st.crank + kPi, p.leg2_hip, p.leg2_knee);
  const Vec2 shoulder{e + 2 + 44 * std::sin(kPi - n), h + 44 * std::cos(kPi - n)};
  const Vec2 target = tp.trick == 7 ? Vec2{(1 - w) * 9 + 6, 107} : Vec2{15, 108};
  const float dx = target.x - shoulder.x, dy = target.y - shoulder.y;
  const float d = clamp_safe(std::sqrt(dx * dx + dy * dy), 3.0f, 41.5f);
  // The same idea for an arm of 22 and 20: 84 is 22² - 20², and 44 and 40 are the doubled lengths.
  // The reach is kept between 3 and 41.5, inside what such an arm can span.
  const float beta = std::acos(clamp_safe((d * d + 84) / (44 * d), -1.0f, 1.0f));
  const float alpha = std::acos(clamp_safe((d * d - 84) / (40 * d), -1.0f, 1.0f));
  p.arm1_shoulder = p.arm2_shoulder = std::atan2(dx, dy) - beta;
  p.arm1_elbow = p.arm2_elbow = alpha + beta;
  switch (tp.trick) {
    case 3:
      blend(p.leg1_hip, 1.2f, w), blend(p.leg1_knee, 1.9f, w), blend(p.leg2_hip, 1.0f, w), blend(p.leg2_knee, 1.9f, w);
      break;
    case 4:
      blend(p.leg1_hip, -1.25f, w), blend(p.leg1_knee, 0.15f, w), blend(p.leg2_hip, -1.4f, w),
          blend(p.leg2_knee, 0.1f, w);
      break;
    case 6: blend(p.leg1_hip, 1.5f, w), blend(p.leg1_knee, 0.1f, w); break;
    case 5:
    case 9: {
      // Trick 9 lets go of the bar only while w is above 0.5, which is from one sixth to five
      // sixths of the flight.
      const float k = tp.trick == 5 ? w : std::max(0.0f, 2 * (w - 0.5f));
      blend(p.arm1_shoulder, 2.7f, k), blend(p.arm1_elbow, 0.2f, k), blend(p.arm2_shoulder, 2.3f, k),
          blend(p.arm2_elbow, 0.3f, k);
      break;
    }
    default: break;
  }
  return p;
}

void paint_bmx_bike(const BmxState& st, Painter& p, Vec2 box, float facing) {
  if (!st.running() || st.stopping) return;
  const float f = facing < 0 ? -1.0f : 1.0f;
  const TrickProgress tp = progress(st);
  // A turn about an upright axis is seen from the side as a change of width, so its cosine serves
  // as the scale: a full turn of the frame for trick 3, and of the bar for trick 9. Trick 7 turns
  // the bar half round and back.
  const float k = tp.trick == 3 ? std::cos(2 * kPi * tp.sp) : 1.0f;
  const float theta = tp.trick == 8 ? -0.7f * f * tp.w : 0.0f;
  const float j = tp.trick == 9 ? std::cos(2 * kPi * tp.sp) : tp.trick == 7 ? std::cos(kPi * tp.w) : 1.0f;
  const float cx = box.x + 75, by = box.y;
  const Vec2 bike_pivot{cx, by + 140}, figure_pivot{cx, by + 100};
  // The three transforms nest: tilt turns the whole bike with the figure, front adds the lean of
  // trick 8, and frame also narrows the rear part about the steering axis. Fork, bar and front
  // wheel use front, so they stay put while the frame whips round.
  auto tilt = [&](Vec2 q) { return figure_pivot + turn(q - figure_pivot, st.tilt); };
  auto front = [&](Vec2 q) { return tilt(bike_pivot + turn(q - bike_pivot, theta)); };
  auto frame = [&](Vec2 q) {
    const float axis = cx + 18 * f;
    return front({axis + (q.x - axis) * k, q.y});
  };
  auto pt = [&](float x, float y) { return Vec2{cx + x * f, by + y}; };
  const Color32 red = Color32::rgb(230, 60, 70), dark = Color32::rgb(40, 40, 45), steel = Color32::rgb(170, 175, 185);
  auto wheel = [&](Vec2 c, const std::function<Vec2(Vec2)>& t, float q) {
    for (auto [r, width, col] : {std::tuple{15.5f, 3.5f, dark}, std::tuple{13.0f, 1.0f, steel}}) {
      std::vector<Vec2> ring;
      for (int i = 0; i < 20; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 20;
        ring.push_back(t(c + Vec2{r * std::cos(a), r * std::sin(a)}));
      }
      p.add(PathShape{std::move(ring), true, {}, {width, col}});
    }
    for (float off : {0.0f, kPi / 3, 2 * kPi / 3}) {
      const float al = f * st.wheel + off;
      const Vec2 s{13 * q * std::cos(al), 13 * std::sin(al)};
      p.line_segment(t(c - s), t(c + s), {0.8f, steel});
    }
    p.circle_filled(t(c), 2, steel);
  };
  auto seg = [&](const std::function<Vec2(Vec2)>& t, Vec2 a, Vec2 b, float width, Color32 col) {
    p.line_segment(t(a), t(b), {width, col});
  };
  const Vec2 rear = pt(-27, 148), fore = pt(27, 148), seat = pt(-13, 127), bracket = pt(-3, 150),
             head_top = pt(17, 124), head_bottom = pt(20, 133), grip = pt(15, 110);
  wheel(rear, frame, std::max(std::abs(k), 0.15f));
  wheel(fore, front, 1);
  seg(frame, seat, bracket, 3.2f, red);
  seg(frame, seat, head_top, 3.2f, red);
  seg(frame, head_bottom, bracket, 3.5f, red);
  seg(frame, bracket, rear, 2.6f, red);
  seg(frame, seat, rear, 2.4f, red);
  seg(frame, head_top, head_bottom, 4.0f, red);
  seg(frame, pt(-20, 125), pt(-8, 125), 3.5f, dark);
  seg(front, head_bottom, fore, 3.0f, steel);
  seg(front, head_top, grip, 3.0f, steel);
  seg(front, grip + Vec2{-4 * j * f, 3}, grip + Vec2{4 * j * f, -3}, 3.0f, dark);
  for (float a : {st.crank, st.crank + kPi}) {
    const Vec2 end = bracket + Vec2{9 * f * std::cos(a), 9 * std::sin(a)};
    seg(frame, bracket, end, 2.2f, steel);
    seg(frame, end - Vec2{4, 0}, end + Vec2{4, 0}, 2.5f, dark);
  }
  std::vector<Vec2> ring;
  for (int i = 0; i < 20; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 20;
    ring.push_back(frame(bracket + Vec2{5 * std::cos(a), 5 * std::sin(a)}));
  }
  p.add(PathShape{std::move(ring), true, {}, {1.5f, steel}});
}

// ---- the stage ----

std::string bmx_panel_text(const BmxState& st, float now) {
  // Rounded up, so 49.2 s left reads 0:50 and the clock runs out only at the end time. The ride
  // then goes on until a place to brake is found, hence the other text.
  const int left = sat_cast<int>(std::ceil(std::max(0.0f, st.end_time - now)));
  char time[16];
  if (left > 0)
    std::snprintf(time, sizeof time, "0:%02d", left);
  else
    std::snprintf(time, sizeof time, "last run!");
  std::string text = "BMX SHOW   ";
  text += std::to_string(st.score);
  text += "   ";
  text += time;
  return text;
}

void paint_bmx_stage(const BmxState& st, const StagePainter& sp, const ScreenRect& display, bool current, float now) {
  if (!st.running()) return;
  Painter& p = sp.painter;
  auto at = [&sp](float x, float y) { return sp.local({x, y}); };
  const float grow = clamp_safe((now - st.start_time) / 0.9f, 0.0f, 1.0f);
  const float fade = st.stopping ? 1 - clamp_safe((now - st.stop_time) / 0.9f, 0.0f, 1.0f) : 1.0f;
  // One factor scales all the heights. The smaller of grow and fade wins, so a show stopped while
  // its ramps still rise does not jump to full height.
  const float s = smooth(std::min(grow, fade));
  const Color32 light = Color32::rgb(214, 172, 112), darkp = Color32::rgb(206, 164, 104),
                deck = Color32::rgb(150, 110, 62), outline = Color32::rgb(110, 78, 42),
                coping = Color32::rgb(190, 195, 205);
  for (float o : {1.0f, -1.0f}) {
    const float edge = o > 0 ? st.course_right : st.course_left;
    // Taken under the outer deck, so the pipe stands on the floor at that end of the course.
    const float floor = bmx_floor_at(st, edge + 18 * o);
    auto curve = [&](float u) {
      return at(edge - kPipe * o + u * o, floor - s * (kPipe - std::sqrt(std::max(kPipe * kPipe - u * u, 0.0f))));
    };
    for (int i = 0; i < 24; ++i) {
      const float u0 = kPipe * static_cast<float>(i) / 24, u1 = kPipe * static_cast<float>(i + 1) / 24;
      const Vec2 a = curve(u0), b = curve(u1);
      const float fl = at(0, floor).y;
      p.add(PathShape{{a, b, {b.x, fl}, {a.x, fl}}, true, i % 2 == 0 ? light : darkp, {}});
    }
    p.rect_filled(at(std::min(edge, edge + 18 * o), floor - kPipe * s), at(std::max(edge, edge + 18 * o), floor), 0,
                  deck);
    std::vector<Vec2> line;
    for (int i = 0; i <= 24; ++i) line.push_back(curve(kPipe * static_cast<float>(i) / 24));
    p.line(std::move(line), {2, outline});
    p.line_segment(at(edge, floor - kPipe * s), at(edge + 18 * o, floor - kPipe * s), {2, outline});
    p.circle_filled(at(edge, floor - kPipe * s), 3.5f * s, coping);
  }
  for (float c : st.funboxes) {
    const float floor = bmx_floor_at(st, c), h = 45 * s;
    p.add(PathShape{{at(c - 140, floor), at(c - 40, floor - h), at(c + 40, floor - h), at(c + 140, floor)},
                    true,
                    light,
                    {2, outline}});
    p.rect_filled(at(c - 40, floor - h), at(c + 40, floor), 0, deck);
    if (s > 0.6f)
      p.text(at(c, floor - h / 2), TextAlign::CenterCenter, "BMX", std::max(std::round(16 * s), 1.0f),
             Color32::rgb(250, 235, 200));
  }
  for (const BmxObstacle& o : st.obstacles) {
    const float floor = bmx_floor_at(st, o.x), x = o.x;
    if (o.kind == 0) {
      p.convex_polygon({at(x - 12, floor), at(x, floor - 34 * s), at(x + 12, floor)}, Color32::rgb(250, 120, 30), {});
      p.line_segment(at(x - 6.5f, floor - 15.3f * s), at(x + 6.5f, floor - 15.3f * s), {4, Color32::rgb(255, 255, 255)});
      p.line_segment(at(x - 15, floor), at(x + 15, floor), {3, Color32::rgb(200, 90, 20)});
    } else {
      p.add(RectShape{at(x - 18, floor - 32 * s), at(x + 18, floor), 2, Color32::rgb(170, 120, 60), {2, outline}});
      p.line_segment(at(x - 18, floor - 32 * s), at(x + 18, floor), {2, outline});
      p.line_segment(at(x + 18, floor - 32 * s), at(x - 18, floor), {2, outline});
    }
  }
  // The panel belongs to the current display alone, while the stage itself is drawn on whichever
  // display is passed in.
  if (current && s > 0.5f && !st.stopping) {
    const std::string text = bmx_panel_text(st, now);
    const Vec2 c{(display.left + display.right) / 2, display.top + 60};
    const float w = sp.text_width(text, 15) + 18, hgt = 15 + 8;
    p.rect_filled(at(c.x - w / 2, c.y - hgt / 2), at(c.x + w / 2, c.y + hgt / 2), 6, premultiplied(0, 0, 0, 150));
    p.text(at(c.x, c.y), TextAlign::CenterCenter, text, 15, Color32::rgb(255, 255, 255));
  }
  for (const ScorePopup& pop : st.popups) {
    const float age = now - pop.birth;
    // Full strength until the last half second, then an even fade: at 1.35 s a is 0.5. It reaches
    // 0 at 1.6 s, just when bmx_tick removes the popup.
    const float a = clamp_safe((1.6f - age) * 2, 0.0f, 1.0f);
    // Pops in at 1.3 times its size and settles within 0.15 s, from 29 to 22 after rounding.
    const float size = std::max(std::round(22 * (1 + 0.3f * (1 - std::min(age / 0.15f, 1.0f)))), 1.0f);
    const Color32 gold = premultiplied(255, 205, 40, sat_cast<uint8_t>(clamp_safe(a * 255, 0.0f, 255.0f)));
    const Color32 shadow = premultiplied(60, 30, 0, sat_cast<uint8_t>(clamp_safe(a * 200, 0.0f, 255.0f)));
    std::string plus = "+";
    plus += std::to_string(pop.points);
    // A score that came down by a display's edge is kept whole on that display.
    float x = pop.x;
    if (display.left <= x && x < display.right) {
      const float half = sp.text_width(pop.text, size) / 2 + 6;
      x = clamp_safe(x, display.left + half, display.right - half);
    }
    const Vec2 pt{x, pop.y - 30 * age};
    p.text(sp.local(pt + Vec2{1.5f, 1.5f}) - Vec2{0, size}, TextAlign::CenterTop, pop.text, size, shadow);
    p.text(sp.local(pt + Vec2{1.5f, 5.5f}), TextAlign::CenterTop, plus, 15, shadow);
    p.text(sp.local(pt) - Vec2{0, size}, TextAlign::CenterTop, pop.text, size, gold);
    p.text(sp.local(pt + Vec2{0, 4}), TextAlign::CenterTop, plus, 15, gold);
  }
}

}  // namespace zeppik::acts
