/*
 * Checks the desk screen from its queue of typed lines through its status cards to the painted
 * result, with time passed in as plain seconds so that no test waits. Cards are worked out from a
 * hand-filled DeskFacts: desk_card answers for a single kind or not at all, and desk_card_from
 * turns a running counter into one of seven kinds, moving on when a kind is empty. Odd counters
 * try urgent news first. desk_card_after also takes the last typed text, so the screen does not
 * repeat itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "src/modes/desk.h"
#include "src/modes/desk_scene.h"

namespace zeppik::modes {
namespace {

// Local time of a fixed moment in a fixed zone.
std::tm at(int year, int month, int day, int hour, int minute) {
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  std::tm t{};
  // tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  // Lets mktime work out from the zone whether daylight saving applies on that date.
  t.tm_isdst = -1;
  // Called for its side effect: it fills in the weekday, which the time card prints as "Thursday".
  // The zone set above stays in force for the rest of the process.
  std::mktime(&t);
  return t;
}

TEST(DeskTyping, LinesQueueAt38CharactersASecond) {
  DeskRecord d;
  // At 38 characters a second this takes 2 s and ends at 12, so the line added at 10.5 has to wait
  // its turn.
  type_desk_line(d, std::string(76, 'a'), DeskStyle::character, 10);
  type_desk_line(d, "card", DeskStyle::status, 10.5f);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_FLOAT_EQ(d.lines[0].start, 10);
  EXPECT_FLOAT_EQ(d.lines[1].start, 12.2f);  // 76 / 38 + 0.2 after the line before it
  // Long after, a line starts at once.
  type_desk_line(d, "later", DeskStyle::character, 100);
  EXPECT_FLOAT_EQ(d.lines[2].start, 100);
  // Characters, not bytes.
  EXPECT_EQ(text_chars("caf\xC3\xA9"), 4u);
}

TEST(DeskTyping, KeepsThe30NewestLines) {
  DeskRecord d;
  // All lines arrive at time 0, so the dropped ones had mostly not been typed yet; the limit
  // counts lines whether typed or waiting.
  for (int i = 0; i < 45; ++i) type_desk_line(d, "line " + std::to_string(i), DeskStyle::character, 0);
  ASSERT_EQ(d.lines.size(), 30u);
  // 45 - 30 = 15 lines were dropped from the front, so the oldest one left is number 15.
  EXPECT_EQ(d.lines.front().text, "line 15");
  EXPECT_EQ(d.lines.back().text, "line 44");
}

TEST(DeskPlace, SavedOnADisplayOrTheCornerOfTheCurrentOne) {
  const ScreenRect wide{0, 1440, 0, 25, 900, 870};
  // The corner rule would give 300 - 470 = -170 and 240 - 306 = -66 here, so both are pulled back
  // to the left edge 0 and the top edge 25.
  const ScreenRect narrow{0, 300, 0, 25, 250, 240};  // smaller than the desk both ways
  const struct {
    const char* name;
    std::optional<ScenePoint> saved;
    std::vector<ScreenRect> displays;
    ScreenRect current;
    ScenePoint expect;
  } cases[] = {
      {"nothing saved", std::nullopt, {wide}, wide, {1440 - 470, 870 - 306}},
      {"saved on the display", ScenePoint{100, 200}, {wide}, wide, {100, 200}},
      {"saved off every display", ScenePoint{3000, 200}, {wide}, wide, {1440 - 470, 870 - 306}},
      {"narrow display keeps the left and top edges", std::nullopt, {narrow}, narrow, {0, 25}},
  };
  for (const auto& c : cases) {
    // A saved place off every display is discarded whole, not moved to the nearest edge: {3000,
    // 200} loses its valid 200 as well and becomes {970, 564}.
    const ScenePoint p = desk_place(c.saved, c.displays, c.current);
    EXPECT_FLOAT_EQ(p.x, c.expect.x) << c.name;
    EXPECT_FLOAT_EQ(p.y, c.expect.y) << c.name;
  }
}

TEST(DeskGreeting, ByTheHour) {
  EXPECT_EQ(desk_greeting(5), "Good morning! Coffee's on.");
  EXPECT_EQ(desk_greeting(12), "Afternoon shift. Let's get some work done.");
  EXPECT_EQ(desk_greeting(18), "Working late, huh? Me too.");
  // With no hour known, the afternoon greeting is used.
  EXPECT_EQ(desk_greeting(std::nullopt), "Afternoon shift. Let's get some work done.");
  const DeskRecord d = new_desk({5, 6}, "Hi.", 3);
  ASSERT_EQ(d.lines.size(), 2u);
  EXPECT_EQ(d.lines[0].text, "tromlo os 1.0 - logged in");
  // The desk was opened at 3, so the greeting starts 0.8 s later and the first card is due 4 s
  // after opening.
  EXPECT_FLOAT_EQ(d.lines[1].start, 3.8f);
  EXPECT_FLOAT_EQ(d.next_card, 7);
}

// Thursday 2026-12-17 14:05 in New York.
struct Cards : ::testing::Test {
  std::vector<Todo> todos;
  DeskFacts f;
  void SetUp() override {
    // An arbitrary count of seconds. Events, timers and focus ends are set relative to it, while
    // local holds the clock time of the same moment.
    f.now = 1000;
    f.local = at(2026, 12, 17, 14, 5);
    f.todos = &todos;
  }
  // secs counts from midnight, so 9 * 3600 is 9:00. Without it the to-do has only a date and
  // becomes overdue when that day has passed.
  static Todo todo(std::string title, std::optional<CalendarDate> date = std::nullopt,
                   std::optional<uint32_t> secs = std::nullopt, bool done = false) {
    Todo t;
    t.title = std::move(title);
    t.date = date;
    if (secs) t.time = TimeOfDay{*secs, 0};
    t.done = done;
    return t;
  }
  // Collects the text for n counters in a row, with "-" standing for no card so that positions
  // still line up.
  std::vector<std::string> loop(uint64_t from, int n) {
    std::vector<std::string> out;
    for (uint64_t c = from; c < from + n; ++c) out.push_back(desk_card_from(f, c).value_or("-"));
    return out;
  }
};

TEST_F(Cards, QuietDayCyclesTimeTodosAppAndBattery) {
  // No meeting, focus, timer or computer time is set, so kinds 1, 3 and 6 are empty and their
  // counters take the text of the next kind.
  f.front_app = "Firefox";
  f.battery = BatteryState{80, true};
  const std::vector<std::string> expect{
      "It's 2:05 PM, Thursday Dec 17.",  // 0
      "To-do list: all clear!",          // 1: nothing urgent, nothing at kind 1: on to 2
      "To-do list: all clear!",          // 2
      "You're in Firefox.",              // 3: no focus and no timers: on to 4
      "You're in Firefox.",              // 4
      "Battery 80%, charging",           // 5
      "It's 2:05 PM, Thursday Dec 17.",  // 6: no computer time: on to 7 = 0
  };
  EXPECT_EQ(loop(0, 7), expect);
}

// A to-do past its time today with nothing else to tell: the cards between the urgent ones have nothing to say,
// and the screen, typing one card per counter, never types the same to-do twice in a row.
TEST_F(Cards, TheScreenNeverTypesTheSameCardTwiceInARow) {
  // Due at 9:00 and it is now 14:05, so this one to-do is both overdue and due today.
  todos = {todo("Send the report", CalendarDate{2026, 12, 17}, 9 * 3600)};
  std::vector<std::string> typed{"tromlo os 1.0 - logged in"};
  // Fourteen counters make two full rounds of the seven kinds. A counter without a new text adds
  // nothing, and typed.back() stays the text to avoid.
  for (uint64_t c = 0; c < 14; ++c)
    if (auto text = desk_card_after(f, c, typed.back())) typed.push_back(*text);
  ASSERT_GT(typed.size(), 5u);
  for (std::size_t i = 1; i < typed.size(); ++i) EXPECT_NE(typed[i], typed[i - 1]) << "line " << i;
  // Still the card each counter asks for when it is new.
  EXPECT_EQ(typed[1], "It's 2:05 PM, Thursday Dec 17.");
  // Counter 1 is odd, so the urgent card comes first; counter 2 is even and shows the ordinary
  // to-do card, which words the same to-do differently.
  EXPECT_EQ(typed[2], "Overdue: Send the report");
  EXPECT_EQ(typed[3], "Due today: Send the report");
}

TEST_F(Cards, UrgentCardsComeFirstOnOddCounters) {
  // Starts in 30 s, which is rounded up to 1 minute.
  f.events = {DeskEvent{"Standup", f.now + 30, f.now + 900}};
  EXPECT_EQ(desk_card_from(f, 1), "Meeting in 1 min: Standup");
  // An even counter passes over the meeting, however close, and shows its own kind.
  EXPECT_EQ(desk_card_from(f, 2), "To-do list: all clear!");
  f.events = {DeskEvent{"Review", f.now - 600, f.now + 600}};
  EXPECT_EQ(desk_card_from(f, 3), "In a meeting: Review");
  f.events.clear();
  todos = {todo("File taxes", CalendarDate{2026, 12, 16}), todo("Call Ann", CalendarDate{2026, 12, 17}, 9 * 3600),
           todo("Later", CalendarDate{2026, 12, 17}, 20 * 3600), todo("Done", CalendarDate{2026, 1, 1}, {}, true)};
  // Overdue are the taxes from the day before and the 9:00 call. The 20:00 one is still ahead and
  // the finished one is ignored, which leaves one more besides the first.
  EXPECT_EQ(desk_card_from(f, 5), "Overdue: File taxes (+1 more)");
  // Only today's open to-dos count here, the call and the 20:00 one, so the total is again two.
  EXPECT_EQ(desk_card_from(f, 2), "Due today: Call Ann (+1 more)");
}

TEST_F(Cards, NextMeetingFocusTimersAndComputerTime) {
  f.events = {DeskEvent{"Planning", f.now + 3600, f.now + 5400}};
  // The clock time is the local time moved by the distance to the event: 14:05 plus 3600 s is 3:05
  // PM. desk_card is asked for one kind directly, without urgent cards or moving on.
  EXPECT_EQ(desk_card(f, 1), "Next meeting: Planning at 3:05 PM");
  // Minutes left are rounded up, so 61 s shows as 2.
  f.focus_end = f.now + 61;
  EXPECT_EQ(desk_card(f, 3), "Focusing: 2 min left");
  f.focus_end = f.now - 5;
  // A focus that ended 5 s ago but is not yet cleared still shows 1 minute, never 0 or less.
  EXPECT_EQ(desk_card(f, 3), "Focusing: 1 min left");
  f.focus_end.reset();
  f.timers = {DeskTimer{"tea", f.now + 200, false}, DeskTimer{"", f.now + 1500, true}};
  // Of the two timers the sooner one is shown, and 200 s rounds up to 4 minutes.
  EXPECT_EQ(desk_card(f, 3), "Reminder in 4 min: tea");
  f.timers = {DeskTimer{"", f.now + 1500, true}};
  EXPECT_EQ(desk_card(f, 3), "Work timer: break in 25 min");
  f.computer_seconds_today = 3 * 3600 + 7 * 60 + 30;
  // Time already spent is rounded down, so the extra 30 s vanish, and the minutes are padded to
  // two digits.
  EXPECT_EQ(desk_card(f, 6), "At the computer today: 3h 07m");
  f.battery = BatteryState{41, false};
  EXPECT_EQ(desk_card(f, 5), "Battery 41%");
  todos = {todo("Buy milk"), todo("Water plants")};
  EXPECT_EQ(desk_card(f, 2), "To-do: Buy milk (+1 more)");
}

TEST_F(Cards, NothingToSayAnywhereAddsNoCard) {
  // Kind 0 always speaks, so fourteen tries always find a text.
  EXPECT_TRUE(desk_card_from(f, 1).has_value());
  // Kinds 4, 5 and 6 depend on a front app, a battery and computer time, and none of those is set
  // here.
  EXPECT_FALSE(desk_card(f, 4).has_value());
  EXPECT_FALSE(desk_card(f, 5).has_value());
  EXPECT_FALSE(desk_card(f, 6).has_value());
}

TEST(DeskScene, CloseButtonHitAreaAndWrapping) {
  EXPECT_TRUE(on_close_button({424, 14}));
  // 9 right and 9 down of the first point still hits, while 12 to the right misses, so the area
  // reaches further on the diagonal than a circle of that size would.
  EXPECT_TRUE(on_close_button({433, 23}));
  EXPECT_FALSE(on_close_button({436, 14}));
  // Six units for each character, so a row of 60 holds exactly ten.
  auto width = [](std::string_view s) { return 6.0f * static_cast<float>(text_chars(s)); };
  const auto rows = wrap_screen_line("one two three four", 60, width);
  // "one two three" would need 13 characters, so it breaks after "two"; "three four" is exactly 10
  // and still fits.
  EXPECT_EQ(rows, (std::vector<std::string>{"one two", "three four"}));
  const auto cut = wrap_screen_line(std::string(25, 'x'), 60, width);
  // A word with no space to break at is cut at the row width, giving rows of 10, 10 and 5.
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[0].size(), 10u);
}

TEST(DeskScene, NewestLineShowsWhatHasBeenTyped) {
  DeskRecord d;
  type_desk_line(d, "hello world", DeskStyle::character, 0);
  Painter p;
  DeskSceneView v;
  v.desk = &d;
  // 0.2 s at 38 characters a second is 7.6, and only whole characters are shown: "hello w",
  // followed by the "_" cursor.
  v.now = 0.2f;  // 7 characters typed
  paint_desk_scene(p, v);
  bool found = false;
  // Searches all painted shapes for the exact text, so the test does not depend on the order in
  // which the scene is drawn.
  for (const Shape& s : p.shapes())
    if (s.is<TextShape>() && s.as<TextShape>().text == "hello w_") found = true;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace zeppik::modes
