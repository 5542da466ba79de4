// The character's own doings: the quirk scheduler, the small visitors with their notes, the spontaneous acts, and
// the visitors' starts.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "src/app/home_ops.h"
#include "src/modes/homes/home_life.h"
#include "src/app/act_checks.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/games_ops.h"
#include "src/app/app_state.h"
#include "src/app/lookout_ops.h"
#include "src/app/chat_side.h"
#include "src/app/online_ops.h"
#include "src/app/life_ops.h"
#include "src/app/companions_ops.h"
#include "src/app/pass_host.h"
#include "src/app/say.h"
#include "src/app/weather_ops.h"
#include "src/life/edge_acts.h"
#include "src/life/life_commands.h"
#include "src/sound/playback.h"
#include "src/app/app_window_state.h"
#include "src/app/levels_state.h"
#include "src/app/session_ops.h"
#include "src/tools/lookout.h"

namespace zeppik {

namespace {

// Gives the display the character is on. An index past the end of the list, as can follow when a
// display is unplugged, falls back to the first display, and an empty list to a fixed rectangle,
// so callers need no check of their own. The reference points into the display list or to the
// static fallback, so don't keep it past a change of the list.
const ScreenRect& screen_of(const AppState& app) {
  static const ScreenRect fallback{0, 1440, 0, 0, 900, 900};
  const auto& d = app.life_pass.displays;
  if (d.empty()) return fallback;
  return app.life.m.screen_index < d.size() ? d[app.life.m.screen_index] : d.front();
}

// Each call moves the shared generator on, so adding or removing a draw shifts the random choices
// that come after it. The callers below scale the result as a number from 0 to 1.
float draw(AppState& app) { return app.rng.next_unit(); }

template <std::size_t N>
const char* pick(AppState& app, const std::array<const char*, N>& lines) {
  return lines[app.rng.pick(N)];
}

// The quirks, the butterfly chase and the spontaneous acts wait while this holds, so that they
// don't break into a line being said.
bool talking(const AppState& app) { return app.life.m.clock < app.say.talking_until; }
bool in_meeting(const AppState& app) {
  return app.tasks.calendar_meeting || app.life_pass.life_in.meeting_a || app.life_pass.life_in.meeting_b;
}
// Perched on a window, or the flood water no deeper than 35 points.
bool not_flooded(const AppState& app) { return app.life.perch || app.life_pass.life_in.flood_level <= 35; }

// Moves p toward the target at speed v; true when it arrived this frame.
void move_toward(float& x, float& y, float tx, float ty, float v, float dt) {
  const float dx = tx - x, dy = ty - y, d = std::sqrt(dx * dx + dy * dy);
  // When this frame's step would reach the target, the point is put exactly on it; otherwise it
  // would overshoot and swing back and forth. At speed 260 and a frame of 1/30 s the step is about
  // 8.7 points, so any nearer distance snaps.
  if (d < v * dt) {
    x = tx;
    y = ty;
    return;
  }
  x += dx / d * v * dt;
  y += dy / d * v * dt;
}

// Sends in a bird, butterfly or airplane from 30 points outside the left or right edge, each side
// with an even chance. It overwrites the one visitor slot, so whoever was on screen is gone.
void start_flier(AppState& app, uint8_t kind, float y) {
  const ScreenRect& d = screen_of(app);
  SmallVisitor& v = app.acts->visitor;
  const bool heads = draw(app) < 0.5f;
  v.x = heads ? d.left - 30 : d.right + 30;
  // The sign names the side it came from. The leaving code multiplies its speed by it, so a flier
  // goes out on the side where it came in.
  v.direction = heads ? -1.0f : 1.0f;
  v.y = y;
  v.phase = 0;
  // Both clocks start together, but phase_start begins again with each phase while appeared stays,
  // and the limits on the whole visit are measured from appeared.
  v.phase_start = v.appeared = app.life.m.clock;
  v.kind = kind;
}

constexpr std::array<const char*, 6> kNotes = {
    "It says: 'You're doing great!'",
    "It says: 'Don't forget to drink some water!'",
    "It says: 'Have you tried turning it off and on again?'",
    "It says: 'Smile! :)'",
    "It says: 'Max was here.'",
    "It says: 'Take a break, you've earned it.'",
};

}  // namespace

// The airplane's entry, shared by the airplane visitor and the news. What it brings is settled on
// landing: the carried note if there is one, else a stock line.
void pick_side_entry(AppState& app) { start_flier(app, 2, screen_of(app).usable_top + 60); }

// Starts one visitor of the given kind. The bird, butterfly, airplane and spider just fill the
// visitor slot, and visitors_step moves them from the next time it runs; the other kinds play out
// through speech, sound or their own modules.
void start_visitor_act(AppState& app, acts::VisitorKind kind) {
  const ScreenRect& d = screen_of(app);
  CharacterMotion& m = app.life.m;
  switch (kind) {
    case acts::VisitorKind::bird: start_flier(app, 0, d.usable_top + 120); break;
    case acts::VisitorKind::butterfly: start_flier(app, 1, m.y + 20); break;
    case acts::VisitorKind::airplane: pick_side_entry(app); break;
    case acts::VisitorKind::spider: {
      SmallVisitor& v = app.acts->visitor;
      v.direction = draw(app) < 0.5f ? -1.0f : 1.0f;
      // The character's middle is 75 points right of its x, and the spider hangs 30 points to the
      // side it faces: facing 1 gives x + 105, facing -1 gives x + 45. The x stays fixed from
      // here, as the spider moves just up and down.
      v.x = m.x + 75 + m.facing * 30;
      v.y = d.top;
      v.phase = 0;
      v.phase_start = v.appeared = m.clock;
      v.kind = 3;
      break;
    }
    case acts::VisitorKind::phone: {
      play_effect(app, "Glass", 0.4f);
      if (app.platform) {
        sound::SoundRules rules{app.block.sound, static_cast<uint8_t>(app.block.mode), app.block.work_sounds,
                                app.tasks.focus_session.has_value(), app.life_pass.life_in.meeting_a,
                                app.tasks.calendar_meeting};
        // While the character is hidden the ring stays silent, but the call itself still starts.
        if (!app.life_pass.hidden) sound::play_voice_sound_if_on(app.platform, rules, "ring ring", "Bells");
      }
      {
        LifeCall r(app);
        // acts_motion_step recognises a call by this activity kind and takes the cue times from
        // its timer, so another activity here would leave the call without its lines.
        life::start_motion_activity(r.c, life::drink, 0);  // the phone call, 8.4 s
      }
      // Chooses which of the four conversations say_phone_call_lines reads out.
      app.acts->phone_call = static_cast<uint8_t>(app.rng.pick(4));
      break;
    }
    case acts::VisitorKind::toss:
      say_line_str(app, "I'd toss an icon off the Dock, but Linux has no Dock to toss one from.");
      break;
    case acts::VisitorKind::friend_max: friend_visitor(app); break;
    case acts::VisitorKind::ball: ball_visitor(app); break;
    case acts::VisitorKind::sport: sport_visitor_arrives(app); break;
  }
}

// The four lines of each phone call, cued at 0.4, 2.4, 4.4 and 6.4 s into the call.
void say_phone_call_lines(AppState& app, float before, float now) {
  static constexpr const char* kCalls[4][4] = {
      {"Hello?", "Oh, hi Mom!", "Yes, I'm eating my vegetables...", "Okay, love you too. Bye!"},
      {"Hello?", "No, this isn't the pizza place.", "...although now I really want pizza.", "Okay, bye!"},
      {"Hello? Max?", "You want to hang out later?", "Sure! I'll be around the bottom of the screen.", "See you!"},
      {"Hello?", "A survey? About desktops?", "I'd give this one five stars!", "You're welcome. Bye!"},
  };
  static constexpr float kCues[4] = {0.4f, 2.4f, 4.4f, 6.4f};
  // A line is said on the frame whose time span crosses its cue, so it comes once whatever the
  // frame rate. Going from 2.38 to 2.41 s says the second line; one long frame from 0.3 to 2.5 s
  // says the first two.
  for (int k = 0; k < 4; ++k)
    if (before < kCues[k] && now >= kCues[k]) say_casually(app, kCalls[app.acts->phone_call % 4][k]);
}

// ---- step 22: quirks ----

void quirk_step(AppState& app) {
  // Plays a small random habit now and then, if the character is free and nothing else claims its
  // attention.
  const float now = app.life.m.clock;
  float& next = app.say.next_quirk_time;
  // Zero means not yet planned: the first quirk comes due 15 to 35 s from now.
  if (next == 0) next = now + 15 + 20 * draw(app);
  // A blocked quirk keeps its due time, so one that is overdue plays on the first frame where all
  // of these conditions clear. The dizzy test binds as one term, since && goes before ||.
  if (is_quiet(app) || !is_lively(app) || now < next || !is_character_free(app) || talking(app) ||
      app.life.m.state == MotionState::activity && app.life.m.kind == life::dizzy || app.acts->chasing ||
      !not_flooded(app) || chat_request_waiting(app) || app.life.m.walk_style != 0 || app.life.m.run)
    return;
  const bool play = app.block.mode == AppMode::Play;
  // The pause is 15 to 35 s, in Play mode 6.75 to 15.75 s.
  next = now + (15 + 20 * draw(app)) * (play ? 0.45f : 1.0f);
  // The lookout from home in Play mode comes with the home tricks.
  if (play && app.life.m.state == MotionState::idle) (void)draw(app);
  // Maps the draw to the kinds 0 to 12: 0.5 gives 6.5, cut to 6. The min keeps a draw of exactly 1
  // from giving 13.
  uint8_t k = static_cast<uint8_t>(std::min(static_cast<int>(13 * draw(app)), 12));
  // A repeat moves on to the next kind, and 12 wraps to 0. The starting value 255 matches no kind,
  // so the first quirk is free.
  if (k == app.acts->last_quirk_kind) k = k == 12 ? 0 : k + 1;
  // The toot-faint (13) needs the pet or the friend behind the character; neither is part of the program yet, so
  // only the plain trip (2) is drawn here.
  if (k == 2 || k == 13) {
    // A trip within 300 s of the last one is swapped for another kind, chosen evenly from those
    // that are neither the trip nor the previous quirk. That leaves 11 or 12 kinds, so the list
    // given to pick is not empty.
    if (now - app.acts->last_rare_quirk_time < 300) {
      std::vector<uint8_t> kinds;
      for (uint8_t q = 0; q <= 12; ++q)
        if (q != 2 && q != app.acts->last_quirk_kind) kinds.push_back(q);
      k = kinds[app.rng.pick(kinds.size())];
    } else {
      app.acts->last_rare_quirk_time = now;
    }
  }
  // Stored after the swap, so the next comparison is with the quirk that really played.
  app.acts->last_quirk_kind = k;
  LifeCall r(app);
  life::play_quirk(r.c, k);
}

// ---- step 25: small visitors and notes ----

void visitors_step(AppState& app, float dt) {
  // One frame of the visitor and what follows from it: first the visitor moves and may change
  // phase, then its lines are said, then a scare may end, a due note is read, and last the news is
  // checked. The news check relies on this order, as it looks at the slot and the note as the
  // earlier steps left them.
  const float t = app.life.m.clock;
  CharacterMotion& m = app.life.m;
  SmallVisitor& v = app.acts->visitor;
  const ScreenRect& d = screen_of(app);
  const float cx = m.x, cy = m.y;
  std::vector<const char*> lines;
  // Changes of phase go through here so that phase_start restarts too; the stay times below count
  // from it.
  auto phase = [&](int p) {
    v.phase = p;
    v.phase_start = t;
  };
  if (v.phase != -1) {
    switch (v.kind) {
      case 0: {  // the bird sits on the head
        // The target is worked out anew each frame, so the bird follows a character that moves.
        const float tx = cx + 75 + 2 * m.facing, ty = cy + 14;
        if (v.phase == 0) {
          move_toward(v.x, v.y, tx, ty, 260, dt);
          // The flutter is added after the step and shifts the bird by up to 1.5 points, which the
          // arrival distance of 6 leaves room for.
          v.y += 1.5f * std::sin(9 * t);
          if (std::hypot(v.x - tx, v.y - ty) < 6) {
            lines.push_back(pick(app, std::array<const char*, 3>{"Uh... hello, little bird?", "Hey! I'm not a tree!",
                                                                 "Tweet tweet to you too."}));
            phase(1);
          }
        } else if (v.phase == 1) {
          v.x = tx;
          v.y = ty;
          // The bird stays 9 s, or flies off as soon as the character does anything but idle or an
          // activity, such as walking or jumping.
          if (t - v.phase_start > 9 || (m.state != MotionState::idle && m.state != MotionState::activity)) {
            lines.push_back(pick(app, std::array<const char*, 2>{"Bye bye, birdie!", "Come visit again!"}));
            phase(2);
          }
        }
        break;
      }
      case 1: {  // the butterfly loops around and is chased
        // This phase lasts one frame: the line is queued and the staying code below runs in the
        // same pass, while the butterfly is still at the edge and flies in from there.
        if (v.phase == 0) {
          lines.push_back(pick(app, std::array<const char*, 2>{"Ooh, a butterfly!", "Pretty butterfly! Come here!"}));
          phase(1);
        }
        if (v.phase == 1) {
          // The butterfly aims at a point swinging 160 points to each side of the character's
          // middle and 40 up and down. The two rates differ, so the path wanders instead of
          // tracing one line.
          const float tx = cx + 75 + 160 * std::sin(0.9f * t), ty = cy - 20 + 40 * std::sin(1.7f * t);
          move_toward(v.x, v.y, tx, ty, 150, dt);
          if (m.state == MotionState::idle && is_character_free(app) && !talking(app)) {
            // While this is set, quirk_step starts nothing, so each way out of the chase has to
            // clear it again.
            app.acts->chasing = true;
            const float gap = v.x - (cx + 75);
            // Within 10 points the facing stays as it is; otherwise the character would flip from
            // side to side as the butterfly passes overhead.
            if (std::fabs(gap) > 10) m.facing = gap > 0 ? 1.0f : -1.0f;
            // It jumps when the butterfly is within 30 points sideways, at least 1.6 s after the
            // last jump.
            if (std::fabs(gap) < 30 && t > app.acts->next_chase_jump) {
              app.acts->next_chase_jump = t + 1.6f;
              set_motion(m, MotionState::jumping, -560);  // the timer is the vertical speed
              m.f[0] = 120 * m.facing;
            }
          }
          if (t - v.phase_start > 14) {
            app.acts->chasing = false;
            lines.push_back(pick(app, std::array<const char*, 3>{"Aww, come back!", "So close!", "Bye, butterfly!"}));
            phase(2);
          }
        }
        break;
      }
      case 2: {  // the paper airplane flies to the hand
        if (v.phase != 2) {
          const float tx = cx + 110, ty = cy + 100;
          move_toward(v.x, v.y, tx, ty, 320, dt);
          v.y += 0.8f * std::sin(3 * t);
          // Landing takes a distance under 8 points or 20 s in the air, so a note still arrives
          // when the character keeps moving away.
          if (std::hypot(v.x - tx, v.y - ty) < 8 || t - v.appeared > 20) {
            v.phase = -1;
            NoteLine note;
            // A carried note is news and goes before the stock lines. It is emptied once read,
            // because the news check below waits for as long as one is carried.
            if (app.acts->carried_note) {
              note.text = *app.acts->carried_note;
              note.delivered = true;
              app.acts->carried_note.reset();
              // The page is set just while the window is closed, so a reader is not moved off the
              // page they have open.
              if (!app.app_window->open) app.app_window->tab = 9;  // the news page, for when the window opens
            } else {
              note.text = pick(app, kNotes);
            }
            // An idle character on the ground picks the airplane up and reads after 1.1 s. On a
            // perch or busy, it looks surprised for 0.8 s and reads after 0.6 s, without its
            // motion being interrupted.
            if (m.state == MotionState::idle && !app.life.perch) {
              app.acts->chasing = false;
              LifeCall r(app);
              life::start_motion_activity(r.c, life::pick_up_look, 0);
              note.at = t + 1.1f;
            } else {
              app.acts->surprised_until = t + 0.8f;
              note.at = t + 0.6f;
            }
            app.acts->note = std::move(note);
            lines.push_back("Huh? A paper airplane!");
          }
        }
        break;
      }
      case 3: {  // the spider drops on its thread
        if (v.phase == 0) {
          // The target x is the spider's own, so it comes straight down its thread to 6 points
          // below the character's y.
          move_toward(v.x, v.y, v.x, cy + 6, 140, dt);
          if (std::fabs(v.y - (cy + 6)) < 2) {
            lines.push_back(pick(app, std::array<const char*, 3>{"EEK! A spider!", "AAAH! Spider!", "Nope nope nope!"}));
            app.acts->surprised_until = t + 1.5f;
            // Just an idle or active character jumps and runs; in other motions, a walk for
            // example, it is surprised but carries on.
            if (m.state == MotionState::idle || m.state == MotionState::activity) {
              {
                LifeCall r(app);
                // The running activity is stopped before the jump is set, so that the jump is the
                // motion that remains.
                life::stop_current_act(r.c);
              }
              set_motion(m, MotionState::jumping, -450);
              // Faces away from the spider: one hanging to the right of the middle turns the
              // character left.
              m.facing = v.x > cx + 75 ? -1.0f : 1.0f;
              app.acts->chasing = true;
              app.acts->scared = true;
              // The scare outlasts the spider's 2 s stay. It ends after 4 s in the check below the
              // switch, which also clears chasing.
              app.acts->scared_until = t + 4;
            }
            phase(1);
          }
        } else if (v.phase == 1) {
          if (t - v.phase_start > 2) phase(2);
        } else {
          v.y -= 120 * dt;
          // The spider climbs back up its thread and is gone once above the top edge; the shared
          // flight below leaves it out.
          if (v.y < d.top) v.phase = -1;
        }
        break;
      }
      default: v.phase = -1;
    }
    // Bird and butterfly leave alike: 220 points a second toward the side they came from, rising
    // at 110 to 170 a second with a flutter. The slot frees once they are well past the left,
    // right or top edge.
    if (v.phase == 2 && v.kind != 3) {
      v.x += 220 * v.direction * dt;
      v.y += (30 * std::sin(9 * t) - 140) * dt;
      if (v.x < d.left - 80 || v.y < d.top - 60 || v.x > d.right + 80) v.phase = -1;
    }
    // A limit for a visit that doesn't finish, such as a bird that can't catch a moving character.
    // After 60 s it is sent off, and the slot comes free for the news and the next acts.
    if (v.phase != -1 && v.phase != 2 && t - v.appeared > 60) phase(2);
  }
  for (const char* l : lines) say_casually(app, l);

  if (app.acts->scared && t > app.acts->scared_until) {
    app.acts->scared = false;
    app.acts->chasing = false;
    say_casually(app, "Phew. I'm fine. Totally fine.");
  }
  if (app.acts->note && t > app.acts->note->at) {
    // The note is taken out and its slot emptied before the line is said, so it is read once.
    const NoteLine n = std::move(*app.acts->note);
    app.acts->note.reset();
    const std::string line = "A note! " + n.text;
    if (n.delivered)
      say_line_str(app, line);
    else
      say_casually(app, line);
  }
  // News, by paper airplane, or at once into the chat when motion is to be calm.
  const uint8_t state = m.state;
  // News waits for a character that is settled, not one in the middle of a walk or jump.
  const bool placed = state == MotionState::idle || state == MotionState::activity || state == MotionState::at_desk ||
                      state == MotionState::at_home;
  // The visitor slot must be free, with no note waiting or carried: a second delivery would
  // overwrite the first. Meetings, focus sessions, running acts, a hidden character and deep flood
  // water hold the news back too.
  if (t >= app.acts->next_news_check && app.acts->visitor.phase == -1 && !app.acts->note && !app.acts->carried_note &&
      !in_meeting(app) && !app.life_pass.hidden && placed && !app.tasks.focus_session && !any_act_running(app) &&
      not_flooded(app)) {
    // The next look is set before asking: 2 s away when there is nothing, 90 s when a line was
    // found.
    app.acts->next_news_check = t + 2;
    if (std::optional<std::string> line = store_fetched_news(app)) {
      app.acts->next_news_check = t + 90;
      const bool calm = app.block.motion == MotionChoice::Calm ||
                        (app.block.motion == MotionChoice::Follow && app.life_pass.reduce_motion);
      if (calm) {
        // Due at the present time, but the note check above has already run and asks for a later
        // clock, so the line is said on a following frame.
        app.acts->note = NoteLine{std::move(*line), t, true};
      } else {
        // Set before the airplane starts, since the landing code looks here for what it brings.
        app.acts->carried_note = std::move(*line);
        pick_side_entry(app);
      }
    }
  }
}

// ---- step 26: spontaneous acts ----

void spontaneous_act_step(AppState& app) {
  // Starts an act of the character's own accord when one is due. Each check that fails either puts
  // the time off or leaves it due; an act_forced request skips the mood and home checks but still
  // waits for a free character.
  const float now = app.life.m.clock;
  ActsState& a = *app.acts;
  // Stands ahead of the timing checks, so a visit ends on time even when no act is due.
  if (a.friend_visit && now > a.friend_visit_end) {
    a.friend_visit = false;
    friend_visit_ends(app);
  }
  // Zero means the first frame: the first act waits at least 60 s.
  if (a.next_act_time == 0) {
    a.next_act_time = now + 60;
    return;
  }
  if (now < a.next_act_time) return;
  if (!a.act_forced && (is_quiet(app) || !is_lively(app) || app.block.calm_start)) {
    a.next_act_time = now + 20;
    return;
  }
  // At home, on a short walk or heading home, the home holds its own acts back.
  if (!a.act_forced && homes::holds_back_own_acts(app.home)) {
    a.next_act_time = now + 20;
    return;
  }
  // This holds for forced acts too. The flag is still set here, so the request is tried again in
  // 20 s and not lost.
  if (!is_character_free(app) || talking(app)) {
    a.next_act_time = now + 20;
    return;
  }
  // Returns without moving the due time, so the act can start on the first frame after the water,
  // the visitor or the waiting request is gone.
  if (!not_flooded(app) || a.visitor.phase != -1 || chat_request_waiting(app)) return;
  const bool forced = a.act_forced;
  // Used up here, even if the pick below finds no act.
  a.act_forced = false;
  const bool play = app.block.mode == AppMode::Play;
  // The next act is due in 90 to 240 s, in Play mode 40.5 to 108 s. It is set before the pick, so
  // finding nothing also waits that long.
  a.next_act_time = now + (90 + 150 * draw(app)) * (play ? 0.45f : 1.0f);

  acts::PickContext c;
  c.requested = forced;
  c.mode = static_cast<acts::PickMode>(static_cast<uint8_t>(app.block.mode));
  c.in_meeting = in_meeting(app);
  c.quiet_time = app.tasks.focus_session.has_value() || work_timer_running(app);
  c.lively = is_lively(app);
  c.pranks = app.block.pranks;
  c.calm_start = app.block.calm_start;
  c.weather_on = weather_running(app);
  c.weather_weight = weather_act_weight_now(app);
  if (a.previous_act) c.previous = *a.previous_act;
  c.r = draw(app);
  const std::time_t wall = static_cast<std::time_t>(pass_wall_seconds(app));
  std::tm local{};
  localtime_r(&wall, &local);
  // The pick gets the hour in the user's time zone, 0 to 23.
  c.local_hour = local.tm_hour;
  const std::optional<std::size_t> n = acts::pick_spontaneous_act(c);
  if (!n) return;
  a.previous_act = static_cast<uint8_t>(*n);
  act_start(app, *n);
}

}  // namespace zeppik

