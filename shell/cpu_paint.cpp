/*
 * Draws the painters' shapes with Cairo, without the GPU, either into a pixel buffer held by
 * CpuPainter or into an SVG file. Both ways go through draw_painters, which sets the clip of each
 * painter and hands its shapes to a Drawer. The Drawer builds a path on the shared Cairo context
 * and then fills and strokes it, so each step depends on the path and state the one before it
 * left. CpuPainter keeps its surface between paints, and its accessors read what the last paint
 * left there.
 */
#include "shell/cpu_paint.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

namespace zeppik {

// Packs alpha into the top byte, then red, green and blue, which is Cairo's ARGB32 pixel layout.
// The channels stay premultiplied: opaque red gives 0xFFFF0000.
uint32_t argb_of(Color32 c) {
  return (static_cast<uint32_t>(c.a) << 24) | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
         static_cast<uint32_t>(c.b);
}

// The inverse of argb_of: each cast keeps the low eight bits after the shift, and the channels are
// taken as premultiplied already.
Color32 color_of_argb(uint32_t px) {
  return Color32::rgba_premultiplied(static_cast<uint8_t>(px >> 16), static_cast<uint8_t>(px >> 8),
                                     static_cast<uint8_t>(px), static_cast<uint8_t>(px >> 24));
}

namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Cairo takes straight alpha: the premultiplied colour is divided out here, as the GL path does at its boundary.
void set_colour(cairo_t* cr, Color32 c) {
  // Leaving here at zero alpha keeps the division below from dividing by zero.
  if (c.a == 0) {
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    return;
  }
  const double a = c.a / 255.0;
  // With v = 64 and alpha 128 this gives 64/128 = 0.5. The limit of 1 matters for a channel larger
  // than its alpha, which would otherwise leave Cairo's range.
  auto un = [a](uint8_t v) { return std::min(1.0, v / 255.0 / a); };
  cairo_set_source_rgba(cr, un(c.r), un(c.g), un(c.b), a);
}

// Borrows the context and doesn't destroy it. The context's current path is the state its methods
// share: one method builds the path and another uses it up.
struct Drawer {
  cairo_t* cr;

  // With `keep` the path stays for a stroke that follows. A fill with zero alpha returns before
  // touching the path, so callers clear it themselves afterwards.
  void fill_current(Color32 fill, bool keep) {
    if (fill.a == 0) return;
    set_colour(cr, fill);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (keep) cairo_fill_preserve(cr);
    else cairo_fill(cr);
  }
  // cairo_stroke uses up the path, but the early return leaves it in place; fill_and_stroke clears
  // it in both cases.
  void stroke_current(const Stroke& s) {
    if (s.is_none() || !std::isfinite(s.width)) return;
    set_colour(cr, s.color);
    cairo_set_line_width(cr, s.width);
    cairo_stroke(cr);
  }
  // The current path filled, then stroked; the path is used up either way. An opaque fill is edged with a
  // point-wide line of its own colour, as the GL path edges its fills: two shapes that share an edge then meet
  // without the background showing through between them.
  void fill_and_stroke(Color32 fill, const Stroke& s) {
    if (fill.a) {
      fill_current(fill, true);
      // The edge line reuses the source colour that fill_current has just set. A translucent fill
      // gets no edge, since the line lies half over the fill and would show there as a denser
      // band. The shape's own stroke comes last and so covers the edge.
      if (fill.a == 255) {
        cairo_set_line_width(cr, 1.0);
        cairo_stroke_preserve(cr);
      }
    }
    if (!s.is_none()) stroke_current(s);
    cairo_new_path(cr);
  }

  // Builds the path through the points without painting it. On false (fewer than two points, or
  // one that isn't finite) the old path is untouched and the caller must not paint.
  bool outline(const std::vector<Vec2>& pts, bool closed) {
    if (pts.size() < 2) return false;
    for (Vec2 p : pts)
      if (!finite(p)) return false;
    cairo_new_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    if (closed) cairo_close_path(cr);
    return true;
  }

