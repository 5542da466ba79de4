/*
 * Draws the desk scene and works out the seated character's pose from the desk record and the
 * clock. Nothing is stored between frames: typing, sipping, blinking and steam are all functions
 * of now. desk_typing drives both the arms and the keys, and sip_progress both the arm and the
 * mug, which keeps them in step. Painting runs from back to front, so the order of the calls
 * decides what covers what.
 */
#include "src/modes/desk_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik::modes {

namespace {

Color32 hex(uint32_t v) { return Color32::rgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }
Color32 alpha(uint32_t v, uint8_t a) {
  return Color32::from_rgba_unmultiplied((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, a);
}
// Eases from 0 to 1 with level ends; input outside that range is clamped, and 0.5 stays 0.5.
float smooth(float x) {
  const float c = clamp_safe(x, 0.0f, 1.0f);
  return c * c * (3 - 2 * c);
}
float frac(float x) { return x - std::trunc(x); }

// The first n code points of a UTF-8 text.
std::string first_chars(std::string_view text, std::size_t n) {
  std::size_t seen = 0, i = 0;
  for (; i < text.size(); ++i) {
    // Stops only at the first byte of a character, so a multi-byte character is not split. If n
    // exceeds the count, the whole text is returned.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == n) break;
      ++seen;
    }
  }
  return std::string(text.substr(0, i));
}

Color32 style_colour(DeskStyle s) {
  switch (s) {
    case DeskStyle::user: return hex(0x82BEFF);
    case DeskStyle::status: return hex(0xF0C86E);
    default: return hex(0x82E696);
  }
}

// The point given is the middle of the mug's base; the body rises 20 above it.
void mug(Painter& p, float x, float y) {
  p.rect_filled({x - 9, y - 20}, {x + 9, y}, 3, hex(0xEBEBE6));
  p.rect_filled({x - 9, y - 13}, {x + 9, y - 9}, 0, hex(0xC8463C));
  p.circle_stroke({x + 11, y - 11}, 5, Stroke{2.5f, hex(0xEBEBE6)});
  p.ellipse({x, y - 20}, {8, 2}, 0, hex(0x5F3C23), Stroke{});
}

}  // namespace

// While the last line is being typed, and for 0.3 s after, the answer is yes; a queued line that
// has not begun gives no. Otherwise a slow sine makes the character type for roughly 7 of every 17
// seconds.
bool desk_typing(const DeskRecord& desk, float now) {
  if (!desk.lines.empty()) {
    const DeskLine& last = desk.lines.back();
    if (now < last.start + static_cast<float>(text_chars(last.text)) / kTypingRate + 0.3f) return now >= last.start;
  }
  return std::sin(0.37f * now) > 0.2f;
}

std::optional<float> sip_progress(const DeskRecord& desk, float now) {
  // A sip lasts 2.6 s: begun at 10, it is at 0.5 when now is 11.3. The end is exclusive.
  const float s = (now - desk.glance_start) / 2.6f;
  if (s >= 0 && s < 1) return s;
  return std::nullopt;
}

figure::Pose desk_pose(const DeskRecord& desk, float now) {
  figure::Pose p;
  const bool typing = desk_typing(desk, now);
  p.hip_y = 105;
  p.lean = 0.1f + 0.01f * std::sin(1.5f * now);
  p.bend = (typing ? 0.42f : 0.3f) + 0.02f * std::sin(1.5f * now);
  p.chest = 4;
  p.leg1_hip = 1.55f;
  p.leg1_knee = 1.6f;
  p.leg2_hip = 1.45f;
  p.leg2_knee = 1.5f;
  p.head_pitch = 0.15f;
  p.arm1_shoulder = 1.15f;
  p.arm1_elbow = 0.75f;
  p.arm2_shoulder = 1.05f;
  p.arm2_elbow = 0.8f;
  p.body_x = p.head_x = p.head_y = p.foot1_angle = p.foot2_angle = p.hair_up = p.thinking = p.eyes_closed = 0;
  if (typing) {
    // Cutting off the negative half of the sine makes the arm move one way from rest and then
    // pause. The shift of 2.1 on the other arm keeps the two from tapping together.
    const float near = 0.08f * std::max(0.0f, std::sin(17 * now));
    const float far = 0.08f * std::max(0.0f, std::sin(17 * now + 2.1f));
    p.arm1_shoulder += near;
    p.arm1_elbow += near;
    p.arm2_shoulder += far;
    p.arm2_elbow += far;
  }
  // Comes after the typing block because it sets the first arm outright and so replaces its
  // tapping. The second arm goes on typing during a sip.
  if (auto s = sip_progress(desk, now)) {
    // a lifts the arm over the first 30% of the sip and b lowers it over the last 25%, so l runs
    // from 0 up to 1 and back. At 0.5 l is 1 and the elbow is at 2.3; at 0.875 l is 0.5.
    const float a = smooth(std::min(*s / 0.3f, 1.0f));
    const float b = smooth(std::max(0.0f, 4 * (*s - 0.75f)));
    const float l = a * (1 - b);
    p.arm1_shoulder = 1.15f - 0.4f * l;
    p.arm1_elbow = 0.75f + 1.55f * l;
    p.lean -= 0.06f * l;
    p.bend -= 0.2f * l;
    p.head_pitch = 0.15f + 0.2f * l;
    // Falls within the stretch from 0.3 to 0.75 where the arm is fully raised.
    if (*s >= 0.4f && *s < 0.7f) p.eyes_closed = 0.7f;
  }
  return p;
}

