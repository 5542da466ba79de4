/*
 * Runs the desk tools: a gadget act, a broom act and the desk items that need no character. A chat
 * request is parked in the act's slot, the start function takes it and claims the character, the
 * drive function advances the run, and the tick function clears it after a short delay. Slow work
 * goes to background jobs, and its results are picked up on later passes. A run may be marked
 * finished while its slot is still occupied, so code that looks for activity must check both.
 */
#include "src/app/desk_tools_pass.h"
#include "src/app/desk_tools_ops.h"
#include "src/app/executor_ops.h"
#include "src/figure/pose.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/job_runner.h"
#include "src/acts/registry.h"
#include "src/acts/stage.h"
#include "src/app/acts_ops.h"
#include "src/app/acts_state.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/window_tools_ops.h"
#include "src/app/home_ops.h"
#include "src/app/life_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/state_file_hooks.h"
#include "src/chat/talk_gadgets.h"
#include "src/app/bubble_ops.h"
#include "src/chat/talk_sticky.h"
#include "src/desktop/files.h"
#include "src/life/life.h"
#include "src/tasks/day/watchers.h"
#include "src/tools/broom.h"
#include "src/tools/desk_items.h"
#include "src/tools/gadget_drawing.h"
#include "src/tools/gadgets.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"
#include "src/desktop/desktop_state.h"
#include "src/tools/desk_tools_state.h"
#include "src/app/carry_out.h"
#include "src/chat/command.h"

