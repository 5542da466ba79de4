/*
 * Turns a chat message into a desktop gadget job, and reads a name that follows a lead-in phrase.
 * parse_gadget_phrases is a ladder of word and phrase tests that returns at the first one that
 * holds, so moving a step changes the result for messages that satisfy several. The small helpers
 * above it turn an amount and a unit into whole seconds for the one job that carries a time.
 * name_after_phrase searches the lower-cased text but cuts the name out of the typed one, which
 * keeps the capitals. No state is kept between calls, and a message that fits nothing gives
 * nullopt.
 */
#include "src/chat/talk_gadgets.h"

#include <cmath>

#include <unicode/uchar.h>

namespace zeppik::chat {
namespace {

// In this parser only KeepAwakeFor passes a time; the other kinds carry 0 seconds.
GadgetJob job(GadgetKind k, std::uint32_t seconds = 0) { return GadgetJob{static_cast<std::uint8_t>(k), seconds}; }

// "half" is a full amount here, so "half hour" gives 0.5 * 3600 = 1800 seconds without further
// help.
std::optional<float> amount_word(std::string_view w) {
  if (w == "a" || w == "an" || w == "one") return 1.0f;
  if (w == "two") return 2.0f;
  if (w == "half") return 0.5f;
  if (auto d = parse_decimal(w)) return static_cast<float>(*d);
  return std::nullopt;
}
// Seconds in one unit. Only hours and minutes count, so "30 seconds" makes no pair and the request
// ends as KeepAwake without a time.
std::optional<float> unit_word(std::string_view w) {
  if (w == "hr" || w == "hrs" || w == "hour" || w == "hours") return 3600.0f;
  if (w == "min" || w == "mins" || w == "minute" || w == "minutes") return 60.0f;
  return std::nullopt;
}

// Whole seconds, cut into the unsigned 32-bit range.
std::uint32_t whole_seconds(float s) {
  // Written as a negated test so that NaN gives 0 as well, together with zero and negative values.
  if (!(s > 0)) return 0;
  // The literal rounds up to 4294967296 as a float. Any float below it is at most 4294967040, so
  // the cast in the next step cannot leave the unsigned range, where it would be undefined.
  if (s >= 4294967295.0f) return 4294967295u;
  return static_cast<std::uint32_t>(std::trunc(s));
}

}  // namespace

bool contains_any_word(const Words& words, WordList list) { return any_word_of(words, list); }

std::optional<GadgetJob> parse_gadget_phrases(std::string_view text, const Words& words) {
  // Used twice: step 4 also wants a closing "?", while step 7 refuses these openers even without
  // one.
  bool question_start = !words.empty() && word_in_list(words[0], {"do", "is", "how", "why", "can", "what", "does"});
  // 1. Recent files.
  if (has_any_phrase(text, {"what was i working on", "what have i been working on", "what was i doing", "recent files",
                            "recently opened", "recent documents", "my recent docs", "files i opened"}))
    return job(GadgetKind::RecentFiles);
  // 2. Colour picker.
  bool colour = (any_word_of(words, {"colour", "color"}) &&
                 (any_word_of(words, {"this", "that", "picker", "pick", "under", "eyedropper", "hex", "sample"}) ||
                  has_phrase(text, "what colour") || has_phrase(text, "what color"))) ||
                word_in_list("eyedropper", words);
  // "what colour is this?" is taken here, ahead of the question test, but "what colour is your
  // hat" is talk about looks and drops out on "your".
  if (colour && !any_word_of(words, {"wear", "your", "shirt", "hat", "hair", "eyes", "favourite", "favorite", "jacket",
                                     "outfit", "dress", "skin"}))
    return job(GadgetKind::PickColour);
  // 3. Pointer.
  if (any_word_of(words, {"cursor", "pointer", "mouse"}) &&
      (has_any_phrase(text, {"where's my", "where is my", "wheres my", "where did my", "where'd my"}) ||
       any_word_of(words, {"find", "lost", "locate", "spot"})) &&
      !any_word_of(words, {"chase", "catch", "follow"}))
    return job(GadgetKind::FindCursor);
  // 4. Questions are not requests.
  if (question_start && ends_with(text, "?")) return std::nullopt;
  // 5. Screenshot.
  bool shot = any_word_of(words, {"screenshot", "screenshots", "screengrab", "screencap"}) ||
              has_phrase(text, "screen shot") || has_phrase(text, "screen grab") ||
              (any_word_of(words, {"capture", "snap", "photo", "picture", "pic"}) &&
               any_word_of(words, {"screen", "screens", "desktop"}) && !any_word_of(words, {"wallpaper", "background"}));
  // "open the screenshot folder" is about existing pictures, so "open" and "folder" each stop it
  // from taking a new one.
  if (shot && !any_word_of(words, {"joke", "folder", "find", "open", "delete"})) return job(GadgetKind::Screenshot);
  // 6. Sleep and wake.
  bool mac_word = any_word_of(words, {"mac", "computer", "laptop", "screen", "display", "macbook", "imac"});
  // "don't let my mac sleep" contains "let my mac sleep". Without this flag it would return
  // LetSleep, the opposite of what was asked, before the wake tests are reached.
  bool negation = any_word_of(words, {"don't", "dont", "not", "never"});
  if (!negation && has_any_phrase(text, {"let my mac sleep", "let the mac sleep", "let my computer sleep",
                                         "let it sleep", "you can sleep now", "stop keeping", "mac can sleep",
                                         "computer can sleep", "allow sleep", "decaf"}))
    return job(GadgetKind::LetSleep);
  bool wake = (mac_word && (has_phrase(text, "keep") || has_phrase(text, "stay")) &&
               any_word_of(words, {"awake", "on"})) ||
              has_any_phrase(text, {"don't let my mac sleep", "dont let my mac sleep", "don't let my computer sleep",
                                    "dont let my computer sleep", "don't let my computer go to sleep",
                                    "dont let my computer go to sleep", "don't let my laptop sleep",
                                    "dont let my laptop sleep", "don't let my mac go to sleep",
                                    "dont let my mac go to sleep", "stop my mac from sleeping",
                                    "stop my computer from sleeping", "prevent sleep", "no sleep for"}) ||
              word_in_list("caffeinate", words);
  // "dont let my pc go to sleep", "stop the laptop from sleeping", for every name of the computer.
  for (std::string_view device : {"mac", "computer", "laptop", "pc", "screen", "display", "monitor", "macbook"})
    for (std::string_view owner : {"my ", "the "}) {
      // Device names, owners, leads and tails are combined instead of being listed. "my " with
      // "laptop" gives "my laptop", which then yields "don't let my laptop fall asleep" or "stop
      // my laptop from sleeping".
      const std::string d = std::string(owner) + std::string(device);
      for (std::string_view lead : {"don't let ", "dont let ", "do not let "})
        for (std::string_view tail : {" sleep", " go to sleep", " fall asleep", " turn off", " switch off"})
          wake = wake || has_phrase(text, std::string(lead) + d + std::string(tail));
      for (std::string_view tail : {" from sleeping", " from going to sleep", " sleeping", " going to sleep"})
        wake = wake || has_phrase(text, "stop " + d + std::string(tail));
      wake = wake || has_phrase(text, "keep " + d + " awake");
    }
  // "keep the lights on by my computer" passes the wake test through "keep", "on" and "computer",
  // so words for other things that are kept on cancel it.
  if (wake && !any_word_of(words, {"light", "lights", "wifi", "bluetooth", "notifications"})) {
    // The first adjacent amount and unit decide the time: "for two hours" gives 2 * 3600 = 7200
    // seconds. The bound i + 1 keeps the look-ahead inside the list and also copes with an empty
    // one.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      auto a = amount_word(words[i]);
      auto u = unit_word(words[i + 1]);
      // "half an hour" is half of it, not an hour.
      if (a && u && i > 0 && words[i - 1] == "half" && (words[i] == "a" || words[i] == "an")) *a = 0.5f;
      if (a && u) return job(GadgetKind::KeepAwakeFor, whole_seconds(*a * *u));
    }
    return job(GadgetKind::KeepAwake);
  }
  // 7. Stepping away.
  bool away = (words.size() == 1 && word_in_list(words[0], {"brb", "afk"})) ||
              has_any_phrase(text, {"stepping away", "step away", "be right back", "stepping out", "going for lunch",
                                    "going to lunch", "heading out for lunch", "grabbing lunch", "back in a bit",
                                    "back in a few", "away from my desk", "away from the desk"});
  if (away && !question_start) return job(GadgetKind::SteppingAway);
  return std::nullopt;
}

