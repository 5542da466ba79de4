// Dogfight at its busiest: level 14 over three displays, eight damaged bandits trailing smoke and firing, the
// user's plane with the triple cannons on rapid fire and the button held (some 80 bullets in the air), power-ups
// drifting down and planes falling. Targets: the update under 0.2 ms, the painting under 1 ms a frame.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cmath>

#include "shell/tessellate.h"
#include "src/games/catalogue.h"
#include "src/games/dogfight.h"
#include "src/games/running.h"
#include "tests/games/fake_game_host.h"

namespace zeppik::games {
namespace {

constexpr float kDt = 1.0f / 60;

struct Busy {
  testing::FakeGameHost h;
  int frame = 0;

  Busy() {
    h.screens = {{0, 1920, 0, 30, 1080, 1040}, {1920, 3840, 0, 30, 1080, 1040}, {3840, 5760, 0, 30, 1080, 1040}};
    h.screen = 1;
    h.at = {2600, 870};
    start_game(h, 5);
    GameSession& s = *h.state.game;
    s.level = 14;
    s.lives = 5;
    auto& g = own_state_as<DogfightState>(*s.state);
    g.wave_spawned = true;
    g.gun_level = 5;
    g.next_line_at = 1e9f;
    for (int i = 0; i < 8; ++i) {
      Bandit b;
      b.x = 600 + 650 * static_cast<float>(i);
      b.y = 200 + 80 * static_cast<float>(i % 5);
      b.heading = 0.8f * static_cast<float>(i);
      b.speed = 350;
      b.max_hp = 2000000;
      b.hp = 1000000;  // damaged: trails smoke, and never goes down
      b.entered = true;
      g.bandits.push_back(b);
    }
    for (int i = 0; i < 6; ++i) g.power_ups.push_back({800.0f * static_cast<float>(i), 300, h.clock, static_cast<uint8_t>(i % 5)});
    // A second of play brings the bullets and the smoke to their steady numbers.
    for (int i = 0; i < 90; ++i) step();
  }

  void step() {
    h.clock += kDt;
    GameSession& s = *h.state.game;
    auto& g = own_state_as<DogfightState>(*s.state);
    const float a = 0.8f * static_cast<float>(frame++) * kDt;
    s.pointer = {2880 + 2400 * std::cos(a), 520 + 300 * std::sin(1.7f * a)};
    s.button_held = true;
    g.rapid_until = g.shield_until = g.invulnerable_until = h.clock + 10;
    if (g.falling.size() < 4) g.falling.push_back({2000, 200, 80, -50, 0.3f, 2.5f, 0});
    game_entry(5).update_game(h, s, *s.state, h.screens[1], kDt);
    h.lines.clear();
    h.casual.clear();
    h.effects.clear();
  }
};

void BM_DogfightUpdate(benchmark::State& state) {
  Busy b;
  for (auto _ : state) b.step();
  const auto& g = own_state_as<DogfightState>(*b.h.state.game->state);
  state.counters["bullets"] = static_cast<double>(g.bullets.size());
  state.counters["smoke"] = static_cast<double>(g.smoke.size());
}
BENCHMARK(BM_DogfightUpdate);

void dogfight_paint(benchmark::State& state, bool tessellate) {
  ImGuiContext* ctx = tessellate ? ImGui::CreateContext() : nullptr;
  if (ctx) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1920, 1050);
    io.DeltaTime = kDt;
    unsigned char* px;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  Busy b;
  const GameSession& s = *b.h.state.game;
  Painter p;
  for (auto _ : state) {
    p.clear();
    game_entry(5).paint_game(b.h, p, s, *s.state, PointMapping{{-1920, -30}});
    benchmark::DoNotOptimize(p.size());
    if (ctx) {
      ImGui::NewFrame();
      tessellate_into(p, ImGui::GetBackgroundDrawList(), nullptr, 1.0f);
      benchmark::DoNotOptimize(ImGui::GetBackgroundDrawList()->VtxBuffer.Size);
      ImGui::EndFrame();
    }
  }
  if (ctx) ImGui::DestroyContext(ctx);
  state.counters["shapes"] = static_cast<double>(p.size());
}
void BM_DogfightPaint(benchmark::State& state) { dogfight_paint(state, false); }
void BM_DogfightPaintTessellated(benchmark::State& state) { dogfight_paint(state, true); }
BENCHMARK(BM_DogfightPaint);
BENCHMARK(BM_DogfightPaintTessellated);

}  // namespace
}  // namespace zeppik::games
