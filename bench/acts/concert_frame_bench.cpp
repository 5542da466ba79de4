// One Rock Concert frame: the drive and the tick, then the stage painting and the guitar, during the encore with
// its 120 pieces of confetti and the crowd cheering. Two displays side by side; the stage stands on the first.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "shell/tessellate.h"

#include "src/acts/shows/concert.h"
#include "tests/acts/shows/fake_show_host.h"

namespace zeppik::acts {
namespace {

constexpr float kDt = 1.0f / 60;

// Plays the show from its start to the encore.
void to_the_encore(ConcertState& st, testing::FakeShowHost& h) {
  h.screens = {{0, 1920, 0, 30, 1080, 1040}, {1920, 3840, 0, 30, 1080, 1040}};
  h.origin = {800, 870};
  concert_start(st, h);
  while (st.number < 8) {
    h.clock += kDt;
    concert_drive(st, h, kDt);
    concert_tick(st, h, kDt);
  }
}

// With `tessellate`, the shape lists also go through the shell's tessellator into a draw list, as the stage window's
// paint does.
void concert_frame(benchmark::State& state, bool tessellate) {
  ImGuiContext* ctx = tessellate ? ImGui::CreateContext() : nullptr;
  if (ctx) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = kDt;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  testing::FakeShowHost h;
  ConcertState st;
  to_the_encore(st, h);
  Painter stage, character;
  std::size_t shapes = 0;
  for (auto _ : state) {
    if (st.number != 8 || st.timer > 3.3f) {
      state.PauseTiming();
      h = testing::FakeShowHost{};
      st = ConcertState{};
      to_the_encore(st, h);
      state.ResumeTiming();
    }
    h.clock += kDt;
    h.transcript.clear();
    concert_drive(st, h, kDt);
    concert_tick(st, h, kDt);
    stage.clear();
    character.clear();
    paint_concert_stage(st, StagePainter{stage, {0, 0}, {}}, h.clock);
    paint_concert_guitar(st, character, {0, 0}, h.face);
    shapes = stage.size() + character.size();
    benchmark::DoNotOptimize(shapes);
    if (ctx) {
      ImGui::NewFrame();
      tessellate_into(stage, ImGui::GetBackgroundDrawList(), nullptr, 1.0f);
      tessellate_into(character, ImGui::GetBackgroundDrawList(), nullptr, 1.0f);
      benchmark::DoNotOptimize(ImGui::GetBackgroundDrawList()->VtxBuffer.Size);
      ImGui::EndFrame();
    }
  }
  if (ctx) ImGui::DestroyContext(ctx);
  state.counters["shapes"] = static_cast<double>(shapes);
  state.counters["particles"] = static_cast<double>(st.particles.size());
}
void BM_ConcertFrame(benchmark::State& state) { concert_frame(state, false); }
void BM_ConcertFrameTessellated(benchmark::State& state) { concert_frame(state, true); }
BENCHMARK(BM_ConcertFrame);
BENCHMARK(BM_ConcertFrameTessellated);

}  // namespace
}  // namespace zeppik::acts
