/*
 * Manages reminders from creation to firing, cancelling and saving. The live list is in
 * cx.rem().reminders, and save_reminders_if_changed mirrors it into cx.block.reminders, so code
 * that changes the live list has to reach that call afterwards. Each reminder carries two clocks:
 * `due` in wall seconds, and `start` and `end` on the run clock cx.now. Reminders set for a clock
 * time fire by the first, countdowns by the second. check_due_reminders takes out what is due and
 * announces it, while cancelling goes through report_cancelled_reminders, which leaves a card for
 * undoing.
 */
#include "src/chat/reminders.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/chat/dates.h"
#include "src/chat/text.h"
#include "src/chat/time_words.h"
#include "src/chat/todos.h"

namespace zeppik::chat {

namespace {
constexpr std::string_view kNoReminders = "You don't have any reminders to cancel.";
// Sunday first, indexed directly by weekday_of.
constexpr std::string_view kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Unix seconds the calendar routines handle (years 1 to 9999 or so).
constexpr std::int64_t kCalendarLimit = 253402300799LL;

std::int64_t round_seconds(float seconds) {
  // NaN has no integer value, so it is caught before the conversion and counts as no delay.
  if (std::isnan(seconds)) return 0;
  return sat_cast<std::int64_t>(std::round(static_cast<double>(seconds)));
}
// The limits are tested before adding, because signed overflow is undefined in C++. A sum beyond
// the range stays at the nearest end.
std::int64_t add_sat(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > INT64_MAX - b) return INT64_MAX;
  if (b < 0 && a < INT64_MIN - b) return INT64_MIN;
  return a + b;
}
// Besides guarding the calendar routines, this bound lets describe_due_time negate and round `due`
// without overflow.
bool in_calendar(std::int64_t t) { return t > -kCalendarLimit && t < kCalendarLimit; }
std::string clock_of(std::int64_t due, const WallClock& clock) {
  if (!in_calendar(due)) return "";
  return format_local_time(due, clock);
}
}  // namespace

std::string swap_pronouns(std::string_view text) {
  if (text == "Time's up!") return std::string(text);
  // A space at each end lets the first and last words match as whole words. "call my mum" becomes
  // "Time to call your mum!". The comparison is case-sensitive.
  std::string padded = " " + std::string(text) + " ";
  padded = replace_all(padded, " my ", " your ");
  padded = replace_all(padded, " me ", " you ");
  return "Time to " + std::string(trim(padded)) + "!";
}

std::string_view reminder_kind_word(ReminderKind k) {
  switch (k) {
    case ReminderKind::Work: return "work";
    case ReminderKind::Break: return "break";
    case ReminderKind::Plain: break;
  }
  return "plain";
}
std::optional<ReminderKind> reminder_kind_from_word(std::string_view w) {
  // Two words lead to Plain. Which of them it was tells whether the reminder belongs to a clock
  // time, so code that restores one must look at the word again as well as at the kind.
  if (w == "plain" || w == kClockReminderWord) return ReminderKind::Plain;
  if (w == "work") return ReminderKind::Work;
  if (w == "break") return ReminderKind::Break;
  return std::nullopt;
}

SavedReminder to_saved_reminder(const Reminder& r) {
  // The saved form has no field for the clock-time flag, so the flag travels in the kind word, and
  // only for plain reminders.
  const bool clock = r.kind == ReminderKind::Plain && r.at_clock_time;
  return SavedReminder{r.due, std::string(clock ? kClockReminderWord : reminder_kind_word(r.kind)), r.text};
}

// Returns a label and a phrase for the time. Timers get a fixed label instead of their text, and a
// time outside the calendar range gives an empty phrase.
std::pair<std::string, std::string> describe_due_time(const Reminder& r, const WallClock& clock) {
  std::string label = r.kind == ReminderKind::Work    ? "Work timer: break time"
                      : r.kind == ReminderKind::Break ? "Work timer: back to work"
                                                      : r.text;
  if (!in_calendar(r.due)) return {label, ""};
  // Rounds to the nearest minute with halves going up: 89 seconds give 1 and 90 give 2. Integer
  // division cuts towards zero, so negative times need their own form, in which -30 gives 0 and
  // -31 gives -1.
  std::int64_t minute = r.due >= 0 ? (r.due + 30) / 60 : -((-r.due + 29) / 60);
  std::int64_t at = minute * 60;
  LocalNow when = local_at(clock, at);
  LocalNow today = local_now(clock);
  std::string time = format_local_time(at, clock);
  // Compares local dates, not hours, so a reminder ten minutes ahead but past midnight is
  // "Tomorrow". Dates already past take the form with weekday and month.
  std::int64_t diff = days_from_date(when.date) - days_from_date(today.date);
  std::string phrase;
  if (diff == 0) phrase = "Today at " + time;
  else if (diff == 1) phrase = "Tomorrow at " + time;
  else
    phrase = std::string(kShortDays[weekday_of(when.date)]) + " " + std::string(kShortMonths[when.date.month - 1]) + " " +
             std::to_string(when.date.day) + " at " + time;
  return {label, phrase};
}

