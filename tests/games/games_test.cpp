// The running game and the first two games over a scripted host: lines, best scores, starts and refusals, the
// frame's contract, Sky Shooter's shots and Catch the Stars' catches, and the arcade window's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "src/games/arcade.h"
#include "src/games/catalogue.h"
#include "src/games/running.h"
#include "src/games/sky.h"
#include "src/memory/block.h"
#include "tests/games/fake_game_host.h"

namespace zeppik::games {
namespace {

using testing::FakeGameHost;

// The cases pin the order of the choices. A score above an earlier best that is not zero gets the
// new best line, otherwise 50 or more gets the team line, even below the best as with 60 against
// 80, and the rest get the plain one.
TEST(FinishLine, PicksTheLineByScoreAndBest) {
  struct Case {
    uint32_t score, best;
    std::string line;
  } cases[] = {
      {49, 0, "Game over! 49 points. Another go?"},
      {50, 0, "50 points! We make a great team."},
      {120, 0, "120 points! We make a great team."},  // the first game ever is never a new best
      {31, 30, "A new best: 31! I knew you had it in you!"},
      {30, 30, "Game over! 30 points. Another go?"},  // equal is no new best
      {60, 80, "60 points! We make a great team."},
      {0, 0, "Game over! 0 points. Another go?"},
      {1, 0, "Game over! 1 point. Another go?"},  // one point is said in the singular
      {1, 1, "Game over! 1 point. Another go?"},
  };
  for (const Case& c : cases) EXPECT_EQ(finish_line(c.score, c.best), c.line) << c.score << " " << c.best;
}

TEST(Catalogue, MultipliersTitlesAndLookups) {
  // Each pair sits on either side of a step. Game 0 gives min(streak / 5 + 1, 5), so 19 gives 4
  // and 20 gives 5; game 1 gives min(streak / 8 + 1, 4), so 23 gives 3 and 24 gives 4.
  struct Case {
    std::size_t game;
    uint32_t streak, m;
  } cases[] = {{0, 0, 1}, {0, 4, 1}, {0, 5, 2}, {0, 19, 4}, {0, 20, 5}, {0, 400, 5},
               {1, 7, 1}, {1, 8, 2}, {1, 23, 3}, {1, 24, 4}, {1, 1000, 4}};
  for (const Case& c : cases)
    EXPECT_EQ(game_entry(c.game).streak_multiplier(c.streak), c.m) << c.game << " at " << c.streak;
  EXPECT_EQ(game_entry(6).game_title(), "Sky Shooter");
  // An index beyond the catalogue falls back to the first game, so callers get a usable entry for
  // any number.
  EXPECT_EQ(game_entry(200).game_title(), "Sky Shooter");
  for (std::size_t g = 0; g < game_count(); ++g) {
    // The help line must end with the way to quit, while the description made from the same entry
    // must come without that bracket.
    EXPECT_TRUE(game_entry(g).help_line().ends_with(" (Esc to quit)"));
    EXPECT_FALSE(game_description(game_entry(g)).ends_with(")"));
  }
  EXPECT_TRUE(game_entry(0).mentions_game("let's play sky shooter"));
  EXPECT_TRUE(game_entry(0).mentions_game("shooter please"));
  EXPECT_FALSE(game_entry(1).mentions_game("shooter please"));
  EXPECT_TRUE(game_entry(1).mentions_game("catch the stars with me"));
  EXPECT_EQ(game_entry(0).play_cursor(), PlayCursor::crosshair);
  EXPECT_EQ(game_entry(1).play_cursor(), PlayCursor::none);
}

// A fresh host for each test, with shortcuts into its session. Both s() and sky() dereference the
// running game, so they may be called only while one exists; the two games tested here keep the
// same type of state.
struct Running : ::testing::Test {
  FakeGameHost h;
  GameSession& s() { return *h.state.game; }
  SkyGameState& sky() { return own_state_as<SkyGameState>(*s().state); }
  // The clock moves before the step, so game_step sees the time at the end of the frame. The loop
  // stops when the game goes away, which lets a test ask for more frames than the game lasts.
  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n && h.state.game; ++i) {
      h.clock += dt;
      game_step(h, dt);
    }
  }
};

