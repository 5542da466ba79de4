// The card text of a 10 KB JSON answer that echoes three vault values in their raw, JSON-escaped and
// percent-encoded forms. Target: well under 1 ms.
#include <benchmark/benchmark.h>

#include "src/web/runner.h"

namespace {

std::string sample_answer() {
  std::string body = "{\"items\":[";
  int i = 0;
  while (body.size() < 10 * 1024 - 200) {
    if (i > 0) body += ",";
    body += "{\"id\":" + std::to_string(i) + ",\"name\":\"item number " + std::to_string(i) +
            "\",\"tags\":[\"a\",\"b\"],\"ok\":true}";
    if (i == 20) body += ",{\"echo\":\"sk_live_51HxYz\"}";
    if (i == 40) body += ",{\"echo\":\"https:\\/\\/hooks.example.com\\/T0\\u004b\"}";
    if (i == 60) body += ",{\"echo\":\"Bearer%20abc%2Fdef\"}";
    ++i;
  }
  body += "]}";
  return body;
}

void BM_DescribeApiAnswer(benchmark::State& state) {
  const std::string body = sample_answer();
  std::vector<zeppik::vault::SecretText> hide;
  hide.emplace_back("sk_live_51HxYz");
  hide.emplace_back("https://hooks.example.com/T0K");
  hide.emplace_back("Bearer abc/def");
  for (auto _ : state) benchmark::DoNotOptimize(zeppik::web::describe_api_answer(body, hide));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DescribeApiAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