namespace zeppik {

namespace {

using tools::BroomJob;
using tools::BroomState;
using tools::GadgetKind;
using tools::GadgetRequest;
using tools::GadgetsState;
constexpr std::size_t kGadgets = acts::act::gadgets, kBroom = acts::act::broom;

// Creates the state when the slot is empty, which lets a request be parked before any run exists.
// Code that needs a live run asks the slot for a running state instead and handles null.
GadgetsState& gadgets(AppState& app) { return app.acts->slots.get_or_create<GadgetsState>(kGadgets); }
BroomState& broom(AppState& app) { return app.acts->slots.get_or_create<BroomState>(kBroom); }
tools::DeskToolsState& keep(AppState& app) { return *app.desk_tools; }

// Being in the act state is not enough: the motion's kind must also map to this act, or another
// act's character would be taken for this one's.
bool performs(AppState& app, std::size_t n) {
  return app.life.m.state == MotionState::performing_act && acts::act_index(app.life.m.kind) == n;
}

// The character free to start a tool act: off its home seat first, then idle, in an activity, holding up or driving.
bool take_character(AppState& app, std::size_t n) {
  // Leaving home changes the motion state, so the state is read after it. Reading it earlier would
  // refuse a character that has just become free.
  if (app.life.m.state == MotionState::at_home) leave_home_now_request(app);
  const uint8_t st = app.life.m.state;
  if (!(st == MotionState::idle || st == MotionState::activity || st == MotionState::holding_up ||
        st == MotionState::driving))
    return false;
  take_floor_for_act(app, static_cast<uint8_t>(n));
  return true;
}

// A character in the middle of a jump or a fall is free in a moment: the act starts then (within 8 seconds).
bool start_when_landed(AppState& app, std::size_t n) {
  const uint8_t st = app.life.m.state;
  if (st != MotionState::jumping && st != MotionState::falling && st != MotionState::springing_up &&
      st != MotionState::rising)
    return false;
  // The deadline is on the life clock: a start put off at 100 seconds lapses at 108.
  app.acts->pending = PendingActStart{static_cast<uint8_t>(n), app.life.m.clock + 8};
  return true;
}

// Runs the tools one after the other, each to its end, on a thread of their own.
void run_in_background(AppState& app, std::vector<std::vector<std::string>> argvs) {
  auto platform = app.platform;
  try {
    // The job works on its own copies of the platform handle and the commands, as it may outlast
    // this call. Each tool gets 3 seconds; its result is ignored, so a failing first tool does not
    // stop the second.
    program_jobs().start([platform, argvs = std::move(argvs)] {
      for (const auto& argv : argvs) {
        ToolRequest r;
        r.argv = argv;
        r.time_limit = std::chrono::milliseconds(3000);
        (void)platform->run_tool(r);
      }
    });
  } catch (const std::system_error&) {
  }
}

void change_volume_now(AppState& app, tools::VolumeChange mode, uint8_t value) {
  run_in_background(app, {tools::amixer_change_args(mode, value)});
}

void sleep_displays(AppState& app) {
  // The flag and the time are read by tend_gadgets, which greets the user on return.
  keep(app).away = true;
  keep(app).away_since = app.life.m.clock;
  // The login session is locked first (systemd-logind hands that to the desktop's screen locker), then DPMS puts
  // the displays to sleep; the next input wakes them to the locker.
  run_in_background(app, {{"loginctl", "lock-session"}, {"xset", "dpms", "force", "off"}});
}

// An earlier keep-awake is ended before the new one starts, so at most one is held. If the new one
// fails to start, none is left and the result is false.
bool start_keep_awake(AppState& app, std::optional<uint32_t> seconds) {
  auto& k = keep(app).keep_awake;
  if (k) tools::end_keep_awake(*app.platform, *k);
  k = tools::spawn_keep_awake(*app.platform, seconds);
  return k.has_value();
}

// Falls back to the desktop when the system names no pictures folder.
std::filesystem::path pictures_folder(AppState& app) {
  const Folders f = app.platform->folders();
  if (!f.pictures.empty()) return f.pictures;
  return f.desktop;
}

// Reads the desktop's list of recently used files, from XDG_DATA_HOME if that is set and not
// empty, else below HOME. A missing or unreadable file yields an empty list, not an error.
std::vector<std::string> recent_files(std::chrono::system_clock::time_point now) {
  std::filesystem::path file;
  if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) file = std::filesystem::path(d) / "recently-used.xbel";
  else if (const char* h = std::getenv("HOME"); h && *h) file = std::filesystem::path(h) / ".local/share/recently-used.xbel";
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return tools::recent_files_from_xbel(s.str(), now, 5);
}

// Tries the full act first, then a start after landing, and at last the bare effect without the
// act for the volume, the display and the coffee. Other gadgets end without effect if neither
// start is possible.
void request_gadget(AppState& app, const GadgetRequest& r) {
  auto& k = keep(app);
  // Letting the computer sleep again needs no performance, so it is settled here before the check
  // for a running gadget and works during one.
  if (r.kind == GadgetKind::let_sleep) {
    if (!k.keep_awake) return say_line_str(app, tools::kAlreadyFreeLine);
    tools::end_keep_awake(*app.platform, *k.keep_awake);
    k.keep_awake.reset();
    return say_line_str(app, tools::kNapLine);
  }
  // At home or in the middle of another gadget, the volume changes directly, without fetching the
  // character or being turned away.
  if (r.kind == GadgetKind::volume && (app.life.m.state == MotionState::at_home || gadgets_running(app)))
    return change_volume_now(app, r.volume, r.value);
  if (gadgets_running(app)) return say_line_str(app, tools::kOneGadgetLine);
  // The request must be in place before the start is attempted, because start_gadgets reads it
  // from the slot.
  gadgets(app).pending = r;
  if (start_act_exclusive(app, kGadgets)) {
    // The volume never waits for another act to end (and so never ends in "I'm busy" after the chat's "Done!").
    if (r.kind == GadgetKind::volume && app.acts->pending && app.acts->pending->act == kGadgets) {
      // Both the waiting start and its parked request are removed; otherwise the act could still
      // begin later and handle the same volume change again.
      app.acts->pending.reset();
      gadgets(app).pending.reset();
      change_volume_now(app, r.volume, r.value);
    }
    return;
  }
  // Parked a second time because start_gadgets empties the field even when it then refuses to
  // start.
  gadgets(app).pending = r;
  if (start_when_landed(app, kGadgets)) return;
  gadgets(app).pending.reset();
  if (r.kind == GadgetKind::volume) change_volume_now(app, r.volume, r.value);
  else if (r.kind == GadgetKind::stepping_away) sleep_displays(app);
  else if (r.kind == GadgetKind::coffee) start_keep_awake(app, r.seconds);
}

// The gadget act's host on the app.
class AppGadgetHost final : public tools::GadgetHost {
 public:
  // Made anew for each drive call, so the clock, pointer and displays are a snapshot of this pass.
  // Facing is a pointer to the live value, which lets the act turn the character.
  explicit AppGadgetHost(AppState& app) : app_(app) {
    platform = app.platform;
    now = app.life.m.clock;
    pointer = app.life_pass.life_in.pointer;
    character_x = app.life.m.x;
    facing = &app.life.m.facing;
    displays = app.life_pass.displays;
    pictures = pictures_folder(app);
  }
  void say(std::string line) override { say_line(app_, std::move(line)); }
  void say_casually(std::string_view line) override { zeppik::say_casually(app_, line); }
  void effect(std::string_view sound, float volume) override { play_effect(app_, sound, volume); }
  void shutter() override { play_effect(app_, "Tink", 0.3f); }
  void offer_files(std::vector<std::string> files) override {
    // The list is stored before the line is built from it, so the numbers the user hears match the
    // stored files.
    app_.desktop->found_files = std::move(files);
    say_line(app_, desktop::numbered_items_line(app_.desktop->found_files, "Here's what you've been working on",
                                                "I can't find anything you've opened in the last two weeks."));
  }
  bool copy(const std::string& text) override { return app_.platform && app_.platform->set_clipboard_text(text); }
  void sleep_display() override { sleep_displays(app_); }

