/*
 * Pins down how a line of speech gets its tone and the volume, pitch and rate it is spoken with.
 * The words of the line, weighed against a base tone, choose the tone; the line is then split into
 * an optional short lead-in and a main piece, each with its own values. Shouting and long lines
 * adjust those values afterwards, so the expected numbers in the later tests build on the tables
 * checked first.
 */
#include <gtest/gtest.h>

#include "src/sound/tone.h"

namespace zeppik::sound {
namespace {

TEST(Tone, LeadInTableFollowsFromTheMainTable) {
  struct Row {
    uint8_t tone;
    float volume, pitch, rate;
  } rows[] = {{0, 0.95f, 1.08f, 0.54f},  {1, 1.0f, 1.2096f, 0.56f}, {2, 1.0f, 1.3176f, 0.6f},
              {3, 1.0f, 1.3824f, 0.59f}, {4, 1.0f, 1.4364f, 0.64f}, {5, 0.8f, 0.9288f, 0.46f},
              {6, 1.0f, 0.9504f, 0.57f}, {7, 0.65f, 0.8856f, 0.42f}, {8, 0.5f, 1.026f, 0.5f},
              {9, 1.0f, 1.188f, 0.54f}};
  // Compared with the main piece, a lead-in has its pitch multiplied by 1.08 and its rate raised
  // by 0.04. Row 3 shows it: the main values 1.28 and 0.55 become 1.3824 and 0.59.
  for (const Row& r : rows) {
    ToneValues v = lead_in_tone(r.tone);
    EXPECT_FLOAT_EQ(v.volume, r.volume) << int(r.tone);
    EXPECT_FLOAT_EQ(v.pitch, r.pitch) << int(r.tone);
    EXPECT_FLOAT_EQ(v.rate, r.rate) << int(r.tone);
  }
}

TEST(Tone, ExpressionTableHasThirteenEntries) {
  const uint8_t want[13] = {0, 0, 1, 5, 1, 1, 3, 0, 4, 5, 6, 2, 7};
  for (uint8_t e = 0; e < 13; ++e) EXPECT_EQ(expression_tone(e), want[e]) << int(e);
  // Numbers past the table fall back to tone 0 instead of reading beyond it.
  EXPECT_EQ(expression_tone(13), 0);
  EXPECT_EQ(expression_tone(255), 0);
}

TEST(Tone, ToneOfLine) {
  // The base is the tone the line starts from, and it can outweigh the words: "yay" leaves a
  // sleepy base alone but turns a grumpy one cheerful, while a closing "!" warms only the plain
  // base and not the grumpy one.
  struct Case {
    const char* text;
    uint8_t base, want;
  } cases[] = {
      {"Whoa! That was close.", 0, tone_surprised},
      {"Good morning! Ready for a great day?", 0, tone_warm},
      {"That's funny", 0, tone_plain},           // "fun" matches whole tokens only
      {"That was fun", 0, tone_warm},
      {"oh nothing", 0, tone_scared},            // "oh no" is a substring phrase
      {"OH NO!", 2, tone_scared},                // lower-cased first
      {"thanks", tone_sad, tone_sad},            // a warm word keeps a sad face sad
      {"whoa, thanks", tone_sad, tone_surprised},
      {"yay", tone_sleepy, tone_sleepy},
      {"yay", tone_grumpy, tone_cheerful},
      {"Ready!", 0, tone_warm},                  // a plain line ending in "!" warms up
      {"Ready!  ", 0, tone_warm},
      {"Ready!", tone_grumpy, tone_grumpy},
      {"Ready.", 0, tone_plain},
      {"ta-da, here it is", 0, tone_showman},
      {"Psst, over here", 0, tone_whisper},
      {"zzz", 0, tone_sleepy},
      {"ÉEK", 0, tone_plain},                    // no phrase, no exclamation
      {"Eek, a SPIDER", 0, tone_scared},
      {"nobody's looking", 0, tone_whisper},
      {"huh-uh", 0, tone_plain},                 // a token is "huh-uh", not "huh"
  };
  for (const Case& c : cases) EXPECT_EQ(tone_of_line(c.text, c.base), c.want) << c.text;
}

TEST(Tone, IsShouting) {
  struct Case {
    const char* text;
    bool want;
  } cases[] = {{"STOP IT NOW", true},  {"I said STOP IT NOW", true}, {"Stop that NOW", false},
               {"OK!", false},         {"ÉCOUTE MOI", true},          {"", false},
               {"1234 !!!", false},    {"ABCd", true},                {"ABcd", false}};
  for (const Case& c : cases) EXPECT_EQ(is_shouting(c.text), c.want) << c.text;
}

TEST(Tone, PiecesSplitAShortLeadIn) {
  // The tone comes from the whole line. "That was close." has no surprised word of its own, yet it
  // is spoken with the surprised pitch 1.28.
  auto p = tone_pieces("Whoa! That was close.", 0);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].text, "Whoa!");
  EXPECT_FLOAT_EQ(p[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(p[0].pitch, 1.3824f);
  EXPECT_FLOAT_EQ(p[0].rate, 0.59f);
  EXPECT_EQ(p[1].text, "That was close.");
  EXPECT_FLOAT_EQ(p[1].volume, 1.0f);
  EXPECT_FLOAT_EQ(p[1].pitch, 1.28f);
  EXPECT_FLOAT_EQ(p[1].rate, 0.55f);
}

TEST(Tone, PieceCounts) {
  struct Case {
    const char* line;
    std::size_t pieces;
    const char* lead;
  } cases[] = {
      {"Good morning! Ready for a great day?", 2, "Good morning!"},
      {"Hello there, friend", 2, "Hello there,"},
      {"Hello there my friend, hi", 1, nullptr},  // the first mark lies at byte 20
      {"Okay.", 1, nullptr},                       // nothing after the mark
      {"One, two three four five", 2, "One,"},
      {"One two three, four", 1, nullptr},         // a lead of three words
      {"  Hi!   there  ", 2, "Hi!"},
      {"", 0, nullptr},
      {"   \t ", 0, nullptr},
  };
  for (const Case& c : cases) {
    auto p = tone_pieces(c.line, 0);
    // This has to stop the test on a mismatch, because p[0] is read next and would not exist for
    // an empty result.
    ASSERT_EQ(p.size(), c.pieces) << c.line;
    if (c.lead) {
      EXPECT_EQ(p[0].text, c.lead) << c.line;
    }
  }
}

TEST(Tone, ShoutingAndLongLines) {
  auto shout = tone_pieces("STOP IT NOW", 0);  // grumpy: "stop it"
  ASSERT_EQ(shout.size(), 1u);
  // The grumpy main rate 0.53 gains 0.03 for shouting, and the pitch 0.88 is raised by 5 percent.
  EXPECT_FLOAT_EQ(shout[0].rate, 0.56f);
  EXPECT_FLOAT_EQ(shout[0].pitch, 0.88f * 1.05f);
  EXPECT_FLOAT_EQ(shout[0].volume, 1.0f);

  const char* long_line = "yay we are going to the park and then we will have some ice cream";  // 15 words
  auto cheer = tone_pieces(long_line, 0);
  ASSERT_EQ(cheer.size(), 1u);
  // The cheerful rate would be 0.56; a line this long is held down to 0.47.
  EXPECT_FLOAT_EQ(cheer[0].rate, 0.47f);
  auto sad = tone_pieces("we are going to the park and then we will have some ice cream", tone_sad);
  // The sad rate 0.42 already lies below 0.47 and stays, so the cap only slows a line down.
  EXPECT_FLOAT_EQ(sad[0].rate, 0.42f);

  // The cap applies to the main piece only.
  auto two = tone_pieces("Yay, we are going to the park and then we will have some ice cream", 0);
  ASSERT_EQ(two.size(), 2u);
  // The lead-in keeps its full 0.56 + 0.04 although the main piece after it is capped.
  EXPECT_FLOAT_EQ(two[0].rate, 0.6f);
  EXPECT_FLOAT_EQ(two[1].rate, 0.47f);

  // Shouting is judged for the lead-in by itself: the whole line has just 4 capitals among 12
  // letters, but "NOOO" is all capitals.
  auto loud_lead = tone_pieces("NOOO, not again", 0);
  ASSERT_EQ(loud_lead.size(), 2u);
  EXPECT_FLOAT_EQ(loud_lead[0].volume, 1.0f);
  EXPECT_FLOAT_EQ(loud_lead[0].rate, 0.6f);  // grumpy lead-in 0.57 + 0.03
}

}  // namespace
}  // namespace zeppik::sound