// Tries the phrases in list order and moves on to the next whenever one is missing, has an
// unsuitable lead or is followed by no usable name. Only the first place where a phrase occurs is
// examined.
std::optional<std::string> name_after_phrase(std::string_view typed, std::string_view lower, WordList phrases,
                                             std::string_view extra) {
  for (std::string_view phrase : phrases) {
    std::size_t at = lower.find(phrase);
    if (at == std::string_view::npos) continue;
    std::string_view before = strip_trailing(lower.substr(0, at), " !,.-");
    bool lead_ok = true;
    // The phrase must practically open the message. "ok so" in front is accepted, while a single
    // word outside the list rejects this phrase. Punctuation is removed only at the end of the
    // lead, not between its words.
    for (auto w : split_white(before))
      if (!word_in_list(w, {"i", "hi", "ok", "so", "hey", "and", "now", "on,", "well", "okay", "from", "just", "hello",
                            "think", "please"})) {
        lead_ok = false;
        break;
      }
    if (!lead_ok) continue;
    // The place after the phrase, counted from the end so that lower-casing earlier in the text does no harm.
    std::size_t tail = lower.size() - (at + phrase.size());
    // Guards the subtraction below: a larger tail would wrap around and make substr throw. With
    // "Call me Zed" and the phrase "call me ", the tail is 11 - 8 = 3 bytes, which gives "Zed".
    if (tail > typed.size()) continue;
    std::string_view rest = typed.substr(typed.size() - tail);
    std::size_t i = 0, end = 0;
    while (i < rest.size()) {
      std::size_t j = i;
      char32_t c = base::next_code_point(rest, j);
      // The c < 128 test comes before the cast because a wider code point cut down to one char
      // could equal a character in extra by accident.
      bool ok = is_letter_or_digit(c) || (c < 128 && extra.find(static_cast<char>(c)) != std::string_view::npos);
      if (!ok) break;
      i = j;
      end = j;
    }
    // The character right after the phrase was not allowed in a name, or the text ended there.
    if (end == 0) continue;
    std::string name(rest.substr(0, end));
    // Refuses "call me later" and the like. The whole name is compared, so a longer name that
    // merely begins with such a word passes.
    std::string lname = to_lower(name);
    if (word_in_list(lname, {"a", "so", "an", "if", "at", "in", "on", "not", "too", "the", "now", "back", "when", "very",
                             "soon", "what", "later", "after", "again", "maybe", "before", "please", "tonight",
                             "tomorrow"}))
      continue;
    // First character upper-cased, the rest as typed.
    std::size_t k = 0;
    char32_t first = base::next_code_point(name, k);
    std::string up;
    // k now stands after the first code point, which may span several bytes, so the rest is
    // appended from there and "zoë" becomes "Zoë". u_toupper maps one code point to one, so a
    // letter whose capital needs two stays unchanged.
    base::append_utf8(up, static_cast<char32_t>(u_toupper(static_cast<UChar32>(first))));
    return up + name.substr(k);
  }
  return std::nullopt;
}

}  // namespace zeppik::chat
