#pragma once
// Per-gender body measures of the figure and the torso width profile.
#include <array>
#include <cstdint>

namespace zeppik::figure {

// 56 values per gender; see body.cpp for the meaning of each index.
struct BodyTemplate {
  std::array<float, 56> v{};
  float operator[](int i) const { return v[static_cast<std::size_t>(i)]; }
};

// 0 = the male template, 1 = the female one.
const BodyTemplate& body_template(uint8_t gender);

// Half-width of the torso at relative height u (0 hip, 0.5 waist, 0.89 shoulders, 1 neck): the
// side profile at body scale c, blended by b (clamped to 0..1) toward the front-view silhouette.
float torso_width(const BodyTemplate& t, float u, float b, float c);

}  // namespace zeppik::figure
