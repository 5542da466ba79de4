/*
 * Advances the character's behaviour on the desktop by one time step: where it sits, what it
 * reacts to and what it says. desktop_life_step keeps track of the open windows, decides whether
 * to hop onto one, then hands over either to the seated state machine or to the floor reactions,
 * so the two do not both run in one step. pointer_play is a separate entry that handles petting,
 * startling and the chase game, and writes the smoothed pointer speed which circling detection and
 * following read. Nearly all memory between steps lives in the shared state behind Ctx, mostly as
 * clock deadlines in seconds.
 */
#include <algorithm>
#include <cmath>

#include "src/life/life.h"
#include "src/life/poses.h"
#include "src/life/quirks.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
// Seconds on the floor after the character hopped down on its own before the front window tempts it again.
constexpr float kRestAfterHopDown = 60;

bool is_free(const Ctx& c) { return c.in.character_free && !c.s.dragging; }
// The blend must be exactly 0, so a talking pose that is still fading out counts as talking even
// after speech has stopped.
bool not_talking(const Ctx& c) { return c.s.m.talk_blend == 0 && !c.in.speech_running; }
// With no quiet_check installed, everything is permitted.
bool quiet_ok(const Ctx& c, uint8_t cls) { return !c.in.quiet_check || c.in.quiet_check(cls); }

// Sets only these four fields. Position, facing, ledge and run flag stay as they are, so callers
// set those themselves. A nonzero t enters the activity partway through.
void start_activity_raw(CharacterMotion& m, uint8_t kind, uint8_t sub, float t = 0) {
  m.state = st::activity;
  m.kind = kind;
  m.sub = sub;
  m.timer = t;
}

// One timed event of a perch routine. An unused pointer is null, so a line and a sound at the same
// moment take two entries.
struct Cue {
  float time;
  const char* line;   // a line, or
  const char* sound;  // a sound at volume
  float volume;
};
// Each routine's cues must stay sorted by time: seated_loop walks them with a single index and
// stops at the first one not yet due, so a misplaced early cue would be held back. Routine numbers
// above 4 use the last list.
const std::vector<Cue>& perch_cues(uint8_t routine) {
  static const std::array<std::vector<Cue>, 5> table = {{
      {{0.4f, "Juggling! Three balls, zero problems.", nullptr, 0}, {4.6f, nullptr, "whoosh", 0.22f},
       {5.9f, nullptr, "pop", 0.35f}, {6.0f, "Ow.", nullptr, 0}, {6.1f, nullptr, "dizzy", 0.25f},
       {8.0f, "Ta-da... mostly.", nullptr, 0}, {8.0f, nullptr, "tada", 0.25f}},
      {{0.3f, "Yo-yo time.", nullptr, 0}, {0.7f, nullptr, "zip", 0.2f}, {2.9f, "Around the world!", nullptr, 0},
       {3.0f, nullptr, "whoosh", 0.2f}, {5.0f, nullptr, "zip", 0.2f}, {5.8f, nullptr, "boing", 0.32f},
       {5.9f, "My nose!", nullptr, 0}, {7.2f, "It's a yo-yo. It comes back. I know that.", nullptr, 0}},
      {{0.5f, "Paper plane. Watch it fly.", nullptr, 0}, {0.8f, nullptr, "click", 0.2f},
       {2.5f, nullptr, "whoosh", 0.28f}, {4.2f, "...and it's coming back.", nullptr, 0},
       {5.4f, nullptr, "thud", 0.3f}, {5.5f, nullptr, "dizzy", 0.22f}, {6.9f, "Returned to sender.", nullptr, 0}},
      {{0.4f, nullptr, "yawn", 0.22f}, {1.6f, nullptr, "snore", 0.15f}, {2.3f, nullptr, "gasp", 0.3f},
       {2.6f, nullptr, "grab", 0.3f}, {2.8f, "Whoa whoa whoa!", nullptr, 0}, {3.6f, nullptr, "scramble", 0.25f},
       {5.3f, nullptr, "scramble", 0.25f}, {7.2f, "Didn't happen.", nullptr, 0}},
      {{0.5f, "Nice and peaceful up here...", nullptr, 0}, {2.6f, "...hm?", nullptr, 0},
       {3.2f, nullptr, "scared", 0.45f}, {3.25f, "AAAAAH! SPIDER!!!", nullptr, 0}, {3.45f, nullptr, "squeak", 0.3f},
       {4.1f, "Nope! Nope! NOPE!", nullptr, 0}},
  }};
  return table[std::min<uint8_t>(routine, 4)];
}