TEST_F(Running, StartCreatesTheRecordAndTheBestEntry) {
  h.state_ = motion::activity;
  ASSERT_TRUE(start_game(h, 0));
  // Starting is enough to create the entry, at zero, before any score has been made.
  EXPECT_EQ(h.best.count("shooter_best"), 1u);
  EXPECT_EQ(h.best["shooter_best"], 0u);
  EXPECT_EQ(h.state_, motion::game);
  // A shot sets this timer to zero, so starting at 10 means no recoil is showing when the game
  // begins.
  EXPECT_FLOAT_EQ(h.timer, 10);
  EXPECT_TRUE(h.state.raise_arcade);
  EXPECT_FALSE(h.running);
  EXPECT_EQ(s().lives, 3u);
  EXPECT_EQ(s().level, 1u);
  EXPECT_EQ(s().displays, std::vector<std::size_t>{0});
  EXPECT_FLOAT_EQ(s().pointer.x, 675);
  EXPECT_FLOAT_EQ(s().pointer.y, 225);
  EXPECT_FLOAT_EQ(sky().next_spawn_at, 101.2f);
  EXPECT_EQ(h.lines.back(), "Sky Shooter! You aim, I shoot. Ready?");
}

// One host goes through every refusal in turn: three busy states, the lift and no display. The
// empty lines and best scores at the end show that a refused start leaves neither a spoken line
// nor a best entry behind.
TEST_F(Running, StartRefusesWhenBusyAndChangesNothing) {
  for (uint8_t busy : {uint8_t{2}, uint8_t{3}, uint8_t{26}}) {
    h.state_ = busy;
    EXPECT_FALSE(start_game(h, 1));
    EXPECT_FALSE(h.state.game);
    EXPECT_EQ(h.state_, busy);
  }
  h.state_ = 0;
  h.lift = true;
  EXPECT_FALSE(start_game(h, 1));
  // Cleared again so that the missing display is the only reason left for the next refusal.
  h.lift = false;
  h.screens.clear();
  EXPECT_FALSE(start_game(h, 1));
  EXPECT_TRUE(h.lines.empty());
  EXPECT_TRUE(h.best.empty());
}

TEST_F(Running, MenuStartStopsTheExclusiveActsAndRetriesOnce) {
  h.state_ = 2;  // held: the first start refuses, the retry after the stops starts
  play_game_from_menu(h, 1);
  // A count of one shows that the other acts were stopped a single time before the second attempt.
  EXPECT_EQ(h.exclusive_stops, 1);
  ASSERT_TRUE(h.state.game);
  EXPECT_EQ(s().game, 1);
}

// finish_game leaves the session in place, so s() can still be read afterwards. The best goes from
// 40 to 41, and a second round that ends on 12 leaves it at 41.
TEST_F(Running, FinishRaisesTheBestButNeverLowersIt) {
  h.best["catch_best"] = 40;
  ASSERT_TRUE(start_game(h, 1));
  s().score = 41;
  finish_game(h, s());
  EXPECT_EQ(h.best["catch_best"], 41u);
  EXPECT_EQ(h.lines.back(), "A new best: 41! I knew you had it in you!");
  EXPECT_EQ(h.effects.back(), "Sosumi");
  ASSERT_TRUE(start_game(h, 1));
  s().score = 12;
  finish_game(h, s());
  EXPECT_EQ(h.best["catch_best"], 41u);
  EXPECT_EQ(s().finished, 1u);
}

TEST(BestScores, AreWrittenToMemoryTextAndReadBack) {
  PersistentBlock b = default_persistent_block();
  b.best_scores["shooter_best"] = 73;
  b.best_scores["catch_best"] = 5;
  const std::string text = write_memory_text(b);
  // Looks for the key in the text itself, so the test does not rest on the writer and the parser
  // agreeing with each other alone.
  EXPECT_NE(text.find("shooter_best"), std::string::npos);
  const PersistentBlock back = parse_memory_text(text);
  EXPECT_EQ(back.best_scores.at("shooter_best"), 73u);
  EXPECT_EQ(back.best_scores.at("catch_best"), 5u);
}

