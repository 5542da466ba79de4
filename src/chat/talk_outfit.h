#pragma once
// The outfit reader: one message becomes an ordered list of look changes, each a kind and a 32-bit value, carried
// by ChangeLook. Colours are packed as red | green << 8 | blue << 16 | alpha << 24 (always opaque, so 0 means
// "no colour" for the optional ones); a jacket packs its kind, a has-colour flag and its colour (see below).
#include <cstdint>
#include <optional>
#include <string_view>

#include "src/chat/command.h"
#include "src/chat/text.h"

namespace zeppik::chat {

enum class OutfitKind : std::uint8_t {
  TopColour = 2,
  BottomsColour = 3,
  HairColour = 4,
  Sunglasses = 5,   // 1 on, 0 off
  Hat = 6,          // HatKind, 0 takes it off
  Cape = 7,         // packed colour, 0 takes it off
  Spectacles = 8,   // 1 on, 0 off
  Gender = 9,       // 0 male, 1 female
  HairStyle = 10,   // HairStyle
  Top = 11,         // TopKind
  Bottoms = 12,     // BottomKind
  Shoes = 13,       // ShoeKind
  ShoeColour = 14,
  Jacket = 15,      // pack_jacket
  Scarf = 16,       // packed colour, 0 takes it off
  Backpack = 17,    // packed colour, 0 takes it off
  Reset = 18,       // the chat's default look
};

inline constexpr std::uint32_t kTopDress = 4;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr std::uint32_t pack_colour(Rgb c) {
  return std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16 | 0xFFu << 24;
}
constexpr std::optional<Rgb> unpack_colour(std::uint32_t v) {
  if (v == 0) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)};
}
// Jacket: kind in bits 0-3, bit 7 set when a colour is given, red, green, blue in bits 8-31.
constexpr std::uint32_t pack_jacket(std::uint8_t kind, std::optional<Rgb> c) {
  std::uint32_t v = kind & 0x0Fu;
  if (c) v |= 0x80u | std::uint32_t{c->r} << 8 | std::uint32_t{c->g} << 16 | std::uint32_t{c->b} << 24;
  return v;
}
constexpr std::uint8_t jacket_kind(std::uint32_t v) { return static_cast<std::uint8_t>(v & 0x0Fu); }
constexpr std::optional<Rgb> jacket_colour(std::uint32_t v) {
  if (!(v & 0x80u)) return std::nullopt;
  return Rgb{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

std::optional<Rgb> colour_word(std::string_view word);
// The changes the working text asks for, in the order they are built (possibly none).
LookChange outfit_changes(std::string_view text, const Words& words);

}  // namespace zeppik::chat
