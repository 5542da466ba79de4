#pragma once
// The chat's time grammar, with dates.h: amounts of time ("in a couple of hours", "two and a half hours") and clock
// times ("twenty past seven", "half eight", "6 o'clock", "7.30pm") read from chat words wherever they stand, and
// the wording of an amount and of a clock time. Reminders, timers, to-dos and answers all read times here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/chat/text.h"

namespace zeppik::chat {

struct AmountReading {
  bool found = false;
  float seconds = 0;
  float unit = 0;
  std::size_t used = 0;
};

struct ClockTime {
  std::uint32_t hour = 0;
  std::uint32_t minute = 0;
  friend bool operator==(const ClockTime&, const ClockTime&) = default;
};

std::optional<float> unit_seconds(std::string_view word);
// A number said in words or digits at i: "5", "1.5", "twelve", "twenty five", "twenty-five"; used is how many words.
std::optional<unsigned> number_words_at(const Words& words, std::size_t i, std::size_t* used = nullptr);
// "5 minutes", "twenty-five mins", "a couple of hours", "a few minutes", "two and a half hours", "half a minute",
// "a quarter of an hour", "three quarters of an hour", "20m".
AmountReading read_amount_at(const Words& words, std::size_t i);
// The first amount of time in the words, with directly following amounts added ("an hour and a half").
std::optional<float> duration_in_words(const Words& words);
// The same with where it stands: the first word of the amount and the word after its end.
struct DurationFind {
  float seconds = 0;
  std::size_t first = 0, end = 0;
};
std::optional<DurationFind> find_duration(const Words& words);
// The amount said as less than nothing ("in -5 minutes", "5 minutes ago"): no moment ahead can be made of it.
bool amount_in_the_past(std::string_view text);
// "1 hour 30 minutes", "20 minutes", "a moment".
std::string duration_words(float seconds);
// A clock time said in words or digits, starting at word i of lower-case words without trailing punctuation:
// "7:30", "7.30pm", "5 pm", "6 o'clock", "twenty past seven", "quarter to nine", "half eight", "noon". A bare hour
// ("5", "five", "seven thirty") counts only after "at", "@" or "for" (prefixed). The hour is the one named; an
// hour of 1 to 12 without am or pm is still open to the half of the day (see resolve_clock).
struct ClockPhrase {
  std::uint32_t hour = 0;    // 0 to 23 when fixed, else 1 to 12
  int offset = 0;            // minutes from the named hour ("ten to five": -10, "twenty past": 20)
  bool fixed = false;        // am/pm, noon, midnight, a 24-hour hour or a leading 0
  bool bare = false;         // a number alone ("at 5"), which only its "at" or "for" makes a time
  std::size_t used = 0;      // words used from i
  std::string fault;         // the clock text as said when no clock shows it ("25:00", "13pm"); the rest unset
};
std::optional<ClockPhrase> clock_phrase_at(const Words& words, std::size_t i, bool prefixed);
// The time the phrase names with the half of the day chosen: an open hour 12 said with "tonight" is midnight, an
// open hour of 1 to 11 with an evening hint is in the evening, one of 1 to 6 without a morning hint is in the
// afternoon, any other stands.
ClockTime resolve_clock(const ClockPhrase& p, bool evening, bool morning, bool tonight);

// The first clock time in a text, wherever it stands, with its words (the "at" before it included).
struct ClockFind {
  std::optional<ClockTime> time;
  std::string fault;                // "25:00" when the text names a clock time no clock shows
  bool open_morning = false;        // an hour of 7 to 11 said without am, pm or a part of the day
  std::size_t begin = 0, end = 0;   // byte range of its words in the text
};
ClockFind find_clock_time(std::string_view text);
std::optional<ClockTime> read_clock_time(std::string_view text);
// "5:00 pm" on the 12-hour clock.
std::string clock_words(ClockTime t);

}  // namespace zeppik::chat