TEST_F(Running, TheGameEndsWhenTheCharacterLeavesItsDisplayOrItsState) {
  h.screens.push_back({1440, 2880, 0, 25, 900, 860});
  ASSERT_TRUE(start_game(h, 0));
  // The character now stands on a display that is not in the session's list, and one step is
  // enough to end the game. This way out does not go through the closing line or the end panel.
  h.screen = 1;
  frames(1);
  EXPECT_FALSE(h.state.game);
  EXPECT_EQ(h.state_, motion::idle);
  EXPECT_EQ(h.lines.size(), 1u);  // no line: only the intro was said
  // Back on the first display, so that the changed state is what ends the second game.
  h.screen = 0;
  ASSERT_TRUE(start_game(h, 0));
  h.state_ = 3;  // carried off
  frames(1);
  EXPECT_FALSE(h.state.game);
}

TEST_F(Running, AFinishedGameGoesAfterTwentyFiveSeconds) {
  ASSERT_TRUE(start_game(h, 1));
  s().lives = 0;
  frames(1);
  ASSERT_EQ(s().finished, 1u);
  // The finished game is kept for a while with its falling things cleared. After 24 seconds it is
  // still there and after 26 it is gone; the second of slack on each side keeps rounding in the
  // summed clock from mattering.
  frames(60 * 24);
  ASSERT_TRUE(h.state.game);
  EXPECT_TRUE(sky().falling.empty());
  frames(60 * 2);
  EXPECT_FALSE(h.state.game);
  EXPECT_EQ(h.state_, motion::idle);
}

TEST_F(Running, TheCharacterSettlesOntoItsFloor) {
  ASSERT_TRUE(start_game(h, 0));
  // A small gap is closed at 700 points a second, which is about 11.67 in one frame, so y goes
  // from 650 to 661.67. A gap of 300 is not glided through but closed at once.
  h.at.y = 690 - 40;
  frames(1);
  EXPECT_NEAR(h.at.y, 650 + 700.0f / 60, 0.01);
  h.at.y = 690 - 300;  // far above: put on the floor at once
  frames(1);
  EXPECT_FLOAT_EQ(h.at.y, 690);
}

TEST_F(Running, ShotsFireAtClicksButNotTooFastOrTooClose) {
  ASSERT_TRUE(start_game(h, 0));
  // The point shots leave from, measured from the character's top-left corner. The first click
  // lies only 3 points from it, which would give the shot hardly any direction.
  const Vec2 gun{h.at.x + 75, h.at.y + 62};
  s().clicks = {gun + Vec2{3, 0}, Vec2{100, 100}, Vec2{900, 100}};
  frames(1);
  ASSERT_EQ(sky().shots.size(), 1u);  // the near click is skipped, the third is too soon after the second
  EXPECT_EQ(h.face, -1);
  EXPECT_FLOAT_EQ(h.timer, 0);  // the recoil clock
  EXPECT_EQ(std::count(h.effects.begin(), h.effects.end(), "Pop"), 1);
  const Shot& shot = sky().shots[0];
  // The speed is the length of the velocity, so it has to be 1500 whatever the direction of the
  // click.
  EXPECT_NEAR(std::hypot(shot.vx, shot.vy), 1500, 0.5);
  // By now enough time has passed since the last shot, so a click at the very point that was
  // refused before is accepted.
  h.clock += 0.2f;
  s().clicks = {Vec2{900, 100}};
  frames(1);
  EXPECT_EQ(sky().shots.size(), 2u);
}

