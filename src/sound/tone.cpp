/*
 * Turns a line of text into one or two pieces with their own rate, pitch and volume. tone_pieces
 * trims the line, lets tone_of_line pick a tone from its words with the face's tone as the base,
 * looks up that tone's values, then adjusts them for shouting and for long lines. A short opening
 * up to the first punctuation mark becomes a livelier piece of its own. The tables are constant,
 * so calls do not affect each other.
 */
#include "src/sound/tone.h"

#include "src/base/text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <optional>

namespace zeppik::sound {
namespace {

// Rows follow the order of ToneOfVoice. Columns are volume, pitch, rate as in ToneValues;
// SpokenPiece holds them the other way round, and piece_of does the swap.
constexpr std::array<ToneValues, 10> kMain{{
    {0.9f, 1.0f, 0.5f},
    {0.95f, 1.12f, 0.52f},
    {1.0f, 1.22f, 0.56f},
    {1.0f, 1.28f, 0.55f},
    {0.95f, 1.33f, 0.6f},
    {0.75f, 0.86f, 0.42f},
    {1.0f, 0.88f, 0.53f},
    {0.6f, 0.82f, 0.38f},
    {0.45f, 0.95f, 0.46f},
    {1.0f, 1.1f, 0.5f},
}};

// Indexed by expression code, holding a ToneOfVoice value: code 8 gives 4, scared.
constexpr std::array<uint8_t, 13> kExpressionTone{0, 0, 1, 5, 1, 1, 3, 0, 4, 5, 6, 2, 7};

struct ToneList {
  uint8_t tone;
  std::vector<std::string_view> phrases;
};

// The order of the lists is their priority, since tone_of_line stops at the first hit: "Oh no,
// thanks" is scared, not warm. Phrases must be in lower case because they are compared with
// lowered text.
const std::vector<ToneList>& tone_words() {
  static const std::vector<ToneList> lists{
      {tone_scared,
       {"eek", "aaah", "aah", "ahh", "aaaah", "yikes", "help!", "nope", "oh no", "uh oh", "spider", "run!", "scared",
        "scary", "eep", "gulp", "don't look down"}},
      {tone_surprised, {"whoa", "woah", "huh", "wow", "what!", "what?!", "no way", "really?", "oh!", "hey!", "ooh", "oh my"}},
      {tone_whisper, {"psst", "shh", "shhh", "nobody's looking", "sneak", "sneaky", "quietly", "whisper"}},
      {tone_sleepy, {"zzz", "yawn", "sleepy", "tired", "nap", "snooze"}},
      {tone_sad, {"aww", "sorry", "oh well", "sad", "sigh", "miss you", "come back", "bye"}},
      {tone_grumpy, {"grr", "argh", "ugh", "hmph", "stop it", "not again"}},
      {tone_showman, {"ta-da", "tada", "made it", "nailed it", "stick the landing", "perfect", "ladies and gentlemen"}},
      {tone_cheerful,
       {"yay", "woo", "woohoo", "wheee", "whee", "hooray", "yes!", "awesome", "amazing", "let's go", "here we go",
        "ha ha", "haha", "hehe"}},
      {tone_warm,
       {"nice", "great", "love", "fun", "yum", "cool", "thanks", "thank you", "hi!", "hello", "welcome", "good"}},
  };
  return lists;
}

// Phrases with a space or a closing mark can never equal a token, so they are searched for in the
// whole line, as are hyphenated ones. Other words must match a full token, which keeps "nap" from
// matching "snapped".
bool is_substring_phrase(std::string_view p) {
  return p.find(' ') != std::string_view::npos || p.find('-') != std::string_view::npos ||
         (!p.empty() && (p.back() == '?' || p.back() == '!'));
}

std::size_t word_count(std::string_view s) {
  std::size_t n = 0;
  bool in = false;
  for (char32_t c : utf8_to_code_points(s)) {
    bool sp = base::is_white_space(c);
    if (!sp && !in) ++n;
    in = !sp;
  }
  return n;
}

void apply_shout(ToneValues& v) {
  v.rate = std::min(v.rate + 0.03f, 0.7f);
  v.pitch = std::min(v.pitch * 1.05f, 1.6f);
  v.volume = 1.0f;
}

SpokenPiece piece_of(std::string_view text, ToneValues v) { return SpokenPiece{std::string(text), v.rate, v.pitch, v.volume}; }

}  // namespace

// ICU holds the text as UTF-16, so the index moves by two units for characters above U+FFFF.
// Malformed bytes come out as U+FFFD instead of failing.
std::u32string utf8_to_code_points(std::string_view s) {
  std::u32string out;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
  for (int32_t i = 0; i < u.length();) {
    UChar32 c = u.char32At(i);
    out.push_back(static_cast<char32_t>(c));
    i += U16_LENGTH(c);
  }
  return out;
}

std::string code_points_to_utf8(const std::u32string& text) {
  icu::UnicodeString u;
  for (char32_t c : text) u.append(static_cast<UChar32>(c));
  std::string out;
  u.toUTF8String(out);
  return out;
}

bool is_letter(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }
bool is_capital(char32_t c) { return (c >= 'A' && c <= 'Z') || u_isupper(static_cast<UChar32>(c)); }
// Takes in whatever has a Unicode numeric value, such as ½, not just digits.
bool is_number_char(char32_t c) {
  return (c >= '0' && c <= '9') || u_getNumericValue(static_cast<UChar32>(c)) != U_NO_NUMERIC_VALUE;
}
ToneValues main_tone(uint8_t tone) { return tone < kMain.size() ? kMain[tone] : kMain[0]; }

// Slightly louder, higher and faster than the main tone: plain becomes volume 0.95, pitch 1.08,
// rate 0.54.
ToneValues lead_in_tone(uint8_t tone) {
  ToneValues m = main_tone(tone);
  return ToneValues{std::min(m.volume + 0.05f, 1.0f), m.pitch * 1.08f, m.rate + 0.04f};
}

uint8_t expression_tone(uint8_t expression) {
  return expression < kExpressionTone.size() ? kExpressionTone[expression] : uint8_t{tone_plain};
}

uint8_t tone_of_line(std::string_view text, uint8_t base) {
  const std::string lower = base::to_lower(text);
  std::vector<std::string> tokens;
  {
    std::u32string cur;
    for (char32_t c : utf8_to_code_points(lower)) {
      if (is_letter(c) || is_number_char(c) || c == '-' || c == '\'') {
        cur.push_back(c);
      } else if (!cur.empty()) {
        tokens.push_back(code_points_to_utf8(cur));
        cur.clear();
      }
    }
    if (!cur.empty()) tokens.push_back(code_points_to_utf8(cur));
  }
  std::optional<uint8_t> found;
  for (const ToneList& list : tone_words()) {
    for (std::string_view phrase : list.phrases) {
      bool hit = is_substring_phrase(phrase) ? lower.find(phrase) != std::string::npos
                                             : std::find(tokens.begin(), tokens.end(), phrase) != tokens.end();
      if (hit) {
        found = list.tone;
        break;
      }
    }
    if (found) break;
  }
  if (!found) {
    std::string_view t = text;
    while (!t.empty() && (t.back() == ' ' || (t.back() >= '\t' && t.back() <= '\r'))) t.remove_suffix(1);
    // Without a known phrase the face decides, except that an exclamation mark lifts a plain face
    // to warm.
    if (base == tone_plain && !t.empty() && t.back() == '!') return tone_warm;
    return base;
  }
  // Friendly words do not cheer up a scared, sad or sleepy face: "thanks" on a sad face stays sad.
  // Hits from the other lists do replace the base.
  if (*found == tone_warm || *found == tone_cheerful) {
    if (base == tone_scared || base == tone_sad || base == tone_sleepy) return base;
  }
  return *found;
}

bool is_shouting(std::string_view text) {
  std::size_t letters = 0, capitals = 0;
  for (char32_t c : utf8_to_code_points(text)) {
    if ((c < 128 && ((c | 32) >= 'a' && (c | 32) <= 'z')) || is_letter(c)) {
      ++letters;
      if (is_capital(c)) ++capitals;
    }
  }
  // At least 70 percent capitals, in whole numbers: "WATCH it" has 5 of 7 letters, 50 >= 49, and
  // counts; "STOP it" has 4 of 6, 40 < 42, and does not. The minimum of four letters keeps "OK"
  // from being a shout.
  return letters >= 4 && capitals * 10 >= letters * 7;
}

std::vector<SpokenPiece> tone_pieces(std::string_view line, uint8_t base) {
  std::string_view trimmed = base::trim_ascii(line);
  if (trimmed.empty()) return {};
  const uint8_t t = tone_of_line(trimmed, base);
  const std::size_t w = word_count(trimmed);

  // The marks are ASCII, so a cut after one never splits a UTF-8 character. The limit of 14 is in
  // bytes.
  std::size_t mark = trimmed.find_first_of("!,.?");
  if (mark != std::string_view::npos && mark < 14) {
    std::string_view lead = base::trim_ascii(trimmed.substr(0, mark + 1));
    std::string_view rest = base::trim_ascii(trimmed.substr(mark + 1));
    if (!rest.empty() && word_count(lead) < 3 && word_count(rest) >= 1) {
      // The opening falls back to the whole line's tone, not the face's. "Oh no! A spider" is
      // scared throughout: the lead gets pitch 1.33 × 1.08 and rate 0.64, the rest 1.33 and 0.6.
      uint8_t u = tone_of_line(lead, t);
      ToneValues lv = lead_in_tone(u);
      if (is_shouting(lead)) apply_shout(lv);
      ToneValues mv = main_tone(t);
      if (is_shouting(rest)) apply_shout(mv);
      // Capped after the shout, which would otherwise raise the rate again. The count covers the
      // whole line, but the lead keeps its own pace.
      if (w >= 13) mv.rate = std::min(mv.rate, 0.47f);
      return {piece_of(lead, lv), piece_of(rest, mv)};
    }
  }
  ToneValues v = main_tone(t);
  if (is_shouting(trimmed)) apply_shout(v);
  if (w >= 13) v.rate = std::min(v.rate, 0.47f);
  return {piece_of(trimmed, v)};
}

}  // namespace zeppik::sound
