// The eagle, the Rocket Launch and the Human Cannonball in a scripted world: seeded runs to their ends, identical
// twice, their limits and their line tables.
#include <gtest/gtest.h>

#include "src/acts/shows/cannon.h"
#include "src/acts/shows/eagle.h"
#include "src/acts/shows/rocket.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
// One simulated frame. Adding the same step to the clock and passing it to the shows keeps a run
// independent of real time, so the same seed can give the same transcript.
constexpr float kDt = 1.0f / 60;

// Keeps the transcript lines that start with the prefix, in order and with the prefix cut off:
// "say: 5..." with "say: " gives "5...". A prefix found further along a line does not count,
// because the search may match at position 0 alone.
std::vector<std::string> with_prefix(const std::vector<std::string>& t, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& s : t)
    if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
  return out;
}

// ---- the eagle ----

struct EagleRun {
  // What a run leaves behind once its host and state are gone. The phases hold the starting phase
  // and then one entry per change, so a phase entered and left within one step would not show up.
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  uint8_t final_motion = 255;
  Vec2 thrown;
  float tumble = 0;
  Vec2 final_box;
  float startled_at_swoop = 0;  // seconds of the startled face left when the swoop begins
};

// Plays the whole eagle show over two displays that meet at x = 1600. The host starts idle from
// its defaults; only the box's x and the seed vary between callers.
EagleRun run_eagle(uint64_t seed, float box_x) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}, {1600, 3200, 0, 30, 1000, 960}};
  h.origin.x = box_x;
  h.generator = seed;
  EagleState st;
  EagleRun r;
  EXPECT_TRUE(eagle_start(st, h));
  r.phases.push_back(st.phase);
  // The limit of 3600 steps is 60 simulated seconds. A show that never ends leaves the loop here
  // and fails the check after it instead of hanging the test.
  for (int i = 0; i < 60 * 60 && st.running(); ++i) {
    h.clock += kDt;
    update_eagle_act(st, h, kDt);
    if (st.running() && st.phase != r.phases.back()) {
      r.phases.push_back(st.phase);
      // Read in the very step that enters the swoop, before the clock moves on; a step later the
      // remaining time would already be 1/60 s shorter.
      if (st.phase == eagle_phase::swooping) r.startled_at_swoop = h.startled_until - h.clock;
    }
    // The thrown character lands on its own: the fake lets it stand again at once.
    if (h.state == motion::thrown) {
      r.thrown = h.thrown_velocity;
      r.tumble = h.thrown_tumble;
      r.final_box = h.origin;
      // Written straight to the field, not through set_motion, so this intervention of the test
      // adds no line to the transcript. It also keeps the throw from being recorded again on the
      // next step.
      h.state = motion::activity;
    }
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  return r;
}

TEST(EagleAct, SeededRunCarriesTheCharacterToTheFarEdge) {
  const EagleRun a = run_eagle(5, 300);
  EXPECT_EQ(a.phases, (std::vector<uint8_t>{0, 1, 2, 3}));
  const auto casual = with_prefix(a.transcript, "casual: ");
  ASSERT_GE(casual.size(), 5u);
  EXPECT_EQ(casual[0], "Huh? Is that... an eagle up there?");
  EXPECT_EQ(casual[1], "Uh oh... it's coming this way!");
  // The show hands the host an end time, so 3 is that time minus the clock at the moment of the
  // phase change.
  EXPECT_FLOAT_EQ(a.startled_at_swoop, 3) << "the character keeps a startled face as it comes";
  EXPECT_EQ(casual[2], "HEY! Put me down!");
  EXPECT_EQ(casual[3], "Whoaaaa!");
  EXPECT_EQ(casual.back(), "AAAAAH!");
  EXPECT_EQ(with_prefix(a.transcript, "voice: ").front(), "kreeee Whisper");
  // More room on the right: carried right, dropped within 200 points of the desktop's right edge, dizzy.
  EXPECT_EQ(a.thrown, Vec2(500, -200));
  EXPECT_GT(a.tumble, 0.5f);
  // The box's x plus 75 is its centre. The centre has to be beyond 2940, far into the second
  // display, although the run began with it at 375 on the first.
  EXPECT_GT(a.final_box.x + 75, 3200 - 260);
  EXPECT_EQ(run_eagle(5, 300).transcript, a.transcript);
}