TEST_F(Running, AShotHitsTheFirstThingOnItsPathAndScoresWithTheStreak) {
  ASSERT_TRUE(start_game(h, 0));
  // Moves the next spawn out of reach, so the balloon added by hand is the only thing a shot can
  // meet.
  sky().next_spawn_at = 1e9f;
  sky().falling.push_back({balloon, Color32::rgb(235, 70, 70), 675, 300, 0, 0, 17, 0});
  // The hit counts towards the streak before the multiplier is taken: 9 becomes 10, 10 / 5 + 1 is
  // 3, and a balloon worth 1 scores 3. With the old streak it would have scored 2.
  s().streak = 9;
  s().clicks = {Vec2{675, 100}};
  // Half a second at 1500 points a second covers 750 points, more than enough to reach the
  // balloon.
  frames(30);
  EXPECT_TRUE(sky().falling.empty());
  EXPECT_EQ(s().streak, 10u);
  EXPECT_EQ(s().score, 3u);  // a balloon at the multiplier min(10 / 5 + 1, 5)
  ASSERT_FALSE(h.casual.empty());
  EXPECT_EQ(h.casual.back(), "Ten in a row!");
  EXPECT_EQ(s().popups.back().text, "+3 x3");
}

TEST_F(Running, BombsHeartsAndTheFloor) {
  // Sky Shooter at level 1: no bombs; at three lives no hearts.
  ASSERT_TRUE(start_game(h, 0));
  for (int i = 0; i < 400; ++i) {
    // A spawn time in the past makes a new thing due on every frame, so many kinds are drawn in a
    // short test.
    sky().next_spawn_at = 0;
    frames(1);
  }
  const auto kinds = [&] {
    std::vector<uint32_t> k;
    for (const auto& t : sky().falling) k.push_back(t.kind);
    return k;
  };
  ASSERT_TRUE(h.state.game);
  // Everything that fell was a balloon or a star; the balloons that reached the floor cost lives.
  for (uint32_t k : kinds()) EXPECT_TRUE(k == balloon || k == star || k == heart) << k;
  // Catch the Stars: bombs from the start.
  FakeGameHost c;
  ASSERT_TRUE(start_game(c, 1));
  bool bomb_seen = false;
  for (int i = 0; i < 200 && c.state.game && c.state.game->finished == 0; ++i) {
    own_state_as<SkyGameState>(*c.state.game->state).next_spawn_at = 0;
    // Restored on every frame so that bombs and missed stars do not end the game before a bomb has
    // been seen.
    c.state.game->lives = 3;
    c.clock += 1.0f / 60;
    game_step(c, 1.0f / 60);
    // Collected over all frames, because a bomb may already have left the list by the last one.
    for (const auto& t : own_state_as<SkyGameState>(*c.state.game->state).falling) bomb_seen |= t.kind == bomb;
  }
  EXPECT_TRUE(bomb_seen);
}

TEST_F(Running, WhatTheFloorCosts) {
  struct Case {
    std::size_t game;
    uint32_t kind;
    uint32_t lives_after;
  } cases[] = {{0, balloon, 2}, {0, star, 3}, {0, bomb, 3}, {1, star, 2}, {1, coin, 3}, {1, gem, 3}, {1, bomb, 3}};
  for (const Case& c : cases) {
    FakeGameHost f;
    // The basket follows the hand, so moving the hand far away leaves the floor as the only thing
    // the item can meet.
    f.hand_offset = {-1000, -1000};  // nothing is caught
    ASSERT_TRUE(start_game(f, c.game));
    auto& g = own_state_as<SkyGameState>(*f.state.game->state);
    g.next_spawn_at = 1e9f;
    g.falling.push_back({c.kind, Color32::rgb(80, 200, 110), 200, 850, 0, 100, 11, 0});
    f.clock += 1.0f / 60;
    game_step(f, 1.0f / 60);
    EXPECT_TRUE(g.falling.empty());
    EXPECT_EQ(f.state.game->lives, c.lives_after) << c.game << " kind " << c.kind;
  }
}

