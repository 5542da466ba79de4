#include "src/chat/talk_homes.h"

#include "src/chat/talk_desk.h"

namespace zeppik::chat {

std::optional<std::string_view> parse_home_phrases(const Words& w) {
  if (any_word_of(w, {"dog", "puppy", "cat", "kitty", "pet", "friend", "max"})) return std::nullopt;
  if (any_word_of(w, {"surprise", "random", "different", "mix"}) && any_word_of(w, {"home", "homes", "base", "bases"}))
    return std::string_view("surprise_me");
  if (!any_word_of(w, {"change", "switch", "move", "moving", "make", "set", "pick", "choose", "live", "new", "prefer",
                       "relocate"}))
    return std::nullopt;
  if (any_word_of(w, {"hut", "nipa"})) return std::string_view("hut");
  if (any_word_of(w, {"tower", "lookout"})) return std::string_view("tower");
  if (word_in_list("bench", w)) return std::string_view("bench");
  return std::nullopt;
}

std::optional<std::uint8_t> weapon_choice_phrase(const Words& w) {
  if (!any_word_of(w, {"switch", "change", "prefer", "choose", "pick", "swap", "use", "set"})) return std::nullopt;
  if (any_word_of(w, {"what", "game", "play", "how", "why"})) return std::nullopt;
  std::uint8_t weapon = weapon_from_words(w);
  if (weapon == kNoWeapon) return std::nullopt;
  return weapon;
}

}  // namespace zeppik::chat
