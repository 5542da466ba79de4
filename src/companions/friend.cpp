/*
 * Moves the visiting friend and draws him. On each pass friend_step runs a show-script move if one
 * is set; otherwise it advances the game of tag and then his phase. friend_pose and paint_friend
 * leave his record unchanged and turn the phase, its elapsed time and the clock into a pose, a
 * tilt and a speech box. Arrival must create the record before a game can speak through it, and
 * leaving only marks it until he is off the display. His x is the left edge of a 150-point box, so
 * his centre is x + 75.
 */
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "src/companions/companions.h"
#include "src/figure/figure.h"
#include "src/life/poses.h"

namespace zeppik::companions {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float sign_of(float v) { return v >= 0 ? 1.0f : -1.0f; }
// The clamp lets callers pass a time that has not begun or is long over: the result holds at 0 or
// 1.
float smooth(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}

void say(FriendState& f, std::string text, float now, float seconds) {
  f.line = std::move(text);
  f.line_until = now + seconds;
}

// The friend's window top over the floor of the current display (floating on a deep flood, as the character).
float friend_top(const life::Ctx& c) {
  const float b = life::current_screen(c.s, c.in).usable_bottom;
  const float w = c.in.flood_level;
  // y grows downward, so the min lets the flood only lift him. At level 200 he floats around b -
  // 268; at level 50 the water gives about b - 118 and the standing height b - 170 wins.
  if (w > 35) return std::min(b - 170, b - w - 68 + 3 * std::sin(2.2f * c.s.m.clock));
  return b - 170;
}

// Keeps the friend's centre within the display less 25 points at each side; one that is outside (walking in)
// comes in at a walk instead of jumping there.
void keep_on_display(FriendState& f, const ScreenRect& d, float dt) {
  // The max keeps hi from falling below lo on a display narrower than 50 points.
  const float lo = d.left + 25, hi = std::max(d.left + 25, d.right - 25);
  const float fx = f.x + 75;
  if (fx < lo) {
    f.x += std::min(lo - fx, 65 * dt);
    f.facing = 1;
    f.walk_phase += 5.6f * dt;
  } else if (fx > hi) {
    f.x -= std::min(fx - hi, 65 * dt);
    f.facing = -1;
    f.walk_phase += 5.6f * dt;
  }
}

bool copies(uint8_t kind) {
  return kind == life::dance || kind == life::stretch || kind == life::push_ups || kind == life::act_gesture;
}

// The character free for play: idle, nothing lifted or fetched, no hop route and no ball.
bool free_for_play(const Ctx& x) {
  const auto& c = x.c;
  return x.character_free && c.s.m.state == life::st::idle && !c.in.window_lifted && !c.in.dock_fetch_running &&
         !c.in.hop_route && !x.s.ball;
}

// Max's own look: green top, brown hair, a cap of his own colours.
const Look& max_look() {
  static const Look look = [] {
    Look l;
    l.skin = look_colour(0xd9a37e);
    l.hair_colour = look_colour(0x7a4a24);
    l.top_colour = look_colour(0x3fa55a);
    l.bottom_colour = look_colour(0x4a4f63);
    l.shoe_colour = look_colour(0xb03a2e);
    l.top_kind = TopKind::Striped;
    l.height = 0.96f;
    return l;
  }();
  return look;
}

// Seated at its desk, the character has its monitor to its right (the desk's corner 10 points left of the
// character's box, the monitor from 193 to 412 points across the desk): the friend never stands in front of it.
void keep_off_desk_screen(FriendState& f, const life::CharacterMotion& m, const ScreenRect& d) {
  if (m.state != life::st::at_desk) return;
  constexpr float kHalfWidth = 30;
  // With m.x = 100 the range closed to his centre is 253 to 532: the monitor widened by half his
  // width on each side.
  const float left = m.x - 10 + 193 - kHalfWidth, right = m.x - 10 + 412 + kHalfWidth;
  const float fx = f.x + 75;
  if (fx <= left || fx >= right) return;
  const bool right_fits = right <= d.right - kHalfWidth;
  // He is set at the nearer end in one step: from 300 that is 253. The left end is also taken when
  // he would not fit to the right.
  f.x = ((fx - left < right - fx || !right_fits) ? left : right) - 75;
}

}  // namespace

void friend_arrives(Ctx& x) {
  if (x.s.friend_max) return;
  life::Ctx& c = x.c;
  const ScreenRect& d = life::current_screen(c.s, c.in);
  const float cx = c.s.m.x + 75;
  FriendState f;
  // He comes from the side with more room: on a display from 0 to 1440 with the character at 400,
  // he starts at 1500, facing left.
  const bool from_right = cx - d.left <= d.right - cx;
  const float centre = from_right ? d.right + 60 : d.left - 60;
  f.facing = from_right ? -1.0f : 1.0f;
  f.x = centre - 75;
  f.y = friend_top(c);
  const float now = x.now();
  say(f, std::string("Hi! I'm ") + kFriendName + "!", now, 3);
  f.next_game_at = now + 6;
  f.next_turn_at = now + 8;
  x.s.friend_max = f;
}

void friend_leaves(Ctx& x) {
  // Set before the check for a friend, so no game is left running in either case.
  x.s.tag.turn = 2;
  if (!x.s.friend_max) return;
  FriendState& f = *x.s.friend_max;
  f.phase = FriendPhase::leaving;
  f.script_mode = kFriendUnscripted;
  say(f, "See you later!", x.now(), 3);
}

void start_tag_with_friend(Ctx& x) {
  // Must come first: the line below is written through friend_max, which this call makes sure
  // exists.
  friend_arrives(x);
  life::stop_current_act(x.c);
  const float now = x.now();
  // Turn 1 means the friend is it, 0 the character, 2 no game. Nobody chases during the first 1.5
  // seconds.
  x.s.tag = TagGame{1, now + 30, now + 1.5f};
  say(*x.s.friend_max, "I'm it! Ready or not!", now, 2);
}

void start_friend_smell_reaction(FriendState& f, float now) {
  if (f.phase == FriendPhase::leaving) return;
  f.phase = FriendPhase::smell;
  f.time = 0;
  // A script mode left set would make friend_step return before the phases, and the reaction would
  // not advance.
  f.script_mode = kFriendUnscripted;
  (void)now;
}

