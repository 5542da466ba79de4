#include "src/chat/talk_desk.h"

namespace zeppik::chat {
namespace {

const WordList kCloseFillers = {
    "my",      "the",      "a",        "an",      "that",      "this",     "those",   "these",    "all",
    "of",      "window",   "windows",  "app",     "apps",      "application", "program", "it",     "please",
    "now",     "for",      "me",       "and",     "save",      "saving",   "without", "don't",    "dont",
    "do",      "not",      "changes",  "change",  "with",      "your",     "rifle",   "gun",      "using",
    "bow",     "arrow",    "arrows",   "slingshot", "sling",   "catapult", "archery", "down",     "button",
    "buttons", "x",        "its",      "it's",    "document",  "documents", "doc",    "docs",     "file",
    "files",   "out",      "off",      "up",      "then",      "cancel",   "ignore",  "discard",  "also",
    "too",     "quickly",  "right",    "away",    "every",     "everything", "open",  "front",    "current",
    "frontmost", "active", "one",      "top",     "red",       "close",    "exit",    "quit",     "shut",
    "kill",    "terminate", "shoot",   "snipe",   "blast",     "by",       "in",      "on",       "at",
    "from",    "to",       "just",     "dialog",  "dialogue",  "box",      "popup",   "pop",      "sheet",
    "yes",     "no",       "ok",       "okay",    "will",      "you",      "can",     "could",    "is",
    "there"};

std::string join_range(const Words& w, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to && i < w.size(); ++i) {
    if (!s.empty()) s.push_back(' ');
    s.append(w[i]);
  }
  return s;
}

bool is_fixed(const SaveDialogAnswer& a) { return a.kind != SaveDialogAnswer::Kind::Named; }

std::string prepared_title(std::string_view title) { return replace_all(to_lower(title), "\u2019", "'"); }

}  // namespace

std::optional<std::uint8_t> presenting_phrase(std::string_view text, const Words& words) {
  if (!words.empty() && word_in_list(words[0], {"is", "how", "why", "what", "does", "where"})) return std::nullopt;
  if (has_any_phrase(text, {"done presenting", "finished presenting", "stop presenting", "end presentation",
                            "presentation over", "presentation's over", "done with my presentation",
                            "bring my icons back", "bring back my icons", "show my desktop icons", "show desktop icons"}))
    return 0;
  if (has_any_phrase(text, {"ready to present", "presentation mode", "about to present", "i'm presenting",
                            "im presenting", "going to present", "gonna present", "hide my desktop icons",
                            "hide desktop icons", "hide the desktop icons", "sharing my screen", "share my screen",
                            "screen share", "screenshare"}))
    return 1;
  if (has_any_phrase(text, {"put it back", "put them back", "put everything back", "undo the tidy", "undo tidy",
                            "undo that tidy", "untidy"}))
    return 4;
  if (!any_word_of(words, {"tidy", "clean", "cleanup", "declutter", "organize", "organise", "sweep"})) return std::nullopt;
  if (any_word_of(words, {"download", "downloads"})) return 3;
  if (any_word_of(words, {"desktop", "screenshots"}) && !any_word_of(words, {"icon", "icons"})) return 2;
  return std::nullopt;
}

std::optional<LassoOrder> lasso_phrase(std::string_view text, const Words& words) {
  if (!any_word_of(words, {"lasso", "lassos", "lassoing", "lariat"}) &&
      !has_any_phrase(text, {"rope in", "reel in", "rope that window", "rope a window", "pull the window closer",
                             "pull that window closer", "yank the window", "yank that window"}))
    return std::nullopt;
  if (!words.empty() &&
      word_in_list(words[0], {"do", "is", "how", "why", "can", "what", "does", "whats", "what's"}) &&
      ends_with(text, "?"))
    return std::nullopt;
  LassoOrder out;
  if (any_word_of(words, {"icons", "icon", "file", "folder"})) out.icons = true;
  else if (word_in_list("desktop", words)) out.icons = !has_phrase(text, "window");
  for (std::string_view w : words) {
    if (ends_with(w, "'s")) w.remove_suffix(2);
    if (w.size() < 2) continue;
    if (word_in_list(w, {"lasso", "lassos", "lassoing", "lariat", "throw", "your", "my", "the", "a", "an", "that",
                         "this", "it", "at", "on", "in", "window", "windows", "rope", "reel", "pull", "yank", "closer",
                         "over", "here", "please", "go", "can", "you", "and", "some", "one", "zeppik", "hey", "now",
                         "again", "to", "me", "icon", "icons", "desktop", "file", "folder", "from", "of"}))
      continue;
    out.target = std::string(w);
    break;
  }
  return out;
}

std::uint8_t weapon_from_words(const Words& words) {
  if (any_word_of(words, {"slingshot", "catapult", "sling"})) return 1;
  if (any_word_of(words, {"arrow", "arrows", "archery"})) return 0;
  if (word_in_list("bow", words) && !word_in_list("take", words)) return 0;
  if (any_word_of(words, {"rifle", "gun"})) return 2;
  return kNoWeapon;
}

std::optional<std::string> target_app_name(const Words& words) {
  std::vector<std::string_view> kept;
  for (auto w : words)
    if (!word_in_list(w, kCloseFillers)) kept.push_back(w);
  if (kept.empty() || kept.size() > 4) return std::nullopt;
  std::string s;
  for (auto w : kept) {
    if (!s.empty()) s.push_back(' ');
    s.append(w);
  }
  return s;
}

