#pragma once
// The one random generator of the program: xorshift64 with shifts 13, 7, 17.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace zeppik {

// Used when the wall clock reads earlier than 1970.
inline constexpr uint64_t kFallbackSeed = 0x9E3779B97F4A7C15ull;

struct Rng {
  uint64_t s = kFallbackSeed;

  // Advances the state and yields a fraction in [0, 1) with 24 bits.
  float next_unit() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<float>(s >> 40) * (1.0f / 16777216.0f);
  }
  // floor(n * u), at most n - 1; 0 for n == 0.
  std::size_t pick(std::size_t n) {
    float u = next_unit();
    if (n == 0) return 0;
    auto i = static_cast<std::size_t>(static_cast<double>(n) * static_cast<double>(u));
    return i >= n ? n - 1 : i;
  }
};

// The seed from a wall-clock reading: nanoseconds since the epoch (wrapping at 2^64) with the lowest bit set.
// nullopt stands for a clock before the epoch.
constexpr uint64_t seed_from_epoch(std::optional<std::pair<uint64_t, uint32_t>> secs_nanos) {
  if (!secs_nanos) return kFallbackSeed;
  uint64_t v = secs_nanos->first * 1000000000ull + secs_nanos->second;
  return v | 1ull;
}

inline uint64_t seed_from_wall_clock(std::chrono::system_clock::time_point now) {
  auto since = now.time_since_epoch();
  if (since.count() < 0) return kFallbackSeed;
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  uint64_t secs = static_cast<uint64_t>(ns / 1000000000);
  uint32_t nanos = static_cast<uint32_t>(ns % 1000000000);
  return seed_from_epoch(std::pair{secs, nanos});
}

}  // namespace zeppik
