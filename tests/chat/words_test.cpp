/*
 * Checks the pieces that turn typed text into a command, and the command value itself. Most tests
 * walk a table of rows through one function, with the row's text attached to each check so a
 * failure names its input. The reading functions cover durations, clock times, rewritten request
 * wording, spelling and sums, and an empty optional stands for text that could not be read. The
 * English dictionaries are shared by the whole program, so the test that lets them go also has
 * them read again before it ends. The last tests treat a command as a plain value: it is cloned,
 * assigned, moved, compared and visited.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "chat/chat_fixture.h"
#include "src/chat/clause.h"
#include "src/chat/interpret.h"
#include "src/chat/time_words.h"

namespace zeppik::chat {
namespace {

// Parts add up: "2 hours 15 minutes" is 7200 + 900 = 8100 seconds. A decimal is read before the
// full word "hours" but not before the short "h", and a zero length counts as no duration at all.
TEST(TimeWords, DurationsAndTheirWording) {
  struct Row { const char* text; std::optional<float> seconds; };
  for (auto row : std::vector<Row>{{"1 hour and 30 minutes", 5400}, {"an hour and a half", 5400}, {"2 hours 15 minutes", 8100},
                                   {"half an hour", 1800}, {"20m", 1200}, {"2hrs", 7200}, {"1.5 hours", 5400},
                                   {"1.5h", std::nullopt}, {"remind me in 1.5 hours", 5400}, {"a m", std::nullopt}, {"call 2 people", std::nullopt},
                                   {"0 minutes", std::nullopt}, {"twenty seconds", 20}}) {
    std::string t = row.text;
    EXPECT_EQ(duration_in_words(split_words_keeping_decimals(t)), row.seconds) << row.text;
  }
  // The wording rounds to whole seconds before it splits them, so 59.5 becomes 60 and reads "1
  // minute". Parts that are zero are left out: 3601 has no minutes to name. Anything that rounds
  // to nothing, and NaN too, becomes "a moment".
  EXPECT_EQ(duration_words(0.4f), "a moment");
  EXPECT_EQ(duration_words(3601), "1 hour 1 second");
  EXPECT_EQ(duration_words(59.5f), "1 minute");
  EXPECT_EQ(duration_words(std::nanf("")), "a moment");
  EXPECT_EQ(duration_words(65), "1 minute 5 seconds");
}

// A bare hour takes its half of the day from the words around it. "remind me at 5" means 17:00,
// yet "wake me at 5" means 5:00, while 8 stays in the morning. "tonight" moves 9 to 21:00 but 12
// to midnight. Hour 24 and minute 60 are refused. The unit after a number is not looked at, so
// "for 10 minutes" reads as 10:00, and a caller has to tell durations apart itself.
TEST(TimeWords, ClockTimes) {
  struct Row { const char* text; std::optional<ClockTime> t; };
  for (auto row : std::vector<Row>{{"remind me at 5 to wake up", ClockTime{17, 0}}, {"wake me at 5", ClockTime{5, 0}},
                                   {"at 5 pm", ClockTime{17, 0}}, {"at noon.", ClockTime{12, 0}},
                                   {"at 8", ClockTime{8, 0}}, {"at 03:00", ClockTime{3, 0}},
                                   {"at 6 in the morning", ClockTime{6, 0}}, {"at 9 tonight", ClockTime{21, 0}},
                                   {"at 12 tonight", ClockTime{0, 0}}, {"at 12am", ClockTime{0, 0}},
                                   {"at 24", std::nullopt}, {"at 5:60", std::nullopt}, {"at", std::nullopt},
                                   {"for 10 minutes", ClockTime{10, 0}}, {"at midnight", ClockTime{0, 0}}}) {
    EXPECT_EQ(read_clock_time(row.text), row.t) << row.text;
  }
}

// Greetings and "please" are peeled off repeatedly, and several ways of asking for a reminder
// become one "remind me ..." form. A colon turns into "to" only after a time: "remind me at 5:
// call mom" changes, "remind me to call: mom" does not. Text that matches no rewrite is only
// lowercased, with its outer spaces kept.
TEST(Interpreter, NormalisesPrefixesAndReminderPhrasings) {
  struct Row { const char* in; const char* out; };
  for (auto row : std::vector<Row>{
           {"Please set me a reminder for an hour to stretch", "remind me in an hour to stretch"},
           {"set a reminder for 10 minutes to stretch", "remind me at 10 minutes to stretch"},
           {"set a reminder for tomorrow: call mom", "remind me tomorrow to call mom"},
           {"make a reminder to water the plants", "remind me to water the plants"},
           {"remind me at 5: call mom to say hi", "remind me at 5 to call mom to say hi"},
           {"remind me to call: mom", "remind me to call: mom"},
           {"Can you dance?", "can you dance?"},
           {"hey, hey zeppik, please set a timer for 5 minutes", "set a timer for 5 minutes"},
           {"hey, could you please remind me at 5 to call mom", "remind me at 5 to call mom"},
           {"  Okay what's up ", "  okay what's up "}}) {
    EXPECT_EQ(working_text(row.in), row.out) << row.in;
  }
  // This count is exact, so adding or removing an interpreter step means changing it here as well.
  EXPECT_EQ(interpreter_step_count(), 91u);
}

TEST(Interpreter, OwnSteps) {
  // Time zone and clock are both fixed, so the replies can't depend on the machine or the hour the
  // test runs.
  testing::use_utc();
  FixedWallClock clock(testing::kWednesday9am);
  // An empty reply alone does not mean the message went unread: "What mode are you in" has no
  // reply but does carry a command. Only the rows with neither were left alone by the steps.
  struct Row { const char* text; const char* reply; std::optional<Command> command; };
  const char* kWatching = "Let me look for your calendar...";
  for (auto& row : std::vector<Row>{
           {"What mode are you in", "", cmd::DescribeMode{}},
           {"Show me around", "Here's the welcome again! It's on Home.", cmd::StartTour{}},
           // The calendar watch of the day helpers comes before the permission step.
           {"how does this work with my calendar when i travel abroad", kWatching, cmd::WatchCalendar{true}},
           {"how do i give zeppik accessibility", "Opening the right page: switch Zeppik on there.", cmd::OpenAccessibilitySettings{}},
           {"give calendar permission", kWatching, cmd::WatchCalendar{true}},
           {"grant accessibility for the camera", "", std::nullopt},
           {"where is the flashlight?", "", std::nullopt},
           // "where's my" is a file search of the day helpers, which come before the lookout.
           {"where's my flashlight?", "Searching for \"flashlight\"...", cmd::FindFile{"flashlight"}},
           {"shine the flashlight", "", cmd::Lookout{0}},
           {"flashlight on the mouse pointer", "", std::nullopt},
           {"grab the telescope", "", cmd::Lookout{1}},
           {"turn off eye break reminders", "Turning off eye breaks.", cmd::SetHelperOption{"eye_breaks", false}},
           {"?!", "", std::nullopt},
       }) {
    ParsedMessage m = interpret_message(row.text, 0.5f, clock);
    EXPECT_EQ(m.reply, row.reply) << row.text;
    EXPECT_EQ(m.command, row.command) << row.text;
  }
}

// The dictionaries are kept while checks use them and let go once unused for the time asked; the next check reads
// them again, and one under way keeps what it holds.
TEST(EnglishWords, KeptWhileUsedLetGoWhenUnusedAndReadAgainWhenNeeded) {
  using std::chrono::seconds;
  load_english_words();
  ASSERT_TRUE(english_words_ready());
  ASSERT_TRUE(is_english_word("colour"));
  // Read after the last use above, so 61 seconds past this moment is surely more than the 60 asked
  // for. Passing the time in spares the test any real waiting.
  const auto now = std::chrono::steady_clock::now();
  EXPECT_EQ(take_unused_english_words(seconds(60), now), nullptr) << "just used";
  EXPECT_TRUE(english_words_ready());
  // The caller receives ownership of the old dictionaries here. They stay alive in this pointer
  // while the later checks load a second set.
  std::shared_ptr<const void> taken = take_unused_english_words(seconds(60), now + seconds(61));
  ASSERT_NE(taken, nullptr) << "unused for longer than asked";
  // This has to be asked before the next word check, which would load the dictionaries again.
  // Asking whether they are ready does not load them.
  EXPECT_FALSE(english_words_ready());
  // Even with no idle time required the result is null, because the previous call already took
  // everything.
  EXPECT_EQ(take_unused_english_words(seconds(0), now + seconds(61)), nullptr) << "nothing more to take";
  // The next check reads them again and finds the same words.
  EXPECT_TRUE(is_english_word("colour"));
  EXPECT_FALSE(is_english_word("dannce"));
  EXPECT_TRUE(english_words_ready());
  EXPECT_EQ(correct_word("dannce"), "dance");
  // Freeing the old set must leave the newly read one usable, which the next line shows.
  taken.reset();
  EXPECT_TRUE(is_english_word("color"));
}

TEST(ClauseInterpretation, ParaphrasesAndSpelling) {
  // A paraphrase is swapped in where it stands, with no care for the grammar around it. When
  // nothing was swapped the result is empty rather than the same text, as with "swing by later".
  EXPECT_EQ(normalise_clause("can we shoot some hoops?"), "can we shoot some play basketball");
  EXPECT_EQ(normalise_clause("shall we go jogging"), "shall we go run");
  EXPECT_EQ(normalise_clause("swing by later"), std::nullopt);
  EXPECT_EQ(normalise_clause("clear the skies and clear skies"), "stop the weather and clear skies");
  struct Row { const char* in; const char* out; };
  // Only a word that is no English word is corrected: "cake" is never turned into the cape, "bill" never into the
  // ball. "danse" is in British dictionaries, but as a misspelling of "dance" it is corrected.
  ASSERT_TRUE(english_dictionary_loaded());
  // A correction is at most one edit away: "dannce" loses a letter, "windoes" changes one. Swapped
  // neighbours count as two edits, so "dnace" and "tierd" stay as typed. Punctuation after the
  // word survives the correction.
  for (auto row : std::vector<Row>{{"dannce", "dance"}, {"jumpp", "jump"}, {"cursr", "cursor"}, {"hapy", "happy"},
                                   {"dancin", "dancing"}, {"windoes", "windows"}, {"fireworkss", "fireworks"},
                                   {"dnace", "dnace"}, {"tierd", "tierd"}, {"dannce!", "dance!"}, {"dans3", "dans3"},
                                   {"dnc", "dnc"}, {"could", "could"}, {"danse", "dance"}, {"cake", "cake"},
                                   {"bill", "bill"}, {"ring", "ring"}, {"colour", "colour"}, {"favorite", "favorite"},
                                   {"raincoat", "raincoat"}, {"hatstand", "hatstand"}}) {
    EXPECT_EQ(correct_word(row.in), row.out) << row.in;
  }
  // Double spaces are kept, so correcting a word does not disturb the rest of the text.
  EXPECT_EQ(correct_spelling("plz  dannce"), "plz  dance");
  EXPECT_EQ(correct_spelling("in 5 remind me to take the cake out"), "in 5 remind me to take the cake out");
  // The program's own feature names are words too: never corrected, and candidates for a typo.
  const std::vector<std::string> names = {"kaiju", "attack", "shooter"};
  EXPECT_EQ(correct_word("kaiju", names), "kaiju");
  EXPECT_EQ(correct_word("kaijuu", names), "kaiju");
  EXPECT_EQ(correct_word("shootr", names), "shooter");
  // Without the extra names there is no candidate close enough, so the same typo stays.
  EXPECT_EQ(correct_word("shootr"), "shootr");
  // Distance counts characters, not bytes: "é" takes two bytes in UTF-8, and a byte count would
  // give 2.
  EXPECT_EQ(edit_distance("café", "cafe"), 1u);
  std::uint64_t rng = testing::kSeed;
  FixedWallClock clock(testing::kWednesday9am);
  // A to-do keeps the user's words exactly, misspellings and all.
  ParsedMessage m = interpret_clause("add danse lessons to my list", rng, clock, {});
  EXPECT_EQ(m.command, std::optional<Command>(cmd::AddTodo{"danse lessons"}));
  // The generator is passed by reference and moves on, so a second call with the same variable
  // starts from another state.
  EXPECT_NE(rng, testing::kSeed);
}

// Multiplication binds before addition, so 2 + 3 * 4 is 14. Spaces between digits vanish, which
// makes "1 2 + 3" into 12 + 3 = 15. A lone number, a leading minus, a second decimal point and a
// division by zero give no value.
TEST(Arithmetic, SumsAndCharacterFilters) {
  struct Row { const char* text; std::optional<double> value; };
  for (auto row : std::vector<Row>{{"what is 12 times 3", 36}, {"2 + 3 * 4", 14}, {"10 / 4", 2.5}, {"7 divided by 0", std::nullopt},
                                   {"-3 + 4", std::nullopt}, {"42", std::nullopt}, {"1 2 + 3", 15}, {"6 x 7", 42},
                                   {"9 \u00f7 3", 3}, {"8 minus 10", -2}, {"1.5.5 + 1", std::nullopt}}) {
    EXPECT_EQ(evaluate_arithmetic(row.text), row.value) << row.text;
  }
  EXPECT_EQ(keep_word_characters("it's 50%! ok?"), "it's 50 ok");
  EXPECT_EQ(keep_arithmetic_characters("a1+b2"), "1+2");
}

TEST(CommandRecord, CopiesAreDeep) {
  Command inner = cmd::AddTodo{"milk"};
  Command c = cmd::RunConfirmed{BoxedCommand(inner)};
  Command copy = clone_command(c);
  // Both arms are asserted first because the next line follows the pointers that as() returns,
  // which would be null for another arm.
  ASSERT_TRUE(copy.is<cmd::RunConfirmed>() && copy.as<cmd::RunConfirmed>()->command.get().is<cmd::AddTodo>());
  // Changes the text inside the copy's box. If clone and original shared the box, the original
  // would read "eggs" too.
  copy.as<cmd::RunConfirmed>()->command.get().as<cmd::AddTodo>()->text = "eggs";
  EXPECT_EQ(c.as<cmd::RunConfirmed>()->command.get().as<cmd::AddTodo>()->text, "milk");
  Command named = cmd::CallApi{WebCallByName{"ping"}};
  EXPECT_EQ(clone_command(named), named);
  Command lasso = cmd::Lasso{LassoOrder{}};
  EXPECT_FALSE(clone_command(lasso).as<cmd::Lasso>()->request.target.has_value());
  EXPECT_EQ(Command(cmd::PlayQuirkAny{}).number(), 100u);
  EXPECT_EQ(command_name(Command(cmd::AddReminder{})), "AddReminder");
}

// Commands of every kind of payload (none, a text, a box holding a command, a nested choice, optionals and
// vectors), assigned over each other in every order.
TEST(CommandRecord, AssignmentsCopyMoveAndCompareLikeValues) {
  // Each entry uses a different arm, so two of them are equal exactly when their positions are.
  const std::vector<Command> kinds = {
      cmd::Walk{},
      cmd::AddTodo{"a text long enough to live outside the string itself"},
      cmd::RunConfirmed{BoxedCommand(cmd::AddNote{"boxed"})},
      cmd::CallApi{WebCallMessage{"offline"}},
      cmd::StartAct{3, std::uint8_t{2}},
      cmd::ChangeLook{LookChange{{{1, 7}, {2, 9}}}},
      cmd::DeskItems{DeskItemsRequest{4, "notes"}},
  };
  EXPECT_TRUE(Command().is<cmd::Run>());
  EXPECT_EQ(Command(), Command(cmd::Run{}));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    for (std::size_t j = 0; j < kinds.size(); ++j) {
      SCOPED_TRACE(std::string(command_name(kinds[i])) + " <- " + std::string(command_name(kinds[j])));
      EXPECT_EQ(kinds[i] == kinds[j], i == j);
      // Starting from the other kind makes the assignment replace a live payload, not fill an
      // empty command.
      Command copied = kinds[i];
      copied = kinds[j];
      EXPECT_EQ(copied, kinds[j]);
      EXPECT_EQ(copied.number(), kinds[j].number());
      Command source = kinds[j];
      Command moved = kinds[i];
      moved = std::move(source);
      EXPECT_EQ(moved, kinds[j]);
      EXPECT_EQ(source.number(), kinds[j].number());  // a moved-from command keeps its arm
      source = kinds[i];                              // and takes a new value
      EXPECT_EQ(source, kinds[i]);
    }
    Command self = kinds[i];
    // Assigns the command to itself through a reference. An assignment that dropped the old
    // payload before copying would lose the value here.
    const Command& same = self;
    self = same;
    EXPECT_EQ(self, kinds[i]);
    Command taken = Command(kinds[i]);
    Command built(std::move(taken));
    EXPECT_EQ(built, kinds[i]);
    EXPECT_EQ(taken.number(), kinds[i].number());
  }
  // The same arm with a different payload differs, down into a boxed command.
  EXPECT_NE(Command(cmd::AddTodo{"milk"}), Command(cmd::AddTodo{"eggs"}));
  EXPECT_NE(Command(cmd::RunConfirmed{BoxedCommand(cmd::AddNote{"a"})}),
            Command(cmd::RunConfirmed{BoxedCommand(cmd::AddNote{"b"})}));
  // A growing vector moves its commands and keeps every payload.
  std::vector<Command> grown;
  // Forty additions outgrow the vector's storage several times, and k % 7 repeats the kinds, so
  // each one gets moved on the way.
  for (int k = 0; k < 40; ++k) grown.push_back(kinds[k % kinds.size()]);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(grown[k], kinds[k % kinds.size()]) << k;
}

// The two named overloads win over the generic one for their own payloads, being exact matches
// that are not templates. Every other arm falls through to "other".
struct SeenArm {
  std::string operator()(const cmd::AddTodo& a) const { return "todo " + a.text; }
  std::string operator()(const cmd::RunConfirmed& a) const { return "confirm " + std::string(command_name(a.command.get())); }
  std::string operator()(const auto&) const { return "other"; }
};

// The visit hands over the payload of the command's own arm.
TEST(CommandRecord, VisitSeesTheArmItHolds) {
  struct Row { Command c; const char* seen; };
  for (const Row& row : std::vector<Row>{{cmd::AddTodo{"milk"}, "todo milk"},
                                         {cmd::RunConfirmed{BoxedCommand(cmd::ListNotes{})}, "confirm ListNotes"},
                                         {cmd::PlayQuirkAny{}, "other"},
                                         {Command(), "other"}}) {
    EXPECT_EQ(row.c.visit(SeenArm{}), row.seen);
  }
  std::size_t visited = 0;
  // Rebuilds a command from the payload it was handed and keeps only its number, which outlives
  // the temporary. The number depends on the arm and not on the text, so an empty LiftWindow is
  // enough to compare with.
  Command(cmd::LiftWindow{"xterm"}).visit([&](const auto& a) {
    visited = Command(a).number();
  });
  EXPECT_EQ(visited, Command(cmd::LiftWindow{}).number());
}

}  // namespace
}  // namespace zeppik::chat
