/*
 * Carries the running acts on by one frame at a time. A step returns at once when its act has
 * neither job nor record; otherwise it polls the worker's answer, picks a window from the list,
 * and moves the act through its stages. Walking is steered by setting facing and run on the shared
 * motion record, and most stages wait until that record is idle again before going on. An act ends
 * when its record in h.s is reset, so anything still needed for the closing line is copied or
 * built first.
 */
#include "src/tools/window_acts_detail.h"

namespace zeppik::tools {

using namespace window_acts_detail;

// ---- per-frame steps ----

void push_step(ActsHost& h, float) {
  if (!h.s.push) return;
  PushJob& p = *h.s.push;
  auto& m = h.c.m();
  const float now = h.c.clock();
  // The pushing state's timer, or -1 when the character is in another state. Phases 5 to 7 take
  // the negative value as a sign that it was knocked out of the push, and end without a line.
  const float g = m.state == st::pushing ? m.timer : -1;
  switch (p.phase) {
    case 3: {
      auto list = poll(p.list, p.start, now, kListLimit, list_timed_out());
      if (!list) return;
      if (!*list) return end_push(h, "I couldn't see the windows: " + list->error());
      const ScreenRect d = life::current_screen(h.c.s, h.c.in);
      const float F = life::ground_y(h.c), c = centre_x(m);
      std::vector<WindowInfo> candidates;
      if (!p.app.empty()) {
        auto w = find_app_window(**list, p.app);
        if (!w && which_one_line(**list, p.app)) {
          // A name that fits more than one program is not guessed at: the list is kept with the
          // question, and the push ends silently so that the question is the only answer.
          h.s.ask = WhichWindowAsk{WhichWindowAsk::Act::push, p.app, **list};
          return end_push(h, "");
        }
        if (!w && is_chosen_window_name(p.app)) return end_push(h, kWindowGoneLine);
        if (!w) return end_push(h, "I can't find a " + p.app + " window.");
        candidates.push_back(*w);
      } else {
        candidates = **list;
      }
      std::optional<PushJob> best;
      float best_cost = INFINITY;
      for (const auto& w : candidates) {
        // Heights are offsets below F within the arm's range, with 14 kept clear at the window's
        // top and bottom. With F 800, the bottom must be at 847.16 or lower on the screen and the
        // top at 893.73 or higher.
        if (!(w.y + w.height - 14 >= F + 33.16195f && w.y + 14 <= F + 107.72987f)) continue;
        if (!(w.width < d.right - d.left - 20) || !(w.x < d.right && d.left < w.x + w.width)) continue;
        // The window is pushed away from the character, so the contact edge is the one on the
        // character's side.
        const float dir = window_centre(w) > c ? 1.0f : -1.0f;
        const float near = dir > 0 ? w.x : w.x + w.width;
        // A window shorter than 28 points has no contact range: its middle is the contact height.
        const float lo = w.y - F + 14, hi = w.y + w.height - F - 14;
        // The hand aims 85 below F and is moved only as far as the window demands. With F 800, a
        // window from 700 to 850 gives the range -86 to 36, so the hand goes to 36.
        const float h_want = lo <= hi ? clamp_safe(85.0f, lo, hi) : (w.y + w.height / 2 - F);
        float a = 0.5f, err = INFINITY;
        // Tries the angles 0.50 to 2.89 in steps of 0.01 and keeps the closest; the upper end,
        // 2.9, is tested separately after the loop.
        for (int k = 0; k <= 239; ++k) {
          const float t = 0.5f + 0.01f * k, e = std::fabs(arm_hand_height(t) - h_want);
          if (e < err) err = e, a = t;
        }
        if (std::fabs(33.16195f - h_want) < err) a = 2.9f;
        // The centre line at which the outstretched hand just meets the near edge. A spot within
        // 25 of the display's side is refused, as the character could not stand there.
        const float r = arm_reach(a), spot = near - dir * r;
        if (spot < d.left + 25 || spot > d.right - 25) continue;
        // A window reaching past the display's edge has room 0 and not a negative value, and no
        // push goes further than 320.
        const float room = std::clamp(dir > 0 ? d.right - (w.x + w.width) : w.x - d.left, 0.0f, 320.0f);
        // A window with less than 30 to go costs 2000 more, so one at distance 50 (2050) loses to
        // a free one at distance 900. It can still be chosen when nothing better is there, and
        // then leads to the stuck phase.
        const float cost = std::fabs(spot - c) + (room < 30 ? 2000.0f : 0.0f);
        if (cost < best_cost) {
          best_cost = cost;
          PushJob chosen;
          chosen.window = w, chosen.direction = dir, chosen.room = room, chosen.angle = a, chosen.reach = r;
          best = chosen;
        }
      }
      if (!best) {
        if (!p.app.empty()) return end_push(h, p.app + "'s window is too high up for me to reach!");
        return end_push(h, "There's no window low enough for me to push. Bring one down near the bottom!");
      }
      p.window = best->window, p.direction = best->direction, p.room = best->room, p.angle = best->angle;
      p.reach = best->reach;
      p.phase = 4;
      // From here the same field times the walk, no longer the wait for the list.
      p.start = now;
      say_casually(h, "Let's shove " + base::window_name(p.window.owner_name) + " to the " + (p.direction > 0 ? "right" : "left") + "!");
      return;
    }
    case 4: {
      if (!standing_idle(m)) return;
      // Worked out from the window as it was listed; the walk does not follow a window that moves
      // meanwhile.
      const float spot = (p.direction > 0 ? p.window.x : p.window.x + p.window.width) - p.direction * p.reach;
      const float d = spot - centre_x(m);
      if (std::fabs(d) < 4) {
        // Closes the last few points, so that the hand meets the edge exactly when the pushing
        // pose begins.
        life::set_point_checked(m, spot - 75, m.y);
        m.run = false;
        m.facing = p.direction;
        m.state = st::pushing;
        m.timer = 0;
        // Too little room to be worth a move: no job is started, and phase 7 plays the effort
        // alone.
        if (p.room < 30) {
          p.phase = 7;
        } else {
          Frame to = frame_of(p.window);
          to.x += p.direction * p.room;
          std::shared_ptr<Platform> pl = h.platform;
          const WindowInfo w = p.window;
          // The window slides at 120 points a second, so a room of 240 takes 2 s. The job starts
          // 0.9 s from now, the same delay phases 5 and 6 read from the timer, which keeps hand
          // and window together.
          const double seconds = p.room / 120;
          const auto start = at_run_clock(now + 0.9f, now);
          if (!pl) {
            p.slide = make_channel<JobAnswer>(1);
            p.slide->send(JobAnswer(std::string("no desktop")));
          } else {
            p.slide = spawn_job<JobAnswer>(
                [pl, w, to, seconds, start] { return move_window_to(*pl, w, frame_of(w), to, seconds, start, false); },
                JobAnswer(std::string("stopped")));
          }
          p.phase = 5;
        }
        say_casually(h, "Hnnngh...");
        return;
      }
      m.facing = d > 0 ? 1.0f : -1.0f;
      m.run = std::fabs(d) > 150;
      // Checked only on frames where the character is idle and not yet at the spot; the push then
      // ends without a line.
      if (now - p.start > 20) end_push(h, "");
      return;
    }
    case 5:
    case 6: {
      if (g < 0) return end_push(h, "");
      // At least 0.25, because a room under 30 went to phase 7, so the division below cannot be by
      // zero.
      const float D = p.room / 120;
      if (p.slide) {
        if (auto a = p.slide->try_recv()) {
          p.slide.reset();
          // An engaged answer is an error text and ends the push at once, even in mid-slide; an
          // empty one means the window has arrived.
          if (*a) return end_push(h, push_failure_line(p.window.owner_name, **a));
          p.moved = true;
        }
      }
      if (p.phase == 5) {
        if (g >= 0.9f) {
          // The slide is reckoned from where the character stands now, so each later frame sets an
          // absolute position and errors do not add up.
          p.push_start_x = centre_x(m);
          p.phase = 6;
          h.c.ev.effect("Submarine", 0.2f);
        }
        return;
      }
      // With a room of 240, D is 2, so a timer of 1.9 gives 0.5 and the character stands 120 from
      // where it began.
      const float pr = std::clamp((g - 0.9f) / D, 0.0f, 1.0f);
      const float x = p.push_start_x + p.room * p.direction * pr;
      // The legs advance with the distance covered in this frame, so this has to come before the
      // position is set.
      m.walk_phase += 0.05f * std::fabs(x - centre_x(m));
      life::set_point_checked(m, x - 75, m.y);
      // The line waits for the window to be read back where it was pushed.
      if (pr >= 1 && g > D + 0.4f && p.moved)
        return end_push(h, push_success_line(p.window.owner_name, p.direction, h.c.r()));
      // Stops the wait when no success has come by then: for a room of 240 that is 8.9 s on the
      // pushing timer.
      if (pr >= 1 && g > D + 0.9f + kMoveLimit) return end_push(h, push_failure_line(p.window.owner_name, "timed out"));
      return;
    }
    case 7:
      if (g < 0) return end_push(h, "");
      if (g > 2.6f) end_push(h, "It won't budge! " + base::window_name_first(p.window.owner_name) + " is already squished against the edge.");
      return;
    default: end_push(h, ""); return;
  }
}

void fetch_step(ActsHost& h) {
  if (!h.s.fetch) return;
  DockFetch& f = *h.s.fetch;
  auto r = poll(f.open, f.since, h.c.clock(), 5.0f, Result<void>(Error{"timed out"}));
  if (!r) return;
  // Copied because f refers into the record that the next line destroys.
  const std::string app = f.app;
  h.s.fetch.reset();
  if (*r) {
    h.c.s.counters.fetches++;
    say(h, "Here's your " + app + "!");
  } else if (r->error() == "no such application") {
    // Rests on the error's exact text: if that wording changes, the failure falls through to the
    // general line below.
    say(h, "I couldn't find " + app + " to open it.");
  } else {
    // The opener's own words say what it could not do ("couldn't open \"Foo\""); other failures (a time limit)
    // are said the same way.
    const std::string& e = r->error();
    // The rfind at position 0 is a test for the beginning of the text. "timed out" does not begin
    // with "couldn't ", so it becomes: couldn't open, with the application's name.
    say(h, "Hmm, I " + (e.rfind("couldn't ", 0) == 0 ? e : "couldn't open \"" + app + "\"") + ".");
  }
}

void kick_results_step(ActsHost& h) {
  if (!h.s.kick) return;
  // kick_since is the moment of impact, so an answer gets six seconds from there, however early
  // the job was started.
  auto r = poll(*h.s.kick, h.s.kick_since, h.c.clock(), kMoveLimit, PushResult{PushResult::failure, "timed out"});
  if (!r) return;
  h.s.kick.reset();
  if (r->kind == PushResult::moved) {
    h.c.ev.effect("Basso", 0.4f);
    h.c.s.counters.kicks++;
  }
  // Keeps the permission hint alive for 60 seconds of the run clock; lift_step does the same after
  // a refused move.
  if (r->kind == PushResult::no_permission) h.s.accessibility_hint_until = h.c.clock() + 60;
  say(h, kick_result_line(*r, h.c.r()));
}

void lift_step(ActsHost& h) {
  auto& m = h.c.m();
  const float now = h.c.clock();
  if (h.s.lift_job) {
    auto& [app, job] = *h.s.lift_job;
    if (auto list = poll(job, h.s.lift_job_since, now, kListLimit, list_timed_out())) {
      // The name is copied because `app` refers into lift_job, which is reset before the lines
      // below use it.
      const std::string word = app;
      h.s.lift_job.reset();
      if (!*list) {
        say(h, "I couldn't look at your windows: " + list->error());
      } else if (auto w = find_app_window(**list, word); !w) {
        if (which_one_line(**list, word)) h.s.ask = WhichWindowAsk{WhichWindowAsk::Act::lift, word, **list};
        else if (is_chosen_window_name(word)) say(h, kWindowGoneLine);
        else say(h, "I can't find a " + word + " window on screen.");
      } else if (life::nearly_full_screen(*w, life::screens_of(h.c.in))) {
        say(h, base::with_window_name("{}'s window is maximized. There's no room to lift it!", w->owner_name));
      } else {
        say(h, "Found " + base::window_of(w->owner_name) + ". On my way!");
        // Stage 0 begins with no move job; `since` starts the walk's time limit.
        h.s.lifted = LiftedWindow{*w, nullptr, 0, 0, 0, now};
        m.run = true;
      }
    }
  }
  // The request is taken off every frame, before the early return, so one made at the wrong moment
  // cannot fire later. Only stage 2 acts on it.
  const bool up = h.s.up_request;
  h.s.up_request = false;
  if (!h.s.lifted) {
    if (up) say(h, "I'm not holding a window. Try \"lift the Terminal window\".");
    return;
  }
  LiftedWindow& l = *h.s.lifted;
  // A copy, since drop_lift destroys the record before the closing lines name the owner.
  const std::string owner = l.window.owner_name;
  if (l.move) {
    // On an answer poll clears l.move, which is why the stages below read a null move as a
    // finished one.
    if (auto r = poll(l.move, l.move_since, now, kMoveLimit, Result<WindowInfo>(Error{"timed out"}))) {
      if (!*r) {
        drop_lift(h);
        if (is_assistive_access_error(r->error())) {
          h.s.accessibility_hint_until = now + 60;
          say(h, "I need permission to move " + base::window_of(owner) + ".");
        } else {
          say(h, "I lost my grip on " + base::window_of(owner) + " (" + r->error() + ").");
        }
        return;
      }
      // Keeps the new position, so the second lift starts from where the first one left the
      // window.
      l.window = **r;
    }
  }
  switch (l.stage) {
    case 0: {
      // The limit runs on while the character is not idle too, unlike the peek's, which is put off
      // by such interruptions.
      if (now - l.since > kWalkLimit) {
        drop_lift(h);
        return say(h, "I couldn't get over to " + base::window_of(owner) + ".");
      }
      if (!standing_idle(m)) return;
      const float d = window_centre(l.window) - centre_x(m);
      // Within 4 points counts as being under the window; start_lift_move then sets stage 1, so
      // this branch runs once.
      if (std::fabs(d) <= 4) {
        m.run = false;
        start_lift_move(h, false);
      } else {
        m.facing = d > 0 ? 1.0f : -1.0f;
      }
      return;
    }
    case 1:
      // The window's move and the character's leap end separately; the hold begins only when both
      // are done, in whichever order.
      if (!l.move && m.state == st::holding_up) {
        l.stage = 2;
        // The hold lasts 20 seconds unless the up request comes first; a request on the very frame
        // it runs out still wins, as it is tested first.
        l.deadline = now + 20;
        say(h, "Got it! Press the up arrow and I'll push it all the way up.");
      } else if (!l.move && m.state != st::lifting && m.state != st::holding_up) {
        // Knocked out of the lift (picked up, or another act took over): the window stays where it is.
        drop_lift(h);
      }
      return;
    case 2:
      if (up) {
        start_lift_move(h, true);
      } else if (now > l.deadline) {
        drop_lift(h);
        say(h, "My arms are tired! Letting go.");
      } else if (m.state != st::holding_up) {
        drop_lift(h);
      }
      return;
    case 3:
      // Needs both the finished move and an idle character, so the line does not come while the
      // window is still on its way.
      if (!l.move && standing_idle(m)) {
        drop_lift(h);
        say(h, base::is_readable_name(owner) ? "All the way up! There you go, " + base::window_name(owner) + "." : std::string("All the way up! There you go."));
      }
      return;
    default: return;
  }
}

void peek_step(ActsHost& h) {
  if (!h.s.peek) return;
  PeekJob& p = *h.s.peek;
  auto& m = h.c.m();
  if (p.phase == 1) {
    auto list = poll(p.list, p.since, h.c.clock(), kListLimit, list_timed_out());
    if (!list) return;
    const ScreenRect d = life::current_screen(h.c.s, h.c.in);
    // A failed list gives no window either, so a failure and a time-out are answered with the same
    // line as an empty desktop.
    auto w = find_window_record(*list, p.app, d.left, d.right, centre_x(m));
    if (!w) {
      const std::string what = p.app.empty() ? "any window" : "a " + p.app + " window";
      h.s.peek.reset();
      return say_casually(h, "Hmm, I don't see " + what + " to peek at.");
    }
    p.owner = w->owner_name;
    // A window partly off the display can have its centre outside it; the target is kept 25 from
    // the sides so the walk can reach it.
    p.target_x = clamp_safe(window_centre(*w), d.left + 25, d.right - 25);
    p.phase = 3;
    // The field now times the walk; without the reset the wait for the list would count against
    // it.
    p.since = h.c.clock();
    m.run = false;
    return say_casually(h, "Shh...");
  }
  // The walk's time limit counts the time it could walk: a sneeze, a shiver or a hop on the way does not use it up.
  if (p.phase == 3 && !standing_idle(m)) p.since += m.dt;
  if (p.phase == 3 && h.c.clock() - p.since > kWalkLimit) {
    h.s.peek.reset();
    return say_casually(h, "Hmm, I couldn't get over there.");
  }
  if (!standing_idle(m)) return;
  if (p.phase == 3) {
    const float d = p.target_x - centre_x(m);
    // Standing on a window top that ends short of the window peeked at: down to the floor first, toward it.
    if (m.ledge && (p.target_x < m.ledge->left + 25 || p.target_x > m.ledge->right - 25)) {
      m.facing = d > 0 ? 1.0f : -1.0f;
      life::hop_down_from_window(h.c);
      // The walk starts afresh from the floor, so it gets its full time again.
      p.since = h.c.clock();
      return;
    }
    m.run = std::fabs(d) > 200;
    if (std::fabs(d) <= 3) {
      // Phase 4 goes with a state other than idle, so the idle test above holds the closing line
      // back until the peek itself is over.
      p.phase = 4;
      m.run = false;
      m.state = st::activity;
      m.kind = 7;
      m.sub = 0;
      m.timer = 0;
    } else {
      m.facing = d > 0 ? 1.0f : -1.0f;
    }
    return;
  }
  static const std::array<const char*, 4> kLines = {"Psst... {} looks busy!", "Ooh, what's going on in {}?",
                                                    "Nothing to see in {}... or is there?",
                                                    "Sneaky peek at {}. Don't tell!"};
  std::string line = h.c.pick(kLines);
  // The owner is read from the record here, before the reset that ends the peek.
  line = base::with_window_name(line, p.owner);
  h.s.peek.reset();
  say(h, line);
}

void climb_step(ActsHost& h) {
  auto& m = h.c.m();
  if (h.s.climb_job) {
    auto& [app, job] = *h.s.climb_job;
    if (auto list = poll(job, h.s.climb_job_since, h.c.clock(), kListLimit, list_timed_out())) {
      // Copied before the reset, as `app` refers into the job being dropped.
      const std::string word = app;
      h.s.climb_job.reset();
      const ScreenRect d = life::current_screen(h.c.s, h.c.in);
      auto w = find_window_record(*list, word, d.left, d.right, centre_x(m));
      if (!w) return say(h, "I don't see " + (word.empty() ? std::string("any window") : "a " + word + " window") + " to climb.");
      // The top must leave room for standing: on a display whose top is 0, a window top above 135
      // is refused.
      if (w->y < floor_top(life::screens_of(h.c.in), window_centre(*w)))
        return say(h, base::with_window_name("{}'s window is too close to the top of the screen for me to stand on.", w->owner_name));
      float side;
      // The character needs a place 16 outside the window's edge and 25 inside the display. The
      // left side is tried first, so the right one is used only when the left has no room.
      if (w->x - 16 >= d.left + 25 && w->x - 16 <= d.right - 25)
        side = 1;
      else if (w->x + w->width + 16 >= d.left + 25 && w->x + w->width + 16 <= d.right - 25)
        side = -1;
      else
        return say(h, "There's no room beside " + base::window_of(w->owner_name) + " to climb it.");
      // How far the character must spring to reach a point 20 above the window's bottom, or 0 when
      // that is already in reach. With ground_y 800, a bottom at 600 gives 228, and one at 560
      // gives 268, which is refused.
      const float H = std::max(0.0f, life::ground_y(h.c) + 8 - (w->y + w->height - 20));
      if (H > 260) return say(h, base::with_window_name("{}'s window is too high for me to reach!", w->owner_name));
      say(h, "Climbing " + base::window_of(w->owner_name) + "!");
      m.run = true;
      h.s.climb = ClimbRecord{*w, side, H, 0, h.c.clock()};
    }
  }
  if (!h.s.climb) return;
  ClimbRecord& r = *h.s.climb;
  // In the user's hand the climb is over: the ledge goes as well, and no fall is started while the
  // character is held.
  if (m.state == st::held) {
    h.s.climb.reset();
    m.ledge.reset();
    return;
  }
  const WindowInfo& w = r.window;
  // The window was closed under the climb: the climb ends, and what keeps the character up there (a perch, the
  // ledge) lets it down as for any window that goes.
  // (The lists come at the scan's pace: a window counts as gone once a list has shown it and a later one does not.)
  if (window_listed(h.c.in, w)) {
    r.listed = true;
  } else if (r.listed) {
    h.s.climb.reset();
    return;
  }
  const float edge = r.side > 0 ? w.x : w.x + w.width;
  // Only the walk is timed; once the character has sprung, the motion states carry the climb on.
  if (r.stage == 0 && h.c.clock() - r.since > kWalkLimit) {
    h.s.climb.reset();
    return say(h, "I couldn't get over to " + base::window_of(w.owner_name) + ".");
  }
  switch (r.stage) {
    case 0: {
      if (!standing_idle(m)) return;
      // The distance in m.x, not in centre lines: for a left edge at 500 the character goes to m.x
      // 409, its centre 16 outside the edge.
      const float d = edge - 16 * r.side - 75 - m.x;
      m.run = std::fabs(d) > 200;
      if (std::fabs(d) <= 2) {
        m.run = false;
        m.facing = r.side;
        r.stage = 1;
        life::start_spring_up(m, r.height);
      } else {
        m.facing = d > 0 ? 1.0f : -1.0f;
      }
      return;
    }
    case 1:
      if (m.state == st::rising && m.y <= w.y - 8) {
        // The ledge is set before the character reaches the top, so there is something to stand on
        // when the pull-up ends.
        m.ledge = life::Ledge{w.x, w.x + w.width, w.y};
        const float sx = m.x, sy = m.y;
        m.state = st::pulling_up;
        m.timer = 0;
        // From the present point to one 20 inside the edge with the feet on the top: a left edge
        // at 500 gives m.x 445, and m.y is 165 above the window's top.
        m.f = {sx, sy, edge + 20 * r.side - 75, w.y - 165, 0, 0};
      } else if (standing_idle(m)) {
        // Idle here means the pull-up has ended and the character stands on the window.
        r.stage = 2;
      } else if (m.state == st::rising && m.y < w.y - 400) {
        // The window went away under the climb.
        h.s.climb.reset();
        life::start_falling(m, 0);
      }
      return;
    case 2: {
      if (!standing_idle(m)) return;
      // 80 in from the left, or the centre for a window narrower than 160: at a width of 120 the
      // character stops 60 in.
      const float target = std::min(w.x + 80, window_centre(w));
      const float d = target - centre_x(m);
      if (std::fabs(d) <= 2) {
        // Set along with an activity, so stage 3 waits for the character to be idle again before
        // it speaks and jumps off.
        r.stage = 3;
        h.c.s.counters.climbs++;
        m.state = st::activity;
        m.kind = 8;
        m.sub = 0;
        m.timer = 0;
        say_casually(h, "Made it to the top!");
      } else {
        m.facing = d > 0 ? 1.0f : -1.0f;
      }
      return;
    }
    case 3: {
      if (!standing_idle(m)) return;
      static const std::array<const char*, 4> kLines = {"What a view from up on {}!", "I can see all your windows from here!",
                                                        "King of the {} window!", "Everything looks so small from up here!"};
      std::string line = h.c.pick(kLines);
      line = base::with_window_name(line, w.owner_name);
      // Copied because r and w both refer into the climb record, which the next line destroys; the
      // line above is finished for the same reason.
      const float side = r.side;
      h.s.climb.reset();
      m.ledge.reset();
      say(h, line);
      // Turns the character back toward the side it came up, so it jumps off over the edge it
      // climbed.
      m.facing = -side;
      m.state = st::jumping;
      m.timer = -350;
      m.f = {90, 0, 0, 0, 0, 0};
      return;
    }
    default: return;
  }
}

void hop_step(ActsHost& h) {
  auto& m = h.c.m();
  if (h.s.hop_job) {
    if (auto list = poll(*h.s.hop_job, h.s.hop_job_since, h.c.clock(), kListLimit, list_timed_out())) {
      h.s.hop_job.reset();
      const auto& displays = life::screens_of(h.c.in);
      std::vector<WindowInfo> wide, kept;
      // A failed list leaves `wide` empty, and so gets the same answer as a desktop without a
      // suitable window.
      if (*list)
        for (const auto& w : **list)
          if (w.width >= 150 && !life::nearly_full_screen(w, displays)) wide.push_back(w);
      if (wide.empty()) return say(h, "There aren't any windows to jump on!");
      for (const auto& w : wide)
        if (w.y >= floor_top(displays, window_centre(w))) kept.push_back(w);
      if (kept.empty()) return say(h, "All your windows are too close to the top of the screen for me to stand on.");
      // The route is measured from the feet, 165 below m.y. It has at least one window, as an
      // empty `kept` has returned above.
      h.s.hop = HopRoute{order_hop_route(kept, centre_x(m), m.y + 165), 0, 0};
      say(h, hop_tour_line(kept.size(), wide.size() - kept.size()));
    }
  }
  if (!h.s.hop) return;
  HopRoute& r = *h.s.hop;
  if (m.state == st::held) {
    h.s.hop.reset();
    m.ledge.reset();
    return;
  }
  // The rest runs only on idle frames, so a hop or a landing activity is over before the next one
  // begins.
  if (!standing_idle(m)) return;
  const std::size_t n = r.route.size();
  auto land = [&](bool line) {
    // Marks the latest hop as landed, so the next idle frame moves on and does not land again.
    // r.next must be at least 1 here, since the greeting reads the window before it.
    r.landed = r.next;
    h.c.s.counters.hops++;
    m.state = st::activity;
    m.kind = 9;
    m.sub = 0;
    m.timer = 0;
    if (line && h.c.r() < 0.4f && base::is_readable_name(r.route[r.next - 1].owner_name))
      say_casually(h, "Hi, " + base::window_name(r.route[r.next - 1].owner_name) + "!");
  };
  if (r.next < n) {
    // `next` counts hops begun and `landed` those finished, so the two take turns. With two
    // windows: hop, land with a possible greeting, hop, and then the last landing comes from the
    // ledge branch below, without one.
    if (r.landed < r.next) return land(true);
    const WindowInfo& w = r.route[r.next++];
    float x = window_centre(w);
    // Halfway between the window's centre and the spot nearest the character, 45 inside the edges.
    // For a window from 100 to 510 and a character at 700, that is between 305 and 465, so 385. A
    // window of 90 or less has no such range, and its centre is used.
    if (w.width > 90) x = std::round((x + clamp_safe(centre_x(m), w.x + 45, w.x + w.width - 45)) / 2);
    m.ledge = life::Ledge{w.x, w.x + w.width, w.y};
    life::start_hop_to(h.c, x - 75, w.y - 165);
    return;
  }
  if (m.ledge) {
    // The last window is landed on first; only the idle frame after that takes the ledge away and
    // hops to the floor, 80 ahead in the facing direction and within the display.
    if (r.landed < n) return land(false);
    m.ledge.reset();
    life::update_current_screen(h.c, false);
    const ScreenRect d = life::current_screen(h.c.s, h.c.in);
    const float x = clamp_safe(m.facing * 80 + centre_x(m), d.left + 25, d.right - 25);
    life::start_hop_to(h.c, x - 75, life::ground_y(h.c));
    return;
  }
  // With no ledge and no window left the tour is done. r is invalid from here on, so the line uses
  // the count taken earlier.
  h.s.hop.reset();
  life::update_current_screen(h.c, false);
  say(h, n == 1 ? std::string("Woohoo! That was fun!") : "Woohoo! I jumped on all " + std::to_string(n) + " windows!");
}

}  // namespace zeppik::tools
