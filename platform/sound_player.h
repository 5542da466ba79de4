#pragma once
// The system's sound player (paplay, else aplay): the command for one WAV at a volume, and the runner that caps how
// many players run at once and ends one that runs too long.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tools.h"

namespace zeppik {

enum class PlayerKind : uint8_t {
  none,    // neither tool is installed: sounds are dropped
  paplay,  // volume through --volume
  aplay,   // no volume option: the samples are scaled and fed on standard input
};

struct PlayerConfig {
  PlayerKind kind = PlayerKind::none;
  std::vector<std::string> extra_args;  // e.g. {"-D", "null"} for aplay
};

// paplay when it is on the search path, else aplay, else none; looked up once.
PlayerConfig detect_player();

// The command that plays `wav` at `volume` (1 = the file's own loudness). For aplay the file is read and its
// 16-bit samples scaled (saturating) into the standard-input bytes. Nothing when no player exists or the file
// cannot be read.
std::optional<ToolRequest> player_command(const PlayerConfig& config, const std::filesystem::path& wav, float volume);

// paplay's scale: 65536 is the file's own loudness.
uint32_t paplay_volume(float volume);
// A WAV's bytes with every sample after the 44-byte header multiplied by `volume`, saturating.
std::string scale_wav_samples(std::string wav, float volume);

struct PlayerLimits {
  uint32_t max_players = 6;
  std::chrono::milliseconds kill_after{6000};
};

enum class PlayerOutcome : uint8_t { dropped, not_started, ended, killed };

// Players started by run_player and not yet finished, process-wide.
uint32_t running_players();

// Blocks the calling worker thread until the started player ends or is killed at the deadline. A request beyond
// the cap is dropped, not queued.
PlayerOutcome run_player(const std::function<Result<RunningToolPtr>()>& start, const PlayerLimits& limits = {});

}  // namespace zeppik
