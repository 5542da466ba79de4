/*
 * Checks that a sentence with a number and two units is converted and worded as a reply, and tests
 * the number and label helpers directly. Messages without a usable pair of units must give
 * nothing.
 */
#include <gtest/gtest.h>

#include "src/chat/talk_units.h"

namespace zeppik::chat {
namespace {

TEST(TalkUnits, Conversions) {
  // The target may come before the amount, as in "how many miles is 5 km". Trailing zeros are
  // dropped, so 1 kg gives 2.2 pounds. A lone unit, a mass against a length, and a unit against
  // itself all give nullopt. In "5 feet in" the last word is read as inches.
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"convert 10 miles to km", "10 miles is about 16.09 km."},
      {"1 mile to km", "1 mile is about 1.61 km."},
      {"how many miles is 5 km", "5 km is about 3.11 miles."},
      {"100\u00B0f in celsius", "100 \u00B0F is about 37.78 \u00B0C."},
      {"100 degrees f in c", "100 \u00B0F is about 37.78 \u00B0C."},
      {"0 c in f", "0 \u00B0C is about 32 \u00B0F."},
      {"-40 c to f", "-40 \u00B0C is about -40 \u00B0F."},
      {"1 kg in lb", "1 kg is about 2.2 pounds."},
      {"3 cups to ml", "3 cups is about 710 mL."},
      {"1 gallon in liters", "1 gallon is about 3.79 L."},
      {"2.5km to m", "2.5 km is about 2500 m."},
      {"what's 2.5kg in pounds?", "2.5 kg is about 5.51 pounds."},
      {"5 feet in inches", "5 feet is about 60 inches."},
      {"5 feet in", "5 feet is about 60 inches."},
      {"12 inches in feet", "12 inches is about 1 foot."},
      {"5 km", std::nullopt},
      {"5 kg to km", std::nullopt},
      {"5 km to km", std::nullopt},
      {"call mom at 5", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(convert_units(text), want) << text;
  // The number ends at the first character that can't belong to it, while a leading minus and a
  // decimal point are kept.
  EXPECT_EQ(leading_number_text("5km"), "5");
  EXPECT_EQ(leading_number_text("-2.5x"), "-2.5");
  // The singular label allows a tiny rounding error, so a converted value a hair above 1 is still
  // called "mile".
  EXPECT_EQ(unit_label(4, 1.0000000001), "mile");
}

}  // namespace
}  // namespace zeppik::chat
