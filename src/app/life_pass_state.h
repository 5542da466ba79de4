#pragma once
// What desktop life's pass keeps between passes: the pointer's gesture and the pass's own fields.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/channel.h"
#include "platform/platform.h"
#include "shell/painter.h"
#include "src/life/draw.h"
#include "src/life/life.h"

namespace zeppik {

class WindowScanner;  // platform/window_scan.h

// The primary button on the character's window as the pass reads it: press, click, double-click, drag start.
struct PointerGesture {
  bool down = false;          // the button went down on the window and is still down
  Vec2 press_pos{};           // in the window
  float press_at = 0;
  bool dragging = false;      // moved past the drag threshold since the press
  float last_click_at = -100;
  Vec2 last_click_pos{};
  // This pass's answers.
  bool clicked = false, double_clicked = false, drag_started = false, released = false;
};

// Desktop life in the pass: the displays and windows it is told of, clicks and petting, dragging, the rescues, and
// the frame's sounds.
struct LifePassState {
  life::DrawMemory draw_memory;  // pose smoothing of the character's drawing, kept between frames
  life::LifeInputs life_in;      // what desktop life is told this pass
  std::vector<ScreenRect> displays;
  ChannelPtr<WindowListResult> window_scan;  // the start-up scan's answer
  WindowList windows;
  ChannelPtr<WindowList> window_sampler;     // the standing window scan's lists
  std::unique_ptr<WindowScanner> window_scanner;  // sends them; stopped and joined when the state goes
  float display_refresh_countdown = 0;
  bool character_placed = false;
  bool hidden = false;
  PointerGesture gesture;
  bool pending_click = false;
  float pending_click_at = 0;
  uint32_t click_count = 0;
  float last_click_at = -100;
  float pet_hold = 0;
  float last_heart_at = -100;
  float next_pet_line_at = 0;
  float offscreen_time = 0;
  float ledge_lost_time = 0;
  float accessibility_hint_until = -1;
  life::Counters counters_stored;  // desktop life's counters as last added to the saved ones
  float last_effect_at = -100;
  // Reduce Motion, as last read.
  bool reduce_motion = false;
  float reduce_motion_read_at = -100;
  // When the user's idle time was last asked of the desktop (the value itself is in life_in.user_idle).
  float idle_read_at = -100;
};

}  // namespace zeppik
