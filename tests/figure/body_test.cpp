/*
 * Checks torso_width against fixed widths for the two gender templates, then its scaling and its
 * easing between keys. The 20 passed in the table is the reference body width.
 */
#include "src/figure/body.h"

#include <gtest/gtest.h>

namespace zeppik::figure {
namespace {

TEST(TorsoWidth, ProfileAndGarmentEnds) {
  struct Case {
    uint8_t gender;
    float u, b, want;
  };
  // Out-of-range inputs must give the end values: b = 2 matches b = 1, and u = 1.5 matches u = 1.
  const Case cases[] = {
      {0, 0, 0, 9.6f},     {1, 0, 0, 10.6f},   {0, 0, 1, 12.2f},     {1, 0, 1, 14.8f},
      {0, 0.5f, 1, 11.4f}, {1, 0.5f, 1, 9.2f}, {0, 0.89f, 1, 15.6f}, {1, 0.89f, 1, 12.0f},
      {0, 1, 1, 13.26f},   {1, 1, 1, 10.2f},   {1, 0.6f, 1, 9.658f}, {0, 0, 2, 12.2f},
      {0, 0, -1, 9.6f},    {0, -0.5f, 0, 9.6f}, {1, 1, 0, 6.1f},      {1, 1.5f, 0, 6.1f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(torso_width(body_template(c.gender), c.u, c.b, 20), c.want, 0.005)
        << int(c.gender) << " u=" << c.u << " b=" << c.b;
}

TEST(TorsoWidth, ScalesWithTheBodyWidthAndEasesBetweenKeys) {
  const BodyTemplate& m = body_template(0);
  EXPECT_NEAR(torso_width(m, 0, 0, 17), 9.6f * 17 / 20, 1e-4);
  // Half-way between keys 1 (0.14) and 2 (0.3) the ease is 0.5.
  const float mid = (0.14f + 0.3f) / 2;
  // The pairs average to 8.9 and 9.85, and their mean is 9.375.
  const float want = ((9.1f + 8.7f) / 2 + (10.4f + 9.3f) / 2) / 2;
  EXPECT_NEAR(torso_width(m, mid, 0, 20), want, 1e-4);
}

}  // namespace
}  // namespace zeppik::figure
