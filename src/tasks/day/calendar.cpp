/*
 * Polls the calendar and turns its answers into spoken heads-ups, a meeting-link question and a
 * meeting flag. calendar_step drives this from the tick: it starts a reading, picks the answer up
 * from the channel on a later tick, stores the events in DayState and then tests them against the
 * run clock. The text parsers produce the answer's raw events, whose times are seconds from now;
 * the two conversion functions move them to the run clock or to local day numbers. Title and start
 * minute identify an event, so a new reading does not announce it twice.
 */
#include "src/tasks/day/calendar.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>

#include "platform/mathx.h"
#include "src/base/text.h"
#include "src/chat/reminders.h"
#include "src/chat/text.h"
#include "src/tasks/day/meeting_link.h"
#include "src/tasks/day/talks.h"
#include "src/tasks/day/talks.h"

namespace zeppik::day {

namespace {

// The whole trimmed text has to be a number: "5x" and an empty field are refused. strtod also
// accepts "nan" and "inf", so callers further down must cope with such values.
std::optional<double> read_number(std::string_view text) {
  std::string s(base::trim_unicode(text));
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size()) return std::nullopt;
  return v;
}

bool announced_in(const chat::TickEvent& e, const std::deque<EventKey>& list) {
  for (const EventKey& k : list)
    if (k.first == e.title && k.second == e.start_minute) return true;
  return false;
}

// Keeps the newest 200 keys, dropping the oldest first, so the list cannot grow for as long as the
// program runs.
void remember(std::deque<EventKey>& list, const chat::TickEvent& e) {
  list.emplace_back(e.title, e.start_minute);
  if (list.size() > 200) list.pop_front();
}

constexpr const char* kNoAccessLine =
    "I can't see your calendar. To allow it, give Zeppik access to your calendar in your desktop's settings, then "
    "say \"watch my calendar\" again.";
constexpr const char* kWatchingLine =
    "I'll keep an eye on your calendar and give you a heads-up 5 minutes before things.";

}  // namespace

std::optional<chat::RawCalendarEvent> parse_event_line(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  // Splits at the first three tabs at most; later tabs stay inside the fourth piece, the about
  // text. A line with two tabs is still accepted and has an empty about text.
  while (pieces.size() < 3) {
    const std::size_t tab = line.find('\t', from);
    if (tab == std::string_view::npos) break;
    pieces.push_back(line.substr(from, tab - from));
    from = tab + 1;
  }
  pieces.push_back(line.substr(from));
  if (pieces.size() < 3) return std::nullopt;
  auto start = read_number(pieces[1]);
  auto end = read_number(pieces[2]);
  if (!start || !end) return std::nullopt;
  // An all-day event's line ends in a field "all-day".
  constexpr std::string_view kAllDay = "\tall-day";
  std::string_view about = pieces.size() > 3 ? pieces[3] : std::string_view();
  // The marker includes its tab, so an about text that is just "all-day" stays a timed event. In
  // "Holiday", 0, 86400, an empty field and "all-day", the fourth piece is exactly the marker and
  // the about text becomes empty.
  const bool all_day = about.ends_with(kAllDay);
  if (all_day) about.remove_suffix(kAllDay.size());
  // The texts come from whoever wrote the calendar: cut to what a window can show.
  chat::RawCalendarEvent e{base::shown_text(pieces[0]), base::shown_text(about), *start, *end};
  e.all_day = all_day;
  return e;
}

CalendarAnswer parse_calendar_output(std::string_view output) {
  const std::string text = base::decode_utf8_lossy(output);
  CalendarAnswer a;
  if (text.starts_with("permission")) {
    a.error = "permission";
    return a;
  }
  if (text.size() < 2 || !text.starts_with("ok")) {
    a.error = "unread";
    return a;
  }
  std::string_view rest(text);
  const std::size_t first = rest.find('\n');
  rest = first == std::string_view::npos ? std::string_view() : rest.substr(first + 1);
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    // A carriage return left at the end would hide the all-day marker from parse_event_line and
    // turn the event into a timed one.
    if (line.ends_with('\r')) line.remove_suffix(1);
    // A line that does not parse is skipped without failing the rest of the reading.
    if (auto e = parse_event_line(line)) (e->all_day ? a.all_day : a.events).push_back(std::move(*e));
  }
  return a;
}

