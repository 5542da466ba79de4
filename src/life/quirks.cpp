/*
 * Runs the character's small habits, from choosing one to its timed lines, sounds and puffs.
 * play_quirk takes a quirk number and usually turns it into an activity through start, which sets
 * m.timer to zero; quirk_tick then takes the activity kind, not the quirk number, and fires
 * whatever cues lie between two activity times. Effects that outlast a cue are stored as deadlines
 * on the character's clock, such as m.smile_until. deal_gag is separate and keeps its state in the
 * deck passed to it.
 */
#include "src/life/quirks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/life/life_commands.h"
#include "src/memory/look.h"

namespace zeppik::life {

namespace {

constexpr std::array<const char*, 3> kLace = {"Hold on, my lace came undone...", "Oops, shoelace!",
                                              "Double knot this time."};
constexpr std::array<const char*, 3> kWondering = {"Hmm... where was I going?", "Now what was I doing?",
                                                   "Did I leave the stove on?"};
constexpr std::array<const char*, 3> kRock = {"Rock on!", "Wheedly-wheedly-wee!", "Guitar solo!"};
constexpr std::array<const char*, 3> kSkipping = {"La la la!", "Skippity skip!", "What a lovely day!"};
constexpr std::array<const char*, 3> kJoy = {"Yippee!", "Woohoo!", "Life is good!"};
constexpr std::array<const char*, 3> kGreeting = {"Hi there!", "Hello, you!", "*waves*"};
constexpr std::array<const char*, 4> kBigToot = {
    "Oops! ...That was the floor squeaking. Definitely the floor.",
    "Excuse me! The fall knocked the wind out of me. Literally.", "Pardon me! I meant to do that.",
    "Whoa! I think I landed on a whoopee cushion!"};
constexpr std::array<const char*, 2> kSmallToot = {"Eep! ...Was that my shoe?", "Hee... tiny one. Excuse me!"};
constexpr std::array<const char*, 4> kAfterTrip = {"Phew... nobody smelled that either, right?",
                                                   "*fans the air* Moving on!", "Don't light a match for a minute!",
                                                   "Better out than in, they say!"};
constexpr std::array<const char*, 3> kSneaky = {"Heh heh heh...", "Nobody's looking...", "Hold my... nothing."};
constexpr std::array<const char*, 4> kApology = {"Phew! ...In my defence, it was the beans.",
                                                 "Okay, okay. That one was a weapon.",
                                                 "I'm calling that one the knockout special!",
                                                 "Sorry, sorry! I'll open a window."};
constexpr std::array<const char*, 4> kCoin = {"Ooh, a shiny penny!", "Finders keepers!", "Lucky coin!",
                                              "Someone dropped a coin!"};

bool at(float t0, float t1, float mark) { return t0 < mark && mark <= t1; }

// Gives each activity the same clean beginning. The timer has to be zero because the cues and
// poses are measured from it.
void start(CharacterMotion& m, uint8_t kind) {
  m.state = st::activity;
  m.kind = kind;
  m.sub = 0;
  m.timer = 0;
  m.pending_think.reset();
  m.walk_style = 0;
}

// Places the puffs on the side away from the facing direction, 0.07 s apart, with seven for the
// big version and three for the small one.
void puffs_of_trip(Ctx& c, bool big) {
  auto& m = c.m();
  const float cx = m.x + 75, f = m.facing, now = c.clock();
  const int n = big ? 7 : 3;
  for (int i = 0; i < n; ++i) {
    const float u = c.r(), v = c.r();
    c.s.particles.push_back(DustParticle{4, cx - 13 * f, m.y + 100, -f * (10 + 16 * u), -(4 + 16 * v),
                                         now + 0.07f * static_cast<float>(i), 1.8f});
  }
  const float offsets[3] = {14, 24, 34}, starts[3] = {0.35f, 0.55f, 0.75f};
  for (int i = 0; i < 3; ++i)
    c.s.particles.push_back(DustParticle{5, cx - 13 * f - offsets[i] * f, m.y + 92, 0, -22, now + starts[i], 1.8f});
}

// Takes its side from toot_direction and not from m.facing, because by the time of this cue
// quirk_tick has turned the character the other way.
void puffs_toward_victim(Ctx& c) {
  auto& m = c.m();
  const float cx = m.x + 75, s = c.s.toot_direction, now = c.clock();
  for (int i = 0; i < 12; ++i) {
    const float u = c.r(), v = c.r();
    c.s.particles.push_back(DustParticle{4, cx + 13 * s, m.y + 100, s * (14 + 13 * u), 4 - 18 * v,
                                         now + 0.06f * static_cast<float>(i), 2.6f});
  }
  const float starts[4] = {0.3f, 0.55f, 0.8f, 1.05f};
  for (int i = 0; i < 4; ++i)
    c.s.particles.push_back(DustParticle{5, cx + 13 * s + 12 * s * static_cast<float>(i + 1), m.y + 90, 6 * s, -20,
                                         now + starts[i], 2.2f});
}

void act_sound(Ctx& c, const char* name, float volume) {
  Request r{RequestKind::act_sound, name};
  // The request has its volume carried in dx.
  r.dx = volume;
  c.ev.requests.push_back(std::move(r));
}

}  // namespace

std::string quirk_time_line(int hour, int minute) {
  // Hours wrap in both directions, so -1 becomes 23 and 25 becomes 1, while minutes are clamped,
  // so 75 becomes 59. Midnight and noon both read as 12: hour 0 and minute 5 give "It's 12:05
  // already! Way past my bedtime!".
  hour = ((hour % 24) + 24) % 24;
  minute = std::clamp(minute, 0, 59);
  const int h12 = hour % 12 == 0 ? 12 : hour % 12;
  std::string line = "It's " + std::to_string(h12) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) +
                     " already!";
  if (hour >= 11 && hour <= 13)
    line += " Is it lunchtime yet?";
  else if (hour >= 17 && hour <= 19)
    line += " Almost dinner time!";
  else if (hour < 5 || hour >= 22)
    line += " Way past my bedtime!";
  return line;
}