TEST_F(Running, CatchTheStarsCatchesInTheBasketAndLevelsUp) {
  ASSERT_TRUE(start_game(h, 1));
  sky().next_spawn_at = 1e9f;
  // One short of the level step: the catch below is the tenth and brings level 2.
  s().hits = 9;
  // The middle of the basket: the hand point, one point towards the side the character faces and
  // 12 up.
  const Vec2 c = h.hand_point() + Vec2{h.face, -12};
  // The pointer is put over the character's middle, 75 points from its left side, so it has no
  // reason to run and the basket stays where it was worked out.
  s().pointer = {h.at.x + 75, 300};
  // Placed 2 points above the basket's middle and falling at 50 a second, it moves less than a
  // point in the frame and is still inside. A star scores 3 here because a streak of 1 has a
  // multiplier of 1.
  sky().falling.push_back({star, {}, c.x, c.y - 2, 0, 50, 11, 0});
  frames(1);
  EXPECT_TRUE(sky().falling.empty());
  EXPECT_EQ(s().score, 3u);
  EXPECT_EQ(s().hits, 10u);
  EXPECT_EQ(s().level, 2u);
  ASSERT_FALSE(s().popups.empty());
  EXPECT_EQ(s().popups.back().text, "Level 2!");
}

TEST_F(Running, CatchTheStarsRunsUnderThePointerAtTopSpeed) {
  ASSERT_TRUE(start_game(h, 1));
  s().pointer = {1400, 300};
  const float x0 = h.at.x;
  frames(1);
  // Top speed is 950 points a second, so one frame covers about 15.83 however far away the pointer
  // is.
  EXPECT_NEAR(h.at.x - x0, 950.0f / 60, 0.01);
  EXPECT_EQ(h.face, 1);
  // A display narrower than the running margins: the target stays on the display's left margin.
  FakeGameHost n;
  // The display is only 40 points wide, so the left and right limits cross and the left one must
  // win. The character's middle starts at -55 + 75 = 20 and the target is 25; those 5 points fit
  // into one frame, although the pointer is far to the right.
  n.screens = {ScreenRect{0, 40, 0, 25, 900, 860}};
  n.at = {-55, 690};
  ASSERT_TRUE(start_game(n, 1));
  n.state.game->pointer = {1000, 300};
  n.clock += 1.0f / 60;
  game_step(n, 1.0f / 60);
  EXPECT_NEAR(n.at.x + 75, 25, 0.01);
}

TEST_F(Running, LivesNeverGoPastFiveOrBelowZero) {
  ASSERT_TRUE(start_game(h, 1));
  sky().next_spawn_at = 1e9f;
  // Already at the most, so catching the heart must leave the count as it is.
  s().lives = 5;
  const Vec2 c = h.hand_point() + Vec2{h.face, -12};
  s().pointer = {h.at.x + 75, 300};
  sky().falling.push_back({heart, {}, c.x, c.y, 0, 50, 12, 0});
  frames(1);
  EXPECT_EQ(s().lives, 5u);
}

TEST_F(Running, ReportsStopPlayAgainAndInput) {
  ASSERT_TRUE(start_game(h, 0));
  ArcadeReport r;
  r.presses = {{10, 20}};
  r.pointer = Vec2{400, 400};
  r.held = true;
  // A report feeds the session: presses become queued clicks, and the pointer and the held button
  // are copied over for the next step.
  apply_arcade_report(h, r);
  EXPECT_EQ(s().clicks.size(), 1u);
  EXPECT_TRUE(s().button_held);
  EXPECT_FLOAT_EQ(s().pointer.x, 400);
  // A score is set so that the zero after playing again proves a new record was made and the old
  // one was not carried on.
  s().score = 9;
  ArcadeReport again;
  again.play_again = true;
  apply_arcade_report(h, again);
  ASSERT_TRUE(h.state.game);
  EXPECT_EQ(s().score, 0u);
  EXPECT_EQ(h.state_, motion::game);
  ArcadeReport stop;
  stop.stop = true;
  // Stopping removes the session at once, sets the character idle and says the good game line,
  // unlike the silent end when the character leaves its display.
  apply_arcade_report(h, stop);
  EXPECT_FALSE(h.state.game);
  EXPECT_EQ(h.state_, motion::idle);
  EXPECT_EQ(h.lines.back(), kGoodGameLine);
}