std::string reminder_list_line(const Reminder& r, const WallClock& clock) {
  auto [label, when] = describe_due_time(r, clock);
  return label + " (" + to_lower(when) + ")";
}

// Filters out the words that say nothing about which reminder is meant. "the reminder" alone
// therefore leaves an empty search, which cancel_reminder handles separately.
bool is_reminder_query_word(std::string_view w) {
  return !word_in_list(w, {"a", "an", "to", "the", "your", "timer", "reminder"});
}

bool reminder_matches_words(const Reminder& r, const std::vector<std::string>& words, bool all_timers) {
  // With `all_timers` the words are ignored, and both work and break timers match.
  if (all_timers) return r.kind != ReminderKind::Plain;
  // Without this, the loop below would have nothing to reject and an empty search would match
  // every reminder.
  if (words.empty()) return false;
  std::string lower = to_lower(r.text);
  Words own = split_message_words(lower);
  // Every search word has to be a whole word of the reminder's text, in whatever order. The text
  // is lowercased here but the words are not, so the caller must pass them in lower case.
  for (auto& w : words)
    if (!word_in_list(std::string_view(w), own)) return false;
  return true;
}

bool reminder_order(const Reminder& a, const Reminder& b) { return a.due < b.due; }

// Returns the first due entry in list order, which need not be the one due longest. Clock-time
// reminders are measured against the wall clock, the others against the run clock.
std::optional<std::size_t> first_due_reminder(const std::vector<Reminder>& list, float run_clock, std::int64_t now) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].at_clock_time ? now >= list[i].due : run_clock >= list[i].end) return i;
  return std::nullopt;
}

RestoredReminders restore_reminders(const std::vector<SavedReminder>& saved, std::int64_t now, float run_clock,
                                    const WallClock& clock) {
  RestoredReminders out;
  for (const auto& s : saved) {
    auto kind = reminder_kind_from_word(s.kind);
    // An entry with an unknown kind word is dropped.
    if (!kind) continue;
    const bool clock_time = s.kind == kClockReminderWord;
    // The subtraction is done in 128 bits because two extreme 64-bit values could overflow, and is
    // then clamped. A positive `late` means the time has passed.
    __int128 wide = static_cast<__int128>(now) - s.due;
    std::int64_t late = wide > INT64_MAX ? INT64_MAX : wide < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(wide);
    if (*kind != ReminderKind::Plain) {
      // A work or break timer that ran out in the meantime is dropped without a message.
      if (late > 0) continue;
      // The remaining time is -late: with late = -120 the timer ends 120 seconds from now on the
      // run clock.
      out.live.push_back(Reminder{s.text, s.due, run_clock, run_clock - static_cast<float>(late), *kind});
      continue;
    }
    if (late <= 0) {
      out.live.push_back(
          Reminder{s.text, s.due, run_clock, run_clock - static_cast<float>(late), ReminderKind::Plain, clock_time});
    } else if (late <= 10800) {
      // Up to 10800 seconds (three hours) late, a plain reminder is still delivered, with a note
      // of its proper time. Its `end` is the present moment and its `due` is past, so it counts as
      // due by either clock.
      std::string text = s.text + " (That was for " + clock_of(s.due, clock) + ", while I was closed.)";
      out.live.push_back(Reminder{std::move(text), s.due, run_clock, run_clock, ReminderKind::Plain, clock_time});
    } else {
      // Anything later is only named in one summary line. The closing "!" goes because the time in
      // brackets follows the text.
      out.missed_items.push_back(std::string(strip_trailing(s.text, "!")) + " (" + clock_of(s.due, clock) + ")");
    }
  }
  return out;
}

std::string missed_reminders_line(const std::vector<std::string>& items) {
  if (items.empty()) return "";
  return "While I was closed, I missed " + std::string(items.size() == 1 ? "a reminder" : "some reminders") + ": " +
         join(items, "; ") + ".";
}

