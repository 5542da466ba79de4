/*
 * Closes a program's windows, or presses a button in its dialogs, as a small shooting scene. A run
 * starts in begin_shot, and aim_shot then advances it each frame through its phases. Slow desktop
 * calls run as jobs, one at a time in the run's job slot, and each answers through a channel that
 * aim_shot polls. Every reading of windows and dialogs goes through answer_reading, which picks
 * the next target, asks the user, quits the program or ends the run. The paint and pose functions
 * at the end read the same run without changing it.
 */
#include "src/tools/sharpshooter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/window_moves.h"
#include "platform/job_runner.h"
#include "src/acts/kit/shot_trail.h"
#include "src/base/text.h"

namespace zeppik::tools {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float length(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 centre(const Frame& f) { return {f.x + f.width / 2, f.y + f.height / 2}; }

// Runs the work on the program's job runner and hands back the channel its single result arrives
// on. When no thread can be started, the failure is sent as a result too, so the run ends through
// its normal path instead of waiting for the time limit.
ChannelPtr<ShotJobResult> spawn(std::function<ShotJobResult()> work) {
  auto ch = make_channel<ShotJobResult>(1);
  try {
    program_jobs().start([ch, work = std::move(work)] { ch->send(work()); });
  } catch (const std::system_error&) {
    ShotJobResult r;
    r.windows_failed = "no thread";
    ch->send(std::move(r));
  }
  return ch;
}

// The phase timers in aim_shot measure from this reset, so a phase must be changed here and not by
// assigning run.phase. Entering the current phase again restarts its timer.
void to_phase(ShotRun& run, ShotPhase p) {
  run.phase = p;
  run.phase_time = 0;
}

// The figure's centre line lies 75 points right of the character's left edge. Within 24 points of
// it the facing is left alone, so a target almost overhead doesn't make the figure flip: with the
// character at x = 100, a target at 190 changes nothing and one at 210 turns it right.
void face_towards(ShotHost& h, float x) {
  const float dx = x - (h.character.x + 75);
  if (h.facing && std::fabs(dx) > 24) *h.facing = dx > 0 ? 1.0f : -1.0f;
}

// Replaces whatever job the run held, whose answer is then no longer read. The start time feeds
// the time limit in aim_shot.
void start_job(ShotRun& run, ShotHost& h, ChannelPtr<ShotJobResult> job) {
  run.job = std::move(job);
  run.job_started_at = h.now;
}

// The success line is stored before the outcome is known, and aim_shot overwrites it if the quit
// fails. The quitting flag is what tells aim_shot that the next pressed result belongs to a quit
// and not to a shot. Dropping the target removes the red aiming dot.
void quit(ShotRun& run, ShotHost& h) {
  run.quitting = true;
  run.target.reset();
  run.pending_line = run.app_name + "'s down! Target neutralized.";
  start_job(run, h, start_quit_job(h.platform, run.program));
  to_phase(run, ShotPhase::pressing);
}

}  // namespace

// The rows are indexed by the weapon's numeric value, so their order must follow the enum. A value
// past the end is read as the last row.
const WeaponSpec& weapon_spec(Weapon w) {
  static constexpr WeaponSpec kSpecs[3] = {
      {22, 0.6f, 1500, 48, 0.6f},   // bow
      {23, 0.45f, 1100, 54, 0.25f}, // slingshot
      {21, 0.24f, 3200, 82, 0.6f},  // rifle
  };
  return kSpecs[std::min<std::size_t>(static_cast<std::size_t>(w), 2)];
}

uint32_t shot_volley_size(Weapon w) { return w == Weapon::bow ? 1 : w == Weapon::slingshot ? 2 : 3; }

// An estimated place, not one read from the window: a 16-point square, 6 points in from the right
// edge and 4 down from the top. A window at (100, 50) that is 800 wide gives (878, 54). One
// narrower than 22 points gets the square at its left edge.
Frame close_button_of(const WindowInfo& w) {
  const float size = 16;
  return {w.x + std::max(0.0f, w.width - size - 6), w.y + 4, size, size};
}

// Keeps the order of the list, which decides which window answer_reading shoots first.
std::vector<ShotWindow> windows_of(const WindowList& list, const WindowInfo& target) {
  std::vector<ShotWindow> out;
  for (const auto& w : list)
    if (same_program(w, target)) out.push_back({w, close_button_of(w)});
  return out;
}

// Where the weapon points when there is no target: 120 points to the side the figure faces and 150
// below the window's top. For a character at (200, 300) that is (395, 450) facing right and (155,
// 450) facing left.
Vec2 rest_point(Vec2 c, float facing) { return {c.x + 75 + facing * 120, c.y + 150}; }

// Steps the barrel's length from the shoulder toward the aim. The shoulder offset (75, 62) is
// repeated in sharpshooter_pose and must stay the same there, or shots would leave from beside the
// drawn weapon.
Vec2 muzzle_point(Weapon w, Vec2 c, Vec2 aim) {
  const Vec2 s{c.x + 75, c.y + 62};
  const Vec2 d = aim - s;
  const float l = length(d);
  // Written as a negation so that a NaN distance is caught along with zero, before the division
  // below.
  if (!(l > 0)) return s;
  return s + d * (weapon_spec(w).barrel / l);
}

// Returns the moment of arrival on the run's clock, not a duration: a shot fired at 10.0 over 750
// points at speed 1500 gives 10.5. Callers compare it directly with now.
float shot_flight_time(const Shot& s, float speed) { return length(s.to - s.from) / speed + s.fired_at; }

std::string shot_opening(Weapon w, float r, bool answer_only) {
  static constexpr const char* kLines[3][2] = {{"Ready, aim...", "One arrow, one X!"},
                                               {"Pebble at the ready!", "Ping, coming right up!"},
                                               {"Lock and load!", "Stand back, I've got this!"}};
  static constexpr const char* kButtonLines[3][2] = {{"Bullseye time!", "Nock, draw... loose!"},
                                                     {"Bullseye time!", "One pebble, coming up!"},
                                                     {"Bullseye time!", "One button, coming right up!"}};
  const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(w), 2);
  return (answer_only ? kButtonLines : kLines)[i][r < 0.5f ? 0 : 1];
}

