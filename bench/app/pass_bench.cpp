// The cost of one idle interface pass plus the paint of the character's window, without a display:
// the app state is built against the fake platform and the pass runs over a recording host.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "fakes/fake_platform.h"
#include "shell/shell.h"
#include "src/app/app.h"
#include "src/app/ui_pass.h"
#include "tests/app/fake_host.h"

namespace zeppik {
namespace {

// Construction reads the state file: the benchmark runs with a private, empty home.
struct BenchHome {
  std::string path = "/tmp/zeppik-bench-XXXXXX";
  BenchHome() {
    if (!::mkdtemp(path.data())) path = "/nonexistent";
  }
  ~BenchHome() {
    std::error_code ec;
    if (path != "/nonexistent") std::filesystem::remove_all(path, ec);
  }
};

void use_private_home() {
  static BenchHome bench_home;
  const std::string& home = bench_home.path;
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
}

void BM_IdlePassAndPaint(benchmark::State& state) {
  use_private_home();
  auto platform = std::make_shared<fakes::FakePlatform>();
  auto app = build_app_state(platform, SysClock::now(), MonoClock::now());
  testing::FakeHost host;

  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // a benchmark keeps no toolkit memory
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.DisplaySize = ImVec2(150, 170);
  io.DeltaTime = 1.0f / 60;
  ImGui::NewFrame();
  ImDrawList dl(ImGui::GetDrawListSharedData());

  for (auto _ : state) {
    host.painter.clear();
    host.sleeps.clear();
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16667));
    ui_pass(*app, host);
    dl._ResetForNewFrame();
    dl.PushClipRectFullScreen();
    dl.PushTextureID(io.Fonts->TexID);
    paint_into(host.painter, &dl);
    benchmark::DoNotOptimize(dl.VtxBuffer.Size);
  }
  state.counters["shapes"] = static_cast<double>(host.painter.size());
  state.counters["vertices"] = static_cast<double>(dl.VtxBuffer.Size);
  ImGui::EndFrame();
  ImGui::DestroyContext();
}
BENCHMARK(BM_IdlePassAndPaint);

// The pass alone, for comparison with the paint.
void BM_IdlePassOnly(benchmark::State& state) {
  use_private_home();
  auto app = build_app_state(nullptr, SysClock::now(), MonoClock::now());
  testing::FakeHost host;
  for (auto _ : state) {
    host.painter.clear();
    host.sleeps.clear();
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16667));
    ui_pass(*app, host);
  }
}
BENCHMARK(BM_IdlePassOnly);

}  // namespace
}  // namespace zeppik
