// The Kaiju Attack in a scripted world: the foot's lift, the side it comes from, a seeded run from the rumble to
// the wave, the strides and footfalls, the narrow row and the stop.
#include "src/acts/shows/kaiju.h"

#include <gtest/gtest.h>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
// Fixed step of one frame, used for the clock and the show alike.
constexpr float kDt = 1.0f / 60;

TEST(Kaiju, FootLiftTable) {
  struct Case {
    float p, lift;
  };
  // The foot comes down evenly from 1 to 0 over the first 0.84, so half way, at 0.42, it is at
  // 0.5. It rests on the ground until at least 1.12 and is fully up again at 1.4.
  for (const Case& k : std::vector<Case>{{0, 1}, {0.84f, 0}, {1.0f, 0}, {1.12f, 0}, {1.4f, 1}, {0.42f, 0.5f}})
    EXPECT_NEAR(kaiju_foot_lift(k.p), k.lift, 1e-4f) << k.p;
}

struct KaijuRun {
  std::vector<std::string> transcript;
  std::vector<uint8_t> phases;
  uint8_t final_motion = 255;
  std::vector<float> strides;
};

KaijuRun run_kaiju(uint64_t seed, float box_x) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  h.origin.x = box_x;
  h.generator = seed;
  KaijuState st;
  KaijuRun r;
  EXPECT_TRUE(kaiju_start(st, h));
  r.phases.push_back(st.phase);
  float x = st.monster_x;
  for (int i = 0; i < 60 * 90 && st.running(); ++i) {
    h.clock += kDt;
    if (performs(h, kKaijuAct)) update_kaiju_show(st, h, kDt);
    finish_kaiju_fade(st, h, kDt);
    // Leaves before the comparisons below, so nothing the ending does to the state is taken for a
    // stride or a phase.
    if (!st.running()) break;
    // The comma keeps both actions under the condition: the stride is stored and the new position
    // becomes the base for the next one.
    if (st.monster_x != x) r.strides.push_back(st.monster_x - x), x = st.monster_x;
    if (!st.ending && st.phase != r.phases.back()) r.phases.push_back(st.phase);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  r.final_motion = h.state;
  return r;
}

TEST(Kaiju, SeededRunFromTheRumbleToTheWave) {
  const KaijuRun a = run_kaiju(8, 300);
  EXPECT_EQ(a.phases, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(a.final_motion, motion::idle);
  EXPECT_EQ(a.transcript.back(), "activity: 3,0");
  std::vector<std::string> said;
  for (const auto& t : a.transcript)
    if (t.rfind("say: ", 0) == 0) said.push_back(t.substr(5));
  EXPECT_EQ(said, (std::vector<std::string>{"MONSTER! RUN!", "Nowhere left to run...!",
                                            "Wait... maybe it's just HUNGRY! Here, have a cookie!",
                                            "...it ate it! It LIKES me!", "Phew! Everybody loves cookies."}));
  // More room on the right of the character: the monster comes from the left and strides right, then back.
  ASSERT_FALSE(a.strides.empty());
  // The box's centre starts at 375, leaving 1225 points on its right against 375 on its left.
  EXPECT_EQ(a.strides.front(), 250);
  EXPECT_EQ(a.strides.back(), -250);
  for (float s : a.strides) EXPECT_EQ(std::abs(s), 250);
  std::size_t footfalls = 0;
  for (const auto& t : a.transcript) footfalls += t == "effect: Basso 0.50";
  // At least as many footfalls as strides, since a step may also land without moving the monster
  // on.
  EXPECT_GE(footfalls, a.strides.size());
  EXPECT_EQ(run_kaiju(8, 300).transcript, a.transcript);
}

TEST(Kaiju, EqualRoomBringsItFromTheRightAndNarrowRowsRefuse) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  // Centres the character at 800, an exact tie. The monster then heads left, starting 60 points
  // beyond the right edge: 1600 + 60 = 1660.
  h.origin.x = 800 - 75;
  KaijuState st;
  ASSERT_TRUE(kaiju_start(st, h));
  EXPECT_EQ(st.dir, -1);
  EXPECT_EQ(st.monster_x, 1660);
  kaiju_stop(st, h);
  EXPECT_EQ(h.state, motion::falling);
  // The limit is inclusive: a row of 900 points is enough, and one point less is refused.
  for (auto [right, starts] : std::vector<std::pair<float, bool>>{{899, false}, {900, true}}) {
    FakeShowHost n;
    n.screens = {{0, right, 0, 30, 1000, 960}};
    n.origin.x = 100;
    KaijuState s;
    EXPECT_EQ(kaiju_start(s, n), starts) << right;
  }
}

}  // namespace
}  // namespace zeppik::acts
