/*
 * Converts a character's look between its fields and the key and value texts that stand for them,
 * and can draw a random look. A line goes through one table that pairs each key with a reader and
 * a writer, so both directions share the same keys. Readers accept any text: depending on the
 * field, a bad value keeps what was there or sets a default. Choices travel as names whose
 * position in a list equals the enum value, and a carried prop travels as the key of its table
 * row.
 */
#include "src/memory/look.h"

#include <algorithm>
#include <cmath>

#include "platform/mathx.h"
#include "src/base/text.h"
#include "src/memory/values.h"

namespace zeppik {

using namespace statefile;

// A look stores the row number from this table, and -1 for nothing carried. The last value in a
// row tells whether keep_everyday_prop accepts the prop. The aliases serve only that function.
const std::array<CarryPropName, 24> kCarryProps = {{
    {"coin", {"coin", "penny", "money"}, true},
    {"watch", {"watch", "wristwatch"}, true},
    {"umbrella", {"umbrella", "brolly", "parasol"}, true},
    {"life_ring", {"life ring", "lifebuoy", "life buoy", "rubber ring", "float"}, false},
    {"balloon", {"balloon"}, true},
    {"snowboard", {"snowboard"}, false},
    {"skis", {"skis", "ski"}, false},
    {"skateboard", {"skateboard"}, false},
    {"surfboard", {"surfboard"}, false},
    {"phone", {"phone", "mobile", "cellphone", "smartphone"}, true},
    {"paper", {"paper", "note", "letter"}, true},
    {"basketball", {"basketball"}, true},
    {"bowling_ball", {"bowling ball"}, true},
    {"golf_club", {"golf club", "club", "putter"}, true},
    {"basket", {"basket"}, true},
    {"stone", {"stone", "rock", "pebble"}, true},
    {"flower", {"flower", "rose", "daisy", "flowers", "bouquet"}, true},
    {"ice_cream", {"ice cream", "icecream", "ice-cream", "cone", "gelato"}, true},
    {"book", {"book", "novel"}, true},
    {"mug", {"mug", "coffee", "tea", "cup", "hot chocolate", "cocoa"}, true},
    {"toy_gun", {"toy gun", "pellet gun", "blaster"}, false},
    {"rifle", {"rifle"}, false},
    {"bow", {"bow and arrow", "archery bow"}, false},
    {"slingshot", {"slingshot", "catapult"}, false},
}};

// Gives the row whose key matches, or -1. Case, outer white space, and spaces or hyphens in place
// of underscores do not matter: "Life Ring" becomes life_ring and gives 3.
std::int32_t carry_prop_by_key(std::string_view text) {
  std::string k = base::ascii_lower(base::trim_unicode(text));
  for (char& c : k)
    if (c == ' ' || c == '-') c = '_';
  for (std::size_t i = 0; i < kCarryProps.size(); ++i)
    if (kCarryProps[i].key == k) return static_cast<std::int32_t>(i);
  return -1;
}

// Tries the keys first and then the aliases, so "penny" gives 0 like "coin". The everyday test
// comes last and covers both ways in: "rifle" matches row 21 by key and still gives -1.
std::int32_t keep_everyday_prop(std::string_view text) {
  std::int32_t i = carry_prop_by_key(text);
  if (i < 0) {
    std::string k = base::ascii_lower(base::trim_unicode(text));
    // The break leaves only the inner loop; the test of i in this condition ends the outer one, so
    // the first matching row wins. Skipping empty aliases keeps empty text from matching a row.
    for (std::size_t p = 0; p < kCarryProps.size() && i < 0; ++p)
      for (auto alias : kCarryProps[p].aliases)
        if (!alias.empty() && alias == k) {
          i = static_cast<std::int32_t>(p);
          break;
        }
  }
  if (i < 0 || !kCarryProps[static_cast<std::size_t>(i)].everyday) return -1;
  return i;
}

// A kind beyond the colour table gets the first colour instead of reading past the end.
Colour jacket_default_colour(JacketKind kind) {
  auto i = static_cast<std::size_t>(kind);
  return i < kJacketDefaultColours.size() ? kJacketDefaultColours[i] : kJacketDefaultColours[0];
}

Look default_look() { return Look{}; }

// Advances the state and returns a number from 0 up to but not including 1. The top 24 bits are
// divided by 2 to the power 24, so the largest result is 16777215/16777216. A state of 0 stays 0
// and gives 0 every time, so variety needs a nonzero seed.
double xorshift_uniform(std::uint64_t& x) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  return static_cast<double>(x >> 40) * (1.0 / 16777216.0);
}