namespace zeppik {

// Moves the character one frame, then speaks the phone lines that came due and drives the
// performing act. Whether a call runs and how far it had got are read before the motion, which may
// end it.
void acts_motion_step(AppState& app, float dt) {
  const bool calling = app.life.m.state == MotionState::activity && app.life.m.kind == life::drink;
  const float before = app.life.m.timer;
  motion_step(app, dt);
  if (calling) {
    const bool still = app.life.m.state == MotionState::activity && app.life.m.kind == life::drink;
    // If the call ended in this frame, the timer no longer belongs to it, so its last moment is
    // worked out from the old time plus dt.
    say_phone_call_lines(app, before, still ? app.life.m.timer : before + dt);
  }
  drive_performing_act(app, dt);
}

void paint_visitor_props(const AppState& app, Painter& p, const ScreenRect& d, Vec2 origin) {
  const SmallVisitor& v = app.acts->visitor;
  if (v.phase == -1 || (v.kind == 0 && v.phase == 1)) {
    if (v.phase == -1) return;
  }
  // Out to 60 points beyond the sides the visitor is still painted, so one crossing between two
  // displays shows its part on both.
  if (v.x < d.left - 60 || v.x > d.right + 60) return;
  // The way it looks is the way it flies: one from the left has direction -1 and faces right, and
  // turns round when it leaves.
  const float dir = v.phase == 2 ? v.direction : -v.direction;
  const Vec2 c{v.x - origin.x, v.y - origin.y};
  const float t = app.life.m.clock;
  switch (v.kind) {
    case 0: {  // a small bird
      const float flap = std::sin(14 * t) * 4;
      p.ellipse(c, {6, 4.5f}, 0, Color32::rgb(70, 110, 190), Stroke{});
      p.circle_filled({c.x + 5 * dir, c.y - 3}, 3.2f, Color32::rgb(70, 110, 190));
      p.convex_polygon({{c.x + 8 * dir, c.y - 3.5f}, {c.x + 11.5f * dir, c.y - 2.5f}, {c.x + 8 * dir, c.y - 1.5f}},
                       Color32::rgb(240, 170, 40), Stroke{});
      p.circle_filled({c.x + 6 * dir, c.y - 4}, 0.9f, Color32::rgb(20, 20, 20));
      p.convex_polygon({{c.x - 2 * dir, c.y - 1}, {c.x + 2 * dir, c.y - 1}, {c.x - 3 * dir, c.y - 5 - flap}},
                       Color32::rgb(50, 85, 160), Stroke{});
      break;
    }
    case 1: {  // a butterfly
      // The absolute value makes the wings open and close: width 1.5 to 6.5 points, distance from
      // the body 3 to 10.
      const float f = std::fabs(std::sin(14 * t));
      const float w = 5 * f + 1.5f, off = 3 + 7 * f;
      const Color32 orange = Color32::rgb(240, 140, 40), purple = Color32::rgb(160, 90, 220);
      p.ellipse({c.x - off, c.y - 2}, {w, 6}, 0, orange, Stroke{});
      p.ellipse({c.x + off, c.y - 2}, {w, 6}, 0, orange, Stroke{});
      p.ellipse({c.x - off * 0.7f, c.y + 3}, {w * 0.8f, 4}, 0, purple, Stroke{});
      p.ellipse({c.x + off * 0.7f, c.y + 3}, {w * 0.8f, 4}, 0, purple, Stroke{});
      p.line_segment({c.x, c.y - 5}, {c.x, c.y + 6}, Stroke{1.8f, Color32::rgb(50, 40, 30)});
      break;
    }
    case 2: {  // a paper airplane
      const Stroke edge{1, Color32::rgb(140, 140, 140)};
      const Vec2 nose{c.x + 14 * dir, c.y};
      p.convex_polygon({nose, {c.x - 10 * dir, c.y - 7}, {c.x - 4 * dir, c.y}}, Color32::rgb(250, 250, 250), edge);
      p.convex_polygon({nose, {c.x - 4 * dir, c.y}, {c.x - 9 * dir, c.y + 5}}, Color32::rgb(225, 228, 235), edge);
      break;
    }
    case 3: {  // a spider on its thread
      const Color32 black = Color32::rgb(30, 25, 25);
      p.line_segment({c.x, d.top - origin.y}, {c.x, c.y - 8}, Stroke{1, Color32::from_rgba_unmultiplied(173, 173, 173, 200)});
      for (int k = 0; k < 4; ++k) {
        // Each row of legs is shifted by one radian, so the legs don't wiggle in step. The loop
        // below mirrors each row, which makes eight.
        const float wig = 1.5f * std::sin(8 * t + static_cast<float>(k)), y0 = c.y - 2 + 1.6f * static_cast<float>(k);
        for (float s : {-1.0f, 1.0f}) {
          const Vec2 knee{c.x + s * 4.5f, y0 - 2.5f}, foot{c.x + s * 7, y0 + 2 + wig};
          p.line({{c.x + s * 2, y0}, knee, foot}, Stroke{1.3f, black});
        }
      }
      p.circle_filled(c, 5, black);
      p.circle_filled({c.x, c.y - 5}, 3.2f, black);
      p.circle_filled({c.x - 1.2f, c.y - 5.5f}, 0.9f, Color32::rgb(255, 255, 255));
      p.circle_filled({c.x + 1.2f, c.y - 5.5f}, 0.9f, Color32::rgb(255, 255, 255));
      break;
    }
    default: break;
  }
}

constexpr float kCutSkyPaintInterval = 1.0f / 15;

// How often the overlays need painting: no interval while something moves across them that would
// look jerky, else a slower pace for the weather alone.
std::optional<float> sky_paint_interval(const AppState& app) {
  const CharacterMotion& cm = app.life.m;
  const bool overlay_act = life::in_activity(cm, life::perch_gag) && life::overlay_act_shown(cm.sub, cm.timer);
  if (app.acts->visitor.phase != -1 || sport_on_overlay(app) || lasso_in_flight(app) || app.lookout->run ||
      overlay_act)
    return std::nullopt;
  // Cut to its picture, every new outline makes the window system paint again what the flakes uncover: calm, it
  // changes at half the stages' pace.
  if (sky_cut_to_outline(app)) return kCutSkyPaintInterval;
  return kStagePaintInterval;
}

// Lays one clear, click-through window over each display and paints what reaches beyond the
// character's own window. With nothing to show, or where such windows are not allowed, it declares
// none.
void sky_overlays(AppState& app, PassHost& host) {
  const SmallVisitor& v = app.acts->visitor;
  const bool visitor = !(v.phase == -1 || (v.kind == 0 && v.phase == 1));  // a bird on the head is drawn as it sits
  // The perch gags' props that reach far beyond the character window: the yo-yo, the paper plane, the spider.
  const CharacterMotion& cm = app.life.m;
  const bool gag_prop = life::in_activity(cm, life::perch_gag) && life::overlay_act_shown(cm.sub, cm.timer);
  const bool lasso = lasso_in_flight(app);
  const bool lookout = lookout_on_overlay(app);
  if (!visitor && !gag_prop && !lasso && !lookout && !weather_on_screen(app) && !sport_on_overlay(app)) return;
  if (!display_wide_window_allowed(app, weather_on_screen(app))) return;
  const auto& displays = app.life_pass.displays;
  // Each overlay covers a whole display, the costliest of windows to paint: while calm it is painted at the
  // stages' pace, the frames between keeping its last picture.
  const std::optional<float> paint_every = sky_paint_interval(app);
  Context* ctx = host.ui_context();
  for (std::size_t i = 0; i < displays.size(); ++i) {
    const ScreenRect& d = displays[i];
    const ViewportId id = viewport_id("sky", static_cast<uint64_t>(i));
    // Set for the window before it is shown; without a context the pace is not limited.
    if (ctx) ctx->set_paint_every(id, paint_every);
    ViewportSettings s;
    s.title = "Zeppik weather";
    s.position = Vec2{d.left, d.top};
    s.inner_size = Vec2{d.right - d.left, d.bottom - d.top};
    s.resizable = false;
    s.transparent = true;
    s.decorations = false;
    s.active = false;
    s.has_shadow = false;
    s.skip_taskbar = true;
    s.mouse_passthrough = true;
    s.window_level = WindowLevel::AlwaysOnTop;
    // Its outline changes with every frame where no compositor runs: a manager's frame would follow it a moment
    // later, showing the flakes cut to slivers in between.
    s.unmanaged = true;
    app.levels->declared_windows.push_back({id, "Zeppik weather"});
    if (ctx)
      if (const std::optional<ViewportInfo> info = ctx->viewport_info(id)) set_sky_cut_to_outline(app, info->cut_to_outline);
    // The weather is painted first, so the visitor, the game, the lasso and the gag props lie over
    // the flakes.
    host.show_window(id, s, [&](Painter& p) {
      paint_weather_overlay(app, p, d);
      if (visitor) paint_visitor_props(app, p, d, Vec2{d.left, d.top});
      paint_sport_on_overlay(app, host, p, d, Vec2{d.left, d.top});
      if (lasso) paint_home_scene(app, p, d, Vec2{d.left, d.top});
      if (lookout) paint_lookout(app, host.ui_context(), p, d);
      if (gag_prop) {
        const Vec2 at = character_position(app), origin{d.left, d.top};
        // The gag is placed in global points around the hand and head; this turns them into points
        // of this display's window.
        life::paint_overlay_act(p, [origin](Vec2 q) { return q - origin; }, cm.sub, cm.timer,
                                at + app.life_pass.draw_memory.hand_anchor, at + app.life_pass.draw_memory.head_anchor,
                                cm.shown_facing);
      }
    });
    host.send_command(id, ViewportCommand::outer_position(*s.position));
    host.send_command(id, ViewportCommand::inner_size(*s.inner_size));
  }
}

}  // namespace zeppik
