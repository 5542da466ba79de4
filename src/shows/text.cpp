/*
 * Classes a code point as letter or digit with ICU's Unicode data; set_file_name finds its words
 * this way.
 */
#include "src/shows/text.h"

#include <unicode/uchar.h>

namespace zeppik::shows {

bool is_letter_or_digit(char32_t c) {
  const auto u = static_cast<UChar32>(c);
  if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
  // Adds the numbers that are not Alphabetic, such as 7.
  const int8_t t = u_charType(u);
  return t == U_DECIMAL_DIGIT_NUMBER || t == U_LETTER_NUMBER || t == U_OTHER_NUMBER;
}

}  // namespace zeppik::shows
