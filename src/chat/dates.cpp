/*
 * Turns the day, time and repeat words of a typed to-do into a date record, and turns such a
 * record back into short phrases. The small word readers (month, weekday, ordinal, count, clock)
 * each judge one word; parse_due_date walks the message with them, marks the words it understood,
 * and makes the title from the rest. Calendar arithmetic goes through day numbers in base.
 * Completing a repeating to-do and rolling a missed one forward share one stepping loop. Nothing
 * is kept between calls: the parser and the describing functions take today or the current time as
 * an argument, so one LocalNow should serve a whole pass.
 */
#include "src/chat/dates.h"

#include <vector>

#include "src/base/dates.h"
#include "src/chat/text.h"
#include "src/chat/time_words.h"

namespace zeppik::chat {

namespace {
// The weekday tables start at Sunday because weekday_of indexes them directly; the weekend tests
// further down rely on the same numbering, 0 for Sunday and 6 for Saturday.
constexpr std::string_view kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Lower case, for matching typed words that were folded first; the capitalised tables are for
// replies.
constexpr std::string_view kMonthNames[] = {"january", "february", "march",     "april",   "may",      "june",
                                            "july",    "august",   "september", "october", "november", "december"};
constexpr std::string_view kLongMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kWeekdayNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                              "thursday", "friday", "saturday"};
}  // namespace

namespace {
base::CivilDay civil(const CalendarDate& d) { return base::CivilDay{d.year, d.month, d.day}; }
CalendarDate calendar(const base::CivilDay& d) {
  return CalendarDate{d.year, static_cast<std::uint8_t>(d.month), static_cast<std::uint8_t>(d.day)};
}
}  // namespace

std::int64_t days_from_date(const CalendarDate& d) { return base::days_from_civil(civil(d)); }
CalendarDate date_from_days(std::int64_t z) { return calendar(base::civil_from_days(z)); }
CalendarDate add_days(const CalendarDate& d, std::int64_t n) { return calendar(base::add_days(civil(d), n)); }
int weekday_of(const CalendarDate& d) { return static_cast<int>(base::weekday_of(civil(d))); }
// Comparing day numbers makes month and year ends need no special case.
bool date_before(const CalendarDate& a, const CalendarDate& b) { return days_from_date(a) < days_from_date(b); }

LocalNow local_at(const WallClock& clock, std::int64_t unix_seconds) {
  std::tm t = clock.local(unix_seconds);
  LocalNow n;
  n.date = CalendarDate{t.tm_year + 1900, static_cast<std::uint8_t>(t.tm_mon + 1), static_cast<std::uint8_t>(t.tm_mday)};
  // A leap second (tm_sec 60) is held at 59, so the second of the day stays at 86399 or below.
  n.time = TimeOfDay{static_cast<std::uint32_t>(t.tm_hour * 3600 + t.tm_min * 60 + (t.tm_sec > 59 ? 59 : t.tm_sec)), 0};
  return n;
}
LocalNow local_now(const WallClock& clock) { return local_at(clock, clock.now_unix()); }

// Gives 1 to 12. A word of three or four letters needs just its first three to match, which lets
// "sept" through as 9; a longer word must be the full name. The parser accepts the result only
// with a day number beside it.
std::optional<unsigned> month_name_word(std::string_view t) {
  if (t.size() < 3) return std::nullopt;
  for (unsigned m = 0; m < 12; ++m) {
    if (t.substr(0, 3) != kMonthNames[m].substr(0, 3)) continue;
    if (t.size() == 3 || t.size() == 4 || t == kMonthNames[m]) return m + 1;
  }
  return std::nullopt;
}

// Gives 0 for Sunday to 6 for Saturday, from full names. A plural ("mondays") gives the same
// number as the singular, so a caller that treats plurals as a weekly repeat has to compare
// lengths.
std::optional<int> weekday_name_word(std::string_view t) {
  for (int d = 0; d < 7; ++d) {
    if (t == kWeekdayNames[d]) return d;
    if (t.size() == kWeekdayNames[d].size() + 1 && starts_with(t, kWeekdayNames[d]) && t.back() == 's') return d;
  }
  return std::nullopt;
}

