#pragma once
// The app the window shell runs: the App table over the app state, and its constructor.
#include <memory>

#include "platform/platform.h"
#include "shell/shell.h"
#include "src/app/app_state.h"
#include "src/app/pass_host.h"

namespace zeppik {

inline constexpr const char* kFirstChatLine =
    "Hi! Type a message to talk to me. Try \"run\", \"walk\", \"jump\" or \"turn around\".";

// Builds the app state (everything but the shell's side): seed, stand-in display, first chat line,
// the state file, the start-up window scan and ZEPPIK_PERF.
std::unique_ptr<AppState> build_app_state(std::shared_ptr<Platform> platform, WallTime wall_now, MonoTime mono_now);

// Starts the one-off start-up window scan on its own thread; its answer arrives on the returned channel.
ChannelPtr<WindowListResult> start_window_scan(std::shared_ptr<Platform> platform);

// The App table.
class ZeppikApp : public App {
 public:
  explicit ZeppikApp(std::unique_ptr<AppState> state) : state_(std::move(state)) {}
  void logic_pass(Context& ctx, Frame& frame) override;
  void ui_pass(Context& ctx, Frame& frame) override;
  void save() override {}
  void on_exit() override;
  void on_display_lost() override;
  double auto_save_interval() const override { return 30.0; }
  std::array<float, 4> clear_color() const override { return {0, 0, 0, 0}; }
  bool persist_ui_memory() const override { return true; }
  // The desktop hooks' socket: a key taken from every program or a tray click wakes the loop at once (while the
  // character is hidden too).
  int wake_socket() override;
  void raw_input_hook(Context&, ImGuiIO&) override {}

  AppState& state() { return *state_; }

  // The line an exit leaves on standard error and in the crash log when the last save could not be written (the
  // file, the reason, and whether the chat window's banner said so before); nothing when it was written.
  static std::optional<std::string> unsaved_exit_line(const AppState& app, bool banner_shown);

 private:
  // Stops speech, the weather's sound and the window scan, then writes memory.txt: true when it was written.
  bool quiet_and_save();
  std::unique_ptr<AppState> state_;
};

// The app constructor the shell calls once, when it is ready.
std::unique_ptr<App> make_app(CreationContext& cc, std::shared_ptr<Platform> platform);

// The pass host over the shell's context for the root window.
class ShellPassHost : public PassHost {
 public:
  explicit ShellPassHost(Context& ctx) : ctx_(ctx) {}
  MonoTime now() override;
  WallTime wall_now() override;
  double boot_seconds() override;
  RootInput read_root_input() override;
  Painter& root_painter() override;
  void request_repaint() override;
  void request_repaint_at(MonoTime when) override;
  void send_command(ViewportId id, ViewportCommand cmd) override;
  void print_error_line(const std::string& line) override;
  void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) override;
  Vec2 text_size(std::string_view text, float size) override;
  Context* ui_context() override { return &ctx_; }
  // The steps are counted only where a test watches the pass; the shell has nothing to do with them.
  void step_started(int, std::string_view) override {}

 private:
  Context& ctx_;
};

}  // namespace zeppik
