#include "src/app/app.h"
#include "platform/boot_clock.h"
#include "platform/job_runner.h"
#include "src/app/app_state.h"
#include "platform/window_scan.h"

#include <GLFW/glfw3.h>  // key codes of the toolkit back end
#include <imgui.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "src/app/app_window_commands.h"
#include "src/app/area_wiring.h"
#include "src/app/crash_log.h"
#include "src/app/desk_tools_pass.h"
#include "src/app/desktop_pass.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/app/ui_pass.h"
#include "src/app/chat_side.h"
#include "src/app/weather_pass.h"
#include "src/memory/store.h"
#include "src/sound/speech.h"

namespace zeppik {

ChannelPtr<WindowListResult> start_window_scan(std::shared_ptr<Platform> platform) {
  auto ch = make_channel<WindowListResult>(1);
  try {
    program_jobs().start([platform, ch] { window_list_job(*platform, ch); });
  } catch (const std::system_error&) {
    fatal_error("failed to spawn thread");
  }
  return ch;
}

std::unique_ptr<AppState> build_app_state(std::shared_ptr<Platform> platform, WallTime wall_now, MonoTime mono_now) {
  auto app = std::make_unique<AppState>();
  app->platform = platform;
  app->rng.s = seed_from_wall_clock(wall_now);
  // A 1440 by 900 display at the origin until the real displays are read.
  app->life_pass.displays = {ScreenRect{0, 1440, 0, 0, 900, 900}};
  app->life.m.screen_index = 0;
  push_chat_line(*app, 0, kFirstChatLine);
  std::optional<std::string> load_notice = load_state_file(*app);
  open_on_welcome_at_start(*app);
  wire_areas_at_start(*app);
  recover_cut_tidy(*app);
  if (load_notice) say_line_str(*app, *load_notice);
  if (platform) app->life_pass.window_scan = start_window_scan(platform);
  app->frame.perf.enabled = std::getenv("ZEPPIK_PERF") != nullptr;
  return app;
}

std::unique_ptr<App> make_app(CreationContext& cc, std::shared_ptr<Platform> platform) {
  // The system font (found through fontconfig) is baked by the shell from the options at start. The chat's English
  // dictionaries are read on a worker once a line is about to be read, and let go again when unused for a while.
  auto app = build_app_state(std::move(platform), SysClock::now(), MonoClock::now());
  app->chat_side->read_words_ahead = true;
  return std::make_unique<ZeppikApp>(std::move(app));
}

void ZeppikApp::logic_pass(Context& ctx, Frame&) {
  ShellPassHost host(ctx);
  desktop_logic_pass(*state_, host, &ctx);
}

void ZeppikApp::ui_pass(Context& ctx, Frame&) {
  ShellPassHost host(ctx);
  zeppik::ui_pass(*state_, host);
}

int ZeppikApp::wake_socket() { return state_->platform ? state_->platform->desktop_hooks_socket() : -1; }

bool ZeppikApp::quiet_and_save() {
  // The speech tool stops at once with its waiting line dropped; the standing window scan ends and is joined.
  if (state_->platform) sound::silence_all_speech(*state_->platform);
  stop_weather_ambience(*state_);
  if (state_->life_pass.window_scanner) state_->life_pass.window_scanner->stop();
  // memory.txt is written whether or not anything changed.
  save_state_file_now(*state_);
  return !(state_->saving->store && state_->saving->store->last_result().failed);
}

std::optional<std::string> ZeppikApp::unsaved_exit_line(const AppState& app, bool banner_shown) {
  if (!app.saving->store) return std::nullopt;
  const LastSaveResult r = app.saving->store->last_result();
  if (!r.failed) return std::nullopt;
  const auto& dir = app.saving->store->data_dir();
  const std::string file = dir ? (*dir / "memory.txt").string() : std::string("the data folder");
  std::string line = "Closed without saving: the changes since the last save could not be written to " + file;
  if (r.error) line += " (" + save_problem_reason(*r.error) + ")";
  else line += " (its saved file could not be read at the start, so it was not written over)";
  line += banner_shown ? ", as the banner at the top of the chat window said." : ".";
  return line;
}

namespace {
// One line on standard error and the same in the crash log, for an exit that is not a plain quit.
void report_exit(const std::string& line) {
  std::fputs((line + "\n").c_str(), stderr);
  std::fflush(stderr);
  write_exit_entry(crash_log_folder().c_str(), line.c_str());
}
}  // namespace

void ZeppikApp::on_exit() {
  const bool banner = state_->saving->save_failing;
  if (!quiet_and_save())
    if (auto line = unsaved_exit_line(*state_, banner)) report_exit(*line);
}

void ZeppikApp::on_display_lost() {
  const bool banner = state_->saving->save_failing;
  const bool saved = quiet_and_save();
  std::optional<std::string> unsaved = saved ? std::nullopt : unsaved_exit_line(*state_, banner);
  report_exit(unsaved ? "The display went away; " + *unsaved : std::string("The display went away; saved and closed."));
}

// ---- the pass host over the shell ----

MonoTime ShellPassHost::now() { return MonoClock::now(); }
WallTime ShellPassHost::wall_now() { return SysClock::now(); }
double ShellPassHost::boot_seconds() { return boot_clock_seconds(); }
Painter& ShellPassHost::root_painter() { return ctx_.painter(); }
void ShellPassHost::request_repaint() { ctx_.request_repaint(); }
void ShellPassHost::request_repaint_at(MonoTime when) {
  const MonoTime now = MonoClock::now();
  if (when <= now) ctx_.request_repaint();
  else ctx_.request_repaint_after(std::chrono::duration<double>(when - now).count());
}
void ShellPassHost::send_command(ViewportId id, ViewportCommand cmd) { ctx_.send_viewport_command(id, std::move(cmd)); }
void ShellPassHost::show_window(ViewportId id, const ViewportSettings& decl,
                                const std::function<void(Painter&)>& paint) {
  show_window_now(ctx_, id, decl, [&](Context& c) { paint(c.painter()); });
}
Vec2 ShellPassHost::text_size(std::string_view text, float size) {
  ImFont* font = ctx_.font(size);
  if (!font) return estimated_text_size(text, size);
  ImVec2 s = font->CalcTextSizeA(size, 1e9f, 0.0f, text.data(), text.data() + text.size());
  return {s.x, s.y};
}
void ShellPassHost::print_error_line(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

RootInput ShellPassHost::read_root_input() {
  ImGuiIO& io = ctx_.io();
  RootInput in;
  in.dt = io.DeltaTime;
  if (auto info = ctx_.viewport_info()) {
    if (info->outer_position && info->inner_size) {
      Vec2 p = *info->outer_position, s = *info->inner_size;
      in.window_rect = Rect{p.x, p.y, p.x + s.x, p.y + s.y};
    }
  }
  // The monitor size is left to the display refresh, which reads the displays through the platform: asking the
  // windowing library for it costs a server round trip per frame.
  if (ImGui::IsMousePosValid(&io.MousePos)) in.pointer_pos = Vec2{io.MousePos.x, io.MousePos.y};
  in.primary_down = io.MouseDown[0];
  in.secondary_clicked = io.MouseClicked[1];

  uint32_t events = 0;
  auto key = [&](int glfw_key, Key k) {
    if (glfw_key < 0 || glfw_key >= static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) return;
    bool down = io.KeysDown[glfw_key];
    if (down) in.held.set(key_index(k));
    if (down && io.KeysDownDuration[glfw_key] == 0.0f) in.pressed.set(key_index(k));
  };
  for (int i = 0; i < 26; ++i) key(GLFW_KEY_A + i, static_cast<Key>(i));
  key(GLFW_KEY_ESCAPE, Key::Escape);
  key(GLFW_KEY_SPACE, Key::Space);
  key(GLFW_KEY_LEFT, Key::Left);
  key(GLFW_KEY_RIGHT, Key::Right);
  key(GLFW_KEY_UP, Key::Up);
  key(GLFW_KEY_DOWN, Key::Down);
  if (io.KeyShift) in.held.set(key_index(Key::Shift));
  if (io.KeyAlt) in.held.set(key_index(Key::Alt));
  for (int k = 0; k < static_cast<int>(IM_ARRAYSIZE(io.KeysDown)); ++k) {
    if (io.KeysDown[k]) in.any_key_held = true;
    if (io.KeysDown[k] && io.KeysDownDuration[k] == 0.0f) ++events;                   // went down
    if (!io.KeysDown[k] && io.KeysDownDurationPrev[k] >= 0.0f) ++events;              // went up
  }
  for (int b = 0; b < static_cast<int>(IM_ARRAYSIZE(io.MouseDown)); ++b) {
    if (io.MouseClicked[b] || io.MouseReleased[b]) ++events;
  }
  if (in.pointer_pos && (io.MouseDelta.x != 0.0f || io.MouseDelta.y != 0.0f)) ++events;
  if (io.MouseWheel != 0.0f || io.MouseWheelH != 0.0f) ++events;
  events += static_cast<uint32_t>(io.InputQueueCharacters.Size);
  in.event_count = events;
  return in;
}

}  // namespace zeppik
