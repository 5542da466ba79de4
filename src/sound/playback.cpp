/*
 * Turns sound names into play requests for the platform and keeps one ambience looping in the
 * background. Guarded requests first pass the mute rules, then a minimum gap measured from the
 * caller's last effect time, and then reach the same unconditional path that the sound test uses
 * directly. Ambience works apart from that: a mutex-guarded record names the current loop, and a
 * stop flag shared with the loop's thread ends it. Changing the ambience signals the old thread
 * before a new record and thread are made.
 */
#include "src/sound/playback.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include <condition_variable>

#include "platform/mathx.h"
#include "platform/speaker.h"
#include "src/sound/effects.h"
#include "src/sound/speech.h"
#include "src/sound/wav.h"
#include "src/sound/worker.h"

namespace zeppik::sound {

using Clock = std::chrono::steady_clock;

std::string volume_text(float volume) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(volume));
  return buf;
}

// ---- unconditional playback ----

std::optional<std::filesystem::path> sound_file_for(std::string_view name) {
  // Case separates some names: "pop" and "purr" are effects, while "Pop" and "Purr" are system
  // sounds.
  if (is_effect_name(name) || is_ambience_name(name)) return ensure_effect_wav(name);
  if (is_system_sound_name(name)) return ensure_system_sound_wav(name);
  return std::nullopt;
}

void play_sound(Platform& platform, std::string_view name, float volume) {
  // The callback owns a copy of the name because it can run after the caller's view has gone.
  platform.play_sound(SoundPlay{std::string(name), volume, [n = std::string(name)] { return sound_file_for(n); }});
}

// ---- the rules ----

bool sound_allowed(const SoundRules& r) {
  // Work mode mutes only while work_sounds is off; the three flags after it mute in every mode.
  return r.sound && !(r.mode == 1 && !r.work_sounds) && !r.quiet_spell && !r.in_video_call && !r.calendar_meeting;
}

namespace {
// Steps 2 to 4 of the effect rule against a given last time.
std::optional<SoundRequest> gate_one(const EffectPrefs& prefs, float now, float& last, std::string_view name,
                                     float volume) {
  // With the last sound at 10.00, a request at 10.05 is refused and one at 10.10 passes. The
  // negated test also refuses a NaN time or a clock that stands before the last time.
  if (!(now - last > 0.08f)) return std::nullopt;
  if (is_effect_name(name)) {
    // Returning before the time is written means a switched-off effect does not use up the gap for
    // the next sound.
    if (!prefs.sound_fx) return std::nullopt;
    last = now;
    return SoundRequest{std::string(name), volume * prefs.fx_volume};
  }
  // Names that are not effects ignore sound_fx and fx_volume but still start a new gap.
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
  // Every entry is tested against this local time. Once one is accepted it equals now, the
  // difference is 0, and the later entries are refused. With sound_fx off, the list "pop", "Tink"
  // skips the first and chooses "Tink".
  float last = last_effect_at;
  for (auto& [name, volume] : list) {
    if (!name) break;
    auto r = gate_one(prefs, now, last, *name, volume);
    if (r && !chosen) chosen = std::move(r);
  }
  last_effect_at = last;
  return chosen;
}

void play_effect(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now,
                 float& last_effect_at, std::string_view name, float volume) {
  // The last time is already written when the platform is asked, so a sound that fails to start
  // still holds back the next one.
  if (auto r = effect_to_play(rules, prefs, now, last_effect_at, name, volume)) play_sound(platform, r->name, r->volume);
}

void play_effects(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now,
                  float& last_effect_at, EffectList list) {
  if (auto r = effects_to_play(rules, prefs, now, last_effect_at, std::move(list)))
    play_sound(platform, r->name, r->volume);
}

void play_click_sound(Platform& platform, const SoundRules& rules, const EffectPrefs& prefs, float now,
                      float& last_effect_at) {
  // "Tink" is a system sound, so the effect switch and effect volume do not change this click.
  play_effect(platform, rules, prefs, now, last_effect_at, "Tink", 0.05f);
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
  // The match is exact, capitals included: "ralph" falls through to the plain voice.
  for (const Pair& p : table)
    if (p.name == voice) return std::string(p.variant);
  return "en-us";
}

void play_voice_sound(std::shared_ptr<Platform> platform, std::string_view text, std::string_view voice) {
  if (!platform) return;
  (void)start_worker([platform, t = std::string(text), v = novelty_voice(voice)] {
    const ToolRequest cmd = speech_tool_request(speech_request(v, 175, std::nullopt, std::nullopt, t));
    (void)run_player([&] { return platform->start_tool(cmd); });
  });
}

void play_voice_sound_if_on(std::shared_ptr<Platform> platform, const SoundRules& rules, std::string_view text,
                            std::string_view voice) {
  // The rules are tested once, at the call; a later change to them does not hold back the worker.
  if (sound_allowed(rules)) play_voice_sound(std::move(platform), text, voice);
}

void start_sound_test(std::shared_ptr<Platform> platform, float volume) {
  if (!platform) return;
  (void)start_worker([platform, volume] {
    const float v = volume * 0.3f;
    for (std::string_view name : kTestSounds) {
      play_sound(*platform, name, v);
      // The pause also follows the last of the nine sounds, so the worker lasts at least 5.85
      // seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(650));
    }
  });
}

// ---- ambience loops ----

namespace {

// The stop flag of one loop, with the condition its thread waits on between restarts.
struct LoopControl {
  // Guards stop. Both the ambience record and the loop's thread hold this object through a
  // shared_ptr, so either may let go first.
  std::mutex m;
  std::condition_variable cv;
  bool stop = false;
  void request_stop() {
    // Setting the flag under the lock keeps the wake-up from falling between the loop's check of
    // it and its sleep.
    std::lock_guard<std::mutex> lock(m);
    stop = true;
    cv.notify_all();
  }
};

struct Loop {
  std::string name;
  float volume;
  std::shared_ptr<LoopControl> control;
};

// Guards g_ambience only; the two counters below are atomic and are read without it.
std::mutex g_ambience_mutex;
std::optional<Loop> g_ambience;
std::atomic<uint32_t> g_loops{0};
std::atomic<uint64_t> g_generation{0};

// Drops the handles of players that have ended, so the list does not grow with each restart.
void prune_players(std::vector<RunningToolPtr>& players) {
  std::vector<RunningToolPtr> alive;
  for (RunningToolPtr& c : players)
    if (c->running()) alive.push_back(std::move(c));
  players = std::move(alive);
}

void loop_ambience(std::shared_ptr<Platform> platform, std::string name, std::string vol_text, float period,
                   std::shared_ptr<LoopControl> control) {
  // Counts this thread on every way out, the early return included. Being declared first, it is
  // destroyed last, after the players have been told to stop.
  struct Count {
    Count() { g_loops.fetch_add(1); }
    ~Count() { g_loops.fetch_sub(1); }
  } count;
  // The program's end stops the loop as a new ambience does.
  std::stop_callback at_end(this_job_stop(), [control] { control->request_stop(); });
  auto path = ensure_effect_wav(name);
  if (!path) return;
  const float volume = std::strtof(vol_text.c_str(), nullptr);
  const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(ambience_interval(period)));
  std::vector<RunningToolPtr> players;
  for (;;) {
    // A failed start does not end the loop; the next interval tries again.
    if (auto child = platform->start_sound(SoundRequestFile{name, *path, volume})) players.push_back(std::move(*child));
    {
      std::unique_lock<std::mutex> lock(control->m);
      // Returns true as soon as stop is set, even if that happened before the wait began; a
      // timeout with no stop starts the next player.
      if (control->cv.wait_for(lock, interval, [&] { return control->stop; })) break;
    }
    prune_players(players);
  }
  // Two players can overlap around a restart, so all the remaining ones are stopped.
  for (RunningToolPtr& c : players) c->stop();
}

}  // namespace

