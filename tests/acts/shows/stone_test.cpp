// The stone act in a scripted world: its start limits, the throw's direction, a seeded run to its end, a run that
// lands on the other display, the crack's place and a stalled frame.
#include "src/acts/shows/stone.h"

#include <gtest/gtest.h>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;

// Values that outlive a run. at_start has to be a copy because the frame that finishes the act
// replaces the live state with an empty one.
struct StoneRun {
  std::vector<std::string> transcript;
  uint8_t final_motion = 255;
  std::size_t segments = 0;
  StoneState at_start;
};

// Frames as the pass gives them: the drive while the character performs, the end when finished.
bool frame(StoneState& st, FakeShowHost& h, float dt = kDt) {
  h.clock += dt;
  // A false return means no further frame is due, either because the act no longer performs or
  // because it has just finished; callers use it as their loop condition.
  if (!performs(h, kStoneAct)) return false;
  stone_drive(st, h);
  if (st.finished) {
    st = StoneState{};
    h.set_motion(motion::idle, 0);
    return false;
  }
  return true;
}

// Plays one throw from start to end on a fresh host, so a result depends only on the seed, the
// displays, box_x and the starting display.
StoneRun run_stone(uint64_t seed, std::vector<ScreenRect> screens, float box_x, std::size_t screen = 0) {
  FakeShowHost h;
  h.screens = std::move(screens);
  h.screen = screen;
  h.origin.x = box_x;
  h.generator = seed;
  StoneState st;
  StoneRun r;
  EXPECT_TRUE(stone_start(st, h));
  r.at_start = st;
  // The cap of 1800 frames, 30 seconds at 60 a second, keeps an act that never finishes from
  // hanging the test. The body is skipped on the finishing frame, so segments keeps the last crack
  // size seen before the reset.
  for (int i = 0; i < 60 * 30 && frame(st, h); ++i)
    if (!st.crack.empty()) r.segments = st.crack.size();
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  return r;
}

// Keeps the order of speaking and cuts the five characters of "say: ". Entries with another
// prefix, such as "casual: ", are left out.
std::vector<std::string> lines_of(const std::vector<std::string>& t) {
  std::vector<std::string> out;
  for (const auto& s : t)
    if (s.rfind("say: ", 0) == 0) out.push_back(s.substr(5));
  return out;
}

TEST(Stone, StartNeedsFiveHundredByFourHundredFifty) {
  struct Case {
    ScreenRect d;
    bool starts;
  };
  // Each limit is tried one below and exactly on it: widths 499 and 500, then usable heights 549 -
  // 100 = 449 and 550 - 100 = 450.
  for (const Case& k : std::vector<Case>{{{0, 499, 0, 0, 1000, 1000}, false},
                                         {{0, 500, 0, 0, 1000, 1000}, true},
                                         {{0, 1600, 0, 100, 1000, 549}, false},
                                         {{0, 1600, 0, 100, 1000, 550}, true}}) {
    FakeShowHost h;
    h.screens = {k.d};
    h.origin = {100, k.d.usable_bottom - 170};
    StoneState st;
    EXPECT_EQ(stone_start(st, h), k.starts) << k.d.right << " " << k.d.usable_bottom;
  }
  FakeShowHost h;
  h.perched = true;
  StoneState st;
  EXPECT_FALSE(stone_start(st, h));
  h.perched = false;
  h.state = motion::held;
  EXPECT_FALSE(stone_start(st, h));
}

TEST(Stone, DirectionTowardTheRoomierSideAndIntoTheRow) {
  struct Case {
    std::vector<ScreenRect> screens;
    std::size_t screen;
    float centre;
    float dir;
  };
  const ScreenRect a{0, 1600, 0, 30, 1000, 960}, b{1600, 3200, 0, 30, 1000, 960};
  // At centre 400 there is 1200 to the right and 400 to the left, so the throw goes right; the tie
  // at 800 also goes right. With two displays the neighbour wins over room: at 1500 only 100 is
  // left on the right, yet the throw goes that way.
  for (const Case& k : std::vector<Case>{{{a}, 0, 400, 1},
                                         {{a}, 0, 1200, -1},
                                         {{a}, 0, 800, 1},
                                         {{a, b}, 0, 1500, 1},
                                         {{a, b}, 1, 1700, -1}}) {
    FakeShowHost h;
    h.screens = k.screens;
    h.screen = k.screen;
    h.origin.x = k.centre - 75;
    StoneState st;
    ASSERT_TRUE(stone_start(st, h));
    EXPECT_EQ(h.face, k.dir) << k.centre;
    // The path starts 18 ahead of the centre and 125 above the usable bottom: centre 1200 thrown
    // left gives (1182, 835).
    EXPECT_EQ(st.path.front(), Vec2(k.centre + 18 * k.dir, 960 - 125));
  }
}