std::int64_t calendar_horizon(const WallClock& clock) {
  const std::int64_t now = clock.now_unix();
  std::tm t = clock.local(now);
  t.tm_hour = 0;
  t.tm_min = 0;
  t.tm_sec = 0;
  // mktime carries a day past the month's end into the next month, and the -1 below lets it work
  // out daylight saving for that date. At 22:00 the result is 2 hours plus 7 days, 612000 seconds,
  // if the clocks do not change in between.
  t.tm_mday += 8;
  t.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&t);
  if (midnight == static_cast<std::time_t>(-1)) return 14400;
  return std::max<std::int64_t>(14400, static_cast<std::int64_t>(midnight) - now);
}

std::vector<CalendarEvent> calendar_events_from_answer(const std::vector<chat::RawCalendarEvent>& raw, double now_unix,
                                                       float run_clock) {
  std::vector<CalendarEvent> out;
  std::vector<chat::TickEvent> ticks = chat::calendar_events_from_raw(raw, 0, run_clock);
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Replaces the start minute with one counted on the wall clock, so that it stays the same from
    // reading to reading. With now_unix 6000 and a start in 300 seconds it is 105; read again at
    // 6180 with 120 seconds to go, it is still 105. The loop relies on ticks holding one entry per
    // raw event, in the same order.
    ticks[i].start_minute = sat_cast<std::int64_t>(std::round((now_unix + raw[i].start) / 60.0));
    out.push_back(CalendarEvent{ticks[i], find_meeting_link(raw[i].about)});
  }
  std::stable_sort(out.begin(), out.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
    // Total order of the starts: a start that is not a number sorts last.
    const bool an = std::isnan(a.event.start), bn = std::isnan(b.event.start);
    if (an || bn) return !an && bn;
    return a.event.start < b.event.start;
  });
  return out;
}

std::vector<AllDayEvent> all_day_events_from_answer(const std::vector<chat::RawCalendarEvent>& raw,
                                                    const WallClock& clock) {
  std::vector<AllDayEvent> out;
  const double now = static_cast<double>(clock.now_unix());
  for (const chat::RawCalendarEvent& e : raw) {
    if (!std::isfinite(e.start) || !std::isfinite(e.end)) continue;
    // A minute inside each end: the event runs from one local midnight to another.
    const auto first = sat_cast<std::int64_t>(std::floor(now + e.start + 60));
    // A one-day event from Monday's midnight to Tuesday's gives 00:01 and 23:59 on Monday, so both
    // days are Monday. The max covers an event without length: its last moment then equals its
    // first instead of falling on the day before.
    const auto last = sat_cast<std::int64_t>(std::floor(now + std::max(e.end, e.start + 120) - 60));
    AllDayEvent a;
    a.title = e.title;
    a.first_day = chat::days_from_date(chat::local_at(clock, first).date);
    a.last_day = chat::days_from_date(chat::local_at(clock, last).date);
    out.push_back(std::move(a));
  }
  return out;
}

// True from five minutes before the start until just under a minute after it, so an event first
// read slightly late is still announced. With a start of 1000 that is from 700 up to, but not
// including, 1060. A NaN start fails both comparisons.
bool event_starts_soon(const chat::TickEvent& e, float now, const std::deque<EventKey>& announced) {
  const float d = e.start - now;
  return d > -60 && d <= 300 && !announced_in(e, announced);
}

// Events of four hours or more are not treated as meetings; the end itself no longer counts as in
// progress.
bool event_in_progress(const chat::TickEvent& e, float now, const std::deque<EventKey>& announced) {
  return e.start <= now && now < e.end && e.end - e.start < 14400 && !announced_in(e, announced);
}

std::string heads_up_line(const chat::TickEvent& e, float now) {
  // Rounds to the nearest minute: 89 seconds gives "in 1 min", 29 gives "now", and a start already
  // past is held at 0.
  const std::int64_t minutes = std::max<std::int64_t>(0, sat_cast<std::int64_t>(std::round((e.start - now) / 60.0)));
  return e.title + " " + (minutes < 1 ? std::string("now") : "in " + std::to_string(minutes) + " min") + "!";
}

