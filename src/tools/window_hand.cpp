#include "src/tools/window_hand.h"

#include <algorithm>
#include <cmath>

#include "platform/runners.h"
#include "src/base/text.h"

namespace zeppik::tools {

namespace {

using SK = chat::SetupOrder::Kind;

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

JobTiming job_timing(const WindowJob& j) {
  switch (j.kind) {
    case JobKind::reel: return {0.95f, 2.0f, "Pop", 0.25f, "Gone fishing!"};
    case JobKind::shove: return {0.33f, 1.3f, "Bottle", 0.25f, "Coming through!"};
    case JobKind::pump:
      if (j.flag == 1) return {0.2f, 2.3f, nullptr, 0, "Time to pump it up!"};
      return {0.2f, 1.3f, "Blow", 0.3f, "Letting a little air out..."};
    case JobKind::lasso: return {0.65f, 1.55f, "Pop", 0.25f, "Yee-haw!"};
    case JobKind::lever:
      return {0.56f, 1.8f, "Tink", 0.3f, j.flag == 1 ? "Stand back: pulling the big lever!" : "Rewinding..."};
    case JobKind::camera: return {1.7f, 2.0f, nullptr, 0, "Say cheese, windows!"};
    case JobKind::wave: return {0.3f, 1.9f, "Purr", 0.2f, "Okay everybody, places!"};
  }
  return {};
}

float job_time_limit(const WindowJob& j) {
  // The setup waits up to 8 s for its applications, then moves and raises them.
  return j.kind == JobKind::wave ? 20.0f : 10.0f;
}

PlanAnswer plan_hand_request(const HandHost& h, const WindowHandState& s, const WindowRequest& r) {
  const PlanInputs in{h.windows, h.displays, s.tidy, h.setups, h.character_x, h.character_y};
  return run_window_plan(in, r);
}

void begin_hand_run(WindowHandState& s, HandHost& h, const WindowRequest& r, WindowPlan plan) {
  h.say(job_timing(plan.jobs.front()).opening);
  WindowHandRun run;
  if (r.kind == chat::WindowKind::Setups && r.setup) {
    const chat::SetupOrder& o = *r.setup;
    if (o.kind == SK::SaveSetup) {
      if (auto name = chat::normalize_window_name(o.name)) {
        Platform* p = h.platform.get();
        store_setup(h.setups, build_setup(h.windows, h.displays, *name, [p](int32_t pid) -> std::optional<std::string> {
                      if (!p || pid <= 0) return std::nullopt;
                      return p->app_path_for_pid(pid);
                    }));
        h.save_state();
        run.label = base::capitalize_first(*name);
      }
    } else if (o.kind == SK::ApplySetup) {
      if (auto i = find_setup(h.setups, o.name)) {
        run.apply = apply_payload(h.setups[*i], h.displays);
        run.label = base::capitalize_first(h.setups[*i].name);
      }
    }
  }
  // Every arrangement of the hand (a tidy, a side-by-side, a resize) is remembered, so that "put my windows back"
  // undoes the last one: each window from where it is sent back to the frame it had.
  using WK = chat::WindowKind;
  if (r.kind == WK::Tile || r.kind == WK::SideBySide || r.kind == WK::Resize) {
    RememberedTidy t;
    t.time = h.clock;
    auto remember = [&](WindowInfo w, Frame target) {
      WindowInfo at = w;
      at.x = target.x, at.y = target.y, at.width = target.width, at.height = target.height;
      t.moves.push_back(WindowMove{at, frame_of(w)});
    };
    for (const auto& m : plan.moves) remember(m.window, m.target);
    for (const auto& j : plan.jobs)
      if ((j.kind == JobKind::shove || j.kind == JobKind::pump) && j.target.width > 0 && j.target.height > 0)
        remember(planned_window(j), j.target);
    if (!t.moves.empty()) s.tidy = std::move(t);
  } else if (r.kind == WK::PutBack) {
    s.tidy.reset();
  }
  run.jobs = std::move(plan.jobs);
  run.moves = std::move(plan.moves);
  run.closing_line = std::move(plan.closing_line);
  s.run = std::move(run);
}

void drive_window_hand(WindowHandRun& run, HandHost& h, float dt) {
  run.job_timer += dt;
  if (run.result) {
    std::optional<JobAnswer> answer = run.result->try_recv();
    if (!answer && run.job_index < run.jobs.size() &&
        std::chrono::duration<float>(Clock::now() - run.result_since).count() > job_time_limit(run.jobs[run.job_index]))
      answer = JobAnswer(std::string("timed out"));
    if (answer) {
      run.result.reset();
      if (*answer && !run.first_error) run.first_error = **answer;
    }
  }
  if (run.job_index < run.jobs.size()) {
    const WindowJob& j = run.jobs[run.job_index];
    const JobTiming timing = job_timing(j);
    const float centre = j.frame.x + j.frame.width / 2, me = h.character_x + 75;
    if (std::fabs(centre - me) > 24) h.facing = centre > me ? 1.0f : -1.0f;
    if (!run.job_started && run.job_timer >= timing.wind_up) {
      run.job_started = true;
      HandJob hj{j, run.moves, std::nullopt, Clock::now()};
      if (j.kind == JobKind::wave && run.apply) {
        hj.apply = std::move(run.apply);
        run.apply.reset();
      }
      if (h.platform) {
        std::shared_ptr<Platform> p = h.platform;
        run.result = spawn_job<JobAnswer>([p, hj = std::move(hj)] { return run_hand_job(*p, hj); },
                                          JobAnswer(std::string("stopped")));
      } else {
        run.result = make_channel<JobAnswer>(1);
        run.result->send(JobAnswer(std::string("no desktop")));
      }
      run.result_since = Clock::now();
      if (timing.sound) h.effect(timing.sound, timing.volume);
    }
    const float before = run.job_timer - dt;
    if (j.kind == JobKind::camera && before < 0.55f && run.job_timer >= 0.55f) h.effect("Tink", 0.35f);
    if (j.kind == JobKind::pump && j.flag == 1) {
      const int was = static_cast<int>(std::floor(std::max(before, 0.0f) * 2)), now = static_cast<int>(std::floor(run.job_timer * 2));
      if (now != was && now >= 1 && now <= 3) h.effect("Blow", 0.15f);
    }
    if (run.job_started && run.job_timer >= timing.duration && !run.result) {
      if (run.first_error && is_assistive_access_error(*run.first_error))
        run.job_index = run.jobs.size();
      else
        ++run.job_index;
      run.job_timer = 0;
      run.job_started = false;
    }
    return;
  }
  if (run.job_timer > 0.6f && !run.stopping) {
    run.stopping = true;
    run.stop_time = h.clock;
    const std::optional<std::string> e = std::move(run.first_error);
    run.first_error.reset();
    if (!e) {
      h.smile(h.clock + 1.5f);
      h.say(run.closing_line);
    } else if (is_assistive_access_error(*e)) {
      h.say(kNeedPermissionLine);
      h.accessibility_hint(h.clock + 60);
    } else if (*e == "not found") {
      h.say(kWindowGoneLine);
    } else if (e->size() >= 15 && starts_with(*e, "couldn't open: ")) {
      h.say(run.closing_line + " (Except " + e->substr(15) + ": I couldn't open it, or it has no window.)");
    } else {
      h.say(kNoBudgeLine);
    }
  }
}

void drop_window_hand_state(WindowHandState& s, float clock) {
  if (s.run && s.run->stopping && clock - s.run->stop_time > 0.5f) s.run.reset();
}

void stop_window_hand(WindowHandState& s, float clock) {
  if (!s.run || s.run->stopping) return;
  s.run->stopping = true;
  s.run->stop_time = clock;
  s.run->result.reset();
}

CurrentHandJob current_hand_job(const WindowHandState& s) {
  if (!s.run || s.run->stopping || s.run->job_index >= s.run->jobs.size()) return {};
  return {&s.run->jobs[s.run->job_index], s.run->job_timer, &s.run->label};
}

}  // namespace zeppik::tools
