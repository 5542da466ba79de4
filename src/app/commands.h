#pragma once
// The command executor: the busy question for playful requests, the step out of the home and off the desk, the
// hand-over of each request to the part of the program that owns it, and the Work-mode play-break line.
#include <cstdint>
#include <string_view>

#include "src/chat/command.h"

namespace zeppik {

struct AppState;

// How playful a request is. Every class but none leaves the desk; every class but none, tool, 7 and 9 clears the
// calm start, may ask first and may set the play-break line.
enum class BusyClass : uint8_t {
  tool = 0,           // a tool act
  visitor = 1,        // the surprise, a visitor act
  trip_or_sport = 2,  // rides, sports, the run across, the trip and the sport visitor
  show = 3,           // a show act
  weather = 4,        // weather, the weather and desk-item acts
  toss = 5,           // the dock-icon prank, the toss act
  dance = 6,          // the dance activity
  quiet_7 = 7,        // no request has it; it would never ask
  game = 8,           // ball, sport on the user's turn, games, tag, hide-and-seek
  quiet_9 = 9,        // no request has it; it would never ask
  none = 255,
};

// Whether a request of this class asks first in a meeting or a focus session.
constexpr bool busy_class_asks(BusyClass c) {
  return !(c == BusyClass::none || c == BusyClass::tool || c == BusyClass::quiet_7 || c == BusyClass::quiet_9);
}

inline constexpr std::string_view kPlayBreakLine =
    "Quick play break! Say \"play mode\" if you want to keep playing.";
inline constexpr std::string_view kBusyLine = "Not right now, I'm busy!";

// How playful a request is (a StartAct answers by its act's category in the act registry).
BusyClass command_busy_class(const chat::Command& c);

}  // namespace zeppik
