#pragma once
// The desk window "Zeppik desk": where it is put, its drag (the window manager moves it; the new place is read
// back and kept), its close button and double-click, and the clicks let through outside the drawn scene.
#include <optional>

#include "shell/painter.h"

namespace zeppik {

struct AppState;
class PassHost;

// The window's input in one frame, in window points.
struct DeskWindowInput {
  std::optional<Vec2> outer_position;  // where the window really stands
  std::optional<Vec2> pointer;         // inside the window
  bool pressed = false, down = false, released = false, double_clicked = false;
};
// What the frame asks for.
struct DeskWindowAnswer {
  bool start_drag = false;
  bool closed = false;
};

// Whether a point of the window lies on the drawn scene (chair, character, desk, monitor, mug, close button).
bool on_desk_scene(Vec2 p);

// One frame of the desk window's rules over the app state: placing, adopting the place a drag moved it to (saved),
// the close button and the double-click.
DeskWindowAnswer desk_window_frame(AppState& app, const DeskWindowInput& in);

// Declares and paints the window while the desk is out.
void desk_window(AppState& app, PassHost& host);

}  // namespace zeppik
