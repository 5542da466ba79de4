#include "src/sound/playback.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mathx.h"
#include "platform/process.h"
#include "src/sound/effects.h"
#include "src/sound/speech.h"
#include "src/sound/wav.h"
#include "src/sound/worker.h"

namespace zeppik::sound {

using Clock = std::chrono::steady_clock;

// ---- the player program ----

PlayerConfig detect_player() {
  static const PlayerConfig found = [] {
    if (find_program("paplay")) return PlayerConfig{PlayerKind::paplay, {}};
    if (find_program("aplay")) return PlayerConfig{PlayerKind::aplay, {}};
    return PlayerConfig{PlayerKind::none, {}};
  }();
  return found;
}

namespace {
std::mutex g_config_mutex;
std::optional<PlayerConfig> g_config;
}  // namespace

PlayerConfig player_config() {
  {
    std::lock_guard<std::mutex> lock(g_config_mutex);
    if (g_config) return *g_config;
  }
  return detect_player();
}

void set_player_config(PlayerConfig config) {
  std::lock_guard<std::mutex> lock(g_config_mutex);
  g_config = std::move(config);
}

std::string volume_text(float volume) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(volume));
  return buf;
}

uint32_t paplay_volume(float volume) {
  float v = std::round(volume * 65536.0f);
  return v > 0.0f ? sat_cast<uint32_t>(v) : 0;
}

std::string scale_wav_samples(std::string wav, float volume) {
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    auto lo = static_cast<uint8_t>(wav[i]);
    auto hi = static_cast<uint8_t>(wav[i + 1]);
    auto s = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    int16_t scaled = sat_cast<int16_t>(static_cast<float>(s) * volume);
    auto u = static_cast<uint16_t>(scaled);
    wav[i] = static_cast<char>(u & 0xff);
    wav[i + 1] = static_cast<char>(u >> 8);
  }
  return wav;
}

std::optional<PlayerCommand> player_command(const PlayerConfig& config, const std::filesystem::path& wav,
                                            float volume) {
  PlayerCommand c;
  switch (config.kind) {
    case PlayerKind::none:
      return std::nullopt;
    case PlayerKind::fixed:
      if (config.extra_args.empty()) return std::nullopt;
      c.argv = config.extra_args;
      return c;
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
      c.stdin_data = scale_wav_samples(std::move(bytes), volume);
      return c;
    }
  }
  return std::nullopt;
}

// ---- the player runner ----

namespace {
std::atomic<uint32_t> g_running_players{0};
}

uint32_t running_players() { return g_running_players.load(); }

PlayerOutcome run_player(const PlayerCommand& command, const PlayerLimits& limits) {
  uint32_t before = g_running_players.fetch_add(1);
  if (before >= limits.max_players) {
    g_running_players.fetch_sub(1);
    return PlayerOutcome::dropped;
  }
  PlayerOutcome outcome = PlayerOutcome::not_started;
  ChildProcess::SpawnOptions opts;
  opts.stdin_data = command.stdin_data;
  auto child = ChildProcess::spawn(command.argv, opts);
  if (child) {
    const auto deadline = Clock::now() + limits.kill_after;
    outcome = PlayerOutcome::ended;
    while (child->running()) {
      if (Clock::now() >= deadline) {
        child->kill();
        outcome = PlayerOutcome::killed;
        break;
      }
      std::this_thread::sleep_for(limits.poll);
    }
  }
  g_running_players.fetch_sub(1);
  return outcome;
}

// ---- unconditional playback ----

std::optional<std::filesystem::path> sound_file_for(std::string_view name) {
  if (is_effect_name(name) || is_ambience_name(name)) return ensure_effect_wav(name);
  if (is_system_sound_name(name)) return ensure_system_sound_wav(name);
  return std::nullopt;
}

void play_sound_job(const std::string& name, const std::string& vol_text) {
  auto path = sound_file_for(name);
  if (!path) return;
  float volume = std::strtof(vol_text.c_str(), nullptr);
  auto cmd = player_command(player_config(), *path, volume);
  if (!cmd) return;
  (void)run_player(*cmd);
}

void play_sound(std::string_view name, float volume) {
  (void)start_detached(play_sound_job, std::string(name), volume_text(volume));
}

// ---- the rules ----

bool sound_allowed(const SoundRules& r) {
  return r.sound && !(r.mode == 1 && !r.work_sounds) && !r.quiet_spell && !r.in_video_call && !r.calendar_meeting;
}

namespace {
// Steps 2 to 4 of the effect rule against a given last time.
std::optional<SoundRequest> gate_one(const EffectPrefs& prefs, float now, float& last, std::string_view name,
                                     float volume) {
  if (!(now - last > 0.08f)) return std::nullopt;
  if (is_effect_name(name)) {
    if (!prefs.sound_fx) return std::nullopt;
    last = now;
    return SoundRequest{std::string(name), volume * prefs.fx_volume};
  }
  last = now;
  return SoundRequest{std::string(name), volume};
}
}  // namespace

std::optional<SoundRequest> effect_to_play(const SoundRules& rules, const EffectPrefs& prefs, float now,
                                           float& last_effect_at, std::string_view name, float volume) {
  if (!sound_allowed(rules)) return std::nullopt;
  return gate_one(prefs, now, last_effect_at, name, volume);
}

std::optional<SoundRequest> effects_to_play(const SoundRules& rules, const EffectPrefs& prefs, float now,
                                            float& last_effect_at, EffectList list) {
  if (list.empty() || !sound_allowed(rules)) return std::nullopt;
  std::optional<SoundRequest> chosen;
  float last = last_effect_at;
  for (auto& [name, volume] : list) {
    if (!name) break;
    auto r = gate_one(prefs, now, last, *name, volume);
    if (r && !chosen) chosen = std::move(r);
  }
  last_effect_at = last;
  return chosen;
}