// Scales the fraction to a whole number from 0 to n - 1: 0.5 with n = 6 gives 3. An n of 0 returns
// before the state moves, so it uses up no draw.
std::uint32_t xorshift_draw(std::uint64_t& state, std::uint32_t n) {
  if (n == 0) return 0;
  double r = xorshift_uniform(state);
  auto k = sat_cast<std::uint32_t>(std::floor(r * n));
  return std::min(k, n - 1);
}

// The same starting state and gender give the same look, and the caller's state is left advanced.
// Because the fields share one sequence, adding, removing or moving a draw changes what the later
// fields receive. Each bound passed to a draw must not exceed the size of the list it indexes or
// the number of values in the enum it is cast to.
Look surprise_look(std::uint64_t& rs, Gender gender) {
  Look l = default_look();
  l.gender = gender;
  l.skin = kSkinTones[xorshift_draw(rs, 6)];
  l.hair_colour = kHairColours[xorshift_draw(rs, 10)];
  l.hair_style = kWardrobeHairStyles[xorshift_draw(rs, 13)];
  l.top_kind = kWardrobeTops[xorshift_draw(rs, 6)];
  // The index is kept as well as the colour, because the clash check near the end counts on from
  // it.
  std::uint32_t top_index = xorshift_draw(rs, 14);
  l.top_colour = kClothingPalette[top_index];
  l.bottom_kind = static_cast<BottomKind>(xorshift_draw(rs, 4));
  l.bottom_colour = kClothingPalette[xorshift_draw(rs, 14)];
  l.shoe_kind = static_cast<ShoeKind>(xorshift_draw(rs, 2));
  l.shoe_colour = kShoeColours[xorshift_draw(rs, 6)];
  l.hat = kWardrobeHats[xorshift_draw(rs, 14)];
  // Comparing a draw with 0 gives a chance of one in n: one in 4 here, one in 14 for the glove and
  // one in 16 for the mask.
  l.specs = xorshift_draw(rs, 4) == 0;
  l.glove = xorshift_draw(rs, 14) == 0;
  l.mask = xorshift_draw(rs, 16) == 0;
  if (xorshift_draw(rs, 2) == 0) {
    // Adding 1 turns 0 to 5 into 1 to 6, which passes over the first kind, the one named "none".
    l.jacket_kind = static_cast<JacketKind>(1 + xorshift_draw(rs, 6));
    l.jacket_colour = jacket_default_colour(l.jacket_kind);
  } else {
    l.jacket_kind = JacketKind::None;
    l.jacket_colour = look_colour(0x466496);
  }
  // The colour is drawn only when the first draw hits, so the number of draws used varies from
  // look to look.
  if (xorshift_draw(rs, 4) == 0) l.scarf = kClothingPalette[xorshift_draw(rs, 14)];
  if (xorshift_draw(rs, 4) == 0) l.backpack = kClothingPalette[xorshift_draw(rs, 14)];
  // Trousers matching the top move half way round the 14 colours: top index 10 gives (10 + 7) % 14
  // = 3. No further draw is spent on this.
  if (l.bottom_colour == l.top_colour) l.bottom_colour = kClothingPalette[(top_index + 7) % 14];
  // Never a cape, a carried prop, sunglasses or facial hair; round eyes, usual height.
  return l;
}