// Runs the perch as a state machine on p.step: 0 waits for the landing, 1 walks to the right
// corner, 2 sits and picks what comes next, 3 is being knocked off, 4 shows an offer, 5 rolls and
// 6 plays a cued routine. The caller must make sure that a perch exists, as it is dereferenced at
// once.
void seated_loop(Ctx& c) {
  auto& m = c.m();
  auto& p = *c.s.perch;
  if (p.step == 3) {
    knocked_off_step(c);
    return;
  }
  const bool calm_kind = m.state == st::idle ||
                         (m.state == st::activity && (m.kind == sit || m.kind == sleep || m.kind == wave ||
                                                      m.kind == stretch || m.kind == look_around ||
                                                      m.kind == ledge_sit || m.kind == scratch_head));
  // The cheap tests come first, so circling is tracked only in calm moments on the walk or in the
  // seat; gags and offers neither add to the sum nor get interrupted by it.
  if (calm_kind && (p.step == 1 || p.step == 2) && detect_mouse_circling(c, m.dt)) {
    knock_off_perch(c);
    return;
  }
  // Waiting for idle as well as for the 150 seconds lets a running activity finish before the hop.
  if (p.step == 2 && c.clock() - p.since > 150 && m.state == st::idle) {
    c.ev.say("Time to hop down!", false);
    hop_down_from_window(c);
    // The front window is still the one it sat on: without a pause it would hop straight back up.
    c.s.no_perch_check_until = std::max(c.s.no_perch_check_until, c.clock() + kRestAfterHopDown);
    return;
  }
  const auto& screens = screens_of(c.in);
  switch (p.step) {
    case 0:
      if (m.state == st::idle) {
        p.step = 1;
        m.run = false;
        ++c.s.counters.hops;
      }
      break;
    case 1:
      if (m.state == st::idle) {
        // The rightmost edge over all screens bounds the seat, so a window reaching past the
        // desktop still gives a visible corner. The screen list must not be empty.
        float right_edge = screens.front().right;
        for (const auto& s : screens) right_edge = std::max(right_edge, s.right);
        // A ledge under 102 wide leaves no useful walk, so the character sits where it landed.
        const bool narrow = m.ledge && m.ledge->right - m.ledge->left < 102;
        const float limit = m.ledge ? std::min(m.ledge->right, right_edge) - 36 : right_edge - 36;
        // m.x + 75 is the figure's centre, here and below. With a ledge ending at 900 on a wider
        // screen the limit is 864, so it sits down once m.x reaches 789.
        if (m.x + 75 >= limit || narrow) {
          p.step = 2;
          m.facing = 1;
          c.ev.say("Corner seat. Best view in the house.");
          start_activity_raw(m, ledge_sit, 0);
        } else {
          // Idle motion goes the way the character faces, so turning it right is enough to walk it
          // to the corner.
          m.facing = 1;
          m.run = false;
        }
      }
      break;
    case 2: {
      const double u = c.in.user_idle;
      const bool offer_ready = c.in.settings.offers && c.clock() >= c.s.next_offer_at;
      const bool gag_due = p.idle_count > 0 && c.clock() >= c.s.next_gag_at;
      // Sleeping and sitting are stretched by looping: in the last 0.8 seconds the timer jumps
      // back to 0.8, skipping the opening. An activity of 6 seconds goes from 5.2 back to 0.8 and
      // so repeats every 4.4. When not kept, it plays out and the idle branch below chooses
      // afresh.
      if ((in_activity(m, sleep) || in_activity(m, ledge_sit)) &&
          activity_duration(m.kind, m.sub) - m.timer <= 0.8f) {
        // Sleep lasts while the user has been idle for over 45 seconds; sitting lasts while the
        // user is active and neither an offer nor a gag is due.
        const bool keep = in_activity(m, sleep) ? u > 45 : (u <= 45 && !offer_ready && !gag_due);
        if (keep) {
          ++p.idle_count;
          m.timer = 0.8f;
        }
      } else if (m.state == st::idle) {
        // n is the count before the increment, so it is 0 on the first idle moment in the seat,
        // which rules out a gag straight after arriving.
        const uint32_t n = p.idle_count++;
        // make_offer is called last, once everything else allows an offer. If it returns false,
        // next_offer_at stays put and the choice falls through to sleep, gag or sitting.
        if (u <= 45 && offer_ready && !c.in.speech_running && quiet_ok(c, 7) && c.in.make_offer &&
            c.in.make_offer()) {
          c.s.next_offer_at = c.clock() + 180 + 180 * c.r();
          p.step = 4;
          keep_on_ledge(m);
          m.facing = -1;
          start_activity_raw(m, offer_present, 0);
          c.ev.effect("card", 0.35f);
        } else if (u > 45) {
          if (n % 3 == 0) c.ev.say("Zzz... cosy corner...");
          keep_on_ledge(m);
          start_activity_raw(m, sleep, 0);
        } else {
          bool dealt = false;
          if (n > 0 && c.clock() >= c.s.next_gag_at && quiet_ok(c, 0)) {
            // The next date is set before the draw, so a failed draw or an empty deal also costs
            // the full wait of 45 seconds or more.
            c.s.next_gag_at = c.clock() + 45 + 65 * c.r();
            if (c.r() < 0.75f && m.ledge) {
              const float D = figure::roll_distance_per_turn();
              // Whole rolls that fit to the left while keeping 40 clear of the ledge's end. With
              // the centre at 864, the left edge at 500 and 100 per turn, 324 / 100 gives 3. The
              // clamp turns negative room into 0, which also keeps the cast to uint8_t defined.
              const float room = D > 0 ? std::floor((m.x + 75 - m.ledge->left - 40) / D) : 0;
              const uint8_t k = static_cast<uint8_t>(std::clamp(room, 0.0f, 255.0f));
              std::optional<uint8_t> card;
              // Passing k > 0 tells the deck whether there is room to roll; card 0 is the roll,
              // and cards 1 to 5 are routines 0 to 4.
              card = deal_gag(c.s.gag_deck, k > 0, c.rng);
              if (card && *card == 0) {
                p.step = 5;
                p.step_arg = std::min<uint8_t>(k, 2);
                // The place is remembered as a distance from the ledge's right end, not as a
                // coordinate, so steps 5 and 6 can put the character back correctly when the
                // window moves or changes width.
                p.offset = m.ledge->right - (m.x + 75);
                keep_on_ledge(m);
                m.facing = -1;
                start_activity_raw(m, roll_gag, p.step_arg);
                if (n % 2 == 0) c.ev.say("Watch this!");
                dealt = true;
              } else if (card && *card >= 1 && *card <= 5) {
                p.step = 6;
                p.step_arg = static_cast<uint8_t>(*card - 1);
                p.offset = m.ledge->right - (m.x + 75);
                p.cue = 0;
                start_activity_raw(m, perch_gag, p.step_arg);
                dealt = true;
              }
            }
          }
          if (!dealt) {
            // A figure more than 45 below the height top - 165 is already lowered into the seat,
            // so the sit starts at 1 instead of playing the sitting down again.
            if (m.ledge && m.y - (m.ledge->top - 165) > 45)
              start_activity_raw(m, ledge_sit, 0, 1);
            else
              start_activity_raw(m, ledge_sit, 0);
          }
        }
      }
      break;
    }
    case 4: {
      // An offer ends in one of three ways: it stays unanswered for 11.3 seconds, its card is gone
      // (negative age), or it was answered at least 0.3 seconds ago. All three request the
      // withdrawal and return to the seat.
      const bool expired = c.in.offer_pending && c.in.offer_card_age >= 11.3f;
      const bool gone = c.in.offer_card_age < 0;
      const bool answered = c.in.offer_answered_age >= 0.3f;
      if (expired || gone || answered) {
        c.ev.request(RequestKind::withdraw_offer);
        p.step = 2;
        m.facing = 1;
        start_activity_raw(m, ledge_sit, 0);
      }
      break;
    }
    case 5:
      if (in_activity(m, roll_gag)) {
        const RollGagFrame f = gag_pose(m.sub, m.timer);
        // Recomputed from the ledge every step. With the right end at 900, an offset of 36 and a
        // pose offset of -100, the centre is 764 and x is 689.
        if (m.ledge) set_point_checked(m, m.ledge->right - p.offset + f.offset - 75, m.y);
        m.facing = f.side;
      } else {
        // Reached when the roll has ended or something else has replaced it; either way the seat
        // is taken again.
        p.step = 2;
        m.facing = 1;
        start_activity_raw(m, ledge_sit, 0);
      }
      break;
    case 6:
      if (in_activity(m, perch_gag)) {
        const float t = m.timer;
        if (m.ledge) set_point_checked(m, m.ledge->right - p.offset - 75, m.y);
        const PerchFrame f = perch_pose(m.sub, t, ledge_sit_pose(t), 50);
        m.facing = f.facing;
        const auto& cues = perch_cues(m.sub);
        // A loop rather than a single test, so a long step delivers every cue it passed. The index
        // in p.cue makes each one play once; it was reset when the routine started.
        while (p.cue < cues.size() && cues[p.cue].time <= t) {
          const Cue& q = cues[p.cue++];
          if (q.line) c.ev.say(q.line);
          if (q.sound) c.ev.effect(q.sound, q.volume);
        }
      } else {
        const uint8_t routine = p.step_arg;
        // Routine 4 ends by moving to another window instead of sitting down again.
        if (routine == 4) {
          switch_perch_window(c);
        } else {
          p.step = 2;
          m.facing = 1;
          start_activity_raw(m, ledge_sit, 0, routine == 0 ? 0.0f : 1.0f);
        }
      }
      break;
    default: break;
  }
}

