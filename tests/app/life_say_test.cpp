// The say family: bubble durations, casual lines, the talking timers, quiet times and the transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <string>
#include <vector>

#include "fake_host.h"
#include "fakes/fake_platform.h"
#include "src/app/bubble.h"
#include "src/app/bubble_ops.h"
#include "src/app/app_state.h"
#include "src/app/chat_side.h"
#include "src/app/say.h"
#include "src/app/signboard_ops.h"
#include "src/life/life.h"

namespace zeppik {
namespace {

struct Said : ::testing::Test {
  std::shared_ptr<fakes::FakePlatform> platform = std::make_shared<fakes::FakePlatform>();
  AppState app;
  Said() {
    app.platform = platform;
    app.life.m.clock = 100;
  }
  // The lines handed to the platform's speech, in order.
  std::vector<std::string> spoken() const { return platform->spoken_texts(); }
  void forget_spoken() {
    std::lock_guard<std::mutex> lock(platform->m);
    platform->spoken.clear();
  }
};

TEST_F(Said, BubbleDurationsCountBytes) {
  struct Case {
    const char* text;
    bool casual;
    float seconds;
  };
  const Case cases[] = {
      {"0123456789", false, 3.1f},
      {"0123456789", true, 2.5f},
      {"h\xC3\xA9llo", false, 2.86f},  // five letters, six bytes
      {"", false, 2.5f},
  };
  for (const auto& c : cases) {
    if (c.casual)
      say_casually(app, c.text);
    else
      say_line_str(app, c.text);
    EXPECT_EQ(app.say.bubble_line, c.text);
    EXPECT_NEAR(app.say.bubble_until - app.life.m.clock, c.seconds, 1e-4) << c.text;
  }
}

TEST_F(Said, LinesGoToSpeechBubbleAndTranscriptCasualOnesStayOut) {
  const std::size_t before = transcript(app).size();
  say_line_str(app, "Hello there.");
  say_casually(app, "Passing by.");
  say_line_unlogged(app, "Vault line.");
  EXPECT_EQ(spoken(), (std::vector<std::string>{"Hello there.", "Passing by.", "Vault line."}));
  ASSERT_EQ(transcript(app).size(), before + 1);
  EXPECT_EQ(transcript(app).back().text, "Hello there.");
  EXPECT_EQ(transcript(app).back().who, 0);
  EXPECT_EQ(app.say.bubble_line, "Vault line.") << "a newer line replaces the bubble at once";
}

TEST_F(Said, TheTranscriptKeepsItsLast300Lines) {
  for (int i = 0; i < 310; ++i) say_line(app, "line " + std::to_string(i));
  ASSERT_EQ(transcript(app).size(), kTranscriptLines);
  EXPECT_EQ(transcript(app).front().text, "line 10");
  EXPECT_EQ(transcript(app).back().text, "line 309");
}

TEST_F(Said, SaidLinesAreTheChatWindowsLinesAndItsCardsFollowTheTrim) {
  chat::ChatState& chat = app.chat_side->engine.chat;
  chat::add_kept_card(chat, "Saved to-do", 4, "stretch", std::nullopt);  // before any line
  say_line(app, "first");
  for (int i = 0; i < 5; ++i) say_line(app, "line " + std::to_string(i));
  chat::add_kept_card(chat, "Saved note", 4, "milk", std::nullopt);  // after "line 4"
  ASSERT_EQ(&transcript(app), &chat.transcript) << "one transcript";
  for (int i = 5; i < 300; ++i) say_line(app, "line " + std::to_string(i));
  // 301 lines were said: the first went out, and the card drawn before it with it.
  ASSERT_EQ(chat.transcript.size(), kTranscriptLines);
  EXPECT_EQ(chat.transcript.front().text, "line 0");
  ASSERT_EQ(chat.cards.size(), 1u);
  EXPECT_EQ(chat.cards[0].title, "Saved note");
  ASSERT_EQ(chat.cards[0].line_index, 5u);
  EXPECT_EQ(chat.transcript[chat.cards[0].line_index - 1].text, "line 4") << "still drawn after the same line";
}

TEST_F(Said, TalkingTimersMoveOnlyWhileTalking) {
  app.say.next_quirk_time = 50;
  say_line_str(app, "Not in a conversation.");
  EXPECT_EQ(app.say.talking_until, 0);
  EXPECT_EQ(app.say.next_quirk_time, 50);

  app.say.talking_until = 101;
  say_line_str(app, "0123456789");  // 3.1 s
  EXPECT_FLOAT_EQ(app.say.talking_until, 103.1f);
  EXPECT_FLOAT_EQ(app.say.next_quirk_time, 109.1f);
  say_casually(app, "A remark that is rather long.");
  EXPECT_FLOAT_EQ(app.say.talking_until, 103.1f) << "casual lines leave the timers alone";
}

TEST_F(Said, QuietTimesSilenceRemarksButNotLines) {
  app.tasks.calendar_meeting = true;
  say_casually(app, "Psst.");
  EXPECT_FALSE(app.say.bubble_line);
  EXPECT_TRUE(spoken().empty());
  say_line_str(app, "Your meeting.");
  EXPECT_EQ(app.say.bubble_line, "Your meeting.");
  EXPECT_EQ(transcript(app).back().text, "Your meeting.");
  app.tasks.calendar_meeting = false;

  app.block.mode = AppMode::Work;
  app.say.bubble_line.reset();
  forget_spoken();
  say_casually(app, "Psst.");
  EXPECT_FALSE(app.say.bubble_line) << "Work mode away from the desk shows nothing";
  EXPECT_TRUE(spoken().empty());
}

TEST_F(Said, OutsideTextReachesSpeechUnchanged) {
  // Names of other programs and files are data: a leading dash or quotes are spoken as they are.
  const std::string line = "--voice=evil \"$(rm -rf ~)\" is on top";
  say_line_str(app, line);
  ASSERT_EQ(spoken().size(), 1u);
  EXPECT_EQ(spoken()[0], line);
}

TEST_F(Said, TheBubbleShowsTheLineUntilItsEndAndThinkingDotsWhileAReplyWaits) {
  say_line_str(app, "Hi!");
  EXPECT_EQ(bubble_text(app), "Hi!");
  app.chat_side->engine.chat.pending_reply = chat::PendingReply{.text = "Sure.", .due = 101.0f};
  app.life.m.clock = 100.0f;
  EXPECT_EQ(bubble_text(app), ".") << "the dots replace the line";
  app.life.m.clock = 100.34f;
  EXPECT_EQ(bubble_text(app), "..");
  app.life.m.clock = 100.67f;
  EXPECT_EQ(bubble_text(app), "...");
  app.chat_side->engine.chat.pending_reply.reset();
  app.life.m.clock = app.say.bubble_until;
  EXPECT_FALSE(bubble_text(app)) << "hidden the frame its end time comes";
}

TEST(BubbleLayout, SizeAndPlace) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  struct Case {
    Vec2 text;
    bool button;
    Vec2 character;
    float width, height, x;
  };
  const Case cases[] = {
      {{8, 17}, false, {600, 690}, 50, 47, 675 - 25},            // a one-letter line is still 50 wide
      {{8, 17}, true, {600, 690}, 210, 77, 675 - 105},           // with the button 210
      {{180, 34}, false, {-70, 690}, 200, 64, 0},                // at the left edge it starts at the edge
      {{180, 34}, false, {1400, 690}, 200, 64, 1440 - 200},      // and at the right edge it ends there
  };
  for (const auto& c : cases) {
    BubbleLayout b = layout_bubble(c.text, c.button, c.character, d, 1.0f);
    EXPECT_FLOAT_EQ(b.size.x, c.width);
    EXPECT_FLOAT_EQ(b.size.y, c.height);
    EXPECT_FLOAT_EQ(b.position.x, c.x);
    EXPECT_FLOAT_EQ(b.position.y, c.character.y + 165 - 139 - c.height) << "its bottom sits on the head";
    EXPECT_FLOAT_EQ(b.tail, c.character.x + 75 - b.position.x);
  }
  BubbleLayout high = layout_bubble({100, 17}, false, {600, -40}, d, 1.0f);
  EXPECT_LT(high.position.y, d.top) << "not moved down onto the display";

