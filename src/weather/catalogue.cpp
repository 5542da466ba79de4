/*
 * Defines the weather effects as classes without data members and chooses among them by number,
 * chat text or date. Each class overrides only the hooks where it differs from WeatherEffect, and
 * table() holds one shared instance of each. What changes over time lives in the WeatherState and
 * the host handed to each hook, which is why the hooks can be const. Storm, UFO, fireworks and
 * snow pass their ticks on to the functions in behaviours. The react hooks take a number r, whose
 * low bands select a line or gesture and whose remainder often does nothing.
 */
#include "src/weather/catalogue.h"

#include <array>
#include <cmath>

#include "platform/mathx.h"
#include "src/weather/behaviours.h"
#include "src/weather/paint.h"
#include "src/weather/particles.h"

namespace zeppik::weather {

// An n of 0 returns 0 to avoid a modulo by zero; that is no valid index into an empty list, so
// callers need at least one line. For r 0.2, k 12 and n 3, the product 2.4 floors to 2 and picks
// the third line.
std::size_t pick_of(float r, float k, std::size_t n) {
  return n == 0 ? 0 : sat_cast<std::size_t>(std::floor(r * k)) % n;
}

namespace {

using Lines = std::vector<std::string_view>;
using Ambience = std::optional<std::pair<std::string_view, float>>;

// Takes the same r that let the caller in, so k has to stretch the caller's band over the three
// lines. A band up to 0.25 with k 12 covers 0 to 3, giving each line an equal third.
void say_pick(WeatherCall& c, float r, float k, const std::array<const char*, 3>& lines) {
  c.h.say_casually(lines[pick_of(r, k, 3)]);
}
void gesture(WeatherCall& c, uint8_t g) { c.h.start_activity(kGestureKind, g); }
// The generator's next 24-bit draw, as the sub-kind of an activity that does not use it.
uint8_t draw24(WeatherCall& c) { return static_cast<uint8_t>(sat_cast<uint32_t>(draw(c.h) * 16777216.0f)); }

// rain and storm react alike; both leave a rainbow for 25 seconds when they end
void rain_react(WeatherCall& c, float r) {
  // Below 0.25 only a line is said; from 0.25 to 0.32 a wiggle goes with it; above that the
  // character does not react.
  if (r < 0.25f) {
    say_pick(c, r, 12, {"Splish splash!", "I'm singing in the rain!", "Puddles everywhere!"});
  } else if (r < 0.32f) {
    c.h.say_casually("Singin' in the rain!");
    gesture(c, g_wiggle);
  }
}
// Writes the same rainbow_until that Rainbow sets and paints from, replacing whatever end time was
// there, even a later one.
void rainbow_after_rain(WeatherCall& c) { c.w.rainbow_until = c.h.now() + 25; }
// Makes the wind push towards positive x: walking that way is 35 percent faster and walking
// against it 35 percent slower.
float sideways_walk(float facing) { return facing >= 0 ? 1.35f : 0.65f; }

// Shares its reactions, umbrella and closing rainbow with Rain, and its walking bias with Wind.
// Bolts and thunder are kept in StormState by storm_tick, which also emits the rain, so this class
// holds nothing itself.
class Storm final : public WeatherEffect {
 public:
  std::string_view id() const override { return "storm"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"storm", "stormy", "thunder", "thunderstorm", "lightning"});
  }
  Lines chat_replies() const override { return {"Batten down the hatches!", "Ooh, a storm! I'll get my umbrella."}; }
  std::string_view start_line() const override { return "Whoa, a storm's coming!"; }
  void on_start(WeatherCall& c, float) const override { storm_on_start(c); }
  void on_end(WeatherCall& c) const override { rainbow_after_rain(c); }
  bool has_tick() const override { return true; }
  // Running is passed on instead of tested here, because storm_tick still has to play a pending
  // thunderclap after the storm stops.
  void tick(WeatherCall& c, bool running, float dt) const override { storm_tick(c, running, dt); }
  void react(WeatherCall& c, float r) const override { rain_react(c, r); }
  Ambience ambience() const override { return std::pair{"storm", 0.55f}; }
  HeldWeatherProp held_prop() const override { return {kUmbrella, 0}; }
  float lean() const override { return 7; }
  float walk_factor(float f) const override { return sideways_walk(f); }
  std::optional<std::string_view> now_line() const override {
    return "Stormy! Thunder and lightning, very very frightening.";
  }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_storm_back(c);
  }
  // Unlike the back layer, the front is not tied to running; the painter gets the state and no
  // word of whether the storm has ended.
  void paint_front(const WeatherState& w, WeatherHost&, const SkyCanvas& c, bool) const override {
    paint_storm_front(w, c);
  }
};

