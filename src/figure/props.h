#pragma once
// The hand-held props: the table of 24 with their forced hand shapes, and how each is drawn at the hands.
#include <cstdint>
#include <functional>

#include "shell/painter.h"
#include "src/figure/figure.h"

namespace zeppik::figure {

inline constexpr int kPropCount = 24;

// What a prop drawing receives from the figure painter (all points unrotated figure points).
struct PropDrawContext {
  Painter& painter;
  TiltRotation rotate;
  Vec2 wrist1, elbow1, wrist2;
  Vec2 hip, shoulder;
  Vec2 ankle1, ankle2;
  float facing = 1;
  float time = 0;
  Color32 colour = Color32::rgb(230, 60, 70);  // the balloon's colour
};

// Low byte: the shape forced on hand 1, high byte on hand 2; 0xFF keeps the pose's shape.
uint16_t prop_hand_shapes(int32_t prop);
// Paints prop `prop` (0..23); other values paint nothing.
void draw_prop(int32_t prop, const PropDrawContext& cx);

// The board outline: top edge left to right, then the bottom edge back, 2n + 2 points (x offsets times facing).
std::vector<Vec2> board_outline_points(Vec2 centre, float half_length, float thickness, float exponent, float facing,
                                       int n);

// Small props drawn straight into the painter, unrotated.
void draw_act_prop(Painter& painter, bool flying, float x, float y, float d, float t);
void draw_circle_pair(Painter& painter, Color32 colour, float x, float y, float size);
void draw_fading_prop(Painter& painter, float x, float y, float c, float a);

}  // namespace zeppik::figure
