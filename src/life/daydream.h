#pragma once
// The daydream at home: while the character rests chin in hand, a thought bubble beside its head shows what it
// dreams of (a pizza slice, a sailboat, a rocket...), fading in and out over its eight seconds.
#include <cstdint>
#include <optional>

#include "shell/painter.h"
#include "src/life/life.h"

namespace zeppik::life {

inline constexpr Vec2 kDaydreamSize{150, 124};
inline constexpr float kDaydreamLength = 8.0f;
inline constexpr uint8_t kDaydreamTopics = 12;

// Seconds into the daydream when the home idle variation of the run clock's 9-second slot is chin-in-hand.
std::optional<float> daydream_time(bool standing, bool night, float clock);
// The picture of the slot the run clock is in: the same for the whole slot.
uint8_t daydream_topic(float clock);
// Fades in over the first 1.2 s and out over the last 1.2 s.
float daydream_opacity(float t);
// The bubble window's top-left beside the head of the character at (x, y), kept on display `screen`.
Vec2 daydream_origin(float x, float y, float facing, const ScreenRect& screen);

// The cloud with its two thought dots toward `head` (window points); every size grows with alpha.
void paint_daydream_bubble(Painter& p, Vec2 centre, float alpha, Vec2 head);
// Picture `topic` around `centre`, animated by t.
void paint_daydream_scene(Painter& p, uint8_t topic, Vec2 centre, float t, float scale);
// The window's content: the bubble, then the bobbing picture.
void paint_daydream_window(Painter& p, uint8_t topic, float t, Vec2 head_in_window);

}  // namespace zeppik::life