// Takes "14" as well as "14th", within 1 to 31. The ending is not matched to the number, and other
// trailing letters refuse the word, so "5pm" is no day.
std::optional<unsigned> day_of_month_word(std::string_view t) {
  std::size_t end = t.size();
  while (end > 0 && ((t[end - 1] >= 'a' && t[end - 1] <= 'z') || (t[end - 1] >= 'A' && t[end - 1] <= 'Z'))) --end;
  std::string_view num = t.substr(0, end), suffix = t.substr(end);
  if (!suffix.empty() && !word_in_list(suffix, {"st", "nd", "rd", "th"})) return std::nullopt;
  auto v = parse_unsigned(num);
  if (!v || *v < 1 || *v > 31) return std::nullopt;
  return *v;
}

// Unlike day_of_month_word this needs the ending and sets no limit of 31: "32nd" comes back as 32,
// so that the parser can answer that no such day exists.
std::optional<unsigned> ordinal_word(std::string_view t) {
  if (t.size() < 3) return std::nullopt;
  std::string_view num = t.substr(0, t.size() - 2), suffix = t.substr(t.size() - 2);
  if (!word_in_list(suffix, {"st", "nd", "rd", "th"}) || !all_ascii_digits(num) || num.size() > 4) return std::nullopt;
  auto v = parse_unsigned(num);
  if (!v || *v == 0) return std::nullopt;
  return *v;
}

namespace {
std::string ordinal_text(unsigned n) {
  std::string_view suffix = "th";
  // 11, 12 and 13 keep "th" in any hundred: 21 gives "21st", but 111 gives "111th".
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) suffix = "st";
    else if (n % 10 == 2) suffix = "nd";
    else if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + std::string(suffix);
}
}  // namespace

std::string no_such_day_line(unsigned month, unsigned day) {
  // A day above 31 is wrong for any month, so the month is not named. Month 0 is how a caller says
  // that no month was given.
  if (day > 31 || month < 1 || month > 12) return "No month has a " + ordinal_text(day) + ".";
  std::string name(kLongMonthNames[month - 1]);
  return name + " has no " + ordinal_text(day) + ".";
}

// The count in "in 3 days". Digits must lie within 1 to 365.
std::optional<unsigned> count_word(std::string_view t) {
  if (word_in_list(t, {"a", "an", "one"})) return 1u;
  if (t == "two") return 2u;
  if (t == "three") return 3u;
  if (t == "four") return 4u;
  if (t == "five") return 5u;
  if (t == "six") return 6u;
  if (t == "seven") return 7u;
  if (t == "ten") return 10u;
  std::string_view body = t;
  bool neg = false;
  // The sign is taken off before the digits are parsed: "+3" gives 3, while "-3" is remembered as
  // negative and refused.
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) { neg = body[0] == '-'; body.remove_prefix(1); }
  auto v = parse_unsigned(body);
  if (!v || neg || *v < 1 || *v > 365) return std::nullopt;
  return *v;
}

