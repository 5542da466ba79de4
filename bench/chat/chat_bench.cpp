// interpret_message over a corpus of varied chat messages built from templates, reaching every phrase family.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "src/chat/interpret.h"
#include "src/chat/clause.h"
#include "src/chat/clause_kind.h"

namespace {

using zeppik::chat::interpret_message;

// Multiplies sentence templates by short word lists, then appends fixed messages that the
// templates don't reach. The order is deterministic and duplicates stay in: "tell me a joke"
// appears in two of the fixed lists, so it is measured twice per round. Any added word or template
// changes the mix behind the average times, so results compare only between runs over the same
// corpus.
std::vector<std::string> build_corpus() {
  const std::vector<std::string> subjects = {"stretch", "call mom", "drink water", "check the oven", "water the plants",
                                             "take my pills", "email the landlord", "walk the dog", "pay the rent",
                                             "book the dentist", "buy milk and eggs", "feed the cat"};
  // Lengths of time in different spellings: digits, words, glued units such as "90s", mixed units
  // and a decimal. They go where a duration is expected, after "in" or "for".
  const std::vector<std::string> amounts = {"5 minutes", "20 minutes", "an hour", "half an hour", "1 hour and 30 minutes",
                                            "90s", "2hrs", "an hour and a half", "10 mins", "1.5 hours"};
  // Times of day, some of them incomplete: "3" has neither am nor pm, and "9 tonight" gives the
  // half of the day as a word.
  const std::vector<std::string> clocks = {"5pm", "7 am", "noon", "9 tonight", "3", "10:30", "midnight", "6:15pm"};
  const std::vector<std::string> days = {"tomorrow", "friday", "next monday", "every weekday 9:30am", "march 5th",
                                         "in 3 weeks", "every month", "saturday at 2pm", "due 3/4", "eod"};
  std::vector<std::string> out;
  // Each subject yields 80 messages: 2 for each of 10 amounts, 2 for each of 8 clocks, 3 for each
  // of 10 days, and 14 single ones. The 12 subjects make 960, the larger part of the corpus, so
  // reminders and list entries weigh most in the averages.
  for (auto& s : subjects) {
    for (auto& a : amounts) {
      out.push_back("remind me to " + s + " in " + a);
      out.push_back("please set a reminder for " + a + " to " + s);
    }
    for (auto& c : clocks) {
      out.push_back("remind me at " + c + " to " + s);
      out.push_back("hey zeppik, remind me to " + s + " at " + c);
    }
    for (auto& d : days) {
      out.push_back("add " + s + " " + d + " to my list");
      out.push_back("remind me to " + s + " " + d);
      out.push_back("todo: " + s + " " + d);
    }
    out.push_back("cancel my reminder to " + s);
    out.push_back("done with " + s);
    out.push_back("remember that " + s + " is important");
    out.push_back("forget the " + s);
    out.push_back("i really like to " + s + " and dance around");
    // Misspelt on purpose, so that the corpus also holds words that are in no dictionary.
    out.push_back("cn you pleese " + s + " for me thnks");
    out.push_back("wake me up in 20 minutes to " + s);
    out.push_back("add task " + s);
    out.push_back("i finished " + s);
    out.push_back("note: " + s + " on tuesday");
    // One message with three joined parts, for input that holds more than a single request.
    out.push_back(s + " and then " + s + " and also " + s);
    // The colon directly after the hour separates the time from the subject here, whereas in
    // "10:30" it belongs to the time.
    out.push_back("Could you please remind me at 5: " + s);
    out.push_back("make a note that " + s + " matters");
    out.push_back("cancel the timer for " + s);
  }
  // Every phrase family of the chain, with its order cases.
  static const char* const kFamilies[] = {
      "work mode",
      "snooze",
      "snooze it for 5 minutes",
      "save my windows as coding",
      "show my setups please",
      "stick a note: call the bank",
      "spotlight on slack",
      "I'm about to present",
      "tidy my desktop",
      "what was i working on",
      "keep my mac awake for 2 hours",
      "use the slingshot",
      "close safari with the rifle",
      "minimize everything except slack",
      "put my windows back",
      "close safari",
      "click the don't save button",
      "lasso my desktop icons",
      "lasso firefox",
      "move to the tower",
      "Go home!",
      "quiet mode",
      "focus for 30 minutes",
      "stop talking",
      "mute",
      "fly",
      "your name is Biscuit",
      "wear a red scarf",
      "let's play hide and seek",
      "how many steps today",
      "play tag",
      "call your friend",
      "get a dog",
      "send the dog home",
      "calm down",
      "be playful",
      "what time is it",
      "my name is Sam",
      "stop the rain",
      "random event",
      "grab a coffee",
      "prank the dock",
      "go to your desk",
      "go fishing",
      "play a game",
      "what sports can you play",
      "play basketball",
      "play a sport",
      "ride a skateboard",
      "what weather can you do",
      "make it rain",
      "check my mail",
      "open firefox",
      "push the safari window",
      "lift the window",
      "play ball",
      "chase my mouse",
      "do push ups",
      "what gestures do you know",
      "what moves do you know",
      "what dances do you know",
      "do the backslide",
      "take a bow",
      "wave",
      "high five",
      "kick",
      "get up",
      "go to sleep",
      "sit down",
      "groove",
      "hop on the windows",
      "climb the window",
      "peek at the window",
      "look around",
      "wander",
      "think",
      "stretch",
      "run",
      "walk",
      "jump",
      "turn around",
      "hello",
      "how are you",
      "what's your name",
      "bye",
      "thanks",
      "you're cute",
      "can you help?",
      "stop the morning briefing",
      "morning briefing",
      "wrap up my day",
      "join the meeting",
      "what's coming up",
      "watch my calendar",
      "turn on eye breaks",
      "how was my day",
      "volume up",
      "dark mode",
      "lock my screen",
      "open the second one",
      "open the downloads folder",
      "find my tax return file.",
      "start the stopwatch",
      "convert 10 miles to km",
      "flip a coin",
      "roll a die",
      "should i have pizza or pasta",
      "i drank a glass of water",
      "how much water today",
      "fly kick",
      "dance on the bed",
      "tell max to go home",
      "tell me a joke",
      "tell me a fun fact",
      "tell me a riddle",
      "could you move buy milk to tomorrow",
      "rename buy milk to buy oat milk",
      "what is 2 plus 2",
      "order me a pizza",
      "i feel like my day was long",
      "where are you",
      "what are you doing",
      "are you an ai"};
  for (const char* m : kFamilies) out.emplace_back(m);
  // Six app names in 13 forms each, 78 messages. "photo booth" is the one name of two words, so a
  // form such as "put photo booth on the left" has to find where the name ends.
  for (const char* app : {"safari", "slack", "firefox", "terminal", "mail", "photo booth"}) {
    const std::string a = app;
    for (const std::string& form : {"close " + a, "quit " + a + " without saving", "lasso " + a, "minimize " + a,
                                    "push the " + a + " window", "climb " + a, "peek at " + a, "open " + a,
                                    "spotlight on " + a, "bring " + a + " to the front", "put " + a + " on the left",
                                    "make " + a + " bigger", "minimize everything except " + a})
      out.push_back(form);
  }
  // Every colour with every item: 6 times 8 gives 48 messages.
  for (const char* colour : {"red", "blue", "green", "pink", "purple", "black"})
    for (const char* item : {"shirt", "hat", "scarf", "cape", "backpack", "jacket", "shoes", "hair"})
      out.push_back(std::string("wear a ") + colour + " " + item);
  for (const char* effect : {"rain", "snow", "a storm", "fog", "a rainbow", "confetti", "bubbles", "fireworks"}) {
    out.push_back(std::string("make it ") + effect);
    out.push_back(std::string("stop the ") + effect);
  }
  // The std::string wrapper is needed because two plain character pointers can't be joined with +.
  for (const char* unit : {"10 miles to km", "5 kg in pounds", "100 f in c", "3 cups to ml", "6 feet in meters"})
    out.push_back(std::string("convert ") + unit);
  for (auto& a : amounts) {
    out.push_back("set a timer for " + a);
    out.push_back("cancel the " + a + " timer");
    // The length of the amount's text serves only as a varying number: "5 minutes" has 9
    // characters, which gives "what is 12 times 3 plus 9".
    out.push_back("what is 12 times 3 plus " + std::to_string(a.size()));
  }
  // Single messages and edge cases: punctuation alone, an empty message, a timer without a unit,
  // one of 30 hours, and a long sentence that asks for nothing.
  for (const char* m : {"what reminders do i have", "start a pomodoro", "stop the work timer", "cancel all reminders",
                        "what's due today", "show my list", "what do you remember", "open my vault", "call mom",
                        "please buy milk", "what's the weather tomorrow", "search online for cats", "timer 5",
                        "set a timer for 1:30", "set a timer for 30 hours", "where's my flashlight?", "show me around",
                        "how do i give zeppik accessibility", "dance dance dance", "tell me a joke",
                        "can you shoot some hoops", "I forgot my password", "?!", "", "superhero time!!",
                        "the quick brown fox jumps over the lazy dog again and again until it is very tired"}) {
    out.emplace_back(m);
  }
  return out;
}

// Built once, on the first call, and shared by the benchmarks that take their messages from it.
// They call it before their timed loops, so building the strings is never measured. The reference
// stays valid until the program exits.
const std::vector<std::string>& corpus() {
  static const std::vector<std::string> c = [] {
    // The zone is set before the first message is interpreted, and tzset makes the C library take
    // it up, so local times don't depend on the machine's own setting.
    setenv("TZ", "UTC", 1);
    tzset();
    return build_corpus();
  }();
  return c;
}

// A clock standing at one fixed instant, so that "tomorrow" or "in 3 weeks" means the same date in
// every run and the work stays comparable.
const zeppik::FixedWallClock& clock() {
  static const zeppik::FixedWallClock c(1767776400);
  return c;
}

// One message per iteration, cycling through the corpus.
void BM_InterpretMessage(benchmark::State& state) {
  // Taken once, outside the loop, so that an iteration costs one interpretation and a little index
  // arithmetic.
  const auto& c = corpus();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(interpret_message(c[i], 0.37f, clock()));
    // Wraps by comparison instead of a division. The corpus is never empty, so c[0] always exists.
    // A run may stop partway through a round, which leaves the earlier messages counted once more
    // than the later ones.
    if (++i == c.size()) i = 0;
  }
  state.counters["corpus"] = static_cast<double>(c.size());
}
BENCHMARK(BM_InterpretMessage);