// While the character is held, ten seconds of updates must leave the eagle circling. The single
// update after it becomes idle is then enough to start the swoop, which shows that the circling
// time had already run out and only the character's state was holding it back.
TEST(EagleAct, ABusyCharacterIsNeverTaken) {
  FakeShowHost h;
  h.state = motion::held;
  EagleState st;
  ASSERT_TRUE(eagle_start(st, h));
  for (int i = 0; i < 60 * 10; ++i) {
    h.clock += kDt;
    update_eagle_act(st, h, kDt);
  }
  EXPECT_EQ(st.phase, eagle_phase::circling);
  // Free: it swoops; busy again mid-swoop: back to circling at 3.5 s.
  h.state = motion::idle;
  h.clock += kDt;
  update_eagle_act(st, h, kDt);
  ASSERT_EQ(st.phase, eagle_phase::swooping);
  h.state = motion::held;
  h.clock += kDt;
  update_eagle_act(st, h, kDt);
  EXPECT_EQ(st.phase, eagle_phase::circling);
  // The timer is not restarted from zero after a broken-off swoop, so the next attempt comes
  // sooner than the first one did.
  EXPECT_FLOAT_EQ(st.timer, 3.5f);
}

TEST(EagleAct, RefusalsAndStop) {
  FakeShowHost h;
  EagleState st;
  // A start is refused while act number 0 runs, while the character is at its desk, and while this
  // same state is already running. Each obstacle is cleared before the next is set, so each
  // refusal has a single cause.
  h.running_acts = {0};
  EXPECT_FALSE(eagle_start(st, h));
  h.running_acts.clear();
  h.desk = true;
  EXPECT_FALSE(eagle_start(st, h));
  h.desk = false;
  ASSERT_TRUE(eagle_start(st, h));
  EXPECT_FALSE(eagle_start(st, h));
  // Puts the character in the eagle's hands without playing the show up to that point. Stopping
  // must then let it fall, not leave it in a performance that nobody drives.
  h.set_motion(motion::performing, kEagleAct);
  eagle_stop(st, h);
  EXPECT_FALSE(st.running());
  EXPECT_EQ(h.state, motion::falling);
}

TEST(EagleAct, EqualRoomGoesLeft) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  // The box's centre is at 800, which leaves 800 points on both sides. The tie must go to the
  // left, so the target checked below is the left edge, 0.
  h.origin.x = 800 - 75;
  EagleState st;
  ASSERT_TRUE(eagle_start(st, h));
  for (int i = 0; i < 60 * 10 && st.phase != eagle_phase::carrying; ++i) {
    h.clock += kDt;
    // The swoop grabs at the character's shoulders; keep the character where it stands.
    update_eagle_act(st, h, kDt);
  }
  ASSERT_EQ(st.phase, eagle_phase::carrying);
  EXPECT_EQ(st.target_x, 0);
}

// ---- the Rocket Launch ----

TEST(RocketLine, CountdownTable) {
  using L = std::vector<std::string>;
  // Here t is the time at the end of the frame and dt its length, so a row asks which numbers fell
  // due after t - dt and up to t. At 2.51 the frame began at about 2.493 and crossed 2.5, giving
  // "5..."; at 2.53 it began after 2.5 and gives nothing. The row at 3.0 shows that the end of the
  // frame counts.
  struct Case {
    float t, dt;
    L lines;
  };
  for (const Case& k : std::vector<Case>{{0.1f, kDt, {}},
                                         {2.49f, kDt, {}},
                                         {2.51f, kDt, {"5..."}},
                                         {2.53f, kDt, {}},
                                         {3.0f, kDt, {"4..."}},
                                         {4.5f, kDt, {"1..."}},
                                         {4.9f, kDt, {}},
                                         {5.0f, kDt, {}},
                                         // A long frame says every number that fell due in it, in order.
                                         {3.6f, 0.7f, {"4...", "3..."}},
                                         {4.8f, 4.8f, {"5...", "4...", "3...", "2...", "1..."}}})
    EXPECT_EQ(rocket_countdown_lines(k.t, k.dt), k.lines) << k.t;
}

struct RocketRun {
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  uint8_t final_motion = 255;
  Vec2 final_box;
  int tinks_walking = 0;
};

