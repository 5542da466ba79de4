#pragma once
// The set language's one number reader and its shortest number printer.
#include <optional>
#include <string>
#include <string_view>

namespace zeppik::shows {

// Reads a whole word as a decimal number: an optional "+" or "-", digits with an optional
// fraction (".5", "5." and "5.25" all read), and an optional exponent ("e" or "E", an optional
// sign, digits). Nothing else is a number: no spaces, no hex, no "inf" or "nan", no digits
// outside ASCII. A value too large for a 32-bit float reads as an infinity (which no range
// admits); one too small reads as zero.
std::optional<float> read_number(std::string_view word);

// The shortest decimal text that reads back as the same float: 0.2, 3, 30, 150.
std::string shortest(float v);

}  // namespace zeppik::shows
