#pragma once
// How memory.txt spells values: whole numbers, decimals, points, flags (trims come from src/base/text.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik::statefile {

// Whole numbers: optional '+', decimal digits only, within range. Signed: '+' or '-'.
std::optional<std::uint64_t> parse_whole(std::string_view s, std::uint64_t max);
std::optional<std::int64_t> parse_moment(std::string_view s);
std::optional<std::uint32_t> parse_u32(std::string_view s);
std::optional<std::uint8_t> parse_u8(std::string_view s);

// Decimals in the usual float syntax (sign, point, exponent, inf, nan). nullopt when unreadable.
std::optional<double> parse_f64(std::string_view s);
std::optional<float> parse_f32(std::string_view s);
// Finite readings only: an unreadable or non-finite value is nullopt.
std::optional<double> parse_finite_f64(std::string_view s);
std::optional<float> parse_finite_f32(std::string_view s);

// Shortest decimal that reads back to the same value, never an exponent ("1", "0.85").
std::string format_f32(float v);
std::string format_f64(double v);
// Rounded to a whole number ("12"); half away from zero.
std::string format_rounded(double v);

inline bool true_only_flag(std::string_view v) { return v == "true"; }
inline bool false_only_flag(std::string_view v) { return v != "false"; }
inline std::string_view flag_text(bool b) { return b ? "true" : "false"; }

}  // namespace zeppik::statefile
