#include "src/chat/time_words.h"

#include <cmath>

#include "platform/mathx.h"

namespace zeppik::chat {

std::optional<float> unit_seconds(std::string_view w) {
  if (word_in_list(w, {"h", "hr", "hrs", "hour", "hours"})) return 3600.0f;
  if (word_in_list(w, {"m", "min", "mins", "minute", "minutes"})) return 60.0f;
  if (word_in_list(w, {"s", "sec", "secs", "second", "seconds"})) return 1.0f;
  return std::nullopt;
}

namespace {
std::optional<float> amount_word(std::string_view w) {
  if (word_in_list(w, {"a", "an", "one"})) return 1.0f;
  if (w == "two") return 2.0f;
  if (w == "three") return 3.0f;
  if (w == "four") return 4.0f;
  if (w == "five") return 5.0f;
  if (w == "ten") return 10.0f;
  if (w == "fifteen") return 15.0f;
  if (w == "twenty") return 20.0f;
  if (w == "thirty") return 30.0f;
  if (w == "forty") return 40.0f;
  if (w == "half") return 0.5f;
  if (auto d = parse_decimal(w)) return static_cast<float>(*d);
  return std::nullopt;
}
}  // namespace

AmountReading read_amount_at(const Words& words, std::size_t i) {
  AmountReading r;
  if (i >= words.size()) return r;
  if (i + 2 < words.size() && words[i] == "half" && words[i + 1] == "an" && words[i + 2] == "hour")
    return {true, 1800.0f, 3600.0f, 3};
  std::string_view w = words[i];
  std::size_t d = 0;
  while (d < w.size() && w[d] >= '0' && w[d] <= '9') ++d;
  if (d > 0 && d < w.size()) {
    if (auto u = unit_seconds(w.substr(d))) {
      if (auto n = parse_decimal(w.substr(0, d))) return {true, static_cast<float>(*n) * *u, *u, 1};
    }
  }
  if (i + 1 < words.size()) {
    if (auto u = unit_seconds(words[i + 1])) {
      if (!(w == "a" && words[i + 1] == "m")) {
        if (auto a = amount_word(w)) return {true, *a * *u, *u, 2};
      }
    }
  }
  return r;
}

std::optional<float> duration_in_words(const Words& words) {
  std::size_t i = 0;
  AmountReading first;
  for (; i < words.size(); ++i) {
    first = read_amount_at(words, i);
    if (first.found) break;
  }
  if (!first.found) return std::nullopt;
  float total = first.seconds;
  float last_unit = first.unit;
  std::size_t pos = i + first.used;
  while (true) {
    if (pos + 2 < words.size() && words[pos] == "and" && words[pos + 1] == "a" &&
        words[pos + 2] == "half") {
      total += last_unit / 2;
      break;
    }
    if (pos < words.size() && words[pos] == "and") ++pos;
    AmountReading next = read_amount_at(words, pos);
    if (!next.found) break;
    total += next.seconds;
    last_unit = next.unit;
    pos += next.used;
  }
  if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
  return total;
}

std::string duration_words(float seconds) {
  double s = std::isnan(seconds) ? 0.0 : std::round(static_cast<double>(seconds));
  std::int64_t total = sat_cast<std::int64_t>(s);
  if (total < 0) total = 0;
  std::int64_t h = total / 3600, m = (total % 3600) / 60, sec = total % 60;
  std::string out;
  auto part = [&](std::int64_t n, std::string_view unit) {
    if (n <= 0) return;
    if (!out.empty()) out += ' ';
    out += std::to_string(n);
    out += ' ';
    out += unit;
    if (n != 1) out += 's';
  };
  part(h, "hour");
  part(m, "minute");
  part(sec, "second");
  return out.empty() ? "a moment" : out;
}

std::optional<ClockTime> read_clock_time(std::string_view text) {
  auto words = split_white(text);
  std::size_t at = words.size();
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == "@" || words[i] == "at" || words[i] == "for") { at = i; break; }
  }
  if (at == words.size()) return std::nullopt;
  std::string_view clock = strip_trailing(words[at + 1], ",.!:?");
  if (clock == "noon" || clock == "midday") return ClockTime{12, 0};
  if (clock == "midnight") return ClockTime{0, 0};
  std::size_t split = clock.size();
  {
    std::size_t i = 0;
    while (i < clock.size()) {
      std::size_t here = i;
      char32_t c = base::next_code_point(clock, i);
      bool letter = (c < 0x80) ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                               : (is_letter_or_digit(c) && !(c >= '0' && c <= '9'));
      if (letter) { split = here; break; }
    }
  }
  std::string_view digits = clock.substr(0, split);
  std::string_view suffix = clock.substr(split);
  if (suffix.empty() && at + 2 < words.size()) {
    std::string_view next = strip_trailing(words[at + 2], ",.!?");
    if (word_in_list(next, {"am", "pm", "a.m", "p.m"})) suffix = next;
  }
  std::uint32_t hour = 0, minute = 0;
  if (auto colon = digits.find(':'); colon != std::string_view::npos) {
    auto h = parse_unsigned(digits.substr(0, colon));
    auto m = parse_unsigned(digits.substr(colon + 1));
    if (!h || !m) return std::nullopt;
    hour = *h;
    minute = *m;
  } else {
    auto h = parse_unsigned(digits);
    if (!h) return std::nullopt;
    hour = *h;
  }
  if (hour > 23 || minute > 59) return std::nullopt;
  std::string_view context = text;
  if (auto to = text.find(" to "); to != std::string_view::npos) context = text.substr(0, to);
  bool evening = has_any_phrase(context, {"tonight", "this evening", "in the evening", "this afternoon", "in the afternoon"});
  bool morning = has_phrase(context, "morning") || has_phrase(context, "wake");
  if (!suffix.empty()) {
    if (suffix[0] == 'p' && hour <= 11) hour += 12;
    else if (suffix[0] == 'a' && hour == 12) hour = 0;
  } else {
    if (hour == 12 && has_phrase(context, "tonight")) hour = 0;
    else if (hour >= 1 && hour <= 11 && evening) hour += 12;
    else if (hour >= 1 && hour <= 6 && !morning && !starts_with(digits, "0") && !starts_with(digits, "+0")) hour += 12;
  }
  return ClockTime{hour, minute};
}

std::string clock_words(ClockTime t) {
  unsigned h12 = t.hour % 12;
  if (h12 == 0) h12 = 12;
  std::string out = std::to_string(h12) + ":";
  if (t.minute < 10) out += '0';
  out += std::to_string(t.minute);
  out += t.hour < 12 ? " am" : " pm";
  return out;
}

}  // namespace zeppik::chat