// Has no tick, reaction or painting of its own here. The true result of floods() is what marks it
// as the effect with rising water.
class Flood final : public WeatherEffect {
 public:
  std::string_view id() const override { return "flood"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"flood", "flooding", "tsunami", "swim", "swimming"});
  }
  Lines chat_replies() const override { return {"Uh oh, everybody grab a life ring!", "Splash! Time for a swim!"}; }
  std::string_view start_line() const override { return "Uh oh... is that water rising?!"; }
  float duration() const override { return 50; }
  void on_end(WeatherCall& c) const override { c.h.say_casually("Phew, the water's going down."); }
  Ambience ambience() const override { return std::pair{"water", 0.45f}; }
  bool floods() const override { return true; }
  std::optional<std::string_view> now_line() const override { return "Wet. Very, very wet."; }
};

// Works by an end time instead of by running: on_start stores rainbow_until, and is_animating
// compares the clock with it. Rain and Storm set the same field when they end, so their rainbow
// needs no start of this effect.
class Rainbow final : public WeatherEffect {
 public:
  std::string_view id() const override { return "rainbow"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"rainbow"});
  }
  Lines chat_replies() const override { return {"Somewhere over the rainbow...", "A rainbow, just for you!"}; }
  std::string_view start_line() const override { return "Ooh, a rainbow!"; }
  float duration() const override { return 30; }
  float spontaneous_weight() const override { return 1; }
  bool is_timed() const override { return false; }
  // The length d comes from the caller, not from duration() directly, so a rainbow started with
  // another length ends at the right time.
  void on_start(WeatherCall& c, float d) const override {
    c.w.rainbow_until = c.h.now() + d;
    c.h.play_effect("sparkle", 0.3f);
  }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.35f) {
      // The band up to 0.35 times 8.6 reaches 3.01, so the modulo in pick_of matters here: the
      // last sliver, from about 0.349, wraps round to the first line.
      say_pick(c, r, 8.6f, {"Look, a rainbow!", "So pretty!", "Is there gold at the end?"});
      gesture(c, g_point);
    }
  }
  // Depends on the clock alone, so it is also true for the rainbow left by rain or a storm, and it
  // turns false by itself with no cleanup.
  bool is_animating(const WeatherState& w, float now) const override { return now < w.rainbow_until; }
  // Does not test running, since a rainbow after rain must be painted while this effect is not
  // running. The position passed is the character's middle.
  void paint_back(const WeatherState& w, WeatherHost& h, const SkyCanvas& c, bool) const override {
    paint_rainbow(w, c, h.motion().x + 75);
  }
};

// The plain counterpart of Storm: the same reactions, umbrella and rainbow, but no state of its
// own, no lean and no change to walking speed.
class Rain final : public WeatherEffect {
 public:
  std::string_view id() const override { return "rain"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"rain", "raining", "rainy", "drizzle"});
  }
  Lines chat_replies() const override { return {"Pitter patter!", "Rain, rain, don't go away!"}; }
  std::string_view start_line() const override { return "Oh! It's raining. Good thing I brought an umbrella."; }
  float spontaneous_weight() const override { return 2; }
  void on_end(WeatherCall& c) const override { rainbow_after_rain(c); }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    // Only new drops depend on running. Storm calls the same emitter with 220 and 260 for its
    // heavier rain.
    if (running) emit_rain(c.w, c.h, dt, 140, 40);
  }
  void react(WeatherCall& c, float r) const override { rain_react(c, r); }
  Ambience ambience() const override { return std::pair{"rain", 0.45f}; }
  HeldWeatherProp held_prop() const override { return {kUmbrella, 0}; }
  std::optional<std::string_view> now_line() const override { return "It's raining! Good thing I have an umbrella."; }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_rain_sky(c);
  }
};

