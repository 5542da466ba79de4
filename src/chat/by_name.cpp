/*
 * Matches a message against a list of feature names. The message is cut into lower-case words, and
 * each name is tried at successive positions: the words before it must be request words, the words
 * of the name must fit, and the words after it must be courtesy words. A fit at one position makes
 * a candidate, and the candidates of different features then compete by length and exactness. Two
 * equally good candidates with different commands cancel each other.
 */
#include "src/chat/by_name.h"

#include <algorithm>

#include "src/chat/clause.h"

namespace zeppik::chat {

namespace {

// Words that may come before a name in a request.
constexpr std::string_view kLead[] = {
    "please", "pls", "plz", "can", "could", "would", "will", "you", "u", "i", "id", "d", "like", "love", "want",
    "wanna", "to", "lets", "let", "s", "us", "me", "we", "start", "play", "do", "open", "show", "run", "launch",
    "go", "for", "a", "an", "the", "some", "take", "put", "on", "turn", "begin", "watch", "see", "try", "set",
    "your", "my", "home", "make", "it", "move", "switch", "change", "pick", "choose", "use", "get", "have", "how",
    "about", "zeppik", "hey", "hi", "ok", "okay", "now", "little", "quick", "round", "of", "in", "perform", "bring",
    "up", "give", "again", "time", "another", "new", "same", "should", "shall", "maybe", "just", "ready", "feel",
    "feeling", "fancy", "mind", "doing", "playing", "watching", "going", "into", "at", "live", "stay", "hop",
    "jump", "fly", "away", "head"};
// Words that may follow it.
constexpr std::string_view kTail[] = {"please", "pls", "plz", "now", "for", "me", "us", "thanks", "thank", "you",
                                      "again", "game", "show", "today", "right", "away", "ok", "okay", "quickly",
                                      "together", "with", "zeppik", "time", "one", "round", "mode", "instead", "out",
                                      "page", "tab", "window", "screen", "up", "in", "the", "a", "sea", "ocean",
                                      "pool", "lake", "river", "bit", "while", "little", "somewhere", "nice"};

bool in(std::string_view w, const auto& list) {
  return std::find(std::begin(list), std::end(list), w) != std::end(list);
}

// "out" in "get out the camera", "take out the filing cabinet" (but not "get out of the balloon").
bool taken_out(const std::vector<std::string>& said, std::size_t i) {
  return said[i] == "out" && i > 0 && in(said[i - 1], std::initializer_list<std::string_view>{"get", "take", "bring", "pull"}) &&
         !(i + 1 < said.size() && said[i + 1] == "of");
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  // "what's" and "whats" are one word here.
  const std::string plain = normalise_words(replace_all(replace_all(to_lower(text), "'", ""), "\u2019", ""));
  for (std::string_view w : split_white(plain)) out.emplace_back(w);
  return out;
}

// 0 the same word, 1 one typo in a long word (or a plural s), 2 different.
int word_fit(std::string_view said, std::string_view name) {
  if (said == name) return 0;
  // An added s counts as the same word, so "balloons" said for "balloon" keeps the match exact.
  if (said.size() == name.size() + 1 && said.back() == 's' && said.substr(0, name.size()) == name) return 0;
  if (name.size() >= 6 && said.size() + 1 >= name.size() && edit_distance(said, name) <= 1) return 1;
  // A swap costs two in edit_distance, so the test above misses it. Here the first differing
  // letter is swapped with its right neighbour and the whole word compared: "rokcet" differs from
  // "rocket" at i = 2, and the swap makes them equal.
  if (name.size() >= 6 && said.size() == name.size()) {  // two neighbouring letters swapped
    for (std::size_t i = 0; i + 1 < said.size(); ++i) {
      if (said[i] == name[i]) continue;
      std::string s(said);
      std::swap(s[i], s[i + 1]);
      return s == name ? 1 : 2;
    }
  }
  return 2;
}

}  // namespace

std::optional<NamedMatch> feature_named(std::string_view lower_text, const std::vector<NamedFeature>& features) {
  const std::vector<std::string> said = words_of(lower_text);
  if (said.empty()) return std::nullopt;
  std::optional<NamedMatch> best;
  bool tie = false;
  for (const NamedFeature& f : features) {
    const std::vector<std::string> name = words_of(f.name);
    // Skipping names longer than the message also leaves at least one start position for the loop
    // below.
    if (name.empty() || name.size() > said.size()) continue;
    for (std::size_t at = 0; at + name.size() <= said.size(); ++at) {
      bool lead = true;
      for (std::size_t i = 0; i < at && lead; ++i)
        lead = in(said[i], kLead) || taken_out(said, i);
      if (!lead) break;  // a word that is no request word comes before any later start too
      bool fits = true, exact = true;
      for (std::size_t i = 0; i < name.size() && fits; ++i) {
        const int fit = word_fit(said[at + i], name[i]);
        fits = fit < 2;
        exact = exact && fit == 0;
      }
      if (!fits) continue;
      bool tail = true;
      for (std::size_t i = at + name.size(); i < said.size() && tail; ++i) tail = in(said[i], kTail);
      if (!tail) continue;
      std::string rest;
      for (std::size_t i = 0; i < said.size(); ++i)
        if (i < at || i >= at + name.size()) rest += (rest.empty() ? "" : " ") + said[i];
      // The match points into the caller's `features`, so it is valid only while that vector lives
      // and is not changed.
      NamedMatch m{&f, name.size(), exact, std::move(rest)};
      // More words win first, then an exact reading over one with a typo. A better candidate also
      // clears a tie found among weaker ones.
      if (!best || m.name_words > best->name_words || (m.name_words == best->name_words && m.exact && !best->exact)) {
        best = m;
        tie = false;
      } else if (m.name_words == best->name_words && m.exact == best->exact &&
                 !(best->feature->command == f.command)) {
        // Equal candidates that carry the same command are no tie: either of them would do the
        // same thing.
        tie = true;
      }
      // The first position that fits is enough for this feature; later ones are not tried.
      break;
    }
  }
  if (tie) return std::nullopt;
  return best;
}

}  // namespace zeppik::chat
