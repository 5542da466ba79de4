#include "src/life/walk_picture_name.h"

#include <algorithm>
#include <cmath>

#include "src/base/frame_key.h"

namespace zeppik::life {

namespace {
constexpr double kTwoPi = 2 * 3.14159265358979323846;
}  // namespace

float StrideStep::phase() const { return static_cast<float>(kTwoPi * (stride * kStrideSteps + step) / kStrideSteps); }

StrideCycle stride_cycle(const CharacterMotion& m) { return m.walk_style == 1 ? kStrollCycle : kWalkCycle; }

StrideStep stride_step(float walk_phase, StrideCycle cycle) {
  StrideStep out;
  out.cycle_strides = std::max(1, cycle.strides);
  if (!std::isfinite(walk_phase)) return out;
  // In doubles, so that the step of a long walk's phase is still the step it is in.
  const double steps = std::floor(static_cast<double>(walk_phase) * kStrideSteps / kTwoPi);
  const double strides = std::floor(steps / kStrideSteps);
  auto mod = [](double a, int n) { return static_cast<int>(a - std::floor(a / n) * n); };
  out.step = mod(steps, kStrideSteps);
  out.stride = mod(strides, out.cycle_strides);
  out.blink = mod(strides, std::max(1, cycle.blink_strides)) == 0 && out.step < cycle.blink_steps;
  return out;
}

bool picture_follows_stride(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  return m.state == st::idle && m.talk_blend == 0 && !(!s.perch && in.flood_level > 35);
}

std::optional<std::string> walk_picture_name(const LifeState& s, const DrawInputs& in, const DrawMemory& mem,
                                             const figure::Pose& pose, const figure::FigureParams& params, Vec2 at,
                                             const ClipRect& clip) {
  const auto& m = s.m;
  const float now = m.clock;
  if (params.stride < 0 || params.at_rest || !picture_follows_stride(s, in)) return std::nullopt;
  // What moves on the run clock on the figure: a pose fading into the walk, a turn, a tilt, the weather's wind, and
  // whatever does at rest too (a prop, the thinking hand, a face that moves, the weather's marks).
  if (mem.fade_from && now - mem.fade_start < 0.25f) return std::nullopt;
  if (m.shown_facing != m.facing || params.tilt != 0 || in.weather_lean != 0 || in.edge_clip ||
      figure_moves_on_run_clock(pose, params))
    return std::nullopt;
  // What is drawn around it on the run clock: whistled notes and particles (a stroll's hummed notes go round with its
  // cycle).
  if (now < m.whistle_until) return std::nullopt;
  for (const auto& p : s.particles)
    if (now < p.start + p.life) return std::nullopt;

  std::string name;
  name.reserve(256);
  name += "walking";
  // The place in the cycle (a stroll's notes hang on it) and in the stride (the sway).
  append_value_bytes(name, stride_step(m.walk_phase, stride_cycle(m)).stride, params.stride, m.state, at.x, at.y,
                     clip.min.x, clip.min.y, clip.max.x, clip.max.y);
  append_figure_bytes(name, pose, params);
  return name;
}

}  // namespace zeppik::life
