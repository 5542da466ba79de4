// Per-call costs of the plain conversions the window scan and the display reading run every few seconds, and of
// the picture a window without alpha shows, made for every frame it puts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop_model.h"
#include "platform/music_probe.h"
#include "platform/opaque_picture.h"
#include "platform/process.h"
#include "platform/runners.h"
#include "src/base/text.h"

using namespace zeppik;

static void BM_FilterWindows(benchmark::State& state) {
  std::vector<XWindowRecord> records;
  for (int i = 0; i < state.range(0); ++i) {
    XWindowRecord r;
    r.pid = 1000 + i % 40;
    r.wm_class_class = "App" + std::to_string(i % 40);
    r.client = {i * 3, i * 2, 640, 480};
    r.extent_top = 24;
    r.minimised = i % 7 == 0;
    r.type = i % 11 == 0 ? XWindowType::dock : XWindowType::normal;
    records.push_back(r);
  }
  for (auto _ : state) benchmark::DoNotOptimize(filter_windows(records, 1005, PointF{0, 0}));
}
BENCHMARK(BM_FilterWindows)->Arg(20)->Arg(200);

// The picture for a visual without alpha made from `src` (w x h), whole, each iteration.
static void make_opaque_each_time(benchmark::State& state, const std::vector<uint32_t>& src, uint32_t w, uint32_t h) {
  std::vector<uint32_t> dst(src.size());
  std::vector<uint8_t> mask((w + 7) / 8 * h);
  for (auto _ : state) {
    zeppik::native::make_opaque_rows(reinterpret_cast<const uint8_t*>(src.data()), w * 4, w, 0, 0, w, h, dst.data(),
                                     w, mask.data());
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * w * h);
}

// A character window's picture (150 x 170): a figure-sized disc, opaque inside its anti-aliased edge, on clear.
static void BM_OpaqueRows(benchmark::State& state) {
  constexpr uint32_t w = 150, h = 170;
  std::vector<uint32_t> src(w * h);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      const float d = std::hypot(static_cast<float>(x) - 75.0f, static_cast<float>(y) - 90.0f);
      const float cover = std::fmin(1.0f, std::fmax(0.0f, 60.0f - d));
      const auto a = static_cast<uint32_t>(std::lround(cover * 255.0f));
      src[y * w + x] = (a << 24) | ((a * 200 / 255) << 16) | ((a * 120 / 255) << 8) | (a * 40 / 255);
    }
  make_opaque_each_time(state, src, w, h);
}
BENCHMARK(BM_OpaqueRows);

// A display darkened by a translucent layer (1440 x 900 of one colour at alpha 150), as the lookout's dark is.
static void BM_OpaqueRowsDarkDisplay(benchmark::State& state) {
  make_opaque_each_time(state, std::vector<uint32_t>(1440 * 900, 150u << 24), 1440, 900);
}
BENCHMARK(BM_OpaqueRowsDarkDisplay)->Unit(benchmark::kMicrosecond);

static void BM_ScreensFromMonitors(benchmark::State& state) {
  DisplayInputs in;
  in.root_width = 5760;
  in.root_height = 1440;
  in.monitors = {{{0, 0, 1920, 1080}, false}, {{1920, 0, 2560, 1440}, true}, {{4480, 0, 1280, 1024}, false}};
  Strut s;
  s.bottom = 48;
  s.bottom_start_x = 1920;
  s.bottom_end_x = 4479;
  in.struts = {s};
  for (auto _ : state) benchmark::DoNotOptimize(screens_from_monitors(in));
}
BENCHMARK(BM_ScreensFromMonitors);

static void BM_DecodeUtf8Lossy(benchmark::State& state) {
  std::string text;
  while (text.size() < 65536) text += "Ordinary text, caf\xC3\xA9, \xF0\x9F\x98\x80 and a stray \xFF byte. ";
  for (auto _ : state) benchmark::DoNotOptimize(base::decode_utf8_lossy(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeUtf8Lossy);

static void BM_RunEcho(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(run_process({"/bin/echo", "x"}));
}
BENCHMARK(BM_RunEcho)->Unit(benchmark::kMillisecond);

// The music check's ask of the sound server where none runs (an empty runtime folder, no PULSE_SERVER): a try
// (a context made, every place the library knows looked at) against an ask within the wait after a failed try
// (one look at the socket's path).
static void no_sound_server(benchmark::State& state, bool kept) {
  const std::string dir = (std::filesystem::temp_directory_path() / "zeppik-bench-no-sound").string();
  std::filesystem::create_directories(dir);
  ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  ::setenv("HOME", dir.c_str(), 1);
  ::unsetenv("PULSE_SERVER");
  ::unsetenv("PULSE_RUNTIME_PATH");
  SoundStreams streams;
  if (kept) benchmark::DoNotOptimize(streams.playing());
  for (auto _ : state) {
    if (kept) {
      benchmark::DoNotOptimize(streams.playing());
    } else {
      SoundStreams fresh;
      benchmark::DoNotOptimize(fresh.playing());
    }
  }
}
static void BM_NoSoundServerTried(benchmark::State& state) { no_sound_server(state, false); }
BENCHMARK(BM_NoSoundServerTried)->Unit(benchmark::kMicrosecond);
static void BM_NoSoundServerWaiting(benchmark::State& state) { no_sound_server(state, true); }
BENCHMARK(BM_NoSoundServerWaiting)->Unit(benchmark::kMicrosecond);
