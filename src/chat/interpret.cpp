/*
 * Turns one chat message into a ParsedMessage: a reply line and, where something is to be done, a
 * command. The message is first lower-cased, and many ways of asking for a reminder are rewritten
 * into one "remind me ..." form. The result is split into words, bundled with the clock and
 * catalogues into an Interp, and offered to the steps of kChain in order. A step returns nullopt
 * to pass the message on, and the first that returns a value ends the search, so a step's place in
 * the chain is its priority.
 */
#include "src/chat/interpret.h"

#include <array>
#include <ctime>

#include "src/chat/reminders.h"
#include "src/chat/talk_body.h"
#include "src/chat/talk_companion.h"
#include "src/chat/talk_desk.h"
#include "src/chat/talk_gadgets.h"
#include "src/chat/talk_home.h"
#include "src/chat/talk_homes.h"
#include "src/chat/talk_modes.h"
#include "src/chat/talk_outfit.h"
#include "src/chat/talk_sticky.h"
#include "src/chat/talk_windows.h"
#include "src/chat/time_words.h"

namespace zeppik::chat {

// Gives back one of two texts. Reminders, wake-ups and politely asked timers come back trimmed,
// stripped of their opening courtesies and, where needed, reworded; all other messages come back
// whole in lower case, with only the hourglass words replaced. Later steps can therefore still
// meet "please" or "can you" at the start of a text.
std::string working_text(std::string_view message) {
  std::string lower = to_lower(message);
  // The hourglass on the desk is the timer: "hourglass 1 minute" is a one-minute timer.
  for (std::string_view h : {"hourglass", "sand timer", "egg timer"}) lower = replace_all(lower, h, "timer");
  // Kept as a string of its own because t is a view into it, and because it is compared with the
  // stripped text near the end.
  std::string trimmed(trim(lower));
  std::string_view t = trimmed;
  // Each pass removes one opening and starts the list again, so stacked ones go in whatever order
  // they come: "hey can you please remind me" loses "hey ", then "can you ", then "please ". The
  // loop ends on the first pass that removes nothing.
  bool stripped = true;
  while (stripped) {
    stripped = false;
    for (auto p : {"please ", "can you ", "could you ", "would you ", "will you ", "hey zeppik, ", "hey zeppik ",
                   "zeppik, ", "hey, ", "hey ", "ok ", "okay ", "ok, ", "okay, "}) {
      if (starts_with(t, p)) {
        t = trim(t.substr(std::string_view(p).size()));
        stripped = true;
        break;
      }
    }
  }
  // From here the text is rebuilt, not just narrowed, so it needs its own string. The rewrites
  // below all produce a text starting with "remind me ".
  std::string out(t);
  for (auto p : {"i need reminding ", "i need a reminder ", "i need to be reminded "})
    if (starts_with(out, p)) out = "remind me " + out.substr(std::string_view(p).size());
  // The time said first ("next wednesday at noon remind me to book the mot", "tomorrow morning remind me to ...")
  // reads as said after "remind me".
  if (auto at = out.find(" remind me "); at != std::string::npos && only_time_words(out.substr(0, at)))
    out = "remind me " + out.substr(0, at) + out.substr(at + 10);
  // Other ways of asking for a reminder read as "remind me": "nudge me in 5 minutes about the meeting".
  for (auto p : {"nudge me ", "ping me ", "buzz me ", "give me a nudge ", "give me a shout ", "don't let me forget ",
                 "dont let me forget ", "do not let me forget "}) {
    // At most one of these openings is rewritten; the break below leaves the loop once out has
    // changed.
    if (!starts_with(out, p)) continue;
    std::string rest = out.substr(std::string_view(p).size());
    const bool forget = has_phrase(p, "forget");
    // "don't let me forget the milk" has no "to" of its own, so it becomes "remind me to the
    // milk". A rest that starts with "to ", "in " or "at " is left alone, since it already opens
    // with the task or the time.
    if (forget && !starts_with(rest, "to ") && !starts_with(rest, "in ") && !starts_with(rest, "at ")) rest = "to " + rest;
    // Without a "to" the task is looked for after "about": "in 5 minutes about the meeting"
    // becomes "in 5 minutes to the meeting". The 6 and 7 are the lengths of "about " and " about
    // ".
    if (rest.find(" to ") == std::string::npos && !starts_with(rest, "to ")) {
      const auto about = rest.find(" about ");
      if (starts_with(rest, "about ")) rest = "to " + rest.substr(6);
      else if (about != std::string::npos) rest = rest.substr(0, about) + " to " + rest.substr(about + 7);
    }
    out = "remind me " + rest;
    break;
  }
  for (auto p : {"set me a reminder ", "set a reminder ", "set reminder ", "create a reminder ", "add a reminder ",
                 "make a reminder ", "new reminder ", "reminder "}) {
    // The longer openings stand before the bare "reminder ", and again only one is rewritten.
    if (!starts_with(out, p)) continue;
    std::string rest = out.substr(std::string_view(p).size());
    std::string x = rest;
    // "for" can introduce a clock time, a length of time or the task itself, and the three are
    // tested in that order. What follows it decides whether it turns into "at", turns into "in" or
    // is dropped.
    if (starts_with(rest, "for ")) {
      std::string w = rest.substr(4);
      auto first = split_white(w);
      // Only the first word is tried as a clock time, with "at " put before it: for "5pm to call
      // mum" the probe is "at 5pm". If that reads, the whole rest becomes "at 5pm to call mum".
      std::string probe = "at " + (first.empty() ? std::string() : std::string(first[0]));
      if (read_clock_time(probe)) {
        x = "at " + w;
      } else if (duration_in_words(split_alnum_words(w))) {
        // The length of time is searched for in all the words after "for", not only at their
        // start.
        x = "in " + w;
      } else {
        x = w;
      }
    }
    out = "remind me " + x;
    break;
  }
  if (starts_with(out, "remind me ") || starts_with(out, "wake me")) {
    // A colon may stand for "to": "remind me at 5: call mum" becomes "remind me at 5 to call mum".
    // The space after the colon is part of the search, so the colon in "5:30" is not taken for
    // one, and a "to" already said before the colon leaves the text as it is.
    auto colon = out.find(": ");
    if (colon != std::string::npos && out.substr(0, colon).find(" to ") == std::string::npos)
      out = out.substr(0, colon) + " to " + out.substr(colon + 2);
    return out;
  }
  // The texts can differ here only because an opening was stripped, as a rewritten one starts with
  // "remind me " and has already returned. So "please set a timer for 5 minutes" goes on without
  // its "please".
  if (out != trimmed && (starts_with(out, "set a timer") || starts_with(out, "set an alarm") || starts_with(out, "start a timer")))
    return out;
  return lower;
}

namespace {

// What the steps may read about one message. It holds views and references and owns nothing, so it
// must not outlive the interpret_message call that fills it. text is the result of working_text,
// while typed is the message as written, with its capitals.
struct Interp {
  std::string_view text;
  const Words& words;
  float r;
  const WallClock& clock;
  std::string_view typed;
  const std::vector<std::string>& setup_names;
  const PlayCatalogues& cat;
};
using Step = std::optional<ParsedMessage> (*)(const Interp&);
using Result = std::optional<ParsedMessage>;

// The reply is left empty and only the command carries the site.
Result website_sign_in(const Interp& in) {
  if (auto site = website_sign_in_request(in.text)) return make_parsed_message("", cmd::SignInWebsite{*site});
  return std::nullopt;
}
// A specific vault request wins over the general kinds. Both kinds open the vault and differ only
// in the reply line.
Result vault(const Interp& in) {
  if (auto m = vault_request_phrase(in.text)) return m;
  switch (vault_phrase_kind(in.text)) {
    case VaultAnswer::Vault: return make_parsed_message(std::string(kVaultOpenLine), cmd::OpenVault{});
    case VaultAnswer::Secret: return make_parsed_message(std::string(kSecretLine), cmd::OpenVault{});
    case VaultAnswer::Neither: break;
  }
  return std::nullopt;
}
// The phrase counts wherever it stands in the text.
Result mode_question(const Interp& in) {
  if (has_phrase(in.text, "what mode") || has_phrase(in.text, "which mode")) return make_parsed_message("", cmd::DescribeMode{});
  return std::nullopt;
}
Result welcome_tour(const Interp& in) {
  // Up to eight words only: phrases such as "a tour" or "get started" turn up in longer sentences
  // about other things, and those pass on to the later steps.
  if (in.words.size() < 9 &&
      has_any_phrase(in.text, {"show me around", "show me round", "the tour", "a tour", "welcome tour", "getting started",
                               "get started", "onboarding", "the welcome", "show me how this works", "how does this work"}))
    return make_parsed_message("Here's the welcome again! It's on Home.", cmd::StartTour{});
  return std::nullopt;
}
// A day and a clock time said once ("remind me tomorrow at 9am to pay rent", "remind me on friday at 10am to call
// mum") are a reminder at that moment, with the task as its text. None when the moment is not ahead or no task is left.
Result dated_reminder(const DueParse& p, const WallClock& clock) {
  // Needs both a day and a clock time, and no repeat. Whatever is turned down here can still
  // become a list item in dated_todo.
  if (!p.todo.date || !p.todo.time || p.todo.repeat != TodoRepeat::Never) return std::nullopt;
  const std::int64_t now = clock.now_unix();
  // The current local time serves as a template whose date and time fields are then overwritten.
  std::tm want = clock.local(now);
  // std::tm counts years from 1900 and months from 0, so 2031 is stored as 131 and January as 0.
  want.tm_year = p.todo.date->year - 1900;
  want.tm_mon = p.todo.date->month - 1;
  want.tm_mday = p.todo.date->day;
  // The time of day is held in seconds since midnight: 34200 gives 34200 / 3600 = 9 hours and
  // 34200 / 60 % 60 = 30 minutes, so 9:30.
  want.tm_hour = static_cast<int>(p.todo.time->seconds / 3600);
  want.tm_min = static_cast<int>(p.todo.time->seconds / 60 % 60);
  want.tm_sec = 0;
  // The template carries the daylight-saving flag of today, which may be wrong for the wanted day.
  // A negative value makes mktime work it out for that date; with the old flag the reminder could
  // land an hour off.
  want.tm_isdst = -1;
  const std::time_t at = std::mktime(&want);
  // mktime reports failure as -1. A moment equal to now is turned down as well, so the delay
  // handed to the command is above zero.
  if (at == static_cast<std::time_t>(-1) || static_cast<std::int64_t>(at) <= now) return std::nullopt;
  std::string_view task = strip_trailing(trim(p.todo.title), ".!?,");
  // The words of the day's part left before the task ("tomorrow morning at 8 to call the plumber").
  for (bool again = true; again;) {
    // Goes round until no lead is left, because removing one can uncover another: "morning to call
    // the plumber" loses "morning " on the first pass and "to " on the second.
    again = false;
    for (std::string_view lead : {"to ", "about ", "that ", "in the morning ", "in the afternoon ", "in the evening ",
                                  "morning ", "afternoon ", "evening ", "night "})
      if (starts_with(task, lead)) task = trim(task.substr(lead.size())), again = true;
  }
  const std::string tidy = tidy_reminder_text(task);
  // With no task left there is nothing to remind about, so the caller goes on to its list-item
  // route.
  if (tidy.empty()) return std::nullopt;
  // A temporary reminder with just its due moment set, so that describe_due_time can word the time
  // for the reply.
  Reminder r;
  r.due = static_cast<std::int64_t>(at);
  std::string when = describe_due_time(r, clock).second;  // "Tomorrow at 9:00 am", "Fri Jan 9 at 10:00 am"
  // The phrase lands in the middle of a sentence: "Tomorrow at 9:00 am" gets a small first letter,
  // while a phrase that opens with neither "Today" nor "Tomorrow" gets "on " before it.
  if (starts_with(when, "Today") || starts_with(when, "Tomorrow")) when[0] = static_cast<char>(when[0] - 'A' + 'a');
  else when = "on " + when;
  // The command takes the delay in seconds from the now read above, not the moment itself.
  return make_parsed_message("Okay! I'll remind you " + when + ".",
                             cmd::AddReminder{tidy, static_cast<float>(static_cast<std::int64_t>(at) - now), true});
}

// Sorts "remind me" requests that name a day: one with a clock time still ahead becomes a
// reminder, and others, such as a day without a time or a repeat, go on the to-do list. Requests
// without a day are left to the timer steps further down the chain.
Result dated_todo(const Interp& in) {
  // A time that cannot be, or cannot be read, is said so before anything is set.
  if (auto problem = reminder_time_problem(in.text, in.words, in.clock)) return problem;
  if (!starts_with(in.text, "remind me ")) return std::nullopt;
  // The 10 is the length of "remind me ". The tidied text is kept in a named string because rest
  // is a view into it.
  const std::string tidied = tidy_reminder_text(in.text.substr(10));
  std::string_view rest = tidied;
  LocalNow now = local_now(in.clock);
  DueParse p = parse_due_date(rest, now);
  if (!p.has_day || p.todo.title.empty()) return std::nullopt;
  // A single reminder for today with a clock time is passed on, which lets timers_and_reminders
  // try it.
  if (p.todo.date && *p.todo.date == now.date && p.todo.repeat == TodoRepeat::Never && read_clock_time(in.text))
    return std::nullopt;
  if (auto reminder = dated_reminder(p, in.clock)) return reminder;
  // Built from the full rest, not from the parsed title, so the words for the day and the repeat
  // stay in the item. "next monday about the dentist" therefore ends up as "next monday the
  // dentist", and the title serves only to show that "about" opened the task.
  std::string item(starts_with(rest, "to ") ? rest.substr(3) : rest);
  // "remind me next monday about the dentist": the item is the dentist.
  if (starts_with(p.todo.title, "about "))
    if (const std::size_t at = item.find("about "); at != std::string::npos && (at == 0 || item[at - 1] == ' '))
      item.erase(at, 6);
  // The reply has to be made first, because item is moved into the command below.
  std::string reply = added_to_list_reply(item, in.clock);
  // The briefing is promised only for an item without a clock time.
  if (!p.todo.time) reply += " I'll bring it up in your morning briefing.";
  return make_parsed_message(std::move(reply), cmd::AddTodo{std::move(item)});
}
// Answers with advice and no command when a timer, alarm or reminder is asked for more than a day
// ahead. It has to stand before timers_and_reminders, which would otherwise see the request first.
// Requests to cancel, stop or clear are let through.
Result timer_too_long(const Interp& in) {
  if (!any_word_of(in.words, {"remind", "timer", "alarm"}) || any_word_of(in.words, {"cancel", "stop", "clear"}))
    return std::nullopt;
  auto d = duration_in_words(in.words);
  // 86400 seconds is 24 hours. Exactly a day still passes on, and only a longer time is answered
  // here.
  if (!d || *d <= 86400.0f) return std::nullopt;
  return make_parsed_message(
      "I can set a timer for up to a day. For later than that, put it on your list with a day: \"add renew passport "
      "saturday 9am to my list\".",
      std::nullopt);
}
Result timers_and_reminders(const Interp& in) { return parse_timer_phrases(in.text, in.words); }
Result day_helpers(const Interp& in) { return day_helper_phrases(in.text, in.words, in.r, in.clock); }
// Three wordings count: "accessibility" anywhere, "permission" with a word about giving or finding
// it, or "allow" together with Zeppik or windows and a "how" or "where".
Result accessibility_permission(const Interp& in) {
  const Words& w = in.words;
  bool asks = has_phrase(in.text, "accessibility") ||
              (any_word_of(w, {"permission", "permissions"}) &&
               any_word_of(w, {"give", "grant", "how", "where", "open", "settings", "fix", "need", "allow"})) ||
              (word_in_list("allow", w) && any_word_of(w, {"zeppik", "windows", "window"}) && any_word_of(w, {"how", "where"}));
  // Naming another permission rules the request out, even when "accessibility" is said too,
  // because the command opens only the accessibility page.
  if (!asks || any_word_of(w, {"calendar", "calendars", "notification", "notifications", "microphone", "camera"}))
    return std::nullopt;
  return make_parsed_message("Opening the right page: switch Zeppik on there.", cmd::OpenAccessibilitySettings{});
}
Result lookout(const Interp& in) {
  const Words& w = in.words;
  // Both signs are needed: "what is a telescope?" passes on as a question, while a bare
  // "telescope?" still counts as a request.
  bool question = !w.empty() && is_question_word(w[0]) && !in.text.empty() && in.text.back() == '?';
  if (question) return std::nullopt;
  // The telescope words are tested first, so they win when a torch is named as well.
  if (any_word_of(w, {"telescope", "spyglass", "binocular", "binoculars"})) return make_parsed_message("", cmd::Lookout{1});
  // A light mentioned with the cursor, pointer or mouse is not claimed here and goes on down the
  // chain.
  if ((any_word_of(w, {"flashlight", "torch"}) || has_phrase(in.text, "flash light")) &&
      !any_word_of(w, {"cursor", "pointer", "mouse"}))
    return make_parsed_message("", cmd::Lookout{0});
  return std::nullopt;
}

// The phrase families, each at its place in the chain.
Result mode_switch(const Interp& in) { return mode_switch_step(in.text, in.words); }
Result snooze(const Interp& in) { return snooze_step(in.text, in.words); }
// The interpreter's own pass knows no saved names; the clause reader passes them on its first try.
Result window_setups(const Interp& in) {
  if (auto o = parse_setup_phrases(in.text, {})) return make_parsed_message("", cmd::WindowSetups{std::move(*o)});
  return std::nullopt;
}
Result sticky_notes(const Interp& in) {
  if (auto d = parse_desk_items(in.text, in.words)) return make_parsed_message("", cmd::DeskItems{std::move(*d)});
  return std::nullopt;
}
Result presenting(const Interp& in) {
  if (auto a = presenting_phrase(in.text, in.words)) return make_parsed_message("", cmd::Presentation{*a});
  return std::nullopt;
}
Result gadgets(const Interp& in) {
  if (auto j = parse_gadget_phrases(in.text, in.words)) return make_parsed_message("", cmd::MacJob{*j});
  return std::nullopt;
}
// A weapon named in a close request belongs to that request.
Result weapon_choice(const Interp& in) {
  // The result serves only as a test. close_windows, two places further on, reads the phrase again
  // to build the command, so both steps must use the same close_phrase for the request to keep its
  // weapon.
  if (close_phrase(in.text, in.words)) return std::nullopt;
  if (auto w = weapon_choice_phrase(in.words)) return make_parsed_message("", cmd::SetCloseWeapon{*w});
  return std::nullopt;
}
Result windows(const Interp& in) {
  if (auto o = parse_window_phrases(in.text, in.words)) return make_parsed_message("", cmd::WindowSetups{std::move(*o)});
  return std::nullopt;
}
Result close_windows(const Interp& in) {
  if (auto o = close_phrase(in.text, in.words)) return make_parsed_message("", cmd::Shoot{std::move(*o)});
  return std::nullopt;
}
Result lasso(const Interp& in) {
  if (auto o = lasso_phrase(in.text, in.words)) return make_parsed_message("", cmd::Lasso{std::move(*o)});
  return std::nullopt;
}
Result homes(const Interp& in) {
  if (auto h = parse_home_phrases(in.words)) return make_parsed_message("", cmd::SetHome{*h});
  return std::nullopt;
}
Result go_home(const Interp& in) {
  if (is_go_home_request(in.text, in.words)) return make_parsed_message("", cmd::GoHome{});
  return std::nullopt;
}
Result quiet_mode(const Interp& in) { return quiet_mode_step(in.text, in.words); }
Result focus(const Interp& in) { return focus_step(in.text, in.words); }
Result talking(const Interp& in) { return talking_step(in.text, in.words); }
Result sound(const Interp& in) { return sound_step(in.text, in.words); }
Result fly(const Interp& in) { return fly_step(in.text, in.words, in.r); }
// Gets the message as typed besides the lower-case text, since the capitals of a name are lost in
// the latter; user_name does the same.
Result character_name(const Interp& in) { return character_name_step(in.typed, in.text); }
Result outfit(const Interp& in) { return outfit_step(outfit_changes(in.text, in.words)); }
Result hide_and_seek(const Interp& in) { return hide_and_seek_step(in.text, in.words, in.r); }
Result day_so_far(const Interp& in) { return day_so_far_step(in.text, in.words, in.r); }
Result tag(const Interp& in) { return tag_step(in.text, in.words, in.r); }
Result friend_visit(const Interp& in) { return friend_step(in.text, in.words, in.r); }
Result pet(const Interp& in) { return pet_step(in.text, in.words, in.r); }
Result calm(const Interp& in) { return calm_step(in.text, in.words); }
Result playful(const Interp& in) { return playful_step(in.text, in.words); }
Result small_acts(const Interp& in) { return small_acts_step(in.text, in.words, in.r); }
Result user_name(const Interp& in) { return user_name_step(in.typed, in.text); }
Result weather_off(const Interp& in) { return weather_off_step(in.text, in.words, in.r, in.cat); }
Result random_event(const Interp& in) { return random_event_step(in.text, in.words, in.r); }
Result held_props(const Interp& in) { return held_props_step(in.text, in.words, in.r); }
// The catalogue is asked which act the text names, and only when there is one are that act's own
// lines fetched for the reply.
Result acts_by_name(const Interp& in) {
  const std::optional<std::uint8_t> act = in.cat.act_for_message(in.text);
  if (!act) return std::nullopt;
  return acts_by_name_step(*act, in.cat.act_lines(*act), in.r);
}
Result dock_prank(const Interp& in) { return dock_prank_step(in.text, in.words, in.r); }
Result desk(const Interp& in) { return desk_step(in.text, in.words, in.r); }
Result game_by_name(const Interp& in) { return game_by_name_step(in.text, in.words, in.r, in.cat); }
Result any_game(const Interp& in) { return any_game_step(in.text, in.words, in.r, in.cat); }
Result sports_question(const Interp& in) { return sports_question_step(in.text, in.words); }
Result sport_by_name(const Interp& in) { return sport_by_name_step(in.text, in.words, in.r, in.cat); }
Result any_sport(const Interp& in) { return any_sport_step(in.text, in.words, in.r, in.cat); }
Result ride(const Interp& in) { return ride_step(in.text, in.words, in.r, in.cat); }
Result weather_question(const Interp& in) { return weather_question_step(in.text, in.words); }
Result weather_effect(const Interp& in) { return weather_effect_step(in.text, in.words, in.r, in.cat); }
Result mail(const Interp& in) { return mail_step(in.text, in.words, in.r); }
Result open_app(const Interp& in) { return open_app_step(in.text, in.words, in.r); }
Result push_window(const Interp& in) { return push_window_step(in.text, in.words, in.r); }
Result lift_window(const Interp& in) { return lift_window_step(in.text, in.words, in.r); }
Result lift_all_the_way(const Interp& in) { return lift_all_the_way_step(in.text, in.words, in.r); }
Result ball(const Interp& in) { return ball_step(in.text, in.words, in.r); }
Result chase_pointer(const Interp& in) { return chase_pointer_step(in.text, in.words, in.r); }
Result push_ups(const Interp& in) { return push_ups_step(in.text, in.words, in.r); }
// The three question steps stand before the steps that perform a dance, activity or gesture, so
// they get the first look at a text that mentions one.
Result gestures_question(const Interp& in) { return gestures_question_step(in.text, in.words, in.r); }
Result moves_question(const Interp& in) { return moves_question_step(in.text, in.words, in.r); }
Result dances_question(const Interp& in) { return dances_question_step(in.text, in.words, in.r); }
Result dance_by_name(const Interp& in) { return dance_by_name_step(in.text, in.words, in.r); }
Result activity_by_name(const Interp& in) { return activity_by_name_step(in.text, in.words, in.r); }
Result gesture(const Interp& in) { return gesture_step(in.text, in.words, in.r); }
Result kick(const Interp& in) { return kick_step(in.text, in.words, in.r); }
Result get_up(const Interp& in) { return get_up_step(in.text, in.words, in.r); }
Result sleep(const Interp& in) { return sleep_step(in.text, in.words, in.r); }
Result sit(const Interp& in) { return sit_step(in.text, in.words, in.r); }
Result groove(const Interp& in) { return groove_step(in.text, in.words, in.r); }
Result window_hopping(const Interp& in) { return window_hopping_step(in.text, in.words, in.r); }
Result climb(const Interp& in) { return climb_step(in.text, in.words, in.r); }
Result peek(const Interp& in) { return peek_step(in.text, in.words, in.r); }
Result look_around(const Interp& in) { return look_around_step(in.text, in.words, in.r); }
Result wander(const Interp& in) { return wander_step(in.text, in.words, in.r); }
Result think(const Interp& in) { return think_step(in.text, in.words, in.r); }
Result stretch(const Interp& in) { return stretch_step(in.text, in.words, in.r); }
Result wave(const Interp& in) { return wave_step(in.text, in.words, in.r); }
Result run(const Interp& in) { return run_step(in.text, in.words, in.r); }
Result walk(const Interp& in) { return walk_step(in.text, in.words, in.r); }
Result jump(const Interp& in) { return jump_step(in.text, in.words, in.r); }
Result turn_around(const Interp& in) { return turn_around_step(in.text, in.words, in.r); }
Result greeting(const Interp& in) { return greeting_step(in.text, in.words, in.r); }
Result how_are_you(const Interp& in) { return how_are_you_step(in.text, in.words, in.r); }
Result name_question(const Interp& in) { return name_question_step(in.text, in.words, in.r); }
Result goodbye(const Interp& in) { return goodbye_step(in.text, in.words, in.r); }
Result thanks(const Interp& in) { return thanks_step(in.text, in.words, in.r); }
Result compliment(const Interp& in) { return compliment_step(in.text, in.words, in.r); }
Result help(const Interp& in) { return help_step(in.text, in.words, in.r); }
// Takes whatever the others passed on and returns a result with no reply and no command. It must
// stay last, as a step placed after it would not be reached.
Result nothing(const Interp&) { return make_parsed_message("", std::nullopt); }

// Order is meaning here. Narrow readings stand before broad ones, as with game_by_name before
// any_game, and timer_too_long before timers_and_reminders. When adding or removing a step, change
// the size too: too many names do not compile, but too few leave null pointers at the end, which
// the loop would call if it got that far.
constexpr std::array<Step, 91> kChain = {
    website_sign_in, vault, mode_question, mode_switch, snooze, welcome_tour, dated_todo, timer_too_long,
    timers_and_reminders, window_setups, sticky_notes, presenting, gadgets, weapon_choice, windows, close_windows,
    day_helpers, accessibility_permission, lookout, lasso, homes, go_home, quiet_mode, focus, talking, sound, fly,
    character_name, outfit, hide_and_seek, day_so_far, tag, friend_visit, pet, calm, playful, small_acts, user_name,
    weather_off, random_event, held_props, acts_by_name, dock_prank, desk, game_by_name, any_game, sports_question,
    sport_by_name, any_sport, ride, weather_question, weather_effect, mail, open_app, push_window, lift_window,
    lift_all_the_way, ball, chase_pointer, push_ups, gestures_question, moves_question, dances_question,
    dance_by_name, activity_by_name, gesture, kick, get_up, sleep, sit, groove, window_hopping, climb, peek,
    look_around, wander, think, stretch, wave, run, walk, jump, turn_around, greeting, how_are_you, name_question,
    goodbye, thanks, compliment, help, nothing};

}  // namespace

// The count includes the closing step that accepts everything.
std::size_t interpreter_step_count() { return kChain.size(); }

ParsedMessage interpret_message(std::string_view message, float r, const WallClock& clock,
                                const std::vector<std::string>& setup_names, const PlayCatalogues& catalogues) {
  // The text and the words are locals that in refers to, so they must stay alive and unchanged
  // until the chain has finished.
  std::string text = working_text(message);
  // A point between digits stays in its word, so "1.5 hours" is an hour and a half, not five hours.
  Words words = split_words_keeping_decimals(text);
  // The values are matched to the fields of Interp by position, so a field moved there must be
  // moved here too. message goes in as typed, next to the worked text.
  Interp in{text, words, r, clock, message, setup_names, catalogues};
  for (Step step : kChain)
    if (auto result = step(in)) return std::move(*result);
  return {};
}

}  // namespace zeppik::chat
