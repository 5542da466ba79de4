#include "src/chat/talk_day.h"

#include <string>

#include "src/chat/time_words.h"

namespace zeppik::chat {
namespace {

const WordList kSwitchWords = {"on", "off", "enable", "disable", "turn", "switch", "stop", "don't", "dont", "no"};

std::optional<ParsedMessage> helper(std::string reply, std::string_view key, bool on) {
  return make_parsed_message(std::move(reply), cmd::SetHelperOption{key, on});
}

}  // namespace

std::optional<ParsedMessage> briefing_switch_phrase(std::string_view t, const Words& w, bool negated) {
  std::string verb = negated ? "No more" : "I'll do";
  bool sw = any_word_of(w, kSwitchWords);
  if (word_in_list("briefing", w) && sw) return helper(verb + " the morning briefing.", "briefing", !negated);
  if ((has_phrase(t, "wrap up") || has_phrase(t, "wrap-up")) && sw)
    return helper(verb + " the end-of-day wrap-up.", "wrap_up", !negated);
  if (has_phrase(t, "meeting prep"))
    return helper(std::string(negated ? "Turning off" : "Turning on") + " meeting prep.", "meeting_prep", !negated);
  return std::nullopt;
}

std::optional<ParsedMessage> briefing_request_phrase(std::string_view t, const Words&) {
  if (!has_any_phrase(t, {"brief me", "briefing", "my day look", "my day today", "plan for today", "today's plan",
                          "todays plan", "plan for the day", "rundown", "what's on today", "whats on today",
                          "what's today", "whats today", "what's my day", "whats my day", "start my day"}))
    return std::nullopt;
  return make_parsed_message("", cmd::MorningBriefing{});
}

std::optional<ParsedMessage> wrap_up_request_phrase(std::string_view t, const Words&) {
  if (!has_any_phrase(t, {"wrap up", "wrap-up", "end of day", "end of the day", "end my day", "how did today go",
                          "how was my day", "how did my day go", "daily summary", "day summary", "summary of my day",
                          "recap", "done for the day", "done for today", "calling it a day", "call it a day"}))
    return std::nullopt;
  return make_parsed_message("", cmd::WrapUp{});
}

std::optional<ParsedMessage> wellbeing_switch_phrase(std::string_view t, const Words& w, bool negated) {
  struct Row {
    std::string_view label, key;
  };
  std::optional<Row> row;
  if (has_phrase(t, "eye break")) row = Row{"eye breaks", "eye_breaks"};
  else if (word_in_list("posture", w)) row = Row{"posture checks", "posture"};
  else if (has_phrase(t, "break reminder") || has_phrase(t, "break nudge")) row = Row{"break reminders", "break_nudge"};
  else if (any_word_of(w, {"download", "downloads"}) &&
           any_word_of(w, {"alert", "alerts", "notify", "notifications", "tell"}))
    row = Row{"download alerts", "download_alerts"};
  else if (has_any_phrase(t, {"health alert", "health warning", "disk warning"}))
    row = Row{"health warnings", "health_alerts"};
  else if (has_any_phrase(t, {"mood check", "check-in", "check in"})) row = Row{"mood check-ins", "mood_checkin"};
  else if (word_in_list("gratitude", w) && any_word_of(w, {"prompt", "prompts", "question", "on", "off"}))
    row = Row{"gratitude prompts", "gratitude"};
  if (!row) return std::nullopt;
  return helper(std::string(negated ? "Turning off" : "Turning on") + " " + std::string(row->label) + ".", row->key,
                !negated);
}

std::optional<ParsedMessage> work_summary_phrase(std::string_view t, const Words&) {
  if (!has_any_phrase(t, {"how long have i", "work summary", "screen time", "how much have i worked"}))
    return std::nullopt;
  return make_parsed_message("Let me add it up...", cmd::ScreenTime{});
}

std::optional<ParsedMessage> water_mood_journal_phrase(std::string_view t, const Words& w) {
  // A question about the water ("how much water have i had") counts it; it logs none.
  if (has_any_phrase(t, {"how much water", "how many glasses", "how many cups of water", "drink enough water",
                         "drunk enough water", "had enough water", "drank enough water"}))
    return make_parsed_message("", cmd::WaterCount{});
  // "log water", "log a water", "add a water": a glass drunk, as the water button logs it.
  if (has_any_phrase(t, {"log water", "log a water", "log some water", "log my water", "add a water",
                         "log one water", "log a drink of water", "log a cup of water"}))
    return make_parsed_message("", cmd::LogWater{});
  if ((any_word_of(w, {"drank", "had", "finished"}) && word_in_list("water", w)) ||
      (has_phrase(t, "glass of water") && !has_phrase(t, "remind")))
    return make_parsed_message("", cmd::LogWater{});
  if (has_phrase(t, "how much water")) return make_parsed_message("", cmd::WaterCount{});
  if (has_any_phrase(t, {"my mood", "mood report", "how have i been feeling"}))
    return make_parsed_message("", cmd::MoodSummary{});
  if (has_any_phrase(t, {"my journal", "gratitude journal", "what was i grateful"}))
    return make_parsed_message("", cmd::GratitudeList{});
  if (auto entry = text_after_first_phrase(t, {"i'm grateful for ", "i am grateful for ", "grateful for ",
                                               "i'm thankful for ", "i am thankful for "})) {
    std::string text(strip_trailing(*entry, ".!"));
    if (!text.empty())
      return make_parsed_message("That's lovely. I've added it to your gratitude journal.",
                                 cmd::AddJournalEntry{std::move(text)});
  }
  return std::nullopt;
}

std::optional<ParsedMessage> stopwatch_phrase(std::string_view t, const Words& w) {
  std::optional<std::uint8_t> action;
  // "time me for 25 minutes" counts down: a timer, not the stopwatch.
  if (has_phrase(t, "time me for") && !word_in_list("stopwatch", w))
    if (auto d = duration_in_words(w); d && *d > 0)
      return make_parsed_message("Got it! I'll remind you in " + duration_words(*d) + ".",
                                 cmd::AddReminder{"Time's up!", *d});
  if (word_in_list("stopwatch", w) || has_phrase(t, "time me")) {
    if (any_word_of(w, {"stop", "end", "done", "finish"})) action = 1;
    else if (has_phrase(t, "how long")) action = 2;
    else if (any_word_of(w, {"check", "time", "status"}) && !has_phrase(t, "time me")) action = 2;
    else action = 0;
  } else if (has_phrase(t, "how long has it been")) {
    action = 2;
  }
  if (!action) return std::nullopt;
  return make_parsed_message("", cmd::Stopwatch{*action});
}

std::optional<std::uint32_t> first_whole_number(const Words& words) {
  for (auto w : words)
    if (auto n = parse_unsigned(w)) return n;
  return std::nullopt;
}

std::vector<std::uint32_t> roll_dice(std::uint64_t seed, std::uint32_t count, std::uint32_t sides) {
  std::vector<std::uint32_t> out;
  std::uint64_t s = seed;
  for (std::uint32_t i = 0; i < count; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    out.push_back(static_cast<std::uint32_t>((s >> 33) % sides) + 1);
  }
  return out;
}

std::optional<ParsedMessage> coin_and_dice_phrase(std::string_view t, const Words& w, float r) {
  if ((word_in_list("coin", w) && any_word_of(w, {"flip", "toss"})) || has_phrase(t, "heads or tails"))
    return make_parsed_message(r < 0.5f ? "Heads!" : "Tails!", std::nullopt);
  if (!word_in_list("roll", w) || !any_word_of(w, {"die", "dice", "d20", "d6"})) return std::nullopt;
  std::uint32_t sides = word_in_list("d20", w) ? 20 : 6;
  std::uint32_t count = word_in_list("dice", w) ? 2 : 1;
  if (auto n = first_whole_number(w); n && *n >= 1 && *n <= 6) count = *n;
  double scaled = static_cast<double>(r) * 1000003.0;
  std::uint64_t base = !(scaled > 0) ? 0 : scaled >= 18446744073709551615.0 ? UINT64_MAX : static_cast<std::uint64_t>(scaled);
  auto values = roll_dice(base + 7, count, sides);
  if (values.size() == 1) return make_parsed_message("You rolled a " + std::to_string(values[0]) + "!", std::nullopt);
  std::string s = "You rolled ";
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) s += " and ";
    s += std::to_string(values[i]);
    total += values[i];
  }
  return make_parsed_message(s + " (total " + std::to_string(total) + ")!", std::nullopt);
}

