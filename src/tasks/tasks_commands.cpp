#include "src/tasks/tasks_commands.h"

#include "src/tasks/day/calendar.h"
#include "src/tasks/day/talks.h"
#include "src/tasks/day/wellbeing.h"

namespace zeppik::tasks {

namespace {
void say(day::Day& d, const std::string& line) { d.cx.host.say_line(line); }
}  // namespace

// Asked for in the chat, the briefing and the wrap-up take the place of the day's automatic ones.
void morning_briefing(day::Day& d, const chat::cmd::MorningBriefing&) { day::morning_briefing(d); }
void wrap_up(day::Day& d, const chat::cmd::WrapUp&) { day::end_of_day_wrap_up(d); }
void open_meeting_link(day::Day& d, const chat::cmd::OpenMeetingLink&) { say(d, day::open_meeting_link(d)); }
// Turned on, the first reading's answer tells the user whether the calendar can be watched.
void watch_calendar(day::Day& d, const chat::cmd::WatchCalendar& c) { day::set_calendar_watch(d, c.on); }
void coming_up(day::Day& d, const chat::cmd::ComingUp& c) {
  int days_ahead = -1;  // what is coming up
  if (c.tomorrow) {
    days_ahead = 1;
  } else if (c.weekday >= 0 && c.weekday < 7) {
    const int today = chat::weekday_of(chat::local_now(d.cx.clock).date);
    days_ahead = (c.weekday - today + 7) % 7;
  }
  say(d, day::calendar_question_reply(d, days_ahead));
}
void screen_time(day::Day& d, const chat::cmd::ScreenTime&) { say(d, day::screen_time_reply(d.cx.block)); }
void stopwatch(day::Day& d, const chat::cmd::Stopwatch& c) { say(d, day::stopwatch_reply(d, c.action)); }
void log_water(day::Day& d, const chat::cmd::LogWater&) { say(d, day::log_water_glass(d)); }
void water_count(day::Day& d, const chat::cmd::WaterCount&) { say(d, day::water_count_reply(d.cx.block, d.cx.clock)); }
void mood_summary(day::Day& d, const chat::cmd::MoodSummary&) { say(d, day::summarize_recent_moods(d.cx.block.moods)); }
void gratitude_list(day::Day& d, const chat::cmd::GratitudeList&) { say(d, day::gratitude_list_reply(d.cx.block.journal)); }
void add_journal_entry(day::Day& d, const chat::cmd::AddJournalEntry& c) { day::add_journal_entry(d, c.text); }

void count_today_and_streak(PersistentBlock& b, const WallClock& clock) {
  const std::string today = today_date_key(clock);
  if (b.stretch_date == today) {
    ++b.stretches_today;
    return;
  }
  // Yesterday is the local date of this moment less 24 hours.
  const FixedWallClock day_before(clock.now_unix() - 24 * 60 * 60);
  b.stretch_streak = b.stretch_date == today_date_key(day_before) ? b.stretch_streak + 1 : 1;
  b.stretch_date = today;
  b.stretches_today = 1;
}

}  // namespace zeppik::tasks
