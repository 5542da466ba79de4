#pragma once
// Features asked for by the names the program shows for them (a show's card, a game's or sport's tile, a ride, a
// home, a gadget), with the words people put before and after a name: "can you do the magic show please", "let's
// play catch the stars", "set your home to the moon swing". The names come from the catalogues that own them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/chat/command.h"
#include "src/chat/text.h"

namespace zeppik::chat {

struct NamedFeature {
  std::string name;                      // as shown ("Catch the Stars"); compared by its words, lower-cased
  Command command;                       // what asking for it by name does
  std::vector<std::string_view> lines;   // said when it starts (one is picked); empty: the executor speaks
  bool unclaimed_only = false;           // answers only a message no other request took (a Help topic's title)
};

struct NamedMatch {
  const NamedFeature* feature = nullptr;
  std::size_t name_words = 0;  // how many words of the message the name took
  bool exact = true;           // false when a long word of the name was read through a typo
  std::string rest;            // the message's words without the name
};

// The feature the message asks for by name: the message is the name with only request words before it ("please",
// "can you", "let's", "start", "play", "open", "go for a", "take a", "put on", "turn on", "set your home to"...) and
// only courtesy words after it ("please", "now", "for me"). The longest name wins; two different features named
// equally long give none. A word of six letters or more may carry one typo.
std::optional<NamedMatch> feature_named(std::string_view lower_text, const std::vector<NamedFeature>& features);

}  // namespace zeppik::chat