std::optional<std::pair<std::string_view, std::string_view>> split_at_first_space(std::string_view text) {
  std::size_t at = text.find(' ');
  if (at == std::string_view::npos) return std::nullopt;
  return std::make_pair(text.substr(0, at), text.substr(at + 1));
}

std::optional<ParsedMessage> decide_between_phrase(std::string_view t, const Words&, float r) {
  bool lead = starts_with(t, "should i ") || starts_with(t, "pick between ") || starts_with(t, "choose between ") ||
              starts_with(t, "pick ") || starts_with(t, "choose ") || starts_with(t, "help me decide");
  if (!lead || (!has_phrase(t, " or ") && !has_phrase(t, ","))) return std::nullopt;
  std::string_view rest = t;
  if (auto parts = split_at_first_space(t)) rest = parts->second;
  rest = strip_leading_repeated(rest, "i ");
  rest = strip_leading_repeated(rest, "between ");
  rest = strip_leading_repeated(rest, "me decide ");
  rest = strip_trailing(rest, "?.!");
  std::string joined = replace_all(rest, ", or ", ",");
  joined = replace_all(joined, " or ", ",");
  joined = replace_all(joined, " and ", ",");
  std::vector<std::string> options;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t comma = joined.find(',', start);
    std::string_view piece = std::string_view(joined).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    piece = trim(piece);
    if (!piece.empty()) options.emplace_back(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (options.size() < 2) return std::nullopt;
  float product = r * static_cast<float>(options.size());
  std::uint64_t idx = product > 0 ? static_cast<std::uint64_t>(product) : 0;
  return make_parsed_message("Hmm... I say " + options[idx % options.size()] + "!", std::nullopt);
}

}  // namespace zeppik::chat
