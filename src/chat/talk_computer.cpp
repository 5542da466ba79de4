#include "src/chat/talk_computer.h"

#include <string>

namespace zeppik::chat {

std::optional<std::uint8_t> read_level(const Words& words, std::string_view text) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view w = words[i];
    bool candidate = ends_with(w, "%") || (i > 0 && word_in_list(words[i - 1], {"to", "at", "on", "volume"})) ||
                     text.find(std::string(w) + "%") != std::string_view::npos;
    if (!candidate) continue;
    std::string_view digits = strip_trailing(w, "%");
    if (auto n = parse_unsigned(digits); n && *n <= 100) return static_cast<std::uint8_t>(*n);
  }
  return std::nullopt;
}

bool is_asking_word(std::string_view w) {
  return word_in_list(w, {"is", "do", "how", "why", "who", "what", "when", "does", "where", "which"});
}

std::optional<std::uint64_t> read_ordinal(std::string_view w) {
  if (w == "first") return 1;
  if (w == "second") return 2;
  if (w == "third") return 3;
  if (w == "fourth") return 4;
  if (w == "fifth") return 5;
  if (auto n = parse_unsigned(w)) return *n;
  return std::nullopt;
}

std::optional<ParsedMessage> sound_and_appearance_phrase(std::string_view t, const Words& w, bool negated) {
  bool sound = word_in_list("volume", w) || has_phrase(t, "turn it up") || has_phrase(t, "turn it down") ||
               any_word_of(w, {"louder", "quieter", "softer"}) ||
               (any_word_of(w, {"mac", "computer", "laptop", "system", "speakers"}) && any_word_of(w, {"mute", "unmute"}));
  if (sound) {
    auto level = read_level(w, t);
    std::uint8_t action = 0;
    if (word_in_list("unmute", w)) action = 3;
    else if (word_in_list("mute", w)) action = 2;
    else if (level) action = 4;
    else if (any_word_of(w, {"down", "lower", "quieter", "softer", "decrease"})) action = 1;
    return make_parsed_message("Done!", cmd::SetSound{action, level.value_or(0)});
  }
  if (has_phrase(t, "light mode"))
    return make_parsed_message("Changing the lights!", cmd::SetDarkMode{static_cast<std::uint8_t>(negated ? 1 : 0)});
  if (has_phrase(t, "dark mode")) {
    // "switch on dark mode" and "switch to dark mode" choose it; "switch dark mode" toggles it.
    const bool toggle = word_in_list("toggle", w) ||
                        (word_in_list("switch", w) && !any_word_of(w, {"on", "off", "to", "into"}));
    std::uint8_t choice = toggle ? 2 : negated ? 0 : 1;
    return make_parsed_message("Changing the lights!", cmd::SetDarkMode{choice});
  }
  return std::nullopt;
}

std::optional<ParsedMessage> lock_or_sleep_screen_phrase(std::string_view t, const Words& w) {
  if (!has_any_phrase(t, {"lock the screen", "lock my screen", "lock screen", "lock my mac", "lock the mac",
                          "sleep the display", "turn off the screen", "turn off the display", "screen off",
                          "display off", "sleep the screen"}))
    return std::nullopt;
  if (!w.empty() && is_asking_word(w[0])) return std::nullopt;
  if (any_word_of(w, {"wallpaper", "setting", "settings", "picture", "photo"})) return std::nullopt;
  return make_parsed_message("Goodnight, screen!", cmd::SleepDisplay{});
}

std::optional<ParsedMessage> open_search_result_phrase(std::string_view t, const Words&) {
  if (!starts_with(t, "open ")) return std::nullopt;
  std::string_view rest = strip_leading_repeated(t.substr(5), "number ");
  rest = strip_leading_repeated(rest, "the ");
  auto tokens = split_white(rest);
  if (tokens.empty()) return std::nullopt;
  auto n = read_ordinal(tokens[0]);
  if (!n || *n < 1 || *n > 5) return std::nullopt;
  return make_parsed_message("Opening it!", cmd::OpenFoundFile{*n});
}

std::optional<ParsedMessage> open_standard_folder_phrase(std::string_view, const Words& w) {
  if (!any_word_of(w, {"open", "show"}) || !any_word_of(w, {"folder", "downloads", "documents", "desktop", "pictures"}))
    return std::nullopt;
  for (std::string_view folder :
       {"downloads", "documents", "desktop", "pictures", "music", "movies", "home", "applications"})
    if (word_in_list(folder, w))
      // The executor says "Opening your …" once the folder's opener has started, or that it could not.
      return make_parsed_message("", cmd::OpenFolder{folder});
  return std::nullopt;
}

std::optional<ParsedMessage> file_search_phrase(std::string_view t, const Words& w) {
  if (any_word_of(w, {"coin", "penny", "treasure", "ball", "window", "windows"})) return std::nullopt;
  auto query = text_after_first_phrase(t, {"find my ", "find the ", "find a file called ", "find file ", "search for ",
                                           "where is my ", "where's my ", "locate "});
  if (!query) return std::nullopt;
  std::string_view q = strip_trailing(*query, ".?!");
  while (ends_with(q, " file")) q.remove_suffix(5);
  while (ends_with(q, " files")) q.remove_suffix(6);
  return make_parsed_message("Searching for \"" + std::string(q) + "\"...", cmd::FindFile{std::string(q)});
}

}  // namespace zeppik::chat