  // The tail stays at least 15 points inside the bubble.
  BubbleLayout edge = layout_bubble({180, 17}, false, {-70, 690}, d, 1.0f);
  Painter p;
  paint_bubble(p, edge);
  bool found = false;
  for (const auto& s : p.shapes()) {
    if (!s.is<PathShape>() || !s.as<PathShape>().closed) continue;
    EXPECT_FLOAT_EQ(s.as<PathShape>().points[2].x, 15);
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(BubbleLayout, WrapsAtTheWidthAndCutsLongWords) {
  auto width = [](std::string_view s) { return 10.0f * static_cast<float>(s.size()); };
  EXPECT_EQ(wrap_text("aaa bbb ccc", 75, width), (std::vector<std::string>{"aaa bbb", "ccc"}));
  EXPECT_EQ(wrap_text("abcdefghij", 45, width), (std::vector<std::string>{"abcd", "efgh", "ij"}));
  EXPECT_EQ(wrap_text("one\ntwo", 200, width), (std::vector<std::string>{"one", "two"}));
}


// A host that counts the words it measures.
struct MeasuringHost : testing::FakeHost {
  int measured = 0;
  Vec2 text_size(std::string_view text, float size) override {
    ++measured;
    return FakeHost::text_size(text, size);
  }
};

// The bubble's words are wrapped and measured once while they stay the same, wherever the character walks with
// them; new words are measured anew, and so are the same words once the bubble went.
TEST_F(Said, TheBubblesWordsAreMeasuredOnceWhileTheyStayTheSame) {
  MeasuringHost host;
  app.life.m.x = 400;
  app.life.m.y = 500;
  say_line_str(app, "A line long enough to be wrapped onto more than one line of the bubble");
  speech_bubble_window(app, host);
  const int first = host.measured;
  ASSERT_GT(first, 1);
  const std::vector<std::string> lines = app.say.bubble_lines;
  for (int pass = 1; pass <= 5; ++pass) {
    app.life.m.x = 400 + 3.7f * pass;  // walking
    speech_bubble_window(app, host);
  }
  EXPECT_LE(host.measured - first, 5) << "no more than the line's height, once a pass";
  EXPECT_EQ(app.say.bubble_lines, lines);
  EXPECT_EQ(host.windows_shown.size(), 6u);  // without a shell every pass shows the window
  const int before_new = host.measured;
  say_line_str(app, "Now other words");
  speech_bubble_window(app, host);
  EXPECT_GT(host.measured - before_new, 1);
  EXPECT_EQ(app.say.bubble_lines, (std::vector<std::string>{"Now other words"}));
}

struct PlacingHost : testing::FakeHost {
  std::optional<Rect> bubble;
  void show_window(ViewportId id, const ViewportSettings& decl, const std::function<void(Painter&)>& paint) override {
    FakeHost::show_window(id, decl, paint);
    if (decl.title == "Zeppik says" && decl.position && decl.inner_size)
      bubble = Rect{decl.position->x, decl.position->y, decl.position->x + decl.inner_size->x,
                    decl.position->y + decl.inner_size->y};
  }
};

// Holding up a reminder sign, the character says its line beside its head, clear of the board it holds over its
// head: the see-through rest of the sign's window, which reaches 200 points to either side and 80 below the
// window's top, does not push the bubble off.
TEST_F(Said, TheLineSaidWhileHoldingASignStaysBesideTheHead) {
  const ScreenRect d{0, 1440, 0, 25, 900, 870};
  app.life_pass.displays = {d};
  app.life_pass.life_in.screens = {d};
  for (float x : {100.0f, 600.0f, 1250.0f}) {
    app.life.m.x = x;
    app.life.m.y = 700;
    app.life.m.state = life::st::activity;
    app.life.m.kind = life::signboard;
    app.tasks.held_sign_text = "Time to stretch!";
    for (float t : {1.5f, 5.0f, 9.0f}) {
      app.life.m.timer = t;
      say_line_str(app, "Good game! Let's play again sometime.");
      PlacingHost host;
      speech_bubble_window(app, host);
      ASSERT_TRUE(host.bubble) << x;
      const Rect b = *host.bubble;
      const auto board = signboard_frame(app);
      ASSERT_TRUE(board) << x;
      // The board with its glow reaches down to the head at most, and is narrower than its window.
      EXPECT_LT(board->bottom, app.life.m.y + 60) << x << " at " << t;
      EXPECT_LT(board->right - board->left, 400) << x << " at " << t;
      EXPECT_FALSE(b.left < board->right && board->left < b.right && b.top < board->bottom && board->top < b.bottom)
          << x << " at " << t << ": the bubble lies under the board";
      const float fx = x + 75, fy = 700 + 46;
      const float dx = std::max({b.left - fx, 0.0f, fx - b.right}), dy = std::max({b.top - fy, 0.0f, fy - b.bottom});
      EXPECT_LE(std::hypot(dx, dy), 40.0f) << x << " at " << t << ": the bubble at " << b.left << ", " << b.top;
      EXPECT_GE(b.left, d.left);
      EXPECT_LE(b.right, d.right);
    }
  }
}

// The app window lies above the bubble: a bubble it would hide goes beside it (the nearer side that is on the
// display), else above or below it; one it does not hide, or one with nowhere to go, stays.
TEST(BubbleLayout, ClearOfTheAppWindow) {
  const ScreenRect d{0, 1440, 0, 25, 900, 860};
  const Vec2 size{200, 64};
  struct Case {
    const char* name;
    Vec2 wanted;
    std::optional<Rect> app;
    Vec2 placed;
  };
  const Case cases[] = {
      {"no app window", {600, 500}, std::nullopt, {600, 500}},
      {"beside it, not hidden", {600, 500}, Rect{820, 100, 1320, 692}, {600, 500}},
      {"under its left part: to its left", {800, 500}, Rect{820, 100, 1320, 692}, {614, 500}},
      {"under its right part: to its right", {800, 500}, Rect{400, 100, 900, 692}, {906, 500}},
      {"no room on the nearer side: below it", {1200, 500}, Rect{820, 100, 1320, 692}, {1200, 698}},
      {"no room beside it: below it", {100, 300}, Rect{0, 25, 1440, 600}, {100, 606}},
      {"it fills the display: stays", {100, 300}, Rect{0, 0, 1440, 900}, {100, 300}},
  };
  for (const Case& c : cases) {
    const Vec2 p = clear_of_app_window(c.wanted, size, c.app, d);
    EXPECT_EQ(p, c.placed) << c.name;
  }
  // Below the app window would lie over the character's own figure: beside the app window instead.
  const Rect figure{864, 750, 954, 900};
  EXPECT_EQ(clear_of_app_window({800, 658}, size, Rect{470, 157, 978, 749}, d, figure), (Vec2{984, 658}));
}

// A held-up reminder sign stacks above the bubble as the app window does: the bubble goes off both, and a place
// beside one that the other hides is not taken.
TEST(BubbleLayout, ClearOfEveryWindowAbove) {
  const ScreenRect d{0, 1440, 0, 25, 900, 740};
  const Vec2 size{200, 64};
  const Rect sign{500, 400, 900, 680}, app{550, 100, 1000, 390};
  // Above the sign lies under the app window and below it there is no room on the display; left of the sign is
  // the nearest place off both.
  EXPECT_EQ(clear_of_windows({600, 420}, size, {sign, app}, d), (Vec2{294, 420}));
  EXPECT_EQ(clear_of_windows({600, 420}, size, {app, sign}, d), (Vec2{294, 420})) << "whichever comes first";
  // Only the sign: straight above it.
  EXPECT_EQ(clear_of_windows({600, 420}, size, {sign}, d), (Vec2{600, 330}));
  // Off both already: stays.
  EXPECT_EQ(clear_of_windows({100, 720}, size, {sign, app}, d), (Vec2{100, 720}));
}

// The character's bubble stays beside its head: above it when that is clear, else beside the head, never far off
// beside the window that covers the place above; always whole on the display's usable part.
// Marks alone never start a line: the greeting's closing ellipsis and quote stay with the word before them.
TEST(BubbleLayout, AClosingEllipsisStaysWithItsWord) {
  const auto width = [](std::string_view s) { return 7.0f * static_cast<float>(s.size()); };
  const std::string greeting = "Good evening! What's your name? Tell me with \"my name is ...\"";
  for (float wrap : {200.0f, 210.0f, 230.0f, 260.0f, 300.0f}) {
    const auto lines = wrap_text(greeting, wrap, width);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back(), "...\"") << wrap;
    EXPECT_NE(lines.back().rfind("...\""), std::string::npos) << wrap;
    std::string joined;
    for (const auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, greeting) << "nothing lost or doubled at " << wrap;
  }
}

TEST(BubbleLayout, TheSpeakersBubbleStaysBesideItsHead) {
  const ScreenRect d{0, 1440, 0, 25, 900, 870};
  const Vec2 size{218, 72};
  // The character at (400, 700): the head's top at (475, 726), its body from 443 to 507.
  const Vec2 head{475, 726};
  const Rect figure{443, 726, 507, 870};
  const auto nearest_edge = [&](Vec2 p) {
    const float fx = head.x, fy = head.y + 20;
    const float dx = std::max({p.x - fx, 0.0f, fx - (p.x + size.x)});
    const float dy = std::max({p.y - fy, 0.0f, fy - (p.y + size.y)});
    return std::hypot(dx, dy);
  };
  struct Case {
    const char* name;
    std::vector<Rect> above;
    Vec2 placed;
  } cases[] = {
      {"nothing above: over the head", {}, {366, 654}},
      // The app window ends just above the character: over the head, slid along its left edge, not beside it at the
      // height it has 200 points off.
      {"the app window over the head", {Rect{470, 157, 978, 749}}, {246, 654}},
      // Wider than the character on both sides: beside the head just below the app window.
      {"the app window to the left too", {Rect{100, 157, 978, 749}}, {507, 755}},
      {"a sign over the head", {Rect{300, 500, 700, 690}}, {507, 710}},
  };
  for (const Case& c : cases) {
    const Vec2 p = place_speech_bubble(head, size, c.above, d, figure);
    EXPECT_EQ(p, c.placed) << c.name;
    EXPECT_LE(nearest_edge(p), 40.0f) << c.name;
  }
  // At the top of the display the bubble is kept whole on it, beside the head.
  const Vec2 high = place_speech_bubble({475, 40}, size, {}, d, {443, 40, 507, 184});
  EXPECT_GE(high.y, d.usable_top);
  EXPECT_TRUE(high.x >= 507 || high.x + size.x <= 443) << "beside the figure, not over it: " << high.x;
  // At the display's right edge: slid back onto it.
  const Vec2 edge = place_speech_bubble({1430, 726}, size, {}, d, {1398, 720, 1440, 870});
  EXPECT_LE(edge.x + size.x, d.right);
}

}  // namespace
}  // namespace zeppik
