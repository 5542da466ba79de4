/*
 * Holds the tables of gestures, named activities, dances, sports and props, and finds their
 * entries in chat text. Two kinds of lookup run through it: exact names are normalised to the
 * underscore keys, while free messages are searched for whole keywords. Table positions serve as
 * the gesture and prop numbers handed to callers, who pass them back for lines or keys.
 * held_prop_request builds on the prop lookups to turn a message into a command to hold, drop,
 * throw or list props. The tables are constant, so the functions share no changing state.
 */
#include "src/chat/talk_moves.h"

#include "src/memory/look.h"

#include <vector>

namespace zeppik::chat {
namespace {

// The keyword list does not own its elements; they live as long as the table it is written in. A
// Gesture filled in from a temporary list and kept longer would refer to dead storage.
struct Gesture {
  std::string_view key;
  std::array<std::string_view, 3> lines;
  std::initializer_list<std::string_view> keywords;
};

// The row position is the gesture number returned by gesture_from_message and stored by
// activity_by_name, so inserting or moving a row renumbers those after it. Too many rows fail to
// compile, but too few would leave silent rows with empty keys. Keywords need their inflected
// forms spelled out because matching is by whole words.
const std::array<Gesture, kGestureCount> kGestures = {{
    {"clap", {"Bravo! Bravo!", "*clap clap clap*", "Well done!"}, {"clap", "claps", "clapping", "applaud", "applause"}},
    {"punch", {"Hi-yah!", "One-two!", "Float like a butterfly!"},
     {"punch", "punches", "punching", "jab", "uppercut", "boxing", "throw a punch"}},
    {"shake_hands", {"Nice to meet you!", "Pleasure's all mine.", "Deal!"},
     {"shake hands", "shake my hand", "handshake", "shake hand"}},
    {"high_five", {"Up top!", "Yeah! High five!", "Slap it!"},
     {"high five", "high-five", "highfive", "hi five", "gimme five", "give me five", "up top"}},
    {"nod", {"Mm-hmm.", "Yep, yep.", "Agreed!"}, {"nod", "nods", "nodding"}},
    {"shake_head", {"Nope.", "Uh-uh.", "No way."},
     {"shake your head", "shake head", "shake his head", "shake her head", "head shake"}},
    {"thumbs_up", {"Looking good!", "Nice one!", "Thumbs up!"}, {"thumbs up", "thumb up", "thumbsup", "thumbs-up"}},
    {"thumbs_down", {"Meh.", "Not a fan.", "Boo, thumbs down."},
     {"thumbs down", "thumb down", "thumbsdown", "thumbs-down"}},
    {"wiggle", {"Wiggle wiggle!", "Can't stop the wiggle!", "Shimmy shimmy!"},
     {"wiggle", "wiggling", "wriggle", "shimmy", "jiggle"}},
    {"scared", {"Eek!", "W-what was that?!", "I'm not scared. You're scared!"},
     {"be scared", "act scared", "look scared", "get scared", "scared face", "be afraid", "act afraid", "fear", "boo"}},
    {"excited", {"Ooh ooh ooh!", "I'm so excited!", "Let's gooo!"},
     {"be excited", "get excited", "act excited", "look excited", "excited", "hyped", "hype"}},
    {"super_happy", {"Best day ever!", "Wheee! So happy!", "Happy happy happy!"},
     {"super happy", "be happy", "act happy", "look happy", "so happy", "very happy", "overjoyed", "ecstatic"}},
    {"stomp", {"Hmph! Hmph!", "Stomp stomp!", "Not fair!"},
     {"stomp", "stomping", "stamp your feet", "stamp feet", "tantrum"}},
    {"bow", {"Thank you, thank you.", "At your service.", "*bows deeply*"}, {"bow", "bows", "bowing", "take a bow"}},
    {"salute", {"Aye aye, captain!", "Reporting for duty!", "Yes, sir!"}, {"salute", "saluting", "aye aye"}},
    {"shrug", {"Beats me.", "Who knows?", "Eh, dunno."}, {"shrug", "shrugs", "shrugging", "dunno", "who knows"}},
    {"facepalm", {"Oh no...", "Really?", "Facepalm."}, {"facepalm", "face palm", "face-palm", "smh"}},
    {"flex", {"Check out these guns!", "Strong like bull!", "Do you even lift?"},
     {"flex", "flexing", "show your muscles", "muscles", "be strong"}},
    {"point", {"Over there!", "Look!", "That one!"},
     {"point at", "point to", "pointing", "point over there", "point there"}},
    {"cheer", {"Hooray!", "Woohoo!", "Go team!"},
     {"cheer", "cheering", "hooray", "hurray", "hurrah", "woohoo", "celebrate"}},
    {"cry", {"*sniff*", "Waaah...", "I'm not crying, you're crying."},
     {"cry", "crying", "be sad", "act sad", "look sad", "sob", "boohoo"}},
    {"angry", {"Grrr!", "I'm so mad!", "Hmph!"},
     {"be angry", "act angry", "look angry", "get angry", "angry face", "be mad", "grr", "grrr", "rage"}},
    {"laugh", {"Hahaha!", "Hehehe!", "Bwahaha!"},
     {"laugh", "laughing", "giggle", "chuckle", "lol", "lmao", "haha", "hahaha"}},
    {"blow_kiss", {"Mwah!", "Love you!", "*mwah*"}, {"blow a kiss", "blow kiss", "kiss", "mwah", "muah"}},
    {"cross_arms", {"Hmph.", "I'm waiting...", "Well?"},
     {"cross your arms", "cross arms", "arms crossed", "fold your arms", "hmph"}},
    {"hands_on_hips", {"Ta-da!", "Superhero pose!", "Ready for anything."},
     {"hands on hips", "hands on your hips", "akimbo", "power pose", "superhero pose"}},
    {"beckon", {"Come here!", "This way!", "Follow me!"}, {"beckon", "come here", "come over here", "follow me", "come to me", "come back"}},
    {"dab", {"Dab!", "*dabs*", "Still got it."}, {"dab", "dabbing"}},
    {"shiver", {"Brrr!", "S-s-so cold!", "Who turned off the heat?"},
     {"shiver", "shivering", "brr", "brrr", "so cold", "freezing"}},
    {"peace", {"Peace!", "Peace out!", "Victory!"}, {"peace sign", "peace out", "v sign", "victory sign"}},
}};

struct NamedActivity {
  std::string_view name;
  std::uint8_t kind;
};
// Names are in the form name_key produces, with underscores, or they could never match. The number
// is the activity kind put into ActivityChoice.
constexpr std::array<NamedActivity, 13> kNamedActivities = {{{"wave", 3},
                                                              {"stretch", 4},
                                                              {"think", 5},
                                                              {"sit", 0},
                                                              {"sleep", 1},
                                                              {"look_around", 6},
                                                              {"dizzy", 16},
                                                              {"push_ups", 15},
                                                              {"tie_lace", 21},
                                                              {"scratch_head", 24},
                                                              {"sneeze", 25},
                                                              {"check_watch", 26},
                                                              {"air_guitar", 28}}};

// The held props in their fixed order, with the words that name them.
const auto& kProps = kCarryProps;
// prop_key checks its range against kPropCount while the searches use kProps.size(). This keeps
// the two limits equal when a prop is added.
static_assert(std::tuple_size_v<std::decay_t<decltype(kCarryProps)>> == kPropCount);

// The words joined with single blanks, with one blank at each end.
std::string padded(std::string_view text) {
  // The leading blank lets the first word match like the others. A text without words gives a lone
  // blank, in which no keyword is found.
  std::string out = " ";
  for (auto w : split_message_words(text)) {
    out.append(w);
    out.push_back(' ');
  }
  return out;
}
// The blanks on both sides force whole words: "bow" is found in "take a bow" but not in "bowl".
// Keywords of several words match only when the words are adjacent and in order.
bool padded_has(const std::string& pad, std::string_view keyword) {
  std::string k = " ";
  k.append(keyword);
  k.push_back(' ');
  return pad.find(k) != std::string::npos;
}

// Trimmed, lower-cased, blanks and "-" written as "_".
std::string name_key(std::string_view text) {
  // "High-Five" becomes "high_five". Each blank or hyphen is replaced by itself, so two blanks in
  // a row give two underscores and match no key here.
  std::string s = to_lower(trim(text));
  for (char& c : s)
    if (c == ' ' || c == '-') c = '_';
  return s;
}

// The index must lie inside kProps. The balloon is the one prop that comes with an extra value;
// the others get 0.
PropChoice choice_for(std::size_t i) {
  return PropChoice{static_cast<std::int32_t>(i), kProps[i].key == "balloon" ? kBalloonExtra : 0u};
}

}  // namespace

const std::array<std::string_view, kGestureCount>& gesture_keys() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The table itself is private to this source, and this exposes just its keys.
  static const std::array<std::string_view, kGestureCount> keys = [] {
    std::array<std::string_view, kGestureCount> k{};
    for (std::size_t i = 0; i < kGestureCount; ++i) k[i] = kGestures[i].key;
    return k;
  }();
  return keys;
}

