#pragma once
// The executor's calls into the day's helpers: briefing, wrap-up, calendar, stopwatch, water, moods and the journal.
#include "src/chat/command.h"
#include "src/memory/block.h"
#include "src/memory/helpers.h"

namespace zeppik::tasks {

void morning_briefing(const chat::cmd::MorningBriefing& c);
void wrap_up(const chat::cmd::WrapUp& c);
void open_meeting_link(const chat::cmd::OpenMeetingLink& c);
void coming_up(const chat::cmd::ComingUp& c);
void screen_time(const chat::cmd::ScreenTime& c);
void stopwatch(const chat::cmd::Stopwatch& c);
void log_water(const chat::cmd::LogWater& c);
void water_count(const chat::cmd::WaterCount& c);
void mood_summary(const chat::cmd::MoodSummary& c);
void gratitude_list(const chat::cmd::GratitudeList& c);
void add_journal_entry(const chat::cmd::AddJournalEntry& c);

// A finished stretch counts for today; the day streak grows when the last stretch was yesterday, else starts again.
void count_today_and_streak(PersistentBlock& block, const WallClock& clock);

}  // namespace zeppik::tasks