// Writes two lower-case digits per channel, high half first, so a channel of 10 becomes "0a" and
// the text is always seven characters long.
std::string colour_text(Colour c) {
  static const char* hex = "0123456789abcdef";
  std::string s = "#";
  for (std::uint8_t b : {c.r, c.g, c.b}) {
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}

// Takes '#', an optional '+', then one or more hex digits of either case. The number of digits is
// not fixed and short forms are not expanded: "#fff" is the number 0x000fff. Up to 32 bits are
// accepted but only the low 24 are used, so "#ff102030" gives 0x102030.
std::optional<Colour> parse_hex_colour(std::string_view t) {
  if (t.size() < 2 || t.front() != '#') return std::nullopt;
  t.remove_prefix(1);
  if (t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char ch : t) {
    int d = (ch >= '0' && ch <= '9') ? ch - '0'
            : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
            : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                       : -1;
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
    // Checked after each digit, so the value is at most 36 bits wide here and cannot wrap round in
    // 64 bits.
    if (v > 0xFFFFFFFFull) return std::nullopt;  // leading zeros never overflow
  }
  return look_colour(static_cast<std::uint32_t>(v & 0xFFFFFF));
}

namespace {

// Declared without a body, so using an enum that has no name list fails to compile. In each list
// the position is the enum value, so the order must follow the enum. The names are also the
// written form, and a renamed entry would no longer match text written earlier.
template <typename E>
struct Names;
template <>
struct Names<Gender> {
  static constexpr std::array<std::string_view, 2> v = {"male", "female"};
};
template <>
struct Names<ShoeKind> {
  static constexpr std::array<std::string_view, 2> v = {"sneakers", "boots"};
};
template <>
struct Names<BottomKind> {
  static constexpr std::array<std::string_view, 4> v = {"long", "shorts", "skirt", "overalls"};
};
template <>
struct Names<FacialHair> {
  static constexpr std::array<std::string_view, 5> v = {"none", "stubble", "moustache", "goatee", "beard"};
};
template <>
struct Names<EyeShape> {
  static constexpr std::array<std::string_view, 5> v = {"round", "wide", "dot", "sleepy", "almond"};
};
template <>
struct Names<TopKind> {
  static constexpr std::array<std::string_view, 6> v = {"tshirt", "longsleeve", "tank", "hoodie", "dress", "striped"};
};
template <>
struct Names<JacketKind> {
  static constexpr std::array<std::string_view, 7> v = {"none",    "denim",    "leather", "blazer",
                                                        "puffer", "raincoat", "varsity"};
};
template <>
struct Names<HairStyle> {
  static constexpr std::array<std::string_view, 13> v = {"short", "long",   "ponytail", "bun",    "curly",
                                                         "spiky", "bald",   "afro",     "mohawk", "braids",
                                                         "pigtails", "bob", "buzz"};
};
template <>
struct Names<HatKind> {
  static constexpr std::array<std::string_view, 14> v = {"none",   "fedora", "tophat", "party", "cap",
                                                         "bow",    "beanie", "cowboy", "crown", "beret",
                                                         "chef",   "wizard", "bucket", "headphones"};
};

// A value outside the list gives the first name, so a stray enum value still writes something that
// can be read back.
template <typename E>
std::string_view name_of(E e) {
  auto i = static_cast<std::size_t>(e);
  return i < Names<E>::v.size() ? Names<E>::v[i] : Names<E>::v[0];
}

}  // namespace

// Matches the whole name, case included, and turns its position into the enum value: "skirt" gives
// 2. No match gives nullopt, which leaves the choice of fallback to the caller.
template <typename E>
std::optional<E> parse_choice(std::string_view name) {
  const auto& v = Names<E>::v;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

// The template's body is in this source file, so these instantiations provide the code that other
// source files link to. A new choice enum needs a line here besides its name list.
template std::optional<Gender> parse_choice<Gender>(std::string_view);
template std::optional<ShoeKind> parse_choice<ShoeKind>(std::string_view);
template std::optional<BottomKind> parse_choice<BottomKind>(std::string_view);
template std::optional<FacialHair> parse_choice<FacialHair>(std::string_view);
template std::optional<EyeShape> parse_choice<EyeShape>(std::string_view);
template std::optional<TopKind> parse_choice<TopKind>(std::string_view);
template std::optional<JacketKind> parse_choice<JacketKind>(std::string_view);
template std::optional<HairStyle> parse_choice<HairStyle>(std::string_view);
template std::optional<HatKind> parse_choice<HatKind>(std::string_view);

// These overloads open name_of to other files, since it is local to this one.
std::string_view choice_name(Gender v) { return name_of(v); }
std::string_view choice_name(ShoeKind v) { return name_of(v); }
std::string_view choice_name(BottomKind v) { return name_of(v); }
std::string_view choice_name(FacialHair v) { return name_of(v); }
std::string_view choice_name(EyeShape v) { return name_of(v); }
std::string_view choice_name(TopKind v) { return name_of(v); }
std::string_view choice_name(JacketKind v) { return name_of(v); }
std::string_view choice_name(HairStyle v) { return name_of(v); }
std::string_view choice_name(HatKind v) { return name_of(v); }

namespace {

// One look key: how its line is read into the look and how its value is written.
struct LookKey {
  std::string_view key;
  // Plain function pointers let template instances and hand-written functions share one table. A
  // reader returns nothing, so a bad value is settled inside it and not reported.
  void (*read)(Look&, std::string_view);
  std::string (*write)(const Look&);
};

// The field is a template argument, so each field gets its own function with the signature the
// table needs. Text that is not a colour leaves the field as it was.
template <Colour Look::*F>
void read_colour_keeps(Look& l, std::string_view v) {
  if (auto c = parse_hex_colour(v)) l.*F = *c;
}
template <Colour Look::*F>
std::string write_colour(const Look& l) {
  return colour_text(l.*F);
}
// Here text that is not a colour clears the field. That is how the "none" written below reads back
// as absent.
template <std::optional<Colour> Look::*F>
void read_optional_colour(Look& l, std::string_view v) {
  l.*F = parse_hex_colour(v);
}
template <std::optional<Colour> Look::*F>
std::string write_optional_colour(const Look& l) {
  return (l.*F) ? colour_text(*(l.*F)) : std::string("none");
}
template <bool Look::*F>
void read_true_only(Look& l, std::string_view v) {
  l.*F = true_only_flag(v);
}
template <bool Look::*F>
std::string write_flag(const Look& l) {
  return std::string(flag_text(l.*F));
}
// A choice whose unknown name keeps the current value.
template <typename E, E Look::*F>
void read_choice_keeps(Look& l, std::string_view v) {
  if (auto e = parse_choice<E>(v)) l.*F = *e;
}
// A choice whose unknown name gives the first value.
template <typename E, E Look::*F>
void read_choice_or_first(Look& l, std::string_view v) {
  l.*F = parse_choice<E>(v).value_or(static_cast<E>(0));
}
template <typename E, E Look::*F>
std::string write_choice(const Look& l) {
  return std::string(name_of(l.*F));
}

// Also accepts "top hat" with a space, though the written name is "tophat". An unknown name
// removes the hat instead of keeping the current one.
void read_hat(Look& l, std::string_view v) {
  l.hat = v == "top hat" ? HatKind::TopHat : parse_choice<HatKind>(v).value_or(HatKind::None);
}
// Replaces the prop whatever the text is: "none", unknown words and props that are not everyday
// ones all give -1.
void read_carry(Look& l, std::string_view v) { l.carry = keep_everyday_prop(v); }
std::string write_carry(const Look& l) {
  // Guards the table access: -1 and indexes past the end are written as "none".
  if (l.carry < 0 || l.carry >= static_cast<std::int32_t>(kCarryProps.size())) return "none";
  return std::string(kCarryProps[static_cast<std::size_t>(l.carry)].key);
}
// A value that does not parse as a finite number resets the height to 1 instead of keeping the old
// one; others are clamped to the allowed range.
void read_height(Look& l, std::string_view v) {
  auto h = parse_finite_f32(v);
  l.height = h ? clamp_safe(*h, kLookHeightMin, kLookHeightMax) : 1.0f;
}
std::string write_height(const Look& l) { return format_f32(l.height); }

// Some keys differ by little: "shoes" is the kind and "shoe" its colour, while "glasses" and
// "specs" are separate flags. Reader and writer in a row must name the same field, or a look would
// change when written and read back.
const LookKey kLookKeys[] = {
    {"shirt", read_colour_keeps<&Look::top_colour>, write_colour<&Look::top_colour>},
    {"pants", read_colour_keeps<&Look::bottom_colour>, write_colour<&Look::bottom_colour>},
    {"hair", read_colour_keeps<&Look::hair_colour>, write_colour<&Look::hair_colour>},
    {"glasses", read_true_only<&Look::glasses>, write_flag<&Look::glasses>},
    {"cape", read_optional_colour<&Look::cape>, write_optional_colour<&Look::cape>},
    {"hat", read_hat, write_choice<HatKind, &Look::hat>},
    {"gender", read_choice_keeps<Gender, &Look::gender>, write_choice<Gender, &Look::gender>},
    {"skin", read_colour_keeps<&Look::skin>, write_colour<&Look::skin>},
    {"hair_style", read_choice_keeps<HairStyle, &Look::hair_style>, write_choice<HairStyle, &Look::hair_style>},
    {"top", read_choice_keeps<TopKind, &Look::top_kind>, write_choice<TopKind, &Look::top_kind>},
    {"bottom", read_choice_keeps<BottomKind, &Look::bottom_kind>, write_choice<BottomKind, &Look::bottom_kind>},
    {"shoes", read_choice_keeps<ShoeKind, &Look::shoe_kind>, write_choice<ShoeKind, &Look::shoe_kind>},
    {"shoe", read_colour_keeps<&Look::shoe_colour>, write_colour<&Look::shoe_colour>},
    {"specs", read_true_only<&Look::specs>, write_flag<&Look::specs>},
    {"jacket", read_choice_keeps<JacketKind, &Look::jacket_kind>, write_choice<JacketKind, &Look::jacket_kind>},
    {"jacket_colour", read_colour_keeps<&Look::jacket_colour>, write_colour<&Look::jacket_colour>},
    {"scarf", read_optional_colour<&Look::scarf>, write_optional_colour<&Look::scarf>},
    {"backpack", read_optional_colour<&Look::backpack>, write_optional_colour<&Look::backpack>},
    {"glove", read_true_only<&Look::glove>, write_flag<&Look::glove>},
    {"mask", read_true_only<&Look::mask>, write_flag<&Look::mask>},
    {"carry", read_carry, write_carry},
    {"facial", read_choice_or_first<FacialHair, &Look::facial_hair>, write_choice<FacialHair, &Look::facial_hair>},
    {"eyes", read_choice_or_first<EyeShape, &Look::eyes>, write_choice<EyeShape, &Look::eyes>},
    {"height", read_height, write_height},
};

// Compares keys exactly, case included. The pointer leads into the static table, so it stays valid
// and nobody has to free it.
const LookKey* find_look_key(std::string_view key) {
  for (const auto& k : kLookKeys)
    if (k.key == key) return &k;
  return nullptr;
}

}  // namespace

// The result tells whether the key belongs to a look, not whether the value was good: "shirt" with
// "red" returns true and keeps the old colour. An unknown key leaves the look untouched.
bool read_look_line(Look& look, std::string_view key, std::string_view value) {
  const LookKey* k = find_look_key(key);
  if (!k) return false;
  k->read(look, value);
  return true;
}

// Only an unknown key gives nullopt. A known key whose field is unset still has a text, such as
// "none" for a look without a cape.
std::optional<std::string> look_line_value(const Look& look, std::string_view key) {
  const LookKey* k = find_look_key(key);
  if (!k) return std::nullopt;
  return k->write(look);
}

}  // namespace zeppik
