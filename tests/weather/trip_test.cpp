// The trips over a scripted world: durations and line times of each kind, the kind bands, the floor across
// display seams, the edge chance and its cool-down, stopping in mid-air, and a seeded run played twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "src/acts/trip.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;

// One display `width` points wide, the character standing at `at` (its centre).
FakeShowHost world(float width, float at) {
  FakeShowHost h;
  h.screens = {ScreenRect{0, width, 0, 25, 900, 900}};
  h.origin = {at - 75, 900 - 170};
  h.clock = 10;
  return h;
}

struct Said {
  float t;  // trip time of the frame it was said in
  std::string line;
};

// Plays the trip to its end, recording each line with the trip time of its frame.
std::vector<Said> play(FakeShowHost& h, TripState& s, float* ended_at = nullptr) {
  std::vector<Said> out;
  const float start = s.run->start;
  for (int i = 0; i < 60 * 60 && s.run; ++i) {
    h.clock += kDt;
    const std::size_t before = h.transcript.size();
    drive_trip(h, s);
    for (std::size_t k = before; k < h.transcript.size(); ++k)
      if (h.transcript[k].rfind("casual: ", 0) == 0) out.push_back({h.clock - start - 0.9f, h.transcript[k].substr(8)});
    if (!s.run && ended_at) *ended_at = h.clock - start;
  }
  return out;
}

struct Timing {
  const char* name;
  uint8_t kind;
  float width;
  float duration;
  std::vector<std::pair<float, std::string>> lines;  // trip time and line, the end line last
};

TEST(Trip, KindsPlayTheirTimingsAndLines) {
  const std::vector<Timing> table = {
      {"driving", 0, 1440, 1300.0f / 240, {{1300.0f / 240 + 0.9f, "Parked! Back to walking."}}},
      {"flying", 1, 1440, 10.5f,
       {{2.0f, "Uh oh... is that smoke?!"},
        {3.6f, "MAYDAY! MAYDAY! She's going down!"},
        {4.0f, "Bailing out! Geronimooo!"},
        {-1, "KABOOM! ...Bye, little plane."},
        {11.4f, "Phew! I'm okay! ...The plane, not so much."}}},
      // A short row: one second of flight and no MAYDAY.
      {"flying_short", 1, 590, 190.0f / 260 + 6.5f,
       {{0.5f, "Uh oh... is that smoke?!"},
        {1.0f, "Bailing out! Geronimooo!"},
        {-1, "KABOOM! ...Bye, little plane."},
        {190.0f / 260 + 7.4f, "Phew! I'm okay! ...The plane, not so much."}}},
      {"swimming", 2, 1440, 0.65f * 1180 / 322 + 0.35f * 1180 / 140 + 1.4f,
       {{2.05f, "Hmm? What's that fin...?"},
        {3.45f, "SHARK!!! Swim swim swim!"},
        {0.65f * 1180 / 322 + 0.35f * 1180 / 140 + 1.0f, "AAAH! Missed me!"},
        {0.65f * 1180 / 322 + 0.35f * 1180 / 140 + 2.3f, "Phew! Out-swam a shark! ...Towel, please."}}},
      // A row of 300 points: the fin line falls in the lead-in, and every line still comes once, in order.
      {"swimming_short", 2, 300, 0.65f * 100 / 322 + 0.25f + 1.4f,
       {{-0.65f, "Hmm? What's that fin...?"},
        {0.75f, "SHARK!!! Swim swim swim!"},
        {0.65f * 100 / 322 + 0.25f + 1.0f, "AAAH! Missed me!"},
        {0.65f * 100 / 322 + 0.25f + 2.3f, "Phew! Out-swam a shark! ...Towel, please."}}},
      {"ballooning", 3, 1440, 1300.0f / 120 + 3, {{1300.0f / 120 + 3.9f, "What a view! Back on solid ground."}}},
  };
  for (const Timing& row : table) {
    SCOPED_TRACE(row.name);
    FakeShowHost h = world(row.width, row.width / 4);
    TripState s;
    // The middle of the kind's band picks it.
    const float bands[4] = {0.5f / 3.6f, 1.5f / 3.6f, 2.4f / 3.6f, 3.2f / 3.6f};
    ASSERT_TRUE(trip_start(h, s, false, true, bands[row.kind]));
    ASSERT_EQ(s.run->kind, row.kind);
    EXPECT_NEAR(s.run->duration, row.duration, 1e-3);
    EXPECT_EQ(h.said().front(), "casual: " + std::string(trip_catalogue()[row.kind].start_line));
    EXPECT_TRUE(performs(h, 12));
    float ended = 0;
    const std::vector<Said> said = play(h, s, &ended);
    ASSERT_EQ(said.size(), row.lines.size());
    for (std::size_t i = 0; i < said.size(); ++i) {
      EXPECT_EQ(said[i].line, row.lines[i].second);
      if (row.lines[i].first == -1) {
        EXPECT_GT(said[i].t, said[i - 1].t);  // the crash follows the bail-out within about a second
        EXPECT_LT(said[i].t - said[i - 1].t, 1.5f);
      } else if (row.lines[i].first >= -0.9f + kDt) {
        EXPECT_GE(said[i].t + 1e-4f, row.lines[i].first);
        EXPECT_LT(said[i].t, row.lines[i].first + kDt + 1e-3f);
      }
    }
    EXPECT_NEAR(ended, row.duration + 1.8f, 2 * kDt);
    // It lands at the far end, on the floor, looking back.
    EXPECT_EQ(h.state, motion::idle);
    EXPECT_FLOAT_EQ(h.origin.x, row.width - 70 - 75);
    EXPECT_FLOAT_EQ(h.origin.y, 900 - 170);
    EXPECT_EQ(h.face, -1);
  }
}