// Handles the pointer while on the floor, in order of priority: dizziness from circling, fleeing,
// following, then perhaps starting to follow. The first three return early, so a flight in
// progress suppresses any following.
void floor_behaviour(Ctx& c, float dt) {
  auto& m = c.m();
  auto& s = c.s;
  if (!c.in.pointer) return;
  const PointF ptr = *c.in.pointer;
  float vx = 0, vy = 0;
  // The first sample has no predecessor, and a zero dt would divide by zero; both leave the
  // velocity at 0.
  if (s.floor_prev_pointer && dt > 0) {
    vx = (ptr.x - s.floor_prev_pointer->x) / dt;
    vy = (ptr.y - s.floor_prev_pointer->y) / dt;
  }
  s.floor_prev_pointer = ptr;
  const float ax = m.x + 75 - ptr.x, ay = m.y + 100 - ptr.y;
  const float d = std::hypot(ax, ay);
  // A sport's or game's walk to its spot is idle motion too, and their input is the pointer: aiming a shot must
  // not send the character after the pointer (the sport would end unannounced).
  const bool eligible = is_free(c) && not_talking(c) && !c.in.sport_running && !c.in.game_running;
  const bool idle = m.state == st::idle;
  const float cx = m.x + 75;
  // Detection stands first in the condition because it updates the running angle sum; placed after
  // the other tests, it would miss the pointer's motion whenever the character is busy.
  if (detect_mouse_circling(c, dt) && idle && eligible) {
    m.alarmed_until = c.clock() + 0.6f;
    start_activity_raw(m, dizzy, 0);
    c.ev.say("Round and round... whoa, I'm dizzy!");
    return;
  }
  const float speed = std::hypot(vx, vy);
  // The part of the pointer's velocity aimed at the character, positive when closing in. At speed
  // 1200, a direct approach gives 1200 and passes the 0.6 share of 720; one 60 degrees off gives
  // 600 and does not.
  const float approach = d > 1 ? (ax * vx + ay * vy) / d : 0;
  if (speed > 1100 && approach > 0.6f * speed && d >= 50 && d < 320 && c.clock() > s.next_flee_at && idle &&
      eligible) {
    s.flee_until = c.clock() + 1.7f;
    s.next_flee_at = c.clock() + 12;
    // Fleeing cancels a follow, which would otherwise resume towards the pointer when the flight
    // ends.
    s.follow_until = 0;
    m.alarmed_until = c.clock() + 0.5f;
    static const std::array<const char*, 3> lines = {"Eek! It's coming for me!", "Not the mouse! Run!",
                                                     "Aaah, it's chasing me!"};
    c.ev.say(c.pick(lines));
    c.ev.effect("Funk", 0.3f);
  }
  if (c.clock() < s.flee_until) {
    if (idle) {
      m.run = true;
      // Faces away from the pointer; when it is exactly level, the character goes right.
      m.facing = ptr.x <= cx ? 1.0f : -1.0f;
    }
    if (s.flee_until - c.clock() <= 0.05f) m.run = false;
    return;
  }
  const float dx = ptr.x - cx;
  if (c.clock() < s.follow_until) {
    if (idle && eligible) {
      // A pounce needs the pointer close, at body height and slower than 600, with 2 seconds
      // between pounces.
      if (std::fabs(dx) < 120 && ptr.y >= m.y + 20 && ptr.y < m.y + 190 && c.clock() > s.next_pounce_at &&
          s.pointer_speed < 600) {
        s.next_pounce_at = c.clock() + 2;
        m.facing = dx >= 0 ? 1.0f : -1.0f;
        m.state = st::jumping;
        m.timer = -520;
        m.f[0] = 200;
        static const std::array<const char*, 4> lines = {"Pounce!", "Gotcha!", "Almost!", "Got it! ...no."};
        c.ev.say(c.pick(lines));
        c.ev.effect("Pop", 0.4f);
        s.follow_until = c.clock() + 1;
      } else if (std::fabs(dx) >= 120) {
        m.facing = dx >= 0 ? 1.0f : -1.0f;
        // It walks after a near pointer and runs only when more than 520 behind.
        m.run = std::fabs(dx) > 520;
      } else {
        m.facing = dx >= 0 ? 1.0f : -1.0f;
        m.run = false;
        // Close enough but unable to pounce, it stops and looks around. The branch below exempts
        // this activity, so that waiting here does not end the follow.
        start_activity_raw(m, look_around, 0);
      }
    } else if (!idle && !in_activity(m, look_around)) {
      // Any other activity or state ends the follow. Zero also makes the check below true, so the
      // run flag is cleared in the same step.
      s.follow_until = 0;
    }
    if (c.clock() >= s.follow_until) m.run = false;
    return;
  }
  if (eligible && idle && c.clock() > s.next_follow_at) {
    const ScreenRect& sc = current_screen(s, c.in);
    // Only a pointer moving at moderate speed, between 220 and 1000 away sideways and within the
    // current screen's height, is worth following. The next follow can start 70 seconds or more
    // after this one began.
    if (s.pointer_speed > 40 && s.pointer_speed < 900 && std::fabs(dx) > 220 && std::fabs(dx) < 1000 &&
        ptr.y >= sc.top && ptr.y < sc.bottom) {
      s.follow_until = c.clock() + 10;
      s.next_follow_at = c.clock() + 70 + 70 * c.r();
      c.ev.say("Ooh, what's that? I'll follow it!");
    }
  }
}

}  // namespace

