/*
 * Starts, drives and ends the one running game, kept as a GameSession in the host's GamesState.
 * start_game builds the session, apply_arcade_report puts the windows' input into it, and
 * game_step hands that input to the game and removes expired bursts and popups. The motion state
 * has to agree with the session: game_step drops a game whose character was moved on to something
 * else, and end_game sets the motion to idle if it still says game. finish_game only marks the
 * session, which then stays for 25 seconds before game_step drops it.
 */
#include "src/games/running.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "src/acts/stage.h"

namespace zeppik::games {

[[noreturn]] void own_state_fault() {
  std::fputs("internal fault: a game's own state\n", stderr);
  std::abort();
}

// The clamp lets callers pass values outside 0 to 1, as Golf's swing does, and holds the curve at
// its ends. It starts and ends flat; 0.25 gives 0.156.
float smoothstep01(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3 - 2 * x);
}

uint32_t& game_best_score(GameHost& host, std::size_t g) {
  return host.best_scores()[std::string(game_entry(g).best_score_key())];
}

bool game_in_play(const GamesState& g) { return g.game && g.game->finished == 0; }

namespace {

// A motion other than sport belongs to another act by now and is left alone.
void end_sport(GameHost& host) {
  host.games().sport.reset();
  if (host.motion_state() == motion::sport) host.set_motion(motion::idle, 0);
}

}  // namespace

void end_game(GameHost& host) {
  host.games().game.reset();
  if (host.motion_state() == motion::game) host.set_motion(motion::idle, 0);
}

bool start_game(GameHost& host, std::size_t g) {
  const uint8_t m = host.motion_state();
  if (m != motion::idle && m != motion::activity && m != motion::riding && m != motion::sport && m != motion::game)
    return false;
  // The last of the refusals, all made before anything is changed. Ruling out an empty display
  // list also keeps size() - 1 below from wrapping.
  if (host.window_job_pending() || host.window_lift_under_way() || host.displays().empty()) return false;
  host.stop_current_act();
  host.games().game.reset();
  host.games().sport.reset();
  host.clear_running();
  if (g >= game_count()) g = 0;
  const Game& game = game_entry(g);
  const uint32_t best = game_best_score(host, g);
  const std::size_t current = std::min(host.current_display(), host.displays().size() - 1);
  GameSession s;
  s.displays = game.spans_displays() ? acts::screen_row(host.displays(), current) : std::vector<std::size_t>{current};
  s.display = current;
  const ScreenRect& d = host.displays()[current];
  s.pointer = Vec2{host.box().x + 75, d.usable_top + 200};
  // The new state may set the character's motion, so this must follow stop_current_act.
  s.state = game.new_game_state(host);
  s.started_at = host.now();
  s.best_at_start = best;
  s.lives = game.starting_lives();
  s.game = static_cast<uint8_t>(g);
  // A game that moves the character itself keeps the motion its new state gave it.
  const bool drives = game.drives_character(host, *s.state);
  host.games().game = std::move(s);
  if (!drives) host.set_motion(motion::game, 10);
  host.games().raise_arcade = true;
  host.say_line(std::string(game.intro_line()));
  return true;
}

// Only beating an earlier best counts as a new one: 60 after 40 does, while 60 after 0 or after 80
// gets the line for 50 and more.
std::string finish_line(uint32_t score, uint32_t best_at_start) {
  const std::string n = std::to_string(score);
  if (score > best_at_start && best_at_start != 0) return "A new best: " + n + "! I knew you had it in you!";
  if (score >= 50) return n + " points! We make a great team.";
  return "Game over! " + n + (score == 1 ? " point" : " points") + ". Another go?";
}

// Works on the session passed in, because the host's own is empty while game_step runs
// update_game. The line compares with best_at_start, as the saved best has just been raised to the
// score.
void finish_game(GameHost& host, GameSession& s) {
  s.finished = 1;
  s.finished_at = host.now();
  uint32_t& best = game_best_score(host, s.game);
  best = std::max(best, s.score);
  host.say_line(finish_line(s.score, s.best_at_start));
  host.play_effect("Sosumi", 0.25f);
}

