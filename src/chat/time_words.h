#pragma once
// Amounts of time and clock times read from chat words, and the wording of an amount.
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
AmountReading read_amount_at(const Words& words, std::size_t i);
// The first amount of time in the words, with directly following amounts added.
std::optional<float> duration_in_words(const Words& words);
// "1 hour 30 minutes", "20 minutes", "a moment".
std::string duration_words(float seconds);
std::optional<ClockTime> read_clock_time(std::string_view text);
// "5:00 pm" on the 12-hour clock.
std::string clock_words(ClockTime t);

}  // namespace zeppik::chat
