// The cost of tessellating a typical frame of the character window: a few dozen discs, capped segments,
// concave outlines, curves, ellipses and a line of text.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <numbers>

#include "shell/shapes.h"
#include "shell/tessellate.h"

namespace zeppik {
namespace {

Painter typical_frame() {
  Painter p;
  const Color32 skin{240, 200, 170, 255}, hair{90, 60, 30, 255}, shirt{40, 110, 200, 255};
  for (int i = 0; i < 12; ++i) {  // limbs as capped segments
    const Vec2 a{50.0f + i * 4, 80.0f + i}, b{60.0f + i * 3, 120.0f + i};
    p.line_segment(a, b, Stroke{7, shirt});
    p.circle_filled(a, 3.5f, shirt);
    p.circle_filled(b, 3.5f, shirt);
  }
  p.circle_filled({75, 50}, 22, skin);
  std::vector<Vec2> hair_outline;  // a concave hair outline
  for (int i = 0; i < 40; ++i) {
    const float a = std::numbers::pi_v<float> * (1.0f + i / 39.0f);
    const float r = (i % 4 < 2) ? 25.0f : 19.0f;
    hair_outline.push_back({75 + r * std::cos(a), 48 + r * std::sin(a)});
  }
  p.convex_polygon(hair_outline, hair, Stroke{1, Color32{40, 30, 20, 255}});
  p.ellipse({75, 165}, {30, 5}, 0, Color32{0, 0, 0, 60}, {});
  p.add(CubicBezierShape{{Vec2{60, 60}, Vec2{70, 70}, Vec2{80, 70}, Vec2{90, 60}}, false, {}, Stroke{2, hair}});
  p.add(QuadraticBezierShape{{Vec2{65, 45}, Vec2{70, 40}, Vec2{75, 45}}, false, {}, Stroke{1.5f, hair}});
  paint_heart(p, Color32{230, 30, 60, 255}, 120, 20, 8);
  paint_star(p, Color32{250, 200, 0, 255}, 20, 20, 10, 0.3f);
  p.text({75, 5}, TextAlign::CenterTop, "Hello there!", 13, Color32{0, 0, 0, 255});
  return p;
}

// A toolkit context of its own, with its font atlas built, made current.
ImGuiContext* toolkit_without_window() {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(400, 300);
  io.DeltaTime = 1.0f / 60;
  unsigned char* px;
  int w, h;
  io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  return ctx;
}

void BM_TessellateTypicalFrame(benchmark::State& state) {
  ImGuiContext* ctx = toolkit_without_window();
  const Painter p = typical_frame();
  for (auto _ : state) {
    ImGui::NewFrame();
    tessellate_into(p, ImGui::GetBackgroundDrawList(), nullptr, 1.0f);
    benchmark::DoNotOptimize(ImGui::GetBackgroundDrawList()->VtxBuffer.Size);
    ImGui::EndFrame();
  }
  state.counters["shapes"] = static_cast<double>(p.size());
  ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_TessellateTypicalFrame);

// The same frame tessellated again over the last one: with nothing changed (0), with the limbs moved (1, as a
// seated character's swinging legs) and with every shape moved (2, a walk); and with every shape moved, made
// from nothing (3).
void BM_TessellateFrameAgain(benchmark::State& state) {
  ImGuiContext* ctx = toolkit_without_window();
  ImGuiIO& io = ImGui::GetIO();
  ImGui::NewFrame();
  const Painter base = typical_frame();
  ImDrawList lists[2] = {ImDrawList(ImGui::GetDrawListSharedData()), ImDrawList(ImGui::GetDrawListSharedData())};
  TessellationRecord record;
  int n = 0;
  for (auto _ : state) {
    Painter p = base;
    const float d = static_cast<float>(n % 2) * 0.5f;
    if (state.range(0) == 1) p.translate_range(0, 36, {d, 0});
    if (state.range(0) >= 2) p.translate_range(0, p.size(), {d, 0});
    const bool again = n > 0 && state.range(0) != 3;
    ImDrawList& dl = lists[n % 2];
    dl._ResetForNewFrame();
    dl.PushTextureID(io.Fonts->TexID);
    dl.PushClipRect(ImVec2(0, 0), io.DisplaySize, false);
    TessellationRecord next;
    tessellate_again(p, &dl, nullptr, 1.0f, again ? &record : nullptr, again ? &lists[(n + 1) % 2] : nullptr, next);
    record.spans.swap(next.spans);
    record.made_with = next.made_with;
    record.shapes.swap(p.shapes());
    benchmark::DoNotOptimize(dl.VtxBuffer.Size);
    ++n;
  }
  ImGui::EndFrame();
  ImGui::DestroyContext(ctx);
}
BENCHMARK(BM_TessellateFrameAgain)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

void BM_TriangulateConcaveOutline(benchmark::State& state) {
  std::vector<Vec2> outline;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / n;
    const float r = i % 2 ? 20.0f : 50.0f;
    outline.push_back({r * std::cos(a), r * std::sin(a)});
  }
  for (auto _ : state) benchmark::DoNotOptimize(triangulate_polygon(outline));
}
BENCHMARK(BM_TriangulateConcaveOutline)->Arg(10)->Arg(40)->Arg(200);

}  // namespace
}  // namespace zeppik
