// The window plan of a tidy over 30 windows (the target: well under 0.1 ms), and what a tidy costs the interface
// thread frame by frame while its moves run on worker threads against the fake desktop.
#include <benchmark/benchmark.h>

#include "fakes/fake_platform.h"
#include "src/tools/window_hand.h"

namespace zeppik::tools {
namespace {

WindowList thirty() {
  WindowList w;
  for (int i = 0; i < 30; ++i)
    w.push_back({"App" + std::to_string(i), 100 + i, 20.0f * i, 30.0f + 10 * i, 500, 400});
  return w;
}

const std::vector<ScreenRect> kTwo{{0, 1440, 0, 25, 900, 900}, {1440, 2880, 0, 0, 900, 900}};

void BM_PlanTidyOf30Windows(benchmark::State& state) {
  const WindowList windows = thirty();
  const std::optional<RememberedTidy> none;
  const std::vector<WindowSetup> setups;
  WindowRequest r;
  r.kind = chat::WindowKind::Tile;
  for (auto _ : state) {
    PlanAnswer a = run_window_plan(PlanInputs{windows, kTwo, none, setups, 100, 700}, r);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_PlanTidyOf30Windows);

// One interface frame of a running tidy: polling the worker's channel and the job's timing (the worker itself runs
// the moves on its own threads).
void BM_TidyFrameOnTheInterfaceThread(benchmark::State& state) {
  auto desk = std::make_shared<fakes::FakePlatform>();
  desk->window_desk = true;
  desk->windows = thirty();
  const WindowList windows = thirty();
  std::vector<WindowSetup> setups;
  float facing = 1;
  // A host whose lines, sounds, saves and face go nowhere: only the frame's own cost is measured.
  struct QuietHand final : HandHost {
    using HandHost::HandHost;
    void say(const std::string&) override {}
    void effect(std::string_view, float) override {}
    void save_state() override {}
    void smile(float) override {}
    void accessibility_hint(float) override {}
  };
  QuietHand h{desk, windows, kTwo, setups, 0, 100, 700, facing};
  WindowHandState s;
  WindowRequest r;
  r.kind = chat::WindowKind::Tile;
  begin_hand_run(s, h, r, std::get<WindowPlan>(plan_hand_request(h, s, r)));
  // Past the wind-up: the worker starts in the first frame, the rest only poll.
  drive_window_hand(*s.run, h, 0.6f);
  for (auto _ : state) {
    s.run->job_timer = 1.0f;
    drive_window_hand(*s.run, h, 0.0f);
  }
}
BENCHMARK(BM_TidyFrameOnTheInterfaceThread);

}  // namespace
}  // namespace zeppik::tools