TEST(Stone, SeededRunToItsEnd) {
  const ScreenRect d{0, 1600, 0, 30, 1000, 960};
  const StoneRun a = run_stone(7, {d}, 400);
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_GT(a.segments, 66u);
  const auto said = lines_of(a.transcript);
  ASSERT_EQ(said.size(), 4u);
  EXPECT_TRUE(said[0] == "Too hard, TOO HARD! Uh oh..." || said[0] == "Uh oh... That was NOT supposed to happen.");
  // The opening line must agree with the kind of throw drawn at the start.
  EXPECT_EQ(said[0] == "Too hard, TOO HARD! Uh oh...", a.at_start.hard_throw);
  EXPECT_EQ(said[1], "I-I can fix that! Hold on...");
  EXPECT_EQ(said[2], "There! Good as new. ...Mostly.");
  EXPECT_EQ(said[3], "Phew... nobody saw that. Right?");
  EXPECT_EQ(a.transcript[1], "casual: Ooh, a nice flat stone...");
  // Every hit sounded once.
  std::size_t sounds = 0;
  for (const auto& t : a.transcript) sounds += t == "effect: Tink 0.20" || t == "effect: Pop 0.20";
  EXPECT_EQ(sounds, a.at_start.hits.size());
  // The crack stays clear of the landing display's edges.
  EXPECT_GE(a.at_start.crack_x, 220);
  // The bounds are 220 in from each side, 1600 - 220 = 1380 here; vertically they come to 170 and
  // 660.
  EXPECT_LE(a.at_start.crack_x, 1380);
  EXPECT_GE(a.at_start.crack_y, 30 + 140);
  EXPECT_LE(a.at_start.crack_y, 960 - 300);
  EXPECT_EQ(run_stone(7, {d}, 400).transcript, a.transcript);
}

TEST(Stone, AHardThrowCanCrackTheOtherDisplay) {
  // Seeds until one throw lands on the right-hand display of two.
  const std::vector<ScreenRect> two{{0, 1600, 0, 30, 1000, 960}, {1600, 3200, 0, 30, 1000, 960}};
  bool found = false;
  for (uint64_t seed = 1; seed < 200 && !found; ++seed) {
    const StoneRun r = run_stone(seed, two, 200);
    // Index 1 is the right-hand display; the run starts on index 0.
    if (r.at_start.landing_display != 1) continue;
    found = true;
    EXPECT_EQ(lines_of(r.transcript)[0], "Whoa, it went all the way over THERE?! Uh oh...");
    EXPECT_GE(r.at_start.crack_x, 1600 + 220);
  }
  EXPECT_TRUE(found);
}

TEST(Stone, AStalledFrameSaysEveryDueLineOnceInOrder) {
  FakeShowHost h;
  h.generator = 99;
  StoneState st;
  ASSERT_TRUE(stone_start(st, h));
  frame(st, h);
  // One long frame to just before the end: all four lines and every hit, once each.
  frame(st, h, st.crack_time + 10.0f);
  const auto said = lines_of(h.transcript);
  ASSERT_EQ(said.size(), 4u);
  EXPECT_EQ(said[3], "Phew... nobody saw that. Right?");
  std::size_t hits = 0;
  for (const auto& t : h.transcript) hits += t == "effect: Tink 0.20" || t == "effect: Pop 0.20";
  EXPECT_EQ(hits, st.hits.size());
  frame(st, h);
  // One more ordinary frame must not repeat lines already spoken.
  EXPECT_EQ(lines_of(h.transcript).size(), 4u);
}

TEST(Stone, FlightAndStop) {
  FakeShowHost h;
  StoneState st;
  ASSERT_TRUE(stone_start(st, h));
  // The flight is worked out from the start state and a time alone, so no frames are run here. The
  // stone appears by 1.5 at size 5, reaches size 27 at the crack and is gone 1.01 later.
  EXPECT_FALSE(stone_flight(st, 1.4f));
  const auto first = stone_flight(st, 1.5f);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->at, st.path.front());
  EXPECT_EQ(first->size, 5);
  const auto hit = stone_flight(st, st.crack_time);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->at, Vec2(st.crack_x, st.crack_y));
  EXPECT_FLOAT_EQ(hit->size, 27);
  EXPECT_FALSE(stone_flight(st, st.crack_time + 1.01f));
  stone_stop(st, h);
  EXPECT_FALSE(st.running());
  EXPECT_EQ(h.state, motion::idle);
}

}  // namespace
}  // namespace zeppik::acts
