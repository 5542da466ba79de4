/*
 * Moves and draws the guests, which live as plain records in a list the caller owns. Each frame
 * step_guests advances a record according to its action, and paint_guest turns the same record
 * into a pose without changing it. The two share target_or_since, which holds a target x during a
 * walk and a start time during a hop, gesture or faint, so action and that field have to be set
 * together. Departure takes three steps: guests_leave marks a guest and aims it past a side,
 * step_guests walks it there, and drop_departed_guests erases it.
 */
#include "src/acts/guests.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "src/figure/figure.h"
#include "src/life/poses.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265358979f;

// Eases from 0 to 1 with zero slope at both ends; 0.25 gives 0.0625 x 2.5 = 0.156. The clamp holds
// the end values outside that range.
float smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}

Colour rgb(uint8_t r, uint8_t g, uint8_t b) { return Colour{r, g, b}; }

// The numbers are cast straight to the look enums, so reordering one of those enums changes how
// the guests are dressed. Arguments go by position, and neighbouring flags or numbers swapped by
// mistake still compile.
Look make_look(Colour scarf, Colour skin, Colour hair, Colour top, Colour bottom, Colour shoes, Colour jacket,
               uint8_t gender, bool glasses, bool specs, bool gloves, uint8_t facial, uint8_t top_kind,
               uint8_t jacket_kind, uint8_t hair_style, uint8_t hat) {
  Look l;
  l.scarf = scarf;
  l.skin = skin;
  l.hair_colour = hair;
  l.top_colour = top;
  l.bottom_colour = bottom;
  l.shoe_colour = shoes;
  l.jacket_colour = jacket;
  l.gender = static_cast<Gender>(gender);
  l.shoe_kind = ShoeKind::Sneakers;
  l.glasses = glasses;
  l.specs = specs;
  l.glove = gloves;
  l.mask = false;
  l.bottom_kind = BottomKind::Long;
  l.facial_hair = static_cast<FacialHair>(facial);
  l.eyes = EyeShape::Round;
  l.top_kind = static_cast<TopKind>(top_kind);
  l.jacket_kind = static_cast<JacketKind>(jacket_kind);
  l.hair_style = static_cast<HairStyle>(hair_style);
  l.hat = static_cast<HatKind>(hat);
  return l;
}

// Rows are in kind order and must stay in step with the names in guest_name. The table is built on
// the first call and lives until the program ends, so the references guest_look hands out stay
// valid.
const std::array<Look, kGuestKinds>& looks() {
  static const std::array<Look, kGuestKinds> t = {
      make_look(rgb(244, 236, 220), rgb(232, 190, 160), rgb(40, 28, 24), rgb(150, 28, 62), rgb(45, 50, 70),
                rgb(210, 175, 70), rgb(70, 100, 150), 1, false, false, true, 0, 4, 0, 3, 8),
      make_look(rgb(196, 34, 52), rgb(214, 168, 132), rgb(70, 70, 76), rgb(246, 246, 250), rgb(28, 28, 36),
                rgb(20, 20, 24), rgb(28, 28, 36), 0, false, true, false, 2, 1, 3, 0, 2),
      make_look(rgb(240, 110, 170), rgb(176, 124, 92), rgb(30, 20, 18), rgb(222, 178, 50), rgb(45, 50, 70),
                rgb(180, 30, 90), rgb(70, 100, 150), 1, true, false, true, 0, 4, 0, 7, 0),
      make_look(rgb(20, 20, 26), rgb(236, 200, 170), rgb(70, 45, 30), rgb(248, 248, 250), rgb(24, 24, 30),
                rgb(16, 16, 20), rgb(20, 20, 26), 0, false, false, true, 0, 1, 3, 6, 0),
  };
  return t;
}

// Bounds every table lookup: kind 9 becomes 3, the last row.
std::size_t kind_index(uint64_t kind) { return kind >= kGuestKinds ? kGuestKinds - 1 : static_cast<std::size_t>(kind); }

}  // namespace

std::string_view guest_name(uint64_t kind) {
  static constexpr std::array<std::string_view, kGuestKinds> names = {"Odette", "Basil", "Valentina", "Ferdinand"};
  return names[kind_index(kind)];
}

const Look& guest_look(uint64_t kind) { return looks()[kind_index(kind)]; }

std::string guest_window_title(uint64_t kind) { return "Zeppik guest " + std::string(guest_name(kind)); }

