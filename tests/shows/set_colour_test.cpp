/*
 * Lays out short set texts and compares the coloured runs with expected pieces. The helper pieces
 * reduces each run to its text, role and underline flag, and on the way asserts that the runs tile
 * the text and carry the theme's colours, so a table of cases needs to state only the pieces. The
 * error line and the theme are varied in tests of their own. The theme test compares two layouts
 * directly, because a piece keeps neither offsets nor colours.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/shows/set_colour.h"

namespace zeppik::shows {
namespace {

using R = SetTextRole;

// What the tables compare of a run. The defaulted equality lets whole vectors be compared at once,
// and text is a copy, so a piece doesn't depend on the laid-out string.
struct Piece {
  std::string text;
  R role;
  bool underlined;
  bool operator==(const Piece&) const = default;
};

// googletest finds this through argument-dependent lookup and prints pieces with it when a
// comparison fails. The role shows as its enum number.
std::ostream& operator<<(std::ostream& o, const Piece& p) {
  return o << "{\"" << p.text << "\", " << static_cast<int>(p.role) << (p.underlined ? ", underlined}" : "}");
}

// The runs as (text, role, underlined), after checking that they cover the text exactly and
// that every run's colour is its role's colour.
std::vector<Piece> pieces(std::string_view text, std::optional<std::size_t> error_line = std::nullopt, bool dark = false) {
  const auto styled = layout_set_text(text, error_line, 320.0f, dark);
  EXPECT_EQ(styled.text, text);
  EXPECT_EQ(styled.wrap_width, 320.0f);
  const auto c = set_text_colours(dark);
  std::vector<Piece> out;
  // End of the previous run. Starting at 0 forces the first run to begin at 0, and the check after
  // the loop catches a missing tail: for "a\nb" it goes 0, 1, 2, 3.
  std::size_t at = 0;
  for (const auto& r : styled.runs) {
    EXPECT_EQ(r.begin, at) << "runs must follow each other without gaps";
    EXPECT_LT(r.begin, r.end) << "no empty run";
    at = r.end;
    EXPECT_EQ(r.format.font_size, 13.0f);
    const Rgb want = r.format.role == R::Accent ? c.accent : r.format.role == R::Muted ? c.muted : c.text;
    EXPECT_EQ(r.format.color, want);
    const bool underlined = r.format.underline_width > 0.0f;
    // The width alone decides whether a run counts as underlined; the underline colour is checked
    // only then.
    if (underlined) {
      EXPECT_EQ(r.format.underline_width, 1.5f);
      EXPECT_EQ(r.format.underline_color, c.error);
    }
    // Offsets count bytes, not letters: "café" in UTF-8 is the run 0 to 5.
    out.push_back({std::string(text.substr(r.begin, r.end - r.begin)), r.format.role, underlined});
  }
  EXPECT_EQ(at, text.size());
  return out;
}

TEST(LayoutSetText, PiecesOfEachLine) {
  struct Case {
    std::string text;
    std::vector<Piece> want;
  };
  // The first word of a line is accented, up to a blank or a '#'. Everything from the first '#' is
  // muted, even inside quotes. Leading blanks and each newline are runs of their own, and a '\r'
  // doesn't join its '\n'. No-break and ideographic spaces end the first word too, but stay in the
  // text run that follows.
  const std::vector<Case> cases = {
      {"", {}},
      {"walk right # go left", {{"walk", R::Accent, false}, {" right ", R::Text, false}, {"# go left", R::Muted, false}}},
      {"  say Hello, everyone!\n",
       {{"  ", R::Text, false}, {"say", R::Accent, false}, {" Hello, everyone!", R::Text, false}, {"\n", R::Text, false}}},
      {"# just a note", {{"# just a note", R::Muted, false}}},
      {"a\nb", {{"a", R::Accent, false}, {"\n", R::Text, false}, {"b", R::Accent, false}}},
      {"a\n", {{"a", R::Accent, false}, {"\n", R::Text, false}}},
      {"    ", {{"    ", R::Text, false}}},
      {"   \n", {{"   ", R::Text, false}, {"\n", R::Text, false}}},
      {"say a # b # c", {{"say", R::Accent, false}, {" a ", R::Text, false}, {"# b # c", R::Muted, false}}},
      {"say \"a#b\"", {{"say", R::Accent, false}, {" \"a", R::Text, false}, {"#b\"", R::Muted, false}}},
      {"  # note", {{"  ", R::Text, false}, {"# note", R::Muted, false}}},
      {"\twave", {{"\t", R::Text, false}, {"wave", R::Accent, false}}},
      {"wave\r\n", {{"wave", R::Accent, false}, {"\r", R::Text, false}, {"\n", R::Text, false}}},
      {"wave\u00A0now", {{"wave", R::Accent, false}, {"\u00A0now", R::Text, false}}},
      {"wave\u3000now", {{"wave", R::Accent, false}, {"\u3000now", R::Text, false}}},
      {"café ok", {{"café", R::Accent, false}, {" ok", R::Text, false}}},
      {"wave#x", {{"wave", R::Accent, false}, {"#x", R::Muted, false}}},
      {"\n\n", {{"\n", R::Text, false}, {"\n", R::Text, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces(c.text), c.want) << "text: " << c.text;
}

TEST(LayoutSetText, UnderlinesEveryRunOfTheErrorLineOnly) {
  const std::string text = "show X\n  frob it # oops\nwave\n";
  const std::vector<Piece> want = {
      {"show", R::Accent, false}, {" X", R::Text, false},       {"\n", R::Text, false},
      {"  ", R::Text, true},      {"frob", R::Accent, true},    {" it ", R::Text, true},
      {"# oops", R::Muted, true}, {"\n", R::Text, true},        {"wave", R::Accent, false},
      {"\n", R::Text, false},
  };
  EXPECT_EQ(pieces(text, 2), want);
  // Lines count from 1, so 0 matches none. The final newline opens no fourth line, so 4 is already
  // past the end.
  for (std::size_t none : {std::size_t{0}, std::size_t{4}, std::size_t{99}}) {
    for (const auto& p : pieces(text, none)) EXPECT_FALSE(p.underlined) << none;
  }
  // "a\n" has one line only: line 2 underlines nothing.
  for (const auto& p : pieces("a\n", 2)) EXPECT_FALSE(p.underlined);
}

TEST(LayoutSetText, DarkThemeGivesTheSameRunsInDarkColours) {
  const std::string text = "walk left # there\n";
  const auto light = layout_set_text(text, 1, 100.0f, false);
  const auto dark = layout_set_text(text, 1, 100.0f, true);
  // Must stop the test on a mismatch: the loop below indexes both vectors by the light count.
  ASSERT_EQ(light.runs.size(), dark.runs.size());
  EXPECT_EQ(dark.runs[0].format.color, (Rgb{0x60, 0x80, 0xFA}));
  EXPECT_EQ(light.runs[0].format.color, (Rgb{0x4F, 0x74, 0xF0}));
  EXPECT_EQ(dark.runs[2].format.color, (Rgb{0xAA, 0xB1, 0xBD}));
  EXPECT_EQ(dark.runs[1].format.color, (Rgb{0xEC, 0xEE, 0xF2}));
  EXPECT_EQ(dark.runs[0].format.underline_color, (Rgb{0xF0, 0x6E, 0x6E}));
  EXPECT_EQ(light.runs[0].format.underline_color, (Rgb{0xCE, 0x44, 0x44}));
  EXPECT_EQ(light.runs[1].format.color, (Rgb{0x1F, 0x25, 0x33}));
  EXPECT_EQ(light.runs[2].format.color, (Rgb{0x5C, 0x66, 0x78}));
  for (std::size_t i = 0; i < light.runs.size(); ++i) {
    EXPECT_EQ(light.runs[i].begin, dark.runs[i].begin);
    EXPECT_EQ(light.runs[i].end, dark.runs[i].end);
    EXPECT_EQ(light.runs[i].format.role, dark.runs[i].format.role);
  }
  pieces(text, 1, true);  // the coverage checks hold in the dark theme too
}

}  // namespace
}  // namespace zeppik::shows