// Adds up the signed angle the pointer sweeps around the figure's centre, with older motion fading
// over about 3 seconds, and reports true once the sum passes 8.16814, which is 1.3 turns. Swings
// back and forth cancel out. Steady circling settles near three times its angular speed, so it
// must exceed roughly 2.7 radians per second. Call it at most once per step, since each call
// changes the sum.
bool detect_mouse_circling(Ctx& c, float dt) {
  auto& s = c.s;
  if (!c.in.pointer) return false;
  const float vx = c.in.pointer->x - (s.m.x + 75), vy = c.in.pointer->y - (s.m.y + 100);
  const float d = std::hypot(vx, vy);
  if (d >= 40 && d < 300 && s.pointer_speed > 200) {
    const float th = std::atan2(vy, vx);
    if (s.circle_prev_angle) {
      // Wraps the difference into -pi to pi, so crossing the atan2 seam does not look like a near
      // full turn: from 3.0 to -3.0 the raw difference is -6, but delta becomes about 0.28.
      float delta = std::fmod(th - *s.circle_prev_angle + kPi, 2 * kPi);
      if (delta < 0) delta += 2 * kPi;
      delta -= kPi;
      s.circle_sum = delta + std::exp(-dt / 3) * s.circle_sum;
    }
    s.circle_prev_angle = th;
    if (std::fabs(s.circle_sum) > 8.16814f && c.clock() > s.circle_cooldown_until) {
      s.circle_sum = 0;
      // The sum goes on building during these 25 seconds, so someone who keeps circling can
      // trigger it again as soon as they are over.
      s.circle_cooldown_until = c.clock() + 25;
      return true;
    }
    return false;
  }
  // Too near, too far or too slow: the angle is forgotten so that re-entering adds no false jump,
  // while the sum fades faster but survives a short gap.
  s.circle_prev_angle.reset();
  s.circle_sum *= std::exp(-dt);
  return false;
}