TEST(Trip, DrivingExampleEndsAfterSevenSeconds) {
  FakeShowHost h = world(1440, 360);
  TripState s;
  ASSERT_TRUE(trip_start(h, s, false, true, 0.1f));
  EXPECT_FLOAT_EQ(s.run->from_x, 70);
  EXPECT_FLOAT_EQ(s.run->to_x, 1370);
  float ended = 0;
  play(h, s, &ended);
  EXPECT_NEAR(ended, 7.22f, 0.02f);
}

TEST(Trip, TheCharacterAtTheRightGoesLeft) {
  FakeShowHost h = world(1440, 1100);
  TripState s;
  ASSERT_TRUE(trip_start(h, s, false, true, 0.1f));
  EXPECT_FLOAT_EQ(s.run->from_x, 1370);
  EXPECT_FLOAT_EQ(s.run->to_x, 70);
  EXPECT_EQ(h.face, -1);
}

TEST(Trip, FractionsPickTheirBands) {
  const std::vector<std::pair<float, uint8_t>> table = {
      {0.0f, 0}, {0.27f, 0}, {0.28f, 1}, {0.5f, 1}, {0.55f, 1}, {0.56f, 2}, {0.77f, 2}, {0.78f, 3}, {0.999f, 3}};
  for (auto [r, k] : table) EXPECT_EQ(trip_kind_for_fraction(r), k) << r;
  // The pick returns the middle of the band of the kind it chose, which maps back to it.
  FakeShowHost h;
  for (int i = 0; i < 200; ++i) {
    const auto f = pick_next_trip(h);
    ASSERT_TRUE(f);
    const uint8_t k = trip_kind_for_fraction(*f);
    const float mids[4] = {0.5f / 3.6f, 1.5f / 3.6f, 2.4f / 3.6f, 3.2f / 3.6f};
    EXPECT_NEAR(*f, mids[k], 1e-6);
  }
  EXPECT_NEAR(1.5f / 3.6f, 0.4167f, 1e-4);
}

TEST(Trip, FloorBlendsAcrossSeams) {
  TripRun run;
  run.spans = {{0, 1000, 800}, {1000, 2000, 840}};
  EXPECT_FLOAT_EQ(floor_at(run, 1000), 820);
  EXPECT_FLOAT_EQ(floor_at(run, 940), 800);
  EXPECT_FLOAT_EQ(floor_at(run, 1060), 840);
  EXPECT_FLOAT_EQ(floor_at(run, -50), 800);
  EXPECT_FLOAT_EQ(floor_at(run, 2500), 840);
  const float mid = floor_at(run, 970);
  EXPECT_GT(mid, 800);
  EXPECT_LT(mid, 820);
}

