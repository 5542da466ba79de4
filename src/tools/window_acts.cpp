/*
 * Chooses the windows the acts go for, words their lines, and starts the acts. A start first
 * checks the motion state and the records that stand in its way, then clears those it replaces,
 * and leaves a worker job with its start time in h.s. It returns at once without waiting for the
 * answer; the per-frame steps poll the job and time it out against that start time. The pure
 * choices touch no shared state, so they depend on their arguments alone.
 */
#include "src/tools/window_acts_detail.h"

namespace zeppik::tools {

using namespace window_acts_detail;

// Without a platform the channel already holds an error, so a step that polls it needs no case of
// its own for a missing desktop.
ListJob start_window_list_job(const std::shared_ptr<Platform>& p) {
  if (!p) {
    auto ch = make_channel<WindowListResult>(1);
    ch->send(WindowListResult(Error{"no desktop"}));
    return ch;
  }
  return spawn_job<WindowListResult>([p] { return p->list_windows(); }, WindowListResult(Error{"stopped"}));
}

// ---- pure choices ----

std::optional<WindowTarget> pick_act_window_target(const WindowList& windows, const std::string& app,
                                                   const std::vector<ScreenRect>& displays, float rx, float ry) {
  // A named app that has no window leaves this list empty, so the result is nullopt and no other
  // program's window is taken instead.
  std::vector<WindowInfo> candidates;
  if (!app.empty()) {
    if (auto w = find_app_window(windows, app)) candidates.push_back(*w);
  } else {
    candidates = windows;
  }
  std::optional<WindowTarget> best;
  for (const auto& w : candidates) {
    if (life::nearly_full_screen(w, displays)) continue;
    float side, edge;
    // The edge facing the reference point is the one to grab: the left edge of a window to the
    // right, the right edge of a window to the left. A window that spans rx has no such edge and
    // is skipped.
    if (w.x > rx) {
      side = 1, edge = w.x;
    } else if (rx > w.x + w.width) {
      side = -1, edge = w.x + w.width;
    } else {
      continue;
    }
    const float distance = std::fabs(edge - rx);
    if (!(distance >= 90 && distance < 900)) continue;
    if (best && !(distance < best->distance)) continue;
    // The pull is signed toward the reference point and stops 70 short of it, at most 120. A
    // window to the right at distance 100 gets -30, one at distance 200 gets -120. The grab height
    // follows ry but is meant to stay 24 inside the window's top and bottom.
    best = WindowTarget{w, edge, clamp_safe(ry, w.y + 24, w.y + w.height - 24), -side * std::min(distance - 70, 120.0f),
                        distance};
  }
  return best;
}

// The way out slows toward b while the sine lifts it: at i = 5, t is 1/3, e is 5/9 and the lift
// about 121. The first point already lies past a, as i starts at 1, while the way back ends
// exactly on a.
std::vector<PathStep> rope_path_points(PointF a, PointF b) {
  std::vector<PathStep> out;
  for (int i = 1; i <= 15; ++i) {
    const float t = std::min(1.0f, i / 15.0f), e = 1 - (1 - t) * (1 - t);
    out.push_back({1, a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e - 140 * std::sin(3.14159265f * t)});
  }
  out.push_back({0, 0, 0});
  for (int i = 1; i <= 13; ++i) {
    const float t = std::min(1.0f, i / 13.0f), s = t * t * (3 - 2 * t);
    out.push_back({1, b.x + (a.x - b.x) * s, b.y + (a.y - b.y) * s});
  }
  return out;
}

std::optional<WindowInfo> find_window_record(const WindowListResult& list, const std::string& app, float left,
                                             float right, float ref_x) {
  // A failed list looks the same to the caller as a list without a match; a caller that wants to
  // tell the error must test the list itself.
  if (!list) return std::nullopt;
  std::optional<WindowInfo> best;
  float best_d = INFINITY;
  for (const auto& w : *list) {
    if (!(w.width < right - left - 20)) continue;
    if (!app.empty()) {
      // A named window is held only to the width limit: its centre may lie outside left and right,
      // and ref_x plays no part.
      if (app_name_matches(w.owner_name, app)) return w;
      continue;
    }
    const float c = window_centre(w);
    if (!(c >= left && c < right)) continue;
    const float d = std::fabs(c - ref_x);
    if (d < best_d) best_d = d, best = w;
  }
  return best;
}

std::string push_failure_line(const std::string& owner, const std::string& error) {
  // The permission test comes first, since its line tells the user what to change; an error that
  // fits neither test is shown in its own words.
  if (is_assistive_access_error(error)) return "I need permission to move windows.";
  if (error.find("not found") != std::string::npos) return "Hey, " + base::window_of(owner) + " moved before I could push it!";
  return "Oof, that didn't work: " + error;
}

std::string push_success_line(const std::string& owner, float direction, float random) {
  const std::string side = direction > 0 ? "right" : "left";
  if (random < 0.5f) return "Phew! " + base::window_name_first(owner) + ", scoot over to the " + side + ".";
  return "Heave-ho! " + base::window_name_first(owner) + " moved to the " + side + ". That was heavy!";
}

// After each pick x moves on to that window's centre, while fy stays at the height of the start.
// With feet at 0, level tops and centres at 300, 100 and 250, the route is 100, 250, 300.
std::vector<WindowInfo> order_hop_route(std::vector<WindowInfo> left, float fx, float fy) {
  std::vector<WindowInfo> out;
  float x = fx;
  while (!left.empty()) {
    std::size_t best = 0;
    float best_d = INFINITY;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const float d = std::hypot(window_centre(left[i]) - x, left[i].y - fy);
      if (d < best_d) best_d = d, best = i;
    }
    out.push_back(left[best]);
    x = window_centre(left[best]);
    // The last window fills the freed slot, which changes the order of the rest. That matters only
    // between equally near windows, where the lower index wins.
    left[best] = left.back();
    left.pop_back();
  }
  return out;
}

