// The Skydiving banner keeps clear of the parachutist: on its last stretch down over the target and once it has
// landed, the banner's panel covers neither the character's box nor the canopy over it. The character's window is
// above the stage, so whatever of the banner lay under it would be hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "src/acts/skydive.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

struct Box {
  Vec2 min, max;
  bool overlaps(const Box& o) const {
    return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
  }
};

// The banner's panel: the one filled rounded rectangle in the banner's colour.
std::optional<Box> banner_panel(const Painter& p) {
  for (const Shape& s : p.shapes())
    if (s.is<RectShape>() && s.as<RectShape>().fill == premultiplied(17, 26, 43, 220))
      return Box{s.as<RectShape>().min, s.as<RectShape>().max};
  return std::nullopt;
}

// The canopy over the character: its panels in the canopy's colours (the main one or the reserve).
Box canopy_bounds(const Painter& p) {
  const Color32 colours[] = {Color32::rgb(230, 60, 60), Color32::rgb(250, 220, 60), Color32::rgb(60, 120, 220),
                             Color32::rgb(255, 255, 255)};
  Box b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (const Shape& s : p.shapes()) {
    if (!s.is<PathShape>() || !s.as<PathShape>().closed) continue;
    if (std::find(std::begin(colours), std::end(colours), s.as<PathShape>().fill) == std::end(colours)) continue;
    for (Vec2 q : s.as<PathShape>().points) {
      b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
      b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
  }
  return b;
}

TEST(SkydiveBanner, StaysClearOfTheParachutistComingDownAndLanded) {
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    testing::FakeShowHost h;
    h.generator = 0x9e3779b97f4a7c15ull * seed;
    SkydiveState s;
    ASSERT_TRUE(skydive_start(h, s));
    bool low = false, landed = false;
    for (int i = 0; i < 60 * 90 && !landed; ++i) {
      h.clock += 1.0f / 60;
      if (performs(h, 8)) skydive_drive(h, s, 1.0f / 60);
      skydive_tick(h, s, 1.0f / 60);
      const bool coming_down = s.phase >= 4 && s.phase <= 5 && s.jumper_y > s.landing_floor - 300;
      if (!coming_down && !s.score_shown) continue;
      Painter p;
      paint_skydive(StagePainter{p, {0, 0}, {}}, s, h.clock, h.origin);
      const std::optional<Box> banner = banner_panel(p);
      if (!banner) continue;
      const Box figure{h.origin, h.origin + Vec2{150, 170}};
      EXPECT_FALSE(banner->overlaps(figure)) << "the banner lies under the character at " << h.clock;
      EXPECT_FALSE(banner->overlaps(canopy_bounds(p))) << "the banner lies on the canopy at " << h.clock;
      low = low || coming_down;
      landed = s.score_shown;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(landed);
  }
}

}  // namespace
}  // namespace zeppik::acts
