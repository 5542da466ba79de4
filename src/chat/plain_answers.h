#pragma once
// Questions with a plain answer, asked as people ask them (with or without a question mark): what the character
// can do, the time, the date and the year, "how many X in a Y", a percentage or a power, and which games or shows
// there are (from the catalogues' own names).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/by_name.h"
#include "src/memory/helpers.h"

namespace zeppik::chat {

// `understood`: the interpreter already took the message as a request; then only the catalogue lists answer
// ("what shows can we watch" is no look at the watch).
// The time, for a message that asks nothing but the time ("what time is it", "got the time?").
std::optional<std::string> time_answer(std::string_view lower_text, const WallClock& clock);

// A question whose answer is worked out: the date of another day ("what day is it tomorrow"), the days until one
// ("how long until new year"), a root ("square root of 144") or a percentage ("15% off 60", "a 15% tip on 40").
// None when the question is not one of these or its day or numbers cannot be read (never a guess).
std::optional<std::string> worked_answer(std::string_view lower_text, const WallClock& clock);

std::optional<std::string> plain_answer(std::string_view lower_text, const WallClock& clock,
                                        const std::vector<NamedFeature>& features, bool understood);

}  // namespace zeppik::chat