  void mesh(const Mesh& m) {
    const std::size_t nv = m.vertices.size();
    // Indexes left over after the last full triangle are ignored: 8 indexes give 6, so two
    // triangles.
    const std::size_t ni = m.indices.size() - m.indices.size() % 3;
    for (std::size_t i = 0; i < ni; ++i)
      if (m.indices[i] >= nv) return;  // a broken mesh paints nothing
    if (ni == 0) return;
    bool one_colour = true;
    for (std::size_t i = 1; i < ni && one_colour; ++i)
      one_colour = m.vertices[m.indices[i]].color == m.vertices[m.indices[0]].color;
    // Adds one triangle to the current path, or nothing when a corner isn't finite. The sign of
    // the cross product tells the turning direction: (0,0), (0,1), (1,0) gives -1, so the last two
    // corners are swapped.
    auto add_triangle = [&](std::size_t i) {
      Vec2 a = m.vertices[m.indices[i]].pos, b = m.vertices[m.indices[i + 1]].pos, c = m.vertices[m.indices[i + 2]].pos;
      if (!finite(a) || !finite(b) || !finite(c)) return false;
      // One turning direction for every triangle, so that neighbours add up and never cancel under the winding rule.
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) std::swap(b, c);
      cairo_move_to(cr, a.x, a.y);
      cairo_line_to(cr, b.x, b.y);
      cairo_line_to(cr, c.x, c.y);
      cairo_close_path(cr);
      return true;
    };
    cairo_new_path(cr);
    if (one_colour) {
      // One fill for the whole strip: no seams between its triangles.
      for (std::size_t i = 0; i < ni; i += 3) add_triangle(i);
      fill_current(m.vertices[m.indices[0]].color, false);
      // fill_current leaves the path when the colour has zero alpha; clearing it here keeps the
      // triangles out of the next shape.
      cairo_new_path(cr);
      return;
    }
    // Colours that vary across a triangle are blended between its corners, as the GPU does; without edge smoothing,
    // so neighbouring triangles meet without a seam.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (std::size_t i = 0; i < ni; i += 3) {
      const Vertex* v[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]], &m.vertices[m.indices[i + 2]]};
      // Checked before the pattern is created, so that skipping a triangle leaves no pattern to
      // destroy.
      if (!finite(v[0]->pos) || !finite(v[1]->pos) || !finite(v[2]->pos)) continue;
      cairo_pattern_t* pat = cairo_pattern_create_mesh();
      // A patch may have up to four sides; only two are drawn here, and ending the patch closes it
      // back to the first corner.
      cairo_mesh_pattern_begin_patch(pat);
      cairo_mesh_pattern_move_to(pat, v[0]->pos.x, v[0]->pos.y);
      cairo_mesh_pattern_line_to(pat, v[1]->pos.x, v[1]->pos.y);
      cairo_mesh_pattern_line_to(pat, v[2]->pos.x, v[2]->pos.y);
      for (unsigned k = 0; k < 3; ++k) {
        const Color32 c = v[k]->color;
        const double a = c.a / 255.0;
        // Corner colours are straight alpha as in set_colour, with zero alpha giving black instead
        // of a division by zero.
        auto un = [a](uint8_t x) { return a > 0 ? std::min(1.0, x / 255.0 / a) : 0.0; };
        cairo_mesh_pattern_set_corner_color_rgba(pat, k, un(c.r), un(c.g), un(c.b), a);
      }
      cairo_mesh_pattern_end_patch(pat);
      // The context takes its own reference to the pattern, so the destroy after the fill only
      // gives up this one.
      cairo_set_source(cr, pat);
      cairo_new_path(cr);
      // The triangle is also the path to fill, so each pattern paints inside its own corners only.
      add_triangle(i);
      cairo_fill(cr);
      cairo_pattern_destroy(pat);
    }
    cairo_restore(cr);
  }

  void text(const TextShape& t) {
    // Written as !(size > 0) so that a NaN size is turned away along with zero and negative ones.
    if (t.text.empty() || t.color.a == 0 || !(t.size > 0) || !finite(t.pos) || !std::isfinite(t.size)) return;
    cairo_save(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           t.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    // The toolkit sizes a font by its height from the highest ascent to the lowest descent; Cairo by the em.
    // Measured large, where whole-pixel hinting of the metrics makes no difference.
    constexpr double kProbe = 256;
    cairo_set_font_size(cr, kProbe);
    cairo_font_extents_t unit;
    cairo_font_extents(cr, &unit);
    unit.ascent /= kProbe;
    unit.descent /= kProbe;
    // For a font with ascent 0.9 and descent 0.3 per em the span is 1.2, so a size of 12 gives an
    // em of 10 and an ascent of 9. A font that reports no height falls back to the size as the em.
    const double span = unit.ascent + unit.descent;
    const double em = span > 0 ? t.size / span : t.size;
    cairo_set_font_size(cr, em);
    const double ascent = unit.ascent * em;
    // Lines split at line feeds, each as high as the font size.
    std::vector<std::string> lines;
    std::string_view rest = t.text;
    // Runs at least once, and a trailing line feed adds an empty last line: "a\n" gives "a" and
    // "", which counts towards the height.
    while (true) {
      const auto nl = rest.find('\n');
      lines.emplace_back(rest.substr(0, nl));
      if (nl == std::string_view::npos) break;
      rest.remove_prefix(nl + 1);
    }
    double width = 0;
    std::vector<double> advances;
    for (const auto& l : lines) {
      cairo_text_extents_t e;
      cairo_text_extents(cr, l.c_str(), &e);
      advances.push_back(e.x_advance);
      // The widest line sets the width of the block. Alignment moves the block as a whole, so
      // shorter lines start at the same left edge as the widest.
      width = std::max(width, e.x_advance);
    }
    const double height = t.size * static_cast<double>(lines.size());
    double ox = 0, oy = 0;
    // Offsets from the anchor to the block's top left corner. Three lines at size 10 are 30 high,
    // so a vertically centred block starts 15 above the anchor.
    switch (t.align) {
      case TextAlign::LeftTop: break;
      case TextAlign::CenterTop: ox = -width / 2; break;
      case TextAlign::CenterCenter: ox = -width / 2, oy = -height / 2; break;
      case TextAlign::LeftCenter: oy = -height / 2; break;
      case TextAlign::RightTop: ox = -width; break;
      case TextAlign::RightCenter: ox = -width, oy = -height / 2; break;
    }
    // The origin moves to the anchor before the rotation, so the text turns about t.pos and not
    // about its own corner.
    cairo_translate(cr, t.pos.x, t.pos.y);
    if (t.angle != 0 && std::isfinite(t.angle)) cairo_rotate(cr, t.angle);
    // The toolkit puts text on whole pixels.
    ox = std::floor(t.pos.x + ox) - t.pos.x;
    // The anchor is taken off again because the origin already stands on it: with pos.y 10.5 and
    // oy -15 the floor is -5, oy becomes -15.5, and the top lands on -5. The rounding is in the
    // units of t.pos, before any turn or scale of the context.
    oy = std::floor(t.pos.y + oy) - t.pos.y;
    set_colour(cr, t.color);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Cairo places text by its baseline, so the ascent is added to the top of each line.
      cairo_move_to(cr, ox, oy + ascent + t.size * static_cast<double>(i));
      cairo_show_text(cr, lines[i].c_str());
    }
    cairo_restore(cr);
  }

  // Picks the drawing by the type the variant holds. Lists recurse in order, so later members
  // paint over earlier ones, and a `return` in a branch drops that one shape while its siblings
  // are still drawn.
  void shape(const Shape& s) {
    std::visit(
        [&](const auto& sh) {
          using S = std::decay_t<decltype(sh)>;
          if constexpr (std::is_same_v<S, ListShape>) {
            for (const auto& m : sh.shapes) shape(m);
          } else if constexpr (std::is_same_v<S, CircleShape>) {
            if (!(sh.radius > 0) || !finite(sh.center) || !std::isfinite(sh.radius)) return;
            cairo_new_path(cr);
            cairo_arc(cr, sh.center.x, sh.center.y, sh.radius, 0, 2 * M_PI);
            fill_and_stroke(sh.fill, sh.stroke);
          } else if constexpr (std::is_same_v<S, EllipseShape>) {
            if (!(sh.radius.x > 0) || !(sh.radius.y > 0) || !finite(sh.center) || !finite(sh.radius)) return;
            cairo_new_path(cr);
            // A unit circle is drawn under a moved, turned and stretched matrix. Cairo's save and
            // restore don't cover the path, so the ellipse outlives the restore and is painted
            // after it.
            cairo_save(cr);
            cairo_translate(cr, sh.center.x, sh.center.y);
            if (std::isfinite(sh.angle)) cairo_rotate(cr, sh.angle);
            cairo_scale(cr, sh.radius.x, sh.radius.y);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);  // the stroke keeps an even width
            fill_and_stroke(sh.fill, sh.stroke);
          } else if constexpr (std::is_same_v<S, LineSegmentShape>) {
            if (sh.stroke.is_none()) return;
            if (outline({sh.points[0], sh.points[1]}, false)) fill_and_stroke({}, sh.stroke);
          } else if constexpr (std::is_same_v<S, PathShape>) {
            // An open path is given Color32{} instead of its own fill; Cairo would otherwise close
            // it implicitly and fill the inside.
            if (outline(sh.points, sh.closed)) fill_and_stroke(sh.closed ? sh.fill : Color32{}, sh.stroke);
          } else if constexpr (std::is_same_v<S, RectShape>) {
            // Empty and inverted rectangles end here, so w and h are above zero and the clamp
            // below has a valid range.
            if (!finite(sh.min) || !finite(sh.max) || sh.max.x <= sh.min.x || sh.max.y <= sh.min.y) return;
            const double w = sh.max.x - sh.min.x, h = sh.max.y - sh.min.y;
            // The radius is held to half the shorter side, so that opposite corners can't overlap:
            // a 40 by 10 rectangle with rounding 8 gets 5. A rounding that isn't finite counts as
            // square corners.
            const double r = std::clamp(static_cast<double>(std::isfinite(sh.rounding) ? sh.rounding : 0.0f), 0.0,
                                        std::min(w, h) / 2);
            cairo_new_path(cr);
            if (r <= 0) {
              cairo_rectangle(cr, sh.min.x, sh.min.y, w, h);
            } else {
              const double x0 = sh.min.x, y0 = sh.min.y, x1 = sh.max.x, y1 = sh.max.y;
              // Corners go top right, bottom right, bottom left, top left. cairo_arc joins each
              // arc to the end of the one before with a straight side, and closing the path adds
              // the top side.
              cairo_arc(cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
              cairo_arc(cr, x1 - r, y1 - r, r, 0, M_PI / 2);
              cairo_arc(cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
              cairo_arc(cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
              cairo_close_path(cr);
            }
            fill_and_stroke(sh.fill, sh.stroke);
          } else if constexpr (std::is_same_v<S, TextShape>) {
            text(sh);
          } else if constexpr (std::is_same_v<S, MeshShape>) {
            if (sh.mesh) mesh(*sh.mesh);
          } else if constexpr (std::is_same_v<S, QuadraticBezierShape>) {
            const auto& p = sh.points;
            for (Vec2 q : p)
              if (!finite(q)) return;
            // Cairo has only cubic curves; control points two thirds of the way to the quadratic's
            // middle point give the same curve. Along one axis, points 0, 3, 6 give controls 2 and
            // 4.
            const Vec2 c1 = p[0] + (p[1] - p[0]) * (2.0f / 3.0f), c2 = p[2] + (p[1] - p[2]) * (2.0f / 3.0f);
            cairo_new_path(cr);
            cairo_move_to(cr, p[0].x, p[0].y);
            cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p[2].x, p[2].y);
            if (sh.closed) cairo_close_path(cr);
            fill_and_stroke(sh.closed ? sh.fill : Color32{}, sh.stroke);
          } else if constexpr (std::is_same_v<S, CubicBezierShape>) {
            const auto& p = sh.points;
            for (Vec2 q : p)
              if (!finite(q)) return;
            cairo_new_path(cr);
            cairo_move_to(cr, p[0].x, p[0].y);
            cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
            if (sh.closed) cairo_close_path(cr);
            fill_and_stroke(sh.closed ? sh.fill : Color32{}, sh.stroke);
          }
          // A callback paints into the toolkit's draw list: there is none here.
        },
        s.v);
  }
};

