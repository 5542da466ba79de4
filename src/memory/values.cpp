/*
 * Reads numbers from text and writes them back, reporting unreadable input as nullopt so that each
 * caller picks its own fallback. The integer readers share parse_whole and differ in their upper
 * limit and sign handling. The decimal readers share one from_chars template, and the finite
 * variants filter its result. No reader trims blanks or accepts trailing characters.
 */
#include "src/memory/values.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zeppik::statefile {

// Needs max to be at least 9, because max - d below is unsigned and would wrap. A lone '+' counts
// as empty and fails.
std::optional<std::uint64_t> parse_whole(std::string_view s, std::uint64_t max) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return std::nullopt;
    unsigned d = static_cast<unsigned>(ch - '0');
    // Tests the limit before multiplying, so v cannot overflow. With max 255 and v = 25, digit 5
    // passes since 250 / 10 = 25, while digit 6 fails since 249 / 10 = 24.
    if (v > (max - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

std::optional<std::int64_t> parse_moment(std::string_view s) {
  bool neg = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    neg = s.front() == '-';
    s.remove_prefix(1);
  }
  // parse_whole would accept a '+' of its own, so without this test "-+5" and "++5" would pass.
  if (s.empty() || s.front() == '+') return std::nullopt;
  // The negative range reaches one further than the positive one.
  const std::uint64_t limit = neg ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  auto v = parse_whole(s, limit);
  if (!v) return std::nullopt;
  // The minimum has no positive counterpart in 64 bits, so it is returned directly instead of by
  // negation.
  if (neg) return *v == (std::uint64_t{1} << 63) ? std::numeric_limits<std::int64_t>::min()
                                                 : -static_cast<std::int64_t>(*v);
  return static_cast<std::int64_t>(*v);
}

std::optional<std::uint32_t> parse_u32(std::string_view s) {
  auto v = parse_whole(s, 0xFFFFFFFFu);
  if (!v) return std::nullopt;
  return static_cast<std::uint32_t>(*v);
}

std::optional<std::uint8_t> parse_u8(std::string_view s) {
  auto v = parse_whole(s, 255);
  if (!v) return std::nullopt;
  return static_cast<std::uint8_t>(*v);
}

namespace {
// Whether a well-formed decimal that is out of range is so because it is tiny (its order of magnitude is below 1).
bool too_small(std::string_view s) {
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  std::size_t e = s.find_first_of("eE");
  std::string_view mant = s.substr(0, e);
  long long exp10 = 0;
  if (e != std::string_view::npos) {
    std::string_view ex = s.substr(e + 1);
    bool eneg = !ex.empty() && ex.front() == '-';
    if (!ex.empty() && (ex.front() == '-' || ex.front() == '+')) ex.remove_prefix(1);
    for (char c : ex) {
      // Growth stops once the exponent reaches a thousand million, so a very long exponent cannot
      // overflow.
      if (exp10 < 1000000000) exp10 = exp10 * 10 + (c - '0');
    }
    if (eneg) exp10 = -exp10;
  }
  // Position of the first non-zero digit relative to the decimal point.
  std::size_t point = mant.find('.');
  if (point == std::string_view::npos) point = mant.size();
  std::size_t first = mant.find_first_not_of("0.");
  if (first == std::string_view::npos) return true;
  // "1e400" gives 1 + 400 = 401 and counts as large; "1e-400" gives 1 - 400 = -399 and counts as
  // tiny.
  long long order = first < point ? static_cast<long long>(point - first) : -static_cast<long long>(first - point);
  return order + exp10 <= 0;
}

template <typename F>
std::optional<F> parse_float(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') {  // the usual readers take a leading '+'; from_chars does not
    s.remove_prefix(1);
    // With the '+' gone, from_chars would take a following '-', so "+-1" has to be refused here.
    if (s.empty() || s.front() == '-' || s.front() == '+') return std::nullopt;
  }
  F v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // Comes before the range handling, so "1e999x" is unreadable rather than infinite.
  if (p != s.data() + s.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small gives zero, as the usual float readers do.
    bool neg = s.front() == '-';
    // from_chars leaves v untouched when out of range, so the result is built here with the sign
    // kept.
    return too_small(s) ? (neg ? -F(0) : F(0))
                        : (neg ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity());
  }
  if (ec != std::errc()) return std::nullopt;
  return v;
}
}  // namespace

std::optional<double> parse_f64(std::string_view s) { return parse_float<double>(s); }
std::optional<float> parse_f32(std::string_view s) { return parse_float<float>(s); }

// Also refuses "1e400", which parse_f64 reads as infinity; "1e-400" passes as zero.
std::optional<double> parse_finite_f64(std::string_view s) {
  auto v = parse_f64(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}
std::optional<float> parse_finite_f32(std::string_view s) {
  auto v = parse_f32(s);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

namespace {
template <typename F>
std::string format_float(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  if (v == 0) v = 0;  // -0 is written 0
  // Fixed notation of the largest and smallest doubles takes over 300 characters, which fits.
  char buf[400];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  if (ec != std::errc()) return "0";
  return std::string(buf, p);
}
}  // namespace

std::string format_f32(float v) { return format_float(v); }
std::string format_f64(double v) { return format_float(v); }
// -0.4 rounds to negative zero, which format_float then writes as "0".
std::string format_rounded(double v) {
  if (!std::isfinite(v)) return format_float(v);
  return format_float(std::round(v));
}

}  // namespace zeppik::statefile
