/*
 * Runs the character's life around a home on the desktop: placing it, sitting in it, going out for
 * walks and play, and coming back. home_update is the frame step; it checks that the home still
 * stands on a display, works out the flood stage, moves a seated or leaving character, and then
 * lets phase_rules change the phase by deadline, weather and water. HomeState holds the phase and
 * its deadline, while the motion state at_home and its timer tell how far the character has
 * settled. Geometry goes through home_anchor, so scene, seat and entry spot move and mirror
 * together. The last functions reconcile reported window positions with the home and the beach
 * scene.
 */
#include "src/modes/homes/home_life.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/mathx.h"

namespace zeppik::homes {

namespace {

constexpr std::array<const char*, 4> kWalkLines = {"Okay, legs need a stretch.", "Hmm, I'm getting fidgety.",
                                                   "Time for a little walk!", "Can't sit still forever!"};
constexpr std::array<const char*, 4> kPlayLines = {"Right, playtime!", "Let's do something fun!", "Adventure time!",
                                                   "Enough sitting. Wheee!"};
// Indexed by the flood stage: 0 when the water falls back, 1 for a home with a refuge point, 2 for
// floating at the seat.
constexpr std::array<const char*, 3> kFloodLines = {"Phew, the water's going down.",
                                                    "Up to the roof! The water's rising!",
                                                    "Grab the life ring! Hold on to the bench!"};
constexpr std::array<std::string_view, 7> kWeatherKinds = {"fog", "rain", "storm", "snow", "wind", "sunny", "flood"};

// Eases in and out with zero slope at both ends; 0.25 gives about 0.16 and 0.5 gives 0.5.
float smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

// The code is the place in kWeatherKinds, kept to notice a change of weather. Unlisted kinds share
// 254, so a switch between two of them does not count as a change.
uint8_t weather_kind_code(std::string_view id) {
  for (std::size_t i = 0; i < kWeatherKinds.size(); ++i)
    if (kWeatherKinds[i] == id) return static_cast<uint8_t>(i);
  return 254;  // an effect without a home line
}

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// A non-finite point is dropped and the character stays where it was.
void put_at(life::Ctx& c, Vec2 p) {
  if (finite(p)) life::set_point_checked(c.m(), p.x, p.y);
}

// Clears kind, sub and f so nothing of the former state leaks into the new one. For at_home the
// timer matters: 0 plays the settling move, 0.85 starts out already seated.
void to_motion(life::CharacterMotion& m, uint8_t state, float timer = 0) {
  m.state = state;
  m.kind = 0;
  m.sub = 0;
  m.timer = timer;
  m.f = {};
}

// Forgets what the window was last told: its placing is counted anew and the click-through state
// is sent again.
void replace_window(HomeState& h) {
  h.window_placed = false;
  h.window_passthrough = kNotSent;
  h.window_settle_frames = 0;
}

void head_home_phase(HomeState& h, bool play_next) {
  h.phase = Phase::heading_home;
  h.play_next = play_next;
  // Heading home has no deadline; it ends by arriving.
  h.phase_until = 0;
}

// The character put at its spot beside the home, standing.
void out_to_spot(std::optional<HomeState>& h, life::Ctx& c) {
  put_at(c, home_spot_position(h, c.s, c.in));
  to_motion(c.m(), life::st::idle);
  life::update_current_screen(c, false);
}

// A square test, not a round one; a NaN coordinate makes it false.
bool within(Vec2 a, Vec2 b, float d) { return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d; }

}  // namespace

// ---- geometry ----

bool point_on_display(const ScreenRect& d, float x, float y) {
  return d.left <= x && x < d.right && d.top <= y && y < d.bottom;
}

namespace {
// A floor point stands on a display also on its very bottom edge: without a bottom panel the floor line is that
// edge, and a home put there would otherwise never count as on the display again.
bool floor_on_display(const ScreenRect& d, float x, float y) {
  return d.left <= x && x < d.right && d.top <= y && y <= d.bottom;
}
}  // namespace

// Height is ignored. The right edge is exclusive, so a shared border belongs to the display on the
// right, and an x on no display falls back to the current screen.
const ScreenRect& display_under_x(const life::LifeState& s, const life::LifeInputs& in, float x) {
  for (const auto& d : life::screens_of(in))
    if (d.left <= x && x < d.right) return d;
  return life::current_screen(s, in);
}

Vec2 home_anchor(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in) {
  const HomeKind& k = home_kind(h ? h->kind : 0);
  // The home's floor centre lies 95 right of and 144 below its stored position.
  const Vec2 c = h ? Vec2{h->position.x + 95, h->position.y + 144} : Vec2{0, 0};
  const ScreenRect& d = display_under_x(s, in, c.x);
  const float w = k.scene_size.x;
  // Keeps the scene inside the display sideways. The inner max stops the range from inverting when
  // the scene is wider than the display, which then starts at the left edge.
  return {clamp_safe(c.x - w / 2, d.left, std::max(d.left, d.right - w)), c.y - k.ground_line};
}

bool home_mirrored(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in) {
  if (!h) return false;
  const float centre = h->position.x + 95;
  const ScreenRect& d = display_under_x(s, in, centre);
  // Homes in the right half are mirrored, and a centre exactly on the middle counts as right.
  return !(centre < (d.left + d.right) / 2);
}

float home_facing(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in) {
  if (!h) return 0;
  return home_mirrored(h, s, in) ? -1.0f : 1.0f;
}

Vec2 home_seat_point(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in, float x,
                     float y) {
  const Vec2 a = home_anchor(h, s, in);
  // Scene coordinates are written for the unmirrored home, so x is counted from the other side: in
  // a scene 300 wide, x 40 becomes 260.
  if (home_mirrored(h, s, in)) return {a.x + home_kind(h->kind).scene_size.x - x, a.y + y};
  return {a.x + x, a.y + y};
}

Vec2 home_spot_position(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in) {
  const HomeKind& k = home_kind(h ? h->kind : 0);
  const Vec2 p = home_seat_point(h, s, in, k.entry_x, k.ground_line);
  const ScreenRect* d = nullptr;
  for (const auto& r : life::screens_of(in))
    if (floor_on_display(r, p.x, p.y)) {
      d = &r;
      break;
    }
  // When no display holds the floor point, as with a home hanging past an edge, the display is
  // chosen by x alone.
  if (!d) d = &display_under_x(s, in, p.x);
  return {p.x - 75, d->usable_bottom - 170};
}

Vec2 home_target_point(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in) {
  const HomeKind& k = home_kind(h ? h->kind : 0);
  const Vec2 seat = home_seat_point(h, s, in, k.seat_point.x, k.seat_point.y);
  // The character's box hangs 75 left of and 105 above the point it sits on.
  Vec2 t{seat.x - 75, seat.y - 105};
  if (!h) return t;
  if (h->flood_stage == 1 && k.refuge_point) {
    const Vec2 r = home_seat_point(h, s, in, k.refuge_point->x, k.refuge_point->y);
    return {r.x - 75, r.y - 105};
  }
  // Floating follows the water surface, which is usable_bottom + 30 - flood_level, with a bob of 3
  // points either way. The level is tested again because the stage is only refreshed in
  // home_update and may lag behind the water.
  if (h->flood_stage == 2 && in.flood_level > 35) {
    const ScreenRect& d = display_under_x(s, in, t.x + 75);
    t.y = d.usable_bottom + 30 - in.flood_level - 98 + 3 * std::sin(2.2f * s.m.clock);
  }
  return t;
}

// At level 35 the surface stands 5 points above the usable bottom; anything higher counts as a
// flood.
bool home_is_flooded(const life::LifeInputs& in) { return in.flood_level > 35; }

// ---- choosing and placing ----

uint64_t pick_home_kind(const std::optional<HomeState>& h, const std::optional<std::string>& saved, uint64_t& rng) {
  if (!saved) return 0;
  if (*saved != kSurpriseMe) return home_index(*saved).value_or(0);
  std::array<uint64_t, kHomeCount> candidates{};
  std::size_t n = 0;
  for (uint64_t i = 0; i < kHomeCount; ++i)
    if (!h || i != h->kind) candidates[n++] = i;
  // A xorshift step; the state must not be zero, since zero would stay zero. The top 24 bits make
  // a fraction below 1: with three candidates 0.7 gives floor(2.1), the third.
  rng ^= rng << 13;
  rng ^= rng >> 7;
  rng ^= rng << 17;
  const float r = static_cast<float>(rng >> 40) / 16777216.0f;
  const std::size_t at = std::min(static_cast<std::size_t>(std::floor(r * static_cast<float>(n))), n - 1);
  return candidates[at];
}

void place_home(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi) {
  const auto& screens = life::screens_of(c.in);
  const ScreenRect& first = screens.front();
  // The fallback puts the floor point on the usable bottom at the left of the first display. It
  // stands when the saved spot is on no display now.
  Vec2 pos{first.left, first.usable_bottom - 144};
  if (hi.saved_position && *hi.saved_position) {
    const ScenePoint sp = **hi.saved_position;
    for (const auto& d : screens)
      if (floor_on_display(d, sp.x + 95, sp.y + 144)) {
        pos = {sp.x, sp.y};
        break;
      }
  }
  static const std::optional<std::string> kNoChoice;
  // No current home is passed, so a surprise draw may give any kind here.
  const uint64_t kind = pick_home_kind(std::nullopt, hi.saved_choice ? *hi.saved_choice : kNoChoice, c.rng);
  HomeState s;
  s.position = pos;
  s.kind = kind;
  s.phase = Phase::heading_home;
  s.scene_timer = c.clock() + 12;
  s.scene_phase = 10 * c.r();
  h = s;
  const Vec2 target = home_target_point(h, c.s, c.in);
  auto& m = c.m();
  // A character already within 12 points of the seat is seated at once with the settling move
  // skipped; otherwise the home starts in the heading-home phase.
  if (within(Vec2{m.x, m.y}, target, 12) && std::hypot(m.x - target.x, m.y - target.y) <= 12) {
    h->phase = Phase::at_home;
    h->play_next = false;
    h->phase_until = c.clock() + 150 + 150 * c.r();
    m.ledge.reset();
    m.facing = home_facing(h, c.s, c.in);
    to_motion(m, life::st::at_home, 0.85f);
    put_at(c, target);
    life::update_current_screen(c, false);
  }
}

// The seat differs between kinds, so a seated character is first stood at the new home's spot and
// then heads in again. The kind is set before that because the spot is computed from it.
void set_home_kind(std::optional<HomeState>& h, life::Ctx& c, uint64_t index) {
  if (!h || index == h->kind) return;
  h->kind = index;
  replace_window(*h);
  if (c.m().state == life::st::at_home) {
    h->stepping_out = false;
    head_home_phase(*h, false);
    out_to_spot(h, c);
  }
}

// ---- the requests ----

std::string set_home(std::optional<HomeState>& h, life::Ctx& c, std::optional<std::string>& saved, std::string_view id) {
  const bool surprise = id == kSurpriseMe;
  const auto index = home_index(id);
  if (!surprise && !index) {
    // Not a home: the current one stays, and nothing is saved.
    const uint64_t current = h ? h->kind : (saved && *saved != kSurpriseMe ? home_index(*saved).value_or(0) : 0);
    return "I don't know that home, so I'm keeping my " + std::string(home_kind(current).lower_name) + ".";
  }
  // Having no saved choice counts as having chosen the bench, so asking for it then changes
  // nothing.
  if ((!saved && id == "bench") || (saved && *saved == id)) {
    if (surprise) return "Already on surprise homes!";
    return "That's my home already: the " + std::string(home_kind(*index).lower_name) + "!";
  }
  // Saved before the draw, since pick_home_kind decides from the saved choice. Without a placed
  // home only the choice is recorded, and place_home draws again later.
  saved = std::string(id);
  const uint64_t k = pick_home_kind(h, saved, c.rng);
  if (h && k != h->kind) {
    h->kind = k;
    replace_window(*h);
    if (c.m().state == life::st::at_home) {
      h->stepping_out = false;
      head_home_phase(*h, false);
      out_to_spot(h, c);
    }
  }
  if (surprise) return "Surprise homes it is: somewhere different each time I head back!";
  return "My home's the " + std::string(home_kind(*index).lower_name) + " now!";
}

// Does nothing unless the character is seated. Afterwards it stays away for 75 on the run clock
// before heading back.
void leave_home(std::optional<HomeState>& h, life::Ctx& c) {
  if (c.m().state != life::st::at_home) return;
  out_to_spot(h, c);
  if (!h) return;
  h->stepping_out = false;
  h->phase = Phase::staying_away;
  h->phase_until = c.clock() + 75;
}

void leave_home_now(std::optional<HomeState>& h, life::Ctx& c) {
  if (c.m().state == life::st::at_home) {
    // A character on its way home or out walking is also made to stay away; one out playing or
    // already staying away keeps its present deadline.
    leave_home(h, c);
  } else if (h && h->phase != Phase::out_playing && h->phase != Phase::staying_away) {
    h->phase = Phase::staying_away;
    h->phase_until = c.clock() + 75;
  }
  c.s.no_perch_check_until = 0;
  c.s.cand_since = c.clock() - 0.8f;
}

void head_home(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi) {
  life::stop_current_act(c);
  // A missing home is placed first, so there is somewhere to head to.
  if (!h) place_home(h, c, hi);
  if (!h) return;
  head_home_phase(*h, false);
  // From home it leaves only for a window that changed after it sat down.
  c.s.perched_ever = true;
}

// Finishes the glides started with start_home_glide: kind 1 is the way in from arrive, kind 0 the
// way out from home_update. Inwards, a direct climb point seats the character at once, while
// another hands over to the 0.85 settling move with a low arc of 12.
void step_home_arrival(std::optional<HomeState>& h, life::Ctx& c, uint8_t kind) {
  const bool arrived = kind == 1;
  auto& m = c.m();
  const auto& climb = home_kind(h ? h->kind : 0).climb_point;
  if (climb && climb->direct && arrived) {
    to_motion(m, life::st::at_home, 0.85f);
    put_at(c, home_target_point(h, c.s, c.in));
    life::update_current_screen(c, false);
  } else if (!arrived) {
    put_at(c, home_spot_position(h, c.s, c.in));
    to_motion(m, life::st::idle);
    ++c.s.counters.climbs;
  } else {
    if (h) {
      h->entry_from = {m.x, m.y};
      h->entry_arc = 12;
    }
    to_motion(m, life::st::at_home, 0);
  }
}

// ---- the frame ----

bool holds_back_own_acts(const std::optional<HomeState>& h) {
  return h && (h->phase == Phase::at_home || h->phase == Phase::out_walking || h->phase == Phase::heading_home);
}

// Counts only once the settling move is over, and not during a flood, when the character leaves
// the seat for the refuge or the surface.
bool character_inside(const std::optional<HomeState>& h, const life::CharacterMotion& m) {
  return h && home_kind(h->kind).shelters && !h->stepping_out && h->flood_stage == 0 &&
         m.state == life::st::at_home && m.timer >= 0.85f;
}

namespace {

bool storm_or_flood(const life::LifeInputs& in, const HomeInputs& hi) {
  return home_is_flooded(in) || hi.weather == "storm";
}

// Weather or water sends the character home.
void rule_g(HomeState& h, life::Ctx& c) {
  head_home_phase(h, false);
  c.ev.say(home_is_flooded(c.in) ? "Swim for home!" : "Storm's coming! Home time.");
}

void arrive(std::optional<HomeState>& h, life::Ctx& c) {
  auto& m = c.m();
  const bool flooded = home_is_flooded(c.in);
  if (h) {
    h->entry_from = {m.x, m.y};
    h->entry_arc = 60;
    // The phase turns to at_home before the character is seated; phase_rules allows for the glide
    // in between.
    h->phase = Phase::at_home;
    h->phase_until = c.clock() + 150 + 150 * c.r();
  }
  m.run = false;
  const auto& climb = home_kind(h ? h->kind : 0).climb_point;
  // Without a climb point, or with water over the floor, it leaps straight to the seat with an arc
  // of 60. Otherwise it glides to the climb point and step_home_arrival does the rest, replacing
  // entry_from and the arc.
  if (!climb || flooded) {
    to_motion(m, life::st::at_home, 0);
    if (life::sound_allowed(c.s, c.in)) c.ev.voice("Pop", "hup");
  } else {
    m.facing = -home_facing(h, c.s, c.in);
    const Vec2 e = home_seat_point(h, c.s, c.in, climb->x, climb->y);
    life::start_home_glide(m, 1, e.x - 75, e.y - 165);
  }
}

void phase_rules(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi) {
  auto& m = c.m();
  HomeState& s = *h;
  const float now = c.clock();
  const bool idle = m.state == life::st::idle;
  char rule = 'F';
  // Rule F is for a phase that says at home while the character is neither seated nor gliding in:
  // something else took it away, so it stays away for 75 and then heads back.
  if (m.state == life::st::at_home || (m.state == life::st::pull_up && m.kind == 1) || s.phase != Phase::at_home) {
    switch (s.phase) {
      case Phase::at_home: rule = 'A'; break;
      case Phase::out_walking: rule = 'B'; break;
      case Phase::out_playing: rule = 'C'; break;
      case Phase::staying_away: rule = 'D'; break;
      case Phase::heading_home: rule = 'E'; break;
    }
  }
  switch (rule) {
    case 'A': {
      // Bad weather keeps it seated past the deadline, and a line still showing delays the outing
      // so that it is not talked over.
      if (storm_or_flood(c.in, hi)) return;
      if (!(now > s.phase_until) || hi.line_showing) return;
      const float r = c.r();
      const float r2 = c.r();
      const auto& lines = s.play_next ? kPlayLines : kWalkLines;
      c.ev.say(lines[std::min(static_cast<std::size_t>(std::floor(4 * r2)), std::size_t{3})]);
      if (life::sound_allowed(c.s, c.in)) c.ev.voice("Pop", "whoosh");
      const bool play = s.play_next;
      // Only starts the leaving; home_update carries out the move from the next frame on, and the
      // phase rules rest until it is done.
      s.stepping_out = true;
      s.stepped_out_at = now;
      s.phase = play ? Phase::out_playing : Phase::out_walking;
      s.play_next = false;
      // A walk lasts 45 to 100 and a play outing 150 to 270 for a draw between 0 and 1.
      s.phase_until = now + (play ? 150 + 120 * r : 45 + 55 * r);
      return;
    }
    case 'B':
      if (idle && storm_or_flood(c.in, hi)) return rule_g(s, c);
      if (now > s.phase_until) {
        // Coming back from a walk sets play_next, and coming back from play clears it, so the two
        // kinds of outing alternate. With a surprise choice the home also changes on the way back;
        // a fixed choice gives the same index and set_home_kind does nothing.
        head_home_phase(s, true);
        set_home_kind(h, c, pick_home_kind(h, *hi.saved_choice, c.rng));
      }
      return;
    case 'C':
      if (!s.play_next && idle && hi.character_free && !hi.speaking) {
        // While out playing, play_next serves as the mark that this outing's act was already
        // tried, so it happens once even if may_play refuses.
        s.play_next = true;
        const float r = c.r();
        if (!hi.may_play || hi.may_play()) {
          // Below 0.45 a trip is tried, and if it does not start the same draw falls to the ride.
          // From 0.45 to 0.7 it is the ride directly, above that act_now.
          if (r < 0.45f && hi.start_trip && hi.start_trip()) {
            // off on a trip
          } else if (r < 0.7f) {
            if (hi.start_ride) hi.start_ride();
          } else if (hi.act_now) {
            hi.act_now();
          }
        }
      }
      [[fallthrough]];
    case 'D':
      if (idle && storm_or_flood(c.in, hi)) return rule_g(s, c);
      if (now > s.phase_until) {
        head_home_phase(s, false);
        set_home_kind(h, c, pick_home_kind(h, *hi.saved_choice, c.rng));
      }
      return;
    case 'E': {
      if (!(idle && hi.character_free && !hi.speaking && m.walk_style == 0 && !m.ledge)) return;
      const Vec2 p = home_spot_position(h, c.s, c.in);
      const float dx = p.x - m.x;
      // In a flood only the sideways distance counts, because the water may hold the character off
      // the floor line.
      if ((std::fabs(dx) < 6 && std::fabs(m.y - p.y) < 4) || (std::fabs(dx) < 6 && home_is_flooded(c.in))) {
        arrive(h, c);
      } else if (life::can_hop_here(c, p.y, dx)) {
        put_at(c, p);
        life::update_current_screen(c, false);
      } else {
        // This rule only turns the character towards the spot; it does not move it.
        m.facing = dx < 0 ? -1.0f : 1.0f;
      }
      return;
    }
    default:
      s.phase = Phase::staying_away;
      s.phase_until = now + 75;
      return;
  }
}

}  // namespace

void home_update(std::optional<HomeState>& h, life::Ctx& c, const HomeInputs& hi, float dt) {
  auto& m = c.m();
  const float now = c.clock();
  const auto& screens = life::screens_of(c.in);
  if (m.state == life::st::at_home) m.timer += dt;
  // A home whose display went away is placed again.
  if (h) {
    const float fx = h->position.x + 95, fy = h->position.y + 144;
    if (std::none_of(screens.begin(), screens.end(), [&](const ScreenRect& d) { return floor_on_display(d, fx, fy); })) {
      // Must come before the reset, since the spot is computed from the home.
      if (m.state == life::st::at_home) out_to_spot(h, c);
      h.reset();
    }
  }
  if (!h) place_home(h, c, hi);
  if (!h) return;
  HomeState& s = *h;
  // Something else took the character over in the middle of leaving, so the half-done move is
  // dropped.
  if (s.stepping_out && m.state != life::st::at_home) s.stepping_out = false;

  if (hi.busy) {
    if (m.state == life::st::at_home) out_to_spot(h, c);
    s.stepping_out = false;
    s.phase = Phase::staying_away;
    // Renewed on each busy frame, so the 75 count from the end of the busy time.
    s.phase_until = now + 75;
    return;
  }

  const HomeKind& k = home_kind(s.kind);
  const bool seated = m.state == life::st::at_home && m.timer >= 0.85f && !s.stepping_out;
  const Vec2 seat = home_seat_point(h, c.s, c.in, k.seat_point.x, k.seat_point.y);
  // With usable_bottom 900 and level 100 the surface is at 830. For a seat at 820, a home with a
  // refuge point gives stage 1 (830 < 835), and one without stays at 0 (830 is not below 825).
  uint8_t stage = 0;
  if (home_is_flooded(c.in)) {
    const float surface = display_under_x(c.s, c.in, seat.x).usable_bottom + 30 - c.in.flood_level;
    if (k.refuge_point)
      stage = surface < seat.y + 15 ? 1 : 0;
    else
      stage = surface < seat.y + 5 ? 2 : 0;
  }
  if (stage == 0 && seated && c.in.pointer) {
    const Vec2 near = home_seat_point(h, c.s, c.in, k.seat_point.x, k.seat_point.y - 40);
    // The pointer must come within 150 points of a spot 40 above the seat, and a new wave waits
    // until more than 90 have passed since the last.
    if (std::hypot(c.in.pointer->x - near.x, c.in.pointer->y - near.y) <= 150 && now - s.last_wave_at > 90) {
      s.last_wave_at = now;
      s.activity = 9;
      s.activity_started_at = now;
    }
  }
  if (stage != s.flood_stage) {
    // Stored before the target point is computed below, which reads it. A change while not seated
    // is recorded without a spoken line.
    s.flood_stage = stage;
    if (seated) c.ev.say(kFloodLines[stage]);
  }
  if (seated) {
    if (!hi.weather.empty()) {
      const uint8_t code = weather_kind_code(hi.weather);
      // One line for each new kind of weather. Clear weather resets the mark, so the same kind is
      // announced again when it returns; while not seated the mark is left alone and the line
      // waits.
      if (!s.weather_said || s.weather_said_kind != code) {
        s.weather_said = true;
        s.weather_said_kind = code;
        if (auto line = weather_line_or_general(s.kind, hi.weather)) c.ev.say(std::string(*line));
      }
    } else {
      s.weather_said = false;
    }
  }

  if (m.state == life::st::at_home) {
    const float hf = home_facing(h, c.s, c.in);
    if (s.stepping_out) {
      std::optional<ClimbPoint> climb = k.climb_point;
      // With the floor under water and no ledge held, it leaps straight to the spot instead of
      // using the climb point.
      if (home_is_flooded(c.in) && !m.ledge) climb.reset();
      const Vec2 from = home_target_point(h, c.s, c.in);
      float p = std::min((now - s.stepped_out_at) / 0.85f, 1.0f);
      // A direct climb point has no leap of its own: the character is at the point in the first
      // frame and the glide begins.
      if (climb && climb->direct) p = 1;
      Vec2 to;
      float arc;
      if (!climb) {
        to = home_spot_position(h, c.s, c.in);
        arc = 220;
        m.facing = hf;
      } else {
        const Vec2 e = home_seat_point(h, c.s, c.in, climb->x, climb->y);
        to = {e.x - 75, e.y - 165};
        arc = 48;
        m.facing = -hf;
      }
      const float q = smooth(p);
      // The arc term peaks at a quarter of its value, so 220 lifts the path by 55 points and 48 by
      // 12. The settling move below multiplies by 4 and so peaks at entry_arc itself.
      put_at(c, {from.x + (to.x - from.x) * q, from.y + (to.y - from.y) * q - arc * p * (1 - p)});
      life::update_current_screen(c, false);
      if (p >= 1) {
        put_at(c, to);
        s.stepping_out = false;
        if (!climb) {
          to_motion(m, life::st::idle);
          ++c.s.counters.climbs;
        } else {
          const Vec2 spot = home_spot_position(h, c.s, c.in);
          // The climb down ends in step_home_arrival with kind 0, which makes the character idle
          // and counts the climb.
          life::start_home_glide(m, 0, spot.x, spot.y);
        }
      }
      return;  // a stepping-out frame ends the step
    }
    if (m.timer < 0.85f) {
      const float p = m.timer / 0.85f;
      // It turns to the home's facing for the last fifth of the move, after 0.68 of the 0.85.
      m.facing = p < 0.8f ? -hf : hf;
      const Vec2 f = s.entry_from, t = home_target_point(h, c.s, c.in);
      const float q = smooth(p);
      put_at(c, {f.x + (t.x - f.x) * q, f.y + (t.y - f.y) * q - 4 * s.entry_arc * p * (1 - p)});
    } else {
      // First match wins: a flood, then the lasso, then a running lookout, and last the home's own
      // facing pattern.
      if (s.flood_stage != 0)
        m.facing = hf;
      else if (hi.lasso_facing)
        m.facing = *hi.lasso_facing;
      else if (hi.lookout_running && hi.lookout_facing)
        m.facing = *hi.lookout_facing;
      else
        m.facing = facing_at(s.kind, m.clock, hf);
      const Vec2 t = home_target_point(h, c.s, c.in);
      const float dx = t.x - m.x, dy = t.y - m.y, d = std::hypot(dx, dy);
      // The seated character follows its target by at most 4 points a frame, so a shift of 10
      // takes 4, 4 and 2. Snapping at 4 or less also avoids dividing by a zero distance.
      if (d <= 4)
        put_at(c, t);
      else
        put_at(c, {m.x + dx / d * 4, m.y + dy / d * 4});
    }
  }

  phase_rules(h, c, hi);
  if (!h) return;
  // The timer is rearmed 7 after its time has come, for 18 to 40 later with a draw between 0 and
  // 1, along with a new scene phase.
  if (now > h->scene_timer + 7) {
    h->scene_timer = now + 18 + 22 * c.r();
    h->scene_phase = 10 * c.r();
  }
}

// ---- the home window ----

bool pointer_over_home(const std::optional<HomeState>& h, const life::LifeState& s, const life::LifeInputs& in,
                       std::optional<PointF> pointer) {
  if (!h || !pointer) return false;
  const Vec2 a = home_anchor(h, s, in);
  float x = pointer->x - a.x;
  const float y = pointer->y - a.y;
  // The hit shapes are in unmirrored scene coordinates, so the pointer is mirrored back before the
  // test.
  if (home_mirrored(h, s, in)) x = home_kind(h->kind).scene_size.x - x;
  return hit_test(h->kind, s.m.state == life::st::at_home, x, y);
}

// Gives a value only when it differs from the one last sent or nothing was sent yet; true lets
// clicks pass through. The remembered value is not changed here.
std::optional<bool> passthrough_to_send(uint8_t remembered, bool over) {
  const uint8_t wanted = over ? 0 : 1;
  if (remembered == kNotSent || remembered != wanted) return !over;
  return std::nullopt;
}

std::optional<ScenePoint> adopt_window_position(std::optional<HomeState>& h, const life::LifeState& s,
                                                const life::LifeInputs& in, const WindowReport& r) {
  if (!h || !r.outer_position) return std::nullopt;
  const Vec2 p = *r.outer_position;
  if (!finite(p)) return std::nullopt;
  const HomeKind& k = home_kind(h->kind);
  const Vec2 a = home_anchor(h, s, in);
  // Positions reported shortly after the button is let go still count as part of the drag, until
  // the grace frames run out.
  if (r.dragging)
    h->drag_frames = kDragGraceFrames;
  else if (h->drag_frames > 0)
    --h->drag_frames;
  // During a drag the home follows the window. This undoes home_anchor: window centre and ground
  // line give the stored position, with the centre clamped so that the scene stays on its display.
  if (h->window_placed && !within(p, a, 0.5f) && h->drag_frames > 0) {
    const float w = k.scene_size.x;
    float centre = p.x + w / 2;
    const ScreenRect& d = display_under_x(s, in, centre);
    centre = clamp_safe(centre, d.left + w / 2, std::max(d.left + w / 2, d.right - w / 2));
    const float ground = p.y + k.ground_line;
    h->position = {centre - 95, ground - 144};
    h->window_placed = false;
    h->window_settle_frames = 0;
    const Vec2 moved = home_anchor(h, s, in);
    // If the clamp moved the anchor more than 2 points from the window, it counts as unplaced and
    // is put right, but not while the drag goes on.
    h->window_placed = within(p, moved, 2) || r.dragging;
    return ScenePoint{h->position.x, h->position.y};
  }
  if (h->window_placed && !within(p, a, 2) && h->drag_frames == 0) {
    // Moved by someone else (the window manager): sent back to its place.
    h->window_placed = false;
    return std::nullopt;
  }
  if (!h->window_placed) {
    if (h->window_settle_frames < 255) ++h->window_settle_frames;
    // A window that never comes within 2 points is accepted after more than 20 reports, so the
    // wait has an end.
    h->window_placed = h->window_settle_frames > 20 || within(p, a, 2) || r.dragging;
  }
  return std::nullopt;
}

// ---- the beach window ----

void place_beach(BeachScene& b, life::Ctx& c, const std::optional<ScenePoint>& saved) {
  auto& m = c.m();
  // The point 280, 284 in the beach window is where the feet go. Without a usable saved position
  // the window is laid around the character, and the last line then leaves it where it stood.
  Vec2 s{m.x + 75 - 280, m.y + 165 + 16 - 300};
  if (saved) {
    for (const auto& d : life::screens_of(c.in))
      if (floor_on_display(d, saved->x + 280, saved->y + 284)) {
        s = {saved->x, saved->y};
        break;
      }
  }
  b.position = s;
  b.placed = 0;
  // Forces the click-through state to be sent for the new window.
  b.passthrough = kNotSent;
  b.started_at = c.clock();
  m.ledge.reset();
  put_at(c, {s.x + 280 - 75, s.y + 284 - 165});
}

// The union of four boxes, given as half widths around x 280 and ranges of y. The factor f shifts
// three of them sideways, so its sign mirrors the scene: the third is centred at 215 for f = 1 and
// at 345 for f = -1.
bool pointer_over_beach(const BeachScene& b, float f, std::optional<PointF> pointer) {
  if (!pointer) return false;
  const float x = pointer->x - b.position.x, y = pointer->y - b.position.y;
  return (std::fabs(x - 280) < 215 && 268 <= y && y < 299) ||
         (std::fabs(x - (280 - 15 * f)) < 105 && 159 <= y && y < 284) ||
         (std::fabs(x - (280 - 65 * f)) < 118 && 79 <= y && y < 152) ||
         (std::fabs(x - (280 - 95 * f)) < 8 && 124 <= y && y < 284);
}

std::optional<ScenePoint> adopt_beach_position(BeachScene& b, life::Ctx& c, std::optional<Vec2> outer, bool dragging) {
  if (dragging)
    b.drag_frames = kDragGraceFrames;
  else if (b.drag_frames > 0)
    --b.drag_frames;
  // Only a drag, or the grace frames after it, may move the scene; other reported positions are
  // ignored.
  if (b.placed == 2 || !outer || !finite(*outer) || b.drag_frames == 0) return std::nullopt;
  if (within(*outer, b.position, 0.5f)) return std::nullopt;
  b.position = *outer;
  // The same foot point as in place_beach, 280 - 75 and 284 - 165, so the character travels with
  // the window.
  put_at(c, {b.position.x + 205, b.position.y + 119});
  life::update_current_screen(c, false);
  return ScenePoint{b.position.x, b.position.y};
}

}  // namespace zeppik::homes