// The whole corpus per iteration. worst_us is the slowest message's best time over the iterations (its own cost,
// without the pauses a busy machine adds); spike_us is the slowest single call seen. One warm-up pass first loads the
// time zone and the Unicode data.
void BM_InterpretCorpusWorstCase(benchmark::State& state) {
  const auto& c = corpus();
  for (const auto& m : c) benchmark::DoNotOptimize(interpret_message(m, 0.37f, clock()));
  // The starting value is larger than any real time, so the first measurement of each message
  // always replaces it.
  std::vector<double> best(c.size(), 1e300);
  double spike_us = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < c.size(); ++i) {
      // Each message is timed by itself, since the benchmark's own timer sees only the whole
      // round. The two clock readings add a little to every figure.
      auto t0 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(interpret_message(c[i], 0.37f, clock()));
      double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      // Say one message takes 12, 9 and 40 µs over three rounds and another 10, 11 and 10. Their
      // best times are 9 and 10, so worst_us becomes 10, while spike_us keeps the 40.
      if (us < best[i]) best[i] = us;
      if (us > spike_us) spike_us = us;
    }
  }
  double worst_us = 0;
  // The largest of the minimums, so this has to wait until all the rounds are over.
  for (double b : best) worst_us = std::max(worst_us, b);
  state.counters["worst_us"] = worst_us;
  state.counters["spike_us"] = spike_us;
  state.counters["messages"] = static_cast<double>(c.size());
}
BENCHMARK(BM_InterpretCorpusWorstCase)->Unit(benchmark::kMillisecond);

