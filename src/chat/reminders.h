#pragma once
// Reminders and timers: the live list with both clocks, the 25/5-minute work cycle, the hourly nudges, the
// missed-while-closed report, cancelling, snoozing and the list lines.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/chat/state.h"

namespace zeppik::chat {

// "Time to call your mom!"; "Time's up!" stays as it is.
std::string swap_pronouns(std::string_view text);
SavedReminder to_saved_reminder(const Reminder& r);
std::string_view reminder_kind_word(ReminderKind k);
std::optional<ReminderKind> reminder_kind_from_word(std::string_view w);
// The saved kind word of a plain reminder set for a clock time ("plain" is a timer's, as in older files).
inline constexpr std::string_view kClockReminderWord = "clock";
// The label and the due phrase ("Today at 5:30 pm", "Fri Mar 5 at 9:00 am").
std::pair<std::string, std::string> describe_due_time(const Reminder& r, const WallClock& clock);
// "Time to stretch! (today at 5:30 pm)".
std::string reminder_list_line(const Reminder& r, const WallClock& clock);
bool is_reminder_query_word(std::string_view word);
bool reminder_matches_words(const Reminder& r, const std::vector<std::string>& words, bool all_timers);
bool reminder_order(const Reminder& a, const Reminder& b);

// Pure decisions over the live list, used by the per-frame step.
// The index of the first due reminder: a timer's run clock reached its end, a clock-time reminder's wall clock its
// due time.
std::optional<std::size_t> first_due_reminder(const std::vector<Reminder>& list, float run_clock, std::int64_t now);

struct RestoredReminders {
  std::vector<Reminder> live;
  std::vector<std::string> missed_items;  // "Time to stretch (3:05 pm)"
};
// Brings saved reminders back: late plain ones up to three hours fire at once with a note of their time, later ones
// are only listed, run-out work and break timers and unknown kinds are dropped.
RestoredReminders restore_reminders(const std::vector<SavedReminder>& saved, std::int64_t now, float run_clock,
                                    const WallClock& clock);
// "While I was closed, I missed a reminder: ..." (empty when nothing was missed).
std::string missed_reminders_line(const std::vector<std::string>& items);

// Operations of the command executor and the interface pass.
// False when nothing was added (an amount of time that is not a finite, non-negative number). `at_clock_time`: the
// user named a clock time (it follows the wall clock), else it is a timer of `seconds` (it measures elapsed time).
bool add_reminder(ChatContext& cx, std::string_view what, float seconds, bool at_clock_time = false);
// The executor's AddReminder: the reminder and its "Reminder scheduled" card.
bool add_reminder_with_card(ChatContext& cx, std::string_view what, float seconds, bool at_clock_time);
void start_work_timer(ChatContext& cx);
void cancel_timer(ChatContext& cx, float seconds);
void cancel_reminder(ChatContext& cx, std::string_view words);
void cancel_all_reminders(ChatContext& cx);
void report_cancelled_reminders(ChatContext& cx, const std::vector<Reminder>& removed);
std::string list_reminders_reply(const std::vector<Reminder>& list, const WallClock& clock);
std::string snooze_reminder(ChatContext& cx, float seconds);
void fire_due_reminders(ChatContext& cx, std::string_view line, std::vector<FollowUp> follow_ups);
// The reminder chime, which sounds where the effects are silenced (sound off, Work mode without its sounds, a focus
// session) unless a meeting runs or the chime is turned off: for a reminder and a to-do that fall due alike.
void due_reminder_chime(ChatContext& cx);
void restore_saved_reminders(ChatContext& cx);
// One due reminder at most, then the saved list, then the hourly nudges.
void check_due_reminders(ChatContext& cx);
// Turning a nudge on or off restarts its hour (the stand nudge half an hour after the water nudge).
void set_health_nudge(ChatContext& cx, std::uint8_t which, bool on);
// True when the saved list was replaced.
bool save_reminders_if_changed(ChatContext& cx);
// Undo of a cancel card: puts back the reminders that are not live again.
void restore_cancelled_reminders(ChatContext& cx, const std::vector<SavedReminder>& saved);

}  // namespace zeppik::chat
