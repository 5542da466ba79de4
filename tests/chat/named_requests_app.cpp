// Requests as people type them, through the app's own chat host (the real catalogues, pages and executor): each
// feature by the name the program shows for it, with the words people put around it, reminders with the time
// anywhere, questions with a plain answer, and the misroutes that must never come back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_platform.h"
#include "src/acts/registry.h"
#include "src/acts/trip.h"
#include "src/app/acts_pass.h"
#include "src/app/acts_ops.h"
#include "src/app/app.h"
#include "src/app/chat_side.h"
#include "src/chat/brain.h"
#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_play.h"
#include "src/chat/talk_sticky.h"
#include "src/tools/gadgets.h"
#include "src/ui/app_window.h"
#include "tests/app/app_fixture.h"
#include "src/app/app_window_state.h"
#include "src/tasks/day/day_state.h"

namespace zeppik {
namespace {

namespace cmd = chat::cmd;
using chat::BrainReply;
using chat::Command;

// The constant exists for the call in its initialiser: it runs while the program's globals are set
// up, so the environment is registered before any test starts. GoogleTest takes ownership of the
// object, so nothing here may delete it.
const auto* const kPrivateHome = ::testing::AddGlobalTestEnvironment(new testing::PrivateHomeForAllTests);

// Wednesday 7 January 2026, 09:00:00 UTC.
constexpr std::int64_t kWednesday9am = 1767776400;

// What a reply must hold: a check and the words the failure report shows.
struct Want {
  // Gets the whole reply, so one check can look at the text and the commands together. The
  // function has to own what it compares with, because the rows keep it long after the helper that
  // built it has returned; that is why the helpers below capture by value.
  std::function<bool(const BrainReply&)> ok;
  // Goes into the failure report after "wanted" and plays no part in passing or failing.
  std::string what;
};

// Puts a reply on one line for a failure report: the text in quotes, then each command's name in
// braces. Only desk requests, reminders and notes add their contents. When another kind of command
// fails on its number alone, the report shows the name, and the expected number has to be looked
// up in the table.
std::string shown(const BrainReply& b) {
  std::string s = "\"" + b.reply + "\"";
  for (const Command& c : b.commands) {
    s += " {" + std::string(chat::command_name(c));
    // The kind is printed as its number. A dash stands for a request that carries no text, which
    // keeps it apart from one whose text is empty.
    if (const auto* d = c.as<cmd::DeskItems>()) s += " " + std::to_string(d->request.kind) + " " + d->request.text.value_or("-");
    if (const auto* r = c.as<cmd::AddReminder>()) s += " \"" + r->text + "\" " + std::to_string(r->seconds);
    if (const auto* n = c.as<cmd::AddNote>()) s += " \"" + n->text + "\"";
    s += "}";
  }
  return s;
}

// The strictest check: exactly one command, equal to the given one. A right command with a second
// one beside it fails, and the reply's text is not looked at. Most of the short helpers below are
// a command passed to this one.
Want does(Command c) {
  const std::string name(chat::command_name(c));
  // The count is tested first, so a reply with no commands fails here and the index is not
  // reached. The command is captured by value, since the parameter is gone by the time the check
  // runs.
  return {[c](const BrainReply& b) { return b.commands.size() == 1 && b.commands[0] == c; }, "exactly " + name};
}
// Accepts one command of the given type whatever it holds, for rows that don't pin the contents,
// such as the dated to-do item. There is no command to ask for its name here, so the caller writes
// the label by hand.
template <typename Arm>
Want arm(std::string label) {
  return {[](const BrainReply& b) { return b.commands.size() == 1 && b.commands[0].as<Arm>() != nullptr; }, label};
}
// Fills in the act's number alone. A trip is a StartAct too, but it also carries its kind, so it
// has a helper of its own further down.
Want act(std::uint8_t n) { return does(cmd::StartAct{n}); }
// The rows tie 0 to Sky Shooter, 1 to Catch the Stars, 2 to Bandit Bonk, 3 to Balloon Pump, 4 to
// fishing and 5 to Dogfight. Giving the games new numbers breaks these rows even when the chat
// still picks the right game.
Want game(std::uint8_t g) { return does(cmd::PlayGame{g}); }
// In the rows 0 is basketball, 1 soccer, 2 golf and 3 bowling.
Want sport(std::uint8_t s) { return does(cmd::PlaySport{s}); }
// In the rows 0 is snowboarding, 1 skiing, 2 skateboarding and 3 surfing.
Want ride(std::uint8_t r) { return does(cmd::StartRide{r}); }
// The rows use only some of the effect numbers: 2 rainbow, 3 rain, 7 meteors, 8 confetti, 9
// bubbles, 11 disco, 12 earthquake, 13 ufo, 14 fireworks and 15 snow.
Want weather(std::uint8_t e) { return does(cmd::StartWeather{e}); }
// Compares only the home's id, so anything else the command may hold is left free. The id is the
// program's short one and not the name people type: "moon swing" must give "moon", and "nipa hut"
// must give "hut".
Want home(std::string_view id) {
  // Makes an owned copy, because the check runs later and a captured string_view would depend on
  // the caller's characters still being there.
  const std::string want(id);
  return {[want](const BrainReply& b) {
            // Any count other than one gives a null pointer, so the list is not indexed when it is
            // empty, and the test on the next line turns null into a failed check.
            const auto* h = b.commands.size() == 1 ? b.commands[0].as<cmd::SetHome>() : nullptr;
            return h && h->home == want;
          },
          "SetHome " + want};
}
// Wraps the chat's gadget kind in the job the brain is expected to send. The table rows leave the
// seconds out, so they expect a job with 0 seconds.
Want gadget(chat::GadgetKind k, std::uint32_t seconds = 0) {
  return does(cmd::MacJob{chat::GadgetJob{static_cast<std::uint8_t>(k), seconds}});
}
// Leaving the text out means the request must carry none, which is not the same as an empty text.
// With text, the exact letters count: "stick a note: call the bank" must give "Call the bank" with
// a capital, while the plain notes in the table keep the words as typed.
Want desk(chat::DeskItemKind k, std::optional<std::string> text = std::nullopt) {
  return does(cmd::DeskItems{chat::DeskItemsRequest{static_cast<std::uint8_t>(k), std::move(text)}});
}
// The brain asks for the program's own pages with the same command it uses for outside apps,
// holding the page's title. It is the executor that must see the title is one of its own, which
// PagesOpenTheProgramsOwnWindow checks. The title has to match letter for letter: a curly
// apostrophe in the phrase still gives "What's new" with a straight one.
Want page(std::string title) { return does(cmd::FetchDockApp{std::move(title)}); }
// A reminder with this text, due in this many seconds.
Want reminder(std::string text, float seconds) { return does(cmd::AddReminder{std::move(text), seconds}); }
// A reply that holds these words and carries no command.
Want says(std::string words) {
  // Looks for the words anywhere in the text, and capitals count. A short want such as "24" or
  // "km" pins only that part of the answer and leaves the sentence around it free to change. Any
  // command at all fails the row, so a question must be answered without setting something going.
  return {[words](const BrainReply& b) { return b.commands.empty() && b.reply.find(words) != std::string::npos; },
          "a reply holding \"" + words + "\""};
}
// The time said plainly as the reply, and at most a glance at the watch (no quirk that would say it again).
Want time_with_a_glance() {
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix. An empty reply fails it, which is why back() in the next condition is not called on an
  // empty string.
  return {[](const BrainReply& b) {
            return b.reply.rfind("It's 9:00", 0) == 0 && b.reply.back() == '.' && b.commands.size() == 1 &&
                   b.commands[0] == Command(cmd::StartActivity{26, 0});
          },
          "the time (\"It's 9:00...\") and a glance at the watch"};
}
// A trip of this kind (0 by car, 1 by plane, 2 swimming, 3 by balloon).
Want trip(std::uint8_t kind) { return does(cmd::StartAct{acts::act::trip, kind}); }
// The pet: the dog or the cat.
Want pet() {
  // Action 0 is the dog and 1 the cat, so the limit lets either through. Action 2, which the rows
  // use for sending the pet home, fails. The text must not be empty either, as the pet has to be
  // announced.
  return {[](const BrainReply& b) {
            const auto* p = b.commands.size() == 1 ? b.commands[0].as<cmd::PetCommand>() : nullptr;
            return p && p->action <= 1 && !b.reply.empty();
          },
          "PetCommand bringing the dog or the cat"};
}
// A question before a sweeping command: nothing runs until it is answered.
Want asks_first() {
  // Recognises the question by its closing words, which ANearMatchAsksBeforeItSweeps looks for as
  // well; a change to that wording has to reach both places.
  return {[](const BrainReply& b) { return b.commands.empty() && b.reply.find("(yes or no)") != std::string::npos; },
          "a yes-or-no question and no command"};
}

// One line of a table. Rows are grouped by the text of their family and not by their position, so
// a row may be added anywhere. A misspelt family starts a score line of its own.
struct Row {
  const char* family;
  const char* phrase;
  Want want;
};

// Builds the whole app at a fixed time and asks its brain for replies through the app's own chat
// context. A reply's commands are only looked at here, not carried out; the fixture derived from
// this one further down does carry them out. Setup runs once per test, so the rows of a table
// share one app, and think() clears what one row could leave for the next.
struct NamedRequests : testing::AppFixture {
  void SetUp() override {
    // Comes before the app is built, because the build takes this time. The expected dates and
    // seconds in the tables are counted from it: 7pm is 10 hours on, so its row wants 36000.
    // Moving the start means working out those numbers again.
    host.wall = WallTime{} + std::chrono::seconds(kWednesday9am);
    app = build_app_state(platform, host.wall, host.mono);
    // This flag and the settings below go in before the first frame, so that the first pass
    // already finds the day begun, the intro seen and voice, sound and chime off.
    app->day->day_started = true;
    app->block.voice = false;
    app->block.sound = false;
    app->block.reminder_chime = false;
    app->block.modes_intro_seen = true;
    // Runs one pass so that the tests start from an app that has already been through a frame,
    // with the clock and settings above in place.
    frame();
  }
  // Gives the brain's answer to one phrase as if nothing had been asked before. Tests that need a
  // question to stay open between two messages must call think_reply themselves, as
  // ANearMatchAsksBeforeItSweeps does.
  BrainReply think(const std::string& phrase) {
    // A row such as "cancel all remiders" leaves a yes-or-no question waiting. Without this the
    // next phrase would reach the brain with that question, or a riddle, still open, and a row's
    // result would depend on the one before it.
    app->chat_side->engine.chat.question.reset();
    app->chat_side->engine.chat.riddle.reset();
    // Needs a name and not a temporary of its own statement, since the context used on the next
    // line is part of it.
    ChatCall call(*app);
    return chat::think_reply(call.cx, phrase);
  }
  // Runs the table, prints the score of each family and reports every row that failed.
  void run(const std::vector<Row>& rows, const char* title) {
    // The map keeps its keys in alphabetical order, so a separate list remembers the order in
    // which families first appear, and the scores are printed in the order of the table.
    std::map<std::string, std::pair<int, int>> score;  // family: passed, all
    std::vector<std::string> order;
    for (const Row& r : rows) {
      // Has to come before the next line, because indexing the map creates the entry. The other
      // way round, each family would look already known and nothing would be printed.
      if (!score.count(r.family)) order.push_back(r.family);
      auto& s = score[r.family];
      // Counted before the check, so the second number covers failed rows as well.
      ++s.second;
      const BrainReply b = think(r.phrase);
      // ADD_FAILURE marks the test as failed without leaving it, so one run reports all the rows
      // that are wrong and the scores below are still printed.
      if (r.want.ok(b)) ++s.first;
      else ADD_FAILURE() << "[" << r.family << "] \"" << r.phrase << "\" gave " << shown(b) << ", wanted " << r.want.what;
    }
    // Printed on a passing run too; the scores are there to read, and it is the failures above
    // that decide the result.
    std::cout << title << ":\n";
    for (const std::string& f : order)
      std::cout << "  " << f << ": " << score[f].first << "/" << score[f].second << "\n";
  }
};

using GK = chat::GadgetKind;
using DK = chat::DeskItemKind;
namespace A = acts::act;

// Sends each phrase to the brain only, so a show asked for in one row is not running in the next.
// Within a family the same want is reached by the bare name, by polite wrappings and sometimes by
// a misspelling, so a stricter matcher shows up as a drop in that family's score. Some near twins
// must part: "open tasks" is the page while "open my tasks" lists the to-dos, and "hot air
// balloon" is a home while "take a hot air balloon ride" is a trip.
TEST_F(NamedRequests, EveryFeatureByTheWordsPeopleUse) {
  // Reminder rows count seconds from Wednesday 9:00. "Friday at 10am" is 49 hours on, so 176400.
  // "Next tuesday at 2pm" is 6 days and 5 hours on, so 518400 + 18000 = 536400. "Thursday at 7pm"
  // is 34 hours, so 122400. The text must be the task alone, without the time, the day or a
  // closing "please". Timers and the hourglass are reminders as well, with the fixed text "Time's
  // up!".
  const std::vector<Row> rows = {
      // Shows, by their cards' titles.
      {"shows", "magic show", act(A::magic)},
      {"shows", "do the magic show", act(A::magic)},
      {"shows", "can you do the magic show please", act(A::magic)},
      {"shows", "Let's watch the Magic Show!", act(A::magic)},
      {"shows", "i want to see the magic show", act(A::magic)},
      {"shows", "put on the magic show", act(A::magic)},
      {"shows", "rock concert", act(A::concert)},
      {"shows", "start the rock concert", act(A::concert)},
      {"shows", "play a rock concert for me", act(A::concert)},
      {"shows", "could you put on a rock concert", act(A::concert)},
      {"shows", "rocket launch", act(A::rocket)},
      {"shows", "do a rocket launch", act(A::rocket)},
      {"shows", "lets see the rocket launch", act(A::rocket)},
      {"shows", "kaiju attack", act(A::kaiju)},
      {"shows", "start kaiju attack please", act(A::kaiju)},
      {"shows", "diving show", act(A::diving)},
      {"shows", "can we watch the diving show", act(A::diving)},
      {"shows", "tightrope walk", act(A::tightrope)},
      {"shows", "do the tightrope walk", act(A::tightrope)},
      {"shows", "do the tightrpoe walk", act(A::tightrope)},
      {"shows", "human cannonball", act(A::cannon)},
      {"shows", "do the human canonball", act(A::cannon)},
      {"shows", "bmx show", act(A::bmx)},
      {"shows", "start the BMX show", act(A::bmx)},
      {"shows", "bandit chase", act(A::bandit)},
      {"shows", "play bandit chase", act(A::bandit)},
      {"shows", "zeppik swing", act(A::swing)},
      {"shows", "do the zeppik swing", act(A::swing)},
      {"shows", "skydiving", act(A::skydive)},
      {"shows", "go skydiving", act(A::skydive)},
      {"shows", "lets go skydivng", act(A::skydive)},
      {"shows", "tornado", act(A::tornado)},
      {"shows", "eagle", act(A::eagle)},
      {"shows", "oops the stone", act(A::stone)},
      {"shows", "run my show", act(A::custom_show)},
      {"shows", "magic show please", act(A::magic)},
      {"shows", "could you do a magic show for us", act(A::magic)},
      {"shows", "hey zeppik do the magic show", act(A::magic)},
      {"shows", "MAGIC SHOW", act(A::magic)},
      {"shows", "can i see the rock concert", act(A::concert)},
      {"shows", "i'd like to watch the rocket launch", act(A::rocket)},
      {"shows", "show me the kaiju attack", act(A::kaiju)},
      {"shows", "would you do the diving show", act(A::diving)},
      {"shows", "lets do the human cannonball", act(A::cannon)},
      {"shows", "time for the bmx show", act(A::bmx)},
      {"shows", "start the tightrope walk now", act(A::tightrope)},
      {"shows", "can we have the bandit chase", act(A::bandit)},
      {"shows", "do the zepik swing", act(A::swing)},
      {"shows", "rock concert please", act(A::concert)},
      {"shows", "the magic show", act(A::magic)},
      // Games, by their tiles.
      {"games", "catch the stars", game(1)},
      {"games", "play catch the stars", game(1)},
      {"games", "lets play catch the stars", game(1)},
      {"games", "can we play catch the stars please", game(1)},
      {"games", "i want to play catch the stars", game(1)},
      {"games", "sky shooter", game(0)},
      {"games", "play sky shooter", game(0)},
      {"games", "start sky shooter now", game(0)},
      {"games", "play sky shootr", game(0)},
      {"games", "bandit bonk", game(2)},
      {"games", "play bandit bonk", game(2)},
      {"games", "let's play bandit bonk!", game(2)},
      {"games", "balloon pump", game(3)},
      {"games", "play balloon pump", game(3)},
      {"games", "play the balloon pump game", game(3)},
      {"games", "fishing", game(4)},
      {"games", "go fishing", game(4)},
      {"games", "let's go fishing", game(4)},
      {"games", "dogfight", game(5)},
      {"games", "play dogfight", game(5)},
      {"games", "start a dogfight", game(5)},
      {"games", "Play Dogfight please.", game(5)},
      {"games", "catch the stars please", game(1)},
      {"games", "could we play catch the stars", game(1)},
      {"games", "i wanna play sky shooter", game(0)},
      {"games", "lets play the sky shooter game", game(0)},
      {"games", "can we do bandit bonk", game(2)},
      {"games", "play ballon pump", game(3)},
      {"games", "how about balloon pump", game(3)},
      {"games", "fancy a game of dogfight", game(5)},
      {"games", "play fishing with me", game(4)},
      {"games", "start catch the stars", game(1)},
      {"games", "let\u2019s play catch the stars", game(1)},
      // Sports, by their tiles.
      {"sports", "basketball", sport(0)},
      {"sports", "play basketball", sport(0)},
      {"sports", "lets play basketbal", sport(0)},
      {"sports", "can we play basketball", sport(0)},
      {"sports", "soccer", sport(1)},
      {"sports", "play soccer", sport(1)},
      {"sports", "play some soccer with me", sport(1)},
      {"sports", "golf", sport(2)},
      {"sports", "play golf", sport(2)},
      {"sports", "lets play a round of golf", sport(2)},
      {"sports", "bowling", sport(3)},
      {"sports", "go bowling", sport(3)},
      {"sports", "play bowling please", sport(3)},
      {"sports", "shall we play golf", sport(2)},
      {"sports", "wanna play soccer", sport(1)},
      {"sports", "basketball please", sport(0)},
      {"sports", "lets go bowling", sport(3)},
      {"sports", "can you play golf", sport(2)},
      // Board rides.
      {"rides", "snowboarding", ride(0)},
      {"rides", "go snowboarding", ride(0)},
      {"rides", "lets go snowbaording", ride(0)},
      {"rides", "skiing", ride(1)},
      {"rides", "go skiing", ride(1)},
      {"rides", "can you go skiing", ride(1)},
      {"rides", "skateboarding", ride(2)},
      {"rides", "go skateboarding", ride(2)},
      {"rides", "surfing", ride(3)},
      {"rides", "go surfing", ride(3)},
      {"rides", "let's go surfing please", ride(3)},
      {"rides", "go skiing now", ride(1)},
      {"rides", "could you go skateboarding", ride(2)},
      {"rides", "surfing please", ride(3)},
      {"rides", "i want to see you go snowboarding", ride(0)},
      // Trips, by what people call each kind.
      {"trips", "go for a drive", trip(0)},
      {"trips", "lets go for a drive", trip(0)},
      {"trips", "take me for a drive please", trip(0)},
      {"trips", "road trip", trip(0)},
      {"trips", "can we go on a road trip", trip(0)},
      {"trips", "take a car trip", trip(0)},
      {"trips", "take a plane trip", trip(1)},
      {"trips", "go on a plane trip", trip(1)},
      {"trips", "take a flight", trip(1)},
      {"trips", "could you take a plane ride", trip(1)},
      {"trips", "take a balloon ride", trip(3)},
      {"trips", "go for a balloon ride", trip(3)},
      {"trips", "take a hot air balloon ride", trip(3)},
      {"trips", "go on a swimming trip", trip(2)},
      {"trips", "go for a long swim", trip(2)},
      // The pet, with no animal named.
      {"pets", "get a pet", pet()},
      {"pets", "i want a pet", pet()},
      {"pets", "can i have a pet", pet()},
      {"pets", "bring your pet", pet()},
      {"pets", "where's your pet?", pet()},
      {"pets", "get a pet companion", pet()},
      {"pets", "get a dog", does(cmd::PetCommand{0})},
      {"pets", "can we have a cat", does(cmd::PetCommand{1})},
      {"pets", "send your pet home", does(cmd::PetCommand{2})},
      // Weather, by the effects' names.
      {"weather", "rainbow", weather(2)},
      {"weather", "make a rainbow", weather(2)},
      {"weather", "fireworks", weather(14)},
      {"weather", "fireworks please", weather(14)},
      {"weather", "confetti", weather(8)},
      {"weather", "bubbles", weather(9)},
      {"weather", "disco", weather(11)},
      {"weather", "earthquake", weather(12)},
      {"weather", "snow", weather(15)},
      {"weather", "make it snow", weather(15)},
      {"weather", "meteors", weather(7)},
      {"weather", "ufo", weather(13)},
      {"weather", "can we have some confetti", weather(8)},
      {"weather", "bubbles please", weather(9)},
      {"weather", "start the disco", weather(11)},
      {"weather", "let it snow", weather(15)},
      {"weather", "some fireworks please", weather(14)},
      {"weather", "make it rain", weather(3)},
      // Homes, by their names.
      {"homes", "set your home to the moon swing", home("moon")},
      {"homes", "moon swing", home("moon")},
      {"homes", "move to the moon swing", home("moon")},
      {"homes", "change your home to the campfire", home("campfire")},
      {"homes", "campfire", home("campfire")},
      {"homes", "set your home to the hot-air balloon", home("balloon")},
      {"homes", "hot air balloon", home("balloon")},
      {"homes", "move into the nipa hut", home("hut")},
      {"homes", "lookout tower", home("tower")},
      {"homes", "set your home to the lookout tower please", home("tower")},
      {"homes", "bench", home("bench")},
      {"homes", "make the bench your home", home("bench")},
      {"homes", "could you move to the campfire", home("campfire")},
      {"homes", "set your home to the nipa hut", home("hut")},
      {"homes", "live on the moon swing", home("moon")},
      {"homes", "switch your home to the hot air balloon please", home("balloon")},
      {"homes", "move to the lookout towr", home("tower")},
      // Gadgets and desk items, by the things the character takes out.
      {"gadgets", "coffee", gadget(GK::KeepAwake)},
      {"gadgets", "coffee please", gadget(GK::KeepAwake)},
      {"gadgets", "camera", gadget(GK::Screenshot)},
      {"gadgets", "use the camera", gadget(GK::Screenshot)},
      {"gadgets", "take a screenshot", gadget(GK::Screenshot)},
      {"gadgets", "magnifying glass", gadget(GK::PickColour)},
      {"gadgets", "use the magnifying glass", gadget(GK::PickColour)},
      {"gadgets", "get the magnifiying glass", gadget(GK::PickColour)},
      {"gadgets", "filing cabinet", gadget(GK::RecentFiles)},
      {"gadgets", "open the filing cabinet", gadget(GK::RecentFiles)},
      {"gadgets", "what was i working on", gadget(GK::RecentFiles)},
      {"gadgets", "keep my computer awake", gadget(GK::KeepAwake)},
      {"gadgets", "spotlight", desk(DK::SpotlightFollow)},
      {"gadgets", "turn on the spotlight", desk(DK::SpotlightFollow)},
      {"gadgets", "spotlight please", desk(DK::SpotlightFollow)},
      {"gadgets", "sticky note", desk(DK::AddSticky)},
      {"gadgets", "stick a note: call the bank", desk(DK::AddSticky, "Call the bank")},
      {"gadgets", "camera please", gadget(GK::Screenshot)},
      {"gadgets", "get the camera out", gadget(GK::Screenshot)},
      {"gadgets", "take out the magnifying glass", gadget(GK::PickColour)},
      {"gadgets", "flashlight", does(cmd::Lookout{0})},
      {"gadgets", "where's my cursor", gadget(GK::FindCursor)},
      {"gadgets", "spotlight now", desk(DK::SpotlightFollow)},
      {"gadgets", "can you use the magnifying glass", gadget(GK::PickColour)},
      {"gadgets", "spotlight off", desk(DK::SpotlightOff)},
      {"gadgets", "let my computer sleep", gadget(GK::LetSleep)},
      {"gadgets", "hourglass 1 minute", reminder("Time's up!", 60)},
      {"gadgets", "start the hourglass for 5 minutes", reminder("Time's up!", 300)},
      {"gadgets", "set a timer for 10 minutes", reminder("Time's up!", 600)},
      // Pages and windows of the program itself.
      {"pages", "open settings", page("Settings")},
      {"pages", "settings", page("Settings")},
      {"pages", "open the settings", page("Settings")},
      {"pages", "show me settings please", page("Settings")},
      {"pages", "what's new", page("What's new")},
      {"pages", "whats new", page("What's new")},
      {"pages", "what\u2019s new", page("What's new")},
      {"pages", "open what's new", page("What's new")},
      {"pages", "open my tasks", arm<cmd::ListTodos>("ListTodos")},
      {"pages", "open tasks", page("Tasks")},
      {"pages", "open customize", page("Customize")},
      {"pages", "open account", page("Account")},
      {"pages", "open my password vault", does(cmd::OpenVault{})},
      {"pages", "password vault", does(cmd::OpenVault{})},
      {"pages", "open the vault", does(cmd::OpenVault{})},
      {"pages", "open my vault", does(cmd::OpenVault{})},
      {"pages", "open the settings page", page("Settings")},
      {"pages", "open zeppik settings", page("Settings")},
      {"pages", "can you open settings please", page("Settings")},
      {"pages", "show me what's new", page("What's new")},
      {"pages", "open the help page", page("Help")},
      {"pages", "open help", page("Help")},
      {"pages", "open the fun tab", page("Fun")},
      {"pages", "open chat", page("Chat")},
      {"pages", "go to settings", page("Settings")},
      {"pages", "my password vault please", does(cmd::OpenVault{})},
      {"help topics", "desktop gadgets", page("Desktop gadgets")},
      {"help topics", "little tools", page("Little tools")},
      {"help topics", "open talk instead of typing", page("Talk instead of typing")},
      {"help topics", "clicking the character", page("Clicking the character")},
      {"help topics", "friends and looks please", page("Friends and looks")},
      {"help topics", "api calls from the chat", page("API calls from the chat")},
      {"help topics", "tidy my desktop", does(cmd::Presentation{2})},
      // Reminders with the time before or after the task.
      {"reminders", "remind me in 90 minutes to call mum", reminder("call mum", 5400)},
      {"reminders", "remind me to call mum in 90 minutes", reminder("call mum", 5400)},
      {"reminders", "nudge me in 5 minutes about the meeting", reminder("the meeting", 300)},
      {"reminders", "nudge me in 10 minutes to stretch", reminder("stretch", 600)},
      {"reminders", "ping me in 20 minutes to check the oven", reminder("check the oven", 1200)},
      {"reminders", "ping me in an hour to take my pills", reminder("take my pills", 3600)},
      {"reminders", "don't let me forget to call the dentist in 30 minutes", reminder("call the dentist", 1800)},
      {"reminders", "dont let me forget to water the plants in 2 hours", reminder("water the plants", 7200)},
      {"reminders", "please remind me in 15 minutes to move the car", reminder("move the car", 900)},
      {"reminders", "can you remind me in 45 minutes to send the email", reminder("send the email", 2700)},
      {"reminders", "remind me at 7pm to call mum", reminder("call mum", 36000)},
      {"reminders", "remind me to call mum at 7pm", reminder("call mum", 36000)},
      {"reminders", "nudge me at 5pm to leave", reminder("leave", 28800)},
      {"reminders", "ping me at 11am about lunch", reminder("lunch", 7200)},
      {"reminders", "buzz me in 3 minutes to take the tea out", reminder("take the tea out", 180)},
      {"reminders", "give me a nudge in 25 minutes to get up", reminder("get up", 1500)},
      {"reminders", "remind me in 5 minutes: check the pasta", reminder("check the pasta", 300)},
      {"reminders", "set a reminder for 10 minutes to call back", reminder("call back", 600)},
      {"reminders", "remind me in 2 hours to pick up the kids", reminder("pick up the kids", 7200)},
      {"reminders", "Remind me in 1 hour to check the laundry.", reminder("check the laundry", 3600)},
      {"reminders", "could you remind me to call mum in 10 minutes please", reminder("call mum", 600)},
      {"reminders", "remind me in half an hour to eat", reminder("eat", 1800)},
      {"reminders", "nudge me in 40 minutes to stand up", reminder("stand up", 2400)},
      {"reminders", "ping me in 5 mins about the pizza", reminder("the pizza", 300)},
      {"reminders", "dont let me forget to feed the cat in 1 hour", reminder("feed the cat", 3600)},
      {"reminders", "remind me at 3pm to join the call", reminder("join the call", 21600)},
      {"reminders", "remind me to join the call at 3pm", reminder("join the call", 21600)},
      {"reminders", "nudge me at 10am to drink some tea", reminder("drink some tea", 3600)},
      {"reminders", "remind me in 90 minutes to stretch my legs", reminder("stretch my legs", 5400)},
      {"reminders", "please ping me in 15 minutes to check the oven", reminder("check the oven", 900)},
      {"reminders", "buzz me at 6pm to go home", reminder("go home", 32400)},
      // A day and a clock time before the task: a reminder at that moment (Thursday 8:00 is 23 hours on).
      {"reminders", "remind me tomorrow morning at 8 to call the plumber", reminder("call the plumber", 82800)},
      {"reminders", "remind me next tuesday at 2pm to see the doctor", reminder("see the doctor", 536400)},
      {"reminders", "remind me tomorrow at 9am to pay rent", reminder("pay rent", 86400)},
      {"reminders", "remind me on friday at 10am to call the bank", reminder("call the bank", 176400)},
      {"reminders", "remind me on friday at 10am to call mum", reminder("call mum", 176400)},
      {"reminders", "remind me tomorrow at 5pm to call mum", reminder("call mum", 115200)},
      {"reminders", "nudge me tomorrow at 9am to pay rent", reminder("pay rent", 86400)},
      {"reminders", "remind me at 5pm to feed the cat", reminder("feed the cat", 28800)},
      {"reminders", "please remind me on thursday at 7pm to put the bins out", reminder("put the bins out", 122400)},
      {"reminders", "remind me to pay rent tomorrow at 9am", reminder("pay rent", 86400)},
      {"reminders", "don't let me forget to call mum on friday at 10am", reminder("call mum", 176400)},
      {"reminders", "ping me on friday at 10am about the meeting", reminder("the meeting", 176400)},
      // A day with no time of day stays a dated item on the list, brought up in the morning briefing.
      {"reminders", "remind me on saturday to renew my passport", arm<cmd::AddTodo>("AddTodo (a dated item on the list)")},
      // Switching one kind of nudge off, never all reminders.
      {"nudges", "stop the water nudges", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "stop reminding me to drink water", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "no more water reminders", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "cancel my water reminder", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "stop nudging me to stretch", does(cmd::SetHealthNudge{1, false})},
      {"nudges", "cancel the stretch reminders", does(cmd::SetHealthNudge{1, false})},
      {"nudges", "no more stand up nudges", does(cmd::SetHealthNudge{1, false})},
      {"nudges", "stop reminding me to stand up", does(cmd::SetHealthNudge{1, false})},
      {"nudges", "turn off eye break reminders", arm<cmd::SetHelperOption>("SetHelperOption")},
      {"nudges", "remind me to drink water", does(cmd::SetHealthNudge{0, true})},
      {"nudges", "stop the drink water reminders", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "no more stretch reminders please", does(cmd::SetHealthNudge{1, false})},
      {"nudges", "turn off the water nudges", does(cmd::SetHealthNudge{0, false})},
      {"nudges", "stop the stretching reminders", does(cmd::SetHealthNudge{1, false})},
      // Notes, jotted down.
      {"notes", "jot this down: buy milk", does(cmd::AddNote{"buy milk"})},
      {"notes", "jot this down buy milk", does(cmd::AddNote{"buy milk"})},
      {"notes", "write this down: the wifi box is in the hall", does(cmd::AddNote{"the wifi box is in the hall"})},
      {"notes", "note this down: dentist on tuesday", does(cmd::AddNote{"dentist on tuesday"})},
      {"notes", "add a note: bins go out monday", does(cmd::AddNote{"bins go out monday"})},
      {"notes", "make a note that the car is at level 3", does(cmd::AddNote{"the car is at level 3"})},
      {"notes", "remember that the spare key is under the mat", does(cmd::AddNote{"the spare key is under the mat"})},
      {"notes", "jot down the code is 4 digits long", does(cmd::AddNote{"the code is 4 digits long"})},
      {"notes", "note: parking is on level 2", does(cmd::AddNote{"parking is on level 2"})},
      {"notes", "please jot this down: call the school", does(cmd::AddNote{"call the school"})},
      {"notes", "write this down the meeting moved to 4", does(cmd::AddNote{"the meeting moved to 4"})},
      {"notes", "take a note: buy stamps", does(cmd::AddNote{"buy stamps"})},
      // The voice.
      {"voice", "turn your voice off", does(cmd::SetTalking{false})},
      {"voice", "voice off", does(cmd::SetTalking{false})},
      {"voice", "mute your voice", does(cmd::SetTalking{false})},
      {"voice", "turn off your voice please", does(cmd::SetTalking{false})},
      {"voice", "turn your voice on", does(cmd::SetTalking{true})},
      {"voice", "voice on", does(cmd::SetTalking{true})},
      {"voice", "stop talking", does(cmd::SetTalking{false})},
      {"voice", "switch your voice off please", does(cmd::SetTalking{false})},
      {"voice", "can you turn your voice back on", does(cmd::SetTalking{true})},
      {"voice", "start talking", does(cmd::SetTalking{true})},
      // Questions with a plain answer.
      {"answers", "what can you do", says("Mostly I help")},
      {"answers", "what can you do?", says("Mostly I help")},
      {"answers", "What can you do", says("Mostly I help")},
      {"answers", "help", says("Mostly I help")},
      {"answers", "help!", says("Mostly I help")},
      {"answers", "help me please", says("Mostly I help")},
      {"answers", "what else can you do", says("Mostly I help")},
      {"answers", "how can you help", says("Mostly I help")},
      {"answers", "what year is it", says("It's 2026.")},
      {"answers", "what year is it?", says("It's 2026.")},
      {"answers", "which year is it", says("It's 2026.")},
      {"answers", "what's the date", says("It's Wednesday 7 January 2026.")},
      {"answers", "whats the date today", says("It's Wednesday 7 January 2026.")},
      {"answers", "what day is it", says("It's Wednesday 7 January 2026.")},
      {"answers", "what is today's date?", says("It's Wednesday 7 January 2026.")},
      {"answers", "time", says("It's 9:00")},
      {"answers", "what time is it", time_with_a_glance()},
      {"answers", "what time is it?", time_with_a_glance()},
      {"answers", "whats the time", time_with_a_glance()},
      {"answers", "got the time?", time_with_a_glance()},
      {"answers", "whats 15% of 80", says("15% of 80 is 12.")},
      {"answers", "what is 12% of 80", says("12% of 80 is 9.6.")},
      {"answers", "what's 12% of 80?", says("12% of 80 is 9.6.")},
      {"answers", "20 percent of 150", says("20% of 150 is 30.")},
      {"answers", "what's 20 per cent of 150", says("20% of 150 is 30.")},
      {"answers", "calculate 7.5 % of 200", says("7.5% of 200 is 15.")},
      {"answers", "how many cm in an inch", says("2.54 cm")},
      {"answers", "how many cm are in an inch?", says("2.54 cm")},
      {"answers", "how many grams in a pound", says("454 g")},
      {"answers", "how many feet in a mile", says("5280 feet")},
      {"answers", "how many ml in a cup", says("237 mL")},
      {"answers", "how many inches in 2 feet", says("24")},
      {"answers", "what's 2^10", says("1024")},
      {"answers", "2 to the power of 8", says("256")},
      {"answers", "whats 5 squared", says("25")},
      {"answers", "3 cubed", says("27")},
      {"answers", "what's 12 times 80", says("960")},
      {"answers", "what games can we play", says("Catch the Stars")},
      {"answers", "what games can we play?", says("Sky Shooter")},
      {"answers", "which games do you have", says("Dogfight")},
      {"answers", "what shows can we watch", says("Magic Show")},
      {"answers", "what shows do you have?", says("Rock Concert")},
      {"answers", "5 miles in km", says("km")},
      {"answers", "what can you do for me", says("Mostly I help")},
      {"answers", "so what can you do", says("Mostly I help")},
      {"answers", "what can i ask you", says("Mostly I help")},
      {"answers", "i need help", says("Mostly I help")},
      {"answers", "what year is this", says("It's 2026.")},
      {"answers", "what's the year?", says("It's 2026.")},
      {"answers", "what day is today", says("Wednesday")},
      {"answers", "todays date please", says("7 January")},
      {"answers", "how many ounces in a pound", says("16")},
      {"answers", "how many meters in a km", says("1000")},
      {"answers", "how many kg in a pound", says("0.45")},
      {"answers", "10 squared", says("100")},
      {"answers", "what is 2 to the power of 16", says("65536")},
      {"answers", "which games can we play", says("Balloon Pump")},
      {"answers", "what games do you have", says("Fishing")},
      {"answers", "which shows can you do", says("Kaiju Attack")},
      {"answers", "what's 7 plus 5", says("12")},
      {"answers", "how many seconds in a minute", says("60 seconds")},
      {"answers", "how many minutes in 2 hours", says("120 minutes")},
      {"answers", "what can we play", says("Catch the Stars")},
      {"answers", "show me the games", says("Bandit Bonk")},
      {"answers", "what can we watch", says("Rocket Launch")},
  };
  // Called once for the whole table, so the phrases go through one app in the order they are
  // written.
  run(rows, "Named requests, score per family");
}

// Phrasings written apart from the table above, in the words of someone who has never seen the chat's lists: each
// family asked for the way a person might first try it.
TEST_F(NamedRequests, HeldOutPhrasings) {
  // The times are worked out as in the first table: 4pm is 7 hours on (25200), tomorrow at 10am is
  // 25 hours (90000) and Friday at 3pm is 54 hours (194400). The row for "what's today's date"
  // looks for the month before the day, unlike the date rows above. "The gate code is 1234" must
  // open the vault, while the first table keeps "the code is 4 digits long" as a plain note.
  const std::vector<Row> rows = {
      {"shows", "ooh could you show me a magic show", act(A::magic)},
      {"shows", "i feel like watching the rock concert", act(A::concert)},
      {"shows", "please launch the rocket launch", act(A::rocket)},
      {"shows", "i'd love to see the tightrope walk", act(A::tightrope)},
      {"shows", "kaiju attack now please", act(A::kaiju)},
      {"games", "lets have a go at catch the stars", game(1)},
      {"games", "can i play sky shooter?", game(0)},
      {"games", "fancy some fishing?", game(4)},
      {"games", "i want to play dogfight with you", game(5)},
      {"games", "start balloon pump please", game(3)},
      {"sports", "up for some basketball?", sport(0)},
      {"sports", "how about a game of golf", sport(2)},
      {"sports", "let's go bowling please", sport(3)},
      {"rides", "could you go surfing for me", ride(3)},
      {"rides", "try skateboarding", ride(2)},
      {"trips", "go on a drive", trip(0)},
      {"trips", "how about a road trip", trip(0)},
      {"trips", "go for a plane ride", trip(1)},
      {"trips", "let's take a balloon trip", trip(3)},
      {"trips", "take a flight please", trip(1)},
      {"weather", "could you make a rainbow please", weather(2)},
      {"weather", "let's have some bubbles", weather(9)},
      {"weather", "confetti please!", weather(8)},
      {"weather", "start some fireworks", weather(14)},
      {"homes", "move your home to the campfire", home("campfire")},
      {"homes", "i want you to live in the nipa hut", home("hut")},
      {"homes", "go live on the bench", home("bench")},
      {"gadgets", "use your magnifying glass please", gadget(GK::PickColour)},
      {"gadgets", "make me a coffee", gadget(GK::KeepAwake)},
      {"gadgets", "get out the filing cabinet", gadget(GK::RecentFiles)},
      {"gadgets", "spotlight please", desk(DK::SpotlightFollow)},
      {"gadgets", "put a sticky note up", desk(DK::AddSticky)},
      {"pages", "open up settings", page("Settings")},
      {"pages", "take me to settings", page("Settings")},
      {"pages", "show me whats new", page("What's new")},
      {"pages", "open the password vault please", does(cmd::OpenVault{})},
      {"reminders", "remind me at 4pm to ring the garage", reminder("ring the garage", 25200)},
      {"reminders", "can you remind me tomorrow at 10am to book the car in", reminder("book the car in", 90000)},
      {"reminders", "remind me in 20 mins to turn the oven off", reminder("turn the oven off", 1200)},
      {"reminders", "ping me in 10 minutes to call dad", reminder("call dad", 600)},
      {"reminders", "remind me on friday at 3pm to send the invoice", reminder("send the invoice", 194400)},
      {"reminders", "dont let me forget to call dad in 15 minutes", reminder("call dad", 900)},
      // A code is a secret: it goes to the vault, never into the plain notes.
      {"notes", "make a note: the gate code is 1234", does(cmd::OpenVault{})},
      {"notes", "write down that the plumber comes thursday", does(cmd::AddNote{"the plumber comes thursday"})},
      {"voice", "please stop talking", does(cmd::SetTalking{false})},
      {"voice", "switch your voice on", does(cmd::SetTalking{true})},
      {"answers", "what's the time?", time_with_a_glance()},
      {"answers", "can you tell me the time", time_with_a_glance()},
      {"answers", "what's today's date", says("January 7")},
      {"answers", "what year are we in?", says("It's 2026.")},
      {"answers", "how many grams are in a kilogram", says("1000")},
      {"answers", "whats 25% of 60", says("15")},
      {"answers", "what is 3 squared", says("9")},
      {"answers", "what can you do?", says("Mostly I help")},
      {"answers", "what games have you got", says("Catch the Stars")},
      {"pets", "can i get a pet", pet()},
      {"pets", "bring out your pet", pet()},
      {"pets", "i'd like a pet please", pet()},
  };
  // A family name used in both tables gets a separate score here, because the counts live inside
  // each call of run.
  run(rows, "Held-out phrasings, score per family");
}

// The misroutes people met: a near match never sweeps, a name never reaches the wrong feature.
TEST_F(NamedRequests, MustNotMisroute) {
  // Builds a want from what must not happen: the check fails on the first command that `bad`
  // accepts. Anything else passes, so these rows forbid one wrong route without fixing the right
  // one. The predicates in the rows may return the pointer from as<>, which becomes true when the
  // command is of that type.
  auto never = [](std::string label, std::function<bool(const Command&)> bad) {
    return Want{[bad](const BrainReply& b) {
                  // With no commands the loop has nothing to reject, and the result rests on the
                  // return below.
                  for (const Command& c : b.commands)
                    if (bad(c)) return false;
                  // Stops silence from counting as a pass. Either a text or a command is enough,
                  // so a harmless command with no words gets through.
                  return !b.reply.empty() || !b.commands.empty();
                },
                "never " + label + ", and a reply"};
  };
  // Two commands count as a sweep: cancelling all the reminders and stopping everything.
  // Cancelling a single reminder or switching off one kind of nudge is allowed.
  auto cancel_all = [](const Command& c) {
    return c.as<cmd::CancelAllReminders>() || c.as<cmd::StopEverything>();
  };
  // The "jot this down" row turns its predicate round: a command that is not AddNote is the bad
  // one, so notes are the only commands it lets through. "What time is it" appears twice, once for
  // the exact answer and once to forbid the quirk by name, so that a failure says which of the two
  // went wrong. The misspelt "remiders" is the one row here that must end in a question.
  const std::vector<Row> rows = {
      {"no sweep from a near match", "cancel all remiders", asks_first()},
      {"no sweep from a near match", "stop the water nudges", never("a sweep", cancel_all)},
      {"no sweep from a near match", "cancel the stretch reminders", never("a sweep", cancel_all)},
      {"no sweep from a near match", "stop nudging me to stretch", never("a sweep", cancel_all)},
      {"no sweep from a near match", "stop reminding me to drink water", never("a sweep", cancel_all)},
      {"no sweep from a near match", "cancel the rent reminders", never("a sweep", cancel_all)},
      {"no sweep from a near match", "stop the stand up nudges", never("a sweep", cancel_all)},
      {"no sweep from a near match", "make it stop snowing", never("a sweep", cancel_all)},
      {"no sweep from a near match", "stop the rain", never("a sweep", cancel_all)},
      {"right feature", "play catch the stars", never("ball play", [](const Command& c) { return c.as<cmd::PlayBall>(); })},
      {"right feature", "open my password vault", never("the app launcher", [](const Command& c) { return c.as<cmd::FetchDockApp>(); })},
      {"right feature", "set your home to the moon swing", never("the rocket show", [](const Command& c) { return c.as<cmd::StartAct>(); })},
      {"right feature", "turn your voice off", never("turning round", [](const Command& c) { return c.as<cmd::TurnAround>(); })},
      {"right feature", "turn your voice on", never("turning round", [](const Command& c) { return c.as<cmd::TurnAround>(); })},
      {"right feature", "jot this down: buy milk", never("small talk", [](const Command& c) { return !c.as<cmd::AddNote>(); })},
      {"right feature", "nudge me in 5 minutes about the meeting", never("a window push", [](const Command& c) { return c.as<cmd::PushWindow>(); })},
      {"right feature", "what time is it", time_with_a_glance()},
      {"right feature", "stop the rock concert", never("starting it", [](const Command& c) { return c.as<cmd::StartAct>(); })},
      {"right feature", "don't play catch the stars", never("the game", [](const Command& c) { return c.as<cmd::PlayGame>(); })},
      {"right feature", "i love the magic show", never("starting it", [](const Command& c) { return c.as<cmd::StartAct>(); })},
      {"right feature", "take a plane trip", never("a stumble", [](const Command& c) { return c.as<cmd::PlayQuirk>(); })},
      {"right feature", "can we go on a road trip", never("a stumble", [](const Command& c) { return c.as<cmd::PlayQuirk>(); })},
      {"right feature", "go for a long swim", never("the flood", [](const Command& c) { return c.as<cmd::StartWeather>(); })},
      {"right feature", "take a hot air balloon ride", never("a new home", [](const Command& c) { return c.as<cmd::SetHome>(); })},
      {"right feature", "what time is it", never("the watch quirk", [](const Command& c) { return c.as<cmd::PlayQuirk>(); })},
      {"right feature", "my pet peeve is slow wifi", never("the pet", [](const Command& c) { return c.as<cmd::PetCommand>(); })},
      {"right feature", "can i pet you", never("the pet", [](const Command& c) { return c.as<cmd::PetCommand>(); })},
      {"right feature", "get out of the hot air balloon", never("a new home", [](const Command& c) { return c.as<cmd::SetHome>(); })},
  };
  // The score here counts misroutes avoided, so a full score does not show that the right feature
  // was chosen in each row.
  run(rows, "Must-not table, score per family");
}

}  // namespace
}  // namespace zeppik

