#include "src/chat/talk_homes.h"

#include "src/chat/talk_desk.h"

namespace zeppik::chat {

std::optional<std::string_view> parse_home_phrases(const Words& w) {
  if (any_word_of(w, {"dog", "puppy", "cat", "kitty", "pet", "friend", "max"})) return std::nullopt;
  if (any_word_of(w, {"surprise", "random", "different", "mix"}) && any_word_of(w, {"home", "homes", "base", "bases"}))
    return std::string_view("surprise_me");
  // Words of settling somewhere: "move into the balloon", "your home should be the bench".
  const bool settle = any_word_of(w, {"move", "moving", "live", "living", "relocate", "home", "house"});
  if (!settle && !any_word_of(w, {"change", "switch", "make", "set", "pick", "choose", "new", "prefer"}))
    return std::nullopt;
  if (any_word_of(w, {"hut", "nipa"})) return std::string_view("hut");
  if (any_word_of(w, {"tower", "lookout"})) return std::string_view("tower");
  if (word_in_list("bench", w)) return std::string_view("bench");
  // The homes whose names are everyday things ("make a balloon", "sing by the campfire", "fly to the moon") need a
  // word of living there.
  if (!settle) return std::nullopt;
  if (any_word_of(w, {"campfire", "bonfire"})) return std::string_view("campfire");
  if (word_in_list("moon", w)) return std::string_view("moon");
  if (word_in_list("balloon", w)) return std::string_view("balloon");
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
