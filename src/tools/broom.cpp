/*
 * Runs a tidy or presentation job in the background and draws the sweeping that covers it. The
 * outcome comes back through a channel, while the drawing depends only on the BroomRun it is
 * given. paint_broom and broom_pose use the same sine of swing and elapsed time, so arm and broom
 * move together; change one and the other must follow.
 */
#include "src/tools/broom.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/job_runner.h"

namespace zeppik::tools {

namespace {
// These two get the short sweep, the short result time and the faster swing.
bool quick(BroomJob j) { return j == BroomJob::end_presentation || j == BroomJob::put_back; }
}  // namespace

std::string broom_opening(BroomJob job) {
  switch (job) {
    case BroomJob::end_presentation: return "Bringing your icons back...";
    case BroomJob::start_presentation: return "Sprucing up for your big moment!";
    case BroomJob::put_back: return "Putting it all back...";
    case BroomJob::tidy_desktop:
    case BroomJob::tidy_downloads: return "Tidy-up time! Where's my broom...";
    default: return "";
  }
}
float broom_sweep_time(BroomJob job) { return quick(job) ? 1.3f : 2.3f; }
float broom_result_time(BroomJob job) { return quick(job) ? 1.6f : 2.6f; }
float broom_swing(BroomJob job) { return quick(job) ? 7.0f : 5.0f; }

ChannelPtr<BroomResult> start_broom_job(BroomJob job, TidyPlaces places, std::shared_ptr<Platform> platform,
                                        std::optional<std::string> icons_kept) {
  // The caller gets the channel at once and the job sends one result later. The job holds its own
  // copies of the channel, places and platform, so they outlive this call.
  auto ch = make_channel<BroomResult>();
  try {
    // A file job: asked to stop (the program ends), a tidy stops between two whole moves and keeps its log.
    program_jobs().start([ch, job, places, platform, icons_kept](std::stop_token stop) {
      if (job == BroomJob::start_presentation || job == BroomJob::end_presentation)
        ch->send(presentation_job(*platform, job, icons_kept));
      else
        ch->send(broom_job(job, places, std::chrono::system_clock::now(), stop));
    });
  } catch (const std::system_error& e) {
    // When no thread can be started, the failure travels through the same channel, so the caller
    // has one place to look.
    BroomResult r;
    r.job = job;
    r.failure = e.what();
    ch->send(r);
  }
  return ch;
}

void paint_broom(Painter& p, Vec2 o, const BroomRun& run, Vec2 ch, float facing, float now) {
  // The floor line on which both the bristles and the box stand.
  const float f = ch.y + 165;
  auto L = [&](Vec2 v) { return Vec2{v.x - o.x, v.y - o.y}; };
  if (!run.done) {
    const float s = std::sin(broom_swing(run.job) * run.elapsed);
    const Vec2 head{ch.x + 75 + (34 + 14 * s) * facing, f - 4};
    const Vec2 hand{ch.x + 75 + 10 * facing, ch.y + 78};
    const Vec2 d = head - hand;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // The stick runs 18 points past the hand, away from the bristles; the length check avoids
    // dividing by zero.
    const Vec2 end = len > 0 ? hand - d * (18 / len) : hand;
    p.line_segment(L(end), L(head), {3, Color32::rgb(150, 105, 55)});
    p.convex_polygon({L({head.x - 14, head.y}), L({head.x + 14, head.y}), L({head.x + 18.2f, head.y + 6}),
                      L({head.x - 18.2f, head.y + 6})},
                     Color32::rgb(215, 180, 90), {});
  }
  if (!run.box_label.empty() && run.elapsed >= 1.5f) {
    // Full for 1.5 seconds after the job is done, then fading over one: done at 10, it is half
    // faded at 12.
    const float a = run.done ? 1 - std::clamp(now - run.done_at - 1.5f, 0.0f, 1.0f) : 1;
    // On the opposite side of the character from the broom.
    const float c = ch.x + 75 - 60 * facing;
    p.rect_filled(L({c - 36, f - 40}), L({c + 36, f}), 2, Color32::rgb(196, 150, 96).gamma_multiply(a));
    p.rect_filled(L({c - 36, f - 40}), L({c + 36, f - 33}), 1, Color32::rgb(170, 125, 75).gamma_multiply(a));
    p.text(L({c, f - 20 + 3}), TextAlign::CenterCenter, run.box_label, 9.5f, Color32::rgb(70, 45, 20).gamma_multiply(a));
  }
}

figure::Pose broom_pose(const BroomRun* run) {
  if (!run) return figure::neutral_pose;
  const float s = std::sin(broom_swing(run->job) * run->elapsed);
  const figure::Pose sweep =
      figure::make_pose(105, 0, 0.3f, 0, 2, 0.25f, 0.25f, -0.25f, 0.2f, 0.55f + 0.35f * s, 0.4f, 0.9f + 0.3f * s, 0.9f);
  const float sweep_time = broom_sweep_time(run->job);
  if (run->elapsed < sweep_time) return sweep;
  // Eases to standing over 0.3 seconds: from 2.3 to 2.6 for a full tidy, from 1.3 to 1.6 for a
  // quick job.
  return figure::blend_poses(sweep, figure::neutral_pose, figure::smoothstep((run->elapsed - sweep_time) / 0.3f));
}

}  // namespace zeppik::tools
