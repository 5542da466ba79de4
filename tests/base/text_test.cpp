#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "src/base/text.h"

using namespace zeppik::base;

namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

TEST(DecodeUtf8Lossy, ReplacesEveryInvalidSequence) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"a\xFFz", "a\xEF\xBF\xBDz"},
      {"\xC3", "\xEF\xBF\xBD"},                   // cut short at the end
      {"\xE2\x82z", "\xEF\xBF\xBDz"},             // cut short in the middle
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},   // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xE0\x80\x80", kFFFD + kFFFD + kFFFD},     // overlong three-byte form
      {"\xF0\x80\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // overlong four-byte form
      {"\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},  // past U+10FFFF
      {"\x80\x80", kFFFD + kFFFD},                 // stray continuation bytes
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},            // a real U+FFFD is kept as it is
  };
  for (const auto& c : cases) EXPECT_EQ(decode_utf8_lossy(c.in), c.out) << c.in;
}

TEST(DecodeUtf8Lossy, ALargeTextKeepsCharactersWhole) {
  std::string bytes = "note = ";
  for (int i = 0; i < 1200000; ++i) bytes += "\xC3\xA9";
  std::string expect = bytes + "\xEF\xBF\xBD" + "x";
  bytes += "\xFF" "x";
  EXPECT_EQ(decode_utf8_lossy(bytes), expect);
  EXPECT_EQ(decode_utf8_lossy("ok \xC3\xA9"), "ok \xC3\xA9");
  EXPECT_EQ(decode_utf8_lossy(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8, StrictChecking) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"plain", true},
      {"caf\xC3\xA9 \xC2\xB7 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xC0\x80", false},          // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\xFF", false},
      {"\xEF\xBF\xBD", true},       // U+FFFD itself
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

TEST(Utf8, NextCodePointAdvancesPastEachCharacterOrIllFormedPiece) {
  struct Case {
    std::string in;
    std::vector<char32_t> points;
    std::vector<std::size_t> ends;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}, {1, 3, 6, 10}},
      {"\xE2\x82z", {kReplacementChar, U'z'}, {2, 3}},           // one U+FFFD for the cut-off piece
      {"\xC1\x81", {kReplacementChar, kReplacementChar}, {1, 2}},  // an overlong "A" is no letter
      {"\xED\xBF\xBF", {kReplacementChar, kReplacementChar, kReplacementChar}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> got;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < c.in.size();) {
      got.push_back(next_code_point(c.in, i));
      ends.push_back(i);
    }
    EXPECT_EQ(got, c.points) << c.in;
    EXPECT_EQ(ends, c.ends) << c.in;
  }
}

TEST(Utf8, AppendWritesEveryLengthAndReplacesWhatIsNoCharacter) {
  std::string out;
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) append_utf8(out, c);
  EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  std::string bad;
  append_utf8(bad, 0xD800);
  append_utf8(bad, 0x110000);
  EXPECT_EQ(bad, kFFFD + kFFFD);
  EXPECT_EQ(code_point_count(out), 4u);
  EXPECT_EQ(first_code_points(out, 2), "a\xC3\xA9");
  EXPECT_EQ(first_code_points(out, 9), out);
}

TEST(Utf8, FirstCodePoints) {
  EXPECT_EQ(first_code_points("\xF0\x9F\x98\x80" "abc", 3), "\xF0\x9F\x98\x80" "ab");
  EXPECT_EQ(first_code_points("h\xC3\xA9llo", 2), "h\xC3\xA9");
  EXPECT_EQ(first_code_points("short", 10), "short");
  EXPECT_EQ(first_code_points("abc", 0), "");
  EXPECT_EQ(first_code_points("a\xE2\x82", 5), "a\xE2\x82");  // a cut-off character stays whole
}

TEST(TrimUnicode, RemovesUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trim_unicode("  \t\n pressed \r\n"), "pressed");
  EXPECT_EQ(trim_unicode("\xC2\xA0\xE3\x80\x80word\xE2\x80\xA8"), "word");  // no-break space, ideographic space
  EXPECT_EQ(trim_unicode("in side"), "in side");
  EXPECT_EQ(trim_unicode(" \n "), "");
  EXPECT_EQ(trim_unicode("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");  // zero-width space is not white space
}