std::string hop_tour_line(std::size_t n, std::size_t skipped) {
  std::string note;
  if (skipped == 1) note = " (I'll skip one that's too close to the top of the screen.)";
  if (skipped > 1) note = " (I'll skip " + std::to_string(skipped) + " that are too close to the top of the screen.)";
  return "Here I go! " + std::to_string(n) + " window" + (n == 1 ? "" : "s") + " to jump on." + note;
}

// What r.text holds depends on the kind: the window's owner for a kick that hit, the error's words
// for a failure.
std::string kick_result_line(const PushResult& r, float random) {
  switch (r.kind) {
    case PushResult::moved:
      return random < 0.5f ? "Hi-yah! Take that, " + r.text + "!" : "Boom! " + r.text + " goes flying!";
    case PushResult::too_big: return r.text + "'s window is maximized. Too big to budge!";
    case PushResult::nothing_there: return "Whoosh! Nothing there to kick.";
    case PushResult::no_permission: return "I hit " + r.text + "'s window, but I need permission to move it.";
    case PushResult::failure: return "Ouch, that didn't work: " + r.text;
  }
  return "Ouch, that didn't work: " + r.text;
}

// ---- starts ----

bool start_window_lift(ActsHost& h, const std::string& app) {
  auto& m = h.c.m();
  // Lifting without a name while a window is held overhead means pushing that one further up, so
  // no new list is asked for; lift_step picks the flag up on its next run.
  if (app.empty() && h.s.lifted && h.s.lifted->stage == 2) {
    h.s.up_request = true;
    return true;
  }
  if (h.s.fetch || !(m.state == st::idle || m.state == st::activity || m.state == st::holding_up)) return false;
  // A new lift replaces the one in hand. This also turns holding_up back into idle, the state in
  // which lift_step can start the walk.
  drop_lift(h);
  if (m.state == st::activity) life::wind_down_activity(m);
  m.walk_style = 0;
  m.stroll_until = 0;
  h.s.peek.reset();
  drop_route_records(h);
  // Nobody lifts the window they stand on: a perched character gets down first.
  if (h.c.s.perch) {
    life::clear_perch(h.c.s);
    if (m.ledge) {
      m.ledge.reset();
      life::start_falling(m, 0);
    }
  }
  h.s.lift_job = std::make_pair(app, start_window_list_job(h.platform));
  // The time is kept beside the job because poll measures the list's time limit from it.
  h.s.lift_job_since = h.c.clock();
  return true;
}

// Only a request: lift_step clears the flag on its next run, acts on it in the holding stage, and
// answers with a hint when no window is held.
void lift_all_the_way(ActsHost& h) { h.s.up_request = true; }

void release_lifted_window(ActsHost& h) { drop_lift(h); }

bool start_window_peek(ActsHost& h, const std::string& app) {
  auto& m = h.c.m();
  if (h.s.fetch || h.s.lifted || !(m.state == st::idle || m.state == st::activity)) return false;
  if (m.state == st::activity) life::wind_down_activity(m);
  h.s.peek = PeekJob{1, start_window_list_job(h.platform), h.c.clock(), app, {}, 0};
  return true;
}