// The target is a square 20 on a side with its edges included, not the drawn circle.
bool on_close_button(Vec2 p) { return std::fabs(p.x - kCloseButton.x) <= 10 && std::fabs(p.y - kCloseButton.y) <= 10; }

std::vector<std::string> wrap_screen_line(std::string_view text, float width,
                                          const std::function<float(std::string_view)>& text_width) {
  std::vector<std::string> out;
  std::string line;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    std::string word(text.substr(i, j - i));
    std::string tried = line.empty() ? word : line + " " + word;
    // A word that does not fit starts a new row, but only if the current one holds something;
    // otherwise an empty row would come before each overlong word.
    if (!line.empty() && text_width(tried) > width) {
      out.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    // A word wider than the screen is cut where it no longer fits.
    while (text_width(line) > width && text_chars(line) > 1) {
      std::size_t n = text_chars(line);
      // At least one character is kept and at least one is left over, so the loop ends even when a
      // single character is wider than the screen.
      std::size_t keep = n - 1;
      while (keep > 1 && text_width(first_chars(line, keep)) > width) --keep;
      std::string head = first_chars(line, keep);
      out.push_back(head);
      line = line.substr(head.size());
    }
    i = j + 1;
  }
  // Empty text still gives one empty row.
  if (!line.empty() || out.empty()) out.push_back(line);
  return out;
}

