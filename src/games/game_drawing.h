#pragma once
// Drawing and geometry helpers of the mouse games: point generators for arcs, stars and turned ellipses, the
// painters of a fish, a pumped balloon, a mallet, a fishing catch and the fishing rock, the capitalised catch name,
// and where Bandit Bonk's character looks. Pure functions of their arguments and a painter.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/games/game.h"

namespace zeppik::games {

struct BonkBandit;

// (x - o + 14.5 cos(pi + k pi/12), y - 4 + 12.5 sin(pi + k pi/12)) for k in [from, to]: 0 to 12 is the upper half of
// an ellipse 29 wide and 25 high, left end over the top to the right end.
std::vector<Vec2> ellipse_points(Vec2 at, float offset, int from, int to);
// The inner corners of a five-pointed star of outer radius r turned by a.
std::vector<Vec2> star_points(Vec2 centre, float r, float a, int from, int to);
// A 16-step ellipse whose length axis is (dy, dx) and cross axis (-dx, dy), for k in [from, to].
std::vector<Vec2> fish_body_points(Vec2 at, Vec2 dir, float flip, float length, float height, int from, int to);
// A 28-step ellipse 0.9 z across and 1.05 z high, turned by `tilt`, for k in [from, to].
std::vector<Vec2> balloon_body_points(Vec2 centre, float tilt, float z, int from, int to);

// Painters; every position is in window points.
void paint_fish(Painter& p, Color32 body, Color32 fin, Vec2 at, Vec2 dir, float flip, float length, float height);
void paint_balloon(Painter& p, Color32 colour, Vec2 centre, float z, float tilt, float strain);
void paint_mallet(Painter& p, Vec2 q, float angle);
// What hangs from the fishing line: 0 minnow, 1 trout, 2 salmon, 3 pufferfish, 4 golden fish, 5 old boot, 6 tin can.
void paint_catch(Painter& p, uint8_t kind, float x, float y, float swing, float side);
// The rock the character fishes from: ledge x0 to x1 at top y0, the display's floor line yf, the facing f.
void paint_fishing_rock(Painter& p, const PointMapping& map, float x0, float x1, float y0, float yf, float f);

// The text with its first character upper-cased ("a tin can" -> "A tin can").
std::string capitalise_first(std::string_view text);
// Of the bandits not hit and more than 0.2 out at t1, the centre x at t2 strictly nearest to `target`; `start` when
// none offers one.
float bandit_target_x(const std::vector<BonkBandit>& bandits, float t1, float t2, float target, float start);

}  // namespace zeppik::games
