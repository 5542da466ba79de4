#pragma once
// What the modes keep at run time: the Work schedule's check, the mode notice, the away watcher, the walk to the
// desk, the desk itself, the meeting and focus watch with its nudges, and the beach scene's place.
#include <cstdint>
#include <optional>
#include <string>

#include "shell/painter.h"
#include "src/life/draw_memory.h"
#include "src/modes/desk_record.h"

namespace zeppik::modes {

struct AwayRecord {
  bool away = false;
  float since = 0;
  bool welcomed = false;
  float last_welcome = 0;
};

// The beach scene window's corner and state; its window is drawn by the homes.
struct BeachScene {
  float x = 0, y = 0;
  uint8_t first_show = 0;
  uint8_t visibility = 2;  // 0 to be placed, 1 shown, 2 hidden
};

struct ModesState {
  // Work schedule.
  float schedule_countdown = 0;  // the first check is on the first frame
  uint8_t schedule_state = 2;    // 0 outside, 1 inside, 2 not checked yet
  // "{mode} mode" in the chat's notice strip until its end.
  std::optional<std::string> notice;
  float notice_end = 0;
  // Away watcher.
  float away_countdown = 0;
  AwayRecord away;
  // The walk to the desk in Work mode.
  std::optional<float> desk_wait;  // waiting since
  bool auto_seated = false;
  // The desk, while the character works at it.
  std::optional<DeskRecord> desk;
  // Meetings, focus sessions and nudges.
  bool meeting_app = false;
  float next_nudge = 0;
  std::optional<std::string> last_nudged;
  float next_perch = 0;
  std::optional<std::string> front_app;  // the application in front, read once a second
  float front_read_at = -100;
  BeachScene beach_scene;
  // The desk window: frames spent being placed, the press on it, a drag under way, the seated figure's smoothing.
  int desk_place_frames = 0;
  std::optional<Vec2> desk_press;
  bool desk_press_on_close = false;
  bool desk_dragging = false;
  float desk_drag_until = -100;
  bool desk_button_down = false;
  std::optional<bool> desk_passthrough;  // the input region last sent
  float desk_last_press = -100;
  life::DrawMemory desk_draw_memory;
};

}  // namespace zeppik::modes