std::optional<ShootOrder> close_phrase(std::string_view text, const Words& words) {
  std::size_t v = 0;
  while (v < words.size() && !word_in_list(words[v], {"gun", "hit", "tap", "exit", "quit", "shut", "kill", "close",
                                                      "shoot", "snipe", "blast", "press", "click", "terminate"}))
    ++v;
  if (v == words.size()) return std::nullopt;
  // "shut up" tells the character to be quiet: no window is named.
  if (words[v] == "shut" && v + 1 < words.size() && words[v + 1] == "up") return std::nullopt;
  for (std::size_t i = 0; i < v; ++i)
    if (!word_in_list(words[i], {"go", "ok", "so", "yo", "pls", "can", "you", "hey", "and", "now", "will", "okay",
                                 "just", "then", "could", "would", "ahead", "please", "zeppik", "kindly"}))
      return std::nullopt;
  if (any_word_of(words, {"mode", "game", "games", "chat", "menu", "zeppik", "yourself", "eyes", "eye", "door", "show",
                          "dance", "music", "reminder", "reminders", "timer", "stopwatch", "focus", "fetch", "ball",
                          "desk", "hoops", "hoop", "basket", "basketball", "stars", "star", "sky", "shooter", "photo",
                          "picture", "pictures", "video", "film", "movie", "pool", "breeze", "shot", "lasso", "tab",
                          "tabs", "gap", "call"}))
    return std::nullopt;
  if (ends_with(text, "?")) return std::nullopt;
  // "shut down", "shut down my laptop", "quit the computer": the computer itself, which no window's close is.
  {
    bool only_computer = v + 1 < words.size();
    for (std::size_t i = v + 1; i < words.size() && only_computer; ++i)
      only_computer = word_in_list(words[i], {"down", "the", "my", "this", "computer", "pc", "laptop", "mac",
                                              "macbook", "system", "machine", "now", "please", "pls", "off"});
    if (only_computer) return std::nullopt;
  }
  std::string_view verb = words[v];
  Words rest(words.begin() + static_cast<std::ptrdiff_t>(v + 1), words.end());
  std::optional<SaveDialogAnswer> fixed;
  if (SaveDialogAnswer a = answer_save_dialog(join_range(rest, 0, rest.size())); is_fixed(a)) fixed = a;
  bool close_button = word_in_list("x", rest) || has_phrase(text, "close button") || has_phrase(text, "red button");
  bool dialog = any_word_of(rest, {"button", "dialog", "dialogue", "popup"}) || fixed || word_in_list("sheet", rest);

  auto window_request = [&](bool quit) {
    ShootOrder o;
    o.target = target_app_name(rest);
    o.answer = fixed;
    o.quit = quit;
    o.weapon = weapon_from_words(words);
    return o;
  };
  auto button_request = [&]() -> std::optional<ShootOrder> {
    std::size_t cursor = 0;
    Words label = rest;
    std::optional<std::string> target;
    if (auto k = position_of_place_word(rest, cursor)) {
      label = Words(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(*k));
      target = target_app_name(Words(rest.begin() + static_cast<std::ptrdiff_t>(*k + 1), rest.end()));
    }
    SaveDialogAnswer a = answer_save_dialog(join_range(label, 0, label.size()));
    if (!is_fixed(a) && a.label.empty()) return std::nullopt;
    ShootOrder o;
    o.target = std::move(target);
    o.answer = std::move(a);
    o.press = true;
    o.weapon = weapon_from_words(words);
    return o;
  };

  if (verb == "close") return window_request(false);
  if (verb == "exit" || verb == "quit" || verb == "kill" || verb == "terminate") return window_request(true);
  if (verb == "shut") return window_request(word_in_list("down", rest));
  if (verb == "shoot" || verb == "snipe" || verb == "blast" || verb == "gun") {
    if (close_button || any_word_of(rest, {"window", "app"})) return window_request(false);
    if (dialog) return button_request();
    return std::nullopt;
  }
  // press, click, hit, tap
  if (word_in_list("button", rest)) return button_request();
  return std::nullopt;
}

bool find_dialog_word(std::string_view text, std::string_view word) {
  for (auto w : split_white(text))
    if (w == word) return true;
  return false;
}

SaveDialogAnswer answer_save_dialog(std::string_view text) {
  std::string t = replace_all(strip_trailing(trim(text), ".!"), "\u2019", "'");
  using K = SaveDialogAnswer::Kind;
  if (has_any_phrase(t, {"don't save", "dont save", "do not save"}) || has_phrase(t, "without saving") ||
      find_dialog_word(t, "discard") || has_phrase(t, "no save") || find_dialog_word(t, "delete"))
    return {K::DontSave, {}};
  if (find_dialog_word(t, "cancel")) return {K::Cancel, {}};
  if (find_dialog_word(t, "ignore") || has_any_phrase(t, {"never mind", "nevermind", "keep it open"}))
    return {K::Cancel, {}};
  if (find_dialog_word(t, "save")) return {K::Save, {}};
  std::string label;
  for (auto w : split_white(t)) {
    if (word_in_list(w, {"it", "on", "shoot", "press", "click", "the", "hit", "button", "please"})) continue;
    if (!label.empty()) label.push_back(' ');
    label.append(w);
  }
  return {K::Named, std::move(label)};
}

std::optional<std::size_t> match_named_dialog_button(std::string_view label, const std::vector<std::string>& titles) {
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (prepared_title(titles[i]) == label) return i;
  if (label.size() > 2)
    for (std::size_t i = 0; i < titles.size(); ++i)
      if (prepared_title(titles[i]).find(label) != std::string::npos) return i;
  return std::nullopt;
}

}  // namespace zeppik::chat
