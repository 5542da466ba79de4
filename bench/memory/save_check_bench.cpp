// The save check at the end of every frame with a very long to-do list: an unchanged frame, and a frame whose
// to-do list changed (compared, then written).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "src/memory/store.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
  fs::path dir;
  Scratch() {
    std::string tmpl = (fs::temp_directory_path() / "zeppik-bench-XXXXXX").string();
    dir = ::mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

zeppik::PersistentBlock block_with_todos(std::size_t n) {
  zeppik::PersistentBlock b;
  b.todos.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    zeppik::Todo t;
    t.title = "to-do number " + std::to_string(i);
    b.todos.push_back(std::move(t));
  }
  return b;
}

void BM_UnchangedFrame(benchmark::State& state) {
  Scratch s;
  zeppik::MemoryStore store(s.dir / "Zeppik");
  zeppik::PersistentBlock live = block_with_todos(static_cast<std::size_t>(state.range(0)));
  zeppik::SaveChecker checker(store, live);
  for (auto _ : state) {
    // A frame's worth of time that never reaches the 15-second countdown.
    auto line = checker.tick(live, 1e-9f);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_UnchangedFrame)->Arg(1000)->Arg(700000);

void BM_MarkedFrameWithoutChange(benchmark::State& state) {
  Scratch s;
  zeppik::MemoryStore store(s.dir / "Zeppik");
  zeppik::PersistentBlock live = block_with_todos(static_cast<std::size_t>(state.range(0)));
  zeppik::SaveChecker checker(store, live);
  for (auto _ : state) {
    // The list was touched but holds what the file holds: one whole comparison, no write.
    zeppik::note_list_changed(live, zeppik::SavedList::Todos);
    auto line = checker.tick(live, 1e-9f);
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_MarkedFrameWithoutChange)->Arg(1000)->Arg(700000)->Unit(benchmark::kMillisecond);

}  // namespace
