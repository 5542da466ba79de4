// The cost of drawing one frame of a small window's triangles on the CPU, as the shell does for the character,
// its speech bubble and the app window: the picture cleared and the lists rasterised (tessellation not counted).
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>
#include <memory>
#include <optional>
#include <cstdint>
#include <vector>

#include "shell/cpu_raster.h"
#include "shell/paint_decision.h"
#include "shell/tessellate.h"
#include "src/figure/figure.h"

namespace zeppik {
namespace {

const ImTextureID kFont = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));

// A toolkit context whose whole atlas is kept one byte a texel, as the shell keeps it.
struct Toolkit {
  ImGuiContext* ctx;
  CoverageTexture atlas;
  Toolkit(float w, float h) : ctx(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(w, h);
    io.DeltaTime = 1.0f / 60;
    unsigned char* px;
    int aw, ah;
    io.Fonts->GetTexDataAsAlpha8(&px, &aw, &ah);
    io.Fonts->SetTexID(kFont);
    atlas = CoverageTexture::whole(kFont, px, static_cast<uint32_t>(aw), static_cast<uint32_t>(ah));
  }
  ~Toolkit() { ImGui::DestroyContext(ctx); }
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;
};

void raster_loop(benchmark::State& state, const Toolkit& tk, const std::vector<const ImDrawList*>& lists, uint32_t w,
                 uint32_t h) {
  const ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  if (!can_raster(lists, fonts->TexID, fonts->TexUvWhitePixel, &tk.atlas)) {
    state.SkipWithError("the lists cannot be drawn on the CPU");
    return;
  }
  std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
  const RasterTarget t{pixels.data(), w, h, w};
  int triangles = 0;
  for (const ImDrawList* l : lists) triangles += l->IdxBuffer.Size / 3;
  for (auto _ : state) {
    // As the shell draws a frame: whether it can be drawn here is asked each time.
    benchmark::DoNotOptimize(can_raster(lists, fonts->TexID, fonts->TexUvWhitePixel, &tk.atlas));
    raster_frame(t, lists, ImVec2(0, 0), ImVec2(static_cast<float>(w), static_cast<float>(h)), fonts->TexID,
                 fonts->TexUvWhitePixel, &tk.atlas, {0, 0, 0, 0});
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["triangles"] = triangles;
  state.counters["whole_fills"] = static_cast<double>(whole_convex_fills(lists, fonts->TexUvWhitePixel));
}

// A painter's shapes in a window of `w` by `h`, tessellated once into `dl` (in a frame of the current toolkit
// context).
void tessellate_painter(ImDrawList& dl, const Painter& painter, float w, float h) {
  ImGui::NewFrame();
  dl._ResetForNewFrame();
  dl.PushTextureID(kFont);
  dl.PushClipRect(ImVec2(0, 0), ImVec2(w, h), false);
  tessellate_into(painter, &dl, nullptr, 1.0f);
  dl._PopUnusedDrawCmd();
  ImGui::EndFrame();
}

// A character in its 150 by 170 window, tessellated once into `dl`.
void tessellate_figure(ImDrawList& dl, const Look& look, int32_t prop, float facing = 1) {
  Painter painter;
  figure::FigureParams fp{.look = look, .prop = prop, .facing = facing, .time = 1, .ground_shadow = 1};
  figure::draw_figure(painter, figure::neutral_pose, fp, 0, 10, 150);
  tessellate_painter(dl, painter, 150, 170);
}

// The standing character in its 150 by 170 window, tessellated once.
void figure_frame(benchmark::State& state, const Look& look, int32_t prop, float facing = 1) {
  Toolkit tk(150, 170);
  ImDrawList dl(ImGui::GetDrawListSharedData());
  tessellate_figure(dl, look, prop, facing);
  raster_loop(state, tk, {&dl}, 150, 170);
}

void BM_RasterStandingFigure(benchmark::State& state) { figure_frame(state, default_look(), -1); }
BENCHMARK(BM_RasterStandingFigure)->Unit(benchmark::kMicrosecond);

// The same character facing the other way: its shapes mirrored, their fills wound the other way round.
void BM_RasterStandingFigureMirrored(benchmark::State& state) { figure_frame(state, default_look(), -1, -1); }
BENCHMARK(BM_RasterStandingFigureMirrored)->Unit(benchmark::kMicrosecond);

// What telling the changed bands of rows costs for the same frame (done for every frame drawn on the CPU).
void BM_BandSignaturesStandingFigure(benchmark::State& state) {
  Toolkit tk(150, 170);
  ImDrawList dl(ImGui::GetDrawListSharedData());
  tessellate_figure(dl, default_look(), -1);
  const std::vector<const ImDrawList*> lists{&dl};
  for (auto _ : state)
    benchmark::DoNotOptimize(band_signatures(lists, ImVec2(0, 0), ImVec2(150, 170), 150, 170, {0, 0, 0, 0}));
}
BENCHMARK(BM_BandSignaturesStandingFigure)->Unit(benchmark::kMicrosecond);

// The paint decision's record of the same frame's shapes (made for the character's window in every pass).
void BM_ShapeContentStandingFigure(benchmark::State& state) {
  Painter painter;
  figure::FigureParams fp{.look = default_look(), .prop = -1, .facing = 1, .time = 1, .ground_shadow = 1};
  figure::draw_figure(painter, figure::neutral_pose, fp, 0, 10, 150);
  for (auto _ : state) benchmark::DoNotOptimize(shape_content({&painter}, {0, 0, 0, 0}));
}
BENCHMARK(BM_ShapeContentStandingFigure)->Unit(benchmark::kMicrosecond);

// A character whose legs alone swing, frame after frame (seated on its bench), tessellated as the shell does (each
// frame's record of where its shapes' triangles lie).
struct SwingingLegs {
  static constexpr uint32_t W = 150, H = 170;
  static constexpr int kFrames = 30;
  Toolkit tk{W, H};
  std::vector<std::unique_ptr<ImDrawList>> frames;
  std::vector<TessellationRecord> records;
  std::vector<uint32_t> pixels = std::vector<uint32_t>(std::size_t{W} * H);  // the last picture
  RasterTarget target{pixels.data(), W, H, W};
  // Draws rows [y0, y1) of `lists` over the last picture.
  void draw(const std::vector<const ImDrawList*>& lists, uint32_t y0, uint32_t y1,
            const std::vector<ListRanges>* only = nullptr, uint32_t x0 = 0, uint32_t x1 = W) {
    const ImFontAtlas* fonts = ImGui::GetIO().Fonts;
    raster_frame(target, lists, ImVec2(0, 0), ImVec2(W, H), fonts->TexID, fonts->TexUvWhitePixel, &tk.atlas,
                 {0, 0, 0, 0}, y0, y1, only, x0, x1);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  SwingingLegs() {
    for (int i = 0; i < kFrames; ++i) {
      const float t = 1 + static_cast<float>(i) / 30;
      figure::Pose pose = figure::neutral_pose;
      pose.leg1_knee += 0.42f * std::sin(2.3f * t);
      pose.leg2_knee += 0.42f * std::sin(2.3f * t + 8.5f);
      Painter painter;
      figure::FigureParams fp{.look = default_look(), .prop = -1, .facing = 1, .time = 1, .ground_shadow = 1};
      figure::draw_figure(painter, pose, fp, 0, 10, 150);
      ImGui::NewFrame();
      auto dl = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
      dl->_ResetForNewFrame();
      dl->PushTextureID(kFont);
      dl->PushClipRect(ImVec2(0, 0), ImVec2(W, H), false);
      TessellationRecord record;
      tessellate_again(painter, dl.get(), nullptr, 1.0f, nullptr, nullptr, record);
      dl->_PopUnusedDrawCmd();
      ImGui::EndFrame();
      frames.push_back(std::move(dl));
      records.push_back(std::move(record));
    }
  }
};

// Each frame drawn as the shell draws it: from the records, only the box of the shapes that changed, and of the
// shapes only those that reach that box, over the last picture.
void BM_RasterSwingingLegs(benchmark::State& state) {
  constexpr uint32_t W = SwingingLegs::W, H = SwingingLegs::H;
  SwingingLegs legs;
  std::size_t i = 0;
  double area = 0;
  for (auto _ : state) {
    const std::size_t was = i % SwingingLegs::kFrames, is = ++i % SwingingLegs::kFrames;
    const ImDrawList* list = legs.frames[is].get();
    const std::optional<ChangedArea> change =
        changed_area(legs.records[was], *legs.frames[was], legs.records[is], *list);
    PixelBox box{0, 0, W, H};
    if (change && change->any) area_reached(*change, {0, 0}, {1, 1}, W, H, box);
    const std::vector<ListRanges> only{shapes_reaching(legs.records[is], list, {0, 0}, {1, 1}, W, H, box)};
    legs.draw({list}, box.y0, box.y1, &only, box.x0, box.x1);
    area += static_cast<double>(box.y1 - box.y0) * (box.x1 - box.x0);
  }
  state.counters["pixels_drawn"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RasterSwingingLegs)->Unit(benchmark::kMicrosecond);

// The same frames told apart band by band (as the shell does for a window that also holds the toolkit's own
// triangles), and only the bands that changed drawn again.
void BM_RasterSwingingLegsByBands(benchmark::State& state) {
  constexpr uint32_t W = SwingingLegs::W, H = SwingingLegs::H;
  SwingingLegs legs;
  std::vector<uint64_t> last;
  std::size_t i = 0;
  double area = 0;
  for (auto _ : state) {
    const std::vector<const ImDrawList*> lists{legs.frames[i++ % SwingingLegs::kFrames].get()};
    std::vector<uint64_t> now = band_signatures(lists, ImVec2(0, 0), ImVec2(W, H), W, H, {0, 0, 0, 0});
    uint32_t y0 = 0, y1 = H;
    if (last.size() == now.size()) {
      std::size_t first = 0, end = now.size();
      while (first < end && now[first] == last[first]) ++first;
      while (end > first && now[end - 1] == last[end - 1]) --end;
      y0 = static_cast<uint32_t>(first) * kRasterBandRows;
      y1 = std::min(H, static_cast<uint32_t>(end) * kRasterBandRows);
    }
    legs.draw(lists, y0, y1);
    area += static_cast<double>(y1 - y0) * W;
    last = std::move(now);
  }
  state.counters["pixels_drawn"] = benchmark::Counter(area, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RasterSwingingLegsByBands)->Unit(benchmark::kMicrosecond);

void BM_RasterBusyFigure(benchmark::State& state) {
  Look look = default_look();
  look.hat = HatKind::Beanie;
  look.glasses = true;
  look.cape = look_colour(0xcd2d32);
  look.scarf = look_colour(0xf0c832);
  look.jacket_kind = JacketKind::Puffer;
  look.jacket_colour = look_colour(0xeb8228);
  look.hair_style = HairStyle::Long;
  figure_frame(state, look, 2);
}
BENCHMARK(BM_RasterBusyFigure)->Unit(benchmark::kMicrosecond);

const char* const kParagraph =
    "The quick brown fox jumps over the lazy dog, then sits down for a cup of tea and reads the morning paper "
    "from front to back before deciding the weather is too nice to stay indoors.";

// A speech bubble: a rounded, outlined box with a few lines of text and a tail.
void BM_RasterSpeechBubble(benchmark::State& state) {
  Toolkit tk(240, 120);
  ImGui::NewFrame();
  ImDrawList dl(ImGui::GetDrawListSharedData());
  dl._ResetForNewFrame();
  dl.PushTextureID(kFont);
  dl.PushClipRect(ImVec2(0, 0), ImVec2(240, 120), false);
  dl.AddRectFilled(ImVec2(4, 4), ImVec2(236, 100), IM_COL32(255, 255, 255, 240), 12);
  dl.AddRect(ImVec2(4, 4), ImVec2(236, 100), IM_COL32(40, 40, 40, 255), 12, 0, 1.5f);
  dl.AddTriangleFilled(ImVec2(100, 99), ImVec2(130, 99), ImVec2(110, 116), IM_COL32(255, 255, 255, 240));
  dl.AddText(ImGui::GetFont(), 13, ImVec2(14, 12), IM_COL32(20, 20, 20, 255), kParagraph, nullptr, 212);
  dl._PopUnusedDrawCmd();
  ImGui::EndFrame();
  raster_loop(state, tk, {&dl}, 240, 120);
}
BENCHMARK(BM_RasterSpeechBubble)->Unit(benchmark::kMicrosecond);

// An app-like window filling 600 by 600: a title bar, wrapped text, buttons, a check box and a slider.
void BM_RasterTextWindow(benchmark::State& state) {
  Toolkit tk(600, 600);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(600, 600));
  ImGui::Begin("Organiser");
  for (int i = 0; i < 4; ++i) {
    ImGui::TextWrapped("%s", kParagraph);
    ImGui::Separator();
  }
  static bool check = true;
  static float value = 0.4f;
  ImGui::Checkbox("Remind me", &check);
  ImGui::SliderFloat("Volume", &value, 0, 1);
  for (int i = 0; i < 10; ++i) {
    ImGui::PushID(i);
    ImGui::Button("Open");
    ImGui::SameLine();
    ImGui::Text("Item %d: buy milk, call the bank, water the plants", i);
    ImGui::PopID();
  }
  ImGui::End();
  ImGui::Render();
  const ImDrawData* dd = ImGui::GetDrawData();
  std::vector<const ImDrawList*> lists(dd->CmdLists, dd->CmdLists + dd->CmdListsCount);
  raster_loop(state, tk, lists, 600, 600);
}
BENCHMARK(BM_RasterTextWindow)->Unit(benchmark::kMicrosecond);

// A display-wide sky overlay of 1440 by 900 while it snows: the faint tint over the whole display and as many flakes
// as the argument says, each a shadow disc and the flake.
void BM_RasterSnowOverlay(benchmark::State& state) {
  constexpr float kW = 1440, kH = 900;
  Toolkit tk(kW, kH);
  Painter painter;
  painter.rect_filled({0, 0}, {kW, kH}, 0, Color32::rgba_premultiplied(18, 19, 21, 22));
  uint64_t seed = 0x9E3779B97F4A7C15ull;
  auto next = [&seed] {
    seed ^= seed << 13, seed ^= seed >> 7, seed ^= seed << 17;
    return static_cast<float>(seed >> 40) / static_cast<float>(1 << 24);
  };
  for (int64_t i = 0; i < state.range(0); ++i) {
    const Vec2 at{next() * kW, next() * kH};
    const float rho = 1.5f + 1.7f * next();
    painter.circle_filled(at, rho + 1.2f, Color32::rgba_premultiplied(41, 48, 58, 70));
    painter.circle_filled(at, rho, Color32::rgb(250, 252, 255));
  }
  ImDrawList dl(ImGui::GetDrawListSharedData());
  tessellate_painter(dl, painter, kW, kH);
  raster_loop(state, tk, {&dl}, static_cast<uint32_t>(kW), static_cast<uint32_t>(kH));
}
BENCHMARK(BM_RasterSnowOverlay)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond);

// Flood water along the bottom of a 1440 by 900 overlay: two translucent strips of quads 12 pixels wide whose colours
// run from their wavy tops to the bottom, as the weather lays them out.
void BM_RasterFloodWater(benchmark::State& state) {
  constexpr float kW = 1440, kH = 900, kBottom = 900;
  Toolkit tk(kW, kH);
  Painter painter;
  auto strip = [&](float depth, float wave, Color32 top_colour, Color32 bottom_colour) {
    auto mesh = std::make_shared<Mesh>();
    for (int j = 0; j <= 120; ++j) {
      const float x = 12.0f * static_cast<float>(j);
      mesh->vertices.push_back({{x, kBottom - depth + wave * std::sin(0.03f * x)}, {}, top_colour});
      mesh->vertices.push_back({{x, kBottom}, {}, bottom_colour});
      if (j == 0) continue;
      const auto a = static_cast<uint32_t>(2 * (j - 1)), b = a + 1, c = a + 2, d = a + 3;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
    painter.add(MeshShape{std::move(mesh)});
  };
  strip(120, 5, Color32::rgba_premultiplied(34, 60, 84, 95), Color32::rgba_premultiplied(19, 47, 89, 120));
  strip(110, 3, Color32::rgba_premultiplied(41, 88, 132, 150), Color32::rgba_premultiplied(16, 56, 129, 205));
  ImDrawList dl(ImGui::GetDrawListSharedData());
  tessellate_painter(dl, painter, kW, kH);
  raster_loop(state, tk, {&dl}, static_cast<uint32_t>(kW), static_cast<uint32_t>(kH));
}
BENCHMARK(BM_RasterFloodWater)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik
