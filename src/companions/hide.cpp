#include <algorithm>
#include <cmath>
#include <numbers>

#include "src/companions/companions.h"

namespace zeppik::companions {

namespace {

void end_round(HideAndSeek& h) { h.phase = -1; }

// Where the character stands once the round is over: 45 points out from the spot, within its display.
void step_out(life::Ctx& c, const HideAndSeek& h) {
  auto& m = c.m();
  const ScreenRect& d = life::current_screen(c.s, c.in);
  const float cx = std::clamp(h.spot + 45 * h.side, d.left + 25, std::max(d.left + 25, d.right - 25));
  life::set_point_checked(m, cx - 75, m.y);
  m.facing = h.side;
}

}  // namespace

void start_hide_and_seek(Ctx& x) {
  life::Ctx& c = x.c;
  auto& m = c.m();
  if ((m.state != life::st::idle && m.state != life::st::activity) || c.in.dock_fetch_running) return;
  life::stop_current_act(c);
  const ScreenRect& d = life::current_screen(c.s, c.in);
  const float L = d.left, R = d.right, F = life::ground_y(c), cx = m.x + 75;
  std::optional<float> spot;
  float side = 1;
  // Window edges that stand in front of the whole standing character; the nearest wins.
  for (const WindowInfo& w : c.in.windows) {
    if (!(w.y <= F + 30 && w.y + w.height >= F + 120)) continue;
    for (const auto& [edge, s] : {std::pair{w.x, -1.0f}, std::pair{w.x + w.width, 1.0f}}) {
      if (!(edge - 40 > L + 20 && edge + 40 < R - 20)) continue;
      if (!spot || std::fabs(edge - cx) < std::fabs(*spot - cx)) {
        spot = edge;
        side = s;
      }
    }
  }
  if (!spot) {
    const bool left_n = life::adjacent_screen(c.s, c.in, -1).has_value();
    const bool right_n = life::adjacent_screen(c.s, c.in, 1).has_value();
    if (left_n && right_n) {
      c.ev.say("Hmm, there's nowhere to hide right now!", false);
      return;
    }
    const bool right_edge = left_n || (!right_n && R - cx <= cx - L);
    spot = right_edge ? R : L;
    side = right_edge ? -1.0f : 1.0f;
  }
  HideAndSeek& h = x.s.hide;
  h.phase = 0;
  h.timer = x.now() + 2.5f;
  h.spot = *spot;
  h.side = side;
  h.hidden_x = *spot - 33 * side;
  h.peek_x = *spot - 6 * side;
  h.peek_start = -100;
  c.ev.say("Close your eyes and count to five! I'll go hide...", false);
}

bool found_in_hide_and_seek(Ctx& x) {
  HideAndSeek& h = x.s.hide;
  if (h.phase != 2) return false;
  life::Ctx& c = x.c;
  auto& m = c.m();
  end_round(h);
  step_out(c, h);
  m.state = life::st::jumping;
  m.kind = m.sub = 0;
  m.timer = -450;  // the vertical speed of the jump
  m.f = {};
  m.smile_until = x.now() + 2;
  ++c.s.counters.found;
  c.ev.say("You found me! Hehe!", false);
  c.ev.effect("Hero", 0.4f);
  return true;
}

void hide_and_seek_step(Ctx& x) {
  HideAndSeek& h = x.s.hide;
  life::Ctx& c = x.c;
  if (h.phase == -1) {
    (void)c.r();  // the pass advances the shared generator once, round or not
    return;
  }
  auto& m = c.m();
  const float now = x.now();
  if (h.phase == 0) {
    if (now > h.timer) h.phase = 1;
  } else if (h.phase == 1) {
    if (m.state == life::st::idle) {
      const float cx = m.x + 75;
      // A spot beyond a display edge is not walked to (the edge stops the walk): standing at the edge is enough.
      const ScreenRect& d = life::current_screen(c.s, c.in);
      const bool at_edge = (h.hidden_x >= d.right - 25 && cx >= d.right - 26) ||
                           (h.hidden_x <= d.left + 25 && cx <= d.left + 26);
      if (std::fabs(cx - h.hidden_x) < 6 || at_edge) {
        m.run = false;
        m.facing = h.side;
        life::set_point_checked(m, h.hidden_x - 75, m.y);
        h.phase = 2;
        h.timer = now + 60;
        h.next_peek = now + 3;
        m.state = life::st::activity;
        m.kind = life::hold_up_close;
        m.sub = 0;
        m.timer = 0;
        m.f = {};
      } else {
        m.run = true;
        m.facing = h.hidden_x > cx ? 1.0f : -1.0f;
      }
    }
  } else if (h.phase == 2) {
    if (!life::in_activity(m, life::hold_up_close)) {
      end_round(h);  // picked up or sent elsewhere: the round is over
    } else if (now > h.timer) {
      end_round(h);
      step_out(c, h);
      m.kind = life::wave;
      m.timer = 0;
      c.ev.say("Over here! I win! Hehe.", false);
    } else {
      if (now > h.next_peek) {
        h.peek_start = now;
        h.next_peek = now + 4 + static_cast<float>((c.rng % 1000) % 400) / 100;
      }
      const float s = std::clamp((now - h.peek_start) / 1.4f, 0.0f, 1.0f);
      const float p = std::pow(std::max(std::sin(std::numbers::pi_v<float> * s), 0.0f), 0.6f);
      life::set_point_checked(m, h.hidden_x + p * (h.peek_x - h.hidden_x) - 75, m.y);
    }
  }
  (void)c.r();  // the pass advances the shared generator once
}

}  // namespace zeppik::companions
