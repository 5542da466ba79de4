/*
 * Turns chat messages about games, sports, board rides and weather into a reply and a command. The
 * readers map a message to a catalogue index, and the steps combine that index with a line picked
 * by the number r. An empty StepResult means the step does not apply. Several steps accept the
 * same message, so the caller has to try stopping before starting, questions before requests, and
 * named entries before random ones. The indexes must agree with those of the PlayCatalogues passed
 * in.
 */
#include "src/chat/talk_play.h"

#include <algorithm>

#include "src/chat/talk_moves.h"

namespace zeppik::chat {
namespace {

bool asks(std::string_view text) { return has_phrase(text, "what") || has_phrase(text, "which"); }

// Scales r to an index from 0 to n - 1: r 0.5 with n 6 gives 3. n must be at least 1, or there is
// no valid index to return.
std::uint8_t random_index(float r, std::uint8_t n) {
  float product = r * static_cast<float>(n);
  // The cap comes before the cast, because converting a float that does not fit the byte is
  // undefined. With r 1 and n 6 the product 6 is cut to 5, and a negative or NaN product fails the
  // test and gives 0.
  std::uint8_t i = product > 0 ? static_cast<std::uint8_t>(std::min(product, static_cast<float>(n - 1))) : 0;
  return std::min<std::uint8_t>(i, n - 1);
}

}  // namespace

// The first match wins, so the order of the tests decides when a message names two games.
std::optional<std::uint8_t> game_from_message(std::string_view text) {
  Words w = split_message_words(text);
  if (message_mentions(text, w, {"sky shooter", "shooting game", "target practice", "shooter"})) return 0;
  if (message_mentions(text, w, {"catch the stars", "catch game", "catching game"})) return 1;
  if (message_mentions(text, w, {"whack", "bonk", "bandit bonk"})) return 2;
  // Balloons are also weather effect 10, so the game needs a second word: "pump up the balloon"
  // gives 3. Such a message fits weather_from_message too, and the step asked first decides.
  if (message_mentions(text, w, {"balloon", "balloons"}) &&
      message_mentions(text, w, {"pump", "pumping", "inflate", "game"}))
    return 3;
  // "fishing" stands in both lists and is enough alone, while "fish" needs a verb such as "go" or
  // "catch".
  if (message_mentions(text, w, {"fishing", "fish", "fishes"}) &&
      message_mentions(text, w, {"go", "let's", "lets", "play", "gone", "catch", "fishing"}))
    return 4;
  if (message_mentions(text, w, {"dogfight", "dog fight", "fighter", "fighter jet", "fighter plane", "spitfire", "ww2",
                                 "wwii", "world war", "air battle", "airplane game"}))
    return 5;
  return std::nullopt;
}

// One effect per message, the first in test order: "rain and a rainbow" gives 2, not 3. The
// returned numbers index weather_lines and go into StartWeather, so a new effect also needs its
// name in weather_list_text and a higher kWeatherCount.
std::optional<std::uint8_t> weather_from_message(std::string_view text, const PlayCatalogues& catalogues) {
  Words w = split_message_words(text);
  if (message_mentions(text, w, {"storm", "stormy", "thunder", "thunderstorm", "lightning"})) return 0;
  if (message_mentions(text, w, {"flood", "flooding", "tsunami", "swim", "swimming"})) return 1;
  if (message_mentions(text, w, {"rainbow"})) return 2;
  if (message_mentions(text, w, {"rain", "raining", "rainy", "drizzle"})) return 3;
  if (message_mentions(text, w, {"wind", "windy", "breeze", "gust", "gusty"})) return 4;
  if (message_mentions(text, w, {"fog", "foggy", "mist", "misty"})) return 5;
  if (message_mentions(text, w, {"sunny", "sunshine", "heatwave", "scorching", "heat wave", "hot day"})) return 6;
  if (message_mentions(text, w, {"meteor", "meteors", "shooting star"})) return 7;
  if (message_mentions(text, w, {"confetti", "party"})) return 8;
  if (message_mentions(text, w, {"bubble", "bubbles"})) return 9;
  if (message_mentions(text, w, {"balloon", "balloons"})) return 10;
  if (message_mentions(text, w, {"disco", "rave", "nightclub"})) return 11;
  if (message_mentions(text, w, {"earthquake", "quake", "tremor"})) return 12;
  if (message_mentions(text, w, {"ufo", "alien", "aliens", "spaceship", "abduct"})) return 13;
  // The catalogue decides the fireworks and snow matches, so the same message can give different
  // results with different catalogues.
  if (catalogues.fireworks_match(text, w)) return 14;
  if (catalogues.snow_match("", w)) return 15;
  if (message_mentions(text, w, {"leaves", "autumn", "fall leaves"})) return 16;
  return std::nullopt;
}

// The numbers index ride_lines and go into StartRide, so they must keep the catalogue's order.
std::optional<std::uint8_t> ride_from_message(std::string_view text) {
  Words w = split_message_words(text);
  if (message_mentions(text, w, {"snowboard", "snowboarding", "shred"})) return 0;
  if (message_mentions(text, w, {"ski", "skis", "skiing", "slalom"})) return 1;
  if (message_mentions(text, w, {"skate", "skateboard", "skateboarding", "skating"})) return 2;
  if (message_mentions(text, w, {"surf", "surf's", "surfing", "surfboard", "waves"})) return 3;
  return std::nullopt;
}

std::string sport_list_text() { return join_with_and({"basketball", "soccer", "golf", "bowling"}); }
std::string ride_list_text() { return join_with_and({"snowboarding", "skiing", "skateboarding", "surfing"}); }
// The 17 names stand in index order, from storm at 0 to leaves at 16, and match kWeatherCount.
std::string weather_list_text() {
  return join_with_and({"storm", "flood", "rainbow", "rain", "wind", "fog", "sunny", "meteors", "confetti", "bubbles",
                        "balloons", "disco", "earthquake", "ufo", "fireworks", "snow", "leaves"});
}

// Needs both a weather word and a stopping word. "stop the rain" also satisfies
// weather_effect_step, which would start the rain, so this step has to be tried first.
StepResult weather_off_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c) {
  bool weather = weather_from_message(text, c) || any_word_of(words, {"weather", "sun", "skies"});
  if (!weather || !any_word_of(words, {"stop", "no", "enough", "end"})) return std::nullopt;
  // The command carries no effect index, so the effect named in the message does not matter.
  return answer(pick_line({"Okay, clear skies!", "Weather's off."}, r), cmd::StopWeather{});
}

