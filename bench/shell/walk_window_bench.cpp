// What the X server does for each picture of a character walking along without a compositor: a 150 by 170 window
// cut to its figure, the figure's legs swinging and its body bobbing, the window moved on by a pixel with every
// picture, as the shell shows it (native::show_cpu_pixels) while it walks. Each round ends with a question the
// server answers only after it has done everything asked before it, so the time of a round is the program's
// handing on and the server's work: the outline cut, what the moved window uncovers repainted, the pixels put.
// The X server's own CPU time is not the bench's: bench/walk_window.sh runs it under Xvfb with openbox and reports
// both. Needs a display (run it under Xvfb with a window manager, as bench/rest.sh does); without one it says so.
#include <benchmark/benchmark.h>
#include <imgui.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/cpu_window.h"
#include "platform/native_window.h"
#include "shell/cpu_raster.h"
#include "shell/tessellate.h"
#include "src/figure/figure.h"

namespace zeppik {
namespace {

constexpr uint32_t W = 150, H = 170;
constexpr int kPictures = 40;  // one stride at the full frame rate

// The walking pictures, drawn once on the CPU as the shell draws them.
std::vector<std::vector<uint32_t>> walking_pictures() {
  ImGuiContext* ctx = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(W, H);
  io.DeltaTime = 1.0f / 60;
  unsigned char* px;
  int aw, ah;
  io.Fonts->GetTexDataAsAlpha8(&px, &aw, &ah);
  const ImTextureID font = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
  io.Fonts->SetTexID(font);
  const CoverageTexture atlas = CoverageTexture::whole(font, px, static_cast<uint32_t>(aw), static_cast<uint32_t>(ah));
  std::vector<std::vector<uint32_t>> out;
  for (int i = 0; i < kPictures; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kPictures;
    figure::Pose pose = figure::neutral_pose;
    pose.leg1_hip += 0.45f * std::sin(a);
    pose.leg2_hip -= 0.45f * std::sin(a);
    pose.leg1_knee += 0.5f * std::max(0.0f, std::sin(a + 1.2f));
    pose.leg2_knee += 0.5f * std::max(0.0f, -std::sin(a + 1.2f));
    pose.arm1_shoulder -= 0.35f * std::sin(a);
    pose.arm2_shoulder += 0.35f * std::sin(a);
    Painter painter;
    figure::FigureParams fp{.look = default_look(), .prop = -1, .facing = 1, .time = 1, .ground_shadow = 1};
    figure::draw_figure(painter, pose, fp, 0, 10 - 2.5f * std::fabs(std::sin(a)), 150);
    ImGui::NewFrame();
    ImDrawList dl(ImGui::GetDrawListSharedData());
    dl._ResetForNewFrame();
    dl.PushTextureID(font);
    dl.PushClipRect(ImVec2(0, 0), ImVec2(W, H), false);
    tessellate_into(painter, &dl, nullptr, 1.0f);
    dl._PopUnusedDrawCmd();
    ImGui::EndFrame();
    std::vector<uint32_t> pixels(std::size_t{W} * H);
    raster_frame(RasterTarget{pixels.data(), W, H, W}, {&dl}, ImVec2(0, 0), ImVec2(W, H), font,
                 io.Fonts->TexUvWhitePixel, &atlas, {0, 0, 0, 0});
    out.push_back(std::move(pixels));
  }
  ImGui::DestroyContext(ctx);
  return out;
}

// Arg 0: walking (a new picture and a move each round); 1: the pictures alone, the window in place; 2: the moves
// alone, one picture (its outline set once): what each half costs the server. Args 3-5: the same for a window the
// window manager leaves alone (override-redirect: no frame of its to reshape and move with it). Arg 6: walking with
// the pictures kept on the server, each shown again with one copy and its kept outline (native::show_kept_picture).
// Arg 7: the same with each picture asked for in two rounds running, as a stroll's steps come at the full frame rate.
void BM_WalkingPictureOnTheServer(benchmark::State& state) {
  const bool kept = state.range(0) >= 6;
  const std::size_t rounds_a_step = state.range(0) == 7 ? 2 : 1;
  const int what = kept ? 0 : static_cast<int>(state.range(0) % 3);
  const bool unmanaged = !kept && state.range(0) >= 3;
  const bool pictures_change = what != 2, moves = what != 1;
  if (!glfwInit()) {
    state.SkipWithError("no display");
    return;
  }
  native::share_memory_with_server(true);
  const std::vector<std::vector<uint32_t>> pictures = walking_pictures();
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
  glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* win = glfwCreateWindow(W, H, "walking", nullptr, nullptr);
  if (!win) {
    glfwTerminate();
    state.SkipWithError("no window");
    return;
  }
  if (unmanaged) (void)native::set_unmanaged(win, true);
  int x = 100, y = 300;
  glfwSetWindowPos(win, x, y);
  glfwShowWindow(win);
  for (int i = 0; i < 50; ++i) glfwWaitEventsTimeout(0.01);
  std::vector<native::KeptPicture> on_server;
  if (kept)
    for (const std::vector<uint32_t>& p : pictures)
      on_server.push_back(
          native::keep_picture(win, reinterpret_cast<const uint8_t*>(p.data()), W * 4, W, H, native::Outline::cut));
  std::size_t i = 0;
  for (auto _ : state) {
    const std::size_t at = pictures_change ? i++ / rounds_a_step % pictures.size() : 0;
    const std::vector<uint32_t>& p = pictures[at];
    if (kept)
      (void)native::show_kept_picture(win, on_server[at], W, H);
    else
      (void)native::show_cpu_pixels(win, reinterpret_cast<const uint8_t*>(p.data()), W * 4, W, H,
                                    native::Outline::cut);
    if (moves) {
      if (++x > 900) x = 100;
      (void)native::move_mapped_window(win, x, y);
    }
    int gx = 0, gy = 0;
    glfwGetWindowPos(win, &gx, &gy);  // a round trip: the server has done all the above
    native::settle_cpu_windows();
    glfwPollEvents();
  }
  native::forget_cpu_window(win);
  glfwDestroyWindow(win);
  glfwTerminate();
}
BENCHMARK(BM_WalkingPictureOnTheServer)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace zeppik