bool add_reminder(ChatContext& cx, std::string_view what, float seconds, bool at_clock_time) {
  // Infinity and NaN are refused before anything is added, as they would spoil both clocks of the
  // reminder.
  if (!std::isfinite(seconds)) return false;
  Reminder r;
  r.at_clock_time = at_clock_time;
  r.text = swap_pronouns(what);
  r.due = add_sat(wall_seconds(cx.clock), round_seconds(seconds));
  // A clock time is a whole minute: the seconds were counted when the message was read, and the reply's thinking
  // delay since then would make it fall due that much after the minute.
  if (at_clock_time) r.due = add_sat(r.due, 30) / 60 * 60;
  // `end` decides when a countdown fires, and the distance from `start` is the length by which
  // cancel_timer recognises it.
  r.start = cx.now;
  r.end = cx.now + seconds;
  r.kind = ReminderKind::Plain;
  cx.rem().reminders.push_back(std::move(r));
  return true;
}

bool add_reminder_with_card(ChatContext& cx, std::string_view what, float seconds, bool at_clock_time) {
  // The size is compared so that back() below is certain to be the reminder just added.
  std::size_t before = cx.rem().reminders.size();
  if (!add_reminder(cx, what, seconds, at_clock_time) || cx.rem().reminders.size() <= before) return false;
  const Reminder& r = cx.rem().reminders.back();
  auto [label, when] = describe_due_time(r, cx.clock);
  // The card identifies its reminder by text and due time, so both are copied in their final form,
  // after the pronouns were changed and the minute rounded.
  add_kept_card(cx.chat(), "Reminder scheduled", 5, label + " · " + when + " · in Tasks, under Reminders",
                UndoCancelReminder{r.text, r.due});
  return true;
}

void start_work_timer(ChatContext& cx) {
  auto& list = cx.rem().reminders;
  // Removes work and break timers alike, so starting again replaces the running cycle instead of
  // adding a second one.
  std::erase_if(list, [](const Reminder& r) { return r.kind != ReminderKind::Plain; });
  list.push_back(Reminder{"Break time!", add_sat(wall_seconds(cx.clock), 1500), cx.now, cx.now + 1500, ReminderKind::Work});
}

// Callers must take the reminders out of the live list before calling this, because the save at
// the end writes whatever the list holds then.
void report_cancelled_reminders(ChatContext& cx, const std::vector<Reminder>& removed) {
  if (removed.empty()) return;
  std::vector<std::string> labels;
  std::vector<SavedReminder> saved;
  for (auto& r : removed) {
    labels.push_back(describe_due_time(r, cx.clock).first);
    // These copies go into the card, from which restore_cancelled_reminders can put the reminders
    // back.
    saved.push_back(to_saved_reminder(r));
  }
  std::string title;
  if (removed.size() == 1) {
    cx.host.say_line("Okay, cancelled: " + labels[0]);
    title = "Reminder cancelled";
  } else {
    cx.host.say_line("Okay, cancelled " + std::to_string(removed.size()) + " reminders.");
    title = std::to_string(removed.size()) + " reminders cancelled";
  }
  add_kept_card(cx.chat(), std::move(title), 4, join(labels, " · "), UndoRestoreReminders{std::move(saved)});
  save_reminders_if_changed(cx);
}

namespace {
// Ends first: smallest end, the earlier in the list on equal ends.
template <typename Pred>
std::optional<std::size_t> ending_first(const std::vector<Reminder>& list, Pred pred) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!pred(list[i])) continue;
    if (!best || list[i].end < list[*best].end) best = i;
  }
  return best;
}
}  // namespace

void cancel_timer(ChatContext& cx, float seconds) {
  auto& list = cx.rem().reminders;
  // The first try goes by the length originally set, to within a second, so a ten-minute timer is
  // found by "10 minutes" however much of it has run.
  auto found = ending_first(list, [&](const Reminder& r) { return std::fabs(r.end - r.start - seconds) < 1.0f; });
  if (!found) {
    // The second try goes by the time still left, within a tenth of the request but at least a
    // minute: 120 seconds either way for 20 minutes, 60 for 5 minutes.
    float tolerance = std::max(0.1f * seconds, 60.0f);
    found = ending_first(list, [&](const Reminder& r) { return std::fabs(r.end - cx.now - seconds) <= tolerance; });
  }
  if (found) {
    // Copied before the erase, which would leave a reference pointing at another element or past
    // the end.
    Reminder r = list[*found];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*found));
    report_cancelled_reminders(cx, {r});
    return;
  }
  if (list.empty()) {
    cx.host.say_line(kNoReminders);
    return;
  }
  cx.host.say_line("I couldn't find a timer for " + duration_words(seconds) + ". " + list_reminders_reply(list, cx.clock));
}

