/*
 * Answers short typed questions by matching their wording and building the whole reply sentence
 * from it. plain_answer tries its matchers one after another, and a matcher that does not
 * recognise the shape returns nullopt so the next can look. The text is first normalised by bare,
 * which is why the phrase lists hold a single spelling such as "whats". Arithmetic works on words
 * parsed as doubles, and questions about days first turn a phrase into a CalendarDate and then
 * measure it against the local date of the clock passed in. No state is kept between calls.
 */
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
  // Closing punctuation goes first, because the suffix list below compares against the very end of
  // the text and "please?" would not match " please".
  std::string t(strip_trailing(trim(lower), "?!. "));
  // Courtesy words can be stacked, so both lists are tried again until a full pass removes
  // nothing. Each removal shortens the text, so the loop ends. "ok so what's the time, please?"
  // loses "?", "ok", "so", then "please" with the comma before it, and leaves "what's the time".
  bool again = true;
  while (again) {
    again = false;
    // The trailing space in each entry makes it match a whole leading word with something after
    // it, so a message that is just "hey" stays as it is.
    for (std::string_view p : {"please ", "hey zeppik ", "zeppik ", "hey ", "ok ", "okay ", "so ", "um ", "umm "})
      if (starts_with(t, p)) t = std::string(trim(std::string_view(t).substr(p.size()))), again = true;
    // The leading space plays the same part at the end: "now" alone is kept, while "what time is
    // it now" becomes "what time is it".
    for (std::string_view p : {" please", " zeppik", " then", " now", " mate", " pls", " plz", " pal", " buddy",
                               " love", " thanks"})
      if (ends_with(t, p)) t = std::string(strip_trailing(trim(std::string_view(t).substr(0, t.size() - p.size())), ",?!. ")), again = true;
  }
  // A curly apostrophe becomes a straight one, so later lists need only one form. Every comma goes
  // too, which lets "1,000" reach the number parser as "1000".
  t = replace_all(replace_all(t, "\u2019", "'"), ",", "");
  // How "what's" is typed in a hurry.
  for (std::string_view p : {"wots ", "wot's ", "wats ", "what's ", "whats "})
    if (starts_with(t, p)) t = "whats " + t.substr(p.size());
  if (starts_with(t, "wot ")) t = "what " + t.substr(4);
  return t;
}

// Compares the whole message, not a part of it, so a short entry such as "time" cannot catch a
// longer sentence that contains the word.
bool one_of(std::string_view t, std::initializer_list<std::string_view> list) {
  for (auto x : list)
    if (t == x) return true;
  return false;
}