void friend_step(Ctx& x, float dt) {
  if (!x.s.friend_max) return;
  life::Ctx& c = x.c;
  FriendState& f = *x.s.friend_max;
  auto& m = c.m();
  const ScreenRect& d = life::current_screen(c.s, c.in);
  const float now = x.now();
  const float cx = m.x + 75;
  auto gap = [&] { return cx - (f.x + 75); };
  const float phase_before = f.walk_phase;
  // Sets walking on whichever return the pass takes, by asking whether walk_phase changed;
  // friend_pose uses it to choose between gait and standing.
  struct LegsMoved {
    FriendState* f;
    float before;
    ~LegsMoved() {
      if (f) f->walking = f->walk_phase != before;
    }
  } legs{&f, phase_before};

  // Show-script moves first: they hold the friend until the script frees him.
  if (f.script_mode != kFriendUnscripted && f.phase != FriendPhase::leaving) {
    f.running = false;
    switch (f.script_mode) {
      case 1: {
        // script_value is a centre, not a left edge. The clamp allows a last step shorter than 104
        // * dt, so he lands on the target; mode 0 then holds him there.
        const float dx = f.script_value - (f.x + 75);
        if (std::fabs(dx) <= 1) {
          f.script_mode = 0;
        } else {
          f.x += std::clamp(dx, -104 * dt, 104 * dt);
          f.facing = sign_of(dx);
          f.walk_phase += 8.96f * dt;
        }
        break;
      }
      case 2:
        if (now - f.script_start >= 0.6f) f.script_mode = 0;
        break;
      case 3:
        if (now - f.script_start >= f.script_seconds) f.script_mode = 0;
        break;
      default: break;
    }
    keep_on_display(f, d, dt);
    f.y = friend_top(c);
    // Tag, phases and desk avoidance wait while a script holds him. A game that runs out meanwhile
    // is closed on the first pass after.
    return;
  }

  // Tag.
  TagGame& tag = x.s.tag;
  if (tag.turn != 2) {
    // Tested before the character's state, so the game ends on time even while it is busy.
    if (now > tag.end_at) {
      tag.turn = 2;
      say(f, "Good game!", now, 2.5f);
      m.run = false;
    } else if (now > tag.ready_at && free_for_play(x)) {
      // The same test serves both catchers. The 1.5-second pause after the swap keeps two who are
      // still close from tagging back at once.
      if (std::fabs(gap()) < 30) {
        say(f, tag.turn == 1 ? "Tag! You're it!" : "Aww, I'm it!", now, 1.8f);
        tag.turn = tag.turn == 1 ? 0 : 1;
        tag.ready_at = now + 1.5f;
      } else {
        // The character runs after the friend, or away from him when he is it (back toward him at an edge).
        m.run = true;
        // gap is the character's centre less the friend's, hence the minus: character at 300,
        // friend at 500 gives 1, to the right.
        const float toward = sign_of(-gap());
        const bool at_edge = cx - d.left < 60 || d.right - cx < 60;
        m.facing = tag.turn == 0 || at_edge ? toward : -toward;
      }
    }
  }

  switch (f.phase) {
    case FriendPhase::copying:
      // He copies while the character keeps at the same act; sub matters only for dances and
      // gestures. Testing f.time + dt ends the copy before the act's length is reached.
      if (m.state == life::st::activity && m.kind == f.kind &&
          ((f.kind != life::dance && f.kind != life::act_gesture) || m.sub == f.sub) &&
          life::activity_duration(f.kind, f.sub) > f.time + dt)
        f.time += dt;
      else
        f.phase = FriendPhase::free;
      break;
    case FriendPhase::high_five:
      f.time += dt;
      if (f.time >= 1.3f) f.phase = FriendPhase::free;
      break;
    case FriendPhase::smell: {
      const float before = f.time;
      f.time += dt;
      // True on the one pass that steps over the moment, so a line is said once at any frame rate:
      // 0.69 to 0.71 crosses 0.7.
      auto crossed = [&](float at) { return before < at && f.time >= at; };
      if (f.time < 0.7f) f.facing = sign_of(gap());
      if (crossed(0.7f)) say(f, "*sniff* ...is that popcorn?", now, 1.4f);
      if (crossed(1.7f)) say(f, "OH NO. NOPE. NO!", now, 1);
      if (crossed(5.9f)) say(f, "Wha... did a skunk walk by?", now, 2.4f);
      if (f.time >= 6.4f) {
        f.phase = FriendPhase::free;
        f.next_game_at = now + 20;
      }
      break;
    }
    case FriendPhase::leaving: {
      f.running = false;
      f.x += 65 * dt * f.facing;
      f.walk_phase += 5.6f * dt;
      const float fx = f.x + 75;
      if ((f.facing > 0 && fx > d.right + 80) || (f.facing < 0 && fx < d.left - 80)) {
        // The guard's destructor runs after the record is gone, so it must be disarmed before the
        // reset.
        legs.f = nullptr;
        x.s.friend_max.reset();
        return;
      }
      f.y = friend_top(c);
      return;
    }
    case FriendPhase::free: {
      const float g = gap(), a = std::fabs(g), toward = sign_of(g);
      if (a < 400 && m.state == life::st::activity && copies(m.kind)) {
        f.phase = FriendPhase::copying;
        f.kind = m.kind;
        f.sub = m.sub;
        f.time = 0;
        f.facing = toward;
        f.running = false;
        break;
      }
      if (free_for_play(x) && a < 72 && tag.turn == 2 && now > f.next_game_at) {
        f.next_game_at = now + 25;
        f.phase = FriendPhase::high_five;
        f.time = 0;
        f.running = false;
        f.facing = toward;
        // Puts him 52 points from the character on the side he was on: character at 500 and friend
        // to its left gives a centre of 448.
        f.x = cx - 52 * toward - 75;
        say(f, "Up top!", now, 1.5f);
        m.facing = -toward;
        m.state = life::st::activity;
        m.kind = life::quick_wave;
        m.sub = 0;
        m.timer = 0;
        ++c.s.counters.high_fives;
        c.ev.say("Up top!");
        c.ev.effect("Pop", 0.5f);
        break;
      }
      float speed = 0;
      if (tag.turn == 2) {
        // Beyond 450 points this runs on each pass and keeps him heading for the character.
        // Nearer, he turns when the timer is due: toward the character if over 200 points away,
        // otherwise about.
        if (a > 450 || now > f.next_turn_at) {
          f.next_turn_at = now + 5 + 7 * c.r();
          f.facing = a > 200 ? toward : -f.facing;
        }
        speed = 65;
      } else if (now > tag.ready_at) {
        const float fx = f.x + 75;
        // He chases at 153 but flees at 144.5. Near an edge he doubles back toward the character
        // instead of running off the display.
        if (tag.turn == 1) {
          f.facing = toward;
          speed = 153;
        } else {
          const bool at_edge = fx - d.left < 60 || d.right - fx < 60;
          f.facing = at_edge ? toward : -toward;
          speed = 144.5f;
        }
      }
      f.x += speed * dt * f.facing;
      f.running = speed > 65;
      if (speed > 0) f.walk_phase += (f.running ? 7 : 5.6f) * dt;
      keep_on_display(f, d, dt);
      break;
    }
  }
  // Leaving and scripted passes return earlier, so they are not moved off the monitor.
  keep_off_desk_screen(f, m, d);
  f.y = friend_top(c);
}

