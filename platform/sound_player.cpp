/*
 * Picks a sound player, builds the command for one WAV file and runs players under a cap.
 * player_command turns the configuration from detect_player into a ToolRequest, with the volume as
 * an option for paplay or worked into the samples for aplay. run_player does not see that request:
 * it gets a callback that starts a tool, and blocks until the tool ends or is killed.
 */
#include "platform/sound_player.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "platform/mathx.h"

namespace zeppik {

PlayerConfig detect_player() {
  static const PlayerConfig found = [] {
    if (find_program("paplay")) return PlayerConfig{PlayerKind::paplay, {}};
    if (find_program("aplay")) return PlayerConfig{PlayerKind::aplay, {}};
    return PlayerConfig{PlayerKind::none, {}};
  }();
  return found;
}

uint32_t paplay_volume(float volume) {
  float v = std::round(volume * 65536.0f);
  // Zero, negative and NaN volumes fail the comparison and give 0; a volume of 0.5 gives 32768.
  return v > 0.0f ? sat_cast<uint32_t>(v) : 0;
}

std::string scale_wav_samples(std::string wav, float volume) {
  // A trailing odd byte is left as it is, and input of 45 bytes or fewer comes back unchanged.
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    auto lo = static_cast<uint8_t>(wav[i]);
    auto hi = static_cast<uint8_t>(wav[i + 1]);
    // The bytes are joined low first and the signed cast restores the sign: 00 80 is -32768, which
    // at volume 0.5 becomes -16384, written back as 00 C0.
    auto s = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    int16_t scaled = sat_cast<int16_t>(static_cast<float>(s) * volume);
    auto u = static_cast<uint16_t>(scaled);
    wav[i] = static_cast<char>(u & 0xff);
    wav[i + 1] = static_cast<char>(u >> 8);
  }
  return wav;
}

std::optional<ToolRequest> player_command(const PlayerConfig& config, const std::filesystem::path& wav, float volume) {
  ToolRequest c;
  c.capture_out = false;
  c.capture_err = false;
  switch (config.kind) {
    case PlayerKind::none:
      return std::nullopt;
    case PlayerKind::paplay:
      c.argv = {"paplay"};
      c.argv.insert(c.argv.end(), config.extra_args.begin(), config.extra_args.end());
      c.argv.push_back("--volume=" + std::to_string(paplay_volume(volume)));
      c.argv.push_back(wav.string());
      return c;
    case PlayerKind::aplay: {
      std::ifstream in(wav, std::ios::binary);
      if (!in) return std::nullopt;
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (bytes.size() < 44) return std::nullopt;
      c.argv = {"aplay", "-q"};
      c.argv.insert(c.argv.end(), config.extra_args.begin(), config.extra_args.end());
      c.argv.push_back("-");
      c.stdin_text = scale_wav_samples(std::move(bytes), volume);
      return c;
    }
  }
  return std::nullopt;
}

namespace {
std::atomic<uint32_t> g_running_players{0};
}

uint32_t running_players() { return g_running_players.load(); }

PlayerOutcome run_player(const std::function<Result<RunningToolPtr>()>& start, const PlayerLimits& limits) {
  // The slot is taken before the test, so two threads cannot both pass on the last one: with a cap
  // of 6, a caller that finds 6 gives its slot back.
  uint32_t before = g_running_players.fetch_add(1);
  if (before >= limits.max_players) {
    g_running_players.fetch_sub(1);
    return PlayerOutcome::dropped;
  }
  PlayerOutcome outcome = PlayerOutcome::not_started;
  if (auto tool = start()) {
    ProcessOutput end = (*tool)->wait(limits.kill_after);
    outcome = end.timed_out ? PlayerOutcome::killed : PlayerOutcome::ended;
  }
  g_running_players.fetch_sub(1);
  return outcome;
}

}  // namespace zeppik
