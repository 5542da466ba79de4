#pragma once
// What the per-frame pass needs of the window shell and the clocks. The program runs it over the real shell
// context; tests and benchmarks run it over a recording one.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "shell/painter.h"
#include "shell/shell.h"
#include "src/app/frame_input.h"

namespace zeppik {

class PassHost {
 public:
  virtual ~PassHost() = default;
  virtual MonoTime now() = 0;
  virtual WallTime wall_now() = 0;
  // Seconds on the boot clock: it counts a suspend and nobody sets it (the wall clock may jump).
  virtual double boot_seconds() = 0;
  // The root window's input of this frame.
  virtual RootInput read_root_input() = 0;
  // The character's own window's painter for this frame.
  virtual Painter& root_painter() = 0;
  virtual void request_repaint() = 0;
  // Asks for the next pass at `when` at the latest. The shell waits for it on its windows' connection and the
  // workers' answers: input, an event of its windows or an answer brings the pass sooner.
  virtual void request_repaint_at(MonoTime when) = 0;
  virtual void send_command(ViewportId id, ViewportCommand cmd) = 0;
  // Standard error.
  virtual void print_error_line(const std::string& line) = 0;
  // Declares one of the program's extra windows for this frame and paints it.
  virtual void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) = 0;
  // Width and height of one line of text in the proportional font at `size` points.
  virtual Vec2 text_size(std::string_view text, float size) = 0;
  // The shell's context, for the windows the pass declares; none when the pass runs without the shell.
  virtual Context* ui_context() = 0;
  // A step of the pass starts: its number (1 to kPassSteps) and name.
  virtual void step_started(int number, std::string_view name) = 0;
};

// A line's size at `size` points when no font can measure it: 0.55 of the size a character, 1.2 of it high.
inline Vec2 estimated_text_size(std::string_view text, float size) {
  return {0.55f * size * static_cast<float>(text.size()), 1.2f * size};
}

}  // namespace zeppik
