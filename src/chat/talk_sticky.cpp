/*
 * Turns one message into a request to add or remove sticky notes or steer the spotlight, or into
 * nothing. Phrases and the note's wording come from the text, single words from the word list, so
 * both must be of the same lower-cased message. The first check that fits decides: removing is
 * tried before adding, and the spotlight comes last, so the wording of a new note may mention it.
 */
#include "src/chat/talk_sticky.h"

#include <string>

namespace zeppik::chat {
namespace {

DeskItemsRequest request(DeskItemKind k, std::optional<std::string> text = std::nullopt) {
  return DeskItemsRequest{static_cast<std::uint8_t>(k), std::move(text)};
}

// Joins the kept words with single spaces; `count` receives how many there were, so a caller can
// limit a name's length without splitting it again.
std::string words_without(const Words& words, WordList drop, std::size_t* count = nullptr) {
  std::string s;
  std::size_t n = 0;
  for (auto w : words) {
    if (word_in_list(w, drop)) continue;
    if (!s.empty()) s.push_back(' ');
    s.append(w);
    ++n;
  }
  if (count) *count = n;
  return s;
}

}  // namespace

std::optional<DeskItemsRequest> parse_desk_items(std::string_view text, const Words& words) {
  // 1. Questions.
  if (!words.empty() &&
      word_in_list(words[0], {"do", "is", "how", "why", "can", "what", "does", "whats", "where", "what's"}) &&
      ends_with(text, "?"))
    return std::nullopt;
  // 2. Removing stickies.
  bool sticky = any_word_of(words, {"sticky", "stickies"}) || has_phrase(text, "sticky note");
  // "that says" marks a note being written: in "new sticky that says clear the table" the word
  // "clear" belongs to the note, so the message must get past this step to the adding one.
  if (sticky && any_word_of(words, {"remove", "take", "peel", "clear", "delete", "done", "rip", "tear", "drop", "get"}) &&
      !has_phrase(text, "that says")) {
    std::string target = words_without(
        words, {"remove", "take", "down", "off", "peel", "clear", "delete", "done", "with", "rip", "tear", "drop", "get",
                "rid", "of", "the", "a", "my", "sticky", "note", "stickies", "please", "that", "this", "one", "number",
                "it", "all", "everything"});
    // "clear all the stickies" leaves no target and carries no text. "remove the sticky" falls to
    // the line below and asks for "1", and "take down the milk sticky" asks for "milk".
    if (any_word_of(words, {"stickies", "all", "everything"}))
      return request(DeskItemKind::RemoveStickies, target.empty() ? std::nullopt : std::optional<std::string>(target));
    return request(DeskItemKind::RemoveStickies, target.empty() ? std::string("1") : target);
  }
  // 3. Adding a sticky: the text starts after the phrase occurrence that ends first.
  std::optional<std::size_t> start;
  for (std::string_view p : {"stick a note", "stick up a note", "sticky note", "put a sticky", "put up a sticky",
                             "add a sticky", "make a sticky", "new sticky"}) {
    std::size_t at = text.find(p);
    if (at == std::string_view::npos) continue;
    std::size_t end = at + p.size();
    if (!start || end < *start) start = end;
  }
  if (!start) {
    std::size_t at = text.find("sticky:");
    if (at != std::string_view::npos) start = at + 7;
  }
  if (start) {
    std::string_view s = text.substr(*start);
    while (!s.empty() && (s[0] == ' ' || s[0] == ',' || s[0] == '-' || s[0] == ':')) s.remove_prefix(1);
    // Where the sticky goes is not what it says: "put a sticky on the desktop saying hi". Only a place said is no
    // text given.
    bool placed = false;
    // "up there" stands before "up", which would otherwise match first and leave "there" in the
    // note. The space or comma wanted after the place keeps "upstairs light" whole.
    for (std::string_view place : {"on the desktop", "on my desktop", "on the desk", "on my desk", "on the screen",
                                   "on my screen", "up there", "up", "there", "here"})
      if (starts_with(s, place) && (s.size() == place.size() || s[place.size()] == ' ' || s[place.size()] == ',')) {
        s.remove_prefix(place.size());
        placed = true;
        while (!s.empty() && (s[0] == ' ' || s[0] == ',' || s[0] == '-' || s[0] == ':')) s.remove_prefix(1);
        break;
      }
    for (std::string_view lead : {"that says ", "saying ", "with ", "to say ", "that reads ", "reading "})
      if (starts_with(s, lead)) {
        s.remove_prefix(lead.size());
        break;
      }
    s = trim(s);
    while (!s.empty() && s[0] == ':') s.remove_prefix(1);
    std::string note(trim(s));
    if (!note.empty() && static_cast<unsigned char>(note[0]) < 0x80 && note[0] >= 'a' && note[0] <= 'z')
      note[0] = static_cast<char>(note[0] - 'a' + 'A');
    // A place with nothing after it gives a request without text, while a bare "add a sticky"
    // gives one whose text is an empty string.
    if (placed && note.empty()) return request(DeskItemKind::AddSticky);
    return request(DeskItemKind::AddSticky, std::move(note));
  }
  // 4. Spotlight.
  std::string_view plain = strip_trailing(text, ".!");
  std::string_view bare = strip_leading_repeated(plain, "please ");
  while (ends_with(bare, " please")) bare.remove_suffix(7);
  if (bare == "no peeking" || bare == "no peeking at my screen" || bare == "no peeking at my other windows")
    return request(DeskItemKind::SpotlightFollow);
  if (!word_in_list("spotlight", words)) {
    if (plain == "lights up" || has_phrase(text, "house lights")) return request(DeskItemKind::SpotlightOff);
    return std::nullopt;
  }
  // Off is tested before following, and following before the app name; otherwise "spotlight on
  // this" would take "this" for an app.
  if (any_word_of(words, {"off", "stop", "end", "remove", "kill", "done", "no"})) return request(DeskItemKind::SpotlightOff);
  if (any_word_of(words, {"whatever", "whichever", "front", "frontmost", "active", "current", "this", "follow", "follows",
                          "following"}) ||
      has_any_phrase(text, {"my window", "i'm using", "im using", "i'm on", "i'm in", "i'm working", "i'm looking"}))
    return request(DeskItemKind::SpotlightFollow);
  std::size_t n = 0;
  std::string app = words_without(words, {"a", "on", "me", "my", "put", "the", "can", "you", "turn", "give", "just",
                                          "shine", "window", "please", "spotlight"},
                                  &n);
  // "shine the spotlight on my photo editor" leaves "photo editor", two words. None left names no
  // app, and more than three are taken for a sentence, not a name.
  if (n >= 1 && n <= 3) return request(DeskItemKind::SpotlightApp, std::move(app));
  return std::nullopt;
}

}  // namespace zeppik::chat
