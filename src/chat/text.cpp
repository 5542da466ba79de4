#include "src/chat/text.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zeppik::chat {

bool is_letter_or_digit(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  if (c < 170) return c == 0xB2 || c == 0xB3 || c == 0xB9 || c == 0xAA;
  auto u = static_cast<UChar32>(c);
  return u_isUAlphabetic(u) || u_getIntPropertyValue(u, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

namespace {
bool ascii_digit_at(std::string_view t, std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; }

Words split_words_impl(std::string_view text, bool apostrophe, bool decimals = false) {
  Words out;
  std::size_t i = 0, start = std::string_view::npos;
  while (i < text.size()) {
    std::size_t at = i;
    char32_t c = base::next_code_point(text, i);
    bool in = (apostrophe && c == '\'') || is_letter_or_digit(c) ||
              (decimals && c == '.' && at > 0 && ascii_digit_at(text, at - 1) && ascii_digit_at(text, at + 1) &&
               start != std::string_view::npos);
    if (!in) {
      if (start != std::string_view::npos) out.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = at;
    }
  }
  if (start != std::string_view::npos) out.push_back(text.substr(start));
  return out;
}
}  // namespace

Words split_message_words(std::string_view text) { return split_words_impl(text, true); }
Words split_alnum_words(std::string_view text) { return split_words_impl(text, false); }
Words split_words_keeping_decimals(std::string_view text) { return split_words_impl(text, true, true); }

bool has_any_phrase(std::string_view text, WordList phrases) {
  for (auto p : phrases) if (has_phrase(text, p)) return true;
  return false;
}
bool word_in_list(std::string_view word, const Words& words) {
  for (auto w : words) if (w == word) return true;
  return false;
}
bool word_in_list(std::string_view word, WordList list) {
  for (auto w : list) if (w == word) return true;
  return false;
}
bool any_word_of(const Words& words, WordList list) {
  for (auto e : list) for (auto w : words) if (w == e) return true;
  return false;
}
bool words_equal(const Words& a, const Words& b, std::size_t n) {
  if (a.size() < n || b.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) if (a[i] != b[i]) return false;
  return true;
}
bool message_mentions(std::string_view text, const Words& words, WordList keywords) {
  for (auto k : keywords) {
    if (k.find(' ') != std::string_view::npos) {
      if (has_phrase(text, k)) return true;
    } else if (!words.empty() && word_in_list(k, words)) {
      return true;
    }
  }
  return false;
}
bool is_question_word(std::string_view w) {
  return word_in_list(w, {"is", "do", "how", "why", "what", "does", "whats", "where", "what's"});
}

namespace {
std::optional<std::size_t> position_in_set(const Words& words, std::size_t& cursor, WordList set) {
  std::size_t from = cursor;
  for (std::size_t i = cursor; i < words.size(); ++i) {
    if (word_in_list(words[i], set)) {
      cursor = i + 1;
      return i - from;
    }
  }
  cursor = words.size();
  return std::nullopt;
}
}  // namespace
std::optional<std::size_t> position_of_open_word(const Words& words, std::size_t& cursor) {
  return position_in_set(words, cursor, {"launch", "open"});
}
std::optional<std::size_t> position_of_place_word(const Words& words, std::size_t& cursor) {
  return position_in_set(words, cursor, {"from", "on", "in", "at"});
}

std::size_t pick_index(std::size_t n, float r) {
  if (n == 0) return 0;
  float product = r * static_cast<float>(n);
  std::uint64_t idx;
  if (!(product > 0)) idx = 0;
  else if (product >= 18446744073709551615.0f) idx = UINT64_MAX;
  else idx = static_cast<std::uint64_t>(product);
  return static_cast<std::size_t>(idx % n);
}
std::string pick_line(std::initializer_list<std::string_view> lines, float r) {
  return std::string(*(lines.begin() + pick_index(lines.size(), r)));
}

std::string_view strip_trailing(std::string_view s, std::string_view chars) {
  while (!s.empty() && chars.find(s.back()) != std::string_view::npos) s.remove_suffix(1);
  return s;
}
std::string_view strip_leading_repeated(std::string_view s, std::string_view prefix) {
  if (prefix.empty()) return s;
  while (starts_with(s, prefix)) s.remove_prefix(prefix.size());
  return s;
}
std::optional<std::string_view> strip_first_prefix(std::string_view text, WordList prefixes) {
  for (auto p : prefixes) if (starts_with(text, p)) return text.substr(p.size());
  return std::nullopt;
}
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  if (from.empty()) return std::string(text);
  std::size_t pos = 0;
  while (true) {
    std::size_t f = text.find(from, pos);
    if (f == std::string_view::npos) break;
    out.append(text.substr(pos, f - pos));
    out.append(to);
    pos = f + from.size();
  }
  out.append(text.substr(pos));
  return out;
}
std::string join(const std::vector<std::string>& items, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += sep;
    out += items[i];
  }
  return out;
}
std::string join_with_and(const std::vector<std::string>& items) {
  if (items.empty()) return "";
  if (items.size() == 1) return items[0];
  std::string out;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    if (i) out += ", ";
    out += items[i];
  }
  return out + " and " + items.back();
}
bool all_ascii_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) if (c < '0' || c > '9') return false;
  return true;
}
std::optional<std::uint32_t> parse_unsigned(std::string_view s) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (!all_ascii_digits(s)) return std::nullopt;
  std::uint32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}
std::optional<double> parse_decimal(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::string_view body = s;
  if (body[0] == '+' || body[0] == '-') body.remove_prefix(1);
  bool digit = false, dot = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') digit = true;
    else if (c == '.' && !dot) dot = true;
    else return std::nullopt;
  }
  if (!digit) return std::nullopt;
  std::string copy(s);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}
std::size_t utf8_length(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}
float next_random(std::uint64_t& x) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  return static_cast<float>(x >> 40) * (1.0f / 16777216.0f);
}

}  // namespace zeppik::chat
