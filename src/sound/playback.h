#pragma once
// Playing sounds through the system player (paplay, else aplay), the rules that decide whether a requested
// sound is heard, the cap on simultaneous players and the ambience loop.
//
// Every entry point that takes SoundRules is called on the interface thread with copies of the app state's fields
// and returns at once; the platform starts the players, on workers that never touch the app state.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sound_player.h"

namespace zeppik::sound {

// ---- the player (the platform's; its command and runner are named here too) ----

using zeppik::detect_player;
using zeppik::paplay_volume;
using zeppik::player_command;
using zeppik::PlayerConfig;
using zeppik::PlayerKind;
using zeppik::PlayerLimits;
using zeppik::PlayerOutcome;
using zeppik::run_player;
using zeppik::running_players;
using zeppik::scale_wav_samples;

// The volume as text with exactly two digits after the point ("0.33", "1.00").
std::string volume_text(float volume);

// ---- unconditional playback ----

// Where a sound's file comes from: an effect or ambience from the effect cache, one of the named system sounds
// from its synthesised stand-in; nothing for any other name (nothing is played).
std::optional<std::filesystem::path> sound_file_for(std::string_view name);

// Plays the named sound through the platform (its file is made on the player's worker); no condition is tested.
void play_sound(Platform& platform, std::string_view name, float volume);

// ---- the rules ----

// Copies of the app state's fields the rules read.
struct SoundRules {
  bool sound = true;              // master switch
  uint8_t mode = 0;               // 0 companion, 1 work, 2 play
  bool work_sounds = false;       // effects also in Work mode
  bool quiet_spell = false;       // a focus time runs
  bool in_video_call = false;
  bool calendar_meeting = false;  // a meeting is in progress
};
struct EffectPrefs {
  bool sound_fx = true;
  float fx_volume = 1.0f;
};

bool sound_allowed(const SoundRules& rules);

struct SoundRequest {
  std::string name;
  float volume = 0.0f;
  bool operator==(const SoundRequest&) const = default;
};

// Decides whether one guarded sound plays now (run clock `now`): the sound to play, or nothing. Writes
// `last_effect_at` (the app state's field) exactly when the rules say.
std::optional<SoundRequest> effect_to_play(const SoundRules& rules, const EffectPrefs& prefs, float now,
                                           float& last_effect_at, std::string_view name, float volume);
// The same for a list whose entries are tried in order against one `now`: at most one plays. An entry without a
// name ends the list.
using EffectList = std::vector<std::pair<std::optional<std::string>, float>>;
std::optional<SoundRequest> effects_to_play(const SoundRules& rules, const EffectPrefs& prefs, float now,
                                            float& last_effect_at, EffectList list);

void play_effect(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at,
                 std::string_view name, float volume);
void play_effects(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at,
                  EffectList list);
// The landing click: "Tink" at 0.05 under the rules of play_effect. The caller ends the fall in its drop record
// first (state word, vertical speed and flag byte to 0, landing weight raised to at least 0.45).
void play_click_sound(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at);

// ---- novelty voice sounds and the sound test ----

// The speech tool's voice for one of the novelty voice names ("Ralph", "Boing", "Bells", "Bubbles",
// "Whisper", ...); other names get the plain English voice.
std::string novelty_voice(std::string_view voice);
// Runs the speech tool with the word on standard input through run_player, on a worker thread; no condition.
void play_voice_sound(std::shared_ptr<Platform> platform, std::string_view text, std::string_view voice);
void play_voice_sound_if_on(std::shared_ptr<Platform> platform, const SoundRules& rules, std::string_view text,
                            std::string_view voice);

// The sounds the Test button plays, in order, 0.65 s apart, at volume × 0.3.
inline constexpr std::string_view kTestSounds[9] = {"step", "boing", "land",  "whoosh", "gasp",
                                                    "chime", "yawn", "laugh", "thunder"};
void start_sound_test(std::shared_ptr<Platform> platform, float volume);

// ---- ambience loops ----

// Makes the named ambience the one that loops (nothing stops all ambience). Same name and a volume within 0.02
// leaves the running loop alone. Interface thread; returns at once. The loop's thread stops and is joined when the
// ambience changes or stops (set_ambience(nullptr, nothing) at exit).
void set_ambience(std::shared_ptr<Platform> platform, const std::optional<std::pair<std::string, float>>& request);
// The ambience currently recorded as playing (for tests and the interface pass).
std::optional<std::pair<std::string, float>> current_ambience();
// How many ambience loop threads are running right now.
uint32_t running_ambience_loops();
// Counts the loops ever started (a new loop, not a kept one, moves it on).
uint64_t ambience_generation();

// The restart interval of a loop with the given period: max(period − 0.1, 0.5) seconds.
float ambience_interval(float period);

}  // namespace zeppik::sound
