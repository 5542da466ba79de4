// The organiser asked for in people's own words, through the app's own chat host: the to-do list by its everyday
// verbs, notes, the vault by the names people give it, the plain answers (days, dates, the timer, sums,
// percentages and units), settings by words, and trips, sports and games by their everyday names.
#include <gtest/gtest.h>

#include "src/chat/dates.h"
#include "src/chat/todos.h"
#include "src/app/vault_side.h"
#include "src/memory/todo.h"
#include "src/vault/jobs.h"
#include "tests/chat/named_requests_fixture.h"

namespace zeppik {
namespace {

using namespace named_requests;

// Checks how everyday wording for to-dos, notes, the vault, answers, settings and play is
// understood, in two ways. The table tests pair a phrase with a Want and hand the rows to run,
// which asks for a reply to each phrase and compares its words and commands without carrying the
// commands out. The OrganiserCarriedOut tests type into the chat, run frames and look at the state
// and lines that result. Both start from the to-dos that SetUp puts on the list. The environment
// here is registered during static initialisation, ahead of RUN_ALL_TESTS, and googletest owns and
// deletes it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// A to-do added with exactly this text.
Want todo(std::string text) { return does(cmd::AddTodo{std::move(text)}); }
// A to-do added whose stored title (once its date words are read) is this one.
Want todo_titled(std::string title) {
  // The command's text is put through the date reader and the title that comes out is compared, so
  // a row does not depend on how the date words sit in the text. The moment given to the reader is
  // 9:00 on 7 January 2026 (9 * 3600 seconds into the day), the same as the fixture's
  // kWednesday9am; change one and the other must follow.
  return {[title](const BrainReply& b) {
            const auto* a = b.commands.size() == 1 ? b.commands[0].as<cmd::AddTodo>() : nullptr;
            if (!a) return false;
            chat::LocalNow now{CalendarDate{2026, 1, 7}, TimeOfDay{9 * 3600, 0}};
            return chat::parse_due_date(a->text, now).todo.title == title;
          },
          "AddTodo titled \"" + title + "\""};
}
// The text is the one the command carries, which need not equal the title on the list: "cross the
// ironing off my list" expects "ironing" although the list holds "the ironing", while "the ironing
// is done" keeps the article.
Want tick(std::string text) { return does(cmd::TickOffTodo{std::move(text)}); }
Want note(std::string text) { return does(cmd::AddNote{std::move(text)}); }
Want forget(std::string text) { return does(cmd::ForgetNote{std::move(text)}); }
// The question before a to-do leaves the list, naming it as it stands there.
Want asks_remove(std::string title) {
  // The reply must equal this line in full, so rewording the question breaks each removal row, and
  // the carried-out removal test that spells the same line out. The title is the listed one, not
  // the typed one: "delete the milk one from my tasks" has to name "buy milk".
  const std::string line = "Remove \"" + title + "\" from your list? (yes or no)";
  return {[line](const BrainReply& b) { return b.commands.empty() && b.reply == line; }, "the question '" + line + "'"};
}
Want list_todos() { return does(cmd::ListTodos{}); }
Want vault() {
  // Accepts OpenVault whatever its fields hold. Rows where the action or the name matters compare
  // the whole command through does instead.
  return {[](const BrainReply& b) { return b.commands.size() == 1 && b.commands[0].as<cmd::OpenVault>(); }, "OpenVault"};
}
// A reply holding these words that never holds those (and carries no command).
Want says_not(std::string words, std::string never) {
  // The second text is usually the answer for today, which a misread question would give: for
  // "what day is tomorrow" the reply must hold "Thursday" and must not hold "Wednesday". Both
  // searches are case-sensitive.
  return {[words, never](const BrainReply& b) {
            return b.commands.empty() && b.reply.find(words) != std::string::npos &&
                   b.reply.find(never) == std::string::npos;
          },
          "a reply holding \"" + words + "\" and not \"" + never + "\""};
}
// Never these words (a day that cannot be read is not given as today). Whether a question may start something
// is the clause reading's to say, not this table's.
Want never_says(std::string never) {
  // For questions whose day the chat has no way to know, such as "what day is the party". Only the
  // absence of the words is tested, so the reply is free to say it in its own way.
  return {[never](const BrainReply& b) { return b.reply.find(never) == std::string::npos; }, "no \"" + never + "\""};
}
Want the_time() {
  // Only the start of the reply is compared, so seconds or a closing phrase may follow. Unlike
  // time_with_a_glance, it does not look at the commands.
  return {[](const BrainReply& b) { return b.reply.rfind("It's 9:00", 0) == 0; }, "the time (\"It's 9:00...\")"};
}

// Gives each test the fixture's app with four open to-dos on its list. The titles are written
// straight into the block, not typed, so they stand exactly as spelled here, "the ironing" with
// its article included; the tick and removal rows rely on these spellings.
struct OrganiserPhrasings : NamedRequests {
  void SetUp() override {
    // Must come first: the base SetUp builds the app that the loop below writes to.
    NamedRequests::SetUp();
    for (const char* title : {"buy milk", "call the plumber", "the ironing", "renew passport"}) {
      Todo t;
      t.title = title;
      app->block.todos.push_back(t);
    }
  }
};

TEST_F(OrganiserPhrasings, TheToDoListByItsEverydayVerbs) {
  // Many rows tick off or remove the same to-do. That works because a reply's commands are only
  // compared, not carried out, so "buy milk" is still listed for the next row. A removal row
  // leaves a yes-or-no question pending, and think clears it before each phrase; otherwise the
  // next phrase could be taken as the answer.
  const std::vector<Row> rows = {
      // Adding, in any word order; the list's own words never stay in the item.
      {"todo add", "add call the plumber to my todos", todo("call the plumber")},
      {"todo add", "add call the plumber to my todo", todo("call the plumber")},
      {"todo add", "add milk to my tasks", todo("milk")},
      {"todo add", "add eggs to my to-do list", todo("eggs")},
      {"todo add", "add pay the gas bill to my to do list", todo("pay the gas bill")},
      {"todo add", "add bread to the list", todo("bread")},
      {"todo add", "add stamps to my list please", todo("stamps")},
      {"todo add", "can you add ring the vet to my todo list", todo("ring the vet")},
      {"todo add", "add to my list buy stamps", todo("buy stamps")},
      {"todo add", "add to my to do list: book the mot", todo("book the mot")},
      {"todo add", "to my list add pick up the dry cleaning", todo("pick up the dry cleaning")},
      {"todo add", "stick bin day on my list", todo("bin day")},
      {"todo add", "stick buy a birthday card on the list", todo("buy a birthday card")},
      {"todo add", "put cancel the gym on my list", todo("cancel the gym")},
      {"todo add", "pop wrap presents on my to do list", todo("wrap presents")},
      {"todo add", "add clean the gutters to my task list", todo("clean the gutters")},
      {"todo add", "put water the plants on my todos", todo("water the plants")},
      {"todo add", "add get petrol to my list tomorrow", todo_titled("get petrol")},
      {"todo add", "add email sarah to my todos friday", todo_titled("email sarah")},
      {"todo add", "on my list put phone the bank", todo("phone the bank")},
      // Ticking off.
      {"todo done", "cross buy milk off", tick("buy milk")},
      {"todo done", "cross off buy milk", tick("buy milk")},
      {"todo done", "cross the ironing off my list", tick("ironing")},
      {"todo done", "strike buy milk off my list", tick("buy milk")},
      {"todo done", "strike off the ironing", tick("ironing")},
      {"todo done", "the ironing is done", tick("the ironing")},
      {"todo done", "buy milk is done", tick("buy milk")},
      {"todo done", "i've finished the ironing", tick("ironing")},
      {"todo done", "ive finished the ironing", tick("ironing")},
      {"todo done", "I have finished renew passport", tick("renew passport")},
      {"todo done", "tick buy milk off my list", tick("buy milk")},
      {"todo done", "mark buy milk as done", tick("buy milk")},
      {"todo done", "check off call the plumber", tick("call the plumber")},
      // Taking one off the list asks first.
      {"todo remove", "get rid of buy milk on my list", asks_remove("buy milk")},
      {"todo remove", "get rid of the ironing from my list", asks_remove("the ironing")},
      {"todo remove", "remove buy milk from my list", asks_remove("buy milk")},
      {"todo remove", "delete renew passport from my to do list", asks_remove("renew passport")},
      {"todo remove", "take call the plumber off my list", asks_remove("call the plumber")},
      {"todo remove", "remove the plumber from my todos", asks_remove("call the plumber")},
      {"todo remove", "delete the milk one from my tasks", asks_remove("buy milk")},
      // Asking what is on it.
      {"todo list", "what's left on my list", list_todos()},
      {"todo list", "whats left on my list", list_todos()},
      {"todo list", "what's left to do", list_todos()},
      {"todo list", "what do i have on today", list_todos()},
      {"todo list", "what have i got on today", list_todos()},
      {"todo list", "whats on my list", list_todos()},
      {"todo list", "what's on my to do list?", list_todos()},
      {"todo list", "show me my todos", list_todos()},
      {"todo list", "read me my list", list_todos()},
      {"todo list", "what's on my tasks", list_todos()},
  };
  // A row that misses is reported with ADD_FAILURE, which does not stop the test, so one run shows
  // all the misses along with the score of each family.
  run(rows, "to-do verbs");
}

TEST_F(OrganiserPhrasings, NotesByTheWordsPeopleUse) {
  // These give the forget rows something to find: "boiler", "tulips" and "jo" each occur in a
  // note. ForgetNote is expected to carry just those search words, not the note's full text. Two
  // of the adding rows use the very same texts, so asking to note something already noted must
  // still give a plain AddNote.
  app->block.notes = {"the boiler man comes on tuesday", "jo likes tulips"};
  const std::vector<Row> rows = {
      {"notes", "note: dentist on tuesday", note("dentist on tuesday")},
      {"notes", "jot down that the boiler man comes on tuesday", note("the boiler man comes on tuesday")},
      {"notes", "make a note saying buy a gift for sam", note("buy a gift for sam")},
      {"notes", "make a note that the car needs an mot", note("the car needs an mot")},
      {"notes", "jot this down: jo likes tulips", note("jo likes tulips")},
      {"notes", "write down that the spare key is under the pot", note("the spare key is under the pot")},
      {"notes", "take a note saying the bins go out on thursday", note("the bins go out on thursday")},
      {"notes", "Note: the wifi box is in the hall", note("the wifi box is in the hall")},
      {"notes", "bin the note about the boiler", forget("boiler")},
      {"notes", "delete the note about tulips", forget("tulips")},
      {"notes", "remove the note about the boiler", forget("boiler")},
      {"notes", "get rid of the note about tulips", forget("tulips")},
      {"notes", "bin the boiler note", forget("boiler")},
      {"notes", "delete my note about jo", forget("jo")},
  };
  run(rows, "notes");
}

TEST_F(OrganiserPhrasings, TheVaultByItsEverydayNames) {
  // In these rows the first field of OpenVault is 1 for looking something up, 2 for saving a new
  // login and 3 for locking, and the second is the bare name, without "my", "the" or "password":
  // "whats my netflix password" gives 1 and "netflix". A phrase that names nothing in particular,
  // such as "what is a passcode", need only open the vault.
  const std::vector<Row> rows = {
      {"vault", "open the password keeper", vault()},
      {"vault", "password keeper", vault()},
      {"vault", "show me my passwords", vault()},
      {"vault", "my passwords", vault()},
      {"vault", "my logins", vault()},
      {"vault", "show my logins", vault()},
      {"vault", "open the vault", vault()},
      {"vault", "unlock the vault", vault()},
      {"vault", "unlock my vault please", vault()},
      {"vault", "lock the vault", does(cmd::OpenVault{3, ""})},
      {"vault", "lock my vault please", does(cmd::OpenVault{3, ""})},
      {"vault", "what's the code for the alarm", does(cmd::OpenVault{1, "alarm"})},
      {"vault", "whats my netflix password", does(cmd::OpenVault{1, "netflix"})},
      {"vault", "whats the door code", does(cmd::OpenVault{1, "door"})},
      {"vault", "i forgot my amazon login", does(cmd::OpenVault{1, "amazon"})},
      {"vault", "what is the wifi password", does(cmd::OpenVault{1, "wifi"})},
      {"vault", "what is a passcode", vault()},
      {"vault", "save my bank login", does(cmd::OpenVault{2, "bank"})},
      {"vault", "save a new login for amazon", does(cmd::OpenVault{2, "amazon"})},
  };
  run(rows, "vault names");
}

TEST_F(OrganiserPhrasings, PlainAnswersAndNeverAConfidentWrongOne) {
  // A timer with 2:26 left, as the hourglass shows it.
  {
    chat::Reminder r;
    r.text = "Time's up!";
    // The start and end are on the app's running clock: 34 seconds gone and 146 to go, a timer of
    // 180 seconds in all. 146 is 2 * 60 + 26, hence the 2:26 in the rows. No frame runs between
    // rows, so the time left does not shrink while the table is worked through.
    r.start = app->life.m.clock - 34;
    r.end = app->life.m.clock + 146;
    // The same end on the wall clock, 146 seconds after nine. It has to agree with the end above,
    // or the timer would be due at two different moments.
    r.due = kWednesday9am + 146;
    app->chat_side->engine.reminders.reminders.push_back(r);
  }
  // Days are counted from 7 January 2026, today not included: Friday the 9th is 2 days off and the
  // 14th is 7. New year means 1 January 2027, 365 - 6 = 359 days away, and Christmas is day 359 of
  // the year, 359 - 7 = 352 days away.
  const std::vector<Row> rows = {
      // Wednesday 7 January 2026, 09:00.
      {"days", "what day is it tomorrow?", says_not("Thursday", "Wednesday")},
      {"days", "what day is tomorrow", says_not("Thursday", "Wednesday")},
      {"days", "whats the date tomorrow", says_not("8 January", "7 January")},
      {"days", "what's the date on friday", says_not("9 January", "7 January")},
      {"days", "what date is friday", says_not("9 January", "7 January")},
      {"days", "what date is next monday", says_not("12 January", "7 January")},
      {"days", "what day was yesterday", says_not("Tuesday", "Wednesday")},
      {"days", "what day is the party", never_says("Wednesday")},
      {"days", "what's the date of the school fair", never_says("Wednesday")},
      {"days", "how long until new year", says("359 days")},
      {"days", "how long till new years", says("359 days")},
      {"days", "how many days until friday", says("2 days")},
      {"days", "how long until friday", says("2 days")},
      {"days", "how long until the 14th", says("7 days")},
      {"days", "how many days till christmas", says("352 days")},
      {"time", "time?", the_time()},
      {"time", "whats the time", the_time()},
      {"time", "whats the time?", the_time()},
      {"time", "wots the time", the_time()},
      {"time", "what time is it mate", the_time()},
      {"time", "time pls", the_time()},
      {"time", "the time please", the_time()},
      {"timer", "how long is left on the timer?", says("2:26")},
      {"timer", "how much time is left on the timer", says("2:26")},
      {"timer", "how long left on the timer", says("2:26")},
      {"timer", "how long on the timer", says("2:26")},
      {"timer", "whats left on the timer", says("2:26")},
      {"timer", "time left?", says("2:26")},
      {"timer", "how long is left on the timer i set", says("2:26")},
      {"sums", "square root of 144", says("12")},
      {"sums", "what's the square root of 81", says("9")},
      {"sums", "whats the square root of 2", says("1.414")},
      {"sums", "sqrt 16", says("4")},
      {"sums", "15 % off 60", says("51")},
      {"sums", "15% off 60", says("51")},
      {"sums", "what's 20% off 80", says("64")},
      {"sums", "what percentage is 12 of 48", says("25%")},
      {"sums", "12 is what percent of 48", says("25%")},
      {"sums", "what percent of 48 is 12", says("25%")},
      {"sums", "a 15 % tip on 40", says("6")},
      {"sums", "15% tip on 40", says("6")},
      {"sums", "whats a 20 percent tip on 55", says("11")},
      {"sums", "60 plus 20 %", says("72")},
      {"sums", "60 + 20%", says("72")},
      {"sums", "80 minus 25%", says("60")},
      {"sums", "what is 20% of 150", says("30")},
      {"sums", "17.5 percent of 200", says("35")},
      {"units", "10 stone in kg", says("63.5")},
      {"units", "how many kg is 10 stone", says("63.5")},
      {"units", "70 kg in stone", says("11")},
      {"units", "2 pints in ml", says("1137")},
      {"units", "a pint in litres", says("0.57")},
      {"units", "2 cups in ml", says("473")},
      {"units", "8 ounces in grams", says("227")},
      {"units", "8oz in grams", says("227")},
      {"units", "5 miles in km", says("8.05")},
      {"units", "3.5 miles in km", says_not("3.5 miles", "3. 5")},
      {"units", "how many miles is 10 km", says("6.21")},
      {"units", "100 km in miles", says("62.14")},
      {"units", "70 f in c", says("21.11")},
      {"units", "70°F in celsius", says("21.11")},
      {"units", "20 degrees c in f", says("68")},
      {"units", "5 feet in cm", says("152")},
      {"units", "6 foot in cm", says("183")},
      {"units", "5 foot 10 in cm", says("178")},
      {"units", "5ft 10in in cm", says("178")},
      {"units", "180 cm in feet", says("5 feet 10.9 inches")},
      {"units", "how many feet is 2 metres", says("6.56 feet")},
  };
  // A percentage added or taken away is a share of the number before it: 60 plus 20% is 60 + 12 =
  // 72, and 80 minus 25% is 80 - 20 = 60. Pints are imperial, 2 * 568.26 = 1137 ml rounded, while
  // cups are US ones, 2 * 236.59 = 473 ml. 5 foot 10 is 70 inches, 177.8 cm, said as 178. The rows
  // search for the figure inside the reply, so the wording around it may change but the rounding
  // may not.
  run(rows, "answers");
}

TEST_F(OrganiserPhrasings, SettingsByWords) {
  // The base SetUp switches the voice off, so it is switched on for this table. The rows asking
  // for the voice back must therefore give SetTalking{true} even though it is already on.
  app->block.voice = true;
  // does compares whole commands, so the direction has to be right as well as the kind:
  // voice_speed takes false for slower and true for faster, SetDarkMode takes 1 for dark and 0 for
  // light, and SetSound's first field is 0 for up and 1 for down.
  const std::vector<Row> rows = {
      {"settings", "slow down when you talk", does(cmd::SetHelperOption{"voice_speed", false})},
      {"settings", "talk slower", does(cmd::SetHelperOption{"voice_speed", false})},
      {"settings", "can you speak more slowly", does(cmd::SetHelperOption{"voice_speed", false})},
      {"settings", "talk a bit quicker", does(cmd::SetHelperOption{"voice_speed", true})},
      {"settings", "speak faster please", does(cmd::SetHelperOption{"voice_speed", true})},
      {"settings", "turn your voice back on", does(cmd::SetTalking{true})},
      {"settings", "i want to hear your voice again", does(cmd::SetTalking{true})},
      {"settings", "switch to the dark look", does(cmd::SetDarkMode{1})},
      {"settings", "go dark", does(cmd::SetDarkMode{1})},
      {"settings", "use the dark theme", does(cmd::SetDarkMode{1})},
      {"settings", "light theme please", does(cmd::SetDarkMode{0})},
      {"settings", "turn the sound up", does(cmd::SetSound{0, 0})},
      {"settings", "turn the sound down", does(cmd::SetSound{1, 0})},
      {"settings", "make it louder", does(cmd::SetSound{0, 0})},
      {"settings", "where are the settings", does(cmd::FetchDockApp{"Settings"})},
      {"settings", "what settings are there", does(cmd::FetchDockApp{"Settings"})},
      {"settings", "show me the settings", does(cmd::FetchDockApp{"Settings"})},
  };
  run(rows, "settings");
}

TEST_F(OrganiserPhrasings, TripsSportsAndGamesByEverydayWords) {
  // The numbers are the ones the commands carry, so renumbering a sport, game or ride breaks its
  // rows. Sports run 0 hoops, 1 football, 2 mini golf, 3 bowling; rides are 1 for the slopes, 2
  // for ice skating and 3 for waves; game 4 is fishing. A holiday with no vehicle named is
  // expected to be the plane trip, kind 1.
  const std::vector<Row> rows = {
      {"trips", "let's go on holiday", trip(1)},
      {"trips", "go on a vacation", trip(1)},
      {"trips", "fancy a holiday?", trip(1)},
      {"trips", "take a spin in the car", trip(0)},
      {"trips", "lets go for a spin in the car", trip(0)},
      {"trips", "go for a drive", trip(0)},
      {"trips", "take us on a road trip", trip(0)},
      {"trips", "go for a swim", trip(2)},
      {"trips", "lets go swimming", trip(2)},
      {"trips", "fancy a dip", trip(2)},
      {"trips", "go up in a hot air balloon", trip(3)},
      {"trips", "lets fly somewhere", trip(1)},
      {"sports", "fancy a kick-about", sport(1)},
      {"sports", "lets have a kick about", sport(1)},
      {"sports", "kickabout?", sport(1)},
      {"sports", "shoot some hoops", sport(0)},
      {"sports", "play hoops with me", sport(0)},
      {"sports", "lets play footy", sport(1)},
      {"sports", "play some footie", sport(1)},
      {"sports", "ten pin bowling", sport(3)},
      {"sports", "crazy golf", sport(2)},
      {"sports", "mini golf please", sport(2)},
      {"sports", "play some b-ball", sport(0)},
      {"games", "let's go fishing", game(4)},
      {"games", "lets go fishin", game(4)},
      {"games", "go fish", game(4)},
      {"games", "fancy a spot of fishing", game(4)},
      {"rides", "go ice skating", ride(2)},
      {"rides", "hit the slopes", ride(1)},
      {"rides", "catch some waves", ride(3)},
  };
  run(rows, "trips, sports and games");
}

// "again" at the end of a short request is that request, not a repeat of the last command. The brain's again-step
// reads it first today, so this row stands apart from the settings table until that step leaves it alone.
TEST_F(OrganiserPhrasings, TheVoiceBackOnWhenAgainEndsIt) {
  // The voice is still off here, as the base SetUp leaves it, unlike in the settings table above.
  const std::vector<Row> rows = {
      {"settings", "talk to me again", does(cmd::SetTalking{true})},
  };
  run(rows, "settings ending in again");
}

// Carried out through the real passes: a removal waits for its yes, then the to-do leaves the list and its card's
// Undo brings it back.
struct OrganiserCarriedOut : OrganiserPhrasings {
  // Runs 60 frames of 0.1 s, six seconds of app time, so the reply and its commands have time to
  // come through. Unlike think, it leaves a pending question in place, which is what lets a
  // following "yes" or "no" answer it. Tests that count time must add these six seconds for each
  // message.
  std::vector<std::string> type(const std::string& text) {
    return type_and_run(text, 60);
  }
  // Wants the exact title and a to-do not yet done, so one that was ticked off counts as gone just
  // like one that was removed.
  bool open(std::string_view title) const {
    for (const Todo& t : app->block.todos)
      if (t.title == title && !t.done) return true;
    return false;
  }
};

TEST_F(OrganiserCarriedOut, ARemovalAsksThenRemovesAndCanBeUndone) {
  auto lines = type("get rid of buy milk on my list");
  EXPECT_TRUE(open("buy milk")) << "nothing leaves the list before the yes: " << all(lines);
  ASSERT_FALSE(lines.empty());
  // The last line is taken because the character may say something else first during the frames.
  EXPECT_EQ(lines.back(), "Remove \"buy milk\" from your list? (yes or no)");
  lines = type("yes");
  EXPECT_FALSE(open("buy milk")) << all(lines);
  const auto& cards = app->chat_side->engine.chat.cards;
  // These two must stop the test on failure, since the code below reads the last card and the
  // value of its undo, and neither may be read when empty.
  ASSERT_FALSE(cards.empty());
  ASSERT_TRUE(cards.back().undo.has_value());
  {
    ChatCall call(*app);
    chat::apply_card_undo(call.cx, *cards.back().undo);
  }
  EXPECT_TRUE(open("buy milk")) << "the card's Undo puts it back";
}

TEST_F(OrganiserCarriedOut, ANoKeepsTheToDo) {
  type("remove call the plumber from my list");
  // Answers the question left pending by the message before; with no frames or other message in
  // between to settle it, the "no" can only belong to that removal.
  const auto lines = type("no");
  EXPECT_TRUE(open("call the plumber")) << all(lines);
}

TEST_F(OrganiserCarriedOut, ThePlumberIsSavedWithoutPiecesOfTheListPhrase) {
  type("add call the plumber to my todos");
  bool found = false;
  for (const Todo& t : app->block.todos) {
    // The whole list is searched, not just the new entry, so a stray piece in a title of its own
    // is caught too.
    EXPECT_EQ(t.title.find(". s"), std::string::npos) << t.title;
    found = found || (t.title == "call the plumber" && !t.done);
  }
  EXPECT_TRUE(found);
}

TEST_F(OrganiserCarriedOut, TheTimerSaysItsOwnTimeLeft) {
  type("set a timer for 5 minutes");
  for (int i = 0; i < 100; ++i) frame(0.1f);  // ten seconds more: 4:44 left after the typing's six
  const auto lines = type("how long is left on the timer?");
  ASSERT_FALSE(lines.empty());
  // Of the 300 seconds, 6 pass after the first message and 10 in the loop, which leaves 284, or
  // 4:44. Matching "4:4" accepts anything from 4:40 to 4:49, so the short wait before the reply
  // does not matter.
  EXPECT_NE(lines.front().find("4:4"), std::string::npos) << all(lines);
  EXPECT_EQ(lines.front().find("9:0"), std::string::npos) << "not the clock: " << all(lines);
}

TEST_F(OrganiserCarriedOut, NoTimerRunningIsSaidSo) {
  // Each test gets a newly built app, so a timer set in another test cannot show up here.
  const auto lines = type("how long is left on the timer");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.front().find("no timer"), std::string::npos) << all(lines);
}

TEST_F(OrganiserCarriedOut, TheVaultOpensOnTheSearchAndTheNewLogin) {
  // Checked before the reference is taken, as the window is dereferenced on the next line and used
  // through both messages.
  ASSERT_TRUE(app->vault->window);
  auto& w = *app->vault->window;
  const auto lines = type("what's the code for the alarm");
  EXPECT_EQ(std::string(w.search_text.view()), "alarm") << all(lines);
  EXPECT_TRUE(w.window_open) << all(lines);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Unlock your vault and it shows what it has for \"alarm\". I never say a secret in the chat.");
  // The second message goes to the same window, still open from the first. The six seconds of
  // frames are well inside the three minutes the reply promises, so the waiting login must still
  // be there to compare.
  const auto login = type("save my bank login");
  // The vault is locked here: the new login waits for the unlock.
  EXPECT_EQ(w.pending_new_login, std::optional<std::string>("bank"));
  ASSERT_FALSE(login.empty());
  EXPECT_EQ(login.back(), "Unlock your vault and a new login for bank opens there. It waits 3 minutes.");
}

TEST_F(OrganiserCarriedOut, AnAmountWithAPointIsSaidBackWhole) {
  const auto lines = type("3.5 miles in km");
  ASSERT_FALSE(lines.empty());
  // 3.5 * 1.609344 is 5.6327, said as 5.63. The whole line is compared, so a gap or break at
  // either decimal point fails the test.
  EXPECT_EQ(lines.front(), "3.5 miles is about 5.63 km.") << all(lines);
}

TEST_F(OrganiserCarriedOut, TheSpeechSpeedChangesByWords) {
  // A known starting speed, so the checks below need only the direction of the change and not the
  // size of a step.
  app->block.voice_speed = 100;
  type("slow down when you talk");
  EXPECT_LT(app->block.voice_speed, 100);
  type("talk a bit quicker");
  // Asked twice because the speed was lowered first: a single step up might do no more than bring
  // it back to 100, and the check wants it above that.
  type("talk a bit quicker");
  EXPECT_GT(app->block.voice_speed, 100);
}

}  // namespace
}  // namespace zeppik
