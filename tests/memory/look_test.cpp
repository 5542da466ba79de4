/*
 * Checks how a character's look gets its defaults, is read from and written to key and value
 * lines, and is drawn at random. The line tests send a value through read_look_line and compare
 * what look_line_value writes back, which covers parsing, clamping and naming together. The random
 * tests pass a generator state that each draw advances, so a fixed seed gives the same looks on
 * every run.
 */
#include "src/memory/look.h"

#include <gtest/gtest.h>

namespace zeppik {
namespace {

TEST(Look, DefaultsMatchANewStateFile) {
  Look l = default_look();
  EXPECT_EQ(colour_text(l.skin), "#f1c29e");
  EXPECT_EQ(colour_text(l.hair_colour), "#462d1e");
  EXPECT_EQ(colour_text(l.top_colour), "#3478c8");
  EXPECT_EQ(colour_text(l.bottom_colour), "#2d3246");
  EXPECT_EQ(colour_text(l.shoe_colour), "#1e1e1e");
  EXPECT_EQ(colour_text(l.jacket_colour), "#466496");
  // The scarf and cape are optionals, so this tests whether one is present, not which colour it
  // has.
  EXPECT_FALSE(l.scarf || l.backpack || l.cape);
  EXPECT_EQ(l.carry, -1);
  EXPECT_EQ(l.height, 1.0f);
  EXPECT_EQ(l.hat, HatKind::None);
  EXPECT_EQ(l.jacket_kind, JacketKind::None);
}

// A colour needs a leading #, may have a plus sign, and takes any number of hex digits whose value
// fits 32 bits. The low 24 bits are kept, so #ffabcdef loses its top byte, and #fff means
// 0x000fff, not the CSS short form of white. #1ffffffff needs 33 bits and is refused.
TEST(Look, HexColourReading) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> rgb;
  } cases[] = {
      {"#3478C8", 0x3478c8}, {"#fff", 0x000fff},  {"#+ff0000", 0xff0000}, {"#ffabcdef", 0xabcdef},
      {"#00000000ff", 0x0000ff},  // leading zeros keep it within 32 bits
      {"#1ffffffff", std::nullopt}, {"#", std::nullopt},  {"#+", std::nullopt}, {"3478c8", std::nullopt},
      {"#zzz", std::nullopt},      {"#12 34", std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = parse_hex_colour(c.text);
    // A mismatch ends the test here, so c.rgb is known to hold a value when it is read below.
    ASSERT_EQ(got.has_value(), c.rgb.has_value()) << c.text;
    if (got) {
      EXPECT_EQ(*got, look_colour(*c.rgb)) << c.text;
    }
  }
}

TEST(Look, LineReadingRules) {
  struct Case {
    const char* key;
    const char* value;
    const char* expect;  // the value written back afterwards
  } cases[] = {
      {"cape", "#cd232d", "#cd232d"}, {"cape", "red", "none"},      {"cape", "none", "none"},
      {"height", "2", "1.08"},        {"height", "0.1", "0.85"},    {"height", "tall", "1"},
      {"height", "nan", "1"},         {"height", "inf", "1"},       {"height", "0.9", "0.9"},
      {"hat", "top hat", "tophat"},   {"hat", "tophat", "tophat"},  {"hat", "sombrero", "none"},
      {"hat", "TopHat", "none"},      {"eyes", "Round", "round"},   {"eyes", "sleepy", "sleepy"},
      {"facial", "beard", "beard"},   {"facial", "Beard", "none"},  {"glasses", "yes", "false"},
      {"glasses", "true", "true"},    {"carry", "Coin", "coin"},    {"carry", "ice-cream", "ice_cream"},
      {"carry", "coffee", "mug"},     {"carry", "rifle", "none"},   {"carry", "surfboard", "none"},
      {"carry", "none", "none"},      {"shirt", "#ABCDEF", "#abcdef"},
  };
  for (const auto& c : cases) {
    // Several fields start away from their defaults, so a value that resets the field can be told
    // from one that leaves it alone: sombrero turns Crown into none. Heights are clamped to 0.85
    // through 1.08, and text that is not a finite number gives 1. Hat names must match in case,
    // whereas carry accepts Coin, and coffee as another name for mug.
    Look l = default_look();
    l.hat = HatKind::Crown;
    l.eyes = EyeShape::Wide;
    l.facial_hair = FacialHair::Goatee;
    l.cape = look_colour(0x111111);
    l.carry = 4;
    // The result says whether the key is known, so it is true even when the value is unusable.
    ASSERT_TRUE(read_look_line(l, c.key, c.value));
    EXPECT_EQ(look_line_value(l, c.key).value(), c.expect) << c.key << " = " << c.value;
  }
}

// Unlike hat or cape, the top and shirt keys keep the earlier choice when the value cannot be
// read. Keys are matched with their case, so Shirt is unknown and changes nothing.
TEST(Look, UnusableValuesKeepTheCurrentChoiceWhereTheKeyKeeps) {
  Look l = default_look();
  ASSERT_TRUE(read_look_line(l, "top", "hoodie"));
  ASSERT_TRUE(read_look_line(l, "top", "sombrero"));
  EXPECT_EQ(l.top_kind, TopKind::Hoodie);
  ASSERT_TRUE(read_look_line(l, "top", "Dress"));  // names are compared exactly
  EXPECT_EQ(l.top_kind, TopKind::Hoodie);
  ASSERT_TRUE(read_look_line(l, "shirt", "#cd2d32"));
  ASSERT_TRUE(read_look_line(l, "shirt", "#zzz"));
  EXPECT_EQ(l.top_colour, look_colour(0xcd2d32));
  EXPECT_FALSE(read_look_line(l, "Shirt", "#000000"));
  EXPECT_FALSE(look_line_value(l, "wet_level"));
}

TEST(Look, EveryChoiceNameRoundTrips) {
  // The cast relies on the enum values running from 0 without gaps; a new hat needs a higher bound
  // here to be covered.
  for (int i = 0; i < 14; ++i) {
    auto h = static_cast<HatKind>(i);
    EXPECT_EQ(parse_choice<HatKind>(choice_name(h)), h);
  }
  for (int i = 0; i < 13; ++i) {
    auto h = static_cast<HairStyle>(i);
    EXPECT_EQ(parse_choice<HairStyle>(choice_name(h)), h);
  }
  EXPECT_EQ(choice_name(TopKind::LongSleeve), "longsleeve");
  EXPECT_EQ(choice_name(HairStyle::Buzz), "buzz");
  EXPECT_EQ(choice_name(JacketKind::Varsity), "varsity");
}

TEST(Look, XorshiftStepAndDraw) {
  // The state must not be zero, because xorshift would then stay at zero for good.
  std::uint64_t s = 1;
  double r = xorshift_uniform(s);
  // One step from 1: x ^= x<<13; x ^= x>>7; x ^= x<<17.
  std::uint64_t x = 1;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  EXPECT_EQ(s, x);
  // The shift leaves the top 24 bits, and dividing by 2^24 puts the result in [0, 1). From state 1
  // the step gives 1082269761, which is below 2^40, so this first result is 0.
  EXPECT_DOUBLE_EQ(r, static_cast<double>(x >> 40) / 16777216.0);
  std::uint64_t big = 0xFFFFFFFFFFFFFFFFull;
  for (int i = 0; i < 1000; ++i) EXPECT_LT(xorshift_draw(big, 3), 3u);
}

TEST(Look, SurpriseLookKeepsItsRules) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  // These flags show that the optional outcomes do turn up, which the checks inside the loop alone
  // would not reveal.
  bool saw_jacket = false, saw_scarf = false, saw_bald = false;
  for (int i = 0; i < 3000; ++i) {
    Gender g = (i % 2) ? Gender::Female : Gender::Male;
    Look l = surprise_look(state, g);
    EXPECT_EQ(l.gender, g);
    EXPECT_FALSE(l.cape);
    EXPECT_FALSE(l.glasses);
    EXPECT_EQ(l.facial_hair, FacialHair::None);
    EXPECT_EQ(l.eyes, EyeShape::Round);
    EXPECT_EQ(l.carry, -1);
    EXPECT_EQ(l.height, 1.0f);
    EXPECT_NE(l.top_colour, l.bottom_colour);
    // The jacket colour is tied to the kind even when the kind is None.
    EXPECT_EQ(l.jacket_colour, jacket_default_colour(l.jacket_kind));
    saw_jacket |= l.jacket_kind != JacketKind::None;
    saw_scarf |= l.scarf.has_value();
    saw_bald |= l.hair_style == HairStyle::Bald;
  }
  EXPECT_TRUE(saw_jacket && saw_scarf && saw_bald);
}

// Pins the order of draws: skin, hair colour, hair style, top kind, top colour. Adding or moving a
// draw among them would change the look that a given seed produces.
TEST(Look, SurpriseLookFollowsTheDrawOrder) {
  // Replays the generator by hand for the first draws.
  std::uint64_t seed = 12345;
  // Copied before the call, since surprise_look advances the seed it is given.
  std::uint64_t replay = seed;
  Look l = surprise_look(seed, Gender::Male);
  EXPECT_EQ(l.skin, kSkinTones[xorshift_draw(replay, 6)]);
  EXPECT_EQ(l.hair_colour, kHairColours[xorshift_draw(replay, 10)]);
  EXPECT_EQ(l.hair_style, kWardrobeHairStyles[xorshift_draw(replay, 13)]);
  EXPECT_EQ(l.top_kind, kWardrobeTops[xorshift_draw(replay, 6)]);
  EXPECT_EQ(l.top_colour, kClothingPalette[xorshift_draw(replay, 14)]);
}

}  // namespace
}  // namespace zeppik