namespace {

// A button's name as the answers compare it: lower-cased, U+2019 read as an apostrophe.
std::string prepared(std::string_view name) {
  std::string s = base::to_lower(name);
  // The curly apostrophe takes three bytes in UTF-8, hence the 3. Each pass removes one, so the
  // loop ends.
  for (std::size_t at; (at = s.find("\u2019")) != std::string::npos;) s.replace(at, 3, "'");
  return s;
}

// Save and cancel need the whole name to match, because "don't save" contains "save" and would
// otherwise count as both. The refusing answers are matched more loosely, since programs word them
// in many ways.
bool of_kind(DialogButtonKind kind, std::string_view name) {
  const std::string n = prepared(name);
  switch (kind) {
    case DialogButtonKind::save: return n == "save" || n == "save\u2026" || n == "save..." || n == "save all";
    case DialogButtonKind::dont_save:
      return n.find("don't save") != std::string::npos || n == "discard" || n.rfind("discard ", 0) == 0 ||
             n == "close without saving" || n == "delete" || n == "revert";
    case DialogButtonKind::cancel: return n == "cancel";
  }
  return false;
}

}  // namespace

// With several buttons of the same kind, the first in the dialog's order wins.
std::optional<DialogButton> dialog_button_for_words(DialogButtonKind kind, const std::vector<DialogButton>& buttons) {
  for (const auto& b : buttons)
    if (of_kind(kind, b.name)) return b;
  return std::nullopt;
}

// An answer with a kind is matched by kind alone and doesn't fall back to its text. Free text is
// first compared whole against every button, and then as part of a name, so "replace" picks
// "Replace" even when "Replace All" comes before it.
std::optional<DialogButton> match_dialog_button(const DialogAnswer& a, const std::vector<DialogButton>& buttons) {
  if (a.kind) return dialog_button_for_words(*a.kind, buttons);
  const std::string want = prepared(a.text);
  if (want.empty()) return std::nullopt;
  for (const auto& b : buttons)
    if (prepared(b.name) == want) return b;
  // Two letters are too few for a partial match: "no" would otherwise hit "Not now". The length is
  // counted in bytes.
  if (want.size() > 2)
    for (const auto& b : buttons)
      if (prepared(b.name).find(want) != std::string::npos) return b;
  return std::nullopt;
}

std::vector<std::string> quote_button_names(const std::vector<DialogButton>& buttons) {
  std::vector<std::string> out;
  for (const auto& b : buttons) out.push_back("\"" + base::to_lower(b.name) + "\"");
  return out;
}