void cancel_reminder(ChatContext& cx, std::string_view words) {
  auto& list = cx.rem().reminders;
  bool work_only = words == "work timer";
  // Stored texts went through swap_pronouns, so "my" in the request has to become "your" before
  // "call my mum" can find "Time to call your mum!".
  std::string padded = replace_all(" " + to_lower(words) + " ", " my ", " your ");
  std::vector<std::string> search;
  for (auto w : split_white(padded))
    if (is_reminder_query_word(w)) search.emplace_back(w);
  if (search.empty() && !work_only) {
    // With no words to go by, a single reminder is unambiguous and is cancelled. With several, the
    // user is asked to choose and nothing is removed.
    if (list.size() == 1) {
      Reminder r = list[0];
      list.clear();
      report_cancelled_reminders(cx, {r});
    } else if (list.empty()) {
      cx.host.say_line(kNoReminders);
    } else {
      // The list ends with its own full stop.
      cx.host.say_line("Which one? " + list_reminders_reply(list, cx.clock) + " (Or say \"cancel all reminders\".)");
    }
    return;
  }
  // Every match is cancelled, not only the first. The list is copied into two halves and replaced
  // only if something matched, so a failed search leaves it untouched.
  std::vector<Reminder> removed, kept;
  for (auto& r : list) {
    if (reminder_matches_words(r, search, work_only)) removed.push_back(r);
    else kept.push_back(r);
  }
  if (!removed.empty()) {
    list = std::move(kept);
    report_cancelled_reminders(cx, removed);
    return;
  }
  // "Remind me tomorrow at 9am to pay rent" went on the list: say where it is rather than that there is none.
  if (!work_only) {
    const LocalNow now = local_now(cx.clock);
    for (const Todo& t : cx.block.todos) {
      if (t.done || !t.date) continue;
      // The spaces round the title make the search below match whole words only, including the
      // first and the last.
      const std::string title = " " + to_lower(t.title) + " ";
      bool all = true;
      for (const std::string& w : search) all = all && title.find(" " + w + " ") != std::string::npos;
      if (!all) continue;
      const std::optional<std::string> due = describe_todo_due(t, now);
      cx.host.say_line("There's no reminder like that, but \"" + t.title + "\" is on your list" +
                       (due ? " (" + *due + ")" : std::string()) + ". Say \"done with " + t.title +
                       "\" to tick it off.");
      return;
    }
  }
  if (list.empty()) cx.host.say_line(kNoReminders);
  else if (work_only) cx.host.say_line("There's no work timer running.");
  else
    cx.host.say_line("I couldn't find a reminder about \"" + std::string(words) + "\". " +
                     list_reminders_reply(list, cx.clock));
}

void cancel_all_reminders(ChatContext& cx) {
  auto& list = cx.rem().reminders;
  if (list.empty()) {
    cx.host.say_line(kNoReminders);
    return;
  }
  // Moved out and then cleared, since a moved-from vector has no guaranteed content and the list
  // must be empty when the change is saved.
  std::vector<Reminder> removed = std::move(list);
  list.clear();
  report_cancelled_reminders(cx, removed);
}

std::string list_reminders_reply(const std::vector<Reminder>& list, const WallClock& clock) {
  if (list.empty()) return "You don't have any reminders. Try \"remind me in 20 minutes to stretch\".";
  // Only the reminders said are ordered and worded: the soonest few, in due order (list order on a tie).
  std::vector<const Reminder*> sorted;
  sorted.reserve(list.size());
  for (auto& r : list) sorted.push_back(&r);
  // One more than can be said in full is enough here: a longer list is cut to its first few items
  // further down anyway.
  const std::size_t said = std::min(sorted.size(), kListSaidWhole + 1);
  std::partial_sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(said), sorted.end(),
                    [](const Reminder* a, const Reminder* b) {
                      // partial_sort does not keep the order of equal elements. The pointers all
                      // lead into one vector, so comparing addresses restores list order for equal
                      // due times.
                      if (reminder_order(*a, *b)) return true;
                      return !reminder_order(*b, *a) && a < b;
                    });
  std::vector<std::string> items;
  for (std::size_t i = 0; i < said; ++i) items.push_back(reminder_list_line(*sorted[i], clock));
  if (items.size() == 1) return "One reminder: " + items[0] + ".";
  // The count spoken is that of the whole list, while only the first kListFirstItems are named.
  if (list.size() > kListSaidWhole) {
    items.resize(kListFirstItems);
    return long_list_line("You have " + count_with_commas(list.size()) + " reminders", items);
  }
  return "Your reminders: " + join(items, "; ") + ".";
}

