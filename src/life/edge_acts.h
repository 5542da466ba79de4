#pragma once
// The props of the perch-gag routines: what is drawn into the character's own window beside the figure (juggling
// balls, the paper being folded, sleep letters and hummed notes, the thought dots and sweat drops, the dizzy
// stars), and what reaches far beyond it and is drawn on a display's overlay (the yo-yo, the paper plane, the
// spider). Pure functions of the routine, its time and the figure's points as last drawn.
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/painter.h"
#include "src/figure/pose.h"

namespace zeppik::life {

// The in-window props of routine 0..4 at time t; head is the head centre the figure painter returned.
void paint_edge_act(Painter& painter, uint8_t routine, const figure::Pose& pose, float box_left, float box_top,
                    float t, Vec2 head, float box_width);
// The overlay props: hand and head are screen points, `to_overlay` turns a screen point into the overlay's own.
void paint_overlay_act(Painter& painter, const std::function<Vec2(Vec2)>& to_overlay, uint8_t routine, float t,
                       Vec2 hand, Vec2 head, float shown_facing);
// Whether the overlay has anything of the routine to draw at t.
bool overlay_act_shown(uint8_t routine, float t);
// Three gold stars circling the head while from <= t < until.
void paint_dizzy_stars(Painter& painter, float t, Vec2 head, float from, float until);
// Points first..end-1 of a ten-pointed star outline (point 0 straight up).
std::vector<Vec2> dizzy_star_points(Vec2 centre, float outer, int first, int end);

}  // namespace zeppik::life
