/*
 * Drives the pet's behaviour and holds the trick tables. pet_step takes one of three courses per
 * pass, in this order: the smell reaction, a scripted move, or the pet's own life of tricks,
 * following and batting the ball. All three write the same pose, lift, roll, shift and goal, so
 * each clears what an earlier one may have left. Moments are kept as run-clock times, and x is the
 * left edge of a box whose centre is 65 points further right. place_pet has to create the record
 * first; without one, pet_step and pet_greeting do nothing.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "src/companions/companions.h"

namespace zeppik::companions {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Trick durations and the weights of the dog and the cat, trick by trick.
constexpr std::array<float, 10> kTrickSeconds = {3.0f, 3.4f, 3.2f, 3.2f, 2.2f, 2.6f, 2.2f, 3.4f, 3.0f, 2.2f};
// The dog's weights add up to 15, the cat's to 13. A zero keeps that trick from being drawn for
// the kind, though start_pet_trick still accepts it.
constexpr std::array<std::array<uint8_t, 10>, 2> kTrickWeights = {{{3, 3, 3, 2, 2, 2, 0, 0, 0, 0},
                                                                   {1, 0, 1, 0, 0, 0, 3, 3, 3, 2}}};

float smooth(float s) {
  s = std::clamp(s, 0.0f, 1.0f);
  return s * s * (3 - 2 * s);
}
float sign_of(float v) { return v >= 0 ? 1.0f : -1.0f; }
float frac(float v) { return v - std::floor(v); }

const ScreenRect& display_at(const life::Ctx& c, float x) {
  // The right edge is excluded, so a point on the border of two adjoining displays belongs to the
  // right one. A point on no display falls back to the current one.
  for (const ScreenRect& d : life::screens_of(c.in))
    if (d.left <= x && x < d.right) return d;
  return life::current_screen(c.s, c.in);
}

// The pet's feet line over the floor at x: 5 above the floor, higher on flood water deeper than 35 points.
float pet_ground(const life::Ctx& c, float x) {
  const float f = display_at(c, x).usable_bottom;
  float g = f - 5;
  // The min lets water only raise the pet: at level 40 f - 2 loses to f - 5, at level 100 the line
  // is f - 62.
  if (c.in.flood_level > 35) g = std::min(f + 38 - c.in.flood_level, f - 5);
  return g;
}

void call(Ctx& x, bool excited) { pet_greeting(x, excited); }

// Moves the pet's centre toward tx by at most `most` points; true when it moved more than half a point.
bool move_toward(PetState& p, float tx, float most) {
  const float cx = p.box_x + 65, d = tx - cx;
  // The clamp shortens the last step, so the pet stops on tx and does not pass it.
  const float step = std::clamp(d, -most, most);
  p.box_x += step;
  return std::fabs(step) > 0.5f;
}

bool is_dizzy(const life::CharacterMotion& m) { return life::in_activity(m, life::dizzy); }

// One pass of a running trick; false once it is over.
bool trick_pass(Ctx& x, PetState& p, float dt) {
  const auto& m = x.c.m();
  const float now = x.now(), t = now - p.trick_start;
  if (t >= pet_trick_duration(p.trick)) return false;
  const float cx = m.x + 75, px = p.box_x + 65;
  const bool dog = p.kind == 0;
  // Fires at t = 0 and then once per period: at 1.6 per second, at 0, 0.625 and 1.25. A late pass
  // fires once for the beats it missed, because the step jumps to n + 1.
  auto every = [&](float per_second) {
    const int32_t n = static_cast<int32_t>(std::floor(t * per_second));
    if (n < p.trick_step) return false;
    p.trick_step = n + 1;
    return true;
  };
  // Shares trick_step with every(), so one trick can use only one of the two.
  auto once_after = [&](float at) {
    if (t < at || p.trick_step != 0) return false;
    p.trick_step = 1;
    return true;
  };
  p.goal = 0;
  switch (p.trick) {
    case 0:  // zoomies
      // The second test turns the pet only while it runs outward; without it the direction would
      // flip on each pass spent beyond 230 points.
      if (std::fabs(px - cx) > 230 && sign_of(px - cx) == p.trick_direction) p.trick_direction = sign_of(cx - px);
      p.box_x += 400 * dt * p.trick_direction;
      p.facing = p.trick_direction;
      p.walk_phase += 24 * dt;
      if (every(1.6f)) call(x, true);
      break;
    case 1:  // circles around the character
      p.box_x = cx + 150 * std::sin(3.3f * t) - 65;
      // The cosine is the slope of the sine above, so the pet faces the way the swing carries it.
      p.facing = sign_of(std::cos(3.3f * t));
      p.walk_phase += 22 * dt;
      if (every(1.2f)) call(x, true);
      break;
    case 2: {  // hops along in front
      move_toward(p, cx + 55 * m.facing, 300 * dt);
      p.facing = sign_of(cx - (p.box_x + 65));
      p.pose = Hop;
      // Each hop is half a sine, 0 to the peak and back, 2.2 times a second; the call below uses
      // the same rate and so falls on the take-off.
      p.lift = std::sin(kPi * frac(2.2f * t)) * (dog ? 40.0f : 26.0f);
      p.walk_phase += 14 * dt;
      if (every(2.2f)) call(x, dog);
      break;
    }
    case 3: {  // heel
      const bool moved = move_toward(p, cx - 48 * m.facing, 160 * dt);
      p.facing = sign_of(cx - (p.box_x + 65));
      p.pose = moved ? Stand : Beg;
      // Having arrived behind the character, the pet begs and has no goal; when the character
      // moves off, it stands and follows again.
      if (!moved) p.goal = kNoGoal;
      p.walk_phase += 12 * dt;
      if (once_after(1)) call(x, true);
      break;
    }
    case 4:  // rolls over
      p.pose = Curl;
      // One full turn between 0.2 and 1.5 seconds. It ends at a whole turn, so resetting roll to 0
      // afterwards shows no jump.
      p.roll = -2 * kPi * smooth((t - 0.2f) / 1.3f) * sign_of(p.facing);
      p.goal = kNoGoal;
      if (once_after(1.8f)) call(x, true);
      break;
    case 5:  // chases its tail
      p.facing = sign_of(std::sin(9 * t));
      p.walk_phase += 18 * dt;
      if (every(2)) call(x, true);
      break;
    case 6:  // pounces
      if (t < 1.2f) {
        p.pose = Bow;
        p.shift = 2.2f * std::sin(26 * t);
        p.goal = kNoGoal;
      } else if (t < 1.7f) {
        p.pose = Hop;
        // Half a sine over the 0.5-second leap, up to 44 points and down again, while the pet
        // travels about 95 points forward.
        p.lift = 44 * std::sin(2 * kPi * (t - 1.2f));
        p.box_x += 190 * dt * sign_of(p.facing);
        p.walk_phase += 10 * dt;
        if (once_after(1.2f)) call(x, true);
      } else {
        p.pose = Sit;
        p.lift = 0;
        p.goal = kNoGoal;
      }
      break;
    case 7: {  // rubs against the character, purring, with hearts
      const float tx = cx + 10 * m.facing;
      if (std::fabs(tx - px) > 1) {
        move_toward(p, tx, 150 * dt);
        p.facing = sign_of(tx - px);
        p.pose = Stand;
        p.walk_phase += 9 * dt;
      } else {
        p.pose = Still;
        p.goal = kNoGoal;
        p.shift = 8 * std::sin(3.2f * t);
        p.facing = sign_of(std::sin(1.6f * kPi * t));
        // Read before every(), which raises trick_step; this way the purr sounds once while the
        // particles repeat.
        const bool first = p.trick_step == 0;
        if (every(1.1f)) {
          if (first) x.c.ev.effect("purr", 0.25f);
          x.c.s.particles.push_back(life::DustParticle{0, p.box_x + 65, p.box_y + 76, 0, -40, now, 1.3f});
        }
      }
      break;
    }
    case 8:
      p.pose = PawUp;
      p.goal = kNoGoal;
      break;
    case 9:
      p.pose = Stretch;
      p.goal = kNoGoal;
      if (once_after(0.8f)) call(x, false);
      break;
    default: return false;
  }
  return true;
}

}  // namespace

// An unknown trick lasts 0 seconds, so trick_pass reports it over on its first pass.
float pet_trick_duration(uint8_t trick) { return trick < kTrickSeconds.size() ? kTrickSeconds[trick] : 0.0f; }

uint8_t pick_pet_trick(uint8_t kind, float u) {
  const auto& w = kTrickWeights[kind == 1 ? 1 : 0];
  int total = 0;
  for (uint8_t v : w) total += v;
  // For a dog and u = 0.5 the pick is 7.5; less 3 and 3 that leaves 1.5, which is under trick 2's
  // weight of 3.
  float pick = u * static_cast<float>(total);
  uint8_t last = 0;
  for (uint8_t i = 0; i < w.size(); ++i) {
    if (w[i] == 0) continue;
    last = i;
    if (pick < static_cast<float>(w[i])) return i;
    pick -= static_cast<float>(w[i]);
  }
  // Reached when u is 1 or rounding uses up the weights; last is then the final trick with a
  // weight, 5 for the dog and 9 for the cat.
  return last;
}

float fade_factor(float t, float length, float edge) {
  // Avoids a division by zero, and a negative or NaN edge also gives 0.
  if (!(edge > 0)) return 0;
  const float a = std::clamp(t / edge, 0.0f, 1.0f), b = std::clamp((t - (length - edge)) / edge, 0.0f, 1.0f);
  return smooth(a) * (1 - smooth(b));
}

void start_pet_smell_reaction(PetState& pet, float now) {
  // The value is the number of the next line due, 1 to 3, then 4 until the end; 0 means no
  // reaction. scripted_mode is untouched, so a scripted move resumes afterwards.
  pet.reaction = 1;
  pet.reaction_start = now;
}

void start_pet_trick(PetState& pet, uint8_t trick, float now, float facing) {
  if (trick >= kTrickSeconds.size()) return;
  // A script left on would keep pet_step from reaching the tricks.
  pet.scripted_mode = -1;
  pet.trick = trick;
  pet.trick_start = now;
  pet.trick_step = 0;
  pet.trick_direction = sign_of(facing);
  pet.facing = sign_of(facing);
  // Default pauses after the trick; pet_step replaces next_trick_at for the tricks it starts
  // itself.
  pet.next_trick_at = now + pet_trick_duration(trick) + 8;
  pet.next_call_at = now + pet_trick_duration(trick) + 1;
}

void pet_greeting(Ctx& x, bool excited) {
  if (!x.s.pet) return;
  PetState& p = *x.s.pet;
  const bool cat = p.kind == 1;
  const bool first = x.c.r() < 0.5f;
  const char* line = cat ? (excited ? (first ? "Mrrow!" : "Meow!") : (first ? "Meow?" : "Mew."))
                         : (excited ? (first ? "Yip!" : "Arf arf!") : (first ? "Woof!" : "Ruff!"));
  p.line = line;
  p.line_until = x.now() + 1.4f;
  if (x.sound_fx) {
    x.c.ev.effect(cat ? "meow" : (excited ? "yip" : "bark"), 0.3f);
  } else if (life::sound_allowed(x.c.s, x.c.in)) {
    if (cat)
      x.c.ev.voice("Junior", "meow");
    else
      x.c.ev.voice("Ralph", "woof");
  }
}

void place_pet(Ctx& x, uint8_t kind) {
  if (kind > 1) {
    x.s.pet.reset();  // no pet: the record is absent, so no line can ever be set
    return;
  }
  const auto& m = x.c.m();
  const float now = x.now();
  // Minus the facing puts the pet behind: character centred at 500 and facing right gives 380.
  const float p = m.x + 75 - 120 * m.facing;
  PetState pet;
  pet.box_x = p - 65;
  pet.box_y = pet_ground(x.c, p) - 116;
  pet.facing = m.facing;
  pet.next_decision = now + 1;
  pet.next_trick_at = now + 14;
  pet.busy_until = now + 3;
  pet.next_call_at = now + 5;  // the greeting stays the first thing it says
  pet.kind = kind;
  x.s.pet = pet;
  // Has to follow the assignment, since the greeting is written into the stored record.
  pet_greeting(x, true);
}

void pet_step(Ctx& x, float dt) {
  if (!x.s.pet) return;
  PetState& p = *x.s.pet;
  life::Ctx& c = x.c;
  const auto& m = c.m();
  const float now = x.now();
  // 255 stands for no activity, so the tests below need not look at the state again.
  const uint8_t activity = m.state == life::st::activity ? m.kind : 255;
  const bool motion_allowed = c.in.settings.motion == life::MotionSetting::lively ||
                              (c.in.settings.motion == life::MotionSetting::follow && !c.in.reduce_motion);
  const float ground = pet_ground(c, p.box_x + 65);
  // Five draws are taken on each pass with a pet, used or not, so the branch taken does not change
  // this count.
  float u[5];
  for (float& v : u) v = c.r();
  const float cx = m.x + 75;
  const bool dog = p.kind == 0;
  auto face_character = [&] { p.facing = sign_of(cx - (p.box_x + 65)); };
  auto clear_motion = [&] {
    p.trick = kNoTrick;
    p.lift = p.roll = p.shift = 0;
    p.goal = kNoGoal;
  };

  if (p.reaction != 0) {
    // Ends a running trick and zeroes the offsets, so each stretch below sets only what it needs.
    clear_motion();
    const float t = now - p.reaction_start;
    // Each line once, on the first pass at most 0.05 s after its moment.
    auto line_at = [&](uint32_t stage, float at, const char* text) {
      if (p.reaction != stage || t < at) return;
      if (t - at <= 0.05f) {
        p.line = text;
        p.line_until = now + 1.3f;
      }
      // The stage advances even when the line came too late to be shown, so a stalled program does
      // not bring up old lines.
      p.reaction = stage + 1;
    };
    line_at(1, 0.7f, "*sniff sniff*");
    line_at(2, 1.7f, dog ? "*GAG!*" : "*HISS-GAG!*");
    line_at(3, 5.6f, dog ? "*sneeze* Wuff?!" : "Mrrp?!");
    if (t < 0.7f) {
      p.pose = Sit;
      face_character();
    } else if (t < 1.7f) {
      p.pose = Beg;
      p.shift = 2.5f * std::sin(22 * t);
    } else if (t < 2.2f) {
      p.pose = Hop;
      p.lift = 16 * fade_factor(t - 1.7f, 0.5f, 0.15f);
      p.shift = 3 * std::sin(40 * t);
    } else if (t < 5.6f) {
      p.pose = Curl;
      // Half a turn in 0.35 seconds leaves the pet on its back; the shift below is a 2-point
      // twitch for 8 percent of each 0.77-second cycle.
      p.roll = kPi * smooth((t - 2.2f) / 0.35f) * sign_of(p.facing);
      p.shift = frac(1.3f * (t - 2.2f)) < 0.08f ? 2.0f : 0.0f;
    } else if (t < 6.4f) {
      p.pose = Sit;
      p.shift = 5 * std::sin(34 * t) * (1 - (t - 5.6f) / 0.8f);
    } else {
      p.reaction = 0;
      p.pose = Stand;
      p.next_trick_at = std::max(p.next_trick_at, now + 10);
    }
  } else if (p.scripted_mode != -1) {
    clear_motion();
    if (p.scripted_mode == 1) {
      const float px = p.box_x + 65, d = p.scripted_value - px;
      p.pose = Stand;
      if (std::fabs(d) <= 1) {
        p.scripted_mode = 0;
      } else {
        move_toward(p, p.scripted_value, 230 * dt);
        p.facing = sign_of(d);
        p.walk_phase += 14 * dt;
        p.goal = 0;
      }
    } else if (p.scripted_mode == 2) {
      // In this mode scripted_value is the hop's start time, whereas in mode 1 it is the x to run
      // to. Both end in mode 0, which sits and faces the character.
      const float s = std::clamp((now - p.scripted_value) / 0.6f, 0.0f, 1.0f);
      p.pose = Hop;
      p.lift = std::sin(kPi * s) * (dog ? 40.0f : 26.0f);
      face_character();
      if (s >= 1) p.scripted_mode = 0;
    } else {
      p.pose = Sit;
      face_character();
    }
  } else {
    const bool thrown = m.state == life::st::held || m.state == life::st::falling || m.state == life::st::thrown;
    const bool ball = x.s.ball.has_value();
    // a. A new trick now and then.
    if (motion_allowed && p.trick == kNoTrick && !ball && now > p.next_trick_at &&
        (activity == 0 || activity == life::wave || activity == 255) && !thrown && !is_dizzy(m)) {
      // With u[0] = 0.5 and a liveliness of 1 the pause is 23 seconds. The floor of 0.3 limits it
      // to under 107 and prevents a division by zero.
      const float gap = (14 + 18 * u[0]) / std::max(x.liveliness, 0.3f);
      const uint8_t trick = pick_pet_trick(p.kind, u[1]);
      start_pet_trick(p, trick, now, cx - (p.box_x + 65));
      // Must follow start_pet_trick, which writes its own next_trick_at.
      p.next_trick_at = now + pet_trick_duration(trick) + gap;
      call(x, true);
    }
    // b. A dog jumps along with a jumping character.
    if (dog && p.trick == kNoTrick && motion_allowed &&
        (m.state == life::st::jumping || m.state == life::st::hopping)) {
      start_pet_trick(p, 2, now, cx - (p.box_x + 65));
      p.next_trick_at = now + 12;
    }
    // c. The running trick; any trick ends when the character is far away.
    if (p.trick != kNoTrick) {
      // Beyond 300 points trick_pass is not even run, so the pet drops the trick and can follow in
      // this same pass.
      if (std::fabs(p.box_x + 65 - cx) > 300 || !trick_pass(x, p, dt)) {
        clear_motion();
        p.pose = Stand;
      }
    }
    if (p.trick == kNoTrick) {
      p.lift = p.roll = p.shift = 0;
      // d. A worried call while the character flies or is dizzy.
      if ((m.state == life::st::falling || m.state == life::st::thrown || is_dizzy(m)) && now > p.next_call_at) {
        p.next_call_at = now + 5;
        call(x, false);
      }
      // e. Following the character, or the ball while it is out.
      const float target = ball ? x.s.ball->x : cx - 55 * m.facing;
      const float px = p.box_x + 65, d = std::fabs(target - px);
      bool walk = false;
      p.goal = kNoGoal;
      if (activity == life::sleep || activity == life::think) {
        if (d <= 14) p.pose = Sleep; else walk = true;
      } else if (activity == life::dance) {
        if (d <= 14 && !ball) {
          p.pose = Stand;
          face_character();
        } else {
          walk = true;
        }
      } else if (activity == 255) {
        // With a ball out the pet keeps walking even within 14 points, so it stays on the ball;
        // with the character resting, thinking or busy at something other than dancing, it settles
        // there.
        if (d <= 14 && !ball) p.pose = m.state == life::st::idle ? Stand : Sit; else walk = true;
      } else {
        if (d <= 14) p.pose = Sit; else walk = true;
      }
      if (walk) {
        float speed = 83, legs = 9;
        if (ball || d > 140 || m.run) speed = 200, legs = 16;
        p.pose = Stand;
        p.goal = 0;
        p.facing = sign_of(target - px);
        // The min ends the step on the target: with 2 points left and 4 allowed, it moves 2.
        p.box_x += sign_of(target - px) * std::min(speed * dt, d);
        p.walk_phase += legs * dt;
        if (now > p.next_call_at) {
          p.next_call_at = now + 25 + 30 * u[4];
          call(x, false);
        }
      }
      if (activity == life::dance && d < 120) {
        p.pose = Hop;
        p.lift = 8 * std::fabs(std::sin(10 * now));
      }
    }
    // f. The pet bats the ball that comes near.
    if (x.s.ball) {
      BallState& b = *x.s.ball;
      // The ball must be within 22 points sideways and near the ground; the 1.5-second wait keeps
      // one meeting from counting as several bats.
      if (std::fabs(b.x - (p.box_x + 65)) < 22 && b.y > ground - 30 && now - b.last_bat > 1.5f) {
        b.last_bat = now;
        b.vx = (150 + 150 * u[2]) * sign_of(p.facing);
        // Negative is upward: between 200 and 380, while the sideways speed is 150 to 300 the way
        // the pet faces.
        b.vy = -(200 + 180 * u[3]);
        b.away_start = now;
      }
    }
  }
  // ground was taken at the x the pass began with, so a pet that crosses to another display gets
  // that floor on the next pass. The lift is kept apart from box_y.
  p.box_y = ground - 116;
}

}  // namespace zeppik::companions
