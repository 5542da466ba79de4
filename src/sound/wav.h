#pragma once
// 16-bit PCM WAV files, the private cache folders they live in, and the effect cache that renders a sound's file
// once and reuses it from then on. Files are written whole under an exclusive temporary name and renamed into place.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "src/sound/synth.h"

namespace zeppik::sound {

namespace fs = std::filesystem;

inline constexpr uint32_t kEffectRate = 32000;
inline constexpr uint32_t kActRate = 22050;

// x * 32767 clamped to the 16-bit range and truncated toward zero (NaN gives 0). Consumes the samples.
std::vector<int16_t> to_pcm16(std::vector<float> samples);

// The 44-byte RIFF/WAVE header of mono 16-bit PCM followed by the samples.
std::string wav_bytes(const std::vector<int16_t>& pcm, uint32_t sample_rate);

// Fades both ends of a finished effect and normalises it to 0.9 of full scale. An empty buffer gives false and
// stays empty (there is nothing to play).
bool finish_effect(Samples& samples);

// Creates `dir` (and missing parents) with mode 0700 and checks that it is a real folder owned by this user that
// nobody else can enter; loosened permissions on our own folder are tightened back to 0700.
Result<fs::path> make_private_dir(const fs::path& dir);

// The private folder under which both sound caches live. Set once at start from the platform's private cache
// folder; until then it is worked out from XDG_RUNTIME_DIR, else XDG_CACHE_HOME, else ~/.cache ("zeppik" below it).
void set_sound_cache_root(const fs::path& root);
Result<fs::path> sound_cache_root();

// `zeppik-sfx-v2` under the root.
std::optional<fs::path> effect_cache_dir();

// Writes `bytes` to dir/final_name through an exclusively created temporary file ("{stem}.{pid}.{n}.tmp", mode
// 0600) and one rename. Two writers never share a temporary file.
Result<void> write_file_atomically(const fs::path& dir, const std::string& final_name, const std::string& bytes,
                                   const std::string& temp_stem);

// The cached WAV of an effect or ambience in `dir`, rendered first when missing; nothing for any other name or on
// any failure. Anything already at the final path is used as it is. Blocks for the synthesis: worker threads only.
std::optional<fs::path> ensure_effect_wav_in(const fs::path& dir, std::string_view name);
std::optional<fs::path> ensure_effect_wav(std::string_view name);

// The same for a system-sound stand-in ("Glass", "Tink", ...), cached as "system-{name}.wav" beside the effects.
std::optional<fs::path> ensure_system_sound_wav_in(const fs::path& dir, std::string_view name);
// The file name (without ".wav" and the "sound-" before it) of a system sound's stand-in: what the sound is, not
// the name it is played by. Empty for a name that is not one.
std::string_view system_sound_file_stem(std::string_view name);
std::optional<fs::path> ensure_system_sound_wav(std::string_view name);

}  // namespace zeppik::sound
