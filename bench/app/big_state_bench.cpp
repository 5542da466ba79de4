// The cost of one idle interface pass with a big state (1,000 reminders, 5,000 to-dos, 300 chat lines) beside the
// same pass with an empty state, and the memory each holds: the app state is built against the fake platform and
// the pass runs over a recording host (no shell context, so the app window's pages are not laid out here). The
// frame cost is the benchmark's own time per iteration; counters: the resident set after the passes (rss_mb) and
// what building and running that state added to it (rss_added_mb).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/app/ui_pass.h"
#include "src/chat/state.h"
#include "tests/app/fake_host.h"

namespace zeppik {
namespace {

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

// The resident set of this process in megabytes.
double resident_mb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void fill_big_state(AppState& app, const testing::FakeHost& host) {
  const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(host.wall.time_since_epoch()).count();
  auto& reminders = app.chat_side->engine.reminders.reminders;
  for (int i = 0; i < 1000; ++i) {
    chat::Reminder r;
    r.text = "Time to do thing number " + std::to_string(i + 1) + "!";
    r.due = now + 86400 + i * 60;
    r.start = app.life.m.clock;
    r.end = app.life.m.clock + 86400.0f + static_cast<float>(i * 60);
    reminders.push_back(std::move(r));
  }
  for (int i = 0; i < 5000; ++i) {
    Todo t;
    t.title = "errand number " + std::to_string(i + 1);
    app.block.todos.push_back(std::move(t));
  }
  auto& chat = app.chat_side->engine.chat;
  for (int i = 0; i < 300; ++i)
    chat::push_chat_line(chat, static_cast<std::uint32_t>(i % 2),
                         i % 2 ? "Okay! Here's what I found for request " + std::to_string(i) + "."
                               : "please do the thing number " + std::to_string(i));
}

void run_passes(benchmark::State& state, bool big) {
  use_private_home();
  const double rss_before = resident_mb();
  auto platform = std::make_shared<fakes::FakePlatform>();
  testing::FakeHost host;
  auto app = build_app_state(platform, host.wall, host.mono);
  app->block.voice = false;
  if (big) fill_big_state(*app, host);
  // The first passes settle the start (restores, the first save check).
  for (int i = 0; i < 30; ++i) {
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16667));
    ui_pass(*app, host);
  }
  for (auto _ : state) {
    host.painter.clear();
    host.sleeps.clear();
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16667));
    ui_pass(*app, host);
    benchmark::DoNotOptimize(host.painter.size());
  }
  state.counters["rss_mb"] = resident_mb();
  // What this state added to the process (the benchmarks share one process, so rss_mb alone adds them up).
  state.counters["rss_added_mb"] = resident_mb() - rss_before;
  state.counters["todos"] = static_cast<double>(app->block.todos.size());
  state.counters["reminders"] = static_cast<double>(app->chat_side->engine.reminders.reminders.size());
}

void BM_PassEmptyState(benchmark::State& state) { run_passes(state, false); }
void BM_PassBigState(benchmark::State& state) { run_passes(state, true); }
BENCHMARK(BM_PassEmptyState);
BENCHMARK(BM_PassBigState);

}  // namespace
}  // namespace zeppik
