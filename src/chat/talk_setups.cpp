/*
 * Reads a typed clause about window setups and builds the order to list, save, delete or apply
 * one; carrying it out is left to the caller. parse_setup_phrases cleans the text, trims fillers
 * and tries phrase shapes in a fixed order, where several steps return nullopt outright to keep a
 * clause from the looser steps after them. Spoken names pass through setup_name and
 * normalize_window_name, so that saving and applying arrive at the same spelling. The loosest
 * shapes count only if the name is among the known ones.
 */
#include "src/chat/talk_common.h"
#include "src/chat/talk_windows.h"

namespace zeppik::chat {
namespace {

using List = std::vector<std::string_view>;
using SK = SetupOrder::Kind;

// Trimmed from both ends of the clause, but not from its middle.
const WordList kSetupFillers = {"ok", "pls", "can", "you", "hey", "now", "will", "okay", "just", "could", "would",
                                "please", "zeppik", "kindly"};
const WordList kSetupWords = {"setup", "setups", "set-up", "set-ups"};
// A save or naming phrase must mention one of these, which keeps "save the file as notes" from
// becoming a setup.
const WordList kObjectWords = {"desk", "this", "setup", "these", "set-up", "layout", "screen", "windows", "workspace"};
// What may stand before the name in "open my coding setup": the verbs below together with "to",
// "up", "my" and "the".
const WordList kApplyWords = {"to", "go", "up", "my", "get", "use", "add", "put", "the", "open", "load", "back",
                              "bring", "start", "switch", "restore"};
const WordList kApplyVerbs = {"go", "get", "use", "add", "put", "open", "load", "back", "bring", "start", "switch",
                              "restore"};

WindowOrder setups(SetupOrder s) {
  WindowOrder o;
  o.kind = WindowKind::Setups;
  o.setup = std::move(s);
  return o;
}

// Passes a missing name through as nullopt, so callers may hand over the result of setup_name
// untested. A name with the word "focus" in it is turned down. The last field is the reverse of
// keep.
std::optional<WindowOrder> apply_setup_request(const std::optional<std::string>& name, bool keep) {
  if (!name) return std::nullopt;
  for (auto w : split_white(*name))
    if (w == "focus") return std::nullopt;
  return setups(SetupOrder{SK::ApplySetup, *name, !keep});
}

// Exact comparison. Names from setup_name are in lower case, so an entry with a capital letter
// would not be found.
bool is_known_setup(const std::string& name, const std::vector<std::string>& names) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

// A start at or past the end gives an empty list, so "delete" with nothing after it needs no test
// of its own.
List tail(const List& w, std::size_t from) {
  return from >= w.size() ? List{} : List(w.begin() + static_cast<std::ptrdiff_t>(from), w.end());
}

// True for an empty list, which step 8 relies on when nothing stands before the name.
bool only_words_of(const List& w, WordList set) {
  for (auto x : w)
    if (!word_in_list(x, set)) return false;
  return true;
}

bool any_in(const List& w, WordList set) {
  for (auto x : w)
    if (word_in_list(x, set)) return true;
  return false;
}

// Letters, digits, apostrophes and hyphens stay; everything else is a space.
std::string clean_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // next_code_point moves i on, so the start is kept to copy the character's own bytes. Any
    // other character becomes one space, whatever its length in bytes.
    std::size_t at = i;
    char32_t c = base::next_code_point(text, i);
    if (c == '\'' || c == '-' || is_letter_or_digit(c)) out.append(text.substr(at, i - at));
    else out.push_back(' ');
  }
  return out;
}

}  // namespace

// Brings a name to its stored form: lower case, separators and filler words gone, one to three
// words. "My Deep Work Desk" gives "deep work".
std::optional<std::string> normalize_window_name(std::string_view name) {
  std::string s = to_lower(name);
  for (char& c : s)
    if (c == '"' || c == '\'' || c == ';' || c == '|') c = ' ';
  List parts;
  for (auto w : split_white(s))
    if (is_name_word(w)) parts.push_back(w);
  // Four words or more are refused, not cut short, since a shortened name could fall together with
  // another setup's.
  if (parts.empty() || parts.size() > 3) return std::nullopt;
  return join_words(parts);
}

