/*
 * Filters a message's words and joins what is left into one name, such as "google chrome".
 */
#include "src/chat/talk_common.h"

namespace zeppik::chat {

// The result holds views, so the characters behind them must outlive it.
std::vector<std::string_view> words_without(const Words& words, WordList drop) {
  std::vector<std::string_view> out;
  for (auto w : words)
    if (!word_in_list(w, drop)) out.push_back(w);
  return out;
}

std::string join_words(const std::vector<std::string_view>& words) {
  std::string s;
  for (auto w : words) {
    if (!s.empty()) s.push_back(' ');
    s.append(w);
  }
  return s;
}

}  // namespace zeppik::chat