std::string number_text(double v) {
  char buf[64];
  // A value within 1e-9 of a whole number prints without decimals, which hides floating-point
  // residue. Everything else gets four significant digits, so 1/12 prints as 0.08333. From 1e15
  // upwards the second form is used even for whole numbers.
  if (std::fabs(v - std::nearbyint(v)) < 1e-9 && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
  else std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// Sunday is index 0, matching the numbering of weekday_of that the weekend test in named_day also
// relies on.
constexpr std::string_view kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// January is index 0 while CalendarDate counts months from 1, so lookups go through (month + 11) %
// 12.
constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// The articles count as one, so that "in an inch" carries an amount just as "in 3 miles" does.
std::optional<double> number_word(std::string_view w) {
  if (w == "a" || w == "an" || w == "one") return 1.0;
  if (auto d = parse_decimal(w)) return *d;
  return std::nullopt;
}

// "how many cm in an inch", "how many ounces are in a pound", "how many feet in 3 miles".
std::optional<std::string> how_many(std::string_view t) {
  if (!starts_with(t, "how many ")) return std::nullopt;
  Words w = split_white(t.substr(9));
  // The shortest form still needs a target unit, the word "in" and something after it. The exact
  // count is checked further down, once the filler words are passed.
  if (w.size() < 3) return std::nullopt;
  const std::string_view target = w[0];
  // Skips the filler between the unit and "in", as in "how many ounces are there in a pound".
  std::size_t i = 1;
  while (i < w.size() && (w[i] == "are" || w[i] == "is" || w[i] == "there")) ++i;
  if (i >= w.size() || w[i] != "in") return std::nullopt;
  ++i;
  if (i + 1 >= w.size()) return std::nullopt;
  auto amount = number_word(w[i]);
  // Exactly an amount and a one-word unit may follow "in". Further words mean a different
  // question, so the match is given up rather than answered in part.
  if (!amount || i + 2 != w.size()) return std::nullopt;
  // Amounts of time: "how many seconds in a minute", "how many minutes in 2 hours".
  const auto from = unit_seconds(w[i + 1]), to = unit_seconds(target);
  if (from && to && *to > 0) {
    // Goes through seconds: "how many minutes in 2 hours" is 2 * 3600 / 60 = 120.
    const double n = *amount * static_cast<double>(*from) / static_cast<double>(*to);
    return "There are " + number_text(n) + " " + std::string(target) + " in " + number_text(*amount) + " " +
           std::string(w[i + 1]) + ".";
  }
  // Turns the question round into the order convert_units is given here: "how many feet in 3
  // miles" becomes "3 miles in feet". A nullopt from it is passed on as no answer.
  return convert_units(number_text(*amount) + " " + std::string(w[i + 1]) + " in " + std::string(target));
}

// "2^10", "2 to the power of 10", "5 squared", "3 cubed".
std::optional<std::string> sum(std::string_view t) {
  // Only one lead phrase is removed, since the loop stops at the first that fits.
  for (std::string_view p : {"what's ", "whats ", "what is ", "calculate ", "work out ", "how much is "})
    if (starts_with(t, p)) { t = t.substr(p.size()); break; }
  Words w = split_white(t);
  auto num = [](std::string_view x) { return parse_decimal(x); };
  // The branches below fill both or leave one empty when a word is not a number. The answer at the
  // end needs both, so a half-read power such as "x squared" falls through.
  std::optional<double> base, exp;
  if (w.size() == 1 && w[0].find('^') != std::string_view::npos) {
    // Splits the single word at its first "^": "2^10" gives base 2 and exponent 10.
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
    // Index at which the word "of" has to stand. It moves with the way the percent sign was typed:
    // 1 for "15% of 80", 2 for "15 % of 80", 3 for "20 per cent of 150".
    std::size_t of = 0;
    // The length test keeps a lone "%" from being taken as a percentage with an empty number.
    if (w.size() == 3 && w[0].size() > 1 && w[0].back() == '%') part = num(w[0].substr(0, w[0].size() - 1)), of = 1;
    else if (w.size() == 4 && (w[1] == "%" || w[1] == "percent")) part = num(w[0]), of = 2;
    else if (w.size() == 5 && w[1] == "per" && w[2] == "cent") part = num(w[0]), of = 3;
    if (part && w[of] == "of" && of + 2 == w.size())
      if (const auto whole = num(w[of + 1])) {
        // For "15% of 80" this is 15 / 100 * 80 = 12. The result is checked for being finite,
        // since two large numbers can multiply to infinity.
        const double v = *part / 100.0 * *whole;
        if (std::isfinite(v)) return number_text(*part) + "% of " + number_text(*whole) + " is " + number_text(v) + ".";
      }
  }
  // Exponents beyond 64 in either direction are left unanswered.
  if (base && exp && std::fabs(*exp) <= 64) {
    const double v = std::pow(*base, *exp);
    // std::pow gives infinity on overflow and NaN for a negative base with a fractional exponent.
    // Both fail this test, and the question is then treated as not understood.
    if (std::isfinite(v)) return number_text(*base) + " to the power of " + number_text(*exp) + " is " + number_text(v) + ".";
  }
  return std::nullopt;
}

// Gathers the names of the features whose command is of the same kind as `arm`, whatever the
// command's own settings are, and joins them as "a, b and c". An empty string means there are
// none, and catalogue_list tests for that before it builds a sentence.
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
  // The phrase lists may match anywhere in the message, while the one_of lists must be the whole
  // of it, because "what can we play" also begins longer sentences that are not about the
  // catalogue.
  const bool games = has_any_phrase(t, {"what games", "which games", "what game can", "list the games", "list games",
                                        "games can we", "games do you", "games have you", "list your games",
                                        "show me the games", "show me your games", "what games are there"}) ||
                     one_of(t, {"what can we play", "what can i play", "what can you play", "what shall we play"});
  const bool shows = has_any_phrase(t, {"what shows", "which shows", "list the shows", "list shows", "shows can",
                                        "shows do you", "shows have you", "list your shows", "show me the shows",
                                        "show me your shows"}) ||
                     one_of(t, {"what can we watch", "what can i watch", "what can you put on"});
  // A message that asks for games and shows at once gets neither list and falls through to
  // nullopt, as does one whose catalogue part has no names.
  if (games && !shows) {
    // The default-made command serves only to obtain the number of its kind for names_of.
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


// An amount written for money or a percentage: whole, or with at most two decimals.
std::string amount_text(double v) {
  char buf[64];
  // Rounds to hundredths before the whole-number test, so that 11.999 is seen as 12 and printed
  // without decimals.
  const double r = std::nearbyint(v * 100.0) / 100.0;
  if (std::fabs(r - std::nearbyint(r)) < 1e-9 && std::fabs(r) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", r);
  else std::snprintf(buf, sizeof buf, "%.2f", r);
  std::string s = buf;
  // Zeros are trimmed only behind a decimal point: "12.50" becomes "12.5", but "60" must not
  // become "6".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.001 rounds to negative zero, which printf writes with its sign.
  return s == "-0" ? "0" : s;
}

// A number as typed, with a currency sign or "quid" around it.
std::optional<double> amount_word(std::string_view w) {
  // The signs differ in length in UTF-8 (one byte for the dollar, two for the pound, three for the
  // euro), hence the removal by c.size().
  for (std::string_view c : {"$", "\u00A3", "\u20AC"})
    if (starts_with(w, c)) w.remove_prefix(c.size());
  if (w.empty()) return std::nullopt;
  return parse_decimal(w);
}

// The words of a sum with "%", "percent", "per cent" and "percentage" all written "%", each its own word.
std::vector<std::string> percent_words(std::string_view t) {
  // "per cent" is joined before splitting so that it stays one word, and "%" gets a space on both
  // sides so that "15%" splits into "15" and "%". The shapes in percentage count on the sign being
  // a word of its own.
  std::string x = replace_all(replace_all(std::string(t), "per cent", "percent"), "%", " % ");
  std::vector<std::string> out;
  for (auto w : split_white(x)) {
    // Only trailing marks are stripped, so "60." reads as 60 and "2.5" keeps its point.
    std::string_view v = strip_trailing(w, "?!.");
    if (v == "percent" || v == "percentage" || v == "pc") out.emplace_back("%");
    // The money's name after an amount says nothing to the sum ("20% off 50 quid").
    else if (word_in_list(v, {"quid", "pounds", "dollars", "bucks", "euros", "pence", "cents"}) && !out.empty() &&
             amount_word(out.back()))
      continue;
    else if (!v.empty()) out.emplace_back(v);
  }
  return out;
}

// Percentages in their everyday forms: "15% off 60", "what percentage is 12 of 48", "a 15% tip on 40",
// "60 plus 20%", "increase 50 by 10%".
std::optional<std::string> percentage(std::string_view t) {
  std::vector<std::string> w = percent_words(t);
  // Compares the whole word list with one shape and collects its numbers in the order they appear.
  // The callers below index `nums` by that order, so two shapes may share a branch only if their
  // numbers mean the same in the same positions.
  auto match = [&](std::initializer_list<std::string_view> shape, std::vector<double>& nums) {
    // Shape words: "#" a number, "|a|b" one of the words a or b, anything else itself.
    nums.clear();
    // The lengths must agree exactly, so one unexpected extra word rejects the shape. This check
    // also keeps w[i++] within bounds.
    if (w.size() != shape.size()) return false;
    std::size_t i = 0;
    for (std::string_view s : shape) {
      const std::string& x = w[i++];
      if (s == "#") {
        auto v = amount_word(x);
        if (!v || !std::isfinite(*v)) return false;
        nums.push_back(*v);
      } else if (s.front() == '|') {
        bool any = false;
        std::string_view rest = s.substr(1);
        // Walks the alternatives between the bars. For the last one find returns npos, substr then
        // takes all that is left, and `rest` becomes empty to end the loop.
        while (!rest.empty()) {
          auto bar = rest.find('|');
          if (rest.substr(0, bar) == x) any = true;
          rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
        }
        if (!any) return false;
      } else if (s != x) {
        return false;
      }
    }
    return true;
  };
  // The question's own lead words go; "what percentage is" keeps its "what".
  for (bool again = true; again;) {
    again = false;
    if (w.size() > 2 && w[0] != "what" && w[0] != "how" && word_in_list(w[0], {"whats", "calculate", "work", "is", "a", "an", "the"})) {
      w.erase(w.begin());
      if (!w.empty() && w[0] == "out") w.erase(w.begin());
      again = true;
    } else if (w.size() > 3 && w[0] == "what" && word_in_list(w[1], {"is", "would", "will"}) && w[2] != "%") {
      // Removes "what is" or "what would" as two words and "what would be" as three. A message
      // that starts "what %" does not get here, because its second word is the sign, and the share
      // shapes need that "what".
      w.erase(w.begin(), w.begin() + (w[1] == "is" ? 2 : (w.size() > 3 && w[2] == "be" ? 3 : 2)));
      again = true;
    } else if (w.size() > 3 && w[0] == "how" && w[1] == "much" && w[2] == "is") {
      w.erase(w.begin(), w.begin() + 3);
      again = true;
    }
  }
  std::vector<double> n;
  // In these shapes the percentage comes first and the amount second: "15% off 60" is 60 * (1 -
  // 0.15) = 51.
  if (match({"#", "%", "off", "#"}, n) || match({"|take|knock", "#", "%", "off", "#"}, n) ||
      match({"#", "%", "discount", "|on|off|from", "#"}, n))
    return amount_text(n[0]) + "% off " + amount_text(n[1]) + " is " + amount_text(n[1] * (1 - n[0] / 100)) + ".";
  if (match({"#", "%", "tip", "|on|for|of", "#"}, n) || match({"tip", "of", "#", "%", "|on|for", "#"}, n) ||
      match({"#", "%", "tip", "|on|for|of", "a", "#"}, n)) {
    // "a 15% tip on 40" gives 40 * 15 / 100 = 6, and the reply adds the total of 46.
    const double tip = n[1] * n[0] / 100;
    return "A " + amount_text(n[0]) + "% tip on " + amount_text(n[1]) + " is " + amount_text(tip) + " (" +
           amount_text(n[1] + tip) + " in all).";
  }
  // Takes the amount first and the percentage second, the reverse of the discount shapes: "60 plus
  // 20%" is 60 * 1.2 = 72.
  auto up = [&](double base, double p) {
    return amount_text(base) + " plus " + amount_text(p) + "% is " + amount_text(base * (1 + p / 100)) + ".";
  };
  auto down = [&](double base, double p) {
    return amount_text(base) + " minus " + amount_text(p) + "% is " + amount_text(base * (1 - p / 100)) + ".";
  };
  if (match({"#", "|plus|+|add|and", "#", "%"}, n) || match({"#", "with", "#", "%", "|added|on|extra|more"}, n) ||
      match({"#", "|increased|raised|up", "by", "#", "%"}, n))
    return up(n[0], n[1]);
  if (match({"|increase|raise|add", "#", "by", "#", "%"}, n)) return up(n[0], n[1]);
  if (match({"#", "|minus|-|less|take", "#", "%"}, n) || match({"#", "|decreased|reduced|lowered|down", "by", "#", "%"}, n))
    return down(n[0], n[1]);
  if (match({"|decrease|reduce|lower|take", "#", "by", "#", "%"}, n)) return down(n[0], n[1]);
  // What share one number is of another.
  std::optional<std::pair<double, double>> share;
  if (match({"what", "%", "is", "#", "|of|out", "#"}, n) || match({"#", "is", "what", "%", "of", "#"}, n) ||
      match({"#", "as", "a", "%", "of", "#"}, n) || match({"#", "|of|out|from", "#", "as", "a", "%"}, n) ||
      match({"what", "%", "is", "#", "out", "of", "#"}, n) || match({"#", "out", "of", "#", "as", "a", "%"}, n) ||
      match({"#", "out", "of", "#", "in", "%"}, n))
    share = std::pair{n[0], n[1]};
  else if (match({"what", "%", "of", "#", "is", "#"}, n))
    share = std::pair{n[1], n[0]};
  // "what % is 12 of 48" names the part first, while "what % of 48 is 12" names the whole first,
  // so the latter branch swaps its numbers. Both arrive here as 12 and 48 and give 12 / 48 * 100 =
  // 25.
  if (share) {
    // A whole of zero gets its own sentence, as the division below would give infinity or NaN.
    if (share->second == 0) return "That's a share of nothing: I can't take a percentage of 0.";
    return amount_text(share->first) + " is " + amount_text(share->first / share->second * 100) + "% of " +
           amount_text(share->second) + ".";
  }
  return std::nullopt;
}

// "half of 86", "a third of 90", "a quarter of 60", "double 21", "100 take away 37".
std::optional<std::string> part_of(std::string_view t) {
  std::string_view r = t;
  for (std::string_view p : {"whats ", "what is ", "calculate ", "work out "})
    if (starts_with(r, p)) r = trim(r.substr(p.size()));
  // Ties an opening phrase to the factor for the number after it: "half of 86" is 86 * 0.5 = 43.
  struct Part { std::string_view lead; double times; };
  for (const Part& p : {Part{"half of ", 0.5}, Part{"a half of ", 0.5}, Part{"a third of ", 1.0 / 3},
                        Part{"one third of ", 1.0 / 3}, Part{"a quarter of ", 0.25}, Part{"one quarter of ", 0.25},
                        Part{"a fifth of ", 0.2}, Part{"a tenth of ", 0.1}, Part{"two thirds of ", 2.0 / 3},
                        Part{"three quarters of ", 0.75}, Part{"double ", 2.0}, Part{"twice ", 2.0},
                        Part{"triple ", 3.0}}) {
    if (!starts_with(r, p.lead)) continue;
    auto v = amount_word(trim(r.substr(p.lead.size())));
    // Once a lead has matched, a remainder that is not a number ends the search, so "double
    // trouble" gets no answer here.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(p.lead[0])))) +
           std::string(trim(p.lead.substr(1))) + " " + amount_text(*v) + " is " + amount_text(*v * p.times) + ".";
  }
  // "100 take away 37".
  Words w = split_white(r);
  // Exactly four words with a number at each end: "100 take away 37" gives 63.
  if (w.size() == 4 && w[1] == "take" && w[2] == "away")
    if (auto a = amount_word(w[0]), b = amount_word(w[3]); a && b)
      return amount_text(*a) + " take away " + amount_text(*b) + " is " + amount_text(*a - *b) + ".";
  return std::nullopt;
}

// "square root of 144", "sqrt 16", "the cube root of 27".
std::optional<std::string> root(std::string_view t) {
  std::string_view r = t;
  for (std::string_view p : {"whats ", "what is ", "calculate ", "work out ", "the "})
    if (starts_with(r, p)) r = trim(r.substr(p.size()));
  if (starts_with(r, "the ")) r = r.substr(4);
  bool cube = false;
  std::optional<std::string_view> rest;
  // The body is empty on purpose: the condition itself stores what follows the prefix, and a
  // square root is the default. The forms with "of" are listed ahead of those without, so that
  // "of" is not left in front of the number.
  if ((rest = strip_first_prefix(r, {"square root of ", "square root ", "sqrt of ", "sqrt ", "root of "}))) {
  } else if ((rest = strip_first_prefix(r, {"cube root of ", "cube root ", "cbrt "}))) {
    cube = true;
  } else if (starts_with(r, "sqrt(") && ends_with(r, ")")) {
    // Cuts off the five characters of "sqrt(" and the closing bracket: "sqrt(16)" has 8
    // characters, so 8 - 6 = 2 are kept, "16".
    rest = r.substr(5, r.size() - 6);
  }
  if (!rest) return std::nullopt;
  auto v = parse_decimal(trim(*rest));
  // The wording was clearly about a root by now, so an unreadable number gets a hint instead of
  // nullopt, and the later matchers are not tried.
  if (!v || !std::isfinite(*v)) return "I can only take the root of a number, like \"square root of 144\".";
  // Only square roots refuse a negative number; std::cbrt handles it, so the cube root of -27 is
  // -3.
  if (!cube && *v < 0) return "A negative number has no square root among the ordinary numbers.";
  const double x = cube ? std::cbrt(*v) : std::sqrt(*v);
  return std::string("The ") + (cube ? "cube" : "square") + " root of " + number_text(*v) + " is " + number_text(x) + ".";
}

// The remainders keep both indexes inside their tables. Month 3 gives (3 + 11) % 12 = 2, which is
// March.
std::string full_date(const CalendarDate& d) {
  return std::string(kWeekdays[weekday_of(d) % 7]) + " " + std::to_string(d.day) + " " +
         std::string(kMonths[(d.month + 11) % 12]) + " " + std::to_string(d.year);
}

// The day a few words name: "tomorrow", "yesterday", "friday", "next monday", "the 14th", "christmas".
std::optional<CalendarDate> named_day(std::string_view words, const LocalNow& now) {
  // Reads a phrase as one calendar day, from fixed words through feast days to the general
  // due-date parser. Whatever cannot be read in full comes back as nullopt, which the callers pass
  // on as no answer.
  std::string_view d = trim(words);
  // "my birthday on march 3rd", "the party on friday": the day after "on" names it.
  if (auto on = d.find(" on "); on != std::string_view::npos && !starts_with(d, "on ")) d = trim(d.substr(on + 4));
  for (std::string_view p : {"on ", "for ", "it ", "is "})
    if (starts_with(d, p)) d = trim(d.substr(p.size()));
  if (d.empty()) return std::nullopt;
  if (word_in_list(d, {"today", "now"})) return now.date;
  if (word_in_list(d, {"tomorrow", "tmrw", "tmw", "tomoz", "2moro"})) return add_days(now.date, 1);
  if (word_in_list(d, {"yesterday"})) return add_days(now.date, -1);
  if (d == "the day after tomorrow") return add_days(now.date, 2);
  if (d == "the day before yesterday") return add_days(now.date, -2);
  // Gives this year's date unless it has passed, then next year's. The day itself is not before
  // today, so asking for Christmas on 25 December gives today, and on the 26th it gives the next
  // year.
  auto next_of = [&](unsigned month, unsigned day) {
    CalendarDate c{now.date.year, static_cast<std::uint8_t>(month), static_cast<std::uint8_t>(day)};
    if (date_before(c, now.date)) c.year += 1;
    return c;
  };
  // No comparison is needed here: 1 January of the current year is either past or today, so the
  // coming one is in the next year.
  if (word_in_list(d, {"new year", "new years", "new year's", "new years day", "new year's day", "the new year"}))
    return CalendarDate{now.date.year + 1, 1, 1};
  if (word_in_list(d, {"new years eve", "new year's eve"})) return next_of(12, 31);
  if (word_in_list(d, {"christmas", "xmas", "christmas day", "xmas day"})) return next_of(12, 25);
  if (word_in_list(d, {"christmas eve", "xmas eve"})) return next_of(12, 24);
  if (word_in_list(d, {"boxing day"})) return next_of(12, 26);
  if (word_in_list(d, {"halloween"})) return next_of(10, 31);
  if (word_in_list(d, {"valentines", "valentine's", "valentines day", "valentine's day"})) return next_of(2, 14);
  if (word_in_list(d, {"the weekend", "weekend"})) {
    const int wd = weekday_of(now.date);
    // On Saturday (6) or Sunday (0) the weekend is today; otherwise it is the coming Saturday, for
    // instance 6 - 3 = 3 days on from a Wednesday.
    return add_days(now.date, wd == 6 || wd == 0 ? 0 : 6 - wd);
  }
  // Last friday, and the rest through the to-do's own day reader ("friday", "next monday", "the 14th").
  if (starts_with(d, "last ")) {
    if (auto wd = weekday_name_word(d.substr(5))) {
      // Days back to the last such weekday. On a Monday (1), "last friday" (5) gives (1 - 5 + 7) %
      // 7 = 3. Zero means that today is that weekday, and a full week is taken instead.
      int back = (weekday_of(now.date) - *wd + 7) % 7;
      return add_days(now.date, back == 0 ? -7 : -back);
    }
  }
  // "the 14th": the next 14th, this month or the next.
  {
    std::string_view x = starts_with(d, "the ") ? d.substr(4) : d;
    // Takes a single word such as "14th" but not bare digits, and leaves longer phrases with a
    // month in them to parse_due_date.
    if (auto dom = day_of_month_word(x); dom && x.find(' ') == std::string_view::npos && !all_ascii_digits(x)) {
      CalendarDate c{now.date.year, now.date.month, 1};
      // Looks at this month and the twelve after it. A month without that day is skipped, so "the
      // 31st" asked in April gives 31 May, and a day already past this month moves on to the next
      // month that has it.
      for (int k = 0; k < 13; ++k) {
        if (is_valid_date(c.year, c.month, *dom)) {
          CalendarDate want{c.year, c.month, static_cast<std::uint8_t>(*dom)};
          if (!date_before(want, now.date)) return want;
        }
        // December wraps round to 1, and the year goes up with it on the next line.
        c.month = static_cast<std::uint8_t>(c.month % 12 + 1);
        if (c.month == 1) ++c.year;
      }
      return std::nullopt;
    }
  }
  DueParse p = parse_due_date(d, now);
  // A leftover title means that some words were not part of the date, and a time means that the
  // phrase asks for more than a day. Both are refused.
  if (p.todo.date && !p.todo.time && p.todo.title.empty()) return *p.todo.date;
  return std::nullopt;
}

// "what day is it tomorrow", "what's the date on friday", "what date is next monday", "what day was yesterday".
std::optional<std::string> day_of_date(std::string_view t, const LocalNow& now) {
  std::string_view rest;
  if (auto r = strip_first_prefix(t, {"what day does ", "what day do ", "what day of the week does ",
                                      "what day of the week is ", "what day of the week was ", "what day is it ",
                                      "what day was it ", "what day will it be ", "what day is ", "what day was ",
                                      "what day will ", "which day is ", "whats the date ", "what is the date ",
                                      "what date is it ", "what date is ", "what date was ", "what date will ",
                                      "whats the day ", "the date "}))
    rest = *r;
  else if (auto r2 = strip_first_prefix(t, {"whats tomorrows date", "what is tomorrows date", "whats tomorrow's date",
                                             "tomorrows date", "tomorrow's date"}); r2 && trim(*r2).empty())
    rest = "tomorrow";
  else
    return std::nullopt;
  // What is left may still carry the verb of the question at its end or its start: "what day does
  // christmas fall on" leaves "christmas fall on" here, and the endings below reduce it to
  // "christmas".
  rest = trim(rest);
  for (std::string_view e : {" be", " going to be", " fall on", " fall", " land on", " on", " this year"})
    if (ends_with(rest, e)) rest = trim(rest.substr(0, rest.size() - e.size()));
  // "it" has to go before "be": "what date will it be tomorrow" leaves "it be tomorrow", which
  // takes both steps to become "tomorrow".
  if (starts_with(rest, "it ")) rest = trim(rest.substr(3));
  if (starts_with(rest, "be ")) rest = trim(rest.substr(3));
  // Questions about today are left alone on purpose, as plain_answer has its own date sentence for
  // them.
  if (rest.empty() || word_in_list(rest, {"today", "it", "it today", "now"})) return std::nullopt;
  auto day = named_day(rest, now);
  if (!day) return std::nullopt;
  const std::string when = full_date(*day);
  if (*day == now.date) return "That's today: " + when + ".";
  if (*day == add_days(now.date, 1)) return "Tomorrow is " + when + ".";
  if (*day == add_days(now.date, -1)) return "Yesterday was " + when + ".";
  return std::string(date_before(*day, now.date) ? "That was " : "That's ") + when + ".";
}

// "how long until new year", "how many days till friday", "how long until the 14th".
std::optional<std::string> days_until(std::string_view t, const LocalNow& now) {
  auto rest = strip_first_prefix(t, {"how long until ", "how long till ", "how long til ", "how long to ",
                                     "how long before ", "how many days until ", "how many days till ",
                                     "how many days til ", "how many days to ", "how many days before ",
                                     "how many sleeps until ", "how many sleeps till ", "how many sleeps to ",
                                     "days until ", "days till ", "days to go until ", "how far away is ",
                                     "how long is it until ", "how long is it till ", "how long is it to ",
                                     "how long have i got until ", "how long have we got until ", "countdown to "});
  if (!rest) return std::nullopt;
  std::string_view d = trim(*rest);
  for (std::string_view e : {" then", " now", " from now", " from today"})
    if (ends_with(d, e)) d = trim(d.substr(0, d.size() - e.size()));
  // A clock time ("how long until 5pm", "how long till friday at 9"): the hours and minutes to it.
  {
    DueParse p = parse_due_date(d, now);
    // An empty title shows that the whole phrase was read as a time. Anything else goes on to the
    // count of days below.
    if (p.todo.time && p.todo.title.empty()) {
      const CalendarDate on = p.todo.date.value_or(now.date);
      // The difference in days times 86400, plus the difference between the two times of day. From
      // 22:00 today to 09:00 tomorrow it is 86400 + 32400 - 79200 = 39600 seconds, or 11 hours.
      const std::int64_t secs = (days_from_date(on) - days_from_date(now.date)) * 86400 +
                                static_cast<std::int64_t>(p.todo.time->seconds) -
                                static_cast<std::int64_t>(now.time.seconds);
      if (secs <= 0) return "That time's already gone.";
      // Rounds up, so 61 seconds count as 2 minutes. As `secs` is at least 1 here, there is at
      // least one minute and the list of parts cannot be empty.
      const std::int64_t minutes = (secs + 59) / 60;
      // 1500 minutes split into 1 day, 25 % 24 = 1 hour and 0 minutes; parts that are zero are
      // left out of the sentence.
      const std::int64_t days = minutes / 1440, hours = minutes / 60 % 24, mins = minutes % 60;
      std::vector<std::string> parts;
      if (days) parts.push_back(std::to_string(days) + (days == 1 ? " day" : " days"));
      if (hours) parts.push_back(std::to_string(hours) + (hours == 1 ? " hour" : " hours"));
      if (mins) parts.push_back(std::to_string(mins) + (mins == 1 ? " minute" : " minutes"));
      return join_with_and(parts) + ", at " + clock_text(*p.todo.time) + (on == now.date ? " today." : " on " + full_date(on) + ".");
    }
  }
  // The weekend starts on Saturday; Christmas and the others are the next one.
  auto day = named_day(d, now);
  if (!day) return std::nullopt;
  // Counts calendar days rather than spans of 24 hours, so late in the evening tomorrow is still 1
  // day away.
  const std::int64_t n = days_from_date(*day) - days_from_date(now.date);
  if (n < 0) return "That's already gone: it was " + full_date(*day) + ".";
  if (n == 0) return "That's today!";
  if (n == 1) return "Just 1 day: it's tomorrow, " + full_date(*day) + ".";
  return std::to_string(n) + " days, on " + full_date(*day) + ".";
}

}  // namespace

std::optional<std::string> worked_answer(std::string_view lower_text, const WallClock& clock) {
  const std::string t = bare(lower_text);
  if (auto a = root(t)) return a;
  if (auto a = percentage(t)) return a;
  if (auto a = part_of(t)) return a;
  // The clock is read only after the arithmetic matchers have passed, and the same moment serves
  // both day questions.
  const LocalNow now = local_now(clock);
  if (auto a = day_of_date(t, now)) return a;
  if (auto a = days_until(t, now)) return a;
  return std::nullopt;
}

namespace {
}  // namespace

std::optional<std::string> time_answer(std::string_view lower_text, const WallClock& clock) {
  const std::string t = bare(lower_text);
  if (!one_of(t, {"what time is it", "whats the time", "whats the time", "what is the time", "tell me the time",
                  "time", "the time", "do you know the time", "do you know what time it is", "what time's it",
                  "current time", "whats the time right now", "whats the time right now", "got the time",
                  "what time is it right now", "what time is it now", "what time is it please", "whats the time now",
                  "whats the time now", "can you tell me the time", "could you tell me the time", "the time please",
                  "have you got the time", "what time do you have", "whats the current time",
                  "whats the current time"}))
    return std::nullopt;
  const std::uint32_t s = local_now(clock).time.seconds;
  // `s` counts seconds since local midnight: 52320 gives hour 14 and minute 872 % 60 = 32.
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

  // Both helpers are given the raw text because they call bare themselves.
  if (auto a = time_answer(lower_text, clock)) return a;
  if (auto a = worked_answer(lower_text, clock)) return a;
  const LocalNow now = local_now(clock);
  auto date_line = [&] {
    return "It's " + std::string(kWeekdays[weekday_of(now.date) % 7]) + " " + std::to_string(now.date.day) + " " +
           std::string(kMonths[(now.date.month + 11) % 12]) + " " + std::to_string(now.date.year) + ".";
  };
  if (one_of(t, {"whats the date", "whats the date", "what is the date", "whats today's date", "whats todays date",
                 "what is today's date", "today's date", "todays date", "whats the date today", "whats the date today",
                 "what day is it", "what day is it today", "what day is today", "whats today", "whats today",
                 "tell me the date", "the date", "date", "what date is it", "what date is it today", "which day is it"}))
    return date_line();
  if (one_of(t, {"what year is it", "whats the year", "whats the year", "what is the year", "which year is it",
                 "what year are we in", "year", "the year", "what year is this"}))
    return "It's " + std::to_string(now.date.year) + ".";
  if (auto a = how_many(t)) return a;
  // Comes last and also takes "15% of 80", a shape that percentage leaves unmatched.
  if (auto a = sum(t)) return a;

  return std::nullopt;
}

}  // namespace zeppik::chat