// The two failures weigh differently. Without a window list the reading is useless and the run
// ends. Without dialogs it still counts, and the reason is kept so that answer_reading can word
// its last line by it.
ChannelPtr<ShotJobResult> start_windows_job(std::shared_ptr<Platform> p, WindowInfo target) {
  return spawn([p, target] {
    ShotJobResult r;
    auto list = p->list_windows();
    if (!list) {
      r.windows_failed = list.error();
      return r;
    }
    r.windows = windows_of(*list, target);
    // Another program's dialogs are found through its process; a window that names none has none to read.
    if (target.owner_pid == 0) {
      r.no_dialogs = "no process";
      return r;
    }
    auto dialogs = p->read_dialogs(target.owner_pid);
    if (dialogs) r.dialogs = std::move(*dialogs);
    else r.no_dialogs = dialogs.error();
    return r;
  });
}

// The result's pressed field is an optional inside an optional: the outer one says that this job
// has answered, the inner one holds the error, or is empty on success. That is why an explicit
// empty std::optional<std::string> is assigned; std::nullopt would clear the outer one and the
// answer would go unnoticed. A failed close is not reported to the user: aim_shot reads the
// windows again and judges by what is still there.
ChannelPtr<ShotJobResult> start_close_job(std::shared_ptr<Platform> p, WindowInfo w) {
  return spawn([p, w] {
    ShotJobResult r;
    auto h = p->find_window(w);
    if (!h) {
      r.pressed = std::optional<std::string>(h.error());
      return r;
    }
    auto done = p->act_on_window(*h, WindowAction::close);
    r.pressed = done ? std::optional<std::string>() : std::optional<std::string>(done.error());
    return r;
  });
}

ChannelPtr<ShotJobResult> start_press_job(std::shared_ptr<Platform> p, int32_t pid, std::string name, PointF at) {
  return spawn([p, pid, name = std::move(name), at] {
    ShotJobResult r;
    auto done = p->press_dialog_button(pid, name, at);
    r.pressed = done ? std::optional<std::string>() : std::optional<std::string>(done.error());
    return r;
  });
}

// Succeeds on the window path as soon as one window accepted the close. The error text "not found"
// is compared in aim_shot, which treats it as success when the last reading had no windows, so the
// two must keep the same wording.
ChannelPtr<ShotJobResult> start_quit_job(std::shared_ptr<Platform> p, WindowInfo target) {
  return spawn([p, target] {
    ShotJobResult r;
    Result<void> done;
    if (target.owner_pid != 0) {
      done = p->quit_app(target.owner_pid);
    } else {
      // Without a process to ask, quitting is closing every window of this one program, each found by its id.
      auto list = p->list_windows();
      if (!list) {
        done = Error{list.error()};
      } else {
        bool any = false;
        for (const auto& w : windows_of(*list, target)) {
          auto h = p->find_window(w.info);
          if (h && p->act_on_window(*h, WindowAction::close)) any = true;
        }
        if (!any) done = Error{"not found"};
      }
    }
    r.pressed = done ? std::optional<std::string>() : std::optional<std::string>(done.error());
    return r;
  });
}

// The first reading is started here so that it can run while the weapon is being drawn. The caller
// must then call aim_shot each frame, since nothing else moves the run on.
ShotRun begin_shot(const ShotRequest& r, const WindowInfo& w, Weapon weapon, ShotHost& h) {
  ShotRun run;
  run.app_name = w.owner_name.empty() ? "That window" : w.owner_name;
  run.program = w;
  run.request = r;
  run.weapon = weapon;
  run.aim = rest_point(h.character, h.facing ? *h.facing : 1);
  start_job(run, h, start_windows_job(h.platform, w));
  return run;
}

