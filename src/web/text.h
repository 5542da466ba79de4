#pragma once
// The byte-wise UTF-8 reader of the secret-hiding scanner and the case-blind ASCII searches of the web calls;
// everything else comes from src/base/text.h.
#include <cstddef>
#include <string>
#include <string_view>

#include "src/base/text.h"

namespace zeppik::web {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character at `i` and moves `i` past it; an invalid sequence gives U+FFFD and moves one byte, so
// that the secret-hiding scanner can map every byte of the text to the character it belongs to.
char32_t next_char(std::string_view s, std::size_t& i);

// U+0000 to U+001F and U+007F to U+009F.
bool is_control_char(char32_t c);
// True when any character of the text is a control character.
bool has_control_char(std::string_view s);

bool starts_with_nocase(std::string_view s, std::string_view prefix);
// Position of `needle` in `hay`, ASCII letters compared without regard to case; npos when absent.
std::size_t find_nocase(std::string_view hay, std::string_view needle);
bool is_ascii_alnum(char c);

}  // namespace zeppik::web