 private:
  AppState& app_;
};

// Broom jobs and the recovery of a cut-off tidy both take their places from here, so they agree on
// where the journal lies.
tools::TidyPlaces tidy_places(AppState& app) {
  const Folders f = app.platform->folders();
  return {f.desktop, f.downloads, f.data / "last-tidy.txt", f.data / "tidy-journal.txt"};
}

template <typename Paint>
void overlay(AppState& app, PassHost& host, std::string_view key, std::size_t i, Paint paint) {
  // When wide windows are not allowed at the moment, nothing is declared or painted for this
  // display.
  if (!display_wide_window_allowed(app, false)) return;
  const ScreenRect& d = app.life_pass.displays[i];
  const acts::ActWindow w = acts::build_act_window(key, i, d);
  app.levels->declared_windows.push_back({w.id, w.title});
  // The callback refers to locals of this call, so it has to run before show_window returns and
  // must not be kept.
  host.show_window(w.id, w.settings, [&](Painter& p) { paint(p, w.origin, d); });
  host.send_command(w.id, ViewportCommand::outer_position(*w.settings.position));
  host.send_command(w.id, ViewportCommand::inner_size(*w.settings.inner_size));
}

}  // namespace

// ---- the executor's arms ----

void gadget_command(AppState& app, const chat::GadgetJob& job) {
  GadgetRequest r;
  const auto asked = static_cast<chat::GadgetKind>(job.kind);
  // A timed keep-awake is played as the coffee gadget. Zero seconds leaves the duration unset,
  // which means no time limit was asked for.
  if (asked == chat::GadgetKind::KeepAwakeFor) {
    r.kind = GadgetKind::coffee;
    if (job.seconds > 0) r.seconds = job.seconds;
  } else {
    const auto& c = tools::gadget_catalogue();
    const auto e = std::find_if(c.begin(), c.end(), [&](const tools::GadgetEntry& g) { return g.asked_as == asked; });
    if (e == c.end()) return;  // a request kind no gadget answers to
    r.kind = e->kind;
  }
  request_gadget(app, r);
}

