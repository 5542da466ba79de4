/*
 * Reads a message as one order about application windows: tile, minimise, put back, pair, resize
 * or bring to front. The rules are tried in a fixed order, wider phrases after the narrower ones
 * that contain them, and the first that applies decides; some of them end the search with nothing
 * instead of passing the message on. App names are not looked up: they are the one to three words
 * left once the command words are filtered out. Phrases are searched in the text and single words
 * in `w`, so both must stand for the same message.
 */
#include "src/chat/talk_windows.h"

#include "src/chat/talk_common.h"

namespace zeppik::chat {
namespace {

using List = std::vector<std::string_view>;

const WordList kLeadIn = {"go", "ok", "pls", "can", "you", "hey", "and", "now", "will", "okay", "just", "could",
                          "would", "ahead", "please", "zeppik", "kindly"};
// The lead-in words without "go", "and", "just" and "ahead". The "keep only" form skips these
// first and then needs to find "just" or "only", so "just" must not count as filler here.
const WordList kPolite = {"ok", "pls", "can", "you", "hey", "now", "will", "okay", "could", "would", "please", "zeppik",
                          "kindly"};
const WordList kKeepFilter = {"up", "open", "left", "showing", "thanks", "please"};
// Words of the command itself, kept out of app names. Some of them also separate two names; the
// side by side rule tests for separators first, so they still end a name there.
const WordList kPairFilter = {"side", "by",  "split", "screen", "next", "each",    "other", "left",
                              "right", "half", "tile", "put",   "snap", "move",    "shove", "push",
                              "place", "arrange", "and", "with", "beside", "then"};
const WordList kResizeFilter = {"the",    "make",   "full",   "fill",   "pump",     "blow",     "size",      "bigger",
                                "larger", "shrink", "tinier", "screen", "smaller",  "maximize", "maximise", "fullscreen"};
const WordList kFrontFilter = {"up", "to", "front", "top", "the", "forward"};
const WordList kMoveVerbs = {"put", "snap", "tile", "move", "push", "shove", "split", "place", "arrange"};
const WordList kResizeVerbs = {"maximize", "maximise", "shrink", "make", "pump", "fill", "blow"};

List filtered(const List& words, WordList drop) {
  List out;
  for (auto w : words)
    if (!word_in_list(w, drop)) out.push_back(w);
  return out;
}

std::optional<std::size_t> first_of(const Words& words, WordList set) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (word_in_list(words[i], set)) return i;
  return std::nullopt;
}

// After "hide", these words speak of a place or of someone to hide from, as in "hide behind the
// mail window", not of an app to minimise.
bool has_relation_word(const List& w) { return any_word_of(Words(w.begin(), w.end()), {"and", "from", "under", "behind"}); }
bool has_move_word(const Words& w) { return any_word_of(w, {"put", "snap", "move", "push", "shove"}); }

// The words of the text before `end` without leading fillers, dropping the listed words.
List words_before(std::string_view text, std::size_t end, WordList drop) {
  // `end` is a byte offset found in this same text. Fillers are skipped just until the first kept
  // word, so one inside a name stays, while words in `drop` go wherever they stand: "please make
  // mail " leaves "mail".
  Words all = split_message_words(text.substr(0, end));
  List out;
  for (auto w : all) {
    if (word_in_list(w, drop)) continue;
    if (out.empty() && is_leading_filler(w)) continue;
    out.push_back(w);
  }
  return out;
}

WindowOrder order(WindowKind k) {
  WindowOrder o;
  o.kind = k;
  return o;
}

// Understands two forms, "minimise everything except mail" and "keep only mail open". Nothing
// returned means that neither gave a usable name, and the caller goes on to its other rules.
std::optional<WindowOrder> minimise_all_but(const Words& w) {
  // 1. The exception word and where the kept part begins.
  std::optional<std::size_t> exception, kept_from;
  for (std::size_t i = 0; i < w.size(); ++i)
    if (word_in_list(w[i], {"except", "besides", "but"})) {
      exception = i;
      kept_from = (i + 1 < w.size() && w[i + 1] == "for") ? i + 2 : i + 1;
      break;
    }
  if (!exception)
    for (std::size_t i = 0; i + 1 < w.size(); ++i)
      if ((w[i] == "other" && w[i + 1] == "than") || (w[i] == "apart" && w[i + 1] == "from")) {
        exception = i;
        kept_from = i + 2;
        break;
      }
  if (exception) {
    // 2.
    if (*exception == 0) return std::nullopt;
    // The part before the exception must hold both a verb of clearing and a word for the rest, or
    // any sentence with "but" in it would count as an order.
    Words before(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(*exception));
    if (!any_word_of(before, {"minimize", "minimise", "clear", "hide", "reel"}) ||
        !any_word_of(before, {"all", "rest", "else", "others", "screen", "windows", "everything"}))
      return std::nullopt;
    // When the message stops at the exception word, this list is empty and yields no name.
    List kept(w.begin() + static_cast<std::ptrdiff_t>(std::min(*kept_from, w.size())), w.end());
    auto name = app_name_from_words(filtered(kept, kKeepFilter));
    if (!name) return std::nullopt;
    WindowOrder o = order(WindowKind::MinimiseAllBut);
    o.app = name;
    return o;
  }
  // 3. "keep only slack open".
  std::size_t a = 0, b = w.size();
  while (a < b && is_polite_filler(w[a])) ++a;
  if (a == b) return std::nullopt;
  while (b > a && (is_polite_filler(w[b - 1]) || w[b - 1] == "thanks")) --b;
  if (a < b && (w[a] == "keep" || w[a] == "leave")) ++a;
  // "keep" or "leave" may be absent, but "just" or "only" may not. From "keep only mail open
  // please" the trimming leaves "mail open" after this word, and the filter then leaves "mail".
  if (a >= b || !(w[a] == "just" || w[a] == "only")) return std::nullopt;
  List after(w.begin() + static_cast<std::ptrdiff_t>(a + 1), w.begin() + static_cast<std::ptrdiff_t>(b));
  if (after.empty()) return std::nullopt;
  if (!word_in_list(after.back(), {"open", "left", "windows", "showing", "screen", "window"})) return std::nullopt;
  // Starting with "just" and ending in "window" is not enough: "just close this window" does both,
  // and "close" rules it out.
  for (auto x : after)
    if (word_in_list(x, {"minimize", "minimise", "hide", "close", "quit", "put", "snap", "make", "move", "bring",
                         "switch", "show", "tile", "maximize", "maximise", "shrink", "take", "testing", "test",
                         "playing", "play", "watching", "watch", "need", "want", "like", "use", "using", "a", "one"}))
      return std::nullopt;
  auto name = app_name_from_words(filtered(after, kKeepFilter));
  if (!name) return std::nullopt;
  WindowOrder o = order(WindowKind::MinimiseAllBut);
  o.app = name;
  return o;
}

}  // namespace

