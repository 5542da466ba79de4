#include "src/app/program.h"

#include "platform/job_runner.h"
#include "src/app/app.h"
#include "src/app/app_window_pass.h"
#include "src/app/command_line.h"
#include "src/app/crash_log.h"
#include "src/figure/rest_cycle.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

namespace zeppik {

namespace {
// The program's few threads come and go (a look at the desktop, a web call, a line said aloud), and each would
// keep a heap of its own with the pages it once used: one heap for all keeps the resident memory of a companion
// that runs all day low. A limit the user set (MALLOC_ARENA_MAX, or through GLIBC_TUNABLES) stays.
void share_one_heap() {
  if (std::getenv("MALLOC_ARENA_MAX")) return;
  if (const char* t = std::getenv("GLIBC_TUNABLES"); t && std::strstr(t, "arena_max")) return;
  (void)mallopt(M_ARENA_MAX, 1);
}
}  // namespace

LockOutcome take_instance_lock(Platform& platform) {
  auto data = platform.data_folder();
  if (data.empty()) return LockOutcome{};
  return take_instance_lock_at((data / "zeppik.lock").string());
}

void alert_already_open(Platform& platform, std::optional<int32_t> pid) {
  if (pid && *pid > 0) (void)platform.activate_process(*pid);
  platform.show_alert(kAlreadyOpenTitle, kAlreadyOpenMessage);
}

NativeOptions root_window_options(Platform& platform) {
  NativeOptions o;
  ViewportSettings& r = o.root_viewport;
  r.title = "Zeppik";
  r.position = Vec2{100, 100};
  r.inner_size = Vec2{150, 170};
  r.resizable = false;
  r.transparent = true;
  r.decorations = false;
  r.has_shadow = false;
  r.window_level = WindowLevel::AlwaysOnTop;
  o.present_mode = PresentMode::AutoNoVsync;
  o.max_frame_latency = 2;
  // Every window up to the size of the vault window (600 by 580, the largest but the display-wide ones) is drawn
  // on the CPU and made without GL, with a compositor or without: the software renderer is loaded only for the
  // display-wide overlays (weather, shows, games, the lookout's pictures) and let go again 20 seconds after the
  // last of them. Even an 800 by 600 display's overlays stay above this size.
  o.cpu_raster_max_pixels = 600 * 600;
  o.small_windows_without_gl = true;
  o.root_unmanaged = true;
  // The character's pictures that come back are kept on the X server. Seated at home the character's and the home's
  // pictures are named by the pass and kept at first sight: a whole rest cycle of both (120 steps of about 105 kB
  // for the character's window and 120 kB for the bench's) takes 27 MB there. Walking, the character's stride (142
  // pictures) or stroll (256) comes beside it. Of those only the outlines' bits stay in the process.
  o.kept_picture_bytes = 32u << 20;
  // A rest cycle's pictures come round every cycle, broken off for a while by what the character does in between:
  // one shown within two cycles is not let go of for a new picture. Past the bound (a larger display scale, the
  // home's cycle beside a stroll's) the part that fits stays kept and is shown every round; the rest is drawn.
  o.kept_picture_hold = 2 * figure::kRestCycle;
  o.release_gl_after = 20;
  o.trim_heap_every = 30;
  // Window positions are measured from the primary monitor as the platform reads the monitors (RandR's monitor
  // list): GLFW's own primary is an output's, which a monitor set on part of an output or across two is not.
  o.primary_origin = [p = &platform] {
    const PointF at = p->primary_origin();
    return Vec2{at.x, at.y};
  };
  o.font_path = platform.system_font_path(false);
  o.bold_font_path = platform.system_font_path(true);
  // The app window's text sizes and weights are baked at start too.
  add_app_window_fonts(o.fonts);
  return o;
}

int program_main(const std::vector<std::string>& args) {
  // --help and --version answer before anything opens: no lock, no display, no data folder.
  if (auto status = answer_command_line(args, std::cout, std::cerr)) return *status;
  share_one_heap();
  install_crash_hook(crash_log_folder());
  std::shared_ptr<Platform> platform = make_x11_platform();

  LockOutcome lock = take_instance_lock(*platform);
  if (lock.kind == LockOutcome::HeldByOther) {
    alert_already_open(*platform, lock.other_pid);
    return 0;
  }

  NativeOptions options = root_window_options(*platform);
  RunResult result = run_native("Zeppik", std::move(options),
                                [platform](CreationContext& cc) -> std::variant<std::unique_ptr<App>, std::string> {
                                  return make_app(cc, platform);
                                });
  // Every background job ends before the program does: file jobs at their next safe point, tools ended.
  program_jobs().stop_and_join();
  return exit_status(result);
}

}  // namespace zeppik