namespace zeppik {
namespace {

// The same requests typed into the chat and carried out by real passes: what the reply announces happens, and
// every message gets a line.
struct NamedRequestsCarriedOut : NamedRequests {
  // Types the message, runs the passes for a few seconds and gives the character's lines since.
  std::vector<std::string> type(const std::string& text) {
    // Taken before the message goes in, so that only lines added from here on are returned. It is
    // an index, so it holds as long as the transcript only grows at its end.
    const std::size_t from = app->chat_side->engine.chat.transcript.size();
    {
      // The inner block ends the chat call before the first frame runs, so the passes do not run
      // while the call is still open.
      ChatCall call(*app);
      // Goes through the sending path, not straight to the brain as think() does, so the reply and
      // its commands are left for the app's passes to deliver.
      chat::send_chat_text(call.cx, text);
    }
    // 60 frames of 0.1 make 6 seconds on the app's clock. A test that has to see something while
    // it is still running, such as a trip, steps its own frames and does not use this.
    for (int i = 0; i < 60; ++i) frame(0.1f);
    // Gathered only after all the frames. Lines by anyone but the character and lines without text
    // are dropped, so an empty result means that the character said nothing.
    std::vector<std::string> out;
    const auto& t = app->chat_side->engine.chat.transcript;
    for (std::size_t i = from; i < t.size(); ++i)
      if (t[i].who == 0 && !t[i].text.empty()) out.push_back(t[i].text);
    return out;
  }
  // As type, for an answer that comes from a worker: on a busy machine it may come after those frames, so frames go
  // on (a few seconds at most) until a line holds `words`.
  std::vector<std::string> type_until(const std::string& text, std::string_view words) {
    // Noted here as well, because type() keeps its own start to itself and by the time it returns
    // the transcript has already grown.
    const std::size_t from = app->chat_side->engine.chat.transcript.size();
    // The usual 60 frames come first, so an answer that arrives in them is returned without any
    // real waiting.
    std::vector<std::string> out = type(text);
    // The limit is 500 rounds of 10 ms, about 5 seconds of sleeping, while the app's clock moves
    // 50 seconds. Running out is not a failure here: the lines found so far are returned and the
    // caller's own check reports what is missing.
    for (int i = 0; i < 500 && !has(out, words); ++i) {
      // A worker needs real time to finish, and frames only move the app's clock on. The frame
      // comes after the sleep, so that an answer finished meanwhile can be picked up in the same
      // round.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      frame(0.1f);
      // The loop below reads again from the starting point, so keeping the old lines would list
      // them twice.
      out.clear();
      const auto& t = app->chat_side->engine.chat.transcript;
      for (std::size_t k = from; k < t.size(); ++k)
        if (t[k].who == 0 && !t[k].text.empty()) out.push_back(t[k].text);
    }
    return out;
  }
  // Looks inside one line at a time with exact letters, so words spread over two lines are not
  // found. With no lines at all the answer is false, which makes an EXPECT_FALSE on it pass when
  // the character stayed silent.
  static bool has(const std::vector<std::string>& lines, std::string_view words) {
    for (const auto& l : lines)
      if (l.find(words) != std::string::npos) return true;
    return false;
  }
  // Only for failure messages; the brackets show where one line ends and the next begins.
  static std::string all(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "[" + l + "] ";
    return s;
  }
};

// The tables stop at the command with the page's title. Here the executor has to turn that title
// into a tab of the app's own window and say so, without going to the desktop's app launcher.
TEST_F(NamedRequestsCarriedOut, PagesOpenTheProgramsOwnWindow) {
  for (const auto& [phrase, page] : std::vector<std::pair<std::string, std::uint8_t>>{
           {"open settings", ui::kSettingsPage}, {"what's new", ui::kWhatsNewPage}, {"open the help page", ui::kHelpPage}}) {
    // Closes the window and puts it on the Home tab before each phrase; otherwise the page opened
    // for the previous phrase could make this one look right.
    app->app_window->open = false;
    app->app_window->tab = ui::kHomePage;
    const auto lines = type(phrase);
    EXPECT_TRUE(app->app_window->open) << phrase;
    EXPECT_EQ(app->app_window->tab, page) << phrase;
    EXPECT_TRUE(has(lines, "Opening ")) << phrase << ": " << all(lines);
    EXPECT_FALSE(has(lines, "in your apps")) << phrase << ": " << all(lines);
  }
  // Looked at once after the loop, because one entry from any of the three phrases is enough to
  // fail it.
  EXPECT_TRUE(platform->apps_opened.empty()) << "no desktop entry was searched for a page of the program";
}

// The phrase is typed in small letters, yet the search field must hold "Desktop gadgets". The text
// therefore has to be the topic's own title and not an echo of what was typed.
TEST_F(NamedRequestsCarriedOut, AHelpTopicByItsTitleOpensHelpOnIt) {
  const auto lines = type("desktop gadgets");
  EXPECT_TRUE(app->app_window->open);
  EXPECT_EQ(app->app_window->tab, ui::kHelpPage);
  EXPECT_EQ(app->app_window->help_search, "Desktop gadgets");
  EXPECT_TRUE(has(lines, "Opening Help on Desktop gadgets.")) << all(lines);
}

// The outcome is set on the fake platform before each message, so it is the launcher's answer that
// decides which line is said, and not whether a program of that name exists on the machine.
TEST_F(NamedRequestsCarriedOut, TheLauncherSaysHeresOnlyForAnEntryItStarted) {
  platform->open_app_answer = Result<void>(Error{"no such application"});
  // Waits for the line it expects, because this answer comes back from a worker and may be later
  // than the usual frames.
  const auto missing = type_until("open zzqwriter", "I couldn't find zzqwriter");
  EXPECT_TRUE(has(missing, "I couldn't find zzqwriter")) << all(missing);
  EXPECT_FALSE(has(missing, "Here's")) << all(missing);
  // An empty Result<void> is success. It must be in place before the next message, as the same
  // fake serves both halves of the test.
  platform->open_app_answer = Result<void>{};
  const auto found = type_until("open gimp", "Here's your gimp!");
  EXPECT_TRUE(has(found, "Here's your gimp!")) << all(found);
}

TEST_F(NamedRequestsCarriedOut, AHomeByItsNameBecomesTheHome) {
  const auto lines = type("set your home to the moon swing");
  // Compares with an optional, so a home that was not set fails the check cleanly instead of being
  // read while empty. The value is the id from the table rows, not the words typed.
  EXPECT_EQ(app->block.home, std::optional<std::string>("moon"));
  EXPECT_FALSE(lines.empty());
}

// Checks just the hour, in any of the lines. The exact minute and the single line are the business
// of TheTimeIsSaidOnceAndPlainly below.
TEST_F(NamedRequestsCarriedOut, TheWatchTellsTheTime) {
  const auto lines = type("what time is it");
  EXPECT_TRUE(has(lines, "It's 9:")) << all(lines);
}

TEST_F(NamedRequestsCarriedOut, TheVolumeIsNeverDoneThenBusy) {
  // Puts the show on first, so that the volume request arrives while the character may be taken up
  // with it.
  type("do the magic show");
  const auto lines = type("volume up");
  EXPECT_TRUE(has(lines, "Done!")) << all(lines);
  // Another 10 seconds on the app's clock, because a late refusal would come after the lines that
  // type() has already returned.
  for (int i = 0; i < 100; ++i) frame(0.1f);  // past the wait for the show to end
  const auto& t = app->chat_side->engine.chat.transcript;
  // Goes through the whole transcript and not just the lines since the request. Only a line that
  // is exactly this sentence fails.
  for (const auto& l : t) EXPECT_NE(l.text, "Not right now, I'm busy!");
}

// A sweeping request read through a typo waits for a yes; a no leaves the reminders alone.
TEST_F(NamedRequestsCarriedOut, ANearMatchAsksBeforeItSweeps) {
  // Goes through type() and not think(), because a real reminder has to exist for the rest of the
  // test to have something to lose.
  type("remind me in 20 minutes to call mum");
  // Stops the test when there is not exactly one reminder; the count at the end would otherwise
  // prove nothing.
  ASSERT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u);
  // Asks the question and answers it within one chat call. It goes to think_reply directly because
  // think() clears the open question, and the answer would then have nothing to refer to. The
  // commands that come back are only returned, not carried out.
  auto ask = [&](const char* answer) {
    ChatCall call(*app);
    const BrainReply q = chat::think_reply(call.cx, "cancel all remiders");
    EXPECT_TRUE(q.commands.empty());
    EXPECT_NE(q.reply.find("(yes or no)"), std::string::npos) << q.reply;
    return chat::think_reply(call.cx, answer);
  };
  // The "no" comes first and must use the question up without a command. The "yes" below then
  // answers a question asked afresh.
  const BrainReply no = ask("no");
  EXPECT_TRUE(no.commands.empty()) << shown(no);
  const BrainReply yes = ask("yes");
  // Has to be an ASSERT, as the next line reads the first command.
  ASSERT_EQ(yes.commands.size(), 1u) << shown(yes);
  // The answer does not give the bare cancel command but the same command boxed inside
  // RunConfirmed, which marks it as agreed to. A bare CancelAllReminders here would fail.
  EXPECT_EQ(yes.commands[0], Command(cmd::RunConfirmed{chat::BoxedCommand(Command(cmd::CancelAllReminders{}))}));
  EXPECT_EQ(app->chat_side->engine.reminders.reminders.size(), 1u) << "nothing ran while the question waited";
}

// A dated "remind me" goes on the list; cancelling it by name says where it went, not that there is none.
TEST_F(NamedRequestsCarriedOut, ADatedReminderIsSetAndCancelledByItsTask) {
  // The same phrase has a row in the first table, which checks the command. This follows it
  // through the passes into the stored reminder.
  const auto set = type("remind me tomorrow at 9am to pay rent");
  EXPECT_TRUE(has(set, "I'll remind you tomorrow at 9:00 am.")) << all(set);
  const auto& list = app->chat_side->engine.reminders.reminders;
  // Guards the reads of the first entry below, which would run past the end of an empty list.
  ASSERT_EQ(list.size(), 1u);
  // The command carries the bare task "pay rent"; by the time it is stored it has become the
  // sentence to be said when it is due.
  EXPECT_EQ(list[0].text, "Time to pay rent!");
  // Due at 9:00 tomorrow; the reply (and with it the command) comes a moment after the message was read.
  EXPECT_NEAR(static_cast<double>(list[0].due), static_cast<double>(kWednesday9am + 86400), 2.0);
  // Searches titles for part of the task, so a to-do worded a little differently would be caught
  // too.
  for (const Todo& t : app->block.todos) EXPECT_EQ(t.title.find("rent"), std::string::npos) << "no dated to-do as well";
  // Names the reminder by one word of its task. The reply has to quote the stored sentence, which
  // shows that this entry was the one found.
  const auto lines = type("cancel the rent reminder");
  EXPECT_TRUE(has(lines, "Okay, cancelled: Time to pay rent!")) << all(lines);
  EXPECT_TRUE(app->chat_side->engine.reminders.reminders.empty());
}

// Asked the time, the character says it once, as the reply, and looks at its watch.
TEST_F(NamedRequestsCarriedOut, TheTimeIsSaidOnceAndPlainly) {
  const auto lines = type("what time is it");
  // Exactly one line is the point of the test, and stopping here also protects the read of the
  // first line below.
  ASSERT_EQ(lines.size(), 1u) << all(lines);
  EXPECT_EQ(lines[0].rfind("It's 9:00", 0), 0u) << all(lines);
}

// A trip asked for by its kind is that kind of trip, under way.
TEST_F(NamedRequestsCarriedOut, ATripByItsKindIsThatTrip) {
  // Each pair is a phrase and the kind of trip that has to be running after it. The four kinds go
  // through the same app one after another, so each trip is stopped and landed before the next is
  // asked for.
  for (const auto& [phrase, kind] : std::vector<std::pair<std::string, std::uint8_t>>{
           {"take a plane trip", 1}, {"go for a drive", 0}, {"take a balloon ride", 3}, {"go for a long swim", 2}}) {
    {
      ChatCall call(*app);
      chat::send_chat_text(call.cx, phrase);
    }
    // Optional because 0 is a real kind, the car. A plain number starting at 0 would look like a
    // drive when no trip had begun.
    std::optional<std::uint8_t> seen;
    // Steps one frame at a time, up to 4 seconds on the app's clock, and stops at the first frame
    // in which the trip is seen.
    for (int i = 0; i < 40 && !seen; ++i) {
      frame(0.1f);
      // The pointer is null while no trip is running. The kind is copied out at once, so nothing
      // is kept that points into the act after it is stopped.
      if (const auto* s = app->acts->slots.running<acts::TripState>(acts::act::trip)) seen = s->run->kind;
    }
    // Comes before the value is read, since reading an empty optional is undefined.
    ASSERT_TRUE(seen.has_value()) << phrase << ": no trip started";
    EXPECT_EQ(*seen, kind) << phrase;
    act_stop(*app, acts::act::trip);
    // Stopping the act need not bring the character back at once, so up to 10 seconds of frames
    // are allowed for it to come to rest.
    for (int i = 0; i < 100 && app->life.m.state != MotionState::idle; ++i) frame(0.1f);
    // Ends the whole test and not just this phrase, because the next trip would start from a state
    // that this test is not about.
    ASSERT_EQ(app->life.m.state, MotionState::idle) << "the character is back on its feet after " << phrase;
  }
}

// A gadget asked for by the name its drawing shows starts that gadget, through the tools' own catalogue.
TEST_F(NamedRequestsCarriedOut, AGadgetByItsNameStartsThatGadget) {
  using TK = tools::GadgetKind;
  // The chat and the tools each have their own list of gadget kinds: the chat's PickColour has to
  // become the tools' magnifying_glass, and its KeepAwake the coffee. The tables see only the
  // chat's side, so a slip between the two lists shows up here.
  for (const auto& [phrase, kind] : std::vector<std::pair<std::string, TK>>{{"magnifying glass", TK::magnifying_glass},
                                                                           {"camera", TK::camera},
                                                                           {"filing cabinet", TK::filing_cabinet},
                                                                           {"coffee", TK::coffee}}) {
    {
      ChatCall call(*app);
      chat::send_chat_text(call.cx, phrase);
    }
    std::optional<TK> seen;
    // As with the trips, the frames stop as soon as the gadget is running, so it is read before it
    // has had time to finish.
    for (int i = 0; i < 40 && !seen; ++i) {
      frame(0.1f);
      if (const auto* g = app->acts->slots.running<tools::GadgetsState>(acts::act::gadgets)) seen = g->run->request.kind;
    }
    ASSERT_TRUE(seen.has_value()) << phrase << ": no gadget started";
    EXPECT_EQ(*seen, kind) << phrase;
    // Stopped by hand so that the next phrase does not find this gadget still in its slot.
    act_stop(*app, acts::act::gadgets);
    // Both parts are needed: the character may be idle while the gadget's act is still in its
    // slot, or the act may be gone while the character is still moving.
    auto busy = [&] {
      return app->life.m.state != MotionState::idle || app->acts->slots.is_running<tools::GadgetsState>(acts::act::gadgets);
    };
    // Allows up to 20 seconds on the app's clock and leaves early once both are free. The check
    // after it tells a clean finish from running out of frames.
    for (int i = 0; i < 200 && busy(); ++i) frame(0.1f);
    ASSERT_FALSE(busy()) << "the character is free again after " << phrase;
  }
}

// "get a pet" brings one out.
TEST_F(NamedRequestsCarriedOut, GetAPetBringsOne) {
  const auto lines = type("get a pet");
  EXPECT_FALSE(lines.empty());
  // Any animal will do, since the phrase names none. What matters is that the app's setting
  // changed and not only that the character spoke.
  EXPECT_NE(app->block.pet, PetKind::None);
}

// The vault says how a sign-in goes in the bubble only (a site's name stays out of the transcript).
TEST_F(NamedRequestsCarriedOut, ASignInTypedInTheChatIsAnswered) {
  // Cleared first, so that a line left from earlier cannot stand in for the answer.
  app->say.bubble_line.reset();
  {
    ChatCall call(*app);
    chat::send_chat_text(call.cx, "sign me in to github");
  }
  // A single frame, so the answer has to be in the bubble straight away. With more frames another
  // line could take its place.
  frame(0.1f);
  // Checked before the text is read, as there may be no line at all.
  ASSERT_TRUE(app->say.bubble_line.has_value());
  EXPECT_FALSE(app->say.bubble_line->empty());
}

TEST_F(NamedRequestsCarriedOut, EveryMessageGetsALineAndNoMangledEcho) {
  // The phrases go to one app without a reset, so later ones arrive while the timer, spotlight or
  // drive from earlier ones may still be going on. Each must still get a line of its own, because
  // type() returns only what was added after its message.
  for (const char* phrase : {"tell me about https://example.com/ping now", "hourglass 1 minute",
                             "spotlight", "coffee", "go for a drive", "get a pet", "volume"}) {
    const auto lines = type(phrase);
    EXPECT_FALSE(lines.empty()) << phrase;
    // This is how the start of the web address in the first phrase looks once its punctuation has
    // been stripped. Finding it would mean that the character had repeated the cleaned-up words
    // and not what was typed.
    EXPECT_FALSE(has(lines, "httpsexample")) << phrase << ": " << all(lines);
  }
}

}  // namespace
}  // namespace zeppik