StepResult game_by_name_step(std::string_view text, const Words&, float r, const PlayCatalogues& c) {
  auto g = game_from_message(text);
  if (!g) return std::nullopt;
  return answer(pick_from(c.game_lines(*g), r), cmd::PlayGame{*g});
}

// "play a game of whack" fits here too and would get a random game, so game_by_name_step has to
// come earlier.
StepResult any_game_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c) {
  if (!has_any_phrase(text, {"play a game", "play game", "mini game"}) && !any_word_of(words, {"minigame", "arcade"}))
    return std::nullopt;
  // The same r picks both the game and its line: 0.4 gives 2.4 and so game 2.
  std::uint8_t g = random_index(r, kGameCount);
  return answer(pick_from(c.game_lines(g), r), cmd::PlayGame{g});
}

// Must run before any_sport_step, which needs only the word "sport" or "sports" and would start a
// game in answer to the question.
StepResult sports_question_step(std::string_view text, const Words& words) {
  if (!asks(text) || !any_word_of(words, {"sports", "sport"})) return std::nullopt;
  return answer("I play " + sport_list_text() + ", and I go " + ride_list_text() + "!");
}

// The sports by their everyday names, British and American: a kick-about and footy are soccer, hoops and b-ball
// basketball, crazy golf and putt-putt golf, ten-pin bowling.
std::optional<std::uint8_t> everyday_sport(std::string_view text, const Words& words) {
  // Hyphenated and spaced spellings are listed as separate phrases. The tests do not follow index
  // order, so a message with both "footy" and "hoops" gives 1.
  if (has_any_phrase(text, {"kick-about", "kick about", "kickabout", "kick around a ball", "five-a-side",
                            "five a side", "5-a-side", "5 a side", "kick a ball about", "kick a ball around"}) ||
      any_word_of(words, {"footy", "footie", "futbol"}))
    return 1;
  if (has_any_phrase(text, {"shoot some hoops", "shoot hoops", "b-ball", "shoot baskets", "shoot some baskets",
                            "shoot a few baskets", "shoot a few hoops", "few baskets", "shoot a basket"}) ||
      any_word_of(words, {"bball", "hoops"}))
    return 0;
  if (has_any_phrase(text, {"crazy golf", "mini golf", "mini-golf", "putt-putt", "putt putt", "pitch and putt"}) ||
      any_word_of(words, {"minigolf"}))
    return 2;
  if (has_any_phrase(text, {"ten pin", "ten-pin", "10 pin", "10-pin", "skittles"})) return 3;
  return std::nullopt;
}