// Pushes the character through two separate hooks: lean() is a fixed tilt, while walk_factor()
// depends on which way the character faces.
class Wind final : public WeatherEffect {
 public:
  std::string_view id() const override { return "wind"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"wind", "windy", "breeze", "gust", "gusty"});
  }
  Lines chat_replies() const override { return {"Whoosh!", "Hold on to something!"}; }
  std::string_view start_line() const override { return "Whoa, it's windy!"; }
  float spontaneous_weight() const override { return 1.5f; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_wind(c.w, c.h, dt, 20);
  }
  void react(WeatherCall& c, float r) const override {
    // With k 10, the band up to 0.3 splits into equal tenths, one for each line; 0.25 gives 2 and
    // the third line.
    if (r < 0.3f) say_pick(c, r, 10, {"Hold on to your hat!", "Whoooa, so windy!", "I'm being blown away!"});
  }
  Ambience ambience() const override { return std::pair{"wind", 0.45f}; }
  float lean() const override { return 9; }
  float walk_factor(float f) const override { return sideways_walk(f); }
  std::optional<std::string_view> now_line() const override { return "Super windy!"; }
};

// Has no tick, as nothing here emits particles or keeps state; the effect is its sky painting, its
// sound and a slower walk.
class Fog final : public WeatherEffect {
 public:
  std::string_view id() const override { return "fog"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"fog", "foggy", "mist", "misty"});
  }
  Lines chat_replies() const override { return {"Spooky fog, coming up.", "Ooh, mysterious."}; }
  std::string_view start_line() const override { return "Hmm, it's getting foggy..."; }
  float spontaneous_weight() const override { return 1; }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.4f) {
      say_pick(c, r, 7.5f, {"I can't see a thing!", "Hello? Anybody out there?", "Spooky..."});
      // The shrug has a narrower band than the lines. The first line covers r up to about 0.133,
      // so a shrug goes with that line and with the very start of the second.
      if (r < 0.15f) gesture(c, g_shrug);
    }
  }
  Ambience ambience() const override { return std::pair{"fog", 0.3f}; }
  // Ignores the facing, so fog slows both directions alike, unlike the wind.
  float walk_factor(float) const override { return 0.6f; }
  std::optional<std::string_view> now_line() const override { return "Foggy. I can barely see my own feet."; }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_fog_sky(c);
  }
};

// A daytime effect without a tick; its only particles are the dust that react adds, and glasses
// are put on through adjust_look.
class Sunny final : public WeatherEffect {
 public:
  std::string_view id() const override { return "sunny"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"sunny", "sunshine", "heatwave", "scorching", "heat wave", "hot day"});
  }
  Lines chat_replies() const override { return {"Sun's out, fun's out!", "Phew, turning up the heat!"}; }
  std::string_view start_line() const override { return "Phew, what a scorcher!"; }
  float spontaneous_weight() const override { return 1.5f; }
  // The value 1 limits this effect to daytime and 2 to night, as time_of_day_allows reads them.
  uint8_t time_of_day() const override { return 1; }
  // The three dust particles are added on each reaction, whatever r is; only the talk and the ice
  // cream depend on its band.
  void react(WeatherCall& c, float r) const override {
    const life::CharacterMotion& m = c.h.motion();
    // Starts from the character's middle, moved 8 towards the side it faces and 40 below m.y.
    const Vec2 base{m.x + 8 * m.facing + 75, m.y + 40};
    const float now = c.h.now();
    // The outer two start 4 to either side and carry a sideways speed of 12 away from the middle,
    // so the three fan out instead of falling in one line.
    for (auto [dx, vx] : {std::pair{-4.0f, -12.0f}, std::pair{0.0f, 0.0f}, std::pair{4.0f, 12.0f}})
      c.h.add_dust(life::DustParticle{2, base.x + dx, base.y, vx, 60, now, 0.9f, 0});
    if (r < 0.35f) {
      // Here 0.35 times 9 gives 3.15, so r from one third upwards wraps round to the first line,
      // which is picked slightly more often than the others.
      say_pick(c, r, 9, {"So hot! I need ice cream.", "Is it just me, or is it toasty?", "Sunscreen, anyone?"});
    } else if (r < 0.45f && c.h.held_prop() == kNoProp) {
      // Reached only with empty hands, so a prop already held is not replaced. The second argument
      // is a time on the host's clock, 120 after now.
      c.h.hold_prop(kIceCream, now + 120);
      static constexpr std::array<const char*, 3> kLines = {"Mmm, ice cream!", "Brain freeze!",
                                                             "Chocolate, my favourite."};
      // A new draw is used because r lies in the narrow band from 0.35 to 0.45 here. The cap at 2
      // covers a draw that rounds up to 1, which would otherwise index one past the last line.
      c.h.say_casually(kLines[std::min<std::size_t>(sat_cast<std::size_t>(draw(c.h) * 3), 2)]);
    }
  }
  Ambience ambience() const override { return std::pair{"birds", 0.4f}; }
  void adjust_look(Look& l) const override { l.glasses = true; }
  std::optional<std::string_view> now_line() const override { return "Hot, hot, hot!"; }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_sunny_sky(c);
  }
};