// The clause path with its rewrite and spelling correction, the costliest way through the interpreter.
void BM_InterpretClause(benchmark::State& state) {
  // Whole corpus messages go in as they are, without being split into clauses first.
  const auto& c = corpus();
  std::size_t i = 0;
  // A constant seed gives each run the same starting value. It is set outside the loop, not once
  // per message.
  std::uint64_t rng = 0x2545F4914F6CDD1Dull;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zeppik::chat::interpret_clause(c[i], rng, clock(), {}));
    if (++i == c.size()) i = 0;
  }
}
BENCHMARK(BM_InterpretClause);

// The clause reading every message goes through before the chain.
void BM_ReadClause(benchmark::State& state) {
  // Uses the same messages in the same order as the interpreter benchmarks, so its time can be set
  // against theirs to see the share that this reading takes.
  const auto& c = corpus();
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zeppik::chat::read_clause(c[i]));
    if (++i == c.size()) i = 0;
  }
}
BENCHMARK(BM_ReadClause);

// Spelling correction of a message of misspelt words, each checked against both English dictionaries first (the
// dictionaries are read before the timing starts).
void BM_CorrectSpellingWithDictionaries(benchmark::State& state) {
  // Must stay ahead of the loop, or the first iteration could include the reading of the
  // dictionaries. The time reported is for the whole ten-word message, not for one word.
  zeppik::chat::load_english_words();
  for (auto _ : state)
    benchmark::DoNotOptimize(zeppik::chat::correct_spelling("plz do the tightrpoe walk and then fireworx wiht confeti"));
}
BENCHMARK(BM_CorrectSpellingWithDictionaries);

}  // namespace
