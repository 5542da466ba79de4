#pragma once
// A pass host over a scripted clock and input, recording what the pass asks of the shell.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "src/app/pass_host.h"

namespace zeppik::testing {

class FakeHost : public PassHost {
 public:
  MonoTime mono = MonoTime{} + std::chrono::hours(1);
  WallTime wall = WallTime{} + std::chrono::hours(24 * 365 * 50);
  double boot = 1000;  // the boot clock: moves on with the other two, never jumps
  RootInput next_input;
  Painter painter;
  std::vector<std::pair<ViewportId, ViewportCommand>> commands;
  // The waits the pass asked for: from the pass's end to the pass it asked for (the clocks move on by them).
  std::vector<std::chrono::nanoseconds> sleeps;
  std::vector<MonoTime> asked_at;
  std::vector<std::string> error_lines;
  int repaints = 0;
  // The pass's steps as they started, by number.
  std::vector<int> steps;

  MonoTime now() override { return mono; }
  WallTime wall_now() override { return wall; }
  double boot_seconds() override { return boot; }
  // No input comes meanwhile: the next pass runs when it was asked for.
  void request_repaint_at(MonoTime when) override {
    asked_at.push_back(when);
    ++repaints;
    if (when <= mono) return;
    const auto d = std::chrono::duration_cast<std::chrono::nanoseconds>(when - mono);
    sleeps.push_back(d);
    mono += d;
    wall += std::chrono::duration_cast<SysClock::duration>(d);
    boot += std::chrono::duration<double>(d).count();
  }
  RootInput read_root_input() override { return next_input; }
  Painter& root_painter() override { return painter; }
  void request_repaint() override { ++repaints; }
  void send_command(ViewportId id, ViewportCommand cmd) override { commands.emplace_back(id, std::move(cmd)); }
  void print_error_line(const std::string& line) override { error_lines.push_back(line); }
  void step_started(int number, std::string_view) override { steps.push_back(number); }
  // No windows without the shell: the ids declared are kept, nothing is painted.
  void show_window(ViewportId id, const ViewportSettings&, const std::function<void(Painter&)>&) override {
    windows_shown.push_back(id);
  }
  Vec2 text_size(std::string_view text, float size) override { return estimated_text_size(text, size); }
  Context* ui_context() override { return nullptr; }
  std::vector<ViewportId> windows_shown;

  // Lets time pass between frames (both clocks).
  void advance(std::chrono::nanoseconds d) {
    mono += d;
    wall += std::chrono::duration_cast<SysClock::duration>(d);
    boot += std::chrono::duration<double>(d).count();
  }
  int count(ViewportCommand::Kind k) const {
    int n = 0;
    for (const auto& c : commands) n += c.second.kind == k;
    return n;
  }
};

}  // namespace zeppik::testing