namespace {

// A dialog is up: press the button the request names, or put the dialog to the user.
void answer_dialog(ShotRun& run, ShotHost& h) {
  const DialogReading& d = run.dialogs.front();
  const std::optional<DialogAnswer>& a = run.request.dialog_answer;
  const bool save = a && a->kind == DialogButtonKind::save;
  // A save answer presses one save button, and a second only in a save panel (a dialog with a file name field).
  if (a && (!save || run.saves == 0 || (run.saves == 1 && d.has_text_field))) {
    if (auto b = match_dialog_button(*a, d.buttons)) {
      if (save && run.saves != 0) h.say_casually("And... save!");
      WindowInfo where;
      where.owner_name = run.app_name;
      where.owner_pid = run.program.owner_pid;
      where.x = d.x, where.y = d.y, where.width = d.width, where.height = d.height;
      // The button stands in for a window's close button, so aiming and firing need no separate
      // path. The name in target_button is what marks the shot as a button press when the volley
      // lands.
      run.target = ShotWindow{where, Frame{b->x, b->y, b->width, b->height}};
      run.target_button = b->name;
      return to_phase(run, ShotPhase::aiming);
    }
  }
  to_phase(run, ShotPhase::waiting);
  // The dialog is read again while waiting and comes through here each time. The flag keeps the
  // question from being repeated and wait_time from restarting, while the phase timer above does
  // restart. A reading without dialogs clears the flag.
  if (run.announced) return;
  run.announced = true;
  run.wait_time = 0;
  std::string line;
  if (dialog_button_for_words(DialogButtonKind::save, d.buttons) &&
      dialog_button_for_words(DialogButtonKind::cancel, d.buttons)) {
    auto dont = dialog_button_for_words(DialogButtonKind::dont_save, d.buttons);
    line = run.app_name + " wants to know if you want to save. Click it yourself, or tell me: \"save\", \"" +
           (dont ? prepared(dont->name) : std::string("don't save")) + "\" or \"cancel\".";
  } else {
    std::string names;
    for (const auto& q : quote_button_names(d.buttons)) names += (names.empty() ? "" : ", ") + q;
    line = run.app_name + " is asking you something. Click it yourself, or tell me which: " + names + ".";
  }
  h.say(std::move(line));
}

}  // namespace

// Accepted only while the run waits on a dialog; false tells the caller that the answer was not
// taken. The last reading is judged again with the new answer, without waiting for a fresh one.
bool deliver_dialog_answer(ShotRun& run, ShotHost& h, DialogAnswer answer) {
  if (run.finished || run.phase != ShotPhase::waiting) return false;
  run.request.dialog_answer = std::move(answer);
  answer_reading(run, h, run.windows);
  return true;
}

// The order of the tests matters. A dialog comes first, since it usually holds up the close. Next
// comes the end of an answer-only or cancelled run, then windows that were shot at and are still
// open, then a new target, and last the case where no window is left. Taking the reading by value
// lets callers pass run.windows itself.
void answer_reading(ShotRun& run, ShotHost& h, std::vector<ShotWindow> reading) {
  run.windows = std::move(reading);
  run.phase_time = 0;
  run.target_button.reset();
  if (!run.dialogs.empty()) return answer_dialog(run, h);
  run.announced = false;
  if (run.request.answer_only || run.cancelled) {
    run.pending_line = run.cancelled   ? "Cancelled! Standing down."
                       : run.fired == 0 ? "I don't see anything asking to be shot!"
                                        : "Bullseye!";
    return to_phase(run, ShotPhase::done);
  }
  // A window is recognised by the exact place of its close button, so one that has moved since it
  // was shot at counts as new.
  auto shot_at = [&](const ShotWindow& w) {
    return std::find(run.closed.begin(), run.closed.end(), w.close_button) != run.closed.end();
  };
  // A window shot at that is still there with no dialog to answer: it may be closing slowly, so it is looked at a
  // few times more. A program that publishes no accessibility tree may be asking something that can't be read.
  if (std::any_of(run.windows.begin(), run.windows.end(), shot_at)) {
    // Three readings that still show the window lead to another look, and the fourth gives up.
    if (++run.stays < 4) return to_phase(run, ShotPhase::rechecking);
    run.pending_line =
        run.no_dialogs
            ? run.app_name +
                  " is still open: it may be asking you something, but it doesn't show its buttons to other "
                  "programs (it has no accessibility tree), so that one's yours."
            : run.app_name + " is still open, with nothing on screen for me to answer. I'll leave it to you!";
    return to_phase(run, ShotPhase::done);
  }
  // Everything shot at is gone, so the next window gets its own full count of looks.
  run.stays = 0;
  const auto next = std::find_if(run.windows.begin(), run.windows.end(), [&](const ShotWindow& w) { return !shot_at(w); });
  if (next != run.windows.end()) {
    if (run.request.exit_app) {
      // After twelve closes the program itself is asked to quit, which bounds a run against a
      // program that keeps showing new windows.
      if (run.closes > 11) return quit(run, h);
      run.target = *next;
      return to_phase(run, ShotPhase::aiming);
    }
    // Without exit_app a single window is shot. Once it is gone, the program's other windows are
    // left open and the run reports success.
    if (run.closes == 0) {
      run.target = *next;
      return to_phase(run, ShotPhase::aiming);
    }
    run.pending_line = "Got it! " + run.app_name + "'s window is closed.";
    return to_phase(run, ShotPhase::done);
  }
  // With its windows gone the process may still be running, so the quit is sent all the same.
  if (run.request.exit_app) return quit(run, h);
  // Every window on Linux has its close button, so an empty reading before any shot means the program went.
  run.pending_line =
      run.closes ? "Got it! " + run.app_name + "'s window is closed." : std::string("Looks like it's gone already!");
  to_phase(run, ShotPhase::done);
}

