/*
 * Builds the spoken morning paragraph, along with the small number-to-text helpers it uses.
 * Sentences are collected in speaking order (greeting, the meetings line if given, to-dos,
 * yesterday's figures) and joined with single blanks at the end. Building the text also writes
 * today's date into the persistent block, so asking for the text already counts as giving the
 * briefing.
 */
#include "src/chat/briefing.h"

#include <ctime>
#include <vector>

#include "src/chat/dates.h"
#include "src/chat/text.h"

namespace zeppik::chat {

std::string counted(std::uint64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string duration_words(std::uint32_t minutes) {
  if (minutes < 60) return std::to_string(minutes) + "m";
  std::uint32_t mm = minutes % 60;
  // The minutes are padded to two digits: 65 gives "1h 05m" and 120 gives "2h 00m".
  return std::to_string(minutes / 60) + "h " + (mm < 10 ? "0" : "") + std::to_string(mm) + "m";
}

std::string group_thousands(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 12345 that is at
    // i = 2, with three left. The i > 0 test keeps 123 from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

namespace {

std::vector<std::string> first_of(const std::vector<std::string>& items, std::size_t n) {
  return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(n, items.size()))};
}

constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

std::string morning_briefing_text(ChatContext& cx, std::optional<std::string> meetings_line) {
  LocalNow now = local_now(cx.clock);
  std::string today = date_text(now.date);
  cx.block.last_briefing = today;
  std::vector<std::string> lines;

  std::uint32_t hour = now.time.seconds / 3600;
  std::string greeting = hour >= 5 && hour < 12 ? "Good morning" : hour >= 12 && hour < 18 ? "Good afternoon" : "Good evening";
  std::string name = cx.block.name && !cx.block.name->empty() ? ", " + *cx.block.name : "";
  // Adding 11 modulo 12 turns month 1 to 12 into index 0 to 11: January gives 0, December 23 % 12
  // = 11.
  std::string date = std::string(kWeekdays[weekday_of(now.date)]) + ", " + kMonths[(now.date.month + 11) % 12] + " " +
                     std::to_string(now.date.day);
  // A user already greeted today hears no second greeting while cx.now is below 120.
  if (cx.block.last_greeted == today && cx.now < 120.0f) lines.push_back("Here's your " + date + ".");
  else lines.push_back(greeting + name + "! Here's your " + date + ".");
  if (meetings_line) lines.push_back(std::move(*meetings_line));

  std::vector<std::string> due_today, overdue;
  std::size_t open = 0, other = 0;
  for (const Todo& t : cx.block.todos) {
    if (t.done) continue;
    ++open;
    // Dates alone decide, so a to-do whose hour has passed today still counts as due today;
    // undated and later ones fall into `other`.
    if (t.date && *t.date == now.date) due_today.push_back(t.time ? t.title + " at " + clock_text(*t.time) : t.title);
    else if (t.date && date_before(*t.date, now.date)) overdue.push_back(t.title);
    else ++other;
  }
  if (open == 0) {
    lines.push_back("Your to-do list is clear.");
  } else {
    if (!due_today.empty()) {
      std::string line = "Due today: " + join_with_and(first_of(due_today, 3));
      if (due_today.size() >= 4) line += " and " + std::to_string(due_today.size() - 3) + " more";
      lines.push_back(line + ".");
    }
    if (!overdue.empty()) lines.push_back(std::to_string(overdue.size()) + " overdue: " + join_with_and(first_of(overdue, 3)) + ".");
    // With nothing due or overdue, `open` equals `other`, so the two branches keep the same count
    // from being said twice.
    if (due_today.empty() && overdue.empty()) lines.push_back("Nothing due today; " + counted(open, "thing", "things") + " on your list.");
    else if (other > 0) lines.push_back("Plus " + counted(other, "more thing", "more things") + " on your list.");
  }

  std::string yesterday = date_text(add_days(now.date, -1));
  for (const DayStats& d : cx.block.days) {
    // Days are matched by their text form, and the first match ends the search. Figures of zero
    // are left out; if nothing remains, yesterday is not mentioned.
    if (d.date != yesterday) continue;
    std::vector<std::string> parts;
    if (d.minutes > 0) parts.push_back(duration_words(d.minutes) + " at the computer");
    if (d.todos_done > 0) parts.push_back(counted(d.todos_done, "to-do", "to-dos") + " done");
    if (d.water > 0) parts.push_back(std::to_string(d.water) + " of 8 glasses of water");
    if (d.steps > 0) parts.push_back(group_thousands(d.steps) + " steps for me");
    if (!parts.empty()) lines.push_back("Yesterday: " + join_with_and(parts) + ".");
    break;
  }

  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
  return out;
}

void morning_briefing(ChatContext& cx) {
  cx.host.say_line(morning_briefing_text(cx));
  cx.host.play_effect("Glass", 0.4f);
  // The assignment replaces follow-ups that were queued before.
  cx.rem().follow_up_activities = {FollowUp{3, 0}};
}

}  // namespace zeppik::chat