bool is_name_word(std::string_view word) {
  // The longest word in the list below has six bytes, so longer words need no search. Adding a
  // longer one means raising this limit.
  if (word.size() > 6) return true;
  for (std::string_view f : {"a", "an", "my", "the", "now", "desk", "setup", "set-up", "layout", "please"})
    if (word == f) return false;
  return true;
}

// Only the text is lowered, so the words must come in lower case. They match inside longer words
// too, and an empty list gives false.
bool text_has_all_words(std::string_view text, const std::vector<std::string>& words) {
  if (words.empty()) return false;
  const std::string lower = to_lower(text);
  for (const auto& w : words)
    if (lower.find(w) == std::string::npos) return false;
  return true;
}

// Drops linking words wherever they stand and normalizes what is left: "my coding setup" gives
// "coding", "my setup" gives nullopt.
std::optional<std::string> setup_name(const List& words) {
  List kept;
  for (auto w : words)
    if (!word_in_list(w, {"a", "my", "an", "as", "the", "for", "this", "desk", "setup", "these", "named", "setups",
                          "set-up", "called", "layout", "set-ups"}))
      kept.push_back(w);
  return normalize_window_name(join_words(kept));
}

std::optional<WindowOrder> parse_setup_phrases(std::string_view text, const std::vector<std::string>& names) {
  // 1. Clean words and the short text.
  std::string cleaned = clean_text(text);
  // The words are views into cleaned, which must therefore outlive the lists made from it.
  List all = split_white(cleaned);
  std::size_t a = 0, b = all.size();
  while (a < b && word_in_list(all[a], kSetupFillers)) ++a;
  while (b > a && (word_in_list(all[b - 1], kSetupFillers) || all[b - 1] == "thanks")) --b;
  List w(all.begin() + static_cast<std::ptrdiff_t>(a), all.begin() + static_cast<std::ptrdiff_t>(b));
  // Joined with single spaces, so the phrase searches below don't depend on how the user spaced
  // the text.
  std::string short_text = join_words(w);
  // 2. Listing.
  for (std::string_view p : {"my setups", "list my setups", "list setups", "show my setups", "show me my setups",
                             "what setups", "which setups", "saved setups", "my desk setups"})
    if (short_text == p || starts_with(short_text, std::string(p) + " ")) return setups(SetupOrder{SK::ListSetups, {}, false});
  // 3. Questions and empty clauses.
  const std::string_view trimmed = base::trim_unicode(text);
  // Listing has already had its turn, so "which setups do i have?" is answered and other questions
  // stop here. The raw text is tested because cleaning turned the "?" into a space. An empty w
  // must stop as well, as w[0] is read next.
  if (ends_with(trimmed, "?") || w.empty()) return std::nullopt;
  // 4. By the first word.
  std::string_view first = w[0];
  // The setup word is required, so that "delete buy milk" is left to others.
  if (word_in_list(first, {"delete", "forget", "remove", "erase", "trash", "toss"}) && any_in(w, kSetupWords)) {
    auto n = setup_name(tail(w, 1));
    if (!n) return std::nullopt;
    return setups(SetupOrder{SK::DeleteSetup, *n, false});
  }
  // Gives the same order as saving under that name.
  if (first == "update" && any_in(w, kSetupWords)) {
    auto n = setup_name(tail(w, 1));
    if (!n) return std::nullopt;
    return setups(SetupOrder{SK::SaveSetup, *n, false});
  }
  if (first == "save") {
    // The first "as" divides the clause: "save this layout as deep work" has its object in "this
    // layout" and its name in "deep work". With no "as" the clause ends here and is not tried as
    // an apply request.
    for (std::size_t i = 1; i < w.size(); ++i)
      if (w[i] == "as") {
        if (!any_in(List(w.begin() + 1, w.begin() + static_cast<std::ptrdiff_t>(i)), kObjectWords)) return std::nullopt;
        auto n = setup_name(tail(w, i + 1));
        if (!n) return std::nullopt;
        return setups(SetupOrder{SK::SaveSetup, *n, false});
      }
    return std::nullopt;
  }
  // "call this setup writing" has its name from word 3 on.
  if ((first == "call" || first == "name") && w.size() >= 3 && word_in_list(w[1], {"my", "this", "these"}) &&
      word_in_list(w[2], kObjectWords)) {
    auto n = setup_name(tail(w, 3));
    if (!n) return std::nullopt;
    return setups(SetupOrder{SK::SaveSetup, *n, false});
  }
  // 5. Keep phrases.
  std::optional<std::size_t> keep_at;
  // The earliest keep phrase wins and everything from it on is cut, so "switch to coding but keep
  // music" is applied as "switch to coding".
  for (std::string_view p : {"but keep", "and keep", "keep the rest", "leave the rest", "keep everything", "keep my other"})
    if (auto at = short_text.find(p); at != std::string::npos && (!keep_at || at < *keep_at)) keep_at = at;
  bool keep = keep_at.has_value() || first == "add";
  std::string_view apply_text = short_text;
  if (keep_at) apply_text = strip_trailing(apply_text.substr(0, *keep_at), " ,");
  List aw = split_white(apply_text);
  // 6. Explicit apply.
  auto find_seq = [&](std::initializer_list<std::string_view> seq, std::size_t min_words) -> std::optional<std::size_t> {
    if (aw.size() < min_words) return std::nullopt;
    // Written as a sum because aw.size() - seq.size() would wrap around if the sequence were
    // longer. The result is the index just after the match, where the name begins.
    for (std::size_t i = 0; i + seq.size() <= aw.size(); ++i) {
      std::size_t k = 0;
      for (auto s : seq)
        if (aw[i + k] != s) break;
        else ++k;
      if (k == seq.size()) return i + seq.size();
    }
    return std::nullopt;
  };
  // May stand anywhere in the clause: "get everything set up for writing" finds "writing". Wording
  // this explicit is not checked against the known names.
  std::optional<std::size_t> after_for = find_seq({"set", "up", "for"}, 3);
  if (!after_for) after_for = find_seq({"setup", "for"}, 2);
  if (!after_for) after_for = find_seq({"set", "me", "up", "for"}, 4);
  if (after_for) {
    auto n = setup_name(tail(aw, *after_for));
    if (!n) return std::nullopt;
    return apply_setup_request(n, keep);
  }
  // 7. "setup 2".
  if (aw.empty()) return std::nullopt;
  // A number goes through as typed, without setup_name or a look at the known names.
  if ((aw.size() == 2 && aw[0] == "setup" && parse_unsigned(aw[1])) ||
      (aw.size() == 3 && aw[0] == "set" && aw[1] == "up" && parse_unsigned(aw[2])))
    return apply_setup_request(std::string(aw.back()), keep);
  // 8. "open my coding setup", "coding setup".
  if (aw.size() >= 2 && word_in_list(aw.back(), kSetupWords)) {
    // start is where the name begins. "open my coding setup" gives 2, with "open my" before it and
    // "coding" as the name.
    std::size_t start = 0;
    bool found = false;
    for (std::size_t i = 0; i < aw.size(); ++i)
      if (aw[i] == "my" || aw[i] == "the") {
        start = i + 1;
        found = true;
        break;
      }
    // Without "my" or "the", one leading verb is stepped over; "coding setup" starts at 0.
    if (!found) start = word_in_list(aw[0], kApplyVerbs) ? 1 : 0;
    // Other words in front mean something else is wanted: "paint my kitchen setup" fails on
    // "paint".
    if (only_words_of(List(aw.begin(), aw.begin() + static_cast<std::ptrdiff_t>(start)), kApplyWords)) {
      auto n = setup_name(tail(aw, start));
      // "my" or "the" is taken as proof that a setup is meant, so an unknown name still goes out.
      // Without it the name must be known.
      if (found) return apply_setup_request(n, keep);
      if (n && is_known_setup(*n, names)) return apply_setup_request(n, keep);
    }
  }
  // 9. "switch to coding".
  if (aw.size() >= 2 && aw[0] == "switch" && aw[1] == "to") {
    // "switch to" may be said of many things, so here the name has to be a known one.
    auto n = setup_name(tail(aw, 2));
    if (n && is_known_setup(*n, names)) return apply_setup_request(n, keep);
  }
  return std::nullopt;
}

}  // namespace zeppik::chat