// A night effect whose meteors come from the emitter in tick; the sky behind them is painted only
// while it runs.
class Meteors final : public WeatherEffect {
 public:
  std::string_view id() const override { return "meteors"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"meteor", "meteors", "shooting star"});
  }
  Lines chat_replies() const override { return {"Look up! Make a wish!", "A meteor shower, how lovely."}; }
  std::string_view start_line() const override { return "Look up! Shooting stars!"; }
  float spontaneous_weight() const override { return 2; }
  uint8_t time_of_day() const override { return 2; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_meteors(c.w, c.h, dt, 0.9f);
  }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.5f) {
      // With k 6 the band up to 0.5 covers 0 to 3, so the lines get equal shares; the pointing
      // gesture goes with each of them.
      say_pick(c, r, 6, {"Make a wish!", "Wow, did you see that one?", "I wished for more cookies."});
      gesture(c, g_point);
    }
  }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_meteor_sky(c);
  }
};

// Starts a dance once in on_start and has no react, so later reactions don't restart it.
class Confetti final : public WeatherEffect {
 public:
  std::string_view id() const override { return "confetti"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"confetti", "party"});
  }
  Lines chat_replies() const override { return {"Party time!", "Let's celebrate!"}; }
  std::string_view start_line() const override { return "Party time!"; }
  float duration() const override { return 25; }
  void on_start(WeatherCall& c, float) const override { c.h.start_activity(life::dance, 1); }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_confetti(c.w, c.h, dt, 45);
  }
  void adjust_look(Look& l) const override {
    // Fills an empty head only, so a hat already chosen in the look stays on.
    if (l.hat == HatKind::None) l.hat = HatKind::Party;
  }
};

// The reaction ignores r and looks at the live particles instead: whether the character jumps
// depends on where the bubbles are.
class Bubbles final : public WeatherEffect {
 public:
  std::string_view id() const override { return "bubbles"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"bubble", "bubbles"});
  }
  Lines chat_replies() const override { return {"Bubbles! Pop pop pop!", "Ooh, bubbles!"}; }
  std::string_view start_line() const override { return "Bubbles! I love bubbles!"; }
  float spontaneous_weight() const override { return 1.5f; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_bubbles(c.w, c.h, dt, 2.5f);
  }
  // The character jumps at the first bubble just above its head.
  void react(WeatherCall& c, float) const override {
    const life::CharacterMotion& m = c.h.motion();
    // The list is shared by different kinds of particle, so others are skipped. The first match in
    // list order wins, not the nearest bubble, and the return limits a reaction to one jump.
    for (const SkyParticle& p : c.w.sky) {
      if (p.kind != SkyParticleKind::bubble) continue;
      // The window is 50 to either side of the middle and 150 high, ending 28 below m.y. For m at
      // 400, 500 it takes x between 425 and 525 and y from 378 up to but not including 528.
      if (std::fabs(p.x - (m.x + 75)) < 50 && m.y + 28 - 150 <= p.y && p.y < m.y + 28) {
        jump_up(c.h, -560);
        return;
      }
    }
  }
};

// Adds no reaction of its own; besides the emitted balloons, the character is given one to hold
// through held_prop.
class Balloons final : public WeatherEffect {
 public:
  std::string_view id() const override { return "balloons"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"balloon", "balloons"});
  }
  Lines chat_replies() const override { return {"Up they float!", "Balloons for everyone!"}; }
  std::string_view start_line() const override { return "Balloons! Can I have one?"; }
  float spontaneous_weight() const override { return 1; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_balloons(c.w, c.h, dt, 1.2f);
  }
  HeldWeatherProp held_prop() const override { return {kBalloon, 0xEB4678FFu}; }
};

