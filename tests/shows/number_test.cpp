/*
 * Checks how text becomes a float and how a float becomes text again. The first table separates
 * words that must give a value from words that must give an empty optional, while the later
 * assertions cover overflow, underflow and printing. Infinity and an empty optional stay distinct,
 * so a caller can tell an oversized number from a word that is no number.
 */
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "src/shows/number.h"

namespace zeppik::shows {
namespace {

struct NumberCase {
  const char* word;
  std::optional<float> value;  // nullopt: not a number
};

TEST(ReadNumber, AcceptsPlainDecimalsAndRejectsEverythingElse) {
  const NumberCase cases[] = {
      {"0", 0.0f},        {"35", 35.0f},      {"1.5", 1.5f},    {".5", 0.5f},      {"5.", 5.0f},
      {"+3", 3.0f},       {"-2", -2.0f},      {"-0", 0.0f},     {"1e2", 100.0f},   {"2.5E-1", 0.25f},
      {"1e+1", 10.0f},    {"007", 7.0f},      {"0.2", 0.2f},    {"-.5", -0.5f},    {"1e-50", 0.0f},
      {"", std::nullopt}, {".", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt}, {"e5", std::nullopt},
      {"1e", std::nullopt}, {"1e+", std::nullopt}, {" 1", std::nullopt}, {"1 ", std::nullopt},
      {"0x10", std::nullopt}, {"inf", std::nullopt}, {"-inf", std::nullopt}, {"infinity", std::nullopt},
      {"nan", std::nullopt}, {"NaN", std::nullopt}, {"1,5", std::nullopt}, {"1.2.3", std::nullopt},
      {"++1", std::nullopt}, {"1_000", std::nullopt}, {"٣", std::nullopt}, {"3%", std::nullopt},
      {"..5", std::nullopt}, {"1e5.5", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto v = read_number(c.word);
    // The assertion stops the test here on a mismatch, so both optionals are known to agree before
    // either is dereferenced.
    ASSERT_EQ(v.has_value(), c.value.has_value()) << '"' << c.word << '"';
    if (v) {
      EXPECT_EQ(*v, *c.value) << c.word;
      // -0.0f compares equal to 0.0f, so the equality above would accept a negative zero for "-0";
      // only the sign bit shows it.
      EXPECT_FALSE(std::signbit(*v) && *v == 0.0f) << c.word << " gives a negative zero";
    }
  }
}

TEST(ReadNumber, HugeValuesReadAsInfinityNotAsFailure) {
  // A number too large for a float is still a number; the range check then refuses it.
  for (const char* w : {"1e39", "1e400", "-1e400", "999999999999999999999999999999999999999999"}) {
    const auto v = read_number(w);
    ASSERT_TRUE(v.has_value()) << w;
    EXPECT_TRUE(std::isinf(*v)) << w;
  }
  EXPECT_EQ(read_number("1e-400"), 0.0f);
  EXPECT_EQ(read_number("0e999999"), 0.0f);
  EXPECT_EQ(read_number("1e-99999999999999999999"), 0.0f);
  EXPECT_TRUE(std::isinf(*read_number("1e99999999999999999999")));
  // The fraction and exponent must be combined before the size is judged: 1e-49 times 1e49 is
  // exactly 1, though the fraction alone underflows a float.
  EXPECT_EQ(read_number("0.0000000000000000000000000000000000000000000000001e49"), 1.0f);
  EXPECT_EQ(read_number("3e38"), 3e38f);
}

TEST(Shortest, PrintsBoundsAsTheyAreWritten) {
  EXPECT_EQ(shortest(0.2f), "0.2");
  EXPECT_EQ(shortest(0.1f), "0.1");
  EXPECT_EQ(shortest(3.0f), "3");
  EXPECT_EQ(shortest(30.0f), "30");
  EXPECT_EQ(shortest(150.0f), "150");
  EXPECT_EQ(shortest(400.0f), "400");
  EXPECT_EQ(shortest(0.0f), "0");
}

}  // namespace
}  // namespace zeppik::shows