std::map<int32_t, uint32_t> count_windows_by_app(const WindowList& windows) {
  std::map<int32_t, uint32_t> out;
  for (const auto& w : windows) ++out[w.owner_pid];
  return out;
}

// Builds one sentence from the counters, leaving out those at zero. The walking part is always
// there, so the list is never empty. Distances of 3000 in total and 600 today, with 1 kick and 2
// hops, give "walked 100 steps (20 today), kicked windows 1 time and landed on window tops 2
// times".
std::string so_far_summary(const Counters& k, double today_distance) {
  std::vector<std::string> parts;
  // Negative distances are raised to 0 first, because converting a negative value to an unsigned
  // integer is undefined.
  parts.push_back("walked " + std::to_string(static_cast<uint64_t>(std::max(0.0, k.distance) / 30)) + " steps (" +
                  std::to_string(static_cast<uint64_t>(std::max(0.0, today_distance) / 30)) + " today)");
  const std::pair<uint32_t, const char*> rows[] = {
      {k.kicks, "kicked windows"},  {k.climbs, "climbed windows"},   {k.hops, "landed on window tops"},
      {k.pushups, "done push-ups"}, {k.dances, "danced"},            {k.petted, "been petted"},
      {k.thrown, "been thrown"},    {k.fetches, "kicked the ball"}, {k.found, "been found at hide and seek"},
      {k.high_fives, "high-fived Max"}};
  for (const auto& [n, label] : rows)
    if (n > 0) parts.push_back(std::string(label) + " " + std::to_string(n) + " time" + (n == 1 ? "" : "s"));
  std::string joined;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += (i + 1 == parts.size()) ? " and " : ", ";
    joined += parts[i];
  }
  return "So far I've " + joined + "!";
}

