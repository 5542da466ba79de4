/*
 * Finds an amount with its unit in a clause, finds the unit it should become, and answers with a
 * finished sentence. The clause is first cut into words; the source is searched from the left,
 * then any inches that follow feet, then the target from the right. Units are handled as row
 * numbers of one table, which supplies the factors and the labels. Without a source, a target or a
 * shared kind of unit there is no answer.
 */
#include "src/chat/talk_units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "src/chat/text.h"

namespace zeppik::chat {
namespace {

// `factor` is the size of one unit in metres, kilograms or litres, so source factor over target
// factor converts any pair of one kind: 5 km to miles is 5 * 1000 / 1609.344, about 3.11.
// Temperatures have an offset and can't use it; their 0 would divide by zero there.
struct Unit {
  std::initializer_list<std::string_view> aliases;
  double factor;
  std::string_view kind;
  std::string_view one;
  std::string_view many;
};

// The row constants below, and callers of unit_label, count positions in this table: a new unit
// belongs at the end, with the array size raised.
const std::array<Unit, 22> kUnits = {{
    {{"km", "kilometer", "kilometers", "kilometre", "kilometres", "k"}, 1000, "length", "km", "km"},
    {{"m", "meter", "meters", "metre", "metres"}, 1, "length", "m", "m"},
    {{"cm", "centimeter", "centimeters", "centimetre", "centimetres"}, 0.01, "length", "cm", "cm"},
    {{"mm", "millimeter", "millimeters"}, 0.001, "length", "mm", "mm"},
    {{"mi", "mile", "miles"}, 1609.344, "length", "mile", "miles"},
    {{"ft", "foot", "feet"}, 0.3048, "length", "foot", "feet"},
    {{"in", "inch", "inches"}, 0.0254, "length", "inch", "inches"},
    {{"yd", "yard", "yards"}, 0.9144, "length", "yard", "yards"},
    {{"kg", "kilo", "kilos", "kilogram", "kilograms"}, 1, "mass", "kg", "kg"},
    {{"g", "gram", "grams"}, 0.001, "mass", "g", "g"},
    {{"lb", "pound", "lbs", "pounds"}, 0.45359237, "mass", "pound", "pounds"},
    {{"oz", "ounce", "ounces"}, 0.0283495, "mass", "ounce", "ounces"},
    {{"l", "liter", "liters", "litre", "litres"}, 1, "volume", "L", "L"},
    {{"ml", "milliliter", "milliliters", "millilitre", "millilitres"}, 0.001, "volume", "mL", "mL"},
    {{"gallon", "gallons", "gal"}, 3.78541, "volume", "gallon", "gallons"},
    {{"cup", "cups"}, 0.236588, "volume", "cup", "cups"},
    {{"c", "celsius", "\u00B0c", "centigrade"}, 0, "temp", "\u00B0C", "\u00B0C"},
    {{"f", "fahrenheit", "\u00B0f"}, 0, "temp", "\u00B0F", "\u00B0F"},
    // Units people use in the kitchen and on the scales. A pint is the British one; the American one is said too.
    {{"st", "stone", "stones"}, 6.35029318, "mass", "stone", "stone"},
    {{"pint", "pints", "pt"}, 0.56826125, "volume", "pint", "pints"},
    {{"tbsp", "tablespoon", "tablespoons"}, 0.0147868, "volume", "tablespoon", "tablespoons"},
    {{"tsp", "teaspoon", "teaspoons"}, 0.00492892, "volume", "teaspoon", "teaspoons"},
}};
constexpr std::size_t kCelsius = 16;
constexpr std::size_t kFoot = 5;
constexpr std::size_t kInch = 6;
constexpr std::size_t kPint = 19;
constexpr double kUsPint = 0.473176;

std::optional<std::size_t> unit_row(std::string_view word) {
  for (std::size_t i = 0; i < kUnits.size(); ++i)
    for (auto a : kUnits[i].aliases)
      if (a == word) return i;
  return std::nullopt;
}

std::string printf_double(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

// From 100 up the result is whole; below that it has at most two decimals, so 2.50 becomes "2.5"
// and 3.00 becomes "3". A tiny negative such as -0.004 would come out as "-0" and is written "0".
std::string write_result(double r) {
  if (std::fabs(r) >= 100) return printf_double("%.0f", std::nearbyint(r));
  std::string s = printf_double("%.2f", std::nearbyint(r * 100.0) / 100.0);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Writes the user's own number back without rounding it: digits are added until the text reads
// back as the same double. 5.5 fails with one digit and passes with two. Whole numbers below 1e15
// skip this, so they get no exponent.
std::string write_number(double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return printf_double("%.0f", v);
  for (int p = 1; p <= 17; ++p) {
    char fmt[8];
    std::snprintf(fmt, sizeof fmt, "%%.%dg", p);
    std::string s = printf_double(fmt, v);
    if (std::strtod(s.c_str(), nullptr) == v) return s;
  }
  return printf_double("%.17g", v);
}

}  // namespace

std::string_view unit_label(std::size_t row, double number) {
  const Unit& u = kUnits[row < kUnits.size() ? row : 0];
  return std::fabs(number - 1.0) <= 1e-9 ? u.one : u.many;
}

// Takes the run of digits, dots and minus signs at the front without judging it: "5km" gives "5",
// "km" gives an empty view, and whether the run is a number is left to the parser.
std::string_view leading_number_text(std::string_view word) {
  std::size_t n = 0;
  while (n < word.size() && ((word[n] >= '0' && word[n] <= '9') || word[n] == '.' || word[n] == '-')) ++n;
  return word.substr(0, n);
}

std::optional<std::string> convert_units(std::string_view text) {
  std::string prepared(text);
  for (char& ch : prepared)
    if (ch == ',' || ch == '?') ch = ' ';
  // The degree sign starts a word of its own and "degrees" disappears, so in "20°c" and "20
  // degrees celsius" alike the unit is the word right after the number.
  prepared = replace_all(prepared, "\u00B0", " \u00B0");
  prepared = replace_all(prepared, "degrees", " ");
  // These words are views into `prepared`, which must not change from here on.
  std::vector<std::string_view> words = split_white(prepared);

  std::optional<std::size_t> source;
  double v = 0;
  std::size_t after = 0;  // the first word after the unit word
  std::size_t number_at = 0;
  for (std::size_t i = 0; i < words.size() && !source; ++i) {
    std::string_view num = leading_number_text(words[i]);
    auto value = parse_decimal(num);
    // "a pint in litres": "a", "an" and "one" before a unit are one of it.
    if (word_in_list(words[i], {"a", "an", "one"}) && i + 1 < words.size() && unit_row(words[i + 1])) num = words[i], value = 1.0;
    if (num.empty() || !value) continue;
    std::string_view unit_word;
    std::size_t next;
    if (num.size() < words[i].size()) {
      unit_word = words[i].substr(num.size());
      next = i + 1;
    } else {
      if (i + 1 >= words.size()) continue;
      unit_word = words[i + 1];
      next = i + 2;
    }
    if (auto row = unit_row(unit_word)) {
      source = row;
      v = *value;
      after = next;
      number_at = i;
    }
  }
  if (!source) return std::nullopt;
  // A height in feet and inches: "5 foot 10 in cm", "5ft 10in", "5 feet 10 inches".
  std::optional<double> inches;
  if (*source == kFoot && after < words.size()) {
    std::string_view w = words[after];
    std::string_view num = leading_number_text(w);
    auto value = parse_decimal(num);
    if (!num.empty() && value && *value >= 0 && *value < 12) {
      std::string_view unit_word = num.size() < w.size() ? w.substr(num.size()) : std::string_view();
      std::size_t next = after + 1;
      // "in" may mean inches or introduce the target. In "5 foot 10 in cm" a word follows it, so
      // it is skipped as the unit of the 10 and "cm" remains as the target. At the end of the
      // clause it is not skipped.
      if (unit_word.empty() && next < words.size() && unit_row(words[next]) == kInch && next + 1 < words.size()) ++next;
      if (unit_word.empty() || unit_row(unit_word) == kInch) {
        inches = *value;
        after = next;
      }
    }
  }
  std::optional<std::size_t> target;
  // Searched from the end because "in" is also an alias of inch: from the left, "5 km in miles"
  // would be converted to inches.
  for (std::size_t j = words.size(); j > after; --j)
    if (auto row = unit_row(words[j - 1]); row && *row != *source) {
      target = row;
      break;
    }
  // "how many miles is 5 km": the unit asked for can also come before the amount.
  for (std::size_t j = number_at; !target && j > 0; --j)
    if (auto row = unit_row(words[j - 1]); row && *row != *source) target = row;
  if (!target || kUnits[*source].kind != kUnits[*target].kind) return std::nullopt;
  // A height already given in feet and inches is not turned into inches. This also catches "5 foot
  // 10 in", where the last word was left over as a target.
  if (inches && *target == kInch) return std::nullopt;
  const double amount = inches ? v + *inches / 12.0 : v;
  double r;
  // There are two temperature rows and the target differs from the source, so knowing the source
  // settles the direction: 20 °C gives 68 °F, and 68 °F gives 20 °C.
  if (kUnits[*source].kind == "temp") r = *source == kCelsius ? v * 9.0 / 5.0 + 32.0 : (v - 32.0) * 5.0 / 9.0;
  else r = amount * kUnits[*source].factor / kUnits[*target].factor;
  std::string said = write_number(v) + " " + std::string(unit_label(*source, v));
  if (inches) said += " " + write_number(*inches) + " " + std::string(unit_label(kInch, *inches));
  std::string result = write_result(r) + " " + std::string(unit_label(*target, r));
  // A height comes back in feet and inches ("5 feet 10.9 inches"), as people say one.
  if (*target == kFoot && r >= 1 && r < 10 && *source != kInch) {
    double whole = std::floor(r), rest = std::nearbyint((r - whole) * 120.0) / 10.0;
    // Rounding to tenths can reach a full foot: 5.999 feet leaves 11.988 inches, which rounds to
    // 12, so it becomes 6 feet with no inches and the bracket is left out.
    if (rest >= 12) whole += 1, rest = 0;
    std::string height = write_number(whole) + " " + std::string(unit_label(kFoot, whole));
    if (rest > 0) height += " " + write_number(rest) + " " + std::string(unit_label(kInch, rest));
    if (rest > 0) result += " (" + height + ")";
  }
  std::string line = said + " is about " + result + ".";
  // The American pint is smaller: say both.
  if (*source == kPint || *target == kPint) {
    // The same amount is worked out again with the US pint in place of the table's: 2 pints in ml
    // are 1137 as British pints and 946 as US ones. Source and target can't both be pints, since
    // the target search passes over the source unit.
    const double us = *source == kPint ? amount * kUsPint / kUnits[*target].factor
                                       : amount * kUnits[*source].factor / kUsPint;
    line += *source == kPint ? " That's in British pints; in US pints it's about " + write_result(us) + " " +
                                   std::string(unit_label(*target, us)) + "."
                             : " That's in British pints; in US pints it's about " + write_result(us) + " " +
                                   std::string(unit_label(kPint, us)) + ".";
  }
  return line;
}

}  // namespace zeppik::chat