const std::array<std::string_view, 3>& gesture_lines(std::size_t index) {
  // An index past the end falls back to the first row, the clap, so callers get three lines for
  // any number.
  return kGestures[index < kGestureCount ? index : 0].lines;
}

std::array<std::string, kGestureCount> gesture_names() {
  std::array<std::string, kGestureCount> out;
  for (std::size_t i = 0; i < kGestureCount; ++i) {
    // Works on an owned copy because the keys are views of constant text that cannot be edited.
    // "hands_on_hips" becomes "hands on hips".
    out[i] = std::string(kGestures[i].key);
    for (char& c : out[i])
      if (c == '_') c = ' ';
  }
  return out;
}

std::string moves_sentence() {
  std::string s = "I can ";
  auto names = gesture_names();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) s += ", ";
    s += names[i];
  }
  s += ", and wave, stretch, sneeze and plenty more. Just ask!";
  return s;
}

// The longest matching keyword across all gestures wins, as the more specific one: "clap and take
// a bow" matches "clap" with 4 bytes and "take a bow" with 10, so it gives the bow. On equal
// length the earlier row stays, so "nod and dab" gives the nod.
std::optional<std::size_t> gesture_from_message(std::string_view text) {
  std::string pad = padded(text);
  std::optional<std::size_t> best;
  std::size_t best_len = 0;
  for (std::size_t g = 0; g < kGestureCount; ++g)
    for (auto k : kGestures[g].keywords)
      if (padded_has(pad, k) && (!best || k.size() > best_len)) {
        best = g;
        best_len = k.size();
      }
  return best;
}

