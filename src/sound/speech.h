#pragma once
// Speaking lines aloud through the speech tool (espeak-ng; the text always on standard input, never as an
// argument). Two speakers share one policy: a line being spoken is never cut off, at most one further line waits,
// a newer line replaces the waiting one, and a waiting line older than 3.5 seconds is dropped.
//  - the piece speaker speaks a line's pieces back to back, each with its own rate, pitch and volume;
//  - the fallback speaker speaks the whole line at one rate, for voice names the tool did not list.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/speaker.h"
#include "src/sound/playback.h"
#include "src/sound/tone.h"
#include "src/sound/voices.h"

namespace zeppik::sound {

// Copies of the app state's fields that decide whether a line is spoken.
struct SpeechRules {
  bool sound = true;
  bool voice = true;
  bool quiet_spell = false;
  bool in_video_call = false;
  bool calendar_meeting = false;
  bool character_hidden = false;
  bool song_playing = false;  // the character is reacting to music
};
bool speech_allowed(const SpeechRules& rules);

// What speak_line needs besides the rules (copies of the app state's fields).
struct SpeechSettings {
  uint8_t base_tone = 0;                  // 4 while startled, else expression_tone(pick_expression(...))
  uint8_t voice_speed = 100;              // percent
  std::optional<std::string> voice_name;  // none: automatic
  uint8_t gender = 0;                     // 0 male, 1 female
};

// ---- text and rate ----

std::string clean_for_speech(std::string_view text);
// 85, 100 or 115: the nearest of the three speeds (ties go to the faster one).
uint8_t snap_voice_speed(uint8_t voice_speed);
std::vector<SpokenPiece> apply_voice_speed(std::vector<SpokenPiece> pieces, uint8_t voice_speed);
// A rate on the 0..1 scale (0.5 normal) as words per minute: rate × 350 rounded half away from zero.
uint32_t words_per_minute(float rate);

// ---- the speech tool ----

// The tool's pitch (0..99, 50 normal) and amplitude (0..200, 100 normal) for a pitch multiplier and a volume.
int espeak_pitch(float pitch);
int espeak_amplitude(float volume);

// One stretch for the speech tool: `text` with the voice at wpm words a minute, pitch and amplitude when given.
SpeechRequest speech_request(std::string_view voice, uint32_t wpm, std::optional<int> pitch,
                             std::optional<int> amplitude, std::string_view text);
SpeechRequest piece_request(std::string_view voice, const SpokenPiece& piece);

// A waiting line is still worth speaking when it waited less than 3.5 seconds.
using zeppik::still_fresh;

// ---- speaking ----

// What speak_line did with the line.
enum class SpokenBy : uint8_t { nobody, pieces, fallback };

// Speaks the line when the rules allow: tone pieces, speed, voice; hands it to the platform's speakers. The voice
// list is read in the background through `platform` (which the reading keeps alive).
SpokenBy speak_line(const std::shared_ptr<Platform>& platform, const SpeechRules& rules,
                    const SpeechSettings& settings, std::string_view line);

// Any line handed to the speakers within the last 8 seconds.
bool spoke_recently();

// Silences both speakers and drops their waiting lines (the mute actions, hiding and quitting call this).
inline void silence_all_speech(Platform& platform) { platform.stop_speech(); }

}  // namespace zeppik::sound
