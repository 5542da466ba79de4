/*
 * Answers requests about the companion's looks, name, friend, pets, small acts and props, and
 * about its trips to the desk, the dock and apps. Each step returns a reply with at most one
 * command, or nullopt to decline. No chain is built here: the caller picks the order, and it
 * matters where steps share words, as mail_step and open_app_step do. Some steps match words
 * themselves, while others receive a finding already made, such as a LookChange or an act number,
 * and add the reply.
 */
#include "src/chat/talk_companion.h"

#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_moves.h"
#include "src/chat/talk_outfit.h"

namespace zeppik::chat {

// "flying kick" is no flight; declining it leaves the message for kick_step.
StepResult fly_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"fly", "flying"}) || word_in_list("kick", words)) return std::nullopt;
  return answer(pick_line({"Off I fly!", "Wheee, across the screen!"}, r), cmd::FlyAcross{});
}

StepResult character_name_step(std::string_view typed, std::string_view text) {
  auto n = name_after_phrase(typed, text, {"your name is ", "i'll call you ", "ill call you ", "your new name is "}, "-");
  if (!n) return std::nullopt;
  // The name is read by both the reply and the command. Arguments are evaluated in no fixed order,
  // so moving it into the command could leave the reply with an emptied string.
  return answer(*n + "? I love it! Call me " + *n + " from now on.", cmd::SetCharacterName{*n});
}

// The command carries the whole set of changes, but the reply speaks of the first one: a hat and a
// cape together get the hat's line if the hat comes first.
StepResult outfit_step(const LookChange& changes) {
  // front() on an empty container is undefined, so this check has to come first.
  if (changes.items.empty()) return std::nullopt;
  auto [kind, value] = changes.items.front();
  std::string reply = "Ooh, new clothes! How do I look?";
  // For sunglasses, hat and cape, a value of 0 means taking the item off. Kinds without a case
  // keep the general line set above.
  switch (static_cast<OutfitKind>(kind)) {
    case OutfitKind::Sunglasses: reply = value ? "Looking cool!" : "Okay, taking it off."; break;
    case OutfitKind::Hat: reply = value ? "How's my new hat?" : "Okay, taking it off."; break;
    case OutfitKind::Cape: reply = value ? "Cape on! I feel super!" : "Okay, taking it off."; break;
    case OutfitKind::Spectacles: reply = value ? "Looking smart!" : "Ooh, new clothes! How do I look?"; break;
    case OutfitKind::Gender: reply = "Ta-da! How do I look?"; break;
    case OutfitKind::HairStyle: reply = "New hairdo! What do you think?"; break;
    case OutfitKind::Top: reply = value == kTopDress ? "A dress! Twirl twirl!" : "Ooh, new clothes! How do I look?"; break;
    case OutfitKind::Reset: reply = "Back to my usual look!"; break;
    default: break;
  }
  return answer(std::move(reply), cmd::ChangeLook{changes});
}

StepResult hide_and_seek_step(std::string_view text, const Words& words, float r) {
  if (!has_phrase(text, "hide and seek") && !has_phrase(text, "hide-and-seek") && !word_in_list("hide", words))
    return std::nullopt;
  return answer(pick_line({"Ooh! Close your eyes!", "Hide and seek! Count to five!"}, r), cmd::HideAndSeek{});
}

StepResult day_so_far_step(std::string_view text, const Words& words, float r) {
  if (!any_word_of(words, {"stats", "statistics", "totals"}) && !has_phrase(text, "how many steps") &&
      !has_phrase(text, "what have you done"))
    return std::nullopt;
  return answer(pick_line({"Let me count...", "Ooh, let me check!"}, r), cmd::SoFarSummary{});
}

StepResult tag_step(std::string_view, const Words& words, float r) {
  if (!word_in_list("tag", words)) return std::nullopt;
  return answer(pick_line({"Tag! Let's play!", "Ooh, tag! Run!"}, r), cmd::PlayTagWithFriend{});
}

// FriendCommand{1} calls the friend and {0} sends him home. Leaving words are checked first, so
// "send your friend home" gives 0.
StepResult friend_step(std::string_view text, const Words& words, float r) {
  // "company" counts in these phrases alone, so a line about a business with that word in it calls
  // nobody.
  bool company = word_in_list("company", words) &&
                 has_any_phrase(text, {"keep me company", "want company", "need company", "some company", "for company"});
  if (!company && !any_word_of(words, {"friend", "buddy", "pal", "max"})) return std::nullopt;
  if (any_word_of(words, {"home", "bye", "goodbye", "leave", "send", "away", "no"}))
    return answer(pick_line({"Bye, Max! See you soon!", "Aww, see you later, Max!"}, r), cmd::FriendCommand{0});
  return answer(pick_line({"Ooh, I'll call Max!", "Yay, company!"}, r), cmd::FriendCommand{1});
}