void step_guests(std::vector<GuestCharacter>& guests, const ScreenRect& d, float character_feet_x, float now,
                 float dt) {
  for (GuestCharacter& g : guests) {
    if (g.action == 1) {
      // Distances run from the centre of the 150-point box, hence the 75. The step is capped at
      // the walking speed, so the guest lands on the target instead of swinging past it.
      const float dist = g.target_or_since - (g.x + 75);
      const float limit = kGuestWalkSpeed * dt;
      const float step = std::clamp(dist, -limit, limit);
      g.x += step;
      // A tiny step leaves the facing alone, so a guest already at its target doesn't flip round.
      if (std::fabs(step) > 0.01f) {
        g.facing = step < 0 ? -1.0f : 1.0f;
        g.walk_phase += 9.52f * dt;
      }
      // A leaving guest keeps walking even at its target, until drop_departed_guests removes it.
      if (std::fabs(dist) < 1 && !g.leaving) {
        g.action = 0;
        g.facing = character_feet_x < g.x + 75 ? -1.0f : 1.0f;
      }
    } else if (g.action == 2) {
      // The 0.6 seconds must match the divisor in paint_guest's hop, or the pose is cut short or
      // held.
      if (now - g.target_or_since >= 0.6f) g.action = 0;
    } else if (g.action == 3 || g.action == 4) {
      if (now - g.target_or_since >= g.duration) g.action = 0;
    }
    // Keeps the centre at least 25 points inside the display: on one from 0 to 1440, x stays
    // within -50 and 1340. Leaving guests are exempt, or they could not walk off.
    if (!g.leaving) g.x = std::max(d.left - 50, std::min(g.x, d.right - 100));
    g.y = d.usable_bottom - 170;
  }
}

void drop_departed_guests(std::vector<GuestCharacter>& guests, float left, float right) {
  std::erase_if(guests, [&](const GuestCharacter& g) {
    const float c = g.x + 75;
    return g.leaving && (c < left - 80 || c > right + 80);
  });
}

// Overwriting action and target cuts short a hop, gesture or faint in progress. The target lies 90
// points outside, beyond the 80 that drop_departed_guests asks for, so the guest is sure to cross
// that line.
void guests_leave(std::vector<GuestCharacter>& guests, const ScreenRect& d, std::optional<uint64_t> only) {
  const float middle = (d.left + d.right) / 2;
  for (GuestCharacter& g : guests) {
    if (only && g.kind != *only) continue;
    g.leaving = true;
    g.action = 1;
    g.target_or_since = g.x + 75 < middle ? d.left - 90 : d.right + 90;
  }
}

// Falls during the first 0.45 seconds and rises from s - 0.7 to s - 0.1. A faint of 3 seconds is
// flat from 0.45 to 2.3 and upright again at 2.9. Below 1.15 seconds the rise starts before the
// fall ends, so the full quarter turn isn't reached.
float faint_tilt(float t, float s, float f) {
  const float a = smooth(std::min(t / 0.45f, 1.0f));
  const float b = smooth(std::min(std::max(t - (s - 0.7f), 0.0f) / 0.6f, 1.0f));
  return (1 - b) * a * (-kPi / 2) * f;
}

void paint_guest(Painter& p, const GuestCharacter& g, Vec2 origin, float now) {
  figure::Pose pose = figure::neutral_pose;
  uint8_t expression = 0;
  float tilt = 0;
  const float t = now - g.target_or_since;
  switch (g.action) {
    case 1: pose = life::locomotion_pose(0, g.walk_phase, 0); break;
    case 2: {
      // Knees bent at the start, arms up while in the air.
      const float u = std::clamp(t / 0.6f, 0.0f, 1.0f);
      pose = figure::make_pose(105 - 8 * std::sin(u * kPi), 0, 0, 0, 2, -0.6f, 1.2f, 0.6f, 1.2f, 2.6f, 0.3f, -2.6f,
                               0.3f);
      expression = 5;
      break;
    }
    case 3:
      pose = life::gesture_pose(g.gesture, t);
      expression = (g.gesture == 7 || g.gesture == 8 || g.gesture == 9) ? 5 : g.gesture == 11 ? 1 : 0;
      break;
    case 4:
      tilt = faint_tilt(t, g.duration, g.facing);
      expression = t < 0.5f ? 6 : 7;
      break;
    default: break;
  }
  figure::FigureParams params{guest_look(g.kind)};
  params.facing = g.facing;
  // Shifts the clock by 0.7 seconds per kind, so guests on stage together don't move in unison.
  params.time = now + static_cast<float>(kind_index(g.kind) + 1) * 0.7f;
  params.tilt = tilt;
  params.expression = expression;
  // Lowers the figure in proportion to its tilt, up to 62 points when lying flat.
  const float drop = std::fabs(tilt) / (kPi / 2) * 62;
  const figure::FigurePoints pts = figure::draw_figure(p, pose, params, origin.x, origin.y + drop, 150);
  if (g.speech && g.speech_until > now) {
    // The painter measures no text: 11-point text runs about 6.2 points a character.
    const float w = std::min(146.0f, 6.2f * static_cast<float>(g.speech->size()) + 10), h = 13 + 5;
    // The width cap of 146 keeps the clamp's lower bound from passing its upper one: at 146 both
    // are origin.x + 75. The bubble follows the head but stays 2 points inside the window's sides.
    const float cx = std::clamp(pts.head.x, origin.x + 2 + w / 2, origin.x + 148 - w / 2);
    const Vec2 lo{cx - w / 2, origin.y + 10 - h / 2}, hi{cx + w / 2, origin.y + 10 + h / 2};
    p.rect_filled(lo, hi, 6, Color32::rgb(255, 255, 255));
    p.rect_stroke(lo, hi, 6, Stroke{1, Color32::rgb(90, 90, 90)});
    p.text(Vec2{cx, origin.y + 10}, TextAlign::CenterCenter, *g.speech, 11, Color32::rgb(40, 40, 40));
  }
}

}  // namespace zeppik::acts
