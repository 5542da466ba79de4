// The popup menu's drawing and the Help page's table, search and example chips.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "src/ui/context_menu.h"
#include "src/ui/help_topics.h"
#include "src/ui/home_page.h"
#include "src/ui/settings_page.h"

namespace zeppik::ui {
namespace {

// Four entries that cover the kinds of row the drawing tests need: plain at index 0, a separator
// at 1, ticked at 2 and a danger row at 3. A default-constructed MenuEntry is the separator.
// Several tests rely on these positions and on the total height of 28 * 3 + 9 = 93 points, so
// adding or moving an entry changes their numbers.
std::vector<MenuEntry> sample_menu() {
  std::vector<MenuEntry> m;
  m.push_back({"Open chat", false, 3});
  m.push_back({});
  m.push_back({"Work mode", true, 1});
  MenuEntry quit{"Quit Zeppik", false, 12};
  quit.danger = true;
  m.push_back(quit);
  return m;
}

// Copies out the shapes of one type and keeps the order in which they were painted, so index 0 is
// the first of its kind drawn. The tests lean on that to pick the menu's frame out of the paths.
template <typename S>
std::vector<S> shapes_of(const Painter& p) {
  std::vector<S> out;
  for (const Shape& s : p.shapes())
    if (s.is<S>()) out.push_back(s.as<S>());
  return out;
}

// Matches the whole text and gives the first hit, or null when nothing was drawn with it. The
// pointer goes into the caller's vector, so that vector must outlive any use of the result.
const TextShape* text_named(const std::vector<TextShape>& texts, std::string_view t) {
  for (const auto& s : texts)
    if (s.text == t) return &s;
  return nullptr;
}

TEST(MenuDrawing, RowsStackWithoutSpacingInsideTheMargins) {
  // The last argument is the right edge and not a width: the rows run from x 10 to x 200.
  const auto rects = menu_row_rects(sample_menu(), 10, 10, 200);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[0], (Rect{{10, 10}, {200, 38}}));
  EXPECT_EQ(rects[1], (Rect{{10, 38}, {200, 47}}));  // the separator: 4, the line, 4
  // Three rows of 28 and one separator of 9 below the top at 10 end at 103, which holds only if
  // nothing is put between the rows.
  EXPECT_EQ(rects[3].max.y, 10 + 28 * 3 + 9);
}

TEST(MenuDrawing, ColoursOfEachThemeAndTheHoverOnlyOnSelectableRows) {
  struct Case {
    bool dark;
    Color32 fill, hover, text, danger, check;
  } cases[] = {
      {true, Color32::rgb(0x34, 0x39, 0x42), Color32::rgb(0x27, 0x32, 0x56), Color32::rgb(0xEC, 0xEE, 0xF2),
       Color32::rgb(0xF0, 0x6E, 0x6E), Color32::rgb(0x60, 0x80, 0xFA)},
      {false, Color32::rgb(0xE3, 0xE7, 0xEF), Color32::rgb(0xEA, 0xF0, 0xFF), Color32::rgb(0x1F, 0x25, 0x33),
       Color32::rgb(0xCE, 0x44, 0x44), Color32::rgb(0x4F, 0x74, 0xF0)},
  };
  // The outer height is 113 points: a margin of 10 above and below, which makes the 20, and 93
  // points of entries.
  const Rect outer{{0, 0}, {210, 20 + 28 * 3 + 9}};
  for (const Case& c : cases) {
    Painter p;
    paint_menu(p, sample_menu(), outer, 0, c.dark);
    const auto polys = shapes_of<PathShape>(p);
    ASSERT_FALSE(polys.empty());
    // The frame is the first path painted, so its fill is the menu's background.
    EXPECT_EQ(polys[0].fill, c.fill);
    const auto rects = shapes_of<RectShape>(p);
    // The highlight is the only plain rectangle in the drawing, so counting rectangles counts
    // highlighted rows. The check is an ASSERT because the next lines index the vector.
    ASSERT_EQ(rects.size(), 1u) << "one hovered row";
    EXPECT_EQ(rects[0].fill, c.hover);
    EXPECT_EQ(rects[0].min.x, 12);  // inset 2 from the row
    const auto texts = shapes_of<TextShape>(p);
    ASSERT_TRUE(text_named(texts, "Open chat"));
    EXPECT_EQ(text_named(texts, "Open chat")->color, c.text);
    EXPECT_EQ(text_named(texts, "Open chat")->pos.x, 36);  // 26 from the row's left edge
    EXPECT_EQ(text_named(texts, "Quit Zeppik")->color, c.danger);
    ASSERT_TRUE(text_named(texts, "\u2713"));
    EXPECT_EQ(text_named(texts, "\u2713")->color, c.check);
    // 10 + 28 + 9 + 14 = 61: the top margin, the first row, the separator, then half of the ticked
    // row, since a text's y is the middle of its row.
    EXPECT_EQ(text_named(texts, "\u2713")->pos.y, 10 + 28 + 9 + 14) << "beside the ticked row, centred";

    Painter over_separator;
    // The same menu with the pointer on index 1, the separator. The highlight is the only
    // rectangle the menu ever paints, so none may appear here.
    paint_menu(over_separator, sample_menu(), outer, 1, c.dark);
    EXPECT_TRUE(shapes_of<RectShape>(over_separator).empty()) << "a separator is never highlighted";
  }
}

// A long menu: twenty rows with a separator after every fifth, and one disabled row.
std::vector<MenuEntry> long_menu() {
  // The last group gets no separator, so there are three and not four, and 23 entries in all.
  // Entry indexes drift from the row names: separators sit at 5, 11 and 17, "Row 5" is entry 6 and
  // "Row 19" is entry 22.
  std::vector<MenuEntry> m;
  for (int i = 0; i < 20; ++i) {
    m.push_back({"Row " + std::to_string(i), false, static_cast<std::uint8_t>(i)});
    if (i % 5 == 4 && i != 19) m.push_back({});
  }
  m[1].enabled = false;
  return m;
}

TEST(MenuFit, AMenuTallerThanTheRoomIsCappedAndScrollsInIt) {
  const auto m = long_menu();
  // With no limit given the height is 20 + 560 + 27 = 607 points, the figure the capped sizes
  // below are compared with.
  const float natural = menu_window_size(m).y;
  EXPECT_EQ(natural, 20 + 20 * 28 + 3 * 9);
  EXPECT_EQ(menu_window_size(m, 1000).y, natural) << "room enough: as tall as its rows";
  EXPECT_EQ(menu_window_size(m, 400).y, 400);
  // Never shorter than its arrows and three rows, however little room there is.
  EXPECT_EQ(menu_window_size(m, 50).y, 20 + 2 * kMenuArrowHeight + 3 * 28);
  // Rows shown from a first row, and the first row that keeps a row in view.
  const float rows = 400 - 20 - 2 * kMenuArrowHeight;  // 340 points
  // The end is exclusive: entries 0 to 12 are shown. One more row would need 354 points, and only
  // 340 are there.
  EXPECT_EQ(menu_shown_end(m, 0, rows), 13u);  // rows 0..4, a separator, rows 5..9, a separator, row 10: 326 points
  EXPECT_EQ(menu_first_showing(m, 0, 3, rows), 0u) << "already in view";
  // Entry 20 is "Row 17". Counting heights back from it, entries 8 to 20 take 326 points and
  // entries 7 to 20 take 354, so the first row has to be 8. The two checks below fix that from
  // both sides without naming the number.
  const std::size_t f = menu_first_showing(m, 0, 20, rows);
  EXPECT_GT(menu_shown_end(m, f, rows), 20u) << "row 20 in view from " << f;
  EXPECT_LE(menu_shown_end(m, f - 1, rows), 20u) << "and the least scroll that shows it";
  // When the wanted entry lies above the first one shown, it becomes the first itself.
  EXPECT_EQ(menu_first_showing(m, 10, 2, rows), 2u) << "scrolling back up";
  // From the end backwards, entries 10 to 22 fill 326 points and a further row would not fit, so
  // scrolling can stop at 10 with the last row in view.
  EXPECT_EQ(menu_shown_end(m, menu_last_first(m, rows), rows), m.size()) << "the last first row shows the end";
}

TEST(MenuKeysWalk, UpAndDownSkipSeparatorsAndDisabledRowsAndGoRound) {
  const auto m = long_menu();
  struct Case {
    std::optional<std::size_t> from;
    int step;
    std::optional<std::size_t> to;
  } cases[] = {
      {std::nullopt, 1, 0u},             // Down with nothing picked: the first row
      {std::nullopt, -1, m.size() - 1},  // Up: the last
      {0u, 1, 2u},                       // row 1 is disabled
      {4u, 1, 6u},                       // over the separator at 5
      {m.size() - 1, 1, 0u},             // round from the end
      {0u, -1, m.size() - 1},            // and from the top
      {2u, -1, 0u},
  };
  for (const Case& c : cases) EXPECT_EQ(menu_step(m, c.from, c.step), c.to);
  // A menu with only a separator has nowhere to stop, so the walk must end with no result instead
  // of going round forever.
  EXPECT_EQ(menu_step({MenuEntry{}}, std::nullopt, 1), std::nullopt) << "nothing selectable";
}

TEST(MenuDrawing, AScrolledMenuDrawsOnlyTheRowsThatFitBetweenItsArrows) {
  const auto m = long_menu();
  const Rect outer{{0, 0}, {210, 400}};
  Painter p;
  // The last argument is the first entry to show. Nothing is hovered, so the texts and paths alone
  // tell what was drawn.
  paint_menu(p, m, outer, std::nullopt, false, 3);
  const auto texts = shapes_of<TextShape>(p);
  EXPECT_FALSE(text_named(texts, "Row 2")) << "above the first row shown";
  ASSERT_TRUE(text_named(texts, "Row 3"));
  EXPECT_EQ(text_named(texts, "Row 3")->pos.y, 10 + kMenuArrowHeight + 14) << "just below the up arrow";
  EXPECT_FALSE(text_named(texts, "Row 19")) << "below the last row that fits";
  // A text's y plus 14 is the bottom of its row, which may reach 400 - 10 - 20 = 370 at the
  // lowest. The 0.01 leaves room for float rounding.
  for (const auto& t : texts) EXPECT_LE(t.pos.y + 14, 400 - 10 - kMenuArrowHeight + 0.01f) << t.text;
  // Two arrows (filled triangles) besides the frame.
  EXPECT_EQ(shapes_of<PathShape>(p).size(), 3u);
  // A menu that fits draws no arrows and every row.
  Painter fits;
  // The first row is given as 2 on purpose, although all four entries fit in the 113 points.
  paint_menu(fits, sample_menu(), {{0, 0}, {210, 20 + 28 * 3 + 9}}, std::nullopt, false, 2);
  EXPECT_EQ(shapes_of<PathShape>(fits).size(), 1u);
  EXPECT_TRUE(text_named(shapes_of<TextShape>(fits), "Open chat")) << "a menu that fits ignores a first row";
}

TEST(HelpTable, ThirtyOneTopicsAndTheirGroups) {
  const auto& t = capability_table();
  ASSERT_EQ(t.size(), 31u);
  std::vector<std::size_t> groups[3];
  // The group number is used directly as an index, so it has to stay within 0 to 2. The three
  // lists below hold 6, 16 and 9 topics, which together make the 31.
  for (std::size_t i = 0; i < t.size(); ++i) groups[help_topic_group(t[i])].push_back(i);
  EXPECT_EQ(groups[0], (std::vector<std::size_t>{0, 1, 2, 3, 4, 7}));
  EXPECT_EQ(groups[1], (std::vector<std::size_t>{5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 25}));
  EXPECT_EQ(groups[2], (std::vector<std::size_t>{21, 22, 23, 24, 26, 27, 28, 29, 30}));
  EXPECT_EQ(t[8].title, "Focus");
  // Near misses of an everyday title are not everyday.
  for (const char* title : {"Modes ", "modes", "Mode"}) {
    // The match on the title is exact: a trailing space, a small first letter or a missing last
    // one each drops the topic into group 1.
    CapabilityEntry e{title, "", {}, "", true, true};
    EXPECT_EQ(help_topic_group(e), 1) << title;
  }
  // The search tests compare results by title, which could not tell two topics apart if they
  // shared one.
  std::set<std::string> titles;
  for (const auto& e : t) titles.insert(e.title);
  EXPECT_EQ(titles.size(), t.size()) << "titles are unique";
}

// Turns the found indexes into titles and keeps their order, so comparisons with it check the
// ranking as well as the matches.
std::vector<std::string> found(std::string_view q) {
  std::vector<std::string> out;
  for (std::size_t i : search_help_topics(q)) out.push_back(capability_table()[i].title);
  return out;
}

TEST(HelpTable, TheCharacterTopicSaysHowToQuitWithTheDoubleEsc) {
  // Guards against a renamed topic: without it the loop would check nothing and the test would
  // still pass. The name hides the helper found() here, which is why the search is called directly
  // below.
  bool found = false;
  for (const auto& t : capability_table())
    if (t.title == "Clicking the character") {
      found = true;
      EXPECT_NE(t.description.find("Press Esc twice"), std::string::npos) << t.description;
      // The search finds it by the key's name.
    }
  EXPECT_FALSE(search_help_topics("esc").empty());
  EXPECT_TRUE(found);
}

// Letter case and a trailing space make no difference. "slingshot" and "evening 19:00" find topics
// whose titles lack those words, so the search reads more than the title.
TEST(HelpSearch, WordsAndTheirTopics) {
  struct Case {
    const char* query;
    std::vector<std::string> want;
  } cases[] = {
      {"vault", {"Vault: passwords, kept encrypted", "API calls from tasks", "API calls from the chat"}},
      {"VAULT", {"Vault: passwords, kept encrypted", "API calls from tasks", "API calls from the chat"}},
      {"remind water", {"Reminders and timers", "To-dos"}},
      {"  ", {}},  // blank: every topic (checked below)
      {"zzzz", {}},
      {"slingshot", {"Close and quit apps"}},
      {"Modes ", {"Modes"}},
      {"Reminders and timers", {"Reminders and timers"}},
      {"evening 19:00", {"Reminders and timers"}},
      {"mode companion", {"Modes", "Focus"}},
  };
  for (const Case& c : cases) {
    // The empty list in the table cannot stand for "every topic", so the blank query is checked by
    // its count. The string_view makes this a comparison of the characters and not of two
    // pointers.
    if (std::string_view(c.query) == "  ") {
      EXPECT_EQ(search_help_topics(c.query).size(), 31u);
      continue;
    }
    EXPECT_EQ(found(c.query), c.want) << c.query;
  }
  // Only membership is checked, since so short a piece may turn up inside words of other topics
  // too.
  const auto tim = found("tim");
  EXPECT_NE(std::find(tim.begin(), tim.end(), "Reminders and timers"), tim.end()) << "inside a word";
}

TEST(HelpChips, SentAtOnceOrPutInTheBox) {
  const auto& t = capability_table();
  struct Case {
    std::size_t topic;
    const char* example;
    bool at_once;
  } cases[] = {
      {0, "Work mode", true},
      {9, "Close gedit", false},          // its topic goes to the box first
      {2, "Remind me to drink water", false}, // changes the user's data
      {7, "I drank water", false},
      {3, "Done with buy milk", false},
      {5, "Open my vault", true},
      {5, "Log me into github", false},       // a vault key
      {17, "Call the standup hook", false},   // a web call
      {30, "Tell me a joke", true},
  };
  for (const Case& c : cases) {
    const auto& e = t[c.topic];
    // The topics are named by index, so this first makes sure the example still belongs to the
    // topic at that place. Reordering the table fails here, with a clear message, before the
    // behaviour is judged.
    ASSERT_NE(std::find(e.examples.begin(), e.examples.end(), c.example), e.examples.end()) << c.example;
    EXPECT_EQ(example_sends_at_once(e, c.example), c.at_once) << c.example;
    // The ellipsis on the chip tells the user that a click fills the box and does not send yet, so
    // the label and the sending rule must agree.
    EXPECT_EQ(example_chip_label(e, c.example), std::string(c.example) + (c.at_once ? "" : "\u2026"));
  }
  // Every example with an address or a key goes to the box.
  for (const auto& e : t) {
    // Runs over the whole table, so an example added later is held to the same rule.
    for (const auto& x : e.examples) {
      if (x.find("https://") != std::string::npos || x.find("with key") != std::string::npos) {
        EXPECT_FALSE(example_sends_at_once(e, x)) << x;
      }
    }
  }
}

TEST(SoundAndVoiceRows, Labels) {
  struct SendAfter {
    std::uint8_t seconds;
    const char* label;
  } send_after[] = {{0, "Off"}, {2, "2 seconds"}, {7, "7 seconds"}, {10, "10 seconds"}, {255, "255 seconds"}};
  // Zero reads as "Off" and every other value is shown as stored, up to the 255 a byte can hold.
  // The int() is there because a uint8_t would be printed as a character.
  for (const auto& c : send_after) EXPECT_EQ(send_after_label(c.seconds), c.label) << int(c.seconds);

  // The speed shown is the one spoken: the nearest of 85, 100 and 115.
  struct Speed {
    // The borders lie halfway, at 92.5 and 107.5: 92 is 7 from 85 and 8 from 100, so it goes down,
    // and 93 goes up. Whole numbers never tie, and 0 and 255 settle on the nearest end.
    std::uint8_t stored, spoken;
    const char* label;
  } speeds[] = {{0, 85, "Slower"},   {85, 85, "Slower"},  {90, 85, "Slower"},   {92, 85, "Slower"},
                {93, 100, "Normal"}, {100, 100, "Normal"}, {107, 100, "Normal"}, {108, 115, "Quicker"},
                {115, 115, "Quicker"}, {255, 115, "Quicker"}};
  for (const auto& c : speeds) {
    EXPECT_EQ(spoken_voice_speed(c.stored), c.spoken) << int(c.stored);
    EXPECT_EQ(voice_speed_label(c.stored), c.label) << int(c.stored);
  }

  // Either separator and either letter case will do. A code without a known accent comes back
  // whole, and "en-gb-scotland" is not shortened to the UK.
  struct Accent {
    const char* code;
    const char* accent;
  } accents[] = {{"en_US", "US"}, {"en-us", "US"}, {"en-gb", "UK"},        {"en_AU", "Australia"},
                 {"en_IE", "Ireland"}, {"en_IN", "India"}, {"en_ZA", "South Africa"}, {"en-gb-scotland", "en-gb-scotland"},
                 {"en-029", "en-029"}};
  for (const auto& c : accents) EXPECT_EQ(voice_accent(c.code), c.accent) << c.code;

  const std::vector<VoiceChoice> voices{{"en-gb", "en-gb"}, {"en-us", "en-us"}};
  const auto entries = voice_list_labels(voices, "en-us+f3");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, "Automatic (en-us+f3)");
  // The automatic entry comes before the voices and carries no value, which is how it differs from
  // a voice picked by name.
  EXPECT_FALSE(entries[0].value);
  EXPECT_EQ(entries[1].label, "en-gb - UK");
  EXPECT_EQ(entries[1].value, "en-gb");

