/*
 * Keeps the character on top of other programs' windows: picks a window, hops up, follows it as it
 * moves, and handles being shaken off, knocked off or left without it. Two pieces of state go
 * together: c.s.perch remembers which window and its last seen frame, and m.ledge is the line to
 * stand on. place_on_window_top sets both; follow_perch_window then looks for the perch in the
 * window list and eases the ledge along. Losing a perch may leave a memory in climb_back or
 * left_window, which perch_memories later turns into a way back.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "src/base/text.h"
#include "src/life/life.h"

namespace zeppik::life {

namespace {
std::string with_name(const char* pattern, const std::string& name) { return base::with_window_name(pattern, name); }

// Asks for 135 points of room above the window. The display is the first one whose width holds the
// window's centre; without one the display's top counts as 0.
bool top_clear_of_display(const WindowInfo& w, const std::vector<ScreenRect>& screens) {
  const float cx = w.x + w.width / 2;
  for (const auto& s : screens)
    if (cx >= s.left && cx < s.right) return w.y - s.top >= 135;
  return w.y >= 135;
}

float frame_distance(const WindowInfo& w, const PerchState& p) {
  return std::fabs(w.x - p.fx) + std::fabs(w.y - p.fy) + std::fabs(w.width - p.fw) + std::fabs(w.height - p.fh);
}

void drop_perch_and_ledge(Ctx& c) {
  clear_perch(c.s);
  c.m().ledge.reset();
}
}  // namespace

bool nearly_full_screen(const WindowInfo& w, const std::vector<ScreenRect>& screens) {
  for (const auto& s : screens)
    if (w.width >= (s.right - s.left) - 20 && w.height >= (s.usable_bottom - s.top) - 60) return true;
  return false;
}

// The looser test, used when one perch is swapped for another: a nearly full-screen window passes
// here but not in meets_perch_criteria, which pick_perch_window uses.
bool meets_switch_criteria(const WindowInfo& w, const std::vector<ScreenRect>& screens) {
  return w.width >= 260 && w.height >= 160 && top_clear_of_display(w, screens);
}

bool meets_perch_criteria(const WindowInfo& w, const std::vector<ScreenRect>& screens) {
  return meets_switch_criteria(w, screens) && !nearly_full_screen(w, screens);
}

std::optional<WindowInfo> pick_perch_window(const LifeInputs& in) {
  const auto& screens = screens_of(in);
  for (const auto& w : in.windows)
    if (meets_perch_criteria(w, screens)) return w;
  return std::nullopt;
}

// y is the figure's top, growing downward, and the feet are 165 below. Only a sinking of 1 to 51
// is put right: with the ledge at 400 the line is 235, so y = 250 becomes 235, while 300 is left
// alone.
void keep_on_ledge(CharacterMotion& m) {
  if (!m.ledge) return;
  const float line = m.ledge->top - 165;
  const float d = m.y - line;
  if (d > 1 && d < 51) set_point_checked(m, m.x, line);
}

void clear_perch(LifeState& s) {
  s.perch.reset();
}

namespace {
void set_perch(LifeState& s, PerchState p) {
  s.perch = std::move(p);
}

// Aims for cx but keeps the landing 60 inside both ends of the top. On a window from 200 to 700,
// cx = 900 lands at centre 640, so x = 565. The max keeps the bounds in order on a window narrower
// than 120, where std::clamp would be undefined.
void hop_to_window_edge(Ctx& c, const WindowInfo& w, float cx) {
  auto& m = c.m();
  const float lo = w.x + 60;
  const float hi = std::max(lo, w.x + w.width - 60);
  m.ledge = Ledge{w.x, w.x + w.width, w.y};
  const float centre = std::clamp(cx, lo, hi);
  start_hop_to(c, centre - 75, w.y - 165);
}
}  // namespace

bool start_window_perch(Ctx& c) {
  auto& m = c.m();
  if (c.in.meeting_a || c.in.meeting_b || !c.in.settings.reminder_visits || c.in.hidden) return false;
  if (c.in.settings.motion == MotionSetting::calm ||
      (c.in.settings.motion == MotionSetting::follow && c.in.reduce_motion))
    return false;
  const auto w = pick_perch_window(c.in);
  if (!w) return false;
  if (c.s.perch && c.s.perch->pid == w->owner_pid) return true;
  if (m.state == st::at_desk) {
    c.ev.request(RequestKind::leave_desk);
  } else if (m.state == st::at_home) {
    c.ev.request(RequestKind::leave_home);
  } else if (m.state == st::idle) {
    if (c.s.dragging || c.in.window_act_running || c.in.hop_route || c.in.driving_session ||
        c.in.anything_running)
      return false;
  } else if (!in_activity(m, lounge)) {
    return false;
  }
  const bool first = !c.s.perched_ever;
  c.s.perched_ever = true;
  // With life enabled the window is recorded as a perch and followed from then on. Otherwise
  // hop_onto_window sets a ledge only, and follow_perch_window, finding no perch, returns at once.
  if (life_enabled(c.s, c.in)) {
    c.s.no_perch_check_until = c.clock() + 4;
    place_on_window_top(c, *w, first);
  } else {
    hop_onto_window(c, *w, m.x + 75);
  }
  return true;
}

bool hop_to_new_perch(Ctx& c) {
  const auto w = pick_perch_window(c.in);
  if (!w) return false;
  hop_onto_window(c, *w, w->x + w->width - 70);
  return true;
}

void hop_onto_window(Ctx& c, const WindowInfo& w, float cx) {
  auto& m = c.m();
  clear_perch(c.s);
  // Read before stop_current_act, which may end the activity asked about.
  const bool lounging = in_activity(m, lounge);
  stop_current_act(c);
  m.walk_style = 0;
  m.run = false;
  if (lounging) c.ev.request(RequestKind::give_up_beach);
  hop_to_window_edge(c, w, cx);
  c.ev.effect("whoosh", 0.22f);
}

void place_on_window_top(Ctx& c, const WindowInfo& w, bool first) {
  auto& m = c.m();
  keep_on_ledge(m);
  m.pending_think.reset();
  m.walk_style = 0;
  c.s.chase_game = false;
  if (m.state == st::activity) {
    if (m.kind == lounge) c.ev.request(RequestKind::give_up_beach);
    wind_down_activity(m);
  }
  m.run = false;
  hop_to_window_edge(c, w, m.x + 75);
  PerchState p;
  p.app_name = w.owner_name;
  p.fx = w.x;
  p.fy = w.y;
  p.fw = w.width;
  p.fh = w.height;
  p.pid = w.owner_pid;
  p.window_id = w.window_id;
  p.since = c.clock();
  set_perch(c.s, std::move(p));
  c.s.no_new_window_hop_until = c.clock() + 20;
  c.ev.effect("whoosh", 0.22f);
  c.s.next_offer_at = std::max(c.s.next_offer_at, c.clock() + 25);
  if (first) {
    static const std::array<const char*, 3> lines = {"Ooh, a new {} window! Hop!", "{}! My new perch!",
                                                     "Look, {}! Up I go!"};
    c.ev.say(with_name(c.pick(lines), w.owner_name));
  } else {
    static const std::array<const char*, 2> lines = {"Jumping ship! Onto {}!", "Over to {}!"};
    c.ev.say(with_name(c.pick(lines), w.owner_name));
  }
  m.smile_until = c.clock() + 1.5f;
}

namespace {
// Distance is sideways only, from the character's centre to the window's, at most 650; on a tie
// the window earlier in the list wins. Without top_within the height is not compared and perch_top
// is unused.
std::optional<WindowInfo> nearest_other_window(Ctx& c, int32_t pid, std::optional<float> top_within,
                                               float perch_top) {
  const auto& screens = screens_of(c.in);
  const float cx = c.m().x + 75;
  std::optional<WindowInfo> best;
  float best_d = std::numeric_limits<float>::infinity();
  for (const auto& w : c.in.windows) {
    if (w.owner_pid == pid || !meets_switch_criteria(w, screens)) continue;
    const float d = std::fabs(w.x + w.width / 2 - cx);
    if (d > 650) continue;
    if (top_within && std::fabs(w.y - perch_top) > *top_within) continue;
    if (d < best_d) {
      best_d = d;
      best = w;
    }
  }
  return best;
}
}  // namespace

void switch_perch_window(Ctx& c) {
  if (!c.s.perch) return;
  auto& m = c.m();
  const PerchState p = *c.s.perch;
  c.s.left_window = LeftWindowMemory{p.app_name, p.pid, c.clock() + 8};
  c.s.no_perch_check_until = std::max(c.s.no_perch_check_until, c.clock() + 12);
  const auto w = nearest_other_window(c, p.pid, std::nullopt, 0);
  if (!w) {
    hop_down_from_window(c);
  } else {
    clear_perch(c.s);
    place_on_window_top(c, *w, false);
  }
  m.alarmed_until = c.clock() + 1.2f;
  c.ev.say("Nope nope nope nope!");
}

void hop_down_from_window(Ctx& c) {
  auto& m = c.m();
  keep_on_ledge(m);
  clear_perch(c.s);
  m.ledge.reset();
  update_current_screen(c, false);
  const ScreenRect& sc = current_screen(c.s, c.in);
  const float centre = std::clamp(m.x + 75 + m.facing * 80, sc.left + 25, std::max(sc.left + 25, sc.right - 25));
  start_hop_to(c, centre - 75, ground_y(c));
}

void follow_perch_window(Ctx& c) {
  auto& m = c.m();
  auto& s = c.s;
  if (!s.perch) return;
  update_current_screen(c, true);
  const uint8_t step = s.perch->step;
  const bool base_state = m.state == st::idle || m.state == st::activity || m.state == st::hopping;
  const bool knocked_state = step == 3 && (m.state == st::falling || m.state == st::hanging ||
                                           m.state == st::pulling_up);
  if (!(base_state || knocked_state)) return;
  if (s.dragging || c.in.window_act_running || c.in.hop_route || c.in.driving_session) return;
  if (!(m.ledge || step == 0 || step == 3)) return;

  // A program may have several windows, so the one whose frame is nearest the last seen frame is
  // taken as the perch. If the perch closes and a sibling lies 300 away in summed differences, the
  // sibling takes its place; at 1500 or more the perch counts as missing.
  const WindowInfo* found = nullptr;
  float best = 0;
  for (const auto& w : c.in.windows) {
    // A window without a process id is no kin of the other windows without one: only itself is the perch.
    if (s.perch->pid != 0 ? w.owner_pid != s.perch->pid : w.window_id != s.perch->window_id) continue;
    const float d = frame_distance(w, *s.perch);
    if (!found || d < best) {
      found = &w;
      best = d;
    }
  }
  if (found && best < 1500) {
    auto& p = *s.perch;
    p.missing_since.reset();
    const float dx = found->x - p.fx, dy = found->y - p.fy, dw = found->width - p.fw, dh = found->height - p.fh;
    p.fx = found->x;
    p.fy = found->y;
    p.fw = found->width;
    p.fh = found->height;
    if (m.ledge) {
      // Easing by 1 - exp(-9 dt) closes the gap at the same pace at any frame rate: about 14% in a
      // 1/60 s frame. The character is carried by what the left edge moved, so stretching the
      // right side shifts nobody, and a hop is not disturbed.
      const float a = 1 - std::exp(-9 * m.dt);
      const float old_left = m.ledge->left;
      m.ledge->left += (found->x - m.ledge->left) * a;
      m.ledge->right += (found->x + found->width - m.ledge->right) * a;
      m.ledge->top += (found->y - m.ledge->top) * a;
      if (m.state != st::hopping) set_point_checked(m, m.x + (m.ledge->left - old_left), m.y);
    }
    // Moving counts in full, a change of width half and of height a quarter: 30 right and 10 down
    // score 40, but 40 wider alone scores 20 and is ignored. Ten moves of 40 within 4 s pass 380
    // and shake the character off.
    const float score = std::fabs(dx) + std::fabs(dy) + 0.5f * std::fabs(dw) + 0.25f * std::fabs(dh);
    if (score > 24 && m.state != st::hopping && p.step != 3) {
      p.moves.push_back({c.clock(), score});
      p.moves.erase(std::remove_if(p.moves.begin(), p.moves.end(),
                                   [&](const PerchMove& mv) { return c.clock() - mv.time >= 4; }),
                    p.moves.end());
      float sum = 0;
      for (const auto& mv : p.moves) sum += mv.score;
      if (sum > 380) {
        p.moves.clear();
        keep_on_ledge(m);
        s.no_perch_check_until = c.clock() + 25;
        const auto other = nearest_other_window(c, p.pid, 450.0f, found->y);
        if (other && c.r() < 0.6f) {
          clear_perch(s);
          place_on_window_top(c, *other, false);
        } else {
          // Copied because p refers to the perch that the next line clears.
          const std::string name = p.app_name;
          drop_perch_and_ledge(c);
          m.alarmed_until = c.clock() + 1.5f;
          start_falling(m, 0);
          c.ev.say("Aaaah! I'm falling!");
          s.climb_back = ClimbBackMemory{name, c.clock() + 3.5f};
        }
      } else if (!in_activity(m, window_wobble)) {
        m.state = st::activity;
        m.kind = window_wobble;
        m.sub = 0;
        m.timer = 0;
        m.alarmed_until = c.clock() + 0.8f;
        static const std::array<const char*, 4> lines = {"Whoa, whoa, whoa!", "Easy, easy!", "The window's moving!",
                                                         "I'm surfing!"};
        c.ev.say(c.pick(lines));
      }
    }
    return;
  }
  auto& p = *s.perch;
  if (!p.missing_since) {
    p.missing_since = c.clock();
    return;
  }
  // An empty list without windows_told_by_manager is doubted for 5.6 s; in other cases 0.6 s is
  // enough to take the window as gone. The wait counts from the first frame that missed it, and a
  // sighting resets it.
  const float grace = c.in.windows.empty() && !c.in.windows_told_by_manager ? 5.6f : 0.6f;
  if (c.clock() - *p.missing_since < grace) return;
  const std::string name = p.app_name;
  keep_on_ledge(m);
  drop_perch_and_ledge(c);
  update_current_screen(c, false);
  if (c.r() < 0.5f) {
    const ScreenRect& sc = current_screen(s, c.in);
    const float centre = std::clamp(m.x + 75 + m.facing * 90, sc.left + 25, std::max(sc.left + 25, sc.right - 25));
    start_hop_to(c, centre - 75, ground_y(c));
    c.ev.say(with_name("{}'s gone! Bailing out!", name));
  } else {
    m.state = st::thrown;
    m.timer = m.facing * 80;
    m.f = {-260, 0, 0, 0, 0, 0};
    m.alarmed_until = c.clock() + 1.5f;
    c.ev.say("Hey! Where'd my window go?!");
  }
}

// Starts the tumble but keeps the perch, with step 3 as its mark, so that follow_perch_window goes
// on accepting the falling, hanging and pulling-up states. knocked_off_step carries it on from
// step_arg 0.
void knock_off_perch(Ctx& c) {
  auto& m = c.m();
  if (!c.s.perch) return;
  c.s.perch->step = 3;
  c.s.perch->step_arg = 0;
  keep_on_ledge(m);
  m.alarmed_until = c.clock() + 0.6f;
  m.state = st::activity;
  m.kind = dizzy;
  m.sub = 0;
  m.timer = 0;
  c.ev.say("Round and round... whoa, the window's spinning!");
}

// Needs a perch, which it reads unchecked. step_arg counts the stages: 0 staggers on the ledge, 1
// falls and looks for a window to grab, 2 hangs, and 3 sets step to 2, which ends the sequence.
void knocked_off_step(Ctx& c) {
  auto& m = c.m();
  auto& p = *c.s.perch;
  switch (p.step_arg) {
    case 0:
      if (in_activity(m, dizzy) && m.ledge) {
        const float t = m.timer;
        // The sine stays positive until 1.43 s, past the 1.3 s limit, so the stagger drifts one
        // way, about 30 to the right. The clamp keeps the centre 25 inside both ends of the ledge.
        const float nx = m.x + m.dt * 34 * std::sin(2.2f * t);
        set_point_checked(m, std::clamp(nx, m.ledge->left - 50, std::max(m.ledge->left - 50, m.ledge->right - 100)),
                          m.y);
        if (t > 1.3f) {
          m.ledge.reset();
          m.alarmed_until = c.clock() + 2;
          start_falling(m, -140);
          c.ev.say("Aaaah! I'm falling!");
          c.ev.effect("Funk", 0.3f);
          p.step_arg = 1;
        }
      } else if (m.state != st::activity) {
        p.step = 2;
      }
      break;
    case 1: {
      const float cx = m.x + 75;
      for (const auto& w : c.in.windows) {
        // Grabs a top edge 7 to 74 below the figure's top, with the centre at least 12 inside the
        // window's ends. The window just left is not excluded: its top begins 165 down, so it
        // comes within reach after a fall of 91.
        if (w.width > 24 && cx >= w.x + 12 && cx < w.x + w.width - 12 && w.y >= m.y + 7 && w.y <= m.y + 74) {
          m.state = st::hanging;
          m.timer = 0;
          m.f[0] = 60;
          m.f[1] = w.y;
          p.catch_left = w.x;
          p.catch_right = w.x + w.width;
          p.catch_top = w.y;
          c.ev.say("Got it! Hanging on!");
          p.step_arg = 2;
          return;
        }
      }
      if (m.state == st::idle) {
        const std::string name = p.app_name;
        clear_perch(c.s);
        c.s.climb_back = ClimbBackMemory{name, c.clock() + 2};
      }
      break;
    }
    case 2:
      if (m.state == st::hanging && m.timer > 2) {
        m.ledge = Ledge{p.catch_left, p.catch_right, p.catch_top};
        const float sx = m.x, sy = m.y;
        m.state = st::pulling_up;
        m.timer = 0;
        m.f = {sx, sy, sx, p.catch_top - 165, 0, 0};
        c.ev.say("Hup... and over!");
        p.step_arg = 3;
      } else if (m.state == st::idle) {
        p.step = 2;
        m.smile_until = c.clock() + 2;
        c.ev.say("Phew! Don't do that again...");
        m.state = st::activity;
        m.kind = ledge_sit;
        m.sub = 0;
        m.timer = 0;
      }
      break;
    default: p.step = 2; break;
  }
}

// Two ways back with different patience. climb_back waits for the character to be idle and off any
// ledge, and lapses 12 s after its time: shaken off at 100, the climb is asked for from 103.5 and
// dropped after 115.5.
void perch_memories(Ctx& c) {
  auto& s = c.s;
  auto& m = c.m();
  if (s.climb_back) {
    if (c.clock() > s.climb_back->climb_time + 12) {
      s.climb_back.reset();
    } else if (c.clock() >= s.climb_back->climb_time && !s.perch && m.state == st::idle && !m.ledge &&
               !s.dragging && !c.in.hop_route) {
      c.ev.request(RequestKind::start_window_climb, s.climb_back->app_name);
      s.climb_back.reset();
    }
  }
  if (s.left_window && c.clock() >= s.left_window->return_time) {
    const auto mem = *s.left_window;
    const WindowInfo* found = nullptr;
    for (const auto& w : c.in.windows)
      if (w.owner_pid == mem.pid) {
        found = &w;
        break;
      }
    if (!found || c.clock() - mem.return_time > 30) {
      s.left_window.reset();
      return;
    }
    if (s.perch && s.perch->pid == mem.pid) {
      s.left_window.reset();
      return;
    }
    // Unlike climb_back, this memory is given up at once if the character is busy. Only idling on
    // a ledge or ledge_sit, with no perch, keeps it for a later frame, up to 30 s past its time.
    if (s.dragging || c.in.hop_route || !(m.state == st::idle || in_activity(m, ledge_sit))) {
      s.left_window.reset();
      return;
    }
    if (s.perch) {
      clear_perch(s);
      place_on_window_top(c, *found, false);
    } else if (m.state == st::idle && !m.ledge) {
      c.ev.request(RequestKind::start_window_climb, mem.app_name);
    } else {
      return;
    }
    c.ev.say("Okay... is it gone? ...Going back. Bravely.");
    s.left_window.reset();
  }
}

}  // namespace zeppik::life