// A night effect that keeps the character dancing: on_start picks dance 2, and each reaction
// starts a dance again, with no band of r left idle.
class Disco final : public WeatherEffect {
 public:
  std::string_view id() const override { return "disco"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"disco", "rave", "nightclub"});
  }
  Lines chat_replies() const override { return {"Disco fever!", "Let's boogie!"}; }
  std::string_view start_line() const override { return "Let's get this party started!"; }
  float spontaneous_weight() const override { return 0.6f; }
  uint8_t time_of_day() const override { return 2; }
  void on_start(WeatherCall& c, float) const override { c.h.start_activity(life::dance, 2); }
  void react(WeatherCall& c, float r) const override {
    // Maps r to dance 0, 1 or 2 by thirds, so 0.7 gives 2.1 and dance 2. The cap keeps an r of
    // exactly 1 from asking for dance 3.
    c.h.start_activity(life::dance, static_cast<uint8_t>(std::min(sat_cast<int>(std::floor(3 * r)), 2)));
  }
  void paint_back(const WeatherState&, WeatherHost&, const SkyCanvas& c, bool running) const override {
    if (running) paint_disco_sky(c);
  }
};

// Works through the single value c.w.quake_shake: on_start sets it to full, tick lowers it, and
// nothing is painted here.
class Earthquake final : public WeatherEffect {
 public:
  std::string_view id() const override { return "earthquake"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"earthquake", "quake", "tremor"});
  }
  Lines chat_replies() const override { return {"Uh oh... do you feel that?", "Hold on tight!"}; }
  std::string_view start_line() const override { return "Whoa! Earthquake!"; }
  float duration() const override { return 7; }
  float spontaneous_weight() const override { return 0.3f; }
  void on_start(WeatherCall& c, float) const override { c.w.quake_shake = 1; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    float& s = c.w.quake_shake;
    // While running, the shake sinks from 1 to 0.3 in about 5.8 of the 7 seconds and holds there.
    // Afterwards it drops 2 a second, so 0.3 is gone in 0.15 seconds; tick must go on being called
    // after the end for it to reach 0.
    s = running ? std::max(s - 0.12f * dt, 0.3f) : std::max(s - 2 * dt, 0.0f);
  }
  void react(WeatherCall& c, float r) const override {
    // Splits r in two halves with no idle remainder, so each reaction gives either a stumble or a
    // scared gesture.
    if (r < 0.5f) {
      c.h.start_activity(life::stumble, draw24(c));
    } else {
      c.h.say_casually("Whoa whoa whoa!");
      gesture(c, g_scared);
    }
  }
  Ambience ambience() const override { return std::pair{"quake", 0.5f}; }
};

// Hands the visit to the ufo functions in behaviours, which share UfoState. The end hook matters
// as much as the tick, because it releases a character still held in the beam.
class Ufo final : public WeatherEffect {
 public:
  std::string_view id() const override { return "ufo"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"ufo", "alien", "aliens", "spaceship", "abduct"});
  }
  Lines chat_replies() const override { return {"I want to believe!", "Are those... aliens?"}; }
  std::string_view start_line() const override { return "Huh? What's that in the sky?"; }
  // Slightly longer than the visit itself: the saucer starts to leave at 10 seconds, and ufo_tick
  // normally stops the effect once it has climbed off the display.
  float duration() const override { return 12; }
  float spontaneous_weight() const override { return 0.4f; }
  void on_start(WeatherCall& c, float) const override { ufo_on_start(c); }
  void on_end(WeatherCall& c) const override { ufo_on_end(c); }
  bool has_tick() const override { return true; }
  // Running is left out because ufo_tick goes by the saucer's own active flag.
  void tick(WeatherCall& c, bool, float dt) const override { ufo_tick(c, dt); }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.25f) {
      c.h.say_casually("Hello up there! We come in peace!");
      c.h.start_activity(life::wave, draw24(c));
    } else if (r < 0.4f) {
      c.h.say_casually("Eek! Don't take me up there!");
      gesture(c, g_scared);
    }
  }
  Ambience ambience() const override { return std::pair{"ufo", 0.3f}; }
  // The state may not exist yet if no UFO has come, so the pointer is tested before the flag.
  bool is_animating(const WeatherState& w, float) const override {
    const UfoState* u = w.effects.find<UfoState>();
    return u && u->active;
  }
  void paint_front(const WeatherState& w, WeatherHost&, const SkyCanvas& c, bool) const override { paint_ufo(w, c); }
};

