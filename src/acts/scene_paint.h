#pragma once
// A stage window's painter with the window's origin: everything is given in global points and moved into the
// window here. Holds the few shapes the Skydiving scene draws beyond the painter's own: filled outlines, the
// parachute, the particles and the title banner.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/painter.h"
#include "shell/particles.h"

namespace zeppik::acts {

// Width and height of a line of text at a size in points.
using TextMeasure = std::function<Vec2(std::string_view, float)>;

struct ScenePainter {
  Painter& p;
  Vec2 origin;
  TextMeasure measure = {};

  Vec2 at(float x, float y) const { return {x - origin.x, y - origin.y}; }
  Vec2 at(Vec2 g) const { return at(g.x, g.y); }
  // A closed shape of window points, filled, no outline (concave allowed).
  void fill_concave(std::vector<Vec2> window_points, Color32 c);
  // Ten panels in two alternating colours over the harness point (global) at scale s, turned by angle.
  void parachute(Color32 a, Color32 b, Vec2 harness, float s, float angle);
  // Every particle by its kind, faded by age.
  void particles(const std::vector<Particle>& list, float now);
  // A dark rounded box with the title and, when given, the subtitle, centred on a global point.
  void title_banner(std::string_view title, std::string_view subtitle, Vec2 centre);
};

}  // namespace zeppik::acts