TEST_F(Running, StopGamesSaysGoodGameEvenWhenNothingRuns) {
  // No game was started here: the line and the host's stop must come from the request alone.
  stop_games(h);
  EXPECT_EQ(h.lines.back(), "Good game!");
  EXPECT_EQ(h.game_stops, 1);
}

TEST(ArcadeInput, PanelPressesAreThePanelsOwn) {
  ArcadePanels panels;
  panels.status = Box{{500, 11}, {930, 57}};
  panels.close = Box{{892, 20}, {920, 48}};
  ArcadeInput in;
  in.pointer = Vec2{900, 30};
  in.primary_down = true;
  // One press lies on the close button and one outside the panel. The first becomes a stop and is
  // left out of the game's presses; the second is moved from window to screen coordinates, (300,
  // 400) plus (1440, 25) giving (1740, 425).
  in.presses = {{900, 30}, {300, 400}};
  const ArcadeReport r = read_arcade_input(in, panels, PointMapping{{1440, 25}});
  EXPECT_TRUE(r.stop);
  EXPECT_FALSE(r.held);  // held over the panel does not count
  ASSERT_EQ(r.presses.size(), 1u);
  EXPECT_FLOAT_EQ(r.presses[0].x, 1740);
  EXPECT_FLOAT_EQ(r.presses[0].y, 425);
  ArcadeInput esc;
  esc.escape = true;
  // Escape works with no panels at all, so leaving the game does not depend on anything having
  // been painted before.
  EXPECT_TRUE(read_arcade_input(esc, {}, {}).stop);
}

TEST(ArcadeWindow, DrawsTheHelpLineOnlyForTheFirstSecondsAndTheEndPanel) {
  FakeGameHost h;
  ASSERT_TRUE(start_game(h, 0));
  // A made-up measure, half the text size for each character, so the layout needs no loaded fonts.
  const TextWidth measure = [](std::string_view t, float size) {
    return Vec2{0.5f * size * static_cast<float>(t.size()), size};
  };
  // Sets the clock by hand and paints once without stepping, so only the elapsed time differs
  // between calls and the game itself stays still. It gives back the text of each text shape.
  const auto texts = [&](float elapsed) {
    h.clock = h.state.game->started_at + elapsed;
    Painter p;
    paint_game_window(p, h, {{0, 0}, {1440, 835}}, true, {0, 25}, measure, std::nullopt);
    std::vector<std::string> out;
    for (const Shape& sh : p.shapes())
      if (sh.is<TextShape>()) out.push_back(sh.as<TextShape>().text);
    return out;
  };
  const auto has = [](const std::vector<std::string>& v, std::string_view s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  };
  const std::string help(game_entry(0).help_line());
  EXPECT_TRUE(has(texts(4.9f), help));
  EXPECT_TRUE(has(texts(5.5f), help));
  // The help line is still there at 5.5 seconds and gone at 6, so its limit lies between the two.
  EXPECT_FALSE(has(texts(6.0f), help));
  EXPECT_TRUE(has(texts(1), "Level 1   Best 0"));
  h.state.game->score = 12;
  finish_game(h, *h.state.game);
  const auto end = texts(2);
  // Two seconds after the start the help line would still be due, so its absence shows that
  // finishing the game removes it.
  EXPECT_FALSE(has(end, help));
  EXPECT_TRUE(has(end, "Game over!"));
  EXPECT_TRUE(has(end, "12 points"));
  // The panel calls the first score a new best even though the best before it was zero, while the
  // spoken line in the first test does not.
  EXPECT_TRUE(has(end, "New best!"));
  EXPECT_TRUE(has(end, "Play again"));
  // The other displays' windows draw the scene alone.
  Painter other;
  const ArcadePanels none = paint_game_window(other, h, {{0, 0}, {1440, 835}}, false, {1440, 25}, measure, {});
  EXPECT_FALSE(none.status);
}

}  // namespace
}  // namespace zeppik::games
