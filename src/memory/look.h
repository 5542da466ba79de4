#pragma once
// The character's look: what the user picks in the wardrobe, saved in memory.txt.
// Acts, dances and the weather change a drawing copy only, never the saved look.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeppik {

// An opaque colour of the look, bytes in the order red, green, blue, alpha.
struct Colour {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const Colour&, const Colour&) = default;
};

constexpr Colour look_colour(std::uint32_t hex) {
  return Colour{static_cast<std::uint8_t>((hex >> 16) & 0xFF), static_cast<std::uint8_t>((hex >> 8) & 0xFF),
                static_cast<std::uint8_t>(hex & 0xFF), 255};
}

enum class Gender : std::uint8_t { Male = 0, Female = 1 };
enum class ShoeKind : std::uint8_t { Sneakers = 0, Boots = 1 };
enum class BottomKind : std::uint8_t { Long = 0, Shorts = 1, Skirt = 2, Overalls = 3 };
enum class FacialHair : std::uint8_t { None = 0, Stubble = 1, Moustache = 2, Goatee = 3, Beard = 4 };
enum class EyeShape : std::uint8_t { Round = 0, Wide = 1, Dot = 2, Sleepy = 3, Almond = 4 };
enum class TopKind : std::uint8_t { TShirt = 0, LongSleeve = 1, Tank = 2, Hoodie = 3, Dress = 4, Striped = 5 };
enum class JacketKind : std::uint8_t { None = 0, Denim = 1, Leather = 2, Blazer = 3, Puffer = 4, Raincoat = 5, Varsity = 6 };
enum class HairStyle : std::uint8_t {
  Short = 0, Long = 1, Ponytail = 2, Bun = 3, Curly = 4, Spiky = 5, Bald = 6,
  Afro = 7, Mohawk = 8, Braids = 9, Pigtails = 10, Bob = 11, Buzz = 12
};
enum class HatKind : std::uint8_t {
  None = 0, Fedora = 1, TopHat = 2, Party = 3, Cap = 4, Bow = 5, Beanie = 6,
  Cowboy = 7, Crown = 8, Beret = 9, Chef = 10, Wizard = 11, Bucket = 12, Headphones = 13
};

struct Look {
  std::optional<Colour> scarf;
  std::optional<Colour> backpack;
  std::optional<Colour> cape;
  std::int32_t carry = -1;  // index into the held-prop table, -1 for none
  Colour skin = look_colour(0xf1c29e);
  Colour hair_colour = look_colour(0x462d1e);
  float height = 1.0f;  // 0.85 to 1.08, the painter scales about the feet
  Colour top_colour = look_colour(0x3478c8);
  Colour bottom_colour = look_colour(0x2d3246);
  Colour shoe_colour = look_colour(0x1e1e1e);
  Colour jacket_colour = look_colour(0x466496);
  // Set only on a drawing copy by the weather; never saved.
  float wet_level = 0;
  float cold_level = 0;
  float heat_level = 0;
  float weather_level = 0;
  float shake_pulse = 0;
  Gender gender = Gender::Male;
  ShoeKind shoe_kind = ShoeKind::Sneakers;
  bool glasses = false;  // sunglasses
  bool specs = false;    // plain glasses
  bool glove = false;
  bool mask = false;
  BottomKind bottom_kind = BottomKind::Long;
  FacialHair facial_hair = FacialHair::None;
  EyeShape eyes = EyeShape::Round;
  TopKind top_kind = TopKind::TShirt;
  JacketKind jacket_kind = JacketKind::None;
  HairStyle hair_style = HairStyle::Short;
  HatKind hat = HatKind::None;

  friend bool operator==(const Look&, const Look&) = default;
};

inline constexpr float kLookHeightMin = 0.85f;
inline constexpr float kLookHeightMax = 1.08f;

// Colour tables.
inline constexpr std::array<Colour, 14> kClothingPalette = {
    look_colour(0x3478c8), look_colour(0xcd2d32), look_colour(0x3ca050), look_colour(0xf0c832), look_colour(0xeb8228), look_colour(0x8246b4), look_colour(0xeb78aa),
    look_colour(0x232328), look_colour(0xf0f0f0), look_colour(0x828287), look_colour(0x2d3246), look_colour(0x78502d), look_colour(0x28a0a0), look_colour(0x466496)};
inline constexpr std::array<Colour, 6> kSkinTones = {look_colour(0xffe0c4), look_colour(0xf1c29e), look_colour(0xe0ac82),
                                                     look_colour(0xc6865a), look_colour(0xa06e50), look_colour(0x6e4832)};