void volume_command(AppState& app, uint8_t action, uint8_t level) {
  GadgetRequest r;
  r.kind = GadgetKind::volume;
  // Values 0 to 4 convert directly; a larger one, say 7, becomes a step up, so no value outside
  // that range reaches the enum.
  r.volume = action <= 4 ? static_cast<tools::VolumeChange>(action) : tools::VolumeChange::up;
  r.value = level;
  request_gadget(app, r);
}

void sleep_display_command(AppState& app) { sleep_displays(app); }

// ---- act 26 ----

bool gadgets_running(AppState& app) { return app.acts->slots.is_running<GadgetsState>(kGadgets); }

// Refuses without a parked request, during a run that is still in the slot, or when the character
// cannot be taken.
bool start_gadgets(AppState& app) {
  GadgetsState& s = gadgets(app);
  std::optional<GadgetRequest> r = std::move(s.pending);
  // A moved-from optional still counts as holding a value, so it must be reset or the same request
  // would start again.
  s.pending.reset();
  if (!r || s.run) return false;
  // The character is claimed before anything with an outside effect, so a refused start has
  // neither spawned a keep-awake nor said a line.
  if (!take_character(app, kGadgets)) return false;
  tools::GadgetRun run;
  run.request = *r;
  std::string opening = tools::gadget_opening(*r);
  if (r->kind == GadgetKind::coffee && !start_keep_awake(app, r->seconds)) {
    // If staying awake could not be arranged, the opening is dropped, as it would promise
    // something that did not happen; the run carries the failure line instead.
    opening.clear();
    run.line = tools::kNoAwakeLine;
  }
  // Reading and parsing the recent files happens in a job, and the act picks up the answer from
  // the run while it plays.
  if (r->kind == GadgetKind::filing_cabinet)
    run.job = tools::start_gadget_job([] {
      tools::GadgetResult g;
      g.kind = tools::GadgetResult::Kind::recent_files;
      g.files = recent_files(std::chrono::system_clock::now());
      g.ok = true;
      return g;
    });
  if (!opening.empty()) say_line(app, opening);
  gadgets(app).run = std::move(run);
  return true;
}

// Marks the run finished instead of destroying it; tend_gadgets removes it later. A run that was
// already finished keeps its first finishing time, so repeated stops do not prolong it.
void gadgets_stop(AppState& app) {
  GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets);
  if (!s) return;
  if (!s->run->finished) {
    s->run->finished = true;
    s->run->finished_at = app.life.m.clock;
  }
  s->run->hidden = false;
  // The motion is touched only while it still belongs to this act; a character that has been
  // picked up keeps its new state.
  if (performs(app, kGadgets)) set_motion(app.life.m, MotionState::idle);
}

void tend_gadgets(AppState& app) {
  const float now = app.life.m.clock;
  if (GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets)) {
    // A character taken out of the act (picked up, dropped) ends it.
    if (!s->run->finished && !performs(app, kGadgets)) {
      s->run->finished = true;
      s->run->finished_at = now;
      s->run->hidden = false;
    }
    // A finished run stays for 0.6 seconds, and until it is gone start_gadgets refuses a new one.
    if (s->run->finished && now - s->run->finished_at > 0.6f) s->run.reset();
  }
  auto& k = keep(app);
  // A keep-awake whose child process has ended, for instance because its time ran out, is cleared
  // here, so a later request to let the computer sleep gets the right reply. One without a child
  // is left alone.
  if (k.keep_awake && k.keep_awake->child && !k.keep_awake->child->running()) {
    tools::end_keep_awake(*app.platform, *k.keep_awake);
    k.keep_awake.reset();
  }
  // The 8 seconds keep the input that sent the user away from counting as a return: leaving at 100
  // means a greeting after 108 at the earliest, and then only with input in the last 1.5 seconds.
  if (k.away && app.life_pass.life_in.user_idle < 1.5 && now - k.away_since > 8) {
    k.away = false;
    say_line_str(app, "Welcome back! I kept an eye on everything.");
    if (app.life.m.state == MotionState::idle) {
      LifeCall call(app);
      life::start_motion_activity(call.c, 3, 0);
    }
  }
}

