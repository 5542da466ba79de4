/*
 * Puts the day's state into sentences, taking saved data from the block, run data from DayState
 * and the time from the clock. Some functions speak through the host themselves, others return the
 * text to their caller. Calendar replies first test that the calendar is watched, and a question
 * asked before the first reading is kept in DayState and answered later. The wrap-up and the
 * check-ins store today's date key in the block before they speak, which keeps them from repeating
 * on the same date.
 */
#include "src/tasks/day/talks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/mathx.h"
#include "src/chat/briefing.h"
#include "src/chat/dates.h"
#include "src/chat/text.h"
#include "src/memory/helpers.h"
#include "src/tasks/day/meeting_link.h"
#include "src/tasks/day/wellbeing.h"

namespace zeppik::day {

namespace {

using chat::counted;
using chat::duration_words;
using chat::join_with_and;

std::string joined_lines(const std::vector<std::string>& lines) { return chat::join(lines, " "); }

std::vector<std::string> first_n(const std::vector<std::string>& items, std::size_t n) {
  return {items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(n, items.size()))};
}

std::string not_watching_line(std::string_view what) {
  return "I'm not watching your calendar yet. Say \"watch my calendar\" and I'll " + std::string(what) + ".";
}

constexpr const char* kStillReadingLine = "I'm still reading your calendar. I'll tell you as soon as I have it!";

// The calendar is watched and its first reading is not in yet: "nothing" would not be known.
bool still_reading(const Day& d) { return d.cx.block.calendar && !d.s.calendar_read; }

// The titles of the all-day events that cover the local day `day` (a day number).
std::vector<std::string> all_day_titles(const Day& d, std::int64_t day) {
  std::vector<std::string> out;
  for (const AllDayEvent& e : d.s.calendar_all_day)
    if (e.first_day <= day && day <= e.last_day) out.push_back(e.title);
  return out;
}

// Counted from the local date, so it moves on at local midnight and compares directly with an
// all-day event's first_day and last_day.
std::int64_t today_number(const Day& d) { return chat::days_from_date(chat::local_now(d.cx.clock).date); }

// " All day today: Sam's birthday." or nothing.
std::string all_day_today_tail(const Day& d) {
  const std::vector<std::string> titles = all_day_titles(d, today_number(d));
  if (titles.empty()) return "";
  return " All day today: " + join_with_and(titles) + ".";
}

// Indexed by chat::weekday_of with Sunday at 0; the wrap-up's Friday test and the list nudge rely
// on the same numbering.
constexpr const char* kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

std::optional<std::string> meetings_line(const Day& d) {
  if (!d.cx.block.calendar) return std::nullopt;
  if (still_reading(d)) return "I'm still reading your calendar.";
  std::vector<std::pair<std::string, chat::LocalNow>> today;
  for (const CalendarEvent& e : d.s.calendar_events)
    if (auto m = chat::todays_event_line(e.event, d.cx.clock, d.cx.now)) today.push_back(std::move(*m));
  const std::string all_day = all_day_today_tail(d);
  if (today.empty()) return "No meetings on your calendar today." + all_day;
  // Nothing is sorted here: the meeting named first is the first one in calendar_events that
  // todays_event_line accepts, so that vector has to be in start order.
  const std::string at = chat::clock_text(today.front().second.time);
  if (today.size() == 1) return "One meeting: " + today.front().first + " at " + at + "." + all_day;
  return std::to_string(today.size()) + " meetings today, first up: " + today.front().first + " at " + at + "." +
         all_day;
}

void morning_briefing(Day& d) {
  d.cx.host.say_line(chat::morning_briefing_text(d.cx, meetings_line(d)));
  d.cx.host.play_effect("Glass", 0.4f);
  d.cx.rem().follow_up_activities = {chat::FollowUp{3, 0}};
}

void end_of_day_wrap_up(Day& d) {
  PersistentBlock& b = d.cx.block;
  const chat::LocalNow now = chat::local_now(d.cx.clock);
  const std::string today = date_text(now.date);
  // This mark makes wrap_up_due answer false for the rest of the date.
  b.last_summary = today;
  const DayStats t = build_today_stats(d);
  std::vector<std::string> lines{"That's a wrap!"};

  std::vector<std::string> done;
  for (const Todo& todo : b.todos)
    if (todo.done_on == today) done.push_back(todo.title);
  // The count is the largest of three: titles in the list finished today, the fresh statistics and
  // the stored ones. It can therefore exceed the titles at hand: with 2 titles and a count of 5,
  // both are named, followed by "and 3 more". With no titles at all, only the number is said.
  std::uint64_t u = std::max<std::uint64_t>(done.size(), t.todos_done);
  if (const DayStats* stored = day_stats_for(b, today)) u = std::max<std::uint64_t>(u, stored->todos_done);
  if (u > 0) {
    if (!done.empty()) {
      const std::vector<std::string> shown = first_n(done, 4);
      std::string line = "You got " + counted(u, "thing", "things") + " done: " + join_with_and(shown);
      if (shown.size() < u) line += " and " + std::to_string(u - shown.size()) + " more";
      lines.push_back(line + ".");
    } else {
      lines.push_back("You got " + counted(u, "thing", "things") + " done.");
    }
  }

  std::vector<std::string> still_open, tomorrow;
  std::size_t open = 0;
  const CalendarDate next_day = chat::add_days(now.date, 1);
  for (const Todo& todo : b.todos) {
    if (todo.done) continue;
    ++open;
    if (todo.date && (*todo.date == now.date || chat::date_before(*todo.date, now.date))) still_open.push_back(todo.title);
    else if (todo.date && *todo.date == next_day) tomorrow.push_back(todo.title);
  }
  if (!still_open.empty()) lines.push_back("Still open from today: " + join_with_and(first_n(still_open, 3)) + ".");
  if (!tomorrow.empty()) lines.push_back("Tomorrow: " + join_with_and(first_n(tomorrow, 3)) + ".");
  // Each open to-do is counted once and put in at most one of the two lists, so this cannot drop
  // below zero. What remains has no date or one after tomorrow: 6 open, 2 due by today and 1 for
  // tomorrow leave 3. The full lists are subtracted, not the three titles read out.
  const std::size_t later = open - still_open.size() - tomorrow.size();
  if (later > 0) lines.push_back(counted(later, "thing", "things") + " on your list for later.");

  std::vector<std::string> parts{duration_words(t.minutes) + " at the computer"};
  if (t.focus_minutes > 0) parts.push_back(duration_words(t.focus_minutes) + " of focus");
  parts.push_back(counted(t.breaks, "break", "breaks"));
  parts.push_back(std::to_string(t.water) + " of " + std::to_string(kWaterGoal) + " glasses of water");
  if (t.stretches > 0) parts.push_back(counted(t.stretches, "stretch", "stretches"));
  lines.push_back("Today: " + join_with_and(parts) + ".");
  lines.push_back(chat::weekday_of(now.date) == 5 ? "Have a great weekend!" : "See you tomorrow!");

  if (!d.env.perch_on_window_in_use()) d.env.leave_desk();
  d.cx.host.say_line(joined_lines(lines));
  // The sign counts the to-dos for later too, and its text is set before show_wrap_up_sign is
  // called.
  d.cx.rem().waiting_sign_text = open == 0   ? std::string("All done today!")
                                 : open == 1 ? std::string("1 left on your list")
                                             : std::to_string(open) + " left on your list";
  d.env.show_wrap_up_sign();
  d.cx.rem().follow_up_activities = {chat::FollowUp{3, 0}};
}

// Asks only when no other question or reply is pending and the run is at least 30 seconds old.
// Mood comes before gratitude, so if neither was asked by 20:00, mood is asked first and gratitude
// has to wait until that question is cleared.
void check_in_step(Day& d) {
  chat::ChatState& chat = d.cx.chat();
  if (!d.env.free_to_ask() || chat.pending_reply || chat.question || d.cx.now < 30) return;
  PersistentBlock& b = d.cx.block;
  const chat::LocalNow now = chat::local_now(d.cx.clock);
  const std::string today = date_text(now.date);
  const std::uint32_t t = now.time.seconds;
  if (b.mood_checkin && b.last_checkin != today && t >= 9 * 3600) {
    // The date is stored when the question is asked, not when it is answered, so an ignored
    // question does not come back the same day.
    b.last_checkin = today;
    chat.question = chat::PendingQuestion{chat::question_kinds::mood, {}, std::nullopt};
    d.cx.host.say_line("Quick check-in: how are you feeling today, from 1 (rough) to 5 (great)?");
    return;
  }
  if (b.gratitude && b.last_gratitude != today && t >= 19 * 3600 && t < 23 * 3600) {
    b.last_gratitude = today;
    chat.question = chat::PendingQuestion{chat::question_kinds::gratitude, {}, std::nullopt};
    d.cx.host.say_line("Before the day ends: what's one good thing that happened today?");
    return;
  }
  const int weekday = chat::weekday_of(now.date);
  if (b.last_list_nudge != today && t >= 15 * 3600 && t < 17 * 3600 && weekday >= 1 && weekday <= 5) {
    const auto open = std::count_if(b.todos.begin(), b.todos.end(), [](const Todo& x) { return !x.done; });
    if (open > 0) {
      // Stored only when something is open: a list that is empty at 15:00 and gains a to-do at
      // 16:00 still gets its nudge.
      b.last_list_nudge = today;
      d.cx.host.say_line("Just a nudge: you still have " + std::to_string(open) + " thing" + (open == 1 ? "" : "s") +
                         " on your list.");
    }
  }
}

// Keeps one entry per date, so a second answer on the same day replaces the first and moves to the
// end. Values are held to 1 to 5 (0 becomes 1, 9 becomes 5), and the default reply serves both 1
// and 2.
std::string add_mood_entry(Day& d, std::uint8_t mood) {
  std::vector<MoodEntry>& moods = d.cx.block.moods;
  const std::string today = today_date_key(d.cx.clock);
  std::erase_if(moods, [&](const MoodEntry& e) { return e.date == today; });
  const std::uint8_t held = std::clamp<std::uint8_t>(mood, 1, 5);
  moods.push_back(MoodEntry{today, held});
  // New entries go to the back, so the ones cut from the front are the oldest.
  if (moods.size() > 60) moods.erase(moods.begin(), moods.end() - 60);
  switch (held) {
    case 5: return "Amazing! Let's keep that going!";
    case 4: return "Nice! Glad you're doing well.";
    case 3: return "Okay is okay. I'm here if you need a laugh.";
    default: return "Sorry it's a tough one. Be kind to yourself today. Want a joke?";
  }
}

// Averages up to seven entries from the end of the vector. Values 3, 4 and 4 give 3.67, which is
// rounded to 4 for the word "pretty good" and printed as 3.7. A half rounds up, so 4.5 reads as
// "fantastic"; "tough" is left for 1.
std::string summarize_recent_moods(const std::vector<MoodEntry>& moods) {
  if (moods.empty()) return "No mood check-ins yet. I'll ask you once a day!";
  const std::size_t k = std::min<std::size_t>(7, moods.size());
  float sum = 0;
  for (std::size_t i = moods.size() - k; i < moods.size(); ++i) sum += static_cast<float>(moods[i].value);
  const float average = sum / static_cast<float>(k);
  const long r = std::lround(average);
  const char* word = r == 2 ? "a bit rough" : r == 3 ? "okay" : r == 4 ? "pretty good" : r == 5 ? "fantastic" : "tough";
  char avg[32];
  std::snprintf(avg, sizeof avg, "%.1f", static_cast<double>(average));
  return "Over your last " + std::to_string(k) + " check-in" + (moods.size() == 1 ? "" : "s") +
         ", you've been feeling " + word + " (about " + avg + " out of 5).";
}

void add_journal_entry(Day& d, std::string text) {
  std::vector<JournalEntry>& journal = d.cx.block.journal;
  journal.push_back(JournalEntry{today_date_key(d.cx.clock), std::move(text)});
  if (journal.size() > 100) journal.erase(journal.begin(), journal.end() - 100);
}

std::string gratitude_list_reply(const std::vector<JournalEntry>& journal) {
  if (journal.empty()) return "Your gratitude journal is empty so far. I'll ask in the evening!";
  std::vector<std::string> items;
  // Walks from the back, so the newest entries come first and the list stops at five.
  for (auto it = journal.rbegin(); it != journal.rend() && items.size() < 5; ++it) items.push_back(it->date + ": " + it->text);
  return "Things you were grateful for: " + chat::join(items, "; ") + ".";
}

std::string coming_up_reply(const Day& d) {
  if (!d.cx.block.calendar) return not_watching_line("give you a heads-up before meetings");
  std::vector<chat::TickEvent> events;
  events.reserve(d.s.calendar_events.size());
  for (const CalendarEvent& e : d.s.calendar_events) events.push_back(e.event);
  if (still_reading(d)) return kStillReadingLine;
  const std::vector<std::string> items = chat::upcoming_event_lines(events, d.cx.now, 4);
  if (items.empty()) return "Nothing on your calendar for the next few hours!" + all_day_today_tail(d);
  return "Coming up: " + chat::join(items, "; ") + "." + all_day_today_tail(d);
}

// All-day events are listed before timed ones. Today and tomorrow go by those names and later days
// by their weekday: asked on a Friday, 3 gives "On Monday: ...".
std::string day_agenda_reply(const Day& d, int days_ahead) {
  if (!d.cx.block.calendar) return not_watching_line("tell you what's on");
  if (still_reading(d)) return kStillReadingLine;
  const std::int64_t day = today_number(d) + days_ahead;
  const CalendarDate date = chat::date_from_days(day);
  const std::string name = days_ahead == 0   ? "today"
                           : days_ahead == 1 ? "tomorrow"
                                             : std::string(kWeekdayNames[chat::weekday_of(date)]);
  std::vector<std::string> items;
  for (std::string& t : all_day_titles(d, day)) items.push_back(std::move(t) + " (all day)");
  for (const CalendarEvent& e : d.s.calendar_events) {
    // The start minute is the event's own (the run clock's seconds are too coarse for a clock time days away).
    const chat::LocalNow when = chat::local_at(d.cx.clock, e.event.start_minute * 60);
    // Only the start date counts, so an event that began yesterday and runs past midnight is not
    // listed for today.
    if (!(when.date == date)) continue;
    if (days_ahead == 0 && e.event.end < d.cx.now) continue;  // over already
    items.push_back(e.event.title + " at " + chat::clock_text(when.time));
  }
  if (items.empty())
    return "Nothing on your calendar " + std::string(days_ahead <= 1 ? "" : "on ") + name + ".";
  std::string head = days_ahead <= 1 ? name : "On " + name;
  // Raises an ASCII lower-case first letter, turning "today" into "Today"; the 'O' of "On" has 0
  // subtracted and stays. The head is never empty, so index 0 exists.
  head[0] = static_cast<char>(head[0] - (head[0] >= 'a' && head[0] <= 'z' ? 'a' - 'A' : 0));
  return head + ": " + join_with_and(items) + ".";
}

// One question is kept at a time, so a newer one replaces the older. The reply below is then the
// "still reading" line, or the full answer if the reading is in.
std::string calendar_question_reply(Day& d, int days_ahead) {
  if (still_reading(d)) d.s.calendar_question_awaited = days_ahead;
  return days_ahead < 0 ? coming_up_reply(d) : day_agenda_reply(d, days_ahead);
}

void answer_awaited_calendar_question(Day& d) {
  // This also lets the call through when watching was switched off during the reading, since
  // still_reading is then false. The question is dropped without a word in that case.
  if (!d.s.calendar_question_awaited || still_reading(d)) return;
  const int days_ahead = *d.s.calendar_question_awaited;
  // Cleared before answering so that it is said once; calendar_question_reply cannot store it
  // again, because still_reading was just found false.
  d.s.calendar_question_awaited.reset();
  if (d.cx.block.calendar) d.cx.host.say_line(calendar_question_reply(d, days_ahead));
}

std::string open_meeting_link(Day& d) {
  if (!d.cx.block.calendar) return not_watching_line("find your meeting links");
  const CalendarEvent* best = nullptr;
  // A meeting already under way still qualifies, as its end is what is tested. Of two with the
  // same start, the earlier in the vector wins.
  for (const CalendarEvent& e : d.s.calendar_events)
    if (d.cx.now < e.event.end && e.link && (!best || e.event.start < best->event.start)) best = &e;
  if (!best) return "I don't see a meeting link on your calendar today.";
  // Only a checked https link to a known meeting host goes to the opener, as its one argument.
  if (!is_meeting_link(*best->link) || !d.env.open_target(*best->link))
    return "I couldn't open the meeting link for " + best->event.title + ".";
  return "Opening the meeting link for " + best->event.title + ".";
}

// Starting while it already runs sets it back to zero. Times of an hour or more show hours: 3725
// seconds read "1h 02m 05s", and 65 read "1m 05s".
std::string stopwatch_reply(Day& d, std::uint32_t action) {
  DayState& s = d.s;
  auto elapsed = [&] {
    const float secs = std::max(0.0f, d.cx.now - s.stopwatch_started);
    const std::uint32_t t = sat_cast<std::uint32_t>(secs);
    char buf[64];
    if (t >= 3600)
      std::snprintf(buf, sizeof buf, "%uh %02um %02us", t / 3600, (t % 3600) / 60, t % 60);
    else
      std::snprintf(buf, sizeof buf, "%um %02us", t / 60, t % 60);
    return std::string(buf);
  };
  const char* not_running = "The stopwatch isn't running. Say \"start a stopwatch\".";
  if (action == 0) {
    s.stopwatch_running = true;
    s.stopwatch_started = d.cx.now;
    return "Stopwatch started! Say \"stop the stopwatch\" when you're done.";
  }
  if (!s.stopwatch_running) return not_running;
  if (action == 1) {
    // Stopping leaves stopwatch_started as it was, which elapsed() still needs for the reply on
    // the next line.
    s.stopwatch_running = false;
    return "Stopped at " + elapsed() + "!";
  }
  return elapsed() + " so far.";
}

}  // namespace zeppik::day
