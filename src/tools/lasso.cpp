/*
 * Runs a lasso throw's slow work on worker jobs and computes everything else from its arguments,
 * keeping no state between calls. A throw picks an icon and a drop point or takes a window, starts
 * a job that answers over a channel, and turns that answer into a spoken line. Meanwhile the pose,
 * the rope and the pull progress are each worked out afresh from the seconds since the throw. Pose
 * and rope switch phase at the same literal times, 1.4, 1.9 and 2.9 s, so a change to one must be
 * made in the other.
 */
#include "src/tools/lasso.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/mathx.h"
#include "platform/runners.h"
#include "src/base/text.h"
#include "src/life/poses.h"

namespace zeppik::tools {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Color32 kRope = Color32::rgb(0x8C, 0x64, 0x34);
constexpr Color32 kLoop = Color32::rgb(0xC4, 0x96, 0x54);

float clamp01(float x) { return clamp_safe(x, 0.0f, 1.0f); }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Seventeen points along a parabola: 4c(1 - c) is 0 at both ends and 1 in the middle, so the rope
// meets a and b exactly and hangs by the full sag halfway.
void rope(Painter& p, Vec2 a, Vec2 b, float sag) {
  std::vector<Vec2> pts;
  pts.reserve(17);
  for (int i = 0; i <= 16; ++i) {
    const float c = i / 16.0f;
    pts.push_back({a.x + c * (b.x - a.x), a.y + c * (b.y - a.y) + 4 * c * (1 - c) * sag});
  }
  p.line(std::move(pts), Stroke{1.8f, kRope});
}

// An ellipse 13 points by 5 * scale in half-axes, turned by angle. Scale changes only the short
// axis, so a smaller scale makes the loop look more edge-on rather than smaller.
void loop(Painter& p, Vec2 centre, float scale, float angle) {
  std::vector<Vec2> pts;
  pts.reserve(25);
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int i = 0; i <= 24; ++i) {
    const float a = 2 * kPi * i / 24;
    const float x = 13 * std::cos(a), y = 5 * scale * std::sin(a);
    pts.push_back({centre.x + x * ca - y * sa, centre.y + x * sa + y * ca});
  }
  p.convex_polygon(std::move(pts), Color32{}, Stroke{2.2f, kLoop});
}

std::string lower(const std::string& s) { return base::to_lower(s); }

}  // namespace

// ---- worker jobs ----

ChannelPtr<JobAnswer> start_lasso_window_job(const std::shared_ptr<Platform>& p, const WindowInfo& w, float dx,
                                             Clock::time_point start) {
  // With no platform the answer is sent before the channel is returned, so the caller reads this
  // failure the same way as one from a worker.
  if (!p) {
    auto ch = make_channel<JobAnswer>(1);
    ch->send(JobAnswer("no desktop"));
    return ch;
  }
  // The captures are copies; holding the shared pointer keeps the platform alive until the job is
  // done.
  return spawn_job<JobAnswer>(
      [p, w, dx, start]() -> JobAnswer {
        Frame to = frame_of(w);
        to.x += dx;
        return move_window_to(*p, w, frame_of(w), to, kLassoPullSeconds, start, false);
      },
      JobAnswer("stopped"));
}

ChannelPtr<Result<DesktopIconList>> start_icon_list_job(const std::shared_ptr<Platform>& p) {
  using R = Result<DesktopIconList>;
  if (!p) {
    auto ch = make_channel<R>(1);
    ch->send(R(Error{"no desktop"}));
    return ch;
  }
  return spawn_job<R>([p] { return p->read_desktop_icons(); }, R(Error{"stopped"}));
}

ChannelPtr<JobAnswer> start_icon_move_job(const std::shared_ptr<Platform>& p, const DesktopIcon& icon,
                                          std::vector<PathStep> path, Clock::time_point start) {
  if (!p) {
    auto ch = make_channel<JobAnswer>(1);
    ch->send(JobAnswer("no desktop"));
    return ch;
  }
  IconPath steps;
  steps.reserve(path.size());
  // Tag 1 is a point to move to; any other tag becomes an empty step, which is the pause in the
  // path.
  for (const PathStep& s : path)
    steps.push_back(s.tag == 1 ? std::optional<PointF>(PointF{s.x, s.y}) : std::nullopt);
  return spawn_job<JobAnswer>(
      [p, icon, steps, start]() -> JobAnswer {
        wait_until(start - std::chrono::milliseconds(120));
        const Result<void> r = p->move_desktop_icon(icon, steps, 0.04, 2.5);
        // An empty answer means success; otherwise it carries the error text.
        if (r) return std::nullopt;
        return r.error();
      },
      JobAnswer("stopped"));
}