// Only arms the game and its 20 second deadline; pointer_play does the running and pouncing and
// ends it.
void start_chase_game(Ctx& c) {
  stop_current_act(c);
  c.s.chase_game = true;
  c.s.chase_game_until = c.clock() + 20;
}

// Without a pointer nothing here runs, including the end of the chase game and the hop down from a
// ledge at the bottom.
void pointer_play(Ctx& c, float dt) {
  auto& m = c.m();
  auto& s = c.s;
  if (!c.in.pointer) return;
  const PointF ptr = *c.in.pointer;
  float speed = 0;
  if (s.play_prev_pointer && dt > 0)
    speed = std::hypot(ptr.x - s.play_prev_pointer->x, ptr.y - s.play_prev_pointer->y) / dt;
  // Smoothed per step, so one jumpy sample counts for little: a sudden steady 1000 reads as 400,
  // 640, then 784.
  s.pointer_speed = 0.4f * speed + 0.6f * s.pointer_speed;
  s.play_prev_pointer = ptr;

  const float dx = ptr.x - (m.x + 75), dy = ptr.y - (m.y + 100);
  const bool on_head = std::fabs(dx) < 28 && dy >= -75 && dy < 68;
  // Seated at its home it is petted as well: that is where it waits for the user most of the day.
  if (on_head && (m.state == st::idle || m.state == st::activity || m.state == st::holding_up || m.state == st::at_home) &&
      s.pointer_speed >= 30 && s.pointer_speed < 1500) {
    s.pet_time += dt;
    if (s.pet_time > 0.6f) {
      m.smile_until = c.clock() + 1.5f;
      if (c.clock() - s.last_pet_star_at > 0.25f) {
        s.last_pet_star_at = c.clock();
        const float o = 24 * c.r() - 12;
        s.particles.push_back(DustParticle{0, m.x + 75 + o, m.y + 30, o, -45, c.clock(), 1.3f});
      }
      if (c.clock() > s.next_pet_line_at) {
        s.next_pet_line_at = c.clock() + 8;
        // Counted along with the spoken line, so a long petting adds at most one every 8 seconds.
        ++s.counters.petted;
        static const std::array<const char*, 4> lines = {"Hehe, that tickles!", "Aww, thank you!", "More please!",
                                                         "I like you too!"};
        c.ev.say(c.pick(lines));
        c.ev.effect("Purr", 0.5f);
      }
    }
  } else {
    // Petting time drains at double speed instead of being reset, so a brief slip is forgiven: 0.9
    // seconds earned and a slip of 0.1 leave 0.7, still above the 0.6 needed.
    s.pet_time = std::max(0.0f, s.pet_time - 2 * dt);
    // A pointer aiming a shot or playing a game sweeps past the character as it pleases: no poke then, as the
    // jump would end the play.
    if (!on_head && s.pointer_speed > 2500 && std::hypot(dx, dy) < 170 && c.clock() > s.next_poke_at &&
        m.state == st::idle && !c.in.sport_running && !c.in.game_running) {
      m.alarmed_until = c.clock() + 1.2f;
      s.next_poke_at = c.clock() + 6;
      m.state = st::jumping;
      m.timer = -480;
      m.f[0] = 0;
      s.particles.push_back(DustParticle{1, m.x + 75, m.y + 10, 0, -20, c.clock(), 0.9f});
      c.ev.say("Whoa!");
      c.ev.effect("Funk", 0.4f);
    }
  }
  if (s.chase_game) {
    if (c.clock() > s.chase_game_until) {
      s.chase_game = false;
      m.run = false;
      c.ev.say("Phew! You're too fast for me.", false);
    } else if (m.state == st::idle) {
      m.run = true;
      const float cdx = ptr.x - (m.x + 75);
      // Within 12 of the centre the facing is kept, which stops it from flipping back and forth
      // under the pointer.
      if (std::fabs(cdx) > 12) m.facing = cdx > 0 ? 1.0f : -1.0f;
      if (std::fabs(cdx) < 70 && ptr.y >= m.y + 20 && ptr.y < m.y + 190 && c.clock() > s.next_pounce_at) {
        s.next_pounce_at = c.clock() + 1.5f;
        m.state = st::jumping;
        m.timer = -520;
        m.f[0] = 200;
        static const std::array<const char*, 4> lines = {"Pounce!", "Gotcha!", "Almost!", "Come back here!"};
        c.ev.say(c.pick(lines));
        c.ev.effect("Pop", 0.4f);
      }
    }
  }
  // a character left standing on a window top with nothing to keep it there hops down
  if (m.state == st::idle && m.ledge && !s.perch && !c.in.window_act_running && !c.in.bandit_chase &&
      !c.in.game_running && !c.in.commands_queued && !(m.quiet && c.clock() < *m.quiet)) {
    m.ledge.reset();
    update_current_screen(c, false);
    const ScreenRect& sc = current_screen(s, c.in);
    // Aims 70 ahead of the centre, but at least 25 inside the screen. On a screen from 0 to 1920,
    // a centre of 1880 facing right gives 1950, cut to 1895. The inner max keeps the upper bound
    // from falling below the lower one, which std::clamp requires.
    const float centre = std::clamp(m.x + 75 + 70 * m.facing, sc.left + 25, std::max(sc.left + 25, sc.right - 25));
    start_hop_to(c, centre - 75, ground_y(c));
  }
}

