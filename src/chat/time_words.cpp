/*
 * Turns chat words into amounts of time and clock times, and turns both back into words. For an
 * amount, a number is read first, then the quantity with its unit, and find_duration adds up
 * amounts that follow one another. For a clock time, find_clock_time tries clock_phrase_at from
 * word after word and hands the phrase, with the hints found around it, to resolve_clock, which
 * picks the half of the day. Nothing is kept between calls. The word tables are lower case:
 * find_clock_time and amount_in_the_past lower their text themselves, while the readers that take
 * Words expect that to be done.
 */
#include "src/chat/time_words.h"

#include <algorithm>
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
constexpr std::string_view kOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::string_view kTens[] = {"twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};

// The place in kOnes is the value, so the order of that table must not change.
std::optional<unsigned> ones_word(std::string_view w) {
  for (unsigned k = 0; k < 20; ++k)
    if (w == kOnes[k]) return k;
  return std::nullopt;
}
// The value comes from the place in kTens: "fifty" is at 3, so 20 + 10 * 3 = 50. The common
// misspelling "fourty" is taken as well.
std::optional<unsigned> tens_word(std::string_view w) {
  for (unsigned k = 0; k < 8; ++k)
    if (w == kTens[k]) return 20 + 10 * k;
  if (w == "fourty") return 40u;
  return std::nullopt;
}
// "twenty-five" in one word.
std::optional<unsigned> hyphen_number(std::string_view w) {
  auto dash = w.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  auto t = tens_word(w.substr(0, dash));
  auto o = ones_word(w.substr(dash + 1));
  // The part after the dash has to be 1 to 9, so "twenty-zero" and "twenty-eleven" are no numbers.
  if (!t || !o || *o == 0 || *o > 9) return std::nullopt;
  return *t + *o;
}

bool is_unit_word(std::string_view w) { return unit_seconds(w).has_value(); }

// Two words one edit apart: a letter added, dropped or changed, or two letters side by side swapped.
bool one_edit_apart(std::string_view a, std::string_view b) {
  if (a == b) return true;
  // With the shorter word in a, the single extra letter can only be in b, and one comparison at
  // the end covers both an added and a dropped letter.
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  // Equal lengths leave a changed letter or a swap at the first difference i. For "minuets" and
  // "minutes" i is 4: "et" against "te" is a swap, and the "s" after it agrees.
  if (a.size() == b.size()) {
    if (a.substr(i + 1) == b.substr(i + 1)) return true;
    return i + 1 < a.size() && a[i] == b[i + 1] && a[i + 1] == b[i] && a.substr(i + 2) == b.substr(i + 2);
  }
  return a.substr(i) == b.substr(i + 1);
}

// The unit of a duration right after its number. There a slip of the keys still names the unit ("in 10
// minuets", "for 5 mintues", "2 hous"): nothing else is counted in minutes, hours or seconds.
std::optional<float> unit_after_number(std::string_view w) {
  if (auto u = unit_seconds(w)) return u;
  // Shorter words are too easily one edit from something else, so they must match a unit exactly.
  // The first letter must agree too: "hous" passes as "hours" (3600), but a word starting with
  // another letter does not.
  if (w.size() < 4) return std::nullopt;
  for (auto [name, secs] : {std::pair<std::string_view, float>{"minutes", 60.0f}, {"minute", 60.0f},
                            {"hours", 3600.0f}, {"seconds", 1.0f}, {"second", 1.0f}})
    if (w[0] == name[0] && one_edit_apart(w, name)) return secs;
  return std::nullopt;
}
}  // namespace

// Tries digits, then a hyphenated number, then a tens word with an optional ones word after it,
// then a ones word. "twenty five" gives 25 with used 2, while "twenty ten" gives 20 with used 1.
// When nothing is read, used is set to 0, so a caller may add it without a check.
std::optional<unsigned> number_words_at(const Words& words, std::size_t i, std::size_t* used) {
  std::size_t u = 0;
  std::optional<unsigned> v;
  if (i < words.size()) {
    std::string_view w = words[i];
    // More than six digits is not read as a number here, which keeps the value well inside an
    // unsigned.
    if (!w.empty() && all_ascii_digits(w) && w.size() <= 6) {
      v = parse_unsigned(w);
      u = 1;
    } else if (auto h = hyphen_number(w)) {
      v = h;
      u = 1;
    } else if (auto t = tens_word(w)) {
      v = t;
      u = 1;
      if (i + 1 < words.size()) {
        if (auto o = ones_word(words[i + 1]); o && *o >= 1 && *o <= 9) v = *t + *o, u = 2;
      }
    } else if (auto o = ones_word(w)) {
      v = o;
      u = 1;
    }
  }
  if (used) *used = v ? u : 0;
  return v;
}