// ---- choices ----

std::optional<DesktopIcon> find_named_window_target(const DesktopIconList& icons, const std::optional<std::string>& word,
                                                    const std::vector<ScreenRect>& displays, const WindowList& windows,
                                                    Vec2 ref, float random) {
  // An empty word counts as no word, so every name matches.
  const std::string want = word ? lower(*word) : std::string();
  std::vector<const DesktopIcon*> ok;
  for (const DesktopIcon& icon : icons) {
    if (!want.empty() && lower(icon.name).find(want) == std::string::npos) continue;
    bool on_display = false;
    for (const ScreenRect& d : displays)
      if (icon.x >= d.left && icon.x < d.right && icon.y >= d.usable_top && icon.y < d.usable_bottom) on_display = true;
    if (!on_display) continue;
    bool covered = false;
    // Each window is grown by 30 points on every side: one at x 100 and 200 wide rules out icons
    // from x 70 up to 330 when their y falls in its grown height too.
    for (const WindowInfo& w : windows)
      if (icon.x >= w.x - 30 && icon.x < w.x + w.width + 30 && icon.y >= w.y - 30 && icon.y < w.y + w.height + 30)
        covered = true;
    if (covered) continue;
    const float d = std::hypot(icon.x - ref.x, icon.y - ref.y);
    // Written as a negated range so that a distance that is not a number is rejected as well.
    if (!(d >= 150 && d < 2200)) continue;
    ok.push_back(&icon);
  }
  if (ok.empty()) return std::nullopt;
  const std::size_t n = ok.size();
  // With 5 candidates, 0.5 gives floor(2.5) = 2; a random of exactly 1 would give 5, so the index
  // is capped at the last, 4.
  const auto i = std::min(n - 1, static_cast<std::size_t>(sat_cast<int64_t>(std::floor(random * static_cast<float>(n)))));
  return *ok[i];
}

Vec2 icon_drop_point(const std::vector<ScreenRect>& displays, const ScreenRect& current, Vec2 icon,
                     const std::function<float()>& random) {
  ScreenRect d = current;
  for (const ScreenRect& r : displays)
    if (icon.x >= r.left && icon.x < r.right) {
      d = r;
      break;
    }
  const float x0 = d.left + 80, x1 = d.right - 80, y0 = d.usable_top + 80, y1 = d.usable_bottom - 130;
  Vec2 p{};
  for (int i = 0; i < 11; ++i) {
    // Braced values are evaluated left to right, so x takes the first random number of each draw
    // and y the second.
    p = {x0 + (x1 - x0) * random(), y0 + (y1 - y0) * random()};
    if (std::hypot(p.x - icon.x, p.y - icon.y) > 300) break;
  }
  return p;
}

// A cubic ease-out, fast at first: at 2.45 s k is 0.5 and the progress is already 1 - 0.125 =
// 0.875.
float lasso_pull_progress(float t) {
  const float k = clamp01((t - kLassoPullAt) / kLassoPullSeconds);
  return 1 - (1 - k) * (1 - k) * (1 - k);
}

// ---- the character ----