// Gives seconds after midnight. Without a suffix the hour is on the 24-hour clock; with one, 7:05
// pm becomes 19 * 3600 + 5 * 60 = 68700.
std::optional<std::uint32_t> clock_time_from_parts(std::uint32_t hour, std::uint32_t minute, std::string_view suffix) {
  if (suffix.empty()) {
    if (hour < 24 && minute < 60) return hour * 3600 + minute * 60;
    return std::nullopt;
  }
  if (word_in_list(suffix, {"pm", "p.m", "p.m."})) {
    // 12 pm is noon and stays 12; 13 pm and 0 pm are refused.
    if (hour >= 1 && hour <= 11) hour += 12;
    else if (hour != 12) return std::nullopt;
  } else if (word_in_list(suffix, {"am", "a.m", "a.m."})) {
    // 12 am is the start of the day, so 12:30 am gives 1800.
    if (hour == 12) hour = 0;
    else if (hour > 12) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (hour < 24 && minute < 60) return hour * 3600 + minute * 60;
  return std::nullopt;
}

// Splits one word into its number and its suffix at the first letter: "5:30pm" becomes 5, 30 and
// "pm", which gives 63000.
std::optional<std::uint32_t> parse_clock_word(std::string_view t) {
  std::size_t cut = t.size();
  for (std::size_t i = 0; i < t.size();) {
    std::size_t here = i;
    // Stepping by code point puts the cut at the start of a letter outside ASCII, not in the
    // middle of its bytes.
    char32_t c = base::next_code_point(t, i);
    bool letter = c < 0x80 ? ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) : (is_letter_or_digit(c) && !(c >= '0' && c <= '9'));
    if (letter) { cut = here; break; }
  }
  std::string_view num = t.substr(0, cut), suffix = t.substr(cut);
  if (auto colon = num.find(':'); colon != std::string_view::npos) {
    std::string_view h = num.substr(0, colon), m = num.substr(colon + 1);
    if (!all_ascii_digits(h) || !all_ascii_digits(m)) return std::nullopt;
    auto hv = parse_unsigned(h), mv = parse_unsigned(m);
    if (!hv || !mv) return std::nullopt;
    return clock_time_from_parts(*hv, *mv, suffix);
  }
  // A bare number is too vague to be a time here; without a colon it needs am or pm.
  if (suffix.empty() || !all_ascii_digits(num)) return std::nullopt;
  auto hv = parse_unsigned(num);
  if (!hv) return std::nullopt;
  return clock_time_from_parts(*hv, 0, suffix);
}