// desk must not be null, while the drawing and measuring callbacks may be left empty.
void paint_desk_scene(Painter& p, const DeskSceneView& v) {
  const DeskRecord& desk = *v.desk;
  const float now = v.now;
  const Color32 frame = hex(0x3C3E46);
  // Floor shadow.
  p.ellipse({250, 294}, {190, 6}, 0, Color32::from_rgba_unmultiplied(0, 0, 0, 45), Stroke{});
  // Chair.
  for (float x : {53.0f, 77.0f, 101.0f}) p.circle_filled({x, 289}, 4, frame);
  p.line_segment({53, 284}, {101, 284}, Stroke{4, frame});
  p.line_segment({77, 284}, {77, 238}, Stroke{5, frame});
  p.rect_filled({45, 232}, {111, 242}, 4, hex(0x2D3241));
  p.line_segment({47, 234}, {39, 200}, Stroke{4, frame});
  p.convex_polygon({{33, 142}, {47, 140}, {51, 202}, {37, 204}}, hex(0x2D3241), Stroke{});
  // The character.
  if (v.draw_character) v.draw_character(p, Vec2{kSeatX, kSeatY});
  // Desk.
  const Color32 dark_wood = hex(0x825832);
  p.rect_filled({95, 205}, {435, 214}, 2, hex(0xB07C4A));
  p.line_segment({95, 214}, {435, 214}, Stroke{1.5f, dark_wood});
  p.rect_filled({104, 214}, {113, 292}, 1, dark_wood);
  p.rect_filled({420, 214}, {429, 292}, 1, dark_wood);
  p.rect_filled({330, 214}, {420, 249}, 2, dark_wood);
  p.circle_filled({375, 232}, 2.5f, hex(0xDCC896));
  // Keyboard.
  const bool typing = desk_typing(desk, now);
  p.rect_filled({128, 200}, {172, 205}, 2, hex(0x464850));
  const long beat = sat_cast<long>(std::floor(13 * now));
  for (int i = 0; i < 6; ++i) {
    const float x = 132 + 6.5f * static_cast<float>(i);
    // Every fourth key is down and the pattern shifts 13 times a second: keys 0 and 4 at beat 0,
    // key 3 at beat 1. The doubled remainder also handles a negative beat.
    const bool pressed = typing && ((i + beat) % 4 + 4) % 4 == 0;
    p.rect_filled({x, pressed ? 199.5f : 198.0f}, {x + 5, 201}, 1, hex(0xC8CAD2));
  }
  // Mouse.
  p.ellipse({205, 202}, {7, 3.5f}, 0, hex(0xC8CAD2), Stroke{});
  // Monitor.
  p.rect_filled({296, 172}, {310, 202}, 1, frame);
  p.ellipse({303, 203}, {30, 4}, 0, frame, Stroke{});
  p.rect_filled({193, 38}, {412, 179}, 7, hex(0x1C1E24));
  // The screen spans 200 to 405 across, with its title bar ending at 58. The text layout below
  // repeats these numbers, so they must move together.
  p.rect_filled({200, 45}, {405, 172}, 2, hex(0x101824));
  p.rect_filled({200, 45}, {405, 58}, 2, hex(0x28303E));
  // A plain title bar's buttons, in the bar's own greys: minimise, maximise, close.
  const Color32 glyph = hex(0x8C96AA);
  p.line_segment({204.5f, 54}, {209.5f, 54}, Stroke{1.2f, glyph});
  p.rect_stroke({213, 49}, {218, 54}, 0.5f, Stroke{1.2f, glyph});
  p.line_segment({221.5f, 49}, {226.5f, 54}, Stroke{1.2f, glyph});
  p.line_segment({226.5f, 49}, {221.5f, 54}, Stroke{1.2f, glyph});
  p.text({400, 51.5f}, TextAlign::RightCenter, desk_clock(v.local), kScreenTextSize, hex(0xB4BECD));
  p.text({302.5f, 51.5f}, TextAlign::CenterCenter, "tromlo", kScreenTextSize, hex(0x8C96AA));
  // Screen lines, newest at the bottom, typed at 38 characters a second.
  const float line_h = kScreenTextSize + 2.5f;
  // Leaves 6 on each side: rows start at 206 and may reach 399.
  const float screen_w = 405 - 200 - 12;
  float y = 168;
  // Walks from the newest line upwards, so when space runs out it is the oldest text that is
  // missing.
  for (std::size_t n = desk.lines.size(); n-- > 0;) {
    const DeskLine& line = desk.lines[n];
    // Skipped without moving y, so a waiting line leaves no gap at the bottom.
    if (now < line.start) continue;  // not begun yet
    // Half a second after its start a line shows 19 characters.
    const float typed_f = std::floor((now - line.start) * kTypingRate);
    const std::size_t chars = text_chars(line.text);
    const std::size_t shown = std::min<std::size_t>(chars, sat_cast<std::size_t>(typed_f));
    std::string text = first_chars(line.text, shown);
    const bool newest = n + 1 == desk.lines.size();
    // The cursor stays lit while the newest line is being typed, then blinks, on for the first
    // half of each second.
    if (newest && (shown < chars || frac(now) < 0.5f)) text += "_";
    // Only the part typed so far is wrapped, so a growing word can jump to the next row once it no
    // longer fits.
    std::vector<std::string> rows =
        v.text_width ? wrap_screen_line(text, screen_w, v.text_width) : std::vector<std::string>{text};
    bool full = false;
    for (std::size_t r = rows.size(); r-- > 0;) {
      // Stops before a row would run into the title bar, which may leave only the lower rows of a
      // wrapped line visible.
      if (y - line_h < 58) {
        full = true;
        break;
      }
      p.text({206, y}, TextAlign::LeftCenter, rows[r], kScreenTextSize, style_colour(line.style));
      y -= line_h;
    }
    if (full) break;
  }
  // Glare.
  p.line_segment({330, 62}, {380, 160}, Stroke{10, Color32::from_rgba_unmultiplied(255, 255, 255, 6)});
  // Mug, in the hand during a sip.
  Vec2 m{186, 205};
  // The mug follows the hand from 15% to 85% of the sip and otherwise stands at its place on the
  // desk top.
  if (auto s = sip_progress(desk, now); s && *s >= 0.15f && *s < 0.85f) m = v.near_hand + Vec2{4, 6};
  mug(p, m.x, m.y);
  for (int k = 0; k < 3; ++k) {
    // Three wisps run the same cycle a third apart, each lasting about 1.7 s.
    const float h = frac(0.6f * now + static_cast<float>(k) / 3);
    // Opacity is 0 at both ends of the cycle and peaks at 600 * 0.25 = 150 in the middle, which
    // hides the jump when h starts over.
    const float a = std::min(150.0f, 600 * h * (1 - h));
    if (!(a >= 1)) continue;
    std::vector<Vec2> pts;
    for (int j = 0; j < 8; ++j) {
      const float up = 16 * h + 3 * static_cast<float>(j);
      // Each wisp is eight points spaced 3 apart in height; the whole wisp climbs 16 per cycle
      // while the sine sways it sideways.
      pts.push_back({m.x + 4 * static_cast<float>(k) - 4 + 3 * std::sin(0.25f * up + 2 * now + static_cast<float>(k)),
                     m.y - 24 - up});
    }
    p.line(std::move(pts), Stroke{1.6f, Color32::from_rgba_unmultiplied(255, 255, 255, sat_cast<uint8_t>(a))});
  }
  // The close button while the pointer is over the window.
  if (v.hovered) {
    p.circle_filled(kCloseButton, kCloseRadius,
                    v.close_hovered ? hex(0xDC4646) : Color32::from_rgba_unmultiplied(0, 0, 0, 140));
    p.text(kCloseButton, TextAlign::CenterCenter, "\xC3\x97", 14, Color32::rgb(255, 255, 255));
  }
}

}  // namespace zeppik::modes
