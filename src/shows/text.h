#pragma once
// The letter class of the set language; decoding, white space, trims and case come from src/base/text.h.
#include "src/base/text.h"

namespace zeppik::shows {

bool is_letter_or_digit(char32_t c);     // Alphabetic, or a number (Nd, Nl, No)

}  // namespace zeppik::shows