// A 12 second period restarts after 11.9, so the next player starts before the last one ends. The
// floor keeps a tiny period from restarting without pause.
float ambience_interval(float period) { return std::max(period - 0.1f, 0.5f); }

void set_ambience(std::shared_ptr<Platform> platform, const std::optional<std::pair<std::string, float>>& request) {
  std::lock_guard<std::mutex> lock(g_ambience_mutex);
  if (g_ambience) {
    // Volumes are compared in hundredths, the resolution the player is given, so that 0.51 -> 0.53 counts as
    // the 0.02 step it is rather than the 0.0199999 its float difference comes to.
    if (request && request->first == g_ambience->name &&
        std::labs(std::lround(request->second * 100.0f) - std::lround(g_ambience->volume * 100.0f)) < 2)
      return;
    // This only signals; the old thread stops its own players, so it may briefly run beside the
    // new one.
    g_ambience->control->request_stop();
    g_ambience.reset();
  }
  // Tested after the old loop is stopped, so an empty request, or an unknown name below, leaves
  // silence.
  if (!request || !platform) return;
  auto period = ambience_period(request->first);
  if (!period) return;
  auto control = std::make_shared<LoopControl>();
  g_ambience = Loop{request->first, request->second, control};
  g_generation.fetch_add(1);
  // If no worker starts, the record is cleared; otherwise a repeat of the same request would be
  // taken for a running loop and ignored.
  if (!start_worker(loop_ambience, std::move(platform), request->first, volume_text(request->second), *period,
                      control))
    g_ambience.reset();
}

std::optional<std::pair<std::string, float>> current_ambience() {
  std::lock_guard<std::mutex> lock(g_ambience_mutex);
  if (!g_ambience) return std::nullopt;
  return std::make_pair(g_ambience->name, g_ambience->volume);
}

uint32_t running_ambience_loops() { return g_loops.load(); }
uint64_t ambience_generation() { return g_generation.load(); }

}  // namespace zeppik::sound
