#pragma once
// The executor's calls into the day's helpers: briefing, wrap-up, calendar, stopwatch, water, moods and the journal.
#include "src/chat/command.h"
#include "src/memory/block.h"
#include "src/memory/helpers.h"
#include "src/tasks/day/day_env.h"

namespace zeppik::tasks {

void morning_briefing(day::Day& d, const chat::cmd::MorningBriefing& c);
void wrap_up(day::Day& d, const chat::cmd::WrapUp& c);
void open_meeting_link(day::Day& d, const chat::cmd::OpenMeetingLink& c);
void watch_calendar(day::Day& d, const chat::cmd::WatchCalendar& c);
void coming_up(day::Day& d, const chat::cmd::ComingUp& c);
void screen_time(day::Day& d, const chat::cmd::ScreenTime& c);
void stopwatch(day::Day& d, const chat::cmd::Stopwatch& c);
void log_water(day::Day& d, const chat::cmd::LogWater& c);
void water_count(day::Day& d, const chat::cmd::WaterCount& c);
void mood_summary(day::Day& d, const chat::cmd::MoodSummary& c);
void gratitude_list(day::Day& d, const chat::cmd::GratitudeList& c);
void add_journal_entry(day::Day& d, const chat::cmd::AddJournalEntry& c);

// A finished stretch counts for today; the day streak grows when the last stretch was yesterday, else starts again.
void count_today_and_streak(PersistentBlock& block, const WallClock& clock);

}  // namespace zeppik::tasks
