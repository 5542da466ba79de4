// Bandit Bonk, Balloon Pump, Fishing and Dogfight over a scripted desktop: their catalogue answers, score and line
// tables, the drawing helpers' geometry, and whole games played frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "src/chat/talk_play.h"
#include "src/games/balloon_pump.h"
#include "src/games/bonk.h"
#include "src/games/catalogue.h"
#include "src/games/dogfight.h"
#include "src/games/fishing.h"
#include "src/games/game_drawing.h"
#include "src/games/running.h"
#include "src/memory/block.h"
#include "tests/games/world_host.h"

namespace zeppik::games {
namespace {

using testing::WorldHost;

// One frame at sixty per second. Frame counts in these tests turn into seconds through it, so
// frames(60) is one second of play.
constexpr float kDt = 1.0f / 60;

// Compares the whole popup text, so "+10" does not match a popup reading "Quick! +10".
bool has_text(const std::vector<GamePopup>& popups, std::string_view text) {
  return std::any_of(popups.begin(), popups.end(), [&](const GamePopup& p) { return p.text == text; });
}
// Looks for a whole line too, wherever it stands in the list. Tests that care about the order
// compare lines.back() instead.
bool said(const std::vector<std::string>& lines, std::string_view text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// Drives one game through the host. s() dereferences the running session, so it needs start()
// first and must not be used once h.state.game is empty; the loops here test that before they
// step.
struct Play : ::testing::Test {
  WorldHost h;
  GameSession& s() { return *h.state.game; }
  // The caller names the state type that belongs to the game it started; each game's fixture wraps
  // this in a g() of its own.
  template <typename S>
  S& own() {
    return own_state_as<S>(*s().state);
  }
  void start(std::size_t g) {
    // A failed ASSERT in a void helper returns from the helper alone, so the test body would carry
    // on after it.
    ASSERT_TRUE(start_game(h, g));
    // Drops what was said during the start, so later checks on h.lines see the lines of play.
    // h.casual is kept.
    h.lines.clear();
  }
  // Frames of the pass: the character's own motion, then the game's drive.
  void frames(int n, float dt = kDt) {
    // The session is looked at again before each frame because a step may end it.
    for (int i = 0; i < n && h.state.game; ++i) {
      // The clock moves first, so the motion and the game step both see the new time.
      h.clock += dt;
      h.move_frame(dt);
      game_step(h, dt);
    }
  }
  void click(Vec2 at) {
    // A click waits in the session's queue and is taken by the next game step, so one frame
    // follows at once. The clock is therefore 1/60 s later when the click is judged.
    s().clicks.push_back(at);
    frames(1);
  }
};

// ---- the catalogue --------------------------------------------------------------------------------------------

TEST(MouseGames, CatalogueAnswers) {
  struct Case {
    std::size_t g;
    std::string_view title, key, end;
    uint32_t lives;
    bool spans;
    PlayCursor cursor;
  } cases[] = {
      {2, "Bandit Bonk", "whack_best", "Time's up!", 0, false, PlayCursor::none},
      {3, "Balloon Pump", "pump_best", "Game over!", 3, false, PlayCursor::none},
      {4, "Fishing", "fish_best", "Nice fishing!", 0, false, PlayCursor::none},
      {5, "Dogfight", "dogfight_best", "Shot down!", 3, true, PlayCursor::crosshair},
  };
  // Indices 0 and 1 exist as well but are not in the table above; a new game changes this count.
  ASSERT_EQ(game_count(), 6u);
  for (const Case& c : cases) {
    const Game& g = game_entry(c.g);
    EXPECT_EQ(g.game_title(), c.title);
    EXPECT_EQ(g.best_score_key(), c.key);
    EXPECT_EQ(g.end_line(), c.end);
    EXPECT_EQ(g.starting_lives(), c.lives);
    EXPECT_EQ(g.spans_displays(), c.spans);
    EXPECT_EQ(g.play_cursor(), c.cursor);
    EXPECT_EQ(g.game_chat_lines().size(), 2u);
  }
  // Rows sit on both sides of each step. Game 2 goes up at 5 and 10 and stays at 3, even for a
  // streak of 500; game 5 goes up at 3, 6 and 9 and stays at 4. Games 3 and 4 still give 1 at a
  // streak of 40.
  struct Mult {
    std::size_t g;
    uint32_t streak, m;
  } mults[] = {{2, 4, 1}, {2, 5, 2}, {2, 9, 2}, {2, 10, 3}, {2, 500, 3}, {3, 40, 1}, {4, 40, 1},
               {5, 2, 1}, {5, 3, 2},  {5, 5, 2},  {5, 6, 3},   {5, 8, 3},  {5, 9, 4},  {5, 90, 4}};
  for (const Mult& m : mults) EXPECT_EQ(game_entry(m.g).streak_multiplier(m.streak), m.m) << m.g << " " << m.streak;
  // A bare "fish" starts nothing while "let's go fishing" does, and "world war game" finds game 5
  // without a word of its title.
  struct Ask {
    std::string_view text;
    std::optional<uint8_t> game;
  } asks[] = {{"let's go fishing", 4}, {"fish", std::nullopt}, {"a balloon game?", 3}, {"play dogfight", 5},
              {"bonk some bandits", 2}, {"world war game", 5}, {"pump the balloons", 3}};
  for (const Ask& a : asks) EXPECT_EQ(chat::game_from_message(a.text), a.game) << a.text;
}

TEST(MouseGames, BestScoresOfEveryGameAreWrittenAndReadBack) {
  WorldHost h;
  // A different score per game lets a swapped key show: index 2 must come back as 102 and index 5
  // as 105.
  for (std::size_t g = 0; g < game_count(); ++g) game_best_score(h, g) = static_cast<uint32_t>(100 + g);
  PersistentBlock b = default_persistent_block();
  b.best_scores = h.best;
  const PersistentBlock back = parse_memory_text(write_memory_text(b));
  for (std::string_view key : {"shooter_best", "catch_best", "whack_best", "pump_best", "fish_best", "dogfight_best"})
    EXPECT_EQ(back.best_scores.count(std::string(key)), 1u) << key;
  EXPECT_EQ(back.best_scores.at("dogfight_best"), 105u);
  EXPECT_EQ(back.best_scores.at("whack_best"), 102u);
}

// ---- drawing helpers ------------------------------------------------------------------------------------------

TEST(GameDrawing, PointGeneratorsAndPainters) {
  // Twelve steps give thirteen points, and they cover the upper half rather than a closed ring:
  // from x 83.5 through the top at (98, 33.5) to x 112.5. That is a half ellipse about (98, 46)
  // with radii 14.5 and 12.5.
  const auto e = ellipse_points({100, 50}, 2, 0, 12);
  ASSERT_EQ(e.size(), 13u);
  EXPECT_NEAR(e[0].x, 83.5f, 1e-3);
  EXPECT_NEAR(e[0].y, 46, 1e-3);
  EXPECT_NEAR(e[6].x, 98, 1e-3);
  EXPECT_NEAR(e[6].y, 33.5f, 1e-3);
  EXPECT_NEAR(e[12].x, 112.5f, 1e-3);
  // A fish pointing straight down at swing 0: its body reaches L below and above the centre.
  const auto f = fish_body_points({0, 0}, {1, 0}, 1, 10, 4, 0, 16);
  // With 16 steps, index 0 is the tip at 10 along the heading and index 4 is a quarter of the way
  // round, where the sideways reach of 4 shows.
  EXPECT_NEAR(f[0].y, 10, 1e-4);
  EXPECT_NEAR(f[4].x, -4, 1e-4);
  // 27 steps again give one point more than the steps.
  const auto b = balloon_body_points({0, 0}, 0, 20, 0, 27);
  EXPECT_EQ(b.size(), 28u);
  EXPECT_NEAR(b[7].y, 21, 1e-3);
  // Strain marks and the highlight's alpha.
  struct Strain {
    float strain;
    std::size_t lines;
    uint8_t highlight;
  } strains[] = {{0, 0, 150}, {1, 3, 250}};
  for (const Strain& c : strains) {
    Painter p;
    paint_balloon(p, Color32::rgb(200, 0, 0), {100, 100}, 30, 0, c.strain);
    std::size_t lines = 0;
    // The painter holds shapes of several kinds. Strain marks are the line segments among them,
    // each 8 long, so other shapes are skipped.
    for (const Shape& sh : p.shapes())
      if (sh.is<LineSegmentShape>()) {
        ++lines;
        const auto& ln = sh.as<LineSegmentShape>();
        EXPECT_NEAR(std::hypot(ln.points[1].x - ln.points[0].x, ln.points[1].y - ln.points[0].y), 8, 1e-3);
        EXPECT_EQ(ln.stroke.color.a, 200);
      }
    EXPECT_EQ(lines, c.lines);
    // The highlight is found by its place as the third shape painted, so a change in paint order
    // has to change this index.
    EXPECT_EQ(p.shapes()[2].as<CircleShape>().fill.a, c.highlight);
  }
  // The rock's dark shading is on the side the character faces.
  for (float facing : {1.0f, -1.0f}) {
    Painter p;
    paint_fishing_rock(p, {}, 100, 230, 400, 650, facing);
    // The second shape lies on the right of a rock spanning x 100 to 230 for both facings. It
    // stays in place and its colour changes: the dark one when the character faces right.
    const auto& far_patch = p.shapes()[1].as<PathShape>();
    EXPECT_GT(far_patch.points[0].x, 180);
    EXPECT_EQ(far_patch.fill == Color32::rgb(98, 93, 88), facing > 0);
  }
  EXPECT_EQ(capitalise_first("a tin can"), "A tin can");
  EXPECT_EQ(capitalise_first(""), "");
}

TEST(GameDrawing, BanditTargetPicksTheStrictlyNearestOutBandit) {
  // Builds a bandit whose head is at x. The hidden and shown places are the same, so the head does
  // not shift while it comes out; 75 is the step from the position to the head.
  const auto bandit = [](float x, bool hit, float appear) {
    BonkBandit b;
    b.hidden_pos = b.shown_pos = {x - 75, 500};
    b.facing = 0;
    b.appear_at = appear;
    b.stay = 2;
    b.hit = hit ? 1 : 0;
    b.hit_at = 0.5f;
    return b;
  };
  // The last argument is the best x found so far. Infinity means no target yet, and it comes back
  // unchanged when no bandit qualifies.
  const float inf = std::numeric_limits<float>::infinity();
  // Equal distances keep the earlier; a hit bandit and one not yet out offer nothing.
  EXPECT_FLOAT_EQ(bandit_target_x({bandit(400, false, 0), bandit(600, false, 0)}, 1, 1, 500, inf), 400);
  // The head at 480 is nearest but already hit, and the one at 700 appeared just 0.01 s ago, so
  // neither replaces infinity.
  EXPECT_FLOAT_EQ(bandit_target_x({bandit(480, true, 0), bandit(700, false, 0.99f)}, 1, 1, 500, inf), inf);
  // The target passed in at 520 is 20 from 500 and the bandit is 200 away, so 520 is kept.
  EXPECT_FLOAT_EQ(bandit_target_x({bandit(700, false, 0)}, 1, 1, 500, 520), 520);
}

// ---- Bandit Bonk ----------------------------------------------------------------------------------------------

struct Bonk : Play {
  BonkState& g() { return own<BonkState>(); }
  // A floor bandit fully out with its head at (x, y), appeared `ago` seconds back.
  BonkBandit& put(float x, float ago, bool is_max = false) {
    BonkBandit b;
    // y grows downwards, so the bandit rises from 900 to 700. The clip bottom at 855 hides what is
    // still below the floor line.
    b.hidden_pos = {x - 75, 900};
    b.shown_pos = {x - 75, 700};
    b.clip_left = 0, b.clip_top = 0, b.clip_right = 1440, b.clip_bottom = 855;
    b.facing = 0;
    // Backdating the appearance sets both how far out the bandit is and how quick a bonk on it
    // counts.
    b.appear_at = h.clock - ago;
    b.stay = 5;
    b.is_max = is_max;
    g().bandits.push_back(b);
    // Puts the game's own next spawn 100 s off, so the bandits in the list are the ones the test
    // placed.
    g().next_spawn_at = h.clock + 100;
    // The reference points into the bandit list; use it before the next put, which may move the
    // elements.
    return g().bandits.back();
  }
};

TEST_F(Bonk, StatusClockAndTheEnd) {
  start(2);
  const auto status = [&] { return *game_entry(2).status_text(h, *s().state); };
  EXPECT_EQ(status(), "0:45 left");
  // No frame is run here: the text is worked out from the clock alone. 45 s less 38 leaves 7,
  // padded to two digits.
  h.clock += 38;
  EXPECT_EQ(status(), "0:07 left");
  h.clock += 7;
  EXPECT_EQ(status(), "0:00 left");
  // Reaching zero on the clock does not end the game by itself; the next step notices it, sets
  // finished and speaks the closing line.
  frames(2);
  EXPECT_EQ(s().finished, 1u);
  EXPECT_EQ(h.best["whack_best"], 0u);
  EXPECT_EQ(h.lines.back(), "Game over! 0 points. Another go?");
  frames(1);
  EXPECT_TRUE(g().bandits.empty());
}

TEST_F(Bonk, BonksScoreWithQuicknessAndTheStreak) {
  start(2);
  // A bonk is worth 10, or 15 when quick, times the multiplier of the streak including this bonk.
  // With 4 before, the streak becomes 5 and gives x2, so a quick one scores 15 * 2 = 30; with 9
  // before, it becomes 10 and a slow one scores 10 * 3 = 30.
  struct Case {
    uint32_t streak_before;
    float ago;
    uint32_t points;
    std::string popup;
  } cases[] = {{0, 0.3f, 15, "Quick! +15"}, {0, 0.8f, 10, "+10"}, {4, 0.8f, 20, "+20 x2"},
               {4, 0.3f, 30, "Quick! +30 x2"}, {9, 0.8f, 30, "+30 x3"}};
  for (const Case& c : cases) {
    s().streak = c.streak_before;
    // Score and popups start afresh in each case, so the total equals this bonk's points and an
    // earlier popup cannot satisfy the check.
    s().score = 0;
    s().popups.clear();
    put(700, c.ago);
    // Three points to the side of the head's x still counts as a hit.
    click({703, 741});
    EXPECT_EQ(s().score, c.points) << c.popup;
    EXPECT_TRUE(has_text(s().popups, c.popup)) << c.popup;
    EXPECT_EQ(s().streak, c.streak_before + 1);
    // The bonk puts the character back at the start of its game motion, seen in the timer at 0.
    EXPECT_EQ(h.state_, motion::game);
    EXPECT_FLOAT_EQ(h.timer, 0);
    // Clears the struck bandit so that the next click meets just the new one.
    g().bandits.clear();
  }
  // Unlike the score, hits and bonks were not reset between cases, so both have run up to 5.
  EXPECT_EQ(s().hits, 5u);
  EXPECT_EQ(g().bonks, 5u);
}

TEST_F(Bonk, MaxTheClipAndTwoUnderOneClick) {
  start(2);
  // A score and a streak are set first so that their loss can be seen. Hitting Max takes both to 0
  // and counts neither as a hit nor as a bonk.
  s().score = 10;
  s().streak = 3;
  put(700, 1, true);
  click({700, 741});
  EXPECT_EQ(s().score, 0u);
  EXPECT_EQ(s().streak, 0u);
  EXPECT_EQ(s().hits, 0u);
  EXPECT_EQ(g().bonks, 0u);
  EXPECT_TRUE(said(h.casual, "Not Max!"));
  EXPECT_TRUE(has_text(s().popups, "Ow! Hey, it's me!"));
  g().bandits.clear();
  // The head still behind its window edge (outside the clip) cannot be hit.
  BonkBandit& hidden = put(700, 1);
  // The head is near y 741, below a clip bottom of 720, so it is not visible and the click must
  // pass it by.
  hidden.clip_bottom = 720;
  click({700, 741});
  EXPECT_EQ(g().bandits[0].hit, 0u);
  g().bandits.clear();
  // Both heads are 5 from the click at 705. One click strikes a single bandit, here the earlier in
  // the list.
  put(700, 1);
  put(710, 1);
  click({705, 741});
  EXPECT_EQ(g().bandits[0].hit, 1u);
  EXPECT_EQ(g().bandits[1].hit, 0u);
}

TEST_F(Bonk, EscapesBreakTheStreakButMaxDoesNot) {
  start(2);
  s().streak = 4;
  // The bandit is already 1 s old and stays 1.1 s. The 20 frames last 0.33 s, enough to run out
  // its stay and have it removed.
  put(700, 1, true).stay = 1.1f;
  frames(20);
  EXPECT_TRUE(g().bandits.empty());
  EXPECT_EQ(s().streak, 4u);
  put(700, 1).stay = 1.1f;
  frames(20);
  EXPECT_EQ(s().streak, 0u);
  // The level follows the bonk count at the next step: 17 bonks give level 3.
  g().bonks = 17;
  frames(1);
  EXPECT_EQ(s().level, 3u);
}

TEST_F(Bonk, BanditsComeFromTheFloorAwayFromTheCharacterOrFromWindows) {
  start(2);
  int floor = 0, top = 0, side = 0;
  for (int i = 0; i < 400; ++i) {
    frames(1);
    for (const BonkBandit& b : g().bandits) {
      // Rebuilds the head's x from the hidden place: 75 across plus 3.5 towards the facing. It
      // must keep at least 120 from the character's centre at 675.
      const float x = b.hidden_pos.x + 75 + 3.5f * b.facing;
      EXPECT_GE(std::abs(x - 675), 120);
    }
    // Emptying the list every frame keeps an old bandit from being looked at twice.
    g().bandits.clear();
  }
  // With a window, bandits come from the floor, its top and its sides.
  h.window_list = {{"Editor", 2, 200, 300, 600, 400}};
  // 3000 frames are 50 s, longer than the 45 s round, so the end is moved out of the way.
  g().ends_at = h.clock + 1000;
  for (int i = 0; i < 3000; ++i) {
    frames(1);
    for (const BonkBandit& b : g().bandits) {
      // The clip tells where a bandit came from: 855 is the floor line, 300 is the window's top
      // edge, and what is left came from a side.
      if (b.clip_bottom == 855) ++floor;
      else if (b.clip_bottom == 300) ++top;
      else ++side;
    }
    g().bandits.clear();
  }
  // Spawns are random, so the test asks that each origin turned up and not how often.
  EXPECT_GT(floor, 0);
  EXPECT_GT(top, 0);
  EXPECT_GT(side, 0);
}

// ---- Balloon Pump ---------------------------------------------------------------------------------------------

TEST(BalloonPump, TieOffPoints) {
  // Points grow faster than size: 30 at 44 but 71 at 60. Stopping close under the popping size
  // doubles them, so a gap of 2 gives 142 while a gap of 3.1 gives the plain 71.
  struct Case {
    float size, pop;
    uint32_t points;
  } cases[] = {{18.5f, 90, 1}, {19, 90, 1}, {44, 90, 30}, {60, 90, 71}, {60, 62, 142}, {60, 63.1f, 71}};
  for (const Case& c : cases) EXPECT_EQ(tie_off_points(c.size, c.pop), c.points) << c.size << " " << c.pop;
}

struct Pump : Play {
  PumpState& g() { return own<PumpState>(); }
  void hold(bool on, int n) {
    for (int i = 0; i < n && h.state.game; ++i) {
      // Sets the button before every frame, so the step sees it as held or released throughout; a
      // change between two calls is what makes a press or a release.
      s().button_held = on;
      frames(1);
    }
  }
};

TEST_F(Pump, PumpTieOffAndTheSmallRelease) {
  h.at.x = 200;  // the display's centre is to the right
  start(3);
  EXPECT_FLOAT_EQ(g().facing, 1);
  // The pump stands 46 in front of the character's centre: 200 + 75 + 46 = 321.
  EXPECT_FLOAT_EQ(g().pump_x, 321);
  // Held through the balloon's arrival: it is pumped from its first frame.
  hold(true, 55);
  EXPECT_FLOAT_EQ(g().size, 0);
  hold(true, 10);
  EXPECT_GT(g().size, 14);
  hold(true, 15);
  const float first = g().size;
  hold(false, 1);
  EXPECT_FLOAT_EQ(g().size, 0);  // tied off
  EXPECT_EQ(g().tied, 1u);
  // Adding 100 to the popping size keeps the expected value clear of the doubling for a near miss,
  // so this is the plain score for that size.
  EXPECT_EQ(s().score, tie_off_points(first, g().pop_size + 100));
  EXPECT_EQ(g().floating.size(), 1u);
  EXPECT_EQ(*game_entry(3).status_text(h, *s().state), "Balloons 1");
  EXPECT_GT(h.happy_until, h.clock);
  // A release at 18 or below leaves the balloon on the stand.
  hold(false, 40);
  // The 40 idle frames before this bring the next balloon; six frames of pumping leave it small.
  hold(true, 6);
  const float small = g().size;
  // Guards the premise: if pumping became faster, the balloon would be tied off and the checks
  // below would test something else.
  ASSERT_LE(small, 18);
  hold(false, 3);
  EXPECT_FLOAT_EQ(g().size, small);
  EXPECT_EQ(g().tied, 1u);
}

TEST_F(Pump, PerfectTieOffAndThreePopsEndTheGame) {
  start(3);
  hold(false, 61);
  // 2.5 under the popping size is near enough for the perfect tie-off, which doubles 18 to the +36
  // below.
  g().pop_size = 40;
  g().size = 37.5f;
  // A tie-off needs a frame with the button up after one spent pumping. Setting the flag stands
  // for that earlier frame without changing the size.
  g().was_pumping = true;
  hold(false, 1);
  EXPECT_TRUE(said(h.casual, "Perfect! Right on the edge!"));
  EXPECT_EQ(s().popups.back().text, "Perfect! +36");
  EXPECT_EQ(s().popups.back().colour, Color32::rgb(255, 225, 80));
  for (int pop = 0; pop < 3; ++pop) {
    hold(false, 80);
    // A popping size of 20 is passed within the 30 held frames. The 80 frames before it let the
    // next balloon arrive, and the lives go 2, 1, 0.
    g().pop_size = 20;
    hold(true, 30);
    EXPECT_EQ(s().lives, 2u - static_cast<uint32_t>(pop));
  }
  EXPECT_EQ(s().finished, 1u);
  EXPECT_TRUE(has_text(s().popups, "POP!"));
  EXPECT_GT(h.scared_until, 0);
  // More pumping after the end must not take another life; the count is unsigned and would wrap
  // below 0.
  hold(true, 30);
  EXPECT_EQ(s().lives, 0u);
}

// ---- Fishing --------------------------------------------------------------------------------------------------

TEST(FishingRules, BiteWindowsCatchesAndSpots) {
  // The window shrinks with the casts left: 0.65 s plus 0.02 s for each, so 10 left gives 0.85 s
  // and 1 left gives 0.67 s.
  struct Window {
    uint32_t left;
    float seconds;
  } windows[] = {{10, 0.85f}, {9, 0.83f}, {1, 0.67f}, {0, 0.65f}};
  for (const Window& w : windows) EXPECT_NEAR(bite_window(w.left), w.seconds, 1e-5) << w.left;
  // The draw runs along the catch chances in order; the first kind ends between 0.329 and 0.331. A
  // value past the end of the table, such as 1.5, falls back to kind 0.
  struct Pick {
    float r;
    uint8_t kind;
  } picks[] = {{0, 0}, {0.329f, 0}, {0.331f, 1}, {0.75f, 3}, {0.82f, 4}, {0.9f, 5}, {0.95f, 6}, {1.5f, 0}};
  for (const Pick& p : picks) EXPECT_EQ(pick_catch(p.r), p.kind) << p.r;
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  // The end needs open room beyond it. The second window ends at 1400, just 40 from the display's
  // edge, so its left end is taken; the last has 200 on the left and 140 on the right, and neither
  // is enough.
  struct Spot {
    WindowInfo w;
    std::optional<float> end;
  } spots[] = {
      {{"A", 1, 100, 300, 500, 300}, 600.0f},        // right end: 840 points beyond it
      {{"A", 1, 900, 300, 500, 300}, 900.0f},        // left end
      {{"A", 1, 100, 700, 500, 300}, std::nullopt},  // too near the floor
      {{"A", 1, 500, 300, 110, 300}, std::nullopt},  // too narrow
      {{"A", 1, 200, 300, 1100, 300}, std::nullopt}, // no room beyond either end
  };
  for (const Spot& s : spots) {
    const auto got = choose_fishing_spot({s.w}, d, 675);
    EXPECT_EQ(got.has_value(), s.end.has_value()) << s.w.x;
    if (got && s.end) EXPECT_FLOAT_EQ(got->end, *s.end);
  }
}

struct Fishing : Play {
  FishingState& g() { return own<FishingState>(); }
  // Frames until the phase is `phase` (at most 20 s).
  void until(uint8_t phase) {
    // Returns at once if the phase is already there, so a caller waiting for the next bite must
    // first run past the present one. Running out of frames is not a failure here; the checks
    // after it have to catch that.
    for (int i = 0; i < 1200 && h.state.game && g().phase != phase; ++i) frames(1);
  }
};

TEST_F(Fishing, ClimbsItsRockAndReachesItsCasts) {
  h.state_ = motion::idle;
  start(4);
  // The game moves the character itself: start_game keeps its climb.
  EXPECT_EQ(h.state_, 12);
  EXPECT_TRUE(g().on_rock);
  EXPECT_FLOAT_EQ(g().rock_top, 605);
  EXPECT_FLOAT_EQ(g().rock_left, 691);
  EXPECT_FLOAT_EQ(g().rock_right, 821);
  // While it climbs, the game moves the character; once casting begins it no longer does, as the
  // second check below shows.
  EXPECT_TRUE(game_entry(4).drives_character(h, *s().state));
  until(casting);
  ASSERT_TRUE(h.state.game);
  EXPECT_EQ(h.state_, motion::game);
  EXPECT_EQ(h.perch, (GameLedge{691, 821, 605}));
  // The box is placed 165 above the surface stood on: 605 - 165 = 440.
  EXPECT_FLOAT_EQ(h.at.y, 440);
  EXPECT_TRUE(said(h.casual, "Perfect spot. Shh..."));
  EXPECT_FALSE(game_entry(4).drives_character(h, *s().state));
  EXPECT_GE(g().bobber_target.x, g().pond_left + 20);
  EXPECT_LE(g().bobber_target.x, g().pond_right - 20);
  // Too early: the wait starts over and no cast is used.
  until(waiting);
  // The place of a click does not matter in this game; what counts is the phase it falls in.
  click({0, 0});
  EXPECT_TRUE(has_text(s().popups, "Too early!"));
  EXPECT_EQ(g().casts_left, 10u);
  // A bite clicked in time reels in a catch.
  until(bite);
  // During a bite, phase_time is its deadline. Ten casts left give 0.85 s, and the tolerance
  // covers the one frame that may have passed.
  EXPECT_NEAR(g().phase_time - h.clock, 0.85f, 0.02f);
  click({0, 0});
  EXPECT_EQ(g().phase, reeling);
  // Runs through the reeling to the next cast, by which time the catch is counted and a cast is
  // used.
  until(casting);
  EXPECT_EQ(g().caught, 1u);
  EXPECT_EQ(g().casts_left, 9u);
  EXPECT_EQ(s().score, catch_kind(g().best_catch).points);
  // Every other bite gets away; after the tenth cast the game is over with the best catch named.
  while (h.state.game && g().phase != done) {
    until(bite);
    // One second outlasts the longest window of 0.85 s, so the bite is missed and until() can wait
    // for a new one.
    frames(60);
  }
  ASSERT_TRUE(h.state.game);
  EXPECT_EQ(s().finished, 1u);
  EXPECT_EQ(g().casts_left, 0u);
  EXPECT_TRUE(has_text(s().popups, "It got away!"));
  const std::string best(catch_kind(g().best_catch).name);
  EXPECT_EQ(h.lines.back(), std::to_string(s().score) + " points! Best catch: " + best + ".");
}

TEST_F(Fishing, HopsOntoAWindowAndEndsWithoutABestWhenNothingBit) {
  h.window_list = {{"Editor", 2, 100, 300, 500, 400}};
  start(4);
  EXPECT_FALSE(g().on_rock);
  EXPECT_EQ(h.state_, 14);
  EXPECT_EQ(h.perch, (GameLedge{100, 600, 300}));
  // The hop ends with the character's centre at 513 + 75 = 588, 12 short of the window's end at
  // 600, and 165 above its top.
  EXPECT_FLOAT_EQ(h.move_to.x, 513);
  EXPECT_FLOAT_EQ(h.move_to.y, 135);
  // The pond begins 40 beyond the window's end and is 420 wide.
  EXPECT_FLOAT_EQ(g().pond_left, 640);
  EXPECT_FLOAT_EQ(g().pond_right, 1060);
  for (int cast = 0; cast < 10; ++cast) {
    until(bite);
    frames(60);
  }
  EXPECT_EQ(s().finished, 1u);
  // With no catch to name, the closing line is the general one.
  EXPECT_EQ(g().best_catch, kNoCatch);
  EXPECT_EQ(h.lines.back(), "Game over! 0 points. Another go?");
}

TEST_F(Fishing, JunkNeverBeatsAFish) {
  start(4);
  until(casting);
  struct Land {
    // The order matters: a boot is best while nothing else is caught, a minnow replaces it though
    // its index is lower, and the can that follows does not replace the minnow.
    uint8_t kind;
    uint8_t best;
    std::string popup;
  } lands[] = {{5, 5, "An old boot..."}, {0, 0, "A minnow! +1"}, {6, 0, "A tin can..."}, {4, 4, "A GOLDEN fish! +20"}};
  for (const Land& l : lands) {
    g().phase = reeling;
    g().catch_kind = l.kind;
    // A reeling phase whose time has already passed lands its catch on the next frame, which skips
    // the random pick.
    g().phase_time = h.clock - 1;
    frames(1);
    EXPECT_EQ(g().best_catch, l.best);
    EXPECT_TRUE(has_text(s().popups, l.popup)) << l.popup;
  }
  // The minnow's 1 and the golden fish's 20 make 21; the boot and the can add nothing.
  EXPECT_EQ(s().score, 21u);
  EXPECT_TRUE(said(h.casual, "WOW! A golden fish!"));
}

// ---- Dogfight -------------------------------------------------------------------------------------------------

TEST(DogfightRules, StatusAreaCloudsAndGuns) {
  DogfightState g;
  g.bandits.resize(3);
  g.plane = PlayerPlane{};
  g.plane->armour = 4;
  g.gun_level = 2;
  g.rapid_until = 105;
  EXPECT_EQ(dogfight_status(g, 100), "3 bandits   Armour 4/6   Twin Brownings (2/6)   Rapid 5s");
  g.plane.reset();
  // Half a second left reads as 1s, and a timer that has run out drops its part from the text, as
  // at 106.
  g.shield_until = 100.5f;
  // Grade 0 reads as the first grade, and 60 further down reads as the last, so out-of-range
  // levels still have a name.
  g.gun_level = 0;
  EXPECT_EQ(dogfight_status(g, 106), "3 bandits   Armour 0/6   Machine guns (1/6)");
  EXPECT_EQ(dogfight_status(g, 100), "3 bandits   Armour 0/6   Machine guns (1/6)   Rapid 5s   Shield 1s");
  // One bandit left is one bandit; none left, none.
  g.bandits.resize(1);
  EXPECT_EQ(dogfight_status(g, 106), "1 bandit   Armour 0/6   Machine guns (1/6)");
  g.bandits.clear();
  EXPECT_EQ(dogfight_status(g, 106), "0 bandits   Armour 0/6   Machine guns (1/6)");
  EXPECT_EQ(gun_grade(6).name, "Ace's guns");
  EXPECT_EQ(gun_grade(60).name, "Ace's guns");
  const std::vector<ScreenRect> two{{0, 1440, 0, 25, 900, 860}, {1440, 2400, 0, 40, 300, 280}};
  // Index 7 has no display in the list and adds nothing; the area spans the other two from 0 to
  // 2400.
  const PlayArea a = play_area(two, {0, 1, 7});
  EXPECT_FLOAT_EQ(a.left, 0);
  EXPECT_FLOAT_EQ(a.right, 2400);
  EXPECT_FLOAT_EQ(a.top, 110);
  EXPECT_FLOAT_EQ(a.bottom, 310);  // never less than 200 below the top
  WorldHost h;
  // The number of clouds follows the width: 1000 gives three and 259 gives none.
  EXPECT_EQ(make_clouds(h, 0, 1000, 25, 860).size(), 3u);
  EXPECT_TRUE(make_clouds(h, 0, 259, 25, 860).empty());
}

struct Dogfight : Play {
  DogfightState& g() { return own<DogfightState>(); }
  Bandit& bandit_at(float x, float y, int32_t hp) {
    Bandit b;
    // Without speed and with its next shot far in the future, the bandit stays where it was put
    // and does not fire during a test.
    b.x = x, b.y = y, b.hp = b.max_hp = hp, b.speed = 0, b.entered = true, b.next_shot = 1e9f;
    g().bandits.push_back(b);
    return g().bandits.back();
  }
};

TEST_F(Dogfight, KillsScoreWithTheStreakAndTheLossOfThePlaneEndsIt) {
  start(5);
  EXPECT_EQ(s().displays, std::vector<std::size_t>{0});
  frames(40);  // the plane takes off
  ASSERT_TRUE(g().plane);
  // Marks the wave as already sent, so the game adds no bandits of its own.
  g().wave_spawned = true;
  // The kill counts towards its own multiplier: the third brings the streak to 3, which gives x2
  // and 200 points.
  struct Kill {
    uint32_t streak_after, points;
  } kills[] = {{1, 100}, {2, 100}, {3, 200}};
  for (const Kill& k : kills) {
    const uint32_t before = s().score;
    // Three bullets finish a bandit in one frame: it is scored once and leaves one falling plane.
    const std::size_t falling = g().falling.size();
    bandit_at(300, 300, 3);
    // Resting bullets laid on the bandit strike in the next step. The last field marks them as the
    // player's; false marks an enemy's.
    for (int i = 0; i < 3; ++i) g().bullets.push_back({300, 300, 0, 0, h.clock, 1, true});
    bandit_at(800, 300, 5);  // keeps the wave from clearing
    frames(1);
    EXPECT_EQ(s().streak, k.streak_after);
    EXPECT_EQ(s().score - before, k.points);
    EXPECT_EQ(g().falling.size(), falling + 1);
    g().bandits.clear();
  }
  // Enemy bullets pass through while invulnerable or shielded.
  g().invulnerable_until = h.clock + 5;
  g().bullets.push_back({g().plane->x, g().plane->y, 0, 0, h.clock, 1, false});
  bandit_at(300, 300, 5);
  frames(1);
  EXPECT_EQ(g().plane->armour, 6);
  // The bullet is still there: it flew through and was not used up.
  EXPECT_EQ(g().bullets.size(), 1u);
  // Shot down three times: the game is over without a guns-down text at the machine guns.
  g().invulnerable_until = g().shield_until = 0;
  g().gun_level = 1;
  for (int life = 0; life < 3 && h.state.game && !s().finished; ++life) {
    while (!g().plane) frames(1);
    // One point of armour lets a single bullet bring the plane down.
    g().plane->armour = 1;
    g().bullets.push_back({g().plane->x, g().plane->y, 0, 0, h.clock, 1, false});
    // Both timers are cleared after the plane is back, for while either runs the bullet would pass
    // through and no life would be lost.
    g().invulnerable_until = g().shield_until = 0;
    frames(1);
    EXPECT_EQ(s().streak, 0u);
  }
  EXPECT_EQ(s().finished, 1u);
  EXPECT_EQ(s().lives, 0u);
  for (const GamePopup& p : s().popups) EXPECT_EQ(p.text.find("Guns down"), std::string::npos);
  // The sky still moves after the end: falling planes crash.
  frames(200);
  EXPECT_TRUE(g().falling.empty());
}

TEST_F(Dogfight, WaveLinesAndClears) {
  start(5);
  // 2.5 s of play are enough for the first wave to be announced and sent.
  frames(150);
  EXPECT_TRUE(said(h.lines, "Level 1: one bandit! Get him!"));
  ASSERT_EQ(g().bandits.size(), 1u);
  // Each clear raises the guns by one grade and names the new one; grade 6 is the top, so the
  // second case stays there. From level 11 the line is a different one. The bonus is 250 times the
  // level, so level 10 gives 2500.
  struct Clear {
    uint32_t level, gun_before;
    std::string line;
  } clears[] = {{1, 1, "Sky's clear! I've fitted you with Twin Brownings. Here comes the next wave..."},
                {10, 6, "Sky's clear! I've fitted you with Ace's guns. Here comes the next wave..."},
                {11, 5, "Incredible flying, Ace! The best they've got is coming..."}};
  for (const Clear& c : clears) {
    s().level = c.level;
    g().gun_level = c.gun_before;
    // A wave that was sent, has no bandits left and has no clearing time yet is what the step
    // takes as just cleared.
    g().wave_spawned = true;
    g().wave_cleared_at.reset();
    g().bandits.clear();
    const uint32_t before = s().score;
    frames(1);
    EXPECT_EQ(h.lines.back(), c.line);
    EXPECT_EQ(s().score - before, 250 * c.level);
  }
  // The next level starts some time after the clearing, and its wave is announced later still,
  // hence the two waits.
  frames(160);
  EXPECT_EQ(s().level, 12u);
  frames(130);
  EXPECT_TRUE(said(h.lines, "Level 12: 8 bandits incoming!"));
}

// The same seed and the same hands on the mouse give the same game, frame for frame.
TEST(DogfightRules, TheUpdateIsDeterministic) {
  const auto run = [] {
    WorldHost h;
    h.screens.push_back({1440, 2880, 0, 25, 900, 860});
    EXPECT_TRUE(start_game(h, 5));
    std::string trace;
    // 2400 frames make 40 s of play, and each run builds its own host, so nothing carries over
    // from one to the other.
    for (int i = 0; i < 60 * 40 && h.state.game; ++i) {
      h.clock += kDt;
      GameSession& s = *h.state.game;
      const float a = 0.7f * static_cast<float>(i) * kDt;
      // The pointer circles about the border between the displays, from x 540 to 2340, so play
      // crosses from one to the other.
      s.pointer = {1440 + 900 * std::cos(a), 450 + 250 * std::sin(1.3f * a)};
      // Blocks of 90 frames: the button is down for 3 s, then up for 1.5 s.
      s.button_held = (i / 90) % 3 != 2;
      game_step(h, kDt);
      if (i % 30 == 0 && h.state.game) {
        const auto& g = own_state_as<DogfightState>(*h.state.game->state);
        trace += std::to_string(h.state.game->score) + "/" + std::to_string(g.bandits.size()) + "/" +
                 std::to_string(g.bullets.size()) + "/" + std::to_string(g.power_ups.size()) + ";";
      }
    }
    // The final seed is part of the trace, so a run that drew a different number of random values
    // shows up even if the half-second samples agree.
    return trace + std::to_string(h.seed);
  };
  const std::string first = run();
  EXPECT_EQ(first, run());
  EXPECT_NE(first.find("/"), std::string::npos);
}

}  // namespace
}  // namespace zeppik::games
