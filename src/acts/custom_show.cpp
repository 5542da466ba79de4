/*
 * Plays a scripted show: a list of steps that move the character, its pet, friend and guests, make
 * sounds and throw particles. custom_show_start picks the script, begin_custom_show resets the
 * shared CustomShowState and takes the stage, and play_show_script is then called once a frame to
 * advance the steps through perform. The pose, tilt and paint functions only read that state, so
 * they show whatever the last frame left there. custom_show_stop ends a show early, while finish
 * winds down one whose steps have run out.
 */
#include "src/acts/custom_show.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "src/base/text.h"
#include "src/companions/companions.h"
#include "src/life/poses.h"
#include "src/shows/samples.h"
#include "src/shows/set_files.h"

namespace zeppik::acts {

namespace {

constexpr float kPi = 3.14159265358979f;
// The act number this show performs under. begin_custom_show sets it and custom_show_stop tests
// for it, so both must use the same one.
constexpr uint8_t kCustomShow = 30;

using shows::StepKind;
namespace st = shows::step;

// Eases in and out between 0 and 1 with no speed at either end: 0.25 gives 0.156, 0.5 gives 0.5.
float smooth(float u) {
  u = std::clamp(u, 0.0f, 1.0f);
  return u * u * (3 - 2 * u);
}
float sign_of(float v) { return v < 0 ? -1.0f : 1.0f; }

// An index past the end falls back to the last display, and null comes back only when there are no
// displays.
const ScreenRect* current_screen(const ShowHost& h) {
  const auto& ds = h.displays();
  if (ds.empty()) return nullptr;
  const std::size_t i = h.current_display();
  return &ds[i < ds.size() ? i : ds.size() - 1];
}

struct Span {
  float left = 0, right = 0;
};

Span display_span(const ScreenRect& d) { return {d.left, d.right}; }
Span show_span(const CustomShowState& s, const ScreenRect& d) {
  if (!s.on_window) return display_span(d);
  // The part of the window that lies on the display. When the two do not overlap, left comes out
  // greater than right, which place_in treats as empty.
  return {std::max(s.window_left, d.left), std::min(s.window_right, d.right)};
}
// A place fraction in a span, kept a margin of at most 25 points inside its ends. An empty span (a window off the
// display) gives its middle, so the show goes on.
float place_in(Span sp, float x) {
  if (!(sp.right > sp.left)) return (sp.left + sp.right) / 2;
  const float v = sp.left + (sp.right - sp.left) * x;
  // Half the width caps the margin so that the clamp bounds cannot cross. A span 30 wide gets a
  // margin of 15 and so a single place, its middle; one from 0 to 1000 allows 25 to 975.
  const float m = std::min((sp.right - sp.left) / 2, 25.0f);
  return std::clamp(v, sp.left + m, sp.right - m);
}
float floor_of(const CustomShowState& s, const ScreenRect& d) { return s.on_window ? s.window_top : d.usable_bottom - 5; }

// The feet y moves towards `target` by at most 1,400 points a second.
void settle(ShowHost& h, float x, float target, float dt) {
  const float y = feet_of(h).y;
  // At 60 frames a second this is about 23 points a frame. x is taken over at once; just the
  // height is slowed, so a floor that changes under the character is reached by a quick slide
  // instead of a jump cut.
  const float lim = 1400 * dt;
  place_feet(h, {x, y + std::clamp(target - y, -lim, lim)});
}

float faint_tilt_of(float t, float s, float facing) { return faint_tilt(t, s, facing); }

GuestCharacter* first_guest(std::vector<GuestCharacter>& gs, uint64_t kind) {
  for (GuestCharacter& g : gs)
    if (g.kind == kind) return &g;
  return nullptr;
}

// The flight of a jump or leap from the feet to (x1, y1) over an apex.
void plan_flight(ShowHost& h, CustomShowState& s, Vec2 from, float x1, float y1, float apex) {
  s.flight_from = from;
  s.flight_to_x = x1;
  s.flight_to_y = y1;
  // Gravity is 1,800 points per second squared and y grows downwards, so rising h points needs an
  // upward speed of the root of 3,600 h. From 800 over an apex at 740 that is about -465.
  s.flight_vy = -std::sqrt(std::max(0.0f, (from.y - apex) * 3600));
  // Time to fall from the apex plus time to rise to it. With feet and landing both 60 below the
  // apex each part takes 0.26 s, 0.52 s in all. The floor of 0.2 s also keeps later divisions by
  // flight_time away from zero.
  s.flight_time = std::max(0.2f, std::sqrt(std::max(0.0f, (y1 - apex) * 2 / 1800)) + std::fabs(s.flight_vy) / 1800);
  if (std::fabs(x1 - from.x) > 1) h.set_facing(sign_of(x1 - from.x));
}

// x runs evenly with the fraction p, while y follows gravity over the seconds t, 900 being half of
// 1,800. The caller must pass p as t over flight_time.
Vec2 flight_point(const CustomShowState& s, float t, float p) {
  return {s.flight_from.x + (s.flight_to_x - s.flight_from.x) * p, s.flight_from.y + s.flight_vy * t + 900 * t * t};
}

// The first frame of a jump: the landing point, or false when there is nowhere to jump to.
bool start_jump(SetHost& h, CustomShowState& s, const st::Jump& j, const ScreenRect& d, Vec2 feet) {
  float x1 = 0, y1 = 0;
  s.flight_to_window = false;
  if (j.target != st::Jump::Target::Floor) {
    if (!h.desktop_life_on()) return false;
    const WindowInfo* found = nullptr;
    for (const WindowInfo& w : h.windows()) {
      // A window qualifies when it is wide enough to stand on and its top edge leaves 220 points
      // of room above and lies at least 65 above the usable bottom. The first match in the host's
      // order wins, not the nearest.
      if (w.width < 140 || w.y < d.usable_top + 220 || w.y > d.usable_bottom - 65) continue;
      if (!(w.x < d.right && w.x + w.width > d.left)) continue;
      // Just the owner name is lower-cased here, so the script's app text has to be lower case
      // already to match.
      if (j.target == st::Jump::Target::App && base::to_lower(w.owner_name).find(j.app) == std::string::npos) continue;
      found = &w;
      break;
    }
    if (!found) return false;
    x1 = std::clamp(found->x + found->width / 2, found->x + 40, std::max(found->x + 40, found->x + found->width - 40));
    // The window's middle may lie off the display, so it is pulled 40 points inside. A window from
    // -100 to 100 on a display from 0 to 1000 has its middle at 0 and is landed on at 40. The max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    x1 = std::clamp(x1, d.left + 40, std::max(d.left + 40, d.right - 40));
    y1 = found->y;
    s.flight_to_window = true;
    // The window is noted in the target fields for now; perform copies them to the window fields
    // on landing.
    s.target_pid = found->owner_pid;
    s.target_left = found->x;
    s.target_right = found->x + found->width;
    s.target_top = found->y;
  } else {
    x1 = std::clamp(feet.x + h.facing() * 80, d.left + 25, std::max(d.left + 25, d.right - 25));
    y1 = d.usable_bottom - 5;
  }
  // The apex is 60 points above the higher of take-off and landing; the smaller y is the higher
  // one.
  plan_flight(h, s, feet, x1, y1, std::min(feet.y, y1) - 60);
  // In the air the character belongs to no window, so play_show_script stops carrying it along.
  s.on_window = false;
  return true;
}

void friend_action(SetHost& h, CustomShowState& s, const shows::GuestAction& a, const ScreenRect& d) {
  using K = shows::GuestAction::Kind;
  auto& c = h.companions();
  const float now = h.now();
  // These actions need a friend on stage, so a missing one is called in first. Say and Free do not
  // bring one and are ignored without a friend.
  if (!c.friend_max && (a.kind == K::Come || a.kind == K::ComeTo || a.kind == K::Go || a.kind == K::Stay ||
                        a.kind == K::Hop || a.kind == K::Gesture)) {
    // Remembered so that free_companions sends away a friend the show brought, but lets one who
    // was already there stay.
    s.brought_friend = true;
    h.friend_arrives();
    if (!c.friend_max) return;
  }
  if (a.kind == K::Leave) {
    h.friend_leaves();
    return;
  }
  if (!c.friend_max) return;
  companions::FriendState& f = *c.friend_max;
  switch (a.kind) {
    case K::Come:
    case K::ComeTo:
    case K::Stay: f.script_mode = 0; break;
    case K::Go:
      f.script_mode = 1;
      f.script_value = place_in(display_span(d), a.x);
      break;
    case K::Hop:
      f.script_mode = 2;
      f.script_start = now;
      break;
    case K::Gesture:
      f.script_mode = 3;
      f.script_gesture = static_cast<uint8_t>(a.gesture);
      f.script_start = now;
      f.script_seconds = a.seconds;
      break;
    case K::Say:
      f.line = a.text;
      f.line_until = now + 3;
      break;
    case K::Free:
      f.script_mode = companions::kFriendUnscripted;
      f.script_start = now;
      break;
    default: break;
  }
}

void guest_action(SetHost& h, const st::Guest& gs, const ScreenRect& d) {
  using K = shows::GuestAction::Kind;
  auto& list = h.guests();
  const auto& a = gs.action;
  const float now = h.now();
  if (a.kind == K::ComeTo || a.kind == K::Go) {
    const float target = place_in(display_span(d), a.x);
    // A guest of this kind already on stage is redirected; a second one is not added.
    if (GuestCharacter* g = first_guest(list, gs.guest)) {
      g->action = 1;
      g->target_or_since = target;
      return;
    }
    GuestCharacter g;
    g.kind = gs.guest;
    // A new guest enters from the nearer side, 60 points outside the edge, with its box a further
    // 75 to the left. On a display from 0 to 1000 a target of 300 brings it in from the left at x
    // -135, facing right.
    const bool from_left = target - d.left < d.right - target;
    g.x = (from_left ? d.left - 60 : d.right + 60) - 75;
    g.y = d.usable_bottom - 170;
    g.facing = from_left ? 1.0f : -1.0f;
    g.action = 1;
    g.target_or_since = target;
    list.push_back(std::move(g));
    return;
  }
  if (a.kind == K::Leave) {
    guests_leave(list, d, gs.guest);
    return;
  }
  GuestCharacter* g = first_guest(list, gs.guest);
  if (!g) return;
  switch (a.kind) {
    case K::Hop:
      g->action = 2;
      // target_or_since holds a start time for hops and gestures, but a place to walk to for
      // action 1, so it must be set together with action.
      g->target_or_since = now;
      break;
    case K::Gesture:
      g->action = a.gesture == shows::Gesture::Faint ? 4 : 3;
      g->gesture = static_cast<uint8_t>(a.gesture);
      g->target_or_since = now;
      g->duration = a.seconds;
      break;
    case K::Say:
      g->speech = a.text;
      g->speech_until = now + 3.2f;
      break;
    default: g->action = 0; break;
  }
}

void pet_action(SetHost& h, const st::Pet& p, const ScreenRect& d, float feet_x) {
  // Drawn before the checks, so the number of draws per step does not depend on whether there is a
  // pet or which mode is asked for.
  const float r = draw(h);
  auto& c = h.companions();
  if (!c.pet) return;
  companions::PetState& pet = *c.pet;
  const float now = h.now();
  switch (p.mode) {
    case 2:
      pet.scripted_mode = 2;
      pet.scripted_value = now;
      break;
    case 3: {
      static constexpr uint8_t dog[6] = {0, 1, 2, 3, 4, 5}, cat[6] = {6, 7, 8, 9, 0, 2};
      // The cap at 5 keeps a draw of 1 inside the tables. A draw of 0.5 gives index 3: trick 9 for
      // a pet of kind 1, trick 3 for the others.
      const int i = std::min(static_cast<int>(r * 6), 5);
      const uint8_t trick = pet.kind == 1 ? cat[i] : dog[i];
      companions::start_pet_trick(pet, trick, now, pet.box_x + 65 <= feet_x ? 1.0f : -1.0f);
      break;
    }
    case 1:
      pet.scripted_mode = 1;
      pet.scripted_value = place_in(display_span(d), p.x);
      break;
    default:
      pet.scripted_mode = p.mode;
      pet.scripted_value = 0;
      break;
  }
}

void effect_step(SetHost& h, CustomShowState& s, const st::Effect& e, const ScreenRect& d, float floor, float feet_x) {
  // With a place given, the effect starts there, just above the floor; without one it starts at
  // the character, 90 points up.
  const float x = e.x ? place_in(show_span(s, d), *e.x) : feet_x;
  const float y = e.x ? floor - 20 : floor - 90;
  auto& ps = s.particles;
  uint64_t& rng = h.rng();
  const float now = h.now();
  const Color32 gold = Color32::rgb(255, 205, 60);
  switch (e.effect) {
    case 0: spawn_confetti(ps, rng, now, 60, x, y - 40); break;
    case 1: spawn_particle_burst(ps, rng, now, 30, 3, gold, x, y, 100, 300, 80, 1.0f); break;
    case 2: spawn_particle_burst(ps, rng, now, 25, 0, Color32::rgb(255, 255, 255), x, y, 30, 160, 20, 1.8f); break;
    case 3: spawn_particle_burst(ps, rng, now, 18, 2, Color32::rgb(255, 255, 255), x, y + 80, 40, 140, 30, 0.9f); break;
    default: spawn_particle_burst(ps, rng, now, 8, 5, gold, x, y, 40, 120, 80, 2.0f); break;
  }
}

// Performs the current step; true when it ended.
bool perform(SetHost& h, CustomShowState& s, const shows::ShowStep& step, const ScreenRect& d, float dt, bool first) {
  const float floor = floor_of(s, d);
  const Vec2 feet = feet_of(h);
  const float t = s.step_time;
  switch (step.kind()) {
    case StepKind::Move: {
      const auto& m = *step.get<st::Move>();
      const float target = place_in(show_span(s, d), m.x);
      // Facing is judged from where the step began, not from the current place, so it cannot
      // flicker near the target.
      if (std::fabs(target - s.step_start_x) > 0.5f) h.set_facing(sign_of(target - s.step_start_x));
      float x = feet.x;
      bool arrived = false;
      float speed = 0;
      if (m.mode == 2) {
        // Mode 2 takes a fixed time whatever the distance; zero seconds puts the character at the
        // target at once.
        const float p = m.seconds > 0 ? std::min(t / m.seconds, 1.0f) : 1.0f;
        x = s.step_start_x + (target - s.step_start_x) * smooth(p);
        speed = m.seconds > 0 ? std::fabs(target - s.step_start_x) / m.seconds : 0;
        arrived = p >= 1;
      } else {
        speed = m.mode == 1 ? 230.0f : 90.0f;
        const float rem = target - feet.x;
        // Capped by the remaining distance, so the character lands on the target and does not
        // swing past it. Running at 230 covers about 3.8 points in a sixtieth of a second.
        const float stepx = std::min(speed * dt, std::fabs(rem));
        x = feet.x + sign_of(rem) * stepx;
        arrived = std::fabs(target - x) < 0.5f;
      }
      h.set_running(m.mode == 1);
      settle(h, x, floor, dt);
      s.moving = !arrived;
      s.speed = speed;
      if (arrived) return true;
      // Leg speed follows ground speed within limits: walking at 90 advances the phase by about
      // 7.8 a second, running at 230 by about 19.8.
      h.set_walk_phase(h.walk_phase() + dt * std::clamp(speed / 65, 0.3f, 5.0f) * 5.6f);
      return false;
    }
    case StepKind::Hop: {
      const auto& hp = *step.get<st::Hop>();
      const float p = hp.seconds > 0 ? std::min(t / hp.seconds, 1.0f) : 1.0f;
      // A parabola that is zero at both ends and reaches the full height halfway: a hop of 40
      // stands 30 up at a quarter of the time and 40 at half.
      place_feet(h, {feet.x, floor - 4 * hp.height * p * (1 - p)});
      return p >= 1;
    }
    case StepKind::Gesture: {
      const auto& g = *step.get<st::Gesture>();
      // A fainting body sinks as it tips over, 62 points at a quarter turn and 31 at half of that.
      // custom_show_tilt uses the same step time and length, which keeps turn and sink together.
      const float sink =
          g.gesture == shows::Gesture::Faint ? std::fabs(faint_tilt_of(t, g.seconds, h.facing())) / (kPi / 2) * 62 : 0;
      settle(h, feet.x, floor + sink, dt);
      return t >= g.seconds;
    }
    case StepKind::Wait: {
      settle(h, feet.x, floor, dt);
      return t >= step.get<st::Wait>()->seconds;
    }
    case StepKind::Face: h.set_facing(step.get<st::Face>()->direction == 0 ? -1.0f : 1.0f); return true;
    case StepKind::Say: h.say_line(step.get<st::Say>()->text); return true;
    case StepKind::Sfx: h.play_effect(step.get<st::Sfx>()->sound, 1.0f); return true;
    case StepKind::Music: {
      const uint8_t cue = step.get<st::Music>()->cue;
      if (cue == 255 && !s.music) return true;
      sound::PlayerSlot next;
      // next stays empty for cue 255 or when sound may not play. The old music is stopped either
      // way, so a new cue replaces it even in silence.
      if (cue != 255 && h.sound_may_play()) next = h.start_act_sound(static_cast<sound::ActSound>(cue), 0.6f);
      sound::stop_player(s.music);
      s.music = std::move(next);
      return true;
    }
    case StepKind::Pet: pet_action(h, *step.get<st::Pet>(), d, feet.x); return true;
    case StepKind::Hold: {
      const auto& hd = *step.get<st::Hold>();
      s.held_prop_index = hd.prop;
      s.held_tint = hd.prop < 0 ? std::array<uint8_t, 4>{0, 0, 0, 0} : hd.tint;
      return true;
    }
    case StepKind::Jump: {
      // The flight is planned on the first frame alone. With nowhere to jump to, the step ends at
      // once and the character stays where it stood.
      if (first && !start_jump(h, s, *step.get<st::Jump>(), d, feet)) return true;
      const float p = std::min(t / s.flight_time, 1.0f);
      // The end point is set outright, because the last frame seldom falls exactly on flight_time
      // and the curve would miss the landing.
      const Vec2 at = p >= 1 ? Vec2{s.flight_to_x, s.flight_to_y} : flight_point(s, t, p);
      place_feet(h, at);
      if (p < 1) return false;
      s.on_window = s.flight_to_window;
      if (s.on_window) {
        s.window_pid = s.target_pid;
        s.window_left = s.target_left;
        s.window_right = s.target_right;
        s.window_top = s.target_top;
      }
      return true;
    }
    case StepKind::Leap: {
      const auto& lp = *step.get<st::Leap>();
      if (first) {
        const float x1 = lp.x ? place_in(show_span(s, d), *lp.x) : feet.x;
        plan_flight(h, s, feet, x1, floor, std::min(feet.y, floor) - lp.height);
      }
      const float p = std::min(t / s.flight_time, 1.0f);
      if (p < 1) {
        place_feet(h, flight_point(s, t, p));
        return false;
      }
      // Lands on the floor as it is now, not as planned, since the window underneath may have
      // moved during the leap.
      place_feet(h, {s.flight_to_x, floor});
      return true;
    }
    case StepKind::Friend: friend_action(h, s, step.get<st::Friend>()->action, d); return true;
    case StepKind::Guest: guest_action(h, *step.get<st::Guest>(), d); return true;
    case StepKind::Effect: effect_step(h, s, *step.get<st::Effect>(), d, floor, feet.x); return true;
  }
  return true;
}

void free_companions(SetHost& h, CustomShowState& s) {
  auto& c = h.companions();
  if (c.pet) c.pet->scripted_mode = -1;
  if (const ScreenRect* d = current_screen(h)) guests_leave(h.guests(), *d);
  // Has to be read before the state is reset or the flag cleared, or a friend the show brought
  // would stay.
  if (s.brought_friend) {
    h.friend_leaves();
  } else if (c.friend_max) {
    c.friend_max->script_mode = companions::kFriendUnscripted;
    c.friend_max->script_start = h.now();
  }
}

void finish(SetHost& h, CustomShowState& s) {
  // play_show_script calls this again on each frame after the last step, so the finishing time is
  // kept from the first call.
  if (!s.finished) {
    s.finished = true;
    s.finished_at = h.now();
  }
  free_companions(h, s);
  s.brought_friend = false;
  h.set_motion(motion::idle);
  h.update_current_screen();
  // Closes a small gap to the ground at no more than 700 points a second: a gap of 50 shrinks by
  // about 11.7 in a sixtieth of a second. Gaps over 80 are left alone here.
  const float d = h.ground_y() - h.box().y;
  if (d >= 0.5f && d <= 80) {
    const float frame = h.last_frame_time() > 0 ? h.last_frame_time() : 1.0f / 60;
    h.place_box({h.box().x, h.box().y + std::min(d, 700 * frame)});
  }
}

// Steps that must begin on a fresh frame, not in the frame in which the step before them ended.
bool starts_next_frame(StepKind k) {
  return k == StepKind::Move || k == StepKind::Hop || k == StepKind::Gesture || k == StepKind::Wait;
}

}  // namespace

bool begin_custom_show(SetHost& h, CustomShowState& s, shows::ShowScript show) {
  // The refusals come before the first change, so a show that may not start leaves the host and
  // the state untouched.
  if (s.active || !show_may_start(h)) return false;
  const ScreenRect* d = current_screen(h);
  if (!d) return false;
  h.stop_current_act();
  h.release_lifted_window();
  h.set_running(false);
  h.clear_window_ledge();
  const float x = h.box().x;
  h.place_box({x, d->usable_bottom - 170});
  // Stops leftover music and resets the state, so it has to come before the new show's fields are
  // filled in.
  drop_custom_show(s);
  // The set's music cues are rendered off the interface thread unless already there.
  sound::ActSoundRequests music;
  for (const shows::ShowStep& step : show.steps)
    if (const auto* m = step.get<st::Music>(); m && m->cue != 255) {
      const auto cue = static_cast<sound::ActSound>(m->cue);
      // Each cue is asked for once: cues 3, 5, 3 make two requests.
      if (std::none_of(music.begin(), music.end(), [&](const auto& r) { return r.first == cue; }))
        music.push_back({cue, 30.0f});
    }
  if (!music.empty()) h.prepare_act_sounds(std::move(music));
  s.active = true;
  s.show = std::move(show);
  s.step_start_x = feet_of(h).x;
  h.set_motion(motion::performing, kCustomShow);
  return true;
}

bool custom_show_start(SetHost& h, CustomShowState& s, CustomShowRequest req) {
  if (!req.enabled) return false;
  std::string request;
  // The chat text is taken and emptied here, so one request cannot pick a set again on a later
  // start, even if this one fails.
  if (req.last_chat_text) request = std::exchange(*req.last_chat_text, std::string{});
  std::optional<shows::ShowScript> sample;
  const auto& samples = shows::sample_scenes();
  if (const auto i = shows::pick_named_sample(request, samples)) {
    auto parsed = shows::parse_show_script(samples[*i].text);
    if (parsed) sample = std::move(*parsed);
  }
  std::optional<shows::ShowScript> show;
  const bool from_pending = req.pending_set && req.pending_set->has_value();
  // A pending set comes first, then a sample named in the chat, then the user's folder, and last
  // the first sample. A pending set therefore plays even when the chat names a sample. It is
  // copied, so it survives a refused start.
  if (from_pending) {
    show = **req.pending_set;
  } else if (sample) {
    show = std::move(sample);
  } else if (req.sets_folder) {
    auto sets = shows::load_user_sets(*req.sets_folder);
    if (!sets.empty()) {
      // With no set named in the request, the first one in the folder is played.
      const auto k = shows::pick_named_set(request, sets);
      show = std::move(sets[k ? *k : 0]);
    }
  }
  if (!show) {
    auto parsed = shows::parse_show_script(samples.front().text);
    if (!parsed) return false;
    show = std::move(*parsed);
  }
  const bool began = begin_custom_show(h, s, std::move(*show));
  // The set the editor handed over is the user's until its show has really begun.
  if (began && from_pending) req.pending_set->reset();
  return began;
}

void play_show_script(SetHost& h, CustomShowState& s, float dt) {
  update_particles(s.particles, h.now(), dt);
  const ScreenRect* dp = current_screen(h);
  if (!dp) return;  // no display known: nothing to do this frame
  const ScreenRect& d = *dp;
  auto& steps = s.show.steps;
  // The window the character stands on carries it along; a closed or far-moved window lets it go.
  if (s.on_window) {
    const WindowInfo* best = nullptr;
    float best_d = std::numeric_limits<float>::infinity();
    for (const WindowInfo& w : h.windows()) {
      if (w.owner_pid != s.window_pid) continue;
      // A process may own several windows, so the one nearest to the last known corner is taken as
      // the same window. From (100, 300) to (130, 310) is a distance of 40, and the box is carried
      // 30 to the right. Height is left to settle.
      const float dd = std::fabs(w.x - s.window_left) + std::fabs(w.y - s.window_top);
      if (dd < best_d) {
        best_d = dd;
        best = &w;
      }
    }
    if (!best || best_d >= 700) {
      // From here floor_of gives the ground, so the next step that settles slides the feet down to
      // it.
      s.on_window = false;
    } else {
      const bool jumping = s.step_index < steps.size() && steps[s.step_index].kind() == StepKind::Jump;
      if (!jumping) h.place_box({h.box().x + (best->x - s.window_left), h.box().y});
      s.window_left = best->x;
      s.window_right = best->x + best->width;
      s.window_top = best->y;
    }
  }
  // A script that ends on a window gets a jump to the floor added, because finish is held back
  // while the character stands on one.
  if (s.step_index >= steps.size() && s.on_window)
    steps.push_back(shows::ShowStep{st::Jump{st::Jump::Target::Floor, {}}});
  // Steps that end at once run on in the same frame, up to the limit per frame.
  for (std::size_t n = 0; n < kMaxStepsPerFrame && s.step_index < steps.size(); ++n) {
    bool first = false;
    // The first frame of a step counts as time zero and adds no dt. With frames of 0.04 s, a wait
    // of 0.1 s sees 0, 0.04, 0.08 and 0.12, and ends on the fourth.
    if (!s.step_started) {
      s.step_started = true;
      s.step_start_x = feet_of(h).x;
      s.moving = false;
      s.step_time = 0;
      first = true;
    } else {
      s.step_time += dt;
    }
    if (!perform(h, s, steps[s.step_index], d, dt, first)) break;
    h.set_running(false);
    ++s.step_index;
    s.step_started = false;
    s.moving = false;
    // After Face and Say a Wait starts in the next frame, while a Jump would start in this one.
    if (s.step_index < steps.size() && starts_next_frame(steps[s.step_index].kind())) break;
  }
  if (s.step_index >= steps.size() && !s.on_window) finish(h, s);
}

void drop_custom_show(CustomShowState& s) {
  // The player is stopped first, because the assignment below overwrites the slot that refers to
  // it.
  sound::stop_player(s.music);
  s = CustomShowState{};
}

void custom_show_stop(SetHost& h, CustomShowState& s) {
  // Needs brought_friend, so it runs before the state is dropped.
  free_companions(h, s);
  drop_custom_show(s);
  // If something else has taken over the character's motion, it is left as it is.
  if (performs(h, kCustomShow)) h.set_motion(motion::falling);
}

figure::Pose custom_show_pose(const CustomShowState& s, float walk_phase) {
  if (!s.active || s.step_index >= s.show.steps.size()) return figure::neutral_pose;
  const shows::ShowStep& step = s.show.steps[s.step_index];
  switch (step.kind()) {
    case StepKind::Move:
      // moving is cleared on arrival and between steps, so the legs come to rest then.
      if (!s.moving) return figure::neutral_pose;
      return life::locomotion_pose(step.get<st::Move>()->mode == 1 ? 2 : 0, walk_phase, 0);
    case StepKind::Hop:
    case StepKind::Jump:
    case StepKind::Leap: {
      figure::Pose p = figure::make_pose(105, 0, 0, 0, 2.0f, 1.0f, 1.6f, 0.7f, 1.4f, 2.6f, 0.3f, 2.3f, 0.3f);
      return p;
    }
    case StepKind::Gesture:
      return life::gesture_pose(static_cast<uint8_t>(step.get<st::Gesture>()->gesture), s.step_time);
    default: return figure::neutral_pose;
  }
}

float custom_show_tilt(const CustomShowState& s, float facing) {
  if (!s.active || s.step_index >= s.show.steps.size()) return 0;
  const shows::ShowStep& step = s.show.steps[s.step_index];
  if (const auto* g = step.get<st::Gesture>(); g && g->gesture == shows::Gesture::Faint)
    return faint_tilt(s.step_time, g->seconds, facing);
  if (const auto* hp = step.get<st::Hop>(); hp && hp->flip) {
    // A flip is one full eased turn over the hop, against the sign of facing: halfway through,
    // facing right, the tilt is minus pi. A hop of zero seconds counts as complete.
    const float u = hp->seconds > 0 ? std::clamp(s.step_time / hp->seconds, 0.0f, 1.0f) : 1.0f;
    return smooth(u) * sign_of(facing) * (-2 * kPi);
  }
  return 0;
}

bool custom_show_has_stage(const CustomShowState& s) {
  if (!s.active) return false;
  if (!s.show.props.empty() || s.show.backdrop != 255) return true;
  // Looks through the whole script, not just the current step, so the stage is there before the
  // first effect is due.
  return std::any_of(s.show.steps.begin(), s.show.steps.end(),
                     [](const shows::ShowStep& st) { return st.kind() == StepKind::Effect; });
}

void paint_custom_show(const StagePainter& sp, const ScreenRect& d, const CustomShowState& s, float now) {
  Painter& p = sp.painter;
  const float L = d.left, R = d.right, UT = d.usable_top, B = d.bottom, F = d.usable_bottom - 5;
  // The curtains' top edge is at most 330 points above the floor line, or lower on a short
  // display.
  const float T = F - std::min(F - UT, 330.0f);
  static const Color32 backdrops[4] = {Color32::rgba_premultiplied(6, 6, 20, 95), Color32::rgba_premultiplied(55, 41, 32, 55),
                                       Color32::rgba_premultiplied(65, 28, 13, 65), Color32::rgba_premultiplied(35, 0, 50, 75)};
  // The backdrop goes down first, then particles, then props over both. Values of 4 and above, 255
  // among them, draw no backdrop.
  if (s.show.backdrop < 4) p.rect_filled(sp.local({L, UT}), sp.local({R, B}), 0, backdrops[s.show.backdrop]);
  paint_particles(s.particles, sp, now);
  const Color32 cloth = Color32::rgb(170, 30, 50), folds = Color32::rgb(120, 20, 38);
  for (const shows::ShowProp& prop : s.show.props) {
    // A plain fraction of the display's width without place_in's margin, so a prop at 0 is centred
    // on the left edge.
    const float X = L + (R - L) * prop.x;
    if (prop.kind == 0) {
      p.rect_filled(sp.local({X - 36, F - 38}), sp.local({X + 36, F}), 3, Color32::rgb(140, 95, 55));
      p.rect_filled(sp.local({X - 40, F - 44}), sp.local({X + 40, F - 38}), 3, Color32::rgb(176, 124, 74));
      stroke_polyline(sp, {{X - 22, F - 30}, {X + 22, F - 30}}, Color32::rgb(110, 72, 40), 2);
    } else if (prop.kind == 1) {
      // Curtains hang at both edges whatever the prop's x is. side mirrors the shape: on a display
      // from 0 to 1000 the cloth reaches 110 on the left and 890 on the right.
      for (float side : {1.0f, -1.0f}) {
        const float E = side > 0 ? L : R;
        fill_polygon(sp, {{E, T}, {E + side * 110, T + 14}, {E + side * 88, F}, {E, F}}, cloth);
        for (float k : {27.0f, 54.0f, 81.0f})
          stroke_polyline(sp, {{E + side * k, T + 10}, {E + side * (k - 5), F}}, folds, 2);
      }
    } else {
      fill_polygon(sp, {{X - 6, UT}, {X + 6, UT}, {X + 90, F}, {X - 90, F}}, Color32::rgba_premultiplied(46, 44, 34, 46));
      p.ellipse(sp.local({X, F}), {90, 9}, 0, Color32::rgba_premultiplied(70, 67, 52, 70), {});
    }
  }
}

}  // namespace zeppik::acts
