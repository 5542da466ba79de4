/*
 * Decides whether a message sends the character home. Short commands are compared whole after
 * polite words are stripped; anything longer must pass a series of refusals and then contain both
 * a home word and a word of going or staying. The three word tests are public and also serve as
 * steps of that decision.
 */
#include "src/chat/talk_home.h"

namespace zeppik::chat {

bool has_home_word(const Words& words) {
  return any_word_of(words, {"home", "hut", "pad", "nipa", "base", "crib", "spot", "seat", "bench", "tower", "house",
                             "lookout"});
}

bool is_first_person_word(std::string_view w) {
  return word_in_list(w, {"i", "im", "we", "my", "am", "i'm", "ill", "i'll", "i've", "were", "we're", "we'll"});
}

bool is_question_opener(std::string_view w) {
  return word_in_list(w, {"is", "do", "how", "why", "who", "did", "what", "when", "does", "where", "whats", "what's"});
}

bool is_go_home_request(std::string_view text, const Words& words) {
  std::string_view core = strip_trailing(trim(text), " !.?");
  core = strip_leading_repeated(core, "ok ");
  core = strip_leading_repeated(core, "okay ");
  core = strip_leading_repeated(core, "now ");
  // Each ending is tried once, in this order. "go home now please" loses both and becomes "go
  // home", but "go home please now" loses only " now", which is why "go home please" is in the
  // list below.
  for (std::string_view tail : {" please", " pls", " now"})
    if (ends_with(core, tail) && core.size() > tail.size()) core = trim(core.substr(0, core.size() - tail.size()));
  // Must precede the refusals, since a bare "home" or "shoo" lacks the words required further
  // down.
  if (word_in_list(core, {"shoo", "shoo shoo", "scram", "home", "go home", "go home please", "home please", "home time",
                          "off you go", "go on home", "get lost", "beat it", "go inside", "go indoors", "get inside",
                          "head inside", "go back inside", "go in"}))
    return true;
  if (any_word_of(words, {"dog", "doggy", "puppy", "cat", "kitty", "kitten", "pet", "friend", "max"})) return false;
  if (has_phrase(text, "get off") || has_phrase(text, "get up")) return false;
  if (any_word_of(words, {"leave", "away"})) return false;
  // "i'm going home" tells of the speaker's own plans.
  if (!words.empty() && is_first_person_word(words[0])) return false;
  // "go back to the home page" has a home word and a going word, so the word after "home" has to
  // rule it out.
  for (std::size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "home" &&
        word_in_list(words[i + 1], {"key", "dir", "tab", "row", "page", "folder", "screen", "button", "directory"}))
      return false;
  if (!has_home_word(words)) return false;
  if (!any_word_of(words, {"go", "goes", "going", "head", "back", "return", "get", "run", "walk", "hurry", "hop", "scoot",
                           "off", "sit", "chill", "relax", "rest", "stay", "hang", "time"}))
    return false;
  if (!words.empty() && is_question_opener(words[0])) return false;
  return true;
}

}  // namespace zeppik::chat
