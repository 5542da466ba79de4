#pragma once
// Text and phrase tests of the chat: Unicode lower-casing and white space, the word splitters, substring and
// whole-word tests, keyword lists and the line picker. All comparisons are exact bytes on lower-case text.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/base/text.h"

namespace zeppik::chat {

using Words = std::vector<std::string_view>;
using WordList = std::initializer_list<std::string_view>;

// The chat reads every message through these names (the shared text module keeps the one copy).
using base::to_lower;
inline std::string_view trim(std::string_view text) { return base::trim_unicode(text); }
inline std::vector<std::string_view> split_white(std::string_view text) { return base::split_white_space(text); }
bool is_letter_or_digit(char32_t c);  // ASCII letters and digits, Unicode alphabetic and numeric characters

// Words: runs of letters, digits and the apostrophe; slices of the text.
Words split_message_words(std::string_view text);
// Message words in which a point between two digits stays inside the word ("1.5"), so amounts keep their
// fractions.
Words split_words_keeping_decimals(std::string_view text);
// Words of letters and digits only (the apostrophe separates too).
Words split_alnum_words(std::string_view text);

inline bool has_phrase(std::string_view text, std::string_view phrase) {
  return text.find(phrase) != std::string_view::npos;
}
bool has_any_phrase(std::string_view text, WordList phrases);
bool word_in_list(std::string_view word, const Words& words);
bool word_in_list(std::string_view word, WordList list);
bool any_word_of(const Words& words, WordList list);
bool words_equal(const Words& a, const Words& b, std::size_t n);
bool message_mentions(std::string_view text, const Words& words, WordList keywords);
bool is_question_word(std::string_view word);
// First word from *cursor on in the set; gives its index counted from the start of the cursor and moves the
// cursor just past it (to the end when none is found).
std::optional<std::size_t> position_of_open_word(const Words& words, std::size_t& cursor);
std::optional<std::size_t> position_of_place_word(const Words& words, std::size_t& cursor);
std::string pick_line(std::initializer_list<std::string_view> lines, float r);
std::size_t pick_index(std::size_t n, float r);

inline bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
inline bool ends_with(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
// Removes any mix of the given ASCII characters from the end.
std::string_view strip_trailing(std::string_view s, std::string_view chars);
// Removes every leading repetition of the prefix.
std::string_view strip_leading_repeated(std::string_view s, std::string_view prefix);
// The text after the first listed prefix the text begins with.
std::optional<std::string_view> strip_first_prefix(std::string_view text, WordList prefixes);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
std::string join(const std::vector<std::string>& items, std::string_view sep);
// "a", "a and b", "a, b and c".
std::string join_with_and(const std::vector<std::string>& items);
// Unsigned decimal number with an optional leading "+", no overflow of 32 bits.
std::optional<std::uint32_t> parse_unsigned(std::string_view s);
// A decimal number with optional sign and fraction, the whole text.
std::optional<double> parse_decimal(std::string_view s);
bool all_ascii_digits(std::string_view s);
std::size_t utf8_length(std::string_view s);

// The shared xorshift64 step and its fraction (x >> 40) / 2^24.
float next_random(std::uint64_t& state);

}  // namespace zeppik::chat