TEST(TrimUnicode, KeepsInnerSpaceAndStopsAtIllFormedBytes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\xC2\x85" "a b\xE2\x80\xAF", "a b"},      // next line, narrow no-break space
      {"\xE1\x9A\x80x\xE2\x81\x9F", "x"},          // ogham space mark, medium mathematical space
      {" \xC2\xA0", ""},
      {"\xC0\xA0x", "\xC0\xA0x"},                  // an overlong blank is not white space
      {" \xFF ", "\xFF"},
      {" \xC2", "\xC2"},                           // a cut-off character at the end stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trim_unicode(c.in), c.out) << c.in;
}

TEST(TrimAscii, RemovesOnlyTheSixAsciiSpaces) {
  EXPECT_EQ(trim_ascii(" \t\n\v\f\r 42 \r\n"), "42");
  EXPECT_EQ(trim_ascii("\xC2\xA0" "42\xE3\x80\x80"), "\xC2\xA0" "42\xE3\x80\x80");
  EXPECT_EQ(trim_ascii("   "), "");
}

TEST(WhiteSpace, LengthAtTellsTheBytesOfOneWhiteSpaceCharacter) {
  const std::string s = "a \xC2\xA0\xE3\x80\x80\xC0\xA0";
  EXPECT_EQ(white_space_length_at(s, 0), 0u);
  EXPECT_EQ(white_space_length_at(s, 1), 1u);
  EXPECT_EQ(white_space_length_at(s, 2), 2u);
  EXPECT_EQ(white_space_length_at(s, 4), 3u);
  EXPECT_EQ(white_space_length_at(s, 7), 0u);  // overlong blank
  EXPECT_EQ(white_space_length_at(s, 99), 0u);
  EXPECT_TRUE(is_white_space(0x3000));
  EXPECT_FALSE(is_white_space(0x200B));
  EXPECT_FALSE(is_white_space(0x110000));
}

TEST(TextCase, LowerFoldAndAscii) {
  EXPECT_EQ(to_lower("ÉCOLE Straße"), "école straße");
  EXPECT_EQ(to_lower("ISTANBUL"), "istanbul");  // root locale: no dotless i
  EXPECT_EQ(fold_case("Straße"), "strasse");
  EXPECT_EQ(fold_case("ΣΊΣΥΦΟΣ"), fold_case("σίσυφοσ"));
  EXPECT_EQ(ascii_lower("ÉCOLE"), "\xC3\x89" "cole");
  EXPECT_EQ(to_lower("a\xFF" "B"), "a\xEF\xBF\xBD" "b");
}

TEST(SplitWhiteSpace, PiecesBetweenRuns) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(split_white_space("  one\xC2\xA0two \xE3\x80\x80three\n"), (V{"one", "two", "three"}));
  EXPECT_EQ(split_white_space(""), V{});
  EXPECT_EQ(split_white_space(" \t "), V{});
  EXPECT_EQ(split_white_space("caf\xC3\xA9\xFF x"), (V{"caf\xC3\xA9\xFF", "x"}));
}

// A window is named by its app's name where that has anything to read, else "that window".
TEST(WindowNames, AnAppWithoutAReadableNameIsThatWindow) {
  struct Case {
    std::string app, name, of;
  } cases[] = {
      {"Firefox", "Firefox", "Firefox's window"},
      {"  gedit \n", "gedit", "gedit's window"},
      {"caf\xC3\xA9", "caf\xC3\xA9", "caf\xC3\xA9's window"},
      {"\xE7\x94\xBB", "\xE7\x94\xBB", "\xE7\x94\xBB's window"},  // a CJK letter
      {"", "that window", "that window"},
      {" \t ", "that window", "that window"},
      {"\x01\x02", "that window", "that window"},                  // control characters
      {"\xE2\x80\x8B\xE2\x80\x8E", "that window", "that window"},  // zero-width space, direction mark
      {"\xEE\x80\x80", "that window", "that window"},              // a private-use point
      {"\xFF\xFEab", "that window", "that window"},                 // broken bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app);
    EXPECT_EQ(window_name(c.app), c.name);
    EXPECT_EQ(window_of(c.app), c.of);
    EXPECT_EQ(window_name_first(c.app), c.name == "that window" ? "That window" : c.name);
    EXPECT_EQ(is_readable_name(c.app), c.name != "that window");
  }
}

