// The tornado in a scripted world: where it forms, a seeded chase, carry and pinball flight off fake windows to
// the dizzy landing, the 22-second blow-out when the character cannot be caught, and the refusal beside the BMX.
#include "src/acts/shows/tornado.h"

#include <gtest/gtest.h>

#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

using testing::FakeShowHost;
constexpr float kDt = 1.0f / 60;

struct TornadoRun {
  std::vector<std::string> transcript;
  uint32_t bounces = 0;
  bool thrown = false;
  float tumble = 0;
};

TornadoRun run_tornado(uint64_t seed, bool catchable = true) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  h.window_list = {{"Files", 1, 300, 300, 500, 300}, {"Notes", 2, 900, 400, 400, 300}};
  h.origin.x = 200;
  h.generator = seed;
  if (!catchable) h.state = motion::held;
  TornadoState st;
  TornadoRun r;
  EXPECT_TRUE(tornado_start(st, h));
  for (int i = 0; i < 60 * 40 && st.running(); ++i) {
    h.clock += kDt;
    tornado_tick_update(st, h, kDt);
    if (performs(h, kTornadoAct)) tornado_flight(st, h, kDt);
    if (st.flight) r.bounces = st.flight->bounces;
    if (h.state == motion::thrown) {
      r.thrown = true;
      r.tumble = h.thrown_tumble;
      h.state = motion::idle;
    }
    EXPECT_EQ(h.rejected, 0);
  }
  EXPECT_FALSE(st.running());
  r.transcript = h.transcript;
  return r;
}

TEST(Tornado, SeededChaseCarryAndPinball) {
  const TornadoRun a = run_tornado(4);
  std::vector<std::string> casual;
  for (const auto& t : a.transcript)
    if (t.rfind("casual: ", 0) == 0) casual.push_back(t.substr(8));
  ASSERT_GE(casual.size(), 5u);
  EXPECT_EQ(casual[0], "Huh? What's that noise...?");
  EXPECT_EQ(casual[1], "TORNADO!! Run!!");
  EXPECT_EQ(casual[2], "Aaaaaaah!");
  EXPECT_EQ(casual[3], "Wheeeeee!");
  EXPECT_EQ(casual.back(), "Ow... ow... ow...");
  EXPECT_TRUE(a.thrown);
  EXPECT_EQ(a.tumble, 1);
  EXPECT_GT(a.bounces, 0u);
  EXPECT_LE(a.bounces, 16u + 3);
  EXPECT_EQ(run_tornado(4).transcript, a.transcript);
}

TEST(Tornado, BlowsItselfOutWhenNobodyCanBeCaught) {
  const TornadoRun a = run_tornado(4, false);
  EXPECT_FALSE(a.thrown);
  bool out = false;
  for (const auto& t : a.transcript) out |= t == "casual: Phew! It blew itself out.";
  EXPECT_TRUE(out);
}

TEST(Tornado, FormsAtTheFarEdgeAndKeepsAwayFromTheBmx) {
  FakeShowHost h;
  h.screens = {{0, 1600, 0, 30, 1000, 960}};
  h.origin.x = 0;
  TornadoState st;
  ASSERT_TRUE(tornado_start(st, h));
  EXPECT_EQ(st.x, 1540);
  EXPECT_EQ(st.direction, 1);
  tornado_stop(st, h);
  EXPECT_FALSE(st.running());
  h.running_acts = {0};
  EXPECT_FALSE(tornado_start(st, h));
  // Any other act running or a busy character does not keep it away.
  h.running_acts = {9};
  h.state = motion::held;
  EXPECT_TRUE(tornado_start(st, h));
}

}  // namespace
}  // namespace zeppik::acts
