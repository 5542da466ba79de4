#include "src/chat/interpret.h"

#include <array>

#include "src/chat/time_words.h"

namespace zeppik::chat {

std::string working_text(std::string_view message) {
  std::string lower = to_lower(message);
  std::string trimmed(trim(lower));
  std::string_view t = trimmed;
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
  std::string out(t);
  for (auto p : {"set me a reminder ", "set a reminder ", "set reminder ", "create a reminder ", "add a reminder ",
                 "make a reminder ", "new reminder ", "reminder "}) {
    if (!starts_with(out, p)) continue;
    std::string rest = out.substr(std::string_view(p).size());
    std::string x = rest;
    if (starts_with(rest, "for ")) {
      std::string w = rest.substr(4);
      auto first = split_white(w);
      std::string probe = "at " + (first.empty() ? std::string() : std::string(first[0]));
      if (read_clock_time(probe)) {
        x = "at " + w;
      } else if (duration_in_words(split_alnum_words(w))) {
        x = "in " + w;
      } else {
        x = w;
      }
    }
    out = "remind me " + x;
    break;
  }
  if (starts_with(out, "remind me ") || starts_with(out, "wake me")) {
    auto colon = out.find(": ");
    if (colon != std::string::npos && out.substr(0, colon).find(" to ") == std::string::npos)
      out = out.substr(0, colon) + " to " + out.substr(colon + 2);
    return out;
  }
  if (out != trimmed && (starts_with(out, "set a timer") || starts_with(out, "set an alarm") || starts_with(out, "start a timer")))
    return out;
  return lower;
}

namespace {

struct Interp {
  std::string_view text;
  const Words& words;
  float r;
  const WallClock& clock;
  std::string_view typed;
  const std::vector<std::string>& setup_names;
};
using Step = std::optional<ParsedMessage> (*)(const Interp&);
using Result = std::optional<ParsedMessage>;

Result website_sign_in(const Interp& in) {
  if (auto site = website_sign_in_request(in.text)) return make_parsed_message("", cmd::SignInWebsite{*site});
  return std::nullopt;
}
Result vault(const Interp& in) {
  switch (vault_phrase_kind(in.text)) {
    case VaultAnswer::Vault: return make_parsed_message(std::string(kVaultOpenLine), cmd::OpenVault{});
    case VaultAnswer::Secret: return make_parsed_message(std::string(kSecretLine), cmd::OpenVault{});
    case VaultAnswer::Neither: break;
  }
  return std::nullopt;
}
Result mode_question(const Interp& in) {
  if (has_phrase(in.text, "what mode") || has_phrase(in.text, "which mode")) return make_parsed_message("", cmd::DescribeMode{});
  return std::nullopt;
}
Result welcome_tour(const Interp& in) {
  if (in.words.size() < 9 &&
      has_any_phrase(in.text, {"show me around", "show me round", "the tour", "a tour", "welcome tour", "getting started",
                               "get started", "onboarding", "the welcome", "show me how this works", "how does this work"}))
    return make_parsed_message("Here's the welcome again! It's on Home.", cmd::StartTour{});
  return std::nullopt;
}
Result dated_todo(const Interp& in) {
  if (!starts_with(in.text, "remind me ")) return std::nullopt;
  std::string_view rest = strip_trailing(trim(in.text.substr(10)), ".!?");
  LocalNow now = local_now(in.clock);
  DueParse p = parse_due_date(rest, now);
  if (!p.has_day || p.todo.title.empty()) return std::nullopt;
  if (p.todo.date && *p.todo.date == now.date && p.todo.repeat == TodoRepeat::Never && read_clock_time(in.text))
    return std::nullopt;
  std::string item(starts_with(rest, "to ") ? rest.substr(3) : rest);
  std::string reply = added_to_list_reply(item, in.clock);
  if (!p.todo.time) reply += " I'll bring it up in your morning briefing.";
  return make_parsed_message(std::move(reply), cmd::AddTodo{std::move(item)});
}
Result timer_too_long(const Interp& in) {
  if (!any_word_of(in.words, {"remind", "timer", "alarm"}) || any_word_of(in.words, {"cancel", "stop", "clear"}))
    return std::nullopt;
  auto d = duration_in_words(in.words);
  if (!d || *d <= 86400.0f) return std::nullopt;
  return make_parsed_message(
      "I can set a timer for up to a day. For later than that, put it on your list with a day: \"add renew passport "
      "saturday 9am to my list\".",
      std::nullopt);
}
Result timers_and_reminders(const Interp& in) { return parse_timer_phrases(in.text, in.words); }
Result day_helpers(const Interp& in) { return day_helper_phrases(in.text, in.words, in.r, in.clock); }
Result accessibility_permission(const Interp& in) {
  const Words& w = in.words;
  bool asks = has_phrase(in.text, "accessibility") ||
              (any_word_of(w, {"permission", "permissions"}) &&
               any_word_of(w, {"give", "grant", "how", "where", "open", "settings", "fix", "need", "allow"})) ||
              (word_in_list("allow", w) && any_word_of(w, {"zeppik", "windows", "window"}) && any_word_of(w, {"how", "where"}));
  if (!asks || any_word_of(w, {"calendar", "calendars", "notification", "notifications", "microphone", "camera"}))
    return std::nullopt;
  return make_parsed_message("Opening the right page: switch Zeppik on there.", cmd::OpenAccessibilitySettings{});
}
Result lookout(const Interp& in) {
  const Words& w = in.words;
  bool question = !w.empty() && is_question_word(w[0]) && !in.text.empty() && in.text.back() == '?';
  if (question) return std::nullopt;
  if (any_word_of(w, {"telescope", "spyglass", "binocular", "binoculars"})) return make_parsed_message("", cmd::Lookout{1});
  if ((any_word_of(w, {"flashlight", "torch"}) || has_phrase(in.text, "flash light")) &&
      !any_word_of(w, {"cursor", "pointer", "mouse"}))
    return make_parsed_message("", cmd::Lookout{0});
  return std::nullopt;
}

// Steps whose readers belong to the other phrase families (modes, windows, desk items, gadgets, acts, outfits,
// games, weather, movement and greetings). Each recognises nothing until its reader is built.
Result mode_switch(const Interp&) { return std::nullopt; }
Result snooze(const Interp&) { return std::nullopt; }
Result window_setups(const Interp&) { return std::nullopt; }
Result sticky_notes(const Interp&) { return std::nullopt; }
Result presenting(const Interp&) { return std::nullopt; }
Result gadgets(const Interp&) { return std::nullopt; }
Result weapon_choice(const Interp&) { return std::nullopt; }
Result windows(const Interp&) { return std::nullopt; }
Result close_windows(const Interp&) { return std::nullopt; }
Result lasso(const Interp&) { return std::nullopt; }
Result homes(const Interp&) { return std::nullopt; }
Result go_home(const Interp&) { return std::nullopt; }
Result quiet_mode(const Interp&) { return std::nullopt; }
Result focus(const Interp&) { return std::nullopt; }
Result talking(const Interp&) { return std::nullopt; }
Result sound(const Interp&) { return std::nullopt; }
Result fly(const Interp&) { return std::nullopt; }
Result character_name(const Interp&) { return std::nullopt; }
Result outfit(const Interp&) { return std::nullopt; }
Result hide_and_seek(const Interp&) { return std::nullopt; }
Result day_so_far(const Interp&) { return std::nullopt; }
Result tag(const Interp&) { return std::nullopt; }
Result friend_visit(const Interp&) { return std::nullopt; }
Result pet(const Interp&) { return std::nullopt; }
Result calm(const Interp&) { return std::nullopt; }
Result playful(const Interp&) { return std::nullopt; }
Result small_acts(const Interp&) { return std::nullopt; }
Result user_name(const Interp&) { return std::nullopt; }
Result weather_off(const Interp&) { return std::nullopt; }
Result random_event(const Interp&) { return std::nullopt; }
Result held_props(const Interp&) { return std::nullopt; }
Result acts_by_name(const Interp&) { return std::nullopt; }
Result dock_prank(const Interp&) { return std::nullopt; }
Result desk(const Interp&) { return std::nullopt; }
Result game_by_name(const Interp&) { return std::nullopt; }
Result any_game(const Interp&) { return std::nullopt; }
Result sports_question(const Interp&) { return std::nullopt; }
Result sport_by_name(const Interp&) { return std::nullopt; }
Result any_sport(const Interp&) { return std::nullopt; }
Result ride(const Interp&) { return std::nullopt; }
Result weather_question(const Interp&) { return std::nullopt; }
Result weather_effect(const Interp&) { return std::nullopt; }
Result mail(const Interp&) { return std::nullopt; }
Result open_app(const Interp&) { return std::nullopt; }
Result push_window(const Interp&) { return std::nullopt; }
Result lift_window(const Interp&) { return std::nullopt; }
Result lift_all_the_way(const Interp&) { return std::nullopt; }
Result ball(const Interp&) { return std::nullopt; }
Result chase_pointer(const Interp&) { return std::nullopt; }
Result push_ups(const Interp&) { return std::nullopt; }
Result gestures_question(const Interp&) { return std::nullopt; }
Result moves_question(const Interp&) { return std::nullopt; }
Result dances_question(const Interp&) { return std::nullopt; }
Result dance_by_name(const Interp&) { return std::nullopt; }
Result activity_by_name(const Interp&) { return std::nullopt; }
Result gesture(const Interp&) { return std::nullopt; }
Result kick(const Interp&) { return std::nullopt; }
Result get_up(const Interp&) { return std::nullopt; }
Result sleep(const Interp&) { return std::nullopt; }
Result sit(const Interp&) { return std::nullopt; }
Result groove(const Interp&) { return std::nullopt; }
Result window_hopping(const Interp&) { return std::nullopt; }
Result climb(const Interp&) { return std::nullopt; }
Result peek(const Interp&) { return std::nullopt; }
Result look_around(const Interp&) { return std::nullopt; }
Result wander(const Interp&) { return std::nullopt; }
Result think(const Interp&) { return std::nullopt; }
Result stretch(const Interp&) { return std::nullopt; }
Result wave(const Interp&) { return std::nullopt; }
Result run(const Interp&) { return std::nullopt; }
Result walk(const Interp&) { return std::nullopt; }
Result jump(const Interp&) { return std::nullopt; }
Result turn_around(const Interp&) { return std::nullopt; }
Result greeting(const Interp&) { return std::nullopt; }
Result how_are_you(const Interp&) { return std::nullopt; }
Result name_question(const Interp&) { return std::nullopt; }
Result goodbye(const Interp&) { return std::nullopt; }
Result thanks(const Interp&) { return std::nullopt; }
Result compliment(const Interp&) { return std::nullopt; }
Result help(const Interp&) { return std::nullopt; }
Result nothing(const Interp&) { return make_parsed_message("", std::nullopt); }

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

std::size_t interpreter_step_count() { return kChain.size(); }

ParsedMessage interpret_message(std::string_view message, float r, const WallClock& clock,
                                const std::vector<std::string>& setup_names) {
  std::string text = working_text(message);
  // A point between digits stays in its word, so "1.5 hours" is an hour and a half, not five hours.
  Words words = split_words_keeping_decimals(text);
  Interp in{text, words, r, clock, message, setup_names};
  for (Step step : kChain)
    if (auto result = step(in)) return std::move(*result);
  return {};
}

}  // namespace zeppik::chat