void calendar_step(Day& d, float dt) {
  DayState& s = d.s;
  PersistentBlock& b = d.cx.block;
  const float now = d.cx.now;
  s.calendar_poll_countdown -= dt;
  // The countdown keeps running while a reading is under way, but no second one starts until the
  // channel has been emptied. Access is asked for on the first reading after the watch is switched
  // on, not on later ones.
  if (s.calendar_poll_countdown <= 0 && !s.calendar_watcher) {
    s.calendar_poll_countdown = 180;
    s.calendar_watcher = d.env.start_calendar_read(!s.calendar_access_asked);
    s.calendar_access_asked = true;
  }
  if (s.calendar_watcher) {
    if (std::optional<CalendarAnswer> a = s.calendar_watcher->try_recv()) {
      s.calendar_watcher.reset();
      // The user who turned the watch on hears how it went once it is known: watching, or why not.
      const bool told = s.calendar_answer_awaited;
      if (!a->error) {
        s.calendar_answer_awaited = false;
        s.calendar_events =
            calendar_events_from_answer(a->events, static_cast<double>(d.cx.clock.now_unix()), now);
        s.calendar_all_day = all_day_events_from_answer(a->all_day, d.cx.clock);
        s.calendar_read = true;
        if (told) d.cx.host.say_line(kWatchingLine);
        answer_awaited_calendar_question(d);
      } else if (a->not_available || *a->error == "permission") {
        // Watching stops; the events and the meeting flag go with it.
        set_calendar_watch(d, false);
        d.cx.host.say_line(a->not_available ? kNoCalendarLine : kNoAccessLine);
        return;
      } else {
        // Any other error keeps the events already known and tries again within a minute.
        // calendar_answer_awaited stays set, so the user still hears the outcome from a later
        // answer.
        s.calendar_poll_countdown = std::min(s.calendar_poll_countdown, 60.0f);
      }
    }
  }
  for (const CalendarEvent& e : s.calendar_events) {
    if (!event_starts_soon(e.event, now, s.heads_up_given)) continue;
    // The key is stored at once because the same event passes event_starts_soon on many ticks in a
    // row.
    remember(s.heads_up_given, e.event);
    chat::fire_due_reminders(d.cx, heads_up_line(e.event, now), {});
    if (b.meeting_prep && e.link) {
      d.cx.chat().question = chat::PendingQuestion{chat::question_kinds::meeting_link, *e.link, std::nullopt};
      d.cx.host.say_line("Want me to open the meeting link?");
    }
  }
  if (b.meeting_prep) {
    for (const CalendarEvent& e : s.calendar_events) {
      if (!event_in_progress(e.event, now, s.meeting_start_seen)) continue;
      remember(s.meeting_start_seen, e.event);
      // Overlapping meetings extend the flag to the latest end: with one ending at 1000 and
      // another at 1600 it holds until 1600. An end left over from a finished meeting is ignored.
      s.calendar_meeting_ends = std::max(s.in_calendar_meeting ? s.calendar_meeting_ends : 0.0f, e.event.end);
      s.in_calendar_meeting = true;
    }
  }
  // Stands outside the meeting_prep test so that a flag already set still runs out after that
  // setting is turned off.
  if (s.in_calendar_meeting && now >= s.calendar_meeting_ends) s.in_calendar_meeting = false;
}

// Switching on does not read by itself: it clears the countdown so that calendar_step does, with
// access asked for again.
void set_calendar_watch(Day& d, bool on) {
  DayState& s = d.s;
  d.cx.block.calendar = on;
  if (on) {
    s.calendar_poll_countdown = 0;
    s.calendar_access_asked = false;
    s.calendar_answer_awaited = true;
    return;
  }
  s.calendar_events.clear();
  s.calendar_all_day.clear();
  s.calendar_read = false;
  s.calendar_answer_awaited = false;
  s.calendar_question_awaited.reset();
  // No watch, no meeting: the flag would otherwise stay on until watching starts again.
  s.in_calendar_meeting = false;
  s.calendar_meeting_ends = 0;
}

// Both lists of announced keys are kept, so events read again are not announced again.
// calendar_meeting_ends may keep its old value, since calendar_step uses it only while the meeting
// flag is set.
void forget_calendar_reading(DayState& s) {
  s.calendar_events.clear();
  s.calendar_all_day.clear();
  s.calendar_read = false;  // nothing is known of the calendar until it is read again
  s.in_calendar_meeting = false;
  s.calendar_poll_countdown = 0;
}

}  // namespace zeppik::day