void stop_games(GameHost& host) {
  end_sport(host);
  host.stop_acts_stopped_with_games();
  end_game(host);
  host.say_line("Good game!");
}

// If the first try is refused, whatever holds the character is cleared away and the start is tried
// again. That can still fail, for instance without displays, and leaves the character idle.
void play_game_from_menu(GameHost& host, std::size_t g) {
  end_sport(host);
  host.stop_running_exclusive_acts();
  if (start_game(host, g)) return;
  host.stop_current_act();
  host.drop_window_jobs();
  host.set_motion(motion::idle, 0);
  (void)start_game(host, g);
}

void game_step(GameHost& host, float dt) {
  GamesState& gs = host.games();
  if (!gs.game) return;
  // The session leaves the host for the length of the step and returns only on the last line, so
  // each early return below drops the game. update_game gets the own state separately, since
  // s.state is empty meanwhile, and a game put into the host during that call would be
  // overwritten.
  GameSession s = std::move(*gs.game);
  gs.game.reset();
  std::unique_ptr<GameOwnState> own = std::move(s.state);
  if (!own) {
    if (host.motion_state() == motion::game) host.set_motion(motion::idle, 0);
    return;
  }
  const Game& game = game_entry(s.game);
  const bool drives = game.drives_character(host, *own);
  const auto& displays = host.displays();
  if (host.current_display() != s.display || s.display >= displays.size() ||
      (host.motion_state() != motion::game && !drives)) {
    if (host.motion_state() == motion::game) host.set_motion(motion::idle, 0);
    return;
  }
  if (!drives) {
    const float floor = host.ground_y();
    const Vec2 box = host.box();
    // Up to 80 points above the floor the box sinks at 700 points a second: 30 above with a frame
    // of 0.016 moves it 11.2. Without a frame time, 11.67 stands for a sixtieth of a second. From
    // higher up, or from below the floor, it is put there at once.
    const float above = floor - box.y;
    if (above > 0.5f && above <= 80) {
      const float frame = host.last_frame_time();
      const float step = frame > 0 ? 700 * frame : 11.67f;
      host.place_box({box.x, box.y + std::min(above, step)});
    } else if (box.y != floor) {
      host.place_box({box.x, floor});
    }
  }
  if (s.finished == 1 && host.now() - s.finished_at > 25) {
    host.set_motion(motion::idle, 0);
    return;
  }
  game.update_game(host, s, *own, displays[s.display], dt);
  // Presses left in would count again in the next update.
  s.clicks.clear();
  const float now = host.now();
  std::erase_if(s.bursts, [now](const GameBurst& b) { return now - b.start > kBurstLife; });
  std::erase_if(s.popups, [now](const GamePopup& p) { return now - p.start > kPopupLife; });
  s.state = std::move(own);
  gs.game = std::move(s);
}

// Presses add up and a flag raised by one window stays raised, but the last report with a pointer
// wins.
void merge_report(ArcadeReport& into, const ArcadeReport& one) {
  into.presses.insert(into.presses.end(), one.presses.begin(), one.presses.end());
  if (one.pointer) into.pointer = one.pointer;
  into.held = into.held || one.held;
  into.stop = into.stop || one.stop;
  into.play_again = into.play_again || one.play_again;
}

void apply_arcade_report(GameHost& host, const ArcadeReport& r) {
  GamesState& gs = host.games();
  if (!gs.game) return;
  if (r.stop) {
    end_game(host);
    host.say_line(kGoodGameLine);
    return;
  }
  if (r.play_again) {
    // The index is read before the reset destroys the session. Setting the game motion next lets
    // start_game's motion test pass.
    const uint8_t g = gs.game->game;
    gs.game.reset();
    host.set_motion(motion::game, 10);
    (void)start_game(host, g);
    return;
  }
  if (r.pointer) gs.game->pointer = *r.pointer;
  // The button's state replaces the old one, while clicks pile up until game_step has used them.
  gs.game->button_held = r.held;
  gs.game->clicks.insert(gs.game->clicks.end(), r.presses.begin(), r.presses.end());
}

}  // namespace zeppik::games
