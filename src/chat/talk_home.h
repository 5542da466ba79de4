#pragma once
// Whether a message tells the character to go home, apart from talk that merely mentions a home.
#include <string_view>

#include "src/chat/text.h"

namespace zeppik::chat {

bool is_go_home_request(std::string_view text, const Words& words);
bool has_home_word(const Words& words);
bool is_first_person_word(std::string_view word);
bool is_question_opener(std::string_view word);

}  // namespace zeppik::chat