// The painters' shapes over what the surface of `cr` holds, each painter inside its clip.
void draw_painters(cairo_t* cr, const std::vector<const Painter*>& painters) {
  // Set explicitly because CpuPainter::paint leaves the SOURCE operator behind from its clearing,
  // under which shapes would replace what lies below them instead of blending.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  Drawer d{cr};
  for (const Painter* p : painters) {
    if (!p || p->size() == 0) continue;
    cairo_save(cr);
    const ClipRect& c = p->clip();
    // Bounds an unlimited clip to finite numbers Cairo can work with. The limit stands first in
    // each call so that a NaN edge yields the limit too.
    const double x0 = std::max(-1e6, static_cast<double>(c.min.x)), y0 = std::max(-1e6, static_cast<double>(c.min.y));
    const double x1 = std::min(1e6, static_cast<double>(c.max.x)), y1 = std::min(1e6, static_cast<double>(c.max.y));
    if (!(x1 > x0) || !(y1 > y0)) {
      // Undoes the save before skipping the painter, so that saves and restores stay paired.
      cairo_restore(cr);
      continue;
    }
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    // cairo_clip can only narrow the clip; the restore at the end of the pass brings back the full
    // area for the next painter.
    cairo_clip(cr);
    for (const auto& s : p->shapes()) d.shape(s);
    cairo_restore(cr);
  }
}

}  // namespace