// Each step first drives the show, provided the character is performing it, and then ticks it
// regardless. The tick goes on when the character is no longer in the act, so the show can still
// reach its end.
RocketRun run_rocket(uint64_t seed) {
  FakeShowHost h;
  h.origin.x = 300;
  h.generator = seed;
  RocketState st;
  RocketRun r;
  EXPECT_TRUE(start_rocket_launch(st, h));
  r.phases.push_back(st.phase);
  for (int i = 0; i < 60 * 90 && st.running(); ++i) {
    h.clock += kDt;
    // Marks where this step's lines begin, so that the Tink count below looks at new lines and
    // does not count old ones again on later steps.
    const std::size_t before = h.transcript.size();
    if (performs(h, kRocketAct)) drive_rocket_launch(st, h, kDt);
    rocket_tick(st, h, kDt);
    // The phase is read after the step. A Tink in the step that leaves phase 0 therefore belongs
    // to the next phase and is not counted as walking.
    if (st.running() && st.phase == 0)
      for (std::size_t k = before; k < h.transcript.size(); ++k) r.tinks_walking += h.transcript[k] == "effect: Tink 0.15";
    if (st.running() && st.phase != r.phases.back()) r.phases.push_back(st.phase);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  r.final_box = h.origin;
  return r;
}

TEST(Rocket, SeededRunToItsEnd) {
  const RocketRun a = run_rocket(11);
  EXPECT_EQ(a.phases, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_EQ(a.tinks_walking, 0);
  const auto said = with_prefix(a.transcript, "say: ");
  EXPECT_EQ(said, (std::vector<std::string>{"Mission control, we're building a rocket!",
                                            "Done! Fins, check. Window, check. Snacks, check. Climbing in!",
                                            "T-minus ten...", "5...", "4...", "3...", "2...", "1...",
                                            "IGNITION! LIFTOFF!", "Mission control... I'm coming home!",
                                            "I went to the moon! And I brought back a rock!"}));
  // 6.1 s of building at three Tinks a second.
  std::size_t tinks = 0;
  for (const auto& t : a.transcript) tinks += t == "effect: Tink 0.15";
  // At three a second, 6.1 s has room for 18.3 Tinks, hence 18 whole ones.
  EXPECT_EQ(tinks, 18u);
  EXPECT_EQ(a.transcript.back(), "activity: 3,0");
  // 790 is the floor position of the box, so the character is back on the ground after the flight.
  EXPECT_EQ(a.final_box.y, 960 - 170);
  EXPECT_EQ(run_rocket(11).transcript, a.transcript);
}

TEST(Rocket, LimitsAndStop) {
  // The usable height runs from 30 to the given bottom: 430 leaves exactly 400 points, which is
  // enough, and 429 leaves 399, which is not.
  for (auto [usable_bottom, starts] : std::vector<std::pair<float, bool>>{{430, true}, {429, false}}) {
    FakeShowHost h;
    h.screens = {{0, 1600, 0, 30, 1000, usable_bottom}};
    RocketState st;
    EXPECT_EQ(start_rocket_launch(st, h), starts);
  }
  FakeShowHost h;
  // The box is 150 points wide and touches the right edge while facing right. There is no room for
  // a pad in front of it, so the pad is held 140 points inside the edge, at 1460.
  h.origin.x = 1600 - 150;
  h.face = 1;
  RocketState st;
  ASSERT_TRUE(start_rocket_launch(st, h));
  EXPECT_EQ(st.pad_x, 1600 - 140);
  // Out of sight in the rocket, then stopped: it drops in from the usable top.
  st.phase = 5;
  // Above the top of the display. Falling from here would start out of sight, which is why the
  // stop has to move the box to y = 30 as well as change the motion.
  h.origin.y = -400;
  rocket_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  EXPECT_EQ(h.origin.y, 30);
  EXPECT_TRUE(st.finished);
}

// ---- the Human Cannonball ----

struct CannonRun {
  // The captions are taken once per landing, in order: the dummy's first, the character's second.
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  uint8_t final_motion = 255;
  std::vector<std::string> captions;
};

// Follows the same drive-then-tick order as the rocket run. The displays are a parameter because
// the length of the row affects whether the show can start.
CannonRun run_cannon(uint64_t seed, std::vector<ScreenRect> screens) {
  FakeShowHost h;
  h.screens = std::move(screens);
  h.origin.x = 300;
  h.generator = seed;
  CannonState st;
  CannonRun r;
  EXPECT_TRUE(cannon_start(st, h));
  r.phases.push_back(st.phase);
  for (int i = 0; i < 60 * 90 && st.running(); ++i) {
    h.clock += kDt;
    if (performs(h, kCannonAct)) cannon_drive(st, h, kDt);
    cannon_tick(st, h, kDt);
    // A stopped show can go on running for a while as it winds down, so phases are not recorded
    // after a stop.
    if (st.running() && !st.stopped && st.phase != r.phases.back()) {
      r.phases.push_back(st.phase);
      if (st.phase == cannon_phase::landed) r.captions.push_back(cannon_caption_detail(st));
    }
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  return r;
}

TEST(Cannon, SeededRunFiresTheDummyThenTheCharacter) {
  const std::vector<ScreenRect> two{{0, 1600, 0, 30, 1000, 960}, {1600, 3200, 0, 30, 1000, 960}};
  const CannonRun a = run_cannon(21, two);
  // Phases 1 to 3 come twice, once for the dummy and once for the character. Phases 4 and 5 come
  // between the shots, and 6 closes the show.
  EXPECT_EQ(a.phases, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 1, 2, 3, 6}));
  EXPECT_EQ(a.final_motion, motion::idle);
  const auto said = with_prefix(a.transcript, "say: ");
  ASSERT_GE(said.size(), 6u);
  EXPECT_EQ(said[0], "Step right up! The human cannonball! But first... a test shot. For science.");
  EXPECT_EQ(said[1], "Dummy loaded! Three... two... one...");
  EXPECT_EQ(said[3], "Three... two... one...");
  EXPECT_EQ(said[4], "WAHOOOOO!");
  ASSERT_EQ(a.captions.size(), 2u);
  const std::string& last = said.back();
  const std::string& score = a.captions.back();
  // The outcome depends on the seed, so the closing line is checked against the caption that was
  // actually shown. Plain scores pass through here unchecked; the next test covers them.
  if (score == "BULLSEYE! 10") {
    EXPECT_EQ(last, "BULLSEYE! A perfect ten!");
  } else if (score == "Missed the net!") {
    EXPECT_EQ(last, "Ow. Missed the net. I meant to do that.");
  }
  // The closing activity follows the outcome too: a miss ends in activity 16, a landing in the net
  // in activity 3.
  EXPECT_EQ(a.transcript.back(), score == "Missed the net!" ? "activity: 16,0" : "activity: 3,0");
  EXPECT_EQ(run_cannon(21, two).transcript, a.transcript);
}

TEST(Cannon, ScoresOverManySeedsAndTheCaptionTable) {
  // Every shot ends in the net with a score or on the floor, and the character's closing line goes with it.
  int in_net = 0;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    const CannonRun r = run_cannon(seed, {{0, 1600, 0, 30, 1000, 960}});
    ASSERT_EQ(r.captions.size(), 2u);
    const std::string& c = r.captions.back();
    const std::string last = with_prefix(r.transcript, "say: ").back();
    if (c == "Missed the net!") {
      EXPECT_EQ(last, "Ow. Missed the net. I meant to do that.");
      continue;
    }
    ++in_net;
    if (c == "BULLSEYE! 10") {
      EXPECT_EQ(last, "BULLSEYE! A perfect ten!");
    } else {
      // Must be an ASSERT: the number is read from position 6 onwards, and std::stoi throws if
      // there is none. "Score 7" gives 7.
      ASSERT_EQ(c.rfind("Score ", 0), 0u) << c;
      const int score = std::stoi(c.substr(6));
      EXPECT_GE(score, 1);
      EXPECT_LE(score, 9);
      // A score of 7, 8 or 9 earns the better line, 1 to 6 the modest one. Ten has its own caption
      // and was handled above.
      EXPECT_EQ(last, score >= 7 ? "Ha! What a landing!" : "Made it to the net! Ta-da!");
    }
  }
  // Without this, eight misses would pass the test without one score having been looked at.
  EXPECT_GE(in_net, 1);
  CannonState st;
  // The state is set by hand from here on, since the caption is worked out from the state alone
  // and needs no host.
  st.idle = false;
  st.phase = cannon_phase::landed;
  struct Case {
    bool flag;
    uint32_t score;
    const char* text;
  };
  for (const Case& k : std::vector<Case>{{true, 10, "BULLSEYE! 10"}, {true, 7, "Score 7"}, {true, 0, "Missed the net!"},
                                         {false, 0, ""}}) {
    // A score of 0 has two meanings, told apart by the flag: with it set the shot missed, without
    // it there is nothing to announce yet and the caption is empty.
    st.net_flag = k.flag;
    st.score = k.score;
    EXPECT_EQ(cannon_caption_detail(st), k.text);
  }
  st.phase = cannon_phase::countdown;
  for (auto [t, text] : std::vector<std::pair<float, const char*>>{{0.2f, "3..."}, {1.5f, "2..."}, {3.1f, "1..."}}) {
    st.t = t;
    EXPECT_EQ(cannon_caption_detail(st), text);
  }
}

TEST(Cannon, RowOfNineHundredAndTheStop) {
  for (auto [right, starts] : std::vector<std::pair<float, bool>>{{899, false}, {900, true}}) {
    FakeShowHost h;
    h.screens = {{0, right, 0, 30, 1000, 960}};
    // Puts the box's centre at 175, inside even the narrower row, so the width alone decides
    // between refusal and start.
    h.origin.x = 100;
    CannonState st;
    EXPECT_EQ(cannon_start(st, h), starts) << right;
  }
  FakeShowHost h;
  CannonState st;
  ASSERT_TRUE(cannon_start(st, h));
  cannon_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  // The stop drops the character at once, but the show may take up to a second longer to end.
  // Ticks alone must finish it, because the character no longer performs and nothing drives the
  // show.
  for (int i = 0; i < 60; ++i) {
    h.clock += kDt;
    cannon_tick(st, h, kDt);
  }
  EXPECT_FALSE(st.running());
}

}  // namespace
}  // namespace zeppik::acts
