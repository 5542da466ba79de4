/*
 * Answers chit-chat with a line of text and, for many topics, commands for the character to act
 * out. small_talk_reply tests its numbered topics in order and returns at the first hit, or
 * nullopt when none fits, so their order is part of the behaviour. Feelings, likes and favourites
 * also write to the context: a pending question, the time a smile ends and the saved likes, which
 * a later question reads back. The scene is only read, and the fact counter belongs to the caller.
 */
#include "src/chat/talk_small.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/mathx.h"
#include "src/chat/clause.h"
#include "src/chat/dates.h"
#include "src/chat/talk_common.h"

namespace zeppik::chat {
namespace {

// Told in this order, round and round. The size in the type must grow with the list; if it were
// larger than the list, the entries left over would be empty strings.
constexpr std::array<std::string_view, 10> kFacts = {
    "An octopus has three hearts!",
    "Honey never spoils. Archaeologists have eaten 3,000-year-old honey!",
    "Bananas are berries, but strawberries aren't.",
    "A day on Venus is longer than its year.",
    "Sea otters hold hands while they sleep so they don't drift apart.",
    "The first computer bug was a real moth, stuck in a computer in 1947.",
    "Cows have best friends, and get stressed when they're apart.",
    "Wombat poop is cube-shaped!",
    "The Eiffel Tower grows about 15 cm taller in summer.",
    "Sloths can hold their breath longer than dolphins.",
};

// Weather effects, rides and sports by catalogue index.
constexpr std::uint8_t kWeatherConfetti = 8, kWeatherDisco = 11, kWeatherUfo = 13;
constexpr std::uint8_t kRideSnowboarding = 0;
constexpr std::uint8_t kSportBasketball = 0, kSportBowling = 3;

BrainReply reply(std::string text, std::vector<Command> commands = {}) {
  return BrainReply{std::move(text), std::move(commands)};
}

// Whole values are printed without decimals and others with two: 4.0 gives "4", 2.5 gives "2.50".
std::string number_text(double v) {
  double t = std::trunc(v);
  if (std::fabs(v - t) < 1e-9) return std::to_string(sat_cast<std::int64_t>(v));
  // A finite value that gets here has a fraction, so it lies below 2^53 and has at most 16 digits
  // before the point, which fits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string format_tm(const char* fmt, const std::tm& tm) {
  char buf[128];
  // strftime returns 0 when the text does not fit, and the result is then an empty string.
  std::size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

// Accepts exactly YYYY-MM-DD. The digit tests hold the parts to four, two and two ASCII digits,
// whatever else parse_unsigned might take.
std::optional<CalendarDate> parse_date_key(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto y = parse_unsigned(s.substr(0, 4));
  auto m = parse_unsigned(s.substr(5, 2));
  auto d = parse_unsigned(s.substr(8, 2));
  if (!y || !m || !d || !all_ascii_digits(s.substr(0, 4)) || !all_ascii_digits(s.substr(5, 2)) ||
      !all_ascii_digits(s.substr(8, 2)))
    return std::nullopt;
  // A coarse range test: 30 February passes it and is left to the round trip below.
  if (*m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  CalendarDate date{static_cast<std::int32_t>(*y), static_cast<std::uint8_t>(*m), static_cast<std::uint8_t>(*d)};
  // A day past the month's end does not survive the round trip.
  if (!(date_from_days(days_from_date(date)) == date)) return std::nullopt;
  return date;
}

// Replaces whatever question was pending.
void ask(ChatContext& cx, std::uint8_t kind) { cx.chat().question = PendingQuestion{kind, {}, std::nullopt}; }
// Sets the end time afresh from now, so a new smile does not add to the one before it.
void smile(ChatContext& cx, float seconds = 2.0f) { cx.chat().smile_until = cx.now + seconds; }

// Something hard that happened, whoever it happened to: "my cat died", "i had a bad day", "my boss yelled at me".
bool hard_news(const Words& w) {
  // Used both to let a message into feelings and to choose the comforting answer there, so a sad
  // event needs no "i feel" around it.
  return any_word_of(w, {"died", "yelled", "shouted", "dumped"}) ||
         has_any_phrase(join_words(w), {"bad day", "rough day", "awful day", "terrible day", "hard day", "passed away",
                                        "lost my job", "got fired", "was fired"});
}

// Picks a mood by its first matching group, gloomy ones ahead of cheerful ones: "i'm sad but it
// was a good day" gets comfort, not a happy dance. nullopt lets the later topics have the message.
std::optional<BrainReply> feelings(ChatContext& cx, const Words& w) {
  // Feeling low, or a hard thing that happened ("my cat died", "i had a bad day", "im so stressed").
  if (any_word_of(w, {"sad", "down", "upset", "unhappy", "depressed", "lonely", "blue", "miserable", "stressed",
                      "crying", "heartbroken", "anxious", "worried", "overwhelmed"}) ||
      hard_news(w)) {
    std::string line = pick_random(cx, {"Aww, I'm sorry. I'm right here with you. Want me to do a happy dance for you?",
                                        "Sending you a big pixel hug! Want to see a dance to cheer you up?"});
    // Both lines offer a dance, and the question kind has to go with the offer.
    ask(cx, 6);
    smile(cx);
    return reply(std::move(line), {cmd::DustPuff{}});
  }
  if (any_word_of(w, {"tired", "sleepy", "exhausted", "drained", "worn"})) {
    // Another kind than above, because this line offers a break reminder.
    ask(cx, 7);
    return reply("You've been working hard! Want me to remind you to take a break in 10 minutes?",
                 {cmd::StartActivity{4, 0}});
  }
  if (any_word_of(w, {"bored", "boring"})) {
    static const std::array<Command, 7> kBored = {
        cmd::HopWindows{},           cmd::StartWeather{kWeatherDisco},  cmd::StartActivity{2, 0},
        cmd::StartRide{kRideSnowboarding}, cmd::StartWeather{kWeatherUfo}, cmd::PlaySport{kSportBasketball},
        cmd::PlaySport{kSportBowling}};
    // Drawn from the size of the table, so a new entry takes part without a change here.
    std::size_t i = pick_index(kBored.size(), cx.draw());
    return reply("Bored? Not on my watch! Check this out...", {kBored[i]});
  }
  if (any_word_of(w, {"excited", "hyped", "pumped", "stoked"})) {
    std::string line = pick_random(cx, {"Ooh, me too! Tell me everything!", "Yesss! I'm excited with you!"});
    smile(cx);
    return reply(std::move(line), {cmd::StartActivity{31, 10}});
  }
  if (any_word_of(w, {"happy", "great", "good", "awesome", "fantastic", "amazing", "wonderful"})) {
    std::string line = pick_random(cx, {"Yay! That makes me happy too!", "Woohoo! Happy dance!", "That's the best news!"});
    smile(cx);
    return reply(std::move(line), {cmd::PlayQuirk{10}});
  }
  if (any_word_of(w, {"angry", "mad", "annoyed", "frustrated", "stressed", "anxious", "worried", "overwhelmed"}))
    return reply("Deep breath in... and out. Let's stretch it out together.", {cmd::StartActivity{4, 0}});
  if (any_word_of(w, {"hungry", "starving"}))
    return reply(pick_random(cx, {"Me too! I'd love a pizza right now.", "Snack time! Pixels need snacks too."}));
  if (any_word_of(w, {"scared", "afraid", "frightened", "nervous"}))
    return reply("Don't worry, I'm right here. I'll keep watch!", {cmd::StartActivity{3, 0}});
  if (any_word_of(w, {"sick", "ill", "unwell"}))
    return reply("Oh no! Get well soon. Drink some water and rest, okay?", {cmd::DustPuff{}});
  return std::nullopt;
}

// Takes what follows "i like" and its kin, up to the end of the clause, as the liked thing. It is
// saved, and also tried as a request in its own right.
std::optional<BrainReply> likes(ChatContext& cx, std::string_view c) {
  for (std::string_view phrase : {"i really like ", "i really love ", "i like ", "i love ", "i enjoy "}) {
    std::size_t at = c.find(phrase);
    if (at == std::string_view::npos) continue;
    std::string_view thing_view = trim(c.substr(at + phrase.size()));
    // With nothing after the phrase there is nothing to save, so the next phrase is tried.
    if (thing_view.empty()) continue;
    // "i like to dance" saves "dance", which can also be read as a request.
    thing_view = strip_leading_repeated(thing_view, "to ");
    std::string thing(thing_view);
    auto& list = cx.block.likes;
    // A thing already in the list is not added again, but it is still answered and acted on.
    if (std::find(list.begin(), list.end(), thing) == list.end()) {
      list.push_back(thing);
      // A thirteenth entry pushes out the oldest, at the front.
      if (list.size() >= 13) list.erase(list.begin());
    }
    std::vector<Command> commands;
    // The thing alone is interpreted as if the user had typed it; when that gives no command, the
    // reply is text alone.
    ParsedMessage acted = interpret_clause(thing, cx.rng, cx.clock, cx.host.setup_names(), cx.host.play_catalogues());
    if (acted.command) commands.push_back(std::move(*acted.command));
    std::string line = pick_random(cx, {"Ooh, {}! I'll remember you like that.", "{}? Me too! Noted.",
                                        "Good taste! {} it is."});
    return reply(replace_all(line, "{}", thing), std::move(commands));
  }
  return std::nullopt;
}

// Handles "my favorite X is Y" in both spellings. Without an " is " after it, the message is left
// to the later questions about likes.
std::optional<BrainReply> favourite_statement(ChatContext& cx, std::string_view c) {
  std::size_t at = c.find("my favorite ");
  // The length of the phrase just searched for, with its end space; the other spelling has one
  // letter more.
  std::size_t len = 12;
  if (at == std::string_view::npos) {
    at = c.find("my favourite ");
    len = 13;
  }
  if (at == std::string_view::npos) return std::nullopt;
  auto split = split_at_is(c.substr(at + len));
  if (!split) return std::nullopt;
  const auto& [topic, value] = *split;
  // The old entry for this topic goes first, so a changed mind replaces it. "my favorite color is
  // blue" is stored as "blue (color)", with the topic last because the removal looks at the end.
  drop_favourite_entries(cx.block.likes, topic);
  cx.block.likes.push_back(value + " (" + topic + ")");
  // "colo" is the common start of "color" and "colour".
  if (has_phrase(topic, "colo")) {
    auto pieces = split_white(value);
    // Just the first word is used, so "blue like the sea" is tried as "blue shirt". If no command
    // comes of it, the plain reply below is given.
    std::string probe = (pieces.empty() ? std::string() : std::string(pieces[0])) + " shirt";
    ParsedMessage dressed = interpret_clause(probe, cx.rng, cx.clock, cx.host.setup_names(), cx.host.play_catalogues());
    if (dressed.command) return reply(value + "! I'll wear it for you.", {std::move(*dressed.command)});
  }
  return reply(value + "? Great choice! I'll remember that.");
}

std::string weather_talk(const WallClock& clock, const SmallTalkScene& scene) {
  // Weather running on the screen goes before the season, and a missing description has a stock
  // text.
  if (scene.weather_running)
    return "Right now? " + scene.weather_description.value_or("Pretty exciting, as you can see!");
  std::tm tm = clock.local(clock.now_unix());
  // tm_mon counts from 0. The tests below go upwards, so "<= 5" means March to May once December
  // to February are gone.
  int month = tm.tm_mon + 1;
  std::string_view feel = month == 12 || month <= 2 ? "wintery"
                          : month <= 5            ? "springy"
                          : month <= 8            ? "summery"
                                                  : "autumny";
  return "Feels pretty " + std::string(feel) + " today. Want me to make it rain? Or snow?";
}

}  // namespace

// Compares horizontal centres only and returns a pointer into the given vector, or null when it is
// empty. With character_x 100 the centre is 175; a window at 0 with width 300 has its centre at
// 150 and lies 25 away.
const SceneWindow* nearest_window(const std::vector<SceneWindow>& windows, float character_x) {
  const SceneWindow* best = nullptr;
  float best_d = 0;
  float centre = character_x + 75.0f;
  for (const auto& win : windows) {
    float d = std::fabs(win.left + win.width * 0.5f - centre);
    // best_d means nothing until a window is held, hence the test of best first. The strict <
    // keeps the earlier of two equally near windows.
    if (!best || d < best_d) {
      best = &win;
      best_d = d;
    }
  }
  return best;
}

// Splits at the first " is ", so a later one stays in the second part. Neither part is trimmed.
std::optional<std::pair<std::string, std::string>> split_at_is(std::string_view text) {
  std::size_t at = text.find(" is ");
  if (at == std::string_view::npos) return std::nullopt;
  return std::make_pair(std::string(text.substr(0, at)), std::string(text.substr(at + 4)));
}

std::string name_prefix(std::string_view name) { return "You're " + std::string(name) + "! "; }

void drop_favourite_entries(std::vector<std::string>& likes, std::string_view topic) {
  // The opening bracket makes the whole topic count: "color" removes "blue (color)" but leaves
  // "red (shirt color)".
  std::string tail = "(" + std::string(topic) + ")";
  std::erase_if(likes, [&](const std::string& e) { return ends_with(e, tail); });
}

std::string doing_line(const SmallTalkScene& s) {
  // In state 0 the first true flag gives the line, so the flood outranks running and running
  // outranks strolling. Each switch has a default, so unlisted numbers are answered too.
  switch (s.motion_state) {
    case 0:
      if (!s.perched && s.flood_depth > 35.0f) return "Paddling around in this flood!";
      if (s.running_pace) return "Running! Gotta go fast.";
      if (s.strolling) return "Just wandering around, whistling.";
      if (s.walking_home) return "Heading home to my bench.";
      return "Just going for a walk along the bottom of your screen.";
    case 7:
      switch (s.activity_kind) {
        case 1: return "Zzz... napping. Shh!";
        case 2: return "Dancing, obviously!";
        case 5: return "Thinking deep thoughts.";
        case 15: return "Working out! Feel the burn.";
        case 31: return "Just expressing myself!";
        default: return "A little bit of this, a little bit of that.";
      }
    case 17: return "Riding! Watch my tricks!";
    case 25: return "Just sitting on my bench, swinging my feet.";
    default: return "Having an adventure!";
  }
}

std::optional<BrainReply> small_talk_reply(ChatContext& cx, std::string_view t, std::string_view c, const Words& w,
                                           const SmallTalkScene& scene, std::uint32_t& fact_counter) {
  // The question mark and the sums are read from t, phrases from c and single words from w.
  const bool asks = has_phrase(t, "?");
  // Mood words alone prove little: "is the server down" has none of these phrases and so is not
  // met with comfort.
  const bool feel = has_any_phrase(c, {"i'm ", "i am ", "i feel", "im ", "feeling"});
  // 1. Am I an AI.
  if ((has_phrase(c, "are you") || has_phrase(c, "r u")) &&
      any_word_of(w, {"ai", "robot", "bot", "real", "alive", "human", "chatgpt", "claude", "computer", "program"}))
    return reply(pick_random(
        cx, {"Nope, I'm not an AI! I'm a little amble roo with a big bag of tricks, running right here on your computer.",
             "Not an AI, just a very enthusiastic bunch of pixels! But I try my best."}));
  // 2. Feelings.
  if (feel || (!w.empty() && w[0] == "so") || hard_news(w))
    if (auto r = feelings(cx, w)) return r;
  // 3. Love.
  if (has_any_phrase(c, {"love you", "you're the best", "youre the best"})) {
    smile(cx, 2.5f);
    return reply(pick_random(cx, {"Aww, I love you too!", "You're the best too!", "*blushes in pixels*"}),
                 {cmd::DustPuff{}});
  }
  // 4. Likes.
  if (auto r = likes(cx, c)) return r;
  // 5. Favourite statement.
  if (auto r = favourite_statement(cx, c)) return r;
  // 6. What I like.
  if (has_phrase(c, "what do i like") ||
      (asks && has_any_phrase(c, {"what i like", "my favorite", "my favourite", "remember me"}))) {
    // A bare "what do i like" gets past likes() above because nothing follows "i like" in it.
    std::string prefix = cx.block.name ? name_prefix(*cx.block.name) : std::string();
    if (cx.block.likes.empty())
      return reply(prefix + "You haven't told me what you like yet. What's your favorite thing?");
    return reply(prefix + "You like " + join(cx.block.likes, ", ") + ".");
  }
  // 7. My name.
  if (has_any_phrase(c, {"what's my name", "whats my name", "do you know my name"})) {
    if (cx.block.name) return reply("You're " + *cx.block.name + ", of course!");
    return reply("I don't know yet! Tell me with \"my name is ...\"");
  }
  // 8. Jokes.
  if (scene.tells && (any_word_of(w, {"joke", "jokes", "funny"}) || has_phrase(c, "make me laugh"))) {
    // Jokes, riddles, facts and stories wait for scene.tells; songs do not.
    smile(cx);
    return reply(tell_joke(cx.chat()) + " Hehe!");
  }
  // 9. Riddles.
  if (scene.tells && any_word_of(w, {"riddle", "puzzle", "brainteaser"}) && !scene.riddle_questions.empty()) {
    // The index is saved with the chat so that the riddle can be found again. The test for an
    // empty list above has to come before the draw.
    std::size_t i = pick_index(scene.riddle_questions.size(), cx.draw());
    cx.chat().riddle = PendingRiddle{static_cast<std::uint32_t>(i), false};
    return reply("Okay, here's one: " + std::string(scene.riddle_questions[i]));
  }
  // 10. Facts.
  if (scene.tells &&
      (any_word_of(w, {"fact", "facts", "trivia"}) || has_phrase(c, "teach me") || has_phrase(c, "something interesting"))) {
    // The counter runs on and is reduced here: at 12 it picks entry 2.
    std::string_view fact = kFacts[fact_counter % kFacts.size()];
    ++fact_counter;
    return reply("Did you know? " + std::string(fact));
  }
  // 11. Songs.
  if ((!w.empty() && w[0] == "sing") || has_any_phrase(c, {"sing me", "sing a", "sing something", "sing us", "a song",
                                                           "can you sing", "sing for"})) {
    std::string song = pick_random(
        cx, {"La la la! I walk along your screen, the happiest walker you've ever seen!",
             "Doo-be-doo! Windows to the left of me, a panel below me, here I am, stuck on your desktop with you!",
             "Twinkle twinkle little pixel, how I wonder... what's for dinner?"});
    return reply(song + " \u266A", {cmd::PlayQuirk{9}, cmd::StartActivity{2, 2}});
  }
  // 12. Stories.
  if (scene.tells && (any_word_of(w, {"story", "stories"}) || has_phrase(c, "once upon")))
    return reply(pick_random(
        cx, {"Once upon a time, a little walker climbed the tallest window on the screen. From the top, they could see "
             "the whole desktop... and decided it needed more dancing. The end!",
             "One day the app icons threw a party. Mail brought the invitations, Calendar picked the date, and I "
             "brought the moves. Best party ever.",
             "There once was a cursor who moved so fast nobody could catch it. Then it met me. I still haven't caught "
             "it, but I'm getting closer!"}));
  // 13. Sums.
  if (has_any_phrase(c, {"what is", "what's", "whats", "calculate", "how much is"}) ||
      (!c.empty() && c[0] >= '0' && c[0] <= '9')) {
    // The phrases only make a sum likely. When t is no sum, as in "what is love", the message goes
    // on to the later topics.
    if (auto v = evaluate_arithmetic(t)) {
      std::string line = pick_random(cx, {"That's {}!", "Easy peasy: {}.", "Let me count on my fingers... {}!"});
      return reply(replace_all(line, "{}", number_text(*v)));
    }
  }
  // 14. My age.
  if (has_any_phrase(c, {"how old are you", "your age", "when were you born"})) {
    LocalNow now = local_now(cx.clock);
    // A first-met date that can't be read counts as today, which gives the "born today" answer.
    CalendarDate met = parse_date_key(cx.block.first_met).value_or(now.date);
    // Counts calendar days, not spans of 24 hours, so meeting late last night is already one day.
    std::int64_t days = days_from_date(now.date) - days_from_date(met);
    if (days == 0) return reply("I was born today! Brand new pixels.");
    if (days == 1) return reply("I'm one day old! We met yesterday.");
    std::tm tm{};
    // tm counts years from 1900 and months from 0. Other fields stay zero, which is enough because
    // only the month and day are printed.
    tm.tm_year = met.year - 1900;
    tm.tm_mon = met.month - 1;
    tm.tm_mday = met.day;
    return reply("I'm " + std::to_string(days) + " days old! We met on " + format_tm("%B %-d", tm) + ".");
  }
  // 15. The date.
  // Today's, and only when the question names no other day or thing: that one is worked out elsewhere or left
  // unanswered, never given as today.
  auto only_today = [&] {
    // The first of these phrases that is found decides. "what day is it today" leaves only listed
    // words and passes; "what day is christmas" fails on "christmas".
    for (std::string_view p : {"what day", "the date", "today's date", "what's today"}) {
      const auto at = c.find(p);
      if (at == std::string_view::npos) continue;
      for (auto x : split_white(c.substr(at + p.size())))
        if (!word_in_list(strip_trailing(x, "?!.,"), {"is", "it", "today", "now", "please", "zeppik", "again",
                                                      "today's", "todays", "right", "s"}))
          return false;
      return true;
    }
    return false;
  };
  if (only_today())
    return reply("It's " + format_tm("%A, %B %-d", cx.clock.local(cx.clock.now_unix())) + ".");
  // 16. Where.
  if (has_phrase(c, "where are you") || has_phrase(c, "where do you live")) {
    // The pointer leads into scene.windows and is used only within this reply.
    if (const SceneWindow* win = nearest_window(scene.windows, scene.character_x))
      return reply("Right here on your screen, hanging out near " + win->app + "!");
    return reply("Right here, walking along the bottom of your screen!");
  }
  // 17. Doing.
  if (has_any_phrase(c, {"what are you doing", "what're you doing", "whatcha doing", "what you doing"}))
    return reply(doing_line(scene));
  // 18. Weather.
  if (has_phrase(c, "how's the weather") ||
      (has_phrase(c, "weather") && asks && !has_any_phrase(c, {"what weather", "which weather", "kinds of weather"})))
    return reply(weather_talk(cx.clock, scene));
  // 19. Favourite questions.
  if (has_phrase(c, "favorite") || has_phrase(c, "favourite")) {
    // Statements went to step 5, and questions with "?" about the user's own favourite to step 6,
    // before this point.
    if (has_phrase(c, "color") || has_phrase(c, "colour")) return reply("Blue, like my shirt!");
    if (has_phrase(c, "food")) return reply("Pizza! Pixel pizza, extra cheese.");
    if (has_phrase(c, "song") || has_phrase(c, "music")) return reply("Anything I can dance to!");
    if (has_phrase(c, "animal")) return reply("Dogs! And cats. Okay, all of them.");
    if (has_phrase(c, "game")) return reply("Hide and seek! I'm really good at hiding.");
    return reply("Hmm, that's a tough one! What's yours?");
  }
  // 20. Who made you.
  if (has_any_phrase(c, {"who made you", "who created you", "who built you"}))
    return reply("You did! Well... you, and a whole lot of C++ code.");
  // 21. Dreams.
  if (has_phrase(c, "do you dream") || has_phrase(c, "do you sleep"))
    return reply("I dream of electric sheep... and pizza.", {cmd::StartActivity{1, 0}});
  // 22. Tricks.
  if (any_word_of(w, {"trick", "tricks"}) && asks && !has_phrase(c, "show")) {
    // The offer needs its own question kind. "show" is left out above so that "can you show me a
    // trick?" reaches step 23 and gets a trick at once.
    ask(cx, 9);
    return reply(pick_random(cx, {"I sure do! Want to see one?", "Tricks? I've got loads. Want to see?"}));
  }
  // 23. Show me.
  if (has_any_phrase(c, {"show me something", "do something", "surprise me", "show me a trick", "entertain me",
                         "put on a show", "do a show", "put on a little show"})) {
    static const std::array<Command, 5> kShow = {cmd::WindowKick{true}, cmd::FlyAcross{}, cmd::StartActivity{2, 0},
                                                 cmd::HopWindows{}, cmd::StartWeather{kWeatherConfetti}};
    // One act from the table is drawn for each request.
    std::size_t i = pick_index(kShow.size(), cx.draw());
    return reply("Ta-da!", {kShow[i]});
  }
  // 24. Greetings, by the local time of day.
  if (has_any_phrase(c, {"good morning", "good night", "good evening", "good afternoon"})) {
    // The clock decides, not the greeting: "good night" at 9 is answered with "Good morning!".
    // Morning runs from 5 to 11, afternoon from 12 to 17, and the other hours count as evening.
    int hour = cx.clock.local(cx.clock.now_unix()).tm_hour;
    std::string line = hour >= 5 && hour < 12    ? "Good morning! Ready for a great day?"
                       : hour >= 12 && hour < 18 ? "Good afternoon! How's your day going?"
                                                 : "Good evening! Don't stay up too late!";
    return reply(std::move(line), {cmd::StartActivity{3, 0}});
  }
  return std::nullopt;
}

}  // namespace zeppik::chat