TEST(WindowNames, LinePatternsTakeTheNameOrThatWindow) {
  struct Case {
    std::string pattern, app, line;
  } cases[] = {
      {"Over to {}!", "Firefox", "Over to Firefox!"},
      {"Over to {}!", "", "Over to that window!"},
      {"King of the {} window!", "gedit", "King of the gedit window!"},
      {"King of the {} window!", " ", "King of that window!"},
      {"{}'s gone! Bailing out!", "\x01", "That window's gone! Bailing out!"},
      {"{}'s gone! Bailing out!", "xterm", "xterm's gone! Bailing out!"},
      {"{}'s window is maximized.", "", "That window is maximized."},
      {"{}'s window is maximized.", "gedit", "gedit's window is maximized."},
      {"Ooh, a new {} window! Hop!", "", "Ooh, that new window! Hop!"},
      {"Ooh, a new {} window! Hop!", "Files", "Ooh, a new Files window! Hop!"},
      {"No name here.", "", "No name here."},
  };
  for (const Case& c : cases) EXPECT_EQ(with_window_name(c.pattern, c.app), c.line) << c.pattern << " / " << c.app;
}

// Lines break at blanks; a word wider than the line breaks at the width between characters; line breaks stay.
TEST(WrapLines, BreaksAtBlanksAndLongWordsAtTheWidth) {
  using V = std::vector<std::string_view>;
  const TextWidth ten = [](std::string_view s) { return 10.0f * static_cast<float>(code_point_count(s)); };
  struct Case {
    const char* name;
    std::string text;
    float wrap;
    V lines;
  } cases[] = {
      {"fits", "one two", 200, {"one two"}},
      {"at a blank", "aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
      {"a long word alone", "abcdefghij", 45, {"abcd", "efgh", "ij"}},
      {"a long word after a short one", "ab cdefghij", 45, {"ab", "cdef", "ghij"}},
      {"a short word after a long one", "abcdef gh", 55, {"abcde", "f gh"}},
      {"line breaks kept", "one\n\ntwo", 200, {"one", "", "two"}},
      {"empty", "", 100, {""}},
      {"never inside a character", "\xC3\xA9\xC3\xA9\xC3\xA9", 25, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"narrower than one character", "abc", 5, {"a", "b", "c"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_lines(c.text, c.wrap, ten), c.lines) << c.name;
}

// A word of a million characters wraps at the width with each byte measured a bounded number of times.
TEST(WrapLines, LinearInAMillionCharacterWord) {
  std::size_t measured = 0;
  const TextWidth ten = [&](std::string_view s) {
    measured += s.size();
    return 10.0f * static_cast<float>(s.size());
  };
  const std::string word(1'000'000, 'x');
  for (const std::string& text : {word, "hello " + word + " there", word + "\n" + word}) {
    measured = 0;
    const auto lines = wrap_lines(text, 200, ten);
    EXPECT_LE(measured, 3 * text.size() + 16);
    std::size_t joined = 0;
    for (std::string_view l : lines) {
      EXPECT_LE(l.size(), 20u);
      joined += l.size();
    }
    EXPECT_GE(joined + lines.size(), text.size());
  }
}

// Outside text is cut to a sane length at a character boundary, marked with an ellipsis.
TEST(ShownText, CutAtACharacterBoundary) {
  EXPECT_EQ(shown_text("short"), "short");
  EXPECT_EQ(shown_text("abcdef", 3), "abc\u2026");
  EXPECT_EQ(shown_text("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9\u2026");
  const std::string huge(1'000'000, 'y');
  EXPECT_EQ(code_point_count(shown_text(huge)), kShownTextLimit + 1);
}

}  // namespace