// One frame: old shots are dropped, then a finished job is handled, then the current phase runs. A
// phase chosen by the job's answer therefore gets its first step in this same frame.
void aim_shot(ShotRun& run, ShotHost& h, float dt) {
  const float now = h.now;
  const float facing = h.facing ? *h.facing : 1;
  run.phase_time += dt;
  // Shots live one second, long enough for the arrow's quiver and the muzzle flash. Impacts are
  // kept separately and stay for the whole run.
  std::erase_if(run.shots, [&](const Shot& s) { return now - s.fired_at >= 1.0f; });
  // The job's answer.
  if (run.job) {
    if (auto m = run.job->try_recv()) {
      run.job.reset();
      if (m->windows) {
        run.dialogs = std::move(m->dialogs);
        run.no_dialogs = std::move(m->no_dialogs);
        // While the weapon is still being drawn the reading is only stored; the drawing phase
        // judges it when the motion ends.
        if (run.phase == ShotPhase::drawing) run.windows = std::move(*m->windows);
        else answer_reading(run, h, std::move(*m->windows));
      } else if (m->windows_failed) {
        // A line already set, such as one from a quit, is kept.
        if (!run.pending_line) run.pending_line = "Looks like it's gone already!";
        to_phase(run, ShotPhase::done);
      } else if (m->pressed) {
        if (run.quitting) {
          run.quitting = false;
          // A program this one never quits (itself, say) is left running, and the run ends there.
          // Every window of the program closed and none left to ask: the program is gone, as a quit leaves it.
          if (*m->pressed == "kept") run.pending_line = "That one stays: I won't quit it.";
          else if (*m->pressed && !(*m->pressed == "not found" && run.windows.empty())) run.pending_line = "Hmm, " + run.app_name + " wouldn't quit. I'll leave it to you!";
          to_phase(run, ShotPhase::done);
        } else {
          to_phase(run, ShotPhase::rechecking);
        }
      }
    } else if (now - run.job_started_at > 12) {
      run.job.reset();
      run.quitting = false;
      run.pending_line = "Hmm, it's not answering. I'll leave it to you!";
      to_phase(run, ShotPhase::done);
    }
  }
  const Vec2 rest = rest_point(h.character, facing);
  switch (run.phase) {
    case ShotPhase::drawing:
      run.aim = rest;
      if (run.phase_time >= 0.7f) {
        // If the first reading isn't back yet, the run moves to reading and the job's answer
        // carries it on from there.
        if (run.job) to_phase(run, ShotPhase::reading);
        else answer_reading(run, h, std::move(run.windows));
      }
      break;
    case ShotPhase::reading:
    case ShotPhase::pressing: break;
    case ShotPhase::aiming: {
      if (!run.target) break;
      const Vec2 c = centre(run.target->close_button);
      face_towards(h, c.x);
      // Moves a share of the remaining distance each frame, about a sixth at 60 frames a second.
      // The cap at 1 keeps a long frame from overshooting. The easing doesn't quite arrive, so the
      // aim is set exactly on the target when the phase ends.
      run.aim = run.aim + (c - run.aim) * std::min(dt * 10, 1.0f);
      if (run.phase_time >= 0.45f) {
        run.aim = c;
        to_phase(run, ShotPhase::firing);
        run.fired = 0;
      }
      break;
    }
    case ShotPhase::firing: {
      if (!run.target) break;
      const Vec2 c = centre(run.target->close_button);
      const WeaponSpec& spec = weapon_spec(run.weapon);
      // A dialog's button takes one shot, two from the rifle.
      const uint32_t n = run.target_button ? (run.weapon == Weapon::rifle ? 2 : 1) : shot_volley_size(run.weapon);
      // Shot number k is due k intervals into the phase, so the first goes off at once. At most
      // one is fired per frame, and a slow frame delays the rest without losing any.
      if (run.fired < n && run.phase_time >= static_cast<float>(run.fired) * spec.shot_interval) {
        const float r1 = h.random(), r2 = h.random();
        Shot s;
        // Spreads the hits up to 3 points each way: a random value of 0 gives -3 and 1 gives +3.
        // The differing landing points also tell shots apart when impacts are recorded below.
        s.to = c + Vec2{r1 * 6 - 3, r2 * 6 - 3};
        s.from = muzzle_point(run.weapon, h.character, s.to);
        s.fired_at = now;
        run.shots.push_back(s);
        ++run.fired;
        h.shot_sound(run.weapon);
      }
      for (const Shot& s : run.shots) {
        const float arrival = shot_flight_time(s, spec.speed);
        // An impact is recorded once per landing point, with the computed arrival time instead of
        // the frame's, so its animation doesn't depend on the frame rate.
        if (arrival <= now && std::none_of(run.impacts.begin(), run.impacts.end(), [&](const Impact& i) { return i.point == s.to; }))
          run.impacts.push_back({s.to, arrival});
      }
      // If the shots have already aged out, this is 0 and the phase can still move on.
      const float last = run.shots.empty() ? 0 : shot_flight_time(run.shots.back(), spec.speed);
      if (run.fired >= n && now > last + 0.12f) {
        if (run.target_button) {
          const DialogButton b{*run.target_button, run.target->close_button.x, run.target->close_button.y, 0, 0};
          // Counted by the button pressed, not by the answer given, so a save or cancel chosen by
          // free text counts as well. The saves limit a repeated save answer; cancelled ends the
          // run at the next reading without dialogs.
          if (of_kind(DialogButtonKind::save, b.name)) ++run.saves;
          else if (of_kind(DialogButtonKind::cancel, b.name)) run.cancelled = true;
          start_job(run, h, start_press_job(h.platform, run.program.owner_pid, b.name, PointF{b.x, b.y}));
        } else {
          // Must be recorded before the next reading, which uses this list to tell a window that
          // is slow to close from a new one.
          run.closed.push_back(run.target->close_button);
          ++run.closes;
          start_job(run, h, start_close_job(h.platform, run.target->info));
        }
        to_phase(run, ShotPhase::pressing);
      }
      break;
    }
    case ShotPhase::rechecking:
      // The pause gives the program time to close the window or put up a dialog before it is read
      // again.
      if (run.phase_time >= 0.6f && !run.job) {
        start_job(run, h, start_windows_job(h.platform, run.program));
        to_phase(run, ShotPhase::reading);
      }
      break;
    case ShotPhase::waiting:
      // The dialog is read again about once a second while it waits for the user.
      run.wait_time += dt;
      run.aim = run.aim + (rest - run.aim) * std::min(dt * 4, 1.0f);
      // Two minutes in total, counted from the question and not from the latest reading. If the
      // dialog goes away before that, the next reading carries the run on by itself.
      if (run.wait_time > 120) {
        run.pending_line = "I'll leave that one to you!";
        to_phase(run, ShotPhase::done);
      } else if (!run.job && run.phase_time >= 1.0f) {
        start_job(run, h, start_windows_job(h.platform, run.program));
      }
      break;
    case ShotPhase::done:
      run.aim = run.aim + (rest - run.aim) * std::min(dt * 6, 1.0f);
      // The finished flag makes the closing line and done() happen once, although this phase keeps
      // running for as long as aim_shot is called.
      if (run.phase_time >= 0.6f && !run.finished) {
        run.finished = true;
        run.finished_at = now;
        if (run.pending_line) {
          h.say(std::move(*run.pending_line));
          run.pending_line.reset();
        }
        h.done();
      }
      break;
  }
}

