#pragma once
// The longer act sounds (band music, crowd, propeller plane, camera, weapons, quirk noises): synthesised at
// 22,050 samples a second into their own cache folder and played through the system player.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <memory>

#include "platform/platform.h"

namespace zeppik::sound {

enum class ActSound : uint8_t {
  riff = 0,
  knee_slide,
  drum_solo,
  guitar_solo,
  dive,
  surf,
  back,
  encore,
  plane,
  plane_away,
  toot,
  squeak,
  shot,
  twang,
  snap,
  shutter,
};
inline constexpr int kActSoundCount = 16;

std::string_view act_sound_name(ActSound sound);

// Raw samples of one act sound of the given length (seconds), before normalisation. Deterministic.
std::vector<float> act_sound_samples(ActSound sound, float length);

// Normalises to 0.85 of full scale, fades the last 20 ms and converts to 16 bits.
std::vector<int16_t> finish_act_sound(std::vector<float> samples);

// `zeppik-band-v1` under the sound cache root; nothing when no private folder is available.
std::optional<std::filesystem::path> act_sound_dir();
std::optional<std::filesystem::path> act_sound_path(ActSound sound);

using ActSoundRequests = std::vector<std::pair<ActSound, float>>;

// Worker-thread body: renders every requested sound whose file is missing, in list order. A file that exists is
// never rendered again, whatever length a later request names.
void render_act_sounds_in(const std::filesystem::path& dir, ActSoundRequests requests);
void render_act_sounds(ActSoundRequests requests);
// Starts render_act_sounds on a detached worker thread.
void start_act_sound_rendering(ActSoundRequests requests);

// A held player: the act keeps it in its state and ends it with stop_player.
using PlayerSlot = RunningToolPtr;

// Starts the platform's player on a rendered sound; empty when the file is not there yet or the player cannot start.
PlayerSlot start_act_sound(Platform& platform, ActSound sound, float volume);
// Fire and forget on a worker thread; nothing when the file is not there yet.
void play_act_sound(std::shared_ptr<Platform> platform, ActSound sound, float volume);
// Kills and reaps a held player and empties the slot; an empty slot or an ended player is fine.
void stop_player(PlayerSlot& slot);

}  // namespace zeppik::sound
