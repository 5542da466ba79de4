/*
 * Exercises the show script language from raw text to parsed steps, estimated time and user-facing
 * messages. Failures and totals are checked through set_summary_line, which gives one string for
 * either outcome, while successful parses go through parse_ok or only_step so the step fields can
 * be compared. The expected strings are exact, so rewording a message or changing a bound, a
 * default or a duration in the parser needs a matching change here. Together the cases also fix
 * the order in which the parser applies its checks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/shows/script.h"

namespace zeppik::shows {
namespace {

// Ends each copy with a newline, so a one-line argument gives exactly n lines. An argument with
// newlines of its own gives more: "say x\n# note\n" adds a command, a comment and a blank line per
// copy.
std::string repeat_lines(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line + "\n";
  return s;
}

// A failed parse is recorded without ending the test, and the caller gets an empty show. The steps
// may then be missing, so check the count before indexing where a failure should not go further.
ShowScript parse_ok(const std::string& text) {
  auto r = parse_show_script(text);
  EXPECT_TRUE(r.ok()) << text << "\n-> " << (r.ok() ? "" : r.error());
  return r.ok() ? *r : ShowScript{};
}

// Returns the step by value because the parsed show is local to this function. GoogleTest's ASSERT
// macros cannot be used in a function that returns a value, so a missing step or a wrong kind is
// reported with ADD_FAILURE and a default T is returned. With more than one step the count check
// fails, but the first step is still examined.
template <typename T>
T only_step(const std::string& text) {
  const auto s = parse_ok(text);
  EXPECT_EQ(s.steps.size(), 1u) << text;
  if (s.steps.empty() || !s.steps[0].get<T>()) {
    ADD_FAILURE() << "wrong step kind for " << text;
    return T{};
  }
  return *s.steps[0].get<T>();
}

struct Case {
  std::string text;
  std::string line;  // set_summary_line: the summary or the parser's message
};

// The words must stay in the order the parser prints them, since the whole message is compared.
const std::string kHold =
    "umbrella, balloon, flower, mug, book, icecream, skateboard, surfboard, snowboard, skis, basketball, basket, paper, "
    "lifering, watch, phone";
// Differs from the guest help in more than its opening: a friend may come without a place, while a
// guest needs one.
const std::string kFriendHelp =
    "friend needs come, go PLACE, stay, hop, free, leave, say TEXT or a gesture (wave, cheer, bow...)";
const std::string kGuestHelp =
    "a guest needs come PLACE, go PLACE, stay, hop, free, leave, say TEXT or a gesture (wave, bow, curtsy, tip, waltz, "
    "faint...)";
// Expected whenever the text is valid but yields no steps, even if it sets a name, a mark, a prop
// or a backdrop.
const std::string kNothing = "nothing to do: add a command like `say Hello!`";
const std::string kPlace = "needs a place (a mark, or a percentage like 40%)";

// Walks through the messages by topic, with values on both sides of a limit where it matters.
// Letters are counted as characters, not bytes: "Éé" plus 38 letters is 42 bytes yet fits the
// 40-letter name limit. An unclosed repeat and an overlong show are reported without a line
// number, because they concern the whole text. The quoted word is lower-cased for commands, props
// and guests, but marks and sounds are quoted as typed.
TEST(ParseShowScript, MessagesAndSummaries) {
  const std::vector<Case> cases = {
      // Empty texts and lines that make no steps.
      {"", kNothing},
      {"# just a note\n\n   \n\t\n", kNothing},
      {"show Empty\nmark a 40%\nprop podium a\nbackdrop night\n", kNothing},
      // Command words.
      {"frobnicate now", "line 1: don't know \"frobnicate\""},
      {"# a\n# b\n\n# d\nDANCEY 2", "line 5: don't know \"dancey\""},
      {"say hi\r\nBoogie\r\n", "line 2: don't know \"boogie\""},
      // Show names.
      {"show\nwave", "line 1: the name must be 1 to 40 letters"},
      {"show " + std::string(41, 'x') + "\nwave", "line 1: the name must be 1 to 40 letters"},
      {"show " + std::string(40, 'x') + "\nwave", "\"" + std::string(40, 'x') + "\": 1 steps, up to about 2 seconds"},
      {"show Éé" + std::string(38, 'e') + "\nwave", "\"Éé" + std::string(38, 'e') + "\": 1 steps, up to about 2 seconds"},
      // Places.
      {"walk", "line 1: " + kPlace},
      {"walk stag", "line 1: no mark called \"stag\" (use `mark stag 40%` first)"},
      {"say hi\nwalk Stag", "line 2: no mark called \"Stag\" (use `mark Stag 40%` first)"},
      {"walk %", "line 1: a percentage must be a number"},
      {"walk x%", "line 1: a percentage must be a number"},
      {"walk inf%", "line 1: a percentage must be a number"},
      {"walk 40%%", "line 1: a percentage must be a number"},
      {"walk 100.5%", "line 1: a percentage must be between 0 and 100"},
      {"walk -1%", "line 1: a percentage must be between 0 and 100"},
      {"walk 1e40%", "line 1: a percentage must be between 0 and 100"},
      // Numbers: missing, not a number, out of range, with each argument's own name and bounds.
      {"glide left", "line 1: glide's seconds needs a number"},
      {"glide left 0.1", "line 1: glide's seconds must be between 0.2 and 30"},
      {"glide left soon", "line 1: glide's seconds must be a number"},
      {"hop", "line 1: the height needs a number"},
      {"hop 4", "line 1: the height must be between 5 and 150"},
      {"hop 151", "line 1: the height must be between 5 and 150"},
      {"hop nan", "line 1: the height must be a number"},
      {"hop 0x10", "line 1: the height must be a number"},
      {"hop 1e39", "line 1: the height must be between 5 and 150"},
      {"flip 40 5", "line 1: hop's seconds must be between 0.2 and 3"},
      {"flip 40 quick", "line 1: hop's seconds must be a number"},
      {"wait", "line 1: wait needs a number"},
      {"wait 0.05", "line 1: wait must be between 0.1 and 30"},
      {"wait 30.5", "line 1: wait must be between 0.1 and 30"},
      {"wave 0.1", "line 1: the seconds must be between 0.2 and 30"},
      {"bow deeply", "line 1: the seconds must be a number"},
      {"leap", "line 1: " + kPlace},
      {"leap left 9", "line 1: the height must be between 10 and 400"},
      {"launch", "line 1: the height needs a number"},
      {"launch 401", "line 1: the height must be between 10 and 400"},
      {"repeat\nwave\nend", "line 1: repeat needs a number"},
      {"repeat 0\nwave\nend", "line 1: repeat must be between 1 and 20"},
      {"repeat 21\nwave\nend", "line 1: repeat must be between 1 and 20"},
      {"repeat twice\nwave\nend", "line 1: repeat must be a number"},
      // Word tables.
      {"face", "line 1: face needs left, right or front"},
      {"face up", "line 1: face needs left, right or front"},
      {"prop", "line 1: no prop called \"\" (podium, curtains or spotlight)"},
      {"prop Table 40%", "line 1: no prop called \"table\" (podium, curtains or spotlight)"},
      {"prop podium", "line 1: " + kPlace},
      {"backdrop", "line 1: no backdrop called \"\" (night, dawn, sunset or neon)"},
      {"backdrop Day", "line 1: no backdrop called \"day\" (night, dawn, sunset or neon)"},
      {"sfx", "line 1: sfx needs a sound"},
      {"sfx Boinng", "line 1: no sound called \"Boinng\""},
      {"hold", "line 1: nothing called \"\" to hold (" + kHold + ")"},
      {"hold Cat", "line 1: nothing called \"cat\" to hold (" + kHold + ")"},
      {"music", "line 1: no music called \"\" (riff, slide, drums, guitar, encore, backing, or off)"},
      {"music Jazz", "line 1: no music called \"jazz\" (riff, slide, drums, guitar, encore, backing, or off)"},
      {"effect", "line 1: no effect called \"\" (confetti, sparks, smoke, dust or notes)"},
      {"effect Glitter", "line 1: no effect called \"glitter\" (confetti, sparks, smoke, dust or notes)"},
      {"effect smoke nowhere", "line 1: no mark called \"nowhere\" (use `mark nowhere 40%` first)"},
      {"pet", "line 1: pet needs stay, free, hop, trick or go PLACE"},
      {"pet roll", "line 1: pet needs stay, free, hop, trick or go PLACE"},
      {"pet go", "line 1: " + kPlace},
      // Say lines.
      {"say", "line 1: say needs 1 to 90 letters"},
      {"say   # only a comment", "line 1: say needs 1 to 90 letters"},
      {"say " + std::string(91, 'a'), "line 1: say needs 1 to 90 letters"},
      {"say " + std::string(90, 'a'), "\"My Show\": 1 steps, up to about 0 seconds"},
      {"say a\x01z", "line 1: say has a character it cannot show"},
      {"say a\x7fz", "line 1: say has a character it cannot show"},
      {"say a\xc2\x85z", "line 1: say has a character it cannot show"},  // U+0085 inside the text
      {"say a\rz", "line 1: say has a character it cannot show"},
      // Friend and guests.
      {"friend", "line 1: " + kFriendHelp},
      {"friend jump", "line 1: " + kFriendHelp},
      {"friend go", "line 1: " + kPlace},
      {"friend go stag", "line 1: no mark called \"stag\""},
      {"friend dance x", "line 1: the seconds must be a number"},
      {"friend say", "line 1: say needs 1 to 90 letters"},
      {"friend say hi\x01", "line 1: say needs 1 to 90 letters"},
      {"guest", "line 1: no guest called \"\" (odette or basil or valentina or ferdinand)"},
      {"guest Max wave", "line 1: no guest called \"max\" (odette or basil or valentina or ferdinand)"},
      {"guest basil", "line 1: " + kGuestHelp},
      {"guest basil sleep", "line 1: " + kGuestHelp},
      {"guest basil come", "line 1: " + kPlace},
      {"guest basil go nowhere", "line 1: no mark called \"nowhere\""},
      {"guest odette say " + std::string(91, 'o'), "line 1: say needs 1 to 90 letters"},
      // Jump targets.
      {"jump", "line 1: jump needs front, down or an app's name (jump onto Safari)"},
      {"jump onto", "line 1: jump needs front, down or an app's name (jump onto Safari)"},
      {"jump Safari!", "line 1: an app's name is letters and digits (30 at most)"},
      {"jump " + std::string(31, 'a'), "line 1: an app's name is letters and digits (30 at most)"},
      {"jump " + std::string(30, 'a'), "\"My Show\": 1 steps, up to about 3 seconds"},
      // Marks.
      {"mark", "line 1: mark needs a name"},
      {"mark st-age 40%", "line 1: a mark's name is letters, digits or _ (20 at most)"},
      {"mark " + std::string(21, 'm') + " 40%", "line 1: a mark's name is letters, digits or _ (20 at most)"},
      {"mark stage", "line 1: " + kPlace},
      {"mark stage nowhere", "line 1: no mark called \"nowhere\" (use `mark nowhere 40%` first)"},
      // Repeats.
      {"repeat 2\nwave", "a `repeat` has no `end`"},
      {"wave\nend", "line 2: `end` with no `repeat`"},
      {"repeat 2\nrepeat 2\nrepeat 2\nrepeat 2\nwave\nend\nend\nend\nend", "line 4: repeats go three deep at most"},
      {"repeat 2\nrepeat 2\nrepeat 2\nwave 0.2\nend\nend\nend", "\"My Show\": 8 steps, up to about 2 seconds"},
      {"repeat 2.9\nwave\nend", "\"My Show\": 2 steps, up to about 4 seconds"},
      {"repeat 20\n" + repeat_lines("say x", 21) + "end\n", "line 23: too many steps: at most 400"},
      {"repeat 20\n" + repeat_lines("say x", 20) + "end\n", "\"My Show\": 400 steps, up to about 0 seconds"},
      {"repeat 20\n" + repeat_lines("say x", 20) + "end\nsay one more\n", "line 23: too many steps: at most 400"},
      {"repeat 2\nrepeat 20\n" + repeat_lines("say x", 10) + "end\nsay x\nend\n",
       "line 15: too many steps: at most 400"},
      {"repeat 2\nrepeat 20\n" + repeat_lines("say x", 9) + "end\nsay x\nend\n",
       "\"My Show\": 362 steps, up to about 0 seconds"},
      // Lengths: lines and time.
      {repeat_lines("say x", 150), "\"My Show\": 150 steps, up to about 0 seconds"},
      {repeat_lines("say x\n# note\n", 150), "\"My Show\": 150 steps, up to about 0 seconds"},
      {repeat_lines("say x", 151), "too long: at most 150 lines"},
      {repeat_lines("walk left", 13), "\"My Show\": 13 steps, up to about 234 seconds"},
      {repeat_lines("walk left", 14), "too long: about 252 seconds, at most 240 seconds"},
      {"repeat 20\nwalk left\nend", "too long: about 360 seconds, at most 240 seconds"},
      // The editor's "New set" example.
      {"show My Show\nsay Hello, everyone!\nwalk right\nwave 2\nwalk left\nbow 1.5\n",
       "\"My Show\": 5 steps, up to about 40 seconds"},
  };
  // Time totals come from fixed costs per step: thirteen walks at 18 seconds make 234 and fit in
  // 240, while fourteen make 252. The last example adds 18 + 2 + 18 + 1.5 = 39.5 and prints 40.
  for (const auto& c : cases) EXPECT_EQ(set_summary_line(c.text), c.line) << "text:\n" << c.text;
}

TEST(ParseShowScript, FirstFailureStopsTheParse) {
  // The later fault is never reached; the first one is reported with its own line.
  EXPECT_EQ(set_summary_line("wave\nhop 2\nfrob\n"), "line 2: the height must be between 5 and 150");
  // The unknown word sits on the 151st line, and the expected message is about length: the line
  // limit has to be checked before the command word is looked up.
  const std::string too_many_lines = repeat_lines("say x", 150) + "frob\n";
  EXPECT_EQ(set_summary_line(too_many_lines), "too long: at most 150 lines");
}

TEST(ParseShowScript, RepeatOfTwentyBlocksOfTwentyIsCheckedAtItsEnd) {
  // 3 deep with 20 × 20 × 2 copies would be 800 steps: the outer end fails before copying.
  const std::string text = "repeat 2\nrepeat 20\nrepeat 20\nwave 0.2\nend\nend\nend\n";
  EXPECT_EQ(set_summary_line(text), "line 7: too many steps: at most 400");
}

TEST(ParseShowScript, CommentsCutEveryLineAndCaseIsIgnoredInWords) {
  // A # starts a comment even in the middle of spoken text, and the space left before it is
  // trimmed.
  EXPECT_EQ(only_step<step::Say>("say We're #1!").text, "We're");
  EXPECT_EQ(only_step<step::Say>("say Hello").text, "Hello");
  // White space is trimmed at both ends, but runs of spaces inside the text are kept as typed.
  EXPECT_EQ(only_step<step::Say>("  say   Mixed  Case  Text   ").text, "Mixed  Case  Text");
  EXPECT_EQ(only_step<step::Move>("WALK LEFT").x, 0.15f);
  EXPECT_EQ(only_step<step::Move>("Walk Left").x, 0.15f);
  // Sound names are stored in lower case, so later comparisons need only one spelling.
  EXPECT_EQ(only_step<step::Sfx>("sfx BOING").sound, "boing");
  EXPECT_EQ(only_step<step::Sfx>("sfx Pop").sound, "pop");
  EXPECT_EQ(only_step<step::Sfx>("sfx step2").sound, "step2");
  // The carriage return of a Windows line ending is trimmed as trailing white space. One inside
  // the text, as in "say a\rz", is refused instead.
  EXPECT_EQ(only_step<step::Say>("say hi\r\n").text, "hi");
}

TEST(ParseShowScript, UnicodeWhiteSpaceSeparatesWordsAndLowerCaseIsUnicode) {
  // A no-break space must split words just as an ordinary space does; otherwise the whole line
  // would be read as one unknown command.
  EXPECT_EQ(only_step<step::Move>("walk\u00A0right").x, 0.85f);
  EXPECT_EQ(only_step<step::Move>("\u3000walk\u3000centre\u3000").x, 0.5f);
  // Lower-casing only ASCII letters would leave É unchanged, and "ÉTAPE" would not match "étape".
  // Both walks must find the same mark, and the mark line itself adds no step.
  auto s = parse_ok("mark ÉTAPE 30%\nwalk étape\nwalk Étape\n");
  ASSERT_EQ(s.steps.size(), 2u);
  EXPECT_EQ(s.steps[0].get<step::Move>()->x, 0.3f);
  EXPECT_EQ(s.steps[1].get<step::Move>()->x, 0.3f);
}

// Bad `say` lines are refused with their line numbers: bytes that are not UTF-8, a direction override, a control
// character; so are lines with words their command does not take.
TEST(ParseShowScript, BadSayLinesAndExtraWordsAreRefusedByLine) {
  const std::vector<Case> cases = {
      {"say hi\nsay caf\xff", "line 2: the line has bytes that are not UTF-8 text"},
      {"say hi\nwave\nsay \xC3(", "line 3: the line has bytes that are not UTF-8 text"},
      {"say abc\u202Edef", "line 1: say has a direction mark that would turn the text around"},
      {"wave\nsay \u2066x\u2069", "line 2: say has a direction mark that would turn the text around"},
      {"friend say hi \u202Eyou", "line 1: say has a direction mark that would turn the text around"},
      {"guest odette say \u200Fhello", "line 1: say has a direction mark that would turn the text around"},
      {"say a\x7F", "line 1: say has a character it cannot show"},
      {"wave\nface left now", "line 2: too many words: \"now\" is not part of the command"},
      {"hop 20 0.5 high", "line 1: too many words: \"high\" is not part of the command"},
      {"walk left right", "line 1: too many words: \"right\" is not part of the command"},
      {"wave 2 3", "line 1: too many words: \"3\" is not part of the command"},
      {"backdrop night day", "line 1: too many words: \"day\" is not part of the command"},
      {"repeat 2 times\nwave\nend", "line 1: too many words: \"times\" is not part of the command"},
      {"friend wave 2 extra", "line 1: too many words: \"extra\" is not part of the command"},
      // Texts that run to the end of the line stay as they are.
      {"say hello there, everyone", "\"My Show\": 1 steps, up to about 0 seconds"},
      {"friend say hi there", "\"My Show\": 1 steps, up to about 0 seconds"},
      {"show My Big Show\nsay hi", "\"My Big Show\": 1 steps, up to about 0 seconds"},
  };
  // The second UTF-8 case holds a valid lead byte followed by "(", so checking for impossible
  // bytes alone would miss it. For surplus words, the message quotes the first word that the
  // command has no use for.
  for (const auto& c : cases) EXPECT_EQ(set_summary_line(c.text), c.line) << "text:\n" << c.text;
}

TEST(ParseShowScript, ShowNameDefaultAndLaterNameWins) {
  EXPECT_EQ(parse_ok("wave").name, "My Show");
  // The name is trimmed at both ends, and a second `show` line replaces the first without an
  // error.
  EXPECT_EQ(parse_ok("show First\nwave\nshow  Second Name \n").name, "Second Name");
}

TEST(ParseShowScript, MarksResolveToPlacesAndHoldAtMostTwenty) {
  // A mark is resolved when the line using it is parsed. The first two walks get 0.4, the run
  // after the redefinition gets 0.85, and "copy" takes the value that "stage" has at that moment.
  // Marks add no steps, so four steps come from seven lines.
  auto s = parse_ok("mark stage 40%\nwalk stage\nwalk Stage\nmark stage right\nrun stage\nmark copy stage\nwalk copy\n");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].get<step::Move>()->x, 0.4f);
  EXPECT_EQ(s.steps[1].get<step::Move>()->x, 0.4f);
  EXPECT_EQ(s.steps[2].get<step::Move>()->x, 0.85f);
  EXPECT_EQ(s.steps[2].get<step::Move>()->mode, 1u);
  EXPECT_EQ(s.steps[3].get<step::Move>()->x, 0.85f);
  EXPECT_EQ(set_summary_line("mark stage 40%\nwalk stag"),
            "line 2: no mark called \"stag\" (use `mark stag 40%` first)");

  // Four of the twenty places are taken before a script defines any, so sixteen new names fill the
  // table exactly and the next mark line fails.
  std::string sixteen;
  for (int i = 0; i < 16; ++i) sixteen += "mark m" + std::to_string(i) + " " + std::to_string(i) + "%\n";
  auto ok = parse_ok(sixteen + "walk m15\nwalk left\n");
  EXPECT_EQ(ok.steps[0].get<step::Move>()->x, 0.15f);
  EXPECT_EQ(set_summary_line(sixteen + "mark m16 50%\nwave"), "line 17: at most 20 marks");
  // Once 20 names exist, even redefining one of them fails.
  EXPECT_EQ(set_summary_line(sixteen + "mark m3 50%\nwave"), "line 17: at most 20 marks");
  // The limit is tested before the name is looked up, so a built-in place cannot be redefined
  // either once the table is full.
  EXPECT_EQ(set_summary_line(sixteen + "mark left 50%\nwave"), "line 17: at most 20 marks");
  // Redefining with room left replaces the value for later lines only.
  auto re = parse_ok("walk left\nmark left 10%\nwalk left\n");
  EXPECT_EQ(re.steps[0].get<step::Move>()->x, 0.15f);
  EXPECT_EQ(re.steps[1].get<step::Move>()->x, 0.1f);
  // Twenty letters is the longest name allowed, and the lookup ignores case here too.
  EXPECT_EQ(only_step<step::Move>("mark " + std::string(20, 'z') + " 20%\nwalk " + std::string(20, 'Z')).x, 0.2f);
  EXPECT_EQ(only_step<step::Move>("mark a_1 20%\nwalk A_1").x, 0.2f);
}

// Both ends of the range are accepted, and x is stored as a fraction from 0 to 1. The comparisons
// are exact, so the conversion must give the same float as the literal: 12.5% has to be 0.125f,
// with no added rounding error.
TEST(ParseShowScript, PercentagesAndMoves) {
  EXPECT_EQ(only_step<step::Move>("walk 0%").x, 0.0f);
  EXPECT_EQ(only_step<step::Move>("walk 100%").x, 1.0f);
  EXPECT_EQ(only_step<step::Move>("walk 12.5%").x, 0.125f);
  const auto g = only_step<step::Move>("glide 30% 2.5");
  EXPECT_EQ(set_summary_line("glide 30% 2.5 extra words"), "line 1: too many words: \"extra\" is not part of the command");
  // The three movement commands share one step type and are told apart by mode: run gives 1 and
  // glide gives 2. Glide is also the one that must be given its seconds.
  EXPECT_EQ(g.mode, 2u);
  EXPECT_EQ(g.x, 0.3f);
  EXPECT_EQ(g.seconds, 2.5f);
}

TEST(ParseShowScript, HopsLeapsAndGestureDefaults) {
  const auto h = only_step<step::Hop>("hop 35");
  EXPECT_EQ(h.height, 35.0f);
  EXPECT_EQ(h.seconds, 0.6f);
  EXPECT_FALSE(h.flip);
  // A flip is a hop with a flag set, which is why its range errors speak of "hop's seconds".
  const auto f = only_step<step::Hop>("FLIP 40 1.2");
  EXPECT_TRUE(f.flip);
  EXPECT_EQ(f.seconds, 1.2f);

  const auto leap = only_step<step::Leap>("leap right");
  // Checked fatally because the next line dereferences the optional.
  ASSERT_TRUE(leap.x.has_value());
  EXPECT_EQ(*leap.x, 0.85f);
  EXPECT_EQ(leap.height, 80.0f);
  const auto launch = only_step<step::Leap>("launch 180");
  // A launch takes no place, so x stays empty. It cannot be 0 instead, since 0% is a real place on
  // the stage.
  EXPECT_FALSE(launch.x.has_value());
  EXPECT_EQ(launch.height, 180.0f);

  EXPECT_EQ(only_step<step::Gesture>("wave").seconds, 2.0f);
  const auto faint = only_step<step::Gesture>("faint");
  EXPECT_EQ(faint.gesture, Gesture::Faint);
  EXPECT_EQ(faint.seconds, 2.0f);
  // The default length depends on who performs: a faint lasts 2 seconds for the main character but
  // 3 for a friend or guest, whose wave still lasts 2.
  EXPECT_EQ(only_step<step::Friend>("friend faint").action.seconds, 3.0f);
  EXPECT_EQ(only_step<step::Guest>("guest basil faint").action.seconds, 3.0f);
  EXPECT_EQ(only_step<step::Guest>("guest basil wave").action.seconds, 2.0f);

  // Listed in the order of the Gesture enum, because the loop casts the index to that type. A new
  // gesture has to go in the matching position, and the loop bound of 13 has to grow with the
  // list.
  const char* words[] = {"wave", "cheer", "bow", "point", "think", "clap", "dance",
                         "curtsy", "tip", "waltz", "faint", "sing", "serve"};
  for (int i = 0; i < 13; ++i) {
    // The trailing 1 is the optional seconds argument; the friend version below leaves it out, so
    // both forms are covered for each word.
    EXPECT_EQ(only_step<step::Gesture>(std::string(words[i]) + " 1").gesture, static_cast<Gesture>(i)) << words[i];
    const auto a = only_step<step::Friend>(std::string("friend ") + words[i]).action;
    EXPECT_EQ(a.kind, GuestAction::Kind::Gesture);
    EXPECT_EQ(a.gesture, static_cast<Gesture>(i));
  }
}

TEST(ParseShowScript, WordTablesGiveTheirValues) {
  EXPECT_EQ(only_step<step::Face>("face left").direction, 0);
  EXPECT_EQ(only_step<step::Face>("face RIGHT").direction, 1);
  EXPECT_EQ(only_step<step::Face>("face front").direction, 2);

  // `off` and `stop` are two words for the same cue, 255, which marks silence rather than a tune.
  const std::pair<const char*, int> music[] = {{"riff", 0},   {"slide", 1},   {"drums", 2}, {"guitar", 3},
                                               {"encore", 7}, {"backing", 6}, {"off", 255}, {"STOP", 255}};
  for (const auto& [w, cue] : music) EXPECT_EQ(only_step<step::Music>(std::string("music ") + w).cue, cue) << w;

  // `sit` means the same as `stay`, and `follow` the same as `free`. The value for free is -1, so
  // mode has to be signed.
  const std::pair<const char*, int> pets[] = {{"stay", 0}, {"sit", 0},  {"hop", 2},
                                              {"trick", 3}, {"free", -1}, {"follow", -1}};
  for (const auto& [w, mode] : pets) {
    const auto p = only_step<step::Pet>(std::string("pet ") + w);
    EXPECT_EQ(p.mode, mode) << w;
    // Without `go` there is no target, and x keeps its zero default. Only mode tells that apart
    // from a real 0%.
    EXPECT_EQ(p.x, 0.0f);
  }
  const auto go = only_step<step::Pet>("pet go 30%");
  EXPECT_EQ(go.mode, 1);
  EXPECT_EQ(go.x, 0.3f);

  // Balloon is left out and tested on its own below, as the one word of the sixteen that carries a
  // colour.
  const std::pair<const char*, int> holds[] = {{"umbrella", 2}, {"flower", 16},   {"mug", 19},       {"book", 18},
                                               {"icecream", 17}, {"skateboard", 7}, {"surfboard", 8},  {"snowboard", 5},
                                               {"skis", 6},     {"basketball", 11}, {"basket", 14},   {"paper", 10},
                                               {"lifering", 3}, {"watch", 1},      {"phone", 9}};
  for (const auto& [w, prop] : holds) {
    const auto h = only_step<step::Hold>(std::string("hold ") + w);
    EXPECT_EQ(h.prop, prop) << w;
    // The extra parentheses are needed: without them the preprocessor would split the macro's
    // arguments at the commas inside the template and the braces. Four zeros are expected when the
    // word sets no tint.
    EXPECT_EQ(h.tint, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  }
  const auto balloon = only_step<step::Hold>("hold Balloon");
  EXPECT_EQ(balloon.prop, 4);
  EXPECT_EQ(balloon.tint, (std::array<uint8_t, 4>{230, 60, 70, 255}));
  // Putting an object down is a hold step with prop -1, not a step type of its own, so code that
  // reads holds has to check the sign first.
  EXPECT_EQ(only_step<step::Hold>("drop").prop, -1);
  EXPECT_EQ(only_step<step::Hold>("putdown").prop, -1);

  const char* effects[] = {"confetti", "sparks", "smoke", "dust", "notes"};
  for (int i = 0; i < 5; ++i) {
    const auto e = only_step<step::Effect>(std::string("effect ") + effects[i]);
    // An effect's number is its position in this list, so a new effect should be added at the end
    // to keep the existing numbers.
    EXPECT_EQ(e.effect, i);
    // An effect may be given without a place, and the step then records that none was chosen
    // instead of falling back on a position.
    EXPECT_FALSE(e.x.has_value());
  }
  const auto placed = only_step<step::Effect>("effect sparks 70%");
  ASSERT_TRUE(placed.x.has_value());
  EXPECT_EQ(*placed.x, 0.7f);

  for (const auto* name : {"step", "whine", "Thunder", "MEOW"}) {
    auto r = parse_show_script(std::string("sfx ") + name);
    EXPECT_TRUE(r.ok()) << name;
  }
  // A fixed total, so adding or removing a sound means updating this number as well.
  EXPECT_EQ(show_sound_names().size(), 41u);
}

TEST(ParseShowScript, JumpTargets) {
  using T = step::Jump::Target;
  // The three words for the floor are matched in any case, and before the argument could be taken
  // as an app's name.
  for (const char* w : {"jump off", "jump down", "jump floor", "jump Floor"}) EXPECT_EQ(only_step<step::Jump>(w).target, T::Floor) << w;
  for (const char* w : {"jump front", "jump window", "jump front window", "jump onto front window"}) {
    EXPECT_EQ(only_step<step::Jump>(w).target, T::FrontWindow) << w;
  }
  // A leading "onto" is dropped only in lower case and only as a whole word: "onto Safari" gives
  // "safari", "Onto Safari" stays "onto safari", and "ontology" is left whole. White space after
  // it may be a tab or several spaces. The remaining name is lower-cased, accented letters
  // included, while single spaces, hyphens and dots inside it are kept.
  const std::pair<const char*, const char*> apps[] = {{"jump onto Safari", "safari"},
                                                      {"jump Safari", "safari"},
                                                      {"jump Onto Safari", "onto safari"},
                                                      {"jump Google Chrome", "google chrome"},
                                                      {"jump onto  Visual-Studio.Code ", "visual-studio.code"},
                                                      {"jump Écran2", "écran2"},
                                                      {"jump ontology", "ontology"},
                                                      {"jump onto ontology", "ontology"},
                                                      {"jump onto\tSafari", "safari"}};
  for (const auto& [line, app] : apps) {
    const auto j = only_step<step::Jump>(line);
    EXPECT_EQ(j.target, T::App) << line;
    EXPECT_EQ(j.app, app) << line;
  }
}

TEST(ParseShowScript, FriendAndGuestActions) {
  using K = GuestAction::Kind;
  // `come` without a place and `come` with one are separate kinds, so a reader of the action knows
  // whether x holds a target.
  EXPECT_EQ(only_step<step::Friend>("friend come").action.kind, K::Come);
  const auto come = only_step<step::Guest>("guest Odette come 30%");
  EXPECT_EQ(come.guest, 0u);
  EXPECT_EQ(come.action.kind, K::ComeTo);
  EXPECT_EQ(come.action.x, 0.3f);
  const auto go = only_step<step::Friend>("friend go right");
  EXPECT_EQ(go.action.kind, K::Go);
  EXPECT_EQ(go.action.x, 0.85f);
  const std::pair<const char*, K> plain[] = {{"stay", K::Stay}, {"hop", K::Hop}, {"free", K::Free}, {"leave", K::Leave}};
  for (const auto& [w, kind] : plain) {
    EXPECT_EQ(only_step<step::Friend>(std::string("friend ") + w).action.kind, kind) << w;
    EXPECT_EQ(only_step<step::Guest>(std::string("guest ferdinand ") + w).action.kind, kind) << w;
  }
  // Guests are numbered in the order the parser's error message lists them, starting from 0.
  const std::pair<const char*, uint64_t> guests[] = {{"odette", 0}, {"basil", 1}, {"VALENTINA", 2}, {"ferdinand", 3}};
  for (const auto& [g, n] : guests) EXPECT_EQ(only_step<step::Guest>(std::string("guest ") + g + " hop").guest, n);

  const auto basil = only_step<step::Guest>("guest basil say Hello there");
  EXPECT_EQ(basil.guest, 1u);
  EXPECT_EQ(basil.action.kind, K::Say);
  EXPECT_EQ(basil.action.text, "Hello there");
  EXPECT_EQ(only_step<step::Friend>("friend say Hi everyone!").action.text, "Hi everyone!");
  // The text is what follows the action word itself, whatever its letter case or later words.
  EXPECT_EQ(only_step<step::Friend>("friend Say sayonara").action.text, "sayonara");
  EXPECT_EQ(only_step<step::Guest>("guest basil SAY essay time").action.text, "essay time");
}

TEST(ParseShowScript, PropsAndBackdropMakeNoSteps) {
  const auto s = parse_ok("backdrop NEON\nprop curtains left\nprop podium 20%\nprop spotlight centre\nbackdrop dawn\nwave\n");
  // The last backdrop wins, so dawn (1) replaces the earlier neon.
  EXPECT_EQ(s.backdrop, 1);
  ASSERT_EQ(s.props.size(), 3u);
  // Curtains were asked for at the left, whose place is 0.15, yet they are stored at 0.5: their
  // position is fixed whatever place the script gives.
  EXPECT_EQ(s.props[0], (ShowProp{1, 0.5f}));
  EXPECT_EQ(s.props[1], (ShowProp{0, 0.2f}));
  EXPECT_EQ(s.props[2], (ShowProp{2, 0.5f}));
  EXPECT_EQ(s.steps.size(), 1u);
  // 255 means that the script chose no backdrop; 0 cannot serve for that because it is a
  // backdrop's number.
  EXPECT_EQ(parse_ok("wave").backdrop, 255);

  // Eight identical props still fill the limit, since entries are counted without looking for
  // duplicates.
  const std::string eight = repeat_lines("prop spotlight 10%", 8);
  EXPECT_EQ(parse_ok(eight + "wave").props.size(), 8u);
  EXPECT_EQ(set_summary_line(eight + "prop curtains\nwave"), "line 9: at most 8 props");
  // Prop lines count toward the 150 lines.
  EXPECT_EQ(set_summary_line(repeat_lines("backdrop night", 100) + repeat_lines("wave 0.2", 51)),
            "too long: at most 150 lines");
}

TEST(ParseShowScript, RepeatsCopyTheirStepsInOrder) {
  // The inner block becomes c, c, so the outer body is b, c, c, and two copies of it stand between
  // a and d. The order of the copies matters as much as their number.
  const auto s = parse_ok("say a\nrepeat 2\n  say b\n  repeat 2\n    say c\n  end\nend\nsay d\n");
  std::vector<std::string> said;
  for (const auto& st : s.steps) said.push_back(st.get<step::Say>()->text);
  EXPECT_EQ(said, (std::vector<std::string>{"a", "b", "c", "c", "b", "c", "c", "d"}));
  EXPECT_EQ(say_lines_of_set("repeat 3\nsay hi\nwave\nend\nsay bye"),
            (std::vector<std::string>{"hi", "hi", "hi", "bye"}));
  // A script that fails to parse yields no lines at all, not the ones read before the error, even
  // though "say hi" was valid.
  EXPECT_TRUE(say_lines_of_set("say hi\nfrob").empty());
}

TEST(EstimateShowSeconds, CountsEveryKindOfStep) {
  // Walking costs a flat 18 seconds and running 8, whatever the distance. Jumps, leaps and
  // launches cost 3 each, and glides, hops, waits and gestures cost their own seconds. Speech,
  // sounds, music, pet commands, held objects, turns, effects and a guest's `go` add nothing, so
  // the last nine commands leave the total unchanged.
  const auto s = parse_ok(
      "walk left\nrun right\nglide centre 2.5\nhop 30 0.5\nflip 30 1\nwave 1.5\nwait 0.5\njump front\nleap left\n"
      "launch 100\nfriend bow 1.25\nguest basil curtsy 0.75\nfriend say hi\nguest odette go 20%\nsay hi\nsfx pop\n"
      "music riff\npet hop\nhold mug\nface left\neffect smoke\n");
  // 18 + 8 + 2.5 + 0.5 + 1 + 1.5 + 0.5 + 3 + 3 + 3 + 1.25 + 0.75
  EXPECT_FLOAT_EQ(estimate_show_seconds(s.steps), 43.0f);
  EXPECT_EQ(estimate_show_seconds({}), 0.0f);
}

TEST(ScriptLanguageSummary, NamesTheCommands) {
  const auto s = script_language_summary();
  // The middle dot and the ellipsis are multi-byte UTF-8 characters in the summary, so it must not
  // be cut at an arbitrary byte.
  EXPECT_TRUE(s.starts_with("show NAME · "));
  EXPECT_NE(s.find("repeat N … end."), std::string_view::npos);
  EXPECT_TRUE(s.ends_with("# starts a comment."));
}

}  // namespace
}  // namespace zeppik::shows