namespace {
// Picks the year for a month and day: today still counts as ahead, an earlier day moves to next
// year. On 10 June, "june 10" is today and "march 5" is next March.
std::optional<CalendarDate> month_day_date(unsigned month, unsigned day, const CalendarDate& today) {
  if (!is_valid_date(today.year, month, day)) return std::nullopt;
  CalendarDate d{today.year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
  if (date_before(d, today)) {
    // February 29 can exist this year and be missing from the next, so the later year is checked
    // again.
    if (!is_valid_date(today.year + 1, month, day)) return std::nullopt;
    d.year = today.year + 1;
  }
  return d;
}
}  // namespace

namespace {
bool tomorrow_word(std::string_view t) {
  return word_in_list(t, {"tmr", "tmrw", "tmrow", "tomorrow", "tomorow", "tommorow", "tommorrow", "2moro", "2morrow",
                          "2mrw", "tomoz"});
}
bool tonight_word(std::string_view t) { return word_in_list(t, {"tonight", "tonite", "2nite", "2night"}); }
// The fixed hours of the parts of the day: morning 9:00, afternoon 15:00, evening 19:00, night 20:00.
std::optional<std::uint32_t> part_of_day_seconds(std::string_view t) {
  if (t == "morning") return 9 * 3600;
  if (t == "afternoon") return 15 * 3600;
  if (t == "evening") return 19 * 3600;
  if (t == "night") return 20 * 3600;
  return std::nullopt;
}
}  // namespace

// Example: "Send report on march 5", read in February, takes "march 5" as the date, then "on" with
// it, and leaves the title "Send report". If several phrases name a day, the last one read wins;
// of several faults, the first is kept.
DueParse parse_due_date(std::string_view text, const LocalNow& now) {
  const CalendarDate& today = now.date;
  std::vector<std::string_view> words = split_white(text);
  std::vector<std::string> tok;
  tok.reserve(words.size());
  for (auto w : words) {
    // The folded copies in tok are for matching and share their indexes with words, which still
    // point into the original text for the title and the offsets.
    std::string t = to_lower(w);
    std::string_view tv = trim(t);
    tv = strip_trailing(tv, ".");
    tok.emplace_back(tv);
  }
  std::size_t n = words.size();
  std::vector<bool> taken(n, false);
  Words tv_words;
  for (auto& t : tok) tv_words.push_back(t);
  // Collected over the whole message before any clock time is read, so a part of the day said
  // after the hour still decides between am and pm.
  bool pm_context = false, am_context = false, tonight_context = false;
  for (auto& t : tok) {
    if (t == "afternoon" || tonight_word(t) || t == "evening" || t == "night") pm_context = true;
    if (tonight_word(t)) tonight_context = true;
    if (t == "morning") am_context = true;
  }

  std::optional<CalendarDate> date;
  // True while a phrase has named a particular day. Such a day is kept as said, whereas a day
  // worked out from a repeat or a time may be moved forward at the end.
  bool explicit_date = false;
  std::optional<int> weekly_day;
  TodoRepeat repeat = TodoRepeat::Never;
  // soft_time is the default hour of a phrase such as "this evening"; explicit_time is a clock
  // time that was said, and it wins.
  std::optional<std::uint32_t> soft_time, explicit_time;
  bool open_morning = false;
  std::string fault;
  auto set_date = [&](std::optional<CalendarDate> d) {
    date = d;
    explicit_date = d.has_value();
  };
  auto month_day = [&](unsigned m, unsigned d) {
    auto md = month_day_date(m, d, today);
    // An impossible day clears the date and leaves a reply line in fault.
    if (!md && fault.empty()) fault = no_such_day_line(m, d);
    set_date(md);
  };
  // A day of the month alone ("on the 14th"): this month when it is still ahead, else the next month that has it.
  auto day_alone = [&](unsigned d) {
    if (d > 31) {
      if (fault.empty()) fault = no_such_day_line(0, d);
      return;
    }
    CalendarDate c = today;
    // Thirteen months cover a full year from this one. On January 31, "the 30th" fails for January
    // as past and for February as missing, and lands on March 30.
    for (int k = 0; k < 13; ++k) {
      if (is_valid_date(c.year, c.month, d)) {
        CalendarDate cand{c.year, c.month, static_cast<std::uint8_t>(d)};
        if (!date_before(cand, today)) {
          set_date(cand);
          return;
        }
      }
      if (++c.month > 12) c.month = 1, ++c.year;
    }
  };
  auto take = [&](std::size_t i, std::size_t count) {
    for (std::size_t k = i; k < i + count && k < n; ++k) taken[k] = true;
  };
  // Past the end this gives an empty word, so the phrases below can look ahead without checking
  // bounds.
  auto tk = [&](std::size_t i) -> std::string_view { return i < n ? std::string_view(tok[i]) : std::string_view(); };
  // A word before a part of the day that makes it a time ("this evening", "tomorrow night", "monday morning").
  auto day_cue = [&](std::size_t i) {
    if (i == 0) return false;
    std::string_view b = tok[i - 1];
    return word_in_list(b, {"this", "every", "at"}) || tomorrow_word(b) || b == "today" ||
           weekday_name_word(b).has_value() || (b == "the" && i >= 2 && tok[i - 2] == "in");
  };

  std::size_t i = 0;
  while (i < n) {
    std::string_view t = tok[i];
    // The number of words a phrase used up. Zero means no phrase starts here: the word stays for
    // the title and the walk moves on by one.
    std::size_t used = 0;
    // The words that open a phrase in this group are 3 to 9 characters long, so other lengths skip
    // the comparisons.
    if (t.size() >= 3 && t.size() <= 9) {
      // Besides the day, some phrases here bring a default hour: tonight 72000 (20:00), "eod" and
      // "end of day" 61200 (17:00).
      if (tomorrow_word(t)) { set_date(add_days(today, 1)); used = 1; }
      else if (t == "today") { set_date(today); used = 1; }
      else if (tonight_word(t)) { set_date(today); soft_time = 72000; used = 1; }
      else if (t == "eod") { set_date(today); soft_time = 61200; used = 1; }
      else if (t == "end" && tk(i + 1) == "of" && tk(i + 2) == "day") { set_date(today); soft_time = 61200; used = 3; }
      else if (t == "next" && tk(i + 1) == "week") {
        int wd = weekday_of(today);
        // Next week means its Monday. From Wednesday (3) that is (8 - 3) % 7 = 5 days ahead; on a
        // Monday the sum is 0, so a whole week is added.
        int ahead = (8 - wd) % 7;
        if (ahead == 0) ahead = 7;
        set_date(add_days(today, ahead));
        used = 2;
      }
      else if (t == "daily" || t == "everyday") { repeat = TodoRepeat::Daily; used = 1; }
      else if (t == "weekdays") { repeat = TodoRepeat::Weekdays; used = 1; }
      else if (t == "weekly") { repeat = TodoRepeat::Weekly; used = 1; }
      else if (t == "monthly") { repeat = TodoRepeat::Monthly; used = 1; }
      else if (t == "every" && i + 1 < n) {
        std::string_view nx = tk(i + 1);
        // Assumes both words belong together; an unknown second word sets this back to 0 and
        // "every" is not taken as a repeat.
        used = 2;
        if (nx == "day") repeat = TodoRepeat::Daily;
        else if (nx == "week") repeat = TodoRepeat::Weekly;
        else if (nx == "month") repeat = TodoRepeat::Monthly;
        else if (nx == "weekday" || nx == "workday" || nx == "weekdays") repeat = TodoRepeat::Weekdays;
        else if (auto part = part_of_day_seconds(nx)) { repeat = TodoRepeat::Daily; soft_time = *part; }
        else if (auto wd = weekday_name_word(nx)) { repeat = TodoRepeat::Weekly; weekly_day = *wd; }
        else used = 0;
      }
      else if (auto part = part_of_day_seconds(t); part && day_cue(i)) {
        // "This evening" fixes the day as today, while "tomorrow night" must keep the day that
        // "tomorrow" already set. Without such a cue word the part of the day is left alone, as in
        // "morning paper".
        if (i > 0 && tok[i - 1] == "this") set_date(today);
        soft_time = *part;
        used = 1;
        // Neither "in" nor "the" is in the connector list used later, so both are marked here.
        if (i >= 2 && tok[i - 1] == "the" && tok[i - 2] == "in") taken[i - 1] = taken[i - 2] = true;
      }
    }
    if (used == 0) {
      if (auto wd = weekday_name_word(t)) {
        // One letter longer than the name means the plural: "mondays" repeats weekly, "monday" is
        // a single day.
        if (t.size() == kWeekdayNames[*wd].size() + 1) {
          repeat = TodoRepeat::Weekly;
          weekly_day = *wd;
        } else {
          // Adding 7 keeps the remainder from going negative: from Wednesday (3) to Monday (1) is
          // 5 days. The same weekday gives 0, today, unless "next" stands before it.
          int ahead = (*wd - weekday_of(today) + 7) % 7;
          if (ahead == 0 && i > 0 && tok[i - 1] == "next") ahead = 7;
          set_date(add_days(today, ahead));
        }
        used = 1;
      } else if (t == "in" && count_word(tk(i + 1)) &&
                 (tk(i + 2) == "day" || tk(i + 2) == "days" || tk(i + 2) == "week" || tk(i + 2) == "weeks")) {
        unsigned c = *count_word(tk(i + 1));
        // "In 2 weeks" becomes 2 * 7 = 14 days.
        unsigned unit = (tk(i + 2) == "week" || tk(i + 2) == "weeks") ? 7 : 1;
        set_date(add_days(today, static_cast<std::int64_t>(c) * unit));
        used = 3;
      } else if (t == "in" && (tk(i + 1) == "a" || tk(i + 1) == "one") &&
                 (tk(i + 2) == "fortnight" || tk(i + 2) == "fortnight's")) {
        set_date(add_days(today, 14));  // "in a fortnight": two weeks
        used = 3;
      } else if (auto m = month_name_word(t); m && i + 1 < n && day_of_month_word(tk(i + 1))) {
        month_day(*m, *day_of_month_word(tk(i + 1)));
        used = 2;
      } else if (auto m2 = month_name_word(t); m2 && tk(i + 1) == "the" && ordinal_word(tk(i + 2))) {
        month_day(*m2, *ordinal_word(tk(i + 2)));
        used = 3;
      } else if (auto d = day_of_month_word(t); d && i + 1 < n && month_name_word(tk(i + 1))) {
        month_day(*month_name_word(tk(i + 1)), *d);
        used = 2;
      } else if (auto o = ordinal_word(t); o && tk(i + 1) == "of" && month_name_word(tk(i + 2))) {
        month_day(*month_name_word(tk(i + 2)), *o);
        used = 3;
        if (i > 0 && tok[i - 1] == "the") taken[i - 1] = true;
      } else if (auto o2 = ordinal_word(t);
                 o2 && i > 0 &&
                 (tok[i - 1] == "on" || (tok[i - 1] == "the" && i >= 2 && tok[i - 2] == "on") ||
                  // "the 14th" alone is a day when nothing follows it but a time ("the 3rd episode" is no day).
                  (tok[i - 1] == "the" && (i + 1 == n || word_in_list(tk(i + 1), {"at", "by", "to", "for"}))))) {
        day_alone(*o2);
        used = 1;
        // "The" is no connector, so it is marked here; that also lets the later pass reach the
        // "on" before it.
        if (tok[i - 1] == "the") taken[i - 1] = true;
      } else if (auto slash = t.find('/'); slash != std::string_view::npos && !date && slash > 0 &&
                 slash + 1 < t.size()) {
        // The month comes first: "3/5" is March 5.
        auto mo = parse_unsigned(t.substr(0, slash));
        auto dy = parse_unsigned(t.substr(slash + 1));
        // A slash also writes fractions, so the neighbouring words must suggest a date: "due 3/5"
        // counts, "1/2 cup" after an ordinary word does not. An impossible pair is passed over
        // without a fault.
        bool context = (i > 0 && word_in_list(std::string_view(tok[i - 1]),
                                              {"due", "for", "this", "next", "every", "before", "at", "on", "by"})) ||
                       i + 1 == n || tk(i + 1) == "at" || tk(i + 1) == "by" ||
                       (i + 1 < n && parse_clock_word(tk(i + 1)).has_value());
        if (mo && dy && context && is_valid_date(today.year, *mo, *dy)) {
          set_date(month_day_date(*mo, *dy, today));
          used = 1;
        }
      }
      if (used == 0) {
        // Clock times are tried last, so that the 5 of "5 march" has already gone to the date and
        // is not read as an hour.
        bool prefixed = i > 0 && word_in_list(std::string_view(tok[i - 1]), {"at", "by", "@"});
        if (auto p = clock_phrase_at(tv_words, i, prefixed)) {
          if (p->fault.empty()) {
            ClockTime c = resolve_clock(*p, pm_context, am_context, tonight_context);
            explicit_time = c.hour * 3600 + c.minute * 60;
            // Remembers that the hour could mean morning or evening; the choice waits until the
            // walk has shown whether a day or a repeat was named.
            open_morning = !p->fixed && !pm_context && !am_context && p->hour >= 7 && p->hour <= 11;
            used = p->used;
          } else if (fault.empty()) {
            // The impossible time is not used up, so its words remain in the title while the fault
            // carries the reply.
            fault = "There's no " + p->fault + " on the clock!";
          }
        }
      }
    }
    if (used > 0) {
      take(i, used);
      i += used;
    } else {
      ++i;
    }
  }

  // Connector words before a taken word go with it.
  auto connector = [](std::string_view t) {
    return word_in_list(t, {"at", "on", "by", "due", "for", "this", "next", "every", "before"});
  };
  // Runs from the end so that a chain goes whole: in "due by friday", "by" and then "due" are
  // taken. A connector before an ordinary word, as in "turn on lights", stays in the title.
  for (std::size_t k = n; k-- > 1;) {
    if (taken[k] && !taken[k - 1] && connector(tok[k - 1])) {
      std::size_t j = k - 1;
      while (true) {
        if (taken[j] || !connector(tok[j])) break;
        taken[j] = true;
        if (j == 0) break;
        --j;
      }
    }
  }

  DueParse out;
  std::string title;
  for (std::size_t k = 0; k < n; ++k) {
    if (taken[k]) {
      // Byte ranges in the caller's text, from start to one past the end, connectors included.
      out.used.emplace_back(static_cast<std::size_t>(words[k].data() - text.data()),
                            static_cast<std::size_t>(words[k].data() - text.data()) + words[k].size());
      continue;
    }
    if (!title.empty()) title += ' ';
    title += words[k];
  }
  // With the date words gone a leading "to" may be left over: "tomorrow to call home" becomes
  // "call home".
  std::string_view tv = trim(title);
  while (starts_with(tv, "to ")) tv = trim(tv.substr(3));
  tv = trim(strip_trailing(tv, "!,.;?:-"));

  out.todo.title = std::string(tv);
  out.fault = std::move(fault);
  // An hour of 7 to 11 said without am, pm, a part of the day or a day is the next one ahead: at 9:00, "at 8" is
  // this evening's 8:00, not tomorrow morning's.
  if (explicit_time && open_morning && !explicit_date && repeat == TodoRepeat::Never && !weekly_day &&
      *explicit_time <= now.time.seconds && *explicit_time + 43200 > now.time.seconds)
    explicit_time = *explicit_time + 43200;
  std::optional<std::uint32_t> time = explicit_time ? explicit_time : soft_time;
  if (time) out.todo.time = TimeOfDay{*time, 0};
  // A day that was said stands even if its time has passed: "today at 8:00 am", read at noon,
  // stays today.
  if (explicit_date) {
    out.todo.date = date;
  } else {
    std::optional<CalendarDate> chosen;
    // A repeat or a time without a day starts from today; with neither, the to-do gets no date.
    if (weekly_day) chosen = add_days(today, (*weekly_day - weekday_of(today) + 7) % 7);
    else if (repeat != TodoRepeat::Never || time) chosen = today;
    // If today's time has already come, the first turn is the next one: a week later for a named
    // weekday, otherwise tomorrow. Without a time, today still counts.
    if (chosen && *chosen == today && time && *time <= now.time.seconds) chosen = add_days(*chosen, weekly_day ? 7 : 1);
    out.todo.date = chosen;
  }
  out.todo.repeat = repeat;
  // A weekday repeat that would start on a weekend slides to Monday, two steps at most.
  if (repeat == TodoRepeat::Weekdays && out.todo.date) {
    while (weekday_of(*out.todo.date) == 0 || weekday_of(*out.todo.date) == 6) out.todo.date = add_days(*out.todo.date, 1);
  }
  // Keeps the day of the month apart from the date, so that a repeat on the 31st can return to the
  // 31st after a shorter month. It is 0 for other repeats.
  out.todo.monthly_day = (repeat == TodoRepeat::Monthly && out.todo.date) ? out.todo.date->day : 0;
  // A repeat counts as naming a day; a time alone does not.
  out.has_day = explicit_date || repeat != TodoRepeat::Never;
  return out;
}

// Marks a one-off as done, but moves a repeating to-do to its next date and leaves it open.
// done_on is stamped in either case.
void complete_todo(Todo& todo, const CalendarDate& today) {
  todo.done_on = date_text(today);
  if (todo.repeat == TodoRepeat::Never || !todo.date) {
    todo.done = true;
    return;
  }
  // A repeat whose date is still ahead keeps that date.
  if (date_before(today, *todo.date)) {
    todo.announced = false;
    return;
  }
  CalendarDate d = *todo.date;
  // A to-do with no stored day of the month falls back on the day of its current date.
  unsigned wanted = todo.monthly_day ? todo.monthly_day : d.day;
  if (wanted > 31) wanted = 31;
  int guard = 0;
  // Steps until the date is strictly after today, so missed turns are skipped: a daily to-do due
  // Monday and done on Thursday moves to Friday. The guard bounds the loop for a date very far
  // back.
  while (!date_before(today, d) && guard++ < 100000) {
    switch (todo.repeat) {
      case TodoRepeat::Daily: d = add_days(d, 1); break;
      case TodoRepeat::Weekdays:
        d = add_days(d, 1);
        while (weekday_of(d) == 0 || weekday_of(d) == 6) d = add_days(d, 1);
        break;
      case TodoRepeat::Weekly: d = add_days(d, 7); break;
      // Asks for the wanted day at each step rather than the current one, so a short month does
      // not lower the day for the months after it.
      case TodoRepeat::Monthly: d = calendar(base::add_months(civil(d), 1, wanted)); break;
      case TodoRepeat::Never: break;
    }
  }
  todo.date = d;
  todo.announced = false;
}

// Moves on a repeating to-do that was announced and whose day went by without it being done;
// returns whether it changed.
bool roll_forward_todo(Todo& todo, const CalendarDate& today) {
  if (todo.done || todo.repeat == TodoRepeat::Never || !todo.announced || !todo.date || !date_before(*todo.date, today))
    return false;
  std::string before = todo.done_on;
  // Passing yesterday lets the loop stop on today: a daily to-do from the 8th, rolled on the 10th,
  // lands on the 10th. With today it would jump to the 11th.
  complete_todo(todo, add_days(today, -1));
  // Rolling forward is no completion, so the stamp just written by complete_todo is put back.
  todo.done_on = before;
  return true;
}

std::optional<std::string> repeat_phrase(TodoRepeat repeat, const std::optional<CalendarDate>& date) {
  switch (repeat) {
    case TodoRepeat::Daily: return std::string("every day");
    case TodoRepeat::Weekdays: return std::string("every weekday");
    case TodoRepeat::Weekly:
      if (!date) return std::string("every week");
      // The weekday is taken from the date, as the repeat itself does not store one.
      return "every " + std::string(kLongDays[weekday_of(*date)]);
    case TodoRepeat::Monthly: return std::string("every month");
    case TodoRepeat::Never: break;
  }
  return std::nullopt;
}

std::string clock_text(const TimeOfDay& t) {
  // Wraps a value of a full day or more back onto the clock.
  std::uint32_t s = t.seconds % 86400;
  return clock_words(ClockTime{s / 3600, (s % 3600) / 60});
}

std::optional<std::string> describe_todo_due(const Todo& todo, const LocalNow& now) {
  std::optional<std::string> day;
  if (todo.date) {
    // From 2 to 6 days ahead a weekday name is unambiguous; at 7 it would be today's name again,
    // so further days, and those before yesterday, are given as month and day.
    std::int64_t diff = days_from_date(*todo.date) - days_from_date(now.date);
    if (diff == -1) day = "yesterday";
    else if (diff == 0) day = "today";
    else if (diff == 1) day = "tomorrow";
    else if (diff >= 2 && diff <= 6) day = std::string(kShortDays[weekday_of(*todo.date)]);
    else day = std::string(kShortMonths[todo.date->month - 1]) + " " + std::to_string(todo.date->day);
  }
  std::optional<std::string> when;
  if (day && todo.time) when = *day + " at " + clock_text(*todo.time);
  else if (day) when = day;
  else if (todo.time) when = clock_text(*todo.time);
  if (!when) return repeat_phrase(todo.repeat, todo.date);
  // Repeating to-dos return here, before the overdue test: "every Friday, next Fri at ...".
  if (todo.repeat != TodoRepeat::Never) return *repeat_phrase(todo.repeat, todo.date) + ", next " + *when;
  bool overdue = false;
  // Something due today without a time is not overdue until the day is over; with a time, it is
  // from the moment after it.
  if (!todo.done && todo.date) {
    if (date_before(*todo.date, now.date)) overdue = true;
    else if (*todo.date == now.date && todo.time &&
             (todo.time->seconds < now.time.seconds ||
              (todo.time->seconds == now.time.seconds && todo.time->nanos < now.time.nanos)))
      overdue = true;
  }
  if (overdue) return "overdue, was due " + *when;
  return when;
}

std::string todo_label(const Todo& todo, const LocalNow& now) {
  auto due = describe_todo_due(todo, now);
  if (!due) return todo.title;
  return todo.title + " (" + *due + ")";
}

std::optional<std::string> todo_today_line(const Todo& todo, const CalendarDate& today) {
  if (!todo.date || !(*todo.date == today)) return std::nullopt;
  if (todo.time) return todo.title + " at " + clock_text(*todo.time);
  return todo.title;
}

// A strict ordering for sorting: undated to-dos first, then by date, and within a day the untimed
// before the timed. Equal ones give false both ways, as a sort requires.
bool todo_order(const Todo& a, const Todo& b) {
  if (a.date.has_value() != b.date.has_value()) return !a.date.has_value();
  if (a.date && b.date && !(*a.date == *b.date)) return date_before(*a.date, *b.date);
  if (a.time.has_value() != b.time.has_value()) return !a.time.has_value();
  if (a.time && b.time) {
    if (a.time->seconds != b.time->seconds) return a.time->seconds < b.time->seconds;
    return a.time->nanos < b.time->nanos;
  }
  return false;
}

}  // namespace zeppik::chat