inline constexpr std::array<Colour, 10> kHairColours = {look_colour(0x1e1919), look_colour(0x462d1e), look_colour(0x78502d), look_colour(0x964628),
                                                        look_colour(0xe1be5a), look_colour(0xcd6e32), look_colour(0xaaaaaf), look_colour(0xf082b4),
                                                        look_colour(0x5078dc), look_colour(0x46aa6e)};
inline constexpr std::array<Colour, 6> kShoeColours = {look_colour(0x1e1e1e), look_colour(0xf0f0f0), look_colour(0x78502d),
                                                       look_colour(0xcd2d32), look_colour(0x3478c8), look_colour(0xeb78aa)};
// Default colour of each jacket kind, indexed by JacketKind.
inline constexpr std::array<Colour, 7> kJacketDefaultColours = {look_colour(0x466496), look_colour(0x466496), look_colour(0x232328),
                                                                look_colour(0x2d3246), look_colour(0xeb8228), look_colour(0xf0c832),
                                                                look_colour(0xcd2d32)};
Colour jacket_default_colour(JacketKind kind);

// The wardrobe's option orders (the surprise generator draws over these).
inline constexpr std::array<HairStyle, 13> kWardrobeHairStyles = {
    HairStyle::Short, HairStyle::Long,  HairStyle::Ponytail, HairStyle::Pigtails, HairStyle::Braids,
    HairStyle::Bun,   HairStyle::Bob,   HairStyle::Curly,    HairStyle::Afro,     HairStyle::Spiky,
    HairStyle::Mohawk, HairStyle::Buzz, HairStyle::Bald};
inline constexpr std::array<TopKind, 6> kWardrobeTops = {TopKind::TShirt, TopKind::Striped, TopKind::LongSleeve,
                                                         TopKind::Tank,   TopKind::Hoodie,  TopKind::Dress};
inline constexpr std::array<HatKind, 14> kWardrobeHats = {
    HatKind::None,   HatKind::Cap,   HatKind::Beanie, HatKind::Bucket, HatKind::Cowboy,
    HatKind::Fedora, HatKind::TopHat, HatKind::Beret, HatKind::Party,  HatKind::Crown,
    HatKind::Chef,   HatKind::Wizard, HatKind::Bow,   HatKind::Headphones};

// The 24 hand-held props, in table order: the key written for `carry`, the words that also name it,
// and whether it is an everyday prop (the only kind the look may carry).
struct CarryPropName {
  std::string_view key;
  std::array<std::string_view, 6> aliases;  // unused slots are empty
  bool everyday;
};
extern const std::array<CarryPropName, 24> kCarryProps;

// Index of the prop whose key matches the text (trimmed, lower-cased, blanks and '-' as '_'), or -1.
std::int32_t carry_prop_by_key(std::string_view text);
// Index of the prop named by key or alias, without regard to case, kept only when it is an everyday prop; else -1.
std::int32_t keep_everyday_prop(std::string_view text);

Look default_look();

// One draw of the shared xorshift64 generator: advances the state, returns a number in [0, 1).
double xorshift_uniform(std::uint64_t& state);
// The whole part of a uniform draw times n, capped at n - 1.
std::uint32_t xorshift_draw(std::uint64_t& state, std::uint32_t n);

// "Surprise me": a random outfit for the given gender, drawn from the app's generator (left at its last draw).
Look surprise_look(std::uint64_t& random_state, Gender gender);

// Colour texts: "#rrggbb" written, "#" [+] 1..8 hex digits (fitting 32 bits) read.
std::string colour_text(Colour c);
std::optional<Colour> parse_hex_colour(std::string_view text);

// Lower-case names of the look's choices, as memory.txt spells them.
std::string_view choice_name(Gender v);
std::string_view choice_name(ShoeKind v);
std::string_view choice_name(BottomKind v);
std::string_view choice_name(FacialHair v);
std::string_view choice_name(EyeShape v);
std::string_view choice_name(TopKind v);
std::string_view choice_name(JacketKind v);
std::string_view choice_name(HairStyle v);
std::string_view choice_name(HatKind v);

// Exact (case-sensitive) lookups of those names; nullopt for an unknown name.
template <typename E>
std::optional<E> parse_choice(std::string_view name);

// The look's memory.txt keys.
// Applies one line (key and value, both trimmed) to the look; false when the key is not a look key.
bool read_look_line(Look& look, std::string_view key, std::string_view value);
// The value text a look key is written with; nullopt when the key is not a look key.
std::optional<std::string> look_line_value(const Look& look, std::string_view key);

}  // namespace zeppik
