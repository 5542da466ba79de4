#include "src/tasks/tasks_commands.h"

namespace zeppik::tasks {

// Filled by the morning briefing of the day's helpers.
void morning_briefing(const chat::cmd::MorningBriefing&) {}

// Filled by the end-of-day wrap-up.
void wrap_up(const chat::cmd::WrapUp&) {}

// Filled by the calendar events' meeting links (it says the reply of open_meeting_link).
void open_meeting_link(const chat::cmd::OpenMeetingLink&) {}

// Filled by the calendar events (it says the reply of coming_up_reply).
void coming_up(const chat::cmd::ComingUp&) {}

// Filled by the wellbeing statistics (it says the reply of screen_time_reply).
void screen_time(const chat::cmd::ScreenTime&) {}

// Filled by the stopwatch (it says the reply of stopwatch_reply).
void stopwatch(const chat::cmd::Stopwatch&) {}

// Filled by the water count (it says the reply of log_water_glass).
void log_water(const chat::cmd::LogWater&) {}

// Filled by the water count (it says the reply of water_count_reply).
void water_count(const chat::cmd::WaterCount&) {}

// Filled by the mood check-ins (it says the reply of summarize_recent_moods).
void mood_summary(const chat::cmd::MoodSummary&) {}

// Filled by the gratitude journal (it says the reply of gratitude_list_reply).
void gratitude_list(const chat::cmd::GratitudeList&) {}

// Filled by the gratitude journal's add_journal_entry.
void add_journal_entry(const chat::cmd::AddJournalEntry&) {}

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