// Cards are dealt from the back of the vector, and the deck is refilled and shuffled only once it
// is empty.
std::optional<uint8_t> deal_gag(GagDeck& deck, bool allow_somersault, uint64_t& rng) {
  auto& cards = deck.cards;
  if (cards.empty()) {
    for (uint8_t k = 0; k < kGagCards; ++k) cards.push_back(k);
    for (std::size_t i = cards.size() - 1; i >= 1; --i) {
      // Picks a partner from 0 to i; the min covers a product that rounds up to i + 1.
      const auto j = std::min(static_cast<std::size_t>(std::floor(static_cast<double>(i + 1) * xorshift_uniform(rng))), i);
      std::swap(cards[i], cards[j]);
    }
    // The cards are all different, so swapping the ends is enough to move the last dealt card off
    // the top.
    if (deck.last && cards.back() == *deck.last) std::swap(cards.back(), cards.front());
  }
  std::size_t pick = cards.size() - 1;
  if (!allow_somersault) {
    // Steps down from the top past card 0. If nothing else is left the result is nullopt and the
    // deck stays as it is, so card 0 waits for a call that allows it.
    std::size_t i = cards.size();
    while (i > 0 && cards[i - 1] == 0) --i;
    if (i == 0) return std::nullopt;
    pick = i - 1;
  }
  const uint8_t card = cards[pick];
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(pick));
  deck.last = card;
  return card;
}

void play_quirk(Ctx& c, uint8_t kind) {
  auto& m = c.m();
  if (m.state != st::idle && m.state != st::activity) return;
  if (kind >= kQuirkKinds) kind = 0;
  // The toot-faint needs a pet or the friend to faint; without either it is the plain trip.
  if (kind == 13) kind = 2;
  const float now = c.clock();
  switch (kind) {
    case 0: start(m, look_around); break;
    case 1:
      c.ev.say(c.pick(kLace));
      start(m, tie_lace);
      break;
    case 2:
      c.ev.effect("Basso", 0.35f);
      // Requested at the start, three seconds before quirk_tick reaches the cue that uses such a
      // sound.
      c.ev.request(RequestKind::prepare_toot_sounds);
      start(m, trip_and_fall);
      break;
    case 3:
      c.ev.say(c.pick(kWondering));
      start(m, scratch_head);
      break;
    case 4:
      c.ev.say("Ah... ah...");
      start(m, sneeze);
      break;
    case 5:
      c.ev.say(quirk_time_line(c.in.local_hour, c.in.local_minute));
      start(m, check_watch);
      break;
    case 6: start(m, pick_up_look); break;
    case 7:
      c.ev.say(c.pick(kRock));
      start(m, air_guitar);
      break;
    case 8:
      c.ev.say(c.pick(kSkipping));
      // No activity begins here. The deadline alone makes walking_pose draw the skipping gait
      // while the character is idle.
      m.hurry_until = now + 4;
      break;
    case 9: m.whistle_until = now + 6; break;
    case 10:
      c.ev.say(c.pick(kJoy));
      // Fills in the jump by hand for physics_frame: -620 is the upward speed and f[0] the forward
      // speed. Under a gravity of 1800 this rises about 107 points and returns to the same level
      // after about 0.69 s.
      m.state = st::jumping;
      m.kind = m.sub = 0;
      m.f = {};
      m.timer = -620;
      m.f[0] = 65;
      m.smile_until = now + 1.5f;
      break;
    case 11:
      c.ev.say("*yawn* Big stretch!");
      start(m, stretch);
      break;
    default:
      c.ev.say(c.pick(kGreeting));
      start(m, wave);
      break;
  }
}