void gadgets_drive_act(AppState& app, float dt) {
  GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets);
  if (s && !s->run->finished) {
    AppGadgetHost h(app);
    if (tools::drive_gadgets(*s->run, h, dt)) app.life.m.smile_until = app.life.m.clock + 1.5f;
  }
  // The slot is looked up again because driving may have finished the run. With no active run left
  // the character goes back to idle at once, while the finished run waits for tend_gadgets.
  s = app.acts->slots.running<GadgetsState>(kGadgets);
  if (!s || s->run->finished) set_motion(app.life.m, MotionState::idle);
}

bool gadgets_hide_figure(AppState& app) {
  const GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets);
  return s && s->run->hidden;
}

tools::GadgetScene gadget_scene(const AppState& app) {
  tools::GadgetScene sc;
  sc.character = {app.life.m.x, app.life.m.y};
  sc.facing = app.life.m.facing;
  sc.now = app.life.m.clock;
  if (app.life_pass.life_in.pointer) sc.pointer = Vec2{app.life_pass.life_in.pointer->x, app.life_pass.life_in.pointer->y};
  return sc;
}

void show_gadget_overlays(AppState& app, PassHost& host) {
  const GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets);
  // A finished or hidden run shows no overlay, even while it still occupies the slot.
  if (!s || s->run->finished || s->run->hidden) return;
  const tools::GadgetRun& run = *s->run;
  // The scene is the same on all displays except for its origin and display, which are set anew
  // before each painting.
  tools::GadgetScene sc = gadget_scene(app);
  for (std::size_t i = 0; i < app.life_pass.displays.size(); ++i)
    overlay(app, host, "gadgets", i, [&](Painter& p, Vec2 o, const ScreenRect& d) {
      sc.origin = o;
      sc.display = d;
      tools::paint_gadgets(p, run, sc);
    });
}

figure::Pose gadgets_act_pose(AppState& app) {
  const GadgetsState* s = app.acts->slots.running<GadgetsState>(kGadgets);
  // Without a run the pose function gets null and must supply a pose by itself.
  return tools::gadgets_pose(s ? &*s->run : nullptr, gadget_scene(app));
}

// ---- act 27 ----

void broom_command(AppState& app, uint8_t job_byte) {
  // Keeps the cast below within the five job values; a larger byte is ignored without a reply.
  if (job_byte > 4) return;
  const auto job = static_cast<BroomJob>(job_byte);
  // Presentation mode is on while the desktop's icon setting from before it is kept.
  const bool presenting = app.block.present_icons_was.has_value();
  if (job == BroomJob::start_presentation && presenting)
    return say_line_str(app, "Already in presentation mode! Say \"done presenting\" when you're finished.");
  if (job == BroomJob::end_presentation && !presenting) return say_line_str(app, "You're not presenting right now!");
  BroomState& s = broom(app);
  // A run that is done but still lingering in the slot does not block a new request.
  if (s.run && !s.run->done) return say_line_str(app, "Hold on, still sweeping!");
  if (job == BroomJob::tidy_desktop || job == BroomJob::tidy_downloads) {
    // Noted before the start is tried, so the mark stands even if the broom cannot begin.
    keep(app).tidy_requested = true;
    keep(app).tidy_requested_at = app.life.m.clock;
  }
  // At the desk the character gets up to sweep: the job starts once it has landed.
  leave_desk_for_request(app);
  broom(app).requested = job;
  if (start_act_exclusive(app, kBroom)) return;
  // start_broom takes the request out even when it refuses, so it is put back for a start after
  // landing. If that is not possible either, it is cleared, or a later start would carry out a
  // stale job.
  broom(app).requested = job;
  if (!start_when_landed(app, kBroom)) {
    broom(app).requested.reset();
    say_line_str(app, "Give me a sec, I'm a bit tied up!");
  }
}