// Works out the animal first, 0 for a dog and 1 for a cat, and then whether it should come or go.
// A dog word wins when both are named.
StepResult pet_step(std::string_view text, const Words& words, float r) {
  int animal = -1;
  if (any_word_of(words, {"dog", "puppy", "doggy", "doggo", "pup"})) animal = 0;
  else if (any_word_of(words, {"cat", "kitty", "kitten", "kitteh"})) animal = 1;
  // "get a pet", "bring your pet": the pet by its own name (a noun after a, your, the...; "pet me" is no pet), and
  // either animal when none is named.
  bool the_pet = false;
  // Comparing i + 1 with the size, not i with size - 1, keeps an empty message from wrapping the
  // unsigned count. The word after "pet" is checked as well, so "my pet peeve" brings no animal.
  for (std::size_t i = 0; i + 1 < words.size() && animal < 0 && !the_pet; ++i)
    the_pet = word_in_list(words[i], {"a", "your", "the", "my", "our", "little"}) &&
              word_in_list(words[i + 1], {"pet", "pets"}) &&
              !(i + 2 < words.size() && word_in_list(words[i + 2], {"peeve", "peeves", "project", "hate"}));
  the_pet = the_pet || (animal < 0 && has_phrase(text, "pet companion"));
  // No animal was named, so the message's random number decides: 0.3 brings a dog, 0.7 a cat.
  if (the_pet) animal = r < 0.5f ? 0 : 1;
  if (animal < 0) return std::nullopt;
  // From three words on, a mention needs a word of asking or sending: "my cat is lovely" declines,
  // while "dog" or "my cat" is short enough to pass.
  if (!any_word_of(words, {"get", "want", "bring", "adopt", "have", "need", "pet", "where", "wheres", "where's", "call", "send", "no", "away",
                           "home", "bye"}) &&
      words.size() >= 3)
    return std::nullopt;
  // Tested before the animal, so "send the dog home" gives PetCommand{2} and not a new dog; 2
  // serves both animals.
  if (any_word_of(words, {"no", "away", "home", "bye", "goodbye", "send", "without"}))
    return answer(pick_line({"Bye bye, little buddy!", "Off you go home!"}, r), cmd::PetCommand{2});
  if (animal == 0) return answer(pick_line({"Here, boy! Woof!", "Look who's here!"}, r), cmd::PetCommand{0});
  return answer(pick_line({"Here, kitty kitty!", "Meow! A friend!"}, r), cmd::PetCommand{1});
}

// Returns the number that PlayQuirk takes. The tests run in order and the first match wins, so
// "trip over your laces" gives 1 for the laces, not 2 for the trip.
std::optional<std::uint8_t> small_act_kind(std::string_view text, const Words& words) {
  // Whole words: "necklace", "place" and "replace" are no shoelace.
  if (any_word_of(words, {"shoe", "shoes", "lace", "laces", "shoelace", "shoelaces", "shoestring"})) return 1;
  if (any_word_of(words, {"fart", "farts", "farted", "toot", "stinker", "stinky"}) ||
      has_any_phrase(text, {"pass gas", "cut the cheese", "break wind"}))
    return 13;
  if (any_word_of(words, {"trip", "stumble", "faceplant"}) || has_any_phrase(text, {"fall over", "fall down"})) return 2;
  if (any_word_of(words, {"sneeze", "achoo"})) return 4;
  if (has_any_phrase(text, {"air guitar", "rock out", "rock on"})) return 7;
  if (has_any_phrase(text, {"what time", "the time"}) || any_word_of(words, {"watch", "clock"})) return 5;
  if (any_word_of(words, {"scratch", "confused", "puzzled"})) return 3;
  if (any_word_of(words, {"skip", "skipping"})) return 8;
  if (any_word_of(words, {"whistle", "whistling"})) return 9;
  if (any_word_of(words, {"coin", "penny", "treasure"})) return 6;
  if (has_phrase(text, "jump for joy") || any_word_of(words, {"yippee", "hooray"})) return 10;
  return std::nullopt;
}

StepResult small_acts_step(std::string_view text, const Words& words, float r) {
  auto k = small_act_kind(text, words);
  if (!k) return std::nullopt;
  return answer(pick_line({"Okay!", "Sure thing!", "Watch this!"}, r), cmd::PlayQuirk{*k});
}

// Listens for "call me", while character_name_step listens for "i'll call you"; the wording
// decides whose name is set.
StepResult user_name_step(std::string_view typed, std::string_view text) {
  auto n = name_after_phrase(typed, text, {"my name is ", "call me ", "my name's "}, "-'");
  if (!n) return std::nullopt;
  return answer("Nice to meet you, " + *n + "! I'll remember that.", cmd::SetUserName{*n});
}

