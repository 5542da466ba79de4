#pragma once
// Whether a window's pass is painted: the paint interval (paint_every) and the identical-frame skip.
// Plain code over instants handed in.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "shell/shell.h"

namespace zeppik {

// What was last painted into a window. `content` is the pass's tessellated output (vertices, indices, draw
// commands with their clip rectangles and textures), so two passes that paint the same are equal byte for byte.
struct PaintRecord {
  std::vector<uint8_t> content;
  Instant painted_at{};
  uint64_t window_id = 0;
  uint32_t width = 0, height = 0;  // inner size in physical pixels, read before the paint decision
  float pixels_per_point = 1;
};

struct SurfaceNow {
  uint64_t window_id = 0;
  uint32_t width = 0, height = 0;
  float pixels_per_point = 1;
};

// Same window, same size, same scale (a NaN scale on either side counts as different).
bool same_surface(const SurfaceNow& s, const PaintRecord& r);
// Seconds since the last paint as a 32-bit float (whole seconds plus the nanosecond part).
float elapsed_seconds(Instant since, Instant now);
// Less than 0.75 of `interval` has passed since the last paint (NaN, zero or negative intervals never throttle).
bool too_soon_to_paint(const SurfaceNow& s, const PaintRecord& r, float interval, Instant now);
// The same picture as the last paint, less than one second ago.
bool same_as_last_paint(const SurfaceNow& s, const std::vector<uint8_t>& content, const PaintRecord& r, Instant now);

// Seconds until a blinking text cursor whose blink clock reads `anim` next shows or hides (it shows while the clock
// is at most 0, then for 0.8 s of every 1.2 s).
double cursor_blink_change_in(float anim);
// After a frame that took in input the toolkit's widgets may still move on their own (a switch slides, a hover
// settles) for this long, framed at most this far apart.
inline constexpr double kWidgetsSettleAfterInput = 0.5;
inline constexpr double kWidgetsSettleFrame = 0.1;

// The whole decision: pending texture changes always paint; otherwise a pass is left out when it is identical to
// the last paint or throttled by `paint_every`. A window never painted is always painted.
bool should_paint(bool textures_pending, const SurfaceNow& s, const std::vector<uint8_t>& content,
                  const std::optional<PaintRecord>& last, std::optional<float> paint_every, Instant now);

// The root window's decision: it has no paint interval, but an unchanged picture is not painted again within the
// second (an idle character would otherwise clear and swap the whole window at the full frame rate). `forced`
// paints regardless: the window system asked for its contents again (an expose), or the app asked for a paint
// while the window is hidden.
bool should_paint_root(bool forced, bool textures_pending, const SurfaceNow& s, const std::vector<uint8_t>& content,
                       const std::optional<PaintRecord>& last, Instant now);

// The picture of a window drawn on the CPU, as bytes: every shape of the painters in order (kind, points, sizes,
// colours, strokes, text, mesh vertices) with each painter's clip, and the clear colour. Two frames that draw the
// same give equal bytes, so the paint decision above can leave a frame out before anything is rasterised.
// A callback shape (which draws into the toolkit's list and cannot be compared) makes every frame differ.
std::vector<uint8_t> shape_content(const std::vector<const Painter*>& painters, const std::array<float, 4>& clear);

}  // namespace zeppik
