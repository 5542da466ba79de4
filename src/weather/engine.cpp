/*
 * Keeps one timed effect current in the weather state and derives from it the water depth, the
 * character's wet, cold, hot and snowy levels, spoken lines, walking speed, sound loop and tints.
 * The starts here go through start_effect, which writes the effect's number and end time;
 * weather_particles_step notices the end and ticks the effects, while comfort_step moves the
 * water, lets the effect react and then updates the levels. Those levels outlive the effect and
 * fade by themselves, and weather_look turns them into colours. Times are readings of the host's
 * clock.
 */
#include "src/weather/engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/mathx.h"
#include "src/weather/behaviours.h"
#include "src/weather/particles.h"

namespace zeppik::weather {

// ---- starting and ending ----

void start_effect(WeatherCall& c, uint8_t n, float duration) {
  // effect() answers an index outside the table with entry 0, so n is folded to 0 as well: n = 20
  // runs entry 0 and stores 0. An effect that is not timed leaves the running one and its end time
  // untouched.
  const WeatherEffect& e = effect(n);
  if (n >= kEffectCount) n = 0;
  if (e.is_timed()) {
    c.w.running = true;
    c.w.effect = n;
    c.w.end_time = c.h.now() + duration;
    c.w.next_reaction = c.h.now() + 1;
  }
  c.h.say_casually(std::string(e.start_line()));
  e.on_start(c, duration);
}

void start_weather(WeatherCall& c, uint8_t n) { start_effect(c, n, effect(n).duration()); }

namespace {
struct Candidate {
  uint8_t n;
  float weight;
};
std::vector<Candidate> candidates(const std::tm& local) {
  std::vector<Candidate> out;
  for (uint8_t n = 0; n < kEffectCount; ++n) {
    const WeatherEffect& e = effect(n);
    if (e.spontaneous_weight() > 0 && time_of_day_allows(e, local)) out.push_back({n, e.spontaneous_weight()});
  }
  return out;
}
}  // namespace

float weather_act_weight(const std::tm& local) {
  float sum = 0;
  for (const Candidate& k : candidates(local)) sum += k.weight;
  return sum;
}

bool start_weather_act(WeatherCall& c) {
  if (weather_held_off(c.w, c.h.local_time())) return false;
  const std::vector<Candidate> list = candidates(c.h.local_time());
  float total = 0;
  for (const Candidate& k : list) total += k.weight;
  float d = draw(c.h) * total;
  if (list.empty()) return false;
  // With weights 1, 2, 1 and a draw of 0.5, d goes 2, 1, -1 and the second candidate wins. The
  // last one is the fallback when float rounding leaves d a hair above zero after the loop.
  uint8_t pick = list.back().n;
  for (const Candidate& k : list) {
    d -= k.weight;
    if (d <= 0) {
      pick = k.n;
      break;
    }
  }
  start_effect(c, pick, std::min(effect(pick).duration(), kActMaxSeconds));
  return true;
}

void start_seasonal_weather(WeatherCall& c, uint8_t n) {
  if (c.w.running || !c.h.seasonal_allowed() || n >= kEffectCount) return;
  if (weather_held_off(c.w, c.h.local_time())) return;
  start_effect(c, n, kSeasonalSeconds);
}

void stop_running_weather(WeatherCall& c) {
  if (!c.w.running) return;
  c.w.running = false;
  effect(c.w.effect).on_end(c);
}

namespace {
// Year and day of the year in one number: 1 February 2024 gives 2024031. The day stays below 1000,
// so two dates cannot share a number, and the hold-off lapses by itself when the local date
// changes.
int local_day(const std::tm& t) { return (t.tm_year + 1900) * 1000 + t.tm_yday; }
}  // namespace

void hold_off_weather_today(WeatherCall& c) {
  c.w.held_off_day = local_day(c.h.local_time());
  stop_running_weather(c);
}

bool weather_held_off(const WeatherState& w, const std::tm& local) {
  return w.held_off_day && *w.held_off_day == local_day(local);
}

const WeatherEffect* running_effect(const WeatherState& w) { return w.running ? &effect(w.effect) : nullptr; }

// ---- the pass's steps ----

bool weather_still(const WeatherState& w) {
  // Water is not asked about, since comfort_step drains it. An effect whose tick must go on after
  // its end needs a test here, or its leftovers freeze once the shared lists are empty.
  if (w.running || !w.sky.empty() || !w.drifters.empty() || !w.piles.empty() || w.quake_shake > 0) return false;
  // What an effect leaves behind after it ends: each record's tick runs until it has gone.
  const EffectStateMap& e = w.effects;
  if (const StormState* s = e.find<StormState>(); s && s->thunder_pending) return false;
  if (const FireworksState* f = e.find<FireworksState>(); f && !f->sparks.empty()) return false;
  if (const UfoState* u = e.find<UfoState>(); u && u->active) return false;
  if (const SnowState* s = e.find<SnowState>();
      s && (s->snowing || s->snowman_built || !s->footprints.empty() || !s->puffs.empty()))
    return false;
  return true;
}

void weather_particles_step(WeatherCall& c, float dt) {
  // Nothing runs and nothing is left on screen: the effects' ticks and the particle step would change nothing.
  if (weather_still(c.w)) return;
  // Ended before the ticks, so in the same pass the effect's tick already hears that it no longer
  // runs.
  if (c.w.running && c.h.now() > c.w.end_time) stop_running_weather(c);
  for (uint8_t n = 0; n < kEffectCount; ++n) {
    const WeatherEffect& e = effect(n);
    if (e.has_tick()) e.tick(c, c.w.running && c.w.effect == n, dt);
  }
  particles_step(c.w, c.h, dt);
}

bool is_flooded(const WeatherState& w, WeatherHost& h) { return on_floor(h) && w.water_depth > kDeepWater; }

namespace {

// Change per second on levels from 0 to 1. Zero means the weather does not push, and feel_step
// then applies its own fading rate.
struct FeelRates {
  float wet = 0, cold = 0, hot = 0, snowy = 0;
};

// Ids not named here give zeros. In rain the umbrella stretches a full soaking from about 14
// seconds (1 / 0.07) to about 286 (1 / 0.0035).
FeelRates feel_rates(std::string_view id, bool umbrella, bool flooded) {
  if (id == "fog") return {0.012f, 0.01f, 0, 0};
  if (id == "rain") return {umbrella ? 0.0035f : 0.07f, 0.006f, 0, 0};
  if (id == "storm") return {umbrella ? 0.033f : 0.11f, 0.012f, 0, 0};
  if (id == "snow") return {0, 0.04f, 0, umbrella ? 0.01f : 0.055f};
  if (id == "wind") return {0, 0.014f, 0, 0};
  if (id == "flood") return {flooded ? 0.5f : 0, flooded ? 0.02f : 0, 0, 0};
  if (id == "sunny") return {-0.05f, 0, 0.04f, 0};
  if (id == "disco" || id == "confetti") return {0, 0, 0.008f, 0};
  return {};
}

void feel_step(WeatherCall& c, float dt) {
  WeatherFeel& f = c.w.feel;
  const float now = c.h.now();
  const WeatherEffect* e = running_effect(c.w);
  const bool sheltered = c.h.sheltered();
  FeelRates r;
  if (!sheltered) {
    if (e) {
      // The umbrella is in hand when it is the character's own prop, or the weather's and no own prop wins.
      const uint32_t own = c.h.held_prop();
      const bool umbrella = own == kUmbrella || (own == kNoProp && e->held_prop().prop == kUmbrella);
      r = feel_rates(e->id(), umbrella, is_flooded(c.w, c.h));
    }
    if (c.h.motion().run) r.hot += 0.045f;
  }
  // Taken from the effect alone, so wind and sun dry faster in a shelter too, where r is all zero.
  const bool drying_weather = e && (e->id() == "wind" || e->id() == "sunny");
  auto clamp01 = [](float v) { return clamp_safe(v, 0.0f, 1.0f); };
  f.wet = clamp01(f.wet + dt * (r.wet != 0 ? r.wet : (drying_weather ? -0.045f : -0.012f)));
  f.snowy = clamp01(f.snowy + dt * (r.snowy != 0 ? r.snowy : -0.025f));
  const float cold_rate = r.cold > 0 ? r.cold + 0.02f * f.wet : r.cold;
  f.cold = clamp01(f.cold + dt * (cold_rate != 0 ? cold_rate : -0.03f));
  f.hot = clamp01(f.hot + dt * (r.hot != 0 ? r.hot : -0.03f));
  if (f.wet > 0.4f) f.hot = std::max(0.0f, f.hot - 0.02f * dt);

  // The reactions wait while the character is busy, and so do the shake-off and the lines.
  if (!c.h.character_free()) return;
  if (r.wet <= 0 && f.wet > 0.25f && now >= f.next_shake && c.h.no_activity()) {
    // The 1.2 seconds must match the divisor in weather_look, or the pulse would start late or
    // midway.
    f.shake_end = now + 1.2f;
    f.next_shake = now + 7 + 4 * draw(c.h);
    f.wet = std::max(0.0f, f.wet - 0.14f);
  }
  const std::size_t i = sat_cast<std::size_t>(std::floor(3 * draw(c.h))) % 3;
  // Speaks above 0.62 and re-arms below 0.3; the gap keeps a level hovering near the threshold
  // from repeating its line.
  auto line = [&](float level, bool& said, const std::array<const char*, 3>& lines) {
    if (level > 0.62f && !said && c.h.no_activity()) {
      said = true;
      c.h.say_casually(lines[i]);
    } else if (level < 0.3f) {
      said = false;
    }
  };
  line(f.wet, f.said_soaked, {"I'm soaked!", "Drip, drip, drip...", "My socks are squelching."});
  line(f.cold, f.said_cold, {"Brrr! It's freezing!", "S-s-so cold...", "I can see my breath!"});
  line(f.hot, f.said_hot, {"Phew, it's hot!", "I'm melting...", "Is it me, or is it boiling?"});
}

}  // namespace

void comfort_step(WeatherCall& c, float dt) {
  WeatherState& w = c.w;
  const float now = c.h.now();
  const WeatherEffect* e = running_effect(w);
  // Water moves first, so the reaction and the levels below see this pass's depth. From dry, 35
  // points take about 2.3 seconds at 15 a second.
  if ((e && e->floods()) || c.h.on_water_ride())
    w.water_depth = std::min(w.water_depth + kWaterRise * dt, kWaterMax);
  else
    w.water_depth = std::max(w.water_depth - kWaterFall * dt, 0.0f);

  // A due reaction waits with next_reaction in the past, so it comes in the first pass that finds
  // the character free and quiet; the next follows 3 to 6 seconds later.
  if (now >= w.next_reaction && c.h.character_free() && !c.h.speaking()) {
    w.next_reaction = now + 3 + 3 * draw(c.h);
    const float r2 = draw(c.h);
    if (e) {
      e->react(c, r2);
    } else if (on_floor(c.h) && w.water_depth > kDeepWater && r2 < 0.3f) {
      static constexpr std::array<const char*, 3> kLines = {"Glub glub!", "Good thing I can swim!",
                                                             "The water's lovely!"};
      c.h.say_casually(kLines[pick_of(r2, 10, 3)]);
    }
  }
  feel_step(c, dt);
}

float walk_speed_factor(const WeatherState& w, WeatherHost& h) {
  if (is_flooded(w, h)) return 0.8f;
  if (const WeatherEffect* e = running_effect(w)) return e->walk_factor(h.motion().facing >= 0 ? 1.0f : -1.0f);
  return 1;
}

bool is_animating(const WeatherState& w, float now) {
  if (w.running || !w.sky.empty() || !w.drifters.empty() || !w.piles.empty() || w.water_depth > 0) return true;
  for (uint8_t n = 0; n < kEffectCount; ++n)
    if (effect(n).is_animating(w, now)) return true;
  return false;
}

std::optional<std::pair<std::string, float>> wanted_ambience(const WeatherState& w, bool sound_may_play,
                                                             float fx_volume) {
  const WeatherEffect* e = running_effect(w);
  if (!sound_may_play || !e) return std::nullopt;
  const auto a = e->ambience();
  if (!a) return std::nullopt;
  // The product is held between 0.05 and 1, so a volume of 0 still gives 0.05; silence comes from
  // sound_may_play.
  return std::pair{std::string(a->first), std::max(0.05f, std::min(1.0f, a->second * fx_volume))};
}

bool ambience_changed(WeatherState& w, const std::optional<std::pair<std::string, float>>& wanted) {
  if (wanted == w.ambience) return false;
  w.ambience = wanted;
  return true;
}

// ---- the look ----

void weather_look(const WeatherState& w, float now, Look& look) {
  if (const WeatherEffect* e = running_effect(w)) e->adjust_look(look);
  const WeatherFeel& f = w.feel;
  // Red drops most and blue least, so soaked colours turn bluish: a grey of 200 at wet 0.5 becomes
  // about 166, 170 and 180.
  auto darken = [](Colour& c, float wet) {
    auto ch = [](uint8_t v, float k) { return sat_cast<uint8_t>(static_cast<float>(v) * k); };
    c = Colour{ch(c.r, 1 - 0.34f * wet), ch(c.g, 1 - 0.3f * wet), ch(c.b, 1 - 0.2f * wet), 255};
  };
  if (f.wet > 0.02f) {
    darken(look.hair_colour, f.wet);
    darken(look.top_colour, f.wet);
    darken(look.bottom_colour, f.wet);
    darken(look.jacket_colour, 0.7f * f.wet);
  }
  auto toward = [](Colour& c, Colour target, float k) {
    auto ch = [k](uint8_t v, uint8_t t) {
      return sat_cast<uint8_t>(static_cast<float>(v) + (static_cast<float>(t) - static_cast<float>(v)) * k);
    };
    c = Colour{ch(c.r, target.r), ch(c.g, target.g), ch(c.b, target.b), c.a};
  };
  if (f.cold > 0.2f) toward(look.skin, Colour{196, 210, 236, 255}, 0.28f * clamp_safe((f.cold - 0.2f) / 0.8f, 0.0f, 1.0f));
  if (f.hot > 0.3f) toward(look.skin, Colour{244, 140, 120, 255}, 0.3f * clamp_safe((f.hot - 0.3f) / 0.7f, 0.0f, 1.0f));
  look.wet_level = f.wet;
  look.cold_level = f.cold;
  look.heat_level = f.hot;
  look.weather_level = f.snowy;
  // p runs from 0 at the start of a shake to 1 at its end; the pulse peaks halfway and is 0
  // outside that range.
  const float p = 1 - (f.shake_end - now) / 1.2f;
  look.shake_pulse = (p >= 0 && p < 1) ? std::sin(3.14159265f * p) : 0;
}

}  // namespace zeppik::weather
