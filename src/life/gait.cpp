/*
 * Turns a walk phase into a full body pose and supplies the small motions of a standing figure.
 * For locomotion, foot_at places each foot, G_of finds how high the hip can be above them, hip_of
 * smooths that, and locomotion_pose solves the legs and adds arms, torso and head. The idle part
 * draws its choices from slot_hash, so they depend on the time alone and need no stored state. The
 * hip tables are worked out once, on first use.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "src/figure/figure.h"
#include "src/figure/rest_cycle.h"
#include "src/life/poses.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
float s_(float x) { return figure::smoothstep(x); }
// Stays in 0..1 for negative input too: -0.25 gives 0.75, which phases below pi/2 rely on.
float frac(float x) { return x - std::floor(x); }

// sigma is the share of the cycle a foot spends on the ground. f and o are the leg's reach, as
// fractions of its length 56, with the foot at the end of its stride and under the hip. W shifts
// the feet sideways, k shapes the swing's end slopes, e softens the change of supporting leg, and
// bob caps the hip's rise.
struct Gait {
  float rate, speed, sigma, lift, f, o, k, W, e, bob;
};
// Rows are walk, stroll and run. A sigma above 0.5 gives moments with both feet down; the run's
// 0.34 leaves gaps with neither.
constexpr Gait kGaits[3] = {
    {5.6f, 65, 0.62f, 7, 0.995f, 0.997f, 0.6f, 3, 1.0f, 5},
    {3.2f, 44, 0.64f, 3.5f, 0.985f, 0.95f, 0.6f, 0, 1.2f, 3},
    {7.0f, 170, 0.34f, 15, 0.96f, 0.9f, 0, 0, 0, 0},
};

float hermite(float w, float p0, float m0, float p1, float m1) {
  const float w2 = w * w, w3 = w2 * w;
  return (2 * w3 - 3 * w2 + 1) * p0 + (w3 - 2 * w2 + w) * m0 + (-2 * w3 + 3 * w2) * p1 + (w3 - w2) * m1;
}

struct Foot {
  float x = 0, height = 0, toe = 0, ankle = 0;
  bool stance = false;
};

Foot foot_at(int gi, float phi) {
  const Gait& g = kGaits[gi];
  // Ground covered while one foot is planted: for the walk, 65 * 0.62 * 2pi / 5.6 is about 45.2,
  // so the foot goes from 22.6 ahead to 22.6 behind. The even backward motion cancels the body's
  // travel.
  const float stride = g.speed * g.sigma * kTwoPi / g.rate;
  const float m = stride / 2;
  const float u = frac((phi - kPi / 2) / kTwoPi);
  Foot f;
  if (u < g.sigma) {
    f.stance = true;
    f.x = m - 2 * m * u / g.sigma;
    const float up = u / g.sigma;
    if (gi == 0) {
      if (up < 0.15f)
        f.toe = 0.22f * (1 - s_(up / 0.15f));
      else if (up <= 0.6f)
        f.toe = 0;
      else
        f.toe = -0.58f * s_((up - 0.6f) / 0.4f);
    } else {
      f.toe = 0.35f - 0.9f * std::pow(up, 0.6f);
    }
  } else {
    const float w = (u - g.sigma) / (1 - g.sigma);
    // The planted foot's speed expressed in swing time, scaled by k. At k = 1 the foot would leave
    // and land without a change of speed; the run's zero makes it stop at both ends.
    const float slope = g.k * (-2 * m * (1 - g.sigma) / g.sigma);
    f.x = hermite(w, -m, slope, m, slope);
    float A;
    if (gi == 0) {
      // The warp brings the walk's highest lift forward to about w = 0.4 instead of the middle.
      const float a = std::sin(kPi * ((1 - w) * 0.42f * w + w));
      A = a * a;
    } else {
      A = std::pow(std::max(0.0f, std::sin(kPi * w)), 0.8f);
    }
    f.height = g.lift * A;
    // Starts and ends on the angles the stance uses, -0.58 and 0.22 for the walk, so the foot does
    // not snap at lift-off or landing.
    f.toe = gi == 0 ? -0.58f + s_(w) * 0.8f : -0.55f + s_(w) * 0.9f;
  }
  f.ankle = 9 * std::max(0.0f, -std::sin(f.toe));
  f.height += f.ankle;
  return f;
}

// Hip height above the ground, by Pythagoras from the length allowed to each planted leg. With two
// feet down the lower answer rules, so neither leg is overstretched; the soft minimum avoids a
// kink and sits e * ln 2 lower when both are equal. With none down, a hump of up to 8 carries the
// hip through the flight.
float G_of(int gi, float phi) {
  const Gait& g = kGaits[gi];
  const float m = g.speed * g.sigma * kTwoPi / g.rate / 2;
  float cand[2];
  int n = 0;
  for (float ph : {phi, phi + kPi}) {
    const Foot f = foot_at(gi, ph);
    if (!f.stance) continue;
    const float c = std::min(std::fabs(f.x) / m, 1.0f);
    const float O = 56 * (g.o + (g.f - g.o) * c);
    const float a = gi == 0 ? f.ankle : 0;
    cand[n++] = std::sqrt(std::max(O * O - (f.x - g.W) * (f.x - g.W), 1.0f)) + 1 + a;
  }
  if (n == 1) return cand[0];
  if (n == 2) {
    const float lo = std::min(cand[0], cand[1]), hi = std::max(cand[0], cand[1]);
    if (g.e > 0) return lo - g.e * std::log(1 + std::exp(-(hi - lo) / g.e));
    return lo;
  }
  const float N = std::fmod(frac((phi - kPi / 2) / kTwoPi), 0.5f);
  return std::sqrt((56 * g.f) * (56 * g.f) - m * m) +
         8 * std::sin(kPi * std::clamp((N - g.sigma) / (0.5f - g.sigma), 0.0f, 1.0f));
}

struct Bob {
  float gmin = 0, phi0 = 0, amp = 0;
};
// Fits a smooth wave, rising twice a cycle, under the sampled G_of curve. It starts from the
// lowest sample, and amp is cut until the wave exceeds no sample. The table holds only gaits 0 and
// 1, so hip_of must deal with the run before calling here.
const Bob& bob_of(int gi) {
  static const std::array<Bob, 2> bobs = [] {
    std::array<Bob, 2> out{};
    for (int gi2 = 0; gi2 < 2; ++gi2) {
      float samples[48];
      Bob b;
      for (int i = 0; i < 48; ++i) {
        samples[i] = G_of(gi2, i * kTwoPi / 48);
        if (i == 0 || samples[i] < b.gmin) {
          b.gmin = samples[i];
          b.phi0 = i * kTwoPi / 48;
        }
      }
      b.amp = kGaits[gi2].bob;
      for (int i = 0; i < 48; ++i) {
        const float ci = (1 - std::cos(2 * (i * kTwoPi / 48 - b.phi0))) / 2;
        if (ci > 0.001f) b.amp = std::min(b.amp, (samples[i] - b.gmin) / ci);
      }
      out[static_cast<std::size_t>(gi2)] = b;
    }
    return out;
  }();
  return bobs[static_cast<std::size_t>(gi)];
}

float hip_of(int gi, float phi) {
  if (gi == 2) return 162 - G_of(2, phi);
  const Bob& b = bob_of(gi);
  return 162 - (b.gmin + b.amp * (1 - std::cos(2 * (phi - b.phi0))) / 2);
}

float mean_hip(int gi) {
  static const std::array<float, 3> means = [] {
    std::array<float, 3> out{};
    for (int g = 0; g < 3; ++g) {
      float sum = 0;
      for (int k = 0; k < 16; ++k) sum += hip_of(g, k * kPi / 8);
      out[static_cast<std::size_t>(g)] = sum / 16;
    }
    return out;
  }();
  return means[static_cast<std::size_t>(gi)];
}

// Swings from 1 to -1 and back with the timing of a foot. Callers pass phi + pi for arm 1, which
// sets it against leg 1.
float arm_path(float psi, float sigma, float lag, float slope_factor) {
  const float u = frac((psi - lag - kPi / 2) / kTwoPi);
  if (u < sigma) return 1 - 2 * u / sigma;
  const float w = (u - sigma) / (1 - sigma);
  const float slope = slope_factor * (-2 * (1 - sigma) / sigma);
  return hermite(w, -1, slope, 1, slope);
}
}  // namespace

// The same slot and constant give the same number, and a different constant gives an unrelated
// choice for the same slot. The top 24 bits fit a float exactly, so the result stays below 1 and
// can safely scale an index.
float slot_hash(uint64_t k, uint64_t constant) {
  uint64_t z = (k * 0x9E3779B97F4A7C15ull) ^ constant;
  z = ((z >> 31) ^ z) * 0xBF58476D1CE4E5B9ull;
  return static_cast<float>(static_cast<double>(z >> 40) / 16777216.0);
}

Pose idle_sway(Pose p, float t, float strength) {
  // Breathing and the weight shift move from rest step to rest step, so a standing figure is the same picture in
  // between, and they repeat with the rest cycle (the weight shift once in it, breathing three times), so it comes
  // back to the same pictures.
  const double step = figure::rest_step_index(t);
  const float tc = figure::rest_cycle_time(t);
  const float b = std::clamp(strength, 0.4f, 1.8f);
  const float h = std::sin(figure::rest_harmonic(1) * tc), l = std::sin(figure::rest_harmonic(3) * tc);
  p.hip_y += 0.3f * l;
  p.lean += b * (0.015f * h + 0.02f * l);
  p.bend += 0.03f * b * l;
  p.chest += b * h;
  p.arm1_shoulder += b * (0.015f * l + 0.02f * h);
  p.arm2_shoulder += b * (0.015f * l - 0.02f * h);
  p.head_y += 0.2f * l;
  // A glance aside in some of the six-second slots (half a rest cycle), chosen slot by slot; within its slot it
  // runs on the slot's own steps, so a glance is the same pictures each time.
  constexpr int kSlotSteps = figure::kRestCycleSteps / 2;
  const uint64_t k = static_cast<uint64_t>(step / kSlotSteps);
  if (slot_hash(k, 0x5DAD7CA0B6261C65ull) < 0.6f) {
    const float sign = slot_hash(k, 0x20602ADDDDFB07B4ull) < 0.5f ? 1.0f : -1.0f;
    const float tau = static_cast<float>(std::fmod(step, static_cast<double>(kSlotSteps))) * figure::kRestStep;
    // Turns aside in 0.6 s, holds until 1.8 s and is back by 2.4 s, well inside the slot.
    const float g = sign * s_(tau / 0.6f) * (1 - s_((tau - 1.8f) / 0.6f));
    p.head_x += 4 * b * g;
    p.head_pitch += 0.08f * b * std::fabs(g);
  }
  return p;
}

Pose locomotion_pose(int gait, float phi, float chest_offset) {
  const int gi = std::clamp(gait, 0, 2);
  const Gait& g = kGaits[gi];
  Pose p;
  p.hip_y = hip_of(gi, phi);
  const Foot f1 = foot_at(gi, phi), f2 = foot_at(gi, phi + kPi);
  auto leg = [&](const Foot& f, float& hip, float& knee, float& toe) {
    // The two bones of 28 make up the 56 in G_of, and 161 is the ground line, one unit above
    // hip_of's 162, which G_of's added 1 makes up for.
    const auto sol = figure::solve_limb(true, 0, p.hip_y, f.x - g.W, 161 - f.height, 28, 28, 2.75f, 1);
    hip = sol.angle;
    knee = sol.bend;
    toe = f.toe;
  };
  leg(f1, p.leg1_hip, p.leg1_knee, p.foot1_angle);
  leg(f2, p.leg2_hip, p.leg2_knee, p.foot2_angle);
  const float H = mean_hip(gi);
  const float sphi = std::sin(phi);
  if (gi == 0) {
    const float an = arm_path(phi + kPi, g.sigma, 0.35f, 0.6f), af = arm_path(phi, g.sigma, 0.35f, 0.6f);
    p.arm1_shoulder = 0.6f * an;
    p.arm1_elbow = 0.18f + 0.08f * std::max(0.0f, an);
    p.arm2_shoulder = 0.6f * af;
    p.arm2_elbow = 0.18f + 0.08f * std::max(0.0f, af);
    p.body_x = 0.8f * std::sin(2 * phi);
    p.lean = 0.045f + 0.012f * std::cos(2 * phi - 0.6f);
    p.bend = -0.07f + 0.04f * sphi;
    p.chest = 2 - 0.9f * sphi + 0.35f * std::cos(2 * phi) + chest_offset;
    p.head_pitch = 0.05f + 0.04f * std::sin(phi);  // a nod a stride
    p.head_x = 0.5f * std::sin(2 * phi - 0.9f);
    // Counters half the hip's bounce: a hip 4 above its mean gives the head an offset of 2 the
    // other way.
    p.head_y = (H - p.hip_y) / 2 + 0.35f * std::sin(2 * phi - 0.5f);
  } else if (gi == 1) {
    p.arm1_shoulder = -0.69f + 0.05f * sphi;
    p.arm1_elbow = 0.85f;
    p.arm2_shoulder = -0.6f - 0.05f * sphi;
    p.arm2_elbow = 0.8f;
    p.lean = -0.02f;
    p.bend = -0.04f + 0.1f * sphi;
    p.chest = 1 + 0.6f * sphi + chest_offset;
    // The slow look about goes round every two strides.
    p.head_pitch = 0.12f + 0.14f * std::sin(0.5f * phi);
    p.head_x = 2.6f * std::sin(0.5f * phi - 1.2f);
    p.head_y = (H - p.hip_y) / 2 + 0.5f * std::sin(0.5f * phi + 1.9f);
  } else {
    p.arm1_shoulder = 0.95f * arm_path(phi + kPi, g.sigma, 0, 0);
    p.arm1_elbow = 1.6f;
    p.arm2_shoulder = 0.95f * arm_path(phi, g.sigma, 0, 0);
    p.arm2_elbow = 1.6f;
    p.bend = 0.14f;
    p.chest = 8 + chest_offset;
    p.head_y = (H - p.hip_y) / 2;
  }
  return p;
}

// Each nine-second slot holds at most one act, and a quarter of them hold none. Weights decide the
// kind: by day they total 32 and by night 42, where kind 8 rises from 1 in 32 to 8 in 42.
HomeVariant home_idle_variant(bool standing, bool night, float t) {
  static const float lengths[21] = {4.5f, 3.6f, 3.0f, 2.4f, 5.5f, 4.0f, 2.6f, 2.2f, 7.0f, 2.4f, 3.4f,
                                    5.5f, 4.0f, 3.4f, 8.0f, 6.0f, 3.0f, 4.5f, 3.2f, 3.2f, 5.0f};
  const float tt = std::max(t, 0.0f);
  const uint64_t k = static_cast<uint64_t>(std::floor(tt / 9));
  if (slot_hash(k, 0xC2B2AE3D27D4EB4Full) < 0.25f) return {};
  struct E {
    uint8_t kind;
    int w;
  };
  std::vector<E> list = {{0, 4}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 2}, {6, 1}, {7, 1},
                         {8, night ? 8 : 1}, {10, night ? 5 : 2}, {11, 1}, {12, 1}, {13, 1}};
  if (standing)
    list.insert(list.end(), {{17, 3}, {18, 2}, {19, 2}, {20, 2}});
  else
    list.insert(list.end(), {{15, 3}, {16, 2}, {14, 4}});
  int total = 0;
  for (const auto& e : list) total += e.w;
  // With total 32 and a hash of 0.5, n is 16; the first six weights take 15, kind 6 takes the last
  // 1, and kind 7 is chosen.
  int n = static_cast<int>(std::floor(total * slot_hash(k, 0x85655C7A4FA9D69Eull)));
  uint8_t kind = list.back().kind;
  for (const auto& e : list) {
    if (n < e.w) {
      kind = e.kind;
      break;
    }
    n -= e.w;
  }
  const float len = lengths[kind];
  // The start is drawn from the time left over, so the act ends within its slot: kind 8 lasts 7 s
  // and begins 0 to 2 s in.
  const float start = 9.0f * static_cast<float>(k) + std::max(0.0f, 9 - len) * slot_hash(k, 0x48180AB7777EC1EDull);
  if (tt >= start && tt < start + len) return {kind, tt - start};
  return {};
}

}  // namespace zeppik::life
