// The board rides over a scripted host: the start and its refusals, the snow and the waves, the ride step's
// jumps, tricks, spray and end, the surf ride's wait for the water, and the seat pose of each board.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/games/rides.h"

namespace zeppik::games {
namespace {

// Stands in for the real host in memory: queries answer from public fields a test sets, and
// commands write into fields it can read afterwards. A ride therefore runs without a window, sound
// or real time, and the clock moves when frames() moves it.
class FakeRideHost final : public RideHost {
 public:
  RideState r;
  float clock = 50;
  // A fixed start makes the draws repeat from run to run. It must not be 0, as the shifts and xors
  // below would then give 0 for ever.
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  uint8_t state = 0;
  float hop_speed = 0;
  bool job = false;
  Vec2 at{600, 690};
  float face = 1;
  float left = 0, right = 1440, bottom = 860;
  bool snow = false;
  std::vector<float> snow_starts;
  float depth = 0;
  std::vector<Spray> spray;
  std::vector<std::string> casual, lines, effects;
  int act_stops = 0;

  RideState& ride() override { return r; }
  float now() const override { return clock; }
  float random() override {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    // Takes the top 24 bits and divides by 2^24, so the result is at least 0 and below 1 and fits
    // a float exactly.
    return static_cast<float>(seed >> 40) * (1.0f / 16777216.0f);
  }
  uint8_t motion_state() const override { return state; }
  void set_motion(uint8_t s) override { state = s; }
  // Records the speed as well as the motion, so a test can tell a hop off the board from another
  // change of state.
  void start_hop(float v) override {
    state = kJumpingMotion;
    hop_speed = v;
  }
  bool window_job_pending() const override { return job; }
  void stop_current_act() override { ++act_stops; }
  Vec2 box() const override { return at; }
  void set_box_y(float y) override { at.y = y; }
  float facing() const override { return face; }
  // Moves along the facing and turns 25 before an edge, judged at the centre, 75 in from the box.
  // On a 1440 wide display a centre at 1415 or beyond puts the box at 1340 and turns it left; at
  // 25 or less it goes to -50 and turns right.
  void walk_step(float d) override {
    at.x += d * face;
    if (at.x + 75 >= right - 25) at.x = right - 100, face = -1;
    if (at.x + 75 <= left + 25) at.x = left - 50, face = 1;
  }
  void update_current_display() override {}
  // 860 - 170 = 690, the height the box starts at, so a fresh host already stands on the ground.
  float ground_y() override { return bottom - 170; }
  float display_bottom() const override { return bottom; }
  bool snow_falling() const override { return snow; }
  void start_snow(float seconds) override { snow_starts.push_back(seconds); }
  float water_depth() const override { return depth; }
  void add_spray(const Spray& s) override { spray.push_back(s); }
  void say_casually(std::string t) override { casual.push_back(std::move(t)); }
  void say_line(std::string t) override { lines.push_back(std::move(t)); }
  void play_effect(std::string_view n, float) override { effects.emplace_back(n); }

  void frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) {
      clock += dt;
      // The step also runs when a ride is active but the motion is no longer riding. Without that,
      // a ride cut short by another act would stay active.
      if (state == kRidingMotion || r.active) ride_step(*this, dt);
    }
  }
};

TEST(Rides, StartSetsTheRecordAndRefusesABusyCharacter) {
  struct Case {
    uint8_t state;
    bool job;
    bool starts;
  } cases[] = {{0, false, true}, {7, false, true}, {2, false, false}, {19, false, false}, {0, true, false}};
  // A fresh host per case keeps one start from affecting the next.
  for (const Case& c : cases) {
    FakeRideHost h;
    h.state = c.state;
    h.job = c.job;
    start_ride(h, 2);
    EXPECT_EQ(h.r.active == 1, c.starts) << int(c.state);
    EXPECT_EQ(h.state == kRidingMotion, c.starts);
    if (!c.starts) {
      // A refused start must leave the current act running, so nothing was stopped.
      EXPECT_EQ(h.act_stops, 0);
      continue;
    }
    // Ride 2 lasts 16 s from its start, with the first jump due after 2.5 s.
    EXPECT_FLOAT_EQ(h.r.end_time, h.clock + 16);
    EXPECT_FLOAT_EQ(h.r.next_jump_time, h.clock + 2.5f);
    EXPECT_EQ(h.r.ride_index, 2);
  }
  FakeRideHost h;
  start_ride(h, 9);  // a stale index reads as the snowboard
  EXPECT_EQ(h.r.ride_index, 0);
}

