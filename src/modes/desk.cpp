/*
 * Schedules the lines typed on the desk's screen, chooses where the desk window goes and words the
 * glance cards. Each line stores its own start time on the run clock, so lines queue behind one
 * another without a timer. A card is chosen by a counter: odd values try urgent news first, then
 * the value modulo 7 picks a subject, and a subject with nothing to say passes the turn to the
 * next value. Cards are built from DeskFacts alone, and no state is kept here.
 */
#include "src/modes/desk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mathx.h"

namespace zeppik::modes {

// Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte character
// counts once. Typing times and the cutting of lines both rely on this count.
std::size_t text_chars(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

float next_line_start(const DeskRecord& desk, float now) {
  if (desk.lines.empty()) return now;
  const DeskLine& last = desk.lines.back();
  // A 38-character line begun at 10 is typed by 11, so the next starts at 11.2, or at now if that
  // is later.
  return std::max(now, last.start + static_cast<float>(text_chars(last.text)) / kTypingRate + 0.2f);
}

void type_desk_line(DeskRecord& desk, std::string text, DeskStyle style, float now) {
  // Must be taken before the push, as it reads the last line. This keeps start times in ascending
  // order.
  const float start = next_line_start(desk, now);
  desk.lines.push_back(DeskLine{std::move(text), start, style});
  while (desk.lines.size() > kDeskLinesKept) desk.lines.pop_front();
}

std::string_view desk_greeting(std::optional<int> hour) {
  const int h = hour.value_or(12);
  if (h >= 5 && h <= 11) return "Good morning! Coffee's on.";
  if (h >= 12 && h <= 17) return "Afternoon shift. Let's get some work done.";
  return "Working late, huh? Me too.";
}

ScenePoint desk_place(const std::optional<ScenePoint>& saved, const std::vector<ScreenRect>& displays,
                      const ScreenRect& current) {
  if (saved && std::isfinite(saved->x) && std::isfinite(saved->y)) {
    // The centre decides, so a desk partly off a display keeps its place. Right and bottom edges
    // are exclusive, so a centre on the border of two adjoining displays belongs to one.
    const float cx = saved->x + kDeskWidth / 2, cy = saved->y + kDeskHeight / 2;
    for (const ScreenRect& d : displays)
      if (d.left <= cx && cx < d.right && d.top <= cy && cy < d.bottom) return *saved;
  }
  // On a display narrower or lower than the desk the left and top edges win.
  const float x = clamp_safe(current.right - kDeskWidth - 30, current.left, current.right - kDeskWidth);
  // On a display from 0 to 1920 across with a usable height of 0 to 1040, the desk lands at (1450,
  // 734).
  const float y = clamp_safe(current.usable_bottom - kDeskHeight - 6, current.usable_top,
                             current.usable_bottom - kDeskHeight);
  return ScenePoint{x, y};
}

DeskRecord new_desk(ScenePoint place, std::string_view greeting, float now) {
  DeskRecord d;
  d.x = place.x;
  d.y = place.y;
  d.lines.push_back(DeskLine{std::string(kDeskBootLine), now, DeskStyle::status});
  // The boot line's 25 characters take about 0.66 s, so it is finished when the greeting begins.
  d.lines.push_back(DeskLine{std::string(greeting), now + 0.8f, DeskStyle::character});
  d.card_counter = 0;
  d.next_card = now + 4;
  d.next_glance = now + 8;
  // Far enough in the past that sip_progress reports no sip at the start.
  d.glance_start = -100;
  return d;
}

namespace {

const char* const kWeekdays[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

int hour12(int h) { return h % 12 == 0 ? 12 : h % 12; }

std::string with_more(std::string head, std::size_t count) {
  if (count > 1) head += " (+" + std::to_string(count - 1) + " more)";
  return head;
}

// std::tm counts years from 1900 and months from 0, hence the offsets.
bool same_day(const CalendarDate& d, const std::tm& t) {
  return d.year == t.tm_year + 1900 && d.month == t.tm_mon + 1 && d.day == t.tm_mday;
}
bool before_day(const CalendarDate& d, const std::tm& t) {
  // Packs the day as YYYYMMDD, so 9 March 2024 is 20240309 and plain integer order is date order.
  const int a = d.year * 10000 + d.month * 100 + d.day;
  const int b = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  return a < b;
}

// Without a time, a to-do due today is not overdue until tomorrow. With one, the comparison is
// strict: a 09:00 to-do becomes overdue at 09:00:01.
bool overdue(const Todo& t, const std::tm& now) {
  if (t.done || !t.date) return false;
  if (before_day(*t.date, now)) return true;
  const uint32_t secs = static_cast<uint32_t>(now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec);
  return same_day(*t.date, now) && t.time && t.time->seconds < secs;
}

std::optional<std::string> urgent_card(const DeskFacts& f) {
  for (const DeskEvent& e : f.events) {
    // Takes the first event in list order that is running or starts in under 15 minutes, and it
    // goes before any overdue to-do.
    if (e.start - f.now < 900 && f.now < e.end) {
      // Rounded to the nearest minute, so with less than 30 seconds to go the card already says
      // "In a meeting".
      const float m = std::round((e.start - f.now) / 60);
      if (m <= 0) return "In a meeting: " + e.title;
      return "Meeting in " + std::to_string(sat_cast<long>(m)) + " min: " + e.title;
    }
  }
  if (!f.todos) return std::nullopt;
  const Todo* first = nullptr;
  std::size_t n = 0;
  for (const Todo& t : *f.todos)
    if (overdue(t, f.local)) {
      if (!first) first = &t;
      ++n;
    }
  if (first) return with_more("Overdue: " + first->title, n);
  return std::nullopt;
}

// Rounds up, so 61 seconds reads as 2 minutes.
std::string minutes_up(float seconds) { return std::to_string(sat_cast<long>(std::ceil(seconds / 60))); }

std::optional<std::string> kind_card(const DeskFacts& f, uint64_t kind) {
  switch (kind) {
    case 0: {
      const std::tm& t = f.local;
      // The doubled remainder keeps the name lookups inside their arrays even for negative fields:
      // -1 becomes 6 for a weekday.
      return "It's " + std::to_string(hour12(t.tm_hour)) + ":" + two(t.tm_min) + (t.tm_hour < 12 ? " AM" : " PM") +
             ", " + kWeekdays[((t.tm_wday % 7) + 7) % 7] + " " + kMonths[((t.tm_mon % 12) + 12) % 12] + " " +
             std::to_string(t.tm_mday) + ".";
    }
    case 1: {
      // Looks for the earliest start still ahead, because the list need not be sorted.
      const DeskEvent* next = nullptr;
      for (const DeskEvent& e : f.events)
        if (e.start > f.now && (!next || e.start < next->start)) next = &e;
      if (!next) return std::nullopt;
      // Event times are on the run clock, so the wall time is now plus the difference: at 13:50,
      // an event 600 s ahead shows "2:00 PM". mktime may alter its argument, hence the copy.
      std::tm local = f.local;
      std::time_t base = std::mktime(&local);
      if (base == static_cast<std::time_t>(-1)) return std::nullopt;
      const std::time_t at = base + sat_cast<std::time_t>(std::round(next->start - f.now));
      std::tm start{};
      if (!localtime_r(&at, &start)) return std::nullopt;
      return "Next meeting: " + next->title + " at " + am_pm_time(start);
    }
    case 2: {
      if (!f.todos) return std::string("To-do list: all clear!");
      const Todo* today = nullptr;
      const Todo* open = nullptr;
      std::size_t n_today = 0, n_open = 0;
      for (const Todo& t : *f.todos) {
        if (t.done) continue;
        // Both picks are the first in list order. The open count includes those due today, but
        // that card appears only when none is due today.
        if (!open) open = &t;
        ++n_open;
        if (t.date && same_day(*t.date, f.local)) {
          if (!today) today = &t;
          ++n_today;
        }
      }
      if (today) return with_more("Due today: " + today->title, n_today);
      if (open) return with_more("To-do: " + open->title, n_open);
      return std::string("To-do list: all clear!");
    }
    case 3: {
      if (f.focus_end) {
        // Never shows less than one minute, even once the end has passed. A focus session hides
        // the timers below.
        const long n = std::max(sat_cast<long>(std::ceil((*f.focus_end - f.now) / 60)), 1L);
        return "Focusing: " + std::to_string(n) + " min left";
      }
      const DeskTimer* next = nullptr;
      for (const DeskTimer& t : f.timers)
        if (t.end > f.now && (!next || t.end < next->end)) next = &t;
      if (!next) return std::nullopt;
      if (next->work) return "Work timer: break in " + minutes_up(next->end - f.now) + " min";
      return "Reminder in " + minutes_up(next->end - f.now) + " min: " + next->text;
    }
    case 4:
      if (!f.front_app || f.front_app->empty()) return std::nullopt;
      return "You're in " + *f.front_app + ".";
    case 5:
      if (!f.battery) return std::nullopt;
      return "Battery " + std::to_string(f.battery->percent) + "%" + (f.battery->on_mains ? ", charging" : "");
    case 6: {
      // 3905 seconds is 65 whole minutes and shows as "1h 05m"; under a minute there is no card.
      const long minutes = sat_cast<long>(std::floor(f.computer_seconds_today / 60));
      if (minutes <= 0) return std::nullopt;
      return "At the computer today: " + std::to_string(minutes / 60) + "h " + two(static_cast<int>(minutes % 60)) +
             "m";
    }
  }
  return std::nullopt;
}

}  // namespace

std::string am_pm_time(const std::tm& t) {
  return std::to_string(hour12(t.tm_hour)) + ":" + two(t.tm_min) + (t.tm_hour < 12 ? " AM" : " PM");
}

std::string desk_clock(const std::tm& local) { return two(local.tm_hour) + ":" + two(local.tm_min); }

std::optional<std::string> desk_card(const DeskFacts& facts, uint64_t k) {
  // With no urgent news, an odd k falls through to its ordinary subject.
  if (k % 2 == 1)
    if (auto urgent = urgent_card(facts)) return urgent;
  return kind_card(facts, k % 7);
}

std::optional<std::string> desk_card_from(const DeskFacts& facts, uint64_t c) {
  // No card text is empty, so an empty previous skips nothing.
  return desk_card_after(facts, c, {});
}

std::optional<std::string> desk_card_after(const DeskFacts& facts, uint64_t c, std::string_view previous) {
  // Fourteen steps meet each of the seven subjects twice, once with an even and once with an odd
  // counter, because 7 is odd. The urgent cards therefore get their turn whatever c is.
  for (uint64_t a = 0; a < 14; ++a)
    if (auto text = desk_card(facts, c + a); text && *text != previous) return text;
  return std::nullopt;
}

}  // namespace zeppik::modes
