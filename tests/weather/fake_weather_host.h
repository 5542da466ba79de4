/*
 * Stands in for the real host so that weather code runs with no window system. Tests write plain
 * fields such as the windows, flags and clock, the overrides hand these to the engine, and its
 * requests come back as lists and counters to check. The weather state, the host and the call that
 * joins them are stepped together in fixed time steps. With a fixed seed and a hand-driven clock,
 * worlds set up and stepped alike can be compared exactly.
 */
#pragma once
// A small scripted world for the weather: one or more displays, a window list, a clock, a seeded generator and a
// character whose motion record the weather reads and moves; what the weather says and plays is recorded.
#include <string>
#include <utility>
#include <vector>

#include "src/weather/catalogue.h"
#include "src/weather/engine.h"

namespace zeppik::weather::testing {

struct FakeWeatherHost final : WeatherHost {
  float clock = 100;
  uint64_t generator = 88172645463325252ull;
  std::vector<ScreenRect> screens;
  std::size_t current = 0;
  WindowList wins;
  std::tm local{};
  life::CharacterMotion m;
  bool free = true, talking = false, fetch = false, shelter = false, water_ride = false, allowed = true;
  std::vector<std::string> said;
  std::vector<std::pair<std::string, float>> sounds;
  std::vector<std::pair<uint8_t, uint8_t>> activities;
  uint32_t prop = kNoProp;
  float prop_until = 0;
  std::vector<life::DustParticle> dust;
  int stops = 0, screen_updates = 0;

  FakeWeatherHost() {
    ScreenRect main;
    main.right = 1440;
    main.usable_top = 25;
    main.bottom = 900;
    main.usable_bottom = 860;
    screens.push_back(main);
    local.tm_year = 126;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 12;
    m.x = 500;
    // Puts the character 170 above the usable bottom, so y starts at 690; a test that swaps the
    // display has to set y again.
    m.y = 860 - 170;
    m.clock = clock;
  }

  float now() const override { return clock; }
  uint64_t& rng() override { return generator; }
  const std::vector<ScreenRect>& displays() const override { return screens; }
  // An index past the end falls back to the first display, so screens must never be empty.
  const ScreenRect& current_display() const override { return screens[current < screens.size() ? current : 0]; }
  const WindowList& windows() const override { return wins; }
  std::tm local_time() const override { return local; }
  life::CharacterMotion& motion() override { return m; }
  bool character_free() const override { return free; }
  bool speaking() const override { return talking; }
  // Follows the motion state, not the free flag: after start_activity it stays false until
  // something sets the state back to idle.
  bool no_activity() const override { return m.state == life::st::idle; }
  bool fetch_or_ball() const override { return fetch; }
  bool sheltered() const override { return shelter; }
  bool on_water_ride() const override { return water_ride; }
  bool seasonal_allowed() const override { return allowed; }
  void say_casually(std::string text) override { said.push_back(std::move(text)); }
  void play_effect(std::string_view name, float volume) override { sounds.emplace_back(std::string(name), volume); }
  void start_activity(uint8_t kind, uint8_t sub) override {
    activities.emplace_back(kind, sub);
    m.state = life::st::activity;
    m.kind = kind;
    m.sub = sub;
    m.timer = 0;
  }
  void stop_current_act() override { ++stops; }
  void update_current_screen() override { ++screen_updates; }
  // The clock plays no part here: prop_until is only recorded, and the prop stays until it is
  // replaced.
  uint32_t held_prop() const override { return prop; }
  void hold_prop(uint32_t p, float until) override {
    prop = p;
    prop_until = until;
  }
  void add_dust(const life::DustParticle& p) override { dust.push_back(p); }

  int count_said(std::string_view line) const {
    int n = 0;
    for (const auto& s : said) n += s == line;
    return n;
  }
  int count_sound(std::string_view name) const {
    int n = 0;
    for (const auto& s : sounds) n += s.first == name;
    return n;
  }
};

// The weather state and the fake world together, stepped as the pass steps them.
struct World {
  WeatherState w;
  FakeWeatherHost h;
  // Declared last because members initialise in order and this one is built from w and h.
  WeatherCall c{w, h};
  // One frame: the particle step and the comfort step.
  void frame(float dt) {
    // Time moves first and is copied to the motion record, so both steps see the same end-of-frame
    // clock.
    h.clock += dt;
    h.m.clock = h.clock;
    weather_particles_step(c, dt);
    comfort_step(c, dt);
  }
  void run(float seconds, float dt = 1.0f / 60) {
    // Adding a half rounds to the nearest frame, so 10 seconds at 1/60 gives 600 even if the
    // division lands just below.
    const int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) frame(dt);
  }
};

}  // namespace zeppik::weather::testing