TEST(Trip, RefusesWhenBusyAndChangesNothing) {
  FakeShowHost h = world(1440, 360);
  TripState s;
  h.state = motion::held;
  EXPECT_FALSE(trip_start(h, s, false, true, 0.1f));
  h.state = motion::idle;
  EXPECT_FALSE(trip_start(h, s, true, true, 0.1f));  // on a window ledge
  h.job_pending = true;
  EXPECT_FALSE(trip_start(h, s, false, true, 0.1f));
  h.job_pending = false;
  EXPECT_FALSE(s.run);
  EXPECT_TRUE(h.said().empty());
  ASSERT_TRUE(trip_start(h, s, false, true, 0.1f));
  h.state = motion::idle;
  EXPECT_FALSE(trip_start(h, s, false, true, 0.5f));  // one at a time
  EXPECT_EQ(s.run->kind, 0);
}

TEST(Trip, StoppingInMidFlightDropsTheCharacter) {
  FakeShowHost h = world(1440, 360);
  TripState s;
  ASSERT_TRUE(trip_start(h, s, false, true, 0.5f));
  for (int i = 0; i < 60 * 7; ++i) {  // on the parachute
    h.clock += kDt;
    drive_trip(h, s);
  }
  const Vec2 at = h.origin;
  EXPECT_LT(at.y, 900 - 170 - 50);
  trip_act_stop(h, s);
  EXPECT_FALSE(s.run);
  EXPECT_EQ(h.state, motion::falling);
  EXPECT_EQ(h.origin.x, at.x);
  EXPECT_EQ(h.origin.y, at.y);
}

TEST(Trip, EdgeChanceKeepsItsCooldown) {
  FakeShowHost h = world(1440, 100);
  TripState s;
  int started = 0;
  for (int i = 0; i < 200; ++i) {
    take_trip_chance(h, s, true, true, false);
    if (s.run) {
      ++started;
      const float cooldown_end = s.run->start + 60 + s.run->duration;
      while (s.run) {
        h.clock += kDt;
        drive_trip(h, s);
      }
      // Turning at the edge over and over starts nothing for a minute after the trip.
      EXPECT_FLOAT_EQ(s.cooldown_until, cooldown_end);
      while (h.clock < cooldown_end - 0.01f) {
        take_trip_chance(h, s, true, true, false);
        ASSERT_FALSE(s.run) << cooldown_end - h.clock;
        h.clock += 0.5f;
      }
    }
    h.clock += 1;
  }
  EXPECT_GT(started, 1);
  // Without the flag, or when the character may not go, nothing starts.
  TripState quiet;
  for (int i = 0; i < 100; ++i) {
    take_trip_chance(h, quiet, false, true, false);
    take_trip_chance(h, quiet, true, false, false);
  }
  EXPECT_FALSE(quiet.run);
}

TEST(Trip, SeededRunIsTheSameTwice) {
  auto run_once = [] {
    FakeShowHost h = world(1440, 200);
    h.generator = 0x1234abcdull;
    TripState s;
    std::vector<std::string> log;
    for (int i = 0; i < 60 * 120; ++i) {
      h.clock += kDt;
      take_trip_chance(h, s, i % 300 == 0, true, false);
      if (s.run) drive_trip(h, s);
      char b[64];
      std::snprintf(b, sizeof b, "%.3f %.3f", static_cast<double>(h.origin.x), static_cast<double>(h.origin.y));
      log.emplace_back(b);
    }
    log.insert(log.end(), h.transcript.begin(), h.transcript.end());
    return log;
  };
  const auto a = run_once(), b = run_once();
  EXPECT_EQ(a, b);
  EXPECT_NE(std::find_if(a.begin(), a.end(), [](const std::string& l) { return l.rfind("casual: ", 0) == 0; }),
            a.end());
}

TEST(Trip, SwimmerLiesFlatAndLooksSwimsuited) {
  FakeShowHost h = world(1440, 360);
  TripState s;
  ASSERT_TRUE(trip_start(h, s, false, true, 0.7f));
  const TripPoint p = trip_position_at(*s.run, 2.0f);
  EXPECT_NEAR(p.tilt, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_GT(p.y, floor_at(*s.run, p.x));  // in the water, below the standing line
  Look look;
  look.hat = HatKind::Cap;
  look.gender = Gender::Male;
  trip_tweak_look(2, look);
  EXPECT_EQ(look.hat, HatKind::None);
  EXPECT_EQ(look.top_colour, look.skin);
  EXPECT_EQ(look.bottom_kind, BottomKind::Shorts);
  Look pilot;
  trip_tweak_look(1, pilot);
  EXPECT_TRUE(pilot.glasses);
  EXPECT_TRUE(pilot.scarf.has_value());
}

}  // namespace
}  // namespace zeppik::acts
