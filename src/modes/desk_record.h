#pragma once
// The desk's record while the character works at it: the lines its screen types, the glance-card and sip timers,
// where the window stands.
#include <cstdint>
#include <deque>
#include <string>

namespace zeppik::modes {

enum class DeskStyle : uint8_t { character = 0, user = 1, status = 2 };

struct DeskLine {
  std::string text;
  float start = 0;  // run clock: typing begins
  DeskStyle style = DeskStyle::character;
};

struct DeskRecord {
  std::deque<DeskLine> lines;
  float x = 0, y = 0;  // the window's top-left in global points
  uint64_t card_counter = 0;
  float next_card = 0;
  float next_glance = 0, glance_start = -100;  // the sip of coffee (a glance at the screen)
  bool placed = false;  // the window has been sent its position once and stands there
};

}  // namespace zeppik::modes