ThrowPose lasso_throw_pose(const figure::Pose& seated, float t, bool slipped) {
  // All phases build on this copy with lean and chest capped, so the settling ends at the capped
  // pose, which can differ from the seated one.
  figure::Pose base = seated;
  base.lean = std::min(base.lean, 0.08f);
  base.chest = std::min(base.chest, 1.5f);
  ThrowPose out{base, 5};
  figure::Pose& p = out.pose;
  // The two-handed pull at strength r, from arms reached out (0) to hauled in with the body
  // leaning back (1). The settling phase starts from pull_pose(1), where the pull phase ends, so
  // the two join without a jump.
  auto pull_pose = [&](float r) {
    figure::Pose q = base;
    q.lean = base.lean - 0.32f * r;
    q.body_x = -4 * r;
    const life::ArmAngles near = life::reach(26 - 6 * r, -30 + 4 * r);
    const life::ArmAngles far = life::reach(20 - 6 * r, -27 + 4 * r);
    q.arm1_shoulder = near.shoulder;
    q.arm1_elbow = near.elbow;
    q.arm2_shoulder = far.shoulder;
    q.arm2_elbow = far.elbow;
    q.hand1_shape = q.hand2_shape = 1;
    return q;
  };
  if (t < 1.4f) {
    // The 14 radians a second match the whirling loop in paint_lasso, about three turns in 1.4 s;
    // the arm and rope drift apart if only one changes.
    p.arm1_shoulder = 2.75f + 0.12f * std::sin(14 * t);
    p.arm1_elbow = 0.55f + 0.15f * std::cos(14 * t);
    p.hand1_shape = 1;
    out.expression = 5;
  } else if (t < 1.9f) {
    const float r = figure::smoothstep(clamp01(2 * (t - 1.4f)));
    p.arm1_shoulder = 2.75f - 1.15f * r;
    p.arm1_elbow = 0.55f * (1 - r);
    p.lean = base.lean + 0.12f * r;
    out.expression = 6;
  } else if (t < 2.9f) {
    // Stays 0 until 2.2 s, the value of kLassoPullAt, so the body hauls back as the target starts
    // moving.
    const float r = figure::smoothstep(clamp01((t - 2.2f) / 0.28f));
    p = pull_pose(r);
    out.expression = r > 0.2f ? 10 : 6;
  } else {
    const float s = figure::smoothstep(clamp01((t - 2.9f) / 0.7f));
    p = figure::blend_poses(pull_pose(1), base, s);
    out.expression = slipped ? 9 : 5;
  }
  return out;
}

// ---- drawing ----

void paint_lasso(Painter& p, float f, Vec2 h, Vec2 k, float area_width) {
  if (f < 1.4f) {
    const Vec2 c{h.x + 7.8f * std::cos(14 * f), h.y + 3 * std::sin(14 * f) - 10};
    if (c.x < -40 || c.x > area_width + 40) return;
    p.line_segment(h, c, Stroke{1.8f, kRope});
    loop(p, c, 1, 0);
  } else if (f < 1.9f) {
    const float q = 2 * (f - 1.4f);
    Vec2 c = lerp(h, k, q);
    // The flight arcs by up to 80 points at q = 0.5 and by nothing at either end, so the loop
    // leaves the hand and lands on the target exactly.
    c.y -= 320 * q * (1 - q);
    rope(p, h, c, 18 * (1 - q));
    loop(p, c, 1, 0.3f * (1 - q));
  } else if (f < 2.9f) {
    // The slack runs out at 2.2 s, so the rope is taut just when the pull begins.
    rope(p, h, k, 14 * clamp01(1 - (f - 1.9f) / 0.3f));
    loop(p, k, 0.6f, kPi / 2);
  } else {
    const float s = figure::smoothstep((f - 2.9f) / 0.7f);
    const Vec2 c = lerp(k, h, s);
    rope(p, h, c, 22 * (1 - s));
    loop(p, c, 1 - 0.5f * s, 0);
  }
}

// ---- lines ----

bool icons_refused(const std::string& error) { return is_apple_events_denied(error); }

// No error means a catch. icons_work stays unset after an ordinary slip, since that tells nothing
// about whether icons can be moved; only a refusal clears it and only a caught icon sets it.
LassoOutcome lasso_outcome(LassoKind kind, const std::string& target, const std::optional<std::string>& error) {
  LassoOutcome o;
  if (kind == LassoKind::icon) {
    if (error) {
      if (icons_refused(*error)) {
        o.line = kCaughtIconRefusedLine;
        o.casual = false;
        o.icons_work = false;
      } else {
        o.line = "Aw, it slipped off!";
      }
      return o;
    }
    o.smile = true;
    o.icons_work = true;
    o.line = "Yeehaw! Wrangled " + target + "! ...I'll put it back.";
    return o;
  }
  if (error) {
    if (is_assistive_access_error(*error)) {
      o.line = "I caught " + base::window_of(target) + ", but I need permission to pull it.";
      o.casual = false;
      o.ask_accessibility = true;
    } else {
      o.line = "Aw, it slipped off!";
    }
    return o;
  }
  o.smile = true;
  o.line = "Yeehaw! Reeled in " + base::window_name(target) + "!";
  return o;
}

std::string icon_hunt_error_line(const std::string& error, bool not_available, bool window_thrown) {
  if (not_available) return kNoDesktopIconsLine;
  if (error == "sorted") return window_thrown ? std::string(kSortedIconsLine) + " A window will have to do!" : kSortedIconsLine;
  if (icons_refused(error)) return kIconsRefusedLine;
  return kIconsUnseenLine;
}

}  // namespace zeppik::tools