figure::Pose friend_pose(const FriendState& f, float t) {
  using figure::Pose;
  const Pose& neutral = figure::neutral_pose;
  if (f.script_mode == 2) {
    const float s = std::clamp((t - f.script_start) / 0.6f, 0.0f, 1.0f);
    // The sine goes 0, 1, 0 over 0.6 seconds, so he is back in the neutral pose when friend_step
    // ends the hop.
    return figure::blend_poses(neutral, figure::hop_tuck_pose, std::sin(kPi * s));
  }
  if (f.script_mode == 3) return life::act_gesture_pose(f.script_gesture, t - f.script_start);
  switch (f.phase) {
    case FriendPhase::copying: {
      const float len = life::activity_duration(f.kind, f.sub);
      // Blends in over the first 0.8 seconds and out over the last 0.8; for a 4-second act the
      // fade out begins at 3.2.
      const float k = smooth(f.time / 0.8f) * (1 - smooth((f.time - (len - 0.8f)) / 0.8f));
      return figure::blend_poses(neutral, life::activity_pose(f.kind, f.sub, f.time), k);
    }
    case FriendPhase::high_five: {
      const float k = smooth(f.time / 0.35f) * (1 - smooth((f.time - 0.9f) / 0.4f));
      return figure::blend_poses(neutral, figure::wave_up_pose, k);
    }
    case FriendPhase::smell: {
      // Leaning in to sniff, recoiling with the arms up, then lying flat until he gets up again.
      static const Pose sniff = figure::make_pose(103, 6, 0.35f, 0.1f, 2, -0.1f, 0.2f, 0.15f, 0.1f, 0.3f, 0.6f, -0.2f, 0.5f);
      static const Pose recoil = figure::make_pose(104, -6, -0.3f, 0, 2, 0.2f, 0.1f, -0.15f, 0.2f, 2.6f, 0.4f, -2.6f, 0.4f);
      static const Pose flat = figure::make_pose(105, 0, 0, 0, 2, 0.05f, 0.05f, -0.05f, 0.05f, 1.2f, 0.3f, -1.2f, 0.3f);
      const float s = f.time;
      // Each stretch starts from the pose the one before has fully reached, so the figure does not
      // jump at 0.7, 1.7 or 5.6 seconds.
      if (s < 0.7f) return figure::blend_poses(neutral, sniff, smooth(s / 0.3f));
      if (s < 1.7f) return figure::blend_poses(sniff, recoil, smooth((s - 0.7f) / 0.25f));
      if (s < 5.6f) return figure::blend_poses(recoil, flat, smooth((s - 1.7f) / 0.5f));
      return figure::blend_poses(flat, neutral, smooth((s - 5.6f) / 0.8f));
    }
    default: break;
  }
  if (f.walking) return life::locomotion_pose(f.running ? 1 : 0, f.walk_phase, 0);
  return neutral;
}