void desktop_life_step(Ctx& c, float dt) {
  auto& m = c.m();
  auto& s = c.s;
  const bool enabled = life_enabled(s, c.in);
  // Dropping the census means that the first window list after switching on again is only a
  // baseline, so windows opened meanwhile are not taken for new ones.
  if (!enabled) {
    s.climb_back.reset();
    s.left_window.reset();
    s.census.reset();
    if (s.perch) {
      clear_perch(s);
      if (m.ledge) {
        m.ledge.reset();
        // Only a standing or acting character starts to fall; other states, such as a jump, carry
        // on by themselves.
        if (m.state == st::idle || m.state == st::activity) start_falling(m, 0);
      }
    }
  }
  perch_memories(c);
  // Stands before the early return, so a card left without a perch is withdrawn even when this
  // behaviour is switched off.
  if (!s.perch && c.in.offer_card_age >= 0) c.ev.request(RequestKind::withdraw_offer);
  if (!enabled) return;

  // new windows
  if (!c.in.windows.empty()) {
    auto census = count_windows_by_app(c.in.windows);
    const bool had = s.census.has_value();
    const auto previous = s.census;
    // Updated every step, even when the character is busy, so a window that opened then is not
    // treated as new later.
    s.census = census;
    // (A character on its way to a window it acts on, such as one it peeks into, is not taken up elsewhere.)
    if (had && !s.perch && c.clock() >= s.no_new_window_hop_until && is_free(c) && not_talking(c) &&
        !c.in.window_act_running) {
      const auto& screens = screens_of(c.in);
      for (const auto& w : c.in.windows) {
        if (!meets_perch_criteria(w, screens)) continue;
        const auto it = previous->find(w.owner_pid);
        const uint32_t before = it == previous->end() ? 0 : it->second;
        // An app counts as having a new window when its count rises, say from 1 to 2. The first
        // window of such an app that meets the criteria, in list order, is taken.
        if (census[w.owner_pid] > before) {
          if (queue_glance(s.runtime, s.glance, w.x, w.y, 2, c.clock(), c.in.liveliness))
            place_on_window_top(c, w, true);
          break;
        }
      }
    }
  }

  // the front window
  const auto cand = pick_perch_window(c.in);
  if (!cand) {
    s.cand_tracking = false;
    s.cand_since = c.clock();
  } else {
    const int32_t w = static_cast<int32_t>(std::lround(cand->width));
    const int32_t h = static_cast<int32_t>(std::lround(cand->height));
    // The candidate must keep its app and rounded size for 0.8 seconds, so a window being resized
    // is left alone. Its position is not compared, so moving it does not restart the wait.
    // candidate_changed_at ignores size changes, as it marks when a different app came to the
    // front.
    if (!s.cand_tracking || s.cand_pid != cand->owner_pid || s.cand_w != w || s.cand_h != h) {
      if (!s.cand_tracking || s.cand_pid != cand->owner_pid) s.candidate_changed_at = c.clock();
      s.cand_tracking = true;
      s.cand_pid = cand->owner_pid;
      s.cand_w = w;
      s.cand_h = h;
      s.cand_since = c.clock();
    } else if (c.clock() - s.cand_since >= 0.8f && c.clock() > s.no_perch_check_until) {
      if (!s.perch && m.state == st::at_home) {
        // At home it gets up only for an app that came to the front after it sat down, or if it
        // has never perched. This merely requests leaving; the perch is chosen in a later step.
        if (m.timer >= 0.85f && !c.in.home_stepping &&
            (s.candidate_changed_at > c.in.home_sat_at || !s.perched_ever) && not_talking(c)) {
          s.perched_ever = true;
          c.ev.request(RequestKind::leave_home);
        }
      } else if (!s.perch) {
        if (is_free(c) && not_talking(c) && !c.in.window_act_running &&
            queue_glance(s.runtime, s.glance, cand->x, cand->y, 2, c.clock(), c.in.liveliness)) {
          s.no_perch_check_until = c.clock() + 4;
          s.perched_ever = true;
          place_on_window_top(c, *cand, true);
        }
      } else if (s.perch->pid != cand->owner_pid && (s.perch->step == 1 || s.perch->step == 2) &&
                 (m.state == st::idle ||
                  (m.state == st::activity && m.kind != window_wobble && m.kind != dizzy))) {
        s.no_perch_check_until = c.clock() + 4;
        place_on_window_top(c, *cand, false);
      }
    }
  }

  if (s.perch) {
    follow_perch_window(c);
    // Following the window may have ended the perch, hence the second test. The step ends here in
    // either case, and the floor reactions begin with the next one.
    if (s.perch) seated_loop(c);
    return;
  }
  floor_behaviour(c, dt);
}

}  // namespace zeppik::life