// Launches, bursts and fading all happen in fireworks_tick; the class adds the date window, the
// reactions and the painting.
class Fireworks final : public WeatherEffect {
 public:
  std::string_view id() const override { return "fireworks"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    // A single listed word is enough, while the two words of the greeting can only be found
    // together, so they are searched for in the whole text.
    return chat::any_word_of(w, {"fireworks", "celebrate", "celebration"}) || chat::has_phrase(t, "new year");
  }
  Lines chat_replies() const override { return {"Fireworks! Woohoo!", "Let's celebrate!"}; }
  std::string_view start_line() const override { return "Fireworks! Woohoo!"; }
  float duration() const override { return 120; }
  // Runs from 22:00 on 31 December, as 79200 is 22 times 3600, until just before 01:00 on 1
  // January. The two halves are needed because the date changes at midnight; tm_mon counts from 0,
  // so 11 is December.
  bool in_season(const std::tm& t) const override {
    const int s = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    return (t.tm_mon == 11 && t.tm_mday == 31 && s >= 79200) || (t.tm_mon == 0 && t.tm_mday == 1 && s < 3600);
  }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override { fireworks_tick(c, running, dt); }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.25f) {
      c.h.say_casually("Ooooh!");
      gesture(c, g_cheer);
    } else if (r < 0.5f) {
      c.h.say_casually("Aaaah! Bravo!");
      gesture(c, g_clap);
    }
  }
  std::optional<std::string_view> now_line() const override { return "Sparkly! Fireworks everywhere!"; }
  // Looks at the sparks, not at running, so the last rockets and bursts stay animated until they
  // have faded.
  bool is_animating(const WeatherState& w, float) const override {
    const FireworksState* f = w.effects.find<FireworksState>();
    return f && !f->sparks.empty();
  }
  void paint_back(const WeatherState& w, WeatherHost&, const SkyCanvas& c, bool running) const override {
    paint_fireworks(w, c, running);
  }
};

