/*
 * Checks where a home stands, which kind it is, how the character's day runs around it, and how
 * its window and the beach window follow the user's drags. Most tests build a World, place a home
 * from a saved position and call the home functions directly, with no real window. The day tests
 * go through run(), which advances the clock, steps the home, finishes climbs and answers arrival
 * requests in that order. The state passes between the calls through the World's life state, its
 * events and its optional home.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "src/modes/homes/home_life.h"

namespace zeppik::homes {
namespace {

// One 1440 by 900 display with its floor at 860, a life state and a home placed by its saved position.
struct World {
  life::LifeState s;
  life::LifeInputs in;
  // A fixed seed, so the random draws of a day come out the same on every run.
  uint64_t rng = 0x9E3779B97F4A7C15ull;
  life::LifeEvents ev;
  std::optional<HomeState> h;
  std::optional<std::string> choice;
  std::optional<ScenePoint> bench;
  HomeInputs hi;

  // The inputs keep pointers to this object's own choice and bench, so a World must not be copied:
  // the copy would go on reading the original's fields.
  explicit World(float width = 1440) {
    in.screens = {ScreenRect{0, width, 0, 0, 900, 860}};
    hi.saved_choice = &choice;
    hi.saved_position = &bench;
  }
  life::Ctx ctx() { return life::Ctx{s, in, rng, ev}; }
  void place(float x) {
    bench = ScenePoint{x, 860 - 144};
    auto c = ctx();
    place_home(h, c, hi);
  }
  // Takes the spoken lines and then resets all the events, requests and effects included, so
  // requests must be handled before this is called.
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (auto& l : ev.said) out.push_back(l.text);
    ev = {};
    return out;
  }
};

// The bench scene is 190 wide, so the centre is 900 + 95 = 995. Mirroring turns a scene x of 42
// into 190 - 42 = 148, while y stays as it is.
TEST(HomeGeometry, AHomeOnTheRightHalfIsMirrored) {
  World w;
  w.place(900);  // centre 995, right of the middle 720
  const Vec2 a = home_anchor(w.h, w.s, w.in);
  EXPECT_EQ(a.x, 900);
  EXPECT_EQ(a.y, 860 - 144);
  const Vec2 seat = home_seat_point(w.h, w.s, w.in, 42, 85);
  EXPECT_EQ(seat.x, a.x + 148);
  EXPECT_EQ(seat.y, a.y + 85);
  EXPECT_EQ(home_facing(w.h, w.s, w.in), -1);
  World left;
  left.place(100);
  EXPECT_EQ(home_seat_point(left.h, left.s, left.in, 42, 85).x, home_anchor(left.h, left.s, left.in).x + 42);
  EXPECT_EQ(home_facing(left.h, left.s, left.in), 1);
}

// On the 120 wide display the right bound would be 120 - 190 = -70, below the left bound 0. The
// left edge has to win there.
TEST(HomeGeometry, TheWindowStaysOnItsDisplayEvenWhenTheDisplayIsNarrower) {
  const struct {
    float display_width, x, anchor_x;
  } cases[] = {
      {1440, 1400, 1440 - 190},  // near the right edge: x = right - width
      {1440, -80, 0},            // past the left edge
      {120, 10, 0},              // a display narrower than the bench: the bounds would cross
  };
  for (const auto& c : cases) {
    World w(c.display_width);
    w.h = HomeState{};
    w.h->position = {c.x, 716};
    EXPECT_EQ(home_anchor(w.h, w.s, w.in).x, c.anchor_x) << c.display_width << " " << c.x;
  }
}

// Both results are the left edge of the character's box, so half its width of 150 comes off the
// scene x: 100 + 176 - 75 = 201 for the spot and 100 + 42 - 75 = 67 for the target.
TEST(HomeGeometry, TheSpotStandsOnTheFloorBesideTheHome) {
  World w;
  w.place(100);
  const Vec2 spot = home_spot_position(w.h, w.s, w.in);
  EXPECT_EQ(spot.x, 100 + 176 - 75);
  EXPECT_EQ(spot.y, 860 - 170);
  EXPECT_EQ(home_target_point(w.h, w.s, w.in).x, 100 + 42 - 75);
}

// No home is placed here, so the replies rest on the saved choice alone. Choosing the bench with
// nothing saved leaves it unsaved, an unknown id leaves the old choice, and ids are
// case-sensitive, so "Hut" is unknown.
TEST(SetHome, RepliesAndSavesOnlyKnownChoices) {
  const struct {
    std::optional<std::string> saved;
    const char* id;
    const char* reply;
    std::optional<std::string> saved_after;
  } cases[] = {
      {std::nullopt, "bench", "That's my home already: the bench!", std::nullopt},
      {"hut", "hut", "That's my home already: the nipa hut!", "hut"},
      {"surprise_me", "surprise_me", "Already on surprise homes!", "surprise_me"},
      {std::nullopt, "tower", "My home's the lookout tower now!", "tower"},
      {"moon", "bench", "My home's the bench now!", "bench"},
      {std::nullopt, "surprise_me", "Surprise homes it is: somewhere different each time I head back!",
       "surprise_me"},
      {std::nullopt, "castle", "I don't know that home, so I'm keeping my bench.", std::nullopt},
      {"balloon", "Hut", "I don't know that home, so I'm keeping my hot-air balloon.", "balloon"},
  };
  for (const auto& c : cases) {
    World w;
    w.choice = c.saved;
    auto ctx = w.ctx();
    EXPECT_EQ(set_home(w.h, ctx, w.choice, c.id), c.reply) << c.id;
    EXPECT_EQ(w.choice, c.saved_after) << c.id;
  }
}

TEST(SetHome, AnUnknownIdKeepsThePlacedHome) {
  World w;
  w.choice = "campfire";
  w.place(100);
  ASSERT_EQ(w.h->kind, 3u);
  auto ctx = w.ctx();
  EXPECT_EQ(set_home(w.h, ctx, w.choice, "igloo"), "I don't know that home, so I'm keeping my campfire.");
  EXPECT_EQ(w.h->kind, 3u);
  EXPECT_EQ(w.choice, "campfire");
}

// A new kind makes the old seat meaningless, so the character is stood on the new home's spot and
// heads in from there. The window's placement and its remembered pass-through are forgotten too,
// so both are sent afresh for the new scene.
TEST(SetHome, ANewKindAtHomeSendsTheCharacterToItsNewSpot) {
  World w;
  w.place(100);
  w.s.m.state = life::st::at_home;
  w.s.m.timer = 5;
  w.h->window_placed = true;
  auto ctx = w.ctx();
  set_home(w.h, ctx, w.choice, "tower");
  EXPECT_EQ(w.h->kind, 2u);
  EXPECT_FALSE(w.h->window_placed);
  EXPECT_EQ(w.h->window_passthrough, kNotSent);
  EXPECT_EQ(w.s.m.state, life::st::idle);
  EXPECT_EQ(w.h->phase, Phase::heading_home);
  const Vec2 spot = home_spot_position(w.h, w.s, w.in);
  EXPECT_EQ(w.s.m.x, spot.x);
  EXPECT_EQ(w.s.m.y, spot.y);
}

// Each draw becomes the current kind, so the next one has to differ from it; in 60 draws every
// home must turn up. A saved id that is not known gives the bench, index 0.
TEST(PickHomeKind, SurpriseAlwaysPicksAnotherHome) {
  World w;
  w.choice = "surprise_me";
  w.place(100);
  std::set<uint64_t> seen;
  for (int i = 0; i < 60; ++i) {
    const uint64_t k = pick_home_kind(w.h, w.choice, w.rng);
    EXPECT_NE(k, w.h->kind);
    seen.insert(k);
    w.h->kind = k;
  }
  EXPECT_EQ(seen.size(), kHomeCount);
  std::optional<std::string> odd = "castle";
  EXPECT_EQ(pick_home_kind(w.h, odd, w.rng), 0u);
}

TEST(PlaceHome, ASavedPositionOffEveryDisplayFallsBackToTheFirstDisplay) {
  World w;
  w.bench = ScenePoint{5000, 716};
  auto ctx = w.ctx();
  place_home(w.h, ctx, w.hi);
  ASSERT_TRUE(w.h);
  EXPECT_EQ(w.h->position.x, 0);
  EXPECT_EQ(w.h->position.y, 860 - 144);
}

// Runs the home step (and the climbs of the home path) for `seconds` in steps of dt; records phase changes.
std::vector<Phase> run(World& w, float seconds, float dt, std::vector<std::string>* said = nullptr) {
  std::vector<Phase> phases;
  // The clock moves before the home is stepped, because the phases end by comparing it with
  // phase_until.
  for (float t = 0; t < seconds; t += dt) {
    w.s.m.clock += dt;
    auto ctx = w.ctx();
    home_update(w.h, ctx, w.hi, dt);
    if (w.s.m.state == life::st::pull_up) life::motion_step(ctx, dt);
    // An arrival comes out of the step as a request, and the seat is only taken once it is
    // answered. The requests are then cleared, or the next step would answer them again.
    for (const auto& r : w.ev.requests)
      if (r.kind == life::RequestKind::home_arrived) step_home_arrival(w.h, ctx, r.arg);
    w.ev.requests.clear();
    if (said)
      for (auto& l : w.lines()) said->push_back(l);
    else
      w.ev = {};
    // Only changes are recorded, so a phase that lasts a thousand steps gives one entry, and one
    // that begins and ends within a single step gives none.
    if (w.h && (phases.empty() || phases.back() != w.h->phase)) phases.push_back(w.h->phase);
  }
  return phases;
}

// An excursion tries a trip on a low draw; a trip that starts takes the place of the ride.
TEST(HomeDay, AnExcursionTriesATripFirst) {
  // Plays the same seeded day with trips that either all start or all fail, and returns how often
  // a trip and a ride were asked for.
  auto day = [](bool trip_starts) {
    World w;
    w.choice = "hut";
    w.place(100);
    const Vec2 target = home_target_point(w.h, w.s, w.in);
    w.s.m.x = target.x;
    w.s.m.y = target.y;
    // The target can only be worked out from a placed home, so the home is placed once to find it,
    // then dropped and placed again with the character already there, which seats it at once.
    w.h.reset();
    auto ctx = w.ctx();
    place_home(w.h, ctx, w.hi);
    std::pair<int, int> tries_rides{0, 0};
    w.hi.start_trip = [&, trip_starts] {
      ++tries_rides.first;
      return trip_starts;
    };
    w.hi.start_ride = [&] { ++tries_rides.second; };
    w.hi.may_play = [] { return true; };
    run(w, 4 * 2400, 0.1f);
    return tries_rides;
  };
  const auto failing = day(false), starting = day(true);
  // Without at least one try, the two comparisons below would hold even if trips were never
  // attempted.
  ASSERT_GT(failing.first, 0);
  EXPECT_EQ(starting.first, failing.first);
  // Each trip that failed went on to the ride; those that started did not.
  EXPECT_EQ(starting.second, failing.second - failing.first);
}

TEST(HomeDay, ASeededDayAlternatesWalksAndExcursionsAndAFloodSendsItUpTheRoof) {
  World w;
  w.choice = "hut";
  w.place(100);
  // Seated at once: it started on its seat.
  const Vec2 target = home_target_point(w.h, w.s, w.in);
  w.s.m.x = target.x;
  w.s.m.y = target.y;
  w.h.reset();
  auto ctx = w.ctx();
  place_home(w.h, ctx, w.hi);
  ASSERT_EQ(w.s.m.state, life::st::at_home);
  ASSERT_EQ(w.h->phase, Phase::at_home);
  int rides = 0;
  w.hi.start_ride = [&] { ++rides; };
  w.hi.may_play = [] { return true; };
  std::vector<std::string> said;
  const std::vector<Phase> day = run(w, 2400, 0.1f, &said);
  // at home, a walk, home, at home, an excursion, home, ...
  ASSERT_GE(day.size(), 7u);
  EXPECT_EQ(day[0], Phase::at_home);
  EXPECT_EQ(day[1], Phase::out_walking);
  EXPECT_EQ(day[2], Phase::heading_home);
  EXPECT_EQ(day[3], Phase::at_home);
  EXPECT_EQ(day[4], Phase::out_playing);
  EXPECT_EQ(day[5], Phase::heading_home);
  EXPECT_EQ(day[6], Phase::at_home);
  ASSERT_FALSE(said.empty());
  // The way home to the hut includes climbs, which is why run() has to step the pull_up state.
  EXPECT_GT(w.s.counters.climbs, 0u);

  // Settle it at home, then let the water rise to 10 points above the seat.
  while (!(w.s.m.state == life::st::at_home && w.s.m.timer >= 0.85f && !w.h->stepping_out)) run(w, 0.1f, 0.1f);
  // Moves the next outing far off, so the flood is the only thing that can change what the
  // character does.
  w.h->phase_until = w.s.m.clock + 1000;
  const Vec2 seat = home_seat_point(w.h, w.s, w.in, 122, 170);
  // The water's surface lies at y = 860 + 30 - level. Solving that for a surface at seat.y - 10
  // gives this level.
  w.in.flood_level = 860 + 30 - (seat.y - 10);
  said.clear();
  // About 60 steps of up to 4 points allow some 240 points of climbing, enough to be on the roof
  // when the position is checked.
  run(w, 6, 0.1f, &said);  // 4 points a frame up to the roof
  EXPECT_EQ(w.h->flood_stage, 1);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Up to the roof! The water's rising!");
  const Vec2 roof = home_seat_point(w.h, w.s, w.in, 93, 22);
  EXPECT_NEAR(w.s.m.x, roof.x - 75, 0.01);
  EXPECT_NEAR(w.s.m.y, roof.y - 105, 0.01);
  w.in.flood_level = 0;
  said.clear();
  run(w, 0.2f, 0.1f, &said);
  EXPECT_EQ(w.h->flood_stage, 0);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Phew, the water's going down.");
}

// The bench has no roof to climb to, so water at the same height above the seat leads to stage 2
// instead of stage 1.
TEST(HomeDay, TheSameWaterAtTheBenchBringsOutTheLifeRing) {
  World w;
  w.place(100);
  const Vec2 target = home_target_point(w.h, w.s, w.in);
  w.s.m.x = target.x, w.s.m.y = target.y;
  w.h.reset();
  auto ctx = w.ctx();
  place_home(w.h, ctx, w.hi);
  // Keeps the character from leaving on an outing before the water is noticed.
  w.h->phase_until = 1e6f;
  const Vec2 seat = home_seat_point(w.h, w.s, w.in, 42, 85);
  w.in.flood_level = 860 + 30 - (seat.y - 10);
  std::vector<std::string> said;
  run(w, 0.2f, 0.1f, &said);
  EXPECT_EQ(w.h->flood_stage, 2);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), "Grab the life ring! Hold on to the bench!");
}

// One step is enough to leave the seat. After 70 more seconds the 75 are not yet over; after
// another 10 they are, and only the end of staying away is checked, not which phase follows.
TEST(HomeDay, BusyTakesTheCharacterOutAndKeepsItAwayFor75Seconds) {
  World w;
  w.place(100);
  w.s.m.state = life::st::at_home;
  w.s.m.timer = 3;
  w.hi.busy = true;
  run(w, 0.1f, 0.1f);
  EXPECT_EQ(w.s.m.state, life::st::idle);
  EXPECT_EQ(w.h->phase, Phase::staying_away);
  const float until = w.h->phase_until;
  EXPECT_NEAR(until, w.s.m.clock + 75, 0.01);
  w.hi.busy = false;
  run(w, 70, 0.5f);
  EXPECT_EQ(w.h->phase, Phase::staying_away);
  run(w, 10, 0.5f);
  EXPECT_NE(w.h->phase, Phase::staying_away);
}

// The window should let clicks through exactly when the pointer is not over a drawn part. The
// remembered value is 0, 1 or kNotSent, and since kNotSent matches neither wish, the first answer
// is always sent.
TEST(HomeWindow, PassThroughIsSentOnlyWhenItChanges) {
  const struct {
    uint8_t remembered;
    bool over;
    std::optional<bool> sent;
  } cases[] = {{kNotSent, false, true}, {kNotSent, true, false}, {1, false, std::nullopt},
               {1, true, false},         {0, true, std::nullopt}, {0, false, true}};
  for (const auto& c : cases) EXPECT_EQ(passthrough_to_send(c.remembered, c.over), c.sent);
}

// The flag in each report tells whether the user is holding the window.
TEST(HomeWindow, ADragMovesTheHomeAndClampsItToItsDisplay) {
  World w;
  w.place(100);
  w.h->window_placed = true;
  const Vec2 a = home_anchor(w.h, w.s, w.in);
  // The window manager's own placement is not the user's move; half a point is no move.
  EXPECT_FALSE(adopt_window_position(w.h, w.s, w.in, {Vec2{a.x + 40, a.y - 500}, false}));
  EXPECT_FALSE(adopt_window_position(w.h, w.s, w.in, {Vec2{a.x + 0.5f, a.y}, true}));
  auto saved = adopt_window_position(w.h, w.s, w.in, {Vec2{a.x + 300.25f, a.y - 2}, true});
  ASSERT_TRUE(saved);
  EXPECT_FLOAT_EQ(saved->x, 400.25f);
  EXPECT_FLOAT_EQ(saved->y, 860 - 144 - 2);
  EXPECT_TRUE(w.h->window_placed);  // still dragging
  // Dropped past the right edge: the home stays inside, and the window is sent back to the clamped anchor.
  saved = adopt_window_position(w.h, w.s, w.in, {Vec2{1400, a.y}, false});
  ASSERT_TRUE(saved);
  EXPECT_FLOAT_EQ(saved->x + 95, 1440 - 95);
  EXPECT_FALSE(w.h->window_placed);
  EXPECT_EQ(home_anchor(w.h, w.s, w.in).x, 1440 - 190);
}

// The reports stay far from the anchor, as when a window manager insists on its own place.
// Counting the frames ends the wait; otherwise the home would stay unplaced and later drags would
// be ignored.
TEST(HomeWindow, AWindowThatNeverReachesItsAnchorCountsAsPlacedAfter21Frames) {
  World w;
  w.place(100);
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(adopt_window_position(w.h, w.s, w.in, {Vec2{600, 100}, false}));
    EXPECT_FALSE(w.h->window_placed) << i;
  }
  adopt_window_position(w.h, w.s, w.in, {Vec2{600, 100}, false});
  EXPECT_TRUE(w.h->window_placed);
  World narrow(100);  // narrower than the home
  narrow.place(0);
  narrow.h->window_placed = true;
  auto saved = adopt_window_position(narrow.h, narrow.s, narrow.in, {Vec2{40, 716}, true});
  ASSERT_TRUE(saved);
  EXPECT_FLOAT_EQ(saved->x + 95, 95);  // the centre clamps to left + width / 2 without crossing
}

// The scene is 560 wide and flips about its middle, 280. A part 65 left of it when facing right is
// therefore 65 right of it when facing left. With no pointer position, nothing is hit.
TEST(Beach, PointerOverTheDrawnPartsFollowsTheFacing) {
  BeachScene b;
  b.position = {100, 200};
  const struct {
    float facing, x, y;
    bool over;
  } cases[] = {{1, 380, 480, true},  {1, 100, 210, false}, {1, 280 - 65 + 100, 300, true},
               {-1, 280 + 65 + 100, 300, true}, {1, 280 + 95 + 100 - 10, 355, false}, {1, 280 - 95 + 100, 355, true}};
  for (const auto& c : cases)
    EXPECT_EQ(pointer_over_beach(b, c.facing, PointF{c.x, c.y}), c.over) << c.x << "," << c.y;
  EXPECT_FALSE(pointer_over_beach(b, 1, std::nullopt));
}

TEST(Beach, PlacedUnderTheCharacterAndDraggedWithIt) {
  World w;
  w.s.m.x = 500, w.s.m.y = 690;
  BeachScene b;
  auto ctx = w.ctx();
  place_beach(b, ctx, ScenePoint{9000, 9000});  // off every display: under the character
  EXPECT_EQ(b.position.x, 500 + 75 - 280);
  EXPECT_EQ(b.position.y, 690 + 181 - 300);
  EXPECT_EQ(w.s.m.x, 500);
  EXPECT_EQ(w.s.m.y, 690);
  EXPECT_FALSE(adopt_beach_position(b, ctx, Vec2{400.5f, 300}, false)) << "not the user's move";
  // Too small a move to save, but it does report the window as held. That is why the next call,
  // the same as the refused one above, is now taken as the end of a drag.
  EXPECT_FALSE(adopt_beach_position(b, ctx, Vec2{b.position.x + 0.5f, b.position.y}, true));
  auto saved = adopt_beach_position(b, ctx, Vec2{400.5f, 300}, false);
  ASSERT_TRUE(saved);
  // The placement read backwards: 400.5 + 280 - 75 = 605.5 and 300 + 300 - 181 = 419, so the
  // character keeps its place in the scene.
  EXPECT_EQ(w.s.m.x, 605.5f);
  EXPECT_EQ(w.s.m.y, 419);
  // Once placed has reached 2, even a held window's move no longer changes anything.
  b.placed = 2;
  EXPECT_FALSE(adopt_beach_position(b, ctx, Vec2{0, 0}, true));
}

}  // namespace
}  // namespace zeppik::homes