// Owns the surface; width and height are the size it was last created with.
struct CpuPainter::Impl {
  cairo_surface_t* surface = nullptr;
  uint32_t width = 0, height = 0;
  ~Impl() {
    if (surface) cairo_surface_destroy(surface);
  }
};

CpuPainter::CpuPainter() : impl_(std::make_unique<Impl>()) {}
CpuPainter::~CpuPainter() = default;

// The size is in pixels, while shapes and clips are in points. A size of zero or above 16384 on a
// side returns false and leaves the previous picture as it was.
bool CpuPainter::paint(const std::vector<const Painter*>& painters, uint32_t width, uint32_t height,
                       const std::array<float, 4>& clear, float pixels_per_point) {
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  // The surface is made anew only when there is none or the size changed; otherwise its memory is
  // reused.
  if (!impl_->surface || impl_->width != width || impl_->height != height) {
    if (impl_->surface) cairo_surface_destroy(impl_->surface);
    impl_->surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    // On failure Cairo returns an error surface, not null. Resetting the pointer makes pixels()
    // give null and lets the next paint try again.
    if (cairo_surface_status(impl_->surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(impl_->surface);
      impl_->surface = nullptr;
      return false;
    }
    impl_->width = width;
    impl_->height = height;
  }
  cairo_t* cr = cairo_create(impl_->surface);
  // SOURCE overwrites colour and alpha alike. Under OVER, a translucent clear colour would let the
  // previous frame show through.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  auto unit = [](float v) { return std::isfinite(v) ? std::clamp(static_cast<double>(v), 0.0, 1.0) : 0.0; };
  cairo_set_source_rgba(cr, unit(clear[0]), unit(clear[1]), unit(clear[2]), unit(clear[3]));
  cairo_paint(cr);
  if (std::isfinite(pixels_per_point) && pixels_per_point > 0 && pixels_per_point != 1.0f)
    cairo_scale(cr, pixels_per_point, pixels_per_point);
  draw_painters(cr, painters);
  // An error stays on a Cairo context once it occurs, so one look at the end covers all the
  // drawing; it has to come before the context is destroyed.
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishes pending drawing, as Cairo requires before the pixel memory is read directly.
  cairo_surface_flush(impl_->surface);
  return ok;
}

// The memory belongs to the surface: the pointer ends with this painter or with a paint that
// replaces the surface. Null while there is no surface.
const uint8_t* CpuPainter::pixels() const {
  return impl_->surface ? cairo_image_surface_get_data(impl_->surface) : nullptr;
}
// Bytes from one row to the next, chosen by Cairo; step by this and not by width * 4.
uint32_t CpuPainter::stride() const {
  return impl_->surface ? static_cast<uint32_t>(cairo_image_surface_get_stride(impl_->surface)) : 0;
}
uint32_t CpuPainter::width() const { return impl_->width; }
uint32_t CpuPainter::height() const { return impl_->height; }

// An independent copy with rows packed tightly, which outlives later paints. Without a surface the
// result is a default CpuImage.
CpuImage CpuPainter::image() const {
  CpuImage out;
  const uint8_t* px = pixels();
  if (!px) return out;
  out.width = impl_->width;
  out.height = impl_->height;
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  // Copied row by row, since source rows are stride() bytes apart and those of the copy width * 4.
  for (uint32_t y = 0; y < out.height; ++y)
    std::memcpy(out.argb.data() + static_cast<std::size_t>(y) * out.width, px + static_cast<std::size_t>(y) * stride(),
                static_cast<std::size_t>(out.width) * 4);
  return out;
}

// Writes the painters' shapes as an SVG file; returns nothing on success, else the reason. No
// background is painted first.
std::optional<std::string> paint_svg(const std::vector<const Painter*>& painters, double width, double height,
                                     const std::filesystem::path& file) {
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
    return std::string("the picture has no size");
  cairo_surface_t* surface = cairo_svg_surface_create(file.c_str(), width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    // The reason is read before the surface that holds it is destroyed.
    std::string why = cairo_status_to_string(cairo_surface_status(surface));
    cairo_surface_destroy(surface);
    return why;
  }
  // Lengths in the picture's own units, so that it scales to any size it is shown at.
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_USER);
  cairo_t* cr = cairo_create(surface);
  draw_painters(cr, painters);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out the rest of the file, so a failed write may show only in the surface's
  // status afterwards. A drawing error found earlier takes precedence.
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) return std::string(cairo_status_to_string(status));
  return std::nullopt;
}

}  // namespace zeppik
