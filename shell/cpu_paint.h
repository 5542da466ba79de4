#pragma once
// The painter's shapes drawn on the CPU with Cairo: anti-aliased, into premultiplied 32-bit ARGB pixels (the
// layout of an X image on a 32-bit visual), with no OpenGL anywhere. The picture is the one the GL path draws from
// the same shape list: the same outlines, colours, winding and clip; meshes keep their vertex colours.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/painter.h"

namespace zeppik {

// Premultiplied ARGB pixels, one uint32_t each (0xAARRGGBB in native order), rows top to bottom.
struct CpuImage {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> argb;
  uint32_t at(uint32_t x, uint32_t y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// Premultiplied colour -> one ARGB pixel value, and back (what a painted pixel of that colour holds).
uint32_t argb_of(Color32 c);
Color32 color_of_argb(uint32_t px);

// Draws painters onto one image: cleared to `clear` (straight RGBA 0..1, as App::clear_color gives it), then each
// painter's shapes in order, inside that painter's clip. Keeps its Cairo surface between frames of the same size.
class CpuPainter {
 public:
  CpuPainter();
  ~CpuPainter();
  CpuPainter(const CpuPainter&) = delete;
  CpuPainter& operator=(const CpuPainter&) = delete;

  // False when the size is zero or too large (over 16384 on a side) or Cairo could not make the surface. The
  // shapes are in points, drawn `pixels_per_point` pixels to the point.
  bool paint(const std::vector<const Painter*>& painters, uint32_t width, uint32_t height,
             const std::array<float, 4>& clear, float pixels_per_point = 1.0f);
  // The pixels of the last paint (premultiplied ARGB, `stride` bytes a row); null before the first.
  const uint8_t* pixels() const;
  uint32_t stride() const;
  uint32_t width() const;
  uint32_t height() const;
  // A copy of the last paint.
  CpuImage image() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The same shapes as an SVG picture of `width` by `height` units at `file`: outlines and fills stay vectors. The
// failure's words when the file could not be written.
std::optional<std::string> paint_svg(const std::vector<const Painter*>& painters, double width, double height,
                                     const std::filesystem::path& file);

}  // namespace zeppik
