#pragma once
// Speaking lines aloud through the speech tool (espeak-ng; the text always on standard input, never as an
// argument). Two speakers share one policy: a line being spoken is never cut off, at most one further line waits,
// a newer line replaces the waiting one, and a waiting line older than 3.5 seconds is dropped.
//  - the piece speaker speaks a line's pieces back to back, each with its own rate, pitch and volume;
//  - the fallback speaker speaks the whole line at one rate, for voice names the tool did not list.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The command speaking `text` with the voice at wpm words a minute, and pitch and amplitude when given. The text
// goes on standard input only.
PlayerCommand espeak_command(std::string_view voice, uint32_t wpm, std::optional<int> pitch,
                             std::optional<int> amplitude, std::string_view text);
PlayerCommand espeak_piece_command(std::string_view voice, const SpokenPiece& piece);

// The program run as the speech tool: {"espeak-ng"} unless replaced (a stand-in for tests); the tool's arguments
// follow it.
void set_speech_program(std::vector<std::string> argv_prefix);
std::vector<std::string> speech_program();

// ---- the line policy, shared by both speakers ----

template <typename Line>
struct WaitingLine {
  Line line;
  std::chrono::steady_clock::time_point queued;
};
// A waiting line is still worth speaking when it waited less than 3.5 seconds.
bool still_fresh(std::chrono::steady_clock::time_point queued, std::chrono::steady_clock::time_point now);

// ---- speaking ----

// What speak_line did with the line.
enum class SpokenBy : uint8_t { nobody, pieces, fallback };

// Speaks the line when the rules allow: tone pieces, speed, voice; hands it to one of the two speakers.
SpokenBy speak_line(const SpeechRules& rules, const SpeechSettings& settings, std::string_view line);

// The piece speaker (interface thread).
bool speak_pieces(std::vector<SpokenPiece> pieces, const std::string& voice);
void speak_pending_line();  // once every frame
void stop_speaking();       // silences the piece speaker at once and drops its waiting line
bool pieces_speaking();     // a line is being spoken by the piece speaker

// The fallback speaker.
struct SpeechJob {
  enum class Kind : uint8_t { speak, stop } kind = Kind::speak;
  std::string text;
  std::string voice;
  uint32_t wpm = 175;
  std::chrono::steady_clock::time_point queued{};
};
void say_with_command(std::string text, std::string voice, uint32_t wpm);
void post_speech_job(SpeechJob job);
inline void post_stop_speech() { post_speech_job(SpeechJob{SpeechJob::Kind::stop, {}, {}, 0, {}}); }

// Any line handed to either speaker within the last 8 seconds.
bool spoke_recently();

// Silences both speakers (the mute actions, hiding and quitting call this).
inline void silence_all_speech() {
  post_stop_speech();
  stop_speaking();
}

}  // namespace zeppik::sound
