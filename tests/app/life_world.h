#pragma once
// A seeded world for frame-by-frame runs of the real pass: scripted displays, windows and pointer, a recording
// host, and the effects and spoken lines the pass asked for.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/app/app_state.h"
#include "src/app/life_pass.h"
#include "src/app/life_ops.h"
#include "src/app/ui_pass.h"
#include "tests/app/fake_host.h"
#include "src/tasks/day/day_state.h"

namespace zeppik::testing {

struct LifeWorld {
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  AppState app;
  FakeHost host;
  ChannelPtr<WindowList> windows = make_channel<WindowList>();
  // The button and the pointer as the next frames see them; the pointer is global, none when unknown.
  bool button = false;
  bool pointer_known_to_window = true;
  // These runs are about the character's own moves: its home, once placed, keeps it away (staying away) unless a
  // run asks for its home life.
  bool home_life = false;

  explicit LifeWorld(std::vector<ScreenRect> screens = {ScreenRect{0, 1440, 0, 25, 900, 860}}, uint64_t seed = 99) {
    platform->screens = std::move(screens);
    platform->pointer = std::nullopt;
    app.platform = platform;
    app.day->day_started = true;  // the greeting of a new day is not what these tests listen for
    app.rng.s = seed;
    app.life_pass.window_sampler = windows;  // the test hands out the window lists
  }

  // What the pass played and spoke, from the platform's records.
  std::vector<std::pair<std::string, float>> effects() const { return platform->played_sounds(); }
  std::vector<std::string> spoken() const { return platform->spoken_texts(); }

  void set_windows(WindowList list) { windows->send(std::move(list)); }
  void pointer_at(float x, float y) { platform->pointer = PointF{x, y}; }

  // One frame of dt seconds with the current button and pointer.
  bool frame(float dt = 1.0f / 60, KeySet pressed = {}) {
    RootInput in;
    in.dt = dt;
    in.primary_down = button;
    in.pressed = pressed;
    const Vec2 at = character_position(app);
    in.window_rect = Rect{at.x, at.y, at.x + 150, at.y + 170};
    if (platform->pointer && pointer_known_to_window)
      in.pointer_pos = Vec2{platform->pointer->x - at.x, platform->pointer->y - at.y};
    host.next_input = in;
    host.advance(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(dt)));
    if (!home_life && app.home) {
      app.home->phase = homes::Phase::staying_away;
      app.home->phase_until = app.life.m.clock + 1e6f;
    }
    return ui_pass(app, host);
  }
  void run(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds; t += dt) frame(dt);
  }
  // Runs until the condition holds (true) or the time is up (false).
  template <typename F>
  bool run_until(F&& done, float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds; t += dt) {
      frame(dt);
      if (done()) return true;
    }
    return false;
  }
  // Puts the character at (x, y) in state s with its other values cleared.
  void place(float x, float y, uint8_t s = MotionState::idle) {
    app.life.m.x = x;
    app.life.m.y = y;
    set_motion(app.life.m, s);
  }
  bool played(const std::string& name) const {
    for (const auto& e : effects())
      if (e.first == name) return true;
    return false;
  }
  bool said(const std::string& line) const {
    for (const auto& s : spoken())
      if (s == line) return true;
    return false;
  }
  float floor_y(std::size_t display = 0) const { return platform->screens[display].usable_bottom - 170; }
};

}  // namespace zeppik::testing