TEST(Rides, SnowRidesBringSnowOnceAndTheSurfCallsForWaves) {
  // Snow is asked for when a snow ride finds none falling, and for 36 s. The surf's call depends
  // on the water: a depth of 10 brings the line, while 80 is deep enough to stay quiet.
  struct Case {
    std::size_t ride;
    bool snowing;
    float depth;
    std::size_t snow_starts;
    std::vector<std::string> said;
  } cases[] = {{0, false, 0, 1, {}},
               {1, true, 0, 0, {}},
               {2, false, 0, 0, {}},
               {3, false, 10, 0, {"Surf's up! Let me make some waves..."}},
               {3, false, 80, 0, {}}};
  for (const Case& c : cases) {
    FakeRideHost h;
    h.snow = c.snowing;
    h.depth = c.depth;
    start_ride(h, c.ride);
    EXPECT_EQ(h.snow_starts.size(), c.snow_starts) << c.ride;
    if (!h.snow_starts.empty()) {
      EXPECT_FLOAT_EQ(h.snow_starts[0], 36);
    }
    EXPECT_EQ(h.casual, c.said) << c.ride;
  }
}

TEST(Rides, TheRideStepJumpsWithTricksTurnsAtTheEdgeAndEndsOnTheGround) {
  FakeRideHost h;
  start_ride(h, 0);
  const float start = h.clock, x0 = h.at.x;
  h.frames(60);
  // Sixty frames are one second, so the distance covered is the speed.
  EXPECT_NEAR(h.at.x - x0, 250, 5);  // the snowboard's speed
  EXPECT_FLOAT_EQ(h.at.y, 690);
  // No jump before 2.5 s; then a jump with a trick line and its sound.
  while (h.clock + 1.0f / 60 < start + 2.5f) h.frames(1);
  EXPECT_TRUE(h.casual.empty());
  // The loop stopped just short of 2.5 s; two frames cross it whichever way the clock's rounding
  // falls.
  h.frames(2);
  ASSERT_EQ(h.casual.size(), 1u);
  EXPECT_TRUE(h.casual[0] == "360!" || h.casual[0] == "Backside 360!" || h.casual[0] == "Shred it!") << h.casual[0];
  EXPECT_EQ(h.effects, std::vector<std::string>{"Pop"});
  EXPECT_LT(h.at.y, 690);
  // In the air: the figure turns, about one full turn by the landing, and no spray is thrown.
  const std::size_t spray_before = h.spray.size();
  // A height below 0 means in the air. The angle is sampled once a frame, so its peak falls a
  // little short of a full turn of 6.28, and it is back at 0 on landing.
  float most = 0;
  while (h.r.height < 0) {
    most = std::max(most, h.r.spin_angle);
    h.frames(1);
  }
  EXPECT_EQ(h.spray.size(), spray_before);
  EXPECT_GT(most, 5.8f);
  EXPECT_FLOAT_EQ(h.r.spin_angle, 0);
  EXPECT_GE(h.r.next_jump_time - (start + 2.5f), 2.5f);
  // A turn at a display edge throws 14 bits of snow at once.
  h.at.x = h.right - 100 - 2;
  h.face = 1;
  const std::size_t before = h.spray.size();
  // A jump under way would suppress the spray and spoil the count below.
  ASSERT_EQ(h.r.height, 0);
  h.frames(1);
  EXPECT_EQ(h.face, -1);
  EXPECT_GE(h.spray.size() - before, 14u);
  EXPECT_EQ(h.spray.back().colour, 0xFAFCFFu);
  // The end time passing in mid-air is honoured on landing.
  h.r.next_jump_time = h.clock;
  h.r.end_time = h.clock + 0.2f;
  h.frames(2);
  ASSERT_LT(h.r.height, 0);
  // Fourteen frames make 0.23 s, past the end at 0.2 s, yet the ride is still active because the
  // board is in the air.
  h.frames(12);
  EXPECT_EQ(h.r.active, 1u);
  while (h.r.active && h.clock < start + 30) h.frames(1);
  EXPECT_EQ(h.r.active, 0u);
  EXPECT_EQ(h.state, 0);
  EXPECT_EQ(h.lines, std::vector<std::string>{"Gnarly! That was awesome!"});
}

TEST(Rides, SpinsAndSprayDifferByBoard) {
  struct Case {
    std::size_t ride;
    float spin_sign;
    bool spray;
  } cases[] = {{1, -1, true}, {2, 0, false}};
  for (const Case& c : cases) {
    FakeRideHost h;
    start_ride(h, c.ride);
    float extreme = 0;
    // Four seconds take in the jump due at 2.5 s and its turn.
    for (int i = 0; i < 60 * 4; ++i) {
      h.frames(1);
      // Keeps the angle of greatest size with its sign, so a backward spin shows as a negative
      // value.
      if (std::abs(h.r.spin_angle) > std::abs(extreme)) extreme = h.r.spin_angle;
    }
    if (c.spin_sign == 0)
      EXPECT_FLOAT_EQ(extreme, 0) << c.ride;
    else
      EXPECT_LT(extreme, -5.8f) << c.ride;  // backwards through a full turn
    EXPECT_EQ(!h.spray.empty(), c.spray) << c.ride;
  }
}