std::string snooze_reminder(ChatContext& cx, float seconds) {
  // The remembered line is set by fire_due_reminders, so work timers and the water and stretch
  // nudges can be snoozed just like reminders.
  if (!cx.rem().last_fired_reminder) return "There's no reminder to snooze.";
  Reminder r;
  r.text = *cx.rem().last_fired_reminder;
  r.due = add_sat(wall_seconds(cx.clock), round_seconds(seconds));
  r.start = cx.now;
  // A length that is not finite would never compare properly, so such a snooze ends at once.
  r.end = cx.now + (std::isfinite(seconds) ? seconds : 0.0f);
  cx.rem().reminders.push_back(std::move(r));
  // The reply speaks in whole minutes, at least one: 90 seconds are announced as 2 and 20 seconds
  // as 1, while the reminder itself keeps the exact length.
  double m = std::isfinite(seconds) ? std::round(static_cast<double>(seconds) / 60.0) : 1.0;
  std::int64_t minutes = sat_cast<std::int64_t>(m);
  if (minutes < 1) minutes = 1;
  return "Okay, I'll remind you again in " + std::to_string(minutes) + " minutes.";
}

void fire_due_reminders(ChatContext& cx, std::string_view line, std::vector<FollowUp> follow_ups) {
  // Stored without the user's name, which is added only to the spoken line, so a snoozed reminder
  // does not carry the name in its text.
  cx.rem().last_fired_reminder = std::string(line);
  if (cx.block.name && !cx.block.name->empty()) cx.host.say_line(*cx.block.name + "! " + std::string(line));
  else cx.host.say_line(line);
  cx.host.play_effect("Glass", 0.6f);
  cx.rem().waiting_sign_text = std::string(line);
  cx.rem().follow_up_activities = std::move(follow_ups);
}

void due_reminder_chime(ChatContext& cx) {
  // Silenced means that sound is off altogether, or that the app is in work mode with work sounds
  // off.
  const bool silenced = !cx.block.sound || (cx.block.mode == AppMode::Work && !cx.block.work_sounds);
  // The extra chime needs the user's setting, is held back during a meeting, and sounds only when
  // silenced or in a focus session. In other cases only the effect in fire_due_reminders is
  // requested.
  if (!cx.host.meeting() && cx.block.reminder_chime && (silenced || cx.host.focus_session()))
    cx.host.play_sound("Glass", 0.6f);
}

void restore_saved_reminders(ChatContext& cx) {
  cx.rem().reminders_restored = true;
  // The saved list is emptied first and rebuilt from the live one at the end, so entries that were
  // dropped or reported as missed do not come back at the next restore.
  std::vector<SavedReminder> saved = std::move(cx.block.reminders);
  cx.block.reminders.clear();
  note_list_changed(cx.block, SavedList::Reminders);
  RestoredReminders back = restore_reminders(saved, wall_seconds(cx.clock), cx.now, cx.clock);
  // Appended, so reminders already in the live list stay.
  for (auto& r : back.live) cx.rem().reminders.push_back(std::move(r));
  if (!back.missed_items.empty()) cx.host.say_line(missed_reminders_line(back.missed_items));
  save_reminders_if_changed(cx);
}

