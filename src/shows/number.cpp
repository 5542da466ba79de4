#include "src/shows/number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace zeppik::shows {

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<float> read_number(std::string_view w) {
  std::size_t i = 0;
  bool negative = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
    negative = w[i] == '-';
    ++i;
  }
  const std::size_t body = i;
  std::size_t digits = 0;
  while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && is_digit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  bool negative_exponent = false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) {
      negative_exponent = w[i] == '-';
      ++i;
    }
    std::size_t exp_digits = 0;
    while (i < w.size() && is_digit(w[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != w.size()) return std::nullopt;

  // from_chars takes no leading "+" and no "5." without digits after the point in every
  // library; give it the body in a form it always reads.
  const std::string_view b = w.substr(body);
  std::string text;
  text.reserve(b.size() + 2);
  if (b.front() == '.') text += '0';
  for (std::size_t k = 0; k < b.size(); ++k) {
    text += b[k];
    if (b[k] == '.' && (k + 1 == b.size() || !is_digit(b[k + 1]))) text += '0';
  }

  float v = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small reads as zero, too large as infinity. A negative exponent alone does not say
    // which ("1000000e-1" fits), so ask a double first.
    double d = 0.0;
    const auto rd = std::from_chars(text.data(), text.data() + text.size(), d, std::chars_format::general);
    if (rd.ec == std::errc() && std::isfinite(d) && std::fabs(d) < 1.0) {
      v = 0.0f;
    } else if (rd.ec == std::errc() && std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
      v = static_cast<float>(d);
    } else if (rd.ec == std::errc::result_out_of_range && negative_exponent) {
      v = 0.0f;
    } else {
      v = std::numeric_limits<float>::infinity();
    }
  } else if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  if (negative) v = -v;
  if (v == 0.0f) v = 0.0f;  // "-0" reads as plain zero
  return v;
}

std::string shortest(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace zeppik::shows