namespace {
// How much of a unit the words at i say, and how many words that took (the unit not included).
struct Quantity {
  float value = 0;
  std::size_t used = 0;
};
// Fixed phrases are tried before plain numbers, because "three quarters of an" would otherwise
// stop at the number three and "half an" at the word half. The unit is left for the caller at i +
// used.
std::optional<Quantity> quantity_at(const Words& w, std::size_t i) {
  // Reading past the end gives an empty word, which equals none of the words compared here, so the
  // lookaheads below need no bounds checks.
  auto at = [&](std::size_t k) -> std::string_view { return k < w.size() ? w[k] : std::string_view(); };
  std::optional<Quantity> q;
  if (at(i) == "half" && (at(i + 1) == "a" || at(i + 1) == "an")) return Quantity{0.5f, 2};
  if (at(i) == "three" && at(i + 1) == "quarters" && at(i + 2) == "of" && (at(i + 3) == "an" || at(i + 3) == "a"))
    return Quantity{0.75f, 4};
  {
    std::size_t k = i;
    if (at(k) == "a") ++k;
    if (at(k) == "quarter") {
      if (at(k + 1) == "of" && (at(k + 2) == "an" || at(k + 2) == "a")) return Quantity{0.25f, k + 3 - i};
      // The word "hour" is not counted, as the caller still has to read it as the unit: "a quarter
      // hour" uses 2 words and leaves "hour" as the third.
      if (at(k + 1) == "hour") return Quantity{0.25f, k + 1 - i};
    }
  }
  {
    std::size_t k = i;
    if (at(k) == "a") ++k;
    if (at(k) == "couple") q = Quantity{2.0f, k + 1 - i};
    else if (at(k) == "few") q = Quantity{3.0f, k + 1 - i};
    if (q) {
      // In "a couple of hours" the "of" belongs to the quantity, so used goes from 2 to 3 and the
      // unit is found right after it.
      if (at(i + q->used) == "of") ++q->used;
      return q;
    }
  }
  std::size_t used = 0;
  if (word_in_list(at(i), {"a", "an"})) {
    q = Quantity{1.0f, 1};
  } else if (at(i) == "half") {
    q = Quantity{0.5f, 1};
  } else if (auto n = number_words_at(w, i, &used)) {
    q = Quantity{static_cast<float>(*n), used};
  } else if (auto d = parse_decimal(at(i)); d && i < w.size()) {
    q = Quantity{static_cast<float>(*d), 1};
  }
  if (!q) return std::nullopt;
  // "two and a half hours" becomes 2.5 with used 4. In "an hour and a half" the half stands after
  // the unit, so it is not seen here and find_duration adds it.
  if (at(i) != "half" && at(i + q->used) == "and" && at(i + q->used + 1) == "a" && at(i + q->used + 2) == "half")
    q->value += 0.5f, q->used += 3;
  return q;
}
}  // namespace

// Gives the seconds, the size of the unit and the words used, unit included. The unit is returned
// so that find_duration can work out a later "and a half". When no unit follows the quantity,
// found stays false.
AmountReading read_amount_at(const Words& words, std::size_t i) {
  AmountReading r;
  if (i >= words.size()) return r;
  if (i + 2 < words.size() && words[i] == "half" && words[i + 1] == "an" && words[i + 2] == "hour")
    return {true, 1800.0f, 3600.0f, 3};
  std::string_view w = words[i];
  std::size_t d = 0;
  while (d < w.size() && w[d] >= '0' && w[d] <= '9') ++d;
  // Number and unit in one word: "20m" splits after two digits and gives 20 * 60 = 1200 seconds
  // with one word used.
  if (d > 0 && d < w.size()) {
    if (auto u = unit_seconds(w.substr(d))) {
      if (auto n = parse_decimal(w.substr(0, d))) return {true, static_cast<float>(*n) * *u, *u, 1};
    }
  }
  auto q = quantity_at(words, i);
  if (!q || i + q->used >= words.size()) return r;
  std::string_view unit_word = words[i + q->used];
  auto u = unit_after_number(unit_word);
  if (!u) return r;
  // "a m" is the morning, not an amount.
  if (q->used == 1 && w == "a" && unit_word == "m") return r;
  return {true, q->value * *u, *u, q->used + 1};
}