// ---- seen ----

namespace {

// Clamped before the cast, since converting an out-of-range float to a byte is undefined. An
// opacity of 0.35 becomes 89.
Color32 faded(uint8_t r, uint8_t g, uint8_t b, float opacity) {
  const float a = std::clamp(opacity * 255, 0.0f, 255.0f);
  return Color32::from_rgba_unmultiplied(r, g, b, static_cast<uint8_t>(a));
}

}  // namespace

// Everything is given in screen points and shifted by the overlay's origin o. The scene stays at
// full strength until the run finishes and then fades over one second: a quarter of a second later
// it is at 0.75.
void paint_sharpshooter(Painter& p, Vec2 o, const ShotRun& run, float now) {
  const float fade = run.finished ? std::clamp(run.finished_at - now + 1, 0.0f, 1.0f) : 1.0f;
  if (!(fade > 0)) return;
  auto disc = [&](Vec2 c, float r, Color32 col) {
    if (col.a) p.circle_filled(c - o, r, col);
  };
  auto seg = [&](Vec2 a, Vec2 b, float w, Color32 col) {
    if (col.a) p.line_segment(a - o, b - o, {w, col});
  };
  if (run.target && (run.phase == ShotPhase::aiming || run.phase == ShotPhase::firing)) {
    const Vec2 c = centre(run.target->close_button);
    disc(c, 4, faded(255, 30, 30, 0.35f * fade));
    disc(c, 2, faded(255, 40, 40, 0.9f * fade));
  }
  const WeaponSpec& spec = weapon_spec(run.weapon);
  switch (run.weapon) {
    case Weapon::bow:
      for (const Shot& s : run.shots) {
        const float arrive = shot_flight_time(s, spec.speed);
        const float e = std::clamp((now - s.fired_at) / std::max(arrive - s.fired_at, 0.01f), 0.0f, 1.0f);
        // The flight path is a straight line lifted by a sine, 14 points at its middle and nothing
        // at either end. Upward is negative y.
        auto at = [&](float u) { return s.from + (s.to - s.from) * u + Vec2{0, std::sin(-kPi * u) * 14}; };
        auto unit = [](Vec2 v) {
          const float l = length(v);
          return l > 0 ? v * (1 / l) : Vec2{};
        };
        Vec2 tip, d;
        if (now < arrive) {
          tip = at(e);
          // The arrow's direction comes from a point slightly further along the arc, so it tilts
          // as it flies. The helper returns a zero vector when both points coincide.
          d = unit(at(std::min(e + 0.02f, 1.0f)) - tip);
        } else {
          d = unit(s.to - at(0.98f));
          tip = s.to + d * 3;
          const float g = now - arrive;
          if (g < 0.35f) {
            // After landing the arrow quivers about its tip: up to 0.15 radians, dying away to
            // nothing over 0.35 seconds.
            const float k = (1 - g / 0.35f) * std::sin(60 * g) * 0.15f;
            d = {d.x * std::cos(k) - d.y * std::sin(k), d.x * std::sin(k) + d.y * std::cos(k)};
          }
        }
        acts::paint_shot_trail(p, o, tip, d, fade);
      }
      break;
    case Weapon::slingshot:
      for (const Shot& s : run.shots) {
        const float arrive = shot_flight_time(s, spec.speed);
        if (!(now < arrive)) continue;
        const float k = std::clamp((now - s.fired_at) / std::max(arrive - s.fired_at, 0.01f), 0.0f, 1.0f);
        disc(s.from + (s.to - s.from) * k + Vec2{0, std::sin(-kPi * k) * 26}, 3.2f, faded(120, 115, 105, fade));
      }
      for (std::size_t i = 0; i < run.impacts.size(); ++i) {
        const Impact& m = run.impacts[i];
        const float fi = static_cast<float>(i);
        if (now - m.at < 0.3f) {
          const float e = 1 - (now - m.at) / 0.3f;
          disc(m.point, (1 - e) * 10 + 4, faded(200, 190, 170, e * 0.5f * fade));
        }
        // Four short cracks about a quarter turn apart. Adding the impact's index to the angle
        // turns each mark differently, and it stays the same from frame to frame as no random
        // number is used.
        for (auto [a, l] : {std::pair{fi + 0.4f, 5.0f}, {fi + 1.97f, 7.0f}, {fi + 3.54f, 5.0f}, {fi + 5.11f, 7.0f}})
          seg(m.point, m.point + Vec2{std::cos(a), std::sin(a)} * l, 1, faded(60, 60, 60, 0.7f * fade));
        disc(m.point, 1.8f, faded(90, 85, 80, 0.9f * fade));
      }
      break;
    case Weapon::rifle:
      for (const Shot& s : run.shots) {
        const Vec2 d = s.to - s.from;
        // w is the share of the path covered so far, with the 3200 that also stands in the rifle's
        // row of weapon_spec. The tracer trails 90 points behind: over 640 points, 0.1 seconds in,
        // it runs from about 0.36 to 0.5 of the way.
        const float l = std::max(length(d), 1.0f), g = now - s.fired_at, w = std::min(g * 3200 / l, 1.0f);
        if (w < 1) {
          seg(s.from + d * std::max(w - 90 / l, 0.0f), s.from + d * w, 2, faded(255, 220, 120, 0.9f * fade));
          disc(s.from + d * w, 2.2f, faded(255, 250, 220, fade));
        }
        if (g < 0.07f) {
          const float c = 1 - g / 0.07f;
          disc(s.from, 6 * c + 5, faded(255, 200, 70, 0.8f * c * fade));
          disc(s.from, 3 * c + 3, faded(255, 250, 200, c * fade));
        }
      }
      for (std::size_t i = 0; i < run.impacts.size(); ++i) {
        const Impact& m = run.impacts[i];
        const float fi = static_cast<float>(i);
        if (now - m.at < 0.25f) {
          const float k = 4 * (now - m.at);
          // Six sparks about 60 degrees apart fly outward and fade as k goes from 0 to 1 in a
          // quarter of a second.
          for (int j = 0; j < 6; ++j) {
            const float a = 1.05f * j + fi;
            const Vec2 u{std::cos(a), std::sin(a)};
            seg(m.point + u * (3 + 12 * k), m.point + u * (6 + 16 * k), 1.5f, faded(255, 210, 90, (1 - k) * fade));
          }
        }
        static constexpr float kCrack[5] = {0, 1.26f, 2.52f, 3.78f, 5.04f};
        for (int j = 0; j < 5; ++j) {
          const float a = 0.7f * fi + kCrack[j];
          const Vec2 u{std::cos(a), std::sin(a)};
          // Crack lengths cycle through 6, 9 and 12 points, shifted by the impact's index so that
          // neighbouring holes differ.
          const float lj = static_cast<float>((i + j) % 3) * 3 + 6;
          seg(m.point + u * 3, m.point + u * lj, 1, faded(40, 40, 40, 0.7f * fade));
        }
        disc(m.point, 3.6f, faded(225, 225, 225, 0.6f * fade));
        disc(m.point, 2.6f, faded(20, 20, 20, 0.95f * fade));
      }
      break;
  }
}

