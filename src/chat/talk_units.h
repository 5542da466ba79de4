#pragma once
// Converting amounts between units of length, mass, volume and temperature.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik::chat {

// "5 km is about 3.11 miles." for a clause that asks for a conversion.
std::optional<std::string> convert_units(std::string_view text);
// The label written after a number of unit row `row` (0 to 21).
std::string_view unit_label(std::size_t row, double number);
std::string_view leading_number_text(std::string_view word);

}  // namespace zeppik::chat
