#pragma once
// The one text module: UTF-8 through ICU, white space, trims, case and word splitting. Every area uses these;
// an ill-formed UTF-8 sequence always reads as one U+FFFD (ICU's maximal-subpart rule).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::base {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `i` and advances `i` past it. An ill-formed sequence (a stray byte, an overlong form,
// a surrogate, a value past U+10FFFF, a cut-off sequence) reads as U+FFFD and advances past its maximal subpart.
char32_t next_code_point(std::string_view s, std::size_t& i);
// Appends `c` as UTF-8; a surrogate or a value past U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);
bool is_valid_utf8(std::string_view s);
// A copy in which every ill-formed sequence is replaced by U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);
std::size_t code_point_count(std::string_view s);
// The first n code points.
std::string_view first_code_points(std::string_view s, std::size_t n);

// The Unicode White_Space property.
bool is_white_space(char32_t c);
// Blank, tab, line feed, vertical tab, form feed, carriage return (the C locale's isspace).
inline bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Length of the White_Space character that starts at s[i]; 0 when none starts there.
std::size_t white_space_length_at(std::string_view s, std::size_t i);

// Unicode White_Space removed at both ends; an ill-formed sequence is not white space.
std::string_view trim_unicode(std::string_view s);
// ASCII white space (is_ascii_space) removed at both ends; every other byte is kept.
std::string_view trim_ascii(std::string_view s);

// Full Unicode lower case (root locale), with an ASCII fast path.
std::string to_lower(std::string_view s);
// Full Unicode upper case (root locale): "ß" becomes "SS".
std::string to_upper(std::string_view s);
// Unicode case folding, for comparisons that ignore case.
std::string fold_case(std::string_view s);
// Only A to Z lowered; every other byte kept.
std::string ascii_lower(std::string_view s);
// The first character upper-cased by its full mapping (which may be several characters), the rest unchanged.
std::string capitalize_first(std::string_view s);

// Whether a name has anything to read: after trimming, valid UTF-8 with at least one visible character (a name of
// spaces, control characters or broken bytes has none).
bool is_readable_name(std::string_view s);
// Another program's window as a line names it by its app's name: the name (trimmed), or "that window" when it has
// none to read.
std::string window_name(std::string_view app);
// The same at the start of a line: the name as it is, or "That window".
std::string window_name_first(std::string_view app);
// The same with "'s window": "Firefox's window", or "that window".
std::string window_of(std::string_view app);
// A line's pattern with its first "{}" replaced by window_name(app), "That window" at the start of the line; for an app
// without a readable name "the {} window" and "{}'s window" become "that window" ("King of that window!"), and
// "a new {} window" "that new window".
std::string with_window_name(std::string_view pattern, std::string_view app);

// The pieces between runs of Unicode White_Space; empty pieces dropped.
std::vector<std::string_view> split_white_space(std::string_view s);

// The most characters a text from outside (a file, an address, a window title, a web answer, a calendar, a set
// file) keeps for the screen: more than any window shows, few enough that laying it out stays cheap.
inline constexpr std::size_t kShownTextLimit = 2000;
// `s` cut to at most `limit` code points at a character boundary, ending in "…" when cut; ill-formed UTF-8 is
// kept as it is (the font shows it as it would).
std::string shown_text(std::string_view s, std::size_t limit = kShownTextLimit);

// The width of a piece of text in points.
using TextWidth = std::function<float(std::string_view)>;
// `text` broken into lines no wider than `wrap`: at blanks where a line can break, and a word wider than the line
// broken at the width between two characters (never inside a UTF-8 sequence). Explicit line breaks are kept and an
// empty paragraph gives an empty line; the blanks where a line breaks are dropped. The lines point into `text`.
// Linear in the text: each word is measured once, a word wider than the line one character at a time, and a line's
// width is the sum of its pieces'.
std::vector<std::string_view> wrap_lines(std::string_view text, float wrap, const TextWidth& width);

}  // namespace zeppik::base