StepResult random_event_step(std::string_view text, const Words&, float) {
  if (!has_phrase(text, "random event") && !has_phrase(text, "something random")) return std::nullopt;
  return answer("Ooh, let's see what happens...", cmd::RandomEvent{"random"});
}

// held_prop_request does the matching; this step chooses a reply to suit the command it found.
StepResult held_props_step(std::string_view text, const Words& words, float r) {
  auto c = held_prop_request(text, words);
  if (!c) return std::nullopt;
  if (const auto* h = c->as<cmd::HoldProp>()) {
    // A prop of -1 means putting down what is held. h points into *c, so it must not be used once
    // *c has been moved.
    if (h->prop == -1) return answer(pick_line({"Okay!", "Down it goes."}, r), std::move(*c));
    return answer(pick_line({"Sure!", "Here we go!", "Okay!"}, r), std::move(*c));
  }
  // The question is answered in full by the text, so the ListHeldProps command is not passed on.
  if (c->is<cmd::ListHeldProps>()) return answer("I can hold " + holdable_props_text() + ". Just ask!");
  return answer(pick_line({"Here goes!", "Okay..."}, r), std::move(*c));
}

// The caller supplies the act and its lines. Numbers above 30 are declined, which also makes the
// cast to a byte lossless. With no lines, pick_from gives an empty reply and the act still starts.
StepResult acts_by_name_step(std::optional<std::size_t> act, const std::vector<std::string_view>& chat_lines, float r) {
  if (!act || *act > 30) return std::nullopt;
  return answer(pick_from(chat_lines, r), cmd::StartAct{static_cast<std::uint8_t>(*act)});
}

// Needs a thing to grab and a rough verb together, as in "throw an icon"; neither is enough alone.
StepResult dock_prank_step(std::string_view text, const Words& words, float r) {
  bool prank = any_word_of(words, {"dock", "icon", "icons", "taskbar", "app"}) &&
               any_word_of(words, {"throw", "toss", "yeet", "pull", "yank", "fling", "mess"});
  if (!prank && !has_phrase(text, "mess with the dock")) return std::nullopt;
  return answer(pick_line({"Hehe, watch this...", "Ooh, mischief time!"}, r), cmd::DockPrank{});
}

StepResult desk_step(std::string_view text, const Words& words, float r) {
  // A bare "busy" has to be the whole message, apart from closing dots or exclamation marks; "i'm
  // busy today" does not qualify.
  bool applies = strip_trailing(text, ".!") == "busy" ||
                 has_any_phrase(text, {"get busy", "look busy", "busy mode", "be busy"}) ||
                 any_word_of(words, {"idle", "desk"}) || has_phrase(text, "get to work") ||
                 has_phrase(text, "coffee break");
  if (!applies) return std::nullopt;
  // "get up from your desk" leaves it because of "up". "get to work" overrules such words, so
  // "stop playing and get to work" still goes to the desk.
  if (any_word_of(words, {"leave", "off", "away", "stop", "done", "quit", "up"}) && !has_phrase(text, "get to work"))
    return answer(pick_line({"Stretching my legs!", "Okay, off I go!"}, r), cmd::GoToDesk{false});
  return answer(pick_line({"To the desk! Coffee first.", "Time to get some work done."}, r), cmd::GoToDesk{true});
}

// Should get its turn before open_app_step: "open my inbox" asks for "Mail" here, while the later
// step would look for an app called "inbox".
StepResult mail_step(std::string_view, const Words& words, float r) {
  if (!any_word_of(words, {"open", "launch", "check", "show"}) ||
      !any_word_of(words, {"mail", "mailbox", "email", "emails", "inbox"}))
    return std::nullopt;
  return answer(pick_line({"Sure! Let me find your mailbox.", "On it! Off to your mail app."}, r),
                cmd::FetchDockApp{"Mail"});
}

StepResult open_app_step(std::string_view, const Words& words, float) {
  std::size_t cursor = 0;
  auto at = position_of_open_word(words, cursor);
  if (!at) return std::nullopt;
  // If the opening word is the last one, this range is empty, and the message is declined below.
  Words after(words.begin() + static_cast<std::ptrdiff_t>(*at + 1), words.end());
  // "open the google chrome app" leaves "google chrome"; "open it" leaves nothing and declines,
  // since there is no name to look for.
  auto kept = words_without(after, kFetchFilter);
  if (kept.empty()) return std::nullopt;
  std::string name = join_words(kept);
  return answer("Okay, let me find " + name + " in your apps.", cmd::FetchDockApp{name});
}

}  // namespace zeppik::chat