void recover_cut_tidy(AppState& app) {
  // Before any broom job can start, so no job reads the journal meanwhile.
  if (app.platform && !app.platform->folders().data.empty()) tools::recover_tidy_journal(tidy_places(app));
}

bool broom_running(AppState& app) { return app.acts->slots.is_running<BroomState>(kBroom); }

// Unlike a gadget, a broom run that is already done may be replaced before it has been cleared
// away.
bool start_broom(AppState& app) {
  BroomState& s = broom(app);
  std::optional<BroomJob> job = s.requested;
  s.requested.reset();
  if (!job || (s.run && !s.run->done)) return false;
  if (!take_character(app, kBroom)) return false;
  say_line(app, tools::broom_opening(*job));
  tools::BroomRun run;
  run.job = *job;
  broom(app).run = std::move(run);
  return true;
}

// Ends the sweeping but does not cancel a file job that has already started. Its channel stays in
// the run until broom_tick clears it.
void broom_stop(AppState& app) {
  BroomState* s = app.acts->slots.running<BroomState>(kBroom);
  if (!s) return;
  if (!s->run->done) {
    s->run->done = true;
    s->run->done_at = app.life.m.clock;
  }
  if (performs(app, kBroom)) set_motion(app.life.m, MotionState::idle);
}

void broom_tick(AppState& app) {
  BroomState* s = app.acts->slots.running<BroomState>(kBroom);
  if (!s) return;
  // A character taken out of the act ends the run here, since drive_broom may no longer be called
  // for it.
  if (!s->run->done && !performs(app, kBroom)) {
    s->run->done = true;
    s->run->done_at = app.life.m.clock;
  }
  // The run lingers for 2.5 seconds after it is done, and show_broom_windows goes on painting it
  // during that time.
  if (s->run->done && app.life.m.clock - s->run->done_at > 2.5f) {
    if (s->run->job_result) day::release_download_news(*app.day);  // its answer is no longer waited for
    s->run.reset();
  }
}

void drive_broom(AppState& app, float dt) {
  BroomState* s = app.acts->slots.running<BroomState>(kBroom);
  if (s && !s->run->done) {
    tools::BroomRun& run = *s->run;
    run.elapsed += dt;
    // The job begins after 0.4 seconds of sweeping. The flag makes it start once per run; the
    // channel cannot serve as that mark, because it is emptied when the answer arrives.
    if (run.elapsed >= 0.4f && !run.job_started) {
      run.job_started = true;
      // News about downloads is held before the job can move its first file, so the broom's own
      // moves are not reported as news. The hold ends with the answer or when the run is cleared.
      day::hold_download_news(*app.day);
      run.job_result = tools::start_broom_job(run.job, tidy_places(app), app.platform, app.block.present_icons_was);
    }
    if (run.job_result) {
      // Looks for an answer without waiting, so a slow job does not stall the pass.
      if (auto r = run.job_result->try_recv()) {
        // Emptying the channel is the sign that the answer is in; the ending below depends on it,
        // and broom_tick would otherwise release the hold a second time.
        run.job_result.reset();
        day::release_download_news(*app.day);
        run.result_line = tools::broom_result_line(*r);
        // The setting from before is kept exactly while the icons are hidden: a failed start keeps nothing, a
        // failed end keeps it for the next try. It survives a restart in the state file.
        if (r->job == BroomJob::start_presentation && !r->failure) app.block.present_icons_was = r->icons_kept;
        if (r->job == BroomJob::end_presentation && !r->failure) app.block.present_icons_was.reset();
        if (r->job == BroomJob::start_presentation || r->job == BroomJob::end_presentation) save_state_file_now(app);
        if (!r->failure && !r->moves.empty())
          run.box_label = run.job == BroomJob::tidy_desktop ? "Screenshots" : "Old Downloads";
      }
    }
    // The end needs both the sweeping time and the answer. A quick job waits for the animation to
    // finish, and a slow one keeps the character sweeping past that time.
    if (run.elapsed >= tools::broom_result_time(run.job) && run.job_started && !run.job_result && run.result_line) {
      run.done = true;
      run.done_at = app.life.m.clock;
      say_line(app, *run.result_line);
      app.life.m.smile_until = app.life.m.clock + 1.5f;
    }
  }
  s = app.acts->slots.running<BroomState>(kBroom);
  // Gives the character back as soon as the run is done or gone; the rest of the run's life needs
  // no character.
  if (!s || s->run->done) set_motion(app.life.m, MotionState::idle);
}

