#pragma once
// Unicode helpers of the set language: classes and case come from ICU.
#include <cstddef>
#include <string>
#include <string_view>

namespace zeppik::shows {

// Decodes one code point at `i` and advances `i`; an ill-formed sequence reads as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i);

bool is_valid_utf8(std::string_view s);
// A copy in which every ill-formed sequence is replaced by U+FFFD.
std::string sanitize_utf8(std::string_view s);

bool is_white_space(char32_t c);         // the Unicode White_Space property
bool is_letter_or_digit(char32_t c);     // Alphabetic, or a number (Nd, Nl, No)

std::string lower(std::string_view s);   // Unicode lower case
std::string trim(std::string_view s);    // trims Unicode white space at both ends
std::string_view trim_view(std::string_view s);
std::size_t char_count(std::string_view s);      // code points
std::string first_chars(std::string_view s, std::size_t n);  // the first n code points
std::string ascii_lower(std::string_view s);

}  // namespace zeppik::shows
