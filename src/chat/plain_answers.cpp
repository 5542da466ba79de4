#include "src/chat/plain_answers.h"

#include <cmath>
#include <cstdio>

#include "src/chat/clause.h"
#include "src/chat/dates.h"
#include "src/chat/talk_body.h"
#include "src/chat/talk_units.h"
#include "src/chat/text.h"
#include "src/chat/time_words.h"

namespace zeppik::chat {

namespace {

// The message without courtesy words at either end and without its closing punctuation.
std::string bare(std::string_view lower) {
  std::string t(strip_trailing(trim(lower), "?!. "));
  bool again = true;
  while (again) {
    again = false;
    for (std::string_view p : {"please ", "hey zeppik ", "zeppik ", "hey ", "ok ", "okay ", "so ", "um ", "umm "})
      if (starts_with(t, p)) t = std::string(trim(std::string_view(t).substr(p.size()))), again = true;
    for (std::string_view p : {" please", " zeppik", " then", " now"})
      if (ends_with(t, p)) t = std::string(strip_trailing(trim(std::string_view(t).substr(0, t.size() - p.size())), ",?!. ")), again = true;
  }
  return replace_all(replace_all(t, "\u2019", "'"), ",", "");
}

bool one_of(std::string_view t, std::initializer_list<std::string_view> list) {
  for (auto x : list)
    if (t == x) return true;
  return false;
}

std::string number_text(double v) {
  char buf[64];
  if (std::fabs(v - std::nearbyint(v)) < 1e-9 && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
  else std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

constexpr std::string_view kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

std::optional<double> number_word(std::string_view w) {
  if (w == "a" || w == "an" || w == "one") return 1.0;
  if (auto d = parse_decimal(w)) return *d;
  return std::nullopt;
}

// "how many cm in an inch", "how many ounces are in a pound", "how many feet in 3 miles".
std::optional<std::string> how_many(std::string_view t) {
  if (!starts_with(t, "how many ")) return std::nullopt;
  Words w = split_white(t.substr(9));
  if (w.size() < 3) return std::nullopt;
  const std::string_view target = w[0];
  std::size_t i = 1;
  while (i < w.size() && (w[i] == "are" || w[i] == "is" || w[i] == "there")) ++i;
  if (i >= w.size() || w[i] != "in") return std::nullopt;
  ++i;
  if (i + 1 >= w.size()) return std::nullopt;
  auto amount = number_word(w[i]);
  if (!amount || i + 2 != w.size()) return std::nullopt;
  // Amounts of time: "how many seconds in a minute", "how many minutes in 2 hours".
  const auto from = unit_seconds(w[i + 1]), to = unit_seconds(target);
  if (from && to && *to > 0) {
    const double n = *amount * static_cast<double>(*from) / static_cast<double>(*to);
    return "There are " + number_text(n) + " " + std::string(target) + " in " + number_text(*amount) + " " +
           std::string(w[i + 1]) + ".";
  }
  return convert_units(number_text(*amount) + " " + std::string(w[i + 1]) + " in " + std::string(target));
}

// "2^10", "2 to the power of 10", "5 squared", "3 cubed".
std::optional<std::string> sum(std::string_view t) {
  for (std::string_view p : {"what's ", "whats ", "what is ", "calculate ", "work out ", "how much is "})
    if (starts_with(t, p)) { t = t.substr(p.size()); break; }
  Words w = split_white(t);
  auto num = [](std::string_view x) { return parse_decimal(x); };
  std::optional<double> base, exp;
  if (w.size() == 1 && w[0].find('^') != std::string_view::npos) {
    auto k = w[0].find('^');
    base = num(w[0].substr(0, k));
    exp = num(w[0].substr(k + 1));
  } else if (w.size() == 3 && w[1] == "^") {
    base = num(w[0]);
    exp = num(w[2]);
  } else if (w.size() == 6 && w[1] == "to" && w[2] == "the" && w[3] == "power" && w[4] == "of") {
    base = num(w[0]);
    exp = num(w[5]);
  } else if (w.size() == 2 && (w[1] == "squared" || w[1] == "cubed")) {
    base = num(w[0]);
    exp = w[1] == "squared" ? 2.0 : 3.0;
  }
  // "15% of 80", "15 % of 80", "20 percent of 150", "20 per cent of 150".
  {
    std::optional<double> part;
    std::size_t of = 0;
    if (w.size() == 3 && w[0].size() > 1 && w[0].back() == '%') part = num(w[0].substr(0, w[0].size() - 1)), of = 1;
    else if (w.size() == 4 && (w[1] == "%" || w[1] == "percent")) part = num(w[0]), of = 2;
    else if (w.size() == 5 && w[1] == "per" && w[2] == "cent") part = num(w[0]), of = 3;
    if (part && w[of] == "of" && of + 2 == w.size())
      if (const auto whole = num(w[of + 1])) {
        const double v = *part / 100.0 * *whole;
        if (std::isfinite(v)) return number_text(*part) + "% of " + number_text(*whole) + " is " + number_text(v) + ".";
      }
  }
  if (base && exp && std::fabs(*exp) <= 64) {
    const double v = std::pow(*base, *exp);
    if (std::isfinite(v)) return number_text(*base) + " to the power of " + number_text(*exp) + " is " + number_text(v) + ".";
  }
  return std::nullopt;
}

std::string names_of(const std::vector<NamedFeature>& features, std::size_t arm) {
  std::vector<std::string> names;
  for (const NamedFeature& f : features)
    if (f.command.number() == arm) names.push_back(f.name);
  if (names.empty()) return {};
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
    out += names[i];
  }
  return out;
}

std::optional<std::string> catalogue_list(std::string_view t, const std::vector<NamedFeature>& features) {
  const bool games = has_any_phrase(t, {"what games", "which games", "what game can", "list the games", "list games",
                                        "games can we", "games do you", "games have you", "list your games",
                                        "show me the games", "show me your games", "what games are there"}) ||
                     one_of(t, {"what can we play", "what can i play", "what can you play", "what shall we play"});
  const bool shows = has_any_phrase(t, {"what shows", "which shows", "list the shows", "list shows", "shows can",
                                        "shows do you", "shows have you", "list your shows", "show me the shows",
                                        "show me your shows"}) ||
                     one_of(t, {"what can we watch", "what can i watch", "what can you put on"});
  if (games && !shows) {
    const std::string g = names_of(features, Command(cmd::PlayGame{}).number());
    const std::string s = names_of(features, Command(cmd::PlaySport{}).number());
    if (!g.empty()) return "We can play " + g + (s.empty() ? std::string() : "; or sports: " + s) + ". Say one!";
  }
  if (shows && !games) {
    const std::string s = names_of(features, Command(cmd::StartAct{}).number());
    if (!s.empty()) return "I can put on " + s + ". Say one!";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> time_answer(std::string_view lower_text, const WallClock& clock) {
  const std::string t = bare(lower_text);
  if (!one_of(t, {"what time is it", "what's the time", "whats the time", "what is the time", "tell me the time",
                  "time", "the time", "do you know the time", "do you know what time it is", "what time's it",
                  "current time", "what's the time right now", "whats the time right now", "got the time",
                  "what time is it right now", "what time is it now", "what time is it please", "whats the time now",
                  "what's the time now", "can you tell me the time", "could you tell me the time", "the time please",
                  "have you got the time", "what time do you have", "what's the current time",
                  "whats the current time"}))
    return std::nullopt;
  const std::uint32_t s = local_now(clock).time.seconds;
  return "It's " + clock_words(ClockTime{s / 3600, s / 60 % 60}) + ".";
}

std::optional<std::string> plain_answer(std::string_view lower_text, const WallClock& clock,
                                        const std::vector<NamedFeature>& features, bool understood) {
  const std::string t = bare(lower_text);
  if (auto list = catalogue_list(t, features)) return list;
  if (understood) return std::nullopt;
  if (one_of(t, {"help", "help me", "what can you do", "what do you do", "what can i ask you", "what can i say",
                 "what can you help with", "what can you help me with", "what are you able to do", "what can i do",
                 "what can i ask", "what do you know how to do", "what are your features", "show me what you can do",
                 "what else can you do", "what things can you do", "commands", "list commands", "what are you for",
                 "how can you help", "how can you help me", "i need help", "what can you do for me",
                 "what can you do for us", "what are you good at", "what do you know"}))
    return std::string(kHelpReply);

  if (auto a = time_answer(lower_text, clock)) return a;
  const LocalNow now = local_now(clock);
  auto date_line = [&] {
    return "It's " + std::string(kWeekdays[weekday_of(now.date) % 7]) + " " + std::to_string(now.date.day) + " " +
           std::string(kMonths[(now.date.month + 11) % 12]) + " " + std::to_string(now.date.year) + ".";
  };
  if (one_of(t, {"what's the date", "whats the date", "what is the date", "what's today's date", "whats todays date",
                 "what is today's date", "today's date", "todays date", "what's the date today", "whats the date today",
                 "what day is it", "what day is it today", "what day is today", "what's today", "whats today",
                 "tell me the date", "the date", "date", "what date is it", "what date is it today", "which day is it"}))
    return date_line();
  if (one_of(t, {"what year is it", "what's the year", "whats the year", "what is the year", "which year is it",
                 "what year are we in", "year", "the year", "what year is this"}))
    return "It's " + std::to_string(now.date.year) + ".";
  if (auto a = how_many(t)) return a;
  if (auto a = sum(t)) return a;

  return std::nullopt;
}

}  // namespace zeppik::chat