figure::Pose broom_act_pose(AppState& app) {
  const BroomState* s = app.acts->slots.running<BroomState>(kBroom);
  return tools::broom_pose(s ? &*s->run : nullptr);
}

void show_broom_windows(AppState& app, PassHost& host) {
  const BroomState* s = app.acts->slots.running<BroomState>(kBroom);
  if (!s) return;
  const Vec2 ch{app.life.m.x, app.life.m.y};
  for (std::size_t i = 0; i < app.life_pass.displays.size(); ++i)
    overlay(app, host, "broom", i, [&](Painter& p, Vec2 o, const ScreenRect&) {
      tools::paint_broom(p, o, *s->run, ch, app.life.m.facing, app.life.m.clock);
    });
}

// ---- act 28 ----

void desk_items_command(AppState& app, const chat::DeskItemsRequest& request) {
  tools::DeskItemsState& s = keep(app).desk;
  const auto kind = static_cast<chat::DeskItemKind>(request.kind);
  switch (kind) {
    case chat::DeskItemKind::AddSticky: {
      const tools::StickyAnswer a = tools::add_sticky(app.block.stickies, request.text.value_or(""));
      // An unchanged list, as after a refused note, is neither marked nor saved; the line alone
      // tells the user what happened.
      if (a.changed) {
        note_list_changed(app.block, SavedList::Stickies);
        save_state_file_now(app);
        // The time is kept under the note just added at the back of the list, so this must follow
        // the successful add.
        s.sticky_shown_at[app.block.stickies.back()] = app.life.m.clock;
        play_effect(app, "Pop", 0.3f);
      }
      say_line(app, a.line);
      // The gesture is left out unless the character is idle, so a note added during an act does
      // not interrupt it.
      if (a.changed && app.life.m.state == MotionState::idle) {
        LifeCall call(app);
        life::start_motion_activity(call.c, 3, 0);
      }
      return;
    }
    case chat::DeskItemKind::RemoveStickies: {
      // The text is passed on as an optional, so a request that names no note stays distinct from
      // one with an empty text.
      const tools::StickyAnswer a = tools::remove_stickies(app.block.stickies, request.text);
      if (a.changed) {
        note_list_changed(app.block, SavedList::Stickies);
        save_state_file_now(app);
      }
      return say_line(app, a.line);
    }
    case chat::DeskItemKind::SpotlightApp:
      return say_line(app, tools::spotlight_on(s, app.life_pass.windows, request.text.value_or("")));
    case chat::DeskItemKind::SpotlightFollow: return say_line(app, tools::spotlight_follow(s, app.life_pass.windows));
    case chat::DeskItemKind::SpotlightOff: return say_line(app, tools::spotlight_off(s));
  }
}