// Reactions and animation both hang on the snowman that snow_tick builds and removes, reached
// through snowman_stands.
class Snow final : public WeatherEffect {
 public:
  std::string_view id() const override { return "snow"; }
  bool matches_phrase(std::string_view, const chat::Words& w) const override {
    return chat::any_word_of(w, {"snow", "snowing", "snowman", "winter"});
  }
  Lines chat_replies() const override { return {"Let it snow!", "Brrr! Snow!"}; }
  std::string_view start_line() const override { return "Ooh, it's snowing!"; }
  float duration() const override { return 120; }
  // True for the whole of December, January and February, which includes the fireworks window;
  // pick_seasonal_weather settles that overlap.
  bool in_season(const std::tm& t) const override { return t.tm_mon == 11 || t.tm_mon == 0 || t.tm_mon == 1; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override { snow_tick(c, running, dt); }
  void react(WeatherCall& c, float r) const override {
    // Needs a snowman, so during the first 20 seconds of a snowfall, before one can be begun, the
    // character does not shiver.
    if (r < 0.35f && snowman_stands(c.w)) {
      say_pick(c, r, 8.6f, {"Brrr!", "S-s-so cold!", "Snow! Snow! Snow!"});
      gesture(c, g_shiver);
    }
  }
  Ambience ambience() const override { return std::pair{"snow", 0.3f}; }
  std::optional<std::string_view> now_line() const override { return "Snowy! Perfect snowman weather."; }
  // Stays true after the snowfall stops, until snow_tick finds the piles gone and clears the
  // snowman.
  bool is_animating(const WeatherState& w, float) const override { return snowman_stands(w); }
  void paint_back(const WeatherState& w, WeatherHost&, const SkyCanvas& c, bool running) const override {
    paint_snow_back(w, c, running);
  }
};

// Keeps no state of its own: leaves are emitted at a steady setting while it runs, and the season
// is whole months.
class Leaves final : public WeatherEffect {
 public:
  std::string_view id() const override { return "leaves"; }
  bool matches_phrase(std::string_view t, const chat::Words& w) const override {
    return chat::message_mentions(t, w, {"leaves", "autumn", "fall leaves"});
  }
  Lines chat_replies() const override { return {"Ooh, autumn leaves!", "Leaf-fall time!"}; }
  std::string_view start_line() const override { return "Look at all the leaves!"; }
  float duration() const override { return 120; }
  // Months count from 0, so 8 to 10 means September to November.
  bool in_season(const std::tm& t) const override { return t.tm_mon >= 8 && t.tm_mon <= 10; }
  bool has_tick() const override { return true; }
  void tick(WeatherCall& c, bool running, float dt) const override {
    if (running) emit_leaves(c.w, c.h, dt, 6);
  }
  void react(WeatherCall& c, float r) const override {
    if (r < 0.25f) {
      static constexpr std::array<const char*, 2> kLines = {"Crunchy leaves!", "I love autumn!"};
      // With k 8 the band up to 0.25 covers 0 to 2, so r below 0.125 gives the first line and the
      // rest the second.
      c.h.say_casually(kLines[pick_of(r, 8, 2)]);
      gesture(c, g_wiggle);
    }
  }
  Ambience ambience() const override { return std::pair{"leaves", 0.35f}; }
  std::optional<std::string_view> now_line() const override {
    return "Breezy, with leaves tumbling down everywhere.";
  }
};

// The order is a contract: positions must match the fx numbers, since effect(fx::snow) reads by
// index, and effect_for_message tries entries in this order. The statics are built on the first
// call and live until the program ends, so references to them stay valid. A new effect needs
// kEffectCount raised as well; a count larger than the list would leave null entries.
const std::array<const WeatherEffect*, kEffectCount>& table() {
  static const Storm storm;
  static const Flood flood;
  static const Rainbow rainbow;
  static const Rain rain;
  static const Wind wind;
  static const Fog fog;
  static const Sunny sunny;
  static const Meteors meteors;
  static const Confetti confetti;
  static const Bubbles bubbles;
  static const Balloons balloons;
  static const Disco disco;
  static const Earthquake earthquake;
  static const Ufo ufo;
  static const Fireworks fireworks;
  static const Snow snow;
  static const Leaves leaves;
  static const std::array<const WeatherEffect*, kEffectCount> t = {
      &storm, &flood, &rainbow, &rain, &wind, &fog, &sunny, &meteors, &confetti,
      &bubbles, &balloons, &disco, &earthquake, &ufo, &fireworks, &snow, &leaves};
  return t;
}

}  // namespace

// A number out of range gives entry 0, the storm, instead of reading past the table, so a caller
// gets no sign that the number was wrong.
const WeatherEffect& effect(std::size_t n) { return *table()[n < kEffectCount ? n : 0]; }

// The lowest number wins when several effects match: a text that fits both Rain and Confetti gives
// Rain. The words are split once and shared by the checks, and no match gives nullopt.
std::optional<uint8_t> effect_for_message(std::string_view text) {
  const chat::Words words = chat::split_message_words(text);
  for (uint8_t n = 0; n < kEffectCount; ++n)
    if (effect(n).matches_phrase(text, words)) return n;
  return std::nullopt;
}

// Day runs from 06:00 to 19:59; at 20:00 it is already night.
bool is_daytime(const std::tm& t) { return t.tm_hour >= 6 && t.tm_hour < 20; }

// Values other than 1 and 2 put no limit on the hour, so an effect without a preference passes at
// any time.
bool time_of_day_allows(const WeatherEffect& e, const std::tm& t) {
  switch (e.time_of_day()) {
    case 1: return is_daytime(t);
    case 2: return !is_daytime(t);
    default: return true;
  }
}

// Fireworks must be tried before snow, because their window lies inside the snow months: 00:30 on
// 1 January gives fireworks and 01:00 gives snow. From March to August nothing is in season and
// the result is nullopt.
std::optional<uint8_t> pick_seasonal_weather(const std::tm& t) {
  for (uint8_t n : {fx::fireworks, fx::snow, fx::leaves})
    if (effect(n).in_season(t)) return n;
  return std::nullopt;
}

}  // namespace zeppik::weather
