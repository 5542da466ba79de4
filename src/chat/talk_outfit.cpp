/*
 * Turns one chat message into an ordered list of look changes, each a kind and a 32-bit value. The
 * helpers in the unnamed namespace each look for one sort of garment or hair and stop at their
 * first match, so the order of their tests settles messages that fit several. outfit_changes calls
 * them in a fixed order and appends what they find. Nothing is kept between calls, and the text
 * and the word list must come from the same message, because some tests read one and some the
 * other.
 */
#include "src/chat/talk_outfit.h"

namespace zeppik::chat {
namespace {

void add(LookChange& out, OutfitKind k, std::uint32_t v) { out.items.emplace_back(static_cast<std::uint8_t>(k), v); }

// The colour of the word before the first occurrence of `anchor`, when there is one.
std::optional<Rgb> colour_before(const Words& words, std::string_view anchor) {
  // Only the first occurrence counts, and only the word directly before it. An anchor that opens
  // the message has no word before it, so it gives no colour.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] == anchor) return i > 0 ? colour_word(words[i - 1]) : std::nullopt;
  return std::nullopt;
}

// The pattern is tested before the cut, so "striped dress" gives 5 and not 4. In the same way
// "long sleeve tshirt" gives 1, because the plain shirt comes last.
std::optional<std::uint32_t> top_kind(std::string_view t, const Words& w) {
  if (any_word_of(w, {"striped", "stripes", "stripy"})) return 5;
  if (word_in_list("dress", w)) return 4;
  if (has_phrase(t, "tank top") || any_word_of(w, {"tank", "vest"})) return 2;
  if (any_word_of(w, {"hoodie", "sweater", "jumper"})) return 3;
  if (has_phrase(t, "long sleeve")) return 1;
  if (word_in_list("tshirt", w) || has_phrase(t, "t-shirt") || word_in_list("tee", w)) return 0;
  return std::nullopt;
}

// Kind 0 is a real garment here, so "nothing found" has to be an empty optional and not zero.
std::optional<std::uint32_t> bottoms_kind(const Words& w) {
  if (any_word_of(w, {"overalls", "dungarees"})) return 3;
  if (word_in_list("skirt", w)) return 2;
  if (word_in_list("shorts", w)) return 1;
  if (any_word_of(w, {"pants", "jeans", "trousers"})) return 0;
  return std::nullopt;
}

// Kinds start at 1 because 0 is the take-off value. The general words come last: "leather jacket"
// gives 2, while a bare "jacket" or "coat" falls through to 1, the same kind as denim.
std::optional<std::uint8_t> jacket_kind_of(std::string_view t, const Words& w) {
  if (word_in_list("denim", w)) return 1;
  if (word_in_list("leather", w)) return 2;
  if (any_word_of(w, {"blazer", "suit"})) return 3;
  if (any_word_of(w, {"puffer", "puffy", "parka"})) return 4;
  if (word_in_list("raincoat", w)) return 5;
  if (word_in_list("varsity", w) || has_phrase(t, "letterman")) return 6;
  if (any_word_of(w, {"jacket", "coat"})) return 1;
  return std::nullopt;
}

// Named cuts are tested before texture and length, so "curly ponytail" gives 2 and not 4.
std::optional<std::uint32_t> hair_style(std::string_view t, const Words& w) {
  if (word_in_list("afro", w)) return 7;
  if (any_word_of(w, {"mohawk", "mohican"})) return 8;
  if (any_word_of(w, {"braids", "braid", "plaits"})) return 9;
  if (any_word_of(w, {"pigtails", "bunches"})) return 10;
  if (word_in_list("bob", w)) return 11;
  if (any_word_of(w, {"buzz", "buzzcut"}) || has_phrase(t, "crew cut")) return 12;
  if (word_in_list("ponytail", w)) return 2;
  if (word_in_list("bun", w)) return 3;
  if (word_in_list("bald", w)) return 6;
  if (any_word_of(w, {"curly", "curls"})) return 4;
  if (word_in_list("spiky", w)) return 5;
  if (has_phrase(t, "long hair")) return 1;
  if (has_phrase(t, "short hair")) return 0;
  return std::nullopt;
}

// The bare word "hat" must stay last, or "cowboy hat" would give 3 instead of 7.
std::optional<std::uint32_t> hat_kind(std::string_view t, const Words& w) {
  if (has_phrase(t, "top hat")) return 2;
  if (has_phrase(t, "party hat")) return 3;
  if (any_word_of(w, {"cap", "baseball"})) return 4;
  if (word_in_list("fedora", w)) return 1;
  if (word_in_list("beanie", w) || has_phrase(t, "woolly hat")) return 6;
  if (any_word_of(w, {"cowboy", "stetson"})) return 7;
  if (any_word_of(w, {"crown", "tiara"})) return 8;
  if (word_in_list("beret", w)) return 9;
  if (word_in_list("chef", w) || has_phrase(t, "chef's hat")) return 10;
  if (any_word_of(w, {"wizard", "witch"})) return 11;
  if (word_in_list("bucket", w)) return 12;
  if (any_word_of(w, {"headphones", "earphones"})) return 13;
  if (word_in_list("ribbon", w)) return 5;
  // "bow" alone is not enough. It needs a second word about wearing, so "put a bow in your hair"
  // gives 5 and a plain "bow" gives no hat.
  if (word_in_list("bow", w) && any_word_of(w, {"wear", "put", "hair", "tie", "hat"})) return 5;
  if (word_in_list("hat", w)) return 3;
  return std::nullopt;
}

}  // namespace

// Compares the exact lower-case spelling, so a capitalised word gives no colour.
std::optional<Rgb> colour_word(std::string_view w) {
  if (w == "red") return Rgb{205, 45, 50};
  if (w == "blue") return Rgb{52, 120, 200};
  if (w == "pink") return Rgb{235, 120, 170};
  if (w == "gray" || w == "grey") return Rgb{130, 130, 135};
  if (w == "green") return Rgb{60, 160, 80};
  if (w == "black") return Rgb{35, 35, 40};
  if (w == "white") return Rgb{240, 240, 240};
  if (w == "brown") return Rgb{120, 80, 45};
  if (w == "blond" || w == "blonde") return Rgb{225, 190, 90};
  if (w == "orange") return Rgb{235, 130, 40};
  if (w == "yellow") return Rgb{240, 200, 50};
  if (w == "purple") return Rgb{130, 70, 180};
  return std::nullopt;
}

// "red dress and blue shoes" gives TopColour red, ShoeColour blue and then Top 4: the colours are
// added before the kinds. The take-off flag is read once and holds for the whole message.
LookChange outfit_changes(std::string_view t, const Words& w) {
  LookChange out;
  // 1. Take-off test.
  bool off = any_word_of(w, {"off", "remove", "no"}) || has_phrase(t, "take off");
  // 2. Reset.
  if ((has_phrase(t, "reset") && any_word_of(w, {"outfit", "clothes", "look"})) || has_phrase(t, "normal clothes")) {
    // A reset is returned alone, so other changes named in the same message are dropped.
    add(out, OutfitKind::Reset, 0);
    return out;
  }
  // 3. Colours, in word order.
  bool top_hat = has_phrase(t, "top hat");
  // The last colour seen, waiting for a garment. Words that are neither are passed over, so "red
  // shiny shoes" still makes the shoes red, and a second colour replaces the first.
  std::optional<Rgb> pending;
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (auto c = colour_word(w[i])) {
      pending = c;
      continue;
    }
    std::optional<OutfitKind> kind;
    // In "top hat" the word "top" does not mean a shirt, so the top words are ignored for such a
    // message.
    if (!top_hat && word_in_list(w[i], {"top", "shirt", "dress", "tshirt", "hoodie", "sweater"})) kind = OutfitKind::TopColour;
    else if (word_in_list(w[i], {"pants", "jeans", "skirt", "shorts", "trousers"})) kind = OutfitKind::BottomsColour;
    else if (word_in_list(w[i], {"shoes", "boots", "sneakers", "trainers"})) kind = OutfitKind::ShoeColour;
    else if (w[i] == "hair") kind = OutfitKind::HairColour;
    if (!kind) continue;
    std::optional<Rgb> c = pending;
    // With no colour waiting, the very next word may supply it, as in "shoes red".
    if (!c && i + 1 < w.size()) c = colour_word(w[i + 1]);
    if (c) add(out, *kind, pack_colour(*c));
    // A colour serves one garment: "red shirt and pants" colours only the shirt.
    pending.reset();
  }
  // 4. Glasses.
  if (any_word_of(w, {"sunglasses", "shades"})) add(out, OutfitKind::Sunglasses, off ? 0 : 1);
  else if (any_word_of(w, {"glasses", "spectacles", "specs"})) add(out, OutfitKind::Spectacles, off ? 0 : 1);
  // 5. Top and 6. bottoms.
  if (auto k = top_kind(t, w); k && !off) add(out, OutfitKind::Top, *k);
  // Top and bottoms have no take-off value, since 0 means a t-shirt or pants, so a take-off
  // message adds neither.
  if (auto k = bottoms_kind(w); k && !off) add(out, OutfitKind::Bottoms, *k);
  // 7. Jacket.
  if (auto k = jacket_kind_of(t, w)) {
    std::optional<Rgb> colour;
    // The first anchor with a colour right before it wins. "green coat" packs to 0x50A03C81: kind
    // 1, the colour flag 0x80, then 60, 160 and 80.
    for (auto anchor : {"jacket", "coat", "blazer", "raincoat", "puffer", "parka"}) {
      colour = colour_before(w, anchor);
      if (colour) break;
    }
    // Taking off sets only the kind to 0. A colour named in the message is still packed, so the
    // whole value need not be 0 and jacket_kind has to be checked.
    add(out, OutfitKind::Jacket, pack_jacket(off ? 0 : *k, colour));
  }
  // 8. Scarf.
  if (word_in_list("scarf", w))
    add(out, OutfitKind::Scarf, off ? 0 : pack_colour(colour_before(w, "scarf").value_or(Rgb{205, 45, 50})));
  // 9. Backpack.
  if (any_word_of(w, {"backpack", "rucksack"})) {
    std::optional<Rgb> c = colour_before(w, "backpack");
    if (!c) c = colour_before(w, "rucksack");
    add(out, OutfitKind::Backpack, off ? 0 : pack_colour(c.value_or(Rgb{60, 160, 80})));
  }
  // 10. Shoes.
  if (word_in_list("boots", w)) add(out, OutfitKind::Shoes, 1);
  else if (any_word_of(w, {"sneakers", "trainers"})) add(out, OutfitKind::Shoes, 0);
  // 11. Hair style.
  if (auto k = hair_style(t, w)) add(out, OutfitKind::HairStyle, *k);
  // 12. Gender.
  if (any_word_of(w, {"be", "become", "turn", "make", "change", "switch"}) || has_phrase(t, "you're a") ||
      has_phrase(t, "you are a")) {
    // Reached only with a verb of change or "you are a", so a passing mention of a man or a girl
    // changes nothing. If both are named, 1 wins.
    if (any_word_of(w, {"girl", "woman", "female", "lady"})) add(out, OutfitKind::Gender, 1);
    else if (any_word_of(w, {"boy", "man", "male", "guy"})) add(out, OutfitKind::Gender, 0);
  }
  // 13. Hat.
  if (auto k = hat_kind(t, w)) add(out, OutfitKind::Hat, off ? 0 : *k);
  // 14. Cape.
  if (word_in_list("cape", w)) {
    // Unlike the scarf, the cape takes the first colour anywhere in the message, so "a cape in
    // purple" works.
    std::optional<Rgb> c;
    for (auto x : w)
      if ((c = colour_word(x))) break;
    add(out, OutfitKind::Cape, off ? 0 : pack_colour(c.value_or(Rgb{205, 35, 45})));
  }
  // The list is empty when no test matched.
  return out;
}

}  // namespace zeppik::chat