void play_any_quirk(Ctx& c) {
  // Yields 0 to 12, so number 13 is not drawn; the min covers a random value of exactly 1.
  play_quirk(c, static_cast<uint8_t>(std::min(static_cast<int>(13 * c.r()), 12)));
}

void quirk_tick(Ctx& c, uint8_t kind, float t0, float t1, float dt) {
  auto& m = c.m();
  const float now = c.clock();
  switch (kind) {
    case trip_and_fall: {
      // The stumble slows evenly from 90 points per second to a stop at 0.55 s, for example 45 at
      // 0.275 s, and carries the figure about 25 points in all.
      if (t1 < 0.55f) walk_step(c, 90 * (1 - t1 / 0.55f) * dt);
      if (at(t0, t1, 0.55f)) {
        c.ev.say("Oof!");
        c.ev.effect("Bottle", 0.3f);
      }
      if (at(t0, t1, 1.9f)) c.ev.say("I'm okay! Nobody saw that, right?");
      if (at(t0, t1, 3.0f)) {
        const bool small = c.r() < 0.3f;
        if (!small) {
          // pick_expression tests the alarm before the smile, so the two overlapping deadlines
          // show 0.8 s of alarm and then a smile up to 2.4 s.
          m.alarmed_until = now + 0.8f;
          m.smile_until = now + 2.4f;
        }
        // The permission covers the sound alone; the puffs and the spoken line come either way.
        if (sound_allowed(c.s, c.in)) act_sound(c, small ? "squeak" : "toot", 0.5f);
        puffs_of_trip(c, !small);
        c.ev.say(small ? c.pick(kSmallToot) : c.pick(kBigToot));
      }
      if (at(t0, t1, 4.4f)) c.ev.say(c.pick(kAfterTrip));
      break;
    }
    // A scene in fixed order: look toward the target side, turn away, let go at 1.6 s, whistle,
    // turn back at 4.1 s and apologise at 7.4 s. Both turns derive from s, so the facing at the
    // start does not matter.
    case sky_then_dig: {
      const float s = c.s.toot_direction;
      if (at(t0, t1, 0.25f)) m.facing = s;
      if (at(t0, t1, 0.9f)) {
        m.facing = -s;
        c.ev.say(c.pick(kSneaky));
      }
      if (at(t0, t1, 1.6f)) {
        if (sound_allowed(c.s, c.in)) act_sound(c, "toot", 0.5f);
        m.smile_until = now + 1.2f;
        puffs_toward_victim(c);
      }
      if (at(t0, t1, 2.0f)) m.whistle_until = now + 1.8f;
      if (at(t0, t1, 4.1f)) {
        m.facing = s;
        m.alarmed_until = now + 0.9f;
        switch (c.pick_index(3)) {
          case 0: c.ev.say("Max?! Oh no. Was it that bad?!"); break;
          case 1: c.ev.say("Max! Stay with me, buddy!"); break;
          default: c.ev.say("Uh oh. Man down! Max is down!"); break;
        }
      }
      if (at(t0, t1, 7.4f)) {
        m.smile_until = now + 2;
        c.ev.say(c.pick(kApology));
      }
      break;
    }
    case sneeze:
      if (at(t0, t1, 1.35f)) c.ev.say("Achoo!");
      break;
    case pick_up_look:
      // Stays silent while another pick-up is in progress, since the coin line would not fit it.
      if (at(t0, t1, 1.0f) && !c.s.pick_up_in_progress) {
        c.ev.say(c.pick(kCoin));
        m.smile_until = now + 1.5f;
      }
      break;
    default: break;
  }
}

}  // namespace zeppik::life
