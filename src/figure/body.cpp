/*
 * Holds two fixed tables of body measures and turns one of them into the half-width of the torso
 * at a given height. torso_width finds the two profile keys around that height and eases between
 * them, does the same between hip, waist, shoulders and neck for the front view, and then mixes
 * the two results.
 */
#include "src/figure/body.h"

#include <algorithm>

namespace zeppik::figure {

namespace {
// 0,1 thigh/shin; 2,3 upper arm/forearm; 4,5 torso segments; 6,7 unused; 8 neck reach; 9 neck width;
// 10..12 shoulder, waist, hip half-widths (front view); 13 leg spread; 14 torso width; 15 with a tank top;
// 16..42 nine side-profile keys (t, front, back); 43..45 thigh widths; 46..48 shin widths;
// 49..51 upper-arm widths; 52..54 forearm widths; 55 jaw weight.
constexpr BodyTemplate kMale{{28,  28,   22,  20,   22,   22,   2.75f, 2.7f, 18.5f, 7.6f, 15.6f, 11.4f, 12.2f, 7.8f,
                              20,  17,   0,   9.4f, 9.8f, 0.14f, 9.1f, 10.4f, 0.3f, 8.7f, 9.3f, 0.45f, 9.1f, 9.1f,
                              0.6f, 10.3f, 9.8f, 0.75f, 10.9f, 10.6f, 0.86f, 10.2f, 10.4f, 0.95f, 8.6f, 8.6f, 1.0f,
                              7.2f, 7.2f, 11.6f, 10.6f, 8.2f, 8.2f, 9.0f, 6.2f, 7.8f, 8.4f, 6.6f, 6.6f, 7.2f, 5.0f,
                              1.0f}};
constexpr BodyTemplate kFemale{{28,   28,   22,  20,   22,    22,   2.75f, 2.7f, 19.0f, 6.2f, 12.0f, 9.2f, 14.8f, 7.5f,
                                18,   15,   0,   10.3f, 10.9f, 0.14f, 10.5f, 11.3f, 0.3f, 7.7f, 7.9f, 0.45f, 7.1f, 6.7f,
                                0.6f, 12.4f, 8.4f, 0.75f, 13.4f, 9.0f, 0.88f, 9.2f, 9.0f, 0.96f, 7.4f, 7.0f, 1.0f,
                                6.2f, 6.0f, 10.6f, 9.8f, 7.8f, 7.8f, 8.7f, 6.0f, 7.0f, 7.6f, 6.0f, 6.0f, 6.6f, 4.8f,
                                0.0f}};
float ease(float x) { return x * x * (3 - 2 * x); }
}  // namespace

// Every value other than 1 gets the male table, so an unexpected byte still yields valid measures.
// Both tables are constants, so the reference can be kept.
const BodyTemplate& body_template(uint8_t gender) { return gender == 1 ? kFemale : kMale; }

float torso_width(const BodyTemplate& t, float u, float b, float c) {
  auto key = [&](int j, int k) { return t[16 + 3 * j + k]; };
  int k = 8;
  for (int j = 1; j <= 8; ++j) {
    // k starts at the last key, so a height above 1 stays at the neck. Male u = 0.5 stops at j =
    // 4, between keys 0.45 and 0.6.
    if (key(j, 0) >= u) {
      k = j;
      break;
    }
  }
  const float u0 = key(k - 1, 0), u1 = key(k, 0);
  const float S = ease(std::clamp((u - u0) / std::max(u1 - u0, 0.0001f), 0.0f, 1.0f));
  const float p = key(k - 1, 1) + (key(k, 1) - key(k - 1, 1)) * S;
  const float q = key(k - 1, 2) + (key(k, 2) - key(k - 1, 2)) * S;
  // The keys describe a torso 20 wide, and c / 20 rescales them: the male hip keys 9.4 and 9.8
  // with c = 17 give 8.16.
  const float body = c * (p + q) / 2 / 20;

  float z0, z1, g0, g1;
  if (u <= 0.5f) {
    z0 = 0, z1 = 0.5f, g0 = t[12], g1 = t[11];
  } else if (u <= 0.89f) {
    z0 = 0.5f, z1 = 0.89f, g0 = t[11], g1 = t[10];
  } else {
    z0 = 0.89f, z1 = 1, g0 = t[10], g1 = 0.85f * t[10];
  }
  const float Z = ease(std::clamp((u - z0) / (z1 - z0), 0.0f, 1.0f));
  const float garment = g0 + (g1 - g0) * Z;
  const float m = std::clamp(b, 0.0f, 1.0f);
  return body + (garment - body) * m;
}

}  // namespace zeppik::figure