TEST(Rides, TheSurfWaitsForTheWaterThenFloatsAndHopsOff) {
  FakeRideHost h;
  start_ride(h, 3);
  const float x0 = h.at.x;
  // Three seconds is past the first jump time of 2.5 s, so a jump on dry ground would have shown
  // here.
  h.frames(60 * 3);
  EXPECT_FLOAT_EQ(h.at.x, x0);  // dry: no movement, jumps or spray
  EXPECT_TRUE(h.spray.empty());
  EXPECT_EQ(h.effects.size(), 0u);
  h.depth = 150;
  h.frames(1);
  EXPECT_GT(h.at.x, x0);
  // Taking off the jump height leaves the floating height: 38 above the water line, 860 - 150 - 38
  // = 672, with a bob of 3 either way.
  EXPECT_NEAR(h.at.y - h.r.height, 860 - 150 - 38 + 3 * std::sin(2.2f * h.clock), 0.01);
  EXPECT_TRUE(ride_on_water_now(h.r));
  while (h.r.active && h.clock < 100) h.frames(1);
  EXPECT_EQ(h.state, kJumpingMotion);
  // y grows downwards, so -400 is a hop upwards.
  EXPECT_FLOAT_EQ(h.hop_speed, -400);
  EXPECT_EQ(h.lines.back(), "Totally tubular! Radical!");
  EXPECT_FALSE(ride_on_water_now(h.r));
  // If its time runs out while still waiting on dry ground, the character simply goes idle.
  FakeRideHost dry;
  start_ride(dry, 3);
  // 17 s is enough for the ride to run out. The depth stays 0 throughout, so it ends without the
  // hop.
  dry.frames(60 * 17);
  EXPECT_EQ(dry.state, 0);
  EXPECT_EQ(dry.r.active, 0u);
}

TEST(Rides, AnotherActEndsTheRideSilently) {
  FakeRideHost h;
  start_ride(h, 2);
  h.frames(10);
  h.state = 0;  // the stop of the current act
  // One step is enough to see that the motion has changed; the ride is dropped without its closing
  // line.
  h.frames(1);
  EXPECT_EQ(h.r.active, 0u);
  EXPECT_TRUE(h.lines.empty());
  EXPECT_FALSE(ride_look(h.r, h.clock));
}

TEST(Rides, EachBoardHasItsSeatPoseAndProp) {
  struct Case {
    std::size_t ride;
    float hip, lean0, leg1_knee, arm1_shoulder;
    uint32_t prop;
  } cases[] = {{0, 108, 0.15f, 0.7f, 1.4f, 5}, {1, 110, 0.35f, 0.9f, 0.6f, 6}, {2, 104, 0.05f, 0.3f, 0.9f, 7},
               {3, 108, 0.2f, 0.8f, 1.5f, 8}};
  for (const Case& c : cases) {
    const Ride& r = ride_entry(c.ride);
    // Time 0 gives the pose without its sway, so the fixed angles can be compared exactly.
    const figure::Pose p = r.ride_pose(0);
    EXPECT_FLOAT_EQ(p.hip_y, c.hip);
    EXPECT_FLOAT_EQ(p.lean, c.lean0);
    EXPECT_FLOAT_EQ(p.leg1_knee, c.leg1_knee);
    EXPECT_FLOAT_EQ(p.arm1_shoulder, c.arm1_shoulder);
    EXPECT_FLOAT_EQ(p.chest, 0);
    EXPECT_EQ(r.ride_prop(), c.prop);
    RideState st;
    st.active = 1;
    st.ride_index = static_cast<uint8_t>(c.ride);
    // The spin of a jump reaches the figure as its tilt, unchanged, next to the board's prop.
    st.spin_angle = 1.25f;
    const auto look = ride_look(st, 0);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->prop, c.prop);
    EXPECT_FLOAT_EQ(look->tilt, 1.25f);
  }
  EXPECT_NE(ride_entry(0).ride_pose(0.5f).lean, ride_entry(0).ride_pose(0).lean);  // it sways
  EXPECT_EQ(ride_entry(1).ride_pose(0.5f).lean, ride_entry(1).ride_pose(0).lean);  // skis do not
}

}  // namespace
}  // namespace zeppik::games