namespace {

// Picks the timer that ends soonest for the hourglass, or nothing when no reminder qualifies.
std::optional<tools::HourglassTimer> running_timer(AppState& app) {
  const float now = app.life.m.clock;
  std::optional<tools::HourglassTimer> best;
  const auto& list = app.chat_side->engine.reminders.reminders;
  auto consider = [&](const chat::Reminder& r) {
    // A plain reminder counts as a timer only if it carries exactly this text; reminders of other
    // kinds pass whatever their text.
    if (r.text != "Time's up!" && r.kind == chat::ReminderKind::Plain) return;
    // The end must lie ahead and the whole span may be at most 14400 seconds: one from 100 to 3700
    // shows until 3700, one of 18000 seconds not at all. Of two with the same end, the first found
    // stays.
    if (!(now < r.end) || r.end - r.start > 14400) return;
    if (!best || r.end < best->due) best = tools::HourglassTimer{r.start, r.end};
  };
  // The due-reminder step's last look knows which reminders are timers while the list is the one it saw.
  if (const ChatSide::DueLook* look = app.chat_side->current_due_look(pass_wall_seconds(app))) {
    // The stored positions index the current list, which holds only while the look still matches
    // it; otherwise the whole list is searched.
    for (std::size_t i : look->timers) consider(list[i]);
  } else {
    for (const auto& r : list) consider(r);
  }
  return best;
}

}  // namespace

void desk_items_tick(AppState& app, float dt) {
  tools::DeskItemsState& s = keep(app).desk;
  // Runs whatever the character is doing, and speaks only when the update hands back a line.
  if (auto line = tools::update_desk_items(s, app.life_pass.windows, dt)) say_line(app, *line);
}

void show_desk_items_windows(AppState& app, PassHost& host) {
  tools::DeskPaint in;
  in.state = &keep(app).desk;
  in.stickies = &app.block.stickies;
  in.target = tools::spotlight_target(keep(app).desk, app.life_pass.windows);
  in.timer = running_timer(app);
  in.now = app.life.m.clock;
  // Measures text with the host's own fonts. The lambda keeps a reference to the host, so the
  // paint data must not outlive this call.
  in.text_width = [&host](std::string_view t, float size) { return host.text_size(t, size).x; };
  // Leaves before the app window is looked up and any overlay declared, so an empty desk costs no
  // windows.
  if (!tools::desk_items_visible(in)) return;
  // The app window stacks above the overlay: a note it would hide goes beside it.
  const std::optional<Rect> app_window = app_window_frame(app, host.ui_context());
  // With no displays an empty rectangle stands in, as front() on an empty list is undefined; the
  // loop below then does nothing.
  const ScreenRect first = app.life_pass.displays.empty() ? ScreenRect{} : app.life_pass.displays.front();
  in.place_note = [&](Vec2 top_left, Vec2 size) { return clear_of_app_window(top_left, size, app_window, first); };
  for (std::size_t i = 0; i < app.life_pass.displays.size(); ++i) {
    // The same paint data is reused for each display and these two marks are rewritten every
    // round, so a display must be painted before the next round begins.
    in.first_display = i == 0;
    in.character_display = i == app.life.m.screen_index;
    overlay(app, host, "desk_items", i, [&](Painter& p, Vec2 o, const ScreenRect& d) {
      tools::paint_desk_items(p, o, d, in);
    });
  }
}

// The chat's requests carried out here: the desk tools: sound, display, gadgets, the broom and the desk items.
void carry_out(AppState& app, ChatSide&, const chat::cmd::SetSound& a) { volume_command(app, a.action, a.level); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::SleepDisplay&) { sleep_display_command(app); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::MacJob& a) { gadget_command(app, a.job); }
// The action byte is used directly as the broom's job number, and broom_command checks its range.
void carry_out(AppState& app, ChatSide&, const chat::cmd::Presentation& a) { broom_command(app, a.action); }
void carry_out(AppState& app, ChatSide&, const chat::cmd::DeskItems& a) { desk_items_command(app, a.request); }

}  // namespace zeppik
