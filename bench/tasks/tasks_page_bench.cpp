// The Tasks page with 10,000 to-dos in a headless toolkit context: one frame of the page as the app window's central
// area draws it (target: under 2 ms), with the grouping and sorting redone only when the list changes; and the
// regrouping alone, for comparison.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>

#include "src/tasks/page.h"
#include "src/ui/tasks_page.h"

namespace zeppik {
namespace {

constexpr std::int64_t kMonday10 = 1772445600;

std::vector<Todo> many_todos(std::size_t n) {
  std::vector<Todo> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    Todo t;
    t.title = "Task number " + std::to_string(i) + " with a few words";
    if (i % 4 != 3) t.date = CalendarDate{2026, 3, static_cast<std::uint8_t>(1 + (i * 7) % 28)};
    if (i % 3 == 0) t.time = TimeOfDay{static_cast<std::uint32_t>((i * 97) % 86400), 0};
    t.done = i % 5 == 0;
    out.push_back(std::move(t));
  }
  return out;
}

struct Headless {
  ImGuiContext* ctx;
  Headless() {
    ::setenv("TZ", "UTC", 1);
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(500, 560);
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    io.Fonts->AddFontDefault();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  ~Headless() { ImGui::DestroyContext(ctx); }
  void frame(ui::TasksPageModel& m) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(500, 560));
    ImGui::Begin("app", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::BeginChild("##central", ImVec2(468, 500));
    {
      ui::Ui ui(nullptr);
      ui::PaintLayer layer(ui);
      benchmark::DoNotOptimize(ui::show_tasks_tab(ui, m));
    }
    ImGui::EndChild();
    ImGui::End();
    ImGui::Render();
  }
};

void BM_TasksPageFrame(benchmark::State& state) {
  Headless h;
  PersistentBlock block = default_persistent_block();
  block.todos = many_todos(static_cast<std::size_t>(state.range(0)));
  tasks::TasksPageState page;
  chat::ChatEngineState engine;
  FixedWallClock clock(kMonday10);
  ui::TasksPageModel m{block, page, engine.reminders.reminders, false, engine.chat.transcript, clock, 10};
  h.frame(m);
  h.frame(m);  // the rows' heights are known
  for (auto _ : state) h.frame(m);
  state.counters["regroupings"] = static_cast<double>(page.groups.rebuilds());
}
BENCHMARK(BM_TasksPageFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RegroupAfterAChange(benchmark::State& state) {
  std::vector<Todo> todos = many_todos(10000);
  tasks::GroupCache cache;
  bool flip = false;
  for (auto _ : state) {
    todos[5].done = flip = !flip;
    benchmark::DoNotOptimize(cache.get(todos, 0, CalendarDate{2026, 3, 2}));
  }
}
BENCHMARK(BM_RegroupAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik
