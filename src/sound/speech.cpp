/*
 * Turns a line of text into requests for the speech tool and remembers when the last one was made.
 * A line is split into toned pieces, each piece is cleaned and its rate scaled, and a voice is
 * chosen. The platform then gets either one request per piece or, when the voice is not found in
 * the list, a single request for the whole line. The time of the last line is shared state behind
 * its own mutex.
 */
#include "src/sound/speech.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mathx.h"
#include "src/base/text.h"

namespace zeppik::sound {

using Clock = std::chrono::steady_clock;

bool speech_allowed(const SpeechRules& r) {
  return r.sound && r.voice && !r.quiet_spell && !r.in_video_call && !r.calendar_meeting && !r.character_hidden &&
         !r.song_playing;
}

// ---- text and rate ----

namespace {

void replace_all(std::string& s, std::string_view from, std::string_view to) {
  // An empty pattern would match at the same place forever.
  if (from.empty()) return;
  std::string out;
  std::size_t i = 0;
  while (true) {
    std::size_t p = s.find(from, i);
    if (p == std::string::npos) break;
    out.append(s, i, p - i);
    out.append(to);
    // The search resumes after the match and never looks at replaced text, so one pass turns "!!!"
    // into "!!".
    i = p + from.size();
  }
  out.append(s, i, std::string::npos);
  s = std::move(out);
}

// Repeats until no match is left, so "!!!!" shrinks to "!". The replacement must not contain the
// pattern, or this would not end.
void replace_while(std::string& s, std::string_view from, std::string_view to) {
  while (s.find(from) != std::string::npos) replace_all(s, from, to);
}

bool is_kept_mark(char32_t c) {
  switch (c) {
    case ' ': case '.': case ',': case '!': case '?': case '\'': case '-': case ':': case ';': case '"':
    case '(': case ')': case '%': case '&': case '$': case '/':
      return true;
    default:
      return false;
  }
}

// Folds A to Z only; other capitals count as different from their small forms when repeats are
// measured.
char32_t fold_ascii(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

std::string clean_word(std::string_view word) {
  std::u32string w = utf8_to_code_points(word);
  std::size_t letters = 0, capitals = 0;
  for (char32_t c : w)
    if (is_letter(c)) {
      ++letters;
      if (is_capital(c)) ++capitals;
    }
  // Shouted words are lowered, but up to three letters stay as they are: "STOP!" becomes "stop!"
  // and "USA" is kept.
  if (letters > 3 && capitals == letters) w = utf8_to_code_points(base::to_lower(code_points_to_utf8(w)));
  std::u32string kept;
  for (char32_t c : w)
    if (is_letter(c) || is_number_char(c) || is_kept_mark(c)) kept.push_back(c);
  std::u32string out;
  char32_t prev = 0;
  int run = 0;
  for (char32_t c : kept) {
    if (run > 0 && fold_ascii(c) == fold_ascii(prev)) ++run;
    else run = 1;
    prev = c;
    // Only letters are thinned, to two in a row whatever their case: "sooooo" becomes "soo", while
    // "1000" keeps its zeros.
    if (run >= 3 && is_letter(c)) continue;
    out.push_back(c);
  }
  return code_points_to_utf8(out);
}

}  // namespace

std::string clean_for_speech(std::string_view text) {
  std::string s(text);
  while (s.rfind("> ", 0) == 0) s.erase(0, 2);
  // An ellipsis that stands for words to fill in ("my name is ...") is not read out as a pause with nothing after.
  replace_all(s, " ...\"", "\"");
  // The forms before a quote, "?" or "!" must come before the general one, which would put a comma
  // there. "Wait...what" reaches the general one and becomes "Wait, what".
  replace_all(s, "...\"", "\"");
  replace_all(s, "...?", "?");
  replace_all(s, "...!", "!");
  replace_all(s, "...", ", ");
  replace_all(s, "\xE2\x80\xA6", ", ");
  replace_all(s, "*", "");
  replace_while(s, "!!", "!");
  replace_while(s, "??", "?");
  // Mixed marks end as a question: "What?!!" is first cut to "What?!" and then to "What?".
  replace_while(s, "?!", "?");
  replace_while(s, "!?", "?");
  std::string out;
  std::u32string cps = utf8_to_code_points(s);
  std::u32string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    std::string cw = clean_word(code_points_to_utf8(cur));
    cur.clear();
    // A word with nothing speakable in it, such as a lone dash of a kind not kept, adds no extra
    // space.
    if (cw.empty()) return;
    if (!out.empty()) out.push_back(' ');
    out += cw;
  };
  for (char32_t c : cps) {
    if (base::is_white_space(c)) flush();
    else cur.push_back(c);
  }
  // The last word has no white space after it to trigger the flush.
  flush();
  return out;
}

uint8_t snap_voice_speed(uint8_t v) {
  if (v <= 85) return 85;
  if (v >= 115) return 115;
  // Nearest of 85, 100, 115; the midpoints (92.5, 107.5) are never whole numbers.
  if (v < 93) return 85;
  // So 92 gives 85, 93 to 107 give 100, and 108 gives 115.
  if (v < 108) return 100;
  return 115;
}

std::vector<SpokenPiece> apply_voice_speed(std::vector<SpokenPiece> pieces, uint8_t voice_speed) {
  std::vector<SpokenPiece> out;
  const float speed = static_cast<float>(snap_voice_speed(voice_speed));
  for (SpokenPiece& p : pieces) {
    p.text = clean_for_speech(p.text);
    // Pieces left empty by cleaning are dropped, so the result can be empty even when the input
    // was not.
    if (p.text.empty()) continue;
    // At speed 115 a rate of 0.5 becomes 0.575, while 0.65 would reach 0.7475 and is held at 0.7.
    p.rate = clamp_safe(p.rate * speed / 100.0f, 0.3f, 0.7f);
    out.push_back(std::move(p));
  }
  return out;
}

uint32_t words_per_minute(float rate) {
  float w = rate * 350.0f;
  // A rate of 0.5 gives 175 words; zero, negative and NaN rates give 0.
  return w > 0.0f ? sat_cast<uint32_t>(std::round(w)) : 0;
}

// ---- the speech tool ----

int espeak_pitch(float pitch) { return clamp_safe(sat_cast<int>(std::round(pitch * 50.0f)), 0, 99); }
int espeak_amplitude(float volume) { return clamp_safe(sat_cast<int>(std::round(volume * 100.0f)), 0, 200); }

SpeechRequest speech_request(std::string_view voice, uint32_t wpm, std::optional<int> pitch,
                             std::optional<int> amplitude, std::string_view text) {
  return SpeechRequest{std::string(voice), wpm, pitch, amplitude, std::string(text)};
}

SpeechRequest piece_request(std::string_view voice, const SpokenPiece& piece) {
  return speech_request(voice, words_per_minute(piece.rate), espeak_pitch(piece.pitch), espeak_amplitude(piece.volume),
                        piece.text);
}

namespace {
std::mutex g_said_mutex;
// Empty until the first line is spoken.
std::optional<Clock::time_point> g_said_at;

void mark_spoken() {
  std::lock_guard<std::mutex> lock(g_said_mutex);
  g_said_at = Clock::now();
}
}  // namespace

bool spoke_recently() {
  std::lock_guard<std::mutex> lock(g_said_mutex);
  if (!g_said_at) return false;
  float s = std::chrono::duration<float>(Clock::now() - *g_said_at).count();
  // Eight seconds count from when the line was handed over, not from when its speech ended.
  return s < 8.0f;
}

// ---- speak_line ----

SpokenBy speak_line(const std::shared_ptr<Platform>& platform, const SpeechRules& rules,
                    const SpeechSettings& settings, std::string_view line) {
  // Every refusal comes before mark_spoken, so a line that stays silent does not count as recent
  // speech.
  if (!platform || !speech_allowed(rules)) return SpokenBy::nobody;
  std::vector<SpokenPiece> pieces = apply_voice_speed(tone_pieces(line, settings.base_tone), settings.voice_speed);
  if (pieces.empty()) return SpokenBy::nobody;
  // Personal Voice is never authorised here, so "personal:" settings fall to the automatic voice.
  std::vector<SayVoice> voices = cached_say_voices(platform);
  std::string name;
  if (settings.voice_name && !settings.voice_name->empty() && settings.voice_name->rfind("personal:", 0) != 0)
    name = *settings.voice_name;
  else
    name = choose_say_voice(voices, settings.gender);
  SpeechLine spoken;
  spoken.text = std::string(line);
  mark_spoken();
  if (auto id = find_speech_voice(voices, name)) {
    // Each piece keeps its own rate, pitch and volume here.
    for (const SpokenPiece& p : pieces) spoken.pieces.push_back(piece_request(*id, p));
    platform->speak(std::move(spoken));
    return SpokenBy::pieces;
  }
  std::string text;
  for (const SpokenPiece& p : pieces) {
    if (!text.empty()) text.push_back(' ');
    text += p.text;
  }
  // The joined text can have only one rate, so the first piece sets it, and pitch and amplitude
  // are left unset. The empty check above makes front() valid.
  spoken.pieces.push_back(speech_request(name, words_per_minute(pieces.front().rate), std::nullopt, std::nullopt, text));
  spoken.whole_line = true;
  platform->speak(std::move(spoken));
  return SpokenBy::fallback;
}

}  // namespace zeppik::sound
