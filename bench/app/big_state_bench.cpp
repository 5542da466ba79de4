// The program's frame with a big state (1,000 reminders, 5,000 to-dos, 300 chat lines) beside the same frame with an
// empty one: the interface pass over a recording host, and the app window's Chat and Tasks pages in a toolkit context
// with no window behind it. Each benchmark reports the process's resident memory (rss_mb) after its frames; the
// big state's frames should cost no more than the empty state's, whatever the lists hold.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "fakes/fake_platform.h"
#include "src/app/app.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/tasks_ops.h"
#include "src/app/ui_pass.h"
#include "src/chat/state.h"
#include "src/tasks/page.h"
#include "src/ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "src/ui/tasks_page.h"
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
  ::setenv("TZ", "UTC", 1);
}

// Resident memory of the process, in megabytes.
double rss_mb() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long pages = 0, resident = 0;
  const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  if (n != 2) return 0;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

constexpr std::size_t kReminders = 1000, kTodos = 5000, kChatLines = 300;

std::vector<Todo> many_todos(std::size_t n, std::int64_t now) {
  std::vector<Todo> out;
  out.reserve(n);
  FixedWallClock clock(now);
  const std::tm local = clock.local(now);
  for (std::size_t i = 0; i < n; ++i) {
    Todo t;
    t.title = "Task number " + std::to_string(i) + " with a few words";
    if (i % 4 != 3)
      t.date = CalendarDate{local.tm_year + 1900, static_cast<std::uint8_t>(local.tm_mon + 1),
                            static_cast<std::uint8_t>(1 + (i * 7) % 28)};
    if (i % 3 == 0) t.time = TimeOfDay{static_cast<std::uint32_t>((i * 97) % 86400), 0};
    t.done = i % 5 == 0;
    out.push_back(std::move(t));
  }
  return out;
}

// Reminders due from a day to a few weeks ahead, so that none fires while the benchmark runs.
std::vector<chat::Reminder> many_reminders(std::size_t n, std::int64_t now, float run_clock) {
  std::vector<chat::Reminder> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    chat::Reminder r;
    r.text = "Reminder number " + std::to_string(i);
    const std::int64_t ahead = 86400 + static_cast<std::int64_t>(i) * 1800;
    r.due = now + ahead;
    r.start = run_clock;
    r.end = run_clock + static_cast<float>(ahead);
    out.push_back(std::move(r));
  }
  return out;
}

// Lines of the user's and the character's in turn; under each of the last 30 replies a kept card, as the chat
// leaves them (it keeps 30 cards).
void fill_chat(chat::ChatState& chat, std::size_t lines = kChatLines) {
  for (std::size_t i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    const bool user = i % 2 == 1;
    chat::push_chat_line(chat, user ? 1 : 0,
                         user ? "Add call the plumber about the leaking tap number " + n + " to my list"
                              : "Added to your list: call the plumber about the leaking tap number " + n +
                                    ". I'll keep it in Tasks, under Anytime, with the others.");
    if (!user && i + 60 >= lines && lines > 1)
      chat::add_kept_card(chat, "To-do saved", 4, "call the plumber about tap " + n + " · no date · in Tasks",
                          chat::UndoRemoveTodo{"call the plumber about tap " + n});
  }
}

// The program on a recording host over a private, empty home, with speech and sounds off.
struct BenchApp {
  bool home_ready = (use_private_home(), true);  // before anything reads the home
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  testing::FakeHost host;
  std::unique_ptr<AppState> app = build_app_state(platform, host.wall, host.mono);
  BenchApp() {
    app->block.voice = false;
    app->block.sound = false;
  }
  // One interface pass, 1/60 s after the last, with the host's records of the one before cleared.
  void frame() {
    host.painter.clear();
    host.sleeps.clear();
    host.commands.clear();
    host.windows_shown.clear();
    host.asked_at.clear();
    host.steps.clear();
    host.next_input = RootInput{};
    host.next_input.dt = 1.0f / 60;
    host.advance(std::chrono::microseconds(16667));
    ui_pass(*app, host);
  }
  // The big state: the to-dos, the reminders and the chat lines.
  void fill_big() {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(host.wall.time_since_epoch()).count();
    app->block.todos = many_todos(kTodos, now);
    auto& engine = app->chat_side->engine;
    engine.reminders.reminders = many_reminders(kReminders, now, app->life.m.clock);
    fill_chat(engine.chat);
  }
};

// ---- the interface pass ----

void BM_Pass(benchmark::State& state) {
  BenchApp b;
  const bool big = state.range(0) != 0;
  b.frame();
  if (big) b.fill_big();
  for (int i = 0; i < 120; ++i) b.frame();  // the saves and the first layouts of the new lists are done
  for (auto _ : state) b.frame();
  state.counters["rss_mb"] = rss_mb();
}
BENCHMARK(BM_Pass)->ArgName("big")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---- a chat command ----