// Skips to the first amount, then adds the amounts that follow directly, with or without "and"
// between them. "an hour and 20 minutes" gives 3600 + 1200 = 4800, first 0 and end 5.
std::optional<DurationFind> find_duration(const Words& words) {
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
    // The half is of the unit read last: "an hour and a half" is 3600 + 1800 = 5400, while "1 hour
    // 30 minutes and a half" adds 30 seconds.
    if (pos + 2 < words.size() && words[pos] == "and" && words[pos + 1] == "a" && words[pos + 2] == "half") {
      total += last_unit / 2;
      pos += 3;
      break;
    }
    // The "and" is stepped over on a copy of pos, so if no amount follows, the end stays before
    // the "and" and that word is left to the rest of the sentence.
    std::size_t at = pos;
    if (at < words.size() && words[at] == "and") ++at;
    AmountReading next = read_amount_at(words, at);
    if (!next.found) break;
    total += next.seconds;
    last_unit = next.unit;
    pos = at + next.used;
  }
  // Zero amounts and sums too large for a float are refused, so a caller that gets a result has a
  // positive, finite number of seconds.
  if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
  return DurationFind{total, i, pos};
}

std::optional<float> duration_in_words(const Words& words) {
  if (auto f = find_duration(words)) return f->seconds;
  return std::nullopt;
}

// Looks for a minus sign directly before an amount, or for "ago" with an amount somewhere before
// it. The tokens are views into lower, and the pointer arithmetic below depends on that string
// staying alive and unchanged.
bool amount_in_the_past(std::string_view text) {
  std::string lower = to_lower(text);
  auto tokens = split_white(lower);
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    std::string_view t = tokens[k];
    if (t.size() >= 2 && (t[0] == '-' || starts_with(t, "\u2212")) ) {
      // The minus sign U+2212 takes three bytes in UTF-8, the plain hyphen one. For "in -5
      // minutes" the rest is then "5 minutes", read from its first word.
      std::size_t skip = t[0] == '-' ? 1 : 3;
      if (skip < t.size() && t[skip] >= '0' && t[skip] <= '9') {
        std::string_view rest(t.data() + skip, lower.data() + lower.size() - (t.data() + skip));
        if (read_amount_at(split_words_keeping_decimals(rest), 0).found) return true;
      }
    }
    if (strip_trailing(t, ".,!?") == "ago" && k > 0) {
      std::string_view before(lower.data(), t.data() - lower.data());
      if (duration_in_words(split_words_keeping_decimals(before))) return true;
    }
  }
  return false;
}