bool start_window_climb(ActsHost& h, const std::string& app) {
  auto& m = h.c.m();
  if (h.s.fetch || h.s.lifted || h.s.climb || !(m.state == st::idle || m.state == st::activity)) return false;
  m.walk_style = 0;
  m.stroll_until = 0;
  h.s.peek.reset();
  // Read before the hop record is reset, because afterwards nothing tells that the ledge underfoot
  // belonged to a hop tour and has to go with it.
  const bool hopping = h.s.hop.has_value();
  h.s.hop_job.reset();
  h.s.hop.reset();
  if (hopping && m.ledge && m.state != st::held) {
    m.ledge.reset();
    life::start_falling(m, 0);
  }
  if (m.state == st::activity) life::wind_down_activity(m);
  h.s.climb_job = std::make_pair(app, start_window_list_job(h.platform));
  h.s.climb_job_since = h.c.clock();
  return true;
}

// The mirror of the climb's start: a climb under way gives way to the tour and the character drops
// from its ledge, while a tour already running refuses a second one.
bool start_window_hopping(ActsHost& h) {
  auto& m = h.c.m();
  if (h.s.fetch || h.s.lifted || h.s.hop || !(m.state == st::idle || m.state == st::activity)) return false;
  m.walk_style = 0;
  m.stroll_until = 0;
  h.s.peek.reset();
  const bool climbing = h.s.climb.has_value();
  h.s.climb_job.reset();
  h.s.climb.reset();
  if (climbing && m.ledge && m.state != st::held) {
    m.ledge.reset();
    life::start_falling(m, 0);
  }
  if (m.state == st::activity) life::wind_down_activity(m);
  h.s.hop_job = start_window_list_job(h.platform);
  h.s.hop_job_since = h.c.clock();
  return true;
}

bool start_window_push(ActsHost& h, const std::string& app) {
  auto& m = h.c.m();
  // A push whose character is idle, waiting for the list or walking over, may be replaced by a new
  // one; once the character is in the pushing state the new push is refused.
  if (h.s.push && !(m.state == st::idle || m.state == st::activity)) return false;
  if (h.s.fetch || m.ledge) return false;
  life::stop_current_act(h.c);
  end_window_jobs(h);
  h.s.push = PushJob{};
  h.s.push->list = start_window_list_job(h.platform);
  h.s.push->app = app;
  h.s.push->start = h.c.clock();
  return true;
}

// The impact time is turned into a time point here, as the worker cannot read the run clock. The
// closure holds copies of the displays and numbers because it can run after this call has
// returned.
void start_kick_job(ActsHost& h, float x, float y, float dx, float at) {
  const auto displays = life::screens_of(h.c.in);
  const auto start = at_run_clock(at, h.c.clock());
  std::shared_ptr<Platform> p = h.platform;
  if (!p) {
    auto ch = make_channel<PushResult>(1);
    ch->send(PushResult{PushResult::failure, "no desktop"});
    h.s.kick = ch;
  } else {
    h.s.kick = spawn_job<PushResult>([p, displays, start, x, y, dx] { return place_window_job(*p, displays, start, x, y, dx); },
                                     PushResult{PushResult::failure, "stopped"});
  }
  // This may lie ahead of the present, so the time limit in kick_results_step counts from the
  // impact and not from this call.
  h.s.kick_since = at;
}

// Stores a job that fetch_step polls; a missing platform is answered through the same channel, so
// that step says the failure like any other.
void start_dock_fetch(ActsHost& h, const std::string& app) {
  h.s.peek.reset();
  drop_route_records(h);
  std::shared_ptr<Platform> p = h.platform;
  DockFetch f{app, nullptr, h.c.clock()};
  if (!p) {
    f.open = make_channel<Result<void>>(1);
    f.open->send(Result<void>(Error{"no desktop"}));
  } else {
    f.open = spawn_job<Result<void>>([p, app] { return p->open_app(app, ""); }, Result<void>(Error{"stopped"}));
  }
  h.s.fetch = std::move(f);
}

// A push, a kick and a dock fetch are left running; a caller that wants those ended has to do it
// itself.
void end_window_jobs(ActsHost& h) {
  h.s.peek.reset();
  drop_route_records(h);
  drop_lift(h);
}

}  // namespace zeppik::tools