bool is_leading_filler(std::string_view w) { return w != "and" && word_in_list(w, kLeadIn); }
bool is_polite_filler(std::string_view w) { return word_in_list(w, kPolite); }

// True for an empty list, so a verb that is the very first word passes.
bool only_lead_in_words(const List& words) {
  for (auto w : words)
    if (!word_in_list(w, kLeadIn)) return false;
  return true;
}

// More than three words are taken for a sentence and give no name. Whether an app of that name
// exists is not checked here.
std::optional<std::string> app_name_from_words(const List& words) {
  if (words.empty() || words.size() > 3) return std::nullopt;
  return join_words(words);
}

// Nothing but lead-in words may stand before the verb, so "don't minimise mail" is no order. A
// verb at the end gives an empty list, which differs from no list: "minimise" alone is still an
// order, while the hide and switch rules ask for more words.
std::optional<List> words_after_verb(const Words& words, WordList verbs) {
  auto at = first_of(words, verbs);
  if (!at || !only_lead_in_words(List(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(*at))))
    return std::nullopt;
  return List(words.begin() + static_cast<std::ptrdiff_t>(*at + 1), words.end());
}

// The exceptions go ahead of clearing the screen because "minimise everything except mail"
// contains "minimise everything", which would clear it all. The first check turns away messages
// ending in a question mark and those with words of other subjects, such as "volume" or
// "reminder".
std::optional<WindowOrder> parse_window_phrases(std::string_view text, const Words& w) {
  // 0. Declines.
  if (ends_with(text, "?") ||
      any_word_of(w, {"seek", "yourself", "mode", "font", "text", "cursor", "pointer", "mouse", "game", "games",
                      "music", "volume", "chat", "outfit", "hat", "clothes", "eyes", "home", "desk", "reminder",
                      "reminders", "note", "notes's", "dark", "light", "tab", "tabs", "icon", "icons", "voice", "you're",
                      "youre"}))
    return std::nullopt;
  // 1 to 3. Everything but one app.
  if (auto o = minimise_all_but(w)) return o;
  // 4. Put back.
  if (has_any_phrase(text, {"put my windows back", "put the windows back", "put windows back", "put all my windows back",
                            "undo the window tidy", "undo my window tidy", "undo the windows tidy",
                            "windows back how they were", "windows back the way they were"}))
    return order(WindowKind::PutBack);
  std::size_t real = 0;
  while (real < w.size() && is_leading_filler(w[real])) ++real;
  std::string_view first_real = real < w.size() ? w[real] : std::string_view();
  auto main_with_rest = [](std::optional<std::string> name) {
    WindowOrder o = order(WindowKind::Tile);
    o.layout = TileLayout::MainWithRest;
    o.app = std::move(name);
    return o;
  };
  // Set when a main-window or "big and the rest" phrase was found without a usable name. The tidy
  // rules are then passed over and the search resumes at clearing the screen.
  bool to_clear = false;
  // 5. The main window.
  std::optional<std::size_t> main_at;
  for (std::string_view p : {"the main window", "the main one", "the main app", "my main window"})
    if (auto at = text.find(p); at != std::string_view::npos) {
      main_at = at;
      break;
    }
  if (main_at && word_in_list(first_real, {"set", "put", "make"})) {
    if (auto name = app_name_from_words(words_before(text, *main_at, {"make", "set", "put"})))
      return main_with_rest(name);
    to_clear = true;
  }
  if (!to_clear) {
    // 6. Big and the rest, then the tidy rules.
    std::size_t big = text.find(" big and the rest");
    // The space before "big" makes it start a word. In "make mail big and the rest small" the text
    // before it leaves "mail" as the main app.
    if (big == std::string_view::npos) big = text.find(" big, the rest");
    if (big != std::string_view::npos) {
      if (auto name = app_name_from_words(words_before(text, big, {"make", "put"}))) return main_with_rest(name);
      to_clear = true;
    }
  }
  if (!to_clear) {
    TileLayout layout = TileLayout::Grid;
    if (any_word_of(w, {"columns", "column"})) layout = TileLayout::Columns;
    else if (any_word_of(w, {"rows", "row", "stacked"})) layout = TileLayout::Rows;
    bool layout_word = any_word_of(w, {"columns", "column", "rows", "row", "stacked"});
    bool grid = word_in_list("grid", w);
    bool tidy = word_in_list(first_real, {"lay", "tidy", "sort", "tile", "grid", "clean", "arrange", "organize",
                                          "organise", "declutter"});
    auto tile = [&] {
      WindowOrder o = order(WindowKind::Tile);
      o.layout = layout;
      return o;
    };
    if (word_in_list("windows", w) && tidy) return tile();
    if (word_in_list("window", w) && tidy && word_in_list("my", w)) return tile();
    // "clear" is left to the later rule: "tidy up and clear my screen" should minimise, not tile.
    if (tidy && word_in_list("screen", w) && !word_in_list("clear", w)) return tile();
    // Counts from the first word that is no filler and gives an empty view past the end, so the
    // comparisons below need no length checks.
    auto at = [&](std::size_t k) { return real + k < w.size() ? w[real + k] : std::string_view(); };
    bool begins = at(0) == "windows" || (at(0) == "my" && at(1) == "windows") || (at(0) == "put" && at(1) == "windows") ||
                  (at(0) == "put" && (at(1) == "the" || at(1) == "my") && at(2) == "windows");
    // Without a tidying verb, a message that begins with the windows must also name an
    // arrangement, as in "put my windows in columns".
    if (begins && (layout_word || grid)) return tile();
  }
  // 7. Clear the screen.
  if (has_any_phrase(text, {"clear my screen", "clear the screen", "minimize everything", "minimise everything",
                            "minimize all", "minimise all", "hide everything", "hide all windows", "hide all my windows"}))
    return order(WindowKind::ClearScreen);
  // 8. Minimise.
  if (auto after = words_after_verb(w, {"minimize", "minimise"})) {
    WindowOrder o = order(WindowKind::Minimise);
    // The name may be missing: "minimise" alone, or with more than three words after it, still
    // gives an order, one without an app. The hide rule below demands a name.
    o.app = app_name_from_words(*after);
    return o;
  }
  // 9. Hide.
  if (auto after = words_after_verb(w, {"hide"}); after && !after->empty() && !has_relation_word(*after)) {
    auto name = app_name_from_words(*after);
    if (!name) return std::nullopt;
    WindowOrder o = order(WindowKind::Minimise);
    o.app = name;
    return o;
  }
  // 10. Side by side.
  bool pair = has_any_phrase(text, {"side by side", "side-by-side", "split screen", "split the screen",
                                    "next to each other", "next to"}) ||
              word_in_list("tile", w);
  // "right now" is about time, so "snap mail right now" asks for no side. If both sides are
  // mentioned, left wins.
  WindowSide side = has_phrase(text, "left")                                        ? WindowSide::Left
                    : has_phrase(text, "right") && !has_phrase(text, "right now") ? WindowSide::Right
                                                                                    : WindowSide::Either;
  if (pair || (side != WindowSide::Either && has_move_word(w))) {
    // With no verb, as in "mail and notes side by side", the scan starts at the first word.
    std::size_t k = first_of(w, kMoveVerbs).value_or(0);
    if (!only_lead_in_words(List(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(k)))) return std::nullopt;
    WindowOrder o = order(WindowKind::SideBySide);
    o.side = side;
    List group;
    // Ends the name being gathered. In "put mail next to notes", "next" stores "mail", "to" finds
    // an empty group and adds nothing, and the call after the loop stores "notes", which no
    // separator follows. A group of more than three words is dropped.
    auto close = [&] {
      if (auto name = app_name_from_words(group)) o.apps.push_back(*name);
      group.clear();
    };
    for (std::size_t i = k; i < w.size(); ++i) {
      if (word_in_list(w[i], {"to", "and", "with", "next", "beside"})) close();
      else if (!word_in_list(w[i], kPairFilter)) group.push_back(w[i]);
    }
    close();
    // "split screen" alone consists of command words and gives nothing. If other words are left
    // over, the order goes out even without a name.
    if (o.apps.empty() && filtered(List(w.begin() + static_cast<std::ptrdiff_t>(k), w.end()), kPairFilter).empty())
      return std::nullopt;
    return o;
  }
  // 11. Resize.
  std::optional<bool> bigger;
  if (any_word_of(w, {"bigger", "larger", "maximize", "maximise", "fullscreen", "fill"}) ||
      has_phrase(text, "full screen") || has_phrase(text, "pump up"))
    bigger = true;
  else if (any_word_of(w, {"smaller", "shrink", "tinier"}))
    bigger = has_phrase(text, "pump it up");
  else if (has_phrase(text, "pump it up"))
    bigger = true;
  // Pumping up or blowing up balloons fills balloons, not a window.
  if (bigger && any_word_of(w, {"balloon", "balloons"})) return std::nullopt;
  if (bigger) {
    // A size word needs a resize verb near the start: "make mail bigger" passes, while "mail is
    // bigger" has none and ends the search here.
    auto verb = first_of(w, kResizeVerbs);
    if (!verb || !only_lead_in_words(List(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(*verb))))
      return std::nullopt;
    WindowOrder o = order(WindowKind::Resize);
    o.bigger = *bigger;
    o.app = app_name_from_words(filtered(List(w.begin() + static_cast<std::ptrdiff_t>(*verb + 1), w.end()), kResizeFilter));
    return o;
  }
  // 12. Bring to front.
  if (has_any_phrase(text, {"to the front", "to front", "to the top", "bring up", "bring forward", "forward"}) ||
      (!w.empty() && w.front() == "bring" && w.back() == "up")) {
    // "bring" must lead the message; a "forward" or "to the top" without it passes on to the next
    // rule.
    if (auto after = words_after_verb(w, {"bring"})) {
      auto name = app_name_from_words(filtered(*after, kFrontFilter));
      if (!name) return std::nullopt;
      WindowOrder o = order(WindowKind::BringToFront);
      o.app = name;
      return o;
    }
  }
  // 13. Switch to.
  if (auto after = words_after_verb(w, {"switch"}); after && !after->empty()) {
    // The list was checked to be non-empty, so its first word exists. "switch to" with nothing
    // after it gives no name and no order.
    if ((*after)[0] != "to") return std::nullopt;
    auto name = app_name_from_words(List(after->begin() + 1, after->end()));
    if (!name) return std::nullopt;
    WindowOrder o = order(WindowKind::BringToFront);
    o.app = name;
    return o;
  }
  return std::nullopt;
}

}  // namespace zeppik::chat