  // The prefix counts only with its colon: "personal:" with nothing after it is still a personal
  // voice, while plain "personal" is shown as an ordinary name.
  struct Closed {
    std::optional<std::string> name;
    const char* text;
  } closed[] = {{std::nullopt, "Automatic (en-us)"}, {"personal:abc", "My Personal Voice"}, {"personal", "personal"},
                {"personal:", "My Personal Voice"},   {"en-gb", "en-gb"}};
  for (const auto& c : closed) EXPECT_EQ(voice_closed_text(c.name, "en-us"), c.text);
  EXPECT_TRUE(better_voices_hint_shown(voices));
  EXPECT_FALSE(better_voices_hint_shown({{"mb-en1", "en"}}));
}

TEST(SettingsRows, ThemeChoiceMarksAndStores) {
  // The choices stand in the order Dark, Light, System. The two functions must stay each other's
  // inverse, or picking one choice would store another.
  EXPECT_EQ(theme_choice_index(Appearance::System), 2u);
  EXPECT_EQ(theme_choice_index(Appearance::Light), 1u);
  EXPECT_EQ(theme_choice_index(Appearance::Dark), 0u);
  EXPECT_EQ(theme_choice_index(static_cast<Appearance>(9)), 0u) << "a value outside the three shows Dark";
  EXPECT_EQ(theme_choice_value(0), Appearance::Dark);
  EXPECT_EQ(theme_choice_value(1), Appearance::Light);
  EXPECT_EQ(theme_choice_value(2), Appearance::System);
}

TEST(HomePage, GreetingByTheTimeOfDay) {
  struct Case {
    // Seconds since midnight. The cases sit on both sides of 5:00, 12:00 and 18:00: one second
    // before 5:00 is still evening, and so is midnight.
    std::int64_t s;
    std::optional<std::string> name;
    const char* want;
  } cases[] = {
      {4 * 3600 + 59 * 60 + 59, std::nullopt, "Good evening"},
      {5 * 3600, std::nullopt, "Good morning"},
      {11 * 3600 + 59 * 60 + 59, "Sam", "Good morning, Sam"},
      {12 * 3600, "Sam", "Good afternoon, Sam"},
      {17 * 3600 + 59 * 60 + 59, std::nullopt, "Good afternoon"},
      {18 * 3600, "Sam", "Good evening, Sam"},
      {0, std::string(), "Good evening"},  // an empty name is no name
  };
  for (const Case& c : cases) EXPECT_EQ(home_greeting(c.s, c.name), c.want) << c.s;
}

}  // namespace
}  // namespace zeppik::ui
