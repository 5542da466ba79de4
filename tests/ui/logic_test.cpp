// The app window's pure pieces: texts, card list rules, take back, scroll memory, transcript grouping, theme maths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chat/chat_fixture.h"
#include "src//ui/app_window.h"
#include "src/ui/chat_logic.h"
#include "src/ui/pieces.h"
#include "src/ui/theme.h"

namespace zeppik::ui {
namespace {

// Calls the window's logic as plain functions, without a window or a frame, often over a table of
// inputs and wanted results. The card tests pass a ChatState through add_chat_card; the take back
// tests go on from there, hang an undo on the newest card and run take_back_card against the
// engine and the persistent block. Frame numbers, times and line counts are handed in, so each
// case fixes its own moment. Theme colours depend on one shared dark mode flag, so a test sets it
// before reading them and leaves it off at the end.
TEST(FormatThousands, GroupsOfThree) {
  // 999 and 1000 stand on either side of the first comma, and 1000000 shows that groups of zeros
  // keep their width. The largest 64-bit value has 20 digits, so it begins with a group of two.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},           {100, "100"},         {999, "999"},
      {1000, "1,000"},    {1234567, "1,234,567"}, {1000000, "1,000,000"},
      {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"}};
  for (auto [n, want] : cases) EXPECT_EQ(format_thousands(n), want) << n;
}

TEST(GlyphArcPoints, CircularArrowSteps) {
  // Both end steps are included, so 0 to 12 gives 13 points, 5 to 5 gives one and 6 to 5 none. The
  // ends lie 6 from the centre: (4.95, -3.39) and (-5.97, -0.59).
  auto pts = glyph_arc_points({100, 100}, 0, 12);
  ASSERT_EQ(pts.size(), 13u);
  EXPECT_NEAR(pts.front().x, 104.95f, 0.01f);
  EXPECT_NEAR(pts.front().y, 96.61f, 0.01f);
  EXPECT_NEAR(pts.back().x, 94.03f, 0.01f);
  EXPECT_NEAR(pts.back().y, 99.41f, 0.01f);
  EXPECT_EQ(glyph_arc_points({0, 0}, 5, 5).size(), 1u);
  EXPECT_TRUE(glyph_arc_points({0, 0}, 6, 5).empty());
}

TEST(StatusLine, FirstMatchingActivityWins) {
  // The facts go by position: mode, driving, busy, show, then game and ride, which some rows leave
  // out. Driving wins over busy, a show and a ride; a game or a ride replaces the general words
  // for a show. Mode 7 is not a known mode and reads as Play.
  struct Case {
    StatusFacts f;
    const char* want;
  } cases[] = {
      {{1, false, true, false}, "Work mode · busy at the desk"},
      {{2, true, true, true}, "Play mode · you're driving"},
      {{0, false, false, true}, "Companion mode · putting on a show"},
      {{0, false, false, false}, "Companion mode · hanging out"},
      {{1, false, false, false}, "Work mode · keeping things quiet"},
      {{2, false, false, false}, "Play mode · ready to play"},
      {{7, false, false, false}, "Play mode · ready to play"},
      // A game and a ride say what is going on; the other shows put on a show.
      {{2, false, false, true, true, false}, "Play mode · playing a game"},
      {{0, false, false, true, false, true}, "Companion mode · out for a ride"},
      {{0, true, false, true, false, true}, "Companion mode · you're driving"},
  };
  for (const auto& c : cases) EXPECT_EQ(status_line_text(c.f), c.want);
}

TEST(CopyTasksAndNotes, LinesInStoredOrder) {
  const chat::LocalNow now{{2026, 3, 14}, {12 * 3600, 0}};
  // The items of a section are joined by line breaks and the headings stay even without items, so
  // an empty list leaves an empty line where its items would be.
  EXPECT_EQ(copy_tasks_and_notes_text({}, {}, now), "To-dos\n\n\nNotes\n\n");
  Todo open;
  open.title = "buy milk";
  Todo done;
  done.title = "call mum";
  done.done = true;
  EXPECT_EQ(copy_tasks_and_notes_text({open, done}, {"wifi code 1234", "shoe size 42"}, now),
            "To-dos\n- [ ] buy milk\n- [x] call mum\n\nNotes\n- wifi code 1234\n- shoe size 42\n");
}

// Speakers alternate, beginning with 0, the character; 1 is the user.
chat::ChatState state_with_lines(std::size_t n) {
  chat::ChatState s;
  for (std::size_t i = 0; i < n; ++i) s.transcript.push_back({static_cast<std::uint32_t>(i % 2), "line"});
  return s;
}

// Whether a card is updated or added depends on its key, its title and whether it is still open. A
// chat_api card must match in key and title, while a signin card needs only the key.
TEST(ChatCards, OpenCardsUpdateInPlaceByKeyAndWebCallTitle) {
  auto s = state_with_lines(2);
  add_chat_card(s, "chat_api", "Weather", 1, "asking", 1);
  add_chat_card(s, "chat_api", "News", 1, "asking", 2);
  ASSERT_EQ(s.cards.size(), 2u);  // different titles keep their own card
  // The transcript now has 3 lines: a card made anew would get line index 3, while an updated one
  // keeps its 2.
  s.transcript.push_back({0, "more"});
  add_chat_card(s, "chat_api", "Weather", 2, "sunny", 3);
  ASSERT_EQ(s.cards.size(), 2u);
  EXPECT_EQ(s.cards[0].detail, "sunny");
  EXPECT_EQ(s.cards[0].state, 2);
  EXPECT_EQ(s.cards[0].line_index, 2u);  // the line index stays
  add_chat_card(s, "chat_api", "Weather", 1, "again", 4);  // the first is done: a new card
  ASSERT_EQ(s.cards.size(), 3u);
  EXPECT_EQ(s.cards[2].line_index, 3u);

  add_chat_card(s, "signin", "Signing in to a website", 0, "waiting", 5);
  add_chat_card(s, "signin", "Signed in", 2, "done", 6);  // signin updates whatever its title
  EXPECT_EQ(s.cards.size(), 4u);
  EXPECT_EQ(s.cards[3].title, "Signed in");

  add_chat_card(s, "kept", "To-do saved", 4, "a", 7);
  add_chat_card(s, "kept", "Note saved", 4, "b", 8);  // kept cards are never open
  EXPECT_EQ(s.cards.size(), 6u);
}

TEST(ChatCards, ThirtyFirstPushesOutTheOldestAndIndexesStay) {
  auto s = state_with_lines(0);
  for (int i = 0; i < 30; ++i) {
    // Card i is added before line i, so its line index is i. After the loop there are 30 lines,
    // which gives Card 30 the index 30; Card 0 drops out and Card 1 keeps index 1.
    add_chat_card(s, "kept", "Card " + std::to_string(i), 4, "", 0);
    s.transcript.push_back({0, "x"});
  }
  ASSERT_EQ(s.cards.size(), 30u);
  add_chat_card(s, "kept", "Card 30", 4, "", 0);
  ASSERT_EQ(s.cards.size(), 30u);
  EXPECT_EQ(s.cards.front().title, "Card 1");
  EXPECT_EQ(s.cards.front().line_index, 1u);
  EXPECT_EQ(s.cards.back().line_index, 30u);
}

TEST(TakeBack, TitleRewrites) {
  // The row with "saved" twice shows that each occurrence is replaced, not just the first; a title
  // without a known phrase comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"To-do saved", "To-do taken back"},
      {"Reminder scheduled", "Reminder taken back"},
      {"To-do ticked off", "To-do back on your list"},
      {"Reminders cancelled", "Reminders put back"},
      {"Note saved, saved", "Note taken back, taken back"},
      {"Signing in", "Signing in"},
  };
  for (auto [from, to] : cases) EXPECT_EQ(taken_back_title(from), to);
}

// Gives each test a fresh engine and block, with a clock that stands still, and a context through
// which take_back_card changes them.
class TakeBackTest : public ::testing::Test {
 protected:
  chat::ChatEngineState engine;
  PersistentBlock block = default_persistent_block();
  std::uint64_t rng = 42;
  FixedWallClock clock{1'700'000'000};
  chat::testing::RecordingHost host;
  // Built from the members above it, and members are initialised in the order they are declared,
  // so this one must stay after them.
  chat::ChatContext cx{engine, block, rng, 100.0f, clock, host};

  // Adds a card and hangs the undo on the last one in the list. That is the new card, because a
  // kept card is never merged into an older one.
  void card(std::string title, chat::CardUndo undo) {
    add_chat_card(engine.chat, "kept", std::move(title), 4, "buy milk · in Tasks", 10);
    engine.chat.cards.back().undo = std::move(undo);
  }
};

TEST_F(TakeBackTest, RemovesTheSavedToDo) {
  Todo t;
  t.title = "buy milk";
  block.todos.push_back(t);
  card("To-do saved", chat::UndoRemoveTodo{"buy milk"});
  ASSERT_TRUE(take_back_card(cx, 0));
  EXPECT_TRUE(block.todos.empty());
  const auto& c = engine.chat.cards[0];
  EXPECT_EQ(c.title, "To-do taken back");
  EXPECT_EQ(c.detail, "Taken back: buy milk · in Tasks");
  EXPECT_EQ(c.state, 7);
  EXPECT_FALSE(c.undo.has_value());
  // The first call removed the undo, so a second click finds nothing to do and cannot rewrite the
  // title or the detail again.
  EXPECT_FALSE(take_back_card(cx, 0));  // nothing left to take back
  EXPECT_FALSE(take_back_card(cx, 5));  // no such card
}

// The call still returns true, because the card had an undo and has now used it up. The to-do
// stays since it is done, and the card says so in its detail while going to state 7 all the same.
TEST_F(TakeBackTest, ATickedOffToDoIsNothingToTakeBack) {
  Todo t;
  t.title = "buy milk";
  t.done = true;
  block.todos.push_back(t);
  card("To-do saved", chat::UndoRemoveTodo{"buy milk"});
  ASSERT_TRUE(take_back_card(cx, 0));
  EXPECT_EQ(block.todos.size(), 1u);
  EXPECT_EQ(engine.chat.cards[0].detail, kNothingToTakeBack);
  EXPECT_EQ(engine.chat.cards[0].state, 7);
}

TEST_F(TakeBackTest, CancelledRemindersArePutBack) {
  // The undo carries the reminder itself, as the engine's list is empty by now. It is due 600
  // seconds after the fixture's clock, so still ahead.
  card("Reminders cancelled", chat::UndoRestoreReminders{{SavedReminder{1'700'000'600, "plain", "stretch"}}});
  ASSERT_TRUE(take_back_card(cx, 0));
  ASSERT_EQ(engine.reminders.reminders.size(), 1u);
  EXPECT_EQ(engine.reminders.reminders[0].text, "stretch");
  EXPECT_EQ(engine.chat.cards[0].title, "Reminders put back");
  EXPECT_EQ(engine.chat.cards[0].detail, "Put back: buy milk · in Tasks");
}

TEST_F(TakeBackTest, RemindersAlreadyLiveAreNothingToPutBack) {
  // The live reminder has the same text and due time as the saved one; putting it back as well
  // would make it ring twice.
  engine.reminders.reminders.push_back({"stretch", 1'700'000'600, 0, 600, chat::ReminderKind::Plain});
  card("Reminders cancelled", chat::UndoRestoreReminders{{SavedReminder{1'700'000'600, "plain", "stretch"}}});
  ASSERT_TRUE(take_back_card(cx, 0));
  EXPECT_EQ(engine.reminders.reminders.size(), 1u);
  EXPECT_EQ(engine.chat.cards[0].detail, kNothingToTakeBack);
}

TEST(ChatLastSeen, SticksForThreeFramesAfterAGap) {
  // A stored pair is the last frame drawn and the frame until which the view sticks to its end.
  // Stored {9, 12} at frame 10 follows on directly and keeps 12; stored {7, 10} at frame 10 has
  // missed frames, so it starts afresh with 10 + 3 = 13.
  struct Case {
    std::optional<ChatLastSeen> stored;
    std::uint64_t frame;
    ChatLastSeen want;
  } cases[] = {
      {std::nullopt, 10, {10, 13}},
      {ChatLastSeen{9, 12}, 10, {10, 12}},   // drawn last frame: keeps its until
      {ChatLastSeen{7, 10}, 10, {10, 13}},   // a gap: sticks again
      {ChatLastSeen{10, 13}, 11, {11, 13}},
      {std::nullopt, 0, {0, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(next_chat_last_seen(c.stored, c.frame), c.want) << c.frame;
}

TEST(UnseenReplies, CountsTheCharactersLinesSaidSinceTheViewLastStoodAtTheEnd) {
  // seen is the count of character lines when the view last stood at the end. With seen 12 and
  // said 14, two are new while scrolled up; at the end the answer is 0 and seen moves to 14. In
  // the last row 3 - 40 would wrap around in unsigned numbers, so seen drops to 3 first.
  struct Case {
    const char* what;
    std::optional<std::uint64_t> seen;
    std::uint64_t said;
    bool follows_end;
    std::uint64_t want;
    std::uint64_t seen_after;
  } cases[] = {
      {"first look: everything there counts as seen", std::nullopt, 12, false, 0, 12},
      {"scrolled up, nothing new", 12, 12, false, 0, 12},
      {"scrolled up, two replies came", 12, 14, false, 2, 12},
      {"back at the end: all seen", 12, 14, true, 0, 14},
      {"at the end as a reply comes", 14, 15, true, 0, 15},
      {"a count below the seen one starts again from it", 40, 3, false, 0, 3},
  };
  for (const auto& c : cases) {
    // A copy, because unseen_replies writes the new mark back through its argument.
    std::optional<std::uint64_t> seen = c.seen;
    EXPECT_EQ(unseen_replies(seen, c.said, c.follows_end), c.want) << c.what;
    EXPECT_EQ(seen, c.seen_after) << c.what;
  }
}

// Once the transcript is full, a new line pushes out an old one and its size stands still. The
// count therefore comes from character_lines_said, which keeps growing.
TEST(UnseenReplies, TheCountGoesOnPastTheTranscriptsCap) {
  chat::ChatState chat;
  for (std::size_t i = 0; i < chat::kTranscriptCap; ++i) chat::push_chat_line(chat, i % 2, "line");
  std::optional<std::uint64_t> seen;
  // Standing at the end sets the mark to all that has been said so far; the second call counts
  // from there.
  EXPECT_EQ(unseen_replies(seen, chat.character_lines_said, true), 0u);
  chat::push_chat_line(chat, 1, "you there?");
  chat::push_chat_line(chat, 0, "Yes!");
  chat::push_chat_line(chat, 0, "Still here.");
  ASSERT_EQ(chat.transcript.size(), chat::kTranscriptCap);
  EXPECT_EQ(unseen_replies(seen, chat.character_lines_said, false), 2u);  // the user's own line is no reply
}

TEST(UnseenReplies, TheSignSaysHowMany) {
  EXPECT_EQ(new_replies_label(1), "\u2193 1 new reply");
  EXPECT_EQ(new_replies_label(3), "\u2193 3 new replies");
}

TEST(PlanTranscript, GroupsBySpeakerAndCards) {
  using K = TranscriptRow::Kind;
  // A card with line index n stands before line n, and a card between two lines of one speaker
  // splits their group: d and e each become a group of their own.
  std::vector<chat::ChatLine> lines{{0, "a"}, {0, "b"}, {1, "c"}, {0, "d"}, {0, "e"}};
  std::vector<chat::ChatCard> cards(2);
  cards[0].line_index = 4;  // between d and e
  cards[1].line_index = 5;  // after the last line
  const auto rows = plan_transcript(lines, cards);
  // After kind and index come whether the user spoke, whether the line begins its group, whether
  // it ends it, and the gap above. The gap is 0 for the first row and inside a group, 8 before a
  // new group and 6 before a card.
  const std::vector<TranscriptRow> want{
      {K::Line, 0, false, true, false, 0},  {K::Line, 1, false, false, true, 0}, {K::Line, 2, true, true, true, 8},
      {K::Line, 3, false, true, true, 8},   {K::Card, 0, false, false, false, 6},
      {K::Line, 4, false, true, true, 8},   {K::Card, 1, false, false, false, 6},
  };
  EXPECT_EQ(rows, want);
  EXPECT_TRUE(plan_transcript({}, {}).empty());
}

TEST(ChatInput, HintByVoiceStateAndBlankText) {
  EXPECT_EQ(chat_input_hint(VoiceState::Off, 5, "Zeppik"), "Message Zeppik...");
  EXPECT_EQ(chat_input_hint(VoiceState::Listening, 5, "Zeppik"),
            "Listening... stop talking for 5 s, or click the mic, to send");
  // With 0 seconds silence does not send the message, so the hint names only the click and the
  // Return key.
  EXPECT_EQ(chat_input_hint(VoiceState::Listening, 0, "Zeppik"), "Listening... click the mic (or press Return) to send");
  EXPECT_EQ(chat_input_hint(VoiceState::Sending, 5, "Zeppik"), "Sending...");
  EXPECT_FALSE(has_text("   \t\n"));
  EXPECT_FALSE(has_text(""));
  EXPECT_TRUE(has_text("  hi "));
}

TEST(Tabs, FunKeepsItsSubPageAndPagesWithoutTabsSelectNone) {
  // Arguments are the tab clicked and the page now open. Tab 2 covers pages 2 and 3: it stays on 3
  // when already there and otherwise goes to 2. Tab and page numbers part from there on, so tab 3
  // leads to page 5.
  EXPECT_EQ(tab_target(2, 3), 3);
  EXPECT_EQ(tab_target(2, 2), 2);
  EXPECT_EQ(tab_target(2, 0), 2);
  EXPECT_EQ(tab_target(3, 1), 5);
  for (std::uint8_t page : {4, 7, 8, 9}) {
    for (std::size_t t = 0; t < 5; ++t) EXPECT_FALSE(tab_selected(t, page)) << int(page) << " " << t;
  }
  EXPECT_TRUE(tab_selected(2, 3));
  EXPECT_TRUE(tab_selected(4, 6));
}

TEST(Theme, AppearanceChoosesTheVariant) {
  // 0 follows the system's answer and takes light when there is none; 1 and 2 are fixed to light
  // and dark whatever the system says.
  EXPECT_FALSE(theme_is_dark(0, std::nullopt));
  EXPECT_FALSE(theme_is_dark(0, false));
  EXPECT_TRUE(theme_is_dark(0, true));
  EXPECT_FALSE(theme_is_dark(1, true));
  EXPECT_TRUE(theme_is_dark(2, false));
  EXPECT_FALSE(theme_is_dark(3, true));  // not offered: light
  // pal looks at the flag on each call, so the same entry gives another colour after the switch.
  set_dark_mode_flag(true);
  EXPECT_EQ(pal(kAccent), Color32::rgb(0x60, 0x80, 0xFA));
  EXPECT_EQ(pal(kSoftShadow).a, 0x46);
  set_dark_mode_flag(false);
  EXPECT_EQ(pal(kAccent), Color32::rgb(0x4F, 0x74, 0xF0));
  EXPECT_EQ(pal(kSoftShadow).a, 0x12);
}

// The first argument is how far the switch has moved, the second picks the dark colours and the
// third dims. Halfway, red is (214 + 79) / 2 = 146.5, rounded to 147.
TEST(Theme, SwitchTrackAndTints) {
  // Halfway: the channel-wise midpoint of #D6DAE2 and #4F74F0, rounded.
  EXPECT_EQ(switch_track_colour(0.5f, false, false), Color32::rgb(147, 167, 233));
  EXPECT_EQ(switch_track_colour(0, false, false), Color32::rgb(0xD6, 0xDA, 0xE2));
  EXPECT_EQ(switch_track_colour(1, true, false), Color32::rgb(0x60, 0x80, 0xFA));
  // Dimming scales the alpha and the colour channels together, as premultiplied colours need: 255
  // x 0.45 gives 0x73.
  const Color32 dim = switch_track_colour(0, false, true);
  EXPECT_EQ(dim.a, 0x73);
  EXPECT_EQ(dim.r, 96);  // 214 x 0.45
  set_dark_mode_flag(false);
  EXPECT_EQ(mode_notice_tint(1), Color32::rgba_premultiplied(7, 18, 20, 36));
  // The ring has an alpha of 0.6, and each channel is scaled by it: 79 gives 47, 116 gives 70 and
  // 240 gives 144.
  EXPECT_EQ(focus_ring_colour(Color32::rgb(0x4F, 0x74, 0xF0)), Color32::rgba_premultiplied(47, 70, 144, 0x99));
  EXPECT_EQ(mode_notice_label("Work mode"), "\u2713  Work mode");
}

TEST(ChatBubbles, CardColoursAndTypingDots) {
  set_dark_mode_flag(false);
  // Several states share one pair of colours, so these checks compare states with each other.
  // State 7, which a card gets when it is taken back, is drawn faint.
  EXPECT_EQ(card_colours(0), card_colours(6));
  EXPECT_EQ(card_colours(1), card_colours(5));
  EXPECT_EQ(card_colours(2), card_colours(4));
  EXPECT_EQ(card_colours(7), std::make_pair(pal(kFaintText), pal(kButtonFill)));
  EXPECT_EQ(card_colours(3).first, pal(kRed));
  EXPECT_EQ(card_state_word(6), "May have arrived");
  // Dot 0 rests on the centre line while sin(6t) is negative.
  EXPECT_EQ(typing_dot_lift(0, 0.7f), 0.0f);
  // At t = pi/12 the sine of 6t is sin(pi/2) = 1, so the dot is at its full lift of 3.
  EXPECT_NEAR(typing_dot_lift(0, std::numbers::pi_v<float> / 12), 3.0f, 1e-4f);
}

// The dots are drawn at whole steps of their time: the same picture all through a step, the next one at its end,
// never sooner than a step nor later; a clock that is not a number gives a picture and a wait all the same.
TEST(ChatBubbles, TypingDotsMoveInSteps) {
  const float step = 1.0f / kTypingDotSteps;
  struct Case {
    float t, drawn_at;
  };
  // Times are rounded down to a step: 0.99 of a step is still drawn as 0, 1.01 as one step and 2.5
  // as two. The last row does the same far from zero, where floats are coarser.
  for (const Case& c : {Case{0, 0}, Case{0.01f, 0}, Case{step * 0.99f, 0}, Case{step * 1.01f, step},
                        Case{100.0f + step * 2.5f, 100.0f + step * 2}}) {
    EXPECT_NEAR(typing_dots_time(c.t), c.drawn_at, 1e-3f) << c.t;
    const float wait = typing_dots_next_step_in(c.t);
    EXPECT_GT(wait, 0.0f) << c.t;
    EXPECT_LE(wait, step + 1e-4f) << c.t;
    // The extra 1e-3 carries the time just past the boundary, so rounding in the sum cannot leave
    // it in the old step.
    EXPECT_NEAR(typing_dots_time(c.t + wait + 1e-3f), typing_dots_time(c.t) + step, 1e-3f) << c.t;
  }
  // A comparison with NaN is false and infinity has no next step, so both need an answer of their
  // own: time 0 for the one, and a wait of one step for the other.
  EXPECT_EQ(typing_dots_time(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_NEAR(typing_dots_next_step_in(std::numeric_limits<float>::infinity()), step, 1e-6f);
}

TEST(AppWindowDeclaration, TitleSizesAndLevel) {
  const auto d = app_window_declaration("Pip");
  EXPECT_EQ(d.title, "Talk to Pip");
  EXPECT_EQ(d.inner_size, (Vec2{500, 560}));
  EXPECT_EQ(d.min_inner_size, (Vec2{490, 300}));
  EXPECT_EQ(d.window_level, WindowLevel::AlwaysOnTop);
  EXPECT_FALSE(d.decorations.has_value());
  // The id takes no name, so it stays the same when the companion is renamed, while the title
  // changes.
  EXPECT_EQ(app_window_id(), viewport_id("chat"));
}

}  // namespace
}  // namespace zeppik::ui

namespace zeppik::ui {
namespace {

TEST(FaintText, TakesTheThemeOfTheMomentItIsMade) {
  set_dark_mode_flag(false);
  const RichText light = faint_text("I'll say in the chat: \"hi\"");
  set_dark_mode_flag(true);
  const RichText dark = faint_text("");
  // The flag is light again before the colours are compared, so the dark text passes only if its
  // colour was fixed when it was made.
  set_dark_mode_flag(false);
  EXPECT_EQ(light.colour, Color32::rgb(0x80, 0x89, 0x99));
  EXPECT_EQ(dark.colour, Color32::rgb(0x80, 0x88, 0x95));
  EXPECT_EQ(light.size, 11.5f);
  EXPECT_TRUE(dark.text.empty());
}

}  // namespace
}  // namespace zeppik::ui
