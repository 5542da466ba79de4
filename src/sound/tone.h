#pragma once
// The tone of voice: a line becomes one or two spoken pieces, each with its own rate (0.5 normal pace), pitch
// multiplier (1 normal) and volume (0..1), from the character's face and the words of the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zeppik::sound {

struct SpokenPiece {
  std::string text;
  float rate = 0.5f;
  float pitch = 1.0f;
  float volume = 1.0f;
  bool operator==(const SpokenPiece&) const = default;
};

enum ToneOfVoice : uint8_t {
  tone_plain = 0,
  tone_warm,
  tone_cheerful,
  tone_surprised,
  tone_scared,
  tone_sad,
  tone_grumpy,
  tone_sleepy,
  tone_whisper,
  tone_showman,
};

struct ToneValues {
  float volume;
  float pitch;
  float rate;
};

// Rows 0..9; a class outside the table reads as plain.
ToneValues main_tone(uint8_t tone);
ToneValues lead_in_tone(uint8_t tone);

// The base tone for a face expression code (0..12); any other code gives plain.
uint8_t expression_tone(uint8_t expression);

uint8_t tone_of_line(std::string_view text, uint8_t base);
bool is_shouting(std::string_view text);
std::vector<SpokenPiece> tone_pieces(std::string_view line, uint8_t base);

// Unicode helpers shared with the speech cleaner.
std::u32string utf8_to_code_points(std::string_view text);
std::string code_points_to_utf8(const std::u32string& text);
bool is_letter(char32_t c);
bool is_capital(char32_t c);
bool is_number_char(char32_t c);

}  // namespace zeppik::sound
