/*
 * Wraps the life step so that a test can play it frame by frame without a real desktop. The test
 * changes in, frame() passes it with the state and the generator to life_frame, and the returned
 * events go into log, which the search methods read. The fixed seed makes runs repeatable.
 */
#pragma once
// A small desktop for desktop-life runs: displays, windows and a pointer the test sets, a seeded generator, and
// every frame's events kept for inspection.
#include <string>
#include <vector>

#include "src/life/life.h"

namespace zeppik::life::testing {

inline ScreenRect display(float left, float right, float top = 0, float bottom = 900, float usable_bottom = 870) {
  return ScreenRect{left, right, top, top + 25, bottom, usable_bottom};
}

inline WindowInfo window(std::string owner, int32_t pid, float x, float y, float w, float h) {
  return WindowInfo{std::move(owner), pid, x, y, w, h};
}

struct World {
  LifeState s;
  LifeInputs in;
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  std::vector<LifeEvents> log;

  World() {
    in.screens = {display(0, 1440)};
    s.m.x = 600;
    s.m.y = 870 - 170;
  }
  // The reference points into log, so it is valid only until the next frame is added.
  LifeEvents& frame(float dt = 1.0f / 60) {
    log.push_back(life_frame(s, in, dt, rng));
    return log.back();
  }
  void run(float seconds, float dt = 1.0f / 60) {
    // Half a frame is added so that a quotient just under a whole number is not cut down.
    const int n = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) frame(dt);
  }
  template <typename Pred>
  bool run_until(Pred pred, float max_seconds, float dt = 1.0f / 60) {
    const int n = static_cast<int>(max_seconds / dt + 0.5f);
    for (int i = 0; i < n; ++i) {
      frame(dt);
      if (pred()) return true;
    }
    return false;
  }
  // A context for calling one rule directly.
  LifeEvents direct;
  // What a rule says when called this way lands in direct; said() searches that too, played() does
  // not.
  Ctx ctx() { return Ctx{s, in, rng, direct}; }

  bool said(const std::string& text) const {
    for (const auto& e : log)
      for (const auto& l : e.said)
        if (l.text == text) return true;
    for (const auto& l : direct.said)
      if (l.text == text) return true;
    return false;
  }
  bool said_any_of(const std::vector<std::string>& texts) const {
    for (const auto& t : texts)
      if (said(t)) return true;
    return false;
  }
  bool played(const std::string& name) const {
    for (const auto& e : log)
      for (const auto& f : e.effects)
        if (f.name == name) return true;
    return false;
  }
  float centre() const { return s.m.x + 75; }
};

}  // namespace zeppik::life::testing
