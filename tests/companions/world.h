#pragma once
// A small scripted desktop for the companions' rules: displays, windows, the character's motion record, the one
// generator (seeded), and the events a frame asks for.
#include <functional>
#include <string>
#include <vector>

#include "src/companions/companions.h"

namespace zeppik::companions::testing {

struct World {
  life::LifeState s;
  life::LifeInputs in;
  uint64_t rng = 0x2545F4914F6CDD1Dull;
  life::LifeEvents ev;
  CompanionsState cs;
  life::Ctx c{s, in, rng, ev};
  Ctx x{cs, c};

  World() {
    in.screens = {ScreenRect{0, 1440, 0, 25, 900, 860}};
    s.m.x = 500;
    s.m.y = 860 - 170;
    s.m.clock = 10;
  }
  float now() const { return s.m.clock; }
  // One frame: the clock moves, then `step` runs.
  void run(float seconds, const std::function<void()>& step, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds; t += dt) {
      s.m.clock += dt;
      step();
    }
  }
  bool said(const std::string& text) const {
    for (const auto& l : ev.said)
      if (l.text == text) return true;
    return false;
  }
  bool played(const std::string& name) const {
    for (const auto& e : ev.effects)
      if (e.name == name) return true;
    return false;
  }
};

}  // namespace zeppik::companions::testing