void play_effect(const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at,
                 std::string_view name, float volume) {
  if (auto r = effect_to_play(rules, prefs, now, last_effect_at, name, volume)) play_sound(r->name, r->volume);
}

void play_effects(const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at,
                  EffectList list) {
  if (auto r = effects_to_play(rules, prefs, now, last_effect_at, std::move(list))) play_sound(r->name, r->volume);
}

void play_click_sound(const SoundRules& rules, const EffectPrefs& prefs, float now, float& last_effect_at) {
  play_effect(rules, prefs, now, last_effect_at, "Tink", 0.05f);
}

// ---- novelty voice sounds and the sound test ----

std::string novelty_voice(std::string_view voice) {
  struct Pair {
    std::string_view name, variant;
  };
  static const Pair table[] = {
      {"Ralph", "en-us+croak"},    {"Boing", "en-us+klatt2"},   {"Bells", "en-us+f5"},
      {"Bubbles", "en-us+Tweaky"}, {"Whisper", "en-us+whisper"}, {"Zarvox", "en-us+UniRobot"},
      {"Trinoids", "en-us+robosoft"}, {"Cellos", "en-us+m7"},   {"Bad News", "en-us+m3"},
      {"Good News", "en-us+f4"},   {"Jester", "en-us+Storm"},   {"Junior", "en-us+f2"},
      {"Albert", "en-us+grandpa"}, {"Fred", "en-us+m1"},        {"Kathy", "en-us+f1"},
      {"Organ", "en-us+m6"},       {"Superstar", "en-us+Andy"}, {"Wobble", "en-us+Denis"},
      {"Bahh", "en-us+croak"},
  };
  for (const Pair& p : table)
    if (p.name == voice) return std::string(p.variant);
  return "en-us";
}

void play_voice_sound(std::string_view text, std::string_view voice) {
  (void)start_detached([t = std::string(text), v = novelty_voice(voice)] {
    PlayerCommand cmd = espeak_command(v, 175, std::nullopt, std::nullopt, t);
    std::vector<std::string> prefix = speech_program();
    prefix.insert(prefix.end(), cmd.argv.begin() + 1, cmd.argv.end());
    cmd.argv = std::move(prefix);
    (void)run_player(cmd);
  });
}

void play_voice_sound_if_on(const SoundRules& rules, std::string_view text, std::string_view voice) {
  if (sound_allowed(rules)) play_voice_sound(text, voice);
}

void start_sound_test(float volume) {
  (void)start_detached([volume] {
    const float v = volume * 0.3f;
    for (std::string_view name : kTestSounds) {
      play_sound(name, v);
      std::this_thread::sleep_for(std::chrono::milliseconds(650));
    }
  });
}

// ---- ambience loops ----

namespace {

struct Loop {
  std::string name;
  float volume;
  std::shared_ptr<std::atomic<bool>> stop;
};

std::mutex g_ambience_mutex;
std::optional<Loop> g_ambience;
std::atomic<uint32_t> g_loops{0};
std::atomic<uint64_t> g_generation{0};

void prune_players(std::vector<ChildProcess>& players) {
  std::vector<ChildProcess> alive;
  for (ChildProcess& c : players)
    if (c.running()) alive.push_back(std::move(c));
  players = std::move(alive);
}

void loop_ambience(std::string name, std::string vol_text, float period, std::shared_ptr<std::atomic<bool>> stop) {
  struct Count {
    Count() { g_loops.fetch_add(1); }
    ~Count() { g_loops.fetch_sub(1); }
  } count;
  auto path = ensure_effect_wav(name);
  if (!path) return;
  const float volume = std::strtof(vol_text.c_str(), nullptr);
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(ambience_interval(period)));
  std::vector<ChildProcess> players;
  for (;;) {
    if (auto cmd = player_command(player_config(), *path, volume)) {
      ChildProcess::SpawnOptions opts;
      opts.stdin_data = cmd->stdin_data;
      if (auto child = ChildProcess::spawn(cmd->argv, opts)) players.push_back(std::move(*child));
    }
    const auto deadline = Clock::now() + interval;
    while (Clock::now() < deadline) {
      if (stop->load()) {
        for (ChildProcess& c : players) c.kill();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    prune_players(players);
  }
}

}  // namespace

float ambience_interval(float period) { return std::max(period - 0.1f, 0.5f); }

void set_ambience(const std::optional<std::pair<std::string, float>>& request) {
  std::lock_guard<std::mutex> lock(g_ambience_mutex);
  if (g_ambience) {
    // Volumes are compared in hundredths, the resolution the player is given, so that 0.51 -> 0.53 counts as
    // the 0.02 step it is rather than the 0.0199999 its float difference comes to.
    if (request && request->first == g_ambience->name &&
        std::labs(std::lround(request->second * 100.0f) - std::lround(g_ambience->volume * 100.0f)) < 2)
      return;
    g_ambience->stop->store(true);
    g_ambience.reset();
  }
  if (!request) return;
  auto period = ambience_period(request->first);
  if (!period) return;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  g_ambience = Loop{request->first, request->second, stop};
  g_generation.fetch_add(1);
  if (!start_detached(loop_ambience, request->first, volume_text(request->second), *period, stop)) g_ambience.reset();
}

std::optional<std::pair<std::string, float>> current_ambience() {
  std::lock_guard<std::mutex> lock(g_ambience_mutex);
  if (!g_ambience) return std::nullopt;
  return std::make_pair(g_ambience->name, g_ambience->volume);
}

uint32_t running_ambience_loops() { return g_loops.load(); }
uint64_t ambience_generation() { return g_generation.load(); }

}  // namespace zeppik::sound