std::string duration_words(float seconds) {
  // Rounding comes before the split into hours, minutes and seconds, so 59.7 becomes "1 minute"
  // and not "60 seconds". NaN counts as zero, and a negative amount is raised to zero below; both
  // read "a moment".
  double s = std::isnan(seconds) ? 0.0 : std::round(static_cast<double>(seconds));
  std::int64_t total = sat_cast<std::int64_t>(s);
  if (total < 0) total = 0;
  std::int64_t h = total / 3600, m = (total % 3600) / 60, sec = total % 60;
  std::string out;
  // Parts of zero are left out: 5400 seconds gives "1 hour 30 minutes", with no word about
  // seconds.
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

namespace {
bool is_ampm(std::string_view w) { return word_in_list(w, {"am", "pm", "a.m", "p.m", "a.m.", "p.m."}); }
// Looks at the first letter only, so the word must have passed is_ampm before.
bool is_pm(std::string_view w) { return !w.empty() && w[0] == 'p'; }

// Writes to used only when it returns true: 1 for a single word with either kind of apostrophe, 2
// for "o clock".
bool is_oclock(const Words& w, std::size_t k, std::size_t* used) {
  if (k < w.size() && word_in_list(w[k], {"o'clock", "oclock", "o\u2019clock"})) return *used = 1, true;
  if (k + 1 < w.size() && w[k] == "o" && w[k + 1] == "clock") return *used = 2, true;
  return false;
}

// An hour of the clock as a number 1 to 12 in words or digits.
std::optional<std::uint32_t> hour_number_at(const Words& w, std::size_t k, std::size_t* used) {
  std::size_t u = 0;
  auto n = number_words_at(w, k, &u);
  if (!n || *n < 1 || *n > 12 || u != 1) return std::nullopt;
  // A leading 0 marks a 24-hour hour. Such a word is refused here and left to digit_clock, which
  // makes it fixed.
  if (all_ascii_digits(w[k]) && w[k][0] == '0') return std::nullopt;
  *used = u;
  return *n;
}

// am or pm after the words: makes an open hour of 1 to 12 fixed. A fault when the hour cannot take it.
void apply_suffix(const Words& w, ClockPhrase& p, std::size_t i) {
  std::size_t k = i + p.used;
  if (k >= w.size() || !is_ampm(w[k])) return;
  ++p.used;
  if (p.fixed) return;
  // Twelve is the exception in both halves: 12 pm stays 12 and 12 am becomes 0, while 5 pm becomes
  // 17. The offset is left alone, so "quarter to 5 pm" is 17 with -15.
  if (is_pm(w[k])) { if (p.hour != 12) p.hour += 12; }
  else if (p.hour == 12) p.hour = 0;
  p.fixed = true;
}

// "7:30", "7.30pm", "5pm", "5 pm", "13:00", "5" (only when prefixed).
std::optional<ClockPhrase> digit_clock(const Words& w, std::size_t i, bool prefixed) {
  std::string_view t = w[i];
  std::size_t cut = t.size();
  // Finds the first letter, which is where an attached suffix begins: "7.30pm" is cut into "7.30"
  // and "pm". A tail other than am or pm, as in "5th" or "20m", makes the word no clock time.
  for (std::size_t k = 0; k < t.size();) {
    std::size_t here = k;
    char32_t c = base::next_code_point(t, k);
    bool letter = (c < 0x80) ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
                             : (is_letter_or_digit(c) && !(c >= '0' && c <= '9'));
    if (letter) { cut = here; break; }
  }
  std::string_view digits = t.substr(0, cut), suffix = t.substr(cut);
  if (digits.empty()) return std::nullopt;
  if (!suffix.empty() && !is_ampm(suffix)) return std::nullopt;
  ClockPhrase p;
  p.used = 1;
  bool has_suffix = !suffix.empty();
  if (!has_suffix && i + 1 < w.size() && is_ampm(w[i + 1])) suffix = w[i + 1], has_suffix = true, p.used = 2;
  std::size_t sep = digits.find_first_of(":.");
  std::uint32_t hour = 0, minute = 0;
  std::string_view hs = digits.substr(0, sep);
  if (starts_with(hs, "+")) hs.remove_prefix(1);
  if (hs.empty() || !all_ascii_digits(hs) || hs.size() > 2) return std::nullopt;
  hour = *parse_unsigned(hs);
  if (sep != std::string_view::npos) {
    std::string_view ms = digits.substr(sep + 1);
    if (!all_ascii_digits(ms) || ms.empty()) return std::nullopt;
    // A point with one digit after it is a decimal ("1.5 hours"), not a clock.
    if (digits[sep] == '.' && ms.size() != 2) return std::nullopt;
    if (ms.size() > 2) return std::nullopt;
    // "7.30" could just as well be a decimal or a price, so the point form needs an "at" before it
    // or am/pm after it. "7:30" stands by itself.
    if (digits[sep] == '.' && !prefixed && !has_suffix) return std::nullopt;
    minute = *parse_unsigned(ms);
  } else {
    if (!prefixed && !has_suffix) return std::nullopt;
  }
  std::string said(t);
  if (p.used == 2) {
    said += ' ';
    said.append(w[i + 1]);
  }
  // A number alone that no clock shows is no clock time at all ("a table for 25").
  if (sep == std::string_view::npos && !has_suffix && hour > 23) return std::nullopt;
  // The form is that of a clock but the value is not, as in "25:00" or "13pm". It is returned as a
  // fault, not as nothing, so the caller can quote what was said.
  if (hour > 23 || minute > 59 || (has_suffix && (hour > 12 || hour == 0))) {
    p.fault = said;
    return p;
  }
  p.hour = hour;
  p.offset = static_cast<int>(minute);
  p.bare = sep == std::string_view::npos && !has_suffix;
  // Hour 0, hours above 12 and a leading 0 belong to the 24-hour clock: "07:30" is fixed in the
  // morning, while "7:30" stays open for resolve_clock.
  p.fixed = hour == 0 || hour > 12 || starts_with(hs, "0");
  if (has_suffix) {
    if (is_pm(suffix)) { if (hour != 12) p.hour += 12; }
    else if (hour == 12) p.hour = 0;
    p.fixed = true;
  }
  return p;
}
}  // namespace

// The order of the attempts matters. Phrases with "past" and "to" come before the plain hours, or
// "at ten to five" would be read as ten o'clock with "to five" left over.
std::optional<ClockPhrase> clock_phrase_at(const Words& w, std::size_t i, bool prefixed) {
  auto at = [&](std::size_t k) -> std::string_view { return k < w.size() ? w[k] : std::string_view(); };
  if (i >= w.size()) return std::nullopt;
  ClockPhrase p;
  if (word_in_list(at(i), {"noon", "midday", "midnight"})) {
    p.hour = at(i) == "midnight" ? 0 : 12;
    p.fixed = true;
    p.used = 1;
    return p;
  }
  // "twenty past seven", "quarter to nine", "ten to five", "half past 3", "five to noon".
  {
    std::size_t k = i;
    std::optional<int> minutes;
    bool words_only = true;
    if (at(k) == "a" && at(k + 1) == "quarter") ++k;
    if (at(k) == "quarter") minutes = 15, ++k;
    else if (at(k) == "half") minutes = 30, ++k;
    else {
      std::size_t u = 0;
      if (auto n = number_words_at(w, k, &u); n && *n >= 1 && *n <= 59) {
        // Without an "at", minutes in bare digits are not enough, since "10 to 5" may be a range.
        // "ten to five" and "10 minutes to 5" pass, and the minutes must also be a multiple of 5.
        words_only = !all_ascii_digits(at(k));
        minutes = static_cast<int>(*n);
        k += u;
        if (word_in_list(at(k), {"minutes", "minute", "mins", "min"})) ++k, words_only = true;
      }
    }
    if (minutes && (prefixed || (words_only && *minutes % 5 == 0))) {
      int sign = 0;
      if (word_in_list(at(k), {"past", "after"})) sign = 1;
      else if (word_in_list(at(k), {"to", "till", "til"}) && *minutes != 30) sign = -1;
      if (sign != 0) {
        // The hour stands right after "past" or "to". For "a quarter to nine" it is word 3, so
        // used is 3 + 1 - 0 = 4, with hour 9 and offset -15.
        std::size_t h = k + 1, u = 0;
        if (word_in_list(at(h), {"noon", "midday", "midnight"})) {
          p.hour = at(h) == "midnight" ? 0 : 12;
          p.fixed = true;
          p.offset = sign * *minutes;
          p.used = h + 1 - i;
          return p;
        }
        if (auto hour = hour_number_at(w, h, &u)) {
          p.hour = *hour;
          p.offset = sign * *minutes;
          p.used = h + u - i;
          std::size_t oc = 0;
          if (is_oclock(w, i + p.used, &oc)) p.used += oc;
          apply_suffix(w, p, i);
          return p;
        }
      }
    }
  }
  // "half eight": half past eight, as said in Britain.
  if (at(i) == "half") {
    std::size_t u = 0;
    // A unit after the number makes it an amount, so the half hour is not taken there.
    if (auto hour = hour_number_at(w, i + 1, &u); hour && !is_unit_word(at(i + 1 + u))) {
      p.hour = *hour;
      p.offset = 30;
      p.used = 1 + u;
      apply_suffix(w, p, i);
      return p;
    }
  }
  // "six o'clock", "6 o'clock".
  {
    std::size_t u = 0, oc = 0;
    if (auto hour = hour_number_at(w, i, &u); hour && is_oclock(w, i + u, &oc)) {
      p.hour = *hour;
      p.used = u + oc;
      apply_suffix(w, p, i);
      return p;
    }
  }
  if (auto d = digit_clock(w, i, prefixed)) return d;
  // After "at": "five", "seven thirty", "eight forty five".
  if (prefixed && !all_ascii_digits(at(i))) {
    std::size_t u = 0;
    if (auto hour = hour_number_at(w, i, &u)) {
      p.hour = *hour;
      p.used = u;
      std::size_t mu = 0;
      // "seven o five" is 7:05. The two defaults, 0 and 10, make a missing or unknown ones word
      // fail the test.
      if (at(i + u) == "o" && ones_word(at(i + u + 1)).value_or(0) >= 1 && ones_word(at(i + u + 1)).value_or(10) <= 9 &&
          !is_unit_word(at(i + u + 2))) {
        p.offset = static_cast<int>(*ones_word(at(i + u + 1)));
        p.used += 2;
      } else if (auto m = number_words_at(w, i + u, &mu);
                 m && *m >= 10 && *m <= 59 && !all_ascii_digits(at(i + u)) && !is_unit_word(at(i + u + mu))) {
        p.offset = static_cast<int>(*m);
        p.used += mu;
      } else if (is_unit_word(at(i + u))) {
        return std::nullopt;
      }
      apply_suffix(w, p, i);
      return p;
    }
  }
  return std::nullopt;
}

ClockTime resolve_clock(const ClockPhrase& p, bool evening, bool morning, bool tonight) {
  std::uint32_t h = p.hour;
  if (!p.fixed) {
    if (h == 12 && tonight) h = 0;
    else if (h >= 1 && h <= 11 && evening) h += 12;
    else if (h >= 1 && h <= 6 && !morning) h += 12;
  }
  int total = static_cast<int>(h) * 60 + p.offset;
  // In C++ the remainder of a negative number is negative, hence the second step. "quarter to
  // midnight" is 0 * 60 - 15 = -15, which becomes 1425, or 23:45.
  total = ((total % 1440) + 1440) % 1440;
  return ClockTime{static_cast<std::uint32_t>(total / 60), static_cast<std::uint32_t>(total % 60)};
}

namespace {
bool evening_word(std::string_view w) {
  return word_in_list(w, {"tonight", "tonite", "2nite", "2night", "evening", "afternoon", "night"});
}
bool tonight_word(std::string_view w) { return word_in_list(w, {"tonight", "tonite", "2nite", "2night"}); }
}  // namespace

// Returns at the first phrase that reads as a time, or at the first fault, with its byte range. If
// neither pass finds one, time is empty and fault is empty too.
ClockFind find_clock_time(std::string_view text) {
  ClockFind out;
  std::string lower(text);
  // Lowering only A to Z keeps the byte length, so positions in lower are also positions in text.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  Words w;
  for (auto t : split_white(lower)) {
    t = strip_trailing(t, ",.!:?;");
    if (!t.empty()) w.push_back(t);
  }
  // A number after "for" ("a table for 8") is a time only when no other time is said.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < w.size(); ++i) {
      std::optional<ClockPhrase> p;
      std::size_t first = i, last = i;
      if (word_in_list(w[i], {"at", "@", "for"}) && i + 1 < w.size()) {
        p = clock_phrase_at(w, i + 1, true);
        // In the first pass a bare number after "for" is passed over, so "a table for 8 at 7:30"
        // gives the 7:30.
        if (p && pass == 0 && w[i] == "for" && p->bare) p.reset();
        if (p) last = i + p->used;
      }
      if (!p) {
        p = clock_phrase_at(w, i, false);
        if (p) last = i + p->used - 1;
      }
      if (!p) continue;
      out.begin = static_cast<std::size_t>(w[first].data() - lower.data());
      out.end = static_cast<std::size_t>(w[last].data() + w[last].size() - lower.data());
      if (!p->fault.empty()) {
        out.fault = p->fault;
        return out;
      }
      std::string_view context = lower;
      // What follows " to " is often the task, and its words should not sway the hour: in "at 8 to
      // watch the evening news" this search sees only what stands before "to".
      if (auto to = context.find(" to "); to != std::string_view::npos) context = context.substr(0, to);
      bool evening = has_any_phrase(context, {"tonight", "this evening", "in the evening", "this afternoon",
                                              "in the afternoon"});
      bool morning = has_phrase(context, "morning") || has_phrase(context, "wake");
      bool tonight = has_phrase(context, "tonight");
      // Up to three words before the phrase and four after it are searched too. In "remind me to
      // call mum at 8 tonight" the context ends at "remind me", but "tonight" is right after the
      // hour and makes it 20:00.
      std::size_t from = first >= 3 ? first - 3 : 0, to = std::min(w.size(), last + 5);
      for (std::size_t k = from; k < to; ++k) {
        if (k >= first && k <= last) continue;
        if (evening_word(w[k])) evening = true;
        if (tonight_word(w[k])) tonight = true;
        if (w[k] == "morning") morning = true;
      }
      out.time = resolve_clock(*p, evening, morning, tonight);
      // An hour of 7 to 11 with no hint stays in the morning. The flag tells the caller that this
      // half of the day was assumed, not said.
      out.open_morning = !p->fixed && !evening && !morning && p->hour >= 7 && p->hour <= 11;
      return out;
    }
  }
  return out;
}

std::optional<ClockTime> read_clock_time(std::string_view text) { return find_clock_time(text).time; }

// Hours 0 and 12 both show as 12: 0:05 is "12:05 am" and 12:05 is "12:05 pm".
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
