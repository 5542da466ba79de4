#pragma once
// Small UTF-8 text helpers shared by the transport, the web-call checks and the chat call grammar.
#include <cstddef>
#include <string>
#include <string_view>

namespace zeppik::web {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `i` and moves `i` past it; an invalid sequence gives U+FFFD and moves one byte.
char32_t next_char(std::string_view s, std::size_t& i);
void append_utf8(std::string& out, char32_t c);
bool is_valid_utf8(std::string_view s);

// Unicode white space (the White_Space property).
bool is_unicode_space(char32_t c);
// U+0000 to U+001F and U+007F to U+009F.
bool is_control_char(char32_t c);
// True when any character of the text is a control character.
bool has_control_char(std::string_view s);

// Unicode white space removed at both ends.
std::string_view trim_space(std::string_view s);
std::string ascii_lower(std::string_view s);
bool starts_with_nocase(std::string_view s, std::string_view prefix);
// Position of `needle` in `hay`, ASCII letters compared without regard to case; npos when absent.
std::size_t find_nocase(std::string_view hay, std::string_view needle);
bool is_ascii_alnum(char c);

}  // namespace zeppik::web