// One chat command through the program as typed: the message, the thinking delay's frames, the reply said (bubble,
// transcript, speech when on) and its command carried out, with the saves it asks for; on a big state. Memory is
// read before and after all the commands: a chat that is done talking holds what it held (rss_growth_mb).
void BM_ChatCommand(benchmark::State& state) {
  BenchApp b;
  auto frame = [&] { b.frame(); };
  frame();
  b.fill_big();
  auto& engine = b.app->chat_side->engine;
  static constexpr const char* kMessages[] = {"what time is it", "tell me a joke", "what is on my list",
                                              "what reminders do i have", "how are you"};
  std::size_t k = 0;
  auto command = [&] {
    engine.chat.input = kMessages[k++ % 5];
    send_chat_input(*b.app);
    int frames = 0;
    while (engine.chat.pending_reply && frames < 600) {
      frame();
      ++frames;
    }
    return frames;
  };
  for (int i = 0; i < 20; ++i) command();  // the lists and the transcript at their full size
  for (int i = 0; i < 120; ++i) frame();
  const double before = rss_mb();
  std::int64_t frames = 0;
  for (auto _ : state) frames += command();
  for (int i = 0; i < 120; ++i) frame();
  state.counters["frames_per_command"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["rss_mb"] = rss_mb();
  state.counters["rss_growth_mb"] = rss_mb() - before;
}
BENCHMARK(BM_ChatCommand)->Unit(benchmark::kMillisecond);

// ---- the app window's pages ----

struct Headless {
  ImGuiContext* ctx;
  Headless() {
    ctx = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(500, 560);
    io.DeltaTime = 1.0f / 60;
    io.IniFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the program's renderer: more than 64k vertices
    io.Fonts->AddFontDefault();
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
  }
  ~Headless() { ImGui::DestroyContext(ctx); }
  template <typename F>
  void frame(F&& page) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(500, 560));
    ImGui::Begin("app", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::BeginChild("##central", ImVec2(480, 480));
    {
      ui::Ui ui(nullptr);
      ui::PaintLayer layer(ui);
      page(ui);
    }
    ImGui::EndChild();
    ImGui::End();
    ImGui::Render();
  }
};

constexpr std::int64_t kNow = 1'772'445'600;  // a Monday, 10:00 UTC

void BM_ChatPage(benchmark::State& state) {
  use_private_home();
  Headless h;
  PersistentBlock block = default_persistent_block();
  chat::ChatEngineState engine;
  // One line (the empty state's), a screenful, or the whole transcript the chat keeps.
  fill_chat(engine.chat, static_cast<std::size_t>(state.range(0)));
  FixedWallClock clock(kNow);
  std::uint8_t page = ui::kChatPage;
  bool open = true, up = false, had_input = false, hidden = false, reset = false;
  ui::AppWindowModel m{block, engine, page, open, up, had_input, hidden, reset, clock};
  ui::TranscriptLayout layout;
  m.transcript_layout = &layout;
  ui::AppWindowRequests out;
  for (int i = 0; i < 3; ++i) h.frame([&](ui::Ui& ui) { ui::show_chat_page(ui, m, out); });
  const std::uint64_t rebuilt = layout.rebuilds();
  float scroll_y = 0;
  for (auto _ : state) h.frame([&](ui::Ui& ui) {
    ui::show_chat_page(ui, m, out);
    for (ImGuiWindow* w : GImGui->Windows)
      if (std::string_view(w->Name).find("##chat_scroll") != std::string_view::npos) scroll_y = w->Scroll.y;
  });
  state.counters["layouts_rebuilt"] = static_cast<double>(layout.rebuilds() - rebuilt);
  state.counters["rows_drawn"] = static_cast<double>(layout.rows_drawn());
  state.counters["scroll"] = static_cast<double>(scroll_y);
  state.counters["rss_mb"] = rss_mb();
}
BENCHMARK(BM_ChatPage)->ArgName("lines")->Arg(1)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_TasksPage(benchmark::State& state) {
  use_private_home();
  Headless h;
  PersistentBlock block = default_persistent_block();
  // 0: nothing; 1: the big state; 2: a screenful (the same rows in sight as the big state's, a few of each); 3: ten
  // times the big state (what is in sight is the big state's: the cost should be too).
  const std::size_t scale = state.range(0) == 3 ? 10 : 1;
  const std::size_t todos = state.range(0) == 1 || state.range(0) == 3 ? kTodos * scale : state.range(0) == 2 ? 20 : 0;
  const std::size_t reminders =
      state.range(0) == 1 || state.range(0) == 3 ? kReminders * scale : state.range(0) == 2 ? 20 : 0;
  block.todos = many_todos(todos, kNow);
  tasks::TasksPageState page;
  chat::ChatEngineState engine;
  engine.reminders.reminders = many_reminders(reminders, kNow, 0);
  FixedWallClock clock(kNow);
  ui::TasksPageModel m{block, page, engine.reminders.reminders, false, engine.chat.transcript, clock, 10};
  for (int i = 0; i < 3; ++i) h.frame([&](ui::Ui& ui) { benchmark::DoNotOptimize(ui::show_tasks_tab(ui, m)); });
  for (auto _ : state) h.frame([&](ui::Ui& ui) { benchmark::DoNotOptimize(ui::show_tasks_tab(ui, m)); });
  state.counters["vertices"] = static_cast<double>(ImGui::GetDrawData()->TotalVtxCount);
  state.counters["rss_mb"] = rss_mb();
}
BENCHMARK(BM_TasksPage)->ArgName("state")->Arg(0)->Arg(2)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zeppik