StepResult sport_by_name_step(std::string_view text, const Words& words, float r, const PlayCatalogues& c) {
  auto s = sport_from_message(text);
  // The everyday names are only a fallback, so a sport found by sport_from_message keeps priority.
  if (!s) s = everyday_sport(text, words);
  if (!s) return std::nullopt;
  // These phrases hand the shots to the user: "let me play golf" sends PlaySportYourTurn with 2.
  // The sport must still be named, since "my turn" alone has already returned nothing.
  if (has_any_phrase(text, {"let me", "my turn", "i'll play", "i will play", "i want to play", "i wanna play",
                            "can i play", "you watch", "i'll shoot", "i'll kick", "i'll bowl", "i'll putt"}))
    return answer(pick_line({"All yours! I'll take the shots you aim.", "Your turn! Drag back to aim, let go to shoot."}, r),
                  cmd::PlaySportYourTurn{*s});
  return answer(pick_from(c.sport_lines(*s), r), cmd::PlaySport{*s});
}

// Picks from the four sports by r: 0.9 gives 3.6 and so sport 3.
StepResult any_sport_step(std::string_view, const Words& words, float r, const PlayCatalogues& c) {
  if (!any_word_of(words, {"sport", "sports"})) return std::nullopt;
  std::uint8_t s = random_index(r, kSportCount);
  return answer(pick_from(c.sport_lines(s), r), cmd::PlaySport{s});
}

// Here r chooses only the line, as the ride comes from the message.
StepResult ride_step(std::string_view text, const Words&, float r, const PlayCatalogues& c) {
  auto d = ride_from_message(text);
  if (!d) return std::nullopt;
  return answer(pick_from(c.ride_lines(*d), r), cmd::StartRide{*d});
}

// Needs a question word, a weather word and one of "can", "do", "make" or "kinds", so that asking
// what the weather is like does not bring up the list.
StepResult weather_question_step(std::string_view text, const Words& words) {
  if (!asks(text) || !any_word_of(words, {"weather", "weathers"}) || !any_word_of(words, {"can", "do", "make", "kinds"}))
    return std::nullopt;
  return answer("I can do " + weather_list_text() + "! Just ask.");
}

// Any mention of an effect is enough to start it, with no verb needed, which is why the narrower
// weather steps have to be asked before this one.
StepResult weather_effect_step(std::string_view text, const Words&, float r, const PlayCatalogues& c) {
  auto e = weather_from_message(text, c);
  if (!e) return std::nullopt;
  return answer(pick_from(c.weather_lines(*e), r), cmd::StartWeather{*e});
}

}  // namespace zeppik::chat