std::optional<SpokenLine> paint_friend(Painter& p, const FriendState& f, Vec2 origin, float clock, bool with_line) {
  figure::FigureParams params{max_look()};
  params.facing = f.facing;
  params.time = clock + 1.3f;
  float drop = 0;
  if (f.phase == FriendPhase::high_five) params.expression = 5;
  if (f.phase == FriendPhase::copying && f.kind == life::act_gesture) params.expression = life::act_gesture_expression(f.sub);
  if (f.phase == FriendPhase::smell) {
    const float s = f.time;
    params.expression = s < 0.7f ? 0 : s < 1.7f ? 2 : s < 2.2f ? 8 : s < 6.2f ? 7 : 3;
    // The fall runs from 2.2 to 2.65 seconds, then a small rebound lifts him and settles: at 2.8
    // the tilt is 0.92 of a quarter turn, about 83 degrees.
    const float pp = smooth((s - 2.65f) / 0.1f), q = smooth((s - 2.85f) / 0.1f);
    const float w = -0.08f * pp * (1 - q);
    const float T = (1 - smooth((s - 5.6f) / 0.8f)) * (smooth((s - 2.2f) / 0.45f) + w) * (-kPi / 2);
    params.tilt = T * sign_of(f.facing);
    drop = std::fabs(T) / (kPi / 2) * 62;
  }
  // The walk's gait moves the figure along; a figure that stands keeps its rest clock.
  const figure::FigurePoints pts = figure::draw_figure(p, friend_pose(f, clock), params, origin.x, origin.y + drop, 150);
  if (f.phase == FriendPhase::smell && f.time >= 2.6f && f.time < 6.2f) {
    for (int k = 0; k < 3; ++k) {
      const float a = 5 * clock + 2 * kPi * static_cast<float>(k) / 3;
      paint_star(p, Color32::rgb(255, 205, 40), Vec2{pts.head.x + 16 * std::cos(a), pts.head.y - 14 + 4 * std::sin(a)}, 4);
    }
  }
  if (!f.line || clock >= f.line_until) return std::nullopt;
  // A white bubble above his head, kept within his window's width.
  SpokenLine line;
  line.text = *f.line;
  line.boxed = true;
  // The width is estimated from the byte count: 7 bytes give 55.4 points. The cap also keeps the
  // clamp below valid, since at 146 its two limits meet in the window's middle.
  line.box_width = std::min(146.0f, 12 + 6.2f * static_cast<float>(f.line->size()));
  const float top = std::max(origin.y + 2, pts.head.y - 52);
  line.centre = Vec2{std::clamp(pts.head.x, origin.x + 2 + line.box_width / 2, origin.x + 148 - line.box_width / 2),
                     top + kBoxedLineHeight / 2};
  if (with_line) {
    const Vec2 size = spoken_line_window_size(line, Vec2{});
    // The line is painted at the painter's origin, then what it added is shifted so that its
    // centre lands on line.centre.
    const std::size_t first = p.next_index();
    paint_spoken_line(p, line, size);
    p.translate_range(first, p.next_index(), line.centre - size * 0.5f);
  }
  return line;
}

}  // namespace zeppik::companions
