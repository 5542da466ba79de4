#pragma once
// The character's round portrait: a head-and-shoulders profile facing right inside a tinted disc, from the look.
#include "shell/painter.h"
#include "src/memory/look.h"

namespace zeppik::ui {

void paint_portrait(Painter& painter, const Look& look, float cx, float cy, float radius);

}  // namespace zeppik::ui