// Gestures are searched before the named activities. "high five" gives kGestureActivity with row
// 3, while "push ups" gives kind 15 and a second value of 0, since only gestures need a row.
std::optional<ActivityChoice> activity_by_name(std::string_view text) {
  std::string key = name_key(text);
  for (std::size_t g = 0; g < kGestureCount; ++g)
    if (key == kGestures[g].key) return ActivityChoice{kGestureActivity, static_cast<std::uint8_t>(g)};
  for (const auto& a : kNamedActivities)
    if (key == a.name) return ActivityChoice{a.kind, 0};
  return std::nullopt;
}

std::optional<std::uint8_t> dance_from_message(std::string_view text) {
  std::string lower = to_lower(text);
  Words words = split_message_words(lower);
  // The particular dances go before the general words, because "arm dance" and "shuffle dance"
  // also contain "dance" and would otherwise end as the groove, number 2.
  if (message_mentions(lower, words, {"backslide", "back slide", "backsliding", "slide backwards"})) return 0;
  if (message_mentions(lower, words, {"arm shuffle", "arm dance", "shuffle dance"})) return 1;
  if (message_mentions(lower, words, {"dance", "dancing", "groove", "boogie", "music"})) return 2;
  return std::nullopt;
}

// Named in the order of the dance numbers 0, 1 and 2.
std::string dance_titles_text() { return "the Backslide, the Arm Shuffle and the groove"; }

// Any number besides 0 and 1 gets the groove lines. The lists are function statics, so the
// reference outlives the call.
const std::vector<std::string_view>& dance_lines(std::uint8_t dance) {
  static const std::vector<std::string_view> backslide = {"Watch me slide!", "Smooth moves, coming up!",
                                                          "Backslide time!"};
  static const std::vector<std::string_view> shuffle = {"Arms out... and shuffle!", "Hands, shoulders, hips, hop!"};
  if (dance == 0) return backslide;
  if (dance == 1) return shuffle;
  return groove_lines();
}

const std::vector<std::string_view>& groove_lines() {
  static const std::vector<std::string_view> groove = {"Let's dance!", "Watch these moves!", "Party time!"};
  return groove;
}

// The lists are tried in order and the first hit decides, so a message naming both basketball and
// golf gives 0.
std::optional<std::uint8_t> sport_from_message(std::string_view text) {
  Words words = split_message_words(text);
  if (message_mentions(text, words, {"basketball", "hoops", "hoop", "dunk", "nba"})) return 0;
  if (any_word_of(words, {"soccer", "football", "penalty", "penalties", "shootout"})) return 1;
  if (message_mentions(text, words, {"golf", "golfing", "putt", "putting"})) return 2;
  if (message_mentions(text, words, {"bowling", "bowl", "tenpin", "pins"})) return 3;
  return std::nullopt;
}