void check_due_reminders(ChatContext& cx) {
  std::int64_t now = wall_seconds(cx.clock);
  auto& list = cx.rem().reminders;
  // Handles one reminder per call. If two are due together, the second is found on the next call,
  // so each gets its own announcement.
  if (auto i = first_due_reminder(list, cx.now, now)) {
    // A copy is needed because the entry is erased here and the branches below may push a new one
    // into the same list.
    Reminder r = list[*i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(*i));
    cx.host.bring_character_to_user();
    due_reminder_chime(cx);
    switch (r.kind) {
      case ReminderKind::Plain: fire_due_reminders(cx, r.text, {{4, 0}}); break;
      case ReminderKind::Work:
        // Work and break timers start each other, 1500 seconds of work and 300 of break, until
        // cancelled. The next period counts from now, not from the planned end of the last.
        list.push_back(Reminder{"Back to work!", add_sat(now, 300), cx.now, cx.now + 300, ReminderKind::Break});
        fire_due_reminders(cx, "Break time!", {{4, 0}, {15, 0}});
        break;
      case ReminderKind::Break:
        list.push_back(Reminder{"Break time!", add_sat(now, 1500), cx.now, cx.now + 1500, ReminderKind::Work});
        fire_due_reminders(cx, "Back to work!", {{3, 0}});
        break;
    }
  }
  save_reminders_if_changed(cx);
  // Nudges go by the run clock and are not list entries, so they are never saved and cannot be
  // cancelled as reminders. Both may fire in one call, and the stretch line is then the one a
  // snooze repeats.
  if (cx.block.water_reminders && cx.now - cx.rem().last_water_nudge >= 3600.0f) {
    cx.rem().last_water_nudge = cx.now;
    fire_due_reminders(cx, "Drink some water!", {});
  }
  if (cx.block.stand_reminders && cx.now - cx.rem().last_stand_nudge >= 3600.0f) {
    cx.rem().last_stand_nudge = cx.now;
    fire_due_reminders(cx, "Stand up and stretch!", {{4, 0}});
  }
}

void set_health_nudge(ChatContext& cx, std::uint8_t which, bool on) {
  // Zero selects the water nudge, any other value the standing one. Setting the time to now makes
  // the first nudge come a full hour later.
  if (which == 0) {
    cx.block.water_reminders = on;
    cx.rem().last_water_nudge = cx.now;
  } else {
    cx.block.stand_reminders = on;
    // With water nudges on, the hour is counted as half gone, so the first stretch comes after
    // 1800 seconds. Switched on together, the two therefore fall half an hour apart.
    cx.rem().last_stand_nudge = cx.block.water_reminders ? cx.now - 1800.0f : cx.now;
  }
}

bool save_reminders_if_changed(ChatContext& cx) {
  // Every frame: compared in place first, so an unchanged list costs no copies.
  const auto& live = cx.rem().reminders;
  const auto& saved = cx.block.reminders;
  if (live.size() == saved.size()) {
    bool same = true;
    for (std::size_t i = 0; i < live.size() && same; ++i) {
      const Reminder& r = live[i];
      const SavedReminder& s = saved[i];
      // Must yield the same word as to_saved_reminder. If the two differed, this quick comparison
      // would fail each time and the copies below would be made for nothing.
      const std::string_view word =
          r.kind == ReminderKind::Plain && r.at_clock_time ? kClockReminderWord : reminder_kind_word(r.kind);
      same = r.due == s.due && s.kind == word && r.text == s.text;
    }
    if (same) return false;
  }
  std::vector<SavedReminder> fresh;
  fresh.reserve(cx.rem().reminders.size());
  for (auto& r : cx.rem().reminders) fresh.push_back(to_saved_reminder(r));
  if (fresh == cx.block.reminders) return false;
  // Only a real difference gets this far, so the change is noted, and true returned, only when the
  // saved list was in fact replaced.
  cx.block.reminders = std::move(fresh);
  note_list_changed(cx.block, SavedList::Reminders);
  return true;
}

void restore_cancelled_reminders(ChatContext& cx, const std::vector<SavedReminder>& saved) {
  std::int64_t now = wall_seconds(cx.clock);
  auto& list = cx.rem().reminders;
  for (auto& s : saved) {
    // A reminder that is already live with the same time and text is skipped, so undoing twice
    // does not double it.
    bool live = std::any_of(list.begin(), list.end(), [&](const Reminder& r) { return r.due == s.due && r.text == s.text; });
    if (live) continue;
    auto kind = reminder_kind_from_word(s.kind).value_or(ReminderKind::Plain);
    // A time that passed while the reminder was cancelled leaves 0 seconds, which makes it due at
    // the next check.
    float left = s.due > now ? static_cast<float>(s.due - now) : 0.0f;
    // The start is set to now, so the length cancel_timer sees from here on is the time that was
    // left, not the one first asked for.
    list.push_back(Reminder{s.text, s.due, cx.now, cx.now + left, kind, s.kind == kClockReminderWord});
  }
  save_reminders_if_changed(cx);
}

}  // namespace zeppik::chat
