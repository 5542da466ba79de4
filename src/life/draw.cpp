/*
 * Draws one frame of the character from its life state, the caller's inputs and a DrawMemory that
 * carries the smoothing from frame to frame. draw_character first settles the pose, cross-fading
 * when the motion source changes, then chooses the look, prop, tilt, gaze and clip. picture_steps
 * reads those results, and only when it finds the figure at rest can rest_picture_name give the
 * picture a name. A named picture that the window still holds is not painted again, and its
 * anchors come from the memory. Otherwise the figure is drawn, and the overlays are placed around
 * the head and hand points it returns.
 */
#include "src/life/draw.h"

#include <algorithm>
#include <cmath>

#include "src/figure/figure.h"
#include "src/figure/props.h"
#include "src/figure/rest_cycle.h"
#include "src/base/frame_key.h"
#include "src/life/edge_acts.h"
#include "src/life/poses.h"
#include "src/life/walk_picture_name.h"

namespace zeppik::life {

namespace {
constexpr float kPi = 3.14159265358979f;
float s_(float x) { return figure::smoothstep(x); }
// Uses floor, so a negative input also lands in [0, 1): -0.25 gives 0.75.
float frac(float x) { return x - std::floor(x); }

// Identifies where the pose comes from; draw_character starts a cross-fade when it changes. An
// activity adds kind + 1 from bit 8 up, so kind 0 still sets a bit there. m.sub is left out, so
// changing it alone starts no fade.
uint64_t pose_key(const CharacterMotion& m) {
  uint64_t k = m.state;
  if (m.state == st::activity) k |= (static_cast<uint64_t>(m.kind) + 1) << 8;
  return k;
}

// The timed cases lift the shadow only while their window is open: in state 14 with f[1] = 0.6 it
// is gone between 0.2 and 0.8 s.
bool ground_shadow(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  const float t = m.timer;
  bool on = true;
  switch (m.state) {
    case 1: case 2: case 3: case 4: case 5: case 11: case 12: case 13: case 15: case 16: case 17: case 18: case 25:
    case 26: on = false; break;
    case 8: on = !(m.kind != 0 && t > 0.25f && t < 1.05f); break;
    case 14: on = !(t > 0.2f && t < m.f[1] + 0.2f); break;
    case 0: on = !(in.flood_level > 35 && !s.perch); break;
    default: on = true; break;
  }
  // Runs after the switch because it overrides it: at perch step 2 an idle character loses its
  // shadow, and an activity keeps one unless it is ledge_sit.
  if (s.perch && s.perch->step == 2) {
    if (m.state == st::idle) on = false;
    if (m.state == st::activity) on = m.kind != ledge_sit;
  }
  return on;
}

// The clamp comes before the cast because converting a float outside 0..255 to uint8_t is
// undefined.
Color32 alpha_of(uint8_t r, uint8_t g, uint8_t b, float alpha) {
  return Color32::from_rgba_unmultiplied(r, g, b, static_cast<uint8_t>(std::clamp(alpha, 0.0f, 255.0f)));
}
}  // namespace

bool walks_along(const LifeState& s, const DrawInputs& in) {
  const auto& m = s.m;
  return m.state == st::idle && m.talk_blend < 1 && (m.run || m.pending_think.has_value() || in.walking_errand);
}

// Even corners lie on the outer radius and odd ones at 0.45 of it, so size 4 gives 4 and 1.8.
// Starting at -π/2 points the first corner up, as y grows downward.
void paint_star_shape(Painter& painter, Color32 colour, float x, float y, float size) {
  std::vector<Vec2> pts;
  pts.reserve(10);
  for (int i = 0; i < 10; ++i) {
    const float r = (i % 2 == 0) ? size : size * 0.45f;
    const float a = -kPi / 2 + i * kPi / 5;
    pts.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  // A star is not convex, so it is filled as ten triangles from the centre; the modulo joins the
  // last corner to the first.
  for (int i = 0; i < 10; ++i) painter.convex_polygon({{x, y}, pts[i], pts[(i + 1) % 10]}, colour, {});
}

// One moving thing is enough for false. It reads mem.fade_from, so the pose smoothing of this
// frame must have run before it.
bool picture_steps(const LifeState& s, const DrawInputs& in, const DrawMemory& mem, bool prop_shown, float tilt) {
  const auto& m = s.m;
  const float now = m.clock;
  // What moves on its own clock whatever the state: a pose fading into the next, a turn, the face's timers, the
  // talking blend, the notes and the particles, a clip at a display edge.
  if (mem.fade_from && now - mem.fade_start < 0.25f) return false;
  if (m.shown_facing != m.facing || m.talk_blend != 0 || prop_shown || tilt != 0 || in.edge_clip) return false;
  if (now < m.smile_until || now < m.alarmed_until || now < m.whistle_until || m.walk_style == 1) return false;
  if (m.jump_windup || (m.landing && now - m.landing->time < 0.3f)) return false;
  // Only the end of a particle is tested, so one that has yet to start blocks too: start 5 with
  // life 1 blocks until 6.
  for (const auto& p : s.particles)
    if (now < p.start + p.life) return false;
  switch (m.state) {
    // Free on the floor the character walks on (it stands only to talk).
    case st::activity: return m.kind == sit || m.kind == sleep;
    case st::at_home:
      // Seated at home: the home's own moves (an activity, stepping out, the flood) are the home's to say.
      return m.timer >= 0.85f && in.home_mode == 0 && in.home_sub == 0;
    default: return false;
  }
}

// The values a name is made of: a new field of the pose, the look or the figure's parameters must be named below
// (or make the picture nameless) before these sizes are brought up to date.
static_assert(figure::Pose::kFloats == 21 && sizeof(figure::Pose) == 21 * sizeof(float) + 4,
              "a new pose value: name it in append_figure_bytes");
static_assert(sizeof(Look) == 84, "a new look value: name it in append_figure_bytes");
static_assert(sizeof(figure::FigureParams) == 48, "a new figure parameter: name it in append_figure_bytes");

namespace {
// The bounds are tested on the stepped timer, not the raw one. For an activity lasting 10 s the
// settled part runs from 0.8 to 9.2.
bool settled_rest(const CharacterMotion& m) {
  if (m.state != st::activity || (m.kind != sit && m.kind != sleep)) return false;
  // Sitting down and lying down (the first 0.8 s), and getting up (the last), play once: only the rest between
  // comes round.
  const float u = figure::rest_stepped_timer(m.timer, m.clock);
  return u >= 0.8f && u <= activity_duration(m.kind, m.sub) - 0.8f;
}
}  // namespace

// rest_picture_name asks this before it builds a name, which is why append_figure_bytes can leave
// out the prop, its colour and the weather levels. A value drawn on the run clock that is missing
// from both would let a stale picture be reused.
bool figure_moves_on_run_clock(const figure::Pose& pose, const figure::FigureParams& params) {
  if (params.prop >= 0 || pose.thinking > 0.5f || params.expression == 1 || params.expression == 9) return true;
  const Look& l = params.look;
  return l.wet_level != 0 || l.cold_level != 0 || l.heat_level != 0 || l.weather_level != 0 || l.shake_pulse != 0;
}

// Values are appended one at a time, because the bytes of a whole struct could include padding
// that differs between equal pictures. The order is part of the name, so both sides of a
// comparison must come from this same sequence.
void append_figure_bytes(std::string& name, const figure::Pose& pose, const figure::FigureParams& params) {
  const Look& l = params.look;
  append_value_bytes(name, pose.hip_y, pose.body_x, pose.lean, pose.bend, pose.chest, pose.leg1_hip, pose.leg1_knee,
                     pose.leg2_hip, pose.leg2_knee, pose.arm1_shoulder, pose.arm1_elbow, pose.arm2_shoulder,
                     pose.arm2_elbow, pose.eyes_closed, pose.thinking, pose.head_pitch, pose.head_x, pose.head_y,
                     pose.foot1_angle, pose.foot2_angle, pose.hair_up, pose.hand1_shape, pose.hand2_shape);
  append_value_bytes(name, params.gaze.x, params.gaze.y, params.facing, params.tilt, params.flutter,
                     params.ground_shadow, params.expression);
  auto colour = [&name](const Colour& c) { append_value_bytes(name, c.r, c.g, c.b, c.a); };
  // The presence flag goes in first, so that a red scarf without a backpack and a red backpack
  // without a scarf give different bytes.
  auto maybe = [&](const std::optional<Colour>& c) {
    append_value_bytes(name, c.has_value());
    if (c) colour(*c);
  };
  maybe(l.scarf);
  maybe(l.backpack);
  maybe(l.cape);
  for (const Colour& c : {l.skin, l.hair_colour, l.top_colour, l.bottom_colour, l.shoe_colour, l.jacket_colour})
    colour(c);
  append_value_bytes(name, l.carry, l.height, l.gender, l.shoe_kind, l.glasses, l.specs, l.glove, l.mask,
                     l.bottom_kind, l.facial_hair, l.eyes, l.top_kind, l.jacket_kind, l.hair_style, l.hat);
}

// Relies on params.at_rest, which draw_character sets from picture_steps, so the fade, turn,
// particle and face timer checks are already behind it. The tests here add only what that answer
// does not cover.
std::optional<std::string> rest_picture_name(const LifeState& s, const figure::Pose& pose,
                                             const figure::FigureParams& params, Vec2 at, const ClipRect& clip) {
  const auto& m = s.m;
  if (!params.at_rest || (m.state != st::at_home && !settled_rest(m))) return std::nullopt;
  if (figure_moves_on_run_clock(pose, params)) return std::nullopt;
  const Look& l = params.look;
  std::string name;
  name.reserve(256);
  name += "rest";
  // The figure's motions (and a sleeper's z's) go round the figure's cycle; a party hat's glow round the rest cycle.
  const float hat_time = l.hat == HatKind::Party ? figure::rest_cycle_time(params.time) : 0.0f;
  // Time enters as a position within the cycle, not as the clock itself; with the raw clock no
  // name would ever come round again. The box position and the clip are included because moving or
  // cutting the figure changes the picture.
  append_value_bytes(name, figure::figure_cycle_time(params.time), hat_time, m.state, m.kind, m.sub, at.x, at.y,
                     clip.min.x, clip.min.y, clip.max.x, clip.max.y);
  append_figure_bytes(name, pose, params);
  return name;
}

// Steps are ordered by what they feed: the pose before the prop that may bend its arms, both
// before the tumble offset, and all of them before the name. On the early returns that draw
// nothing, the anchors in mem keep their earlier values.
void draw_character(const LifeState& s, const DrawInputs& in, DrawMemory& mem, Painter& painter, Vec2 origin,
                    const PictureKept& kept) {
  const auto& m = s.m;
  const float now = m.clock;
  // Cleared first so that a return before picture_steps runs, as at the plain desk or while
  // carried, does not leave the last frame's answer standing.
  mem.stepped = false;
  if (in.at_plain_desk && m.state == st::at_desk) return;
  if (m.state == st::at_home && in.hidden_in_home && in.home_mode == 0 && in.home_sub == 0 && m.timer >= 0.85f) {
    mem.stepped = true;  // nothing of it is drawn here: the home's scene shows it
    return;
  }

  // pose and its smoothing
  const uint64_t key = pose_key(m);
  figure::Pose pose;
  // A second pass at the same clock and key reuses the pose already blended, so drawing twice in a
  // frame neither recomputes nor restarts the fade.
  if (mem.last_pose && now == mem.last_time && key == mem.last_key) {
    pose = *mem.last_pose;
  } else {
    const figure::Pose target = state_pose(s, in);
    // The fade starts from the last pose shown, which may itself be a blend, so a change in the
    // middle of a fade carries on from there without a jump.
    if (mem.last_pose && now != mem.last_time && key != mem.last_key) {
      mem.fade_from = *mem.last_pose;
      mem.fade_start = now;
    }
    // The factor 4 maps the 0.25 s window onto 0..1: 0.1 s after the change the blend weight is
    // s_(0.4). This length must match the one picture_steps tests.
    if (mem.fade_from && now - mem.fade_start < 0.25f) {
      pose = figure::blend_poses(*mem.fade_from, target, s_((now - mem.fade_start) * 4));
    } else {
      mem.fade_from.reset();
      pose = target;
    }
    // Stored before hold_pose or a stride blink alters the local pose, so neither is applied twice
    // on reuse nor carried into a later fade.
    mem.last_pose = pose;
    mem.last_key = key;
    mem.last_time = now;
  }

  // look
  Look look = in.look ? *in.look : default_look();
  // look is a local copy, so the costume and the glasses below leave the caller's look as it was.
  // Any sub above 2 wears the costume of sub 2.
  if (m.state == st::activity && m.kind == dance) dance_dress(std::min<uint8_t>(m.sub, 2), look);
  if (in_activity(m, lounge) && m.timer > 0.4f) look.glasses = true;

  // held prop
  HeldPropValue prop;
  // Kept apart from the prop itself because an override may mean an empty hand: outside 0.8 to 2.3
  // s pick_up_look shows nothing, not even the carried prop.
  bool override_prop = false;
  if (m.state == st::activity && m.kind == check_watch) {
    prop = {1, 0};
    override_prop = true;
  } else if (m.state == st::activity && m.kind == pick_up_look) {
    override_prop = true;
    if (m.timer > 0.8f && m.timer < 2.3f) prop = {in.paper_flag ? 10u : 0u, 0};
  } else if (m.state == st::activity && m.kind == drink) {
    prop = {9, 0};
    override_prop = true;
  } else if ((m.state == st::playing_game || m.state == st::playing_sport || m.state == st::riding) &&
             !in.game_prop.none()) {
    prop = in.game_prop;
    override_prop = true;
  }
  const HeldPropValue carried =
      look.carry >= 0 ? HeldPropValue{static_cast<uint32_t>(look.carry),
                                      look.carry == 4 ? kChatBalloonColour : 0u}
                      : HeldPropValue{};
  if (!override_prop) {
    ShownPropInputs sp;
    sp.state = m.state;
    sp.timer = m.timer;
    sp.on_window_top = m.ledge.has_value();
    sp.flood_level = in.flood_level;
    sp.weather_prop = in.weather_prop;
    sp.carried = carried;
    prop = shown_prop(s.holding, sp);
    // The arms are bent only for the prop being held or carried. A different one chosen by
    // shown_prop, or an overriding prop, leaves the pose as it is.
    if (!prop.none() && (prop == s.holding.held || prop == carried)) pose = hold_pose(prop.kind, pose, now);
  }

  // tilt and offset
  float tilt = 0;
  // Only the roll gag moves the box away from origin; the other states change the tilt alone.
  Vec2 at = origin;
  if (in_activity(m, roll_gag)) {
    const RollGagFrame f = gag_pose(m.sub, m.timer);
    tilt = f.angle * f.weight;
    const Vec2 off = figure::tumble_offset(pose, figure::RollRotation{f.angle, f.side, f.weight}, 150, 165, 165);
    at = at + off;
  } else if (m.state == st::carried) {
    tilt = m.timer * 3;
  } else if (m.state == st::thrown) {
    tilt = m.f[1];
  } else if (m.state == st::riding && in.ride_tilt) {
    tilt = *in.ride_tilt;
  } else if (m.state == st::performing_act && in.act_tilt) {
    tilt = *in.act_tilt;
  }

  // gaze
  Vec2 gaze{0, 0};
  if (in.glance_target) {
    // The look starts from a point in the middle of the 150 wide box, 3 towards the facing and 41
    // down.
    const float dx = in.glance_target->x - (m.x + 75 + 3 * m.facing), dy = in.glance_target->y - (m.y + 41);
    const float d = std::hypot(dx, dy);
    // A target more than 700 away is ignored and the gaze stays zero. Otherwise it becomes a unit
    // vector, so (300, 400) gives (0.6, 0.8); a distance of zero skips the division.
    if (d <= 700) gaze = d > 0 ? Vec2{dx / d, dy / d} : Vec2{dx, dy};
  }

  // The first match wins. The levels are fixed numbers, so flutter does not make the names of
  // otherwise equal pictures differ.
  float flutter;
  if (m.state == st::whooshing_across || m.state == st::riding || m.state == st::thrown || m.state == st::performing_act)
    flutter = 1.0f;
  else if (in.weather_lean > 0)
    flutter = 1.0f;
  else if (walks_along(s, in))
    flutter = 0.7f;
  else
    flutter = 0.15f;

  if (in.edge_clip) {
    // Only the side of the edge the character still stands on is painted this frame.
    const float edge = in.edge_clip->edge_x - m.x + origin.x;
    // The edge was moved from screen to window points: edge_x 1920 with m.x 1850 and origin.x 10
    // gives 80. min and max can only narrow the painter's clip, and the overlays below are cut by
    // it too.
    ClipRect clip = painter.clip();
    if (in.edge_clip->direction < 0)
      clip.max.x = std::min(clip.max.x, edge);
    else
      clip.min.x = std::max(clip.min.x, edge);
    painter.set_clip(clip);
  }

  // Comes after the smoothing, so the memory stays up to date during the hidden seconds and the
  // return needs no special case.
  if (m.state == st::carried && m.timer >= 2.5f && m.timer < 5) return;

  // FigureParams is smaller than Look by the sizes asserted above, so it refers to this local
  // look, which must outlive it.
  figure::FigureParams params{look};
  params.prop = prop.none() ? -1 : static_cast<int32_t>(prop.kind);
  if (prop.kind == 4 && prop.balloon_colour != 0) {
    // Red is in the top byte and the lowest byte is ignored: 0xFF804000 gives 255, 128, 64. A
    // colour of zero leaves the default of the parameters.
    const uint32_t c = prop.balloon_colour;
    params.prop_colour = Color32::rgb(static_cast<uint8_t>(c >> 24), static_cast<uint8_t>(c >> 16),
                                      static_cast<uint8_t>(c >> 8));
  }
  params.gaze = gaze;
  params.facing = m.shown_facing;
  params.time = now;
  params.tilt = tilt;
  params.flutter = flutter;
  params.ground_shadow = ground_shadow(s, in) ? 1 : 0;
  params.expression = pick_expression(s, in);
  mem.stepped = picture_steps(s, in, mem, !prop.none(), tilt);
  params.at_rest = mem.stepped;
  if (picture_follows_stride(s, in)) {
    const StrideStep step = stride_step(m.walk_phase, stride_cycle(m));
    params.stride = step.fraction();
    // Set before naming, so that the blink is part of the pose bytes.
    if (step.blink) pose.eyes_closed = 1;
  }
  // Sitting, asleep and seated at home the pictures come round with the rest steps, and walking with the stride: one
  // the window holds is not drawn again. Nothing is drawn around the figure then but a sleeper's z's (no particles,
  // notes, signs or marks: picture_steps and the names see to that).
  std::optional<std::string> name;
  // The name describes the figure alone, so a painter that already holds other shapes gets none.
  if (kept && (m.state != st::at_home || in.seat_on_rest_cycle) && painter.shapes().empty())
    name = rest_picture_name(s, pose, params, at, painter.clip());
  if (!name && kept && painter.shapes().empty())
    name = walk_picture_name(s, in, mem, pose, params, at, painter.clip());
  if (name) {
    auto known = mem.named_anchors.find(*name);
    // Both are needed: the window must hold the picture, and its anchors must be known, since
    // nothing is drawn here to supply them. Dropping the anchors therefore costs only one more
    // drawing.
    if (known != mem.named_anchors.end() && kept(*name)) {
      mem.head_anchor = known->second.first;
      mem.hand_anchor = known->second.second;
      return;
    }
  }
  const figure::FigurePoints pts = figure::draw_figure(painter, pose, params, at.x, at.y, 150);
  // Measured from origin rather than from at, so the shift of a roll is included.
  mem.head_anchor = pts.head - origin;
  mem.hand_anchor = pts.hand - origin;
  if (name) {
    if (mem.named_anchors.size() >= 1024) mem.named_anchors.clear();  // far more than a rest cycle's pictures
    mem.named_anchors[*name] = {mem.head_anchor, mem.hand_anchor};
    kept(*name);  // named, so the shell keeps it under that name
  }
  const Vec2 head = pts.head;
  // Overlays take their side from m.facing while the figure uses shown_facing, so the two can
  // differ during a turn.
  const float facing = m.facing;


  // overlays
  if (in_activity(m, perch_gag)) paint_edge_act(painter, m.sub, pose, at.x, at.y, m.timer, head, 150);
  if (in_activity(m, lounge) && m.timer >= 9) {
    // The prop returns every 28 s for at most 3.2 s: a timer of 38 gives x = 1, inside the second
    // showing.
    const float x = std::fmod(m.timer - 9, 28.0f);
    if (x <= 3.2f && figure::fade_window(x, 0.7f, 2.5f, 0.7f) > 0.25f)
      figure::draw_fading_prop(painter, pts.hand.x + 3 * facing, pts.hand.y + 9, facing, 1);
  }
  if (in.work_sign && in_activity(m, lounge)) {
    const char* text = in.work_sign == 1 ? "Focusing" : "In a meeting";
    // The width is estimated from the letter count: "Focusing" has 8, so 8 * 5.2 + 8 = 49.6 and
    // half is 24.8.
    const float half_w = (static_cast<float>(std::string(text).size()) * 5.2f + 8) / 2, half_h = (9.5f + 5) / 2;
    const Vec2 c{origin.x + 75 - 52 * facing, origin.y + 132};
    painter.line_segment({c.x, c.y + half_h}, {c.x, origin.y + 164}, {2, Color32::rgb(140, 100, 60)});
    painter.add(RectShape{{c.x - half_w, c.y - half_h}, {c.x + half_w, c.y + half_h}, 3,
                          Color32::rgb(255, 250, 235), {1.2f, Color32::rgb(140, 100, 60)}});
    painter.text(c, TextAlign::CenterCenter, text, 9.5f, Color32::rgb(60, 40, 20));
  }
  for (const auto& p : s.particles) {
    if (now < p.start) continue;
    // A life of zero counts as finished, which avoids the division. Past the end prog exceeds 1
    // and the clamp holds alpha at 0.
    const float prog = p.life > 0 ? (now - p.start) / p.life : 1;
    const float alpha = std::trunc(std::clamp((1 - prog) * 255, 0.0f, 255.0f));
    // Particles keep their own place on the screen; they do not follow the character when it
    // moves.
    const Vec2 pos{p.x - m.x + origin.x, p.y - m.y + origin.y};
    switch (p.kind) {
      case 0: figure::draw_circle_pair(painter, alpha_of(230, 60, 110, alpha), pos.x, pos.y, 5 + 3 * prog); break;
      case 1: painter.text(pos, TextAlign::CenterCenter, "!", 20, alpha_of(220, 40, 40, alpha), true); break;
      case 2: painter.circle_filled(pos, 2, alpha_of(110, 170, 240, alpha)); break;
      case 3:
        painter.circle_filled(pos, 2.3f,
                              alpha_of(static_cast<uint8_t>(p.colour >> 16), static_cast<uint8_t>(p.colour >> 8),
                                       static_cast<uint8_t>(p.colour), alpha));
        break;
      case 4: {
        // The square root makes the puff spread fast and then slow down: radius 4 at the start,
        // 9.5 at a quarter of its life, 15 at the end.
        const float r = 11 * std::sqrt(std::max(prog, 0.0f)) + 4;
        const float soft = std::min(0.55f * alpha, 255.0f);
        painter.circle_filled(pos, r, alpha_of(150, 185, 60, soft));
        painter.circle_filled(pos + Vec2{-0.3f * r, -0.3f * r}, 0.55f * r, alpha_of(190, 215, 100, soft));
        break;
      }
      case 5: {
        std::vector<Vec2> pts;
        for (int k = 0; k < 7; ++k)
          pts.push_back(pos + Vec2{2.5f * std::sin(7 * now + 1.1f * k), -3.0f * k});
        painter.line(std::move(pts), Stroke{1.6f, alpha_of(110, 145, 40, alpha)});
        break;
      }
      default: break;
    }
  }
  if (in_activity(m, dizzy)) {
    for (int k = 0; k < 3; ++k) {
      const float ang = 5 * now + k * 2 * kPi / 3;
      paint_star_shape(painter, Color32::rgb(255, 205, 40), head.x + 16 * std::cos(ang),
                       head.y - 17 + 4 * std::sin(ang), 4);
    }
  }
  const bool whistling = now < m.whistle_until;
  if (whistling || (m.walk_style == 1 && m.state == st::idle && !walks_along(s, in))) {
    // Whistled notes rise on a quicker cycle than the stroll's hummed ones, which go round with its strides.
    const float cyc = whistling                      ? std::fmod(now, 2.3f)
                      : picture_follows_stride(s, in) ? 3.5f * stride_step(m.walk_phase, kStrollCycle).cycle_fraction()
                                                      : std::fmod(now, 3.5f);
    // The second note follows 0.5 s behind the first and each lasts 1.8 s. At cyc = 2 the first is
    // over (1.11) and the second is at 0.83. The whistled cycle of 2.3 s is exactly both together;
    // the 3.5 s one leaves a pause.
    for (int note = 0; note < 2; ++note) {
      const float p = note == 0 ? cyc / 1.8f : (cyc - 0.5f) / 1.8f;
      if (p < 0 || p >= 1) continue;
      const Vec2 c{head.x + facing * (10 * p + 13), head.y + 4 - 34 * p + 2 * std::sin(12 * p)};
      const Color32 col = alpha_of(50, 70, 140, (1 - p) * 255);
      painter.ellipse(c, {2.8f, 2}, 0, col, {});
      painter.line_segment({c.x + 2.4f, c.y - 0.5f}, {c.x + 2.4f, c.y - 8}, {1.2f, col});
      painter.line_segment({c.x + 2.4f, c.y - 8}, {c.x + 5.4f, c.y - 5}, {1.2f, col});
    }
  }
  // Above 0.5 a thinking pose gets no rest name, so this pulsing bubble is not lost to a kept
  // picture.
  if (pose.thinking > 0.8f) {
    const Color32 fill = Color32::rgba_premultiplied(235, 235, 235, 235);
    const Stroke rim{1.2f, Color32::rgb(90, 90, 90)};
    const float centres[3][3] = {{13, -16, 2}, {18, -23, 3}, {26, -30, 9}};
    for (const auto& c : centres) painter.circle({head.x + c[0] * facing, head.y + c[1]}, c[2], fill, rim);
    painter.text({head.x + 26 * facing, head.y - 30}, TextAlign::CenterCenter, "?", 12,
                 alpha_of(60, 70, 120, (0.6f + 0.4f * std::fabs(std::sin(3 * now))) * 255));
  }
  if (in_activity(m, sleep) && pose.eyes_closed > 0.8f) {
    for (int k = 0; k < 3; ++k) {
      // Uses the figure's cycle time, as the name does, so the same name always means the same
      // z's. They are a third of a rise apart; at f = 0.5 the size is 14 and the alpha about half.
      const float f = frac(0.5f * figure::figure_cycle_time(now) + k / 3.0f);
      const float size = std::max(1.0f, std::round(8 * f + 10));
      painter.text({head.x + 6 + 14 * f, head.y - 16 - 44 * f}, TextAlign::CenterCenter, "z", size,
                   alpha_of(70, 90, 160, (1 - f) * 255));
    }
  }
}

}  // namespace zeppik::life