std::string_view prop_key(std::int32_t prop) {
  // Negative numbers do occur, as HoldProp uses -1 for empty hands. They must be caught before the
  // cast, which would turn them into a huge index.
  if (prop < 0 || prop >= kPropCount) return {};
  return kProps[static_cast<std::size_t>(prop)].key;
}

// Searches every prop, including those not marked everyday. A caller that offers only everyday
// ones has to check that flag, as the "/hold " branch does.
std::optional<PropChoice> prop_by_name(std::string_view text) {
  std::string key = name_key(text);
  for (std::size_t i = 0; i < kProps.size(); ++i)
    if (key == kProps[i].key) return choice_for(i);
  return std::nullopt;
}

std::optional<PropChoice> prop_in_message(std::string_view text) {
  std::string pad = padded(text);
  std::optional<std::size_t> best;
  std::size_t best_len = 0;
  for (std::size_t i = 0; i < kProps.size(); ++i) {
    if (!kProps[i].everyday) continue;
    // Empty aliases are skipped and the longest match wins across props. As the comparison is
    // strict, a tie stays with the earlier prop.
    for (auto a : kProps[i].aliases)
      if (!a.empty() && padded_has(pad, a) && (!best || a.size() > best_len)) {
        best = i;
        best_len = a.size();
      }
  }
  if (!best) return std::nullopt;
  return choice_for(*best);
}

cmd::HoldProp hold_prop_command(PropChoice c) {
  return cmd::HoldProp{c.prop, c.extra};
}

std::optional<Command> held_prop_request(std::string_view text, const Words& words) {
  std::string_view trimmed = trim(text);
  // Must come first: a question such as "what can you hold" contains "hold" and could otherwise
  // reach the branch that picks something up.
  if ((has_phrase(text, "what") || has_phrase(text, "which")) && any_word_of(words, {"hold", "carry"}))
    return Command(cmd::ListHeldProps{});
  if (starts_with(trimmed, "/hold ")) {
    // Skips the 6 bytes of "/hold ". An unknown or non-everyday name ends the search with nullopt
    // instead of being tried as an ordinary sentence.
    auto c = prop_by_name(trimmed.substr(6));
    if (c && kProps[static_cast<std::size_t>(c->prop)].everyday) return Command(hold_prop_command(*c));
    return std::nullopt;
  }
  if (trimmed == "/drop") return Command(cmd::HoldProp{-1, 0});
  // Putting down is tested before the holding verbs, so "take it and put it down" empties the
  // hands. These phrases need no prop name.
  if (has_any_phrase(text, {"put it down", "put that down", "put down", "put it away", "put away", "drop it",
                            "drop that", "let go", "let it go"}))
    return Command(cmd::HoldProp{-1, 0});
  // "drop" alone is too common a word, so a known prop has to be named. Whether it is the one
  // being held is not checked here.
  if (word_in_list("drop", words) && prop_in_message(text)) return Command(cmd::HoldProp{-1, 0});
  // "throw it" and "throw the stone" mean the thing in hand. "throw a stone" speaks of some stone
  // or other and is not taken as a throw.
  if (any_word_of(words, {"throw", "toss", "chuck"}) && any_word_of(words, {"it", "that", "stone", "rock"}) &&
      !has_phrase(text, "a stone") && !has_phrase(text, "a rock"))
    return Command(cmd::ThrowProp{});
  // Verbs such as "get", "have" and "use" turn up in all sorts of talk, so they count only when
  // prop_in_message also finds a prop; otherwise the message falls through to nullopt.
  if (any_word_of(words, {"hold", "carry", "grab", "take", "bring", "get", "have", "open", "eat", "drink", "read",
                          "smell", "sniff", "use"}) ||
      has_any_phrase(text, {"pick up", "pick a", "pick the"})) {
    if (auto c = prop_in_message(text)) return Command(hold_prop_command(*c));
  }
  return std::nullopt;
}

// Follows table order and leaves out the props that prop_in_message would not find either, so the
// list offers only what can be asked for in plain words. It is empty if no prop is marked
// everyday.
std::string holdable_props_text() {
  std::string s;
  for (const auto& p : kProps) {
    if (!p.everyday) continue;
    if (!s.empty()) s += ", ";
    for (char c : p.key) s.push_back(c == '_' ? ' ' : c);
  }
  return s;
}

}  // namespace zeppik::chat