// Gives the neutral pose when there is no run. Otherwise the arms follow run.aim, and the head and
// body lean after it on top of whatever blend the phase calls for.
figure::Pose sharpshooter_pose(const ShotRun* run, Vec2 c, float now) {
  if (!run) return figure::neutral_pose;
  const Vec2 s{c.x + 75, c.y + 62};
  // The arm's angle measured from straight down: 0 with the aim below the shoulder, a quarter turn
  // when level, a half turn when overhead. The sideways distance is taken without its sign, so
  // aiming left and right gives the same pose.
  const float a = std::atan2(std::fabs(run->aim.x - s.x), run->aim.y - s.y);
  float r = 0;
  if (run->weapon == Weapon::rifle && !run->shots.empty()) {
    const float age = now - run->shots.back().fired_at;
    // The rifle's recoil starts at 0.3 and fades in 0.12 seconds; halfway through it is 0.15. It
    // raises the arms and tips the body back.
    if (age < 0.12f) r = (1 - age / 0.12f) * 0.3f;
  }
  figure::Pose aim = figure::make_pose(105, 0, -0.04f - 0.2f * r, 0, 2, 0.22f, 0.12f, -0.22f, 0.12f, a - r, 0.05f,
                                       a - 0.2f - r, 0.7f);
  const figure::Pose draw = figure::make_pose(105, 0, 0, 0, 2, 0, 0, 0, 0, 0.95f, 1.1f, 0.5f, 0.9f);
  figure::Pose out = aim;
  const float t = run->phase_time;
  // Two halves of 0.35 seconds, from neutral to reaching for the weapon and from there to the aim.
  // Together they make the 0.7 seconds aim_shot gives this phase, so the two must change together.
  // The same holds for the 0.6 seconds at the end.
  if (run->phase == ShotPhase::drawing)
    out = figure::blend_poses(figure::blend_poses(figure::neutral_pose, draw, figure::smoothstep(t / 0.35f)), aim,
                              figure::smoothstep((t - 0.35f) / 0.35f));
  else if (run->phase == ShotPhase::done)
    out = figure::blend_poses(aim, figure::neutral_pose, figure::smoothstep(t / 0.6f));
  const float gx = std::clamp((run->aim.x - (c.x + 75)) / 260, -1.0f, 1.0f);
  // Divided by a negative number so that up is positive. An aim 130 points above the head's height
  // gives 0.5, which adds 0.3 to the head's pitch and lifts it by 1.25 points. Looking down uses
  // its own, different strengths.
  const float gy = std::clamp((run->aim.y - (c.y + 41)) / -260, -1.0f, 1.0f);
  const float up = std::max(gy, 0.0f), down = std::max(-gy, 0.0f);
  out.head_pitch += 0.6f * up - 0.35f * down;
  out.head_x += 3 * gx;
  out.head_y += -2.5f * up + 3 * down;
  out.lean += -0.1f * up + 0.06f * down;
  return out;
}

}  // namespace zeppik::tools
